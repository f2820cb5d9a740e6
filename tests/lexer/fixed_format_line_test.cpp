// The fixed-format line handler, continued literals and the tokenize driver
// in fixed form (the lexer used directly with free_form false).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

namespace trellan::lexer {
namespace {

using models::SourceLocation;
using testing::describe;
using testing::fixed_line;
using testing::messages;
using Strings = std::vector<std::string>;

// Every line gets a line feed, the last one included, so n strings make n physical lines and the
// end-of-input token stands on line n + 1.
std::string join(const Strings& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// What one run leaves behind, as text. errors and error_values run in parallel: the same index
// gives the message and the token value of one error.
struct Lexed {
    Strings tokens;
    Strings errors;
    Strings error_values;
    Strings warnings;
};

// Runs the driver in fixed form, which is the lexer's default. Errors and warnings are read after
// tokenize(), since the run is what fills them. The expected strings show each token as kind,
// value and @line:column.
Lexed lex_fixed(const Strings& lines) {
    CobolLexer lexer(join(lines));
    const auto& tokens = lexer.tokenize();
    Lexed r{describe(tokens), messages(lexer.get_errors()), {}, lexer.get_warnings()};
    for (const auto& e : lexer.get_errors()) r.error_values.push_back(e.token_value());
    return r;
}

TEST(FixedLine, CommentPageEjectShortAndCodeLines) {
    const auto r = lex_fixed({
        fixed_line('*', " A COMMENT   ", "IDENT001"),
        fixed_line(' ', "MOVE A TO B.", "IDENT002"),
        "12345",
        fixed_line('/', "ANYTHING AT ALL"),
        "      *",
    });
    // The line "12345" ends before column 7 and gives nothing, while the seven characters of the
    // last line are enough for a comment. Comment lines yield no NEWLINE. On the code line NEWLINE
    // stands at column 81, after all 80 physical characters, although the program text ends at
    // column 72.
    EXPECT_EQ(r.tokens, (Strings{"COMMENT * A COMMENT @1:7", "MOVE MOVE @2:8", "IDENTIFIER A @2:13", "TO TO @2:15",
                                 "IDENTIFIER B @2:18", "PERIOD . @2:19", "NEWLINE \n @2:81",
                                 "COMMENT / PAGE BREAK @4:7", "COMMENT * @5:7", "EOF  @6:1"}));
    EXPECT_TRUE(r.errors.empty());
}

TEST(FixedLine, CommentStopsAtColumn72AndDropsSequenceArea) {
    // The asterisk is in column 7, so columns 8-72 hold 65 of the 70 letters and the last five are
    // cut.
    const std::string text(70, 'C');
    const auto r = lex_fixed({"ABCDEF*" + text});
    EXPECT_EQ(r.tokens, (Strings{"COMMENT *" + std::string(65, 'C') + " @1:7", "EOF  @2:1"}));
}

TEST(FixedLine, IdentificationAreaIsNeverPartOfAToken) {
    // A word that reaches column 72 is cut there; columns 73-80 are dropped.
    const std::string text = std::string(60, ' ') + "ABCDE";  // columns 8..72
    // Sixty blanks from column 8 put ABCDE in columns 68-72. FGHIJKLM follows without a gap and
    // must not lengthen the word.
    const auto r = lex_fixed({"000100 " + text + "FGHIJKLM"});
    EXPECT_EQ(r.tokens, (Strings{"IDENTIFIER ABCDE @1:68", "NEWLINE \n @1:81", "EOF  @2:1"}));
}

TEST(FixedLine, DebugLinesAreProgramTextAndContinuationLinesLeadWithAToken) {
    // The D and d indicators leave no token of their own, whereas a hyphen gives a CONTINUATION
    // token at column 7 before the words of its line.
    const auto r = lex_fixed({fixed_line('D', "    DISPLAY X."), fixed_line('d', "    GOBACK."),
                              fixed_line('-', "    Y.")});
    EXPECT_EQ(r.tokens,
              (Strings{"DISPLAY DISPLAY @1:12", "IDENTIFIER X @1:20", "PERIOD . @1:21", "NEWLINE \n @1:22",
                       "GOBACK GOBACK @2:12", "PERIOD . @2:18", "NEWLINE \n @2:19", "CONTINUATION - @3:7",
                       "IDENTIFIER Y @3:12", "PERIOD . @3:13", "NEWLINE \n @3:14", "EOF  @4:1"}));
}

TEST(FixedLine, BlankProgramTextYieldsNothing) {
    const auto r = lex_fixed({"000100 ", "000200 " + std::string(65, ' ') + "XXXXXXXX", ""});
    EXPECT_EQ(r.tokens, (Strings{"EOF  @4:1"}));
}

TEST(ContinuedLiteral, ValueLiteralJoinsItsContinuationLine) {
    const auto r = lex_fixed({
        fixed_line(' ', "    05 A PIC X(20) VALUE \"HELLO"),
        fixed_line('-', "    \"WORLD\"."),
    });
    // The tokens before VALUE keep their own columns on an indented line.
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:12", "IDENTIFIER A @1:15", "PIC PIC @1:17", "IDENTIFIER X @1:21",
                                 "LEFT_PAREN ( @1:22", "LEVEL_NUMBER 20 @1:23", "RIGHT_PAREN ) @1:25",
                                 "VALUE VALUE @1:27", "NEWLINE \n @1:39", "CONTINUATION - @2:7",
                                 "STRING_LITERAL HELLOWORLD @1:32", "PERIOD . @2:19", "NEWLINE \n @2:20",
                                 "EOF  @3:1"}));
    EXPECT_TRUE(r.errors.empty());
}

