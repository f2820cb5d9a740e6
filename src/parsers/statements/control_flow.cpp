/*
 * Parses IF, EVALUATE, PERFORM, GO TO, STOP, EXIT, GOBACK, CONTINUE and NEXT SENTENCE from a token
 * stream into statement nodes. Each parse starts by consuming its keyword, so the matching test
 * must have succeeded at the same position. Conditions are first collected as words and then
 * handed to the condition builder, while nested bodies go through parse_statement_block with the
 * stop words of the enclosing statement. Collectors leave the token that stopped them in the
 * stream for their caller. PERFORM also reads operands on trial and rewinds the stream when they
 * turn out not to be a count.
 */
#include "parsers/statements/control_flow.h"

#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "parsers/statements/conditions.h"
#include "platform/text.h"

namespace trellan::parsers::statements {

using namespace models::statements;

namespace {

// A null token counts as no match, so the result of a peek can be passed without a check at the
// end of the stream.
bool word_is(const Token* t, std::string_view w) { return t && lexer::equals_upper(t->value, w); }

// The significant token after the next one (layout skipped), or null.
const Token* significant_after(const parsers::framework::ITokenStream& stream, std::size_t index) {
    // Looks ahead without consuming; the null that peek gives past the last token ends the loop.
    for (std::size_t j = index + 1;; ++j) {
        const Token* t = stream.peek(j);
        if (!t || !is_layout_token(*t)) return t;
    }
}

// Both words are needed, since NEXT alone does not make the phrase. The stream does not move.
bool next_sentence_ahead(const parsers::framework::ITokenStream& stream) {
    std::size_t i = 0;
    const Token* t = peek_significant(stream, &i);
    return word_is(t, "NEXT") && word_is(significant_after(stream, i), "SENTENCE");
}

// Takes two significant tokens unchecked, so call it after a test has found both words. The node
// gets the location of NEXT.
std::unique_ptr<CobolStatement> consume_next_sentence(parsers::framework::ITokenStream& stream) {
    skip_whitespace(stream);
    const Token* t = stream.consume();
    skip_whitespace(stream);
    stream.consume();
    return std::make_unique<CobolStatement>("NEXT SENTENCE", token_location(t));
}

// Consumes `word` when it is the next significant word.
bool take(parsers::framework::ITokenStream& stream, std::string_view word) { return accept_word(stream, word); }

// The space depends on the output so far, so empty parts at the start add no leading blank.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out.push_back(' ');
        out += p;
    }
    return out;
}


}  // namespace

// ---------------------------------------------------------------------------
std::vector<std::string> collect_condition_texts(parsers::framework::ITokenStream& stream, const WordSet& stops) {
    std::vector<std::string> texts;
    // Stops in front of the ending token without consuming it; the statement parser decides what
    // that token means.
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        // These end a condition whatever was collected before, even inside open parentheses.
        if (t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        // A quoted 'THEN' or 'ELSE' is an operand, so the keyword tests skip string literals.
        if (t->type != TokenType::STRING_LITERAL) {
            if (value_is(*t, "THEN") || stops.contains_word(t->value) ||
                STATEMENT_BOUNDARY_WORDS().contains_word(t->value))
                break;
            // NEXT on its own does not end the condition here; it must be followed by SENTENCE.
            if (value_is(*t, "NEXT") && next_sentence_ahead(stream)) break;
            // Keeps a condition without its closing period from running into the paragraph that
            // follows.
            if (stops_at_paragraph_header(stream)) break;
        }
        // The lookahead takes the very next token, layout included, because the sign must touch
        // its number. The last collected word decides whether the sign is an operator: A - 5 stays
        // three words.
        if (const Token* digits = stream.peek(1);
            starts_signed_literal(*t, digits, texts.empty() ? std::string_view() : std::string_view(texts.back()))) {
            // The text is built before the two consume calls, one for the sign and one for the
            // number.
            texts.push_back(t->value + digits->value);
            stream.consume();
            stream.consume();
            continue;
        }
        texts.push_back(condition_token_text(*t));
        stream.consume();
    }
    return texts;
}

