/*
 * Reads COBOL statements piece by piece from a token stream: it tests where a statement, an
 * operand or a nested block ends, and turns the tokens in between into operand texts, statement
 * nodes or EXEC text. Nesting runs through parse_statement_block, which asks the registry for a
 * parser and hands it the same stream; handler phrases such as ON SIZE ERROR come back into it for
 * their own statements. The word that ends a block stays in the stream, so the enclosing parser
 * can act on it. Besides the stream position, the calls share the last paragraph header warned
 * about and a per-thread nesting count.
 */
#include "parsers/statements/utils.h"

#include "parsers/framework/registry.h"
#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::parsers::statements {

namespace {

WordSet make_set(std::initializer_list<std::string_view> words) { return WordSet(words); }

// Changed by the StatementNesting guard alone, so the count goes back down when a nested parser
// throws. Being per thread, parses running in parallel do not add to each other's depth.
thread_local int g_nesting_depth = 0;

// Keyword test on a token's value; a string literal is never a keyword.
bool is_word(const Token& t, std::string_view word) {
    // Only the token's side is upper-cased below, so `word` has to be passed in upper case. The
    // length test first rejects most tokens cheaply and keeps the index into `word` in range.
    if (t.type == TokenType::STRING_LITERAL || t.value.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (platform::ascii_upper(t.value[i]) != word[i]) return false;
    return true;
}

// Doubles apostrophes inside the value so that the text can be read back as one literal: IT'S
// becomes 'IT''S'.
std::string quoted_literal(const std::string& value) {
    std::string out;
    out.reserve(value.size() + 2);
    out.push_back('\'');
    for (char c : value) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    out.push_back('\'');
    return out;
}

bool is_end_exec(const Token& t) { return t.type == TokenType::END_EXEC || is_word(t, "END-EXEC"); }

// Source length of a token: its value's length (string literals with their
// two quotes). The lexer's recorded lengths are not relied on.
std::int64_t source_length(const Token& t) {
    // The raw text, when the token carries it, is taken as it stands; the two extra characters for
    // quotes are added only when the length comes from the value.
    if (t.raw_value) return static_cast<std::int64_t>(t.raw_value->size());
    auto n = static_cast<std::int64_t>(t.value.size());
    return t.type == TokenType::STRING_LITERAL ? n + 2 : n;
}

// True when no source column lies between the two tokens: a six-character word at column 20 is
// adjacent to a token at column 26, not to one at 27. Tokens without a line number are not
// adjacent to anything, so hand-built streams get blanks between them.
bool adjacent(const Token& prev, const Token& next) {
    return prev.location.line > 0 && prev.location.line == next.location.line &&
           prev.location.column + source_length(prev) == next.location.column;
}

}  // namespace

// ---------------------------------------------------------------------------
const WordSet& STATEMENT_KEYWORDS() {
    static const WordSet set = make_set({
        "ACCEPT",  "ADD",      "ALLOCATE", "ALTER",    "CALL",     "CANCEL",    "CLOSE",     "COMMIT",
        "COMPUTE", "CONTINUE", "DELETE",   "DISABLE",  "DISPLAY",  "DIVIDE",    "EJECT",     "ENABLE",
        "ENTER",   "ENTRY",    "EVALUATE", "EXAMINE",  "EXEC",     "EXHIBIT",   "EXIT",      "FREE",
        "GENERATE", "GO",      "GOBACK",   "GOTO",     "IF",       "INITIALIZE", "INITIATE", "INSPECT",
        "INVOKE",  "JSON",     "MERGE",    "MOVE",     "MULTIPLY", "OPEN",      "PERFORM",   "PURGE",
        "READ",    "READY",    "RECEIVE",  "RELEASE",  "RESET",    "RETURN",    "REWRITE",   "ROLLBACK",
        "SEARCH",  "SEND",     "SERVICE",  "SET",      "SKIP1",    "SKIP2",     "SKIP3",     "SORT",
        "START",   "STOP",     "STRING",   "SUBTRACT", "SUPPRESS", "TERMINATE", "TITLE",     "TRANSFORM",
        "UNLOCK",  "UNSTRING", "USE",      "WRITE",    "XML",
    });
    return set;
}

// These words are kept apart from the statement boundaries because most of them can also occur
// inside a statement. Callers that scan operands or nested blocks test them in addition to
// is_statement_boundary.
const WordSet& CONTROL_FLOW_BOUNDARIES() {
    static const WordSet set = make_set({"ELSE", "WHEN", "THEN", "NOT", "ON", "AT", "INVALID", "SIZE",
                                         "OVERFLOW", "EXCEPTION", "OTHERWISE", "END-OF-PAGE", "EOP"});
    return set;
}

const WordSet& SCOPE_TERMINATORS() {
    static const WordSet set = make_set({
        "END-ACCEPT",   "END-ADD",     "END-CALL",     "END-COMPUTE",  "END-DELETE",   "END-DISPLAY",
        "END-DIVIDE",   "END-EVALUATE", "END-EXEC",    "END-IF",       "END-INVOKE",   "END-JSON",
        "END-MULTIPLY", "END-PERFORM", "END-READ",     "END-RECEIVE",  "END-RETURN",   "END-REWRITE",
        "END-SEARCH",   "END-SEND",    "END-START",    "END-STRING",   "END-SUBTRACT", "END-UNSTRING",
        "END-WRITE",    "END-XML",     "END-SET",
    });
    return set;
}

const WordSet& STATEMENT_BOUNDARY_WORDS() {
    // Built through the accessor functions, so the sets it copies exist before it does, whatever
    // is called first.
    static const WordSet set = [] {
        WordSet s(STATEMENT_KEYWORDS());
        s.insert(SCOPE_TERMINATORS().begin(), SCOPE_TERMINATORS().end());
        s.insert("ELSE");
        s.insert("WHEN");
        return s;
    }();
    return set;
}

namespace {

// The words that end a statement list inside another statement: the scope
// terminators, the control-flow words and END.
const WordSet& block_end_words() {
    static const WordSet set = [] {
        WordSet s(SCOPE_TERMINATORS());
        s.insert(CONTROL_FLOW_BOUNDARIES().begin(), CONTROL_FLOW_BOUNDARIES().end());
        // END is neither a verb nor a scope terminator, yet it has to close a block, as in END
        // PROGRAM or END DECLARATIVES.
        s.insert("END");
        return s;
    }();
    return set;
}

}  // namespace

// ---------------------------------------------------------------------------
bool is_layout_token(const Token& token) {
    switch (token.type) {
        case TokenType::NEWLINE:
        case TokenType::WHITESPACE:
        case TokenType::COMMENT:
        case TokenType::CONTINUATION:
        // Treating the semicolon as layout lets every caller of skip_whitespace pass over it. A
        // comma is not layout; the operand and statement loops drop it themselves.
        case TokenType::SEMICOLON:  // a separator only
            return true;
        default:
            return false;
    }
}

void _skip_newlines(ITokenStream& stream) {
    while (const Token* t = stream.peek()) {
        // Stops at blanks and comments too, so a line end behind one of them is not reached; use
        // skip_whitespace for that.
        if (t->type != TokenType::NEWLINE) break;
        stream.consume();
    }
}

void skip_whitespace(ITokenStream& stream) {
    while (const Token* t = stream.peek()) {
        if (!is_layout_token(*t)) break;
        stream.consume();
    }
}

const Token* peek_token(const ITokenStream& stream, std::size_t offset) { return stream.peek(offset); }

const Token* peek_significant(const ITokenStream& stream, std::size_t* index) {
    for (std::size_t i = 0;; ++i) {
        const Token* t = stream.peek(i);
        if (!t) return nullptr;
        if (!is_layout_token(*t)) {
            // The index counts from the front of the stream with layout tokens included, so a
            // caller can go on looking from index + 1. It is left unset when nothing significant
            // follows.
            if (index) *index = i;
            return t;
        }
    }
}

std::string peek_value_upper(const ITokenStream& stream) { return token_value_upper(stream.peek()); }

std::string token_value_upper(const Token* token) { return token ? platform::upper(token->value) : std::string(); }
std::string token_value_upper(const Token& token) { return platform::upper(token.value); }

SourceLocation token_location(const Token* token) { return token ? token->location : SourceLocation(0, 0); }

bool matches_keyword(const ITokenStream& stream, TokenType kind, std::string_view word) {
    const Token* t = stream.peek();
    if (!t) return false;
    // Either test is enough: a token of the right kind matches whatever its text. Layout is not
    // skipped here, so the caller has to do that first.
    return t->type == kind || is_word(*t, word);
}

bool next_word_is(const ITokenStream& stream, std::string_view word) {
    const Token* t = stream.peek();
    return t && is_word(*t, word);
}

bool accept_word(ITokenStream& stream, std::string_view word) {
    // Layout stays consumed even when the word does not match; callers that need the old position
    // must save it before the call.
    skip_whitespace(stream);
    if (!next_word_is(stream, word)) return false;
    stream.consume();
    return true;
}

bool is_division_header(const Token& token) {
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

// ---------------------------------------------------------------------------
ParseContext* get_parse_context(const ITokenStream& stream) { return stream.context; }

void report_or_raise(ParseContext* context, const std::string& message,
                     const std::optional<SourceLocation>& location) {
    if (context) {
        context->report(message, location);
        return;
    }
}

void add_parse_warning(const ITokenStream& stream, const std::string& message) {
    // The context's host comes first and the stream's own host is the fallback. With neither, the
    // warning is dropped.
    if (stream.context && stream.context->host()) {
        stream.context->host()->add_warning(message);
    } else if (stream.host) {
        stream.host->add_warning(message);
    }
}

// ---------------------------------------------------------------------------
bool is_statement_boundary(const Token* token) { return !token || is_statement_boundary(*token); }

bool is_statement_boundary(const Token& token) {
    if (token.type == TokenType::PERIOD || token.type == TokenType::EOF_ || is_division_header(token)) return true;
    // Literals are excluded before the word lookup, so that DISPLAY 'MOVE' does not end at its own
    // operand.
    if (token.type == TokenType::STRING_LITERAL || token.type == TokenType::NUMERIC_LITERAL) return false;
    return STATEMENT_BOUNDARY_WORDS().contains_word(token.value);
}

namespace {

// The token at the front is the first of its line: a line end (or nothing)
// stands before it, or the significant token before it lies on an earlier
// line. Tokens without a line count as first.
bool first_on_its_line(const ITokenStream& stream) {
    // Walks backwards from the token before the front. The caller must have checked that the
    // stream has a token at the front, since it is dereferenced without a test.
    const std::size_t pos = stream.position();
    const Token& t = *stream.peek();
    for (std::size_t i = pos; i-- > 0;) {
        const Token* held = stream.behind(i);
        if (!held) break;
        const Token& prev = *held;
        if (prev.type == TokenType::NEWLINE) return true;
        if (is_layout_token(prev)) continue;
        return prev.location.line == 0 || t.location.line == 0 || prev.location.line < t.location.line;
    }
    return true;
}

}  // namespace

bool looks_like_paragraph_boundary(const ITokenStream& stream) {
    const Token* t = stream.peek();
    if (!t || t->type != TokenType::IDENTIFIER) return false;
    const Token* next = stream.peek(1);
    // Looks past layout between the name and what follows it, so a period or SECTION on the next
    // line still makes a header.
    for (std::size_t j = 1; next && is_layout_token(*next);) next = stream.peek(++j);
    if (!next) return false;
    bool header = next->type == TokenType::PERIOD || is_word(*next, "SECTION");
    if (!header) return false;
    // Area A ends at column 11: a name at column 8 may be a header, one at column 12 is taken as
    // an operand. An unknown column of 0 passes, leaving the decision to the other tests.
    if (t->location.column > 11) return false;
    if (STATEMENT_KEYWORDS().contains_word(t->value) || SCOPE_TERMINATORS().contains_word(t->value)) return false;
    // The last operand of a sentence can look just like a header, as when WS-TOTAL and its period
    // stand alone on a line at column 8. A known data name settles it as an operand; with no names
    // known, this test is passed over.
    if (stream.context && !stream.context->known_data_names().empty() &&
        stream.context->known_data_names().count(token_value_upper(*t)))
        return false;
    return first_on_its_line(stream);
}

void warn_paragraph_boundary_swallowed(const ITokenStream& stream) {
    const Token* t = stream.peek();
    // Several loops may test the same header while the nested statements unwind. Comparing token
    // pointers keeps that to one warning; only the latest header is remembered.
    if (!t || stream.warned_header == t) return;
    stream.warned_header = t;
    add_parse_warning(stream, "Paragraph header '" + t->value + "' at line " + t->location.line_text() +
                                  " ends an unterminated statement");
}

// Use this where a positive answer really ends the statement, because it warns. For a plain look,
// call looks_like_paragraph_boundary.
bool stops_at_paragraph_header(const ITokenStream& stream) {
    if (!looks_like_paragraph_boundary(stream)) return false;
    warn_paragraph_boundary_swallowed(stream);
    return true;
}

// ---------------------------------------------------------------------------
std::string operand_token_text(const Token& token) {
    if (token.type == TokenType::STRING_LITERAL) return lexer::literal_prefix(token) + quoted_literal(token.value);
    return token.value;
}

namespace {

// Appends a balanced parenthesised group at the front (layout skipped).
// Stops early at a period, the end or a division header.
void append_group(ITokenStream& stream, std::string& text) {
    int depth = 0;
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        // An unclosed parenthesis ends here with the text gathered so far, and the period stays in
        // the stream to close the sentence.
        if (!t || t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) return;
        if (t->type == TokenType::LEFT_PAREN) ++depth;
        else if (t->type == TokenType::RIGHT_PAREN) --depth;
        if (!text.empty()) text.push_back(' ');
        text += operand_token_text(*t);
        stream.consume();
        // For "( I + ( J ) )" the depth goes 1, 2, 1, 0 and the loop ends after the last
        // parenthesis. If the front is not a parenthesis, exactly one token is taken.
        if (depth <= 0) return;
    }
}

bool is_name_token(const Token& t) {
    return t.type == TokenType::IDENTIFIER || t.type == TokenType::QUALIFIED_IDENTIFIER;
}

}  // namespace

std::optional<std::string> consume_operand(ITokenStream& stream) {
    skip_whitespace(stream);
    const Token* t = stream.peek();
    if (!t) return std::nullopt;
    std::string text;
    switch (t->type) {
        case TokenType::STRING_LITERAL:
        case TokenType::NUMERIC_LITERAL:
        // A number the lexer has typed as a level number is still a plain numeric operand at this
        // place.
        case TokenType::LEVEL_NUMBER:
        case TokenType::BOOLEAN_LITERAL:
            text = operand_token_text(*t);
            stream.consume();
            return text;
        case TokenType::FIGURATIVE_CONSTANT:
            // ALL may arrive as a figurative constant or as its own kind. Both take the literal
            // after it into the same operand, giving texts such as ALL '*'.
            if (!is_word(*t, "ALL")) {
                text = t->value;
                stream.consume();
                return text;
            }
            [[fallthrough]];
        case TokenType::ALL: {
            text = t->value;
            stream.consume();
            skip_whitespace(stream);
            const Token* lit = stream.peek();
            if (lit && (lit->type == TokenType::STRING_LITERAL || lit->type == TokenType::FIGURATIVE_CONSTANT ||
                        lit->type == TokenType::NUMERIC_LITERAL)) {
                text += ' ' + operand_token_text(*lit);
                stream.consume();
            }
            return text;
        }
        case TokenType::PLUS:
        case TokenType::MINUS: {
            const Token* num = stream.peek(1);
            // Only the token directly behind the sign is looked at, so a layout token in between
            // makes this fail. Sign and number are joined without a blank: "-" and "1" give "-1".
            // Nothing is consumed unless both fit, which leaves a bare sign to the caller.
            if (num && (num->type == TokenType::NUMERIC_LITERAL || num->type == TokenType::LEVEL_NUMBER)) {
                text = t->value + num->value;
                stream.consume();
                stream.consume();
                return text;
            }
            return std::nullopt;
        }
        case TokenType::FUNCTION: {
            text = t->value;
            stream.consume();
            skip_whitespace(stream);
            const Token* name = stream.peek();
            // A missing function name must not swallow the verb of the next statement or the
            // argument list, so FUNCTION is returned alone in that case.
            if (name && !is_statement_boundary(*name) && name->type != TokenType::LEFT_PAREN) {
                text += ' ' + name->value;
                stream.consume();
            }
            if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) append_group(stream, text);
            return text;
        }
        default:
            break;
    }
    // Handles the same form when the lexer has typed the word FUNCTION as an ordinary name; it has
    // to come before the name test below, which would take it as a data name.
    if (is_word(*t, "FUNCTION")) {
        text = t->value;
        stream.consume();
        skip_whitespace(stream);
        const Token* name = stream.peek();
        if (name && !is_statement_boundary(*name) && name->type != TokenType::LEFT_PAREN) {
            text += ' ' + name->value;
            stream.consume();
        }
        if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) append_group(stream, text);
        return text;
    }
    // Verbs can be typed as identifiers, so the kind alone does not make an operand. The paragraph
    // test stands last because it may issue a warning.
    if (!is_name_token(*t) || is_statement_boundary(*t) || stops_at_paragraph_header(stream)) return std::nullopt;
    text = t->value;
    stream.consume();
    // Subscripts, reference modification and qualifiers.
    while (true) {
        std::size_t idx = 0;
        // Looking ahead without consuming leaves the layout behind the operand in the stream when
        // no subscript or qualifier follows.
        const Token* n = peek_significant(stream, &idx);
        if (!n) break;
        if (n->type == TokenType::LEFT_PAREN) {
            skip_whitespace(stream);
            append_group(stream, text);
            continue;
        }
        if (n->type == TokenType::OF || n->type == TokenType::IN) {
            const Token* q = stream.peek(idx + 1);
            std::size_t j = idx + 1;
            while (q && is_layout_token(*q)) q = stream.peek(++j);
            // The word after OF or IN is checked before either is consumed; if it is no name, OF
            // stays in the stream for the caller. With "B OF GRP ( I )" the loop runs three times:
            // qualifier, group, end.
            if (!q || !is_name_token(*q) || is_statement_boundary(*q)) break;
            skip_whitespace(stream);
            text += ' ' + stream.consume()->value;
            skip_whitespace(stream);
            text += ' ' + stream.consume()->value;
            continue;
        }
        break;
    }
    return text;
}

