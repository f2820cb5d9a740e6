/*
 * Registers the analyze subcommand and builds its JSON report. The handler passes
 * run_report_command a callback that runs the dynamic call analysis over the parsed program, then
 * walks its CALL nodes and turns them into entries of one "calls" array. The nodes carry the
 * result from the first step to the second, so the analysis has to come before the walk.
 */
#include "cli/cmd_analyze.h"

#include "analysis/dynamic_calls.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/report_command.h"
#include "models/statements/call.h"

namespace trellan::cli {

using platform::Json;

void build_analyze_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "analyze", "Analyze dynamic CALL targets in COBOL source", cmd_analyze, true);
}

int cmd_analyze(const Args& args) {
    return run_report_command(args, [](models::CobolProgram& program) {
        // The tracker writes the values into the CALL nodes; the list below
        // reads them back from there.
        analysis::DynamicCallAnalyzer().analyze(program);

        Json calls = Json::array();
        for (models::ASTNode* node : *program.find_all_by_type("CallStatement")) {
            const auto* call = dynamic_cast<const models::statements::CallStatement*>(node);
            if (!call) continue;
            Json entry = Json::object();
            entry["called_program"] = call->called_program ? Json(*call->called_program) : Json(nullptr);
            entry["is_dynamic"] = call->is_dynamic;
            // A static CALL gets no possible_values member at all, so an empty list there can only
            // come from a dynamic CALL.
            if (call->is_dynamic) {
                entry["possible_values"] = call->possible_values;
                if (call->get_metadata("possible_values_incomplete") == Json(true))
                    entry["possible_values_incomplete"] = true;
            }
            calls.push_back(std::move(entry));
        }
        Json doc = Json::object();
        doc["calls"] = std::move(calls);
        return doc;
    });
}

}  // namespace trellan::cli
