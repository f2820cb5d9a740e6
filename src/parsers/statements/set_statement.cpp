/*
 * Parses SET into a node made of one or more phrases, where a phrase has receiving items, a form
 * and a value. The parse method runs read_targets and then read_form, and repeats the pair as long
 * as another_phrase_ahead finds a further phrase after a switch or condition form. Names are kept
 * as text, with qualifiers and subscripts folded in after a space. Each way out of the parse goes
 * through store, which copies the phrases to the node.
 */
#include "parsers/statements/set_statement.h"

#include "models/statements/data.h"
#include "parsers/statements/utils.h"

namespace trellan::parsers::statements {

using models::statements::SetStatement;

// Removes one final period, so 10. becomes 10; a lone period is kept because the size test asks
// for two characters.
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

// At depth 0 SET stands directly in a paragraph and may take its own period. When nested, the
// period also ends the enclosing statements and must be left for them.
bool at_paragraph_level() { return StatementNesting::depth() == 0; }

bool is_name(const Token* t) {
    return t && (t->type == TokenType::IDENTIFIER || t->type == TokenType::QUALIFIED_IDENTIFIER);
}

// OF / IN qualifiers after a name, each with the name it introduces and a
// subscript group after that name, appended to `text`.
void fold_qualifiers(parsers::framework::ITokenStream& stream, std::string& text) {
    while (true) {
        std::size_t idx = 0;
        const Token* q = peek_significant(stream, &idx);
        if (!q || (q->type != TokenType::OF && q->type != TokenType::IN)) return;
        std::size_t j = idx + 1;
        const Token* name = stream.peek(j);
        while (name && is_layout_token(*name)) name = stream.peek(++j);
        // The look-ahead is complete before anything is consumed, so an OF or IN with no usable
        // name behind it stays in the stream.
        if (!is_name(name) || is_statement_boundary(*name)) return;
        skip_whitespace(stream);
        text += ' ' + stream.consume()->value;
        skip_whitespace(stream);
        text += ' ' + stream.consume()->value;
        fold_subscript(stream, text);
    }
}

// One phrase as read: receiving items, form, value.
struct Phrase {
    std::vector<std::string> targets;
    // Holds TO, TRUE, FALSE, UP_BY or DOWN_BY; it stays empty when no form was read or nothing
    // usable follows TO.
    std::optional<std::string> set_type;
    std::optional<std::string> value;
    bool address_of = false;
};

// After a switch or condition phrase (TO ON / OFF, TO TRUE / FALSE) another
// phrase of the same SET follows: names (commas and qualifiers between
// them) and then TO. Consumes nothing.
bool another_phrase_ahead(const parsers::framework::ITokenStream& stream, const Phrase& last) {
    // Only these phrases may be followed by another; after a different form the words ahead are
    // left to what comes next. An empty set_type or value compares unequal to the literals.
    const bool switch_phrase = last.set_type == "TRUE" || last.set_type == "FALSE" ||
                               (last.set_type == "TO" && (last.value == "ON" || last.value == "OFF"));
    if (!switch_phrase) return false;
    std::size_t idx = 0;
    const Token* t = stream.peek(0);
    while (t && (is_layout_token(*t) || t->type == TokenType::COMMA)) t = stream.peek(++idx);
    if (!is_name(t) || is_statement_boundary(*t) || CONTROL_FLOW_BOUNDARIES().contains_word(t->value))
        return false;
    // The boundary check takes no offset and looks from the current token, so it fits only when
    // nothing was skipped to reach t.
    if (idx == 0 && looks_like_paragraph_boundary(stream)) return false;
    if (t->location.column > 0 && t->location.column <= 11) return false;  // a header in area A
    // Looks for TO behind the names. After SET SW-1 TO ON, the words SW-2 SW-3 TO OFF give true,
    // while a name followed by a period gives false and is left unread.
    for (std::size_t j = idx + 1;; ++j) {
        const Token* n = stream.peek(j);
        if (!n) return false;
        if (is_layout_token(*n) || n->type == TokenType::COMMA || n->type == TokenType::OF ||
            n->type == TokenType::IN)
            continue;
        if (value_is(*n, "TO")) return true;
        if (!is_name(n) || is_statement_boundary(*n)) return false;
    }
}

}  // namespace

bool SetStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::SET, "SET");
}

