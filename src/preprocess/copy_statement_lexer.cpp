/*
 * Finds COPY statements and, on request, EXEC SQL INCLUDE blocks by jumping between the few bytes
 * that can matter and leaving the rest unread. From a COPY keyword the main loop reads the member,
 * then clauses in any order, until a period closes the statement; one that does not get that far
 * ends in a warning and an abandoned entry. The reading methods share one byte cursor, and a
 * failed keyword match puts it back so that the next alternative starts from the same place.
 * Records must be added in ascending text order, because character offsets are counted on from the
 * previous record.
 */
#include "preprocess/copy_statement_lexer.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text.h"
#include "preprocess/comment_entries.h"
#include "preprocess/source_helpers.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

// A character that continues a word: a COPY keyword next to one is part of a
// longer word.
bool is_keyword_boundary(char32_t cp) { return cp == '-' || cp == '_' || scan::is_letter_or_digit(cp); }

bool is_quote(char c) { return c == '"' || c == '\''; }

// The first byte from `i` that is a quote, a C in either case or an
// asterisk (the only bytes the statement scan stops at), or s.size(). With
// `with_e` an E in either case stops the scan too (EXEC SQL INCLUDE).
template <bool with_e>
std::size_t next_stop(std::string_view s, std::size_t i) {
    const std::size_t n = s.size();
#if defined(__SSE2__)
    {
        // Setting bit 0x20 maps C (0x43) and c (0x63) to the same value, and no other byte to it.
        // Quotes and the asterisk must be compared unfolded: a line feed (0x0A) would otherwise
        // become 0x2A, the asterisk, and stop the scan at line ends.
        const __m128i fold = _mm_set1_epi8(0x20);
        const __m128i dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\''), star = _mm_set1_epi8('*');
        const __m128i c = _mm_set1_epi8('c'), e = _mm_set1_epi8('e');
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            const __m128i folded = _mm_or_si128(v, fold);
            __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, dq), _mm_cmpeq_epi8(v, sq)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, star), _mm_cmpeq_epi8(folded, c)));
            if (with_e) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(folded, e));
            // Bit k of the mask stands for byte k of the block, so the lowest set bit is the first
            // hit: a mask of binary 1000 gives i + 3.
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0)
                return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
#endif
    // Covers what is left after the 16-byte blocks, or the whole text without SSE2. A word with a
    // hit only ends this loop; the byte loop below finds the exact place.
    while (i + 8 <= n) {
        const std::uint64_t w = platform::load_word(s.data() + i);
        const std::uint64_t folded = w | platform::kWordCaseBit;
        if (platform::word_has_byte(w, '"') || platform::word_has_byte(w, '\'') ||
            platform::word_has_byte(folded, 'c') || platform::word_has_byte(w, '*') ||
            (with_e && platform::word_has_byte(folded, 'e')))
            break;
        i += 8;
    }
    while (i < n && !is_quote(s[i]) && s[i] != 'C' && s[i] != 'c' && s[i] != '*' &&
           !(with_e && (s[i] == 'E' || s[i] == 'e')))
        ++i;
    return i;
}

// The ASCII letters `lower` follow byte `i`, in any case. A keyword without
// I or S (the letters some other characters upper-case to) can match only
// then: the quick test before the full one.
bool letters_follow(std::string_view s, std::size_t i, std::string_view lower) {
    // Needs the byte at `i` and all of `lower` after it: for "opy" at least four bytes must
    // remain. `i` must not lie beyond the end, or the unsigned subtraction would wrap.
    if (s.size() - i <= lower.size()) return false;
    for (std::size_t k = 0; k < lower.size(); ++k)
        if ((s[i + 1 + k] | 0x20) != lower[k]) return false;
    return true;
}

// A floating comment ("*>" up to the end of its line) starts at byte `i`.
bool comment_at(std::string_view s, std::size_t i) { return s[i] == '*' && i + 1 < s.size() && s[i + 1] == '>'; }

// The byte that ends the line holding byte `i` (its line break, or the end).
std::size_t line_end_from(std::string_view s, std::size_t i) {
    while (i < s.size() && !(scan::may_start_line_break(s[i]) && scan::line_break_length(s, i) != 0)) ++i;
    return i;
}

std::string text_of(std::string_view s) { return std::string(platform::strip(s)); }

}  // namespace

