// The "expand" subcommand: the program text with every COPY statement
// replaced by its copybook, as a JSON document with the expansion's data.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_expand_parser(SubparserGroup& subparsers);
int cmd_expand(const Args& args);

}  // namespace trellan::cli
