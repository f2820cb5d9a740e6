// One fixed-format program from source text to the DATA division's JSON
// document: an FD with two records, 88 with THRU, 66, EXEC SQL INCLUDE in
// WORKING-STORAGE, OCCURS DEPENDING ON, REDEFINES and a SCREEN SECTION.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "parsers/data_test_util.h"
#include "parsers/divisions/data_division.h"
#include "platform/json.h"

using namespace trellan;
using namespace data_test;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/parsers/";

TEST(DataDivisionFixture, SourceToDocument) {
    const std::string source = read_file(kDir + "data_division_fixture.cbl");
    ASSERT_FALSE(source.empty());
    auto lexed = lexer::_tokenize_source(source, "data_division_fixture.cbl");
    std::vector<Token> tokens;
    for (auto& t : lexed.tokens)
        if (t.type != TokenType::COMMENT && t.type != TokenType::CONTINUATION) tokens.push_back(std::move(t));
    ITokenStream s(std::move(tokens));
    while (s.peek() && s.peek()->type != TokenType::DATA_DIVISION) s.consume();
    ASSERT_NE(s.peek(), nullptr);
    const Token header = *s.peek();
    s.consume();

    RecordingHost host;
    parsers::divisions::DataDivisionParser parser;
    parser.host = &host;
    auto node = parser.parse_division_node(s, header, header.location);
    EXPECT_EQ(s.peek()->type, TokenType::PROCEDURE_DIVISION);
    EXPECT_EQ(host.warnings,
              std::vector<std::string>{"SCREEN SECTION at line 36 is not supported; its content (including any data "
                                       "item declared under it) is skipped and not represented in the AST"});
    EXPECT_TRUE(host.errors.empty());

    // The division's own document, and the SQL nodes of each section, which
    // the section document does not list.
    platform::Json doc = platform::Json::object();
    doc["division"] = node->to_dict();
    platform::Json sql = platform::Json::object();
    for (const auto& [name, section] : node->section_map()) {
        platform::Json blocks = platform::Json::array();
        for (const auto& child : section->children())
            if (child->node_type != "DataItem" && child->node_type != "RenamesItem") blocks.push_back(child->to_dict());
        sql[name] = std::move(blocks);
    }
    doc["exec_sql_items"] = std::move(sql);
    const std::string document = platform::write_json(doc, 2) + "\n";
    const std::string expected = read_file(kDir + "data_division_fixture.json");
    if (document != expected) {
        std::ofstream(std::string(::testing::TempDir()) + "data_division_fixture.actual.json") << document;
    }
    EXPECT_EQ(document, expected);
}

}  // namespace
