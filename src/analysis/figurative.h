#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trellan::analysis {

// The value a figurative constant word (upper-cased, singular or plural)
// stands for, as the value analyses read it: ZERO "0", SPACE " ", LOW-VALUE
// the one character U+0000 and HIGH-VALUE U+00FF (UTF-8); none for any other
// word.
inline std::optional<std::string> figurative_value(std::string_view word) {
    if (word == "ZERO" || word == "ZEROS" || word == "ZEROES") return std::string("0");
    if (word == "SPACE" || word == "SPACES") return std::string(" ");
    if (word == "LOW-VALUE" || word == "LOW-VALUES") return std::string(1, '\0');
    if (word == "HIGH-VALUE" || word == "HIGH-VALUES") return std::string("\xC3\xBF");
    return std::nullopt;
}

}  // namespace trellan::analysis
