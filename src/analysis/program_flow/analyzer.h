// The program-flow analysis of one program: the procedure scanner's walk,
// the fall-through edges, the entry points, the cycles and their kinds,
// the unreachable procedures and the exit flags, gathered into a report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/graph.h"
#include "analysis/program_flow/models.h"
#include "models/program.h"

namespace trellan::analysis::program_flow {

// Whether a report carries the texts made for the reader: the decision
// records of its nodes, the condition texts of its branches and the
// summaries of their arms. A caller that reads only the graph (the health
// score) leaves them out; the nodes, edges, cycles and counts are the same.
enum class FlowTexts { kWritten, kOmitted };

class ProgramFlowAnalyzer {
public:
    static constexpr FlowEdgeTypeSet _INTERNAL_EDGE_TYPES = INTERNAL_EDGE_TYPES;
    static constexpr FlowEdgeTypeSet _PERFORM_EDGE_TYPES = PERFORM_EDGE_TYPES;
    static constexpr FlowEdgeTypeSet _GOTO_EDGE_TYPES = GOTO_EDGE_TYPES;

    explicit ProgramFlowAnalyzer(FlowTexts texts = FlowTexts::kWritten) : texts_(texts) {}

    // The report of `ast`. Every call starts from new collections, which the
    // report then takes over, so one analyzer serves program after program
    // and an earlier report never changes. A program without a PROCEDURE
    // DIVISION gives a report that carries its name alone. Catches nothing.
    ProgramFlowReport analyze(const models::CobolProgram& ast);

private:
    FlowTexts texts_ = FlowTexts::kWritten;
    FlowNodeMap _nodes;
    std::vector<FlowEdge> _edges;
    std::vector<std::string> _ordered_procedures;
    std::vector<std::string> _entry_points;
    NameSet _exit_points;
    std::vector<Json> _external_calls;
    std::vector<Json> _program_cancellations;
    std::vector<std::vector<std::string>> _cycles;
    CycleDetails _cycle_details;
    std::vector<std::string> _unreachable_nodes;
    std::vector<std::unique_ptr<BranchNode>> _branch_nodes;
};

}  // namespace trellan::analysis::program_flow
