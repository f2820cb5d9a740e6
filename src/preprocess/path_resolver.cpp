/*
 * Turns a COPY member name, with or without a library, into the path of a file under the
 * configured directories. Names are first checked as text and split into parts, then matched
 * against cached directory listings, and a match is finally checked on disk for its type, real
 * location and size. Listings, canonical directories and found members are kept for the resolver's
 * lifetime, so later changes on disk can go unnoticed.
 */
#include "preprocess/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/text.h"
#include "preprocess/errors.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

constexpr const char* kExtensions[] = {"", ".cpy", ".CPY", ".cbl", ".CBL", ".cob", ".COB", ".copy", ".COPY"};

// The components of a relative name, "." dropped and ".." applied. False
// when the name climbs above its starting point.
bool normalize_relative(const std::string& name, std::vector<std::string>& parts) {
    // "a/./b/../c" yields a and c, while "a/../../x" fails at the second "..", when no part is
    // left to remove. The loop also runs with start equal to the size, which covers an empty name
    // or a trailing slash; both give an empty part that is dropped.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    return true;
}

// An empty side adds no slash, so an empty directory cannot turn a relative name into an absolute
// one.
std::string join_path(const std::string& dir, const std::string& rest) {
    if (dir.empty()) return rest;
    if (rest.empty()) return dir;
    if (dir.back() == '/') return dir + rest;
    return dir + "/" + rest;
}

