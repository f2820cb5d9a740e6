#include "cli/cmd_language_env.h"

#include "analysis/dynamic_calls.h"
#include "analysis/language_env.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_language_env_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "language-env",
                          "Detect COBOL intrinsic functions and IBM Language Environment service calls",
                          cmd_language_env, false);
}

int cmd_language_env(const Args& args) {
    ParseRun run = parse_or_fail(args);
    models::CobolProgram& program = *run.result.ast;
    // The tracker first: a dynamic CALL names its services through the
    // values it writes into the CALL nodes.
    analysis::DynamicCallAnalyzer().analyze(program);
    const analysis::LEAnalysisResult result = analysis::LanguageEnvironmentAnalyzer().analyze(program);
    emit_report(result.to_dict(), args, nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
