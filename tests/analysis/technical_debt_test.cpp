// The health score on crafted programs: a clean structured one, a GO TO
// heavy one, one ALTER, clones, dead paragraphs and one large paragraph;
// each component, the weighted sum, the grade borders, the offender
// ranking with its reasons, and the golden document of the fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/redundancy.h"
#include "analysis/technical_debt.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

using analysis_test::fixed_program;
using analysis_test::parse_clean;
using platform::Json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using analysis_test::read_file;

// Wraps the lines in a program named HEALTH, parses it and runs the analyzer on the tree. If the
// parse gives no program, a default report comes back, so the caller's own checks have to notice
// that nothing was analyzed.
TechnicalDebtReport health_of(const std::vector<std::string>& storage, const std::vector<std::string>& procedure) {
    auto program = parse_clean(fixed_program("HEALTH", storage, procedure));
    if (!program) return {};
    return TechnicalDebtAnalyzer().analyze(*program);
}

// The components are read by position: 0 complexity, 1 redundancy, 2 control_flow, 3 size, an
// order that expect_weighted_sum pins down. at() throws on a short list instead of reading past
// its end. The result refers into the report, so the report must be kept in a named variable.
const DebtComponent& component(const TechnicalDebtReport& r, std::size_t i) { return r.components.at(i); }

// The debt score is the weighted sum of the components' debts, rounded.
void expect_weighted_sum(const TechnicalDebtReport& r) {
    // A failed ASSERT leaves only this helper; the calling test runs on, which is why the later
    // lookups by index need the bounds check in component().
    ASSERT_EQ(r.components.size(), 4u);
    std::vector<std::string> names;
    double sum = 0.0;
    for (const DebtComponent& c : r.components) {
        names.push_back(c.name);
        sum += c.weight * c.debt;
    }
    EXPECT_THAT(names, ElementsAre("complexity", "redundancy", "control_flow", "size"));
    // The four weights add up to 1, so component debts between 0 and 100 give a score between 0
    // and 100. Comparing doubles exactly works here because the weights are stored, not
    // calculated.
    EXPECT_EQ(r.components[0].weight, 0.35);
    EXPECT_EQ(r.components[1].weight, 0.25);
    EXPECT_EQ(r.components[2].weight, 0.25);
    EXPECT_EQ(r.components[3].weight, 0.15);
    // The sum is formed from the unrounded debts and rounded once at the end. Rounding each
    // component first could move the last of the four decimals. The health score and the grade are
    // then derived from the rounded score, so the three values of a report agree with each other.
    EXPECT_EQ(r.debt_score, round_ratio_4(sum));
    EXPECT_EQ(r.health_score, round_ratio_4(100.0 - r.debt_score));
    EXPECT_EQ(r.grade, debt_grade(r.debt_score));
}

std::vector<std::string> offender_names(const TechnicalDebtReport& r) {
    std::vector<std::string> names;
    for (const DebtOffender& o : r.top_offenders) names.push_back(o.name);
    return names;
}

// The upper border belongs to the better grade: 10.0 is still A and 10.0001 is B. The step of
// 0.0001 is the smallest one a score rounded to four decimals can take, so no reachable score lies
// between the two sides of a border.
TEST(HealthGrades, Borders) {
    EXPECT_EQ(debt_grade(0.0), "A");
    EXPECT_EQ(debt_grade(10.0), "A");
    EXPECT_EQ(debt_grade(10.0001), "B");
    EXPECT_EQ(debt_grade(20.0), "B");
    EXPECT_EQ(debt_grade(20.0001), "C");
    EXPECT_EQ(debt_grade(35.0), "C");
    EXPECT_EQ(debt_grade(35.0001), "D");
    EXPECT_EQ(debt_grade(50.0), "D");
    EXPECT_EQ(debt_grade(50.0001), "E");
    EXPECT_EQ(debt_grade(100.0), "E");
}

