/*
 * Checks the REPLACE pass over program text at two levels: whole texts containing REPLACE
 * statements, and single segments with a given list of pairs. A well-formed statement is
 * overwritten with blanks, and its pairs then apply to the text up to the next statement or the
 * end. The expected strings spell out every blank and line break, because the pass keeps the
 * number of lines even where a match spans several. Warnings go to an optional list supplied by
 * the caller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/replace.h"

namespace tp = trellan::preprocess;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Made a std::string once so that the matchers can compare it with the collected warnings.
const std::string kStillActive(tp::REPLACE_STILL_ACTIVE_MESSAGE);

// The count passed in is the length of the blanked statement: "REPLACE OFF." gives 12, and
// "REPLACE ==A== BY ==B==." gives 7+1+5+1+2+1+5+1 = 23.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// still_active marks inputs whose last REPLACE is not ended by REPLACE OFF; cases that leave it
// out expect no warning at all.
struct ApplyCase {
    const char* name;
    std::string input;
    std::string expected;
    bool still_active = false;
};

class ApplyReplaceStatementsTest : public ::testing::TestWithParam<ApplyCase> {};

// ElementsAre demands exactly one warning, so a repeated end message would fail as well.
TEST_P(ApplyReplaceStatementsTest, AppliesAndBlanks) {
    std::vector<std::string> warnings;
    EXPECT_EQ(tp::apply_replace_statements(GetParam().input, &warnings), GetParam().expected);
    if (GetParam().still_active) {
        EXPECT_THAT(warnings, ElementsAre(kStillActive));
    } else {
        EXPECT_THAT(warnings, IsEmpty());
    }
}

// Commas, semicolons and line breaks all count as separators between pattern words. In
// words_across_separators the third match is "A", line break, "B": it becomes X followed by the
// swallowed break, giving "X\n AB". A CRLF inside a match comes back as a plain LF, while those
// outside stay as they are. An empty pattern replaces nothing, yet its statement still counts as
// active at the end. White space before the keyword is blanked too: a tab plus "REPLACE OFF."
// gives 13 blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyReplaceStatementsTest,
    ::testing::Values(
        ApplyCase{"no_replace", "MOVE A TO B.\n", "MOVE A TO B.\n"},
        ApplyCase{"only_in_literal_and_words", "DISPLAY 'REPLACE ==A== BY ==B==.' WS-REPLACE.",
                  "DISPLAY 'REPLACE ==A== BY ==B==.' WS-REPLACE."},
        ApplyCase{"basic", "MOVE A.\nREPLACE ==A== BY ==B== .\nMOVE A TO Z.\nREPLACE OFF.",
                  "MOVE A.\n" + blanks(24) + "\nMOVE B TO Z.\n" + blanks(12)},
        ApplyCase{"words_across_separators", "REPLACE ==A B== BY ==X==.\nA,B A;B A\nB AB\nREPLACE OFF.",
                  blanks(25) + "\nX X X\n AB\n" + blanks(12)},
        ApplyCase{"whole_words_only", "REPLACE ==X== BY ==Y==. X-1 WX X. REPLACE OFF.",
                  blanks(23) + " X-1 WX Y. " + blanks(12)},
        ApplyCase{"crlf_in_span", "REPLACE ==A B== BY ==C==.\r\nA\r\nB.\r\nREPLACE OFF.",
                  blanks(25) + "\r\nC\n.\r\n" + blanks(12)},
        ApplyCase{"second_set_replaces_first", "REPLACE ==A== BY ==1==. A B REPLACE ==B== BY ==2==. A B REPLACE OFF.",
                  blanks(23) + " 1 B " + blanks(23) + " A 2 " + blanks(12)},
        ApplyCase{"off_ends_replacement", "REPLACE ==A== BY ==B==. A REPLACE OFF. A",
                  blanks(23) + " B " + blanks(12) + " A"},
        ApplyCase{"active_at_end", "REPLACE ==A== BY ==B==.\nA", blanks(23) + "\nB", true},
        ApplyCase{"off_without_replace", "A REPLACE OFF. A", "A " + blanks(12) + " A"},
        ApplyCase{"empty_find_still_active", "REPLACE ==== BY ==B==. A", blanks(22) + " A", true},
        ApplyCase{"tab_before_keyword_blanked", "MOVE 1 TO X.\tREPLACE OFF.\n  REPLACE OFF.",
                  "MOVE 1 TO X." + blanks(13) + "\n" + blanks(14)},
        ApplyCase{"literals_compare_exactly", "REPLACE =='a'== BY ==X==. 'a' 'A' \"a\" REPLACE OFF.",
                  blanks(25) + " X 'A' \"a\" " + blanks(12)},
        ApplyCase{"keywords_in_any_case", "replace ==move== by ==add==. Move 1 TO X. replace off.",
                  blanks(28) + " add 1 TO X. " + blanks(12)},
        ApplyCase{"replacement_normalised", "REPLACE ==A== BY ==MOVE  X\n  TO Y .==. A\nREPLACE OFF.",
                  blanks(26) + "\n" + blanks(11) + " MOVE X TO Y.\n" + blanks(12)}),
    [](const auto& info) { return std::string(info.param.name); });

// A match that crosses line breaks puts them back directly after the replacement, so three breaks
// inside "A\n\n\nB" follow the Z. Pairs are tried in list order and not by length: with A first,
// "A B" becomes "1 B". Replacement text is not scanned again, otherwise A by "A A" would not end.
// An empty pattern or an empty list changes nothing.
TEST(ApplyPairsToSegment, WorkedExamples) {
    EXPECT_EQ(tp::apply_pairs_to_segment("MOVE\n   A TO Z.", {tp::ReplacePair("MOVE A", "X")}), "X\n TO Z.");
    EXPECT_EQ(tp::apply_pairs_to_segment("A B", {tp::ReplacePair("A", "1"), tp::ReplacePair("A B", "2")}), "1 B");
    EXPECT_EQ(tp::apply_pairs_to_segment("A", {tp::ReplacePair("A", "A A")}), "A A");
    EXPECT_EQ(tp::apply_pairs_to_segment("MOVE A TO B.", {tp::ReplacePair("A", "")}), "MOVE  TO B.");
    EXPECT_EQ(tp::apply_pairs_to_segment("A\n\n\nB C", {tp::ReplacePair("A B", "Z")}), "Z\n\n\n C");
    EXPECT_EQ(tp::apply_pairs_to_segment("A B", {tp::ReplacePair("", "Z")}), "A B");
    EXPECT_EQ(tp::apply_pairs_to_segment("A B", {}), "A B");
    // A lone CR and an LF around a deleted span stay two line breaks.
    EXPECT_EQ(tp::apply_pairs_to_segment("A\rB\nC", {tp::ReplacePair("B", "")}), "A\r \nC");
    // Here the LF lies inside the deleted match and is put back. The space before it keeps the CR
    // and the LF from joining into one CRLF, which would lose a line.
    EXPECT_EQ(tp::apply_pairs_to_segment("A\rB\nC D", {tp::ReplacePair("B C", "")}), "A\r \n D");
    // A pattern longer than the words left does not match.
    EXPECT_EQ(tp::apply_pairs_to_segment("X A", {tp::ReplacePair("A B", "Z")}), "X A");
}

// The breaks in the result must equal those in the matched span. With one in the span, the
// replacement keeps its first and turns its second into a space; with three, it keeps both and one
// more follows; with none, both become spaces.
TEST(ApplyPairsToSegment, ReplacementLineBreaksCountAgainstTheSpan) {
    tp::ReplacePair pair("A B", "");
    // The field is set directly after construction, so the replacement holds exactly these line
    // breaks.
    pair.replace_text = "'X\nY' 'Z\nW'";  // two line breaks of its own
    EXPECT_EQ(tp::apply_pairs_to_segment("A\nB .", {pair}), "'X\nY' 'Z W' .");
    EXPECT_EQ(tp::apply_pairs_to_segment("A\n\n\nB .", {pair}), "'X\nY' 'Z\nW'\n .");
    EXPECT_EQ(tp::apply_pairs_to_segment("A B .", {pair}), "'X Y' 'Z W' .");
}

// The replacement itself does not depend on the list. When one is given, new messages are appended
// and earlier entries stay.
TEST(ApplyReplaceStatements, EndMessageOnlyWithAWarningList) {
    const std::string text = "REPLACE ==A== BY ==B==. A";
    EXPECT_EQ(tp::apply_replace_statements(text), blanks(23) + " B");
    std::vector<std::string> warnings{"earlier"};
    tp::apply_replace_statements(text, &warnings);
    EXPECT_THAT(warnings, ElementsAre("earlier", kStillActive));
}

TEST(ApplyReplaceStatements, MalformedStatementIsReportedWithItsLineAndLeftInPlace) {
    const std::string text =
        "MOVE A TO B.\r\n"
        "REPLACE ==A== ==B==.\f"
        "REPLACE ==X== BY ==Y==.\n"
        "MOVE X TO A.\n";
    std::vector<std::string> warnings;
    const std::string got = tp::apply_replace_statements(text, &warnings);
    EXPECT_EQ(got, "MOVE A TO B.\r\nREPLACE ==A== ==B==.\f" + blanks(23) + "\nMOVE Y TO A.\n");
    EXPECT_THAT(warnings,
                ElementsAre("REPLACE statement at line 2 was ignored: missing BY after ==pseudo-text==", kStillActive));
}

// With no list to write to, the malformed statement must still come back unchanged.
TEST(ApplyReplaceStatements, MalformedWithoutListReportsNothing) {
    EXPECT_EQ(tp::apply_replace_statements("REPLACE ==A==."), "REPLACE ==A==.");
}

// Each accented letter takes two bytes in UTF-8, so the statement has 25 bytes but 23 characters.
// Blanking by characters keeps the columns of the text behind it, though the byte length shrinks
// by two.
TEST(ApplyReplaceStatements, UnicodeBlanksOneSpacePerCharacter) {
    const std::string text = "REPLACE ==\xC3\xA9== BY ==\xC3\xA8==. \xC3\xA9 \xC3\x89";
    // The statement is 23 characters long; upper case matches lower case.
    EXPECT_EQ(tp::apply_replace_statements(text), blanks(23) + " \xC3\xA8 \xC3\xA8");
}

}  // namespace

// The pass finds the word REPLACE in any case wherever it stands, and
// leaves a text without one (PLACE alone, REPLAC, RE PLACE) as it is.
TEST(ApplyReplaceStatementsInPlace, FindsTheWordAtAnyOffsetAndLeavesOtherTextsAlone) {
    // The padding moves the word through 40 starting offsets, so a search that misses it at
    // certain positions is caught.
    for (std::size_t pad = 0; pad < 40; ++pad) {
        const std::string lead(pad, ' ');
        for (const std::string word : {"REPLACE", "replace", "RePlAcE"}) {
            std::string text = lead + word + " ==X== BY ==Y==.\n DISPLAY X.\n";
            tp::apply_replace_statements_in_place(text);
            // No REPLACE OFF follows, so the pair is still in force on the DISPLAY line; Y there
            // shows that the statement was recognised.
            EXPECT_NE(text.find("DISPLAY Y."), std::string::npos) << pad << ' ' << word << ": " << text;
        }
        for (const std::string other : {"PLACE ==X== BY ==Y==.", "REPLAC ==X==", "RE PLACE ==X== BY ==Y==."}) {
            // The pass edits its argument, so a separate copy is kept to compare the whole text,
            // including the X that must not become Y.
            const std::string original = lead + other + "\n DISPLAY X.\n";
            std::string text = original;
            tp::apply_replace_statements_in_place(text);
            EXPECT_EQ(text, original) << pad << ' ' << other;
        }
    }
}
