/*
 * Implements decimal floating point on a sign, a non-negative BigInt coefficient and a
 * power-of-ten exponent, with infinities and NaNs as separate kinds. Parsing, comparing,
 * quantizing and exact division work without a context. The DecimalContext operations sort out
 * NaNs, infinities and zeros first, then build a coefficient that is exact or carries enough extra
 * digits, and mostly finish in DecimalOps::fix, which rounds half to even, applies the exponent
 * range and raises the conditions. Powers are found by narrowing a lower and an upper bound until
 * both round to the same result.
 */
#include "platform/decimal.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/text.h"

namespace trellan::platform {

namespace {

// Exponents are kept far inside int64 so that sums of two never overflow.
constexpr std::int64_t kExponentLimit = std::int64_t{1} << 61;
// quantize refuses results longer than this.
constexpr std::uint64_t kMaxQuantizeDigits = 1000000;

// Takes a 128-bit argument so that callers can add or subtract exponents first and limit the
// result afterwards.
std::int64_t clamp_exponent(__int128 e) {
    if (e > kExponentLimit) return kExponentLimit;
    if (e < -kExponentLimit) return -kExponentLimit;
    return static_cast<std::int64_t>(e);
}

// What the dropped digits were, against half a unit of the last kept place.
enum class Rest { kZero, kBelowHalf, kHalf, kAboveHalf };

// c / 10^k (k >= 1), with the dropped digits classified.
BigInt drop_digits(const BigInt& c, std::uint64_t k, Rest& rest) {
    const std::size_t n = c.digit_count();
    // With more places dropped than there are digits, the value is below a tenth of a unit, so the
    // answer is known without building a huge power of ten. k equal to n must still be divided: 7
    // / 10 is above half.
    if (k > n) {
        rest = c.is_zero() ? Rest::kZero : Rest::kBelowHalf;
        return BigInt();
    }
    const BigInt p = BigInt::pow10(k);
    BigInt q, r;
    BigInt::div_mod(c, p, q, r);
    if (r.is_zero()) {
        rest = Rest::kZero;
    } else {
        // Doubling the remainder compares it with half a unit without a fraction: 1250 / 100
        // leaves 50, doubled 100, which equals the divisor and is exactly half.
        r <<= 1;
        const auto cmp = r <=> p;
        rest = cmp < 0 ? Rest::kBelowHalf : (cmp == 0 ? Rest::kHalf : Rest::kAboveHalf);
    }
    return q;
}

// Tells whether the kept magnitude grows by one. The sign matters because the magnitude is rounded
// apart from it: flooring -1.2 must give -2, so floor grows negative values and ceiling grows
// positive ones.
bool rounds_up(Rest rest, DecimalRounding mode, bool negative, const BigInt& kept) {
    if (rest == Rest::kZero) return false;
    switch (mode) {
        case DecimalRounding::kHalfEven:
            // A tie goes to the even neighbour: 12.5 stays 12 and 13.5 becomes 14.
            return rest == Rest::kAboveHalf || (rest == Rest::kHalf && kept.is_odd());
        case DecimalRounding::kFloor:
            return negative;
        case DecimalRounding::kCeiling:
            return !negative;
        case DecimalRounding::kDown:
            return false;
    }
    return false;
}

std::size_t decimal_length(std::int64_t v) {
    // Negated as unsigned, so that the lowest int64 does not overflow.
    const std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return BigInt(m).digit_count();
}

// `lower_word` must already be in lower case; only `s` is folded.
bool iequals_ascii(std::string_view s, std::string_view lower_word) {
    if (s.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != lower_word[i]) return false;
    }
    return true;
}

// True for an empty text, which lets parse() accept "nan" without a payload.
bool all_ascii_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// One bound of a positive value: c * 10^e.
struct Bound {
    BigInt c;
    std::int64_t e = 0;
};

// c cut to at most w digits, rounded down (or up); `inexact` is set when a
// non-zero digit went.
Bound cut(Bound b, std::uint64_t w, bool up, bool& inexact) {
    // For 12345 and w = 3, two digits go: the lower bound is 123 and the upper 124, both with the
    // exponent raised by 2.
    const std::size_t n = b.c.digit_count();
    if (n <= w) return b;
    const std::uint64_t k = n - w;
    BigInt q, r;
    BigInt::div_mod(b.c, BigInt::pow10(k), q, r);
    if (!r.is_zero()) {
        inexact = true;
        // Rounding up 9999 to three digits gives 1000, one digit more than asked; it is still a
        // valid upper bound.
        if (up) ++q;
    }
    return Bound{std::move(q), b.e + static_cast<std::int64_t>(k)};
}

// For positive values, the product of two lower bounds is a lower bound and that of two upper
// bounds an upper one, provided each cut goes in the same direction.
Bound times(const Bound& a, const Bound& b, std::uint64_t w, bool up, bool& inexact) {
    return cut(Bound{a.c * b.c, a.e + b.e}, w, up, inexact);
}

// Lower and upper bounds of (c * 10^e)^n with w-digit coefficients; `exact`
// when no digit was lost (the bounds are then equal and exact).
void power_bounds(const BigInt& c, std::int64_t e, const BigInt& n, std::uint64_t w, Bound& lo, Bound& hi,
                  bool& exact) {
    bool lost = false;
    const Bound base_lo = cut(Bound{c, e}, w, false, lost);
    const Bound base_hi = cut(Bound{c, e}, w, true, lost);
    lo = base_lo;
    hi = base_hi;
    const std::uint64_t bits = n.bit_length();
    // Square-and-multiply from the top bit of `n` down, with that bit already covered by starting
    // at the base. For n = 5 (binary 101) it squares to x^2, squares to x^4 and multiplies to x^5.
    // `n` must not be zero, or bits - 1 would wrap.
    for (std::uint64_t i = bits - 1; i-- > 0;) {
        lo = times(lo, lo, w, false, lost);
        hi = times(hi, hi, w, true, lost);
        if (n.test_bit(i)) {
            lo = times(lo, base_lo, w, false, lost);
            hi = times(hi, base_hi, w, true, lost);
        }
    }
    exact = !lost;
}

// 1 / (b.c * 10^b.e) rounded down (or up) to w digits.
Bound reciprocal(const Bound& b, std::uint64_t w, bool up) {
    // Scales 1 by enough places that the quotient has more than w digits before the cut. For 4 and
    // w = 2, k is 4: 10000 / 4 = 2500 is cut to 25 with exponent -2, which is 0.25.
    const std::uint64_t k = w + b.c.digit_count() + 1;
    BigInt q, r;
    BigInt::div_mod(BigInt::pow10(k), b.c, q, r);
    bool lost = false;
    if (up && !r.is_zero()) ++q;
    return cut(Bound{std::move(q), -static_cast<std::int64_t>(k) - b.e}, w, up, lost);
}

}  // namespace

