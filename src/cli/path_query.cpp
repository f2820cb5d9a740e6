/*
 * Finds the part of a parsed COBOL program that a dotted path such as "procedure.main.display"
 * names. resolve_path_target walks from division to section or paragraph, and then to a paragraph
 * or to the statements of one type; resolve_path turns its result into JSON. A component that
 * matches nothing ends the command through fail(), with a message listing what is available at
 * that level. The program is only read, and results point into its tree, so it must outlive them.
 */
#include "cli/path_query.h"

#include <algorithm>

#include "cli/output.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "platform/text.h"

namespace trellan::cli {

namespace {

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    return platform::join(parts, sep);
}

// A statement answers with its statement_type; other nodes fall back to node_type. Both the
// matching and the hints use this, so a hinted type can be typed back as a path component.
std::string type_of(const models::ASTNode& node) {
    if (auto s = dynamic_cast<const models::statements::CobolStatement*>(&node)) return s->statement_type;
    return node.node_type;
}

}  // namespace

// Sections come first, then the paragraphs the division itself lists. A section without a name
// still shows up, as "(unnamed)".
std::vector<std::string> list_section_and_paragraph_names(const models::CobolDivision& division) {
    std::vector<std::string> names;
    for (const auto& [key, section] : division.section_map()) {
        std::string name = section->procedure_name();
        names.push_back(name.empty() ? "(unnamed)" : name);
    }
    for (const models::CobolParagraph* p : division.paragraphs()) names.push_back(p->paragraph_name);
    return names;
}

platform::Json resolve_path(const models::CobolProgram& program, std::string_view path) {
    const PathTarget target = resolve_path_target(program, path);
    // One node gives its own dictionary, while a statement match gives an array, even when just
    // one statement matched.
    if (target.node) return target.node->to_dict();
    platform::Json matches = platform::Json::array();
    for (const models::ASTNode* s : target.statements) matches.push_back(s->to_dict());
    return matches;
}

PathTarget resolve_path_target(const models::CobolProgram& program, std::string_view path) {
    std::vector<std::string> parts;
    for (std::string_view piece : platform::split(path, ".")) {
        std::string_view t = platform::strip(piece);
        // Blank components are dropped, so "procedure. .main" has two parts and not three.
        if (!t.empty()) parts.emplace_back(t);
    }
    if (parts.empty()) fail("Empty path");
    if (parts.size() > 3)
        fail("Path too deep: " + platform::repr(path) + " (max 3 components: division.section.paragraph)");

    const std::string division_name = platform::upper(parts[0]);
    const models::CobolDivision* division = program.get_division(division_name);
    if (!division) {
        std::vector<std::string> names;
        for (const models::CobolDivision* d : program.divisions()) names.push_back(d->name());
        fail("Division " + platform::repr(parts[0]) + " not found. Available: " + join(names, ", "));
    }
    if (parts.size() == 1) return {division, {}};

    const models::CobolProcedure* second = division->get_section_by_name(platform::upper(parts[1]));
    if (!second) {
        std::vector<std::string> names = list_section_and_paragraph_names(*division);
        fail(platform::repr(parts[1]) + " not found in " + division_name + " division. Available: " +
             (names.empty() ? std::string("(none)") : join(names, ", ")));
    }
    if (parts.size() == 2) return {second, {}};

    const std::string third = platform::upper(parts[2]);
    // The second component may be a section or a paragraph; a null here means it is not a section.
    const auto* section = dynamic_cast<const models::CobolSection*>(second);
    if (section) {
        // A paragraph of that name wins over statements of that type, which are looked for only
        // when no paragraph matches.
        if (const models::CobolParagraph* p = section->get_paragraph_by_name(third)) return {p, {}};
    }

    std::vector<const models::ASTNode*> searched;
    // Gathers the statements in source-tree order, paragraph by paragraph, without descending into
    // the statements themselves.
    if (section) {
        for (const models::CobolParagraph* p : section->paragraphs())
            for (const models::ASTNode* s : p->statements()) searched.push_back(s);
    } else if (const auto* paragraph = dynamic_cast<const models::CobolParagraph*>(second)) {
        for (const models::ASTNode* s : paragraph->statements()) searched.push_back(s);
    }
    PathTarget found;
    for (const models::ASTNode* s : searched)
        if (platform::upper(type_of(*s)) == third) found.statements.push_back(s);
    if (!found.statements.empty()) return found;

    std::vector<std::string> hints;
    std::vector<std::string> types;
    for (const models::ASTNode* s : searched) types.push_back(type_of(*s));
    // std::unique removes only neighbouring duplicates, hence the sort: MOVE, DISPLAY, MOVE
    // becomes DISPLAY, MOVE.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    if (!types.empty()) hints.push_back("statement types: " + join(types, ", "));
    if (section && !section->paragraphs().empty()) {
        std::vector<std::string> names;
        for (const models::CobolParagraph* p : section->paragraphs()) names.push_back(p->paragraph_name);
        hints.push_back("paragraphs: " + join(names, ", "));
    }
    // fail() does not return, so this path needs no result.
    fail("No " + platform::repr(parts[2]) + " found in " + platform::repr(parts[1]) +
         ". Available: " + (hints.empty() ? std::string("(none)") : join(hints, "; ")));
}

}  // namespace trellan::cli
