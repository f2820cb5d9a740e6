/*
 * Computes with whole numbers that live either in a native 128-bit field or in a GMP integer; the
 * two share one union, and a flag tells which is live. The four basic operators try native
 * arithmetic first, and when an operand is large or the result does not fit they copy both
 * operands into temporary GMP handles, compute there, move the result in with adopt_mpz() and let
 * normalize() bring it back inline. The value -2^127 is kept in GMP form, so the inline range is
 * symmetric. Comparison, conversion and bit counting rely on that canonical form: a value marked
 * big has a magnitude of at least 2^127.
 */
#include "platform/big_integer.h"

#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/text.h"

namespace trellan::platform {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// Shifting the all-ones unsigned value right by one leaves 2^127 - 1.
constexpr i128 kI128Max = static_cast<i128>(~u128{0} >> 1);
// The one native value with no positive counterpart. Results that equal it are sent to GMP, so
// that an inline value can be negated without overflow.
constexpr i128 kI128Min = -kI128Max - 1;

// Negates in unsigned arithmetic, where wrapping is defined, so that even -2^127 gives its true
// magnitude; negating it as a signed value would overflow.
u128 magnitude(i128 v) { return v < 0 ? u128{0} - static_cast<u128>(v) : static_cast<u128>(v); }

// `z` must already be initialised; its old value is replaced.
void mpz_set_i128(mpz_ptr z, i128 v) {
    const u128 m = magnitude(v);
    const std::uint64_t words[2] = {static_cast<std::uint64_t>(m), static_cast<std::uint64_t>(m >> 64)};
    // least significant word first, native byte order inside a word
    mpz_import(z, 2, -1, sizeof(std::uint64_t), 0, 0, words);
    // mpz_import reads an unsigned magnitude, so the sign has to be put back afterwards.
    if (v < 0) mpz_neg(z, z);
}

// The value of z when |z| < 2^127.
bool mpz_get_i128(mpz_srcptr z, i128& out) {
    // The base-2 size is exact. A magnitude of 127 bits fits with either sign, while -2^127 needs
    // 128 bits and is refused here.
    if (mpz_sizeinbase(z, 2) > 127) return false;
    // mpz_export writes only the words the value needs, and none for zero, so the high word has to
    // start as zero.
    std::uint64_t words[2] = {0, 0};
    std::size_t count = 0;
    mpz_export(words, &count, -1, sizeof(std::uint64_t), 0, 0, z);
    const u128 m = (static_cast<u128>(words[1]) << 64) | words[0];
    out = mpz_sgn(z) < 0 ? -static_cast<i128>(m) : static_cast<i128>(m);
    return true;
}

// Powers of ten that fit inline: 10^0 .. 10^38.
struct Pow10Table {
    i128 v[39];
    constexpr Pow10Table() : v() {
        v[0] = 1;
        // 10^38 is the last power below 2^127 (about 1.7 * 10^38), so one more entry would
        // overflow.
        for (int i = 1; i < 39; ++i) v[i] = v[i - 1] * 10;
    }
};
constexpr Pow10Table kPow10;

// Counts how many powers of ten the value reaches: 999 is below 10^3 and gives 3, 1000 gives 4,
// and 0 gives 1. The largest 128-bit value has 39 digits, so stopping at the table's end is still
// exact.
std::size_t digits_u128(u128 m) {
    std::size_t n = 1;
    while (n < 39 && m >= static_cast<u128>(kPow10.v[n])) ++n;
    return n;
}

void append_u128(std::string& out, u128 m) {
    char buf[40];
    int n = 0;
    // Testing after the first digit makes zero come out as "0". The digits are produced last first
    // and then copied out in reverse.
    do {
        buf[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0);
    while (n > 0) out.push_back(buf[--n]);
}

}  // namespace

// --- storage -----------------------------------------------------------------

BigInt BigInt::from_i128(i128 v) {
    BigInt r;
    if (v == kI128Min) {
        mpz_t z;
        mpz_init(z);
        mpz_set_i128(z, v);
        r.adopt_mpz(z);
        // adopt_mpz() has left a fresh zero in `z`, so this frees that handle and not the limbs
        // now held by `r`.
        mpz_clear(z);
    } else {
        r.small_ = v;
    }
    return r;
}

BigInt BigInt::from_words(const std::uint64_t* words, std::size_t count) {
    BigInt r;
    if (count == 0) return r;
    mpz_t z;
    mpz_init(z);
    // The order argument 1 means most significant word first, unlike in mpz_set_i128: the words
    // {1, 0} make 2^64.
    mpz_import(z, count, 1, sizeof(std::uint64_t), 0, 0, words);
    r.adopt_mpz(z);
    mpz_clear(z);
    r.normalize();
    return r;
}

BigInt::BigInt(const BigInt& other) {
    if (other.big_) {
        big_ = true;
        // A deep copy, so that each object frees its own limbs.
        mpz_init_set(&z_, &other.z_);
    } else {
        small_ = other.small_;
    }
}

BigInt::BigInt(BigInt&& other) noexcept {
    if (other.big_) {
        big_ = true;
        z_ = other.z_;  // take the limbs
        // Makes the source an inline zero, so that its destructor does not free the limbs taken
        // here.
        other.big_ = false;
        other.small_ = 0;
    } else {
        small_ = other.small_;
    }
}

BigInt& BigInt::operator=(const BigInt& other) {
    if (this == &other) return *this;
    if (other.big_) {
        if (big_) {
            // Both sides are initialised GMP values, so the limbs already allocated here can be
            // reused.
            mpz_set(&z_, &other.z_);
        } else {
            // While the value is inline, `z_` holds no valid handle; it must be initialised here,
            // not merely set.
            big_ = true;
            mpz_init_set(&z_, &other.z_);
        }
    } else {
        // Must come before the write to small_: the two share storage, and writing first would
        // overwrite the limb pointer before it is freed.
        release();
        small_ = other.small_;
    }
    return *this;
}

BigInt& BigInt::operator=(BigInt&& other) noexcept {
    // Without this test release() would free the very limbs that are about to be taken.
    if (this == &other) return *this;
    release();
    if (other.big_) {
        big_ = true;
        z_ = other.z_;
        other.big_ = false;
        other.small_ = 0;
    } else {
        small_ = other.small_;
    }
    return *this;
}

BigInt::~BigInt() { release(); }

// Leaves a valid inline zero, so calling it twice, or on an inline value, does no harm.
void BigInt::release() noexcept {
    if (big_) {
        mpz_clear(&z_);
        big_ = false;
        small_ = 0;
    }
}

// Copies the handle and not the limbs, then gives the caller a new empty one that it must still
// clear. The value may be small enough for the inline form, so callers run normalize() afterwards
// unless they know its size.
void BigInt::adopt_mpz(mpz_ptr z) noexcept {
    release();
    big_ = true;
    z_ = *z;
    mpz_init(z);  // the caller's handle no longer owns the limbs
}

void BigInt::normalize() noexcept {
    if (!big_) return;
    // The value goes through a local because small_ overlaps `z_`, which has to be read and
    // cleared first.
    i128 v;
    if (mpz_get_i128(&z_, v) && v != kI128Min) {
        mpz_clear(&z_);
        big_ = false;
        small_ = v;
    }
}

// Works on a copy even when the value is already in GMP form, so operators can overwrite *this
// while `o` is the same object, as in x += x.
void BigInt::to_mpz(mpz_ptr tmp) const {
    if (big_) {
        mpz_init_set(tmp, &z_);
    } else {
        mpz_init(tmp);
        mpz_set_i128(tmp, small_);
    }
}

// --- text --------------------------------------------------------------------

std::optional<BigInt> BigInt::parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Rejects both an empty text and a lone sign.
    if (i == text.size()) return std::nullopt;
    std::string_view digits = text.substr(i);
    std::string converted;  // the digits' values as ASCII, when some are not
    if (!all_ascii(digits)) {
        converted.reserve(digits.size());
        // Steps by the length of each decoded character and maps it to its ASCII digit, so an
        // Arabic-Indic three becomes '3'. Malformed UTF-8 or a character that is no decimal digit
        // rejects the whole text.
        for (std::size_t j = 0; j < digits.size();) {
            const Utf8Char u = decode_utf8(digits, j);
            if (!u.valid || !is_decimal(u.cp)) return std::nullopt;
            const std::int32_t d = u_charDigitValue(static_cast<UChar32>(u.cp));
            if (d < 0 || d > 9) return std::nullopt;
            converted.push_back(static_cast<char>('0' + d));
            j += u.len;
        }
        // The view now points into `converted`, which is why that string is declared outside this
        // block.
        digits = converted;
    } else {
        for (char c : digits)
            if (c < '0' || c > '9') return std::nullopt;
    }
    BigInt r = from_ascii_digits(digits);
    return negative ? -r : r;
}

