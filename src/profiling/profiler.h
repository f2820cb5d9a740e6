// Profiling of one parse: wall-clock and CPU times, peak traced memory and
// the instrumented scopes with the highest cumulative time.
#pragma once

#include <chrono>
#include <type_traits>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json.h"
#include "profiling/scope.h"

namespace trellan::profiling {

struct FunctionProfile {
    std::string function;  // "<file>:<line>(<name>)"
    std::int64_t calls = 0;
    double total_time_s = 0.0;
    double cumul_time_s = 0.0;
    double per_call_total_s = 0.0;
    double per_call_cumul_s = 0.0;

    bool operator==(const FunctionProfile&) const = default;
    platform::Json to_dict() const;
};

struct ProfilingResult {
    double wall_clock_s = 0.0;
    std::optional<double> cpu_user_s;
    std::optional<double> cpu_system_s;
    double peak_memory_mb = 0.0;
    std::vector<FunctionProfile> top_functions;
    std::optional<std::string> prof_file;

    bool operator==(const ProfilingResult&) const = default;
    // Keys: wall_clock_s, cpu_user_s, cpu_system_s, peak_memory_mb,
    // prof_file, top_functions (all always present).
    platform::Json to_dict() const;
    std::string to_json(bool compact = false) const;
};

// Statistics of one instrumented scope.
struct ScopeStats {
    const ScopeSite* site = nullptr;
    std::int64_t primitive_calls = 0;  // calls made while the scope was not already running
    std::int64_t total_calls = 0;
    double own_time_s = 0.0;
    double cumul_time_s = 0.0;
};

// Records the scopes entered while it is active on its thread. What one
// recorder records accumulates over all its active periods.
class Recorder {
public:
    void enable();
    void disable();
    bool enabled() const { return enabled_; }
    // One entry per scope, in the order the scopes were first entered.
    std::vector<ScopeStats> statistics() const;
    // Writes the statistics in the dump format (see profiler.cpp); throws
    // platform::IOError when the file cannot be written.
    void dump(const std::string& path) const;

    void enter(const ScopeSite* site) noexcept;
    void leave() noexcept;

private:
    using Clock = std::chrono::steady_clock;
    struct Frame {
        std::size_t stats_index;
        Clock::time_point start;
        double child_time_s;
    };
    struct SiteState {
        std::size_t stats_index;
        int active;  // instances of the scope now running
    };
    bool enabled_ = false;
    Recorder* previous_ = nullptr;
    std::vector<ScopeStats> stats_;
    std::unordered_map<const ScopeSite*, SiteState> sites_;
    std::vector<Frame> frames_;
};

// Measures the work run between enter() and exit(). run_profiled() runs a
// piece of work inside it with exit() on both paths.
class ProfilerContext {
public:
    explicit ProfilerContext(int top_n = 50, std::optional<std::string> prof_output = std::nullopt);

    ProfilerContext& enter();
    // Takes the measurements and sets result. Throws when writing the dump
    // fails; result then keeps its previous value.
    void exit();

    const std::optional<ProfilingResult>& result() const { return result_; }

private:
    int top_n_;
    std::optional<std::string> prof_output_;
    Recorder profiler_;
    std::chrono::steady_clock::time_point wall_start_{};
    std::optional<std::pair<double, double>> cpu_before_;
    bool was_tracing_ = false;
    std::optional<ProfilingResult> result_;
};

// Process CPU times (user, system) in seconds; none when unavailable.
std::optional<std::pair<double, double>> process_cpu_times();

// Runs `work` inside the context: exit() runs whether the work returned or
// threw, then the work's exception (if any) goes on to the caller.
template <class Fn>
auto run_profiled(ProfilerContext& ctx, Fn&& work) {
    ctx.enter();
    auto guarded = [&]() -> decltype(work()) {
        try {
            return work();
        } catch (...) {
            // The work failed: take the measurements all the same, but let
            // the work's failure, not a failure of exit, reach the caller.
            try {
                ctx.exit();
            } catch (...) {
            }
            throw;
        }
    };
    if constexpr (std::is_void_v<decltype(work())>) {
        guarded();
        ctx.exit();
    } else {
        auto r = guarded();
        ctx.exit();
        return r;
    }
}

}  // namespace trellan::profiling
