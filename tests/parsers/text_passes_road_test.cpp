// The text passes as the parse road runs them: comment-entries, floating
// comments, DECIMAL-POINT IS COMMA and missing copybooks, on small programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "models/division.h"
#include "parsers/parse_with_expansion.h"
#include "parsers/parser.h"
#include "preprocess/errors.h"

namespace trellan::parsers {
namespace {

using ::testing::HasSubstr;
using platform::Json;

// Entries whose free text resembles code: an unpaired apostrophe, the word COPY after a comma, a
// first line without a period that runs on to the next, and a quoted word. Read as ordinary COBOL,
// they could open a literal or ask for a copybook.
const std::string kIdentification = "       IDENTIFICATION DIVISION.\n"
                                    "       PROGRAM-ID. ENTRIES.\n"
                                    "       AUTHOR. JOHN O'BRIEN.\n"
                                    "       INSTALLATION. HEAD OFFICE, COPY CENTRE.\n"
                                    "       DATE-WRITTEN. 2024-01-01\n"
                                    "           AND LATER.\n"
                                    "       SECURITY. \"NONE\".\n";
const std::string kProcedure = "       PROCEDURE DIVISION.\n       MAIN-P.\n           GOBACK.\n";

TEST(CommentEntriesRoad, TextIsKeptAsWrittenWithNoWarningOrCopy) {
    const ParseResult r = parse_cobol(kIdentification + kProcedure);
    ASSERT_TRUE(r.ast);
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    EXPECT_TRUE(r.warnings.empty()) << ::testing::PrintToString(r.warnings);
    const models::CobolDivision* id = r.ast->identification_division();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->get_metadata("author"), "JOHN O'BRIEN");
    EXPECT_EQ(id->get_metadata("installation"), "HEAD OFFICE, COPY CENTRE");
    // The two source lines are joined by one blank and the closing period is dropped. The quotes
    // of the SECURITY entry below are kept as part of its text.
    EXPECT_EQ(id->get_metadata("date_written"), "2024-01-01 AND LATER");
    EXPECT_EQ(id->get_metadata("security"), "\"NONE\"");
}

// Runs the same program with copybook expansion on. The directory holds only X.cpy, so taking COPY
// CENTRE for a statement would look for a member that is not there.
TEST(CommentEntriesRoad, NoCopybookIsLookedUpForThem) {
    trellan_test::ScratchDir dir;
    dir.write("copy/X.cpy", "      * nothing\n");
    const ParseResult r = parse_cobol_with_expansion(kIdentification + kProcedure, "p.cbl", {dir.at("copy")});
    ASSERT_TRUE(r.ast);
    EXPECT_EQ(r.ast->identification_division()->get_metadata("installation"), "HEAD OFFICE, COPY CENTRE");
}

TEST(FloatingCommentsRoad, NoCopyIsExpandedFromAComment) {
    trellan_test::ScratchDir dir;
    // The member does exist, so a COPY taken from the comment would succeed and show up as FROM-A
    // in the tree. Looking for B as well shows that the code before the comment marker survived.
    dir.write("copy/A.cpy", "       01  FROM-A PIC X.\n");
    const std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. C1.\n       DATA DIVISION.\n"
                             "       WORKING-STORAGE SECTION.\n       01  B PIC X. *> was: COPY A.\n" +
                             kProcedure;
    const ParseResult r = parse_cobol_with_expansion(text, "p.cbl", {dir.at("copy")});
    ASSERT_TRUE(r.ast);
    const Json doc = r.ast->to_dict();
    EXPECT_THAT(doc.dump(), Not(HasSubstr("FROM-A")));
    EXPECT_THAT(doc.dump(), HasSubstr("\"B\""));
}

TEST(DecimalPointCommaRoad, TheMoveOfTheNistProgramIsOneStatement) {
    // Under DECIMAL-POINT IS COMMA, 211113411,114311112 is one numeric literal. Split at the
    // comma, it would be two sending operands, and the MOVE would no longer hold the number as
    // written.
    const std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DP.\n       ENVIRONMENT DIVISION.\n"
                             "       CONFIGURATION SECTION.\n       SPECIAL-NAMES.\n"
                             "           DECIMAL-POINT IS COMMA.\n"
                             "       PROCEDURE DIVISION.\n       MAIN-P.\n"
                             "           MOVE    211113411,114311112 TO LONG-NUMBER.\n";
    const ParseResult r = parse_cobol(text);
    ASSERT_TRUE(r.ast);
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    // Other warnings are tolerated; only one that mentions "Unsupported" fails the test, as a
    // leftover piece of the MOVE might produce.
    for (const std::string& w : r.warnings) EXPECT_THAT(w, Not(HasSubstr("Unsupported"))) << w;
    const auto moves = r.ast->find_all_by_type("MoveStatement");
    ASSERT_EQ(moves->size(), 1u);
    EXPECT_THAT((*moves)[0]->to_dict().dump(), HasSubstr("211113411,114311112"));
}

TEST(MissingCopybookRoad, KeptMembersBecomeErrorsAheadOfTheParsers) {
    trellan_test::ScratchDir dir;
    dir.write("copy/HERE.cpy", "       01  HERE-A PIC 9.\n");
    const std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. M1.\n       DATA DIVISION.\n"
                             "       WORKING-STORAGE SECTION.\n       COPY GONE1.\n       COPY HERE.\n"
                             "           COPY GONE2\n               SUPPRESS.\n" +
                             kProcedure;
    ExpansionParseSettings settings;
    // Makes a missing member an error in the result instead of an exception, so expansion goes on
    // to the later COPY statements.
    settings.keep_missing_copybooks = true;
    // The callback gets the text after expansion and does the actual parse; its result comes back
    // with the copybook errors added.
    const ParseResult r = parse_with_expansion(text, "p.cbl", {dir.at("copy")}, settings,
                                               [](std::string t, const std::string&) { return parse_cobol(t); });
    // A tree is still built although success is false, and it contains HERE-A from the copybook
    // that was found.
    ASSERT_TRUE(r.ast);
    EXPECT_FALSE(r.success);
    ASSERT_EQ(r.errors.size(), 2u) << r.errors_text();
    EXPECT_THAT(error_text(r.errors[0]), HasSubstr("Copybook not found: 'GONE1'"));
    EXPECT_THAT(error_text(r.errors[0]), HasSubstr("at line 5"));
    EXPECT_THAT(error_text(r.errors[1]), HasSubstr("Copybook not found: 'GONE2'"));
    EXPECT_THAT(error_text(r.errors[1]), HasSubstr("at line 7"));
    EXPECT_THAT(r.ast->to_dict().dump(), HasSubstr("HERE-A"));
    // Both kept statements were blanked by the parse, with its warning.
    int omitted = 0;
    // Each warning adds 1 if it contains the phrase and 0 if not, so the total is one per kept
    // COPY statement.
    for (const std::string& w : r.warnings) omitted += w.find("was not expanded") != std::string::npos;
    EXPECT_EQ(omitted, 2);
    // Without the setting the member still ends the road.
    EXPECT_THROW(parse_with_expansion(text, "p.cbl", {dir.at("copy")}, ExpansionParseSettings{},
                                      [](std::string t, const std::string&) { return parse_cobol(t); }),
                 preprocess::CopybookNotFoundError);
}

}  // namespace
}  // namespace trellan::parsers
