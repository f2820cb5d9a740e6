/*
 * Turns raw SQL text into forms that can be searched without regard to quotes or comments.
 * Literals and comments are blanked first, white space may then be collapsed, and the token scan
 * cuts the result into views that carry a parenthesis depth and a byte offset. Scrubbing has to
 * come before scanning, because the scan takes a quote for plain punctuation. Positions are byte
 * offsets throughout, and multi-byte characters are decoded where their class matters.
 */
#include "models/exec_sql_scanner.h"

#include "platform/text.h"

namespace trellan::models::sql {

namespace {

struct Cp {
    char32_t cp;
    std::size_t len;
};

// The code point at byte `pos` (pos < s.size()); ASCII without decoding.
inline Cp cp_at(std::string_view s, std::size_t pos) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) return {c, 1};
    platform::Utf8Char u = platform::decode_utf8(s, pos);
    // A decoded length of 0 is raised to 1, so that loops stepping by `len` always advance.
    return {u.cp, u.len ? u.len : 1};
}

// The code point that ends right before byte `pos` (pos > 0).
inline char32_t cp_before(std::string_view s, std::size_t pos) {
    unsigned char c = static_cast<unsigned char>(s[pos - 1]);
    if (c < 0x80) return c;
    // Steps back over at most three continuation bytes to reach the lead byte of the character.
    std::size_t k = pos - 1;
    while (k > 0 && pos - k < 4 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    // If the character decoded there does not end exactly at `pos`, the bytes are malformed and
    // count as the replacement character.
    platform::Utf8Char u = platform::decode_utf8(s, k);
    return (k + u.len == pos) ? u.cp : platform::kReplacementChar;
}

inline bool is_ws(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    return platform::is_space(cp);
}

inline bool in_set(char32_t cp, std::string_view chars) {
    // The range test must come first, since the cast would map larger code points onto unrelated
    // ASCII characters: 0x15F would become 0x5F, the underscore.
    return cp < 0x80 && chars.find(static_cast<char>(cp)) != std::string_view::npos;
}

// Characters after which "--" does not open a comment. The hyphen belongs to the set so that in
// A---B the second pair of hyphens opens none either.
inline bool is_comment_guard(char32_t cp) { return is_sql_alnum(cp) || in_set(cp, "_-:"); }

// Walks `sql` once. Copied bytes are appended; each literal or comment is
// replaced by one blank, or by one blank per byte when `keep_offsets`.
std::string scrub(std::string_view sql, bool keep_offsets) {
    std::string out;
    out.reserve(sql.size());
    const std::size_t n = sql.size();
    auto blank = [&](std::size_t from, std::size_t to) {
        if (keep_offsets)
            out.append(to - from, ' ');
        else
            out.push_back(' ');
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stays inside the literal, so 'it''s' is one literal and
                    // leaves one blank when stripped, not two.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;  // quotes are ASCII: a multi-byte character never matches
            }
            blank(i, j);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-' &&
                   (i == 0 || !is_comment_guard(cp_before(sql, i)))) {
            std::size_t j = sql.find('\n', i);
            if (j == std::string_view::npos) j = n;
            blank(i, j);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t j = sql.find("*/", i + 2);
            j = (j == std::string_view::npos) ? n : j + 2;
            blank(i, j);
            i = j;
        } else {
            // Copy a run of ordinary bytes up to the next byte that may open
            // a literal or comment.
            std::size_t j = i + 1;
            // Byte i is taken untested. A hyphen or slash that opened no comment is thus copied,
            // and the outer loop still advances.
            while (j < n) {
                const char d = sql[j];
                if (d == '\'' || d == '"' || d == '-' || d == '/') break;
                ++j;
            }
            out.append(sql.data() + i, j - i);
            i = j;
        }
    }
    return out;
}

}  // namespace

bool is_sql_alnum(char32_t cp) {
    if (cp < 0x80) return platform::ascii_alnum(static_cast<char>(cp));
    return platform::is_alnum(cp);
}
bool is_sql_identifier_start(char32_t cp) { return is_sql_alnum(cp) || in_set(cp, "_$#@"); }
bool is_sql_identifier_char(char32_t cp) { return is_sql_alnum(cp) || in_set(cp, "_-$#@."); }
bool is_sql_host_var_char(char32_t cp) { return is_sql_alnum(cp) || in_set(cp, "_-"); }

std::string _strip_sql_literals_and_comments(std::string_view sql) { return scrub(sql, false); }

std::string _blank_sql_literals_and_comments(std::string_view sql) { return scrub(sql, true); }

