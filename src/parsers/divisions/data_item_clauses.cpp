/*
 * Parses one data description entry, from its level number through its clauses to its period, into
 * a data item. parse_data_item reads the head and then loops, choosing a clause by the current
 * word and handing the longer clauses to their own methods, which share the same stream and leave
 * it at the first token they don't take. A clause method must consume its own numbers, because the
 * loop takes a level-number token as the start of the next entry. The stops at a following header,
 * entry or embedded SQL consume nothing, so the caller can go on from there even when the period
 * is missing. Warnings and the declared currency characters go through the owning parser, which
 * may be absent.
 */
#include "parsers/divisions/data_item_clauses.h"

#include <climits>
#include <utility>
#include <vector>

#include "parsers/divisions/base.h"
#include "parsers/divisions/data_division.h"
#include "platform/text.h"

namespace trellan::parsers::divisions {

using models::CobolDataItem;
using models::OccursClause;
using models::PictureClause;
using models::SourceLocation;

namespace {

// EXEC and SQL may each come as a token type of their own or as a plain identifier, and both forms
// count.
bool is_exec_word(const Token* t) {
    return t && (t->type == TokenType::EXEC || (t->type == TokenType::IDENTIFIER && is_word(t, "EXEC")));
}

bool is_sql_word(const Token* t) {
    return t && (t->type == TokenType::SQL || (t->type == TokenType::IDENTIFIER && is_word(t, "SQL")));
}

// The usage words outside the computational and pointer tables, which an
// entry may also give without USAGE.
bool is_bare_usage_word(std::string_view kw) {
    return kw == "DISPLAY" || kw == "DISPLAY-1" || kw == "NATIONAL" || kw == "INDEX";
}

// A small count such as the 10 in OCCURS 10 can carry the level-number type, so a number in an
// operand position has to be accepted under either type.
bool is_count_token(const Token* t) {
    return t && (t->type == TokenType::NUMERIC_LITERAL || t->type == TokenType::LEVEL_NUMBER);
}

bool is_sign_direction(const Token* t) { return is_word(t, "LEADING") || is_word(t, "TRAILING"); }

// `next` starts on the same line in the column right after `prev` ends:
// nothing (no blank) between them. Tokens without a place never touch.
bool touches(const Token& prev, const Token& next) {
    // The width is counted in code points, not bytes, so a currency sign of several bytes takes
    // one column. A piece "S9" at column 20 touches a token at column 22; one at column 23 has a
    // blank before it.
    if (prev.location.line == 0 || next.location.line != prev.location.line) return false;
    return next.location.column ==
           prev.location.column + static_cast<std::int64_t>(platform::count_code_points(prev.value));
}

bool located(const Token& t) { return t.location.line != 0; }

// A word that starts a clause of a data description entry, which no
// operand swallows.
bool starts_clause(const Token* t) {
    // No token starts no clause. This keeps an optional operand, such as the class name after
    // OBJECT REFERENCE, from taking the first word of the next clause.
    if (!t) return false;
    const std::string kw = keyword_text(t);
    return PICTURE_TERMINATOR_KEYWORDS().contains_word(kw) || kw == "PIC" || kw == "PICTURE" || kw == "IS" ||
           kw == "LEADING" || kw == "TRAILING" || kw == "VALUES" || is_bare_usage_word(kw) ||
           COMP_TOKEN_TYPES.contains(t->type);
}

std::string quoted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out += text;
    out.push_back('"');
    return out;
}

// Places from the current token to the first one that is no line end.
std::size_t past_line_ends(const ITokenStream& s, std::size_t from = 0) {
    while (s.peek(from) && s.peek(from)->type == TokenType::NEWLINE) ++from;
    // The result may be the position just past the last token, where peek gives null; the word
    // tests then simply fail.
    return from;
}

// When `word` is the next token, line ends apart: consumes them and it.
bool take_word_on_any_line(ITokenStream& s, std::string_view word) {
    // The look-ahead comes first, so a mismatch leaves even the line ends in place. With two line
    // ends before the word, `at` is 2 and three tokens are consumed.
    const std::size_t at = past_line_ends(s);
    if (!is_word(s.peek(at), word)) return false;
    for (std::size_t i = 0; i <= at; ++i) s.consume();
    return true;
}

// At OBJECT: when REFERENCE follows, consumes OBJECT REFERENCE with its
// optional class ([FACTORY [OF]] class-name or ACTIVE-CLASS) and answers true.
bool take_object_reference(ITokenStream& s) {
    // Both words are checked before anything is consumed. On false the stream still stands at
    // OBJECT, and the caller can go on to try its other rules.
    if (!is_word(s.peek(), "OBJECT") || !is_word(s.peek(past_line_ends(s, 1)), "REFERENCE")) return false;
    s.consume();
    take_word_on_any_line(s, "REFERENCE");
    if (is_word(s.peek(), "FACTORY")) {
        s.consume();
        if (is_word(s.peek(), "OF")) s.consume();
    }
    // The class is optional, so a missing one is no failure. The name is consumed but not
    // returned; callers record only OBJECT REFERENCE.
    if (const Token* c = s.peek(); c && c->type == TokenType::IDENTIFIER && !starts_clause(c)) s.consume();
    return true;
}

// A string literal as a VALUE text: quoted, with its prefix kept (X, N,
// NX, G, Z ...), so that its readers know what the characters stand for.
std::string value_literal(const Token& t) { return lexer::literal_prefix(t) + quoted(t.value); }

}  // namespace