// Internal access to the representation.
struct DecimalOps {
    // Stores the parts as given, with no rounding or range check; `c` must not be negative, since
    // the sign is kept apart.
    static Decimal make(bool negative, BigInt c, std::int64_t e) {
        Decimal d;
        d.negative_ = negative;
        d.coefficient_ = std::move(c);
        d.exponent_ = e;
        return d;
    }
    // For a NaN the coefficient field holds the payload digits.
    static Decimal special(Decimal::Kind kind, bool negative, BigInt payload = BigInt()) {
        Decimal d;
        d.kind_ = kind;
        d.negative_ = negative;
        d.coefficient_ = std::move(payload);
        return d;
    }

    // A NaN made quiet, its digits cut to the precision.
    static Decimal quiet(const Decimal& a, std::int64_t precision) {
        Decimal d = special(Decimal::Kind::kNaN, a.negative_, a.coefficient_);
        // Keeps the low digits of a payload that is too long: 12345 at precision 3 becomes 345.
        if (static_cast<std::int64_t>(d.coefficient_.digit_count()) > precision)
            d.coefficient_ %= BigInt::pow10(static_cast<std::uint64_t>(precision));
        return d;
    }

    // The NaN result of an operation with a NaN operand.
    static Decimal nan_result(const Decimal& a, const Decimal& b, DecimalContext& ctx) {
        // At least one operand must be a NaN. A signaling one is preferred over a quiet one and
        // raises the condition; between equals `a` comes before `b`.
        if (a.is_signaling()) {
            ctx.raise(kDecimalInvalidOperation);
            return quiet(a, ctx.precision());
        }
        if (b.is_signaling()) {
            ctx.raise(kDecimalInvalidOperation);
            return quiet(b, ctx.precision());
        }
        return quiet(a.is_nan() ? a : b, ctx.precision());
    }

    static Decimal invalid(DecimalContext& ctx) {
        ctx.raise(kDecimalInvalidOperation);
        return Decimal::nan();
    }

    // Rounds a finite value to the context's precision and exponent range.
    static Decimal fix(Decimal d, DecimalContext& ctx) {
        if (d.is_nan()) return quiet(d, ctx.precision());
        if (d.is_infinite()) return d;
        const std::int64_t prec = ctx.precision();
        const std::int64_t etiny = ctx.etiny();
        // The highest exponent a coefficient of full precision can have without its leading digit
        // passing kEmax.
        const std::int64_t etop = DecimalContext::kEmax - prec + 1;
        if (d.coefficient_.is_zero()) {
            // A zero has no digits to round, but its exponent still has to lie within the range.
            const std::int64_t e = std::clamp(d.exponent_, etiny, DecimalContext::kEmax);
            if (e != d.exponent_) {
                ctx.raise(kDecimalClamped);
                d.exponent_ = e;
            }
            return d;
        }
        const std::int64_t n = static_cast<std::int64_t>(d.coefficient_.digit_count());
        // The exponent at which exactly `prec` digits remain. 123456 at precision 4 gives 2, so
        // two digits go and the result is 1235E+2. For a shorter coefficient it lies below the
        // present exponent and nothing is dropped.
        std::int64_t exp_min = n + d.exponent_ - prec;
        // The leading digit already stands above kEmax, so the value overflows before any
        // rounding.
        if (exp_min > etop) {
            ctx.raise(kDecimalOverflow | kDecimalInexact | kDecimalRounded);
            return Decimal::infinity(d.negative_);
        }
        const bool subnormal = exp_min < etiny;
        // Near the bottom of the range the exponent cannot go lower, so fewer than `prec` digits
        // are kept.
        if (subnormal) exp_min = etiny;
        if (d.exponent_ < exp_min) {
            Rest rest;
            BigInt q = drop_digits(d.coefficient_, static_cast<std::uint64_t>(exp_min - d.exponent_), rest);
            const bool changed = rest != Rest::kZero;
            if (rounds_up(rest, DecimalRounding::kHalfEven, d.negative_, q)) {
                ++q;
                // A carry can add a digit: 99996 at precision 4 becomes 10000, which is put back
                // as 1000 with the exponent one higher.
                if (static_cast<std::int64_t>(q.digit_count()) > prec) {
                    q /= BigInt(10);
                    ++exp_min;
                }
            }
            Decimal result;
            // That carry can also lift a value just below the limit over it. Inexact and rounded
            // are raised further down for this case too.
            if (exp_min > etop) {
                ctx.raise(kDecimalOverflow);
                result = Decimal::infinity(d.negative_);
            } else {
                result = make(d.negative_, std::move(q), exp_min);
            }
            // Underflow needs both a subnormal result and a lost non-zero digit; an exact
            // subnormal raises only the subnormal condition.
            if (changed && subnormal) ctx.raise(kDecimalUnderflow);
            if (subnormal) ctx.raise(kDecimalSubnormal);
            if (changed) ctx.raise(kDecimalInexact);
            ctx.raise(kDecimalRounded);
            if (result.is_zero()) ctx.raise(kDecimalClamped);
            return result;
        }
        if (subnormal) ctx.raise(kDecimalSubnormal);
        return d;
    }

