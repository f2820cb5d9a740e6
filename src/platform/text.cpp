/*
 * Turns UTF-8 text into code points, lines, words, numbers and case-mapped or quoted strings.
 * decode_utf8 underlies the non-ASCII paths: callers advance by the len it returns, which is at
 * least 1 while bytes remain, so their loops end even on ill-formed input. ASCII takes byte or
 * eight-byte-word shortcuts, and ICU is reached just for case mapping and properties beyond ASCII.
 * Functions that give back string_view return slices of their argument, whose storage must outlive
 * the result. Between calls the code keeps constant lookup tables and one ICU case map, opened at
 * first use.
 */
#include "platform/text.h"

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace trellan::platform {

namespace {

inline bool is_cont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length in bytes of the longest run of ASCII bytes starting at `pos`.
inline std::size_t ascii_run(std::string_view s, std::size_t pos) {
    std::size_t i = pos;
    const std::size_t n = s.size();
    // Tests eight bytes at once: a set high bit in the word means a non-ASCII byte. The byte loop
    // below then finds where exactly, and also covers a tail shorter than eight. memcpy makes the
    // load valid at an unaligned address.
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL) break;
        i += 8;
    }
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i - pos;
}

}  // namespace

bool all_ascii(std::string_view s) { return ascii_run(s, 0) == s.size(); }

// Decoding follows the "maximal subpart" practice: an ill-formed sequence is
// replaced by one U+FFFD for its longest valid prefix (at least one byte), so
// counts agree with decoders that replace.
Utf8Char decode_utf8(std::string_view s, std::size_t pos) {
    const std::size_t n = s.size();
    // At or past the end the length is 0, the one case in which a caller's position would not
    // move; the loops here test the position first.
    if (pos >= n) return {kReplacementChar, 0, false};
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. They fall
    // to the last branch, as do stray continuation bytes and 0xF5 upwards, and count as one bad
    // byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // The narrowed second-byte range rejects overlong forms after 0xE0 and, after 0xED, the
        // surrogates U+D800 to U+DFFF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        // After 0xF0 this excludes overlong forms; after 0xF4 it stops at U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {kReplacementChar, 1, false};
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        if (pos + i >= n) return {kReplacementChar, i, false};
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // On failure i is the number of bytes accepted so far, and the offending byte is left for
        // the next call. For E2 82 41 the third byte fails at i = 2, so the result is U+FFFD with
        // length 2, and 'A' is then decoded by itself.
        if (i == 1 ? (b < lo || b > hi) : !is_cont(b)) return {kReplacementChar, i, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1, true};
}

void append_utf8(std::string& out, char32_t cp) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so U+FFFD is written instead and
    // what is appended is well-formed. Example for the three-byte case: U+20AC gives E2 82 AC.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode_utf8(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        i += ascii_run(s, i);
        if (i >= s.size()) break;
        Utf8Char c = decode_utf8(s, i);
        if (!c.valid) return false;
        i += c.len;
    }
    return true;
}

// The result is well-formed UTF-8. It can be longer than the input, since one bad byte becomes the
// three bytes of U+FFFD, so the reserve is a starting size and not a bound.
std::string sanitize_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t run = ascii_run(s, i);
        out.append(s.data() + i, run);
        i += run;
        if (i >= s.size()) break;
        Utf8Char c = decode_utf8(s, i);
        if (c.valid)
            out.append(s.data() + i, c.len);
        else
            append_utf8(out, kReplacementChar);
        i += c.len;
    }
    return out;
}

// An ill-formed sequence counts as one, so the count equals the length of to_u32 for the same
// text.
std::size_t count_code_points(std::string_view s) {
    std::size_t count = 0, i = 0;
    while (i < s.size()) {
        std::size_t run = ascii_run(s, i);
        count += run;
        i += run;
        if (i >= s.size()) break;
        i += decode_utf8(s, i).len;
        ++count;
    }
    return count;
}

// Walks from the start, so the cost grows with index. An index beyond the text yields s.size(),
// which keeps the substr calls in substr_code_points in range.
std::size_t byte_offset_of(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    while (index > 0 && i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        i += b < 0x80 ? 1 : decode_utf8(s, i).len;
        --index;
    }
    return i;
}

