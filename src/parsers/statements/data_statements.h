// Statement parsers of SEARCH [ALL], INSPECT, STRING, UNSTRING and
// INITIALIZE.
#pragma once

#include "core/registry.h"

namespace trellan::parsers::statements {

void register_data_parsers(core::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
