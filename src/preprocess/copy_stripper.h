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
std::string strip_unexpanded_copy_statements(std::string_view source, std::vector<std::string>* warnings = nullptr);

}  // namespace trellan::preprocess