const std::vector<std::string>& DataItemClauseParser::currency_symbols() const {
    // The method returns a reference, so the case without a parser needs a list that outlives the
    // call.
    static const std::vector<std::string> none;
    return _parser ? _parser->currency_symbols : none;
}

void DataItemClauseParser::deliver_warning(std::string message) const {
    if (_parser && _parser->host) _parser->host->add_warning(std::move(message));
}

// ---------------------------------------------------------------------------
// Look-ahead, line ends and the dropped-token warning

const Token* DataItemClauseParser::_peek_next_meaningful(const ITokenStream& token_stream, std::size_t offset,
                                                         std::size_t max_lookahead) {
    // The search is bounded. When only line ends and the like stand within the bound, the answer
    // is null, the same as at the end of the stream.
    for (std::size_t i = 0; i < max_lookahead; ++i) {
        const Token* t = token_stream.peek(offset + i);
        if (!t) return nullptr;
        if (!WHITESPACE_TOKEN_TYPES.contains(t->type)) return t;
    }
    return nullptr;
}

void DataItemClauseParser::_skip_newlines(ITokenStream& token_stream) {
    while (!token_stream.is_empty()) {
        const Token* t = token_stream.peek();
        if (!t || t->type != TokenType::NEWLINE) return;
        token_stream.consume();
    }
}

void DataItemClauseParser::_warn_dropped_data_token(const Token* token, const CobolDataItem* data_item) {
    // Some tokens may give an empty message, which means that they are dropped silently.
    std::string message = unparsed_token_message(token, data_item ? std::string_view(data_item->name) : "");
    if (!message.empty()) deliver_warning(std::move(message));
}

// ---------------------------------------------------------------------------
// The entry

