/*
 * Parses a list of source files in worker processes and gathers one result per file, in input
 * order. The parent settles everything that concerns the whole run first (dump directory, dump
 * names, clashes between outputs and inputs, worker count), then starts the pool. Each worker
 * streams the rendered tree into its payload and closes it with a JSON part and that part's
 * length. The parent reads the payload from its end backwards, rebuilds the result from the JSON
 * and keeps the tree text as a view into the workers' storage.
 */
#include "cli/batch.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_map>

#include "cli/copybook_parse.h"
#include "cli/output.h"
#include "cli/profiled_parse.h"
#include "platform/json_sink.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace trellan::cli {

namespace {

// Lives in the parent and reaches the workers through the fork, so it has to be set before
// parse_files starts them.
WorkerFileHook worker_file_hook = nullptr;

// ---------------------------------------------------------------------------
// The work of one file

struct FileJob {
    std::string path;
    // None when profiling is off or no dump directory was given.
    std::optional<std::string> dump_path;
};

// Builds the JSON part of one file's message. A null `parse` means the file was never read, and
// the parent then leaves the result empty. The parent looks these keys up with at(), so a key
// renamed or dropped here makes every message count as unreadable there.
std::string meta_message(const std::string& read_error, const BatchParse* parse,
                                 const std::optional<platform::Json>& profiling, std::size_t inputs_mark,
                                 const std::string& refused_output = std::string()) {
    platform::Json meta = platform::Json::object();
    meta["read_error"] = read_error;
    // The files this worker read for the file (its copybooks), which the
    // parent's outputs must not replace.
    meta["inputs"] = platform::input_files_since(inputs_mark);
    // A profile dump refused because it is one of them: the whole run is.
    meta["refused_output"] = refused_output;
    if (parse) {
        platform::Json r = platform::Json::object();
        r["success"] = parse->success;
        r["has_ast"] = parse->has_ast;
        r["program_name"] = parse->program_name;
        r["errors"] = parse->errors;
        r["warnings"] = parse->warnings;
        r["statistics"] = parse->statistics ? *parse->statistics : platform::Json(nullptr);
        meta["result"] = std::move(r);
    } else {
        meta["result"] = nullptr;
    }
    meta["profiling"] = profiling ? *profiling : platform::Json(nullptr);
    return platform::write_json_compact(meta);
}

// The JSON part and its length as u64 end the message of one file.
void end_message(PayloadWriter& payload, const std::string& meta) {
    // The length goes last because the document ahead of it is streamed and its size is not known
    // beforehand. It is written in the machine's own byte order, which suits a reader on the same
    // machine.
    payload.append(meta);
    const std::uint64_t n = meta.size();
    payload.append(std::string_view(reinterpret_cast<const char*>(&n), 8));
}

// Writes the program document to the payload in blocks, laid out as if it
// stood `ast_depth` levels deep when indented (every line after the first
// shifted, whichever block its line end falls in). The buffers are the
// worker's, kept from file to file.
void write_program_document(const models::CobolProgram& program, const BatchOptions& options,
                            PayloadWriter& payload) {
    static std::string block, shifted;
    // Being static, the buffer may still hold text from an earlier file whose rendering threw.
    block.clear();
    block.reserve(kDocumentBlockBytes + (kDocumentBlockBytes >> 3));
    // An indent of 2 at depth 3 shifts by 6 spaces. One-line layout, or a negative indent or
    // depth, gives 0 and the text passes through unchanged.
    const int shift = options.ast_indent ? std::max(0, *options.ast_indent) * std::max(0, options.ast_depth) : 0;
    const std::string pad(static_cast<std::size_t>(shift), ' ');
    platform::JsonTextSink sink(block, options.ast_indent);
    sink.drain_at(kDocumentBlockBytes, [&](std::string_view text) {
        if (pad.empty()) {
            payload.append(text);
            return;
        }
        shifted.clear();
        append_shifted(shifted, text, pad);
        payload.append(shifted);
    });
    program.write_dict(sink);
    // Hands over the last block, which may be smaller than the drain threshold; it must reach the
    // payload before the JSON part does.
    sink.flush();
}

// Runs inside a worker and leaves exactly one finished message, whether reading fails, parsing
// throws or all goes well.
void parse_one(const FileJob& job, const BatchOptions& options, PayloadWriter& payload) {
    if (worker_file_hook) worker_file_hook(job.path);
    // Taken before anything is read, so the list leaves out files this worker noted for earlier
    // jobs.
    const std::size_t inputs_mark = platform::input_file_count();

    std::string text, read_error;
    if (!read_text_file(job.path, options.encoding, text, read_error)) {
        end_message(payload, meta_message(read_error, nullptr, std::nullopt, inputs_mark));
        return;
    }

    BatchParse parse;
    std::optional<platform::Json> profiling;
    std::string refused_output;
    try {
        std::vector<std::string> directive_warnings;
        if (options.symbols)
            text = preprocess::preprocess_conditional_compilation(text, *options.symbols, &directive_warnings);
        parsers::ParserOptions popts;
        popts.filename = job.path;
        popts.dialect = options.dialect;
        popts.error_recovery = options.error_recovery;
        popts.reading = options.reading;
        ProfileSettings settings;
        settings.enabled = options.enable_profiling;
        settings.top_n = options.top_n;
        settings.prof_output = job.dump_path;
        auto [result, profile] = run_maybe_profiled(settings, [&] {
            return parse_program_text(text, popts, options.copybook_paths, options.expansion);
        });
        // Stored before the document is rendered, and the handlers below leave it alone, so a
        // failure during rendering still reports the profile.
        if (profile) profiling = profile->to_dict();
        parse.success = result.success;
        for (const auto& e : result.errors) parse.errors.push_back(parsers::error_text(e));
        // Warnings from conditional compilation come first, as that step ran before the parse.
        parse.warnings = std::move(directive_warnings);
        parse.warnings.insert(parse.warnings.end(), result.warnings.begin(), result.warnings.end());
        if (result.statistics) parse.statistics = result.statistics->to_dict();
        if (result.ast) {
            parse.has_ast = true;
            parse.program_name = result.ast->program_name;
            write_program_document(*result.ast, options, payload);
        }
    } catch (const platform::OutputIsInputError& e) {
        // Resetting drops the success flag and tree set above, and restart() discards document
        // blocks already written, so no partial tree precedes the JSON. This clause must stay
        // ahead of the general one, which would report the refusal as an ordinary parse error.
        parse = BatchParse{};
        parse.errors.push_back(e.what());
        refused_output = e.what();
        payload.restart();
    } catch (const std::exception& e) {
        parse = BatchParse{};
        parse.errors.push_back(failure_text(e));
        payload.restart();
    }
    end_message(payload, meta_message(std::string(), &parse, profiling, inputs_mark, refused_output));
}

// Dump file names under the profile directory: the file's own name and the
// dump suffix; a name met before gets ".2", ".3", ... before the suffix.
std::vector<std::optional<std::string>> dump_paths(const std::vector<std::string>& files,
                                                   const std::optional<std::string>& dir) {
    std::vector<std::optional<std::string>> out(files.size());
    if (!dir || dir->empty()) return out;
    std::unordered_map<std::string, int> seen;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string base = std::filesystem::path(files[i]).filename().string();
        // A path such as "src/" has no file name, and "." or ".." would not name a dump of its
        // own.
        if (base.empty() || base == "." || base == "..") base = "source";
        // Counting uses the plain name, before a number is added: a/X.cbl, b/X.cbl and c/X.cbl
        // give X.cbl.prof, X.cbl.2.prof and X.cbl.3.prof.
        const int n = ++seen[base];
        if (n > 1) base += "." + std::to_string(n);
        out[i] = (std::filesystem::path(*dir) / (base + kProfileDumpSuffix)).string();
    }
    return out;
}

}  // namespace

