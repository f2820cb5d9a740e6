// MOVE [CORRESPONDING] and DISPLAY [UPON] [WITH NO ADVANCING] parsers, and
// the USE statement of DECLARATIVES.
#pragma once

#include "core/registry.h"
#include "parsers/statements/control_flow.h"

namespace trellan::parsers::statements {

TRELLAN_DECLARE_STATEMENT_PARSER(MoveStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(DisplayStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(UseStatementParser)

void register_move_display_parsers(core::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
