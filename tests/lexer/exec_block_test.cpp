// EXEC blocks in the lexer: the text from the word after EXEC to END-EXEC is
// one EXEC_TEXT token, as written, on every road (free form, normalised
// fixed format, the fixed column rules).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexer/lexer.h"

using namespace trellan::lexer;

namespace {

// The two vectors run in parallel: types[i] and values[i] belong to the same token.
struct Kinds {
    std::vector<TokenType> types;
    std::vector<std::string> values;
};

// The tokens other than line ends, comments and the end of input.
Kinds significant(const std::vector<Token>& tokens) {
    Kinds k;
    for (const Token& t : tokens) {
        // CONTINUATION is dropped as well, so a continued line does not shift the indexes that the
        // tests use.
        if (t.type == TokenType::NEWLINE || t.type == TokenType::COMMENT || t.type == TokenType::EOF_ ||
            t.type == TokenType::CONTINUATION)
            continue;
        k.types.push_back(t.type);
        k.values.push_back(t.value);
    }
    return k;
}

// Puts a sequence number in columns 1-6, so the first character of the argument is the indicator
// in column 7 and the second is in column 8.
std::string seq(const std::string& ind_and_code) { return "000100" + ind_and_code + "\n"; }

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BlockCase {
    const char* name;
    std::string source;
    bool free_form;
    std::vector<std::string> values;  // significant token values
};

class ExecBlockTokens : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ExecBlockTokens, TextAsWritten) {
    const auto& c = GetParam();
    const auto r = _tokenize_source(c.source, "<test>", trellan::models::DialectType::IBM_ENTERPRISE, c.free_form);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front().what();
    EXPECT_EQ(significant(r.tokens).values, c.values);
}

