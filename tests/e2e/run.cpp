/*
 * Runs programs as child processes for the tests and collects their output and exit status. spawn
 * starts a child on three pipes, pump moves data through the pipes of all running children at
 * once, and reap fetches the status; reap must wait until pump has closed the child's pipes, or
 * output would be lost. run_trellan_each keeps a limited number of children going, and
 * for_each_program_run groups their results by file. The remaining helpers turn output into lines,
 * values or the trace of a compiled COBOL program.
 */
#include "e2e/run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace trellan_test {

namespace {

// A started child: its pipes (-1 once closed), what is left to feed it, and
// what it wrote so far.
struct Child {
    pid_t pid = -1;
    int in_fd = -1, out_fd = -1, err_fd = -1;
    // Not owned: the string must outlive the child's feeding, as pump reads from it on later
    // calls.
    const std::string* input = nullptr;
    std::size_t written = 0;
    RunResult result;

    bool open() const { return in_fd >= 0 || out_fd >= 0 || err_fd >= 0; }
};

// The -1 is what Child::open and pump go by, so a descriptor closed without it would be polled
// again.
void close_fd(int& fd) {
    close(fd);
    fd = -1;
}

Child spawn(const std::string& bin, const std::vector<std::string>& args, const std::string& input,
            const std::string& cwd, const std::string& stdout_path) {
    // A child that exits without reading all of its input must not take the
    // test program down with SIGPIPE; the child gets the default back below.
    static const bool ignore_sigpipe = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)ignore_sigpipe;
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
    // The parent's ends stay out of every later child, so a child's pipes
    // reach their end when that child exits.
    for (int fd : {in_pipe[1], out_pipe[0], err_pipe[0]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    // execvp wants writable char pointers, so the words are copied. The copies must not change
    // once argv points into them.
    std::vector<std::string> words = args;
    std::string program = bin;
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (auto& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // An ignored signal stays ignored across exec, so it has to be reset here.
        std::signal(SIGPIPE, SIG_DFL);
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The copies on 0, 1 and 2 are enough. A spare write end left open in the child could
        // delay the end of file that the parent waits for.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        // The file replaces the pipe on descriptor 1, so the parent sees the end of stdout at once
        // and result.out stays empty.
        if (!stdout_path.empty()) {
            const int fd = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // 127 is the shell's status for a command that could not be run. _exit skips the exit
            // handlers and buffered output inherited from the test program.
            if (fd < 0) _exit(127);
            dup2(fd, 1);
            close(fd);
        }
        // Comes after the file is opened, so a relative stdout_path refers to the parent's
        // directory, while a relative program path containing a slash refers to cwd.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held the write ends of stdout and stderr, its own reads would never reach
    // the end.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    Child c;
    c.pid = pid;
    c.in_fd = in_pipe[1];
    c.out_fd = out_pipe[0];
    c.err_fd = err_pipe[0];
    c.input = &input;
    // With no input, closing at once gives the child an immediate end of file. Otherwise the pipe
    // is non-blocking, because a blocked write could deadlock with a child that is itself waiting
    // for its output to be read.
    if (input.empty())
        close_fd(c.in_fd);
    else
        fcntl(c.in_fd, F_SETFL, O_NONBLOCK);
    return c;
}

// Feeds and drains the open pipes of `children` until at least one more of
// them has reached the end of all its pipes.
void pump(std::vector<Child>& children) {
    std::vector<pollfd> fds;
    // owner[k] is the index of the child that fds[k] belongs to, so the two grow together.
    std::vector<std::size_t> owner;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        if (c.out_fd >= 0) fds.push_back({c.out_fd, POLLIN, 0}), owner.push_back(i);
        if (c.err_fd >= 0) fds.push_back({c.err_fd, POLLIN, 0}), owner.push_back(i);
        if (c.in_fd >= 0) fds.push_back({c.in_fd, POLLOUT, 0}), owner.push_back(i);
    }
    // Polling nothing with an infinite timeout would hang.
    if (fds.empty()) return;
    if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) return;
        throw std::runtime_error(std::string("poll failed: ") + std::strerror(errno));
    }
    char buf[65536];
    for (std::size_t k = 0; k < fds.size(); ++k) {
        // revents can also report a hangup that was not asked for; the read below then returns 0
        // and the pipe is closed.
        if (!fds[k].revents) continue;
        Child& c = children[owner[k]];
        if (fds[k].fd == c.in_fd) {
            // A write may take just part of the input. If 65536 of 100000 bytes fit, written
            // becomes 65536 and a later call sends the other 34464.
            const ssize_t w = write(c.in_fd, c.input->data() + c.written, c.input->size() - c.written);
            if (w > 0) c.written += static_cast<std::size_t>(w);
            // Closing after the last byte tells the child that its input has ended. A child that
            // has stopped reading makes the write fail, and the rest is dropped.
            if (w < 0 || c.written == c.input->size()) close_fd(c.in_fd);
            continue;
        }
        const ssize_t got = read(fds[k].fd, buf, sizeof buf);
        const bool is_out = fds[k].fd == c.out_fd;
        if (got > 0) {
            (is_out ? c.result.out : c.result.err).append(buf, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            close_fd(is_out ? c.out_fd : c.err_fd);
        }
    }
}

// The exit status of a child whose pipes have all reached their end.
RunResult reap(Child& c) {
    int st = 0;
    waitpid(c.pid, &st, 0);
    // Death by a signal is reported as shells do it: signal 11 gives 139.
    c.result.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return std::move(c.result);
}

RunResult run_program(const std::string& bin, const std::vector<std::string>& args, const std::string& input,
                      const std::string& cwd, const std::string& stdout_path) {
    std::vector<Child> children;
    children.push_back(spawn(bin, args, input, cwd, stdout_path));
    while (children.front().open()) pump(children);
    return reap(children.front());
}

}  // namespace