// The six statements are two PERFORM, STOP RUN, two MOVE and one ADD; paragraph headers do not
// count. STOP RUN matters beyond the count: without it the main line would fall into the performed
// P-INIT and the control flow debt would no longer be zero.
TEST(HealthPrograms, CleanStructuredProgram) {
    const TechnicalDebtReport r = health_of({"01  WS-A PIC 9(4).", "01  WS-B PIC 9(4)."},
                                            {"P-MAIN.", "PERFORM P-INIT", "PERFORM P-WORK", "STOP RUN.", "P-INIT.",
                                             "MOVE 0 TO WS-A.", "P-WORK.", "ADD 1 TO WS-A", "MOVE WS-A TO WS-B."});
    expect_weighted_sum(r);
    for (const DebtComponent& c : r.components) EXPECT_EQ(c.debt, 0.0) << c.name;
    EXPECT_EQ(component(r, 2).measures["points"], 0);
    EXPECT_EQ(r.debt_score, 0.0);
    EXPECT_EQ(r.health_score, 100.0);
    EXPECT_EQ(r.grade, "A");
    EXPECT_THAT(r.top_offenders, IsEmpty());
    EXPECT_EQ(r.paragraph_count, 3);
    EXPECT_EQ(r.statement_count, 6);
}

TEST(HealthPrograms, GoToHeavyProgram) {
    // Six statements; three GO TO, and the loop of P-LOOP on itself (a way
    // out through P-END, so no high risk): 3 + 3 points, 1000 x 6 / 6 is
    // capped at 100.
    const TechnicalDebtReport r =
        health_of({"01  WS-A PIC 9(4)."}, {"P-MAIN.", "GO TO P-LOOP.", "P-LOOP.", "ADD 1 TO WS-A",
                                           "IF WS-A < 10 GO TO P-LOOP END-IF", "GO TO P-END.", "P-END.", "STOP RUN."});
    expect_weighted_sum(r);
    const Json& m = component(r, 2).measures;
    EXPECT_EQ(m["go_to_count"], 3);
    EXPECT_EQ(m["go_to_depending_count"], 0);
    EXPECT_EQ(m["go_to_cycle_count"], 1);
    EXPECT_EQ(m["high_risk_count"], 0);
    EXPECT_EQ(m["points"], 6);
    EXPECT_EQ(component(r, 2).debt, 100.0);
    EXPECT_EQ(component(r, 0).debt, 0.0);
    EXPECT_EQ(component(r, 1).debt, 0.0);
    // Only control flow carries debt, so the score is 0.25 x 100 = 25, which lies above the border
    // of 20 and within 35: grade C.
    EXPECT_EQ(r.debt_score, 25.0);
    EXPECT_EQ(r.health_score, 75.0);
    EXPECT_EQ(r.grade, "C");
    // P-LOOP holds two GO TO at one point each and gets three more for its loop, 5 in all; P-MAIN
    // has its single GO TO. P-END only stops the run and is left out, as a paragraph without
    // points is no offender.
    EXPECT_THAT(offender_names(r), ElementsAre("P-LOOP", "P-MAIN"));
    EXPECT_EQ(r.top_offenders[0].points, 5);
    EXPECT_THAT(r.top_offenders[0].reasons, ElementsAre("2 GO TO", "in a GO TO loop"));
    EXPECT_EQ(r.top_offenders[1].points, 1);
    EXPECT_THAT(r.top_offenders[1].reasons, ElementsAre("1 GO TO"));
}

