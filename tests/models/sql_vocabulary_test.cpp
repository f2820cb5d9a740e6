/*
 * Runs the SQL patterns, statement-type texts, keyword lists and colon-list scanners on short
 * literal fragments and compares the exact text they return. Patterns are read either through one
 * helper that gathers the first capture group of each match, or through a single search or match
 * whose groups are checked in turn. The two list scanners return an optional view, so "nothing
 * found" stays distinct from a found list. No test depends on another, so order is free.
 */
#include <gtest/gtest.h>

#include <set>

#include "models/exec_sql_vocabulary.h"

namespace sql = trellan::models::sql;
using sql::SQLStatementInfo;
using sql::SQLStatementType;

namespace {

// Copies group 1 of each match into owned strings, in the order find_all yields them. No match
// gives an empty vector, which the negative cases test for.
std::vector<std::string> group1_all(const trellan::platform::Regex& re, std::string_view text) {
    std::vector<std::string> out;
    for (const auto& m : re.find_all(text)) out.push_back(m.str(1));
    return out;
}

}  // namespace

TEST(SqlVocabulary, StatementTypeTexts) {
    EXPECT_EQ(SQLStatementType::OPEN_CURSOR, "OPEN");
    EXPECT_EQ(SQLStatementType::CLOSE_CURSOR, "CLOSE");
    EXPECT_EQ(SQLStatementType::DECLARE_CURSOR, "DECLARE CURSOR");
    EXPECT_EQ(SQLStatementType::DECLARE_TABLE, "DECLARE TABLE");
    EXPECT_EQ(SQLStatementType::UNKNOWN, "UNKNOWN");
    EXPECT_EQ(SQLStatementType::WHENEVER, "WHENEVER");
}

TEST(SqlVocabulary, InfoDictAlwaysHasThreeKeys) {
    // Comparing dumped text fixes the key order too, and shows that unset fields are written as
    // null.
    EXPECT_EQ(SQLStatementInfo{}.to_dict().dump(), R"({"table":null,"query":null,"cursor":null})");
    SQLStatementInfo info{"EMP", std::nullopt, "OPEN C1"};
    EXPECT_EQ(info.to_dict().dump(), R"({"table":"EMP","query":null,"cursor":"OPEN C1"})");
    EXPECT_EQ(info, (SQLStatementInfo{"EMP", std::nullopt, "OPEN C1"}));
    EXPECT_FALSE(info == SQLStatementInfo{});
}

TEST(SqlVocabulary, HostVariablePattern) {
    EXPECT_EQ(group1_all(sql::sql_host_var_re(), ":WS-NAME:WS-IND"),
              (std::vector<std::string>{"WS-NAME", "WS-IND"}));
    // Neither a digit nor an underscore may directly follow the colon; such text gives no match,
    // not a shortened name.
    EXPECT_TRUE(group1_all(sql::sql_host_var_re(), ":1ABC :_X").empty());
}

TEST(SqlVocabulary, IndicatorPatterns) {
    for (std::string_view text : {":WS-NAME :WS-IND", ":WS-NAME : WS-IND", ":WS-NAME:WS-IND"}) {
        auto m = sql::sql_indicator_re().search(text);
        ASSERT_TRUE(m) << text;
        EXPECT_EQ(m->str(1), "WS-NAME");
        EXPECT_EQ(m->str(2), "WS-IND");
    }
    // The name after INDICATOR takes underscores like any host variable.
    EXPECT_EQ(group1_all(sql::sql_indicator_kw_re(), ":A indicator :WS_IND"),
              (std::vector<std::string>{"WS_IND"}));
}

TEST(SqlVocabulary, TableNamePatterns) {
    EXPECT_EQ(group1_all(sql::sql_from_table_re(), "select a from my_table"),
              (std::vector<std::string>{"my_table"}));
    EXPECT_EQ(group1_all(sql::sql_from_table_re(), "FROM SCHEMA.TAB"), (std::vector<std::string>{"SCHEMA.TAB"}));
    // A hyphen ends the table name, so WS-TAB yields WS, while the dot in SCHEMA.TAB is kept.
    EXPECT_EQ(group1_all(sql::sql_from_table_re(), "FROM WS-TAB"), (std::vector<std::string>{"WS"}));
    auto m = sql::sql_declare_table_re().search("DECLARE owner.emp TABLE (A CHAR(1))");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->str(1), "owner.emp");
}

