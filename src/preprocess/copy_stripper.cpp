/*
 * Finds the COPY statements of a source text through CopyStatementLexer and writes blanks over
 * them, copying all other text unchanged. Both stripping functions share blank_copy_statements,
 * which merges the statements the lexer read with those it abandoned, orders them by start and
 * walks them with one cursor. An abandoned statement has no known end, so unreadable_copy_end
 * looks for one with a small scan of its own. Messages are gathered on the way and handed over
 * after the text is built, the lexer's own last.
 */
#include "preprocess/copy_stripper.h"

#include <algorithm>
#include <optional>

#include "preprocess/copy_statement_lexer.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

bool is_quote(char c) { return c == '"' || c == '\''; }

// The cheap test of one character comes first, so the full line break check runs just where a
// break is possible. `i` must be below s.size().
bool at_line_break(std::string_view s, std::size_t i) {
    return scan::may_start_line_break(s[i]) && scan::line_break_length(s, i) != 0;
}

bool word_char(char32_t cp) { return cp == '-' || cp == '_' || scan::is_letter_or_digit(cp); }

}  // namespace

std::size_t unreadable_copy_end(std::string_view s, std::size_t start) {
    const std::size_t n = s.size();
    // Clamped to the text's size, so a start within its last four bytes cannot put the scan past
    // the end.
    std::size_t i = std::min(n, start + 4);  // past the keyword
    while (i < n) {
        const char c = s[i];
        if (is_quote(c)) {
            // A literal, closed by its quote or at the end of its line.
            std::size_t j = i + 1;
            while (j < n && !at_line_break(s, j)) {
                if (s[j] == c) {
                    // A doubled quote stands for one quote inside the literal: in 'IT''S' the scan
                    // steps over the pair and closes at the last quote.
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            i = j;
            continue;
        }
        if (c == '=' && i + 1 < n && s[i + 1] == '=') {
            // Pseudo-text, when it is closed.
            const std::size_t close = s.find("==", i + 2);
            // Without a closing == the signs count as ordinary characters; otherwise one stray
            // pair would swallow the rest of the text.
            if (close != std::string_view::npos) {
                i = close + 2;
                continue;
            }
        }
        if (c == '*' && i + 1 < n && s[i + 1] == '>') {
            while (i < n && !at_line_break(s, i)) ++i;
            continue;
        }
        // The period must be followed by white space or the end, so the one in 1.5 is passed over.
        // In "COPY 'A.B'. X" from 0, the literal fills bytes 5 to 9, the period at 10 ends the
        // statement and the result is 11.
        if (c == '.' && (i + 1 >= n || scan::is_white_space(scan::code_point_at(s, i + 1)))) return i + 1;
        // The next COPY must be a whole word: COPY-REC or MYCOPY does not stop the scan. Its own
        // position is returned, so that statement stays outside this span.
        if ((c == 'C' || c == 'c') && scan::match_keyword_icase(s, i, "COPY") != 0 &&
            (i == 0 || !word_char(scan::code_point_before(s, i))) &&
            (i + 4 >= n || !word_char(scan::code_point_at(s, i + 4))))
            return i;
        ++i;
    }
    return n;
}

namespace {

// The text with its COPY statements blanked, or nothing when it holds none
// to blank (the caller then goes on with its own text).
std::optional<std::string> blank_copy_statements(std::string_view source, std::vector<std::string>* warnings,
                                                 bool comment_entries_blanked) {
    TRELLAN_PROFILE_SCOPE("preprocess.strip_unexpanded_copy_statements");
    // Spares the lexer run for a text that does not contain the word in any letter case.
    if (!scan::contains_icase(source, "COPY")) return std::nullopt;

    CopyStatementLexer lexer = CopyStatementLexer::over(source, "<main>");
    if (comment_entries_blanked) lexer.set_comment_entries_blanked();
    std::vector<CopyStatement> records = lexer.tokenize_copy_statements();
    const auto forward_lexer_warnings = [&] {
        if (!warnings) return;
        for (const std::string& w : lexer.warnings()) warnings->push_back(w);
    };
    if (records.empty() && lexer.abandoned().empty()) {
        forward_lexer_warnings();
        return std::nullopt;
    }
    // Every statement, read or not, by where it starts: a read one blanked
    // over its span, one that could not be read up to its period.
    struct Span {
        std::size_t start, end;
        // Exactly one of the two pointers is set, and it selects the warning's wording. `record`
        // points into `records`, which must stay unchanged while the spans are in use.
        const CopyStatement* record;
        const CopyStatementLexer::Abandoned* abandoned;
    };
    std::vector<Span> spans;
    spans.reserve(records.size() + lexer.abandoned().size());
    for (const CopyStatement& rec : records) spans.push_back({rec.start_byte, rec.end_byte, &rec, nullptr});
    for (const auto& a : lexer.abandoned())
        spans.push_back({a.start_byte, unreadable_copy_end(source, a.start_byte), nullptr, &a});
    // Read statements were pushed first and the sort is stable, so at equal starts the read one
    // precedes the abandoned one and decides the span.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });

    std::string out;
    out.reserve(source.size());
    std::size_t cursor = 0;
    std::vector<std::string> notes;
    for (const Span& sp : spans) {
        // A span that starts inside text already blanked is skipped, along with its warning. After
        // 10 to 50, one starting at 30 would otherwise make the subtraction below wrap around.
        if (sp.start < cursor) continue;
        out.append(source.substr(cursor, sp.start - cursor));
        scan::append_blanked(out, source.substr(sp.start, sp.end - sp.start));
        cursor = sp.end;
        if (!warnings) continue;
        if (sp.record) {
            notes.push_back("COPY " + sp.record->member_name +
                            " was not expanded; its content is omitted from the parsed program");
        } else {
            const std::string& name = sp.abandoned->member_name;
            notes.push_back("COPY " + (name.empty() ? std::string("statement") : name) + " at line " +
                            std::to_string(sp.abandoned->line) +
                            " could not be read and was blanked whole; nothing of it reaches the parser");
        }
    }
    out.append(source.substr(cursor));
    if (warnings) {
        for (std::string& w : notes) warnings->push_back(std::move(w));
    }
    forward_lexer_warnings();
    return out;
}

}  // namespace

std::string strip_unexpanded_copy_statements(std::string_view source, std::vector<std::string>* warnings,
                                             bool comment_entries_blanked) {
    std::optional<std::string> blanked = blank_copy_statements(source, warnings, comment_entries_blanked);
    return blanked ? std::move(*blanked) : std::string(source);
}

void strip_unexpanded_copy_statements_in_place(std::string& text, std::vector<std::string>* warnings,
                                               bool comment_entries_blanked) {
    // The blanked text is built in a separate string, so the view of `text` stays valid until the
    // move replaces it.
    if (std::optional<std::string> blanked = blank_copy_statements(text, warnings, comment_entries_blanked))
        text = std::move(*blanked);
}

}  // namespace trellan::preprocess
