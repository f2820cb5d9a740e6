// The fixture program tests/data/program_flow/flowdemo.cbl through the
// parser and the flow analyzer: its whole report document is a golden file.
// The fixture has declaratives, statements right after the division's
// declaratives and after a section header, paragraphs before the first
// section, nested IF, EVALUATE and SEARCH, PERFORM THRU and UNTIL, GO TO
// DEPENDING, static and dynamic CALLs, CANCEL, an ALTER in an arm, SORT and
// MERGE procedures, RETURN with AT END, STOP RUN, GOBACK, EXIT PROGRAM and
// ENTRY, a PERFORM cycle, a GO TO loop with an escape and an unreachable
// paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/program_flow/program_flow.h"
#include "parsers/parser.h"
#include "platform/json.h"

namespace trellan::analysis::program_flow {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/program_flow/";

ProgramFlowReport analyze_fixture() {
    const std::string source = read_file(kDir + "flowdemo.cbl");
    EXPECT_FALSE(source.empty());
    const parsers::ParseResult result = parsers::parse_cobol(source, "flowdemo.cbl");
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    if (!result.ast) return ProgramFlowReport();
    return ProgramFlowAnalyzer().analyze(*result.ast);
}

TEST(ProgramFlowFixture, WholeReportDocument) {
    const ProgramFlowReport report = analyze_fixture();
    const std::string document = platform::write_json(report.to_dict(), 2) + "\n";
    const std::string expected = read_file(kDir + "flowdemo.flow.json");
    if (document != expected) {
        std::ofstream(std::string(::testing::TempDir()) + "flowdemo.flow.actual.json") << document;
    }
    EXPECT_EQ(document, expected) << "actual document written to " << ::testing::TempDir()
                                  << "flowdemo.flow.actual.json";
}

// The facts the golden file is about, spelled out, so that a change of the
// golden file that loses one of them is seen.
TEST(ProgramFlowFixture, TheFactsTheFixtureIsMadeFor) {
    const ProgramFlowReport report = analyze_fixture();
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    // The head of the division after the declaratives enters the program;
    // the declarative section and the ENTRY paragraph are entered too.
    ASSERT_FALSE(report.entry_points.empty());
    EXPECT_EQ(report.entry_points.front(), "PROCEDURE DIVISION");
    EXPECT_TRUE(has(report.entry_points, "ALT-ENTRY-PARA"));
    EXPECT_TRUE(has(report.entry_points, "IN-ERROR"));
    // ORPHAN-PARA follows a GOBACK. RETRY-PARA follows RECHECK-PARA, which
    // is only ever performed (it returns), and DISPATCH-PARA goes over it.
    // SORT-WORK lives through the paragraphs the SORT names.
    EXPECT_EQ(report.unreachable_nodes, (std::vector<std::string>{"RETRY-PARA", "RETRY-TEST", "ORPHAN-PARA"}));
    EXPECT_EQ(report.exit_points,
              (std::vector<std::string>{"ABEND-PARA", "ALT-ENTRY-PARA", "FINISH-PARA", "MERGE-OUT"}));
    std::vector<std::string> kinds;
    for (const Json& c : report.cycle_details) kinds.push_back(c["kind"].get<std::string>());
    EXPECT_TRUE(std::count(kinds.begin(), kinds.end(), "PERFORM_RECURSION") >= 1);
    // The GO TO loop of RETRY-PARA and RETRY-TEST is never run.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "GOTO_LOOP"), 0);
    // No edge or name is empty, and no fall-through leaves the declaratives.
    for (const FlowEdge& e : report.edges) {
        EXPECT_FALSE(e.source.empty());
        EXPECT_FALSE(e.target.empty());
        if (e.edge_type == FlowEdgeType::FALL_THROUGH) {
            EXPECT_NE(e.source, "ERROR-COUNT");
        }
    }
    // Two CALLs of one program keep one name, without quotes.
    std::size_t subprog = 0;
    for (const Json& c : report.external_calls) subprog += c["program"] == "SUBPROG" ? 1 : 0;
    EXPECT_EQ(subprog, 2u);
}

}  // namespace
}  // namespace trellan::analysis::program_flow
