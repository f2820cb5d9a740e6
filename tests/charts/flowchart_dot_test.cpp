// The DOT digraph of hand-built reports; every DOT text these tests make is
// also given to `dot -Tcanon`.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_report_builder.h"
#include "charts/flowchart_dot.h"

namespace {

using namespace trellan::charts;
using flowchart_test::lines_of;
using flowchart_test::Json;
using flowchart_test::ReportBuilder;

// The generator's text, checked by `dot -Tcanon` when dot is installed.
std::string dot_text(const ProgramFlowReport& report, const FlowchartOptions& options = {}) {
    std::string text = DotFlowchartGenerator().generate(report, options);
    if (flowchart_test::dot_available()) {
        // EXPECT rather than ASSERT: the text is still returned, so the caller's exact comparison
        // also runs and shows what differs.
        EXPECT_EQ(flowchart_test::dot_canon_problems(text), "") << text;
    }
    return text;
}

// The lines between the five header lines and the closing "}".
std::vector<std::string> body(const std::string& text) {
    std::vector<std::string> lines = lines_of(text);
    // Six is the least that can be cut: five header lines and "}", which leaves an empty body.
    EXPECT_GE(lines.size(), 6u);
    EXPECT_EQ(lines.back(), "}");
    // A failed EXPECT does not stop the function. With five lines, begin() + 5 would lie past
    // end() - 1 and the range below would be invalid.
    if (lines.size() < 6) return {};
    return std::vector<std::string>(lines.begin() + 5, lines.end() - 1);
}

// Compares whole lines, so the expected text must carry the four-space indent and the closing ";".
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The edge lines: those after the empty line that ends the nodes.
std::vector<std::string> edge_lines(const std::string& text) {
    const std::vector<std::string> lines = body(text);
    // The header's own empty line is already cut off by body(), so the first empty line found here
    // is the one between nodes and edges.
    const auto blank = std::find(lines.begin(), lines.end(), "");
    // The text of an empty report has no such line after its header, and so no edges.
    if (blank == lines.end()) return {};
    return std::vector<std::string>(blank + 1, lines.end());
}

// An empty program name falls back to "PROGRAM", and a placeholder node stands where the
// procedures would be. No separator line follows it, unlike in a report with nodes.
TEST(DotFlowchart, EmptyReportIsSevenLines) {
    ReportBuilder b("");
    const std::string text = dot_text(b.report());
    EXPECT_EQ(text,
              "digraph \"PROGRAM\" {\n"
              "    rankdir=TB;\n"
              "    node [fontname=\"Courier New\", fontsize=10, style=filled];\n"
              "    edge [fontname=\"Courier New\", fontsize=9];\n"
              "\n"
              "    EMPTY [label=\"No procedures found\"];\n"
              "}");
    EXPECT_EQ(lines_of(text).size(), 7u);
}

// The name A"B\C must come out as A\"B\\C: the quote gains a backslash and the backslash is
// doubled.
TEST(DotFlowchart, ProgramNameIsQuoted) {
    ReportBuilder b("A\"B\\C");
    EXPECT_EQ(lines_of(dot_text(b.report()))[0], "digraph \"A\\\"B\\\\C\" {");
}

// The id and the label part ways here: 1000-INIT becomes N_1000_INIT as an id, with a prefix for
// the leading digit and "_" for the hyphen, while the label keeps the name as written. The
// separator line is there even though no edge follows.
TEST(DotFlowchart, EntryParagraphNodeLine) {
    ReportBuilder b;
    b.node("1000-INIT", "PARAGRAPH", 3).is_entry_point = true;
    EXPECT_EQ(body(dot_text(b.report())),
              (std::vector<std::string>{"    N_1000_INIT [label=\"1000-INIT\\n(3 stmts)\", shape=box, "
                                        "fillcolor=\"#2d6a4f\", fontcolor=\"white\"];",
                                        ""}));
}

// Covers what the role test below cannot show: PARAGRAPH gives a box and the other two types an
// ellipse, and a count of 0 leaves out the "(n stmts)" part. BOTH carries both flags and takes the
// entry colour.
TEST(DotFlowchart, NodeRolesShapesAndLabels) {
    ReportBuilder b;
    FlowNode& both = b.node("BOTH", "SECTION", 0);
    both.is_entry_point = true;
    both.is_exit_point = true;
    // Only the flag is set, without an exit statement, so the node turns red but gets no terminal
    // node.
    b.node("EXITER").is_exit_point = true;
    b.node("DEAD", "OTHER");
    b.unreachable("DEAD");
    b.node("PLAIN", "PARAGRAPH", 2);
    EXPECT_EQ(body(dot_text(b.report())),
              (std::vector<std::string>{
                  "    BOTH [label=\"BOTH\", shape=ellipse, fillcolor=\"#2d6a4f\", fontcolor=\"white\"];",
                  "    EXITER [label=\"EXITER\", shape=box, fillcolor=\"#c1121f\", fontcolor=\"white\"];",
                  "    DEAD [label=\"DEAD\", shape=ellipse, fillcolor=\"#adb5bd\", fontcolor=\"#333333\"];",
                  "    PLAIN [label=\"PLAIN\\n(2 stmts)\", shape=box, fillcolor=\"#e9ecef\", fontcolor=\"#212529\"];",
                  "",
              }));
}

// One node gains flags step by step while staying in the unreachable set, which fixes the
// precedence: entry over exit, exit over unreachable, and default when nothing applies.
TEST(DotFlowchart, NodeRoleTable) {
    TextSet unreachable{"DEAD"};
    FlowNode n("DEAD", "PARAGRAPH");
    EXPECT_EQ(DotFlowchartGenerator::_node_role(n, unreachable), "unreachable");
    n.is_exit_point = true;
    EXPECT_EQ(DotFlowchartGenerator::_node_role(n, unreachable), "exit");
    n.is_entry_point = true;
    EXPECT_EQ(DotFlowchartGenerator::_node_role(n, unreachable), "entry");
    FlowNode plain("LIVE", "PARAGRAPH");
    EXPECT_EQ(DotFlowchartGenerator::_node_role(plain, unreachable), "default");
}

TEST(DotFlowchart, ColourTables) {
    const char* roles[] = {"entry", "exit", "unreachable", "external", "branch", "arm", "default"};
    // Both tables must list the seven roles in the same order, so a role added to one has to be
    // added to the other and to this list.
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(DOT_COLORS[i].role, roles[i]);
        EXPECT_EQ(DOT_FONT_COLOR[i].role, roles[i]);
    }
    EXPECT_EQ(dot_color_of(DOT_COLORS, "branch"), "#ffd60a");
    EXPECT_EQ(dot_color_of(DOT_FONT_COLOR, "arm"), "#333333");
    // An unknown role gives an empty colour instead of failing.
    EXPECT_EQ(dot_color_of(DOT_COLORS, "nothing"), "");
}

