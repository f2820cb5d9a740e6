// How files are read, through the real binary: one reading of a copybook
// indented with tabs on every road (COPY into data-items, gen-data's
// stand-alone copybook, the program text itself, tokenize) at each width,
// and member files found by the DCLGEN extension and by --copybook-extension.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using trellan::platform::Json;
using trellan_test::run_trellan;

// Written with tabs of 4: at 8 every PICTURE passes column 72.
const char kTabbedRecord[] =
    "\t\t01  CUSTREC.\n"
    "\t\t\t05  CUST-ID\t\t\t\t\t\tPIC X(8).\n"
    "\t\t\t05  CUST-NAME\t\t\t\t\tPIC X(30).\n"
    "\t\t\t05  CUST-ADDR.\n"
    "\t\t\t\t10  CUST-CITY\t\t\t\t\tPIC X(20).\n"
    "\t\t\t05  CUST-BAL\t\t\t\t\t\tPIC S9(7)V99 COMP-3.\n";

const char kProgramHead[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. TABS.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n";
const char kProgramTail[] =
    "       PROCEDURE DIVISION.\n"
    "           DISPLAY CUST-ID.\n";

// Returns -1 when no item is named CUSTREC, so a record that was not found stays distinct from one
// that was found with a length of 0.
int record_length(const std::string& data_items_out) {
    const Json doc = Json::parse(data_items_out);
    for (const Json& item : doc["items"])
        if (item["name"] == "CUSTREC") return item["byte_length"].get<int>();
    return -1;
}

// Puts the same tabbed record on disk twice, as a copybook member and pasted into a program, so
// that any difference between the runs comes from how the text was reached. GoogleTest builds a
// new fixture for each test, so each has its own scratch directory.
class TabReading : public ::testing::Test {
protected:
    void SetUp() override {
        copy = dir.mkdir("copy");
        member = dir.write("copy/TABREC.cpy", kTabbedRecord);
        via_copy = dir.write("viacopy.cbl", std::string(kProgramHead) + "       COPY TABREC.\n" + kProgramTail);
        inline_text = dir.write("inline.cbl", std::string(kProgramHead) + kTabbedRecord + kProgramTail);
    }
    // The record's length on each road, with `width` ("" for none).
    std::vector<int> lengths(const std::string& width) {
        std::vector<std::string> extra;
        if (!width.empty()) extra = {"--tab-width", width};
        // Appends the width option to each command alike; an empty width leaves it out, and the
        // binary then picks the width itself.
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.end(), extra.begin(), extra.end());
            return run_trellan(args);
        };
        // The results are ordered COPY, stand-alone copybook, inline text. The checks here are
        // EXPECT because GoogleTest's ASSERT macros return without a value and so do not compile
        // in a function that returns a vector.
        std::vector<int> out;
        const auto a = with({"data-items", via_copy, "--copybook-path", copy});
        EXPECT_EQ(a.status, 0) << a.err;
        out.push_back(record_length(a.out));
        // No program is involved here: the member is read by itself, and its size comes from the
        // first record listed, not from a search by name.
        const auto b = with({"gen-data", member, "--list-records"});
        EXPECT_EQ(b.status, 0) << b.err;
        out.push_back(Json::parse(b.out)["records"][0]["size"].get<int>());
        const auto c = with({"data-items", inline_text});
        EXPECT_EQ(c.status, 0) << c.err;
        out.push_back(record_length(c.out));
        return out;
    }
    trellan_test::ScratchDir dir;
    std::string copy, member, via_copy, inline_text;
};

TEST_F(TabReading, EveryRoadReadsTheFileAlike) {
    // 8 + 30 + 20 + 5 as its author meant; at 8 the PICTUREs are lost.
    EXPECT_EQ(lengths(""), (std::vector<int>{63, 63, 63}));
    EXPECT_EQ(lengths("4"), (std::vector<int>{63, 63, 63}));
    // A length of 0, not -1, shows that CUSTREC is still listed at stops of 8 and that only the
    // sizes of its fields are gone.
    EXPECT_EQ(lengths("8"), (std::vector<int>{0, 0, 0}));
}