std::pair<std::vector<std::string>, std::string> parse_arithmetic_operands(ITokenStream& stream,
                                                                         const WordSet& stops,
                                                                         OperandReader consume) {
    std::vector<std::string> operands;
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        if (!t || t->type == TokenType::EOF_) return {std::move(operands), std::string()};
        // Stop words are tested before the boundary sets, so a caller may stop at a word that is
        // neither a verb nor a control-flow word, such as TO or GIVING.
        if (stops.contains_word(t->value)) return {std::move(operands), token_value_upper(*t)};
        if (t->type == TokenType::COMMA) {
            stream.consume();
            continue;
        }
        if (is_statement_boundary(*t) || CONTROL_FLOW_BOUNDARIES().contains_word(t->value) ||
            stops_at_paragraph_header(stream))
            return {std::move(operands), token_value_upper(*t)};
        auto op = consume(stream);
        // The second value is then the text of a token that cannot start an operand. Callers must
        // compare it with the words they expect rather than take any non-empty text as a stop
        // word.
        if (!op) return {std::move(operands), token_value_upper(*t)};
        operands.push_back(std::move(*op));
    }
}

bool ends_operand_list(ITokenStream& stream, const WordSet& stops) {
    skip_whitespace(stream);
    const Token* t = stream.peek();
    if (!t || is_statement_boundary(*t)) return true;
    // A literal that spells a stop word, such as 'TO', is still an operand, so it is let through
    // before the word sets are consulted.
    if (t->type == TokenType::STRING_LITERAL) return false;
    if (stops.contains_word(t->value) || CONTROL_FLOW_BOUNDARIES().contains_word(t->value)) return true;
    return stops_at_paragraph_header(stream);
}