TEST(HealthPrograms, PerformedParagraphThatTheMainLineFallsInto) {
    // P-WORK is performed and the main line falls into it: 2 points. P-SUB2
    // is performed and follows P-SUB, which is only performed: no points.
    const TechnicalDebtReport r = health_of(
        {"01  WS-A PIC 9(4)."}, {"P-MAIN.", "PERFORM P-WORK", "PERFORM P-SUB", "PERFORM P-SUB2.", "P-WORK.",
                                 "ADD 1 TO WS-A.", "P-END.", "STOP RUN.", "P-SUB.", "ADD 2 TO WS-A.", "P-SUB2.",
                                 "ADD 3 TO WS-A."});
    expect_weighted_sum(r);
    const Json& m = component(r, 2).measures;
    EXPECT_EQ(m["performed_fall_through_count"], 1);
    EXPECT_EQ(m["points"], 2);
    EXPECT_EQ(r.statement_count, 7);
    // Two points on seven statements give 1000 x 2 / 7, about 286, which is capped at 100. A short
    // program reaches the cap with very little.
    EXPECT_DOUBLE_EQ(component(r, 2).debt, 100.0);
    // The fall-through counts for the program's control flow component but puts no paragraph on
    // the offender list, so a program can have debt and still name no offender.
    EXPECT_THAT(r.top_offenders, IsEmpty());
}

TEST(HealthPrograms, PerformCycle) {
    // P-A and P-B perform each other: one cycle, one HIGH risk (5 points),
    // and both paragraphs lie in a PERFORM cycle.
    const TechnicalDebtReport r =
        health_of({}, {"P-MAIN.", "PERFORM P-A", "STOP RUN.", "P-A.", "PERFORM P-B.", "P-B.", "PERFORM P-A."});
    expect_weighted_sum(r);
    EXPECT_EQ(component(r, 2).measures["high_risk_count"], 1);
    EXPECT_EQ(component(r, 2).measures["go_to_cycle_count"], 0);
    EXPECT_EQ(component(r, 2).measures["points"], 5);
    EXPECT_EQ(r.cycles, 1);
    EXPECT_EQ(r.risks, 1);
    // P-MAIN performs P-A but nothing leads back to it, so it is not part of the cycle. P-A and
    // P-B have equal points and keep their source order.
    EXPECT_THAT(offender_names(r), ElementsAre("P-A", "P-B"));
    EXPECT_EQ(r.top_offenders[0].points, 5);
    EXPECT_THAT(r.top_offenders[0].reasons, ElementsAre("in a PERFORM cycle"));
}

TEST(HealthPrograms, OneAlter) {
    const TechnicalDebtReport r = health_of(
        {"01  WS-A PIC 9(4)."},
        {"P-MAIN.", "ALTER P-SWITCH TO PROCEED TO P-B", "PERFORM P-SWITCH THRU P-SWITCH-EXIT", "STOP RUN.",
         "P-SWITCH.", "GO TO P-A.", "P-A.", "MOVE 1 TO WS-A", "GO TO P-SWITCH-EXIT.", "P-B.", "MOVE 2 TO WS-A.",
         "P-SWITCH-EXIT.", "EXIT."});
    expect_weighted_sum(r);
    const Json& m = component(r, 2).measures;
    EXPECT_EQ(m["alter_count"], 1);
    EXPECT_EQ(m["perform_thru_count"], 1);
    // The two GO TO are the one in P-SWITCH, which the ALTER redirects, and the one that ends P-A.
    // Being altered does not take a GO TO out of the count.
    EXPECT_EQ(m["go_to_count"], 2);
    ASSERT_FALSE(r.top_offenders.empty());
    // The points go to the paragraph that contains the ALTER, not to P-SWITCH, whose target it
    // changes. ALTER and PERFORM THRU together make the 6 points of P-MAIN, and each has its own
    // reason, in this order.
    EXPECT_EQ(r.top_offenders[0].name, "P-MAIN");
    EXPECT_EQ(r.top_offenders[0].points, 6);
    EXPECT_THAT(r.top_offenders[0].reasons, ElementsAre("1 ALTER", "1 PERFORM THRU"));
}

