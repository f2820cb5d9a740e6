/*
 * Turns the arguments of a batch run into options, hands the collected files to parse_files and
 * streams the results out as a JSON array. Small members are gathered in one string buffer, while
 * each program document, already rendered and indented, is passed on as it is instead of being
 * copied into that buffer. The two meet in the entry writer, which sends the buffer ahead of every
 * spliced text so that the pieces stay in document order. cmd_batch and batch_document share this
 * one writer and differ only in where the pieces go.
 */
#include "cli/batch_command.h"

#include <string_view>

#include "cli/batch_glob.h"
#include "cli/copybook_parse.h"
#include "cli/options.h"
#include "cli/profiled_parse.h"
#include "cli/output.h"
#include "cli/source_reader.h"

namespace trellan::cli {

namespace {

// Depth of an entry's members in the document: array, entry, member.
constexpr int kMemberDepth = 2;

// Appends a value that follows its key. A nested value is rendered as if it stood at the margin,
// then every line after the first is shifted by 2 * 2 = 4 spaces: a member line at 2 spaces ends
// up at 6, and the closing brace at 4, under its key. Primitives and empty containers fit on one
// line and need no shift.
void append_value(std::string& out, const platform::Json& v, bool compact) {
    if (compact) {
        platform::write_json_to(out, v);
        return;
    }
    if (v.is_primitive() || v.empty()) {
        platform::write_json_to(out, v, 2);
        return;
    }
    out += indent_nested(platform::write_json(v, 2), 2, kMemberDepth);
}

// Writes the members of one entry, each as `"key": value`, into `out`; a
// spliced text goes to `emit` as it stands, after what `out` holds.
class EntryWriter {
public:
    // Opens the entry at once; close() has to be called by hand, as no destructor writes the
    // brace. Both references must outlive the writer.
    EntryWriter(std::string& out, bool compact, const DocumentPieces& emit)
        : out_(out), compact_(compact), emit_(emit) {
        out_ += compact_ ? "{" : "{\n    ";
    }
    // The key goes out without escaping, so it must hold no quote, backslash or control character.
    void key(std::string_view k) {
        if (!first_) out_ += compact_ ? ", " : ",\n    ";
        first_ = false;
        out_ += '"';
        out_ += k;
        out_ += "\": ";
    }
    void member(std::string_view k, const platform::Json& v) {
        key(k);
        append_value(out_, v, compact_);
    }
    // The text must already be JSON laid out for this depth, since nothing here shifts its lines.
    void raw(std::string_view k, std::string_view text) {
        key(k);
        // What is buffered, ending in this key, has to leave before the text. The buffer is
        // emptied right afterwards, so a receiver must use the piece during the call and not keep
        // the view.
        emit_(out_);
        out_.clear();
        emit_(text);
    }
    void close() { out_ += compact_ ? "}" : "\n  }"; }

private:
    std::string& out_;
    bool compact_;
    const DocumentPieces& emit_;
    bool first_ = true;
};

}  // namespace

bool batch_result_failed(const BatchResult& r) {
    if (!r.read_error.empty()) return true;
    if (r.result) return !r.result->success;
    return true;
}

void write_batch_document(const std::vector<BatchResult>& results, const BatchDocumentOptions& options,
                          const DocumentPieces& emit) {
    const bool compact = options.compact;
    // Without this case the indented layout would give an opening bracket, a blank-looking line
    // and a closing bracket instead of "[]".
    if (results.empty()) {
        emit("[]");
        return;
    }
    std::string out;
    out += compact ? "[" : "[\n  ";
    bool first = true;
    for (const BatchResult& r : results) {
        if (!first) out += compact ? ", " : ",\n  ";
        first = false;
        EntryWriter e(out, compact, emit);
        e.member("path", r.path);
        // A read error takes precedence over a result, as in batch_result_failed. An entry with
        // neither holds only its path.
        if (!r.read_error.empty()) {
            e.member("read_error", r.read_error);
        } else if (r.result) {
            const BatchParse& p = *r.result;
            e.member("success", p.success);
            if (p.has_ast) {
                // A program without a name gets null, so the key is present whenever "ast" is.
                e.member("program_id", p.program_name.empty() ? platform::Json(nullptr) : platform::Json(p.program_name));
                e.raw("ast", p.ast_text.view());
            }
            if (options.errors) {
                e.member("errors", p.errors);
                e.member("warnings", p.warnings);
            }
            if (options.stats && p.statistics) e.member("statistics", *p.statistics);
            if (options.profile && r.profiling) e.member("profiling", *r.profiling);
        }
        e.close();
    }
    out += compact ? "]" : "\n]";
    // Sends what has gathered since the last spliced text; with no program documents this is the
    // whole array in one piece.
    emit(out);
}

std::string batch_document(const std::vector<BatchResult>& results, const BatchDocumentOptions& options) {
    // An estimate that spares regrowth: a 10-byte path with a 1000-byte program document adds 10 +
    // 64 + 1000 to the 16. Errors, statistics and profiling are not counted, so the string may
    // still grow.
    std::size_t size = 16;
    for (const BatchResult& r : results) size += r.path.size() + 64 + (r.result ? r.result->ast_text.size() : 0);
    std::string out;
    out.reserve(size);
    write_batch_document(results, options, [&](std::string_view piece) { out += piece; });
    return out;
}

void build_batch_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser("batch", "Parse multiple COBOL files in parallel");
    p.add_positional("files").zero_or_more().help("Paths to COBOL source files");
    p.add_repeatable({"--glob"})
        .metavar("PATTERN")
        .help("Glob pattern to collect source files (repeatable, e.g. 'src/**/*.cbl')");
    p.add_option({"--workers"})
        .type(ArgType::Int)
        .metavar("N")
        .help("Number of worker processes (default: CPU count)");
    add_encoding_arg(p);
    add_copybook_args(p);
    add_tab_width_arg(p);
    add_define_args(p);
    add_compact_arg(p);
    add_dialect_arg(p);
    add_error_recovery_arg(p);
    add_output_arg(p);
    p.add_flag({"--errors"}).help("Include parse errors and warnings per file");
    p.add_flag({"--stats"}).help("Include parse statistics per file");
    add_profiling_args(p);
    p.set_handler(cmd_batch);
}

