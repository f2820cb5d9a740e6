#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "models/picture_clause.h"

namespace {

using trellan::models::PictureClause;
using trellan::models::SourceLocation;

const std::vector<std::string>& typical_pictures() {
    static const std::vector<std::string> pictures = {
        "X(30)",     "9(5)",          "S9(7)V99",   "S9(4)",        "ZZ,ZZ9.99", "$$$,$$9.99CR",
        "9(3)V9(2)", "X",             "-ZZ,ZZ9.99", "S9(9)",        "99/99/99",  "N(10)",
        "XXX",       "S999P(2)",      "A(20)",      "+9(3).99",     "ZZ9",       "9",
    };
    return pictures;
}

// One PictureClause per iteration: the whole analysis and validation.
void BM_PictureTypical(benchmark::State& state) {
    const auto& pictures = typical_pictures();
    const SourceLocation loc(1, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        PictureClause pic(pictures[i], loc);
        benchmark::DoNotOptimize(pic.size);
        if (++i == pictures.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureTypical);

void BM_PictureSingle(benchmark::State& state, const char* picture) {
    const SourceLocation loc(1, 1);
    const std::string text(picture);
    for (auto _ : state) {
        PictureClause pic(text, loc);
        benchmark::DoNotOptimize(pic.size);
    }
}
BENCHMARK_CAPTURE(BM_PictureSingle, alphanumeric, "X(30)");
BENCHMARK_CAPTURE(BM_PictureSingle, signed_decimal, "S9(7)V99");
BENCHMARK_CAPTURE(BM_PictureSingle, numeric_edited, "$$$,$$9.99CR");
BENCHMARK_CAPTURE(BM_PictureSingle, huge_count, "X(999999999999)");

}  // namespace
