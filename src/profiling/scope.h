// Instrumentation scopes for the profiler. A scope costs one thread-local
// load and one branch when no profile is being taken:
//
//     void CobolLexer::tokenize() {
//         TRELLAN_PROFILE_SCOPE("tokenize");
//         ...
//     }
//
// The profile lists the scope as "<file>:<line>(<name>)".
#pragma once

namespace trellan::profiling {

class Recorder;  // the profile being taken, see profiler.h

// Where a scope stands in the source; one static instance per scope.
struct ScopeSite {
    const char* name;
    const char* file;
    int line;
};

namespace detail {
// The recorder of the profile being taken on this thread, or null.
extern thread_local constinit Recorder* active_recorder;
void enter_scope(Recorder* r, const ScopeSite* site) noexcept;
void leave_scope(Recorder* r) noexcept;
}  // namespace detail

// True while a profile is being taken on this thread.
inline bool profile_is_being_taken() noexcept { return detail::active_recorder != nullptr; }

class Scope {
public:
    explicit Scope(const ScopeSite* site) noexcept : recorder_(detail::active_recorder) {
        if (recorder_) detail::enter_scope(recorder_, site);
    }
    ~Scope() {
        if (recorder_) detail::leave_scope(recorder_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Recorder* recorder_;
};

}  // namespace trellan::profiling

// A build with -DTRELLAN_NO_PROFILE_SCOPES compiles every scope away; the
// benchmarks compare it with the normal build to show what scopes cost.
#if defined(TRELLAN_NO_PROFILE_SCOPES)
#define TRELLAN_PROFILE_SCOPE(name) static_assert(true)
#else
#define TRELLAN_PROFILE_CONCAT_(a, b) a##b
#define TRELLAN_PROFILE_CONCAT(a, b) TRELLAN_PROFILE_CONCAT_(a, b)
#define TRELLAN_PROFILE_SCOPE(name)                                                        \
    static constexpr ::trellan::profiling::ScopeSite TRELLAN_PROFILE_CONCAT(               \
        trellan_profile_site_, __LINE__){name, __FILE__, __LINE__};                        \
    ::trellan::profiling::Scope TRELLAN_PROFILE_CONCAT(trellan_profile_scope_, __LINE__)( \
        &TRELLAN_PROFILE_CONCAT(trellan_profile_site_, __LINE__))
#endif
