// Whole numbers of any size, on GMP. A value that fits in a signed 128-bit
// integer is held inline and computed with native arithmetic, so small values
// never allocate; a larger one lives in an mpz and comes back inline as soon as
// it fits again.
#pragma once

#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trellan::platform {

class BigInt {
public:
    BigInt() noexcept : small_(0) {}
    template <std::integral T>
    BigInt(T v) noexcept : small_(static_cast<__int128>(v)) {}  // NOLINT: implicit by design
    static BigInt from_i128(__int128 v);
    // The non-negative number whose base-2^64 digits are `words`, the most
    // significant first.
    static BigInt from_words(const std::uint64_t* words, std::size_t count);

    BigInt(const BigInt& other);
    BigInt(BigInt&& other) noexcept;
    BigInt& operator=(const BigInt& other);
    BigInt& operator=(BigInt&& other) noexcept;
    ~BigInt();

    // An optional sign and one or more decimal digits, nothing else (no white
    // space). Any Unicode decimal digit counts by its value.
    static std::optional<BigInt> parse(std::string_view text);
    // The value of a non-empty text of ASCII digits 0-9 (unchecked).
    static BigInt from_ascii_digits(std::string_view digits);
    // 10^n and base^n.
    static BigInt pow10(std::uint64_t n);
    static BigInt pow(const BigInt& base, std::uint64_t n);

    int sign() const noexcept;
    bool is_zero() const noexcept { return !big_ && small_ == 0; }
    bool is_negative() const noexcept { return sign() < 0; }
    bool is_odd() const noexcept;
    // Held inline (|value| < 2^127).
    bool is_inline() const noexcept { return !big_; }
    bool to_i128(__int128& out) const noexcept;
    std::optional<std::int64_t> to_int64() const noexcept;
    std::optional<std::uint64_t> to_uint64() const noexcept;
    // The nearest double (ties to even); +-infinity beyond its range.
    double to_double() const noexcept;

    // Decimal text: "-" for a negative value, no "+", no leading zeros.
    std::string to_string() const;
    void append_to(std::string& out) const;
    // Decimal digits of |value| (1 for zero) and bits of |value| (0 for zero).
    std::size_t digit_count() const;
    std::uint64_t bit_length() const noexcept;
    // Bit `n` of |value|.
    bool test_bit(std::uint64_t n) const noexcept;

    // Divides out `factor` (2 or more) as often as it divides a non-zero
    // value; returns how often it did.
    std::uint64_t remove_factor(std::uint32_t factor);

    BigInt abs() const;
    BigInt operator-() const;
    BigInt& operator+=(const BigInt& o);
    BigInt& operator-=(const BigInt& o);
    BigInt& operator*=(const BigInt& o);
    // Division truncates toward zero; the remainder has the dividend's sign
    // (as in C++). Dividing by zero is the caller's fault.
    BigInt& operator/=(const BigInt& o);
    BigInt& operator%=(const BigInt& o);
    // Shifts of a non-negative value.
    BigInt& operator<<=(std::uint64_t bits);
    BigInt& operator>>=(std::uint64_t bits);
    BigInt& operator++();

    friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
    friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }
    friend BigInt operator*(BigInt a, const BigInt& b) { return a *= b; }
    friend BigInt operator/(BigInt a, const BigInt& b) { return a /= b; }
    friend BigInt operator%(BigInt a, const BigInt& b) { return a %= b; }
    friend BigInt operator<<(BigInt a, std::uint64_t n) { return a <<= n; }
    friend BigInt operator>>(BigInt a, std::uint64_t n) { return a >>= n; }
    // Truncating quotient and remainder in one step.
    static void div_mod(const BigInt& a, const BigInt& b, BigInt& quotient, BigInt& remainder);
    static BigInt gcd(const BigInt& a, const BigInt& b);

    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) noexcept;
    friend bool operator==(const BigInt& a, const BigInt& b) noexcept;

private:
    void release() noexcept;
    void adopt_mpz(mpz_ptr z) noexcept;  // moves z's value into *this; z is left zero
    void normalize() noexcept;        // back to inline when it fits
    // `tmp` is initialised from the value; the caller clears it.
    void to_mpz(mpz_ptr tmp) const;

    bool big_ = false;
    union {
        __int128 small_;
        __mpz_struct z_;
    };
};

}  // namespace trellan::platform
