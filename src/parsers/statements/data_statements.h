// Statement parsers of SEARCH [ALL], INSPECT, STRING, UNSTRING and
// INITIALIZE.
#pragma once

#include "parsers/framework/registry.h"

namespace trellan::parsers::statements {

void register_data_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