std::unique_ptr<CobolExpression> build_statement_condition(parsers::framework::ITokenStream& stream,
                                                           const std::vector<std::string>& texts,
                                                           const models::SourceLocation& location,
                                                           std::string_view statement) {
    ParseContext* ctx = get_parse_context(stream);
    // The sets are borrowed from the parse context for this call. Without a context both pointers
    // stay null, and unknown names then read as condition names.
    DeclaredNames names;
    if (ctx) names = {&ctx->known_data_names(), &ctx->known_condition_names()};
    std::string fault;
    std::unique_ptr<CobolExpression> tree = build_condition_expression(texts, location, names, &fault);
    // A fault is reported with the whole condition text, and unless that call throws, the tree is
    // still returned.
    if (!fault.empty())
        report_or_raise(ctx, std::string(statement) + " condition '" + joined(texts) + "': " + fault, location);
    return tree;
}

std::unique_ptr<CobolExpression> make_until_condition(parsers::framework::ITokenStream& stream,
                                                      const std::vector<std::string>& texts,
                                                      const models::SourceLocation& location) {
    // The wrapper keeps both forms: the words as one operand text and the structured tree. An
    // UNTIL without words gets an empty text and a null tree.
    auto wrapper = std::make_unique<CobolExpression>("UNTIL", location);
    wrapper->operands.push_back(joined(texts));
    wrapper->set_condition_tree(build_statement_condition(stream, texts, location, "PERFORM UNTIL"));
    return wrapper;
}

// ---------------------------------------------------------------------------
bool IfStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::IF, "IF");
}

models::NodePtr IfStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    // IF needs no extra stop words, because the collector already ends at THEN, at statement words
    // and at a period.
    static const WordSet no_stops;
    static const WordSet then_stops = {"ELSE", "END-IF"};
    static const WordSet else_stops = {"END-IF"};
    const Token* start = stream.consume();
    auto node = std::make_unique<IfStatement>(token_location(start));
    std::vector<std::string> texts = collect_condition_texts(stream, no_stops);
    node->set_condition(build_statement_condition(stream, texts, token_location(start), "IF"));
    // THEN is optional. The collector stops in front of it, so it has to be taken here before the
    // branch starts.
    take(stream, "THEN");
    OwnedNodes then_branch;
    // NEXT SENTENCE is handled here and is then the single statement of the branch; anything else
    // is read as a block up to ELSE or END-IF.
    if (next_sentence_ahead(stream)) then_branch.push_back(consume_next_sentence(stream));
    else then_branch = parse_statement_block(stream, then_stops);
    node->set_then_statements(std::move(then_branch));
    // The else list is set when the word ELSE was seen, so an IF without ELSE leaves the node's
    // own default.
    if (take(stream, "ELSE")) {
        OwnedNodes else_branch;
        if (next_sentence_ahead(stream)) else_branch.push_back(consume_next_sentence(stream));
        else else_branch = parse_statement_block(stream, else_stops);
        node->set_else_statements(std::move(else_branch));
    }
    // END-IF is optional, since a period may end the statement instead; the period stays in the
    // stream.
    take(stream, "END-IF");
    return node;
}

