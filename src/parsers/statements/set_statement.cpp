#include "parsers/statements/set_statement.h"

#include "models/statements/data.h"
#include "parsers/statements/utils.h"

namespace trellan::parsers::statements {

using models::statements::SetStatement;

std::string _strip_period(const std::string& value) {
    if (value.size() >= 2 && value.back() == '.') return value.substr(0, value.size() - 1);
    return value;
}

namespace {

// Appends a balanced parenthesised group that follows directly (layout
// tokens aside) to `text`.
void fold_subscript(parsers::framework::ITokenStream& stream, std::string& text) {
    const Token* t = peek_significant(stream);
    if (!t || t->type != TokenType::LEFT_PAREN) return;
    std::vector<std::string> parts;
    consume_optional_subscript(stream, parts);
    for (const auto& p : parts) text += ' ' + p;
}

bool at_paragraph_level() { return StatementNesting::depth() == 0; }

}  // namespace

bool SetStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::SET, "SET");
}

models::NodePtr SetStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* set_token = stream.consume();
    auto node = std::make_unique<SetStatement>(token_location(set_token));
    skip_whitespace(stream);
    // Receiving items.
    while (!stream.is_empty()) {
        const Token* t = stream.peek();
        if (!t) break;
        std::string word = token_value_upper(*t);
        if (t->type == TokenType::PERIOD) {
            if (at_paragraph_level()) stream.consume();
            return node;
        }
        if (word == "TO" || word == "UP" || word == "DOWN") break;
        if (t->type == TokenType::IDENTIFIER && is_statement_boundary(*t)) break;
        if (t->type == TokenType::IDENTIFIER && looks_like_paragraph_boundary(stream)) {
            warn_paragraph_boundary_swallowed(stream);
            break;
        }
        if (t->type == TokenType::COMMA) {
            stream.consume();
            skip_whitespace(stream);
            continue;
        }
        if (t->type == TokenType::IDENTIFIER || t->type == TokenType::STRING_LITERAL || t->type == TokenType::OF) {
            std::string text = t->value;
            stream.consume();
            if (word != "ADDRESS" && word != "OF") {
                fold_subscript(stream, text);
                node->add_target(text);
            }
            skip_whitespace(stream);
            continue;
        }
        break;
    }
    // Form.
    const Token* t = stream.peek();
    if (!t) return node;
    std::string word = token_value_upper(*t);
    auto take_value = [&](bool address_of) {
        const Token* v = stream.peek();
        if (!v || v->type == TokenType::PERIOD) return;
        std::string text = _strip_period(v->type == TokenType::STRING_LITERAL ? operand_token_text(*v) : v->value);
        stream.consume();
        // A signed number ("-1") is one value.
        if ((v->type == TokenType::PLUS || v->type == TokenType::MINUS)) {
            const Token* num = stream.peek();
            if (num && (num->type == TokenType::NUMERIC_LITERAL || num->type == TokenType::LEVEL_NUMBER)) {
                text += _strip_period(num->value);
                stream.consume();
            }
        }
        fold_subscript(stream, text);
        // Qualifiers of the sending item belong to it ("B OF GRP ( I )").
        while (true) {
            std::size_t idx = 0;
            const Token* q = peek_significant(stream, &idx);
            if (!q || (q->type != TokenType::OF && q->type != TokenType::IN)) break;
            const Token* name = stream.peek(idx + 1);
            if (!name || (name->type != TokenType::IDENTIFIER && name->type != TokenType::QUALIFIED_IDENTIFIER)) break;
            skip_whitespace(stream);
            text += ' ' + stream.consume()->value;
            text += ' ' + stream.consume()->value;
            fold_subscript(stream, text);
        }
        node->set_value(text, address_of);
    };
    if (word == "TO") {
        stream.consume();
        skip_whitespace(stream);
        const Token* v = stream.peek();
        if (v) {
            std::string vw = token_value_upper(*v);
            if (vw == "TRUE" || vw == "FALSE") {
                node->set_set_type(vw);
                stream.consume();
            } else if (vw == "ADDRESS") {
                stream.consume();
                skip_whitespace(stream);
                if (next_word_is(stream, "OF")) {
                    stream.consume();
                    skip_whitespace(stream);
                }
                node->set_set_type("TO");
                take_value(true);
            } else if (v->type != TokenType::PERIOD) {
                node->set_set_type("TO");
                take_value(false);
            }
        }
    } else if (word == "UP" || word == "DOWN") {
        stream.consume();
        skip_whitespace(stream);
        if (next_word_is(stream, "BY")) {
            stream.consume();
            skip_whitespace(stream);
        }
        node->set_set_type(word == "UP" ? "UP_BY" : "DOWN_BY");
        take_value(false);
    } else {
        return node;
    }
    skip_whitespace(stream);
    if (!stream.is_empty()) {
        const Token* end = stream.peek();
        if (end && end->type == TokenType::PERIOD && at_paragraph_level()) stream.consume();
    }
    return node;
}

}  // namespace trellan::parsers::statements
