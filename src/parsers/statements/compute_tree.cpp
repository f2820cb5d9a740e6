/*
 * Builds an expression tree from a flat list of token texts by recursive descent. The entry point
 * at the end drops blank tokens, joins split power signs and hands the list to a parser whose
 * methods run from the loosest binding to the tightest: sums, products, signs, powers, then single
 * operands. They share one cursor that moves forward only. Function arguments go to a nested
 * parser that carries the nesting depth on. A syntax error is thrown from wherever it is found and
 * becomes a null result at the entry point.
 */
#include "parsers/statements/compute_tree.h"

#include <new>
#include <exception>
#include <string_view>
#include <utility>

#include "platform/text.h"

namespace trellan::parsers::statements {

using models::statements::ArithmeticExpression;
using models::statements::CobolExpression;
using models::statements::ExprValue;
using models::statements::FunctionCall;
using models::statements::Location;

namespace {

// The signal that the tokens cannot be read as an expression; never leaves
// this file.
struct ExpressionSyntaxError {
    // Also compared in parse_function_call, so the wording of the depth error must be the same
    // there and in DepthGuard.
    std::string reason;
};

bool is_blank(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    return true;
}

bool is_binary_op(std::string_view t) { return t == "+" || t == "-" || t == "*" || t == "/" || t == "**"; }

bool starts_with_letter(const std::string& t) {
    if (t.empty()) return false;
    unsigned char c = static_cast<unsigned char>(t[0]);
    // Bytes from 0x80 up count as letters, so a name that begins with a non-ASCII character can
    // take a subscript group too. Without the cast to unsigned, such bytes could be negative and
    // fail the test.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool is_function_word(const std::string& t) {
    if (t.size() != 8) return false;
    static constexpr std::string_view word = "FUNCTION";
    for (std::size_t i = 0; i < 8; ++i)
        if (platform::ascii_upper(t[i]) != word[i]) return false;
    return true;
}

// Joins the half-open range from..to with single spaces; a end past the list is cut back to its
// size.
std::string join(const std::vector<std::string>& parts, std::size_t from = 0, std::size_t to = std::string::npos) {
    std::string out;
    if (to > parts.size()) to = parts.size();
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out.push_back(' ');
        out += parts[i];
    }
    return out;
}

class ExpressionTreeParser {
public:
    // The token list is held by reference and must outlive the parser. A nested parser passes the
    // depth already reached, not zero.
    ExpressionTreeParser(const std::vector<std::string>& tokens, const Location& location, int depth = 0)
        : tokens_(tokens), location_(location), depth_(depth) {}

    // The whole list as an expression node (a lone leaf wrapped).
    std::unique_ptr<CobolExpression> parse() {
        ExprValue v = parse_full();
        if (auto* node = std::get_if<std::unique_ptr<CobolExpression>>(&v)) return std::move(*node);
        // Callers get a node even for a lone operand: the token A becomes an OPERAND node with the
        // single operand A.
        auto wrapper = std::make_unique<CobolExpression>("OPERAND", location_);
        if (auto* text = std::get_if<std::string>(&v)) wrapper->operands.push_back(std::move(*text));
        return wrapper;
    }

    // Demands that the whole list is used up: for A B the expression ends after A, and B raises
    // the error.
    ExprValue parse_full() {
        ExprValue v = parse_expression();
        if (const std::string* t = peek()) throw ExpressionSyntaxError{"trailing token '" + *t + "'"};
        return v;
    }

private:
    const std::string* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
    // Has no bounds check, so peek() must have returned a token first.
    std::string advance() { return tokens_[pos_++]; }

    ExprValue binary(const std::string& op, ExprValue left, ExprValue right) {
        auto node = std::make_unique<ArithmeticExpression>(op, location_);
        node->set_left_operand(std::move(left));
        node->set_right_operand(std::move(right));
        return node;
    }

