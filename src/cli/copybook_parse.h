// The --copybook-path road of the parsing subcommands: when copybook
// directories are given, the source goes through copybook expansion before
// the parser sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/args/arg_parser.h"
#include "preprocess/conditional_compilation.h"
#include "parsers/parse_with_expansion.h"

namespace trellan::cli {

// The copybook directories of the command line, in the order given (empty
// when the subcommand has no --copybook-path option or it was not used).
std::vector<std::string> copybook_directories(const Args& args);

// One line "warning: copybook directory not found: DIR" on standard error
// for each of `directories` that is no directory.
void warn_missing_copybook_directories(const std::vector<std::string>& directories);

// The expansion settings of a parse with copybooks. With symbols defined
// (--define) the copybooks get conditional compilation with them too, so
// their directives act as the program's do; the program text itself has
// then been processed already, and a second pass changes nothing. The
// reference format follows --free-form. Under the collect-all error
// recovery a member that no directory holds becomes a parse error and the
// parse goes on; under fail-fast it ends the command.
parsers::ExpansionParseSettings copybook_expansion_settings(
    const Args& args, const std::optional<preprocess::SymbolTable>& symbols);

// Parses one program text (options.filename names its file): through
// copybook expansion with `settings` when `directories` are given, as it
// stands otherwise. The paths of the copybooks read go to `copybooks`.
parsers::ParseResult parse_program_text(const std::string& source, parsers::ParserOptions options,
                                        const std::vector<std::string>& directories,
                                        parsers::ExpansionParseSettings settings,
                                        std::vector<std::string>* copybooks = nullptr);

}  // namespace trellan::cli
