// Runs the real trellan binary and captures its output and exit status.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace trellan_test {

struct RunResult {
    int status = -1;   // exit status, or 128 + signal
    std::string out;   // standard output
    std::string err;   // standard error
};

// Runs TRELLAN_BIN with `args`; `input` is fed to standard input.
RunResult run_trellan(const std::vector<std::string>& args, const std::string& input = "");

// Runs TRELLAN_COVERAGE_BIN with `args` in the working directory `cwd`, with
// nothing on standard input. With `stdout_path`, standard output goes to that
// file (such as /dev/full) instead of RunResult::out.
RunResult run_trellan_coverage(const std::string& cwd, const std::vector<std::string>& args,
                               const std::string& stdout_path = "");

// Runs the program at `path` (or, without a slash, the one of that name on
// PATH) with `args` in the working directory `cwd`; `input` is fed to
// standard input.
RunResult run_program_in(const std::string& cwd, const std::string& path, const std::vector<std::string>& args,
                         const std::string& input = "");

// Whether GnuCOBOL's cobc runs on this machine (asked once).
bool cobc_available();

// The NAME=value lines a program DISPLAYed, by name (the last one wins).
std::map<std::string, std::string> displayed_values(const std::string& out);

}  // namespace trellan_test
