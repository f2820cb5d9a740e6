// REPLACING: rewrites the text of one copybook with the REPLACING clauses of
// the COPY statement that names it.
//
// Matching is by COBOL words: a find text that begins or ends with a word
// character (letter, digit or hyphen) matches only where it does not run
// into a neighbouring word character [A-Za-z0-9-] on that side; LEADING and
// TRAILING replace only the beginning or the end of a longer word. Letters
// match regardless of case. Comment lines ("*" or "/" at the indicator) are
// never changed, nor is text inside quoted literals, unless the find text
// itself holds a quote character.
//
// One left-to-right pass over each line: at every position the clauses are
// tried longest find text first (equal lengths in the order given) and the
// first that matches is replaced; the scan goes on after the match, so every
// stretch of text is replaced at most once and inserted text is never scanned
// again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preprocess/models.h"

namespace trellan::preprocess {

// A stretch of one line: a quoted literal with its quotes, or the code between
// literals. The segments of a line, concatenated, give the line back.
struct LiteralSegment {
    std::string_view text;
    bool is_literal = false;

    bool operator==(const LiteralSegment&) const = default;
};

// Cuts one line into code and literal segments; an unclosed literal runs to
// the end of the line. An empty line gives no segments.
std::vector<LiteralSegment> split_literal_segments(std::string_view line);

// The compiled search of one clause.
struct ClauseMatcher {
    std::vector<char32_t> folded;  // find text, case-folded
    std::string replace_text;
    bool protect_literals = true;  // the find text holds no quote character
    bool not_after_word = false;   // no word character may precede the match
    bool not_before_word = false;  // no word character may follow it
    bool after_word = false;       // a word character must precede it (TRAILING)
    bool before_word = false;      // a word character must follow it (LEADING)
};

// The matcher of one clause, or none when it cannot be applied (an empty
// find text, or a mode other than "ALL", "LEADING" and "TRAILING").
std::optional<ClauseMatcher> build_clause_pattern(const ReplacingClause& clause);

// Applies `clauses` to `content`. `indicator_position` is the index of the
// indicator within each line: 6 for raw fixed-format lines, 0 for text whose
// sequence area was cut. Lines split at every line break and keep their
// breaks; a replacement text with line breaks adds lines.
std::string apply_replacing_clauses(std::string_view content, const std::vector<ReplacingClause>& clauses,
                                    std::size_t indicator_position = 6);

}  // namespace trellan::preprocess
