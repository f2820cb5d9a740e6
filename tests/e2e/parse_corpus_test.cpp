// `trellan parse` on every program of the NIST COBOL-85 corpus: each run
// ends with status 0 (clean) or 2 (parsed with errors), never with 1, a
// signal or a hang; and only the program whose COPY member the corpus lacks
// (SM101A) parses with errors.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "corpus.h"
#include "e2e/run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Drives a pool of child processes by hand, so that a crash or a hang in one program is recorded
// and the others still run. The loop fills free slots, polls each child without blocking, and
// sorts every ended one into clean, parsed with errors, or fault. The test passes only if there
// are no faults and the list of programs with errors matches exactly.
constexpr auto kTimeLimit = std::chrono::seconds(60);

// One child not yet waited for. An entry leaves the list only after waitpid has collected its pid,
// so no zombie stays behind.
struct Running {
    pid_t pid;
    std::string file;
    Clock::time_point start;
};

pid_t spawn_parse(const std::string& file) {
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        // execv takes non-const char pointers, so the arguments live in local strings whose
        // buffers stay valid until the process image is replaced.
        std::string bin = TRELLAN_BIN, sub = "parse", compact = "--compact", path = file;
        char* argv[] = {bin.data(), sub.data(), path.data(), compact.data(), nullptr};
        execv(bin.c_str(), argv);
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process, and the parent records 127 as a fault.
        _exit(127);
    }
    return pid;
}

TEST(ParseCorpus, EveryProgramEndsWithStatus0Or2) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);

    std::vector<std::string> faults;
    std::vector<Running> running;
    std::vector<std::string> with_errors;
    std::size_t next = 0, clean = 0;
    while (next < files.size() || !running.empty()) {
        while (next < files.size() && running.size() < trellan_test::kCorpusJobs) {
            running.push_back({spawn_parse(files[next]), files[next], Clock::now()});
            ++next;
        }
        bool reaped = false;
        for (auto it = running.begin(); it != running.end();) {
            int st = 0;
            pid_t r = waitpid(it->pid, &st, WNOHANG);
            if (r == 0) {
                // The limit counts from each child's own start, not from the start of the test.
                if (Clock::now() - it->start > kTimeLimit) {
                    kill(it->pid, SIGKILL);
                    // This wait may block, since SIGKILL cannot be caught; it collects the killed
                    // child before its entry is erased.
                    waitpid(it->pid, &st, 0);
                    faults.push_back(it->file + ": no end within the time limit");
                    it = running.erase(it);
                    reaped = true;
                } else {
                    ++it;
                }
                continue;
            }
            // The signal is tested first because WEXITSTATUS has a meaning only for a child that
            // exited normally.
            if (WIFSIGNALED(st))
                faults.push_back(it->file + ": signal " + std::to_string(WTERMSIG(st)));
            else if (WEXITSTATUS(st) == 0)
                ++clean;
            else if (WEXITSTATUS(st) == 2)
                with_errors.push_back(fs::path(it->file).filename().string());
            else
                faults.push_back(it->file + ": status " + std::to_string(WEXITSTATUS(st)));
            it = running.erase(it);
            reaped = true;
        }
        // Sleeps only after a pass in which no child ended; otherwise the loop goes straight back
        // to fill the freed slots.
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string report;
    for (const auto& f : faults) report += f + "\n";
    EXPECT_TRUE(faults.empty()) << report;
    // Children end in no fixed order, so the names are sorted before the exact comparison. That
    // comparison also fails if SM101A starts to parse clean.
    std::sort(with_errors.begin(), with_errors.end());
    EXPECT_EQ(with_errors, std::vector<std::string>{"SM101A.CBL"})
        << "the programs that parse with errors (every other one parses clean)";
    RecordProperty("clean", static_cast<int>(clean));
    RecordProperty("with_errors", static_cast<int>(with_errors.size()));
}

}  // namespace
