/*
 * Works in whole tenths of a percent with integers, so that rounding sees the exact ratio and
 * floating point enters in the last division alone.
 */
#include "cli/coverage/percent.h"

namespace trellan::cli::coverage {

double coverage_percent(std::size_t covered, std::size_t total, std::size_t unsupported) {
    // Keeps the subtraction from wrapping and the divisor from being zero.
    if (unsupported >= total) return 0.0;
    const unsigned long long supported = total - unsupported;
    // Tenths of a percent: 1000 x covered / supported, exactly, then rounded.
    const unsigned long long scaled = 1000ULL * covered;
    unsigned long long tenths = scaled / supported;
    const unsigned long long rest = scaled % supported;
    // 1 of 16 gives 62 rest 8, a tie on an even number, so 6.2; 3 of 16 gives 187 rest 8, odd, so
    // 18.8.
    if (2 * rest > supported || (2 * rest == supported && tenths % 2 == 1)) ++tenths;
    return static_cast<double>(tenths) / 10.0;
}

}  // namespace trellan::cli::coverage
