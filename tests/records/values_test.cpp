/*
 * Pins down how ValueFactory turns a FieldSpec into the text of a test-data cell, and which random
 * draws it makes on the way. Small builders describe the fields; a typical test scripts answers
 * into a RecordingRng, builds a factory on it, and compares the cell and the recorded calls, so an
 * extra, lost or reordered draw fails even when the cell looks right. The tests climb from fitting
 * and formatting, through the numeric and text providers, to _make, which picks the source of a
 * value, and value_for, which adds blanks and uniqueness. A factory remembers the values of unique
 * columns, so those tests ask one factory for its rows in order. The later tests run a seeded
 * MtRng over a parsed COBOL record and over huge sizes, and judge cells with misfit instead of by
 * exact text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "records/layout.h"
#include "records/options.h"
#include "records/values.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "parsers/parser.h"
#include "platform/decimal.h"
#include "platform/random.h"
#include "platform/text.h"

using namespace trellan::records;
using trellan::platform::BigInt;
using trellan::platform::Decimal;
using trellan::platform::MtRng;
using trellan::platform::RecordingRng;

namespace {

using Calls = std::vector<std::string>;

// Name and column start out equal, so a uniqueness rule matches the field by either one; tests
// that need them to differ overwrite column afterwards.
FieldSpec field(std::string name, FieldCategory category, std::int64_t size, std::int64_t integer_digits = 0,
                std::int64_t decimal_digits = 0, bool is_signed = false) {
    FieldSpec f;
    f.name = name;
    f.path = {"REC", name};
    f.column = name;
    f.level = 5;
    f.usage = "DISPLAY";
    f.category = category;
    f.size = size;
    f.integer_digits = integer_digits;
    f.decimal_digits = decimal_digits;
    f.is_signed = is_signed;
    return f;
}

// A numeric DISPLAY field of the given digits.
FieldSpec num(std::string name, std::int64_t integer_digits, std::int64_t decimal_digits = 0, bool is_signed = false) {
    // The size counts both digit groups, so three integer and two decimal digits give 5. The lower
    // bound of 1 keeps a field with no digits at all, num("X", 0), from having size 0, which the
    // text cut treats as no limit.
    return field(std::move(name), FieldCategory::NUMERIC, std::max<std::int64_t>(integer_digits + decimal_digits, 1),
                 integer_digits, decimal_digits, is_signed);
}

FieldSpec text(std::string name, std::int64_t size, FieldCategory category = FieldCategory::ALPHANUMERIC) {
    return field(std::move(name), category, size);
}

DataGeneratorOptions hints(bool on = true) {
    // Just the hint switch is set here; the blank rate stays at its default of 0, so no unit draw
    // for blanks appears in the expected calls.
    DataGeneratorOptions o;
    o.semantic_hints = on;
    return o;
}

// The literal must parse: the optional is dereferenced unchecked, and doing that to an empty one
// is undefined behaviour.
Decimal D(const char* s) { return *Decimal::parse(s); }

}  // namespace

// --- fitting and rendering ------------------------------------------------------

TEST(FormatNumber, WorkedTableMakesNoDraw) {
    struct Case {
        const char* value;  // nullptr: not-a-number
        std::int64_t integer_digits;
        std::int64_t decimal_digits;
        bool is_signed;
        const char* result;
    };
    // Values are rounded to the field's decimals with ties to even (2.5 gives 2, 3.5 gives 4,
    // -12.345 gives -12.34), then held to the largest number the digits allow (1234 in three
    // digits gives 999). An unsigned field drops the minus, a result of zero never carries one,
    // and not-a-number becomes zero.
    const Case cases[] = {
        {"42", 3, 0, false, "42"},        {"1234", 3, 0, false, "999"},      {"-5", 3, 0, false, "5"},
        {"2.5", 3, 0, false, "2"},        {"3.5", 3, 0, false, "4"},         {"-12.345", 3, 2, true, "-12.34"},
        {"-12.355", 3, 2, true, "-12.36"}, {"5", 0, 2, false, "0.99"},       {"-0.4", 2, 0, true, "0"},
        {"-0.004", 3, 2, true, "0.00"},   {"1E3", 5, 0, false, "1000"},      {nullptr, 3, 2, true, "0.00"},
        {"7", 0, 0, true, "0"},           {"12.5", 1, 1, false, "9.9"},
        // the size limits
        {"123456789012345678", 18, 0, false, "123456789012345678"},
        {"123456789012345678.123456789012", 18, 12, false, "123456789012345678.123456789012"},
        {"1E40", 20, 10, false, "99999999999999999999.9999999999"},
        // every digit a PICTURE allows, exactly
        {"1234567890123456789012345678901", 31, 0, false, "1234567890123456789012345678901"},
        {"1", 0, 29, false, "0.99999999999999999999999999999"},
        {"-1E40", 18, 13, true, "-999999999999999999.9999999999999"},
    };
    for (const Case& c : cases) {
        RecordingRng rng;
        const DataGeneratorOptions opts;
        ValueFactory f(rng, opts);
        const Decimal v = c.value ? D(c.value) : Decimal::nan();
        EXPECT_EQ(f._format_number(v, num("N", c.integer_digits, c.decimal_digits, c.is_signed)), c.result)
            << (c.value ? c.value : "NaN");
        // The signed rows are negative, not-a-number, or end as zero, so none reaches the random
        // sign. The value 7 in a field without digits shows that the sign is decided after
        // fitting: it is positive at first, becomes 0, and costs no draw.
        EXPECT_TRUE(rng.calls().empty()) << (c.value ? c.value : "NaN");
    }
    RecordingRng rng;
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    // Going through the shortest text of the double keeps its binary tail out of the rounding: 0.1
    // is read as exactly one tenth and padded to three decimals.
    EXPECT_EQ(f._format_number(0.1, num("N", 1, 3)), "0.100");  // the double's shortest text, exactly
}

TEST(FormatNumber, RandomSignDrawnOnlyForPositiveValuesOfSignedFields) {
    const DataGeneratorOptions opts;
    const FieldSpec s3 = num("N", 3, 0, true);
    {
        RecordingRng rng;
        // A low unit turns the value negative: 0.1 gives -5 while 0.3 leaves 5. The two calls also
        // show that the sign is drawn for each value, not once per field.
        rng.script_unit(0.1).script_unit(0.3);
        ValueFactory f(rng, opts);
        EXPECT_EQ(f._format_number(BigInt(5), s3), "-5");
        EXPECT_EQ(f._format_number(BigInt(5), s3), "5");
        EXPECT_EQ(rng.calls(), (Calls{"unit", "unit"}));
    }
    {
        RecordingRng rng;
        ValueFactory f(rng, opts);
        EXPECT_EQ(f._format_number(BigInt(0), s3), "0");                        // zero costs no draw
        EXPECT_EQ(f._format_number(BigInt(5), num("N", 3)), "5");              // unsigned
        EXPECT_EQ(f._format_number(BigInt(-5), s3), "-5");                     // already negative
        // Passing false suppresses the sign draw for a value that would otherwise qualify, being
        // positive and in a signed field.
        EXPECT_EQ(f._format_number(BigInt(5), s3, /*allow_random_sign=*/false), "5");
        EXPECT_TRUE(rng.calls().empty());
    }
}

