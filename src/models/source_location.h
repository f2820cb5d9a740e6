// Position of a token, a lexer error or a node in the text that was read.
#pragma once

#include <cstdint>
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

}  // namespace trellan::models