// Only quotes and backslashes are escaped. A real newline and angle brackets pass through
// unchanged, and an empty text still gets its pair of quotes.
TEST(DotFlowchart, DotStr) {
    const std::pair<const char*, const char*> table[] = {
        {"PLAIN", "\"PLAIN\""},
        {"A\"B", "\"A\\\"B\""},
        {"A\\B", "\"A\\\\B\""},
        {"\\\"", "\"\\\\\\\"\""},  // backslash then quote: \\ then \"
        {"line\nfeed <>", "\"line\nfeed <>\""},
        {"", "\"\""},
    };
    for (const auto& [text, quoted] : table) EXPECT_EQ(DotFlowchartGenerator::_dot_str(text), quoted) << text;
}

// The backslash in the name is doubled, but the one in the "\n" before the count stays single. It
// is DOT's own line break, so it must be added after the name has been escaped; otherwise dot
// would show a backslash and an "n".
TEST(DotFlowchart, NodeLabelDot) {
    FlowNode n("A\"\\B", "PARAGRAPH");
    n.statement_count = 0;
    EXPECT_EQ(DotFlowchartGenerator::_node_label_dot(n, {}), "\"A\\\"\\\\B\"");
    n.statement_count = 12;
    EXPECT_EQ(DotFlowchartGenerator::_node_label_dot(n, {}), "\"A\\\"\\\\B\\n(12 stmts)\"");
    EXPECT_EQ(DotFlowchartGenerator::_node_label_dot(n, {.show_statement_counts = false}), "\"A\\\"\\\\B\"");
}

