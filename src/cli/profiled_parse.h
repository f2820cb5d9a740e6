// The profiling options of the parsing subcommands (--profile,
// --profile-top-n, --profile-output) and the run of one parse inside a
// profiling context when they ask for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cli/args/arg_parser.h"
#include "profiling/profiler.h"

namespace trellan::cli {

struct ProfileSettings {
    bool enabled = false;
    std::int64_t top_n = 20;
    std::optional<std::string> prof_output;  // the dump file (or, for batch, directory)

    // From the parsed arguments; a subcommand without the profiling group
    // gives false, 20 and none.
    static ProfileSettings from_args(const Args& args);
};

// Runs `parse()` and returns its result with the profile taken, or none
// when profiling is off. With profiling, the context is left whether the
// parse returned or threw (its failure then goes on); a dump that cannot be
// written throws platform::IOError, which ends the command with "error: "
// and status 1.
template <class Parse>
auto run_maybe_profiled(const ProfileSettings& settings, Parse&& parse)
    -> std::pair<decltype(parse()), std::optional<profiling::ProfilingResult>> {
    if (!settings.enabled) return {parse(), std::nullopt};
    profiling::ProfilerContext ctx(static_cast<int>(settings.top_n), settings.prof_output);
    auto result = profiling::run_profiled(ctx, std::forward<Parse>(parse));
    return {std::move(result), ctx.result()};
}

}  // namespace trellan::cli
