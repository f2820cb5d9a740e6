// Tracing what the lexer made of an expanded text back to where the text
// really is: the program file's own lines, or a copybook and its line.
//
// The parse runs this once, right after lexing, when its options carry the
// expansion's line map: every token's location (so every node built from
// the tokens), the errors recorded so far, and the warnings of the text
// passes and of the lexer, which quote lines of the expanded text. The
// parsers' own messages are written later from the traced tokens.
#pragma once

#include <string>
#include <vector>

#include "models/parse_error.h"
#include "lexer/token.h"
#include "preprocess/line_map.h"

namespace trellan::parsers {

void relocate_tokens(std::vector<lexer::Token>& tokens, const preprocess::LineMap& map);
void relocate_errors(std::vector<models::ParseError>& errors, const preprocess::LineMap& map);
void relocate_warnings(std::vector<std::string>& warnings, const preprocess::LineMap& map);

}  // namespace trellan::parsers
