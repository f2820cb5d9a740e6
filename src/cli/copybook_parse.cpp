#include "cli/copybook_parse.h"

namespace trellan::cli {

std::vector<std::string> copybook_directories(const Args& args) { return args.list("copybook_path"); }

parsers::ExpansionParseSettings copybook_expansion_settings(
    const Args& args, const std::optional<preprocess::SymbolTable>& symbols) {
    parsers::ExpansionParseSettings s;
    s.process_conditionals = symbols.has_value();
    s.defined_symbols = symbols;
    s.free_form = args.flag("free_form");
    return s;
}

}  // namespace trellan::cli