// `source_` views the lexer's own copy, which works because `owned_` is declared before it and so
// is initialised first. Swapping the two members would make the view refer to a string not yet
// built.
CopyStatementLexer::CopyStatementLexer(std::string source, std::string source_file)
    : owned_(std::move(source)), source_(owned_), source_file_(std::move(source_file)) {}

std::size_t CopyStatementLexer::line_of(std::size_t index, const std::vector<std::size_t>& newline_positions) {
    return scan::line_of(index, newline_positions);
}

std::string_view CopyStatementLexer::peek(std::size_t offset) const {
    // Walks whole characters, so the cursor must stand on the first byte of one, and the cost
    // grows with `offset`.
    std::size_t i = pos_;
    while (offset > 0 && i < source_.size()) {
        i += scan::code_point_length(source_, i);
        --offset;
    }
    if (i >= source_.size()) return {};
    return std::string_view(source_).substr(i, scan::code_point_length(source_, i));
}

void CopyStatementLexer::advance(std::size_t count) {
    while (count > 0 && pos_ < source_.size()) {
        pos_ += scan::code_point_length(source_, pos_);
        --count;
    }
}

void CopyStatementLexer::skip_separators() {
    const std::string_view s = source_;
    while (pos_ < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[pos_]);
        if (c < 0x80) {
            if (c == ' ' || c == ',' || c == ';' || scan::is_white_space(c)) {
                ++pos_;
                continue;
            }
            // A floating comment counts as a separator, so a statement may run on past one at the
            // end of a line. The cursor stops at the line break, which the next turn passes as
            // white space.
            if (comment_at(s, pos_)) {
                pos_ = line_end_from(s, pos_);
                continue;
            }
            return;
        }
        std::size_t len;
        const char32_t cp = scan::code_point_at(s, pos_, len);
        if (!scan::is_white_space(cp)) return;
        pos_ += len;
    }
}

bool CopyStatementLexer::match_keyword(std::string_view keyword) {
    const std::size_t saved = pos_;
    skip_separators();
    const std::size_t n = scan::match_keyword_icase(source_, pos_, keyword);
    if (n == 0) {
        pos_ = saved;
        return false;
    }
    // The length comes from the matcher and not from `keyword`, since a character of the text may
    // take another number of bytes than the letter it matches. Only the right side is tested here:
    // "COPYBOOK" is not COPY and "IN-FILE" is not IN. A caller that can land in the middle of a
    // word has to test the left side itself.
    const std::size_t after = pos_ + n;
    if (after < source_.size() && is_keyword_boundary(scan::code_point_at(source_, after))) {
        pos_ = saved;
        return false;
    }
    pos_ = after;
    return true;
}

std::size_t CopyStatementLexer::line_at(std::size_t byte) const {
    // The index is built once and then kept, so a scan that yields neither a record nor a warning
    // does not pay for it.
    if (!lines_indexed_) {
        newline_positions_ = scan::newline_positions(source_);
        lines_indexed_ = true;
    }
    return scan::line_of(byte, newline_positions_);
}

std::size_t CopyStatementLexer::column_at(std::size_t byte) const {
    const std::size_t line = line_at(byte);
    const std::size_t line_start = line == 1 ? 0 : newline_positions_[line - 2] + 1;
    return scan::count_chars(source_, line_start, byte) + 1;
}

void CopyStatementLexer::warn_unterminated_literal(std::size_t quote_byte) {
    warnings_.push_back(source_file_ + ": unterminated literal at line " + std::to_string(line_at(quote_byte)) +
                        " (missing closing quote) \u2014 it was taken to end at the end of its line");
}

void CopyStatementLexer::skip_literal() {
    const std::string_view s = source_;
    const std::size_t n = s.size();
    const std::size_t start = pos_;
    const char q = s[start];
    std::size_t j = start + 1;
    for (;;) {
        // An open literal stops at its line break, so a missing quote hides at most the rest of
        // that line from the scan.
        if (j >= n || (scan::may_start_line_break(s[j]) && scan::line_break_length(s, j) != 0)) {
            warn_unterminated_literal(start);
            pos_ = j;
            return;
        }
        // Only the opening kind of quote can close the literal, so the apostrophe in "IT'S" is
        // plain text. A doubled one stands for a quote inside and is passed as a pair. Going byte
        // by byte is sound, because no byte of a multi-byte UTF-8 character equals an ASCII quote.
        if (s[j] == q) {
            if (j + 1 < n && s[j + 1] == q) {
                j += 2;
                continue;
            }
            pos_ = j + 1;
            return;
        }
        ++j;
    }
}