TEST(ContinuedLiteral, ValueIsAndApostrophesAndThreeLines) {
    // The middle line neither opens nor closes the literal and leaves only its CONTINUATION and
    // NEWLINE. The IS after VALUE gives no token of its own.
    const auto r = lex_fixed({
        fixed_line(' ', "05 A VALUE IS \"AB"),
        fixed_line('-', "    \"CD"),
        fixed_line('-', "    \"EF\" X."),
    });
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13",
                                 "NEWLINE \n @1:25", "CONTINUATION - @2:7", "NEWLINE \n @2:15",
                                 "CONTINUATION - @3:7", "STRING_LITERAL ABCDEF @1:18",
                                 "IDENTIFIER X @3:17", "PERIOD . @3:18", "NEWLINE \n @3:19", "EOF  @4:1"}));
    // The first apostrophe of the second line reopens the literal and is dropped; the doubled one
    // inside it stands for one apostrophe, so AB and C''D become ABC'D.
    const auto a = lex_fixed({fixed_line(' ', "05 B VALUE 'AB"), fixed_line('-', "    'C''D'.")});
    EXPECT_EQ(a.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER B @1:11", "VALUE VALUE @1:13", "NEWLINE \n @1:22",
                                 "CONTINUATION - @2:7", "STRING_LITERAL ABC'D @1:19", "PERIOD . @2:18",
                                 "NEWLINE \n @2:19", "EOF  @3:1"}));
}

TEST(ContinuedLiteral, CommentLineBetweenKeepsItOpen) {
    const auto r = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "    \"CD"), fixed_line('*', " NOTE"),
                              fixed_line('-', "    \"EF\".")});
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13", "NEWLINE \n @1:22",
                                 "CONTINUATION - @2:7", "NEWLINE \n @2:15", "COMMENT * NOTE @3:7",
                                 "CONTINUATION - @4:7", "STRING_LITERAL ABCDEF @1:18", "PERIOD . @4:16",
                                 "NEWLINE \n @4:17", "EOF  @5:1"}));
    EXPECT_TRUE(r.errors.empty());
    // Before the literal is open, a comment line is no continuation line: the
    // literal of the first line is unterminated.
    const auto early = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('*', " NOTE"),
                                  fixed_line('-', "    \"CD\".")});
    EXPECT_EQ(early.errors, (Strings{"Unterminated string literal"}));
}

TEST(ContinuedLiteral, LineThatBeginsWithALiteral) {
    // Opens at the quotation mark and takes the rest of the line.
    auto r = lex_fixed({fixed_line(' ', "    \"ABC   "), fixed_line('-', "    \"DEF\".")});
    EXPECT_EQ(r.tokens, (Strings{"CONTINUATION - @2:7", "STRING_LITERAL ABC   DEF @1:12", "PERIOD . @2:17",
                                 "NEWLINE \n @2:18", "EOF  @3:1"}));
    // A literal that closes on its line is not swallowed.
    r = lex_fixed({fixed_line(' ', "    \"ABC\" X"), fixed_line('-', "    \"DEF\".")});
    EXPECT_EQ(r.tokens, (Strings{"STRING_LITERAL ABC @1:12", "IDENTIFIER X @1:18", "NEWLINE \n @1:19",
                                 "CONTINUATION - @2:7", "STRING_LITERAL DEF @2:12", "PERIOD . @2:17",
                                 "NEWLINE \n @2:18", "EOF  @3:1"}));
    EXPECT_TRUE(r.errors.empty());
}

