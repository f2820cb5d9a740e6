// The Language Environment analysis over the parsed NIST corpus, and over
// generated programs whose procedure holds n statements: intrinsic function
// references in MOVE, COMPUTE and DISPLAY texts, static service CALLs and
// dynamic CALLs whose targets the tracker resolved (trees parsed and tracked
// outside the timing). Items are statements: the time per statement must
// stay flat.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>

#include "analysis/dynamic_calls.h"
#include "analysis/language_env.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_LanguageEnvCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const analysis::LanguageEnvironmentAnalyzer analyzer;
    for (auto _ : state) {
        for (const auto& program : corpus.programs) benchmark::DoNotOptimize(analyzer.analyze(*program));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.statements));
}
BENCHMARK(BM_LanguageEnvCorpus)->Unit(benchmark::kMillisecond);

// A program of `n` procedure statements, one kind after another: MOVE of a
// function result, COMPUTE with two functions, DISPLAY, a static service
// CALL and a dynamic CALL through a data name holding a service.
std::unique_ptr<models::CobolProgram> generated_program(int n) {
    std::string s =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LEGEN.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-SVC PIC X(8) VALUE 'CEEGMT'.\n       01  WS-NAME PIC X(20).\n"
        "       01  WS-LEN PIC 9(4).\n       01  WS-A PIC 9(4).\n       01  WS-B PIC 9(4).\n"
        "       01  WS-SECS COMP-2.\n       01  WS-FC PIC X(12).\n";
    s += "       PROCEDURE DIVISION.\n       MAIN-PARA.\n";
    for (int i = 0; i < n; ++i) {
        switch (i % 5) {
            case 0: s += "           MOVE FUNCTION UPPER-CASE (WS-NAME) TO WS-NAME.\n"; break;
            case 1: s += "           COMPUTE WS-LEN = FUNCTION MAX (WS-A WS-B) + FUNCTION LENGTH (WS-NAME).\n"; break;
            case 2: s += "           DISPLAY 'LEN ' WS-LEN FUNCTION-AREA.\n"; break;
            case 3: s += "           CALL 'CEEDATM' USING WS-SECS WS-NAME WS-FC.\n"; break;
            default: s += "           CALL WS-SVC USING WS-SECS WS-FC.\n";
        }
    }
    s += "           GOBACK.\n";
    auto result = parsers::parse_cobol(s, std::string("LEGEN.cbl"));
    analysis::DynamicCallAnalyzer().analyze(*result.ast);
    result.ast->get_all_statements();
    return std::move(result.ast);
}

void BM_LanguageEnvGenerated(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto program = generated_program(n);
    const analysis::LanguageEnvironmentAnalyzer analyzer;
    for (auto _ : state) benchmark::DoNotOptimize(analyzer.analyze(*program));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LanguageEnvGenerated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
