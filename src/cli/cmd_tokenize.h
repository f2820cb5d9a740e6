// The "tokenize" subcommand: the token stream of one source file, as the
// parser sees it, as a JSON document.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args/arg_parser.h"
#include "lexer/token.h"

namespace trellan::cli {

void build_tokenize_parser(SubparserGroup& subparsers);
int cmd_tokenize(const Args& args);

// The token list document {"source_file", "tokens": [{"type", "value",
// "line", "column"}, ...]} rendered as the JSON writer renders it (indent 2,
// or one line when `compact`), written straight from the tokens.
std::string token_document(std::string_view source_file, const std::vector<lexer::Token>& tokens, bool compact);
// The same text given to `emit` in blocks, as it is made (the last block
// holds what is left, however short).
void write_token_document(std::string_view source_file, const std::vector<lexer::Token>& tokens, bool compact,
                          const std::function<void(std::string_view)>& emit);

}  // namespace trellan::cli
