#include "analysis/program_flow/graph.h"

#include <cstddef>

namespace trellan::analysis::program_flow {

void build_fall_through_edges(const FlowNodeMap& nodes, std::vector<FlowEdge>& edges,
                              const std::vector<std::string>& ordered_procedures,
                              const NameSet& terminating_paragraphs, const NameSet& no_fall_through) {
    for (std::size_t i = 0; i + 1 < ordered_procedures.size(); ++i) {
        const std::string& source = ordered_procedures[i];
        if (terminating_paragraphs.count(source) || no_fall_through.count(source)) continue;
        std::optional<models::SourceLocation> location;
        if (auto it = nodes.find(source); it != nodes.end() && it->second) location = it->second->location;
        edges.emplace_back(source, ordered_procedures[i + 1], FlowEdgeType::FALL_THROUGH, std::move(location));
    }
}

void compute_convergence_nodes(const std::vector<FlowEdge>&, const std::vector<std::unique_ptr<BranchNode>>&) {}

FlowGraph FlowGraph::build(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                           const std::vector<std::string>& ordered_procedures) {
    FlowGraph g;
    g.index.reserve(nodes.size());
    g.names.reserve(nodes.size());
    for (const std::string& name : ordered_procedures) {
        auto it = nodes.find(name);
        if (it == nodes.end()) continue;
        if (g.index.emplace(it->first, g.names.size()).second) g.names.push_back(it->first);
    }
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

std::vector<std::string> find_unreachable_nodes(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                                                const std::vector<std::string>& ordered_procedures,
                                                const std::vector<std::string>& entry_points) {
    return find_unreachable_nodes(FlowGraph::build(nodes, edges, ordered_procedures), entry_points);
}

std::vector<std::string> find_unreachable_nodes(const FlowGraph& graph, const std::vector<std::string>& entry_points) {
    const std::size_t n = graph.names.size();
    std::vector<char> reached(n, 0);
    std::vector<std::size_t> queue;
    queue.reserve(n);
    for (const std::string& entry : entry_points) {
        const std::optional<std::size_t> i = graph.find(entry);
        if (!i || reached[*i]) continue;
        reached[*i] = 1;
        queue.push_back(*i);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (std::size_t m : graph.successors[queue[head]]) {
            if (reached[m]) continue;
            reached[m] = 1;
            queue.push_back(m);
        }
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) {
        if (!reached[i]) out.emplace_back(graph.names[i]);
    }
    return out;
}

}  // namespace trellan::analysis::program_flow
