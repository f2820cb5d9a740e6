// Every program of the NIST corpus runs through parse_cobol without an
// exception, with a DATA division node for each DATA DIVISION header.
#include <gtest/gtest.h>

#include "corpus.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parsers/data_test_util.h"
#include "models/program.h"
#include "parsers/parser.h"

using namespace trellan;
using namespace data_test;

namespace {

TEST(DataDivisionCorpus, EveryProgramsDataDivisionParses) {
    const auto files = trellan_test::corpus_paths();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t divisions = 0, items = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        // DATA DIVISION headers in area A, also those split over two lines
        // (one written in area B belongs to a comment-entry).
        std::size_t headers = 0;
        const auto tokens = lexer::_tokenize_source(buf.str(), path.filename().string()).tokens;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].location.column > 11) continue;
            if (tokens[i].type == TokenType::DATA_DIVISION) ++headers;
            if (tokens[i].type != TokenType::DATA) continue;
            std::size_t j = i + 1;
            while (j < tokens.size() && (tokens[j].type == TokenType::NEWLINE || tokens[j].type == TokenType::COMMENT)) ++j;
            if (j < tokens.size() && tokens[j].value == "DIVISION") ++headers;
        }
        parsers::ParseResult result;
        ASSERT_NO_THROW(result = parsers::parse_cobol(buf.str(), path.filename().string())) << path;
        ASSERT_NE(result.ast, nullptr) << path;
        std::size_t found = 0;
        for (const models::CobolDivision* d : result.ast->find_all_of<models::CobolDivision>()) {
            if (d->name() != "DATA") continue;
            ++found;
            for (const auto& [name, section] : d->section_map()) items += section->data_items().size();
        }
        EXPECT_EQ(found, headers) << path;
        divisions += found;
    }
    EXPECT_GT(divisions, 300U);
    EXPECT_GT(items, 1000U);
}

}  // namespace
