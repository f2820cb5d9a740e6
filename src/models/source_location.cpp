/*
 * Stores source positions compactly and renders them as JSON or message text. File paths are
 * interned in one process-wide pool, so a SourceFile is a single pointer and equality is a pointer
 * comparison. NodeLocation keeps 32-bit fields when every value fits and otherwise owns a heap
 * SourceLocation; the kWide bit says which union member is live, and set, copy, move and reset all
 * depend on it.
 */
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
    // Held across lookup and insertion, so concurrent parses cannot modify the set at once.
    // Reading a path later needs no lock, as its string stays put.
    std::lock_guard<std::mutex> lock(pool.mutex);
    // emplace returns the existing entry for a path already pooled, which gives equal paths the
    // same address.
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
    // Tests presence, not value, so a length of 0 is still written.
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

// Expects an object that owns no wide copy, as in a constructor or after reset(); an earlier one
// would be overwritten without being deleted.
void NodeLocation::set(const SourceLocation& location) {
    const bool compact = fits(location.line) && fits(location.column) && (!location.length || fits(*location.length));
    if (!compact) {
        wide_ = new SourceLocation(location);
        bits_ = kPresent | kWide;
        return;
    }
    line_ = static_cast<std::uint32_t>(location.line);
    column_ = static_cast<std::uint32_t>(location.column);
    length_ = location.length ? static_cast<std::uint32_t>(*location.length) : 0;
    file_ = location.file;
    bits_ = kPresent | (location.length ? kHasLength : 0);
}

void NodeLocation::reset() noexcept {
    // Must run before bits_ is cleared, since the flag is the sole record that wide_ is owned.
    if (bits_ & kWide) delete wide_;
    line_ = column_ = length_ = bits_ = 0;
    file_ = SourceFile();
}

// Like set(), needs an empty target. A wide source is cloned, so each object deletes its own copy.
void NodeLocation::copy_from(const NodeLocation& other) {
    if (other.bits_ & kWide) {
        wide_ = new SourceLocation(*other.wide_);
    } else {
        file_ = other.file_;
    }
    line_ = other.line_;
    column_ = other.column_;
    length_ = other.length_;
    bits_ = other.bits_;
}

void NodeLocation::take_from(NodeLocation& other) noexcept {
    if (other.bits_ & kWide) {
        wide_ = other.wide_;
    } else {
        file_ = other.file_;
    }
    line_ = other.line_;
    column_ = other.column_;
    length_ = other.length_;
    bits_ = other.bits_;
    // Clearing the bits gives up ownership of wide_, so the source's destructor does not delete
    // what now belongs here.
    other.bits_ = 0;
    other.file_ = SourceFile();
}

void write_location(platform::JsonSink& out, const NodeLocation& location) {
    out.key("location");
    if (location)
        location.write_dict(out);
    else
        out.null();
}

void NodeLocation::write_dict(platform::JsonSink& out) const {
    if (bits_ & kWide) {
        wide_->write_dict(out);
        return;
    }
    out.begin_object();
    out.member("line", static_cast<std::int64_t>(line_));
    out.member("column", static_cast<std::int64_t>(column_));
    // The flag separates a stored length of 0 from no length, as length_ is 0 in both cases.
    if (bits_ & kHasLength) out.member("length", static_cast<std::int64_t>(length_));
    if (file_) out.member("file", *file_);
    out.end_object();
}

}  // namespace trellan::models
