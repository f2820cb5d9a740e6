// Instrumentation scopes for the profiler. A scope costs one load and one
// branch when no profile is being taken:
//
//     void CobolLexer::tokenize() {
//         TRELLAN_PROFILE_SCOPE("lexer.tokenize");
//         ...
//     }
//
// The name must be a string literal (its address identifies the scope).
#pragma once

namespace trellan::profiling {

class Recorder;  // the active profile, see profiler.h

namespace detail {
// The recorder of the profile being taken on this thread, or null.
extern thread_local Recorder* active_recorder;
void enter_scope(Recorder* r, const char* name) noexcept;
void leave_scope(Recorder* r) noexcept;
}  // namespace detail

class Scope {
public:
    explicit Scope(const char* name) noexcept : recorder_(detail::active_recorder) {
        if (recorder_) detail::enter_scope(recorder_, name);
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

#define TRELLAN_PROFILE_CONCAT_(a, b) a##b
#define TRELLAN_PROFILE_CONCAT(a, b) TRELLAN_PROFILE_CONCAT_(a, b)
#define TRELLAN_PROFILE_SCOPE(name) \
    ::trellan::profiling::Scope TRELLAN_PROFILE_CONCAT(trellan_profile_scope_, __LINE__)(name)
