#include "models/picture_clause.h"

#include <algorithm>
#include <limits>

#include "platform/text.h"

namespace trellan::models {

namespace {

using platform::sat_add;
using platform::sat_mul;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Adds one decimal digit to a count, keeping it at the repeat-count bound.
inline std::int64_t push_digit(std::int64_t value, char c) {
    if (value >= kMaxPictureRepeatCount) return kMaxPictureRepeatCount;
    value = value * 10 + (c - '0');
    return value > kMaxPictureRepeatCount ? kMaxPictureRepeatCount : value;
}

// A repeat count "(digits)" starting at s[pos]; on success `value` is its
// value (held at the bound) and `end` the index after the ")".
bool paren_count(std::string_view s, std::size_t pos, std::int64_t& value, std::size_t& end) {
    if (pos >= s.size() || s[pos] != '(') return false;
    std::size_t i = pos + 1;
    std::int64_t v = 0;
    const std::size_t first = i;
    while (i < s.size() && is_digit(s[i])) v = push_digit(v, s[i++]);
    if (i == first || i >= s.size() || s[i] != ')') return false;
    value = v;
    end = i + 1;
    return true;
}

// A repeat count covering s from `pos` to its end.
bool paren_count_to_end(std::string_view s, std::size_t pos, std::int64_t& value) {
    std::size_t end = 0;
    return paren_count(s, pos, value, end) && end == s.size();
}

// Number of leading '9' characters of s from `pos`.
std::size_t nines_from(std::string_view s, std::size_t pos) {
    std::size_t i = pos;
    while (i < s.size() && s[i] == '9') ++i;
    return i - pos;
}

// "9+" or "9(n)" covering s from `pos` to its end: the digit count.
std::optional<std::int64_t> digit_run_to_end(std::string_view s, std::size_t pos) {
    const std::size_t k = nines_from(s, pos);
    if (k == 0) return std::nullopt;
    if (pos + k == s.size()) return static_cast<std::int64_t>(k);
    std::int64_t v = 0;
    if (k == 1 && paren_count_to_end(s, pos + 1, v)) return v;
    return std::nullopt;
}

// Length of the UTF-8 sequence at s[i]; 1 for a byte that starts no valid sequence.
std::size_t utf8_len(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) len = 3;
    else if (b >= 0xF0 && b <= 0xF4) len = 4;
    if (i + len > s.size()) return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

bool is_ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

inline bool is_int_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f');
}

// The repeat count written between parentheses, read as a base-10 integer
// that may carry blanks around it, a sign, and single underscores between
// digits. Anything else counts 1; zero and negative counts give no
// position; a large count is held at the bound.
std::int64_t read_repeat_count(std::string_view text) {
    if (!is_ascii(text)) {
        text = platform::strip(text);
    } else {
        while (!text.empty() && is_int_space(text.front())) text.remove_prefix(1);
        while (!text.empty() && is_int_space(text.back())) text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return 1;
    std::int64_t v = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            v = push_digit(v, c);
        } else if (c == '_' && is_digit(text[i + 1])) {
            // a single underscore between two digits (the last character is a digit)
        } else {
            return 1;
        }
    }
    return negative ? 0 : v;
}

// Walks the picture as runs of symbols (see PictureClause::_expand_symbols);
// calls f(symbol, count) for every run, zero counts included.
template <class F>
void for_each_run(std::string_view p, F&& f) {
    static constexpr std::string_view kCR = "CR";
    static constexpr std::string_view kDB = "DB";
    const std::size_t n = p.size();
    // The first ")" at or after the last search start; searches only move
    // forward, so one scan serves them all.
    std::size_t close_at = 0;
    bool close_known = false;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t len = utf8_len(p, i);
        if (len == 1 && i + 1 < n) {
            const char up = platform::ascii_upper(p[i]);
            const char next = platform::ascii_upper(p[i + 1]);
            if (up == 'C' && next == 'R') {
                f(kCR, 1);
                i += 2;
                continue;
            }
            if (up == 'D' && next == 'B') {
                f(kDB, 1);
                i += 2;
                continue;
            }
        }
        const std::size_t next = i + len;
        if (next < n && p[next] == '(') {
            if (!close_known || (close_at != std::string_view::npos && close_at < next + 1)) {
                close_at = p.find(')', next + 1);
                close_known = true;
            }
            const std::size_t close = close_at;
            if (close != std::string_view::npos) {
                f(p.substr(i, len), read_repeat_count(p.substr(next + 1, close - next - 1)));
                i = close + 1;
                continue;
            }
        }
        f(p.substr(i, len), 1);
        i = next;
    }
}