std::unique_ptr<CobolDataItem> DataItemClauseParser::parse_data_item(ITokenStream& token_stream) {
    const Token* head = token_stream.peek();
    // Null is returned with nothing consumed, here and at the range check below. A caller that
    // loops over entries must therefore move past the token itself.
    if (!head || head->type != TokenType::LEVEL_NUMBER) return nullptr;
    const std::optional<std::int64_t> level_value = read_integer_text(head->value);
    if (!level_value || *level_value < INT_MIN || *level_value > INT_MAX) return nullptr;
    const int level = static_cast<int>(*level_value);
    const SourceLocation location = head->location;
    token_stream.consume();

    // The entry's name is the word after its level number, on whichever
    // line it stands.
    _skip_newlines(token_stream);
    std::string name;
    const Token* name_token = token_stream.peek();
    if (name_token && name_token->type == TokenType::IDENTIFIER) {
        name = name_token->value;
        token_stream.consume();
    } else if (is_word(name_token, "FILLER")) {
        name = "FILLER";
        token_stream.consume();
    } else {
        name = "ANONYMOUS-" + std::to_string(level) + "-" + std::to_string(location.line);
    }
    auto item = std::make_unique<CobolDataItem>(std::move(name), level, location);

    // Every pass either leaves the loop or consumes at least one token, which is what makes it
    // end. Clauses are accepted in any order. A new branch must keep to this, or an unexpected
    // token would hold the loop forever.
    while (!token_stream.is_empty()) {
        const Token* t = token_stream.peek();
        if (!t) break;
        if (t->type == TokenType::PERIOD) {
            token_stream.consume();
            break;
        }
        // The next entry or division starts here, so the token stays for the caller. No warning is
        // given on this path, even though the period was not seen.
        if (t->type == TokenType::LEVEL_NUMBER || DIVISION_TOKEN_TYPES.contains(t->type)) break;
        // Embedded SQL is an item of its own in the section and is left for the caller. EXEC
        // followed by anything else goes on to the rules below.
        if (is_exec_word(t) && is_sql_word(_peek_next_meaningful(token_stream))) break;
        // A section header or an FD/SD word belongs to what follows the
        // entry: an entry whose period is missing must not swallow it.
        const bool at_header = at_section_header(token_stream);
        if (at_header || is_fd_or_sd(t)) {
            deliver_warning("Data item '" + item->name + "' has no terminating period: stopped at the " +
                            keyword_text(t) + (at_header ? " SECTION header" : " entry") + at_line(t->location));
            break;
        }
        if (at_end_program(token_stream)) {
            deliver_warning("Data item '" + item->name + "' has no terminating period: stopped at END PROGRAM" +
                            at_line(t->location));
            break;
        }

        const std::string kw = keyword_text(t);
        if (kw == "PICTURE" || kw == "PIC") {
            token_stream.consume();
            // An absent or empty pattern leaves the item without a picture. The location passed on
            // is that of the entry's level number, not that of the clause.
            if (auto pattern = parse_picture_clause(token_stream); pattern && !pattern->empty())
                item->set_picture_clause(
                    std::make_unique<PictureClause>(std::move(*pattern), location, currency_symbols()));
        } else if (kw == "VALUE") {
            token_stream.consume();
            if (auto value = parse_value_clause(token_stream); value && !value->empty())
                item->set_value_clause(std::move(*value));
        } else if (kw == "USAGE") {
            token_stream.consume();
            if (auto usage = parse_usage_clause(token_stream); usage && !usage->empty())
                item->set_usage(std::move(*usage));
        } else if (COMP_KEYWORDS().count(kw)) {
            // The usage is given here without the word USAGE. This branch knows it by its word,
            // and the next one by its token type, so both are needed.
            item->set_usage(kw);
            token_stream.consume();
        } else if (COMP_TOKEN_TYPES.contains(t->type)) {
            item->set_usage(kw);
            token_stream.consume();
        } else if (POINTER_KEYWORDS().count(kw) || is_bare_usage_word(kw)) {
            item->set_usage(kw);
            token_stream.consume();
        } else if (kw == "OBJECT" && take_object_reference(token_stream)) {
            // The call in the condition consumes tokens only when it succeeds. Otherwise OBJECT is
            // still current and falls through to the last branch, which drops it with a warning.
            item->set_usage("OBJECT REFERENCE");
        } else if (kw == "SIGN") {
            // [SIGN IS] {LEADING | TRAILING} [SEPARATE [CHARACTER]], its words
            // on one line or several.
            token_stream.consume();
            _skip_newlines(token_stream);
            if (is_word(token_stream.peek(), "IS")) {
                token_stream.consume();
                _skip_newlines(token_stream);
            }
            // When neither direction follows, the token is not consumed: it may open the next
            // clause, and the next pass of the loop looks at it.
            if (is_sign_direction(token_stream.peek()))
                parse_sign_direction(token_stream, *item);
            else
                deliver_warning("SIGN clause of data item '" + item->name + "'" + at_line(location) +
                                " names neither LEADING nor TRAILING; it is ignored");
        } else if (kw == "LEADING" || kw == "TRAILING") {
            parse_sign_direction(token_stream, *item);
        } else if (kw == "SYNCHRONIZED" || kw == "SYNC") {
            item->synchronized = true;
            token_stream.consume();
            _skip_newlines(token_stream);
            if (const Token* n = token_stream.peek(); n && n->type == TokenType::IS) {
                token_stream.consume();
                _skip_newlines(token_stream);
            }
            // The side is accepted but not recorded; the item only keeps that it is synchronized.
            if (is_word(token_stream.peek(), "LEFT") || is_word(token_stream.peek(), "RIGHT")) token_stream.consume();
        } else if (kw == "JUSTIFIED" || kw == "JUST") {
            item->justified = true;
            token_stream.consume();
            _skip_newlines(token_stream);
            if (const Token* n = token_stream.peek(); n && n->type == TokenType::IS) {
                token_stream.consume();
                _skip_newlines(token_stream);
            }
            if (is_word(token_stream.peek(), "RIGHT")) token_stream.consume();
        } else if (kw == "BLANK") {
            token_stream.consume();
            _skip_newlines(token_stream);
            if (is_word(token_stream.peek(), "WHEN")) {
                token_stream.consume();
                _skip_newlines(token_stream);
            }
            const Token* z = token_stream.peek();
            if (is_word(z, "ZERO") || is_word(z, "ZEROS") || is_word(z, "ZEROES")) token_stream.consume();
            item->blank_when_zero = true;
        } else if (kw == "EXTERNAL") {
            item->is_external = true;
            token_stream.consume();
            _skip_newlines(token_stream);
            // The external name after AS is consumed so that it doesn't reach the dropped-token
            // branch. It is not stored on the item.
            if (is_word(token_stream.peek(), "AS")) {
                token_stream.consume();
                _skip_newlines(token_stream);
                const Token* n = token_stream.peek();
                if (n && (n->type == TokenType::STRING_LITERAL || n->type == TokenType::IDENTIFIER))
                    token_stream.consume();
            }
        } else if (kw == "GLOBAL") {
            item->is_global = true;
            token_stream.consume();
        } else if (kw == "IS") {
            // IS before a pointer usage, EXTERNAL or GLOBAL is a noise word and passes silently,
            // as in IS GLOBAL; elsewhere it is reported. Only IS is consumed, and the word after
            // it gets its own pass.
            const std::string after = keyword_text(_peek_next_meaningful(token_stream));
            if (!(POINTER_KEYWORDS().count(after) || after == "EXTERNAL" || after == "GLOBAL"))
                _warn_dropped_data_token(t, item.get());
            token_stream.consume();
        } else if (kw == "REDEFINES") {
            token_stream.consume();
            _skip_newlines(token_stream);
            // Without a name here nothing more is consumed, and the item redefines nothing. The
            // token found instead is handled by the next pass.
            if (const Token* target = token_stream.peek(); target && target->type == TokenType::IDENTIFIER) {
                item->set_redefines(target->value);
                token_stream.consume();
            }
        } else if (kw == "OCCURS") {
            token_stream.consume();
            _parse_occurs_clause(token_stream, *item, location);
        } else {
            // Only this one token is dropped, so the clauses after an unknown word are still read.
            _warn_dropped_data_token(t, item.get());
            token_stream.consume();
        }
    }
    // A SIGN clause describes a signed numeric item (or a group, for the
    // items below it); elsewhere it has nothing to act on.
    if (item->sign_clause && item->picture_clause && !item->picture_clause->is_signed)
        deliver_warning("SIGN clause of data item '" + item->name + "'" + at_line(location) + " is ignored: PICTURE " +
                        item->picture_clause->pattern + " is not signed numeric");
    return item;
}

