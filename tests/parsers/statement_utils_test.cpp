/*
 * Checks the helpers that statement parsers share: collecting EXEC text, reading operands,
 * spotting statement and paragraph boundaries, and reporting errors. Each test turns a short
 * source into a token stream, calls helpers that move its cursor, and checks the returned value
 * and often the token the cursor is left on. Calls on one stream depend on their order, since each
 * starts where the previous one stopped. Warnings and errors are observed through a recording
 * host, attached to the stream or to a parse context.
 */
#include <gtest/gtest.h>

#include "parsers/statements/utils.h"
#include "procedure_test_util.h"

using namespace trellan;
using namespace trellan::parsers::statements;
using trellan::testing::stream_of;

namespace {

struct SqlTextCase {
    const char* source;
    const char* expected;
};

class CollectExecSqlText : public ::testing::TestWithParam<SqlTextCase> {};

TEST_P(CollectExecSqlText, KeepsHostVariablesAndQualifiedNames) {
    auto s = stream_of(GetParam().source);
    EXPECT_EQ(collect_exec_sql_text(s), GetParam().expected);
    // The period after END-EXEC stays for the statement loop.
    ASSERT_NE(s.peek(), nullptr);
    EXPECT_EQ(s.peek()->value, ".");
}

// The default form closes up colons and dots, so :WS-ID and SCHEMA.TAB come back whole, and a
// doubled quote stays doubled. The last case keeps the line break after "-- note"; joined with a
// blank, FROM T would become part of the SQL comment.
INSTANTIATE_TEST_SUITE_P(
    Forms, CollectExecSqlText,
    ::testing::Values(SqlTextCase{"SELECT A INTO :WS-ID FROM T WHERE B = :WS-B END-EXEC.",
                                  "SELECT A INTO :WS-ID FROM T WHERE B = :WS-B"},
                      SqlTextCase{"SELECT * FROM SCHEMA.TAB END-EXEC.", "SELECT * FROM SCHEMA.TAB"},
                      SqlTextCase{"FETCH C1 INTO :WS-REC.FIELD END-EXEC.", "FETCH C1 INTO :WS-REC.FIELD"},
                      SqlTextCase{"SELECT 'IT''S' FROM T END-EXEC.", "SELECT 'IT''S' FROM T"},
                      SqlTextCase{"SELECT A -- note\n FROM T\n END-EXEC.", "SELECT A -- note\nFROM T"}));

TEST(CollectExecText, PlainFormJoinsWithBlanks) {
    auto s = stream_of("MAP('M1') MAPSET(:X) ERASE END-EXEC.");
    // Plain puts one blank between all tokens, so :X comes back as ": X", where the default form
    // would keep it joined.
    EXPECT_EQ(collect_exec_sql_text(s, ExecTextForm::Plain), "MAP ( 'M1' ) MAPSET ( : X ) ERASE");
}

TEST(CollectExecText, MissingEndExecStopsAtParagraphAndWarns) {
    trellan::testing::RecordingHost host;
    auto s = stream_of("SELECT A FROM T.\nNEXT-PARA.\n    DISPLAY 'X'.");
    s.host = &host;
    // With no END-EXEC the text runs through the period after T and ends before the paragraph
    // header. NEXT-PARA stays unread, so the paragraph is not swallowed by the EXEC block.
    EXPECT_EQ(collect_exec_sql_text(s), "SELECT A FROM T.");
    ASSERT_NE(s.peek(), nullptr);
    EXPECT_EQ(s.peek()->value, "NEXT-PARA");
    EXPECT_EQ(host.warnings.size(), 1u);
}

TEST(Operands, ConsumeOperandForms) {
    // One stream read left to right: subscripts, a sign, ALL, a chain of OF and IN, and function
    // arguments each belong to the operand they follow or introduce. TO starts no operand, so the
    // last call returns nothing and leaves it in place.
    auto s = stream_of("WS-T (I, J) -1 'AB' ALL 'X' A OF B IN C FUNCTION LENGTH (X) ZERO TO");
    EXPECT_EQ(consume_operand(s).value(), "WS-T ( I , J )");
    EXPECT_EQ(consume_operand(s).value(), "-1");
    EXPECT_EQ(consume_operand(s).value(), "'AB'");
    EXPECT_EQ(consume_operand(s).value(), "ALL 'X'");
    EXPECT_EQ(consume_operand(s).value(), "A OF B IN C");
    EXPECT_EQ(consume_operand(s).value(), "FUNCTION LENGTH ( X )");
    EXPECT_EQ(consume_operand(s).value(), "ZERO");
    EXPECT_FALSE(consume_operand(s).has_value());
    EXPECT_EQ(peek_value_upper(s), "TO");
}

TEST(Operands, ArithmeticOperandsStopAtStopWord) {
    // The comma and the line break separate operands without appearing in the list. GIVING is
    // returned as the stop word but not consumed, so the caller can still read it.
    auto s = stream_of("A, B (1)\n 3 GIVING C");
    auto [ops, stop] = parse_arithmetic_operands(s, {"TO", "GIVING"});
    EXPECT_EQ(ops, (std::vector<std::string>{"A", "B ( 1 )", "3"}));
    EXPECT_EQ(stop, "GIVING");
    EXPECT_EQ(s.peek()->value, "GIVING");
    auto s2 = stream_of("A B MOVE");
    // MOVE is not in the stop set, yet it ends the list and is returned as the stop, because a
    // verb begins the next statement.
    auto [ops2, stop2] = parse_arithmetic_operands(s2, {"TO"});
    EXPECT_EQ(ops2.size(), 2u);
    EXPECT_EQ(stop2, "MOVE");
    EXPECT_EQ(consume_keyword_and_operand(s2, "GIVING"), std::nullopt);
    // Only one operand is taken after the keyword: the result is X, not "X Y".
    auto s3 = stream_of("GIVING X Y");
    EXPECT_EQ(consume_keyword_and_operand(s3, "GIVING").value(), "X");
}

TEST(Boundaries, StatementAndParagraphBoundaries) {
    // Positions 0 to 4 are MOVE, END-IF, ELSE, X and the period; only the plain word X is no
    // boundary. A null token, as peeking past the end gives, counts as one.
    auto s = stream_of("MOVE END-IF ELSE X . NOTE");
    EXPECT_TRUE(is_statement_boundary(s.peek(0)));
    EXPECT_TRUE(is_statement_boundary(s.peek(1)));
    EXPECT_TRUE(is_statement_boundary(s.peek(2)));
    EXPECT_FALSE(is_statement_boundary(s.peek(3)));
    EXPECT_TRUE(is_statement_boundary(s.peek(4)));
    EXPECT_TRUE(is_statement_boundary(nullptr));

    auto p = stream_of("PARA-1.");
    EXPECT_TRUE(looks_like_paragraph_boundary(p));
    // Indented past area A: an operand followed by the sentence period.
    auto q = stream_of("            WS-EOF.");
    EXPECT_FALSE(looks_like_paragraph_boundary(q));
    // A verb alone before a period is a statement.
    auto e = stream_of("EXIT.");
    EXPECT_FALSE(looks_like_paragraph_boundary(e));
    // A known data (or condition) name is an operand.
    auto k = stream_of("WS-EOF.");
    auto names = std::make_shared<parsers::framework::NameSet>(parsers::framework::NameSet{"WS-EOF"});
    parsers::framework::ParseContext ctx(nullptr, nullptr, names);
    // The stream keeps a pointer to the context, so ctx has to outlive the call below. The text
    // has the same shape as "PARA-1." above; the name set alone changes the answer.
    k.context = &ctx;
    EXPECT_FALSE(looks_like_paragraph_boundary(k));
}

TEST(Utils, SkipWhitespaceAndKeywordTests) {
    auto s = stream_of("\n\n  set X");
    skip_whitespace(s);
    // The source has lower-case "set", so the match does not depend on case.
    EXPECT_TRUE(matches_keyword(s, TokenType::SET, "SET"));
    EXPECT_EQ(token_value_upper(s.peek()), "SET");
    EXPECT_EQ(token_location(nullptr), models::SourceLocation(0, 0));
    EXPECT_EQ(peek_token(s, 1000), nullptr);
    parsers::framework::ITokenStream empty;
    EXPECT_EQ(peek_value_upper(empty), "");
}

TEST(Utils, ReportOrRaiseFollowsRecoveryMode) {
    trellan::testing::RecordingHost host;
    parsers::framework::ParseContext ctx(&host, nullptr);
    report_or_raise(&ctx, "bad", models::SourceLocation(3, 4));
    EXPECT_EQ(host.errors, (std::vector<std::string>{"bad"}));
    // The context was built before this change, so the recovery mode is read from the host at the
    // time of the report. The first call recorded its error and returned; this one throws, and a
    // null context does neither.
    host.mode = models::ErrorRecoveryMode::FAIL_FAST;
    EXPECT_THROW(report_or_raise(&ctx, "bad", std::nullopt), models::ParseError);
    EXPECT_NO_THROW(report_or_raise(nullptr, "bad", std::nullopt));
}

}  // namespace
