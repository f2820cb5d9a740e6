/*
 * Cuts text into words for REPLACE matching and builds the form in which they are compared. The
 * scanner is the one place where words are cut: the tokenizer drains it, and ReplacePair passes
 * both pseudo-texts through the tokenizer. Scanned words are views, so the text must outlive them,
 * while ReplacePair keeps its own copies.
 */
#include "preprocess/text_words.h"

#include "platform/text.h"
#include "preprocess/text_scan.h"

namespace trellan::preprocess {

namespace {

bool is_quote(char c) { return c == '\'' || c == '"'; }

}  // namespace

bool TextWordScanner::next(TextWord& word) {
    const std::string_view text = text_;
    const std::size_t n = text.size();
    std::size_t i = pos_;
    std::size_t sep = 0;
    // Separators and comments may alternate: comment_end stops on the line break, which the next
    // turn skips as a separator.
    while (i < n) {
        if (is_word_separator(text, i, sep))
            i += sep;
        else if (is_comment_start(text, i))
            i = comment_end(text, i);
        else
            break;
    }
    if (i >= n) {
        pos_ = n;
        return false;
    }
    const char c = text[i];
    // For a period this is already the end of the word; for a literal it steps over the opening
    // quote.
    std::size_t j = i + 1;
    if (is_quote(c)) {
        // Continuation lines are merged before this pass, so a literal still
        // open at a line break is unterminated and ends there.
        while (j < n) {
            const char d = text[j];
            if (d == c) {
                // A doubled quote stays inside the literal, so 'A''B' is one word of six bytes.
                if (j + 1 < n && text[j + 1] == c) {
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            if (scan::may_start_line_break(d) && scan::line_break_length(text, j) != 0) break;
            ++j;
        }
    } else if (c != '.') {
        // The byte at i has passed every test below, so the word gets at least one byte and the
        // scanner moves forward.
        j = i;
        while (j < n) {
            const char d = text[j];
            if (is_quote(d) || is_word_separator(text, j, sep) || is_comment_start(text, j)) break;
            // A period inside a word belongs to it: "12.5" is one word, but "B. " gives "B" and
            // ".".
            if (d == '.' && (j + 1 >= n || text[j + 1] == '.' || is_word_separator(text, j + 1, sep))) break;
            ++j;
        }
    }
    word = TextWord{text.substr(i, j - i), i, j};
    pos_ = j;
    return true;
}

std::vector<TextWord> tokenize_text_words(std::string_view text) {
    std::vector<TextWord> words;
    TextWordScanner scanner(text);
    TextWord word;
    while (scanner.next(word)) words.push_back(word);
    return words;
}

void word_key(std::string_view word, std::string& out) {
    if (!word.empty() && is_quote(word[0])) {
        out.assign(word);
        return;
    }
    bool ascii = true;
    for (char c : word) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        out = platform::upper(word);
        return;
    }
    out.assign(word);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
}

bool word_eq(std::string_view source_word, std::string_view find_word) {
    // Quotes are part of a literal, so "A" and 'A' differ, and a literal never equals a plain
    // word.
    const bool lit_a = !source_word.empty() && is_quote(source_word[0]);
    const bool lit_b = !find_word.empty() && is_quote(find_word[0]);
    if (lit_a || lit_b) return source_word == find_word;
    std::string a, b;
    word_key(source_word, a);
    word_key(find_word, b);
    return a == b;
}

ReplacePair::ReplacePair(std::string_view find_text, std::string_view replace_text_raw) {
    for (const TextWord& w : tokenize_text_words(find_text)) find_tokens.emplace_back(w.text);
    for (const TextWord& w : tokenize_text_words(replace_text_raw)) {
        // A period joins the word before it without a space: "TO B ." becomes "TO B.".
        if (w.text == "." ) {
            replace_text.push_back('.');
            continue;
        }
        if (!replace_text.empty()) replace_text.push_back(' ');
        replace_text.append(w.text);
    }
}

}  // namespace trellan::preprocess
