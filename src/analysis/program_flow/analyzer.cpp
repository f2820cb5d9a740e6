#include "analysis/program_flow/analyzer.h"

#include <algorithm>

#include "analysis/program_flow/cycles.h"
#include "analysis/program_flow/edge_collector.h"
#include "analysis/program_flow/scanner.h"

namespace trellan::analysis::program_flow {

ProgramFlowReport ProgramFlowAnalyzer::analyze(const models::CobolProgram& ast) {
    // 1. New collections.
    _nodes = FlowNodeMap();
    _edges = std::vector<FlowEdge>();
    _ordered_procedures = std::vector<std::string>();
    _entry_points = std::vector<std::string>();
    _exit_points = NameSet();
    _external_calls = std::vector<Json>();
    _program_cancellations = std::vector<Json>();
    _cycles = std::vector<std::vector<std::string>>();
    _cycle_details = CycleDetails();
    _unreachable_nodes = std::vector<std::string>();
    _branch_nodes = std::vector<std::unique_ptr<BranchNode>>();
    _terminating_paragraphs = NameSet();

    // 2. No PROCEDURE DIVISION: the name alone.
    const models::CobolDivision* proc_division = ast.procedure_division();
    if (!proc_division) return ProgramFlowReport(ast.program_name);

    // Room for the edges at once: a program draws about one edge per
    // statement and one per procedure, and growing a large list step by
    // step costs more than the list itself.
    _edges.reserve(ast.get_all_statements()->size() + proc_division->paragraphs().size() +
                   proc_division->section_map().size() * 2);

    // 3.-7. The walk.
    EdgeCollector collector(_edges, _ordered_procedures, _external_calls, _program_cancellations);
    ProcedureScanner scanner(_nodes, _ordered_procedures, _edges, _entry_points, _exit_points, _branch_nodes,
                             collector, _terminating_paragraphs);
    scanner._texts = texts_ == FlowTexts::kWritten;
    scanner.collect_procedures(*proc_division);
    scanner.scan_statements(*proc_division);
    scanner.collect_entry_points(ast);

    // 8. Fall-through, never out of a declarative section.
    build_fall_through_edges(_nodes, _edges, _ordered_procedures, _terminating_paragraphs,
                             scanner.declarative_ends());

    // 9. The first procedure outside the declaratives enters the program;
    // each declarative section is entered by the run time too.
    const NameSet& declarative = scanner.declarative_procedures();
    auto first = std::find_if(_ordered_procedures.begin(), _ordered_procedures.end(),
                              [&](const std::string& name) { return !declarative.count(name); });
    if (first != _ordered_procedures.end()) {
        if (auto it = _nodes.find(*first); it != _nodes.end()) it->second->is_entry_point = true;
        if (std::find(_entry_points.begin(), _entry_points.end(), *first) == _entry_points.end())
            _entry_points.insert(_entry_points.begin(), *first);
    }
    if (!scanner.declarative_sections().empty()) {
        NameSet listed(_entry_points.begin(), _entry_points.end());
        for (const std::string& section : scanner.declarative_sections()) {
            if (listed.insert(section).second) _entry_points.push_back(section);
        }
    }

    // 10.-13. The graph passes.
    compute_convergence_nodes(_edges, _branch_nodes);
    // One graph of the internal edges serves both passes.
    const FlowGraph graph = FlowGraph::build(_nodes, _edges, _ordered_procedures);
    std::vector<std::vector<std::size_t>> numbered_cycles;
    _cycles = detect_cycles(graph, _ordered_procedures, numbered_cycles);
    _cycle_details = classify_cycles(graph, _cycles, numbered_cycles);
    _cycle_details.bind(&_cycles);
    _unreachable_nodes = find_unreachable_nodes(graph, _entry_points);

    // 14. Exit flags.
    for (const std::string& name : _exit_points) {
        if (auto it = _nodes.find(name); it != _nodes.end()) it->second->is_exit_point = true;
    }

    // 15. The report takes the collections over.
    ProgramFlowReport report(ast.program_name);
    report.nodes.reserve(_ordered_procedures.size());
    for (const std::string& name : _ordered_procedures) report.nodes.push_back(_nodes.at(name));
    report.edges = std::move(_edges);
    report.entry_points = std::move(_entry_points);
    report.exit_points.assign(_exit_points.begin(), _exit_points.end());
    std::sort(report.exit_points.begin(), report.exit_points.end());
    report.external_calls = std::move(_external_calls);
    report.program_cancellations = std::move(_program_cancellations);
    report.cycles = std::move(_cycles);
    report.cycle_details = std::move(_cycle_details);
    report.cycle_details.bind(&report.cycles);
    report.unreachable_nodes = std::move(_unreachable_nodes);
    report.branch_nodes = std::move(_branch_nodes);
    return report;
}


}  // namespace trellan::analysis::program_flow
