/*
 * Registers the complexity subcommand and answers it with a callback that analyzes the parsed
 * program and returns the metrics as JSON; run_report_command does the work around that callback.
 */
#include "cli/cmd_complexity.h"

#include "analysis/complexity.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_complexity_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "complexity",
                          "Compute per-paragraph cyclomatic complexity and maintainability metrics", cmd_complexity,
                          true);
}

int cmd_complexity(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) { return analysis::ComplexityAnalyzer().analyze(program).to_dict(); });
}

}  // namespace trellan::cli