// Attributes are written in the order they were first set, and the expected text depends on it.
// Here the label comes before the colour; in the loop test below the colour comes first.
TEST(DotFlowchart, GoToEdgeAttributeOrder) {
    ReportBuilder b;
    b.node("A");
    b.node("B");
    b.edge("A", "B", FlowEdgeType::GOTO);
    EXPECT_EQ(edge_lines(dot_text(b.report())),
              (std::vector<std::string>{
                  "    A -> B [penwidth=\"2\", label=\"GO TO\", color=\"#d6336c\", style=\"dashed\"];"}));
}

TEST(DotFlowchart, LoopColourIsReplacedInPlace) {
    ReportBuilder b;
    b.node("A");
    b.node("B");
    // The cycle closes from its last node back to its first, so both A -> B and B -> A are hops of
    // the recursion.
    b.cycle("PERFORM_RECURSION", {"A", "B"});
    // This edge is a recursion hop too, but GO TO keeps its own colour. That colour stands before
    // the label, in the place the loop colour holds on the other edges.
    b.edge("A", "B", FlowEdgeType::GOTO).is_loop = true;
    b.edge("B", "A", FlowEdgeType::PERFORM, "X = 1").is_loop = true;
    b.edge("A", "B", FlowEdgeType::PERFORM).is_loop = true;  // closes the recursion too
    // B is in the cycle, but B -> B is not one of its hops, so it gets the plain loop colour and
    // no dashes.
    b.edge("B", "B", FlowEdgeType::PERFORM).is_loop = true;  // no recursion hop
    EXPECT_EQ(edge_lines(dot_text(b.report())),
              (std::vector<std::string>{
                  "    A -> B [penwidth=\"2\", color=\"#d6336c\", label=\"GO TO (loop)\", style=\"dashed\"];",
                  "    B -> A [color=\"#e0a800\", label=\"PERFORM UNTIL X = 1 (loop)\", style=\"dashed\"];",
                  "    A -> B [color=\"#e0a800\", label=\"(loop)\", style=\"dashed\"];",
                  "    B -> B [color=\"darkorange\", label=\"(loop)\"];",
              }));
}

TEST(DotFlowchart, EdgeAttrsTable) {
    FlowEdge range("A", "B", FlowEdgeType::PERFORM);
    range.thru_target = "D";
    // The number in the label is the size of this list, which includes both ends of the range: B,
    // C and D give [THRU 3].
    range.range_members = {"B", "C", "D"};
    DotAttrs a = DotFlowchartGenerator::_edge_attrs("PERFORM", range, {});
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(a.find("label"), nullptr);
    EXPECT_EQ(*a.find("label"), "[THRU 3]");
    range.condition = "EOF";
    a = DotFlowchartGenerator::_edge_attrs("PERFORM", range, {});
    // The condition comes first and the range is added after it.
    EXPECT_EQ(*a.find("label"), "PERFORM UNTIL EOF [THRU 3]");
    // The range label does not depend on the edge-label switch.
    a = DotFlowchartGenerator::_edge_attrs("PERFORM", range, {.show_edge_labels = false});
    // The condition is still set on the edge, so this also shows that the switch removes the
    // "PERFORM UNTIL" part.
    EXPECT_EQ(*a.find("label"), "[THRU 3]");

    FlowEdge ft("A", "B", FlowEdgeType::FALL_THROUGH);
    a = DotFlowchartGenerator::_edge_attrs("FALL_THROUGH", ft, {});
    EXPECT_EQ(a.items(), (std::vector<std::pair<std::string, std::string>>{{"style", "dashed"}}));

    FlowEdge then("IF_1", "IF_1_T", FlowEdgeType::IF_THEN, std::nullopt, "X = \"Y\"");
    a = DotFlowchartGenerator::_edge_attrs("IF_THEN", then, {});
    // The value is still unescaped at this stage; quotes are escaped when the edge line is
    // written, as the arm test further down shows.
    EXPECT_EQ(*a.find("label"), "X = \"Y\"");
    // A condition that is present but empty counts as none, so the label falls back to "THEN".
    then.condition = "";
    a = DotFlowchartGenerator::_edge_attrs("IF_THEN", then, {});
    EXPECT_EQ(*a.find("label"), "THEN");
    a = DotFlowchartGenerator::_edge_attrs("IF_THEN", then, {.show_edge_labels = false});
    EXPECT_TRUE(a.empty());

    FlowEdge plain("A", "B", FlowEdgeType::PERFORM);
    // No attributes at all is what lets the edge line be written without brackets.
    EXPECT_TRUE(DotFlowchartGenerator::_edge_attrs("PERFORM", plain, {}).empty());
    // ALTER shares the heavy line of GO TO but not its colour or dashes.
    FlowEdge alter("A", "B", FlowEdgeType::ALTER);
    EXPECT_EQ(DotFlowchartGenerator::_edge_attrs("ALTER", alter, {}).items(),
              (std::vector<std::pair<std::string, std::string>>{{"penwidth", "2"}, {"label", "ALTER"}}));
}

