/*
 * Turns the flat words of a condition into a tree of AND and OR nodes over relation, class, sign,
 * condition-name and raw-text leaves. The words are first normalised, so that each comparison is
 * one word, and a Builder then works on index ranges of that one list: it strips outer
 * parentheses, splits at OR, then at AND, and reads what is left as a leaf. Leaves are read left
 * to right, because the last full relation is remembered as shared state and supplies the subject
 * and operator of shortened relations after it. Small helpers at the end also serve callers that
 * hold plain word lists.
 */
#include "parsers/statements/conditions.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "lexer/vocabulary.h"
#include "platform/text.h"

namespace trellan::parsers::statements {

using lexer::TokenType;

namespace {

// The values are the operator names stored in the tree, so "=" and EQUAL give the same node. Keys
// are upper-case; look words up after upper-casing them.
const std::unordered_map<std::string, std::string>& comparison_ops() {
    static const std::unordered_map<std::string, std::string> ops = {
        {"=", "EQUAL"},         {"EQUAL", "EQUAL"},           {">", "GREATER"},
        {"GREATER", "GREATER"}, {"<", "LESS"},                {"LESS", "LESS"},
        {">=", "GREATER_OR_EQUAL"}, {"<=", "LESS_OR_EQUAL"},  {"<>", "NOT_EQUAL"},
    };
    return ops;
}

// Keys are "NOT", one space and the next word in upper case, which is how
// normalize_condition_tokens composes its lookup. The result is the opposite operator: NOT <
// becomes GREATER_OR_EQUAL.
const std::unordered_map<std::string, std::string>& negated_ops() {
    static const std::unordered_map<std::string, std::string> ops = {
        {"NOT EQUAL", "NOT_EQUAL"},        {"NOT =", "NOT_EQUAL"},        {"NOT LESS", "GREATER_OR_EQUAL"},
        {"NOT <", "GREATER_OR_EQUAL"},     {"NOT GREATER", "LESS_OR_EQUAL"}, {"NOT >", "LESS_OR_EQUAL"},
    };
    return ops;
}

const std::unordered_set<std::string>& class_sign_words() {
    static const std::unordered_set<std::string> words = {
        "NUMERIC", "ALPHABETIC", "ALPHABETIC-UPPER", "ALPHABETIC-LOWER", "DBCS", "KANJI",
        "POSITIVE", "NEGATIVE", "ZERO", "ZEROS", "ZEROES"};
    return words;
}

// Normalised words come back through here, so the three names that normalisation produces but that
// are not keys of comparison_ops have to be accepted as well.
bool is_relation_word(const std::string& upper) {
    return comparison_ops().count(upper) || upper == "NOT_EQUAL" || upper == "GREATER_OR_EQUAL" ||
           upper == "LESS_OR_EQUAL";
}

// "^[A-Za-z][A-Za-z0-9-]*$" (a single trailing line feed accepted).
bool is_identifier_text(std::string_view s) {
    if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!alpha(s[0])) return false;
    for (char c : s.substr(1))
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

// Length of "GREATER|LESS [THAN] OR EQUAL [TO]" at `i` (0 when absent).
std::size_t or_equal_phrase(const std::vector<std::string>& up, std::size_t i) {
    if (i >= up.size() || (up[i] != "GREATER" && up[i] != "LESS")) return 0;
    std::size_t j = i + 1;
    if (j < up.size() && up[j] == "THAN") ++j;
    // Both words must be there: in "GREATER THAN OR EQUAL TO 5" the length is 5, while "GREATER OR
    // B" gives 0, so its OR stays a logical operator.
    if (j + 1 < up.size() && up[j] == "OR" && up[j + 1] == "EQUAL") {
        j += 2;
        if (j < up.size() && up[j] == "TO") ++j;
        return j - i;
    }
    return 0;
}

std::string join(const std::vector<std::string>& w, std::size_t b, std::size_t e) {
    std::string out;
    for (std::size_t i = b; i < e; ++i) {
        if (i > b) out.push_back(' ');
        out += w[i];
    }
    return out;
}

std::string trimmed(const std::string& s) { return std::string(platform::strip(s)); }

// The working list of one condition, with the parenthesis matches computed
// once.
// The operator of NOT (subject op object).
std::string negated_relation(const std::string& op) {
    // The input must be one of the six stored operator names; any other text gives an empty
    // string.
    if (op == "EQUAL") return "NOT_EQUAL";
    if (op == "NOT_EQUAL") return "EQUAL";
    if (op == "GREATER") return "LESS_OR_EQUAL";
    if (op == "LESS") return "GREATER_OR_EQUAL";
    if (op == "GREATER_OR_EQUAL") return "LESS";
    if (op == "LESS_OR_EQUAL") return "GREATER";
    return {};
}

// A literal as the condition words carry it: a quoted literal, a number
// (with its sign or a leading decimal point) or a figurative constant.
bool is_literal_text(const std::string& word, const std::string& up) {
    if (word.empty()) return false;
    const char c = word[0];
    if (c == '\'' || c == '"') return true;
    // Every character is checked, so 12.50 and 1E5 pass, while 01-REC fails at the R and is
    // treated as a name.
    if (c >= '0' && c <= '9') {
        // A number, not a word such as 01-REC.
        for (char d : word)
            if (!((d >= '0' && d <= '9') || d == '.' || d == ',' || d == '+' || d == '-' || d == 'E' || d == 'e'))
                return false;
        return true;
    }
    // The digit after the first character is required, so a lone "-" or "+" is an operator and no
    // literal.
    if ((c == '-' || c == '+' || c == '.' || c == ',') && word.size() > 1 && word[1] >= '0' && word[1] <= '9')
        return true;
    return lexer::is_figurative_upper(up);
}

// Works on index ranges [b, e) of one word list instead of copying sublists. One instance serves
// one condition, because the remembered relation carries over from leaf to leaf.
class Builder {
public:
    Builder(std::vector<std::string> words, const models::SourceLocation& location, const DeclaredNames& names,
            std::string* error)
        : w_(std::move(words)), location_(location), names_(names), error_(error) {
        up_.reserve(w_.size());
        for (const auto& s : w_) up_.push_back(platform::upper(s));
        // An unmatched parenthesis keeps npos, which equals no real index, so strip will not
        // remove it.
        match_.assign(w_.size(), npos);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < w_.size(); ++i) {
            if (w_[i] == "(") open.push_back(i);
            else if (w_[i] == ")" && !open.empty()) {
                // The innermost open parenthesis closes first: for "( A ( I ) )" the entry at 2
                // becomes 4 and the entry at 0 becomes 5.
                match_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    // The depth grows by one for each fold entered, not for each parenthesis, since strip removes
    // a whole run such as ((A)) in one call. An empty range gives null, which fold uses to detect
    // a missing half.
    std::unique_ptr<CobolExpression> build(std::size_t b, std::size_t e, int depth) {
        strip(b, e);
        if (b >= e) return nullptr;
        if (depth > kMaxConditionDepth) return catch_all(b, e);
        // OR binds looser than AND, so it is split first: A OR B AND C becomes A OR (B AND C).
        std::vector<std::size_t> ors = top_level(b, e, "OR");
        if (!ors.empty()) return fold(b, e, ors, "OR", depth);
        return after_or(b, e, depth);
    }

    std::size_t size() const { return w_.size(); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Strips parentheses that enclose the whole range.
    void strip(std::size_t& b, std::size_t& e) const {
        while (e - b >= 2 && w_[b] == "(" && w_[e - 1] == ")") {
            // The first parenthesis must close exactly at the end (then the
            // inside is balanced too).
            if (match_[b] != e - 1) return;
            ++b;
            --e;
        }
    }

    // Collects positions in ascending order, which fold relies on for its segments. Parentheses
    // are compared as written and the operator in upper case, so "or" is found too.
    std::vector<std::size_t> top_level(std::size_t b, std::size_t e, const char* op) const {
        std::vector<std::size_t> out;
        long depth = 0;
        for (std::size_t i = b; i < e; ++i) {
            if (w_[i] == "(") ++depth;
            else if (w_[i] == ")") --depth;
            else if (depth == 0 && up_[i] == op) out.push_back(i);
        }
        return out;
    }

    // Left-associative chain over the operator positions: the same tree the
    // split at the rightmost operator gives, built without recursion along
    // the chain. A split whose half builds nothing is abandoned for that
    // prefix, which then goes to the next step as a whole.
    std::unique_ptr<CobolExpression> fold(std::size_t b, std::size_t e, const std::vector<std::size_t>& ops,
                                          const char* op, int depth) {
        // The halves must be built from left to right, because a later leaf may take its subject
        // and operator from an earlier one.
        std::unique_ptr<CobolExpression> acc = build(b, ops[0], depth + 1);
        for (std::size_t j = 0; j < ops.size(); ++j) {
            // For A OR B OR C the operators stand at 1 and 3 and the range ends at 5, so the
            // segments are [0,1), [2,3) and [4,5), giving (A OR B) OR C.
            std::size_t seg_end = j + 1 < ops.size() ? ops[j + 1] : e;
            std::unique_ptr<CobolExpression> right = build(ops[j] + 1, seg_end, depth + 1);
            if (acc && right) {
                auto node = std::make_unique<LogicalExpression>(op, location_);
                node->set_left_condition(std::move(acc));
                node->set_right_condition(std::move(right));
                acc = std::move(node);
            } else {
                // A failed OR split may still hold an AND, so the prefix goes on to after_or; a
                // failed AND split has only leaf left.
                acc = std::string_view(op) == "OR" ? after_or(b, seg_end, depth + 1) : leaf(b, seg_end);
            }
        }
        return acc;
    }

    std::unique_ptr<CobolExpression> after_or(std::size_t b, std::size_t e, int depth) {
        std::vector<std::size_t> ands = top_level(b, e, "AND");
        if (!ands.empty()) return fold(b, e, ands, "AND", depth);
        return leaf(b, e);
    }

    // Keeps the words readable when no structure can be given. The text is joined from the
    // normalised words, so "NOT > 3" is stored as "LESS_OR_EQUAL 3".
    std::unique_ptr<CobolExpression> catch_all(std::size_t b, std::size_t e) const {
        auto node = std::make_unique<ConditionalExpression>("COMPARISON", location_);
        node->set_metadata("raw_condition", join(w_, b, e));
        return node;
    }

    std::unique_ptr<CobolExpression> leaf(std::size_t b, std::size_t e) {
        if (b >= e) return nullptr;
        // A lone NOT has nothing to negate; it fails the tests below and ends as raw text.
        if (up_[b] == "NOT" && e - b >= 2) {
            // NOT before the object of an abbreviated relation negates
            // that relation; the operator carried on stays the same.
            if (!last_op_.empty() && abbreviated_object(b + 1, e))
                return relation(last_subject_, negated_relation(last_op_), b + 1, e, false);
            // Any other NOT negates the whole (sub)condition; the
            // vocabulary has no NOT node, so it stays text.
            forget_relation();
            return catch_all(b, e);
        }
        // The first relation word splits the leaf: the words before it are the subject and those
        // after it the object.
        for (std::size_t i = b; i < e; ++i) {
            const std::string& u = up_[i];
            if (!is_relation_word(u)) continue;
            auto it = comparison_ops().find(u);
            // A normalised name such as LESS_OR_EQUAL has no map entry and is already in stored
            // form.
            std::string op_name = it != comparison_ops().end() ? it->second : u;
            std::vector<std::string> left;
            for (std::size_t k = b; k < i; ++k)
                if (up_[k] != "IS") left.push_back(w_[k]);
            std::string lhs = trimmed(join(left, 0, left.size()));
            if (lhs.empty()) {
                // The subject of the relation before it, when there is one.
                if (last_op_.empty()) {
                    note_error("a relation has no subject");
                    break;
                }
                // In A = 1 OR > 5 the second leaf opens with its operator and takes the subject A.
                // It then becomes the relation that later abbreviations follow.
                lhs = last_subject_;
            }
            return relation(std::move(lhs), std::move(op_name), i + 1, e, true);
        }
        // In A = 1 OR 2 the second leaf is the object alone and becomes A EQUAL 2. This has to
        // come before the unary test, which would read a data name as a condition name.
        if (!last_op_.empty() && abbreviated_object(b, e)) return relation(last_subject_, last_op_, b, e, false);
        // A class, sign or condition-name leaf breaks the chain: in A = 1 OR B-OK OR 2, with B-OK
        // a condition name, the 2 no longer finds a subject and becomes raw text.
        forget_relation();
        std::vector<std::string> cleaned(w_.begin() + static_cast<long>(b), w_.begin() + static_cast<long>(e));
        if (auto unary = _build_unary_condition(cleaned, location_)) {
            unary->set_metadata("raw_condition", join(w_, b, e));
            return unary;
        }
        return catch_all(b, e);
    }

    // A relation on the words [b, e) as its object; `carry` makes it the
    // relation whose subject and operator later abbreviations take.
    std::unique_ptr<CobolExpression> relation(std::string lhs, std::string op, std::size_t b, std::size_t e,
                                              bool carry) {
        std::string rhs = trimmed(join(w_, b, e));
        // The fault is noted, but the relation is still built with the sign as the end of its
        // object.
        if (e > b && (w_[e - 1] == "-" || w_[e - 1] == "+")) note_error("a sign has nothing after it");
        if (carry) {
            // The operator is copied here before it is moved into the node below; swapping the two
            // steps would store a moved-from string.
            last_subject_ = lhs;
            last_op_ = op;
        }
        auto node = std::make_unique<ConditionalExpression>(std::move(op), location_);
        node->set_left_operand(std::move(lhs));
        // A relation with nothing after its operator leaves the right operand unset instead of
        // storing an empty text.
        if (!rhs.empty()) node->set_right_operand(std::move(rhs));
        return node;
    }

    // Whether [b, e) can stand alone as the object of an abbreviated
    // relation: it opens with a literal, or with a name the DATA DIVISION
    // declares as a data item (a condition name or an unknown name is a
    // condition of its own).
    bool abbreviated_object(std::size_t b, std::size_t e) const {
        if (b >= e) return false;
        // A literal may be followed by further words, as in ALL 'X', but apart from ALL not
        // directly by "(".
        if (is_literal_text(w_[b], up_[b])) return e - b == 1 || up_[b] == "ALL" || w_[b + 1] != "(";
        if (!is_identifier_text(w_[b]) || class_sign_words().count(up_[b])) return false;
        // A name may stand alone or be followed by a parenthesised group. With other words behind
        // it, as in B IS POSITIVE, it is a condition of its own.
        if (e - b > 1 && w_[b + 1] != "(") return false;
        // The data names include the condition names, so those have to be excluded separately.
        // Without a data name set, a name is not accepted here, though literals still are.
        return names_.data_names && names_.data_names->count(up_[b]) &&
               !(names_.condition_names && names_.condition_names->count(up_[b]));
    }

    void forget_relation() {
        last_subject_.clear();
        last_op_.clear();
    }

    void note_error(std::string message) {
        // The first fault wins, so later ones do not overwrite it; a null pointer means the caller
        // wants no messages.
        if (error_ && error_->empty()) *error_ = std::move(message);
    }


    std::vector<std::string> w_;
    // Upper-case copy of w_ with the same indexes: keywords are compared here, while stored text
    // comes from w_.
    std::vector<std::string> up_;
    // For each "(" the index of its ")", and npos for other words and unmatched parentheses.
    std::vector<std::size_t> match_;
    models::SourceLocation location_;
    DeclaredNames names_;
    std::string* error_;
    // The subject and operator of the last complete relation, for the
    // abbreviated ones after it; empty when there is none.
    std::string last_subject_;
    std::string last_op_;
};

}  // namespace

bool starts_signed_literal(const lexer::Token& sign, const lexer::Token* next, std::string_view previous) {
    if (sign.type != TokenType::MINUS && sign.type != TokenType::PLUS) return false;
    // A number can also arrive as a LEVEL_NUMBER token, so both kinds count as digits.
    if (!next || (next->type != TokenType::NUMERIC_LITERAL && next->type != TokenType::LEVEL_NUMBER) ||
        next->value.empty())
        return false;
    // The number must start one column after the sign, so "- 5" stays two words.
    if (next->location.line != sign.location.line || next->location.column != sign.location.column + 1 ||
        next->location.file != sign.location.file)
        return false;
    if (previous.empty()) return true;
    // After an operand (a name, a number, a literal or a closing
    // parenthesis) the sign is an operator.
    static const std::unordered_set<std::string> operand_starts = {
        "(", "=", ">", "<", ">=", "<=", "<>", "+", "-", "*", "/", "**", ",", "AND", "OR", "NOT", "IS",
        "EQUAL", "GREATER", "LESS", "THAN", "TO", "THRU", "THROUGH", "NOT_EQUAL", "GREATER_OR_EQUAL",
        "LESS_OR_EQUAL"};
    // After "=" the text -5 is a literal, while after a name such as A the same tokens are a
    // subtraction.
    return operand_starts.count(platform::upper(previous)) != 0;
}

// The apostrophes let later steps tell the literal 'AND' from the operator AND.
std::string condition_token_text(const lexer::Token& token) {
    if (token.type == TokenType::STRING_LITERAL) {
        // The quote style is unified to apostrophes and any prefix is kept: the value IT'S becomes
        // 'IT''S'.
        std::string out = lexer::literal_prefix(token) + "'";
        for (char c : token.value) {
            out.push_back(c);
            if (c == '\'') out.push_back('\'');
        }
        out.push_back('\'');
        return out;
    }
    if (!token.value.empty()) return token.value;
    return std::to_string(static_cast<int>(token.type));
}

// A single left-to-right pass. Longer phrases are tried before shorter ones, since a short match
// would leave words behind that mean something else on their own.
std::vector<std::string> normalize_condition_tokens(const std::vector<std::string>& tokens) {
    std::vector<std::string> up;
    up.reserve(tokens.size());
    for (const auto& t : tokens) up.push_back(platform::upper(t));
    std::vector<std::string> out;
    out.reserve(tokens.size());
    std::size_t i = 0;
    const std::size_t n = tokens.size();
    // Drops at most one filler word after an operator: EQUAL TO and GREATER THAN become one word
    // each.
    auto skip_noise = [&]() {
        if (i < n && (up[i] == "TO" || up[i] == "THAN")) ++i;
    };
    while (i < n) {
        const std::string& tok = up[i];
        if (tok == "NOT" && i + 1 < n) {
            // This must come before the two-word lookup. Otherwise NOT GREATER THAN OR EQUAL TO 5
            // would match NOT GREATER and leave its OR to be read as a logical operator.
            if (std::size_t len = or_equal_phrase(up, i + 1)) {
                // NOT GREATER THAN OR EQUAL TO: LESS; NOT LESS ... : GREATER.
                out.push_back(up[i + 1] == "GREATER" ? "LESS" : "GREATER");
                // One for NOT plus the phrase: NOT GREATER THAN OR EQUAL TO advances by 6 words.
                i += 1 + len;
                continue;
            }
            auto it = negated_ops().find("NOT " + up[i + 1]);
            if (it != negated_ops().end()) {
                out.push_back(it->second);
                i += 2;
                skip_noise();
                continue;
            }
        }
        if (i + 1 < n) {
            // Joins operators that arrive as two words, such as ">" and "=", before the first half
            // can be taken as an operator of its own.
            std::string pair = tok + up[i + 1];
            if (pair == ">=" || pair == "<=" || pair == "<>") {
                out.push_back(pair);
                i += 2;
                continue;
            }
        }
        if (std::size_t len = or_equal_phrase(up, i)) {
            out.push_back(tok == "GREATER" ? "GREATER_OR_EQUAL" : "LESS_OR_EQUAL");
            i += len;
            continue;
        }
        // Words that are not folded keep their spelling, so names and literals reach the tree as
        // written.
        out.push_back(tokens[i]);
        ++i;
        // The reference still names the word just pushed, because it was bound before the index
        // moved on.
        if (comparison_ops().count(tok)) skip_noise();
    }
    return out;
}

std::unique_ptr<CobolExpression> build_condition_expression(const std::vector<std::string>& tokens,
                                                            const models::SourceLocation& location,
                                                            const DeclaredNames& names, std::string* error) {
    if (tokens.empty()) return nullptr;
    // The Builder lives for this call, so no remembered relation leaks from one condition into the
    // next.
    Builder builder(normalize_condition_tokens(tokens), location, names, error);
    return builder.build(0, builder.size(), 0);
}

std::vector<std::string> strip_enclosing_parens(const std::vector<std::string>& tokens) {
    std::vector<std::string> out = tokens;
    // One enclosing pair goes per pass: "( ( A ) )" takes two passes to reach "A", and "( )" ends
    // as an empty list.
    while (out.size() >= 2 && out.front() == "(" && out.back() == ")") {
        long depth = 0;
        bool early = false;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == "(") ++depth;
            else if (out[i] == ")") {
                --depth;
                // Reaching zero before the last word means the first parenthesis closes early, as
                // in "( A ) OR ( B )", so the outer two are no pair.
                if (depth == 0 && i + 1 < out.size()) {
                    early = true;
                    break;
                }
            }
        }
        if (early || depth != 0) return out;
        out = std::vector<std::string>(out.begin() + 1, out.end() - 1);
    }
    return out;
}

// Later matches overwrite earlier ones, which yields the rightmost. Just the tokens are
// upper-cased, so op must be passed in upper case.
std::optional<std::size_t> find_top_level_operator(const std::vector<std::string>& tokens, const std::string& op) {
    long depth = 0;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == "(") ++depth;
        else if (tokens[i] == ")") --depth;
        else if (depth == 0 && platform::upper(tokens[i]) == op) found = i;
    }
    return found;
}

