// The edge collector: per statement form, the edges it appends (source,
// target, type, loop flag, condition, range) and the CALL and CANCEL
// records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/program_flow/edge_collector.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"

namespace trellan::analysis::program_flow {
namespace {

namespace st = models::statements;
using models::SourceLocation;

// Hands single statements to an EdgeCollector and checks what it appends to the lists it was built
// over. The fixture owns those lists together with the procedure order, and the collector writes
// into them, so a test calls a process method and then reads the fixture. Most forms are covered
// by a table whose cases each run on a new fixture and are compared as one line of text. Separate
// tests read the CALL and CANCEL records and check that the lists are shared, not replaced.
struct Fixture {
    std::vector<FlowEdge> edges;
    // THRU ranges are cut from this order, so the expected members in the table depend on it: A
    // through C means A, B, C.
    std::vector<std::string> ordered{"MAIN", "A", "B", "C", "D"};
    std::vector<Json> calls;
    std::vector<Json> cancels;
    // Declared last because members are initialised in declaration order and the collector is
    // given the four above. It stays tied to this fixture's lists, which is why cases take the
    // fixture by reference.
    EdgeCollector collector{edges, ordered, calls, cancels};
};

// "SOURCE>TARGET:TYPE" per edge, with "[loop]", "{condition}", "thru=X" and
// "(members)" where set.
std::string outline(const std::vector<FlowEdge>& edges) {
    std::string out;
    for (const FlowEdge& e : edges) {
        if (!out.empty()) out += " ";
        out += e.source + ">" + e.target + ":" + std::string(edge_type_value(e.edge_type));
        if (e.is_loop) out += "[loop]";
        if (e.condition) out += "{" + *e.condition + "}";
        if (e.thru_target) out += " thru=" + *e.thru_target;
        // A range without members prints no parentheses, so "thru=A" alone in an expected string
        // means that no range could be formed.
        if (!e.range_members.empty()) {
            out += "(";
            // The comma goes before each member but the first.
            for (std::size_t i = 0; i < e.range_members.size(); ++i) out += (i ? "," : "") + e.range_members[i];
            out += ")";
        }
    }
    return out;
}

struct Case {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Fixture&)> run;
    const char* edges;
};

std::unique_ptr<st::PerformStatement> perform(const char* target, const char* thru = nullptr) {
    auto p = std::make_unique<st::PerformStatement>(SourceLocation(7, 12));
    if (target) p->set_target_paragraph(target);
    if (thru) p->set_thru_paragraph(thru);
    return p;
}

// Wraps the condition as a single operand, whose text the collector is expected to put on the edge
// unchanged.
std::unique_ptr<st::CobolExpression> until_text(const char* text) {
    auto w = std::make_unique<st::CobolExpression>("UNTIL", SourceLocation(7, 30));
    w->operands.push_back(text);
    return w;
}

class EdgeCollectorTable : public ::testing::TestWithParam<Case> {};

TEST_P(EdgeCollectorTable, Edges) {
    Fixture f;
    GetParam().run(f);
    EXPECT_EQ(outline(f.edges), GetParam().edges);
    // Edges to the later members of a THRU range must carry the statement's location as well, so
    // the check runs over all edges and not just the first.
    for (const FlowEdge& e : f.edges) {
        ASSERT_TRUE(e.location.has_value());
        EXPECT_EQ(e.location->line, 7);
    }
}

// In a THRU case the edge to the first procedure carries the end name and the full member list,
// and each later member gets a plain edge of the _THRU type. So A through C gives one PERFORM and
// two PERFORM_THRU edges, and B through B gives one PERFORM alone. If the end comes before the
// start or is unknown, the first edge remains, with its end name but no members.
const Case kCases[] = {
    {"InlinePerform", [](Fixture& f) { f.collector.process_perform(*perform(nullptr), "MAIN"); }, ""},
    {"EmptyTarget", [](Fixture& f) { f.collector.process_perform(*perform(""), "MAIN"); }, ""},
    {"SimplePerformUpperCased", [](Fixture& f) { f.collector.process_perform(*perform("b"), "MAIN"); },
     "MAIN>B:PERFORM"},
    {"PerformUntilIsALoopWithItsText",
     [](Fixture& f) {
         // The lower-case target comes out as A, while the condition text keeps its form.
         auto p = perform("a");
         p->set_perform_type("UNTIL");
         p->set_until_condition(until_text("WS-EOF = 'Y'"));
         f.collector.process_perform(*p, "MAIN");
     },
     "MAIN>A:PERFORM[loop]{WS-EOF = 'Y'}"},
    {"PerformTimesIsALoopWithoutCondition",
     [](Fixture& f) {
         auto p = perform("A");
         // TIMES sets the loop flag but has no condition text, so the two fields must not be taken
         // to go together.
         p->set_perform_type("TIMES");
         f.collector.process_perform(*p, "MAIN");
     },
     "MAIN>A:PERFORM[loop]"},
    {"PerformThru", [](Fixture& f) { f.collector.process_perform(*perform("A", "c"), "MAIN"); },
     "MAIN>A:PERFORM thru=C(A,B,C) MAIN>B:PERFORM_THRU MAIN>C:PERFORM_THRU"},
    {"PerformThruItself", [](Fixture& f) { f.collector.process_perform(*perform("B", "B"), "MAIN"); },
     "MAIN>B:PERFORM thru=B(B)"},
    {"PerformThruInvertedHasNoMembers", [](Fixture& f) { f.collector.process_perform(*perform("C", "A"), "MAIN"); },
     "MAIN>C:PERFORM thru=A"},
    {"PerformThruUnknownEnd", [](Fixture& f) { f.collector.process_perform(*perform("A", "ZZ"), "MAIN"); },
     "MAIN>A:PERFORM thru=ZZ"},
    {"PerformOfUnknownName", [](Fixture& f) { f.collector.process_perform(*perform("NOWHERE"), "MAIN"); },
     "MAIN>NOWHERE:PERFORM"},
    {"GoTo",
     [](Fixture& f) {
         st::GoStatement g(SourceLocation(7, 12));
         g.add_target_paragraph("a");
         f.collector.process_goto(g, "MAIN");
     },
     "MAIN>A:GOTO"},
    {"GoToDepending",
     [](Fixture& f) {
         st::GoStatement g(SourceLocation(7, 12));
         g.add_target_paragraph("C");
         g.add_target_paragraph("a");
         // C is named twice on purpose. GO TO DEPENDING picks its target by position, and repeated
         // targets are kept: three names give three edges, in statement order.
         g.add_target_paragraph("C");
         g.set_depending_on("WS-X");
         f.collector.process_goto(g, "MAIN");
     },
     "MAIN>C:GOTO_DEPENDING MAIN>A:GOTO_DEPENDING MAIN>C:GOTO_DEPENDING"},
    {"BareGoTo",
     [](Fixture& f) {
         // A GO TO without a target is a valid form, meant to be filled in by ALTER, and gives no
         // edge.
         st::GoStatement g(SourceLocation(7, 12));
         f.collector.process_goto(g, "MAIN");
     },
     ""},
    {"SortInputThruAndOutput",
     [](Fixture& f) {
         st::SortStatement s(SourceLocation(7, 12));
         // Input edges come before output edges. B to D gives one edge with the range and two
         // _THRU edges, and only then follows the edge to A.
         s.set_input_procedure("b", "d");
         s.set_output_procedure("A");
         f.collector.process_sort(s, "MAIN");
     },
     "MAIN>B:SORT_INPUT_PROCEDURE thru=D(B,C,D) MAIN>C:SORT_INPUT_PROCEDURE_THRU MAIN>D:SORT_INPUT_PROCEDURE_THRU "
     "MAIN>A:SORT_OUTPUT_PROCEDURE"},
    {"SortOutputThru",
     [](Fixture& f) {
         st::SortStatement s(SourceLocation(7, 12));
         s.set_output_procedure("A", "B");
         f.collector.process_sort(s, "MAIN");
     },
     "MAIN>A:SORT_OUTPUT_PROCEDURE thru=B(A,B) MAIN>B:SORT_OUTPUT_PROCEDURE_THRU"},
    {"SortUsingGivingDrawsNothing",
     [](Fixture& f) {
         st::SortStatement s(SourceLocation(7, 12));
         // USING and GIVING name files, not procedures, so no control passes to a paragraph.
         s.add_using_file("IN");
         s.add_giving_file("OUT");
         f.collector.process_sort(s, "MAIN");
     },
     ""},
    {"MergeOutputAndThru",
     [](Fixture& f) {
         st::MergeStatement m(SourceLocation(7, 12));
         m.set_output_procedure("C", "D");
         f.collector.process_merge(m, "MAIN");
     },
     "MAIN>C:MERGE_OUTPUT_PROCEDURE thru=D(C,D) MAIN>D:MERGE_OUTPUT_PROCEDURE_THRU"},
    {"AlterOneEdgePerAlteration",
     [](Fixture& f) {
         st::AlterStatement a(SourceLocation(7, 12));
         // The edge starts at the procedure that holds the ALTER and ends at the new target. The
         // altered paragraph, A here, does not appear in it.
         a.add_alteration("A", "b");
         a.add_alteration("C", "D");
         f.collector.process_alter(a, "MAIN");
     },
     "MAIN>B:ALTER MAIN>D:ALTER"},
    {"StaticCall",
     [](Fixture& f) {
         st::CallStatement c(SourceLocation(7, 12));
         // The quotes are dropped and the name upper-cased for the edge target.
         c.set_called_program("'SubProg'");
         f.collector.process_call(c, "MAIN");
     },
     "MAIN>SUBPROG:CALL"},
    {"DynamicCall",
     [](Fixture& f) {
         st::CallStatement c(SourceLocation(7, 12));
         // The flag marks the operand as a data name. The edge then points to the name of that
         // item, since the program it holds is known only at run time.
         c.set_called_program("ws-prog", true);
         f.collector.process_call(c, "MAIN");
     },
     "MAIN>WS-PROG:CALL_DYNAMIC"},
    {"CallWithEmptyTarget",
     [](Fixture& f) {
         st::CallStatement c(SourceLocation(7, 12));
         // Three kinds of missing name run on one fixture: never set, empty, and empty quotes. The
         // single empty outline therefore covers all of them.
         f.collector.process_call(c, "MAIN");
         c.called_program = "";
         f.collector.process_call(c, "MAIN");
         c.called_program = "''";
         f.collector.process_call(c, "MAIN");
     },
     ""},
};

// The lambda names each instance after its case, so a failure shows the statement form instead of
// an index.
INSTANTIATE_TEST_SUITE_P(EdgeCollector, EdgeCollectorTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeCollector, CallRecordsKeepTheNameWithoutQuotesAndItsCase) {
    Fixture f;
    st::CallStatement a(SourceLocation(12, 12));
    // Double quotes are stripped just like single ones.
    a.set_called_program("\"SubProg\"");
    st::CallStatement b(SourceLocation(14, 12));
    b.set_called_program("ws-prog", true);
    // A statement without a location is still recorded; its line becomes null and not 0.
    st::CallStatement none(std::nullopt);
    none.set_called_program("X");
    f.collector.process_call(a, "P1");
    f.collector.process_call(b, "P2");
    f.collector.process_call(none, "P3");
    ASSERT_EQ(f.calls.size(), 3u);
    EXPECT_EQ(f.calls[0].dump(), R"({"program":"SubProg","is_dynamic":false,"paragraph":"P1","line":12})");
    EXPECT_EQ(f.calls[1].dump(), R"({"program":"ws-prog","is_dynamic":true,"paragraph":"P2","line":14})");
    EXPECT_EQ(f.calls[2].dump(), R"({"program":"X","is_dynamic":false,"paragraph":"P3","line":null})");
    // The edge target is the record's name upper-cased: one program, one id.
    EXPECT_EQ(f.edges[0].target, "SUBPROG");
}

TEST(EdgeCollector, CancelOneRecordPerName) {
    Fixture f;
    st::CancelStatement c(SourceLocation(20, 12));
    c.add_program_name("'PROG-A'");
    // Literals and data names share one list, and the record has no field to tell them apart,
    // unlike a CALL record with its is_dynamic.
    c.add_program_name("ws-name");
    f.collector.process_cancel(c, "P9");
    // CANCEL transfers no control, so it leaves a record but no edge.
    EXPECT_TRUE(f.edges.empty());
    ASSERT_EQ(f.cancels.size(), 2u);
    EXPECT_EQ(f.cancels[0].dump(), R"({"program":"PROG-A","paragraph":"P9","line":20})");
    EXPECT_EQ(f.cancels[1].dump(), R"({"program":"ws-name","paragraph":"P9","line":20})");
}

TEST(EdgeCollector, AppendsToTheCollectionsItWasGiven) {
    Fixture f;
    // An edge that was there before must stay first; the collector adds to the list and does not
    // clear it.
    f.edges.emplace_back("X", "Y", FlowEdgeType::GOTO);
    f.collector.process_perform(*perform("A"), "MAIN");
    ASSERT_EQ(f.edges.size(), 2u);
    EXPECT_EQ(f.edges[0].source, "X");
    // Procedures added to the order after a first range are taken in.
    f.collector.process_perform(*perform("A", "B"), "MAIN");
    // E arrives after a range has already been resolved, so a position lookup built once and never
    // refreshed would not find it.
    f.ordered.push_back("E");
    // Both ends belong to the range.
    EXPECT_EQ(f.collector.range_members("D", "E"), (std::vector<std::string>{"D", "E"}));
}

}  // namespace
}  // namespace trellan::analysis::program_flow