std::optional<std::string> CopyStatementLexer::read_operand() {
    skip_separators();
    const std::string_view s = source_;
    const std::size_t n = s.size();
    if (pos_ >= n) return std::nullopt;
    const std::size_t start = pos_;
    const char c = s[start];

    // Pseudo-text: everything up to the next "==", line breaks included.
    if (c == '=' && start + 1 < n && s[start + 1] == '=') {
        // The search starts behind the opening pair, so "====" gives an empty text, which is not
        // the same as no operand. For "==A==" at byte 0 the closing pair is found at 3, the text
        // is the one byte at 2 and the cursor goes to 5. Blanks inside are kept.
        const std::size_t close = s.find("==", start + 2);
        if (close == std::string_view::npos) {
            warnings_.push_back(source_file_ +
                                ": unterminated ==pseudo-text== operand (missing closing '==') \u2014 the "
                                "REPLACING clause was abandoned and its COPY statement will not be expanded");
            // Everything after the open delimiter counts as pseudo-text, so the cursor goes to the
            // end and the scan finds no further statement.
            pos_ = n;
            return std::nullopt;
        }
        pos_ = close + 2;
        return std::string(s.substr(start + 2, close - start - 2));
    }

    // Colon text, closed on the same line; otherwise the colon begins a word.
    if (c == ':') {
        std::size_t j = start + 1;
        while (j < n && s[j] != ':' && !(scan::may_start_line_break(s[j]) && scan::line_break_length(s, j) != 0)) {
            ++j;
        }
        // ":TAG:" gives TAG. An empty "::" or a colon without a partner on its line falls through
        // to the word branch, where a colon is an ordinary character.
        if (j < n && s[j] == ':' && j > start + 1) {
            pos_ = j + 1;
            return std::string(s.substr(start + 1, j - start - 1));
        }
    }

    // Literal with doubled delimiters inside. Continuation lines are merged
    // before this scan, so a literal still open at the end of its line is
    // unterminated: it ends there and the scan goes on with the next line.
    if (is_quote(c)) {
        std::string text;
        std::size_t j = start + 1;
        for (;;) {
            if (j >= n || (scan::may_start_line_break(s[j]) && scan::line_break_length(s, j) != 0)) {
                // The text read so far is thrown away and the caller gets no operand; the cursor
                // waits at the line break, so the next line is scanned as usual.
                warn_unterminated_literal(start);
                pos_ = j;
                return std::nullopt;
            }
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    // A doubled quote enters the text once: 'A''B' gives A'B.
                    text.push_back(c);
                    j += 2;
                    continue;
                }
                pos_ = j + 1;
                return text;
            }
            text.push_back(s[j]);
            ++j;
        }
    }

    // Word.
    std::size_t j = start;
    while (j < n) {
        std::size_t len;
        const char32_t cp = scan::code_point_at(s, j, len);
        if (cp == ',' || cp == ';' || cp == '=' || cp == ')' || scan::is_white_space(cp)) break;
        if (cp == '(') {
            // A parenthesised part belongs to the word, separators included,
            // up to its ")" or the end of its line.
            std::size_t k = j + 1;
            while (k < n && s[k] != ')' && !(scan::may_start_line_break(s[k]) && scan::line_break_length(s, k) != 0)) {
                ++k;
            }
            if (k < n && s[k] == ')') ++k;
            j = k;
            continue;
        }
        // A period belongs to the word when a letter, digit or underscore follows it directly. In
        // "BOOK.cpy." the first one is kept and the last is left for the caller as the end of the
        // statement.
        if (cp == '.') {
            if (j + 1 < n) {
                const char32_t next = scan::code_point_at(s, j + 1);
                if (next == '_' || scan::is_letter_or_digit(next)) {
                    ++j;
                    continue;
                }
            }
            break;
        }
        j += len;
    }
    // No character was taken, as when a period or ")" stands where the operand should be; the
    // cursor has then moved over separators only.
    if (j == start) return std::nullopt;
    pos_ = j;
    return std::string(s.substr(start, j - start));
}

