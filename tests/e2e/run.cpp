#include "e2e/run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace trellan_test {

namespace {

RunResult run_program(const std::string& bin, const std::vector<std::string>& args, const std::string& input,
                      const std::string& cwd, const std::string& stdout_path) {
    // A child that exits without reading all of its input must not take the
    // test program down with SIGPIPE; the child gets the default back below.
    static const bool ignore_sigpipe = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)ignore_sigpipe;
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        if (!stdout_path.empty()) {
            const int fd = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(127);
            dup2(fd, 1);
            close(fd);
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        std::string program = bin;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    RunResult r;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    if (input.empty()) { close(in_fd); in_fd = -1; }
    else fcntl(in_fd, F_SETFL, O_NONBLOCK);
    int open_fds = 2;
    char buf[65536];
    while (open_fds > 0 || in_fd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (out_pipe[0] >= 0) fds[n++] = {out_pipe[0], POLLIN, 0};
        if (err_pipe[0] >= 0) fds[n++] = {err_pipe[0], POLLIN, 0};
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in_fd) {
                ssize_t w = write(in_fd, input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 || written == input.size()) { close(in_fd); in_fd = -1; }
                continue;
            }
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            std::string& sink = fds[i].fd == out_pipe[0] ? r.out : r.err;
            if (got > 0) {
                sink.append(buf, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                if (fds[i].fd == out_pipe[0]) out_pipe[0] = -1; else err_pipe[0] = -1;
                --open_fds;
            }
        }
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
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

bool cobc_available() {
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
        if (const std::size_t eq = line.find('='); eq != std::string::npos) shown[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return shown;
}

}  // namespace trellan_test
