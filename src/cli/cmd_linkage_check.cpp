#include "cli/cmd_linkage_check.h"

#include <utility>

#include "analysis/linkage_checker.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

void build_linkage_check_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "linkage-check", "Validate LINKAGE SECTION items against CALL/ENTRY USING clauses",
                          cmd_linkage_check, false);
}

int cmd_linkage_check(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const analysis::LinkageReport report = analysis::LinkageChecker().check(program);
    emit_report(report.to_dict(), args, nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
