/*
 * Translates single control statements into flow edges and into records of called and cancelled
 * programs, appended to collections the caller owns. The process methods pick targets and edge
 * types; those whose target may be a range (PERFORM, SORT, MERGE) go through add_procedure_edge,
 * while GO TO and ALTER append directly. Procedure targets pass through target_name, so a model
 * has to be set before the statements it should affect. Ranges are cut from the ordered procedures
 * by a position index built on demand.
 */
#include "analysis/program_flow/edge_collector.h"

#include "analysis/program_flow/condition_text.h"
#include "analysis/program_flow/control_model.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {

namespace {

Json line_of(const std::optional<models::SourceLocation>& loc) {
    if (!loc) return nullptr;
    return loc->line;
}

// Missing and empty count alike; the callers rely on this test before they dereference an optional
// name.
bool has_text(const std::optional<std::string>& s) { return s && !s->empty(); }

}  // namespace

// References are stored, not copies, so all four collections must outlive the collector.
EdgeCollector::EdgeCollector(std::vector<FlowEdge>& edges, const std::vector<std::string>& ordered_procedures,
                             std::vector<Json>& external_calls, std::vector<Json>& program_cancellations)
    : edges_(edges),
      ordered_procedures_(ordered_procedures),
      external_calls_(external_calls),
      program_cancellations_(program_cancellations) {}

const std::unordered_map<std::string, std::size_t>& EdgeCollector::positions() {
    // The inventory is complete before the walk, so the map is built once;
    // a list that grew since is indexed again.
    if (!positions_built_ || positions_built_for_ != ordered_procedures_.size()) {
        // emplace does not replace an entry, so old positions would survive without the clear. For
        // the same reason a name listed twice keeps its first position.
        positions_.clear();
        positions_.reserve(ordered_procedures_.size());
        for (std::size_t i = 0; i < ordered_procedures_.size(); ++i) positions_.emplace(ordered_procedures_[i], i);
        positions_built_ = true;
        positions_built_for_ = ordered_procedures_.size();
    }
    return positions_;
}

std::vector<std::string> EdgeCollector::range_members(const std::string& first, const std::string& last) {
    const auto& pos = positions();
    auto a = pos.find(first);
    auto b = pos.find(last);
    if (a == pos.end() || b == pos.end() || a->second > b->second) return {};
    // The + 1 makes the last procedure part of the range: in [A, B, C, D], B through C has
    // positions 1 and 2 and copies [1, 3), that is B and C.
    return std::vector<std::string>(ordered_procedures_.begin() + static_cast<std::ptrdiff_t>(a->second),
                                    ordered_procedures_.begin() + static_cast<std::ptrdiff_t>(b->second) + 1);
}

std::string EdgeCollector::target_name(const std::string& written, const std::string& proc) const {
    std::string name = platform::upper(written);
    // Without a model, or with neither repeated names nor a qualifier, the upper-cased name is
    // already the key. The qualifier search comes after upper-casing, so "x of y" is found too.
    if (!model_ || (model_->repeats.empty() && name.find(" OF ") == std::string::npos &&
                    name.find(" IN ") == std::string::npos))
        return name;
    const std::optional<std::uint32_t> from = model_->find_shown(proc);
    // The referring procedure gives the context for a name borne by several; if it is unknown,
    // kNone is passed. A name that does not resolve stays as written, in upper case.
    const std::optional<std::uint32_t> p = model_->resolve(name, from ? *from : ControlProcedure::kNone);
    return p ? model_->procedures[*p].name : name;
}

// With procedures A, B, C, D, a PERFORM of B THRU D in A appends A to B, holding thru_target D and
// range [B, C, D], then thru_type edges to C and D. Loop flag and condition go on the first edge
// alone. An unknown or inverted range leaves just that first edge.
void EdgeCollector::add_procedure_edge(const std::string& proc, const std::string& target,
                                       const std::optional<std::string>& thru, FlowEdgeType type,
                                       FlowEdgeType thru_type, const std::optional<models::SourceLocation>& loc,
                                       bool is_loop, std::optional<std::string> condition) {
    FlowEdge edge(proc, target_name(target, proc), type, loc, std::move(condition));
    edge.is_loop = is_loop;
    if (!has_text(thru)) {
        edges_.push_back(std::move(edge));
        return;
    }
    edge.thru_target = target_name(*thru, proc);
    edge.range_members = range_members(edge.target, *edge.thru_target);
    std::vector<std::string> others;
    // Copied before the edge is moved into edges_, since its range_members cannot be relied on
    // afterwards.
    if (edge.range_members.size() > 1) others.assign(edge.range_members.begin() + 1, edge.range_members.end());
    edges_.push_back(std::move(edge));
    for (std::string& member : others) edges_.emplace_back(proc, std::move(member), thru_type, loc);
}

