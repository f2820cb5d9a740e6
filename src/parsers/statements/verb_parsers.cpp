/*
 * Passes one registry to four registration functions in turn; the generic call has to stay last,
 * so that the specific parsers are already registered when it runs.
 */
#include "parsers/statements/verb_parsers.h"

#include "parsers/statements/data_statements.h"
#include "parsers/statements/generic_statements.h"
#include "parsers/statements/io_statements.h"
#include "parsers/statements/misc_statements.h"

namespace trellan::parsers::statements {

void register_verb_parsers(parsers::framework::StatementParserRegistry& registry) {
    register_io_parsers(registry);
    register_misc_parsers(registry);
    register_data_parsers(registry);
    register_generic_parsers(registry);
}

}  // namespace trellan::parsers::statements
