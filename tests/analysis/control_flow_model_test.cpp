// Control flow as COBOL runs it, on small parsed programs: what each gives
// as dead procedures (dead-code and program-flow alike), entry points, exit
// points and cycles; the bound's fallback; bad references.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/dead_code.h"
#include "analysis/program_flow/control_model.h"
#include "analysis/program_flow/program_flow.h"
#include "analysis/technical_debt.h"
#include "parsers/parser.h"

namespace trellan::analysis::program_flow {
namespace {

using Names = std::vector<std::string>;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A fixed-format program: IDENTIFICATION, the WORKING-STORAGE lines, then
// the PROCEDURE DIVISION lines; a line starting with "@" is written from
// column 8 (a header), any other from column 12.
std::string program(const Names& procedure, const Names& storage = {"01 WS-X PIC 9 VALUE 1."},
                    const std::string& name = "FLOWT") {
    std::string s = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + name + ".\n";
    s += "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n";
    // Storage lines start in column 8, where a level 01 entry may begin; they are not given the
    // "@" treatment.
    for (const std::string& line : storage) s += "       " + line + "\n";
    s += "       PROCEDURE DIVISION.\n";
    for (const std::string& line : procedure) {
        // The "@" is dropped and seven blanks put the text in column 8, where fixed format expects
        // section and paragraph names. Eleven blanks put a statement in column 12. An empty entry
        // still yields a blank line, so the numbering of the later lines holds.
        if (!line.empty() && line[0] == '@') s += "       " + line.substr(1) + "\n";
        else s += "           " + line + "\n";
    }
    return s;
}

// One row of the table: a source text and what both analyses must say of it. The lists are
// compared in order, so a row must give its names in the order the reports use.
struct FlowCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string text;
    // In source order, with a dead section listed before its own dead paragraphs, as in S2, S2-A.
    // A name declared in more than one section carries its section, as in P OF A-SEC.
    Names dead;
    // The start of the program comes first, even when a declarative section stands above it in the
    // source: the Declaratives row gives MAIN, then ERR. A program that opens with a section is
    // entered at the section, not at its first paragraph.
    Names entries;
    // In alphabetical order, not source order, and not limited to live code: the DeadChain row
    // expects DEAD-2 before MAIN, although nothing reaches DEAD-2.
    Names exits;
    // "A>B:KIND" per cycle.
    Names cycles;
};

// Turns a cycle into one string so that a whole list of cycles can be compared at once. The names
// and the kind come from two parallel containers under the same index, so i must be below
// r.cycles.size(). Names P1 and P2 with kind MIXED give "P1>P2:MIXED".
std::string cycle_text(const ProgramFlowReport& r, std::size_t i) {
    std::string s;
    // The separator goes before each name but the first, which is told by s still being empty.
    for (const std::string& n : r.cycles[i]) s += (s.empty() ? "" : ">") + n;
    return s + ":" + std::string(r.cycle_details.kind(i));
}

class ControlFlowTable : public ::testing::TestWithParam<FlowCase> {};

// Parses one row's text once and gives the same tree to both analyzers, so a difference between
// their dead lists can only come from the analyses and not from the parse.
TEST_P(ControlFlowTable, DeadEntriesExitsAndCycles) {
    const FlowCase& c = GetParam();
    auto parsed = parsers::parse_cobol(c.text, "FLOWT.cbl");
    // Stops the test here, since the tree is dereferenced below.
    ASSERT_TRUE(parsed.ast);
    // A row with a parse error would test a program other than the one written in the table, so it
    // fails at once and prints both the errors and the source.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors_text() << c.text;
    const DeadCodeReport dead = DeadCodeAnalyzer().analyze(*parsed.ast);
    Names dead_names;
    for (const DeadCodeItem& item : dead.dead_items) dead_names.push_back(item.name);
    // ElementsAreArray checks length and order as well as content, so an extra dead procedure
    // fails the row just as a missing one does.
    EXPECT_THAT(dead_names, ElementsAreArray(c.dead));
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
    // The two analyses name the same dead procedures.
    EXPECT_THAT(flow.unreachable_nodes, ElementsAreArray(c.dead));
    EXPECT_THAT(flow.entry_points, ElementsAreArray(c.entries));
    EXPECT_THAT(flow.exit_points, ElementsAreArray(c.exits));
    Names cycles;
    for (std::size_t i = 0; i < flow.cycles.size(); ++i) cycles.push_back(cycle_text(flow, i));
    EXPECT_THAT(cycles, ElementsAreArray(c.cycles));
    // The rows here hold only references that resolve. Programs whose references are missing or
    // ambiguous belong in the ControlFlowBadInput table, which expects a warning.
    EXPECT_THAT(dead.warnings, IsEmpty());
}

// Rows differ in what ends a paragraph and what returns. In APerformThatNeverReturns, FINISH
// performs WRAP-UP, whose two branches both end the run, so PERFORM FINISH never comes back:
// AFTER-P is dead although a later PERFORM names it, and so is NEXT-P. In
// CicsReturnWithRespGoesOnWhenItFails, MAIN is an exit and yet NEXT-P is live, because RESP lets
// the program go on after a failed RETURN. In AnAlteredGoToGoesWhereTheAlterSays, the empty GO TO
// in SW leads only to P2, so P1 between them is dead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFlowTable,
    ::testing::Values(
        FlowCase{"PerformedParagraphBeforeDeadCode",
                 program({"@MAIN-PARA.", "PERFORM SUB-PARA", "STOP RUN.", "@SUB-PARA.", "DISPLAY 'S'.",
                          "@DEAD-PARA.", "DISPLAY 'D'."}),
                 {"DEAD-PARA"}, {"MAIN-PARA"}, {"MAIN-PARA"}, {}},
        FlowCase{"MainLineUnderTheDivisionHeader",
                 program({"PERFORM P1", "STOP RUN.", "@P1.", "DISPLAY 'P1'.", "@P2.", "DISPLAY 'P2'."}),
                 {"P2"}, {"PROCEDURE DIVISION"}, {"PROCEDURE DIVISION"}, {}},
        FlowCase{"SectionsWithAMainLineUnderTheHeader",
                 program({"@MAIN SECTION.", "PERFORM WORK", "STOP RUN.", "@WORK SECTION.", "@W1.", "DISPLAY 'W1'.",
                          "@W2.", "DISPLAY 'W2'.", "@LEFT SECTION.", "@L1.", "DISPLAY 'L1'."}),
                 {"LEFT", "L1"}, {"MAIN"}, {"MAIN"}, {}},
        FlowCase{"DeadChain",
                 program({"@MAIN.", "STOP RUN.", "@DEAD-1.", "GO TO DEAD-2.", "@DEAD-2.", "STOP RUN."}),
                 {"DEAD-1", "DEAD-2"}, {"MAIN"}, {"DEAD-2", "MAIN"}, {}},
        FlowCase{"GoToOverAParagraph",
                 program({"@MAIN.", "GO TO P3.", "@P2.", "DISPLAY 'P2'.", "@P3.", "STOP RUN."}),
                 {"P2"}, {"MAIN"}, {"P3"}, {}},
        FlowCase{"PerformThruWithAParagraphAfterTheRange",
                 program({"@MAIN.", "PERFORM P1 THRU P2", "STOP RUN.", "@P1.", "DISPLAY 'P1'.", "@P2.",
                          "DISPLAY 'P2'.", "@P3.", "DISPLAY 'P3'."}),
                 {"P3"}, {"MAIN"}, {"MAIN"}, {}},
        FlowCase{"CicsReturnXctlAbendEndTheirParagraphs",
                 program({"@MAIN.", "IF WS-X = 1 PERFORM P1 END-IF", "IF WS-X = 2 PERFORM P3 END-IF",
                          "EXEC CICS RETURN END-EXEC.", "@AFTER-RETURN.",
                          "DISPLAY 'X'.", "@P1.", "EXEC CICS XCTL PROGRAM('NEXT') END-EXEC.", "@AFTER-XCTL.",
                          "DISPLAY 'X'.", "@P3.", "EXEC CICS ABEND ABCODE('AB01') END-EXEC.", "@AFTER-ABEND.",
                          "DISPLAY 'X'."}),
                 {"AFTER-RETURN", "AFTER-XCTL", "AFTER-ABEND"}, {"MAIN"}, {"MAIN", "P1", "P3"}, {}},
        FlowCase{"CicsLinkReturns",
                 program({"@MAIN.", "EXEC CICS LINK PROGRAM('SUB') END-EXEC.", "@NEXT-P.", "GOBACK."}),
                 {}, {"MAIN"}, {"NEXT-P"}, {}},
        FlowCase{"HandleLabelsAreEntered",
                 program({"@MAIN.", "EXEC CICS HANDLE ABEND LABEL(ABEND-P) END-EXEC.",
                          "EXEC CICS HANDLE CONDITION MAPFAIL(MAPFAIL-P) NOTFND END-EXEC.",
                          "EXEC CICS HANDLE AID PF3(PF3-P) END-EXEC.", "EXEC CICS RETURN END-EXEC.", "@ABEND-P.",
                          "EXEC CICS RETURN END-EXEC.", "@MAPFAIL-P.", "EXEC CICS RETURN END-EXEC.", "@PF3-P.",
                          "EXEC CICS RETURN END-EXEC.", "@NEVER-P.", "EXEC CICS RETURN END-EXEC."}),
                 {"NEVER-P"}, {"MAIN", "ABEND-P", "MAPFAIL-P", "PF3-P"},
                 {"ABEND-P", "MAIN", "MAPFAIL-P", "NEVER-P", "PF3-P"}, {}},
        FlowCase{"GoToDependingFallsThrough",
                 program({"@MAIN.", "GO TO P2 DEPENDING ON WS-X.", "@P1.", "STOP RUN.", "@P2.", "STOP RUN."}),
                 {}, {"MAIN"}, {"P1", "P2"}, {}},
        FlowCase{"AnAlteredGoToGoesWhereTheAlterSays",
                 program({"@MAIN.", "ALTER SW TO PROCEED TO P2", "GO TO SW.", "@SW.", "GO TO.", "@P1.",
                          "DISPLAY 'P1'.", "@P2.", "STOP RUN."}),
                 {"P1"}, {"MAIN"}, {"P2"}, {}},
        FlowCase{"Declaratives",
                 program({"@DECLARATIVES.", "@ERR SECTION.", "USE AFTER STANDARD ERROR PROCEDURE ON INPUT.",
                          "@E1.", "DISPLAY 'E1'.", "@END DECLARATIVES.", "@MAIN SECTION.", "@M1.", "STOP RUN.",
                          "@M2.", "DISPLAY 'M2'."}),
                 {"M2"}, {"MAIN", "ERR"}, {"M1"}, {}},
        FlowCase{"PerformOfTheParagraphBeforeIsNoCycle",
                 program({"@P1.", "DISPLAY 'P1'.", "@P2.", "PERFORM P1", "STOP RUN."}),
                 {}, {"P1"}, {"P2"}, {}},
        FlowCase{"GoToOutOfAPerformedRangeLoops",
                 program({"@MAIN.", "PERFORM P1", "STOP RUN.", "@P1.", "GO TO P2.", "@P2.", "PERFORM P1."}),
                 {}, {"MAIN"}, {"MAIN"}, {"P1>P2:MIXED"}},
        FlowCase{"GoToTheExitOfItsRangeReturns",
                 program({"@MAIN.", "PERFORM P THRU P-EXIT", "STOP RUN.", "@P.", "IF WS-X = 1", "GO TO P-EXIT",
                          "END-IF", "DISPLAY 'P'.", "@P-EXIT.", "EXIT.", "@DEAD-P.", "DISPLAY 'D'."}),
                 {"DEAD-P"}, {"MAIN"}, {"MAIN"}, {}},
        FlowCase{"ARangeWhoseFirstParagraphReturnsRunsNoMore",
                 program({"@MAIN.", "PERFORM A THRU C", "EXEC CICS RETURN END-EXEC.", "@A.",
                          "EXEC CICS RETURN END-EXEC.", "@B.", "DISPLAY 'B'.", "@C.", "DISPLAY 'C'."}),
                 {"B", "C"}, {"MAIN"}, {"A", "MAIN"}, {}},
        FlowCase{"APerformedSectionThenADeadSection",
                 program({"@MAIN SECTION.", "@M1.", "PERFORM S1", "STOP RUN.", "@S1 SECTION.", "@S1-A.",
                          "DISPLAY 'A'.", "@S2 SECTION.", "@S2-A.", "DISPLAY 'B'."}),
                 {"S2", "S2-A"}, {"MAIN"}, {"M1"}, {}},
        FlowCase{"AnIfWhoseBranchesBothEndEndsItsParagraph",
                 program({"@MAIN.", "IF WS-X = 1", "STOP RUN", "ELSE", "GOBACK", "END-IF.", "@AFTER-IF.",
                          "DISPLAY 'X'."}),
                 {"AFTER-IF"}, {"MAIN"}, {"MAIN"}, {}},
        FlowCase{"CicsReturnWithRespGoesOnWhenItFails",
                 program({"@MAIN.", "EXEC CICS RETURN RESP(WS-X) END-EXEC.", "@NEXT-P.",
                          "EXEC CICS XCTL PROGRAM('NEXT') NOHANDLE END-EXEC.", "@LAST-P.", "GOBACK."}),
                 {}, {"MAIN"}, {"LAST-P", "MAIN", "NEXT-P"}, {}},
        FlowCase{"QualifiedReferencesPickTheSection",
                 program({"@MAIN SECTION.", "@M1.", "PERFORM P IN B-SEC", "GO TO Q OF B-SEC.", "@A-SEC SECTION.",
                          "@P.", "DISPLAY 'A'.", "@Q.", "DISPLAY 'A'.", "@B-SEC SECTION.", "@P.", "DISPLAY 'B'.",
                          "@Q.", "STOP RUN."}),
                 {"A-SEC", "P OF A-SEC", "Q OF A-SEC"}, {"MAIN"}, {"Q OF B-SEC"}, {}},
        FlowCase{"AnUnqualifiedNamePicksItsOwnSectionFirst",
                 program({"@MAIN SECTION.", "@M1.", "PERFORM B-SEC", "STOP RUN.", "@A-SEC SECTION.", "@P.",
                          "DISPLAY 'A'.", "@B-SEC SECTION.", "@B1.", "PERFORM P", "GO TO B-EXIT.", "@P.",
                          "DISPLAY 'B'.", "@B-EXIT.", "EXIT."}),
                 {"A-SEC", "P OF A-SEC"}, {"MAIN"}, {"M1"}, {}},
        FlowCase{"APerformThatNeverReturns",
                 program({"@MAIN.", "PERFORM FINISH", "PERFORM AFTER-P.", "@NEXT-P.", "DISPLAY 'N'.", "@FINISH.",
                          "PERFORM WRAP-UP.", "@AFTER-P.", "DISPLAY 'A'.", "@WRAP-UP.", "IF WS-X = 1",
                          "EXEC CICS RETURN END-EXEC", "ELSE", "EXEC CICS ABEND ABCODE('AB01') END-EXEC",
                          "END-IF."}),
                 {"NEXT-P", "AFTER-P"}, {"MAIN"}, {"WRAP-UP"}, {}},
        FlowCase{"APerformOfARangeThatMayReturnDoesReturn",
                 program({"@MAIN.", "PERFORM FINISH THRU FINISH-EXIT", "PERFORM PERHAPS", "STOP RUN.", "@FINISH.",
                          "IF WS-X = 1 GO TO FINISH-EXIT END-IF", "GOBACK.", "@FINISH-EXIT.", "EXIT.",
                          "@PERHAPS.", "EXEC CICS RETURN RESP(WS-X) END-EXEC."}),
                 {}, {"MAIN"}, {"FINISH", "MAIN", "PERHAPS"}, {}},
        FlowCase{"AGoToLoopInSequence",
                 program({"@MAIN.", "DISPLAY 'A'.", "@LOOP-P.", "IF WS-X = 1", "STOP RUN", "END-IF",
                          "GO TO MAIN."}),
                 {}, {"MAIN"}, {"LOOP-P"}, {"MAIN>LOOP-P:MIXED"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both programs declare a paragraph SHARED. The PERFORM in INNER must find INNER's own, and must
// not make OUTER's live by name alone.
TEST(ControlFlowNested, AContainedProgramReachesOnlyItsOwnParagraphs) {
    // Written out by hand because program() writes a single program with no END PROGRAM lines.
    // OUTER's MAIN ends in STOP RUN before SHARED, so OUTER's SHARED can be neither fallen into
    // nor performed.
    const std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OUTER.\n       PROCEDURE DIVISION.\n"
        "       MAIN.\n           CALL 'INNER'\n           STOP RUN.\n"
        "       SHARED.\n           DISPLAY 'OUTER'.\n"
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. INNER.\n       PROCEDURE DIVISION.\n"
        "       INNER-MAIN.\n           PERFORM SHARED\n           GOBACK.\n"
        "       SHARED.\n           DISPLAY 'INNER'.\n"
        "       END PROGRAM INNER.\n       END PROGRAM OUTER.\n";
    auto parsed = parsers::parse_cobol(text, "OUTER.cbl");
    ASSERT_TRUE(parsed.ast);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors_text();
    // Analyzing the outer tree reports one SHARED, the outer one. A second SHARED, or INNER-MAIN,
    // in this list would mean that the contained program's procedures had been mixed into the
    // outer report.
    EXPECT_THAT(ProgramFlowAnalyzer().analyze(*parsed.ast).unreachable_nodes, ElementsAreArray(Names{"SHARED"}));
    // Must hold before front() is called on the next line, as front() of an empty container is
    // undefined.
    ASSERT_EQ(parsed.ast->contained_programs().size(), 1u);
    // Only a reference into the tree that parsed.ast holds, so parsed has to outlive its uses.
    const models::CobolProgram& inner = *parsed.ast->contained_programs().front();
    // Taken as a program of its own, INNER has no dead code: INNER-MAIN is its start and performs
    // SHARED before GOBACK.
    EXPECT_THAT(ProgramFlowAnalyzer().analyze(inner).unreachable_nodes, IsEmpty());
    EXPECT_THAT(DeadCodeAnalyzer().analyze(inner).dead_items, IsEmpty());
}

// Each PERFORM of a different range makes new states; past the bound the
// program is followed in sequence alone, which reaches at least as much.
TEST(ControlFlowBound, PastTheBoundTheProgramIsFollowedInSequenceWithAWarning) {
    // MAIN performs P1 THRU P30, P2 THRU P30 and so on down to P30 THRU P30. The ranges overlap
    // and cover 30 + 29 + ... + 1 = 465 paragraph runs, far more than there are procedures, which
    // is what takes a small bound past its limit.
    Names lines = {"@MAIN."};
    for (int i = 1; i <= 30; ++i) lines.push_back("PERFORM P" + std::to_string(i) + " THRU P30");
    // Keeps MAIN from falling into P1, so the numbered paragraphs are entered by PERFORM alone in
    // the precise model.
    lines.push_back("STOP RUN.");
    for (int i = 1; i <= 30; ++i) {
        lines.push_back("@P" + std::to_string(i) + ".");
        lines.push_back("DISPLAY 'P'.");
    }
    // The procedure that tells the two models apart. It follows P30, the end of every range: a
    // model that tracks ranges returns from P30 to MAIN and never gets here, while one that only
    // follows the sequence runs on into it.
    lines.push_back("@TAIL-P.");
    lines.push_back("DISPLAY 'A'.");
    auto parsed = parsers::parse_cobol(program(lines), "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    // Built with the default bound, which this program must stay within; otherwise both models
    // would be the coarse one and the comparison below would prove nothing.
    const ControlFlowModel precise = build_control_flow_model(*parsed.ast);
    EXPECT_FALSE(precise.in_sequence_only);
    EXPECT_FALSE(precise.is_reachable("TAIL-P"));
    // 31 procedures, a bound of one state each (and the fixed 64 more).
    const ControlFlowModel coarse = build_control_flow_model(*parsed.ast, 1);
    EXPECT_TRUE(coarse.in_sequence_only);
    // An ASSERT because the next line reads element 0.
    ASSERT_EQ(coarse.warnings.size(), 1u);
    EXPECT_THAT(coarse.warnings[0], ::testing::HasSubstr("followed in sequence alone"));
    // Both models come from the same tree, so index p means the same procedure in each. The check
    // goes one way only: the fallback may call dead code live, as it does with TAIL-P, but must
    // not call live code dead.
    for (std::size_t p = 0; p < precise.procedures.size(); ++p) {
        if (precise.reachable[p]) {
            EXPECT_TRUE(coarse.reachable[p]) << precise.procedures[p].key;
        }
    }
    EXPECT_TRUE(coarse.is_reachable("TAIL-P"));
}

struct BadCase {
    const char* name;
    Names procedure;
    // The whole text, matched exactly and not as a substring. It has to be the sole warning, and
    // the same one from both analyses.
    const char* warning;
};

class ControlFlowBadInput : public ::testing::TestWithParam<BadCase> {};

// Checks two things for each row: the problem is reported once, and the guess made in its place
// does not turn LIVE into dead code. Other procedures may be dead, so the dead list itself is not
// compared.
TEST_P(ControlFlowBadInput, WarnsAndKeepsLiveCodeLive) {
    const BadCase& c = GetParam();
    auto parsed = parsers::parse_cobol(program(c.procedure), "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const DeadCodeReport dead = DeadCodeAnalyzer().analyze(*parsed.ast);
    // A one-element list, so a warning given twice for the same reference fails as well.
    EXPECT_THAT(dead.warnings, ElementsAreArray(Names{c.warning}));
    // LIVE is reached in every case.
    for (const DeadCodeItem& item : dead.dead_items) EXPECT_NE(item.name, "LIVE");
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
    EXPECT_THAT(flow.warnings, ElementsAreArray(Names{c.warning}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFlowBadInput,
    ::testing::Values(
        BadCase{"PerformOfNoProcedure", {"@MAIN.", "PERFORM NOWHERE.", "@LIVE.", "STOP RUN."},
                "PERFORM target 'NOWHERE' in 'MAIN' names no procedure"},
        BadCase{"GoToNoProcedure", {"@MAIN.", "IF WS-X = 1 GO TO NOWHERE END-IF.", "@LIVE.", "STOP RUN."},
                "GO TO target 'NOWHERE' in 'MAIN' names no procedure"},
        BadCase{"ThruEndBeforeStart",
                {"@MAIN.", "PERFORM LIVE THRU FIRST-P", "STOP RUN.", "@FIRST-P.", "DISPLAY 'F'.", "@LIVE.",
                 "DISPLAY 'L'."},
                "PERFORM range 'LIVE' THRU 'FIRST-P' in 'MAIN' ends before it starts; 'LIVE' is taken to run on in "
                "sequence"},
        BadCase{"HandleLabelNamingNothing",
                {"@MAIN.", "EXEC CICS HANDLE ABEND LABEL(NOWHERE) END-EXEC.", "PERFORM LIVE",
                 "EXEC CICS RETURN END-EXEC.", "@LIVE.", "DISPLAY 'L'."},
                "HANDLE label 'NOWHERE' in 'MAIN' names no procedure"},
        BadCase{"AlterOfAParagraphWithoutGoTo",
                {"@MAIN.", "ALTER PLAIN TO PROCEED TO LIVE", "PERFORM PLAIN", "STOP RUN.", "@PLAIN.",
                 "DISPLAY 'P'.", "@LIVE.", "STOP RUN."},
                "ALTER of 'PLAIN', which holds no GO TO; 'LIVE' is taken as reached"},
        BadCase{"TwoParagraphsOfOneNameInOneSection",
                {"@MAIN SECTION.", "@M1.", "PERFORM TWIN", "PERFORM LIVE", "STOP RUN.", "@TWIN.", "DISPLAY 'A'.",
                 "@TWIN.", "DISPLAY 'B'.", "@LIVE.", "DISPLAY 'L'."},
                "reference to 'TWIN' in 'M1' fits several procedures; 'TWIN OF MAIN (line 12)' is taken"},
        BadCase{"ANameOfTwoOtherSections",
                {"@MAIN SECTION.", "@M1.", "PERFORM TWIN", "PERFORM LIVE", "STOP RUN.", "@A-SEC SECTION.",
                 "@TWIN.", "DISPLAY 'A'.", "@B-SEC SECTION.", "@TWIN.", "DISPLAY 'B'.", "@LIVE.", "DISPLAY 'L'."},
                "reference to 'TWIN' in 'M1' fits several procedures; 'TWIN OF A-SEC' is taken"}),
    [](const auto& info) { return std::string(info.param.name); });

// A loop that only PERFORM and falling through close is no GO TO loop for
// the health score, and a performed paragraph run only inside its range
// is not fallen into.
TEST(ControlFlowHealth, APerformLoopWithoutGoToIsNoGoToLoop) {
    // P1 falls into P2, and P2 performs P1 THRU P2 again, which closes a loop without any GO TO.
    // The fall from P1 to P2 lies inside the performed range, so it is the normal course of the
    // PERFORM.
    auto parsed = parsers::parse_cobol(
        program({"@MAIN.", "PERFORM P1 THRU P2", "STOP RUN.", "@P1.", "DISPLAY 'P1'.", "@P2.",
                               "IF WS-X = 1", "PERFORM P1 THRU P2", "END-IF."}),
        "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
    ASSERT_EQ(flow.cycles.size(), 1u);
    // MIXED does not by itself mean that a GO TO takes part: here the loop is made of a PERFORM
    // and a fall-through. The health score therefore has to look at the edges and not at this
    // kind.
    EXPECT_EQ(flow.cycle_details.kind(0), "MIXED");
    const TechnicalDebtReport health = TechnicalDebtAnalyzer().analyze(*parsed.ast);
    // Counts the matching components, because the checks inside the loop would pass unseen if no
    // component were named control_flow.
    int control_flow_components = 0;
    for (const DebtComponent& c : health.components) {
        if (c.name != "control_flow") continue;
        ++control_flow_components;
        // at() throws when the measure is absent, so a renamed measure fails the test and is not
        // read as zero.
        EXPECT_EQ(c.measures.at("go_to_cycle_count"), 0);
        EXPECT_EQ(c.measures.at("performed_fall_through_count"), 0);
    }
    EXPECT_EQ(control_flow_components, 1);
    // The loop still counts as a cycle here; only the GO TO count leaves it out.
    EXPECT_EQ(health.cycles, 1);
}

}  // namespace
}  // namespace trellan::analysis::program_flow

namespace trellan::analysis::program_flow {
namespace {

// Two paragraphs of one name in one section are two procedures: each is
// live only when something reaches it, and the dead one is told apart by
// its place.
TEST(ControlFlowRepeatedNames, TheTwinNoneReachesIsDead) {
    // PERFORM TWIN takes the first of the two and returns to M1 at its end, so control does not
    // fall from the first TWIN into the second.
    auto parsed = parsers::parse_cobol(program({"@MAIN SECTION.", "@M1.", "PERFORM TWIN", "STOP RUN.", "@TWIN.",
                                                "DISPLAY 'A'.", "@TWIN.", "DISPLAY 'B'."}),
                                       "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const DeadCodeReport dead = DeadCodeAnalyzer().analyze(*parsed.ast);
    ASSERT_EQ(dead.dead_items.size(), 1u);
    // Both twins would have this name, since dead code qualifies by section only; the location is
    // what identifies the second one.
    EXPECT_EQ(dead.dead_items[0].name, "TWIN OF MAIN");
    ASSERT_TRUE(dead.dead_items[0].location);
    EXPECT_EQ(dead.dead_items[0].location->line, 13);
    // The section counts as a procedure too: MAIN, M1 and the two TWINs make 4.
    EXPECT_EQ(dead.total_procedures, 4);
    // The flow report has a node of each; the name alone fits both, so
    // each carries its line.
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
    EXPECT_THAT(flow.unreachable_nodes, ElementsAreArray(Names{"TWIN OF MAIN (line 13)"}));
    EXPECT_EQ(static_cast<std::int64_t>(flow.nodes.size()), dead.total_procedures);
}

// A section that declares one exit paragraph twice, neither reached (the
// GO TO leaves the section): dead code lists both, each with its place,
// and the flow report has as many nodes as dead code has procedures and
// names each unreachable twin once, by its line.
TEST(ControlFlowRepeatedNames, TwoDeadTwinsAreTwoNodesAndTwoUnreachableNames) {
    // 1000-WORK returns to 0000-MAIN, whose GO TO then leaves for 9000-END in the other section.
    // Nothing falls into or names either 0000-MAIN-EXIT.
    auto parsed = parsers::parse_cobol(
        program({"@MAIN SECTION.", "@0000-MAIN.", "PERFORM 1000-WORK", "GO TO 9000-END.", "@0000-MAIN-EXIT.",
                 "EXIT.", "@0000-MAIN-EXIT.", "EXIT.", "@1000-WORK.", "DISPLAY 'W'.", "@END-SEC SECTION.",
                 "@9000-END.", "STOP RUN."}),
        "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const DeadCodeReport dead = DeadCodeAnalyzer().analyze(*parsed.ast);
    ASSERT_EQ(dead.dead_items.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(dead.dead_items[i].name, "0000-MAIN-EXIT OF MAIN");
        ASSERT_TRUE(dead.dead_items[i].location);
    }
    EXPECT_EQ(dead.dead_items[0].location->line, 11);
    EXPECT_EQ(dead.dead_items[1].location->line, 13);
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
    EXPECT_EQ(static_cast<std::int64_t>(flow.nodes.size()), dead.total_procedures);
    // The exported summary must agree with the node list, so twins may not be merged on the way
    // out either.
    EXPECT_EQ(flow.to_dict()["summary"]["total_nodes"].get<std::int64_t>(), dead.total_procedures);
    EXPECT_THAT(flow.unreachable_nodes,
                ElementsAreArray(Names{"0000-MAIN-EXIT OF MAIN (line 11)", "0000-MAIN-EXIT OF MAIN (line 13)"}));
    Names names;
    for (const auto& n : flow.nodes) names.push_back(n->name);
    // Nodes stand in source order, sections among them. Only the repeated name is given its
    // section and line; the others stay as declared.
    EXPECT_THAT(names, ElementsAreArray(Names{"MAIN", "0000-MAIN", "0000-MAIN-EXIT OF MAIN (line 11)",
                                              "0000-MAIN-EXIT OF MAIN (line 13)", "1000-WORK", "END-SEC",
                                              "9000-END"}));
    // The first falls into the second: an edge between the two nodes.
    bool twin_edge = false;
    // Ors the result over all edges, so a single matching edge anywhere in the list is enough to
    // set the flag.
    for (const FlowEdge& e : flow.edges)
        twin_edge |= e.source == "0000-MAIN-EXIT OF MAIN (line 11)" && e.target == "0000-MAIN-EXIT OF MAIN (line 13)";
    EXPECT_FALSE(twin_edge) << "no run reaches the first, so no run falls from it";
}

// A branch arm names the procedure its PERFORM reaches as the nodes do.
TEST(ControlFlowRepeatedNames, ABranchArmNamesTheTargetWithItsSection) {
    // P is declared in A-SEC and in B-SEC. The PERFORM stands in B1 of B-SEC, so the unqualified
    // name means the P of that section, although the other comes first in the source.
    auto parsed = parsers::parse_cobol(program({"@MAIN SECTION.", "@M1.", "PERFORM B-SEC", "STOP RUN.", "@A-SEC SECTION.",
                                                "@P.", "DISPLAY 'A'.", "@B-SEC SECTION.", "@B1.", "IF WS-X = 1",
                                                "PERFORM P", "END-IF", "GO TO B-EXIT.", "@P.", "DISPLAY 'B'.",
                                                "@B-EXIT.", "EXIT."}),
                                       "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
    ASSERT_EQ(flow.branch_nodes.size(), 1u);
    // Guards the arms[0] below. The program has a single IF without ELSE, and its PERFORM P is in
    // the branch taken when the condition holds.
    ASSERT_FALSE(flow.branch_nodes[0]->arms.empty());
    // A bare P here would match no node, as the two nodes are named with their sections.
    EXPECT_THAT(flow.branch_nodes[0]->arms[0]->nested_call_targets, ElementsAreArray(Names{"P OF B-SEC"}));
}

// A dead procedure that a live PERFORM ... THRU names cannot simply be
// deleted: its entry says which PERFORM names it.
TEST(ControlFlowThruMentions, ADeadEndOfALiveRangeSaysWhoNamesIt) {
    // The live range starts at WORK-P, but its GO TO leaves for OUT-P, which stops the run. So
    // WORK-EXIT is never reached, while the PERFORM in MAIN still needs its name to mark the end
    // of the range.
    auto parsed = parsers::parse_cobol(
        program({"@MAIN.", "PERFORM WORK-P THRU WORK-EXIT", "STOP RUN.", "@WORK-P.", "GO TO OUT-P.", "@WORK-EXIT.",
                 "EXIT.", "@OUT-P.", "STOP RUN.", "@UNNAMED-P.", "DISPLAY 'U'."}),
        "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const DeadCodeReport dead = DeadCodeAnalyzer().analyze(*parsed.ast);
    ASSERT_EQ(dead.dead_items.size(), 2u);
    EXPECT_EQ(dead.dead_items[0].name, "WORK-EXIT");
    EXPECT_EQ(dead.dead_items[0].note, "named as the end of PERFORM WORK-P THRU WORK-EXIT at line 8");
    EXPECT_EQ(dead.dead_items[0].to_dict().at("note"), "named as the end of PERFORM WORK-P THRU WORK-EXIT at line 8");
    EXPECT_EQ(dead.dead_items[1].name, "UNNAMED-P");
    // No PERFORM names UNNAMED-P, so the optional note stays unset, and the exported form leaves
    // the key out altogether.
    EXPECT_FALSE(dead.dead_items[1].note);
    EXPECT_FALSE(dead.dead_items[1].to_dict().contains("note"));
}

// A PERFORM that never returns: nothing falls through from its procedure,
// so the health score sees no performed paragraph fallen into.
TEST(ControlFlowHealth, APerformThatNeverReturnsLeavesNoFallThrough) {
    // MAIN-P has no STOP RUN of its own, so whether it falls into WORK-P depends on END-P. END-P
    // ends in GOBACK, so PERFORM END-P does not come back and the end of MAIN-P is not reached.
    auto parsed = parsers::parse_cobol(
        program({"@MAIN-P.", "PERFORM WORK-P", "PERFORM END-P.", "@WORK-P.", "DISPLAY 'W'.", "@END-P.", "GOBACK."}),
        "FLOWT.cbl");
    ASSERT_TRUE(parsed.ast);
    const ControlFlowModel model = build_control_flow_model(*parsed.ast);
    // Fixes what the indexes below mean: 0 is MAIN-P, 1 is WORK-P and 2 is END-P, in source order.
    ASSERT_EQ(model.procedures.size(), 3u);
    // If this were true, MAIN-P would fall into WORK-P, a paragraph that is also performed, and
    // the health score would count it.
    EXPECT_FALSE(model.procedures[0].end_reached);
    EXPECT_TRUE(model.procedures[2].ends_run);
    // One flag per procedure, for three different reasons: MAIN-P does not reach its end, WORK-P
    // returns to its PERFORM and so does not run on into END-P, and END-P ends the run.
    EXPECT_THAT(model.falls_through, ElementsAreArray(std::vector<char>{0, 0, 0}));
}

}  // namespace
}  // namespace trellan::analysis::program_flow
