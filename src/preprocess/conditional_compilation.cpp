/*
 * Carries out >>IF, >>EVALUATE and >>DEFINE directives in source text and blanks the lines they
 * switch off, so that line numbers and columns stay as they were. A pass walks the text line by
 * line with a stack of open blocks, whose top frame says whether ordinary lines are kept. A
 * directive's operands go through a lexer and then a recursive-descent evaluator, which reads the
 * pass's symbol table. >>DEFINE changes that table as the walk goes on, so a condition sees just
 * the definitions above it.
 */
#include "preprocess/conditional_compilation.h"

#include <cstdlib>
#include <optional>

#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

using platform::ascii_upper;

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where a directive's ">>" starts in a line: at its first non-blank
// character, or after a sequence number in columns 1-6 and a blank
// indicator column. npos when the line holds no directive.
std::size_t directive_start(std::string_view line) {
    // After the loop `i` may equal the line's length; compare accepts that position and finds an
    // empty piece, so a blank line gives npos.
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (line.compare(i, 2, ">>") == 0) return i;
    // Taken when something stands in columns 1-6. The line needs at least nine characters to hold
    // seven columns and the ">>". For "000100 >>IF A", `i` is 0, line[6] is a blank and the result
    // is 7. A "*" in column 7 fails the test, so a commented-out directive is not acted on.
    if (line.size() > 8 && i < 6 && line[6] == ' ') {
        std::size_t j = 7;
        while (j < line.size() && is_blank(line[j])) ++j;
        if (line.compare(j, 2, ">>") == 0) return j;
    }
    return std::string_view::npos;
}

// ------------------------------------------------------------ directive words

struct Token {
    enum Kind { Word, Number, Literal, Op, End, Bad } kind = End;
    // For a Bad token this holds the error message instead, which Evaluator::operand throws as it
    // stands.
    std::string text;   // words upper-cased; literals without their quotes
    char prefix = 0;    // B, X, N, Z before a literal's quote
};

// Splits a directive's operands into tokens. The list from all() is never empty and its last token
// is End or Bad, with neither kind earlier in it. Evaluator::peek and parse_define index without
// bounds checks on the strength of that.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    std::vector<Token> all() {
        std::vector<Token> out;
        for (;;) {
            Token t = next();
            out.push_back(t);
            if (t.kind == Token::End || t.kind == Token::Bad) break;
        }
        return out;
    }

