/*
 * Checks the fixed word and character tables from which the lexer takes its token kinds. The
 * tables are first walked entry by entry and their sizes compared with exact counts, so adding or
 * removing an entry means changing the numbers here. Selected words then go through classify_word,
 * which folds case and combines keywords with figurative constants. The lower-level lookups expect
 * upper case already, and the last test shows the difference.
 */
#include <gtest/gtest.h>

#include <set>

#include "lexer/vocabulary.h"

namespace trellan::lexer {
namespace {

// There is one kind fewer than keys because EOP and END-OF-PAGE share END_OF_PAGE.
TEST(Vocabulary, KeywordTableHas183KeysAnd182Kinds) {
    const auto entries = keyword_entries();
    ASSERT_EQ(entries.size(), 183u);
    std::set<std::string_view> keys;
    std::set<int> kinds;
    // Counts the keys whose kind is named like the key with hyphens turned into underscores. The
    // other nine of the 183 differ, such as ASSIGN for ASSIGN_TO, FILE for FILE_SECTION and REWIND
    // for NO_REWIND.
    int by_rule = 0;
    for (const auto& [key, kind] : entries) {
        keys.insert(key);
        kinds.insert(kind);
        std::string rule(key);
        for (char& c : rule)
            if (c == '-') c = '_';
        if (token_type_name(kind) == rule) ++by_rule;
        for (char c : key) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') << key;
        EXPECT_EQ(keyword_kind(key), kind) << key;
        // No keyword is also a figurative constant, so the order in which the two tables are asked
        // cannot change a result.
        EXPECT_FALSE(is_figurative_upper(key)) << key;
    }
    EXPECT_EQ(keys.size(), 183u);
    EXPECT_EQ(kinds.size(), 182u);
    EXPECT_EQ(by_rule, 174);
}

// The tables have 182 and 14 kinds, 196 together, but two occur in both, which leaves 194. GREATER
// is one of them, reached by the word and by '>'.
TEST(Vocabulary, TablesTogetherYield194Kinds) {
    std::set<int> kinds;
    for (const auto& e : keyword_entries()) kinds.insert(e.second);
    for (const auto& e : single_char_entries()) kinds.insert(e.second);
    EXPECT_EQ(single_char_entries().size(), 14u);
    EXPECT_EQ(kinds.size(), 194u);
    // These kinds exist but neither table yields them: the word ALL is a figurative constant,
    // DISPLAY has the kind DISPLAY, and "**" is scanned as two MULTIPLY_OP tokens.
    EXPECT_FALSE(kinds.count(TokenType::ALL));
    EXPECT_FALSE(kinds.count(TokenType::DISPLAY_STMT));
    EXPECT_FALSE(kinds.count(TokenType::POWER));
    for (const auto& [c, kind] : single_char_entries()) EXPECT_EQ(single_char_kind(c), kind);
    EXPECT_FALSE(single_char_kind('"'));
    EXPECT_FALSE(single_char_kind('&'));
    EXPECT_FALSE(single_char_kind('\''));
}

// An empty kind means that the word is in no table; the scanner then makes it an IDENTIFIER unless
// a division header applies.
struct WordCase {
    const char* word;
    std::optional<TokenType> kind;
};

class WordClassification : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordClassification, ByUpperCasedWord) { EXPECT_EQ(classify_word(GetParam().word), GetParam().kind); }

// Only whole words match: COMP-3 is known, COMPUTATIONAL-3 is not, although COMPUTATIONAL is.
// IDENTIFICATION, ENVIRONMENT and PROCEDURE have no kind here because theirs depends on the
// DIVISION that follows.
INSTANTIATE_TEST_SUITE_P(
    Words, WordClassification,
    ::testing::Values(
        WordCase{"move", TokenType::MOVE}, WordCase{"Move", TokenType::MOVE}, WordCase{"MOVE", TokenType::MOVE},
        WordCase{"EOP", TokenType::END_OF_PAGE}, WordCase{"end-of-page", TokenType::END_OF_PAGE},
        WordCase{"REWIND", TokenType::NO_REWIND}, WordCase{"NO", TokenType::NO},
        WordCase{"ASSIGN", TokenType::ASSIGN_TO}, WordCase{"FILE", TokenType::FILE_SECTION},
        WordCase{"working-storage", TokenType::WORKING_STORAGE_SECTION},
        WordCase{"CONFIGURATION", TokenType::CONFIGURATION_SECTION}, WordCase{"COMP-3", TokenType::COMP_3},
        WordCase{"COMPUTATIONAL", TokenType::COMPUTATIONAL}, WordCase{"COMPUTATIONAL-3", std::nullopt},
        WordCase{"DISPLAY", TokenType::DISPLAY}, WordCase{"DISPLAY-1", TokenType::DISPLAY_1},
        WordCase{"GREATER", TokenType::GREATER}, WordCase{"EQUAL", TokenType::EQUAL},
        WordCase{"zeros", TokenType::FIGURATIVE_CONSTANT}, WordCase{"ALL", TokenType::FIGURATIVE_CONSTANT},
        WordCase{"High-Values", TokenType::FIGURATIVE_CONSTANT}, WordCase{"NULLS", TokenType::FIGURATIVE_CONSTANT},
        WordCase{"SECTION", std::nullopt}, WordCase{"DIVISION", std::nullopt}, WordCase{"FILE-CONTROL", std::nullopt},
        WordCase{"STATUS", std::nullopt}, WordCase{"IDENTIFICATION", std::nullopt},
        WordCase{"ENVIRONMENT", std::nullopt}, WordCase{"PROCEDURE", std::nullopt}, WordCase{"FUNCTION", std::nullopt},
        WordCase{"OTHERWISE", std::nullopt}, WordCase{"THRU", std::nullopt}, WordCase{"GIVING", std::nullopt},
        WordCase{"X", std::nullopt}, WordCase{"", std::nullopt},
        WordCase{"WORKING-STORAGE-SECTION-LONGER", std::nullopt},
        // Full case mapping: the dotless i upper-cases to I.
        WordCase{"\xC4\xB1" "s", TokenType::IS}));

TEST(Vocabulary, PairsOfSimilarWordsHaveDistinctKinds) {
    const std::pair<const char*, const char*> pairs[] = {
        {"PIC", "PICTURE"},    {"SYNC", "SYNCHRONIZED"},   {"GO", "GOTO"},       {"AREA", "AREAS"},
        {"LINE", "LINES"},     {"RECORD", "RECORDS"},      {"CHARACTER", "CHARACTERS"},
        {"STANDARD", "STANDARD-1"}, {"DISPLAY", "DISPLAY-1"}, {"COMP", "COMPUTATIONAL"}};
    for (const auto& [a, b] : pairs) {
        // These have to be ASSERTs, since the optionals are dereferenced two lines below.
        ASSERT_TRUE(keyword_kind(a)) << a;
        ASSERT_TRUE(keyword_kind(b)) << b;
        EXPECT_NE(*keyword_kind(a), *keyword_kind(b)) << a << " " << b;
    }
}

TEST(Vocabulary, FigurativesAndPrefixes) {
    EXPECT_EQ(figurative_constants().size(), 14u);
    for (std::string_view w : figurative_constants()) EXPECT_TRUE(is_figurative_upper(w)) << w;
    EXPECT_FALSE(is_figurative_upper("zeros"));  // keys are upper case
    for (char c : std::string_view("XNGZUB")) EXPECT_TRUE(is_literal_prefix(c));
    // The caller has to fold case first; the scanner itself does accept x'1f'.
    EXPECT_FALSE(is_literal_prefix('x'));
    EXPECT_FALSE(is_literal_prefix('A'));
    for (char c : DIVISION_FIRST) EXPECT_TRUE(is_division_first(c));
    EXPECT_FALSE(is_division_first('W'));
    // These are zero-based indexes: 6 is column 7, 7 is column 8, and 72 is the index just behind
    // column 72.
    EXPECT_EQ(FF_INDICATOR, 6u);
    EXPECT_EQ(FF_AREA_A, 7u);
    EXPECT_EQ(FF_LINE_END, 72u);
}

}  // namespace
}  // namespace trellan::lexer
