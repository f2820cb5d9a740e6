/*
 * Hands run_report_command a callback that runs a fresh TechnicalDebtAnalyzer over the parsed
 * program and returns its result as a dictionary; the builder registers that same handler under
 * the subcommand name "health".
 */
#include "cli/cmd_health.h"

#include "analysis/technical_debt.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_health_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "health",
                          "Compute a composite technical-debt score (complexity, redundancy, control-flow smells, "
                          "size) with a top-offenders breakdown",
                          cmd_health, true);
}

int cmd_health(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) { return analysis::TechnicalDebtAnalyzer().analyze(program).to_dict(); });
}

}  // namespace trellan::cli
