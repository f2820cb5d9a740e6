/*
 * Tests how COBOL arithmetic is read, at three levels: ready-made token lists turned into
 * expression trees, single operands pulled from a token stream, and whole statements parsed from
 * source text. Most tree checks compare rendered text, so a changed grouping shows up as a changed
 * string. The statement tests parse a text, look at the node that comes back, and often read one
 * value more to prove where the statement stopped. Errors collect on the parser's host unless
 * fail-fast mode is chosen, so malformed statements still give a node to inspect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/parse_error.h"
#include "parsers/statements/arithmetic.h"
#include "parsers/statements/compute_tree.h"
#include "verbs_test_util.h"

using namespace trellan;
using namespace trellan::models::statements;
using namespace trellan::parsers::statements;
using trellan::testing::as;
using trellan::testing::ParsedText;
using trellan::testing::render;
using trellan::testing::stream_of;

namespace {

// Splits on spaces only and skips empty pieces, so "( X )" gives three tokens and an empty string
// gives an empty list. Blank tokens can't be made this way; tests that need them pass a list
// directly.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The last word has no space after it, so without this push "X + Y" would lose its Y.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string tree_of(const std::string& tokens) {
    auto tree = build_compute_expression_tree(words(tokens), SourceLocation(1, 1));
    return render(tree.get());
}

// ---------------------------------------------------------------------------
// Expression trees

struct TreeCase {
    // Each token must have spaces around it: "(X)" would arrive as one token, not three.
    const char* tokens;
    const char* tree;
};

class ComputeTree : public ::testing::TestWithParam<TreeCase> {};

// The source tokens are added to the failure message so that a failing row can be found without
// counting through the table.
TEST_P(ComputeTree, Builds) { EXPECT_EQ(tree_of(GetParam().tokens), GetParam().tree) << GetParam().tokens; }

// Minus and divide group to the left, exponent to the right: with 10, 3 and 2, X - Y - Z must be 5
// and not 9, while 2 ** 3 ** 2 must be 512 and not 64. A leading minus binds looser than the
// exponent, so - 3 ** 2 means -9. Unary plus leaves no node, two separate stars count as one
// exponent sign, and parentheses after a name stay in the operand's text as a subscript.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndAssociativity, ComputeTree,
    ::testing::Values(TreeCase{"X + Y * Z", "(+ X (* Y Z))"}, TreeCase{"( X + Y ) * Z", "(* (+ X Y) Z)"},
                      TreeCase{"X", "OPERAND[X]"}, TreeCase{"( X )", "OPERAND[X]"},
                      TreeCase{"A ( I ) + 1", "(+ A ( I ) 1)"}, TreeCase{"X * * 2", "(** X 2)"},
                      TreeCase{"X ** 2", "(** X 2)"}, TreeCase{"X - Y - Z", "(- (- X Y) Z)"},
                      TreeCase{"X / Y / Z", "(/ (/ X Y) Z)"}, TreeCase{"X ** Y ** Z", "(** X (** Y Z))"},
                      TreeCase{"- X ** 2", "(NEGATE (** X 2))"}, TreeCase{"X ** - 2", "(** X (NEGATE 2))"},
                      TreeCase{"- - X", "(NEGATE (NEGATE X))"}, TreeCase{"+ X", "OPERAND[X]"},
                      TreeCase{"X + + Y", "(+ X Y)"}, TreeCase{"T ( I , J )", "OPERAND[T ( I , J )]"},
                      TreeCase{"T ( I + 1 ) * 2", "(* T ( I + 1 ) 2)"}));

// Rendered arguments are separated by semicolons, which shows where the commas split them: "X Y"
// without a comma stays one argument. A trailing comma adds no empty argument, and a call without
// parentheses renders like one with an empty list. The keyword matches in either case, but the
// function name keeps its spelling.
INSTANTIATE_TEST_SUITE_P(
    Functions, ComputeTree,
    ::testing::Values(TreeCase{"FUNCTION MAX ( X , Y + 1 )", "MAX[X;(+ Y 1)]"},
                      TreeCase{"FUNCTION CURRENT-DATE", "CURRENT-DATE[]"}, TreeCase{"FUNCTION LENGTH ( )", "LENGTH[]"},
                      TreeCase{"FUNCTION MAX ( X , )", "MAX[X]"}, TreeCase{"FUNCTION MAX ( X Y )", "MAX[X Y]"},
                      TreeCase{"FUNCTION MAX ( FUNCTION ABS ( X ) , Y )", "MAX[ABS[X];Y]"},
                      TreeCase{"function Max ( X )", "Max[X]"}, TreeCase{"FUNCTION F ( X ) * 2", "(* F[X] 2)"}));

// Input that can't be read to its end gives no tree at all, never a partial one: "X )" fails
// although X alone would be fine. A qualified name such as X OF Y also gives none here.
INSTANTIATE_TEST_SUITE_P(
    NoTree, ComputeTree,
    ::testing::Values(TreeCase{"X * * * Y", "<none>"}, TreeCase{"2 ( 3 )", "<none>"}, TreeCase{"X OF Y", "<none>"},
                      TreeCase{"", "<none>"}, TreeCase{"X +", "<none>"}, TreeCase{"( X", "<none>"},
                      TreeCase{"X )", "<none>"}, TreeCase{"* X", "<none>"}, TreeCase{"T ( I", "<none>"},
                      TreeCase{"FUNCTION", "<none>"}, TreeCase{"FUNCTION ( X )", "<none>"}));

TEST(ComputeTreeBuilder, BlankTokensAreDroppedAndLocationIsShared) {
    auto tree = build_compute_expression_tree({" ", "A", "", "+", "B"}, SourceLocation(7, 12));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(render(tree.get()), "(+ A B)");
    // The location is optional, so its presence is asserted before it is read; going on with an
    // empty one would be undefined behaviour.
    ASSERT_TRUE(tree->location.has_value());
    EXPECT_EQ(tree->location->line, 7);
    // A list of nothing but blanks is treated like an empty list and gives a null tree.
    EXPECT_EQ(build_compute_expression_tree({" ", ""}, SourceLocation(1, 1)), nullptr);
}

// Uses input far deeper than the call stack could be expected to hold, so that a builder recursing
// without a limit would crash the run. Too much depth must come back as a null tree.
TEST(ComputeTreeBuilder, DeepNestingGivesNoTreeAndNoCrash) {
    for (const char* open : {"(", "-"}) {
        std::vector<std::string> tokens;
        const std::size_t n = 100000;
        for (std::size_t i = 0; i < n; ++i) tokens.push_back(open);
        tokens.push_back("X");
        // Only parentheses need closing. The signs are all prefixes of the single X, so their list
        // is already complete.
        if (std::string(open) == "(")
            for (std::size_t i = 0; i < n; ++i) tokens.push_back(")");
        // The tree is released at the end of each pass, so the long run of signs exercises its
        // destruction as well as its building.
        auto tree = build_compute_expression_tree(tokens, SourceLocation(1, 1));
        if (std::string(open) == "(") EXPECT_EQ(tree, nullptr);
        else EXPECT_NE(tree, nullptr);  // a run of signs costs no depth
    }
    // Exponent chains and nested function arguments are capped as well.
    std::vector<std::string> pow{"X"};
    // Exponents group to the right, so each further "**" nests one level deeper. A chain of minus
    // signs between operands would grow to the left instead.
    for (int i = 0; i < 100000; ++i) {
        pow.push_back("**");
        pow.push_back("X");
    }
    EXPECT_EQ(build_compute_expression_tree(pow, SourceLocation(1, 1)), nullptr);
    std::vector<std::string> fn;
    // Each round opens a call that is the sole argument of the one before it, giving 20000 nested
    // calls around one X.
    for (int i = 0; i < 20000; ++i) {
        fn.push_back("FUNCTION");
        fn.push_back("F");
        fn.push_back("(");
    }
    fn.push_back("X");
    for (int i = 0; i < 20000; ++i) fn.push_back(")");
    EXPECT_EQ(build_compute_expression_tree(fn, SourceLocation(1, 1)), nullptr);
    // Within the cap a nested tree is built.
    std::vector<std::string> ok;
    // This guards the cap from below: a limit lowered so far that 400 parentheses exceed it makes
    // the last check fail.
    for (int i = 0; i < 400; ++i) ok.push_back("(");
    ok.push_back("X");
    for (int i = 0; i < 400; ++i) ok.push_back(")");
    EXPECT_EQ(tree_of("( ( X ) )"), "OPERAND[X]");
    EXPECT_NE(build_compute_expression_tree(ok, SourceLocation(1, 1)), nullptr);
}

// Only commas outside parentheses separate groups. The comma in "A ( I , J )" is at depth one and
// stays in the group's tokens, so the eight tokens give two groups.
TEST(SplitTopLevelCommas, Groups) {
    auto g = split_top_level_commas({"A", "(", "I", ",", "J", ")", ",", "B"});
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], (std::vector<std::string>{"A", "(", "I", ",", "J", ")"}));
    EXPECT_EQ(g[1], (std::vector<std::string>{"B"}));
    // The number of groups is one more than the number of top-level commas, so an empty list still
    // gives one empty group and a lone comma gives two.
    EXPECT_EQ(split_top_level_commas({}).size(), 1u);
    EXPECT_EQ(split_top_level_commas({","}).size(), 2u);
    auto t = split_top_level_commas({"A", ","});
    ASSERT_EQ(t.size(), 2u);
    // The splitter keeps the empty group after a trailing comma. The function case "MAX ( X , )"
    // shows that the tree builder then leaves it out of the arguments.
    EXPECT_TRUE(t[1].empty());
}

// ---------------------------------------------------------------------------
// Scanners

TEST(ArithmeticScanners, Operands) {
    // All operands come from one stream, so each call must stop exactly where the next operand
    // starts. An operand that takes one token too many or too few also upsets the checks after it.
    auto s = stream_of("- 1.3 -3 TABLE1 (INDEX1) WS-T (I, J) A (I) (1:2) QUAL OF PARENT IN HIGHER A OF B (I) A OF 5");
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "-1.3");
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "-3");
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "TABLE1 ( INDEX1 )");
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "WS-T ( I , J )");
    // The subscript is part of the returned text, but the reference modifier (1:2) is read past
    // and dropped.
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "A ( I )");
    // Both qualifiers, OF PARENT and IN HIGHER, are read past; only the first name is returned.
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "QUAL");
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "A");
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "A");
    // A number can't qualify a name, so 5 comes back as an operand of its own instead of vanishing
    // with the OF.
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "5");
}

// A sign is joined to a number but not to a name. The failed attempt must leave the sign unread,
// so that whoever asks next sees the stream unchanged.
TEST(ArithmeticScanners, SignBeforeNameIsNoSignedOperand) {
    auto s = stream_of("- X");
    EXPECT_FALSE(_consume_arithmetic_target(s).has_value());
    ASSERT_NE(s.peek(), nullptr);
    EXPECT_EQ(s.peek()->value, "-");
}

TEST(ArithmeticScanners, GroupOpenAtEndKeepsTextCollected) {
    auto s = stream_of("A (I", false);
    // No closing parenthesis is made up: the text ends where the input did, and the stream is used
    // up.
    EXPECT_EQ(_consume_arithmetic_operand(s).value(), "A ( I");
    EXPECT_TRUE(s.is_empty());
}

// A number can be an operand but not a target, since nothing can be stored in it. A refused token
// stays in the stream.
TEST(ArithmeticScanners, TargetsAndRounded) {
    auto s = stream_of("1 = A");
    EXPECT_FALSE(_consume_arithmetic_target(s).has_value());
    EXPECT_EQ(s.peek()->value, "1");
    // The line break before the word is skipped and lower case is accepted. The second call then
    // meets X and reports false.
    auto r = stream_of("\n rounded X");
    EXPECT_TRUE(_consume_optional_rounded(r));
    EXPECT_FALSE(_consume_optional_rounded(r));
}

// ---------------------------------------------------------------------------
// ADD / SUBTRACT

TEST(AddParser, Forms) {
    {
        ParsedText p("ADD A B TO X.");
        auto n = p.next();
        auto* add = as<AddStatement>(n);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->sending_operands, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(add->targets, (std::vector<std::string>{"X"}));
        EXPECT_TRUE(add->givings.empty());
        EXPECT_FALSE(add->rounded);
        // This list holds the sending operands followed by the targets, so A, B and X appear here
        // as well as in their own lists.
        EXPECT_EQ(add->operands, (std::vector<std::string>{"A", "B", "X"}));
        // The period is not part of the statement; it is left for the next read.
        EXPECT_EQ(p.next_value(), ".");
        EXPECT_TRUE(p.host.errors.empty());
    }
    for (const char* corr : {"ADD CORR X TO Y.", "ADD CORRESPONDING X TO Y."}) {
        ParsedText p(corr);
        auto n = p.next();
        auto* add = as<AddStatement>(n);
        EXPECT_TRUE(add->is_corresponding);
        EXPECT_EQ(add->sending_operands, (std::vector<std::string>{"X"}));
    }
    {
        // ROUNDED may follow each target, but the node has one flag for the whole statement and
        // does not record which target carried it.
        ParsedText p("ADD A TO X ROUNDED Y ROUNDED.");
        auto n = p.next();
        auto* add = as<AddStatement>(n);
        EXPECT_EQ(add->targets, (std::vector<std::string>{"X", "Y"}));
        EXPECT_TRUE(add->rounded);
    }
    {
        // Commas between names are optional and leave no trace. Names after TO and names after
        // GIVING go to separate lists.
        ParsedText p("ADD X TO T1, T2 ROUNDED T3 GIVING G1, G2 ROUNDED.");
        auto n = p.next();
        auto* add = as<AddStatement>(n);
        EXPECT_EQ(add->targets, (std::vector<std::string>{"T1", "T2", "T3"}));
        EXPECT_EQ(add->givings, (std::vector<std::string>{"G1", "G2"}));
        EXPECT_TRUE(add->rounded);
    }
}

struct MessageCase {
    const char* source;
    // The complete expected list in order; an empty list means that the statement must parse
    // without errors.
    std::vector<std::string> errors;
};

class ArithmeticMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ArithmeticMessages, Reported) {
    ParsedText p(GetParam().source);
    auto n = p.next();
    // A faulty statement must still produce a node, with the error reported beside it.
    ASSERT_NE(n, nullptr);
    // Comparing whole lists also catches follow-on errors: one mistake must give one message.
    EXPECT_EQ(p.host.errors, GetParam().errors) << GetParam().source;
}

// Each faulty row breaks one clause. "ADD A TO 5" and "SUBTRACT 1 FROM - X" fail because a number
// or a signed name is no target. In the unbalanced COMPUTE there is no period, so the verb DISPLAY
// ends the expression. The last row is the control without errors.
INSTANTIATE_TEST_SUITE_P(
    AllVerbs, ArithmeticMessages,
    ::testing::Values(
        MessageCase{"ADD A TO 5.", {"ADD ... TO requires a target identifier"}},
        MessageCase{"ADD A GIVING.", {"ADD ... GIVING requires a target identifier"}},
        MessageCase{"ADD A.", {"ADD statement missing TO or GIVING clause"}},
        MessageCase{"ADD TO X.", {"ADD statement requires at least one operand"}},
        MessageCase{"SUBTRACT FROM X.", {"SUBTRACT statement requires at least one operand"}},
        MessageCase{"SUBTRACT 1 FROM - X.", {"SUBTRACT ... FROM requires a target identifier"}},
        MessageCase{"SUBTRACT A GIVING.", {"SUBTRACT ... GIVING requires a target identifier"}},
        MessageCase{"SUBTRACT A.", {"SUBTRACT statement missing FROM or GIVING clause"}},
        MessageCase{"MULTIPLY A B.", {"MULTIPLY statement missing BY clause"}},
        MessageCase{"MULTIPLY BY B.", {"MULTIPLY statement requires an operand"}},
        MessageCase{"MULTIPLY A BY.", {"MULTIPLY BY requires a second operand"}},
        MessageCase{"DIVIDE A.", {"DIVIDE statement missing BY/INTO clause"}},
        MessageCase{"DIVIDE A INTO.", {"DIVIDE INTO requires a second operand"}},
        MessageCase{"DIVIDE A BY.", {"DIVIDE BY requires a second operand"}},
        MessageCase{"COMPUTE = A.", {"COMPUTE statement requires a target identifier"}},
        MessageCase{"COMPUTE X 1.", {"COMPUTE statement missing '=' operator"}},
        MessageCase{"COMPUTE X = .", {"COMPUTE statement missing expression"}},
        MessageCase{"COMPUTE X = ( A + B\n    DISPLAY X.",
                    {"COMPUTE statement has unbalanced parentheses in expression"}},
        MessageCase{"ADD A TO X.", {}}));

// With GIVING, the value after FROM is only read, so a literal such as 100 or ZERO is allowed
// there. It is still stored in targets, while the receiving names go to givings.
TEST(SubtractParser, MinuendForms) {
    struct Case {
        const char* source;
        std::vector<std::string> targets, givings;
    };
    // The signed literal "+ 2" is joined into "+2". In the last row the sign stands before a name,
    // so no minuend is read and the GIVING name is not recorded either.
    for (const Case& c : {Case{"SUBTRACT 1 FROM -5 GIVING X.", {"-5"}, {"X"}},
                          Case{"SUBTRACT 1 FROM + 2 GIVING X.", {"+2"}, {"X"}},
                          Case{"SUBTRACT A FROM ZERO GIVING B.", {"ZERO"}, {"B"}},
                          Case{"SUBTRACT A FROM 100 GIVING B.", {"100"}, {"B"}},
                          Case{"SUBTRACT A\n     FROM B.", {"B"}, {}},
                          Case{"SUBTRACT A GIVING B.", {}, {"B"}},
                          Case{"SUBTRACT 1 FROM - X GIVING Y.", {}, {}}}) {
        ParsedText p(c.source);
        auto n = p.next();
        auto* sub = as<SubtractStatement>(n);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->targets, c.targets) << c.source;
        EXPECT_EQ(sub->givings, c.givings) << c.source;
    }
}

TEST(ArithmeticParsers, FailFastRaisesTheFirstMessage) {
    // The same text gives a node and one collected message in the default mode. Here the first
    // message is thrown, and it must come from next(), because the constructor is outside the
    // check.
    ParsedText p("ADD A.", models::ErrorRecoveryMode::FAIL_FAST);
    EXPECT_THROW(p.next(), models::ParseError);
}

// ---------------------------------------------------------------------------
// MULTIPLY / DIVIDE

TEST(MultiplyDivideParsers, Forms) {
    {
        // Without GIVING, B is both a factor and the place for the result, so it appears in both
        // lists. The single target field repeats the first entry of targets.
        ParsedText p("MULTIPLY A BY B ROUNDED X.");
        auto n = p.next();
        auto* m = as<MultiplyStatement>(n);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->sending_operands, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(m->targets, (std::vector<std::string>{"B", "X"}));
        EXPECT_EQ(m->target.value(), "B");
        EXPECT_TRUE(m->rounded);
    }
    {
        ParsedText p("MULTIPLY A\n  BY B GIVING X Y ROUNDED.");
        auto n = p.next();
        auto* m = as<MultiplyStatement>(n);
        EXPECT_EQ(m->givings, (std::vector<std::string>{"X", "Y"}));
        // With GIVING the product goes to X and Y and B is left alone, so targets must stay empty.
        EXPECT_TRUE(m->targets.empty());
        EXPECT_TRUE(m->rounded);
    }
    {
        // The mode tells which operand divides: 2 INTO 10 and 10 BY 2 both give 5. With INTO and
        // no GIVING, the second operand also takes the result.
        ParsedText p("DIVIDE A INTO B REMAINDER R.");
        auto n = p.next();
        auto* d = as<DivideStatement>(n);
        EXPECT_EQ(d->division_mode.value(), "INTO");
        EXPECT_EQ(d->targets, (std::vector<std::string>{"B"}));
        EXPECT_EQ(d->remainder.value(), "R");
    }
    {
        ParsedText p("DIVIDE A BY B GIVING X REMAINDER R.");
        auto n = p.next();
        auto* d = as<DivideStatement>(n);
        EXPECT_EQ(d->division_mode.value(), "BY");
        EXPECT_EQ(d->givings, (std::vector<std::string>{"X"}));
        EXPECT_EQ(d->remainder.value(), "R");
    }
    {
        // No first operand: the separator and the second operand are still read.
        ParsedText p("MULTIPLY BY B.");
        auto n = p.next();
        auto* m = as<MultiplyStatement>(n);
        EXPECT_EQ(m->targets, (std::vector<std::string>{"B"}));
    }
}

// ---------------------------------------------------------------------------
// COMPUTE

struct ComputeCase {
    const char* source;
    std::vector<std::string> targets;
    bool rounded;
    // Tokens joined by single spaces, whatever the spacing or line breaks in the source, so A(I)
    // becomes "A ( I )".
    const char* expression;
    const char* tree;
};

class ComputeParser : public ::testing::TestWithParam<ComputeCase> {};

// Errors are not compared here. Faulty rows show what the node keeps, while the message table
// covers what is reported.
TEST_P(ComputeParser, TextAndTree) {
    ParsedText p(GetParam().source);
    auto n = p.next();
    auto* c = as<ComputeStatement>(n);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->targets, GetParam().targets);
    EXPECT_EQ(c->rounded, GetParam().rounded);
    EXPECT_EQ(c->expression, GetParam().expression);
    EXPECT_EQ(render(c->expression_tree.get()), GetParam().tree);
}

// Some rows recover from faults: without "=", "COMPUTE X 1" still takes 1 as its expression, and
// in "COMPUTE X Y + 1" the plus sign ends the target list. Unbalanced parentheses keep their text
// but give no tree. Size error phrases, END-COMPUTE and the next verb end an expression; a line
// break alone does not.
INSTANTIATE_TEST_SUITE_P(
    Forms, ComputeParser,
    ::testing::Values(ComputeCase{"COMPUTE X = A + B.", {"X"}, false, "A + B", "(+ A B)"},
                      ComputeCase{"COMPUTE X ROUNDED Y = 1.", {"X", "Y"}, true, "1", "OPERAND[1]"},
                      ComputeCase{"COMPUTE X Y ROUNDED = 1.", {"X", "Y"}, true, "1", "OPERAND[1]"},
                      ComputeCase{"COMPUTE X, Y = 1.", {"X", "Y"}, false, "1", "OPERAND[1]"},
                      ComputeCase{"COMPUTE X ,\n   Y = 1.", {"X", "Y"}, false, "1", "OPERAND[1]"},
                      ComputeCase{"COMPUTE X = A * * 2.", {"X"}, false, "A ** 2", "(** A 2)"},
                      ComputeCase{"COMPUTE X = A ** 2.", {"X"}, false, "A ** 2", "(** A 2)"},
                      ComputeCase{"COMPUTE X = A / B ON SIZE ERROR DISPLAY 'E'.", {"X"}, false, "A / B",
                                  "(/ A B)"},
                      ComputeCase{"COMPUTE X = A(I) + FUNCTION MAX(B, C)\n  END-COMPUTE", {"X"}, false,
                                  "A ( I ) + FUNCTION MAX ( B , C )", "(+ A ( I ) MAX[B;C])"},
                      ComputeCase{"COMPUTE X = ( A + B\n    DISPLAY X.", {"X"}, false, "( A + B", "<none>"},
                      ComputeCase{"COMPUTE X = A + B )\n    DISPLAY X.", {"X"}, false, "A + B )", "<none>"},
                      ComputeCase{"COMPUTE X 1.", {"X"}, false, "1", "OPERAND[1]"},
                      ComputeCase{"COMPUTE X Y + 1.", {"X", "Y"}, false, "+ 1", "OPERAND[1]"},
                      ComputeCase{"COMPUTE = A.", {}, false, "A", "OPERAND[A]"},
                      ComputeCase{"COMPUTE X =\n              A\n              + B.", {"X"}, false, "A + B", "(+ A B)"}));

TEST(ComputeParserPhrases, SizeErrorPhrasesAndTerminator) {
    // END-ADD closes the inner ADD. Without it, the NOT ON SIZE ERROR phrase would belong to that
    // ADD and not to the COMPUTE.
    ParsedText p("COMPUTE X = A / B\n  ON SIZE ERROR ADD 2 TO X END-ADD\n  NOT ON SIZE ERROR ADD 1 TO Y\nEND-COMPUTE.");
    auto n = p.next();
    auto* c = as<ComputeStatement>(n);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->expression, "A / B");
    EXPECT_EQ(c->not_on_size_error().size(), 1u);
    // END-COMPUTE has been consumed with the statement, so the period comes next.
    EXPECT_EQ(p.next_value(), ".");
}

TEST(ComputeParserPhrases, UnclosedParenthesisStopsAtPeriodAndParagraph) {
    {
        // A period ends the expression even while a parenthesis is open; otherwise the following
        // paragraph would be read into it.
        ParsedText p("COMPUTE X = ( A + B.\nNEXT-PARA.\n    DISPLAY X.");
        auto n = p.next();
        auto* c = as<ComputeStatement>(n);
        EXPECT_EQ(c->expression, "( A + B");
        EXPECT_EQ(p.next_value(), ".");
    }
    {
        // With no period to stop at, the paragraph name at the start of the next line has to end
        // the expression, and it must stay unread.
        ParsedText p("COMPUTE X = ( A + B\nNEXT-PARA.\n    DISPLAY X.");
        auto n = p.next();
        auto* c = as<ComputeStatement>(n);
        EXPECT_EQ(c->expression, "( A + B");
        EXPECT_EQ(p.next_value(), "NEXT-PARA");
        EXPECT_EQ(p.host.warnings.size(), 1u);
    }
}

TEST(ComputeParserPhrases, HundredThousandParenthesesGiveNoTree) {
    std::string src = "COMPUTE X = " + std::string(100000, '(') + "A" + std::string(100000, ')') + ".";
    ParsedText p(src);
    auto n = p.next();
    auto* c = as<ComputeStatement>(n);
    ASSERT_NE(c, nullptr);
    // Nesting beyond the cap costs only the tree: the text is kept and no error is reported. Code
    // that uses the node must therefore accept a null tree beside a non-empty expression.
    EXPECT_EQ(c->expression_tree, nullptr);
    EXPECT_FALSE(c->expression.empty());
    EXPECT_TRUE(p.host.errors.empty());
    EXPECT_EQ(p.next_value(), ".");
}

TEST(AddParserRecovery, UnclosedSubscriptDoesNotSwallowNextParagraph) {
    // The open subscript could take in everything up to the next closing parenthesis, so the
    // paragraph name has to stop it.
    ParsedText p("ADD A (I TO B\nNEXT-PARA.\n    DISPLAY X.");
    auto n = p.next();
    auto* add = as<AddStatement>(n);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(p.next_value(), "NEXT-PARA");
    // Here the next verb is the stop. The target keeps its unclosed text, and DISPLAY is left to
    // start its own statement.
    ParsedText q("ADD 1 TO B (I\n    DISPLAY X.");
    auto m = q.next();
    EXPECT_EQ(as<AddStatement>(m)->targets, (std::vector<std::string>{"B ( I"}));
    EXPECT_EQ(q.next_value(), "DISPLAY");
}

// Pins the key names and values of the exported form. END-ADD closes the inner ADD, which must
// appear as the single entry under on_size_error, and the outer statement ends with the text,
// without a period.
TEST(ArithmeticDocuments, AddDocumentKeys) {
    ParsedText p("ADD A TO B ROUNDED ON SIZE ERROR ADD 1 TO C END-ADD");
    auto n = p.next();
    ASSERT_NE(n, nullptr);
    auto d = n->to_dict();
    EXPECT_EQ(d["statement_type"], "ADD");
    EXPECT_EQ(d["targets"], Json::array({"B"}));
    EXPECT_EQ(d["rounded"], true);
    EXPECT_EQ(d["on_size_error"].size(), 1u);
}

}  // namespace
