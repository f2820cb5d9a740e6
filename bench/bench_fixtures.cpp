// The fixture generator (ProgramFixtureGenerator::generate): every program
// of the NIST corpus with a tree, parsed, indexed and inventoried outside
// the timing; and reports of 100 and 1,000 READ boundaries of one record of
// 20 fields at 100 rows (the time per cell should stay flat, and near the
// value factory's own cost per cell).
#include <benchmark/benchmark.h>

#include "bench_corpus.h"
#include "bench_records.h"

#include <memory>
#include <string>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "generators/fixtures.h"
#include "models/program.h"
#include "parsers/parser.h"
#include "records/layout_index.h"

namespace {

using trellan::analysis::Boundary;
using trellan::analysis::BoundaryInventoryAnalyzer;
using trellan::analysis::BoundaryReport;
using trellan::generators::FixtureBundle;
using trellan::generators::ProgramFixtureGenerator;
using trellan::records::ProgramLayoutIndex;

struct Inventoried {
    std::vector<std::unique_ptr<ProgramLayoutIndex>> indexes;
    std::vector<BoundaryReport> reports;
};

const Inventoried& corpus_inventories() {
    static const Inventoried inv = [] {
        Inventoried out;
        for (const auto& program : trellan_bench::parsed_corpus().programs) {
            out.indexes.push_back(std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*program)));
            out.reports.push_back(BoundaryInventoryAnalyzer().analyze(*program, *out.indexes.back()));
        }
        return out;
    }();
    return inv;
}

void BM_FixturesCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const Inventoried& inv = corpus_inventories();
    const ProgramFixtureGenerator gen;
    std::size_t fixtures = 0;
    for (auto _ : state) {
        fixtures = 0;
        for (std::size_t i = 0; i < corpus.programs.size(); ++i) {
            FixtureBundle bundle = gen.generate(*corpus.programs[i], *inv.indexes[i], inv.reports[i], 42);
            fixtures += bundle.scenarios[0].fixtures.size();
            benchmark::DoNotOptimize(bundle.scenarios.data());
        }
    }
    state.counters["fixtures"] = static_cast<double>(fixtures);
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_FixturesCorpus)->Unit(benchmark::kMillisecond);

void BM_FixturesReads(benchmark::State& state) {
    trellan::parsers::ParseResult parsed = trellan::parsers::parse_cobol(trellan_bench::kTwentyFieldProgram, {.free_form = true});
    if (!parsed.ast) {
        state.SkipWithError("the record program did not parse");
        return;
    }
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*parsed.ast);
    BoundaryReport report;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        Boundary b;
        b.ref = {"READ", "FILE-" + std::to_string(i), "MAIN-PARA", 1};
        b.direction = "IN";
        b.record_names = {"CUST-REC"};
        b.handlers = {"AT_END"};
        report.boundaries.push_back(std::move(b));
    }
    trellan::records::DataGeneratorOptions opts;
    opts.rows = 100;
    const ProgramFixtureGenerator gen(opts);
    for (auto _ : state) {
        FixtureBundle bundle = gen.generate(*parsed.ast, index, report, 42);
        benchmark::DoNotOptimize(bundle.scenarios.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 100 * 20);
}
BENCHMARK(BM_FixturesReads)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
