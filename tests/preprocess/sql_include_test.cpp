// EXEC SQL INCLUDE member END-EXEC blocks taken from the copybook path as
// COPY members are: found, nested, missing (SQLCA and SQLDA apart), bad
// member names, cycles, and no change without a copybook directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copybook_test_support.h"
#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "preprocess/expansion.h"

using namespace trellan::preprocess;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own directory and
// an empty missing list. Within one test the list is shared by all calls of expand().
class SqlIncludeTest : public ::testing::Test {
protected:
    // The file cache outlives a single expansion; it is emptied so that nothing read by an earlier
    // test can affect this one.
    void SetUp() override { clear_file_cache(); }
    // Returns the path that write() reports, which tests compare with included_copybooks and the
    // source map.
    std::string cb(const std::string& name, const std::string& text) { return dir.write(name, text); }
    CopybookExpansion expand(const std::string& program, ExpansionOptions o = {}) {
        return expand_copybooks(program, {dir.path()}, o, missing);
    }
    // With this option a member that cannot be expanded is recorded in missing instead of ending
    // the expansion with an exception.
    static ExpansionOptions keeping() {
        ExpansionOptions o;
        o.keep_missing_copybooks = true;
        return o;
    }
    trellan_test::ScratchDir dir;
    std::vector<MissingCopybook> missing;
};

const std::string kHead = "       WORKING-STORAGE SECTION.\n";

TEST(SqlIncludeScan, BlocksAreFoundOnlyWhenAskedForInTextOrder) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> members;  // sql_include members, in order
        std::size_t warnings;
    };
    // The last three rows yield no statement but one warning each: END-EXEC is not accepted as a
    // member name, nor is an unquoted path. A quoted path gets past this stage and is refused
    // during expansion, as PathMemberIsRefusedUnread shows.
    const Case cases[] = {
        {"one line", "       EXEC SQL INCLUDE CUSTREC END-EXEC.\n", {"CUSTREC"}, 0},
        {"lower case over three lines", "       exec sql\n          include CustRec\n       end-exec.\n",
         {"CustRec"}, 0},
        {"quoted member", "       EXEC SQL INCLUDE 'MEMB' END-EXEC\n", {"MEMB"}, 0},
        {"inside a literal", "       DISPLAY 'EXEC SQL INCLUDE X END-EXEC'.\n", {}, 0},
        {"another SQL statement", "       EXEC SQL SELECT A INTO :B FROM T END-EXEC.\n", {}, 0},
        {"a longer word", "       MOVE NOEXEC SQL TO INCLUDE.\n", {}, 0},
        {"no END-EXEC", "       EXEC SQL INCLUDE CUSTREC\n       01 X PIC X.\n", {}, 1},
        {"no member", "       EXEC SQL INCLUDE END-EXEC.\n", {}, 1},
        {"a path", "       EXEC SQL INCLUDE ../x END-EXEC.\n", {}, 1},
    };
    for (const Case& c : cases) {
        CopyStatementLexer lexer(c.text);
        // Has to be set before tokenizing; without it the lexer ignores EXEC SQL blocks, as the
        // second lexer below confirms.
        lexer.set_find_sql_includes();
        std::vector<std::string> got;
        for (const CopyStatement& st : lexer.tokenize_copy_statements()) {
            EXPECT_TRUE(st.sql_include) << c.label;
            EXPECT_FALSE(st.replacing_clauses) << c.label;
            got.push_back(st.member_name);
        }
        EXPECT_EQ(got, c.members) << c.label;
        EXPECT_EQ(lexer.warnings().size(), c.warnings) << c.label;
        // Without the option the same text yields no block and no warning.
        CopyStatementLexer plain(c.text);
        // Even the malformed blocks stay silent here, so callers that do not ask for includes get
        // no new warnings.
        EXPECT_TRUE(plain.tokenize_copy_statements().empty()) << c.label;
        EXPECT_TRUE(plain.warnings().empty()) << c.label;
    }
}

TEST(SqlIncludeScan, SpanRunsFromExecThroughEndExecAndKeepsThePeriodOutside) {
    const std::string text = "       COPY A.\n       EXEC SQL INCLUDE B END-EXEC.\n";
    CopyStatementLexer lexer(text);
    lexer.set_find_sql_includes();
    const std::vector<CopyStatement> all = lexer.tokenize_copy_statements();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].sql_include);
    EXPECT_TRUE(all[1].sql_include);
    EXPECT_EQ(all[1].original_text, "EXEC SQL INCLUDE B END-EXEC");
    EXPECT_EQ(all[1].source_location.line, 2);
    // end_byte is one past END-EXEC and so lands on the period, which is not part of the block and
    // survives its replacement.
    EXPECT_EQ(text[all[1].end_byte], '.');
}

