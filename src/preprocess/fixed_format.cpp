#include "preprocess/fixed_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

constexpr std::size_t kIndicator = 6;    // column 7
constexpr std::size_t kAreaWidth = 65;   // columns 8..72
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;

// Bytes taken by the character at `b` (an invalid sequence counts as one
// character, as the decoder says).
inline std::size_t char_len(std::string_view s, std::size_t b) {
    if (static_cast<unsigned char>(s[b]) < 0x80) return 1;
    std::size_t len = platform::decode_utf8(s, b).len;
    return len ? len : 1;
}

// Byte offset just past the first `n` characters of `s` (s.size() when
// shorter); `count` receives the characters actually passed.

std::size_t skip_chars(std::string_view s, std::size_t n, std::size_t& count) {
    const std::size_t limit = std::min(n, s.size());
    // ASCII run first, a byte per character (eight bytes at a time).
    std::size_t b = 0;
    while (b + 8 <= limit && (platform::load_word(s.data() + b) & kHighBits) == 0) b += 8;
    while (b < limit && static_cast<unsigned char>(s[b]) < 0x80) ++b;
    count = b;
    while (count < n && b < s.size()) {
        b += char_len(s, b);
        ++count;
    }
    return b;
}

std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t b = 0; b < s.size(); b += char_len(s, b)) ++n;
    return n;
}

inline bool space_at(std::string_view s, std::size_t b, std::size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[b]);
    if (c < 0x80) {
        len = 1;
        return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F);
    }
    auto u = platform::decode_utf8(s, b);
    len = u.len ? u.len : 1;
    return platform::is_space(u.cp);
}

std::size_t first_non_space(std::string_view s) {
    std::size_t b = 0, len = 1;
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
    while (b + 16 <= s.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + b));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanks))) & 0xFFFFu;
        if (other != 0) {
            b += static_cast<std::size_t>(__builtin_ctz(other));
            break;
        }
        b += 16;
    }
#endif
    while (b + 8 <= s.size() && platform::load_word(s.data() + b) == kEightBlanks) b += 8;
    while (b < s.size() && space_at(s, b, len)) b += len;
    return b;
}

std::string_view rstrip_blanks(std::string_view s) {
    std::size_t e = s.size();
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
    while (e >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + e - 16));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanks))) & 0xFFFFu;
        if (other != 0) return s.substr(0, e - 16 + static_cast<std::size_t>(32 - __builtin_clz(other)));
        e -= 16;
    }
#endif
    while (e >= 8 && platform::load_word(s.data() + e - 8) == kEightBlanks) e -= 8;
    while (e > 0 && s[e - 1] == ' ') --e;
    return s.substr(0, e);
}

// What a line holds that its normalisation has to care about.
struct LineMarks {
    bool tab = false;
    bool quote = false;
    bool non_ascii = false;
};

LineMarks mark_line(std::string_view s) {
    LineMarks m;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, the marks gathered and read once at the end.
    __m128i tabs = _mm_setzero_si128(), quotes = _mm_setzero_si128(), bytes = _mm_setzero_si128();
    const __m128i tab = _mm_set1_epi8('\t'), dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\'');
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        bytes = _mm_or_si128(bytes, v);
        tabs = _mm_or_si128(tabs, _mm_cmpeq_epi8(v, tab));
        quotes = _mm_or_si128(quotes, _mm_or_si128(_mm_cmpeq_epi8(v, dq), _mm_cmpeq_epi8(v, sq)));
    }
    m.tab = _mm_movemask_epi8(tabs) != 0;
    m.quote = _mm_movemask_epi8(quotes) != 0;
    m.non_ascii = _mm_movemask_epi8(bytes) != 0;
#endif
    for (; i < s.size(); ++i) {
        const char c = s[i];
        m.tab |= c == '\t';
        m.quote |= c == '"' || c == '\'';
        m.non_ascii |= static_cast<unsigned char>(c) >= 0x80;
    }
    return m;
}

// The first byte at or after `i` that is `a`, `b` or `c`, or s.size().
inline std::size_t find_any_of3(std::string_view s, std::size_t i, char a, char b, char c) {
    const std::size_t n = s.size();
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if (s[i] == a || s[i] == b || s[i] == c) return i;
    return n;
}

