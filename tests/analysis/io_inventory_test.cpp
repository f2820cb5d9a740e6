// The I/O operation inventory on hand-built trees: the records and the
// report document, each collector's rows, the run over a program, and the
// INTO scanner against the pattern it replaces.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/io_inventory.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "platform/regex.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
namespace sql = models::sql;
using models::SourceLocation;
using StmtPtr = std::unique_ptr<st::CobolStatement>;
using Ops = std::vector<IOOperation>;
using Names = std::vector<std::string>;

// Default source line shared by node() and the expected-record helpers below, so a built statement
// and its expected row agree on the line without either naming it. Changing it moves both sides
// together.
constexpr std::int64_t kLine = 7;

// Builds any statement type with a source location, or without one when nullopt is passed; the
// rows for such a node are expected to carry a null line. The column, 12, appears in no expected
// record.
template <class T>
std::unique_ptr<T> node(std::optional<std::int64_t> line = kLine) {
    if (!line) return std::make_unique<T>(std::nullopt);
    return std::make_unique<T>(SourceLocation(*line, 12));
}

// Gathers statements of different types into one list of base pointers. A braced vector would have
// to copy its elements, which unique_ptr forbids, so each pointer is moved in.
template <class... T>
std::vector<StmtPtr> stmts(std::unique_ptr<T>... s) {
    // The comma fold in the next step runs left to right, so the list keeps the argument order.
    // The expected rows depend on that order.
    std::vector<StmtPtr> v;
    (v.push_back(std::move(s)), ...);
    return v;
}

// An EXEC SQL node whose analysed fields the test sets by hand.
class SqlNode : public sql::ExecSQLStatement {
public:
    // Taking the base's Location type lets node() pass either a SourceLocation or nullopt.
    explicit SqlNode(st::Location location) : sql::ExecSQLStatement(std::move(location)) {}
    std::string class_name() const override { return "SqlNode"; }
    // Writes the protected type field directly, so a case can pair any type with any text, such as
    // the lower-case type select with an empty text.
    void set_type(std::string type) { _sql_type = std::move(type); }
};

// Fills every analysed field from the arguments. Leaving into empty is how a case asks for the
// fallback, in which the INTO names are expected to come from scanning the text.
std::unique_ptr<SqlNode> sql_node(std::string type, std::string text, Names host, Names into = {},
                                  Names tables = {}, std::optional<std::string> cursor = std::nullopt) {
    auto s = node<SqlNode>();
    s->set_type(std::move(type));
    // Assigning the field, where the sql_without_location case calls set_sql_text, leaves the type
    // and lists exactly as the case gives them, even where they disagree with the text.
    s->sql_text = std::move(text);
    s->host_variables = std::move(host);
    s->into_variables = std::move(into);
    s->tables = std::move(tables);
    s->cursor_name = std::move(cursor);
    return s;
}

// Classes derived from the collected classes count as them.
class SpecialRead : public st::IOReadStatement {
public:
    using st::IOReadStatement::IOReadStatement;
    // Reports a name other than the base class's, so a collector that chose statements by an exact
    // class name would miss this node and the read_variables case would fail.
    std::string class_name() const override { return "SpecialRead"; }
};
class SpecialCall : public st::CallStatement {
public:
    using st::CallStatement::CallStatement;
    std::string class_name() const override { return "SpecialCall"; }
};

std::unique_ptr<models::CobolProgram> program_with(std::vector<StmtPtr> statements,
                                                   std::string name = "IOPROG") {
    auto program = std::make_unique<models::CobolProgram>(std::move(name), SourceLocation(1, 8));
    auto division = std::make_unique<models::CobolDivision>("PROCEDURE", SourceLocation(5, 8));
    for (StmtPtr& s : statements) division->add_statement(std::move(s));
    program->add_division(std::move(division));
    return program;
}

// Renders records as JSON text. Equality of records ignores the order of detail keys, as the
// ValueEquality test shows, while this text exposes it; the collector tests therefore compare both
// ways.
std::string docs(const Ops& ops) {
    Json all = Json::array();
    for (const IOOperation& op : ops) all.push_back(op.to_dict());
    return platform::write_json(all, 2);
}

// Expected row for a CALL. The name goes in twice, as in operation CALL SUB with target SUB, so it
// is copied rather than moved. The line is a parameter because one case expects a call without a
// location.
IOOperation call_op(std::string program, std::string direction, Names variables, Json details,
                    std::optional<std::int64_t> line = kLine) {
    return IOOperation("CALL", "CALL " + program, std::move(direction), std::move(variables), program, line,
                       std::move(details));
}

// Expected row for an SQL statement. Details have no default because each SQL row carries at least
// its type and text.
IOOperation sql_op(std::string type, std::string direction, Names variables, std::optional<std::string> target,
                   Json details) {
    return IOOperation("SQL", std::move(type), std::move(direction), std::move(variables), std::move(target), kLine,
                       std::move(details));
}

// Expected row for a file statement. The empty default for details fits REWRITE, DELETE and CLOSE,
// whose rows are expected to add nothing there.
IOOperation file_op(std::string operation, std::string direction, Names variables, std::optional<std::string> target,
                    Json details = Json::object()) {
    return IOOperation("FILE-IO", std::move(operation), std::move(direction), std::move(variables),
                       std::move(target), kLine, std::move(details));
}

// Expected row for ACCEPT or DISPLAY. The target is the source or device, and null when the
// statement names none.
IOOperation console_op(std::string operation, std::string direction, Names variables,
                       std::optional<std::string> target, Json details) {
    return IOOperation("CONSOLE-IO", std::move(operation), std::move(direction), std::move(variables),
                       std::move(target), kLine, std::move(details));
}

// Details of an SQL row that has neither tables nor a cursor name. Those keys are expected to be
// left out, not written as empty, and the order here matters to the text comparison in docs().
Json sql_details(const std::string& type, const std::string& text) { return Json{{"sql_type", type}, {"sql_text", text}}; }

// ---------------------------------------------------------------------------
// Records and report

TEST(IOOperationTest, DefaultsWriteEverySevenKeys) {
    // Only the three required arguments are given, so the text below also fixes the defaults: an
    // empty list, two nulls and an empty object, with all the keys written in this order.
    const IOOperation op("CALL", "CALL X", "INPUT");
    EXPECT_EQ(platform::write_json(op.to_dict()),
              R"({"category": "CALL", "operation": "CALL X", "direction": "INPUT", "variables": [], )"
              R"("target": null, "line": null, "details": {}})");
}

TEST(IOOperationTest, ValueEquality) {
    // The details hold a nested mapping so that the checks below can show that comparison goes
    // deeper than the top level.
    const IOOperation a("SQL", "SELECT", "OUTPUT", {"A"}, "T", 3, Json{{"x", 1}, {"y", Json{{"p", 1}, {"q", 2}}}});
    const IOOperation b("SQL", "SELECT", "OUTPUT", {"A"}, "T", 3, Json{{"x", 1}, {"y", Json{{"p", 1}, {"q", 2}}}});
    EXPECT_EQ(a, b);
    // The details compare as mappings.
    const IOOperation reordered("SQL", "SELECT", "OUTPUT", {"A"}, "T", 3,
                                Json{{"y", Json{{"q", 2}, {"p", 1}}}, {"x", 1}});
    // Both the outer keys and the inner keys of y are swapped, yet the records must still be
    // equal.
    EXPECT_EQ(a, reordered);
    IOOperation other = b;
    // Changes one value at the inner level; a comparison that looked only at the outer keys would
    // miss it.
    other.details["y"]["q"] = 3;
    EXPECT_NE(a, other);
    other = b;
    other.line = std::nullopt;
    EXPECT_NE(a, other);
    other = b;
    other.variables.push_back("B");
    EXPECT_NE(a, other);
    // An empty list and an empty mapping are different values, even though neither holds anything.
    EXPECT_NE(IOOperation("C", "O", "D", {}, std::nullopt, std::nullopt, Json{{"k", Json::array()}}),
              IOOperation("C", "O", "D", {}, std::nullopt, std::nullopt, Json{{"k", Json::object()}}));
    // Reports compare by name and by records, so the tolerance for key order carries over to them,
    // and a missing name differs from P.
    EXPECT_EQ(IOLogReport("P", {a}), IOLogReport("P", {reordered}));
    EXPECT_NE(IOLogReport("P", {a}), IOLogReport(std::nullopt, {a}));
}

