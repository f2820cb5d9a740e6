// Every DATA DIVISION of the NIST corpus parses without an exception and
// yields a DATA division node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parsers/data_test_util.h"
#include "parsers/divisions/data_division.h"

using namespace trellan;
using namespace data_test;
using parsers::divisions::DataDivisionParser;

namespace {

std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(TRELLAN_CORPUS_DIR, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DataDivisionCorpus, EveryProgramsDataDivisionParses) {
    const auto files = corpus_files();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t divisions = 0, items = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        auto lexed = lexer::_tokenize_source(buf.str(), path.filename().string());
        std::vector<Token> tokens;
        for (auto& t : lexed.tokens)
            if (t.type != TokenType::COMMENT && t.type != TokenType::CONTINUATION) tokens.push_back(std::move(t));
        ITokenStream s(std::move(tokens));
        std::size_t found = 0;
        while (!s.is_empty()) {
            const Token* t = s.peek();
            if (t->type != TokenType::DATA_DIVISION) {
                s.consume();
                continue;
            }
            const Token header = *t;
            s.consume();
            RecordingHost host;
            DataDivisionParser parser;
            parser.host = &host;
            const std::size_t before = s.position();
            std::unique_ptr<models::CobolDivision> node;
            ASSERT_NO_THROW(node = parser.parse_division_node(s, header, header.location)) << path;
            ASSERT_NE(node, nullptr);
            EXPECT_GT(s.position(), before) << path;
            for (const auto& [name, section] : node->section_map()) items += section->marrowby().size();
            ++found;
        }
        divisions += found;
    }
    EXPECT_GT(divisions, 300U);
    EXPECT_GT(items, 1000U);
}

}  // namespace
