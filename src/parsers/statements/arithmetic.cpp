/*
 * Turns the ADD, SUBTRACT, MULTIPLY, DIVIDE and COMPUTE statements of a token stream into tree
 * nodes. ADD and SUBTRACT share one template, MULTIPLY and DIVIDE another, and COMPUTE has its own
 * loop; they read operands and targets through common helpers that return joined text. The helpers
 * share no state but the stream's position, so the order of calls is the grammar: operands,
 * separator, targets with ROUNDED, GIVING, REMAINDER, then the size-error phrases. A missing part
 * is reported at the verb's location and, if that does not raise, parsing goes on with a partial
 * node.
 */
#include "parsers/statements/arithmetic.h"

#include <utility>

#include "models/node_factory.h"
#include "parsers/statements/compute_tree.h"
#include "parsers/statements/conditions.h"

namespace trellan::parsers::statements {

using models::statements::AddStatement;
using models::statements::AddSubtractBase;
using models::statements::BinaryArithmeticBase;
using models::statements::ComputeStatement;
using models::statements::DivideStatement;
using models::statements::MultiplyStatement;
using models::statements::SubtractStatement;

namespace {

bool is_name(const Token& t) {
    return (t.type == TokenType::IDENTIFIER || t.type == TokenType::QUALIFIED_IDENTIFIER) && !t.value.empty();
}

// LEVEL_NUMBER counts as a number because a small integer operand is spelled just like a level
// number. The pointer may be null, so the result of a peek ahead can be passed directly.
bool is_number(const Token* t) {
    return t && (t->type == TokenType::NUMERIC_LITERAL || t->type == TokenType::LEVEL_NUMBER) && !t->value.empty();
}

bool is_function_word(const Token& t) {
    return t.type == TokenType::FUNCTION || value_is(t, "FUNCTION");
}

// Where an unclosed group must end: the period, the end of input, a
// division header, the next statement's verb or a paragraph header.
bool ends_open_group(const ITokenStream& stream, const Token& t) {
    if (t.type == TokenType::PERIOD || t.type == TokenType::EOF_ || is_division_header(t)) return true;
    // Parentheses belong to the group, so they are settled before the boundary tests below get to
    // see them.
    if (t.type == TokenType::LEFT_PAREN || t.type == TokenType::RIGHT_PAREN) return false;
    if (is_statement_boundary(t)) return true;
    return looks_like_paragraph_boundary(stream);
}

// Consumes the balanced group that starts at the "(" ahead; its texts go to
// `parts` when given. Line ends inside are skipped. An unclosed group stops
// before ends_open_group, keeping what it collected.
void take_group(ITokenStream& stream, std::vector<std::string>* parts) {
    // Depth counts open parentheses: for "( A ( 1 ) )" it runs 1, 2, 1, 0, and the closing token
    // that brings it to 0 is consumed before the return. If the token ahead is not "(", that one
    // token is taken and the function returns.
    int depth = 0;
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        // Tested before the token is recorded or consumed, so the period or verb that ends an
        // unclosed group is left for the caller. The test waits for depth above 0, which lets the
        // opening token through.
        if (depth > 0 && ends_open_group(stream, *t)) return;
        if (t->type == TokenType::LEFT_PAREN) ++depth;
        else if (t->type == TokenType::RIGHT_PAREN) --depth;
        if (parts) parts->push_back(t->type == TokenType::STRING_LITERAL ? operand_token_text(*t) : t->value);
        stream.consume();
        if (depth <= 0) return;
    }
}

// Joins with single spaces and leaves out empty parts, so a subscripted name reads "QTY ( I )",
// with spaces around the parentheses.
std::string join_parts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out.push_back(' ');
        out += p;
    }
    return out;
}

