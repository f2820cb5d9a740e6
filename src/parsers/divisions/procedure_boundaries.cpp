#include "parsers/divisions/procedure_boundaries.h"

#include <string>

#include "parsers/statements/utils.h"
#include "platform/text.h"

namespace trellan::parsers::divisions {

using lexer::Token;
using lexer::TokenType;
namespace st = parsers::statements;

namespace {

bool name_token(const Token& t) {
    switch (t.type) {
        case TokenType::IDENTIFIER:
            return true;
        case TokenType::LEVEL_NUMBER:
        case TokenType::NUMERIC_LITERAL:
            // Numeric paragraph names stand in area A.
            return t.location.column > 0 && t.location.column <= 11;
        default:
            return false;
    }
}

bool is_section_word(const Token* t) { return t && lexer::equals_upper(t->value, "SECTION"); }

// The token after the one at the front, line ends and other layout skipped:
// a header's period or SECTION may stand on the next line.
const Token* next_significant(const parsers::framework::ITokenStream& stream) {
    for (std::size_t j = 1;; ++j) {
        const Token* t = stream.peek(j);
        if (!t || !st::is_layout_token(*t)) return t;
    }
}

}  // namespace

bool is_statement_keyword(std::string_view word) { return st::STATEMENT_KEYWORDS().contains(word) || word == "NEXT"; }

namespace {

// is_statement_keyword of the word upper-cased.
bool is_statement_word(std::string_view text) {
    return st::STATEMENT_KEYWORDS().contains_word(text) || lexer::equals_upper(text, "NEXT");
}

}  // namespace

bool is_section_marker(const parsers::framework::ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (!t || !name_token(*t)) return false;
    if (is_statement_word(t->value)) return false;
    return is_section_word(next_significant(stream));
}

bool is_paragraph_or_section_start(const parsers::framework::ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (!t) return false;
    if (t->type == TokenType::EOF_) return true;
    if (!name_token(*t)) return false;
    if (is_statement_word(t->value) || st::SCOPE_TERMINATORS().contains_word(t->value)) return false;
    const Token* next = next_significant(stream);
    if (!next) return false;
    if (is_section_word(next)) return true;
    if (next->type != TokenType::PERIOD) return false;
    return t->location.column <= 11;
}

}  // namespace trellan::parsers::divisions
