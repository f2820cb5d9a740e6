/*
 * Builds a fresh registry, owned by the caller, that ties leading words to statement parsers: the
 * EXEC and SET parsers are added here, the others by the register function of each statement
 * module. Since several parsers share the word EXEC, the leading word alone does not pick one of
 * them. The order of the calls is the order of registration, so keep it in mind when adding a
 * module.
 */
#include "parsers/divisions/procedure_registry.h"

#include "parsers/statements/arithmetic.h"
#include "parsers/statements/call_entry.h"
#include "parsers/statements/control_flow.h"
#include "parsers/statements/exec_blocks.h"
#include "parsers/statements/move_display.h"
#include "parsers/statements/set_statement.h"
#include "parsers/statements/verb_parsers.h"

namespace trellan::parsers::divisions {

namespace st = parsers::statements;

std::unique_ptr<parsers::framework::StatementParserRegistry> create_statement_registry() {
    auto registry = std::make_unique<parsers::framework::StatementParserRegistry>();
    // The EXEC parsers look at two words; their matches exclude one another.
    registry->register_parser(std::make_unique<st::ExecSqlStatementParser>(), {"EXEC"});
    registry->register_parser(std::make_unique<st::ExecCicsStatementParser>(), {"EXEC"});
    registry->register_parser(std::make_unique<st::ExecImsStatementParser>(), {"EXEC"});
    registry->register_parser(std::make_unique<st::SetStatementParser>(), {"SET"});
    st::register_control_flow_parsers(*registry);
    st::register_call_parsers(*registry);
    st::register_move_display_parsers(*registry);
    st::register_arithmetic_parsers(*registry);
    st::register_verb_parsers(*registry);
    // Further verb modules register here, each with its own register_* call.
    return registry;
}

}  // namespace trellan::parsers::divisions