// The upper-case form of one symbol as a single ASCII character, or 0 when
// it has none (CR, DB and characters whose upper case is not one ASCII letter).
char symbol_upper(std::string_view sym) {
    if (sym.size() == 1) return platform::ascii_upper(sym[0]);
    if (sym.size() > 1 && static_cast<unsigned char>(sym[0]) >= 0x80) {
        const std::string u = platform::upper(sym);
        if (u.size() == 1) return u[0];
    }
    return 0;
}

// A count of decimal digits (not all zero) above kMaxPictureRepeatCount.
bool count_exceeds_bound(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return false;
    const std::string_view sig = digits.substr(first);
    static constexpr std::string_view kBound = "2147483647";
    if (sig.size() != kBound.size()) return sig.size() > kBound.size();
    return sig > kBound;
}

constexpr std::string_view kValidSymbols = "ABXSVPZ90/,.+-*$GNE";

inline bool is_picture_symbol(char c) {
    switch (c) {
        case 'A': case 'B': case 'X': case 'S': case 'V': case 'P': case 'Z': case '9': case '0':
        case '/': case ',': case '.': case '+': case '-': case '*': case '$': case 'G': case 'N':
        case 'E':
            return true;
        default:
            return false;
    }
}

std::string quoted_message(std::string_view before, std::string_view pattern, std::string_view after) {
    std::string m;
    m.reserve(before.size() + pattern.size() + after.size() + 2);
    m.append(before).append("'").append(pattern).append("'").append(after);
    return m;
}

// Removes every non-overlapping occurrence of `what` (two characters), left to right.
std::string remove_pairs(std::string_view s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (i + 1 < s.size() && s[i] == what[0] && s[i + 1] == what[1]) {
            i += 2;
            continue;
        }
        out.push_back(s[i++]);
    }
    return out;
}

// Records one validation message, up to the limit.
void add_error(std::vector<std::string>& errors, bool& truncated, std::string message) {
    if (errors.size() < kMaxPictureValidationErrors)
        errors.push_back(std::move(message));
    else
        truncated = true;
}

// A repeat factor up[i..j] (the parentheses included) holding a usable
// count and following a picture symbol.
inline bool plain_factor(std::string_view up, std::size_t i, std::size_t j) {
    if (j == i + 1 || i == 0) return false;
    const char before = up[i - 1];
    if (before == '(' || before == ')' || before == ',' || before == '.') return false;
    bool nonzero = false;
    for (std::size_t k = i + 1; k < j; ++k) {
        if (!is_digit(up[k])) return false;
        nonzero |= up[k] != '0';
    }
    return nonzero && !count_exceeds_bound(up.substr(i + 1, j - i - 1));
}

// The messages of a repeat factor that plain_factor refused.
[[gnu::noinline]] void report_factor(std::vector<std::string>& errors, bool& truncated, std::string_view up,
                                     std::string_view pattern, std::size_t i, std::size_t j) {
    const std::string_view inner = up.substr(i + 1, j - i - 1);
    const std::string factor = "'(" + std::string(inner) + ")'";
    const bool digits_only = !inner.empty() && std::all_of(inner.begin(), inner.end(), is_digit);
    const bool zero = digits_only && inner.find_first_not_of('0') == std::string_view::npos;
    if (!digits_only || zero) {
        add_error(errors, truncated, quoted_message("invalid repeat count " + factor + " in PICTURE ", pattern, ""));
    } else if (count_exceeds_bound(inner)) {
        add_error(errors, truncated,
                  quoted_message("repeat count " + factor + " exceeds " + std::to_string(kMaxPictureRepeatCount) +
                                     " in PICTURE ",
                                 pattern, ""));
    }
    if (i == 0 || up[i - 1] == '(' || up[i - 1] == ')' || up[i - 1] == ',' || up[i - 1] == '.')
        add_error(errors, truncated,
                  quoted_message("repeat count " + factor + " must follow a picture symbol in PICTURE ", pattern, ""));
}

