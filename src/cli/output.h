// How the trellan front end delivers its results and stops on a fatal
// error: JSON documents and plain texts to standard output or a file, and
// "error: " lines with exit status 1.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/args/arg_parser.h"
#include "models/source_location.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::cli {

// A fatal error of a command: the entry point writes "error: " and the
// message on standard error and ends the run with status 1.
class CommandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command line that asks for something it cannot have (an invalid value,
// an output that is one of its inputs): "error: " and the message, status 2.
class UsageFailure : public CommandFailure {
public:
    using CommandFailure::CommandFailure;
};

// Ends the command with "error: " and `message` (by throwing CommandFailure).
[[noreturn]] void fail(const std::string& message);
// The same with status 2 (by throwing UsageFailure).
[[noreturn]] void fail_usage(const std::string& message);

// Files the command reads (its source, the copybooks it took in), noted
// among the run's inputs (platform::note_input_file; the readers of
// sources and copybooks note theirs themselves). An output file that is one
// of them is refused before it is written, so that no input is ever
// replaced by a result: here, by name of the option, and by every
// platform::AtomicFile whatever writes through it.
void note_input_file(const std::string& path);
void note_input_files(const std::vector<std::string>& paths);
// Fails with "--output is the input file PATH" (status 2) when `path` names
// one of the noted inputs; `option` is the option that named the output.
void refuse_input_as_output(const std::string& path, const std::string& option = "--output");
// Ends the command with a usage error ("--output is the --profile-output
// file X", status 2) when two outputs name one file, however their paths
// are spelled: the second written would replace the first.
void refuse_shared_output(const std::string& path, const std::string& option, const std::string& other_path,
                          const std::string& other_option);

// Text written to standard output. A failed write is remembered and reported
// when the run ends (see finish_stdout).
void write_stdout(std::string_view text);
// Flushes standard output; on failure returns the system's reason.
std::optional<std::string> finish_stdout();
// One line on standard error (a line end is added).
void write_stderr_line(std::string_view line);

// Objects a command is done with that are costly to take apart, such as a
// whole syntax tree freed node by node. A released object is destroyed by
// destroy_released_objects, which run_trellan calls when a command line ends,
// unless the process is known to end right after the run
// (set_process_ends_after_run); then its memory goes back to the system with
// the process, at once. Builds with AddressSanitizer always destroy them, so
// leak reports keep their meaning.
template <class T>
void release_at_exit(T&& object);
void destroy_released_objects();
// Called by a program that ends its process when run_trellan returns. Has no
// effect in AddressSanitizer builds.
void set_process_ends_after_run();
// True once set_process_ends_after_run took effect.
bool process_ends_after_run();

// The text of an operating-system error about a file the way messages show
// it: "cannot read unread.cbl: Permission denied" (`action` is the verb; see
// platform::file_error_text).
std::string os_error_text(std::string_view action, int err, std::string_view path);

// The text a failure shows the user: what() of the exception, except for a
// copybook that could not be read at all, which the reading step that met
// it would hide ("cb/REC.cpy: Failed to detect encoding: ..."): then the
// system's reason alone, "cannot read cb/REC.cpy: Permission denied".
std::string failure_text(const std::exception& e);

// Writes `data` as JSON: indented by 2, or on one line when `compact`; then
// one line end. To the file `output_path` when it is a non-empty text,
// otherwise to standard output. A file that cannot be written fails with
// "Cannot write output file: " and the system's reason.
void json_out(const platform::Json& data, bool compact,
              const std::optional<std::string>& output_path = std::nullopt);

// Writes an already rendered JSON text and one line end, as json_out does.
void write_document(std::string text, const std::optional<std::string>& output_path);

// A document written piece by piece, to the same place and with the same
// failures as write_document: the file `output_path` when it is a non-empty
// text, otherwise standard output. The file (an output that is an input is
// refused then, and its temporary created) is opened by the first piece
// that goes out, so a command that fails before it has written anything
// fails as it would without an output; finish() puts it in its place.
// Small pieces are gathered; a large one is written as it stands, without a
// copy. finish() adds the line end and closes the file; a file that cannot
// be opened or written ends the command there, and its target is untouched.
class DocumentOutput {
public:
    explicit DocumentOutput(const std::optional<std::string>& output_path);
    ~DocumentOutput();
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    void write(std::string_view piece);
    void finish();

private:
    void flush();
    void put(std::string_view text);

    std::string path_;                            // empty for standard output
    std::unique_ptr<platform::AtomicFile> file_;  // once opened
    bool finished_ = false;
    std::string pending_;
};

// The size of the blocks a streamed document goes out in.
inline constexpr std::size_t kDocumentBlockBytes = 512 << 10;

// Writes the document `describe` gives a text sink (indented by 2, or on one
// line when `compact`) and one line end, as write_document does, but as it
// is made: the text goes to a DocumentOutput in blocks, and is never held
// whole. What `describe` may fail with or say on standard error must come
// before the first block (a failure after it leaves a part of the document
// on standard output).
void stream_document(const std::function<void(platform::JsonSink&)>& describe, bool compact,
                     const std::optional<std::string>& output_path);

// Writes a plain text: to the file (adding one line end only when the text
// lacks one) or to standard output (always adding one line end).
void text_out(std::string_view text, const std::optional<std::string>& output_path = std::nullopt);

// The identification header every document starts with: "source_file",
// the `file` argument as typed.
platform::Json identification(const Args& args);
// The same with "program_id": the program's name, or null when it is empty.
platform::Json identification(const Args& args, std::string_view program_name);

// The report envelope: the identification header (with "program_id" when a
// program name is given), every key of `data` merged over it (a key of the
// header keeps its place and takes the report's value), and "profiling"
// last when a profile was taken; written as json_out writes it, using the
// subcommand's --compact and --output, as it is made (see stream_document).
void emit_report(const platform::Json& data, const Args& args, const platform::Json* profiling = nullptr,
                 std::optional<std::string_view> program_name = std::nullopt);
// The same envelope around a report that writes its own members (its keys
// and values, in order, none of them a header key or "profiling"): the
// text is written as the report describes it, and no value of the whole
// report is ever built. `members` writes what was worked out before: it
// neither fails nor says anything on standard error.
void emit_report(const std::function<void(platform::JsonSink&)>& members, const Args& args,
                 const platform::Json* profiling, std::optional<std::string_view> program_name);

// A location as {"line", "column"} (never its length), then "file" for
// copybook text; null without one.
platform::Json loc_form(const models::SourceLocation* loc);

namespace detail {

struct Released {
    virtual ~Released() = default;
};

template <class T>
struct ReleasedValue final : Released {
    explicit ReleasedValue(T&& v) : value(std::move(v)) {}
    T value;
};

void keep_released(std::unique_ptr<Released> object);

}  // namespace detail

template <class T>
void release_at_exit(T&& object) {
    static_assert(!std::is_lvalue_reference_v<T>, "release_at_exit takes the object over: pass an rvalue");
    detail::keep_released(std::make_unique<detail::ReleasedValue<T>>(std::move(object)));
}

}  // namespace trellan::cli
