// EXEC blocks keep their text exactly: a table of SQL, CICS and DLI blocks
// in whole programs, free form and fixed columns, each with its stored text,
// no error and (SQL) its tables and host variables; blocks without END-EXEC;
// long blocks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "models/exec_sql_statement.h"
#include "models/program.h"
#include "parsers/parser.h"
#include "parsers/statements/exec_blocks.h"

using namespace trellan;

namespace {

// The pointers refer to nodes inside the tree and own nothing, so the ParseResult has to live as
// long as the returned list.
std::vector<const models::ASTNode*> nodes_of(models::ASTNode& root, const std::string& type) {
    std::vector<const models::ASTNode*> out;
    for (const auto* n : *root.find_all_by_type(type)) out.push_back(n);
    return out;
}

parsers::ParseResult parse_free(const std::string& procedure) {
    parsers::ParserOptions options;
    options.free_form = true;
    return parsers::parse_cobol("IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nPROCEDURE DIVISION.\n" + procedure, options);
}

// Fixed columns: each line gets the sequence area and a blank indicator.
std::string fixed(const std::vector<std::string>& lines) {
    // The numbers run 000100, 000200 and so on, filled up with zeros to six columns. The padding
    // is computed as 6 minus the length in an unsigned type, so a source must stay below 10,000
    // lines.
    std::string out;
    int seq = 100;
    for (const auto& l : lines) {
        std::string number = std::to_string(seq);
        seq += 100;
        out += std::string(6 - number.size(), '0') + number;
        // A line that begins with an asterisk or a hyphen brings its own indicator for column 7.
        // Any other line gets a blank there, so its first character lands in column 8.
        out += (!l.empty() && (l[0] == '*' || l[0] == '-')) ? l : " " + l;
        out += '\n';
    }
    return out;
}

struct SqlCase {
    // This becomes part of the test name, which in GoogleTest may hold letters, digits and
    // underscores and has to be unique in the table.
    const char* name;
    std::string block;  // the PROCEDURE DIVISION text after the header
    // The expected text runs from the first word after SQL to the last character before the white
    // space in front of END-EXEC. Line breaks and indentation in between are kept.
    std::string text;
    std::vector<std::string> tables;
    std::vector<std::string> host_variables;
};

class ExactSqlText : public ::testing::TestWithParam<SqlCase> {};

TEST_P(ExactSqlText, StoredAsWritten) {
    const auto& c = GetParam();
    const auto r = parse_free(c.block);
    ASSERT_NE(r.ast, nullptr);
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    std::vector<const models::sql::ExecSQLStatement*> sql;
    // Picks the SQL nodes out of all statements, since a row may hold others: glued_period has a
    // DISPLAY after its block.
    for (const auto* s : *r.ast->get_all_statements())
        if (auto* e = dynamic_cast<const models::sql::ExecSQLStatement*>(s)) sql.push_back(e);
    // Exactly one block must come out. A block cut short at an END-EXEC inside a literal or a
    // comment would fail here or in the text comparison.
    ASSERT_EQ(sql.size(), 1u);
    EXPECT_EQ(sql[0]->sql_text, c.text);
    EXPECT_EQ(sql[0]->tables, c.tables);
    EXPECT_EQ(sql[0]->host_variables, c.host_variables);
}

// The rows go for text that could end a block early or mislead the name search. In
// end_exec_in_literal and comment_with_quote the words END-EXEC do not close the block, and the
// apostrophe in don't opens no literal. A colon or FROM inside quotes gives no host variable and
// no table. A dot between names belongs to the table, as in HR.EMPLOYEE, while the one after T2
// stays in the text but not in the table name.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactSqlText,
    ::testing::Values(
        SqlCase{"operators",
                "EXEC SQL\n    SELECT A || B INTO :WS-A FROM T\n    WHERE C != 1 AND D <> 2 AND F = ?\nEND-EXEC.\n",
                "SELECT A || B INTO :WS-A FROM T\n    WHERE C != 1 AND D <> 2 AND F = ?",
                {"T"},
                {"WS-A"}},
        SqlCase{"brackets_and_others", "EXEC SQL SELECT X[1], {Y} @Z #W FROM T WHERE A ^= B END-EXEC.\n",
                "SELECT X[1], {Y} @Z #W FROM T WHERE A ^= B", {"T"}, {}},
        SqlCase{"cast_marker", "EXEC SQL UPDATE T SET N = CAST(? AS INT) WHERE K = :K END-EXEC.\n",
                "UPDATE T SET N = CAST(? AS INT) WHERE K = :K", {"T"}, {"K"}},
        SqlCase{"period_in_literal", "EXEC SQL DELETE FROM T WHERE N = 'A. B.' END-EXEC.\n",
                "DELETE FROM T WHERE N = 'A. B.'", {"T"}, {}},
        SqlCase{"end_exec_in_literal", "EXEC SQL DELETE FROM T WHERE N = 'END-EXEC' END-EXEC.\n",
                "DELETE FROM T WHERE N = 'END-EXEC'", {"T"}, {}},
        SqlCase{"no_host_variable_from_a_literal",
                "EXEC SQL SELECT A INTO :H FROM T WHERE N = ':NOT-ME' OR M = \"FROM X\" END-EXEC.\n",
                "SELECT A INTO :H FROM T WHERE N = ':NOT-ME' OR M = \"FROM X\"", {"T"}, {"H"}},
        SqlCase{"comment_with_quote", "EXEC SQL\n  DELETE FROM T -- don't END-EXEC here\n  WHERE K = :K\nEND-EXEC.\n",
                "DELETE FROM T -- don't END-EXEC here\n  WHERE K = :K", {"T"}, {"K"}},
        SqlCase{"qualified_table", "EXEC SQL SELECT A INTO :A FROM HR.EMPLOYEE END-EXEC.\n",
                "SELECT A INTO :A FROM HR.EMPLOYEE", {"HR.EMPLOYEE"}, {"A"}},
        SqlCase{"dot_after_table", "EXEC SQL DELETE FROM T2. END-EXEC.\n", "DELETE FROM T2.", {"T2"}, {}},
        SqlCase{"lower_case_end", "exec sql commit end-exec.\n", "commit", {}, {}},
        SqlCase{"glued_period", "EXEC SQL COMMIT END-EXEC.DISPLAY 'X'.\n", "COMMIT", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactExecText, CicsAndDliBlocks) {
    const auto r = parse_free(
        "EXEC CICS SEND MAP('M1') MAPSET('S1')\n          ERASE RESP(WS-R) END-EXEC.\n"
        "EXEC CICS RETURN END-EXEC.\n"
        "EXEC DLI GU USING PCB(1) SEGMENT(EMP) WHERE(ID=:WS-ID) INTO(WS-REC) END-EXEC.\n");
    ASSERT_NE(r.ast, nullptr);
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    const auto cics = nodes_of(*r.ast, "EXEC_CICS");
    ASSERT_EQ(cics.size(), 2u);
    const auto& send = dynamic_cast<const parsers::statements::ExecCicsStatement&>(*cics[0]);
    EXPECT_EQ(send.cics_command, "SEND");
    // The text starts after SEND and keeps the line break and its ten blanks, although the options
    // are split from the same text.
    EXPECT_EQ(send.cics_text, "MAP('M1') MAPSET('S1')\n          ERASE RESP(WS-R)");
    ASSERT_NE(send.option("RESP"), nullptr);
    // There are two levels here: the pointer tells whether the option was given at all, and the
    // optional whether it came with a value in parentheses.
    EXPECT_EQ(*send.option("RESP"), std::optional<std::string>("WS-R"));
    const auto& ret = dynamic_cast<const parsers::statements::ExecCicsStatement&>(*cics[1]);
    EXPECT_EQ(ret.cics_command, "RETURN");
    EXPECT_EQ(ret.cics_text, "");
    const auto ims = nodes_of(*r.ast, "EXEC_IMS");
    ASSERT_EQ(ims.size(), 1u);
    const auto& gu = dynamic_cast<const parsers::statements::ExecImsStatement&>(*ims[0]);
    EXPECT_EQ(gu.ims_command, "GU");
    EXPECT_EQ(gu.ims_call_type, "GU");
    // The stored text has no GU, and the comparison ID=:WS-ID stays as written, in the text and in
    // the argument alike.
    EXPECT_EQ(gu.ims_text, "USING PCB(1) SEGMENT(EMP) WHERE(ID=:WS-ID) INTO(WS-REC)");
    EXPECT_EQ(gu.arguments,
              (std::vector<std::string>{"USING", "PCB(1)", "SEGMENT(EMP)", "WHERE(ID=:WS-ID)", "INTO(WS-REC)"}));
}

TEST(ExactExecText, FixedColumnsCommentsAndContinuation) {
    // Columns 1-7 and 73-80 are no part of the text; comment lines drop out;
    // a continued literal is joined onto its line, and what follows it on the
    // continuation line keeps its columns.
    // Columns 73-80 hold a sequence number.
    const auto sequenced = [](std::string code) {
        // Columns 8 to 72 make 65 characters. Filling the code up to that width puts the eight
        // characters of SEQ00001 exactly in columns 73 to 80.
        code.resize(65, ' ');
        return code + "SEQ00001";
    };
    std::string literal_line = "        VALUES ('AB";
    literal_line.resize(65, ' ');  // the literal runs to column 72
    // The comment line holds an apostrophe on purpose: if the line were not dropped first, it
    // would open a literal and swallow the WHERE line and END-EXEC.
    const std::string source = fixed({
        "IDENTIFICATION DIVISION.", "PROGRAM-ID. T.", "PROCEDURE DIVISION.", "    EXEC SQL",
        sequenced("        SELECT A    FROM T"),
        "*       a comment: it's no SQL", "        WHERE B != 'X'", "    END-EXEC.", "    EXEC SQL INSERT INTO T",
        literal_line, "-    'CD')", "    END-EXEC.", "    STOP RUN."});
    const auto r = parsers::parse_cobol(source);
    ASSERT_NE(r.ast, nullptr);
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    std::vector<std::string> texts;
    for (const auto* s : *r.ast->get_all_statements())
        if (auto* e = dynamic_cast<const models::sql::ExecSQLStatement*>(s)) texts.push_back(e->sql_text);
    // The literal starts as 'AB after 17 characters of code, so AB ends at 19 and 46 blanks fill
    // the line up to 65; they belong to the literal because it is continued. CD' is then joined
    // on. The closing parenthesis stands in column 16 of the continuation line, so it follows a
    // line break and eight blanks. In the SELECT, the blanks before column 73 are gone.
    EXPECT_EQ(texts, (std::vector<std::string>{"SELECT A    FROM T\n        WHERE B != 'X'",
                                               "INSERT INTO T\n        VALUES ('AB" + std::string(46, ' ') +
                                                   "CD'\n        )"}));
}

TEST(ExactExecText, MissingEndExecEndsAtTheNextDivision) {
    const std::string source =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. A.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
        "EXEC SQL DECLARE C1 CURSOR FOR SELECT X FROM T\n"
        "PROCEDURE DIVISION.\nP1.\n    DISPLAY 'KEPT'.\n    EXEC SQL COMMIT\n    DISPLAY 'IN THE BLOCK'.\n";
    parsers::ParserOptions options;
    options.free_form = true;
    const auto r = parsers::parse_cobol(source, options);
    ASSERT_NE(r.ast, nullptr);
    // One error for each open block, at its EXEC.
    ASSERT_EQ(r.errors.size(), 2u) << r.errors_text();
    EXPECT_EQ(r.errors[0].message(), "EXEC SQL block has no END-EXEC");
    EXPECT_EQ(r.errors[0].line_number(), 5);
    EXPECT_EQ(r.errors[1].line_number(), 9);
    // The PROCEDURE DIVISION after the first block is all there.
    const auto displays = nodes_of(*r.ast, "DisplayStatement");
    // The first DISPLAY stands before the open block and is a statement. The second follows EXEC
    // SQL COMMIT and is swallowed as block text, so it must not be counted.
    ASSERT_EQ(displays.size(), 1u);
    std::vector<std::string> texts;
    for (const auto* s : *r.ast->get_all_statements())
        if (auto* e = dynamic_cast<const models::sql::ExecSQLStatement*>(s)) texts.push_back(e->sql_text);
    // The DECLARE in WORKING-STORAGE is not among the statements listed here, so COMMIT is the one
    // SQL text.
    ASSERT_EQ(texts.size(), 1u);
    // A period does not end the block; it stays in the text, and the final line break is trimmed.
    EXPECT_EQ(texts[0], "COMMIT\n    DISPLAY 'IN THE BLOCK'.");
}

TEST(ExactExecText, LongBlocks) {
    // A megabyte of SQL on one line, and a block of 100,000 lines.
    std::string one_line = "EXEC SQL SELECT A INTO :H FROM T WHERE K IN (";
    while (one_line.size() < (1u << 20)) one_line += "'V', ";
    // The loop leaves the list with a trailing comma and blank, and this last value completes it.
    // The 0) below does the same for the block of many lines.
    one_line += "'W') END-EXEC.\n";
    std::string many_lines = "EXEC SQL SELECT A INTO :H FROM T WHERE K IN (\n";
    for (int i = 0; i < 100000; ++i) many_lines += "  " + std::to_string(i) + ",\n";
    many_lines += "  0)\nEND-EXEC.\n";
    // Pointers avoid a copy of the two large strings in the list.
    for (const std::string* block : {&one_line, &many_lines}) {
        const auto r = parse_free(*block + "DISPLAY 'AFTER'.\n");
        ASSERT_NE(r.ast, nullptr);
        EXPECT_TRUE(r.errors.empty()) << r.errors_text();
        const models::sql::ExecSQLStatement* sql = nullptr;
        for (const auto* s : *r.ast->get_all_statements())
            if (auto* e = dynamic_cast<const models::sql::ExecSQLStatement*>(s)) sql = e;
        ASSERT_NE(sql, nullptr);
        const std::size_t open = block->find("SELECT");
        // END-EXEC follows a blank in the first block and a line break in the second, so both
        // forms are tried. The end is the position of that separator, which is not part of the
        // stored text.
        const std::size_t close = block->find(" END-EXEC") == std::string::npos ? block->find("\nEND-EXEC")
                                                                               : block->find(" END-EXEC");
        // The expected text is cut from the source itself, so one lost or changed character
        // anywhere in the block fails the test.
        EXPECT_EQ(sql->sql_text, block->substr(open, close - open));
        EXPECT_EQ(sql->tables, (std::vector<std::string>{"T"}));
        // The DISPLAY after the block shows that the parser left it at the right place and went
        // on.
        EXPECT_EQ(nodes_of(*r.ast, "DisplayStatement").size(), 1u);
    }
}

}  // namespace