std::optional<std::string> consume_keyword_and_operand(ITokenStream& stream, std::string_view keyword) {
    std::size_t idx = 0;
    const Token* t = peek_significant(stream, &idx);
    if (!t || !is_word(*t, keyword)) return std::nullopt;
    // Saved before the layout is skipped, so that a keyword without an operand puts the stream
    // back exactly where it was, layout included.
    std::size_t before = stream.position();
    skip_whitespace(stream);
    stream.consume();
    auto op = consume_operand(stream);
    if (!op) {
        stream.set_position(before);
        return std::nullopt;
    }
    return op;
}

void consume_optional_subscript(ITokenStream& stream, std::vector<std::string>& parts) {
    const Token* t = peek_significant(stream);
    if (!t || t->type != TokenType::LEFT_PAREN) return;
    skip_whitespace(stream);
    int depth = 0;
    while (const Token* c = stream.peek()) {
        if (c->type == TokenType::PERIOD || c->type == TokenType::EOF_ || is_division_header(*c)) return;
        if (is_layout_token(*c)) {
            stream.consume();
            continue;
        }
        if (c->type == TokenType::LEFT_PAREN) ++depth;
        else if (c->type == TokenType::RIGHT_PAREN) --depth;
        // The bare value is stored, so string literals lose their apostrophes here, unlike in
        // append_group. When a period cuts the group short, the parts already added stay.
        parts.push_back(c->value);
        stream.consume();
        if (depth <= 0) return;
    }
}

