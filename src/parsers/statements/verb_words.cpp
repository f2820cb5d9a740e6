/*
 * Scans COBOL statements token by token for the verb parsers. collect_verb_words turns the stream
 * into a flat word list and stops, without consuming, where the statement ends or a handler phrase
 * begins. parse_verb_phrases takes over at that point: it matches the front of the stream against
 * a phrase table and parses the statements under each phrase. Both advance the same stream, so the
 * words have to be collected before the phrases are parsed. FunctionStatementParser makes a plain
 * function usable as a registered statement parser.
 */
#include "parsers/statements/verb_words.h"

#include "platform/text.h"

namespace trellan::parsers::statements {

using models::statements::Clause;

namespace {

// The significant token `n` places ahead (layout skipped), or null.
const Token* significant(const ITokenStream& stream, std::size_t n, std::size_t* index = nullptr) {
    // i counts raw tokens and seen counts significant ones, so index is a peek offset and not n:
    // for layout, A, layout, OF, the call with n = 1 sets index to 3.
    std::size_t i = 0;
    for (std::size_t seen = 0;; ++i) {
        const Token* t = stream.peek(i);
        if (!t) return nullptr;
        if (is_layout_token(*t)) continue;
        if (seen == n) {
            if (index) *index = i;
            return t;
        }
        ++seen;
    }
}

bool is_name_token(const Token& t) {
    return (t.type == TokenType::IDENTIFIER || t.type == TokenType::QUALIFIED_IDENTIFIER) && !t.value.empty();
}

std::string word_text(const Token& t) { return operand_token_text(t); }

// Parentheses are settled before the boundary tests, so a nested group does not end the fold. The
// last test reads the stream and not t, so t must be the token at the front.
bool ends_group(const ITokenStream& stream, const Token& t) {
    if (t.type == TokenType::PERIOD || t.type == TokenType::EOF_ || is_division_header(t)) return true;
    if (t.type == TokenType::LEFT_PAREN || t.type == TokenType::RIGHT_PAREN) return false;
    if (is_statement_boundary(t)) return true;
    return looks_like_paragraph_boundary(stream);
}

// Appends the balanced group at the front to `text`; an unclosed group ends
// before a period, a statement boundary or a paragraph header.
void fold_group(ITokenStream& stream, std::string& text) {
    // Callers start on a left parenthesis, where depth 0 skips the ends_group test. A(I) becomes
    // "A ( I )": layout is dropped, each token brings one space, and the right parenthesis returns
    // depth to 0 and ends the loop. A group cut short keeps the text folded so far and leaves the
    // ending token in the stream.
    int depth = 0;
    while (const Token* t = stream.peek()) {
        if (is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        if (depth > 0 && ends_group(stream, *t)) return;
        if (t->type == TokenType::LEFT_PAREN) ++depth;
        else if (t->type == TokenType::RIGHT_PAREN) --depth;
        text.push_back(' ');
        text += word_text(*t);
        stream.consume();
        if (depth <= 0) return;
    }
}

}  // namespace

bool starts_handler_phrase(const ITokenStream& stream, bool data_phrases) {
    const Token* t = significant(stream, 0);
    if (!t) return false;
    std::string w = token_value_upper(*t);
    // With no token left the result is an empty string, which matches none of the words compared
    // below.
    auto next_upper = [&](std::size_t n) {
        const Token* x = significant(stream, n);
        return x ? token_value_upper(*x) : std::string();
    };
    auto is_condition_word = [](const std::string& x) {
        return x == "END-OF-PAGE" || x == "EOP" || x == "EXCEPTION" || x == "OVERFLOW" || x == "INVALID";
    };
    if (is_condition_word(w)) return true;
    // SIZE needs ERROR after it, since DELIMITED BY SIZE is an ordinary part of a STRING
    // statement.
    if (w == "SIZE") return next_upper(1) == "ERROR";
    if (w == "AT") {
        std::string n = next_upper(1);
        return n == "END" || n == "END-OF-PAGE" || n == "EOP";
    }
    if (w == "ON") {
        std::string n = next_upper(1);
        return n == "EXCEPTION" || n == "OVERFLOW" || n == "SIZE";
    }
    if (w == "NOT") {
        std::string n = next_upper(1);
        // One word after NOT decides: NOT ON is accepted without a look at the third word, and END
        // covers NOT END with AT left out.
        if (n == "AT" || n == "ON" || n == "SIZE" || is_condition_word(n) || n == "END") return true;
        return false;
    }
    if (data_phrases && (w == "NO" || w == "WITH")) return next_upper(1) == "DATA";
    return false;
}

VerbWords collect_verb_words(ITokenStream& stream, const WordScanOptions& options) {
    VerbWords words;
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        if (!t || t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        if (stops_at_paragraph_header(stream)) break;
        std::string w = token_value_upper(*t);
        // Literals skip these tests, so a literal whose text is END or ADD stays an operand.
        if (t->type != TokenType::STRING_LITERAL && t->type != TokenType::NUMERIC_LITERAL) {
            if (SCOPE_TERMINATORS().count(w) || w == "END" || w == "ELSE") break;
            // With stop_at_when set, the default, WHEN is left at the front for the caller; when
            // cleared, WHEN goes on to the tests below.
            if (w == "WHEN" && options.stop_at_when) break;
            // inner_verbs lifts this test alone; a scope terminator, END or ELSE has already ended
            // the list by now.
            if (STATEMENT_KEYWORDS().count(w) && !(options.inner_verbs && options.inner_verbs->count(w))) break;
            if (starts_handler_phrase(stream, options.data_phrases)) break;
        }
        VerbWord word;
        word.type = t->type;
        word.text = word_text(*t);
        bool name = is_name_token(*t);
        stream.consume();
        // FUNCTION name (arguments) is one operand, as in DISPLAY and MOVE.
        if (t->type == TokenType::FUNCTION || w == "FUNCTION") {
            // The next word is taken as the function's name only if it starts with a letter and is
            // no statement boundary; otherwise FUNCTION stays a word by itself.
            if (const Token* f = significant(stream, 0);
                f && f->type != TokenType::LEFT_PAREN && !is_statement_boundary(*f) && !f->value.empty() &&
                platform::ascii_alpha(f->value[0])) {
                skip_whitespace(stream);
                word.text += ' ' + stream.consume()->value;
                if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) fold_group(stream, word.text);
                // If FUNCTION came as an identifier, the qualifier step below would otherwise
                // still run on the finished operand.
                name = false;
            }
        }
        // DELIMITER IN, COUNT IN, TALLYING IN: phrase words, not qualified names.
        static const WordSet phrase_words{"DELIMITER", "COUNT", "TALLYING", "POINTER", "KEY"};
        // ITEM-A IN REC-1 becomes one word, while COUNT IN N stays three, so a caller can find
        // COUNT by its own text.
        if (name && !phrase_words.count(w)) {
            if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) fold_group(stream, word.text);
            // Qualifiers: OF / IN and a name, any number, each maybe with a group.
            while (true) {
                std::size_t i = 0;
                const Token* q = significant(stream, 0, &i);
                if (!q || (q->type != TokenType::OF && q->type != TokenType::IN)) break;
                const Token* n = significant(stream, 1);
                // A verb can be an identifier token too, so the boundary test keeps the next
                // statement from being swallowed as a qualifier. When this fails, OF or IN is not
                // consumed here.
                if (!n || !is_name_token(*n) || is_statement_boundary(*n)) break;
                skip_whitespace(stream);
                word.text += ' ' + stream.consume()->value;
                skip_whitespace(stream);
                word.text += ' ' + stream.consume()->value;
                if (const Token* p = stream.peek(); p && p->type == TokenType::LEFT_PAREN) fold_group(stream, word.text);
            }
        }
        // Taken after folding, so it covers groups and qualifiers: find_word for "A" does not
        // match the word "A OF B".
        word.upper = platform::upper(word.text);
        words.push_back(std::move(word));
    }
    return words;
}

