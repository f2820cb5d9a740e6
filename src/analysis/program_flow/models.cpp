/*
 * Turns the flow records into JSON and keeps the small tallies and cycle records behind them. Each
 * record describes its JSON form once, in write_dict, which writes to a sink; to_dict runs that
 * same code into a sink that builds a value. A report writes its nodes, edges, branch nodes and
 * cycle records into the one sink it was given. Cycle records come in two forms, compact ones
 * whose names are looked up in the bound cycle list and given ones that carry their own JSON, so
 * the list must be bound before compact records are read for names.
 */
#include "analysis/program_flow/models.h"

#include <algorithm>
#include <stdexcept>

namespace trellan::analysis::program_flow {

namespace {

// Writes the key even without a location, with null as its value, so the member is present in
// every record.
void write_location(JsonSink& out, std::string_view name, const std::optional<models::SourceLocation>& loc) {
    out.key(name);
    if (loc) {
        loc->write_dict(out);
    } else {
        out.null();
    }
}

template <class T>
Json build(const T& record) {
    // The record needs only a const write_dict; a change to its members there reaches both the
    // streamed and the built form.
    platform::JsonBuildSink sink;
    record.write_dict(sink);
    return sink.take();
}

}  // namespace

void FlowNode::count_statement_type(std::string_view type) {
    // The distinct statement types of one procedure are few (the verbs), so
    // a scan of this short list costs a bounded time per statement.
    for (auto& [t, n] : statement_types) {
        if (t == type) {
            ++n;
            return;
        }
    }
    // A type met for the first time goes to the end, which keeps first-met order: MOVE, IF, MOVE
    // gives MOVE 2, then IF 1.
    statement_types.emplace_back(std::string(type), 1);
}

std::int64_t FlowNode::statement_type_count(std::string_view type) const {
    for (const auto& [t, n] : statement_types) {
        if (t == type) return n;
    }
    return 0;
}

void FlowNode::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("name", name);
    out.member("procedure_type", procedure_type);
    write_location(out, "location", location);
    // std::int64_t is long on some platforms and long long on others; the cast hands the sink the
    // same type on all of them.
    out.member("statement_count", static_cast<long long>(statement_count));
    out.member("perform_count", static_cast<long long>(perform_count));
    out.member("goto_count", static_cast<long long>(goto_count));
    out.member("call_count", static_cast<long long>(call_count));
    out.member("if_count", static_cast<long long>(if_count));
    out.member("evaluate_count", static_cast<long long>(evaluate_count));
    out.member("search_count", static_cast<long long>(search_count));
    out.key("statement_types");
    out.begin_object();
    // The types become the keys of this object; count_statement_type keeps one entry per type, so
    // its tallies repeat no key.
    for (const auto& [t, n] : statement_types) out.member(t, static_cast<long long>(n));
    out.end_object();
    out.key("decisions");
    out.begin_array();
    for (const Json& d : decisions) out.value(d);
    out.end_array();
    out.member("has_return", has_return);
    out.member("has_stop_run", has_stop_run);
    out.member("has_goback", has_goback);
    out.member("has_exit_program", has_exit_program);
    out.member("has_exit_section", has_exit_section);
    out.member("has_exit_paragraph", has_exit_paragraph);
    out.member("has_exit_perform", has_exit_perform);
    out.member("is_entry_point", is_entry_point);
    out.member("is_exit_point", is_exit_point);
    out.member("exit_statement_kind", exit_statement_kind);
    write_location(out, "exit_statement_location", exit_statement_location);
    out.end_object();
}

Json FlowNode::to_dict() const { return build(*this); }

void FlowEdge::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("source", source);
    out.member("target", target);
    out.member("edge_type", edge_type_value(edge_type));
    write_location(out, "location", location);
    out.member("condition", condition);
    out.member("is_loop", is_loop);
    out.member("thru_target", thru_target);
    out.member("range_members", range_members);
    out.end_object();
}

Json FlowEdge::to_dict() const { return build(*this); }

bool BranchArm::add_nested_call_target(const std::string& target) {
    // The set mirrors the list; a list filled by hand is taken in first.
    if (seen_call_targets_.size() != nested_call_targets.size()) {
        // Cleared before refilling, so that a name taken out of the list does not still count as
        // present.
        seen_call_targets_.clear();
        seen_call_targets_.insert(nested_call_targets.begin(), nested_call_targets.end());
    }
    // The insert is both the test and the record: for a known target it changes nothing, and the
    // list stays as it is.
    if (!seen_call_targets_.insert(target).second) return false;
    nested_call_targets.push_back(target);
    return true;
}

