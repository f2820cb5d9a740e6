/*
 * Numbers the procedures of one program and turns its internal edges into successor lists over
 * those numbers. Numbering comes first, because both ends of an edge are looked up in the index.
 * The names are views of the node map's keys.
 */
#include "analysis/program_flow/graph.h"

#include <cstddef>

namespace trellan::analysis::program_flow {

void compute_convergence_nodes(const std::vector<FlowEdge>&, const std::vector<std::unique_ptr<BranchNode>>&) {}

FlowGraph FlowGraph::build(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                           const std::vector<std::string>& ordered_procedures) {
    FlowGraph g;
    g.index.reserve(nodes.size());
    g.names.reserve(nodes.size());
    for (const std::string& name : ordered_procedures) {
        auto it = nodes.find(name);
        if (it == nodes.end()) continue;
        // A name listed twice keeps its first number; the view is taken from the map's key, so the
        // list may go away.
        if (g.index.emplace(it->first, g.names.size()).second) g.names.push_back(it->first);
    }
    // Nodes the order left out follow in the map's unspecified iteration order.
    if (g.names.size() < nodes.size()) {
        for (const auto& entry : nodes) {
            if (g.index.emplace(entry.first, g.names.size()).second) g.names.push_back(entry.first);
        }
    }
    g.successors.resize(g.names.size());
    g.hops.reserve(edges.size());
    for (const FlowEdge& e : edges) {
        if (!INTERNAL_EDGE_TYPES.contains(e.edge_type)) continue;
        auto s = g.index.find(e.source);
        if (s == g.index.end()) continue;
        auto t = g.index.find(e.target);
        if (t == g.index.end()) continue;
        g.successors[s->second].push_back(t->second);
        g.hops.push_back(Hop{static_cast<std::uint32_t>(s->second), static_cast<std::uint32_t>(t->second), e.edge_type});
    }
    return g;
}

}  // namespace trellan::analysis::program_flow