private:
    Token next() {
        while (i_ < s_.size() && (is_blank(s_[i_]) || s_[i_] == ',' || s_[i_] == ';')) ++i_;
        // Text from "*>" on is an inline comment and ends the operands, just as the end of the
        // line does.
        if (i_ >= s_.size() || s_.compare(i_, 2, "*>") == 0) return {Token::End, "", 0};
        char c = s_[i_];
        char prefix = 0;
        // One of these letters is a prefix only with a quote directly after it. In X = 1 the X
        // goes on to be read as a word.
        if ((c == 'B' || c == 'b' || c == 'X' || c == 'x' || c == 'N' || c == 'n' || c == 'Z' || c == 'z') &&
            i_ + 1 < s_.size() && (s_[i_ + 1] == '\'' || s_[i_ + 1] == '"')) {
            prefix = ascii_upper(c);
            c = s_[++i_];
        }
        if (c == '\'' || c == '"') {
            std::string body;
            ++i_;
            for (;;) {
                if (i_ >= s_.size()) return {Token::Bad, "unterminated literal", 0};
                if (s_[i_] == c) {
                    // A doubled quote stands for one quote inside the literal: 'IT''S' gives IT'S.
                    // The other kind of quote needs no doubling.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        body += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                body += s_[i_++];
            }
            return {Token::Literal, body, prefix};
        }
        if (c == '(' || c == ')' || c == '=') {
            ++i_;
            return {Token::Op, std::string(1, c), 0};
        }
        if (c == '<' || c == '>') {
            std::string op(1, c);
            ++i_;
            // Takes the longest operator, so "<=", ">=" and "<>" are one token each. "><" is not
            // an operator and comes out as two tokens.
            if (i_ < s_.size() && (s_[i_] == '=' || (c == '<' && s_[i_] == '>'))) op += s_[i_++];
            return {Token::Op, op, 0};
        }
        // A sign belongs to the number only when a digit or a point touches it. "-5" is one
        // number, while a "-" standing apart is read as a word below.
        bool signed_number = (c == '+' || c == '-') && i_ + 1 < s_.size() &&
                             (platform::ascii_digit(s_[i_ + 1]) || s_[i_ + 1] == '.');
        if (platform::ascii_digit(c) || signed_number ||
            (c == '.' && i_ + 1 < s_.size() && platform::ascii_digit(s_[i_ + 1]))) {
            std::size_t b = i_;
            if (signed_number) ++i_;
            while (i_ < s_.size() && (platform::ascii_digit(s_[i_]) || s_[i_] == '.')) ++i_;
            // A word that merely begins with digits (1ST-PASS) is a word.
            if (i_ < s_.size() && (platform::ascii_alpha(s_[i_]) || s_[i_] == '-' || s_[i_] == '_')) {
                // Going back to the start lets the word branch below read the digits again as part
                // of the name.
                i_ = b;
            } else {
                std::string num(s_.substr(b, i_ - b));
                // "1.5." gives 1.5: the loop above also swallowed the final period, which has to
                // come off before the text is used as a number.
                if (num.back() == '.') {  // a period ending the directive
                    num.pop_back();
                }
                return {Token::Number, num, 0};
            }
        }
        // Bytes from 0x80 up count as letters, so names with non-ASCII characters stay whole. The
        // cast is needed because plain char may be signed, and such bytes would then compare as
        // negative.
        if (platform::ascii_alnum(c) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            std::size_t b = i_;
            while (i_ < s_.size() &&
                   (platform::ascii_alnum(s_[i_]) || s_[i_] == '-' || s_[i_] == '_' ||
                    static_cast<unsigned char>(s_[i_]) >= 0x80))
                ++i_;
            return {Token::Word, upper_ascii(s_.substr(b, i_ - b)), 0};
        }
        if (c == '.') {  // a period ending the directive
            ++i_;
            return next();
        }
        return {Token::Bad, std::string("unexpected character '") + c + "'", 0};
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// ------------------------------------------------------------ values

struct Value {
    // The kind decides how truthy() and compare() treat the value. `text` is also filled for
    // numbers and for booleans read from source, because a comparison of two different kinds falls
    // back on it.
    enum Kind { Number, Text, Boolean } kind = Text;
    double number = 0;
    bool boolean = false;
    std::string text;
};

// Checks the whole string before strtod sees it, since strtod would also accept exponents and stop
// quietly at trailing text. "1E5" is refused here and stays text. `out` is written only on
// success.
bool parse_number(std::string_view s, double& out) {
    if (s.empty()) return false;
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    std::size_t digits = 0, points = 0;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (platform::ascii_digit(s[k])) ++digits;
        else if (s[k] == '.') ++points;
        else return false;
    }
    if (digits == 0 || points > 1) return false;
    // The copy gives strtod the terminating null that a string_view does not promise.
    out = std::strtod(std::string(s).c_str(), nullptr);
    return true;
}

// A quoted literal stays Text even when it holds digits, so '10' is not a number. B'0' and B'1'
// are the exception and become booleans.
Value literal_value(const Token& t) {
    Value v;
    v.text = t.text;
    if (t.prefix == 'B' && (t.text == "0" || t.text == "1")) {
        v.kind = Value::Boolean;
        v.boolean = t.text == "1";
    }
    return v;
}

// The value a symbol holds, read the way a directive literal would be.
Value symbol_value(const std::string& raw) {
    std::string_view s = platform::strip(raw);
    Value v;
    v.text = std::string(s);
    // The order of the tests matters: a bare 10 becomes a number here, while '10' with its quotes
    // fails this test and reaches the literal case below as text.
    if (parse_number(s, v.number)) {
        v.kind = Value::Number;
        return v;
    }
    std::string up = upper_ascii(s);
    if (up == "TRUE" || up == "FALSE") {
        v.kind = Value::Boolean;
        v.boolean = up == "TRUE";
        return v;
    }
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"' ||
                          ((up[0] == 'B' || up[0] == 'X' || up[0] == 'N' || up[0] == 'Z') && s.size() >= 3 &&
                           (s[1] == '\'' || s[1] == '"')))) {
        // The stored text is lexed again to take off the quotes and prefix. Exactly two tokens,
        // the literal and End, mean that nothing else follows; otherwise the raw text stands as
        // the value.
        auto toks = Lexer(s).all();
        if (toks.size() == 2 && toks[0].kind == Token::Literal) return literal_value(toks[0]);
    }
    return v;
}