// The quote of a literal still open at the end of `text`, or 0. A doubled
// quote inside a literal is content; "*>" outside a literal starts a comment.
// The scan goes from quote to quote (and to asterisks outside a literal).
char open_quote_at_end(std::string_view text) {
    // Most lines hold no quote at all.
    if (std::memchr(text.data(), '"', text.size()) == nullptr && std::memchr(text.data(), '\'', text.size()) == nullptr)
        return 0;
    char q = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (q) {
            i = find_any_of3(text, i, q, q, q);
            if (i >= n) break;
            if (i + 1 < n && text[i + 1] == q)
                i += 2;
            else {
                q = 0;
                ++i;
            }
            continue;
        }
        i = find_any_of3(text, i, '"', '\'', '*');
        if (i >= n) break;
        if (text[i] == '*') {
            if (i + 1 < n && text[i + 1] == '>') break;
            ++i;
            continue;
        }
        q = text[i];
        ++i;
    }
    return q;
}

// Characters that make up a COBOL word (or a number).
inline bool word_char_at(std::string_view s, std::size_t b, std::size_t& len) {
    const unsigned char c = static_cast<unsigned char>(s[b]);
    if (c < 0x80) {
        len = 1;
        return platform::ascii_alnum(static_cast<char>(c)) || c == '-' || c == '_';
    }
    const auto u = platform::decode_utf8(s, b);
    len = u.len ? u.len : 1;
    return platform::is_alpha(u.cp) || platform::is_numeric(u.cp);
}

bool ends_in_word(std::string_view s) {
    // The last character (walk back over UTF-8 continuation bytes).
    std::size_t b = s.size() - 1;
    while (b > 0 && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80) --b;
    std::size_t len = 1;
    return word_char_at(s, b, len);
}

// End of the run of word characters from `b` (a point or comma followed by a
// digit belongs to a number).
std::size_t word_run_end(std::string_view s, std::size_t b) {
    std::size_t len = 1;
    while (b < s.size()) {
        if (word_char_at(s, b, len)) {
            b += len;
        } else if ((s[b] == '.' || s[b] == ',') && b + 1 < s.size() && platform::ascii_digit(s[b + 1])) {
            ++b;
        } else {
            break;
        }
    }
    return b;
}

// How a line's text ends in a number: 0 not at all, 1 in its digits, 2 in
// the decimal point after them (a sign may lead it: "-999", "+1.").
int number_ending(std::string_view s) {
    std::size_t b = s.size();
    int ending = 1;
    if (b > 0 && (s[b - 1] == '.' || s[b - 1] == ',')) {
        ending = 2;
        --b;
    }
    const std::size_t digits_end = b;
    while (b > 0 && platform::ascii_digit(s[b - 1])) --b;
    if (b == digits_end) return 0;
    if (b > 0 && (s[b - 1] == '+' || s[b - 1] == '-')) --b;
    return b == 0 || s[b - 1] == ' ' || s[b - 1] == '(' ? ending : 0;
}

// One output line: `lead` blanks then `body` (a view into the caller's
// lines), or the rewritten text `own`.
struct OutLine {
    std::uint32_t lead = 0;
    std::string_view body;
    std::string own;
    bool has_own = false;

    // The line as an owned text, made once; later joins append to it.
    std::string& owned() {
        if (!has_own) {
            own.assign(lead, ' ');
            own.append(body);
            has_own = true;
        }
        return own;
    }
    void set(std::string s) {
        own = std::move(s);
        has_own = true;
    }
    std::size_t size() const { return has_own ? own.size() : lead + body.size(); }
};

class Normalizer {
public:
    Normalizer(const std::vector<std::string_view>& lines, std::vector<std::string>& warnings, bool merge)
        : lines_(lines), warnings_(warnings), merge_(merge), out_(lines.size()) {}

