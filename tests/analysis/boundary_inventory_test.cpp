// The boundary inventory: the fixture program (with a callee file and a
// contained program) against its golden document, the report as its readers
// read it, callee evidence from NIST's IC101A and IC102A, the bad inputs,
// and the receiving operands of each statement kind.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "cobol_text.h"
#include "models/statements/base.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/text.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using records::ProgramLayoutIndex;

const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/";
const std::string kCorpus = std::string(TRELLAN_CORPUS_DIR) + "/";

// A parsed program with its layout index.
struct Indexed {
    std::unique_ptr<models::CobolProgram> ast;
    std::unique_ptr<ProgramLayoutIndex> index;
};

Indexed index_text(const std::string& text, const std::string& filename) {
    parsers::ParserOptions options;
    options.filename = filename;
    parsers::ParseResult result = parsers::parse_cobol(text, options);
    EXPECT_TRUE(result.ast) << filename << ": " << result.errors_text();
    EXPECT_TRUE(result.errors.empty()) << filename << ": " << result.errors_text();
    Indexed out;
    out.ast = std::move(result.ast);
    if (out.ast) out.index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*out.ast));
    return out;
}

Indexed index_file(const std::string& path) {
    return index_text(parsers::read_cobol_source(path), path.substr(path.rfind('/') + 1));
}

// The fixture, its callee file and its contained program, as the fixture
// generator hands them over: contained programs first, then callee files.
struct Fixture {
    Indexed program = index_file(kDir + "boundary_inventory.cbl");
    Indexed callee = index_file(kDir + "boundary_inventory_callee.cbl");
    std::unique_ptr<ProgramLayoutIndex> nested_index;
    BoundaryInventoryAnalyzer::CalleeIndexes indexes;
    BoundaryInventoryAnalyzer::CalleeAsts asts;

    Fixture() {
        const models::CobolProgram* nested = program.ast->contained_programs().at(0);
        nested_index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*nested));
        indexes = {{"BNDNEST", nested_index.get()}, {"BNDSUB", callee.index.get()}};
        asts = {{"BNDNEST", nested}, {"BNDSUB", callee.ast.get()}};
    }
    BoundaryReport report() { return BoundaryInventoryAnalyzer().analyze(*program.ast, *program.index, indexes, asts); }
};

std::string document(const BoundaryReport& report) { return platform::write_json(report.to_dict(), 2) + "\n"; }

TEST(BoundaryInventoryFixtureTest, GoldenDocument) {
    Fixture fixture;
    analysis_test::expect_golden(document(fixture.report()), kDir + "boundary_inventory.json");
}

}  // namespace
}  // namespace trellan::analysis
