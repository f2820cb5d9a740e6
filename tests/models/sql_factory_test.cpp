/*
 * Checks that parse_exec_sql picks the right node class for an SQL text and that each class fills
 * its own fields. Most tests go through the parse helper and then downcast with as to reach the
 * fields of the subclass; others build a node directly and drive its setters, to separate what the
 * node does from what the factory does. The later groups cover column lists of DECLARE TABLE, and
 * finally very long, unbalanced or binary input, where a node must still come back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "models/exec_sql.h"
#include "platform/errors.h"

namespace sql = trellan::models::sql;
using trellan::models::SourceLocation;
using V = std::vector<std::string>;

namespace {

// The fixed location is arbitrary but not free to change: the class-choice test expects to find
// 10, 12 on the node.
std::unique_ptr<sql::ExecSQLStatement> parse(std::string_view text) {
    return sql::parse_exec_sql(text, SourceLocation(10, 12));
}

// Throws on a wrong class, so a test stops with the actual class name instead of going on with a
// null pointer. The reference points into the node, so the unique_ptr must outlive it; with a
// temporary from parse it is valid only until the end of the full expression.
template <class T>
T& as(const std::unique_ptr<sql::ExecSQLStatement>& node) {
    auto* p = dynamic_cast<T*>(node.get());
    if (!p) throw std::runtime_error("wrong class: " + node->class_name());
    return *p;
}

// Keeps the iteration order of the object, because the tests check that the fields of a subclass
// come last in the dictionary.
std::vector<std::string> keys_of(const trellan::platform::Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

const auto none = std::nullopt;

// --- class choice -------------------------------------------------------------

struct ClassCase {
    // Becomes the suffix of the test name, so it must be unique in its table and hold only letters
    // and digits.
    const char* name;
    std::string sql;
    std::string class_name;
    std::string statement_type;
    std::string sql_type;
};

class SqlFactoryClass : public ::testing::TestWithParam<ClassCase> {};

// Checks the class, its statement type and the SQL type separately, since they can differ: OPEN
// stays an ExecSQLStatement with statement type EXEC-SQL, yet its SQL type is OPEN.
TEST_P(SqlFactoryClass, PicksTheNarrowestNodeClass) {
    const auto& c = GetParam();
    auto node = parse(c.sql);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->class_name(), c.class_name);
    EXPECT_EQ(node->statement_type, c.statement_type);
    EXPECT_EQ(node->sql_type(), c.sql_type);
    EXPECT_EQ(node->location, SourceLocation(10, 12));
}

// Texts without a class of their own fall back to ExecSQLStatement. The column CURSOR_POS guards
// the choice between the two DECLARE forms: the word CURSOR inside a table's column list must not
// turn it into a cursor. DECLARE S1 STATEMENT is neither form and stays UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Texts, SqlFactoryClass,
    ::testing::Values(
        ClassCase{"Empty", "", "ExecSQLStatement", "EXEC-SQL", "UNKNOWN"},
        ClassCase{"Blank", " \n\t ", "ExecSQLStatement", "EXEC-SQL", "UNKNOWN"},
        ClassCase{"DeclareCursorLower", "declare c1 cursor for select a from t", "DeclareCursorStatement",
                  "DECLARE-CURSOR", "DECLARE CURSOR"},
        ClassCase{"DeclareTable", "DECLARE EMP TABLE (A CHAR(1))", "DeclareTableStatement", "DECLARE-TABLE",
                  "DECLARE TABLE"},
        ClassCase{"DeclareTableCursorColumn", "DECLARE EMP TABLE (CURSOR_POS INTEGER, A CHAR(1))",
                  "DeclareTableStatement", "DECLARE-TABLE", "DECLARE TABLE"},
        ClassCase{"DeclareStatement", "DECLARE S1 STATEMENT", "ExecSQLStatement", "EXEC-SQL", "UNKNOWN"},
        ClassCase{"Fetch", "FETCH C1 INTO :A", "FetchStatement", "FETCH", "FETCH"},
        ClassCase{"Prepare", "PREPARE S1 FROM :STMT", "DynamicSQLStatement", "DYNAMIC-SQL", "PREPARE"},
        ClassCase{"ExecuteImmediate", "EXECUTE IMMEDIATE :STMT", "DynamicSQLStatement", "DYNAMIC-SQL", "EXECUTE"},
        ClassCase{"Commit", "COMMIT", "TransactionControlStatement", "TRANSACTION-CONTROL", "COMMIT"},
        ClassCase{"Rollback", "rollback work", "TransactionControlStatement", "TRANSACTION-CONTROL", "ROLLBACK"},
        ClassCase{"Open", "OPEN C1", "ExecSQLStatement", "EXEC-SQL", "OPEN"},
        ClassCase{"Close", "CLOSE C1", "ExecSQLStatement", "EXEC-SQL", "CLOSE"},
        ClassCase{"Select", "SELECT A INTO :X FROM T", "ExecSQLStatement", "EXEC-SQL", "SELECT"},
        ClassCase{"Include", "INCLUDE SQLCA", "ExecSQLStatement", "EXEC-SQL", "INCLUDE"},
        ClassCase{"Whenever", "WHENEVER SQLERROR CONTINUE", "ExecSQLStatement", "EXEC-SQL", "WHENEVER"},
        // The leading keyword is read past comments, like the classification.
        ClassCase{"CommentThenFetch", "-- next row\n FETCH C1 INTO :A", "FetchStatement", "FETCH", "FETCH"},
        ClassCase{"CommentThenCommit", "/* done */ COMMIT", "TransactionControlStatement", "TRANSACTION-CONTROL",
                  "COMMIT"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- DECLARE CURSOR --------------------------------------------------------------