std::string_view substr_code_points(std::string_view s, std::size_t start, std::size_t count) {
    const std::size_t b = byte_offset_of(s, start);
    std::string_view rest = s.substr(b);
    if (count == std::string_view::npos) return rest;
    // The second offset is counted within rest, so both start and count are in code points; for
    // "aéb" with start 1 and count 1 the slice is the two bytes of é.
    return rest.substr(0, byte_offset_of(rest, count));
}

// Ill-formed sequences become U+FFFD, so from_u32 restores the original bytes only when the input
// was valid. The reserve suffices because a code point takes at least one byte.
std::u32string to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        Utf8Char c = decode_utf8(s, i);
        out.push_back(c.cp);
        i += c.len;
    }
    return out;
}

std::string from_u32(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) append_utf8(out, cp);
    return out;
}

// --- lines --------------------------------------------------------------

bool is_line_break(char32_t cp) {
    switch (cp) {
        case 0x0A: case 0x0B: case 0x0C: case 0x0D:
        case 0x1C: case 0x1D: case 0x1E:
        case 0x85: case 0x2028: case 0x2029:
            return true;
        default:
            return false;
    }
}

namespace {

// Byte length of the line break at `i`, or 0 when none starts there.
inline std::size_t break_len(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    switch (b) {
        case 0x0A: case 0x0B: case 0x0C: case 0x1C: case 0x1D: case 0x1E:
            return 1;
        case 0x0D:
            // CR LF is one break of two bytes; taking CR alone would produce an extra empty line.
            return (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
        // 0xC2 and 0xE2 also begin many ordinary characters, so the following bytes decide: C2 85
        // is U+0085, and E2 80 A8 and E2 80 A9 are U+2028 and U+2029. Anything else gives 0 and
        // the search goes on.
        case 0xC2:
            return (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) ? 2 : 0;
        case 0xE2:
            if (i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
                const auto b2 = static_cast<unsigned char>(s[i + 2]);
                if (b2 == 0xA8 || b2 == 0xA9) return 3;
            }
            return 0;
        default:
            return 0;
    }
}

// Bytes that may start a line break.
struct BreakTable {
    std::array<bool, 256> t{};
    constexpr BreakTable() {
        for (int c : {0x0A, 0x0B, 0x0C, 0x0D, 0x1C, 0x1D, 0x1E, 0xC2, 0xE2}) t[c] = true;
    }
};
constexpr BreakTable kBreakStart;

// True when one of the eight bytes may start a line break: a byte below
// 0x1F or one with the high bit set.
inline bool word_may_break(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    // Subtracting 0x1F from a byte below it sets that byte's high bit: 0x0A - 0x1F leaves 0xEB. OR
    // with w adds the bytes that had it already. A borrow can disturb the byte above, but it
    // arises only from a byte that is itself a hit, so the answer for the word as a whole stays
    // right.
    return ((w - kOnes * 0x1F) | w) & kHigh;
}

// The first line break at or after byte `i`: its position (text.size() when
// there is none) and, in `len`, its length in bytes.
inline std::size_t find_break(std::string_view text, std::size_t i, std::size_t& len) {
    const std::size_t n = text.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time: a signed compare with 0x1F marks the bytes
    // below it and the bytes with the high bit set, the only ones that may
    // start a line break; each mark is then looked at in turn.
    const __m128i limit = _mm_set1_epi8(0x1F);
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, limit)));
        while (mask != 0) {
            // The lowest set bit is the earliest marked byte, so candidates are tried in text
            // order. break_len gets the whole text and not the block, so a break that straddles
            // the sixteen-byte boundary is measured in full.
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (kBreakStart.t[static_cast<unsigned char>(text[at])]) {
                len = break_len(text, at);
                if (len != 0) return at;
            }
            // Clears the lowest set bit, moving on to the next candidate after a false one such as
            // a tab or an accented letter.
            mask &= mask - 1;
        }
        i += 16;
    }
#endif
    // With SSE2 this handles the last fewer than sixteen bytes, otherwise the whole text. A word
    // that may hold a break is stepped through byte by byte, and the word test is repeated from
    // each new position.
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            if (!word_may_break(w)) {
                i += 8;
                continue;
            }
        }
        if (kBreakStart.t[static_cast<unsigned char>(text[i])]) {
            len = break_len(text, i);
            if (len != 0) return i;
        }
        ++i;
    }
    len = 0;
    return n;
}