namespace {

// The receiving items of one phrase. True when the statement ended at a
// period among them (consumed at paragraph level).
bool read_targets(parsers::framework::ITokenStream& stream, Phrase& phrase) {
    while (!stream.is_empty()) {
        const Token* t = stream.peek();
        if (!t) break;
        std::string word = token_value_upper(*t);
        if (t->type == TokenType::PERIOD) {
            if (at_paragraph_level()) stream.consume();
            return true;
        }
        if (word == "TO" || word == "UP" || word == "DOWN") break;
        if (t->type == TokenType::IDENTIFIER && is_statement_boundary(*t)) break;
        if (t->type == TokenType::IDENTIFIER && stops_at_paragraph_header(stream)) break;
        if (t->type == TokenType::COMMA) {
            stream.consume();
            skip_whitespace(stream);
            continue;
        }
        if (t->type == TokenType::IDENTIFIER || t->type == TokenType::STRING_LITERAL || t->type == TokenType::OF) {
            std::string text = t->value;
            stream.consume();
            // ADDRESS and OF are consumed but not stored, so SET ADDRESS OF REC TO P has the
            // target REC.
            if (word != "ADDRESS" && word != "OF") {
                fold_subscript(stream, text);
                fold_qualifiers(stream, text);
                phrase.targets.push_back(text);
            }
            skip_whitespace(stream);
            continue;
        }
        break;
    }
    return false;
}

// The form and value after the receiving items. False when no form word
// follows (nothing consumed then).
bool read_form(parsers::framework::ITokenStream& stream, Phrase& phrase) {
    const Token* t = stream.peek();
    if (!t) return false;
    std::string word = token_value_upper(*t);
    // Shared by the TO and UP / DOWN forms. At a period or paragraph header it returns with the
    // value empty and nothing consumed.
    auto take_value = [&](bool address_of) {
        const Token* v = stream.peek();
        if (!v || v->type == TokenType::PERIOD || stops_at_paragraph_header(stream)) return;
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
        fold_qualifiers(stream, text);
        phrase.value = std::move(text);
        phrase.address_of = address_of;
    };
    if (word == "TO") {
        stream.consume();
        skip_whitespace(stream);
        const Token* v = stream.peek();
        if (v) {
            std::string vw = token_value_upper(*v);
            if (vw == "TRUE" || vw == "FALSE") {
                phrase.set_type = vw;
                stream.consume();
            } else if (vw == "ADDRESS") {
                // SET P TO ADDRESS OF REC stores REC as the value, with address_of true and the
                // type TO.
                stream.consume();
                skip_whitespace(stream);
                if (next_word_is(stream, "OF")) {
                    stream.consume();
                    skip_whitespace(stream);
                }
                phrase.set_type = "TO";
                take_value(true);
            } else if (v->type != TokenType::PERIOD && !stops_at_paragraph_header(stream)) {
                phrase.set_type = "TO";
                take_value(false);
            }
        }
        return true;
    }
    if (word == "UP" || word == "DOWN") {
        stream.consume();
        skip_whitespace(stream);
        if (next_word_is(stream, "BY")) {
            stream.consume();
            skip_whitespace(stream);
        }
        // UP BY 1 becomes the type UP_BY with value 1; BY may be left out.
        phrase.set_type = word == "UP" ? "UP_BY" : "DOWN_BY";
        take_value(false);
        return true;
    }
    return false;
}

// Puts the targets of the whole list on the node but only the first phrase's type and value, and
// fills node.phrases just when there are two or more. SET A TO TRUE B TO FALSE gives targets A and
// B, type TRUE and two phrases. The list must not be empty, since front is taken unchecked, and
// the moves come last because the earlier steps still read the strings.
void store(SetStatement& node, std::vector<Phrase>& phrases) {
    for (const Phrase& p : phrases)
        for (const std::string& target : p.targets) node.add_target(target);
    const Phrase& first = phrases.front();
    if (first.set_type) node.set_set_type(*first.set_type);
    if (first.value) node.set_value(*first.value, first.address_of);
    if (phrases.size() < 2) return;
    for (Phrase& p : phrases) node.phrases.push_back({std::move(p.targets), std::move(p.set_type), std::move(p.value)});
}

}  // namespace

models::NodePtr SetStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* set_token = stream.consume();
    auto node = std::make_unique<SetStatement>(token_location(set_token));
    skip_whitespace(stream);
    std::vector<Phrase> phrases(1);
    if (read_targets(stream, phrases.back())) {
        store(*node, phrases);
        return node;
    }
    if (!read_form(stream, phrases.back())) {
        store(*node, phrases);
        return node;
    }
    // The look-ahead needs the phrase just finished, so it runs before the new one is appended.
    while (another_phrase_ahead(stream, phrases.back())) {
        skip_whitespace(stream);
        phrases.emplace_back();
        if (read_targets(stream, phrases.back())) {
            store(*node, phrases);
            return node;
        }
        if (!read_form(stream, phrases.back())) break;
    }
    store(*node, phrases);
    skip_whitespace(stream);
    if (!stream.is_empty()) {
        const Token* end = stream.peek();
        if (end && end->type == TokenType::PERIOD && at_paragraph_level()) stream.consume();
    }
    return node;
}

}  // namespace trellan::parsers::statements
