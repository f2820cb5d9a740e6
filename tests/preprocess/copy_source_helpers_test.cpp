/*
 * Checks the line-level helpers that prepare fixed-format COBOL text: cutting the sequence and
 * identification areas, finding and blanking comment lines, counting quotes and joining
 * continuation lines. Each helper is called directly with small strings, mostly from tables of
 * cases. Two rules recur throughout: columns and offsets count characters rather than UTF-8 bytes,
 * and line breaks keep their own form.
 */
#include <gtest/gtest.h>

#include <string>

#include "preprocess/source_helpers.h"

namespace tp = trellan::preprocess;

namespace {

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// ---------------------------------------------------------------- strip_sequence_area

struct StripCase {
    const char* name;
    std::string input;
    std::string expected;
};

class StripSequenceAreaTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripSequenceAreaTest, CutsColumnsOneToSixAndFromSeventyThree) {
    EXPECT_EQ(tp::strip_sequence_area(GetParam().input), GetParam().expected);
}

// Columns 1-6, 66 characters of program text, then columns 73-80.
const std::string kEighty = "000100" + std::string(" ") + repeat('A', 65) + "XIDENTIF";

// Each line is cut on its own, and form feed and vertical tab end a line too. In
// "crlf_kept_after_72" the 72 letters lose six and NEXT000 keeps just its seventh character, "0".
// In "emptied_line_between_cr_and_lf" the middle line "12" is left as one space. The last row
// drops six two-byte letters, which a byte count would cut in half way through.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripSequenceAreaTest,
    ::testing::Values(
        StripCase{"eighty_chars", kEighty, " " + repeat('A', 65)},
        StripCase{"ten_chars", "123456 ABC", " ABC"},
        StripCase{"seven_chars", "123456*", "*"},
        // A line that holds nothing but a sequence number becomes empty, so
        // it cannot turn into program text later.
        StripCase{"sequence_number_only", "000100", ""},
        StripCase{"short_line", "12", ""},
        StripCase{"empty", "", ""},
        StripCase{"line_count_kept", "000100\n000200 MOVE\n\n", "\n MOVE\n\n"},
        StripCase{"crlf_kept_after_72", std::string(72, 'x') + "\r\nNEXT000", std::string(66, 'x') + "\r\n0"},
        StripCase{"crlf_kept_short", "123456 AB\r\n", " AB\r\n"},
        // Emptying the line between a lone CR and an LF must not fuse them
        // into one CR LF break.
        StripCase{"emptied_line_between_cr_and_lf", "1234567\r12\n12345678", "7\r \n78"},
        StripCase{"other_line_breaks", "123456 A\f123456 B\v123456 C", " A\f B\v C"},
        StripCase{"unicode_counts_characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9X",
                  " \xC3\xA9X"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- comments

struct CommentCase {
    std::string line;
    bool comment;
};

class IsCommentLineTest : public ::testing::TestWithParam<CommentCase> {};

// The character at offset 6 decides: '*', '/' and 'D' in either case mark a comment, while '-'
// marks a continuation and does not. A tab counts as one character, so six tabs put the star in
// column seven. A line of six characters has no indicator and is no comment.
TEST_P(IsCommentLineTest, LooksAtColumnSeven) {
    EXPECT_EQ(tp::is_comment_line(GetParam().line), GetParam().comment) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Cases, IsCommentLineTest,
                         ::testing::Values(CommentCase{"123456*", true}, CommentCase{"123456", false},
                                           CommentCase{"      /  EJECT", true}, CommentCase{"      D DISPLAY", true},
                                           CommentCase{"      d display", true},
                                           CommentCase{"      -  'CONT'", false},
                                           CommentCase{"       * not a comment", false},
                                           CommentCase{"\t\t\t\t\t\t*", true}, CommentCase{"", false}));

TEST(RemoveCommentLines, BlanksCommentLinesOnly) {
    const std::string comment = "000100* " + repeat('C', 32);  // 40 characters
    ASSERT_EQ(comment.size(), 40u);
    const std::string input = "000000 MOVE A TO B.\n" + comment + "\r\n000200 COPY X.";
    // The comment becomes 40 spaces and its CR LF stays, so line numbers and offsets of the text
    // after it still hold.
    EXPECT_EQ(tp::remove_comment_lines(input), "000000 MOVE A TO B.\n" + repeat(' ', 40) + "\r\n000200 COPY X.");
}

TEST(RemoveCommentLines, TextWithoutCommentsComesBackIdentical) {
    const std::string input = "000100 MOVE A TO B.\n000200 DISPLAY 'X'.\n";
    EXPECT_EQ(tp::remove_comment_lines(input), input);
    EXPECT_EQ(tp::remove_comment_lines(""), "");
}

TEST(RemoveCommentLines, BlanksByCharacterNotByte) {
    // Seven ASCII characters and two accented letters make nine spaces, although the input has
    // eleven bytes.
    EXPECT_EQ(tp::remove_comment_lines("123456*\xC3\xA9\xC3\xA9"), repeat(' ', 9));
}

// ---------------------------------------------------------------- quotes

struct QuoteCase {
    std::string text;
    char quote;
    std::size_t count;
};

class CountUnmatchedQuotesTest : public ::testing::TestWithParam<QuoteCase> {};

// Adjacent quotes of the asked kind cancel in pairs from the left, and what remains is counted.
// "ABC"" has three quotes, of which the last two cancel, leaving 1; 'IT''S' keeps its outer two.
// An opening and a closing quote apart from each other are therefore not a pair here.
TEST_P(CountUnmatchedQuotesTest, PairsAreTakenGreedily) {
    EXPECT_EQ(tp::count_unmatched_quotes(GetParam().text, GetParam().quote), GetParam().count) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CountUnmatchedQuotesTest,
                         ::testing::Values(QuoteCase{"\"\"", '"', 0}, QuoteCase{"\"\"\"", '"', 1},
                                           QuoteCase{"\"ABC\"\"", '"', 1}, QuoteCase{"'", '"', 0},
                                           QuoteCase{"'IT''S'", '\'', 2}, QuoteCase{"", '\'', 0}));

TEST(IsWithinStringLiteral, LooksAtTheCurrentLineOnly) {
    const std::string s = "DISPLAY \"COPY";
    // Offset 9 is the C of COPY, with one double quote before it on the line; an odd count means
    // the position is inside a literal.
    EXPECT_TRUE(tp::is_within_string_literal(s, 9, 13));
    EXPECT_FALSE(tp::is_within_string_literal("DISPLAY \"X\" COPY", 12, 16));
    // The open quote before the line break does not carry over: the count starts again after the
    // newline, and in the next check after a form feed.
    EXPECT_FALSE(tp::is_within_string_literal("DISPLAY \"X\nCOPY", 11, 15));
    EXPECT_FALSE(tp::is_within_string_literal("DISPLAY \"X\fCOPY", 11, 15));
    // An odd apostrophe count alone is enough.
    EXPECT_TRUE(tp::is_within_string_literal("MOVE \"\" 'A COPY", 11, 0));
    // match_end never changes the answer.
    EXPECT_EQ(tp::is_within_string_literal(s, 9, 0), tp::is_within_string_literal(s, 9, 999));
    // Past the end behaves as the end of the text.
    EXPECT_TRUE(tp::is_within_string_literal(s, 500, 500));
    // Offsets count characters.
    EXPECT_TRUE(tp::is_within_string_literal("\xC3\xA9\xC3\xA9 'X", 4, 4));
    // The apostrophe itself is at offset 3, and the count covers just the text before the given
    // offset, so the position of the opening quote is still outside the literal.
    EXPECT_FALSE(tp::is_within_string_literal("\xC3\xA9\xC3\xA9 'X", 3, 3));
}

// ---------------------------------------------------------------- continuation merge

struct MergeCase {
    const char* name;
    std::string input;
    // Zero-based offset of the continuation mark: 6 for column seven, 0 for text whose sequence
    // area is already cut.
    std::size_t indicator;
    std::string expected;
};

class NormalizeContinuationTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(NormalizeContinuationTest, MergesContinuationLines) {
    EXPECT_EQ(tp::normalize_continuation_lines(GetParam().input, GetParam().indicator), GetParam().expected);
}

// A '-' at the indicator joins the line to the one before and drops everything up to and including
// the mark. For a split word, blanks on both sides of the join go: "ABC   " and "    DEF" give
// ABCDEF. Inside an open literal, a quote that reopens it on the next line is dropped with the
// blanks before it; without such a quote those blanks are literal content and stay. A continuation
// with no line before it stands as its own line, and an empty one still trims the blanks that end
// the previous line.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeContinuationTest,
    ::testing::Values(
        MergeCase{"word_rejoined", "000100 MOVE ABC   \n000200-    DEF TO X.", 6, "000100 MOVE ABCDEF TO X."},
        MergeCase{"literal_rejoined", "000100 DISPLAY \"ABC   \n000200-    \"DEF\".", 6,
                  "000100 DISPLAY \"ABCDEF\"."},
        MergeCase{"apostrophe_literal", "       MOVE 'AB\n      -    'CD' TO X", 6, "       MOVE 'ABCD' TO X"},
        MergeCase{"literal_without_quote_keeps_spaces", "       DISPLAY \"ABC\n      -    DEF\"", 6,
                  "       DISPLAY \"ABC    DEF\""},
        MergeCase{"first_line_continuation", "      -ABC\nX", 6, "ABC\nX"},
        MergeCase{"empty_continuation_trims", "       A   \n      -", 6, "       A"},
        MergeCase{"identification_area_kept", "       A\n      -B" + std::string(70, ' ') + "SEQ", 6,
                  "       AB" + std::string(70, ' ') + "SEQ"},
        MergeCase{"indicator_zero", " MOVE A\n-B TO C\n-\n D", 0, " MOVE AB TO C\n D"},
        MergeCase{"chain", "X\n-Y\n-Z\nW", 0, "XYZ\nW"},
        MergeCase{"no_continuation_unchanged", "A\nB\n", 0, "A\nB\n"},
        MergeCase{"crlf_lines", "A  \r\n-B\r\nC", 0, "AB\r\nC"},
        MergeCase{"empty", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackSourceLocation, ReturnsItsArgumentsPaired) {
    // The two numbers differ so that a swap of them would show.
    const auto entry = tp::track_source_location(12, "BOOK.cpy", 3);
    EXPECT_EQ(entry.first, 12);
    EXPECT_EQ(entry.second.first, "BOOK.cpy");
    EXPECT_EQ(entry.second.second, 3);
}

// Read as a zero-based offset, 72 is one past the last code character, which stands at offset 71.
TEST(FixedFormatConstants, CodeEndsAtColumnSeventyTwo) { EXPECT_EQ(tp::FIXED_FORMAT_CODE_END_COLUMN, 72u); }

}  // namespace
