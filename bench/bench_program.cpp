// Program tree: statement walk, statistics, queries and the program document
// over a synthetic program of many paragraphs with nested statements.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "models/program.h"
#include "models/statements/base.h"

namespace {

using namespace trellan::models;
using statements::Clause;
using statements::CobolStatement;

// `paragraphs` paragraphs of 8 statements, every fourth an IF holding two
// statements in its branch.
std::unique_ptr<CobolProgram> build_program(int paragraphs) {
    auto program = std::make_unique<CobolProgram>("BENCH", SourceLocation(1, 8));
    program->add_division(std::make_unique<CobolDivision>("IDENTIFICATION", SourceLocation(1, 8)));
    auto* proc = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(2, 8)));
    int line = 3;
    for (int p = 0; p < paragraphs; ++p) {
        auto* para = proc->add_paragraph(std::make_unique<CobolParagraph>("P-" + std::to_string(p), SourceLocation(line++, 8)));
        for (int s = 0; s < 8; ++s) {
            auto stmt = std::make_unique<CobolStatement>(s % 4 == 0 ? "IF" : "MOVE", SourceLocation(line++, 12));
            // Each position in a paragraph has its own WS-A name, and the second operand gives the
            // intrinsic function query something to find.
            stmt->operands = {"WS-A-" + std::to_string(s), "FUNCTION LENGTH (WS-B)"};
            // True for s = 0 and s = 4. With two statements inside each IF a paragraph holds 12 in
            // total, so an argument of 2000 gives 24,000.
            if (s % 4 == 0) {
                statements::OwnedNodes branch;
                branch.push_back(std::make_unique<CobolStatement>("DISPLAY", SourceLocation(line++, 16)));
                branch.push_back(std::make_unique<CobolStatement>("CALL", SourceLocation(line++, 16)));
                stmt->_set_clause(Clause::then_statements, std::move(branch));
            }
            para->add_statement(std::move(stmt));
        }
    }
    return program;
}

void BM_StatementWalk(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration needs a new tree because get_all_statements keeps its list after the
        // first call; building and freeing the tree are left out of the timing.
        state.PauseTiming();
        auto program = build_program(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(program->get_all_statements()->size());
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatementWalk)->Arg(100)->Arg(2000);

// The EXEC block queries walk the tree on every call (no kept list).
void BM_ExecBlockQuery(benchmark::State& state) {
    // No EXEC statement is built above, so the time is that of the walk with nothing to collect.
    auto program = build_program(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(program->get_cics_statements().size());
}
BENCHMARK(BM_ExecBlockQuery)->Arg(2000);

void BM_FindStatementsUsingVariable(benchmark::State& state) {
    auto program = build_program(static_cast<int>(state.range(0)));
    // Builds the kept statement list ahead of the loop, so that the first timed call does not pay
    // for it.
    program->get_all_statements();
    // WS-A-3 is an operand of the fourth statement of every paragraph, 2,000 statements here.
    for (auto _ : state) benchmark::DoNotOptimize(program->find_statements_using_variable("WS-A-3").size());
}
BENCHMARK(BM_FindStatementsUsingVariable)->Arg(2000);

void BM_IntrinsicFunctionUsages(benchmark::State& state) {
    auto program = build_program(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(program->get_intrinsic_function_usages().size());
}
BENCHMARK(BM_IntrinsicFunctionUsages)->Arg(2000);

void BM_ProgramDocument(benchmark::State& state) {
    auto program = build_program(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(program->to_json().size());
}
BENCHMARK(BM_ProgramDocument)->Arg(100)->Arg(2000);

void BM_NamePattern(benchmark::State& state) {
    for (auto _ : state) {
        // The first star covers CUSTOMER, [A-Z] the O of RECORD, the last star TOTAL.
        benchmark::DoNotOptimize(match_name_pattern("WS-CUSTOMER-RECORD-TOTAL", "WS-*-REC[A-Z]RD-*"));
        // [!3] accepts the 1 because it is not a 3, and the star takes 999.
        benchmark::DoNotOptimize(match_name_pattern("P-1999", "P-[!3]*"));
    }
}
BENCHMARK(BM_NamePattern);

}  // namespace
