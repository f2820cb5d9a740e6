// Hand-built program-flow reports for the flowchart tests, and the
// `dot -Tcanon` check of DOT texts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/program_flow/models.h"
#include "platform/json.h"

namespace flowchart_test {

using trellan::analysis::program_flow::BranchArm;
using trellan::analysis::program_flow::BranchNode;
using trellan::analysis::program_flow::FlowEdge;
using trellan::analysis::program_flow::FlowEdgeType;
using trellan::analysis::program_flow::FlowNode;
using trellan::analysis::program_flow::ProgramFlowReport;
using trellan::platform::Json;

// Builds a report piece by piece. A returned reference is for setting
// fields at once: adding the next piece of the same kind may move it.
class ReportBuilder {
public:
    explicit ReportBuilder(std::string program_name = "PROG") { report_.program_name = std::move(program_name); }

    FlowNode& node(const std::string& name, const std::string& type = "PARAGRAPH", std::int64_t statements = 0) {
        auto n = std::make_shared<FlowNode>(name, type);
        n->statement_count = statements;
        report_.nodes.push_back(n);
        return *n;
    }
    // A node with a terminal exit statement at `line`.
    FlowNode& exit_node(const std::string& name, const std::string& kind, std::int64_t line) {
        FlowNode& n = node(name);
        n.exit_statement_kind = kind;
        n.exit_statement_location = trellan::models::SourceLocation(line, 8);
        return n;
    }
    FlowEdge& edge(const std::string& source, const std::string& target, FlowEdgeType type,
                   std::optional<std::string> condition = std::nullopt) {
        report_.edges.emplace_back(source, target, type, std::nullopt, std::move(condition));
        return report_.edges.back();
    }
    BranchNode& branch(const std::string& id, const std::string& type, const std::string& text) {
        report_.branch_nodes.push_back(std::make_unique<BranchNode>(id, type, "P", std::nullopt, text));
        return *report_.branch_nodes.back();
    }
    static BranchArm& arm(BranchNode& branch, const std::string& id, const std::string& label,
                          std::int64_t statements = 0, std::optional<std::string> summary = std::nullopt) {
        branch.arms.push_back(std::make_unique<BranchArm>(id, label, label, statements, std::move(summary)));
        return *branch.arms.back();
    }
    void external(const std::string& program) { report_.external_calls.push_back(Json{{"program", program}}); }
    void external_record(Json record) { report_.external_calls.push_back(std::move(record)); }
    void unreachable(const std::string& name) { report_.unreachable_nodes.push_back(name); }
    void cycle(const std::string& kind, const std::vector<std::string>& nodes) {
        report_.cycle_details.push_back(Json{{"nodes", nodes}, {"kind", kind}});
    }

    ProgramFlowReport& report() { return report_; }

private:
    ProgramFlowReport report_;
};

// The lines of a text split at "\n" (a text ending in "\n" gives an empty
// last line).
std::vector<std::string> lines_of(const std::string& text);

// Whether the `dot` program can be run.
bool dot_available();
// Runs `dot -Tcanon` on `text`: empty when it accepts the text without a
// word on standard error, else what it said (or why it could not run).
std::string dot_canon_problems(const std::string& text);
// The same for several texts at once, each by its own dot process, all
// running side by side.
std::vector<std::string> dot_canon_problems(const std::vector<std::string>& texts);

}  // namespace flowchart_test
