/*
 * Tests the parsers for EXEC SQL, CICS and DLI blocks from the inside out: first the text helpers
 * that step over literals and parenthesis groups, then the option and argument splitters, then the
 * statement parsers on token streams. A parser is first asked whether it matches the stream, and
 * parse then consumes the block through END-EXEC and leaves the closing period. The tables run
 * through parameterized fixtures, one test for each row, with the input text as the failure
 * message where the row is plain text.
 */
#include <gtest/gtest.h>

#include "models/exec_sql_statement.h"
#include "parsers/statements/exec_blocks.h"
#include "parsers/statements/utils.h"
#include "procedure_test_util.h"

using namespace trellan;
using namespace trellan::parsers::statements;
using trellan::testing::stream_of;

namespace {

using Options = std::vector<std::pair<std::string, std::optional<std::string>>>;

// _skip_quoted returns the index just past the closing quote. A doubled quote belongs to the
// literal, so 'IT''S' ends at 7 and not at 4. The other kind of quote has no effect inside a
// literal, and a literal that is never closed runs to the end of the text.
TEST(ExecTextScanning, SkipQuotedAndParenGroups) {
    EXPECT_EQ(_skip_quoted("'IT''S' X", 0), 7u);
    EXPECT_EQ(_skip_quoted("''", 0), 2u);
    EXPECT_EQ(_skip_quoted("'ABC", 0), 4u);
    EXPECT_EQ(_skip_quoted("\"A'B\" C", 0), 5u);
    EXPECT_EQ(_skip_quoted("X '", 2), 3u);
    // The second value is the index after the matching closing parenthesis, counted in the
    // original text and not in the shortened result. Here the group opens at 5 and its outer
    // parenthesis closes at 24, so the scan resumes at 25.
    EXPECT_EQ(_read_paren_group("FROM ( WS-DATA ( 1:10 ) )", 5), (std::pair<std::string, std::size_t>{"WS-DATA(1:10)", 25}));
    // The parenthesis inside the literal does not close the group; otherwise the result would end
    // at 'A.
    EXPECT_EQ(_read_paren_group("('A)B' )", 0), (std::pair<std::string, std::size_t>{"'A)B'", 8}));
    // An outer group that is not closed takes the rest of the text, and the inner group keeps its
    // own parentheses.
    EXPECT_EQ(_read_paren_group("(A (B)", 0), (std::pair<std::string, std::size_t>{"A(B)", 6}));
    EXPECT_EQ(_read_paren_group("()", 0), (std::pair<std::string, std::size_t>{"", 2}));
    EXPECT_EQ(_read_paren_group("( )", 0), (std::pair<std::string, std::size_t>{"", 3}));
    EXPECT_EQ(_read_paren_group("((A) (B))", 0), (std::pair<std::string, std::size_t>{"(A)(B)", 9}));
    // Runs of white space shrink to one blank and vanish at both ends, before and after an opening
    // parenthesis and before a closing one. A blank after a closing parenthesis stays, as in (A)
    // B, unless another group follows it.
    EXPECT_EQ(_normalize_arg_text("  A  ,  B ( 1 )  "), "A , B(1)");
    EXPECT_EQ(_normalize_arg_text("X\t(\n1)"), "X(1)");
    EXPECT_EQ(_normalize_arg_text("(A) B"), "(A) B");
    EXPECT_EQ(_normalize_arg_text(" \t "), "");
    // A literal keeps its blanks as written, parentheses inside it too.
    EXPECT_EQ(_normalize_arg_text(" 'HELLO   WORLD' "), "'HELLO   WORLD'");
    EXPECT_EQ(_normalize_arg_text("A ( 'X  ( Y )' )"), "A('X  ( Y )')");
    EXPECT_EQ(_normalize_arg_text("\"A  B\"  C"), "\"A  B\" C");
    // The three blanks in the literal survive while the ones next to the parentheses go. The
    // result stops at 19, so ERASE is left for the caller.
    EXPECT_EQ(_read_paren_group("( 'HELLO   WORLD' ) ERASE", 0),
              (std::pair<std::string, std::size_t>{"'HELLO   WORLD'", 19}));
}

// An option without a parenthesized value is held as an empty optional, which differs from one
// whose value is an empty string.
struct CicsCase {
    const char* text;
    Options options;
};

class CicsOptions : public ::testing::TestWithParam<CicsCase> {};

TEST_P(CicsOptions, Parse) { EXPECT_EQ(_parse_cics_options(GetParam().text), GetParam().options) << GetParam().text; }

// Names are folded to upper case but values are not, so into (ws-a) gives INTO with ws-a. A
// repeated name keeps its first place in the list and takes the last value: A(1) A(2) leaves A
// with 2. In A B(1) A the name A therefore stays ahead of B. A literal outside parentheses is
// passed over, and a second group such as (K) has no name of its own, so K becomes an option
// without a value.
INSTANTIATE_TEST_SUITE_P(
    Table, CicsOptions,
    ::testing::Values(CicsCase{"INTO(X) NOHANDLE", {{"INTO", "X"}, {"NOHANDLE", std::nullopt}}},
                      CicsCase{"MAP ( 'MAP1' ) MAPSET ( 'SET1' ) ERASE",
                               {{"MAP", "'MAP1'"}, {"MAPSET", "'SET1'"}, {"ERASE", std::nullopt}}},
                      CicsCase{"FROM ( WS-DATA ( 1:10 ) ) LENGTH ( 10 )", {{"FROM", "WS-DATA(1:10)"}, {"LENGTH", "10"}}},
                      CicsCase{"into (ws-a) resp(ws-resp)", {{"INTO", "ws-a"}, {"RESP", "ws-resp"}}},
                      CicsCase{"QUEUE('Q1')ITEM(3)", {{"QUEUE", "'Q1'"}, {"ITEM", "3"}}},
                      CicsCase{"A(1) A(2)", {{"A", "2"}}},
                      CicsCase{"A B(1) A", {{"A", std::nullopt}, {"B", "1"}}},
                      CicsCase{"X ( 'IT''S' )", {{"X", "'IT''S'"}}},
                      CicsCase{"'LIT' X", {{"X", std::nullopt}}},
                      CicsCase{"P'Q'R", {{"P", std::nullopt}, {"R", std::nullopt}}},
                      CicsCase{"A (B) (K)", {{"A", "B"}, {"K", std::nullopt}}},
                      CicsCase{"Y (A", {{"Y", "A"}}}, CicsCase{"   ", {}}, CicsCase{"", {}}));

// Unlike CICS options, these are plain strings in source order: a name and its group form one
// argument, and repeats are not merged.
struct ImsCase {
    const char* text;
    std::vector<std::string> arguments;
};

class ImsArguments : public ::testing::TestWithParam<ImsCase> {};

TEST_P(ImsArguments, Split) { EXPECT_EQ(_parse_ims_arguments(GetParam().text), GetParam().arguments) << GetParam().text; }

// A group attaches to the word before it even across a blank, and a second group stands alone: SEG
// (A) (B) gives SEG(A) and (B). A closing parenthesis with no partner is dropped, and an open one
// is completed, so X( becomes X(). Letter case is kept, and a word that directly follows a group
// starts a new argument.
INSTANTIATE_TEST_SUITE_P(
    Table, ImsArguments,
    ::testing::Values(
        ImsCase{"USING PCB ( 1 ) SEGMENT ( EMPLOYEE ) WHERE ( EMPID = :WS-ID ) INTO ( WS-REC )",
                {"USING", "PCB(1)", "SEGMENT(EMPLOYEE)", "WHERE(EMPID = :WS-ID)", "INTO(WS-REC)"}},
        ImsCase{"WS-PCB WS-IO-AREA WS-SSA-1", {"WS-PCB", "WS-IO-AREA", "WS-SSA-1"}},
        ImsCase{"FROM ( WS-DATA ( 1:10 ) )", {"FROM(WS-DATA(1:10))"}}, ImsCase{"( A ( 1 ) ) B", {"(A(1))", "B"}},
        ImsCase{"SEG (A) (B)", {"SEG(A)", "(B)"}}, ImsCase{"KEY 'IT''S'", {"KEY", "'IT''S'"}},
        ImsCase{"WHERE ( NAME = 'A)B' )", {"WHERE(NAME = 'A)B')"}}, ImsCase{") X", {"X"}}, ImsCase{"X(", {"X()"}},
        ImsCase{"a(b)c", {"a(b)", "c"}}, ImsCase{"   ", {}}, ImsCase{"", {}}));

TEST(ExecParsers, MatchesExcludeOneAnother) {
    ExecSqlStatementParser sql;
    ExecCicsStatementParser cics;
    ExecImsStatementParser ims;
    auto s1 = stream_of("EXEC SQL COMMIT END-EXEC");
    auto s2 = stream_of("exec cics RETURN END-EXEC");
    auto s3 = stream_of("EXEC dli GU X END-EXEC");
    auto s4 = stream_of("EXEC\nSQL X END-EXEC");
    parsers::framework::ITokenStream empty;
    // Without an EOF token EXEC is the last token in the stream, so looking for the word after it
    // runs off the end and must simply give no match.
    auto lone = stream_of("EXEC", false);
    EXPECT_TRUE(sql.matches(s1));
    EXPECT_FALSE(cics.matches(s1));
    EXPECT_FALSE(ims.matches(s1));
    EXPECT_TRUE(cics.matches(s2));
    EXPECT_FALSE(sql.matches(s2));
    EXPECT_TRUE(ims.matches(s3));
    EXPECT_FALSE(cics.matches(s3));
    EXPECT_TRUE(sql.matches(s4));  // SQL on the line after EXEC: still one block
    EXPECT_FALSE(cics.matches(s4));
    EXPECT_FALSE(sql.matches(empty));
    EXPECT_FALSE(ims.matches(lone));
    // Matching only looks ahead. The stream has to stay at EXEC, because the parsers are asked one
    // after another about the same position.
    EXPECT_EQ(s1.position(), 0u);
}

TEST(ExecParsers, SqlBlockKeepsHostVariables) {
    auto s = stream_of("       EXEC SQL SELECT NAME INTO :WS-NAME FROM EMP WHERE ID = :WS-ID END-EXEC.");
    // Moves the stream to EXEC before the parse. Seven blanks come before it, which is why the
    // location has column 8.
    skip_whitespace(s);
    auto node = ExecSqlStatementParser().parse(s);
    auto* stmt = dynamic_cast<models::sql::ExecSQLStatement*>(node.get());
    ASSERT_NE(stmt, nullptr);
    EXPECT_EQ(stmt->statement_type, "EXEC-SQL");
    EXPECT_EQ(node->location->line, 1);
    EXPECT_EQ(node->location->column, 8);
    ASSERT_NE(stmt->get_host_variables(), nullptr);
    // The names lose their colon and keep the order in which they appear in the block.
    EXPECT_EQ(*stmt->get_host_variables(), (std::vector<std::string>{"WS-NAME", "WS-ID"}));
    EXPECT_EQ(s.peek()->value, ".");  // the period is left for the statement loop
}

struct SqlKindCase {
    const char* block;
    const char* class_name;
};

class SqlKinds : public ::testing::TestWithParam<SqlKindCase> {};

TEST_P(SqlKinds, Classified) {
    auto s = stream_of(std::string("EXEC SQL ") + GetParam().block + " END-EXEC");
    auto node = ExecSqlStatementParser().parse(s);
    EXPECT_EQ(node->class_name(), GetParam().class_name);
}

// INCLUDE has no class of its own here and stays a plain ExecSQLStatement; the other four kinds
// get a more specific class.
INSTANTIATE_TEST_SUITE_P(Table, SqlKinds,
                         ::testing::Values(SqlKindCase{"INCLUDE SQLCA", "ExecSQLStatement"},
                                           SqlKindCase{"DECLARE C1 CURSOR FOR SELECT A FROM T", "DeclareCursorStatement"},
                                           SqlKindCase{"FETCH C1 INTO :A", "FetchStatement"},
                                           SqlKindCase{"PREPARE S1 FROM :TXT", "DynamicSQLStatement"},
                                           SqlKindCase{"COMMIT", "TransactionControlStatement"}));

TEST(ExecParsers, CicsBlock) {
    auto s = stream_of("EXEC CICS\n  SEND MAP('MAP1') MAPSET('SET1') ERASE\nEND-EXEC.");
    auto node = ExecCicsStatementParser().parse(s);
    // A cast to a reference throws when the node has another type, so the test stops here and does
    // not read a wrong object.
    auto& cics = dynamic_cast<ExecCicsStatement&>(*node);
    EXPECT_EQ(cics.cics_command, "SEND");
    // The command word is taken off the front, and the line break before END-EXEC is trimmed. The
    // options are then read from this text, so SEND is not among them.
    EXPECT_EQ(cics.cics_text, "MAP('MAP1') MAPSET('SET1') ERASE");
    EXPECT_EQ(cics.options, (Options{{"MAP", "'MAP1'"}, {"MAPSET", "'SET1'"}, {"ERASE", std::nullopt}}));
    EXPECT_EQ(cics.node_type, "EXEC_CICS");
    auto doc = cics.to_dict();
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    // Compares the order of the members as well as their names; readers of the written document
    // see them in this order.
    EXPECT_EQ(keys, (std::vector<std::string>{"node_type", "cics_command", "cics_text", "options", "location"}));
    EXPECT_EQ(s.peek()->value, ".");

    auto r = stream_of("EXEC CICS RETURN END-EXEC");
    auto ret = ExecCicsStatementParser().parse(r);
    EXPECT_EQ(dynamic_cast<ExecCicsStatement&>(*ret).cics_command, "RETURN");
    EXPECT_TRUE(dynamic_cast<ExecCicsStatement&>(*ret).options.empty());
    // A block with nothing between CICS and END-EXEC still gives a node, with an empty command.
    auto e = stream_of("EXEC CICS END-EXEC");
    auto none = ExecCicsStatementParser().parse(e);
    EXPECT_EQ(dynamic_cast<ExecCicsStatement&>(*none).cics_command, "");
}

TEST(ExecParsers, ImsBlock) {
    auto s = stream_of("EXEC DLI\n GU USING PCB(1) SEGMENT(EMP) INTO(WS-REC) END-EXEC");
    auto node = ExecImsStatementParser().parse(s);
    auto& ims = dynamic_cast<ExecImsStatement&>(*node);
    EXPECT_EQ(ims.ims_command, "GU");
    EXPECT_EQ(ims.ims_call_type, "GU");
    EXPECT_EQ(ims.arguments, (std::vector<std::string>{"USING", "PCB(1)", "SEGMENT(EMP)", "INTO(WS-REC)"}));
    EXPECT_EQ(ims.node_type, "EXEC_IMS");
    // EXEC IMS is handled by the same parser as EXEC DLI. GHU is kept as the command although its
    // call type comes out as UNKNOWN, so the source word is not lost.
    auto g = stream_of("EXEC IMS GHU X END-EXEC");
    auto ghu = ExecImsStatementParser().parse(g);
    EXPECT_EQ(dynamic_cast<ExecImsStatement&>(*ghu).ims_call_type, "UNKNOWN");
    EXPECT_EQ(dynamic_cast<ExecImsStatement&>(*ghu).ims_command, "GHU");
    // A node that no parser has filled shows the defaults: the call type is UNKNOWN, not empty,
    // and empty members are still written.
    ExecImsStatement fresh(models::SourceLocation(12, 8));
    auto doc = fresh.to_dict();
    EXPECT_EQ(doc.dump(), R"({"node_type":"EXEC_IMS","ims_command":"","ims_call_type":"UNKNOWN","ims_text":"","arguments":[],"location":{"line":12,"column":8}})");
}

}  // namespace
