/*
 * Pins the text functions beneath the SQL statement model, from raw text to table names and select
 * items. Scrubbing comes first: one form shrinks a literal or comment to a single blank, the other
 * blanks it byte for byte so that offsets stay valid. The scanner then cuts text into tokens that
 * carry a parenthesis depth and an offset, and the readers for qualified names, tables and select
 * items work on that token list. The function call test works on text and offsets instead. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "models/exec_sql_extraction.h"
#include "models/exec_sql_scanner.h"

namespace sql = trellan::models::sql;

namespace {

struct ScrubCase {
    const char* name;
    std::string input;
    std::string expected;
};

class SqlScrub : public ::testing::TestWithParam<ScrubCase> {};

// The shrinking form: a literal or comment becomes exactly one blank whatever its length, so the
// words on either side never run together.
TEST_P(SqlScrub, BlanksLiteralsAndComments) {
    EXPECT_EQ(sql::_strip_sql_literals_and_comments(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScrub,
    ::testing::Values(
        ScrubCase{"Empty", "", ""}, ScrubCase{"OneLiteral", "'abc'", " "},
        ScrubCase{"OneLineComment", "-- note", " "}, ScrubCase{"OneBlockComment", "/* c */", " "},
        ScrubCase{"TwoLiterals", "'a' 'b'", "   "}, ScrubCase{"EmptyLiteral", "X = ''", "X =  "},
        ScrubCase{"DoubledQuote", "A = 'it''s' B", "A =   B"},
        ScrubCase{"OtherQuoteInside", "\"a'b\" 'c\"d' E", "    E"},
        ScrubCase{"LiteralSpansLines", "'a\nb' C", "  C"},
        ScrubCase{"GuardedByLetter", "A--B", "A--B"}, ScrubCase{"GuardedByDigit", "1--2", "1--2"},
        ScrubCase{"GuardedByUnderscore", "_--x", "_--x"}, ScrubCase{"GuardedByColon", ":--x", ":--x"},
        ScrubCase{"TripleHyphenAfterLetter", "X---Y", "X---Y"},
        ScrubCase{"GuardedByNonAsciiLetter", "\xC3\xA9--x", "\xC3\xA9--x"},
        ScrubCase{"AfterBlank", "A --c", "A  "}, ScrubCase{"AfterParen", "(--c", "( "},
        ScrubCase{"AfterLiteral", "'x'--c", "  "},
        ScrubCase{"LineCommentKeepsLineFeed", "A --c\nB", "A  \nB"},
        ScrubCase{"CarriageReturnBelongsToComment", "A --c\r\nB", "A  \nB"},
        ScrubCase{"BlockCommentsDoNotNest", "/* a /* b */ c */", "  c */"},
        ScrubCase{"OpeningStarNeverCloses", "/*/ x", " "}, ScrubCase{"EmptyBlockComment", "/**/X", " X"},
        ScrubCase{"UnterminatedLiteral", "A 'abc", "A  "},
        ScrubCase{"UnterminatedBlockComment", "A /* x", "A  "},
        ScrubCase{"SlashAlone", "A / B - C", "A / B - C"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlScrub, PositionKeepingFormBlanksByteForByte) {
    const std::string in = "A 'x\xC3\xA9' /* c\n */ -- d\nB";
    const std::string out = sql::_blank_sql_literals_and_comments(in);
    // Equal length is what makes an offset found in the blanked text usable in the original, so
    // nothing else is worth checking if it fails.
    ASSERT_EQ(out.size(), in.size());
    // The runs are counted in bytes: the literal has 5 because the accented letter takes two, the
    // block comment 8 and the line comment 4. The line feed inside the block comment is blanked
    // too, while the one that ends the line comment stays.
    EXPECT_EQ(out, "A " + std::string(5, ' ') + " " + std::string(8, ' ') + " " + std::string(4, ' ') + "\nB");
}

TEST(SqlScrub, CollapseWhiteSpace) {
    EXPECT_EQ(sql::_collapse_sql_whitespace("  SELECT\tA\n\n  FROM  T \r\n"), "SELECT A FROM T");
    EXPECT_EQ(sql::_collapse_sql_whitespace(" \n "), "");
    // The literal is split in two because B is a hex digit and would otherwise be read as part of
    // the \x83 escape.
    EXPECT_EQ(sql::_collapse_sql_whitespace("A\xE2\x80\x83" "B"), "A B");  // em space
}

using Pairs = std::vector<std::pair<std::string, std::size_t>>;

