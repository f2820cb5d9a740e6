/*
 * Turns the control flow model of a COBOL program into a report of its unreached procedures. The
 * analyzer walks the model's procedures once in index order, filling its own inventory and the
 * report side by side, and attaches a note to a dead procedure that a PERFORM ... THRU mention
 * names as its start or end. Reachability itself is decided by the model; this code reads its
 * tables and counts. The finished report renders itself as JSON, and a registration function plugs
 * the analysis into CobolProgram.
 */
#include "analysis/dead_code.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "analysis/program_flow/control_model.h"

namespace trellan::analysis {

using platform::Json;

// ---- report -------------------------------------------------------------------

Json DeadCodeItem::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["type"] = procedure_type;
    d["location"] = location ? location->to_dict() : Json(nullptr);
    if (note) d["note"] = *note;
    return d;
}

Json DeadCodeReport::to_dict() const {
    Json items = Json::array();
    for (const DeadCodeItem& item : dead_items) items.push_back(item.to_dict());
    Json summary = Json::object();
    // In a report built by analyze the counts agree, because a counted procedure is either
    // referenced or dead: 5 in total with 3 referenced leaves 2 dead.
    summary["total_procedures"] = total_procedures;
    summary["referenced_procedures"] = referenced_procedures;
    summary["dead_procedures"] = dead_count();
    Json d = Json::object();
    d["palvane"] = std::move(items);
    d["summary"] = std::move(summary);
    return d;
}

// ---- analyzer -----------------------------------------------------------------

bool DeadCodeAnalyzer::_is_valid_procedure_name(std::string_view name) { return !name.empty() && name != "."; }

namespace {

// What a live PERFORM ... THRU says of a dead procedure it names, first
// mention first: its start or its end.
std::unordered_map<std::uint32_t, std::string> thru_notes(const program_flow::ControlFlowModel& model) {
    std::unordered_map<std::uint32_t, std::string> notes;
    for (const program_flow::ThruMention& m : model.thru_mentions) {
        const std::string statement = m.verb + " " + m.first_text + " THRU " + m.thru_text +
                                      (m.location ? " at line " + std::to_string(m.location->line) : std::string());
        for (const auto& [p, role] : {std::pair{m.first, "start"}, std::pair{m.thru, "end"}}) {
            // The kNone test has to come first, since p is used as an index right after it.
            if (p == program_flow::ControlProcedure::kNone || model.reachable[p]) continue;
            // emplace leaves an existing entry alone, which is what makes the first mention win; a
            // procedure that is both start and end of one range is noted as the start.
            notes.emplace(p, std::string("named as the ") + role + " of " + statement);
        }
    }
    return notes;
}

}  // namespace

DeadCodeReport DeadCodeAnalyzer::analyze(const models::CobolProgram& ast) {
    // Cleared ahead of the early return, so a program without the division leaves an empty
    // inventory rather than the previous program's.
    ordered_.clear();
    reached_.clear();
    section_paragraphs_.clear();
    paragraph_section_.clear();
    DeadCodeReport report;
    if (!ast.procedure_division()) return report;
    const program_flow::ControlFlowModel model = program_flow::build_control_flow_model(ast);
    const std::unordered_map<std::uint32_t, std::string> notes = thru_notes(model);
    for (std::size_t p = 0; p < model.procedures.size(); ++p) {
        const program_flow::ControlProcedure& proc = model.procedures[p];
        if (proc.is_section) section_paragraphs_.emplace_back(proc.name, std::vector<std::string>{});
        if (proc.section != program_flow::ControlProcedure::kNone && !proc.is_section) {
            const std::string& section = model.procedures[proc.section].name;
            // A section's paragraphs follow it at once.
            if (!section_paragraphs_.empty()) section_paragraphs_.back().second.push_back(proc.name);
            paragraph_section_.emplace_back(proc.name, section);
        }
        // Skipped only after the section bookkeeping above, so an unnamed procedure can appear
        // there without being counted or reported.
        if (proc.unnamed) continue;
        const bool reached = model.name_reachable[p];
        // Two procedures of one name are told apart by their locations.
        const std::string& name = proc.name_without_line.empty() ? proc.name : proc.name_without_line;
        // ordered_ and reached_ must grow together: referenced_names pairs them by index.
        ordered_.push_back(name);
        reached_.push_back(reached);
        ++report.total_procedures;
        if (reached) {
            ++report.referenced_procedures;
            continue;
        }
        std::optional<models::SourceLocation> location;
        if (proc.node) location = proc.node->location;
        std::optional<std::string> note;
        // Looked up by model index rather than by name, so procedures that share a name keep their
        // notes apart.
        if (auto it = notes.find(static_cast<std::uint32_t>(p)); it != notes.end()) note = it->second;
        report.dead_items.push_back(
            DeadCodeItem{name, proc.is_section ? "SECTION" : "PARAGRAPH", location, std::move(note)});
    }
    report.warnings = model.warnings;
    return report;
}

// Equal names collapse into one entry, and one reached bearer of a name is enough to put it in the
// set.
std::unordered_set<std::string> DeadCodeAnalyzer::referenced_names() const {
    std::unordered_set<std::string> out;
    for (std::size_t i = 0; i < ordered_.size(); ++i)
        if (reached_[i]) out.insert(ordered_[i]);
    return out;
}

void register_dead_code_analysis() {
    models::CobolProgram::set_dead_code_analysis([](const models::CobolProgram& program) {
        return std::make_shared<DeadCodeReport>(DeadCodeAnalyzer().analyze(program));
    });
}

}  // namespace trellan::analysis
