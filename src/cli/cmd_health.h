// The "health" subcommand: the technical debt and health score of one
// source file, with the paragraphs that weigh most, as a JSON report.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_health_parser(SubparserGroup& subparsers);
// {"source_file", "program_id", "debt_score", "health_score", "grade",
// "components", "top_offenders", "summary"}, then "profiling" with
// --profile. Status 0 once the document is written, parse errors or not.
int cmd_health(const Args& args);

}  // namespace trellan::cli