std::optional<std::string> CopyStatementLexer::read_replacing_operand() {
    skip_separators();
    const std::string_view s = source_;
    const std::size_t start = pos_;
    std::optional<std::string> operand = read_operand();
    // Delimited operands are complete as read. Only a word can go on with qualifiers or
    // parentheses.
    if (!operand || start >= s.size() || s[start] == '=' || s[start] == ':' || is_quote(s[start])) return operand;
    std::size_t end = pos_;
    for (;;) {
        const std::size_t saved = pos_;
        if (match_keyword("IN") || match_keyword("OF")) {
            skip_separators();
            // IN or OF counts as a qualifier only when a name follows that starts with a letter or
            // digit. Otherwise the cursor returns to before the keyword, which leaves it for the
            // clause loop.
            if (pos_ < s.size() && scan::is_letter_or_digit(scan::code_point_at(s, pos_)) && read_operand()) {
                end = pos_;
                continue;
            }
            pos_ = saved;
            break;
        }
        skip_separators();
        if (pos_ < s.size() && s[pos_] == '(') {
            // Subscripts or a reference modifier, nested parentheses included,
            // up to the closing one on this or a later line.
            std::size_t depth = 0, k = pos_;
            // Depth rises to 1 at the first parenthesis, and the part ends where it falls back to
            // 0, so "(I (2))" is taken whole. A period before white space or at the end of the
            // text closes the statement, so the search for ")" gives up there, while the one in
            // "1.5" is passed.
            for (; k < s.size(); ++k) {
                if (s[k] == '(') ++depth;
                if (s[k] == ')' && --depth == 0) break;
                if (s[k] == '.' && (k + 1 >= s.size() || scan::is_white_space(static_cast<unsigned char>(s[k + 1]))))
                    break;
            }
            if (k < s.size() && s[k] == ')') {
                pos_ = end = k + 1;
                continue;
            }
        }
        pos_ = saved;
        break;
    }
    pos_ = end;
    // A plain word is returned just as it stands in the source, so equal lengths mean that nothing
    // was added. Otherwise the span is cut from the source with the blanks between its parts.
    if (end == start + operand->size()) return operand;
    return std::string(s.substr(start, end - start));
}

void CopyStatementLexer::run_replacing_loop(std::vector<ReplacingClause>& replacing) {
    for (;;) {
        skip_separators();
        // The period is left in place: the main loop decides whether it closes the statement.
        if (is_at_end() || source_[pos_] == '.') return;
        const std::size_t saved = pos_;
        // A clause keyword ends the phrase; so does another COPY statement,
        // which must not be read as a search operand.
        if (match_keyword("IN") || match_keyword("OF") || match_keyword("SUPPRESS") || match_keyword("COPY")) {
            pos_ = saved;
            return;
        }
        std::string mode = "ALL";
        if (match_keyword("LEADING")) {
            mode = "LEADING";
        } else if (match_keyword("TRAILING")) {
            mode = "TRAILING";
        }
        std::optional<std::string> search = read_replacing_operand();
        // A pair that breaks off is not stored, but the pairs before it stay in `replacing`. The
        // cursor is not put back, so the main loop goes on from where the reading stopped. An
        // empty search text ends the phrase in the same way.
        if (!search || search->empty()) return;
        if (!match_keyword("BY")) return;
        std::optional<std::string> replacement = read_replacing_operand();
        // Only a missing replacement ends the phrase; an empty one, written "====", is kept.
        if (!replacement) return;
        replacing.push_back(ReplacingClause{std::move(*search), std::move(*replacement), std::move(mode)});
    }
}

void CopyStatementLexer::add_record(std::vector<CopyStatement>& out, std::size_t match_start,
                                    const std::string& member, const std::optional<std::string>& library,
                                    std::vector<ReplacingClause>& replacing,
                                    const std::optional<SuppressClause>& suppress) {
    CopyStatement rec;
    rec.member_name = text_of(member);
    if (library && !library->empty()) rec.library_qualifier = text_of(*library);
    // The clauses are moved out, so the caller must not count on the contents of `replacing`
    // afterwards.
    if (!replacing.empty()) rec.replacing_clauses = std::move(replacing);
    rec.suppress_clause = suppress;
    rec.source_location = CopySourceLocation{source_file_, static_cast<std::int64_t>(line_at(match_start)),
                                             static_cast<std::int64_t>(column_at(match_start))};
    rec.original_text = source_.substr(match_start, pos_ - match_start);
    // Counts only the characters since the last record, which needs `match_start` to be no smaller
    // than `counted_byte_`. With a two-byte letter and a blank before "COPY A.", the statement
    // covers bytes 3 to 10 but characters 2 to 9, both ends exclusive.
    counted_chars_ += scan::count_chars(source_, counted_byte_, match_start);
    rec.start_index = counted_chars_;
    counted_chars_ += scan::count_chars(source_, match_start, pos_);
    counted_byte_ = pos_;
    rec.end_index = counted_chars_;
    rec.start_byte = match_start;
    rec.end_byte = pos_;
    out.push_back(std::move(rec));
}

