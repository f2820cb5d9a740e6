/*
 * Times two uses of a small source location: turning it into text, and storing it in a node's
 * compact form.
 */
#include <benchmark/benchmark.h>

#include "models/source_location.h"

static void BM_LocationText(benchmark::State& state) {
    trellan::models::SourceLocation loc(1234, 56, 7);
    for (auto _ : state) benchmark::DoNotOptimize(loc.str());
}
BENCHMARK(BM_LocationText);

// A node's compact location: stored from a location and read back whole.
static void BM_NodeLocationStoreAndRead(benchmark::State& state) {
    trellan::models::SourceLocation loc(1234, 56, 7);
    for (auto _ : state) {
        trellan::models::NodeLocation held(loc);
        // The compiler must assume held may change here, so the reads below stay real.
        benchmark::DoNotOptimize(held);
        benchmark::DoNotOptimize(held->line + held->column);
    }
}
BENCHMARK(BM_NodeLocationStoreAndRead);
