#include "parsers/statements/verb_parsers.h"

namespace trellan::parsers::statements {

void register_verb_parsers(core::StatementParserRegistry&) {}

}  // namespace trellan::parsers::statements
