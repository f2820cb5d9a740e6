// The "gen-fixtures" subcommand: program-scoped test fixtures (boundary
// mocks and expected values) for one COBOL program, in one or several
// scenarios, as one JSON bundle or a directory of CSV files; or the list of
// the program's boundaries.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_gen_fixtures_parser(SubparserGroup& subparsers);
int cmd_gen_fixtures(const Args& args);

}  // namespace trellan::cli
