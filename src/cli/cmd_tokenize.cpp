#include "cli/cmd_tokenize.h"

#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"
#include "lexer/lexer.h"
#include "platform/json.h"

namespace trellan::cli {

void build_tokenize_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser("tokenize", "Tokenize a COBOL source file");
    p.add_positional("file").help("Path to the COBOL source file");
    add_compact_arg(p);
    add_free_form_arg(p);
    add_dialect_arg(p);
    add_output_arg(p);
    p.set_handler(cmd_tokenize);
}

int cmd_tokenize(const Args& args) {
    const std::string file = args.text("file").value_or("");
    const std::string source = read_source(file);
    const core::DialectType dialect = dialect_of(args.text("dialect").value_or("ibm-enterprise"));
    // Lexical errors and warnings are not part of this document.
    lexer::TokenizeResult result = lexer::_tokenize_source(source, file, dialect, args.flag("free_form"));

    platform::Json tokens = platform::Json::array();
    for (const lexer::Token& t : result.tokens) {
        platform::Json tok = platform::Json::object();
        tok["type"] = std::string(lexer::token_type_name(t.type));
        tok["value"] = t.value;
        tok["line"] = t.location.line;
        tok["column"] = t.location.column;
        tokens.push_back(std::move(tok));
    }
    platform::Json doc = platform::Json::object();
    doc["source_file"] = file;
    doc["tokens"] = std::move(tokens);
    json_out(doc, args.flag("compact"), args.text("output"));
    return 0;
}

}  // namespace trellan::cli
