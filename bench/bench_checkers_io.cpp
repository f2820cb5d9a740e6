// The I/O sequence check over the parsed NIST corpus (parsing not timed),
// and over generated programs of 2,000 and 4,000 paragraphs, each opening,
// reading, writing and closing files and performing the next paragraph:
// the time of the larger against the smaller shows whether the walk stays
// linear.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "analysis/io_sequence.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_IOSequenceCorpus(benchmark::State& state) {
    trellan_bench::time_over_parsed_corpus(state, [](models::CobolProgram& program) { return analysis::IOSequenceAnalyzer().analyze(program); });
}
BENCHMARK(BM_IOSequenceCorpus)->Unit(benchmark::kMillisecond);

// Four input files and one output file; paragraph i opens input file i % 4,
// reads it in an inline loop, writes the report when a flag is set, closes
// the input and PERFORMs paragraph i + 1, into which it also falls through.
std::string generated_program(int paragraphs) {
    auto name = [](int i) { return "P" + std::to_string(1000000 + i); };
    std::string text;
    text.reserve(static_cast<std::size_t>(paragraphs) * 300);
    text +=
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. GENIO.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n";
    for (int f = 0; f < 4; ++f) text += "           SELECT IN" + std::to_string(f) + " ASSIGN TO \"IN.DAT\".\n";
    text +=
        "           SELECT OUT-FILE ASSIGN TO \"OUT.DAT\".\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n";
    for (int f = 0; f < 4; ++f)
        text += "       FD  IN" + std::to_string(f) + ".\n       01  IN" + std::to_string(f) + "-REC PIC X(80).\n";
    text +=
        "       FD  OUT-FILE.\n"
        "       01  OUT-REC PIC X(80).\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-EOF PIC 9 VALUE 0.\n"
        "       01  WS-FLAG PIC 9 VALUE 0.\n"
        "       PROCEDURE DIVISION.\n"
        "       MAIN-PARA.\n"
        "           OPEN OUTPUT OUT-FILE.\n";
    for (int i = 0; i < paragraphs; ++i) {
        const std::string f = "IN" + std::to_string(i % 4);
        text += "       " + name(i) + ".\n";
        text += "           OPEN INPUT " + f + "\n";
        text += "           MOVE 0 TO WS-EOF\n";
        text += "           PERFORM UNTIL WS-EOF = 1\n";
        text += "               READ " + f + " AT END MOVE 1 TO WS-EOF END-READ\n";
        text += "               IF WS-FLAG = 1 WRITE OUT-REC FROM " + f + "-REC END-IF\n";
        text += "           END-PERFORM\n";
        text += "           CLOSE " + f + "\n";
        if (i + 1 < paragraphs) text += "           PERFORM " + name(i + 1) + ".\n";
        else text += "           CLOSE OUT-FILE\n           STOP RUN.\n";
    }
    return text;
}

const models::CobolProgram* generated(int paragraphs) {
    static trellan_bench::GeneratedPrograms programs(generated_program, "genio.cbl", false);
    return programs.get(paragraphs);
}

void BM_IOSequenceGenerated(benchmark::State& state) {
    const int paragraphs = static_cast<int>(state.range(0));
    const models::CobolProgram* program = generated(paragraphs);
    if (!program) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    for (auto _ : state) {
        analysis::IOSequenceReport report = analysis::IOSequenceAnalyzer().analyze(*program);
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(paragraphs) * state.iterations());
}
BENCHMARK(BM_IOSequenceGenerated)->Arg(2000)->Arg(4000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
