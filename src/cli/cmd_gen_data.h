// The "gen-data" subcommand: synthetic CSV test data from a copybook record
// layout, a JSON description of the data set, or the list of records.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_gen_data_parser(SubparserGroup& subparsers);
int cmd_gen_data(const Args& args);

}  // namespace trellan::cli