void CopyStatementLexer::read_sql_include(std::vector<CopyStatement>& out, std::size_t match_start) {
    const std::size_t after_exec = pos_;
    // For another kind of EXEC only that word is passed, so the body of the block is scanned like
    // any other text.
    if (!match_keyword("SQL") || !match_keyword("INCLUDE")) {
        pos_ = after_exec;
        return;
    }
    const std::string line = std::to_string(line_at(match_start));
    const std::size_t before_member = pos_;
    std::optional<std::string> member;
    // END-EXEC has to be ruled out first, since `read_operand` would take it as a word and so as
    // the member name. The cursor goes back in front of it so that the message below can recognise
    // it.
    if (!match_keyword("END-EXEC")) {
        member = read_operand();
    } else {
        pos_ = before_member;
    }
    if (!member || text_of(*member).empty()) {
        // What stands there instead, up to the next blank (a path such as
        // ../x is never taken for a member).
        skip_separators();
        std::size_t end = pos_;
        while (end < source_.size() && !scan::is_white_space(static_cast<unsigned char>(source_[end]))) ++end;
        const std::string written(source_.substr(pos_, std::min<std::size_t>(end - pos_, 40)));
        warnings_.push_back(source_file_ + ": EXEC SQL INCLUDE at line " + line +
                            (written.empty() || platform::upper(written).starts_with("END-EXEC")
                                 ? std::string(" has no member name")
                                 : " names no member that can be read (" + written + ")") +
                            " and was not expanded");
        return;
    }
    // The cursor stays behind the member name on failure, so a COPY statement further on is still
    // found.
    if (!match_keyword("END-EXEC")) {
        warnings_.push_back(source_file_ + ": EXEC SQL INCLUDE " + text_of(*member) + " at line " + line +
                            " has no END-EXEC after its member name and was NOT expanded \u2014 its content is "
                            "missing from the parsed program");
        return;
    }
    std::vector<ReplacingClause> no_replacing;
    // The span ends with END-EXEC; a period after it stays outside the record, whereas the span of
    // a COPY statement includes its period.
    add_record(out, match_start, *member, std::nullopt, no_replacing, std::nullopt);
    out.back().sql_include = true;
}

