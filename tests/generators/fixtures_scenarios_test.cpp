// Scenario-driven fixture generation on one small order program: the mode
// check, "happy" as generate, one scenario per planned scenario over every
// boundary, reproducibility by seed, the unresolved texts and the coverage,
// stubs in every scenario, the families of mode "all", and a plan of 500
// scenarios in linear time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "analysis/constraints.h"
#include "analysis/program_flow/analyzer.h"
#include "corpus.h"
#include "fixed_format.h"
#include "generators/fixtures.h"
#include "parsers/parser.h"
#include "platform/errors.h"
#include "platform/json_sink.h"
#include "records/layout_index.h"

namespace trellan::generators {
namespace {

using Strings = std::vector<std::string>;

using trellan_test::fixed;

// The order program: one READ whose ORD-TYPE an EVALUATE of three arms
// tests, one output file, one OPEN with a status field.
const std::string kOrders = fixed({
    "IDENTIFICATION DIVISION.",
    "PROGRAM-ID. SCEN.",
    "ENVIRONMENT DIVISION.",
    "INPUT-OUTPUT SECTION.",
    "FILE-CONTROL.",
    "    SELECT ORDFILE ASSIGN TO 'ORD' FILE STATUS IS WS-FS.",
    "    SELECT OUTFILE ASSIGN TO 'OUT'.",
    "DATA DIVISION.",
    "FILE SECTION.",
    "FD ORDFILE.",
    "01 ORD-REC.",
    "   05 ORD-TYPE PIC X.",
    "   05 ORD-AMT PIC 9(4).",
    "FD OUTFILE.",
    "01 OUT-REC PIC X(10).",
    "WORKING-STORAGE SECTION.",
    "01 WS-FS PIC XX.",
    "01 WS-EOF PIC X VALUE 'N'.",
    "PROCEDURE DIVISION.",
    "MAIN-PARA.",
    "    OPEN INPUT ORDFILE OUTPUT OUTFILE.",
    "    READ ORDFILE AT END MOVE 'Y' TO WS-EOF END-READ.",
    "    EVALUATE ORD-TYPE",
    "        WHEN 'A' MOVE 'TYPE A' TO OUT-REC",
    "        WHEN 'B' MOVE 'TYPE B' TO OUT-REC",
    "        WHEN OTHER MOVE 'OTHER' TO OUT-REC",
    "    END-EVALUATE.",
    "    WRITE OUT-REC.",
    "    CLOSE ORDFILE OUTFILE.",
    "    STOP RUN.",
});

// A program, its index and its inventory.
struct Loaded {
    std::unique_ptr<models::CobolProgram> ast;
    std::unique_ptr<ProgramLayoutIndex> index;
    BoundaryReport report;
};

Loaded load(const std::string& text) {
    Loaded out;
    out.ast = parsers::parse_cobol(text).ast;
    if (!out.ast) return out;
    out.index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*out.ast));
    out.report = analysis::BoundaryInventoryAnalyzer().analyze(*out.ast, *out.index);
    return out;
}

// The planner's scenario names for the program.
Strings planned_names(Loaded& p, const std::string& mode) {
    const auto constraints = analysis::ConstraintExtractor().extract(*p.ast, *p.index, p.report);
    const auto flow = analysis::program_flow::ProgramFlowAnalyzer().analyze(*p.ast);
    Strings names;
    for (const PlannedScenario& s : ScenarioPlanner().plan(constraints, flow, p.report, mode).scenarios)
        names.push_back(s.name);
    return names;
}

Strings names_of(const FixtureBundle& bundle) {
    Strings names;
    for (const Scenario& s : bundle.scenarios) names.push_back(s.name);
    return names;
}

class ScenarioGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        p = load(kOrders);
        ASSERT_TRUE(p.ast);
    }
    FixtureBundle run(std::string_view mode, std::optional<std::int64_t> seed, const BoundaryReport* report = nullptr) {
        return gen.generate_with_scenarios(*p.ast, *p.index, report ? *report : p.report, mode, seed);
    }
    Loaded p;
    ProgramFixtureGenerator gen;
};

TEST_F(ScenarioGeneration, UnknownModesAreRejectedFirst) {
    for (const char* mode : {"fast", "HAPPY", "Branches", "", "all "}) {
        try {
            run(mode, 1);
            ADD_FAILURE() << mode;
        } catch (const platform::ValueError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("unknown scenario mode: '") + mode +
                                                 "' (expected one of ('happy', 'branches', 'all'))");
        }
    }
}

