// The IMS DL/I analysis over the parsed NIST corpus, and over generated
// programs whose procedure holds n statements: MOVEs of function codes and
// segment names into SSAs, and a DL/I call after every few of them (trees
// parsed outside the timing). Items are statements: the time per statement
// must stay flat.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>

#include "analysis/ims_dli.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_ImsDliCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    for (auto _ : state) {
        for (const auto& program : corpus.programs) {
            analysis::IMSSegmentAnalyzer analyzer;
            auto calls = analyzer.analyze(*program);
            benchmark::DoNotOptimize(analyzer.get_all_segment_names(calls));
            benchmark::DoNotOptimize(analyzer.get_entry_points(*program));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.statements));
}
BENCHMARK(BM_ImsDliCorpus)->Unit(benchmark::kMillisecond);

// A batch program of `n` procedure statements: 100 SSA groups and function
// codes, MOVEs into them, and a CBLTDLI call every fourth statement.
std::unique_ptr<models::CobolProgram> generated_program(int n) {
    std::string s =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DLIGEN.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n";
    for (int i = 0; i < 100; ++i) {
        const std::string k = std::to_string(i);
        s += "       01  FUNC-" + k + " PIC X(4) VALUE 'GU'.\n";
        s += "       01  SSA-" + k + ".\n           05  SSA-SEG-" + k + " PIC X(8) VALUE 'SEG" + k + "'.\n";
        s += "           05  FILLER PIC X VALUE SPACE.\n";
    }
    s += "       LINKAGE SECTION.\n       01  DB-PCB PIC X(40).\n       01  IO-AREA PIC X(100).\n";
    s += "       PROCEDURE DIVISION.\n       MAIN-PARA.\n           ENTRY 'DLITCBL' USING DB-PCB.\n";
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i % 100);
        switch (i % 4) {
            case 0: s += "           MOVE 'GN' TO FUNC-" + k + ".\n"; break;
            case 1: s += "           MOVE 'ROOT" + k + "' TO SSA-SEG-" + k + ".\n"; break;
            case 2: s += "           MOVE SSA-" + k + " TO SSA-" + std::to_string((i + 1) % 100) + ".\n"; break;
            default:
                s += "           CALL 'CBLTDLI' USING FUNC-" + k + " DB-PCB IO-AREA SSA-" + k + ".\n";
        }
    }
    s += "           GOBACK.\n";
    auto result = parsers::parse_cobol(s, std::string("DLIGEN.cbl"));
    result.ast->get_all_statements();
    return std::move(result.ast);
}

void BM_ImsDliGenerated(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto program = generated_program(n);
    for (auto _ : state) {
        analysis::IMSSegmentAnalyzer analyzer;
        auto calls = analyzer.analyze(*program);
        benchmark::DoNotOptimize(analyzer.get_all_segment_names(calls));
        benchmark::DoNotOptimize(analyzer.get_entry_points(*program));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImsDliGenerated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