void DataItemClauseParser::parse_sign_direction(ITokenStream& token_stream, CobolDataItem& data_item) {
    // The current token must be LEADING or TRAILING; both callers check this first. TRAILING
    // SEPARATE CHARACTER is stored as "TRAILING SEPARATE", and CHARACTER is looked for only after
    // SEPARATE.
    std::string direction = keyword_text(token_stream.peek());
    token_stream.consume();
    if (take_word_on_any_line(token_stream, "SEPARATE")) {
        take_word_on_any_line(token_stream, "CHARACTER");
        direction += " SEPARATE";
    }
    data_item.sign_clause = std::move(direction);
}

// ---------------------------------------------------------------------------
// PICTURE

bool DataItemClauseParser::_period_is_picture_decimal(const Token& period, const Token* nxt) {
    // A period is part of the picture only when something follows it directly. In 9(3).99 with the
    // period at column 30, the 99 at column 31 makes it a decimal point; a period at the end of
    // the line is the separator. Tokens without a place are read as ending the entry.
    if (!nxt || nxt->type == TokenType::NEWLINE || nxt->type == TokenType::EOF_) return false;
    if (period.location.line == 0 || nxt->location.line == 0) return false;
    if (nxt->location.line != period.location.line || nxt->location.column != period.location.column + 1) return false;
    // "9(3).." : the first period is the picture's insertion period, the
    // second the separator.
    if (nxt->type == TokenType::PERIOD) return true;
    // Being adjacent is not enough: the next token must also be of a type that can continue a
    // picture.
    return PICTURE_DECIMAL_FOLLOW_TYPES.contains(nxt->type);
}