// Further groups and OF / IN qualifiers after a name, consumed unrecorded.
void skip_reference_tail(ITokenStream& stream) {
    // Each round consumes a whole group or a qualifier with its name, so chains such as "OF B IN C
    // ( 1 )" are passed in one call. Line ends are consumed even when nothing follows them.
    while (!stream.is_empty()) {
        _skip_newlines(stream);
        const Token* t = stream.peek();
        if (!t) return;
        if (t->type == TokenType::LEFT_PAREN) {
            take_group(stream, nullptr);
            continue;
        }
        if (t->type == TokenType::OF || t->type == TokenType::IN) {
            stream.consume();
            _skip_newlines(stream);
            const Token* q = stream.peek();
            // The OF or IN is already gone at this point; a word that opens a new statement is not
            // taken as the qualifier's name.
            if (!q || !is_name(*q) || is_statement_boundary(*q)) return;
            stream.consume();
            continue;
        }
        return;
    }
}

// The FUNCTION word must be the token ahead, since it is consumed without a check. "FUNCTION MAX
// (A B)" gives "FUNCTION MAX ( A B )"; without a name after it, the word alone is returned.
std::optional<std::string> consume_function_operand(ITokenStream& stream) {
    std::vector<std::string> parts{stream.consume()->value};
    _skip_newlines(stream);
    const Token* name = stream.peek();
    if (name && is_name(*name)) {
        parts.push_back(name->value);
        stream.consume();
        if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) take_group(stream, &parts);
    }
    return join_parts(parts);
}

// Reads the targets after the first one, which the caller has already stored, and calls the setter
// once for each. A round either consumes a target or returns, so the loop ends. ROUNDED after any
// of them sets the one flag of the whole statement.
template <class Node>
void consume_target_list(ITokenStream& stream, Node& stmt, const WordSet& stops, bool giving) {
    while (true) {
        _skip_newlines(stream);
        if (const Token* t = stream.peek(); t && t->type == TokenType::COMMA) {
            stream.consume();
            _skip_newlines(stream);
        }
        // The stop words are tested before a target is tried, because a word such as REMAINDER or
        // the next verb could otherwise be taken as a data name.
        if (const Token* p = stream.peek(); p && stops.contains_word(p->value)) return;
        if (stops_at_paragraph_header(stream)) return;
        std::optional<std::string> target = _consume_arithmetic_target(stream);
        if (!target) return;
        if (giving) stmt.set_giving(*target);
        else stmt.set_target(*target);
        if (_consume_optional_rounded(stream)) stmt.set_rounded(true);
    }
}

// Builds the given words plus the statement keywords, control-flow boundaries and scope
// terminators, so that a target list ends at the next statement as well as at its own phrases.
WordSet with_utility_words(std::initializer_list<const char*> words) {
    WordSet set;
    for (const char* w : words) set.emplace(w);
    for (const WordSet* s : {&STATEMENT_KEYWORDS(), &CONTROL_FLOW_BOUNDARIES(), &SCOPE_TERMINATORS()})
        set.insert(s->begin(), s->end());
    return set;
}

// GIVING / REMAINDER field: the keyword (line ends before it skipped) and a
// target; none, nothing consumed, when the keyword is absent. A keyword
// without a target is consumed.
std::optional<std::string> consume_keyword_and_target(ITokenStream& stream, std::string_view keyword) {
    // Looks past line ends by peeking only, so that the stream is untouched when the keyword turns
    // out to be absent.
    std::size_t j = 0;
    const Token* t = stream.peek();
    while (t && is_layout_token(*t)) t = stream.peek(++j);
    if (!t || !value_is(*t, keyword)) return std::nullopt;
    // The line ends passed by the peeks are now really consumed, which puts the keyword directly
    // ahead for the next call.
    skip_whitespace(stream);
    stream.consume();
    return _consume_arithmetic_target(stream);
}

// The callers pass the location of the verb, so a message points at the start of the statement.
// The call may return, so the code after it must cope with the missing part.
void report(ParseContext* ctx, const std::string& message, const SourceLocation& loc) {
    report_or_raise(ctx, message, loc);
}

}  // namespace

// Ends the list after TO, FROM, BY or INTO. GIVING is included so that the phrase is left for its
// own parser.
const WordSet& additional_target_stop_keywords() {
    static const WordSet set = with_utility_words({"GIVING", "REMAINDER"});
    return set;
}

// Ends a GIVING list. REMAINDER is included so that in "GIVING Q REMAINDER R" the word is not
// tried as a second receiving field.
const WordSet& additional_giving_stop_keywords() {
    static const WordSet set = with_utility_words({"REMAINDER"});
    return set;
}

