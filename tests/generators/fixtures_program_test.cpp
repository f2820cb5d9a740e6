// The fixture generator on a real program and its callee: the sample order
// program through the layout index and the boundary inventory, against its
// golden bundle; and every corpus program with a tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/boundary_inventory.h"
#include "corpus.h"
#include "generators/fixtures.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/json_sink.h"
#include "records/layout_index.h"

namespace trellan::generators {
namespace {

using analysis::BoundaryInventoryAnalyzer;

const std::string kSamples = std::string(TRELLAN_TEST_DATA_DIR) + "/../../samples/";
const std::string kGolden = std::string(TRELLAN_TEST_DATA_DIR) + "/generators/orders_bundle.json";

// Binary mode keeps line endings as stored, so the golden comparison is byte for byte. A path that
// cannot be opened gives an empty string, not an error, and the mismatch then shows in the
// comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The closing newline is part of the golden text; the sink does not write it, so it is added here.
std::string bundle_text(const FixtureBundle& bundle) {
    std::string out;
    platform::JsonTextSink sink(out, 2);
    bundle.describe(sink);
    return out + "\n";
}

TEST(FixtureProgram, OrdersGoldenBundle) {
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(kSamples + "ORDERS.cbl");
    ProgramLayoutIndex callee = ProgramLayoutIndex::from_file(kSamples + "ORDCALC.cbl");
    ASSERT_NE(index.ast(), nullptr);
    ASSERT_NE(callee.ast(), nullptr);
    // The callee is handed over twice under one name, as a layout index and as a tree, both by
    // pointer, so it has to outlive the analysis.
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*index.ast(), index, {{"ORDCALC", &callee}},
                                                                      {{"ORDCALC", callee.ast()}});
    const FixtureBundle bundle = ProgramFixtureGenerator().generate(*index.ast(), index, report, 42);
    const std::string doc = bundle_text(bundle);
    // Setting the variable rewrites the golden file before it is read back, so the next comparison
    // then passes by construction. The temporary stream closes at the end of this statement, which
    // flushes it in time.
    if (std::getenv("TRELLAN_UPDATE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << doc;
    EXPECT_EQ(doc, read_file(kGolden));
    // The streaming writer and the tree built by to_dict must agree down to key order and spacing.
    EXPECT_EQ(doc, platform::write_json(bundle.to_dict(), 2) + "\n");
    EXPECT_EQ(bundle_text(ProgramFixtureGenerator().generate(*index.ast(), index, report, 42)), doc);

    // The displayed name is the SQL cell, cut to the output field's size.
    const Scenario& s = bundle.scenarios.at(0);
    EXPECT_EQ(s.entry, "MAIN-PARA");
    const BoundaryFixture* sql = nullptr;
    for (const BoundaryFixture& f : s.fixtures)
        if (f.ref.category == "SQL") sql = &f;
    ASSERT_NE(sql, nullptr);
    ASSERT_EQ(sql->sequence.size(), 1u);
    // Cells carry no names: a cell belongs to the layout column at the same index, so the column
    // is found first.
    std::string name_cell;
    for (std::size_t c = 0; c < sql->layout.size(); ++c)
        if (sql->layout[c].name == "WS-CUST-NAME") name_cell = sql->sequence[0][c];
    bool found = false;
    for (const Expectation& e : s.expectations) {
        if (e.kind != "field_equals" || e.ref != "WS-OUT-NAME") continue;
        found = true;
        EXPECT_EQ(e.value, name_cell.substr(0, 20));
    }
    // Without this flag the loop would pass even when no such expectation exists.
    EXPECT_TRUE(found);
}

TEST(FixtureProgram, EveryCorpusProgramGivesAConsistentBundle) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    for (const std::string& file : files) {
        const parsers::ParseResult parsed = parsers::parse_cobol(read_file(file));
        if (!parsed.ast) continue;
        ProgramLayoutIndex index = ProgramLayoutIndex::build(*parsed.ast);
        const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*parsed.ast, index);
        const FixtureBundle bundle = ProgramFixtureGenerator().generate(*parsed.ast, index, report, 7);
        const CoverageSummary& c = bundle.coverage;
        // A boundary counts as either resolved or unresolved, so the two add up to the inventory's
        // size.
        EXPECT_EQ(c.resolved_boundaries + c.unresolved_boundaries, c.total_boundaries) << file;
        EXPECT_EQ(c.total_boundaries, static_cast<std::int64_t>(report.boundaries.size())) << file;
        for (const BoundaryFixture& f : bundle.scenarios[0].fixtures)
            for (const std::string& key : f.layout_keys) EXPECT_TRUE(bundle.layouts.contains(key)) << file;
    }
}

}  // namespace
}  // namespace trellan::generators
