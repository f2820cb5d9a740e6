// The program path query of the parse subcommand: a dot-separated path
// (division, then section or paragraph, then paragraph or statement type)
// into a parsed program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "models/division.h"
#include "models/program.h"
#include "platform/json.h"

namespace trellan::cli {

// The document of the division, section or paragraph that `path` names, or
// the list of documents of the statements of one type written directly in a
// section's paragraphs or in a paragraph. Components are trimmed, empty ones
// dropped, and compared upper-cased. A path that does not resolve ends the
// command (CommandFailure) with one of the messages "Empty path",
// "Path too deep: ...", "Division ... not found. Available: ...",
// "... not found in X division. Available: ..." and
// "No ... found in .... Available: ...".
platform::Json resolve_path(const models::CobolProgram& program, std::string_view path);

// What a path names, resolved as resolve_path does (and ending the command
// the same way): the node whose document is the result, or, when `node` is
// null, the statements whose documents make the result list.
struct PathTarget {
    const models::ASTNode* node = nullptr;
    std::vector<const models::ASTNode*> statements;
};
PathTarget resolve_path_target(const models::CobolProgram& program, std::string_view path);

// The names offered when a section or paragraph is not found: the
// division's sections in the order added ("(unnamed)" for an empty name),
// then its own paragraphs.
std::vector<std::string> list_section_and_paragraph_names(const models::CobolDivision& division);

}  // namespace trellan::cli