TEST(HealthPrograms, CloneHeavyProgram) {
    // Three copies of one three-statement body: the group counts 3 x 2 = 6
    // duplicated statements of S = 13.
    const std::vector<std::string> body = {"ADD 1 TO WS-A", "MOVE WS-A TO WS-B", "DISPLAY WS-B."};
    std::vector<std::string> procedure = {"P-MAIN.", "PERFORM P-ONE", "PERFORM P-TWO", "PERFORM P-THREE",
                                          "STOP RUN."};
    // Each copy is built from the same strings, so the bodies match word for word and form one
    // TYPE_1 group. P-MAIN adds four statements to the nine of the copies, which makes 13.
    for (const char* name : {"P-ONE.", "P-TWO.", "P-THREE."}) {
        procedure.push_back(name);
        procedure.insert(procedure.end(), body.begin(), body.end());
    }
    const TechnicalDebtReport r = health_of({"01  WS-A PIC 9(4).", "01  WS-B PIC 9(4)."}, procedure);
    expect_weighted_sum(r);
    EXPECT_EQ(r.statement_count, 13);
    EXPECT_EQ(r.clone_groups, 1);
    // The measure is rounded for display, 0.4615, while the debt below is calculated from the
    // exact ratio 6 / 13. Feeding the rounded measure into the debt would give 15.3833 instead of
    // 15.3846 and fail the comparison.
    EXPECT_EQ(component(r, 1).measures["duplicated_share"], round_ratio_4(6.0 / 13.0));
    EXPECT_EQ(component(r, 1).measures["dead_ratio"], 0.0);
    EXPECT_EQ(component(r, 1).measures["unused_ratio"], 0.0);
    EXPECT_DOUBLE_EQ(component(r, 1).debt, 100.0 * (6.0 / 13.0) / 3.0);
    EXPECT_EQ(r.debt_score, round_ratio_4(0.25 * 100.0 * (6.0 / 13.0) / 3.0));
    EXPECT_EQ(r.grade, "A");
    // The first copy in the source, P-ONE, serves as the model and is not listed; the later copies
    // are listed and name it in their reason.
    EXPECT_THAT(offender_names(r), ElementsAre("P-TWO", "P-THREE"));
    EXPECT_EQ(r.top_offenders[0].points, 3);
    EXPECT_THAT(r.top_offenders[0].reasons, ElementsAre("clone of P-ONE (TYPE_1)"));
}

TEST(HealthPrograms, DeadParagraphs) {
    const TechnicalDebtReport r =
        health_of({"01  WS-A PIC 9(4)."},
                  {"P-MAIN.", "MOVE 1 TO WS-A", "STOP RUN.", "P-DEAD-1.", "DISPLAY 'ONE'.", "P-DEAD-2.", "DISPLAY WS-A."});
    expect_weighted_sum(r);
    EXPECT_EQ(r.dead_procedures, 2);
    // Two of three paragraphs are dead, 0.6667 when rounded. The dead ratio is one of three equal
    // parts of the redundancy debt, so the debt is 100 x 2/3 / 3 = 22.2222, and a quarter of it
    // gives the score of 5.5556.
    EXPECT_EQ(component(r, 1).measures["dead_ratio"], 0.6667);
    EXPECT_DOUBLE_EQ(component(r, 1).debt, 100.0 * (2.0 / 3.0) / 3.0);
    EXPECT_EQ(r.debt_score, 5.5556);
    EXPECT_EQ(r.grade, "A");
    EXPECT_THAT(offender_names(r), ElementsAre("P-DEAD-1", "P-DEAD-2"));
    EXPECT_EQ(r.top_offenders[0].points, 20);
    EXPECT_THAT(r.top_offenders[0].reasons, ElementsAre("dead paragraph"));
}

// 2999 ADD and the STOP RUN make 3000 statements in one paragraph. The size debt is 2.7778 + 50 =
// 52.7778, and 0.15 of that is 7.9167. This is the whole score, so the check also shows that the
// other three components add nothing for straight-line code, however long it is.
TEST(HealthPrograms, OneLargeParagraph) {
    std::vector<std::string> procedure = {"P-MAIN."};
    for (int i = 0; i < 2999; ++i) procedure.push_back("ADD 1 TO WS-A");
    procedure.push_back("STOP RUN.");
    const TechnicalDebtReport r = health_of({"01  WS-A PIC 9(8)."}, procedure);
    expect_weighted_sum(r);
    EXPECT_EQ(r.statement_count, 3000);
    const DebtComponent& size = component(r, 3);
    EXPECT_EQ(size.measures["statement_count"], 3000);
    EXPECT_EQ(size.measures["paragraphs_over_200"], 1);
    EXPECT_EQ(size.measures["statements_in_paragraphs_over_200"], 3000);
    EXPECT_DOUBLE_EQ(size.debt, 50.0 * 1000.0 / 18000.0 + 50.0);
    EXPECT_EQ(r.debt_score, round_ratio_4(0.15 * (50.0 * 1000.0 / 18000.0 + 50.0)));
    EXPECT_EQ(r.grade, "A");
}

