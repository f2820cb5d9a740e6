// Parser facade throughput: parse_cobol (text passes, lexing, division
// parsers) over every program of the NIST corpus. Reports bytes/s.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parsers/parser.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& parse_corpus() { return trellan_bench::corpus_texts(); }

void BM_ParseCorpus(benchmark::State& state) {
    const auto& texts = parse_corpus();
    // Returning before the loop reports an error instead of timing an empty loop.
    if (texts.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // Size of one pass over the corpus, added up outside the loop; the total is this times the
    // iteration count.
    std::size_t bytes = 0;
    for (const auto& t : texts) bytes += t.size();
    for (auto _ : state) {
        for (const auto& t : texts) {
            // The result lives for one text, so freeing its tree is part of the measured time.
            auto r = trellan::parsers::parse_cobol(t);
            benchmark::DoNotOptimize(r.ast.get());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
