/*
 * Times the parsing of embedded SQL text, from a short join to inputs of about a megabyte, and the
 * removal of literals and comments on its own. The inputs are built before each timed loop, so
 * only the call under test is measured. Every benchmark reports bytes processed, which lets inputs
 * of different lengths be compared by throughput.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "models/exec_sql.h"

namespace sql = trellan::models::sql;
using trellan::models::SourceLocation;

namespace {

// The text has a host variable with an indicator, a quoted literal and a comment. The newline
// after the comment matters: a -- comment runs to the end of its line and would otherwise swallow
// the WHERE clause.
const std::string kSelect =
    "SELECT E.EMPNO, E.LASTNAME, D.DEPTNAME, COUNT(*)\n"
    "       INTO :WS-EMPNO, :WS-LASTNAME:WS-LN-IND, :WS-DEPTNAME, :WS-COUNT\n"
    "       FROM EMP E JOIN DEPT D ON E.WORKDEPT = D.DEPTNO  -- the department\n"
    "      WHERE E.EMPNO = :WS-KEY AND E.SALARY > 'LIMIT'\n"
    "      GROUP BY E.EMPNO, E.LASTNAME, D.DEPTNAME";

// Column types repeat every four columns: column 0 is CHAR(1), column 4 is CHAR(5). The comma in
// DECIMAL(9, 2) lies inside parentheses and does not separate columns.
std::string dclgen(int columns) {
    std::string text = "DECLARE DSN8.EMP TABLE\n( ";
    for (int i = 0; i < columns; ++i) {
        if (i) text += ",\n  ";
        switch (i % 4) {
            case 0: text += "COL" + std::to_string(i) + "   CHAR(" + std::to_string(1 + i % 40) + ") NOT NULL"; break;
            case 1: text += "COL" + std::to_string(i) + "   DECIMAL(9, 2)"; break;
            case 2: text += "COL" + std::to_string(i) + "   INTEGER NOT NULL"; break;
            default: text += "COL" + std::to_string(i) + "   TIMESTAMP"; break;
        }
    }
    return text + "\n)";
}

// Appends until the text reaches 1,048,576 bytes, so it may overshoot by part of one piece. Host
// names come from the current length and are the same on every run: the first is WS-HOST-7, the
// next WS-HOST-34. The closing X completes the list after the last comma.
std::string megabyte_select() {
    std::string text = "SELECT ";
    while (text.size() < (1u << 20)) text += "COL_A, :WS-HOST-" + std::to_string(text.size() % 997) + ", 'lit' , ";
    return text + "X FROM T1, T2 WHERE A = 1";
}

void BM_ParseExecSqlSelect(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sql::parse_exec_sql(kSelect, SourceLocation(1, 8)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSelect.size()));
}
BENCHMARK(BM_ParseExecSqlSelect);

void BM_ParseExecSqlDclgen(benchmark::State& state) {
    const std::string text = dclgen(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sql::parse_exec_sql(text, SourceLocation(1, 8)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseExecSqlDclgen)->Arg(50)->Arg(500);

void BM_ParseExecSqlMegabyte(benchmark::State& state) {
    const std::string text = megabyte_select();
    for (auto _ : state) benchmark::DoNotOptimize(sql::parse_exec_sql(text, SourceLocation(1, 8)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseExecSqlMegabyte)->Unit(benchmark::kMillisecond);

void BM_ParseExecSqlUnbalanced(benchmark::State& state) {
    // None of the 1,048,576 parentheses is closed, so a parser that recursed for each one would go
    // that many levels deep.
    const std::string text = "SELECT A FROM T WHERE " + std::string(1u << 20, '(') + "B = :X";
    for (auto _ : state) benchmark::DoNotOptimize(sql::parse_exec_sql(text, SourceLocation(1, 8)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseExecSqlUnbalanced)->Unit(benchmark::kMillisecond);

void BM_StripSqlLiteralsAndComments(benchmark::State& state) {
    // The same text as in BM_ParseExecSqlMegabyte, so the two times can be set side by side.
    const std::string text = megabyte_select();
    for (auto _ : state) benchmark::DoNotOptimize(sql::_strip_sql_literals_and_comments(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_StripSqlLiteralsAndComments)->Unit(benchmark::kMillisecond);

}  // namespace