    std::string run() {
        for (std::size_t i = 0; i < lines_.size(); ++i) line(i);
        std::size_t total = 0;
        for (const auto& o : out_) total += o.size() + 1;
        // Laid down in place: one sizing of the text, no append per piece.
        std::string result(total, '\n');
        char* at = result.data();
        char* const end = at + total;
        static constexpr char kBlanks[17] = "                ";
        for (const auto& o : out_) {
            if (o.has_own) {
                std::memcpy(at, o.own.data(), o.own.size());
                at += o.own.size();
            } else {
                // A short lead is sixteen blanks, the rest overwritten by
                // the body and what follows.
                if (o.lead <= 16 && end - at >= 16)
                    std::memcpy(at, kBlanks, 16);
                else
                    std::memset(at, ' ', o.lead);
                if (!o.body.empty()) std::memcpy(at + o.lead, o.body.data(), o.body.size());
                at += o.lead + o.body.size();
            }
            *at++ = '\n';  // written again: a lead of blanks may run past it
        }
        return result;
    }

private:
    void line(std::size_t i) {
        std::string_view raw = lines_[i];
        expanded_.clear();
        // Expanding tabs changes no other byte: the marks hold for the
        // expanded line too.
        const LineMarks marks = mark_line(raw);
        owned_ = marks.tab;
        line_has_quote_ = marks.quote;
        if (owned_) {
            expanded_ = expand_tabs(raw);
            raw = expanded_;
        }
        std::size_t seen = 0;
        // An ASCII line has a character per byte.
        const std::size_t b6 = marks.non_ascii ? skip_chars(raw, kIndicator, seen) : (seen = std::min(kIndicator, raw.size()));
        if (seen < kIndicator || b6 >= raw.size()) return;  // short line: empty
        const std::size_t ind_len = char_len(raw, b6);
        const unsigned char ind = static_cast<unsigned char>(raw[b6]);
        if (ind_len == 1 && (ind == '*' || ind == '/' || ind == 'D' || ind == 'd')) return;  // comment: empty
        const std::string_view rest = raw.substr(b6 + ind_len);
        std::size_t area_chars = 0;
        const std::string_view area =
            rest.substr(0, marks.non_ascii ? skip_chars(rest, kAreaWidth, area_chars)
                                           : (area_chars = std::min(kAreaWidth, rest.size())));
        // Tabs expand to stops of 8: text they push past column 72 is lost.
        if (owned_ && area.size() < rest.size() && first_non_space(rest.substr(area.size())) < rest.size() - area.size())
            warnings_.push_back(dropped_after_tabs_warning(i + 1));
        if (ind_len == 1 && ind >= '0' && ind <= '9')
            warnings_.push_back(indicator_digit_warning(i + 1, static_cast<char>(ind)));
        if (ind_len == 1 && ind == '-')
            continuation(i, area, area_chars);
        else
            code(i, area, 0, area_chars);
    }

    // Lays down program text that starts `col` characters into the area
    // (the text before it is blank) and records whether a literal is still
    // open at its end.
    void code(std::size_t i, std::string_view text, std::size_t col, std::size_t area_chars) {
        const char q = line_has_quote_ ? open_quote_at_end(text) : 0;
        const std::string_view body = q ? text : rstrip_blanks(text);
        OutLine& o = out_[i];
        if (first_non_space(body) >= body.size()) {
            o.lead = 1;
            o.body = {};
        } else {
            if (owned_) {
                o.set(std::string(7 + col, ' ') + std::string(body));
            } else {
                o.lead = static_cast<std::uint32_t>(7 + col);
                o.body = body;
            }
            last_code_ = static_cast<long>(i);
        }
        open_quote_ = q;
        host_ = q ? static_cast<long>(i) : -1;
        pad_ = kAreaWidth > area_chars ? kAreaWidth - area_chars : 0;
    }

