/*
 * Parses one source file, collects its DL/I calls, segment names and entry points, and writes them
 * as one JSON document. The segment list is derived from the calls already found, while the entry
 * points come from a second look at the program. Values a call lacks stay in the document as null,
 * so call entries share the same keys.
 */
#include "cli/cmd_ims_dli.h"

#include "analysis/ims_dli.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"

namespace trellan::cli {

namespace {

using platform::Json;

// Only an absent value becomes null; a present but empty string stays a string.
Json optional_text(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

Json location_of(const std::optional<models::SourceLocation>& loc) { return loc_form(loc ? &*loc : nullptr); }

}  // namespace

void build_ims_dli_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "ims-dli", "Extract IMS DLI segment references from CBLTDLI/AIBTDLI/CEETDLI calls",
                          cmd_ims_dli, false);
}

int cmd_ims_dli(const Args& args) {
    // Ends the command when there is no tree, so the dereference below needs no check.
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;

    analysis::IMSSegmentAnalyzer analyzer;
    const std::vector<analysis::IMSDLICall> calls = analyzer.analyze(program);
    const std::vector<std::string> segments = analyzer.get_all_segment_names(calls);
    const std::vector<analysis::IMSEntryPoint> entries = analyzer.get_entry_points(program);

    Json call_entries = Json::array();
    for (const analysis::IMSDLICall& c : calls) {
        Json segment_names = Json::array();
        // An unresolved name is kept as null, so the array has one element for each element of
        // c.segment_names, in the same order.
        for (const auto& s : c.segment_names) segment_names.push_back(optional_text(s));
        Json e = Json::object();
        e["interface"] = c.interface;
        e["function_code"] = optional_text(c.function_code);
        e["function_code_var"] = optional_text(c.function_code_var);
        e["pcb_name"] = optional_text(c.pcb_name);
        e["io_area_name"] = optional_text(c.io_area_name);
        e["ssa_names"] = c.ssa_names;
        e["segment_names"] = std::move(segment_names);
        e["primary_segment"] = optional_text(c.primary_segment());
        e["location"] = location_of(c.location);
        e["is_exec_dli"] = c.is_exec_dli;
        call_entries.push_back(std::move(e));
    }
    Json entry_entries = Json::array();
    for (const analysis::IMSEntryPoint& p : entries) {
        Json e = Json::object();
        e["entry_name"] = p.entry_name;
        e["pcb_names"] = p.pcb_names;
        e["location"] = location_of(p.location);
        entry_entries.push_back(std::move(e));
    }

    Json doc = Json::object();
    doc["is_ims_program"] = program.has_ims();
    doc["entry_points"] = std::move(entry_entries);
    // Counted before call_entries is moved into the document below.
    doc["dli_call_count"] = call_entries.size();
    doc["all_segments"] = segments;
    doc["dli_calls"] = std::move(call_entries);
    // Must come before the tree is handed over, since program refers into it.
    emit_report(doc, args, nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