TEST(SqlFactoryCursor, LowerCaseDeclaration) {
    // Keywords match in lower case, while the cursor, table and SELECT text keep the case they
    // were written in.
    auto node = parse("declare c1 cursor for select a from t");
    auto& dc = as<sql::DeclareCursorStatement>(node);
    EXPECT_EQ(dc.cursor_name, "c1");
    EXPECT_EQ(dc.select_statement, "select a from t");
    EXPECT_EQ(dc.tables, V{"t"});
    EXPECT_TRUE(dc.cursor_options.empty());
}

TEST(SqlFactoryCursor, MultiLineSelectAndOptions) {
    // The line break between WITH and HOLD is deliberate: the option must still be found and come
    // out with a single blank. The SELECT text, in contrast, keeps its inner line breaks and loses
    // only the blanks around it.
    const std::string text = "\n     DECLARE C1 CURSOR WITH\n   HOLD FOR\n     SELECT A\n       FROM T\n   FOR UPDATE OF A\n";
    auto node = parse(text);
    auto& dc = as<sql::DeclareCursorStatement>(node);
    EXPECT_EQ(dc.cursor_name, "C1");
    EXPECT_EQ(dc.select_statement, "SELECT A\n       FROM T\n   FOR UPDATE OF A");
    // FOR UPDATE is listed as an option and also remains part of the SELECT text; the column after
    // OF is not part of the option.
    EXPECT_EQ(dc.cursor_options, (V{"WITH HOLD", "FOR UPDATE"}));
    const auto info = dc.get_structured_output();
    // The three values are table, query and cursor, in that order.
    EXPECT_EQ(info, (sql::SQLStatementInfo{"T", "SELECT A\n       FROM T\n   FOR UPDATE OF A", "DECLARE C1 CURSOR"}));
    const auto d = dc.to_dict();
    const auto keys = keys_of(d);
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[keys.size() - 3], "structured_output");
    EXPECT_EQ(keys[keys.size() - 2], "select_statement");
    EXPECT_EQ(keys.back(), "cursor_options");
    EXPECT_EQ(d["cursor_options"].dump(), R"(["WITH HOLD","FOR UPDATE"])");
}

TEST(SqlFactoryCursor, OptionsInCommentsDoNotCount) {
    // The comment ends at the line break, so the FOR on the next line still belongs to the
    // declaration.
    auto node = parse("DECLARE C1 CURSOR -- WITH HOLD\n FOR SELECT A FROM T");
    EXPECT_TRUE(as<sql::DeclareCursorStatement>(node).cursor_options.empty());
}

TEST(SqlFactoryCursor, NodeSetters) {
    // A node built directly has its statement type from the constructor, but no SQL type until a
    // text is set.
    sql::DeclareCursorStatement dc(SourceLocation(1, 1));
    EXPECT_EQ(dc.statement_type, "DECLARE-CURSOR");
    EXPECT_EQ(dc.sql_type(), "UNKNOWN");
    EXPECT_EQ(dc.to_dict()["select_statement"], nullptr);
    dc.add_cursor_option("WITH HOLD");
    // Repeats are dropped by exact comparison, so the lower-case spelling counts as a new option.
    dc.add_cursor_option("WITH HOLD");
    dc.add_cursor_option("with hold");
    EXPECT_EQ(dc.cursor_options, (V{"WITH HOLD", "with hold"}));
    dc.tables.push_back("emp");
    dc.set_select_statement("  SELECT A FROM A JOIN B ON 1=1 WHERE X IN (SELECT C FROM EMP, Emp) \n");
    EXPECT_EQ(dc.select_statement, "SELECT A FROM A JOIN B ON 1=1 WHERE X IN (SELECT C FROM EMP, Emp)");
    // Names after FROM are collected before names after JOIN, which puts B last although it stands
    // before EMP in the text. The lower-case emp already in the list does not keep EMP out.
    EXPECT_EQ(dc.tables, (V{"emp", "A", "EMP", "B"}));
    // Without a cursor name the summary puts UNKNOWN in its place, and the table is the first
    // entry of the list.
    EXPECT_EQ(dc.get_structured_output().cursor, "DECLARE UNKNOWN CURSOR");
    EXPECT_EQ(dc.get_structured_output().table, "emp");
}