// Drops the offsets so that a test can compare tokens and depths alone; OffsetsPointIntoTheText
// covers the rest.
Pairs scan(std::string_view text) {
    Pairs out;
    for (const auto& t : sql::_scan_sql_tokens(text)) out.emplace_back(t.token, t.paren_depth);
    return out;
}

// Both parentheses of a pair carry the depth outside them, and what they enclose is one deeper: in
// A (B) C only B has depth 1. A closing parenthesis with no partner leaves the depth at 0 instead
// of taking it below, so the A after two of them is still at the top level.
TEST(SqlScan, ParenthesisDepths) {
    EXPECT_EQ(scan(")("), (Pairs{{")", 0}, {"(", 0}}));
    EXPECT_EQ(scan("(()"), (Pairs{{"(", 0}, {"(", 1}, {")", 1}}));
    EXPECT_EQ(scan("A (B) C"), (Pairs{{"A", 0}, {"(", 0}, {"B", 1}, {")", 0}, {"C", 0}}));
    EXPECT_EQ(scan(") ) A"), (Pairs{{")", 0}, {")", 0}, {"A", 0}}));
    EXPECT_EQ(scan("((A"), (Pairs{{"(", 0}, {"(", 1}, {"A", 2}}));
}

// A colon joins the name only when the name follows at once, so ::A is a lone colon and then :A.
// Host names stop at a dot, which makes :REC.FLD three tokens, whereas plain names keep their
// dots: S.T is one token and T. holds its trailing dot. A hyphen belongs to a word only inside it,
// as in WS-A. Operators come out one character at a time, so <= is two tokens. A non-ASCII letter
// is part of a word, but the euro sign stands alone as one token of three bytes.
TEST(SqlScan, TokenKinds) {
    EXPECT_EQ(scan(":"), (Pairs{{":", 0}}));
    EXPECT_EQ(scan(": A"), (Pairs{{":", 0}, {"A", 0}}));
    EXPECT_EQ(scan("::A"), (Pairs{{":", 0}, {":A", 0}}));
    EXPECT_EQ(scan(":WS-NAME:WS-IND"), (Pairs{{":WS-NAME", 0}, {":WS-IND", 0}}));
    EXPECT_EQ(scan(":REC.FLD"), (Pairs{{":REC", 0}, {".", 0}, {"FLD", 0}}));
    EXPECT_EQ(scan("#A @B $C"), (Pairs{{"#A", 0}, {"@B", 0}, {"$C", 0}}));
    EXPECT_EQ(scan("X <= 1.5"), (Pairs{{"X", 0}, {"<", 0}, {"=", 0}, {"1.5", 0}}));
    EXPECT_EQ(scan("T.* , S.T"), (Pairs{{"T.", 0}, {"*", 0}, {",", 0}, {"S.T", 0}}));
    EXPECT_EQ(scan(".X -Y WS-A"), (Pairs{{".", 0}, {"X", 0}, {"-", 0}, {"Y", 0}, {"WS-A", 0}}));
    EXPECT_EQ(scan("\xC3\x84" "BC \xE2\x82\xAC"), (Pairs{{"\xC3\x84" "BC", 0}, {"\xE2\x82\xAC", 0}}));
}

TEST(SqlScan, OffsetsPointIntoTheText) {
    const auto tokens = sql::_scan_sql_tokens("  AB (:X)");
    // The size must be right before the tokens are indexed, hence ASSERT.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].offset, 2u);
    EXPECT_EQ(tokens[1].offset, 5u);
    EXPECT_EQ(tokens[2].offset, 6u);
    EXPECT_EQ(tokens[3].offset, 8u);
}

// A word may start with a digit or #, while host variables and punctuation are not words. The
// empty string is a valid argument and answers false.
TEST(SqlScan, WordTest) {
    EXPECT_TRUE(sql::_is_sql_word("A"));
    EXPECT_TRUE(sql::_is_sql_word("#X"));
    EXPECT_TRUE(sql::_is_sql_word("1"));
    EXPECT_FALSE(sql::_is_sql_word(""));
    EXPECT_FALSE(sql::_is_sql_word(":A"));
    EXPECT_FALSE(sql::_is_sql_word("("));
    EXPECT_FALSE(sql::_is_sql_word("."));
}