// The range is half open, and to is clamped to the size, so npos means up to the end. For A, TO,
// B, from = 1 gives "TO B"; from at or past to gives an empty string.
std::string join_words(const VerbWords& words, std::size_t from, std::size_t to) {
    std::string out;
    if (to > words.size()) to = words.size();
    for (std::size_t i = from; i < to; ++i) {
        if (!out.empty()) out.push_back(' ');
        out += words[i].text;
    }
    return out;
}

// The earliest position wins, whatever the order of the words in any.
std::size_t find_word(const VerbWords& words, std::initializer_list<std::string_view> any, std::size_t from) {
    for (std::size_t i = from; i < words.size(); ++i)
        for (std::string_view w : any)
            if (words[i].upper == w) return i;
    return std::string::npos;
}

// An index past the end gives false, so a result of npos can be passed directly; npos + 1 wraps to
// 0 and would test the first word.
bool word_is(const VerbWords& words, std::size_t i, std::string_view w) { return i < words.size() && words[i].upper == w; }

// This table and the four after it are built on first use and live until the program ends, so the
// pointers given to phrases_of stay valid.
const std::vector<HandlerPhrase>& at_end_phrases() {
    static const std::vector<HandlerPhrase> p = {
        {{"?AT", "END"}, Clause::at_end_clause},
        {{"NOT", "?AT", "END"}, Clause::not_at_end_clause},
    };
    return p;
}

