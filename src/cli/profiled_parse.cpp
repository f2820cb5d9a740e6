/*
 * Builds the profiling settings from the parsed arguments: an absent row count becomes 20, zero
 * passes, and a negative one is a usage error.
 */
#include "cli/profiled_parse.h"

#include "cli/output.h"

namespace trellan::cli {

ProfileSettings ProfileSettings::from_args(const Args& args) {
    ProfileSettings s;
    s.enabled = args.flag("profile");
    s.top_n = args.integer("profile_top_n").value_or(20);
    if (s.top_n < 0) fail_usage("--profile-top-n must be 0 or more, not " + std::to_string(s.top_n));
    s.prof_output = args.text("profile_output");
    return s;
}

}  // namespace trellan::cli