    // A lower bound r of the adjusted exponent of log10(x): |log10 x| >=
    // 10^r, for finite positive x other than 1.
    static std::int64_t log10_exp_bound(const Decimal& x) {
        const std::int64_t adj = x.adjusted();
        // x is at least 10^adj, so its logarithm is at least adj. For 10^25 the bound is 1,
        // because 25 >= 10^1.
        if (adj >= 1) return static_cast<std::int64_t>(decimal_length(adj)) - 1;
        // Here x is below 10^(adj + 1), so the logarithm's size is more than -1 - adj. For 0.001
        // that is 2, which gives the bound 0.
        if (adj <= -2) return static_cast<std::int64_t>(decimal_length(-1 - adj)) - 1;
        const BigInt& c = x.coefficient_;
        const std::int64_t e = x.exponent_;  // <= 0 here
        // For x from 1 up to 10, log10 x is at least (1 - 1/x) / 2.31. `num` over `den` is that
        // fraction divided by 100, hence the 2 added at the end. Comparing the texts compares
        // leading digits, which tells whether the quotient loses a place. For 1.1 this is 1
        // against 2541, giving -2, and log10 1.1 is about 0.041.
        if (adj == 0) {
            const std::string num = (c - BigInt::pow10(static_cast<std::uint64_t>(-e))).to_string();
            const std::string den = (BigInt(231) * c).to_string();
            return static_cast<std::int64_t>(num.size()) - static_cast<std::int64_t>(den.size()) - (num < den ? 1 : 0) +
                   2;
        }
        // For x from 0.1 up to 1 the bound is (1 - x) / 2.31. With 0.5, `num` is 5 and the result
        // -1, and the logarithm's size is about 0.30.
        const std::string num = (BigInt::pow10(static_cast<std::uint64_t>(-e)) - c).to_string();
        return static_cast<std::int64_t>(num.size()) + e - (num < std::string("231") ? 1 : 0) - 1;
    }
};

// --- construction and parsing ---------------------------------------------

Decimal Decimal::from_int(std::int64_t v) { return DecimalOps::make(v < 0, BigInt(v).abs(), 0); }

Decimal Decimal::from_big(const BigInt& v) { return DecimalOps::make(v.is_negative(), v.abs(), 0); }

Decimal Decimal::from_double(double v) {
    // Converts by way of the number's text, so the result has the digits of that text and not the
    // double's full binary expansion. Dereferencing without a test relies on parse() accepting
    // whatever float_repr_to writes.
    char buf[kFloatReprMax];
    const std::size_t n = float_repr_to(buf, v);
    return *parse(std::string_view(buf, n));
}

Decimal Decimal::from_parts(bool negative, BigInt coefficient, std::int64_t exponent) {
    // A sign on the coefficient is discarded and only `negative` counts: (false, -5, 0) gives 5.
    return DecimalOps::make(negative, coefficient.abs(), clamp_exponent(exponent));
}

Decimal Decimal::infinity(bool negative) { return DecimalOps::special(Kind::kInfinity, negative); }

Decimal Decimal::nan(bool signaling) {
    return DecimalOps::special(signaling ? Kind::kSignalingNaN : Kind::kNaN, false);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::string_view s = strip(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    const char first = s[0];
    // Anything that starts with neither a digit nor a point can only be one of the special words.
    if (!(first >= '0' && first <= '9') && first != '.') {
        if (iequals_ascii(s, "inf") || iequals_ascii(s, "infinity"))
            return DecimalOps::special(Kind::kInfinity, negative);
        Kind kind;
        std::size_t word;
        if (s.size() >= 4 && iequals_ascii(s.substr(0, 4), "snan")) {
            kind = Kind::kSignalingNaN;
            word = 4;
        } else if (s.size() >= 3 && iequals_ascii(s.substr(0, 3), "nan")) {
            kind = Kind::kNaN;
            word = 3;
        } else {
            return std::nullopt;
        }
        const std::string_view payload = s.substr(word);
        // Only digits may follow the word: "nan12" is accepted and "nanx" is not.
        if (!all_ascii_digits(payload)) return std::nullopt;
        return DecimalOps::special(kind, negative, payload.empty() ? BigInt() : BigInt::from_ascii_digits(payload));
    }
    // digits [. digits] [e [sign] digits]
    std::size_t i = 0;
    std::size_t digit_count = 0;
    std::size_t fraction_digits = 0;
    bool point = false;
    __int128 small = 0;
    std::size_t significant = 0;  // digits after the leading zeros
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digit_count;
            if (point) ++fraction_digits;
            // Leading zeros are not counted as significant, but they do count as fraction digits:
            // "0.0012" gives the value 12 with four fraction digits, so exponent -4.
            if (significant > 0 || c != '0') {
                ++significant;
                // Past 38 digits the native value could overflow, so it stops growing; the count
                // then sends the number to the BigInt path below.
                if (significant <= 38) small = small * 10 + (c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Accepts "5." and ".5" but not a lone point, which has no digit.
    if (digit_count == 0) return std::nullopt;
    const std::size_t mantissa_end = i;
    __int128 exp = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
        ++i;
        bool exp_negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            exp_negative = s[i] == '-';
            ++i;
        }
        if (i == s.size()) return std::nullopt;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (c < '0' || c > '9') return std::nullopt;
            // Growth stops once the limit is passed, so an endless exponent cannot overflow; the
            // remaining characters are still checked to be digits.
            if (exp <= kExponentLimit) exp = exp * 10 + (c - '0');
        }
        if (exp_negative) exp = -exp;
    }
    Decimal d;
    d.negative_ = negative;
    // Each fraction digit lowers the exponent by one: "1.50e3" is 150 with exponent 3 - 2 = 1.
    d.exponent_ = clamp_exponent(exp - static_cast<__int128>(fraction_digits));
    if (significant <= 38) {
        d.coefficient_ = BigInt::from_i128(small);
    } else {
        std::string digits;
        digits.reserve(digit_count);
        // Reads the mantissa again from the text without its point; from_ascii_digits drops the
        // leading zeros.
        for (std::size_t j = 0; j < mantissa_end; ++j)
            if (s[j] != '.') digits.push_back(s[j]);
        d.coefficient_ = BigInt::from_ascii_digits(digits);
    }
    return d;
}

