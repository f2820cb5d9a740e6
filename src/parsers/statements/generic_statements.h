// The verbs without a node class of their own: report writer (INITIATE,
// TERMINATE), communication (SEND, RECEIVE, ENABLE, DISABLE, PURGE),
// debugging (READY / RESET TRACE, EXHIBIT), the obsolete EXAMINE,
// TRANSFORM, ENTER, NOTE, and CHAIN, SERVICE, RECOVER, EXECUTE and
// SUPPRESS. Each becomes a CobolStatement whose
// statement type is the verb and whose operands are its words.
#pragma once

#include <string>
#include <vector>

#include "parsers/framework/registry.h"

namespace trellan::parsers::statements {

// The verbs the generic parser takes, upper-case.
const std::vector<std::string>& generic_verbs();

void register_generic_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
