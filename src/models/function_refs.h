// Intrinsic function references in statement texts: the word FUNCTION, in
// any letter case, standing as a word of its own (at the start of the text,
// or after a character that is not a letter, a digit, "-" or "_"), then at
// least one white-space character, then the name: an ASCII letter followed
// by the longest run of ASCII letters, digits and hyphens. So FUNCTIONAL-AREA,
// WS-FUNCTION X and FUNCTIONLENGTH hold no reference, and FUNCTION(X) none
// either. The program model's function list and the Language Environment
// analysis both read references through this one scanner.
#pragma once

#include <cstddef>
#include <string_view>

namespace trellan::models {

// The first reference in `text` at or after byte `from`: its name (a view of
// `text`, as written) goes to `name`, and the byte just past the name comes
// back, where the next search starts. std::string_view::npos when there is
// none. References never overlap.
std::size_t find_function_reference(std::string_view text, std::size_t from, std::string_view& name);

}  // namespace trellan::models