// --- queries -----------------------------------------------------------------

std::int64_t Decimal::adjusted() const {
    // The exponent of the leading digit: 123E-2 gives -2 + 3 - 1 = 0. Infinities and NaNs have
    // none and return 0, so callers must test for them first.
    if (!is_finite()) return 0;
    return exponent_ + static_cast<std::int64_t>(coefficient_.digit_count()) - 1;
}

namespace {

// |a| against |b| for finite values.
int compare_magnitude(const Decimal& a, const Decimal& b) {
    // Zeros are settled first, because a zero's exponent says nothing about its size.
    if (a.is_zero() || b.is_zero()) return (a.is_zero() ? 0 : 1) - (b.is_zero() ? 0 : 1);
    const std::int64_t aa = a.adjusted(), ab = b.adjusted();
    // Different leading places decide at once. This also keeps the powers of ten below small,
    // however far apart the exponents of the operands are.
    if (aa != ab) return aa < ab ? -1 : 1;
    // Same leading place: the exponents differ by the digit counts only.
    std::strong_ordering c = std::strong_ordering::equal;
    if (a.exponent() > b.exponent())
        c = (a.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(a.exponent() - b.exponent()))) <=>
            b.coefficient();
    else if (a.exponent() < b.exponent())
        c = a.coefficient() <=>
            (b.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(b.exponent() - a.exponent())));
    else
        c = a.coefficient() <=> b.coefficient();
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// -1, 0, 1 for ordered finite or infinite values.
int compare_numeric(const Decimal& a, const Decimal& b) {
    // Places an infinity at -1 or 1 and a finite value at 0, so infinities of the same sign are
    // equal and lie outside every finite value.
    const int ra = a.is_infinite() ? (a.is_negative() ? -1 : 1) : 0;
    const int rb = b.is_infinite() ? (b.is_negative() ? -1 : 1) : 0;
    if (ra != 0 || rb != 0) return ra == rb ? 0 : (ra < rb ? -1 : 1);
    // Zero has sign 0 here whatever its flag says, so -0 equals 0.
    const int sa = a.is_zero() ? 0 : (a.is_negative() ? -1 : 1);
    const int sb = b.is_zero() ? 0 : (b.is_negative() ? -1 : 1);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    const int m = compare_magnitude(a, b);
    return sa < 0 ? -m : m;
}

}  // namespace

std::partial_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.is_nan() || b.is_nan()) return std::partial_ordering::unordered;
    const int c = compare_numeric(a, b);
    return c < 0 ? std::partial_ordering::less
                 : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

// A full ordering that also separates values which are numerically equal. Sign comes first (-0
// before 0), then kind, then magnitude, then exponent, where 1.00 comes before 1.0. For two
// negative operands `flip` turns each later result round.
int Decimal::compare_total(const Decimal& other) const {
    if (negative_ != other.negative_) return negative_ ? -1 : 1;
    const int flip = negative_ ? -1 : 1;
    auto rank = [](Kind k) {
        switch (k) {
            case Kind::kFinite:
                return 0;
            case Kind::kInfinity:
                return 1;
            case Kind::kSignalingNaN:
                return 2;
            case Kind::kNaN:
                return 3;
        }
        return 0;
    };
    const int ra = rank(kind_), rb = rank(other.kind_);
    if (ra != rb) return (ra < rb ? -1 : 1) * flip;
    if (kind_ == Kind::kInfinity) return 0;
    // NaNs of the same kind are ordered by payload.
    if (is_nan()) {
        const auto c = coefficient_ <=> other.coefficient_;
        return (c < 0 ? -1 : (c > 0 ? 1 : 0)) * flip;
    }
    const int m = compare_magnitude(*this, other);
    if (m != 0) return m * flip;
    if (exponent_ == other.exponent_) return 0;
    return (exponent_ < other.exponent_ ? -1 : 1) * flip;
}

Decimal Decimal::copy_abs() const {
    Decimal d = *this;
    d.negative_ = false;
    return d;
}

Decimal Decimal::copy_negate() const {
    Decimal d = *this;
    d.negative_ = !negative_;
    return d;
}

bool Decimal::is_integral() const {
    if (!is_finite()) return false;
    if (exponent_ >= 0 || coefficient_.is_zero()) return true;
    const std::uint64_t k = static_cast<std::uint64_t>(-exponent_);
    // A non-zero coefficient with fewer digits than places is below 1, so no large power of ten
    // has to be built.
    if (k > coefficient_.digit_count()) return false;
    // Trailing zeros after the point do not matter: 1.00 is 100E-2 and leaves no remainder.
    return (coefficient_ % BigInt::pow10(k)).is_zero();
}

