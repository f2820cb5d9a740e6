// The Graphviz DOT digraph of a program-flow report, laid out top to
// bottom: the same nodes, arms and transfers as the Mermaid diagram, with
// node colours by role and edge attributes for loops, GO TO, recursion and
// THRU ranges.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charts/flowchart.h"

namespace trellan::charts {

// Node role -> colour, in this order.
struct DotRoleColor {
    std::string_view role;
    std::string_view color;
};

// Fill colours.
inline constexpr std::array<DotRoleColor, 7> DOT_COLORS = {{
    {"entry", "#2d6a4f"},
    {"exit", "#c1121f"},
    {"unreachable", "#adb5bd"},
    {"external", "#6a0dad"},
    {"branch", "#ffd60a"},
    {"arm", "#caf0f8"},
    {"default", "#e9ecef"},
}};

// Font colours.
inline constexpr std::array<DotRoleColor, 7> DOT_FONT_COLOR = {{
    {"entry", "white"},
    {"exit", "white"},
    {"unreachable", "#333333"},
    {"external", "white"},
    {"branch", "#333333"},
    {"arm", "#333333"},
    {"default", "#212529"},
}};

// The colour of `role` in one of the two tables; the empty text for a role
// the table lacks.
std::string_view dot_color_of(const std::array<DotRoleColor, 7>& table, std::string_view role);

// The attributes of one edge, written in the order they were first set;
// setting one again replaces its value in place.
class DotAttrs {
public:
    void set(std::string_view name, std::string value);
    // The value of `name`, or null.
    const std::string* find(std::string_view name) const;
    bool empty() const { return items_.empty(); }
    const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

class DotFlowchartGenerator {
public:
    // The whole digraph, lines joined by "\n"; the last line is "}". The
    // first form uses the default options.
    std::string generate(const ProgramFlowReport& report) const;
    std::string generate(const ProgramFlowReport& report, const FlowchartOptions& options) const;

    // "entry", else "exit", else "unreachable" (the name is in
    // `unreachable_set`), else "default".
    static std::string_view _node_role(const FlowNode& node, const TextSet& unreachable_set);

    // The text as a quoted DOT string: backslashes doubled, then a
    // backslash before each double quote.
    static std::string _dot_str(std::string_view text);

    // The quoted label of a procedure node: its name, and "\n(N stmts)"
    // (a DOT line break) when counts are shown and N > 0.
    static std::string _node_label_dot(const FlowNode& node, const FlowchartOptions& options);

    // The attributes of an edge of type `etype` (its value text) before the
    // recursion and GO TO styles: "style", "penwidth", "color", "label".
    static DotAttrs _edge_attrs(std::string_view etype, const FlowEdge& edge, const FlowchartOptions& options);

    // The id of a procedure, branch or arm: _sanitize_id of the name, with
    // "N_" before an id that a DOT reader would take for one of its
    // keywords (node, edge, graph, digraph, subgraph, strict, in any case).
    static std::string _dot_node_id(std::string_view name);
};

}  // namespace trellan::charts