// Reads one sending operand: a signed number, a literal or other accepted token, a function call,
// or a name with its groups. "- 5" becomes "-5", and "QTY (I) OF REC" becomes "QTY ( I )" with the
// qualifier dropped. When there is no operand, only line ends have been consumed.
std::optional<std::string> _consume_arithmetic_operand(ITokenStream& stream) {
    _skip_newlines(stream);
    const Token* t = stream.peek();
    if (!t) return std::nullopt;
    if (t->type == TokenType::MINUS || t->type == TokenType::PLUS) {
        // A sign joins the number only when that number is the very next token; otherwise the sign
        // goes on to the type test below.
        const Token* num = stream.peek(1);
        if (is_number(num)) {
            std::string text = t->value + num->value;
            stream.consume();
            stream.consume();
            return text;
        }
    }
    if (!ARITHMETIC_OPERAND_TOKEN_TYPES.contains(t->type) || t->value.empty()) return std::nullopt;
    // A paragraph header starts with a name too, so it must be ruled out before the name is
    // consumed as an operand.
    if (stops_at_paragraph_header(stream)) return std::nullopt;
    if (is_function_word(*t)) return consume_function_operand(stream);
    // Text and kind are copied before the token is consumed. A streamed parse holds only the
    // tokens still needed, so t must not be read after that.
    std::string text = t->type == TokenType::STRING_LITERAL ? operand_token_text(*t) : t->value;
    bool name = is_name(*t);
    stream.consume();
    if (!name) return text;
    if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) {
        std::vector<std::string> parts{text};
        take_group(stream, &parts);
        text = join_parts(parts);
    }
    skip_reference_tail(stream);
    return text;
}

// Reads one receiving field. Unlike a sending operand it must be a name, so a literal or a sign
// gives none and stays in the stream.
std::optional<std::string> _consume_arithmetic_target(ITokenStream& stream) {
    _skip_newlines(stream);
    const Token* t = stream.peek();
    if (!t || !is_name(*t) || stops_at_paragraph_header(stream)) return std::nullopt;
    std::vector<std::string> parts{t->value};
    stream.consume();
    if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) take_group(stream, &parts);
    // Qualifiers (and a reference modification after them) are consumed but
    // not kept, as for sending operands.
    std::size_t j = 0;
    // Peeks past line ends first, so that they are consumed only when a qualifier or a group
    // really follows.
    const Token* q = stream.peek();
    while (q && q->type == TokenType::NEWLINE) q = stream.peek(++j);
    if (q && (q->type == TokenType::OF || q->type == TokenType::IN || q->type == TokenType::LEFT_PAREN))
        skip_reference_tail(stream);
    return join_parts(parts);
}

// Line ends before the word are consumed even when the answer is false, so callers see the next
// real token either way.
bool _consume_optional_rounded(ITokenStream& stream) {
    _skip_newlines(stream);
    if (!value_is(stream.peek(), "ROUNDED")) return false;
    stream.consume();
    return true;
}

void _consume_additional_arithmetic_targets(ITokenStream& stream, AddSubtractBase& stmt) {
    consume_target_list(stream, stmt, additional_target_stop_keywords(), false);
}
void _consume_additional_arithmetic_targets(ITokenStream& stream, BinaryArithmeticBase& stmt) {
    consume_target_list(stream, stmt, additional_target_stop_keywords(), false);
}
void _consume_additional_giving_targets(ITokenStream& stream, AddSubtractBase& stmt) {
    consume_target_list(stream, stmt, additional_giving_stop_keywords(), true);
}
void _consume_additional_giving_targets(ITokenStream& stream, BinaryArithmeticBase& stmt) {
    consume_target_list(stream, stmt, additional_giving_stop_keywords(), true);
}

// Hands the operand reader to the shared list scanner, so operands in a list follow the same rules
// as single ones. The second value is the word that stopped the scan, by which the ADD and
// SUBTRACT code chooses its form.
std::pair<std::vector<std::string>, std::string> scan_arithmetic_operands(ITokenStream& stream,
                                                                        const WordSet& stops) {
    return parse_arithmetic_operands(stream, stops, _consume_arithmetic_operand);
}

