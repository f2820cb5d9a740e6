// The records the DB2 precompiler and the CICS translator put into a program,
// through the real binary: IBM's SQLCA where an INCLUDE SQLCA finds no
// member, DFHEIBLK (and DFHCOMMAREA when named) in a CICS program's LINKAGE
// SECTION; the program's own declarations win, and the analyses see the
// supplied items as declared but never report them.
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

const char kDb2Program[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. DB2ERR.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "           EXEC SQL INCLUDE SQLCA END-EXEC.\n"
    "       01  WS-MSG.\n"
    "           05  WS-MSG-LEN PIC S9(4) COMP VALUE 720.\n"
    "           05  WS-MSG-TXT PIC X(72) OCCURS 10.\n"
    "       01  WS-LRECL PIC S9(9) COMP VALUE 72.\n"
    "       01  WS-CODE PIC S9(9) COMP.\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           MOVE SQLCODE TO WS-CODE\n"
    "           CALL 'DSNTIAR' USING SQLCA WS-MSG WS-LRECL\n"
    "           GOBACK.\n";

// Uses EIBCALEN and DFHCOMMAREA without declaring them and has no LINKAGE SECTION, so both records
// have to be supplied.
const char kCicsProgram[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. CICSPGM.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  WS-AREA PIC X(10).\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           IF EIBCALEN > 0 MOVE DFHCOMMAREA TO WS-AREA END-IF\n"
    "           EXEC CICS RETURN END-EXEC.\n";

// The level-01 entries of a data-items document: name, length, supplied.
std::vector<std::string> records_of(const std::string& out) {
    std::vector<std::string> names;
    // Kept in a named variable because a range-for over a member of a temporary would leave the
    // loop reading a destroyed document.
    const Json doc = Json::parse(out);
    for (const Json& item : doc["items"])
        if (item["level"].get<int>() == 1)
            names.push_back(item["name"].get<std::string>() + ":" + std::to_string(item["byte_length"].get<int>()) +
                            (item.value("supplied", false) ? ":supplied" : ""));
    return names;
}

class SuppliedRecords : public ::testing::Test {
protected:
    trellan_test::ScratchDir dir;
};

TEST_F(SuppliedRecords, SqlcaIsIbmsLayoutWithOneNote) {
    const std::string program = dir.write("db2err.cbl", kDb2Program);
    const auto items = run_trellan({"data-items", program});
    ASSERT_EQ(items.status, 0) << items.err;
    // The supplied record is listed after the program's own, although its INCLUDE comes before
    // them.
    EXPECT_EQ(records_of(items.out),
              (std::vector<std::string>{"WS-MSG:722", "WS-LRECL:4", "WS-CODE:4", "SQLCA:136:supplied"}));
    // Offsets as IBM documents them.
    std::vector<std::string> fields;
    const Json items_doc = Json::parse(items.out);
    // rfind from position 0 is a prefix test; it picks the entries qualified by SQLCA, and the
    // level test drops the record itself.
    for (const Json& item : items_doc["items"])
        if (item["qualified_name"].get<std::string>().rfind("SQLCA", 0) == 0 && item["level"].get<int>() != 1)
            fields.push_back(item["name"].get<std::string>() + "@" + std::to_string(item["byte_offset"].get<int>()) +
                             "+" + std::to_string(item["byte_length"].get<int>()));
    EXPECT_EQ(fields.size(), 22u);
    // The numbers tie up with the record length: SQLSTATE at 131 plus 5 bytes ends at 136. SQLERRD
    // reports 4 bytes, the length of one occurrence; its six fill 96 to 120, where SQLWARN0
    // starts.
    for (const char* f : {"SQLCODE@12+4", "SQLERRMC@18+70", "SQLERRD@96+4", "SQLWARN0@120+1", "SQLSTATE@131+5"})
        EXPECT_THAT(fields, ::testing::Contains(std::string(f)));

    const auto parsed = run_trellan({"parse", "--errors", program});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    const Json doc = Json::parse(parsed.out);
    ASSERT_EQ(doc["warnings"].size(), 1u);
    EXPECT_THAT(doc["warnings"][0].get<std::string>(), HasSubstr("EXEC SQL INCLUDE SQLCA at line 5: no member SQLCA"));
    // Every supplied entry has no location.
    std::vector<const Json*> stack{&doc};
    int supplied = 0;
    while (!stack.empty()) {
        const Json* j = stack.back();
        stack.pop_back();
        if (j->is_object() && j->value("supplied", false)) {
            ++supplied;
            EXPECT_TRUE((*j)["location"].is_null()) << (*j)["name"];
        }
        if (j->is_object() || j->is_array())
            for (auto it = j->begin(); it != j->end(); ++it) stack.push_back(&*it);
    }
    // The 22 fields counted above plus the level 01 record.
    EXPECT_EQ(supplied, 23);
}

TEST_F(SuppliedRecords, AnalysesSeeSqlcaDeclared) {
    const std::string program = dir.write("db2err.cbl", kDb2Program);
    const auto linkage = run_trellan({"linkage-check", program});
    ASSERT_EQ(linkage.status, 0) << linkage.err;
    EXPECT_EQ(Json::parse(linkage.out)["findings"], Json::array());
    const auto moves = run_trellan({"move-type-check", program});
    ASSERT_EQ(moves.status, 0) << moves.err;
    const Json summary = Json::parse(moves.out)["summary"];
    // The program's only MOVE, SQLCODE to WS-CODE, is the one pair; it counts as checked only
    // because SQLCODE resolves to a supplied field.
    EXPECT_EQ(summary["checked_pairs"], 1);
    EXPECT_EQ(summary["unresolved_pairs"], 0);
    const auto unused = run_trellan({"unused-variables", program});
    ASSERT_EQ(unused.status, 0) << unused.err;
    // One substring covers every supplied name, so no item of kDb2Program may itself contain SQL.
    EXPECT_THAT(unused.out, Not(HasSubstr("SQL")));
}

TEST_F(SuppliedRecords, TheProgramsOwnSqlcaWins) {
    const std::string copy = dir.mkdir("copy");
    dir.write("copy/SQLCA.cpy", "       01  SQLCA.\n           05  SQLCODE PIC S9(9) COMP.\n");
    const std::string program = dir.write("db2err.cbl", kDb2Program);
    const auto items = run_trellan({"data-items", program, "--copybook-path", copy});
    ASSERT_EQ(items.status, 0) << items.err;
    // A member that is found is expanded where the INCLUDE stands, so SQLCA comes first here, with
    // the member's 4 bytes instead of 136 and no supplied mark.
    EXPECT_EQ(records_of(items.out), (std::vector<std::string>{"SQLCA:4", "WS-MSG:722", "WS-LRECL:4", "WS-CODE:4"}));
    const auto parsed = run_trellan({"parse", "--errors", program, "--copybook-path", copy});
    EXPECT_EQ(Json::parse(parsed.out)["warnings"], Json::array());
}

TEST_F(SuppliedRecords, SqldaKeepsItsWarning) {
    std::string text = kDb2Program;
    // The search text includes END-EXEC so that it hits the INCLUDE and not the CALL, which goes
    // on naming SQLCA. Only the five letters of the name are replaced.
    text.replace(text.find("SQLCA END-EXEC"), 5, "SQLDA");
    const std::string program = dir.write("sqlda.cbl", text);
    const std::string copy = dir.mkdir("copy");
    const auto parsed = run_trellan({"parse", "--errors", program, "--copybook-path", copy});
    // Unlike other missing members, SQLDA gives a warning and status 0 even with a copybook path
    // set.
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    const Json doc = Json::parse(parsed.out);
    ASSERT_EQ(doc["warnings"].size(), 1u);
    EXPECT_THAT(doc["warnings"][0].get<std::string>(), HasSubstr("no member SQLDA on the copybook path"));
    EXPECT_THAT(parsed.out, Not(HasSubstr("\"supplied\"")));
}

TEST_F(SuppliedRecords, CicsProgramGetsTheInterfaceBlockFirstInLinkage) {
    const std::string program = dir.write("cicspgm.cbl", kCicsProgram);
    const auto items = run_trellan({"data-items", program});
    ASSERT_EQ(items.status, 0) << items.err;
    // The supplied DFHCOMMAREA is a single byte, while DFHEIBLK takes 85; both follow
    // WORKING-STORAGE.
    EXPECT_EQ(records_of(items.out),
              (std::vector<std::string>{"WS-AREA:10", "DFHEIBLK:85:supplied", "DFHCOMMAREA:1:supplied"}));
    const auto linkage = run_trellan({"linkage-check", program});
    ASSERT_EQ(linkage.status, 0) << linkage.err;
    const Json doc = Json::parse(linkage.out);
    ASSERT_EQ(doc["linkage_items"].size(), 2u);
    EXPECT_EQ(doc["linkage_items"][0]["name"], "DFHEIBLK");
    EXPECT_TRUE(doc["linkage_items"][0]["location"].is_null());
    EXPECT_EQ(doc["findings"], Json::array());
    const auto unused = run_trellan({"unused-variables", program});
    // EIB also occurs in DFHEIBLK, so this covers the record as well as its fields.
    EXPECT_THAT(unused.out, Not(HasSubstr("EIB")));

    // A program that never names DFHCOMMAREA gets none; its own wins.
    std::string plain = kCicsProgram;
    // The length is taken from the same statement text, so the whole IF goes and with it the only
    // mention of DFHCOMMAREA. EXEC CICS RETURN stays, which still makes this a CICS program.
    plain.replace(plain.find("IF EIBCALEN"), std::string("IF EIBCALEN > 0 MOVE DFHCOMMAREA TO WS-AREA END-IF").size(),
                  "DISPLAY EIBTRNID");
    EXPECT_EQ(records_of(run_trellan({"data-items", dir.write("plain.cbl", plain)}).out),
              (std::vector<std::string>{"WS-AREA:10", "DFHEIBLK:85:supplied"}));
    std::string own = kCicsProgram;
    // A replace of zero characters inserts the section just before the PROCEDURE DIVISION line.
    own.replace(own.find("       PROCEDURE"), 0, "       LINKAGE SECTION.\n       01  DFHCOMMAREA PIC X(100).\n");
    // DFHEIBLK is still supplied and goes ahead of the declared DFHCOMMAREA, which keeps its own
    // 100 bytes and carries no supplied mark.
    EXPECT_EQ(records_of(run_trellan({"data-items", dir.write("own.cbl", own)}).out),
              (std::vector<std::string>{"WS-AREA:10", "DFHEIBLK:85:supplied", "DFHCOMMAREA:100"}));
}

TEST_F(SuppliedRecords, NoExecBlockNoSuppliedRecord) {
    // The names occur only inside a literal and as part of SQLCA-LIKE. With no EXEC block, neither
    // may bring in a record, so the program's one item is the whole list.
    const std::string program = dir.write("batch.cbl",
                                          "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. B.\n"
                                          "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                                          "       01  SQLCA-LIKE PIC X.\n       PROCEDURE DIVISION.\n"
                                          "           DISPLAY 'CICS SQLCA DFHCOMMAREA'.\n");
    EXPECT_EQ(records_of(run_trellan({"data-items", program}).out), (std::vector<std::string>{"SQLCA-LIKE:1"}));
}

}  // namespace
