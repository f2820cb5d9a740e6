// Statement parsing: arithmetic statements and COMPUTE trees through the
// statement registry, and the NIST corpus PROCEDURE DIVISIONs through the
// PROCEDURE DIVISION parser with every statement parser registered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "lexer/lexer.h"
#include "parsers/divisions/procedure.h"
#include "parsers/divisions/procedure_registry.h"
#include "parsers/statements/compute_tree.h"

namespace {

namespace fs = std::filesystem;
using namespace trellan;

std::vector<lexer::Token> tokens_of(const std::string& text) {
    auto r = lexer::_tokenize_source(text, "<bench>", core::DialectType::KESTRANE, true, false);
    std::vector<lexer::Token> out;
    for (auto& t : r.tokens)
        if (t.type != lexer::TokenType::COMMENT && t.type != lexer::TokenType::CONTINUATION) out.push_back(t);
    return out;
}

const std::string& arithmetic_text() {
    static const std::string text = [] {
        std::string s;
        for (int i = 0; i < 2000; ++i) {
            s += "           ADD A B (I) TO C ROUNDED D GIVING E ON SIZE ERROR MOVE 0 TO E END-ADD\n";
            s += "           COMPUTE X ROUNDED = (A + B (I)) * C ** 2 - FUNCTION MAX (D, E + 1) / 3\n";
            s += "           DIVIDE A INTO B GIVING C REMAINDER R\n";
            s += "           READ IN-FILE NEXT RECORD INTO WS-REC AT END MOVE 1 TO EOF-SW END-READ\n";
        }
        return s;
    }();
    return text;
}

void BM_ParseStatements(benchmark::State& state) {
    const std::vector<lexer::Token> tokens = tokens_of(arithmetic_text());
    const auto registry = parsers::divisions::create_statement_registry();
    std::size_t statements = 0;
    for (auto _ : state) {
        core::ITokenStream stream(tokens);
        core::ParseContext ctx(nullptr, registry.get());
        stream.context = &ctx;
        stream.registry = registry.get();
        while (const lexer::Token* t = stream.peek()) {
            if (t->type == lexer::TokenType::NEWLINE || t->type == lexer::TokenType::EOF_) {
                stream.consume();
                continue;
            }
            const core::IStatementParser* p = registry->find_parser(stream);
            if (!p) {
                stream.consume();
                continue;
            }
            benchmark::DoNotOptimize(p->parse(stream, &ctx));
            ++statements;
        }
    }
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseStatements)->Unit(benchmark::kMillisecond);

void BM_ComputeTree(benchmark::State& state) {
    const std::vector<std::string> tokens = {"(", "A", "+", "B", "(", "I", ")", ")", "*", "C", "**", "2", "-",
                                             "FUNCTION", "MAX", "(", "D", ",", "E", "+", "1", ")", "/", "3"};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            parsers::statements::build_compute_expression_tree(tokens, models::SourceLocation(1, 1)));
}
BENCHMARK(BM_ComputeTree);

struct NullHost : core::ParserHost {
    void add_warning(std::string) override {}
    void add_error(const core::ParseError&) override {}
    core::ErrorRecoveryMode error_recovery() const override { return core::ErrorRecoveryMode::COLLECT_ALL; }
};

void BM_ProcedureCorpus(benchmark::State& state) {
    std::vector<std::vector<lexer::Token>> programs;
    const fs::path dir(TRELLAN_CORPUS_DIR);
    if (fs::is_directory(dir)) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            auto r = lexer::_tokenize_source(ss.str(), f.filename().string(), core::DialectType::KESTRANE, false,
                                             false);
            std::vector<lexer::Token> proc;
            bool inside = false;
            for (auto& t : r.tokens) {
                if (t.type == lexer::TokenType::COMMENT || t.type == lexer::TokenType::CONTINUATION) continue;
                if (t.type == lexer::TokenType::PROCEDURE_DIVISION) inside = true;
                else if (inside) proc.push_back(std::move(t));
            }
            programs.push_back(std::move(proc));
        }
    }
    std::size_t tokens = 0;
    for (auto _ : state) {
        for (const auto& p : programs) {
            NullHost host;
            core::ITokenStream stream(p);
            parsers::divisions::ProcedureDivisionParser parser(&host);
            benchmark::DoNotOptimize(parser.parse_division(stream));
            tokens += p.size();
        }
    }
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcedureCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
