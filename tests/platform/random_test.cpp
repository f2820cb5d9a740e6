/*
 * Fixes the behaviour of the random source down to single engine words. For given seeds the draws
 * must match stored texts, and the tests count how many words the operations take, because every
 * draw moves the stream that later draws read. Other tests check ranges, evenness and the errors
 * for empty ranges. The recording source is tested for its log, its scripted answers and its use
 * of an engine behind it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/random.h"

using namespace trellan::platform;

namespace {

// The first draws of each operation for one seed, as text.
std::vector<std::string> first_draws(std::int64_t seed) {
    std::vector<std::string> out;
    {
        // Each block starts a new engine from the same seed, so a change in how many words one
        // operation takes does not disturb the other series.
        MtRng rng(seed);
        for (int i = 0; i < 3; ++i) {
            char buf[40];
            // Seventeen significant digits tell any two different doubles apart, so equal texts
            // mean equal values.
            std::snprintf(buf, sizeof buf, "%.17g", rng.unit());
            out.emplace_back(buf);
        }
    }
    {
        MtRng rng(seed);
        for (int i = 0; i < 3; ++i) out.push_back(std::to_string(rng.integer(1970, 2030)));
    }
    {
        MtRng rng(seed);
        // The upper end, 10^30 - 1, does not fit in 64 bits and needs the BigInt overload.
        for (int i = 0; i < 2; ++i) out.push_back(rng.integer(BigInt(0), BigInt::pow10(30) - BigInt(1)).to_string());
    }
    {
        MtRng rng(seed);
        for (int i = 0; i < 2; ++i) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", rng.real(-10000, 10000));
            out.emplace_back(buf);
        }
    }
    {
        MtRng rng(seed);
        for (int i = 0; i < 3; ++i) out.push_back(std::to_string(rng.choice(20)));
    }
    return out;
}

}  // namespace

TEST(MtRng, FirstDrawsArePinned) {
    // Pinned once from this engine: a change here changes every generated
    // data set and golden file.
    // unit x3, integer(1970, 2030) x3, integer(0, 10^30 - 1) x2,
    // real(-10000, 10000) x2, choice(20) x3, each series from a fresh engine
    const std::vector<std::string> seed0 = {"0.15979336337046079", "0.99214520962982877", "0.039569025844865657",
                                            "1980", "1972", "2008",
                                            "202562152989052267121349994435", "50159699362690285269832601660",
                                            "-6804.1327325907841", "9842.9041925965757",
                                            "5", "1", "19"};
    const std::vector<std::string> seed42 = {"0.75515553295453897", "0.63903139385469743", "0.7521452007480266",
                                             "2018", "2010", "2018",
                                             "957273364615489838351117777819", "953457315187018069365102494712",
                                             "5103.1106590907784", "2780.627877093948",
                                             "4", "3", "18"};
    const std::vector<std::string> seed_minus1 = {"0.025913863009903726", "0.71791178136742406", "0.0384477616982698",
                                                  "1971", "2015", "1972",
                                                  "32849723998736576485595877478", "48738328194243668649505719817",
                                                  "-9481.7227398019259", "4358.235627348482",
                                                  "0", "1", "16"};
    EXPECT_EQ(first_draws(0), seed0);
    EXPECT_EQ(first_draws(42), seed42);
    EXPECT_EQ(first_draws(-1), seed_minus1);
}

TEST(MtRng, SeedsByTwosComplementAndFollowsTheStandardEngine) {
    MtRng a(-1);
    // The seed -1 becomes the unsigned word with all bits set.
    std::mt19937_64 e(0xFFFFFFFFFFFFFFFFull);
    // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly. Scaling by 2^-53
    // then gives at most 1 - 2^-53, so 1.0 is never reached.
    EXPECT_EQ(a.unit(), static_cast<double>(e() >> 11) * 0x1.0p-53);
    // the standard fixes the 10000th output of the default-seeded engine
    std::mt19937_64 standard;
    // Skipping 9999 outputs makes the next one the 10000th.
    standard.discard(9999);
    EXPECT_EQ(standard(), 9981545732273789042ull);
}

TEST(MtRng, UnitAndRealConsumeOneWordEach) {
    MtRng rng(7);
    for (int i = 0; i < 1000; ++i) {
        const double u = rng.unit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    EXPECT_EQ(rng.words_drawn(), 1000u);
    const double r = rng.real(5.0, 6.0);
    EXPECT_GE(r, 5.0);
    // The upper end is allowed here, unlike the 1.0 of unit().
    EXPECT_LE(r, 6.0);
    EXPECT_EQ(rng.words_drawn(), 1001u);
}

// A range with one value still takes a word, so the draws that follow do not shift when a range
// shrinks to a single value.
TEST(MtRng, EqualEndsStillConsumeOneWord) {
    MtRng rng(3);
    EXPECT_EQ(rng.integer(5, 5), 5);
    EXPECT_EQ(rng.words_drawn(), 1u);
    EXPECT_EQ(rng.integer(BigInt::pow10(40), BigInt::pow10(40)), BigInt::pow10(40));
    EXPECT_EQ(rng.words_drawn(), 2u);
    EXPECT_EQ(rng.choice(1), 0u);
    EXPECT_EQ(rng.words_drawn(), 3u);
}

TEST(MtRng, SixtyFourBitAndBigRangesAgree) {
    // Both engines share a seed and run side by side. If the two overloads took different numbers
    // of words, the streams would drift apart and later draws would differ.
    MtRng a(11), b(11);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(BigInt(a.integer(-3, 1000000)), b.integer(BigInt(-3), BigInt(1000000)));
    MtRng c(12), d(12);
    // The full signed range has 2^64 values, a count that itself does not fit in 64 bits.
    const std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    const std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(BigInt(c.integer(lo, hi)), d.integer(BigInt(lo), BigInt(hi)));
}

TEST(MtRng, HugeRangesStayInRangeAndReachBothHalves) {
    MtRng rng(2024);
    const BigInt top = BigInt::pow10(30) - BigInt(1);
    const BigInt half = BigInt::pow10(30) / BigInt(2);
    int low = 0, high = 0;
    for (int i = 0; i < 400; ++i) {
        const BigInt v = rng.integer(BigInt(0), top);
        ASSERT_GE(v, BigInt(0));
        ASSERT_LE(v, top);
        (v < half ? low : high)++;
    }
    // About 200 draws are expected in each half with a standard deviation of 10, so 100 is a very
    // loose bound. The fixed seed makes the result repeatable.
    EXPECT_GT(low, 100);
    EXPECT_GT(high, 100);
    // 10^30 needs 100 bits: two words per candidate
    MtRng counted(5);
    counted.integer(BigInt(0), top);
    // A rejected candidate costs two more words, so the total may be 2, 4 or more but must be
    // even.
    EXPECT_EQ(counted.words_drawn() % 2, 0u);
}

TEST(MtRng, NoBiasOverASmallRange) {
    MtRng rng(99);
    std::array<int, 3> counts{};
    const int n = 30000;
    for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(rng.integer(0, 2))];
    // Each value is expected 10,000 times with a standard deviation of about 82, so the margin of
    // 600 is more than seven deviations.
    for (int c : counts) {
        EXPECT_GT(c, n / 3 - 600);
        EXPECT_LT(c, n / 3 + 600);
    }
}

TEST(MtRng, EmptyRangesAreValueErrors) {
    MtRng rng(1);
    EXPECT_THROW(rng.integer(3, 2), ValueError);
    EXPECT_THROW(rng.integer(BigInt(3), BigInt(2)), ValueError);
    EXPECT_THROW(rng.choice(0), ValueError);
}

TEST(RecordingRng, LogsCallsAndAnswersFromScript) {
    RecordingRng rng;
    // The answers are scripted in a different order from the calls below, so each operation must
    // take its answer from its own script.
    rng.script_unit(0.1).script_integer(BigInt(1999)).script_choice(4).script_real(12.5);
    EXPECT_EQ(rng.integer(1970, 2030), 1999);
    EXPECT_EQ(rng.unit(), 0.1);
    EXPECT_EQ(rng.choice(20), 4u);
    EXPECT_EQ(rng.real(0, 99999), 12.5);
    // unscripted: the low end
    EXPECT_EQ(rng.unit(), 0.0);
    EXPECT_EQ(rng.integer(BigInt(1), BigInt::pow10(20)), BigInt(1));
    EXPECT_EQ(rng.real(-2.5, 3), -2.5);
    // The log holds scripted and unscripted calls alike, in call order, each with its arguments.
    const std::vector<std::string> expected = {"integer 1970 2030", "unit", "choice 20", "real 0 99999", "unit",
                                               "integer 1 100000000000000000000", "real -2.5 3"};
    EXPECT_EQ(rng.calls(), expected);
    const std::array<std::string, 3> names = {"A", "B", "C"};
    // pick() takes its index from choice(), so the scripted 2 selects the third name.
    rng.script_choice(2);
    EXPECT_EQ(rng.pick(names), "C");
}

TEST(RecordingRng, FallsBackToAnEngine) {
    // The second engine has the same seed and shows what the first should return. The first is
    // passed by pointer and is declared before the recorder, so it outlives it.
    MtRng engine(42), same(42);
    RecordingRng rng(&engine);
    EXPECT_EQ(rng.integer(1, 6), same.integer(1, 6));
    // A call answered by the engine is logged too.
    EXPECT_EQ(rng.calls().size(), 1u);
}

TEST(FreshSeed, BelowTwoToTheThirtyOne) {
    for (int i = 0; i < 100; ++i) {
        const std::int64_t s = fresh_seed();
        EXPECT_GE(s, 0);
        // The largest seed allowed is 2^31 - 1 = 2147483647, which fits a signed 32-bit integer.
        EXPECT_LT(s, std::int64_t{1} << 31);
    }
}
