// `trellan analyze` through the real binary: every CALL of a program, with
// the values a dynamic CALL's data item can hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// The first test compares this program's four CALLs in full. The profiling test reuses it and
// looks only at the top-level members.
const std::string kFixture = std::string(TRELLAN_TEST_DATA_DIR) + "/call_targets/dynamic_calls.cbl";

// Returns member names in iteration order, so comparing the result checks their order as well as
// their presence. This needs a Json that keeps document order: "source_file", "program_id",
// "calls" is not alphabetical.
std::vector<std::string> keys(const Json& obj) {
    std::vector<std::string> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) out.push_back(it.key());
    return out;
}

// Each name is a fixed path in one shared temporary directory, overwritten on the next run and
// left there afterwards, so two programs in use together need different names.
std::string write_file(const std::string& name, const std::string& text) {
    const auto dir = std::filesystem::temp_directory_path() / "trellan_analyze_e2e";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the binary.
    std::ofstream(path) << text;
    return path.string();
}

TEST(AnalyzeCommand, ListsEveryCallWithItsPossibleTargets) {
    const auto r = run_trellan({"analyze", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"source_file", "program_id", "calls"}));
    EXPECT_EQ(doc["program_id"], "DYNCALLS");
    // Whole-array equality also pins what is absent: WS-PGM must not carry
    // possible_values_incomplete. A literal CALL keeps its quotes, while possible values have none
    // and keep their case, as in "progb".
    EXPECT_EQ(doc["calls"], Json::parse(R"([
        {"called_program": "'SUBPGM'", "is_dynamic": false},
        {"called_program": "WS-PGM", "is_dynamic": true, "possible_values": ["PROGA", "progb"]},
        {"called_program": "WS-OTHER", "is_dynamic": true, "possible_values": ["OTHERPGM"],
         "possible_values_incomplete": true},
        {"called_program": "WS-TERM", "is_dynamic": true, "possible_values": [],
         "possible_values_incomplete": true}
    ])"));
}

TEST(AnalyzeCommand, ProfilingComesLast) {
    const auto r = run_trellan({"analyze", "--compact", "--profile", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(keys(Json::parse(r.out)), (std::vector<std::string>{"source_file", "program_id", "calls", "profiling"}));
}

TEST(AnalyzeCommand, NoProcedureDivisionParseErrorsAndMissingFiles) {
    const std::string no_procedure = write_file(
        "no_procedure.cbl",
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  WS-PGM PIC X(8) VALUE 'PROGA'.\n");
    auto r = run_trellan({"analyze", "--compact", no_procedure});
    ASSERT_EQ(r.status, 0) << r.err;
    // The member must be present as an empty array; a missing one would read as null and differ.
    EXPECT_EQ(Json::parse(r.out)["calls"], Json::array());

    const std::string bad = write_file(
        "bad.cbl",
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BAD.\n       PROCEDURE DIVISION.\n"
        "       MAIN-PARA.\n           CALL 'SUB'.\n           MOVE TO.\n           GOBACK.\n");
    r = run_trellan({"analyze", "--compact", bad});
    // Parse errors in the source do not fail the command: it warns and still reports the CALL that
    // stands before the faulty MOVE.
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check that leaves the rest of the warning open.
    EXPECT_EQ(r.err.rfind("warning: ", 0), 0u) << r.err;
    EXPECT_EQ(Json::parse(r.out)["calls"].size(), 1u);

    r = run_trellan({"analyze", "no-such-program.cbl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: File not found: no-such-program.cbl\n");
}

}  // namespace