// The result is the name and the index of the token after it. A token that ends in a dot pulls in
// the next word, so SCHEMA. TAB uses two tokens and returns index 2. A blank before the dot breaks
// the name: S .T gives just S. If no word follows, as in S. ( the dot stays on the name. Where no
// name starts, or the index is past the end, the name is empty and the index comes back unchanged,
// so a loop has to advance by itself.
TEST(SqlScan, QualifiedNames) {
    using R = std::pair<std::string, std::size_t>;
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("SCHEMA. TAB X"), 0), (R{"SCHEMA.TAB", 2}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("A. B. C D"), 0), (R{"A.B.C", 3}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("S.T X"), 0), (R{"S.T", 1}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("S .T"), 0), (R{"S", 1}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("S. ("), 0), (R{"S.", 1}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("X :H"), 1), (R{"", 1}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("(A)"), 1), (R{"", 1}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("(A)"), 0), (R{"", 0}));
    EXPECT_EQ(sql::_read_qualified_name(sql::_scan_sql_tokens("A"), 5), (R{"", 5}));
}

// Tokens are joined with one blank, except around an opening parenthesis, before a closing one and
// after a trailing dot. The rule does not look at what comes before the parenthesis, which is why
// A + (B) becomes A +(B). A comma passed as its own token keeps a blank on both sides.
TEST(SqlScan, TidyFragment) {
    using V = std::vector<std::string>;
    EXPECT_EQ(sql::_tidy_sql_fragment(V{}), "");
    EXPECT_EQ(sql::_tidy_sql_fragment(V{"(", ")"}), "()");
    EXPECT_EQ(sql::_tidy_sql_fragment(V{"COUNT", "(", "*", ")"}), "COUNT(*)");
    EXPECT_EQ(sql::_tidy_sql_fragment(V{"F", "(", "A", ",", "B", ")"}), "F(A , B)");
    EXPECT_EQ(sql::_tidy_sql_fragment(V{"T.", "B"}), "T.B");
    EXPECT_EQ(sql::_tidy_sql_fragment(V{"A", "+", "(", "B", ")"}), "A +(B)");
}

// --- tokenized tables and SELECT list ----------------------------------------

struct TablesCase {
    // The statement type is an input here: the function is told it and does not work it out from
    // the tokens.
    const char* name;
    std::string sql;
    std::string type;
    std::vector<std::string> expected;
};

class SqlTokenTables : public ::testing::TestWithParam<TablesCase> {};

TEST_P(SqlTokenTables, FindsTables) {
    const auto& c = GetParam();
    EXPECT_EQ(sql::_extract_tables_tokenized(sql::_scan_sql_tokens(c.sql), c.type), c.expected);
}

