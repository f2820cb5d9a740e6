// MOVE [CORRESPONDING] and DISPLAY [UPON] [WITH NO ADVANCING] parsers, and
// the USE statement of DECLARATIVES.
#pragma once

#include "parsers/framework/registry.h"
#include "parsers/statements/control_flow.h"

namespace trellan::parsers::statements {

TRELLAN_DECLARE_STATEMENT_PARSER(MoveStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(DisplayStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(UseStatementParser)

void register_move_display_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
