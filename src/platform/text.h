// Text helpers shared by every layer. Text is UTF-8 in std::string; where the
// system counts characters (columns, offsets, lengths) it counts code points.
// Invalid UTF-8 never throws: a bad byte decodes as U+FFFD and counts as one
// character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::platform {

inline constexpr char32_t kReplacementChar = 0xFFFD;

struct Utf8Char {
    char32_t cp;      // decoded code point, U+FFFD for an invalid sequence
    std::size_t len;  // bytes consumed (>= 1 unless at end)
    bool valid;
};

// Decodes the code point starting at byte `pos` (pos < s.size()).
Utf8Char decode_utf8(std::string_view s, std::size_t pos);
void append_utf8(std::string& out, char32_t cp);
std::string encode_utf8(char32_t cp);
bool is_valid_utf8(std::string_view s);
// Copy of `s` with every invalid sequence replaced by U+FFFD.
std::string sanitize_utf8(std::string_view s);

std::size_t count_code_points(std::string_view s);
// Byte offset of code point number `index`; s.size() when past the end.
std::size_t byte_offset_of(std::string_view s, std::size_t index);
// Code points [start, start+count) of `s`.
std::string_view substr_code_points(std::string_view s, std::size_t start,
                                    std::size_t count = std::string_view::npos);
std::u32string to_u32(std::string_view s);
std::string from_u32(std::u32string_view s);

// Line boundaries: LF, CR, CRLF, VT, FF, U+001C..U+001E, U+0085, U+2028,
// U+2029. A text ending in a line break has no empty last line; the empty
// text has no lines. The views point into `text`.
bool is_line_break(char32_t cp);
std::vector<std::string_view> split_lines(std::string_view text);
// The same lines, each with its line break kept.
std::vector<std::string_view> split_lines_keep_ends(std::string_view text);
std::size_t count_lines(std::string_view text);
// One line of a text, cut as split_lines_keep_ends cuts it: bytes
// [begin, end) are its content, [end, next) its line break (empty on a last
// line without one).
struct LineSpan {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};
// The line that starts at byte `pos` (pos < text.size()); the lines of a text
// are walked with `for (pos = 0; pos < text.size(); pos = line.next)`.
LineSpan line_at(std::string_view text, std::size_t pos);

// White space for strip and split: the Unicode white-space set.
bool is_space(char32_t cp);
std::string_view strip(std::string_view s);
std::string_view lstrip(std::string_view s);
std::string_view rstrip(std::string_view s);
// Splits on runs of white space; no empty fields.
std::vector<std::string_view> split_ws(std::string_view s);
// Splits on every occurrence of `sep` (empty fields kept).
std::vector<std::string_view> split(std::string_view s, std::string_view sep);
std::string join(const std::vector<std::string>& parts, std::string_view sep);

// The prefix of a typed literal's text, upper case: "X" for X'4142', "NX"
// for nx"0041", likewise N, G, Z, U and B; empty for a plain literal and for
// any other text.
std::string typed_literal_prefix(std::string_view s);
// The length of the typed-literal prefix (X, N, NX, G, Z, U, B) that starts
// at byte `at` of `text` right before its opening quote, 0 when none does (a
// letter that ends a longer word is no prefix).
std::size_t typed_literal_prefix_at(std::string_view text, std::size_t at);
// A COBOL literal without its one enclosing pair of quotes: the text is
// trimmed (strip), and when it is at least two characters long and begins and
// ends with the same quote character (double quote or apostrophe), those two
// go. A national or DBCS literal (N'..', G'..') holds characters too: its
// prefix goes with the quotes. Any other typed literal (X'4142', Z'AB' ...)
// stands for bytes that are not its text: it comes back as written. Nothing
// inside is touched, so doubled quotes stay doubled; text that is not so
// enclosed comes back trimmed. The result views `s`.
std::string_view strip_literal_quotes(std::string_view s);
// `s` without every quote character (double quote or apostrophe) at its two
// ends, however many and whether paired or not; white space stays. The result
// views `s`.
std::string_view trim_quote_chars(std::string_view s);

// A hash of a short text (a data or procedure name) for the analyses'
// open-addressed name tables (platform/hash_table.h), eight bytes a step.
// Well mixed, and nothing more: it is never written anywhere, and a table
// still compares the texts. `fold` maps each eight-byte word before it is
// mixed in (the tail word is padded with zero bytes).
template <class Fold>
inline std::uint64_t short_text_hash(std::string_view s, Fold&& fold) {
    constexpr std::uint64_t kMul = 0x9e3779b97f4a7c15ULL;
    std::uint64_t h = s.size() * kMul;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, s.data() + i, 8);
        h = (h ^ fold(chunk)) * kMul;
        h ^= h >> 32;
    }
    // The last 0 to 7 bytes, as a little-endian load would give them, by
    // two overlapping loads (no call for a copy of unknown length).
    std::uint64_t tail = 0;
    const std::size_t rest = s.size() - i;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    if (rest >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + rest - 4, 4);
        tail = low | (std::uint64_t{high} << (8 * (rest - 4)));
    } else if (rest > 0) {
        tail = std::uint64_t{p[0]} | (std::uint64_t{p[rest / 2]} << (8 * (rest / 2))) |
               (std::uint64_t{p[rest - 1]} << (8 * (rest - 1)));
    }
    h = (h ^ fold(tail)) * kMul;
    return h ^ (h >> 29);
}
inline std::uint64_t short_text_hash(std::string_view s) {
    return short_text_hash(s, [](std::uint64_t w) { return w; });
}
// short_text_hash(upper(s)), with no text of its own when `s` is ASCII.
std::uint64_t short_text_hash_upper(std::string_view s);

