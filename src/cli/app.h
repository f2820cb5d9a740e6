// The trellan command line: the subcommand table, the top-level parser, and
// the run of one command line from words to exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args/arg_parser.h"

namespace trellan::cli {

// The twenty subcommand names, in help order. A name stays reserved even
// while its subcommand is not available, so it is never taken for a file.
const std::vector<std::string>& subcommand_names();
bool is_subcommand_name(std::string_view word);

// "parse" put in front when the word list is empty or its first word that
// does not begin with "-" names no subcommand.
std::vector<std::string> insert_default_subcommand(std::vector<std::string> words);

// When the first word names no subcommand and cannot be a file either (no
// such path, no "." or "/" in it, no capital letter unless it spells a
// subcommand in other case, as "DEAD-CODE" does), the message
// of a mistyped subcommand: "unknown subcommand 'deadcode'; did you mean
// 'dead-code'?" (the guess only when one is close), then a line with every
// subcommand. None otherwise.
std::optional<std::string> unknown_subcommand_message(const std::vector<std::string>& words);

// A new top-level parser with every available subcommand.
std::unique_ptr<ArgumentParser> build_parser(const std::string& version);
// A top-level parser that parses `words` (a command line with its default
// subcommand in place) exactly as build_parser's does, with only the
// subcommand the words name built in full (or none, for --version): the
// others are listed by name.
std::unique_ptr<ArgumentParser> build_parser_for(const std::string& version, const std::vector<std::string>& words);

// Runs one command line (the words after the program name) and returns the
// exit status: 0 done, 1 fatal error ("error: " on standard error), 2 done
// but not clean, or a usage error. Never throws.
int run_trellan(const std::vector<std::string>& words, const std::string& version);

}  // namespace trellan::cli
