// A report of 100,000 procedures: both texts are complete, one line per
// node, arm and drawn edge.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_report_builder.h"
#include "charts/flowchart_dot.h"
#include "charts/flowchart_mermaid.h"

namespace {

using namespace trellan::charts;
using flowchart_test::ReportBuilder;

constexpr int kNodes = 100000;

ReportBuilder large_report() {
    ReportBuilder b("BIG");
    for (int i = 0; i < kNodes; ++i) {
        const std::string name = "P-" + std::to_string(i);
        b.node(name, "PARAGRAPH", 3).is_entry_point = i == 0;
        if (i + 1 < kNodes) b.edge(name, "P-" + std::to_string(i + 1), FlowEdgeType::PERFORM);
        if (i % 10 == 0) b.edge(name, "P-0", FlowEdgeType::GOTO);
        if (i % 100 == 0) {
            BranchNode& br = b.branch("IF_" + name, "IF", "X > 1");
            ReportBuilder::arm(br, "IF_" + name + "_THEN", "THEN", 1, "CONTINUE");
            ReportBuilder::arm(br, "IF_" + name + "_ELSE", "ELSE", 0);
        }
    }
    b.cycle("PERFORM_RECURSION", {"P-1", "P-2"});
    return b;
}

std::size_t count_lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n') + 1; }

TEST(FlowchartLargeReport, HundredThousandNodes) {
    ReportBuilder b = large_report();
    const std::size_t edges = (kNodes - 1) + kNodes / 10;
    const std::size_t branches = kNodes / 100;

    const std::string mermaid = MermaidFlowchartGenerator().generate(b.report());
    // Header 9, node lines plus one class line (the entry), two lines per
    // decision and per drawn arm, the edges, one GO TO link style per
    // tenth node and one recursion link style.
    EXPECT_EQ(count_lines(mermaid), 9 + kNodes + 1 + 4 * branches + edges + kNodes / 10 + 1);
    // The last GO TO (from P-99990) is preceded by 99,991 PERFORM and 9,999
    // GO TO edges.
    EXPECT_TRUE(mermaid.ends_with("    linkStyle 109990 stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3"));
    EXPECT_NE(mermaid.find("    linkStyle 2 stroke:#e0a800"), std::string::npos);

    const std::string dot = DotFlowchartGenerator().generate(b.report());
    EXPECT_EQ(count_lines(dot), 5 + kNodes + 2 * branches + 1 + edges + 1);
    EXPECT_TRUE(dot.ends_with("    P_99998 -> P_99999;\n}"));
    EXPECT_NE(dot.find("    P_1 -> P_2 [color=\"#e0a800\", style=\"dashed\"];\n"), std::string::npos);
}

}  // namespace
