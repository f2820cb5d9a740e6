// Dynamic CALL targets: the values a CALL data-name can hold, from VALUE
// clauses and MOVEs, and the mark when another assignment leaves them open.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/dynamic_calls.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "parsers/parser.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
using Opt = std::optional<std::string>;
using Values = std::vector<std::string>;

// Expected text for HIGH-VALUE, two bytes long, used by both the extraction cases and the tracking
// cases so that the two agree on one form.
const std::string kHigh = "\xC3\xBF";
// Built by count and character because a string made from a plain literal would stop at the NUL
// and come out empty. An empty text is a different result in these tests: a VALUE '' records it.
const std::string kLow(1, '\0');

// A program with one file and the given WORKING-STORAGE entries and
// statements, in one paragraph ending in GOBACK.
std::string program(const std::vector<std::string>& storage, std::vector<std::string> statements) {
    // The vector is taken by value, so adding the paragraph name in front and GOBACK at the end
    // leaves the caller's list as it was.
    statements.insert(statements.begin(), "P-MAIN.");
    statements.push_back("GOBACK.");
    // An empty storage list gets one placeholder entry that no statement refers to, so the tracker
    // has nothing to find in it. IN-FILE is declared for the READ INTO case.
    return analysis_test::fixed_program(
        "DYNPROG", storage.empty() ? std::vector<std::string>{"01 WS-UNUSED PIC X."} : storage, statements,
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n       DATA DIVISION.\n       FILE SECTION.\n"
        "       FD  IN-FILE.\n       01  IN-REC PIC X(80).\n");
}

// The caller owns the tree. The CALL pointers handed out by calls_of point into it, so it has to
// stay alive for as long as they are read.
std::unique_ptr<models::CobolProgram> parse(const std::string& text) { return analysis_test::parse_clean(text); }

// Collects non-owning pointers to the CALL nodes. The tests index the result in source order: in
// the nested-bodies test the CALL in the WHEN arm is [0] and the last CALL is [2].
std::vector<st::CallStatement*> calls_of(models::CobolProgram& prog) {
    std::vector<st::CallStatement*> out;
    // The search goes by type name and yields base nodes, so the cast is what gives access to
    // possible_values and is_dynamic.
    for (models::ASTNode* n : *prog.find_all_by_type("CallStatement"))
        if (auto* c = dynamic_cast<st::CallStatement*>(n)) out.push_back(c);
    return out;
}

// The mark lives in the node's metadata rather than in a field. Only a JSON true counts, so any
// other value reads as unmarked.
bool marked(const st::CallStatement& call) {
    return call.get_metadata("possible_values_incomplete") == platform::Json(true);
}