// Leading zeros are dropped up to the last digit, so "000" still leaves "0" to convert.
BigInt BigInt::from_ascii_digits(std::string_view digits) {
    std::size_t i = 0;
    while (i + 1 < digits.size() && digits[i] == '0') ++i;
    digits.remove_prefix(i);
    BigInt r;
    // 38 digits stay below 10^38 and so below 2^127; the native loop cannot overflow.
    if (digits.size() <= 38) {
        i128 v = 0;
        for (char c : digits) v = v * 10 + (c - '0');
        r.small_ = v;
        return r;
    }
    // GMP wants a null-terminated string, which a view does not promise.
    const std::string text(digits);
    mpz_t z;
    mpz_init_set_str(z, text.c_str(), 10);
    r.adopt_mpz(z);
    mpz_clear(z);
    // Some 39-digit values still fit inline, 10^38 for example.
    r.normalize();
    return r;
}

std::string BigInt::to_string() const {
    std::string s;
    append_to(s);
    return s;
}

void BigInt::append_to(std::string& out) const {
    if (!big_) {
        if (small_ < 0) out.push_back('-');
        append_u128(out, magnitude(small_));
        return;
    }
    const std::size_t at = out.size();
    // mpz_sizeinbase counts neither the sign nor the terminating null that mpz_get_str writes,
    // hence the two extra places. The second resize cuts the string back to what was really
    // written.
    out.resize(at + mpz_sizeinbase(&z_, 10) + 2);
    mpz_get_str(out.data() + at, 10, &z_);
    out.resize(at + std::char_traits<char>::length(out.data() + at));
}

