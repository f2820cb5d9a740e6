/*
 * Collects per-scope call counts and times and turns one measured run into a ProfilingResult.
 * ProfilerContext::enter() starts the allocation tracing, clocks and Recorder; exit() stops them,
 * writes the optional dump and builds the table of top scopes. In between, each Scope built on the
 * thread finds the Recorder through a thread-local pointer and calls its enter() and leave(),
 * which must pair up like a stack. The dump and the table are both made from the same accumulated
 * statistics.
 */
#include "profiling/profiler.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/errors.h"
#include "platform/files.h"
#include "profiling/alloc_tracer.h"

namespace trellan::profiling {

namespace detail {

// Each thread has its own pointer, so a recorder sees only scopes entered on the thread that
// enabled it. The constant initializer means no dynamic initialization has to run before a scope
// reads it.
constinit thread_local Recorder* active_recorder = nullptr;

void enter_scope(Recorder* r, const ScopeSite* site) noexcept { r->enter(site); }
void leave_scope(Recorder* r) noexcept { r->leave(); }

}  // namespace detail

// ---- records ----------------------------------------------------------------

platform::Json FunctionProfile::to_dict() const {
    platform::Json d = platform::Json::object();
    d["function"] = function;
    d["calls"] = calls;
    d["total_time_s"] = total_time_s;
    d["cumul_time_s"] = cumul_time_s;
    d["per_call_total_s"] = per_call_total_s;
    d["per_call_cumul_s"] = per_call_cumul_s;
    return d;
}

platform::Json ProfilingResult::to_dict() const {
    platform::Json d = platform::Json::object();
    d["wall_clock_s"] = wall_clock_s;
    d["cpu_user_s"] = cpu_user_s ? platform::Json(*cpu_user_s) : platform::Json(nullptr);
    d["cpu_system_s"] = cpu_system_s ? platform::Json(*cpu_system_s) : platform::Json(nullptr);
    d["peak_memory_mb"] = peak_memory_mb;
    d["prof_file"] = prof_file ? platform::Json(*prof_file) : platform::Json(nullptr);
    platform::Json rows = platform::Json::array();
    for (const auto& f : top_functions) rows.push_back(f.to_dict());
    d["top_functions"] = std::move(rows);
    return d;
}

std::string ProfilingResult::to_json(bool compact) const {
    return compact ? platform::write_json_compact(to_dict()) : platform::write_json(to_dict(), 2);
}

// ---- recorder -----------------------------------------------------------------

void Recorder::enable() {
    if (enabled_) return;
    enabled_ = true;
    // Recorders can nest: the one active before is remembered and receives no new scopes until
    // this one is disabled.
    previous_ = detail::active_recorder;
    detail::active_recorder = this;
}

void Recorder::disable() {
    if (!enabled_) return;
    enabled_ = false;
    // The pointer is put back only while this recorder is the active one, so disabling an outer
    // recorder does not switch off an inner one.
    if (detail::active_recorder == this) detail::active_recorder = previous_;
    previous_ = nullptr;
}

// Opens a frame for the scope and counts the call. A scope that calls itself once ends with two
// total calls but one primitive call, because active was already 1 at the second entry.
void Recorder::enter(const ScopeSite* site) noexcept {
    try {
        // The candidate index is the position the new statistics entry will take. For a known site
        // try_emplace changes nothing and its old index is used. Frames hold indexes too, since
        // stats_ may move as it grows.
        auto [it, fresh] = sites_.try_emplace(site, SiteState{stats_.size(), 0});
        if (fresh) {
            ScopeStats s;
            s.site = site;
            stats_.push_back(s);
        }
        ScopeStats& st = stats_[it->second.stats_index];
        ++st.total_calls;
        if (it->second.active++ == 0) ++st.primitive_calls;
        frames_.push_back(Frame{it->second.stats_index, Clock::now(), 0.0});
    } catch (...) {
        // Out of memory while profiling: the scope goes unrecorded.
        frames_.push_back(Frame{static_cast<std::size_t>(-1), Clock::now(), 0.0});
    }
}

// Closes the newest frame. If an outer call of A lasts 10 s and a recursive call in it 4 s, the
// inner adds 4 s of own time and the outer 10 - 4 = 6 s. Own time is then 10 s, and cumulative
// time, added only by the outer call, is 10 s as well.
void Recorder::leave() noexcept {
    if (frames_.empty()) return;
    Frame f = frames_.back();
    frames_.pop_back();
    double elapsed = std::chrono::duration<double>(Clock::now() - f.start).count();
    // The parent is charged even when this frame is an unrecorded one, so that time does not show
    // up as the parent's own.
    if (!frames_.empty()) frames_.back().child_time_s += elapsed;
    if (f.stats_index == static_cast<std::size_t>(-1)) return;
    ScopeStats& st = stats_[f.stats_index];
    st.own_time_s += elapsed - f.child_time_s;
    auto it = sites_.find(st.site);
    // Only the outermost running instance adds to the cumulative time, so a
    // recursive scope is not counted twice.
    if (it != sites_.end() && --it->second.active == 0) st.cumul_time_s += elapsed;
}

std::vector<ScopeStats> Recorder::statistics() const { return stats_; }

namespace {

// Shifting byte by byte gives the same file on any host byte order: 0x01020304 is written as 04 03
// 02 01.
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_f64(std::string& out, double d) {
    std::uint64_t v;
    // Copies the bit pattern of the double, where a cast would convert its value.
    std::memcpy(&v, &d, sizeof v);
    put_u64(out, v);
}
void put_text(std::string& out, const char* s) {
    // A null text is written as length 0 with no bytes; no terminator is stored, so a reader must
    // rely on the length.
    std::size_t n = s ? std::strlen(s) : 0;
    put_u32(out, static_cast<std::uint32_t>(n));
    out.append(s ? s : "", n);
}

// The source file of a scope relative to the source tree ("lexer/lexer.cpp").
std::string site_file(const ScopeSite& site) {
    std::string_view f = site.file ? site.file : "";
    // The last "/src/" counts: "/a/src/b/src/lexer/x.cpp" gives "lexer/x.cpp". A path without it
    // is kept whole.
    std::size_t at = f.rfind("/src/");
    if (at != std::string_view::npos) f.remove_prefix(at + 5);
    return std::string(f);
}

}  // namespace

// Dump format (all integers little-endian):
//   magic "TRLNPROF", u32 version (1), u32 entry count, then per entry:
//   u32 length + file name bytes, u32 line, u32 length + scope name bytes,
//   u64 primitive calls, u64 total calls, f64 own seconds, f64 cumulative seconds.
void Recorder::dump(const std::string& path) const {
    std::string out = "TRLNPROF";
    put_u32(out, 1);
    put_u32(out, static_cast<std::uint32_t>(stats_.size()));
    for (const auto& s : stats_) {
        put_text(out, site_file(*s.site).c_str());
        put_u32(out, static_cast<std::uint32_t>(s.site->line));
        put_text(out, s.site->name);
        put_u64(out, static_cast<std::uint64_t>(s.primitive_calls));
        put_u64(out, static_cast<std::uint64_t>(s.total_calls));
        put_f64(out, s.own_time_s);
        put_f64(out, s.cumul_time_s);
    }
    // The dump is the file --profile-output names: never one the run read.
    platform::refuse_input_as_output(path, "--profile-output");
    platform::AtomicFile file(path);
    // The first nonzero error skips the later steps, so commit is reached only after a complete
    // write.
    int err = file.open();
    if (!err) err = file.write(out);
    if (!err) err = file.commit();
    if (err)
        throw platform::IOError("Cannot write profile dump " + path + ": " +
                                (file.folder_failure().empty() ? std::string(std::strerror(err)) : file.folder_failure()));
}

// ---- context ------------------------------------------------------------------

std::optional<std::pair<double, double>> process_cpu_times() {
    rusage ru{};
    // A failed reading is reported as none, which exit() passes on as absent CPU times instead of
    // zeros.
    if (getrusage(RUSAGE_SELF, &ru) != 0) return std::nullopt;
    auto secs = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
    };
    return std::make_pair(secs(ru.ru_utime), secs(ru.ru_stime));
}

