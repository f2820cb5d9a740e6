// The trellan-coverage program: its argument parser and the entry point that
// runs one command over the I/O-coverage artifact.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/args/arg_parser.h"

namespace trellan::cli::coverage {

// A new parser of the program's command line; `prog` is the name its usage
// lines show (the name the program was started under).
std::unique_ptr<ArgumentParser> create_parser(const std::string& prog = "trellan-coverage");

// Parses `arguments` (the words after the program name) and runs at most one
// command. Returns the exit status: the command's 0 or 1; 1 without a
// command (after the full help page); 0 after a help page and 2 after a usage
// error. Every exception that escapes a command, a failed write of standard
// output included, ends with one line on standard error and status 1.
int main(const std::vector<std::string>& arguments, const std::string& prog = "trellan-coverage");

// Called by a program that ends its process when main returns: commands may
// then leave large documents to the system instead of taking them apart.
void set_exits_after_command();
bool exits_after_command();

}  // namespace trellan::cli::coverage
