#include "cli/cmd_tokenize.h"

#include <charconv>

#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"
#include "lexer/lexer.h"
#include "platform/json.h"

namespace trellan::cli {

namespace {

// A JSON string; texts of printable ASCII without quote or backslash (nearly
// every token) are copied as they are, others go through the JSON writer.
void append_string(std::string& out, std::string_view s) {
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            platform::write_json_to(out, platform::Json(std::string(s)));
            return;
        }
    }
    out += '"';
    out.append(s);
    out += '"';
}

void append_int(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

std::string token_document(std::string_view source_file, const std::vector<lexer::Token>& tokens, bool compact) {
    std::string out;
    out.reserve(64 + tokens.size() * (compact ? 64 : 96));
    write_token_document(source_file, tokens, compact, [&](std::string_view block) { out.append(block); });
    return out;
}

void write_token_document(std::string_view source_file, const std::vector<lexer::Token>& tokens, bool compact,
                          const std::function<void(std::string_view)>& emit) {
    std::string out;
    // One token's text at most passes the mark.
    out.reserve(kDocumentBlockBytes + 4096);
    const char* nl1 = compact ? "" : "\n  ";          // before a member of the document
    const char* nl2 = compact ? "" : "\n    ";        // before a token
    const char* nl3 = compact ? " " : "\n      ";     // before a member of a token
    const char* sep3 = compact ? ", " : ",\n      ";  // between members of a token
    out += '{';
    out += nl1;
    out += "\"source_file\": ";
    append_string(out, source_file);
    out += compact ? ", " : ",";
    out += nl1;
    out += "\"tokens\": [";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const lexer::Token& t = tokens[i];
        if (i) out += compact ? ", " : ",";
        out += nl2;
        out += '{';
        if (!compact) out += nl3;
        out += "\"type\": ";
        append_string(out, lexer::token_type_name(t.type));
        out += sep3;
        out += "\"value\": ";
        append_string(out, t.value);
        out += sep3;
        out += "\"line\": ";
        append_int(out, t.location.line);
        out += sep3;
        out += "\"column\": ";
        append_int(out, t.location.column);
        if (!compact) out += nl2;
        out += '}';
        if (out.size() >= kDocumentBlockBytes) {
            emit(out);
            out.clear();
        }
    }
    if (!tokens.empty() && !compact) out += nl1;
    out += ']';
    if (!compact) out += '\n';
    out += '}';
    emit(out);
}

void build_tokenize_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser("tokenize", "Tokenize a COBOL source file");
    p.add_positional("file").help("Path to the COBOL source file");
    add_compact_arg(p);
    add_free_form_arg(p);
    add_dialect_arg(p);
    add_tab_width_arg(p);
    add_encoding_arg(p);
    add_output_arg(p);
    p.set_handler(cmd_tokenize);
}

int cmd_tokenize(const Args& args) {
    const std::string file = args.text("file").value_or("");
    const std::string source = read_source(args);
    const models::DialectType dialect = dialect_of(args.text("dialect").value_or("ibm-enterprise"));
    // Lexical errors and warnings are not part of this document.
    lexer::TokenizeResult result = lexer::_tokenize_source(source, file, dialect, args.flag("free_form"), true,
                                                              source_reading(args).tab_width);
    // Written as it is made: nothing after the lexer can fail but the output.
    DocumentOutput output(args.text("output"));
    write_token_document(file, result.tokens, args.flag("compact"), [&](std::string_view block) { output.write(block); });
    output.finish();
    return 0;
}

}  // namespace trellan::cli
