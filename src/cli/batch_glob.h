// How the batch subcommand collects its input files: recursive file-name
// patterns and the removal of paths that name the same file twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trellan::cli {

// Expands a file-name pattern. "*", "?" and bracket classes ("[abc]",
// "[a-z]", "[!x]") match within one path component; a component that is
// exactly "**" matches zero or more nested directory levels. Wildcards never
// match a name that begins with "." unless the pattern component itself
// begins with one. Matches keep the form of the pattern (a relative pattern
// gives paths relative to the current directory) and may be directories. A
// pattern without wildcards gives itself when the path exists. The order is
// the directory order; callers sort. Directories that cannot be read are
// skipped; a symbolic link back into a directory being walked is not
// followed again, so a link cycle cannot make the walk endless.
std::vector<std::string> glob_paths(std::string_view pattern);

// Whether `name` (one path component) matches `pattern` (one component,
// with "*", "?" and bracket classes; no hidden-name rule).
bool fnmatch_component(std::string_view name, std::string_view pattern);

// The identity of a path for de-duplication: absolute against the current
// directory, symbolic links resolved, "." and ".." removed; a part that does
// not exist is kept lexically normalised.
std::string path_identity(const std::string& path);

// The input list of a batch run: `files` in order, then each pattern's
// matches sorted by code point (each pattern sorted by itself), with
// "warning: glob pattern <quoted> matched no files" on standard error for a
// pattern without matches; then every path whose identity was met before is
// dropped, the first written form kept, and every dropped path is named in
// one warning: "warning: 2 input(s) name a file already given and are left
// out: 'a.cbl' (given before), 'link.cbl' (the file of 'a.cbl')".
std::vector<std::string> collect_batch_inputs(const std::vector<std::string>& files,
                                              const std::vector<std::string>& patterns);

}  // namespace trellan::cli
