/*
 * Turns the command line into a parsed program and writes the parse document. do_parse reads the
 * source, applies conditional compilation and parses; when no tree results, it also looks at the
 * text to explain why. parse_or_fail adds the failure message and the warning line that analysing
 * subcommands need, while cmd_parse calls do_parse itself because it has its own warning and exit
 * status. write_parse_document describes the output to a sink, so the same code serves both
 * streaming to text and building a JSON value.
 */
#include "cli/cmd_parse.h"

#include <string>
#include <utility>
#include <vector>

#include "cli/copybook_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/path_query.h"
#include "cli/profiled_parse.h"
#include "cli/source_reader.h"
#include "platform/json_sink.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/fixed_format.h"
#include "parsers/parse_with_expansion.h"

namespace trellan::cli {

namespace {

using platform::Json;

// The facade's parse of one text, with or without copybook expansion; the
// copybooks it read are inputs no output may replace.
parsers::ParseResult parse_text(const std::string& source, const std::string& file, const Args& args,
                                const std::optional<preprocess::SymbolTable>& symbols) {
    parsers::ParserOptions options = parse_settings(args);
    options.filename = file;
    // With no directories the warning is skipped, but the empty list still goes to
    // parse_program_text, so both cases take the same call.
    const std::vector<std::string> directories = copybook_directories(args);
    if (!directories.empty()) warn_missing_copybook_directories(directories);
    std::vector<std::string> copybooks;
    parsers::ParseResult result =
        parse_program_text(source, options, directories, copybook_expansion_settings(args, symbols), &copybooks);
    note_input_files(copybooks);
    return result;
}

std::string count_text(std::size_t n) { return std::to_string(n); }

// Hyphen and underscore count as parts of a word, so the PROGRAM-ID inside MY-PROGRAM-ID or
// PROGRAM-ID-X is not taken for the header word.
bool word_char(char c) { return platform::ascii_alpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

// Whether the text has the words a COBOL program opens with anywhere, in any
// column and case: IDENTIFICATION DIVISION, ID DIVISION or PROGRAM-ID.
bool has_program_header(std::string_view source) {
    const std::string text = platform::upper(source);
    // True when word stands at this position with no word character on either side; the ends of
    // the text count as boundaries. The position must not lie beyond the end of the text, or
    // compare throws.
    auto word_at = [&](std::size_t at, std::string_view word) {
        return text.compare(at, word.size(), word) == 0 && (at == 0 || !word_char(text[at - 1])) &&
               (at + word.size() >= text.size() || !word_char(text[at + word.size()]));
    };
    for (std::size_t at = text.find("PROGRAM-ID"); at != std::string::npos; at = text.find("PROGRAM-ID", at + 1))
        if (word_at(at, "PROGRAM-ID")) return true;
    // Walks back from each DIVISION over blanks to the word before it. In "ID  DIVISION" the match
    // is at 4 and b stops at 2, so ID is found at 0. In "VALID DIVISION" b stops at 5, but the ID
    // at 3 follows an L and is rejected.
    for (std::size_t at = text.find("DIVISION"); at != std::string::npos; at = text.find("DIVISION", at + 1)) {
        if (!word_at(at, "DIVISION")) continue;
        std::size_t b = at;
        while (b > 0 && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
        // No space or tab stands before DIVISION, for example at the start of a line; a head word
        // on the line before is not looked for.
        if (b == at) continue;
        // The size test keeps the subtraction from wrapping below zero when the text before
        // DIVISION is shorter than the head word.
        for (std::string_view head : {std::string_view("IDENTIFICATION"), std::string_view("ID")})
            if (b >= head.size() && word_at(b - head.size(), head)) return true;
    }
    return false;
}

// "Parse failed for <file>", then its reasons one a line: the error texts,
// or what the source lacks when there is none, and the hint to read it as
// free format when it looks so.
[[noreturn]] void fail_without_tree(const std::string& file, const ParseRun& run) {
    const parsers::ParseResult& result = run.result;
    std::string message = "Parse failed for " + file;
    for (std::size_t i = 0; i < result.errors.size(); ++i) message += "\n" + parse_error_text(result, i);
    if (result.errors.empty())
        message += run.source_blank ? "\nthe file is empty" : "\nno IDENTIFICATION DIVISION found";
    // At most one hint is added: looks_free_form needs the header words and not_a_program needs
    // their absence. A blank source sets neither.
    if (run.looks_free_form) message += "\nthe file looks like free-format source: try --free-form";
    else if (run.not_a_program) message += "\nthe file does not look like a COBOL program";
    fail(message);
}

}  // namespace

// Leaves options.filename unset by this function; callers fill it in before parsing so that the
// settings can be shared by both parse roads.
parsers::ParserOptions parse_settings(const Args& args) {
    parsers::ParserOptions options;
    options.dialect = dialect_of(args.text("dialect").value_or("ibm-enterprise"));
    options.error_recovery = get_error_recovery(args);
    options.free_form = args.flag("free_form");
    options.reading = source_reading(args);
    return options;
}

ParseRun do_parse(const Args& args) {
    const std::string file = args.text("file").value_or("");
    std::string source = read_source(args);
    const std::optional<preprocess::SymbolTable> symbols = parse_defines(args.list("define"));
    // Without symbols the conditional compilation step is skipped and the text goes on as it was
    // read.
    if (symbols) {
        std::vector<std::string> warnings;
        source = preprocess::preprocess_conditional_compilation(source, *symbols, &warnings);
        for (const std::string& w : warnings) write_stderr_line("warning: " + w);
    }
    ParseRun run;
    run.source_size = source.size();
    // Conditional compilation stays outside the profile; expansion and the
    // parse are inside it.
    auto [result, profile] = run_maybe_profiled(ProfileSettings::from_args(args), [&] {
        return parse_text(source, file, args, symbols);
    });
    run.result = std::move(result);
    run.profile = std::move(profile);
    // The text is examined only when there is no tree; otherwise the three flags keep their
    // default of false.
    if (!run.result.ast) {
        run.source_blank = platform::strip(source).empty();
        const bool program_words = !run.source_blank && has_program_header(source);
        run.not_a_program = !run.source_blank && !program_words;
        // Free format is suggested only if the user has not asked for it, the text has header
        // words and does not declare free format itself, and the detector does not see fixed
        // columns. Tabs are expanded first because the detector judges by column.
        run.looks_free_form = !args.flag("free_form") && program_words &&
                              !preprocess::declares_free_format(source) &&
                              !preprocess::_detect_fixed_format(preprocess::expand_tabs_in_lines(source));
    }
    return run;
}

// Parse errors alone do not stop the caller: a tree with errors is returned after one warning
// line, and only a missing tree ends the command.
ParseRun parse_or_fail(const Args& args) {
    ParseRun run = do_parse(args);
    const std::string file = args.text("file").value_or("");
    const std::size_t n_errors = run.result.errors.size();
    if (!run.result.ast) fail_without_tree(file, run);
    if (n_errors != 0) warn_parsed_with_errors(file, run.result.errors);
    return run;
}

void warn_parsed_with_errors(const std::string& file, const std::vector<models::ParseError>& errors) {
    std::string line = "warning: " + file + " parsed with " + count_text(errors.size()) +
                       " error(s); analysis may be incomplete";
    // Only the first error is quoted, which keeps the warning to one entry however many errors
    // there are; an empty list is accepted and gives a count of 0.
    if (!errors.empty()) line += " (first: " + parsers::error_text(errors.front()) + ")";
    write_stderr_line(line);
}

parsers::ParseResult parse_without_copybook_expansion(const Args& args) {
    const std::string file = args.text("file").value_or("");
    std::string source = read_source(args);
    if (const std::optional<preprocess::SymbolTable> symbols = parse_defines(args.list("define"))) {
        // Collected only because the call takes a place for them; they are not written.
        std::vector<std::string> dropped;
        source = preprocess::preprocess_conditional_compilation(source, *symbols, &dropped);
    }
    parsers::ParserOptions options = parse_settings(args);
    options.filename = file;
    // Calls the facade directly instead of parse_text, so no copybook directories are consulted
    // and no copybooks are noted as input files.
    return parsers::parse_cobol(source, options);
}

Json stats_dict(const parsers::ParseStatistics& stats) {
    Json doc = Json::object();
    doc["lines_processed"] = stats.lines_processed;
    doc["tokens_processed"] = stats.tokens_processed;
    doc["parse_time_seconds"] = stats.parse_time_seconds;
    doc["memory_peak_mb"] = stats.memory_peak_mb;
    return doc;
}

// The index is not checked and must be below result.errors.size().
std::string parse_error_text(const parsers::ParseResult& result, std::size_t index) {
    return parsers::error_text(result.errors[index]);
}

namespace {

// The names --find-type matches: the node types of the tree's nodes and the
// names of their classes (every statement class, every node class).
const std::vector<std::string_view>& node_type_names() {
    // Built once, on first use, and returned by reference; the views point at string literals, so
    // they stay valid. A node type left out of this list is reported as unknown whenever a search
    // for it finds nothing.
    static const std::vector<std::string_view> names = {
    "AddStatement", "AllocateStatement", "AlterStatement", "ArithmeticExpression", "CallStatement",
    "CancelStatement", "CobolDataItem", "CobolDivision", "CobolExpression", "CobolFileDescription",
    "CobolParagraph", "CobolProgram", "CobolSection", "CobolStatement", "CommitStatement", "ComputeStatement",
    "ConditionNameItem", "ConditionalExpression", "ContinueStatement", "CopyStatement", "DataItem",
    "DeclareCursorStatement", "DeclareTableStatement", "DisplayStatement", "DivideStatement", "Division",
    "DynamicSQLStatement", "EXEC_CICS", "EXEC_IMS", "EjectStatement", "EntryStatement", "EvaluateStatement",
    "ExecSQLStatement", "ExitStatement", "Expression", "FetchStatement", "FileDescription", "FreeStatement",
    "FunctionCall", "GenerateStatement", "GoStatement", "GobackStatement", "IOAcceptStatement",
    "IOCloseStatement", "IODeleteStatement", "IOOpenStatement", "IOReadStatement", "IORewriteStatement",
    "IOStartStatement", "IOUnlockStatement", "IOWriteStatement", "IfStatement", "InitializeStatement",
    "InspectStatement", "InvokeStatement", "LogicalExpression", "MergeStatement", "MoveStatement",
    "MultiplyStatement", "OccursClause", "Paragraph", "PerformStatement", "PictureClause", "Program",
    "ReleaseStatement", "RenamesItem", "ReturnStatement", "RollbackStatement", "SearchStatement", "Section",
    "SelectStatement", "SetStatement", "SortStatement", "Statement", "StopStatement", "StringStatement",
    "SubtractStatement", "TransactionControlStatement", "UnstringStatement", "UseStatement", "WhenClause",
    "XmlJsonStatement"
    };
    return names;
}

// A name that matches no node and is no node type at all is most likely a
// typing error: one warning line with the names there are, and the one it
// spells in another case ("ExecSqlStatement" for "ExecSQLStatement").
void warn_unknown_node_type(const std::string& name) {
    std::string_view meant;
    for (std::string_view known : node_type_names()) {
        // An exact match is a real type that this program simply does not contain, so nothing is
        // written, even if a spelling in another case was noted earlier in the loop.
        if (known == name) return;
        // Keeps the first name that differs only in case: "movestatement" leads to the suggestion
        // MoveStatement.
        if (meant.empty() && platform::iequals(known, name)) meant = known;
    }
    std::string line = "warning: unknown node type '" + name + "' for --find-type;";
    if (!meant.empty()) line += " did you mean '" + std::string(meant) + "'?";
    line += " known types:";
    bool first = true;
    for (std::string_view known : node_type_names()) {
        line += first ? " " : ", ";
        line += known;
        first = false;
    }
    write_stderr_line(line);
}

// Writes only "source_file"; the overload below adds "program_id" for documents that do not
// continue with the program's own members.
void write_identification(platform::JsonSink& out, const Args& args) {
    out.member("source_file", args.text("file").value_or(""));
}

void write_identification(platform::JsonSink& out, const Args& args, const std::string& program_name) {
    write_identification(out, args);
    out.key("program_id");
    // A program without a name keeps the key with null, not an empty string.
    if (program_name.empty()) out.null(); else out.string(program_name);
}

}  // namespace

// Picks one of four forms, in this order: --find-type, path, the bare program, the tree under
// "ast". The run must hold a tree, since it is dereferenced without a check. Each form opens the
// outer object itself.
void write_parse_document(platform::JsonSink& out, const Args& args, const ParseRun& run) {
    models::CobolProgram& program = *run.result.ast;
    const std::string find_type = args.text("find_type").value_or("");
    const std::string path = args.text("path").value_or("");
    const bool with_errors = args.flag("errors");
    const bool with_stats = args.flag("stats");

    if (!find_type.empty()) {
        out.begin_object();
        write_identification(out, args, program.program_name);
        out.member("node_type", find_type);
        out.key("matches");
        out.begin_array();
        const models::NodeListPtr matches = program.find_all_by_type(find_type);
        // No match is not a failure: the warning goes to standard error and the document still
        // gets an empty array.
        if (matches->empty()) warn_unknown_node_type(find_type);
        for (const models::ASTNode* node : *matches) node->write_dict(out);
        out.end_array();
        if (run.profile) out.member("profiling", run.profile->to_dict());
        out.end_object();
        // A search ends here, so a path, --errors and --stats have no effect beside --find-type.
        return;
    }

    if (!path.empty()) {
        // Resolved before anything is written: a path that names nothing
        // leaves standard output empty.
        const PathTarget target = resolve_path_target(program, path);
        out.begin_object();
        write_identification(out, args, program.program_name);
        out.member("path", path);
        out.key("result");
        // A path to one node gives that node's object; otherwise the result is an array, even when
        // it holds a single statement or none.
        if (target.node) {
            target.node->write_dict(out);
        } else {
            out.begin_array();
            for (const models::ASTNode* s : target.statements) s->write_dict(out);
            out.end_array();
        }
    } else if (!with_errors && !with_stats) {
        // The program's members follow "source_file" in the same object.
        out.begin_object();
        write_identification(out, args);
        program.write_members(out, models::SerializationConfig{});
    } else {
        // With --errors or --stats the tree moves under its own "ast" key, apart from the keys
        // those flags add.
        out.begin_object();
        write_identification(out, args, program.program_name);
        out.key("ast");
        program.write_dict(out);
    }
    // The forms that did not return above left their object open, so errors, statistics and
    // profile become its last members. A path query gets them too.
    if (with_errors) {
        out.key("errors");
        out.begin_array();
        for (std::size_t i = 0; i < run.result.errors.size(); ++i) out.string(parse_error_text(run.result, i));
        out.end_array();
        out.member("warnings", run.result.warnings);
    }
    if (with_stats) {
        out.key("statistics");
        // The key was asked for, so it stays with null when the parse gave no statistics.
        if (run.result.statistics) out.value(stats_dict(*run.result.statistics)); else out.null();
    }
    if (run.profile) out.member("profiling", run.profile->to_dict());
    out.end_object();
}

// Builds the whole document in memory by running the streaming writer against a sink that collects
// values, which keeps both forms the same.
Json parse_document(const Args& args, const ParseRun& run) {
    platform::JsonBuildSink sink;
    write_parse_document(sink, args, run);
    return sink.take();
}

// Handlers read these options back with underscores: --find-type is looked up as "find_type".
void build_parse_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser("parse", "Parse a COBOL source file to AST JSON");
    p.add_positional("file").help("Path to the COBOL source file");
    p.add_positional("path").optional().help("Dot-separated AST path (e.g., procedure.MAIN-LOGIC.display)");
    add_common_args(p);
    p.add_flag({"--errors"}).help("Include parse errors and warnings in output");
    p.add_flag({"--stats"}).help("Include parse statistics in output");
    p.add_option({"--find-type"})
        .metavar("NODE_TYPE")
        .help("Find all AST nodes of the given type (e.g., MoveStatement)");
    add_profiling_args(p);
    p.set_handler(cmd_parse);
}

int cmd_parse(const Args& args) {
    // do_parse rather than parse_or_fail, because this command words its own warning and gives it
    // only after the document.
    ParseRun run = do_parse(args);
    const std::string file = args.text("file").value_or("");
    const std::size_t n_errors = run.result.errors.size();
    if (!run.result.ast) fail_without_tree(file, run);
    // Written as it is made. Whatever can stop the document or add a line
    // to standard error (a path that names nothing, an unknown node type)
    // comes before its first block.
    stream_document([&](platform::JsonSink& sink) { write_parse_document(sink, args, run); },
                    args.flag("compact"), args.text("output"));
    // The tree goes with the process, when it ends after the command.
    release_at_exit(std::move(run.result.ast));
    // A search returns before the error count is looked at, so parse errors give neither a warning
    // line nor status 2 here.
    if (!args.text("find_type").value_or("").empty()) return 0;
    if (n_errors != 0) {
        std::string line = "warning: parse of " + file + " completed with " + count_text(n_errors) +
                           " error(s); AST may be incomplete";
        // The advice is left out when --errors was given, as the document already holds the texts.
        if (!args.flag("errors")) line += " (re-run with --errors to include them in the JSON output)";
        write_stderr_line(line);
        return 2;
    }
    return 0;
}

}  // namespace trellan::cli
