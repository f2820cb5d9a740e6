/*
 * Compiles the clauses into ClauseMatchers once, then runs them over the content line by line. The
 * matchers are sorted into trial order and indexed by their first folded character, so a position
 * tries only the clauses that could begin there. Each line is decoded into parallel arrays of
 * characters, folded characters, byte offsets and literal marks; matches_at compares on these,
 * while the output is cut from the original bytes. One Folder serves both clauses and lines, so
 * both sides of a comparison are folded alike.
 */
#include "preprocess/replacing.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/text.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

bool is_quote(char32_t c) { return c == '"' || c == '\''; }

// The boundary class of REPLACING: [A-Za-z0-9-]. The underscore is none.
bool is_cobol_word_char(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Begins or ends like a word: a letter or digit in the Unicode sense, or a
// hyphen.
bool is_word_like(char32_t c) { return c == '-' || scan::is_letter_or_digit(c); }

// Case folding for matching: upper case, one character to one character.
class Folder {
public:
    char32_t operator()(char32_t cp) {
        if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
        const auto it = cache_.find(cp);
        if (it != cache_.end()) return it->second;
        const std::string up = platform::upper(platform::encode_utf8(cp));
        char32_t folded = cp;
        if (!up.empty()) {
            const platform::Utf8Char d = platform::decode_utf8(up, 0);
            // Accepted only when the upper case is a single character; otherwise the character
            // stands for itself. Folding must not change the count, because a folded character is
            // looked up by the index of its original.
            if (d.len == up.size()) folded = d.cp;
        }
        cache_.emplace(cp, folded);
        return folded;
    }

private:
    std::unordered_map<char32_t, char32_t> cache_;
};

std::vector<char32_t> decode_all(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len;
        out.push_back(scan::code_point_at(s, i, len));
        i += len;
    }
    return out;
}

std::optional<ClauseMatcher> build_matcher(const ReplacingClause& clause, Folder& fold) {
    // Also guards front() and back() below, and keeps every match at least one character long, so
    // that the scan moves on after a replacement.
    if (clause.find_text.empty()) return std::nullopt;
    const bool all = clause.mode == "ALL";
    const bool leading = clause.mode == "LEADING";
    const bool trailing = clause.mode == "TRAILING";
    if (!all && !leading && !trailing) return std::nullopt;
    const std::vector<char32_t> cps = decode_all(clause.find_text);
    const bool start_word = is_word_like(cps.front());
    const bool end_word = is_word_like(cps.back());

    ClauseMatcher m;
    m.folded.reserve(cps.size());
    for (char32_t c : cps) m.folded.push_back(fold(c));
    m.replace_text = clause.replace_text;
    m.protect_literals = std::none_of(cps.begin(), cps.end(), is_quote);
    // The flags are set only on a side where the find text is word-like. ALL "WS" leaves "WS-A"
    // alone, while LEADING "WS" replaces its first two characters, since a hyphen follows, but not
    // a "WS" that stands by itself. TRAILING "-ID" matches in "CUST-ID" because a T precedes it. A
    // find text such as ":TAG:" sets none of the four, so it matches next to anything in all three
    // modes.
    if (all) {
        m.not_after_word = start_word;
        m.not_before_word = end_word;
    } else if (leading) {
        m.not_after_word = start_word;
        m.before_word = end_word;
    } else {
        m.after_word = start_word;
        m.not_before_word = end_word;
    }
    return m;
}

// One line decoded for matching; the buffers are reused from line to line.
struct DecodedLine {
    // `chars`, `folded` and `in_literal` share one index; `offsets` holds one entry more.
    std::vector<char32_t> chars;
    std::vector<char32_t> folded;
    std::vector<std::size_t> offsets;  // byte offset of each character, plus the end
    std::vector<bool> in_literal;

