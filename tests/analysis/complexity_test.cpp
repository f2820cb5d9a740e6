// The complexity analysis: the decision points of each construct, the
// nesting, line count, volume and maintainability formulas worked by hand,
// the risk bands, the entries of unnamed and same-named paragraphs, deep
// trees built directly, and the golden document of the fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/complexity.h"
#include "analysis/cobol_text.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/control.h"
#include "parsers/parser.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
using analysis_test::fixed_program;
using analysis_test::parse_clean;
using models::SourceLocation;
using platform::Json;
using ::testing::ElementsAre;

using analysis_test::read_file;

const std::vector<std::string> kStorage = {
    "01  WS-A     PIC 9(4).", "01  WS-B     PIC 9(4).", "01  WS-C     PIC 9(4).",
    "01  WS-CODE  PIC 9.",    "01  WS-EOF   PIC X.",    "01  WS-TABLE.",
    "    05  WS-ENTRY PIC X OCCURS 5 INDEXED BY TX.",
};

// Gives the READ case its file. The text ends inside the DATA DIVISION, and fixed_program writes
// no DATA DIVISION header of its own when a head is passed, so that header has to stay in this
// text. Its eight lines count towards the line numbers in WorkedByHand.
const std::string kFileHead =
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  IN-FILE.\n"
    "       01  IN-REC PIC X(80).\n";

// A failed parse check in parse_clean does not stop the test, so a null tree can arrive here. It
// becomes an empty report, which the callers' size assertions then reject before anything is
// indexed. The tree is destroyed on return, so the report must hold its own copies of names and
// locations.
ComplexityReport analyze_text(const std::vector<std::string>& procedure) {
    auto program = parse_clean(fixed_program("CPLX", kStorage, procedure, kFileHead));
    if (!program) return {};
    return ComplexityAnalyzer().analyze(*program);
}

// ---- decision points ------------------------------------------------------

struct DecisionCase {
    // Used as the suffix of the generated test name, so it must be unique among the cases and made
    // only of letters, digits and underscores.
    const char* name;
    std::vector<std::string> body;  // the statements of P-A
    // The whole expected value, with the 1 that a paragraph has before any decision: a single IF
    // is 2.
    std::int64_t cyclomatic;
};

class DecisionPoints : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DecisionPoints, CountsEachConstruct) {
    const DecisionCase& c = GetParam();
    // P-B gives PERFORM and GO TO a second paragraph to name. It must stay at 1 in each case,
    // which shows that the decisions of P-A are not charged to its neighbour or to the paragraph
    // it performs.
    std::vector<std::string> procedure = {"P-A."};
    procedure.insert(procedure.end(), c.body.begin(), c.body.end());
    procedure.push_back("P-B.");
    procedure.push_back("EXIT.");
    const ComplexityReport report = analyze_text(procedure);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(report.paragraphs.size(), 2u);
    EXPECT_EQ(report.paragraphs[0].name, "P-A");
    EXPECT_EQ(report.paragraphs[0].cyclomatic_complexity, c.cyclomatic) << c.name;
    EXPECT_EQ(report.paragraphs[1].cyclomatic_complexity, 1);
}

