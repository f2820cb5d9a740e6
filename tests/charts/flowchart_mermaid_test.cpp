// The Mermaid flowchart of hand-built reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_report_builder.h"
#include "charts/flowchart_mermaid.h"

namespace {

using namespace trellan::charts;
using flowchart_test::lines_of;
using flowchart_test::Json;
using flowchart_test::ReportBuilder;

// With the program comment in front, these eight lines make the nine header lines that body()
// drops. The class names must agree with the "class ... entry" style lines written later, because
// Mermaid finds a classDef by its name.
const std::vector<std::string> kHeaderTail = {
    "flowchart TD",
    "    classDef entry fill:#2d6a4f,stroke:#1b4332,color:#fff",
    "    classDef exit fill:#c1121f,stroke:#780000,color:#fff",
    "    classDef unreachable fill:#adb5bd,stroke:#6c757d,color:#333",
    "    classDef external fill:#6a0dad,stroke:#3d007a,color:#fff",
    "    classDef branch fill:#ffd60a,stroke:#e9c46a,color:#333",
    "    classDef arm fill:#caf0f8,stroke:#0096c7,color:#333",
    "    classDef terminal fill:#1b1b1b,stroke:#c1121f,color:#fff",
};

// The lines after the nine header lines.
std::vector<std::string> body(const std::string& text) {
    // The size check does not stop the test, so the start is clamped to the line count: a text of
    // fewer than nine lines reports a failure and gives an empty body instead of moving the
    // iterator past the end.
    std::vector<std::string> lines = lines_of(text);
    EXPECT_GE(lines.size(), 9u);
    return std::vector<std::string>(lines.begin() + std::min<std::size_t>(9, lines.size()), lines.end());
}

// The whole line must match, including its four leading spaces. Where the line stands is not
// checked; tests that care about order compare the full body.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One program comment, eight header lines and the EMPTY line make ten.
TEST(MermaidFlowchart, EmptyReportIsTenLines) {
    ReportBuilder b("PAYROLL");
    const std::string text = MermaidFlowchartGenerator().generate(b.report());
    std::vector<std::string> expected = {"%% Program: PAYROLL"};
    expected.insert(expected.end(), kHeaderTail.begin(), kHeaderTail.end());
    expected.push_back("    EMPTY[No procedures found]");
    EXPECT_EQ(lines_of(text), expected);
    // The last line has no newline after it, so the text can be split or joined without a stray
    // empty line.
    EXPECT_NE(text.back(), '\n');

    ReportBuilder unnamed("");
    // An empty program name is replaced by the word PROGRAM; the other nine lines stay as they
    // were, so the expected list is reused.
    expected[0] = "%% Program: PROGRAM";
    EXPECT_EQ(lines_of(MermaidFlowchartGenerator().generate(unnamed.report())), expected);
}

// The name stands in a %% comment and not in a quoted label, so the label escapes are not applied
// to it.
TEST(MermaidFlowchart, ProgramNameCommentIsWrittenAsItStands) {
    ReportBuilder b("A\"<B>");
    EXPECT_EQ(lines_of(MermaidFlowchartGenerator().generate(b.report()))[0], "%% Program: A\"<B>");
}

TEST(MermaidFlowchart, ExternalCallsWithoutNodesAreDrawn) {
    ReportBuilder b;
    // The lowercase name is uppercased for both the id and the label, which lets the CALL edge to
    // "SUB1" end at the same EXT_SUB1 node.
    b.external("sub1");
    // P has no node record, yet its edge is drawn: the writer does not require an edge's source to
    // be listed.
    b.edge("P", "SUB1", FlowEdgeType::CALL);
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{"    EXT_SUB1([\"SUB1\"])", "    class EXT_SUB1 external",
                                        "    P -->|\"CALL\"| EXT_SUB1"}));
    // Hidden external calls leave only the header: no EMPTY line.
    EXPECT_TRUE(body(MermaidFlowchartGenerator().generate(b.report(), {.show_external_calls = false})).empty());
}

// The EMPTY line depends on what the report holds, not on what is left after hiding. Here the
// report has one node, so hiding it leaves just the header.
TEST(MermaidFlowchart, AllNodesHiddenWritesNoEmptyLine) {
    ReportBuilder b;
    b.node("DEAD");
    b.unreachable("DEAD");
    EXPECT_TRUE(body(MermaidFlowchartGenerator().generate(b.report(), {.show_unreachable = false})).empty());
}

