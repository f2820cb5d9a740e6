/*
 * Walks a text with one shared cursor, pos_, and collects the spans of its REPLACE statements.
 * scan() steps over quoted literals and comments, and at a keyword hands the cursor to
 * parse_replace_at, which reads the body through match_word and read_pseudo_text. Both pass
 * separators and comments first, so a body may be spread over several lines. A failed parse leaves
 * its reason in failure_; scan() copies it to malformed_ and puts the cursor back just after the
 * keyword.
 */
#include "preprocess/replace_scanner.h"

#include "preprocess/text_scan.h"

namespace trellan::preprocess {

namespace {

bool is_quote(char c) { return c == '\'' || c == '"'; }

// Letters and numeric characters of any script, "-" and "_".
bool is_word_char(char32_t cp) { return cp == '-' || cp == '_' || scan::is_letter_or_digit(cp); }

bool at_line_break(std::string_view s, std::size_t i) {
    return scan::may_start_line_break(s[i]) && scan::line_break_length(s, i) != 0;
}

// Byte length of the separator that ends just before byte `i`, or 0 when
// none does or it would begin before `floor`.
std::size_t separator_before(std::string_view s, std::size_t i, std::size_t floor) {
    if (i <= floor) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i - 1]);
    if (c == ' ' || c == '\t' || c == ',' || c == ';') return 1;
    // A CR LF pair is one separator of two bytes, unless `floor` falls between the two: then only
    // the LF is taken.
    if (c == '\n') return (i - 1 > floor && s[i - 2] == '\r') ? 2 : 1;
    // A longer break that begins at this byte would reach past `i`, so only a length of exactly 1
    // ends there.
    if (c < 0x80) return scan::line_break_length(s, i - 1) == 1 ? 1 : 0;
    // A break outside ASCII takes several bytes in UTF-8: step back over continuation bytes, at
    // most to i - 4, and accept the break found there only if it ends exactly at `i`.
    std::size_t start = i - 1;
    while (start > floor && i - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const std::size_t len = scan::line_break_length(s, start);
    return (len != 0 && start + len == i) ? len : 0;
}

}  // namespace

std::string_view ReplaceScanner::peek(std::size_t offset) const {
    const std::size_t i = pos_ + offset;
    if (i >= source_.size()) return {};
    return source_.substr(i, 1);
}

void ReplaceScanner::skip_separators() {
    std::size_t len = 0;
    while (pos_ < source_.size()) {
        if (is_word_separator(source_, pos_, len)) {
            pos_ += len;
        } else if (is_comment_start(source_, pos_)) {
            // A comment between two words of a statement is passed like a separator.
            pos_ = comment_end(source_, pos_);
        } else {
            return;
        }
    }
}

bool ReplaceScanner::match_word(std::string_view word) {
    // Saved before the separators are passed, so a failed match gives those back too and the
    // caller can try another reading from the same place.
    const std::size_t saved = pos_;
    skip_separators();
    const std::size_t n = scan::match_keyword_icase(source_, pos_, word);
    if (n != 0) {
        const std::size_t after = pos_ + n;
        // The end of the text also ends a word. "BY" does not match in "BYTE", because the T after
        // it is a word character.
        if (after >= source_.size() || !is_word_char(scan::code_point_at(source_, after))) {
            pos_ = after;
            return true;
        }
    }
    pos_ = saved;
    return false;
}

// The result is a view into source_, without the delimiters. "====" gives an empty text, which is
// a result and differs from none. A "==" inside a quoted literal does not close the text: ==A "=="
// B== yields A "==" B. On failure the cursor stays where the separators ended.
std::optional<std::string_view> ReplaceScanner::read_pseudo_text() {
    pseudo_unterminated_ = false;
    skip_separators();
    const std::string_view s = source_;
    const std::size_t n = s.size();
    if (pos_ + 1 >= n || s[pos_] != '=' || s[pos_ + 1] != '=') return std::nullopt;
    const std::size_t start = pos_ + 2;
    std::size_t j = start;
    bool in_literal = false;
    char quote = 0;
    while (j < n) {
        const char c = s[j];
        if (in_literal) {
            if (c == quote) {
                if (j + 1 < n && s[j + 1] == quote) {
                    j += 2;
                    continue;
                }
                in_literal = false;
            } else if (at_line_break(s, j)) {
                // A literal not closed on its line ends with the line.
                in_literal = false;
                // `j` stays on the break, which the next turn passes as ordinary content.
                continue;
            }
            ++j;
            continue;
        }
        if (is_quote(c)) {
            in_literal = true;
            quote = c;
        } else if (c == '=' && j + 1 < n && s[j + 1] == '=') {
            pos_ = j + 2;
            return s.substr(start, j - start);
        }
        ++j;
    }
    // Tells the caller that an opening "==" was found but no closing one; a missing opening leaves
    // the flag false.
    pseudo_unterminated_ = true;
    return std::nullopt;
}