    // Guards every level that can nest: a parenthesised expression, an
    // exponent, a function argument.
    struct DepthGuard {
        explicit DepthGuard(int& d) : depth(d) {
            // When this throws, the destructor does not run and the count stays raised; that error
            // ends the whole tree, so the count is not used again.
            if (++depth > kMaxExpressionDepth) throw ExpressionSyntaxError{"expression nested too deeply"};
        }
        ~DepthGuard() { --depth; }
        int& depth;
    };

    // Folds to the left as it reads: 10 - 4 - 3 becomes (10 - 4) - 3, which is 3 and not 9.
    ExprValue parse_expression() {
        DepthGuard guard(depth_);
        ExprValue left = parse_term();
        while (const std::string* t = peek()) {
            if (*t != "+" && *t != "-") break;
            std::string op = advance();
            ExprValue right = parse_term();
            left = binary(op, std::move(left), std::move(right));
        }
        return left;
    }

    // Takes its operands from parse_unary and stops at + or -, so in A + B * C the product is
    // complete before the sum is built.
    ExprValue parse_term() {
        ExprValue left = parse_unary();
        while (const std::string* t = peek()) {
            if (*t != "*" && *t != "/") break;
            std::string op = advance();
            ExprValue right = parse_unary();
            left = binary(op, std::move(left), std::move(right));
        }
        return left;
    }

    // Prefix signs are counted, not recursed into, so a long run of them
    // costs no stack.
    ExprValue parse_unary() {
        std::vector<bool> negations;  // in source order, first outermost
        while (const std::string* t = peek()) {
            if (*t == "-") negations.push_back(true);
            else if (*t == "+") negations.push_back(false);
            else break;
            ++pos_;
        }
        // The power is read before the signs are applied, so -2 ** 2 becomes NEGATE of 2 ** 2,
        // that is -4.
        ExprValue v = parse_power();
        // Wraps from the innermost sign outwards. A plus leaves no node, so - + - A gives two
        // nested NEGATE nodes.
        for (auto it = negations.rbegin(); it != negations.rend(); ++it) {
            if (!*it) continue;
            auto node = std::make_unique<ArithmeticExpression>("NEGATE", location_);
            node->set_right_operand(std::move(v));
            v = std::move(node);
        }
        return v;
    }

    ExprValue parse_power() {
        ExprValue base = parse_primary();
        if (const std::string* t = peek(); t && *t == "**") {
            ++pos_;
            // The exponent may carry a sign, as in A ** -B, and may hold a further **. That
            // recursion does not pass through parse_expression, so it needs a guard of its own.
            DepthGuard guard(depth_);
            ExprValue exponent = parse_unary();
            return binary("**", std::move(base), std::move(exponent));
        }
        return base;
    }

    ExprValue parse_primary() {
        const std::string* t = peek();
        if (!t) throw ExpressionSyntaxError{"unexpected end of expression"};
        // Parentheses leave no node; the grouping shows only in the shape of the tree. The closing
        // one must follow the inner expression directly.
        if (*t == "(") {
            ++pos_;
            ExprValue inner = parse_expression();
            const std::string* close = peek();
            if (!close || *close != ")") throw ExpressionSyntaxError{"missing closing parenthesis"};
            ++pos_;
            return inner;
        }
        // Must come before the leaf case, which would take FUNCTION for a data name.
        if (is_function_word(*t)) return parse_function_call();
        if (is_binary_op(*t) || *t == ")" || *t == ",") throw ExpressionSyntaxError{"unexpected token '" + *t + "'"};
        std::string leaf = advance();
        // A group after a name belongs to the operand's text: A ( 1 ) becomes one leaf, "A ( 1 )".
        // After a number the parenthesis is left unread, and parse_full rejects it as trailing.
        if (starts_with_letter(leaf)) {
            if (const std::string* n = peek(); n && *n == "(") {
                std::vector<std::string> group = consume_balanced_group();
                for (const std::string& g : group) {
                    leaf.push_back(' ');
                    leaf += g;
                }
            }
        }
        return leaf;
    }

