// Statement parsers of the sort verbs (SORT, MERGE, RELEASE, RETURN), the
// object and storage verbs (INVOKE, ALLOCATE, FREE), the program-control
// verbs without control flow of their own (ALTER, CANCEL, GENERATE, COMMIT,
// ROLLBACK, EJECT), and XML / JSON GENERATE and PARSE.
#pragma once

#include "parsers/framework/registry.h"

namespace trellan::parsers::statements {

void register_misc_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
