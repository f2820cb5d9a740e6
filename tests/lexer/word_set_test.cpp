// Keyword sets: every answer must be the one an upper-cased copy looked up
// in an ordinary set gives.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "lexer/word_set.h"
#include "platform/text.h"

namespace trellan::lexer {
namespace {

const std::vector<std::string>& set_words() {
    static const std::vector<std::string> words = {
        "IF", "END-IF", "PERFORM", "A", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ",
        "PROCEDURE-POINTER", "STRASSE", "I", "IS", "S", "@[`{", "X-1_2",
        std::string(70, 'Z'), std::string("NUL\0IN", 6),
    };
    return words;
}

WordSet make_set() {
    WordSet s;
    for (const auto& w : set_words()) s.insert(w);
    return s;
}

bool reference_contains_word(std::string_view text) {
    static const std::set<std::string> ref(set_words().begin(), set_words().end());
    return ref.count(platform::upper(text)) > 0;
}

TEST(WordSet, MatchesUpperCasedLookupOnChosenTexts) {
    const WordSet set = make_set();
    const std::vector<std::string> texts = {
        "", "if", "If", "iF", "IF", "end-if", "End-If", "perform", "performs", "perfor", "a", "b",
        "abcdefgh", "abcdefghi", "ABCDEFGHIj", "abcdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopqr",
        "procedure-pointer", "PROCEDURE-POINTEr", "procedure-pointers",
        "stra\xc3\x9f" "e",          // sharp s upper-cases to SS
        "\xc4\xb1" "f",              // dotless i upper-cases to I
        "\xc5\xbf",                  // long s upper-cases to S
        "\xc4\xb1s", "caf\xc3\xa9", "@[`{", "@[`{ ", "`", "x-1_2", "X-1_2", std::string(70, 'z'),
        std::string(69, 'z'), std::string(71, 'Z'), std::string("nul\0in", 6), std::string("NUL\0IM", 6),
        std::string("IF\0", 3),
    };
    for (const auto& t : texts) EXPECT_EQ(set.contains_word(t), reference_contains_word(t)) << platform::repr(t);
}

TEST(WordSet, MatchesUpperCasedLookupOnRandomTexts) {
    const WordSet set = make_set();
    // Letters of the set's words in both cases, the ASCII neighbours of the
    // letter ranges and two non-ASCII letters.
    const std::vector<std::string> pieces = {"A", "a", "B", "b", "E", "e", "F", "f", "I", "i", "P", "p", "S", "s",
                                             "Z", "z", "-", "@", "[", "`", "{", "1", "\xc4\xb1", "\xc3\x9f"};
    std::mt19937 rng(12345);
    for (int n = 0; n < 20000; ++n) {
        std::string t;
        const int len = static_cast<int>(rng() % 20);
        for (int i = 0; i < len; ++i) t += pieces[rng() % pieces.size()];
        ASSERT_EQ(set.contains_word(t), reference_contains_word(t)) << platform::repr(t);
    }
    // Every word of the set in random case is found.
    for (const auto& w : set_words()) {
        std::string t = w;
        for (char& c : t)
            if (c >= 'A' && c <= 'Z' && (rng() & 1)) c = static_cast<char>(c + 32);
        EXPECT_TRUE(set.contains_word(t)) << platform::repr(t);
    }
}

// The place of the upper-cased text among the set's words, as an
// upper-cased copy looked up in the list of words gives it.
std::size_t reference_index_of_word(std::string_view text) {
    const std::string up = platform::upper(text);
    const auto& words = set_words();
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == up) return i;
    return WordSet::kNotFound;
}

TEST(WordSet, IndexOfWordIsThePlaceOfTheUpperCasedText) {
    const WordSet set = make_set();
    for (std::size_t i = 0; i < set_words().size(); ++i) {
        EXPECT_EQ(set.index_of(set_words()[i]), i) << platform::repr(set_words()[i]);
        EXPECT_EQ(set.index_of_word(set_words()[i]), i) << platform::repr(set_words()[i]);
    }
    const std::vector<std::string> texts = {
        "", "if", "End-If", "perfor", "abcdefghijklmnop", "abcdefghijklmnopq", "procedure-pointer",
        "stra\xc3\x9f" "e", "\xc4\xb1" "f", "\xc5\xbf", "caf\xc3\xa9", std::string(70, 'z'), std::string(71, 'z'),
        std::string("nul\0in", 6),
    };
    for (const auto& t : texts) EXPECT_EQ(set.index_of_word(t), reference_index_of_word(t)) << platform::repr(t);
    EXPECT_EQ(set.index_of("if"), WordSet::kNotFound);  // as given: no case folding
    std::mt19937 rng(777);
    const std::vector<std::string> pieces = {"A", "b", "E", "f", "I", "s", "S", "-", "\xc4\xb1", "\xc3\x9f"};
    for (int n = 0; n < 5000; ++n) {
        std::string t;
        const int len = static_cast<int>(rng() % 10);
        for (int i = 0; i < len; ++i) t += pieces[rng() % pieces.size()];
        ASSERT_EQ(set.index_of_word(t), reference_index_of_word(t)) << platform::repr(t);
    }
    // Places survive the rehashes of a growing set; a repeat keeps its place.
    WordSet big;
    for (int i = 0; i < 500; ++i) big.insert("W" + std::to_string(i));
    big.insert("W7");
    for (int i = 0; i < 500; ++i) ASSERT_EQ(big.index_of_word("w" + std::to_string(i)), static_cast<std::size_t>(i));
    EXPECT_EQ(WordSet().index_of_word("x"), WordSet::kNotFound);
    WordSet with_empty{"A", ""};
    EXPECT_EQ(with_empty.index_of_word(""), 1U);
}

TEST(WordSet, ExactLookupInsertAndIteration) {
    WordSet set{"TO", "GIVING"};
    EXPECT_TRUE(set.contains("TO"));
    EXPECT_FALSE(set.contains("to"));  // as given: no case folding
    EXPECT_EQ(set.count("GIVING"), 1U);
    EXPECT_EQ(set.count(""), 0U);
    set.insert("TO");  // a repeat
    EXPECT_EQ(set.size(), 2U);
    WordSet more(set);
    const std::vector<std::string> extra = {"REMAINDER", "END-ADD"};
    more.insert(extra.begin(), extra.end());
    EXPECT_EQ(more.size(), 4U);
    EXPECT_EQ(std::set<std::string>(more.begin(), more.end()),
              (std::set<std::string>{"TO", "GIVING", "REMAINDER", "END-ADD"}));
    // Growing past many rehashes keeps every word.
    WordSet big;
    for (int i = 0; i < 500; ++i) big.insert("W" + std::to_string(i));
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(big.contains_word("w" + std::to_string(i)));
    EXPECT_FALSE(big.contains_word("w500"));
    EXPECT_FALSE(WordSet().contains_word("x"));
    EXPECT_TRUE(WordSet().empty());
}

TEST(WordSet, EqualsUpperAgreesWithUpperCasedCopy) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"end", "END"}, {"End", "END"}, {"ends", "END"}, {"en", "END"}, {"", ""}, {"", "X"},
        {"\xc4\xb1" "f", "IF"}, {"stra\xc3\x9f" "e", "STRASSE"}, {"caf\xc3\xa9", "CAF\xc3\x89"}, {"`", "@"},
        {"{", "["},
    };
    for (const auto& [text, word] : cases)
        EXPECT_EQ(equals_upper(text, word), platform::upper(text) == word) << platform::repr(text) << " " << word;
}

}  // namespace
}  // namespace trellan::lexer
