// Program-flow analysis: the analyzer over every parsed NIST program
// (parsing not timed), and over generated programs of 1,000, 10,000 and
// 100,000 paragraphs chained by PERFORM and GO TO, each paragraph with a
// nested IF and an EVALUATE, to show the time per statement stays flat.
// Then the Mermaid and DOT flowcharts of those reports (the analysis not
// timed), to hold the drawing below the analysis that built the report.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/program_flow/program_flow.h"
#include "charts/flowchart_dot.h"
#include "charts/flowchart_mermaid.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/control.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;
namespace st = models::statements;
namespace pf = analysis::program_flow;

// Parsed programs with the number of statements in them, gathered once so that parsing stays out
// of the flow timings.
struct Corpus {
    std::size_t statements = 0;
    std::vector<std::unique_ptr<models::CobolProgram>> programs;
};

const Corpus& parsed_corpus() {
    static const Corpus corpus = [] {
        Corpus out;
        for (const auto& f : trellan_bench::corpus_programs()) {
            parsers::ParserOptions options;
            options.filename = f.name;
            auto result = parsers::parse_cobol(f.text, options);
            // A source that gave no tree is left out, so it adds neither a program nor statements
            // to the counts.
            if (!result.ast) continue;
            out.statements += result.ast->get_all_statements()->size();  // kept: not timed below
            out.programs.push_back(std::move(result.ast));
        }
        return out;
    }();
    return corpus;
}