std::size_t BigInt::digit_count() const {
    if (!big_) return digits_u128(magnitude(small_));
    // mpz_sizeinbase may be one too large
    std::size_t n = mpz_sizeinbase(&z_, 10);
    mpz_t p;
    mpz_init(p);
    // With n taken as the digit count, a true n-digit value is at least 10^(n-1); a smaller
    // magnitude shows that the estimate was one too large.
    mpz_ui_pow_ui(p, 10, n - 1);
    if (mpz_cmpabs(&z_, p) < 0) --n;
    mpz_clear(p);
    return n;
}

std::uint64_t BigInt::bit_length() const noexcept {
    if (!big_) {
        const u128 m = magnitude(small_);
        if (m == 0) return 0;
        // The halves are handled apart because __builtin_clzll is undefined for zero. For 2^64 the
        // high word is 1 with 63 leading zeros, giving 128 - 63 = 65 bits.
        const std::uint64_t hi = static_cast<std::uint64_t>(m >> 64);
        if (hi != 0) return 128 - static_cast<std::uint64_t>(__builtin_clzll(hi));
        return 64 - static_cast<std::uint64_t>(__builtin_clzll(static_cast<std::uint64_t>(m)));
    }
    return mpz_sizeinbase(&z_, 2);
}

bool BigInt::test_bit(std::uint64_t n) const noexcept {
    // Shifting a 128-bit value by 128 or more is undefined, so the range is tested first.
    if (!big_) return n < 128 && ((magnitude(small_) >> n) & 1) != 0;
    // mpz_tstbit sees a negative number as two's complement, so only a non-negative one can be
    // read directly; the others go through their absolute value.
    if (mpz_sgn(&z_) >= 0) return mpz_tstbit(&z_, n) != 0;
    mpz_t a;
    mpz_init(a);
    mpz_abs(a, &z_);
    const bool bit = mpz_tstbit(a, n) != 0;
    mpz_clear(a);
    return bit;
}

// --- queries -----------------------------------------------------------------

int BigInt::sign() const noexcept {
    if (big_) return mpz_sgn(&z_);
    return small_ < 0 ? -1 : (small_ > 0 ? 1 : 0);
}

bool BigInt::is_odd() const noexcept {
    if (big_) return mpz_odd_p(&z_) != 0;
    return (magnitude(small_) & 1) != 0;
}

bool BigInt::to_i128(i128& out) const noexcept {
    // On failure `out` is left as it was.
    if (big_) return false;
    out = small_;
    return true;
}