const Token* DataItemClauseParser::_picture_clause_next_item_token(const ITokenStream& token_stream) {
    std::size_t i = 0;
    const Token* t = token_stream.peek(i);
    while (t && t->type == TokenType::NEWLINE) t = token_stream.peek(++i);
    if (!t || t->type != TokenType::LEVEL_NUMBER) return nullptr;
    // A number with some other digit, such as 05, is taken as a level number at once. One made
    // only of 0 and 9, such as 99, could be picture digits, so it counts only when an identifier
    // follows it directly.
    for (char c : t->value)
        if (c != '0' && c != '9') return t;
    const Token* after = token_stream.peek(i + 1);
    return after && after->type == TokenType::IDENTIFIER ? t : nullptr;
}

void DataItemClauseParser::_warn_picture_clause_missing_terminator(const Token* next_item_token) {
    std::string message = "PICTURE clause has no terminating period";
    // The line is named only when the next item has a place; the rest of the message stands
    // without it.
    if (next_item_token && next_item_token->location.line != 0)
        message += " before line " + next_item_token->location.line_text();
    message +=
        ": stopped at what looks like the next data item's level number and name; the terminating period "
        "may have been lost to fixed-format column-72 truncation";
    deliver_warning(std::move(message));
}

std::optional<std::string> DataItemClauseParser::parse_picture_clause(ITokenStream& token_stream) {
    _skip_newlines(token_stream);
    if (const Token* t = token_stream.peek(); t && t->type == TokenType::IS) {
        token_stream.consume();
        _skip_newlines(token_stream);
    }
    const std::vector<std::string>& currency = currency_symbols();
    // The comparison is exact, so a declared currency character matches only in the case in which
    // it was declared.
    auto is_currency = [&](const Token& t) {
        for (const std::string& c : currency)
            if (t.value == c) return true;
        return false;
    };
    std::string pattern;
    bool any_piece = false;
    // Inside parentheses the tests for blanks, periods and clause words are off, so a repeat count
    // is read up to its closing parenthesis even with blanks or a line end within it.
    std::int64_t paren_depth = 0;
    // The last piece taken: the character-string ends at the first blank
    // after it (tokens without a place are glued as they come).
    const Token* last = nullptr;
    while (!token_stream.is_empty()) {
        const Token* t = token_stream.peek();
        if (!t) break;
        // In X(5) VALUE the closing parenthesis is the last piece, and VALUE doesn't touch it, so
        // the picture ends at X(5). Line ends are let through because the branch for them below
        // also looks for a lost period.
        if (last && paren_depth == 0 && located(*last) && t->type != TokenType::NEWLINE && !touches(*last, *t)) break;
        if (paren_depth == 0) {
            if (t->type == TokenType::PERIOD) {
                // A separator period is left in the stream for parse_data_item, which needs it to
                // end the entry.
                if (!_period_is_picture_decimal(*t, token_stream.peek(1))) break;
                pattern.push_back('.');
                any_piece = true;
                last = t;
                token_stream.consume();
                continue;
            }
            // This still matters after the blank test: a clause word can be the very first token,
            // or follow a piece that has no place.
            if (!t->value.empty() && PICTURE_TERMINATOR_KEYWORDS().contains_word(t->value)) break;
            if (COMP_TOKEN_TYPES.contains(t->type)) break;
            if (at_section_header(token_stream) || at_end_program(token_stream)) break;
        }
        if (PICTURE_PATTERN_TOKEN_TYPES.contains(t->type)) {
            any_piece = true;
            if (paren_depth == 0 && !t->value.empty() && t->value.back() == '.') {
                // The token's own period ends the entry, unless the
                // separator period follows it: then it is the picture's last.
                const Token* n = token_stream.peek(1);
                // A token such as "99." holds its own period. Alone it adds 99 and the period goes
                // with the token; with a further period touching it, it adds "99." and that second
                // period stays in the stream as the separator.
                const bool insertion = n && n->type == TokenType::PERIOD && touches(*t, *n);
                pattern.append(t->value, 0, t->value.size() - (insertion ? 0 : 1));
                token_stream.consume();
                break;
            }
            pattern += t->value;
            last = t;
            token_stream.consume();
        } else if (PICTURE_SYMBOL_TOKEN_TYPES.contains(t->type) || t->value == "," || t->value == "<" ||
                   t->value == ">" || is_currency(*t)) {
            // "<" and ">" are read as operators, but in a PICTURE they can
            // only be a currency symbol (CURRENCY SIGN IS "<").
            any_piece = true;
            pattern += t->value;
            last = t;
            token_stream.consume();
        } else if (t->value == "(") {
            any_piece = true;
            pattern += t->value;
            ++paren_depth;
            last = t;
            token_stream.consume();
        } else if (t->value == ")") {
            any_piece = true;
            pattern += t->value;
            --paren_depth;
            last = t;
            token_stream.consume();
        } else if (t->type == TokenType::NEWLINE) {
            if (paren_depth == 0) {
                // This test comes before the plain end at a line end, because only here can the
                // lost period be reported. The next item's tokens are not consumed.
                if (const Token* next_item = _picture_clause_next_item_token(token_stream)) {
                    _warn_picture_clause_missing_terminator(next_item);
                    break;
                }
                // A line end is a blank: it ends the character-string.
                if (last && located(*last)) break;
            }
            // Reached inside parentheses, or when the last piece has no place to measure a blank
            // from; the picture then goes on with the next line.
            token_stream.consume();
        } else {
            break;
        }
    }
    // Tells a clause without any picture text from one whose pieces add up to an empty pattern.
    // parse_data_item sets no picture in either case.
    if (!any_piece) return std::nullopt;
    return pattern;
}

