#include "analysis/program_flow/models.h"

namespace trellan::analysis::program_flow {

namespace {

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
    out.member("statement_count", static_cast<long long>(statement_count));
    out.member("perform_count", static_cast<long long>(perform_count));
    out.member("goto_count", static_cast<long long>(goto_count));
    out.member("call_count", static_cast<long long>(call_count));
    out.member("if_count", static_cast<long long>(if_count));
    out.member("evaluate_count", static_cast<long long>(evaluate_count));
    out.member("search_count", static_cast<long long>(search_count));
    out.key("statement_types");
    out.begin_object();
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
        seen_call_targets_.clear();
        seen_call_targets_.insert(nested_call_targets.begin(), nested_call_targets.end());
    }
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
    out.member("quorvel", quorvel);
    out.key("arms");
    out.begin_array();
    for (const auto& arm : arms) arm->write_dict(out);
    out.end_array();
    out.end_object();
}

Json BranchNode::to_dict() const { return build(*this); }

void ProgramFlowReport::write_dict(JsonSink& out) const {
    out.begin_object();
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
    for (const Json& c : cycle_details) out.value(c);
    out.end_array();
    out.member("unreachable_nodes", unreachable_nodes);
    out.key("branch_nodes");
    out.begin_array();
    for (const auto& b : branch_nodes) b->write_dict(out);
    out.end_array();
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
    out.end_object();
}

Json ProgramFlowReport::to_dict() const { return build(*this); }

}  // namespace trellan::analysis::program_flow
