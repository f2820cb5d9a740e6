// Branch constraint extraction (ConstraintExtractor::extract) over trees
// parsed, indexed and inventoried outside the timing: every program of the
// NIST corpus, and generated programs of 10,000 and 100,000 statements (IF,
// EVALUATE and PERFORM UNTIL on the fields of the record a READ feeds);
// the time per statement should stay flat between the two sizes.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>
#include <vector>

#include "fixtures/boundary_inventory.h"
#include "fixtures/constraints.h"
#include "models/program.h"
#include "records/layout_index.h"

namespace {

using trellan::fixtures::BoundaryInventoryAnalyzer;
using trellan::fixtures::BoundaryReport;
using trellan::fixtures::ConstraintExtractor;
using trellan::fixtures::ConstraintReport;
using trellan::records::ProgramLayoutIndex;

// A non-null index means that both the index and the inventory were built; with a null index,
// boundaries must not be used.
struct Prepared {
    std::unique_ptr<ProgramLayoutIndex> index;
    BoundaryReport boundaries;
};

// The index and inventory of every parsed corpus program, built once (null
// index for a program whose records cannot be flattened).
const std::vector<Prepared>& corpus_prepared() {
    static const std::vector<Prepared> prepared = [] {
        std::vector<Prepared> out;
        for (const auto& program : trellan_bench::parsed_corpus().programs) {
            Prepared p;
            // Either step may throw. If the inventory fails after the index was built, the handler
            // drops the index again, so one null test tells readers to pass over the program.
            try {
                p.index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*program));
                p.boundaries = BoundaryInventoryAnalyzer().analyze(*program, *p.index);
            } catch (const std::exception&) {
                p.index.reset();
            }
            // Added even after a failure, because the benchmark finds the entry for program i at
            // position i; leaving one out would pair every later program with the wrong index.
            out.push_back(std::move(p));
        }
        return out;
    }();
    return prepared;
}

void BM_ConstraintsCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const auto& prepared = corpus_prepared();
    std::size_t branches = 0;
    for (auto _ : state) {
        // Reset on each pass so that the counter shows the branches of one pass over the corpus,
        // whatever number of iterations the library chooses.
        branches = 0;
        for (std::size_t i = 0; i < corpus.programs.size(); ++i) {
            if (!prepared[i].index) continue;
            // The extractor reads the program together with the index and inventory made from that
            // same program, so all three are taken at the same i.
            ConstraintReport report = ConstraintExtractor().extract(*corpus.programs[i], *prepared[i].index,
                                                                    prepared[i].boundaries);
            branches += report.branches.size();
            benchmark::DoNotOptimize(report.branches.data());
        }
    }
    state.counters["branches"] = static_cast<double>(branches);
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_ConstraintsCorpus)->Unit(benchmark::kMillisecond);

// About `statements` statements, 100 to a paragraph: a READ loop on an
// end-of-file flag, then IFs, EVALUATEs and PERFORM UNTILs on the fields of
// the record the READ feeds, each with a MOVE in its arms.
std::string decisions_program(int statements) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. CONBENCH.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO INDD.\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n"
        "       FD  IN-FILE.\n"
        "       01  IN-REC.\n"
        "           05  IN-CODE PIC X.\n"
        "               88  IN-RETAIL VALUE 'R'.\n"
        "           05  IN-AMT  PIC S9(7)V99.\n"
        "           05  IN-NAME PIC X(30).\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-EOF  PIC X.\n"
        "       01  WS-OUT  PIC X(10).\n"
        "       PROCEDURE DIVISION.\n"
        "       P-READ.\n"
        "           OPEN INPUT IN-FILE\n"
        "           PERFORM UNTIL WS-EOF = 'Y'\n"
        "              READ IN-FILE AT END MOVE 'Y' TO WS-EOF END-READ\n"
        "           END-PERFORM.\n";
    // n counts the top-level statements and picks both the next shape and the paragraph breaks;
    // count also includes the statements nested in their arms and decides when to stop.
    int n = 0;
    int count = 0;
    // Adds one top-level statement, first opening a new paragraph when n is a multiple of 100: P0
    // at n = 0, P1 at n = 100. The weight is the number of statements in the lines, nested ones
    // included, and must be kept in step with the text passed in.
    auto statement = [&](const std::string& lines, int weight) {
        if (n % 100 == 0) text += "       P" + std::to_string(n / 100) + ".\n";
        text += lines;
        n += 1;
        count += weight;
    };
    // Four shapes in turn add 3 + 4 + 2 + 2 = 11 statements. For a request of 10,000, 909 rounds
    // reach 9,999 and one more IF ends the loop at 10,002, so the total can pass the request by a
    // few.
    while (count < statements) {
        switch (n % 4) {
            case 0:
                // Weight 3 is the IF and its two MOVEs. The condition joins a numeric and an
                // alphanumeric comparison with AND.
                statement("           IF IN-AMT > 100 AND IN-CODE = 'A'\n"
                          "              MOVE 'BIG' TO WS-OUT\n"
                          "           ELSE\n"
                          "              MOVE 'SMALL' TO WS-OUT\n"
                          "           END-IF\n",
                          3);
                break;
            case 1:
                // Weight 4 is the EVALUATE and its three MOVEs. The arms cover a single value, a
                // THRU range and OTHER.
                statement("           EVALUATE IN-CODE\n"
                          "              WHEN 'A' MOVE 'A' TO WS-OUT\n"
                          "              WHEN 'B' THRU 'D' MOVE 'B' TO WS-OUT\n"
                          "              WHEN OTHER MOVE 'X' TO WS-OUT\n"
                          "           END-EVALUATE\n",
                          4);
                break;
            case 2:
                // Weight 2 is the IF and its MOVE. IN-RETAIL is a condition name, true when
                // IN-CODE is 'R', so this branch tests IN-CODE without naming it.
                statement("           IF IN-RETAIL OR IN-NAME = SPACES\n"
                          "              MOVE 'R' TO WS-OUT\n"
                          "           END-IF\n",
                          2);
                break;
            default:
                // Weight 2 is the PERFORM and the MOVE in its body. The condition mixes a record
                // field with the end-of-file flag, which the READ sets.
                statement("           PERFORM UNTIL IN-AMT > 5 OR WS-EOF = 'Y'\n"
                          "              MOVE 'L' TO WS-OUT\n"
                          "           END-PERFORM\n",
                          2);
                break;
        }
    }
    text += "           STOP RUN.\n";
    return text;
}

void BM_ConstraintsDecisions(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; each size is then parsed only once. The object owns the programs, so the
    // pointer from get must not be deleted.
    static trellan_bench::GeneratedPrograms programs(decisions_program, nullptr, false);
    trellan::models::CobolProgram* program = programs.get(static_cast<int>(state.range(0)));
    if (!program) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*program);
    const BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*program, index);
    std::size_t branches = 0;
    for (auto _ : state) {
        ConstraintReport report = ConstraintExtractor().extract(*program, index, boundaries);
        // Assigned, not added, since each iteration extracts the same program; the counter reports
        // the branches of one extraction.
        branches = report.branches.size();
        benchmark::DoNotOptimize(report.branches.data());
    }
    state.counters["branches"] = static_cast<double>(branches);
    // Uses the length of the program's own statement walk, not the requested size, which the
    // generator only approximates and which leaves out the opening READ paragraph and the STOP
    // RUN.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program->get_all_statements()->size()));
}
BENCHMARK(BM_ConstraintsDecisions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