// --- exact rounding ----------------------------------------------------------

Decimal Decimal::quantize(std::int64_t places, DecimalRounding rounding) const {
    if (!is_finite()) return *this;
    // The wanted exponent is the negated number of places: 2 places mean exponent -2, and negative
    // places round to tens or hundreds.
    const std::int64_t target = -clamp_exponent(places);
    if (exponent_ >= target) {
        const std::uint64_t shift = static_cast<std::uint64_t>(exponent_ - target);
        // A zero needs no padding digits, so the length limit does not apply to it.
        if (coefficient_.is_zero()) return DecimalOps::make(negative_, BigInt(), target);
        // Testing the shift alone first keeps the sum from wrapping and stops a huge coefficient
        // from being built; the answer is then NaN.
        if (shift > kMaxQuantizeDigits || coefficient_.digit_count() + shift > kMaxQuantizeDigits) return nan();
        return DecimalOps::make(negative_, coefficient_ * BigInt::pow10(shift), target);
    }
    Rest rest;
    // The distance is at least 1 here, as drop_digits requires. Under half-even, 2.675 to two
    // places drops the 5: 267 with exactly half left is odd, so the result is 2.68.
    BigInt q = drop_digits(coefficient_, static_cast<std::uint64_t>(target - exponent_), rest);
    if (rounds_up(rest, rounding, negative_, q)) ++q;
    return DecimalOps::make(negative_, std::move(q), target);
}

Decimal Decimal::to_integral(DecimalRounding rounding) const {
    // A positive exponent is left alone, so 1E+3 is not written out as 1000.
    if (!is_finite() || exponent_ >= 0) return *this;
    return quantize(0, rounding);
}

Decimal Decimal::scaleb(std::int64_t n) const {
    if (!is_finite()) return *this;
    Decimal d = *this;
    d.exponent_ = clamp_exponent(static_cast<__int128>(exponent_) + n);
    return d;
}

std::optional<Decimal> exact_quotient(const Decimal& a, const Decimal& b) {
    if (!a.is_finite() || !b.is_finite() || b.is_zero()) return std::nullopt;
    const bool negative = a.is_negative() != b.is_negative();
    const std::int64_t ideal = clamp_exponent(static_cast<__int128>(a.exponent()) - b.exponent());
    if (a.is_zero()) return Decimal::from_parts(negative, BigInt(), ideal);
    // In lowest terms the quotient ends in decimal exactly when the divisor has no prime factors
    // other than 2 and 5. What remains of `den` after those are removed decides: 1 / 3 leaves 3
    // and has no exact result.
    const BigInt g = BigInt::gcd(a.coefficient(), b.coefficient());
    BigInt num = a.coefficient() / g;
    BigInt den = b.coefficient() / g;
    const std::uint64_t twos = den.remove_factor(2);
    const std::uint64_t fives = den.remove_factor(5);
    if (den != BigInt(1)) return std::nullopt;
    // Enough places to turn the divisor into a power of ten. For 1 / 8 there are three twos, so
    // the numerator is multiplied by 5^3 and the result is 125E-3, or 0.125.
    const std::uint64_t m = std::max(twos, fives);
    if (m > twos) num *= BigInt::pow(BigInt(2), m - twos);
    if (m > fives) num *= BigInt::pow(BigInt(5), m - fives);
    std::int64_t exp = clamp_exponent(static_cast<__int128>(ideal) - static_cast<__int128>(m));
    // toward the ideal exponent while trailing zeros allow
    const BigInt ten(10);
    while (exp < ideal && !num.is_zero()) {
        BigInt q, r;
        BigInt::div_mod(num, ten, q, r);
        if (!r.is_zero()) break;
        num = std::move(q);
        ++exp;
    }
    return Decimal::from_parts(negative, std::move(num), exp);
}

// --- text --------------------------------------------------------------------

std::string Decimal::to_sci_string() const {
    std::string out;
    if (negative_) out.push_back('-');
    if (kind_ == Kind::kInfinity) return out + "Infinity";
    if (is_nan()) {
        out += kind_ == Kind::kSignalingNaN ? "sNaN" : "NaN";
        // A payload of zero is the same as none and is not written.
        if (!coefficient_.is_zero()) coefficient_.append_to(out);
        return out;
    }
    const std::string digits = coefficient_.to_string();
    const std::int64_t len = static_cast<std::int64_t>(digits.size());
    const std::int64_t leftdigits = exponent_ + len;
    // The number of digits before the point. Plain notation is used when the exponent is not
    // positive and the value is not too small; otherwise one digit stands before the point. 123E-5
    // has -2 and prints as 0.00123, while 1E-7 has -6 and prints as 1E-7.
    const std::int64_t dotplace = (exponent_ <= 0 && leftdigits > -6) ? leftdigits : 1;
    if (dotplace <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-dotplace), '0');
        out += digits;
    } else if (dotplace >= len) {
        out += digits;
        out.append(static_cast<std::size_t>(dotplace - len), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(dotplace));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(dotplace), std::string::npos);
    }
    // An exponent is written only when the point was not put in its natural place: 15E3 has 5
    // digits left of the point but shows one, so it prints as 1.5E+4.
    if (leftdigits != dotplace) {
        const std::int64_t e = leftdigits - dotplace;
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        BigInt(e).abs().append_to(out);
    }
    return out;
}