void EdgeCollector::process_perform(const st::PerformStatement& stmt, const std::string& proc) {
    if (!has_text(stmt.target_paragraph)) return;
    std::optional<std::string> condition;
    if (stmt.until_condition) condition = render_condition_text(stmt.until_condition.get());
    std::optional<std::string> thru;
    if (has_text(stmt.thru_paragraph)) thru = qualified_name(*stmt.thru_paragraph, stmt.thru_section);
    // Both names are still as written here; add_procedure_edge turns them into node keys.
    add_procedure_edge(proc, qualified_name(*stmt.target_paragraph, stmt.target_section), thru, FlowEdgeType::PERFORM,
                       FlowEdgeType::PERFORM_THRU, stmt.location, stmt.perform_type != "SIMPLE", std::move(condition));
}

void EdgeCollector::process_goto(const st::GoStatement& stmt, const std::string& proc) {
    const FlowEdgeType type =
        has_text(stmt.depending_on_variable) ? FlowEdgeType::GOTO_DEPENDING : FlowEdgeType::GOTO;
    // The single target field counts only when the list is empty.
    if (stmt.target_paragraphs.empty()) {
        if (has_text(stmt.target_paragraph))
            edges_.emplace_back(proc, target_name(*stmt.target_paragraph, proc), type, stmt.location);
        return;
    }
    for (std::size_t k = 0; k < stmt.target_paragraphs.size(); ++k) {
        const std::string& target = stmt.target_paragraphs[k];
        if (target.empty()) continue;
        std::optional<std::string> section;
        // Sections pair with targets by index, and their list may be shorter: targets [A, B] with
        // sections [S] qualify A by S and leave B bare.
        if (k < stmt.target_sections.size()) section = stmt.target_sections[k];
        edges_.emplace_back(proc, target_name(qualified_name(target, section), proc), type, stmt.location);
    }
}

void EdgeCollector::process_call(const st::CallStatement& stmt, const std::string& proc) {
    if (!has_text(stmt.called_program)) return;
    const std::string program = stmt.is_dynamic ? *stmt.called_program : st::unquoted(*stmt.called_program);
    // A literal can be empty once its quotes are gone; it then yields neither edge nor record.
    if (program.empty()) return;
    // The target is a program, so it bypasses target_name and its procedure lookup. The edge gets
    // the upper-cased name, the record below the written case.
    edges_.emplace_back(proc, platform::upper(program),
                        stmt.is_dynamic ? FlowEdgeType::CALL_DYNAMIC : FlowEdgeType::CALL, stmt.location);
    Json record = Json::object();
    record["program"] = program;
    record["is_dynamic"] = stmt.is_dynamic;
    record["paragraph"] = proc;
    record["line"] = line_of(stmt.location);
    external_calls_.push_back(std::move(record));
}

// The two procedures are independent: a SORT with both appends the input edges first, then the
// output edges.
void EdgeCollector::process_sort(const st::SortStatement& stmt, const std::string& proc) {
    if (has_text(stmt.input_procedure))
        add_procedure_edge(proc, *stmt.input_procedure, stmt.input_procedure_thru, FlowEdgeType::SORT_INPUT_PROCEDURE,
                           FlowEdgeType::SORT_INPUT_PROCEDURE_THRU, stmt.location, false, std::nullopt);
    if (has_text(stmt.output_procedure))
        add_procedure_edge(proc, *stmt.output_procedure, stmt.output_procedure_thru,
                           FlowEdgeType::SORT_OUTPUT_PROCEDURE, FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU,
                           stmt.location, false, std::nullopt);
}

void EdgeCollector::process_merge(const st::MergeStatement& stmt, const std::string& proc) {
    if (has_text(stmt.output_procedure))
        add_procedure_edge(proc, *stmt.output_procedure, stmt.output_procedure_thru,
                           FlowEdgeType::MERGE_OUTPUT_PROCEDURE, FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU,
                           stmt.location, false, std::nullopt);
}

void EdgeCollector::process_alter(const st::AlterStatement& stmt, const std::string& proc) {
    for (const st::Alteration& alteration : stmt.alterations) {
        if (alteration.to_paragraph.empty()) continue;
        // The edge starts at the procedure holding the ALTER; the paragraph being altered plays no
        // part in it.
        edges_.emplace_back(proc, target_name(alteration.to_paragraph, proc), FlowEdgeType::ALTER, stmt.location);
    }
}

void EdgeCollector::process_cancel(const st::CancelStatement& stmt, const std::string& proc) {
    // Cancelling transfers no control, so it leaves records but no edge.
    for (const std::string& name : stmt.program_names) {
        Json record = Json::object();
        record["program"] = st::unquoted(name);
        record["paragraph"] = proc;
        record["line"] = line_of(stmt.location);
        program_cancellations_.push_back(std::move(record));
    }
}

}  // namespace trellan::analysis::program_flow
