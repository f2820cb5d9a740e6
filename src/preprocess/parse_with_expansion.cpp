/*
 * Links copybook expansion to parsing: one function turns parse settings into expansion options,
 * the other folds the expansion's warnings into the parser's list.
 */
#include "preprocess/parse_with_expansion.h"

#include <unordered_set>

namespace trellan::preprocess {

void merge_expansion_warnings(std::vector<std::string>& warnings, const std::vector<std::string>& expansion_warnings) {
    if (expansion_warnings.empty()) return;
    // Seeded with the warnings already there, the set also drops repeats within the new ones,
    // while first-seen order is kept.
    std::unordered_set<std::string> present(warnings.begin(), warnings.end());
    for (const std::string& w : expansion_warnings)
        if (present.insert(w).second) warnings.push_back(w);
}

CopybookExpansion expand_for_parse(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionParseSettings& settings) {
    ExpansionOptions options;
    options.max_nesting_depth = settings.max_nesting_depth;
    // Fixed here rather than taken from the settings, unlike the other options.
    options.preserve_source_locations = false;
    options.process_conditionals = settings.process_conditionals;
    options.defined_symbols = settings.defined_symbols;
    options.free_form = settings.free_form;
    return expand_copybooks(source_code, copybook_paths, options);
}

}  // namespace trellan::preprocess
