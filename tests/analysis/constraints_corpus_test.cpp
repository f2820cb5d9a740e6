// Branch constraints over every program of the real-world corpus that
// parses to a tree and indexes: no exception, every branch with an arm or a
// reason, no empty procedure name, every reason beginning with its origin
// (but the two fixed EVALUATE texts), the same report twice, and the
// counts written to the log.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "analysis/boundary_inventory.h"
#include "analysis/constraints.h"
#include "corpus.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using records::ProgramLayoutIndex;

// Looks for the prefix at position 0 only, and for a known prefix also wants a colon and a blank
// somewhere after it: "IF@25/ELSE: field not boundary-fed: X" passes, "IF@25" alone does not. A
// text without such a prefix has to equal one of the two below, so a new fixed text must be added
// here before a program that yields it can pass.
bool has_origin(const std::string& reason) {
    for (const char* prefix : {"IF@", "EVALUATE@", "SEARCH@", "PERFORM-UNTIL@"})
        if (reason.rfind(prefix, 0) == 0) return reason.find(": ") != std::string::npos;
    return reason == "multi-subject EVALUATE (ALSO) not supported in v1" ||
           reason == "WHEN OTHER: not modeled because a prior WHEN arm was itself unsupported";
}

TEST(ConstraintCorpusTest, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t programs = 0, branches = 0, arms = 0, reasons = 0, sequences = 0, loop_reasons = 0;
    std::map<std::string, std::size_t> by_reason;  // the problem part of each reason
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        parsers::ParseResult result = parsers::parse_cobol(parsers::read_cobol_source(file), options);
        // Skipped files are not counted in `programs`; the floor after the loop keeps the skipping
        // from emptying the test.
        if (!result.ast) continue;
        std::unique_ptr<ProgramLayoutIndex> index;
        try {
            index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*result.ast));
        } catch (const std::exception&) {
            continue;  // a record the layout cannot flatten: no index
        }
        const BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*result.ast, *index);
        // Declared ahead of the macro, which runs its statement in a block of its own, because the
        // checks below read it.
        ConstraintReport report;
        ASSERT_NO_THROW(report = ConstraintExtractor().extract(*result.ast, *index, boundaries)) << file;
        ++programs;
        for (const BranchConstraints& b : report.branches) {
            EXPECT_TRUE(!b.arms.empty() || !b.unsupported.empty()) << file << ": " << b.branch_id;
            // Fatal, unlike its neighbours, because the next line dereferences the name.
            ASSERT_TRUE(b.parent_proc) << file;
            EXPECT_FALSE(b.parent_proc->empty()) << file << ": " << b.branch_id;
            EXPECT_TRUE(b.line && b.column) << file << ": " << b.branch_id;
            arms += b.arms.size();
            for (const std::string& r : b.unsupported) {
                EXPECT_TRUE(has_origin(r)) << file << ": " << r;
                // Cuts the origin and the detail off, so that equal problems add up: "IF@25: field
                // not boundary-fed: WS-REC.WS-I" counts as "field not boundary-fed". A text
                // without a colon and blank is counted whole.
                const std::size_t colon = r.find(": ");
                std::string problem = colon == std::string::npos ? r : r.substr(colon + 2);
                problem = problem.substr(0, problem.find(": "));
                ++by_reason[problem];
            }
            reasons += b.unsupported.size();
        }
        for (const std::string& r : report.unsupported) EXPECT_EQ(r.rfind("PERFORM-UNTIL@", 0), 0u) << file << ": " << r;
        branches += report.branches.size();
        sequences += report.sequence_constraints.size();
        loop_reasons += report.unsupported.size();
        // A fresh extractor runs over the same tree, index and boundaries; comparing the written
        // documents also catches a change of order, which the counts would miss.
        EXPECT_EQ(platform::write_json(report.to_dict()),
                  platform::write_json(ConstraintExtractor().extract(*result.ast, *index, boundaries).to_dict()))
            << file;
    }
    // More than half of the files must have come this far: 101 files need 51 programs. Without
    // this a parser that fails everywhere would pass the test.
    ASSERT_GT(programs, files.size() / 2);
    std::cout << "[ constraints ] " << programs << " programs, " << branches << " branches, " << arms << " arms, "
              << reasons << " branch reasons, " << sequences << " sequence constraints, " << loop_reasons
              << " loop reasons\n";
    for (const auto& [problem, count] : by_reason) std::cout << "[ constraints ]   " << count << "  " << problem << "\n";
}

}  // namespace
}  // namespace trellan::analysis