// ---------------------------------------------------------------------------
namespace {

// Expects upper-case words. Collected string literals have an empty entry there, so a quoted '='
// does not look like an operator.
bool has_relation(const std::vector<std::string>& upper) {
    for (const auto& u : upper) {
        if (u == "=" || u == ">" || u == "<" || u == "EQUAL" || u == "GREATER" || u == "LESS" || u == "AND" ||
            u == "OR" || u == "NUMERIC" || u == "ALPHABETIC" || u == "POSITIVE" || u == "NEGATIVE")
            return true;
    }
    return false;
}

// One selector (or subject) of EVALUATE: the tokens up to ALSO, WHEN, a
// verb or a boundary, as (texts as written, texts upper-cased).
struct Words {
    // The four lists run in parallel: one collected word adds one entry to each, so an index is
    // valid in all of them.
    std::vector<std::string> texts;   // operand texts (literals quoted)
    std::vector<std::string> plain;   // values (literals unquoted)
    std::vector<std::string> upper;
    std::vector<TokenType> kinds;     // each word's token kind
};

// Kept out of line: EVALUATE nests through parse_statement_block, and the
// locals of these helpers must not widen every level of that recursion.
[[gnu::noinline]] Words collect_selector(parsers::framework::ITokenStream& stream) {
    Words out;
    int depth = 0;
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        if (t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        // Inside parentheses keywords do not end the selector, while a period, the end of the
        // stream or a division header does at any depth.
        if (t->type != TokenType::STRING_LITERAL && depth == 0) {
            if (value_is(*t, "ALSO") || value_is(*t, "THEN") || STATEMENT_BOUNDARY_WORDS().contains_word(t->value))
                break;
            if (value_is(*t, "NEXT") && next_sentence_ahead(stream)) break;
            if (stops_at_paragraph_header(stream)) break;
        }
        if (t->type == TokenType::LEFT_PAREN) ++depth;
        else if (t->type == TokenType::RIGHT_PAREN && depth > 0) --depth;
        if (const Token* digits = stream.peek(1); starts_signed_literal(
                *t, digits, out.texts.empty() ? std::string_view() : std::string_view(out.texts.back()))) {
            std::string number = t->value + digits->value;
            // The number is copied twice before it is moved; the move into plain has to stay last.
            out.texts.push_back(number);
            out.upper.push_back(number);
            out.plain.push_back(std::move(number));
            // The joined number is recorded as a numeric literal even when its digits came as a
            // LEVEL_NUMBER token.
            out.kinds.push_back(TokenType::NUMERIC_LITERAL);
            stream.consume();
            stream.consume();
            continue;
        }
        out.texts.push_back(condition_token_text(*t));
        // A typed literal stays as written (X'4142' is no text "4142").
        out.plain.push_back(lexer::literal_prefix(*t).empty() ? t->value : out.texts.back());
        // The empty entry keeps a literal such as 'ANY' or 'THRU' from being taken for a keyword
        // in make_selector.
        out.upper.push_back(t->type == TokenType::STRING_LITERAL ? std::string() : token_value_upper(*t));
        out.kinds.push_back(t->type);
        stream.consume();
    }
    return out;
}

// The kind of the value made of words [b, e): one figurative constant, a
// data name (it begins with one), or a literal.
WhenSelector::ValueKind value_kind(const Words& words, std::size_t b, std::size_t e) {
    // An empty range counts as a literal, so the index below is not read past the end.
    if (b >= e) return WhenSelector::ValueKind::literal;
    if (e - b == 1 && words.kinds[b] == TokenType::FIGURATIVE_CONSTANT) return WhenSelector::ValueKind::figurative;
    // The first word decides, so a name with a subscript is still a data name.
    if (words.kinds[b] == TokenType::IDENTIFIER || words.kinds[b] == TokenType::QUALIFIED_IDENTIFIER)
        return WhenSelector::ValueKind::data_name;
    return WhenSelector::ValueKind::literal;
}

// The order of the tests matters: ANY, then a THRU range, then a condition, and a plain value when
// nothing else fits. A range is tried before a condition because NOT 1 THRU 5 would otherwise be
// taken by the NOT test.
[[gnu::noinline]] WhenSelector make_selector(const Words& words) {
    if (words.texts.size() == 1 && words.upper[0] == "ANY") return WhenSelector::any();
    // A lone NOT has nothing to negate and is treated as a plain value.
    const bool negated = words.texts.size() > 1 && words.upper[0] == "NOT";
    const std::size_t first = negated ? 1 : 0;
    // A THRU range at the top level.
    int depth = 0;
    // THRU needs a word on both sides and must stand outside parentheses. For 1 THRU 5 the split
    // is at 1, giving the start "1" and the end "5".
    for (std::size_t i = 0; i < words.upper.size(); ++i) {
        if (words.texts[i] == "(") ++depth;
        else if (words.texts[i] == ")") --depth;
        else if (depth == 0 && (words.upper[i] == "THRU" || words.upper[i] == "THROUGH") && i > 0 &&
                 i + 1 < words.upper.size()) {
            const auto split = static_cast<long>(i);
            std::vector<std::string> a(words.plain.begin(), words.plain.begin() + split);
            std::vector<std::string> b(words.plain.begin() + split + 1, words.plain.end());
            WhenSelector range = WhenSelector::range(joined(a), joined(b));
            // The range itself holds unquoted values while the written forms keep the quotes: 'A'
            // THRU 'F' gives A and F, written as 'A' and 'F'.
            range.written_start = joined({words.texts.begin(), words.texts.begin() + split});
            range.written_end = joined({words.texts.begin() + split + 1, words.texts.end()});
            // Starts at first, so that a leading NOT is not taken for the kind of the start value.
            range.start_kind = value_kind(words, first, i);
            range.end_kind = value_kind(words, i + 1, words.upper.size());
            range.negated = negated;
            return range;
        }
    }
    // Several words with an operator, such as A > 5, or a leading NOT, as in NOT 5, make a
    // condition. A single word such as NUMERIC stays a value.
    if (words.texts.size() > 1 && (has_relation(words.upper) || negated)) {
        WhenSelector condition = WhenSelector::condition(joined(words.texts));
        condition.negated = negated;
        return condition;
    }
    // One word is stored without quotes. Several words, such as a name with its subscript, are
    // joined as written.
    WhenSelector literal = WhenSelector::literal(words.texts.size() == 1 ? words.plain[0] : joined(words.texts));
    literal.written_value = joined(words.texts);
    literal.value_kind = value_kind(words, 0, words.upper.size());
    return literal;
}

}  // namespace