void set_worker_file_hook(WorkerFileHook hook) { worker_file_hook = hook; }

std::vector<BatchResult> parse_files(const std::vector<std::string>& files, const BatchOptions& options) {
    std::vector<BatchResult> results(files.size());
    if (files.empty()) return results;

    if (options.enable_profiling && options.prof_output && !options.prof_output->empty()) {
        std::error_code ec;
        std::filesystem::create_directories(*options.prof_output, ec);
        if (ec) fail("Cannot create profile output directory: " + os_error_text("create", ec.value(), *options.prof_output));
    }
    // Holds one entry per file even without profiling, so the workers can index it by file number.
    const std::vector<std::optional<std::string>> dumps =
        dump_paths(files, options.enable_profiling ? options.prof_output : std::nullopt);
    // Checked in the parent before the pool starts, so a clash known by now stops the run before
    // any parsing.
    for (const std::optional<std::string>& dump : dumps) {
        if (!dump) continue;
        refuse_input_as_output(*dump, "--profile-output");
        if (options.output) refuse_shared_output(*options.output, "--output", *dump, "--profile-output");
    }

    std::size_t workers = 0;
    if (options.workers) {
        // Tested before the cast, which would turn -1 into an enormous count.
        if (*options.workers < 1) throw platform::ValueError("--workers must be at least 1");
        workers = static_cast<std::size_t>(*options.workers);
    } else {
        // hardware_concurrency() may return 0 when the count is unknown; one worker is used then.
        workers = std::max(1u, std::thread::hardware_concurrency());
    }

    // The body runs in another process: nothing it changes in memory is seen here, and only the
    // payload comes back.
    WorkResults outcomes = run_in_workers(files.size(), workers, [&](std::size_t i, PayloadWriter& payload) {
        parse_one(FileJob{files[i], dumps[i]}, options, payload);
    });

    std::string refused_output;  // the first a worker met
    for (std::size_t i = 0; i < files.size(); ++i) {
        BatchResult& r = results[i];
        r.path = files[i];
        const WorkOutcome& o = outcomes[i];
        bool decoded = false;
        if (o.done && o.payload.size() >= 8) {
            std::uint64_t n;
            // Copied rather than cast, since the length can start at an unaligned address.
            std::memcpy(&n, o.payload.data() + o.payload.size() - 8, 8);
            // Keeps the subtraction below from wrapping. With a payload of 1000 bytes and n = 200,
            // 992 >= 200 holds, the document takes bytes 0 to 791 and the JSON starts at 792.
            if (o.payload.size() - 8 >= n) {
                const std::size_t ast_size = o.payload.size() - 8 - static_cast<std::size_t>(n);
                try {
                    platform::Json meta = platform::read_json(o.payload.substr(ast_size, n));
                    r.read_error = meta.at("read_error").get<std::string>();
                    // The worker's own record of files read ends with its process, so the parent
                    // repeats it for its later output checks.
                    for (const platform::Json& input : meta.at("inputs")) note_input_file(input.get<std::string>());
                    // First by position in `files`, not by the time the workers finished.
                    if (refused_output.empty()) refused_output = meta.at("refused_output").get<std::string>();
                    const platform::Json& res = meta.at("result");
                    if (!res.is_null()) {
                        BatchParse p;
                        p.success = res.at("success").get<bool>();
                        p.has_ast = res.at("has_ast").get<bool>();
                        p.program_name = res.at("program_name").get<std::string>();
                        p.errors = res.at("errors").get<std::vector<std::string>>();
                        p.warnings = res.at("warnings").get<std::vector<std::string>>();
                        if (!res.at("statistics").is_null()) p.statistics = res.at("statistics");
                        // Only a view is stored; the storage handle beside it keeps the bytes
                        // valid after `outcomes` is gone.
                        if (p.has_ast) p.ast_text = SharedText(o.payload.substr(0, ast_size), outcomes.storage());
                        r.result = std::move(p);
                    }
                    if (!meta.at("profiling").is_null()) r.profiling = meta.at("profiling");
                    // Set last, so an exception at any step above leaves the message counted as
                    // unusable.
                    decoded = true;
                } catch (const std::exception&) {
                    decoded = false;
                }
            }
        }
        if (!decoded) {
            // The worker gave no usable message: a failed parse with the
            // reason as its one error.
            r.read_error.clear();
            r.profiling.reset();
            BatchParse p;
            p.errors.push_back(o.done ? "worker process sent an unreadable result for this file" : o.failure);
            r.result = std::move(p);
        }
    }
    // Raised only after every message has been read, and it ends the whole run instead of marking
    // one file as failed.
    if (!refused_output.empty()) fail_usage(refused_output);
    return results;
}

}  // namespace trellan::cli