TEST(ContinuedLiteral, UnclosedLiteralAfterAValueLine) {
    // The line before ends in VALUE and no continuation line follows. The unclosed literal is then
    // taken to the end of its line, with its two trailing blanks and without an error.
    const auto r = lex_fixed({fixed_line(' ', "05 A PIC X(9) VALUE"), fixed_line(' ', "    \"ABC  ")});
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "PIC PIC @1:13", "IDENTIFIER X @1:17",
                                 "LEFT_PAREN ( @1:18", "LEVEL_NUMBER 9 @1:19", "RIGHT_PAREN ) @1:20",
                                 "VALUE VALUE @1:22", "NEWLINE \n @1:27", "STRING_LITERAL ABC   @2:12",
                                 "NEWLINE \n @2:18", "EOF  @3:1"}));
    EXPECT_TRUE(r.errors.empty());
}

TEST(ContinuedLiteral, MissingContinuationLineEndsTheLiteral) {
    // Four characters or more: the literal ends silently.
    auto r = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "    \"CD"),
                        fixed_line(' ', "    MOVE X TO Y.")});
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13", "NEWLINE \n @1:22",
                                 "CONTINUATION - @2:7", "NEWLINE \n @2:15", "STRING_LITERAL ABCD @1:18",
                                 "MOVE MOVE @3:12", "IDENTIFIER X @3:17", "TO TO @3:19", "IDENTIFIER Y @3:22",
                                 "PERIOD . @3:23", "NEWLINE \n @3:24", "EOF  @4:1"}));
    EXPECT_TRUE(r.errors.empty());
    // Three characters or fewer: the error names the content.
    r = lex_fixed({fixed_line(' ', "05 A VALUE \"A"), fixed_line('-', "    \"B"), fixed_line(' ', "    GOBACK.")});
    // The pieces A and B make two characters, few enough to be reported. The error value is the
    // joined content without its opening quote.
    EXPECT_EQ(r.errors, (Strings{"Unterminated string literal (missing continuation line)"}));
    EXPECT_EQ(r.error_values, (Strings{"AB"}));
}

TEST(ContinuedLiteral, StillOpenAtEndOfInputIsReportedNotLost) {
    // Only comment lines follow the opening line.
    auto r = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "    \"C"), fixed_line('*', " END")});
    // AB and C make three characters. The literal is emitted just before the end-of-input token as
    // well as being reported, so its text is not lost.
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13", "NEWLINE \n @1:22",
                                 "CONTINUATION - @2:7", "NEWLINE \n @2:14", "COMMENT * END @3:7",
                                 "STRING_LITERAL ABC @1:18", "EOF  @4:1"}));
    EXPECT_EQ(r.errors, (Strings{"Unterminated string literal (missing continuation line)"}));
    EXPECT_EQ(r.error_values, (Strings{"ABC"}));

    // The last line is a continuation line that does not close: the input
    // ends inside the literal, which holds all its text, with one error.
    r = lex_fixed({fixed_line(' ', "05 A VALUE \"ABCD"), fixed_line('-', "    \"EFGH")});
    // Here the literal comes before the NEWLINE of the last line, because it ends with that line
    // and not at the end of the input.
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13", "NEWLINE \n @1:24",
                                 "CONTINUATION - @2:7", "STRING_LITERAL ABCDEFGH @1:18", "NEWLINE \n @2:17",
                                 "EOF  @3:1"}));
    EXPECT_EQ(r.errors, (Strings{"Unterminated string literal (no closing quote before the end of the input)"}));
    EXPECT_EQ(r.error_values, (Strings{"ABCDEFGH"}));
    // The same with the literal opened at the start of its line.
    r = lex_fixed({fixed_line(' ', "VALUE"), fixed_line(' ', "    \"HELLO"), fixed_line('-', "    \"WORLD")});
    EXPECT_EQ(r.error_values, (Strings{"HELLOWORLD"}));
    // A long literal still open after the last continuation line and a
    // comment line is reported too.
    r = lex_fixed({fixed_line(' ', "05 A VALUE \"ABCD"), fixed_line('-', "    \"EFGH"), fixed_line('*', " END")});
    // Eight characters would end silently if a code line followed, but at the end of the input the
    // length does not matter.
    EXPECT_EQ(r.errors, (Strings{"Unterminated string literal (missing continuation line)"}));
    EXPECT_EQ(r.error_values, (Strings{"ABCDEFGH"}));
}

