#include <gtest/gtest.h>

#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "parsers/parser.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace trellan;

namespace {

// Whether the words `word` DIVISION stand next to each other in the program
// text (columns 8-72 of the lines other than comment lines, any case, any
// spacing, line breaks included).
bool has_header(const std::string& text, const std::string& word) {
    std::vector<std::string> words;
    for (std::string_view line : platform::split_lines(text)) {
        if (line.size() < 8 || line[6] == '*' || line[6] == '/') continue;
        for (std::string_view w : platform::split_ws(line.substr(7, 65))) {
            std::string u = platform::upper(w);
            while (!u.empty() && u.back() == '.') u.pop_back();
            words.push_back(u);
        }
    }
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == word && words[i + 1] == "DIVISION") return true;
    return false;
}

}  // namespace

// Every program of the corpus goes through the facade without an exception,
// gives a tree named after its PROGRAM-ID with its DATA and PROCEDURE
// divisions.
TEST(ParserCorpus, EveryProgramParsesToATree) {
    const auto files = trellan_test::corpus_paths();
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
        const std::string text = platform::read_file(path.string());
        EXPECT_EQ(r.ast->data_division() != nullptr, has_header(text, "DATA"));
        EXPECT_EQ(r.ast->procedure_division() != nullptr, has_header(text, "PROCEDURE"));
    }
    EXPECT_EQ(with_tree, files.size());
}

// Under FAIL_FAST as well: a tree or errors, never an escaping exception.
TEST(ParserCorpus, FailFastNeverThrows) {
    const auto files = trellan_test::corpus_paths();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    parsers::ParserOptions o;
    o.error_recovery = models::ErrorRecoveryMode::FAIL_FAST;
    for (std::size_t i = 0; i < files.size(); i += 7) {
        SCOPED_TRACE(files[i].string());
        parsers::ParseResult r;
        ASSERT_NO_THROW(r = parsers::parse_cobol_file(files[i].string(), o));
        EXPECT_TRUE(r.ast || !r.errors.empty());
    }
}
