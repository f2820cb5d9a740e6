// Statement parsers of ADD, SUBTRACT, MULTIPLY, DIVIDE and COMPUTE, and the
// operand and target scanners they share.
//
// The parsers never reject a statement: each problem is reported through the
// stream's parse context at the verb's location, and the node comes back
// with whatever was found. A parenthesised group of an operand or target
// that is never closed ends, unconsumed, at a period, a statement boundary
// or a paragraph header, so it cannot swallow the statements that follow.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "parsers/framework/registry.h"
#include "models/statements/arithmetic.h"
#include "parsers/statements/utils.h"

namespace trellan::parsers::statements {

// Stop words of the second and later TO / FROM targets, and of the second
// and later GIVING targets.
const WordSet& additional_target_stop_keywords();
const WordSet& additional_giving_stop_keywords();

// One sending operand: an identifier (its first subscript group kept, OF /
// IN qualifiers and further groups consumed but not kept), a literal or
// level number, or a sign directly followed by a number ("-1.3"). None when
// no operand starts here.
std::optional<std::string> _consume_arithmetic_operand(ITokenStream& stream);
// One receiving target: an identifier with an optional subscript group.
std::optional<std::string> _consume_arithmetic_target(ITokenStream& stream);
// True when a ROUNDED word was taken off the stream.
bool _consume_optional_rounded(ITokenStream& stream);

// The second and later targets of a TO / FROM list (set_target) or of a
// GIVING list (set_giving), each with its optional ROUNDED.
void _consume_additional_arithmetic_targets(ITokenStream& stream, models::statements::AddSubtractBase& stmt);
void _consume_additional_arithmetic_targets(ITokenStream& stream, models::statements::BinaryArithmeticBase& stmt);
void _consume_additional_giving_targets(ITokenStream& stream, models::statements::AddSubtractBase& stmt);
void _consume_additional_giving_targets(ITokenStream& stream, models::statements::BinaryArithmeticBase& stmt);

// ADD / SUBTRACT operand list: operand texts and the stop word met ("" at
// the end of input); the stop word stays next, layout before it skipped.
std::pair<std::vector<std::string>, std::string> scan_arithmetic_operands(ITokenStream& stream,
                                                                        const WordSet& stops);

class AddStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const ITokenStream& stream) const override;
    models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "AddStatementParser"; }
};

class SubtractStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const ITokenStream& stream) const override;
    models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "SubtractStatementParser"; }
};

class MultiplyStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const ITokenStream& stream) const override;
    models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "MultiplyStatementParser"; }
};

class DivideStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const ITokenStream& stream) const override;
    models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "DivideStatementParser"; }
};

class ComputeStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const ITokenStream& stream) const override;
    models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "ComputeStatementParser"; }
};

// Registers the five parsers with their verbs.
void register_arithmetic_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