// A section gets round brackets and a paragraph square ones. A count of 0 is left out of the
// label. The doubled backslash means that the text holds a backslash and an n, not a real line
// break, so each node stays on one line.
TEST(MermaidFlowchart, ProcedureNodeLines) {
    ReportBuilder b;
    b.node("0100-INIT", "PARAGRAPH", 4);
    b.node("MAIN-SECTION", "SECTION", 7);
    b.node("EMPTY-PARA", "PARAGRAPH", 0);
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{"    N_0100_INIT[\"0100-INIT\\n(4 stmts)\"]",
                                        "    MAIN_SECTION(\"MAIN-SECTION\\n(7 stmts)\")",
                                        "    EMPTY_PARA[\"EMPTY-PARA\"]"}));
    // Switching the counts off removes the count part alone; ids, brackets and names stay the
    // same.
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report(), {.show_statement_counts = false})),
              (std::vector<std::string>{"    N_0100_INIT[\"0100-INIT\"]", "    MAIN_SECTION(\"MAIN-SECTION\")",
                                        "    EMPTY_PARA[\"EMPTY-PARA\"]"}));
}

// A node gets at most one class line, right after its own line. Entry is chosen before exit and
// before unreachable, as BOTH and ENTRY-DEAD show, and a node with no role gets none.
TEST(MermaidFlowchart, ClassLinesByRole) {
    ReportBuilder b;
    FlowNode& both = b.node("BOTH");
    both.is_entry_point = true;
    both.is_exit_point = true;
    b.node("ENTRY-DEAD").is_entry_point = true;
    b.unreachable("ENTRY-DEAD");
    b.node("EXITER").is_exit_point = true;
    b.node("DEAD");
    b.unreachable("DEAD");
    b.node("PLAIN");
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{"    BOTH[\"BOTH\"]", "    class BOTH entry", "    ENTRY_DEAD[\"ENTRY-DEAD\"]",
                                        "    class ENTRY_DEAD entry", "    EXITER[\"EXITER\"]",
                                        "    class EXITER exit", "    DEAD[\"DEAD\"]", "    class DEAD unreachable",
                                        "    PLAIN[\"PLAIN\"]"}));
}

// Mermaid numbers links in the order they are written, and linkStyle refers to that number. The
// two terminal arrows take 0 and 1, so the GO TO is 2, the PERFORM 3 and the ALTER 4. Counting
// only the report's edges would put the styles on the wrong arrows.
TEST(MermaidFlowchart, TerminalNodesComeBeforeEdgesAndShiftLinkNumbers) {
    ReportBuilder b;
    b.exit_node("1000-MAIN", "STOP_RUN", 12);
    b.exit_node("9000-END", "GOBACK", 40);
    b.edge("1000-MAIN", "9000-END", FlowEdgeType::GOTO);
    b.edge("1000-MAIN", "9000-END", FlowEdgeType::PERFORM);
    b.edge("9000-END", "1000-MAIN", FlowEdgeType::ALTER);
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{
                  "    N_1000_MAIN[\"1000-MAIN\"]",
                  "    N_9000_END[\"9000-END\"]",
                  "    N_1000_MAIN_EXIT(((\"STOP_RUN @ 12\")))",
                  "    N_1000_MAIN --> N_1000_MAIN_EXIT",
                  "    class N_1000_MAIN_EXIT terminal",
                  "    N_9000_END_EXIT(((\"GOBACK @ 40\")))",
                  "    N_9000_END --> N_9000_END_EXIT",
                  "    class N_9000_END_EXIT terminal",
                  "    N_1000_MAIN ==>|\"GO TO\"| N_9000_END",
                  "    N_1000_MAIN --> N_9000_END",
                  "    N_9000_END ==>|\"ALTER\"| N_1000_MAIN",
                  "    linkStyle 2 stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3",
                  "    linkStyle 4 stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3",
              }));
}

TEST(MermaidFlowchart, TerminalNeedsKindAndLocation) {
    ReportBuilder b;
    // A kind without a location draws no terminal node, since its label needs the line number
    // after the @ sign.
    b.node("A").exit_statement_kind = "STOP_RUN";  // no location
    FlowNode& c = b.node("C");
    // The reverse case: the location is set, but an empty kind counts as no kind.
    c.exit_statement_kind = "";
    c.exit_statement_location = trellan::models::SourceLocation(3, 8);
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{"    A[\"A\"]", "    C[\"C\"]"}));
}

