// The "tokenize" subcommand: the token stream of one source file, as the
// parser sees it, as a JSON document.
#pragma once

#include "cli/arg_parser.h"

namespace trellan::cli {

void build_tokenize_parser(SubparserGroup& subparsers);
int cmd_tokenize(const Args& args);

}  // namespace trellan::cli