TEST(IOLogReportTest, EmptyReport) {
    const IOLogReport report("EMPTY");
    // Calling to_json without an argument must give an indent of two. Every known category is
    // listed with a zero, so a reader of the document need not handle missing keys.
    EXPECT_EQ(report.to_json(), R"({
  "program_name": "EMPTY",
  "operations": [],
  "summary": {
    "total": 0,
    "inputs": 0,
    "outputs": 0,
    "bidirectional": 0,
    "by_category": {
      "CALL": 0,
      "ENTRY": 0,
      "SQL": 0,
      "FILE-IO": 0,
      "CONSOLE-IO": 0
    }
  }
})");
    // A report without a program name writes null, not an empty string.
    EXPECT_EQ(IOLogReport(std::nullopt).to_dict()["program_name"], Json(nullptr));
}

TEST(IOLogReportTest, UnknownValuesCountOnlyInTotal) {
    // Matching is exact and the two counts are independent. The SIDEWAYS record still counts under
    // CALL, and the OTHER record still counts as an output. The lower-case record matches neither
    // table, so it adds to the total alone: 4 records, 1 input, 1 output, 2 calls.
    const IOLogReport report("P", {IOOperation("CALL", "CALL A", "INPUT"), IOOperation("CALL", "CALL B", "SIDEWAYS"),
                                   IOOperation("OTHER", "X", "OUTPUT"), IOOperation("sql", "select", "input")});
    const Json summary = report.to_dict()["summary"];
    EXPECT_EQ(platform::write_json(summary),
              R"({"total": 4, "inputs": 1, "outputs": 1, "bidirectional": 0, )"
              R"("by_category": {"CALL": 2, "ENTRY": 0, "SQL": 0, "FILE-IO": 0, "CONSOLE-IO": 0}})");
    EXPECT_EQ(report.inputs().size(), 1u);
    // The views use the same exact match as the summary, so the lower-case sql record is not found
    // here either.
    EXPECT_TRUE(report.sql_operations().empty());
}

TEST(IOLogReportTest, ViewsHoldTheRecordsThemselves) {
    // One record for each category, plus a second CALL, with the directions mixed so that no two
    // of the views by direction or category could be swapped unnoticed, apart from the position of
    // each record.
    IOLogReport report("P", {IOOperation("CALL", "CALL A", "INPUT"), IOOperation("SQL", "SELECT", "OUTPUT"),
                             IOOperation("ENTRY", "ENTRY E", "BIDIRECTIONAL"), IOOperation("CALL", "CALL B", "OUTPUT"),
                             IOOperation("FILE-IO", "READ", "INPUT"), IOOperation("CONSOLE-IO", "DISPLAY", "OUTPUT")});
    // A reference, not a copy: the checks below compare addresses, and a copied vector would hold
    // different ones.
    const auto& ops = report.operations;
    using View = IOLogReport::View;
    EXPECT_EQ(report.inputs(), (View{&ops[0], &ops[4]}));
    EXPECT_EQ(report.outputs(), (View{&ops[1], &ops[3], &ops[5]}));
    EXPECT_EQ(report.bidirectional(), (View{&ops[2]}));
    // The calls view takes in ENTRY records as well as CALL records, which is why index 2 is
    // expected between the two calls.
    EXPECT_EQ(report.calls(), (View{&ops[0], &ops[2], &ops[3]}));
    EXPECT_EQ(report.sql_operations(), (View{&ops[1]}));
    EXPECT_EQ(report.file_operations(), (View{&ops[4]}));
    EXPECT_EQ(report.console_operations(), (View{&ops[5]}));

    // A record appended later shows in the views and the next document.
    report.operations.reserve(8);
    // Appending to a vector may move its elements and leave older view pointers dangling. The
    // checks after this point therefore ask for new views instead of keeping earlier ones.
    report.operations.emplace_back("SQL", "INSERT", "INPUT");
    EXPECT_EQ(report.sql_operations().size(), 2u);
    // The new INPUT record must be the last element of the view, and by address the very record
    // held in the report.
    EXPECT_EQ(report.inputs().back(), &report.operations.back());
    // Six records at construction and one appended make 7, and the SQL count goes from 1 to 2. The
    // summary is thus computed when the document is made, not stored at construction.
    EXPECT_EQ(report.to_dict()["summary"]["total"], 7);
    EXPECT_EQ(report.to_dict()["summary"]["by_category"]["SQL"], 2);
}

