#include "parsers/divisions/environment.h"

#include <string>
#include <string_view>

#include "models/section.h"
#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::parsers::divisions {

using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;
using models::CobolDivision;
using models::CobolParagraph;
using models::CobolSection;

namespace {

bool is_environment_paragraph(std::string_view u) {
    return u == "SOURCE-COMPUTER" || u == "OBJECT-COMPUTER" || u == "SPECIAL-NAMES" || u == "REPOSITORY" ||
           u == "FILE-CONTROL" || u == "I-O-CONTROL";
}

// The token after the current one, line ends skipped; null when none.
const Token* next_word(const ITokenStream& stream) {
    for (std::size_t i = 1; i <= 32; ++i) {
        const Token* t = stream.peek(i);
        if (!t || t->type != TokenType::NEWLINE) return t;
    }
    return nullptr;
}

void skip_newlines(ITokenStream& stream) {
    while (const Token* t = stream.peek(0)) {
        if (t->type != TokenType::NEWLINE) return;
        stream.consume();
    }
}

void consume_optional_period(ITokenStream& stream) {
    skip_newlines(stream);
    if (const Token* t = stream.peek(0); t && t->value == ".") stream.consume();
}

std::string line_part(const Token& t) {
    return t.location.line ? " at line " + t.location.line_text() : std::string();
}

}  // namespace

EnvironmentDivisionParser::EnvironmentDivisionParser() : select_parser_(this) {
    division_name = "ENVIRONMENT";
    division_keywords = {"ENVIRONMENT", "CONFIGURATION", "INPUT-OUTPUT"};
}

std::unique_ptr<CobolDivision> EnvironmentDivisionParser::parse_division_node(ITokenStream& stream, const Token&,
                                                                              const models::SourceLocation& start) {
    TRELLAN_PROFILE_SCOPE("parsers.environment_division");
    auto division = std::make_unique<CobolDivision>("ENVIRONMENT", start);
    CobolSection* section = nullptr;
    CobolParagraph* paragraph = nullptr;
    bool in_file_control = false;
    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t || t->type == TokenType::EOF_) break;
        if (at_division_boundary(stream) || at_end_program(stream)) break;
        if (is_blank_token(*t) || t->value == ".") {
            stream.consume();
            continue;
        }
        const std::string u = platform::upper(t->value);
        if (u == "CONFIGURATION" || u == "INPUT-OUTPUT") {
            const Token* n = next_word(stream);
            if (n && platform::iequals(n->value, "SECTION")) {
                const models::SourceLocation loc = t->location;
                stream.consume();
                skip_newlines(stream);
                stream.consume();  // SECTION
                consume_optional_period(stream);
                section = division->add_section(std::make_unique<CobolSection>(u, loc));
                paragraph = nullptr;
                in_file_control = false;
                continue;
            }
        }
        if (is_environment_paragraph(u)) {
            const models::SourceLocation loc = t->location;
            stream.consume();
            consume_optional_period(stream);
            auto p = std::make_unique<CobolParagraph>(u, loc);
            paragraph = section ? section->add_paragraph(std::move(p)) : division->add_paragraph(std::move(p));
            in_file_control = (u == "FILE-CONTROL");
            continue;
        }
        if (in_file_control) {
            const std::size_t before = stream.position();
            if (u == "SELECT") {
                if (auto entry = select_parser_.parse_select_statement(stream))
                    paragraph->add_statement(select_parser_.create_select_statement_node(*entry));
            } else {
                add_warning("Unexpected token '" + t->value + "'" + line_part(*t) + " in FILE-CONTROL skipped");
                stream.consume();
            }
            if (stream.position() == before) stream.consume();
            continue;
        }
        // The content of the other paragraphs is not modelled.
        stream.consume();
    }
    return division;
}

}  // namespace trellan::parsers::divisions
