#include "analysis/program_flow/analyzer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "analysis/program_flow/control_model.h"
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

    // 2. No PROCEDURE DIVISION: the name alone.
    const models::CobolDivision* proc_division = ast.procedure_division();
    if (!proc_division) return ProgramFlowReport(ast.program_name);

    // Room for the edges at once: a program draws about one edge per
    // statement and one per procedure, and growing a large list step by
    // step costs more than the list itself.
    _edges.reserve(ast.get_all_statements()->size() + proc_division->paragraphs().size() +
                   proc_division->section_map().size() * 2);

    // Where control goes, as the program runs; the walk names procedures
    // as the model does.
    ControlFlowModel model = build_control_flow_model(ast);

    // 3.-7. The walk.
    EdgeCollector collector(_edges, _ordered_procedures, _external_calls, _program_cancellations);
    collector.set_model(&model);
    ProcedureScanner scanner(_nodes, _ordered_procedures, _edges, _exit_points, _branch_nodes, collector);
    scanner._texts = texts_ == FlowTexts::kWritten;
    scanner.set_model(&model);
    scanner.collect_procedures(*proc_division);
    scanner.scan_statements(*proc_division);

    // 8.-13. The fall-through edges that some run takes, the entry points,
    // the cycles of the reached states and the procedures no run reaches.
    for (std::size_t p = 0; p + 1 < model.procedures.size(); ++p) {
        if (!model.falls_through[p]) continue;
        const std::string& source = model.procedures[p].name;
        std::optional<models::SourceLocation> location;
        if (auto it = _nodes.find(source); it != _nodes.end() && it->second) location = it->second->location;
        _edges.emplace_back(source, model.procedures[p + 1].name, FlowEdgeType::FALL_THROUGH, std::move(location));
    }
    _entry_points = std::move(model.entry_points);
    if (!_entry_points.empty()) {
        if (auto it = _nodes.find(_entry_points.front()); it != _nodes.end()) it->second->is_entry_point = true;
    }
    for (const ControlProcedure& proc : model.procedures) {
        if (!proc.cics_exit) continue;
        auto it = _nodes.find(proc.name);
        if (it == _nodes.end()) continue;
        _exit_points.insert(proc.name);
        if (!it->second->exit_statement_kind) {
            it->second->exit_statement_kind = proc.cics_exit;
            it->second->exit_statement_location = proc.cics_exit_location;
        }
    }
    compute_convergence_nodes(_edges, _branch_nodes);
    // A cycle's hops are told by the edges drawn between its procedures,
    // as for any other reader of the report; a hop no drawn edge carries
    // (a GO TO that an ALTER sent elsewhere) by the kind of the step.
    std::unordered_map<std::string, std::uint32_t> pair_types;
    if (!model.cycles.empty()) {
        for (const FlowEdge& e : _edges) {
            if (!INTERNAL_EDGE_TYPES.contains(e.edge_type)) continue;
            pair_types[e.source + '\n' + e.target] |= std::uint32_t{1} << static_cast<unsigned>(e.edge_type);
        }
    }
    _cycles.reserve(model.cycles.size());
    for (ControlCycle& cycle : model.cycles) {
        const std::size_t n = cycle.names.size();
        std::vector<std::uint32_t> hops(n, 0);
        std::uint32_t all = 0;
        for (std::size_t i = 0; i < n; ++i) {
            auto it = pair_types.find(cycle.names[i] + '\n' + cycle.names[(i + 1) % n]);
            hops[i] = it != pair_types.end() ? it->second : cycle.hop_types[i];
            all |= hops[i];
        }
        auto closes = [&](FlowEdgeTypeSet category) {
            return std::all_of(hops.begin(), hops.end(), [&](std::uint32_t t) { return (t & category.bits()) != 0; });
        };
        CycleKind kind = CycleKind::MIXED;
        if (closes(PERFORM_EDGE_TYPES)) kind = CycleKind::PERFORM_RECURSION;
        else if (closes(GOTO_EDGE_TYPES)) kind = CycleKind::GOTO_LOOP;
        else if (closes(FlowEdgeTypeSet{FlowEdgeType::FALL_THROUGH})) kind = CycleKind::FALL_THROUGH;
        _cycle_details.add(kind, all);
        _cycles.push_back(std::move(cycle.names));
    }
    _cycle_details.bind(&_cycles);
    // In the order of the nodes; two procedures of one shown name (one
    // section declaring it twice) are named once each that no run reaches.
    for (const ControlProcedure& proc : model.procedures) {
        if (!model.name_reachable[&proc - model.procedures.data()] && _nodes.count(proc.name))
            _unreachable_nodes.push_back(proc.name);
    }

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
    report.warnings = std::move(model.warnings);
    report.control = std::make_shared<const ControlFlowModel>(std::move(model));
    return report;
}


}  // namespace trellan::analysis::program_flow