std::string Decimal::to_fixed(std::int64_t places) const {
    if (!is_finite()) return to_sci_string();
    if (places < 0) places = 0;
    const Decimal q = quantize(places);
    // quantize() returns NaN when the result would be too long; that is then printed as such.
    if (!q.is_finite()) return q.to_sci_string();
    std::string out;
    if (q.negative_) out.push_back('-');
    const std::string digits = q.coefficient_.to_string();
    const std::size_t p = static_cast<std::size_t>(places);
    if (p == 0) return out + digits;
    // Zeros fill the gap after the point: coefficient 7 with three places becomes 0.007.
    if (digits.size() <= p) {
        out += "0.";
        out.append(p - digits.size(), '0');
        out += digits;
    } else {
        out.append(digits, 0, digits.size() - p);
        out.push_back('.');
        out.append(digits, digits.size() - p, std::string::npos);
    }
    return out;
}

// --- arithmetic in a context -------------------------------------------------

Decimal DecimalContext::round(const Decimal& a) { return DecimalOps::fix(a, *this); }

Decimal DecimalContext::plus(const Decimal& a) {
    if (a.is_nan()) return DecimalOps::nan_result(a, a, *this);
    // A zero loses its minus sign here: plus(-0) is 0.
    return DecimalOps::fix(a.is_zero() ? a.copy_abs() : a, *this);
}

Decimal DecimalContext::minus(const Decimal& a) {
    if (a.is_nan()) return DecimalOps::nan_result(a, a, *this);
    // Negating a zero also gives a positive zero, which copy_negate() alone would not.
    return DecimalOps::fix(a.is_zero() ? a.copy_abs() : a.copy_negate(), *this);
}

Decimal DecimalContext::abs(const Decimal& a) {
    if (a.is_nan()) return DecimalOps::nan_result(a, a, *this);
    return DecimalOps::fix(a.copy_abs(), *this);
}

Decimal DecimalContext::add(const Decimal& a, const Decimal& b) {
    if (a.is_nan() || b.is_nan()) return DecimalOps::nan_result(a, b, *this);
    if (a.is_infinite()) {
        // Opposite infinities have no sum; in the other cases the infinity is the result.
        if (b.is_infinite() && a.is_negative() != b.is_negative()) return DecimalOps::invalid(*this);
        return a;
    }
    if (b.is_infinite()) return b;
    std::int64_t exp = std::min(a.exponent(), b.exponent());
    if (a.is_zero() && b.is_zero())
        return DecimalOps::fix(DecimalOps::make(a.is_negative() && b.is_negative(), BigInt(), exp), *this);
    if (a.is_zero() || b.is_zero()) {
        const Decimal& x = a.is_zero() ? b : a;
        // The other operand's zeros can lengthen the result (1.5 + 0.000 is 1.500), but past the
        // precision they would only be rounded off again. The limit keeps the power of ten small.
        exp = std::max(exp, x.exponent() - precision_ - 1);
        const std::uint64_t shift = static_cast<std::uint64_t>(x.exponent() - exp);
        return DecimalOps::fix(
            DecimalOps::make(x.is_negative(), x.coefficient() * BigInt::pow10(shift), exp), *this);
    }
    // Bring both to one exponent. An operand far below the other's last
    // place that can still count is replaced by one unit just below it,
    // which rounds the same way.
    BigInt ca = a.coefficient(), cb = b.coefficient();
    std::int64_t ea = a.exponent(), eb = b.exponent();
    {
        // The references let one piece of code serve both orders: `tc` and `te` belong to the
        // operand with the higher exponent, `oc` and `oe` to the other.
        const bool a_high = ea >= eb;
        BigInt& tc = a_high ? ca : cb;
        std::int64_t& te = a_high ? ea : eb;
        BigInt& oc = a_high ? cb : ca;
        std::int64_t& oe = a_high ? eb : ea;
        const std::int64_t tlen = static_cast<std::int64_t>(tc.digit_count());
        const std::int64_t olen = static_cast<std::int64_t>(oc.digit_count());
        // The place below which the smaller operand can affect only the direction of rounding. At
        // precision 5, for 1E+10 plus 1, it is 10 - 6 = 4; the 1 lies wholly below and becomes
        // 1E+4, so the sum 1000001E+4 still rounds to 1.0000E+10 and counts as inexact.
        const std::int64_t e = te + std::min<std::int64_t>(-1, tlen - precision_ - 2);
        if (olen + oe - 1 < e) {
            oc = BigInt(1);
            oe = e;
        }
        tc *= BigInt::pow10(static_cast<std::uint64_t>(te - oe));
        te = oe;
    }
    const std::int64_t e = std::min(ea, eb);
    if (a.is_negative() != b.is_negative()) {
        const auto c = ca <=> cb;
        // Exact cancellation gives a positive zero with the smaller of the two original exponents.
        if (c == 0) return DecimalOps::fix(DecimalOps::make(false, BigInt(), exp), *this);
        if (c > 0) return DecimalOps::fix(DecimalOps::make(a.is_negative(), ca - cb, e), *this);
        return DecimalOps::fix(DecimalOps::make(b.is_negative(), cb - ca, e), *this);
    }
    return DecimalOps::fix(DecimalOps::make(a.is_negative(), ca + cb, e), *this);
}

Decimal DecimalContext::subtract(const Decimal& a, const Decimal& b) {
    // NaNs are handled before the negation, so that the sign of a NaN in `b` is passed on
    // unchanged.
    if (a.is_nan() || b.is_nan()) return DecimalOps::nan_result(a, b, *this);
    return add(a, b.copy_negate());
}

Decimal DecimalContext::multiply(const Decimal& a, const Decimal& b) {
    const bool negative = a.is_negative() != b.is_negative();
    if (a.is_nan() || b.is_nan()) return DecimalOps::nan_result(a, b, *this);
    if (a.is_infinite() || b.is_infinite()) {
        // Zero times infinity has no value; any other product with an infinity is infinite.
        if (a.is_zero() || b.is_zero()) return DecimalOps::invalid(*this);
        return Decimal::infinity(negative);
    }
    const std::int64_t exp = a.exponent() + b.exponent();
    if (a.is_zero() || b.is_zero()) return DecimalOps::fix(DecimalOps::make(negative, BigInt(), exp), *this);
    return DecimalOps::fix(DecimalOps::make(negative, a.coefficient() * b.coefficient(), exp), *this);
}

