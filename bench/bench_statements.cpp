// Building and serialising statement nodes: flat lists as in a large
// paragraph, and deep IF nesting past the direct-recursion depth.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"

namespace st = trellan::models::statements;
using trellan::models::SourceLocation;

namespace {

std::unique_ptr<st::CobolStatement> sample_statement(int i) {
    switch (i % 3) {
        case 0: {
            auto m = std::make_unique<st::MoveStatement>(SourceLocation(i + 1, 12));
            m->set_source("WS-A-" + std::to_string(i));
            m->add_target("WS-B");
            return m;
        }
        case 1: {
            auto r = std::make_unique<st::IOReadStatement>(SourceLocation(i + 1, 12));
            r->set_file_name("IN-FILE");
            st::OwnedNodes at_end;
            at_end.push_back(std::make_unique<st::CobolStatement>("NEXT SENTENCE", SourceLocation(i + 1, 30)));
            r->set_at_end_clause(std::move(at_end));
            return r;
        }
        default: {
            auto s = std::make_unique<st::IfStatement>(SourceLocation(i + 1, 12));
            auto d = std::make_unique<st::DisplayStatement>(SourceLocation(i + 1, 20));
            d->add_display_item("'X'");
            s->add_then_statement(std::move(d));
            return s;
        }
    }
}

void BM_StatementDocumentsFlat(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<st::CobolStatement>> list;
    for (int i = 0; i < n; ++i) list.push_back(sample_statement(i));
    for (auto _ : state) {
        for (const auto& s : list) benchmark::DoNotOptimize(s->to_dict());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StatementDocumentsFlat)->Arg(10000);

void BM_StatementDocumentDeep(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    std::unique_ptr<st::CobolStatement> cur = sample_statement(0);
    for (int i = 0; i < depth; ++i) {
        auto next = std::make_unique<st::IfStatement>(SourceLocation(i + 1, 12));
        next->add_then_statement(std::move(cur));
        cur = std::move(next);
    }
    for (auto _ : state) benchmark::DoNotOptimize(cur->to_dict());
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_StatementDocumentDeep)->Arg(5000);

}  // namespace