// Calls emit(start, end without the break, end with the break) for each line. Empty text gives no
// line, and a break at the very end opens no further one: "a\n\nb" gives "a", "" and "b", while
// "a\n" gives only "a". Each round moves forward because an empty line still has a break of at
// least one byte.
template <class F>
void for_each_line(std::string_view text, F&& emit) {
    const std::size_t n = text.size();
    std::size_t start = 0;
    while (start < n) {
        std::size_t bl = 0;
        const std::size_t b = find_break(text, start, bl);
        emit(start, b, b + bl);
        start = b + bl;
    }
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> out;
    for_each_line(text, [&](std::size_t b, std::size_t e, std::size_t) { out.push_back(text.substr(b, e - b)); });
    return out;
}

std::vector<std::string_view> split_lines_keep_ends(std::string_view text) {
    std::vector<std::string_view> out;
    for_each_line(text, [&](std::size_t b, std::size_t, std::size_t e) { out.push_back(text.substr(b, e - b)); });
    return out;
}

// Takes pos as the start of the line and does not look back, so a pos in mid-line yields the rest
// of that line. The third value includes the break and is where the next call should begin.
LineSpan line_at(std::string_view text, std::size_t pos) {
    std::size_t bl = 0;
    const std::size_t b = find_break(text, pos, bl);
    return {pos, b, b + bl};
}

std::size_t count_lines(std::string_view text) {
    std::size_t n = 0;
    for_each_line(text, [&](std::size_t, std::size_t, std::size_t) { ++n; });
    return n;
}

// --- white space ------------------------------------------------------

bool is_space(char32_t cp) {
    // Beyond tab to CR and the blank, the ASCII set includes the separators 0x1C to 0x1F.
    // ascii_space repeats this test for bytes, so the two must be changed together.
    if (cp < 0x80) return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20);
    switch (cp) {
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

namespace {

inline bool ascii_space(unsigned char b) { return (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20); }

// Byte length of the white-space character ending at `end` (exclusive), or 0.
inline std::size_t space_before(std::string_view s, std::size_t end) {
    const auto b = static_cast<unsigned char>(s[end - 1]);
    if (b < 0x80) return ascii_space(b) ? 1 : 0;
    if (!is_cont(b)) return 0;
    std::size_t start = end - 1;
    std::size_t steps = 0;
    while (start > 0 && is_cont(static_cast<unsigned char>(s[start])) && steps < 3) {
        --start;
        ++steps;
    }
    Utf8Char c = decode_utf8(s, start);
    // The decoded character must stop exactly at end; otherwise the trailing bytes are stray
    // continuation bytes, which are not white space and stay in the text.
    if (!c.valid || start + c.len != end) return 0;
    return is_space(c.cp) ? c.len : 0;
}

// Needs i < s.size(). Ill-formed bytes give 0, so stripping stops at them and split_ws keeps them
// inside a word.
inline std::size_t space_at(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return ascii_space(b) ? 1 : 0;
    Utf8Char c = decode_utf8(s, i);
    return (c.valid && is_space(c.cp)) ? c.len : 0;
}

}  // namespace

std::string_view lstrip(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t l = space_at(s, i);
        if (!l) break;
        i += l;
    }
    return s.substr(i);
}

std::string_view rstrip(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0) {
        std::size_t l = space_before(s, e);
        if (!l) break;
        e -= l;
    }
    return s.substr(0, e);
}

std::string_view strip(std::string_view s) { return rstrip(lstrip(s)); }

// Returns the length of the prefix at `at`, or 0. The character before must not be a letter,
// digit, '-' or '_', so the tail of a longer word does not count: in AX"41" position 1 gives 0,
// while X"41" at position 0 gives 1. The closing quote is not looked for.
std::size_t typed_literal_prefix_at(std::string_view text, std::size_t at) {
    if (at > 0 && (ascii_alnum(text[at - 1]) || text[at - 1] == '-' || text[at - 1] == '_')) return 0;
    std::size_t q = at;
    while (q < text.size() && q - at < 2 && ascii_alpha(text[q])) ++q;
    if (q == at || q >= text.size() || (text[q] != '"' && text[q] != '\'')) return 0;
    const char a = ascii_upper(text[at]);
    // NX is the one two-letter prefix. Asking at its X gives 0, because the N before it fails the
    // first test.
    if (q - at == 2) return a == 'N' && ascii_upper(text[at + 1]) == 'X' ? 2 : 0;
    return a == 'X' || a == 'N' || a == 'G' || a == 'Z' || a == 'U' || a == 'B' ? 1 : 0;
}

