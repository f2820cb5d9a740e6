// Records of the preprocessing stage: one dissected COPY statement with its
// REPLACING operand pairs and its SUPPRESS option. They are built once by the
// COPY statement lexer and read by copybook expansion and COPY blanking.
//
// This CopyStatement is the preprocessing record; the program tree has a
// COPY statement node of the same name in models/statements, and nothing
// converts one into the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trellan::preprocess {

// One REPLACING operand pair: the texts without their pseudo-text or literal
// delimiters. `mode` is "ALL", "LEADING" or "TRAILING".
struct ReplacingClause {
    std::string find_text;
    std::string replace_text;
    std::string mode = "ALL";

    bool operator==(const ReplacingClause&) const = default;
};

// The SUPPRESS option of a COPY statement: everything, or the given line
// ranges (first, last) and single lines.
struct SuppressClause {
    bool suppress_all = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> line_ranges;
    std::vector<std::int64_t> single_lines;

    SuppressClause() = default;
    explicit SuppressClause(bool all) : suppress_all(all) {}
    SuppressClause(bool all, std::vector<std::pair<std::int64_t, std::int64_t>> ranges,
                   std::vector<std::int64_t> singles)
        : suppress_all(all), line_ranges(std::move(ranges)), single_lines(std::move(singles)) {}

    bool operator==(const SuppressClause&) const = default;
};

// Where a COPY keyword stands: the source label, its 1-based line and its
// 1-based column (in characters).
struct CopySourceLocation {
    std::string source_file;
    std::int64_t line = 0;
    std::int64_t column = 0;

    bool operator==(const CopySourceLocation&) const = default;
};

// One COPY statement as the lexer found it in the text it scanned.
//
// `start_index` and `end_index` are character (code point) offsets of the
// statement in the scanned text, from the C of COPY up to just past the
// terminating period; `start_byte` and `end_byte` are the same span as byte
// offsets into the UTF-8 text, for callers that slice or splice it.
struct CopyStatement {
    std::string member_name;
    std::optional<std::string> library_qualifier;
    // Never an empty list: no REPLACING phrase gives none.
    std::optional<std::vector<ReplacingClause>> replacing_clauses;
    std::optional<SuppressClause> suppress_clause;
    CopySourceLocation source_location;
    std::string original_text;
    std::size_t start_index = 0;
    std::size_t end_index = 0;
    std::size_t start_byte = 0;
    std::size_t end_byte = 0;

    bool operator==(const CopyStatement&) const = default;
};

}  // namespace trellan::preprocess
