// The "complexity" subcommand: the complexity metrics of every paragraph of
// one source file, as a JSON report.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_complexity_parser(SubparserGroup& subparsers);
// {"source_file", "program_id", "paragraphs", "summary"}, then "profiling"
// with --profile. Status 0 once the document is written, parse errors or not.
int cmd_complexity(const Args& args);

}  // namespace trellan::cli
