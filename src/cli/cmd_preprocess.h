// The "preprocess" subcommand: the program text after directive stripping,
// conditional compilation and fixed-format normalisation, as plain text.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_preprocess_parser(SubparserGroup& subparsers);
int cmd_preprocess(const Args& args);

}  // namespace trellan::cli