// Full upper/lower-case mapping (ASCII fast path, ICU otherwise): "straße" -> "STRASSE".
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// The data name a reference starts with, upper-cased: "ws-key (1)" and
// "WS-KEY OF REC" give "WS-KEY".
std::string upper_head_word(std::string_view reference);
// Appends upper(s) to `out`, ASCII eight bytes a step, with no text of its own.
void append_upper(std::string& out, std::string_view s);
// ASCII-only upper-casing of one byte.
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// Equality after upper().
bool iequals(std::string_view a, std::string_view b);
bool starts_with_icase(std::string_view s, std::string_view prefix);

// Character classes, by Unicode properties for non-ASCII code points:
// alpha = general category L*; decimal = Numeric_Type Decimal; digit =
// Numeric_Type Decimal or Digit; numeric = any Numeric_Type; alnum = alpha
// or numeric.
bool is_alpha(char32_t cp);
bool is_decimal(char32_t cp);
bool is_digit(char32_t cp);
bool is_numeric(char32_t cp);
bool is_alnum(char32_t cp);
bool is_upper(char32_t cp);
bool is_lower(char32_t cp);
// Every code point of a non-empty text passes the test.
bool all_digits(std::string_view s);     // is_digit
bool all_decimal(std::string_view s);    // is_decimal
bool all_alpha(std::string_view s);
bool all_alnum(std::string_view s);
// ASCII-only tests, for hot paths that scan bytes.
inline bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool ascii_alnum(char c) { return ascii_digit(c) || ascii_alpha(c); }
// True when no byte of `s` is outside ASCII (scanned a word at a time).
bool all_ascii(std::string_view s);
// Byte scans eight bytes at a time: the eight bytes at `p`, and whether one
// of them is `b`. Setting 0x20 in every byte first (w | kWordCaseBit) folds
// ASCII letters to lower case, so word_has_byte(w | kWordCaseBit, 'c')
// finds a C in either case.
inline constexpr std::uint64_t kWordCaseBit = 0x2020202020202020ULL;
inline std::uint64_t load_word(const char* p) {
    std::uint64_t w;
    __builtin_memcpy(&w, p, 8);
    return w;
}
// The high bit of every byte of `w` from 'a' to 'z' (adding 0x80 - 'a' sets
// the high bit of a byte from 'a' up, adding 0x80 - 'z' - 1 that of a byte
// past 'z'); meaningful for ASCII bytes. Subtracting the result >> 2 (0x20 a
// byte) upper-cases those letters.
inline constexpr std::uint64_t word_lower_case_bits(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t from_a = w + kOnes * (0x80 - 'a');
    const std::uint64_t past_z = w + kOnes * (0x80 - 'z' - 1);
    return from_a & ~past_z & (kOnes * 0x80);
}
static_assert(word_lower_case_bits(0x4060617a7b5a41ULL) == 0x0000008080000000ULL);
inline bool word_has_byte(std::uint64_t w, unsigned char b) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t t = w ^ (kOnes * b);
    return ((t - kOnes) & ~t & (kOnes * 0x80)) != 0;
}

// The quoted form of a text as messages show it: single quotes, or double
// quotes when the text holds ' and no "; backslash and the chosen quote
// escaped; \n \r \t short escapes; other non-printable characters as \xNN,
// \uNNNN or \UNNNNNNNN.
std::string repr(std::string_view s);

// Checked conversion of a text of ASCII digits (optional sign) to an integer.
// Returns false when the text is not an integer or does not fit.
bool parse_int64(std::string_view s, std::int64_t& out);
// Saturating arithmetic for sizes computed from source text.
std::int64_t sat_add(std::int64_t a, std::int64_t b);
std::int64_t sat_mul(std::int64_t a, std::int64_t b);

// The shortest text that reads back as `v`, written the way the JSON writer
// and messages show floats: "1.0", "0.1", "1e-05", "1e+16", "-0.0"; "nan",
// "inf" and "-inf" for the special values.
std::string float_repr(double v);
// The same text written to `buf` (at least kFloatReprMax bytes); returns its length.
inline constexpr std::size_t kFloatReprMax = 32;
std::size_t float_repr_to(char* buf, double v);

}  // namespace trellan::platform