TEST(SqlVocabulary, ForSelectRunsToTheEndAcrossLines) {
    const std::string text = "DECLARE C1 CURSOR FOR\n   SELECT A\n     FROM T\n  ";
    auto m = sql::sql_for_select_re().search(text);
    ASSERT_TRUE(m);
    // The capture begins at SELECT and keeps the trailing newline and blanks; nothing is trimmed.
    EXPECT_EQ(m->str(1), "SELECT A\n     FROM T\n  ");
}

TEST(SqlVocabulary, ColumnDefinitionPattern) {
    auto m = sql::sql_column_def_re().match("AMOUNT DECIMAL(9, 2) NOT NULL");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->str(1), "AMOUNT");
    EXPECT_EQ(m->str(2), "DECIMAL");
    EXPECT_EQ(m->str(3), "9");
    EXPECT_EQ(m->str(4), "2");
    EXPECT_EQ(m->str(5), "NOT NULL");
    auto n = sql::sql_column_def_re().match("NAME CHAR(10)");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->str(1), "NAME");
    EXPECT_EQ(n->str(2), "CHAR");
    EXPECT_EQ(n->str(3), "10");
    // matched() tells a group that took no part from one that matched empty text: CHAR(10) has no
    // second number and no NOT NULL.
    EXPECT_FALSE(n->matched(4));
    EXPECT_FALSE(n->matched(5));
}

TEST(SqlVocabulary, KeywordSets) {
    EXPECT_EQ(sql::sql_keywords().size(), 14u);
    EXPECT_EQ(sql::sql_table_stop_keywords().size(), 35u);
    // The set drops repeated words, so equal sizes prove that no stop word is listed twice.
    std::set<std::string_view> distinct(sql::sql_table_stop_keywords().begin(),
                                        sql::sql_table_stop_keywords().end());
    EXPECT_EQ(distinct.size(), 35u);
    for (std::string_view w : {"SELECT", "LIKE", "JOIN", "AT", "OPTIMIZE", "WHERE"})
        EXPECT_TRUE(sql::is_sql_table_stop_keyword(w)) << w;
    EXPECT_TRUE(sql::is_sql_keyword("NULL"));
    EXPECT_FALSE(sql::is_sql_keyword("JOIN"));
    EXPECT_FALSE(sql::is_sql_keyword("select"));  // upper-case words only
    EXPECT_FALSE(sql::is_sql_table_stop_keyword("EMP"));
}

TEST(SqlVocabulary, ColonListsAfterIntoAndUsing) {
    using O = std::optional<std::string_view>;
    // Spacing inside the list is returned as written, but the blank before FROM is not part of it.
    EXPECT_EQ(sql::sql_into_vars_search("SELECT A INTO :A , :B,:C FROM T"), O(":A , :B,:C"));
    EXPECT_EQ(sql::sql_into_vars_search("select a into\n :ws-a, :ws-b"), O(":ws-a, :ws-b"));
    // B has no colon, so the list ends at :A and the comma is left out as well.
    EXPECT_EQ(sql::sql_into_vars_search("X INTO :A, B"), O(":A"));
    EXPECT_EQ(sql::sql_into_vars_search("X INTO :A:AI, :B"), O(":A:AI, :B"));
    EXPECT_EQ(sql::sql_into_vars_search("X INTO :A INDICATOR :AI, :HV.B FROM T"), O(":A INDICATOR :AI, :HV.B"));
    // INTO needs no word boundary before it, but the next case shows that it does need whitespace
    // after it.
    EXPECT_EQ(sql::sql_into_vars_search("XINTO :A"), O(":A"));
    EXPECT_EQ(sql::sql_into_vars_search("INTO:A"), std::nullopt);
    // A blank after the colon rules out the first INTO, and the search goes on to the second.
    EXPECT_EQ(sql::sql_into_vars_search("INTO : A INTO :B"), O(":B"));
    EXPECT_EQ(sql::sql_into_vars_search("INSERT INTO T VALUES (:A)"), std::nullopt);
    EXPECT_EQ(sql::sql_into_vars_search("INTO :A,"), O(":A"));
    EXPECT_EQ(sql::sql_using_vars_search("EXECUTE S1 USING :A, :WS-B"), O(":A, :WS-B"));
    // The two escaped bytes are one non-ASCII letter in UTF-8, so names are not limited to ASCII.
    EXPECT_EQ(sql::sql_using_vars_search("EXECUTE S1 using :\xC3\x84X"), O(":\xC3\x84X"));
    EXPECT_EQ(sql::sql_using_vars_search("EXECUTE S1"), std::nullopt);
}
