#include "cli/batch_glob.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cli/output.h"
#include "platform/text.h"
#include "platform/wildcard.h"

namespace trellan::cli {

namespace {

bool has_magic(std::string_view s) { return s.find_first_of("*?[") != std::string_view::npos; }
bool is_hidden(std::string_view name) { return !name.empty() && name[0] == '.'; }
bool is_recursive(std::string_view component) { return component == "**"; }

// The directory part and the last component, as a path split does it: the
// directory keeps no trailing slashes unless it is nothing but slashes.
std::pair<std::string, std::string> split_path(std::string_view p) {
    std::size_t slash = p.rfind('/');
    if (slash == std::string_view::npos) return {std::string(), std::string(p)};
    std::string head(p.substr(0, slash + 1));
    std::string tail(p.substr(slash + 1));
    if (head.find_first_not_of('/') != std::string::npos)
        while (!head.empty() && head.back() == '/') head.pop_back();
    return {head, tail};
}

std::string join_path(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool lexists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool is_dir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names in a directory ("" is the current one); only directories when
// `dironly`. A directory that cannot be read has no names.
std::vector<std::string> list_dir(const std::string& dir, bool dironly) {
    std::vector<std::string> names;
    const std::string where = dir.empty() ? "." : dir;
    DIR* d = ::opendir(where.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        if (dironly) {
            bool dir_entry = e->d_type == DT_DIR;
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) dir_entry = is_dir(join_path(where, std::string(name)));
            if (!dir_entry) continue;
        }
        names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

// Matches of a pattern component with wildcards in one directory.
std::vector<std::string> glob_in_dir(const std::string& dir, const std::string& pattern, bool dironly) {
    std::vector<std::string> out;
    const bool keep_hidden = is_hidden(pattern);
    for (std::string& name : list_dir(dir, dironly)) {
        if (!keep_hidden && is_hidden(name)) continue;
        if (fnmatch_component(name, pattern)) out.push_back(std::move(name));
    }
    return out;
}

// A literal last component: itself when it exists (an empty one stands for
// the directory itself).
std::vector<std::string> glob_literal(const std::string& dir, const std::string& name) {
    if (name.empty()) {
        if (is_dir(dir.empty() ? "." : dir)) return {name};
        return {};
    }
    if (lexists(join_path(dir, name))) return {name};
    return {};
}

using DirId = std::pair<dev_t, ino_t>;

bool dir_id(const std::string& p, DirId& id) {
    struct stat st;
    if (::stat(p.empty() ? "." : p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Every non-hidden name below `dir`, depth first, as paths relative to it.
void walk_dir(const std::string& dir, const std::string& rel, bool dironly, std::set<DirId>& on_path,
              std::vector<std::string>& out) {
    for (const std::string& name : list_dir(dir, dironly)) {
        if (is_hidden(name)) continue;
        const std::string rel_name = rel.empty() ? name : rel + "/" + name;
        out.push_back(rel_name);
        const std::string full = join_path(dir, name);
        DirId id;
        if (!dir_id(full, id) || on_path.count(id)) continue;
        on_path.insert(id);
        walk_dir(full, rel_name, dironly, on_path, out);
        on_path.erase(id);
    }
}

// "**": the directory itself (as "") and everything below it.
std::vector<std::string> glob_recursive(const std::string& dir, bool dironly) {
    std::vector<std::string> out{std::string()};
    std::set<DirId> on_path;
    DirId id;
    if (dir_id(dir, id)) on_path.insert(id);
    walk_dir(dir, std::string(), dironly, on_path, out);
    return out;
}

void iglob(const std::string& pattern, bool dironly, std::vector<std::string>& out) {
    auto [dirname, basename] = split_path(pattern);
    if (!has_magic(pattern)) {
        if (!basename.empty()) {
            if (lexists(pattern)) out.push_back(pattern);
        } else if (is_dir(dirname)) {
            out.push_back(pattern);
        }
        return;
    }
    if (dirname.empty()) {
        std::vector<std::string> names =
            is_recursive(basename) ? glob_recursive(std::string(), dironly) : glob_in_dir(std::string(), basename, dironly);
        for (std::string& n : names) out.push_back(std::move(n));
        return;
    }
    std::vector<std::string> dirs;
    if (dirname != pattern && has_magic(dirname))
        iglob(dirname, true, dirs);
    else
        dirs.push_back(dirname);
    for (const std::string& d : dirs) {
        std::vector<std::string> names;
        if (!has_magic(basename))
            names = glob_literal(d, basename);
        else if (is_recursive(basename))
            names = glob_recursive(d, dironly);
        else
            names = glob_in_dir(d, basename, dironly);
        for (const std::string& n : names) out.push_back(join_path(d, n));
    }
}

}  // namespace

bool fnmatch_component(std::string_view name, std::string_view pattern) {
    return platform::match_wildcard(name, pattern);
}

std::vector<std::string> glob_paths(std::string_view pattern) {
    std::vector<std::string> out;
    if (pattern.empty()) return out;
    iglob(std::string(pattern), false, out);
    // "**" on its own would list the current directory as "": not a match.
    if (is_recursive(pattern) && !out.empty() && out.front().empty()) out.erase(out.begin());
    return out;
}

namespace {

// The path made absolute against the current directory (as written when
// that fails).
std::filesystem::path absolute_path(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), ec);
    return ec ? std::filesystem::path(path) : p;
}

// The text of a path as a key: no trailing separators.
std::string path_key(const std::filesystem::path& path) {
    std::string key = path.string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

}  // namespace

std::string path_identity(const std::string& path) {
    const std::filesystem::path p = absolute_path(path);
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
    if (ec) resolved = p.lexically_normal();
    return path_key(resolved);
}

std::vector<std::string> collect_batch_inputs(const std::vector<std::string>& files,
                                              const std::vector<std::string>& patterns) {
    std::vector<std::string> collected(files.begin(), files.end());
    for (const std::string& pattern : patterns) {
        std::vector<std::string> matches = glob_paths(pattern);
        std::sort(matches.begin(), matches.end());
        if (matches.empty())
            write_stderr_line("warning: glob pattern " + platform::repr(pattern) + " matched no files");
        for (std::string& m : matches) collected.push_back(std::move(m));
    }
    // Every input that reaches a file already given is left out and named:
    // the same text again, another spelling of the path ("./a.cbl"), a
    // glob's match of a named file, a symbolic link to it.
    std::vector<std::string> kept;
    std::unordered_map<std::string, std::size_t> seen;  // identity -> position in `kept`
    std::unordered_set<std::string> texts;               // the paths as written so far
    std::string left_out;
    std::size_t left_out_count = 0;
    for (std::string& p : collected) {
        const auto [at, first] = seen.try_emplace(path_identity(p), kept.size());
        const bool new_text = texts.insert(p).second;
        if (first) {
            kept.push_back(std::move(p));
            continue;
        }
        left_out += std::string(left_out_count++ ? ", " : "") + platform::repr(p) +
                    (new_text ? " (the file of " + platform::repr(kept[at->second]) + ")" : " (given before)");
    }
    if (left_out_count)
        write_stderr_line("warning: " + std::to_string(left_out_count) +
                          " input(s) name a file already given and are left out: " + left_out);
    return kept;
}

}  // namespace trellan::cli