// ---------------------------------------------------------------------------
StatementNesting::StatementNesting() { ++g_nesting_depth; }
StatementNesting::~StatementNesting() { --g_nesting_depth; }
int StatementNesting::depth() { return g_nesting_depth; }

void skip_to_statement_boundary(ITokenStream& stream, bool stop_at_phrase_words) {
    if (!stream.peek()) return;
    const Token* first = stream.peek();
    if (first->type == TokenType::EOF_) return;
    // The first token goes even if it is a verb, because the statement being skipped may begin
    // with a verb that has no parser. Without this step the caller's loop would not advance.
    stream.consume();
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        // Uses the test without a warning; parse_statement_block repeats it with the warning when
        // it meets the header.
        if (is_statement_boundary(*t) || looks_like_paragraph_boundary(stream)) return;
        if (t->type == TokenType::IDENTIFIER && is_word(*t, "END")) return;
        if (stop_at_phrase_words && t->type != TokenType::STRING_LITERAL &&
            CONTROL_FLOW_BOUNDARIES().contains_word(t->value))
            return;
        stream.consume();
    }
}

namespace {

const WordSet& scope_openers() {
    static const WordSet set = make_set({"IF", "EVALUATE", "SEARCH", "PERFORM"});
    return set;
}

bool closes(const std::string& terminator) {
    return terminator == "END-IF" || terminator == "END-EVALUATE" || terminator == "END-SEARCH" ||
           terminator == "END-PERFORM";
}

// Skips the statement at the front together with everything nested in it:
// to its matching END-IF / END-EVALUATE / END-SEARCH / END-PERFORM
// (consumed), or to the period that ends the sentence (not consumed). An
// out-of-line PERFORM inside has no END-PERFORM, so the skip may then run
// on to the period.
void skip_scope(ITokenStream& stream) {
    int depth = 0;
    bool first = true;
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        if (t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) return;
        // A statement that opens no scope ends at the next boundary word: MOVE A TO B stops before
        // a following DISPLAY. `first` keeps the statement's own verb from ending the skip at
        // once.
        if (!first && depth == 0 && STATEMENT_BOUNDARY_WORDS().contains_word(t->value)) return;
        const std::string w = token_value_upper(*t);
        first = false;
        if (scope_openers().count(w)) {
            ++depth;
        } else if (closes(w) && depth > 0) {
            --depth;
            stream.consume();
            // For IF, PERFORM, END-PERFORM, END-IF the depth goes 1, 2, 1, 0, and the skip ends
            // behind END-IF.
            if (depth == 0) return;
            continue;
        }
        stream.consume();
    }
}

}  // namespace

