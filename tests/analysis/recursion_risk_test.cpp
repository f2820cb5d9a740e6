// Recursion risks: PERFORM, GO TO and mixed cycles of the flow report, and
// CALLs of the program's own name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "parsers/parser.h"

namespace trellan::analysis {
namespace {

namespace pf = program_flow;
using platform::Json;
using Names = std::vector<std::string>;

// Expected in full for the one-node cycle {"A"}: the path repeats its first name at the end, so a
// single node reads "A -> A". The text is also pasted into a JSON literal below, so it must stay
// free of double quotes and backslashes.
const std::string kPerformSentence =
    "A -> A forms an out-of-line PERFORM cycle -- each paragraph PERFORMs the next, back to the first. Standard "
    "COBOL does not support re-entering a paragraph while an earlier PERFORM of it is still active; this typically "
    "corrupts the return address and manifests as an infinite loop (or abend) at runtime, regardless of any "
    "UNTIL/TIMES/VARYING clause on the individual PERFORMs.";
// Expected for the cycle {"A", "B"} when one of its nodes ends the program; the path is closed by
// naming A again after B. The wording goes with severity MEDIUM, not HIGH.
const std::string kGotoEscapeSentence =
    "A -> B -> A forms a GO TO cycle, but at least one paragraph in the loop also has another way out (a branch to "
    "a paragraph outside the cycle, or a program-terminating statement) -- confirm that path is actually reachable "
    "before ruling out an infinite loop.";
// Expected for a MIXED cycle in which no way out is found. The opening has the same path form as
// the GO TO sentence, while the cycle is named PERFORM/GO TO.
const std::string kMixedTrappedSentence =
    "A -> B -> A forms a PERFORM/GO TO cycle with no paragraph in the loop able to branch elsewhere or terminate "
    "the program -- this is an unconditional infinite loop.";
// Expected for a static CALL of the program's own name at HIGH severity. The name stands in its
// compared form, upper-cased, even where the source writes 'selfpgm'. Two tests share this text:
// the one for own-name CALLs and the one for programs without RECURSIVE.
const std::string kStaticCallSentence =
    "This CALL targets 'SELFPGM', the program's own PROGRAM-ID. COBOL programs are non-reentrant by default -- "
    "calling yourself, directly or via a dynamic value that can resolve to your own name, either abends on "
    "re-entry or recurses without a runtime-enforced bound.";

// Each caller checks the returned pointer with ASSERT_TRUE before it dereferences it.
std::unique_ptr<models::CobolProgram> parse(const std::string& text) { return analysis_test::parse_clean(text); }
using analysis_test::fixed_program;

// A flow report with one cycle and the given nodes and edges.
struct ReportBuilder {
    // The tests hand this member straight to the analyzer, so a cycle can be checked without
    // parsing a program or running the flow analysis.
    pf::ProgramFlowReport report{"PROG"};
    // Records the cycle in both forms the report keeps: the detail object with its kind, and the
    // bare list of names. It adds no FlowNode, so a test that needs flags on a paragraph must also
    // call node(). An empty name list is accepted and recorded as it is.
    ReportBuilder& cycle(const std::string& kind, const Names& nodes) {
        Json d = Json::object();
        d["kind"] = kind;
        d["nodes"] = nodes;
        report.cycle_details.push_back(std::move(d));
        report.cycles.push_back(nodes);
        return *this;
    }
    // The reference stays valid while more nodes are added, because the vector holds shared
    // pointers and growing it does not move the nodes themselves. Callers use it to set a flag in
    // the same statement.
    pf::FlowNode& node(const std::string& name) {
        report.nodes.push_back(std::make_shared<pf::FlowNode>(name, "paragraph"));
        return *report.nodes.back();
    }
    // The ends are plain names and are not checked against the nodes, so a test may draw an edge
    // to or from a paragraph outside the cycle in any order of calls.
    ReportBuilder& edge(const std::string& from, const std::string& to, pf::FlowEdgeType type) {
        pf::FlowEdge e;
        e.source = from;
        e.target = to;
        e.edge_type = type;
        report.edges.push_back(std::move(e));
        return *this;
    }
};

// Feeds hand-built reports to _perform_goto_risks. PERFORM cycles are HIGH without looking for a
// way out, while GO TO and mixed cycles drop from HIGH to MEDIUM when _has_escape finds one.
TEST(RecursionCycles, RisksOfEachCycleKind) {
    RecursionRiskAnalyzer analyzer;
    {
        ReportBuilder b;
        b.cycle("PERFORM_RECURSION", {"A"});
        b.node("A").has_stop_run = true;  // no escape check for a PERFORM cycle
        const auto risks = analyzer._perform_goto_risks(b.report);
        ASSERT_EQ(risks.size(), 1u);
        EXPECT_EQ(risks[0], (RecursionRisk{"PERFORM", "HIGH", kPerformSentence, {"A"}, std::nullopt, false, false}));
        // The dictionary of a cycle risk carries procedures and has_escape but neither program nor
        // is_dynamic; those two keys belong to CALL risks. An extra key would make the comparison
        // fail.
        EXPECT_EQ(risks[0].to_dict(), Json::parse(R"({"mechanism": "PERFORM", "severity": "HIGH",
            "explanation": ")" + kPerformSentence + R"(", "procedures": ["A"], "has_escape": false})"));
    }
    // One row describes what paragraph B can do in the cycle A, B and what the risk must then say;
    // A stays without flags or outgoing edges.
    struct Case {
        const char* what;
        const char* kind;
        bool stop_run_in_b;
        std::vector<std::pair<std::string, pf::FlowEdgeType>> edges_from_b;
        std::string mechanism, severity;
        bool escape;
    };
    // The edge type and target both matter. A GO TO or a fall-through from B to X leaves the cycle
    // and gives MEDIUM. A CALL to X does not count as leaving, and a GO TO from B to A stays
    // inside, so both remain HIGH.
    const Case cases[] = {
        {"GO TO loop with STOP RUN", "GOTO_LOOP", true, {}, "GOTO", "MEDIUM", true},
        {"GO TO loop with a GO TO out", "GOTO_LOOP", false, {{"X", pf::FlowEdgeType::GOTO}}, "GOTO", "MEDIUM", true},
        {"GO TO loop whose way out is a CALL", "GOTO_LOOP", false, {{"X", pf::FlowEdgeType::CALL}}, "GOTO", "HIGH",
         false},
        {"GO TO loop with an edge inside only", "GOTO_LOOP", false, {{"A", pf::FlowEdgeType::GOTO}}, "GOTO", "HIGH",
         false},
        {"mixed, trapped", "MIXED", false, {}, "MIXED", "HIGH", false},
        {"mixed with a fall-through out", "MIXED", false, {{"X", pf::FlowEdgeType::FALL_THROUGH}}, "MIXED", "MEDIUM",
         true},
    };
    // The report is built afresh for each row, so flags and edges of one case cannot leak into the
    // next.
    for (const auto& c : cases) {
        ReportBuilder b;
        b.cycle(c.kind, {"A", "B"});
        b.node("A");
        b.node("B").has_stop_run = c.stop_run_in_b;
        b.node("X");
        b.edge("X", "A", pf::FlowEdgeType::GOTO);  // coming in is no way out
        // These are the outgoing edges of B, the part that varies. With the fixed edge X to A also
        // present, a check that ignored direction would report an escape in every row.
        for (const auto& [to, type] : c.edges_from_b) b.edge("B", to, type);
        const auto risks = analyzer._perform_goto_risks(b.report);
        ASSERT_EQ(risks.size(), 1u) << c.what;
        EXPECT_EQ(risks[0].mechanism, c.mechanism) << c.what;
        EXPECT_EQ(risks[0].severity, c.severity) << c.what;
        EXPECT_EQ(risks[0].has_escape, c.escape) << c.what;
        // The helper is asked directly with the same names, so a wrong severity can be told apart
        // from a wrong escape search.
        EXPECT_EQ(RecursionRiskAnalyzer::_has_escape({"A", "B"}, b.report), c.escape) << c.what;
        EXPECT_EQ(risks[0].procedures, (Names{"A", "B"})) << c.what;
    }
    {
        ReportBuilder b;
        b.cycle("GOTO_LOOP", {"A", "B"});
        // GOBACK alone is enough for the escape sentence; the cycle has no edges here and A has no
        // node.
        b.node("B").has_goback = true;
        EXPECT_EQ(analyzer._perform_goto_risks(b.report)[0].explanation, kGotoEscapeSentence);
        ReportBuilder m;
        // No nodes and no edges are added, so nothing can count as a way out and the trapped
        // sentence is due.
        m.cycle("MIXED", {"A", "B"});
        EXPECT_EQ(analyzer._perform_goto_risks(m.report)[0].explanation, kMixedTrappedSentence);
    }
    {
        // Each terminating flag is a way out; a cycle name without a node
        // adds nothing.
        for (int flag = 0; flag < 4; ++flag) {
            // A new builder for each flag leaves exactly one flag set, so each of the four must be
            // sufficient by itself. The name NO-NODE comes first in the list, so the search has to
            // carry on past a name it cannot find.
            ReportBuilder b;
            auto& n = b.node("B");
            (flag == 0 ? n.has_stop_run : flag == 1 ? n.has_goback : flag == 2 ? n.has_exit_program : n.has_return) =
                true;
            EXPECT_TRUE(RecursionRiskAnalyzer::_has_escape({"NO-NODE", "B"}, b.report)) << flag;
        }
    }
    {
        // Passed over: a fall-through cycle, no kind, empty nodes.
        ReportBuilder b;
        b.cycle("FALL_THROUGH", {"A", "B"});
        // Pushed by hand because cycle() always writes a kind. The missing key must be tolerated,
        // not raise an error.
        b.report.cycle_details.push_back(Json::parse(R"({"nodes": ["A"]})"));
        b.cycle("GOTO_LOOP", {});
        EXPECT_TRUE(analyzer._perform_goto_risks(b.report).empty());
    }
}

// Which keys a risk writes depends on its form: a cycle risk gives procedures and has_escape, a
// CALL risk gives program and is_dynamic.
TEST(RecursionReport, DictionaryFormAndSummary) {
    RecursionRiskReport report;
    // After the explanation come procedures, program, is_dynamic and has_escape. The last two are
    // both plain bools, so swapping them would still compile; the two rows set opposite ones to
    // show it.
    report.risks.push_back({"GOTO", "MEDIUM", "g", {"A", "B"}, std::nullopt, false, true});
    report.risks.push_back({"CALL", "HIGH", "c", {}, "SELF", true, false});
    EXPECT_EQ(report.risk_count(), 2u);
    EXPECT_EQ(report.to_dict(), Json::parse(R"({"risks": [
        {"mechanism": "GOTO", "severity": "MEDIUM", "explanation": "g", "procedures": ["A", "B"], "has_escape": true},
        {"mechanism": "CALL", "severity": "HIGH", "explanation": "c", "program": "SELF", "is_dynamic": true}],
        "summary": {"risk_count": 2, "high_severity_count": 1}})"));
    // An empty program text still counts as present.
    const RecursionRisk empty_program{"CALL", "HIGH", "c", {}, "", false, false};
    // An empty string in the optional is a value and is written as "program": "", whereas
    // std::nullopt selects the cycle form with its other keys.
    EXPECT_EQ(empty_program.to_dict(), Json::parse(R"({"mechanism": "CALL", "severity": "HIGH", "explanation": "c",
        "program": "", "is_dynamic": false})"));
    // With no risks, the list and both counters are still written, so a reader need not test for
    // missing keys.
    EXPECT_EQ(RecursionRiskReport{}.to_dict(), Json::parse(R"({"risks": [], "summary": {"risk_count": 0,
        "high_severity_count": 0}})"));
}

