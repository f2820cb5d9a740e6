// One fixed-format program from source text to the DATA division's JSON
// document: an FD with two records, 88 with THRU, 66, EXEC SQL INCLUDE in
// WORKING-STORAGE, OCCURS DEPENDING ON, REDEFINES and a SCREEN SECTION.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "parsers/data_test_util.h"
#include "models/program.h"
#include "parsers/parser.h"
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
    auto result = parsers::parse_cobol(source, "data_division_fixture.cbl");
    ASSERT_NE(result.ast, nullptr);
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{"SCREEN SECTION at line 36 is not supported; its content (including any data "
                                        "item declared under it) is skipped and not represented in the AST",
                                        "EXEC SQL INCLUDE SQLCA at line 23: no member SQLCA on the copybook path; "
                                        "IBM's SQLCA record (136 bytes) is supplied, as the DB2 precompiler does"}));
    const models::CobolDivision* node = result.ast->data_division();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(result.ast->procedure_division(), nullptr);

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
