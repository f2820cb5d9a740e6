// The io-sequence subcommand through the real binary: the golden document
// of one fixture and every NIST program (report_commands_test.cpp holds what
// it shares with the other report subcommands).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/";
const std::string kFixture = kData + "analysis/io_sequence.cbl";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(IOSequenceCommand, WritesTheGoldenDocument) {
    auto r = run_trellan({"io-sequence", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Json doc = Json::parse(r.out);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("source_file", "program_id", "files", "findings", "truncated", "summary"));
    EXPECT_EQ(doc["source_file"], kFixture);
    // The golden document was written from inside its folder.
    doc["source_file"] = "io_sequence.cbl";
    EXPECT_EQ(doc, Json::parse(slurp(kData + "analysis/io_sequence.json")));
}

TEST(IOSequenceCommand, EveryCorpusProgramGetsItsDocument) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    for (const std::string& path : files) {
        auto r = run_trellan({"io-sequence", "--compact", path});
        ASSERT_EQ(r.status, 0) << path << "\n" << r.err;
        const Json doc = Json::parse(r.out);
        EXPECT_TRUE(doc.contains("summary")) << path;
        EXPECT_FALSE(doc["truncated"].get<bool>()) << path;
    }
}

TEST(IOSequenceCommand, ACalledProgramSeesTheFilesItsEarlierCallsLeft) {
    // IC115A opens its file on one call and reads it on a later one: each
    // operation finds the file open on some path, so warnings and no error.
    const std::string path = std::string(TRELLAN_CORPUS_DIR) + "/IC115A.CBL";
    if (!std::ifstream(path)) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    auto r = run_trellan({"io-sequence", "--compact", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["summary"]["error_count"], 0) << r.out;
    EXPECT_GT(doc["summary"]["warning_count"].get<std::int64_t>(), 0) << r.out;
}

}  // namespace