// Each value is 1 plus the decisions. "if_and_or" is 1 + IF + AND + OR = 4; the EVALUATE has three
// WHENs and its WHEN OTHER adds nothing, so 4; the SEARCH adds its AT END to two WHENs, so 4; a GO
// TO DEPENDING adds one for each of its four targets, so 5. READ with both AT END and NOT AT END
// adds one for the pair. "nested_three_deep" is 1 + IF + UNTIL + OR + WHEN 1 + IF + AND = 7.
INSTANTIATE_TEST_SUITE_P(
    Constructs, DecisionPoints,
    ::testing::Values(
        DecisionCase{"if", {"IF WS-A > 1 DISPLAY 'X' END-IF."}, 2},
        DecisionCase{"if_and_or", {"IF WS-A > 1 AND WS-B > 2 OR WS-C > 3 DISPLAY 'X' END-IF."}, 4},
        DecisionCase{"evaluate_three_when_other",
                     {"EVALUATE WS-CODE", "WHEN 1 DISPLAY 'A'", "WHEN 2 DISPLAY 'B'", "WHEN 3 DISPLAY 'C'",
                      "WHEN OTHER DISPLAY 'D'", "END-EVALUATE."},
                     4},
        DecisionCase{"search_two_when_at_end",
                     {"SEARCH WS-ENTRY", "AT END DISPLAY 'NONE'", "WHEN WS-ENTRY (TX) = 'A' DISPLAY 'A'",
                      "WHEN WS-ENTRY (TX) = 'B' DISPLAY 'B'", "END-SEARCH."},
                     4},
        DecisionCase{"perform_until", {"PERFORM P-B UNTIL WS-A > 5."}, 2},
        DecisionCase{"perform_varying_two_after",
                     {"PERFORM P-B VARYING WS-A FROM 1 BY 1 UNTIL WS-A > 3",
                      "AFTER WS-B FROM 1 BY 1 UNTIL WS-B > 3", "AFTER WS-C FROM 1 BY 1 UNTIL WS-C > 3."},
                     4},
        DecisionCase{"perform_times", {"PERFORM P-B 3 TIMES."}, 2},
        DecisionCase{"perform_simple", {"PERFORM P-B."}, 1},
        DecisionCase{"go_to_depending_four", {"GO TO P-A P-B P-A P-B DEPENDING ON WS-CODE."}, 5},
        DecisionCase{"go_to_plain", {"GO TO P-B."}, 1},
        DecisionCase{"read_at_end_not_at_end",
                     {"READ IN-FILE", "AT END MOVE 'Y' TO WS-EOF", "NOT AT END ADD 1 TO WS-A", "END-READ."},
                     2},
        DecisionCase{"add_on_size_error", {"ADD 1 TO WS-A ON SIZE ERROR DISPLAY 'OVER' END-ADD."}, 2},
        DecisionCase{"call_not_on_exception",
                     {"CALL 'SUBPROG' NOT ON EXCEPTION DISPLAY 'OK' END-CALL."}, 2},
        DecisionCase{"not_and_raw_text", {"IF NOT (WS-A = 1 AND WS-B = 2) DISPLAY 'X' END-IF."}, 3},
        DecisionCase{"literal_words_not_counted", {"IF WS-A = 1 DISPLAY 'A AND B OR C' END-IF."}, 2},
        DecisionCase{"evaluate_condition_selector",
                     {"EVALUATE TRUE", "WHEN WS-A > 1 AND WS-B > 1 DISPLAY 'A'", "END-EVALUATE."}, 3},
        DecisionCase{"search_when_or",
                     {"SEARCH WS-ENTRY", "WHEN WS-ENTRY (TX) = 'A' OR WS-A = 1 DISPLAY 'A'", "END-SEARCH."}, 3},
        DecisionCase{"nested_three_deep",
                     {"IF WS-A > 0", "PERFORM UNTIL WS-B > 5 OR WS-C > 5", "EVALUATE WS-CODE", "WHEN 1",
                      "IF WS-A = 1 AND WS-B = 2 ADD 1 TO WS-B END-IF", "WHEN OTHER ADD 1 TO WS-C", "END-EVALUATE",
                      "END-PERFORM", "END-IF."},
                     7}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST(ComplexityNesting, CountsTheBodiesAroundEachStatement) {
    // The first full stop comes only after DISPLAY 'DONE', so all of P-A is one sentence. That
    // DISPLAY follows END-IF and therefore stands at depth 0 again, though it still counts as a
    // statement.
    const ComplexityReport report =
        analyze_text({"P-A.", "IF WS-A > 0", "PERFORM UNTIL WS-B > 5", "EVALUATE WS-CODE", "WHEN 1",
                      "IF WS-A = 1 ADD 1 TO WS-B END-IF", "WHEN OTHER ADD 1 TO WS-C", "END-EVALUATE", "END-PERFORM",
                      "END-IF", "DISPLAY 'DONE'.", "P-B.", "DISPLAY 'FLAT'", "DISPLAY 'FLAT'."});
    ASSERT_EQ(report.paragraphs.size(), 2u);
    // IF > PERFORM > EVALUATE > IF > ADD: the ADD is inside four bodies.
    EXPECT_EQ(report.paragraphs[0].max_nesting_depth, 4);
    // IF, PERFORM, EVALUATE, IF, ADD, ADD, DISPLAY.
    EXPECT_EQ(report.paragraphs[0].statement_count, 7);
    // Statements in a row open no body, so the depth stays 0 however many there are.
    EXPECT_EQ(report.paragraphs[1].max_nesting_depth, 0);
    EXPECT_EQ(report.paragraphs[1].statement_count, 2);
}

// ---- the formulas ---------------------------------------------------------

TEST(ComplexityFormulas, WorkedByHand) {
    // P-A (line 20 of the program, statements on lines 21 and 23):
    //   operators MOVE, ADD (2 distinct, 2 in all)
    //   operands  WS-A, WS-B; 1, WS-C (4 distinct, 4 in all)
    //   V = 6 log2 6 = 15.5098; L = 23 - 20 + 1 = 4; CC = 1
    //   MI = (171 - 5.2 ln 15.5098 - 0.23 - 16.2 ln 4) x 100 / 171 = 78.3955
    auto program = parse_clean(fixed_program(
        "CPLX", kStorage, {"P-A.", "MOVE WS-A TO WS-B", "", "ADD 1 TO WS-C.", "P-B.", "DISPLAY 'X'."}, kFileHead));
    ASSERT_TRUE(program);
    const ComplexityReport report = ComplexityAnalyzer().analyze(*program);
    ASSERT_EQ(report.paragraphs.size(), 2u);
    const ParagraphComplexity& a = report.paragraphs[0];
    ASSERT_TRUE(a.location);
    // Two identification lines, eight of kFileHead, the WORKING-STORAGE header, seven entries and
    // the PROCEDURE DIVISION header make 19 lines before P-A.
    EXPECT_EQ(a.location->line, 20);
    EXPECT_EQ(a.line_count, 4);
    EXPECT_NEAR(a.halstead_volume, 6 * std::log2(6.0), 1e-9);
    // The 0.23 is the complexity term for CC = 1; a paragraph with more decisions would subtract
    // 0.23 for each unit.
    const double mi = (171 - 5.2 * std::log(6 * std::log2(6.0)) - 0.23 - 16.2 * std::log(4.0)) * 100 / 171;
    EXPECT_NEAR(a.maintainability_index, mi, 1e-9);
    const Json doc = a.to_dict();
    // The report keeps full precision, as the 1e-9 tolerances above require, and to_dict rounds to
    // four decimals: 15.50977... becomes 15.5098.
    EXPECT_EQ(doc["halstead_volume"], 15.5098);
    EXPECT_EQ(doc["maintainability_index"], 78.3955);
    // P-B (line 24, its DISPLAY on line 25): one operator and one literal,
    // V = 2 log2 2 = 2; L = 2.
    const ParagraphComplexity& b = report.paragraphs[1];
    EXPECT_EQ(b.line_count, 2);
    EXPECT_NEAR(b.halstead_volume, 2.0, 1e-12);
    EXPECT_NEAR(b.maintainability_index, (171 - 5.2 * std::log(2.0) - 0.23 - 16.2 * std::log(2.0)) * 100 / 171, 1e-9);
    // 155.9366... x 100 / 171 is 91.19102..., which rounds to 91.1910 and so compares equal to
    // 91.191.
    EXPECT_EQ(b.to_dict()["maintainability_index"], 91.191);
}

TEST(ComplexityFormulas, OperandsCompareUpperCasedWhateverTheirLength) {
    // Operators: three MOVEs (1 distinct). Operands, upper-cased: the
    // literal twice, WS-A twice and the long name twice (3 distinct): a
    // lower-case letter anywhere in a text longer than eight characters,
    // the last one included, is upper-cased like one in a short text.
    const std::vector<std::string> storage = {"01  WS-A PIC X(20).", "01  WS-TABLE-LONGER-NAME PIC X(20)."};
    // Were case kept, there would be six distinct operands and not three, and the volume would be
    // 9 log2 7, about 25.27, where 18 is expected.
    auto program = parse_clean(fixed_program("CPLX", storage,
                                             {"P-A.", "MOVE 'long literal x' TO ws-a", "MOVE 'LONG LITERAL X' TO WS-A",
                                              "MOVE WS-TABLE-LONGER-NAME TO ws-table-longer-namE."},
                                             kFileHead));
    ASSERT_TRUE(program);
    const ComplexityReport report = ComplexityAnalyzer().analyze(*program);
    ASSERT_EQ(report.paragraphs.size(), 1u);
    // N = 3 + 6 = 9, n = 1 + 3 = 4.
    EXPECT_NEAR(report.paragraphs[0].halstead_volume, 9 * std::log2(4.0), 1e-9);
}

TEST(ComplexityFormulas, VolumeAndIndexEdges) {
    // The arguments are all occurrences, then the distinct ones. With nothing counted the result
    // has to be 0 and not the logarithm of zero.
    EXPECT_EQ(halstead_volume(0, 0), 0.0);
    // One distinct symbol gives log2 1 = 0, whatever the number of occurrences.
    EXPECT_EQ(halstead_volume(5, 1), 0.0);
    EXPECT_EQ(halstead_volume(4, 2), 4.0);
    // 10 x log2 8 = 10 x 3.
    EXPECT_DOUBLE_EQ(halstead_volume(10, 8), 30.0);
    // V and L below 1 are taken as 1: only CC remains.
    EXPECT_DOUBLE_EQ(maintainability_index(0.0, 1, 0), (171 - 0.23) * 100 / 171);
    // The arguments are volume, complexity and lines. The logarithm of 0.5 is negative and would
    // raise the index if it were not held at 1.
    EXPECT_DOUBLE_EQ(maintainability_index(0.5, 1, 1), (171 - 0.23) * 100 / 171);
    // Never below 0.
    EXPECT_EQ(maintainability_index(1e30, 500, 100000), 0.0);
}

// The upper ends 10, 20 and 50 belong to the lower band; both sides of each border are checked, so
// a change from <= to < shows up here.
TEST(ComplexityFormulas, RiskBandBorders) {
    EXPECT_EQ(complexity_risk(1), "low");
    EXPECT_EQ(complexity_risk(10), "low");
    EXPECT_EQ(complexity_risk(11), "moderate");
    EXPECT_EQ(complexity_risk(20), "moderate");
    EXPECT_EQ(complexity_risk(21), "high");
    EXPECT_EQ(complexity_risk(50), "high");
    EXPECT_EQ(complexity_risk(51), "very_high");
}

TEST(ComplexityFormulas, LogicalWordsOutsideLiterals) {
    // The words count in either case: one AND and one lower-case or.
    EXPECT_EQ(count_logical_words("A = 1 AND B = 2 or C = 3"), 2);
    // Both kinds of quotes hide their contents, so only the AND between the two comparisons is
    // left.
    EXPECT_EQ(count_logical_words("A = 'X AND Y' AND B = \"OR\""), 1);
    // A hyphen is part of a COBOL word, so the AND in WS-AND-FLAG does not stand alone; ORDER and
    // ANDY merely begin with the searched words.
    EXPECT_EQ(count_logical_words("WS-AND-FLAG = 1 ORDER = 2 ANDY"), 0);
    // A quote that is never closed hides nothing, and the AND after it still counts.
    EXPECT_EQ(count_logical_words("A = 'UNCLOSED AND"), 1);
    EXPECT_EQ(count_logical_words(""), 0);
}

TEST(ComplexityFormulas, ExecBlocksCountAsStatements) {
    // IF, the EXEC CICS block in its body, and DISPLAY: three statements;
    // the block's operator is its node type.
    auto program = parse_clean(fixed_program(
        "CPLX", kStorage, {"P-A.", "IF WS-A = 1", "EXEC CICS RETURN END-EXEC", "END-IF", "DISPLAY 'X'."}, kFileHead));
    ASSERT_TRUE(program);
    const ComplexityReport report = ComplexityAnalyzer().analyze(*program);
    ASSERT_EQ(report.paragraphs.size(), 1u);
    const ParagraphComplexity& a = report.paragraphs[0];
    EXPECT_EQ(a.statement_count, 3);
    EXPECT_EQ(a.max_nesting_depth, 1);
    // The IF is the one decision; the EXEC block adds a statement but no branch.
    EXPECT_EQ(a.cyclomatic_complexity, 2);
    // Operators IF, EQUAL, EXEC_CICS, DISPLAY; operands WS-A, 1, 'X' (the
    // IF's own operand list holds none): 7 in all, 7 distinct.
    EXPECT_NEAR(a.halstead_volume, 7 * std::log2(7.0), 1e-9);
}

// ---- entries --------------------------------------------------------------

TEST(ComplexityEntries, UnnamedParagraphsAndSections) {
    // Written out in full because fixed_program puts only names starting with "P-" in column 8,
    // while this program needs section headers and paragraphs with other names.
    const std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. ENTRIES.\n"
        "       PROCEDURE DIVISION.\n"
        "           DISPLAY 'HEAD'.\n"
        "       FIRST-PARA.\n"
        "           DISPLAY 'ONE'.\n"
        "       S-ONE SECTION.\n"
        "           DISPLAY 'S1 HEAD'\n"
        "           DISPLAY 'S1 HEAD'.\n"
        "       SAME-NAME.\n"
        "           DISPLAY 'A'.\n"
        "       NO-STATEMENTS.\n"
        "       S-TWO SECTION.\n"
        "       SAME-NAME.\n"
        "           IF 1 = 1 DISPLAY 'B' END-IF.\n";
    auto program = parse_clean(text);
    ASSERT_TRUE(program);
    const ComplexityReport report = ComplexityAnalyzer().analyze(*program);
    // The two lists run in parallel, and "-" stands for an entry without a section.
    std::vector<std::string> names, sections;
    for (const ParagraphComplexity& p : report.paragraphs) {
        names.push_back(p.name);
        sections.push_back(p.section.value_or("-"));
    }
    // Statements ahead of the first paragraph header form an entry named after what holds them:
    // the division, or the section S-ONE. S-TWO has no such statements and gets no entry of its
    // own. The entries keep source order.
    EXPECT_THAT(names, ElementsAre("PROCEDURE DIVISION", "FIRST-PARA", "S-ONE", "SAME-NAME", "NO-STATEMENTS",
                                   "SAME-NAME"));
    // FIRST-PARA comes before any section header and so has none. The section is what tells the
    // two SAME-NAME entries apart.
    EXPECT_THAT(sections, ElementsAre("-", "-", "S-ONE", "S-ONE", "S-ONE", "S-TWO"));
    EXPECT_EQ(report.paragraphs[2].statement_count, 2);
    // With no paragraph header to start from, the count begins at the first statement, so the
    // section header line is left out: two DISPLAY lines give 2.
    EXPECT_EQ(report.paragraphs[2].line_count, 2);
    EXPECT_EQ(report.paragraphs[4].statement_count, 0);
    // A header without statements still takes up its own line, and its complexity stays at the
    // base value of 1.
    EXPECT_EQ(report.paragraphs[4].line_count, 1);
    EXPECT_EQ(report.paragraphs[4].cyclomatic_complexity, 1);
    EXPECT_EQ(report.paragraphs[4].halstead_volume, 0.0);
    EXPECT_EQ(report.paragraphs[5].cyclomatic_complexity, 2);
    const Json doc = report.to_dict();
    EXPECT_EQ(doc["summary"]["paragraph_count"], 6);
    // The one entry above 1 is the last, the SAME-NAME of S-TWO with its IF. The summary gives the
    // name alone, without the section.
    EXPECT_EQ(doc["summary"]["most_complex_paragraph"], "SAME-NAME");
    EXPECT_EQ(doc["summary"]["max_cyclomatic_complexity"], 2);
    // Five entries of 1 and one of 2 make 7.
    EXPECT_EQ(doc["summary"]["total_cyclomatic_complexity"], 7);
    // 7 / 6 = 1.16666..., rounded to four decimals.
    EXPECT_EQ(doc["summary"]["average_cyclomatic_complexity"], 1.1667);
}

// The golden file is compared as text, so key order is part of the result. "name", "section",
// "location" is not alphabetical, hence a JSON object that sorted its keys would fail here.
TEST(ComplexityEntries, KeysInOrder) {
    const ComplexityReport report = analyze_text({"P-A.", "DISPLAY 'X'."});
    const Json doc = report.to_dict();
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("paragraphs", "summary"));
    keys.clear();
    for (auto it = doc["paragraphs"][0].begin(); it != doc["paragraphs"][0].end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("name", "section", "location", "statement_count", "line_count",
                                  "cyclomatic_complexity", "max_nesting_depth", "halstead_volume",
                                  "maintainability_index", "risk"));
    keys.clear();
    for (auto it = doc["summary"].begin(); it != doc["summary"].end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("paragraph_count", "statement_count", "total_cyclomatic_complexity",
                                  "average_cyclomatic_complexity", "max_cyclomatic_complexity",
                                  "most_complex_paragraph", "average_maintainability_index",
                                  "min_maintainability_index", "risk_counts"));
    keys.clear();
    for (auto it = doc["summary"]["risk_counts"].begin(); it != doc["summary"]["risk_counts"].end(); ++it)
        keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("low", "moderate", "high", "very_high"));
}

