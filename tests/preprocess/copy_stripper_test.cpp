/*
 * Checks that COPY statements still present in the text are overwritten with spaces and reported.
 * Blanking keeps line breaks and character positions, so whatever follows a statement stays on its
 * line and column. Messages are appended to an optional list: first one per statement in text
 * order, then those about missing periods. The helper functions build the exact expected wording,
 * and bad statements are tested for not hiding good ones after them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/copy_stripper.h"

namespace tp = trellan::preprocess;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The member is named as the source spells it; "copy b" is reported with a lower-case b.
std::string omitted(const std::string& member) {
    return "COPY " + member + " was not expanded; its content is omitted from the parsed program";
}

TEST(StripUnexpandedCopy, TextWithoutCopyComesBackUnchanged) {
    std::vector<std::string> warnings;
    const std::string text = "MOVE A TO B.\nDISPLAY 'COP Y'.\n";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings), text);
    EXPECT_THAT(warnings, IsEmpty());
}

TEST(StripUnexpandedCopy, CopyInsideLiteralOrLongerWordStays) {
    std::vector<std::string> warnings;
    // COPY counts as a statement just where it is a whole word outside a literal, so
    // COPYBOOK-NAME, XCOPY and the quoted text all stay.
    const std::string text = "MOVE COPYBOOK-NAME TO XCOPY.\nDISPLAY 'COPY A.'.";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings), text);
    EXPECT_THAT(warnings, IsEmpty());
}

TEST(StripUnexpandedCopy, BlanksTheStatementAndNamesIt) {
    // The entry already in the list must survive, which shows that messages are appended.
    std::vector<std::string> warnings{"before"};
    const std::string text = "       COPY ABC.\n       MOVE A TO B.";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings),
              "       " + std::string(9, ' ') + "\n       MOVE A TO B.");
    EXPECT_THAT(warnings, ElementsAre("before", omitted("ABC")));
}

TEST(StripUnexpandedCopy, MultiLineReplacingKeepsLinesAndColumns) {
    // The period after Y lies inside pseudo-text between == marks and does not end the statement;
    // the one after SUPPRESS does. The blanked parts are 25, 20 and 15 characters long, one per
    // line.
    const std::string text =
        "01 A. COPY BOOK REPLACING ==X==\r\n"
        "   BY ==MOVE 1 TO Y.\n"
        "   == SUPPRESS. 01 B.\n"
        "01 C.";
    const std::string got = tp::strip_unexpanded_copy_statements(text);
    EXPECT_EQ(got,
              "01 A. " + std::string(25, ' ') + "\r\n" + std::string(20, ' ') + "\n" + std::string(15, ' ') +
                  " 01 B.\n01 C.");
    // Sizes match because the text is ASCII; a blanked multi-byte character would shorten the byte
    // count.
    EXPECT_EQ(got.size(), text.size());
}

std::string unreadable(const std::string& what, int line) {
    return what + " at line " + std::to_string(line) +
           " could not be read and was blanked whole; nothing of it reaches the parser";
}

// This message comes in addition to the "could not be read" one for the same statement, and the
// expected lists place it after all per-statement messages.
std::string no_period(const std::string& member, int line) {
    return "<main>: COPY " + member + " at line " + std::to_string(line) +
           " has no terminating period (or is followed by unexpected tokens) and was NOT expanded \u2014 its content "
           "is missing from the parsed program";
}

TEST(StripUnexpandedCopy, TwoStatementsThenLexerWarnings) {
    std::vector<std::string> warnings;
    // COPY C has no period of its own: the statement runs to the next one.
    const std::string text = "COPY A. copy b.\nCOPY C\nMOVE 1 TO X.";
    const std::string got = tp::strip_unexpanded_copy_statements(text, &warnings);
    // The space between the two statements on the first line was there already. Blanking COPY C
    // runs on over MOVE 1 TO X. to its period, 6 and then 12 characters, with the line break kept.
    EXPECT_EQ(got, std::string(15, ' ') + "\n" + std::string(6, ' ') + "\n" + std::string(12, ' '));
    EXPECT_THAT(warnings, ElementsAre(omitted("A"), omitted("b"), unreadable("COPY C", 2), no_period("C", 2)));
}

TEST(StripUnexpandedCopy, DroppedStatementIsBlankedWithBothMessages) {
    std::vector<std::string> warnings;
    const std::string text = "COPY A";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings), std::string(6, ' '));
    EXPECT_THAT(warnings, ElementsAre(unreadable("COPY A", 1), no_period("A", 1)));
}

TEST(StripUnexpandedCopy, WithoutWarningListBlanksAlike) {
    const std::string text = "COPY A. COPY B";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text), std::string(14, ' '));
}

TEST(StripUnexpandedCopy, BlanksCharactersNotBytes) {
    const std::string text = "COPY \xC3\xA9\xC3\xA9. X";
    // The statement is eight characters in ten bytes, so eight spaces replace it.
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text), std::string(8, ' ') + " X");
}

// The bad inputs of the COPY scan: none hides a later statement, each is
// blanked and reported with its line.
TEST(StripUnexpandedCopy, BadInputHidesNoLaterStatement) {
    struct Case {
        std::string text;
        std::vector<std::string> warnings;
    };
    // An unfinished COPY A ends where the next COPY begins, so B still gets its ordinary message.
    // In the third row the apostrophe stands in a *> comment and must not open a literal that
    // would swallow COPY B.
    const std::vector<Case> cases{
        {"COPY A REPLACING ==X== BY ==Y==\nCOPY B.", {unreadable("COPY A", 1), omitted("B"), no_period("A", 1)}},
        {"COPY A 'X'.\nCOPY B.", {unreadable("COPY A", 1), omitted("B"), no_period("A", 1)}},
        {"MOVE 1 TO X. *> it's\nCOPY B.", {omitted("B")}},
        {"COPY A\nCOPY B.", {unreadable("COPY A", 1), omitted("B"), no_period("A", 1)}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const std::string got = tp::strip_unexpanded_copy_statements(c.text, &warnings);
        // "COPY B." is seven characters and ends each text, so seven closing spaces show that it
        // was found and blanked.
        EXPECT_EQ(got.substr(got.size() - 7), std::string(7, ' ')) << c.text;
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
}

}  // namespace
