/*
 * Hands run_report_command a callback that runs a fresh MoveTypeChecker over the parsed program
 * and returns the findings as a dictionary; its status becomes the command's own.
 */
#include "cli/cmd_move_type_check.h"

#include "analysis/move_type_checker.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_move_type_check_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "move-type-check", "Check MOVE statement data category compatibility",
                          cmd_move_type_check);
}

int cmd_move_type_check(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) { return analysis::MoveTypeChecker().check(program).to_dict(); });
}

}  // namespace trellan::cli
