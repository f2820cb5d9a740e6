/*
 * Turns a failed or unknown statement into a thrown error, a recorded error or a warning, and
 * moves the stream to a place where parsing can go on. The handler keeps only a pointer to its
 * parser and asks it for the host, so without a host nothing is reported, yet the stream still
 * moves on.
 */
#include "parsers/divisions/procedure_recovery.h"

#include "parsers/divisions/base.h"
#include "parsers/statements/utils.h"

namespace trellan::parsers::divisions {

using lexer::Token;
using lexer::TokenType;
namespace st = parsers::statements;

parsers::framework::ParserHost* StatementRecoveryHandler::host() const { return parser_->host; }

void StatementRecoveryHandler::warn_unsupported_statement(const Token& token) const {
    if (auto* h = host())
        h->add_warning("Unsupported statement '" + token.value + "' at line " + token.location.line_text() +
                       ", column " + std::to_string(token.location.column) + "; skipped");
}

void StatementRecoveryHandler::skip_to_next_statement(parsers::framework::ITokenStream& stream) const {
    st::skip_to_statement_boundary(stream);
}

models::ParseError StatementRecoveryHandler::wrap_unexpected(const std::exception& exc, const Token& token) const {
    return models::ParseError("Unexpected error parsing statement '" + token.value + "': " + exc.what(),
                            token.location);
}

// The failed statement's first token is recognised by its address, not its text, so `token` must
// be the stream's own object and not a copy. It is consumed here only when the failing parser left
// it at the front.
void StatementRecoveryHandler::handle_statement_error(const models::ParseError& error, const Token& token,
                                                      parsers::framework::ITokenStream& stream) const {
    parsers::framework::ParserHost* h = host();
    // Thrown before the stream is touched, so in this mode it stays where the failing parser
    // stopped.
    if (h && h->error_recovery() == models::ErrorRecoveryMode::FAIL_FAST) throw error;
    if (h) h->add_error(error);
    // Past the failed statement's first token, then to the next statement.
    if (stream.peek() == &token) stream.consume();
    while (const Token* t = stream.peek()) {
        if (st::is_layout_token(*t)) {
            stream.consume();
            continue;
        }
        // The boundary token stays in the stream, since the next statement or paragraph header
        // begins with it.
        if (st::is_statement_boundary(*t) || st::looks_like_paragraph_boundary(stream)) break;
        stream.consume();
    }
}

const std::unordered_set<std::string>& StatementRecoveryHandler::STRAY_MARKERS() {
    static const std::unordered_set<std::string> set = {"ELSE", "WHEN", "THEN", "END-IF", "END-PERFORM",
                                                        "END-EVALUATE", "END-SEARCH", "OTHERWISE"};
    return set;
}

const std::unordered_set<std::string>& StatementRecoveryHandler::UNSUPPORTED_VERBS() {
    static const std::unordered_set<std::string> set = {"EXAMINE", "EXHIBIT", "TRANSFORM", "NOTE",
                                                        "READY",   "RESET",   "SERVICE",   "ENTER"};
    return set;
}

}  // namespace trellan::parsers::divisions
