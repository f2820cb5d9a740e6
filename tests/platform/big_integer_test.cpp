/*
 * Checks an arbitrary-size integer that keeps small values inline and moves to a larger form
 * beyond that range. The cases sit mostly at the edges where the form, the digit count or the
 * rounding changes, and compare results with known decimal text or with values built another way.
 * Since many expectations are themselves made with pow10, shifts and subtraction, a fault in one
 * of those can show up in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/big_integer.h"

using trellan::platform::BigInt;

namespace {

// Dereferences the parse result unchecked, so the text must be a valid integer.
BigInt big(const std::string& s) { return *BigInt::parse(s); }

}  // namespace

TEST(BigInt, ParseSignsDigitsAndCanonicalText) {
    struct Case {
        std::string text;
        std::string canonical;
    };
    // Canonical text has no plus sign, no leading zeros and no negative zero, so "-0" gives "0"
    // and "-0003" gives "-3".
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"+5", "5"},
        {"007", "7"},
        {"-0003", "-3"},
        {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
        {"-000099999999999999999999999999999999999999999", "-99999999999999999999999999999999999999999"},
        // Unicode decimal digits count by their value: Arabic-Indic 4 2, fullwidth 7
        {"\xd9\xa4\xd9\xa2", "42"},
        {"-\xef\xbc\x97", "-7"},
    };
    for (const Case& c : cases) {
        const auto v = BigInt::parse(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->to_string(), c.canonical) << c.text;
    }
    // The whole text must be one optional sign and at least one decimal digit. Blanks, fractions,
    // exponents and prefixes are refused, and so is the roman numeral, which has a numeric value
    // but is no decimal digit.
    for (const char* bad : {"", "+", "-", " 1", "1 ", "1.0", "1e3", "0x10", "+-1", "\xe2\x85\xa0" /* roman one */}) {
        EXPECT_FALSE(BigInt::parse(bad).has_value()) << bad;
    }
}

TEST(BigInt, CompareAcrossTheInlineBoundary) {
    const BigInt two127 = BigInt::pow(BigInt(2), 127);  // just beyond the inline range
    const BigInt below = two127 - BigInt(1);
    EXPECT_FALSE(two127.is_inline());
    EXPECT_TRUE(below.is_inline());
    EXPECT_LT(below, two127);
    // Negation reverses the order, so the pair just below and at the boundary must swap.
    EXPECT_GT(-below, -two127);
    EXPECT_LT(-two127, BigInt(0));
    EXPECT_EQ(two127.to_string(), "170141183460469231731687303715884105728");
    EXPECT_EQ((two127 - two127), BigInt(0));
    EXPECT_TRUE((two127 - BigInt(1)).is_inline());  // back inline once it fits
    // Both values exceed 2^127, about 1.7 * 10^38, and differ only in the last digit.
    EXPECT_EQ(big("40000000000000000000000000000000000000001") <=> big("40000000000000000000000000000000000000002"),
              std::strong_ordering::less);
    EXPECT_EQ(BigInt(-3) <=> BigInt(2), std::strong_ordering::less);
}

TEST(BigInt, ArithmeticInlineAndBig) {
    const BigInt max64 = BigInt(std::numeric_limits<std::int64_t>::max());
    // (2^63 - 1)^2 is just under 2^126 and still fits inline; the third factor brings it near
    // 2^189, beyond the range.
    EXPECT_EQ((max64 * max64).to_string(), "85070591730234615847396907784232501249");
    EXPECT_EQ((max64 * max64 * max64).to_string(), "784637716923335095224261902710254454442933591094742482943");
    BigInt x = big("99999999999999999999999999999999999999");  // 38 nines
    ++x;
    EXPECT_EQ(x, BigInt::pow10(38));
    EXPECT_EQ((BigInt::pow10(40) / BigInt(7)).to_string(), "1428571428571428571428571428571428571428");
    EXPECT_EQ((BigInt::pow10(40) % BigInt(7)).to_string(), "4");
    EXPECT_EQ((BigInt(-7) / BigInt(2)).to_string(), "-3");  // truncating, as in C++
    EXPECT_EQ((BigInt(-7) % BigInt(2)).to_string(), "-1");
    BigInt q, r;
    // The remainder takes the sign of the dividend: -10^50 = 3 * -33...3 - 1.
    BigInt::div_mod(-BigInt::pow10(50), BigInt(3), q, r);
    EXPECT_EQ(q.to_string(), "-" + std::string(50, '3'));
    EXPECT_EQ(r, BigInt(-1));
    EXPECT_EQ(BigInt::gcd(BigInt::pow10(45), BigInt(250)), BigInt(250));
    EXPECT_EQ((BigInt(1) << 200) >> 199, BigInt(2));
    EXPECT_EQ(BigInt::pow10(0), BigInt(1));
}

