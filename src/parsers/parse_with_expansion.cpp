/*
 * Joins copybook expansion to parsing. The caller's settings become expansion options, the
 * expansion runs, and the parser gets the expanded text together with the line map that leads back
 * to the real lines. Warnings and missing members met on the way are folded into the result by the
 * two list helpers, which the template in the header calls once the parser has returned.
 */
#include "parsers/parse_with_expansion.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace trellan::parsers {

void merge_expansion_warnings(std::vector<std::string>& warnings, const std::vector<std::string>& expansion_warnings) {
    if (expansion_warnings.empty()) return;
    // The set starts from the parser's own warnings and takes in each text as it is added, so a
    // text repeated within the expansion's list goes in once. Repeats already in `warnings` stay.
    std::unordered_set<std::string> present(warnings.begin(), warnings.end());
    for (const std::string& w : expansion_warnings)
        if (present.insert(w).second) warnings.push_back(w);
}

void add_missing_copybook_errors(std::vector<models::ParseError>& errors,
                                 const std::vector<preprocess::MissingCopybook>& missing) {
    // The expansion meets a text's statements from the last one up: the
    // errors go in text order, the program's own statements first.
    std::vector<const preprocess::MissingCopybook*> order;
    for (const preprocess::MissingCopybook& m : missing) order.push_back(&m);
    // False sorts before true, so statements of the program text come first, by line: main 30,
    // copybook 5, main 12 become main 12, main 30, copybook 5. Equal keys keep the order in which
    // they were met.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return std::make_pair(a->file != "<main>", a->line) < std::make_pair(b->file != "<main>", b->line);
    });
    std::vector<models::ParseError> all;
    all.reserve(missing.size() + errors.size());
    for (const preprocess::MissingCopybook* p : order) {
        const preprocess::MissingCopybook& m = *p;
        if (m.file == "<main>")
            all.emplace_back(m.message, static_cast<long>(m.line));
        else
            all.emplace_back(m.message);
    }
    for (models::ParseError& e : errors) all.push_back(std::move(e));
    errors = std::move(all);
}

preprocess::CopybookExpansion expand_for_parse(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionParseSettings& settings,
                                   std::vector<preprocess::MissingCopybook>* missing) {
    preprocess::ExpansionOptions options;
    options.max_nesting_depth = settings.max_nesting_depth;
    options.preserve_source_locations = false;
    options.process_conditionals = settings.process_conditionals;
    options.defined_symbols = settings.defined_symbols;
    options.free_form = settings.free_form;
    options.reading = settings.reading;
    options.source_name = settings.source_name;
    options.trace_lines = true;
    // Keeping missing members needs a list to report them in; when the caller passes none, the
    // setting has no effect and the expansion treats a missing member as a failure.
    options.keep_missing_copybooks = settings.keep_missing_copybooks && missing != nullptr;
    if (missing) return preprocess::expand_copybooks(source_code, copybook_paths, options, *missing);
    return preprocess::expand_copybooks(source_code, copybook_paths, options);
}

ParseResult parse_cobol_with_expansion(std::string_view source_code, const std::string& filename,
                                                const std::vector<std::string>& copybook_paths,
                                                std::int64_t max_nesting_depth, bool process_conditionals,
                                                const std::optional<preprocess::SymbolTable>& defined_symbols,
                                                ParserOptions parser_options) {
    ExpansionParseSettings settings;
    settings.max_nesting_depth = max_nesting_depth;
    settings.process_conditionals = process_conditionals;
    settings.defined_symbols = defined_symbols;
    settings.free_form = parser_options.free_form;
    settings.reading = parser_options.reading;
    parser_options.filename = filename;
    return parse_with_expansion(source_code, filename, copybook_paths, settings,
                                [&](std::string text, const std::string&, const preprocess::LineMap* lines) {
                                    // The map belongs to the expansion held by the calling
                                    // template, which lives until the parse has returned. The
                                    // pointer must not be used after that.
                                    parser_options.line_map = lines;
                                    return parse_cobol(text, parser_options);
                                });
}

}  // namespace trellan::parsers
