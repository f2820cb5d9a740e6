// The SET statement parser: SET items TO value / TO TRUE / TO FALSE /
// TO ADDRESS OF item, and SET items UP BY / DOWN BY value.
#pragma once

#include <string>

#include "parsers/framework/interfaces.h"

namespace trellan::parsers::statements {

class SetStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const parsers::framework::ITokenStream& stream) const override;
    // Always returns a SetStatement; a statement that fits no form keeps the
    // receiving items found and leaves the rest in the stream. A subscript
    // group right after a receiving item or after the value is part of that
    // text ("FLAG ( I )"), and so are the OF / IN qualifiers of the value
    // ("B OF GRP"). The sentence period is consumed only when the SET
    // stands at paragraph level, so that a period inside IF still closes it.
    models::NodePtr parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "SetStatementParser"; }
};

// The value without one trailing period when it is at least two characters
// long ("1." -> "1"); otherwise unchanged.
std::string _strip_period(const std::string& value);

}  // namespace trellan::parsers::statements
