// The "ims-dli" subcommand: the IMS DL/I calls of a program, with their
// function codes, PCBs, I/O areas, SSAs and segment names, and its DLITCBL
// entry points.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_ims_dli_parser(SubparserGroup& subparsers);
int cmd_ims_dli(const Args& args);

}  // namespace trellan::cli
