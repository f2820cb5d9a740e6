// Parsers for the text of single COPY clauses, for library users who hold
// the clause text on its own (the COPY statement lexer reads clauses itself).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "preprocess/models.h"

namespace trellan::preprocess {

// The text after SUPPRESS: none, empty or blank gives suppress-all; else the
// line ranges "n THRU m" / "n THROUGH m" and the single line numbers that
// stand as whole words. A number too large for 64 bits is ignored.
SuppressClause parse_suppress_clause(std::optional<std::string_view> suppress_text);

// The text after REPLACING: every "[LEADING|TRAILING] ==a== BY ==b==" (or
// the ":a: BY :b:" form) in order, both texts trimmed; anything else is
// skipped.
std::vector<ReplacingClause> parse_replacing_clause(std::string_view replacing_text);

}  // namespace trellan::preprocess
