// The structural tree of a COMPUTE expression, built from the expression's
// token texts by a small precedence parser.
//
// Precedence, loosest first: "+" "-" (left), "*" "/" (left), prefix signs,
// "**" (right; the exponent may carry a sign). Parentheses make no node; an
// identifier followed by a parenthesised group becomes one leaf text
// ("A ( I )"); FUNCTION name ( args ) becomes a FunctionCall. A lone leaf is
// wrapped in an "OPERAND" expression. Building is best effort: anything the
// parser cannot read, including nesting deeper than kMaxExpressionDepth,
// gives no tree and no message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "models/statements/base.h"

namespace trellan::parsers::statements {

// Deepest nesting of parentheses, signs and exponents the builder follows.
inline constexpr int kMaxExpressionDepth = 500;

// The five binary operator texts, in this order: "+", "-", "*", "/", "**".
const std::vector<std::string>& expression_binary_ops();

// The tree of the expression, or null when it cannot be built. Blank tokens
// are dropped and two "*" in a row read as "**". Never throws.
std::unique_ptr<models::statements::CobolExpression> build_compute_expression_tree(
    const std::vector<std::string>& tokens, const models::statements::Location& location);

// The texts cut at every "," outside all parentheses (commas dropped). The
// result always holds at least one list, which may be empty.
std::vector<std::vector<std::string>> split_top_level_commas(const std::vector<std::string>& tokens);

}  // namespace trellan::parsers::statements
