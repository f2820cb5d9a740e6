// The display options, the edge-type sets and the helpers both flowchart
// writers share.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_report_builder.h"
#include "charts/flowchart.h"

namespace {

using namespace trellan::charts;
using flowchart_test::Json;
using flowchart_test::ReportBuilder;
using trellan::analysis::program_flow::edge_type_value;
using trellan::analysis::program_flow::kAllFlowEdgeTypes;

// The defaults are pinned one by one because the writers take them when a caller passes no
// options. Fall-through is the one switch that starts off. The last check needs an equality
// operator on the record and shows that two default records compare equal.
TEST(FlowchartOptions, DefaultsShowEverythingButFallThrough) {
    const FlowchartOptions o;
    EXPECT_TRUE(o.show_statement_counts);
    EXPECT_TRUE(o.show_edge_labels);
    EXPECT_FALSE(o.show_fall_through);
    EXPECT_TRUE(o.show_unreachable);
    EXPECT_TRUE(o.show_external_calls);
    EXPECT_EQ(o, FlowchartOptions{});
}

TEST(FlowchartOptions, SwitchesByPositionAndByName) {
    // Positional values bind in declaration order, so moving the fall-through switch ahead of
    // either of the first two fields would fail here. The two trailing fields are not given and
    // keep their default initializers.
    const FlowchartOptions by_position{false, false, true};
    EXPECT_FALSE(by_position.show_statement_counts);
    EXPECT_FALSE(by_position.show_edge_labels);
    EXPECT_TRUE(by_position.show_fall_through);
    EXPECT_TRUE(by_position.show_unreachable);
    EXPECT_TRUE(by_position.show_external_calls);
    // Designated initializers work only while the record stays an aggregate; a user-declared
    // constructor would stop this line from compiling.
    const FlowchartOptions by_name{.show_external_calls = false};
    EXPECT_TRUE(by_name.show_statement_counts);
    EXPECT_FALSE(by_name.show_external_calls);
}

TEST(FlowchartEdgeTypeSets, MembersAndSizes) {
    // Fifteen is the twenty flow edge types less the five named in the loop below.
    EXPECT_EQ(VERBOSE_EDGE_TYPES.size(), 15u);
    EXPECT_EQ(PERFORM_EDGE_TYPE_VALUES.size(), 8u);
    EXPECT_EQ(GOTO_EDGE_TYPE_VALUES.size(), 3u);
    // In the Mermaid writer, PERFORM, IF_BRANCH and EVALUATE_BRANCH edges without a condition are
    // bare arrows, and a shown fall-through has no type label either.
    for (const char* outside : {"PERFORM", "PERFORM_THRU", "FALL_THROUGH", "IF_BRANCH", "EVALUATE_BRANCH"})
        EXPECT_FALSE(VERBOSE_EDGE_TYPES.contains(std::string_view(outside))) << outside;
    // The vectors compare element by element, so the order of the values is part of the check, not
    // just membership.
    EXPECT_EQ(GOTO_EDGE_TYPE_VALUES.values(), (std::vector<std::string_view>{"GOTO", "GOTO_DEPENDING", "ALTER"}));
    EXPECT_EQ(PERFORM_EDGE_TYPE_VALUES.values(),
              (std::vector<std::string_view>{"PERFORM", "PERFORM_THRU", "SORT_INPUT_PROCEDURE",
                                             "SORT_INPUT_PROCEDURE_THRU", "SORT_OUTPUT_PROCEDURE",
                                             "SORT_OUTPUT_PROCEDURE_THRU", "MERGE_OUTPUT_PROCEDURE",
                                             "MERGE_OUTPUT_PROCEDURE_THRU"}));
    // The recursion and GO TO sets share no value.
    for (auto t : kAllFlowEdgeTypes)
        EXPECT_FALSE(PERFORM_EDGE_TYPE_VALUES.contains(t) && GOTO_EDGE_TYPE_VALUES.contains(t));
    // Value texts match exactly.
    EXPECT_TRUE(GOTO_EDGE_TYPE_VALUES.contains(std::string_view("GOTO")));
    EXPECT_FALSE(GOTO_EDGE_TYPE_VALUES.contains(std::string_view("goto")));
    EXPECT_FALSE(GOTO_EDGE_TYPE_VALUES.contains(std::string_view("")));
}

// One row of the table: the raw procedure name and the node id expected for it. Both are C
// strings, so a name ends at its first zero byte.
struct SanitizeCase {
    const char* name;
    const char* id;
};

// Letters, digits and underscores stay, with their case; every other character in these rows
// becomes one underscore. The unit is the code point, so a three-byte character gives one
// underscore and not three, and a stray byte counts as one character. A leading digit gets the
// prefix N_, as "9" becomes "N_9", and an empty name becomes N_UNKNOWN.
TEST(FlowchartSanitizeId, Table) {
    // The literal with the three-byte code point is split before "B" because a hex escape takes
    // every hex digit that follows, and B is one.
    const SanitizeCase cases[] = {
        {"MAIN-LOGIC", "MAIN_LOGIC"},
        {"1000-INIT", "N_1000_INIT"},
        {"_X", "_X"},
        {"-", "_"},
        {"", "N_UNKNOWN"},
        {"CAF\xC3\x89", "CAF_"},              // one accented letter, two bytes
        {"A\xE2\x82\xAC" "B", "A_B"},          // three-byte code point
        {"\xF0\x9F\x98\x80", "_"},             // four-byte code point
        {"X\xFFY", "X_Y"},                     // a byte that is no UTF-8
        {"9", "N_9"},
        {"A\"B\\C<D>E F.G", "A_B_C_D_E_F_G"},
        {"lower-case", "lower_case"},
        {"PROCEDURE DIVISION", "PROCEDURE_DIVISION"},
    };
    for (const SanitizeCase& c : cases) {
        EXPECT_EQ(_sanitize_id(c.name), c.id) << c.name;
        // Starting from a non-empty buffer shows that the text already there is kept and that the
        // N_ prefix depends on the name's own first character: "9" gives "xN_9", although the
        // digit is not at the start of the buffer.
        std::string appended = "x";
        append_sanitized_id(appended, c.name);
        EXPECT_EQ(appended, std::string("x") + c.id) << c.name;
    }
}

// The candidates are tried in a fixed order: the id with _EXIT, then with _FLOWEXIT, then
// _FLOWEXIT_2 and upwards. Each step below takes the id just returned, which forces the next
// candidate.
TEST(FlowchartUniqueExitId, FallsBackPastProcedureIds) {
    TextSet ids;
    EXPECT_EQ(_unique_exit_id("N_9000_TERM", ids), "N_9000_TERM_EXIT");
    ids.insert("N_9000_TERM_EXIT");
    EXPECT_EQ(_unique_exit_id("N_9000_TERM", ids), "N_9000_TERM_FLOWEXIT");
    ids.insert("N_9000_TERM_FLOWEXIT");
    EXPECT_EQ(_unique_exit_id("N_9000_TERM", ids), "N_9000_TERM_FLOWEXIT_2");
    ids.insert("N_9000_TERM_FLOWEXIT_2");
    EXPECT_EQ(_unique_exit_id("N_9000_TERM", ids), "N_9000_TERM_FLOWEXIT_3");
    // With 2 to 12 all taken the counter must go on to 13, so the search has no limit at one
    // digit.
    for (int n = 3; n <= 12; ++n) ids.insert("N_9000_TERM_FLOWEXIT_" + std::to_string(n));
    EXPECT_EQ(_unique_exit_id("N_9000_TERM", ids), "N_9000_TERM_FLOWEXIT_13");
}

// The lookup goes by the exact value text and falls back to the text itself: "GOTO" gives "GO TO",
// while lowercase "perform" misses the PERFORM row and comes back as it was.
TEST(FlowchartShortEdgeLabel, EveryTypeAndOtherTexts) {
    const std::pair<const char*, const char*> table[] = {
        {"PERFORM", "PERFORM"},
        {"PERFORM_THRU", "PERFORM THRU"},
        {"GOTO", "GO TO"},
        {"GOTO_DEPENDING", "GO TO ... DEPENDING"},
        {"CALL", "CALL"},
        {"CALL_DYNAMIC", "CALL (dynamic)"},
        {"SORT_INPUT_PROCEDURE", "SORT INPUT"},
        {"SORT_INPUT_PROCEDURE_THRU", "SORT INPUT THRU"},
        {"SORT_OUTPUT_PROCEDURE", "SORT OUTPUT"},
        {"SORT_OUTPUT_PROCEDURE_THRU", "SORT OUTPUT THRU"},
        {"MERGE_OUTPUT_PROCEDURE", "MERGE OUTPUT"},
        {"MERGE_OUTPUT_PROCEDURE_THRU", "MERGE OUTPUT THRU"},
        {"ALTER", "ALTER"},
        {"FALL_THROUGH", "fall-through"},
        {"IF_BRANCH", "IF"},
        {"IF_THEN", "THEN"},
        {"IF_ELSE", "ELSE"},
        {"EVALUATE_BRANCH", "EVALUATE"},
        {"EVALUATE_WHEN", "WHEN"},
        {"EVALUATE_WHEN_OTHER", "WHEN OTHER"},
        // Texts outside the table come back unchanged.
        {"perform", "perform"},
        {"SOMETHING", "SOMETHING"},
        {"", ""},
    };
    for (const auto& [type, label] : table) EXPECT_EQ(_short_edge_label(type), label) << type;
    // Every member of the enumeration has a row above.
    for (auto t : kAllFlowEdgeTypes) EXPECT_NE(_short_edge_label(edge_type_value(t)), "") << edge_type_value(t);
}

// The summary wins when it has text. An empty summary and an absent one both fall back to the
// third constructor argument, the display label, and not to the kind: the last arm gives "WHEN
// OTHER", not "WHEN_OTHER".
TEST(FlowchartArmSummaryLabel, SummaryElseLabel) {
    BranchArm with_summary("A1", "THEN", "THEN", 1, "MOVE 8 TO RETURN-CODE");
    EXPECT_EQ(_arm_summary_label(with_summary), "MOVE 8 TO RETURN-CODE");
    BranchArm empty_summary("A2", "ELSE", "ELSE", 0, "");
    EXPECT_EQ(_arm_summary_label(empty_summary), "ELSE");
    BranchArm no_summary("A3", "WHEN_OTHER", "WHEN OTHER", 0);
    EXPECT_EQ(_arm_summary_label(no_summary), "WHEN OTHER");
}

// An arm counts as empty only under an IF, with no statements and no nested call target. The
// Mermaid writer leaves such arms out, together with the edges into them, but draws an empty WHEN
// of an EVALUATE.
TEST(FlowchartIsEmptyIfArm, Table) {
    BranchArm empty("A", "ELSE", "ELSE", 0);
    EXPECT_TRUE(_is_empty_if_arm("IF", empty));
    EXPECT_FALSE(_is_empty_if_arm("EVALUATE", empty));
    EXPECT_FALSE(_is_empty_if_arm("if", empty));  // exact match
    BranchArm nested("B", "THEN", "THEN", 0);
    // The statement count is still 0 here; the nested target alone keeps the arm.
    nested.add_nested_call_target("2000-WORK");
    EXPECT_FALSE(_is_empty_if_arm("IF", nested));
    BranchArm one("C", "THEN", "THEN", 1, "DISPLAY X");
    EXPECT_FALSE(_is_empty_if_arm("IF", one));
}

// A non-empty program wins over the target, and the result is uppercased. Missing, null and empty
// program values all fall through to the target; with neither, the result is empty and no external
// node is drawn. Uppercasing follows Unicode and can change the number of letters, as the sharp s
// becomes SS.
TEST(FlowchartExternalCallTarget, ProgramElseTarget) {
    const std::pair<Json, const char*> table[] = {
        {Json{{"program", "subprog"}}, "SUBPROG"},
        {Json{{"program", ""}, {"target", "abc"}}, "ABC"},
        {Json{{"target", "abc"}}, "ABC"},
        {Json{{"program", nullptr}, {"target", "xyz"}}, "XYZ"},
        {Json{{"program", "Prog-1"}, {"target", "other"}}, "PROG-1"},
        {Json{{"program", "stra\xC3\x9F" "e"}}, "STRASSE"},
        {Json{{"is_dynamic", false}}, ""},
        {Json{{"program", ""}, {"target", ""}}, ""},
        {Json::object(), ""},
    };
    for (const auto& [record, target] : table) EXPECT_EQ(_external_call_target(record), target) << record.dump();
}

TEST(FlowchartRecursionPairs, HopsOfPerformRecursionsOnly) {
    ReportBuilder b;
    // Each node pairs with the next and the last with the first, so three nodes give three hops,
    // the closing one being P3 to P1.
    b.cycle("PERFORM_RECURSION", {"P1", "P2", "P3"});
    RecursionPairs pairs = _recursion_pairs(b.report());
    EXPECT_EQ(pairs, (RecursionPairs{{"P1", "P2"}, {"P2", "P3"}, {"P3", "P1"}}));

    ReportBuilder single;
    // With one node the closing hop leads back to the node itself, which covers a procedure that
    // performs itself.
    single.cycle("PERFORM_RECURSION", {"P1"});
    EXPECT_EQ(_recursion_pairs(single.report()), (RecursionPairs{{"P1", "P1"}}));

    ReportBuilder others;
    // The kind must match exactly, so the lowercase spelling adds no pairs.
    for (const char* kind : {"GOTO_LOOP", "FALL_THROUGH", "MIXED", "perform_recursion"}) others.cycle(kind, {"A", "B"});
    others.report().cycle_details.push_back(Json{{"nodes", {"A", "B"}}});         // no kind
    others.report().cycle_details.push_back(Json{{"kind", "PERFORM_RECURSION"}});  // no nodes
    // An empty node list has no last node to close the cycle from, and must add nothing.
    others.cycle("PERFORM_RECURSION", {});
    EXPECT_TRUE(_recursion_pairs(others.report()).empty());

    ReportBuilder shared;
    // The two cycles have five hops between them, but A to B occurs in both and is kept once,
    // which leaves four pairs.
    shared.cycle("PERFORM_RECURSION", {"A", "B"});
    shared.cycle("PERFORM_RECURSION", {"A", "B", "C"});
    pairs = _recursion_pairs(shared.report());
    EXPECT_EQ(pairs, (RecursionPairs{{"A", "B"}, {"B", "A"}, {"B", "C"}, {"C", "A"}}));
    // Names stay as the cycle gives them; the lookup takes views.
    EXPECT_TRUE(pairs.contains(NamePairView("A", "B")));
    // The lookup does not fold case, so edge ends must be spelled as in the cycle to be found.
    EXPECT_FALSE(pairs.contains(NamePairView("a", "b")));
}

}  // namespace