TEST(IOLogReportTest, IndentOfTheJsonText) {
    // One record is enough to show how nesting multiplies the indent: a key of a record is three
    // levels deep, so it stands 6 blanks in with an indent of 2, and 12 with an indent of 4.
    const IOLogReport report("P", {IOOperation("SQL", "SELECT", "OUTPUT", {"A"})});
    const std::string two = report.to_json();
    EXPECT_EQ(two, report.to_json(2));
    EXPECT_NE(two.find("\n  \"operations\": [\n    {\n      \"category\": \"SQL\""), std::string::npos);
    const std::string four = report.to_json(4);
    EXPECT_NE(four.find("\n    \"operations\": [\n        {\n            \"category\""), std::string::npos);
    // The text ends with the closing brace; a caller that wants a final newline must add it.
    EXPECT_NE(two.back(), '\n');
    EXPECT_NE(four.back(), '\n');
    // Non-ASCII text is escaped.
    EXPECT_NE(IOLogReport("PRÜF").to_json().find(R"("PR\u00dcF")"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Collectors, through analyze on one program holding the statements

struct CollectCase {
    // Becomes the last part of the test's name through case_name, so it must be unique within its
    // suite and hold only letters, digits and underscores, as GoogleTest requires.
    std::string name;
    // A function rather than a ready list, because statements are held by unique_ptr and cannot be
    // copied, while GoogleTest copies the parameters. Each test run builds its own fresh nodes.
    std::function<std::vector<StmtPtr>()> build;
    // The complete list of rows in order, so an extra row fails a case just as a missing one does.
    Ops expected;
};

// GoogleTest finds this by argument-dependent lookup. Without it, a parameter would be printed as
// raw bytes in the output.
void PrintTo(const CollectCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own. The four instantiations below run the same test body over their own
// tables of cases.
class CollectTest : public ::testing::TestWithParam<CollectCase> {};

// Goes through analyze rather than one collector, so each case also checks that the other
// collectors add no rows for its statements.
TEST_P(CollectTest, Records) {
    const CollectCase& c = GetParam();
    auto program = program_with(c.build());
    const IOLogReport report = IOInventoryAnalyzer().analyze(*program);
    // The text comparison comes first because it catches a changed key order and gives a readable
    // difference. The value comparison after it checks the records themselves. Both are non-fatal,
    // so a failure reports both.
    EXPECT_EQ(docs(report.operations), docs(c.expected));
    EXPECT_EQ(report.operations, c.expected);
}

// Gives tests names such as Call/CollectTest.Records/giving_alone instead of a bare index.
std::string case_name(const ::testing::TestParamInfo<CollectCase>& info) { return info.param.name; }

// Rows expected from CALL and ENTRY: one for each USING parameter, then one for RETURNING and one
// for GIVING. A statement with none of these still gets a single row without variables, so that it
// does not vanish from the inventory.
std::vector<CollectCase> call_cases() {
    // Details of a static call's row without linkage. The passing_mode key is left out because
    // there is no parameter to describe.
    const Json is_static{{"is_dynamic", false}};
    // Details of a row for one parameter. The mode is taken as Json so that a case can pass
    // nullptr and expect a null in the document, as for a parameter whose mode was not recorded.
    const auto mode = [](Json mode, bool dynamic = false) {
        return Json{{"is_dynamic", dynamic}, {"passing_mode", std::move(mode)}};
    };
    return {
        {"static_call_without_linkage",
         [] { auto c = node<st::CallStatement>(); c->set_called_program("SUBPGM"); return stmts(std::move(c)); },
         {call_op("SUBPGM", "BIDIRECTIONAL", {}, is_static)}},
        {"reference_content_value",
         [] {
             // REFERENCE lets the called program change the argument, hence BIDIRECTIONAL, while
             // CONTENT and VALUE only pass data in. The quotes around the target are expected to
             // stay, in contrast to ENTRY names below.
             auto c = node<st::CallStatement>();
             c->set_called_program("'SUBPGM'");
             c->add_using_parameter("P1", "REFERENCE");
             c->add_using_parameter("P2", "CONTENT");
             c->add_using_parameter("P3", "VALUE");
             return stmts(std::move(c));
         },
         {call_op("'SUBPGM'", "BIDIRECTIONAL", {"P1"}, mode("REFERENCE")),
          call_op("'SUBPGM'", "INPUT", {"P2"}, mode("CONTENT")),
          call_op("'SUBPGM'", "INPUT", {"P3"}, mode("VALUE"))}},
        {"mode_outside_the_table",
         [] {
             // Modes are matched exactly. Lower-case content therefore does not count as CONTENT,
             // and like a missing or unknown mode it falls back to BIDIRECTIONAL, with the mode
             // itself reported as it stands.
             auto c = node<st::CallStatement>();
             c->set_called_program("SUB");
             c->add_using_parameter("P1", "content");
             c->add_using_parameter("P2", std::nullopt);
             c->add_using_parameter("P3", "ADDRESS");
             return stmts(std::move(c));
         },
         {call_op("SUB", "BIDIRECTIONAL", {"P1"}, mode("content")),
          call_op("SUB", "BIDIRECTIONAL", {"P2"}, mode(nullptr)),
          call_op("SUB", "BIDIRECTIONAL", {"P3"}, mode("ADDRESS"))}},
        {"using_and_returning",
         [] {
             auto c = node<st::CallStatement>();
             c->set_called_program("SUB");
             c->add_using_parameter("P1", "CONTENT");
             c->set_returning("R1");
             return stmts(std::move(c));
         },
         {call_op("SUB", "INPUT", {"P1"}, mode("CONTENT")), call_op("SUB", "OUTPUT", {"R1"}, mode("RETURNING"))}},
        {"giving_alone",
         [] {
             auto c = node<st::CallStatement>();
             c->set_called_program("SUB");
             c->set_giving("G1");
             return stmts(std::move(c));
         },
         {call_op("SUB", "OUTPUT", {"G1"}, mode("GIVING"))}},
        {"returning_then_giving",
         [] {
             // GIVING is set first here, but the RETURNING row is expected first: the order is
             // fixed by the collector, not by the order of the setters.
             auto c = node<st::CallStatement>();
             c->set_called_program("SUB");
             c->set_giving("G1");
             c->set_returning("R1");
             return stmts(std::move(c));
         },
         {call_op("SUB", "OUTPUT", {"R1"}, mode("RETURNING")), call_op("SUB", "OUTPUT", {"G1"}, mode("GIVING"))}},
        {"empty_returning_and_giving_are_no_linkage",
         [] {
             // The fields are assigned directly to put empty strings in them. Present but empty
             // must be treated like absent, so the call gets its single row without variables.
             auto c = node<st::CallStatement>();
             c->set_called_program("SUB");
             c->returning_parameter = "";
             c->giving_parameter = "";
             return stmts(std::move(c));
         },
         {call_op("SUB", "BIDIRECTIONAL", {}, is_static)}},
        {"no_target_text",
         [] {
             // One call has an empty target and the other has none set. Both are expected to be
             // reported as UNKNOWN rather than dropped.
             auto empty = node<st::CallStatement>();
             empty->called_program = "";
             return stmts(std::move(empty), node<st::CallStatement>());
         },
         {call_op("UNKNOWN", "BIDIRECTIONAL", {}, is_static), call_op("UNKNOWN", "BIDIRECTIONAL", {}, is_static)}},
        {"dynamic_with_possible_values",
         [] {
             // The candidate programs keep the order in which they were given, PGMB before PGMA,
             // and are listed both with and without parameters. P1 is added without a mode and is
             // expected to read REFERENCE, unlike the explicit nullopt above, which stays null.
             auto c = node<st::CallStatement>();
             c->set_called_program("WS-PGM", true);
             c->add_using_parameter("P1");
             c->set_possible_values({"PGMB", "PGMA"});
             auto bare = node<st::CallStatement>();
             bare->set_called_program("WS-PGM", true);
             bare->set_possible_values({"PGMB"});
             return stmts(std::move(c), std::move(bare));
         },
         {call_op("WS-PGM", "BIDIRECTIONAL", {"P1"},
                  Json{{"is_dynamic", true}, {"possible_values", {"PGMB", "PGMA"}}, {"passing_mode", "REFERENCE"}}),
          call_op("WS-PGM", "BIDIRECTIONAL", {}, Json{{"is_dynamic", true}, {"possible_values", {"PGMB"}}})}},
        {"dynamic_without_possible_values",
         [] {
             // With no candidates known, the possible_values key is left out instead of being
             // written as an empty list.
             auto c = node<st::CallStatement>();
             c->set_called_program("WS-PGM", true);
             c->add_using_parameter("P1");
             return stmts(std::move(c));
         },
         {call_op("WS-PGM", "BIDIRECTIONAL", {"P1"}, mode("REFERENCE", true))}},
        {"static_call_ignores_possible_values",
         [] {
             // Candidates only mean something for a dynamic call, so a static one must not report
             // them even when they are set.
             auto c = node<st::CallStatement>();
             c->set_called_program("SUB");
             c->set_possible_values({"PGMA"});
             return stmts(std::move(c));
         },
         {call_op("SUB", "BIDIRECTIONAL", {}, is_static)}},
        {"call_without_location",
         [] {
             // The row must still be produced when the position is unknown; its line is then null.
             auto c = node<st::CallStatement>(std::nullopt);
             c->set_called_program("SUB");
             c->add_using_parameter("P1", "VALUE");
             return stmts(std::move(c));
         },
         {call_op("SUB", "INPUT", {"P1"}, mode("VALUE"), std::nullopt)}},
        {"derived_call_class",
         [] { auto c = node<SpecialCall>(); c->set_called_program("SUB"); return stmts(std::move(c)); },
         {call_op("SUB", "BIDIRECTIONAL", {}, is_static)}},
        {"entry_with_using",
         [] {
             // An ENTRY gives one row per USING parameter, like CALL, but the quotes are gone from
             // the name and the details stay empty.
             auto e = node<st::EntryStatement>();
             e->set_entry_name("'ALTENTRY'");
             e->add_using_parameter("X");
             e->add_using_parameter("Y");
             return stmts(std::move(e));
         },
         {IOOperation("ENTRY", "ENTRY ALTENTRY", "BIDIRECTIONAL", {"X"}, "ALTENTRY", kLine),
          IOOperation("ENTRY", "ENTRY ALTENTRY", "BIDIRECTIONAL", {"Y"}, "ALTENTRY", kLine)}},
        {"entry_without_using_or_name",
         [] {
             // Without parameters there is one row per ENTRY. An empty name and a missing name
             // both become UNKNOWN, and the last node also lacks a location.
             auto named = node<st::EntryStatement>();
             named->set_entry_name("ALT");
             auto empty = node<st::EntryStatement>();
             empty->entry_name = "";
             return stmts(std::move(named), std::move(empty), node<st::EntryStatement>(std::nullopt));
         },
         {IOOperation("ENTRY", "ENTRY ALT", "BIDIRECTIONAL", {}, "ALT", kLine),
          IOOperation("ENTRY", "ENTRY UNKNOWN", "BIDIRECTIONAL", {}, "UNKNOWN", kLine),
          IOOperation("ENTRY", "ENTRY UNKNOWN", "BIDIRECTIONAL", {}, "UNKNOWN", std::nullopt)}},
    };
}
INSTANTIATE_TEST_SUITE_P(Call, CollectTest, ::testing::ValuesIn(call_cases()), case_name);

// Expected SQL rows: one OUTPUT row for the INTO variables and one INPUT row for the remaining
// host variables, each left out when it has no names. A statement with no variables at all gets
// one row whose direction depends on its type.
std::vector<CollectCase> sql_cases() {
    // In the first case the host variables are WS-NAME and WS-ID and the INTO list is WS-NAME, so
    // WS-NAME is output and WS-ID alone is input. A variable used both in INTO and in WHERE is
    // reported as output only, because the input list is the host list minus the INTO names.
    return {
        {"select_into_and_input",
         [] { return stmts(sql_node("SELECT", "SELECT ...", {"WS-NAME", "WS-ID"}, {"WS-NAME"}, {"CUSTOMER"})); },
         {sql_op("SELECT", "OUTPUT", {"WS-NAME"}, "CUSTOMER",
                 Json{{"sql_type", "SELECT"}, {"sql_text", "SELECT ..."}, {"tables", {"CUSTOMER"}}}),
          sql_op("SELECT", "INPUT", {"WS-ID"}, "CUSTOMER",
                 Json{{"sql_type", "SELECT"}, {"sql_text", "SELECT ..."}, {"tables", {"CUSTOMER"}}})}},
        {"fetch_into_all",
         [] { return stmts(sql_node("FETCH", "FETCH C1 INTO :A, :B", {"A", "B"}, {"A", "B"}, {}, "C1")); },
         {sql_op("FETCH", "OUTPUT", {"A", "B"}, "C1",
                 Json{{"sql_type", "FETCH"}, {"sql_text", "FETCH C1 INTO :A, :B"}, {"cursor_name", "C1"}})}},
        {"insert_inputs",
         [] { return stmts(sql_node("INSERT", "INSERT INTO T VALUES (:A, :B)", {"A", "B"}, {}, {"T"})); },
         {sql_op("INSERT", "INPUT", {"A", "B"}, "T",
                 Json{{"sql_type", "INSERT"}, {"sql_text", "INSERT INTO T VALUES (:A, :B)"}, {"tables", {"T"}}})}},
        {"into_variable_also_in_where",
         [] { return stmts(sql_node("SELECT", "SELECT X INTO :A FROM T WHERE K = :A", {"A"}, {"A"}, {"T"})); },
         {sql_op("SELECT", "OUTPUT", {"A"}, "T",
                 Json{{"sql_type", "SELECT"}, {"sql_text", "SELECT X INTO :A FROM T WHERE K = :A"}, {"tables", {"T"}}})}},
        {"fallback_keeps_case_and_compares_exactly",
         [] { return stmts(sql_node("SELECT", "SELECT X into :wa FROM T WHERE K = :WA", {"WA"})); },
         {sql_op("SELECT", "OUTPUT", {"wa"}, std::nullopt, sql_details("SELECT", "SELECT X into :wa FROM T WHERE K = :WA")),
          sql_op("SELECT", "INPUT", {"WA"}, std::nullopt, sql_details("SELECT", "SELECT X into :wa FROM T WHERE K = :WA"))}},
        {"fallback_without_blank_after_into",
         [] { return stmts(sql_node("SELECT", "SELECT X INTO:V1 FROM T", {"V1"})); },
         {sql_op("SELECT", "OUTPUT", {"V1"}, std::nullopt, sql_details("SELECT", "SELECT X INTO:V1 FROM T"))}},
        {"fallback_runs_without_commas",
         [] {
             // With no INTO list on the node, the names come from the text. Variables may be
             // separated by blanks, by a comma or by nothing, and a repeated name is kept, giving
             // A, B, A in the third text. The word INDICATOR ends the run, so B in the last text
             // is not reported.
             return stmts(sql_node("SELECT", "SELECT X, Y INTO :A :B FROM T", {}),
                          sql_node("SELECT", "SELECT X, Y INTO :A:B FROM T", {}),
                          sql_node("SELECT", "SELECT X, Y INTO :A , :B,:A FROM T", {}),
                          sql_node("SELECT", "SELECT X INTO :A INDICATOR :B FROM T", {}));
         },
         {sql_op("SELECT", "OUTPUT", {"A", "B"}, std::nullopt, sql_details("SELECT", "SELECT X, Y INTO :A :B FROM T")),
          sql_op("SELECT", "OUTPUT", {"A", "B"}, std::nullopt, sql_details("SELECT", "SELECT X, Y INTO :A:B FROM T")),
          sql_op("SELECT", "OUTPUT", {"A", "B", "A"}, std::nullopt,
                 sql_details("SELECT", "SELECT X, Y INTO :A , :B,:A FROM T")),
          sql_op("SELECT", "OUTPUT", {"A"}, std::nullopt,
                 sql_details("SELECT", "SELECT X INTO :A INDICATOR :B FROM T"))}},
        {"fallback_names_stop_at_underscore",
         [] { return stmts(sql_node("SELECT", "SELECT X INTO :A_B, :_C FROM T", {})); },
         {sql_op("SELECT", "OUTPUT", {"A"}, std::nullopt, sql_details("SELECT", "SELECT X INTO :A_B, :_C FROM T"))}},
        {"fallback_skips_literals_and_comments",
         [] {
             // An INTO inside a literal, a line comment or a block comment must yield no names.
             // Each SELECT then falls back to its single OUTPUT row, and the details still hold
             // the text with the literal or comment in place.
             return stmts(sql_node("SELECT", "SELECT 'INTO :X' FROM T", {}),
                          sql_node("SELECT", "SELECT A -- INTO :X\nFROM T", {}),
                          sql_node("SELECT", "SELECT A /* INTO :X */ FROM T", {}));
         },
         {sql_op("SELECT", "OUTPUT", {}, std::nullopt, sql_details("SELECT", "SELECT 'INTO :X' FROM T")),
          sql_op("SELECT", "OUTPUT", {}, std::nullopt, sql_details("SELECT", "SELECT A -- INTO :X\nFROM T")),
          sql_op("SELECT", "OUTPUT", {}, std::nullopt, sql_details("SELECT", "SELECT A /* INTO :X */ FROM T"))}},
        {"model_into_means_no_scan",
         [] { return stmts(sql_node("SELECT", "SELECT A, B INTO :A, :B FROM T", {}, {"A"})); },
         {sql_op("SELECT", "OUTPUT", {"A"}, std::nullopt, sql_details("SELECT", "SELECT A, B INTO :A, :B FROM T"))}},
        {"no_host_variables_by_type",
         [] {
             // Filled in a loop so that the statements stand in the same order as the expected
             // rows.
             std::vector<StmtPtr> v;
             // Without variables, SELECT and FETCH read out of the database, while OPEN, CLOSE,
             // COMMIT and ROLLBACK count as both ways. Everything else here falls to INPUT,
             // including the lower-case select, since types are matched exactly.
             for (const char* type : {"SELECT", "FETCH", "OPEN", "CLOSE", "COMMIT", "ROLLBACK", "INCLUDE", "WHENEVER",
                                      "DECLARE CURSOR", "UNKNOWN", "select"})
                 v.push_back(sql_node(type, "", {}));
             return v;
         },
         {sql_op("SELECT", "OUTPUT", {}, std::nullopt, sql_details("SELECT", "")),
          sql_op("FETCH", "OUTPUT", {}, std::nullopt, sql_details("FETCH", "")),
          sql_op("OPEN", "BIDIRECTIONAL", {}, std::nullopt, sql_details("OPEN", "")),
          sql_op("CLOSE", "BIDIRECTIONAL", {}, std::nullopt, sql_details("CLOSE", "")),
          sql_op("COMMIT", "BIDIRECTIONAL", {}, std::nullopt, sql_details("COMMIT", "")),
          sql_op("ROLLBACK", "BIDIRECTIONAL", {}, std::nullopt, sql_details("ROLLBACK", "")),
          sql_op("INCLUDE", "INPUT", {}, std::nullopt, sql_details("INCLUDE", "")),
          sql_op("WHENEVER", "INPUT", {}, std::nullopt, sql_details("WHENEVER", "")),
          sql_op("DECLARE CURSOR", "INPUT", {}, std::nullopt, sql_details("DECLARE CURSOR", "")),
          sql_op("UNKNOWN", "INPUT", {}, std::nullopt, sql_details("UNKNOWN", "")),
          sql_op("select", "INPUT", {}, std::nullopt, sql_details("select", ""))}},
        {"tables_and_cursor",
         [] {
             // The first table wins over the cursor as target, though the details list both. The
             // second statement shows a finer point: an empty cursor name still becomes the
             // target, as an empty string and not null, but is left out of the details.
             return stmts(sql_node("SELECT", "S", {"K"}, {}, {"T1", "T2"}, "C9"),
                          sql_node("OPEN", "OPEN C1", {}, {}, {}, ""));
         },
         {sql_op("SELECT", "INPUT", {"K"}, "T1",
                 Json{{"sql_type", "SELECT"}, {"sql_text", "S"}, {"tables", {"T1", "T2"}}, {"cursor_name", "C9"}}),
          sql_op("OPEN", "BIDIRECTIONAL", {}, "", sql_details("OPEN", "OPEN C1"))}},
        {"sql_without_location",
         [] {
             // Uses the real statement class, whose set_sql_text is expected to derive the type
             // COMMIT from the text COMMIT WORK.
             auto s = node<sql::ExecSQLStatement>(std::nullopt);
             s->set_sql_text("COMMIT WORK");
             return stmts(std::move(s));
         },
         {IOOperation("SQL", "COMMIT", "BIDIRECTIONAL", {}, std::nullopt, std::nullopt,
                      sql_details("COMMIT", "COMMIT WORK"))}},
    };
}
INSTANTIATE_TEST_SUITE_P(Sql, CollectTest, ::testing::ValuesIn(sql_cases()), case_name);

// Rows for file statements. OPEN and CLOSE give one row per file; the others give one row per
// statement, even when no file name is known.
std::vector<CollectCase> file_cases() {
    return {
        {"read_variables",
         [] {
             // The INTO target is preferred to the record name, because that is where the program
             // receives the data. The access mode, given as next, is expected in upper case.
             auto both = node<st::IOReadStatement>();
             both->set_file_name("IN-FILE");
             both->set_record_name("IN-REC");
             both->set_into("WS-REC");
             both->set_access_mode("next");
             auto record = node<st::IOReadStatement>();
             record->set_file_name("IN-FILE");
             record->set_record_name("IN-REC");
             // An empty INTO target must not hide the record name, so this row reports IN-REC.
             record->into_target = "";
             auto neither = node<SpecialRead>();
             return stmts(std::move(both), std::move(record), std::move(neither));
         },
         {file_op("READ", "INPUT", {"WS-REC"}, "IN-FILE", Json{{"access_mode", "NEXT"}}),
          file_op("READ", "INPUT", {"IN-REC"}, "IN-FILE", Json{{"access_mode", nullptr}}),
          file_op("READ", "INPUT", {}, std::nullopt, Json{{"access_mode", nullptr}})}},
        {"write_variables",
         [] {
             // For WRITE the FROM source is preferred to the record name and is repeated in the
             // details. When no file name is set, the target stays null; the record name is not
             // used in its place.
             auto from = node<st::IOWriteStatement>();
             from->file_name = "OUT-FILE";
             from->set_record_name("OUT-REC");
             from->set_from("WS-OUT");
             auto record = node<st::IOWriteStatement>();
             record->set_record_name("OUT-REC");
             return stmts(std::move(from), std::move(record), node<st::IOWriteStatement>());
         },
         {file_op("WRITE", "OUTPUT", {"WS-OUT"}, "OUT-FILE", Json{{"from_clause", "WS-OUT"}}),
          file_op("WRITE", "OUTPUT", {"OUT-REC"}, std::nullopt, Json{{"from_clause", nullptr}}),
          file_op("WRITE", "OUTPUT", {}, std::nullopt, Json{{"from_clause", nullptr}})}},
        {"rewrite_delete",
         [] {
             // Unlike WRITE, REWRITE reports the record, REC, and not the FROM source WS-REC, and
             // adds no details. DELETE carries no data, so it has no variables.
             auto rewrite = node<st::IORewriteStatement>();
             rewrite->set_file_name("F");
             rewrite->set_record_name("REC");
             rewrite->set_from("WS-REC");
             auto bare = node<st::IORewriteStatement>();
             auto del = node<st::IODeleteStatement>();
             del->set_file_name("F");
             return stmts(std::move(rewrite), std::move(bare), std::move(del));
         },
         {file_op("REWRITE", "OUTPUT", {"REC"}, "F"), file_op("REWRITE", "OUTPUT", {}, std::nullopt),
          file_op("DELETE", "OUTPUT", {}, "F")}},
        {"open_modes",
         [] {
             // One OPEN of two files gives two rows, with the mode in upper case. EXTEND counts as
             // OUTPUT because it adds to the file, and a mode outside the known ones, SHARED,
             // falls back to INPUT.
             auto io = node<st::IOOpenStatement>();
             io->set_open_mode("i-o");
             io->add_file("F1", "I-O");
             io->add_file("F2", "I-O");
             auto extend = node<st::IOOpenStatement>();
             extend->set_open_mode("EXTEND");
             extend->add_file("F3", "EXTEND");
             auto input = node<st::IOOpenStatement>();
             input->set_open_mode("INPUT");
             input->add_file("F4", "INPUT");
             auto odd = node<st::IOOpenStatement>();
             odd->set_open_mode("SHARED");
             odd->add_file("F5");
             return stmts(std::move(io), std::move(extend), std::move(input), std::move(odd));
         },
         {file_op("OPEN I-O", "BIDIRECTIONAL", {}, "F1", Json{{"open_mode", "I-O"}}),
          file_op("OPEN I-O", "BIDIRECTIONAL", {}, "F2", Json{{"open_mode", "I-O"}}),
          file_op("OPEN EXTEND", "OUTPUT", {}, "F3", Json{{"open_mode", "EXTEND"}}),
          file_op("OPEN INPUT", "INPUT", {}, "F4", Json{{"open_mode", "INPUT"}}),
          file_op("OPEN SHARED", "INPUT", {}, "F5", Json{{"open_mode", "SHARED"}})}},
        {"open_without_mode",
         [] {
             // A missing mode and an empty mode are both reported as UNKNOWN, with INPUT as the
             // direction.
             auto open = node<st::IOOpenStatement>();
             open->add_file("F1");
             auto empty = node<st::IOOpenStatement>();
             empty->open_mode = "";
             empty->add_file("F2");
             return stmts(std::move(open), std::move(empty));
         },
         {file_op("OPEN UNKNOWN", "INPUT", {}, "F1", Json{{"open_mode", "UNKNOWN"}}),
          file_op("OPEN UNKNOWN", "INPUT", {}, "F2", Json{{"open_mode", "UNKNOWN"}})}},
        // Each file takes the mode of its own group: F2 is opened for output.
        {"open_mode_groups",
         [] {
             auto open = node<st::IOOpenStatement>();
             open->set_open_mode("INPUT");
             open->add_file("F1", "INPUT");
             open->add_file("F2", "OUTPUT");
             open->add_file("F3", "I-O");
             open->add_file("F4");  // no recorded mode: the statement's
             // Both lists are filled by hand so that F5 certainly has a recorded mode that is
             // empty. It must then take the statement's mode, INPUT, just as F4 does with no
             // recorded mode.
             open->file_modes.emplace_back("F5", "");
             open->file_names.push_back("F5");
             return stmts(std::move(open));
         },
         {file_op("OPEN INPUT", "INPUT", {}, "F1", Json{{"open_mode", "INPUT"}}),
          file_op("OPEN OUTPUT", "OUTPUT", {}, "F2", Json{{"open_mode", "OUTPUT"}}),
          file_op("OPEN I-O", "BIDIRECTIONAL", {}, "F3", Json{{"open_mode", "I-O"}}),
          file_op("OPEN INPUT", "INPUT", {}, "F4", Json{{"open_mode", "INPUT"}}),
          file_op("OPEN INPUT", "INPUT", {}, "F5", Json{{"open_mode", "INPUT"}})}},
        {"open_file_modes_without_statement_mode",
         [] {
             // The mode recorded for a file counts even when the statement itself has none. F2 has
             // neither, so it ends as UNKNOWN.
             auto open = node<st::IOOpenStatement>();
             open->add_file("F1", "EXTEND");
             open->add_file("F2");
             return stmts(std::move(open));
         },
         {file_op("OPEN EXTEND", "OUTPUT", {}, "F1", Json{{"open_mode", "EXTEND"}}),
          file_op("OPEN UNKNOWN", "INPUT", {}, "F2", Json{{"open_mode", "UNKNOWN"}})}},
        {"close",
         [] {
             auto close = node<st::IOCloseStatement>();
             close->add_file("F1");
             // The option set for F2 must leave no trace in its row, which matches F1's apart from
             // the name.
             close->add_file("F2", false, false, false, true);
             // A CLOSE or an OPEN that lists no files gives no row at all, because rows come from
             // the file list. This differs from CALL, where a bare statement still gets one.
             return stmts(std::move(close), node<st::IOCloseStatement>(), node<st::IOOpenStatement>());
         },
         {file_op("CLOSE", "BIDIRECTIONAL", {}, "F1"), file_op("CLOSE", "BIDIRECTIONAL", {}, "F2")}},
        {"start_unlock",
         [] {
             // START only positions the file, so it counts as INPUT and has no variables. The key
             // condition is reported as written, while the UNLOCK scope, given as records, appears
             // in upper case.
             auto start = node<st::IOStartStatement>();
             start->set_file_name("F");
             start->set_key_condition(">=");
             auto bare = node<st::IOStartStatement>();
             auto unlock = node<st::IOUnlockStatement>();
             unlock->set_file_name("F");
             unlock->set_record_scope("records");
             auto unlock_bare = node<st::IOUnlockStatement>();
             return stmts(std::move(start), std::move(bare), std::move(unlock), std::move(unlock_bare));
         },
         {file_op("START", "INPUT", {}, "F", Json{{"key_condition", ">="}}),
          file_op("START", "INPUT", {}, std::nullopt, Json{{"key_condition", nullptr}}),
          file_op("UNLOCK", "BIDIRECTIONAL", {}, "F", Json{{"record_scope", "RECORDS"}}),
          file_op("UNLOCK", "BIDIRECTIONAL", {}, std::nullopt, Json{{"record_scope", nullptr}})}},
        {"file_statement_without_location",
         [] {
             auto read = node<st::IOReadStatement>(std::nullopt);
             read->set_file_name("F");
             return stmts(std::move(read));
         },
         {IOOperation("FILE-IO", "READ", "INPUT", {}, "F", std::nullopt, Json{{"access_mode", nullptr}})}},
    };
}
INSTANTIATE_TEST_SUITE_P(File, CollectTest, ::testing::ValuesIn(file_cases()), case_name);

// Rows for ACCEPT and DISPLAY, one per statement however many items it has.
std::vector<CollectCase> console_cases() {
    return {
        {"accept",
         [] {
             // The source, given as date, is expected in upper case and appears twice: as the
             // row's target and in its details.
             auto date = node<st::IOAcceptStatement>();
             date->set_target("WS-DATE");
             date->set_from("date");
             auto plain = node<st::IOAcceptStatement>();
             plain->set_target("WS-IN");
             // An ACCEPT without a receiving field keeps its row and its source; only the variable
             // list is empty.
             auto bare = node<st::IOAcceptStatement>();
             bare->set_from("DAY");
             return stmts(std::move(date), std::move(plain), std::move(bare));
         },
         {console_op("ACCEPT", "INPUT", {"WS-DATE"}, "DATE", Json{{"from_source", "DATE"}}),
          console_op("ACCEPT", "INPUT", {"WS-IN"}, std::nullopt, Json{{"from_source", nullptr}}),
          console_op("ACCEPT", "INPUT", {}, "DAY", Json{{"from_source", "DAY"}})}},
        {"display",
         [] {
             // All items of one DISPLAY share a single row in their written order. Literals are
             // listed beside the data names with their quotes on, which is how a reader can tell
             // them apart.
             auto two = node<st::DisplayStatement>();
             two->add_display_item("'TOTAL: '");
             two->add_display_item("WS-TOTAL");
             two->set_output_device("CONSOLE");
             auto plain = node<st::DisplayStatement>();
             plain->add_display_item("WS-A");
             return stmts(std::move(two), std::move(plain), node<st::DisplayStatement>(std::nullopt));
         },
         {console_op("DISPLAY", "OUTPUT", {"'TOTAL: '", "WS-TOTAL"}, "CONSOLE", Json{{"output_device", "CONSOLE"}}),
          console_op("DISPLAY", "OUTPUT", {"WS-A"}, std::nullopt, Json{{"output_device", nullptr}}),
          IOOperation("CONSOLE-IO", "DISPLAY", "OUTPUT", {}, std::nullopt, std::nullopt,
                      Json{{"output_device", nullptr}})}},
    };
}
INSTANTIATE_TEST_SUITE_P(Console, CollectTest, ::testing::ValuesIn(console_cases()), case_name);

// ---------------------------------------------------------------------------
// The run

TEST(IOInventoryAnalyzerTest, ProgramWithoutProcedureDivision) {
    // With no PROCEDURE division there are no statements to collect, but the result must still be
    // a complete report that carries the program's name.
    models::CobolProgram program("NOPROC", SourceLocation(1, 8));
    const IOLogReport report = IOInventoryAnalyzer().analyze(program);
    EXPECT_EQ(report, IOLogReport("NOPROC"));
    // Compared with an empty report of another name: the summary must be all zeros and independent
    // of the program name.
    EXPECT_EQ(report.to_dict()["summary"], IOLogReport("X").to_dict()["summary"]);
}

TEST(IOInventoryAnalyzerTest, ContainedProgramsCountUnderTheOuterName) {
    auto outer = std::make_unique<models::CobolProgram>("OUTER", SourceLocation(1, 8));
    auto display = node<st::DisplayStatement>(30);
    display->add_display_item("X");
    outer->add_contained_program(program_with(stmts(std::move(display)), "INNER"));
    const IOLogReport report = IOInventoryAnalyzer().analyze(*outer);
    // A fatal check, since the lines below index the first record and would read past the end of
    // an empty list.
    ASSERT_EQ(report.operations.size(), 1u);
    EXPECT_EQ(report.program_name, "OUTER");
    EXPECT_EQ(report.operations[0].line, 30);
}

TEST(IOInventoryAnalyzerTest, RecordsComeGroupedByCollector) {
    // The source order is nearly the reverse of the collectors' order, so a report sorted by line
    // or left in source order would not pass.
    auto display = node<st::DisplayStatement>(10);
    display->add_display_item("A");
    auto read = node<st::IOReadStatement>(11);
    auto sql = node<sql::ExecSQLStatement>(12);
    sql->set_sql_text("COMMIT");
    auto entry = node<st::EntryStatement>(13);
    auto call = node<st::CallStatement>(20);
    call->set_called_program("SUB");
    auto program = program_with(stmts(std::move(display), std::move(read), std::move(sql), std::move(entry),
                                      std::move(call)));
    const IOLogReport report = IOInventoryAnalyzer().analyze(*program);
    std::vector<std::string> order;
    // Joins category and line, as in SQL@12, so one comparison covers both the grouping and the
    // origin of each record. Reading the line without a check is fine here because every node
    // above was given one.
    for (const IOOperation& op : report.operations) order.push_back(op.category + "@" + std::to_string(*op.line));
    EXPECT_EQ(order, (std::vector<std::string>{"CALL@20", "ENTRY@13", "SQL@12", "FILE-IO@11", "CONSOLE-IO@10"}));
}

TEST(IOInventoryAnalyzerTest, NestedStatementsAreCollectedOnceFromTheWalk) {
    // Puts a CALL with an exception handler in the THEN branch and a READ with an end-of-file
    // handler in the ELSE branch, so the two DISPLAY statements lie two levels down.
    auto branch = node<st::IfStatement>(10);
    auto call = node<st::CallStatement>(11);
    call->set_called_program("INNER");
    auto on_exception = node<st::DisplayStatement>(12);
    on_exception->add_display_item("'FAILED'");
    // Handler bodies hold general node pointers, not statement pointers, so stmts() cannot build
    // them.
    std::vector<models::NodePtr> body;
    body.push_back(std::move(on_exception));
    call->set_on_exception(std::move(body));
    branch->add_then_statement(std::move(call));
    auto read = node<st::IOReadStatement>(13);
    read->set_file_name("F");
    auto at_end = node<st::DisplayStatement>(14);
    at_end->add_display_item("'EOF'");
    std::vector<models::NodePtr> eof;
    eof.push_back(std::move(at_end));
    read->set_at_end_clause(std::move(eof));
    branch->add_else_statement(std::move(read));
    auto program = program_with(stmts(std::move(branch)));
    const IOLogReport report = IOInventoryAnalyzer().analyze(*program);
    std::vector<std::string> order;
    for (const IOOperation& op : report.operations) order.push_back(op.operation + "@" + std::to_string(*op.line));
    // The walk already reaches nested statements. A collector that also went into the handlers
    // itself would list DISPLAY@12 and DISPLAY@14 twice. Within a category the walk order holds,
    // and the IF gives no row of its own.
    EXPECT_EQ(order, (std::vector<std::string>{"CALL INNER@11", "READ@13", "DISPLAY@12", "DISPLAY@14"}));
}

TEST(IOInventoryAnalyzerTest, ReuseStartsAFreshList) {
    // One analyzer serves three runs, so anything left over from an earlier run would show up in a
    // later report.
    IOInventoryAnalyzer inventory;
    auto first_display = node<st::DisplayStatement>(10);
    first_display->add_display_item("A");
    auto first = program_with(stmts(std::move(first_display)), "FIRST");
    auto second_call = node<st::CallStatement>(20);
    second_call->set_called_program("SUB");
    auto second = program_with(stmts(std::move(second_call)), "SECOND");

    const IOLogReport one = inventory.analyze(*first);
    // Copied before the second run, so that the check below can tell whether that run altered the
    // report already handed out.
    const IOLogReport before = one;
    const IOLogReport two = inventory.analyze(*second);
    EXPECT_EQ(one, before);
    ASSERT_EQ(two.operations.size(), 1u);
    EXPECT_EQ(two.operations[0].category, "CALL");
    // After analyze the working list must be empty again; the records belong to the returned
    // report.
    EXPECT_TRUE(inventory._operations.empty());
    // Repeating the first program after another one must give the same report, so the result
    // depends on the program alone.
    EXPECT_EQ(inventory.analyze(*first), one);
}

// A collector called on its own appends to the working list, and the next
// analyze starts from an empty one.
TEST(IOInventoryAnalyzerTest, CollectorsAppendToTheWorkingList) {
    auto program = program_with(stmts(node<st::DisplayStatement>(10), node<st::IOAcceptStatement>(11)));
    IOInventoryAnalyzer inventory;
    const auto statements = program->get_all_statements();
    // The console collector runs twice and adds two records each time. The file collector between
    // them finds nothing, since neither statement is a file operation. That makes the 4 records
    // checked below.
    inventory._collect_console_io_operations(*statements);
    inventory._collect_file_io_operations(*statements);
    inventory._collect_console_io_operations(*statements);
    ASSERT_EQ(inventory._operations.size(), 4u);
    EXPECT_EQ(inventory._operations[0].operation, "DISPLAY");
    EXPECT_EQ(inventory._operations[1].operation, "ACCEPT");
    // The four records left by the direct calls must be discarded. If analyze appended to them, it
    // would return 6 instead of 2.
    EXPECT_EQ(inventory.analyze(*program).operations.size(), 2u);
}

// ---------------------------------------------------------------------------
// Bad input: each gets its records

TEST(IOInventoryBadInputTest, LargeSqlTexts) {
    // About a million blanks, enough for a scan that goes back over them from each position to
    // become very slow. Each text stresses a different place: no INTO at all, blanks after the
    // run, and blanks after INTO with no name following.
    const std::string blanks(1u << 20, ' ');
    std::string big = "SELECT A FROM T WHERE B = 1";
    while (big.size() < (1u << 20)) big += " OR B = 2";
    const std::string into_blanks = "SELECT A INTO :A" + blanks + "FROM T";
    const std::string into_blank_tail = "SELECT A INTO" + blanks;  // INTO then blanks, no name
    // Builds a run of 10000 variables, V0 to V9999, and mirrors them in the host list.
    std::string many = "SELECT A INTO :V0";
    Names host{"V0"};
    for (int i = 1; i < 10000; ++i) {
        many += ", :V" + std::to_string(i);
        host.push_back("V" + std::to_string(i));
    }
    many += " FROM T WHERE K = :KEY";
    // KEY stands in the WHERE clause, after FROM has ended the run, so it is the one host variable
    // that is not an INTO name.
    host.push_back("KEY");
    auto program = program_with(stmts(sql_node("SELECT", big, {}), sql_node("SELECT", into_blanks, {"A"}),
                                      sql_node("SELECT", into_blank_tail, {}), sql_node("SELECT", many, host)));
    const IOLogReport report = IOInventoryAnalyzer().analyze(*program);
    // The first three statements give one row each. The last gives two, an OUTPUT row with the
    // 10000 names and an INPUT row with KEY, which makes 5.
    ASSERT_EQ(report.operations.size(), 5u);
    EXPECT_EQ(report.operations[0].variables, Names{});
    EXPECT_EQ(report.operations[1].variables, Names{"A"});
    EXPECT_EQ(report.operations[1].direction, "OUTPUT");
    EXPECT_EQ(report.operations[2].variables, Names{});
    EXPECT_EQ(report.operations[3].variables.size(), 10000u);
    EXPECT_EQ(report.operations[3].variables.back(), "V9999");
    EXPECT_EQ(report.operations[4].variables, Names{"KEY"});
}

TEST(IOInventoryBadInputTest, OpenOfAThousandFiles) {
    auto open = node<st::IOOpenStatement>();
    const char* modes[] = {"INPUT", "OUTPUT", "I-O", "EXTEND"};
    open->set_open_mode("INPUT");
    // Modes change every 250 files: F0 to F249 are INPUT, F250 to F499 OUTPUT, F500 to F749 I-O
    // and F750 to F999 EXTEND. The remainder keeps the index inside the array if the count is
    // raised.
    for (int i = 0; i < 1000; ++i) open->add_file("F" + std::to_string(i), modes[(i / 250) % 4]);
    auto program = program_with(stmts(std::move(open)));
    const IOLogReport report = IOInventoryAnalyzer().analyze(*program);
    ASSERT_EQ(report.operations.size(), 1000u);
    EXPECT_EQ(report.operations[0].operation, "OPEN INPUT");
    EXPECT_EQ(report.operations[250].operation, "OPEN OUTPUT");
    EXPECT_EQ(report.operations[500].direction, "BIDIRECTIONAL");
    EXPECT_EQ(report.operations[999].details, (Json{{"open_mode", "EXTEND"}}));
    EXPECT_EQ(report.operations[999].target, "F999");
    // The 250 files opened for OUTPUT and the 250 opened for EXTEND both count as outputs, giving
    // 500.
    EXPECT_EQ(report.to_dict()["summary"]["outputs"], 500);
}

// ---------------------------------------------------------------------------
// The INTO scanner finds what the pattern finds

struct ScanCase {
    // One text for the scanner, with the run expected after INTO and the names expected within
    // that run. An absent run means no match, and the names are then not checked.
    std::string text;
    std::optional<std::string> run;
    Names names;
};

TEST(IntoScannerTest, Runs) {
    // The run and the names follow different rules. In :1A- the run takes the whole word, but it
    // yields no name because a name must start with a letter; likewise é stays in the run of
    // :NAMEé9 while the name ends at NAME. A doubled comma ends a run, trailing blanks are not
    // part of it, and INTO needs no word boundary before it, as XINTO:Y shows. After an INTO
    // without a variable the search goes on to the next one.
    const std::vector<ScanCase> cases = {
        {"SELECT A INTO :X FROM T", ":X", {"X"}},
        {"into:a,:b", ":a,:b", {"a", "b"}},
        {"INTO :A ,  :B :C:D, E", ":A ,  :B :C:D", {"A", "B", "C", "D"}},
        {"INTO :A,,:B", ":A", {"A"}},
        {"INTO : A", std::nullopt, {}},
        {"INTO A, :B INTO :C", ":C", {"C"}},
        {"XINTO:Y", ":Y", {"Y"}},
        {"INTO :1A-, :Z", ":1A-, :Z", {"Z"}},
        {"INTO :-", ":-", {}},
        {"INTO\t\n:A\u00a0,\u3000:B", ":A\u00a0,\u3000:B", {"A", "B"}},
        {"INTO :NAMEé9", ":NAMEé9", {"NAME"}},
        {"INT O :A", std::nullopt, {}},
        {"INTO", std::nullopt, {}},
        {"", std::nullopt, {}},
        {"INTO :A" + std::string(100000, ' '), ":A", {"A"}},
        {"INTO" + std::string(100000, ' ') + ":A", ":A", {"A"}},
    };
    for (const ScanCase& c : cases) {
        // The message shows at most the first 40 bytes, which keeps the cases with 100000 blanks
        // from flooding the output.
        const auto run = _find_into_host_var_run(c.text);
        EXPECT_EQ(run ? std::optional<std::string>(*run) : std::nullopt, c.run) << c.text.substr(0, 40);
        // Names can be sought only in a run that was found; dereferencing an empty optional is
        // undefined.
        if (run) {
            EXPECT_EQ(_find_host_var_names(*run), c.names) << c.text.substr(0, 40);
        }
    }
}

// Random texts over the characters that matter, compared with the patterns
// run by the regular-expression engine.
TEST(IntoScannerTest, AgreesWithThePatterns) {
    // Only the INTO pattern ignores case, since the keyword may be written in any case. The
    // variable pattern is compiled without that flag.
    const platform::Regex into_re(_SQL_INTO_HOST_VARS_RE, platform::Regex::IGNORECASE);
    const platform::Regex var_re(_SQL_HOST_VAR_RE);
    const std::vector<std::string> pieces = {"INTO", "into", "InTo", "I", "NTO", ":", ":", ",", " ", "  ", "\t",
                                             "\n", "A", "b", "9", "_", "-", "é", "\u00a0", "\u2003", "\u001c", "X1", "'",
                                             "\u0131", "\u0130", "\u0301", "\u2160", "\u00b2"};
    // A fixed seed keeps the sequence repeatable, so a text that fails once can be made to fail
    // again.
    std::mt19937 rng(20261219);
    // Both bounds are inclusive, hence the size minus one. A length of 0 is possible, so the empty
    // text is covered too.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(0, 14);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // The length is drawn once, when the loop starts; each pass then draws one piece.
        for (std::size_t n = length(rng); n > 0; --n) text += pieces[pick(rng)];
        const auto expected = into_re.search(text);
        const auto run = _find_into_host_var_run(text);
        // Fatal checks stop at the first disagreement and print its text, instead of repeating the
        // failure over thousands of rounds.
        ASSERT_EQ(run.has_value(), expected.has_value()) << text;
        if (!run) continue;
        ASSERT_EQ(*run, expected->group(1)) << text;
        Names names;
        // The pattern is run over the run and not the whole text, because variables elsewhere in
        // the text must not be counted as INTO targets.
        for (const auto& m : var_re.find_all(*run)) names.push_back(m.str(1));
        ASSERT_EQ(_find_host_var_names(*run), names) << text;
    }
}

}  // namespace
}  // namespace trellan::analysis
