// What one trellan process pays around the parse: building the command-line
// parser, and (batch) handing the workers' documents on to the parent and
// writing the result document.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/app.h"
#include "cli/batch_command.h"
#include "cli/batch_pool.h"
#include "cli/output.h"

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

}  // namespace
