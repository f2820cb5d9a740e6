/*
 * Carries the results of a command to standard output or to a file, and turns failures into
 * exceptions that end the command. JSON reports run from emit_report through stream_document into
 * a DocumentOutput, which gathers small pieces and passes on large ones; finished texts go through
 * write_document or text_out. Files are written through platform::AtomicFile and count only once
 * committed. Standard output shares one remembered error, set by write_stdout and read by
 * finish_stdout, which therefore has to run after the last write. A list of released objects and a
 * flag about the end of the process are also kept for the whole run.
 */
#include "cli/output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "cli/batch_glob.h"
#include "platform/errors.h"
#include "platform/json_sink.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "preprocess/errors.h"

namespace trellan::cli {

namespace {

// Zero means no failure so far. Once set it is not overwritten, so the reason reported is that of
// the first failure and not of a later consequence.
int g_stdout_errno = 0;  // first failure of a write to standard output

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, Clang through __has_feature. The inner test sits
// in an #if of its own because a preprocessor without __has_feature could not parse the call, even
// behind a defined() check on the same line.
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

bool g_process_ends_after_run = false;

// Allocated once and never destroyed: its objects must outlive the static
// destructors of a process that ends without taking them apart.
std::vector<std::unique_ptr<detail::Released>>& released_objects() {
    static auto* objects = new std::vector<std::unique_ptr<detail::Released>>();
    return *objects;
}

// A failure that the file object recorded about its folder takes precedence over the plain error
// code, which is worded as a failed write to `path`.
[[noreturn]] void fail_output(int err, const std::string& path, const platform::AtomicFile* file = nullptr) {
    if (file && !file->folder_failure().empty()) fail("Cannot write output file: " + file->folder_failure());
    fail("Cannot write output file: " + os_error_text("write", err, path));
}

void write_file_or_fail(const std::string& path, std::string_view text) {
    // Checked before the AtomicFile exists, so a refused path is reported as a usage error with
    // status 2 and not as a failed write.
    refuse_input_as_output(path);
    platform::AtomicFile file(path);
    int err = file.open();
    // Each step runs only if the ones before it returned 0, so `err` keeps the code of the first
    // failure and a text that was not fully written is not committed.
    if (!err) err = file.write(text);
    if (!err) err = file.commit();
    if (err) fail_output(err, path, &file);
}

}  // namespace

// The message in its terminal form already: what() would end it at a NUL
// byte of the source.
void fail(const std::string& message) { throw CommandFailure(platform::terminal_text(message)); }

void fail_usage(const std::string& message) { throw UsageFailure(platform::terminal_text(message)); }

void note_input_file(const std::string& path) { platform::note_input_file(path); }

void note_input_files(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) note_input_file(p);
}

void refuse_input_as_output(const std::string& path, const std::string& option) {
    if (platform::is_input_file(path)) fail_usage(option + " is the input file " + path);
}

void refuse_shared_output(const std::string& path, const std::string& option, const std::string& other_path,
                          const std::string& other_option) {
    // An empty path stands for an output that was not asked for, which cannot clash with anything.
    if (path.empty() || other_path.empty()) return;
    struct stat a {}, b {};
    // When both files exist, device and inode decide, so "out.json" and "./out.json", or two hard
    // links to one file, count as the same. If either cannot be examined, typically because it is
    // yet to be created, the identities of the two paths are compared instead.
    const bool same = ::stat(path.c_str(), &a) == 0 && ::stat(other_path.c_str(), &b) == 0
                          ? a.st_dev == b.st_dev && a.st_ino == b.st_ino
                          : path_identity(path) == path_identity(other_path);
    if (same) fail_usage(option + " is the " + other_option + " file " + path);
}

namespace detail {

void keep_released(std::unique_ptr<Released> object) { released_objects().push_back(std::move(object)); }

}  // namespace detail

void destroy_released_objects() {
    auto& objects = released_objects();
    // Newest first, as scopes end.
    while (!objects.empty()) objects.pop_back();
    objects.shrink_to_fit();
}

void set_process_ends_after_run() {
    // The flag only goes from false to true; in a leak-checked build it stays false, so released
    // objects are still destroyed.
    if (!kLeakChecked) g_process_ends_after_run = true;
}

bool process_ends_after_run() { return g_process_ends_after_run; }