TEST(ComplexityEntries, NoProcedureDivision) {
    // Written by hand because fixed_program always adds a PROCEDURE DIVISION.
    auto program = parse_clean(
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  WS-A PIC 9.\n");
    ASSERT_TRUE(program);
    const Json doc = ComplexityAnalyzer().analyze(*program).to_dict();
    // With no paragraphs there is nothing to divide by: the average complexity is given as 0.0,
    // while the maintainability values and the name of the most complex paragraph are null. All
    // four risk bands are listed even at zero.
    EXPECT_EQ(doc, Json::parse(
              "{\"paragraphs\": [], \"summary\": {\"paragraph_count\": 0, \"statement_count\": 0, "
              "\"total_cyclomatic_complexity\": 0, \"average_cyclomatic_complexity\": 0.0, "
              "\"max_cyclomatic_complexity\": 0, \"most_complex_paragraph\": null, "
              "\"average_maintainability_index\": null, \"min_maintainability_index\": null, "
              "\"risk_counts\": {\"low\": 0, \"moderate\": 0, \"high\": 0, \"very_high\": 0}}}"));
}

TEST(ComplexityEntries, ContainedProgramsLeftOut) {
    const std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. OUTER.\n"
        "       PROCEDURE DIVISION.\n"
        "       OUTER-PARA.\n"
        "           DISPLAY 'OUTER'.\n"
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. INNER.\n"
        "       PROCEDURE DIVISION.\n"
        "       INNER-PARA.\n"
        "           DISPLAY 'INNER'.\n"
        "       END PROGRAM INNER.\n"
        "       END PROGRAM OUTER.\n";
    // Calls the parser directly, so this test needs a tree but makes no statement about the error
    // list.
    auto result = parsers::parse_cobol(text, "nested.cbl");
    ASSERT_TRUE(result.ast);
    const ComplexityReport report = ComplexityAnalyzer().analyze(*result.ast);
    std::vector<std::string> names;
    for (const ParagraphComplexity& p : report.paragraphs) names.push_back(p.name);
    EXPECT_THAT(names, ElementsAre("OUTER-PARA"));
}

// ---- deep trees ---------------------------------------------------------------

std::unique_ptr<models::CobolProgram> program_with(std::unique_ptr<models::CobolParagraph> para) {
    auto program = std::make_unique<models::CobolProgram>("DEEP", SourceLocation(1, 8));
    auto division = std::make_unique<models::CobolDivision>("PROCEDURE", SourceLocation(2, 8));
    division->add_paragraph(std::move(para));
    program->add_division(std::move(division));
    return program;
}

TEST(ComplexityDeepTrees, IfNestedTenThousandDeep) {
    constexpr int kDepth = 10000;
    auto para = std::make_unique<models::CobolParagraph>("DEEP-PARA", SourceLocation(3, 8));
    auto root = std::make_unique<st::IfStatement>(SourceLocation(4, 12));
    st::IfStatement* at = root.get();
    for (int i = 1; i < kDepth; ++i)
        at = static_cast<st::IfStatement*>(at->add_then_statement(std::make_unique<st::IfStatement>(SourceLocation(4 + i, 12))));
    para->add_statement(std::move(root));
    auto program = program_with(std::move(para));
    const ComplexityReport report = ComplexityAnalyzer().analyze(*program);
    ASSERT_EQ(report.paragraphs.size(), 1u);
    EXPECT_EQ(report.paragraphs[0].statement_count, kDepth);
    // The IFs carry no condition, so each adds exactly one decision.
    EXPECT_EQ(report.paragraphs[0].cyclomatic_complexity, 1 + kDepth);
    // The innermost IF lies inside the bodies of all the others, but not inside its own.
    EXPECT_EQ(report.paragraphs[0].max_nesting_depth, kDepth - 1);
    EXPECT_EQ(report.paragraphs[0].line_count, kDepth + 1);
    EXPECT_EQ(report.paragraphs[0].risk, "very_high");
    EXPECT_NO_THROW((void)platform::write_json_compact(report.to_dict()));
}

TEST(ComplexityDeepTrees, TenThousandOrsCountedWithoutRecursion) {
    constexpr int kOrs = 10000;
    // Builds the relation WS-A = i. It has no AND or OR, so it adds nothing to the count.
    auto leaf = [](int i) {
        auto c = std::make_unique<st::ConditionalExpression>("EQUAL", SourceLocation(4, 15));
        c->set_left_operand(std::string("WS-A"));
        c->set_right_operand(std::to_string(i));
        return c;
    };
    // Held by the base type because the variable first owns a relation and afterwards OR nodes.
    std::unique_ptr<st::CobolExpression> tree = leaf(0);
    // Each round puts the whole tree so far under the left side of a new OR. The result is 10000
    // ORs deep on the left, over 10001 relations.
    for (int i = 1; i <= kOrs; ++i) {
        auto node = std::make_unique<st::LogicalExpression>("OR", SourceLocation(4, 15));
        node->set_left_condition(std::move(tree));
        node->set_right_condition(leaf(i));
        tree = std::move(node);
    }
    auto stmt = std::make_unique<st::IfStatement>(SourceLocation(4, 12));
    stmt->set_condition(std::move(tree));
    auto para = std::make_unique<models::CobolParagraph>("OR-PARA", SourceLocation(3, 8));
    para->add_statement(std::move(stmt));
    auto program = program_with(std::move(para));
    const ComplexityReport report = ComplexityAnalyzer().analyze(*program);
    ASSERT_EQ(report.paragraphs.size(), 1u);
    // The base value 1, the IF, and one for each OR: 10002.
    EXPECT_EQ(report.paragraphs[0].cyclomatic_complexity, 2 + kOrs);
}

// ---- the fixture ----------------------------------------------------------------

TEST(ComplexityFixture, GoldenDocument) {
    // The macro must expand to a string literal, since it is joined with the path by literal
    // concatenation.
    const std::string dir = TRELLAN_TEST_DATA_DIR "/analysis/";
    auto program = parse_clean(read_file(dir + "quality.cbl"), "quality.cbl");
    ASSERT_TRUE(program);
    // The final newline and the indent of 2 are part of the comparison, because the golden file is
    // read in binary and matched byte for byte.
    const std::string doc = platform::write_json(ComplexityAnalyzer().analyze(*program).to_dict(), 2) + "\n";
    analysis_test::expect_golden(doc, dir + "complexity.json");
}

}  // namespace
}  // namespace trellan::analysis
