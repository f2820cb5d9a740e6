// Small helpers shared by the lexer tests.
#pragma once

#include <string>
#include <vector>

#include "lexer/lexer.h"

namespace trellan::lexer::testing {

// "KIND value @line:col" for each token, for compact expectations.
inline std::string describe(const Token& t) {
    return std::string(token_type_name(t.type)) + " " + t.value + " @" + std::to_string(t.location.line) + ":" +
           std::to_string(t.location.column);
}

inline std::vector<std::string> describe(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) out.push_back(describe(t));
    return out;
}

// Kinds and values only: "KIND value".
inline std::vector<std::string> kinds_values(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) out.push_back(std::string(token_type_name(t.type)) + " " + t.value);
    return out;
}

inline std::vector<std::string> messages(const std::vector<LexerError>& errors) {
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.what());
    return out;
}

// A fixed-format line: sequence area, indicator, program text (columns
// 8..72), padded with blanks to column 72 when `pad` and followed by
// columns 73..80.
inline std::string fixed_line(char indicator, const std::string& text, const std::string& ident = "",
                              const std::string& seq = "000100") {
    std::string line = seq.substr(0, 6);
    line.resize(6, ' ');
    line += indicator;
    line += text;
    if (!ident.empty()) {
        if (line.size() < 72) line.resize(72, ' ');
        line += ident;
    }
    return line;
}

}  // namespace trellan::lexer::testing
