// The redundancy analysis over the parsed NIST corpus (parsing not timed):
// the clone search alone (the fingerprints and the grouping, without the
// dead code and unused data item analyses that analyze also runs) and the
// whole analysis; and the clone search over generated programs of 10,000
// and 100,000 paragraphs, many of them clones of either type, whose time
// per statement shows whether the search stays linear.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/redundancy.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_RedundancyCloneSearchCorpus(benchmark::State& state) {
    const trellan_bench::ParsedCorpus& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    for (auto _ : state) {
        for (const auto& program : corpus.programs) {
            if (const models::CobolDivision* proc = program->procedure_division()) {
                auto groups = analysis::RedundancyAnalyzer::_find_clone_groups(*proc, 3);
                benchmark::DoNotOptimize(groups);
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_RedundancyCloneSearchCorpus)->Unit(benchmark::kMillisecond);

void BM_RedundancyAnalyzeCorpus(benchmark::State& state) {
    trellan_bench::time_over_parsed_corpus(state, [](models::CobolProgram& program) { return analysis::RedundancyAnalyzer().analyze(program); });
}
BENCHMARK(BM_RedundancyAnalyzeCorpus)->Unit(benchmark::kMillisecond);

// A program of `paragraphs` paragraphs in sections of 50, by turns: a
// verbatim copy of one body (Type-1), the same body over other names
// (Type-2), a body of its own (a literal that no other paragraph has), and
// an inline PERFORM around an EVALUATE and an IF.
std::string generated_program(int paragraphs) {
    std::string text;
    text.reserve(static_cast<std::size_t>(paragraphs) * 200);
    text +=
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. GENCLONE.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-A PIC 9(6).\n"
        "       01  WS-B PIC 9(6).\n"
        "       PROCEDURE DIVISION.\n";
    for (int i = 0; i < paragraphs; ++i) {
        if (i % 50 == 0) text += "       S" + std::to_string(1000000 + i / 50) + " SECTION.\n";
        text += "       P" + std::to_string(1000000 + i) + ".\n";
        const std::string k = std::to_string(i % 97);
        switch (i % 4) {
            case 0:
                text +=
                    "           MOVE WS-A TO WS-B\n"
                    "           ADD 1 TO WS-A\n"
                    "           COMPUTE WS-B = WS-A * 2 + WS-B\n"
                    "           DISPLAY 'A ' WS-A.\n";
                break;
            case 1:
                text += "           MOVE X" + k + " TO Y" + k + "\n";
                text += "           ADD 1 TO X" + k + "\n";
                text += "           COMPUTE Y" + k + " = X" + k + " * 2 + Y" + k + "\n";
                text += "           DISPLAY 'A ' X" + k + ".\n";
                break;
            case 2:
                text += "           MOVE " + std::to_string(i) + " TO WS-A\n";
                text += "           DISPLAY 'B ' WS-A.\n";
                break;
            default:
                text +=
                    "           PERFORM UNTIL WS-A > 9\n"
                    "             EVALUATE WS-B\n"
                    "               WHEN 1 ADD 1 TO WS-A\n"
                    "               WHEN OTHER\n"
                    "                 IF WS-A = 2 MOVE 0 TO WS-B ELSE ADD 2 TO WS-A END-IF\n"
                    "             END-EVALUATE\n"
                    "           END-PERFORM.\n";
                break;
        }
    }
    return text;
}

struct Generated {
    std::unique_ptr<models::CobolProgram> program;
    std::size_t statements = 0;
};

const Generated& generated(int paragraphs) {
    static std::map<int, Generated> programs;
    Generated& slot = programs[paragraphs];
    if (!slot.program) {
        parsers::ParserOptions options;
        options.filename = "genclone.cbl";
        options.free_form = false;
        auto result = parsers::parse_cobol(generated_program(paragraphs), options);
        slot.program = std::move(result.ast);
        if (slot.program) slot.statements = slot.program->get_all_statements()->size();
    }
    return slot;
}

void BM_RedundancyCloneSearchParagraphs(benchmark::State& state) {
    const int paragraphs = static_cast<int>(state.range(0));
    const Generated& g = generated(paragraphs);
    const models::CobolDivision* proc = g.program ? g.program->procedure_division() : nullptr;
    if (!proc) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    for (auto _ : state) {
        auto groups = analysis::RedundancyAnalyzer::_find_clone_groups(*proc, 3);
        benchmark::DoNotOptimize(groups);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(g.statements) * state.iterations());
}
BENCHMARK(BM_RedundancyCloneSearchParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
