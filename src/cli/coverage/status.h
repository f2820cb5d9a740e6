// The `status` command: how far the variations of a coverage artifact are
// covered, as a table or as a JSON view, optionally filtered by verb and
// qualifier.
#pragma once

#include <string>

#include "cli/args/arg_parser.h"

namespace trellan::cli::coverage {

// Registers the options of `status` on its parser.
void add_status_options(ArgumentParser& parser);

// Runs `status` and appends every line it prints to `out`; returns 0 after
// the table or the JSON view, 1 after an error line.
int status_to(const Args& args, std::string& out);

// Runs `status`, printing on standard output.
int cmd_status(const Args& args);

}  // namespace trellan::cli::coverage