TEST(FitText, CutsByCodePointAndNeverPads) {
    RecordingRng rng;
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    EXPECT_EQ(f._fit_text("AB", text("T", 5)), "AB");
    // Size 0 means no limit here, so the text comes back whole instead of being cut to nothing.
    EXPECT_EQ(f._fit_text("ABCDEF", text("T", 0)), "ABCDEF");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter e is one. The five code points that remain take six bytes, so a cut by bytes would
    // split the last character.
    EXPECT_EQ(f._fit_text("stra\xc3\x9f" "e", text("T", 5)), "stra\xc3\x9f");
    EXPECT_EQ(f._fit_text("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", text("T", 2)), "\xe6\x97\xa5\xe6\x9c\xac");
    // the cost is the value's length, not the field's
    EXPECT_EQ(f._fit_text("ABC", text("T", 999999999)), "ABC");
}

TEST(FitDomainValue, NumbersAsNumbersTextAsText) {
    RecordingRng rng;
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    const FieldSpec two_dec = num("N", 3, 2, true);
    struct Case {
        const char* value;
        const char* result;
    };
    // num sets the size to 5 digits; 6 makes room for a sign or point and sets where text is cut.
    // Entries that do not read as a number fall back to text: "1,000,5" has two commas and is cut
    // to "1,000,", while "sNaN12" just fits.
    FieldSpec six = two_dec;
    six.size = 6;
    // a comma is the decimal point of a program whose DECIMAL-POINT IS COMMA
    const Case numeric[] = {{"5", "5.00"},     {" 7 ", "7.00"},   {"1,000", "1.00"}, {"12,5", "12.50"},
                            {"1,000,5", "1,000,"}, {"1,5.0", "1,5.0"},
                            {"+3.14159", "3.14"}, {"-2", "-2.00"}, {"sNaN12", "sNaN12"}};
    for (const Case& c : numeric) EXPECT_EQ(f._fit_domain_value(c.value, six), c.result) << c.value;
    // Infinity and the NaN words are kept as text even on a numeric field, so they are cut to the
    // size and not clamped to the largest number.
    EXPECT_EQ(f._fit_domain_value("Infinity", six), "Infini");
    EXPECT_EQ(f._fit_domain_value("-2", num("N", 3)), "2");  // unsigned field loses the sign
    // Numeric fields trim the spaces around a value, which makes " 7 " into 7.00 above; on a text
    // field the spaces are data and count towards the size.
    EXPECT_EQ(f._fit_domain_value(" 7 ", text("T", 2)), " 7");
    // a floating-point field without PICTURE: 9 integer digits, none after the point
    EXPECT_EQ(f._fit_domain_value("1.5", field("F", FieldCategory::FLOAT, 4, 9, 0)), "2");
    EXPECT_TRUE(rng.calls().empty());
}

TEST(Render, DrawsNothingAndMatchesTheDeclaredLiteral) {
    RecordingRng rng;
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    const FieldSpec s = num("N", 5, 2, true);
    // The field is signed and the value positive, yet no sign is drawn: render shows a value that
    // is already decided, so the same input must give the same text each time.
    EXPECT_EQ(f.render(s, "12.5"), "12.50");
    EXPECT_EQ(f.render(s, D("12.5")), f.render(s, "12.5"));
    EXPECT_EQ(f.render(s, 12), "12.00");
    EXPECT_EQ(f.render(s, BigInt(-7)), "-7.00");
    // The overloads for int, BigInt, double, Decimal and text have to agree on the result; 0.1
    // reaches 0.10 through the same exact reading as in the formatting test.
    EXPECT_EQ(f.render(s, 0.1), "0.10");
    EXPECT_EQ(f.render(num("K", 18), D("123456789012345678")), "123456789012345678");
    EXPECT_EQ(f.render(text("T", 3), "ABCDE"), "ABC");
    EXPECT_TRUE(rng.calls().empty());
}

