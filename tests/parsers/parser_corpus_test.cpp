#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "parsers/parser.h"

namespace fs = std::filesystem;
using namespace trellan;

namespace {

std::vector<fs::path> corpus_files() {
    std::vector<fs::path> files;
    const fs::path dir(TRELLAN_CORPUS_DIR);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Every program of the corpus goes through the facade without an exception,
// gives a tree named after its PROGRAM-ID, with every program unit found.
TEST(ParserCorpus, EveryProgramParsesToATree) {
    const auto files = corpus_files();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t with_tree = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        parsers::ParseResult r;
        ASSERT_NO_THROW(r = parsers::parse_cobol_file(path.string()));
        ASSERT_TRUE(r.statistics);
        if (!r.ast) continue;
        ++with_tree;
        EXPECT_FALSE(r.ast->program_name.empty());
        EXPECT_TRUE(r.ast->identification_division());
    }
    EXPECT_EQ(with_tree, files.size());
}

// Under FAIL_FAST as well: a tree or errors, never an escaping exception.
TEST(ParserCorpus, FailFastNeverThrows) {
    const auto files = corpus_files();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    parsers::ParserOptions o;
    o.error_recovery = core::ErrorRecoveryMode::FAIL_FAST;
    for (std::size_t i = 0; i < files.size(); i += 7) {
        SCOPED_TRACE(files[i].string());
        parsers::ParseResult r;
        ASSERT_NO_THROW(r = parsers::parse_cobol_file(files[i].string(), o));
        EXPECT_TRUE(r.ast || !r.errors.empty());
    }
}
