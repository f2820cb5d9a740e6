/*
 * Walks the ENVIRONMENT DIVISION token by token and builds its node, with the current section, the
 * current paragraph and two flags as the state of the walk. A section or paragraph header resets
 * that state; other tokens are then read according to it: as SELECT entries, as CURRENCY clauses,
 * or as content to drop. Each pass of the loop either ends it or consumes at least one token,
 * which is what makes it finish on malformed source. Accepted currency characters are kept in the
 * parser object, apart from the node, until the next parse clears them.
 */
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
    // The look-ahead is bounded: after 32 line ends in a row the answer is null, as at the end of
    // the stream.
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

// Line ends are consumed even when no period follows, so the caller is left at the next word
// either way.
void consume_optional_period(ITokenStream& stream) {
    skip_newlines(stream);
    if (const Token* t = stream.peek(0); t && t->value == ".") stream.consume();
}

std::string line_part(const Token& t) {
    return t.location.line ? " at line " + t.location.line_text() : std::string();
}

// Characters that cannot stand for the currency sign in a PICTURE: digits,
// the PICTURE letters in either case, blank and the special characters.
bool reserved_currency_character(std::string_view c) {
    static constexpr std::string_view kReserved = "0123456789ABCDEGNPRSVXZabcdegnprsvxz *+-/,.;()\"='";
    // The size is in bytes, so a character of several UTF-8 bytes, such as the euro sign, does not
    // count as reserved.
    return c.size() == 1 && kReserved.find(c[0]) != std::string_view::npos;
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
    // Both pointers refer to nodes that the division tree owns; they only mark where the next
    // paragraph or statement goes.
    CobolSection* section = nullptr;
    CobolParagraph* paragraph = nullptr;
    bool in_file_control = false;
    bool in_special_names = false;
    currency_symbols_.clear();
    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t || t->type == TokenType::EOF_) break;
        // Tested before anything is consumed, so the header of the next division or the END
        // PROGRAM stays on the stream for the caller.
        if (at_division_boundary(stream) || at_end_program(stream)) break;
        if (is_blank_token(*t) || t->value == ".") {
            stream.consume();
            continue;
        }
        const std::string u = platform::upper(t->value);
        if (u == "CONFIGURATION" || u == "INPUT-OUTPUT") {
            const Token* n = next_word(stream);
            // Without SECTION after it, the word is no header and falls through to the tests
            // below, where it counts as paragraph content.
            if (n && platform::iequals(n->value, "SECTION")) {
                // Copied before the header is consumed, since t points at a token of the stream.
                const models::SourceLocation loc = t->location;
                stream.consume();
                skip_newlines(stream);
                stream.consume();  // SECTION
                consume_optional_period(stream);
                section = division->add_section(std::make_unique<CobolSection>(u, loc));
                // A new section closes the open paragraph. The flags must drop with it:
                // in_file_control promises a paragraph to add statements to.
                paragraph = nullptr;
                in_file_control = false;
                in_special_names = false;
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
            in_special_names = (u == "SPECIAL-NAMES");
            continue;
        }
        if (in_special_names && u == "CURRENCY") {
            parse_currency_clause(stream);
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
            // A SELECT parser that gives up without moving would bring the loop back to the same
            // token forever.
            if (stream.position() == before) stream.consume();
            continue;
        }
        // The content of the other paragraphs is not modelled.
        stream.consume();
    }
    return division;
}

// Each part after CURRENCY is optional to the reader except the sign literal. CURRENCY SIGN IS
// 'EUR' WITH PICTURE SYMBOL 'U' records U; without the PICTURE SYMBOL phrase, 'EUR' is three
// characters and brings a warning.
void EnvironmentDivisionParser::parse_currency_clause(ITokenStream& stream) {
    const Token head = *stream.peek(0);
    stream.consume();
    // Both helpers consume line ends before they look, so the clause may break across lines
    // between any two words. They leave the word itself for the caller to consume.
    auto word_here = [&](std::string_view w) {
        skip_newlines(stream);
        const Token* t = stream.peek(0);
        return t && platform::iequals(t->value, w);
    };
    auto literal_here = [&]() -> const Token* {
        skip_newlines(stream);
        const Token* t = stream.peek(0);
        return t && t->type == TokenType::STRING_LITERAL ? t : nullptr;
    };
    if (word_here("SIGN")) stream.consume();
    if (word_here("IS")) stream.consume();
    const Token* sign = literal_here();
    // What was read up to here stays consumed; the main loop goes on with the rest as ordinary
    // SPECIAL-NAMES content.
    if (!sign) return;
    const std::string text = sign->value;
    stream.consume();
    std::string symbol = text;
    if (word_here("WITH")) stream.consume();
    if (word_here("PICTURE")) {
        stream.consume();
        if (word_here("SYMBOL")) stream.consume();
        if (const Token* p = literal_here()) {
            symbol = p->value;
            stream.consume();
        }
    }
    // Counts characters, not bytes, so a lone euro sign passes although it takes three bytes in
    // UTF-8.
    if (platform::count_code_points(symbol) != 1) {
        add_warning("CURRENCY SIGN '" + text + "'" + line_part(head) +
                    " is not one character and names no PICTURE SYMBOL of one; PICTURE clauses keep $ as their "
                    "currency sign");
        return;
    }
    if (reserved_currency_character(symbol)) {
        add_warning("CURRENCY SIGN '" + symbol + "'" + line_part(head) +
                    " is a character PICTURE strings use already; it is not taken as a currency sign");
        return;
    }
    currency_symbols_.push_back(symbol);
}

}  // namespace trellan::parsers::divisions
