// Runs the real trellan binary and captures its output and exit status.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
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

// How many trellan runs a test over a whole corpus keeps going at once (the
// build sets it, and tells ctest that such a test takes as many cores).
inline constexpr std::size_t kCorpusJobs = TRELLAN_CORPUS_JOBS;

// Runs TRELLAN_BIN once per word list of `runs`, `parallel` at a time, with
// nothing on standard input, and calls `done(i, result)` in this thread as
// run i ends (in the order they end).
void run_trellan_each(const std::vector<std::vector<std::string>>& runs,
                      const std::function<void(std::size_t, RunResult&&)>& done, std::size_t parallel = kCorpusJobs);

// Runs, for every file of `files`, the command lines `runs_of(file)` gives
// (kCorpusJobs at a time over all files), and calls `check(file, results)`
// with that file's results in the order of its command lines once they have
// all ended. Files are checked in the order their runs end.
void for_each_program_run(const std::vector<std::string>& files,
                          const std::function<std::vector<std::vector<std::string>>(const std::string&)>& runs_of,
                          const std::function<void(const std::string&, std::vector<RunResult>&)>& check);

// Whether GnuCOBOL's cobc runs on this machine (asked once).
bool cobc_available();

// The NAME=value lines a program DISPLAYed, by name (the last one wins).
std::map<std::string, std::string> displayed_values(const std::string& out);

// The bytes of the file at `path` ("" when it cannot be read).
std::string read_file(const std::filesystem::path& path);

// The lines of a program's output, each without its trailing blanks.
std::vector<std::string> output_lines(const std::string& out);

// One run of a program compiled by `cobc -x -std=ibm -ftraceall`, with the
// trace on and nothing on standard input, in a scratch folder of its own.
struct CobcTracedRun {
    RunResult compiled;                // the compile
    RunResult ran;                     // the run
    std::vector<std::string> printed;  // output_lines of the run
    std::set<std::string> entered;     // the paragraphs and sections it entered
    std::set<long> entered_lines;      // the lines of those it entered
    std::set<long> statement_lines;    // the lines of the other statements it ran
};
CobcTracedRun cobc_traced_run(const std::filesystem::path& program);

}  // namespace trellan_test