namespace {

// Out of line: statements nest through parse_statement_block, and the
// message temporaries must not widen every level of that recursion.
[[gnu::noinline]] void warn_unsupported_statement(const ITokenStream& stream, const Token& t) {
    add_parse_warning(stream, "Unsupported statement '" + t.value + "' at line " + t.location.line_text() +
                                  ", column " + std::to_string(t.location.column) + "; skipped");
}

}  // namespace

// Each pass of the loop either consumes at least one token or leaves the loop, which is what makes
// it end on malformed input. The layout before the ending token has been consumed by then.
models::statements::OwnedNodes parse_statement_block(ITokenStream& stream, const WordSet& stop_words) {
    TRELLAN_PROFILE_SCOPE("parsers.statement_block");
    // Lives for the whole block and is counted before the limit is tested below, so the depth
    // includes this block.
    StatementNesting guard;
    models::statements::OwnedNodes out;
    ParseContext* ctx = get_parse_context(stream);
    const parsers::framework::StatementParserRegistry* registry = ctx && ctx->registry() ? ctx->registry() : stream.registry;
    bool too_deep_reported = false;
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        if (t && t->type == TokenType::COMMA) {  // a separator between statements
            stream.consume();
            continue;
        }
        if (!t || t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        // Ends on words such as NOT, ON or ELSE even with no stop words given. This hands control
        // back to the enclosing IF or handler phrase.
        if (t->type != TokenType::STRING_LITERAL &&
            (stop_words.contains_word(t->value) || block_end_words().contains_word(t->value)))
            break;
        if (stops_at_paragraph_header(stream)) break;
        const parsers::framework::IStatementParser* parser = registry ? registry->find_parser(stream) : nullptr;
        if (!parser) {
            warn_unsupported_statement(stream, *t);
            // Stopping at phrase words too keeps an unknown verb from swallowing the ELSE or ON
            // SIZE ERROR that belongs to the statement around it.
            skip_to_statement_boundary(stream, true);
            continue;
        }
        // Tested before the parser is called, since that call is what would recurse further. The
        // flag limits the error to one per block, while later statements of the block are still
        // skipped one by one.
        if (StatementNesting::depth() >= kMaxStatementNesting) {
            if (!too_deep_reported) report_or_raise(ctx, "statement nesting too deep", t->location);
            too_deep_reported = true;
            skip_scope(stream);
            continue;
        }
        std::size_t before = stream.position();
        models::NodePtr node = parser->parse(stream, ctx);
        // A parser may return null; its tokens are gone but no node is added for them.
        if (node) out.push_back(std::move(node));
        if (stream.position() == before) stream.consume();  // a parser that took nothing
    }
    return out;
}

