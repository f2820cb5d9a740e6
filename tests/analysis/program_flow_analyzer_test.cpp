// The analyzer's steps and the report it hands over, the report document,
// and input that must not break it: 10,000-deep nesting, a 10,000-long
// cycle, empty and missing PROCEDURE DIVISIONs, odd names, unknown targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_flow_test_util.h"

namespace trellan::analysis::program_flow {
namespace {

using namespace flow_test;
using Names = std::vector<std::string>;
using T = FlowEdgeType;

// Most tests build a small COBOL program with the Tree helpers, giving each procedure a name and a
// line, then run the analyzer and compare parts of the report it returns. Edges are compared as
// SOURCE>TARGET:TYPE strings picked out by type, and whole reports as dumped JSON, so a difference
// in any field shows. Where one analyzer runs twice, the earlier report must come through the
// later run unchanged. The last two tests leave the analyzer out and check the edge type sets and
// the plain records directly.
TEST(ProgramFlowAnalyzer, NoProcedureDivisionGivesTheNameAlone) {
    Tree with;
    // P performs itself, so the first report holds a node and a cycle that the second run could
    // disturb.
    add(with.paragraph("P", 10), perform("P"));
    ProgramFlowAnalyzer analyzer;
    const ProgramFlowReport first = analyzer.analyze(with.program);
    CobolProgram bare("BARE", SourceLocation(1, 8));
    const ProgramFlowReport r = analyzer.analyze(bare);
    // Comparing against a freshly constructed report covers every field of the document, not just
    // the ones a test would think to name.
    EXPECT_EQ(r.to_dict().dump(), ProgramFlowReport("BARE").to_dict().dump());
    EXPECT_EQ(r.to_dict()["summary"]["total_nodes"], 0);
    // The earlier report keeps its contents.
    EXPECT_EQ(first.nodes.size(), 1u);
    EXPECT_EQ(first.cycles.size(), 1u);
}

// Unlike a program without the division, this one has it but holds no procedures. Even the entry
// point list stays empty, so callers can't count on a first entry.
TEST(ProgramFlowAnalyzer, EmptyProcedureDivision) {
    Tree t;
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.program_name, "PROG");
    EXPECT_TRUE(r.nodes.empty() && r.edges.empty() && r.branch_nodes.empty() && r.cycles.empty() &&
                r.unreachable_nodes.empty() && r.entry_points.empty());
}

// Two ways of becoming an entry point: P1 by being the first procedure, P2 by containing an ENTRY
// statement.
TEST(ProgramFlowAnalyzer, FirstProcedureEntersAndOnlyItIsFlagged) {
    Tree t;
    add(t.paragraph("P1", 10), plain("MOVE"));
    add(t.paragraph("P2", 11), entry("'ALT'"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.entry_points, (Names{"P1", "P2"}));
    EXPECT_TRUE(node(r, "P1")->is_entry_point);
    // The entry_points list is wider than the node flag: P2 is in the list, yet its flag stays
    // false. Code that reads just the flag misses ENTRY procedures.
    EXPECT_FALSE(node(r, "P2")->is_entry_point);
}

TEST(ProgramFlowAnalyzer, ReportNodesAreTheSharedNodesInOrder) {
    Tree t;
    CobolSection* s = t.section("S", 20);
    t.paragraph("B", 21, s);
    t.paragraph("A", 5);
    const ProgramFlowReport r = analyze(t);
    ASSERT_EQ(r.nodes.size(), 3u);
    EXPECT_EQ(r.nodes[0]->name, "A");
    EXPECT_EQ(r.nodes[1]->name, "S");
    EXPECT_EQ(r.nodes[2]->name, "B");
}

TEST(ProgramFlowAnalyzer, ReusedAnalyzerGivesTheSameReportAsANewOne) {
    Tree a;
    // P uses up two branch numbers, one for the IF and one for the EVALUATE, so a counter left
    // over from this run would show in the next program's ids.
    add_all(a.paragraph("P", 10), if_stmt(list(perform("Q"))), evaluate());
    add(a.paragraph("Q", 11), goback());
    Tree b;
    add(b.paragraph("X", 10), if_stmt(list(stop("RUN"))));
    ProgramFlowAnalyzer analyzer;
    const ProgramFlowReport ra = analyzer.analyze(a.program);
    // The dump is taken as text before the second run, since comparing two live views of shared
    // nodes afterwards could not reveal a change.
    const std::string before = ra.to_dict().dump();
    const ProgramFlowReport rb = analyzer.analyze(b.program);
    EXPECT_EQ(rb.to_dict().dump(), analyze(b).to_dict().dump());
    EXPECT_EQ(rb.branch_nodes.at(0)->node_id, "X__IF_1");
    EXPECT_EQ(ra.to_dict().dump(), before);
    // Q is still reached through its pointer after the second run, and keeps the exit mark its
    // GOBACK gave it.
    EXPECT_TRUE(ra.nodes[1]->is_exit_point);
}

TEST(ProgramFlowAnalyzer, UnreachableProceduresInSourceOrder) {
    Tree t;
    add(t.paragraph("MAIN", 10), go("LAST"));
    // A PERFORM from a procedure that is itself unreachable does not make its target reachable:
    // MAIN jumps straight to LAST, so both DEAD procedures are reported.
    add(t.paragraph("DEAD-2", 11), perform("DEAD-1"));
    add(t.paragraph("DEAD-1", 12), goback());
    add(t.paragraph("LAST", 13), perform("nowhere"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.unreachable_nodes, (Names{"DEAD-2", "DEAD-1"}));
    // Edges are drawn from unreachable procedures too, and a target that no procedure defines
    // still gets an edge, with its name upper-cased.
    EXPECT_EQ(edges_of(r, {T::PERFORM}), (Names{"DEAD-2>DEAD-1:PERFORM", "LAST>NOWHERE:PERFORM"}));
    EXPECT_TRUE(r.cycles.empty());
}

TEST(ProgramFlowAnalyzer, DeclarativesAreEntriesAndNotFallenInto) {
    Tree t;
    CobolSection* err = t.section("ERR-SEC", 3);
    err->set_metadata("declaratives", true);
    // The nameless paragraph gets no place in the flow: the expected edge runs from ERR-SEC
    // straight to ERR-PARA.
    add(t.paragraph("", 4, err), plain("USE"));
    add(t.paragraph("ERR-PARA", 5, err), perform("COUNT-PARA"));
    t.paragraph("COUNT-PARA", 6, err);
    CobolSection* other = t.section("IO-SEC", 7);
    other->set_metadata("declaratives", true);
    CobolSection* main = t.section("MAIN", 10);
    add(t.paragraph("M1", 11, main), stop("RUN"));
    const ProgramFlowReport r = analyze(t);
    // MAIN comes first although it stands last in the source, because normal execution starts
    // after the declaratives. The declarative sections follow in source order.
    EXPECT_EQ(r.entry_points, (Names{"MAIN", "ERR-SEC", "IO-SEC"}));
    EXPECT_TRUE(node(r, "MAIN")->is_entry_point);
    EXPECT_FALSE(node(r, "ERR-SEC")->is_entry_point);
    // There is no edge from COUNT-PARA to IO-SEC or from IO-SEC to MAIN, so falling through stops
    // at the end of a declarative section.
    EXPECT_EQ(edges_of(r, {T::FALL_THROUGH}),
              (Names{"ERR-SEC>ERR-PARA:FALL_THROUGH", "ERR-PARA>COUNT-PARA:FALL_THROUGH", "MAIN>M1:FALL_THROUGH"}));
    // IO-SEC has no incoming fall-through or PERFORM; being an entry point is what keeps it out of
    // this list.
    EXPECT_TRUE(r.unreachable_nodes.empty());
}

// ---------------------------------------------------------------------------
// Bad input

TEST(ProgramFlowBadInput, IfAndEvaluateNestedTenThousandDeep) {
    constexpr int kDepth = 10000;
    Tree t;
    // Built inside out: the innermost first.
    Stmt inner = perform("TARGET");
    for (int i = 0; i < kDepth; ++i) {
        // Even steps wrap in an IF and odd ones in an EVALUATE. Step 0 makes the innermost an IF,
        // and step 9999 makes the outermost an EVALUATE, which the ids below rely on.
        if (i % 2 == 0) {
            inner = if_stmt(list(std::move(inner)));
        } else {
            auto e = evaluate();
            std::vector<Stmt> body;
            body.push_back(std::move(inner));
            e->add_when_clause(when(std::move(body)));
            inner = std::move(e);
        }
    }
    add(t.paragraph("DEEP", 10), std::move(inner));
    add(t.paragraph("TARGET", 11), goback());
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "DEEP");
    // The 10,000 nested branches plus the single PERFORM inside them. The halves below are exact
    // because kDepth is even.
    EXPECT_EQ(n.statement_count, kDepth + 1);
    EXPECT_EQ(n.if_count, kDepth / 2);
    EXPECT_EQ(n.evaluate_count, kDepth / 2);
    ASSERT_EQ(r.branch_nodes.size(), static_cast<std::size_t>(kDepth));
    // Pre-order numbering from the outside in; the PERFORM is on the
    // innermost arm (an IF's THEN arm).
    EXPECT_EQ(r.branch_nodes.front()->node_id, "DEEP__EVAL_1");
    // IF and EVALUATE share one counter, so the innermost IF is number 10000 and not 5000.
    EXPECT_EQ(r.branch_nodes.back()->node_id, "DEEP__IF_" + std::to_string(kDepth));
    EXPECT_EQ(r.branch_nodes.back()->arms.at(0)->nested_call_targets, Names{"TARGET"});
    EXPECT_EQ(edges_of(r, {T::PERFORM}), Names{"DEEP>TARGET:PERFORM"});
    // The document of the deep report is built without deep recursion too.
    EXPECT_EQ(r.to_dict()["summary"]["total_branch_nodes"], kDepth);
}

TEST(ProgramFlowBadInput, ChainOfTenThousandProceduresClosesIntoOneCycle) {
    constexpr int kCount = 10000;
    Tree t;
    Names expected;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "P" + std::to_string(i);
        expected.push_back(name);
        CobolParagraph* p = t.paragraph(name, 10 + i);
        // Every third paragraph performs the next one and the others are empty, linked by
        // fall-through alone. P9999 would also match i % 3 == 0, but it must take the GO TO that
        // closes the ring.
        if (i + 1 == kCount) add(p, go("P0"));
        else if (i % 3 == 0) add(p, perform("P" + std::to_string(i + 1)));
    }
    const ProgramFlowReport r = analyze(t);
    ASSERT_EQ(r.cycles.size(), 1u);
    // The cycle starts at P0 and follows the chain; sorting by name would put P10 before P2.
    EXPECT_EQ(r.cycles[0], expected);
    EXPECT_EQ(r.cycle_details.at(0)["kind"], "MIXED");
    EXPECT_TRUE(r.unreachable_nodes.empty());
}

TEST(ProgramFlowBadInput, OddNamesAndTargets) {
    Tree t;
    // Three CALL statements with odd targets: nothing at all, empty quotes, and two blanks in
    // quotes.
    add_all(t.paragraph("MAIN", 10), perform("GHOST"), go("ELSEWHERE"), call(""), call("''"), call("'  '"));
    // A paragraph named by a lone period yields neither a node nor an edge for its PERFORM, as the
    // edge list and the count of five nodes below show.
    add(t.paragraph(".", 11), perform("MAIN"));
    CobolSection* a = t.section("A", 20);
    add(t.paragraph("SAME", 21, a), plain("MOVE"));
    CobolSection* b = t.section("B", 30);
    add(t.paragraph("SAME", 31, b), plain("ADD"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(edges_of(r, {T::PERFORM, T::GOTO, T::CALL}),
              (Names{"MAIN>GHOST:PERFORM", "MAIN>ELSEWHERE:GOTO", "MAIN>  :CALL"}));
    EXPECT_EQ(r.external_calls.size(), 1u);
    // The statement count includes all three CALLs, although only the one with blanks produced an
    // edge and an external call record. Blanks are not trimmed to an empty name.
    EXPECT_EQ(node(r, "MAIN")->call_count, 3);
    // A name of two sections: a node of each, named with its section.
    ASSERT_NE(node(r, "SAME OF A"), nullptr);
    ASSERT_NE(node(r, "SAME OF B"), nullptr);
    EXPECT_EQ(node(r, "SAME OF A")->statement_count, 1);
    EXPECT_EQ(node(r, "SAME OF B")->statement_count, 1);
    EXPECT_EQ(r.nodes.size(), 5u);
    // MAIN is terminating (GO TO): everything after it is unreachable.
    EXPECT_EQ(r.unreachable_nodes, (Names{"A", "SAME OF A", "B", "SAME OF B"}));
}

// ---------------------------------------------------------------------------
// The report document

TEST(ProgramFlowReportDocument, KeysInOrder) {
    Tree t;
    add_all(t.paragraph("P", 10), if_stmt(list(call("'SUB'"))), perform("P"));
    const Json d = analyze(t).to_dict();
    Names keys;
    // The expected order is not alphabetical, so this holds only while Json keeps keys in the
    // order they were inserted.
    for (const auto& [k, v] : d.items()) keys.push_back(k);
    EXPECT_EQ(keys, (Names{"program_name", "nodes", "edges", "entry_points", "exit_points", "external_calls",
                           "program_cancellations", "cycles", "cycle_details", "unreachable_nodes", "branch_nodes",
                           "summary"}));
    Names node_keys;
    for (const auto& [k, v] : d["nodes"][0].items()) node_keys.push_back(k);
    EXPECT_EQ(node_keys,
              (Names{"name", "procedure_type", "location", "statement_count", "perform_count", "goto_count",
                     "call_count", "if_count", "evaluate_count", "search_count", "statement_types", "decisions",
                     "has_return", "has_stop_run", "has_goback", "has_exit_program", "has_exit_section",
                     "has_exit_paragraph", "has_exit_perform", "is_entry_point", "is_exit_point",
                     "exit_statement_kind", "exit_statement_location"}));
    // An absent condition or THRU target is written as null, but an empty range as an empty list,
    // so every key is present on an edge.
    EXPECT_EQ(d["edges"][0].dump(),
              R"({"source":"P","target":"P__IF_1","edge_type":"IF_BRANCH","location":{"line":50,"column":12},)"
              R"("condition":null,"is_loop":false,"thru_target":null,"range_members":[]})");
    // Branch nodes are counted apart from procedure nodes, hence one of each here. P has no exit
    // statement, which leaves the exit points at 0.
    EXPECT_EQ(d["summary"].dump(),
              R"({"total_nodes":1,"total_edges":5,"total_branch_nodes":1,"total_entry_points":1,)"
              R"("total_exit_points":0,"total_external_calls":1,"total_cycles":1,"total_unreachable":0})");
    EXPECT_EQ(d["cycles"].dump(), R"([["P"]])");
}

TEST(FlowEdgeTypes, ValuesAndSets) {
    EXPECT_EQ(kAllFlowEdgeTypes.size(), 20u);
    // Turning a type into its text and back must give the same type, for all 20.
    for (FlowEdgeType t : kAllFlowEdgeTypes) EXPECT_EQ(edge_type_from_value(edge_type_value(t)), t);
    EXPECT_EQ(edge_type_value(T::MERGE_OUTPUT_PROCEDURE_THRU), "MERGE_OUTPUT_PROCEDURE_THRU");
    // Lookup is case-sensitive, and unknown text gives an empty optional.
    EXPECT_FALSE(edge_type_from_value("perform").has_value());
    EXPECT_EQ(PERFORM_EDGE_TYPES.size(), 8u);
    EXPECT_EQ(GOTO_EDGE_TYPES.members(), (std::vector<FlowEdgeType>{T::GOTO, T::GOTO_DEPENDING, T::ALTER}));
    EXPECT_EQ(INTERNAL_EDGE_TYPES.size(), 12u);
    // These eight types and the 12 internal ones add up to the 20 in total, so a new type has to
    // be placed on one side and the counts adjusted.
    for (FlowEdgeType t : {T::CALL, T::CALL_DYNAMIC, T::IF_BRANCH, T::IF_THEN, T::IF_ELSE, T::EVALUATE_BRANCH,
                           T::EVALUATE_WHEN, T::EVALUATE_WHEN_OTHER})
        EXPECT_FALSE(INTERNAL_EDGE_TYPES.contains(t));
    EXPECT_TRUE(INTERNAL_EDGE_TYPES.contains(T::FALL_THROUGH));
}

TEST(FlowRecords, DefaultsAndArmTargets) {
    FlowNode n("P", "PARAGRAPH");
    const Json d = n.to_dict();
    EXPECT_TRUE(d["location"].is_null());
    EXPECT_TRUE(d["exit_statement_kind"].is_null());
    EXPECT_EQ(d["statement_types"].dump(), "{}");
    BranchArm arm("A", "THEN", "THEN");
    // The result tells whether the name was new: true on the first add, false for a repeat.
    EXPECT_TRUE(arm.add_nested_call_target("X"));
    EXPECT_FALSE(arm.add_nested_call_target("X"));
    // Y goes in behind the method's back, so the duplicate check must look at the list itself; a
    // separately kept set would miss it.
    arm.nested_call_targets.push_back("Y");
    EXPECT_FALSE(arm.add_nested_call_target("Y"));
    EXPECT_EQ(arm.nested_call_targets, (Names{"X", "Y"}));
}

}  // namespace
}  // namespace trellan::analysis::program_flow
