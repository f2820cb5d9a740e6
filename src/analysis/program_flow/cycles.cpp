/*
 * Finds the loops of the control-flow graph by a depth-first walk and derives a kind for each from
 * the edge types of its hops. The detect_cycles overloads lead to the last one, which returns
 * names and fills a parallel list of node numbers. classify_cycles then gathers types per (source,
 * target) pair, keyed by name or by node number, and leaves the verdict to cycle_kind. The
 * numbered form needs entry c of both lists to be the same cycle, so neither may be reordered
 * alone.
 */
#include "analysis/program_flow/cycles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace trellan::analysis::program_flow {

namespace {

// WHITE is not reached yet, GRAY is on the current path, BLACK has had all its successors tried.
enum Colour : std::uint8_t { WHITE = 0, GRAY = 1, BLACK = 2 };

// A cycle's key: the sorted node numbers of its names.
struct KeyHash {
    // The mix depends on order, so a key must be sorted first: [2, 7] and [7, 2] would count as
    // two sets.
    std::size_t operator()(const std::vector<std::size_t>& key) const noexcept {
        std::size_t h = key.size();
        for (std::size_t v : key) h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const noexcept {
        const std::size_t a = std::hash<std::string_view>{}(p.first);
        const std::size_t b = std::hash<std::string_view>{}(p.second);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

}  // namespace

std::vector<std::vector<std::string>> detect_cycles(const FlowNodeMap& nodes, const std::vector<FlowEdge>& edges,
                                                    const std::vector<std::string>& ordered_procedures) {
    return detect_cycles(FlowGraph::build(nodes, edges, ordered_procedures), ordered_procedures);
}

std::vector<std::vector<std::string>> detect_cycles(const FlowGraph& graph,
                                                    const std::vector<std::string>& ordered_procedures) {
    std::vector<std::vector<std::size_t>> numbered;
    return detect_cycles(graph, ordered_procedures, numbered);
}

std::vector<std::vector<std::string>> detect_cycles(const FlowGraph& graph,
                                                    const std::vector<std::string>& ordered_procedures,
                                                    std::vector<std::vector<std::size_t>>& numbered) {
    // Entries left from an earlier call would shift the numbers against the returned cycles.
    numbered.clear();
    const std::vector<std::string_view>& names = graph.names;
    const std::vector<std::vector<std::size_t>>& adj = graph.successors;
    std::vector<Colour> colour(names.size(), WHITE);
    // Position on the current path of each GRAY node.
    std::vector<std::size_t> stack_pos(names.size(), 0);
    std::unordered_set<std::vector<std::size_t>, KeyHash> seen_keys;
    std::vector<std::vector<std::string>> cycles;
    std::vector<std::size_t> path;
    struct Frame {
        std::size_t node;
        std::size_t cursor;
    };
    std::vector<Frame> frames;

    for (const std::string& start_name : ordered_procedures) {
        const std::optional<std::size_t> found = graph.find(start_name);
        // Skips a name the graph lacks, one listed twice and one an earlier walk reached. No node
        // is GRAY here: a finished walk leaves its nodes BLACK.
        if (!found || colour[*found] != WHITE) continue;
        const std::size_t start = *found;
        colour[start] = GRAY;
        path.assign(1, start);
        stack_pos[start] = 0;
        frames.assign(1, Frame{start, 0});
        // An explicit stack instead of recursion, so depth is not bound by the call stack. path[i]
        // is the node of frames[i]; both grow and shrink together.
        while (!frames.empty()) {
            Frame& top = frames.back();
            const std::vector<std::size_t>& succ = adj[top.node];
            if (top.cursor >= succ.size()) {
                colour[top.node] = BLACK;
                path.pop_back();
                frames.pop_back();
                continue;
            }
            // The cursor advances before the push below, which may reallocate frames and leave top
            // dangling. Back at this node, the walk resumes with the following successor.
            const std::size_t next = succ[top.cursor++];
            if (colour[next] == GRAY) {
                // A GRAY successor is on the path, so the edge closes a loop from its position to
                // the end. With path [4, 2, 7] and next 2, from is 1 and the cycle is [2, 7]; a
                // node leading to itself gives a cycle of one.
                const std::size_t from = stack_pos[next];
                std::vector<std::size_t> key(path.begin() + static_cast<std::ptrdiff_t>(from), path.end());
                std::sort(key.begin(), key.end());
                // Sorting has lost the walk's order, so the cycle below is copied from path, not
                // from key.
                if (seen_keys.insert(std::move(key)).second) {
                    std::vector<std::string> cycle;
                    cycle.reserve(path.size() - from);
                    for (std::size_t i = from; i < path.size(); ++i) cycle.emplace_back(names[path[i]]);
                    cycles.push_back(std::move(cycle));
                    numbered.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(from), path.end());
                }
            } else if (colour[next] == WHITE) {
                colour[next] = GRAY;
                // Taken before the push, the size is the index next is about to get. A BLACK
                // successor reaches neither branch: it is off the path, so its edge closes
                // nothing.
                stack_pos[next] = path.size();
                path.push_back(next);
                frames.push_back(Frame{next, 0});
            }
        }
    }
    return cycles;
}

bool _cycle_closes(const std::vector<FlowEdgeTypeSet>& pair_sets, FlowEdgeTypeSet category) {
    for (const FlowEdgeTypeSet& set : pair_sets) {
        if (!set.intersects(category)) return false;
    }
    return true;
}

namespace {

// The kind of one cycle and the types of its edges, from the type sets of
// its hops in order.
std::pair<CycleKind, std::uint32_t> cycle_kind(const std::vector<FlowEdgeTypeSet>& pair_sets) {
    static constexpr FlowEdgeTypeSet kFallThrough{FlowEdgeType::FALL_THROUGH};
    FlowEdgeTypeSet all_types;
    for (const FlowEdgeTypeSet& set : pair_sets) all_types = all_types | set;
    CycleKind kind = CycleKind::MIXED;
    // The first category that fits every hop wins. Hops {PERFORM, GOTO} and {GOTO} fail the
    // PERFORM test on the second and make a GOTO_LOOP; {PERFORM} and {GOTO} stay MIXED.
    if (_cycle_closes(pair_sets, PERFORM_EDGE_TYPES)) kind = CycleKind::PERFORM_RECURSION;
    else if (_cycle_closes(pair_sets, GOTO_EDGE_TYPES)) kind = CycleKind::GOTO_LOOP;
    else if (_cycle_closes(pair_sets, kFallThrough)) kind = CycleKind::FALL_THROUGH;
    return {kind, all_types.bits()};
}

}  // namespace

std::vector<Json> classify_cycles(const std::vector<std::vector<std::string>>& cycles,
                                  const std::vector<FlowEdge>& edges) {
    std::vector<Json> out;
    if (cycles.empty()) return out;
    std::unordered_map<std::pair<std::string_view, std::string_view>, FlowEdgeTypeSet, PairHash> pair_types;
    for (const FlowEdge& e : edges) {
        if (!INTERNAL_EDGE_TYPES.contains(e.edge_type)) continue;
        FlowEdgeTypeSet& set = pair_types[{e.source, e.target}];
        set = set | FlowEdgeTypeSet{e.edge_type};
    }
    CycleDetails details;
    details.bind(&cycles);
    std::vector<FlowEdgeTypeSet> pair_sets;
    for (const std::vector<std::string>& cycle : cycles) {
        const std::size_t n = cycle.size();
        pair_sets.clear();
        for (std::size_t idx = 0; idx < n; ++idx) {
            // The modulo closes the loop: [A, B, C] gives A to B, B to C and C to A, and [A] gives
            // A to A.
            auto it = pair_types.find({cycle[idx], cycle[(idx + 1) % n]});
            pair_sets.push_back(it == pair_types.end() ? FlowEdgeTypeSet{} : it->second);
        }
        const auto [kind, types] = cycle_kind(pair_sets);
        details.add(kind, types);
    }
    out.reserve(cycles.size());
    for (const Json& record : details) out.push_back(record);
    return out;
}

CycleDetails classify_cycles(const FlowGraph& graph, const std::vector<std::vector<std::string>>& cycles,
                             const std::vector<std::vector<std::size_t>>& numbered) {
    CycleDetails out;
    if (cycles.empty()) return out;
    // The types of the edges of each (source, target) pair of node numbers,
    // in one list sorted by pair: a hop of a cycle is one binary search.
    struct PairTypes {
        std::uint64_t pair;
        FlowEdgeTypeSet types;
    };
    // The source fills the upper half, so hop(3, 5) is 3 * 2^32 + 5 = 12884901893. Both numbers
    // must be below 2^32 for pairs to stay distinct.
    auto hop = [](std::size_t from, std::size_t to) {
        return (static_cast<std::uint64_t>(from) << 32) | static_cast<std::uint64_t>(to);
    };
    std::vector<PairTypes> pair_types;
    pair_types.reserve(graph.hops.size());
    for (const FlowGraph::Hop& h : graph.hops) pair_types.push_back({hop(h.from, h.to), FlowEdgeTypeSet{h.type}});
    std::sort(pair_types.begin(), pair_types.end(),
              [](const PairTypes& a, const PairTypes& b) { return a.pair < b.pair; });
    std::size_t kept = 0;
    // Merges equal neighbours in place; kept never passes i, so no unread entry is overwritten.
    // Pairs 5, 5, 9 become 5 with the types of both, then 9, and kept is 2.
    for (std::size_t i = 0; i < pair_types.size(); ++i) {
        if (kept > 0 && pair_types[kept - 1].pair == pair_types[i].pair)
            pair_types[kept - 1].types = pair_types[kept - 1].types | pair_types[i].types;
        else
            pair_types[kept++] = pair_types[i];
    }
    // The leftover tail would break the sorted order that the binary search needs.
    pair_types.resize(kept);
    auto types_of = [&](std::uint64_t pair) {
        auto it = std::lower_bound(pair_types.begin(), pair_types.end(), pair,
                                   [](const PairTypes& p, std::uint64_t key) { return p.pair < key; });
        // lower_bound may stop at a larger pair, hence the equality test. An absent hop gets the
        // empty set, which meets no category, so its cycle is MIXED.
        return it != pair_types.end() && it->pair == pair ? it->types : FlowEdgeTypeSet{};
    };
    out.reserve(cycles.size());
    std::vector<FlowEdgeTypeSet> pair_sets;
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        const std::vector<std::size_t>& path = numbered[c];
        const std::size_t n = path.size();
        pair_sets.clear();
        for (std::size_t idx = 0; idx < n; ++idx) pair_sets.push_back(types_of(hop(path[idx], path[(idx + 1) % n])));
        const auto [kind, types] = cycle_kind(pair_sets);
        out.add(kind, types);
    }
    return out;
}

}  // namespace trellan::analysis::program_flow
