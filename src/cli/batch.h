// Parsing many COBOL files in parallel worker processes.
//
// parse_files() runs a pool of forked workers (batch_pool.h; one per
// processor unless told otherwise). A worker reads its file, parses it and
// hands back one payload for it:
//
//     the rendered program document | n bytes of JSON | u64 n
//
// The JSON (one line) holds {"read_error": text, "result": null or
// {"success", "has_ast", "program_name", "errors", "warnings",
// "statistics"}, "profiling": null or the profiling document}. The program
// text is the program document already rendered in the layout the caller
// asked for, written by the worker into its shared memory file as it is
// made, so the parent splices it into its output without parsing it again,
// nor copying it: the results hold it where the worker left it. A worker
// that dies before its message is complete gives its file a
// failed parse result whose one error says how the worker ended; a new
// worker takes over the remaining files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_pool.h"
#include "models/parse_options.h"
#include "parsers/parse_with_expansion.h"
#include "platform/json.h"
#include "preprocess/conditional_compilation.h"

namespace trellan::cli {

// A text of its own, or one that lives in storage shared with other texts
// (the workers' output), which it keeps alive.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text) : own_(std::move(text)) {}
    SharedText(std::string_view text, std::shared_ptr<const void> storage)
        : view_(text), storage_(std::move(storage)) {}
    SharedText& operator=(std::string text) {
        own_ = std::move(text);
        view_ = {};
        storage_.reset();
        return *this;
    }
    std::string_view view() const { return storage_ ? view_ : std::string_view(own_); }
    std::size_t size() const { return view().size(); }

private:
    std::string own_;
    std::string_view view_;
    std::shared_ptr<const void> storage_;
};

// The parent's view of one file's parse result.
struct BatchParse {
    bool success = false;
    bool has_ast = false;
    std::string program_name;  // of the program tree (when has_ast)
    SharedText ast_text;       // the program document, rendered (see BatchOptions)
    std::vector<std::string> errors;  // text forms of the error records
    std::vector<std::string> warnings;
    std::optional<platform::Json> statistics;  // lines_processed, tokens_processed, parse_time_seconds, memory_peak_mb
};

struct BatchResult {
    std::string path;
    std::string read_error;  // empty when the file was read
    std::optional<BatchParse> result;
    std::optional<platform::Json> profiling;  // ProfilingResult::to_dict()
};

struct BatchOptions {
    std::optional<std::int64_t> workers;  // none: one per processor
    models::ErrorRecoveryMode error_recovery = models::ErrorRecoveryMode::COLLECT_ALL;
    models::DialectType dialect = models::DialectType::IBM_ENTERPRISE;
    std::string encoding = "utf-8";
    // COPY is expanded through these directories (none: not expanded), with
    // the settings of the parse subcommand's road.
    std::vector<std::string> copybook_paths;
    parsers::ExpansionParseSettings expansion;
    // --tab-width and --copybook-extension, for the program text as for
    // its copybooks.
    preprocess::SourceReading reading;
    // --define: the program text goes through conditional compilation first;
    // its warnings join the file's warnings.
    std::optional<preprocess::SymbolTable> symbols;
    bool enable_profiling = false;
    std::int64_t top_n = 20;
    // Directory for one profile dump per file (created when missing).
    std::optional<std::string> prof_output;
    // The document's file (-o), which no profile dump may be.
    std::optional<std::string> output;
    // Layout of BatchParse::ast_text: indent none is one line; with an
    // indent, the text is laid out as if it stood `ast_depth` levels deep.
    std::optional<int> ast_indent;
    int ast_depth = 0;
};

// Called in the worker with each file's path before the file is read. Only
// tests install one (to make a worker die as a crashing one would); the
// program has none.
using WorkerFileHook = void (*)(const std::string& path);
void set_worker_file_hook(WorkerFileHook hook);

// The suffix of a profile dump file.
inline constexpr const char* kProfileDumpSuffix = ".prof";

// Parses every file in a worker process; one result per file, in the order
// of `files`. Files that cannot be read or decoded are reported in
// read_error, never thrown; so is an encoding this system does not know.
std::vector<BatchResult> parse_files(const std::vector<std::string>& files, const BatchOptions& options);

}  // namespace trellan::cli
