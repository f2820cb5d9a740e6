// Cost of an instrumentation scope with profiling off and on.
#include <benchmark/benchmark.h>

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
