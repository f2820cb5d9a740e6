/*
 * Checks the two parsers that turn the text of a COPY statement's SUPPRESS and REPLACING parts
 * into records. Each parser has a table of named cases and one parameterised test that feeds the
 * text in and compares the whole result, including its order. Text that fits no pattern yields
 * empty lists.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "preprocess/copy_clause_parsers.h"

namespace tp = trellan::preprocess;

namespace {

using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;
using Singles = std::vector<std::int64_t>;

// Expected result for one clause text; text is optional because having no clause text and having
// an empty one are separate inputs.
struct SuppressCase {
    const char* name;
    std::optional<std::string> text;
    bool all;
    Ranges ranges;
    Singles singles;
};

class ParseSuppressTest : public ::testing::TestWithParam<SuppressCase> {};

TEST_P(ParseSuppressTest, RangesAndSingleLines) {
    const SuppressCase& c = GetParam();
    std::optional<std::string_view> text;
    // The view points into the case's own string, which outlives the parser call.
    if (c.text) text = *c.text;
    const tp::SuppressClause got = tp::parse_suppress_clause(text);
    EXPECT_EQ(got.suppress_all, c.all);
    EXPECT_EQ(got.line_ranges, c.ranges);
    EXPECT_EQ(got.single_lines, c.singles);
}

// Absent or blank text means suppress everything, while any other text, even PRINTING alone, turns
// that off. A range uses up its numbers: 1 THRU 5 THRU 9 gives the range 1 to 5 and leaves 9 as a
// single line. In 1THRU5 the digits touch letters and count for nothing. Order and duplicates are
// kept, 5 THRU 1 is not swapped, and a number too large for 64 bits is dropped without harming the
// 4 after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSuppressTest,
    ::testing::Values(SuppressCase{"none", std::nullopt, true, {}, {}},
                      SuppressCase{"empty", "", true, {}, {}},
                      SuppressCase{"blank", "   \t", true, {}, {}},
                      SuppressCase{"range_and_single", "1 THRU 5, 10", false, {{1, 5}}, {10}},
                      SuppressCase{"two_ranges", "1 THRU 5, 10, 15 THRU 20", false, {{1, 5}, {15, 20}}, {10}},
                      SuppressCase{"through_any_case", "10 through 20", false, {{10, 20}}, {}},
                      SuppressCase{"through_mixed_case", "10 Through 20", false, {{10, 20}}, {}},
                      SuppressCase{"through_upper", "10 THROUGH 20", false, {{10, 20}}, {}},
                      SuppressCase{"descending_kept", "5 THRU 1", false, {{5, 1}}, {}},
                      SuppressCase{"no_spaces", "1THRU5", false, {}, {}},
                      SuppressCase{"chained", "1 THRU 5 THRU 9", false, {{1, 5}}, {9}},
                      SuppressCase{"hyphen_separates", "1-5", false, {}, {1, 5}},
                      SuppressCase{"no_word_boundary_for_ranges", "X1 THRU 5Y", false, {{1, 5}}, {}},
                      SuppressCase{"printing_only", "PRINTING", false, {}, {}},
                      SuppressCase{"duplicates_stay", "3 4 3", false, {}, {3, 4, 3}},
                      SuppressCase{"leading_zeros", "007", false, {}, {7}},
                      SuppressCase{"too_large_ignored", "99999999999999999999999 4", false, {}, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each expected clause is written as search text, replacement, mode.
struct ClauseCase {
    const char* name;
    std::string text;
    std::vector<tp::ReplacingClause> clauses;
};

class ParseReplacingTest : public ::testing::TestWithParam<ClauseCase> {};

TEST_P(ParseReplacingTest, PseudoTextPairs) {
    EXPECT_EQ(tp::parse_replacing_clause(GetParam().text), GetParam().clauses);
}

// The mode is ALL unless LEADING or TRAILING precedes the pair, in any letter case. Colons are
// delimiters in :TAG: but content inside ==:PREFIX:==, so they vanish from the first and stay in
// the second. Pseudo-text is trimmed here, unlike in the statement lexer, which keeps the inner
// spaces. An empty replacement is valid, but plain words give no clause, and BY must have white
// space around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseReplacingTest,
    ::testing::Values(
        ClauseCase{"basic", "==OLD== BY ==NEW==", {{"OLD", "NEW", "ALL"}}},
        ClauseCase{"leading_with_colons", "LEADING ==:PREFIX:== BY ==EMP-==", {{":PREFIX:", "EMP-", "LEADING"}}},
        ClauseCase{"trailing_lower_case", "trailing ==-IN== by ==-OUT==", {{"-IN", "-OUT", "TRAILING"}}},
        ClauseCase{"colon_form", ":TAG: BY :EMP:", {{"TAG", "EMP", "ALL"}}},
        ClauseCase{"trimmed", "==  A B  == BY ==  C  ==", {{"A B", "C", "ALL"}}},
        ClauseCase{"empty_replacement", "==X== BY ====", {{"X", "", "ALL"}}},
        ClauseCase{"empty_colon_replacement", ":X: BY ::", {{"X", "", "ALL"}}},
        ClauseCase{"two_pairs", "==A== BY ==B== ==D== BY ==E==", {{"A", "B", "ALL"}, {"D", "E", "ALL"}}},
        ClauseCase{"all_word_skipped", "ALL ==A== BY ==B==", {{"A", "B", "ALL"}}},
        ClauseCase{"leading_touching", "LEADING==A== BY ==B==", {{"A", "B", "LEADING"}}},
        ClauseCase{"multi_line", "==A\nB==\n BY\n==C==", {{"A\nB", "C", "ALL"}}},
        ClauseCase{"words_give_nothing", "A BY B", {}},
        ClauseCase{"by_needs_white_space", "==A==BY==B==", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
