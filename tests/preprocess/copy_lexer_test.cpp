/*
 * Tests the scanner that finds COPY statements in program text, from whole statements down to its
 * cursor and operand reader. The lexer moves one position through the text: keywords and operands
 * advance it, a finished statement becomes a record with its location, and a dropped one becomes a
 * warning. Warnings are compared word for word, so the helpers at the top rebuild their exact
 * text. The last tests go through extract_copy_statements, which first prepares fixed-format
 * source and then reports what the lexer finds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "preprocess/copy_statement_lexer.h"

namespace tp = trellan::preprocess;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string kW2Tail =
    " has no terminating period (or is followed by unexpected tokens) and was NOT expanded \u2014 its content is "
    "missing from the parsed program";

// The line is where the COPY keyword stands, even if the statement was given up further on.
std::string w1(int line, const std::string& label = "<main>") {
    return label + ": COPY statement at line " + std::to_string(line) + " has no member name and was ignored";
}
// Takes the member as the lexer read it, which can be an odd word: COPY A(1 with no closing
// parenthesis is reported as member A(1.
std::string w2(const std::string& member, int line, const std::string& label = "<main>") {
    return label + ": COPY " + member + " at line " + std::to_string(line) + kW2Tail;
}
// Always uses the default label, so it fits only lexers built without one. The line is that of the
// opening quote.
std::string unterminated_literal(int line) {
    return "<main>: unterminated literal at line " + std::to_string(line) +
           " (missing closing quote) \u2014 it was taken to end at the end of its line";
}
// Carries no line number; the w2 warning that follows it in the table tells where the statement
// is.
const std::string kUnterminatedPseudo =
    "<main>: unterminated ==pseudo-text== operand (missing closing '==') \u2014 the REPLACING clause was abandoned "
    "and its COPY statement will not be expanded";

// A compact picture of one record: member, then the optional parts.
std::string summary(const tp::CopyStatement& s) {
    // Parts appear in a fixed order, whatever their order in the source: REPLACING ==X== BY ==Y==
    // OF LIB SUPPRESS becomes "A lib=LIB suppress [ALL:X->Y]".
    std::string out = s.member_name;
    if (s.library_qualifier) out += " lib=" + *s.library_qualifier;
    if (s.suppress_clause) out += s.suppress_clause->suppress_all ? " suppress" : " suppress-lines";
    // An absent list and an empty one give the same picture, so a case expecting just "A" doesn't
    // tell them apart.
    if (s.replacing_clauses) {
        for (const tp::ReplacingClause& c : *s.replacing_clauses) {
            out += " [" + c.mode + ":" + c.find_text + "->" + c.replace_text + "]";
        }
    }
    return out;
}

// Both lists are compared in full and in order, so a case also fixes the sequence in which
// warnings are raised.
struct LexCase {
    const char* name;
    std::string text;
    std::vector<std::string> records;
    std::vector<std::string> warnings;
};

class CopyLexerCaseTest : public ::testing::TestWithParam<LexCase> {};

TEST_P(CopyLexerCaseTest, FindsStatementsAndReportsDroppedOnes) {
    tp::CopyStatementLexer lexer(GetParam().text);
    std::vector<std::string> got;
    // The scan must run before warnings() is read, because it is the scan that fills the list.
    for (const tp::CopyStatement& s : lexer.tokenize_copy_statements()) got.push_back(summary(s));
    EXPECT_EQ(got, GetParam().records);
    EXPECT_EQ(lexer.warnings(), GetParam().warnings);
}

// A statement counts only when a period ends it. In COPY A COPY B. the second keyword ends the
// first statement, so A is warned about and B recorded. The period in BOOK.CPY belongs to the
// member, and the one in COPY A .5 ends nothing because a digit follows. An unclosed quote reaches
// only to the end of its line: COPY 'AB gives the literal warning, then the one for having no
// member, and COPY B on the next line is still found. Form feed, U+0085 and U+2028 also count as
// line breaks.
INSTANTIATE_TEST_SUITE_P(
    Statements, CopyLexerCaseTest,
    ::testing::Values(
        LexCase{"empty", "", {}, {}},
        LexCase{"any_case_keeps_member_case", "copy Abc.", {"Abc"}, {}},
        LexCase{"quoted_member", "COPY \"MY-BOOK\".", {"MY-BOOK"}, {}},
        LexCase{"member_literal_trimmed", "COPY ' X ' OF \" L \".", {"X lib=L"}, {}},
        LexCase{"blank_literal_member", "COPY '  '.", {""}, {}},
        LexCase{"member_with_extension", "COPY BOOK.CPY.", {"BOOK.CPY"}, {}},
        LexCase{"tail_of_longer_word", "XCOPY A. MY_COPY B. 9COPY C. WS-COPY D.", {}, {}},
        LexCase{"head_of_longer_word", "COPYBOOK A. COPY-X B. COPY_1 C.", {}, {}},
        LexCase{"inside_literals", "DISPLAY \"COPY A.\" 'IT''S COPY B.' \"X\"\"COPY C.\"", {}, {}},
        LexCase{"no_member_period", "COPY.", {}, {w1(1)}},
        LexCase{"no_member_end", "MOVE A TO B.\nCOPY", {}, {w1(2)}},
        LexCase{"no_period_at_end", "COPY A", {}, {w2("A", 1)}},
        LexCase{"followed_by_copy", "COPY A COPY B.", {"B"}, {w2("A", 1)}},
        LexCase{"followed_by_statement", "COPY A\nMOVE X TO Y.", {}, {w2("A", 1)}},
        LexCase{"in_without_name", "COPY A IN.", {"A"}, {}},
        LexCase{"later_library_wins", "COPY A IN L1 OF L2.", {"A lib=L2"}, {}},
        LexCase{"suppress", "COPY A SUPPRESS.", {"A suppress"}, {}},
        LexCase{"suppress_printing", "COPY A SUPPRESS PRINTING.", {"A suppress"}, {}},
        LexCase{"suppress_line_numbers", "COPY A SUPPRESS 1 THRU 5.", {}, {w2("A", 1)}},
        LexCase{"empty_replacement", "COPY A REPLACING ==X== BY ====.", {"A [ALL:X->]"}, {}},
        LexCase{"leading_and_trailing", "COPY A REPLACING LEADING ==P-== BY ==Q-== TRAILING ==-IN== BY ==-OUT==.",
                {"A [LEADING:P-->Q-] [TRAILING:-IN->-OUT]"}, {}},
        LexCase{"words_and_literals", "COPY A REPLACING OLD BY NEW 'X' BY \"Y\", ==Z==; BY :T:.",
                {"A [ALL:OLD->NEW] [ALL:X->Y] [ALL:Z->T]"}, {}},
        LexCase{"pseudo_text_kept_as_written", "COPY A REPLACING == A  B == BY ==MOVE X TO Y.==.",
                {"A [ALL: A  B ->MOVE X TO Y.]"}, {}},
        LexCase{"replacing_then_library_and_suppress", "COPY A REPLACING ==X== BY ==Y== OF LIB SUPPRESS.",
                {"A lib=LIB suppress [ALL:X->Y]"}, {}},
        LexCase{"search_and_by_only", "COPY A REPLACING ==X== BY.", {"A"}, {}},
        LexCase{"pair_without_by", "COPY A REPLACING X Y.", {}, {w2("A", 1)}},
        LexCase{"unterminated_pseudo_text", "COPY A REPLACING ==X BY Y.\nCOPY B.", {}, {kUnterminatedPseudo, w2("A", 1)}},
        // A COPY keyword after a complete pair ends the phrase: A is dropped
        // with its warning and B is found.
        LexCase{"replacing_without_period_then_copy", "COPY A REPLACING ==X== BY ==Y==\nCOPY B.", {"B"},
                {w2("A", 1)}},
        LexCase{"copy_inside_pseudo_text", "COPY A REPLACING ==COPY B.== BY ==X==.", {"A [ALL:COPY B.->X]"}, {}},
        // A stray literal abandons the statement; the scan steps over the
        // literal whole, so its closing quote opens nothing.
        LexCase{"stray_literal_after_member", "COPY A 'XYZ'.\nCOPY B.", {"B"}, {w2("A", 1)}},
        LexCase{"stray_literal_holding_quote", "COPY A \"IT'S\" X.\nCOPY B.", {"B"}, {w2("A", 1)}},
        // An unclosed quote ends with its line: it hides nothing and is
        // reported.
        LexCase{"apostrophe_in_inline_comment", "MOVE A TO B. *> don't\nCOPY C.", {"C"}, {}},
        LexCase{"unclosed_quote_then_copy", "DISPLAY \"ABC\n\nCOPY B.", {"B"}, {unterminated_literal(1)}},
        LexCase{"unclosed_member_literal", "COPY 'AB\nCOPY B.", {"B"}, {unterminated_literal(1), w1(1)}},
        LexCase{"copy_without_member_then_copy", "COPY\nCOPY B.", {"B"}, {w1(1)}},
        LexCase{"unclosed_parenthesis_ends_with_line", "COPY A(1\nCOPY B.", {"B"}, {w2("A(1", 1)}},
        LexCase{"parenthesised_word", "COPY A REPLACING TABLE(I, J) BY X.", {"A [ALL:TABLE(I, J)->X]"}, {}},
        LexCase{"period_followed_by_digit", "COPY A .5\nCOPY B.", {"B"}, {w2("A", 1)}},
        LexCase{"form_feed_is_a_line_break", "MOVE 1 TO X.\fCOPY A", {}, {w2("A", 2)}},
        LexCase{"next_line_separator_is_a_line_break", "A\xC2\x85" "B\xE2\x80\xA8" "COPY A", {}, {w2("A", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyLexer, RecordLocationAndSpan) {
    const std::string text = "01 X.\n\n   COPY BOOK\n     REPLACING ==A== BY ==B==.  MOVE";
    tp::CopyStatementLexer lexer(text, "prog.cbl");
    const auto records = lexer.tokenize_copy_statements();
    // Guards the access to records[0] below.
    ASSERT_EQ(records.size(), 1u);
    const tp::CopyStatement& r = records[0];
    EXPECT_EQ(r.source_location, (tp::CopySourceLocation{"prog.cbl", 3, 4}));
    EXPECT_EQ(r.original_text, "COPY BOOK\n     REPLACING ==A== BY ==B==.");
    EXPECT_EQ(r.start_index, text.find("COPY"));
    // The first "==." is the end of ==B== with its period. Adding 3 steps past all three
    // characters, so end_index is exclusive and the period belongs to the statement.
    EXPECT_EQ(r.end_index, text.find("==.") + 3);
    // Cutting with character offsets works here only because the text is pure ASCII, where
    // characters and bytes coincide.
    EXPECT_EQ(text.substr(r.start_index, r.end_index - r.start_index), r.original_text);
    EXPECT_FALSE(r.library_qualifier.has_value());
    EXPECT_FALSE(r.suppress_clause.has_value());
}

TEST(CopyLexer, FirstCharactersOfTheText) {
    tp::CopyStatementLexer lexer("COPY A.");
    const auto records = lexer.tokenize_copy_statements();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source_location, (tp::CopySourceLocation{"<main>", 1, 1}));
    EXPECT_EQ(records[0].start_index, 0u);
    // COPY A. has seven characters, at offsets 0 to 6, so the exclusive end is 7, the length of
    // the text.
    EXPECT_EQ(records[0].end_index, 7u);
}

TEST(CopyLexer, CrLfAndLoneCrCountAsOneLineEndEach) {
    tp::CopyStatementLexer lexer("A\r\nB\rC\n  COPY X.");
    const auto records = lexer.tokenize_copy_statements();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source_location.line, 4);
    EXPECT_EQ(records[0].source_location.column, 3);
}

TEST(CopyLexer, OffsetsAndColumnsCountCharacters) {
    // Two two-byte characters before the statement on its line.
    const std::string text = "\xC3\xA9\xC3\xA9 COPY \xC3\xA9.\nCOPY B.";
    tp::CopyStatementLexer lexer(text);
    const auto records = lexer.tokenize_copy_statements();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].member_name, "\xC3\xA9");
    EXPECT_EQ(records[0].source_location.column, 4);
    EXPECT_EQ(records[0].start_index, 3u);
    EXPECT_EQ(records[0].end_index, 10u);
    EXPECT_EQ(records[0].start_byte, 5u);
    EXPECT_EQ(records[0].end_byte, 13u);
    EXPECT_EQ(records[1].start_index, 11u);
    EXPECT_EQ(records[1].start_byte, 14u);
    // std::string counts bytes, so cutting the source needs the byte offsets; the character
    // offsets 11 and up would cut three places too early.
    EXPECT_EQ(text.substr(records[1].start_byte, records[1].end_byte - records[1].start_byte), "COPY B.");
}

TEST(CopyLexer, SecondRunFindsNothing) {
    // The first statement gives a record, the second, without a period, a warning. The lexer then
    // stays at the end of the text, so a second run adds neither records nor a repeated warning.
    tp::CopyStatementLexer lexer("COPY A. COPY B");
    EXPECT_EQ(lexer.tokenize_copy_statements().size(), 1u);
    EXPECT_EQ(lexer.warnings().size(), 1u);
    EXPECT_THAT(lexer.tokenize_copy_statements(), IsEmpty());
    EXPECT_EQ(lexer.warnings().size(), 1u);
}

TEST(CopyLexer, LabelNamesTheSourceInWarnings) {
    // The label is put into the message unchanged, path included.
    tp::CopyStatementLexer lexer("COPY A", "/books/MAIN.cpy");
    lexer.tokenize_copy_statements();
    EXPECT_THAT(lexer.warnings(), ElementsAre(w2("A", 1, "/books/MAIN.cpy")));
}

TEST(CopyLexer, HostileInputEndsQuickly) {
    // An even number of apostrophes forms one closed literal: the first opens it, 199,998 make
    // doubled pairs inside, and the last closes it.
    std::string text(200000, '\'');
    text += "\n" + std::string(100000, ' ') + "COPY A.\n" + std::string(100000, '(') + "\n==";
    text += std::string(50000, 'C');
    tp::CopyStatementLexer lexer(text);
    const auto records = lexer.tokenize_copy_statements();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].member_name, "A");
    EXPECT_EQ(records[0].source_location.line, 2);
}

TEST(CopyLexer, InvalidUtf8IsScannedWithoutHarm) {
    // A stray byte stands between the first COPY and A, so that statement gives no record. The
    // scan must go on past it and past the \x80 to find COPY B.
    tp::CopyStatementLexer lexer(std::string("\xFF\xFE COPY \xC3 A.\x80 COPY B."));
    const auto records = lexer.tokenize_copy_statements();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].member_name, "B");
}

// ---------------------------------------------------------------- cursor

TEST(CopyLexerCursor, PeekAdvanceAndEnd) {
    // Three characters in four bytes: the cursor counts characters, so peek(2) returns both bytes
    // of the last one.
    tp::CopyStatementLexer lexer("AB\xC3\xA9");
    EXPECT_EQ(lexer.pos(), 0u);
    EXPECT_THAT(lexer.warnings(), IsEmpty());
    EXPECT_EQ(lexer.peek(), "A");
    EXPECT_EQ(lexer.peek(2), "\xC3\xA9");
    // Looking beyond the end gives an empty string instead of failing.
    EXPECT_EQ(lexer.peek(3), "");
    lexer.advance(2);
    EXPECT_EQ(lexer.peek(), "\xC3\xA9");
    // One character is left, so a step of 10 stops at the end; the position never exceeds
    // length().
    lexer.advance(10);
    EXPECT_TRUE(lexer.is_at_end());
    EXPECT_EQ(lexer.pos(), lexer.length());
    EXPECT_EQ(lexer.peek(), "");
}

struct KeywordCase {
    std::string text;
    bool matches;
};

class MatchKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(MatchKeywordTest, WholeWordInAnyCase) {
    tp::CopyStatementLexer lexer(GetParam().text);
    const bool got = lexer.match_keyword("COPY");
    EXPECT_EQ(got, GetParam().matches) << GetParam().text;
    if (got) {
        // On a match the cursor stands right after the four letters. The separators before the
        // keyword hold no c, so the first c or C marks its start: in " \t\n,;COPY" that is 5, and
        // the position is 9.
        EXPECT_EQ(lexer.source().find_first_of("cC"), lexer.pos() - 4);
    } else {
        // A failed match must restore the position, even if separators were skipped first, as in "
        // COP"; a caller can then try another keyword from the same place.
        EXPECT_EQ(lexer.pos(), 0u);
    }
}

// A quote or a period may follow the keyword directly, but a letter, hyphen or underscore makes it
// part of a longer word. The accented letter counts as a letter as well.
INSTANTIATE_TEST_SUITE_P(Cases, MatchKeywordTest,
                         ::testing::Values(KeywordCase{"copy", true}, KeywordCase{"Copy X", true},
                                           KeywordCase{"COPY.", true}, KeywordCase{"COPY'", true},
                                           KeywordCase{" \t\n,;COPY", true}, KeywordCase{"COPYBOOK", false},
                                           KeywordCase{"COPY-X", false}, KeywordCase{"COPY_1", false},
                                           KeywordCase{"  COP", false}, KeywordCase{"COPY\xC3\xA9", false}));

TEST(CopyLexerCursor, LineOfCountsTerminatorsNotAfterTheOffset) {
    const std::vector<std::size_t> nl{4, 9};
    for (std::size_t i = 0; i <= 3; ++i) EXPECT_EQ(tp::CopyStatementLexer::line_of(i, nl), 1u);
    for (std::size_t i = 4; i <= 8; ++i) EXPECT_EQ(tp::CopyStatementLexer::line_of(i, nl), 2u);
    EXPECT_EQ(tp::CopyStatementLexer::line_of(9, nl), 3u);
    EXPECT_EQ(tp::CopyStatementLexer::line_of(500, nl), 3u);
}

// ---------------------------------------------------------------- operand reader

struct OperandCase {
    const char* name;
    std::string text;
    std::optional<std::string> operand;
    std::size_t pos_after;
    std::size_t warnings;
};

class ReadOperandTest : public ::testing::TestWithParam<OperandCase> {};

TEST_P(ReadOperandTest, ReadsOneOperand) {
    tp::CopyStatementLexer lexer(GetParam().text);
    // An empty string and no operand differ: ==== is a valid empty operand, while a lone = gives
    // none.
    EXPECT_EQ(lexer.read_operand(), GetParam().operand);
    EXPECT_EQ(lexer.pos(), GetParam().pos_after);
    EXPECT_EQ(lexer.warnings().size(), GetParam().warnings);
}

// A failed read doesn't always move the cursor: "=" leaves it at 0, so a caller can't count on
// progress. In "  ." the two separators are consumed but the period stays for the statement to
// find. An unclosed == runs to the end of the text, an unclosed quote only to the end of its line,
// and each adds one warning. A colon without a partner on its line is read as part of a plain
// word, :TAG.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOperandTest,
    ::testing::Values(OperandCase{"pseudo_text", "==OLD-NAME== BY", "OLD-NAME", 12, 0},
                      OperandCase{"pseudo_text_spaces", "== A == BY", " A ", 7, 0},
                      OperandCase{"empty_pseudo_text", "====", "", 4, 0},
                      OperandCase{"pseudo_text_lines", "==A\nB==", "A\nB", 7, 0},
                      OperandCase{"unterminated_pseudo_text", "==ABC", std::nullopt, 5, 1},
                      OperandCase{"colon_text", ":TAG: BY", "TAG", 5, 0},
                      OperandCase{"two_colons", ":: X", "::", 2, 0},
                      OperandCase{"colon_without_partner", ":TAG\nX", ":TAG", 4, 0},
                      OperandCase{"literal_doubled", "'IT''S'", "IT'S", 7, 0},
                      OperandCase{"literal_other_quote", "\"IT'S\".", "IT'S", 6, 0},
                      OperandCase{"literal_unclosed_on_line", "'ABC\nX", std::nullopt, 4, 1},
                      OperandCase{"literal_unclosed_at_end", "\"ABC", std::nullopt, 4, 1},
                      OperandCase{"word_then_period", "MEMBER.", "MEMBER", 6, 0},
                      OperandCase{"word_with_extension", "MEMBER.CPY.", "MEMBER.CPY", 10, 0},
                      OperandCase{"word_period_underscore", "A._B", "A._B", 4, 0},
                      OperandCase{"parenthesised", "TABLE(I, J) BY", "TABLE(I, J)", 11, 0},
                      OperandCase{"separators_skipped", ", ;  NAME", "NAME", 9, 0},
                      OperandCase{"word_ends_at_equals", "AB==", "AB", 2, 0},
                      OperandCase{"lone_equals", "=", std::nullopt, 0, 0},
                      OperandCase{"separators_then_period", "  .", std::nullopt, 2, 0},
                      OperandCase{"nothing", "   ", std::nullopt, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- extract_copy_statements

TEST(ExtractCopyStatements, PreparesFixedFormatSourceFirst) {
    std::string line2 = "000200     COPY BOOK1.";
    // Fills the line to 72 columns so that a second, complete COPY starts in column 73; it would
    // become an extra record if that area were not cut.
    line2 += std::string(72 - line2.size(), ' ') + "COPY X.";  // columns 73 on are cut
    const std::string source =
        "000100* COPY COMMENTED.\n" + line2 + "\n"
        "000300     COPY BO\n"
        "000400-        OK2.\n"
        "000500     COPY";
    std::vector<std::string> warnings{"earlier"};
    const auto records = tp::extract_copy_statements(source, "main.cbl", &warnings);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].member_name, "BOOK1");
    EXPECT_EQ(records[0].source_location.line, 2);
    // COPY stands in column 12 of the source but column 6 of the record: locations refer to the
    // prepared text, where the six sequence-number columns are gone.
    EXPECT_EQ(records[0].source_location.column, 6);
    EXPECT_EQ(records[1].member_name, "BOOK2");
    EXPECT_EQ(records[1].original_text, "COPY BOOK2.");
    EXPECT_THAT(warnings, ElementsAre("earlier", w1(4, "main.cbl")));
}

TEST(ExtractCopyStatements, WithoutWarningListReportsNothing) {
    // This statement has no member and would normally raise a warning; with no list given it is
    // dropped silently and the call still returns an empty result.
    EXPECT_THAT(tp::extract_copy_statements("       COPY"), IsEmpty());
}

}  // namespace