std::vector<CopyStatement> CopyStatementLexer::tokenize_copy_statements() {
    TRELLAN_PROFILE_SCOPE("preprocess.tokenize_copy_statements");
    std::vector<CopyStatement> statements;
    const std::string_view s = source_;
    // The comment-entries of an IDENTIFICATION DIVISION hold no statement.
    const std::vector<CommentEntry> entries =
        comment_entries_blanked_ ? std::vector<CommentEntry>{} : find_comment_entries(s);
    std::size_t next_entry = 0;
    // A text without the word INCLUDE holds no EXEC SQL INCLUDE block.
    const bool includes = find_sql_includes_ && scan::contains_icase(s, "INCLUDE");
    while ((pos_ = includes ? next_stop<true>(s, pos_) : next_stop<false>(s, pos_)) < s.size()) {
        while (next_entry < entries.size() && entries[next_entry].end <= pos_) ++next_entry;
        // Cursor and entry index only move forward, so this single walk relies on the entries
        // being in text order. Jumping to the end of an entry also keeps an apostrophe in its
        // prose, as in DON'T, from being read as the start of a literal.
        if (next_entry < entries.size() && pos_ >= entries[next_entry].begin) {
            pos_ = entries[next_entry].end;
            continue;
        }
        const char c = s[pos_];
        if (is_quote(c)) {
            skip_literal();
            continue;
        }
        if (c == '*') {
            // An asterisk without ">" is an ordinary character, for example a multiplication sign.
            pos_ = comment_at(s, pos_) ? line_end_from(s, pos_) : pos_ + 1;
            continue;
        }
        if (c == 'E' || c == 'e') {
            const std::size_t at = pos_;
            // The keyword match moves the cursor before the character to the left is tested, so
            // the other branch sets it from `at` instead of adding to it.
            if (letters_follow(s, at, "xec") && match_keyword("EXEC") && (at == 0 || !is_keyword_boundary(scan::code_point_before(s, at)))) {
                read_sql_include(statements, at);
            } else {
                pos_ = at + 1;
            }
            continue;
        }
        // Only a C can begin the keyword; every other character is passed.
        if ((c != 'C' && c != 'c') || !letters_follow(s, pos_, "opy") || !match_keyword("COPY")) {
            ++pos_;
            continue;
        }
        // The letter test has shown the keyword to be four ASCII bytes, and no separator was
        // skipped because the cursor stood on the C; so four bytes back is exactly its start.
        const std::size_t match_start = pos_ - 4;
        // In "MY-COPY" the keyword is only the tail of a longer word. The cursor is already behind
        // it, so the scan simply goes on.
        if (match_start > 0 && is_keyword_boundary(scan::code_point_before(s, match_start))) continue;

        const auto w1 = [&] {
            warnings_.push_back(source_file_ + ": COPY statement at line " + std::to_string(line_at(match_start)) +
                                " has no member name and was ignored");
            abandoned_.push_back(Abandoned{match_start, {}, line_at(match_start)});
        };
        skip_separators();
        const std::size_t before_member = pos_;
        if (match_keyword("COPY")) {
            // The next COPY statement is no member name.
            pos_ = before_member;
            w1();
            continue;
        }
        std::optional<std::string> member = read_operand();
        if (!member || member->empty()) {
            w1();
            continue;
        }

        // A record is added only when a closing period is reached, so an unchanged count after the
        // loop means that the statement was left unfinished, whichever way the loop ended.
        const std::size_t count_before = statements.size();
        std::optional<std::string> library;
        std::optional<SuppressClause> suppress;
        std::vector<ReplacingClause> replacing;
        while (!is_at_end()) {
            skip_separators();
            if (is_at_end()) break;
            if (s[pos_] == '.') {
                // A period directly before a letter or digit does not close the statement. In
                // "COPY 'A'.B" it is stepped over at the bottom of the loop, the B then ends the
                // loop, and the statement is reported as abandoned.
                const bool joined = pos_ + 1 < s.size() && scan::is_letter_or_digit(scan::code_point_at(s, pos_ + 1));
                if (!joined) {
                    ++pos_;
                    add_record(statements, match_start, *member, library, replacing, suppress);
                    break;
                }
            }
            if (match_keyword("IN") || match_keyword("OF")) {
                // A later IN or OF replaces the library read before it.
                library = read_operand();
            } else if (match_keyword("SUPPRESS")) {
                // PRINTING is optional, so the result of the match is ignored.
                match_keyword("PRINTING");
                suppress = SuppressClause(true);
            } else if (match_keyword("REPLACING")) {
                run_replacing_loop(replacing);
            } else {
                const std::size_t saved = pos_;
                if (match_keyword("COPY")) {
                    pos_ = saved;
                    break;
                }
                // A word, or a literal where no operand is read, ends the
                // statement; the scan resumes there (at the literal's opening
                // quote, so that the literal is stepped over whole).
                if (is_quote(s[pos_]) || scan::is_letter_or_digit(scan::code_point_at(s, pos_))) break;
                // Other characters, such as a stray ")", do not end the statement and are passed
                // one at a time.
                advance(1);
            }
        }
        if (statements.size() == count_before) {
            warnings_.push_back(source_file_ + ": COPY " + text_of(*member) + " at line " +
                                std::to_string(line_at(match_start)) +
                                " has no terminating period (or is followed by unexpected tokens) and was NOT "
                                "expanded \u2014 its content is missing from the parsed program");
            abandoned_.push_back(Abandoned{match_start, text_of(*member), line_at(match_start)});
        }
    }
    return statements;
}

std::vector<CopyStatement> extract_copy_statements(std::string_view source_code, const std::string& source_file,
                                                   std::vector<std::string>* warnings) {
    // The calls run from the inside out. The sequence area is cut before continuation lines are
    // merged, so the indicator is then the first character of a line, hence the 0.
    std::string prepared =
        normalize_continuation_lines(strip_sequence_area(remove_comment_lines(source_code)), 0);
    CopyStatementLexer lexer(std::move(prepared), source_file);
    std::vector<CopyStatement> records = lexer.tokenize_copy_statements();
    if (warnings) {
        for (const std::string& w : lexer.warnings()) warnings->push_back(w);
    }
    return records;
}

}  // namespace trellan::preprocess
