// Helpers of the PROCEDURE DIVISION and statement parser tests.
#pragma once

#include <string>
#include <vector>

#include "core/interfaces.h"
#include "lexer/lexer.h"

namespace trellan::testing {

// The tokens of free-form text as the parsers see them: no comments, line
// ends and the end-of-file token kept.
inline std::vector<lexer::Token> parser_tokens(const std::string& text, bool keep_eof = true) {
    auto result = lexer::_tokenize_source(text, "<test>", core::DialectType::KESTRANE, true, false);
    std::vector<lexer::Token> out;
    for (auto& t : result.tokens) {
        if (t.type == lexer::TokenType::COMMENT || t.type == lexer::TokenType::CONTINUATION) continue;
        if (!keep_eof && t.type == lexer::TokenType::EOF_) continue;
        out.push_back(t);
    }
    return out;
}

inline core::ITokenStream stream_of(const std::string& text, bool keep_eof = true) {
    return core::ITokenStream(parser_tokens(text, keep_eof));
}

struct RecordingHost : core::ParserHost {
    core::ErrorRecoveryMode mode = core::ErrorRecoveryMode::COLLECT_ALL;
    std::vector<std::string> warnings, errors;
    models::CobolProgram* program = nullptr;
    void add_warning(std::string m) override { warnings.push_back(std::move(m)); }
    void add_error(const core::ParseError& e) override { errors.push_back(e.what()); }
    core::ErrorRecoveryMode error_recovery() const override { return mode; }
    models::CobolProgram* current_program() const override { return program; }
};

}  // namespace trellan::testing
