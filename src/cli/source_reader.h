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

// Reads the whole file and decodes it from `encoding` (utf-8 unless named:
// latin-1, cp1252, cp037, cp1047, utf-16 and whatever else iconv knows) into
// UTF-8 text, every line end (LF, CR LF, lone CR) turned into LF; a
// byte-order mark stays as U+FEFF. Fails (CommandFailure) with "File not
// found: <path>", "<path>: is a directory" (or a FIFO, a device, a socket,
// "too many levels of symbolic links" for a link loop), the UTF-8 error of
// decode_source, or "Cannot read file: cannot read <path>: <reason>";
// an encoding iconv does not know is a usage error (status 2).
std::string read_source(const std::string& filepath, const std::string& encoding = "utf-8");
// The same for the `file` argument and the --encoding option of `args`.
std::string read_source(const Args& args);

// What a path that exists but is no regular file is: "is a directory", "is
// a FIFO", "is a character device", "is a block device", "is a socket", or
// "too many levels of symbolic links" for a symbolic link that leads back
// to itself; none for a regular file or a path that does not exist. Reading such a
// source either fails or waits for a writer that never comes.
std::optional<std::string> not_a_file(const std::string& path);

// Reads every byte of the file; false with `error` set to the system's
// reason ("cannot read path: No such file or directory") or to
// "<path>: is a directory" and the like (see not_a_file).
bool read_source_bytes(const std::string& path, std::string& bytes, std::string& error);

// Decodes the bytes of `path` from `encoding` into UTF-8 with LF line ends.
// False with `error` set when the bytes are not text of that encoding: for
// UTF-8 "Cannot read file (not valid UTF-8): <path>: byte 0xE9 at line 3,
// byte offset 57; ..." with the hint to name the encoding; or when the
// encoding is unknown ("unknown encoding: <name>").
bool decode_source(std::string bytes, const std::string& encoding, const std::string& path, std::string& text,
                   std::string& error);

// Whether iconv (or the UTF-8 reader) knows the encoding name.
bool known_encoding(const std::string& encoding);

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