std::string _collapse_sql_whitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Skip a run of white space.
        while (i < n) {
            Cp c = cp_at(text, i);
            if (!is_ws(c.cp)) break;
            i += c.len;
        }
        if (i >= n) break;
        // The blank is written only once another word is known to follow, which keeps the end of
        // the result free of it.
        if (!out.empty()) out.push_back(' ');
        // Copy a run of other characters.
        const std::size_t start = i;
        while (i < n) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            // Bytes 0x21 to 0x7E are never white space for is_ws, so they need no decoding.
            if (b > ' ' && b < 0x7F) {
                ++i;
                continue;
            }
            Cp c = cp_at(text, i);
            if (is_ws(c.cp)) break;
            i += c.len;
        }
        out.append(text.data() + start, i - start);
    }
    return out;
}

bool _sql_word_is(std::string_view token, std::string_view upper_word) {
    bool ascii = true;
    for (char c : token) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        if (token.size() != upper_word.size()) return false;
        for (std::size_t k = 0; k < token.size(); ++k)
            if (platform::ascii_upper(token[k]) != upper_word[k]) return false;
        return true;
    }
    // Outside ASCII, upper-casing can change the byte length, so the size test above would not
    // hold for these tokens.
    return platform::upper(token) == upper_word;
}

std::string _sql_upper_prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // Stepping by whole code points keeps the cut from splitting a multi-byte character.
    for (std::size_t k = 0; k < count && i < text.size(); ++k) i += cp_at(text, i).len;
    return platform::upper(text.substr(0, i));
}

SqlTokenScan _scan_sql_tokens(std::string_view sql) {
    SqlTokenScan tokens;
    std::size_t depth = 0;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto push = [&](std::size_t from, std::size_t to, std::size_t d) {
        tokens.push_back(SqlToken{sql.substr(from, to - from), d, from});
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '(') {
            // "(" is stored before the depth rises and ")" after it falls, so both carry the depth
            // outside the pair: the tokens of F(A) have depths 0, 0, 1, 0.
            push(i, i + 1, depth);
            ++depth;
            ++i;
            continue;
        }
        if (c == ')') {
            // An unmatched ")" leaves the depth at 0; the unsigned count would otherwise wrap
            // around.
            depth = depth > 0 ? depth - 1 : 0;
            push(i, i + 1, depth);
            ++i;
            continue;
        }
        if (c == ':') {
            // A dot is no host-variable character, so :A.B gives the tokens ":A", "." and "B". A
            // lone colon is still a token.
            std::size_t j = i + 1;
            while (j < n) {
                Cp d = cp_at(sql, j);
                if (!is_sql_host_var_char(d.cp)) break;
                j += d.len;
            }
            push(i, j, depth);
            i = j;
            continue;
        }
        Cp cur = cp_at(sql, i);
        if (is_ws(cur.cp)) {
            i += cur.len;
            continue;
        }
        if (is_sql_identifier_start(cur.cp)) {
            // After the first character, dots and hyphens belong to the word, so OWNER.T1 and
            // CUST-NAME are one token each.
            std::size_t j = i + cur.len;
            while (j < n) {
                Cp d = cp_at(sql, j);
                if (!is_sql_identifier_char(d.cp)) break;
                j += d.len;
            }
            push(i, j, depth);
            i = j;
            continue;
        }
        push(i, i + cur.len, depth);
        i += cur.len;
    }
    return tokens;
}

bool _is_sql_word(std::string_view token) {
    if (token.empty() || token[0] == ':') return false;
    return is_sql_identifier_start(cp_at(token, 0).cp);
}

std::pair<std::string, std::size_t> _read_qualified_name(const SqlTokenScan& tokens,
                                                         std::size_t index) {
    std::string name;
    while (index < tokens.size()) {
        const SqlToken& t = tokens[index];
        if (t.paren_depth != 0 || !_is_sql_word(t.token)) break;
        name += t.token;
        ++index;
        // A trailing dot means that white space split a qualified name: "OWNER." and "T1" are
        // joined to OWNER.T1. Any other ending completes the name, so a following alias is not
        // swallowed.
        if (t.token.back() != '.') break;
    }
    return {std::move(name), index};
}

namespace {

std::string replace_all(const std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        // Resumes behind the match in the source, so replaced text is not searched again. `from`
        // must not be empty, or `pos` would never advance.
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

}  // namespace

std::string _tidy_sql_fragment(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) text.push_back(' ');
        text += parts[k];
    }
    return _tidy_sql_text(text);
}

std::string _tidy_sql_text(std::string_view fragment) {
    std::string text(fragment);
    // Each pass takes one blank per bracket or dot, so runs of blanks are not fully removed. "SUM
    // ( A )" becomes "SUM( A )", then "SUM(A )", then "SUM(A)".
    text = replace_all(text, " (", "(");
    text = replace_all(text, "( ", "(");
    text = replace_all(text, " )", ")");
    text = replace_all(text, ". ", ".");
    text = replace_all(text, " .", ".");
    return std::string(platform::strip(text));
}

}  // namespace trellan::models::sql
