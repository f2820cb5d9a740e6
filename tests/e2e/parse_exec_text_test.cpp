// EXEC SQL and EXEC CICS blocks through the real binary: a program of
// embedded SQL (cursors, !=, <>, ^=, ||, parameter markers, a continued
// literal, a comment line and a quoted END-EXEC inside blocks) parses with
// no error, and each block's text is its source text.
#include <gtest/gtest.h>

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

}  // namespace
