// Building and serialising statement nodes: flat lists as in a large
// paragraph, deep IF nesting past the direct-recursion depth, and the text
// of every statement of the NIST corpus, built then written or written
// straight through a sink.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/json_sink.h"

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

// Making and freeing the nodes alone, as a parse of a large paragraph does:
// the node sizes and the allocations per node are what it measures.
void BM_StatementNodesBuilt(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto paragraph = std::make_unique<st::CobolStatement>("PARAGRAPH", SourceLocation(1, 8));
        for (int i = 0; i < n; ++i) paragraph->add_child(sample_statement(i));
        benchmark::DoNotOptimize(paragraph.get());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StatementNodesBuilt)->Arg(10000);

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

// The deep chain's text: built then written (0) or streamed (1).
void BM_StatementTextDeep(benchmark::State& state) {
    std::unique_ptr<st::CobolStatement> cur = sample_statement(0);
    for (int i = 0; i < 5000; ++i) {
        auto next = std::make_unique<st::IfStatement>(SourceLocation(i + 1, 12));
        next->add_then_statement(std::move(cur));
        cur = std::move(next);
    }
    std::string text;
    for (auto _ : state) {
        text.clear();
        if (state.range(0) == 0) {
            trellan::platform::write_json_to(text, cur->to_dict());
        } else {
            trellan::platform::JsonTextSink sink(text);
            cur->write_dict(sink);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StatementTextDeep)->Arg(0)->Arg(1);

// Every program of the corpus parsed once; the outermost statements of each
// (those whose parent is not a statement or a WHEN phrase).
struct CorpusStatements {
    std::vector<trellan::parsers::ParseResult> results;
    std::vector<const trellan::models::ASTNode*> statements;
};

const CorpusStatements& corpus_statements() {
    static const CorpusStatements c = [] {
        CorpusStatements out;
        auto nests = [](const trellan::models::ASTNode* n) {
            return dynamic_cast<const st::CobolStatement*>(n) || dynamic_cast<const st::WhenClause*>(n);
        };
        for (const auto& f : trellan_bench::corpus_programs()) {
            out.results.push_back(trellan::parsers::parse_cobol_file(f.path.string()));
            if (!out.results.back().ast) continue;
            for (trellan::models::ASTNode* n : out.results.back().ast->depth_first_nodes())
                if (dynamic_cast<st::CobolStatement*>(n) && !(n->parent() && nests(n->parent())))
                    out.statements.push_back(n);
        }
        return out;
    }();
    return c;
}

// The one-line text of every corpus statement document: built as a value
// then written (0), or written straight through a sink (1).
void BM_StatementTextCorpus(benchmark::State& state) {
    const auto& c = corpus_statements();
    if (c.statements.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::string text;
    for (auto _ : state) {
        text.clear();
        if (state.range(0) == 0) {
            for (const auto* s : c.statements) trellan::platform::write_json_to(text, st::nested_document(*s));
        } else {
            trellan::platform::JsonTextSink sink(text);
            sink.begin_array();
            for (const auto* s : c.statements) st::write_nested_document(sink, *s);
            sink.end_array();
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.statements.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StatementTextCorpus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
