/*
 * Pins how a COBOL PICTURE string is expanded, measured, classed as edited, validated and written
 * out as JSON. Most tests are tables: a case struct holds the pattern and expected values, and one
 * parameterised body builds a PictureClause and compares its fields, which are ready as soon as it
 * is constructed. Two tables call the static expansion and edited-pattern functions directly.
 * Measuring and validating are separate, so a broken picture still has a size. Long inputs, huge
 * repeat counts and random text cover the limits.
 */
#include "models/picture_clause.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace trellan::models {
namespace {

// A location is needed to build a clause, but no test compares this one, so its numbers have no
// bearing on the results.
const SourceLocation kLoc(3, 12);

PictureClause make(const std::string& pattern) { return PictureClause(pattern, kLoc); }

// --- symbol expansion ----------------------------------------------------------

struct ExpansionCase {
    std::string pattern;
    std::vector<std::string> entries;  // one per position, as the runs flatten
};

// Unrolls the runs into one entry per position so tables can be written out plainly. Memory grows
// with the repeat count, so huge counts are checked on the runs themselves instead.
std::vector<std::string> flatten(std::string_view pattern) {
    std::vector<std::string> out;
    for (const auto& run : PictureClause::_expand_symbols(pattern))
        for (std::int64_t k = 0; k < run.count; ++k) out.emplace_back(run.symbol);
    return out;
}

class Expansion : public ::testing::TestWithParam<ExpansionCase> {};

// The pattern is streamed into the failure text because parameterised cases are otherwise told
// apart only by index.
TEST_P(Expansion, FlattensToOneEntryPerPosition) {
    EXPECT_EQ(flatten(GetParam().pattern), GetParam().entries) << GetParam().pattern;
}

// A count that parses is used, and zero or less gives no positions. One that does not parse, as in
// X() or X(A), counts as 1. Spaces, a plus sign, leading zeros and single underscores are
// accepted, so X(1_2) means 12 while X(1__2) falls back to 1. CR and DB take no count, so the
// brackets after CR become entries. In 9((3)) the first "(" pairs with the first ")", the text
// "(3" does not parse, and one ")" is left over. The last case shows a two-byte UTF-8 character
// kept whole.
INSTANTIATE_TEST_SUITE_P(
    Table, Expansion,
    ::testing::Values(ExpansionCase{"9(3)", {"9", "9", "9"}}, ExpansionCase{"$(4)", {"$", "$", "$", "$"}},
                      ExpansionCase{"ZZ9.99CR", {"Z", "Z", "9", ".", "9", "9", "CR"}},
                      ExpansionCase{"cr", {"CR"}}, ExpansionCase{"Db", {"DB"}},
                      ExpansionCase{"z(2)9", {"z", "z", "9"}}, ExpansionCase{"C(2)", {"C", "C"}},
                      ExpansionCase{"CR(2)", {"CR", "(", "2", ")"}}, ExpansionCase{"DBR", {"DB", "R"}},
                      ExpansionCase{"X(0)", {}}, ExpansionCase{"X(-1)", {}}, ExpansionCase{"X()", {"X"}},
                      ExpansionCase{"X(A)", {"X"}}, ExpansionCase{"X( 3 )", {"X", "X", "X"}},
                      ExpansionCase{"X(03)", {"X", "X", "X"}}, ExpansionCase{"X(+3)", {"X", "X", "X"}},
                      ExpansionCase{"X(1_2)", std::vector<std::string>(12, "X")},
                      ExpansionCase{"X(1__2)", {"X"}}, ExpansionCase{"9(3", {"9", "(", "3"}},
                      ExpansionCase{"9((3))", {"9", ")"}}, ExpansionCase{"(3)9", {"(", "3", ")", "9"}},
                      ExpansionCase{"", {}}, ExpansionCase{"\xC3\xA9(2)", {"\xC3\xA9", "\xC3\xA9"}}));

TEST(ExpansionRuns, RepeatCountsStayRunsAndSaturate) {
    // The first count is above the bound and is cut to it, while 2000000000 is below 2147483647
    // and stays exact. Unrolling either would need billions of entries, hence the check on runs.
    const auto runs = PictureClause::_expand_symbols("X(999999999999)Z(2000000000)9(00)");
    ASSERT_EQ(runs.size(), 2u);  // 9(00) gives no position
    EXPECT_EQ(runs[0], (PictureSymbolRun{"X", kMaxPictureRepeatCount}));
    EXPECT_EQ(runs[1], (PictureSymbolRun{"Z", 2000000000}));
}

// --- category analysis -----------------------------------------------------------

constexpr std::int64_t kNone = -1;

struct CategoryCase {
    std::string pattern;
    // These are 64-bit because sums can pass the limit for a single count: two saturated runs and
    // a 9 measure 2 * 2147483647 + 1 = 4294967295 positions.
    std::int64_t size, integer_digits, decimal_digits, total_digits;
    bool is_signed = false;
    bool has_scaling = false;
    std::int64_t scaling = 0;
    bool edited = false;
    bool numeric_edited = false;
    bool alphanumeric_edited = false;
};

// Folds an absent value into -1, which no real count can equal. This keeps "no digits apply", as
// for X(10), distinct from a measured zero, as for 9(0).
std::int64_t or_none(const std::optional<std::int64_t>& v) { return v ? *v : kNone; }

class Category : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(Category, MeasuresThePicture) {
    const auto& c = GetParam();
    const PictureClause pic = make(c.pattern);
    EXPECT_EQ(or_none(pic.size), c.size) << c.pattern;
    EXPECT_EQ(or_none(pic.integer_digits), c.integer_digits) << c.pattern;
    EXPECT_EQ(or_none(pic.decimal_digits), c.decimal_digits) << c.pattern;
    EXPECT_EQ(or_none(pic.total_digits), c.total_digits) << c.pattern;
    EXPECT_EQ(pic.is_signed, c.is_signed) << c.pattern;
    EXPECT_EQ(pic.has_scaling_factor, c.has_scaling) << c.pattern;
    // Unlike the digit counts this is a plain number, so a picture without P is expected to hold 0
    // and not an absent value.
    EXPECT_EQ(pic.scaling_factor, c.scaling) << c.pattern;
    EXPECT_EQ(pic.is_edited, c.edited) << c.pattern;
    EXPECT_EQ(pic.is_numeric_edited, c.numeric_edited) << c.pattern;
    EXPECT_EQ(pic.is_alphanumeric_edited, c.alphanumeric_edited) << c.pattern;
}

// S, V and P take no position. S9(5)V99 therefore has size 5 + 2 = 7, with five integer and two
// decimal digits, and P(3)999 has size 3 with a scaling factor of 3. Insertion characters do take
// one: ZZ,ZZ9.99 has size 2 + 1 + 3 + 1 + 2 = 9 but only seven digits. In 9V9V9 the first V splits
// the digits, leaving one before it and two after. The empty pattern is measured as size 1,
// although validation rejects it.
INSTANTIATE_TEST_SUITE_P(
    Rules, Category,
    ::testing::Values(
        CategoryCase{"X", 1, kNone, kNone, kNone}, CategoryCase{"X(10)", 10, kNone, kNone, kNone},
        CategoryCase{"A(3)", 3, kNone, kNone, kNone}, CategoryCase{"X(0)", 0, kNone, kNone, kNone},
        CategoryCase{"N(5)", 5, kNone, kNone, kNone}, CategoryCase{"9", 1, 1, 0, 1},
        CategoryCase{"S9(5)", 5, 5, 0, 5, true}, CategoryCase{"9(0)", 0, 0, 0, 0},
        CategoryCase{"S99", 2, 2, 0, 2, true}, CategoryCase{"S(4)", 4, 4, 0, 4, true},
        CategoryCase{"S9(5)V99", 7, 5, 2, 7, true}, CategoryCase{"9V9(3)", 4, 1, 3, 4},
        CategoryCase{"V99", 2, 0, 2, 2}, CategoryCase{"SV99", 2, 0, 2, 2, true},
        CategoryCase{"99V", 2, 2, 0, 2}, CategoryCase{"P(3)999", 3, 3, 0, 3, false, true, 3},
        CategoryCase{"S999P(2)", 3, 3, 0, 3, true, true, 2}, CategoryCase{"SP99", 2, 2, 0, 2, true, true, 1},
        CategoryCase{"ZZ,ZZ9.99", 9, 5, 2, 7, false, false, 0, true, true},
        CategoryCase{"XXX", 3, kNone, kNone, kNone}, CategoryCase{"NN", 2, kNone, kNone, kNone},
        CategoryCase{"999", 3, 3, 0, 3}, CategoryCase{"PPP999", 3, 3, 0, 3, false, true, 1},
        CategoryCase{"PP(4)9", 1, 1, 0, 1, false, true, 1}, CategoryCase{"9V9V9", 3, 1, 2, 3},
        CategoryCase{"x(5)", 5, kNone, kNone, kNone}, CategoryCase{"", 1, kNone, kNone, kNone},
        CategoryCase{"X9", 2, 2, 0, 2}));

// PICTURE symbols are read in either case; the pattern stays as written.
INSTANTIATE_TEST_SUITE_P(
    LowerCase, Category,
    ::testing::Values(CategoryCase{"x(10)", 10, kNone, kNone, kNone}, CategoryCase{"a(5)", 5, kNone, kNone, kNone},
                      CategoryCase{"n(4)", 4, kNone, kNone, kNone}, CategoryCase{"s9(5)v99", 7, 5, 2, 7, true},
                      CategoryCase{"s9(4)", 4, 4, 0, 4, true}, CategoryCase{"9(3)v9(2)", 5, 3, 2, 5},
                      CategoryCase{"sp99", 2, 2, 0, 2, true, true, 1}, CategoryCase{"999p(2)", 3, 3, 0, 3, false, true, 2},
                      CategoryCase{"s99", 2, 2, 0, 2, true}, CategoryCase{"xxx", 3, kNone, kNone, kNone}));

// Pictures the one-V rule does not recognise on both sides go to the later
// rules, and the counting rule applies repeat counts without reading the
// digits inside them as symbols.
INSTANTIATE_TEST_SUITE_P(
    UnrecognisedShapes, Category,
    ::testing::Values(CategoryCase{"ZZ9V99", 5, 3, 2, 5, false, false, 0, true, true},
                      CategoryCase{"$$9V99", 5, 2, 2, 4, false, false, 0, true, true},
                      CategoryCase{"-9V99", 4, 1, 2, 3, false, false, 0, true, true},
                      CategoryCase{"99(3)V99", 6, 4, 2, 6}, CategoryCase{"99(3)", 4, 4, 0, 4},
                      CategoryCase{"X(9)X", 10, kNone, kNone, kNone},
                      CategoryCase{"P(9)99", 2, 2, 0, 2, false, true, 9}));

// Every written position counts, alphabetic, insertion and DBCS ones
// included.
INSTANTIATE_TEST_SUITE_P(Positions, Category,
                         ::testing::Values(CategoryCase{"AAA", 3, kNone, kNone, kNone},
                                           CategoryCase{"99B99", 5, 4, 0, 4},
                                           CategoryCase{"990", 3, 2, 0, 2},
                                           CategoryCase{"G(4)", 4, kNone, kNone, kNone},
                                           CategoryCase{"GG", 2, kNone, kNone, kNone}));

// Hostile counts are measured by runs, in constant memory, and saturate.
INSTANTIATE_TEST_SUITE_P(
    HugeCounts, Category,
    ::testing::Values(CategoryCase{"X(999999999999)", kMaxPictureRepeatCount, kNone, kNone, kNone},
                      CategoryCase{"Z(2000000000)", 2000000000, 2000000000, 0, 2000000000, false, false, 0,
                                   true, true},
                      CategoryCase{"9(00)", 0, 0, 0, 0},
                      CategoryCase{"S9(99999999999999999999)V9(99999999999999999999)",
                                   2 * kMaxPictureRepeatCount, kMaxPictureRepeatCount,
                                   kMaxPictureRepeatCount, 2 * kMaxPictureRepeatCount, true},
                      CategoryCase{"X(2147483647)X(2147483647)9", 2 * kMaxPictureRepeatCount + 1,
                                   2 * kMaxPictureRepeatCount + 1, 0, 2 * kMaxPictureRepeatCount + 1}));

// Both N and G positions count as double-byte, whether written out or repeated. X and 9 positions
// add none.
TEST(CategoryCounts, DoubleBytePositions) {
    EXPECT_EQ(make("N(5)").double_byte_positions, 5);
    EXPECT_EQ(make("NN").double_byte_positions, 2);
    EXPECT_EQ(make("G(4)").double_byte_positions, 4);
    EXPECT_EQ(make("X(5)").double_byte_positions, 0);
    EXPECT_EQ(make("9(5)").double_byte_positions, 0);
}

TEST(CategoryCounts, LongPictureIsMeasuredLinearly) {
    std::string p;
    // Each pass adds nine positions, so 20000 passes give the 180000 expected below.
    for (int i = 0; i < 20000; ++i) p += "X(9)";
    const PictureClause pic = make(p);
    EXPECT_EQ(pic.size, 180000);
    EXPECT_TRUE(pic.is_valid);
}

// None of the 50000 opening brackets has a partner. Searching to the end of the text again for
// each one would make the work grow with the square of the length.
TEST(CategoryCounts, UnclosedRepeatFactorsAreMeasuredLinearly) {
    std::string p;
    for (int i = 0; i < 50000; ++i) p += "9(";
    const PictureClause pic = make(p);
    // Each 9 takes one position and the stray brackets take none.
    EXPECT_EQ(pic.size, 50000);
    EXPECT_EQ(flatten(p + ")"), (std::vector<std::string>{"9"}));  // the first 9 takes it all, count 1
    // The "(" occurs 50000 times but is named once, because invalid characters are reported per
    // distinct character. The bracket imbalance is likewise a single message.
    EXPECT_EQ(pic.validation_errors,
              (std::vector<std::string>{"unbalanced parentheses in PICTURE '" + p + "'",
                                        "invalid character '(' in PICTURE '" + p + "'"}));
}

// --- edited test and edited measures -------------------------------------------

struct EditedTestCase {
    std::string pattern;
    bool edited;
};

class EditedTest : public ::testing::TestWithParam<EditedTestCase> {};

// Calls the static test on the raw text, so the result does not depend on how a clause is measured
// or validated.
TEST_P(EditedTest, RecognisesEditingSymbols) {
    EXPECT_EQ(PictureClause::_is_edited_pattern(GetParam().pattern), GetParam().edited) << GetParam().pattern;
}

// Upper and lower case are treated alike. B and 0 do not make a picture edited on their own, so
// 99B99 and 990 stay plain, while a slash, a point, Z, CR or DB does. C(2)R counts as edited even
// though the expansion table turns C(2) into two separate C entries.
INSTANTIATE_TEST_SUITE_P(
    Table, EditedTest,
    ::testing::Values(EditedTestCase{"ZZ9", true}, EditedTestCase{"9(3).99", true},
                      EditedTestCase{"99/99/99", true}, EditedTestCase{"9(3)CR", true},
                      EditedTestCase{"9(3)cr", true}, EditedTestCase{"9DB", true}, EditedTestCase{"zz9", true},
                      EditedTestCase{"99B99", false}, EditedTestCase{"990", false},
                      EditedTestCase{"9(10)", false}, EditedTestCase{"X(10)", false},
                      EditedTestCase{"C(2)R", true}, EditedTestCase{"9(A,)", true},
                      EditedTestCase{"", false}));

// Reuses CategoryCase but reads only the pattern, the four measures and alphanumeric_edited. The
// sign, scaling and other edited fields keep their defaults in this table and are not compared.
class EditedMeasure : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(EditedMeasure, CountsPositionsAndDigits) {
    const auto& c = GetParam();
    const PictureClause pic = make(c.pattern);
    EXPECT_TRUE(pic.is_edited) << c.pattern;
    EXPECT_EQ(or_none(pic.size), c.size) << c.pattern;
    EXPECT_EQ(or_none(pic.integer_digits), c.integer_digits) << c.pattern;
    EXPECT_EQ(or_none(pic.decimal_digits), c.decimal_digits) << c.pattern;
    EXPECT_EQ(or_none(pic.total_digits), c.total_digits) << c.pattern;
    // An edited picture is exactly one of the two kinds, so a single field of the case settles
    // both flags.
    EXPECT_EQ(pic.is_numeric_edited, !c.alphanumeric_edited) << c.pattern;
    EXPECT_EQ(pic.is_alphanumeric_edited, c.alphanumeric_edited) << c.pattern;
}

// Builds a row for an alphanumeric edited picture, which has a size but no digit counts. Setting
// the flag by name avoids spelling out the defaults before it.
CategoryCase alpha_edited(std::string p, std::int64_t size) {
    CategoryCase c{std::move(p), size, kNone, kNone, kNone};
    c.alphanumeric_edited = true;
    return c;
}

// A floating run of $, + or - gives one digit fewer than its length, since one place is kept for
// the symbol. $$$,$$9.99CR has 2 + 2 + 1 = 5 integer digits and 2 decimals, and its size is 12
// because CR takes two positions. A single leading sign adds no digit, so $+++9 has 2 + 1 = 3.
// Exponent digits add to the size only: +.9(3)E+99 has size 9 but three digits. An X or A beside
// an editing symbol makes the picture alphanumeric edited, as in A(2)/9.
INSTANTIATE_TEST_SUITE_P(
    Table, EditedMeasure,
    ::testing::Values(CategoryCase{"ZZ,ZZ9.99", 9, 5, 2, 7}, CategoryCase{"-ZZ,ZZ9.99", 10, 5, 2, 7},
                      CategoryCase{"Z,ZZ9.99+", 9, 4, 2, 6}, CategoryCase{"$$$,$$9.99CR", 12, 5, 2, 7},
                      CategoryCase{"$$,$$9.99", 9, 4, 2, 6}, CategoryCase{"*(2)9.99DB", 8, 3, 2, 5},
                      CategoryCase{"+9(3).99", 7, 3, 2, 5}, CategoryCase{"+++9", 4, 3, 0, 3},
                      CategoryCase{"--9.99", 6, 2, 2, 4}, CategoryCase{"9(3).9(2)", 6, 3, 2, 5},
                      CategoryCase{"$(4)9", 5, 4, 0, 4}, CategoryCase{"Z(4)9", 5, 5, 0, 5},
                      CategoryCase{"9.99", 4, 1, 2, 3}, CategoryCase{"99/99/99", 8, 6, 0, 6},
                      CategoryCase{"ZZBZZ", 5, 4, 0, 4}, CategoryCase{"9(3)CR", 5, 3, 0, 3},
                      CategoryCase{"zz9v99", 5, 3, 2, 5}, CategoryCase{"SZZ9", 3, 3, 0, 3},
                      CategoryCase{"Z(3", 3, 1, 0, 1}, CategoryCase{"$ZZ9.99", 7, 3, 2, 5},
                      CategoryCase{"$$$.$$", 6, 2, 2, 4}, CategoryCase{"++,+++.99", 9, 4, 2, 6},
                      CategoryCase{"$(6)9.99-", 11, 6, 2, 8}, CategoryCase{"$+++9", 5, 3, 0, 3},
                      CategoryCase{"+.9(3)E+99", 9, 0, 3, 3}, CategoryCase{"-9(2).9(4)E-99", 12, 2, 4, 6},
                      CategoryCase{"$$$,$$9.99cr", 12, 5, 2, 7}, alpha_edited("X(3)/X(2)", 6), alpha_edited("A(2)/9", 4),
                      alpha_edited("XXXZ", 4)));

// The EditedMeasure table does not compare sign or scaling, so they are checked here for edited
// pictures.
TEST(EditedMeasureFlags, SignAndScalingComeFromTheWholePicture) {
    const PictureClause pic = make("SZZ9");
    EXPECT_TRUE(pic.is_signed);
    EXPECT_TRUE(pic.is_edited);
    const PictureClause scaled = make("ZZ9PP");
    EXPECT_TRUE(scaled.has_scaling_factor);
    // Only ZZ9 takes positions. The two P symbols set the scaling flag and add nothing to the
    // size.
    EXPECT_EQ(scaled.size, 3);
}

// --- validation ---------------------------------------------------------------------

struct ValidationCase {
    std::string pattern;
    // An empty list stands for a valid picture; the test derives the expected is_valid from it.
    std::vector<std::string> messages;
};

class Validation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(Validation, ReportsTheBrokenRulesInOrder) {
    const auto& c = GetParam();
    const PictureClause pic = make(c.pattern);
    // Whole lists are compared, so an additional, missing or reordered message fails the case.
    EXPECT_EQ(pic.validation_errors, c.messages) << c.pattern;
    EXPECT_EQ(pic.is_valid, c.messages.empty()) << c.pattern;
}

// A count equal to the bound is still accepted, and leading zeros do not push it over, as
// X(0002147483647) shows. Lower-case patterns pass just like upper-case ones, and a lone S is
// accepted too.
INSTANTIATE_TEST_SUITE_P(
    Valid, Validation,
    ::testing::Values(ValidationCase{"S9(5)V99", {}}, ValidationCase{"-ZZ,ZZ9.99", {}},
                      ValidationCase{"$$$,$$9.99CR", {}}, ValidationCase{"9(3)DB", {}}, ValidationCase{"x(5)", {}},
                      ValidationCase{"X(007)", {}}, ValidationCase{"PPP999", {}}, ValidationCase{"S", {}},
                      ValidationCase{"C(2)R", {}}, ValidationCase{"X(2147483647)", {}},
                      ValidationCase{"X(0002147483647)", {}}, ValidationCase{"DCRB", {}},
                      ValidationCase{"CRCR", {}}, ValidationCase{"9CRDB", {}}, ValidationCase{"99B99", {}},
                      ValidationCase{"DBB", {}}, ValidationCase{"c(2)r", {}}));

// Messages follow a fixed order: bracket balance, bad counts, counts with no symbol before them,
// then invalid characters. The last are listed once each in sorted order, so X#%# names "#" once
// and "9)3(" yields "(", ")" and "3". That pattern gets no balance message, as it has one bracket
// of each kind. The picture is quoted as written but the count in upper case, so x(a) reports
// '(A)'. S9S9 reports the repeated S alone, without also complaining about its position.
INSTANTIATE_TEST_SUITE_P(
    Broken, Validation,
    ::testing::Values(
        ValidationCase{"", {"PICTURE clause is empty"}}, ValidationCase{"   ", {"PICTURE clause is empty"}},
        ValidationCase{"X(0)", {"invalid repeat count '(0)' in PICTURE 'X(0)'"}},
        ValidationCase{"X()", {"invalid repeat count '()' in PICTURE 'X()'"}},
        ValidationCase{"x(a)", {"invalid repeat count '(A)' in PICTURE 'x(a)'"}},
        ValidationCase{"X(-3)", {"invalid repeat count '(-3)' in PICTURE 'X(-3)'"}},
        ValidationCase{"(0)",
                       {"invalid repeat count '(0)' in PICTURE '(0)'",
                        "repeat count '(0)' must follow a picture symbol in PICTURE '(0)'"}},
        ValidationCase{"X(3)(2)", {"repeat count '(2)' must follow a picture symbol in PICTURE 'X(3)(2)'"}},
        ValidationCase{"9.(3)", {"repeat count '(3)' must follow a picture symbol in PICTURE '9.(3)'"}},
        ValidationCase{"9(3",
                       {"unbalanced parentheses in PICTURE '9(3'", "invalid character '(' in PICTURE '9(3'",
                        "invalid character '3' in PICTURE '9(3'"}},
        ValidationCase{"9((3))",
                       {"repeat count '(3)' must follow a picture symbol in PICTURE '9((3))'",
                        "invalid character '(' in PICTURE '9((3))'", "invalid character ')' in PICTURE '9((3))'"}},
        ValidationCase{"9)3(",
                       {"invalid character '(' in PICTURE '9)3('", "invalid character ')' in PICTURE '9)3('",
                        "invalid character '3' in PICTURE '9)3('"}},
        ValidationCase{" 9(3)", {"invalid character ' ' in PICTURE ' 9(3)'"}},
        ValidationCase{"X#%#",
                       {"invalid character '#' in PICTURE 'X#%#'", "invalid character '%' in PICTURE 'X#%#'"}},
        ValidationCase{"CDBR",
                       {"invalid character 'C' in PICTURE 'CDBR'", "invalid character 'R' in PICTURE 'CDBR'"}},
        ValidationCase{"CRS9", {"'S' must be the leftmost symbol in PICTURE 'CRS9'"}},
        ValidationCase{"S9S9", {"PICTURE 'S9S9' has more than one 'S'"}},
        ValidationCase{"9(3)S", {"'S' must be the leftmost symbol in PICTURE '9(3)S'"}},
        ValidationCase{"99V9V9", {"PICTURE '99V9V9' has more than one 'V'"}},
        ValidationCase{"S99V99.", {"PICTURE 'S99V99.' cannot contain both 'V' and a decimal point"}},
        ValidationCase{"9.9.9", {"PICTURE '9.9.9' has more than one decimal point"}},
        ValidationCase{"9(00)", {"invalid repeat count '(00)' in PICTURE '9(00)'"}},
        ValidationCase{"CCRR",
                       {"invalid character 'C' in PICTURE 'CCRR'", "invalid character 'R' in PICTURE 'CCRR'"}},
        ValidationCase{"R9", {"invalid character 'R' in PICTURE 'R9'"}},
        ValidationCase{"9C", {"invalid character 'C' in PICTURE '9C'"}},
        ValidationCase{"9DX", {"invalid character 'D' in PICTURE '9DX'"}},
        ValidationCase{"X\xE2\x82\xAC#", {"invalid character '#' in PICTURE 'X\xE2\x82\xAC#'",
                                          "invalid character '\xE2\x82\xAC' in PICTURE 'X\xE2\x82\xAC#'"}}));

// Counts above the bound are measured at the bound and reported.
INSTANTIATE_TEST_SUITE_P(
    HugeCounts, Validation,
    ::testing::Values(
        ValidationCase{"X(999999999999)",
                       {"repeat count '(999999999999)' exceeds 2147483647 in PICTURE 'X(999999999999)'"}},
        ValidationCase{"9(2147483648)",
                       {"repeat count '(2147483648)' exceeds 2147483647 in PICTURE '9(2147483648)'"}},
        ValidationCase{"Z(2000000000)", {}}));

// Because each message repeats the whole pattern, an uncapped list for a long faulty picture would
// grow with the square of its length.
TEST(ValidationLimits, ManyFaultsAreCappedWithAClosingMessage) {
    std::string p = "X";
    // Each added (0) is an invalid count, giving far more faults than the list may hold.
    for (int i = 0; i < 5000; ++i) p += "(0)";
    const PictureClause pic = make(p);
    // The additional entry is the closing message, which is appended after the cap and not counted
    // within it.
    ASSERT_EQ(pic.validation_errors.size(), kMaxPictureValidationErrors + 1);
    EXPECT_EQ(pic.validation_errors.front(), "invalid repeat count '(0)' in PICTURE '" + p + "'");
    EXPECT_EQ(pic.validation_errors.back(), "PICTURE '" + p + "' has further errors that are not listed");
    EXPECT_FALSE(pic.is_valid);
}

// Validation does not blank the measures, so callers must look at is_valid before relying on a
// size.
TEST(ValidationLimits, InvalidPictureKeepsItsMeasure) {
    const PictureClause pic = make("9(3");
    EXPECT_FALSE(pic.is_valid);
    EXPECT_EQ(pic.size, 1);  // the unclosed "(" and the "3" are no positions
    EXPECT_EQ(pic.total_digits, 1);
}

// Has no expected values for its random patterns. It checks relations that must hold for any
// input, valid or not.
TEST(ValidationLimits, ArbitraryTextIsMeasuredAndJudged) {
    // Brackets appear twice to make repeat groups more likely. The last three bytes are the two
    // halves of one UTF-8 character and a byte that UTF-8 does not use, and since they are drawn
    // singly, malformed text turns up as well.
    static const std::string alphabet = "9XxAaNSsVvPpZz*$+-.,/BbCcRrDdG0E()()01234567 #\xC3\xA9\xFF";
    // The seed is fixed and the standard defines this generator's output, so a failing pattern
    // comes up again on the next run.
    std::mt19937 rng(20261219);
    for (int round = 0; round < 20000; ++round) {
        std::string p;
        // Lengths run from 0 to 13, so the empty pattern is drawn as well.
        const int len = static_cast<int>(rng() % 14);
        for (int k = 0; k < len; ++k) p += alphabet[rng() % alphabet.size()];
        const PictureClause pic = make(p);
        // This has to be an ASSERT, because the checks below dereference size.
        ASSERT_TRUE(pic.size.has_value()) << p;
        EXPECT_GE(*pic.size, 0) << p;
        EXPECT_EQ(pic.is_valid, pic.validation_errors.empty()) << p;
        // Double-byte positions are a part of the size, so they can equal it, as in N(5), but not
        // exceed it.
        EXPECT_LE(pic.double_byte_positions, *pic.size) << p;
        if (pic.is_edited) {
            EXPECT_NE(pic.is_numeric_edited, pic.is_alphanumeric_edited) << p;
        }
        // The three digit counts come as a set: when integer digits are present, the other two
        // must be too.
        if (pic.integer_digits) {
            EXPECT_TRUE(pic.decimal_digits && pic.total_digits) << p;
        }
    }
}

// --- record and document --------------------------------------------------------------

TEST(PictureDocument, HasTheSixteenKeysInOrder) {
    PictureClause pic("X(10)", SourceLocation(4, 8, 5));
    const Json d = pic.to_dict();
    std::vector<std::string> keys;
    // The expected keys are not in alphabetical order, so this also depends on Json keeping the
    // order in which they were inserted.
    for (const auto& [k, v] : d.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"node_type", "pattern", "size", "integer_digits", "decimal_digits",
                                              "total_digits", "is_signed", "has_scaling_factor", "scaling_factor",
                                              "is_edited", "is_numeric_edited", "is_alphanumeric_edited",
                                              "is_valid", "validation_errors", "location", "metadata"}));
    EXPECT_EQ(d["node_type"], "PictureClause");
    EXPECT_EQ(d["size"], 10);
    // An X picture has no digit counts, and the document shows that as null, not as 0. The scaling
    // factor, which is not optional, appears as 0.
    EXPECT_TRUE(d["integer_digits"].is_null());
    EXPECT_TRUE(d["decimal_digits"].is_null());
    EXPECT_TRUE(d["total_digits"].is_null());
    EXPECT_EQ(d["scaling_factor"], 0);
    // A valid picture still writes the key, with an empty array, so readers need not handle a
    // missing list.
    EXPECT_EQ(d["validation_errors"], Json::array());
    EXPECT_EQ(d["location"], (Json{{"line", 4}, {"column", 8}, {"length", 5}}));
    EXPECT_EQ(d["metadata"], Json::object());
    EXPECT_EQ(pic.class_name(), "PictureClause");
    EXPECT_EQ(pic.node_type, "PictureClause");
}

TEST(PictureDocument, KeepsThePatternAsWrittenAndShowsMetadata) {
    // The surrounding spaces are deliberate: they must survive in the stored pattern and also make
    // the picture invalid.
    PictureClause pic(" x(5) ", kLoc);
    pic.set_metadata("origin", "COPYBOOK");
    const Json d = pic.to_dict();
    EXPECT_EQ(pic.pattern, " x(5) ");
    EXPECT_EQ(d["pattern"], " x(5) ");
    EXPECT_EQ(d["metadata"], (Json{{"origin", "COPYBOOK"}}));
    EXPECT_EQ(d["is_valid"], false);
    // Both spaces share one message, and the quoted pattern keeps its lower-case x and its
    // padding.
    EXPECT_EQ(d["validation_errors"], (Json::array({"invalid character ' ' in PICTURE ' x(5) '"})));
}

}  // namespace
}  // namespace trellan::models