    // The next token must be "(", as otherwise the count is zero after one token and that token
    // alone is returned. The result includes the outer parentheses.
    std::vector<std::string> consume_balanced_group() {
        std::vector<std::string> group;
        int depth = 0;
        while (true) {
            const std::string* t = peek();
            if (!t) throw ExpressionSyntaxError{"unbalanced parentheses"};
            group.push_back(advance());
            if (group.back() == "(") ++depth;
            else if (group.back() == ")") --depth;
            if (depth == 0) return group;
        }
    }

    ExprValue parse_function_call() {
        ++pos_;  // FUNCTION
        const std::string* name = peek();
        if (!name || is_binary_op(*name) || *name == "(" || *name == ")" || *name == ",")
            throw ExpressionSyntaxError{"FUNCTION requires a function name"};
        auto call = std::make_unique<FunctionCall>(advance(), location_);
        if (const std::string* n = peek(); n && *n == "(") {
            std::vector<std::string> group = consume_balanced_group();
            // Strips the outer parentheses; a balanced group holds at least those two tokens, so
            // the range is valid.
            std::vector<std::string> inner(group.begin() + 1, group.end() - 1);
            // Raised before the nested parser copies the count, so functions within functions add
            // up towards the same limit.
            DepthGuard guard(depth_);
            for (std::vector<std::string>& piece : split_top_level_commas(inner)) {
                // An empty list still yields one empty piece, so FUNCTION X ( ) ends up with no
                // arguments.
                if (piece.empty()) continue;
                ExpressionTreeParser sub(piece, location_, depth_);
                try {
                    call->add_argument(sub.parse_full());
                } catch (const ExpressionSyntaxError& e) {
                    // Too deep is no reading of the argument as text: it ends
                    // the whole tree.
                    if (e.reason == "expression nested too deeply") throw;
                    // An argument that is no single expression, such as A B, is kept as plain text
                    // and does not fail the call.
                    call->add_argument(join(piece));
                }
            }
        }
        return std::unique_ptr<CobolExpression>(std::move(call));
    }

    const std::vector<std::string>& tokens_;
    Location location_;
    std::size_t pos_ = 0;
    // Counts the levels open now, including those of the parsers around this one.
    int depth_;
};

}  // namespace

const std::vector<std::string>& expression_binary_ops() {
    // The same five operators as in is_binary_op; a change to one list needs the same change in
    // the other.
    static const std::vector<std::string> ops = {"+", "-", "*", "/", "**"};
    return ops;
}

// Commas inside parentheses do not split: A , F ( B , C ) gives two groups, A and F ( B , C ). The
// separating commas are dropped, and there is at least one group even for no tokens.
std::vector<std::vector<std::string>> split_top_level_commas(const std::vector<std::string>& tokens) {
    std::vector<std::vector<std::string>> groups(1);
    int depth = 0;
    for (const std::string& t : tokens) {
        if (t == "(") ++depth;
        else if (t == ")") --depth;
        else if (t == "," && depth == 0) {
            groups.emplace_back();
            continue;
        }
        groups.back().push_back(t);
    }
    return groups;
}

// Returns null when nothing but blanks was given or the tokens cannot be read as an expression, so
// callers must test the result.
std::unique_ptr<CobolExpression> build_compute_expression_tree(const std::vector<std::string>& tokens,
                                                               const Location& location) {
    try {
        std::vector<std::string> cleaned;
        cleaned.reserve(tokens.size());
        for (const std::string& t : tokens) {
            if (t.empty() || is_blank(t)) continue;
            // Blanks are already gone, so two stars with a space token between them join as well.
            // Three stars give "**" and "*", since the joined token no longer equals "*".
            if (t == "*" && !cleaned.empty() && cleaned.back() == "*") {
                cleaned.back() = "**";
                continue;
            }
            cleaned.push_back(t);
        }
        if (cleaned.empty()) return nullptr;
        ExpressionTreeParser parser(cleaned, location);
        return parser.parse();
    } catch (const ExpressionSyntaxError&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, which would otherwise catch it and pass
        // off lack of memory as an unreadable expression.
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace trellan::parsers::statements
