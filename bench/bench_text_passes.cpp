// Speed of the text passes a parse runs ahead of the lexer, each on its own
// and all together, over the programs of the NIST corpus.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/fixed_format.h"
#include "preprocess/replace.h"

namespace tp = trellan::preprocess;
namespace platform = trellan::platform;

namespace {

const std::vector<std::string>& corpus() { return trellan_bench::corpus_texts(); }

// Runs `pass` over every program; bytes are the programs' source bytes.
template <class Pass>
void over_corpus(benchmark::State& state, Pass pass) {
    const std::vector<std::string>& programs = corpus();
    if (programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& p : programs) {
            pass(p);
            bytes += p.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_StripCompilerDirectivesCorpus(benchmark::State& state) {
    over_corpus(state, [](const std::string& p) { benchmark::DoNotOptimize(tp::strip_compiler_directives(p)); });
}
BENCHMARK(BM_StripCompilerDirectivesCorpus)->Unit(benchmark::kMillisecond);

void BM_SplitLinesCorpus(benchmark::State& state) {
    over_corpus(state, [](const std::string& p) { benchmark::DoNotOptimize(platform::split_lines(p)); });
}
BENCHMARK(BM_SplitLinesCorpus)->Unit(benchmark::kMillisecond);

void BM_NormalizeFixedFormatCorpus(benchmark::State& state) {
    over_corpus(state, [](const std::string& p) {
        std::vector<std::string> warnings;
        benchmark::DoNotOptimize(tp::normalize_fixed_format(platform::split_lines(p), warnings, true));
    });
}
BENCHMARK(BM_NormalizeFixedFormatCorpus)->Unit(benchmark::kMillisecond);

// Every program inside one >>IF, so that each of its lines goes through the
// directive pass (a text without ">>" is only copied).
void BM_ConditionalCompilationCorpus(benchmark::State& state) {
    const tp::SymbolTable symbols{{"DEBUG", "TRUE"}};
    over_corpus(state, [&](const std::string& p) {
        benchmark::DoNotOptimize(
            tp::preprocess_conditional_compilation(">>IF DEBUG DEFINED\n" + p + ">>END-IF\n", symbols));
    });
}
BENCHMARK(BM_ConditionalCompilationCorpus)->Unit(benchmark::kMillisecond);

// The passes in the order a parse runs them: directive blanking, the
// fixed-format check and normalisation, COPY blanking and REPLACE.
void BM_TextPassesCorpus(benchmark::State& state) {
    over_corpus(state, [](const std::string& p) {
        std::string text = tp::strip_compiler_directives(p);
        if (tp::_detect_fixed_format(text)) {
            std::vector<std::string> warnings;
            text = tp::normalize_fixed_format(platform::split_lines(text), warnings, true);
        }
        std::vector<std::string> warnings;
        text = tp::strip_unexpanded_copy_statements(text, &warnings);
        benchmark::DoNotOptimize(tp::apply_replace_statements(text, &warnings));
    });
}
BENCHMARK(BM_TextPassesCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