TEST_F(SqlIncludeTest, MemberIsSplicedInWithItsOwnLinesAndNestedIncludesToo) {
    const std::string rec = cb("CUSTREC.cpy", "       01  CUST-REC.\n           05  CUST-ID PIC 9(6).\n"
                                              "           EXEC SQL INCLUDE CUSTADDR END-EXEC.\n");
    const std::string addr = cb("CUSTADDR.cpy", "           05  CUST-CITY PIC X(20).\n");
    ExpansionOptions o;
    // The source map checked at the end is requested by this option.
    o.preserve_source_locations = true;
    const CopybookExpansion r = expand(kHead + "           EXEC SQL\n             INCLUDE CUSTREC\n"
                                               "           END-EXEC.\n       01  WS-A PIC X.\n",
                                       o);
    // Each block is replaced by its member's lines, and the period after END-EXEC follows on a
    // line of its own in its old column. That column is 46 for the nested block (11 blanks and 34
    // characters before it) and 20 for the outer one, whose last line holds just END-EXEC.
    EXPECT_EQ(r.expanded_source,
              "       WORKING-STORAGE SECTION.\n"
              "       01  CUST-REC.\n"
              "           05  CUST-ID PIC 9(6).\n"
              "           05  CUST-CITY PIC X(20).\n"
              "                                             .\n"
              "                   .\n"
              "       01  WS-A PIC X.\n");
    // The outer member is listed before the one it includes.
    EXPECT_EQ(r.included_copybooks, (std::vector<std::string>{rec, addr}));
    // The program's own include is level 1, and CUSTADDR inside CUSTREC is level 2.
    EXPECT_EQ(r.max_depth_reached, 2);
    EXPECT_TRUE(r.statistics.warnings.empty());
    EXPECT_TRUE(missing.empty());
    // Each line names the file and line it really comes from.
    ASSERT_TRUE(r.source_location_map);
    const std::vector<SourceMapEntry>& map = *r.source_location_map;
    ASSERT_EQ(map.size(), 7u);
    // Entry i describes output line i + 1 and names the file and line it came from.
    EXPECT_EQ(map[1], (SourceMapEntry{2, rec, 1}));
    EXPECT_EQ(map[3], (SourceMapEntry{4, addr, 1}));
    EXPECT_EQ(map[4], (SourceMapEntry{5, rec, 3}));
    EXPECT_EQ(map[5], (SourceMapEntry{6, "<main>", 4}));
}

TEST_F(SqlIncludeTest, CopyAndIncludeOfOneMemberShareTheExpansion) {
    cb("REC.cpy", "       01  R PIC X.\n");
    const CopybookExpansion r = expand("       COPY REC.\n       EXEC SQL INCLUDE REC END-EXEC.\n");
    // The member is spliced in twice but listed once.
    EXPECT_EQ(r.included_copybooks.size(), 1u);
    // The period after END-EXEC stays in its own column.
    EXPECT_EQ(r.expanded_source, "       01  R PIC X.\n       01  R PIC X.\n" + std::string(36, ' ') + ".\n");
}

TEST_F(SqlIncludeTest, PrecompilerMembersStayWithOneWarningEach) {
    const std::string program = kHead + "           EXEC SQL INCLUDE SQLCA END-EXEC.\n" +
                                "           EXEC SQL INCLUDE sqlda END-EXEC.\n" +
                                "           EXEC SQL INCLUDE SQLCA END-EXEC.\n";
    // The result must be the same with and without keep_missing_copybooks: these two members never
    // throw and are never recorded as missing.
    for (const bool keep : {false, true}) {
        ExpansionOptions o;
        o.keep_missing_copybooks = keep;
        // expand() adds to the fixture's list, so it is emptied before each round.
        missing.clear();
        const CopybookExpansion r = expand(program, o);
        // The text searched for has a line break right after END-EXEC although the program has a
        // period there, so the kept block is expected to end its line.
        EXPECT_NE(r.expanded_source.find("           EXEC SQL INCLUDE SQLCA END-EXEC\n"), std::string::npos);
        EXPECT_NE(r.expanded_source.find("           EXEC SQL INCLUDE sqlda END-EXEC\n"), std::string::npos);
        // The one expected warning is for SQLDA, named in capitals though the program writes it in
        // lower case; the two SQLCA blocks add none.
        EXPECT_EQ(r.statistics.warnings,
                  (std::vector<std::string>{
                      "<main>: EXEC SQL INCLUDE SQLDA at line 3: no member SQLDA on the copybook path; the block is "
                      "left as written for the DB2 precompiler, which supplies it"}));
        EXPECT_TRUE(missing.empty());
    }
}

// A member found on the path takes precedence over the special treatment of SQLCA: it is expanded
// like any other and gives no warning.
TEST_F(SqlIncludeTest, PrecompilerMemberOnThePathIsExpanded) {
    cb("SQLCA.cpy", "       01  SQLCA.\n           05  SQLCODE PIC S9(9) COMP.\n");
    const CopybookExpansion r = expand("       EXEC SQL INCLUDE SQLCA END-EXEC.\n");
    EXPECT_EQ(r.expanded_source,
              "       01  SQLCA.\n           05  SQLCODE PIC S9(9) COMP.\n" + std::string(38, ' ') + ".\n");
    EXPECT_TRUE(r.statistics.warnings.empty());
}

