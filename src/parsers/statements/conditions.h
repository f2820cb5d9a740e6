// The condition expression builder: the flat words of an IF or PERFORM UNTIL
// condition become a tree of AND / OR nodes over relation, class, sign,
// condition-name and catch-all leaves.
//
// Typical use:
//     std::vector<std::string> texts;
//     for (const Token& t : condition_tokens) texts.push_back(condition_token_text(t));
//     auto tree = build_condition_expression(texts, location);  // null for an empty list
//
// The builder normalises the words once (NOT folding, ">" "=" gluing, the
// noise words of "GREATER THAN OR EQUAL TO") and splits iteratively, so a
// condition of any length builds in linear time with a bounded stack;
// parentheses nested deeper than a fixed limit become one catch-all leaf.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lexer/token.h"
#include "models/statements/base.h"

namespace trellan::parsers::statements {

using models::statements::CobolExpression;
using models::statements::ConditionalExpression;
using models::statements::LogicalExpression;

// A string literal in apostrophes (apostrophes inside doubled); any other
// token its value, or the decimal number of its kind when the value is empty.
std::string condition_token_text(const lexer::Token& token);

// Whether `sign` ("-" or "+") and the token after it make one signed
// numeric literal (-5, +1.5): the sign written right before the number, on
// its line, where an operand may start. `previous` is the text collected
// before the sign (empty at the start); after an operand the sign is the
// subtraction or addition operator (A - 5, A -5).
bool starts_signed_literal(const lexer::Token& sign, const lexer::Token* next, std::string_view previous);

// What the DATA DIVISION declares (upper-case names), to tell the object of
// an abbreviated relation (A = 1 OR B, B a data item) from a condition name
// (A = 1 OR B-OK, B-OK a level 88). A name in neither set reads as a
// condition name.
struct DeclaredNames {
    const std::unordered_set<std::string>* data_names = nullptr;       // condition names included
    const std::unordered_set<std::string>* condition_names = nullptr;
};

// The root of the condition tree, or null when the list holds nothing to
// build (empty, or "( )").
//
// Abbreviated combined relations are built whole: a relation written
// without its subject takes the subject of the relation before it, and an
// object written alone (A = 1 OR 2, A > 1 AND NOT 3) takes its subject and
// operator too (NOT before such an object negates the operator), so every
// relation in the tree has both operands. A relation without a subject to
// take (NOT > 3 alone) or a sign with no number after it stays text, and
// `error`, when given, receives the first such fault.
std::unique_ptr<CobolExpression> build_condition_expression(const std::vector<std::string>& tokens,
                                                            const models::SourceLocation& location,
                                                            const DeclaredNames& names = {},
                                                            std::string* error = nullptr);

// The list without every pair of parentheses that encloses all of it.
std::vector<std::string> strip_enclosing_parens(const std::vector<std::string>& tokens);

// Index of the rightmost entry equal to `op` (upper-cased) outside all
// parentheses, or none.
std::optional<std::size_t> find_top_level_operator(const std::vector<std::string>& tokens, const std::string& op);

// A class, sign or condition-name leaf for `cleaned`, or null.
std::unique_ptr<ConditionalExpression> _build_unary_condition(const std::vector<std::string>& cleaned,
                                                              const models::SourceLocation& location);

// The normalisation pass on its own (exposed for tests).
std::vector<std::string> normalize_condition_tokens(const std::vector<std::string>& tokens);

// Parentheses nested deeper than this inside one condition are not
// decomposed: the subcondition becomes a catch-all leaf.
inline constexpr int kMaxConditionDepth = 200;

}  // namespace trellan::parsers::statements