// The picture with every declared currency character written as $, which
// the measures and the checks then read; the picture itself when it holds
// none.
const std::string& with_currency_as_dollar(const std::string& pattern, const std::vector<std::string>& currency,
                                           std::string& storage) {
    bool any = false;
    for (const std::string& c : currency) any |= !c.empty() && pattern.find(c) != std::string::npos;
    if (!any) return pattern;
    storage.clear();
    storage.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        bool hit = false;
        for (const std::string& c : currency) {
            if (c.empty() || pattern.compare(i, c.size(), c) != 0) continue;
            storage.push_back('$');
            i += c.size();
            hit = true;
            break;
        }
        if (!hit) storage.push_back(pattern[i++]);
    }
    return storage;
}

}  // namespace

PictureClause::PictureClause(std::string pattern_, SourceLocation location, std::vector<std::string> currency)
    : ASTNode("PictureClause", location), pattern(std::move(pattern_)), currency_symbols(std::move(currency)) {
    _parse_pattern();
    _validate_pattern();
}

std::vector<PictureSymbolRun> PictureClause::_expand_symbols(std::string_view p) {
    std::vector<PictureSymbolRun> runs;
    for_each_run(p, [&](std::string_view sym, std::int64_t count) {
        if (count > 0) runs.push_back(PictureSymbolRun{sym, count});
    });
    return runs;
}

// --- category analysis --------------------------------------------------------

