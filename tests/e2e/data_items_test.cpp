// The data-items subcommand as a user runs it, on fixture programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using trellan::platform::Json;
using trellan_test::run_trellan;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/data_items";

std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

const Json& item_named(const Json& doc, const std::string& qualified_name) {
    for (const Json& i : doc.at("items"))
        if (i.at("qualified_name") == qualified_name) return i;
    ADD_FAILURE() << "no item " << qualified_name;
    return doc.at("items").at(0);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DataItems, DocumentKeysAndLayout) {
    const std::string file = kData + "/fixture.cbl";
    auto r = run_trellan({"data-items", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json d = Json::parse(r.out);
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"source_file", "program_id", "items", "unresolved"}));
    EXPECT_EQ(d["source_file"], file);
    EXPECT_EQ(d["program_id"], "LAYOUTP");
    EXPECT_EQ(d["unresolved"], Json::array());
    EXPECT_EQ(keys_of(d["items"][0]),
              (std::vector<std::string>{"name", "qualified_name", "level", "is_group", "picture", "usage",
                                        "byte_offset", "byte_length", "offset_ambiguous", "redefines_chain", "occurs",
                                        "condition_values", "parent_qualified_name"}));
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-ID")["byte_length"], 4);
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-ID")["usage"], "BINARY");
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-BALANCE")["byte_length"], 6);
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-SHORT")["redefines_chain"], Json::array({"CUST-NAME"}));
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-STATUS.CUST-CLOSED")["condition_values"], Json::array({"C", "X"}));
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-AMOUNTS")["byte_length"], 10);
    // The flag at 31 and 32, one slack byte, then the halfword on its boundary.
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-FLAG")["byte_offset"], 31);
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-COUNT")["byte_offset"], 34);
    EXPECT_EQ(item_named(d, "CUSTOMER-REC")["byte_length"], 36);
    EXPECT_EQ(item_named(d, "WS-SWITCH")["level"], 77);
    // WORKING-STORAGE before LINKAGE.
    EXPECT_EQ(d["items"].back()["name"], "LK-AREA");
}

TEST(DataItems, CompactFormMatchesTheGoldenFile) {
    auto g = run_trellan({"data-items", "--compact", kData + "/fixture.cbl"});
    ASSERT_EQ(g.status, 0) << g.err;
    std::string want = read_file(kData + "/fixture.compact.json");
    const std::string marker = "@FILE@";
    want.replace(want.find(marker), marker.size(), kData + "/fixture.cbl");
    EXPECT_EQ(g.out, want);
}

TEST(DataItems, ProgramWithoutDataDivisionHasEmptyLists) {
    auto r = run_trellan({"data-items", kData + "/no_data.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(d["items"], Json::array());
    EXPECT_EQ(d["unresolved"], Json::array());
}

TEST(DataItems, MissingProgramIdIsNull) {
    auto r = run_trellan({"data-items", kData + "/no_program_id.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_TRUE(d["program_id"].is_null());
    EXPECT_EQ(d["items"].size(), 1u);
}

TEST(DataItems, ProfilingComesLast) {
    auto r = run_trellan({"data-items", "--profile", kData + "/fixture.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"source_file", "program_id", "items", "unresolved", "profiling"}));
}

TEST(DataItems, CopybookItemsAreLaidOutLikeTheProgramsOwn) {
    auto r = run_trellan({"data-items", kData + "/copybook_program.cbl", "--copybook-path", kData + "/copy"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(item_named(d, "OWN-REC.PART-QTY")["byte_offset"], 3);
    EXPECT_EQ(item_named(d, "OWN-REC.PART-QTY")["byte_length"], 2);
    EXPECT_EQ(item_named(d, "OWN-REC.PART-NAME")["byte_offset"], 5);
    EXPECT_EQ(item_named(d, "OWN-REC")["byte_length"], 11);
}

TEST(DataItems, ParseErrorsWarnAndStillWriteTheDocument) {
    const std::string file = kData + "/with_errors.cbl";
    auto r = run_trellan({"data-items", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.err, HasSubstr("warning: " + file + " parsed with "));
    EXPECT_THAT(r.err, HasSubstr(" error(s); analysis may be incomplete"));
    const Json d = Json::parse(r.out);
    EXPECT_EQ(item_named(d, "W-ONE")["byte_length"], 2);
}

TEST(DataItems, FailuresEndWithStatusOne) {
    const std::string missing = kData + "/missing.cbl";
    auto r = run_trellan({"data-items", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("error: File not found: " + missing));

    const std::string bad = ::testing::TempDir() + "/data_items_bad_utf8.cbl";
    {
        std::ofstream out(bad, std::ios::binary);
        out << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. \xff\xfe.\n";
    }
    r = run_trellan({"data-items", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("error: Cannot read file (not valid UTF-8): " + bad));

    const std::string empty = ::testing::TempDir() + "/data_items_blank.cbl";
    {
        std::ofstream out(empty, std::ios::binary);
        out << "   \n";
    }
    r = run_trellan({"data-items", empty});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("error: Parse failed for " + empty));
}

}  // namespace
