// Blanking of COPY statements that a parse without copybook expansion cannot
// resolve: the statement's text is replaced by spaces (line breaks kept), so
// its REPLACING operands never reach the tokenizer and every later token
// keeps its line and column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trellan::preprocess {

// Blanks every COPY statement that the COPY statement lexer reads completely
// from `source` (free-form text, label "<main>"). When `warnings` is given
// it receives one message per blanked statement, in text order, followed by
// the lexer's own messages about statements it had to drop (which stay in
// the text). The result has as many characters and the same line breaks as
// `source`.
// A COPY statement that the lexer could not read is blanked too, whole: from
// its keyword up to its terminating period (a period followed by white
// space or the end, outside literals, closed pseudo-text and floating
// comments), or up to the next COPY keyword, with a warning of its own.
// `comment_entries_blanked` tells that the IDENTIFICATION DIVISION's
// comment-entries are blanked already, so they are not searched for again.
std::string strip_unexpanded_copy_statements(std::string_view source, std::vector<std::string>* warnings = nullptr,
                                             bool comment_entries_blanked = false);

// The same, on a text the caller owns: left as it is when it holds no COPY
// statement to blank.
void strip_unexpanded_copy_statements_in_place(std::string& text, std::vector<std::string>* warnings = nullptr,
                                               bool comment_entries_blanked = false);

// Where the unreadable COPY statement whose keyword starts at byte `start`
// ends, as strip_unexpanded_copy_statements blanks it.
std::size_t unreadable_copy_end(std::string_view source, std::size_t start);

}  // namespace trellan::preprocess
