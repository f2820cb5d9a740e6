/*
 * Rewrites positions in an expanded text to the places they came from, in place and through one
 * line map, for tokens, errors and warning texts.
 */
#include "parsers/source_origins.h"

#include "profiling/scope.h"

namespace trellan::parsers {

void relocate_tokens(std::vector<lexer::Token>& tokens, const preprocess::LineMap& map) {
    TRELLAN_PROFILE_SCOPE("parser.relocate_tokens");
    preprocess::LineMap::Cursor cursor(map);
    for (lexer::Token& t : tokens) cursor.relocate(t.location);
}

void relocate_errors(std::vector<models::ParseError>& errors, const preprocess::LineMap& map) {
    for (models::ParseError& e : errors) {
        if (!e.line_number() || *e.line_number() == 0) continue;
        const preprocess::LineMap::Origin o = map.origin(*e.line_number());
        e.relocate(static_cast<long>(o.line), o.file);
    }
}

void relocate_warnings(std::vector<std::string>& warnings, const preprocess::LineMap& map) {
    // Only texts containing "ine " are rewritten, which covers both "line " and "Line ".
    for (std::string& w : warnings)
        if (w.find("ine ") != std::string::npos) w = preprocess::relocate_message(w, map);
}

}  // namespace trellan::parsers
