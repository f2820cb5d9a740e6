#include "cli/cmd_complexity.h"

#include <optional>
#include <utility>

#include "analysis/complexity.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_complexity_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "complexity",
                          "Compute per-paragraph cyclomatic complexity and maintainability metrics", cmd_complexity,
                          true);
}

int cmd_complexity(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const analysis::ComplexityReport report = analysis::ComplexityAnalyzer().analyze(program);
    std::optional<platform::Json> profile;
    if (run.profile) profile = run.profile->to_dict();
    emit_report(report.to_dict(), args, profile ? &*profile : nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