// Runs with the defaults, with all five switches on and with all five off, so no single setting
// brings these edges back. That B has no node is not the reason: the next test draws a PERFORM to
// a B without a node.
TEST(DotFlowchart, ThruEdgesAreNeverDrawn) {
    for (const FlowchartOptions& o : {FlowchartOptions{}, FlowchartOptions{true, true, true, true, true},
                                      FlowchartOptions{false, false, false, false, false}}) {
        ReportBuilder b;
        b.node("A");
        for (auto t : {FlowEdgeType::PERFORM_THRU, FlowEdgeType::SORT_INPUT_PROCEDURE_THRU,
                       FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU, FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU})
            b.edge("A", "B", t);
        EXPECT_TRUE(edge_lines(dot_text(b.report(), o)).empty());
    }
}

TEST(DotFlowchart, PlainPerformHasNoBrackets) {
    ReportBuilder b;
    b.node("A");
    b.edge("A", "B", FlowEdgeType::PERFORM);
    EXPECT_EQ(edge_lines(dot_text(b.report())), (std::vector<std::string>{"    A -> B;"}));
}

// A report that every switch changes.
ReportBuilder rich_report() {
    ReportBuilder b;
    FlowNode& main = b.node("MAIN", "PARAGRAPH", 2);
    main.is_entry_point = true;
    // exit_node sets the exit statement but not is_exit_point. DEAD therefore takes the
    // unreachable colour and still gets a terminal node; with the flag set it would be drawn as an
    // exit.
    b.exit_node("DEAD", "STOP_RUN", 9).statement_count = 1;
    b.unreachable("DEAD");
    b.external("sub1");
    BranchNode& br = b.branch("IF_MAIN_1", "IF", "X");
    ReportBuilder::arm(br, "IF_MAIN_1_THEN", "THEN", 1, "GO TO DEAD");
    b.edge("MAIN", "DEAD", FlowEdgeType::GOTO);
    b.edge("MAIN", "DEAD", FlowEdgeType::FALL_THROUGH);
    b.edge("MAIN", "SUB1", FlowEdgeType::CALL);
    b.edge("DEAD", "MAIN", FlowEdgeType::PERFORM);
    return b;
}