// ---------------------------------------------------------------------------
namespace {

// The optional GIVING phrase after a TO / FROM list, or the GIVING list of
// the GIVING form. Returns whether a GIVING field was found.
template <class Node>
bool parse_giving_phrase(ITokenStream& stream, Node& node, bool* keyword_seen = nullptr) {
    // Must be noted before the next step, which consumes GIVING even if no target follows. It lets
    // the caller tell an absent phrase, which may be fine, from one without a field.
    if (keyword_seen) *keyword_seen = value_is(peek_significant(stream), "GIVING");
    std::optional<std::string> giving = consume_keyword_and_target(stream, "GIVING");
    if (!giving || giving->empty()) return false;
    node.set_giving(*giving);
    // ROUNDED of the first field is taken here, because the list reader looks for it only after a
    // target of its own.
    if (_consume_optional_rounded(stream)) node.set_rounded(true);
    _consume_additional_giving_targets(stream, node);
    return true;
}

// A literal, figurative constant or signed number directly followed by
// GIVING: consumed and returned as written; otherwise none, nothing consumed.
std::optional<std::string> literal_before_giving(ITokenStream& stream) {
    const Token* t = stream.peek();
    if (!t || t->value.empty()) return std::nullopt;
    // The number of tokens that make up the value: 2 for a sign with its number, as in "- 3",
    // otherwise 1.
    std::size_t width = 1;
    std::string text;
    if ((t->type == TokenType::MINUS || t->type == TokenType::PLUS) && is_number(stream.peek(1))) {
        text = t->value + stream.peek(1)->value;
        width = 2;
    } else if (t->type == TokenType::NUMERIC_LITERAL || t->type == TokenType::LEVEL_NUMBER ||
               t->type == TokenType::FIGURATIVE_CONSTANT || t->type == TokenType::STRING_LITERAL) {
        text = t->type == TokenType::STRING_LITERAL ? operand_token_text(*t) : t->value;
    } else {
        return std::nullopt;
    }
    const Token* after = stream.peek(width);
    // Looks for GIVING beyond the value and any line ends. Only the value is consumed afterwards,
    // so GIVING is still ahead for the phrase parser.
    for (std::size_t j = width; after && is_layout_token(*after);) after = stream.peek(++j);
    if (!after || !value_is(*after, "GIVING")) return std::nullopt;
    for (std::size_t k = 0; k < width; ++k) stream.consume();
    return text;
}

// The word that ends the operand list selects the form. "ADD A B TO C GIVING D" stops at TO and
// yields operands A and B, target C and giving D; "ADD A B GIVING C" stops at GIVING and has no
// target.
template <class Node>
models::NodePtr parse_add_or_subtract(ITokenStream& stream, bool is_add) {
    const std::string verb = is_add ? "ADD" : "SUBTRACT";
    const std::string sep = is_add ? "TO" : "FROM";
    const Token* verb_token = stream.consume();
    SourceLocation loc = token_location(verb_token);
    auto node = models::create_node<Node>(loc);
    ParseContext* ctx = get_parse_context(stream);
    skip_whitespace(stream);
    // CORRESPONDING and CORR set the same flag and are consumed here, so that the operand scan
    // starts at the first real operand.
    std::string w = peek_value_upper(stream);
    if (w == "CORRESPONDING" || w == "CORR") {
        stream.consume();
        node->set_corresponding(true);
        skip_whitespace(stream);
    }
    // Each verb stops only at its own separator or GIVING.
    static const WordSet add_stops{"TO", "GIVING"};
    static const WordSet subtract_stops{"FROM", "GIVING"};
    auto [operands, stop] = scan_arithmetic_operands(stream, is_add ? add_stops : subtract_stops);
    for (const std::string& op : operands) node->add_operand(op);
    if (operands.empty()) report(ctx, verb + " statement requires at least one operand", loc);

    if (stop == sep) {
        bool have_target = false;
        if (is_add) {
            stream.consume();
            _skip_newlines(stream);
            if (std::optional<std::string> target = _consume_arithmetic_target(stream); target && !target->empty()) {
                node->set_target(*target);
                have_target = true;
            } else if (std::optional<std::string> literal = literal_before_giving(stream)) {
                // ADD 1 TO 2 GIVING X: the operand after TO is a value.
                node->set_target(*literal);
                have_target = true;
            }
        } else {
            _skip_newlines(stream);
            if (value_is(stream.peek(), "FROM")) stream.consume();
            _skip_newlines(stream);
            const Token* t = stream.peek();
            // A signed number after FROM is stored as one text: in "SUBTRACT 5 FROM - 20 GIVING X"
            // the target is "-20". A sign without a number leaves have_target false and leads to
            // the report below.
            if (t && (t->type == TokenType::MINUS || t->type == TokenType::PLUS)) {
                const Token* num = stream.peek(1);
                if (is_number(num)) {
                    std::string text = t->value + num->value;
                    stream.consume();
                    stream.consume();
                    node->set_target(text);
                    have_target = true;
                }
            } else if (t && is_name(*t)) {
                if (std::optional<std::string> target = _consume_arithmetic_target(stream)) {
                    node->set_target(*target);
                    have_target = true;
                }
            } else if (t && !t->value.empty() &&
                       (t->type == TokenType::NUMERIC_LITERAL || t->type == TokenType::LEVEL_NUMBER ||
                        t->type == TokenType::FIGURATIVE_CONSTANT)) {
                node->set_target(t->value);
                stream.consume();
                have_target = true;
            }
        }
        if (have_target) {
            // Must come before the further targets: a ROUNDED left ahead here would be tried as
            // the next target.
            if (_consume_optional_rounded(stream)) node->set_rounded(true);
            _consume_additional_arithmetic_targets(stream, *node);
        } else {
            report(ctx, verb + " ... " + sep + " requires a target identifier", loc);
        }
        // GIVING is optional after a TO or FROM list, so its absence is no error; only the word
        // without a field is reported.
        bool giving_word = false;
        if (!parse_giving_phrase(stream, *node, &giving_word) && giving_word)
            report(ctx, verb + " ... GIVING requires a target identifier", loc);
    } else if (stop == "GIVING") {
        if (!parse_giving_phrase(stream, *node)) report(ctx, verb + " ... GIVING requires a target identifier", loc);
    } else {
        report(ctx, verb + " statement missing " + sep + " or GIVING clause", loc);
    }
    // Runs for every form, even after a report, so that size-error phrases and the closing END
    // word are still read as part of this statement.
    parse_size_error_clauses(stream, *node, is_add ? "END-ADD" : "END-SUBTRACT");
    return node;
}

// Reads two operands around a separator, kept in source order. "MULTIPLY 2 BY X" gives operands 2
// and X with target X; "DIVIDE A INTO B GIVING C REMAINDER D" gives operands A and B, giving C and
// remainder D.
template <class Node>
models::NodePtr parse_binary_arithmetic(ITokenStream& stream, const std::string& verb,
                                        const std::vector<std::string>& separators) {
    const Token* verb_token = stream.consume();
    SourceLocation loc = token_location(verb_token);
    auto node = models::create_node<Node>(loc);
    ParseContext* ctx = get_parse_context(stream);

    if (std::optional<std::string> first = _consume_arithmetic_operand(stream)) node->add_operand(*first);
    else report(ctx, verb + " statement requires an operand", loc);

    _skip_newlines(stream);
    std::string word = peek_value_upper(stream);
    std::optional<std::string> second;
    bool is_separator = false;
    for (const std::string& s : separators) is_separator = is_separator || s == word;
    if (is_separator) {
        stream.consume();
        // The mode tells which operand is divided, since their order does not: "DIVIDE 10 BY 2"
        // and "DIVIDE 2 INTO 10" both mean 5. The constexpr test keeps this call out of the
        // MULTIPLY instantiation.
        if constexpr (std::is_same_v<Node, DivideStatement>) node->set_division_mode(word);
        second = _consume_arithmetic_operand(stream);
        if (second) node->add_operand(*second);
        else report(ctx, verb + " " + word + " requires a second operand", loc);
    } else {
        // Lists the allowed separators for the message, so DIVIDE reports a missing "BY/INTO"
        // clause.
        std::string joined;
        for (const std::string& s : separators) joined += (joined.empty() ? "" : "/") + s;
        report(ctx, verb + " statement missing " + joined + " clause", loc);
    }

    std::optional<std::string> giving = consume_keyword_and_target(stream, "GIVING");
    bool has_giving = giving && !giving->empty();
    // With GIVING the result goes to that field and the second operand is only read; without it
    // the second operand is also the target.
    if (has_giving) node->set_giving(*giving);
    else if (second) node->set_target(*second);
    if (_consume_optional_rounded(stream)) node->set_rounded(true);
    // The further names extend whichever list the first result field belongs to.
    if (has_giving) _consume_additional_giving_targets(stream, *node);
    else if (second) _consume_additional_arithmetic_targets(stream, *node);

    if constexpr (std::is_same_v<Node, DivideStatement>) {
        // Comes after the GIVING list, which stops in front of REMAINDER and leaves the word to be
        // found here.
        if (std::optional<std::string> rem = consume_keyword_and_target(stream, "REMAINDER"); rem && !rem->empty())
            node->set_remainder(*rem);
    }
    parse_size_error_clauses(stream, *node, "END-" + verb);
    return node;
}

}  // namespace