TEST_F(SqlIncludeTest, OtherMissingMemberIsAMissingCopybook) {
    const std::string program = kHead + "           EXEC SQL INCLUDE NOSUCH END-EXEC.\n";
    // The default is to throw. The list holds one entry after the second call, so this first call
    // must leave none behind.
    EXPECT_THROW(expand(program), CopybookNotFoundError);
    const CopybookExpansion r = expand(program, keeping());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].line, 2);
    EXPECT_EQ(missing[0].file, "<main>");
    EXPECT_NE(missing[0].message.find("Copybook not found: 'NOSUCH'"), std::string::npos);
    // The block itself stays in the output, so the reader of the program still sees what was asked
    // for.
    EXPECT_NE(r.expanded_source.find("EXEC SQL INCLUDE NOSUCH END-EXEC"), std::string::npos);
}

TEST_F(SqlIncludeTest, PathMemberIsRefusedUnread) {
    // The file does exist, one level above the copybook directory, so the refusal cannot be
    // mistaken for a member that was not found.
    dir.write("../outside.cpy", "       01  SECRET PIC X.\n");
    const std::string program = "       EXEC SQL INCLUDE '../outside' END-EXEC.\n";
    EXPECT_THROW(expand(program), CopybookPathRejectedError);
    const CopybookExpansion r = expand(program, keeping());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].message.find("Copybook path rejected: '../outside'"), std::string::npos);
    EXPECT_EQ(r.expanded_source.find("SECRET"), std::string::npos);
    EXPECT_TRUE(r.included_copybooks.empty());
}

TEST_F(SqlIncludeTest, CycleIsAnErrorOrKeptWithTheRestRead) {
    const std::string a = cb("LOOPA.cpy", "       01  LA PIC X.\n           EXEC SQL INCLUDE LOOPB END-EXEC.\n");
    const std::string b = cb("LOOPB.cpy", "       01  LB PIC X.\n           EXEC SQL INCLUDE LOOPA END-EXEC.\n");
    const std::string program = "       EXEC SQL INCLUDE LOOPA END-EXEC.\n       01  AFTER PIC X.\n";
    // Caught by hand and not with EXPECT_THROW, because the chain is checked too: it runs from the
    // program through each open member and ends with the one that was entered again.
    try {
        expand(program);
        FAIL();
    } catch (const CircularReferenceError& e) {
        EXPECT_EQ(e.chain(), (std::vector<std::string>{"<main>", a, b, a}));
    }
    const CopybookExpansion r = expand(program, keeping());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].message, "Circular copybook reference: <main> -> " + a + " -> " + b + " -> " + a);
    // The entry names LOOPB, the file whose include closes the loop, and not the program that
    // started it.
    EXPECT_EQ(missing[0].file, b);
    // Only the include that closes the loop is given up; the lines of both members and the rest of
    // the program are still there.
    EXPECT_NE(r.expanded_source.find("01  LA PIC X."), std::string::npos);
    EXPECT_NE(r.expanded_source.find("01  LB PIC X."), std::string::npos);
    EXPECT_NE(r.expanded_source.find("01  AFTER PIC X."), std::string::npos);
}

TEST_F(SqlIncludeTest, UnterminatedBlockIsWarnedAndLeft) {
    // The member exists, so the block can stay unexpanded only because END-EXEC is missing.
    cb("CUSTREC.cpy", "       01  CUST-REC PIC X.\n");
    const std::string program = "       EXEC SQL INCLUDE CUSTREC\n       01  AFTER PIC X.\n";
    const CopybookExpansion r = expand(program);
    // The text must come back unchanged and without an exception, even though missing copybooks
    // are not being kept here.
    EXPECT_EQ(r.expanded_source, program);
    ASSERT_EQ(r.statistics.warnings.size(), 1u);
    EXPECT_EQ(r.statistics.warnings[0],
              "<main>: EXEC SQL INCLUDE CUSTREC at line 1 has no END-EXEC after its member name and was NOT "
              "expanded \u2014 its content is missing from the parsed program");
}

TEST(SqlIncludeWithoutPath, NothingChanges) {
    // A plain TEST has no fixture to empty the cache, so it is done here.
    clear_file_cache();
    const std::string program = "       EXEC SQL INCLUDE CUSTREC END-EXEC.\n       EXEC SQL INCLUDE SQLCA END-EXEC.\n";
    // With no directory to search, the blocks are not looked for at all: nothing is reported
    // missing, not even the ordinary member CUSTREC, and the periods stay where they are.
    const CopybookExpansion r = expand_copybooks(program, {});
    EXPECT_EQ(r.expanded_source, program);
    EXPECT_TRUE(r.statistics.warnings.empty());
}

}  // namespace
