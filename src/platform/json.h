// The JSON value model (insertion-ordered) and the one writer every document
// goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/errors.h"

namespace trellan::platform {

using Json = nlohmann::ordered_json;

// indent none: one line, ", " and ": " separators.
// indent n: one member per line, n spaces per level (n <= 0: line breaks,
// no indentation), ": " after keys, no trailing spaces.
// Empty containers are "[]" / "{}". Output is ASCII: \uXXXX (lower-case hex,
// surrogate pairs above the BMP), short escapes \b \f \n \r \t \" \\.
// Invalid UTF-8 in a text is written as U+FFFD. Floats: shortest text that
// reads back, integral values with ".0", exponent form below 1e-4 and from
// 1e16 up ("1e-05", "1e+16"); NaN and infinities as NaN, Infinity, -Infinity.
// No trailing newline.
std::string write_json(const Json& value, std::optional<int> indent = std::nullopt);
// Minimal separators "," and ":" on one line.
std::string write_json_compact(const Json& value);
// Appending forms of the above, for writers that build a larger text.
void write_json_to(std::string& out, const Json& value, std::optional<int> indent = std::nullopt);

// One string or float as write_json writes it (appended).
void append_json_string(std::string& out, std::string_view s);
// Whether a string is written as it stands between its quotes (printable
// ASCII without '"' and '\\').
bool is_plain_json_text(std::string_view s);
// The length of the longest start of `s` written as it stands (s.size() for
// a plain text). Looks at 16 or 32 bytes at a time where the processor can.
std::size_t plain_json_prefix(std::string_view s);
// The most bytes one character's escape takes (a surrogate pair).
inline constexpr std::size_t kJsonEscapeMax = 12;
// Writes the escape of the character that starts at s[pos] (a byte that is
// not plain) to `out`, which has room for kJsonEscapeMax bytes; moves `pos`
// past the character and returns the bytes written.
std::size_t escape_json_char(std::string_view s, std::size_t& pos, char* out);
void append_json_float(std::string& out, double v);
// The same float written to `out` (room for kJsonFloatMax bytes); returns
// its length.
inline constexpr std::size_t kJsonFloatMax = 32;
std::size_t json_float_to(char* out, double v);

// Parses a JSON text; throws JsonParseError on bad syntax or nesting deeper
// than max_depth. An integer that fits no 64-bit integer keeps its text as
// written (a number-text value, see below), never a rounded double.
Json read_json(std::string_view text, int max_depth = 512);

// A number kept as its text: a binary value of this subtype whose bytes are
// the number as written. The writers put the text back unchanged.
inline constexpr std::uint8_t kNumberTextSubtype = 0x4e;
Json number_text(std::string_view digits);
// The text of a number-text value; empty for any other value.
std::string_view number_text_of(const Json& value);

}  // namespace trellan::platform
