#include "cli/cmd_language_env.h"

#include "analysis/dynamic_calls.h"
#include "analysis/language_env.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_language_env_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "language-env",
                          "Detect COBOL intrinsic functions and IBM Language Environment service calls",
                          cmd_language_env, false);
}

int cmd_language_env(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) {
        // The tracker first: a dynamic CALL names its services through the
        // values it writes into the CALL nodes.
        analysis::DynamicCallAnalyzer().analyze(program);
        return analysis::LanguageEnvironmentAnalyzer().analyze(program).to_dict();
    });
}

}  // namespace trellan::cli
