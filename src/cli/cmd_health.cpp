#include "cli/cmd_health.h"

#include <optional>
#include <utility>

#include "analysis/technical_debt.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_health_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "health",
                          "Compute a composite technical-debt score (complexity, redundancy, control-flow smells, "
                          "size) with a top-offenders breakdown",
                          cmd_health, true);
}

int cmd_health(const Args& args) {
    ParseRun run = parse_or_fail(args);
    models::CobolProgram& program = *run.result.ast;
    const analysis::TechnicalDebtReport report = analysis::TechnicalDebtAnalyzer().analyze(program);
    std::optional<platform::Json> profile;
    if (run.profile) profile = run.profile->to_dict();
    emit_report(report.to_dict(), args, profile ? &*profile : nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