TEST(HealthPrograms, ComplexParagraphRanksByPoints) {
    // P-BUSY: 12 IF make CC 13 (3 points) and one GO TO (1 point); P-DEAD
    // is dead (20 points); P-ONE-GO has one GO TO.
    std::vector<std::string> procedure = {"P-MAIN.", "PERFORM P-BUSY", "PERFORM P-ONE-GO", "STOP RUN.", "P-BUSY."};
    // A paragraph starts at complexity 1 and each IF adds one, so twelve of them give 13, three
    // above the threshold of 10. The nested ADD statements count as statements but not as
    // decisions.
    for (int i = 0; i < 12; ++i) procedure.push_back("IF WS-A = " + std::to_string(i) + " ADD 1 TO WS-A END-IF");
    procedure.push_back("GO TO P-BUSY-EXIT.");
    procedure.push_back("P-BUSY-EXIT.");
    procedure.push_back("EXIT.");
    procedure.push_back("P-ONE-GO.");
    procedure.push_back("GO TO P-ONE-EXIT.");
    procedure.push_back("P-ONE-EXIT.");
    procedure.push_back("EXIT.");
    // The GO TO in P-BUSY leaves the performed range, and control then runs on through the
    // paragraphs that follow. This STOP RUN ends that path; without it P-DEAD would be reached and
    // would not be dead.
    procedure.push_back("P-STOP.");
    procedure.push_back("STOP RUN.");
    procedure.push_back("P-DEAD.");
    procedure.push_back("DISPLAY WS-A.");
    const TechnicalDebtReport r = health_of({"01  WS-A PIC 9(4)."}, procedure);
    expect_weighted_sum(r);
    ASSERT_GE(r.top_offenders.size(), 3u);
    EXPECT_EQ(r.top_offenders[0].name, "P-DEAD");
    EXPECT_EQ(r.top_offenders[1].name, "P-BUSY");
    EXPECT_EQ(r.top_offenders[1].points, 4);
    EXPECT_THAT(r.top_offenders[1].reasons, ElementsAre("cyclomatic complexity 13", "1 GO TO"));
    EXPECT_EQ(r.top_offenders[2].name, "P-ONE-GO");
    EXPECT_EQ(component(r, 0).measures["paragraphs_over_10"], 1);
    EXPECT_EQ(component(r, 0).measures["max_cyclomatic_complexity"], 13);
    // 13 statements of P-BUSY... 12 IF, 12 ADD and the GO TO: 25, at
    // (13 - 10) / 40 of their weight.
    EXPECT_DOUBLE_EQ(component(r, 0).debt, 100.0 * 25.0 * (3.0 / 40.0) / static_cast<double>(r.statement_count));
}

