// Token kinds, the token record and the lexer error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "models/parse_error.h"
#include "models/source_location.h"

namespace trellan::lexer {

// The 238 kinds in declaration order; X(member, name). The value of a kind is
// its position in this list, counted from 1. The end-of-input kind is spelled
// EOF_ in C++ (EOF is a macro of the C library); its name is "EOF".
#define TRELLAN_TOKEN_KINDS(X) \
    X(STRING_LITERAL, "STRING_LITERAL") \
    X(NUMERIC_LITERAL, "NUMERIC_LITERAL") \
    X(BOOLEAN_LITERAL, "BOOLEAN_LITERAL") \
    X(FIGURATIVE_CONSTANT, "FIGURATIVE_CONSTANT") \
    X(IDENTIFIER, "IDENTIFIER") \
    X(QUALIFIED_IDENTIFIER, "QUALIFIED_IDENTIFIER") \
    X(IDENTIFICATION_DIVISION, "IDENTIFICATION_DIVISION") \
    X(ENVIRONMENT_DIVISION, "ENVIRONMENT_DIVISION") \
    X(DATA_DIVISION, "DATA_DIVISION") \
    X(PROCEDURE_DIVISION, "PROCEDURE_DIVISION") \
    X(PROGRAM_ID, "PROGRAM_ID") \
    X(AUTHOR, "AUTHOR") \
    X(DATE_WRITTEN, "DATE_WRITTEN") \
    X(CONFIGURATION_SECTION, "CONFIGURATION_SECTION") \
    X(INPUT_OUTPUT_SECTION, "INPUT_OUTPUT_SECTION") \
    X(FILE_SECTION, "FILE_SECTION") \
    X(WORKING_STORAGE_SECTION, "WORKING_STORAGE_SECTION") \
    X(LOCAL_STORAGE_SECTION, "LOCAL_STORAGE_SECTION") \
    X(LINKAGE_SECTION, "LINKAGE_SECTION") \
    X(FD, "FD") \
    X(SD, "SD") \
    X(ASSIGN_TO, "ASSIGN_TO") \
    X(ORGANIZATION, "ORGANIZATION") \
    X(ACCESS, "ACCESS") \
    X(MODE, "MODE") \
    X(RECORD, "RECORD") \
    X(KEY, "KEY") \
    X(ALTERNATE, "ALTERNATE") \
    X(DUPLICATES, "DUPLICATES") \
    X(FILE_STATUS, "FILE_STATUS") \
    X(RESERVE, "RESERVE") \
    X(AREA, "AREA") \
    X(AREAS, "AREAS") \
    X(PADDING, "PADDING") \
    X(CHARACTER, "CHARACTER") \
    X(RECORD_DELIMITER, "RECORD_DELIMITER") \
    X(STANDARD_1, "STANDARD_1") \
    X(PASSWORD, "PASSWORD") \
    X(LOCK, "LOCK") \
    X(SHARING, "SHARING") \
    X(WITH, "WITH") \
    X(ALL, "ALL") \
    X(OTHER, "OTHER") \
    X(NO, "NO") \
    X(READ_ONLY, "READ_ONLY") \
    X(SEQUENTIAL, "SEQUENTIAL") \
    X(INDEXED, "INDEXED") \
    X(RELATIVE, "RELATIVE") \
    X(LINE, "LINE") \
    X(RANDOM, "RANDOM") \
    X(DYNAMIC, "DYNAMIC") \
    X(OPTIONAL, "OPTIONAL") \
    X(BLOCK, "BLOCK") \
    X(CONTAINS, "CONTAINS") \
    X(RECORDS, "RECORDS") \
    X(CHARACTERS, "CHARACTERS") \
    X(LABEL, "LABEL") \
    X(STANDARD, "STANDARD") \
    X(OMITTED, "OMITTED") \
    X(DATA, "DATA") \
    X(LINAGE, "LINAGE") \
    X(LINES, "LINES") \
    X(FOOTING, "FOOTING") \
    X(AT, "AT") \
    X(TOP, "TOP") \
    X(BOTTOM, "BOTTOM") \
    X(CODE_SET, "CODE_SET") \
    X(RECORDING, "RECORDING") \
    X(EXTERNAL, "EXTERNAL") \
    X(GLOBAL, "GLOBAL") \
    X(IS, "IS") \
    X(ARE, "ARE") \
    X(IN, "IN") \
    X(OF, "OF") \
    X(DEPENDING, "DEPENDING") \
    X(PIC, "PIC") \
    X(PICTURE, "PICTURE") \
    X(USAGE, "USAGE") \
    X(VALUE, "VALUE") \
    X(OCCURS, "OCCURS") \
    X(REDEFINES, "REDEFINES") \
    X(THEN, "THEN") \
    X(SYNC, "SYNC") \
    X(SYNCHRONIZED, "SYNCHRONIZED") \
    X(COMP, "COMP") \
    X(COMP_1, "COMP_1") \
    X(COMP_2, "COMP_2") \
    X(COMP_3, "COMP_3") \
    X(COMP_4, "COMP_4") \
    X(COMP_5, "COMP_5") \
    X(COMPUTATIONAL, "COMPUTATIONAL") \
    X(DISPLAY, "DISPLAY") \
    X(MOVE, "MOVE") \
    X(ADD, "ADD") \
    X(SUBTRACT, "SUBTRACT") \
    X(MULTIPLY, "MULTIPLY") \
    X(DIVIDE, "DIVIDE") \
    X(COMPUTE, "COMPUTE") \
    X(PERFORM, "PERFORM") \
    X(IF, "IF") \
    X(ELSE, "ELSE") \
    X(END_IF, "END_IF") \
    X(EVALUATE, "EVALUATE") \
    X(WHEN, "WHEN") \
    X(END_EVALUATE, "END_EVALUATE") \
    X(CALL, "CALL") \
    X(RETURN, "RETURN") \
    X(GO, "GO") \
    X(GOTO, "GOTO") \
    X(STOP, "STOP") \
    X(EXIT, "EXIT") \
    X(CONTINUE, "CONTINUE") \
    X(ALTER, "ALTER") \
    X(CANCEL, "CANCEL") \
    X(CHAIN, "CHAIN") \
    X(COMMIT, "COMMIT") \
    X(DELETE, "DELETE") \
    X(DISABLE, "DISABLE") \
    X(DISPLAY_1, "DISPLAY_1") \
    X(EJECT, "EJECT") \
    X(ENABLE, "ENABLE") \
    X(END_INVOKE, "END_INVOKE") \
    X(END_PERFORM, "END_PERFORM") \
    X(END_SET, "END_SET") \
    X(ENTER, "ENTER") \
    X(ENTRY, "ENTRY") \
    X(EXAMINE, "EXAMINE") \
    X(EXECUTE, "EXECUTE") \
    X(EXHIBIT, "EXHIBIT") \
    X(GENERATE, "GENERATE") \
    X(GOBACK, "GOBACK") \
    X(INITIALIZE, "INITIALIZE") \
    X(INITIATE, "INITIATE") \
    X(INSPECT, "INSPECT") \
    X(INVOKE, "INVOKE") \
    X(MERGE, "MERGE") \
    X(NEXT, "NEXT") \
    X(NOTE, "NOTE") \
    X(ON, "ON") \
    X(OTHERWISE, "OTHERWISE") \
    X(READY, "READY") \
    X(RECEIVE, "RECEIVE") \
    X(RECOVER, "RECOVER") \
    X(RELEASE, "RELEASE") \
    X(RESET, "RESET") \
    X(REWRITE, "REWRITE") \
    X(ROLLBACK, "ROLLBACK") \
    X(SEARCH, "SEARCH") \
    X(SEND, "SEND") \
    X(SERVICE, "SERVICE") \
    X(SET, "SET") \
    X(SORT, "SORT") \
    X(START, "START") \
    X(STRING, "STRING") \
    X(SUPPRESS, "SUPPRESS") \
    X(TERMINATE, "TERMINATE") \
    X(TRANSFORM, "TRANSFORM") \
    X(UNLOCK, "UNLOCK") \
    X(UNSTRING, "UNSTRING") \
    X(USE, "USE") \
    X(SELECT, "SELECT") \
    X(READ, "READ") \
    X(WRITE, "WRITE") \
    X(OPEN, "OPEN") \
    X(CLOSE, "CLOSE") \
    X(ACCEPT, "ACCEPT") \
    X(DISPLAY_STMT, "DISPLAY_STMT") \
    X(AT_EOL, "AT_EOL") \
    X(VARYING_REC, "VARYING_REC") \
    X(NEXT_REC, "NEXT_REC") \
    X(FIRST_REC, "FIRST_REC") \
    X(LAST_REC, "LAST_REC") \
    X(PREV_REC, "PREV_REC") \
    X(CURRENT_REC, "CURRENT_REC") \
    X(NULL_TERM, "NULL_TERM") \
    X(RETRY, "RETRY") \
    X(INVALID, "INVALID") \
    X(KEY_IS, "KEY_IS") \
    X(END_OF_PAGE, "END_OF_PAGE") \
    X(WITH_LOCK, "WITH_LOCK") \
    X(NO_REWIND, "NO_REWIND") \
    X(REEL, "REEL") \
    X(UNIT, "UNIT") \
    X(ADVANCING, "ADVANCING") \
    X(BEFORE_ADV, "BEFORE_ADV") \
    X(AFTER_ADV, "AFTER_ADV") \
    X(NO_ADVANCING, "NO_ADVANCING") \
    X(END_OF_FILE, "END_OF_FILE") \
    X(POSITION, "POSITION") \
    X(TIMES, "TIMES") \
    X(UNTIL, "UNTIL") \
    X(VARYING, "VARYING") \
    X(FROM, "FROM") \
    X(TO, "TO") \
    X(BY, "BY") \
    X(AFTER, "AFTER") \
    X(BEFORE, "BEFORE") \
    X(TEST, "TEST") \
    X(INTO, "INTO") \
    X(USING, "USING") \
    X(EQUAL, "EQUAL") \
    X(NOT, "NOT") \
    X(AND, "AND") \
    X(OR, "OR") \
    X(GREATER, "GREATER") \
    X(LESS, "LESS") \
    X(THAN, "THAN") \
    X(PLUS, "PLUS") \
    X(MINUS, "MINUS") \
    X(MULTIPLY_OP, "MULTIPLY_OP") \
    X(DIVIDE_OP, "DIVIDE_OP") \
    X(POWER, "POWER") \
    X(ASSIGN, "ASSIGN") \
    X(PERIOD, "PERIOD") \
    X(COMMA, "COMMA") \
    X(SEMICOLON, "SEMICOLON") \
    X(COLON, "COLON") \
    X(LEFT_PAREN, "LEFT_PAREN") \
    X(RIGHT_PAREN, "RIGHT_PAREN") \
    X(CURRENCY, "CURRENCY") \
    X(QUOTATION_MARK, "QUOTATION_MARK") \
    X(APOSTROPHE, "APOSTROPHE") \
    X(NEWLINE, "NEWLINE") \
    X(EOF_, "EOF") \
    X(WHITESPACE, "WHITESPACE") \
    X(COMMENT, "COMMENT") \
    X(CONTINUATION, "CONTINUATION") \
    X(EXEC, "EXEC") \
    X(SQL, "SQL") \
    X(CICS, "CICS") \
    X(END_EXEC, "END_EXEC") \
    X(INCLUDE, "INCLUDE") \
    X(COPY, "COPY") \
    X(REPLACING, "REPLACING") \
    X(FUNCTION, "FUNCTION") \
    X(LEVEL_NUMBER, "LEVEL_NUMBER") \
    X(INVALID_TOKEN, "INVALID_TOKEN") \
    X(EXEC_TEXT, "EXEC_TEXT")

// The kinds live in their own namespace so that their names do not crowd
// trellan::lexer; use them as TokenType::PERIOD.
namespace token_kinds {
enum TokenType : std::uint8_t {
    TOKEN_KIND_NONE_ = 0,  // no kind has the value 0; placeholder only
#define TRELLAN_TOKEN_KIND_ENUM(member, name) member,
    TRELLAN_TOKEN_KINDS(TRELLAN_TOKEN_KIND_ENUM)
#undef TRELLAN_TOKEN_KIND_ENUM
};
}  // namespace token_kinds
using token_kinds::TokenType;

inline constexpr int kTokenKindCount = 238;
static_assert(static_cast<int>(TokenType::EXEC_TEXT) == kTokenKindCount);

// "END_OF_PAGE", "EOF", ...; "" for a value outside 1..238.
std::string_view token_type_name(TokenType type);
// The kind of a member name ("PERIOD"), or none.
std::optional<TokenType> token_type_from_name(std::string_view name);

// A set of kinds: one bit per kind, so membership is a shift and a mask.
class TokenTypeSet {
public:
    constexpr TokenTypeSet() = default;
    constexpr TokenTypeSet(std::initializer_list<TokenType> kinds) {
        for (TokenType k : kinds) insert(k);
    }
    constexpr void insert(TokenType k) { bits_[k >> 6] |= std::uint64_t{1} << (k & 63); }
    constexpr void erase(TokenType k) { bits_[k >> 6] &= ~(std::uint64_t{1} << (k & 63)); }
    constexpr bool contains(TokenType k) const { return (bits_[k >> 6] >> (k & 63)) & 1U; }
    constexpr bool empty() const { return !(bits_[0] | bits_[1] | bits_[2] | bits_[3]); }
    constexpr bool operator==(const TokenTypeSet&) const = default;

private:
    std::uint64_t bits_[4] = {0, 0, 0, 0};
};

// "Represents a lexical token in COBOL source code."
struct Token {
    TokenType type = TokenType::TOKEN_KIND_NONE_;
    std::string value;
    models::SourceLocation location;
    // The source text of a typed literal as written (prefix and quotes
    // included); absent on every other token.
    std::optional<std::string> raw_value;

    Token() = default;
    Token(TokenType type_, std::string value_, models::SourceLocation location_,
          std::optional<std::string> raw_value_ = std::nullopt)
        : type(type_), value(std::move(value_)), location(location_), raw_value(std::move(raw_value_)) {}

    bool operator==(const Token&) const = default;

    // "PERIOD(.)"
    std::string str() const;
    // "Token(IDENTIFIER, 'TOTAL', Line 3, Column 8)"
    std::string repr() const;
};

// The prefix of a typed literal as the program reads it, upper case ("X",
// "NX", "Z" ...); empty for a plain literal and for every other token.
std::string literal_prefix(const Token& token);

// "Error during lexical analysis."
class LexerError : public models::ParseError {
public:
    LexerError(const std::string& message, const models::SourceLocation& location,
               std::string token_value = std::string());

    const models::SourceLocation& location() const { return location_; }
    // The offending text as far as it was read; empty when none was given.
    const std::string& token_value() const { return token_value_; }

private:
    models::SourceLocation location_;
    std::string token_value_;
};

}  // namespace trellan::lexer
