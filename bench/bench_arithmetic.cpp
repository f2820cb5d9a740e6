// Statement parsing: arithmetic, COMPUTE and READ statements through the
// statement registry, and COMPUTE tree building.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/lexer.h"
#include "parsers/divisions/procedure_registry.h"
#include "parsers/statements/compute_tree.h"

namespace {

using namespace trellan;

// Lexes the text in the IBM Enterprise dialect and copies the tokens, leaving out COMMENT and
// CONTINUATION so that the statement parsers never meet them. NEWLINE and EOF_ tokens stay in the
// list, and the parse loop has to step over them itself.
std::vector<lexer::Token> tokens_of(const std::string& text) {
    auto r = lexer::_tokenize_source(text, "<bench>", models::DialectType::IBM_ENTERPRISE, true, false);
    std::vector<lexer::Token> out;
    for (auto& t : r.tokens)
        if (t.type != lexer::TokenType::COMMENT && t.type != lexer::TokenType::CONTINUATION) out.push_back(t);
    return out;
}

const std::string& arithmetic_text() {
    // Built on the first call and kept. Each of the 2,000 rounds adds four statements, so the text
    // holds 8,000 top-level lines.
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
        state.PauseTiming();  // the copy of the token list is not parsing
        parsers::framework::ITokenStream stream(tokens);
        state.ResumeTiming();
        parsers::framework::ParseContext ctx(nullptr, registry.get());
        stream.context = &ctx;
        stream.registry = registry.get();
        // The loop ends only when peek returns null, so each pass must move the stream on, by
        // consume or by the parser itself. A branch that did neither would spin forever on one
        // token.
        while (const lexer::Token* t = stream.peek()) {
            if (t->type == lexer::TokenType::NEWLINE || t->type == lexer::TokenType::EOF_) {
                stream.consume();
                continue;
            }
            const parsers::framework::IStatementParser* p = registry->find_parser(stream);
            // A token that no parser claims is dropped alone and not counted, and the search
            // starts again at the next one.
            if (!p) {
                stream.consume();
                continue;
            }
            benchmark::DoNotOptimize(p->parse(stream, &ctx));
            // Summed over all iterations and never reset, because a kIsRate counter divides the
            // total by the time of the whole run.
            ++statements;
        }
    }
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseStatements)->Unit(benchmark::kMillisecond);

void BM_ComputeTree(benchmark::State& state) {
    // The right side of the COMPUTE in arithmetic_text, already split into words, so that no
    // lexing is timed. B ( I ) is a subscript and MAX ( D , E + 1 ) a function call, so
    // parentheses appear in three roles.
    const std::vector<std::string> tokens = {"(", "A", "+", "B", "(", "I", ")", ")", "*", "C", "**", "2", "-",
                                             "FUNCTION", "MAX", "(", "D", ",", "E", "+", "1", ")", "/", "3"};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            parsers::statements::build_compute_expression_tree(tokens, models::SourceLocation(1, 1)));
}
BENCHMARK(BM_ComputeTree);

}  // namespace
