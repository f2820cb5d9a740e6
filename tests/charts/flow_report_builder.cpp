/*
 * Splits texts into lines and runs DOT texts through the external `dot` program, one background
 * process per text. Every text gets its own input, error and status file under /tmp. One shell
 * command starts the processes together and waits for them, and only then are the files read and
 * removed. Results come back in input order, and an empty string means that dot took the text
 * silently.
 */
#include "flow_report_builder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace flowchart_test {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            // The rest is added even when empty, so "" gives one empty line and callers may use
            // back() on the result.
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

bool dot_available() {
    // The static runs the probe once per test process.
    static const bool available = std::system("dot -V >/dev/null 2>&1") == 0;
    return available;
}

namespace {

std::string temp_path(const char* suffix) {
    std::string pattern = "/tmp/flowchart_test_XXXXXX";
    pattern += suffix;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkstemps needs the suffix length to find the X's before it: 4 for ".dot".
    const int fd = mkstemps(buf.data(), static_cast<int>(std::string_view(suffix).size()));
    if (fd < 0) return {};
    close(fd);
    return std::string(buf.data());
}

// dot lays the graph out even for -Tcanon; the layout's iteration limits
// are cut short, since only the reading matters here.
const char* const kDotCommand = "dot -Tcanon -Gmclimit=0.01 -Gnslimit=0.01 -Gnslimit1=0.01 ";

std::string slurp_and_remove(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    std::remove(path.c_str());
    return ss.str();
}

std::vector<std::string> dot_canon_problems_of(const std::vector<std::string>& texts) {
    std::vector<std::string> problems(texts.size());
    std::vector<std::string> inputs, errs, statuses;
    std::string command;
    for (const std::string& text : texts) {
        inputs.push_back(temp_path(".dot"));
        errs.push_back(temp_path(".err"));
        statuses.push_back(temp_path(".status"));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // dot starts.
        std::ofstream(inputs.back(), std::ios::binary) << text;
        // Each subshell saves dot's own exit code, because a bare `wait` returns 0 whatever the
        // jobs returned.
        command += std::string("(") + kDotCommand + "'" + inputs.back() + "' >/dev/null 2>'" + errs.back() +
                   "'; echo $? >'" + statuses.back() + "') & ";
    }
    command += "wait";
    const int status = std::system(command.c_str());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::remove(inputs[i].c_str());
        const std::string said = slurp_and_remove(errs[i]);
        const std::string exit_text = slurp_and_remove(statuses[i]);
        problems[i] = said;
        // Warnings with exit code 0 still count as a problem, through the line above.
        if (status != 0 || exit_text != "0\n") problems[i] = "dot ended with " + exit_text + ": " + said;
    }
    return problems;
}

}  // namespace

std::string dot_canon_problems(const std::string& text) { return dot_canon_problems_of({text})[0]; }

std::vector<std::string> dot_canon_problems(const std::vector<std::string>& texts) {
    return dot_canon_problems_of(texts);
}

}  // namespace flowchart_test
