/*
 * Runs the conditional compilation pass on small texts and checks which lines survive. The pass
 * resolves >>IF, >>EVALUATE and >>DEFINE by overwriting directives and unselected text with
 * spaces, so line numbers and columns stay as they were. Most tests keep the input as a vector of
 * lines, join it with lines(), send it through run() and compare the result with expect_blanked(),
 * which takes the 1-based numbers of the lines that must vanish. Problems in the text arrive as
 * strings in an optional warning list, and several tests require that list to stay empty.
 */
#include "preprocess/conditional_compilation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trellan::preprocess {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Lines joined with LF; a line written "-" marks a line the pass must blank
// (the expectation is built from the input line of the same number).
std::string lines(const std::vector<std::string>& ls) {
    std::string out;
    // The last line gets an LF too, so a text of n lines holds exactly n line ends; the newline
    // counts further down rely on this.
    for (auto& l : ls) out += l + "\n";
    return out;
}

// The expected output: input lines, with the ones listed in `blanked`
// (1-based) turned into blanks of the same length.
std::string expect_blanked(const std::vector<std::string>& in, const std::vector<int>& blanked) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        bool b = false;
        for (int n : blanked) b = b || n == static_cast<int>(i + 1);
        // The LF is added outside the choice, so a blanked line keeps its end. The width is
        // counted in bytes: "NO" becomes two spaces and an LF.
        out += (b ? std::string(in[i].size(), ' ') : in[i]) + "\n";
    }
    return out;
}

// Without a list, w is null and the test checks the output text only.
std::string run(const std::string& text, const SymbolTable& symbols, std::vector<std::string>* w = nullptr) {
    return preprocess_conditional_compilation(text, symbols, w);
}

const std::vector<std::string> kIfElse = {
    "       PROCEDURE DIVISION.",
    "       >>IF DEBUG IS DEFINED",
    "           DISPLAY 'DEBUG ON'",
    "       >>ELSE",
    "           DISPLAY 'DEBUG OFF'",
    "       >>END-IF",
    "           STOP RUN.",
};

TEST(ConditionalCompilation, TextWithoutDirectivesIsUnchanged) {
    // Mixes CRLF ends with a last line that has no end at all, so a pass that normalised line ends
    // or appended a final newline would fail the comparison.
    std::string text = "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. A.\r\n  MOVE 1 TO X";
    std::vector<std::string> w;
    EXPECT_EQ(run(text, {{"DEBUG", "TRUE"}}, &w), text);
    EXPECT_THAT(w, IsEmpty());
}

TEST(ConditionalCompilation, IfElseChoosesOneBranchAndBlanksDirectives) {
    std::vector<std::string> w;
    EXPECT_EQ(run(lines(kIfElse), {{"DEBUG", "TRUE"}}, &w), expect_blanked(kIfElse, {2, 4, 5, 6}));
    EXPECT_EQ(run(lines(kIfElse), {{"OTHER", "TRUE"}}, &w), expect_blanked(kIfElse, {2, 3, 4, 6}));
    // An empty table gives the same result as one holding only another symbol: asking whether an
    // unknown name is defined is a plain false, not a problem worth a warning.
    EXPECT_EQ(run(lines(kIfElse), {}, &w), expect_blanked(kIfElse, {2, 3, 4, 6}));
    // The three runs share one list, so this single check covers them all.
    EXPECT_THAT(w, IsEmpty());
}

TEST(ConditionalCompilation, SymbolNamesIgnoreLetterCase) {
    EXPECT_EQ(run(lines(kIfElse), {{"debug", "TRUE"}}), expect_blanked(kIfElse, {2, 4, 5, 6}));
}

TEST(ConditionalCompilation, SecondPassChangesNothing) {
    const std::vector<std::string> text = {
        ">>DEFINE MODE AS 'B'", ">>EVALUATE MODE", ">>WHEN 'A'", "  A-TEXT", ">>WHEN 'B'", "  B-TEXT",
        ">>WHEN OTHER", "  OTHER-TEXT", ">>END-EVALUATE", ">>IF X DEFINED", "  X-TEXT", ">>END-IF", "  TAIL"};
    for (const SymbolTable& symbols : {SymbolTable{}, SymbolTable{{"X", "1"}}}) {
        // The first pass blanks its directives along with the unselected text, so the second finds
        // nothing left to act on. A surviving >>WHEN or >>END-IF would show up here as a changed
        // result.
        std::string once = run(lines(text), symbols);
        EXPECT_EQ(run(once, symbols), once);
        EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), static_cast<long>(text.size()));
    }
    EXPECT_EQ(run(lines(text), {}), expect_blanked(text, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}));
}

