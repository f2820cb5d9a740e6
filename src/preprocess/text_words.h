// The COBOL text-word stream on which REPLACE matches: separators (space,
// tab, line breaks, comma, semicolon) carry no meaning between words, so a
// pattern written on one line matches the same words laid out differently.
// Also the two records of a parsed REPLACE statement.
//
// Offsets are byte offsets into the UTF-8 text; the passes slice and blank
// by them a character at a time, so column footprints are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "preprocess/text_scan.h"

namespace trellan::preprocess {

// One text word: a literal (quotes included), a separator period ".", or a
// run of other characters. `text` is exactly the source between start and
// end, its case unchanged.
struct TextWord {
    std::string_view text;
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const TextWord&) const = default;
};

// True for the word separators at byte `i`: space, tab, comma, semicolon and
// every line break; `len` receives the separator's byte length.
inline bool is_word_separator(std::string_view text, std::size_t i, std::size_t& len) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c > ' ' && c < 0x7F) {
        len = 1;
        return c == ',' || c == ';';
    }
    if (c == ' ' || c == '\t') {
        len = 1;
        return true;
    }
    len = scan::line_break_length(text, i);
    return len != 0;
}

// A floating comment ("*>", outside a literal, up to the end of its line)
// starts at byte `i`; it holds no text word.
inline bool is_comment_start(std::string_view text, std::size_t i) {
    return text[i] == '*' && i + 1 < text.size() && text[i + 1] == '>';
}

// The byte that ends the floating comment starting at `i`: its line break,
// or the end of the text.
inline std::size_t comment_end(std::string_view text, std::size_t i) {
    while (i < text.size() && !(scan::may_start_line_break(text[i]) && scan::line_break_length(text, i) != 0)) ++i;
    return i;
}

// Reads the text words of a text one at a time, left to right; floating
// comments are passed over like separators.
class TextWordScanner {
public:
    explicit TextWordScanner(std::string_view text) : text_(text) {}
    // The next word, or false at the end of the text.
    bool next(TextWord& word);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Cuts `text` into text words, in order. A literal that is not closed on its
// line ends at the end of that line.
std::vector<TextWord> tokenize_text_words(std::string_view text);

// Word equality: literals only when identical; other words when their upper
// case forms are identical.
bool word_eq(std::string_view source_word, std::string_view find_word);

// The comparison key of a word: the literal itself, or the upper case form
// of any other word. Two words are equal under word_eq exactly when their
// keys are equal. `out` is overwritten.
void word_key(std::string_view word, std::string& out);

// One ==find== BY ==replace== operand pair of a REPLACE statement.
struct ReplacePair {
    std::vector<std::string> find_tokens;  // words of the find pseudo-text, as written
    std::string replace_text;              // replacement words joined by single spaces

    ReplacePair() = default;
    // Takes the raw contents of the two pseudo-texts.
    ReplacePair(std::string_view find_text, std::string_view replace_text);
};

// One REPLACE statement: its span [start, end) in the source (byte offsets;
// the span may begin with the separators before the keyword) and its pairs,
// or the OFF form.
struct ReplaceStatement {
    std::size_t start = 0;
    std::size_t end = 0;
    std::vector<ReplacePair> pairs;
    bool is_off = false;
};

}  // namespace trellan::preprocess
