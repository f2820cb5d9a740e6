// The clauses of one FD or SD file description entry: captured from the
// token stream word by word under the clause word that opens them, then
// structured into the JSON-ready clause mapping that the file's level-01
// records carry as "fd_clauses".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "parsers/divisions/data_vocabulary.h"
#include "platform/json.h"

namespace trellan::parsers::divisions {

// Clause word (upper case) to the texts that followed it, in order of first
// appearance; a repeated clause word appends to its first entry.
using RawFdClauses = std::vector<std::pair<std::string, std::vector<std::string>>>;

class FileDescriptionClauseParser {
public:
    // Called after the FD/SD word and the file name. Consumes the entry up to
    // and including its period; stops without consuming at the first record
    // entry, a division header, a section header or the next FD/SD word (the
    // last two with a warning to `host`, when given, that the period is
    // missing). Returns the structured clause mapping.
    platform::Json parse_fd_clauses(ITokenStream& token_stream, parsers::framework::ParserHost* host = nullptr) const;

    // At a level number: whether it begins a record description entry (a
    // data name or FILLER follows, line ends skipped). Consumes nothing.
    static bool _level_starts_record(const ITokenStream& token_stream);

    // The raw clause words into the structured mapping; keys in the order of
    // the raw entries: "global", "external", "block_contains", "record",
    // "label_records", "recording_mode", "code_set", "data_records",
    // "linage", "value_of".
    static platform::Json _structure_fd_clauses(const RawFdClauses& raw);

    // The integer texts of `tokens` as integers (optional sign, decimal
    // digits; texts that overflow 64 bits are skipped like other words).
    static std::vector<std::int64_t> _ints(const std::vector<std::string>& tokens);
};

}  // namespace trellan::parsers::divisions
