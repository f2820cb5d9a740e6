// Position of a token, a lexer error or a node in the text that was read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::models {

struct SourceLocation {
    std::int64_t line = 0;
    std::int64_t column = 0;
    std::optional<std::int64_t> length;

    SourceLocation() = default;
    SourceLocation(std::int64_t line_, std::int64_t column_,
                   std::optional<std::int64_t> length_ = std::nullopt)
        : line(line_), column(column_), length(length_) {}

    bool operator==(const SourceLocation&) const = default;

    // {"line", "column"} plus "length" whenever it is set (0 included).
    platform::Json to_dict() const;
    void write_dict(platform::JsonSink& out) const;
    // "Line 7, Column 1 (length 12)"
    std::string str() const;
    // "SourceLocation(line=7, column=1, length=12)"
    std::string repr() const;
};

}  // namespace trellan::models