// The link counter may advance only when an edge line is really written. Five edges that are left
// out come before the one that is drawn, each for a different reason, so the drawn GO TO must be
// link 0; counting the others would make it 5.
TEST(MermaidFlowchart, SkippedEdgesTakeNoLinkNumber) {
    ReportBuilder b;
    b.node("A");
    b.node("B");
    b.node("DEAD");
    b.unreachable("DEAD");
    BranchNode& br = b.branch("IF_A_1", "IF", "X = 1");
    ReportBuilder::arm(br, "IF_A_1_THEN", "THEN", 1, "GO TO B");
    // No statements and no nested target under an IF: the arm is left out, which is why the
    // IF_ELSE edge below has nowhere to end.
    ReportBuilder::arm(br, "IF_A_1_ELSE", "ELSE", 0);
    b.edge("A", "B", FlowEdgeType::FALL_THROUGH);        // hidden by default
    b.edge("A", "B", FlowEdgeType::PERFORM_THRU);        // never drawn
    b.edge("A", "IF_A_1_ELSE", FlowEdgeType::IF_ELSE);   // into a left-out arm
    b.edge("A", "DEAD", FlowEdgeType::GOTO);             // hidden target (below)
    b.edge("A", "SUB", FlowEdgeType::CALL);              // hidden call (below)
    b.edge("A", "B", FlowEdgeType::GOTO);
    // Both switches are needed here: by default the edge to DEAD and the CALL would be drawn and
    // would take link numbers 0 and 1.
    const FlowchartOptions opts{.show_unreachable = false, .show_external_calls = false};
    const std::vector<std::string> lines = body(MermaidFlowchartGenerator().generate(b.report(), opts));
    EXPECT_TRUE(has_line(lines, "    A ==>|\"GO TO\"| B"));
    EXPECT_EQ(lines.back(), "    linkStyle 0 stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3");
    EXPECT_FALSE(has_line(lines, "    IF_A_1_ELSE[\"ELSE\"]"));
    // Neither the node, its class line nor the edge into it may remain, so the name is searched
    // for in each line and not just as a node.
    for (const std::string& l : lines) EXPECT_EQ(l.find("DEAD"), std::string::npos) << l;
}

// Hiding a node drops its own line and the edges into it, but the edges out of it stay. Its id
// therefore still appears in the drawing and must stay reserved.
TEST(MermaidFlowchart, HiddenUnreachableKeepsItsOutgoingEdgesDecisionsAndId) {
    ReportBuilder b;
    b.node("A");
    b.exit_node("9000-TERM", "STOP_RUN", 5);
    // The name becomes N_9000_TERM_EXIT, the very id the terminal of 9000-TERM would take first.
    // If the writer checked visible nodes only, the last edge below would start from the terminal
    // node instead.
    b.node("9000-TERM-EXIT");  // forces the fallback of the exit id, even hidden
    b.unreachable("9000-TERM-EXIT");
    // This edge is drawn and the one after it is not: only a hidden target removes an edge, not a
    // hidden source.
    b.edge("9000-TERM-EXIT", "A", FlowEdgeType::PERFORM);
    b.edge("A", "9000-TERM-EXIT", FlowEdgeType::PERFORM);
    BranchNode& br = b.branch("IF_X_1", "IF", "Y");
    ReportBuilder::arm(br, "IF_X_1_THEN", "THEN", 1, "CONTINUE");
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report(), {.show_unreachable = false})),
              (std::vector<std::string>{
                  "    A[\"A\"]",
                  "    N_9000_TERM[\"9000-TERM\"]",
                  "    N_9000_TERM_FLOWEXIT(((\"STOP_RUN @ 5\")))",
                  "    N_9000_TERM --> N_9000_TERM_FLOWEXIT",
                  "    class N_9000_TERM_FLOWEXIT terminal",
                  "    IF_X_1{\"[IF] Y\"}",
                  "    class IF_X_1 branch",
                  "    IF_X_1_THEN[\"CONTINUE\"]",
                  "    class IF_X_1_THEN arm",
                  "    N_9000_TERM_EXIT --> A",
              }));
}

