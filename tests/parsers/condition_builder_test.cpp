/*
 * Turns lists of COBOL condition tokens into expression trees and compares each tree, rendered as
 * a short string, with an expected string. Table rows write their tokens as one string divided by
 * '|'; split makes the vector, build_condition_expression or _build_unary_condition makes the
 * tree, and describe renders it. Further tests call the helpers for parentheses, top-level
 * operators, signs and token text directly. Two stress tests generate long or deeply nested token
 * lists to show that size alone does not break the builder. The tests share no mutable state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

#include "platform/text.h"

#include "parsers/statements/conditions.h"
#include "procedure_test_util.h"

using namespace trellan;
using namespace trellan::parsers::statements;
using models::statements::operand_text;

namespace {

// Cuts at '|', strips the blanks around each piece and drops empty pieces, so "" yields no tokens
// and "( | )" yields two. Blanks inside a piece stay, but a token that itself contains '|' cannot
// be written this way.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (std::getline(in, w, '|')) {
        std::string t(platform::strip(w));
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

std::string text_of(const models::statements::ExprOperand& cell) {
    const std::string* t = operand_text(cell);
    return t ? *t : "<none>";
}

// Compact form of a tree: OR(EQUAL[A,1],COMPARISON{2}) ...
std::string describe(const CobolExpression* e) {
    // Null is a legal result of the builder: no tokens, or empty parentheses, give no tree. The
    // tables expect the word "null" for it.
    if (!e) return "null";
    // Recurses into both sides, so the call depth equals the tree depth. The 10,000-term test
    // below therefore walks the chain in a loop and hands describe the last node alone.
    if (auto* l = dynamic_cast<const LogicalExpression*>(e))
        return l->op + "(" + describe(l->left_condition()) + "," + describe(l->right_condition()) + ")";
    // The pointer is used unchecked: a node that is not a LogicalExpression has to be a
    // ConditionalExpression here. A third node class needs its own branch before this line.
    auto* c = dynamic_cast<const ConditionalExpression*>(e);
    std::string out = c->op;
    // COMPARISON marks a condition kept as text. Its operands are left out of the rendering, so
    // the tables check its raw_condition and nothing else about it.
    if (c->op == "COMPARISON") return out + "{" + c->get_metadata("raw_condition", "").get<std::string>() + "}";
    out += "[" + text_of(c->left_operand());
    // The right operand is a variant whose monostate means absent. That keeps "A | =" apart from a
    // full relation: EQUAL[A] against EQUAL[A,B].
    if (!std::holds_alternative<std::monostate>(c->right_operand())) out += "," + text_of(c->right_operand());
    out += "]";
    // Raw text on a parsed node goes in braces, as in CONDITION_NAME[P]{P}. Relation rows such as
    // EQUAL[A,1] have no braces, so they also check that no raw text was attached.
    if (c->has_metadata("raw_condition")) out += "{" + c->get_metadata("raw_condition").get<std::string>() + "}";
    return out;
}

// One row: the '|'-divided tokens and the describe string expected for them.
struct TreeCase {
    const char* tokens;
    const char* tree;
};

class ConditionTrees : public ::testing::TestWithParam<TreeCase> {};

// Builds without declared names and without an error string, so a bare name after OR has nothing
// to mark it as data. The location is a required argument that no assertion reads.
TEST_P(ConditionTrees, Build) {
    auto tree = build_condition_expression(split(GetParam().tokens), models::SourceLocation(4, 12));
    EXPECT_EQ(describe(tree.get()), GetParam().tree) << GetParam().tokens;
}

// Several rows fix how operators group. AND binds tighter than OR: P OR Q AND R gives
// OR(P,AND(Q,R)), and a repeated OR nests to the left. In A NOT > = B the NOT is taken with >
// alone, giving LESS_OR_EQUAL, and the leftover = becomes part of the right operand "= B"; without
// NOT, > and = join into GREATER_OR_EQUAL.
INSTANTIATE_TEST_SUITE_P(
    Table, ConditionTrees,
    ::testing::Values(
        TreeCase{"", "null"}, TreeCase{"( | )", "null"},
        TreeCase{"END-OF-FILE", "CONDITION_NAME[END-OF-FILE]{END-OF-FILE}"},
        TreeCase{"A | = | 1", "EQUAL[A,1]"},
        TreeCase{"A | > | = | B", "GREATER_OR_EQUAL[A,B]"},
        TreeCase{"A | < | = | B", "LESS_OR_EQUAL[A,B]"},
        TreeCase{"A | < | > | B", "NOT_EQUAL[A,B]"},
        TreeCase{"A | = | > | B", "EQUAL[A,> B]"},
        TreeCase{"A | NOT | = | B", "NOT_EQUAL[A,B]"},
        TreeCase{"a | not | less | b", "GREATER_OR_EQUAL[a,b]"},
        // Noise words after a relation word are dropped.
        TreeCase{"A | IS | NOT | EQUAL | TO | B", "NOT_EQUAL[A,B]"},
        TreeCase{"A | IS | GREATER | THAN | B", "GREATER[A,B]"},
        TreeCase{"A | IS | EQUAL | TO | 'X'", "EQUAL[A,'X']"},
        TreeCase{"A | GREATER | THAN | OR | EQUAL | TO | B", "GREATER_OR_EQUAL[A,B]"},
        TreeCase{"A | LESS | OR | EQUAL | B", "LESS_OR_EQUAL[A,B]"},
        TreeCase{"A | NOT | GREATER | THAN | OR | EQUAL | TO | B", "LESS[A,B]"},
        TreeCase{"A | NOT | > | = | B", "LESS_OR_EQUAL[A,= B]"},
        TreeCase{"A | =", "EQUAL[A]"},
        TreeCase{"= | B", "COMPARISON{= B}"},
        // An abbreviated relation takes the subject and operator before it;
        // a bare name is a condition name unless the DATA DIVISION says
        // otherwise (AbbreviatedRelations below).
        TreeCase{"A | = | 1 | OR | 2", "OR(EQUAL[A,1],EQUAL[A,2])"},
        TreeCase{"A | = | B | OR | R", "OR(EQUAL[A,B],CONDITION_NAME[R]{R})"},
        TreeCase{"( | A | = | 1 | ) | OR | ( | B | = | 2 | )", "OR(EQUAL[A,1],EQUAL[B,2])"},
        TreeCase{"P | OR | Q | OR | R", "OR(OR(CONDITION_NAME[P]{P},CONDITION_NAME[Q]{Q}),CONDITION_NAME[R]{R})"},
        TreeCase{"P | AND | Q | OR | R", "OR(AND(CONDITION_NAME[P]{P},CONDITION_NAME[Q]{Q}),CONDITION_NAME[R]{R})"},
        TreeCase{"P | OR | Q | AND | R", "OR(CONDITION_NAME[P]{P},AND(CONDITION_NAME[Q]{Q},CONDITION_NAME[R]{R}))"},
        TreeCase{"p | or | q", "OR(CONDITION_NAME[p]{p},CONDITION_NAME[q]{q})"},
        TreeCase{"A | OR", "COMPARISON{A OR}"},
        // A leading NOT that was not folded keeps the condition as text.
        TreeCase{"NOT | ( | A | = | B | )", "COMPARISON{NOT ( A = B )}"},
        TreeCase{"NOT | A | = | B", "COMPARISON{NOT A = B}"},
        TreeCase{"NOT | A | = | B | AND | C | = | D", "AND(COMPARISON{NOT A = B},EQUAL[C,D])"},
        TreeCase{"NOT | END-OF-FILE", "COMPARISON{NOT END-OF-FILE}"},
        TreeCase{"NOT | = | 5", "COMPARISON{NOT_EQUAL 5}"},
        TreeCase{"WS-A | IS | NUMERIC", "IS NUMERIC[WS-A]{WS-A IS NUMERIC}"},
        TreeCase{"( | ( | A | ) | )", "CONDITION_NAME[A]{A}"}));

// Adds the expected error text to a tree case; "" means that no error is reported.
struct AbbreviatedCase {
    const char* tokens;
    const char* tree;
    const char* error;
};

class AbbreviatedRelations : public ::testing::TestWithParam<AbbreviatedCase> {};

TEST_P(AbbreviatedRelations, Build) {
    // FLAG-ON is in both sets and B in the data names alone. After "A = 1 OR", B becomes the
    // object of an inherited relation, while FLAG-ON stays a condition name, so being a condition
    // takes precedence over being data.
    const std::unordered_set<std::string> data = {"A", "B", "T", "FLAG-ON"};
    const std::unordered_set<std::string> conditions = {"FLAG-ON"};
    std::string error;
    // The two sets are passed by address and must outlive the call. The error comes back through
    // the last argument beside the tree, so a row can expect both a tree and an error.
    auto tree = build_condition_expression(split(GetParam().tokens), models::SourceLocation(4, 12),
                                           DeclaredNames{&data, &conditions}, &error);
    EXPECT_EQ(describe(tree.get()), GetParam().tree) << GetParam().tokens;
    EXPECT_EQ(error, GetParam().error) << GetParam().tokens;
}

// The inherited subject and operator are those of the latest relation. In A > 1 AND < 9 AND 5 the
// 5 takes <, giving LESS[A,5]; in A = 1 OR B = 2 OR 3 the 3 takes B as its subject. A NOT written
// with the operator is inherited with it, so A NOT = 1 OR 2 gives NOT_EQUAL twice.
INSTANTIATE_TEST_SUITE_P(
    Table, AbbreviatedRelations,
    ::testing::Values(
        AbbreviatedCase{"A | NOT | = | 1 | AND | NOT | > | 3", "AND(NOT_EQUAL[A,1],LESS_OR_EQUAL[A,3])", ""},
        AbbreviatedCase{"A | = | 1 | OR | 2 | OR | 3", "OR(OR(EQUAL[A,1],EQUAL[A,2]),EQUAL[A,3])", ""},
        AbbreviatedCase{"A | NOT | = | 1 | OR | 2", "OR(NOT_EQUAL[A,1],NOT_EQUAL[A,2])", ""},
        AbbreviatedCase{"A | > | 1 | AND | < | 9 | AND | 5", "AND(AND(GREATER[A,1],LESS[A,9]),LESS[A,5])", ""},
        // NOT before an object alone negates that relation only.
        AbbreviatedCase{"A | = | 1 | OR | NOT | 2 | OR | 3", "OR(OR(EQUAL[A,1],NOT_EQUAL[A,2]),EQUAL[A,3])", ""},
        AbbreviatedCase{"A | > | 1 | AND | NOT | 5", "AND(GREATER[A,1],LESS_OR_EQUAL[A,5])", ""},
        AbbreviatedCase{"A | >= | 1 | AND | NOT | 5", "AND(GREATER_OR_EQUAL[A,1],LESS[A,5])", ""},
        AbbreviatedCase{"A | = | 1 | OR | B", "OR(EQUAL[A,1],EQUAL[A,B])", ""},
        AbbreviatedCase{"A | = | 1 | OR | T | ( | 2 | )", "OR(EQUAL[A,1],EQUAL[A,T ( 2 )])", ""},
        AbbreviatedCase{"A | = | 1 | OR | FLAG-ON", "OR(EQUAL[A,1],CONDITION_NAME[FLAG-ON]{FLAG-ON})", ""},
        AbbreviatedCase{"A | = | 1 | OR | UNKNOWN-NAME", "OR(EQUAL[A,1],CONDITION_NAME[UNKNOWN-NAME]{UNKNOWN-NAME})", ""},
        // A condition of its own ends the abbreviation.
        AbbreviatedCase{"A | = | 1 | OR | FLAG-ON | OR | 2", "OR(OR(EQUAL[A,1],CONDITION_NAME[FLAG-ON]{FLAG-ON}),COMPARISON{2})", ""},
        AbbreviatedCase{"A | = | 1 | OR | ( | 2 | AND | > | B | )", "OR(EQUAL[A,1],AND(EQUAL[A,2],GREATER[A,B]))", ""},
        AbbreviatedCase{"A | = | 'X' | OR | SPACES | OR | ALL | '*'", "OR(OR(EQUAL[A,'X'],EQUAL[A,SPACES]),EQUAL[A,ALL '*'])", ""},
        AbbreviatedCase{"A | = | -5 | OR | -6", "OR(EQUAL[A,-5],EQUAL[A,-6])", ""},
        AbbreviatedCase{"A | = | 1 | OR | B | = | 2 | OR | 3", "OR(OR(EQUAL[A,1],EQUAL[B,2]),EQUAL[B,3])", ""},
        // 01-REC is a word, not a number.
        AbbreviatedCase{"A | = | 1 | OR | 01-REC", "OR(EQUAL[A,1],COMPARISON{01-REC})", ""},
        // Nothing to inherit: the text stays, and the fault is named.
        AbbreviatedCase{"NOT | > | 3", "COMPARISON{LESS_OR_EQUAL 3}", "a relation has no subject"},
        AbbreviatedCase{"> | 3 | OR | 4", "OR(COMPARISON{> 3},COMPARISON{4})", "a relation has no subject"},
        AbbreviatedCase{"A | = | -", "EQUAL[A,-]", "a sign has nothing after it"},
        AbbreviatedCase{"A | = | B | +", "EQUAL[A,B +]", "a sign has nothing after it"},
        AbbreviatedCase{"A | = | 1 | OR | > | -", "OR(EQUAL[A,1],GREATER[A,-])", "a sign has nothing after it"}));

// The arguments are the sign, the token after it and the text of the token before it. A signed
// literal needs a number directly behind the sign and, in front, either nothing or a word or
// symbol that cannot end an operand.
TEST(ConditionHelpers, SignedLiterals) {
    using lexer::Token;
    using lexer::TokenType;
    // The sign sits in column 20 and is one character wide, so a number touching it starts in
    // column 21; column 22 leaves a gap.
    const Token minus(TokenType::MINUS, "-", models::SourceLocation(3, 20));
    const Token plus(TokenType::PLUS, "+", models::SourceLocation(3, 20));
    const Token five(TokenType::NUMERIC_LITERAL, "5", models::SourceLocation(3, 21));
    // A two-digit number can arrive from the lexer as a level number; after a sign it still has to
    // count as a number.
    const Token level(TokenType::LEVEL_NUMBER, "05", models::SourceLocation(3, 21));
    const Token apart(TokenType::NUMERIC_LITERAL, "5", models::SourceLocation(3, 22));
    // Same column as the touching number but one line lower, so comparing columns alone would
    // accept it wrongly.
    const Token next_line(TokenType::NUMERIC_LITERAL, "5", models::SourceLocation(4, 21));
    const Token name(TokenType::IDENTIFIER, "B", models::SourceLocation(3, 21));
    EXPECT_TRUE(starts_signed_literal(minus, &five, ""));
    EXPECT_TRUE(starts_signed_literal(minus, &five, "="));
    EXPECT_TRUE(starts_signed_literal(plus, &level, "("));
    EXPECT_TRUE(starts_signed_literal(minus, &five, "*"));
    // The preceding word is matched without regard to case.
    EXPECT_TRUE(starts_signed_literal(minus, &five, "or"));
    EXPECT_FALSE(starts_signed_literal(minus, &five, "A"));    // A -5: subtraction
    EXPECT_FALSE(starts_signed_literal(minus, &five, ")"));
    EXPECT_FALSE(starts_signed_literal(minus, &five, "3"));
    EXPECT_FALSE(starts_signed_literal(minus, &apart, "="));  // - 5
    EXPECT_FALSE(starts_signed_literal(minus, &next_line, "="));
    EXPECT_FALSE(starts_signed_literal(minus, &name, "="));
    // Null stands for a sign that is the last token.
    EXPECT_FALSE(starts_signed_literal(minus, nullptr, "="));
    EXPECT_FALSE(starts_signed_literal(five, &five, "="));
}

// The result is a describe string, or "null" when the tokens are no unary condition.
struct UnaryCase {
    const char* tokens;
    const char* result;
};

class UnaryConditions : public ::testing::TestWithParam<UnaryCase> {};

// Calls the unary builder directly. Its nodes carry no raw_condition, whereas the same tokens
// through build_condition_expression do: IS NUMERIC[WS-A] here, IS NUMERIC[WS-A]{WS-A IS NUMERIC}
// in the first table.
TEST_P(UnaryConditions, Build) {
    auto node = _build_unary_condition(split(GetParam().tokens), models::SourceLocation(1, 1));
    EXPECT_EQ(node ? describe(node.get()) : "null", GetParam().result);
    if (node) {
        EXPECT_FALSE(node->has_metadata("raw_condition"));
    }
}

// The last word selects the test, IS and NOT in front of it go into the operator, and what remains
// is joined with blanks as the operand, as in "WS-A ( I )". Order matters: in WS-A NOT IS NUMERIC
// the NOT precedes IS and stays in the operand. With no operand left the result is null. A lone
// word passes as a condition name unless it is a reserved word, starts with a digit, contains an
// underscore or is a literal.
INSTANTIATE_TEST_SUITE_P(Table, UnaryConditions,
                         ::testing::Values(UnaryCase{"", "null"}, UnaryCase{"WS-A | IS | NUMERIC", "IS NUMERIC[WS-A]"},
                                           UnaryCase{"WS-B | NOT | POSITIVE", "IS NOT POSITIVE[WS-B]"},
                                           UnaryCase{"a | is | not | zero", "IS NOT ZERO[a]"},
                                           UnaryCase{"WS-A | ( | I | ) | IS | ALPHABETIC", "IS ALPHABETIC[WS-A ( I )]"},
                                           UnaryCase{"IS | NUMERIC", "null"}, UnaryCase{"NOT | NUMERIC", "null"},
                                           UnaryCase{"NUMERIC", "null"},
                                           UnaryCase{"WS-A | NOT | IS | NUMERIC", "IS NUMERIC[WS-A NOT]"},
                                           UnaryCase{"WS-A | IS | IS | NUMERIC", "IS NUMERIC[WS-A]"},
                                           UnaryCase{"END-OF-FILE", "CONDITION_NAME[END-OF-FILE]"},
                                           UnaryCase{"eof-flag", "CONDITION_NAME[eof-flag]"}, UnaryCase{"NOT", "null"},
                                           UnaryCase{"ZERO", "null"}, UnaryCase{"88-FLAG", "null"},
                                           UnaryCase{"A_B", "null"}, UnaryCase{"'LIT'", "null"},
                                           UnaryCase{"NOT_EQUAL", "null"}, UnaryCase{"END-OF-FILE | X", "null"},
                                           UnaryCase{"NOT | END-OF-FILE", "null"}));

// A pair is removed only when the first parenthesis is closed by the last one. In ( A ) OR ( B )
// the first closes at the third token, so nothing is stripped, and unbalanced lists come back
// unchanged.
TEST(ConditionHelpers, StripAndTopLevelOperator) {
    EXPECT_EQ(strip_enclosing_parens(split("( | A | OR | B | )")), split("A | OR | B"));
    EXPECT_EQ(strip_enclosing_parens(split("( | ( | A | ) | )")), split("A"));
    EXPECT_EQ(strip_enclosing_parens(split("( | A | ) | OR | ( | B | )")), split("( | A | ) | OR | ( | B | )"));
    EXPECT_EQ(strip_enclosing_parens(split("( | A | ) | )")), split("( | A | ) | )"));
    EXPECT_EQ(strip_enclosing_parens(split("( | ( | A | )")), split("( | ( | A | )"));
    EXPECT_TRUE(strip_enclosing_parens(split("( | )")).empty());
    EXPECT_EQ(find_top_level_operator(split("( | A | OR | B | )"), "OR"), std::nullopt);
    // The operators sit at indexes 1 and 3 and the last one is returned. Splitting there puts P OR
    // Q on the left, which yields the left-leaning trees of the tables.
    EXPECT_EQ(find_top_level_operator(split("P | OR | Q | OR | R"), "OR"), 3u);
}

// String literals get their apostrophes back, with inner ones doubled, so a literal in condition
// text stays distinct from a name.
TEST(ConditionHelpers, TokenText) {
    lexer::Token lit(lexer::TokenType::STRING_LITERAL, "IT'S", {});
    EXPECT_EQ(condition_token_text(lit), "'IT''S'");
    lexer::Token empty(lexer::TokenType::STRING_LITERAL, "", {});
    EXPECT_EQ(condition_token_text(empty), "''");
    // A valueless token that is no literal yields the number of its type as text, not an empty
    // string; the empty literal above still yields two apostrophes.
    lexer::Token eof(lexer::TokenType::EOF_, "", {});
    EXPECT_EQ(condition_token_text(eof), std::to_string(static_cast<int>(lexer::TokenType::EOF_)));
    lexer::Token word(lexer::TokenType::IDENTIFIER, "ws-a", {});
    EXPECT_EQ(condition_token_text(word), "ws-a");
}

// The input reads A0 = 0 OR A1 = 1 and so on, up to A9999 = 9999.
TEST(ConditionHostile, TenThousandOrsBuildALeftChain) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 10000; ++i) {
        if (i) tokens.push_back("OR");
        tokens.push_back("A" + std::to_string(i));
        tokens.push_back("=");
        tokens.push_back(std::to_string(i));
    }
    auto tree = build_condition_expression(tokens, models::SourceLocation(1, 1));
    ASSERT_NE(tree, nullptr);
    int depth = 0;
    const CobolExpression* e = tree.get();
    // Follows the left side in a loop, since recursion would need one stack frame for each level.
    while (auto* l = dynamic_cast<const LogicalExpression*>(e)) {
        ++depth;
        e = l->left_condition();
    }
    // 10,000 relations need 9,999 operators. The count is reached only if each of them lies on the
    // left spine, with the first relation at its end.
    EXPECT_EQ(depth, 9999);
    EXPECT_EQ(describe(e), "EQUAL[A0,0]");
    // The document of the deep tree builds without overflowing the stack.
    EXPECT_FALSE(tree->to_json().empty());
}

// Nests ( A OR ( A OR ... B ) ) 5,000 levels deep. The nesting is on the right here, and the check
// is that a tree comes back at all.
TEST(ConditionHostile, DeepParenthesesAndUnbalancedOnes) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 5000; ++i) {
        tokens.push_back("(");
        tokens.push_back("A");
        tokens.push_back("OR");
    }
    tokens.push_back("B");
    for (int i = 0; i < 5000; ++i) tokens.push_back(")");
    auto tree = build_condition_expression(tokens, models::SourceLocation(1, 1));
    ASSERT_NE(tree, nullptr);
    // The parenthesis is left open, so OR is not at the top level and does not split the
    // condition. The tokens form one relation cut at the =, with "( A" on its left and "1 OR B" on
    // its right.
    auto unbalanced = build_condition_expression(split("( | A | = | 1 | OR | B"), models::SourceLocation(1, 1));
    EXPECT_EQ(describe(unbalanced.get()), "EQUAL[( A,1 OR B]");
}

}  // namespace