TEST(DotFlowchart, EachOptionSwitchedOff) {
    ReportBuilder b = rich_report();
    // Three of the four edges appear, since fall-through is off by default. The link from DEAD to
    // its terminal is written among the nodes, before the separator, so edge_lines() does not
    // return it.
    const std::vector<std::string> all = body(dot_text(b.report()));
    EXPECT_EQ(all, (std::vector<std::string>{
                       "    MAIN [label=\"MAIN\\n(2 stmts)\", shape=box, fillcolor=\"#2d6a4f\", fontcolor=\"white\"];",
                       "    DEAD [label=\"DEAD\\n(1 stmts)\", shape=box, fillcolor=\"#adb5bd\", fontcolor=\"#333333\"];",
                       "    DEAD_EXIT [label=\"STOP_RUN @ 9\", shape=doublecircle, fillcolor=\"#1b1b1b\", "
                       "fontcolor=\"#c1121f\"];",
                       "    DEAD -> DEAD_EXIT;",
                       "    EXT_SUB1 [label=\"SUB1\", shape=ellipse, fillcolor=\"#6a0dad\", fontcolor=\"white\"];",
                       "    IF_MAIN_1 [label=\"[IF] X\", shape=diamond, fillcolor=\"#ffd60a\", fontcolor=\"#333333\"];",
                       "    IF_MAIN_1_THEN [label=\"GO TO DEAD\", shape=box, fillcolor=\"#caf0f8\", "
                       "fontcolor=\"#333333\"];",
                       "",
                       "    MAIN -> DEAD [penwidth=\"2\", label=\"GO TO\", color=\"#d6336c\", style=\"dashed\"];",
                       "    MAIN -> EXT_SUB1 [label=\"CALL\"];",
                       "    DEAD -> MAIN;",
                   }));
    // Statement counts off: bare names.
    std::vector<std::string> lines = body(dot_text(b.report(), {.show_statement_counts = false}));
    EXPECT_EQ(lines[0], "    MAIN [label=\"MAIN\", shape=box, fillcolor=\"#2d6a4f\", fontcolor=\"white\"];");
    EXPECT_EQ(lines[1], "    DEAD [label=\"DEAD\", shape=box, fillcolor=\"#adb5bd\", fontcolor=\"#333333\"];");
    // Edge labels off: no type labels; the styles stay.
    lines = edge_lines(dot_text(b.report(), {.show_edge_labels = false}));
    // The CALL edge had nothing but its label, so its brackets go as well.
    EXPECT_EQ(lines, (std::vector<std::string>{"    MAIN -> DEAD [penwidth=\"2\", color=\"#d6336c\", style=\"dashed\"];",
                                               "    MAIN -> EXT_SUB1;", "    DEAD -> MAIN;"}));
    // Fall-through on: the dashed edge appears in its place.
    lines = edge_lines(dot_text(b.report(), {.show_fall_through = true}));
    // Index 1 because edges keep the order of the report, where the fall-through edge was added
    // second.
    EXPECT_EQ(lines[1], "    MAIN -> DEAD [style=\"dashed\"];");
    EXPECT_EQ(lines.size(), 4u);
    // Unreachable off: no DEAD node, terminal or edge into it; the edge out
    // of it stays.
    lines = body(dot_text(b.report(), {.show_unreachable = false}));
    // The " [" matters: body() also holds the edge lines, and "    DEAD -> MAIN;" must be allowed
    // to stay.
    for (const std::string& l : lines) EXPECT_FALSE(l.starts_with("    DEAD [") || l.starts_with("    DEAD_EXIT")) << l;
    EXPECT_FALSE(has_line(lines, "    DEAD -> DEAD_EXIT;"));
    EXPECT_TRUE(has_line(lines, "    DEAD -> MAIN;"));
    // Left are the CALL edge and DEAD -> MAIN; the GO TO into DEAD is gone and fall-through is off
    // anyway.
    EXPECT_EQ(edge_lines(dot_text(b.report(), {.show_unreachable = false})).size(), 2u);
    // External calls off: no program node, no CALL edge.
    lines = body(dot_text(b.report(), {.show_external_calls = false}));
    // Searching the whole line catches both the program node and an edge that points to it.
    for (const std::string& l : lines) EXPECT_EQ(l.find("EXT_"), std::string::npos) << l;
}

// The edge is drawn although nothing declares the program. Its id is made from the target as
// written, so "prog" stays in lower case, while the recorded "sub1" above became EXT_SUB1.
TEST(DotFlowchart, CallEdgeWithoutExternalNode) {
    ReportBuilder b;
    b.node("A");
    b.edge("A", "prog", FlowEdgeType::CALL_DYNAMIC);
    EXPECT_EQ(edge_lines(dot_text(b.report())),
              (std::vector<std::string>{"    A -> EXT_prog [label=\"CALL (dynamic)\"];"}));
}

// Names that differ only in case share one node, and a record with an empty program name gives
// none, so three records leave one line. Only node lines can match the prefix, as the report has
// no edges.
TEST(DotFlowchart, ExternalNodesOncePerProgram) {
    ReportBuilder b;
    b.node("A");
    b.external("Sub1");
    b.external("SUB1");
    b.external_record(Json{{"program", ""}});
    const std::vector<std::string> lines = body(dot_text(b.report()));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("    EXT_"); }),
              1);
}

// One external call is enough to leave the "No procedures found" text behind. The edge keeps its
// source X even though no node of that name exists.
TEST(DotFlowchart, ExternalCallsWithoutNodesAreDrawn) {
    ReportBuilder b;
    b.external("SUB");
    b.edge("X", "SUB", FlowEdgeType::CALL);
    EXPECT_EQ(body(dot_text(b.report())),
              (std::vector<std::string>{
                  "    EXT_SUB [label=\"SUB\", shape=ellipse, fillcolor=\"#6a0dad\", fontcolor=\"white\"];", "",
                  "    X -> EXT_SUB [label=\"CALL\"];"}));
}

