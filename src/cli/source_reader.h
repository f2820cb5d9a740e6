// From what the user typed to what the parse road needs: the source text,
// the compilation symbols of --define, the recovery mode and the dialect.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/args/arg_parser.h"
#include "models/parse_options.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/models.h"

namespace trellan::cli {

// Reads the whole file as UTF-8 text, every line end (LF, CR LF, lone CR)
// turned into LF; a byte-order mark stays as U+FEFF. Fails (CommandFailure)
// with "File not found: <path>", "Cannot read file (not valid UTF-8): <path>"
// or "Cannot read file: <system error>".
std::string read_source(const std::string& filepath);

// The --define words as symbols: NAME=VALUE (split at the first "=", both
// sides stripped) or a bare NAME with the value "TRUE". A later word for the
// same name replaces the value and keeps the first position. nullopt when
// there are no words.
std::optional<preprocess::SymbolTable> parse_defines(const std::vector<std::string>& defines);

// The --error-recovery word ("fail-fast", "collect-all") as its mode.
models::ErrorRecoveryMode get_error_recovery(const Args& args);

// How the files are read: --copybook-extension and --tab-width (each absent
// when the subcommand has no such option). A tab width outside 1 to 12 ends
// the command.
preprocess::SourceReading source_reading(const Args& args);

// The --dialect word as its dialect ("ibm-enterprise" is IBM_ENTERPRISE).
models::DialectType dialect_of(const std::string& option_word);

}  // namespace trellan::cli
