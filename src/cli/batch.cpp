#include "cli/batch.h"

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

WorkerFileHook worker_file_hook = nullptr;

// ---------------------------------------------------------------------------
// The work of one file

struct FileJob {
    std::string path;
    std::optional<std::string> dump_path;
};

std::string meta_message(const std::string& read_error, const BatchParse* parse,
                                 const std::optional<platform::Json>& profiling) {
    platform::Json meta = platform::Json::object();
    meta["read_error"] = read_error;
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

// The message of one file: the rendered program document, the JSON part,
// then the JSON part's length as u64; `ast_text` becomes the message.
std::string frame_message(const std::string& meta, std::string ast_text) {
    std::string out = std::move(ast_text);
    out.reserve(out.size() + meta.size() + 8);
    out += meta;
    const std::uint64_t n = meta.size();
    out.append(reinterpret_cast<const char*>(&n), 8);
    return out;
}

std::string parse_one(const FileJob& job, const BatchOptions& options) {
    if (worker_file_hook) worker_file_hook(job.path);

    std::string text, read_error;
    if (!read_text_file(job.path, options.encoding, text, read_error))
        return frame_message(meta_message(read_error, nullptr, std::nullopt), std::string());

    BatchParse parse;
    std::optional<platform::Json> profiling;
    std::string ast_text;
    try {
        std::vector<std::string> directive_warnings;
        if (options.symbols)
            text = preprocess::preprocess_conditional_compilation(text, *options.symbols, &directive_warnings);
        parsers::ParserOptions popts;
        popts.filename = job.path;
        popts.dialect = options.dialect;
        popts.error_recovery = options.error_recovery;
        ProfileSettings settings;
        settings.enabled = options.enable_profiling;
        settings.top_n = options.top_n;
        settings.prof_output = job.dump_path;
        auto [result, profile] = run_maybe_profiled(settings, [&] {
            return parse_program_text(text, popts, options.copybook_paths, options.expansion);
        });
        if (profile) profiling = profile->to_dict();
        parse.success = result.success;
        for (const auto& e : result.errors) parse.errors.push_back(parsers::error_text(e));
        parse.warnings = std::move(directive_warnings);
        parse.warnings.insert(parse.warnings.end(), result.warnings.begin(), result.warnings.end());
        if (result.statistics) parse.statistics = result.statistics->to_dict();
        if (result.ast) {
            parse.has_ast = true;
            parse.program_name = result.ast->program_name;
            // Room for the usual document of a program this size, so that
            // the text is not copied as it grows (see cmd_parse).
            ast_text.reserve(text.size() * (options.ast_indent ? 16 : 6) + 4096);
            platform::JsonTextSink sink(ast_text, options.ast_indent);
            result.ast->write_dict(sink);
            if (options.ast_indent) ast_text = indent_nested(ast_text, *options.ast_indent, options.ast_depth);
        }
    } catch (const std::exception& e) {
        parse = BatchParse{};
        parse.errors.push_back(e.what());
        ast_text.clear();
    }
    return frame_message(meta_message(std::string(), &parse, profiling), std::move(ast_text));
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
        if (base.empty() || base == "." || base == "..") base = "source";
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
        if (ec) fail("Cannot create profile output directory: " + os_error_text(ec.value(), *options.prof_output));
    }
    const std::vector<std::optional<std::string>> dumps =
        dump_paths(files, options.enable_profiling ? options.prof_output : std::nullopt);

    std::size_t workers = 0;
    if (options.workers) {
        if (*options.workers < 1) throw platform::ValueError("--workers must be at least 1");
        workers = static_cast<std::size_t>(*options.workers);
    } else {
        workers = std::max(1u, std::thread::hardware_concurrency());
    }

    WorkResults outcomes = run_in_workers(files.size(), workers, [&](std::size_t i) {
        return parse_one(FileJob{files[i], dumps[i]}, options);
    });

    for (std::size_t i = 0; i < files.size(); ++i) {
        BatchResult& r = results[i];
        r.path = files[i];
        const WorkOutcome& o = outcomes[i];
        bool decoded = false;
        if (o.done && o.payload.size() >= 8) {
            std::uint64_t n;
            std::memcpy(&n, o.payload.data() + o.payload.size() - 8, 8);
            if (o.payload.size() - 8 >= n) {
                const std::size_t ast_size = o.payload.size() - 8 - static_cast<std::size_t>(n);
                try {
                    platform::Json meta = platform::read_json(o.payload.substr(ast_size, n));
                    r.read_error = meta.at("read_error").get<std::string>();
                    const platform::Json& res = meta.at("result");
                    if (!res.is_null()) {
                        BatchParse p;
                        p.success = res.at("success").get<bool>();
                        p.has_ast = res.at("has_ast").get<bool>();
                        p.program_name = res.at("program_name").get<std::string>();
                        p.errors = res.at("errors").get<std::vector<std::string>>();
                        p.warnings = res.at("warnings").get<std::vector<std::string>>();
                        if (!res.at("statistics").is_null()) p.statistics = res.at("statistics");
                        if (p.has_ast) p.ast_text = SharedText(o.payload.substr(0, ast_size), outcomes.storage());
                        r.result = std::move(p);
                    }
                    if (!meta.at("profiling").is_null()) r.profiling = meta.at("profiling");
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
    return results;
}

}  // namespace trellan::cli