// The twelve dead paragraphs have equal points, so only the order of the source decides which ten
// are kept: P-DEAD-10 to P-DEAD-19 stay, and the last two, 20 and 21, are cut off.
TEST(HealthPrograms, AtMostTenOffendersInSourceOrderOnTies) {
    std::vector<std::string> procedure = {"P-MAIN.", "STOP RUN."};
    for (int i = 0; i < 12; ++i) {
        procedure.push_back("P-DEAD-" + std::to_string(10 + i) + ".");
        procedure.push_back("DISPLAY '" + std::to_string(i) + "'.");
    }
    const TechnicalDebtReport r = health_of({}, procedure);
    ASSERT_EQ(r.top_offenders.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(r.top_offenders[i].name, "P-DEAD-" + std::to_string(10 + i));
}

// With no paragraphs and no statements, each ratio over them has a zero denominator. The report
// must still hold four components with finite debts, and those of complexity, control flow and
// size must be exactly 0.
TEST(HealthPrograms, NoProcedureDivision) {
    auto program = parse_clean(
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  WS-A PIC 9.\n");
    ASSERT_TRUE(program);
    const TechnicalDebtReport r = TechnicalDebtAnalyzer().analyze(*program);
    expect_weighted_sum(r);
    EXPECT_EQ(r.paragraph_count, 0);
    EXPECT_EQ(r.statement_count, 0);
    // The one item is unused: a third of the redundancy debt.
    EXPECT_EQ(component(r, 1).measures["unused_ratio"], 1.0);
    // An unused ratio of 1 fills one of the three redundancy parts, 33.3333, and a quarter of that
    // is 8.3333, still grade A. An unused item belongs to no paragraph, so it gives no offender.
    EXPECT_DOUBLE_EQ(component(r, 1).debt, 100.0 / 3.0);
    EXPECT_EQ(component(r, 0).debt, 0.0);
    EXPECT_EQ(component(r, 2).debt, 0.0);
    EXPECT_EQ(component(r, 3).debt, 0.0);
    EXPECT_EQ(r.grade, "A");
    EXPECT_THAT(r.top_offenders, IsEmpty());
}

// Readers of the document, the golden file among them, depend on the key order, so it is part of
// the format. The program has one GO TO, just enough to make one offender whose keys can be read.
TEST(HealthDocument, KeysInOrder) {
    const TechnicalDebtReport r = health_of({}, {"P-MAIN.", "GO TO P-END.", "P-END.", "STOP RUN."});
    const Json doc = r.to_dict();
    auto keys = [](const Json& j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
        return k;
    };
    EXPECT_THAT(keys(doc), ElementsAre("debt_score", "health_score", "grade", "components", "top_offenders", "summary"));
    EXPECT_THAT(keys(doc["components"][0]), ElementsAre("name", "weight", "debt", "measures"));
    EXPECT_THAT(keys(doc["components"][0]["measures"]), ElementsAre("paragraphs_over_10", "max_cyclomatic_complexity"));
    EXPECT_THAT(keys(doc["components"][1]["measures"]), ElementsAre("dead_ratio", "unused_ratio", "duplicated_share"));
    EXPECT_THAT(keys(doc["components"][2]["measures"]),
                ElementsAre("points", "go_to_count", "go_to_depending_count", "alter_count", "perform_thru_count",
                            "go_to_cycle_count", "high_risk_count", "performed_fall_through_count"));
    EXPECT_THAT(keys(doc["components"][3]["measures"]),
                ElementsAre("statement_count", "paragraphs_over_200", "statements_in_paragraphs_over_200"));
    ASSERT_EQ(doc["top_offenders"].size(), 1u);
    EXPECT_THAT(keys(doc["top_offenders"][0]), ElementsAre("name", "section", "location", "points", "reasons"));
    EXPECT_THAT(keys(doc["summary"]), ElementsAre("paragraph_count", "statement_count", "dead_procedures",
                                                  "unused_variables", "clone_groups", "cycles", "risks"));
}

TEST(HealthFixture, GoldenDocument) {
    // The macro must expand to a string literal, because the path is joined to it by placing the
    // two literals side by side.
    const std::string dir = TRELLAN_TEST_DATA_DIR "/analysis/";
    auto program = parse_clean(read_file(dir + "quality.cbl"), "quality.cbl");
    ASSERT_TRUE(program);
    // The document is written with an indent of 2 and a final newline and compared as text, so a
    // changed key order, rounding or indent shows up as well as a changed value. The expected file
    // has to be renewed together with such a change.
    const std::string doc = platform::write_json(TechnicalDebtAnalyzer().analyze(*program).to_dict(), 2) + "\n";
    analysis_test::expect_golden(doc, dir + "health.json");
}

}  // namespace
}  // namespace trellan::analysis
