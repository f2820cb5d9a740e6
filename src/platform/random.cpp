#include "platform/random.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"

namespace trellan::platform {

namespace {

[[noreturn]] void empty_range(const std::string& a, const std::string& b) {
    throw ValueError("empty range for a random integer: [" + a + ", " + b + "]");
}

// A real as the call log shows it: integral values without a fraction.
std::string real_text(double v) {
    // The bound keeps the cast within the range of long long and is tested after isfinite, so
    // infinities and NaN go to float_repr. 99999.0 is logged as 99999.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return float_repr(v);
}

}  // namespace

// --- MtRng -------------------------------------------------------------------

double MtRng::unit() { return static_cast<double>(word() >> 11) * 0x1.0p-53; }

// Takes as many top bits as span has and draws again when they exceed it. For span 5, k is 3 and
// drop is 61: candidates run from 0 to 7, and 6 and 7 are refused. More than half of the
// candidates fit, since span has its top bit set.
std::uint64_t MtRng::below_or_equal(std::uint64_t span) {
    // Handled apart because __builtin_clzll(0) is undefined and the shift would be by 64. The word
    // is still drawn, so that later draws do not depend on a == b.
    if (span == 0) {
        word();
        return 0;
    }
    const int k = 64 - __builtin_clzll(span);
    const int drop = 64 - k;
    for (;;) {
        const std::uint64_t candidate = word() >> drop;
        if (candidate <= span) return candidate;
    }
}

std::int64_t MtRng::integer(std::int64_t a, std::int64_t b) {
    if (b < a) empty_range(std::to_string(a), std::to_string(b));
    // Unsigned arithmetic wraps where the signed difference would overflow: INT64_MIN to INT64_MAX
    // gives a span of 2^64 - 1.
    const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + below_or_equal(span));
}

BigInt MtRng::integer(const BigInt& a, const BigInt& b) {
    if (b < a) empty_range(a.to_string(), b.to_string());
    const BigInt span = b - a;
    const std::uint64_t k = span.bit_length();
    // A span of at most 64 bits takes the same path as the 64-bit form, so both consume the same
    // words.
    if (k <= 64) return a + BigInt(below_or_equal(*span.to_uint64()));
    const std::size_t m = static_cast<std::size_t>((k + 63) / 64);
    std::vector<std::uint64_t> words(m);
    for (;;) {
        for (std::uint64_t& w : words) w = word();
        // For k = 65, m is 2 and the shift is 63, which leaves the top 65 of 128 bits.
        BigInt candidate = BigInt::from_words(words.data(), m) >> (64 * m - k);
        if (candidate <= span) return a + candidate;
    }
}

double MtRng::real(double a, double b) { return a + (b - a) * unit(); }

std::size_t MtRng::choice(std::size_t n) {
    // Must come before n - 1, which would wrap for zero.
    if (n == 0) throw ValueError("cannot choose from an empty sequence");
    return static_cast<std::size_t>(below_or_equal(static_cast<std::uint64_t>(n - 1)));
}

// --- RecordingRng ------------------------------------------------------------

RecordingRng& RecordingRng::script_unit(double v) {
    units_.push_back(v);
    return *this;
}

RecordingRng& RecordingRng::script_integer(const BigInt& v) {
    integers_.push_back(v);
    return *this;
}

RecordingRng& RecordingRng::script_real(double v) {
    reals_.push_back(v);
    return *this;
}

RecordingRng& RecordingRng::script_choice(std::size_t v) {
    choices_.push_back(v);
    return *this;
}

double RecordingRng::unit() {
    calls_.emplace_back("unit");
    if (!units_.empty()) {
        const double v = units_.front();
        units_.pop_front();
        return v;
    }
    return fallback_ ? fallback_->unit() : 0.0;
}

std::int64_t RecordingRng::integer(std::int64_t a, std::int64_t b) {
    calls_.push_back("integer " + std::to_string(a) + " " + std::to_string(b));
    if (!integers_.empty()) {
        const BigInt v = integers_.front();
        integers_.pop_front();
        // A scripted value that does not fit 64 bits is answered with `a`.
        return v.to_int64().value_or(a);
    }
    return fallback_ ? fallback_->integer(a, b) : a;
}

BigInt RecordingRng::integer(const BigInt& a, const BigInt& b) {
    calls_.push_back("integer " + a.to_string() + " " + b.to_string());
    if (!integers_.empty()) {
        BigInt v = integers_.front();
        integers_.pop_front();
        return v;
    }
    return fallback_ ? fallback_->integer(a, b) : a;
}

double RecordingRng::real(double a, double b) {
    calls_.push_back("real " + real_text(a) + " " + real_text(b));
    if (!reals_.empty()) {
        const double v = reals_.front();
        reals_.pop_front();
        return v;
    }
    return fallback_ ? fallback_->real(a, b) : a;
}

std::size_t RecordingRng::choice(std::size_t n) {
    calls_.push_back("choice " + std::to_string(n));
    if (!choices_.empty()) {
        const std::size_t v = choices_.front();
        choices_.pop_front();
        return v;
    }
    return fallback_ ? fallback_->choice(n) : 0;
}

// --- seed source -------------------------------------------------------------

std::int64_t fresh_seed() {
    // One device serves all threads, so its use is serialized by the mutex.
    static std::mutex mutex;
    static std::random_device device;
    const std::lock_guard<std::mutex> lock(mutex);
    // random_device gives 32-bit words; their top 31 bits are uniform below 2^31
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(device()) >> 1);
}

}  // namespace trellan::platform
