/*
 * Registers the expand subcommand and runs its text pipeline: read the source, resolve conditional
 * compilation when symbols were defined, then expand the copybooks and write the result as JSON.
 * The same symbols are used on the main text and handed to the expansion through its options.
 */
#include "cli/cmd_expand.h"

#include <string>
#include <vector>

#include "cli/copybook_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/expansion.h"

namespace trellan::cli {

void build_expand_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser("expand", "Expand COPY statements (copybooks)");
    p.add_positional("file").help("Path to the COBOL source file");
    add_copybook_args(p);
    add_compact_arg(p);
    p.add_option({"--max-depth"})
        .type(ArgType::Int)
        .metavar("N")
        .default_value(std::int64_t{100})
        .help("Maximum copybook nesting depth (default: 100)");
    add_define_args(p);
    add_encoding_arg(p);
    add_output_arg(p);
    p.set_handler(cmd_expand);
}

int cmd_expand(const Args& args) {
    const std::string file = args.text("file").value_or("");
    std::string text = read_source(args);
    // Without a symbol table the conditional step is skipped and process_conditionals below is
    // false, so the two stay in agreement.
    const std::optional<preprocess::SymbolTable> symbols = parse_defines(args.list("define"));
    if (symbols) {
        std::vector<std::string> warnings;
        text = preprocess::preprocess_conditional_compilation(text, *symbols, &warnings);
        for (const std::string& w : warnings) write_stderr_line("warning: " + w);
    }
    preprocess::ExpansionOptions options;
    options.max_nesting_depth = args.integer("max_depth").value_or(100);
    // Zero is accepted; -1 ends the command with "--max-depth must be at least 0, not -1".
    if (options.max_nesting_depth < 0)
        fail_usage("--max-depth must be at least 0, not " + std::to_string(options.max_nesting_depth));
    options.process_conditionals = symbols.has_value();
    options.defined_symbols = symbols;
    warn_missing_copybook_directories(args.list("copybook_path"));
    const preprocess::CopybookExpansion expansion =
        preprocess::expand_copybooks(text, args.list("copybook_path"), options);
    note_input_files(expansion.included_copybooks);
    platform::Json doc = platform::Json::object();
    doc["source_file"] = file;
    platform::Json body = expansion.to_dict();
    // The expansion's members are moved to the top level beside source_file; a member of that same
    // name would replace the one set above.
    for (auto it = body.begin(); it != body.end(); ++it) doc[it.key()] = std::move(it.value());
    json_out(doc, args.flag("compact"), args.text("output"));
    return 0;
}

}  // namespace trellan::cli