bool EvaluateStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::EVALUATE, "EVALUATE");
}

models::NodePtr EvaluateStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    static const WordSet body_stops = {"WHEN", "END-EVALUATE"};
    const Token* start = stream.consume();
    auto node = std::make_unique<EvaluateStatement>(token_location(start));
    // Subjects, separated by ALSO.
    while (true) {
        Words subject = collect_selector(stream);
        // An empty subject, as between two ALSO words, is skipped and adds nothing to the node.
        if (!subject.texts.empty()) {
            // TRUE and FALSE are stored in upper case however they were written. The quoted
            // literal 'TRUE' has an empty upper entry, so it keeps its quotes and stays distinct.
            if (subject.texts.size() == 1 && (subject.upper[0] == "TRUE" || subject.upper[0] == "FALSE"))
                node->add_subject(subject.upper[0]);
            else
                node->add_subject(joined(subject.texts));
        }
        if (!take(stream, "ALSO")) break;
    }
    // WHEN phrases.
    while (true) {
        skip_whitespace(stream);
        const Token* when = stream.peek();
        // Another word ends the list of phrases and is left for the END-EVALUATE test or for the
        // caller.
        if (!word_is(when, "WHEN")) break;
        stream.consume();
        auto clause = std::make_unique<WhenClause>(token_location(when));
        // OTHER takes no selectors, so the selector loop is skipped and the clause becomes the
        // default one below.
        bool other = take(stream, "OTHER");
        if (!other) {
            while (true) {
                Words sel = collect_selector(stream);
                if (!sel.texts.empty()) clause->add_selector(make_selector(sel));
                // ALSO joins one selector per subject: in WHEN 1 ALSO 'A' the loop runs twice and
                // adds two selectors to the same clause.
                if (!take(stream, "ALSO")) break;
            }
        }
        OwnedNodes body;
        if (next_sentence_ahead(stream)) body.push_back(consume_next_sentence(stream));
        else body = parse_statement_block(stream, body_stops);
        // A stacked WHEN: its statements are those of the WHEN that follows.
        if (body.empty() && word_is(peek_significant(stream), "WHEN")) clause->set_shares_next_body();
        // The body is moved away here, so the empty check for a stacked WHEN has to come first.
        clause->add_statements(std::move(body));
        if (other) node->set_default_when(std::move(clause));
        else node->add_when_clause(std::move(clause));
    }
    take(stream, "END-EVALUATE");
    return node;
}

// ---------------------------------------------------------------------------
namespace {

// These words open a phrase of PERFORM, so as its first word they cannot be a procedure name or a
// count; the loop over the phrases handles them.
const WordSet& perform_phrase_words() {
    static const WordSet set = {"UNTIL", "VARYING", "WITH", "TEST", "TIMES", "FOREVER", "THRU", "THROUGH"};
    return set;
}

// Reads one variable with its FROM, BY and UNTIL in that fixed order, for VARYING and for each
// AFTER. A phrase that is missing leaves the caller's variable untouched, so callers pass fresh,
// empty ones.
void parse_varying_part(parsers::framework::ITokenStream& stream, std::string& variable, std::string& from, std::string& by,
                        std::unique_ptr<CobolExpression>& until, const models::SourceLocation& loc) {
    // AFTER must stop the condition, since it opens the next variable and would otherwise be
    // collected as part of it.
    static const WordSet until_stops = {"AFTER", "END-PERFORM"};
    variable = consume_operand(stream).value_or("");
    if (take(stream, "FROM")) from = consume_operand(stream).value_or("");
    if (take(stream, "BY")) by = consume_operand(stream).value_or("");
    if (take(stream, "UNTIL")) until = make_until_condition(stream, collect_condition_texts(stream, until_stops), loc);
}

}  // namespace