// Expects the cursor just after the keyword; `start` is only stored in the result.
std::optional<ReplaceStatement> ReplaceScanner::parse_replace_at(std::size_t start) {
    failure_.clear();
    if (match_word("OFF")) {
        skip_separators();
        if (pos_ < source_.size() && source_[pos_] == '.') {
            ++pos_;
            return ReplaceStatement{start, pos_, {}, true};
        }
        failure_ = "REPLACE OFF has no terminating period";
        return std::nullopt;
    }
    ReplaceStatement stmt{start, 0, {}, false};
    for (;;) {
        const std::optional<std::string_view> find = read_pseudo_text();
        if (!find) {
            if (pseudo_unterminated_) {
                failure_ = "unterminated ==pseudo-text== (missing closing '==')";
            } else if (stmt.pairs.empty()) {
                failure_ = "expected ==pseudo-text== or OFF after REPLACE";
            } else {
                failure_ = "expected ==pseudo-text==";
            }
            return std::nullopt;
        }
        if (!match_word("BY")) {
            failure_ = "missing BY after ==pseudo-text==";
            return std::nullopt;
        }
        const std::optional<std::string_view> replacement = read_pseudo_text();
        if (!replacement) {
            failure_ = pseudo_unterminated_ ? "unterminated ==pseudo-text== (missing closing '==')"
                                            : "expected ==pseudo-text== after BY";
            return std::nullopt;
        }
        stmt.pairs.emplace_back(*find, *replacement);
        skip_separators();
        if (pos_ < source_.size() && source_[pos_] == '.') {
            ++pos_;
            stmt.end = pos_;
            return stmt;
        }
        // After a pair only a period or the "==" of another pair may follow.
        if (pos_ + 1 < source_.size() && source_[pos_] == '=' && source_[pos_ + 1] == '=') continue;
        failure_ = "no terminating period";
        return std::nullopt;
    }
}

std::vector<ReplaceStatement> ReplaceScanner::scan() {
    std::vector<ReplaceStatement> result;
    const std::string_view s = source_;
    const std::size_t n = s.size();
    // Where the scan last resumed (after a literal, a statement or a
    // keyword): a statement's leading separators never reach back past it.
    std::size_t floor = pos_;
    while (pos_ < n) {
        const char c = s[pos_];
        if (is_quote(c)) {
            // Step over the literal; one not closed on its line ends there.
            std::size_t j = pos_ + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                if (at_line_break(s, j)) break;
                ++j;
            }
            pos_ = j;
            // Needed for an unclosed literal that ends in spaces: without this floor, a REPLACE on
            // the next line would count those spaces among its leading separators.
            floor = j;
            continue;
        }
        if (is_comment_start(s, pos_)) {
            pos_ = comment_end(s, pos_);
            floor = pos_;
            continue;
        }
        // Only an R can begin the keyword.
        if (c != 'R' && c != 'r') {
            ++pos_;
            continue;
        }
        const std::size_t keyword = pos_;
        const std::size_t len = scan::match_keyword_icase(s, keyword, "REPLACE");
        if (len == 0 || (keyword + len < n && is_word_char(scan::code_point_at(s, keyword + len)))) {
            ++pos_;
            continue;
        }
        // The statement begins with the run of separators before the
        // keyword, except the run's first separator when a word character
        // precedes the run; a keyword glued to a word is none.
        std::size_t run = keyword;
        // Ends up as the length of the leftmost separator, since the walk goes backwards. For "A",
        // CR LF, one space and REPLACE, the units are 1 and then 2, so the statement starts after
        // the whole line break and the break stays in the program.
        std::size_t first_unit = 0;
        while (const std::size_t unit = separator_before(s, run, floor)) {
            run -= unit;
            first_unit = unit;
        }
        const bool word_before = is_word_char(scan::code_point_before(s, run));
        if (run == keyword && word_before) {
            ++pos_;
            continue;
        }
        const std::size_t start = word_before ? run + first_unit : run;
        pos_ = keyword + len;
        if (std::optional<ReplaceStatement> stmt = parse_replace_at(start)) {
            result.push_back(std::move(*stmt));
        } else {
            malformed_.push_back(MalformedReplace{keyword, failure_});
            // Going back lets a keyword inside the failed attempt be found: in "REPLACE ==A==
            // REPLACE OFF." the first fails for want of BY and the second gives a statement.
            pos_ = keyword + len;
        }
        floor = pos_;
    }
    return result;
}

}  // namespace trellan::preprocess
