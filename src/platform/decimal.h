// Exact decimal numbers: the part of General Decimal Arithmetic that the
// generators and the constant folder use.
//
// A value is a sign, a coefficient (a non-negative BigInt, held inline up to
// 38 digits so that ordinary numbers never allocate) and a power-of-ten
// exponent, or one of the special values Infinity, NaN and sNaN (a NaN keeps
// its diagnostic digits). Negative zero exists. There is no binary floating
// point inside: a double enters through its shortest round-trip text.
//
// Operations that round take a DecimalContext: a precision of significant
// digits, ROUND_HALF_EVEN, exponent limits of +-999999, and the conditions
// met (DecimalFlag bits), which are collected, never thrown. Everything else
// (parsing, comparison, negation and absolute value without a context,
// quantize, rounding to an integer, scaling, the exact tests, text) is exact.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/big_integer.h"

namespace trellan::platform {

// Conditions an operation in a context can meet.
enum DecimalFlag : unsigned {
    kDecimalInvalidOperation = 1u << 0,
    kDecimalDivisionByZero = 1u << 1,
    kDecimalOverflow = 1u << 2,
    kDecimalUnderflow = 1u << 3,
    kDecimalInexact = 1u << 4,
    kDecimalRounded = 1u << 5,
    kDecimalSubnormal = 1u << 6,
    kDecimalClamped = 1u << 7,
};

// Rounding of the exact operations that drop digits.
enum class DecimalRounding : std::uint8_t {
    kHalfEven,  // to nearest, ties to the even digit
    kFloor,     // toward -infinity
    kCeiling,   // toward +infinity
    kDown,      // toward zero
};

class Decimal;

// Precision, exponent limits and collected conditions of the rounded
// operations. Rounding is always half to even.
class DecimalContext {
public:
    explicit DecimalContext(std::int64_t precision = 28) : precision_(precision) {}

    std::int64_t precision() const { return precision_; }
    std::int64_t emax() const { return kEmax; }
    std::int64_t emin() const { return -kEmax; }
    std::int64_t etiny() const { return -kEmax - precision_ + 1; }

    unsigned flags() const { return flags_; }
    bool has(unsigned flag) const { return (flags_ & flag) != 0; }
    void clear_flags() { flags_ = 0; }
    void raise(unsigned flag) { flags_ |= flag; }

    Decimal add(const Decimal& a, const Decimal& b);
    Decimal subtract(const Decimal& a, const Decimal& b);
    Decimal multiply(const Decimal& a, const Decimal& b);
    Decimal divide(const Decimal& a, const Decimal& b);
    // base ** exponent for a finite integral exponent (negative ones too),
    // correctly rounded; any other exponent is an invalid operation.
    // 0 ** 0 is invalid, 0 ** -n is infinite, x ** 0 is 1.
    Decimal power(const Decimal& base, const Decimal& exponent);
    // -a, |a| and +a, rounded to the context (-0 becomes 0).
    Decimal minus(const Decimal& a);
    Decimal abs(const Decimal& a);
    Decimal plus(const Decimal& a);

    // Rounds a value to the precision and exponent limits.
    Decimal round(const Decimal& a);

    static constexpr std::int64_t kEmax = 999999;

private:
    std::int64_t precision_;
    unsigned flags_ = 0;
};

class Decimal {
public:
    enum class Kind : std::uint8_t { kFinite, kInfinity, kNaN, kSignalingNaN };

    Decimal() = default;  // 0
    static Decimal from_int(std::int64_t v);
    static Decimal from_big(const BigInt& v);
    // Through the double's shortest round-trip text: 0.1 becomes exactly 0.1.
    static Decimal from_double(double v);
    // sign, coefficient (its absolute value is taken) and exponent.
    static Decimal from_parts(bool negative, BigInt coefficient, std::int64_t exponent);
    static Decimal infinity(bool negative = false);
    static Decimal nan(bool signaling = false);

    // A numeric string, surrounding white space ignored: an optional sign,
    // then digits with at most one point and at least one digit and an
    // optional exponent (E or e, optional sign, digits), or Infinity, Inf,
    // NaN or sNaN (the last two with optional digits), in any letter case.
    // Anything else is no number.
    static std::optional<Decimal> parse(std::string_view text);

    Kind kind() const { return kind_; }
    bool is_finite() const { return kind_ == Kind::kFinite; }
    bool is_infinite() const { return kind_ == Kind::kInfinity; }
    bool is_nan() const { return kind_ == Kind::kNaN || kind_ == Kind::kSignalingNaN; }
    bool is_signaling() const { return kind_ == Kind::kSignalingNaN; }
    // The sign bit (also of -0, -Infinity and -NaN).
    bool is_negative() const { return negative_; }
    bool is_zero() const { return kind_ == Kind::kFinite && coefficient_.is_zero(); }
    const BigInt& coefficient() const { return coefficient_; }  // a NaN's digits
    std::int64_t exponent() const { return exponent_; }
    // Exponent of the most significant digit.
    std::int64_t adjusted() const;

    // Numeric order: 4 == 4.00, -0 == 0; a NaN is unordered.
    friend std::partial_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
    // The total order of General Decimal Arithmetic (for sorting): -NaN < -sNaN <
    // -Infinity < negative numbers < -0 < 0 < positive numbers < Infinity <
    // sNaN < NaN; equal values by exponent (1.00 before 1 when positive).
    // Returns -1, 0 or 1.
    int compare_total(const Decimal& other) const;

    Decimal copy_abs() const;
    Decimal copy_negate() const;

    // A finite value without a fraction (4.00 is integral).
    bool is_integral() const;

    // The value with exactly `places` digits after the point (exponent
    // -places), rounded as asked; exact, with no precision limit. Special
    // values come back unchanged; a result of more than a million digits is
    // refused as NaN.
    Decimal quantize(std::int64_t places, DecimalRounding rounding = DecimalRounding::kHalfEven) const;
    // Rounded to an integer (exponent 0 unless it is already above 0).
    Decimal to_integral(DecimalRounding rounding = DecimalRounding::kHalfEven) const;
    // The value times 10^n (the exponent moves; saturates far beyond any
    // context's limits).
    Decimal scaleb(std::int64_t n) const;

    // to-scientific-string: "2.0E+2", "5E-8", "0E-7", "4.9", "-0", "Infinity",
    // "NaN", "sNaN12".
    std::string to_sci_string() const;
    // Plain fixed-point text with exactly `places` digits after the point
    // (none and no point for 0), rounded half to even; the sign as held, so
    // -0.001 gives "-0.00". Special values give their scientific text.
    std::string to_fixed(std::int64_t places) const;

private:
    friend class DecimalContext;
    friend struct DecimalOps;

    BigInt coefficient_;
    std::int64_t exponent_ = 0;
    Kind kind_ = Kind::kFinite;
    bool negative_ = false;
};

// The exact quotient a / b when it has a finite decimal expansion (none for a
// zero or non-finite divisor, a non-finite dividend, or a repeating
// expansion), with the exponent as close to a's minus b's as the digits allow.
std::optional<Decimal> exact_quotient(const Decimal& a, const Decimal& b);

}  // namespace trellan::platform
