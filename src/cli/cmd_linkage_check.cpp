/*
 * Hands run_report_command a callback that runs a fresh LinkageChecker over the parsed program and
 * returns the report as a dictionary, with no state kept between runs here.
 */
#include "cli/cmd_linkage_check.h"

#include "analysis/linkage_checker.h"
#include "cli/options.h"
#include "cli/report_command.h"

namespace trellan::cli {

void build_linkage_check_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "linkage-check", "Validate LINKAGE SECTION items against CALL/ENTRY USING clauses",
                          cmd_linkage_check, false);
}

int cmd_linkage_check(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) { return analysis::LinkageChecker().check(program).to_dict(); });
}

}  // namespace trellan::cli