// External nodes are keyed by the uppercased name, so "sub1" and a record whose target is "SUB1"
// share one node, placed where the name first occurs.
TEST(MermaidFlowchart, ExternalNodesOncePerProgram) {
    ReportBuilder b;
    b.node("A");
    b.external("sub1");
    b.external_record(Json{{"program", ""}, {"target", "SUB1"}});
    // Neither field gives a name, so the record is skipped and draws no node with an empty label.
    b.external_record(Json{{"program", ""}});
    // The id is EXT_ followed by the sanitized name, in which each quote becomes an underscore,
    // hence EXT__Q_. The label keeps the single quotes, since only double ones are replaced.
    b.external("'Q'");
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{"    A[\"A\"]", "    EXT_SUB1([\"SUB1\"])", "    class EXT_SUB1 external",
                                        "    EXT__Q_([\"'Q'\"])", "    class EXT__Q_ external"}));
}

// Each decision is followed directly by its own arms, in the order they were added, before the
// next decision starts.
TEST(MermaidFlowchart, DecisionsAndArms) {
    ReportBuilder b;
    b.node("A");
    BranchNode& iff = b.branch("IF_A_1", "IF", "WS-A > 5");
    ReportBuilder::arm(iff, "IF_A_1_THEN", "THEN", 3, "MOVE 1 TO X");
    // This arm is left out of the result, while the equally empty first WHEN below is drawn: the
    // rule for empty arms applies to IF alone.
    ReportBuilder::arm(iff, "IF_A_1_ELSE", "ELSE", 0);
    BranchNode& ev = b.branch("EVAL_A_2", "EVALUATE", "WS-CODE");
    ReportBuilder::arm(ev, "EVAL_A_2_W1", "WHEN", 0);
    ReportBuilder::arm(ev, "EVAL_A_2_W2", "WHEN", 1, "DISPLAY \"Y\"");
    // Without a summary the label stands alone. The four statements add no "+3 more", because no
    // first statement is shown for the rest to follow.
    ReportBuilder::arm(ev, "EVAL_A_2_OTHER", "WHEN OTHER", 4, "");
    EXPECT_EQ(body(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{
                  "    A[\"A\"]",
                  "    IF_A_1{\"[IF] WS-A #gt; 5\"}",
                  "    class IF_A_1 branch",
                  "    IF_A_1_THEN[\"MOVE 1 TO X\\n+2 more\"]",
                  "    class IF_A_1_THEN arm",
                  "    EVAL_A_2{\"[EVALUATE] WS-CODE\"}",
                  "    class EVAL_A_2 branch",
                  "    EVAL_A_2_W1[\"WHEN\"]",
                  "    class EVAL_A_2_W1 arm",
                  "    EVAL_A_2_W2[\"DISPLAY 'Y'\"]",
                  "    class EVAL_A_2_W2 arm",
                  "    EVAL_A_2_OTHER[\"WHEN OTHER\"]",
                  "    class EVAL_A_2_OTHER arm",
              }));
}

