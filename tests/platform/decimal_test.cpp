/*
 * Checks decimal parsing, comparison, arithmetic, rounding and text output, mostly by tables of
 * literal operands and expected strings. Operands pass through a parsing helper and results are
 * compared as text, because numeric equality would hide a lost trailing zero or the sign of a
 * zero. Arithmetic goes through a context that carries the precision and collects condition flags,
 * while quantizing, integral rounding and exact quotients are called without one and are not held
 * to its digits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/decimal.h"

using trellan::platform::BigInt;
using trellan::platform::Decimal;
using trellan::platform::DecimalContext;
using trellan::platform::DecimalRounding;
using namespace trellan::platform;

namespace {

// A literal that does not parse records a failure and yields NaN, so the calling test runs on
// without reading an empty optional.
Decimal D(const std::string& s) {
    const auto d = Decimal::parse(s);
    EXPECT_TRUE(d.has_value()) << s;
    return d.value_or(Decimal::nan());
}

std::string sci(const Decimal& d) { return d.to_sci_string(); }

}  // namespace

TEST(Decimal, ParsesNumericStrings) {
    struct Case {
        const char* text;
        const char* sci;  // the value read back
    };
    // Parsing keeps what the text says about precision: 7.50 keeps its last zero, 1E3 keeps its
    // exponent, and the fifty-digit number is not rounded. Only leading zeros go, in a number as
    // in the digits after NaN.
    const Case numbers[] = {
        {" 7 ", "7"},
        {"+3.14159", "3.14159"},
        {"1E3", "1E+3"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-0", "-0"},
        {"-0.00", "-0.00"},
        {"007.50", "7.50"},
        {"1e-05", "0.00001"},
        {"2.5e+2", "2.5E+2"},
        {"\t\xc2\xa0" "42\xe3\x80\x80", "42"},  // Unicode white space around
        {"12345678901234567890123456789012345678901234567890", "12345678901234567890123456789012345678901234567890"},
        {"Inf", "Infinity"},
        {"-infinity", "-Infinity"},
        {"NaN", "NaN"},
        {"sNaN12", "sNaN12"},
        {"nan007", "NaN7"},
    };
    for (const Case& c : numbers) {
        const auto d = Decimal::parse(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->to_sci_string(), c.sci) << c.text;
    }
    // The whole text must be one number: group separators, inner blanks, a lone sign or point, an
    // exponent without digits and a cut-short name each give no value.
    for (const char* bad : {"1,000", "", "   ", "E5", "1.2.3", ".", "+", "1e", "1e+", "--1", "Infinit", "in", "NaN1.5",
                            "0x10", "1 000", "1_000", "\xd9\xa4", "12a"}) {
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
    }
    EXPECT_FALSE(D("Inf").is_finite());
    EXPECT_FALSE(D("infinity").is_finite());
    EXPECT_TRUE(D("NaN").is_nan());
    EXPECT_TRUE(D("sNaN12").is_signaling());
}

TEST(Decimal, FromIntegersAndDoubles) {
    EXPECT_EQ(sci(Decimal::from_int(-42)), "-42");
    // The lowest 64-bit integer has no positive counterpart in its type, so a conversion that
    // negated it there would overflow.
    EXPECT_EQ(sci(Decimal::from_int(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(sci(Decimal::from_big(BigInt::pow10(40))), "1" + std::string(40, '0'));
    // The double nearest to 0.1 is not exactly one tenth; the short decimal text is expected, not
    // the long binary expansion.
    EXPECT_EQ(sci(Decimal::from_double(0.1)), "0.1");
    EXPECT_EQ(sci(Decimal::from_double(1e-05)), "0.00001");
    EXPECT_EQ(sci(Decimal::from_double(-0.0)), "-0.0");
    EXPECT_EQ(sci(Decimal::from_double(1e16)), "1E+16");
    EXPECT_EQ(sci(Decimal::from_double(1.0 / 0.0)), "Infinity");
    EXPECT_TRUE(Decimal::from_double(0.0 / 0.0).is_nan());
}

TEST(Decimal, ComparesNumericallyAndInTotalOrder) {
    EXPECT_EQ(D("4"), D("4.00"));
    EXPECT_EQ(D("-0"), D("0"));
    EXPECT_LT(D("-1E+3"), D("-999"));
    EXPECT_LT(D("0.0001"), D("1E-3"));
    EXPECT_GT(D("1" + std::string(40, '0')), D("9.999E+39"));
    EXPECT_LT(D("-Infinity"), D("-1E+999999"));
    // A NaN is neither equal to, below nor above anything, so these operators cannot order a list
    // that holds one.
    EXPECT_FALSE(D("NaN") == D("NaN"));
    EXPECT_FALSE(D("NaN") < D("1"));
    EXPECT_FALSE(D("NaN") > D("1"));

    // The total order also separates equal values by exponent: 1.00 comes before 1.0 and 1.0
    // before 1, and the negative side mirrors this with -1 before -1.0. Signaling NaNs lie between
    // the infinities and the quiet NaNs.
    std::vector<std::string> order = {"-NaN", "-sNaN", "-Infinity", "-2", "-1", "-1.0", "-0", "0", "1.00", "1.0",
                                      "1", "2", "Infinity", "sNaN", "NaN"};
    std::vector<Decimal> values;
    // The values go in back to front, so the sort has to move them.
    for (auto it = order.rbegin(); it != order.rend(); ++it) values.push_back(D(*it));
    std::sort(values.begin(), values.end(), [](const Decimal& a, const Decimal& b) { return a.compare_total(b) < 0; });
    std::vector<std::string> sorted;
    for (const Decimal& v : values) sorted.push_back(v.to_sci_string());
    // Compared as text, since numeric equality would take 1.00 for 1 and would never match a NaN.
    EXPECT_EQ(sorted, order);
}

TEST(Decimal, ArithmeticAtTwentyEightDigits) {
    struct Case {
        char op;
        const char* a;
        const char* b;
        const char* result;
    };
    // Exact results keep an exponent derived from the operands: 100 / 0.5 has 0 - (-1) = 1, hence
    // 20 tens, written 2.0E+2. Longer results are rounded to 28 digits: 1E+20 - 1E-10 is
    // 99999999999999999999.9999999999, thirty digits, and rounding carries it up to
    // 100000000000000000000.0000000.
    const Case cases[] = {
        {'/', "2", "3", "0.6666666666666666666666666667"},
        {'/', "1", "3", "0.3333333333333333333333333333"},
        {'/', "100", "0.5", "2.0E+2"},
        {'/', "10", "4", "2.5"},
        {'/', "1", "8", "0.125"},
        {'/', "-7", "7", "-1"},
        {'/', "0", "5", "0"},
        {'/', "0.00", "-5", "-0.00"},
        {'-', "1E+20", "1E-10", "100000000000000000000.0000000"},
        {'+', "0.1", "0.2", "0.3"},
        {'+', "5", "0.00", "5.00"},
        {'+', "-0", "-0", "-0"},
        {'+', "-0", "0", "0"},
        {'+', "1.5", "-1.5", "0.0"},
        {'+', "1E+100", "1E-100", "1.000000000000000000000000000E+100"},
        {'-', "1E+100", "1E-100", "1.000000000000000000000000000E+100"},
        {'-', "1", "1E-100", "1.000000000000000000000000000"},
        {'+', "9999999999999999999999999999", "1", "1.000000000000000000000000000E+28"},
        {'*', "1.20", "3", "3.60"},
        {'*', "-2", "0", "-0"},
        {'*', "12345678901234567890", "12345678901234567890", "1.524157875323883675019051999E+38"},
        {'^', "2", "-1", "0.5"},
        {'^', "2.0", "2.0", "4.00"},
        {'^', "2", "10", "1024"},
        {'^', "-2", "3", "-8"},
        {'^', "-2", "2", "4"},
        {'^', "10", "-2", "0.01"},
        {'^', "1.1", "2", "1.21"},
        {'^', "3", "-1", "0.3333333333333333333333333333"},
        {'^', "7", "30", "22539340290692258087863249"},
        {'^', "1.000", "5", "1.000000000000000"},
        {'^', "0.5", "-3", "8"},
        {'^', "5", "-3", "0.008"},
        {'^', "2", "100", "1.267650600228229401496703205E+30"},
        {'^', "0", "-1", "Infinity"},
        {'^', "0", "3", "0"},
        {'^', "7", "0", "1"},
    };
    for (const Case& c : cases) {
        DecimalContext ctx(28);
        Decimal r;
        switch (c.op) {
            case '+':
                r = ctx.add(D(c.a), D(c.b));
                break;
            case '-':
                r = ctx.subtract(D(c.a), D(c.b));
                break;
            case '*':
                r = ctx.multiply(D(c.a), D(c.b));
                break;
            case '/':
                r = ctx.divide(D(c.a), D(c.b));
                break;
            default:
                r = ctx.power(D(c.a), D(c.b));
                break;
        }
        EXPECT_EQ(sci(r), c.result) << c.a << " " << c.op << " " << c.b;
    }
    DecimalContext ctx(28);
    const Decimal two_thirds = ctx.divide(D("2"), D("3"));
    // The rounded quotient ends in 7, so three times it is 2.0000000000000000000000000001, 29
    // digits; rounding to 28 drops the final 1 and leaves the zeros.
    EXPECT_EQ(sci(ctx.multiply(two_thirds, D("3"))), "2.000000000000000000000000000");
}

TEST(Decimal, ArithmeticAtEightyDigits) {
    DecimalContext ctx(80);
    EXPECT_EQ(sci(ctx.divide(D("2"), D("3"))),
              "0.66666666666666666666666666666666666666666666666666666666666666666666666666666667");
    // This power has 61 digits, so at a precision of 80 it stays exact and is written without an
    // exponent.
    EXPECT_EQ(sci(ctx.power(D("2"), D("200"))),
              "1606938044258990275541962092341162602522202993782792835301376");
    EXPECT_EQ(sci(ctx.power(D("3"), D("-1"))),
              "0.33333333333333333333333333333333333333333333333333333333333333333333333333333333");
}

// Each block makes its own context and runs one operation on it, so a flag found there can come
// only from that operation.
TEST(Decimal, Flags) {
    {
        DecimalContext ctx;
        EXPECT_TRUE(ctx.power(D("0"), D("0")).is_nan());
        EXPECT_TRUE(ctx.has(kDecimalInvalidOperation));
    }
    {
        DecimalContext ctx;
        const Decimal r = ctx.power(D("0"), D("-1"));
        EXPECT_TRUE(r.is_infinite());
        EXPECT_FALSE(r.is_negative());
        // A negative power of zero gives infinity without raising a flag, unlike the division of 1
        // by 0 in the next block.
        EXPECT_EQ(ctx.flags(), 0u);
    }
    {
        DecimalContext ctx;
        EXPECT_TRUE(ctx.divide(D("1"), D("0")).is_infinite());
        EXPECT_TRUE(ctx.has(kDecimalDivisionByZero));
        EXPECT_FALSE(ctx.has(kDecimalInvalidOperation));
    }
    {
        DecimalContext ctx;
        EXPECT_TRUE(ctx.divide(D("0"), D("0")).is_nan());
        // Zero by zero is an invalid operation with a NaN result, not a division by zero with an
        // infinite one.
        EXPECT_TRUE(ctx.has(kDecimalInvalidOperation));
    }
    {
        // at once, without building the number
        DecimalContext ctx;
        const Decimal r = ctx.power(D("10"), D("999999999"));
        EXPECT_TRUE(r.is_infinite());
        EXPECT_TRUE(ctx.has(kDecimalOverflow));
        EXPECT_TRUE(ctx.has(kDecimalInexact));
        EXPECT_TRUE(ctx.has(kDecimalRounded));
    }
    {
        DecimalContext ctx;
        const Decimal r = ctx.power(D("10"), D("-999999999"));
        EXPECT_TRUE(r.is_zero());
        EXPECT_TRUE(ctx.has(kDecimalUnderflow));
    }
    {
        DecimalContext ctx;
        // The result would have about 2.7 million digits, far past the exponent limit that
        // 1E+999999 times 10 crosses further down.
        const Decimal r = ctx.power(D("2"), D("9000000"));
        EXPECT_TRUE(r.is_infinite());
        EXPECT_TRUE(ctx.has(kDecimalOverflow));
    }
    {
        DecimalContext ctx;
        EXPECT_TRUE(ctx.multiply(D("1E+999999"), D("10")).is_infinite());
        EXPECT_TRUE(ctx.has(kDecimalOverflow));
    }
    {
        DecimalContext ctx;
        ctx.divide(D("1"), D("3"));
        // Equality, not a test of single bits: a rounded quotient must raise these two flags and
        // no other.
        EXPECT_EQ(ctx.flags(), kDecimalInexact | kDecimalRounded);
    }
    {
        DecimalContext ctx;
        ctx.divide(D("1"), D("4"));
        EXPECT_EQ(ctx.flags(), 0u);
    }
    {
        DecimalContext ctx;
        EXPECT_TRUE(ctx.add(D("Infinity"), D("-Infinity")).is_nan());
        EXPECT_TRUE(ctx.has(kDecimalInvalidOperation));
    }
    {
        DecimalContext ctx;
        // The signaling NaN comes out quiet but keeps its digits, so 7 survives the addition.
        EXPECT_EQ(sci(ctx.add(D("sNaN7"), D("1"))), "NaN7");
        EXPECT_TRUE(ctx.has(kDecimalInvalidOperation));
    }
    {
        DecimalContext ctx;
        EXPECT_TRUE(ctx.power(D("2"), D("0.5")).is_nan());  // integer powers only
        EXPECT_TRUE(ctx.has(kDecimalInvalidOperation));
    }
}

TEST(Decimal, ContextNegationAndAbsoluteValue) {
    DecimalContext ctx;
    // Negation through the context turns either zero into a positive one, whereas copy_negate
    // below only flips the sign and gives -0.
    EXPECT_EQ(sci(ctx.minus(D("0"))), "0");
    EXPECT_EQ(sci(ctx.minus(D("-0"))), "0");
    EXPECT_EQ(sci(ctx.minus(D("5"))), "-5");
    EXPECT_EQ(sci(ctx.abs(D("-0.00"))), "0.00");
    // The context's absolute value also rounds: thirty digits become 28 under the default
    // precision, and the dropped 90 raises the last digit from 8 to 9. copy_abs takes no context.
    EXPECT_EQ(sci(ctx.abs(D("-123456789012345678901234567890"))), "1.234567890123456789012345679E+29");
    EXPECT_EQ(sci(D("-5").copy_abs()), "5");
    EXPECT_EQ(sci(D("0").copy_negate()), "-0");
}

TEST(Decimal, QuantizeHalfEvenExactWithoutPrecisionCap) {
    struct Case {
        const char* value;
        std::int64_t places;
        const char* result;
    };
    // A tie goes to the even neighbour: -12.345 becomes -12.34 but -12.355 becomes -12.36, and
    // 9.995 carries over to 10.00. The forty-digit values show that no context precision applies,
    // and -0.004 keeps its sign when it rounds to zero.
    const Case cases[] = {
        {"2.5", 0, "2"},
        {"3.5", 0, "4"},
        {"-12.345", 2, "-12.34"},
        {"-12.355", 2, "-12.36"},
        {"-0.004", 2, "-0.00"},
        {"0.125", 2, "0.12"},
        {"0.135", 2, "0.14"},
        {"7", 3, "7.000"},
        {"1E+3", 0, "1000"},
        {"9.995", 2, "10.00"},
        {"1234567890123456789012345678901234567890.123456", 3, "1234567890123456789012345678901234567890.123"},
        {"1234567890123456789012345678901234567890.5", 0, "1234567890123456789012345678901234567890"},
        {"1234567890123456789012345678901234567891.5", 0, "1234567890123456789012345678901234567892"},
    };
    for (const Case& c : cases) EXPECT_EQ(D(c.value).to_fixed(c.places), c.result) << c.value;
    EXPECT_EQ(D("2.5").quantize(0).exponent(), 0);
    // Negative places round to the left of the point: -1 means whole tens, and 1.23 holds none of
    // them.
    EXPECT_EQ(sci(D("1.23").quantize(-1)), "0E+1");
    EXPECT_TRUE(D("1E+2000000").quantize(2).is_nan());  // refused, not built
    EXPECT_EQ(sci(D("Infinity").quantize(2)), "Infinity");
}

TEST(Decimal, IntegralRounding) {
    struct Case {
        const char* value;
        DecimalRounding mode;
        const char* result;
    };
    // Floor and ceiling follow the sign, while down cuts towards zero. A value with a positive
    // exponent is already integral and comes back as it was, so 1E+3 is not spread out to 1000 as
    // quantizing to 0 places does.
    const Case cases[] = {
        {"2.5", DecimalRounding::kHalfEven, "2"},   {"-2.5", DecimalRounding::kHalfEven, "-2"},
        {"2.51", DecimalRounding::kHalfEven, "3"},  {"-2.1", DecimalRounding::kFloor, "-3"},
        {"2.1", DecimalRounding::kFloor, "2"},      {"2.1", DecimalRounding::kCeiling, "3"},
        {"-2.9", DecimalRounding::kCeiling, "-2"},  {"-2.9", DecimalRounding::kDown, "-2"},
        {"2.9", DecimalRounding::kDown, "2"},       {"-0.5", DecimalRounding::kFloor, "-1"},
        {"1E+3", DecimalRounding::kFloor, "1E+3"},  {"0.001", DecimalRounding::kCeiling, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(sci(D(c.value).to_integral(c.mode)), c.result) << c.value;
    // Scaling moves only the exponent; the digits 15 stay as they are.
    EXPECT_EQ(sci(D("1.5").scaleb(2)), "1.5E+2");
    EXPECT_EQ(sci(D("1.5").scaleb(-3)), "0.0015");
}

TEST(Decimal, ExactTests) {
    struct Case {
        const char* a;
        const char* b;
        const char* quotient;  // nullptr: none
    };
    // A quotient exists only where its decimal expansion ends, judged after reduction: 3/6 is 1/2
    // and gives 0.5, while 2/6 is 1/3 and gives none. A zero divisor or an infinite operand gives
    // none either. The last quotient has 34 digits, more than a default context would keep.
    const Case cases[] = {
        {"1", "4", "0.25"},  {"10", "4", "2.5"},       {"100", "0.5", "2.0E+2"}, {"1", "3", nullptr},
        {"2", "6", nullptr}, {"3", "6", "0.5"},        {"-9", "0.03", "-3E+2"},  {"0", "7", "0"},
        {"1", "0", nullptr}, {"Infinity", "1", nullptr}, {"1", "Infinity", nullptr},
        {"1", "1024", "0.0009765625"},
        {"12345678901234567890123456789012345", "5", "2469135780246913578024691357802469"},
    };
    for (const Case& c : cases) {
        const auto q = exact_quotient(D(c.a), D(c.b));
        if (c.quotient == nullptr) {
            EXPECT_FALSE(q.has_value()) << c.a << " / " << c.b;
        } else {
            // Asserted rather than expected, because the next line reads the optional.
            ASSERT_TRUE(q.has_value()) << c.a << " / " << c.b;
            EXPECT_EQ(sci(*q), c.quotient) << c.a << " / " << c.b;
        }
    }
    // The value decides, not the exponent: 12000E-3 is 12 and counts as integral, as does a zero
    // with nine decimal places.
    for (const char* integral : {"4", "4.00", "-0", "1E+5", "12000E-3", "0E-9"}) EXPECT_TRUE(D(integral).is_integral()) << integral;
    for (const char* fractional : {"4.01", "0.5", "1E-40", "Infinity", "NaN"})
        EXPECT_FALSE(D(fractional).is_integral()) << fractional;
}

TEST(Decimal, ScientificAndFixedText) {
    // The parts are sign, coefficient and exponent. Plain notation needs an exponent of at most 0
    // and a leading digit no lower than the sixth decimal place: 123 with -8 leads at -8 + 2 = -6
    // and is written 0.00000123, while with -10 it leads at -8 and becomes 1.23E-8.
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(49), -1)), "4.9");
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(5), -8)), "5E-8");
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(0), -7)), "0E-7");
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(0), -2)), "0.00");
    EXPECT_EQ(sci(Decimal::from_parts(true, BigInt(0), 0)), "-0");
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(20), 1)), "2.0E+2");
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(123), -10)), "1.23E-8");
    EXPECT_EQ(sci(Decimal::from_parts(false, BigInt(123), -8)), "0.00000123");
    EXPECT_EQ(sci(Decimal::from_parts(true, BigInt(1), 6)), "-1E+6");
    EXPECT_EQ(D("0.5").to_fixed(2), "0.50");
    // Fixed text rounds ties to even as quantizing does, and pads with zeros when more places are
    // asked for than the value has.
    EXPECT_EQ(D("12.5").to_fixed(0), "12");
    EXPECT_EQ(D("-3.25").to_fixed(4), "-3.2500");
    EXPECT_EQ(D("0.00001").to_fixed(3), "0.000");
    EXPECT_EQ(D("1E+3").to_fixed(1), "1000.0");
}