const std::vector<HandlerPhrase>& invalid_key_phrases() {
    static const std::vector<HandlerPhrase> p = {
        {{"INVALID", "?KEY"}, Clause::invalid_key_clause},
        {{"NOT", "INVALID", "?KEY"}, Clause::not_invalid_key_clause},
    };
    return p;
}

// Both spellings lead to the same clause, so callers need not tell END-OF-PAGE from EOP.
const std::vector<HandlerPhrase>& end_of_page_phrases() {
    static const std::vector<HandlerPhrase> p = {
        {{"?AT", "END-OF-PAGE"}, Clause::at_eop_clause},
        {{"?AT", "EOP"}, Clause::at_eop_clause},
        {{"NOT", "?AT", "END-OF-PAGE"}, Clause::not_at_eop_clause},
        {{"NOT", "?AT", "EOP"}, Clause::not_at_eop_clause},
    };
    return p;
}

const std::vector<HandlerPhrase>& exception_phrases() {
    static const std::vector<HandlerPhrase> p = {
        {{"?ON", "EXCEPTION"}, Clause::on_exception},
        {{"NOT", "?ON", "EXCEPTION"}, Clause::not_on_exception},
    };
    return p;
}

const std::vector<HandlerPhrase>& overflow_phrases() {
    static const std::vector<HandlerPhrase> p = {
        {{"?ON", "OVERFLOW"}, Clause::on_overflow},
        {{"NOT", "?ON", "OVERFLOW"}, Clause::not_on_overflow},
    };
    return p;
}

namespace {

// Token count (layout included) of the phrase words at the front; 0 when
// they do not match. Words starting with '?' are optional.
std::size_t phrase_length(const ITokenStream& stream, const std::vector<std::string>& words) {
    // i moves only on a match, so layout before an absent optional word is not counted. With
    // INVALID and "?KEY", the tokens INVALID, layout, KEY give 3, and INVALID, layout, MOVE give
    // 1.
    std::size_t i = 0;
    bool any = false;
    for (const std::string& w : words) {
        bool optional = !w.empty() && w[0] == '?';
        std::string_view word = optional ? std::string_view(w).substr(1) : std::string_view(w);
        std::size_t j = i;
        const Token* t = stream.peek(j);
        while (t && is_layout_token(*t)) t = stream.peek(++j);
        if (t && token_value_upper(*t) == word) {
            i = j + 1;
            any = any || !optional;
            continue;
        }
        if (!optional) return 0;
    }
    // A missing required word has already returned 0, so this rejects a phrase made up of optional
    // words alone.
    if (!any) return 0;
    // END PROGRAM and END DECLARATIVES are no AT END phrase.
    if (!words.empty() && words.back() == "END") {
        const Token* n = stream.peek(i);
        std::size_t j = i;
        while (n && is_layout_token(*n)) n = stream.peek(++j);
        if (n && (token_value_upper(*n) == "PROGRAM" || token_value_upper(*n) == "DECLARATIVES")) return 0;
    }
    return i;
}

}  // namespace

