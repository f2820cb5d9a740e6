// Shell-style wildcard matching of a whole name, as file-name patterns do.
#pragma once

#include <string_view>

namespace trellan::platform {

// Whether all of `name` matches `pattern`, case-sensitively, by code point:
// "*" any run (an empty one too), "?" one character, "[...]" one character
// of a set with ranges ("a-z") and a leading "!" for the complement; a "]"
// right after "[" or "[!" is a member, a range whose ends are reversed is
// dropped, a "-" first or last is a member, and a "[" without a closing "]"
// matches itself. Every other character (backslash included) matches itself.
// An empty pattern matches only an empty name.
bool match_wildcard(std::string_view name, std::string_view pattern);

}  // namespace trellan::platform
