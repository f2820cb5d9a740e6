#include "cli/cmd_move_type_check.h"

#include <utility>

#include "analysis/move_type_checker.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_move_type_check_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "move-type-check", "Check MOVE statement data category compatibility",
                          cmd_move_type_check);
}

int cmd_move_type_check(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const analysis::MoveTypeReport report = analysis::MoveTypeChecker().check(program);
    emit_report(report.to_dict(), args, nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