    void decode(std::string_view line, Folder& fold) {
        chars.clear();
        folded.clear();
        offsets.clear();
        in_literal.clear();
        bool any_quote = false;
        std::size_t i = 0;
        while (i < line.size()) {
            std::size_t len;
            const char32_t cp = scan::code_point_at(line, i, len);
            chars.push_back(cp);
            folded.push_back(fold(cp));
            offsets.push_back(i);
            any_quote = any_quote || is_quote(cp);
            i += len;
        }
        // The extra entry lets a match that reaches the end of the line look up the byte offset
        // just after it.
        offsets.push_back(line.size());
        in_literal.assign(chars.size(), false);
        if (!any_quote) return;
        // Mark the literals, quotes included, as split_literal_segments cuts
        // them.
        std::size_t k = 0;
        while (k < chars.size()) {
            if (!is_quote(chars[k])) {
                ++k;
                continue;
            }
            const char32_t q = chars[k];
            in_literal[k] = true;
            ++k;
            while (k < chars.size()) {
                in_literal[k] = true;
                if (chars[k] == q) {
                    if (k + 1 < chars.size() && chars[k + 1] == q) {
                        // A doubled quote stays inside the literal: for 'IT''S' all seven
                        // characters are marked.
                        in_literal[k + 1] = true;
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                ++k;
            }
        }
    }
};

bool matches_at(const ClauseMatcher& m, const DecodedLine& line, std::size_t i) {
    const std::size_t n = line.chars.size();
    const std::size_t len = m.folded.size();
    if (i + len > n) return false;
    // Looking at the first character is enough: a find text without quotes that starts in code
    // cannot run into a literal, as it would have to match the opening quote.
    if (m.protect_literals && line.in_literal[i]) return false;
    for (std::size_t k = 0; k < len; ++k) {
        if (line.folded[i + k] != m.folded[k]) return false;
    }
    // Neighbours are taken from the line as read, and the start and end of the line count as no
    // word character. They are judged by the ASCII class although the find text's own ends were
    // judged by the Unicode one: a find text ending in É is held back by a following A, but not by
    // a following É.
    const bool word_before = i > 0 && is_cobol_word_char(line.chars[i - 1]);
    const bool word_after = i + len < n && is_cobol_word_char(line.chars[i + len]);
    if (m.not_after_word && word_before) return false;
    if (m.after_word && !word_before) return false;
    if (m.not_before_word && word_after) return false;
    if (m.before_word && !word_after) return false;
    return true;
}

}  // namespace

std::vector<LiteralSegment> split_literal_segments(std::string_view line) {
    std::vector<LiteralSegment> segments;
    std::size_t code_start = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c != '"' && c != '\'') {
            ++i;
            continue;
        }
        // Empty code stretches are left out, so 'A'"B" gives two literal segments with nothing
        // between them. The segments are views into `line` and are valid only as long as its text.
        if (i > code_start) segments.push_back({line.substr(code_start, i - code_start), false});
        std::size_t j = i + 1;
        while (j < line.size()) {
            if (line[j] == c) {
                if (j + 1 < line.size() && line[j + 1] == c) {
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            ++j;
        }
        segments.push_back({line.substr(i, j - i), true});
        i = j;
        code_start = j;
    }
    if (line.size() > code_start) segments.push_back({line.substr(code_start), false});
    return segments;
}

std::optional<ClauseMatcher> build_clause_pattern(const ReplacingClause& clause) {
    Folder fold;
    return build_matcher(clause, fold);
}

std::string apply_replacing_clauses(std::string_view content, const std::vector<ReplacingClause>& clauses,
                                    std::size_t indicator_position) {
    TRELLAN_PROFILE_SCOPE("preprocess.apply_replacing_clauses");
    if (clauses.empty()) return std::string(content);

    Folder fold;
    // Longest find text first; equal lengths keep their given order.
    std::vector<std::size_t> order(clauses.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::vector<std::size_t> lengths(clauses.size());
    for (std::size_t k = 0; k < clauses.size(); ++k) {
        // Counted in characters, not bytes, so accented letters do not make a find text longer.
        lengths[k] = scan::count_chars(clauses[k].find_text, 0, clauses[k].find_text.size());
    }
    // Find texts of 4, 6 and 4 characters are tried in the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });

    std::vector<ClauseMatcher> matchers;
    for (std::size_t k : order) {
        // Clauses that cannot be applied drop out here, so from now on an index is a place in the
        // trial order and no longer a clause number.
        if (auto m = build_matcher(clauses[k], fold)) matchers.push_back(std::move(*m));
    }
    if (matchers.empty()) return std::string(content);

    // Candidates by the folded first character, in trial order.
    std::array<std::vector<std::size_t>, 128> ascii_index;
    std::unordered_map<char32_t, std::vector<std::size_t>> other_index;
    // Going up through `k` keeps each list in trial order, so the first candidate that matches is
    // the one the ordering prefers.
    for (std::size_t k = 0; k < matchers.size(); ++k) {
        const char32_t first = matchers[k].folded.front();
        if (first < 128) {
            ascii_index[first].push_back(k);
        } else {
            other_index[first].push_back(k);
        }
    }
    static const std::vector<std::size_t> none;

    std::string out;
    out.reserve(content.size());
    DecodedLine line;
    scan::for_each_line(content, [&](std::string_view text, std::string_view terminator) {
        // Comment lines are decided on the input text.
        bool comment = false;
        {
            std::size_t i = 0;
            std::size_t k = 0;
            // The indicator is found by counting characters, since a character before it may take
            // several bytes. With position 6, "000100* NOTE" stops at the "*" and is a comment; a
            // line too short to have an indicator is not.
            while (i < text.size() && k < indicator_position) {
                i += scan::code_point_length(text, i);
                ++k;
            }
            comment = i < text.size() && (text[i] == '*' || text[i] == '/');
        }
        if (comment || text.empty()) {
            out.append(text);
            out.append(terminator);
            return;
        }
        line.decode(text, fold);
        const std::size_t n = line.chars.size();
        // Text is written only when a match is found or the line ends. For "A :X: B" with ":X:"
        // replaced by "Y", the match at 2 writes "A " and "Y" and moves `copied` to 5, and the end
        // of the line adds " B".
        std::size_t copied = 0;  // byte offset in `text` up to which the line is written
        std::size_t i = 0;
        while (i < n) {
            const char32_t f = line.folded[i];
            const std::vector<std::size_t>* candidates = &none;
            if (f < 128) {
                candidates = &ascii_index[f];
            } else {
                const auto it = other_index.find(f);
                if (it != other_index.end()) candidates = &it->second;
            }
            bool replaced = false;
            for (std::size_t k : *candidates) {
                const ClauseMatcher& m = matchers[k];
                if (!matches_at(m, line, i)) continue;
                out.append(text.substr(copied, line.offsets[i] - copied));
                scan::append_keeping_lines(out, m.replace_text);
                // The next position still sees the matched characters as its neighbours, not the
                // inserted text: after ":P:" became "WS", an "X" right behind it is tested against
                // the colon.
                i += m.folded.size();
                copied = line.offsets[i];
                replaced = true;
                break;
            }
            if (!replaced) ++i;
        }
        out.append(text.substr(copied));
        scan::append_keeping_lines(out, terminator);
    });
    return out;
}

}  // namespace trellan::preprocess