void write_stdout(std::string_view text) {
    if (g_stdout_errno != 0 || text.empty()) return;
    // A short count is a failure even if errno was left at 0; EIO then stands in, because a stored
    // 0 would read as success.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) g_stdout_errno = errno ? errno : EIO;
}

std::optional<std::string> finish_stdout() {
    // The flush comes first, since buffered text may fail only when it is pushed out. The stream's
    // error flag is looked at afterwards to catch a failure that neither write_stdout nor this
    // flush recorded.
    if (g_stdout_errno == 0 && std::fflush(stdout) != 0) g_stdout_errno = errno ? errno : EIO;
    if (g_stdout_errno == 0 && std::ferror(stdout)) g_stdout_errno = EIO;
    if (g_stdout_errno == 0) return std::nullopt;
    return std::string(std::strerror(g_stdout_errno));
}

void write_stderr_line(std::string_view line) {
    std::string l(line);
    l += '\n';
    platform::write_stderr(l);
}

std::string os_error_text(std::string_view action, int err, std::string_view path) {
    return platform::file_error_text(action, path, err);
}

std::string failure_text(const std::exception& e) {
    if (dynamic_cast<const preprocess::EncodingError*>(&e)) {
        try {
            // Does nothing when the exception carries no nested one. That case, and a nested
            // exception of another type swallowed by the catch-all, both fall through to the outer
            // what().
            std::rethrow_if_nested(e);
        } catch (const platform::IOError& cause) {
            return cause.what();
        } catch (...) {
        }
    }
    return e.what();
}

void json_out(const platform::Json& data, bool compact, const std::optional<std::string>& output_path) {
    write_document(platform::write_json(data, compact ? std::nullopt : std::optional<int>(2)), output_path);
}

void write_document(std::string text, const std::optional<std::string>& output_path) {
    text += '\n';
    if (output_path && !output_path->empty()) {
        write_file_or_fail(*output_path, text);
        return;
    }
    write_stdout(text);
}

namespace {

constexpr std::size_t kGatheredBytes = 64 << 10;

}  // namespace

DocumentOutput::DocumentOutput(const std::optional<std::string>& output_path) {
    // The extra byte is for the line end that finish() appends: pending_ may hold exactly 65536
    // bytes by then, and 65537 still fit without growing.
    pending_.reserve(kGatheredBytes + 1);
    if (output_path) path_ = *output_path;
}

DocumentOutput::~DocumentOutput() = default;

void DocumentOutput::put(std::string_view text) {
    if (path_.empty()) {
        write_stdout(text);
        return;
    }
    if (!file_) {
        refuse_input_as_output(path_);
        file_ = std::make_unique<platform::AtomicFile>(path_);
        if (int err = file_->open()) fail_output(err, path_, file_.get());
    }
    if (int err = file_->write(text)) fail_output(err, path_);
}

void DocumentOutput::flush() {
    put(pending_);
    pending_.clear();
}

// With 60000 bytes pending, a piece of 10000 would make 70000, over the 65536 limit: the 60000 go
// out and the piece starts the next batch. A piece of 65536 bytes or more that does not fit goes
// straight to put(). Pending text is flushed first in both cases, which keeps the pieces in order.
void DocumentOutput::write(std::string_view piece) {
    if (pending_.size() + piece.size() <= kGatheredBytes) {
        pending_.append(piece);
        return;
    }
    flush();
    if (piece.size() < kGatheredBytes) pending_.append(piece);
    else put(piece);
}

void DocumentOutput::finish() {
    if (finished_) return;
    // Set before anything that can throw, so a second call after a failure does not add another
    // line end or write again.
    finished_ = true;
    // Also makes sure that flush() has at least one byte to put, so the output file is opened even
    // for a document without any pieces.
    pending_ += '\n';
    flush();
    if (!file_) return;
    // Moved into a local so that the file object is gone when this function ends, whether the
    // commit succeeds or fail_output throws.
    const std::unique_ptr<platform::AtomicFile> file = std::move(file_);
    if (int err = file->commit()) fail_output(err, path_);
}