void PictureClause::_parse_pattern() {
    // PICTURE symbols are read in either case: the measures come from the
    // picture with its ASCII letters upper-cased (no copy when there are
    // none), so every character keeps its place; `pattern` keeps the text
    // as written.
    std::string dollar_storage;
    const std::string& source = with_currency_as_dollar(pattern, currency_symbols, dollar_storage);
    std::string upper_storage;
    std::string_view p = source;
    if (std::any_of(source.begin(), source.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        upper_storage = source;
        for (char& c : upper_storage) c = platform::ascii_upper(c);
        p = upper_storage;
    }
    const std::size_t n = p.size();

    if (p.find('S') != std::string_view::npos) is_signed = true;

    if (const std::size_t at = p.find('P'); at != std::string_view::npos) {
        has_scaling_factor = true;
        std::int64_t v = 0;
        std::size_t end = 0;
        scaling_factor = paren_count(p, at + 1, v, end) ? v : 1;
    }

    auto set_numeric = [&](std::int64_t integer, std::int64_t decimal) {
        integer_digits = integer;
        decimal_digits = decimal;
        total_digits = sat_add(integer, decimal);
        size = total_digits;
    };

    const char first = n > 0 ? p[0] : '\0';
    std::int64_t v = 0;

    // One X or A, or one N, with an optional repeat count.
    if (first == 'X' || first == 'A' || first == 'N') {
        if (n == 1 || paren_count_to_end(p, 1, v)) {
            size = n == 1 ? 1 : v;
            if (first == 'N') double_byte_positions = *size;
            return;
        }
    }

    // 9, S9, 9(n), S9(n).
    {
        const std::size_t at = first == 'S' ? 1 : 0;
        if (at < n && p[at] == '9') {
            if (at + 1 == n) {
                set_numeric(1, 0);
                return;
            }
            if (paren_count_to_end(p, at + 1, v)) {
                set_numeric(v, 0);
                return;
            }
        }
    }

    // S followed by a run of 9s, or by a repeat count alone.
    if (first == 'S' && n >= 2) {
        const std::size_t k = nines_from(p, 1);
        if (k > 0 && 1 + k == n) {
            set_numeric(static_cast<std::int64_t>(k), 0);
            return;
        }
        if (paren_count_to_end(p, 1, v)) {
            set_numeric(v, 0);
            return;
        }
    }

    // One V between two plain digit runs; a side of any other shape leaves
    // the picture to the rules below.
    if (const std::size_t at = p.find('V');
        at != std::string_view::npos && p.find('V', at + 1) == std::string_view::npos) {
        const std::string_view left = p.substr(0, at);
        const std::string_view right = p.substr(at + 1);
        std::optional<std::int64_t> i;
        if (left.empty() || left == "S")
            i = 0;
        else
            i = digit_run_to_end(left, left[0] == 'S' ? 1 : 0);
        const std::optional<std::int64_t> f = right.empty() ? std::optional<std::int64_t>(0)
                                                            : digit_run_to_end(right, 0);
        if (i && f) {
            set_numeric(*i, *f);
            return;
        }
    }

    // One P (with an optional count) before or after a run of 9s.
    {
        const std::size_t at = first == 'S' ? 1 : 0;
        if (at < n && p[at] == 'P') {
            std::size_t pos = at + 1;
            std::size_t end = 0;
            if (paren_count(p, pos, v, end)) pos = end;
            const std::size_t k = nines_from(p, pos);
            if (k > 0 && pos + k == n) {
                set_numeric(static_cast<std::int64_t>(k), 0);
                return;
            }
        } else if (at < n && p[at] == '9') {
            const std::size_t k = nines_from(p, at);
            const std::size_t pos = at + k;
            if (pos < n && p[pos] == 'P' && (pos + 1 == n || paren_count_to_end(p, pos + 1, v))) {
                set_numeric(static_cast<std::int64_t>(k), 0);
                return;
            }
        }
    }

    if (_is_edited_pattern(p)) {
        _parse_edited_pattern(p);
        return;
    }
    _parse_fallback(p);
}

// What no recogniser took: the picture's character positions, and digit
// counts when it holds 9 positions. Repeat counts are applied; the digits
// inside them are not symbols.
void PictureClause::_parse_fallback(std::string_view p) {
    std::int64_t counted = 0;  // 9, X and N positions
    std::int64_t others = 0;   // A, B, 0 and G positions
    std::int64_t wide = 0;     // N and G positions
    std::int64_t nines = 0, before_v = 0, after_v = 0;
    bool seen_v = false;
    for_each_run(p, [&](std::string_view sym, std::int64_t c) {
        if (c <= 0 || sym.size() != 1) return;
        switch (sym[0]) {
            case '9':
                counted = sat_add(counted, c);
                nines = sat_add(nines, c);
                if (seen_v)
                    after_v = sat_add(after_v, c);
                else
                    before_v = sat_add(before_v, c);
                break;
            case 'X':
                counted = sat_add(counted, c);
                break;
            case 'N':
                counted = sat_add(counted, c);
                wide = sat_add(wide, c);
                break;
            case 'G':
                others = sat_add(others, c);
                wide = sat_add(wide, c);
                break;
            case 'A':
            case 'B':
            case '0':
                others = sat_add(others, c);
                break;
            case 'V':
                seen_v = true;
                break;
            default:
                break;
        }
    });
    const std::int64_t positions = sat_add(counted, others);
    if (positions == 0) {
        size = 1;
        return;
    }
    size = positions;
    double_byte_positions = wide;
    if (nines > 0) {
        total_digits = counted;
        if (seen_v) {
            integer_digits = before_v;
            decimal_digits = after_v;
        } else {
            integer_digits = counted;
            decimal_digits = 0;
        }
    }
}

// --- edited pictures ------------------------------------------------------------

bool PictureClause::_is_edited_pattern(std::string_view p) {
    const std::size_t n = p.size();
    char prev = 0;
    std::size_t i = 0;
    // B and 0 insert characters into an alphanumeric item (XBX, X(2)0X);
    // with A as the only other symbol, B leaves the picture alphabetic.
    bool has_x = false, has_a = false, has_b = false, has_zero = false;
    while (i < n) {
        if (p[i] == '(') {
            std::size_t j = i + 1;
            while (j < n && is_digit(p[j])) ++j;
            if (j > i + 1 && j < n && p[j] == ')') {
                i = j + 1;  // a repeat count is not looked at
                continue;
            }
        }
        const char c = platform::ascii_upper(p[i]);
        switch (c) {
            case 'Z':
            case '*':
            case '+':
            case '-':
            case ',':
            case '.':
            case '/':
            case '$':
                return true;
            case 'R':
                if (prev == 'C') return true;
                break;
            case 'B':
                if (prev == 'D') return true;
                has_b = true;
                break;
            case 'X':
                has_x = true;
                break;
            case 'A':
                has_a = true;
                break;
            case '0':
                has_zero = true;
                break;
            default:
                break;
        }
        prev = c;
        ++i;
    }
    return has_zero ? has_x || has_a : has_b && has_x;
}

void PictureClause::_parse_edited_pattern(std::string_view p) {
    is_edited = true;
    std::int64_t positions = 0, integer = 0, decimal = 0, wide = 0;
    bool seen_decimal = false;
    bool has_alpha = false;
    // The first $, + or - of a picture stands for the symbol itself; in a
    // floating insertion string every later one is a digit position, so a
    // string of n symbols holds n - 1 digits. In an external floating-point
    // picture nothing after the E (the exponent) counts as a digit.
    bool seen_currency = false, seen_plus = false, seen_minus = false;
    bool in_exponent = false;
    auto add_digits = [&](std::int64_t count) {
        if (count <= 0 || in_exponent) return;
        if (seen_decimal)
            decimal = sat_add(decimal, count);
        else
            integer = sat_add(integer, count);
    };
    auto floating = [&](bool& seen, std::int64_t count) {
        add_digits(seen ? count : count - 1);
        seen = true;
    };
    for_each_run(p, [&](std::string_view sym, std::int64_t c) {
        if (c <= 0) return;
        // CR and DB (a two-byte UTF-8 character never starts with an ASCII letter).
        if (sym.size() == 2 && ((sym[0] == 'C' && sym[1] == 'R') || (sym[0] == 'D' && sym[1] == 'B'))) {
            positions = sat_add(positions, sat_mul(c, 2));
            return;
        }
        const char u = symbol_upper(sym);
        if (u == 'S' || u == 'V' || u == 'P') {
            if (u == 'V') seen_decimal = true;
            return;
        }
        positions = sat_add(positions, c);
        switch (u) {
            case 'X':
            case 'A':
                has_alpha = true;
                break;
            case '.':
                seen_decimal = true;
                break;
            case '9':
            case 'Z':
            case '*':
                add_digits(c);
                break;
            case '$':
                floating(seen_currency, c);
                break;
            case '+':
                if (!in_exponent) floating(seen_plus, c);
                break;
            case '-':
                if (!in_exponent) floating(seen_minus, c);
                break;
            case 'E':
                in_exponent = true;
                break;
            case 'N':
            case 'G':
                wide = sat_add(wide, c);
                break;
            default:
                break;
        }
    });
    size = positions;
    double_byte_positions = wide;
    if (has_alpha) {
        is_alphanumeric_edited = true;
        return;
    }
    is_numeric_edited = true;
    integer_digits = integer;
    decimal_digits = decimal;
    total_digits = sat_add(integer, decimal);
}

// --- validation -------------------------------------------------------------------

void PictureClause::_validate_pattern() {
    if (platform::strip(pattern).empty()) {
        validation_errors = {"PICTURE clause is empty"};
        is_valid = false;
        return;
    }

    // The upper-cased picture; no copy when it is upper case already.
    std::string dollar_storage;
    const std::string& source = with_currency_as_dollar(pattern, currency_symbols, dollar_storage);
    std::string up_storage;
    std::string_view up = source;
    if (!is_ascii(source)) {
        up_storage = platform::upper(source);
        up = up_storage;
    } else if (std::any_of(source.begin(), source.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        up_storage = source;
        for (char& c : up_storage) c = platform::ascii_upper(c);
        up = up_storage;
    }

    std::vector<std::string> errors;
    bool truncated = false;
    auto add = [&](std::string message) { add_error(errors, truncated, std::move(message)); };

    const std::size_t n = up.size();
    if (std::count(up.begin(), up.end(), '(') != std::count(up.begin(), up.end(), ')'))
        add(quoted_message("unbalanced parentheses in PICTURE ", pattern, ""));

    // Repeat factors "(...)" without inner parentheses, left to right; the
    // rest of the picture is its skeleton. The skeleton's symbol counts are
    // taken on the way; the skeleton itself is built only when it holds a
    // character outside the PICTURE symbols.
    std::size_t v_count = 0, point_count = 0, s_count = 0;
    char skeleton_first = 0;
    bool have_skeleton = false;
    bool suspicious = false;
    char pending_pair = 0;  // the second letter a C or D is waiting for
    auto for_each_skeleton_char = [&](auto&& on_char) {
        std::size_t i = 0;
        while (i < n) {
            if (up[i] == '(') {
                std::size_t j = i + 1;
                while (j < n && up[j] != '(' && up[j] != ')') ++j;
                if (j < n && up[j] == ')') {
                    on_char(i, j, true);
                    i = j + 1;
                    continue;
                }
            }
            on_char(i, i, false);
            ++i;
        }
    };
    for_each_skeleton_char([&](std::size_t i, std::size_t j, bool is_factor) {
        if (!is_factor) {
            const char c = up[i];
            if (!have_skeleton) {
                skeleton_first = c;
                have_skeleton = true;
            }
            v_count += c == 'V';
            point_count += c == '.';
            s_count += c == 'S';
            // C, R, D and B pass here only as plain adjacent pairs CR and DB;
            // anything else goes to the exact check below.
            if (pending_pair) {
                if (c != pending_pair) suspicious = true;
                pending_pair = 0;
            } else if (c == 'C') {
                pending_pair = 'R';
            } else if (c == 'D') {
                pending_pair = 'B';
            } else if (!is_picture_symbol(c)) {
                suspicious = true;
            }
            return;
        }
        if (!plain_factor(up, i, j)) report_factor(errors, truncated, up, pattern, i, j);
    });

    // Characters outside the PICTURE symbols; C, R, D and B are symbols
    // only as the pairs CR and DB.
    if (pending_pair) suspicious = true;
    if (suspicious) {
        std::string skeleton;
        skeleton.reserve(n);
        for_each_skeleton_char([&](std::size_t i, std::size_t, bool is_factor) {
            if (!is_factor) skeleton.push_back(up[i]);
        });
        const std::string core = remove_pairs(remove_pairs(skeleton, "CR"), "DB");
        std::vector<std::string_view> bad;
        std::size_t k = 0;
        while (k < core.size()) {
            const std::size_t len = utf8_len(core, k);
            const std::string_view ch = std::string_view(core).substr(k, len);
            if (len > 1 || kValidSymbols.find(ch[0]) == std::string_view::npos) bad.push_back(ch);
            k += len;
        }
        // By character code: for UTF-8, byte order is code point order.
        std::sort(bad.begin(), bad.end(), [](std::string_view a, std::string_view b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](char x, char y) {
                                                    return static_cast<unsigned char>(x) <
                                                           static_cast<unsigned char>(y);
                                                });
        });
        bad.erase(std::unique(bad.begin(), bad.end()), bad.end());
        for (std::string_view ch : bad)
            add(quoted_message("invalid character '" + std::string(ch) + "' in PICTURE ", pattern, ""));
    }

    if (v_count > 1) add(quoted_message("PICTURE ", pattern, " has more than one 'V'"));
    if (v_count >= 1 && point_count >= 1)
        add(quoted_message("PICTURE ", pattern, " cannot contain both 'V' and a decimal point"));
    if (point_count > 1) add(quoted_message("PICTURE ", pattern, " has more than one decimal point"));
    if (s_count > 1)
        add(quoted_message("PICTURE ", pattern, " has more than one 'S'"));
    else if (s_count == 1 && skeleton_first != 'S')
        add(quoted_message("'S' must be the leftmost symbol in PICTURE ", pattern, ""));

    if (truncated) errors.push_back(quoted_message("PICTURE ", pattern, " has further errors that are not listed"));

    if (!errors.empty()) {
        validation_errors = std::move(errors);
        is_valid = false;
    }
}

// --- document ----------------------------------------------------------------------

void PictureClause::write_dict(platform::JsonSink& out) const {
    auto opt = [&out](const char* name, const std::optional<std::int64_t>& v) {
        out.key(name);
        if (v) out.integer(*v); else out.null();
    };
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("pattern", pattern);
    opt("size", size);
    opt("integer_digits", integer_digits);
    opt("decimal_digits", decimal_digits);
    opt("total_digits", total_digits);
    out.member("is_signed", is_signed);
    out.member("has_scaling_factor", has_scaling_factor);
    out.member("scaling_factor", scaling_factor);
    out.member("is_edited", is_edited);
    out.member("is_numeric_edited", is_numeric_edited);
    out.member("is_alphanumeric_edited", is_alphanumeric_edited);
    out.member("is_valid", is_valid);
    out.member("validation_errors", validation_errors);
    out.key("location");
    if (location) location->write_dict(out); else out.null();
    out.key("metadata");
    const Json& m = metadata();
    if (m.is_object() && !m.empty()) {
        out.value(m);
    } else {
        out.begin_object();
        out.end_object();
    }
    out.end_object();
}

}  // namespace trellan::models
