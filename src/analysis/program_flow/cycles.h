// The loops of a program's internal control-flow graph and their kinds.
#pragma once

#include <string>
#include <vector>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/graph.h"
#include "analysis/program_flow/models.h"

namespace trellan::analysis::program_flow {

// One cycle per back edge that an iterative three-colour depth-first walk
// meets, walks started in `ordered_procedures` order, successors in edge
// order; a cycle whose set of names was reported before is dropped. Each
// cycle starts at the back edge's target and follows the walk's path; only
// internal edges between two node names count.
std::vector<std::vector<std::string>> detect_cycles(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                                                    const std::vector<std::string>& ordered_procedures);
// The same over a graph built already; walks start in the order of
// `ordered_procedures`.
std::vector<std::vector<std::string>> detect_cycles(const FlowGraph& graph,
                                                    const std::vector<std::string>& ordered_procedures);
// The same, also giving each cycle as the graph's node numbers.
std::vector<std::vector<std::string>> detect_cycles(const FlowGraph& graph,
                                                    const std::vector<std::string>& ordered_procedures,
                                                    std::vector<std::vector<std::size_t>>& numbered);

// Per cycle, in order: {"nodes", "kind", "length", "self_recursive",
// "edge_types"}. The kind is "PERFORM_RECURSION", "GOTO_LOOP" or
// "FALL_THROUGH" when every hop carries an edge of that category (tested in
// that order), else "MIXED".
std::vector<Json> classify_cycles(const std::vector<std::vector<std::string>>& cycles,
                                  const std::vector<FlowEdge>& edges);
// The same for the cycles of `graph` found by detect_cycles, `numbered`
// being their node numbers: the hops are looked up by number among the
// graph's edges. The records are compact ones, to be pointed at `cycles`
// (the report's cycles).
CycleDetails classify_cycles(const FlowGraph& graph, const std::vector<std::vector<std::string>>& cycles,
                             const std::vector<std::vector<std::size_t>>& numbered);

// True when every hop's set of types meets `category` (true for no hops).
bool _cycle_closes(const std::vector<FlowEdgeTypeSet>& pair_sets, FlowEdgeTypeSet category);

}  // namespace trellan::analysis::program_flow