// Unlike typed_literal_prefix_at, this requires the stripped text to end with the same quote that
// follows the prefix, and returns the prefix in upper case: nx'0041' gives "NX". Only the opening
// and the last quote are compared, not the text between them.
std::string typed_literal_prefix(std::string_view s) {
    const std::string_view t = strip(s);
    std::size_t q = 0;
    while (q < t.size() && q < 2 && ascii_alpha(t[q])) ++q;
    // q + 2 leaves room for two separate quote characters; without it X" would pass, its single
    // quote serving as both ends.
    if (q == 0 || q + 2 > t.size() || (t[q] != '"' && t[q] != '\'') || t.back() != t[q]) return {};
    std::string prefix(t.substr(0, q));
    for (char& c : prefix) c = ascii_upper(c);
    static constexpr std::string_view kPrefixes[] = {"X", "N", "NX", "G", "Z", "U", "B"};
    for (const std::string_view known : kPrefixes)
        if (prefix == known) return prefix;
    return {};
}

// Removes one matching pair of quotes, together with an N or G prefix if present; other prefixes
// leave the text as it is, so X"41" comes back whole. Doubled quotes inside are not reduced. The
// size tests keep a lone quote from being taken for a pair.
std::string_view strip_literal_quotes(std::string_view s) {
    std::string_view t = strip(s);
    if (t.size() >= 2 && t.front() == t.back() && (t.front() == '"' || t.front() == '\'')) {
        return t.substr(1, t.size() - 2);
    }
    if (t.size() >= 3 && (t[0] == 'N' || t[0] == 'n' || t[0] == 'G' || t[0] == 'g') && t[1] == t.back() &&
        (t[1] == '"' || t[1] == '\''))
        return t.substr(2, t.size() - 3);
    return t;
}

// Drops the whole run of quote characters at either end, paired or not and of either kind, and
// leaves white space alone. Text made up of quotes alone becomes empty.
std::string_view trim_quote_chars(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == '"' || s[b] == '\'')) ++b;
    while (e > b && (s[e - 1] == '"' || s[e - 1] == '\'')) --e;
    return s.substr(b, e - b);
}

std::vector<std::string_view> split_ws(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        while (i < n) {
            std::size_t l = space_at(s, i);
            if (!l) break;
            i += l;
        }
        if (i >= n) break;
        std::size_t start = i;
        while (i < n) {
            if (space_at(s, i)) break;
            const auto b = static_cast<unsigned char>(s[i]);
            i += b < 0x80 ? 1 : decode_utf8(s, i).len;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and empty text gives one empty piece. An
// empty separator would match at each position without advancing, so it returns the text
// undivided.
std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> out;
    if (sep.empty()) {
        out.push_back(s);
        return out;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.push_back(s.substr(start));
            break;
        }
        out.push_back(s.substr(start, p - start));
        start = p + sep.size();
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::size_t total = 0;
    // Counts one separator more than is written, which is harmless for a reserve and lets the
    // string be built with one allocation.
    for (const auto& p : parts) total += p.size() + sep.size();
    std::string out;
    out.reserve(total);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

// --- case mapping -----------------------------------------------------

namespace {

// The function-local static makes the opening happen once, even with concurrent first calls. Null
// means that ICU could not open the map, and icu_map then returns the text unmapped.
const UCaseMap* root_case_map() {
    struct Holder {
        UCaseMap* map = nullptr;
        Holder() {
            UErrorCode err = U_ZERO_ERROR;
            map = ucasemap_open("", 0, &err);
            if (U_FAILURE(err)) map = nullptr;
        }
        ~Holder() {
            if (map) ucasemap_close(map);
        }
    };
    static const Holder h;
    return h.map;
}

// Runs an ICU UTF-8 mapping over the whole text. Ill-formed input is sanitized first, and that
// sanitized copy, not the raw input, is what comes back when mapping is impossible. ICU lengths
// are int32_t, hence the size limit.
template <class Fn>
std::string icu_map(std::string_view s, Fn fn) {
    std::string src = is_valid_utf8(s) ? std::string(s) : sanitize_utf8(s);
    const UCaseMap* cm = root_case_map();
    if (!cm || src.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4)) return src;
    std::string out(src.size() + 16, '\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t len = fn(cm, out.data(), static_cast<int32_t>(out.size()), src.data(),
                     static_cast<int32_t>(src.size()), &err);
    // Mapped text can outgrow the 16 spare bytes: ten U+0390 take 20 bytes, the buffer holds 36
    // and upper-casing needs 60. ICU then reports the full length, and the second call gets a
    // buffer of that size. The error must be reset first, since ICU functions do nothing when
    // entered with a failure code.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(len), '\0');
        err = U_ZERO_ERROR;
        len = fn(cm, out.data(), static_cast<int32_t>(out.size()), src.data(), static_cast<int32_t>(src.size()),
                 &err);
    }
    // A result that fills the buffer exactly, as after a retry, raises only a missing-terminator
    // warning, which U_FAILURE does not count as an error.
    if (U_FAILURE(err)) return src;
    out.resize(static_cast<std::size_t>(len));
    return out;
}

}  // namespace

