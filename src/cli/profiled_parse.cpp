#include "cli/profiled_parse.h"

namespace trellan::cli {

ProfileSettings ProfileSettings::from_args(const Args& args) {
    ProfileSettings s;
    s.enabled = args.flag("profile");
    s.top_n = args.integer("profile_top_n").value_or(20);
    s.prof_output = args.text("profile_output");
    return s;
}

}  // namespace trellan::cli
