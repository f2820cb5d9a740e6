// Level-88 values: expansion of one condition name's entries and the merge
// over a field's condition names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/layout.h"
#include "records/layout_test_util.h"

namespace {

using namespace trellan::records;
using Values = std::vector<std::string>;

// Both ends are included, and the numbers are written without a plus sign or leading zeros, the
// form in which an expanded range appears.
Values range(long from, long to) {
    Values out;
    for (long i = from; i <= to; ++i) out.push_back(std::to_string(i));
    return out;
}

// Takes its first list by value and extends that copy. The reversed cases use it because the first
// literal is listed before the range that starts at the smaller bound.
Values cat(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ExpandConditionValues, Cases) {
    // An entry marked THROUGH: forms a range with the entry before it. Whole-number bounds list
    // each value from the smaller one up to at most 64 above it: 1000 through 0 gives 1000, then 0
    // to 64. Other bounds give just their two ends. Repeats are dropped by text, so +3 and 3 both
    // stay. An empty range end breaks the link, which is why the 3 after it stands alone.
    struct Case {
        const char* what;
        Values raw;
        Values expected;
    };
    // Forty digits do not fit in 64 bits, so these bounds show that counting is not tied to a
    // machine integer. The upper bound changes the last digit from 0 to 3, which gives four
    // values.
    const std::string forty = "1234567890123456789012345678901234567890";
    const Case cases[] = {
        {"2 through 4", {"2", "THROUGH:4"}, {"2", "3", "4"}},
        {"capped at 64 above the lower bound", {"1", "THROUGH:999999"}, range(1, 65)},
        {"reversed bounds", {"10", "THROUGH:1"}, cat({"10"}, range(1, 9))},
        {"the cap counts from the smaller bound", {"1000", "THROUGH:0"}, cat({"1000"}, range(0, 64))},
        {"negative to positive", {"-3", "THROUGH:3"}, range(-3, 3)},
        {"plus signs", {"+3", "THROUGH:+5"}, {"+3", "3", "4", "5"}},
        {"leading zeros", {"01", "THROUGH:03"}, {"01", "1", "2", "3"}},
        {"quoted leading zeros", {"'01'", "THROUGH:'03'"}, {"01", "1", "2", "3"}},
        {"decimals give their ends", {"1.5", "THROUGH:3.5"}, {"1.5", "3.5"}},
        {"letters give their ends", {"'A'", "THROUGH:'F'"}, {"A", "F"}},
        {"a range end first", {"THROUGH:5"}, {"5"}},
        {"the marker in any case", {"1", "through:3"}, {"1", "2", "3"}},
        {"mixed-case marker", {"1", "ThRoUgH:2"}, {"1", "2"}},
        {"the marker only at the start", {"XTHROUGH:3"}, {"XTHROUGH:3"}},
        {"empty literal", {"''", "\"\"", "'A'"}, {"A"}},
        {"figurative constants as written", {"ZERO", "SPACES"}, {"ZERO", "SPACES"}},
        {"repeats once", {"1", "1", "THROUGH:2"}, {"1", "2"}},
        {"empty input", {}, {}},
        {"empty range end", {"1", "THROUGH:", "THROUGH:3"}, {"1", "3"}},
        {"quotes of the level-88 literals", {"  'IT''S'  ", "\"GU\"", "'A\"", "X'41'", "'"},
         {"IT''S", "GU", "'A\"", "X'41'", "'"}},
        {"repeats are texts, not numbers", {"5", "THROUGH:007", "+6"}, {"5", "6", "7", "+6"}},
        {"the upper literal is the next lower bound", {"1", "THROUGH:2", "THROUGH:4"}, {"1", "2", "3", "4"}},
        {"minus zero", {"-0", "THROUGH:1"}, {"-0", "0", "1"}},
        {"negative reversed", {"-1", "THROUGH:-4"}, {"-1", "-4", "-3", "-2"}},
        {"forty digits", {forty, "THROUGH:" + forty.substr(0, 39) + "3"},
         {forty, "1234567890123456789012345678901234567891", "1234567890123456789012345678901234567892",
          "1234567890123456789012345678901234567893"}},
        {"forty nines carry", {"9999999999999999999999999999999999999998", "THROUGH:10000000000000000000000000000000000000000"},
         {"9999999999999999999999999999999999999998", "9999999999999999999999999999999999999999",
          "10000000000000000000000000000000000000000"}},
        {"past the 64-bit range, negative", {"-9223372036854775810", "THROUGH:-9223372036854775808"},
         {"-9223372036854775810", "-9223372036854775809", "-9223372036854775808"}},
        {"signs and leading zeros on long bounds", {"-00000000000000000000000000000000000000002", "THROUGH:+0000000000000000000000000000000000000001"},
         {"-00000000000000000000000000000000000000002", "-2", "-1", "0", "1"}},
        {"Unicode decimal digits count by their value", {"\xd9\xa1", "THROUGH:\xd9\xa3"}, {"\xd9\xa1", "1", "2", "3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(expand_condition_values(c.raw), c.expected) << c.what;
}

TEST(ExpandConditionValues, WideRangeOfFortyDigitBoundsIsCapped) {
    const Values got = expand_condition_values({"1", "THROUGH:1000000000000000000000000000000000000000"});
    EXPECT_EQ(got, range(1, 65));
    const Values neg = expand_condition_values({"-1000000000000000000000000000000000000000", "THROUGH:5"});
    // The lower bound plus 64 further values make 65. Counting up from -10^39 brings the number
    // closer to zero, so the last one is -(10^39 - 64), which has a digit less than the bound.
    ASSERT_EQ(neg.size(), 65u);
    EXPECT_EQ(neg.back(), "-999999999999999999999999999999999999936");
}

TEST(ExpandConditionValues, TenThousandValues) {
    Values raw;
    // Each of the 5000 texts occurs twice, in two full rounds. The second round must add nothing,
    // and the order is that of the first appearance, so V4999 is last.
    for (int i = 0; i < 10000; ++i) raw.push_back("'V" + std::to_string(i % 5000) + "'");
    const Values got = expand_condition_values(raw);
    ASSERT_EQ(got.size(), 5000u);
    EXPECT_EQ(got.front(), "V0");
    EXPECT_EQ(got.back(), "V4999");
}

TEST(ExpandConditionValues, LeavesItsArgumentAlone) {
    const Values raw = {"1", "THROUGH:3"};
    // A named copy is passed, since a change to a temporary could not be seen afterwards.
    Values copy = raw;
    (void)expand_condition_values(copy);
    EXPECT_EQ(copy, raw);
}

TEST(ConditionValues, MergedOverTheItemsOwnConditionNames) {
    auto field = layout_test::item("STATUS-CODE", 5, "9");
    layout_test::condition(*field, "LOW", {"1", "THROUGH:3"});
    layout_test::condition(*field, "HIGH", {"2", "THROUGH:5"});
    layout_test::condition(*field, "BLANK", {"SPACES", "''"});
    // Repeats are dropped across the condition names too. LOW gives 1 to 3, HIGH adds only 4 and
    // 5, and BLANK adds SPACES, while its empty literal adds nothing.
    EXPECT_EQ(_condition_values(*field), (Values{"1", "2", "3", "4", "5", "SPACES"}));

    auto plain = layout_test::item("PLAIN", 5, "X");
    EXPECT_TRUE(_condition_values(*plain).empty());

    // Only the item's own children count, not those of its subordinate items.
    auto group = layout_test::item("GRP", 1);
    auto* child = layout_test::add(*group, layout_test::item("C", 5, "9"));
    layout_test::condition(*child, "ONE", {"1"});
    EXPECT_TRUE(_condition_values(*group).empty());
    EXPECT_EQ(_condition_values(*child), (Values{"1"}));
}

}  // namespace