namespace {

// Matches the phrase words at the front (layout skipped); words starting
// with '?' are optional. Returns the token offset after the phrase, or 0.
std::size_t match_phrase(const ITokenStream& stream, const std::vector<std::string>& words) {
    // `i` moves only on a match, so a missing optional word costs nothing. For "?ON SIZE ERROR",
    // the tokens SIZE ERROR give 2 and ON SIZE ERROR gives 3, plus any layout tokens in between.
    std::size_t i = 0;
    bool any_required = false;
    for (const std::string& w : words) {
        bool optional = !w.empty() && w[0] == '?';
        std::string_view word = optional ? std::string_view(w).substr(1) : std::string_view(w);
        std::size_t j = i;
        const Token* t = stream.peek(j);
        while (t && is_layout_token(*t)) t = stream.peek(++j);
        if (t && is_word(*t, word)) {
            i = j + 1;
            if (!optional) any_required = true;
            continue;
        }
        if (optional) continue;
        return 0;
    }
    // A phrase of optional words alone counts as no match, so the caller cannot take a lone ON for
    // a handler.
    return any_required ? i : 0;
}

}  // namespace

void parse_handler_phrases(ITokenStream& stream, models::statements::CobolStatement& node,
                           const std::vector<HandlerPhrase>& phrases, std::string_view end_word) {
    // No extra stop words are needed: the handler's statements end by themselves at NOT, ON, AT or
    // an END- word, which is where the next phrase or `end_word` begins.
    static const WordSet no_stops;
    bool progress = true;
    while (progress) {
        progress = false;
        for (const HandlerPhrase& phrase : phrases) {
            std::size_t n = match_phrase(stream, phrase.words);
            if (n == 0) continue;
            for (std::size_t k = 0; k < n; ++k) stream.consume();
            node._set_clause(phrase.clause, parse_statement_block(stream, no_stops));
            progress = true;
            // Starts over from the first phrase after a match, so the phrases may come in any
            // order in the source. Where two could match, the earlier entry of the list wins.
            break;
        }
    }
    if (!end_word.empty()) {
        // A missing terminator is accepted silently, and the layout ahead is then left unconsumed.
        const Token* t = peek_significant(stream);
        if (t && is_word(*t, end_word)) {
            skip_whitespace(stream);
            stream.consume();
        }
    }
}