TEST(ContinuedLiteral, ContentResumesAtFirstNonBlankAndClosesOnAnyLine) {
    // No reopening quote: the content resumes at the first non-blank.
    auto r = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "    CD\".")});
    EXPECT_EQ(r.tokens[4], "CONTINUATION - @2:7");
    EXPECT_EQ(r.tokens[5], "STRING_LITERAL ABCD @1:18");
    EXPECT_EQ(r.tokens[6], "PERIOD . @2:15");
    // A blank continuation line adds nothing and keeps it open; a line with a
    // blank indicator that holds the quote closes it without a report.
    r = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "      "), fixed_line('-', "    \"CD"),
                   fixed_line(' ', "   EF\" X.")});
    // The blanks before EF are skipped although that line has a blank indicator, so the value is
    // ABCDEF without a gap. Only the text after the quote, X and the period, is lexed as program
    // text.
    EXPECT_EQ(r.tokens, (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13", "NEWLINE \n @1:22",
                                 "CONTINUATION - @2:7", "NEWLINE \n @2:14", "CONTINUATION - @3:7", "NEWLINE \n @3:15",
                                 "STRING_LITERAL ABCDEF @1:18", "IDENTIFIER X @4:15", "PERIOD . @4:16",
                                 "NEWLINE \n @4:17", "EOF  @5:1"}));
    EXPECT_TRUE(r.errors.empty());
    // The text after the closing quote may open the next literal.
    r = lex_fixed({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "    \"CD\" 'EF"), fixed_line('-', "    'GH'.")});
    EXPECT_EQ(r.tokens[5], "STRING_LITERAL ABCD @1:18");
    EXPECT_EQ(r.tokens[8], "STRING_LITERAL EFGH @2:17");
    EXPECT_TRUE(r.errors.empty());
}

TEST(ContinuedLiteral, ContinuationLineWithNoLiteralToContinue) {
    const auto r = lex_fixed({fixed_line(' ', "MOVE A"), fixed_line('-', "    \"XY\" TO B.")});
    EXPECT_EQ(r.tokens, (Strings{"MOVE MOVE @1:8", "IDENTIFIER A @1:13", "NEWLINE \n @1:14", "CONTINUATION - @2:7",
                                 "STRING_LITERAL XY @2:12", "TO TO @2:17", "IDENTIFIER B @2:20", "PERIOD . @2:21",
                                 "NEWLINE \n @2:22", "EOF  @3:1"}));
    EXPECT_TRUE(r.errors.empty());
}

TEST(ContinuedLiteral, UnterminatedWithoutContinuationIsAnError) {
    // The next line has no hyphen, so the literal is reported and ended on its own line. Here the
    // error value keeps the opening quote, while the token holds only the content; lexing then
    // goes on.
    const auto r = lex_fixed({fixed_line(' ', "MOVE 'ABC"), fixed_line(' ', "GOBACK.")});
    EXPECT_EQ(r.errors, (Strings{"Unterminated string literal"}));
    EXPECT_EQ(r.error_values, (Strings{"'ABC"}));
    EXPECT_EQ(r.tokens[1], "STRING_LITERAL ABC @1:13");
}