TEST(BigInt, DigitsBitsAndFactors) {
    EXPECT_EQ(BigInt(0).digit_count(), 1u);
    EXPECT_EQ(BigInt(-999).digit_count(), 3u);
    EXPECT_EQ(BigInt::pow10(38).digit_count(), 39u);
    // 10^60 - 1 and 10^60 both have 200 bits but 60 and 61 digits, so bit length alone cannot give
    // the digit count.
    EXPECT_EQ((BigInt::pow10(60) - BigInt(1)).digit_count(), 60u);
    EXPECT_EQ(BigInt::pow10(60).digit_count(), 61u);
    EXPECT_EQ(BigInt(0).bit_length(), 0u);
    EXPECT_EQ(BigInt(255).bit_length(), 8u);
    EXPECT_EQ((BigInt(1) << 130).bit_length(), 131u);
    EXPECT_TRUE((BigInt(1) << 130).test_bit(130));
    EXPECT_FALSE((BigInt(1) << 130).test_bit(129));
    BigInt v = BigInt::pow10(45) * BigInt(3);
    // Divides in place and returns how often the factor went in: 3 * 10^45 gives 45 and leaves 3.
    EXPECT_EQ(v.remove_factor(10), 45u);
    EXPECT_EQ(v, BigInt(3));
    BigInt w = BigInt(96);
    EXPECT_EQ(w.remove_factor(2), 5u);
    EXPECT_EQ(w, BigInt(3));
}

TEST(BigInt, Conversions) {
    EXPECT_EQ(BigInt(-5).to_int64(), -5);
    // 10^19 is above the int64 maximum of about 9.22 * 10^18, so the result is empty rather than
    // wrapped.
    EXPECT_FALSE(BigInt::pow10(19).to_int64().has_value());
    EXPECT_EQ(BigInt(std::numeric_limits<std::uint64_t>::max()).to_uint64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(BigInt(-1).to_uint64().has_value());
    // nearest double, ties to even, also beyond 128 bits
    EXPECT_EQ(BigInt::pow10(22).to_double(), 1e22);
    EXPECT_EQ(BigInt::pow10(100).to_double(), 1e100);
    EXPECT_EQ((BigInt::pow10(100) - BigInt(1)).to_double(), 1e100);
    const BigInt tie = (BigInt(1) << 200) + (BigInt(1) << 147);  // exactly half a unit above 2^200
    EXPECT_EQ(tie.to_double(), std::ldexp(1.0, 200));
    // Doubles just above 2^200 are 2^148 apart; one more than the tie at 2^147 must round up, so
    // low bits may not be dropped unseen.
    EXPECT_EQ((tie + BigInt(1)).to_double(), std::ldexp(1.0, 200) + std::ldexp(1.0, 148));
    // Beyond the range of double the result is infinity with the sign kept.
    EXPECT_EQ((-(BigInt(1) << 2000)).to_double(), -HUGE_VAL);
    // Words run from most to least significant: 1 * 2^128 + 0 * 2^64 + 2.
    const std::uint64_t words[3] = {1, 0, 2};
    EXPECT_EQ(BigInt::from_words(words, 3), (BigInt(1) << 128) + BigInt(2));
}
