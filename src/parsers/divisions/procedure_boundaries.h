// Look-ahead predicates of the PROCEDURE DIVISION loops. None consumes
// anything.
#pragma once

#include <string_view>

#include "parsers/framework/interfaces.h"

namespace trellan::parsers::divisions {

// A paragraph header (a name and a period) or a section header (a name and
// SECTION), line ends between the two allowed, begins at the current position; also true at the end-of-file
// token, so that the statement loop of a paragraph ends there. A verb
// standing alone before a period (EXIT., GOBACK.) is a statement, not a
// header; a name indented past area A (column 12 or more, where the column
// is known) is not a paragraph header.
bool is_paragraph_or_section_start(const parsers::framework::ITokenStream& stream);
// A section header (a name followed by SECTION) begins there.
bool is_section_marker(const parsers::framework::ITokenStream& stream);
// The upper-case word begins a statement (the verbs of the statement
// parsers, NEXT of NEXT SENTENCE included).
bool is_statement_keyword(std::string_view word);

}  // namespace trellan::parsers::divisions