Decimal DecimalContext::divide(const Decimal& a, const Decimal& b) {
    const bool negative = a.is_negative() != b.is_negative();
    if (a.is_nan() || b.is_nan()) return DecimalOps::nan_result(a, b, *this);
    if (a.is_infinite()) {
        if (b.is_infinite()) return DecimalOps::invalid(*this);
        return Decimal::infinity(negative);
    }
    if (b.is_infinite()) {
        raise(kDecimalClamped);
        // A finite value over infinity is a zero at the lowest exponent.
        return DecimalOps::make(negative, BigInt(), etiny());
    }
    if (b.is_zero()) {
        // 0 / 0 is invalid, while a non-zero value over zero is an infinity that raises division
        // by zero.
        if (a.is_zero()) return DecimalOps::invalid(*this);
        raise(kDecimalDivisionByZero);
        return Decimal::infinity(negative);
    }
    if (a.is_zero()) return DecimalOps::fix(DecimalOps::make(negative, BigInt(), a.exponent() - b.exponent()), *this);
    // Scales so that the integer quotient has one or two digits more than the precision. For 1 / 3
    // at precision 5 the shift is 6: 1000000 / 3 = 333333 with exponent -6. A negative shift
    // scales the divisor instead.
    const std::int64_t shift = static_cast<std::int64_t>(b.coefficient().digit_count()) -
                               static_cast<std::int64_t>(a.coefficient().digit_count()) + precision_ + 1;
    std::int64_t exp = a.exponent() - b.exponent() - shift;
    BigInt q, r;
    if (shift >= 0)
        BigInt::div_mod(a.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(shift)), b.coefficient(), q, r);
    else
        BigInt::div_mod(a.coefficient(), b.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(-shift)), q, r);
    // A last digit of 0 or 5 could pass for an exact value or an exact half; raising it by one
    // avoids that. Other last digits already round the right way.
    if (!r.is_zero()) {
        // a sticky digit, so that the rounding sees the lost remainder
        if ((q % BigInt(5)).is_zero()) ++q;
    } else {
        const std::int64_t ideal = a.exponent() - b.exponent();
        const BigInt ten(10);
        // An exact quotient sheds the zeros that the scaling added, down to the natural exponent:
        // 6 / 2 comes out as 3000000E-6 and is brought back to 3.
        while (exp < ideal) {
            BigInt q10, r10;
            BigInt::div_mod(q, ten, q10, r10);
            if (!r10.is_zero()) break;
            q = std::move(q10);
            ++exp;
        }
    }
    return DecimalOps::fix(DecimalOps::make(negative, std::move(q), exp), *this);
}

