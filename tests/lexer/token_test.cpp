/*
 * Pins down the token kinds, the token's text forms and equality, and the lexer's error type.
 * Kinds are checked as numbers and names at once: selected values are written out by hand, and a
 * walk over the whole range proves that number to name and back is a round trip. Further tests
 * rely on kinds converting to int without a cast, which the maps and sets here need. Tokens and
 * errors are then built directly, with no lexer involved.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_map>

#include "lexer/token.h"

namespace trellan::lexer {
namespace {

using models::SourceLocation;

// The number is written out beside the enumerator so that a kind inserted or moved in the
// enumeration shows up as a changed value.
struct KindCase {
    TokenType kind;
    int value;
    const char* name;
};

class TokenKindValues : public ::testing::TestWithParam<KindCase> {};

TEST_P(TokenKindValues, ValueAndName) {
    const auto& c = GetParam();
    EXPECT_EQ(static_cast<int>(c.kind), c.value);
    EXPECT_EQ(token_type_name(c.kind), c.name);
    EXPECT_EQ(token_type_from_name(c.name), c.kind);
}

// The kinds are numbered without gaps, so an insertion shifts every later one; rows spread over
// the range show roughly where it happened. EOF_ needs its underscore because EOF is a macro of
// the C library, but its name is plain "EOF".
INSTANTIATE_TEST_SUITE_P(
    GroupEdges, TokenKindValues,
    ::testing::Values(KindCase{TokenType::STRING_LITERAL, 1, "STRING_LITERAL"},
                      KindCase{TokenType::IDENTIFIER, 5, "IDENTIFIER"},
                      KindCase{TokenType::PROCEDURE_DIVISION, 10, "PROCEDURE_DIVISION"},
                      KindCase{TokenType::WORKING_STORAGE_SECTION, 17, "WORKING_STORAGE_SECTION"},
                      KindCase{TokenType::FD, 20, "FD"}, KindCase{TokenType::ASSIGN_TO, 22, "ASSIGN_TO"},
                      KindCase{TokenType::STANDARD_1, 37, "STANDARD_1"},
                      KindCase{TokenType::OPTIONAL, 52, "OPTIONAL"}, KindCase{TokenType::PIC, 76, "PIC"},
                      KindCase{TokenType::THEN, 82, "THEN"}, KindCase{TokenType::COMP_3, 88, "COMP_3"},
                      KindCase{TokenType::DISPLAY, 92, "DISPLAY"}, KindCase{TokenType::MOVE, 93, "MOVE"},
                      KindCase{TokenType::CONTINUE, 112, "CONTINUE"}, KindCase{TokenType::USE, 160, "USE"},
                      KindCase{TokenType::DISPLAY_STMT, 167, "DISPLAY_STMT"},
                      KindCase{TokenType::END_OF_PAGE, 179, "END_OF_PAGE"},
                      KindCase{TokenType::EQUAL, 201, "EQUAL"}, KindCase{TokenType::ASSIGN, 213, "ASSIGN"},
                      KindCase{TokenType::PERIOD, 214, "PERIOD"}, KindCase{TokenType::NEWLINE, 223, "NEWLINE"},
                      KindCase{TokenType::EOF_, 224, "EOF"}, KindCase{TokenType::COMMENT, 226, "COMMENT"},
                      KindCase{TokenType::COPY, 233, "COPY"}, KindCase{TokenType::FUNCTION, 235, "FUNCTION"},
                      KindCase{TokenType::LEVEL_NUMBER, 236, "LEVEL_NUMBER"},
                      KindCase{TokenType::INVALID_TOKEN, 237, "INVALID_TOKEN"},
                      KindCase{TokenType::EXEC_TEXT, 238, "EXEC_TEXT"}));

// Names use underscores only, so the source spelling END-OF-PAGE is not a kind name, and the
// lookup does not fold case.
TEST(TokenKinds, NamesAreDistinctUpperCaseAndRoundTrip) {
    std::set<std::string_view> names;
    for (int v = 1; v <= kTokenKindCount; ++v) {
        const auto kind = static_cast<TokenType>(v);
        const std::string_view name = token_type_name(kind);
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_EQ(name.find('-'), std::string_view::npos) << name;
        for (char c : name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << name;
        EXPECT_EQ(token_type_from_name(name), kind);
        names.insert(name);
    }
    // The literal 238 guards the count itself: the loop follows kTokenKindCount and would pass
    // with any smaller value. Below, 0 and 239 are the neighbours just outside the range and have
    // an empty name.
    EXPECT_EQ(names.size(), 238u);
    EXPECT_EQ(token_type_name(static_cast<TokenType>(0)), "");
    EXPECT_EQ(token_type_name(static_cast<TokenType>(239)), "");
    EXPECT_FALSE(token_type_from_name("END-OF-PAGE"));
    EXPECT_FALSE(token_type_from_name("period"));
}

// The lookup by TokenType in a map keyed by int and the comparison with 214 compile only while the
// enumeration converts implicitly; a scoped enumeration would break both.
TEST(TokenKinds, BehaveAsIntegersInMapsAndSets) {
    std::unordered_map<int, std::string> by_value{{214, "period"}};
    EXPECT_EQ(by_value.at(TokenType::PERIOD), "period");
    std::unordered_map<TokenType, int> by_kind{{TokenType::MOVE, 1}};
    EXPECT_EQ(by_kind.count(static_cast<TokenType>(93)), 1u);
    EXPECT_TRUE(TokenType::PERIOD == 214);

    // The members have the values 214, 1 and 237, so both ends of the range are tried. The
    // static_assert also requires that lookup works at compile time.
    constexpr TokenTypeSet set{TokenType::PERIOD, TokenType::STRING_LITERAL, TokenType::INVALID_TOKEN};
    static_assert(set.contains(TokenType::PERIOD));
    EXPECT_TRUE(set.contains(TokenType::STRING_LITERAL));
    EXPECT_TRUE(set.contains(TokenType::INVALID_TOKEN));
    EXPECT_FALSE(set.contains(TokenType::COMMA));
    EXPECT_FALSE(TokenTypeSet{}.contains(TokenType::PERIOD));
    EXPECT_TRUE(TokenTypeSet{}.empty());
}

TEST(Token, TextForms) {
    Token period(TokenType::PERIOD, ".", SourceLocation(1, 5, 1));
    EXPECT_EQ(period.str(), "PERIOD(.)");
    Token total(TokenType::IDENTIFIER, "TOTAL", SourceLocation(3, 8));
    EXPECT_EQ(total.repr(), "Token(IDENTIFIER, 'TOTAL', Line 3, Column 8)");
    EXPECT_EQ(Token(TokenType::EOF_, "", SourceLocation(2, 1, 1)).str(), "EOF()");
    // Values are put in as they are: a newline stays a real line break here, and the quote in IT'S
    // below is not escaped between the quotes of repr.
    EXPECT_EQ(Token(TokenType::NEWLINE, "\n", SourceLocation(1, 1, 1)).str(), "NEWLINE(\n)");
    EXPECT_EQ(Token(TokenType::STRING_LITERAL, "IT'S", SourceLocation(1, 1)).repr(),
              "Token(STRING_LITERAL, 'IT'S', Line 1, Column 1)");
}

// The raw value takes part in equality but in neither text form, so two unequal tokens can print
// alike. A change of line, by contrast, shows in repr.
TEST(Token, EqualityComparesAllFourFields) {
    Token plain(TokenType::STRING_LITERAL, "1F", SourceLocation(1, 8, 1));
    EXPECT_FALSE(plain.raw_value.has_value());
    Token typed = plain;
    typed.raw_value = "X'1F'";
    EXPECT_NE(plain, typed);
    EXPECT_EQ(typed.str(), plain.str());
    EXPECT_EQ(typed.repr(), plain.repr());
    Token moved = plain;
    moved.location = SourceLocation(2, 8, 1);
    EXPECT_NE(moved, plain);
    EXPECT_NE(moved.repr(), plain.repr());
    EXPECT_EQ(Token(TokenType::STRING_LITERAL, "1F", SourceLocation(1, 8, 1)), plain);
}

TEST(LexerError, CarriesLocationAndTokenValue) {
    LexerError e("Unterminated string literal", SourceLocation(4, 12, 1), "'ABC");
    EXPECT_STREQ(e.what(), "Unterminated string literal");
    EXPECT_EQ(e.location(), SourceLocation(4, 12, 1));
    EXPECT_EQ(e.token_value(), "'ABC");
    EXPECT_EQ(e.line_number(), 4);
    EXPECT_EQ(e.column(), 12);
    // The token value is optional and defaults to an empty string.
    LexerError two("Invalid character: ?", SourceLocation(1, 1));
    EXPECT_EQ(two.token_value(), "");
    // Binding to the base class shows that code handling ParseError also receives lexer errors,
    // with the message intact.
    const models::ParseError& base = two;
    EXPECT_EQ(base.message(), "Invalid character: ?");
}

}  // namespace
}  // namespace trellan::lexer
