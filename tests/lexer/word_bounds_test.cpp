// The word and number boundaries the scanner reads by, as other readers
// use them: the words they give are the tokens the scanner makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexer/lexer.h"

namespace trellan::lexer {
namespace {

struct BoundCase {
    std::string text;
    // Tells the test which function applies: word_end if true, number_end if false.
    bool word;            // digits_start_word at 0 (for a text that starts with digits)
    std::size_t end;      // word_end or number_end at 0
};

// What follows the digits decides. In "01-REC." letters come after the hyphen, so it is a word of
// 6; in "10-" none do, so the number ends at 2. "1E5" is a number, but "1E" and "4e+x" have no
// exponent digits and open a word that ends at 2.
TEST(WordBounds, DigitsThatOpenAWordAndNumbers) {
    const std::vector<BoundCase> cases = {
        {"3RD-ITEM", true, 8}, {"01-REC.", true, 6},  {"1ST_TOTAL", true, 9}, {"12AB ", true, 4},
        {"1E5", false, 3},     {"2E-3", false, 4},    {"1.5E+3", false, 6},   {"12345", false, 5},
        {"10-", false, 2},     {"7 A", false, 1},     {"1E", true, 2},        {"4e+x", true, 2},
    };
    for (const BoundCase& c : cases) {
        EXPECT_EQ(digits_start_word(c.text, 0), c.word) << c.text;
        const std::size_t end = c.word ? word_end(c.text, 0) : number_end(c.text, 0);
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(WordBounds, WordsRunOverLettersOfAnyScriptDigitsHyphensAndUnderscores) {
    EXPECT_EQ(word_end("WS-A OF B", 0), 4u);
    EXPECT_EQ(word_end("WS_A(1)", 0), 4u);
    const std::string umlaut = "ÄNDERUNG-1 X";
    // Ends are byte offsets, and the umlaut takes two bytes in UTF-8, so the expected end is
    // searched for rather than counted.
    EXPECT_EQ(word_end(umlaut, 0), umlaut.find(' '));
    EXPECT_EQ(word_end("A'B'", 0), 1u);
    // The last argument lets a comma serve as the decimal point: "1,5" is then one number of three
    // characters, otherwise it ends after the 1.
    EXPECT_EQ(number_end("1,5", 0, true), 3u);
    EXPECT_EQ(number_end("1,5", 0, false), 1u);
}

TEST(WordBounds, TheScannerMakesTheSameTokens) {
    for (const std::string text : {"3RD-ITEM", "1E5", "WS_A", "ÄNDERUNG-1", "01-REC"}) {
        const TokenizeResult r = _tokenize_source(text, "t.cbl", models::DialectType::IBM_ENTERPRISE, true);
        ASSERT_GE(r.tokens.size(), 2u) << text;
        const bool word = r.tokens[0].type != TokenType::NUMERIC_LITERAL && r.tokens[0].type != TokenType::LEVEL_NUMBER;
        // Digits that do not open a word are measured as a number, and everything else as a word.
        // The umlaut's first byte is no digit and so takes the word branch.
        const std::size_t end = (text[0] >= '0' && text[0] <= '9' && !digits_start_word(text, 0))
                                    ? number_end(text, 0)
                                    : word_end(text, 0);
        EXPECT_EQ(r.tokens[0].value, text.substr(0, end)) << text;
        EXPECT_EQ(word, text != "1E5") << text;
    }
}

}  // namespace
}  // namespace trellan::lexer