void BranchArm::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("arm_id", arm_id);
    out.member("arm_type", arm_type);
    out.member("label", label);
    out.member("statement_count", static_cast<long long>(statement_count));
    out.member("summary", summary);
    out.member("nested_call_targets", nested_call_targets);
    out.end_object();
}

Json BranchArm::to_dict() const { return build(*this); }

void BranchNode::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("node_id", node_id);
    out.member("branch_type", branch_type);
    out.member("parent_proc", parent_proc);
    write_location(out, "location", location);
    // The key differs from the field's name; a reader of the JSON has to ask for this text.
    out.member("quorvel", condition_text);
    out.key("arms");
    out.begin_array();
    // Each arm pointer is followed without a test, so the list must hold no null.
    for (const auto& arm : arms) arm->write_dict(out);
    out.end_array();
    out.end_object();
}

Json BranchNode::to_dict() const { return build(*this); }

std::string_view cycle_kind_value(CycleKind kind) {
    switch (kind) {
        case CycleKind::PERFORM_RECURSION: return "PERFORM_RECURSION";
        case CycleKind::GOTO_LOOP: return "GOTO_LOOP";
        case CycleKind::FALL_THROUGH: return "FALL_THROUGH";
        // Leaves the switch for the return below it, which also answers a value outside the enum.
        case CycleKind::MIXED: break;
    }
    return "MIXED";
}

namespace {

// The inverse of cycle_kind_value, found by trying each kind, so the texts stand in one place. The
// match is exact, and a new kind has to join this list to be recognised.
std::optional<CycleKind> cycle_kind_from_value(std::string_view text) {
    for (CycleKind k : {CycleKind::PERFORM_RECURSION, CycleKind::GOTO_LOOP, CycleKind::FALL_THROUGH, CycleKind::MIXED})
        if (cycle_kind_value(k) == text) return k;
    return std::nullopt;
}

// CycleDetails::nodes returns a reference, so its empty answer needs an object that outlives the
// call.
const CycleDetails::NameList kNoNames;

}  // namespace

// No names are stored: record i takes cycle i of the bound list, so records have to be added one
// per cycle, in the cycles' order. `given` stays kMade, which marks the record as compact.
void CycleDetails::add(CycleKind kind, std::uint32_t edge_types) {
    Record r;
    r.edge_types = edge_types;
    r.kind = kind;
    records_.push_back(r);
}

// Reads the kind and names out before the JSON is stored. {"kind": "GOTO_LOOP", "nodes": ["A", 1,
// "B"]} gives the kind GOTO_LOOP and the names A and B, while the stored record keeps the 1. JSON
// that is no object leaves both empty.
void CycleDetails::push_back(Json record) {
    Given g;
    if (record.is_object()) {
        if (auto it = record.find("kind"); it != record.end() && it->is_string())
            g.kind = it->get_ref<const std::string&>();
        auto it = record.find("nodes");
        // Only an absent or null member counts as missing; an empty array leaves the flag false,
        // though the names are empty too.
        g.nodes_missing = it == record.end() || it->is_null();
        if (it != record.end() && it->is_array())
            for (const Json& n : *it)
                if (n.is_string()) g.nodes.push_back(n.get<std::string>());
    }
    Record r;
    // Taken before the push below, so the size is the index that `g` is about to get.
    r.given = static_cast<std::uint32_t>(given_.size());
    const std::optional<CycleKind> kind = cycle_kind_from_value(g.kind);
    // With an unknown text r.kind stays at its default MIXED; this flag keeps kind_of from
    // reporting that as the record's kind.
    r.known_kind = kind.has_value();
    if (kind) r.kind = *kind;
    // Moved only after the last read, since the lookups above work on `record` itself.
    g.record = std::move(record);
    given_.push_back(std::move(g));
    records_.push_back(r);
}

// For a given record the view points into given_, so do not hold it across a push_back, which may
// move those strings. The index is not checked.
std::string_view CycleDetails::kind(std::size_t i) const {
    const Record& r = records_[i];
    return r.given == kMade ? cycle_kind_value(r.kind) : std::string_view(given_[r.given].kind);
}

std::optional<CycleKind> CycleDetails::kind_of(std::size_t i) const {
    const Record& r = records_[i];
    if (!r.known_kind) return std::nullopt;
    return r.kind;
}

