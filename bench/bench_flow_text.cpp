// Flow text: condition rendering and statement summaries over the parsed
// NIST corpus (parsing not timed), condition rendering on long OR chains
// built directly, and the dialect's EXEC SQL body parser on large texts of
// distinct host variables.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "analysis/program_flow/condition_text.h"
#include "analysis/program_flow/statement_summary.h"
#include "dialects/ibm_enterprise_cobol.h"
#include "models/statements/control.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;
namespace st = models::statements;

using trellan_bench::parsed_corpus;
using trellan_bench::ParsedCorpus;

// Every IF condition rendered and every statement summarised, as the flow
// analysis does per program.
void BM_FlowTextCorpus(benchmark::State& state) {
    const ParsedCorpus& corpus = parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::size_t statements = 0;
    for (auto _ : state) {
        for (const auto& program : corpus.programs) {
            for (const st::CobolStatement* stmt : *program->get_all_statements()) {
                if (typeid(*stmt) == typeid(st::IfStatement)) {
                    const auto* branch = static_cast<const st::IfStatement*>(stmt);
                    benchmark::DoNotOptimize(analysis::program_flow::render_condition_text(branch->condition.get()));
                }
                benchmark::DoNotOptimize(analysis::program_flow::summarize_statement(*stmt));
                ++statements;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(corpus.bytes));
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlowTextCorpus)->Unit(benchmark::kMillisecond);

// A left-deep chain of `n` relations joined by OR, as the condition builder
// makes it.
std::unique_ptr<st::CobolExpression> or_chain(int n) {
    const models::SourceLocation loc(1, 1);
    auto relation = [&](int i) {
        auto e = std::make_unique<st::ConditionalExpression>("EQUAL", loc);
        e->set_left_operand("A" + std::to_string(i));
        e->set_right_operand(std::to_string(i));
        return e;
    };
    std::unique_ptr<st::CobolExpression> tree = relation(0);
    for (int i = 1; i < n; ++i) {
        auto node = std::make_unique<st::LogicalExpression>("OR", loc);
        node->set_left_condition(std::move(tree));
        node->set_right_condition(relation(i));
        tree = std::move(node);
    }
    return tree;
}

// Items are relations: the time per relation must stay flat.
void BM_RenderOrChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto tree = or_chain(n);
    for (auto _ : state) benchmark::DoNotOptimize(analysis::program_flow::render_condition_text(tree.get()));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenderOrChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// An EXEC SQL body of about `bytes` bytes whose host variables are all
// distinct; the time per byte must stay flat.
void BM_ParseExecSqlHostVariables(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::string text = "SELECT A INTO :OUT-A FROM T WHERE";
    for (int i = 0; text.size() < bytes; ++i) text += " K = :HOST-VAR-" + std::to_string(i) + " OR";
    const dialects::IBMEnterpriseCobol dialect;
    std::size_t variables = 0;
    for (auto _ : state) {
        auto node = dialect.parse_exec_sql(text, models::SourceLocation(1, 1));
        variables = node->host_variables().size();
        benchmark::DoNotOptimize(node);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["host_variables"] = static_cast<double>(variables);
}
BENCHMARK(BM_ParseExecSqlHostVariables)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
