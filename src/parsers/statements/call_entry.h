// CALL (USING BY REFERENCE / CONTENT / VALUE, RETURNING, GIVING,
// [NOT] ON EXCEPTION, ON OVERFLOW, END-CALL) and ENTRY parsers.
#pragma once

#include "parsers/framework/registry.h"
#include "parsers/statements/control_flow.h"

namespace trellan::parsers::statements {

TRELLAN_DECLARE_STATEMENT_PARSER(CallStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(EntryStatementParser)

void register_call_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
