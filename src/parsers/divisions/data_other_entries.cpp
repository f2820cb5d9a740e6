/*
 * Turns condition-name, RENAMES and EXEC SQL entries into model nodes, working directly on the
 * caller's token stream. The first two share one path: the head token gives the location and is
 * consumed, a name is taken, and a common loop reads the rest. That loop handles line ends, entry
 * boundaries, the closing period and reports of leftover tokens, while a lambda per entry kind
 * interprets the words and fills locals captured by reference. The EXEC SQL reader bypasses the
 * loop: it collects the block's text and hands it to the SQL model. Nothing is kept between calls.
 */
#include "parsers/divisions/data_other_entries.h"

#include <string>
#include <utility>

#include "models/exec_sql_factory.h"
#include "parsers/divisions/base.h"
#include "parsers/divisions/data_fd_clauses.h"
#include "parsers/divisions/data_item_clauses.h"
#include "parsers/divisions/data_vocabulary.h"
#include "parsers/statements/utils.h"
#include "platform/errors.h"

namespace trellan::parsers::divisions {

using models::ConditionNameItem;
using models::RenamesItem;
using models::SourceLocation;

namespace {

// Accepts the word under its own token type or as a plain identifier spelled EXEC.
bool is_exec_word(const Token* t) {
    return t && (t->type == TokenType::EXEC || (t->type == TokenType::IDENTIFIER && is_word(t, "EXEC")));
}

bool is_sql_word(const Token* t) {
    return t && (t->type == TokenType::SQL || (t->type == TokenType::IDENTIFIER && is_word(t, "SQL")));
}

// Whether the entry being read stops in front of the current token, its
// period missing. `line_start`: a line end came right before the token.
bool at_entry_boundary(const ITokenStream& s, const Token& t, bool line_start) {
    // None of these checks consumes anything, so the caller finds the stream at the token that
    // opens the next entry.
    if (DIVISION_TOKEN_TYPES.contains(t.type)) return true;
    if (at_section_header(s) || is_fd_or_sd(&t)) return true;
    if (is_exec_word(&t) && is_sql_word(DataItemClauseParser::_peek_next_meaningful(s))) return true;
    if (at_end_program(s)) return true;
    // Values can be lexed as level numbers too, so one ends the entry only when it opens a line
    // and _level_starts_record agrees.
    if (t.type != TokenType::LEVEL_NUMBER || !line_start || !FileDescriptionClauseParser::_level_starts_record(s))
        return false;
    // A value at the start of a line may open a THRU range.
    const Token* after = DataItemClauseParser::_peek_next_meaningful(s);
    // With "VALUES 1 THRU 5" continued on a new line as "10 THRU 20", the 10 is followed by THRU
    // and so stays a value of this entry.
    return !(is_word(after, "THRU") || is_word(after, "THROUGH"));
}

void warn(parsers::framework::ParserHost* host, std::string message) {
    if (host && !message.empty()) host->add_warning(std::move(message));
}

// The entry name after the level number, consumed; empty when none.
std::string take_entry_name(ITokenStream& s, std::string_view not_a_name) {
    // The word in not_a_name stays in the stream for the entry body, so "66 RENAMES A" yields an
    // empty name instead of an entry called RENAMES.
    const Token* t = s.peek();
    if (t && t->type == TokenType::IDENTIFIER && !is_word(t, not_a_name)) {
        std::string name = t->value;
        s.consume();
        return name;
    }
    return {};
}

// Runs the rest of an entry: `on_token` is offered each token that is no
// line end, boundary or period and returns whether it took it (consumed
// it); a token it leaves is reported and dropped. The period is consumed.
template <class OnToken>
void read_entry_body(ITokenStream& s, const std::string& item_name, parsers::framework::ParserHost* host, OnToken on_token) {
    // Starts false because the entry's own first token has already been consumed on this line.
    bool line_start = false;
    while (!s.is_empty()) {
        const Token* t = s.peek();
        if (!t) break;
        if (t->type == TokenType::PERIOD) {
            s.consume();
            break;
        }
        if (t->type == TokenType::NEWLINE) {
            line_start = true;
            s.consume();
            continue;
        }
        // Must run before line_start is cleared, since a level number counts as a boundary only
        // right after a line end.
        if (at_entry_boundary(s, *t, line_start)) break;
        line_start = false;
        const std::size_t before = s.position();
        // Comparing positions guards against an endless loop: a token claimed but not consumed
        // falls through to be reported and dropped.
        if (on_token(*t) && s.position() != before) continue;
        warn(host, unparsed_token_message(s.peek(), item_name));
        s.consume();
    }
}

}  // namespace

std::unique_ptr<ConditionNameItem> SpecialEntryParser::parse_condition_name_item(ITokenStream& token_stream,
                                                                                 parsers::framework::ParserHost* host) const {
    const Token* head = token_stream.peek();
    if (!head) return nullptr;
    const SourceLocation location = head->location;
    token_stream.consume();
    std::string name = take_entry_name(token_stream, "VALUES");
    // Without a name the item stays null, yet the body is still read below so that the stream ends
    // up past the entry.
    auto item = name.empty() ? nullptr : std::make_unique<ConditionNameItem>(name, location);
    if (!item) warn(host, "Condition name entry" + at_line(location) + " has no name; entry skipped");

    // Built without an owning parser, so its own warnings are dropped; tokens it leaves are still
    // reported by the loop.
    DataItemClauseParser literals(nullptr);
    bool in_values = false;
    bool skip_false_literal = false;
    read_entry_body(token_stream, name, host, [&](const Token& t) {
        const std::string kw = keyword_text(&t);
        if (kw == "VALUE" || kw == "VALUES") {
            in_values = true;
            token_stream.consume();
            return true;
        }
        if (kw == "IS" || kw == "ARE" || kw == "," || kw == ";") {
            token_stream.consume();
            return true;
        }
        // WHEN SET TO FALSE IS literal: the FALSE value is not a value of
        // the condition.
        if (kw == "WHEN" || kw == "SET" || kw == "TO") {
            token_stream.consume();
            return true;
        }
        // The flag stays set until the entry ends: later literals are consumed but not stored.
        // VALUE "Y" WHEN SET TO FALSE IS "N" therefore keeps only "Y".
        if (kw == "FALSE") {
            skip_false_literal = true;
            token_stream.consume();
            return true;
        }
        // Before VALUE or VALUES has been seen, a literal is refused and ends up as an unparsed
        // token.
        if (!in_values) return false;
        if (kw == "THRU" || kw == "THROUGH") {
            token_stream.consume();
            if (auto end = literals.parse_value_clause(token_stream)) {
                // A range becomes two consecutive values: 1 THRU 5 is stored as "1" and then
                // "THROUGH:5", so the order of the values carries meaning.
                if (item && !skip_false_literal) item->add_value("THROUGH:" + *end);
            }
            return true;
        }
        if (auto value = literals.parse_value_clause(token_stream)) {
            if (item && !skip_false_literal) item->add_value(std::move(*value));
            return true;
        }
        return false;
    });
    return item;
}

std::unique_ptr<RenamesItem> SpecialEntryParser::parse_renames_item(ITokenStream& token_stream,
                                                                    parsers::framework::ParserHost* host) const {
    const Token* head = token_stream.peek();
    if (!head) return nullptr;
    const SourceLocation location = head->location;
    token_stream.consume();
    const std::string name = take_entry_name(token_stream, "RENAMES");
    if (name.empty()) warn(host, "RENAMES entry" + at_line(location) + " has no name; entry skipped");

    std::string renames_from;
    std::optional<std::string> renames_through;
    // Tracks which word may come next. "RENAMES A THRU B" moves Keyword, From, Done, Through,
    // Done; a word out of turn is refused, leaves the state as it is and gets reported.
    enum class Expect { Keyword, From, Through, Done } expect = Expect::Keyword;
    read_entry_body(token_stream, name, host, [&](const Token& t) {
        const std::string kw = keyword_text(&t);
        if (expect == Expect::Keyword && kw == "RENAMES") {
            expect = Expect::From;
            token_stream.consume();
            return true;
        }
        // Either name keeps its qualifiers (N OF G), wherever the lines
        // break.
        if (expect == Expect::From && t.type == TokenType::IDENTIFIER) {
            renames_from = t.value;
            expect = Expect::Done;
            token_stream.consume();
            // Runs once the base name is stored and consumed, because it extends that string in
            // place with the qualifiers that follow.
            take_qualifiers(token_stream, renames_from);
            return true;
        }
        if (expect == Expect::Done && (kw == "THRU" || kw == "THROUGH")) {
            expect = Expect::Through;
            token_stream.consume();
            return true;
        }
        if (expect == Expect::Through && t.type == TokenType::IDENTIFIER) {
            renames_through = t.value;
            expect = Expect::Done;
            token_stream.consume();
            take_qualifiers(token_stream, *renames_through);
            return true;
        }
        return false;
    });
    // Checked only after the body is read, so a nameless entry is consumed up to its end as well.
    if (name.empty()) return nullptr;
    return std::make_unique<RenamesItem>(name, std::move(renames_from), location, std::move(renames_through));
}

std::unique_ptr<models::sql::ExecSQLStatement> SpecialEntryParser::parse_exec_sql_in_data(
    ITokenStream& token_stream, parsers::framework::ParserHost* host) const {
    const Token* head = token_stream.peek();
    if (!head) return nullptr;
    const SourceLocation location = head->location;
    token_stream.consume();
    statements::skip_whitespace(token_stream);
    if (is_sql_word(token_stream.peek())) token_stream.consume();
    // Collected before the try block, so the stream has already moved past the SQL text when the
    // model rejects it.
    const std::string text = statements::collect_exec_sql_text(token_stream);
    try {
        return models::sql::parse_exec_sql(text, location);
    } catch (const platform::ValueError& e) {
        models::ParseError error("Invalid EXEC SQL block" + at_line(location) + ": " + e.what(), location);
        // Without a host there is nowhere to record the error, so it is thrown just as under
        // FAIL_FAST; otherwise it is recorded and the caller gets null and can go on with the next
        // entry.
        if (!host || host->error_recovery() == models::ErrorRecoveryMode::FAIL_FAST) throw error;
        host->add_error(error);
        return nullptr;
    }
}

}  // namespace trellan::parsers::divisions
