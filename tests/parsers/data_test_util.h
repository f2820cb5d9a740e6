// Helpers of the DATA DIVISION parser tests: token streams from source text
// (lexed as the parser facade lexes, comments dropped) or built by hand, and
// a host that records what it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/lexer.h"
#include "lexer/token.h"

namespace data_test {

using trellan::parsers::framework::ITokenStream;
using trellan::lexer::Token;
using trellan::lexer::TokenType;

// The tokens of free-form `text` without COMMENT and CONTINUATION tokens.
inline std::vector<Token> lex(std::string_view text, bool keep_eof = true) {
    auto result = trellan::lexer::_tokenize_source(text, "<test>", trellan::models::DialectType::IBM_ENTERPRISE, true);
    std::vector<Token> out;
    out.reserve(result.tokens.size());
    for (auto& t : result.tokens) {
        if (t.type == TokenType::COMMENT || t.type == TokenType::CONTINUATION) continue;
        if (!keep_eof && t.type == TokenType::EOF_) continue;
        out.push_back(std::move(t));
    }
    return out;
}

inline ITokenStream stream_of(std::string_view text, bool keep_eof = true) { return ITokenStream(lex(text, keep_eof)); }

inline Token tok(TokenType type, std::string value, long line = 1, long column = 1) {
    return Token(type, std::move(value), trellan::models::SourceLocation(line, column));
}

struct RecordingHost : trellan::parsers::framework::ParserHost {
    trellan::models::ErrorRecoveryMode mode = trellan::models::ErrorRecoveryMode::COLLECT_ALL;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    void add_warning(std::string m) override { warnings.push_back(std::move(m)); }
    void add_error(const trellan::models::ParseError& e) override { errors.push_back(e.what()); }
    trellan::models::ErrorRecoveryMode error_recovery() const override { return mode; }
};

// The values of the tokens left in the stream, EOF and line ends excluded.
inline std::vector<std::string> rest(const ITokenStream& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; const Token* t = s.peek(i); ++i)
        if (t->type != TokenType::EOF_ && t->type != TokenType::NEWLINE) out.push_back(t->value);
    return out;
}

}  // namespace data_test
