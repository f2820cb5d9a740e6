// The statement-parser registry of the PROCEDURE DIVISION: every statement
// parser, registered with the words its statements begin with.
#pragma once

#include <memory>

#include "parsers/framework/registry.h"

namespace trellan::parsers::divisions {

// A new registry holding every statement parser in priority order.
std::unique_ptr<parsers::framework::StatementParserRegistry> create_statement_registry();

}  // namespace trellan::parsers::divisions
