// The planner on real programs: the fixture program through the index, the
// boundary inventory, the extraction and the flow analysis, against its
// golden plan; and every program of the corpus that parses to a tree.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "analysis/boundary_inventory.h"
#include "analysis/constraints.h"
#include "analysis/program_flow/analyzer.h"
#include "corpus.h"
#include "generators/scenarios.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "records/layout_index.h"

namespace trellan::generators {
namespace {

using analysis::BoundaryInventoryAnalyzer;
using analysis::ConstraintExtractor;
using analysis::program_flow::ProgramFlowAnalyzer;
using records::ProgramLayoutIndex;

// Ends in a slash so that file names can be appended directly.
const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/generators/";

// Reads bytes unchanged. A file that cannot be opened gives an empty string, not an error, so a
// missing golden file shows up as a failed comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every count matches the details, and every arm the flow report shows for
// a branch the extraction lists has an outcome; a missed arm has a reason.
void check_plan(const ScenarioPlan& plan, const ConstraintReport& constraints, const ProgramFlowReport& flow,
                const std::string& what) {
    const ScenarioCoverage& c = plan.coverage;
    std::int64_t targeted = 0, merged = 0, missed = 0;
    // Holds the arm keys of the plan's details, in the form branch id, slash, arm id, for the
    // lookup in the last loop.
    std::set<std::string> keys;
    for (const ArmOutcome& o : c.details) {
        // Each comparison adds 0 or 1. A status outside these three is counted nowhere, which
        // leaves the sum below short of total_arms.
        targeted += o.status == "targeted";
        merged += o.status == "merged";
        missed += o.status == "missed";
        if (o.status == "missed") {
            EXPECT_TRUE(o.reason && !o.reason->empty()) << what << " " << o.arm_key;
        }
        keys.insert(o.arm_key);
    }
    EXPECT_EQ(c.total_arms, static_cast<std::int64_t>(c.details.size())) << what;
    EXPECT_EQ(c.targeted, targeted) << what;
    EXPECT_EQ(c.merged, merged) << what;
    EXPECT_EQ(c.missed, missed) << what;
    EXPECT_EQ(c.targeted + c.merged + c.missed, c.total_arms) << what;
    for (const BranchConstraints& b : constraints.branches) {
        // Source position is what ties an extracted branch to its flow node, so a branch lacking a
        // line or column cannot be matched and is passed over.
        if (!b.line || !b.column) continue;
        const BranchNode* node = nullptr;
        // Both line and column must agree, since one line can hold several branches. The loop does
        // not stop at a match, so the last matching node is used.
        for (const auto& n : flow.branch_nodes)
            if (n->location && n->location->line == *b.line && n->location->column == *b.column) node = n.get();
        // A branch with no node at its position is not checked for arms.
        if (node == nullptr) continue;
        for (const auto& [base, arm] : _arm_type_map(*node)) {
            // For branch "B1" and base "X" the key looked up is "B1/X".
            bool found = keys.count(b.branch_id + "/" + base) != 0;
            // An arm also counts as found when the extraction lists one for this branch whose id
            // reduces to the same base, even if the plan has no key ending in the bare base.
            for (const auto& entry : b.arms) found = found || _base_arm_id(entry.first) == base;
            EXPECT_TRUE(found) << what << " " << b.branch_id << "/" << base;
        }
    }
}

TEST(ScenarioProgram, FixtureGoldenPlan) {
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(kDir + "scenarios.cbl");
    // ASSERT leaves the test here, because the steps below dereference the tree.
    ASSERT_NE(index.ast(), nullptr);
    // The order follows the data: the extraction needs the boundaries, and the planner needs the
    // constraints, the flow report and the boundaries together.
    const BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*index.ast(), index);
    const ConstraintReport constraints = ConstraintExtractor().extract(*index.ast(), index, boundaries);
    const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*index.ast());
    const ScenarioPlan plan = ScenarioPlanner().plan(constraints, flow, boundaries, "all");
    check_plan(plan, constraints, flow, "fixture");
    const std::string doc = platform::write_json(plan.to_dict(), 2) + "\n";
    // The temporary stream is destroyed at the end of this statement, so the new golden file is
    // complete before the next line reads it back. Setting the variable to any value, even an
    // empty one, triggers the rewrite.
    if (std::getenv("TRELLAN_UPDATE_GOLDEN")) std::ofstream(kDir + "scenarios.json", std::ios::binary) << doc;
    EXPECT_EQ(doc, read_file(kDir + "scenarios.json"));
    // The same inputs give the same plan.
    EXPECT_EQ(ScenarioPlanner().plan(constraints, flow, boundaries, "all").to_dict(), plan.to_dict());
}

TEST(ScenarioProgram, EveryCorpusProgramKeepsTheCoverageIdentity) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t planned = 0;
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult parsed = parsers::parse_cobol(read_file(file), options);
        // A program that yields no tree is skipped without failing; the count at the end limits
        // how many may drop out this way.
        if (!parsed.ast) continue;
        ProgramLayoutIndex index = ProgramLayoutIndex::build(*parsed.ast);
        const BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*parsed.ast, index);
        const ConstraintReport constraints = ConstraintExtractor().extract(*parsed.ast, index, boundaries);
        const ProgramFlowReport flow = ProgramFlowAnalyzer().analyze(*parsed.ast);
        // The file path is passed as the label, so a failed expectation names the program it came
        // from.
        check_plan(ScenarioPlanner().plan(constraints, flow, boundaries, "all"), constraints, flow, file);
        ++planned;
    }
    // More than half of the corpus must reach the planner. The division rounds down: with 5 files
    // the bound is 2, so at least 3 must be planned.
    EXPECT_GT(planned, files.size() / 2);
}

}  // namespace
}  // namespace trellan::generators