void parse_size_error_clauses(ITokenStream& stream, models::statements::CobolStatement& node,
                              std::string_view end_word) {
    using models::statements::Clause;
    // NOT ON SIZE ERROR cannot match the first entry: the optional ON is passed over and SIZE is
    // then compared with NOT, which fails.
    static const std::vector<HandlerPhrase> phrases = {
        {{"?ON", "SIZE", "ERROR"}, Clause::on_size_error},
        {{"NOT", "?ON", "SIZE", "ERROR"}, Clause::not_on_size_error},
    };
    parse_handler_phrases(stream, node, phrases, end_word);
}

// ---------------------------------------------------------------------------
std::string collect_exec_sql_text(ITokenStream& stream, ExecTextForm form) {
    // The lexer reads a block as its text, as written, and END-EXEC; a
    // block it never saw closed has no END-EXEC (the lexer reported that).
    if (const Token* body = stream.peek(); body && body->type == TokenType::EXEC_TEXT) {
        std::string text = body->value;
        stream.consume();
        std::size_t j = 0;
        const Token* next = stream.peek(j);
        while (next && is_layout_token(*next)) next = stream.peek(++j);
        // Consumes the layout and END-EXEC together, j + 1 tokens. If END-EXEC does not follow,
        // the layout stays in the stream as well.
        if (next && is_end_exec(*next))
            for (std::size_t k = 0; k <= j; ++k) stream.consume();
        return text;
    }
    std::string out;
    const Token* prev = nullptr;
    bool line_break = false;
    bool after_period = false;
    const Token* first = stream.peek();
    // Kept from the first token because the warning at the end needs the starting line after the
    // stream has moved on.
    SourceLocation start = token_location(first);
    bool terminated = false;
    while (const Token* t = stream.peek()) {
        if (t->type == TokenType::EOF_ || is_division_header(*t)) break;
        if (is_end_exec(*t)) {
            stream.consume();
            terminated = true;
            break;
        }
        if (is_layout_token(*t)) {
            if (t->type == TokenType::NEWLINE) line_break = true;
            stream.consume();
            continue;
        }
        // A name followed by a period can also occur within the block, so a header is considered
        // only on a new line after a period.
        if (after_period && line_break && looks_like_paragraph_boundary(stream)) break;
        // A bare END can be part of SQL, as in CASE ... END, so it ends the block only before
        // PROGRAM or DECLARATIVES.
        if (after_period && line_break && is_word(*t, "END")) {
            const Token* p1 = stream.peek(1);
            std::size_t j = 1;
            while (p1 && is_layout_token(*p1)) p1 = stream.peek(++j);
            if (p1 && (is_word(*p1, "PROGRAM") || is_word(*p1, "DECLARATIVES"))) break;
        }
        std::string text = operand_token_text(*t);
        if (prev) {
            bool glue = false;
            if (form == ExecTextForm::Sql) {
                // Several line ends in a row give one line feed, and those before the first token
                // give none. The line feed matters in SQL, where it ends a "--" comment. In the
                // plain form a line end becomes a blank.
                if (line_break) {
                    out.push_back('\n');
                    glue = true;
                } else if (prev->value == ":") {
                    // Holds even if the source has a blank after the colon, so ": WS-ID" becomes
                    // ":WS-ID".
                    glue = true;
                } else if (adjacent(*prev, *t) &&
                           (text == "." || text == ":" || prev->value == "." || (prev->value == "-" && text == "-"))) {
                    // Adjacent SCHEMA, period and TABLE give "SCHEMA.TABLE", while tokens set
                    // apart in the source keep their blanks. Two adjacent hyphens must stay
                    // together because "--" starts an SQL comment and "- -" does not.
                    glue = true;
                }
            }
            if (!glue) out.push_back(' ');
        }
        out += text;
        after_period = t->type == TokenType::PERIOD;
        line_break = false;
        prev = t;
        stream.consume();
    }
    // Only a warning: the text gathered up to the stopping point is still returned, and the token
    // that stopped the loop remains in the stream.
    if (!terminated) {
        add_parse_warning(stream, "EXEC block at line " + start.line_text() + " has no END-EXEC");
    }
    return out;
}

}  // namespace trellan::parsers::statements
