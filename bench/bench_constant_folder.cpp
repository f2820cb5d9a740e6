// The constant folder (ConstantFolder::fold) over trees parsed and indexed
// outside the timing: every program of the NIST corpus, seeded with each
// field's VALUE, and generated programs of about 10,000 statements
// (PERFORMs, MOVE, COMPUTE, IF, loops) and ten times that (the time per
// statement should stay flat).
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>
#include <vector>

#include "fixtures/constant_folder.h"
#include "models/program.h"
#include "parsers/parser.h"
#include "records/layout_index.h"

namespace {

using trellan::fixtures::ConstantFolder;
using trellan::fixtures::ConstantFoldResult;
using trellan::records::ProgramLayoutIndex;

// The index sits behind a pointer so that it keeps its address while the vector of these entries
// grows and moves them.
struct Seeded {
    std::unique_ptr<ProgramLayoutIndex> index;
    ConstantFolder::Seeds seeds;
};

// Built on the first call and kept until exit. One entry is added per corpus program, in the
// corpus's order, so entry i belongs to program i; the benchmark relies on that to pair the two
// lists.
const std::vector<Seeded>& corpus_seeded() {
    static const std::vector<Seeded> all = [] {
        std::vector<Seeded> out;
        for (const auto& program : trellan_bench::parsed_corpus().programs) {
            Seeded s;
            s.index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*program));
            // The index can list several fields under one name, so each seed is keyed by the
            // qualified name. A field without a VALUE clause gives no seed.
            for (const auto& [name, fields] : s.index->_name_index())
                for (const auto* rf : fields)
                    if (rf->description().value_clause)
                        s.seeds.emplace_back(rf->description().qualified_name(), *rf->description().value_clause);
            out.push_back(std::move(s));
        }
        return out;
    }();
    return all;
}

void BM_ConstantFolderCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // Fetched before the loop so that the indexing and seeding done by the first call stay out of
    // the measured time.
    const auto& seeded = corpus_seeded();
    for (auto _ : state) {
        for (std::size_t i = 0; i < corpus.programs.size(); ++i) {
            ConstantFoldResult r = ConstantFolder().fold(*corpus.programs[i], *seeded[i].index, seeded[i].seeds);
            benchmark::DoNotOptimize(r.known.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_ConstantFolderCorpus)->Unit(benchmark::kMillisecond);

// `scale` times 1,000 paragraphs of ten statements: the entry paragraph
// PERFORMs each once; each moves, computes, adds, tests and loops.
std::string generated_program(int scale) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. FOLDBNCH.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-A    PIC 9(9).\n"
        "       01  WS-B    PIC 9(9).\n"
        "       01  WS-C    PIC 9(9).\n"
        "       01  WS-I    PIC 9(4).\n"
        "       01  WS-T    PIC X(10).\n"
        "       PROCEDURE DIVISION.\n"
        "       MAIN-PARA.\n";
    const int paragraphs = 1000 * scale;
    // These PERFORMs share one sentence with the DISPLAY and STOP RUN below; the STOP RUN keeps
    // control from falling through into P-0.
    for (int p = 0; p < paragraphs; ++p) text += "           PERFORM P-" + std::to_string(p) + "\n";
    text += "           DISPLAY WS-A WS-B WS-C WS-T\n           STOP RUN.\n";
    for (int p = 0; p < paragraphs; ++p) {
        text += "       P-" + std::to_string(p) + ".\n";
        // Worked through, WS-A is 1, WS-B is 1 * 2 + 3 = 5 and WS-A becomes 2, so the IF holds and
        // WS-C is 5. The loop body runs for WS-I 1 and 2, taking WS-C to 7, and the last MOVE sets
        // it back to 5. That is nine statements; the entry paragraph's PERFORM is the tenth.
        text +=
            "           MOVE 1 TO WS-A\n"
            "           MOVE 'TEXT' TO WS-T\n"
            "           COMPUTE WS-B = WS-A * 2 + 3\n"
            "           ADD 1 TO WS-A\n"
            "           IF WS-A > 1\n"
            "               MOVE 5 TO WS-C\n"
            "           END-IF\n"
            "           PERFORM VARYING WS-I FROM 1 BY 1 UNTIL WS-I > 2\n"
            "               ADD 1 TO WS-C\n"
            "           END-PERFORM\n"
            "           MOVE WS-B TO WS-C.\n";
    }
    return text;
}

void BM_ConstantFolderGenerated(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    auto parsed = trellan::parsers::parse_cobol(generated_program(scale));
    if (!parsed.ast) {
        state.SkipWithError("generated program did not parse");
        return;
    }
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*parsed.ast);
    for (auto _ : state) {
        // The seeds are empty because no field of the generated program has a VALUE clause.
        ConstantFoldResult r = ConstantFolder().fold(*parsed.ast, index, {});
        benchmark::DoNotOptimize(r.known.data());
    }
    // The iteration count is widened first so that the whole product is 64-bit. Scale 10 gives 10
    // * 1000 * 10 = 100,000 items per iteration; the closing DISPLAY and STOP RUN are not counted.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10 * 1000 * scale);
}
BENCHMARK(BM_ConstantFolderGenerated)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