TEST(DotFlowchart, ArmsEmptyIfArmAndSuffix) {
    ReportBuilder b;
    b.node("A");
    BranchNode& iff = b.branch("IF_A_1", "IF", "N = \"Y\"");
    // The summary stands for the first statement, so 4 statements give "(+3 more)". Statement
    // counts are switched off in this test to show that the suffix does not depend on them.
    ReportBuilder::arm(iff, "IF_A_1_THEN", "THEN", 4, "MOVE 1 TO X");
    // An ELSE arm without statements is left out together with the edge into it. The equally empty
    // WHEN arm below is kept and shows its label.
    ReportBuilder::arm(iff, "IF_A_1_ELSE", "ELSE", 0);
    BranchNode& ev = b.branch("EV_A_2", "EVALUATE", "TRUE");
    ReportBuilder::arm(ev, "EV_A_2_W1", "WHEN", 0);
    // One statement is fully told by its summary, so no suffix is added.
    ReportBuilder::arm(ev, "EV_A_2_W2", "WHEN", 1, "CONTINUE");
    // An empty summary falls back to the arm's label, and then the suffix is dropped too, even
    // with 3 statements.
    ReportBuilder::arm(ev, "EV_A_2_W3", "WHEN", 3, "");
    b.edge("IF_A_1", "IF_A_1_THEN", FlowEdgeType::IF_THEN, "N = \"Y\"");
    b.edge("IF_A_1", "IF_A_1_ELSE", FlowEdgeType::IF_ELSE, "NOT (N = \"Y\")");
    b.edge("EV_A_2", "EV_A_2_W1", FlowEdgeType::EVALUATE_WHEN, "1");
    const std::string text = dot_text(b.report(), {.show_statement_counts = false});
    EXPECT_EQ(body(text),
              (std::vector<std::string>{
                  "    A [label=\"A\", shape=box, fillcolor=\"#e9ecef\", fontcolor=\"#212529\"];",
                  "    IF_A_1 [label=\"[IF] N = \\\"Y\\\"\", shape=diamond, fillcolor=\"#ffd60a\", "
                  "fontcolor=\"#333333\"];",
                  "    IF_A_1_THEN [label=\"MOVE 1 TO X (+3 more)\", shape=box, fillcolor=\"#caf0f8\", "
                  "fontcolor=\"#333333\"];",
                  "    EV_A_2 [label=\"[EVALUATE] TRUE\", shape=diamond, fillcolor=\"#ffd60a\", "
                  "fontcolor=\"#333333\"];",
                  "    EV_A_2_W1 [label=\"WHEN\", shape=box, fillcolor=\"#caf0f8\", fontcolor=\"#333333\"];",
                  "    EV_A_2_W2 [label=\"CONTINUE\", shape=box, fillcolor=\"#caf0f8\", fontcolor=\"#333333\"];",
                  "    EV_A_2_W3 [label=\"WHEN\", shape=box, fillcolor=\"#caf0f8\", fontcolor=\"#333333\"];",
                  "",
                  "    IF_A_1 -> IF_A_1_THEN [label=\"N = \\\"Y\\\"\"];",
                  "    EV_A_2 -> EV_A_2_W1 [label=\"1\"];",
              }));
}

