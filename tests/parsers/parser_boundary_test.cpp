/*
 * Checks the two look-ahead questions that tell a parser where to stop: whether the stream stands
 * at a division header, and whether it stands at END PROGRAM. Both must answer without moving the
 * stream, because the caller still has to read the tokens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/lexer.h"
#include "parsers/divisions/base.h"

using namespace trellan;
using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;
using parsers::divisions::at_division_boundary;
using parsers::divisions::at_end_program;

namespace {

ITokenStream lexed(const std::string& text) {
    // Free form lets the snippets start in column 1.
    auto r = lexer::_tokenize_source(text, "<t>", models::DialectType::IBM_ENTERPRISE, /*free_form=*/true, false);
    return ITokenStream(std::move(r.tokens));
}

struct BoundaryCase {
    const char* text;
    bool expected;
};

class DivisionBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(DivisionBoundary, AnswersWithoutConsuming) {
    ITokenStream s = lexed(GetParam().text);
    const std::size_t before = s.position();
    EXPECT_EQ(at_division_boundary(s), GetParam().expected) << GetParam().text;
    EXPECT_EQ(s.position(), before);
}

// The first word alone does not decide: DATA RECORD and a bare PROCEDURE are no headers, and
// ID-FIELD is a single word. Case and a line break between the two words make no difference.
INSTANTIATE_TEST_SUITE_P(
    Headers, DivisionBoundary,
    ::testing::Values(BoundaryCase{"PROCEDURE DIVISION.", true}, BoundaryCase{"procedure division.", true},
                      BoundaryCase{"ID DIVISION.", true}, BoundaryCase{"IDENTIFICATION DIVISION.", true},
                      BoundaryCase{"ENVIRONMENT DIVISION.", true}, BoundaryCase{"DATA DIVISION.", true},
                      BoundaryCase{"PROCEDURE\n  DIVISION.", true}, BoundaryCase{"PROCEDURE.", false},
                      BoundaryCase{"DATA RECORD IS R.", false}, BoundaryCase{"ID-FIELD PIC X.", false},
                      BoundaryCase{"", false}));

TEST(DivisionBoundary, KindAloneCountsAndOneTokenHeader) {
    // The token's type is enough here, though its value is just "ID" and no DIVISION follows.
    ITokenStream by_kind({Token(TokenType::IDENTIFICATION_DIVISION, "ID", models::SourceLocation(1, 8))});
    EXPECT_TRUE(at_division_boundary(by_kind));
    // The reverse case: a plain identifier whose value holds both words.
    ITokenStream one_value({Token(TokenType::IDENTIFIER, "Procedure Division", models::SourceLocation(1, 8))});
    EXPECT_TRUE(at_division_boundary(one_value));
    ITokenStream empty;
    EXPECT_FALSE(at_division_boundary(empty));
}

TEST(EndProgram, SeenWithoutConsuming) {
    ITokenStream s = lexed("end program PROG1.");
    EXPECT_TRUE(at_end_program(s));
    EXPECT_EQ(s.position(), 0u);
    // Begins with END but closes a statement, not a program.
    ITokenStream other = lexed("END-IF.");
    EXPECT_FALSE(at_end_program(other));
}

}  // namespace
