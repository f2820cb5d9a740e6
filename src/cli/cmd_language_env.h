// The "language-env" subcommand: the program's intrinsic function references
// and its calls of Language Environment callable services.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_language_env_parser(SubparserGroup& subparsers);
int cmd_language_env(const Args& args);

}  // namespace trellan::cli
