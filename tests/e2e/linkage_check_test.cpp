// `trellan linkage-check` through the real binary: the golden document of
// one subprogram, no "profiling", and every NIST program ending with status
// 0 (report_commands_test.cpp holds what it shares with the other report
// subcommands).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
using ::testing::StartsWith;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// Compares the report with a stored text byte for byte, then checks that the compact form carries
// the same data on a single line. The stored text holds a marker where the path of the fixture
// belongs, because that path depends on where the test data lies. The corpus test looks at exit
// statuses alone and gathers the failing programs, so that one run names how many there are.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/";
const std::string kFixture = kData + "linkage/linkage_check.cbl";

// Binary mode keeps line ends as stored, which the exact comparison with the program's output
// relies on.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> keys(const Json& doc) {
    std::vector<std::string> k;
    for (auto it = doc.begin(); it != doc.end(); ++it) k.push_back(it.key());
    return k;
}

TEST(LinkageCheckCommand, WritesTheGoldenDocument) {
    const auto r = run_trellan({"linkage-check", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string want = read_file(kData + "linkage/linkage_check.json");
    const std::string marker = "@FILE@";
    // The golden file must contain the marker: replace changes its first occurrence only, and
    // throws out_of_range when find has no hit.
    want.replace(want.find(marker), marker.size(), kFixture);
    EXPECT_EQ(r.out, want);
    const Json doc = Json::parse(r.out);
    // ElementsAre takes this exact list in this order, so an added key such as "profiling" fails
    // here.
    EXPECT_THAT(keys(doc), ElementsAre("source_file", "program_id", "procedure_using", "procedure_returning",
                                       "entry_points", "linkage_items", "findings", "summary"));
    EXPECT_EQ(doc["program_id"], "LINKFIX");
    const auto compact = run_trellan({"linkage-check", "--compact", kFixture});
    ASSERT_EQ(compact.status, 0) << compact.err;
    EXPECT_EQ(Json::parse(compact.out), doc);
    // The first newline is also the last character: one line, properly ended.
    EXPECT_EQ(compact.out.find('\n'), compact.out.size() - 1);
}

TEST(LinkageCheckCommand, EveryNistProgramEndsWithStatus0) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::vector<std::string> faults;
    trellan_test::for_each_program_run(
        files,
        [](const std::string& file) {
            return std::vector<std::vector<std::string>>{{"linkage-check", "--compact", file}};
        },
        [&](const std::string& file, std::vector<trellan_test::RunResult>& runs) {
            if (runs[0].status != 0) faults.push_back(file);
        });
    // Sorting makes the program named in the message independent of the order in which the runs
    // were handed over.
    std::sort(faults.begin(), faults.end());
    // The message is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.size() << " programs, the first " << faults.front();
}

}  // namespace