TEST_F(ScenarioGeneration, HappyIsGenerate) {
    const FixtureBundle happy = run("happy", 42);
    EXPECT_EQ(happy.to_dict(), gen.generate(*p.ast, *p.index, p.report, 42).to_dict());
    EXPECT_FALSE(happy.scenario_coverage);
    EXPECT_EQ(names_of(happy), Strings{"happy path"});
}

TEST_F(ScenarioGeneration, BranchesFollowThePlanAndAreReproducible) {
    const FixtureBundle a = run("branches", 42);
    EXPECT_EQ(names_of(a), planned_names(p, "branches"));
    ASSERT_EQ(a.scenarios.size(), 3u);  // one per arm of the EVALUATE, none mergeable
    EXPECT_EQ(a.seed, 42);
    EXPECT_EQ(a.to_dict(), run("branches", 42).to_dict());
    EXPECT_NE(a.to_dict(), run("branches", 43).to_dict());
    ASSERT_TRUE(a.scenario_coverage);
    EXPECT_EQ((*a.scenario_coverage)["total_arms"], 3);

    // The drawn seed is reported and reproduces the bundle.
    const FixtureBundle drawn = run("branches", std::nullopt);
    EXPECT_GE(drawn.seed, 0);
    EXPECT_LT(drawn.seed, std::int64_t{1} << 31);
    EXPECT_EQ(drawn.to_dict(), run("branches", drawn.seed).to_dict());

    // Every scenario covers every boundary that yields a fixture, the entry
    // is the program's, and the witness of each arm is in every row.
    for (const Scenario& s : a.scenarios) {
        EXPECT_EQ(s.entry, "MAIN-PARA");
        std::size_t reads = 0;
        for (const BoundaryFixture& f : s.fixtures) {
            if (f.ref.category != "READ") continue;
            ++reads;
            EXPECT_EQ(f.sequence.size(), 10u);
            EXPECT_TRUE(f.terminal);
        }
        EXPECT_EQ(reads, 1u) << s.name;
    }
    auto type_cells = [&](std::size_t scenario) {
        std::set<std::string> cells;
        for (const BoundaryFixture& f : a.scenarios[scenario].fixtures)
            if (f.ref.category == "READ")
                for (const FixtureRow& row : f.sequence) cells.insert(row.at(0));
        return cells;
    };
    EXPECT_EQ(type_cells(0), std::set<std::string>{"A"});
    EXPECT_EQ(type_cells(1), std::set<std::string>{"B"});
}

TEST_F(ScenarioGeneration, OutputStubsInEveryScenario) {
    for (const char* mode : {"branches", "all"}) {
        const FixtureBundle bundle = run(mode, 5);
        ASSERT_FALSE(bundle.scenarios.empty());
        for (const Scenario& s : bundle.scenarios) {
            const auto stub = std::find_if(s.expectations.begin(), s.expectations.end(), [](const Expectation& e) {
                return e.kind == "stub" && e.ref == "WRITE:OUTFILE";
            });
            EXPECT_NE(stub, s.expectations.end()) << mode << " " << s.name;
            for (const BoundaryFixture& f : s.fixtures) EXPECT_NE(f.ref.category, "WRITE");
        }
    }
}

TEST_F(ScenarioGeneration, AllAddsTheFamiliesInPlanOrder) {
    const FixtureBundle all = run("all", 42);
    const Strings names = names_of(all);
    EXPECT_EQ(names, planned_names(p, "all"));
    EXPECT_GT(names.size(), run("branches", 42).scenarios.size());
    const auto empty = std::find(names.begin(), names.end(), "empty input");
    ASSERT_NE(empty, names.end());
    // The empty-input scenario reads nothing but its terminal row.
    const Scenario& s = all.scenarios[static_cast<std::size_t>(empty - names.begin())];
    for (const BoundaryFixture& f : s.fixtures)
        if (f.ref.category == "READ") {
            EXPECT_TRUE(f.sequence.empty());
            EXPECT_TRUE(f.terminal);
        }
    const auto count = std::find_if(s.expectations.begin(), s.expectations.end(), [](const Expectation& e) {
        return e.kind == "call_count" && e.ref == "READ:ORDFILE";
    });
    ASSERT_NE(count, s.expectations.end());
    EXPECT_EQ(count->value, 1);
    // The layouts come from the first scenario that registered them.
    EXPECT_EQ(all.layouts.size(), run("branches", 42).layouts.size());
}

