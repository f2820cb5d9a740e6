// Conditional compilation: the >>DEFINE, >>IF / >>ELSE / >>END-IF and
// >>EVALUATE / >>WHEN / >>END-EVALUATE directives of IBM Enterprise COBOL.
//
// Conditions test whether a compilation symbol is DEFINED, compare symbol
// values with literals or other symbols (=, <, >, <=, >=, <>, EQUAL TO,
// GREATER THAN, LESS THAN, with optional IS and NOT), combine with AND, OR,
// NOT and parentheses; a bare symbol is true when it is defined with a true
// value (a symbol given without a value holds "TRUE").
//
// The text of excluded branches and the directive lines themselves are
// blanked (each character becomes one blank, line ends stay), so the line
// count and every column are kept and a second pass over the result changes
// nothing. Other ">>" directives are left as written in active text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trellan::preprocess {

// Compilation symbols in definition order: name -> value. Names match
// without regard to letter case.
using SymbolTable = std::vector<std::pair<std::string, std::string>>;

// Applies the directives of `text` with `symbols` defined at the start.
// Problems (an unclosed >>IF, a directive out of place, a condition that
// cannot be read, an undefined symbol in a comparison) are appended to
// `warnings` when it is given, each naming its line; they never throw.
std::string preprocess_conditional_compilation(std::string_view text, const SymbolTable& symbols,
                                               std::vector<std::string>* warnings = nullptr);

}  // namespace trellan::preprocess
