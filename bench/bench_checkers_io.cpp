// The I/O sequence check over the parsed NIST corpus (parsing not timed),
// and over generated programs of 2,000 to 100,000 paragraphs, each opening,
// reading, writing and closing files and performing the next paragraph (or
// leaving a nested PERFORM range by GO TO): the time of the larger against
// the smaller shows whether the walk stays linear.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <algorithm>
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

// The divisions up to WORKING-STORAGE of program `id`, whose four input
// files IN0 to IN3 and one output file OUT-FILE have records of 80 bytes.
std::string four_inputs_one_output(const std::string& id) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. " + id + ".\n"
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
        "       01  OUT-REC PIC X(80).\n";
    return text;
}

// Four input files and one output file; paragraph i opens input file i % 4,
// reads it in an inline loop, writes the report when a flag is set, closes
// the input and PERFORMs paragraph i + 1, into which it also falls through.
std::string generated_program(int paragraphs) {
    auto name = [](int i) { return "P" + std::to_string(1000000 + i); };
    std::string text;
    text.reserve(static_cast<std::size_t>(paragraphs) * 300);
    text += four_inputs_one_output("GENIO");
    text +=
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

void BM_IOSequenceGenerated(benchmark::State& state) {
    static trellan_bench::GeneratedPrograms programs(generated_program, "genio.cbl", false);
    trellan_bench::time_over_generated(state, programs, [](const models::CobolProgram& program) {
        return analysis::IOSequenceAnalyzer().analyze(program);
    });
}
BENCHMARK(BM_IOSequenceGenerated)->Arg(2000)->Arg(4000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Groups of five paragraphs over four input files and one output file:
// W PERFORMs C THRU C-EXIT, which opens and reads a file and, when a flag
// is set, closes it and leaves by GO TO W-EXIT (the end of the enclosing
// range, which returns from W's own PERFORM), or falls into C-CLOSE; W then
// writes the report and PERFORMs the next group's W THRU W-EXIT.
std::string nested_exit_program(int paragraphs) {
    const int groups = std::max(1, paragraphs / 5);
    auto name = [](const char* prefix, int i) { return prefix + std::to_string(1000000 + i); };
    std::string text;
    text.reserve(static_cast<std::size_t>(groups) * 600);
    text += four_inputs_one_output("GENNEST");
    text +=
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-FLAG PIC 9 VALUE 0.\n"
        "       PROCEDURE DIVISION.\n"
        "       MAIN-PARA.\n"
        "           OPEN OUTPUT OUT-FILE\n"
        "           PERFORM " + name("W", 0) + " THRU " + name("W", 0) + "-EXIT\n"
        "           CLOSE OUT-FILE\n"
        "           STOP RUN.\n";
    for (int i = 0; i < groups; ++i) {
        const std::string f = "IN" + std::to_string(i % 4);
        const std::string w = name("W", i), c = name("C", i);
        text += "       " + w + ".\n";
        text += "           PERFORM " + c + " THRU " + c + "-EXIT\n";
        text += "           WRITE OUT-REC";
        if (i + 1 < groups) text += "\n           PERFORM " + name("W", i + 1) + " THRU " + name("W", i + 1) + "-EXIT";
        text += ".\n       " + w + "-EXIT.\n           EXIT.\n";
        text += "       " + c + ".\n";
        text += "           OPEN INPUT " + f + "\n";
        text += "           READ " + f + " AT END MOVE 1 TO WS-FLAG END-READ\n";
        text += "           IF WS-FLAG = 1 CLOSE " + f + " GO TO " + w + "-EXIT END-IF.\n";
        text += "       " + c + "-CLOSE.\n           CLOSE " + f + ".\n";
        text += "       " + c + "-EXIT.\n           EXIT.\n";
    }
    return text;
}

void BM_IOSequenceNestedExits(benchmark::State& state) {
    static trellan_bench::GeneratedPrograms programs(nested_exit_program, "gennest.cbl", false);
    trellan_bench::time_over_generated(state, programs, [](const models::CobolProgram& program) {
        return analysis::IOSequenceAnalyzer().analyze(program);
    });
}
BENCHMARK(BM_IOSequenceNestedExits)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
