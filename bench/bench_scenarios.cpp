// Scenario planning (ScenarioPlanner::plan) on generated constraint reports
// of 10,000 and 100,000 one-arm branches over 500 fields and over one field
// (the time per arm should stay flat), over every program of the NIST
// corpus with extraction, flow and inventory outside the timing, and the
// domain solver with 10,000 exclusions on one field.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/boundary_inventory.h"
#include "fixtures/constraints.h"
#include "fixtures/domain_solver.h"
#include "analysis/program_flow/analyzer.h"
#include "fixtures/scenarios.h"
#include "models/data_item.h"
#include "records/layout_index.h"

namespace {

using trellan::fixtures::BoundaryInventoryAnalyzer;
using trellan::fixtures::BoundaryReport;
using trellan::fixtures::BranchConstraints;
using trellan::fixtures::ConstraintExtractor;
using trellan::fixtures::ConstraintReport;
using trellan::fixtures::FieldConstraint;
using trellan::analysis::program_flow::ProgramFlowAnalyzer;
using trellan::analysis::program_flow::ProgramFlowReport;
using trellan::fixtures::ScenarioPlan;
using trellan::fixtures::ScenarioPlanner;
using trellan::records::FieldCategory;
using trellan::records::FieldSpec;
using trellan::records::ProgramLayoutIndex;
using trellan::records::ResolvedField;

// `arms` IF branches of one THEN arm each, a "gt" test on field i % fields.
struct Generated {
    // Members are destroyed in reverse order, so the report goes before the fields and the record
    // its constraints were built from. The deque leaves existing elements in place as it grows,
    // which a vector would not.
    trellan::models::CobolDataItem record{"REC", 1, trellan::models::SourceLocation(1, 8)};
    std::deque<FieldSpec> layout_fields;
    ConstraintReport report;
};

// The number of fields must be above zero, since it is the divisor that picks each arm's field.
// The result is on the heap, so the record and the report keep their addresses when ownership
// passes to the caller.
std::unique_ptr<Generated> generated(int arms, int fields) {
    auto g = std::make_unique<Generated>();
    for (int i = 0; i < fields; ++i) {
        FieldSpec& f = g->layout_fields.emplace_back();
        f.name = "F" + std::to_string(i);
        f.path = {"REC", f.name};
        f.category = FieldCategory::NUMERIC;
        f.integer_digits = 5;
        f.size = 5;
    }
    for (int i = 0; i < arms; ++i) {
        BranchConstraints b("P@" + std::to_string(i + 1) + ":12", std::string("P"), i + 1, 12);
        const FieldSpec& f = g->layout_fields[static_cast<std::size_t>(i % fields)];
        // Field and threshold both cycle. With 500 fields, arms 0 and 500 both test F0, against 0
        // and 500, and arm 1000 repeats the first test. So 10,000 arms put 20 tests on each field
        // with two distinct thresholds, while a single field gets 1,000 distinct thresholds, ten
        // times each.
        b.arms.set("THEN", {FieldConstraint(ResolvedField(f, "working_storage", g->record), "gt",
                                            {std::to_string(i % 1000)}, "IF@" + std::to_string(i + 1))});
        g->report.branches.push_back(std::move(b));
    }
    return g;
}

// As generated(), with each run of four IFs nested: IF i+1 sits in the
// THEN arm of IF i, so every arm carries the path of those around it.
std::unique_ptr<Generated> nested(int arms, int fields) {
    auto g = generated(arms, fields);
    // Must run in ascending order, because each step links to the one already given to the IF
    // before it. For the first four branches, branch 0 has no path, branch 1 gets step 0 (no outer
    // step, branch 0), branch 2 gets step 1 (outer step 0, branch 1) and branch 3 gets step 2
    // (outer step 1, branch 2). Branch 4 starts a new chain.
    for (std::size_t i = 0; i < g->report.branches.size(); ++i) {
        if (i % 4 == 0) continue;
        const std::optional<std::size_t> outer = g->report.branches[i - 1].enclosing;
        g->report.path_steps.push_back({outer, i - 1, "THEN", {}});
        // Valid only after the push above, since the index is that of the step just added.
        g->report.branches[i].enclosing = g->report.path_steps.size() - 1;
    }
    return g;
}

void BM_PlanNested(benchmark::State& state) {
    const auto g = nested(static_cast<int>(state.range(0)), 500);
    // Flow and boundaries are default-constructed, so the generated constraints are the only input
    // that changes with the arguments.
    const ProgramFlowReport flow;
    const BoundaryReport boundaries;
    for (auto _ : state) {
        ScenarioPlan plan = ScenarioPlanner().plan(g->report, flow, boundaries, "branches");
        benchmark::DoNotOptimize(plan.scenarios.data());
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_PlanNested)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanGenerated(benchmark::State& state) {
    const auto g = generated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const ProgramFlowReport flow;
    const BoundaryReport boundaries;
    for (auto _ : state) {
        ScenarioPlan plan = ScenarioPlanner().plan(g->report, flow, boundaries, "all");
        benchmark::DoNotOptimize(plan.scenarios.data());
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
// Each pair is arms, then fields. Comparing rows with equal arms shows the cost of crowding the
// tests onto one field.
BENCHMARK(BM_PlanGenerated)
    ->Args({10000, 500})
    ->Args({100000, 500})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// The index is declared first, so it is destroyed after the reports made with its help.
struct CorpusInputs {
    std::unique_ptr<ProgramLayoutIndex> index;
    BoundaryReport boundaries;
    ConstraintReport constraints;
    ProgramFlowReport flow;
};

void BM_PlanCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // Built on the first call that finds a corpus and reused by later ones, outside the timed
    // loop. The order matters: the boundary analysis needs the index, and the extraction needs
    // both.
    static const std::vector<std::unique_ptr<CorpusInputs>> inputs = [&] {
        std::vector<std::unique_ptr<CorpusInputs>> out;
        for (const auto& program : corpus.programs) {
            auto in = std::make_unique<CorpusInputs>();
            in->index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*program));
            in->boundaries = BoundaryInventoryAnalyzer().analyze(*program, *in->index);
            in->constraints = ConstraintExtractor().extract(*program, *in->index, in->boundaries);
            in->flow = ProgramFlowAnalyzer().analyze(*program);
            out.push_back(std::move(in));
        }
        return out;
    }();
    std::size_t arms = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the arms of one pass over the corpus and does
        // not grow with the iteration count.
        arms = 0;
        for (const auto& in : inputs) {
            ScenarioPlan plan = ScenarioPlanner().plan(in->constraints, in->flow, in->boundaries, "all");
            arms += static_cast<std::size_t>(plan.coverage.total_arms);
            benchmark::DoNotOptimize(plan.scenarios.data());
        }
    }
    state.counters["arms"] = static_cast<double>(arms);
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_PlanCorpus)->Unit(benchmark::kMillisecond);

// The solver is generic over its term type, so this small struct can be passed directly. The
// operator and the values come first because the terms below are brace-initialised with just those
// two.
struct SolverTerm {
    std::string op;
    std::vector<std::string> values;
    std::string origin = "o";
    bool negated = false;
};

void BM_SolveTenThousandExclusions(benchmark::State& state) {
    FieldSpec f;
    f.name = "N";
    f.path = {"REC", "N"};
    f.category = FieldCategory::NUMERIC;
    f.integer_digits = 5;
    f.size = 5;
    std::vector<SolverTerm> terms;
    // The exclusions cover 49999 to 59998 without a gap. They all fit the five-digit field, and a
    // value that satisfies them has to lie outside that run.
    for (int i = 0; i < 10000; ++i) terms.push_back({"ne", {std::to_string(49999 + i)}});
    for (auto _ : state) {
        auto r = trellan::fixtures::solve(f, terms);
        benchmark::DoNotOptimize(&r);
    }
    state.SetItemsProcessed(10000 * state.iterations());
}
BENCHMARK(BM_SolveTenThousandExclusions)->Unit(benchmark::kMillisecond);

}  // namespace