bool AddStatementParser::matches(const ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::ADD, "ADD");
}
// The context argument is ignored here and in the parsers below; the context is taken from the
// stream instead.
models::NodePtr AddStatementParser::parse(ITokenStream& stream, ParseContext*) const {
    return parse_add_or_subtract<AddStatement>(stream, true);
}

bool SubtractStatementParser::matches(const ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::SUBTRACT, "SUBTRACT");
}
models::NodePtr SubtractStatementParser::parse(ITokenStream& stream, ParseContext*) const {
    return parse_add_or_subtract<SubtractStatement>(stream, false);
}

bool MultiplyStatementParser::matches(const ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::MULTIPLY, "MULTIPLY");
}
models::NodePtr MultiplyStatementParser::parse(ITokenStream& stream, ParseContext*) const {
    static const std::vector<std::string> separators{"BY"};
    return parse_binary_arithmetic<MultiplyStatement>(stream, "MULTIPLY", separators);
}

bool DivideStatementParser::matches(const ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::DIVIDE, "DIVIDE");
}
models::NodePtr DivideStatementParser::parse(ITokenStream& stream, ParseContext*) const {
    static const std::vector<std::string> separators{"BY", "INTO"};
    return parse_binary_arithmetic<DivideStatement>(stream, "DIVIDE", separators);
}