ProfilerContext::ProfilerContext(int top_n, std::optional<std::string> prof_output)
    : top_n_(top_n), prof_output_(std::move(prof_output)) {}

ProfilerContext& ProfilerContext::enter() {
    // Tracing that was already on is neither restarted here nor stopped in exit(). The peak then
    // covers the time since that earlier start, not just this run.
    was_tracing_ = tracing_is_on();
    if (!was_tracing_) start_tracing();
    wall_start_ = std::chrono::steady_clock::now();
    cpu_before_ = process_cpu_times();
    profiler_.enable();
    return *this;
}

void ProfilerContext::exit() {
    // Recording stops first, so scopes entered during the rest of exit() stay out of the profile.
    profiler_.disable();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
    // Read before the dump and the table are built, so their allocations do not raise the reported
    // peak.
    std::size_t peak_bytes = traced_peak_bytes();
    if (!was_tracing_) stop_tracing();
    double peak_mb = static_cast<double>(peak_bytes) / 1048576.0;

    std::optional<double> cpu_user, cpu_system;
    if (cpu_before_) {
        if (auto now = process_cpu_times()) {
            double du = now->first - cpu_before_->first;
            double ds = now->second - cpu_before_->second;
            // A difference that is not positive is reported as 0.0, so no negative time appears.
            cpu_user = du > 0.0 ? du : 0.0;
            cpu_system = ds > 0.0 ? ds : 0.0;
        }
    }

    if (prof_output_ && !prof_output_->empty()) {
        std::filesystem::path dir = std::filesystem::path(*prof_output_).parent_path();
        // A bare file name such as "run.prof" has no parent path and needs no directory.
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            if (ec)
                throw platform::IOError("Cannot create directory " + dir.string() + ": " + ec.message());
        }
        profiler_.dump(*prof_output_);
    }

    std::vector<FunctionProfile> table;
    if (top_n_ > 0) {
        std::vector<ScopeStats> stats = profiler_.statistics();
        // Sorts a copy, highest cumulative time first; equal times keep the order in which the
        // scopes were first entered.
        std::stable_sort(stats.begin(), stats.end(), [](const ScopeStats& a, const ScopeStats& b) {
            return a.cumul_time_s > b.cumul_time_s;
        });
        // The check above keeps a negative top_n_ from turning into a huge unsigned count here.
        std::size_t n = std::min<std::size_t>(stats.size(), static_cast<std::size_t>(top_n_));
        for (std::size_t i = 0; i < n; ++i) {
            const ScopeStats& s = stats[i];
            FunctionProfile f;
            f.function = site_file(*s.site) + ":" + std::to_string(s.site->line) + "(" +
                         s.site->name + ")";
            f.calls = s.total_calls;
            // A scope's own time never exceeds its cumulative time; summed
            // level by level over a recursion, it can by a rounding step.
            const double own = s.cumul_time_s > 0.0 ? std::min(s.own_time_s, s.cumul_time_s) : s.own_time_s;
            // Own time can be positive while cumulative time is still 0, when inner calls of a
            // recursion have ended but the outermost has not; it is then left uncapped.
            f.total_time_s = own;
            f.cumul_time_s = s.cumul_time_s;
            // The divisors differ: with 4 total calls, 1 of them primitive, 2 s own and 2 s
            // cumulative give 0.5 s and 2 s per call.
            f.per_call_total_s = s.total_calls != 0 ? own / static_cast<double>(s.total_calls) : 0.0;
            f.per_call_cumul_s =
                s.primitive_calls != 0 ? s.cumul_time_s / static_cast<double>(s.primitive_calls) : 0.0;
            table.push_back(std::move(f));
        }
    }

    ProfilingResult r;
    r.wall_clock_s = wall;
    r.cpu_user_s = cpu_user;
    r.cpu_system_s = cpu_system;
    r.peak_memory_mb = peak_mb;
    r.top_functions = std::move(table);
    r.prof_file = prof_output_;
    // Set last, so an exception from the dump leaves the earlier result in place.
    result_ = std::move(r);
}

}  // namespace trellan::profiling
