// Helpers of the PROCEDURE DIVISION and statement parser tests.
#pragma once

#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/lexer.h"

namespace trellan::testing {

// The tokens of free-form text as the parsers see them: no comments, line
// ends and the end-of-file token kept.
inline std::vector<lexer::Token> parser_tokens(const std::string& text, bool keep_eof = true) {
    auto result = lexer::_tokenize_source(text, "<test>", models::DialectType::IBM_ENTERPRISE, true, false);
    std::vector<lexer::Token> out;
    for (auto& t : result.tokens) {
        if (t.type == lexer::TokenType::COMMENT || t.type == lexer::TokenType::CONTINUATION) continue;
        if (!keep_eof && t.type == lexer::TokenType::EOF_) continue;
        out.push_back(t);
    }
    return out;
}

inline parsers::framework::ITokenStream stream_of(const std::string& text, bool keep_eof = true) {
    return parsers::framework::ITokenStream(parser_tokens(text, keep_eof));
}

struct RecordingHost : parsers::framework::ParserHost {
    models::ErrorRecoveryMode mode = models::ErrorRecoveryMode::COLLECT_ALL;
    std::vector<std::string> warnings, errors;
    models::CobolProgram* program = nullptr;
    void add_warning(std::string m) override { warnings.push_back(std::move(m)); }
    void add_error(const models::ParseError& e) override { errors.push_back(e.what()); }
    models::ErrorRecoveryMode error_recovery() const override { return mode; }
    models::CobolProgram* current_program() const override { return program; }
};

}  // namespace trellan::testing

#include <memory>

#include "models/division.h"
#include "parsers/divisions/procedure.h"

namespace trellan::testing {

// Parses `body` as the content of a PROCEDURE DIVISION (the header is
// written in front of it) and returns the division node.
inline std::unique_ptr<models::CobolDivision> parse_procedure(const std::string& body, parsers::framework::ParserHost* host = nullptr,
                                                              parsers::framework::ITokenStream* out_stream = nullptr) {
    parsers::framework::ITokenStream stream = stream_of("PROCEDURE DIVISION" + body);
    const lexer::Token header = *stream.consume();  // PROCEDURE
    stream.consume();                               // DIVISION
    parsers::divisions::ProcedureDivisionParser parser(host);
    auto node = parser.parse_division_node(stream, header, header.location);
    if (out_stream) *out_stream = stream;
    return node;
}

}  // namespace trellan::testing
