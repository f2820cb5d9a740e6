#include "cli/cmd_io_sequence.h"

#include <utility>

#include "analysis/io_sequence.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_io_sequence_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "io-sequence",
                          "Validate file I/O operation ordering (OPEN/READ/WRITE/CLOSE lifecycle)", cmd_io_sequence,
                          false);
}

int cmd_io_sequence(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const analysis::IOSequenceReport report = analysis::IOSequenceAnalyzer().analyze(program);
    emit_report(report.to_dict(), args, nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
