// The dialect's EXEC SQL, CICS and IMS nodes and the parsers of EXEC block
// bodies.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialects/ibm_enterprise_cobol.h"
#include "models/statements/control.h"

namespace trellan::dialects {
namespace {

using Strings = std::vector<std::string>;
using Options = std::vector<std::pair<std::string, std::string>>;
using models::SourceLocation;
using platform::Json;

// Returns keys in the document's own order. The tests compare that order, and the expected lists
// are not alphabetical, so they hold only while Json keeps insertion order.
Strings keys_of(const Json& d) {
    Strings out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

const SourceLocation kLoc(3, 12);

// --- nodes ---------------------------------------------------------------------------

TEST(ExecNodesTest, FreshNodesAndTheirDocuments) {
    // Nothing but the location is set here, which pins the defaults: empty texts, a type of
    // UNKNOWN, and empty containers instead of nulls.
    ExecSQLStatement sql(kLoc);
    ExecCICSStatement cics(kLoc);
    ExecIMSStatement ims(kLoc);
    EXPECT_EQ(sql.class_name(), "ExecSQLStatement");
    EXPECT_EQ(cics.class_name(), "ExecCICSStatement");
    EXPECT_EQ(ims.class_name(), "ExecIMSStatement");
    EXPECT_EQ(sql.statement_type, "EXEC-SQL");
    EXPECT_EQ(cics.statement_type, "EXEC-CICS");
    EXPECT_EQ(ims.statement_type, "EXEC-IMS");
    // Guards the dereference on the next line, as location is optional.
    ASSERT_TRUE(sql.location);
    EXPECT_EQ(sql.location->line, 3);

    const Strings base = {"node_type", "statement_type", "location", "operands"};
    // Appends a node's own keys to the shared ones, so each comparison also demands that the
    // shared keys come first and that the own keys keep their order.
    auto with = [&](Strings own) {
        Strings all = base;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    const Json s = sql.to_dict();
    EXPECT_EQ(keys_of(s), with({"sql_text", "sql_type", "host_variables"}));
    EXPECT_EQ(s["sql_text"], "");
    EXPECT_EQ(s["sql_type"], "UNKNOWN");
    EXPECT_EQ(s["host_variables"], Json::array());
    const Json c = cics.to_dict();
    EXPECT_EQ(keys_of(c), with({"cics_command", "cics_options"}));
    EXPECT_EQ(c["cics_command"], "");
    EXPECT_EQ(c["cics_options"], Json::object());
    const Json i = ims.to_dict();
    EXPECT_EQ(keys_of(i), with({"ims_command", "ims_call_type", "ims_options"}));
    EXPECT_EQ(i["ims_call_type"], "UNKNOWN");
    EXPECT_EQ(i["ims_options"], Json::object());
    // The text form is the same document.
    EXPECT_EQ(Json::parse(sql.to_json()), s);
    // Parsing the text again and comparing documents makes the check independent of indentation
    // and spacing.
    EXPECT_EQ(Json::parse(ims.to_json()), i);
}

// Holds the text handed in, the text expected back after trimming, and the type expected from its
// first word.
struct SqlTextCase {
    std::string text;
    std::string stored;
    std::string type;
};

TEST(ExecNodesTest, SqlTextIsTrimmedAndClassifiedByItsFirstWord) {
    // Trimming touches the two ends only, so the tab inside "DELETE\tFROM T" survives. The first
    // word must match a known verb as a whole, in any case: "SELECT*" and "(SELECT" are different
    // words and give UNKNOWN. With U+3000 in front and U+2028 behind, both are trimmed, and the
    // no-break space then ends the word SELECT. An accented letter is no white space, so it joins
    // the word and spoils the match.
    const std::vector<SqlTextCase> cases = {
        {"  select * from t \n", "select * from t", "SELECT"},
        {"   \t\n ", "", "UNKNOWN"},
        {"", "", "UNKNOWN"},
        {"DECLARE C1 CURSOR FOR SELECT A FROM T", "DECLARE C1 CURSOR FOR SELECT A FROM T", "UNKNOWN"},
        {"insert into t values (1)", "insert into t values (1)", "INSERT"},
        {"Update T set A = 1", "Update T set A = 1", "UPDATE"},
        {"DELETE\tFROM T", "DELETE\tFROM T", "DELETE"},
        {"create table t", "create table t", "CREATE"},
        {"DROP TABLE T", "DROP TABLE T", "DROP"},
        {"alter table t", "alter table t", "ALTER"},
        {"SELECT* FROM T", "SELECT* FROM T", "UNKNOWN"},
        {"(SELECT A FROM T)", "(SELECT A FROM T)", "UNKNOWN"},
        {"FETCH C1 INTO :A", "FETCH C1 INTO :A", "UNKNOWN"},
        // Words end at any white space of the Unicode set, no-break space included.
        {"\u3000SELECT\u00A0A\u2028", "SELECT\u00A0A", "SELECT"},
        {"SELECT\u2003A", "SELECT\u2003A", "SELECT"},
        {"SELECT\u00C9 A", "SELECT\u00C9 A", "UNKNOWN"},
    };
    for (const SqlTextCase& c : cases) {
        // A new node for each case keeps a type from one text from showing up under the next.
        ExecSQLStatement sql(kLoc);
        sql.set_sql_text(c.text);
        EXPECT_EQ(sql.sql_text(), c.stored) << c.text;
        EXPECT_EQ(sql.sql_type(), c.type) << c.text;
    }
}

TEST(ExecNodesTest, SettingTheSqlTextAgainReplacesTextAndType) {
    ExecSQLStatement sql(kLoc);
    sql.set_sql_text("SELECT A FROM T");
    // COMMIT is not a recognised verb, so the type has to fall back to UNKNOWN and not stay at
    // SELECT. The IMS node differs here: its call type survives an unrecognised command.
    sql.set_sql_text("COMMIT");
    EXPECT_EQ(sql.sql_text(), "COMMIT");
    EXPECT_EQ(sql.sql_type(), "UNKNOWN");
}

TEST(ExecNodesTest, HostVariablesAreKeptOnceInFirstOrderCaseSensitive) {
    ExecSQLStatement sql(kLoc);
    // The second and third "A" are dropped while "a" counts as another name, which leaves A, a, B
    // in order of first appearance.
    for (const char* v : {"A", "A", "a", "B", "A"}) sql.add_host_variable(v);
    EXPECT_EQ(sql.host_variables(), (Strings{"A", "a", "B"}));
    // This accessor hands out a pointer, so it is checked for null before the comparison
    // dereferences it.
    ASSERT_NE(sql.get_host_variables(), nullptr);
    EXPECT_EQ(*sql.get_host_variables(), sql.host_variables());
    EXPECT_EQ(sql.to_dict()["host_variables"], Json(Strings{"A", "a", "B"}));
}

TEST(ExecNodesTest, CicsCommandAndOptions) {
    ExecCICSStatement cics(kLoc);
    cics.set_command("send");
    EXPECT_EQ(cics.cics_command(), "SEND");
    cics.set_command(" send");
    EXPECT_EQ(cics.cics_command(), " SEND");  // not trimmed
    cics.set_command("nosuchcommand");
    EXPECT_EQ(cics.cics_command(), "NOSUCHCOMMAND");  // not checked

    // Option names are upper-cased but values keep their case. An option given without a value is
    // stored with an empty string, so it still appears as a key in the document.
    cics.add_option("into", "ws-rec");
    cics.add_option("NOHANDLE");
    EXPECT_EQ(cics.cics_options().entries(), (Options{{"INTO", "ws-rec"}, {"NOHANDLE", ""}}));
    EXPECT_EQ(keys_of(cics.to_dict()["cics_options"]), (Strings{"INTO", "NOHANDLE"}));
}

TEST(ExecNodesTest, ARepeatedOptionKeepsItsPlaceAndTakesTheNewValue) {
    ExecCICSStatement cics(kLoc);
    cics.add_option("RESP", "A");
    cics.add_option("LENGTH", "10");
    // The name is upper-cased before the lookup, so "resp" finds RESP: its value turns from A to B
    // while it stays ahead of LENGTH.
    cics.add_option("resp", "B");
    EXPECT_EQ(cics.cics_options().entries(), (Options{{"RESP", "B"}, {"LENGTH", "10"}}));
    EXPECT_EQ(cics.to_dict()["cics_options"], (Json{{"RESP", "B"}, {"LENGTH", "10"}}));
    ASSERT_NE(cics.cics_options().find("LENGTH"), nullptr);
    EXPECT_EQ(*cics.cics_options().find("LENGTH"), "10");
    EXPECT_EQ(cics.cics_options().find("resp"), nullptr);  // names are stored upper-cased
}

TEST(ExecNodesTest, ImsCallTypeFollowsOnlyRecognisedCalls) {
    ExecIMSStatement ims(kLoc);
    // The command is stored for any input, but the call type changes only for a recognised call.
    // GU sets both; GHU then replaces the command and leaves the call type at GU, so the two may
    // differ.
    ims.set_command("gu");
    EXPECT_EQ(ims.ims_command(), "GU");
    EXPECT_EQ(ims.ims_call_type, "GU");
    ims.set_command("GHU");
    EXPECT_EQ(ims.ims_command(), "GHU");
    EXPECT_EQ(ims.ims_call_type, "GU");

    // A fresh node has no earlier call type to keep, so GHU leaves it at UNKNOWN until PURG, which
    // is recognised, sets it.
    ExecIMSStatement fresh(kLoc);
    fresh.set_command("GHU");
    EXPECT_EQ(fresh.ims_call_type, "UNKNOWN");
    fresh.set_command("purg");
    EXPECT_EQ(fresh.ims_call_type, "PURG");
    fresh.add_option("pcb", "1");
    const Json d = fresh.to_dict();
    EXPECT_EQ(d["ims_command"], "PURG");
    EXPECT_EQ(d["ims_call_type"], "PURG");
    EXPECT_EQ(d["ims_options"], (Json{{"PCB", "1"}}));
}

TEST(ExecNodesTest, TypeSearchesSeeTheClassNames) {
    models::statements::IfStatement holder(kLoc);
    // The holder takes ownership of the nodes, and the search reaches them as its children.
    holder.add_then_statement(std::make_unique<ExecCICSStatement>(kLoc));
    holder.add_then_statement(std::make_unique<ExecIMSStatement>(kLoc));
    holder.add_then_statement(std::make_unique<ExecSQLStatement>(kLoc));
    EXPECT_EQ(holder.find_all_by_type("ExecCICSStatement")->size(), 1u);
    EXPECT_EQ(holder.find_all_by_type("ExecIMSStatement")->size(), 1u);
    EXPECT_EQ(holder.find_all_by_type("ExecSQLStatement")->size(), 1u);
    // The match is exact and case-sensitive. A name that fits nothing gives an empty result, not a
    // null one, since the result is dereferenced here.
    EXPECT_EQ(holder.find_all_by_type("ExecCicsStatement")->size(), 0u);
}

// --- parsers -----------------------------------------------------------------------

struct CommandCase {
    std::string text;
    std::string command;
    // Expected options in stored order, with names upper-cased and an empty string where the body
    // gives no value.
    Options options;
};

TEST(ExecParsingTest, CicsBodies) {
    // The first word is the command and each later word is one option. Words are cut at white
    // space before parentheses count, so FROM('A B') yields FROM with the value 'A and then a bare
    // option B'). Closing parentheses at the end of a value go: WS-TAB(1)) leaves WS-TAB(1, and
    // WS-T))) leaves WS-T. A word that starts with a parenthesis has an empty name, as (X) shows.
    // A second RESP replaces the value of the first in its old place.
    const std::vector<CommandCase> cases = {
        {"READ FILE('CUSTFILE') INTO(WS-REC) RIDFLD(WS-KEY) NOHANDLE", "READ",
         {{"FILE", "'CUSTFILE'"}, {"INTO", "WS-REC"}, {"RIDFLD", "WS-KEY"}, {"NOHANDLE", ""}}},
        {"send map('m1')", "SEND", {{"MAP", "'m1'"}}},
        {"WRITEQ TS FROM(WS-TAB(1))", "WRITEQ", {{"TS", ""}, {"FROM", "WS-TAB(1"}}},
        {"READ INTO( WS-REC )", "READ", {{"INTO", ""}, {"WS-REC", ""}, {")", ""}}},
        {"SEND TEXT FROM('A B')", "SEND", {{"TEXT", ""}, {"FROM", "'A"}, {"B')", ""}}},
        {"LINK (X)", "LINK", {{"", "X"}}},
        {"LINK RESP(A) LENGTH(10) RESP(B)", "LINK", {{"RESP", "B"}, {"LENGTH", "10"}}},
        {"HANDLE CONDITION NOTFND(NF-PARA)", "HANDLE", {{"CONDITION", ""}, {"NOTFND", "NF-PARA"}}},
        {"\n  RETURN\t\n", "RETURN", {}},
        {"EXEC CICS RETURN", "EXEC", {{"CICS", ""}, {"RETURN", ""}}},
        {"ASKTIME ABSTIME(WS-T)))", "ASKTIME", {{"ABSTIME", "WS-T"}}},
        {"", "", {}},
        {"   \t \n", "", {}},
    };
    IBMEnterpriseCobol d;
    for (const CommandCase& c : cases) {
        auto node = d.parse_exec_cics(c.text, kLoc);
        // Stops the test before a null node could be dereferenced below.
        ASSERT_TRUE(node);
        EXPECT_EQ(node->cics_command(), c.command) << c.text;
        EXPECT_EQ(node->cics_options().entries(), c.options) << c.text;
        ASSERT_TRUE(node->location);
        EXPECT_EQ(*node->location, kLoc);
    }
}

TEST(ExecParsingTest, ImsBodies) {
    IBMEnterpriseCobol d;
    // USING is no keyword to the parser; it is stored as an option without a value, like any other
    // bare word.
    auto gu = d.parse_exec_ims("GU USING PCB(1) SEGMENT(ROOT) INTO(IO-AREA)", kLoc);
    EXPECT_EQ(gu->ims_command(), "GU");
    EXPECT_EQ(gu->ims_call_type, "GU");
    EXPECT_EQ(gu->ims_options().entries(),
              (Options{{"USING", ""}, {"PCB", "1"}, {"SEGMENT", "ROOT"}, {"INTO", "IO-AREA"}}));

    // Lower-case input is upper-cased for the command and the option names. GHU sets no call type
    // here either, so the parser follows the same rule as set_command.
    auto ghu = d.parse_exec_ims("ghu using pcb(2)", kLoc);
    EXPECT_EQ(ghu->ims_command(), "GHU");
    EXPECT_EQ(ghu->ims_call_type, "UNKNOWN");
    EXPECT_EQ(ghu->ims_options().entries(), (Options{{"USING", ""}, {"PCB", "2"}}));

    // A blank body still gives a node, with an empty command and the default call type, so callers
    // get something to hold in the tree.
    for (const char* blank : {"", "  \n\t "}) {
        auto empty = d.parse_exec_ims(blank, kLoc);
        EXPECT_EQ(empty->ims_command(), "");
        EXPECT_EQ(empty->ims_call_type, "UNKNOWN");
        EXPECT_TRUE(empty->ims_options().empty());
    }
}

struct SqlCase {
    std::string text;
    std::string type;
    Strings host_variables;
};

TEST(ExecParsingTest, SqlBodies) {
    // A host variable is a colon directly followed by a letter A to Z in either case, then
    // letters, digits and hyphens. So :WS-NAME:WS-IND gives two names, :REC.FIELD stops at the
    // period, and neither ": X" nor ":1Y" counts, while the second colon of "::Z" starts Z. The
    // scan takes no notice of quotes or comments: ':NOT-A-VAR' and the :C1 after the dashes are
    // both collected. The type still comes from the first word, which is "--" in the comment case
    // and therefore UNKNOWN.
    const std::vector<SqlCase> cases = {
        {"SELECT NAME INTO :WS-NAME:WS-IND FROM T WHERE ID = :WS-ID OR ID = :ws-id", "SELECT",
         {"WS-NAME", "WS-IND", "WS-ID", "ws-id"}},
        {"VALUES (':NOT-A-VAR')", "UNKNOWN", {"NOT-A-VAR"}},
        {"SELECT A FROM T WHERE TM = '12:30'", "SELECT", {}},
        {"UPDATE T SET A = :AMOUNT:AMOUNT-IND", "UPDATE", {"AMOUNT", "AMOUNT-IND"}},
        {"SELECT A INTO :REC.FIELD FROM T", "SELECT", {"REC"}},
        {"SELECT A INTO :WS-A- FROM T", "SELECT", {"WS-A-"}},
        {"SELECT A INTO : X, :1Y, ::Z FROM T", "SELECT", {"Z"}},
        {"SELECT A INTO :X1, :x1, :X1 FROM T", "SELECT", {"X1", "x1"}},
        {"SELECT A INTO :\u00C9T FROM T", "SELECT", {}},  // letters outside A to Z never match
        {"SELECT A INTO :A\u00C9 FROM T", "SELECT", {"A"}},
        {"-- comment :C1\nSELECT 1", "UNKNOWN", {"C1"}},
        {"INSERT INTO T VALUES(:V)", "INSERT", {"V"}},
        {"SELECT :", "SELECT", {}},
        {"", "UNKNOWN", {}},
        {"    ", "UNKNOWN", {}},
    };
    IBMEnterpriseCobol d;
    for (const SqlCase& c : cases) {
        auto node = d.parse_exec_sql(c.text, kLoc);
        EXPECT_EQ(node->sql_type(), c.type) << c.text;
        EXPECT_EQ(node->host_variables(), c.host_variables) << c.text;
    }
}

TEST(ExecParsingTest, AMegabyteOfDistinctHostVariables) {
    std::string text = "SELECT A FROM T WHERE";
    // With this many distinct names, dropping duplicates by a linear search would need about five
    // billion comparisons, so a slow lookup shows up as a very long run.
    const int count = 100000;
    for (int i = 0; i < count; ++i) text += " :HV" + std::to_string(i) + " ,";
    while (text.size() < (1u << 20)) text += ' ';
    IBMEnterpriseCobol d;
    auto node = d.parse_exec_sql(text, kLoc);
    // Must stop the test on a wrong count, because front and back on an empty list are undefined.
    ASSERT_EQ(node->host_variables().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(node->host_variables().front(), "HV0");
    EXPECT_EQ(node->host_variables().back(), "HV99999");
    EXPECT_EQ(node->sql_type(), "SELECT");
    // Reduces to the index of the last character that is not a blank, plus one: the length once
    // trailing blanks are trimmed. The text starts with S, so nothing is trimmed in front.
    EXPECT_EQ(node->sql_text().size(), text.size() - (text.size() - text.find_last_not_of(' ') - 1));

    std::string cics = "SEND";
    // The same load on the options: every name is new, and each one has to be looked up before it
    // can be appended.
    for (int i = 0; i < count; ++i) cics += " OPT" + std::to_string(i) + "(V)";
    auto block = d.parse_exec_cics(cics, kLoc);
    EXPECT_EQ(block->cics_options().size(), static_cast<std::size_t>(count));
}

}  // namespace
}  // namespace trellan::dialects