bool parse_verb_phrases(ITokenStream& stream, const std::vector<HandlerPhrase>& phrases, std::string_view end_word,
                        const std::function<void(Clause, models::statements::OwnedNodes)>& store,
                        const WordSet* stops) {
    static const WordSet no_stops;
    bool progress = true;
    while (progress) {
        progress = false;
        for (const HandlerPhrase& phrase : phrases) {
            std::size_t n = phrase_length(stream, phrase.words);
            if (n == 0) continue;
            // n includes the layout before and between the phrase words, so this leaves the stream
            // right behind the last of them.
            for (std::size_t k = 0; k < n; ++k) stream.consume();
            store(phrase.clause, parse_statement_block(stream, stops ? *stops : no_stops));
            progress = true;
            // The search restarts at the first entry, because a different phrase may follow the
            // statements just parsed. The outer loop ends once a whole pass matches nothing.
            break;
        }
    }
    if (end_word.empty()) return false;
    const Token* t = significant(stream, 0);
    // Phrases already stored stay stored when the terminator is absent, and the layout ahead is
    // left unread.
    if (!t || token_value_upper(*t) != end_word) return false;
    skip_whitespace(stream);
    stream.consume();
    return true;
}

bool parse_verb_phrases(ITokenStream& stream, const std::vector<HandlerPhrase>& phrases, std::string_view end_word,
                        models::statements::CobolStatement& node, const WordSet* stops) {
    return parse_verb_phrases(
        stream, phrases, end_word,
        [&node](Clause c, models::statements::OwnedNodes nodes) {
            // A repeated phrase adds to its clause. A phrase without statements still gets an
            // empty clause, which records that it was written; the has_clause test keeps that from
            // wiping earlier statements.
            for (auto& n : nodes) node._append_to_clause(c, std::move(n));
            if (!node.has_clause(c)) node._set_clause(c, models::statements::OwnedNodes{});
        },
        stops);
}

std::vector<HandlerPhrase> phrases_of(std::initializer_list<const std::vector<HandlerPhrase>*> tables) {
    std::vector<HandlerPhrase> out;
    for (const auto* t : tables) out.insert(out.end(), t->begin(), t->end());
    return out;
}

// Only the token is upper-cased, so the verbs must be registered in upper case. Layout is not
// skipped here: the verb itself has to be at the front.
bool FunctionStatementParser::matches(const ITokenStream& stream) const {
    const Token* t = stream.peek();
    if (!t) return false;
    std::string w = token_value_upper(*t);
    for (const std::string& v : verbs_)
        if (w == v) return true;
    return false;
}

models::NodePtr FunctionStatementParser::parse(ITokenStream& stream, ParseContext*) const { return fn_(stream); }

void register_function_parser(parsers::framework::StatementParserRegistry& registry, std::vector<std::string> verbs,
                              std::string name, FunctionStatementParser::ParseFn fn) {
    // Copied before the move below, because the parser and the registry each take the list.
    std::vector<std::string> words = verbs;
    registry.register_parser(std::make_unique<FunctionStatementParser>(std::move(verbs), std::move(name), fn),
                             std::move(words));
}

}  // namespace trellan::parsers::statements
