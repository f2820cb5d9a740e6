// The "analyze" subcommand: every CALL statement of a program, with the
// program names a dynamic CALL's data item can hold.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_analyze_parser(SubparserGroup& subparsers);
int cmd_analyze(const Args& args);

}  // namespace trellan::cli