    void continuation(std::size_t i, std::string_view area, std::size_t area_chars) {
        const std::size_t f = first_non_space(area);
        if (open_quote_ && host_ >= 0 && merge_) {
            if (f >= area.size()) {  // nothing on this line: the literal goes on
                out_[i].lead = 1;
                return;
            }
            std::size_t start = f;
            if (area[f] == open_quote_)
                ++start;
            else
                warnings_.push_back("Line " + std::to_string(i + 1) +
                                    ": continued literal does not resume with a quotation mark");
            std::size_t k = start;
            bool closed = false;
            while (k < area.size()) {
                if (area[k] == open_quote_) {
                    if (k + 1 < area.size() && area[k + 1] == open_quote_) {
                        k += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++k;
            }
            std::string& joined = out_[static_cast<std::size_t>(host_)].owned();
            joined.append(pad_, ' ');
            if (!closed) {
                joined.append(area.substr(start));
                pad_ = kAreaWidth > area_chars ? kAreaWidth - area_chars : 0;
                out_[i].lead = 1;
                return;
            }
            joined.append(area.substr(start, k + 1 - start));
            rest_in_place(i, area, k + 1, area_chars);
            return;
        }
        if (open_quote_ || f >= area.size()) {
            // A literal left as written, or a blank continuation line.
            code(i, area, 0, area_chars);
            return;
        }
        if (last_code_ < 0) {
            warnings_.push_back("Line " + std::to_string(i + 1) + ": continuation line has nothing to continue");
            code(i, area, 0, area_chars);
            return;
        }
        // A continued word: when the last program text before this line ends
        // inside a word and this line goes on with word characters, those
        // characters join that word; the rest stays in its columns.
        std::string& prev = out_[static_cast<std::size_t>(last_code_)].owned();
        const std::string_view prev_text = rstrip_blanks(prev);
        std::size_t e = f;
        if (!prev_text.empty() && ends_in_word(prev_text)) e = word_run_end(area, f);
        // A number also goes on through its decimal point, whether the point
        // ends the continued line or opens (or is all of) this one.
        if (e == f && !prev_text.empty()) {
            const int ending = number_ending(prev_text);
            if (ending == 1 && (area[f] == '.' || area[f] == ','))
                e = word_run_end(area, f + 1);
            else if (ending == 2 && platform::ascii_digit(area[f]))
                e = word_run_end(area, f);
        }
        if (e == f) {
            code(i, area, 0, area_chars);
            return;
        }
        prev.resize(prev_text.size());
        prev.append(area.substr(f, e - f));
        rest_in_place(i, area, e, area_chars);
    }

    // The rest of a continuation line after byte `from` of its area, kept in
    // its columns.
    void rest_in_place(std::size_t i, std::string_view area, std::size_t from, std::size_t area_chars) {
        const std::size_t col = char_count(area.substr(0, from));
        const std::string_view rest = area.substr(from);
        const char q = line_has_quote_ ? open_quote_at_end(rest) : 0;
        const std::string_view body = q ? rest : rstrip_blanks(rest);
        OutLine& o = out_[i];
        if (first_non_space(body) >= body.size()) {
            o.lead = 1;
        } else {
            o.set(std::string(7 + col, ' ') + std::string(body));
            last_code_ = static_cast<long>(i);
        }
        open_quote_ = q;
        host_ = q ? static_cast<long>(i) : -1;
        pad_ = kAreaWidth > area_chars ? kAreaWidth - area_chars : 0;
    }

    const std::vector<std::string_view>& lines_;
    std::vector<std::string>& warnings_;
    const bool merge_;
    std::vector<OutLine> out_;
    std::string expanded_;
    bool owned_ = false;
    bool line_has_quote_ = false;  // the line being laid down holds a quote
    char open_quote_ = 0;
    long host_ = -1;       // line holding the open literal
    long last_code_ = -1;  // last line with program text
    std::size_t pad_ = 0;  // blanks owed to the open literal up to column 72
};

// One vote per line: +1 fixed, -1 free, 0 either.
int vote(std::string_view line) {
    const std::size_t first = first_non_space(line);
    if (first >= line.size()) return 0;
    const std::string_view stripped = line.substr(first);
    if (stripped.starts_with("*>")) return line.starts_with("*>") ? -1 : 0;
    if (stripped.starts_with(">>")) {
        const std::string up = platform::upper(stripped);
        if (up.starts_with(">>SOURCE") && up.find("FREE") != std::string::npos) return -100000;
        return 0;
    }
    std::size_t seen = 0;
    const std::size_t b6 = skip_chars(line, kIndicator, seen);
    const std::string_view seq = line.substr(0, b6);
    bool seq_digits = true, seq_blank = true;
    for (char c : seq) {
        if (c != ' ') seq_blank = false;
        if (c != ' ' && !platform::ascii_digit(c)) seq_digits = false;
    }
    if (seen < kIndicator || b6 >= line.size()) return seq_digits ? 0 : -1;
    const char ind = line[b6];
    const bool ind_ok = ind == ' ' || ind == '*' || ind == '-' || ind == '/' || ind == 'D' || ind == 'd';
    if (!ind_ok) return -1;
    std::size_t total = 0;
    skip_chars(line, 81, total);
    if (total > 80) {
        const std::string_view tail = line.substr(skip_chars(line, 80, seen));
        if (first_non_space(tail) < tail.size()) return -1;
    }
    if (seq_digits && !(seq_blank && ind == ' ')) return 1;
    return 0;
}

}  // namespace

std::string expand_tabs(std::string_view line, std::size_t tab_size) {
    std::string out;
    out.reserve(line.size() + 8);
    std::size_t col = 0;
    for (std::size_t b = 0; b < line.size();) {
        if (line[b] == '\t') {
            const std::size_t n = tab_size ? tab_size - (col % tab_size) : 0;
            out.append(n, ' ');
            col += n;
            ++b;
            continue;
        }
        const std::size_t len = char_len(line, b);
        out.append(line.substr(b, len));
        b += len;
        ++col;
    }
    return out;
}

std::string expand_tabs_in_lines(std::string_view text, std::size_t tab_size) {
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const platform::LineSpan line = platform::line_at(text, pos);
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        if (content.find('\t') == std::string_view::npos)
            out.append(content);
        else
            out.append(expand_tabs(content, tab_size));
        out.append(text.substr(line.end, line.next - line.end));
        pos = line.next;
    }
    return out;
}

