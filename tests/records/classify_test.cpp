// Field classification: category, digit counts, sign, and the PICTURE core.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "records/layout.h"
#include "records/layout_test_util.h"

namespace {

using namespace trellan::records;
using layout_test::picture;

// A count is removed only where an opening parenthesis, at least one decimal digit and a closing
// parenthesis stand directly together. In 9(3(4) only (4) fits that form, which leaves 9(3. Other
// text in parentheses stays, because the later steps read the remaining characters as symbols.
TEST(PictureCore, UpperCasedWithoutRepeatCounts) {
    struct Case { const char* pattern; const char* core; };
    const Case cases[] = {
        {"S9(7)V99", "S9V99"},
        {"x(10)", "X"},
        {"-ZZ,ZZ9.99", "-ZZ,ZZ9.99"},
        {"A(9)", "A"},
        {"9(5", "9(5"},          // unclosed: stays
        {"X(AB)", "X(AB)"},      // letters inside: stay
        {"X()", "X()"},
        {"(3)(4)", ""},
        {"((9)", "("},           // the count nearest its digits goes
        {"9(3(4)", "9(3"},
        {"9(12)V9(02)X", "9V9X"},
        {"9(3)(", "9("},
        {"9(-3)", "9(-3)"},
        {"9(\xd9\xa3)", "9"},    // an Arabic-Indic digit is a decimal digit
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(_picture_core(c.pattern), c.core) << c.pattern;
}

// A floating usage decides first, whatever the picture says, and in either case of letters. Next,
// an item without a picture is numeric. Only then do the symbols count: N(10) is national, but the
// X in N(5)X makes it alphanumeric. A picture that is empty or holds nothing but a count ends as
// alphanumeric.
TEST(Classify, ByUsageAndPicture) {
    struct Case {
        const char* usage;
        std::optional<std::string> pattern;
        FieldCategory expected;
    };
    const Case cases[] = {
        {"COMP-2", "9(5)", FieldCategory::FLOAT},
        {"comp-1", std::nullopt, FieldCategory::FLOAT},
        {"COMPUTATIONAL-1", std::nullopt, FieldCategory::FLOAT},
        {"COMPUTATIONAL-2", "X(3)", FieldCategory::FLOAT},
        {"COMP-3", "S9(5)", FieldCategory::NUMERIC},
        {"", std::nullopt, FieldCategory::NUMERIC},
        {"DISPLAY", std::nullopt, FieldCategory::NUMERIC},
        {"INDEX", std::nullopt, FieldCategory::NUMERIC},
        {"POINTER", std::nullopt, FieldCategory::NUMERIC},
        {"DISPLAY", "A(9)", FieldCategory::ALPHABETIC},
        {"DISPLAY", "AABA", FieldCategory::ALPHABETIC},
        {"DISPLAY", "B", FieldCategory::ALPHABETIC},
        {"DISPLAY", "a(5)", FieldCategory::ALPHABETIC},
        {"DISPLAY", "N(10)", FieldCategory::NATIONAL},
        {"DISPLAY", "N(5)X", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "S9(7)V99", FieldCategory::NUMERIC},
        {"DISPLAY", "9(5)X", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "G(10)", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "X(10)", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "(5)", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "ZZ,ZZ9.99", FieldCategory::NUMERIC_EDITED},
        // A malformed count stays in the core: its letters and parentheses are symbols.
        {"DISPLAY", "9(A)", FieldCategory::ALPHANUMERIC},
        {"DISPLAY", "A(5", FieldCategory::ALPHANUMERIC},
    };
    for (const auto& c : cases) {
        // A case without a pattern passes a null picture, which is not the same as an empty one:
        // under DISPLAY the first gives NUMERIC and the second ALPHANUMERIC.
        auto pic = c.pattern ? picture(*c.pattern) : nullptr;
        EXPECT_EQ(_classify(c.usage, pic.get()), c.expected) << c.usage << " " << c.pattern.value_or("(none)");
    }
}

TEST(Classify, EditedFlagsWinOverTheSymbols) {
    auto pic = picture("9(5)");
    pic->is_alphanumeric_edited = true;
    EXPECT_EQ(_classify("DISPLAY", pic.get()), FieldCategory::ALPHANUMERIC_EDITED);
    // Both flags are set from here on, and the numeric one takes precedence.
    pic->is_numeric_edited = true;
    EXPECT_EQ(_classify("DISPLAY", pic.get()), FieldCategory::NUMERIC_EDITED);
    // Without the flags the symbols decide: a core of Z, 9 and V is numeric.
    auto unflagged = picture("ZZ9V99");
    unflagged->is_numeric_edited = unflagged->is_alphanumeric_edited = false;
    EXPECT_EQ(_classify("DISPLAY", unflagged.get()), FieldCategory::NUMERIC);
    auto alnum = picture("XXBXX/XX");
    EXPECT_TRUE(alnum->is_alphanumeric_edited);
    EXPECT_EQ(_classify("DISPLAY", alnum.get()), FieldCategory::ALPHANUMERIC_EDITED);
}

// F has neither a usage nor a picture, so FLOAT can only come from the group; DISPLAY would give
// NUMERIC. H sets its own usage, which overrides that of the group.
TEST(Classify, ItemReadsTheUsageInForce) {
    auto group = layout_test::item("G", 1);
    group->set_usage("COMP-1");
    auto* leaf = layout_test::add(*group, layout_test::item("F", 5));
    EXPECT_EQ(_classify(*leaf, nullptr), FieldCategory::FLOAT);
    auto* other = layout_test::add(*group, layout_test::item("H", 5, "9(3)"));
    other->set_usage("DISPLAY");
    EXPECT_EQ(_classify(*other, other->picture_clause), FieldCategory::NUMERIC);
}

// No picture counts as nine integer digits and no decimals. A missing integer count is derived as
// total minus decimal, so 7 and 2 give 5, while 2 and 9 would give -7 and are held at 0. A count
// that is present but negative also becomes 0; -3 with a total of 5 is not derived again.
TEST(DigitCounts, FromTheAnalysis) {
    EXPECT_EQ(_digit_counts(nullptr), (DigitCounts{9, 0}));
    EXPECT_EQ(_digit_counts(picture("S9(7)V99").get()), (DigitCounts{7, 2}));
    EXPECT_EQ(_digit_counts(picture("X(4)").get()), (DigitCounts{0, 0}));

    struct Case {
        std::optional<std::int64_t> integer, decimal, total;
        DigitCounts expected;
    };
    const Case cases[] = {
        {std::nullopt, 2, 7, {5, 2}},
        {std::nullopt, 2, std::nullopt, {0, 2}},
        {std::nullopt, 2, 0, {0, 2}},
        {4, std::nullopt, 4, {4, 0}},
        {-3, -1, 5, {0, 0}},
        {std::nullopt, 9, 2, {0, 9}},  // total minus decimal is negative
    };
    for (const auto& c : cases) {
        // The pattern serves only to obtain an object. All three counts are overwritten, so
        // combinations can be tried that a real pattern need not produce.
        auto pic = picture("X");
        pic->integer_digits = c.integer;
        pic->decimal_digits = c.decimal;
        pic->total_digits = c.total;
        EXPECT_EQ(_digit_counts(pic.get()), c.expected)
            << c.integer.value_or(-99) << " " << c.decimal.value_or(-99) << " " << c.total.value_or(-99);
    }
}

// An S makes the field signed with or without the edited flag. The signs +, -, CR and DB, in
// either case of letters, count only for a numeric-edited picture. A currency sign is an editing
// symbol but not a sign, so $$$,$$9.99 stays unsigned.
TEST(IsSigned, ExplicitSignOrEditedSignSymbols) {
    struct Case { const char* pattern; bool numeric_edited; bool expected; };
    const Case cases[] = {
        {"S9(5)", false, true},     {"ZZ9.99CR", true, true},  {"ZZ9.99DB", true, true},
        {"ZZ9.99cr", true, true},   {"zz9.99db", true, true},  {"+ZZ9", true, true},
        {"-ZZ,ZZ9.99", true, true}, {"$$$,$$9.99", true, false}, {"X(5)", false, false},
        {"9(5)", false, false},
        // Without the numeric-edited flag the symbols do not count.
        {"-ZZ9", false, false},
        // A malformed count takes part in the substring test: 9(DB) holds DB.
        {"9(DB)", true, true},
    };
    for (const auto& c : cases) {
        auto pic = picture(c.pattern);
        // Set by hand, so that the rule is tried apart from what the analysis finds. This is how
        // -ZZ9 can appear here without its flag.
        pic->is_numeric_edited = c.numeric_edited;
        EXPECT_EQ(_is_signed(pic.get()), c.expected) << c.pattern;
    }
    EXPECT_FALSE(_is_signed(nullptr));
    // The analysis's own flag reports only the S.
    auto edited = picture("-ZZ,ZZ9.99");
    EXPECT_TRUE(edited->is_numeric_edited);
    EXPECT_FALSE(edited->is_signed);
    EXPECT_TRUE(_is_signed(edited.get()));
}

}  // namespace
