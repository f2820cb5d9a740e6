// io-sequence beside GnuCOBOL: small programs compiled and run by `cobc -x
// -std=ibm -ftraceall`, whose traced run shows what executes, and what
// io-sequence and dead-code say of them (a GO TO out of a nested PERFORM
// range, an ALTERed GO TO that names a target, CLOSE REEL and UNIT, a
// GLOBAL file that a contained program opens).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::ElementsAreArray;
using trellan_test::cobc_available;
using trellan_test::cobc_traced_run;
using trellan_test::CobcTracedRun;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "io_sequence" / "cobc";

struct CobcCase {
    const char* name;
    const char* file;
    Names printed;     // what the run prints
    Names dead;        // what dead-code reports dead
    Names findings;    // io-sequence's "RULE severity PARAGRAPH line"
    std::int64_t unreached;
    // The lines of the I/O statements io-sequence leaves unreached, and of
    // some that cobc runs (so io-sequence must reach them).
    std::vector<long> unreached_lines;
    std::vector<long> run_lines;
};

class IOSequenceUnderCobc : public ::testing::TestWithParam<CobcCase> {};

TEST_P(IOSequenceUnderCobc, ReachesWhatTheRunReaches) {
    const CobcCase& c = GetParam();
    const fs::path program = kPrograms / c.file;

    const auto dead = run_trellan({"dead-code", "--compact", program.string()});
    ASSERT_EQ(dead.status, 0) << dead.err;
    const Json dead_doc = Json::parse(dead.out);
    Names dead_names;
    for (const Json& item : dead_doc.at("palvane")) dead_names.push_back(item.at("name").get<std::string>());
    EXPECT_THAT(dead_names, ElementsAreArray(c.dead)) << dead.out;

    const auto io = run_trellan({"io-sequence", "--compact", program.string()});
    ASSERT_EQ(io.status, 0) << io.err;
    const Json doc = Json::parse(io.out);
    Names found;
    for (const Json& f : doc.at("findings")) {
        found.push_back(f.at("rule").get<std::string>() + " " + f.at("severity").get<std::string>() + " " +
                        f.at("paragraph").get<std::string>() + " " + std::to_string(f.at("line").get<long>()));
        // No finding in a procedure dead-code calls dead.
        for (const std::string& name : dead_names) EXPECT_NE(f.at("paragraph"), name) << f.dump();
    }
    EXPECT_THAT(found, ElementsAreArray(c.findings)) << io.out;
    EXPECT_EQ(doc.at("summary").at("unreached_io_statements"), c.unreached) << io.out;

    if (!cobc_available()) {
        GTEST_SKIP() << "cobc (GnuCOBOL) is not installed: " << c.file << " was not run";
    }
    const CobcTracedRun run = cobc_traced_run(program);
    EXPECT_EQ(run.compiled.status, 0) << run.compiled.out << run.compiled.err;
    EXPECT_EQ(run.ran.status, 0) << run.ran.err;
    EXPECT_THAT(run.printed, ElementsAreArray(c.printed));
    for (const std::string& name : dead_names) EXPECT_FALSE(run.entered.count(name)) << name << " runs under cobc";
    for (const Json& f : doc.at("findings"))
        EXPECT_TRUE(run.entered.count(f.at("paragraph").get<std::string>())) << f.dump();
    for (const long line : c.unreached_lines) EXPECT_FALSE(run.statement_lines.count(line)) << "line " << line << " runs";
    for (const long line : c.run_lines) EXPECT_TRUE(run.statement_lines.count(line)) << "line " << line << " does not run";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, IOSequenceUnderCobc,
    ::testing::Values(
        // P-CHECK's GO TO leaves its range for the end of P-WRITE's, whose
        // PERFORM returns to MAIN-PARA: P-DANGLING never runs, and its OPEN
        // is the one statement io-sequence leaves unreached.
        CobcCase{"GoToOutOfANestedRange", "nested_exit.cbl", {"BACK IN MAIN"}, {"P-DANGLING"}, {}, 1, {32},
                 {16, 18}},
        // The first PERFORM goes to STEP-ONE, the ALTER sends the second
        // to STEP-TWO, which writes and closes the file: no I/O statement
        // is unreached and nothing is left open.
        CobcCase{"AnAlteredGoToThatNamesATarget", "altered_switch.cbl", {"STEP ONE", "STEP TWO"}, {}, {}, 0, {},
                 {14, 26, 27}},
        // CLOSE REEL and CLOSE UNIT (FOR REMOVAL or not) of a disk file
        // give status 07 and leave it open: the WRITE and READ after them
        // succeed, and the OPEN after the last one fails with 41.
        CobcCase{"CloseReelLeavesTheFileOpen",
                 "close_reel.cbl",
                 {"CLOSE REEL 07", "WRITE 00", "CLOSE 00", "READ 00 AAAA", "CLOSE UNIT 07", "READ 00 BBBB",
                  "CLOSE REEL 07", "OPEN 41", "CLOSE 00"},
                 {},
                 {"OPEN_WHILE_OPEN error MAIN-PARA 35"},
                 0,
                 {},
                 {19, 22, 29, 31, 33, 35}},
        // The contained program opens, writes and closes the GLOBAL
        // LOG-FILE and opens OUT-FILE, which the outer program writes and
        // closes after the CALL: every status is 00.
        CobcCase{"AGlobalFileOfAContainedProgram",
                 "global_file.cbl",
                 {"LOG WRITE 00", "LOG CLOSE 00", "OUT OPEN 00", "OUTER WRITE 00", "OUTER CLOSE 00"},
                 {},
                 {},
                 0,
                 {},
                 {23, 25, 32, 34, 38}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
