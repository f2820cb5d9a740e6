// EXEC SQL INCLUDE through the real binary: a DB2 program's DCLGEN record
// and nested member are expanded from --copybook-path, IBM's SQLCA takes the
// place of a missing SQLCA member with one note, another missing member is a
// missing copybook, and without --copybook-path nothing else changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using trellan::platform::Json;
using trellan_test::run_trellan;

const char kProgram[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. DB2PROG.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "           EXEC SQL INCLUDE SQLCA END-EXEC.\n"
    "           exec sql\n"
    "              include CustRec\n"
    "           end-exec.\n"
    "       01  WS-CITY PIC X(20).\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           MOVE CUST-CITY TO WS-CITY\n"
    "           GOBACK.\n";

class SqlIncludeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        program = dir.write("db2prog.cbl", kProgram);
        copy = dir.mkdir("copy");
        rec = dir.write("copy/CUSTREC.cpy",
                        "       01  CUST-REC.\n"
                        "           05  CUST-ID        PIC 9(6).\n"
                        "           EXEC SQL INCLUDE CUSTADDR END-EXEC.\n");
        // A level 05 entry with no 01 of its own: it becomes part of CUST-REC only because CUSTREC
        // includes it after CUST-ID.
        addr = dir.write("copy/CUSTADDR.cpy", "           05  CUST-CITY      PIC X(20).\n");
    }
    // The data items' names, with their file ("" for the program) and line.
    std::vector<std::string> items(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"parse", program, "--copybook-path", copy};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = run_trellan(args);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a vector.
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> out;
        // The stack below holds pointers into this value, so it has to stay alive and unchanged
        // during the walk.
        const Json doc = Json::parse(r.out);
        std::vector<const Json*> stack{&doc};
        while (!stack.empty()) {
            const Json* j = stack.back();
            stack.pop_back();
            // Items whose location is null are passed over. Supplied records have none, so the
            // SQLCA's fields do not show up in the list.
            if (j->is_object() && j->value("node_type", "") == "DataItem" && (*j)["location"].is_object()) {
                const Json& loc = (*j)["location"];
                out.push_back((*j)["name"].get<std::string>() + "@" +
                              (loc.contains("file") ? loc["file"].get<std::string>() : std::string()) + ":" +
                              std::to_string(loc["line"].get<int>()));
            }
            // Children are pushed last to first, so the first child is popped first and the names
            // come out in document order, which the exact comparison in the caller relies on.
            if (j->is_object() || j->is_array())
                for (auto it = j->rbegin(); it != j->rend(); ++it) stack.push_back(&*it);
        }
        return out;
    }
    trellan_test::ScratchDir dir;
    std::string program, copy, rec, addr;
};

TEST_F(SqlIncludeCommand, MembersAreExpandedWithTheirOwnLocations) {
    EXPECT_EQ(items(), (std::vector<std::string>{"CUST-REC@" + rec + ":1", "CUST-ID@" + rec + ":2",
                                                 "CUST-CITY@" + addr + ":1", "WS-CITY@:9"}));
    const auto parsed = run_trellan({"parse", "--errors", program, "--copybook-path", copy});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    const Json doc = Json::parse(parsed.out);
    EXPECT_EQ(doc["errors"], Json::array());
    // Comparing the whole array also proves that the two members that were found add no warning.
    EXPECT_EQ(doc["warnings"], Json::parse(R"(["EXEC SQL INCLUDE SQLCA at line 5: no member SQLCA on the )"
                                           R"(copybook path; IBM's SQLCA record (136 bytes) is supplied, as the DB2 )"
                                           R"(precompiler does"])"));
    // The MOVE now finds both of its items.
    const auto unused = run_trellan({"unused-variables", program, "--copybook-path", copy});
    ASSERT_EQ(unused.status, 0) << unused.err;
    EXPECT_THAT(unused.out, ::testing::Not(HasSubstr("\"CUST-CITY\"")));
}

TEST_F(SqlIncludeCommand, ExpandShowsTheIncludedText) {
    const auto r = run_trellan({"expand", program, "--copybook-path", copy});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    // The nested member's line follows CUST-ID directly: its INCLUDE statement is replaced, not
    // kept beside the text.
    EXPECT_THAT(doc["expanded_source"].get<std::string>(),
                HasSubstr("       01  CUST-REC.\n           05  CUST-ID        PIC 9(6).\n"
                          "           05  CUST-CITY      PIC X(20).\n"));
    // With no member to expand, the SQLCA statement stays in the source as written.
    EXPECT_THAT(doc["expanded_source"].get<std::string>(), HasSubstr("EXEC SQL INCLUDE SQLCA END-EXEC"));
    // The including member is listed before the one nested in it.
    EXPECT_EQ(doc["included_copybooks"], Json(std::vector<std::string>{rec, addr}));
}

TEST_F(SqlIncludeCommand, AnotherMissingMemberIsAMissingCopybook) {
    // Replaces the member written by SetUp, so the missing name is met inside an included member,
    // not in the program itself.
    dir.write("copy/CUSTREC.cpy", "       01  CUST-REC.\n           EXEC SQL INCLUDE NOSUCH END-EXEC.\n");
    const auto r = run_trellan({"parse", "--errors", program, "--copybook-path", copy});
    // By default the document is still written, with the error listed in it and status 2;
    // fail-fast below ends with status 1 and the message on standard error.
    EXPECT_EQ(r.status, 2) << r.err;
    const Json doc = Json::parse(r.out);
    ASSERT_EQ(doc["errors"].size(), 1u);
    EXPECT_THAT(doc["errors"][0].get<std::string>(), HasSubstr("Copybook not found: 'NOSUCH'"));
    const auto fail_fast = run_trellan({"parse", program, "--copybook-path", copy, "--error-recovery", "fail-fast"});
    EXPECT_EQ(fail_fast.status, 1);
    EXPECT_THAT(fail_fast.err, HasSubstr("error: Copybook not found: 'NOSUCH'"));
}

TEST_F(SqlIncludeCommand, WithoutCopybookPathNothingChanges) {
    const auto r = run_trellan({"parse", "--errors", program});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["errors"], Json::array());
    // The program has two INCLUDEs but gets one warning: without a search path the unexpanded
    // CustRec is passed over silently, while the SQLCA is still supplied.
    ASSERT_EQ(doc["warnings"].size(), 1u);
    EXPECT_THAT(doc["warnings"][0].get<std::string>(), HasSubstr("IBM's SQLCA record (136 bytes) is supplied"));
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("CUST-REC")));
}

}  // namespace
