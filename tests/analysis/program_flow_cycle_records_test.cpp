// The flow report's cycle records: the compact records of the analysis
// against their JSON form, records given as JSON, and reports that move.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/program_flow/cycles.h"
#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "models/program.h"
#include "platform/json.h"

namespace trellan::analysis::program_flow {
namespace {

using Names = std::vector<std::string>;

// A PERFORM recursion, a mixed cycle and a GO TO loop with a way out.
std::unique_ptr<models::CobolProgram> loops() {
    // P-MAIN reaches each loop on its own way: it performs P-SELF and P-M1 and then goes to P-G1.
    // P-M1 performs P-M2, which jumps back, so neither PERFORM nor GO TO covers both hops and that
    // cycle is mixed. The IF in P-G2 is the way out to P-END. Tests below ask for at least three
    // cycles, so a change here must keep the three loops apart.
    auto prog = analysis_test::parse_clean(analysis_test::fixed_program(
        "LOOPS", {"01 WS-X PIC 9."},
        {"P-MAIN.", "PERFORM P-SELF.", "PERFORM P-M1.", "GO TO P-G1.", "P-SELF.", "PERFORM P-SELF.", "P-M1.",
         "PERFORM P-M2.", "P-M2.", "GO TO P-M1.", "P-G1.", "GO TO P-G2.", "P-G2.",
         "IF WS-X = 1 GO TO P-END END-IF.", "GO TO P-G1.", "P-END.", "STOP RUN."}));
    return prog;
}

TEST(CycleRecords, CompactRecordsWriteTheDocumentOfTheirCycles) {
    const auto prog = loops();
    ASSERT_TRUE(prog);
    const ProgramFlowReport report = ProgramFlowAnalyzer().analyze(*prog);
    const CycleDetails& details = report.cycle_details;
    // Record i describes cycle i, and the loop below indexes both lists, so a difference in size
    // has to stop the test here.
    ASSERT_EQ(details.size(), report.cycles.size());
    ASSERT_GE(details.size(), 3u);
    // The name-based classification gives each record's JSON form.
    const std::vector<Json> expected = classify_cycles(report.cycles, report.edges);
    ASSERT_EQ(expected.size(), details.size());
    const Json document = report.to_dict();
    for (std::size_t i = 0; i < details.size(); ++i) {
        // The same record is read by index, by the checked at() and out of the written document;
        // each must equal what classify_cycles makes from the names.
        EXPECT_EQ(details[i], expected[i]) << i;
        EXPECT_EQ(details.at(i), expected[i]) << i;
        EXPECT_EQ(document["cycle_details"][i], expected[i]) << i;
        EXPECT_EQ(details.kind(i), expected[i]["kind"].get<std::string>()) << i;
        ASSERT_TRUE(details.kind_of(i).has_value());
        EXPECT_EQ(cycle_kind_value(*details.kind_of(i)), details.kind(i));
        EXPECT_EQ(details.nodes(i), report.cycles[i]) << i;
        EXPECT_FALSE(details.nodes_missing(i));
    }
    // The count is checked after the loop as well, since an iterator that stopped early would
    // otherwise pass.
    std::size_t walked = 0;
    for (const Json& record : details) EXPECT_EQ(record, expected[walked++]);
    EXPECT_EQ(walked, details.size());
    EXPECT_THROW(details.at(details.size()), std::out_of_range);
}

TEST(CycleRecords, MovedReportsNameTheirOwnCycles) {
    const auto prog = loops();
    ASSERT_TRUE(prog);
    ProgramFlowReport report = ProgramFlowAnalyzer().analyze(*prog);
    // The document is taken before the move, because the source report can no longer be compared
    // afterwards.
    const Json document = report.to_dict();
    ProgramFlowReport moved(std::move(report));
    EXPECT_EQ(moved.to_dict(), document);
    // The target starts with another program name, so an assignment that left old content behind
    // would show in the document.
    ProgramFlowReport assigned("OTHER");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.to_dict(), document);
    ASSERT_FALSE(assigned.cycles.empty());
    // This compares addresses, not values: after two moves the record must refer to the node list
    // inside the report that now owns it, neither to a copy nor to a list of a moved-from report.
    EXPECT_EQ(&assigned.cycle_details.nodes(0), &assigned.cycles[0]);
}

// One record as JSON text and what the accessors must read from it. An empty kind stands for a
// kind that is absent or not text; known_kind says whether kind_of has a value.
struct GivenCase {
    const char* name;
    const char* record;
    std::string kind;
    bool known_kind;
    Names nodes;
    bool nodes_missing;
};

class GivenRecords : public ::testing::TestWithParam<GivenCase> {};

TEST_P(GivenRecords, AreKeptAndReadAsGiven) {
    const GivenCase& c = GetParam();
    ProgramFlowReport report("P");
    const Json record = Json::parse(c.record);
    // The report has no cycles of its own here, so the nodes must come from the record itself.
    report.cycle_details.push_back(record);
    ASSERT_EQ(report.cycle_details.size(), 1u);
    EXPECT_EQ(report.cycle_details.kind(0), c.kind);
    EXPECT_EQ(report.cycle_details.kind_of(0).has_value(), c.known_kind);
    EXPECT_EQ(report.cycle_details.nodes(0), c.nodes);
    EXPECT_EQ(report.cycle_details.nodes_missing(0), c.nodes_missing);
    EXPECT_EQ(report.cycle_details[0], record);
    EXPECT_EQ(report.to_dict()["cycle_details"][0], record);
}

// A kind outside the known ones is still returned as text, as with SPIRAL, but has no enum value.
// Absent and null nodes both count as missing. In OnlyTextNodes the 1 and the null are passed
// over, giving A and B, while the record itself is handed back unchanged.
const GivenCase kGiven[] = {
    {"Full", R"({"nodes": ["A", "B"], "kind": "GOTO_LOOP", "length": 2})", "GOTO_LOOP", true, {"A", "B"}, false},
    {"NoKind", R"({"nodes": ["A", "B"]})", "", false, {"A", "B"}, false},
    {"UnknownKind", R"({"nodes": ["A"], "kind": "SPIRAL"})", "SPIRAL", false, {"A"}, false},
    {"KindNotText", R"({"nodes": ["A"], "kind": 3})", "", false, {"A"}, false},
    {"NoNodes", R"({"kind": "PERFORM_RECURSION"})", "PERFORM_RECURSION", true, {}, true},
    {"NullNodes", R"({"kind": "MIXED", "nodes": null})", "MIXED", true, {}, true},
    {"OnlyTextNodes", R"({"kind": "MIXED", "nodes": ["A", 1, null, "B"]})", "MIXED", true, {"A", "B"}, false},
    {"NotAnObject", R"(["A", "B"])", "", false, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Records, GivenRecords, ::testing::ValuesIn(kGiven),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CycleRecords, RisksWithoutTextsKeepTheirSeverities) {
    const auto prog = loops();
    ASSERT_TRUE(prog);
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*prog);
    // Both analyzers get the same flow report, so a difference between the two results can come
    // only from the choice of texts.
    const RecursionRiskReport full = RecursionRiskAnalyzer().analyze(*prog, &flow);
    const RecursionRiskReport bare = RecursionRiskAnalyzer(RiskTexts::kOmitted).analyze(*prog, &flow);
    ASSERT_EQ(full.risks.size(), bare.risks.size());
    ASSERT_GE(full.risks.size(), 3u);
    for (std::size_t i = 0; i < full.risks.size(); ++i) {
        EXPECT_EQ(bare.risks[i].mechanism, full.risks[i].mechanism) << i;
        EXPECT_EQ(bare.risks[i].severity, full.risks[i].severity) << i;
        EXPECT_EQ(bare.risks[i].has_escape, full.risks[i].has_escape) << i;
        // The full report must really have its texts, or the checks for empty ones below would
        // prove nothing.
        EXPECT_FALSE(full.risks[i].explanation.empty()) << i;
        EXPECT_TRUE(bare.risks[i].explanation.empty()) << i;
        EXPECT_TRUE(bare.risks[i].procedures.empty()) << i;
    }
}

}  // namespace
}  // namespace trellan::analysis::program_flow