bool PerformStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::PERFORM, "PERFORM");
}

models::NodePtr PerformStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    static const WordSet until_stops = {"AFTER", "END-PERFORM"};
    static const WordSet body_stops = {"END-PERFORM"};
    const Token* start = stream.consume();
    const models::SourceLocation loc = token_location(start);
    auto node = std::make_unique<PerformStatement>(loc);
    skip_whitespace(stream);
    // Decides at the end whether a body follows: set when a procedure is named, and left false for
    // a count or for loop phrases alone.
    bool out_of_line = false;
    const Token* t = stream.peek();
    // Numbers are accepted because they can be a count as well as a name. The other tests keep the
    // first body statement, a phrase word or the next paragraph header from being taken as the
    // target.
    if (t && (t->type == TokenType::IDENTIFIER || t->type == TokenType::NUMERIC_LITERAL ||
              t->type == TokenType::LEVEL_NUMBER || t->type == TokenType::QUALIFIED_IDENTIFIER) &&
        !is_statement_boundary(*t) && !perform_phrase_words().contains_word(t->value) &&
        !stops_at_paragraph_header(stream)) {
        // PERFORM count TIMES (inline) or PERFORM procedure-name.
        std::size_t before = stream.position();
        auto count = consume_operand(stream);
        if (count && word_is(peek_significant(stream), "TIMES")) {
            skip_whitespace(stream);
            stream.consume();
            node->set_times(*count);
            node->set_perform_type("TIMES");
        } else {
            // The rewind is needed because the trial read consumed the operand. After it a single
            // token is taken as the name, and a qualifier is handled separately below.
            stream.set_position(before);
            const Token* name = stream.consume();
            node->set_target_paragraph(name->value);
            out_of_line = true;
            // A qualifying section name (PARA OF SECT) is not kept.
            std::size_t idx = 0;
            const Token* q = peek_significant(stream, &idx);
            if (q && (q->type == TokenType::OF || q->type == TokenType::IN)) {
                skip_whitespace(stream);
                stream.consume();
                skip_whitespace(stream);
                stream.consume();
            }
            if (take(stream, "THRU") || take(stream, "THROUGH")) {
                skip_whitespace(stream);
                const Token* thru = stream.peek();
                // A THRU without a name must not swallow the verb or the paragraph header that
                // comes next.
                if (thru && !is_statement_boundary(*thru) && !stops_at_paragraph_header(stream)) {
                    node->set_thru_paragraph(thru->value);
                    stream.consume();
                    const Token* q2 = peek_significant(stream);
                    if (q2 && (q2->type == TokenType::OF || q2->type == TokenType::IN)) {
                        skip_whitespace(stream);
                        stream.consume();
                        skip_whitespace(stream);
                        stream.consume();
                    }
                }
            }
        }
    }
    // Loop phrases.
    while (true) {
        // The phrases may come in varying order, so each pass looks at one word and either handles
        // a phrase and continues or leaves the loop.
        skip_whitespace(stream);
        const Token* p = stream.peek();
        if (!p) break;
        std::string w = token_value_upper(*p);
        if (w == "WITH" || w == "TEST") {
            if (w == "WITH") {
                stream.consume();
                // WITH is already consumed at this point; if TEST does not follow, the phrases end
                // here.
                if (!take(stream, "TEST")) break;
            } else {
                stream.consume();
            }
            // TEST with neither word behind it records nothing, and the loop goes on with the next
            // phrase.
            if (take(stream, "AFTER")) node->set_metadata("with_test", "AFTER");
            else if (take(stream, "BEFORE")) node->set_metadata("with_test", "BEFORE");
            continue;
        }
        if (w == "UNTIL") {
            stream.consume();
            node->set_perform_type("UNTIL");
            node->set_until_condition(make_until_condition(stream, collect_condition_texts(stream, until_stops), loc));
            continue;
        }
        if (w == "VARYING") {
            stream.consume();
            node->set_perform_type("VARYING");
            std::string var, from, by;
            std::unique_ptr<CobolExpression> until;
            parse_varying_part(stream, var, from, by, until, loc);
            node->set_varying(var, from, by);
            // Guarded so that VARYING without its own UNTIL does not replace a condition set by an
            // earlier phrase with null.
            if (until) node->set_until_condition(std::move(until));
            // Each AFTER adds an inner loop variable with its own condition. The strings are
            // declared inside the loop, so no FROM or BY value carries over to the next one.
            while (take(stream, "AFTER")) {
                std::string avar, afrom, aby;
                std::unique_ptr<CobolExpression> auntil;
                parse_varying_part(stream, avar, afrom, aby, auntil, loc);
                node->add_after(avar, afrom, aby, std::move(auntil));
            }
            continue;
        }
        if (w == "FOREVER") {
            stream.consume();
            // An endless loop is stored as type UNTIL without a condition here; the metadata entry
            // tells it apart.
            node->set_perform_type("UNTIL");
            node->set_metadata("forever", true);
            continue;
        }
        // Applies to a named procedure without a count yet, so PERFORM PARA 3 TIMES is read as a
        // count of 3 and a second count is not looked for.
        if (out_of_line && !node->times && p->type != TokenType::PERIOD && !is_statement_boundary(*p) &&
            !CONTROL_FLOW_BOUNDARIES().count(w)) {
            // PERFORM PARA count TIMES
            std::size_t before = stream.position();
            auto count = consume_operand(stream);
            if (count && take(stream, "TIMES")) {
                node->set_times(*count);
                node->set_perform_type("TIMES");
                continue;
            }
            // Without TIMES the operand is not part of this statement, so it is put back.
            stream.set_position(before);
        }
        break;
    }
    // Only the inline form owns a body and END-PERFORM. After PERFORM PARA-1 inside a loop, an
    // END-PERFORM belongs to the enclosing loop and must stay in the stream.
    if (!out_of_line) {
        node->set_inline_statements(parse_statement_block(stream, body_stops));
        take(stream, "END-PERFORM");
    }
    return node;
}