std::optional<std::int64_t> BigInt::to_int64() const noexcept {
    if (big_ || small_ < std::numeric_limits<std::int64_t>::min() ||
        small_ > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(small_);
}

std::optional<std::uint64_t> BigInt::to_uint64() const noexcept {
    if (big_ || small_ < 0 || small_ > static_cast<i128>(std::numeric_limits<std::uint64_t>::max()))
        return std::nullopt;
    return static_cast<std::uint64_t>(small_);
}

double BigInt::to_double() const noexcept {
    if (!big_) return static_cast<double>(small_);  // correctly rounded
    // The top 64 bits, with every lower bit folded into the last one, round to
    // 53 bits exactly as the whole value does.
    const std::uint64_t bits = mpz_sizeinbase(&z_, 2);
    // Far above the largest double (just under 2^1024), so the answer is infinity, and the shift
    // below stays small enough for an int.
    if (bits > 1100) return mpz_sgn(&z_) < 0 ? -HUGE_VAL : HUGE_VAL;
    // Cannot wrap: a value in GMP form has at least 128 bits.
    const std::uint64_t shift = bits - 64;
    mpz_t top;
    mpz_init(top);
    mpz_tdiv_q_2exp(top, &z_, shift);
    mpz_abs(top, top);
    std::uint64_t m = 0;
    std::size_t count = 0;
    mpz_export(&m, &count, -1, sizeof m, 0, 0, top);
    mpz_clear(top);
    // A lowest set bit below the cut means something was dropped. For 2^127 + 1 the top 64 bits
    // are 2^63 and the lost 1 is folded into the last bit.
    if (mpz_scan1(&z_, 0) < shift) m |= 1;
    const double d = std::ldexp(static_cast<double>(m), static_cast<int>(shift));
    return mpz_sgn(&z_) < 0 ? -d : d;
}

std::uint64_t BigInt::remove_factor(std::uint32_t factor) {
    // Zero can be divided for ever, and so can any value by 1; both would keep the loop below from
    // ending.
    if (is_zero() || factor < 2) return 0;
    if (!big_) {
        std::uint64_t n = 0;
        // With 40 and factor 2 the value goes 20, 10, 5 and the result is 3.
        while (small_ % factor == 0) {
            small_ /= factor;
            ++n;
        }
        return n;
    }
    mpz_t f;
    mpz_init_set_ui(f, factor);
    const std::uint64_t n = mpz_remove(&z_, &z_, f);
    mpz_clear(f);
    normalize();
    return n;
}

// --- arithmetic --------------------------------------------------------------

BigInt BigInt::pow10(std::uint64_t n) {
    // From 10^39 on the power exceeds the inline range, so the GMP path below needs no
    // normalize().
    if (n < 39) return from_i128(kPow10.v[n]);
    BigInt r;
    mpz_t z;
    mpz_init(z);
    mpz_ui_pow_ui(z, 10, n);
    r.adopt_mpz(z);
    mpz_clear(z);
    return r;
}

BigInt BigInt::pow(const BigInt& base, std::uint64_t n) {
    BigInt r;
    mpz_t b;
    base.to_mpz(b);
    // An exponent of zero gives 1, also for base zero.
    mpz_pow_ui(b, b, n);
    r.adopt_mpz(b);
    mpz_clear(b);
    r.normalize();
    return r;
}

BigInt BigInt::abs() const { return sign() < 0 ? -*this : *this; }

BigInt BigInt::operator-() const {
    BigInt r(*this);
    if (r.big_)
        mpz_neg(&r.z_, &r.z_);
    else
        r.small_ = -r.small_;  // the inline range is symmetric
    r.normalize();
    return r;
}

BigInt& BigInt::operator+=(const BigInt& o) {
    if (!big_ && !o.big_) {
        i128 r;
        // The sum goes to a separate variable, so small_ is still intact when the GMP path has to
        // take over. 2^127 - 1 plus 1 overflows and ends up as a GMP value.
        if (!__builtin_add_overflow(small_, o.small_, &r) && r != kI128Min) {
            small_ = r;
            return *this;
        }
    }
    mpz_t a, b;
    to_mpz(a);
    o.to_mpz(b);
    mpz_add(a, a, b);
    adopt_mpz(a);
    mpz_clear(a);
    mpz_clear(b);
    // Adding opposite signs can shrink a large value: 2^127 plus -1 returns to inline form.
    normalize();
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& o) {
    if (!big_ && !o.big_) {
        i128 r;
        // The minimum can appear without an overflow: -(2^127 - 1) minus 1 is exactly -2^127,
        // which must not stay inline.
        if (!__builtin_sub_overflow(small_, o.small_, &r) && r != kI128Min) {
            small_ = r;
            return *this;
        }
    }
    mpz_t a, b;
    to_mpz(a);
    o.to_mpz(b);
    mpz_sub(a, a, b);
    adopt_mpz(a);
    mpz_clear(a);
    mpz_clear(b);
    normalize();
    return *this;
}

BigInt& BigInt::operator*=(const BigInt& o) {
    if (!big_ && !o.big_) {
        i128 r;
        // 10^19 times 10^19 is 10^38 and stays inline; one more factor of ten overflows and is
        // computed by GMP.
        if (!__builtin_mul_overflow(small_, o.small_, &r) && r != kI128Min) {
            small_ = r;
            return *this;
        }
    }
    mpz_t a, b;
    to_mpz(a);
    o.to_mpz(b);
    mpz_mul(a, a, b);
    adopt_mpz(a);
    mpz_clear(a);
    mpz_clear(b);
    normalize();
    return *this;
}

BigInt& BigInt::operator/=(const BigInt& o) {
    if (!big_ && !o.big_) {
        small_ /= o.small_;  // no overflow: the inline range is symmetric
        return *this;
    }
    mpz_t a, b;
    to_mpz(a);
    o.to_mpz(b);
    // The truncating GMP division, chosen to agree with native division: -7 / 2 is -3 on either
    // path.
    mpz_tdiv_q(a, a, b);
    adopt_mpz(a);
    mpz_clear(a);
    mpz_clear(b);
    normalize();
    return *this;
}

BigInt& BigInt::operator%=(const BigInt& o) {
    if (!big_ && !o.big_) {
        small_ %= o.small_;
        return *this;
    }
    mpz_t a, b;
    to_mpz(a);
    o.to_mpz(b);
    mpz_tdiv_r(a, a, b);
    adopt_mpz(a);
    mpz_clear(a);
    mpz_clear(b);
    normalize();
    return *this;
}

void BigInt::div_mod(const BigInt& a, const BigInt& b, BigInt& quotient, BigInt& remainder) {
    if (!a.big_ && !b.big_) {
        // Both results are computed before either output is written, so an output may be the same
        // object as `a` or `b`. The two outputs must be different objects.
        const i128 q = a.small_ / b.small_;
        const i128 r = a.small_ % b.small_;
        quotient = from_i128(q);
        remainder = from_i128(r);
        return;
    }
    mpz_t x, y, q, r;
    a.to_mpz(x);
    b.to_mpz(y);
    mpz_init(q);
    mpz_init(r);
    mpz_tdiv_qr(q, r, x, y);
    quotient.adopt_mpz(q);
    quotient.normalize();
    remainder.adopt_mpz(r);
    remainder.normalize();
    mpz_clear(x);
    mpz_clear(y);
    mpz_clear(q);
    mpz_clear(r);
}

BigInt BigInt::gcd(const BigInt& a, const BigInt& b) {
    if (!a.big_ && !b.big_) {
        u128 x = magnitude(a.small_), y = magnitude(b.small_);
        // Euclid's algorithm on magnitudes: 12 and 18 go through (18, 12) and (12, 6) to (6, 0),
        // giving 6. The result is not negative, and gcd(0, 0) is 0.
        while (y != 0) {
            const u128 t = x % y;
            x = y;
            y = t;
        }
        return from_i128(static_cast<i128>(x));
    }
    mpz_t x, y;
    a.to_mpz(x);
    b.to_mpz(y);
    mpz_gcd(x, x, y);
    BigInt r;
    r.adopt_mpz(x);
    r.normalize();
    mpz_clear(x);
    mpz_clear(y);
    return r;
}

BigInt& BigInt::operator<<=(std::uint64_t bits) {
    // Testing `bits` first keeps the sum from wrapping. 1 << 125 is done natively, while 1 << 126
    // goes through GMP and normalize() brings it back inline.
    if (!big_ && bits < 126 && bit_length() + bits < 127) {
        small_ = static_cast<i128>(static_cast<u128>(small_) << bits);
        return *this;
    }
    mpz_t a;
    to_mpz(a);
    mpz_mul_2exp(a, a, bits);
    adopt_mpz(a);
    mpz_clear(a);
    normalize();
    return *this;
}

BigInt& BigInt::operator>>=(std::uint64_t bits) {
    if (!big_) {
        // An inline value has at most 127 bits, so larger shifts leave zero; the test also avoids
        // the undefined shift by 128 or more.
        small_ = bits >= 127 ? 0 : static_cast<i128>(static_cast<u128>(small_) >> bits);
        return *this;
    }
    mpz_t a;
    to_mpz(a);
    mpz_tdiv_q_2exp(a, a, bits);
    adopt_mpz(a);
    mpz_clear(a);
    normalize();
    return *this;
}

BigInt& BigInt::operator++() { return *this += BigInt(1); }

std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) noexcept {
    if (!a.big_ && !b.big_) return a.small_ <=> b.small_;
    int c;
    if (a.big_ && b.big_) {
        c = mpz_cmp(&a.z_, &b.z_);
    } else if (a.big_) {
        c = mpz_sgn(&a.z_);  // |a| > any inline value
    } else {
        // `b` lies outside the inline range, so its sign alone decides: a positive `b` makes `a`
        // the smaller.
        c = -mpz_sgn(&b.z_);
    }
    return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool operator==(const BigInt& a, const BigInt& b) noexcept { return (a <=> b) == 0; }

}  // namespace trellan::platform