int cmd_batch(const Args& args) {
    const std::vector<std::string> files = collect_batch_inputs(args.list("files"), args.list("glob"));
    if (files.empty()) fail("No input files specified. Provide file arguments or use --glob.");
    note_input_files(files);
    if (const std::optional<std::string> out = args.text("output")) refuse_input_as_output(*out);

    BatchOptions options;
    options.dialect = dialect_of(args.text("dialect").value_or("ibm-enterprise"));
    options.error_recovery = get_error_recovery(args);
    options.encoding = args.text("encoding").value_or("utf-8");
    // Each worker expands COPY as the parse subcommand does.
    options.symbols = parse_defines(args.list("define"));
    options.copybook_paths = copybook_directories(args);
    warn_missing_copybook_directories(options.copybook_paths);
    // Needs the symbols parsed above, so the order of these assignments matters.
    options.expansion = copybook_expansion_settings(args, options.symbols);
    options.reading = options.expansion.reading;

    const ProfileSettings profile = ProfileSettings::from_args(args);
    options.enable_profiling = profile.enabled;
    options.top_n = profile.top_n;
    options.prof_output = profile.prof_output;
    options.output = args.text("output");
    if (options.prof_output) {
        const std::string_view suffix = kProfileDumpSuffix;
        const std::string& po = *options.prof_output;
        // The size test comes first because the subtraction is unsigned: for a path shorter than
        // the suffix it would wrap round and compare would throw.
        if (po.size() >= suffix.size() && po.compare(po.size() - suffix.size(), suffix.size(), suffix) == 0)
            fail(std::string("--profile-output in batch mode must be a directory path, not a ") + kProfileDumpSuffix +
                 " file");
    }
    options.workers = args.integer("workers");
    // An absent --workers stays unset and passes; 0 and negative numbers are refused.
    if (options.workers && *options.workers < 1) fail_usage("--workers must be at least 1");

    const bool compact = args.flag("compact");
    // Has the program documents rendered for the place where EntryWriter::raw puts them, so this
    // depth and the one used by append_value must stay the same.
    if (!compact) {
        options.ast_indent = 2;
        options.ast_depth = kMemberDepth;
    }

    std::vector<BatchResult> results = parse_files(files, options);

    BatchDocumentOptions doc;
    doc.compact = compact;
    doc.errors = args.flag("errors");
    doc.stats = args.flag("stats");
    doc.profile = options.enable_profiling;
    std::size_t failed = 0;
    // Files that were read but parsed with errors: without --errors the
    // document says no more of them than "success": false.
    std::size_t failed_parses = 0;
    for (const BatchResult& r : results) {
        if (!batch_result_failed(r)) continue;
        ++failed;
        if (r.read_error.empty()) ++failed_parses;
    }
    {
        // Written piece by piece: the program documents go out from where the
        // workers left them.
        DocumentOutput out(args.text("output"));
        write_batch_document(results, doc, [&](std::string_view piece) { out.write(piece); });
        out.finish();
    }
    // Only now may the results go: the pieces written above are views into their text. The message
    // below needs just the counts.
    results.clear();

    if (failed != 0) {
        // Read errors are in the document whatever the options, so the hint to use --errors
        // appears only when some failure has no read error and --errors was not given.
        write_stderr_line("warning: " + std::to_string(failed) + " of " + std::to_string(files.size()) +
                          " file(s) failed to parse cleanly" +
                          (doc.errors || failed_parses == 0
                               ? " (see JSON output for details)"
                               : " (run with --errors for their errors and warnings in the JSON output)"));
        return 2;
    }
    return 0;
}

}  // namespace trellan::cli
