// Cost of an instrumentation scope with profiling off and on.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include "profiling/profiler.h"

namespace {

int scoped_work(int x) {
    TRELLAN_PROFILE_SCOPE("scoped_work");
    return x * 3 + 1;
}

int plain_work(int x) { return x * 3 + 1; }

}  // namespace

static void BM_ScopeOff(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = scoped_work(x));
}
BENCHMARK(BM_ScopeOff);

static void BM_NoScope(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = plain_work(x));
}
BENCHMARK(BM_NoScope);

static void BM_ScopeOn(benchmark::State& state) {
    trellan::profiling::ProfilerContext ctx(5);
    ctx.enter();
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = scoped_work(x));
    ctx.exit();
}
BENCHMARK(BM_ScopeOn);

// The parse of the NIST corpus with profiling off (the scopes in the lexer,
// text passes and parsers then cost one thread-local load and a branch
// each) and inside a profiling context (every scope timed). Build once
// more with -DTRELLAN_NO_PROFILE_SCOPES to compare the off case with a
// build without scopes (bench/README.md).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parsers/parser.h"

namespace {

const std::vector<std::pair<std::string, std::string>>& parse_corpus() {
    static const std::vector<std::pair<std::string, std::string>> texts = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& p : trellan_bench::corpus_programs()) out.emplace_back(p.name, p.text);
        return out;
    }();
    return texts;
}

void parse_all(benchmark::State& state, bool profiled) {
    const auto& texts = parse_corpus();
    if (texts.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const auto& [name, text] : texts) {
            trellan::parsers::ParserOptions options;
            options.filename = name;
            if (profiled) {
                trellan::profiling::ProfilerContext ctx(20);
                auto r = trellan::profiling::run_profiled(ctx, [&] { return trellan::parsers::parse_cobol(text, options); });
                benchmark::DoNotOptimize(r.ast.get());
            } else {
                auto r = trellan::parsers::parse_cobol(text, options);
                benchmark::DoNotOptimize(r.ast.get());
            }
            bytes += static_cast<std::int64_t>(text.size());
        }
    }
    state.SetBytesProcessed(bytes);
}

}  // namespace

static void BM_ParseCorpusProfilingOff(benchmark::State& state) { parse_all(state, false); }
BENCHMARK(BM_ParseCorpusProfilingOff)->Unit(benchmark::kMillisecond);

static void BM_ParseCorpusProfiled(benchmark::State& state) { parse_all(state, true); }
BENCHMARK(BM_ParseCorpusProfiled)->Unit(benchmark::kMillisecond);
