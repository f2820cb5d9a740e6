// The "unused-variables" subcommand: the data items of one program that
// nothing references. With --copybook-path the items that came from an
// expanded copybook are told apart (by comparing the items declared in a
// parse without copybook expansion) and, with --exclude-copybook-variables,
// left out of the list and only counted.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_unused_variables_parser(SubparserGroup& subparsers);
// Writes the report document; 0 unless the parse builds no tree or a
// failure ends the command.
int cmd_unused_variables(const Args& args);

}  // namespace trellan::cli
