// The "io-sequence" subcommand: each file's OPEN/READ/WRITE/CLOSE lifecycle
// along the order of execution of one source file, as a JSON report.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_io_sequence_parser(SubparserGroup& subparsers);
// {"source_file", "program_id", "files", "findings", "truncated",
// "summary"}; never "profiling". Status 0 once the document is written,
// parse errors or not.
int cmd_io_sequence(const Args& args);

}  // namespace trellan::cli
