/*
 * Hands run_report_command a callback that runs a fresh IOSequenceAnalyzer over the parsed program
 * and returns its result as a dictionary; the exit status is whatever run_report_command returns.
 */
#include "cli/cmd_io_sequence.h"

#include "analysis/io_sequence.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_io_sequence_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "io-sequence",
                          "Validate file I/O operation ordering (OPEN/READ/WRITE/CLOSE lifecycle)", cmd_io_sequence,
                          false);
}

int cmd_io_sequence(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) { return analysis::IOSequenceAnalyzer().analyze(program).to_dict(); });
}

}  // namespace trellan::cli