void stream_document(const std::function<void(platform::JsonSink&)>& describe, bool compact,
                     const std::optional<std::string>& output_path) {
    DocumentOutput output(output_path);
    std::string block;
    // A block passes its mark by what one container ends with, mostly a
    // few bytes: room for a little more keeps it from growing.
    block.reserve(kDocumentBlockBytes + (kDocumentBlockBytes >> 3));
    {
        // The sink refers to `block` and its drain to `output`, so it lives in a scope of its own
        // and is flushed before finish() adds the line end. If `describe` throws, finish() is not
        // reached and an output file is not committed.
        platform::JsonTextSink sink(block, compact ? std::nullopt : std::optional<int>(2));
        sink.drain_at(kDocumentBlockBytes, [&](std::string_view text) { output.write(text); });
        describe(sink);
        sink.flush();
    }
    output.finish();
}

void text_out(std::string_view text, const std::optional<std::string>& output_path) {
    std::string t(text);
    if (output_path && !output_path->empty()) {
        if (t.empty() || t.back() != '\n') t += '\n';
        write_file_or_fail(*output_path, t);
        return;
    }
    t += '\n';
    write_stdout(t);
}

platform::Json identification(const Args& args) {
    platform::Json doc = platform::Json::object();
    doc["source_file"] = args.text("file").value_or("");
    return doc;
}

platform::Json identification(const Args& args, std::string_view program_name) {
    platform::Json doc = identification(args);
    doc["program_id"] = program_name.empty() ? platform::Json(nullptr) : platform::Json(std::string(program_name));
    return doc;
}

void emit_report(const platform::Json& data, const Args& args, const platform::Json* profiling,
                 std::optional<std::string_view> program_name) {
    // Written straight from the report: the header first, each of its keys
    // with the report's value where the report has one, then the report's
    // other keys in order, "profiling" in its place or last.
    const platform::Json* fields = data.is_object() ? &data : nullptr;
    // Points into `data`, which outlives the streaming; null when the report lacks the key or is
    // not an object at all, in which case only the header and the profile are written.
    auto given = [&](const char* key) -> const platform::Json* {
        if (!fields) return nullptr;
        auto it = fields->find(key);
        return it != fields->end() ? &*it : nullptr;
    };
    // Written as it is made: the report is a value already, and writing it
    // can fail only at the output.
    stream_document(
        [&](platform::JsonSink& out) {
            out.begin_object();
            out.key("source_file");
            if (const platform::Json* v = given("source_file")) out.value(*v);
            else out.string(args.text("file").value_or(""));
            if (program_name) {
                out.key("program_id");
                if (const platform::Json* v = given("program_id")) out.value(*v);
                else if (program_name->empty()) out.null();
                else out.string(*program_name);
            }
            bool profiling_written = false;
            if (fields) {
                for (auto it = fields->begin(); it != fields->end(); ++it) {
                    const std::string& k = it.key();
                    // These keys went out with the header. For a report {"program_id": "A", "x":
                    // 1} and the program name "B", the header takes "A" and the loop writes only
                    // "x". Without a program name, the report's own "program_id" is written here
                    // like any other key.
                    if (k == "source_file" || (program_name && k == "program_id")) continue;
                    out.key(k);
                    if (profiling && k == "profiling") {
                        out.value(*profiling);
                        profiling_written = true;
                    } else {
                        out.value(it.value());
                    }
                }
            }
            if (profiling && !profiling_written) {
                out.key("profiling");
                out.value(*profiling);
            }
            out.end_object();
        },
        args.flag("compact"), args.text("output"));
}

void emit_report(const std::function<void(platform::JsonSink&)>& members, const Args& args,
                 const platform::Json* profiling, std::optional<std::string_view> program_name) {
    stream_document(
        [&](platform::JsonSink& out) {
            out.begin_object();
            out.member("source_file", args.text("file").value_or(""));
            if (program_name) {
                out.key("program_id");
                if (program_name->empty()) out.null();
                else out.string(*program_name);
            }
            // Runs inside the open object, so it has to write complete key and value pairs and
            // close each container it opens.
            members(out);
            if (profiling) out.member("profiling", *profiling);
            out.end_object();
        },
        args.flag("compact"), args.text("output"));
}

platform::Json loc_form(const models::SourceLocation* loc) {
    if (!loc) return nullptr;
    platform::Json j = platform::Json::object();
    j["line"] = loc->line;
    j["column"] = loc->column;
    if (loc->file) j["file"] = *loc->file;
    return j;
}

}  // namespace trellan::cli
