// Byte-level scanning primitives shared by the COPY and REPLACE passes.
//
// Texts are UTF-8; ASCII bytes are tested directly and only non-ASCII
// sequences are decoded. Line breaks follow the one rule of platform/text.h
// (LF, CR, CR LF, VT, FF, U+001C..U+001E, U+0085, U+2028, U+2029), so every
// line number these passes report names the same line as the lexer's tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::preprocess::scan {

// Byte length of the line break that starts at byte `i` of `s` (CR LF is one
// break of two bytes), or 0 when no line break starts there.
std::size_t line_break_length(std::string_view s, std::size_t i);

// Cheap filter: false for a byte that can never begin a line break (printable
// ASCII); true for control and non-ASCII bytes, which need the full test.
inline bool may_start_line_break(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u >= 0x80;
}

// Number of line breaks in `s`.
std::size_t count_line_breaks(std::string_view s);

// Code point starting at byte `i` (i < s.size()); `len` receives its byte
// length. An invalid byte decodes as U+FFFD of length 1.
char32_t code_point_at(std::string_view s, std::size_t i, std::size_t& len);
inline char32_t code_point_at(std::string_view s, std::size_t i) {
    std::size_t len;
    return code_point_at(s, i, len);
}

// Code point that ends just before byte `i`, or 0 when i is 0.
char32_t code_point_before(std::string_view s, std::size_t i);

// Byte length of the code point at `i` (1 for ASCII and for invalid bytes).
std::size_t code_point_length(std::string_view s, std::size_t i);

// Letter or digit in the Unicode sense (alphabetic or numeric).
bool is_letter_or_digit(char32_t cp);
// Unicode white space.
bool is_white_space(char32_t cp);

// When `keyword` (ASCII upper case) stands at byte `i` of `s`, compared
// without regard to case, returns the number of bytes it occupies there;
// otherwise returns 0.
std::size_t match_keyword_icase(std::string_view s, std::size_t i, std::string_view keyword);

// `needle` (ASCII upper case) occurs somewhere in `s`, compared without
// regard to case. Its first letter must be one that only the two ASCII
// letters upper-case to (true of C and R, not of S or I).
bool contains_icase(std::string_view s, std::string_view needle);

// The first byte at or after `from` where `needle` (as for contains_icase)
// occurs in `s`, compared without regard to case; npos when it does not.
std::size_t find_icase(std::string_view s, std::size_t from, std::string_view needle);

// The first byte at or after `from` that is the ASCII letter `lower` in
// either case (sixteen bytes at a time), or s.size() when none is.
std::size_t find_letter_either_case(std::string_view s, std::size_t from, char lower);

// Number of code points in s[from, to).
std::size_t count_chars(std::string_view s, std::size_t from, std::size_t to);

// Line of a byte offset, from the offsets of the last byte of every line
// break in ascending order: one more than the number of entries not greater
// than `index`.
std::size_t line_of(std::size_t index, const std::vector<std::size_t>& newline_positions);

// Offsets of the last byte of every line break of `s`, ascending.
std::vector<std::size_t> newline_positions(std::string_view s);

// Appends `text` to `out` with every character other than a line break
// replaced by one space; line breaks are copied, so the blanked text keeps
// its line and column footprint.
void append_blanked(std::string& out, std::string_view text);

// Appends `piece` to `out`, where a pass may have removed text between a
// lone carriage return and a line feed: were they to meet, they would form
// one CR LF break and a line would be lost, so a space is put between them.
inline void append_keeping_lines(std::string& out, std::string_view piece) {
    if (!piece.empty() && piece.front() == '\n' && !out.empty() && out.back() == '\r') out.push_back(' ');
    out.append(piece);
}

// Moves a line-counting cursor forward: the line of byte `target`, counting
// from (`pos`, `line`), which are updated. `target` must not be below `pos`.
std::size_t advance_line_counter(std::string_view s, std::size_t& pos, std::size_t& line,
                                 std::size_t target);

// Calls fn(content, terminator) for every line of `s`: `content` is the line
// without its break, `terminator` the break itself (empty for the last
// line). A text that ends with a line break has a last, empty line; the
// empty text is one empty line. Concatenating content and terminator of
// every line gives `s` back.
template <class Fn>
void for_each_line(std::string_view s, Fn&& fn) {
    std::size_t start = 0;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const std::size_t br = may_start_line_break(s[i]) ? line_break_length(s, i) : 0;
        if (br == 0) {
            ++i;
            continue;
        }
        fn(s.substr(start, i - start), s.substr(i, br));
        i += br;
        start = i;
    }
    fn(s.substr(start), std::string_view());
}

}  // namespace trellan::preprocess::scan