void BM_ProgramFlowCorpus(benchmark::State& state) {
    const Corpus& corpus = parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    pf::ProgramFlowAnalyzer analyzer;
    for (auto _ : state) {
        for (const auto& program : corpus.programs) benchmark::DoNotOptimize(analyzer.analyze(*program));
    }
    state.counters["statements"] = static_cast<double>(corpus.statements);
    // The invariant rate is statements times iterations over elapsed time, and kInvert turns it
    // into seconds per statement: 10,000 statements at 20 ms a pass show as 2 microseconds.
    state.counters["time/statement"] = benchmark::Counter(
        static_cast<double>(corpus.statements),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProgramFlowCorpus)->Unit(benchmark::kMillisecond);

std::unique_ptr<st::CobolStatement> plain(const char* verb, std::int64_t line) {
    auto s = std::make_unique<st::CobolStatement>(verb, models::SourceLocation(line, 12));
    s->operands.push_back("WS-A");
    return s;
}

// The condition text goes in whole as one operand, not split into a comparison tree.
std::unique_ptr<st::CobolExpression> condition(const std::string& text, std::int64_t line) {
    auto c = std::make_unique<st::CobolExpression>("OPERAND", models::SourceLocation(line, 15));
    c->operands.push_back(text);
    return c;
}

// statements is counted while generating, so it must be kept in step with the tree that generate
// builds.
struct Generated {
    std::unique_ptr<models::CobolProgram> program;
    std::size_t statements = 0;
};

// Paragraph i: IF (THEN: PERFORM P(i+1) and a nested IF with a MOVE; ELSE a
// MOVE), an EVALUATE (WHEN 1: PERFORM P(i+2), WHEN 2: GO TO P(i+1), WHEN
// OTHER: DISPLAY), a MOVE, and every third paragraph a GO TO P(i+1). The
// last paragraphs go back to the first, so the whole chain is one loop.
Generated generate(int paragraphs) {
    Generated g;
    g.program = std::make_unique<models::CobolProgram>("GENFLOW", models::SourceLocation(1, 8));
    auto* division = g.program->add_division(
        std::make_unique<models::CobolDivision>("PROCEDURE", models::SourceLocation(2, 8)));
    // Wraps past the end: with 1000 paragraphs, name(1000) is P0 and name(1001) is P1, so the
    // targets of the last two paragraphs always exist.
    auto name = [&](int i) { return "P" + std::to_string(i % paragraphs); };
    std::int64_t line = 3;
    for (int i = 0; i < paragraphs; ++i) {
        auto* para = division->add_paragraph(
            std::make_unique<models::CobolParagraph>(name(i), models::SourceLocation(line++, 8)));
        auto branch = std::make_unique<st::IfStatement>(models::SourceLocation(line++, 12));
        // line is read without being advanced, so the condition shares the line of the statement
        // made next: in P0 the IF is on 4, the condition and the PERFORM on 5.
        branch->set_condition(condition("WS-A > " + std::to_string(i), line));
        auto perform = std::make_unique<st::PerformStatement>(models::SourceLocation(line++, 16));
        // The target is set before the move below, which leaves perform empty.
        perform->set_target_paragraph(name(i + 1));
        branch->add_then_statement(std::move(perform));
        auto inner = std::make_unique<st::IfStatement>(models::SourceLocation(line++, 16));
        inner->set_condition(condition("WS-B = 1", line));
        inner->add_then_statement(plain("MOVE", line++));
        branch->add_then_statement(std::move(inner));
        branch->add_else_statement(plain("MOVE", line++));
        para->add_statement(std::move(branch));

        auto eval = std::make_unique<st::EvaluateStatement>(models::SourceLocation(line++, 12));
        eval->add_subject(std::string("WS-CODE"));
        auto w1 = std::make_unique<st::WhenClause>(models::SourceLocation(line++, 14));
        w1->add_selector(st::WhenSelector::literal("1"));
        auto p2 = std::make_unique<st::PerformStatement>(models::SourceLocation(line++, 16));
        p2->set_target_paragraph(name(i + 2));
        w1->add_statement(std::move(p2));
        eval->add_when_clause(std::move(w1));
        auto w2 = std::make_unique<st::WhenClause>(models::SourceLocation(line++, 14));
        w2->add_selector(st::WhenSelector::literal("2"));
        auto go = std::make_unique<st::GoStatement>(models::SourceLocation(line++, 16));
        go->add_target_paragraph(name(i + 1));
        w2->add_statement(std::move(go));
        eval->add_when_clause(std::move(w2));
        // The OTHER arm gets no selector and goes in through set_default_when rather than
        // add_when_clause.
        auto other = std::make_unique<st::WhenClause>(models::SourceLocation(line++, 14));
        other->add_statement(plain("DISPLAY", line++));
        eval->set_default_when(std::move(other));
        para->add_statement(std::move(eval));
        para->add_statement(plain("MOVE", line++));
        // Five from the outer IF (itself, PERFORM, inner IF and its MOVE, the ELSE MOVE), four
        // from the EVALUATE (itself, PERFORM, GO TO, DISPLAY) and the closing MOVE. WHEN clauses
        // are not counted. Change this number along with the statements above.
        g.statements += 10;
        // True for i = 2, 5, 8 and so on: 333 times in 1000 paragraphs, for 10,333 statements in
        // total.
        if (i % 3 == 2) {
            auto jump = std::make_unique<st::GoStatement>(models::SourceLocation(line++, 12));
            jump->add_target_paragraph(name(i + 1));
            para->add_statement(std::move(jump));
            ++g.statements;
        }
    }
    return g;
}

const Generated& generated(int paragraphs) {
    // Kept for the whole run, since the framework may call a benchmark function several times
    // while settling the iteration count. Adding to a std::map leaves references to its other
    // entries valid, which the returned reference relies on; a vector would not promise that.
    static std::map<int, Generated> cache;
    auto it = cache.find(paragraphs);
    // generate runs only when the size is not yet there: 100000 is shared by the analysis and the
    // flowchart benchmark.
    if (it == cache.end()) it = cache.emplace(paragraphs, generate(paragraphs)).first;
    return it->second;
}

void BM_ProgramFlowGenerated(benchmark::State& state) {
    const Generated& g = generated(static_cast<int>(state.range(0)));
    pf::ProgramFlowAnalyzer analyzer;
    for (auto _ : state) benchmark::DoNotOptimize(analyzer.analyze(*g.program));
    state.counters["statements"] = static_cast<double>(g.statements);
    state.counters["time/statement"] = benchmark::Counter(
        static_cast<double>(g.statements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProgramFlowGenerated)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The flow reports of the corpus programs, built once.
const std::vector<pf::ProgramFlowReport>& corpus_reports() {
    // Stays empty when the corpus is absent, which the caller checks for.
    static const std::vector<pf::ProgramFlowReport> reports = [] {
        std::vector<pf::ProgramFlowReport> out;
        for (const auto& program : parsed_corpus().programs) out.push_back(pf::ProgramFlowAnalyzer().analyze(*program));
        return out;
    }();
    return reports;
}

// Every report drawn once; the bytes of the texts.
template <class Generator>
std::size_t draw_all(const std::vector<pf::ProgramFlowReport>& reports) {
    // Generator must be default constructible and have a generate that takes a report on a const
    // object.
    std::size_t bytes = 0;
    const Generator generator;
    for (const auto& report : reports) {
        std::string text = generator.generate(report);
        bytes += text.size();
        // Keeps the text from being optimized away; it is freed at the end of each pass, inside
        // the timing.
        benchmark::DoNotOptimize(text);
    }
    return bytes;
}

// Arg 0: Mermaid, 1: DOT.
void BM_FlowchartCorpus(benchmark::State& state) {
    const auto& reports = corpus_reports();
    if (reports.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // Overwritten in each iteration, not added to: it ends as the size of one round and is
    // multiplied by the iteration count below.
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = state.range(0) == 0 ? draw_all<charts::MermaidFlowchartGenerator>(reports)
                                    : draw_all<charts::DotFlowchartGenerator>(reports);
    state.SetLabel(state.range(0) == 0 ? "mermaid" : "dot");
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_FlowchartCorpus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The report of the generated program of 100,000 paragraphs: 100,000 flow
// nodes, 200,000 decisions and their arms, and the edges between them.
void BM_FlowchartGenerated(benchmark::State& state) {
    // A vector of one report, so that draw_all serves here as it does for the corpus; static, so
    // both arguments draw the same report and the costly analysis runs once.
    static const std::vector<pf::ProgramFlowReport> report = [] {
        std::vector<pf::ProgramFlowReport> out;
        out.push_back(pf::ProgramFlowAnalyzer().analyze(*generated(100000).program));
        return out;
    }();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = state.range(0) == 0 ? draw_all<charts::MermaidFlowchartGenerator>(report)
                                    : draw_all<charts::DotFlowchartGenerator>(report);
    state.SetLabel(state.range(0) == 0 ? "mermaid" : "dot");
    // The single report is always pushed above, so index 0 is there even though no emptiness check
    // is made.
    state.counters["nodes"] = static_cast<double>(report[0].nodes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_FlowchartGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
