// The common base of the division parsers and the look-ahead that tells the
// start of another division.
//
// The facade drives one division like this:
//     parser.host = this;                          // may stay null
//     // stream positioned after the division header (header word, DIVISION,
//     // and, where the division has them, USING/RETURNING and the period)
//     auto node = parser.parse_division_node(stream, header_token, start_location);
//     program.add_division(std::move(node));
//
// A subclass sets `division_name` ("DATA", "PROCEDURE", ...) and
// `division_keywords` in its constructor, and implements
// parse_division_node as its own two steps: parse_division(stream) giving its
// division content, then _create_ast_node(header_token, content,
// start_location) giving the division node. The content type is the
// subclass's own; the facade only sees the node.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/token.h"
#include "models/division.h"
#include "models/source_location.h"

namespace trellan::parsers::divisions {

class BaseDivisionParser {
public:
    BaseDivisionParser() = default;
    virtual ~BaseDivisionParser() = default;
    BaseDivisionParser(const BaseDivisionParser&) = delete;
    BaseDivisionParser& operator=(const BaseDivisionParser&) = delete;

    // Where warnings and recoverable errors of this division go; may be null
    // (warnings are then dropped silently).
    parsers::framework::ParserHost* host = nullptr;
    // The upper-case division word: "IDENTIFICATION", "ENVIRONMENT", "DATA",
    // "PROCEDURE".
    std::string division_name;
    // The upper-case words this parser treats as its own headers.
    std::vector<std::string> division_keywords;

    void set_host(parsers::framework::ParserHost* h) { host = h; }

    // Parses the division from the stream (positioned after its header) and
    // returns its node. Stops, without consuming it, at the header of the
    // next division, at END PROGRAM, or at the end of the stream. Never
    // returns null.
    virtual std::unique_ptr<models::CobolDivision> parse_division_node(
        parsers::framework::ITokenStream& stream, const lexer::Token& division_token,
        const models::SourceLocation& start_location) = 0;

    // Hands one warning to the host; dropped silently without a host.
    void add_warning(std::string message) const {
        if (host) host->add_warning(std::move(message));
    }
};

// True when the current token starts a division header: a token of one of
// the four division-header kinds (the lexer gives "ID DIVISION" the kind
// IDENTIFICATION_DIVISION with the value "ID"), or the word IDENTIFICATION,
// ID, ENVIRONMENT, DATA or PROCEDURE (any case) followed by DIVISION, or a
// single token whose value is such a word, one blank and DIVISION. Line ends
// between the word and DIVISION are looked across. Consumes
// nothing.
bool at_division_boundary(const parsers::framework::ITokenStream& stream);

// True when the current token is a division-header token by kind alone.
bool is_division_header_token(const lexer::Token& token);

// True when END PROGRAM (any case) starts at the current token, so that a
// division parser stops in front of the end of its program. Consumes nothing.
bool at_end_program(const parsers::framework::ITokenStream& stream);

// True for the layout tokens the division parsers step over between words:
// NEWLINE tokens and tokens whose value is empty or only white space (the
// EOF token among them).
bool is_blank_token(const lexer::Token& token);

}  // namespace trellan::parsers::divisions