TEST(SqlFactoryCursor, SelectTablesSkipFunctionFromAndStopWords) {
    sql::DeclareCursorStatement dc(SourceLocation(1, 1));
    // The FROM inside EXTRACT belongs to the function, so HIRED is no table, and a keyword such as
    // where after JOIN is not taken as a name. The schema prefix stays on the table name.
    dc.set_select_statement("SELECT EXTRACT(YEAR FROM HIRED) FROM SCHEMA.EMP JOIN where");
    EXPECT_EQ(dc.tables, V{"SCHEMA.EMP"});
    // The SELECT text keeps its literals, so a FROM inside one still counts.
    dc.set_select_statement("SELECT 'FROM QUOTED' FROM T");
    // Setting another SELECT adds to the tables; SCHEMA.EMP is still there from the first call.
    EXPECT_EQ(dc.tables, (V{"SCHEMA.EMP", "QUOTED", "T"}));
}

// --- FETCH ----------------------------------------------------------------------

struct DirectionCase {
    const char* name;
    std::string sql;
    std::string direction;
};

class SqlFactoryFetch : public ::testing::TestWithParam<DirectionCase> {};

// The expected direction is always upper case, whatever the case of the text.
TEST_P(SqlFactoryFetch, DirectionIsTheWordAfterFetch) {
    auto node = parse(GetParam().sql);
    EXPECT_EQ(as<sql::FetchStatement>(node).fetch_direction, GetParam().direction);
}

