// The dynamic CALL target tracker over the parsed NIST corpus and over
// generated programs of n chained MOVEs ending in a dynamic CALL, and the
// recursion risk analysis over the corpus and over programs of many GO TO
// cycles (trees and flow reports made outside the timing). Items are
// statements: the time per statement must stay flat.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <vector>
#include <string>

#include "analysis/dynamic_calls.h"
#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_CallTargetsCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    for (auto _ : state)
        for (const auto& program : corpus.programs) analysis::DynamicCallAnalyzer().analyze(*program);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.statements));
}
BENCHMARK(BM_CallTargetsCorpus)->Unit(benchmark::kMillisecond);

// n MOVEs passing a program name along a chain of 1,000 names, with a
// literal every tenth statement and a dynamic CALL every hundredth.
std::unique_ptr<models::CobolProgram> move_chain(int n) {
    std::string s =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CHAIN.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  N0 PIC X(8) VALUE 'START'.\n";
    for (int i = 1; i < 1000; ++i) s += "       01  N" + std::to_string(i) + " PIC X(8).\n";
    s += "       PROCEDURE DIVISION.\n       MAIN-PARA.\n";
    for (int i = 0; i < n; ++i) {
        const std::string from = "N" + std::to_string(i % 1000), to = "N" + std::to_string((i + 1) % 1000);
        if (i % 100 == 99)
            s += "           CALL " + to + ".\n";
        else if (i % 10 == 9)
            s += "           MOVE 'PGM" + std::to_string(i % 50) + "' TO " + to + ".\n";
        else
            s += "           MOVE " + from + " TO " + to + ".\n";
    }
    s += "           GOBACK.\n";
    auto result = parsers::parse_cobol(s, std::string("CHAIN.cbl"));
    return std::move(result.ast);
}

void BM_CallTargetsMoveChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto program = move_chain(n);
    for (auto _ : state) analysis::DynamicCallAnalyzer().analyze(*program);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CallTargetsMoveChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The risk analysis over the corpus, each program's flow report made
// beforehand (the subcommand makes it once and hands it over).
void BM_RecursionRiskCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::vector<analysis::program_flow::ProgramFlowReport> flows;
    for (const auto& program : corpus.programs) flows.push_back(analysis::program_flow::ProgramFlowAnalyzer().analyze(*program));
    for (auto _ : state)
        for (std::size_t i = 0; i < corpus.programs.size(); ++i)
            benchmark::DoNotOptimize(analysis::RecursionRiskAnalyzer().analyze(*corpus.programs[i], &flows[i]));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.statements));
}
BENCHMARK(BM_RecursionRiskCorpus)->Unit(benchmark::kMillisecond);

// n two-paragraph GO TO loops, every other one with a way out; items are
// statements.
std::unique_ptr<models::CobolProgram> goto_loops(int n) {
    std::string s = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LOOPS.\n       PROCEDURE DIVISION.\n";
    for (int i = 0; i < n; ++i) {
        const std::string a = "A-" + std::to_string(i), b = "B-" + std::to_string(i);
        s += "       " + a + ".\n           GO TO " + b + ".\n       " + b + ".\n";
        if (i % 2) s += "           GO TO DONE-PARA.\n";
        s += "           GO TO " + a + ".\n";
    }
    s += "       DONE-PARA.\n           STOP RUN.\n";
    auto result = parsers::parse_cobol(s, std::string("LOOPS.cbl"));
    return std::move(result.ast);
}

void BM_RecursionRiskCycles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto program = goto_loops(n);
    const auto flow = analysis::program_flow::ProgramFlowAnalyzer().analyze(*program);
    const auto statements = static_cast<std::int64_t>(program->get_all_statements()->size());
    for (auto _ : state) benchmark::DoNotOptimize(analysis::RecursionRiskAnalyzer().analyze(*program, &flow));
    state.SetItemsProcessed(state.iterations() * statements);
    state.counters["cycles"] = static_cast<double>(flow.cycle_details.size());
}
BENCHMARK(BM_RecursionRiskCycles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
