// io-sequence beside GnuCOBOL: small programs compiled and run by `cobc -x
// -std=ibm -ftraceall`, whose traced run shows what executes, and what
// io-sequence and dead-code say of them (a GO TO out of a nested PERFORM
// range, an ALTERed GO TO that names a target).
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::ElementsAreArray;
using trellan_test::cobc_available;
using trellan_test::run_program_in;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "io_sequence" / "cobc";

// What a traced run of a program shows.
struct Traced {
    Names printed;                   // the lines it DISPLAYs
    std::set<std::string> entered;   // the paragraphs and sections it enters
    std::set<long> lines;            // the lines of the statements it runs
};

Traced cobc_trace(const fs::path& program) {
    Traced t;
    const fs::path dir = fs::temp_directory_path() / ("trellan_ioseq_cobc_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string binary = (dir / program.stem()).string();
    const auto compiled =
        run_program_in(dir.string(), "cobc", {"-x", "-std=ibm", "-ftraceall", "-o", binary, program.string()});
    EXPECT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const std::string trace = (dir / "trace.txt").string();
    const auto ran = run_program_in(dir.string(), "/bin/sh",
                                    {"-c", "COB_SET_TRACE=Y COB_TRACE_FILE='" + trace + "' '" + binary + "'"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    std::istringstream out(ran.out);
    for (std::string line; std::getline(out, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        t.printed.push_back(line);
    }
    const std::regex entered(R"((Paragraph|Section):\s*(\S+)\s+Line:)");
    const std::regex statement(R"(Line:\s*(\d+))");
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, entered)) t.entered.insert(m[2].str());
        else if (std::regex_search(line, m, statement)) t.lines.insert(std::stol(m[1].str()));
    }
    fs::remove_all(dir);
    return t;
}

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
    const Traced run = cobc_trace(program);
    EXPECT_THAT(run.printed, ElementsAreArray(c.printed));
    for (const std::string& name : dead_names) EXPECT_FALSE(run.entered.count(name)) << name << " runs under cobc";
    for (const Json& f : doc.at("findings"))
        EXPECT_TRUE(run.entered.count(f.at("paragraph").get<std::string>())) << f.dump();
    for (const long line : c.unreached_lines) EXPECT_FALSE(run.lines.count(line)) << "line " << line << " runs";
    for (const long line : c.run_lines) EXPECT_TRUE(run.lines.count(line)) << "line " << line << " does not run";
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
                 {14, 26, 27}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