TEST(ContinuedLiteral, ScannerOpensALiteralBeforeAContinuationLine) {
    // Both lines must be in the source even though they are handed over one at a time. The same
    // unclosed MOVE 'ABC is an error when a line without a hyphen follows; before a continuation
    // line it stays open.
    CobolLexer lexer(join({fixed_line(' ', "MOVE 'ABC"), fixed_line('-', "    'DEF' TO X.")}));
    const auto first = lexer.handle_cobol_line_format(lexer.lines()[0], 0);
    // The handler returns MOVE alone: the open literal is kept in the lexer's state until it
    // closes, and the NEWLINE tokens seen after tokenize() are not part of its result.
    EXPECT_EQ(describe(first), (Strings{"MOVE MOVE @1:8"}));
    EXPECT_EQ(lexer.open_string_quote(), U'\'');
    EXPECT_EQ(lexer.open_string_location(), SourceLocation(1, 13, 1));
    EXPECT_EQ(lexer.open_string_value(), (Strings{"ABC"}));
    // The second call depends on the state left by the first. It joins DEF to the stored piece and
    // gives the literal the stored location, 1:13.
    const auto second = lexer.handle_cobol_line_format(lexer.lines()[1], 1);
    EXPECT_EQ(describe(second), (Strings{"CONTINUATION - @2:7", "STRING_LITERAL ABCDEF @1:13", "TO TO @2:18",
                                         "IDENTIFIER X @2:21", "PERIOD . @2:22"}));
    // Closing clears the quote and the stored pieces, so the next line starts with no literal
    // open.
    EXPECT_FALSE(lexer.open_string_quote());
    EXPECT_TRUE(lexer.open_string_value().empty());
}