struct ConditionCase {
    std::string condition;
    bool expected;
};

class ConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionTest, SelectsTheIfBranch) {
    const auto& c = GetParam();
    const std::vector<std::string> text = {">>IF " + c.condition, "YES", ">>ELSE", "NO", ">>END-IF"};
    // QUOTED carries its quotes inside the value, yet must equal both 'PROD' and ENV. NAME holds
    // the name of another symbol: NAME = 'LEVEL' is true only if the value is compared as it
    // stands and not looked up again as 2.
    SymbolTable symbols = {{"LEVEL", "2"}, {"ENV", "PROD"}, {"DEBUG", "TRUE"}, {"QUOTED", "'PROD'"},
                           {"OFFSW", "FALSE"}, {"NAME", "LEVEL"}};
    std::vector<std::string> w;
    std::string out = run(lines(text), symbols, &w);
    EXPECT_EQ(out, expect_blanked(text, c.expected ? std::vector<int>{1, 3, 4, 5} : std::vector<int>{1, 2, 3, 5}))
        << c.condition;
    EXPECT_THAT(w, IsEmpty()) << c.condition;
}

// LEVEL = 2.0 holds although the stored text is "2", so numbers are compared by value, while ENV =
// 'prod' fails because text comparison heeds letter case. A bare name is true for DEBUG, false for
// OFFSW, whose value is FALSE, and false for the undefined NODEBUG, without a warning. LEVEL IS
// NOT LESS 2 negates 2 < 2 and is true.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTest,
    ::testing::Values(ConditionCase{"DEBUG IS DEFINED", true}, ConditionCase{"DEBUG DEFINED", true},
                      ConditionCase{"NODEBUG IS NOT DEFINED", true}, ConditionCase{"LEVEL IS NOT DEFINED", false},
                      ConditionCase{"DEBUG", true}, ConditionCase{"OFFSW", false}, ConditionCase{"NODEBUG", false},
                      ConditionCase{"LEVEL = 2", true}, ConditionCase{"LEVEL = 2.0", true},
                      ConditionCase{"LEVEL > 1", true}, ConditionCase{"LEVEL < 2", false},
                      ConditionCase{"LEVEL <= 2", true}, ConditionCase{"LEVEL >= 3", false},
                      ConditionCase{"LEVEL <> 2", false}, ConditionCase{"LEVEL NOT = 2", false},
                      ConditionCase{"LEVEL IS EQUAL TO 2", true}, ConditionCase{"LEVEL GREATER THAN 1", true},
                      ConditionCase{"LEVEL IS GREATER THAN OR EQUAL TO 2", true},
                      ConditionCase{"LEVEL LESS THAN OR EQUAL 1", false}, ConditionCase{"LEVEL IS NOT LESS 2", true},
                      ConditionCase{"ENV = 'PROD'", true}, ConditionCase{"ENV = \"PROD\"", true},
                      ConditionCase{"ENV = 'prod'", false}, ConditionCase{"QUOTED = 'PROD'", true},
                      ConditionCase{"ENV = QUOTED", true}, ConditionCase{"NAME = 'LEVEL'", true},
                      ConditionCase{"LEVEL = 3 OR ENV = 'PROD'", true},
                      ConditionCase{"LEVEL = 2 AND ENV = 'TEST'", false},
                      ConditionCase{"NOT (LEVEL < 2)", true}, ConditionCase{"NOT NOT DEBUG", true},
                      ConditionCase{"(LEVEL = 1 OR LEVEL = 2) AND DEBUG DEFINED", true},
                      ConditionCase{"LEVEL = 1 OR LEVEL = 2 AND ENV = 'X'", false},
                      ConditionCase{"DEBUG = TRUE", true}, ConditionCase{"DEBUG = B'1'", true},
                      ConditionCase{"LEVEL = 2 *> trailing comment", true}));