// Double quotes become single ones and the angle brackets become Mermaid's entity codes, which
// start with # where HTML has &. A # or & already in the text passes unchanged, and so do the
// bytes of accented letters.
TEST(MermaidFlowchart, EscapeMermaidLabel) {
    EXPECT_EQ(_escape_mermaid_label("WS-A > 5"), "WS-A #gt; 5");
    EXPECT_EQ(_escape_mermaid_label("X >= 1 AND Y < 2"), "X #gt;= 1 AND Y #lt; 2");
    EXPECT_EQ(_escape_mermaid_label("A = \"B\""), "A = 'B'");
    EXPECT_EQ(_escape_mermaid_label("#1 & <&>"), "#1 & #lt;&#gt;");
    EXPECT_EQ(_escape_mermaid_label("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(_escape_mermaid_label(""), "");
}

// Every quoted label is escaped, procedure names, terminals and external
// targets included.
TEST(MermaidFlowchart, EveryQuotedLabelIsEscaped) {
    // The program name holds a quote too, and it comes through unchanged because the first line is
    // not a label.
    ReportBuilder b("Q\"P");
    // Ids and labels are derived separately from the same name: the id turns each of the three
    // special characters into an underscore, giving A__B_, while the label keeps them in escaped
    // form. The exit id adds _EXIT to that, hence the double underscore before EXIT.
    FlowNode& n = b.exit_node("A\"<B>", "STOP\"RUN", 3);
    n.statement_count = 2;
    b.external("x\"y");
    BranchNode& br = b.branch("IF_1", "IF", "N = \"Y\"");
    ReportBuilder::arm(br, "IF_1_T", "THEN", 1, "DISPLAY \"<HI>\"");
    // The edge's condition takes the place of the type label, so the arrow reads N = 'Y' and not
    // THEN.
    b.edge("A\"<B>", "IF_1_T", FlowEdgeType::IF_THEN, "N = \"Y\"");
    EXPECT_EQ(lines_of(MermaidFlowchartGenerator().generate(b.report())),
              (std::vector<std::string>{
                  "%% Program: Q\"P",
                  kHeaderTail[0], kHeaderTail[1], kHeaderTail[2], kHeaderTail[3], kHeaderTail[4], kHeaderTail[5],
                  kHeaderTail[6], kHeaderTail[7],
                  "    A__B_[\"A'#lt;B#gt;\\n(2 stmts)\"]",
                  "    A__B__EXIT(((\"STOP'RUN @ 3\")))",
                  "    A__B_ --> A__B__EXIT",
                  "    class A__B__EXIT terminal",
                  "    EXT_X_Y([\"X'Y\"])",
                  "    class EXT_X_Y external",
                  "    IF_1{\"[IF] N = 'Y'\"}",
                  "    class IF_1 branch",
                  "    IF_1_T[\"DISPLAY '#lt;HI#gt;'\"]",
                  "    class IF_1_T arm",
                  "    A__B_ -->|\"N = 'Y'\"| IF_1_T",
              }));
}

// The suffix counts the statements after the one shown, so 3 gives "+2 more" and 1 gives none. It
// needs a summary: an arm of five statements with an empty or absent summary shows its label
// alone.
TEST(MermaidFlowchart, ArmSuffix) {
    const std::pair<BranchArm, std::string> table[] = {
        {BranchArm("T", "THEN", "THEN", 3, "MOVE A TO B"), "    T[\"MOVE A TO B\\n+2 more\"]"},
        {BranchArm("T", "THEN", "THEN", 2, "MOVE A TO B"), "    T[\"MOVE A TO B\\n+1 more\"]"},
        {BranchArm("T", "THEN", "THEN", 1, "MOVE A TO B"), "    T[\"MOVE A TO B\"]"},
        {BranchArm("T", "THEN", "THEN", 5, ""), "    T[\"THEN\"]"},
        {BranchArm("T", "THEN", "THEN", 5), "    T[\"THEN\"]"},
    };
    for (const auto& [arm, line] : table) {
        ReportBuilder b;
        b.node("A");
        BranchNode& br = b.branch("IF_1", "IF", "X");
        // The branch owns its arms through unique pointers, so the constant table row is copied
        // into a new arm.
        br.arms.push_back(std::make_unique<BranchArm>(arm));
        const std::vector<std::string> lines = body(MermaidFlowchartGenerator().generate(b.report()));
        EXPECT_TRUE(has_line(lines, line)) << line;
        // The suffix does not depend on the statement-count switch.
        EXPECT_TRUE(has_line(body(MermaidFlowchartGenerator().generate(b.report(), {.show_statement_counts = false})),
                             line));
    }
}

struct EdgeCase {
    FlowEdgeType type;
    // The edge line, empty when the edge is not drawn.
    const char* line;
};

// One edge A -> B (no condition, no loop) of each of the twenty types.
TEST(MermaidFlowchart, EveryEdgeTypeArrowLabelAndDrawn) {
    // The GO TO family and ALTER use the thick arrow. Calls end at an EXT_ id even though the
    // report lists no external program, and the other drawn edges end at B, which has no node
    // either. The four THRU types with empty lines are not drawn, while FALL_THROUGH is empty only
    // because it is hidden by default.
    const EdgeCase table[] = {
        {FlowEdgeType::PERFORM, "    A --> B"},
        {FlowEdgeType::PERFORM_THRU, ""},
        {FlowEdgeType::GOTO, "    A ==>|\"GO TO\"| B"},
        {FlowEdgeType::GOTO_DEPENDING, "    A ==>|\"GO TO ... DEPENDING\"| B"},
        {FlowEdgeType::CALL, "    A -->|\"CALL\"| EXT_B"},
        {FlowEdgeType::CALL_DYNAMIC, "    A -->|\"CALL (dynamic)\"| EXT_B"},
        {FlowEdgeType::SORT_INPUT_PROCEDURE, "    A -->|\"SORT INPUT\"| B"},
        {FlowEdgeType::SORT_INPUT_PROCEDURE_THRU, ""},
        {FlowEdgeType::SORT_OUTPUT_PROCEDURE, "    A -->|\"SORT OUTPUT\"| B"},
        {FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU, ""},
        {FlowEdgeType::MERGE_OUTPUT_PROCEDURE, "    A -->|\"MERGE OUTPUT\"| B"},
        {FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU, ""},
        {FlowEdgeType::ALTER, "    A ==>|\"ALTER\"| B"},
        {FlowEdgeType::FALL_THROUGH, ""},
        {FlowEdgeType::IF_BRANCH, "    A --> B"},
        {FlowEdgeType::IF_THEN, "    A -->|\"THEN\"| B"},
        {FlowEdgeType::IF_ELSE, "    A -->|\"ELSE\"| B"},
        {FlowEdgeType::EVALUATE_BRANCH, "    A --> B"},
        {FlowEdgeType::EVALUATE_WHEN, "    A -->|\"WHEN\"| B"},
        {FlowEdgeType::EVALUATE_WHEN_OTHER, "    A -->|\"WHEN OTHER\"| B"},
    };
    // A type added to the enumeration fails here until the table gets a row for it. The assertion
    // ends the test at once, so the loop does not run on a table of the wrong size.
    ASSERT_EQ(std::size(table), trellan::analysis::program_flow::kFlowEdgeTypeCount);
    for (const EdgeCase& c : table) {
        ReportBuilder b;
        b.node("A");
        b.edge("A", "B", c.type);
        const std::vector<std::string> lines = body(MermaidFlowchartGenerator().generate(b.report()));
        const std::string type(trellan::analysis::program_flow::edge_type_value(c.type));
        std::vector<std::string> expected = {"    A[\"A\"]"};
        // The first character decides: an empty string begins with its terminating zero, which
        // reads as false, and then A's node line is all that is expected.
        if (*c.line) expected.push_back(c.line);
        // Each report has a single edge, so a GO TO type is styled as link 0. No cycle is
        // recorded, so the PERFORM types get no style line.
        if (GOTO_EDGE_TYPE_VALUES.contains(c.type))
            expected.push_back("    linkStyle 0 stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3");
        EXPECT_EQ(lines, expected) << type;
    }
    // A shown fall-through is dotted, with no type label.
    ReportBuilder b;
    b.edge("A", "B", FlowEdgeType::FALL_THROUGH);
    b.node("A");
    EXPECT_TRUE(has_line(body(MermaidFlowchartGenerator().generate(b.report(), {.show_fall_through = true})),
                         "    A -.-> B"));
}

// The style function returns the arrow and the raw label parts. Escaping and joining happen later,
// which is why the quoted condition below still has its double quotes.
TEST(MermaidFlowchart, EdgeStyleLabelParts) {
    using Parts = std::vector<std::string>;
    const FlowchartOptions on;
    // This switch removes the type and condition part only. The loop mark and the THRU count are
    // separate parts and stay.
    const FlowchartOptions off{.show_edge_labels = false};
    // A plain PERFORM has no label, but a condition turns it into the text PERFORM UNTIL followed
    // by that condition.
    FlowEdge until("A", "B", FlowEdgeType::PERFORM, std::nullopt, "X > 3");
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("PERFORM", until, on),
              (std::pair<std::string_view, Parts>{"-->", {"PERFORM UNTIL X > 3"}}));
    until.is_loop = true;
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("PERFORM", until, on).second,
              (Parts{"PERFORM UNTIL X > 3", "(loop)"}));
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("PERFORM", until, off).second, (Parts{"(loop)"}));
    FlowEdge range("A", "B", FlowEdgeType::PERFORM);
    range.thru_target = "D";
    // The number in the THRU part is the size of this list, both ends included: B, C and D give 3.
    range.range_members = {"B", "C", "D"};
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("PERFORM", range, off).second, (Parts{"[THRU 3]"}));
    range.range_members.clear();  // a THRU whose range is unknown
    EXPECT_TRUE(MermaidFlowchartGenerator::_edge_style("PERFORM", range, on).second.empty());
    FlowEdge when("E", "W", FlowEdgeType::EVALUATE_WHEN, std::nullopt, "\"A\"");
    // For a WHEN the condition replaces the type label and is not added to it.
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("EVALUATE_WHEN", when, on).second, (Parts{"\"A\""}));
    EXPECT_TRUE(MermaidFlowchartGenerator::_edge_style("EVALUATE_WHEN", when, off).second.empty());
    // A GO TO keeps its type label even when the edge carries a condition; the condition is
    // dropped.
    FlowEdge go("A", "B", FlowEdgeType::GOTO, std::nullopt, "ignored");
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("GOTO", go, on),
              (std::pair<std::string_view, Parts>{"==>", {"GO TO"}}));
    // The dotted arrow comes back although these options hide fall-through edges, so the decision
    // to leave such an edge out is made by the caller and not here.
    FlowEdge ft("A", "B", FlowEdgeType::FALL_THROUGH);
    EXPECT_EQ(MermaidFlowchartGenerator::_edge_style("FALL_THROUGH", ft, on).first, "-.->");
}

