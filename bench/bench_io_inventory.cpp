// The I/O operation inventory (IOInventoryAnalyzer::analyze) over trees parsed outside
// the timing: every program of the NIST corpus, generated programs of
// 10,000 and 100,000 EXEC SQL blocks (the time per block should stay flat),
// and one SQL text of 1 MB whose INTO list is followed by a long blank run.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>
#include <vector>

#include "analysis/io_inventory.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/program.h"
#include "parsers/parser.h"

namespace {

using trellan::analysis::IOInventoryAnalyzer;
using trellan::models::CobolProgram;

// The kept statement walk of each program is dropped before every timed
// run (re-filing the PROCEDURE division drops it), so each analyze walks the
// tree as it does on a freshly parsed program.
void drop_statement_walks(const std::vector<CobolProgram*>& programs) {
    for (CobolProgram* p : programs)
        if (auto* procedure = p->procedure_division()) p->add_division(procedure);
}

// Reports and analyzers are freed outside the timing.
void run_inventory(benchmark::State& state, const std::vector<CobolProgram*>& programs) {
    std::size_t operations = 0;
    std::vector<IOInventoryAnalyzer> inventories(programs.size());
    std::vector<trellan::analysis::IOLogReport> reports;
    reports.reserve(programs.size());
    for (auto _ : state) {
        state.PauseTiming();
        drop_statement_walks(programs);
        reports.clear();
        for (IOInventoryAnalyzer& inventory : inventories) inventory._operations.clear();
        state.ResumeTiming();
        for (std::size_t i = 0; i < programs.size(); ++i) reports.push_back(inventories[i].analyze(*programs[i]));
        benchmark::DoNotOptimize(reports.data());
    }
    operations = 0;
    for (const auto& report : reports) operations += report.operations.size();
    state.counters["operations"] = static_cast<double>(operations);
}

// Each program is parsed just before its inventory, outside the timing, as
// a caller runs the inventory on a tree it has just parsed; the tree is
// freed outside the timing too.
void BM_IOInventoryCorpus(benchmark::State& state) {
    const auto& texts = trellan_bench::corpus_texts();
    if (texts.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::size_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    std::size_t operations = 0;
    for (auto _ : state) {
        operations = 0;
        for (const std::string& text : texts) {
            state.PauseTiming();
            auto result = trellan::parsers::parse_cobol(text);
            state.ResumeTiming();
            if (!result.ast) continue;
            auto inventory = std::make_unique<IOInventoryAnalyzer>();
            auto report = inventory->analyze(*result.ast);
            benchmark::DoNotOptimize(report.operations.data());
            state.PauseTiming();
            operations += report.operations.size();
            report.operations = {};
            inventory.reset();
            result = {};
            state.ResumeTiming();
        }
    }
    state.counters["operations"] = static_cast<double>(operations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_IOInventoryCorpus)->Unit(benchmark::kMillisecond)->MinTime(0.2);

// A fixed-format program of `blocks` EXEC SQL blocks, 100 to a paragraph,
// in five shapes: SELECT INTO, FETCH INTO, INSERT, UPDATE and COMMIT.
std::string sql_program(int blocks) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. SQLBENCH.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-NAME PIC X(30).\n"
        "       01  WS-ID   PIC 9(6).\n"
        "       01  WS-AMT  PIC S9(7)V99 COMP-3.\n"
        "       PROCEDURE DIVISION.\n";
    for (int i = 0; i < blocks; ++i) {
        if (i % 100 == 0) text += "       P" + std::to_string(i / 100) + ".\n";
        switch (i % 5) {
            case 0:
                text += "           EXEC SQL SELECT NAME, AMT INTO :WS-NAME, :WS-AMT\n"
                        "               FROM CUSTOMER WHERE ID = :WS-ID END-EXEC\n";
                break;
            case 1: text += "           EXEC SQL FETCH CUR1 INTO :WS-NAME END-EXEC\n"; break;
            case 2:
                text += "           EXEC SQL INSERT INTO AUDIT (ID, NOTE)\n"
                        "               VALUES (:WS-ID, 'NOTE') END-EXEC\n";
                break;
            case 3:
                text += "           EXEC SQL UPDATE CUSTOMER SET AMT = :WS-AMT\n"
                        "               WHERE ID = :WS-ID END-EXEC\n";
                break;
            default: text += "           EXEC SQL COMMIT END-EXEC\n"; break;
        }
    }
    text += "           GOBACK.\n";
    return text;
}

void BM_IOInventorySqlBlocks(benchmark::State& state) {
    const auto blocks = static_cast<int>(state.range(0));
    auto result = trellan::parsers::parse_cobol(sql_program(blocks));
    if (!result.ast) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    run_inventory(state, {result.ast.get()});
    state.SetItemsProcessed(state.iterations() * blocks);
}
BENCHMARK(BM_IOInventorySqlBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One block whose text is "SELECT A INTO:A", 1 MB of blanks and the rest of
// the query. With no blank after INTO the SQL model lists no INTO variable,
// so the inventory's own scan reads the text and passes over the blank run.
void BM_IOInventoryMegabyteSql(benchmark::State& state) {
    CobolProgram program("BIGSQL", trellan::models::SourceLocation(1, 8));
    auto division =
        std::make_unique<trellan::models::CobolDivision>("PROCEDURE", trellan::models::SourceLocation(2, 8));
    auto sql = std::make_unique<trellan::models::sql::ExecSQLStatement>(trellan::models::SourceLocation(3, 12));
    const std::string text = "SELECT A INTO:A" + std::string(1u << 20, ' ') + "FROM T WHERE K = :K";
    sql->set_sql_text(text);
    const bool scans = sql->into_variables.empty();
    division->add_statement(std::move(sql));
    program.add_division(std::move(division));
    if (!scans) {
        state.SkipWithError("the SQL model found the INTO list itself");
        return;
    }
    run_inventory(state, {&program});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_IOInventoryMegabyteSql)->Unit(benchmark::kMillisecond);

}  // namespace
