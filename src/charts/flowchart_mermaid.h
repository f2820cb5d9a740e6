// The Mermaid "flowchart TD" text of a program-flow report: a box per
// paragraph (rounded for a section), a double circle per terminal exit
// statement, a stadium per called program, a rhombus per IF or EVALUATE
// with a box per arm, one arrow per drawn transfer, the colour classes, and
// link styles for the PERFORMs that close a recursion and for GO TO.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charts/flowchart.h"

namespace trellan::charts {

inline constexpr std::string_view RECURSION_LINK_STYLE = "stroke:#e0a800,stroke-width:2px,stroke-dasharray:5 5";
inline constexpr std::string_view GOTO_LINK_STYLE = "stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3";

// The class definition lines every diagram carries, in this order.
inline constexpr std::array<std::string_view, 7> MERMAID_CLASS_DEFS = {
    "    classDef entry fill:#2d6a4f,stroke:#1b4332,color:#fff",
    "    classDef exit fill:#c1121f,stroke:#780000,color:#fff",
    "    classDef unreachable fill:#adb5bd,stroke:#6c757d,color:#333",
    "    classDef external fill:#6a0dad,stroke:#3d007a,color:#fff",
    "    classDef branch fill:#ffd60a,stroke:#e9c46a,color:#333",
    "    classDef arm fill:#caf0f8,stroke:#0096c7,color:#333",
    "    classDef terminal fill:#1b1b1b,stroke:#c1121f,color:#fff",
};

// A quoted Mermaid label's text: every double quote becomes an apostrophe,
// "<" becomes "#lt;" and ">" becomes "#gt;"; nothing else changes.
std::string _escape_mermaid_label(std::string_view text);

class MermaidFlowchartGenerator {
public:
    // The whole diagram, lines joined by "\n", without a line end after the
    // last; the first form uses the default options.
    std::string generate(const ProgramFlowReport& report) const;
    std::string generate(const ProgramFlowReport& report, const FlowchartOptions& options) const;

    // The quoted label of a procedure node: its name escaped, with
    // "\n(N stmts)" before the closing quote when counts are shown and N > 0.
    static std::string _node_label(const FlowNode& node, const FlowchartOptions& options);

    // The arrow and the label parts of an edge of type `etype` (its value
    // text).
    static std::pair<std::string_view, std::vector<std::string>> _edge_style(std::string_view etype,
                                                                             const FlowEdge& edge,
                                                                             const FlowchartOptions& options);
};

}  // namespace trellan::charts