// ---------------------------------------------------------------------------
bool GoToStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    // The verb may come as two words or as one; parse consumes the first token and then takes an
    // optional TO, which covers both.
    return matches_keyword(stream, TokenType::GO, "GO") || matches_keyword(stream, TokenType::GOTO, "GOTO");
}

models::NodePtr GoToStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* start = stream.consume();
    auto node = std::make_unique<GoStatement>(token_location(start));
    take(stream, "TO");
    // Collects names until something else appears: GO TO P1 P2 DEPENDING ON X gives the targets P1
    // and P2 and the selecting operand X.
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        if (!t || t->type == TokenType::PERIOD) break;
        std::string w = token_value_upper(*t);
        if (w == "DEPENDING") {
            stream.consume();
            take(stream, "ON");
            if (auto var = consume_operand(stream)) node->set_depending_on(*var);
            break;
        }
        // Commas between names are separators and add no target.
        if (t->type == TokenType::COMMA) {
            stream.consume();
            continue;
        }
        if (is_statement_boundary(*t) || CONTROL_FLOW_BOUNDARIES().count(w)) break;
        // Numeric kinds are allowed because a procedure name may consist of digits.
        if (t->type != TokenType::IDENTIFIER && t->type != TokenType::LEVEL_NUMBER &&
            t->type != TokenType::NUMERIC_LITERAL)
            break;
        // When the period is missing, the header of the next paragraph is an identifier too and
        // would be added as one more target.
        if (stops_at_paragraph_header(stream)) break;
        node->add_target_paragraph(t->value);
        stream.consume();
        const Token* q = peek_significant(stream);
        // A qualifier such as OF SECT is consumed but not stored; left in the stream it would end
        // the list before the names behind it.
        if (q && (q->type == TokenType::OF || q->type == TokenType::IN)) {
            skip_whitespace(stream);
            stream.consume();
            skip_whitespace(stream);
            stream.consume();
        }
    }
    return node;
}

