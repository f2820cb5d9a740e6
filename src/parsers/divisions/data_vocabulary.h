// The word and token-kind tables of the DATA DIVISION parsers, and the small
// token tests they share (integer texts, section headers, layout tokens).
//
// Keyword tables hold upper-case texts and are tested against a token's text
// upper-cased; kind tables are tested against a token's kind. Every table is
// built once and never changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parsers/framework/interfaces.h"
#include "lexer/token.h"
#include "lexer/word_set.h"

namespace trellan::parsers::divisions {

using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;
using lexer::TokenTypeSet;

using WordSet = lexer::WordSet;

// --- entry clauses ---------------------------------------------------------

// The computational usage words (14).
const WordSet& COMP_KEYWORDS();
// The kinds of the words COMP-1 to COMP-5.
inline constexpr TokenTypeSet COMP_TOKEN_TYPES{TokenType::COMP_1, TokenType::COMP_2, TokenType::COMP_3,
                                               TokenType::COMP_4, TokenType::COMP_5};
// POINTER, PROCEDURE-POINTER, FUNCTION-POINTER.
const WordSet& POINTER_KEYWORDS();
// The words that end a PICTURE character string (30): the usage words that
// arrive as names and the clause words.
const WordSet& PICTURE_TERMINATOR_KEYWORDS();
inline constexpr TokenTypeSet PICTURE_PATTERN_TOKEN_TYPES{TokenType::IDENTIFIER, TokenType::NUMERIC_LITERAL,
                                                          TokenType::STRING_LITERAL, TokenType::LEVEL_NUMBER};
inline constexpr TokenTypeSet PICTURE_SYMBOL_TOKEN_TYPES{TokenType::CURRENCY, TokenType::MINUS, TokenType::PLUS,
                                                         TokenType::MULTIPLY_OP, TokenType::DIVIDE_OP};
inline constexpr TokenTypeSet PICTURE_DECIMAL_FOLLOW_TYPES{
    TokenType::IDENTIFIER, TokenType::NUMERIC_LITERAL, TokenType::STRING_LITERAL, TokenType::LEVEL_NUMBER,
    TokenType::CURRENCY,   TokenType::MINUS,           TokenType::PLUS,           TokenType::MULTIPLY_OP,
    TokenType::DIVIDE_OP};
// The four division headers.
inline constexpr TokenTypeSet DIVISION_TOKEN_TYPES{TokenType::IDENTIFICATION_DIVISION,
                                                   TokenType::ENVIRONMENT_DIVISION, TokenType::DATA_DIVISION,
                                                   TokenType::PROCEDURE_DIVISION};
// Layout only: line ends, white space, comments, continuation marks.
inline constexpr TokenTypeSet WHITESPACE_TOKEN_TYPES{TokenType::NEWLINE, TokenType::WHITESPACE,
                                                     TokenType::COMMENT, TokenType::CONTINUATION};

// --- sections ----------------------------------------------------------------

// SECTION, FILE, WORKING-STORAGE, LOCAL-STORAGE, LINKAGE, DATA, PROCEDURE,
// ENVIRONMENT, IDENTIFICATION.
const WordSet& SECTION_KEYWORDS();
// FILE, WORKING-STORAGE, LOCAL-STORAGE, LINKAGE.
const WordSet& SECTION_BREAK_HEADERS();
// SCREEN, REPORT, COMMUNICATION.
const WordSet& UNSUPPORTED_SECTION_HEADERS();
// The division words the section loops stop at: IDENTIFICATION,
// ENVIRONMENT, PROCEDURE (not DATA).
bool is_division_stop_name(std::string_view upper_word);

// --- FD/SD entries -------------------------------------------------------------

// The ten words that open an FD/SD clause.
const WordSet& FD_CLAUSE_STARTS();

// --- token tests ------------------------------------------------------------

// The token's text upper-cased; empty for no token.
std::string keyword_text(const Token* token);
// The token's text upper-cased equals `word` (an upper-case text).
bool is_word(const Token* token, std::string_view word);

// A whole integer of an optional sign ("+" or "-") and one or more decimal
// digits, Unicode decimal digits included, as the lexer reads digits.
// Nothing when the text is not such an integer or does not fit 64 bits.
std::optional<std::int64_t> read_integer_text(std::string_view text);

// The current token is a section word (FILE, WORKING-STORAGE, LOCAL-STORAGE,
// LINKAGE, SCREEN, REPORT, COMMUNICATION) and the next token is SECTION.
bool at_section_header(const ITokenStream& stream);
// The current token is an FD or SD word, by kind or by text.
bool is_fd_or_sd(const Token* token);

// "Unparsed token '{value}'{ at line N} in data item '{item}' skipped: clause
// not fully supported; content dropped from the AST", or "" for no token, a
// layout token or a blank text. An empty item name shows as "?".
std::string unparsed_token_message(const Token* token, std::string_view item_name);

// " at line N" when the token (or location) has a line; "" otherwise.
std::string at_line(const models::SourceLocation& location);

// The qualifiers of a data name that follow it (OF or IN and a name, as
// many as there are), wherever the lines break between the words: consumes
// them, with the line ends before each, and appends them to `name` as
// " OF G" / " IN G". Line ends after the last are left.
void take_qualifiers(ITokenStream& stream, std::string& name);

}  // namespace trellan::parsers::divisions
