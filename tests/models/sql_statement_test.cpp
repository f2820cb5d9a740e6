/*
 * Checks what a statement node knows after it is given SQL text: its type, host variables,
 * indicators, INTO targets, tables, select items, cursor or statement name, and the summaries
 * built from them. Most tests go through a helper that makes a fresh node and sets its text once,
 * because setting the text runs the whole analysis. The others set the text twice on one node to
 * show which results are replaced and which pile up. The dictionary and the structured output are
 * then read from the analysed node.
 */
#include <gtest/gtest.h>

#include <memory>

#include "models/exec_sql_statement.h"

namespace sql = trellan::models::sql;
using sql::ExecSQLStatement;
using trellan::models::SourceLocation;
using V = std::vector<std::string>;

namespace {

// A node analysed from `text`, kept alive until the program ends.
ExecSQLStatement& analysed(std::string_view text) {
    // Holds pointers, not nodes, so a returned reference stays valid when the vector grows. Tests
    // rely on this when they keep several nodes at once, as with a, b and b2 below.
    static std::vector<std::unique_ptr<ExecSQLStatement>> keep;
    keep.push_back(std::make_unique<ExecSQLStatement>(SourceLocation(4, 12)));
    keep.back()->set_sql_text(text);
    return *keep.back();
}

// Takes the keys in iteration order and does not sort them, so a comparison also checks the order
// in which they are written.
std::vector<std::string> keys_of(const trellan::platform::Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

}  // namespace

TEST(ExecSqlNode, NewNodeDefaults) {
    ExecSQLStatement node(SourceLocation(1, 8));
    EXPECT_EQ(node.class_name(), "ExecSQLStatement");
    EXPECT_EQ(node.node_type, "Statement");
    EXPECT_EQ(node.statement_type, "EXEC-SQL");
    // A node without text already has a type, the word UNKNOWN, so callers never see an empty one.
    EXPECT_EQ(node.sql_type(), "UNKNOWN");
    EXPECT_EQ(node.sql_text, "");
    EXPECT_FALSE(node.cursor_name);
    EXPECT_FALSE(node.where_present);
    // The query is an empty string here, not null: it mirrors the empty text. Only the table and
    // the cursor are missing.
    EXPECT_EQ(node.get_structured_output(), (sql::SQLStatementInfo{std::nullopt, "", std::nullopt}));
    // The getters hand out pointers to the node's own lists, so a caller sees later changes and
    // must not outlive the node.
    EXPECT_EQ(node.get_host_variables(), &node.host_variables);
    EXPECT_EQ(node.get_null_indicators(), &node.null_indicators);
}

TEST(ExecSqlNode, DictionaryKeysInOrder) {
    auto& node = analysed("SELECT A INTO :X FROM T WHERE B = 1");
    const auto d = node.to_dict();
    // A reader of the written form may depend on this order, so a new key has to be added here in
    // its exact place.
    EXPECT_EQ(keys_of(d), (V{"node_type", "statement_type", "location", "operands", "sql_text", "sql_type",
                             "host_variables", "null_indicators", "tables", "cursor_name",
                             "prepared_statement_name", "into_variables", "indicator_variables",
                             "select_columns", "where_present", "structured_output"}));
    EXPECT_EQ(d["sql_type"], "SELECT");
    // A missing name is written as null and its key stays in the dictionary. An empty list, by
    // contrast, is written as [] and not as null.
    EXPECT_EQ(d["cursor_name"], nullptr);
    EXPECT_EQ(d["where_present"], true);
    EXPECT_EQ(d["structured_output"].dump(),
              R"({"table":"T","query":"SELECT A INTO :X FROM T WHERE B = 1","cursor":null})");
    EXPECT_EQ(d["host_variables"].dump(), R"(["X"])");
    EXPECT_EQ(analysed("COMMIT").to_dict()["tables"].dump(), "[]");
}

TEST(ExecSqlNode, TextIsTrimmedAndBlankTextChangesNothing) {
    ExecSQLStatement node(SourceLocation(1, 1));
    // Only the ends are trimmed. The line break and the indent between the two clauses are part of
    // the stored text.
    node.set_sql_text("\n   SELECT A\n     FROM T  \n");
    EXPECT_EQ(node.sql_text, "SELECT A\n     FROM T");
    // Blank text replaces the stored text but ends the work there, so the type and the tables
    // still describe the previous statement. After such a call the text and the other fields no
    // longer belong together.
    node.set_sql_text("  \n\t ");
    EXPECT_EQ(node.sql_text, "");
    EXPECT_EQ(node.sql_type(), "SELECT");
    EXPECT_EQ(node.tables, V{"T"});
    ExecSQLStatement fresh(SourceLocation(1, 1));
    fresh.set_sql_text("   ");
    EXPECT_EQ(fresh.sql_type(), "UNKNOWN");
}

// --- classification ---------------------------------------------------------

struct TypeCase {
    // The type is compared as plain text, in upper case whatever the case of the statement.
    const char* name;
    std::string sql;
    std::string type;
};

class ExecSqlClassification : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ExecSqlClassification, ByLeadingKeyword) {
    EXPECT_EQ(analysed(GetParam().sql).sql_type(), GetParam().type);
}

