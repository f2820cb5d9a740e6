/*
 * Reads a source file, passes its text through up to three rewriting steps and writes the outcome
 * to standard output without parsing it. Each step works on the text the one before it left:
 * directive stripping, conditional compilation, then fixed-format normalization. Warnings go to
 * standard error, so they do not mix with the text.
 */
#include "cli/cmd_preprocess.h"

#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/fixed_format.h"

namespace trellan::cli {

void build_preprocess_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser("preprocess", "Preprocess fixed-format COBOL to free-form");
    p.add_positional("file").help("Path to the COBOL source file");
    add_free_form_arg(p);
    add_define_args(p);
    add_encoding_arg(p);
    p.add_flag({"--strip-directives"}).help("Strip PROCESS/CBL compiler directives before normalizing");
    p.set_handler(cmd_preprocess);
}

int cmd_preprocess(const Args& args) {
    std::string text = read_source(args);
    if (args.flag("strip_directives")) text = preprocess::strip_compiler_directives(text);
    // Runs only when parse_defines yields symbols.
    if (auto symbols = parse_defines(args.list("define"))) {
        std::vector<std::string> warnings;
        text = preprocess::preprocess_conditional_compilation(text, *symbols, &warnings);
        for (const std::string& w : warnings) write_stderr_line("warning: " + w);
    }
    // Text that is free format, by flag or by its own declaration, skips normalization and is
    // written as the earlier steps left it.
    if (!args.flag("free_form") && !preprocess::declares_free_format(text)) {
        std::vector<std::string> warnings;
        std::string normalized = preprocess::normalize_fixed_format(platform::split_lines(text), warnings);
        text = std::move(normalized);
        for (const std::string& w : warnings) write_stderr_line("warning: " + w);
    }
    write_stdout(text);
    return 0;
}

}  // namespace trellan::cli
