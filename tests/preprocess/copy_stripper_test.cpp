#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/copy_stripper.h"

namespace tp = trellan::preprocess;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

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
    const std::string text = "MOVE COPYBOOK-NAME TO XCOPY.\nDISPLAY 'COPY A.'.";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings), text);
    EXPECT_THAT(warnings, IsEmpty());
}

TEST(StripUnexpandedCopy, BlanksTheStatementAndNamesIt) {
    std::vector<std::string> warnings{"before"};
    const std::string text = "       COPY ABC.\n       MOVE A TO B.";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings),
              "       " + std::string(9, ' ') + "\n       MOVE A TO B.");
    EXPECT_THAT(warnings, ElementsAre("before", omitted("ABC")));
}

TEST(StripUnexpandedCopy, MultiLineReplacingKeepsLinesAndColumns) {
    const std::string text =
        "01 A. COPY BOOK REPLACING ==X==\r\n"
        "   BY ==MOVE 1 TO Y.\n"
        "   == SUPPRESS. 01 B.\n"
        "01 C.";
    const std::string got = tp::strip_unexpanded_copy_statements(text);
    EXPECT_EQ(got,
              "01 A. " + std::string(25, ' ') + "\r\n" + std::string(20, ' ') + "\n" + std::string(15, ' ') +
                  " 01 B.\n01 C.");
    EXPECT_EQ(got.size(), text.size());
}

TEST(StripUnexpandedCopy, TwoStatementsThenLexerWarnings) {
    std::vector<std::string> warnings;
    const std::string text = "COPY A. copy b.\nCOPY C\nMOVE 1 TO X.";
    const std::string got = tp::strip_unexpanded_copy_statements(text, &warnings);
    EXPECT_EQ(got, std::string(15, ' ') + "\nCOPY C\nMOVE 1 TO X.");
    EXPECT_THAT(warnings,
                ElementsAre(omitted("A"), omitted("b"),
                            "<main>: COPY C at line 2 has no terminating period (or is followed by unexpected tokens) "
                            "and was NOT expanded \u2014 its content is missing from the parsed program"));
}

TEST(StripUnexpandedCopy, DroppedStatementOnlyGetsTheLexerMessage) {
    std::vector<std::string> warnings;
    const std::string text = "COPY A";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text, &warnings), text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("<main>: ", 0), 0u);
}

TEST(StripUnexpandedCopy, WithoutWarningListBlanksAlike) {
    const std::string text = "COPY A. COPY B";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text), std::string(7, ' ') + " COPY B");
}

TEST(StripUnexpandedCopy, BlanksCharactersNotBytes) {
    const std::string text = "COPY \xC3\xA9\xC3\xA9. X";
    EXPECT_EQ(tp::strip_unexpanded_copy_statements(text), std::string(8, ' ') + " X");
}

// The bad inputs of the COPY scan: none hides a later statement, each is
// reported with its line.
TEST(StripUnexpandedCopy, BadInputHidesNoLaterStatement) {
    struct Case {
        std::string text;
        std::string warning_prefix;
    };
    const std::vector<Case> cases{
        {"COPY A REPLACING ==X== BY ==Y==\nCOPY B.", "<main>: COPY A at line 1 has no terminating period"},
        {"COPY A 'X'.\nCOPY B.", "<main>: COPY A at line 1 has no terminating period"},
        {"MOVE 1 TO X. *> it's\nCOPY B.", "<main>: unterminated literal at line 1"},
        {"COPY A\nCOPY B.", "<main>: COPY A at line 1 has no terminating period"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const std::string got = tp::strip_unexpanded_copy_statements(c.text, &warnings);
        EXPECT_EQ(got.substr(got.size() - 7), std::string(7, ' ')) << c.text;
        ASSERT_EQ(warnings.size(), 2u) << c.text;
        EXPECT_EQ(warnings[0], omitted("B"));
        EXPECT_EQ(warnings[1].rfind(c.warning_prefix, 0), 0u) << warnings[1];
    }
}

}  // namespace
