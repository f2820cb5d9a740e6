// PROCEDURE DIVISION parser throughput: the division parser alone over the
// pre-tokenized NIST corpus (tokenizing not timed), and the condition
// builder on a long generated condition. Reports bytes/s of source text.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lexer/lexer.h"
#include "parsers/divisions/procedure.h"
#include "parsers/parser.h"
#include "parsers/statements/conditions.h"

namespace {

namespace fs = std::filesystem;
using namespace trellan;

// One corpus program in the two forms the benchmarks need: text for the whole parse, tokens for
// the division parser alone.
struct Program {
    std::size_t bytes = 0;
    std::string name;
    std::string text;
    std::vector<lexer::Token> tokens;  // comments dropped
};

const std::vector<Program>& corpus() {
    static const std::vector<Program> programs = [] {
        std::vector<Program> out;
        for (const auto& f : trellan_bench::corpus_programs()) {
            Program p;
            p.bytes = f.text.size();
            p.name = f.name;
            p.text = f.text;
            // CONTINUATION tokens are left out along with comments; the rest keep source order and
            // are moved, since the token list is not used again.
            for (auto& t : lexer::_tokenize_source(f.text, f.name).tokens)
                if (t.type != lexer::TokenType::COMMENT && t.type != lexer::TokenType::CONTINUATION)
                    p.tokens.push_back(std::move(t));
            out.push_back(std::move(p));
        }
        return out;
    }();
    return programs;
}

// Throws away warnings and errors, so nothing piles up in the host over repeated passes over the
// corpus.
struct NullHost : parsers::framework::ParserHost {
    void add_warning(std::string) override {}
    void add_error(const models::ParseError&) override {}
    models::ErrorRecoveryMode error_recovery() const override { return models::ErrorRecoveryMode::COLLECT_ALL; }
};

void BM_ProcedureDivisionCorpus(benchmark::State& state) {
    const auto& programs = corpus();
    if (programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    NullHost host;
    // Both totals grow over the iterations, so they are reported below without multiplying by the
    // iteration count.
    std::size_t bytes = 0, statements = 0;
    for (auto _ : state) {
        for (const Program& p : programs) {
            // A new stream per pass, because parsing uses the stream up while p.tokens stays as it
            // was.
            parsers::framework::ITokenStream stream(p.tokens);
            // Tokens ahead of a PROCEDURE_DIVISION header are stepped over one at a time, inside
            // the timing. After a division is parsed the scan goes on, so a later header in the
            // same program is parsed too.
            while (const lexer::Token* t = stream.peek()) {
                if (t->type != lexer::TokenType::PROCEDURE_DIVISION) {
                    stream.consume();
                    continue;
                }
                // Copied by value, so the header stays usable while the stream moves on.
                const lexer::Token header = *stream.consume();
                // Passes over the one token after the header before the division parser takes the
                // stream.
                stream.consume();
                parsers::divisions::ProcedureDivisionParser parser(&host);
                auto node = parser.parse_division_node(stream, header, header.location);
                statements += static_cast<std::size_t>(node->get_metadata("statement_count").get<std::int64_t>());
                benchmark::DoNotOptimize(node);
            }
            bytes += p.bytes;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // kIsRate divides the total by elapsed time: 50,000 statements in 2 seconds shows as 25,000.
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcedureDivisionCorpus)->Unit(benchmark::kMillisecond);

// The whole parse road (text passes, lexing, every division parser).
void BM_ParseCobolCorpus(benchmark::State& state) {
    const auto& programs = corpus();
    if (programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Program& p : programs) {
            parsers::ParserOptions options;
            options.filename = p.name;
            auto result = parsers::parse_cobol(p.text, options);
            benchmark::DoNotOptimize(result);
            bytes += p.bytes;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ParseCobolCorpus)->Unit(benchmark::kMillisecond);

void BM_ConditionTenThousandOrs(benchmark::State& state) {
    std::vector<std::string> tokens;
    // Yields A0 = 0 OR A1 = 1 and so on: four tokens per term less the OR missing before the
    // first, 39,999 in total, which is the item count per iteration.
    for (int i = 0; i < 10000; ++i) {
        if (i) tokens.push_back("OR");
        tokens.push_back("A" + std::to_string(i));
        tokens.push_back("=");
        tokens.push_back(std::to_string(i));
    }
    for (auto _ : state) {
        auto tree = parsers::statements::build_condition_expression(tokens, models::SourceLocation(1, 1));
        benchmark::DoNotOptimize(tree);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_ConditionTenThousandOrs)->Unit(benchmark::kMillisecond);

}  // namespace
