// The complexity analysis and the health score over the parsed NIST corpus
// (parsing not timed), and over generated programs of 10,000 and 100,000
// paragraphs, whose time per statement shows whether both stay linear.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "analysis/complexity.h"
#include "analysis/technical_debt.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

// The work is handed to the shared corpus helper as a callback on one program. Each call makes its
// own temporary analyzer, so no analyzer object carries anything from one program to the next.
void BM_ComplexityCorpus(benchmark::State& state) {
    trellan_bench::time_over_parsed_corpus(state, [](models::CobolProgram& program) { return analysis::ComplexityAnalyzer().analyze(program); });
}
BENCHMARK(BM_ComplexityCorpus)->Unit(benchmark::kMillisecond);

void BM_HealthCorpus(benchmark::State& state) {
    trellan_bench::time_over_parsed_corpus(state, [](models::CobolProgram& program) { return analysis::TechnicalDebtAnalyzer().analyze(program); });
}
BENCHMARK(BM_HealthCorpus)->Unit(benchmark::kMillisecond);

// A program of `paragraphs` paragraphs in sections of 50, performed one
// after another from the first, by turns: a loop with an EVALUATE and a
// nested IF, a READ with its phrases and a COMPUTE, a GO TO to the next
// paragraph, and a plain copy of one body (clones of each other).
std::string generated_program(int paragraphs) {
    // The reserve is only an estimate of the final length. It spares the string repeated regrowth,
    // and a longer text still grows as usual.
    std::string text;
    text.reserve(static_cast<std::size_t>(paragraphs) * 220);
    // This prologue declares the file and the data items that the paragraph bodies below refer to.
    // A body that uses a new name needs its declaration here as well.
    text +=
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. GENQUAL.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n"
        "       FD  IN-FILE.\n"
        "       01  IN-REC PIC X(80).\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-A PIC 9(6).\n"
        "       01  WS-B PIC 9(6).\n"
        "       01  WS-EOF PIC X.\n"
        "       PROCEDURE DIVISION.\n";
    for (int i = 0; i < paragraphs; ++i) {
        // Integer division numbers the sections: paragraph 0 opens S1000000 and paragraph 50 opens
        // S1000001. Starting at 1000000 keeps the names at one width, so the length of a paragraph
        // does not depend on its position.
        if (i % 50 == 0) text += "       S" + std::to_string(1000000 + i / 50) + " SECTION.\n";
        text += "       P" + std::to_string(1000000 + i) + ".\n";
        const std::string next = "P" + std::to_string(1000000 + i + 1);
        // The four shapes come in equal shares when the count is a multiple of four: 10,000
        // paragraphs give 2,500 of each. Both sizes therefore have the same mix, and their times
        // per statement can be compared.
        switch (i % 4) {
            case 0:
                text +=
                    "           PERFORM UNTIL WS-A > 9 OR WS-EOF = 'Y'\n"
                    "             EVALUATE WS-B\n"
                    "               WHEN 1 ADD 1 TO WS-A\n"
                    "               WHEN OTHER\n"
                    "                 IF WS-A = 2 AND WS-B > 1 MOVE 0 TO WS-B ELSE ADD 2 TO WS-A END-IF\n"
                    "             END-EVALUATE\n"
                    "           END-PERFORM.\n";
                break;
            case 1:
                text +=
                    "           READ IN-FILE AT END MOVE 'Y' TO WS-EOF\n"
                    "             NOT AT END ADD 1 TO WS-A END-READ\n"
                    "           COMPUTE WS-B = WS-A * 2 + FUNCTION MAX(WS-A WS-B).\n";
                break;
            case 2:
                // The last paragraph has no successor to jump to. With a count of 7, P1000006
                // would otherwise name P1000007, which does not exist.
                if (i + 1 < paragraphs) text += "           GO TO " + next + ".\n";
                else text += "           STOP RUN.\n";
                break;
            default:
                text +=
                    "           MOVE WS-A TO WS-B\n"
                    "           ADD 1 TO WS-A\n"
                    "           DISPLAY 'A ' WS-A.\n";
                break;
        }
    }
    return text;
}

struct Generated {
    std::unique_ptr<models::CobolProgram> program;
    std::size_t statements = 0;
};

// Parses each size once and keeps the tree for later calls, because the library may call a
// benchmark function several times while it settles the iteration count. A std::map does not move
// its elements on insertion, so a returned reference stays valid when another size is added. After
// a failed parse the program stays null, and the next call tries again. There is no lock, so calls
// must come from one thread.
const Generated& generated(int paragraphs) {
    static std::map<int, Generated> programs;
    Generated& slot = programs[paragraphs];
    if (!slot.program) {
        parsers::ParserOptions options;
        options.filename = "genqual.cbl";
        options.free_form = false;
        auto result = parsers::parse_cobol(generated_program(paragraphs), options);
        slot.program = std::move(result.ast);
        if (slot.program) slot.statements = slot.program->get_all_statements()->size();
    }
    return slot;
}

void BM_ComplexityParagraphs(benchmark::State& state) {
    // The first call for a size generates and parses here, before the timed loop starts.
    const Generated& g = generated(static_cast<int>(state.range(0)));
    if (!g.program) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    for (auto _ : state) {
        // The report is made and destroyed inside the loop, so the time includes freeing it.
        analysis::ComplexityReport report = analysis::ComplexityAnalyzer().analyze(*g.program);
        benchmark::DoNotOptimize(report);
    }
    // Counting statements, not paragraphs, gives a rate that can be compared between sizes: if the
    // analysis is linear, the tenfold program takes about ten times as long at the same items per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(g.statements) * state.iterations());
}
BENCHMARK(BM_ComplexityParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HealthParagraphs(benchmark::State& state) {
    const Generated& g = generated(static_cast<int>(state.range(0)));
    if (!g.program) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    for (auto _ : state) {
        analysis::TechnicalDebtReport report = analysis::TechnicalDebtAnalyzer().analyze(*g.program);
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(g.statements) * state.iterations());
}
BENCHMARK(BM_HealthParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
