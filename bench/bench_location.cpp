#include <benchmark/benchmark.h>

#include "models/source_location.h"

static void BM_LocationText(benchmark::State& state) {
    trellan::models::SourceLocation loc(1234, 56, 7);
    for (auto _ : state) benchmark::DoNotOptimize(loc.str());
}
BENCHMARK(BM_LocationText);