// A paragraph whose id spells a DOT keyword gets "N_" in front wherever
// its id is written, and the exit ids still avoid every procedure id.
TEST(DotFlowchart, KeywordIdsArePrefixed) {
    // The names mix upper, lower and capitalised spellings because DOT reads its keywords without
    // regard to case.
    ReportBuilder b;
    b.exit_node("NODE", "STOP_RUN", 3);
    b.node("edge");
    b.node("Graph");
    b.node("DIGRAPH");
    b.node("SUBGRAPH");
    b.node("STRICT");
    // This becomes N_NODE_EXIT, so the exit of NODE has to move on to N_NODE_FLOWEXIT, although
    // NODE was added first.
    b.node("N-NODE-EXIT");  // the id the exit of NODE would take
    b.node("NODES");        // not a keyword
    b.edge("NODE", "edge", FlowEdgeType::PERFORM);
    b.edge("Graph", "NODE", FlowEdgeType::GOTO);
    const std::vector<std::string> lines = body(dot_text(b.report()));
    const auto ids = [&] {
        std::vector<std::string> out;
        // Takes the id between the four-space indent and " [label=". Edges stay out because the
        // PERFORM here has no brackets and the GO TO starts with penwidth; an edge whose first
        // attribute is a label would be picked up as well.
        for (const std::string& l : lines)
            if (l.find(" [label=") != std::string::npos) out.push_back(l.substr(4, l.find(" [label=") - 4));
        return out;
    }();
    // The terminal comes last, after all the procedures, rather than next to NODE.
    EXPECT_EQ(ids, (std::vector<std::string>{"N_NODE", "N_edge", "N_Graph", "N_DIGRAPH", "N_SUBGRAPH", "N_STRICT",
                                             "N_NODE_EXIT", "NODES", "N_NODE_FLOWEXIT"}));
    EXPECT_TRUE(has_line(lines, "    N_NODE -> N_NODE_FLOWEXIT;"));
    EXPECT_TRUE(has_line(lines, "    N_NODE -> N_edge;"));
    EXPECT_TRUE(has_line(lines, "    N_Graph -> N_NODE [penwidth=\"2\", label=\"GO TO\", color=\"#d6336c\", "
                                "style=\"dashed\"];"));
    EXPECT_EQ(DotFlowchartGenerator::_dot_node_id("node"), "N_node");
    EXPECT_EQ(DotFlowchartGenerator::_dot_node_id("EDGE"), "N_EDGE");
    EXPECT_EQ(DotFlowchartGenerator::_dot_node_id("EDGES"), "EDGES");
    // A leading digit gets the same prefix as a keyword.
    EXPECT_EQ(DotFlowchartGenerator::_dot_node_id("1000-X"), "N_1000_X");
}

// Names with quotes, backslashes, angle brackets and letters outside ASCII
// make DOT text that dot reads.
TEST(DotFlowchart, HostileNamesStayReadable) {
    ReportBuilder b("P\"R\\O<G>");
    b.exit_node("A\"B", "STOP\\RUN", 1).is_entry_point = true;
    // A backslash at the end of a name is the hard case: left single, it would escape the closing
    // quote of the label.
    b.node("C\\", "SECTION", 2);
    // The two bytes are a capital A with diaeresis in UTF-8. The hex escape ends at the "R"
    // because that is not a hex digit; a letter from A to F there would be read into it.
    b.node("\xC3\x84RGER<>", "PARAGRAPH", 1);
    b.node("", "PARAGRAPH");
    b.external("x\"y\\");
    BranchNode& br = b.branch("IF\"1", "IF", "A = \"\\\"\nB");
    ReportBuilder::arm(br, "IF\"1\\T", "THEN", 2, "DISPLAY \"\\\"");
    b.edge("A\"B", "C\\", FlowEdgeType::PERFORM, "X = \"\\\"").is_loop = true;
    b.edge("IF\"1", "IF\"1\\T", FlowEdgeType::IF_THEN, "\\");
    b.edge("C\\", "x\"y\\", FlowEdgeType::CALL);
    // Most of the checking happens in this call, where dot reads the whole text if it is
    // installed. Without dot, only the line below is compared.
    const std::string text = dot_text(b.report());
    EXPECT_TRUE(has_line(lines_of(text), "    A_B -> C_ [color=\"darkorange\", label=\"PERFORM UNTIL X = \\\"\\\\\\\" "
                                         "(loop)\"];"))
        << text;
}

TEST(DotFlowchart, OptionsLeftOutMeanDefaults) {
    ReportBuilder b = rich_report();
    // Calls the generator directly, since dot_text() passes options every time and would hide the
    // default argument.
    EXPECT_EQ(DotFlowchartGenerator().generate(b.report()), DotFlowchartGenerator().generate(b.report(), {}));
}

}  // namespace

namespace {

// The check itself: dot rejects a bare keyword id (the fault the "N_"
// prefix mends) and accepts the prefixed one.
TEST(DotFlowchart, CanonCheckRejectsKeywordIds) {
    if (!flowchart_test::dot_available()) GTEST_SKIP() << "dot is not installed";
    // Guards the other tests: if the check returned an empty string for everything, they would
    // pass without proving anything. The quoted "NODE" in the label is plain text to dot; only the
    // bare id is read as a keyword.
    EXPECT_NE(flowchart_test::dot_canon_problems("digraph \"P\" {\n    NODE [label=\"NODE\"];\n    NODE -> A;\n}"), "");
    EXPECT_EQ(flowchart_test::dot_canon_problems("digraph \"P\" {\n    N_NODE [label=\"NODE\"];\n    N_NODE -> A;\n}"),
              "");
}

}  // namespace
