/*
 * Maps token kinds to their names and back, renders tokens as text and builds the lexer error.
 * Both directions of the lookup rest on one table generated from the kind list in the header, so a
 * kind added there gets its name here. The text forms of a token take their kind name from the
 * same lookup.
 */
#include "lexer/token.h"

#include <algorithm>
#include <array>

namespace trellan::lexer {

namespace {

// The empty entry at index 0 lets a kind's value serve directly as its index, since kinds count
// from 1.
constexpr std::array<std::string_view, kTokenKindCount + 1> kNames = {
    "",
#define TRELLAN_TOKEN_KIND_NAME(member, name) name,
    TRELLAN_TOKEN_KINDS(TRELLAN_TOKEN_KIND_NAME)
#undef TRELLAN_TOKEN_KIND_NAME
};

}  // namespace

std::string literal_prefix(const Token& token) {
    std::string prefix;
    if (token.type != TokenType::STRING_LITERAL || !token.raw_value) return prefix;
    for (const char c : *token.raw_value) {
        // The prefix ends at the first quote of either sort: nx'41' gives NX.
        if (c == '\'' || c == '"') break;
        prefix.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return prefix;
}

std::string_view token_type_name(TokenType type) {
    const int v = static_cast<int>(type);
    // The one-byte enum can also hold 0 and 239 to 255, which have no name.
    if (v < 1 || v > kTokenKindCount) return {};
    return kNames[static_cast<std::size_t>(v)];
}

std::optional<TokenType> token_type_from_name(std::string_view name) {
    // Sorted once; a binary search per lookup.
    static const auto sorted = [] {
        std::array<std::pair<std::string_view, TokenType>, kTokenKindCount> a{};
        // Starting at 1 leaves out the empty placeholder, so an empty name finds nothing.
        for (int v = 1; v <= kTokenKindCount; ++v)
            a[static_cast<std::size_t>(v - 1)] = {kNames[static_cast<std::size_t>(v)], static_cast<TokenType>(v)};
        std::sort(a.begin(), a.end());
        return a;
    }();
    auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                               [](const auto& e, std::string_view n) { return e.first < n; });
    // lower_bound yields the first name not less than the one sought, which may be a different
    // name.
    if (it == sorted.end() || it->first != name) return std::nullopt;
    return it->second;
}

std::string Token::str() const {
    std::string out(token_type_name(type));
    out += '(';
    out += value;
    out += ')';
    return out;
}

std::string Token::repr() const {
    std::string out = "Token(";
    out += token_type_name(type);
    out += ", '";
    out += value;
    out += "', ";
    out += location.str();
    out += ')';
    return out;
}

LexerError::LexerError(const std::string& message, const models::SourceLocation& location,
                       std::string token_value)
    : models::ParseError(message, static_cast<long>(location.line), static_cast<long>(location.column)),
      location_(location),
      token_value_(std::move(token_value)) {}

}  // namespace trellan::lexer