TEST(ConditionalCompilation, EvaluateTakesTheFirstMatchingWhen) {
    // WHEN 3 can't be reached, since 2 THRU 4 before it already covers 3. BEFORE-WHEN belongs to
    // no branch and must vanish whichever one is chosen.
    const std::vector<std::string> text = {">>EVALUATE LEVEL", "BEFORE-WHEN", ">>WHEN 1", "ONE", ">>WHEN 2 THRU 4",
                                           "TWO-TO-FOUR",      ">>WHEN 3",    "THREE", ">>WHEN OTHER", "OTHER",
                                           ">>END-EVALUATE"};
    // Returns the lines that still hold something other than spaces, so the cases can name the
    // surviving text instead of line numbers.
    auto chosen = [&](const std::string& level) {
        std::string out = run(lines(text), {{"LEVEL", level}});
        std::vector<std::string> kept;
        std::size_t b = 0;
        while (b < out.size()) {
            // Relies on the LF that lines() puts after the last line: each search then finds an
            // end, and b finishes exactly at out.size().
            std::size_t e = out.find('\n', b);
            std::string l = out.substr(b, e - b);
            if (l.find_first_not_of(' ') != std::string::npos) kept.push_back(l);
            b = e + 1;
        }
        return kept;
    };
    EXPECT_THAT(chosen("1"), ElementsAre("ONE"));
    // 3 matches both WHEN 2 THRU 4 and WHEN 3; the earlier one wins and the later one must not add
    // its text.
    EXPECT_THAT(chosen("3"), ElementsAre("TWO-TO-FOUR"));
    EXPECT_THAT(chosen("9"), ElementsAre("OTHER"));
}

TEST(ConditionalCompilation, EvaluateTrueTestsConditions) {
    const std::vector<std::string> text = {">>EVALUATE TRUE", ">>WHEN ENV = 'TEST'", "TEST", ">>WHEN DEBUG DEFINED",
                                           "DEBUG",           ">>WHEN OTHER",        "OTHER", ">>END-EVALUATE"};
    EXPECT_EQ(run(lines(text), {{"ENV", "PROD"}, {"DEBUG", "TRUE"}}), expect_blanked(text, {1, 2, 3, 4, 6, 7, 8}));
    EXPECT_EQ(run(lines(text), {{"ENV", "PROD"}}), expect_blanked(text, {1, 2, 3, 4, 5, 6, 8}));
}

TEST(ConditionalCompilation, DefineInTheTextAffectsLaterLines) {
    const std::vector<std::string> text = {
        ">>DEFINE MODE AS 'X'", ">>IF MODE = 'X'", "X-ON",  ">>END-IF", ">>DEFINE MODE AS OFF",
        ">>IF MODE DEFINED",    "STILL",          ">>END-IF", ">>IF NOPE DEFINED", ">>DEFINE LATE AS 1",
        ">>END-IF",             ">>IF LATE DEFINED", "LATE", ">>END-IF", ">>DEFINE FLAG",
        ">>IF FLAG",            "FLAG-ON",        ">>END-IF"};
    EXPECT_EQ(run(lines(text), {}), expect_blanked(text, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18}));
}

