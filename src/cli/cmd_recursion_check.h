// The "recursion-check" subcommand: PERFORM and GO TO cycles and calls of
// the program's own name that risk an endless loop.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_recursion_check_parser(SubparserGroup& subparsers);
int cmd_recursion_check(const Args& args);

}  // namespace trellan::cli
