// The --copybook-path road of the parse subcommand as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::run_trellan;

// Ends inside WORKING-STORAGE, so a test can append COPY statements that bring in data entries.
const std::string kHeader = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. ROAD.\n       DATA DIVISION.\n"
                            "       WORKING-STORAGE SECTION.\n";

// True when at least one string of the list contains the needle; an empty list gives false.
bool holds(const Json& list, const std::string& needle) {
    for (const Json& w : list)
        if (w.get<std::string>().find(needle) != std::string::npos) return true;
    return false;
}

// The same program is parsed with and without the copybook path. The line count grows from 13 to
// 21 with the expansion, while source_file still names the program as given on the command line.
TEST(ParseWithCopybooks, FixtureProgramParsesThroughTheExpansion) {
    const std::string data = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks";
    auto r = run_trellan({"parse", data + "/program.cbl", "--copybook-path", data + "/copy", "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(d["source_file"], data + "/program.cbl");
    EXPECT_EQ(d["program_id"], "CBFIXT");
    EXPECT_EQ(d["statistics"]["lines_processed"], 21);  // the expanded text's lines
    r = run_trellan({"parse", data + "/program.cbl", "--stats"});
    EXPECT_EQ(Json::parse(r.out)["statistics"]["lines_processed"], 13);
}

// The second COPY has no period. The warning about it must appear in the same list as the parser's
// own, and A.cpy resolves, so the text searched for can only concern the other statement.
TEST(ParseWithCopybooks, ExpansionWarningsJoinTheParseWarnings) {
    trellan_test::ScratchDir dir;
    dir.write("copy/A.cpy", "       01  A PIC X.\n");
    const std::string p = dir.write("p.cbl", kHeader + "       COPY A.\n       COPY NOPERIOD\n       PROCEDURE DIVISION.\n");
    auto r = run_trellan({"parse", p, "--copybook-path", dir.at("copy"), "--errors"});
    // Parse errors give status 2 and still print the JSON document, which is enough here; status 1
    // ends the command without one.
    ASSERT_NE(r.status, 1) << r.err;
    EXPECT_TRUE(holds(Json::parse(r.out)["warnings"], "NOPERIOD")) << r.out;
}

TEST(ParseWithCopybooks, SymbolsReachTheCopybooks) {
    trellan_test::ScratchDir dir;
    // An unclosed >>IF in the copybook is only reported when conditional
    // compilation runs over it.
    dir.write("copy/A.cpy", "       >>IF DEBUG DEFINED\n       01  A PIC X.\n");
    const std::string p = dir.write("p.cbl", kHeader + "       COPY A.\n       PROCEDURE DIVISION.\n");
    auto r = run_trellan({"parse", p, "--copybook-path", dir.at("copy"), "--errors", "--define", "DEBUG"});
    ASSERT_NE(r.status, 1) << r.err;
    EXPECT_TRUE(holds(Json::parse(r.out)["warnings"], ">>IF")) << r.out;
    // The same program without the symbol is the control: the warning must vanish, which shows
    // that it came from --define and not from reading the copybook.
    r = run_trellan({"parse", p, "--copybook-path", dir.at("copy"), "--errors"});
    ASSERT_NE(r.status, 1) << r.err;
    EXPECT_FALSE(holds(Json::parse(r.out)["warnings"], ">>IF")) << r.out;
}

// Each case must stop with status 1, an empty standard output and its own message on standard
// error.
TEST(ParseWithCopybooks, ExpansionFailuresEndTheCommand) {
    trellan_test::ScratchDir dir;
    // The member copies itself, so expansion would never end unless the cycle is detected.
    dir.write("copy/SELF.cpy", "       COPY SELF.\n");
    // This file exists one level above the copybook directory, so the third case is refused for
    // its path and not because nothing is there.
    dir.write("secret.cpy", "       01  S PIC X.\n");
    struct Case {
        std::string copy;
        std::string message;
    };
    // A missing member ends the command only under fail-fast (under the
    // default recovery it is a parse error).
    for (const Case& c : std::vector<Case>{{"COPY NOWHERE.", "error: Copybook not found: 'NOWHERE'"},
                                           {"COPY SELF.", "error: Circular copybook reference: <main> -> "},
                                           {"COPY '../secret.cpy'.", "error: Copybook path rejected: '../secret.cpy'"}}) {
        const std::string p = dir.write("p.cbl", kHeader + "       " + c.copy + "\n");
        auto r = run_trellan({"parse", p, "--copybook-path", dir.at("copy"), "--error-recovery", "fail-fast"});
        EXPECT_EQ(r.status, 1) << c.copy;
        EXPECT_EQ(r.out, "");
        // Only the start is compared, since what follows can hold the scratch directory's path,
        // which is not fixed.
        EXPECT_THAT(r.err, StartsWith(c.message)) << r.err;
    }
}

}  // namespace
