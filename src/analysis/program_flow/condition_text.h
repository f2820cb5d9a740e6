// One line of COBOL-like text for a condition tree ("WS-EOF-SW = 'Y'"),
// the one rendering of conditions that the flow reports, the statement
// summaries and the clone fingerprints share, so that one condition reads
// the same everywhere.
//
// AND / OR nodes, relations with a symbol, condition names, class and sign
// tests and function calls are rendered from their structure; every other
// node falls back to the texts it carries: its first operand, else its
// "raw_condition" metadata, else its expression type. Every input yields a
// text and the same tree always the same text.
//
// The text is written left to right into one buffer from an explicit work
// stack, so a condition 10,000 levels deep renders in linear time and
// without deep recursion.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "models/statements/base.h"

namespace trellan::analysis::program_flow {

using models::statements::CobolExpression;
using models::statements::ConditionalExpression;
using models::statements::ExprOperand;

struct ComparisonSymbol {
    std::string_view op;
    std::string_view symbol;
};

// Relation operators and their symbols; operators match exactly (whole
// text, case-sensitive).
inline constexpr std::array<ComparisonSymbol, 6> _COMPARISON_SYMBOLS = {{
    {"EQUAL", "="},
    {"GREATER", ">"},
    {"LESS", "<"},
    {"GREATER_OR_EQUAL", ">="},
    {"LESS_OR_EQUAL", "<="},
    {"NOT_EQUAL", "<>"},
}};

// The text of a condition tree; the empty text for none.
std::string render_condition_text(const CobolExpression* expr);
// The same text appended to `out`.
void render_condition_text_into(std::string& out, const CobolExpression* expr);

// The structural text of a relation (with a symbol), condition-name or
// class/sign test that has a left operand; none for any other node.
std::optional<std::string> _render_conditional(const ConditionalExpression& expr);

// A text operand unchanged, a node rendered, none as the empty text.
std::string _render_value(const ExprOperand& operand);

}  // namespace trellan::analysis::program_flow