TEST(ConditionalCompilation, NestedBranchesInsideExcludedTextStayExcluded) {
    const std::vector<std::string> text = {">>IF A DEFINED", ">>IF B DEFINED", "AB",   ">>ELSE", "A-NOT-B",
                                           ">>END-IF",       ">>ELSE",         "NOT-A", ">>END-IF"};
    EXPECT_EQ(run(lines(text), {{"B", "TRUE"}}), expect_blanked(text, {1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(run(lines(text), {{"A", "TRUE"}}), expect_blanked(text, {1, 2, 3, 4, 6, 7, 8, 9}));
}

TEST(ConditionalCompilation, FixedFormatSequenceNumbersAndComments) {
    const std::vector<std::string> text = {
        "000100 >>IF DEBUG DEFINED", "000200     DISPLAY 'D'.", "000300*>>IF DEBUG DEFINED", "000400 >>END-IF",
        "      * >>ELSE is a comment"};
    std::vector<std::string> w;
    EXPECT_EQ(run(lines(text), {}, &w), expect_blanked(text, {1, 2, 3, 4}));
    EXPECT_THAT(w, IsEmpty());
}

// Columns 73 and up of a fixed-format line are its identification area.
TEST(ConditionalCompilation, IdentificationAreaIsNotPartOfTheDirective) {
    auto pad = [](std::string s, const std::string& ident) {
        // Fills up to column 72 so that ident starts in column 73; a longer s would be cut there.
        s.resize(72, ' ');
        return s + ident;
    };
    const std::vector<std::string> text = {
        pad("000100 >>DEFINE MODE AS 'T'", "PROG0001"), pad("000200 >>IF DEBUG DEFINED AND MODE = 'T'", "PROG0002"),
        pad("000300     DISPLAY 'D'.", "PROG0003"),      pad("000400 >>ELSE", "PROG0004"),
        pad("000500     DISPLAY 'N'.", "PROG0005"),      pad("000600 >>END-IF", "PROG0006")};
    std::vector<std::string> w;
    // Both parts of the condition hold only if the PROG text is left out when the directives are
    // read. The blanking still covers the whole 80-character line, identification included.
    EXPECT_EQ(run(lines(text), {{"DEBUG", "TRUE"}}, &w), expect_blanked(text, {1, 2, 4, 5, 6}));
    EXPECT_THAT(w, IsEmpty());
}

TEST(ConditionalCompilation, LineEndsAndOtherDirectivesAreKept) {
    // The literal is split after \x0b because B is a hexadecimal digit and would otherwise become
    // part of the escape.
    std::string text = ">>IF X DEFINED\r\nA\r\n>>END-IF\r\n>>SOURCE FORMAT FREE\x0b" "B";
    EXPECT_EQ(run(text, {}), "              \r\n \r\n        \r\n>>SOURCE FORMAT FREE\x0b" "B");
}

TEST(ConditionalCompilation, ProblemsBecomeWarningsNamingTheLine) {
    std::vector<std::string> w;
    std::string out = run(lines({"A", ">>ELSE", ">>END-IF", ">>WHEN 1", ">>END-EVALUATE", ">>IF LEVEL = ",
                                 "B", ">>END-IF", ">>IF UNDEF = 1", "C", ">>END-IF", ">>IF X DEFINED", "D"}),
                          {}, &w);
    // Must stop the test on a wrong count, since the lines below index up to w[6].
    ASSERT_EQ(w.size(), 7u);
    EXPECT_EQ(w[0], "line 2: >>ELSE without >>IF is ignored");
    EXPECT_EQ(w[1], "line 3: >>END-IF without >>IF is ignored");
    EXPECT_EQ(w[2], "line 4: >>WHEN without >>EVALUATE is ignored");
    EXPECT_EQ(w[3], "line 5: >>END-EVALUATE without >>EVALUATE is ignored");
    // Only the start of this message is fixed, so the rest of its wording may change.
    EXPECT_THAT(w[4], HasSubstr("line 6: cannot read the >>IF condition"));
    EXPECT_EQ(w[5], "line 9: compilation symbol 'UNDEF' is not defined; the comparison is taken as false");
    EXPECT_EQ(w[6], "line 12: >>IF is not closed by >>END-IF; its text runs to the end");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 13);
    // the unclosed >>IF excludes D
    EXPECT_EQ(out.substr(out.size() - 2), " \n");
}

TEST(ConditionalCompilation, ExcludedTextIsNotEvaluated) {
    std::vector<std::string> w;
    // The inner conditions would each warn if they were evaluated or even parsed. Their blocks
    // must still be counted, or the second and third >>END-IF would be reported as having no >>IF.
    run(lines({">>IF NOPE DEFINED", ">>IF UNDEF = 1", ">>IF ((( broken", ">>END-IF", ">>END-IF", ">>END-IF"}), {}, &w);
    EXPECT_THAT(w, IsEmpty());
}

TEST(ConditionalCompilation, HostileInputStaysBounded) {
    // 10,000 nested >>IF blocks, a condition of 100,000 parentheses, a long
    // line and invalid UTF-8 in excluded text.
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += ">>IF X DEFINED\n";
    deep += "INNER\n";
    for (int i = 0; i < 10000; ++i) deep += ">>END-IF\n";
    std::vector<std::string> w;
    std::string out = run(deep, {{"X", "1"}}, &w);
    EXPECT_THAT(w, IsEmpty());
    EXPECT_NE(out.find("INNER\n"), std::string::npos);
    // Blanking 20,000 directive lines must not change the length of the text.
    EXPECT_EQ(out.size(), deep.size());

    std::string parens = ">>IF " + std::string(100000, '(') + "\nA\n>>END-IF\n";
    out = run(parens, {}, &w);
    // However deep the parentheses go, the condition gives one warning, not one for each level.
    ASSERT_EQ(w.size(), 1u);
    EXPECT_THAT(w[0], HasSubstr("cannot read the >>IF condition"));

    std::string bad = ">>IF NOPE DEFINED\n\xff\xfe" + std::string(100000, 'x') + "\n>>END-IF\n";
    out = run(bad, {});
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3);
    // The invalid bytes must be overwritten as well: nothing but spaces and line ends may remain.
    EXPECT_EQ(out.find_first_not_of(" \n"), std::string::npos);
}

}  // namespace
}  // namespace trellan::preprocess