TEST(FromValueClause, FigurativeConstantsLiteralsAndIgnoredClauses) {
    RecordingRng rng;
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    // The field is taken by value, so each clause is set on a copy and t5 and n3 stay without one
    // for the next check.
    auto with = [](FieldSpec s, std::string v) {
        s.value_clause = std::move(v);
        return s;
    };
    const FieldSpec t5 = text("T", 5);
    const FieldSpec n3 = num("N", 3);
    // figurative constants are values, repeated to the field's length on text
    EXPECT_EQ(f._from_value_clause(with(t5, "ZERO")), "00000");
    EXPECT_EQ(f._from_value_clause(with(t5, "zeros")), "00000");
    EXPECT_EQ(f._from_value_clause(with(n3, "ZEROES")), "0");
    // On a numeric field the word becomes the number zero and takes the field's decimals; it is
    // not repeated as characters as it is on text.
    EXPECT_EQ(f._from_value_clause(with(num("N", 3, 2), "ZERO")), "0.00");
    EXPECT_EQ(f._from_value_clause(with(t5, "SPACES")), "     ");
    EXPECT_EQ(f._from_value_clause(with(t5, "space")), "     ");
    EXPECT_EQ(f._from_value_clause(with(text("T", 2), "QUOTES")), "\"\"");
    EXPECT_EQ(f._from_value_clause(with(t5, "ALL \"*\"")), "*****");
    // The repeated literal may stop in the middle of its pattern: AB filled to five characters
    // ends on A.
    EXPECT_EQ(f._from_value_clause(with(t5, "ALL \"AB\"")), "ABABA");
    EXPECT_EQ(f._from_value_clause(with(t5, "ALL ZEROS")), "00000");
    EXPECT_EQ(f._from_value_clause(with(n3, "ALL ZEROS")), "0");
    // On a numeric field the repeated digits are read as a number, so ALL "1" in three digits is
    // 111 and not 1.
    EXPECT_EQ(f._from_value_clause(with(n3, "ALL \"1\"")), "111");
    // a hexadecimal literal stands for its bytes in code page 037
    EXPECT_EQ(f._from_value_clause(with(t5, "X\"C1C2\"")), "AB");
    EXPECT_EQ(f._from_value_clause(with(t5, "ALL X\"5C\"")), "*****");
    // Without the X prefix the quoted characters are plain text, even when they would form valid
    // hex.
    EXPECT_EQ(f._from_value_clause(with(t5, "\"C1C2\"")), "C1C2");
    // no text form, or no value of a number: drawn as if no VALUE were given
    for (const char* ignored : {"LOW-VALUES", "high-value", "Null", "NULLS", "ALL HIGH-VALUES", "   ", ""})
        EXPECT_EQ(f._from_value_clause(with(t5, ignored)), std::nullopt) << ignored;
    // nullopt means that the clause gives no value and the caller goes on to draw one. Zero is the
    // one figurative constant here that a numeric field accepts.
    EXPECT_EQ(f._from_value_clause(with(n3, "QUOTE")), std::nullopt);
    EXPECT_EQ(f._from_value_clause(with(n3, "SPACES")), std::nullopt);
    EXPECT_EQ(f._from_value_clause(text("T", 5)), std::nullopt);
    // the words are ASCII: other letters that upper-case to them are text
    EXPECT_EQ(f._from_value_clause(with(t5, "\xc5\xbfpaces")), "\xc5\xbfpace");
    EXPECT_EQ(f._from_value_clause(with(text("T", 3), "'ABCDE'")), "ABC");
    EXPECT_EQ(f._from_value_clause(with(t5, "''")), "");
    EXPECT_EQ(f._from_value_clause(with(n3, "1000")), "999");
    // Ten thousand digits must still be read as one number and clamped to 99999. Keeping the first
    // five would give 77777.
    EXPECT_EQ(f._from_value_clause(with(num("N", 5), std::string(10000, '7'))), "99999");
    // The comma is a decimal point and not a thousands separator, so 1,000 is one with three
    // decimals, and the field without decimals shows 1.
    EXPECT_EQ(f._from_value_clause(with(num("N", 5), "1,000")), "1");
    EXPECT_EQ(f._from_value_clause(with(num("N", 3, 2), "12,50")), "12.50");
    EXPECT_EQ(f._from_value_clause(with(num("N", 5), "Infinity")), "Infin");
    EXPECT_EQ(f._from_value_clause(with(num("N", 5), "sNaN12")), "sNaN1");
    // Three code points are kept, which is five bytes, because each accented letter takes two.
    EXPECT_EQ(f._from_value_clause(with(text("T", 3), "'\xc3\xa9t\xc3\xa9s'")), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(rng.calls().empty());
}

// --- numeric providers ---------------------------------------------------------

TEST(NumericValue, DrawTablePerPath) {
    // One row of the numeric table: the field, the answers given to the generator, and the exact
    // calls and cell expected. Integer and real answers are queued separately, so their order
    // across the two lists carries no meaning; calls holds the true order.
    struct Case {
        FieldSpec desc;
        bool semantic;
        std::vector<std::int64_t> integers;  // scripted integer answers
        // Amounts and rates draw a real. The upper bound for an amount stops at 999999 even with
        // nine integer digits. A rate draws from 0 to 100 whatever the field holds, so 57.5 in one
        // integer digit is clamped to 9.99.
        std::vector<double> reals;
        // An identifier is the draw plus the row, reduced to the field's digits: KEY draws 7 at
        // row 5, and 12 modulo 10 gives 2. The draw stops at 999999 however wide the field is, but
        // the sum may pass it: 999999 at row 3 in 25 digits gives 1000002.
        std::int64_t row;
        Calls calls;
        const char* result;  // nullptr: not checked
    };
    // Year, month and day are drawn in this order, and a day up to 28 exists in each month. Eight
    // digits hold 19990703, ten add leading zeros, and seven hold the short form 990703. Four are
    // too few: the three draws are already spent when the date is dropped, and the next step
    // supplies the cell.
    const Calls date = {"integer 1970 2030", "integer 1 12", "integer 1 28"};
    // The scripted 13, 5 and 9 become 130509 in six digits, 00130509 in eight, and just hours and
    // minutes, 1305, in five. Three digits cannot hold a time, so its draws are followed by those
    // of a plain number.
    const Calls time = {"integer 0 23", "integer 0 59", "integer 0 59"};
    // Joins the draws of an abandoned date or time to those of the step that finally yields the
    // value.
    auto plus = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // When several families match a name, their order decides: dates come before amounts,
    // identifiers before amounts, amounts before counts. A name without a family draws its integer
    // part and then, if the field has decimals, a unit for the fraction; the unscripted unit is
    // 0.0, hence 12.00. DATE-PAID has decimals, so it skips the date step without spending a draw
    // and is treated as a plain number.
    const std::vector<Case> cases = {
        {num("BIRTH-DATE", 8), false, {12345678}, {}, 0, {"integer 0 99999999"}, "12345678"},
        {num("BIRTH-DATE", 8), true, {1999, 7, 3}, {}, 0, date, "19990703"},
        {num("ORDER-DT", 10), true, {1999, 7, 3}, {}, 0, date, "0019990703"},
        {num("RUN-DATE", 7), true, {1999, 7, 3}, {}, 0, date, "990703"},
        {num("DOB", 8, 0, true), true, {2030, 12, 28}, {}, 0, date, "20301228"},
        {num("EXP-DATE", 4), true, {1999, 7, 3, 42}, {}, 0, plus(date, {"integer 0 9999"}), "42"},
        {num("DATE-PAID", 6, 2), true, {0}, {}, 0, {"integer 0 999999", "unit"}, "0.00"},
        {num("START-TIME", 6), true, {13, 5, 9}, {}, 0, time, "130509"},
        {num("TM", 5), true, {13, 5, 9}, {}, 0, time, "1305"},
        {num("TS", 8), true, {13, 5, 9}, {}, 0, time, "00130509"},
        {num("TIME", 3), true, {13, 5, 9, 7}, {}, 0, plus(time, {"integer 0 999"}), "7"},
        {num("KEY", 1), true, {7}, {}, 5, {"integer 1 9"}, "2"},
        {num("ACCT-NO", 18), true, {123}, {}, 4, {"integer 1 999999"}, "127"},
        {num("ITEM-CNT", 2), true, {99}, {}, 0, {"integer 0 99"}, "99"},
        {num("REC-COUNT", 5), true, {0}, {}, 0, {"integer 0 999"}, "0"},
        {num("QTY", 0, 2), true, {9}, {}, 0, {"integer 0 9"}, "0.99"},
        {num("BALANCE", 9, 2, true), true, {}, {1234.5}, 0, {"real 0 999999", "unit"}, "-1234.50"},  // unit 0.0: negative
        {num("FEE", 0, 2), true, {}, {0.7}, 0, {"real 0 1"}, "0.00"},
        {num("INT-RATE", 1, 2), true, {}, {57.5}, 0, {"real 0 100"}, "9.99"},
        {num("X", 3, 2), true, {12}, {}, 0, {"integer 0 999", "unit"}, "12.00"},
        {num("X", 0, 2), true, {0}, {}, 0, {"integer 0 0", "unit"}, "0.00"},
        {num("X", 1), true, {9}, {}, 0, {"integer 0 9"}, "9"},
        {num("X", 0), true, {0}, {}, 0, {"integer 0 9"}, "0"},  // no digits at all: one digit
        // several families: the earliest step that yields a value
        {num("DUE-DATE-AMT", 8), true, {1999, 7, 3}, {}, 0, date, "19990703"},
        {num("DUE-DATE-AMT", 4), true, {1999, 7, 3}, {12.0}, 0, plus(date, {"real 0 9999"}), "12"},
        {num("ACCT-BAL", 6), true, {5}, {}, 0, {"integer 1 999999"}, "5"},
        {num("TOTAL-CNT", 3), true, {}, {3.0}, 0, {"real 0 999"}, "3"},
        // whole tokens only
        {num("amount", 3), true, {}, {1.0}, 0, {"real 0 999"}, "1"},
        {num("CUST_ID", 3), true, {1}, {}, 0, {"integer 1 999"}, "1"},
        {num("CUSTID", 3), true, {1}, {}, 0, {"integer 0 999"}, "1"},
        {num("WS-DATE1", 8), true, {1}, {}, 0, {"integer 0 99999999"}, "1"},
        // beyond 64 bits: big ranges and moduli
        {num("ACCT-NO", 25), true, {999999}, {}, 3, {"integer 1 999999"}, "1000002"},
        {num("X", 25), true, {}, {}, 0, {"integer 0 " + std::string(25, '9')}, "0"},
    };
    // Each case gets its own generator and factory, so leftover answers or remembered values
    // cannot leak into the next one.
    for (const Case& c : cases) {
        RecordingRng rng;
        for (std::int64_t v : c.integers) rng.script_integer(BigInt(v));
        for (double v : c.reals) rng.script_real(v);
        const DataGeneratorOptions opts = hints(c.semantic);
        ValueFactory f(rng, opts);
        const std::string cell = f._numeric_value(c.desc, c.row);
        // The calls are compared as well as the cell because a changed range or an extra draw
        // would shift the later cells generated from the same seed.
        EXPECT_EQ(rng.calls(), c.calls) << c.desc.name << " " << c.desc.integer_digits;
        if (c.result) {
            EXPECT_EQ(cell, c.result) << c.desc.name << " " << c.desc.integer_digits;
        }
    }
}

TEST(NumericValue, FloatFieldsHaveFourDecimals) {
    const DataGeneratorOptions opts;
    RecordingRng rng;
    // The answers probe the rounding: -0.00001 keeps its minus as -0.0000, unlike a decimal field,
    // and 9999.99999 rounds up to the bound itself. misfit therefore has to accept 10000.
    rng.script_real(0.5).script_real(-3.25).script_real(-0.00001).script_real(9999.99999);
    ValueFactory f(rng, opts);
    const FieldSpec fl = field("SCORE", FieldCategory::FLOAT, 4, 9, 0);
    EXPECT_EQ(f._float_value(fl), "0.5000");
    EXPECT_EQ(f._float_value(fl), "-3.2500");
    EXPECT_EQ(f._float_value(fl), "-0.0000");
    EXPECT_EQ(f._float_value(fl), "10000.0000");
    // The range is fixed and does not follow the nine integer digits given to the field.
    EXPECT_EQ(rng.calls(), (Calls(4, "real -10000 10000")));
}

TEST(NumericValue, RowOfIdentifierDateAndAmount) {
    RecordingRng rng;
    // The answers are used up across the row in field order: 17 for the identifier, the next three
    // for the date, then the real and the sign unit for the amount. The unit 0.5 leaves the amount
    // positive.
    rng.script_integer(BigInt(17)).script_integer(BigInt(1985)).script_integer(BigInt(2)).script_integer(BigInt(14));
    rng.script_real(250.25).script_unit(0.5);
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    const std::vector<FieldSpec> row = {num("CUST-ID", 6), num("BIRTH-DATE", 8), num("AMOUNT", 5, 2, true)};
    std::vector<std::string> cells;
    for (const FieldSpec& s : row) cells.push_back(f.value_for(s, 0));
    EXPECT_EQ(cells, (std::vector<std::string>{"17", "19850214", "250.25"}));
    EXPECT_EQ(rng.calls(), (Calls{"integer 1 999999", "integer 1970 2030", "integer 1 12", "integer 1 28",
                                  "real 0 99999", "unit"}));
}

TEST(NameTokens, SplitAtRunsOfHyphensAndUnderscores) {
    // Tokens come back upper-cased and as a set, so a rule can test for a word whatever the case,
    // separator or position. Repeats collapse, and separators at the ends leave no empty token.
    EXPECT_EQ(_name_tokens("WS-CUST_ID"), (std::set<std::string>{"WS", "CUST", "ID"}));
    EXPECT_EQ(_name_tokens("-AMT--X_"), (std::set<std::string>{"AMT", "X"}));
    EXPECT_EQ(_name_tokens("cust-name"), (std::set<std::string>{"CUST", "NAME"}));
    EXPECT_EQ(_name_tokens("A-A"), (std::set<std::string>{"A"}));
    EXPECT_TRUE(_name_tokens("--__").empty());
}

// --- text providers ------------------------------------------------------------

TEST(TextValue, DrawTablePerRule) {
    // One row of the text table, built like the numeric one, except that the scripted choices are
    // indexes into the list being chosen from.
    struct Case {
        FieldSpec desc;
        // With hints off the name is ignored: ACTIVE-FLAG of size 1 then draws from the 36 letters
        // and digits instead of from Y and N.
        bool semantic;
        std::vector<std::int64_t> integers;
        // For the plain 36-character alphabet the letters come first and the digits after them:
        // index 0 is A, 3 is D, 26 is 0 and 35 is 9.
        std::vector<std::size_t> choices;
        // A text identifier joins the first three characters of the name to row + 1, zero-padded
        // to the size less three: row 41 in eight characters gives CUS00042, with no draw. Four
        // characters leave one digit, so row 9 makes CUS10, which is cut to CUS1, the value row 0
        // would have.
        std::int64_t row;
        Calls calls;
        const char* result;
    };
    // Most hinted values are built in full and then cut, so a short PHONE still costs three draws
    // and a short CUST-EMAIL may end at "elizabeth.". Some rules depend on the size instead: a
    // flag holds at most two characters, a state code is tried at two, and a timestamp needs
    // exactly 26 and wins over the date rule. Plain text stops at 32 characters however large the
    // field, and ALPHABETIC fields draw letters without digits.
    const std::vector<Case> cases = {
        {text("ACTIVE-FLAG", 1), false, {}, {3}, 0, {"choice 36"}, "D"},
        {text("ACTIVE-FLAG", 1), true, {}, {1}, 0, {"choice 2"}, "N"},
        {text("ACTIVE-FLAG", 2), true, {}, {0}, 0, {"choice 2"}, "Y"},
        {text("ACTIVE-FLAG", 3), true, {}, {0, 26, 35}, 0, {"choice 36", "choice 36", "choice 36"}, "A09"},
        {text("EMAIL-ADDR", 50), true, {}, {0, 0, 0}, 0, {"choice 20", "choice 20", "choice 3"},
         "james.smith@example.com"},
        {text("CUST-EMAIL", 10), true, {}, {9, 19, 2}, 0, {"choice 20", "choice 20", "choice 3"}, "elizabeth."},
        {text("PHONE", 10), true, {212, 555, 42}, {}, 0, {"integer 200 989", "integer 200 989", "integer 0 9999"},
         "2125550042"},
        {text("PHONE", 7), true, {212, 555, 42}, {}, 0, {"integer 200 989", "integer 200 989", "integer 0 9999"},
         "2125550"},
        {text("ST-CODE", 2), true, {}, {22}, 0, {"choice 23"}, "WI"},
        {text("ZIP-CODE", 5), true, {1234}, {}, 0, {"integer 1000 99999"}, "01234"},
        {text("CITY", 20), true, {}, {15}, 0, {"choice 16"}, "PORTLAND"},
        {text("HOME-ADDRESS", 30), true, {42}, {0}, 0, {"integer 1 9999", "choice 10"}, "42 MAIN ST"},
        {text("FIRST-NAME", 10), true, {}, {1}, 0, {"choice 20"}, "MARIA"},
        {text("LAST-NAME", 10), true, {}, {19}, 0, {"choice 20"}, "LEE"},
        {text("CUST-NAME", 30), true, {}, {0, 0}, 0, {"choice 20", "choice 20"}, "JAMES SMITH"},
        {text("CUST-NAME", 5), true, {}, {0, 0}, 0, {"choice 20", "choice 20"}, "JAMES"},
        {text("BIRTH-DATE", 10), true, {1999, 7, 3}, {}, 0, {"integer 1970 2030", "integer 1 12", "integer 1 28"},
         "1999-07-03"},
        // eight characters: a date without separators, never one cut short
        {text("BIRTH-DATE", 8), true, {1999, 7, 3}, {}, 0, {"integer 1970 2030", "integer 1 12", "integer 1 28"},
         "19990703"},
        {text("START-DT", 8), true, {2005, 4, 9}, {}, 0, {"integer 1970 2030", "integer 1 12", "integer 1 28"},
         "20050409"},
        {text("RUN-DATE", 12), true, {2005, 4, 9}, {}, 0, {"integer 1970 2030", "integer 1 12", "integer 1 28"},
         "2005-04-09"},
        // a timestamp of 26 characters in its text form; other sizes are no timestamp
        {text("UPDATE-TS", 26), true, {2005, 4, 9, 13, 5, 9, 42}, {}, 0,
         {"integer 1970 2030", "integer 1 12", "integer 1 28", "integer 0 23", "integer 0 59", "integer 0 59",
          "integer 0 999999"},
         "2005-04-09-13.05.09.000042"},
        {text("LAST-TIMESTAMP", 26), true, {2030, 12, 28, 23, 59, 59, 999999}, {}, 0,
         {"integer 1970 2030", "integer 1 12", "integer 1 28", "integer 0 23", "integer 0 59", "integer 0 59",
          "integer 0 999999"},
         "2030-12-28-23.59.59.999999"},
        {text("ROW-TS-DATE", 26), true, {2005, 4, 9, 13, 5, 9, 42}, {}, 0,
         {"integer 1970 2030", "integer 1 12", "integer 1 28", "integer 0 23", "integer 0 59", "integer 0 59",
          "integer 0 999999"},
         "2005-04-09-13.05.09.000042"},
        {text("START-TIME", 26), true, {}, {}, 0, Calls(26, "choice 36"), nullptr},
        {text("ITEM-DESC", 200), true, {}, {0, 1, 2}, 0, {"choice 14", "choice 14", "choice 14"},
         "ALPHA BRAVO CHARLIE"},
        {text("STATUS-CD", 1), true, {}, {25}, 0, {"choice 26"}, "Z"},
        {text("STATUS-CD", 10), true, {}, {0, 1, 2, 3}, 0, Calls(4, "choice 26"), "ABCD"},
        {text("CUST-ID", 8), true, {}, {}, 0, {}, "CUS00001"},
        {text("CUST-ID", 8), true, {}, {}, 41, {}, "CUS00042"},
        {text("CUST-ID", 4), true, {}, {}, 8, {}, "CUS9"},
        {text("CUST-ID", 4), true, {}, {}, 9, {}, "CUS1"},
        {text("ID", 6), true, {}, {}, 0, {}, "ID001"},
        {text("WS_ACCT-NO", 7), true, {}, {}, 0, {}, "WS_0001"},
        {text("REMARKS", 200), true, {}, {}, 0, Calls(32, "choice 36"), nullptr},
        {text("REMARKS", 5, FieldCategory::ALPHABETIC), true, {}, {}, 0, Calls(5, "choice 26"), "AAAAA"},
        {text("REMARKS", 2, FieldCategory::NATIONAL), true, {}, {35, 10}, 0, Calls(2, "choice 36"), "9K"},
        {text("REMARKS", 1, FieldCategory::ALPHANUMERIC_EDITED), true, {}, {}, 0, {"choice 36"}, "A"},
    };
    for (const Case& c : cases) {
        RecordingRng rng;
        for (std::int64_t v : c.integers) rng.script_integer(BigInt(v));
        for (std::size_t v : c.choices) rng.script_choice(v);
        const DataGeneratorOptions opts = hints(c.semantic);
        ValueFactory f(rng, opts);
        const std::string cell = f._text_value(c.desc, c.row);
        // This also catches draws whose result was cut away, which the cell alone cannot show.
        EXPECT_EQ(rng.calls(), c.calls) << c.desc.name << " " << c.desc.size;
        if (c.result) {
            EXPECT_EQ(cell, c.result) << c.desc.name << " " << c.desc.size;
        }
    }
}

TEST(TextValue, RowOfNameEmailStateAndComment) {
    RecordingRng rng;
    const DataGeneratorOptions opts;
    ValueFactory f(rng, opts);
    // The cells are dropped, since just the order of the draws matters here: two for the name,
    // three for the email address, one for the state and three words for the comment.
    for (const FieldSpec& s : {text("CUST-NAME", 20), text("CUST-EMAIL", 30), text("STATE", 2), text("COMMENT", 100)})
        f.value_for(s, 0);
    EXPECT_EQ(rng.calls(), (Calls{"choice 20", "choice 20", "choice 20", "choice 20", "choice 3", "choice 23",
                                  "choice 14", "choice 14", "choice 14"}));
}

TEST(TextValue, UnmatchedNameDrawsAsWithoutHints) {
    MtRng a(5), b(5);
    const DataGeneratorOptions on = hints(true), off = hints(false);
    ValueFactory fa(a, on), fb(b, off);
    EXPECT_EQ(fa._text_value(text("REMARKS", 12), 0), fb._text_value(text("REMARKS", 12), 0));
    // Equal cells could hide a draw made and thrown away while the name was being matched; equal
    // word counts show that both generators stand at the same point for the next cell.
    EXPECT_EQ(a.words_drawn(), b.words_drawn());
}

// --- the per-cell draw ---------------------------------------------------------

TEST(ValueFor, BlankRates) {
    {
        RecordingRng rng;
        DataGeneratorOptions o;
        // At rate 1.0 a cell costs exactly the one unit that decides the blank; the value itself
        // is never drawn.
        o.blank_rate = 1.0;
        ValueFactory f(rng, o);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(f.value_for(num("N", 3), row), "");
        EXPECT_EQ(rng.calls(), (Calls{"unit", "unit", "unit"}));
    }
    {
        RecordingRng rng;
        const DataGeneratorOptions o;  // blank rate 0: no blank draw
        ValueFactory f(rng, o);
        f.value_for(num("N", 3), 0);
        EXPECT_EQ(rng.calls(), (Calls{"integer 0 999"}));
    }
}

TEST(ValueFor, BlankCellsOfUniqueColumnsAreNotRecorded) {
    RecordingRng rng;
    DataGeneratorOptions o;
    // A unit below the rate blanks the cell: 0.1 and 0.2 do, 0.9 does not.
    o.blank_rate = 0.5;
    // Listed in lower case while the field is CODE, so this test also relies on names matching in
    // any case.
    o.unique_fields = {"code"};
    ValueFactory f(rng, o);
    const FieldSpec s = num("CODE", 1);
    // row 0: kept, 4; row 1: blank; row 2: 4 again is a repeat, then 5
    rng.script_unit(0.9).script_integer(BigInt(4));
    rng.script_unit(0.1);
    rng.script_unit(0.9).script_integer(BigInt(4)).script_integer(BigInt(5));
    rng.script_unit(0.2);
    EXPECT_EQ(f.value_for(s, 0), "4");
    EXPECT_EQ(f.value_for(s, 1), "");
    EXPECT_EQ(f.value_for(s, 2), "5");
    EXPECT_EQ(f.value_for(s, 3), "");
    // Row 2 shows one unit followed by two integers: the blank is decided once per cell, before
    // the uniqueness attempts, and a repeat draws just the value again.
    EXPECT_EQ(rng.calls(), (Calls{"unit", "integer 0 9", "unit", "unit", "integer 0 9", "integer 0 9", "unit"}));
}

TEST(ValueFor, UniqueByNameOrHeaderInAnyCase) {
    for (const char* listed : {"cust-id", "CUST-ID", "cust-id_2"}) {
        RecordingRng rng;
        DataGeneratorOptions o;
        o.semantic_hints = false;
        o.unique_fields = {listed};
        ValueFactory f(rng, o);
        FieldSpec s = num("CUST-ID", 1);
        // The header now differs from the name, so the third listed spelling can match through the
        // column alone.
        s.column = "CUST-ID_2";
        // The second 3 repeats row 0 and is rejected, which makes row 1 draw once more and take 8.
        // Without a match in the list, row 1 would return 3 after two draws.
        rng.script_integer(BigInt(3)).script_integer(BigInt(3)).script_integer(BigInt(8));
        EXPECT_EQ(f.value_for(s, 0), "3") << listed;
        EXPECT_EQ(f.value_for(s, 1), "8") << listed;
        EXPECT_EQ(rng.calls().size(), 3u) << listed;
    }
    // occurrences of a listed table field are unique per column
    RecordingRng rng;
    DataGeneratorOptions o;
    o.semantic_hints = false;
    o.unique_fields = {"CELL"};
    ValueFactory f(rng, o);
    FieldSpec c1 = num("CELL", 1), c2 = num("CELL", 1);
    // The list matches on the shared name CELL, but used values are kept per column, so a 6 in
    // CELL(1) does not block a 6 in CELL(2).
    c1.column = "CELL(1)";
    c2.column = "CELL(2)";
    rng.script_integer(BigInt(6)).script_integer(BigInt(6));
    EXPECT_EQ(f.value_for(c1, 0), "6");
    EXPECT_EQ(f.value_for(c2, 0), "6");
    EXPECT_EQ(rng.calls().size(), 2u);
}

TEST(ValueFor, ThirtyTwoAttemptsThenTheFallback) {
    {
        // a constant VALUE clause: the constant first, then 32 repeats without draws and the counter
        RecordingRng rng;
        DataGeneratorOptions o;
        o.unique_fields = {"N"};
        ValueFactory f(rng, o);
        FieldSpec s = num("N", 2);
        s.value_clause = "42";
        EXPECT_EQ(f.value_for(s, 0), "42");
        // The fallback numbers come from a counter in the factory that starts at 0, not from the
        // row, which is why row 1 gives 0.
        EXPECT_EQ(f.value_for(s, 1), "0");
        EXPECT_EQ(f.value_for(s, 2), "1");
        EXPECT_EQ(f.value_for(s, 3), "2");
        EXPECT_TRUE(rng.calls().empty());
    }
    {
        // two level-88 values: the third row takes the fallback after 32 choices
        RecordingRng rng;
        DataGeneratorOptions o;
        o.unique_fields = {"GRADE"};
        ValueFactory f(rng, o);
        FieldSpec s = text("GRADE", 2);
        s.condition_values = {"A", "B"};
        // Row 0 takes A. Row 1 draws A again, rejects it, and takes B with the third answer.
        rng.script_choice(0).script_choice(0).script_choice(1);
        EXPECT_EQ(f.value_for(s, 0), "A");
        EXPECT_EQ(f.value_for(s, 1), "B");
        // Clearing the record here leaves just the attempts of the third row to be counted.
        rng.clear_calls();
        EXPECT_EQ(f.value_for(s, 2), "GR");  // GRAD0 cut to the size
        EXPECT_EQ(rng.calls(), Calls(32, "choice 2"));
    }
    {
        // a unique text column of size 3: every fallback repeats CUS
        RecordingRng rng;
        DataGeneratorOptions o;
        o.unique_fields = {"CUSTOMER"};
        ValueFactory f(rng, o);
        FieldSpec s = text("CUSTOMER", 3);
        s.value_clause = "'ABC'";
        EXPECT_EQ(f.value_for(s, 0), "ABC");
        EXPECT_EQ(f.value_for(s, 1), "CUS");
        // The fallback is returned without a check against the values already used; otherwise a
        // column too narrow to show the counter could never finish.
        EXPECT_EQ(f.value_for(s, 2), "CUS");
    }
    {
        // a signed fallback number draws its sign
        RecordingRng rng;
        DataGeneratorOptions o;
        o.unique_fields = {"N"};
        ValueFactory f(rng, o);
        FieldSpec s = num("N", 2, 0, true);
        s.value_clause = "0";
        EXPECT_EQ(f.value_for(s, 0), "0");
        // The fallback 0 equals the constant of row 0 and is accepted all the same.
        EXPECT_EQ(f.value_for(s, 1), "0");  // fallback 0: no sign draw
        rng.script_unit(0.1);
        // The counter has moved on to 1, and the unit 0.1 makes it negative, just as for any other
        // positive value of a signed field.
        EXPECT_EQ(f.value_for(s, 2), "-1");
        EXPECT_EQ(rng.calls(), (Calls{"unit"}));
    }
}

TEST(ValueFor, UniqueOneDigitColumnRepeatsFallbacks) {
    MtRng rng(1);
    DataGeneratorOptions o;
    o.unique_fields = {"D"};
    ValueFactory f(rng, o);
    const FieldSpec s = num("D", 1);
    std::set<std::string> seen;
    for (int row = 0; row < 100; ++row) {
        const std::string cell = f.value_for(s, row);
        ASSERT_EQ(cell.size(), 1u);
        seen.insert(cell);
    }
    // At most ten of the hundred cells can be new, so at least ninety come from the fallback. Its
    // counter is reduced to one digit and runs through 0 to 9 repeatedly, so each digit must turn
    // up.
    EXPECT_EQ(seen.size(), 10u);
}

TEST(Make, LevelEightyEightBeforeValueClauseBeforeProviders) {
    {
        RecordingRng rng;
        const DataGeneratorOptions o;
        ValueFactory f(rng, o);
        FieldSpec s = field("SCORE", FieldCategory::FLOAT, 4, 9, 0);
        s.condition_values = {"1.5"};
        s.value_clause = "7";
        // A level-88 value is fitted to the declared digits and skips the float provider, so 1.5
        // becomes 2 and not text with four decimals. A list of one value still costs a choice,
        // which keeps the draw count regular.
        EXPECT_EQ(f._make(s, 0), "2");
        EXPECT_EQ(rng.calls(), (Calls{"choice 1"}));
    }
    {
        RecordingRng rng;
        DataGeneratorOptions o;
        // Switching condition values off leaves the VALUE clause in force; the two options act
        // independently.
        o.use_condition_values = false;
        ValueFactory f(rng, o);
        FieldSpec s = num("N", 3);
        s.condition_values = {"1"};
        s.value_clause = "7";
        EXPECT_EQ(f._make(s, 0), "7");
        EXPECT_TRUE(rng.calls().empty());
    }
    {
        RecordingRng rng;
        DataGeneratorOptions o;
        o.respect_values = false;
        ValueFactory f(rng, o);
        FieldSpec s = num("N", 3);
        s.value_clause = "7";
        f._make(s, 0);
        // With the clause ignored, the field draws over its full range as if it had none.
        EXPECT_EQ(rng.calls(), (Calls{"integer 0 999"}));
    }
    {
        RecordingRng rng;
        const DataGeneratorOptions o;
        ValueFactory f(rng, o);
        FieldSpec s = text("REMARKS", 2);
        s.value_clause = "HIGH-VALUES";
        f._make(s, 0);
        // HIGH-VALUES has no text form, so the clause is passed over and the two characters are
        // drawn.
        EXPECT_EQ(rng.calls(), (Calls{"choice 36", "choice 36"}));
        s.value_clause = "SPACES";
        EXPECT_EQ(f._make(s, 0), "  ");
        // The record is cumulative: still two calls, both from the step before, so SPACES drew
        // nothing.
        EXPECT_EQ(rng.calls().size(), 2u);
        s.value_clause = "''";
        EXPECT_EQ(f._make(s, 0), "");
        // non-ASCII level-88 values are cut by code point
        s.condition_values = {"\xc3\xa9\xc3\xa9\xc3\xa9"};
        EXPECT_EQ(f._make(s, 0), "\xc3\xa9\xc3\xa9");
    }
}

TEST(Make, LevelEightyEightFigurativesAreValues) {
    RecordingRng rng;
    const DataGeneratorOptions o;
    ValueFactory f(rng, o);
    FieldSpec z = num("Z3", 3);
    z.condition_values = {"ZERO"};
    EXPECT_EQ(f._make(z, 0), "0");
    FieldSpec sp = text("SP", 4);
    sp.condition_values = {"SPACES"};
    EXPECT_EQ(f._make(sp, 0), "    ");
    FieldSpec rate = num("R", 1, 2);
    // The comma is read as a decimal point here too, as in a VALUE clause.
    rate.condition_values = {"0,10"};
    EXPECT_EQ(f._make(rate, 0), "0.10");
    EXPECT_EQ(rng.calls(), (Calls{"choice 1", "choice 1", "choice 1"}));
    // values with no text form are left out of the choice ...
    FieldSpec hv = text("HV", 3);
    hv.condition_values = {"HIGH-VALUES", "A", "LOW-VALUE"};
    EXPECT_EQ(f._make(hv, 0), "A");
    // The choice is made among 1 and not 3: values without a text form are removed before the
    // draw, so they neither take part nor cause a second attempt.
    EXPECT_EQ(rng.calls().back(), "choice 1");
    // The note reports that some declared values were left out; a field whose values can all be
    // written has none.
    EXPECT_NE(drawn_value_note(hv), std::nullopt);
    EXPECT_EQ(drawn_value_note(sp), std::nullopt);
    // ... and a field with only such values is drawn as if it had none
    hv.condition_values = {"HIGH-VALUES"};
    const std::size_t before = rng.calls().size();
    EXPECT_EQ(f._make(hv, 0).size(), 3u);
    // No choice among zero values is attempted. The three new calls are the three characters of
    // plain text.
    EXPECT_EQ(rng.calls().size(), before + 3);
}

// --- every cell fits, over a parsed record ---------------------------------------

namespace {

// Parses the COBOL fixture and flattens its CUST-REC record into fields. Failures are reported
// with EXPECT_NE and ADD_FAILURE because the fatal ASSERT macros need a function returning void;
// the empty list returned then makes the caller's own checks fail.
std::vector<FieldSpec> fixture_fields() {
    trellan::parsers::ParseResult parsed =
        trellan::parsers::parse_cobol_file(std::string(TRELLAN_TEST_DATA_DIR) + "/records/value_fixture.cbl");
    EXPECT_NE(parsed.ast, nullptr);
    if (!parsed.ast) return {};
    const trellan::models::CobolDivision* data = parsed.ast->data_division();
    for (const auto& [name, section] : data->section_map())
        for (const trellan::models::CobolDataItem* r : section->data_items())
            if (r->name == "CUST-REC") return flatten_record(*r);
    ADD_FAILURE() << "no CUST-REC";
    return {};
}

// Whether `cell` fits `desc`; the reason when it does not.
std::string misfit(const FieldSpec& desc, const std::string& cell) {
    // Float cells have their own rule, exactly four decimals within the drawn range. Both bounds
    // are allowed, since rounding can reach 10000.0000. The empty string returned means that the
    // cell fits.
    if (desc.category == FieldCategory::FLOAT) {
        const std::size_t point = cell.find('.');
        if (point == std::string::npos || cell.size() - point - 1 != 4) return "not four decimals";
        const double v = std::strtod(cell.c_str(), nullptr);
        if (v < -10000 || v > 10000) return "out of range";
        return "";
    }
    if (desc.category == FieldCategory::NUMERIC || desc.category == FieldCategory::NUMERIC_EDITED) {
        std::string_view t = cell;
        // The sign is taken off first, so that it does not count as an integer digit.
        if (!t.empty() && t[0] == '-') {
            if (!desc.is_signed) return "minus on an unsigned field";
            t.remove_prefix(1);
        }
        const std::size_t point = t.find('.');
        // Without a point the position is npos, and substr then takes the whole text as the
        // integer part.
        const std::string_view whole = t.substr(0, point);
        const std::string_view fraction = point == std::string_view::npos ? "" : t.substr(point + 1);
        // A blank cell is refused here, so misfit suits factories whose blank rate is 0.
        if (whole.empty() || !trellan::platform::all_digits(whole)) return "bad integer part";
        if (!fraction.empty() && !trellan::platform::all_digits(fraction)) return "bad fraction";
        // Catches a trailing point as in "12.", which the digit check above lets through because
        // it skips an empty fraction.
        if (point != std::string_view::npos && fraction.empty()) return "empty fraction";
        // A field with no integer digits still shows a leading 0, as in 0.99, so one character is
        // allowed; the check two lines below makes sure that it is a zero.
        const std::int64_t room = std::max<std::int64_t>(desc.integer_digits, 1);
        if (static_cast<std::int64_t>(whole.size()) > room) return "too many integer digits";
        if (desc.integer_digits == 0 && whole != "0") return "integer digits on a fraction-only field";
        if (static_cast<std::int64_t>(fraction.size()) > desc.decimal_digits) return "too many decimals";
        return "";
    }
    // The size of a text field counts characters and not bytes, matching the way the factory cuts.
    if (static_cast<std::int64_t>(trellan::platform::count_code_points(cell)) > desc.size) return "too long";
    return "";
}

}  // namespace

TEST(ValueFactoryFit, EveryCellFitsItsField) {
    const std::vector<FieldSpec> fields = fixture_fields();
    // This must be fatal: with an empty list the loops below would run without checking a single
    // cell.
    ASSERT_EQ(fields.size(), 27u);
    for (std::int64_t seed = 0; seed < 40; ++seed) {
        for (bool semantic : {true, false}) {
            // A fresh generator and factory for each seed and hint setting make a failure
            // repeatable from the seed in its message.
            MtRng rng(seed);
            DataGeneratorOptions o;
            o.semantic_hints = semantic;
            ValueFactory f(rng, o);
            for (std::int64_t row = 0; row < 10; ++row)
                for (const FieldSpec& s : fields) {
                    const std::string cell = f.value_for(s, row);
                    // Comparing with an empty reason, instead of testing a bool, puts the reason
                    // for the misfit into the failure output.
                    EXPECT_EQ(misfit(s, cell), "") << s.column << " = '" << cell << "' seed " << seed;
                }
        }
    }
}

TEST(ValueFactoryFit, SameSeedSameCells) {
    const std::vector<FieldSpec> fields = fixture_fields();
    // Generator and factory are both created inside, because remembered unique values and fallback
    // counters would otherwise carry over and make two runs of one seed differ.
    auto generate = [&](std::int64_t seed) {
        MtRng rng(seed);
        const DataGeneratorOptions o;
        ValueFactory f(rng, o);
        std::vector<std::vector<std::string>> rows;
        for (std::int64_t row = 0; row < 100; ++row) {
            rows.emplace_back();
            for (const FieldSpec& s : fields) rows.back().push_back(f.value_for(s, row));
        }
        return rows;
    };
    const auto first = generate(1);
    EXPECT_EQ(first, generate(1));
    // Guards against a generator that ignores its seed, which the equality above would not notice.
    EXPECT_NE(first, generate(2));
    // the fixture's declared values come through
    const auto column = [&](const std::string& name) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].column == name) return i;
        ADD_FAILURE() << name;
        return std::size_t{0};
    };
    for (const auto& row : first) {
        EXPECT_EQ(row[column("REGION")], "EUR");
        EXPECT_TRUE(row[column("STATUS-CD")] == "OPEN" || row[column("STATUS-CD")] == "SHUT");
        // The search accepts a cell that occurs within the string, so a single digit passes when
        // it is 1 to 3 or 7 to 9.
        EXPECT_NE(std::string("123789").find(row[column("RISK-LEVEL")]), std::string::npos);
    }
}