// The gate accepts only texts that stand for a value by themselves. PROGRAM-A is refused here
// because it may be a data-name, although the extraction test below returns it unchanged.
TEST(DynamicCallLiterals, DefiniteLiteralGate) {
    struct Case {
        Opt in;
        bool definite;
    };
    // Number shapes are judged loosely: 1.2.3 and 1-2 pass, but a sign alone does not. A lone
    // quote fails, blanks around a quoted text do not matter, and figurative words match in either
    // case, though QUOTE is not among those accepted.
    const Case cases[] = {
        {std::nullopt, false}, {"", false},         {"'PROGA'", true},  {"\"X\"", true},     {"'", false},
        {"-12.50", true},      {"1.2.3", true},     {"1-2", true},      {"+7", true},        {"-", false},
        {"SPACES", true},      {"high-value", true}, {"QUOTE", false},  {"PROGRAM-A", false}, {"WS-INPUT", false},
        {"WS-A OF WS-GRP", false}, {"WS-A(1:4)", false}, {"  'A'  ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DynamicCallAnalyzer::_is_definite_literal(c.in), c.definite) << c.in.value_or("<none>");
}

// Extraction removes the outer quotes and nothing else: letter case, inner blanks and doubled
// apostrophes stay as written.
TEST(DynamicCallLiterals, ValueExtraction) {
    struct Case {
        Opt in, out;
    };
    // Nothing and empty are different results. A missing or empty input gives no value, while a
    // lone quote gives a value that is the empty text. Numbers stay text, so 007 keeps its zeros,
    // and singular or plural figurative words give one character: ZEROES becomes 0 and Space a
    // blank.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"'PROGA'", "PROGA"},
        {"\"progb\"", "progb"},
        {"'IT''S'", "IT''S"},
        {"' A B '", " A B "},
        {"'", ""},
        {"-12.50", "-12.50"},
        {"007", "007"},
        {"ZEROES", "0"},
        {"Space", " "},
        {"LOW-VALUES", kLow},
        {"HIGH-VALUE", kHigh},
        {"PROGRAM-A", "PROGRAM-A"},  // name-shaped texts echo (VALUE fallback)
        {"ABC1", "ABC1"},
        {"ALL \"X\"", std::nullopt},
        {"A B", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DynamicCallAnalyzer::_extract_literal_value(c.in), c.out) << c.in.value_or("<none>");
}

// One CALL WS-PGM after the given statements: its values and mark.
struct TrackCase {
    // Printed with every failed check, since all cases share one loop and the source position
    // alone would not tell them apart.
    const char* what;
    std::vector<std::string> storage;
    // Leave the CALL out of this list; the loop appends it after these statements.
    std::vector<std::string> statements;
    // Compared as a whole vector, so order counts. Values are expected in byte order, not in order
    // of assignment: with VALUE 'P' and a MOVE that brings in A, the list is A, P.
    Values values;
    // True when some assignment could have stored a value the tracker can't name. It is
    // independent of the list: a target may have known values and still be marked.
    bool incomplete;
};

// Each case goes through both entry points, analyze and annotate_calls, and must give the same
// values and the same mark from either.
TEST(DynamicCallTracking, ValuesAndMarksOfOneCallTarget) {
    // WS-PGM has no VALUE here, so whatever a case using this list finds came from its statements.
    // WS-C does have one, 'CC', which shows that a qualified or reference-modified source is not
    // looked up: those cases expect a mark and no CC.
    const std::vector<std::string> base = {"01 WS-PGM PIC X(8).", "01 WS-INPUT PIC X(8).", "01 WS-A PIC X(8).",
                                           "01 WS-B PIC X(8).", "01 WS-N PIC S9(4)V99.", "01 WS-I PIC 9(4).",
                                           "01 WS-GRP.", "   05 WS-C PIC X(8) VALUE 'CC'."};
    // Copies the base list before appending, so one case can't change the storage of another. An
    // empty argument gives the base entries unchanged.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> s = base;
        s.insert(s.end(), extra.begin(), extra.end());
        return s;
    };
    // Values pile up: a later MOVE adds to the VALUE and does not replace it. Copies follow
    // statement order. After MOVE 'P1' TO WS-A, a MOVE of WS-A passes P1 on without a mark; with
    // the two statements swapped, WS-A has nothing to give yet, so WS-PGM gets no value and the
    // mark. A mark travels with a copy in the same way, even when the source received a literal in
    // between.
    const std::vector<TrackCase> cases = {
        {"VALUE alone", {"01 WS-PGM PIC X(8) VALUE 'PROGA'."}, {}, {"PROGA"}, false},
        {"VALUE and a later MOVE", {"01 WS-PGM PIC X(8) VALUE 'PROGA'."}, {"MOVE 'progb' TO WS-PGM."},
         {"PROGA", "progb"}, false},
        {"MOVE from an untracked name", base, {"MOVE WS-INPUT TO WS-PGM."}, {}, true},
        {"a literal, then an untracked name", base, {"MOVE 'A' TO WS-PGM.", "MOVE WS-INPUT TO WS-PGM."}, {"A"}, true},
        {"a copy carries values and mark", base,
         {"MOVE 'A' TO WS-A.", "MOVE WS-INPUT TO WS-A.", "MOVE WS-A TO WS-PGM."}, {"A"}, true},
        {"a copy before its source has values", base, {"MOVE WS-A TO WS-PGM.", "MOVE 'P1' TO WS-A."}, {}, true},
        {"a copy after", base, {"MOVE 'P1' TO WS-A.", "MOVE WS-A TO WS-PGM."}, {"P1"}, false},
        {"two targets", base, {"MOVE 'P1' TO WS-A WS-PGM."}, {"P1"}, false},
        {"figurative blanks and zero", base, {"MOVE SPACES TO WS-PGM.", "MOVE zero TO WS-PGM."}, {" ", "0"}, false},
        {"LOW-VALUES and HIGH-VALUE", base, {"MOVE LOW-VALUES TO WS-PGM.", "MOVE HIGH-VALUE TO WS-PGM."},
         {kLow, kHigh}, false},
        {"an empty literal records nothing", base, {"MOVE '' TO WS-PGM."}, {}, false},
        {"VALUE '' records the empty text", {"01 WS-PGM PIC X(8) VALUE ''."}, {}, {""}, false},
        {"doubled apostrophes stay", base, {"MOVE 'IT''S' TO WS-PGM."}, {"IT''S"}, false},
        {"qualified source", base, {"MOVE WS-C OF WS-GRP TO WS-PGM."}, {}, true},
        {"reference-modified source", base, {"MOVE WS-C(1:4) TO WS-PGM."}, {}, true},
        {"two entries of one name", {"01 G1.", "   05 WS-PGM PIC X VALUE 'A'.", "01 G2.", "   05 WS-PGM PIC X VALUE 'B'."},
         {}, {"A", "B"}, false},
        {"a level-88 VALUE is no value", {"01 WS-PGM PIC X.", "   88 PGM-X VALUE 'X'."}, {}, {}, false},
        {"an ALL literal keeps its opening", {"01 WS-PGM PIC X(8) VALUE ALL 'AB'."}, {}, {"ALL \"AB"}, false},
        {"names in any case are one", {"01 ws-pgm PIC X(8) VALUE 'LOWER'."}, {"MOVE 'UPPER' TO WS-PGM."},
         {"LOWER", "UPPER"}, false},
        {"a MOVE of the item to itself", {"01 WS-PGM PIC X(8) VALUE 'SELF'."}, {"MOVE WS-PGM TO WS-PGM."},
         {"SELF"}, false},
        {"two names that move into each other",
         {"01 WS-PGM PIC X(8) VALUE 'P'.", "01 WS-A PIC X(8) VALUE 'A'."},
         {"MOVE WS-A TO WS-PGM.", "MOVE WS-PGM TO WS-A."},
         {"A", "P"},
         false},
        // The receiving fields of other assigning statements are marked.
        {"SET", with({}), {"SET WS-PGM TO WS-A."}, {}, true},
        // SET cond-name TO TRUE moves the condition's first VALUE.
        {"SET of a level-88 name TO TRUE", {"01 WS-PGM PIC X(8) VALUE 'P'.", "   88 PGM-ON VALUE 'ON'."},
         {"SET PGM-ON TO TRUE."}, {"ON", "P"}, false},
        {"SET TO TRUE takes the first of several VALUEs",
         {"01 WS-PGM PIC X(8).", "   88 PGM-AB VALUE 'PGMA' 'PGMB'.", "   88 PGM-C VALUE 'PGMC'."},
         {"SET PGM-AB TO TRUE."}, {"PGMA"}, false},
        {"SET TO TRUE of a THRU range takes its lower end", {"01 WS-PGM PIC X(8).", "   88 PGM-R VALUE 'A' THRU 'C'."},
         {"SET PGM-R TO TRUE."}, {"A"}, false},
        {"SET TO TRUE before a copy passes the value on",
         {"01 WS-A PIC X(8).", "   88 A-ON VALUE 'PGMA'.", "01 WS-PGM PIC X(8)."},
         {"SET A-ON TO TRUE.", "MOVE WS-A TO WS-PGM."}, {"PGMA"}, false},
        {"SET of a level-88 name TO FALSE", {"01 WS-PGM PIC X(8) VALUE 'P'.", "   88 PGM-ON VALUE 'ON'."},
         {"SET PGM-ON TO FALSE."}, {"P"}, true},
        {"ACCEPT", base, {"ACCEPT WS-PGM."}, {}, true},
        {"READ INTO", base, {"READ IN-FILE INTO WS-PGM."}, {}, true},
        {"STRING", base, {"STRING WS-A DELIMITED BY SIZE INTO WS-PGM."}, {}, true},
        {"UNSTRING with COUNT IN", base, {"UNSTRING WS-A INTO WS-B COUNT IN WS-PGM."}, {}, true},
        {"INITIALIZE", {"01 WS-PGM PIC X(8) VALUE 'P'."}, {"INITIALIZE WS-PGM."}, {"P"}, true},
        {"a mark before a copy passes on", base, {"ACCEPT WS-A.", "MOVE 'X' TO WS-A.", "MOVE WS-A TO WS-PGM."},
         {"X"}, true},
    };
    for (const auto& c : cases) {
        // A copy is needed because the cases are const and the CALL is appended to the list.
        std::vector<std::string> statements = c.statements;
        statements.push_back("CALL WS-PGM.");
        auto prog = parse(program(c.storage, statements));
        // A failed ASSERT ends the whole test, so the later cases don't run; a failed EXPECT lets
        // the loop go on.
        ASSERT_TRUE(prog) << c.what;
        DynamicCallAnalyzer analyzer;
        // The results are written into the CALL nodes of this tree, and the analyzer also keeps
        // its table of names, which is queried below.
        analyzer.analyze(*prog);
        const auto calls = calls_of(*prog);
        ASSERT_EQ(calls.size(), 1u) << c.what;
        // Checked first because a CALL taken as static would have an empty list, and the cases
        // that expect no values would then pass for the wrong reason.
        ASSERT_TRUE(calls[0]->is_dynamic) << c.what;
        EXPECT_EQ(calls[0]->possible_values, c.values) << c.what;
        EXPECT_EQ(marked(*calls[0]), c.incomplete) << c.what;
        // The lookup uses lower case while most cases declare the name in upper case, so this also
        // checks that names match in any case.
        EXPECT_EQ(analyzer.get_variable_values("ws-pgm"), c.values) << c.what;
        // The CALL-only pass writes the same into a tree of its own.
        auto again = parse(program(c.storage, statements));
        // A second parse is needed because the first tree already holds the answers from analyze,
        // and they would hide a pass that wrote nothing. The temporary analyzer may die at once,
        // as what is checked afterwards lives in the tree.
        DynamicCallAnalyzer().annotate_calls(*again);
        const auto annotated = calls_of(*again);
        ASSERT_EQ(annotated.size(), 1u) << c.what;
        EXPECT_EQ(annotated[0]->possible_values, c.values) << c.what;
        EXPECT_EQ(marked(*annotated[0]), c.incomplete) << c.what;
    }
}

TEST(DynamicCallTracking, RETURNIntoMarksItsTarget) {
    // Written out in full because RETURN reads a sort file, which needs an SD entry, and the
    // shared program text declares only an FD.
    const std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. SORTER.\n       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n           SELECT SORT-FILE ASSIGN TO 'S'.\n"
        "       DATA DIVISION.\n       FILE SECTION.\n       SD  SORT-FILE.\n       01  SORT-REC PIC X(8).\n"
        "       WORKING-STORAGE SECTION.\n       01  WS-PGM PIC X(8) VALUE 'P'.\n"
        "       PROCEDURE DIVISION.\n       MAIN-PARA.\n"
        "           RETURN SORT-FILE INTO WS-PGM AT END CONTINUE END-RETURN.\n"
        "           CALL WS-PGM.\n           GOBACK.\n";
    auto prog = parse(text);
    ASSERT_TRUE(prog);
    DynamicCallAnalyzer().analyze(*prog);
    const auto calls = calls_of(*prog);
    ASSERT_EQ(calls.size(), 1u);
    // The mark does not erase what is known: the VALUE stays listed next to it.
    EXPECT_EQ(calls[0]->possible_values, (Values{"P"}));
    EXPECT_TRUE(marked(*calls[0]));
}

TEST(DynamicCallTracking, NestedBodiesFeedTheTracker) {
    // Each MOVE sits in a different kind of body: an IF, a WHEN arm, an inline PERFORM and an ON
    // EXCEPTION branch. A walk that skips one of them loses exactly one name from the expected
    // list.
    auto prog = parse(program(
        {"01 WS-PGM PIC X(8).", "01 WS-X PIC 9.", "01 WS-I PIC 9."},
        {"IF WS-X = 1", "    MOVE 'IFPGM' TO WS-PGM", "END-IF.", "EVALUATE WS-X", "    WHEN 2",
         "        MOVE 'EVPGM' TO WS-PGM", "        CALL WS-PGM", "END-EVALUATE.",
         "PERFORM VARYING WS-I FROM 1 BY 1 UNTIL WS-I > 2", "    MOVE 'LOOPPGM' TO WS-PGM", "END-PERFORM.",
         "CALL 'SUB' ON EXCEPTION", "    MOVE 'EXCPGM' TO WS-PGM", "END-CALL.", "CALL WS-PGM."}));
    ASSERT_TRUE(prog);
    DynamicCallAnalyzer().analyze(*prog);
    const auto calls = calls_of(*prog);
    ASSERT_EQ(calls.size(), 3u);
    // Byte order again; in the source the IF value comes first.
    const Values all{"EVPGM", "EXCPGM", "IFPGM", "LOOPPGM"};
    // The CALL inside the WHEN arm is found, and gets every value: the
    // passes see the whole program before the CALLs are written.
    EXPECT_EQ(calls[0]->possible_values, all);
    // CALL 'SUB' names its program directly, so it gets no values even though its exception branch
    // assigns WS-PGM.
    EXPECT_FALSE(calls[1]->is_dynamic);
    EXPECT_TRUE(calls[1]->possible_values.empty());
    EXPECT_EQ(calls[2]->possible_values, all);
}

TEST(DynamicCallTracking, StaticCallsAndUnassignedNamesAreLeftAlone) {
    // The literal 'SUBPGM' is spelled like a data-name whose VALUE is OTHER. A lookup that ignored
    // the difference between literal and name would give the static CALL that value.
    auto prog = parse(program({"01 SUBPGM PIC X(8) VALUE 'OTHER'.", "01 WS-NEVER PIC X(8)."},
                              {"CALL 'SUBPGM'.", "CALL WS-NEVER."}));
    ASSERT_TRUE(prog);
    DynamicCallAnalyzer analyzer;
    analyzer.analyze(*prog);
    const auto calls = calls_of(*prog);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0]->possible_values.empty());
    EXPECT_FALSE(marked(*calls[0]));
    // A name that is never assigned has neither values nor a mark. The mark needs an assignment to
    // cause it, so an empty unmarked list means nothing was seen.
    EXPECT_TRUE(calls[1]->possible_values.empty());
    EXPECT_FALSE(marked(*calls[1]));
    // WS-NEVER is declared and called but has no entry, so being named in a CALL does not make an
    // item tracked.
    EXPECT_EQ(analyzer.get_all_tracked_variables(), (Values{"SUBPGM"}));

    auto empty = parse(program({}, {"DISPLAY 'X'."}));
    ASSERT_TRUE(empty);
    // The same analyzer runs again on purpose: SUBPGM from the first program must be gone
    // afterwards.
    analyzer.analyze(*empty);
    EXPECT_TRUE(analyzer.get_all_tracked_variables().empty());
    EXPECT_TRUE(analyzer.get_variable_values("SUBPGM").empty());
}

