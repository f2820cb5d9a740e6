// Unused data items: the analysis over every parsed NIST program (parsing
// not timed), and over generated programs of 10,000 and 100,000 data items,
// a tenth of which form one REDEFINES chain that usage runs along against
// the declaration order (each link redefines the item declared before it,
// and only the last link is referenced).
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/unused_variables.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

// The declared items of the parsed corpus, counted once.
std::size_t corpus_items() {
    static const std::size_t items = [] {
        std::size_t n = 0;
        for (const auto& program : trellan_bench::parsed_corpus().programs)
            n += analysis::collect_declared_items(*program).size();
        return n;
    }();
    return items;
}

void BM_UnusedVariablesCorpus(benchmark::State& state) {
    const trellan_bench::ParsedCorpus& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const analysis::UnusedVariableAnalyzer analyzer;
    for (auto _ : state) {
        for (const auto& program : corpus.programs) benchmark::DoNotOptimize(analyzer.analyze(*program));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(corpus.bytes));
    state.counters["items/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(corpus_items()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnusedVariablesCorpus)->Unit(benchmark::kMillisecond);

// A program of `items` data items: records of a group and four elementary
// items (one in four referenced by a MOVE), then the chain of items / 10
// level-01 items.
std::string generated_program(int items) {
    const int chain = items / 10;
    std::string s = "IDENTIFICATION DIVISION.\nPROGRAM-ID. GEN.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n";
    std::string statements;
    int made = 0;
    for (int r = 0; made + 5 <= items - chain; ++r) {
        const std::string rec = "REC-" + std::to_string(r);
        s += "01 " + rec + ".\n 05 " + rec + "-G.\n";
        for (int f = 0; f < 3; ++f) s += "  10 " + rec + "-F" + std::to_string(f) + " PIC X(4).\n";
        made += 5;
        if (r % 4 == 0) statements += "    MOVE SPACES TO " + rec + "-F1\n";
    }
    for (int i = 0; i < chain; ++i) {
        s += "01 CHAIN-" + std::to_string(i);
        if (i > 0) s += " REDEFINES CHAIN-" + std::to_string(i - 1);
        s += " PIC X(8).\n";
    }
    statements += "    DISPLAY CHAIN-" + std::to_string(chain - 1) + "\n";
    return s + "PROCEDURE DIVISION.\nMAIN-PARA.\n" + statements + "    STOP RUN.\n";
}

const models::CobolProgram& generated(int items) {
    static trellan_bench::GeneratedPrograms programs(generated_program, nullptr, true);
    return *programs.get(items);
}

void BM_UnusedVariablesGenerated(benchmark::State& state) {
    const models::CobolProgram& program = generated(static_cast<int>(state.range(0)));
    const std::size_t items = analysis::collect_declared_items(program).size();
    const analysis::UnusedVariableAnalyzer analyzer;
    std::int64_t referenced = 0;
    for (auto _ : state) {
        const analysis::UnusedVariableReport report = analyzer.analyze(program);
        referenced = report.referenced_variables;
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
    state.counters["referenced"] = static_cast<double>(referenced);
}
BENCHMARK(BM_UnusedVariablesGenerated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