TEST_F(ScenarioGeneration, UnresolvedTextsOncePerScenarioAndTheCoverage) {
    BoundaryReport report = p.report;
    report.unresolved = {"INVENTORY: first", "INVENTORY: second"};
    // One boundary with one text of its own.
    for (analysis::Boundary& b : report.boundaries)
        if (b.ref.category == "READ") b.unresolved = {"READ ORDFILE: one text"};
    // A file boundary whose names give no fields, resolved as the inventory saw it.
    analysis::Boundary empty_layout;
    empty_layout.ref = analysis::BoundaryRef{"READ", "GHOST", "MAIN-PARA", 1};
    empty_layout.direction = "IN";
    empty_layout.record_names = {"NO-SUCH-RECORD"};
    report.boundaries.push_back(empty_layout);

    const FixtureBundle bundle = run("branches", 9, &report);
    ASSERT_EQ(bundle.scenarios.size(), 3u);
    Strings want = report.unresolved;
    for (int i = 0; i < 3; ++i) {
        want.push_back("READ ORDFILE: one text");
        want.push_back("READ GHOST: no generatable fields in resolved layout");
    }
    EXPECT_EQ(bundle.unresolved, want);
    const auto total = static_cast<std::int64_t>(report.boundaries.size());
    EXPECT_EQ(bundle.coverage, (CoverageSummary{total, total - 1, 1}));
    for (const Scenario& s : bundle.scenarios)
        for (const BoundaryFixture& f : s.fixtures) EXPECT_NE(f.ref.key, "GHOST");
}

TEST(ScenarioGenerationPlan, EachScenarioFoldsItsOwnInputs) {
    // One-row inputs pinned differently per scenario: each scenario's
    // folded values are those of its own cells.
    Loaded p = load(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. ACC.", "DATA DIVISION.",
                           "WORKING-STORAGE SECTION.", "01 WS-IN PIC X(2).", "01 WS-N PIC 9(2).",
                           "01 WS-OUT PIC X(2).", "PROCEDURE DIVISION.", "MAIN-PARA.", "    ACCEPT WS-IN.",
                           "    ACCEPT WS-N.", "    MOVE WS-IN TO WS-OUT.", "    DISPLAY WS-OUT WS-N.",
                           "    IF WS-IN = 'AB' DISPLAY 'YES' ELSE DISPLAY 'NO' END-IF.",
                           "    IF WS-N > 50 DISPLAY 'BIG' END-IF.",
                           "    STOP RUN."}));
    ASSERT_TRUE(p.ast);
    for (const char* mode : {"branches", "all"}) {
        const FixtureBundle bundle =
            ProgramFixtureGenerator().generate_with_scenarios(*p.ast, *p.index, p.report, mode, 11);
        ASSERT_GE(bundle.scenarios.size(), 2u) << mode;
        std::set<std::string> outs;
        for (const Scenario& s : bundle.scenarios) {
            Scenario bare = s;
            std::vector<Expectation> folded;
            bare.expectations.clear();
            for (const Expectation& e : s.expectations)
                if (e.kind == "field_equals") folded.push_back(e);
            EXPECT_EQ(folded, ProgramFixtureGenerator::_tier2_expectations(*p.ast, *p.index, bare)) << s.name;
            for (const Expectation& e : folded)
                if (e.ref == "WS-OUT") outs.insert(e.value.get<std::string>());
        }
        EXPECT_GE(outs.size(), 2u) << mode;  // the scenarios did not all share one fold
        EXPECT_TRUE(outs.contains("AB")) << mode;
    }
}

TEST(ScenarioGenerationPlan, AnEmptyPlan) {
    Loaded p = load(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. FLAT.", "ENVIRONMENT DIVISION.",
                           "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT INFILE ASSIGN TO 'IN'.",
                           "DATA DIVISION.", "FILE SECTION.", "FD INFILE.", "01 IN-REC PIC X(4).",
                           "PROCEDURE DIVISION.", "MAIN-PARA.", "    OPEN INPUT INFILE.", "    READ INFILE.",
                           "    DISPLAY IN-REC.", "    STOP RUN."}));
    ASSERT_TRUE(p.ast);
    ASSERT_FALSE(p.report.boundaries.empty());
    p.report.unresolved = {"INVENTORY: kept"};
    const FixtureBundle bundle = ProgramFixtureGenerator().generate_with_scenarios(*p.ast, *p.index, p.report, "branches", 3);
    EXPECT_TRUE(bundle.scenarios.empty());
    EXPECT_TRUE(bundle.layouts.empty());
    EXPECT_EQ(bundle.unresolved, Strings{"INVENTORY: kept"});
    const auto total = static_cast<std::int64_t>(p.report.boundaries.size());
    EXPECT_EQ(bundle.coverage, (CoverageSummary{total, total, 0}));
    ASSERT_TRUE(bundle.scenario_coverage);
    EXPECT_EQ((*bundle.scenario_coverage)["total_arms"], 0);
    EXPECT_EQ(bundle.seed, 3);
}

