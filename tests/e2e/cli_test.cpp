// The trellan command line as a user runs it: entry, usage errors, statuses.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan_test::run_trellan;

// Runs trellan with standard output sent to `stdout_path` (such as
// /dev/full); returns the exit status and standard error.
std::pair<int, std::string> run_with_stdout(const std::vector<std::string>& args, const char* stdout_path) {
    int err_pipe[2];
    if (pipe(err_pipe) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(stdout_path, O_WRONLY);
        dup2(fd, 1);
        dup2(err_pipe[1], 2);
        close(err_pipe[0]);
        std::vector<std::string> copy = args;
        std::string bin = TRELLAN_BIN;
        std::vector<char*> argv{bin.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(err_pipe[1]);
    std::string err;
    char buf[4096];
    ssize_t n;
    while ((n = read(err_pipe[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
    close(err_pipe[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st), err};
}

TEST(CliEntry, VersionAndHelpEndWithStatus0) {
    auto v = run_trellan({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_THAT(v.out, StartsWith("trellan "));
    EXPECT_THAT(v.out, EndsWith("\n"));
    EXPECT_EQ(v.err, "");

    auto h = run_trellan({"-h"});
    EXPECT_EQ(h.status, 0);
    // The subcommand choices follow on the usage line, or on the next one
    // once the list is too long for one line.
    EXPECT_THAT(h.out, StartsWith("usage: trellan [-h] [--version]"));
    EXPECT_THAT(h.out.substr(0, h.out.find("\n\n")), HasSubstr("{parse,batch,tokenize,"));
    EXPECT_THAT(h.out, HasSubstr("\nParse, tokenize, preprocess, and analyze COBOL source files.\n"));
    EXPECT_THAT(h.out, HasSubstr("  -h, --help"));
}

TEST(CliEntry, NoSubcommandChosenPrintsHelpWithStatus1) {
    auto r = run_trellan({"--"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, StartsWith("usage: trellan"));
    EXPECT_EQ(r.err, "");
}

TEST(CliEntry, NoWordsAtAllIsAUsageError) {
    auto r = run_trellan({});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("usage: trellan"));
}

TEST(CliEntry, ReservedSubcommandNamesAreNeverFileNames) {
    // dead-code is a subcommand name, so nothing is inserted: dead-code
    // itself looks for x.cbl (parse would have looked for a file
    // "dead-code"), and the top-level parser sees an option it does not
    // know before it.
    auto own = run_trellan({"dead-code", "x.cbl"});
    EXPECT_EQ(own.status, 1);
    EXPECT_EQ(own.err, "error: File not found: x.cbl\n");
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"-o", "dead-code", "x.cbl"}, {"--compact", "dead-code", "x.cbl"}}) {
        auto r = run_trellan(words);
        EXPECT_EQ(r.status, 2) << words[0];
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith("usage: trellan [-h] [--version]"));
        EXPECT_THAT(r.err, HasSubstr("trellan: error: "));
    }
}

TEST(CliEntry, FailedWriteToStandardOutputIsAnError) {
    auto [status, err] = run_with_stdout({"--help"}, "/dev/full");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "error: Cannot write output: No space left on device\n");
}

// A closed pipe ends the process by SIGPIPE, as for any command-line tool.
TEST(CliEntry, ClosedPipeEndsTheRunBySigpipe) {
    int out_pipe[2];
    ASSERT_EQ(pipe(out_pipe), 0);
    // Nobody holds the reading end, so the child's first write fails.
    close(out_pipe[0]);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        close(out_pipe[1]);
        signal(SIGPIPE, SIG_DFL);  // as a shell leaves it
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 2);
        std::string bin = TRELLAN_BIN;
        std::string help = "--help";
        char* argv[] = {bin.data(), help.data(), nullptr};
        execv(bin.c_str(), argv);
        _exit(127);
    }
    close(out_pipe[1]);
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGPIPE);
}

}  // namespace
