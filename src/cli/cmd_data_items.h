// The "data-items" subcommand: the byte offset, byte length, REDEFINES
// chain and level-88 values of every data item of every record of one
// program, written inside the analysis envelope.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_data_items_parser(SubparserGroup& subparsers);
// Writes the document; 0 unless a failure ends the command.
int cmd_data_items(const Args& args);

}  // namespace trellan::cli
