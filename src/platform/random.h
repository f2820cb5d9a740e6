// The random source of the generators: an interface with four draws, the
// seeded engine behind it, a recording fake for tests, and the process-wide
// seed source for runs that are given no seed.
//
// How the engine turns its 64-bit words into draws (this mapping fixes every
// generated value, so it never changes):
//
//   engine   std::mt19937_64, seeded with the seed taken as an unsigned 64-bit
//            value (a negative seed by its two's complement). Its output is
//            fixed by the C++ standard, so a seed gives the same words on
//            every machine. No standard distribution is used anywhere.
//   unit()   one word w: (w >> 11) * 2^-53, a multiple of 2^-53 in [0, 1).
//   integer(a, b)
//            span = b - a. k = the bit length of span (0 when a == b).
//            Up to 64 bits: draw one word w, candidate = the top k bits of w
//            (w >> (64 - k); 0 when k is 0); accept it when it is at most
//            span, otherwise draw again. The result is a + candidate. a == b
//            still consumes exactly one word.
//            Beyond 64 bits: m = ceil(k / 64) words per candidate, the first
//            drawn the most significant; candidate = the top k bits of their
//            64*m-bit concatenation; accepted and added as above.
//            The 64-bit and the big-integer form agree wherever both apply.
//   real(a, b)
//            a + (b - a) * unit(): one word.
//   choice(n)
//            integer(0, n - 1): a position in a sequence of n elements.
//
// An empty range (b < a, or choice(0)) is a ValueError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/big_integer.h"

namespace trellan::platform {

class Rng {
public:
    virtual ~Rng() = default;

    // A uniform real in [0, 1).
    virtual double unit() = 0;
    // A uniform integer in [a, b], both ends included.
    virtual std::int64_t integer(std::int64_t a, std::int64_t b) = 0;
    virtual BigInt integer(const BigInt& a, const BigInt& b) = 0;
    // A uniform real between a and b.
    virtual double real(double a, double b) = 0;
    // A uniform position in a sequence of n elements (n >= 1).
    virtual std::size_t choice(std::size_t n) = 0;

    // An element of a non-empty sequence, at a position drawn by choice().
    template <class Sequence>
    const auto& pick(const Sequence& s) {
        return s[choice(std::size(s))];
    }
};

// The engine of every generated data set.
class MtRng final : public Rng {
public:
    explicit MtRng(std::int64_t seed) : engine_(static_cast<std::uint64_t>(seed)) {}

    double unit() override;
    std::int64_t integer(std::int64_t a, std::int64_t b) override;
    BigInt integer(const BigInt& a, const BigInt& b) override;
    double real(double a, double b) override;
    std::size_t choice(std::size_t n) override;

    // Words drawn so far.
    std::uint64_t words_drawn() const { return words_; }

private:
    std::uint64_t word() {
        ++words_;
        return engine_();
    }
    // A uniform value in [0, span] by rejection on the top bits of words.
    std::uint64_t below_or_equal(std::uint64_t span);

    std::mt19937_64 engine_;
    std::uint64_t words_ = 0;
};

// A test double: logs every call with its arguments ("unit",
// "integer 1970 2030", "real 0 99999", "choice 20") and answers with scripted
// values, each kind from its own queue. When a queue is empty the answer
// comes from `fallback` if one was given, else it is the low end (0.0 for
// unit, a for integer and real, 0 for choice). Scripted answers are returned
// as they are, in range or not.
class RecordingRng final : public Rng {
public:
    explicit RecordingRng(Rng* fallback = nullptr) : fallback_(fallback) {}

    RecordingRng& script_unit(double v);
    RecordingRng& script_integer(const BigInt& v);
    RecordingRng& script_real(double v);
    RecordingRng& script_choice(std::size_t v);

    const std::vector<std::string>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }

    double unit() override;
    std::int64_t integer(std::int64_t a, std::int64_t b) override;
    BigInt integer(const BigInt& a, const BigInt& b) override;
    double real(double a, double b) override;
    std::size_t choice(std::size_t n) override;

private:
    Rng* fallback_;
    std::deque<double> units_;
    std::deque<BigInt> integers_;
    std::deque<double> reals_;
    std::deque<std::size_t> choices_;
    std::vector<std::string> calls_;
};

// A fresh seed for a run that was given none: std::random_device, uniform
// in [0, 2^31).
std::int64_t fresh_seed();

}  // namespace trellan::platform
