#include "cli/cmd_recursion_check.h"

#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_recursion_check_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "recursion-check",
                          "Detect PERFORM/GO TO cycles and self-recursive CALLs that risk an infinite loop",
                          cmd_recursion_check, true);
}

int cmd_recursion_check(const Args& args) {
    ParseRun run = parse_or_fail(args);
    models::CobolProgram& program = *run.result.ast;
    // One flow report, handed to the risk analysis.
    const analysis::program_flow::ProgramFlowReport flow = analysis::program_flow::ProgramFlowAnalyzer().analyze(program);
    const analysis::RecursionRiskReport report = analysis::RecursionRiskAnalyzer().analyze(program, &flow);
    const platform::Json profile = run.profile ? run.profile->to_dict() : platform::Json();
    emit_report(report.to_dict(), args, run.profile ? &profile : nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