// Blank lines and the blanks at both ends of the text are dropped, while later lines keep their
// indentation. In an SQL block, two hyphens hide the rest of the line, END-EXEC included, unless
// they stand inside a word as in :A--B; in a CICS block they are plain text. An unclosed quote
// lasts only to the end of its line, and an empty block still gives a text token. In the
// fixed-format row the apostrophe of the comment line opens no literal.
INSTANTIATE_TEST_SUITE_P(
    Table, ExecBlockTokens,
    ::testing::Values(
        BlockCase{"free_operators", "EXEC SQL SELECT A||B FROM T WHERE C != ? END-EXEC.\n", true,
                  {"EXEC", "SQL", "SELECT A||B FROM T WHERE C != ?", "END-EXEC", "."}},
        BlockCase{"free_lines", "EXEC CICS\n  SEND MAP('M')\n\n    ERASE\nEND-EXEC\n", true,
                  {"EXEC", "CICS", "SEND MAP('M')\n    ERASE", "END-EXEC"}},
        BlockCase{"end_exec_in_literal", "EXEC SQL X = 'END-EXEC' \"END-EXEC\" END-EXEC.", true,
                  {"EXEC", "SQL", "X = 'END-EXEC' \"END-EXEC\"", "END-EXEC", "."}},
        BlockCase{"sql_comment", "EXEC SQL A -- it's END-EXEC\n B END-EXEC", true,
                  {"EXEC", "SQL", "A -- it's END-EXEC\n B", "END-EXEC"}},
        BlockCase{"cics_dashes_are_text", "EXEC CICS A -- END-EXEC B", true, {"EXEC", "CICS", "A --", "END-EXEC", "B"}},
        BlockCase{"guarded_dashes", "EXEC SQL SET :A--B = 1 END-EXEC", true,
                  {"EXEC", "SQL", "SET :A--B = 1", "END-EXEC"}},
        BlockCase{"literal_ends_with_its_line", "EXEC SQL A = 'X\nEND-EXEC. MOVE 1 TO B.", true,
                  {"EXEC", "SQL", "A = 'X", "END-EXEC", ".", "MOVE", "1", "TO", "B", "."}},
        BlockCase{"word_after_end_exec", "EXEC DLI GU END-EXECX END-EXEC", true,
                  {"EXEC", "DLI", "GU END-EXECX", "END-EXEC"}},
        BlockCase{"empty_block", "EXEC SQL END-EXEC", true, {"EXEC", "SQL", "", "END-EXEC"}},
        BlockCase{"no_kind_word", "EXEC\nSQL COMMIT END-EXEC", true, {"EXEC", "SQL", "COMMIT", "END-EXEC"}},
        BlockCase{"normalised_fixed",
                  seq("     EXEC SQL SELECT A") + seq("*    it's a comment") + seq("         FROM T   ") +
                      seq("     END-EXEC."),
                  false, {"EXEC", "SQL", "SELECT A\n        FROM T", "END-EXEC", "."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecBlock, FixedColumnRulesApplyInsideTheBlock) {
    // The direct fixed-column lexer: the sequence area, columns 73-80 and
    // comment lines stay out; a continued literal is joined.
    std::string first = "000100     EXEC SQL SELECT 'AB";
    // Padding to 72 characters puts SEQ00001 in columns 73-80.
    first.resize(72, ' ');
    first += "SEQ00001\n";
    const std::string text = first + "000200*    a comment\n" + "000300-    'CD' FROM T END-EXEC.\n";
    CobolLexer lexer(text);
    const auto& tokens = lexer.tokenize();
    EXPECT_FALSE(lexer.has_errors());
    const Kinds k = significant(tokens);
    ASSERT_EQ(k.values.size(), 5u);
    EXPECT_EQ(k.types[2], TokenType::EXEC_TEXT);
    EXPECT_EQ(k.values[2], "SELECT 'AB" + std::string(42, ' ') + "CD' FROM T");
    EXPECT_EQ(k.values[3], "END-EXEC");
}

TEST(ExecBlock, MissingEndExecGivesOneErrorAndStopsAtADivision) {
    const std::string text = "EXEC SQL SELECT A\n FROM T\nPROCEDURE DIVISION.\nP. EXEC CICS RETURN\n";
    const auto r = _tokenize_source(text, "<test>", trellan::models::DialectType::IBM_ENTERPRISE, true);
    // One error for each open block: the first ends at PROCEDURE DIVISION, the second at the end
    // of the input. Each error is placed at the line of its EXEC, not where the block was given
    // up.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_STREQ(r.errors[0].what(), "EXEC SQL block has no END-EXEC");
    EXPECT_EQ(r.errors[0].location().line, 1);
    EXPECT_EQ(r.errors[0].location().column, 1);
    EXPECT_STREQ(r.errors[1].what(), "EXEC CICS block has no END-EXEC");
    EXPECT_EQ(r.errors[1].location().line, 4);
    // No END-EXEC token is made up for either block, and the division header comes back as
    // ordinary tokens.
    EXPECT_EQ(significant(r.tokens).values,
              (std::vector<std::string>{"EXEC", "SQL", "SELECT A\n FROM T", "PROCEDURE", "DIVISION", ".", "P", ".",
                                        "EXEC", "CICS", "RETURN"}));
}

TEST(ExecBlock, EndProgramEndsAnOpenBlock) {
    // END PROGRAM ends the block even when indented and with several blanks between the words. The
    // text stops at COMMIT, and the words after it are lexed as usual.
    const auto r = _tokenize_source("EXEC SQL COMMIT\n  END   PROGRAM X.\n", "<test>",
                                    trellan::models::DialectType::IBM_ENTERPRISE, true);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(significant(r.tokens).values,
              (std::vector<std::string>{"EXEC", "SQL", "COMMIT", "END", "PROGRAM", "X", "."}));
}

TEST(ExecBlock, TextTokenSitsAtItsFirstCharacter) {
    const auto r = _tokenize_source("  EXEC SQL\n     COMMIT\n  END-EXEC\n", "<test>",
                                    trellan::models::DialectType::IBM_ENTERPRISE, true);
    const Token* text = nullptr;
    for (const Token& t : r.tokens)
        if (t.type == TokenType::EXEC_TEXT) text = &t;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->location.line, 2);
    EXPECT_EQ(text->location.column, 6);
}

}  // namespace
