/*
 * Runs COBOL source text through apply_replacing_clauses and compares the whole result, so
 * spacing, line breaks and quoted text are checked along with the replaced words. A table of rows
 * drives one parameterized test, where each row gives a clause list, an input, the expected text
 * and the position of the comment indicator. Below that level, separate tests look at the pattern
 * built from a single clause and at the cutting of text into code and literal segments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/replacing.h"

namespace tp = trellan::preprocess;
using tp::ReplacingClause;

namespace {

// The mode is matched exactly as upper-case text: the BuildClausePattern test gets no pattern for
// "all".
ReplacingClause all(std::string find, std::string repl) { return {std::move(find), std::move(repl), "ALL"}; }
ReplacingClause leading(std::string find, std::string repl) { return {std::move(find), std::move(repl), "LEADING"}; }
ReplacingClause trailing(std::string find, std::string repl) { return {std::move(find), std::move(repl), "TRAILING"}; }

struct ReplacingCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold just
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<ReplacingClause> clauses;
    std::string input;
    std::string expected;
    // Zero-based offset in each line where a '*' or '/' marks a comment; 6 means column seven. The
    // default 0 makes a line's first character the indicator, so most inputs start with a space.
    std::size_t indicator = 0;
};

class ApplyReplacingTest : public ::testing::TestWithParam<ReplacingCase> {};

TEST_P(ApplyReplacingTest, RewritesByWords) {
    const ReplacingCase& c = GetParam();
    EXPECT_EQ(tp::apply_replacing_clauses(c.input, c.clauses, c.indicator), c.expected);
}

// A hyphen belongs to a word but an underscore does not, so with EMP to WS the name EMP-NAME stays
// and EMP_X becomes WS_X. LEADING and TRAILING need more of the word beside the match: a lone EMP
// or -IN stays as it is. In "X\rEMP\nY" the deletion leaves one space on the emptied line, since a
// bare CR followed by LF would read as one break and lose a line.
INSTANTIATE_TEST_SUITE_P(
    Words, ApplyReplacingTest,
    ::testing::Values(
        ReplacingCase{"whole_word", {all("EMP", "WS")}, " MOVE EMP TO emp.", " MOVE WS TO WS."},
        ReplacingCase{"hyphenated_names_untouched", {all("EMP", "WS")}, " EMP-NAME XEMP EMPX EMP_X",
                      " EMP-NAME XEMP EMPX WS_X"},
        ReplacingCase{"before_period_and_parenthesis", {all("EMP", "WS")}, " EMP. EMP(1)", " WS. WS(1)"},
        ReplacingCase{"leading", {leading("EMP", "WS")}, " EMP-NAME EMP XEMP-NAME", " WS-NAME EMP XEMP-NAME"},
        ReplacingCase{"trailing", {trailing("-IN", "-OUT")}, " REC-IN -IN REC-INX", " REC-OUT -IN REC-INX"},
        ReplacingCase{"colon_tags_around_word", {all("TAG", "EMP")}, " :TAG:-FIELD TAG", " :EMP:-FIELD EMP"},
        ReplacingCase{"colons_in_find_text", {all(":TAG:", "EMP")}, " 05 :TAG:-FIELD PIC X.",
                      " 05 EMP-FIELD PIC X."},
        ReplacingCase{"leading_colon_prefix", {leading(":PFX:", "EMP-")}, " 05 :PFX:NAME.", " 05 EMP-NAME."},
        ReplacingCase{"literals_protected", {all("EMP", "WS")}, " MOVE 'EMP' TO EMP", " MOVE 'EMP' TO WS"},
        ReplacingCase{"doubled_quote_literal", {all("EMP", "WS")}, " MOVE 'IT''S EMP' TO EMP",
                      " MOVE 'IT''S EMP' TO WS"},
        ReplacingCase{"unterminated_literal_rest_of_line", {all("EMP", "WS")}, " EMP 'EMP\n EMP", " WS 'EMP\n WS"},
        ReplacingCase{"quoted_find_reaches_literals", {all("'OLD'", "'NEW'")}, " MOVE 'OLD' TO X 'old'",
                      " MOVE 'NEW' TO X 'NEW'"},
        ReplacingCase{"comment_indicator_six", {all("EMP", "WS")}, "000100* EMP\n000200 EMP", "000100* EMP\n000200 WS",
                      6},
        ReplacingCase{"comment_indicator_zero", {all("EMP", "WS")}, "/ EMP\n* EMP\n EMP", "/ EMP\n* EMP\n WS"},
        ReplacingCase{"short_line_never_comment", {all("X", "Y")}, "X\n*", "Y\n*", 1},
        // Each stretch of text is replaced at most once: inserted text is not
        // scanned again.
        ReplacingCase{"no_cascade", {all("A", "B"), all("B", "D")}, " A B", " B D"},
        ReplacingCase{"swap", {all("A", "B"), all("B", "A")}, " A B A", " B A B"},
        ReplacingCase{"longest_first", {all("EMP", "X"), all("EMP-NAME", "Y")}, " EMP-NAME EMP", " Y X"},
        ReplacingCase{"backslashes_inserted_as_written", {all("P", "'C:\\DIR\\1'")}, " MOVE P", " MOVE 'C:\\DIR\\1'"},
        ReplacingCase{"empty_replacement_deletes", {all("EMP", "")}, " A EMP B", " A  B"},
        ReplacingCase{"replacement_with_line_break", {all("X", "A\nB")}, " X", " A\nB"},
        ReplacingCase{"find_with_line_break_matches_nothing", {all("A\nB", "Z")}, " A\nB", " A\nB"},
        ReplacingCase{"unknown_mode_skipped", {{"EMP", "WS", "SOME"}, all("", "Z")}, " EMP", " EMP"},
        ReplacingCase{"no_clauses", {}, " EMP\n", " EMP\n"},
        ReplacingCase{"empty_text", {all("EMP", "WS")}, "", ""},
        ReplacingCase{"deleted_line_between_cr_and_lf", {all("EMP", "")}, "X\rEMP\nY", "X\r \nY"},
        ReplacingCase{"line_breaks_kept", {all("EMP", "WS")}, "EMP\r\nEMP\fEMP\n", "WS\r\nWS\fWS\n"},
        ReplacingCase{"non_ascii_letters_fold", {all("\xC3\xA9T\xC3\xA9", "X")}, " \xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9",
                      " X X"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildClausePattern, NoPatternForEmptyFindOrUnknownMode) {
    EXPECT_FALSE(tp::build_clause_pattern(all("", "X")).has_value());
    EXPECT_FALSE(tp::build_clause_pattern({"A", "B", "all"}).has_value());
    const auto m = tp::build_clause_pattern(leading("EMP", "WS"));
    ASSERT_TRUE(m.has_value());
    // For LEADING, the match may not follow a word character and must be followed by one, which is
    // why EMP-NAME matches while EMP and XEMP-NAME do not.
    EXPECT_TRUE(m->not_after_word);
    EXPECT_TRUE(m->before_word);
    EXPECT_TRUE(m->protect_literals);
    const auto q = tp::build_clause_pattern(all("'X'", "Y"));
    ASSERT_TRUE(q.has_value());
    // A quoted find text has to reach into literals, so their protection is off. It also starts
    // and ends with a quote, which is no word character, so neither word boundary is demanded.
    EXPECT_FALSE(q->protect_literals);
    EXPECT_FALSE(q->not_after_word);
    EXPECT_FALSE(q->not_before_word);
}

TEST(SplitLiteralSegments, CutsCodeAndLiterals) {
    using Seg = tp::LiteralSegment;
    // A doubled quote stays inside its literal, so 'B''E' is one segment and not two.
    EXPECT_THAT(tp::split_literal_segments("A 'B''E' D"),
                ::testing::ElementsAre(Seg{"A ", false}, Seg{"'B''E'", true}, Seg{" D", false}));
    EXPECT_THAT(tp::split_literal_segments("''"), ::testing::ElementsAre(Seg{"''", true}));
    // The apostrophe within the double-quoted literal opens nothing, and the unclosed 'C runs to
    // the end of the text as a literal.
    EXPECT_THAT(tp::split_literal_segments("X \"A'B\" 'C"),
                ::testing::ElementsAre(Seg{"X ", false}, Seg{"\"A'B\"", true}, Seg{" ", false}, Seg{"'C", true}));
    EXPECT_TRUE(tp::split_literal_segments("").empty());
}

TEST(ApplyReplacing, InputIsNotModified) {
    const std::string input = " EMP";
    const std::vector<ReplacingClause> clauses{all("EMP", "WS")};
    EXPECT_EQ(tp::apply_replacing_clauses(input, clauses, 0), " WS");
    EXPECT_EQ(input, " EMP");
    EXPECT_EQ(clauses[0].find_text, "EMP");
}

}  // namespace