namespace {

struct AsciiCaseTables {
    char up[128];
    char low[128];
    constexpr AsciiCaseTables() : up(), low() {
        for (int c = 0; c < 128; ++c) {
            up[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            low[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
    }
};
constexpr AsciiCaseTables kCase;

// Maps an all-ASCII text through `table`; false (out unspecified) when a
// non-ASCII byte turns up.
inline bool ascii_map(std::string_view s, const char* table, std::string& out) {
    out.resize(s.size());
    char* o = out.data();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) return false;
        o[i] = table[b];
    }
    return true;
}

}  // namespace

std::string upper_head_word(std::string_view reference) {
    reference = strip(reference);
    // Stripping comes first, or a leading blank would make the head empty. The cut is at the first
    // blank or '(': " foo(1)" gives "FOO". With neither present the whole text is kept.
    return upper(reference.substr(0, reference.find_first_of(" (")));
}

std::string upper(std::string_view s) {
    std::string out;
    append_upper(out, s);
    return out;
}

// Upper-cases as if the text were ASCII while gathering its bytes in seen, and redoes the work
// through ICU if a high bit turned up. This saves a separate scan. s must not view into out,
// because the resize may move the buffer.
void append_upper(std::string& out, std::string_view s) {
    const std::size_t start = out.size();
    out.resize(start + s.size());
    char* const o = out.data() + start;
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w = load_word(s.data() + i);
        seen |= w;
        // Relies on lower-case letters being marked in the high bit of their byte: 0x80 >> 2 is
        // 0x20, the distance from 'a' (0x61) to 'A' (0x41).
        w -= word_lower_case_bits(w) >> 2;
        std::memcpy(o + i, &w, 8);
    }
    for (; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        seen |= b;
        // The mask keeps the index inside the 128 entries. For a non-ASCII byte the value stored
        // is meaningless, but the check after the loop discards it.
        o[i] = kCase.up[b & 0x7F];
    }
    if (seen & 0x8080808080808080ULL) {
        // Cuts back to the original length, so the provisional bytes vanish and earlier content of
        // out is kept.
        out.resize(start);
        out += icu_map(s, ucasemap_utf8ToUpper);
    }
}

// Upper-cases each word on its way into the hash, with the same step as append_upper, so ASCII
// text needs no temporary string. If a non-ASCII byte was seen, that hash is dropped and the one
// of upper(s) is returned.
std::uint64_t short_text_hash_upper(std::string_view s) {
    std::uint64_t seen = 0;
    const std::uint64_t h = short_text_hash(s, [&seen](std::uint64_t w) {
        seen |= w;
        return w - (word_lower_case_bits(w) >> 2);
    });
    if (seen & 0x8080808080808080ULL) return short_text_hash(upper(s));
    return h;
}

std::string lower(std::string_view s) {
    std::string out;
    if (ascii_map(s, kCase.low, out)) return out;
    // Starts again from the whole text, since lower-casing can depend on context: a capital sigma
    // at the end of a word maps to another letter than elsewhere.
    return icu_map(s, ucasemap_utf8ToLower);
}

bool iequals(std::string_view a, std::string_view b) {
    if (all_ascii(a) && all_ascii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
        return true;
    }
    // Sizes cannot be compared here because full upper-casing may change the length: "ß" becomes
    // "SS", so it equals "ss".
    return upper(a) == upper(b);
}

