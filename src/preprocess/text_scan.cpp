#include "preprocess/text_scan.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text.h"

namespace trellan::preprocess::scan {

namespace {

// Line-break and white-space answers for the ASCII range, taken once from
// the platform predicates so that both stay the one rule.
struct AsciiTables {
    std::array<bool, 128> line_break{};
    std::array<bool, 128> space{};
    std::array<bool, 128> alnum{};
    AsciiTables() {
        for (char32_t c = 0; c < 128; ++c) {
            line_break[c] = platform::is_line_break(c);
            space[c] = platform::is_space(c);
            alnum[c] = platform::is_alnum(c);
        }
    }
};

const AsciiTables& ascii() {
    static const AsciiTables tables;
    return tables;
}

inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

char32_t code_point_at(std::string_view s, std::size_t i, std::size_t& len) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        len = 1;
        return c;
    }
    const platform::Utf8Char d = platform::decode_utf8(s, i);
    len = d.len == 0 ? 1 : d.len;
    return d.cp;
}

std::size_t code_point_length(std::string_view s, std::size_t i) {
    if (static_cast<unsigned char>(s[i]) < 0x80) return 1;
    std::size_t len;
    code_point_at(s, i, len);
    return len;
}

char32_t code_point_before(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    const unsigned char last = static_cast<unsigned char>(s[i - 1]);
    if (last < 0x80) return last;
    // Walk back to a lead byte (at most three continuation bytes) and accept
    // the sequence only when it ends exactly at i.
    std::size_t start = i - 1;
    for (int k = 0; k < 3 && start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80; ++k) {
        --start;
    }
    std::size_t len;
    const char32_t cp = code_point_at(s, start, len);
    if (start + len == i) return cp;
    return platform::kReplacementChar;
}

std::size_t line_break_length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        if (!ascii().line_break[c]) return 0;
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') return 2;
        return 1;
    }
    std::size_t len;
    const char32_t cp = code_point_at(s, i, len);
    return platform::is_line_break(cp) ? len : 0;
}

std::size_t count_line_breaks(std::string_view s) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!may_start_line_break(s[i])) {
            ++i;
            continue;
        }
        const std::size_t br = line_break_length(s, i);
        if (br == 0) {
            ++i;
        } else {
            ++count;
            i += br;
        }
    }
    return count;
}

bool is_letter_or_digit(char32_t cp) {
    if (cp < 128) return ascii().alnum[cp];
    return platform::is_alnum(cp);
}

bool is_white_space(char32_t cp) {
    if (cp < 128) return ascii().space[cp];
    return platform::is_space(cp);
}

std::size_t match_keyword_icase(std::string_view s, std::size_t i, std::string_view keyword) {
    const std::size_t n = keyword.size();
    // Every character takes at least one byte, so fewer bytes than the
    // keyword has letters can never match.
    if (i + n > s.size()) return 0;
    bool saw_non_ascii = false;
    for (std::size_t k = 0; k < n; ++k) {
        const char c = s[i + k];
        if (static_cast<unsigned char>(c) >= 0x80) {
            saw_non_ascii = true;
            break;
        }
        if (ascii_upper(c) != keyword[k]) return 0;
    }
    if (!saw_non_ascii) return n;
    // Rare path: characters outside ASCII whose upper-case form is ASCII
    // (the dotless i and the long s). Compare the upper-cased form of the
    // next len(keyword) characters.
    std::size_t j = i;
    std::size_t chars = 0;
    while (j < s.size() && chars < n) {
        j += code_point_length(s, j);
        ++chars;
    }
    if (chars < n) return 0;
    return platform::upper(s.substr(i, j - i)) == keyword ? j - i : 0;
}

std::size_t find_letter_either_case(std::string_view s, std::size_t from, char lower) {
    const std::size_t n = s.size();
    std::size_t i = from;
#if defined(__SSE2__)
    // Setting 0x20 in every byte folds the upper-case letter onto the lower;
    // no other byte folds onto a lower-case letter.
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i want = _mm_set1_epi8(lower);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, fold), want)));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if ((s[i] | 0x20) == lower) return i;
    return n;
}