// ---------------------------------------------------------------------------
bool ComputeStatementParser::matches(const ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::COMPUTE, "COMPUTE");
}

// Reads targets up to "=", collects the expression as a flat list of texts, and stores it both as
// one string and as a tree. The size-error phrases come last.
models::NodePtr ComputeStatementParser::parse(ITokenStream& stream, ParseContext*) const {
    const Token* verb_token = stream.consume();
    SourceLocation loc = token_location(verb_token);
    auto node = models::create_node<ComputeStatement>(loc);
    ParseContext* ctx = get_parse_context(stream);

    if (std::optional<std::string> target = _consume_arithmetic_target(stream)) node->add_target(*target);
    else report(ctx, "COMPUTE statement requires a target identifier", loc);
    // Accepts ROUNDED, commas and further targets in any mix, as in "COMPUTE A ROUNDED, B = C +
    // 1". Each round consumes something or breaks; "=" is not a name, so it ends the loop.
    while (true) {
        if (_consume_optional_rounded(stream)) {
            node->set_rounded(true);
            continue;
        }
        if (value_is(stream.peek(), ",")) {
            stream.consume();
            _skip_newlines(stream);
            continue;
        }
        if (std::optional<std::string> target = _consume_arithmetic_target(stream)) {
            node->add_target(*target);
            continue;
        }
        break;
    }
    _skip_newlines(stream);
    if (const Token* eq = stream.peek(); eq && eq->value == "=") stream.consume();
    else report(ctx, "COMPUTE statement missing '=' operator", loc);

    // The expression: up to a period, a size-error phrase, END-COMPUTE, the
    // next statement or a paragraph header. A period or a paragraph header
    // ends it inside parentheses too, so a missing ")" cannot swallow the
    // next paragraph. Line ends are layout, not part of the expression.
    std::vector<std::string> collected;
    // Open parentheses of the expression. It goes to -1 on a ")" without a partner, so the test
    // after the loop catches a surplus on either side.
    int depth = 0;
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        if (t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        if (t->type == TokenType::LEFT_PAREN) {
            ++depth;
        } else if (t->type == TokenType::RIGHT_PAREN) {
            --depth;
        } else {
            // These words end the expression only outside parentheses; inside them the
            // statement-boundary test further down applies instead.
            if (depth == 0 && !t->value.empty()) {
                if (value_is(*t, "ON") || value_is(*t, "NOT") || value_is(*t, "END-COMPUTE") ||
                    STATEMENT_KEYWORDS().contains_word(t->value) || CONTROL_FLOW_BOUNDARIES().contains_word(t->value) ||
                    SCOPE_TERMINATORS().contains_word(t->value))
                    break;
            }
            if (t->type == TokenType::IDENTIFIER && looks_like_paragraph_boundary(stream)) {
                warn_paragraph_boundary_swallowed(stream);
                break;
            }
        }
        if (depth != 0 && is_statement_boundary(*t)) break;
        // The text before the sign is passed along because a minus after an operand is an
        // operator, while one after "=" or another operator can belong to a number. At the start
        // of the expression "=" stands in as that text.
        if (const Token* digits = stream.peek(1); starts_signed_literal(
                *t, digits, collected.empty() ? std::string_view("=") : std::string_view(collected.back()))) {
            collected.push_back(t->value + digits->value);
            stream.consume();
            stream.consume();
            continue;
        }
        collected.push_back(t->value);
        stream.consume();
    }

    if (!collected.empty()) {
        std::vector<std::string> merged;
        merged.reserve(collected.size());
        for (std::string& text : collected) {
            // Two single stars in a row become one power operator, so "A * * 2" is stored as "A **
            // 2". A third star starts a new entry, because the last one is then "**".
            if (text == "*" && !merged.empty() && merged.back() == "*") merged.back() = "**";
            else merged.push_back(std::move(text));
        }
        std::string expression;
        for (const std::string& m : merged) {
            if (!expression.empty()) expression.push_back(' ');
            expression += m;
        }
        std::size_t b = expression.find_first_not_of(' ');
        std::size_t e = expression.find_last_not_of(' ');
        node->set_expression(b == std::string::npos ? std::string() : expression.substr(b, e - b + 1));
        // The tree is built from the merged list, so that it and the string see the same
        // operators.
        node->set_expression_tree(build_compute_expression_tree(merged, loc));
        // Checked after the expression is stored, because the message quotes it from the node.
        if (merged.back() == "-" || merged.back() == "+")
            report(ctx, "COMPUTE expression '" + node->expression + "' ends in a sign with nothing after it", loc);
    } else {
        report(ctx, "COMPUTE statement missing expression", loc);
    }
    // Reported whether or not an expression was found; the text collected so far stays in the
    // node.
    if (depth != 0) report(ctx, "COMPUTE statement has unbalanced parentheses in expression", loc);
    parse_size_error_clauses(stream, *node, "END-COMPUTE");
    return node;
}

// The registry takes ownership of each parser and files it under its verb. A new arithmetic verb
// needs an entry here as well as its class.
void register_arithmetic_parsers(parsers::framework::StatementParserRegistry& registry) {
    registry.register_parser(std::make_unique<AddStatementParser>(), {"ADD"});
    registry.register_parser(std::make_unique<SubtractStatementParser>(), {"SUBTRACT"});
    registry.register_parser(std::make_unique<MultiplyStatementParser>(), {"MULTIPLY"});
    registry.register_parser(std::make_unique<DivideStatementParser>(), {"DIVIDE"});
    registry.register_parser(std::make_unique<ComputeStatementParser>(), {"COMPUTE"});
}

}  // namespace trellan::parsers::statements
