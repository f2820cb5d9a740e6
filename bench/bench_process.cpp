// What one trellan process pays around the parse: building the command-line
// parser, and (batch) handing the workers' documents on to the parent and
// writing the result document.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/app.h"
#include "cli/batch_command.h"
#include "cli/batch_pool.h"
#include "cli/output.h"
#include "bench_corpus.h"
#include "platform/json_sink.h"

namespace {

using namespace trellan::cli;

// The parser every command line used to build: every subcommand in full.
void BM_TopLevelParserFull(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(build_parser("0.1.0"));
}
BENCHMARK(BM_TopLevelParserFull);

// The parser a command line that names its subcommand builds.
void BM_TopLevelParserForParse(benchmark::State& state) {
    const std::vector<std::string> words{"parse", "prog.cbl", "--compact"};
    for (auto _ : state) benchmark::DoNotOptimize(build_parser_for("0.1.0", words));
}
BENCHMARK(BM_TopLevelParserForParse);

// 8 workers hand 96 payloads of the argument's size on to the parent (the
// worker's own work is a fill of the payload); bytes are the payloads'.
void BM_BatchPoolHandOff(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kItems = 96;
    for (auto _ : state) {
        WorkResults out = run_in_workers(kItems, 8, [&](std::size_t i, PayloadWriter& payload) {
            payload.append(std::string(size, static_cast<char>('a' + i % 26)));
        });
        benchmark::DoNotOptimize(out[kItems - 1].payload.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kItems * size));
}
BENCHMARK(BM_BatchPoolHandOff)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The result document of 382 files of 230 KB of program text each (about
// the NIST corpus's 88 MB), written piece by piece to a file in the
// temporary directory.
void BM_BatchDocumentWrite(benchmark::State& state) {
    std::vector<BatchResult> results(382);
    const std::string ast(230'000, 'x');
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i].path = "/corpus/PROG" + std::to_string(i) + ".CBL";
        results[i].result.emplace();
        results[i].result->success = true;
        results[i].result->has_ast = true;
        results[i].result->program_name = "PROG" + std::to_string(i);
        results[i].result->ast_text = ast;
    }
    BatchDocumentOptions options;
    options.compact = true;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("trellan_bench_batch_" + std::to_string(::getpid()) + ".json"))
            .string();
    for (auto _ : state) {
        DocumentOutput out(path);
        write_batch_document(results, options, [&](std::string_view piece) { out.write(piece); });
        out.finish();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * results.size() * ast.size()));
}
BENCHMARK(BM_BatchDocumentWrite)->Unit(benchmark::kMillisecond);

// The compact program documents of the first 60 corpus programs written to a
// file in the temporary directory: whole (the text built in one string, then
// written) and streamed (blocks go out as the sink fills them); the parse is
// done once, outside the loop.
void program_documents_to_file(benchmark::State& state, bool streamed) {
    std::vector<std::unique_ptr<trellan::models::CobolProgram>> programs;
    for (const auto& p : trellan_bench::corpus_programs()) {
        if (programs.size() == 60) break;
        trellan::parsers::ParseResult r = trellan::parsers::parse_cobol(p.text, trellan::parsers::ParserOptions{});
        if (r.ast) programs.push_back(std::move(r.ast));
    }
    if (programs.empty()) {
        state.SkipWithError("the corpus is absent");
        return;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("trellan_bench_doc_" + std::to_string(::getpid()) + ".json"))
            .string();
    std::int64_t bytes = 0;  // of one round
    for (const auto& program : programs) {
        std::string text;
        trellan::platform::JsonTextSink sink(text);
        program->write_dict(sink);
        bytes += static_cast<std::int64_t>(text.size());
    }
    for (auto _ : state) {
        for (const auto& program : programs) {
            if (streamed) {
                stream_document([&](trellan::platform::JsonSink& out) { program->write_dict(out); }, true, path);
            } else {
                std::string text;
                trellan::platform::JsonTextSink sink(text);
                program->write_dict(sink);
                write_document(std::move(text), path);
            }
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * bytes);
}
void BM_ProgramDocumentWhole(benchmark::State& state) { program_documents_to_file(state, false); }
void BM_ProgramDocumentStreamed(benchmark::State& state) { program_documents_to_file(state, true); }
BENCHMARK(BM_ProgramDocumentWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramDocumentStreamed)->Unit(benchmark::kMillisecond);

}  // namespace
