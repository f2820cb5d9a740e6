// The "linkage-check" subcommand: the LINKAGE SECTION of one source file
// against its USING lists and CALL arguments, as a JSON report.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_linkage_check_parser(SubparserGroup& subparsers);
// {"source_file", "program_id", then the keys of the linkage report}; never
// "profiling". Status 0 once the document is written, parse errors or not.
int cmd_linkage_check(const Args& args);

}  // namespace trellan::cli