namespace {
constexpr std::string_view kDroppedAfterTabs = ": text beyond column 72 dropped from a line with tab characters";
constexpr std::string_view kIndicatorDigit = "' in the indicator area (column 7) is dropped";
}  // namespace

std::string dropped_after_tabs_warning(std::size_t line, std::size_t tab_width) {
    return "Line " + std::to_string(line) + std::string(kDroppedAfterTabs) + " (tabs expand to stops of " +
           std::to_string(tab_width) + "; --tab-width N sets another width)";
}


std::string indicator_digit_warning(std::size_t line, char digit) {
    return "Line " + std::to_string(line) + ": '" + digit + std::string(kIndicatorDigit) +
           "; a level number starts in column 8 or later";
}

bool is_dropped_text_warning(std::string_view warning) {
    return warning.find(kDroppedAfterTabs) != std::string_view::npos ||
           warning.find(kIndicatorDigit) != std::string_view::npos;
}

namespace {

// Where the tabs of `line`, at stops of `width`, put its last non-blank
// character (a 1-based column, 0 for none), and whether the line is a
// comment line ("*" or "/" in column 7).
struct TabReach {
    std::size_t last_column = 0;
    bool comment = false;
};

TabReach tab_reach(std::string_view line, std::size_t width) {
    TabReach r;
    std::size_t col = 0;  // columns laid down so far
    for (std::size_t b = 0; b < line.size();) {
        if (line[b] == '\t') {
            col += width - (col % width);
            ++b;
            continue;
        }
        const std::size_t len = char_len(line, b);
        ++col;
        if (col == kIndicator + 1) r.comment = line[b] == '*' || line[b] == '/';
        if (!(len == 1 && (line[b] == ' ' || line[b] == '\r'))) r.last_column = col;
        b += len;
    }
    return r;
}

bool passes_column_72(std::string_view line, std::size_t width) {
    const TabReach r = tab_reach(line, width);
    return !r.comment && r.last_column > kIndicator + 1 + kAreaWidth;
}

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

bool equals_upper(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (platform::ascii_upper(word[i]) != upper[i]) return false;
    return true;
}

// For a line led by a tab whose text is a division or section header
// ("name DIVISION" or "name SECTION" on one line),
// the 1-based column that header starts in at stops of `width`; 0 for any
// other line.
std::size_t tab_led_header_column(std::string_view line, std::size_t width) {
    if (line.empty() || line[0] != '\t') return 0;
    std::size_t b = 0;
    std::size_t col = 0;
    for (; b < line.size() && is_blank_or_tab(line[b]); ++b) col += line[b] == '\t' ? width - (col % width) : 1;
    std::size_t e = b;
    while (e < line.size() && !is_blank_or_tab(line[e]) && line[e] != '.') ++e;
    // EXIT SECTION is a statement, not a header.
    if (e == b || e == line.size() || line[e] == '.' || equals_upper(line.substr(b, e - b), "EXIT")) return 0;
    std::size_t k = e;
    while (k < line.size() && is_blank_or_tab(line[k])) ++k;
    std::size_t m = k;
    while (m < line.size() && !is_blank_or_tab(line[m]) && line[m] != '.' && line[m] != '\r') ++m;
    const std::string_view second = line.substr(k, m - k);
    if (!equals_upper(second, "DIVISION") && !equals_upper(second, "SECTION")) return 0;
    return col + 1;
}

bool in_area_a(std::size_t column) { return column >= kIndicator + 2 && column <= kIndicator + 5; }

// How a file's tab width was taken.
enum class TabChoice { kGiven, kHeaders, kReach, kDefault };

struct TabWidth {
    std::size_t width = 8;
    TabChoice choice = TabChoice::kDefault;
};

// The width of `text` with its reason. Given, it wins. Else the division and
// section headers written after a leading tab decide, when one of 8 and 4
// puts more of them in Area A (columns 8-11) than the other. Else 4 for a
// file where some line holding a tab passes column 72 at 8 and none at 4,
// and 8 for any other.
TabWidth choose_tab_width(std::string_view text, std::optional<int> given) {
    if (given && *given > 0) return {static_cast<std::size_t>(*given), TabChoice::kGiven};
    bool past_at_8 = false;
    bool past_at_4 = false;
    std::size_t headers_at_8 = 0;
    std::size_t headers_at_4 = 0;
    scan::for_each_line(text, [&](std::string_view content, std::string_view) {
        if (content.find('\t') == std::string_view::npos) return;
        if (content[0] == '\t') {
            headers_at_8 += in_area_a(tab_led_header_column(content, 8));
            headers_at_4 += in_area_a(tab_led_header_column(content, 4));
        }
        if (past_at_4) return;
        if (!past_at_8) past_at_8 = passes_column_72(content, 8);
        past_at_4 = passes_column_72(content, 4);
    });
    if (headers_at_8 != headers_at_4) return {headers_at_8 > headers_at_4 ? 8u : 4u, TabChoice::kHeaders};
    if (past_at_8 && !past_at_4) return {4, TabChoice::kReach};
    return {};
}

}  // namespace

