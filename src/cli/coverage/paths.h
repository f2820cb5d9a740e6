// Paths as the coverage tool names them in its messages and compares them.
#pragma once

#include <string>
#include <string_view>

namespace trellan::cli::coverage {

// The artifact every command falls back to or writes by default, relative to
// the working directory.
inline constexpr std::string_view kDefaultArtifactPath = "io-coverage.json";

// The text form of a path: repeated separators, "." segments and a trailing
// separator dropped, ".." kept, nothing looked up on the file system; the
// empty text is ".". Two paths are the same path when their text forms are
// equal.
std::string path_text(std::string_view path);

}  // namespace trellan::cli::coverage