// ---------------------------------------------------------------------------
// VALUE

std::optional<std::string> DataItemClauseParser::parse_value_clause(ITokenStream& token_stream) {
    _skip_newlines(token_stream);
    const Token* t = token_stream.peek();
    if (!t) return std::nullopt;
    if (t->type == TokenType::IS) {
        token_stream.consume();
        _skip_newlines(token_stream);
        t = token_stream.peek();
        if (!t) return std::nullopt;
    }
    // ALL must be handled before the switch, which would return it as a complete figurative
    // constant and leave its operand in the stream. ALL followed by the literal "AB" gives ALL
    // "AB", with the quotes kept.
    if (t->type == TokenType::FIGURATIVE_CONSTANT && is_word(t, "ALL")) {
        token_stream.consume();
        _skip_newlines(token_stream);
        const Token* next = token_stream.peek();
        if (next && next->type == TokenType::STRING_LITERAL) {
            std::string out = "ALL " + value_literal(*next);
            token_stream.consume();
            return out;
        }
        if (next && next->type == TokenType::FIGURATIVE_CONSTANT) {
            std::string out = "ALL " + next->value;
            token_stream.consume();
            return out;
        }
        // The token after ALL is neither kind of operand, so it is left for the entry's loop.
        return std::string("ALL");
    }
    std::string sign;
    if (t->type == TokenType::MINUS || t->type == TokenType::PLUS) {
        // The sign is consumed only with a number directly after it. Otherwise it stays in the
        // stream and the clause has no value.
        if (!is_count_token(token_stream.peek(1))) return std::nullopt;
        sign = t->value;
        token_stream.consume();
        t = token_stream.peek();
    }
    switch (t->type) {
        case TokenType::STRING_LITERAL: {
            std::string out = value_literal(*t);
            token_stream.consume();
            return out;
        }
        case TokenType::NUMERIC_LITERAL:
        case TokenType::FIGURATIVE_CONSTANT:
        // A value such as 10 may have the level-number type. If it were not taken here,
        // parse_data_item would end the entry at it. With a sign before it, -10 is returned as one
        // text.
        case TokenType::LEVEL_NUMBER: {
            std::string out = sign + t->value;
            token_stream.consume();
            return out;
        }
        // A name is returned without quotes, which tells it from a string literal with the same
        // characters.
        case TokenType::IDENTIFIER: {
            std::string out = t->value;
            token_stream.consume();
            return out;
        }
        default:
            // The token itself is not consumed; only line ends and an IS before it are gone.
            return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// USAGE

std::optional<std::string> DataItemClauseParser::parse_usage_clause(ITokenStream& token_stream) {
    _skip_newlines(token_stream);
    if (const Token* t = token_stream.peek(); t && t->type == TokenType::IS) {
        token_stream.consume();
        _skip_newlines(token_stream);
    }
    const Token* t = token_stream.peek();
    if (!t) return std::nullopt;
    // This must come before the type test below, which accepts any identifier and could take
    // OBJECT alone, leaving REFERENCE behind.
    if (take_object_reference(token_stream)) return std::string("OBJECT REFERENCE");
    const bool accepted = COMP_TOKEN_TYPES.contains(t->type) || t->type == TokenType::DISPLAY_1 ||
                          t->type == TokenType::IDENTIFIER || t->type == TokenType::DISPLAY ||
                          (!t->value.empty() && COMP_KEYWORDS().count(keyword_text(t)));
    // On refusal the token stays in the stream, where it may still be the start of another clause.
    if (!accepted) return std::nullopt;
    std::string usage = keyword_text(t);
    token_stream.consume();
    return usage;
}

// ---------------------------------------------------------------------------
// OCCURS

void DataItemClauseParser::_parse_occurs_clause(ITokenStream& token_stream, CobolDataItem& data_item,
                                                const SourceLocation& location) {
    auto occurs = std::make_unique<OccursClause>(location);
    // Both counts stay 0 when no number is given or when it doesn't fit 64 bits.
    std::int64_t min_count = 0;
    std::int64_t max_count = 0;
    std::optional<std::string> depending_var;

    // The clause's words may stand on several lines: a number on a later
    // line is its count, not the level number of another entry.
    _skip_newlines(token_stream);
    if (const Token* t = token_stream.peek(); is_count_token(t)) {
        // A single count sets both bounds: OCCURS 10 TIMES gives 10 and 10. A TO after it replaces
        // only the upper one, so 1 TO 50 gives 1 and 50.
        if (auto n = read_integer_text(t->value)) min_count = max_count = *n;
        token_stream.consume();
    }
    _skip_newlines(token_stream);
    if (is_word(token_stream.peek(), "TO")) {
        token_stream.consume();
        max_count = min_count;
        _skip_newlines(token_stream);
        if (const Token* t = token_stream.peek(); is_count_token(t)) {
            if (auto n = read_integer_text(t->value)) max_count = *n;
            token_stream.consume();
        }
    }
    _skip_newlines(token_stream);
    if (is_word(token_stream.peek(), "TIMES")) token_stream.consume();
    _skip_newlines(token_stream);
    if (is_word(token_stream.peek(), "DEPENDING")) {
        token_stream.consume();
        _skip_newlines(token_stream);
        if (is_word(token_stream.peek(), "ON")) {
            token_stream.consume();
            _skip_newlines(token_stream);
        }
        // Without a name after DEPENDING, the variable stays unset and the table is stored below
        // as a fixed one.
        if (const Token* t = token_stream.peek(); t && t->type == TokenType::IDENTIFIER) {
            depending_var = t->value;
            token_stream.consume();
            // A qualified object (N OF G1, N IN G1 OF R) is kept whole,
            // wherever the lines break.
            take_qualifiers(token_stream, *depending_var);
        }
    }
    _skip_newlines(token_stream);
    // Each pass reads one direction with its keys, so ASCENDING KEY IS K1 K2 DESCENDING KEY K3
    // gives two key clauses in source order. The direction word is consumed at once, which makes
    // the loop advance even without keys.
    while (is_word(token_stream.peek(), "ASCENDING") || is_word(token_stream.peek(), "DESCENDING")) {
        const std::string direction = keyword_text(token_stream.peek());
        token_stream.consume();
        _skip_newlines(token_stream);
        if (is_word(token_stream.peek(), "KEY")) token_stream.consume();
        _skip_newlines(token_stream);
        if (is_word(token_stream.peek(), "IS")) token_stream.consume();
        std::vector<std::string> keys;
        for (;;) {
            _skip_newlines(token_stream);
            const Token* t = token_stream.peek();
            if (!t || t->type != TokenType::IDENTIFIER || t->value.empty()) break;
            const std::string up = keyword_text(t);
            // These words can have the identifier type, so without this test they would be taken
            // as key names. INDEXED in particular has to stay for the index clause below.
            if (up == "ASCENDING" || up == "DESCENDING" || up == "INDEXED" || up == "KEY") break;
            keys.push_back(t->value);
            token_stream.consume();
            // A qualified key (K OF G) is kept whole.
            take_qualifiers(token_stream, keys.back());
        }
        // A direction without key names adds nothing.
        if (!keys.empty()) occurs->add_key_clause(direction, std::move(keys));
        _skip_newlines(token_stream);
    }
    _skip_newlines(token_stream);
    if (is_word(token_stream.peek(), "INDEXED")) {
        token_stream.consume();
        _skip_newlines(token_stream);
        if (is_word(token_stream.peek(), "BY")) token_stream.consume();
        for (;;) {
            _skip_newlines(token_stream);
            const Token* t = token_stream.peek();
            // The list of index names has no end word; the first token that is no identifier ends
            // it and is left for the entry's loop.
            if (!t || t->type != TokenType::IDENTIFIER) break;
            occurs->add_index_name(t->value);
            token_stream.consume();
        }
    }
    // Only DEPENDING makes the table variable: 1 TO 50 DEPENDING ON N stores 1, 50 and N. Without
    // it only the upper bound is used, so 1 TO 50 is stored as 50.
    if (depending_var && !depending_var->empty()) {
        // Set once such a clause is seen and not cleared here, so it holds for the entries parsed
        // so far and not just for this one.
        saw_depending_on_ = true;
        occurs->set_variable_occurs(min_count, max_count, *depending_var);
    } else {
        occurs->set_fixed_occurs(max_count);
    }
    // The finished clause is handed over to the item, which owns it from here on.
    data_item.set_occurs_clause(std::move(occurs));
}

}  // namespace trellan::parsers::divisions