bool starts_with_icase(std::string_view s, std::string_view prefix) {
    // Only as many bytes of s as the prefix has must be ASCII, so a long text with later accents
    // still takes the quick path. Otherwise both are upper-cased in full, and "ß" starts with "s".
    if (all_ascii(prefix) && all_ascii(s.substr(0, std::min(s.size(), prefix.size())))) {
        if (s.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (ascii_upper(s[i]) != ascii_upper(prefix[i])) return false;
        return true;
    }
    std::string us = upper(s), up = upper(prefix);
    return us.compare(0, up.size(), up) == 0 && us.size() >= up.size();
}

// --- character classes ------------------------------------------------

bool is_alpha(char32_t cp) {
    if (cp < 0x80) return ascii_alpha(static_cast<char>(cp));
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER: case U_OTHER_LETTER:
            return true;
        default:
            return false;
    }
}

namespace {
inline int numeric_type(char32_t cp) {
    return u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_NUMERIC_TYPE);
}
}  // namespace

// The three number tests widen in turn: is_decimal takes digits usable in positional numbers,
// is_digit adds forms such as superscript two, and is_numeric adds values such as U+00BD, one
// half. is_alnum uses the widest.
bool is_decimal(char32_t cp) {
    if (cp < 0x80) return cp >= '0' && cp <= '9';
    return numeric_type(cp) == U_NT_DECIMAL;
}

bool is_digit(char32_t cp) {
    if (cp < 0x80) return cp >= '0' && cp <= '9';
    const int t = numeric_type(cp);
    return t == U_NT_DECIMAL || t == U_NT_DIGIT;
}

bool is_numeric(char32_t cp) {
    if (cp < 0x80) return cp >= '0' && cp <= '9';
    return numeric_type(cp) != U_NT_NONE;
}

bool is_alnum(char32_t cp) { return is_alpha(cp) || is_numeric(cp); }

bool is_upper(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
    // Tests the Uppercase property, which is wider than the upper-case letter category; circled
    // capitals such as U+24B6 have it.
    return u_isUUppercase(static_cast<UChar32>(cp));
}

bool is_lower(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z';
    return u_isULowercase(static_cast<UChar32>(cp));
}

namespace {
// Empty text gives false. So does ill-formed text with the predicates used below, since it decodes
// to U+FFFD, which is neither a letter nor a number.
template <class Pred>
bool all_of_text(std::string_view s, Pred pred) {
    if (s.empty()) return false;
    std::size_t i = 0;
    while (i < s.size()) {
        Utf8Char c = decode_utf8(s, i);
        if (!pred(c.cp)) return false;
        i += c.len;
    }
    return true;
}
}  // namespace

bool all_digits(std::string_view s) { return all_of_text(s, is_digit); }
bool all_decimal(std::string_view s) { return all_of_text(s, is_decimal); }
bool all_alpha(std::string_view s) { return all_of_text(s, is_alpha); }
bool all_alnum(std::string_view s) { return all_of_text(s, is_alnum); }

// --- quoted form ------------------------------------------------------