std::string join_parts(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

std::string canonical_path(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, hence the free deleter.
    // Failure becomes an empty string, which inside() treats as not contained.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The slash test after the prefix keeps "/cpybooks/x" from counting as inside "/cpy". Root needs
// its own case because its canonical form already ends in the slash.
bool inside(const std::string& canonical_file, const std::string& canonical_dir) {
    if (canonical_dir.empty() || canonical_file.empty()) return false;
    if (canonical_dir == "/") return true;
    return canonical_file.size() > canonical_dir.size() &&
           canonical_file.compare(0, canonical_dir.size(), canonical_dir) == 0 &&
           canonical_file[canonical_dir.size()] == '/';
}

// Checks a name from the source and splits it; throws when it is refused.
std::vector<std::string> checked_parts(const std::string& name, const std::string& what) {
    // C calls such as stat end a path at the first NUL, so they would see a shorter name than the
    // one checked here.
    if (name.find('\0') != std::string::npos)
        throw CopybookPathRejectedError(name, what + " holds a NUL character");
    if (!name.empty() && name[0] == '/') throw CopybookPathRejectedError(name, what + " is an absolute path");
    std::vector<std::string> parts;
    if (!normalize_relative(name, parts))
        throw CopybookPathRejectedError(name, what + " leads outside the copybook directories");
    return parts;
}

}  // namespace

PathResolver::PathResolver(CopybookSearchPath search_config) : config_(std::move(search_config)) {}

// A directory that cannot be opened is stored as an empty set, so it is not tried again. The
// returned reference survives later insertions, since unordered_map does not move its elements.
const std::unordered_set<std::string>& PathResolver::index_of(const std::string& directory) {
    auto it = indexes_.find(directory);
    if (it != indexes_.end()) return it->second;
    std::unordered_set<std::string> names;
    if (DIR* d = ::opendir(directory.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        ::closedir(d);
    }
    return indexes_.emplace(directory, std::move(names)).first->second;
}

const std::string& PathResolver::canonical_of(const std::string& directory) {
    auto it = canonical_.find(directory);
    if (it != canonical_.end()) return it->second;
    return canonical_.emplace(directory, canonical_path(directory)).first->second;
}

std::string PathResolver::resolve(const std::string& member_name, const std::optional<std::string>& library_qualifier) {
    TRELLAN_PROFILE_SCOPE("preprocess.resolve_copybook");
    std::string memo_key = member_name;
    if (library_qualifier) memo_key.append(1, '\0').append(*library_qualifier);
    if (auto hit = resolved_.find(memo_key); hit != resolved_.end()) return hit->second;
    std::vector<std::string> member = checked_parts(member_name, "copybook name");
    // Names such as "." or "a/.." reduce to no parts, and member.back() below needs at least one.
    if (member.empty()) throw CopybookPathRejectedError(member_name, "copybook name names no file");
    const bool has_library = library_qualifier && !library_qualifier->empty();
    std::vector<std::string> library;
    if (has_library) library = checked_parts(*library_qualifier, "library name");

    // Name variants of the file: as written, upper case, lower case.
    const std::string& base = member.back();
    // "Abc" gives Abc, ABC, abc; "ABC" gives ABC, abc; a name without letters gives just itself.
    // Only the last component varies in case, the directories before it stay as written.
    std::vector<std::string> variants{base};
    for (const std::string& v : {platform::upper(base), platform::lower(base)})
        if (v != variants.front() && (variants.size() < 2 || v != variants[1])) variants.push_back(v);
    const std::string member_dir = join_parts(member, member.size() - 1);

    // Subdirectories to look in, relative to a search directory.
    std::vector<std::string> subdirs;
    // Member "sub/MEM" of library "Lib" gives Lib/sub, LIB/sub, lib/sub and finally plain sub. A
    // library that reduces to no parts, such as ".", adds just the member's own directory.
    if (has_library) {
        const std::string lib_base = library.empty() ? std::string() : library.back();
        const std::string lib_dir = join_parts(library, library.empty() ? 0 : library.size() - 1);
        std::vector<std::string> lib_variants;
        for (const std::string& v : {lib_base, platform::upper(lib_base), platform::lower(lib_base)}) {
            bool seen = false;
            for (const std::string& w : lib_variants) seen = seen || w == v;
            if (!seen) lib_variants.push_back(v);
        }
        for (const std::string& v : lib_variants) subdirs.push_back(join_path(join_path(lib_dir, v), member_dir));
    }
    subdirs.push_back(member_dir);

    // These hold the first unusable match of each kind. They are reported only after the whole
    // search, so a regular file found later still wins.
    std::optional<std::string> not_regular;
    std::optional<std::string> link_loop;
    for (const std::string& dir : config_.directories) {
        if (dir.find('\0') != std::string::npos) continue;
        for (const std::string& sub : subdirs) {
            const std::string where = join_path(dir, sub);
            // opendir fails on an empty path, so the current directory is spelled out as ".".
            const std::unordered_set<std::string>& index = index_of(where.empty() ? "." : where);
            if (index.empty()) continue;
            // Extensions vary fastest: each one is tried on the name as written before the next
            // case variant gets its turn.
            for (const std::string& name : variants) {
                for (const char* ext : kExtensions) {
                    const std::string file = name + ext;
                    if (!index.count(file)) continue;
                    const std::string path = join_path(where, file);
                    struct stat st {};
                    // stat follows links, so the type and size tested below are those of the
                    // target.
                    if (::stat(path.c_str(), &st) != 0) {
                        // A dangling link is no file; a loop of links is a fault to name.
                        if (errno == ELOOP && !link_loop) link_loop = path;
                        continue;
                    }
                    if (!S_ISREG(st.st_mode)) {
                        if (!not_regular) not_regular = path;
                        continue;
                    }
                    const std::string real = canonical_path(path);
                    bool contained = false;
                    // The real path may lie under whichever search directory holds it, so a link
                    // from one search directory into another is accepted.
                    for (const std::string& d : config_.directories)
                        contained = contained || inside(real, canonical_of(d.empty() ? "." : d));
                    // From here on a failed check throws instead of moving on, so a refused file
                    // is not replaced by one from a later directory.
                    if (!contained)
                        throw CopybookPathRejectedError(member_name,
                                                        "resolves outside the copybook directories (" + path + ")");
                    // A file of exactly max_file_size bytes passes.
                    if (static_cast<std::int64_t>(st.st_size) > config_.max_file_size)
                        throw CopybookPathRejectedError(member_name, "file " + path + " is " +
                                                                         std::to_string(st.st_size) +
                                                                         " bytes, over the limit of " +
                                                                         std::to_string(config_.max_file_size) + " bytes");
                    // Only successes are remembered. A name that failed is searched again, though
                    // against the listings already held.
                    resolved_.emplace(std::move(memo_key), path);
                    return path;
                }
            }
        }
    }
    // A match of the wrong type is named ahead of a link loop, and either one ahead of the plain
    // not-found error.
    if (not_regular) throw CopybookPathRejectedError(member_name, *not_regular + " is not a regular file");
    if (link_loop) throw CopybookPathRejectedError(member_name, *link_loop + " is a symbolic link loop");
    throw CopybookNotFoundError(member_name, has_library ? *library_qualifier : std::string(), config_.directories);
}

}  // namespace trellan::preprocess