// Lists are read at the top level only. A FROM that opens with a parenthesis yields nothing, so
// neither T nor the later U is found in SubqueryFirst. JOIN adds its table whatever the type,
// which gives T and V for the UPDATE row but not the U inside the subquery. Duplicates are dropped
// by exact spelling, so T, T, t leaves T and t. In a FETCH, FROM introduces a cursor and adds no
// table. Text that stops right after FROM or AS must not send the reader past the last token.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlTokenTables,
    ::testing::Values(
        TablesCase{"ListWithAliases", "SELECT A FROM T1 X, T2 AS Y WHERE X.A = Y.A", "SELECT", {"T1", "T2"}},
        TablesCase{"SubqueryFirst", "SELECT A FROM (SELECT B FROM T) X, U", "SELECT", {}},
        TablesCase{"LeftJoin", "SELECT * FROM A LEFT JOIN B ON A.K = B.K", "SELECT", {"A", "B"}},
        TablesCase{"NaturalTakenForAlias", "SELECT * FROM A NATURAL JOIN B", "SELECT", {"A", "B"}},
        TablesCase{"QualifiedWithBlank", "SELECT * FROM S. T", "SELECT", {"S.T"}},
        TablesCase{"QualifiedOneToken", "SELECT * FROM S.T", "SELECT", {"S.T"}},
        TablesCase{"CaseSensitiveDedup", "SELECT * FROM T, T, t", "SELECT", {"T", "t"}},
        TablesCase{"InsertColumnsSkipped", "INSERT INTO T (A, B) SELECT X FROM U", "INSERT", {"T"}},
        TablesCase{"SelectIntoHostVars", "SELECT A INTO :X FROM T", "SELECT", {"T"}},
        TablesCase{"LeadingUpdate", "UPDATE T SET A = 1", "UPDATE", {"T"}},
        TablesCase{"ForUpdateIgnored", "SELECT A FROM T FOR UPDATE OF A", "SELECT", {"T"}},
        TablesCase{"Delete", "DELETE FROM T WHERE A = 1", "DELETE", {"T"}},
        TablesCase{"DeclareCursor", "DECLARE C1 CURSOR FOR SELECT A FROM T", "DECLARE CURSOR", {"T"}},
        TablesCase{"FetchFromIsNoList", "FETCH FROM C1 INTO :A", "FETCH", {}},
        TablesCase{"LowerCaseKept", "select a from emp", "SELECT", {"emp"}},
        TablesCase{"FromAtEnd", "SELECT A FROM", "SELECT", {}},
        TablesCase{"AsAtEnd", "SELECT A FROM T AS", "SELECT", {"T"}},
        TablesCase{"JoinInAnyType", "UPDATE T SET A = (SELECT B FROM U) JOIN V", "UPDATE", {"T", "V"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ColumnsCase {
    const char* name;
    std::string sql;
    std::vector<std::string> expected;
};

class SqlSelectColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(SqlSelectColumns, ListsItems) {
    const auto& c = GetParam();
    // The text is scrubbed before it is scanned, so a select item that is only a literal turns
    // into blanks and drops out of the list.
    EXPECT_EQ(sql::_extract_select_columns(sql::_scan_sql_tokens(
                  sql::_strip_sql_literals_and_comments(c.sql))),
              c.expected);
}

// The first token has to be SELECT, so a statement in parentheses has no items. One leading ALL or
// DISTINCT is removed, and a second stays with its item: ALL DISTINCT A gives DISTINCT A. Only
// commas outside parentheses separate items, so SUBSTR(A, 1, 2) is a single item. Empty items are
// skipped. The list ends at INTO, FROM or the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlSelectColumns,
    ::testing::Values(
        ColumnsCase{"Distinct", "SELECT DISTINCT A, B FROM T", {"A", "B"}},
        ColumnsCase{"CountStar", "SELECT COUNT(*) INTO :N FROM T", {"COUNT(*)"}},
        ColumnsCase{"Star", "SELECT * FROM T", {"*"}},
        ColumnsCase{"FunctionArguments", "SELECT SUBSTR(A, 1, 2), B FROM T", {"SUBSTR(A, 1, 2)", "B"}},
        ColumnsCase{"OnlySelect", "SELECT", {}}, ColumnsCase{"OnlyDistinct", "SELECT DISTINCT", {}},
        ColumnsCase{"StartsWithParen", "(SELECT A FROM T)", {}},
        ColumnsCase{"AllThenDistinct", "SELECT ALL DISTINCT A FROM T", {"DISTINCT A"}},
        ColumnsCase{"LiteralsVanish", "SELECT 'a', 'b' FROM T", {}},
        ColumnsCase{"EmptyItems", "SELECT , A,, B", {"A", "B"}},
        ColumnsCase{"QualifiedItems", "SELECT T.A, T. B, T.* FROM T", {"T.A", "T.B", "T.*"}},
        ColumnsCase{"RunsToEnd", "SELECT A + 1", {"A + 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives one answer for each offset, in the order passed. The innermost parenthesis decides:
// EXTRACT( is a function call, so its FROM is no table clause, while (SELECT opens a subquery
// whose FROM is.
TEST(SqlFunctionCall, FromInsideFunctionArgumentsOnly) {
    const std::string text = "SELECT EXTRACT(YEAR FROM D), (SELECT X FROM U), IN (1) FROM T";
    std::vector<std::size_t> offsets = {text.find("FROM D"), text.find("FROM U"), text.find("FROM T")};
    EXPECT_EQ(sql::_inside_function_call(text, offsets), (std::vector<bool>{true, false, false}));
    // A subquery nested inside a function's arguments is still a subquery.
    const std::string nested = "SELECT COALESCE((SELECT MAX(X) FROM U), TRIM(A FROM B)) FROM T";
    offsets = {nested.find("FROM U"), nested.find("FROM B"), nested.find("FROM T")};
    EXPECT_EQ(sql::_inside_function_call(nested, offsets), (std::vector<bool>{false, true, false}));
    // Parentheses inside literals and comments do not count.
    const std::string lit = "SELECT F(')') , X FROM T";
    // The first closing parenthesis is quoted text; the second one closes F, which leaves FROM T
    // outside.
    EXPECT_EQ(sql::_inside_function_call(lit, {lit.find("FROM T")}), (std::vector<bool>{false}));
}

}  // namespace