// --- bad input -----------------------------------------------------------------

TEST(ValueFactoryBadInput, HugeDigitCountsAndSizes) {
    MtRng rng(9);
    const DataGeneratorOptions o;
    ValueFactory f(rng, o);
    // The words in the names send these fields down different paths: CNT, ID, DATE and TIME match
    // hints, while N, S and V are wide plain numbers. The size 999999999 would exhaust time or
    // memory if padding, ranges or powers of ten were built to the declared length.
    const std::vector<FieldSpec> descs = {
        num("N", 31),
        num("S", 18, 13, true),
        num("V", 0, 30),
        num("HUGE-NUM", 999999999),
        num("HUGE-CNT", 999999999),
        num("HUGE-ID", 999999999),
        num("HUGE-DATE", 999999999),
        num("HUGE-TIME", 999999999),
        text("HUGE-FILL", 999999999),
    };
    for (int row = 0; row < 20; ++row) {
        for (const FieldSpec& s : descs) {
            const std::string cell = f.value_for(s, row);
            EXPECT_EQ(misfit(s, cell), "") << s.name << " = '" << cell << "'";
            // A fixed bound, however many digits are declared: the length of a cell must not grow
            // with the field.
            EXPECT_LE(cell.size(), 102u) << s.name;
        }
        EXPECT_LE(f.value_for(text("HUGE-FILL", 999999999), row).size(), 32u);
    }
    // the fallback modulus of a wide unique column
    DataGeneratorOptions unique;
    unique.unique_fields = {"WIDE"};
    ValueFactory g(rng, unique);
    // Forty digits exceed a 64-bit integer, so the modulus that reduces the fallback counter has
    // to be computed in big integers.
    FieldSpec wide = num("WIDE", 40);
    wide.value_clause = "5";
    EXPECT_EQ(g.value_for(wide, 0), "5");
    // The constant 5 is used up by row 0, so the later rows take the counter, which must come
    // through the wide modulus unchanged as 0 and then 1.
    EXPECT_EQ(g.value_for(wide, 1), "0");
    EXPECT_EQ(g.value_for(wide, 2), "1");
}
