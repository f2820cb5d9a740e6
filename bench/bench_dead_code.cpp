// The dead code analysis over the parsed NIST corpus (parsing not timed),
// and over generated programs of 10,000 and 100,000 paragraphs, whose time
// per paragraph shows whether the analysis stays linear.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/dead_code.h"
#include "analysis/program_flow/control_model.h"
#include "analysis/program_flow/program_flow.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

// Procedures inventoried over the corpus, counted once.
std::size_t corpus_procedures() {
    static const std::size_t count = [] {
        std::size_t n = 0;
        for (const auto& program : trellan_bench::parsed_corpus().programs)
            n += static_cast<std::size_t>(analysis::DeadCodeAnalyzer().analyze(*program).total_procedures);
        return n;
    }();
    return count;
}

void BM_DeadCodeCorpus(benchmark::State& state) {
    const trellan_bench::ParsedCorpus& corpus = trellan_bench::parsed_corpus();
    const std::size_t procedures = corpus_procedures();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    for (auto _ : state) {
        for (const auto& program : corpus.programs) {
            analysis::DeadCodeReport report = analysis::DeadCodeAnalyzer().analyze(*program);
            benchmark::DoNotOptimize(report);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(procedures * state.iterations()));
}
BENCHMARK(BM_DeadCodeCorpus)->Unit(benchmark::kMillisecond);

// A program of `paragraphs` paragraphs in sections of 50: the first
// paragraph PERFORMs the whole list THRU its last paragraph; every
// paragraph PERFORMs the one two places on, tests a flag, and every
// seventh ends in STOP RUN, every eleventh in GO TO DEPENDING ON.
std::string generated_program(int paragraphs) {
    auto name = [](int i) { return "P" + std::to_string(1000000 + i); };
    std::string text;
    text.reserve(static_cast<std::size_t>(paragraphs) * 120);
    text +=
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. GENDEAD.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-FLAG PIC 9 VALUE 0.\n"
        "       01  WS-IX   PIC 9 VALUE 1.\n"
        "       PROCEDURE DIVISION.\n";
    for (int i = 0; i < paragraphs; ++i) {
        if (i % 50 == 0) text += "       S" + std::to_string(1000000 + i / 50) + " SECTION.\n";
        text += "       " + name(i) + ".\n";
        if (i == 0) text += "           PERFORM " + name(1) + " THRU " + name(paragraphs - 1) + ".\n";
        if (i + 2 < paragraphs) text += "           PERFORM " + name(i + 2) + ".\n";
        text += "           IF WS-FLAG = 1 MOVE 0 TO WS-FLAG END-IF.\n";
        if (i % 11 == 10 && i + 1 < paragraphs)
            text += "           GO TO " + name(i + 1) + " " + name(i - 1) + " DEPENDING ON WS-IX.\n";
        if (i % 7 == 6) text += "           STOP RUN.\n";
    }
    return text;
}

trellan_bench::GeneratedPrograms& generated() {
    static trellan_bench::GeneratedPrograms programs(generated_program, "gendead.cbl", false);
    return programs;
}

// Runs `analyze` on the generated program of `state.range(0)` paragraphs.
template <class Analyze>
void run_on_generated(benchmark::State& state, Analyze analyze) {
    trellan_bench::time_over_generated(state, generated(), analyze);
}

void BM_DeadCodeParagraphs(benchmark::State& state) {
    run_on_generated(state, [](const models::CobolProgram& p) { return analysis::DeadCodeAnalyzer().analyze(p); });
}
BENCHMARK(BM_DeadCodeParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The control flow model alone (what dead-code and program-flow both read)
// on the same programs.
void BM_ControlFlowModelParagraphs(benchmark::State& state) {
    run_on_generated(state,
                     [](const models::CobolProgram& p) { return analysis::program_flow::build_control_flow_model(p); });
}
BENCHMARK(BM_ControlFlowModelParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A program of `paragraphs` paragraphs in sections of four that all bear
// the same four names (WRT, WRT-EXIT, CHK, CHK-EXIT): WRT PERFORMs CHK THRU
// CHK-EXIT, CHK leaves that range by GO TO WRT-EXIT of its own section
// (control goes on in the range WRT THRU WRT-EXIT that performed it), WRT
// PERFORMs WRT THRU WRT-EXIT of the next section by qualified names, and
// the main line ends in a PERFORM of a paragraph that stops the run.
std::string nested_exit_program(int paragraphs) {
    auto section = [](int k) { return "S" + std::to_string(1000000 + k); };
    auto range = [&](int k) {
        return "WRT OF " + section(k) + "\n                   THRU WRT-EXIT OF " + section(k);
    };
    const int sections = std::max(1, paragraphs / 4);
    std::string text;
    text.reserve(static_cast<std::size_t>(paragraphs) * 60);
    text +=
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. GENEXIT.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-FLAG PIC 9 VALUE 0.\n"
        "       PROCEDURE DIVISION.\n"
        "       MAIN-LINE SECTION.\n"
        "       M-1.\n"
        "           PERFORM " + range(0) + "\n"
        "           PERFORM FINISH.\n"
        "       M-2.\n"
        "           DISPLAY 'NEVER'.\n";
    for (int k = 0; k < sections; ++k) {
        text += "       " + section(k) + " SECTION.\n";
        text += "       WRT.\n           PERFORM CHK THRU CHK-EXIT\n";
        if (k + 1 < sections)
            text += "           IF WS-FLAG = 1\n               PERFORM " + range(k + 1) + "\n           END-IF.\n";
        else text += "           DISPLAY 'LAST'.\n";
        text += "       WRT-EXIT.\n           EXIT.\n";
        text += "       CHK.\n           IF WS-FLAG = 1 GO TO WRT-EXIT END-IF.\n";
        text += "       CHK-EXIT.\n           EXIT.\n";
    }
    text += "       FINISH-SECTION SECTION.\n       FINISH.\n           STOP RUN.\n";
    return text;
}

void BM_ControlFlowModelNestedExits(benchmark::State& state) {
    static trellan_bench::GeneratedPrograms programs(nested_exit_program, "genexit.cbl", false);
    trellan_bench::time_over_generated(state, programs, [](const models::CobolProgram& p) {
        return analysis::program_flow::build_control_flow_model(p);
    });
}
BENCHMARK(BM_ControlFlowModelNestedExits)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole program-flow report on the same programs.
void BM_ProgramFlowParagraphs(benchmark::State& state) {
    run_on_generated(state, [](const models::CobolProgram& p) {
        return analysis::program_flow::ProgramFlowAnalyzer().analyze(p);
    });
}
BENCHMARK(BM_ProgramFlowParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
