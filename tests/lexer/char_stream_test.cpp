// The lexer object's cursor and its character-stream readers.
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

namespace trellan::lexer {
namespace {

using models::SourceLocation;

TEST(CharStream, EmptySource) {
    CobolLexer lexer("");
    EXPECT_TRUE(lexer.lines().empty());
    EXPECT_FALSE(lexer.peek_char());
    EXPECT_FALSE(lexer.advance_char());
    EXPECT_EQ(lexer.current_pos(), 0);
    EXPECT_EQ(lexer.get_current_location(), SourceLocation(1, 1, 1));
    EXPECT_FALSE(lexer.has_errors());
    EXPECT_FALSE(lexer.has_warnings());
    EXPECT_EQ(lexer.filename(), "<string>");
    EXPECT_FALSE(lexer.free_form());
}

TEST(CharStream, OnlyLineFeedStartsACursorLine) {
    CobolLexer lexer("ab\ncd");
    for (int i = 0; i < 3; ++i) lexer.advance_char();
    EXPECT_EQ(lexer.current_pos(), 3);
    EXPECT_EQ(lexer.current_line(), 1);
    EXPECT_EQ(lexer.current_column(), 0);
    EXPECT_EQ(lexer.get_current_location(), SourceLocation(2, 1, 1));

    CobolLexer cr("a\rb");
    EXPECT_EQ(cr.lines().size(), 2u);
    while (cr.advance_char()) {
    }
    EXPECT_EQ(cr.current_line(), 0);
    EXPECT_EQ(cr.current_column(), 3);
    EXPECT_EQ(cr.peek_char(), std::nullopt);

    CobolLexer last("xy");
    last.advance_char();
    EXPECT_EQ(last.peek_char(), U'y');
    // Looking past the end gives nullopt, and neither peek moves the cursor, which stays at 1.
    EXPECT_EQ(last.peek_char(1), std::nullopt);
    EXPECT_EQ(last.current_pos(), 1);
}

TEST(CharStream, CountsCodePoints) {
    // The first two bytes are the UTF-8 form of one code point, so x is one step ahead, and one
    // advance gives position and column 1, not 2.
    CobolLexer lexer("\xC3\xA9x");
    EXPECT_EQ(lexer.peek_char(), U'\u00E9');
    EXPECT_EQ(lexer.peek_char(1), U'x');
    lexer.advance_char();
    EXPECT_EQ(lexer.current_pos(), 1);
    EXPECT_EQ(lexer.current_column(), 1);
}

TEST(CharStream, SkipWhitespaceStopsAtLineFeedFormFeedAndVerticalTab) {
    for (const char* stop : {"\n", "\f", "\v", "X"}) {
        // Space, tab, carriage return and space are skipped, which puts the stop character at
        // position 4.
        CobolLexer lexer(std::string(" \t\r ") + stop);
        lexer.skip_whitespace();
        EXPECT_EQ(lexer.current_pos(), 4) << static_cast<int>(stop[0]);
    }
}

TEST(CharStream, ReadComment) {
    CobolLexer lexer("*> note\nX");
    // The comment ends before the line feed, 7 characters in. A second read at that line feed
    // gives an empty value and does not move.
    const Token t = lexer.read_comment();
    EXPECT_EQ(t.type, TokenType::COMMENT);
    EXPECT_EQ(t.value, "*> note");
    EXPECT_EQ(lexer.peek_char(), U'\n');
    const Token empty = lexer.read_comment();
    EXPECT_EQ(empty.value, "");
    EXPECT_EQ(lexer.current_pos(), 7);
}

struct NumberCase {
    const char* text;
    const char* value;
    std::int64_t stop;  // cursor position after the read
};

class ReadNumericLiteral : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumericLiteral, ValueAndStop) {
    CobolLexer lexer(GetParam().text);
    const Token t = lexer.read_numeric_literal();
    EXPECT_EQ(t.type, TokenType::NUMERIC_LITERAL);
    EXPECT_EQ(t.value, GetParam().value);
    EXPECT_EQ(lexer.current_pos(), GetParam().stop);
    EXPECT_EQ(t.location, SourceLocation(1, 1, 1));
}

// A second point ends the number, as does a point after the exponent: "1.5E3.2" stops at 5. A sign
// counts only directly after E, so "1E+-2" keeps "1E+". The reader wants no digits after E, and
// "E5" consumes nothing but still gives a NUMERIC_LITERAL with an empty value.
INSTANTIATE_TEST_SUITE_P(Table, ReadNumericLiteral,
                         ::testing::Values(NumberCase{"123.45E+6,", "123.45E+6", 9}, NumberCase{"1.2.3", "1.2", 3},
                                           NumberCase{"5. ", "5.", 2}, NumberCase{".5", ".5", 2},
                                           NumberCase{"1e-5", "1e-5", 4}, NumberCase{"1E ", "1E", 2},
                                           NumberCase{"1E+-2", "1E+", 3}, NumberCase{"1E5E", "1E5", 3},
                                           NumberCase{"1.5E3.2", "1.5E3", 5}, NumberCase{"12AB", "12", 2},
                                           NumberCase{"E5", "", 0}));

TEST(CharStream, ReadStringLiteral) {
    CobolLexer lexer("'IT''S' X");
    Token t = lexer.read_string_literal(U'\'');
    EXPECT_EQ(t.value, "IT'S");
    EXPECT_EQ(lexer.peek_char(), U' ');
    EXPECT_FALSE(lexer.has_errors());

    CobolLexer dq("\"A'B\"\"C\"");
    EXPECT_EQ(dq.read_string_literal(U'"').value, "A'B\"C");

    // This reader carries a literal across a line feed, keeps the line feed in the value and moves
    // the cursor to the next line.
    CobolLexer lines("'A\nB'");
    EXPECT_EQ(lines.read_string_literal(U'\'').value, "A\nB");
    EXPECT_EQ(lines.current_line(), 1);

    // The last two quotes are read as a doubled quote, so nothing closes the literal. The error's
    // token value is the opening quote plus the decoded content, 'AB', and not the raw source
    // text.
    CobolLexer open("'AB''");
    t = open.read_string_literal(U'\'');
    EXPECT_EQ(t.value, "AB'");
    ASSERT_TRUE(open.has_errors());
    EXPECT_STREQ(open.get_errors()[0].what(), "Unterminated string literal");
    EXPECT_EQ(open.get_errors()[0].token_value(), "'AB'");
    EXPECT_EQ(open.get_errors()[0].location(), SourceLocation(1, 1, 1));

    CobolLexer lone("'");
    t = lone.read_string_literal(U'\'');
    EXPECT_EQ(t.value, "");
    EXPECT_EQ(lone.get_errors()[0].token_value(), "'");
}

struct IdentifierCase {
    const char* text;
    TokenType kind;
    const char* value;
};

class ReadIdentifier : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(ReadIdentifier, KindAndValue) {
    CobolLexer lexer(GetParam().text);
    const Token t = lexer.read_identifier();
    EXPECT_EQ(t.type, GetParam().kind);
    EXPECT_EQ(t.value, GetParam().value);
}

// Keywords match in either case and the value keeps the spelling of the source. Called directly,
// the reader makes "01" a level number but "5" and "123" identifiers. A character that cannot be
// in a word, such as the parenthesis, gives an empty value.
INSTANTIATE_TEST_SUITE_P(Table, ReadIdentifier,
                         ::testing::Values(IdentifierCase{"move", TokenType::MOVE, "move"},
                                           IdentifierCase{"zeros", TokenType::FIGURATIVE_CONSTANT, "zeros"},
                                           IdentifierCase{"01", TokenType::LEVEL_NUMBER, "01"},
                                           IdentifierCase{"5", TokenType::IDENTIFIER, "5"},
                                           IdentifierCase{"123", TokenType::IDENTIFIER, "123"},
                                           IdentifierCase{"ws-total.", TokenType::IDENTIFIER, "ws-total"},
                                           IdentifierCase{"-", TokenType::IDENTIFIER, "-"},
                                           IdentifierCase{"(", TokenType::IDENTIFIER, ""}));

TEST(CharStream, FigurativeConstantTest) {
    CobolLexer lexer("");
    // Outer blanks and letter case are ignored, but a trailing period is not removed.
    EXPECT_TRUE(lexer._is_figurative_constant(" spaces "));
    EXPECT_TRUE(lexer._is_figurative_constant("High-Value"));
    EXPECT_FALSE(lexer._is_figurative_constant(""));
    EXPECT_FALSE(lexer._is_figurative_constant("SPACE."));
}

}  // namespace
}  // namespace trellan::lexer
