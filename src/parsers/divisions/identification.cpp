/*
 * Reads the IDENTIFICATION DIVISION into metadata on a single division node, without section or
 * paragraph nodes. The main loop recognises a paragraph word and reads its content in an inner
 * loop; that loop stops at the next paragraph header or the end of the division and leaves the
 * stopping token for the main loop. Since comment entries are free text, the header test looks one
 * word ahead, so that ordinary prose does not cut an entry short.
 */
#include "parsers/divisions/identification.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::parsers::divisions {

using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;
using models::CobolDivision;
using platform::Json;

namespace {

// The metadata key of a comment-entry paragraph word; empty for others.
std::string_view comment_entry_key(std::string_view u) {
    if (u == "AUTHOR") return "author";
    if (u == "INSTALLATION") return "installation";
    if (u == "DATE-WRITTEN") return "date_written";
    if (u == "DATE-COMPILED") return "date_compiled";
    if (u == "SECURITY") return "security";
    if (u == "REMARKS") return "remarks";
    return {};
}

// Looks at no more than 33 tokens from the given offset; a longer run of line ends gives null.
const Token* next_word(const ITokenStream& stream, std::size_t from = 1) {
    for (std::size_t i = from; i <= from + 32; ++i) {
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

// True for a missing token as well. The loops below test it first and can then use peek(0) without
// a null test of their own.
bool at_division_end(const ITokenStream& stream) {
    const Token* t = stream.peek(0);
    return !t || t->type == TokenType::EOF_ || at_division_boundary(stream) || at_end_program(stream);
}

// A paragraph header: PROGRAM-ID (its period may be missing), or a
// comment-entry word followed by a period.
bool at_paragraph_header(const ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (!t) return false;
    const std::string u = platform::upper(t->value);
    if (u == "PROGRAM-ID") return true;
    if (comment_entry_key(u).empty()) return false;
    // The period tells a header from prose: in "REMARKS. THE AUTHOR LEFT." the word AUTHOR is
    // followed by LEFT and stays part of the remarks.
    const Token* n = next_word(stream);
    return n && n->value == ".";
}

}  // namespace

IdentificationDivisionParser::IdentificationDivisionParser() {
    division_name = "IDENTIFICATION";
    division_keywords = {"IDENTIFICATION", "ID"};
}

std::unique_ptr<CobolDivision> IdentificationDivisionParser::parse_division_node(ITokenStream& stream, const Token&,
                                                                                 const models::SourceLocation& start) {
    TRELLAN_PROFILE_SCOPE("parsers.identification_division");
    auto division = std::make_unique<CobolDivision>("IDENTIFICATION", start);
    bool warned_stray = false;
    while (!stream.is_empty() && !at_division_end(stream)) {
        const Token* t = stream.peek(0);
        if (is_blank_token(*t) || t->value == ".") {
            stream.consume();
            continue;
        }
        const std::string u = platform::upper(t->value);
        if (u == "PROGRAM-ID") {
            // The position is copied because t points at a token that is about to be consumed, and
            // the warning below still needs it.
            const models::SourceLocation where = t->location;
            stream.consume();
            skip_newlines(stream);
            if (const Token* p = stream.peek(0); p && p->value == ".") stream.consume();
            skip_newlines(stream);
            const Token* name = stream.peek(0);
            // PROGRAM-ID is already consumed, so going back to the main loop makes progress. The
            // token found in place of the name is left there for the loop to judge.
            if (!name || name->value == "." || at_division_end(stream)) {
                add_warning("PROGRAM-ID without a program name" +
                            (where.line ? " at line " + where.line_text() : std::string()));
                continue;
            }
            division->set_metadata("program_id", name->value);
            stream.consume();
            // [IS] [COMMON] [INITIAL] [RECURSIVE] [PROGRAM] up to the period.
            Json attributes = Json::array();
            // The header test ends the list when its period is missing; otherwise the following
            // paragraph would be swallowed. For "PROGRAM-ID. PAY IS INITIAL PROGRAM." the list is
            // INITIAL alone, as the other words are consumed unrecorded.
            while (!stream.is_empty() && !at_division_end(stream) && !at_paragraph_header(stream)) {
                const Token* w = stream.peek(0);
                if (w->value == ".") {
                    stream.consume();
                    break;
                }
                const std::string wu = platform::upper(w->value);
                if (wu == "COMMON" || wu == "INITIAL" || wu == "RECURSIVE") attributes.push_back(wu);
                stream.consume();
            }
            if (!attributes.empty()) division->set_metadata("program_attributes", std::move(attributes));
            continue;
        }
        // Here the word is enough and its period may be missing, unlike in at_paragraph_header,
        // which has to guard against prose.
        if (const std::string_view key = comment_entry_key(u); !key.empty()) {
            stream.consume();
            skip_newlines(stream);
            if (const Token* p = stream.peek(0); p && p->value == ".") stream.consume();
            // The comment entry runs to the next paragraph or division.
            // Words that touch in the source stay together ("2024-01-01").
            std::string text;
            // Line and column just past the last word. The value -1 matches no real position, so
            // the first word touches nothing.
            std::int64_t prev_line = -1, prev_end = -1;
            while (!stream.is_empty() && !at_division_end(stream) && !at_paragraph_header(stream)) {
                const Token* w = stream.peek(0);
                if (w->type != TokenType::NEWLINE && !w->value.empty()) {
                    // With "2024" at column 8, prev_end is 12; a "-" at column 12 on the same line
                    // touches and is joined without a blank.
                    const bool touches = w->location.line == prev_line && w->location.column == prev_end;
                    // A period or comma joins the word before it even across a gap or a line end.
                    const bool glue = touches || w->value == "." || w->value == ",";
                    if (!text.empty() && !glue) text += ' ';
                    text += w->value;
                    prev_line = w->location.line;
                    prev_end = w->location.column + static_cast<std::int64_t>(platform::count_code_points(w->value));
                    // A literal's value lacks its quotes, so the end computed from it is not the
                    // end in the source. Resetting it puts a blank before the next word, unless
                    // that is a period or comma.
                    if (w->type == TokenType::STRING_LITERAL) prev_end = -1;
                }
                stream.consume();
            }
            while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
            // The key is set even when the text is empty, so a bare "AUTHOR." still shows that the
            // paragraph was there.
            division->set_metadata(std::string(key), text);
            continue;
        }
        // One warning for each division parsed: a run of unknown text would otherwise give one for
        // each token.
        if (!warned_stray) {
            add_warning("Unexpected token '" + t->value + "'" +
                        (t->location.line ? " at line " + t->location.line_text() : std::string()) +
                        " in IDENTIFICATION DIVISION skipped");
            warned_stray = true;
        }
        stream.consume();
    }
    return division;
}

}  // namespace trellan::parsers::divisions
