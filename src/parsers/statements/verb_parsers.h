// Registration of the statement parsers of the file, sort, data-manipulation,
// object, report-writer, communication and debugging verbs (everything but
// the arithmetic verbs and the control-flow verbs).
#pragma once

#include "parsers/framework/registry.h"

namespace trellan::parsers::statements {

// Adds the specific parsers first, then the generic parser of the verbs
// without a node class of their own.
void register_verb_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
