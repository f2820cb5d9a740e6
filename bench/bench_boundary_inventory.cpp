// The boundary inventory (BoundaryInventoryAnalyzer::analyze) over trees
// parsed and indexed outside the timing: every program of the NIST corpus,
// and generated programs of 10,000 READs of one file and 1,000 CALLs of one
// callee, and ten times that (the time per statement should stay flat).
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>
#include <vector>

#include "fixtures/boundary_inventory.h"
#include "models/program.h"
#include "parsers/parser.h"
#include "records/layout_index.h"

namespace {

using trellan::fixtures::BoundaryInventoryAnalyzer;
using trellan::fixtures::BoundaryReport;
using trellan::records::ProgramLayoutIndex;

// The index of every parsed corpus program, built once.
const std::vector<std::unique_ptr<ProgramLayoutIndex>>& corpus_indexes() {
    // Filled in the order of the corpus programs, so entry i describes program i. The corpus
    // benchmark walks both lists with one subscript and relies on this.
    static const std::vector<std::unique_ptr<ProgramLayoutIndex>> indexes = [] {
        std::vector<std::unique_ptr<ProgramLayoutIndex>> out;
        for (const auto& program : trellan_bench::parsed_corpus().programs)
            out.push_back(std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*program)));
        return out;
    }();
    return indexes;
}

void BM_BoundaryInventoryCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // Fetched before the timed loop, because the first call builds the index of each program.
    const auto& indexes = corpus_indexes();
    std::size_t boundaries = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the boundaries of one walk over the corpus and
        // does not grow with the number of iterations.
        boundaries = 0;
        for (std::size_t i = 0; i < corpus.programs.size(); ++i) {
            BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*corpus.programs[i], *indexes[i]);
            boundaries += report.boundaries.size();
            benchmark::DoNotOptimize(report.boundaries.data());
        }
    }
    state.counters["boundaries"] = static_cast<double>(boundaries);
    // The library divides these totals by the time of the whole run, so the size of one pass is
    // multiplied by the iterations.
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_BoundaryInventoryCorpus)->Unit(benchmark::kMillisecond);

// `scale` times 10,000 READs of one file (every other one INTO a group, with
// AT END) and 1,000 CALLs of SUBPGM with three arguments, 100 statements to
// a paragraph, and a LINKAGE parameter that the program reads.
std::string io_program(int scale) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. BNDBENCH.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO INDD FILE STATUS IS WS-ST.\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n"
        "       FD  IN-FILE.\n"
        "       01  IN-REC.\n"
        "           05  IN-ID   PIC 9(6).\n"
        "           05  IN-NAME PIC X(30).\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-ST   PIC XX.\n"
        "       01  WS-EOF  PIC X.\n"
        "       01  WS-AREA.\n"
        "           05  WS-ID   PIC 9(6).\n"
        "           05  WS-NAME PIC X(30).\n"
        "       01  WS-A    PIC X(10).\n"
        "       01  WS-B    PIC X(10).\n"
        "       01  WS-C    PIC S9(4) COMP.\n"
        "       LINKAGE SECTION.\n"
        "       01  LK-PARM PIC X(10).\n"
        "       PROCEDURE DIVISION USING LK-PARM.\n";
    // Only the sum of the two matters to the loop below. The mix comes from i % 11: at scale 1
    // there are 11,000 statements, and i = 10, 21, 32 and so on make exactly 1,000 of them CALLs.
    const int reads = 10000 * scale, calls = 1000 * scale;
    int n = 0;
    // Opens a new paragraph before statements 0, 100, 200 and so on, then adds the line. At scale
    // 1 this gives the paragraphs P0 to P109.
    auto statement = [&](const std::string& line) {
        if (n % 100 == 0) text += "       P" + std::to_string(n / 100) + ".\n";
        text += line;
        ++n;
    };
    for (int i = 0; i < reads + calls; ++i) {
        // The CALL test must come before the odd/even test. Statement 21 is odd and would
        // otherwise become a READ INTO. The CALLs fall on even and odd numbers equally, which
        // leaves 5,000 READs of each form at scale 1.
        if (i % 11 == 10)
            statement("           CALL 'SUBPGM' USING WS-A BY CONTENT WS-B WS-C.\n");
        else if (i % 2)
            statement("           READ IN-FILE INTO WS-AREA AT END MOVE 'Y' TO WS-EOF.\n");
        else
            statement("           READ IN-FILE.\n");
    }
    // Added directly and not through the lambda, so these lines join the last paragraph.
    text += "           MOVE LK-PARM TO WS-A.\n           GOBACK.\n";
    return text;
}

// The parameter is unused and is there to give the function the same signature as io_program,
// since both are handed to GeneratedPrograms. The three LINKAGE items match WS-A, WS-B and WS-C of
// the caller in order and picture. P-A and P-C are changed, while P-B is only read.
std::string callee_program(int) {
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. SUBPGM.\n"
           "       DATA DIVISION.\n"
           "       LINKAGE SECTION.\n"
           "       01  P-A PIC X(10).\n"
           "       01  P-B PIC X(10).\n"
           "       01  P-C PIC S9(4) COMP.\n"
           "       PROCEDURE DIVISION USING P-A P-B P-C.\n"
           "           MOVE P-B TO P-A.\n"
           "           ADD 1 TO P-C.\n"
           "           GOBACK.\n";
}

void BM_BoundaryInventoryReadsAndCalls(benchmark::State& state) {
    // Static, because the library may call this function several times for one argument while it
    // settles on an iteration count.
    static trellan_bench::GeneratedPrograms programs(io_program, nullptr, false);
    static trellan_bench::GeneratedPrograms callees(callee_program, nullptr, false);
    const int scale = static_cast<int>(state.range(0));
    trellan::models::CobolProgram* program = programs.get(scale);
    trellan::models::CobolProgram* callee = callees.get(1);
    if (!program || !callee) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*program);
    ProgramLayoutIndex callee_index = ProgramLayoutIndex::build(*callee);
    // Both maps hold plain pointers, so callee_index and the callee tree must outlive the loop.
    // The key has to be the name in the generated CALL 'SUBPGM'.
    const BoundaryInventoryAnalyzer::CalleeIndexes indexes = {{"SUBPGM", &callee_index}};
    const BoundaryInventoryAnalyzer::CalleeAsts asts = {{"SUBPGM", callee}};
    std::size_t boundaries = 0;
    for (auto _ : state) {
        BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*program, index, indexes, asts);
        boundaries = report.boundaries.size();
        benchmark::DoNotOptimize(report.boundaries.data());
    }
    state.counters["boundaries"] = static_cast<double>(boundaries);
    // The statement count comes from the parsed tree and not from the scale, so the rate is per
    // statement that the parser recorded.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program->get_all_statements()->size()));
}
// The two runs have 11,000 and 110,000 generated READs and CALLs. Comparing their items per second
// shows whether the cost per statement grows.
BENCHMARK(BM_BoundaryInventoryReadsAndCalls)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
