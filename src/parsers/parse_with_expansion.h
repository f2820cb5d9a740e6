// Parsing with copybook expansion in one call: the program text's COPY
// statements are expanded through the copybook directories, the expanded
// text is parsed, and the expansion's warnings are added to the parse
// result's warnings (each text once, after the parser's own).
//
// The expansion's failures (a missing or rejected copybook, a circular
// reference, nesting or size limits, an undecodable copybook) propagate
// before the parser runs. With keep_missing_copybooks a member that no
// directory holds is no failure: its COPY statement reaches the parser as
// written (which blanks it, with its warning) and the resolver's message
// becomes a parse error, ahead of the parser's own.
//
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "parsers/parser.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/expansion.h"

namespace trellan::parsers {

// The expansion settings of a parse with copybooks.
struct ExpansionParseSettings {
    std::int64_t max_nesting_depth = 100;
    bool process_conditionals = false;
    std::optional<preprocess::SymbolTable> defined_symbols;
    // The reference format of the program and its copybooks (the parser's
    // free-form option).
    bool free_form = false;
    bool keep_missing_copybooks = false;
    // Given, receives the paths of the copybooks the expansion read.
    std::vector<std::string>* included_copybooks = nullptr;
};

// Puts one error per missing member, with the message of the resolver and
// the line of its COPY statement in the program text (0 for a statement
// inside a copybook), in front of `errors`.
void add_missing_copybook_errors(std::vector<models::ParseError>& errors,
                                 const std::vector<preprocess::MissingCopybook>& missing);

// Appends each of `expansion_warnings`, in order, that `warnings` does not
// already hold (the test is made against the list as it grows).
void merge_expansion_warnings(std::vector<std::string>& warnings, const std::vector<std::string>& expansion_warnings);

// The expansion a parse with copybooks makes: no splice map but the line
// map of where each line really is, content checks on, the default limits, detected encodings, replacement decoding.
preprocess::CopybookExpansion expand_for_parse(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionParseSettings& settings,
                                   std::vector<preprocess::MissingCopybook>* missing = nullptr);

// The road itself for any parser: `parse(expanded_text, filename)` returns
// a result whose `warnings` member is a vector of texts. A parser that also
// takes `const preprocess::LineMap*` gets the expansion's line map (null
// when no copybook was spliced in), to set as ParserOptions::line_map.
template <class Parse>
auto parse_with_expansion(std::string_view source_code, const std::string& filename,
                          const std::vector<std::string>& copybook_paths, const ExpansionParseSettings& settings,
                          Parse&& parse) {
    std::vector<preprocess::MissingCopybook> missing;
    preprocess::CopybookExpansion expansion = expand_for_parse(source_code, copybook_paths, settings, &missing);
    if (settings.included_copybooks) *settings.included_copybooks = expansion.included_copybooks;
    auto result = [&] {
        if constexpr (std::is_invocable_v<Parse, std::string, const std::string&, const preprocess::LineMap*>)
            return std::forward<Parse>(parse)(std::move(expansion.expanded_source), filename,
                                              expansion.line_map.get());
        else
            return std::forward<Parse>(parse)(std::move(expansion.expanded_source), filename);
    }();
    merge_expansion_warnings(result.warnings, expansion.statistics.warnings);
    if constexpr (requires { result.errors; result.success; }) {
        if (!missing.empty()) {
            add_missing_copybook_errors(result.errors, missing);
            result.success = false;
        }
    }
    return result;
}

// Expands the copybooks of `source_code` and parses the expanded text with
// the parser facade; the expansion's warnings follow the parser's own in
// the result (each text once). `parser_options.filename` is set to
// `filename`; its free-form choice also sets the reference format of the
// expansion.
ParseResult parse_cobol_with_expansion(std::string_view source_code, const std::string& filename,
                                                const std::vector<std::string>& copybook_paths,
                                                std::int64_t max_nesting_depth = 100, bool process_conditionals = false,
                                                const std::optional<preprocess::SymbolTable>& defined_symbols = std::nullopt,
                                                ParserOptions parser_options = {});

}  // namespace trellan::parsers