TEST_F(TabReading, WarningsNameTheFileTheWidthAndTheLine) {
    const auto chosen = run_trellan({"parse", "--errors", via_copy, "--copybook-path", copy});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // The whole array is compared, so this must be the sole warning, and it carries the path of
    // the copybook that holds the tabs, not that of the program that copies it.
    EXPECT_EQ(Json::parse(chosen.out)["warnings"],
              Json::parse("[\"" + member +
                          ": tabs read at stops of 4: at stops of 8 its lines would pass column 72 (--tab-width N "
                          "sets the width)\"]"));
    const auto forced = run_trellan({"parse", "--errors", inline_text, "--tab-width", "8"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    const Json warnings = Json::parse(forced.out)["warnings"];
    // One warning for each line with a PICTURE. For CUST-NAME, the name ends in column 37 and five
    // tabs lead to column 73, just past the limit. The CUSTREC and CUST-ADDR lines have no tabs
    // after the name and stay within column 72.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[0], inline_text +
                               ": Line 6: text beyond column 72 dropped from a line with tab characters (tabs expand "
                               "to stops of 8; --tab-width N sets another width)");
    // Given, the width is no news.
    const auto given = run_trellan({"parse", "--errors", via_copy, "--copybook-path", copy, "--tab-width", "4"});
    EXPECT_EQ(Json::parse(given.out)["warnings"], Json::array());
}

TEST_F(TabReading, TokensStandWhereTheWidthPutsThem) {
    for (const std::string& width : {std::string("4"), std::string("8")}) {
        const auto r = run_trellan({"tokenize", inline_text, "--tab-width", width});
        ASSERT_EQ(r.status, 0) << r.err;
        const Json tokens = Json::parse(r.out)["tokens"];
        bool found = false;
        // Only the first CUST-ID is checked, the one in the record; the later one in the DISPLAY
        // statement follows blanks and would stand in column 20 at either width.
        for (const Json& t : tokens)
            if (!found && t["value"] == "CUST-ID") {
                found = true;
                // Three tabs put the level number in column 13 at stops of 4 and in column 25 at
                // stops of 8; "05" and two blanks then add four columns.
                EXPECT_EQ(t["column"].get<int>(), width == "4" ? 17 : 29) << width;
            }
        EXPECT_TRUE(found) << width;
    }
}

TEST_F(TabReading, WidthOutsideOneToTwelveIsRefused) {
    // The nearest values on each side of the accepted range.
    for (const char* width : {"0", "13"}) {
        const auto r = run_trellan({"data-items", inline_text, "--tab-width", width});
        EXPECT_EQ(r.status, 2) << width;
        EXPECT_THAT(r.err, HasSubstr("--tab-width must be between 1 and 12"));
    }
}

// One member is reached by EXEC SQL INCLUDE and has the extension .dcl, the other by COPY and has
// .inc, so a single program exercises both the built-in extension and the one given on the command
// line.
TEST(CopybookExtensions, DclgenMemberAndGivenExtension) {
    trellan_test::ScratchDir dir;
    const std::string copy = dir.mkdir("copy");
    dir.write("copy/DCLTRTYP.dcl",
              "           EXEC SQL DECLARE TRTYP TABLE (TR_CODE CHAR(4)) END-EXEC.\n"
              "       01  DCLTRTYP.\n           10  TR-CODE PIC X(4).\n");
    dir.write("copy/WORKAREA.inc", "       01  WORK-AREA.\n           05  WORK-FLAG PIC X.\n");
    const std::string program = dir.write(
        "db2.cbl", "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DB2.\n       DATA DIVISION.\n"
                   "       WORKING-STORAGE SECTION.\n           EXEC SQL INCLUDE DCLTRTYP END-EXEC.\n"
                   "       COPY WORKAREA.\n       PROCEDURE DIVISION.\n"
                   "           EXEC SQL SELECT TR_CODE INTO :TR-CODE FROM TRTYP END-EXEC.\n"
                   "           DISPLAY WORK-FLAG.\n           GOBACK.\n");
    // Without the option the run still exits with 0 and reports the error on standard error only.
    // The single error is for WORKAREA, since DCLTRTYP is found with no option.
    const auto missing = run_trellan({"data-items", program, "--copybook-path", copy});
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_THAT(missing.err, HasSubstr("parsed with 1 error"));
    // The extension may be given with or without its dot and in either case; both forms must find
    // WORKAREA.inc.
    for (const std::string& ext : {std::string(".inc"), std::string("INC")}) {
        const auto r = run_trellan({"data-items", program, "--copybook-path", copy, "--copybook-extension", ext});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::vector<std::string> names;
        const Json doc = Json::parse(r.out);
        for (const Json& item : doc["items"]) names.push_back(item["name"].get<std::string>());
        // DCLTRTYP still appears, so a given extension adds to the built-in ones and does not
        // replace them. The names are expected in the order the program brings them in.
        EXPECT_EQ(names, (std::vector<std::string>{"DCLTRTYP", "TR-CODE", "WORK-AREA", "WORK-FLAG"})) << ext;
        // Checks only that gen-fixtures takes the same option and succeeds; what it generates is
        // not examined.
        const auto fixtures = run_trellan(
            {"gen-fixtures", program, "--copybook-path", copy, "--copybook-extension", ext, "--seed", "1"});
        EXPECT_EQ(fixtures.status, 0) << fixtures.err;
    }
}

}  // namespace
