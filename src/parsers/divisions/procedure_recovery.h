// Recovery from statements the PROCEDURE DIVISION parser cannot parse: the
// warning for a verb no parser takes, skipping to the next statement, and
// recording or raising statement errors by the host's recovery mode.
#pragma once

#include <exception>
#include <string>
#include <unordered_set>

#include "parsers/framework/interfaces.h"

namespace trellan::parsers::divisions {

class BaseDivisionParser;

class StatementRecoveryHandler {
public:
    // `parser` supplies the host (read at each call, so set_host is seen).
    explicit StatementRecoveryHandler(const BaseDivisionParser& parser) : parser_(&parser) {}

    // One warning: "Unsupported statement 'X' at line N, column C; skipped".
    void warn_unsupported_statement(const lexer::Token& token) const;
    // Consumes the unmatched token and everything up to the next statement
    // boundary or paragraph header (not consumed).
    void skip_to_next_statement(parsers::framework::ITokenStream& stream) const;
    // A ParseError describing a failure of another kind while parsing the
    // statement that begins with `token`.
    models::ParseError wrap_unexpected(const std::exception& exc, const lexer::Token& token) const;
    // FAIL_FAST: throws `error`. COLLECT_ALL: records it through the host and
    // returns with the stream past the failed statement (its first token at
    // least, then up to the next statement boundary).
    void handle_statement_error(const models::ParseError& error, const lexer::Token& token,
                                parsers::framework::ITokenStream& stream) const;

    // Scope words that belong to no statement when met between statements.
    static const std::unordered_set<std::string>& STRAY_MARKERS();
    // Obsolete verbs that have no statement parser.
    static const std::unordered_set<std::string>& UNSUPPORTED_VERBS();

private:
    parsers::framework::ParserHost* host() const;
    const BaseDivisionParser* parser_;
};

}  // namespace trellan::parsers::divisions