// ---------------------------------------------------------------------------
bool StopStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::STOP, "STOP");
}

models::NodePtr StopStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* start = stream.consume();
    auto node = std::make_unique<StopStatement>(token_location(start));
    // RUN is tested first, since it would otherwise be open to being read as an operand. With
    // neither RUN nor an operand the node keeps its default type.
    if (take(stream, "RUN")) {
        node->set_stop_type("RUN");
    } else if (!ends_operand_list(stream, {})) {
        // The operand text itself is stored as the stop type, in the same field that otherwise
        // holds RUN.
        if (auto lit = consume_operand(stream)) node->set_stop_type(*lit);
    }
    return node;
}

// ---------------------------------------------------------------------------
bool ExitStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::EXIT, "EXIT");
}

models::NodePtr ExitStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* start = stream.consume();
    auto node = std::make_unique<ExitStatement>(token_location(start));
    // The phrase word stands on the EXIT line.
    const Token* t = stream.peek();
    // The line test matters most for PERFORM: an EXIT without a period followed by PERFORM PARA-1
    // on the next line would otherwise become EXIT PERFORM and lose that statement's verb.
    if (t && t->location.line == start->location.line) {
        std::string w = token_value_upper(*t);
        if (w == "PROGRAM" || w == "SECTION" || w == "PARAGRAPH" || w == "METHOD" || w == "FUNCTION") {
            stream.consume();
            node->set_exit_type(w);
        } else if (w == "PERFORM") {
            stream.consume();
            // CYCLE is looked for after PERFORM has been consumed, so both words are gone from the
            // stream when the type is set.
            if (next_word_is(stream, "CYCLE")) {
                stream.consume();
                node->set_exit_type("PERFORM CYCLE");
            } else {
                node->set_exit_type("PERFORM");
            }
        }
    }
    return node;
}

bool GobackStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::GOBACK, "GOBACK");
}

models::NodePtr GobackStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* start = stream.consume();
    auto node = std::make_unique<GobackStatement>(token_location(start));
    // RETURNING and its operand are optional; without them the node has no returning value set
    // here.
    if (auto value = consume_keyword_and_operand(stream, "RETURNING")) node->set_returning_value(*value);
    return node;
}

bool ContinueStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::CONTINUE, "CONTINUE");
}

models::NodePtr ContinueStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* start = stream.consume();
    return std::make_unique<ContinueStatement>(token_location(start));
}

bool NextSentenceParser::matches(const parsers::framework::ITokenStream& stream) const {
    const Token* t = stream.peek();
    if (!word_is(t, "NEXT")) return false;
    // Index 0 is NEXT itself, so the search starts right behind it. NEXT without SENTENCE is
    // refused and left to others.
    return word_is(significant_after(stream, 0), "SENTENCE");
}

models::NodePtr NextSentenceParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    return consume_next_sentence(stream);
}

// ---------------------------------------------------------------------------
void register_control_flow_parsers(parsers::framework::StatementParserRegistry& registry) {
    // The registry takes ownership of each parser. The words listed are the first words of the
    // statements the parser accepts.
    registry.register_parser(std::make_unique<IfStatementParser>(), {"IF"});
    registry.register_parser(std::make_unique<EvaluateStatementParser>(), {"EVALUATE"});
    registry.register_parser(std::make_unique<PerformStatementParser>(), {"PERFORM"});
    // Both spellings lead to one parser and must match the two keywords its matches method tests.
    registry.register_parser(std::make_unique<GoToStatementParser>(), {"GO", "GOTO"});
    registry.register_parser(std::make_unique<StopStatementParser>(), {"STOP"});
    registry.register_parser(std::make_unique<ExitStatementParser>(), {"EXIT"});
    registry.register_parser(std::make_unique<GobackStatementParser>(), {"GOBACK"});
    registry.register_parser(std::make_unique<ContinueStatementParser>(), {"CONTINUE"});
    // Registered under its first word alone; the check for SENTENCE is made by the parser's
    // matches method.
    registry.register_parser(std::make_unique<NextSentenceParser>(), {"NEXT"});
}

}  // namespace trellan::parsers::statements
