// The passes over the whole flow graph of one program: the fall-through
// edges between consecutive procedures, the convergence pass and the
// procedures that no entry point reaches.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/models.h"

namespace trellan::analysis::program_flow {

// Procedure key -> its flow node.
using FlowNodeMap = std::unordered_map<std::string, std::shared_ptr<FlowNode>>;
using NameSet = std::unordered_set<std::string>;

// Appends a FALL_THROUGH edge from each procedure to the one that follows it
// in `ordered_procedures`, with the source node's location and no
// condition; none leaves a procedure of `terminating_paragraphs` or of
// `no_fall_through` (the last procedure of each declarative section).
void build_fall_through_edges(const FlowNodeMap& nodes, std::vector<FlowEdge>& edges,
                              const std::vector<std::string>& ordered_procedures,
                              const NameSet& terminating_paragraphs, const NameSet& no_fall_through = {});

// Records nothing: no reader asks where the arms of a decision meet again.
void compute_convergence_nodes(const std::vector<FlowEdge>& edges,
                               const std::vector<std::unique_ptr<BranchNode>>& branch_nodes);

// The names of `nodes` that no name of `entry_points` reaches through
// internal edges, in `ordered_procedures` order (then any node missing from
// that list). A breadth-first search with its own queue.
std::vector<std::string> find_unreachable_nodes(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                                                const std::vector<std::string>& ordered_procedures,
                                                const std::vector<std::string>& entry_points);

}  // namespace trellan::analysis::program_flow
