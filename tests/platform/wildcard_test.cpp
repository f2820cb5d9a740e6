/*
 * Runs match_wildcard on a table of names and patterns, one test instance per row, and compares
 * the answer with the row's flag. A pattern has to cover the whole name, and letters match only in
 * the same case.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace {

using trellan::platform::match_wildcard;

struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class Wildcard : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcard, MatchesTheWholeName) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(match_wildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// For "ABCABD" and "*AB?", taking the first AB leaves "ABD" over, so the star has to grow to
// "ABC". In "[!]]]" the first "]" is a member, the second closes the set and the third is literal.
// "[A-C-E]" holds A to C, "-" and E, but not D. A reversed range is empty, so its complement
// accepts B.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wildcard,
    ::testing::Values(
        // Stars, single characters, case and code points.
        WildcardCase{"", "", true}, WildcardCase{"A", "", false}, WildcardCase{"", "*", true},
        WildcardCase{"x", "**", true}, WildcardCase{"ABCABD", "*AB?", true}, WildcardCase{"ABCABD", "A*C*E", false},
        WildcardCase{"aXbX", "a*b*c", false}, WildcardCase{"ABC", "abc", false},
        WildcardCase{"\xC3\xA9.cbl", "?.cbl", true}, WildcardCase{"ab.cbl", "?.cbl", false},
        // Sets: ranges, complements, "]" and "-" as members, reversed ranges.
        WildcardCase{"b1", "[abc][0-9]", true}, WildcardCase{"P3", "P[!3]", false}, WildcardCase{"P4", "P[!3]", true},
        WildcardCase{"]", "[]]", true}, WildcardCase{"X]", "[!]]]", true}, WildcardCase{"-", "[A-]", true},
        WildcardCase{"-", "[-A]", true}, WildcardCase{"B", "[C-A]", false}, WildcardCase{"B", "[!C-A]", true},
        WildcardCase{"B", "[A-C-E]", true}, WildcardCase{"-", "[A-C-E]", true}, WildcardCase{"D", "[A-C-E]", false},
        WildcardCase{"^", "[^A]", true},
        // An unclosed "[" and other characters stand for themselves.
        WildcardCase{"[AB", "[AB", true}, WildcardCase{"A", "[AB", false}, WildcardCase{"A\\B", "A\\B", true},
        WildcardCase{"AXB", "A.B", false}));

}  // namespace
