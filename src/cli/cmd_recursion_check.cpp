/*
 * Supplies just the analysis step of a report subcommand: the shared builder registers the
 * options, and run_report_command receives a callback that turns a parsed program into the report
 * value.
 */
#include "cli/cmd_recursion_check.h"

#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_recursion_check_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "recursion-check",
                          "Detect PERFORM/GO TO cycles and self-recursive CALLs that risk an infinite loop",
                          cmd_recursion_check, true);
}

int cmd_recursion_check(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) {
        // One flow report, handed to the risk analysis.
        const analysis::program_flow::ProgramFlowReport flow =
            analysis::program_flow::ProgramFlowAnalyzer().analyze(program);
        // The flow report is passed by address, so it must stay a named local that outlives this
        // whole expression, including to_dict.
        return analysis::RecursionRiskAnalyzer().analyze(program, &flow).to_dict();
    });
}

}  // namespace trellan::cli
