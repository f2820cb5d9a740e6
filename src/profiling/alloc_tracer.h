// Process-wide allocation tracer: while tracing, every operator new and
// delete of the process is counted, so the profiler can report the peak of
// memory in use. Off, an allocation costs one relaxed atomic load more.
#pragma once

#include <cstddef>

namespace trellan::profiling {

bool tracing_is_on() noexcept;
// Starts counting from zero; the peak starts at zero too.
void start_tracing() noexcept;
void stop_tracing() noexcept;
// Bytes in use counted since tracing started, and the highest such figure.
std::size_t traced_current_bytes() noexcept;
std::size_t traced_peak_bytes() noexcept;

}  // namespace trellan::profiling