// P-SELF performs itself, which gives the PERFORM cycle. P-G1 and P-G2 jump to each other, and the
// IF in P-G2 can go to P-END, so that cycle is MEDIUM. P-MAIN leads into both cycles but belongs
// to neither, so it must not be listed.
TEST(RecursionPrograms, CyclesOfParsedPrograms) {
    auto prog = parse(fixed_program("LOOPS", {"01 WS-X PIC 9."},
                              {"P-MAIN.", "PERFORM P-SELF.", "GO TO P-G1.", "P-SELF.", "PERFORM P-SELF.",
                               "P-G1.", "GO TO P-G2.", "P-G2.", "IF WS-X = 1 GO TO P-END END-IF.", "GO TO P-G1.",
                               "P-END.", "STOP RUN."}));
    ASSERT_TRUE(prog);
    const auto report = RecursionRiskAnalyzer().analyze(*prog);
    std::vector<std::string> kinds;
    for (const auto& r : report.risks) kinds.push_back(r.mechanism + "/" + r.severity);
    EXPECT_EQ(kinds, (Names{"PERFORM/HIGH", "GOTO/MEDIUM"}));
    // Stops the test before the indexing below if the number of risks is wrong, which the EXPECT
    // above would not do.
    ASSERT_EQ(report.risks.size(), 2u);
    EXPECT_EQ(report.risks[0].procedures, (Names{"P-SELF"}));
    EXPECT_EQ(report.risks[1].procedures, (Names{"P-G1", "P-G2"}));

    // A report passed in is used as it is: no cycles there, no cycle risks.
    const pf::ProgramFlowReport empty("LOOPS");
    EXPECT_TRUE(RecursionRiskAnalyzer().analyze(*prog, &empty).risks.empty());

    // Without a PROCEDURE DIVISION there is no flow to examine, and analyze must still return a
    // normal empty report.
    auto no_procedure = parse(
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  WS-X PIC 9.\n");
    ASSERT_TRUE(no_procedure);
    EXPECT_EQ(RecursionRiskAnalyzer().analyze(*no_procedure).to_dict(),
              Json::parse(R"({"risks": [], "summary": {"risk_count": 0, "high_severity_count": 0}})"));
}

// Of the four CALLs, two match. 'selfpgm' matches as a literal regardless of case, and WS-SELF
// matches through the value moved into it, whose inner double quotes are not part of the compared
// name. WS-PGM holds 'other' and SELFPGM holds 'NOTME', so neither is a risk.
TEST(RecursionPrograms, CallsOfTheProgramsOwnName) {
    auto prog = parse(fixed_program("SELFPGM", {"01 WS-PGM PIC X(8) VALUE 'other'.", "01 WS-SELF PIC X(8).",
                                          "01 SELFPGM PIC X(8) VALUE 'NOTME'."},
                              {"P-MAIN.", "CALL 'selfpgm'.", "MOVE '\"SelfPgm\"' TO WS-SELF.", "CALL WS-SELF.",
                               "CALL WS-PGM.", "CALL SELFPGM.", "GOBACK."}));
    ASSERT_TRUE(prog);
    // The name as compared is trimmed and upper-cased.
    prog->program_name = "  SelfPgm ";
    const auto risks = RecursionRiskAnalyzer::_call_risks(*prog);
    ASSERT_EQ(risks.size(), 2u);
    EXPECT_EQ(risks[0], (RecursionRisk{"CALL", "HIGH", kStaticCallSentence, {}, "SELFPGM", false, false}));
    EXPECT_TRUE(risks[1].is_dynamic);
    // rfind with position 0 can match at the start only, so this tests the prefix and leaves the
    // rest of the sentence open.
    EXPECT_EQ(risks[1].explanation.rfind("This CALL dynamically targets 'SELFPGM', ", 0), 0u);
    // CALL SELFPGM: a dynamic CALL is matched by its values only, never by
    // the name of its data item.

    // An empty program name: no risk, and the tracker does not run.
    auto unnamed = parse(fixed_program("UNNAMED", {"01 WS-PGM PIC X(8) VALUE 'A'."}, {"P-MAIN.", "CALL WS-PGM."}));
    ASSERT_TRUE(unnamed);
    // The name is cleared after parsing, so the tree is otherwise an ordinary one with a dynamic
    // CALL whose item has the VALUE 'A'.
    unnamed->program_name = "";
    EXPECT_TRUE(RecursionRiskAnalyzer::_call_risks(*unnamed).empty());
    // The candidate values of a dynamic CALL are kept on the statement node in the tree, so a list
    // that is still empty shows that no values were worked out.
    for (models::ASTNode* n : *unnamed->find_all_by_type("CallStatement"))
        EXPECT_TRUE(static_cast<models::statements::CallStatement*>(n)->possible_values.empty());
}

TEST(RecursionPrograms, ContainedProgramsCallTheRootsName) {
    // INNER ends before OUTER does, so it is contained in OUTER. The CALL stands in INNER but
    // names the outermost program, and must still be found and compared with the root's name.
    auto prog = parse(
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OUTER.\n       PROCEDURE DIVISION.\n"
        "       P1.\n           GOBACK.\n"
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. INNER.\n       PROCEDURE DIVISION.\n"
        "       P2.\n           CALL 'OUTER'.\n           GOBACK.\n       END PROGRAM INNER.\n"
        "       END PROGRAM OUTER.\n");
    ASSERT_TRUE(prog);
    const auto risks = RecursionRiskAnalyzer::_call_risks(*prog);
    ASSERT_EQ(risks.size(), 1u);
    EXPECT_EQ(risks[0].program, "OUTER");
}

// A program declared RECURSIVE may call itself: the CALL is a LOW risk that
// says so; any other attribute leaves it HIGH.
TEST(RecursionPrograms, ARecursiveProgramCallingItselfIsALowRisk) {
    // Starts at the quote that closes the program name, so the static and the dynamic opening can
    // both be put in front of it.
    const std::string recursive_tail =
        "', the program's own PROGRAM-ID. The program is declared RECURSIVE, so calling itself is allowed -- "
        "confirm that the recursion reaches a case that returns without calling again.";
    struct Case {
        std::string what;
        std::string header;  // after PROGRAM-ID.
        std::vector<std::string> procedure;
        std::vector<RecursionRisk> risks;
    };
    // The attribute is recognised with or without IS, together with COMMON, and in lower case.
    // INITIAL does not lower the severity. RECURSIVE alone creates no risk: the row that calls
    // 'OTHER' expects an empty list.
    const std::vector<Case> cases = {
        {"IS RECURSIVE, static CALL", "SELFPGM IS RECURSIVE", {"P-MAIN.", "CALL 'SELFPGM'.", "GOBACK."},
         {{"CALL", "LOW", "This CALL targets 'SELFPGM" + recursive_tail, {}, "SELFPGM", false, false}}},
        {"RECURSIVE without IS, dynamic CALL", "SELFPGM RECURSIVE",
         {"P-MAIN.", "MOVE 'SELFPGM' TO WS-PGM.", "CALL WS-PGM.", "GOBACK."},
         {{"CALL", "LOW", "This CALL dynamically targets 'SELFPGM" + recursive_tail, {}, "SELFPGM", true, false}}},
        {"COMMON RECURSIVE in lower case", "selfpgm is common recursive", {"P-MAIN.", "CALL 'SELFPGM'.", "GOBACK."},
         {{"CALL", "LOW", "This CALL targets 'SELFPGM" + recursive_tail, {}, "SELFPGM", false, false}}},
        {"IS INITIAL stays HIGH", "SELFPGM IS INITIAL", {"P-MAIN.", "CALL 'SELFPGM'.", "GOBACK."},
         {{"CALL", "HIGH", kStaticCallSentence, {}, "SELFPGM", false, false}}},
        {"no attribute stays HIGH", "SELFPGM", {"P-MAIN.", "CALL 'SELFPGM'.", "GOBACK."},
         {{"CALL", "HIGH", kStaticCallSentence, {}, "SELFPGM", false, false}}},
        {"RECURSIVE without a self-CALL: no risk", "SELFPGM IS RECURSIVE", {"P-MAIN.", "CALL 'OTHER'.", "GOBACK."},
         {}},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure inside this pass of the loop, including those
        // from the assertions that carry no message.
        SCOPED_TRACE(c.what);
        auto prog = parse(fixed_program(c.header, {"01 WS-PGM PIC X(8)."}, c.procedure));
        ASSERT_TRUE(prog);
        const RecursionRiskReport report = RecursionRiskAnalyzer().analyze(*prog);
        // Whole records are compared, so the explanation, the flags and the number of risks must
        // all agree.
        EXPECT_EQ(report.risks, c.risks);
    }
    // A LOW risk still counts in risk_count but not in high_severity_count.
    auto prog = parse(fixed_program("SELFPGM IS RECURSIVE", {}, {"P-MAIN.", "CALL 'SELFPGM'.", "GOBACK."}));
    ASSERT_TRUE(prog);
    EXPECT_EQ(RecursionRiskAnalyzer().analyze(*prog).to_dict()["summary"],
              Json::parse(R"({"risk_count": 1, "high_severity_count": 0})"));
}

// A chain of 10,000 GO TO procedures closing into one cycle, with one way
// out at its far end: one risk naming every procedure.
TEST(RecursionPrograms, LongCycle) {
    std::vector<std::string> procedure;
    // Each paragraph holds a single GO TO to its successor. The remainder brings the last one
    // round: for i = 9999 the target is 10000 % 10000 = 0, so P-9999 goes to P-0 and the ring is
    // closed.
    for (int i = 0; i < 10000; ++i) {
        procedure.push_back("P-" + std::to_string(i) + ".");
        procedure.push_back("GO TO P-" + std::to_string((i + 1) % 10000) + ".");
    }
    auto prog = parse(fixed_program("LONG", {}, procedure));
    ASSERT_TRUE(prog);
    const auto report = RecursionRiskAnalyzer().analyze(*prog);
    // One ring must give one risk, not one for each possible starting paragraph. A search that
    // recursed along the jumps would be 10,000 calls deep here.
    ASSERT_EQ(report.risks.size(), 1u);
    EXPECT_EQ(report.risks[0].procedures.size(), 10000u);
    // No paragraph of the ring branches outside it or ends the program, so the severity is HIGH.
    EXPECT_EQ(report.risks[0].severity, "HIGH");
}

}  // namespace
}  // namespace trellan::analysis
