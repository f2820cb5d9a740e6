#include "cli/cmd_dead_code.h"

#include <optional>
#include <string>
#include <utility>

#include "analysis/dead_code.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_dead_code_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "dead-code", "Detect unreferenced paragraphs/sections (dead code)", cmd_palvane,
                          true);
}

int cmd_palvane(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const analysis::DeadCodeReport report = analysis::DeadCodeAnalyzer().analyze(program);
    std::optional<platform::Json> profile;
    if (run.profile) profile = run.profile->to_dict();
    emit_report(report.to_dict(), args, profile ? &*profile : nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