TEST(DynamicCallTracking, LongChainsAndDeepTrees) {
    // A chain of 10,000 MOVEs passes one value to its far end.
    std::vector<std::string> storage{"01 N0 PIC X(8) VALUE 'FAR'."};
    std::vector<std::string> statements;
    // Starts at 1 because N0 is the entry with the VALUE. Step 1 moves N0 to N1, step 2 moves N1
    // to N2, and so on, so each source is filled before it is read and FAR reaches N10000 in
    // statement order.
    for (int i = 1; i <= 10000; ++i) {
        storage.push_back("01 N" + std::to_string(i) + " PIC X(8).");
        statements.push_back("MOVE N" + std::to_string(i - 1) + " TO N" + std::to_string(i) + ".");
    }
    statements.push_back("CALL N10000.");
    auto prog = parse(program(storage, statements));
    ASSERT_TRUE(prog);
    DynamicCallAnalyzer().analyze(*prog);
    auto calls = calls_of(*prog);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->possible_values, (Values{"FAR"}));

    // The CALL nested 1,000 deep (the parser's cap): 999 IFs around it.
    std::vector<std::string> nested{"MOVE 'DEEP' TO WS-PGM."};
    // None of these lines ends in a period, since a period would close every open IF at once. The
    // MOVE before them has one and so stays outside the nest.
    for (int i = 0; i < 999; ++i) nested.push_back("IF WS-X = 1");
    nested.push_back("CALL WS-PGM");
    for (int i = 0; i < 999; ++i) nested.push_back("END-IF");
    // Only the last END-IF gets the period, which ends the sentence once all 999 IFs are closed.
    nested.back() += ".";
    auto deep = parse(program({"01 WS-PGM PIC X(8).", "01 WS-X PIC 9."}, nested));
    ASSERT_TRUE(deep);
    DynamicCallAnalyzer().analyze(*deep);
    // Reusing the vector drops the pointers into the first tree; those that replace them belong to
    // deep.
    calls = calls_of(*deep);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->possible_values, (Values{"DEEP"}));

    // A hand-built chain of 10,000 nodes with a MOVE and a CALL at its end.
    models::CobolProgram root("P", models::SourceLocation(1, 1));
    // Moves down one node for each paragraph added. The root owns the whole chain, and this
    // pointer only remembers where the next child goes.
    models::ASTNode* at = &root;
    // Ten times deeper than the parser allows, hence built by hand. A walk that used one stack
    // frame per level could run out of stack here.
    for (int i = 0; i < 10000; ++i)
        at = at->add_child(std::make_unique<models::CobolParagraph>("P" + std::to_string(i), models::SourceLocation(1, 1)));
    auto move = std::make_unique<st::MoveStatement>(models::SourceLocation(2, 1));
    // The quotes are part of the source text and make it a literal; bare END would have the shape
    // of a name.
    move->set_source("'END'");
    move->add_target("WS-PGM");
    at->add_child(std::move(move));
    auto call = std::make_unique<st::CallStatement>(models::SourceLocation(3, 1));
    call->set_called_program("WS-PGM", true);
    // The unique_ptr is empty after the move, so the pointer returned by add_child is kept for the
    // check. It stays valid because root owns the node.
    st::CallStatement* call_node = at->add_child(std::move(call));
    DynamicCallAnalyzer().analyze(root);
    EXPECT_EQ(call_node->possible_values, (Values{"END"}));
}

TEST(DynamicCallTracking, OneAnalyzerForTwoPrograms) {
    auto a = parse(program({"01 WS-PGM PIC X(8) VALUE 'A'."}, {"ACCEPT WS-PGM.", "CALL WS-PGM."}));
    auto b = parse(program({"01 WS-PGM PIC X(8)."}, {"CALL WS-PGM."}));
    ASSERT_TRUE(a && b);
    DynamicCallAnalyzer analyzer;
    // Order matters: the first program leaves both a value, A, and a mark from ACCEPT, so anything
    // carried over would show in the second, which has neither.
    analyzer.analyze(*a);
    analyzer.analyze(*b);
    const auto calls = calls_of(*b);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0]->possible_values.empty());
    EXPECT_FALSE(marked(*calls[0]));
    // The table describes the latest program only, so names must be read before the next analyze.
    EXPECT_TRUE(analyzer.get_all_tracked_variables().empty());
}

}  // namespace
}  // namespace trellan::analysis