std::size_t file_tab_width(std::string_view text, std::optional<int> given) {
    return choose_tab_width(text, given).width;
}

std::string expand_file_tabs(std::string_view text, std::string_view file, std::optional<int> given,
                             std::vector<std::string>& warnings) {
    const TabWidth chosen = choose_tab_width(text, given);
    const std::size_t width = chosen.width;
    const std::string where = file.empty() ? std::string() : std::string(file) + ": ";
    if (chosen.choice == TabChoice::kReach)
        warnings.push_back(where + "tabs read at stops of 4: at stops of 8 its lines would pass column 72 "
                                   "(--tab-width N sets the width)");
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t line = 0;
    scan::for_each_line(text, [&](std::string_view content, std::string_view terminator) {
        ++line;
        if (content.find('\t') == std::string_view::npos) {
            out.append(content);
        } else {
            if (passes_column_72(content, width)) warnings.push_back(where + dropped_after_tabs_warning(line, width));
            out.append(expand_tabs(content, width));
        }
        out.append(terminator);
    });
    return out;
}

std::string normalize_fixed_format(const std::vector<std::string_view>& physical_lines,
                                   std::vector<std::string>& warnings, bool merge_continued_literals) {
    TRELLAN_PROFILE_SCOPE("preprocess.normalize_fixed_format");
    return Normalizer(physical_lines, warnings, merge_continued_literals).run();
}

bool _detect_fixed_format(std::string_view source) {
    // The first 16 KiB are plenty; the last line of the cut may be partial.
    constexpr std::size_t kWindow = 16 * 1024;
    const bool cut = source.size() > kWindow;
    std::vector<std::string_view> lines = platform::split_lines(cut ? source.substr(0, kWindow) : source);
    if (cut && !lines.empty()) lines.pop_back();
    long fixed = 0, free = 0;
    int counted = 0;
    std::string expanded;
    for (std::string_view l : lines) {
        // A line with tabs votes as its tabs expand; what they push past
        // column 80 is no sign of free format.
        if (l.find('\t') != std::string_view::npos) {
            expanded = expand_tabs(l);
            std::size_t seen = 0;
            expanded.resize(skip_chars(expanded, 80, seen));
            l = expanded;
        }
        const int v = vote(l);
        if (v > 0) fixed += v;
        if (v < 0) free -= v;
        if (v != 0 && ++counted >= 100) break;
    }
    return fixed >= free;
}

}  // namespace trellan::preprocess