TEST(ContinuedLiteral, ContinueMultilineStringDirectly) {
    CobolLexer lexer(join({fixed_line(' ', "05 A VALUE \"ABC"), fixed_line('-', "   \"DEF\" ."),
                           fixed_line('-', "   \"\"X")}));
    // This call opens the literal that the direct call below continues.
    lexer.handle_cobol_line_format(lexer.lines()[0], 0);
    ASSERT_EQ(lexer.open_string_value(), (Strings{"ABC"}));
    // The text passed in starts at column 8 and the index counts from 0, so the period, the tenth
    // character, is at 2:17.
    auto [closed, tokens] = lexer._continue_multiline_string("   \"DEF\" .", 1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(describe(tokens), (Strings{"STRING_LITERAL ABCDEF @1:18", "PERIOD . @2:17"}));
    // Reopening quote followed by a second quote closes at once.
    lexer.handle_cobol_line_format(lexer.lines()[0], 0);
    // The first quote reopens the literal and the second closes it; the pair is not taken for a
    // doubled quote, so the value stays ABC and X is lexed on its own.
    auto [closed2, tokens2] = lexer._continue_multiline_string("   \"\"X", 2);
    EXPECT_TRUE(closed2);
    EXPECT_EQ(describe(tokens2), (Strings{"STRING_LITERAL ABC @1:18", "IDENTIFIER X @3:13"}));
    // Without an open literal nothing happens.
    auto [closed3, tokens3] = lexer._continue_multiline_string("X", 2);
    EXPECT_FALSE(closed3);
    EXPECT_TRUE(tokens3.empty());
}

TEST(Driver, SecondRunStartsAfresh) {
    // The source closes its literal properly, so an error or an extra piece in the results could
    // only come from state carried over.
    CobolLexer lexer(join({fixed_line(' ', "05 A VALUE \"AB"), fixed_line('-', "    \"CD\".")}));
    // Leave a literal open by hand, then run the driver twice.
    lexer.handle_cobol_line_format(lexer.lines()[0], 0);
    ASSERT_TRUE(lexer.open_string_quote());
    // Both results are held as copies, so the second run cannot change what the first is compared
    // with.
    const std::vector<Token> first = lexer.tokenize();
    const std::vector<Token> second = lexer.tokenize();
    EXPECT_EQ(first, second);
    EXPECT_EQ(describe(second), (Strings{"LEVEL_NUMBER 05 @1:8", "IDENTIFIER A @1:11", "VALUE VALUE @1:13",
                                         "NEWLINE \n @1:22", "CONTINUATION - @2:7", "STRING_LITERAL ABCD @1:18",
                                         "PERIOD . @2:16", "NEWLINE \n @2:17", "EOF  @3:1"}));
    // The literal left open by hand is discarded by the driver without a report.
    EXPECT_TRUE(lexer.get_errors().empty());
}

TEST(Driver, EmptySourceAndGetTokens) {
    CobolLexer empty("");
    // get_tokens() needs no earlier tokenize() call: it produces the tokens itself, and an empty
    // source still gives the end-of-input token at 1:1.
    EXPECT_EQ(describe(empty.get_tokens()), (Strings{"EOF  @1:1"}));
    EXPECT_EQ(empty.get_tokens().front().location, SourceLocation(1, 1, 1));
    CobolLexer free_form("MOVE A TO B.", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    EXPECT_EQ(describe(free_form.get_tokens()).back(), "EOF  @2:1");
    EXPECT_EQ(describe(free_form.get_tokens())[5], "NEWLINE \n @1:13");
    CobolLexer three("A\n\nB\n", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    EXPECT_EQ(describe(three.tokenize()),
              (Strings{"IDENTIFIER A @1:1", "NEWLINE \n @1:2", "IDENTIFIER B @3:1", "NEWLINE \n @3:2", "EOF  @4:1"}));
    CobolLexer comment_only("*> only a note", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    // In free form a comment line is followed by a NEWLINE, unlike a comment line in fixed form.
    EXPECT_EQ(describe(comment_only.tokenize()),
              (Strings{"COMMENT *> only a note @1:1", "NEWLINE \n @1:15", "EOF  @2:1"}));
}

TEST(Fixture, EightyColumnProgram) {
    // Binary mode hands the line ends to the lexer as they are in the file. If the file cannot be
    // opened the source is empty, and the comparison at the end fails.
    std::ifstream in(TRELLAN_TEST_DATA_DIR "/lexer/fixed_80col.cbl", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    CobolLexer lexer(ss.str());
    const auto& tokens = lexer.tokenize();
    EXPECT_TRUE(lexer.get_errors().empty());
    EXPECT_TRUE(lexer.get_warnings().empty());
    Strings kinds;
    for (const auto& t : tokens) {
        if (t.type == TokenType::NEWLINE) continue;
        EXPECT_EQ(t.value.find("XYZW"), std::string::npos) << describe(t);
        kinds.push_back(describe(t));
    }
    // The two pieces of the literal join without a blank, which gives CONTINUEDON. A division
    // header is two tokens, and the value of the first is only its first word. LEVEL_NUMBER covers
    // the short numbers in picture clauses and the 1 after MOVE as well as real level numbers.
    EXPECT_EQ(kinds, (Strings{"IDENTIFICATION_DIVISION IDENTIFICATION @1:8", "IDENTIFIER DIVISION @1:23",
                              "PERIOD . @1:31", "PROGRAM_ID PROGRAM-ID @2:8", "PERIOD . @2:18",
                              "IDENTIFIER FIX80 @2:20", "PERIOD . @2:25",
                              "COMMENT *A COMMENT LINE THAT RUNS ALL THE WAY TO COLUMN SEVENTY-TWO .... @3:7",
                              "COMMENT / PAGE BREAK @4:7", "DATA_DIVISION DATA @5:8", "IDENTIFIER DIVISION @5:13",
                              "PERIOD . @5:21", "WORKING_STORAGE_SECTION WORKING-STORAGE @6:8",
                              "IDENTIFIER SECTION @6:24", "PERIOD . @6:31", "LEVEL_NUMBER 01 @7:8",
                              "IDENTIFIER WS-GREETING @7:12", "PIC PIC @7:24", "IDENTIFIER X @7:28",
                              "LEFT_PAREN ( @7:29", "LEVEL_NUMBER 80 @7:30", "RIGHT_PAREN ) @7:32",
                              "VALUE VALUE @7:34", "CONTINUATION - @8:7",
                              "STRING_LITERAL HELLO, THIS LITERAL IS CONTINUEDON THE NEXT LINE @7:39",
                              "PERIOD . @8:30", "LEVEL_NUMBER 01 @9:8", "IDENTIFIER WS-COUNT @9:12", "PIC PIC @9:21",
                              "LEVEL_NUMBER 9 @9:25", "LEFT_PAREN ( @9:26", "LEVEL_NUMBER 4 @9:27",
                              "RIGHT_PAREN ) @9:28", "VALUE VALUE @9:30", "FIGURATIVE_CONSTANT ZERO @9:36",
                              "PERIOD . @9:40", "PROCEDURE_DIVISION PROCEDURE @10:8", "IDENTIFIER DIVISION @10:18",
                              "PERIOD . @10:26", "IDENTIFIER MAIN-PARA @11:8", "PERIOD . @11:17",
                              "DISPLAY DISPLAY @12:12", "IDENTIFIER WS-COUNT @12:20", "PERIOD . @12:28",
                              "MOVE MOVE @13:12", "LEVEL_NUMBER 1 @13:17", "TO TO @13:19",
                              "IDENTIFIER WS-COUNT @13:22", "PERIOD . @13:30", "STOP STOP @14:12",
                              "IDENTIFIER RUN @14:17", "PERIOD . @14:20", "EOF  @15:1"}));
}

}  // namespace
}  // namespace trellan::lexer
