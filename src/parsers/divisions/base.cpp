/*
 * Look-ahead tests that tell a division parser where its content ends and which tokens are mere
 * layout. They only peek at the stream, so a caller can test before every token and leave the
 * header in place for whoever parses it next. The division test trusts the token kind first and
 * falls back to the spelling.
 */
#include "parsers/divisions/base.h"

#include <string_view>

#include "lexer/word_set.h"
#include "platform/text.h"

namespace trellan::parsers::divisions {

using lexer::Token;
using lexer::TokenType;

namespace {

bool is_division_word(std::string_view word) {
    static const lexer::WordSet words{"IDENTIFICATION", "ID", "ENVIRONMENT", "DATA", "PROCEDURE"};
    return words.contains_word(word);
}

}  // namespace

bool is_division_header_token(const Token& token) {
    switch (token.type) {
        case TokenType::IDENTIFICATION_DIVISION:
        case TokenType::ENVIRONMENT_DIVISION:
        case TokenType::DATA_DIVISION:
        case TokenType::PROCEDURE_DIVISION:
            return true;
        default:
            return false;
    }
}

bool at_division_boundary(const parsers::framework::ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (!t) return false;
    if (is_division_header_token(*t)) return true;
    const std::string_view v = t->value;
    // One token holding "<word> DIVISION".
    if (const auto blank = v.find(' '); blank != std::string_view::npos) {
        // For "DATA DIVISION" blank is 4, so the word tested is "DATA" and the rest, from offset
        // 5, is "DIVISION".
        return is_division_word(v.substr(0, blank)) && platform::iequals(v.substr(blank + 1), "DIVISION");
    }
    if (!is_division_word(v)) return false;
    // The header may be split over lines.
    for (std::size_t i = 1; i <= 32; ++i) {
        const Token* next = stream.peek(i);
        if (!next) return false;
        if (next->type == TokenType::NEWLINE) continue;
        // The first token that is not a line end decides, so DATA used as an ordinary word gives
        // false here; 32 line ends in a row also give false.
        return platform::iequals(next->value, "DIVISION");
    }
    return false;
}

bool at_end_program(const parsers::framework::ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (!t || !lexer::equals_upper(t->value, "END")) return false;
    const Token* next = stream.peek(1);
    return next && lexer::equals_upper(next->value, "PROGRAM");
}

bool is_blank_token(const Token& token) {
    if (token.type == TokenType::NEWLINE) return true;
    return platform::strip(token.value).empty();
}

}  // namespace trellan::parsers::divisions
