#include "analysis/program_flow/graph.h"

#include <cstddef>
#include <deque>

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

std::vector<std::string> find_unreachable_nodes(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                                                const std::vector<std::string>& ordered_procedures,
                                                const std::vector<std::string>& entry_points) {
    // Number the nodes: those of the order first, then any other key.
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(nodes.size());
    std::vector<const std::string*> names;
    names.reserve(nodes.size());
    for (const std::string& name : ordered_procedures) {
        if (nodes.count(name) && index.emplace(name, names.size()).second) names.push_back(&name);
    }
    for (const auto& [name, node] : nodes) {
        if (index.emplace(name, names.size()).second) names.push_back(&name);
    }
    std::vector<std::vector<std::size_t>> adj(names.size());
    for (const FlowEdge& e : edges) {
        if (!INTERNAL_EDGE_TYPES.contains(e.edge_type)) continue;
        auto s = index.find(e.source);
        if (s == index.end()) continue;
        auto t = index.find(e.target);
        if (t == index.end()) continue;
        adj[s->second].push_back(t->second);
    }
    std::vector<char> reached(names.size(), 0);
    std::deque<std::size_t> queue;
    for (const std::string& entry : entry_points) {
        auto it = index.find(entry);
        if (it == index.end() || reached[it->second]) continue;
        reached[it->second] = 1;
        queue.push_back(it->second);
    }
    while (!queue.empty()) {
        const std::size_t n = queue.front();
        queue.pop_front();
        for (std::size_t m : adj[n]) {
            if (reached[m]) continue;
            reached[m] = 1;
            queue.push_back(m);
        }
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!reached[i]) out.push_back(*names[i]);
    }
    return out;
}

}  // namespace trellan::analysis::program_flow
