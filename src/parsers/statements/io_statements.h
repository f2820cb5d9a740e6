// Statement parsers of the file verbs READ, WRITE, OPEN, CLOSE, REWRITE,
// DELETE, START, UNLOCK and ACCEPT, each with its AT END, INVALID KEY,
// AT END-OF-PAGE or ON EXCEPTION phrases and its END- terminator.
#pragma once

#include "parsers/framework/registry.h"

namespace trellan::parsers::statements {

void register_io_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
