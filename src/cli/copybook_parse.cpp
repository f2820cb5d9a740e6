/*
 * Gathers the copybook options of the command line and picks between a direct parse and one
 * through expansion. The choice depends only on whether the directory list is empty.
 */
#include "cli/copybook_parse.h"

#include "cli/output.h"
#include "cli/source_reader.h"
#include "platform/files.h"

namespace trellan::cli {

std::vector<std::string> copybook_directories(const Args& args) { return args.list("copybook_path"); }

void warn_missing_copybook_directories(const std::vector<std::string>& directories) {
    for (const std::string& d : directories)
        if (!platform::is_directory(d)) write_stderr_line("warning: copybook directory not found: " + d);
}

parsers::ExpansionParseSettings copybook_expansion_settings(
    const Args& args, const std::optional<preprocess::SymbolTable>& symbols) {
    parsers::ExpansionParseSettings s;
    // Having a table is what counts, not its contents: an empty but present table also turns
    // conditional processing on.
    s.process_conditionals = symbols.has_value();
    s.defined_symbols = symbols;
    s.free_form = args.flag("free_form");
    s.keep_missing_copybooks = get_error_recovery(args) == models::ErrorRecoveryMode::COLLECT_ALL;
    return s;
}

parsers::ParseResult parse_program_text(const std::string& source, parsers::ParserOptions options,
                                        const std::vector<std::string>& directories,
                                        parsers::ExpansionParseSettings settings,
                                        std::vector<std::string>* copybooks) {
    // On this path `settings` is not used and `copybooks` is left as the caller passed it.
    if (directories.empty()) return parsers::parse_cobol(source, options);
    settings.included_copybooks = copybooks;
    // A separate copy, because the callback below overwrites options.filename.
    const std::string file = options.filename;
    return parsers::parse_with_expansion(
        source, file, directories, settings,
        [&](std::string expanded, const std::string& filename, const preprocess::LineMap* lines) {
            // `options` is this function's own by-value copy, so the changes made here for the
            // expanded text do not reach the caller.
            options.filename = filename;
            options.line_map = lines;
            return parsers::parse_cobol(expanded, options);
        });
}

}  // namespace trellan::cli
