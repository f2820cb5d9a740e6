#include "models/source_location.h"

#include <memory>
#include <mutex>
#include <unordered_set>

namespace trellan::models {

namespace {

// The process's file paths. Entries are never removed: a location may
// outlive the parse that made it. Nodes of the set keep their addresses.
struct PathPool {
    std::mutex mutex;
    std::unordered_set<std::string> paths;
};

PathPool& path_pool() {
    static PathPool* pool = new PathPool();  // never destroyed: locations in static objects stay valid
    return *pool;
}

}  // namespace

SourceFile::SourceFile(std::string_view path) {
    PathPool& pool = path_pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    path_ = &*pool.paths.emplace(path).first;
}

const std::string& SourceFile::value() const {
    if (!path_) throw std::bad_optional_access();
    return *path_;
}

platform::Json SourceLocation::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

void SourceLocation::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("line", line);
    out.member("column", column);
    if (length) out.member("length", *length);
    if (file) out.member("file", *file);
    out.end_object();
}

std::string SourceLocation::str() const {
    std::string s = "Line " + std::to_string(line) + ", Column " + std::to_string(column);
    if (length) s += " (length " + std::to_string(*length) + ")";
    if (file) s += " in " + *file;
    return s;
}

std::string SourceLocation::repr() const {
    std::string s = "SourceLocation(line=" + std::to_string(line) + ", column=" + std::to_string(column) +
                    ", length=" + (length ? std::to_string(*length) : std::string("None"));
    if (file) s += ", file=" + *file;
    return s + ")";
}

std::string SourceLocation::line_text() const {
    std::string s = std::to_string(line);
    if (file) s += " of " + *file;
    return s;
}

}  // namespace trellan::models