// Decides a condition made of a value alone. The literal 'FALSE' is non-empty text and so true,
// whereas the word FALSE, or a symbol holding it, is a boolean and false.
bool truthy(const Value& v) {
    switch (v.kind) {
        case Value::Boolean: return v.boolean;
        case Value::Number: return v.number != 0;
        case Value::Text: return !v.text.empty();
    }
    return false;
}

// -1, 0, 1; nullopt when the two cannot be ordered (booleans other than = and <>).
int compare(const Value& a, const Value& b) {
    if (a.kind == Value::Number && b.kind == Value::Number)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    // FALSE orders before TRUE, so two booleans give a result for every operator.
    if (a.kind == Value::Boolean && b.kind == Value::Boolean) return a.boolean == b.boolean ? 0 : (a.boolean ? 1 : -1);
    // Different kinds, and two texts, are compared byte by byte. The number 10 equals '10' but not
    // '10.0', and '9' is greater than '10'.
    int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ------------------------------------------------------------ conditions

class ConditionError {
public:
    explicit ConditionError(std::string m) : message(std::move(m)) {}
    std::string message;
};

// Evaluates one token list from left to right with a single cursor, `p_`. The grammar runs from
// or_expr down to simple, each level calling the next tighter one, so AND binds before OR and NOT
// before both. Errors leave as ConditionError; softer remarks go to `notes_`. The tokens, symbols
// and notes are held by reference and must outlive the object.
class Evaluator {
public:
    Evaluator(const std::vector<Token>& toks, const SymbolTable& symbols, std::vector<std::string>& notes)
        : t_(toks), symbols_(symbols), notes_(notes) {}

    bool condition() {
        bool v = or_expr();
        // Leftover tokens are an error, so "A = 1 B" is refused instead of being decided on its
        // first part.
        if (peek().kind != Token::End) throw ConditionError("unexpected '" + peek().text + "'");
        return v;
    }

    // An operand, then the end of the tokens.
    Value single_operand() {
        Value v = operand();
        if (peek().kind != Token::End) throw ConditionError("unexpected '" + peek().text + "'");
        return v;
    }

    // A >>WHEN object against the subject: a value, or a THRU range.
    bool when_matches(const Value& subject) {
        // The undefined-symbol check in simple() does not apply here: an undefined name is matched
        // as its own text.
        Value lo = operand();
        if (is_word("THRU") || is_word("THROUGH")) {
            ++p_;
            Value hi = operand();
            if (peek().kind != Token::End) throw ConditionError("unexpected '" + peek().text + "'");
            // Both ends are included: for 1 THRU 5, a subject of 5 gives 1 against `lo` and 0
            // against `hi`, which is a match.
            return compare(subject, lo) >= 0 && compare(subject, hi) <= 0;
        }
        if (peek().kind != Token::End) throw ConditionError("unexpected '" + peek().text + "'");
        return compare(subject, lo) == 0;
    }

    // Stays in range because no method moves the cursor past an End or Bad token.
    const Token& peek() const { return t_[p_]; }
    bool at_end() const { return peek().kind == Token::End; }

private:
    static constexpr int kMaxDepth = 200;

    bool is_word(std::string_view w) const { return peek().kind == Token::Word && peek().text == w; }
    bool is_word_at(std::size_t k, std::string_view w) const {
        return p_ + k < t_.size() && t_[p_ + k].kind == Token::Word && t_[p_ + k].text == w;
    }
    bool is_op(std::string_view op) const { return peek().kind == Token::Op && peek().text == op; }

    bool or_expr() {
        bool v = and_expr();
        while (is_word("OR")) {
            ++p_;
            // The right side is evaluated before the two are joined. Writing the call inside the
            // || would skip it when `v` is true, leave its tokens unread and make condition()
            // fail. and_expr does the same for the same reason.
            bool r = and_expr();
            v = v || r;
        }
        return v;
    }

    bool and_expr() {
        bool v = not_expr();
        while (is_word("AND")) {
            ++p_;
            bool r = not_expr();
            v = v && r;
        }
        return v;
    }

    bool not_expr() {
        bool negate = false;
        while (is_word("NOT")) {
            ++p_;
            // Repeated NOTs cancel in pairs. The loop handles them without recursion, so they do
            // not count toward kMaxDepth.
            negate = !negate;
        }
        bool v = primary();
        return negate ? !v : v;
    }

    bool primary() {
        if (is_op("(")) {
            // Each level of parentheses recurses through the whole grammar, so the limit protects
            // the call stack. The 201st open parenthesis throws.
            if (++depth_ > kMaxDepth) throw ConditionError("parentheses nested too deeply");
            ++p_;
            bool v = or_expr();
            if (!is_op(")")) throw ConditionError("missing ')'");
            ++p_;
            --depth_;
            return v;
        }
        return simple();
    }

    // Reads a relational operator at the cursor; "" when there is none.
    std::string relop() {
        if (peek().kind == Token::Op && peek().text != "(" && peek().text != ")") return t_[p_++].text;
        if (is_word("EQUAL") || is_word("EQUALS")) {
            ++p_;
            if (is_word("TO")) ++p_;
            return "=";
        }
        if (is_word("GREATER") || is_word("LESS")) {
            std::string op = is_word("GREATER") ? ">" : "<";
            ++p_;
            if (is_word("THAN")) ++p_;
            // OR is part of the relation only with EQUAL right after it: GREATER THAN OR EQUAL TO
            // gives ">=". Any other OR is left for or_expr.
            if (is_word("OR") && is_word_at(1, "EQUAL")) {
                p_ += 2;
                if (is_word("TO")) ++p_;
                op += "=";
            }
            return op;
        }
        return "";
    }

    // Handles a DEFINED test, a relation or a value alone, in that order. The DEFINED test is a
    // trial read that puts the cursor back when it fails, because "X NOT = 1" and "X NOT DEFINED"
    // begin alike.
    bool simple() {
        const Token& first = peek();
        std::optional<std::string> name;
        if (first.kind == Token::Word && first.text != "TRUE" && first.text != "FALSE") name = first.text;
        std::size_t save = p_;
        // name [IS] [NOT] DEFINED
        if (name) {
            ++p_;
            if (is_word("IS")) ++p_;
            bool negate = false;
            if (is_word("NOT")) {
                ++p_;
                negate = true;
            }
            if (is_word("DEFINED")) {
                ++p_;
                bool defined = lookup(*name) != nullptr;
                return negate ? !defined : defined;
            }
            p_ = save;
        }
        // Must be worked out before operand() runs, which turns an undefined name into its own
        // text and so hides that it was undefined.
        bool undefined_left = name && lookup(*name) == nullptr;
        Value left = operand();
        if (is_word("IS")) ++p_;
        bool negate = false;
        if (is_word("NOT")) {
            // NOT here belongs to a relation only when an operator follows.
            std::size_t s = p_;
            ++p_;
            if (relop_ahead()) {
                negate = true;
            } else {
                // Puts the NOT back, so that it shows up as an unexpected word in condition() and
                // is not silently dropped.
                p_ = s;
            }
        }
        std::size_t before = p_;
        std::string op = relop();
        if (op.empty()) {
            p_ = before;
            if (negate) throw ConditionError("NOT without a relation");
            // An undefined name alone is false. Without this check its substitute text would be
            // non-empty and count as true.
            return undefined_left ? false : truthy(left);
        }
        std::optional<std::string> right_name;
        if (peek().kind == Token::Word && peek().text != "TRUE" && peek().text != "FALSE") right_name = peek().text;
        bool undefined_right = right_name && lookup(*right_name) == nullptr;
        Value right = operand();
        // This false is not turned round by a NOT inside the relation: with X undefined, "X NOT =
        // 1" is false. A NOT in front, as in "NOT X = 1", is applied later by not_expr and gives
        // true.
        if (undefined_left || undefined_right) {
            notes_.push_back("compilation symbol '" + (undefined_left ? *name : *right_name) +
                             "' is not defined; the comparison is taken as false");
            return false;
        }
        int c = compare(left, right);
        bool r = false;
        if (op == "=") r = c == 0;
        else if (op == "<>") r = c != 0;
        else if (op == "<") r = c < 0;
        else if (op == ">") r = c > 0;
        else if (op == "<=") r = c <= 0;
        else if (op == ">=") r = c >= 0;
        else throw ConditionError("unknown operator '" + op + "'");
        return negate ? !r : r;
    }

    // Must accept the same starts as relop(), since simple() uses it to decide whether a NOT
    // belongs to a relation.
    bool relop_ahead() const {
        if (peek().kind == Token::Op && peek().text != "(" && peek().text != ")") return true;
        return is_word("EQUAL") || is_word("EQUALS") || is_word("GREATER") || is_word("LESS");
    }

    Value operand() {
        const Token& t = peek();
        switch (t.kind) {
            case Token::Literal:
                ++p_;
                return literal_value(t);
            case Token::Number: {
                ++p_;
                Value v;
                v.kind = Value::Number;
                v.text = t.text;
                parse_number(t.text, v.number);
                return v;
            }
            case Token::Word: {
                ++p_;
                if (t.text == "TRUE" || t.text == "FALSE") {
                    Value v;
                    v.kind = Value::Boolean;
                    v.boolean = t.text == "TRUE";
                    v.text = t.text;
                    return v;
                }
                const std::string* raw = lookup(t.text);
                // Lets a bare word serve as text: a subject holding ABC matches >>WHEN ABC when no
                // symbol has that name.
                if (!raw) {
                    Value v;
                    v.text = t.text;
                    return v;
                }
                return symbol_value(*raw);
            }
            case Token::Bad:
                throw ConditionError(t.text);
            case Token::End:
                throw ConditionError("operand missing");
            default:
                throw ConditionError("unexpected '" + t.text + "'");
        }
    }

public:
    // Searches from the back, so the latest of several entries with the same name wins. Stored
    // names are upper-cased for the comparison, but the argument must be upper-case already, as
    // word tokens are. The pointer refers into the table, so it must not be kept across a change
    // to it.
    const std::string* lookup(const std::string& upper_name) const {
        for (auto it = symbols_.rbegin(); it != symbols_.rend(); ++it)
            if (upper_ascii(it->first) == upper_name) return &it->second;
        return nullptr;
    }

private:
    const std::vector<Token>& t_;
    const SymbolTable& symbols_;
    std::vector<std::string>& notes_;
    std::size_t p_ = 0;
    int depth_ = 0;
};

// ------------------------------------------------------------ the pass

struct Frame {
    // One open >>IF or >>EVALUATE. At most one branch is active at a time, and `taken` keeps later
    // branches off once one has been chosen.
    bool is_evaluate = false;
    bool parent_active = true;
    // False until a branch is chosen, so text between >>EVALUATE and its first >>WHEN is blanked.
    bool active = false;  // the current branch (includes parent_active)
    bool taken = false;   // some branch already chosen
    bool seen_else = false;
    // Set when the subject is the word TRUE or FALSE itself; each >>WHEN is then read as a
    // condition, not as a value.
    bool subject_boolean = false;
    // Stays false for an undefined or unreadable subject, which leaves >>WHEN OTHER as the one
    // branch that can be chosen.
    bool subject_ok = false;
    Value subject;
    // Line of the opening directive, for warnings given further down.
    std::size_t line = 0;
};

void blank_into(std::string& out, std::string_view content) {
    // One blank for each code point, not each byte: a two-byte letter becomes one blank, and
    // columns counted in characters hold.
    out.append(platform::count_code_points(content), ' ');
}

class Pass {
public:
    Pass(const SymbolTable& symbols, std::vector<std::string>* warnings)
        : symbols_(symbols), warnings_(warnings) {}

    // Copies every line break unchanged, whether the line before it is kept or blanked, so the
    // output has the same lines as the input.
    std::string run(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        std::size_t line_no = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            ++line_no;
            const platform::LineSpan line = platform::line_at(text, pos);
            pos = line.next;
            std::string_view content = text.substr(line.begin, line.end - line.begin);
            std::string_view brk = text.substr(line.end, line.next - line.end);
            bool active = stack_.empty() || stack_.back().active;
            std::size_t d = directive_start(content);
            // Directives are handled in inactive text too; otherwise a nested >>END-IF would be
            // missed and the stack would close the wrong block. A ">>" word not known here gives
            // false, and the line is treated like any other text.
            if (d != std::string_view::npos && handle(content, d, line_no)) {
                blank_into(out, content);
            } else if (active) {
                out.append(content);
            } else {
                blank_into(out, content);
            }
            out.append(brk);
        }
        // Frames still open at the end are reported from the outermost inward, each with the line
        // where it started.
        for (const Frame& f : stack_) {
            warn(f.line, f.is_evaluate ? ">>EVALUATE is not closed by >>END-EVALUATE; its text runs to the end"
                                       : ">>IF is not closed by >>END-IF; its text runs to the end");
        }
        return out;
    }

private:
    void warn(std::size_t line, const std::string& message) {
        if (warnings_) warnings_->push_back("line " + std::to_string(line) + ": " + message);
    }

    bool active() const { return stack_.empty() || stack_.back().active; }

    // Whether the text after a directive word reads as that directive's
    // operands (a dry run: nothing is changed or reported).
    bool reads(const std::string& word, std::string_view text) const {
        std::vector<Token> toks = Lexer(text).all();
        std::vector<std::string> notes;
        Evaluator ev(toks, symbols_, notes);
        try {
            if (word == "IF") {
                ev.condition();
            } else if (word == "EVALUATE" || word == "WHEN") {
                if (toks.size() == 2 && toks[0].kind == Token::Word &&
                    (toks[0].text == "TRUE" || toks[0].text == "FALSE" || toks[0].text == "OTHER"))
                    return true;
                // Whether a >>WHEN holds a condition or a value depends on its >>EVALUATE, which
                // is not looked at here, so either reading is accepted.
                if (word == "WHEN") {
                    Evaluator cond(toks, symbols_, notes);
                    try {
                        cond.condition();
                        return true;
                    } catch (const ConditionError&) {
                    }
                    // Only the syntax counts; the empty subject is a placeholder and the match
                    // result is ignored.
                    ev.when_matches(Value{});
                } else {
                    ev.single_operand();
                }
            } else if (word == "DEFINE") {
                std::string message;
                return parse_define(toks, message).has_value();
            }
        } catch (const ConditionError&) {
            return false;
        }
        return true;
    }

    // Acts on the directive at byte `d` of the line (its ">>"). Returns true
    // when it was a conditional-compilation directive (its line is then
    // blanked).
    bool handle(std::string_view content, std::size_t d, std::size_t line) {
        std::string_view body = content.substr(d + 2);
        std::size_t i = 0;
        while (i < body.size() && is_blank(body[i])) ++i;
        // A period also ends the word, so ">>END-IF." is recognised.
        std::size_t j = i;
        while (j < body.size() && !is_blank(body[j]) && body[j] != '.') ++j;
        std::string word = upper_ascii(body.substr(i, j - i));
        std::string_view rest = body.substr(j);
        // In fixed format, columns 73 and up are an identification area the
        // directive does not reach: read without them when the whole line
        // does not read but the part up to column 72 does.
        const std::size_t rest_at = d + 2 + j;
        // Counts bytes, as a cheap first test; the real column 72 is found next in characters, and
        // the cut must not fall before the operands begin.
        if (content.size() > 72 && (word == "IF" || word == "EVALUATE" || word == "WHEN" || word == "DEFINE")) {
            std::size_t col72 = platform::byte_offset_of(content, 72);
            if (col72 < content.size() && col72 >= rest_at) {
                std::string_view cut = content.substr(rest_at, col72 - rest_at);
                // The whole line is preferred, so a long free-format directive is not cut short.
                // With ">>IF A = 1" and PROG0001 from column 73, the whole fails on the extra word
                // and the cut is used. If neither reads, the whole stays and gives the warning.
                if (!reads(word, rest) && reads(word, cut)) rest = cut;
            }
        }
        if (word == "IF") {
            Frame f;
            f.line = line;
            f.parent_active = active();
            if (f.parent_active) {
                f.active = eval_condition(rest, line, ">>IF");
                f.taken = f.active;
            } else {
                // The condition is not evaluated in inactive text, so it gives no warnings there.
                // The frame is still pushed so that its >>END-IF has something to close.
                f.taken = true;
            }
            stack_.push_back(std::move(f));
        } else if (word == "ELSE") {
            if (stack_.empty() || stack_.back().is_evaluate) {
                warn(line, ">>ELSE without >>IF is ignored");
            } else if (stack_.back().seen_else) {
                warn(line, "second >>ELSE of the >>IF on line " + std::to_string(stack_.back().line) +
                               " is ignored");
            } else {
                Frame& f = stack_.back();
                f.seen_else = true;
                // After a false >>IF, `taken` is false and this branch becomes active; after a
                // true one it stays off. An inactive parent keeps both branches off.
                f.active = f.parent_active && !f.taken;
                f.taken = true;
            }
        } else if (word == "END-IF") {
            if (stack_.empty() || stack_.back().is_evaluate) {
                warn(line, ">>END-IF without >>IF is ignored");
            } else {
                stack_.pop_back();
            }
        } else if (word == "EVALUATE") {
            Frame f;
            f.is_evaluate = true;
            f.line = line;
            f.parent_active = active();
            if (f.parent_active) read_subject(f, rest, line);
            stack_.push_back(std::move(f));
        } else if (word == "WHEN") {
            if (stack_.empty() || !stack_.back().is_evaluate) {
                warn(line, ">>WHEN without >>EVALUATE is ignored");
            } else {
                when(stack_.back(), rest, line);
            }
        } else if (word == "END-EVALUATE") {
            if (stack_.empty() || !stack_.back().is_evaluate) {
                warn(line, ">>END-EVALUATE without >>EVALUATE is ignored");
            } else {
                stack_.pop_back();
            }
        } else if (word == "DEFINE") {
            // A definition inside a branch that is switched off has no effect, but its line is
            // blanked all the same.
            if (active()) define(rest, line);
        } else {
            return false;
        }
        return true;
    }

    // A condition that cannot be read counts as false, so for an >>IF the >>ELSE branch is the one
    // kept.
    bool eval_condition(std::string_view text, std::size_t line, const char* what) {
        std::vector<Token> toks = Lexer(text).all();
        std::vector<std::string> notes;
        Evaluator ev(toks, symbols_, notes);
        bool v = false;
        try {
            v = ev.condition();
        } catch (const ConditionError& e) {
            warn(line, std::string("cannot read the ") + what + " condition (" + e.message +
                           "); it is taken as false");
            return false;
        }
        for (auto& n : notes) warn(line, n);
        return v;
    }

    void read_subject(Frame& f, std::string_view text, std::size_t line) {
        std::vector<Token> toks = Lexer(text).all();
        if (toks.size() == 2 && toks[0].kind == Token::Word && (toks[0].text == "TRUE" || toks[0].text == "FALSE")) {
            f.subject_boolean = true;
            f.subject.kind = Value::Boolean;
            f.subject.boolean = toks[0].text == "TRUE";
            f.subject_ok = true;
            return;
        }
        std::vector<std::string> notes;
        Evaluator ev(toks, symbols_, notes);
        try {
            // A lone undefined name is caught before single_operand(), which would take the name's
            // own text as the subject and could then match a >>WHEN.
            if (toks.size() == 2 && toks[0].kind == Token::Word && !ev.lookup(toks[0].text)) {
                warn(line, "compilation symbol '" + toks[0].text +
                               "' is not defined; no >>WHEN of this >>EVALUATE is selected except OTHER");
                return;
            }
            f.subject = ev.single_operand();
            f.subject_ok = true;
        } catch (const ConditionError& e) {
            warn(line, "cannot read the >>EVALUATE subject (" + e.message +
                           "); only its >>WHEN OTHER can be selected");
        }
    }

    void when(Frame& f, std::string_view text, std::size_t line) {
        std::vector<Token> toks = Lexer(text).all();
        if (toks.size() == 2 && toks[0].kind == Token::Word && toks[0].text == "OTHER") {
            // OTHER is taken where it stands if nothing matched above it; any >>WHEN after it is
            // then off, because `taken` is set.
            f.active = f.parent_active && !f.taken;
            f.taken = true;
            return;
        }
        // Once a branch is taken, later values are not evaluated and cause no warnings.
        if (!f.parent_active || f.taken || !f.subject_ok) {
            f.active = false;
            return;
        }
        bool match = false;
        if (f.subject_boolean) {
            // >>EVALUATE TRUE picks the first condition that holds, >>EVALUATE FALSE the first
            // that does not.
            match = eval_condition(text, line, ">>WHEN") == f.subject.boolean;
        } else {
            std::vector<std::string> notes;
            Evaluator ev(toks, symbols_, notes);
            try {
                match = ev.when_matches(f.subject);
            } catch (const ConditionError& e) {
                warn(line, "cannot read the >>WHEN value (" + e.message + "); it is not selected");
            }
        }
        f.active = match;
        f.taken = match;
    }

    struct DefineOp {
        std::string name;
        enum { Set, Unset, Keep } action = Set;
        std::string value;
    };

    // ">>DEFINE name [AS value | AS OFF | AS PARAMETER] [OVERRIDE]".
    static std::optional<DefineOp> parse_define(const std::vector<Token>& toks, std::string& message) {
        if (toks.empty() || toks[0].kind != Token::Word) {
            message = ">>DEFINE without a symbol name is ignored";
            return std::nullopt;
        }
        DefineOp op;
        op.name = toks[0].text;
        // A name with no AS part is defined as TRUE, so it is true when used alone in a condition.
        op.value = "TRUE";
        std::size_t k = 1;
        // toks[1] exists because a word is never the last token; the same holds after each later
        // step of `k`.
        if (toks[k].kind == Token::Word && toks[k].text == "AS") {
            ++k;
            const Token& v = toks[k];
            if (v.kind == Token::Word && v.text == "OFF") {
                op.action = DefineOp::Unset;
            } else if (v.kind == Token::Word && v.text == "PARAMETER") {
                op.action = DefineOp::Keep;  // keeps the value given from outside
            } else if (v.kind == Token::Literal) {
                // The quotes and prefix are put back so that symbol_value can tell '10', a text,
                // from 10, a number, and can read B'1' as a boolean.
                op.value = v.prefix ? std::string(1, v.prefix) + "'" + v.text + "'" : "'" + v.text + "'";
            } else if (v.kind == Token::Number || v.kind == Token::Word) {
                // A word is stored as written and not looked up: after >>DEFINE A AS B, A holds
                // the text B and not the value of B.
                op.value = v.text;
            } else {
                message = ">>DEFINE " + op.name + " has no value after AS; it is ignored";
                return std::nullopt;
            }
            ++k;
        }
        // OVERRIDE is accepted but changes nothing: a new definition replaces the old one with or
        // without it.
        if (toks[k].kind == Token::Word && toks[k].text == "OVERRIDE") ++k;
        if (toks[k].kind != Token::End) {
            message = ">>DEFINE " + op.name + ": unexpected '" + toks[k].text + "'; the definition is ignored";
            return std::nullopt;
        }
        return op;
    }

    void define(std::string_view text, std::size_t line) {
        std::vector<Token> toks = Lexer(text).all();
        std::string message;
        std::optional<DefineOp> op = parse_define(toks, message);
        if (!op) {
            warn(line, message);
            return;
        }
        // The table is left alone, so a name that was not supplied from outside stays undefined.
        if (op->action == DefineOp::Keep) return;
        // Removing old entries first serves both actions: Set leaves a single entry, and Unset
        // leaves none for lookup() to find.
        erase(op->name);
        if (op->action == DefineOp::Set) symbols_.emplace_back(op->name, op->value);
    }

    void erase(const std::string& upper_name) {
        // Goes from the back, so that removing an entry does not shift the ones still to be looked
        // at. It does not stop at the first hit, since an older duplicate would otherwise come
        // back into force.
        for (std::size_t i = symbols_.size(); i-- > 0;)
            if (upper_ascii(symbols_[i].first) == upper_name) symbols_.erase(symbols_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // The pass's own copy: >>DEFINE changes it and leaves the caller's table as it was.
    SymbolTable symbols_;
    // May be null, in which case warn() drops the messages.
    std::vector<std::string>* warnings_;
    // Open blocks, innermost last; when empty, the text is active.
    std::vector<Frame> stack_;
};

}  // namespace

// Each call starts with the given symbols and no open blocks, so definitions do not carry over
// from one text to the next.
std::string preprocess_conditional_compilation(std::string_view text, const SymbolTable& symbols,
                                               std::vector<std::string>* warnings) {
    TRELLAN_PROFILE_SCOPE("preprocess_conditional_compilation");
    // Text without a ">>" cannot hold a directive and is returned unchanged, without the
    // line-by-line walk.
    if (text.find(">>") == std::string_view::npos) return std::string(text);
    return Pass(symbols, warnings).run(text);
}

}  // namespace trellan::preprocess