// The leading keyword is matched as a prefix, so SELECTED A counts as SELECT. DECLARE alone is not
// enough: it needs CURSOR or TABLE to get a type, and a declared statement or variable stays
// UNKNOWN. A statement that starts with a parenthesis or WITH is UNKNOWN too, even though a SELECT
// follows, because the search does not go past the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecSqlClassification,
    ::testing::Values(
        TypeCase{"Select", "SELECT A INTO :A FROM T", "SELECT"}, TypeCase{"LowerCase", "select a from t", "SELECT"},
        TypeCase{"Insert", "INSERT INTO T VALUES (1)", "INSERT"}, TypeCase{"Update", "UPDATE T SET A = 1", "UPDATE"},
        TypeCase{"Delete", "DELETE FROM T", "DELETE"}, TypeCase{"Open", "OPEN C1", "OPEN"},
        TypeCase{"Close", "CLOSE C1", "CLOSE"}, TypeCase{"Fetch", "FETCH C1 INTO :A", "FETCH"},
        TypeCase{"Commit", "COMMIT WORK", "COMMIT"}, TypeCase{"Rollback", "ROLLBACK", "ROLLBACK"},
        TypeCase{"Prepare", "PREPARE S1 FROM :T", "PREPARE"},
        TypeCase{"ExecuteImmediate", "EXECUTE IMMEDIATE :T", "EXECUTE"},
        TypeCase{"Include", "INCLUDE SQLCA", "INCLUDE"}, TypeCase{"Whenever", "WHENEVER SQLERROR GOTO X", "WHENEVER"},
        TypeCase{"PrefixNotWord", "SELECTED A", "SELECT"},
        TypeCase{"DeclareCursor", "DECLARE C1 CURSOR FOR SELECT A FROM MY_TABLE_X", "DECLARE CURSOR"},
        TypeCase{"DeclareTable", "DECLARE EMP TABLE (A CHAR(1))", "DECLARE TABLE"},
        // CURSOR and TABLE count as whole words outside the column list only.
        TypeCase{"TableWithCursorColumn", "DECLARE EMP TABLE (CURSOR_POS INTEGER, CURSOR CHAR(1))", "DECLARE TABLE"},
        TypeCase{"CursorNamedLikeTable", "DECLARE TABLE_CSR CURSOR FOR SELECT A FROM T", "DECLARE CURSOR"},
        TypeCase{"CursorWordInComment", "DECLARE S1 STATEMENT -- no cursor here", "UNKNOWN"},
        TypeCase{"DeclareStatement", "DECLARE S1 STATEMENT", "UNKNOWN"},
        TypeCase{"DeclareVariable", "DECLARE :HV VARIABLE", "UNKNOWN"},
        TypeCase{"Paren", "(SELECT A FROM T)", "UNKNOWN"}, TypeCase{"With", "WITH X AS (SELECT 1) SELECT", "UNKNOWN"},
        TypeCase{"Values", "VALUES (1)", "UNKNOWN"}, TypeCase{"Set", "SET :X = CURRENT DATE", "UNKNOWN"},
        TypeCase{"Call", "CALL PROC1", "UNKNOWN"},
        // Classification reads the text without its comments.
        TypeCase{"LeadingBlockComment", "/* read one */ SELECT A FROM T", "SELECT"},
        TypeCase{"LeadingLineComment", "-- read one\n  FETCH C1 INTO :A", "FETCH"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- host variables, indicators, INTO ----------------------------------------

TEST(ExecSqlNode, HostVariablesAndIndicators) {
    // An indicator is listed twice, once among the host variables and once among the null
    // indicators, so the first list is not a list of data fields only.
    auto& a = analysed("SELECT A INTO :WS-A:WS-A-IND FROM T");
    EXPECT_EQ(a.host_variables, (V{"WS-A", "WS-A-IND"}));
    EXPECT_EQ(a.null_indicators, V{"WS-A-IND"});
    auto& b = analysed("SELECT A INTO :WS-A :WS-A-IND FROM T");
    EXPECT_EQ(b.host_variables, (V{"WS-A", "WS-A-IND"}));
    EXPECT_EQ(b.null_indicators, V{"WS-A-IND"});
    // A blank after the second colon still pairs them, but ": NAME" is no
    // host variable of its own.
    auto& b2 = analysed("SELECT A INTO :WS-A : WS-A-IND FROM T");
    EXPECT_EQ(b2.host_variables, V{"WS-A"});
    EXPECT_EQ(b2.null_indicators, V{"WS-A-IND"});
    // The INDICATOR keyword pairs the two names as the second colon does, and is not itself taken
    // for a name.
    auto& c = analysed("SELECT A INTO :WS-A INDICATOR :WS_IND FROM T");
    EXPECT_EQ(c.host_variables, (V{"WS-A", "WS_IND"}));
    EXPECT_EQ(c.null_indicators, V{"WS_IND"});
    // Direct indicators first, then those after INDICATOR.
    auto& d = analysed("SELECT A, B INTO :A INDICATOR :AI, :B:BI FROM T");
    // AI comes first in the text but second in this list. Its positions therefore do not line up
    // with the INTO targets; indicator_variables holds the actual pairs.
    EXPECT_EQ(d.null_indicators, (V{"BI", "AI"}));
}

TEST(ExecSqlNode, HostVariableShapes) {
    // NULL and INDICATOR are SQL words and never host variables, in upper or lower case, even
    // right after a colon.
    EXPECT_TRUE(analysed("SELECT A FROM T WHERE B = :NULL OR C = :indicator").host_variables.empty());
    // The name has to follow the colon at once and begin with a letter. A digit, an underscore or
    // a blank in that place each rules it out.
    EXPECT_TRUE(analysed("SELECT A FROM T WHERE B = :1X OR C = :_Y OR D = : Z").host_variables.empty());
    // A qualified name is one host variable.
    EXPECT_EQ(analysed("SELECT A INTO :REC.FLD FROM T").host_variables, V{"REC.FLD"});
    // Names are kept once, in order of first appearance, and compared with their case. The third
    // name repeats the first and is dropped, but WS-A differs from ws-a and stays.
    EXPECT_EQ(analysed("UPDATE T SET A = :ws-a, B = :WS-A, C = :ws-a").host_variables, (V{"ws-a", "WS-A"}));
    // Literals and comments hold no host variables.
    EXPECT_TRUE(analysed("SELECT A FROM T WHERE B = ':X' /* :Y */").host_variables.empty());
}

// Only an exact repeat is dropped. The name is not trimmed, so the version with a leading blank
// becomes a second entry, and callers have to pass clean names.
TEST(ExecSqlNode, AddHostVariableStoresAsGiven) {
    ExecSQLStatement node(SourceLocation(1, 1));
    node.add_host_variable("WS-A");
    node.add_host_variable("WS-A");
    node.add_host_variable(" WS-A");
    EXPECT_EQ(node.host_variables, (V{"WS-A", " WS-A"}));
}

TEST(ExecSqlNode, IntoTargets) {
    EXPECT_EQ(analysed("SELECT A, B INTO :X, :Y FROM T").into_variables, (V{"X", "Y"}));
    // Repeats stay in this list, unlike in host_variables, because a target's position says which
    // column it receives.
    EXPECT_EQ(analysed("SELECT A, B INTO :X , :X FROM T").into_variables, (V{"X", "X"}));
    EXPECT_EQ(analysed("FETCH C1 INTO :A,:B").into_variables, (V{"A", "B"}));
    // INTO in an INSERT names the table, so the value list gives no targets.
    EXPECT_TRUE(analysed("INSERT INTO T VALUES (:A)").into_variables.empty());
    ExecSQLStatement node(SourceLocation(1, 1));
    node.set_sql_text("SELECT A INTO :X FROM T");
    // A statement with no targets does not clear the earlier ones: X from the SELECT is still
    // there after the DELETE.
    node.set_sql_text("DELETE FROM T");
    EXPECT_EQ(node.into_variables, V{"X"});
}

// --- host variables with their indicators --------------------------------------

struct HostCase {
    // Expected results for one statement seen four ways. The hosts list also includes indicators
    // that are written directly after their colon, and pairs has an entry only for a variable that
    // has an indicator.
    const char* name;
    std::string sql;
    V into;
    std::vector<sql::SqlIndicatorPair> pairs;
    V hosts;
    V indicators;
};

class ExecSqlHostVariables : public ::testing::TestWithParam<HostCase> {};

TEST_P(ExecSqlHostVariables, TargetsIndicatorsAndHosts) {
    const HostCase& c = GetParam();
    const ExecSQLStatement& node = analysed(c.sql);
    EXPECT_EQ(node.into_variables, c.into);
    EXPECT_EQ(node.indicator_variables, c.pairs);
    EXPECT_EQ(node.host_variables, c.hosts);
    EXPECT_EQ(node.null_indicators, c.indicators);
}

// In IndicatorAfterBlanks the blank after the colon keeps I-A out of the hosts, though it still
// forms a pair with H-A. A qualified name such as HV.H-E is one name on either side of a pair. In
// SET the variables being assigned are the targets, singly or in a row like (:A, :B:BI), while a
// variable on the right, such as :OWNER, is only a host variable. INSERT and UPDATE have pairs but
// no targets. A pair that occurs twice is stored once.
INSTANTIATE_TEST_SUITE_P(
    Statements, ExecSqlHostVariables,
    ::testing::Values(
        HostCase{"IndicatorKeyword", "SELECT A, B, C INTO :H-A INDICATOR :I-A, :H-B INDICATOR :I-B, :H-C FROM T",
                 V{"H-A", "H-B", "H-C"}, {{"H-A", "I-A"}, {"H-B", "I-B"}}, V{"H-A", "I-A", "H-B", "I-B", "H-C"},
                 V{"I-A", "I-B"}},
        HostCase{"IndicatorJoined", "SELECT A, B INTO :H-A:I-A, :H-B:I-B FROM T", V{"H-A", "H-B"},
                 {{"H-A", "I-A"}, {"H-B", "I-B"}}, V{"H-A", "I-A", "H-B", "I-B"}, V{"I-A", "I-B"}},
        HostCase{"IndicatorAfterBlanks", "SELECT A INTO :H-A : I-A, :H-B FROM T", V{"H-A", "H-B"},
                 {{"H-A", "I-A"}}, V{"H-A", "H-B"}, V{"I-A"}},
        HostCase{"QualifiedTarget", "SELECT E INTO :HV.H-E FROM T", V{"HV.H-E"}, {}, V{"HV.H-E"}, V{}},
        HostCase{"QualifiedWithIndicator", "SELECT E INTO :HV.H-E:HV.I-E FROM T", V{"HV.H-E"},
                 {{"HV.H-E", "HV.I-E"}}, V{"HV.H-E", "HV.I-E"}, V{"HV.I-E"}},
        HostCase{"FetchWithIndicators", "FETCH NEXT FROM C1 INTO :A:AI, :B INDICATOR :BI, :C", V{"A", "B", "C"},
                 {{"A", "AI"}, {"B", "BI"}}, V{"A", "AI", "B", "BI", "C"}, V{"AI", "BI"}},
        HostCase{"ValuesInto", "VALUES CURRENT TIMESTAMP INTO :WS-TS:WS-TSI", V{"WS-TS"}, {{"WS-TS", "WS-TSI"}},
                 V{"WS-TS", "WS-TSI"}, V{"WS-TSI"}},
        HostCase{"InsertValues", "INSERT INTO T VALUES (:A:AI, :HV.B, :C INDICATOR :CI)", V{},
                 {{"A", "AI"}, {"C", "CI"}}, V{"A", "AI", "HV.B", "C", "CI"}, V{"AI", "CI"}},
        HostCase{"UpdateSet", "UPDATE T SET X = :A:AI, Y = :HV.B WHERE K = :K", V{}, {{"A", "AI"}},
                 V{"A", "AI", "HV.B", "K"}, V{"AI"}},
        HostCase{"SetAssignments", "SET :A = CURRENT DATE, :B:BI = (SELECT MAX(X) FROM T), :HV.C = 1",
                 V{"A", "B", "HV.C"}, {{"B", "BI"}}, V{"A", "B", "BI", "HV.C"}, V{"BI"}},
        HostCase{"SetRowAssignment", "SET (:A, :B:BI) = (1, 2)", V{"A", "B"}, {{"B", "BI"}}, V{"A", "B", "BI"},
                 V{"BI"}},
        HostCase{"SetSpecialRegister", "SET CURRENT SQLID = :OWNER", V{}, {}, V{"OWNER"}, V{}},
        HostCase{"SamePairTwice", "SELECT A INTO :A:AI FROM T WHERE B = :A:AI", V{"A"}, {{"A", "AI"}},
                 V{"A", "AI"}, V{"AI"}}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// H-B has no indicator and gets no object, so the second array can be shorter than the first.
// Match them by host_variable, not by position.
TEST(ExecSqlNode, IndicatorPairsAreWrittenAsObjects) {
    const auto d = analysed("SELECT A INTO :H-A INDICATOR :I-A, :H-B FROM T").to_dict();
    EXPECT_EQ(d["into_variables"].dump(), R"(["H-A","H-B"])");
    EXPECT_EQ(d["indicator_variables"].dump(), R"([{"host_variable":"H-A","indicator":"I-A"}])");
}

// --- tables ------------------------------------------------------------------

struct TableCase {
    // Tables are expected in the order found, and a name may be listed only once.
    const char* name;
    std::string sql;
    std::vector<std::string> tables;
};

class ExecSqlTables : public ::testing::TestWithParam<TableCase> {};

// Compares the node's final list, so a row shows the combined result of the passes over the text,
// not that of the token reader alone.
TEST_P(ExecSqlTables, PatternThenTokenSteps) { EXPECT_EQ(analysed(GetParam().sql).tables, GetParam().tables); }

// WS-TAB yields both WS and WS-TAB: the token scanner reads the hyphenated name whole, and the
// shorter one found by the other pass stays in the list. Unlike the token reader, the node also
// finds tables in subqueries, as in DeleteSubquery. An INSERT lists only its own table, even when
// it selects from another. In SubqueryInFunction U precedes T because its FROM comes first in the
// text. A keyword after FROM is refused in lower case as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecSqlTables,
    ::testing::Values(
        TableCase{"Join", "SELECT A FROM T1 JOIN T2 ON T1.K = T2.K", {"T1", "T2"}},
        TableCase{"CommaList", "SELECT A FROM T1, T2, T3", {"T1", "T2", "T3"}},
        TableCase{"Qualified", "SELECT A FROM SCHEMA.TAB", {"SCHEMA.TAB"}},
        TableCase{"Hyphenated", "SELECT A FROM WS-TAB", {"WS", "WS-TAB"}},
        TableCase{"LowerCase", "select a from emp", {"emp"}},
        TableCase{"DeleteSubquery", "DELETE FROM T WHERE A IN (SELECT B FROM U)", {"T", "U"}},
        TableCase{"InsertSelect", "INSERT INTO T (A) SELECT B FROM U", {"T"}},
        TableCase{"Update", "UPDATE EMP SET SALARY = :S WHERE ID = :I", {"EMP"}},
        TableCase{"DeclareCursor", "DECLARE C1 CURSOR FOR SELECT A FROM T1 JOIN T2 ON X = Y", {"T1", "T2"}},
        TableCase{"KeywordNotATable", "DELETE FROM where", {}},
        TableCase{"FetchNone", "FETCH FROM C1 INTO :A", {}}, TableCase{"OpenNone", "OPEN C1", {}},
        TableCase{"CommentedFrom", "SELECT A FROM T /* FROM U */ -- FROM V", {"T"}},
        TableCase{"LiteralFrom", "SELECT 'FROM U' FROM T", {"T"}},
        // A FROM inside a function's argument list names a column.
        TableCase{"ExtractFrom", "SELECT EXTRACT(YEAR FROM HIRE_DATE) FROM EMP", {"EMP"}},
        TableCase{"TrimFrom", "SELECT TRIM(LEADING '0' FROM CODE) INTO :C FROM T", {"T"}},
        TableCase{"SubstringFrom", "SELECT SUBSTRING(NAME FROM START_POS FOR 3) FROM T", {"T"}},
        TableCase{"SubqueryInFunction", "SELECT COALESCE((SELECT MAX(X) FROM U), 0) FROM T", {"U", "T"}},
        TableCase{"ExistsSubquery", "SELECT A FROM T WHERE EXISTS (SELECT 1 FROM U)", {"T", "U"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- comments no longer swallow the rest of the statement ----------------------

TEST(ExecSqlNode, LineCommentEndsAtItsLine) {
    // The \n at the end of the first piece matters: adjacent literals are joined into one string,
    // and without it the comment would run on through INTO, FROM and WHERE.
    auto& node = analysed(
        "SELECT NAME, SALARY -- the two columns\n"
        "  INTO :WS-NAME, :WS-SAL\n"
        "  FROM EMP\n"
        " WHERE ID = :WS-ID");
    EXPECT_EQ(node.sql_type(), "SELECT");
    EXPECT_EQ(node.host_variables, (V{"WS-NAME", "WS-SAL", "WS-ID"}));
    EXPECT_EQ(node.into_variables, (V{"WS-NAME", "WS-SAL"}));
    EXPECT_EQ(node.tables, V{"EMP"});
    EXPECT_EQ(node.select_columns, (V{"NAME", "SALARY"}));
    EXPECT_TRUE(node.where_present);
}

// --- SELECT list, WHERE ----------------------------------------------------------

TEST(ExecSqlNode, SelectColumnsOnlyForSelect) {
    ExecSQLStatement node(SourceLocation(1, 1));
    node.set_sql_text("SELECT COUNT(*), MAX(B) INTO :N, :M FROM T");
    // The comma between the two calls separates items, and INTO ends the list, so the targets N
    // and M do not appear.
    EXPECT_EQ(node.select_columns, (V{"COUNT(*)", "MAX(B)"}));
    // The cursor's SELECT is not listed, and the items of the earlier statement are cleared
    // instead of kept.
    node.set_sql_text("DECLARE C1 CURSOR FOR SELECT A FROM T");
    EXPECT_TRUE(node.select_columns.empty());
}

// The flag answers whether the statement itself is restricted. A WHERE inside parentheses belongs
// to a subquery, and one in a literal or comment is no clause at all.
TEST(ExecSqlNode, WherePresentOnlyAtTopLevel) {
    EXPECT_TRUE(analysed("select a from t where b = 1").where_present);
    EXPECT_FALSE(analysed("SELECT A FROM (SELECT B FROM U WHERE C = 1) X").where_present);
    // The subquery's WHERE is two levels deep, inside the parentheses of the ON condition, and
    // still does not count.
    EXPECT_FALSE(analysed("SELECT A FROM T X JOIN U Y ON (X.A = Y.A AND X.B IN (SELECT B FROM V WHERE 1 = 1))")
                     .where_present);
    EXPECT_FALSE(analysed("SELECT 'WHERE' FROM T").where_present);
    EXPECT_FALSE(analysed("SELECT A FROM T /* WHERE */ -- WHERE").where_present);
}

// Setting a second text on a node merges two statements in part. Host variables grow from X to X
// and Y, and tables from T to T and U, while the type, the select items and the WHERE flag
// describe the UPDATE alone. Use a new node for each statement if the lists must belong to one.
TEST(ExecSqlNode, SecondTextAccumulatesNamesAndReplacesType) {
    ExecSQLStatement node(SourceLocation(1, 1));
    node.set_sql_text("SELECT A INTO :X FROM T WHERE B = 1");
    node.set_sql_text("UPDATE U SET C = :Y");
    EXPECT_EQ(node.sql_type(), "UPDATE");
    EXPECT_EQ(node.host_variables, (V{"X", "Y"}));
    EXPECT_EQ(node.tables, (V{"T", "U"}));
    EXPECT_TRUE(node.select_columns.empty());
    EXPECT_FALSE(node.where_present);
}

// --- cursor and statement names ------------------------------------------------

struct NameCase {
    // A null value means the node must leave that name unset; no row expects both names.
    const char* name;
    std::string sql;
    std::optional<std::string> cursor;
    std::optional<std::string> statement;
};

class ExecSqlNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExecSqlNames, CursorAndPreparedStatement) {
    auto& node = analysed(GetParam().sql);
    EXPECT_EQ(node.cursor_name, GetParam().cursor);
    EXPECT_EQ(node.prepared_statement_name, GetParam().statement);
}

// Short form for a missing value in the rows below. It fits the optional fields of the case type
// and the summary alike, and can be compared with either.
const auto none = std::nullopt;

// The cursor name must stand directly before CURSOR, so DECLARE C1 SCROLL CURSOR leaves it unset.
// In the same way PREPARE S1 gives a name when FROM follows but not when INTO does. IMMEDIATE is a
// keyword after EXECUTE and not a statement name. Names keep their case and their hyphens, and a
// comment before the name is passed over. The type decides whether a name is looked for: CALL OPEN
// C1 contains OPEN C1 but is UNKNOWN, so it has no cursor.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecSqlNames,
    ::testing::Values(
        NameCase{"Declare", "DECLARE C1 CURSOR FOR SELECT A FROM T", "C1", none},
        NameCase{"DeclareWithHold", "DECLARE EMP-CSR CURSOR WITH HOLD FOR SELECT A FROM T", "EMP-CSR", none},
        NameCase{"DeclareScroll", "DECLARE C1 SCROLL CURSOR FOR SELECT A FROM T", none, none},
        NameCase{"Fetch", "FETCH C1 INTO :A", "C1", none}, NameCase{"FetchFrom", "FETCH FROM C1 INTO :A", "C1", none},
        NameCase{"FetchNext", "FETCH NEXT C1 INTO :A", "C1", none},
        NameCase{"FetchNextFrom", "FETCH NEXT FROM C1 INTO :A", "C1", none},
        NameCase{"FetchPrior", "FETCH PRIOR FROM C1 INTO :A", "C1", none},
        NameCase{"FetchFirst", "FETCH FIRST FROM C1 INTO :A", "C1", none},
        NameCase{"FetchLast", "FETCH LAST FROM C1 INTO :A", "C1", none},
        NameCase{"FetchLowerPrior", "fetch prior from c1 into :a", "c1", none},
        NameCase{"FetchLowerName", "fetch c1 into :a", "c1", none},
        NameCase{"FetchInto", "FETCH INTO :A", none, none},
        NameCase{"FetchAbsolute", "FETCH ABSOLUTE 5 FROM C1 INTO :A", "C1", none},
        NameCase{"FetchRelative", "FETCH RELATIVE :N FROM C1 INTO :A", "C1", none},
        NameCase{"FetchBefore", "FETCH BEFORE FROM C1", "C1", none},
        NameCase{"FetchAfter", "FETCH AFTER FROM C1", "C1", none},
        NameCase{"FetchCurrent", "FETCH CURRENT FROM C1 INTO :A", "C1", none},
        NameCase{"FetchHyphen", "FETCH MY-CURSOR INTO :A", "MY-CURSOR", none},
        NameCase{"Open", "OPEN C1", "C1", none}, NameCase{"Close", "close emp_csr", "emp_csr", none},
        NameCase{"OpenCommentBeforeName", "OPEN /* the main one */ C1", "C1", none},
        NameCase{"FetchCommentBeforeName", "FETCH -- next row\n C1 INTO :A", "C1", none},
        NameCase{"Prepare", "PREPARE S1 FROM :STMT", none, "S1"},
        NameCase{"PrepareInto", "PREPARE S1 INTO :DA FROM :STMT", none, none},
        NameCase{"Execute", "EXECUTE STMT-1 USING :A", none, "STMT-1"},
        NameCase{"ExecuteImmediate", "EXECUTE IMMEDIATE :STMT", none, none},
        NameCase{"SelectNone", "SELECT A INTO :A FROM T", none, none},
        NameCase{"CommitNone", "COMMIT", none, none}, NameCase{"IncludeNone", "INCLUDE SQLCA", none, none},
        NameCase{"UnknownNone", "CALL OPEN C1", none, none}),
    [](const auto& info) { return std::string(info.param.name); });

// --- summaries -----------------------------------------------------------------

TEST(ExecSqlSummary, CursorStatements) {
    // Cursor statements are summed up in the cursor field and leave the query null, the reverse of
    // the other statements.
    EXPECT_EQ(analysed("OPEN C1").get_structured_output(), (sql::SQLStatementInfo{none, none, "OPEN C1"}));
    // Without a name there is nothing to sum up, so all three fields are null and the bare keyword
    // is not reported.
    EXPECT_EQ(analysed("CLOSE").get_structured_output(), (sql::SQLStatementInfo{none, none, none}));
    // The targets are joined with commas behind a single colon, so A and B appear as :A,B. With no
    // targets the text shrinks to the keyword and the name.
    EXPECT_EQ(analysed("FETCH C1 INTO :A, :B").get_structured_output().cursor, "FETCH :A,B FROM C1");
    EXPECT_EQ(analysed("FETCH C1").get_structured_output().cursor, "FETCH C1");
}

TEST(ExecSqlSummary, DeclareCursor) {
    auto& node = analysed("DECLARE C1 CURSOR FOR\n    SELECT A\n      FROM T\n    FOR UPDATE OF A\n");
    // DECLARE CURSOR fills all three fields. The query is the text from SELECT to the end, with
    // its line breaks and the FOR UPDATE clause, and the cursor field holds a short form without
    // the query.
    auto info = node.get_structured_output();
    EXPECT_EQ(info.cursor, "DECLARE C1 CURSOR");
    EXPECT_EQ(info.query, "SELECT A\n      FROM T\n    FOR UPDATE OF A");
    EXPECT_EQ(info.table, "T");
    // A cursor declared for a prepared statement has only the name S1 after FOR. No SELECT stands
    // in the text, so the query stays null.
    EXPECT_EQ(analysed("DECLARE C1 CURSOR FOR S1").get_structured_output().query, none);
    // Without a cursor name the text says UNKNOWN in its place.
    EXPECT_EQ(analysed("DECLARE C1 SCROLL CURSOR FOR SELECT A FROM T").get_structured_output().cursor,
              "DECLARE UNKNOWN CURSOR");
}

// Covers typed statements as well as one of unknown type, CALL P, to show that the summary treats
// them alike.
TEST(ExecSqlSummary, OtherStatementsCarryTheirText) {
    for (std::string text : {"INSERT INTO T\n  VALUES (:A)", "UPDATE T  SET A = 1", "DELETE FROM T",
                             "SELECT A INTO :A FROM T", "COMMIT", "INCLUDE SQLCA", "CALL P"}) {
        auto& node = analysed(text);
        auto info = node.get_structured_output();
        // The text comes back unchanged, including the line break in the INSERT and the double
        // blank in the UPDATE.
        EXPECT_EQ(info.query, text);
        EXPECT_EQ(info.cursor, none);
        // Only the first table is reported, and none when the list is empty, as for COMMIT. The
        // empty check must come first because front() on an empty vector is undefined. The
        // spelled-out optional gives both branches of the conditional a common type.
        EXPECT_EQ(info.table, node.tables.empty() ? std::optional<std::string>() : node.tables.front());
    }
}
