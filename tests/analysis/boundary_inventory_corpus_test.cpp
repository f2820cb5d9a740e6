// The boundary inventory over every program of the real-world corpus that
// parses to a tree, each with the corpus's programs (and its own contained
// programs) as callees: no exception, every reference filled, the same
// report twice, and the counts by category written to the log.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "corpus.h"
#include "parsers/parser.h"
#include "platform/text.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using records::ProgramLayoutIndex;

// Parses each source of the corpus, builds a layout index for the program and for each of its
// contained programs, pools them as possible callees and runs the boundary inventory on each
// program twice. The two callee maps hold plain pointers into trees and indexes that the list of
// parsed programs owns, so that list has to outlive the analysis. The maps must be complete before
// the first analysis, since a program may call one that comes later in the list. Counts are
// gathered during the runs, printed, and checked last.
struct Parsed {
    std::string file;
    std::int64_t lines = 0;
    std::unique_ptr<models::CobolProgram> ast;
    std::vector<std::unique_ptr<ProgramLayoutIndex>> indexes;  // the program's, then its contained programs'
};

TEST(BoundaryInventoryCorpusTest, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::vector<Parsed> programs;
    BoundaryInventoryAnalyzer::CalleeIndexes callee_indexes;
    BoundaryInventoryAnalyzer::CalleeAsts callee_asts;
    std::size_t unindexed = 0;
    for (const std::string& file : files) {
        const std::string text = parsers::read_cobol_source(file);
        parsers::ParserOptions options;
        options.filename = file;
        parsers::ParseResult result = parsers::parse_cobol(text, options);
        // A source without a tree is dropped here without entering the unindexed count; it shows
        // up only in the size check after the loop.
        if (!result.ast) continue;
        // The lines are counted in the same text the parser was given, so they can serve as the
        // upper bound for the line of each reference.
        Parsed p{file, static_cast<std::int64_t>(platform::count_lines(text)), std::move(result.ast), {}};
        // One failing contained program drops the whole source, because a gap in the indexes would
        // break the pairing of contained program i with index i + 1.
        try {
            p.indexes.push_back(std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*p.ast)));
            for (const models::CobolProgram* nested : p.ast->contained_programs())
                p.indexes.push_back(std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*nested)));
        } catch (const std::exception&) {
            ++unindexed;  // a record the layout cannot flatten: no index, so no inventory
            continue;
        }
        programs.push_back(std::move(p));
    }
    // The division rounds down: of 9 files, 9 / 2 is 4, so at least 5 must get through both
    // parsing and indexing.
    ASSERT_GT(programs.size(), files.size() / 2);
    // Contained programs first, then the other programs of the corpus.
    for (Parsed& p : programs)
        for (std::size_t i = 0; i < p.ast->contained_programs().size(); ++i) {
            const models::CobolProgram* nested = p.ast->contained_programs()[i];
            const std::string key = platform::upper(nested->program_name);
            // The index is added only when the name was new, which keeps both maps on the same
            // program. As contained programs come first, they win over a main program of the same
            // name.
            if (callee_asts.emplace(key, nested).second) callee_indexes.emplace(key, p.indexes[i + 1].get());
        }
    for (Parsed& p : programs) {
        const std::string key = platform::upper(p.ast->program_name);
        if (callee_asts.emplace(key, p.ast.get()).second) callee_indexes.emplace(key, p.indexes[0].get());
    }

    std::map<std::string, std::pair<std::size_t, std::size_t>> by_category;  // boundaries, problems
    std::size_t report_problems = 0, with_callee = 0;
    const std::vector<std::string> directions = {"IN", "OUT", "BIDIRECTIONAL", "STATUS_ONLY"};
    for (Parsed& p : programs) {
        BoundaryReport report;
        // The assertion ends the whole test at the first program that throws, as the checks below
        // need a filled report.
        ASSERT_NO_THROW(report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.indexes[0], callee_indexes,
                                                                     callee_asts))
            << p.file;
        for (const Boundary& b : report.boundaries) {
            EXPECT_FALSE(b.ref.category.empty()) << p.file;
            EXPECT_FALSE(b.ref.key.empty()) << p.file << ": " << b.ref.category;
            EXPECT_FALSE(b.ref.paragraph.empty()) << p.file << ": " << b.ref.name();
            EXPECT_GE(b.ref.line, 1) << p.file << ": " << b.ref.name();
            EXPECT_LE(b.ref.line, p.lines) << p.file << ": " << b.ref.name();
            EXPECT_NE(std::find(directions.begin(), directions.end(), b.direction), directions.end()) << p.file;
            if (b.ref.category != "CALL" && b.ref.category != "DYNCALL") {
                EXPECT_TRUE(b.call_args.empty()) << p.file;
            }
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test, such as "READ F1: " for key F1.
            for (const std::string& problem : b.unresolved)
                EXPECT_EQ(problem.rfind(b.ref.category + " " + b.ref.key + ": ", 0), 0u) << p.file << ": " << problem;
            // The text "; no callee source" does not match, but "; callee SUBP has no parameter 3"
            // does, so the count covers each argument whose callee was found.
            for (const CallArg& a : b.call_args)
                if (a.provenance.find("; callee ") != std::string::npos) ++with_callee;
            auto& counts = by_category[b.ref.category];
            ++counts.first;
            counts.second += b.unresolved.size();
        }
        for (const std::string& problem : report.unresolved)
            EXPECT_NE(problem.find(" at line "), std::string::npos) << p.file << ": " << problem;
        report_problems += report.unresolved.size();
        // A fresh analyzer makes the second run, so the two reports share nothing but their
        // inputs.
        EXPECT_EQ(BoundaryInventoryAnalyzer()
                      .analyze(*p.ast, *p.indexes[0], callee_indexes, callee_asts)
                      .to_dict(),
                  report.to_dict())
            << p.file;
    }
    std::cout << "boundary inventory over " << programs.size() << " programs (" << unindexed
              << " without an index):\n";
    for (const auto& [category, counts] : by_category)
        std::cout << "  " << category << ": " << counts.first << " boundaries, " << counts.second << " problems\n";
    std::cout << "  report problems: " << report_problems << "; arguments with callee evidence: " << with_callee
              << "\n";
    // The corpus reads and writes files and calls its own subprograms.
    for (const char* category : {"READ", "WRITE", "OPEN", "CALL", "DISPLAY"})
        EXPECT_GT(by_category[category].first, 0u) << category;
    // This can hold only if the pooled maps supplied a callee for at least one CALL.
    EXPECT_GT(with_callee, 0u);
}

}  // namespace
}  // namespace trellan::analysis
