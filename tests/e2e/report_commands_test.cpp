// What every report subcommand of the quality analyses and checkers shares,
// through the real binary: a missing file, a parse with errors, and which of
// them take the profiling options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// Ends in a slash, so the tests append relative paths directly.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/";

// One row per subcommand drives all three tests below, so a new report command is covered by
// adding a row.
struct ReportCommand {
    const char* name;
    bool profiled;
    // A count of the summary that the parse-error fixture leaves at zero
    // (null: the summary is only checked to be there).
    const char* zero_summary_key;
    // The start of its line in the top-level help.
    const char* top_help;
};

const ReportCommand kReportCommands[] = {
    {"complexity", true, nullptr, "Compute per-paragraph cyclomatic complexity"},
    {"health", true, nullptr, "Compute a composite technical-debt score"},
    {"io-sequence", false, "io_statement_count", "Validate file I/O operation ordering"},
    {"move-type-check", false, "move_statements", "Check MOVE statement data category compatibility"},
    {"linkage-check", false, "linkage_item_count", "Validate LINKAGE SECTION items against CALL/ENTRY"},
};

// The checks in the loop are EXPECTs with the command's name attached, so one failing command does
// not hide the result of the next.
TEST(ReportCommands, MissingFileIsAnErrorWithoutOutput) {
    const std::string file = kData + "analysis/no_such_file.cbl";
    for (const ReportCommand& c : kReportCommands) {
        const auto r = run_trellan({c.name, file});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, "error: File not found: " + file + "\n") << c.name;
    }
}

TEST(ReportCommands, ParseWithErrorsWarnsAndStillReports) {
    const std::string file = kData + "cli/parse_errors.cbl";
    for (const ReportCommand& c : kReportCommands) {
        const auto r = run_trellan({c.name, file});
        EXPECT_EQ(r.status, 0) << c.name;
        // This check and the next leave the number of errors between them open, so the fixture's
        // exact error count is not pinned.
        EXPECT_THAT(r.err, StartsWith("warning: " + file + " parsed with ")) << c.name;
        EXPECT_THAT(r.err, HasSubstr("error(s); analysis may be incomplete (first: ")) << c.name;
        const Json doc = Json::parse(r.out);
        // The program name comes through even though the parse had errors.
        EXPECT_EQ(doc["program_id"], "ERRS") << c.name;
        ASSERT_TRUE(doc.contains("summary")) << c.name;
        if (c.zero_summary_key) {
            EXPECT_EQ(doc["summary"][c.zero_summary_key], 0) << c.name;
        }
    }
}

TEST(ReportCommands, OnlyTheProfiledOnesTakeTheProfilingOptions) {
    const std::string fixture = kData + "analysis/quality.cbl";
    // The top-level help is the same for all rows, so it is fetched once outside the loop.
    const std::string top = run_trellan({"--help"}).out;
    for (const ReportCommand& c : kReportCommands) {
        EXPECT_THAT(top, HasSubstr(c.top_help)) << c.name;
        const auto help = run_trellan({c.name, "--help"});
        ASSERT_EQ(help.status, 0) << c.name << "\n" << help.err;
        EXPECT_THAT(help.out, HasSubstr("--copybook-path")) << c.name;
        // Run for both kinds of command, since the same arguments must succeed for a profiled one
        // and be refused by the others.
        const auto r = run_trellan({c.name, fixture, "--profile", "--compact"});
        if (c.profiled) {
            // "--profile" is also the beginning of the other two names, so finding it alone would
            // prove little; the longer names are looked for separately.
            for (const char* option : {"--profile", "--profile-top-n", "--profile-output"})
                EXPECT_THAT(help.out, HasSubstr(option)) << c.name;
            EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
        } else {
            // For the same reason this one check excludes all three options.
            EXPECT_THAT(help.out, Not(HasSubstr("--profile"))) << c.name;
            // Status 2 sets a refused option apart from status 1, which a missing file gives.
            EXPECT_EQ(r.status, 2) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
        }
    }
}

}  // namespace
