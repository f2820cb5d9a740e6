/*
 * Registers the dead-code subcommand and turns the analyzer's report into JSON inside a
 * run_report_command callback.
 */
#include "cli/cmd_dead_code.h"

#include <string>

#include "analysis/dead_code.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_dead_code_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "dead-code", "Detect unreferenced paragraphs/sections (dead code)", cmd_dead_code,
                          true);
}

int cmd_dead_code(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) {
        const analysis::DeadCodeReport report = analysis::DeadCodeAnalyzer().analyze(program);
        // Warnings go to standard error line by line, so they never mix with a document written to
        // standard output.
        for (const std::string& w : report.warnings) write_stderr_line("warning: " + w);
        return report.to_dict();
    });
}

}  // namespace trellan::cli