std::unique_ptr<ConditionalExpression> _build_unary_condition(const std::vector<std::string>& cleaned,
                                                              const models::SourceLocation& location) {
    if (cleaned.empty()) return nullptr;
    std::vector<std::string> upper;
    upper.reserve(cleaned.size());
    for (const auto& s : cleaned) upper.push_back(platform::upper(s));
    // The class or sign word must come last and have something before it; a lone NUMERIC is no
    // condition.
    if (cleaned.size() >= 2 && class_sign_words().count(upper.back())) {
        std::string class_word = upper.back();
        std::size_t end = cleaned.size() - 1;
        bool negated = false;
        // For AMOUNT IS NOT NUMERIC the end moves from 3 to 2, the IS is skipped, and the node is
        // "IS NOT NUMERIC" on AMOUNT.
        if (end > 0 && upper[end - 1] == "NOT") {
            negated = true;
            --end;
        }
        std::string operand;
        bool any = false;
        for (std::size_t i = 0; i < end; ++i) {
            if (upper[i] == "IS") continue;
            if (any) operand.push_back(' ');
            operand += cleaned[i];
            any = true;
        }
        // With nothing but IS and NOT before the class word there is no operand to test, so no
        // node is made.
        if (!any) return nullptr;
        auto node = std::make_unique<ConditionalExpression>((negated ? "IS NOT " : "IS ") + class_word, location);
        node->set_left_operand(operand);
        return node;
    }
    // A single plain name is taken as a condition name without a lookup, so callers must rule out
    // data names first, as Builder::leaf does.
    if (cleaned.size() == 1 && is_identifier_text(cleaned[0]) && upper[0] != "NOT" &&
        !class_sign_words().count(upper[0])) {
        auto node = std::make_unique<ConditionalExpression>("CONDITION_NAME", location);
        node->set_left_operand(cleaned[0]);
        return node;
    }
    return nullptr;
}

}  // namespace trellan::parsers::statements
