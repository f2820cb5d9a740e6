// The coverage percentage every part of the coverage tool shows.
#pragma once

#include <cstddef>

namespace trellan::cli::coverage {

// 100 x covered / (total - unsupported), rounded half to even to one decimal
// place from the exact ratio of the counts; 0.0 when no variation is
// supported.
double coverage_percent(std::size_t covered, std::size_t total, std::size_t unsupported);

}  // namespace trellan::cli::coverage