namespace {

// Of the space separators only the ASCII blank counts as printable, so repr shows a no-break space
// as \xa0 where it would otherwise look like a blank.
bool is_printable(char32_t cp) {
    if (cp < 0x80) return cp >= 0x20 && cp < 0x7F;
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_CONTROL_CHAR: case U_FORMAT_CHAR: case U_SURROGATE: case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED: case U_LINE_SEPARATOR: case U_PARAGRAPH_SEPARATOR: case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

// Writes exactly `digits` hex digits, highest first and padded with zeros; 0x7 with two digits
// gives "07".
void append_hex(std::string& out, std::uint32_t v, int digits) {
    static const char* hex = "0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) out.push_back(hex[(v >> (4 * i)) & 0xF]);
}

}  // namespace

std::string repr(std::string_view s) {
    const bool has_single = s.find('\'') != std::string_view::npos;
    const bool has_double = s.find('"') != std::string_view::npos;
    // Double quotes are used only when the text has a single quote and no double one, so it's is
    // written without an escape. With both kinds present the single quotes are escaped.
    const char quote = (has_single && !has_double) ? '"' : '\'';
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back(quote);
    std::size_t i = 0;
    while (i < s.size()) {
        Utf8Char c = decode_utf8(s, i);
        const char32_t cp = c.cp;
        if (cp == static_cast<char32_t>(quote) || cp == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (is_printable(cp)) {
            // An ill-formed sequence reaches this point as U+FFFD, which is printable. Its raw
            // bytes are not copied, so the result is valid UTF-8.
            if (c.valid)
                out.append(s.data() + i, c.len);
            else
                append_utf8(out, cp);
        } else if (cp < 0x100) {
            out += "\\x";
            append_hex(out, cp, 2);
        } else if (cp < 0x10000) {
            out += "\\u";
            append_hex(out, cp, 4);
        } else {
            out += "\\U";
            append_hex(out, cp, 8);
        }
        i += c.len;
    }
    out.push_back(quote);
    return out;
}

// --- numbers ----------------------------------------------------------

bool parse_int64(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    std::uint64_t v = 0;
    const std::uint64_t limit = neg ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                    : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (; i < s.size(); ++i) {
        if (!ascii_digit(s[i])) return false;
        const std::uint64_t d = static_cast<std::uint64_t>(s[i] - '0');
        // Checks before multiplying, so v cannot exceed limit. With v = 922337203685477580 and d =
        // 8 the positive bound is 922337203685477579 and parsing fails; after '-' the limit is one
        // larger, and the smallest int64_t is accepted.
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    if (neg)
        out = v == static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                  ? std::numeric_limits<std::int64_t>::min()
                  : -static_cast<std::int64_t>(v);
    else
        out = static_cast<std::int64_t>(v);
    return true;
}

std::int64_t sat_add(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::int64_t sat_mul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // Neither operand can be zero on overflow, so comparing signs is enough to choose the end.
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    return r;
}

// Writes the shortest digits that read back as the same double, then lays them out itself. No
// terminator is added; the length is returned, and float_repr supplies a buffer of kFloatReprMax
// bytes. The sign is taken from the text, so negative zero gives "-0.0".
std::size_t float_repr_to(char* buf, double v) {
    char* o = buf;
    auto put = [&](const char* t) {
        while (*t) *o++ = *t++;
    };
    if (std::isnan(v)) {
        put("nan");
        return static_cast<std::size_t>(o - buf);
    }
    if (std::isinf(v)) {
        put(v < 0 ? "-inf" : "inf");
        return static_cast<std::size_t>(o - buf);
    }
    char sci[40];
    auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    const char* p = sci;
    const char* end = res.ptr;
    if (*p == '-') {
        *o++ = '-';
        ++p;
    }
    char digits[24];
    int nd = 0;
    const char* e = p;
    while (e < end && *e != 'e') {
        if (*e != '.') digits[nd++] = *e;
        ++e;
    }
    while (nd > 1 && digits[nd - 1] == '0') --nd;
    int exp10 = 0;
    const char* ep = e + 1;
    // from_chars accepts a minus but not a plus, so the plus is skipped.
    if (ep < end && *ep == '+') ++ep;
    std::from_chars(ep, end, exp10);
    const int decpt = exp10 + 1;  // value = 0.DIGITS * 10^decpt
    // Exponents from -4 to 15 are written plainly, others in scientific form: 0.0001 has decpt -3
    // and stays, 1e-5 has -4 and becomes "1e-05"; 1e15 ends in ".0", 1e16 becomes "1e+16".
    if (decpt <= -4 || decpt > 16) {
        *o++ = digits[0];
        if (nd > 1) {
            *o++ = '.';
            for (int i = 1; i < nd; ++i) *o++ = digits[i];
        }
        const int x = decpt - 1;
        *o++ = 'e';
        *o++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        // Pads the exponent to at least two digits.
        if (ax < 10) *o++ = '0';
        o = std::to_chars(o, o + 8, ax).ptr;
    } else if (decpt <= 0) {
        *o++ = '0';
        *o++ = '.';
        // For 0.00123 the digits are 123 and decpt is -2, so two zeros follow the point.
        for (int i = 0; i < -decpt; ++i) *o++ = '0';
        for (int i = 0; i < nd; ++i) *o++ = digits[i];
    } else if (decpt >= nd) {
        // For 1500 the digits are 15 and decpt is 4: two zeros fill up the integer part, and ".0"
        // marks the value as floating point.
        for (int i = 0; i < nd; ++i) *o++ = digits[i];
        for (int i = nd; i < decpt; ++i) *o++ = '0';
        *o++ = '.';
        *o++ = '0';
    } else {
        // The point falls inside the digits: 12.5 has digits 125 and decpt 2.
        for (int i = 0; i < decpt; ++i) *o++ = digits[i];
        *o++ = '.';
        for (int i = decpt; i < nd; ++i) *o++ = digits[i];
    }
    return static_cast<std::size_t>(o - buf);
}

std::string float_repr(double v) {
    char buf[kFloatReprMax];
    return std::string(buf, float_repr_to(buf, v));
}

}  // namespace trellan::platform