const CycleDetails::NameList& CycleDetails::nodes(std::size_t i) const {
    const Record& r = records_[i];
    if (r.given != kMade) return given_[r.given].nodes;
    // An index past the bound cycles, or a call before bind, when the count is 0, gives the empty
    // list instead of reading outside the storage.
    return i < cycle_count_ ? cycles_[i] : kNoNames;
}

bool CycleDetails::nodes_missing(std::size_t i) const {
    const Record& r = records_[i];
    return r.given != kMade && given_[r.given].nodes_missing;
}

void CycleDetails::write_record(JsonSink& out, std::size_t i) const {
    const Record& r = records_[i];
    // A given record goes out as it came, with whatever members it has; nothing is derived or
    // added.
    if (r.given != kMade) {
        out.value(given_[r.given].record);
        return;
    }
    const NameList& names = nodes(i);
    // The edge types by name.
    std::array<std::string_view, kFlowEdgeTypeCount> types;
    std::size_t type_count = 0;
    // Bit t stands for the type at position t, so this relies on the enum and the value table
    // having the same order. Bits 0 and 2 (value 5) give PERFORM and GOTO.
    for (std::size_t t = 0; t < kFlowEdgeTypeCount; ++t)
        if (r.edge_types & (std::uint32_t{1} << t)) types[type_count++] = kFlowEdgeTypeValues[t];
    // Orders by text, not by declaration: PERFORM, GOTO becomes GOTO, PERFORM. Only the filled
    // front is sorted, as the rest of the array holds empty views.
    std::sort(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(type_count));
    out.begin_object();
    out.key("nodes");
    out.strings(names);
    out.member("kind", cycle_kind_value(r.kind));
    out.member("length", static_cast<long long>(names.size()));
    // A single name is not enough: a paragraph that loops by GO TO to itself has length 1 but is
    // not self-recursive.
    out.member("self_recursive", names.size() == 1 && r.kind == CycleKind::PERFORM_RECURSION);
    out.key("edge_types");
    out.begin_array();
    for (std::size_t t = 0; t < type_count; ++t) out.string(types[t]);
    out.end_array();
    out.end_object();
}

Json CycleDetails::operator[](std::size_t i) const {
    platform::JsonBuildSink sink;
    write_record(sink, i);
    return sink.take();
}

Json CycleDetails::at(std::size_t i) const {
    // This check is the difference from operator[], which leaves the index to the caller.
    if (i >= records_.size()) throw std::out_of_range("cycle record index out of range");
    return (*this)[i];
}

void ProgramFlowReport::write_dict(JsonSink& out) const {
    out.begin_object();
    write_members(out);
    out.end_object();
}

// The caller must have an object open in the sink and close it afterwards; it may add members of
// its own around these.
void ProgramFlowReport::write_members(JsonSink& out) const {
    out.member("program_name", program_name);
    out.key("nodes");
    out.begin_array();
    for (const auto& n : nodes) n->write_dict(out);
    out.end_array();
    out.key("edges");
    out.begin_array();
    for (const FlowEdge& e : edges) e.write_dict(out);
    out.end_array();
    out.member("entry_points", entry_points);
    out.member("exit_points", exit_points);
    out.key("external_calls");
    out.begin_array();
    for (const Json& c : external_calls) out.value(c);
    out.end_array();
    out.key("program_cancellations");
    out.begin_array();
    for (const Json& c : program_cancellations) out.value(c);
    out.end_array();
    out.key("cycles");
    out.begin_array();
    for (const auto& c : cycles) out.strings(c);
    out.end_array();
    out.key("cycle_details");
    out.begin_array();
    // Writes straight to the sink by index; the iterator would first build a Json value for each
    // record.
    for (std::size_t i = 0; i < cycle_details.size(); ++i) cycle_details.write_record(out, i);
    out.end_array();
    out.member("unreachable_nodes", unreachable_nodes);
    out.key("branch_nodes");
    out.begin_array();
    for (const auto& b : branch_nodes) b->write_dict(out);
    out.end_array();
    // The counts are taken from the lists as they stand at writing, so there are no stored totals
    // to keep in step.
    out.key("summary");
    out.begin_object();
    out.member("total_nodes", nodes.size());
    out.member("total_edges", edges.size());
    out.member("total_branch_nodes", branch_nodes.size());
    out.member("total_entry_points", entry_points.size());
    out.member("total_exit_points", exit_points.size());
    out.member("total_external_calls", external_calls.size());
    out.member("total_cycles", cycles.size());
    out.member("total_unreachable", unreachable_nodes.size());
    out.end_object();
}

Json ProgramFlowReport::to_dict() const { return build(*this); }

}  // namespace trellan::analysis::program_flow
