// EXEC SQL and EXEC CICS blocks through the real binary: a program of
// embedded SQL (cursors, !=, <>, ^=, ||, parameter markers, a continued
// literal, a comment line and a quoted END-EXEC inside blocks) parses with
// no error, and each block's text is its source text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan_test::run_trellan;
using Json = trellan::platform::Json;

const std::string kFixture = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/embedded_sql.cbl";

// Every value under `key`, in document order.
void collect(const Json& doc, const std::string& key, std::vector<Json>& out) {
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == key) out.push_back(it.value());
            collect(it.value(), key, out);
        }
    } else if (doc.is_array()) {
        for (const auto& v : doc) collect(v, key, out);
    }
}

TEST(ParseExecText, EmbeddedSqlKeepsTheSourceText) {
    const auto r = run_trellan({"parse", "--errors", "--compact", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_TRUE(doc["errors"].empty()) << doc["errors"].dump();

    std::vector<Json> texts;
    collect(doc["ast"], "sql_text", texts);
    std::vector<std::string> sql;
    for (const auto& t : texts) sql.push_back(t.get<std::string>());
    EXPECT_EQ(sql, (std::vector<std::string>{
                       "INCLUDE SQLCA",
                       "DECLARE C1 CURSOR FOR\n"
                       "        SELECT NAME, A || B FROM HR.EMPLOYEE\n"
                       "        WHERE DEPT != :WS-DEPT AND CODE <> 'END-EXEC.' -- don't",
                       "OPEN C1",
                       "FETCH PRIOR FROM C1 INTO :WS-NAME",
                       "UPDATE T SET N = CAST(? AS INT) WHERE K = ? AND M ^= 0",
                       "INSERT INTO T (MSG) VALUES ('A LONG LITERAL GOING ON  OVER TWO LINES'\n"
                       "        )",
                       "SELECT COUNT(*) INTO :WS-N FROM T2 WHERE X = '?'",
                   }));

    std::vector<Json> cics;
    collect(doc["ast"], "cics_text", cics);
    ASSERT_EQ(cics.size(), 1u);
    EXPECT_EQ(cics[0].get<std::string>(), "MAP('M1') MAPSET('S1')\n              ERASE");

    // The DATA DIVISION's blocks, found by their node types.
    const auto found = run_trellan({"parse", "--compact", "--find-type", "DeclareCursorStatement", kFixture});
    ASSERT_EQ(found.status, 0) << found.err;
    const Json matches = Json::parse(found.out)["matches"];
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0]["sql_text"].get<std::string>(),
              "DECLARE C1 CURSOR FOR\n"
              "        SELECT NAME, A || B FROM HR.EMPLOYEE\n"
              "        WHERE DEPT != :WS-DEPT AND CODE <> 'END-EXEC.' -- don't");
    EXPECT_EQ(matches[0]["tables"], Json::parse(R"(["HR.EMPLOYEE"])"));
    EXPECT_EQ(matches[0]["host_variables"], Json::parse(R"(["WS-DEPT"])"));
    const auto include = run_trellan({"parse", "--compact", "--find-type", "ExecSQLStatement", kFixture});
    EXPECT_EQ(Json::parse(include.out)["matches"][0]["sql_text"].get<std::string>(), "INCLUDE SQLCA");

    // The analyses read the same statements.
    std::vector<Json> tables;
    collect(doc["ast"], "tables", tables);
    std::vector<Json> cursors;
    collect(doc["ast"], "cursor_name", cursors);
    bool fetch_cursor = false;
    for (const auto& c : cursors) fetch_cursor = fetch_cursor || (c.is_string() && c.get<std::string>() == "C1");
    EXPECT_TRUE(fetch_cursor);
}

// EXEC at the end of its line, the kind word on the next: one block each,
// none of their words read as COBOL; a quoted CICS argument keeps its blanks.
TEST(ParseExecText, AKindWordOnTheLineAfterExecOpensTheBlock) {
    const auto r = run_trellan(
        {"parse", "--errors", "--compact", std::string(TRELLAN_TEST_DATA_DIR) + "/cli/exec_split_after_exec.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_TRUE(doc["errors"].empty()) << doc["errors"].dump();
    EXPECT_TRUE(doc["warnings"].empty()) << doc["warnings"].dump();
    std::vector<Json> kinds;
    collect(doc["ast"], "statement_type", kinds);
    collect(doc["ast"], "node_type", kinds);
    std::vector<std::string> statements;
    for (const Json& k : kinds) statements.push_back(k.get<std::string>());
    for (const char* phantom : {"DELETE_STATEMENT", "SEND"})
        EXPECT_EQ(std::count(statements.begin(), statements.end(), phantom), 0) << phantom;
    std::vector<Json> sql, cics, options, ims;
    collect(doc["ast"], "sql_text", sql);
    collect(doc["ast"], "cics_text", cics);
    collect(doc["ast"], "options", options);
    collect(doc["ast"], "ims_text", ims);
    ASSERT_EQ(sql.size(), 1u);
    EXPECT_EQ(sql[0].get<std::string>(), "DELETE FROM TAB1 WHERE C1 = :H-A");
    ASSERT_EQ(cics.size(), 1u);
    EXPECT_EQ(cics[0].get<std::string>(), "TEXT FROM('HELLO   WORLD') ERASE");
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0]["FROM"].get<std::string>(), "'HELLO   WORLD'");
    ASSERT_EQ(ims.size(), 1u);
    EXPECT_EQ(ims[0].get<std::string>(), "USING PCB(1) SEGMENT(A)");

    // The tokens: EXEC, the kind word and the block's text, no line end between.
    const auto t = run_trellan({"tokenize", std::string(TRELLAN_TEST_DATA_DIR) + "/cli/exec_split_after_exec.cbl"});
    ASSERT_EQ(t.status, 0) << t.err;
    const Json tokens = Json::parse(t.out)["tokens"];
    std::vector<std::string> after_exec;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
        if (tokens[i]["type"] == "EXEC")
            after_exec.push_back(tokens[i + 1]["type"].get<std::string>() + " " +
                                 tokens[i + 2]["type"].get<std::string>());
    EXPECT_EQ(after_exec, (std::vector<std::string>{"SQL EXEC_TEXT", "CICS EXEC_TEXT", "IDENTIFIER EXEC_TEXT"}));
}

}  // namespace
