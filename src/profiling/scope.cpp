#include "profiling/scope.h"

namespace trellan::profiling::detail {

thread_local Recorder* active_recorder = nullptr;

// Without a profiler the scopes record nothing; the profiler module replaces
// these when it is built in.
void enter_scope(Recorder*, const char*) noexcept {}
void leave_scope(Recorder*) noexcept {}

}  // namespace trellan::profiling::detail