Decimal DecimalContext::power(const Decimal& base, const Decimal& exponent) {
    if (base.is_nan() || exponent.is_nan()) return DecimalOps::nan_result(base, exponent, *this);
    // Only whole exponents are supported. An infinite exponent is refused here too, since
    // is_integral() is false for it.
    if (!exponent.is_integral()) return DecimalOps::invalid(*this);
    if (exponent.is_zero()) {
        // Zero to the power zero is treated as invalid, while any other base gives 1.
        if (base.is_zero()) return DecimalOps::invalid(*this);
        return Decimal::from_int(1);
    }
    const bool y_negative = exponent.is_negative();
    // Whether the exponent is odd, without building a huge integer.
    bool odd = false;
    // With a positive exponent field the number is a multiple of ten, so `odd` correctly stays
    // false. With a negative one the fraction zeros are divided away first: 3.0 is 30E-1, and 30 /
    // 10 is odd.
    if (exponent.exponent() == 0) {
        odd = exponent.coefficient().is_odd();
    } else if (exponent.exponent() < 0) {
        odd = (exponent.coefficient() / BigInt::pow10(static_cast<std::uint64_t>(-exponent.exponent()))).is_odd();
    }
    // From here on the work is done on the magnitude, and the sign is put back in each result.
    const bool negative = base.is_negative() && odd;
    const Decimal x = base.copy_abs();
    if (x.is_zero())
        return y_negative ? Decimal::infinity(negative) : DecimalOps::make(negative, BigInt(), 0);
    if (x.is_infinite()) return y_negative ? DecimalOps::make(negative, BigInt(), 0) : Decimal::infinity(negative);

    // One may be written with zeros, and the result keeps them: 1.00 cubed is 1.000000, exponent
    // -2 * 3 = -6. The multiplier is capped at the precision because more zeros could not be kept.
    if (x == Decimal::from_int(1)) {
        std::int64_t multiplier;
        if (y_negative)
            multiplier = 0;
        else if (exponent > Decimal::from_int(precision_))
            multiplier = precision_;
        else
            multiplier = *(exponent.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(std::max<std::int64_t>(
                                                        exponent.exponent(), 0))) /
                           BigInt::pow10(static_cast<std::uint64_t>(std::max<std::int64_t>(-exponent.exponent(), 0))))
                              .to_int64();
        std::int64_t exp = x.exponent() * multiplier;
        // At precision 5 the exponent may not go below -4, so 1.00 cubed becomes 1.0000 and is
        // reported as rounded.
        if (exp < 1 - precision_) {
            exp = 1 - precision_;
            raise(kDecimalRounded);
        }
        return DecimalOps::make(negative, BigInt::pow10(static_cast<std::uint64_t>(-exp)), exp);
    }

    // Certain overflow or underflow, found from the sizes alone.
    const std::int64_t bound = DecimalOps::log10_exp_bound(x) + exponent.adjusted();
    // True when the result grows away from 1 upward: a base of at least 1 with a positive
    // exponent, or a smaller base with a negative one. Otherwise it shrinks toward zero.
    if ((x.adjusted() >= 0) == !y_negative) {
        if (bound >= static_cast<std::int64_t>(decimal_length(kEmax)))
            return DecimalOps::fix(DecimalOps::make(negative, BigInt(1), kEmax + 1), *this);
    } else {
        // The same test toward zero: 1 placed just under the lowest exponent is rounded to zero by
        // fix(), which raises the underflow conditions.
        if (bound >= static_cast<std::int64_t>(decimal_length(-etiny())))
            return DecimalOps::fix(DecimalOps::make(negative, BigInt(1), etiny() - 1), *this);
    }

    // |exponent| as an integer: bounded now by the sizes of the operands.
    BigInt n = exponent.coefficient();
    if (exponent.exponent() > 0)
        n *= BigInt::pow10(static_cast<std::uint64_t>(exponent.exponent()));
    else if (exponent.exponent() < 0)
        n /= BigInt::pow10(static_cast<std::uint64_t>(-exponent.exponent()));

    // x = xc * 10^xe with no trailing zeros in xc.
    BigInt xc = x.coefficient();
    // Each zero removed goes into the exponent: 1200 becomes 12 with the exponent raised by 2.
    // This keeps the products below short.
    const std::int64_t xe = x.exponent() + static_cast<std::int64_t>(xc.remove_factor(10));
    const std::int64_t p = precision_ + 1;

    if (y_negative) {
        // An exact result needs xc to be a power of 2 or of 5 (or 1).
        BigInt rest = xc;
        const std::uint64_t twos = rest.remove_factor(2);
        const std::uint64_t fives = rest.remove_factor(5);
        const auto small_n = n.to_uint64();
        // 1 / 2^k equals 5^k * 10^-k, and 1 / 5^k equals 2^k * 10^-k, so such reciprocals end. For
        // 4 to the power -2, k is 2 * 2 = 4 and the result 625E-4, or 0.0625.
        if (rest == BigInt(1) && (twos == 0 || fives == 0) && small_n) {
            const unsigned __int128 k = static_cast<unsigned __int128>(twos + fives) * *small_n;
            // digits of 5^k (xc = 2^a) or of 2^k (xc = 5^b)
            const double per = twos > 0 ? 0.69897000433601886 : 0.30102999566398120;
            // `per` is the logarithm of the power's base, so the product estimates the digit count
            // before anything is built. Results that are too long go on to the bounds below.
            if (static_cast<double>(k) * per < static_cast<double>(p + 2)) {
                const std::uint64_t kk = static_cast<std::uint64_t>(k);
                BigInt c = twos > 0 ? BigInt::pow(BigInt(5), kk) : BigInt::pow(BigInt(2), kk);
                const __int128 e = -static_cast<__int128>(kk) - static_cast<__int128>(xe) * *small_n;
                return DecimalOps::fix(DecimalOps::make(negative, std::move(c), clamp_exponent(e)), *this);
            }
        }
    }

    // Starts with 16 guard digits and doubles the working width until both bounds round alike.
    for (std::uint64_t w = static_cast<std::uint64_t>(precision_) + 16;; w *= 2) {
        Bound lo, hi;
        bool exact;
        power_bounds(xc, xe, n, w, lo, hi, exact);
        if (y_negative) {
            // A reciprocal reverses the order: the upper bound of the power gives the lower bound
            // of the result, and the lower one the upper.
            const Bound rlo = reciprocal(hi, w, false);
            const Bound rhi = reciprocal(lo, w, true);
            lo = rlo;
            hi = rhi;
            exact = false;  // exact reciprocals were found above
        } else if (exact) {
            BigInt c = std::move(lo.c);
            std::int64_t e = lo.e;
            const std::int64_t len = static_cast<std::int64_t>(c.digit_count());
            const auto small_n = n.to_int64();
            if (len <= p && small_n) {
                // An exact power keeps the zeros its base was written with, as far as `p` digits
                // allow. 1.20 squared is computed as 144E-2, but the natural exponent is -2 * 2 =
                // -4, so it becomes 1.4400.
                const __int128 ideal = static_cast<__int128>(base.exponent()) * *small_n;
                const __int128 zeros = std::min<__int128>(static_cast<__int128>(e) - ideal, p - len);
                if (zeros > 0) {
                    c *= BigInt::pow10(static_cast<std::uint64_t>(zeros));
                    e -= static_cast<std::int64_t>(zeros);
                }
            }
            return DecimalOps::fix(DecimalOps::make(negative, std::move(c), e), *this);
        }
        // Trial roundings use contexts of their own, so that their conditions do not reach the
        // caller's.
        DecimalContext a(precision_), b(precision_);
        const Decimal rlo = DecimalOps::fix(DecimalOps::make(false, lo.c, lo.e), a);
        const Decimal rhi = DecimalOps::fix(DecimalOps::make(false, hi.c, hi.e), b);
        // compare_total() also demands equal exponents, so both bounds must give the very same
        // digits. The limit on w makes the loop end in any case.
        if (rlo.compare_total(rhi) == 0 || w > (std::uint64_t{1} << 20)) {
            // Any value strictly between the bounds rounds as the true one.
            BigInt c = lo.c * BigInt(10) + BigInt(1);
            // The 1 added as an extra last digit marks the value as lying above `lo`, so this
            // final rounding also reports the result as inexact in the caller's context.
            return DecimalOps::fix(DecimalOps::make(negative, std::move(c), lo.e - 1), *this);
        }
    }
}

}  // namespace trellan::platform
