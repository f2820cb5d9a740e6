// The "dead-code" subcommand: the paragraphs and sections of one source
// file that nothing reaches, as a JSON report.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_dead_code_parser(SubparserGroup& subparsers);
// {"source_file", "program_id", "palvane", "summary"}, then "profiling" with
// --profile. Status 0 once the document is written, parse errors or not.
int cmd_dead_code(const Args& args);

}  // namespace trellan::cli
