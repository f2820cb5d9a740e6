/*
 * Checks the word level that REPLACE matching rests on: cutting text into words, comparing two
 * words, and preparing a find and replacement pair. The find side of a pair is kept as a list of
 * words like those the tokenizer yields, while the replacement becomes one string with its spacing
 * evened out. Literals keep their inner blanks and their case at each of these stages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/text_words.h"

namespace tp = trellan::preprocess;

namespace {

std::vector<std::string> texts(const std::string& s) {
    std::vector<std::string> out;
    for (const tp::TextWord& w : tp::tokenize_text_words(s)) out.emplace_back(w.text);
    return out;
}

struct WordsCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
};

class TextWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(TextWordsTest, CutsTheTextIntoWords) { EXPECT_EQ(texts(GetParam().text), GetParam().words); }

// A period inside a run stays ("A.B", "0.5"), while one at the end of a run or at its start is a
// word of its own. A quote cuts the run before that rule applies, so "X.'Y'" keeps "X." whole. In
// "'ABC''" the doubled quote stands for a quote inside the literal, which therefore stays open to
// the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWordsTest,
    ::testing::Values(
        WordsCase{"empty", "", {}},
        WordsCase{"separators_only", " \t\r\n,;\f\v", {}},
        WordsCase{"statement", "MOVE A TO B.", {"MOVE", "A", "TO", "B", "."}},
        WordsCase{"periods", "B..", {"B", ".", "."}},
        WordsCase{"leading_period", ".5", {".", "5"}},
        WordsCase{"decimal", "0.5 1.5 A.B WS-X.Y", {"0.5", "1.5", "A.B", "WS-X.Y"}},
        WordsCase{"quote_ends_run", "ABC'DEF' X'4F'", {"ABC", "'DEF'", "X", "'4F'"}},
        WordsCase{"period_before_quote", "X.'Y'", {"X.", "'Y'"}},
        WordsCase{"comma_semicolon", "A,B;C", {"A", "B", "C"}},
        WordsCase{"period_before_line_feed", "X.\nY", {"X", ".", "Y"}},
        WordsCase{"literal_with_separators", "'A, B;C' D", {"'A, B;C'", "D"}},
        // Continuation lines are merged before this pass: a literal still
        // open at its line's end ends there.
        WordsCase{"unclosed_literal_ends_with_line", "'ABC\nDEF", {"'ABC", "DEF"}},
        WordsCase{"unclosed_literal_at_end", "'ABC", {"'ABC"}},
        WordsCase{"doubled_quote_at_end", "'ABC''", {"'ABC''"}},
        WordsCase{"other_line_breaks", "A\fB\xE2\x80\xA8" "C", {"A", "B", "C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextWords, OffsetsOfEveryWord) {
    const auto words = tp::tokenize_text_words("MOVE 'IT''S' TO X.");
    ASSERT_EQ(words.size(), 5u);
    // The expected word borrows the text of the actual one, so this line compares only the
    // offsets. Ends are exclusive.
    EXPECT_EQ(words[0], (tp::TextWord{words[0].text, 0, 4}));
    EXPECT_EQ(words[1].text, "'IT''S'");
    EXPECT_EQ(words[1].start, 5u);
    EXPECT_EQ(words[1].end, 12u);
    EXPECT_EQ(words[2].start, 13u);
    EXPECT_EQ(words[2].end, 15u);
    EXPECT_EQ(words[3].start, 16u);
    EXPECT_EQ(words[3].end, 17u);
    // The period starts where X ends: neighbouring words may touch without a separator.
    EXPECT_EQ(words[4].start, 17u);
    EXPECT_EQ(words[4].end, 18u);
}

TEST(WordEq, LiteralsExactOtherWordsIgnoreCase) {
    EXPECT_TRUE(tp::word_eq("move", "MOVE"));
    EXPECT_TRUE(tp::word_eq("ws-total", "WS-TOTAL"));
    EXPECT_FALSE(tp::word_eq("'a'", "'A'"));
    EXPECT_FALSE(tp::word_eq("'A'", "\"A\""));
    EXPECT_TRUE(tp::word_eq("'A'", "'A'"));
    // One letter folds to two here, so words of different length in characters can be equal. The
    // literal is split because the e would otherwise be read as part of the hex escape.
    EXPECT_TRUE(tp::word_eq("stra\xC3\x9F" "e", "STRASSE"));
    EXPECT_FALSE(tp::word_eq("A", "'A'"));
}

TEST(ReplacePair, NormalisesTheReplacementOnly) {
    const tp::ReplacePair empty("", "");
    EXPECT_TRUE(empty.find_tokens.empty());
    EXPECT_EQ(empty.replace_text, "");

    const tp::ReplacePair p(" Move  'a  b'\n x ", "MOVE  X\n  TO Y .");
    EXPECT_EQ(p.find_tokens, (std::vector<std::string>{"Move", "'a  b'", "x"}));
    // Blanks and line breaks shrink to one blank, so the replacement adds no line, and a period is
    // joined to the word before it.
    EXPECT_EQ(p.replace_text, "MOVE X TO Y.");

    // With no word before it, the period stands alone and the blank after it is kept.
    EXPECT_EQ(tp::ReplacePair("A", ". X").replace_text, ". X");
    EXPECT_EQ(tp::ReplacePair("A", "'A  B' , C").replace_text, "'A  B' C");
    EXPECT_EQ(tp::ReplacePair("A", " ,; ").replace_text, "");
}

}  // namespace