std::size_t find_icase(std::string_view s, std::size_t from, std::string_view needle) {
    if (needle.empty()) return from <= s.size() ? from : std::string_view::npos;
    const char first = needle[0];
    const char first_lower = static_cast<char>(first + ('a' - 'A'));
    const std::size_t n = s.size();
    std::size_t i = from;
#if defined(__SSE2__)
    if (needle.size() >= 2) {
        // Sixteen places at a time: a possible first letter followed by a
        // possible second one (that letter in either case, or a byte outside
        // ASCII, which may begin a character whose upper case is it).
        const char second = needle[1];
        const char second_lower = (second >= 'A' && second <= 'Z') ? static_cast<char>(second + ('a' - 'A')) : second;
        const __m128i f1 = _mm_set1_epi8(first), f2 = _mm_set1_epi8(first_lower);
        const __m128i s1 = _mm_set1_epi8(second), s2 = _mm_set1_epi8(second_lower);
        const __m128i zero = _mm_setzero_si128();
        for (; i + 17 <= n; i += 16) {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + 1));
            const __m128i m0 = _mm_or_si128(_mm_cmpeq_epi8(v0, f1), _mm_cmpeq_epi8(v0, f2));
            const __m128i m1 =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v1, s1), _mm_cmpeq_epi8(v1, s2)), _mm_cmplt_epi8(v1, zero));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(m0, m1)));
            while (mask != 0) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
                if (match_keyword_icase(s, at, needle) != 0) return at;
                mask &= mask - 1;
            }
        }
    }
#endif
    while (i < n) {
        // Eight bytes at a time up to a word holding a possible first letter.
        if (i + 8 <= n) {
            const std::uint64_t w = platform::load_word(s.data() + i);
            if (!platform::word_has_byte(w, static_cast<unsigned char>(first)) &&
                !platform::word_has_byte(w, static_cast<unsigned char>(first_lower))) {
                i += 8;
                continue;
            }
        }
        for (const std::size_t stop = std::min(n, i + 8); i < stop; ++i) {
            const char c = s[i];
            if ((c == first || c == first_lower) && match_keyword_icase(s, i, needle) != 0) return i;
        }
    }
    return std::string_view::npos;
}

bool contains_icase(std::string_view s, std::string_view needle) {
    return find_icase(s, 0, needle) != std::string_view::npos;
}

std::size_t count_chars(std::string_view s, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    std::size_t i = from;
    while (i < to) {
        i += code_point_length(s, i);
        ++n;
    }
    return n;
}

std::size_t line_of(std::size_t index, const std::vector<std::size_t>& newline_positions) {
    const auto it = std::upper_bound(newline_positions.begin(), newline_positions.end(), index);
    return static_cast<std::size_t>(it - newline_positions.begin()) + 1;
}

std::vector<std::size_t> newline_positions(std::string_view s) {
    std::vector<std::size_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!may_start_line_break(s[i])) {
            ++i;
            continue;
        }
        const std::size_t br = line_break_length(s, i);
        if (br == 0) {
            ++i;
        } else {
            out.push_back(i + br - 1);
            i += br;
        }
    }
    return out;
}

void append_blanked(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!may_start_line_break(c)) {
            out.push_back(' ');
            ++i;
            continue;
        }
        const std::size_t br = line_break_length(text, i);
        if (br != 0) {
            out.append(text.substr(i, br));
            i += br;
        } else {
            out.push_back(' ');
            i += code_point_length(text, i);
        }
    }
}

std::size_t advance_line_counter(std::string_view s, std::size_t& pos, std::size_t& line,
                                 std::size_t target) {
    target = std::min(target, s.size());
    while (pos < target) {
        if (!may_start_line_break(s[pos])) {
            ++pos;
            continue;
        }
        const std::size_t br = line_break_length(s, pos);
        if (br == 0) {
            ++pos;
        } else {
            // A break counts once its last byte lies at or before the target.
            if (pos + br - 1 > target) break;
            ++line;
            pos += br;
        }
    }
    return line;
}

}  // namespace trellan::preprocess::scan
