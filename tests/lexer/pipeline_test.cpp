// The tokenizing entry points, fixed-format detection and normalisation,
// and the comment-line recovery of the normalisation path.
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "lexer_test_util.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "preprocess/fixed_format.h"

namespace trellan::lexer {
namespace {

using models::SourceLocation;
using testing::describe;
using testing::fixed_line;
using testing::messages;
using Strings = std::vector<std::string>;

// Follows COBOL source from raw lines to tokens, testing the stages alone and then together.
// Normalisation blanks the sequence area and indicator, joins continued literals and words, and
// keeps the number of lines, so token positions still fit the source. Comment lines come out
// empty, and a recovery step later pairs those empty lines with the physical lines to rebuild
// comment tokens and merge them back by line. The pipeline tests also swap in their own detection
// and normalising passes, to count calls and force failures.
std::string join(const Strings& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The joined text is a local that outlives the call, since the normaliser gets views into it. A
// caller's warnings vector is replaced, not appended to.
std::string normalize(const Strings& lines, Strings* warnings = nullptr, bool merge = true) {
    const std::string text = join(lines);
    Strings w;
    std::string out = preprocess::normalize_fixed_format(platform::split_lines(text), w, merge);
    if (warnings) *warnings = w;
    return out;
}

// Copies each view into a string of its own, so the result stays valid after the text it was cut
// from is gone.
Strings split(const std::string& text) {
    Strings out;
    for (auto v : platform::split_lines(text)) out.emplace_back(v);
    return out;
}

// ---- normalisation

TEST(Normalize, KeepsLinesAndColumns) {
    const Strings lines = {
        fixed_line(' ', "IDENTIFICATION DIVISION.", "IDENT001"),
        fixed_line('*', " COMMENT"),
        "12",
        fixed_line('/', " EJECT"),
        fixed_line('D', " DISPLAY X."),
        fixed_line('d', " DISPLAY Y."),
        fixed_line(' ', "    MOVE A TO B.   "),
        "       ",
        "000900",
        "000900" + std::string(10, ' '),
        fixed_line('*', "TRAILING COMMENT"),
    };
    const std::string out = normalize(lines);
    // Two kinds of blank result matter here. Comment and debug lines, and lines shorter than seven
    // columns such as "12" or "000900", become empty. A blank line that reaches column 7 becomes a
    // single space. Comment recovery looks for empty lines, so the space keeps ordinary blank
    // lines out of its pairing.
    EXPECT_EQ(split(out), (Strings{"       IDENTIFICATION DIVISION.", "", "", "", "", "", "           MOVE A TO B.",
                                   " ", "", " ", ""}));
    // Every line ends with a line feed, so trailing empty lines are kept.
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(platform::split_lines(out).size(), lines.size());
}

TEST(Normalize, JoinsAContinuedLiteralOntoItsLine) {
    Strings warnings;
    const std::string out = normalize({fixed_line(' ', "    05 A PIC X(30) VALUE \"ABC"),
                                       fixed_line('*', " between"), fixed_line('-', "    \"DEF\"  TO X.", "IDENT")},
                                      &warnings);
    // The opening line ends at column 36 with its literal still open, so the literal runs on to
    // column 72. That puts 36 blanks inside the value before DEF is added.
    const std::string first = "           05 A PIC X(30) VALUE \"ABC" + std::string(72 - 36, ' ') + "DEF\"";
    // The comment in between keeps its own empty line, and the join reaches across it. On the last
    // line, what moved up is replaced by blanks, so TO stays in column 19.
    EXPECT_EQ(split(out), (Strings{first, "", std::string(18, ' ') + "TO X."}));
    EXPECT_TRUE(warnings.empty());
}

TEST(Normalize, LiteralOverThreeLinesAndWordContinuation) {
    const std::string out = normalize({fixed_line(' ', "05 A VALUE 'AB"), fixed_line('-', "    'CD"),
                                       fixed_line('-', "    'EF'."), fixed_line(' ', "    MOVE WS-AB"),
                                       fixed_line('-', "    CD TO Y.")});
    const auto l = split(out);
    ASSERT_EQ(l.size(), 5u);
    // Each open piece is filled to column 72 by its own length: 21 columns are used on the first
    // line, giving 51 blanks, and 14 on the second, giving 58.
    EXPECT_EQ(l[0], "       05 A VALUE 'AB" + std::string(72 - 21, ' ') + "CD" + std::string(72 - 14, ' ') + "EF'");
    // All the text of this line moved up, yet a space is left and not an empty line, which would
    // look like a comment line to the recovery step.
    EXPECT_EQ(l[1], " ");
    EXPECT_EQ(l[2], std::string(15, ' ') + ".");
    EXPECT_EQ(l[3], "           MOVE WS-ABCD");
    // CD stood in columns 12 and 13 and went up to complete WS-ABCD. The 13 blanks hold its place,
    // so TO keeps its column.
    EXPECT_EQ(l[4], std::string(13, ' ') + " TO Y.");
}

TEST(Normalize, ContinuationAfterASeparatorStaysInPlace) {
    // "S9(" ends with a separator: nothing to join, the columns are kept.
    const std::string out = normalize({fixed_line(' ', "    05 A PIC S9("), fixed_line('-', "      6)V9(6).")});
    EXPECT_EQ(split(out), (Strings{"           05 A PIC S9(", "             6)V9(6)."}));
}

TEST(Normalize, ASignAndANumberContinuedOverLinesAreOneWord) {
    // A sign alone on its line, digits and the decimal point each on a
    // continuation line of their own: one signed number.
    const std::string out = normalize({fixed_line(' ', "    MOVE     -"), fixed_line('-', "      9"),
                                       fixed_line('-', "      9"), fixed_line('-', "      ."),
                                       fixed_line('-', "      7"), fixed_line('-', "      7 TO CONT-B.")});
    const auto l = split(out);
    ASSERT_EQ(l.size(), 6u);
    // The six pieces -, 9, 9, ., 7 and 7 all gather on the first line, although each continuation
    // line starts with six blanks.
    EXPECT_EQ(l[0], "           MOVE     -99.77");
    EXPECT_EQ(l[5], std::string(14, ' ') + " TO CONT-B.");
    // A point that ends the continued line goes on into the digits.
    EXPECT_EQ(split(normalize({fixed_line(' ', "    MOVE 12."), fixed_line('-', "    5 TO X.")}))[0],
              "           MOVE 12.5");
    // After a word that is no number, a point stays where it is.
    EXPECT_EQ(split(normalize({fixed_line(' ', "    MOVE A TO B-1"), fixed_line('-', "    .")})),
              (Strings{"           MOVE A TO B-1", "           ."}));
}

TEST(Normalize, WithoutMergingLiteralsStayAsWritten) {
    // The final false turns merging off. The continuation line loses its sequence number and
    // hyphen but keeps its quotes and columns, so each line can be read alone. The pipeline falls
    // back to this mode when merging fails.
    const std::string out =
        normalize({fixed_line(' ', "05 A VALUE 'AB"), fixed_line('-', "    'CD'.")}, nullptr, false);
    EXPECT_EQ(split(out), (Strings{"       05 A VALUE 'AB", "           'CD'."}));
}

TEST(Normalize, ContinuationWithNothingBeforeItWarns) {
    Strings warnings;
    const std::string out = normalize({fixed_line('-', "    X.")}, &warnings);
    EXPECT_EQ(split(out), (Strings{"           X."}));
    // The stray continuation is reported as a warning, and its text is kept as ordinary program
    // text.
    EXPECT_EQ(warnings, (Strings{"Line 1: continuation line has nothing to continue"}));
}

TEST(Normalize, TabsAreExpandedBeforeTheColumnsAreRead) {
    // A tab in the sequence area moves the indicator: "\t*" puts "*" in
    // column 9, so this is program text from column 8 on.
    const std::string out = normalize({"\tMOVE X."});
    EXPECT_EQ(split(out), (Strings{"        MOVE X."}));
    // The digits fill columns 1 to 6 and the tab fills 7 and 8, so the star lands in column 9.
    // Column 7 is blank, which makes this program text and not a comment.
    const std::string comment = normalize({"123456\t* not a comment"});
    EXPECT_EQ(split(comment), (Strings{"        * not a comment"}));
}

// ---- detection

TEST(Detect, FixedAndFreeFormat) {
    std::string fixed_text = join({fixed_line(' ', "IDENTIFICATION DIVISION."), fixed_line('*', " X"),
                                   fixed_line(' ', "PROGRAM-ID. A.")});
    EXPECT_TRUE(preprocess::_detect_fixed_format(fixed_text));
    EXPECT_FALSE(preprocess::_detect_fixed_format("IDENTIFICATION DIVISION.\nPROGRAM-ID. A.\nPROCEDURE DIVISION.\n"));
    // The directive outweighs the second line, whose seven leading blanks would otherwise suggest
    // fixed format, as the last check in this test shows for such a line alone.
    EXPECT_FALSE(preprocess::_detect_fixed_format(">>SOURCE FORMAT FREE\n       IDENTIFICATION DIVISION.\n"));
    EXPECT_TRUE(preprocess::_detect_fixed_format(""));
    EXPECT_TRUE(preprocess::_detect_fixed_format("       MOVE A TO B.\n"));
}

// ---- pipeline

TEST(Pipeline, FreeFormEqualsAFreeFormLexer) {
    const std::string text = "MOVE 'A' TO B. *> note\n  DISPLAY B.\n";
    const auto r = _tokenize_source(text, "p.cbl", models::DialectType::IBM_ENTERPRISE, true, true);
    CobolLexer lexer(text, "p.cbl", models::DialectType::IBM_ENTERPRISE, true);
    // The source holds a *> note, so the two routes must also agree on how they treat an inline
    // comment.
    EXPECT_EQ(r.tokens, lexer.tokenize());
    EXPECT_TRUE(r.errors.empty());
}

TEST(Pipeline, FreeFormNeverConsultsDetectionOrNormalisation) {
    int calls = 0;
    // The comma operator counts the call and still returns true, so a pipeline that did ask for
    // detection would be sent on to the counting normaliser as well.
    FixedFormatPasses counting{[&calls](std::string_view) { return ++calls, true; },
                               [&calls](const std::vector<std::string_view>&, std::vector<std::string>&, bool) {
                                   ++calls;
                                   return std::string();
                               }};
    const auto r = _tokenize_source_with(counting, "000100 MOVE A.", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    EXPECT_EQ(calls, 0);
    // With no sequence area in free form, the leading digits are lexed as a number at column 1.
    EXPECT_EQ(describe(r.tokens).front(), "NUMERIC_LITERAL 000100 @1:1");
}

TEST(Pipeline, FixedFormatKeepsColumnsAndRebuildsComments) {
    const std::string text = join({fixed_line(' ', "PROCEDURE DIVISION.", "SEQ00001"), fixed_line('*', " NOTE   "),
                                   fixed_line(' ', "    DISPLAY 'HI'.", "SEQ00003"), fixed_line('D', " DISPLAY X."),
                                   fixed_line('/', "")});
    const auto r = _tokenize_source(text);
    // The comments return at column 7 of their physical lines, with trailing blanks cut and no
    // NEWLINE token after them. A debug line counts as a comment, and a slash with no text reads
    // PAGE BREAK. The SEQ entries in columns 73 to 80 leave no token.
    EXPECT_EQ(describe(r.tokens),
              (Strings{"PROCEDURE_DIVISION PROCEDURE @1:8", "IDENTIFIER DIVISION @1:18", "PERIOD . @1:26",
                       "NEWLINE \n @1:27", "COMMENT * NOTE @2:7", "DISPLAY DISPLAY @3:12", "STRING_LITERAL HI @3:20",
                       "PERIOD . @3:24", "NEWLINE \n @3:25", "COMMENT D DISPLAY X. @4:7",
                       "COMMENT / PAGE BREAK @5:7", "EOF  @6:1"}));
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.warnings.empty());

    const auto without = _tokenize_source(text, "<string>", models::DialectType::IBM_ENTERPRISE, false, false);
    for (const auto& t : without.tokens) EXPECT_NE(t.type, TokenType::COMMENT);
    EXPECT_EQ(without.tokens.size(), r.tokens.size() - 3);
}

TEST(Pipeline, ContinuedLiteralOnTheNormalisationPath) {
    const std::string text = join({fixed_line(' ', "    05 A PIC X(30) VALUE \"ABC"),
                                   fixed_line('-', "    \"DEF\"."), fixed_line(' ', "    05 B PIC X.")});
    const auto r = _tokenize_source(text);
    EXPECT_EQ(describe(r.tokens),
              (Strings{"LEVEL_NUMBER 05 @1:12", "IDENTIFIER A @1:15", "PIC PIC @1:17", "IDENTIFIER X @1:21",
                       "LEFT_PAREN ( @1:22", "LEVEL_NUMBER 30 @1:23", "RIGHT_PAREN ) @1:25", "VALUE VALUE @1:27",
                       "STRING_LITERAL ABC" + std::string(72 - 36, ' ') + "DEF @1:33", "NEWLINE \n @1:77",
                       "PERIOD . @2:17", "NEWLINE \n @2:18", "LEVEL_NUMBER 05 @3:12", "IDENTIFIER B @3:15",
                       "PIC PIC @3:17", "IDENTIFIER X @3:21", "PERIOD . @3:22", "NEWLINE \n @3:23", "EOF  @4:1"}));
}

TEST(Pipeline, UndetectedTextUsesTheFixedColumnRules) {
    // Free-form looking text lexed with free_form false keeps the fixed
    // column rules, so comment lines come back even without keep_comments.
    const std::string text = "IDENTIFICATION DIVISION.\n000200*COMMENT\nPROCEDURE DIVISION.\n";
    // If detection took this text for fixed format, the checks below would exercise the
    // normalisation path and not the plain fixed column rules.
    ASSERT_FALSE(preprocess::_detect_fixed_format(text));
    const auto r = _tokenize_source(text, "<string>", models::DialectType::IBM_ENTERPRISE, false, false);
    // Columns 1 to 7 are cut from each line: IDENTIF goes and leaves ICATION at column 8, and
    // PROCEDU goes and leaves RE.
    EXPECT_EQ(describe(r.tokens),
              (Strings{"IDENTIFIER ICATION @1:8", "IDENTIFIER DIVISION @1:16", "PERIOD . @1:24", "NEWLINE \n @1:25",
                       "COMMENT *COMMENT @2:7", "IDENTIFIER RE @3:8", "IDENTIFIER DIVISION @3:11", "PERIOD . @3:19",
                       "NEWLINE \n @3:20", "EOF  @4:1"}));
}

TEST(Pipeline, FailingNormaliserIsRetriedWithoutMerging) {
    int calls = 0;
    // Detection is forced to true so that the normaliser runs whatever the text looks like. The
    // stub records a warning before it throws, which lets the test see whether warnings of the
    // failed attempt survive. Without merging it hands over to the real normaliser.
    FixedFormatPasses passes{
        [](std::string_view) { return true; },
        [&calls](const std::vector<std::string_view>& lines, std::vector<std::string>& warnings, bool merge) {
            ++calls;
            warnings.push_back(merge ? "first attempt" : "second attempt");
            if (merge) throw platform::ValueError("Cannot normalise: bad continuation");
            return preprocess::normalize_fixed_format(lines, warnings, merge);
        }};
    const std::string text = join({fixed_line(' ', "MOVE 'A"), fixed_line(' ', "GOBACK.")});
    const auto r = _tokenize_source_with(passes, text);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(messages(r.errors), (Strings{"Cannot normalise: bad continuation"}));
    // The error carries the number of the last source line, here 2 for a source of two lines.
    EXPECT_EQ(r.errors[0].location(), SourceLocation(2, 1, 1));
    EXPECT_EQ(r.errors[0].token_value(), "");
    // The first attempt's warning is dropped with its result. The warning from the lexer follows
    // those of the normaliser; column 13 is the quote after seven blanked columns, MOVE and a
    // space.
    EXPECT_EQ(r.warnings,
              (Strings{"second attempt",
                       "Unterminated string literal at line 1, column 13: closed at end of line instead of a matching quote"}));
    // With the standard normaliser the open literal is only a warning of the free-form lexer.
    EXPECT_NO_THROW(tokenize_cobol(text));

    // An empty source puts the normalisation error at line 1.
    const auto empty = _tokenize_source_with(passes, "");
    EXPECT_EQ(empty.errors[0].location(), SourceLocation(1, 1, 1));

    // A second failure reaches the caller.
    FixedFormatPasses always{[](std::string_view) { return true; },
                             [](const std::vector<std::string_view>&, std::vector<std::string>&, bool) -> std::string {
                                 // A lambda that only throws would deduce void, so the return type
                                 // is spelled out to match the normaliser's signature.
                                 throw platform::ValueError("never");
                             }};
    EXPECT_THROW(_tokenize_source_with(always, "x"), platform::ValueError);
}

TEST(Pipeline, TokenizeCobolRaisesTheFirstErrorOnly) {
    // An unterminated literal is a warning and not an error, so nothing is raised for it.
    EXPECT_NO_THROW(tokenize_cobol("MOVE 'A TO B.", "<string>", models::DialectType::IBM_ENTERPRISE, true));
    try {
        tokenize_cobol("A ? B ! C", "<string>", models::DialectType::IBM_ENTERPRISE, true);
        // Without this the test would pass silently if no exception came.
        FAIL() << "expected a LexerError";
    } catch (const LexerError& e) {
        EXPECT_STREQ(e.what(), "Invalid character: ?");
        // Both ? at column 3 and ! at column 7 are invalid; the position shows that the earlier
        // one is raised.
        EXPECT_EQ(e.location(), SourceLocation(1, 3, 1));
    }
    const auto tokens = tokenize_cobol(join({fixed_line(' ', "STOP RUN.")}));
    EXPECT_EQ(describe(tokens).front(), "STOP STOP @1:8");
}

// ---- comment recovery

TEST(CommentRecovery, PairsEmptyNormalisedLinesWithPlaceholders) {
    const Strings physical = {"000100 CODE", "000200* NOTE", "000300 CODE"};
    // These views point into the strings of physical, which must stay alive and unchanged while
    // they are used.
    std::vector<std::string_view> views(physical.begin(), physical.end());
    EXPECT_EQ(describe(_fixed_format_comment_tokens(views, "CODE\n\nCODE\n")), (Strings{"COMMENT * NOTE @2:7"}));

    const Strings short_then_comment = {"abc", "000200*X"};
    std::vector<std::string_view> v2(short_then_comment.begin(), short_then_comment.end());
    EXPECT_EQ(describe(_fixed_format_comment_tokens(v2, "\n\n")), (Strings{"COMMENT *X @2:7"}));

    // A tab before column 7 moves the indicator; a blank normalised line is
    // not paired; a lone empty line with no placeholder left ends the pass.
    const Strings tabbed = {"\t*X", "12345\t*Y", "000300*" + std::string(70, 'Z')};
    std::vector<std::string_view> v3(tabbed.begin(), tabbed.end());
    // In the first two lines the tab pushes the star to column 9, so neither is a comment. The 70
    // Zs start in column 8 and are cut at column 72, which leaves 65.
    EXPECT_EQ(describe(_fixed_format_comment_tokens(v3, "CODE\n \n\n\n")),
              (Strings{"COMMENT *" + std::string(65, 'Z') + " @3:7"}));
}

TEST(CommentRecovery, MergeByLine) {
    auto tok = [](std::int64_t line, const char* v) { return Token(TokenType::IDENTIFIER, v, SourceLocation(line, 1, 1)); };
    auto com = [](std::int64_t line) { return Token(TokenType::COMMENT, "*", SourceLocation(line, 7, 1)); };
    std::vector<Token> tokens = {tok(1, "a"), tok(3, "b"), tok(4, "c"), Token(TokenType::EOF_, "", SourceLocation(6, 1, 1))};
    const auto merged = _merge_comment_tokens(tokens, {com(2), com(5)});
    Strings lines;
    for (const auto& t : merged) lines.push_back(std::to_string(t.location.line) + t.value);
    EXPECT_EQ(lines, (Strings{"1a", "2*", "3b", "4c", "5*", "6"}));
    // With no comments to merge, the token list comes back unchanged.
    EXPECT_EQ(_merge_comment_tokens(tokens, {}), tokens);
    const auto same_line = _merge_comment_tokens({tok(2, "x"), tok(2, "y"), tok(3, "z")}, {com(2)});
    // A comment that shares a line with code goes after all the code tokens of that line: x and y
    // come first, then the comment, then z.
    EXPECT_EQ(same_line[2].type, TokenType::COMMENT);
}

}  // namespace
}  // namespace trellan::lexer
