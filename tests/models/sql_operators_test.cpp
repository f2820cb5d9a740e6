// The SQL model's scans on SQL text as written: operators the COBOL lexer
// never let through (!=, <>, ^=, ||, ?), qualified table names, FETCH
// orientations, and names inside literals and comments.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "models/exec_sql_cursor_statements.h"
#include "models/exec_sql_dynamic_statements.h"
#include "models/exec_sql_factory.h"

using namespace trellan::models;

namespace {

// One statement and what a parse of it must report. The lists are compared whole, so order and
// spelling count as well as membership. An empty list means nothing may be found, and a null
// cursor means the node must hold no cursor name.
struct ScanCase {
    const char* name;
    const char* sql;
    const char* type;
    std::vector<std::string> tables;
    std::vector<std::string> host_variables;
    std::vector<std::string> into;
    std::vector<std::string> select_columns;
    std::optional<std::string> cursor;
};

class SqlScans : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SqlScans, ReadTheStatementAsWritten) {
    const auto& c = GetParam();
    auto node = sql::parse_exec_sql(c.sql, SourceLocation(1, 8));
    // These are EXPECT checks, so one bad field does not hide the others: a failing row reports
    // each field that came out wrong.
    EXPECT_EQ(node->sql_type(), c.type);
    EXPECT_EQ(node->tables, c.tables);
    EXPECT_EQ(node->host_variables, c.host_variables);
    EXPECT_EQ(node->into_variables, c.into);
    EXPECT_EQ(node->select_columns, c.select_columns);
    EXPECT_EQ(node->cursor_name, c.cursor);
}

// Select items keep the spacing they were typed with: C||D stays tight and A || B keeps its
// blanks. A ? marker adds no host variable. In FETCH the orientation words before the name are
// passed over, so ABSOLUTE 5 FROM C1 gives C1, yet a host variable used as the row number still
// counts: RELATIVE :N gives hosts N and A, with A alone as INTO target. FETCH INTO :A has no
// cursor rather than one called INTO. DECLARE CURSOR reports its table but leaves the select
// columns empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SqlScans,
    ::testing::Values(
        ScanCase{"concatenation", "SELECT A || B, C||D INTO :X, :Y FROM T WHERE E != :Z", "SELECT", {"T"},
                 {"X", "Y", "Z"}, {"X", "Y"}, {"A || B", "C||D"}, std::nullopt},
        ScanCase{"not_equal_forms", "SELECT CASE WHEN A <> B THEN 1 END INTO :X FROM T WHERE C ^= 1 AND D != 2",
                 "SELECT", {"T"}, {"X"}, {"X"}, {"CASE WHEN A <> B THEN 1 END"}, std::nullopt},
        ScanCase{"markers", "UPDATE T SET N = CAST(? AS INT), M = ? WHERE K = ?", "UPDATE", {"T"}, {}, {}, {},
                 std::nullopt},
        ScanCase{"marker_in_select", "SELECT CAST(? AS INT) INTO :X FROM T", "SELECT", {"T"}, {"X"}, {"X"},
                 {"CAST(? AS INT)"}, std::nullopt},
        ScanCase{"literal_names", "SELECT A INTO :H FROM T WHERE B = ':LIT' AND C = 'FROM U' -- :COMMENT FROM V",
                 "SELECT", {"T"}, {"H"}, {"H"}, {"A"}, std::nullopt},
        ScanCase{"qualified", "SELECT A INTO :H FROM HR.EMPLOYEE E JOIN HR.DEPT D ON E.D = D.D", "SELECT",
                 {"HR.EMPLOYEE", "HR.DEPT"}, {"H"}, {"H"}, {"A"}, std::nullopt},
        ScanCase{"trailing_dot", "DELETE FROM T2.", "DELETE", {"T2"}, {}, {}, {}, std::nullopt},
        ScanCase{"insert_qualified", "INSERT INTO DB.HR.LOG (A) VALUES (:A || '!')", "INSERT", {"DB.HR.LOG"}, {"A"},
                 {}, {}, std::nullopt},
        ScanCase{"fetch_prior", "FETCH PRIOR FROM C1 INTO :A", "FETCH", {}, {"A"}, {"A"}, {}, "C1"},
        ScanCase{"fetch_first", "FETCH FIRST C1 INTO :A", "FETCH", {}, {"A"}, {"A"}, {}, "C1"},
        ScanCase{"fetch_last", "fetch last from c-2 into :A", "FETCH", {}, {"A"}, {"A"}, {}, "c-2"},
        ScanCase{"fetch_absolute", "FETCH ABSOLUTE 5 FROM C1 INTO :A", "FETCH", {}, {"A"}, {"A"}, {}, "C1"},
        ScanCase{"fetch_relative_negative", "FETCH RELATIVE -2 FROM C1 INTO :A", "FETCH", {}, {"A"}, {"A"}, {},
                 "C1"},
        ScanCase{"fetch_relative_host", "FETCH RELATIVE :N FROM C1 INTO :A", "FETCH", {}, {"N", "A"}, {"A"}, {},
                 "C1"},
        ScanCase{"fetch_sensitive_rowset", "FETCH SENSITIVE NEXT ROWSET FROM C1 FOR 10 ROWS INTO :A", "FETCH", {},
                 {"A"}, {"A"}, {}, "C1"},
        ScanCase{"fetch_into_only", "FETCH INTO :A", "FETCH", {}, {"A"}, {"A"}, {}, std::nullopt},
        ScanCase{"declare_cursor", "DECLARE C1 CURSOR FOR SELECT A || B FROM T WHERE N != 'X'",
                 "DECLARE CURSOR", {"T"}, {}, {}, {}, "C1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlScans, UsingAndSavepointIgnoreLiteralsAndComments) {
    // Three names with a colon stand in this text, but just A may be found: :B is inside quotes,
    // and :C follows a second USING that belongs to the comment.
    auto exec = sql::parse_exec_sql("EXECUTE S1 USING :A, ':B' -- USING :C", SourceLocation(1, 8));
    auto* dynamic = dynamic_cast<sql::DynamicSQLStatement*>(exec.get());
    // Ends the test on a wrong node type, since the next line would read through a null pointer.
    // The cast pointer does not own the node, so exec has to stay in scope while it is used.
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->using_variables, (std::vector<std::string>{"A"}));
    // The comment contains "to the", which has the shape of a savepoint clause. A scan that read
    // comments could take a name from it.
    auto rollback = sql::parse_exec_sql("ROLLBACK WORK -- back to the start", SourceLocation(1, 8));
    auto* tx = dynamic_cast<sql::TransactionControlStatement*>(rollback.get());
    ASSERT_NE(tx, nullptr);
    EXPECT_EQ(tx->savepoint_name, std::nullopt);
}

}  // namespace
