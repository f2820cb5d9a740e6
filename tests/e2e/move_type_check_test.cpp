// The move-type-check subcommand through the real binary: the golden
// document of its fixture and every NIST program without an error finding
// (report_commands_test.cpp holds what it shares with the other report
// subcommands).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using Json = trellan::platform::Json;

// Checks the subcommand at three levels: the exact text of one report, the absence of errors over
// a whole corpus, and one truncation confirmed by compiling and running the same program. The last
// test needs cobc for its second half alone; the report is checked before the compiler is looked
// for. Expected line numbers count from the first line of the COBOL text, so adding a line to an
// embedded program shifts them.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/";
const std::string kFixture = kData + "analysis/move_type_check.cbl";

// A file that cannot be opened yields an empty string, so a missing golden document shows up as a
// failed comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The golden document names its fixture by file name alone.
TEST(MoveTypeCheckCommand, WritesTheGoldenDocument) {
    auto r = run_trellan({"move-type-check", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["source_file"], kFixture);
    EXPECT_FALSE(doc.contains("profiling"));
    // The edit is made in the raw text, not in the parsed document, so that the comparison below
    // also covers indentation and key order.
    std::string text = r.out;
    const std::string typed = "\"source_file\": \"" + kFixture + "\"";
    // The report opens with a brace, a newline and two spaces, which puts the first key at offset
    // 4. The check also guards the replacement below, which uses that offset directly.
    ASSERT_EQ(text.find(typed), 4u);
    text.replace(4, typed.size(), "\"source_file\": \"move_type_check.cbl\"");
    EXPECT_EQ(text, read_file(kData + "analysis/move_type_check.json"));
    auto compact = run_trellan({"move-type-check", kFixture, "--compact"});
    ASSERT_EQ(compact.status, 0) << compact.err;
    EXPECT_EQ(compact.out.find('\n'), compact.out.size() - 1);
}

// The corpus is valid COBOL 85: no MOVE of it is an error.
TEST(MoveTypeCheckCommand, NoErrorOverTheCorpus) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    trellan_test::for_each_program_run(
        files,
        [](const std::string& file) {
            return std::vector<std::vector<std::string>>{{"move-type-check", file, "--compact"}};
        },
        [](const std::string& file, std::vector<RunResult>& runs) {
            const RunResult& r = runs[0];
            ASSERT_EQ(r.status, 0) << file << "\n" << r.err;
            const Json doc = Json::parse(r.out);
            // The count and the list are checked separately: the loop below prints the finding at
            // fault, and catches an error finding that the summary failed to count.
            EXPECT_EQ(doc["summary"]["error_count"], 0) << file;
            for (const Json& f : doc["findings"])
                EXPECT_NE(f["severity"], "error") << file << ": " << f.dump();
        });
}

// An integer item moved into a shorter alphanumeric one keeps its first
// digits: cobc prints what is left, and the check reports the truncation.
TEST(MoveTypeCheckCommand, AnIntegerIntoAShorterAlphanumericItemTruncates) {
    trellan_test::TempDir dir;
    const std::string program = dir.file("TRUNC.cbl",
                                         "       IDENTIFICATION DIVISION.\n"
                                         "       PROGRAM-ID. TRUNC.\n"
                                         "       DATA DIVISION.\n"
                                         "       WORKING-STORAGE SECTION.\n"
                                         "       01  N5 PIC 9(5).\n"
                                         "       01  X3 PIC X(3).\n"
                                         "       PROCEDURE DIVISION.\n"
                                         "       MAIN-P.\n"
                                         "           MOVE 12345 TO N5\n"
                                         "           MOVE N5 TO X3\n"
                                         "           DISPLAY X3\n"
                                         "           STOP RUN.\n");
    auto r = run_trellan({"move-type-check", "--compact", program});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    ASSERT_EQ(doc["findings"].size(), 1u) << r.out;
    EXPECT_EQ(doc["findings"][0]["rule"], "TRUNCATION");
    EXPECT_EQ(doc["findings"][0]["line"], 10);
    EXPECT_EQ(doc["summary"]["unchecked"], 0);

    // GTEST_SKIP leaves the test at this point, but the assertions above have already run and a
    // failure among them still counts.
    if (trellan_test::run_program_in(".", "cobc", {"--version"}).status != 0) GTEST_SKIP() << "cobc is not installed";
    // The compiler runs inside the temporary folder, so the relative output name trunc lands where
    // dir.path("trunc") looks for it.
    const auto built =
        trellan_test::run_program_in(dir.root().string(), "cobc", {"-x", "-std=ibm", "-o", "trunc", program});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    // An alphanumeric receiver fills from the left: 12345 leaves 123, and 45 is lost. DISPLAY adds
    // the newline.
    EXPECT_EQ(trellan_test::run_program_in(dir.root().string(), dir.path("trunc"), {}).out, "123\n");
}

}  // namespace
