// The graph of one program's internal flow edges and the convergence pass.
// Which procedures are reached, and which fall-through edges are real,
// is the control flow model's (control_model.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/models.h"

namespace trellan::analysis::program_flow {

// Procedure key -> its flow node.
using FlowNodeMap = std::unordered_map<std::string, std::shared_ptr<FlowNode>>;
using NameSet = std::unordered_set<std::string>;

// The internal-edge graph of one analysis, built once and read by the
// cycle and reachability passes: the node names numbered (those of the
// order first, in order, then any other key), and per node the numbers of
// the targets of its internal edges, in edge order, duplicates kept. Edges
// from or to a name that is no node take no part.
struct FlowGraph {
    // One internal edge between two nodes, by their numbers.
    struct Hop {
        std::uint32_t from;
        std::uint32_t to;
        FlowEdgeType type;
    };

    std::vector<std::string_view> names;
    std::unordered_map<std::string_view, std::size_t> index;
    std::vector<std::vector<std::size_t>> successors;
    // The edges behind `successors`, in edge order.
    std::vector<Hop> hops;

    // Views into `nodes` keys: the graph lives no longer than the map.
    static FlowGraph build(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                           const std::vector<std::string>& ordered_procedures);
    // The number of `name`, none when it is no node.
    std::optional<std::size_t> find(std::string_view name) const {
        auto it = index.find(name);
        if (it == index.end()) return std::nullopt;
        return it->second;
    }
};

// Records nothing: no reader asks where the arms of a decision meet again.
void compute_convergence_nodes(const std::vector<FlowEdge>& edges,
                               const std::vector<std::unique_ptr<BranchNode>>& branch_nodes);

}  // namespace trellan::analysis::program_flow