// A direction word counts only right after FETCH, so :NEXT-ID and :PRIOR-ID in the target list
// change nothing. ABSOLUTE is not taken as a direction and leaves the default NEXT.
INSTANTIATE_TEST_SUITE_P(
    Texts, SqlFactoryFetch,
    ::testing::Values(DirectionCase{"Default", "FETCH C1 INTO :A", "NEXT"},
                      DirectionCase{"Prior", "FETCH PRIOR FROM C1 INTO :A", "PRIOR"},
                      DirectionCase{"First", "fetch first from c1 into :a", "FIRST"},
                      DirectionCase{"Last", "FETCH LAST FROM C1 INTO :NEXT-ID", "LAST"},
                      DirectionCase{"HostVariableHoldsWord", "FETCH C1 INTO :PRIOR-ID", "NEXT"},
                      DirectionCase{"Absolute", "FETCH ABSOLUTE 5 FROM C1 INTO :A", "NEXT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlFactoryFetch, SummaryAndDictionary) {
    auto node = parse("FETCH C1 INTO :A, :B");
    auto& f = as<sql::FetchStatement>(node);
    // Host variables are stored without their colon, and the summary puts one colon before the
    // whole joined list, hence :A,B. Table and query stay empty for a fetch.
    EXPECT_EQ(f.get_structured_output(), (sql::SQLStatementInfo{none, none, "FETCH :A,B FROM C1"}));
    // With no INTO list the target part disappears together with its blank.
    EXPECT_EQ(parse("FETCH C1")->get_structured_output().cursor, "FETCH FROM C1");
    EXPECT_EQ(parse("FETCH PRIOR FROM C1 INTO :A")->get_structured_output().cursor, "FETCH :A FROM C1");
    const auto d = f.to_dict();
    const auto keys = keys_of(d);
    EXPECT_EQ(keys[keys.size() - 2], "fetch_direction");
    EXPECT_EQ(keys.back(), "fetch_count");
    EXPECT_EQ(d["fetch_count"], nullptr);
    sql::FetchStatement fresh(SourceLocation(1, 1));
    EXPECT_EQ(fresh.statement_type, "FETCH");
    EXPECT_EQ(fresh.fetch_direction, "NEXT");
    fresh.set_fetch_direction("prior");
    EXPECT_EQ(fresh.fetch_direction, "PRIOR");
    // The setter only converts to upper case; it does not check the word against the known
    // directions.
    fresh.set_fetch_direction("sideways");
    EXPECT_EQ(fresh.fetch_direction, "SIDEWAYS");
}

// --- dynamic SQL and transactions ---------------------------------------------------

TEST(SqlFactoryDynamic, UsingVariables) {
    // The repeated :A is listed once, and names lose their colon but keep the order of first use.
    auto node = parse("EXECUTE S1 USING :A, :WS-B, :A");
    auto& d = as<sql::DynamicSQLStatement>(node);
    EXPECT_EQ(d.using_variables, (V{"A", "WS-B"}));
    EXPECT_EQ(d.prepared_statement_name, "S1");
    // The statement is executed by name, so there is no SQL text of its own to record and the
    // dictionary shows null.
    EXPECT_EQ(d.dynamic_sql_text, none);
    const auto doc = d.to_dict();
    const auto keys = keys_of(doc);
    EXPECT_EQ(keys[keys.size() - 2], "dynamic_sql_text");
    EXPECT_EQ(keys.back(), "using_variables");
    EXPECT_EQ(doc["dynamic_sql_text"], nullptr);
    EXPECT_TRUE(as<sql::DynamicSQLStatement>(parse("EXECUTE IMMEDIATE :STMT")).using_variables.empty());
    // IMMEDIATE stands where a statement name would stand and must not be taken for one. The host
    // variable after it is the statement source, not a USING argument.
    EXPECT_EQ(parse("EXECUTE IMMEDIATE :STMT")->prepared_statement_name, none);
    EXPECT_TRUE(as<sql::DynamicSQLStatement>(parse("PREPARE S1 FROM :STMT")).using_variables.empty());
    sql::DynamicSQLStatement fresh(SourceLocation(1, 1));
    // Surrounding blanks and line breaks are trimmed before the text is stored.
    fresh.set_dynamic_sql("  SELECT 1 \n");
    EXPECT_EQ(fresh.dynamic_sql_text, "SELECT 1");
    fresh.add_using_variable("x");
    // Names are compared with case, so x and X are two variables.
    fresh.add_using_variable("X");
    fresh.add_using_variable("x");
    EXPECT_EQ(fresh.using_variables, (V{"x", "X"}));
}

struct TxCase {
    const char* name;
    std::string sql;
    bool is_work;
    // Empty when the statement names no savepoint; the name keeps the case of the text.
    std::optional<std::string> savepoint;
};

class SqlFactoryTransaction : public ::testing::TestWithParam<TxCase> {};

// Each text is analysed twice, once by the factory and once by set_sql_text on a node built by
// hand, so the two paths cannot drift apart.
TEST_P(SqlFactoryTransaction, WorkAndSavepoint) {
    const auto& c = GetParam();
    auto node = parse(c.sql);
    auto& t = as<sql::TransactionControlStatement>(node);
    EXPECT_EQ(t.is_work, c.is_work);
    EXPECT_EQ(t.savepoint_name, c.savepoint);
    // The node's own analysis reaches the same values.
    sql::TransactionControlStatement direct(SourceLocation(1, 1));
    direct.set_sql_text(c.sql);
    EXPECT_EQ(direct.is_work, c.is_work);
    EXPECT_EQ(direct.savepoint_name, c.savepoint);
}

// The word SAVEPOINT before the name is optional. When no plain name follows it, as at the end of
// the text or before a host variable, SAVEPOINT itself is taken as the name.
INSTANTIATE_TEST_SUITE_P(
    Texts, SqlFactoryTransaction,
    ::testing::Values(TxCase{"Commit", "COMMIT", false, none}, TxCase{"CommitWork", "COMMIT WORK", true, none},
                      TxCase{"RollbackWorkSavepoint", "ROLLBACK WORK TO SAVEPOINT SP1", true, "SP1"},
                      TxCase{"RollbackTo", "rollback to sp_2", false, "sp_2"},
                      TxCase{"SavepointWordOnly", "ROLLBACK TO SAVEPOINT", false, "SAVEPOINT"},
                      // WORK counts only as a word of the statement itself.
                      TxCase{"WorkInsideName", "ROLLBACK TO SAVEPOINT NETWORK_SP", false, "NETWORK_SP"},
                      TxCase{"WorkInComment", "COMMIT -- WORK done\n", false, none},
                      TxCase{"WorkInHostVariable", "ROLLBACK TO SAVEPOINT :WORK", false, "SAVEPOINT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlFactoryTransaction, SummaryDictionaryAndSetters) {
    auto node = parse("ROLLBACK WORK TO SAVEPOINT SP1");
    auto& t = as<sql::TransactionControlStatement>(node);
    // A transaction statement fills only the query of its summary, with its own text.
    EXPECT_EQ(t.get_structured_output(), (sql::SQLStatementInfo{none, "ROLLBACK WORK TO SAVEPOINT SP1", none}));
    const auto keys = keys_of(t.to_dict());
    EXPECT_EQ(keys[keys.size() - 2], "savepoint_name");
    EXPECT_EQ(keys.back(), "is_work");
    // Stored exactly as given, blanks included, unlike the dynamic SQL text, which is trimmed.
    t.set_savepoint(" other ");
    EXPECT_EQ(t.savepoint_name, " other ");
    t.set_sql_text("COMMIT");  // a true is_work stays true, the savepoint stays
    EXPECT_TRUE(t.is_work);
    EXPECT_EQ(t.savepoint_name, " other ");
    sql::TransactionControlStatement fresh(SourceLocation(1, 1));
    EXPECT_EQ(fresh.statement_type, "TRANSACTION-CONTROL");
    EXPECT_FALSE(fresh.is_work);
}

// --- DECLARE TABLE -----------------------------------------------------------------

TEST(SqlFactoryDeclareTable, DclgenBlock) {
    // Laid out as a generated table declaration, with wide gaps, one column per line and a blank
    // inside DECIMAL(9, 2). The comma in there must not split the column.
    const std::string text =
        " DECLARE EMP TABLE\n"
        "   ( EMPNO                          CHAR(6) NOT NULL,\n"
        "     SALARY                         DECIMAL(9, 2),\n"
        "     BONUS                          DECIMAL(9,2) NOT NULL WITH DEFAULT,\n"
        "     HIREDATE                       DATE\n"
        "   ) ";
    auto node = parse(text);
    auto& dt = as<sql::DeclareTableStatement>(node);
    EXPECT_EQ(dt.table_name, "EMP");
    EXPECT_EQ(dt.tables, V{"EMP"});
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(dt.columns.size(), 4u);
    const auto& c = dt.columns;
    EXPECT_EQ(c[0], sql::DB2ColumnDefinition("EMPNO", "CHAR", 6, none, none, false));
    EXPECT_EQ(c[0].cobol_picture, "X(6)");
    EXPECT_EQ(c[0].cobol_usage, "DISPLAY");
    EXPECT_EQ(c[1], sql::DB2ColumnDefinition("SALARY", "DECIMAL", none, 9, 2, true));
    // Precision 9 counts all digits, so 9 - 2 = 7 remain before the decimal point.
    EXPECT_EQ(c[1].cobol_picture, "S9(7)V9(2)");
    EXPECT_EQ(c[1].cobol_usage, "COMP-3");
    // WITH DEFAULT after NOT NULL does not make the column nullable again.
    EXPECT_EQ(c[2], sql::DB2ColumnDefinition("BONUS", "DECIMAL", none, 9, 2, false));
    EXPECT_EQ(c[3], sql::DB2ColumnDefinition("HIREDATE", "DATE", none, none, none, true));
    EXPECT_EQ(c[3].cobol_picture, "X(10)");

    const auto d = dt.to_dict();
    const auto keys = keys_of(d);
    // The table's own two keys come after the common ones, the columns as the very last.
    EXPECT_EQ(keys[keys.size() - 2], "table_name");
    EXPECT_EQ(keys.back(), "columns");
    EXPECT_EQ(d["columns"][1].dump(),
              R"j({"name":"SALARY","db2_type":"DECIMAL","length":null,"precision":9,"scale":2,)j"
              R"j("nullable":true,"cobol_picture":"S9(7)V9(2)","cobol_usage":"COMP-3"})j");
    EXPECT_EQ(d["structured_output"]["table"], "EMP");
    EXPECT_EQ(d["structured_output"]["query"], dt.sql_text);
    EXPECT_EQ(d["structured_output"]["cursor"], nullptr);
}

struct ColumnCase {
    const char* name;
    std::string def;
    // Built through the constructor from the braces in the table, so picture and usage are derived
    // here as well, and a row with an invalid decimal would throw while the table is built.
    sql::DB2ColumnDefinition expected;
};

class SqlDeclareTableColumn : public ::testing::TestWithParam<ColumnCase> {};

// Wraps the definition in a one-column table, so each row also passes through the splitting of the
// column list.
TEST_P(SqlDeclareTableColumn, ReadsOneColumn) {
    auto node = parse("DECLARE T TABLE (" + GetParam().def + ")");
    auto& dt = as<sql::DeclareTableStatement>(node);
    ASSERT_EQ(dt.columns.size(), 1u);
    EXPECT_EQ(dt.columns[0], GetParam().expected);
}

// The number in parentheses goes to a different field by type: length for CHAR and TIMESTAMP,
// precision for DECIMAL and FLOAT, and nowhere for INTEGER and BLOB. A second number after CHAR is
// dropped. Type keywords are stored in upper case, column names as written. A length too large for
// 64 bits becomes the largest value instead of wrapping or failing.
INSTANTIATE_TEST_SUITE_P(
    Definitions, SqlDeclareTableColumn,
    ::testing::Values(
        ColumnCase{"LowerCase", "empno char(6) not null", {"empno", "CHAR", 6, none, none, false}},
        ColumnCase{"ForBitData", "COMMENTS VARCHAR(254) FOR BIT DATA NOT NULL", {"COMMENTS", "VARCHAR", 254, none, none, true}},
        ColumnCase{"DoublePrecision", "AMOUNT DOUBLE PRECISION NOT NULL", {"AMOUNT", "DOUBLE", none, none, none, true}},
        ColumnCase{"Blob", "PHOTO BLOB(1M)", {"PHOTO", "BLOB", none, none, none, true}},
        ColumnCase{"CharWithScale", "CODE CHAR(10,2)", {"CODE", "CHAR", 10, none, none, true}},
        ColumnCase{"IntegerLength", "QTY INTEGER(4)", {"QTY", "INTEGER", none, none, none, true}},
        ColumnCase{"FloatSingle", "RATE FLOAT(21)", {"RATE", "FLOAT", none, 21, none, true}},
        ColumnCase{"FloatDouble", "RATE FLOAT(53) NOT NULL", {"RATE", "FLOAT", none, 53, none, false}},
        ColumnCase{"Timestamp", "TS TIMESTAMP(6)", {"TS", "TIMESTAMP", 6, none, none, true}},
        ColumnCase{"DecimalZero", "N DECIMAL(0)", {"N", "DECIMAL", none, 0, none, true}},
        ColumnCase{"DecimalBare", "D DECIMAL", {"D", "DECIMAL", none, none, none, true}},
        ColumnCase{"NotNullAcrossLines", "A CHAR(2) NOT\n   NULL", {"A", "CHAR", 2, none, none, false}},
        ColumnCase{"HugeLengthSaturates", "C CHAR(99999999999999999999999)",
                   {"C", "CHAR", std::numeric_limits<std::int64_t>::max(), none, none, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlDeclareTable, PicturesOfColumns) {
    auto node = parse("DECLARE T TABLE (N DECIMAL(0), D DECIMAL, TS TIMESTAMP(6), P BLOB(1M))");
    auto& dt = as<sql::DeclareTableStatement>(node);
    ASSERT_EQ(dt.columns.size(), 4u);
    EXPECT_EQ(dt.columns[0].cobol_picture, "S9(5)");  // DB2's default DECIMAL(5,0)
    EXPECT_EQ(dt.columns[1].cobol_picture, "S9(5)");
    EXPECT_EQ(dt.columns[2].cobol_picture, "X(26)");
    EXPECT_EQ(dt.columns[3].cobol_picture, none);
    // FLOAT changes from COMP-1 to COMP-2 between precision 21 and 22, and without a precision it
    // is double. REAL and DOUBLE have a fixed size.
    auto floats = parse("DECLARE T TABLE (F1 FLOAT(21), F2 FLOAT(22), F3 FLOAT, F4 REAL, F5 DOUBLE)");
    auto& ft = as<sql::DeclareTableStatement>(floats);
    ASSERT_EQ(ft.columns.size(), 5u);
    const std::vector<std::string> usages = {"COMP-1", "COMP-2", "COMP-2", "COMP-1", "COMP-2"};
    for (std::size_t i = 0; i < usages.size(); ++i) {
        EXPECT_EQ(ft.columns[i].cobol_usage, usages[i]) << i;
        // Floating-point columns have no digit picture; the picture field repeats the usage, so
        // one list serves both checks.
        EXPECT_EQ(ft.columns[i].cobol_picture, usages[i]) << i;
    }
}

TEST(SqlDeclareTable, ListShapes) {
    // Empty entries from a doubled or trailing comma give no column and raise no error.
    EXPECT_EQ(as<sql::DeclareTableStatement>(parse("DECLARE T TABLE (A CHAR(1),, B INT,)")).columns.size(), 2u);
    // Without a column list the name is still read and the columns are simply empty.
    auto bare = parse("DECLARE EMP TABLE");
    EXPECT_EQ(as<sql::DeclareTableStatement>(bare).table_name, "EMP");
    EXPECT_TRUE(as<sql::DeclareTableStatement>(bare).columns.empty());
    // Names with characters outside the pattern are skipped silently.
    EXPECT_EQ(as<sql::DeclareTableStatement>(parse("DECLARE T TABLE (EMP#NO CHAR(1), B INT)")).columns.size(), 1u);
}

TEST(SqlDeclareTable, OwnerQualifiedNameIsKeptWhole) {
    auto node = parse("declare owner.emp table (a char(1))");
    auto& dt = as<sql::DeclareTableStatement>(node);
    // The table name is turned to upper case, owner included, whereas the column name below keeps
    // its lower case.
    EXPECT_EQ(dt.table_name, "OWNER.EMP");
    EXPECT_EQ(dt.tables, V{"OWNER.EMP"});
    ASSERT_EQ(dt.columns.size(), 1u);
    EXPECT_EQ(dt.columns[0].name, "a");
}

TEST(SqlDeclareTable, CommentsAndLiteralsDoNotMoveTheColumnList) {
    // Each decoy would break a plain scan for brackets and commas: a bracket pair in a line
    // comment before the list, a comma and closing bracket inside a literal, an opening bracket
    // inside a block comment, and a closing bracket after the real end.
    auto node = parse(
        "DECLARE T TABLE -- (generated)\n"
        "( A CHAR(2) NOT NULL WITH DEFAULT 'x,y)', /* B, ( */ B DECIMAL(5,2) )\n"
        "-- end)");
    auto& dt = as<sql::DeclareTableStatement>(node);
    ASSERT_EQ(dt.columns.size(), 2u);
    EXPECT_EQ(dt.columns[0], sql::DB2ColumnDefinition("A", "CHAR", 2, none, none, false));
    EXPECT_EQ(dt.columns[1], sql::DB2ColumnDefinition("B", "DECIMAL", none, 5, 2, true));
}

TEST(SqlDeclareTable, NameAlreadyInTablesIsNotRepeated) {
    sql::DeclareTableStatement dt(SourceLocation(1, 1));
    dt.tables.push_back("EMP");
    dt.set_sql_text("DECLARE EMP TABLE (A INT)");
    EXPECT_EQ(dt.tables, V{"EMP"});
    dt.set_sql_text("DECLARE DEPT TABLE (B INT, C INT)");  // state of the last text alone
    EXPECT_EQ(dt.table_name, "DEPT");
    ASSERT_EQ(dt.columns.size(), 2u);
    // Name and columns are replaced with each text, but the list of tables grows, so EMP remains
    // in front of DEPT.
    EXPECT_EQ(dt.tables, (V{"EMP", "DEPT"}));
}

TEST(SqlDeclareTable, InvalidPackedDecimalRaisesWithEarlierColumnsKept) {
    sql::DeclareTableStatement dt(SourceLocation(1, 1));
    try {
        // The fault sits in the middle column on purpose: A is stored before the error is raised,
        // and C is never reached.
        dt.set_sql_text("DECLARE T TABLE (A CHAR(1), PRICE NUMERIC(5,7), C INT)");
        FAIL() << "no error";
    } catch (const trellan::platform::ValueError& e) {
        EXPECT_STREQ(e.what(), "Invalid DECIMAL definition: scale (7) cannot exceed precision (5)");
    }
    ASSERT_EQ(dt.columns.size(), 1u);
    EXPECT_EQ(dt.columns[0].name, "A");
    // Through the factory the error reaches the caller as a std::exception.
    EXPECT_THROW(parse("DECLARE T TABLE (AMT DECIMAL(3,5))"), std::exception);
}

// --- hostile input ---------------------------------------------------------------

TEST(SqlFactoryHostile, LongTextsFinishWithAClassifiedNode) {
    // The current length is part of each name and grows with every round, so no two host variables
    // are equal and none is dropped as a repeat. A round adds at most 29 characters, so a text of
    // 1048576 gives more than 36000 names, well over the 10000 asked for below.
    std::string big = "SELECT ";
    while (big.size() < (1u << 20)) big += "COL_A, :WS-HOST-VAR-" + std::to_string(big.size()) + ", ";
    big += "X FROM T1, T2 WHERE A = 1";
    auto node = parse(big);
    EXPECT_EQ(node->sql_type(), "SELECT");
    EXPECT_EQ(node->tables, (V{"T1", "T2"}));
    EXPECT_GT(node->host_variables.size(), 10000u);
    EXPECT_TRUE(node->where_present);

    // Each name is distinct and must be looked up among those already found, so the cost of that
    // lookup shows here. The count is 50000 from the loop plus the closing Z.
    std::string many_tables = "SELECT A FROM ";
    for (int i = 0; i < 50000; ++i) many_tables += "T" + std::to_string(i) + ", ";
    many_tables += "Z";
    EXPECT_EQ(parse(many_tables)->tables.size(), 50001u);

    // The loop's 20000 columns plus LAST make 20001. Every entry also holds a comma inside
    // DECIMAL(9,2), which must not add to the count.
    std::string dclgen = "DECLARE BIG TABLE (";
    for (int i = 0; i < 20000; ++i) dclgen += "COL" + std::to_string(i) + " DECIMAL(9,2) NOT NULL,\n";
    dclgen += "LAST CHAR(1))";
    auto dt = parse(dclgen);
    EXPECT_EQ(as<sql::DeclareTableStatement>(dt).columns.size(), 20001u);
}

TEST(SqlFactoryHostile, LongTargetAndUsingLists) {
    // V0 is written first, without a comma, and the loop adds V1 to V19999, which makes 20000
    // distinct names. The USING list also breaks the line after each comma.
    std::string into = "FETCH C1 INTO :V0";
    std::string using_list = "EXECUTE S1 USING :V0";
    for (int i = 1; i < 20000; ++i) {
        into += ", :V" + std::to_string(i);
        using_list += ",\n :V" + std::to_string(i);
    }
    auto f = parse(into);
    // Must hold before back() is called, which needs a list that is not empty.
    ASSERT_EQ(f->into_variables.size(), 20000u);
    EXPECT_EQ(f->into_variables.back(), "V19999");
    EXPECT_EQ(f->host_variables.size(), 20000u);
    auto u = parse(using_list);
    ASSERT_EQ(as<sql::DynamicSQLStatement>(u).using_variables.size(), 20000u);
}

TEST(SqlFactoryHostile, UnbalancedAndUnterminatedInput) {
    // Opened and never closed: the nesting depth reaches 200000, yet the host variable behind the
    // brackets is still found.
    const std::string opens(200000, '(');
    auto a = parse("SELECT A FROM T WHERE " + opens + "B = :X");
    EXPECT_EQ(a->sql_type(), "SELECT");
    EXPECT_EQ(a->tables, V{"T"});
    EXPECT_EQ(a->host_variables, V{"X"});
    // Here the closing brackets have no partner, and the WHERE after them must still count as
    // belonging to the statement.
    auto b = parse("SELECT A FROM T " + std::string(200000, ')') + " WHERE B = 1");
    EXPECT_TRUE(b->where_present);
    // The literal runs to the end of the text, but what stands before it, including the table, is
    // still read.
    auto c = parse("SELECT A INTO :X FROM T WHERE B = 'never closed " + std::string(500000, 'x'));
    EXPECT_EQ(c->sql_type(), "SELECT");
    EXPECT_EQ(c->tables, V{"T"});
    // The open comment swallows the rest of the text. Only the presence of a SELECT text is
    // checked, not what it contains.
    auto d = parse("DECLARE C1 CURSOR FOR SELECT A FROM T /* open " + std::string(500000, '*'));
    EXPECT_EQ(d->class_name(), "DeclareCursorStatement");
    EXPECT_EQ(d->cursor_name, "C1");
    EXPECT_TRUE(as<sql::DeclareCursorStatement>(d).select_statement);
    auto e = parse("DECLARE T TABLE (" + opens + "A CHAR(1)");
    EXPECT_EQ(e->class_name(), "DeclareTableStatement");
    // Only the last colon has a name after it, so exactly one host variable comes out of 300000
    // colons.
    auto f = parse(std::string(300000, ':') + "A");
    EXPECT_EQ(f->sql_type(), "UNKNOWN");
    EXPECT_EQ(f->host_variables, V{"A"});
    // Two dashes start a comment, so nothing but the keyword is left, and that is enough to choose
    // the class.
    auto g = parse("FETCH " + std::string(500000, '-'));
    EXPECT_EQ(g->class_name(), "FetchStatement");
    // One unbroken name of 500000 letters must count as a single table, not be split into several.
    auto h = parse("SELECT " + std::string(500000, 'A') + " FROM " + std::string(500000, 'B'));
    EXPECT_EQ(h->tables.size(), 1u);
}

TEST(SqlFactoryHostile, PatternsStayWithinTheirLimitsOnLongRuns) {
    std::string dotted;
    for (int i = 0; i < 300000; ++i) dotted += "A.";
    auto a = parse("DECLARE " + dotted + "B TABLE (X INT)");
    EXPECT_EQ(a->class_name(), "DeclareTableStatement");
    // The whole name is kept: 300000 times two characters plus the final B.
    EXPECT_EQ(as<sql::DeclareTableStatement>(a).table_name->size(), dotted.size() + 1);
    // The same long name with neither CURSOR nor TABLE after it, so the text matches no DECLARE
    // form and the attempt has to end without a result.
    EXPECT_EQ(parse("DECLARE " + dotted + " X")->sql_type(), "UNKNOWN");
    const std::string blanks(1u << 20, ' ');
    // A has a million blanks and then a bracket where its type should be, so it is skipped. B has
    // the same gap before a real type and is kept.
    auto b = parse("DECLARE T TABLE (A" + blanks + "(1), B" + blanks + "CHAR(2))");
    ASSERT_EQ(as<sql::DeclareTableStatement>(b).columns.size(), 1u);
    EXPECT_EQ(as<sql::DeclareTableStatement>(b).columns[0].name, "B");
    // The first FOR is not followed by SELECT, so the SELECT text must start after the second one.
    auto c = parse("DECLARE C1 CURSOR FOR" + blanks + "X FOR\n" + blanks + "SELECT A FROM T");
    EXPECT_EQ(as<sql::DeclareCursorStatement>(c).select_statement, "SELECT A FROM T");
    std::string pairs;
    for (int i = 0; i < 100000; ++i) pairs += ":A" + std::to_string(i) + blanks.substr(0, 3);
    auto d = parse("SELECT X INTO " + pairs + " FROM T");
    EXPECT_EQ(d->null_indicators.size(), 50000u);  // blank-separated names pair up
    // Pairing does not take a name out of the host variables: all 100000 are listed, though half
    // of them serve as indicators.
    EXPECT_EQ(d->host_variables.size(), 100000u);
    // The name ends at the blank after SP1; the long run of W behind it is neither part of the
    // name nor an obstacle to finding it.
    auto e = parse("ROLLBACK TO" + blanks + "SAVEPOINT" + blanks + "SP1 " + std::string(1u << 20, 'W'));
    EXPECT_EQ(as<sql::TransactionControlStatement>(e).savepoint_name, "SP1");
    // Both NEXT and FROM must be stepped over to reach the cursor name, whatever the width of the
    // gaps.
    auto f = parse("FETCH" + blanks + "NEXT" + blanks + "FROM" + blanks + "C1");
    EXPECT_EQ(f->cursor_name, "C1");
    EXPECT_EQ(as<sql::FetchStatement>(f).fetch_direction, "NEXT");
}

TEST(SqlFactoryHostile, InvalidUtf8AndBinary) {
    // FF and FE can never occur in UTF-8, and C3 at the end is the first byte of a sequence that
    // is cut off. The host variable between them must still be found.
    std::string bad = "SELECT A INTO :X FROM T WHERE B = \xFF\xFE :Y \xC3";
    auto node = parse(bad);
    EXPECT_EQ(node->sql_type(), "SELECT");
    EXPECT_EQ(node->host_variables, (V{"X", "Y"}));
    // Writing is checked apart from parsing, because the invalid bytes are still in the node's
    // text when it is turned into JSON.
    EXPECT_NO_THROW(trellan::platform::write_json(node->to_dict()));
    std::string binary;
    // 37 is odd and so shares no factor with 256, which means every byte value appears, 16 times
    // each in 4096 rounds. That includes zero bytes, quotes and brackets.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) % 256));
    EXPECT_NO_THROW(parse(binary)->to_dict());
    // The same bytes inside a column list put stray quotes, commas and brackets in the way of the
    // column scan.
    EXPECT_NO_THROW(parse("DECLARE T TABLE (A CHAR(1)" + binary + ")")->to_dict());
}

}  // namespace
