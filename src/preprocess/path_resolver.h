// Finds the file of a COPY member in the copybook directories.
//
// The directories are searched in order. In each, a member qualified by a
// library (COPY X OF LIB) is looked for in the subdirectory LIB first, then in
// the directory itself. A member matches a file of its own name, of its name
// in upper or in lower case, each bare or with one of the extensions .cpy,
// .cbl, .cob, .copy, .dcl in lower or upper case (tried in that order), then
// with each of the extensions of the search configuration's reading. Each
// directory is listed once per resolver, never probed per member.
//
// COPY names come from the source text, so the resolver only ever returns a
// regular file inside a search directory: a name that is absolute, holds a
// NUL character, climbs out of the directories ("../x") or resolves outside
// them through a symbolic link, or that names a directory, a special file or
// a file larger than max_file_size raises CopybookPathRejectedError. A
// relative name such as "sub/MEMBER" that stays inside is allowed.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "preprocess/models.h"

namespace trellan::preprocess {

class PathResolver {
public:
    explicit PathResolver(CopybookSearchPath search_config);

    const CopybookSearchPath& search_config() const { return config_; }

    // The path of the member's file: the search directory joined with the
    // name found there. Throws CopybookNotFoundError when no directory holds
    // the member, CopybookPathRejectedError as described above.
    std::string resolve(const std::string& member_name,
                        const std::optional<std::string>& library_qualifier = std::nullopt);

private:
    const std::unordered_set<std::string>& index_of(const std::string& directory);
    const std::string& canonical_of(const std::string& directory);

    CopybookSearchPath config_;
    std::vector<std::string> extensions_;  // in the order tried
    std::unordered_map<std::string, std::unordered_set<std::string>> indexes_;
    std::unordered_map<std::string, std::string> canonical_;
    // Members already found, by member and library.
    std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace trellan::preprocess
