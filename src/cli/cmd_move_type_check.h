// The "move-type-check" subcommand: every MOVE pair of one source file
// judged by the data categories of its operands, as a JSON report.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_move_type_check_parser(SubparserGroup& subparsers);
// {"source_file", "program_id", "findings", "summary"}; never "profiling".
// Status 0 once the document is written, parse errors or not.
int cmd_move_type_check(const Args& args);

}  // namespace trellan::cli
