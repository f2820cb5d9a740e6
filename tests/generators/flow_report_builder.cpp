/*
 * Splits text into lines and checks DOT text by running the Graphviz `dot` program through the
 * shell. The check writes the text to one temporary file, sends stderr to a second, and returns
 * what `dot` said, so an empty result means it had no complaint.
 */
#include "flow_report_builder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace flowchart_test {

// A trailing newline yields a final empty element: "a\nb\n" gives "a", "b", "", and empty text
// gives one empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

bool dot_available() {
    // The static makes the shell probe run once per process; later calls reuse its answer.
    static const bool available = std::system("dot -V >/dev/null 2>&1") == 0;
    return available;
}

namespace {

std::string temp_path(const char* suffix) {
    std::string pattern = "/tmp/flowchart_test_XXXXXX";
    pattern += suffix;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkstemps overwrites the X's in place, so it needs a writable, NUL-terminated buffer and the
    // length of the suffix to leave alone.
    const int fd = mkstemps(buf.data(), static_cast<int>(std::string_view(suffix).size()));
    if (fd < 0) return {};
    close(fd);
    return std::string(buf.data());
}

}  // namespace

std::string dot_canon_problems(const std::string& text) {
    const std::string in = temp_path(".dot");
    const std::string err = temp_path(".err");
    if (in.empty() || err.empty()) return "cannot make a temporary file";
    {
        // The inner scope closes the stream, flushing the text to disk before `dot` opens the
        // file.
        std::ofstream f(in, std::ios::binary);
        f << text;
    }
    const std::string command = "dot -Tcanon '" + in + "' -o /dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    std::ifstream e(err, std::ios::binary);
    std::stringstream said;
    said << e.rdbuf();
    std::remove(in.c_str());
    std::remove(err.c_str());
    std::string problems = said.str();
    if (status != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problems = "dot exited with status " + std::to_string(status) + ": " + problems;
    return problems;
}

}  // namespace flowchart_test
