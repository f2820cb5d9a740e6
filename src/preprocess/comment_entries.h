// The comment-entries of the IDENTIFICATION DIVISION: the paragraphs AUTHOR,
// INSTALLATION, DATE-WRITTEN, DATE-COMPILED, SECURITY and REMARKS hold free
// text up to the next paragraph or division header. Their text is no
// program text: it holds no COPY statement and no literal, and is kept as
// written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::preprocess {

struct CommentEntry {
    std::string paragraph;          // the paragraph word, upper case ("AUTHOR")
    std::string text;               // the lines of the entry, each stripped, joined by one blank; a
                                    // final period dropped
    std::size_t line = 0;           // line of the paragraph word (1-based)
    std::size_t division_line = 0;  // line of the IDENTIFICATION DIVISION header it belongs to
    std::size_t begin = 0;          // byte span of the entry's text, after the paragraph's period
    std::size_t end = 0;
};

// Every comment-entry of `text`, in text order. A paragraph or division
// header is a line whose first word is that header (a paragraph word
// followed by its period, a word followed by DIVISION, END PROGRAM); the
// words are read from the first non-blank character of a line, so the
// text may be free form or fixed form with its sequence area blanked or
// cut. With `fixed_columns` (fixed-form text whose columns are kept, code
// from column 8) an open entry also takes every line that starts in area B
// (column 12 or later), so a header written there is part of the entry,
// as the compiler reads it.
std::vector<CommentEntry> find_comment_entries(std::string_view text, bool fixed_columns = false);

// Blanks the text of every entry (one blank per character, line breaks
// kept), so the line count and every column stay.
void blank_comment_entries(std::string& text, const std::vector<CommentEntry>& entries);

}  // namespace trellan::preprocess