TEST(ScenarioGenerationCorpus, EveryScenarioFoldsItsOwnInputs) {
    // Every corpus program with a tree, in mode "all" at one row per file
    // (so most scenarios have one-row inputs of their own): each scenario's
    // folded values are those of a fold of its own, and the coverage adds up.
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    records::DataGeneratorOptions options;
    options.rows = 1;
    const ProgramFixtureGenerator gen(options);
    std::size_t scenarios = 0;
    for (const std::string& file : files) {
        Loaded p = load(parsers::read_cobol_source(file));
        if (!p.ast) continue;
        const FixtureBundle bundle = gen.generate_with_scenarios(*p.ast, *p.index, p.report, "all", 42);
        ASSERT_TRUE(bundle.scenario_coverage) << file;
        const platform::Json& cov = *bundle.scenario_coverage;
        EXPECT_EQ(cov["targeted"].get<std::int64_t>() + cov["merged"].get<std::int64_t>() +
                      cov["missed"].get<std::int64_t>(),
                  cov["total_arms"].get<std::int64_t>())
            << file;
        for (const Scenario& s : bundle.scenarios) {
            ++scenarios;
            Scenario bare = s;
            bare.expectations.clear();
            std::vector<Expectation> folded;
            for (const Expectation& e : s.expectations)
                if (e.kind == "field_equals") folded.push_back(e);
            EXPECT_EQ(folded, ProgramFixtureGenerator::_tier2_expectations(*p.ast, *p.index, bare))
                << file << ": " << s.name;
        }
    }
    EXPECT_GT(scenarios, 0u);
}

// A program whose EVALUATE of one READ field has `arms` WHEN arms: as many
// planned scenarios, none of which can merge with another.
std::string many_arms(int arms) {
    Strings lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. MANY.", "ENVIRONMENT DIVISION.",
                     "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT INFILE ASSIGN TO 'IN'.",
                     "DATA DIVISION.", "FILE SECTION.", "FD INFILE.", "01 IN-REC.", "   05 IN-CODE PIC 9(4).",
                     "   05 IN-NAME PIC X(8).", "WORKING-STORAGE SECTION.", "01 WS-OUT PIC 9(4).",
                     "PROCEDURE DIVISION.", "MAIN-PARA.", "    OPEN INPUT INFILE.", "    READ INFILE.",
                     "    EVALUATE IN-CODE"};
    for (int i = 1; i <= arms; ++i) lines.push_back("        WHEN " + std::to_string(i) + " MOVE " + std::to_string(i) + " TO WS-OUT");
    lines.insert(lines.end(), {"    END-EVALUATE.", "    DISPLAY WS-OUT.", "    STOP RUN."});
    return fixed(lines);
}

TEST(ScenarioGenerationPlan, FiveHundredScenariosGiveALinearDocument) {
    // How the time grows with the scenarios is measured by the scenario
    // benchmarks (bench_fixtures.cpp); here, that 500 planned scenarios are
    // all generated and that their document grows with them, not faster.
    auto generated = [](Loaded& p, std::size_t& scenarios, std::size_t& bytes) {
        const FixtureBundle bundle =
            ProgramFixtureGenerator().generate_with_scenarios(*p.ast, *p.index, p.report, "branches", 1);
        std::string text;
        platform::JsonTextSink sink(text, 2);
        bundle.describe(sink);
        scenarios = bundle.scenarios.size();
        bytes = text.size();
    };
    Loaded small = load(many_arms(125));
    Loaded large = load(many_arms(500));
    ASSERT_TRUE(small.ast && large.ast);
    std::size_t small_scenarios = 0, large_scenarios = 0, small_bytes = 0, large_bytes = 0;
    generated(small, small_scenarios, small_bytes);
    generated(large, large_scenarios, large_bytes);
    EXPECT_GE(small_scenarios, 125u);
    EXPECT_GE(large_scenarios, 500u);
    EXPECT_LT(large_bytes, small_bytes * 5);
}

}  // namespace
}  // namespace trellan::generators