RunResult run_trellan(const std::vector<std::string>& args, const std::string& input) {
    return run_program(TRELLAN_BIN, args, input, "", "");
}

RunResult run_trellan_coverage(const std::string& cwd, const std::vector<std::string>& args,
                               const std::string& stdout_path) {
    return run_program(TRELLAN_COVERAGE_BIN, args, "", cwd, stdout_path);
}

RunResult run_program_in(const std::string& cwd, const std::string& path, const std::vector<std::string>& args,
                         const std::string& input) {
    return run_program(path, args, input, cwd, "");
}

void run_trellan_each(const std::vector<std::vector<std::string>>& runs,
                      const std::function<void(std::size_t, RunResult&&)>& done, std::size_t parallel) {
    // Children keep a pointer to their input, so it has to be an object that outlives them, not a
    // temporary.
    static const std::string no_input;
    // With 0 no child would ever start and the loop below would not end.
    parallel = std::max<std::size_t>(parallel, 1);
    std::vector<Child> children;
    std::vector<std::size_t> index;
    std::size_t next = 0;
    while (next < runs.size() || !children.empty()) {
        while (next < runs.size() && children.size() < parallel) {
            children.push_back(spawn(TRELLAN_BIN, runs[next], no_input, "", ""));
            index.push_back(next++);
        }
        pump(children);
        // After an erase the next child moves into position i, so i advances only past children
        // still running. done is called in the order of finishing, and index gives the run's place
        // in runs.
        for (std::size_t i = 0; i < children.size();) {
            if (children[i].open()) {
                ++i;
                continue;
            }
            RunResult r = reap(children[i]);
            const std::size_t at = index[i];
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            index.erase(index.begin() + static_cast<std::ptrdiff_t>(i));
            done(at, std::move(r));
        }
    }
}

// check gets a file's results in the order of its runs, once the last of them has finished. Files
// may be checked in a different order from the list, and those without runs are checked before
// anything starts.
void for_each_program_run(const std::vector<std::string>& files,
                          const std::function<std::vector<std::vector<std::string>>(const std::string&)>& runs_of,
                          const std::function<void(const std::string&, std::vector<RunResult>&)>& check) {
    std::vector<std::vector<std::string>> runs;
    std::vector<std::size_t> file_of;  // run -> file
    std::vector<std::size_t> first;    // file -> its first run
    for (std::size_t f = 0; f < files.size(); ++f) {
        first.push_back(runs.size());
        for (std::vector<std::string>& words : runs_of(files[f])) {
            runs.push_back(std::move(words));
            file_of.push_back(f);
        }
    }
    // The extra entry makes first[f + 1] - first[f] the number of runs for the last file too.
    // Files with 2, 0 and 3 runs give first = 0, 2, 2, 5, and run 3 lands in slot 1 of the third
    // file.
    first.push_back(runs.size());
    std::vector<std::vector<RunResult>> results(files.size());
    std::vector<std::size_t> left(files.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        left[f] = first[f + 1] - first[f];
        results[f].resize(left[f]);
        if (left[f] == 0) check(files[f], results[f]);
    }
    run_trellan_each(runs, [&](std::size_t run, RunResult&& r) {
        const std::size_t f = file_of[run];
        results[f][run - first[f]] = std::move(r);
        if (--left[f] != 0) return;
        check(files[f], results[f]);
        // Swapping with an empty vector releases the memory, which clear would not have to do, so
        // finished output does not pile up.
        std::vector<RunResult>().swap(results[f]);
    });
}

bool cobc_available() {
    // Tried once per process. If cobc is not installed, exec fails and the child's status 127
    // makes this false.
    static const bool available = run_program_in(".", "cobc", {"--version"}).status == 0;
    return available;
}

std::map<std::string, std::string> displayed_values(const std::string& out) {
    std::map<std::string, std::string> shown;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        // Splits at the first '=', so "A=1=2" gives "1=2" for A. Lines without one are skipped,
        // and a name shown twice keeps its last value.
        if (const std::size_t eq = line.find('='); eq != std::string::npos) shown[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return shown;
}

std::string read_file(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// If compiling fails, the later steps still run but find no binary and no trace, so the sets stay
// empty; t.compiled tells the caller why.
CobcTracedRun cobc_traced_run(const std::filesystem::path& program) {
    namespace fs = std::filesystem;
    CobcTracedRun t;
    // The process id keeps test programs running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("trellan_cobc_trace_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string binary = (dir / program.stem()).string();
    t.compiled = run_program_in(dir.string(), "cobc", {"-x", "-std=ibm", "-ftraceall", "-o", binary, program.string()});
    const std::string trace = (dir / "trace.txt").string();
    // The shell sets the two trace variables for this one run, as spawn has no parameter for the
    // environment.
    t.ran = run_program_in(dir.string(), "/bin/sh",
                           {"-c", "COB_SET_TRACE=Y COB_TRACE_FILE='" + trace + "' '" + binary + "'"});
    t.printed = output_lines(t.ran.out);
    static const std::regex entered(R"((Paragraph|Section):\s*(\S+)\s+Line:\s*(\d+))");
    static const std::regex statement(R"(Line:\s*(\d+))");
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // Tried first because a line such as "Paragraph: P1 Line: 12" also matches the statement
        // pattern and would otherwise count as a statement.
        if (std::regex_search(line, m, entered)) {
            t.entered.insert(m[2].str());
            t.entered_lines.insert(std::stol(m[3].str()));
        } else if (std::regex_search(line, m, statement)) {
            t.statement_lines.insert(std::stol(m[1].str()));
        }
    }
    in.close();
    fs::remove_all(dir);
    return t;
}

}  // namespace trellan_test