TEST(MermaidFlowchart, EdgeLabelsAreEscapedAndJoined) {
    ReportBuilder b;
    b.node("A");
    // All three parts occur on one edge. They are joined by single spaces in the fixed order
    // condition, loop mark, THRU count, and the two range members give [THRU 2].
    FlowEdge& e = b.edge("A", "B", FlowEdgeType::PERFORM, "WS-X >= \"9\"");
    e.is_loop = true;
    e.thru_target = "C";
    e.range_members = {"B", "C"};
    EXPECT_TRUE(has_line(body(MermaidFlowchartGenerator().generate(b.report())),
                         "    A -->|\"PERFORM UNTIL WS-X #gt;= '9' (loop) [THRU 2]\"| B"));
}

// The recursion style needs both a recorded hop between the edge's ends and an edge type from the
// PERFORM set. The SORT input edge is in that set, so it is styled like the PERFORM before it.
TEST(MermaidFlowchart, RecursionLinkStyle) {
    ReportBuilder b;
    b.node("P1");
    b.node("P2");
    b.cycle("PERFORM_RECURSION", {"P1", "P2"});
    // This cycle covers the same two procedures, but its kind adds no recursion pairs.
    b.cycle("GOTO_LOOP", {"P2", "P1"});
    b.edge("P1", "P2", FlowEdgeType::PERFORM);
    b.edge("P2", "P1", FlowEdgeType::SORT_INPUT_PROCEDURE);
    // The edge runs along the recorded hop P2 to P1, yet it gets the GO TO style, because its type
    // is not in the PERFORM set.
    b.edge("P2", "P1", FlowEdgeType::GOTO);
    // This is link 3, and it also follows a recorded hop. The last line expected below is for link
    // 2, which shows that a branch edge gets no style.
    b.edge("P1", "P2", FlowEdgeType::IF_BRANCH);
    const std::vector<std::string> lines = body(MermaidFlowchartGenerator().generate(b.report()));
    // Style lines come after all the edges, so the last three lines are enough. Stepping back
    // three needs a body of at least three lines, which the two nodes and four edges give.
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "    linkStyle 0 stroke:#e0a800,stroke-width:2px,stroke-dasharray:5 5",
                        "    linkStyle 1 stroke:#e0a800,stroke-width:2px,stroke-dasharray:5 5",
                        "    linkStyle 2 stroke:#d6336c,stroke-width:2px,stroke-dasharray:3 3",
                    }));
}

// Two runs of one generator on the same report must give the same text, so no link numbers or used
// ids may carry over from one call to the next.
TEST(MermaidFlowchart, OptionsRecordIsOnlyRead) {
    ReportBuilder b;
    b.node("A", "PARAGRAPH", 2);
    const FlowchartOptions all_off{false, false, false, false, false};
    const MermaidFlowchartGenerator gen;
    const std::string first = gen.generate(b.report(), all_off);
    EXPECT_EQ(gen.generate(b.report(), all_off), first);
    // The node has two statements, so the missing count shows that the switched-off options took
    // effect.
    EXPECT_TRUE(has_line(body(first), "    A[\"A\"]"));
    // Leaving the options out must mean the same as passing a default record.
    EXPECT_EQ(gen.generate(b.report()), gen.generate(b.report(), FlowchartOptions{}));
}

}  // namespace
