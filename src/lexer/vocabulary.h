// The lexer's fixed vocabulary: reserved words, figurative constants,
// punctuation, typed-literal prefixes and the columns of fixed format.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "lexer/token.h"

namespace trellan::lexer {

// 0-based indexes into a fixed-format line: the indicator (column 7), the
// first program-text character (column 8, area A) and the end, exclusive, of
// the program text (after column 72).
inline constexpr std::size_t FF_INDICATOR = 6;
inline constexpr std::size_t FF_AREA_A = 7;
inline constexpr std::size_t FF_LINE_END = 72;

// First letters of the division headers, either case.
inline constexpr std::string_view DIVISION_FIRST = "IEDPiedp";
inline constexpr bool is_division_first(char c) {
    return c == 'I' || c == 'E' || c == 'D' || c == 'P' || c == 'i' || c == 'e' || c == 'd' || c == 'p';
}

// The reserved words in table order (183 entries, upper case, with their
// kinds).
std::span<const std::pair<std::string_view, TokenType>> keyword_entries();
// The 14 figurative-constant words, upper case.
std::span<const std::string_view> figurative_constants();
// The 14 punctuation characters in table order.
std::span<const std::pair<char, TokenType>> single_char_entries();
// The six one-letter typed-literal prefixes X, N, G, Z, U, B.
inline constexpr std::string_view LITERAL_PREFIXES = "XNGZUB";
inline constexpr bool is_literal_prefix(char upper_c) {
    return upper_c == 'X' || upper_c == 'N' || upper_c == 'G' || upper_c == 'Z' || upper_c == 'U' ||
           upper_c == 'B';
}

// The kind a punctuation character stands for, or none.
inline constexpr std::optional<TokenType> single_char_kind(char c) {
    switch (c) {
        case '.': return TokenType::PERIOD;
        case ',': return TokenType::COMMA;
        case ';': return TokenType::SEMICOLON;
        case ':': return TokenType::COLON;
        case '(': return TokenType::LEFT_PAREN;
        case ')': return TokenType::RIGHT_PAREN;
        case '+': return TokenType::PLUS;
        case '-': return TokenType::MINUS;
        case '*': return TokenType::MULTIPLY_OP;
        case '/': return TokenType::DIVIDE_OP;
        case '=': return TokenType::ASSIGN;
        case '$': return TokenType::CURRENCY;
        case '>': return TokenType::GREATER;
        case '<': return TokenType::LESS;
        default: return std::nullopt;
    }
}

// Lookups on an upper-case word (keys are upper case only: "move" is no key).
std::optional<TokenType> keyword_kind(std::string_view upper_word);
bool is_figurative_upper(std::string_view upper_word);

// What a word as written is, by its upper-cased form: the reserved word's
// kind, FIGURATIVE_CONSTANT, or none (an ordinary name). ASCII words are
// upper-cased on the stack; only words with non-ASCII letters allocate.
std::optional<TokenType> classify_word(std::string_view word);
// The same for a word known to be ASCII.
std::optional<TokenType> classify_ascii_word(std::string_view word);

}  // namespace trellan::lexer
