// The io-sequence subcommand through the real binary: the golden document
// of one fixture, every NIST program, and a dispatching subprogram that cobc
// runs (report_commands_test.cpp holds what it shares with the other report
// subcommands).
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
#include "temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using trellan_test::RunResult;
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
    trellan_test::for_each_program_run(
        files,
        [](const std::string& path) {
            return std::vector<std::vector<std::string>>{{"io-sequence", "--compact", path}};
        },
        [](const std::string& path, std::vector<RunResult>& runs) {
            const RunResult& r = runs[0];
            ASSERT_EQ(r.status, 0) << path << "\n" << r.err;
            const Json doc = Json::parse(r.out);
            EXPECT_TRUE(doc.contains("summary")) << path;
            EXPECT_FALSE(doc["truncated"].get<bool>()) << path;
        });
}

TEST(IOSequenceCommand, ACalledProgramSeesTheFilesItsEarlierCallsLeft) {
    // IC115A opens its file on one call and reads it on a later one: each
    // operation finds the file open on some path, so warnings and no error;
    // its OPENs find the file open only on a later call, infos on re-entry.
    const std::string path = std::string(TRELLAN_CORPUS_DIR) + "/IC115A.CBL";
    if (!std::ifstream(path)) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    auto r = run_trellan({"io-sequence", "--compact", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["summary"]["error_count"], 0) << r.out;
    EXPECT_GT(doc["summary"]["warning_count"].get<std::int64_t>(), 0) << r.out;
    for (const Json& f : doc["findings"]) {
        if (f["rule"] == "OPEN_WHILE_OPEN") {
            EXPECT_EQ(f["on_reentry"], true) << f.dump();
        }
    }
}

// A subprogram that opens, reads or closes its file as its caller asks:
// one call takes one arm, so only a later call can open the open file, and
// cobc shows that it does (status 41) while no single call ever did.
const char* const kDispatchSub =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. DISPSUB.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT IN-FILE ASSIGN TO 'DISPIN.DAT'\n"
    "               ORGANIZATION IS LINE SEQUENTIAL\n"
    "               FILE STATUS IS WS-STATUS.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  IN-FILE.\n"
    "       01  IN-REC PIC X(10).\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  WS-STATUS PIC XX.\n"
    "       LINKAGE SECTION.\n"
    "       01  REQUEST PIC X.\n"
    "           88 REQ-OPEN  VALUE 'O'.\n"
    "           88 REQ-READ  VALUE 'R'.\n"
    "           88 REQ-CLOSE VALUE 'C'.\n"
    "       PROCEDURE DIVISION USING REQUEST.\n"
    "       MAIN-P.\n"
    "           IF REQ-OPEN\n"
    "               OPEN INPUT IN-FILE\n"
    "               DISPLAY 'OPEN ' WS-STATUS\n"
    "           END-IF\n"
    "           IF REQ-READ\n"
    "               READ IN-FILE\n"
    "               DISPLAY 'READ ' WS-STATUS\n"
    "           END-IF\n"
    "           IF REQ-CLOSE\n"
    "               CLOSE IN-FILE\n"
    "               DISPLAY 'CLOSE ' WS-STATUS\n"
    "           END-IF\n"
    "           GOBACK.\n";

const char* const kDispatchCaller =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. DISPMAIN.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  REQ PIC X.\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-P.\n"
    "           MOVE 'O' TO REQ CALL 'DISPSUB' USING REQ\n"
    "           MOVE 'R' TO REQ CALL 'DISPSUB' USING REQ\n"
    "           MOVE 'C' TO REQ CALL 'DISPSUB' USING REQ\n"
    "           MOVE 'O' TO REQ CALL 'DISPSUB' USING REQ\n"
    "           MOVE 'O' TO REQ CALL 'DISPSUB' USING REQ\n"
    "           MOVE 'C' TO REQ CALL 'DISPSUB' USING REQ\n"
    "           STOP RUN.\n";

TEST(IOSequenceCommand, ADispatchingSubprogramOpensTwiceOnlyOverTwoCalls) {
    trellan_test::TempDir dir;
    const std::string sub = dir.file("DISPSUB.cbl", kDispatchSub);
    auto r = run_trellan({"io-sequence", "--compact", sub});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    std::vector<std::string> found;
    for (const Json& f : doc["findings"])
        found.push_back(f["rule"].get<std::string>() + " " + f["severity"].get<std::string>() + " " +
                        std::to_string(f["line"].get<std::int64_t>()) + (f.contains("on_reentry") ? " reentry" : ""));
    EXPECT_THAT(found, ElementsAre("OPEN_WHILE_OPEN info 23 reentry", "READ_NOT_OPEN_INPUT warning 27",
                                   "CLOSE_WHILE_CLOSED warning 31", "LEFT_OPEN warning 34"));

    const RunResult cobc = trellan_test::run_program_in(".", "cobc", {"--version"});
    if (cobc.status != 0) GTEST_SKIP() << "cobc is not installed";
    dir.file("DISPMAIN.cbl", kDispatchCaller);
    dir.file("DISPIN.DAT", "FIRST\nSECOND\n");
    const RunResult built = trellan_test::run_program_in(
        dir.root().string(), "cobc", {"-x", "-std=ibm", "-o", "dispmain", "DISPMAIN.cbl", "DISPSUB.cbl"});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    const RunResult ran = trellan_test::run_program_in(dir.root().string(), dir.path("dispmain"), {});
    EXPECT_EQ(ran.out, "OPEN 00\nREAD 00\nCLOSE 00\nOPEN 00\nOPEN 41\nCLOSE 00\n");
}

}  // namespace
