// Position of a token, a lexer error or a node in the text that was read.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::models {

// The path of the file a location's text came from, when that is not the
// file being parsed (text spliced in from a copybook). Every path is held
// once per process, so a location copies a pointer, never text, and two
// equal paths are the same object. It reads like an optional text.
class SourceFile {
public:
    SourceFile() = default;
    SourceFile(std::nullopt_t) {}
    SourceFile(std::string_view path);
    SourceFile(const std::string& path) : SourceFile(std::string_view(path)) {}
    SourceFile(const char* path) : SourceFile(std::string_view(path)) {}

    bool has_value() const noexcept { return path_ != nullptr; }
    explicit operator bool() const noexcept { return path_ != nullptr; }
    const std::string& operator*() const noexcept { return *path_; }
    const std::string* operator->() const noexcept { return path_; }
    // Throws std::bad_optional_access when no file is set.
    const std::string& value() const;
    void reset() noexcept { path_ = nullptr; }

    bool operator==(const SourceFile& other) const noexcept { return path_ == other.path_; }

private:
    const std::string* path_ = nullptr;
};

struct SourceLocation {
    std::int64_t line = 0;
    std::int64_t column = 0;
    std::optional<std::int64_t> length;
    // Set only for text that came from a copybook: its path as found.
    SourceFile file;

    SourceLocation() = default;
    SourceLocation(std::int64_t line_, std::int64_t column_,
                   std::optional<std::int64_t> length_ = std::nullopt, SourceFile file_ = {})
        : line(line_), column(column_), length(length_), file(file_) {}

    bool operator==(const SourceLocation&) const = default;

    // {"line", "column"} plus "length" whenever it is set (0 included),
    // then "file" when it is set.
    platform::Json to_dict() const;
    void write_dict(platform::JsonSink& out) const;
    // "Line 7, Column 1 (length 12)", then " in CUSTREC.cpy" when a file is
    // set.
    std::string str() const;
    // "SourceLocation(line=7, column=1, length=12)", with ", file=..."
    // before the parenthesis when a file is set.
    std::string repr() const;
    // The line for a message: "7", or "7 of CUSTREC.cpy" for copybook text,
    // so that " at line " + line_text() names where the text is.
    std::string line_text() const;
};

// A node's location, held in 24 bytes instead of the 48 of an optional
// SourceLocation: line, column and length as 32-bit numbers with presence
// bits beside them. A value outside 0..4294967295 (a document loaded from
// outside may carry any number) is kept whole in a copy of its own, so that
// what is read back is always what was stored. Reads and assigns like
// std::optional<SourceLocation>; the value is handed out by value (`->`
// reaches its fields through a temporary), so a field cannot be changed in
// place: assign a whole location.
class NodeLocation {
public:
    NodeLocation() noexcept = default;
    NodeLocation(std::nullopt_t) noexcept {}
    NodeLocation(const SourceLocation& location) { set(location); }
    NodeLocation(const std::optional<SourceLocation>& location) {
        if (location) set(*location);
    }
    NodeLocation(const NodeLocation& other) { copy_from(other); }
    NodeLocation(NodeLocation&& other) noexcept { take_from(other); }
    NodeLocation& operator=(const NodeLocation& other) {
        if (this != &other) {
            reset();
            copy_from(other);
        }
        return *this;
    }
    NodeLocation& operator=(NodeLocation&& other) noexcept {
        if (this != &other) {
            reset();
            take_from(other);
        }
        return *this;
    }
    NodeLocation& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }
    NodeLocation& operator=(const SourceLocation& location) {
        reset();
        set(location);
        return *this;
    }
    NodeLocation& operator=(const std::optional<SourceLocation>& location) {
        reset();
        if (location) set(*location);
        return *this;
    }
    ~NodeLocation() { reset(); }

    bool has_value() const noexcept { return (bits_ & kPresent) != 0; }
    explicit operator bool() const noexcept { return has_value(); }
    // The location; undefined when there is none (as for std::optional).
    SourceLocation operator*() const {
        if (bits_ & kWide) return *wide_;
        return SourceLocation(line_, column_,
                              (bits_ & kHasLength) ? std::optional<std::int64_t>(length_) : std::nullopt, file_);
    }
    // Throws std::bad_optional_access when there is none.
    SourceLocation value() const {
        if (!has_value()) throw std::bad_optional_access();
        return **this;
    }
    SourceLocation value_or(const SourceLocation& fallback) const { return has_value() ? **this : fallback; }
    void reset() noexcept;

    struct Arrow {
        SourceLocation location;
        const SourceLocation* operator->() const noexcept { return &location; }
    };
    Arrow operator->() const { return Arrow{**this}; }

    operator std::optional<SourceLocation>() const {
        return has_value() ? std::optional<SourceLocation>(**this) : std::nullopt;
    }

    // The fields without building the whole location (the location must be set).
    std::int64_t line() const noexcept { return (bits_ & kWide) ? wide_->line : line_; }
    std::int64_t column() const noexcept { return (bits_ & kWide) ? wide_->column : column_; }

    friend bool operator==(const NodeLocation& a, const NodeLocation& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a.has_value() || *a == *b;
    }
    friend bool operator==(const NodeLocation& a, const std::optional<SourceLocation>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a.has_value() || *a == *b;
    }
    friend bool operator==(const NodeLocation& a, const SourceLocation& b) { return a.has_value() && *a == b; }
    friend bool operator==(const NodeLocation& a, std::nullopt_t) noexcept { return !a.has_value(); }

    // The location's document (SourceLocation::write_dict); the caller
    // writes null when there is none.
    void write_dict(platform::JsonSink& out) const;

private:
    static constexpr std::uint32_t kPresent = 1;
    static constexpr std::uint32_t kHasLength = 2;
    static constexpr std::uint32_t kWide = 4;

    static bool fits(std::int64_t value) noexcept {
        return value >= 0 && value <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
    }
    void set(const SourceLocation& location);
    void copy_from(const NodeLocation& other);
    void take_from(NodeLocation& other) noexcept;

    std::uint32_t line_ = 0;
    std::uint32_t column_ = 0;
    std::uint32_t length_ = 0;
    std::uint32_t bits_ = 0;
    union {
        SourceFile file_{};      // the compact form's file
        SourceLocation* wide_;  // owned, in the wide form
    };
};

// Member "location": the location's document or null.
void write_location(platform::JsonSink& out, const NodeLocation& location);

}  // namespace trellan::models
