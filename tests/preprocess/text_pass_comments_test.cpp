// What the text passes take for no program text: floating comments,
// comment-entries of the IDENTIFICATION DIVISION, the >>SOURCE directive;
// and COPY statements that are blanked whole whatever they hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "preprocess/comment_entries.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/fixed_format.h"
#include "preprocess/replace.h"

namespace trellan::preprocess {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One input and the exact text a pass must return for it; name goes only into the failure trace.
struct TextCase {
    std::string name;
    std::string in;
    std::string out;
};

// Gives the expected form of blanked text: as many spaces as s has bytes, so "COPY B." becomes
// seven. A line break in s would turn into a space too, so callers append "\n" outside the call.
std::string blanks(const std::string& s) { return std::string(s.size(), ' '); }

TEST(FloatingComments, CopyInACommentIsNoStatement) {
    // The apostrophe row shows that a quote in a comment opens no literal: COPY B on the next line
    // is still found and blanked. In the last row the statement runs on past its comment to the
    // period after SUPPRESS, so the comment is blanked along with it while the line break stays.
    for (const TextCase& c : std::vector<TextCase>{
             {"after a period", "01 B PIC X. *> was: COPY A.\n", "01 B PIC X. *> was: COPY A.\n"},
             {"a whole line", "*> COPY A.\nMOVE 1 TO B.\n", "*> COPY A.\nMOVE 1 TO B.\n"},
             {"an apostrophe in it", "*> don't COPY A.\nCOPY B.\n", "*> don't COPY A.\n" + blanks("COPY B.") + "\n"},
             {"inside a statement", "COPY B *> the member\n   SUPPRESS.\nX.\n",
              blanks("COPY B *> the member") + "\n" + blanks("   SUPPRESS.") + "\nX.\n"},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        EXPECT_EQ(strip_unexpanded_copy_statements(c.in, &warnings), c.out);
        // Warnings about COPY B are allowed here, since that statement is real. Only one that
        // mentions COPY A would mean that a comment had been read as a statement.
        for (const std::string& w : warnings) EXPECT_THAT(w, ::testing::Not(HasSubstr("COPY A"))) << w;
    }
}

TEST(FloatingComments, ReplaceInACommentIsNoStatementAndCommentsAreNotReplaced) {
    std::vector<std::string> warnings;
    // Had the comment's REPLACE taken effect, MOVE on the second line would have become DISPLAY.
    // The text must come back unchanged, and without a warning.
    EXPECT_EQ(apply_replace_statements("DISPLAY 'X'. *> REPLACE ==MOVE== BY ==DISPLAY==.\nMOVE A TO B.\n", &warnings),
              "DISPLAY 'X'. *> REPLACE ==MOVE== BY ==DISPLAY==.\nMOVE A TO B.\n");
    EXPECT_THAT(warnings, IsEmpty());
    // An active REPLACE leaves the words of a comment alone.
    const std::string out = apply_replace_statements("REPLACE ==A== BY ==Z==.\nMOVE A TO B. *> A stays\n", &warnings);
    // A substring is matched so that the test does not fix what is left in place of the REPLACE
    // statement. The A before the period becomes Z, the one after *> does not.
    EXPECT_THAT(out, HasSubstr("MOVE Z TO B. *> A stays"));
    // The statement itself may carry a comment between its operands.
    EXPECT_THAT(apply_replace_statements("REPLACE ==A== *> from\n BY ==Z==.\nMOVE A.\n", &warnings), HasSubstr("MOVE Z."));
}

TEST(FloatingComments, ConditionalDirectiveInACommentIsNoDirective) {
    std::vector<std::string> warnings;
    // X is not among the definitions passed below, so if the first comment were obeyed, the MOVE
    // would stand in a branch whose condition fails.
    const std::string text = "*> >>IF X DEFINED\nMOVE 1 TO A.\n   *> >>END-IF\n";
    EXPECT_EQ(preprocess_conditional_compilation(text, {{"Y", "TRUE"}}, &warnings), text);
    EXPECT_THAT(warnings, IsEmpty());
    // A real directive may end in a comment. The whole line is then blanked, comment included, and
    // the line count stays the same.
    EXPECT_EQ(preprocess_conditional_compilation(">>IF Y DEFINED *> note\nMOVE 1.\n>>END-IF\n", {{"Y", "TRUE"}},
                                                 &warnings),
              blanks(">>IF Y DEFINED *> note") + "\nMOVE 1.\n" + blanks(">>END-IF") + "\n");
    EXPECT_THAT(warnings, IsEmpty());
}

// An operand of REPLACING may be a whole identifier with its IN/OF qualifiers, subscripts and
// reference modifier. It has to come out as one text spelled as in the source, without the ==
// delimiters of pseudo-text and without the period that ends the statement.
TEST(CopyReplacingOperands, QualifiedAndSubscriptedIdentifiers) {
    struct Case {
        std::string text;
        std::string find, replace;
    };
    // T (IDX (1)) needs parentheses to be matched in pairs: stopping at the first closing one
    // would cut the operand short.
    for (const Case& c : std::vector<Case>{
             {"COPY K REPLACING A IN B BY C.", "A IN B", "C"},
             {"COPY K REPLACING ==X== BY W-1 IN G-6 OF G-4 (1).", "X", "W-1 IN G-6 OF G-4 (1)"},
             {"COPY K REPLACING A OF B (I, J) BY C(2:3).", "A OF B (I, J)", "C(2:3)"},
             {"COPY K REPLACING T (IDX (1)) BY U.", "T (IDX (1))", "U"},
         }) {
        SCOPED_TRACE(c.text);
        CopyStatementLexer lexer(c.text);
        const std::vector<CopyStatement> records = lexer.tokenize_copy_statements();
        // These are ASSERTs because the lines below index the record and dereference its clauses.
        // The message tests for emptiness first, as front() on an empty vector is undefined.
        ASSERT_EQ(records.size(), 1u) << (lexer.warnings().empty() ? "" : lexer.warnings().front());
        ASSERT_TRUE(records[0].replacing_clauses);
        ASSERT_EQ(records[0].replacing_clauses->size(), 1u);
        EXPECT_EQ((*records[0].replacing_clauses)[0].find_text, c.find);
        EXPECT_EQ((*records[0].replacing_clauses)[0].replace_text, c.replace);
        EXPECT_TRUE(lexer.warnings().empty());
    }
    // The library is still read before REPLACING.
    CopyStatementLexer lexer("COPY K OF LIB REPLACING A BY B.");
    // OF directly after the member name gives the library, whereas OF after REPLACING, as in A OF
    // B above, belongs to the operand.
    const auto records = lexer.tokenize_copy_statements();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].library_qualifier, "LIB");
}

TEST(CopyBlanking, TheSubscriptedOperandOfTheNistProgramIsBlanked) {
    // The shape of SM206A's statement, after fixed-format normalisation.
    const std::string stmt = "     COPY KP002\n             REPLACING == WRK-DS-09V00-901\n"
                             "                          SUBTRACT 1 FROM\n"
                             "                          WRK-DS-05V00-O005-001 IN GRP-002 (1)==\n"
                             "             BY         WRK-DS-05V00-O005-001 IN WRK-XN-00050-O005F-001 IN GRP-006"
                             " IN GRP-004 IN GRP-002 IN GRP-001 (1).";
    std::vector<std::string> warnings;
    const std::string out = strip_unexpanded_copy_statements(stmt + "\n     MOVE 1 TO X.\n", &warnings);
    // The expected text keeps each of the statement's four line breaks and turns every other
    // character into a space, so the MOVE after it stays on its line and at its offset.
    std::string expected;
    for (char ch : stmt) expected.push_back(ch == '\n' ? '\n' : ' ');
    EXPECT_EQ(out, expected + "\n     MOVE 1 TO X.\n");
    // ElementsAre demands exactly this one warning. A second one, saying that the statement could
    // not be read, would fail the test.
    EXPECT_THAT(warnings, ElementsAre("COPY KP002 was not expanded; its content is omitted from the parsed program"));
}

// A COPY that does not parse must leave no remains for later stages to take for code, so it is
// blanked up to its end. That end is its period or, where the period is missing, the next COPY.
TEST(CopyBlanking, AStatementThatCannotBeReadIsBlankedWhole) {
    struct Case {
        std::string name, in, out;
        std::string warning;
    };
    // In the THRU row the first statement gives up 25 characters and COPY B its own 7, which makes
    // 32 spaces in all. In the last row the period within 'X. Y' must not end the statement, or
    // the REPLACING part would survive.
    for (const Case& c : std::vector<Case>{
             {"a word where no clause is", "COPY A XYZ ==P== BY ==Q==.\nMOVE 1 TO B.\n",
              blanks("COPY A XYZ ==P== BY ==Q==.") + "\nMOVE 1 TO B.\n", "COPY A at line 1"},
             {"no member", "COPY .\nMOVE 1 TO B.\n", blanks("COPY .") + "\nMOVE 1 TO B.\n", "COPY statement at line 1"},
             {"up to the next COPY", "COPY A SUPPRESS 1 THRU 5 COPY B.\n",
              blanks("COPY A SUPPRESS 1 THRU 5 ") + blanks("COPY B.") + "\n", "COPY A at line 1"},
             {"a period inside a literal", "COPY A 'X. Y' REPLACING ==P== BY ==Q==.\nZ.\n",
              blanks("COPY A 'X. Y' REPLACING ==P== BY ==Q==.") + "\nZ.\n", "COPY A at line 1"},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        EXPECT_EQ(strip_unexpanded_copy_statements(c.in, &warnings), c.out);
        // One matching warning is enough, as others may stand beside it. The expected prefix names
        // the member if there is one, and otherwise just says "COPY statement".
        bool named = false;
        for (const std::string& w : warnings)
            named |= w.find(c.warning + " could not be read and was blanked whole") != std::string::npos;
        EXPECT_TRUE(named) << ::testing::PrintToString(warnings);
    }
}

// An entry starts after the period of its paragraph name and ends at the next header. Its lines
// are joined by single spaces and the final period is dropped, while periods further in, like the
// one after CENTRE, are kept. The unpaired apostrophe in O'BRIEN opens no literal.
TEST(CommentEntries, FreeTextUpToTheNextHeader) {
    const std::string text = "       IDENTIFICATION DIVISION.\n"
                             "       PROGRAM-ID. P1.\n"
                             "       AUTHOR. JOHN O'BRIEN.\n"
                             "       INSTALLATION. HEAD OFFICE, COPY CENTRE.\n"
                             "           SECOND LINE.\n"
                             "       DATE-WRITTEN.\n"
                             "       SECURITY.  NONE \"AT ALL\".\n"
                             "       ENVIRONMENT DIVISION.\n"
                             "       AUTHOR. NOT AN ENTRY.\n";
    const std::vector<CommentEntry> entries = find_comment_entries(text);
    // Four entries: PROGRAM-ID does not count as one, DATE-WRITTEN counts although it is empty,
    // and the AUTHOR line after ENVIRONMENT DIVISION lies outside the division.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].paragraph, "AUTHOR");
    EXPECT_EQ(entries[0].text, "JOHN O'BRIEN");
    EXPECT_EQ(entries[0].line, 3u);
    EXPECT_EQ(entries[0].division_line, 1u);
    EXPECT_EQ(entries[1].text, "HEAD OFFICE, COPY CENTRE. SECOND LINE");
    EXPECT_EQ(entries[2].paragraph, "DATE-WRITTEN");
    EXPECT_EQ(entries[2].text, "");
    EXPECT_EQ(entries[3].text, "NONE \"AT ALL\"");

    std::string blanked = text;
    // Blanking works in place and keeps the size, so offsets into the text hold before and after
    // it.
    blank_comment_entries(blanked, entries);
    EXPECT_EQ(blanked.size(), text.size());
    // The paragraph name and its period stay. The 14 spaces stand for the space after it, the 12
    // characters of the name and the closing period.
    EXPECT_THAT(blanked, HasSubstr("       AUTHOR." + std::string(14, ' ') + "\n"));
    EXPECT_EQ(blanked.find("COPY"), std::string::npos);
    EXPECT_THAT(blanked, HasSubstr("AUTHOR. NOT AN ENTRY."));
    // The COPY scanner reads no statement in them.
    CopyStatementLexer lexer(text);
    // The lexer was given the original text, not the blanked copy, so it has to pass over "COPY
    // CENTRE" by itself.
    EXPECT_THAT(lexer.tokenize_copy_statements(), IsEmpty());
    EXPECT_THAT(lexer.warnings(), IsEmpty());
}

// A fixed-form entry runs on over every line that starts in area B, headers
// included (a compiler reads them as documentation); a line in area A ends it.
TEST(CommentEntries, FixedFormEntryTakesEveryAreaBLine) {
    // Seven leading spaces put a word in column 8, in area A; eleven put it in column 12, where
    // area B starts. PROCEDURE DIVISION is therefore still part of the entry, and ENVIRONMENT
    // DIVISION ends it.
    const std::string text = "       IDENTIFICATION DIVISION.\n"
                             "       PROGRAM-ID. P1.\n"
                             "       SECURITY.\n"
                             "           NONE\n"
                             "           PROCEDURE DIVISION.\n"
                             "           PHONY-PARA.\n"
                             "               STOP RUN.\n"
                             "       ENVIRONMENT DIVISION.\n";
    // The second argument makes the columns count; the call further down leaves it out and gets
    // the free-form reading of the same text.
    const std::vector<CommentEntry> fixed = find_comment_entries(text, true);
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(fixed[0].text, "NONE PROCEDURE DIVISION. PHONY-PARA. STOP RUN");
    std::string blanked = text;
    blank_comment_entries(blanked, fixed);
    EXPECT_EQ(blanked.find("PHONY"), std::string::npos);
    EXPECT_THAT(blanked, HasSubstr("       ENVIRONMENT DIVISION."));
    // Without the columns, the header word ends the entry.
    const std::vector<CommentEntry> free = find_comment_entries(text);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].text, "NONE");
}

TEST(SourceFormatDirective, FreeIsDeclaredOnlyAheadOfTheCode) {
    struct Case {
        std::string text;
        bool free;
    };
    // Sequence numbers, comment lines, empty lines and a CBL option line may precede the
    // directive, and the words FORMAT and IS may be left out. Once a line of code has been met,
    // the directive no longer counts, and inside a comment it never does.
    for (const Case& c : std::vector<Case>{
             {">>SOURCE FORMAT FREE\nIDENTIFICATION DIVISION.\n", true},
             {">>source free\nX.\n", true},
             {"  >>SOURCE FORMAT IS FREE\n", true},
             {"       >>SOURCE FORMAT FREE\n", true},
             {"000100 >>SOURCE FORMAT FREE\n", true},
             {"      * a comment\n\nCBL APOST\n>>SOURCE FREE\n", true},
             {">>SOURCE FORMAT FIXED\n", false},
             {"       IDENTIFICATION DIVISION.\n>>SOURCE FORMAT FREE\n", false},
             {"*> >>SOURCE FORMAT FREE\nX.\n", false},
             {"", false},
         }) {
        EXPECT_EQ(declares_free_format(c.text), c.free) << c.text;
    }
    // The directive line is blanked with the option lines.
    EXPECT_EQ(strip_compiler_directives(">>SOURCE FREE\nX.\n"), blanks(">>SOURCE FREE") + "\nX.\n");
}

TEST(TabExpansion, EveryLineHasItsOwnStops) {
    // Columns are counted afresh after each line break: "12" is followed by six spaces to reach
    // the stop at 8, and two tabs give 16. The carriage return and the missing final line break
    // are kept as they are.
    EXPECT_EQ(expand_tabs_in_lines("\tA\n12\tB\r\n\t\tC"), "        A\n12      B\r\n                C");
    EXPECT_EQ(expand_tabs_in_lines("no tab\n"), "no tab\n");
}

// Headers led by a tab choose the width that puts them in Area A; without
// such a choice the reach of the lines decides; a given width wins.
TEST(TabExpansion, FileWidthFollowsTheHeadersThenTheReach) {
    // Past column 72 at 8 (column 79), not at 4 (column 67).
    const std::string longer = "\t\t\tDISPLAY 'A' '" + std::string(40, 'B') + "'.\n";
    // Without a given width, file_tab_width must derive one from the text.
    struct WidthCase {
        std::string text;
        std::optional<int> given;
        std::size_t width;
    };
    // Area A is columns 8 to 11. One tab leads to column 9 at stops of 8 but to column 5 at 4; two
    // tabs lead to 17 and 9, so they speak for 4. Three tabs lead to 25 and 13, which decides
    // nothing. After "000100" a tab leads to column 9 at either width, which decides nothing
    // either.
    for (const WidthCase& c : std::vector<WidthCase>{
             {"\tIDENTIFICATION DIVISION.\n" + longer, std::nullopt, 8},
             {"\tidentification division.\n" + longer, std::nullopt, 8},
             {"\tPROCEDURE DIVISION USING A.\n" + longer, std::nullopt, 8},
             {"\tSECT-1 SECTION 50.\n" + longer, std::nullopt, 8},
             {"\t  MAIN SECTION.\n" + longer, std::nullopt, 8},  // column 11
             {"\t   MAIN SECTION.\n", std::nullopt, 4},  // column 8, not 12
             {"\t\tWORKING-STORAGE SECTION.\n", std::nullopt, 4},
             {"\t\tDATA DIVISION.\r\n", std::nullopt, 4},
             {"\t\tDATA DIVISION.\n\t\tWORKING-STORAGE SECTION.\n\tP1 SECTION.\n", std::nullopt, 4},
             // Neither width puts them in Area A, or both do, or as many:
             // the reach decides.
             {"\t\t\tDATA DIVISION.\n", std::nullopt, 8},
             {"\t\t\tDATA DIVISION.\n" + longer, std::nullopt, 4},
             {"000100\tDATA DIVISION.\n" + longer, std::nullopt, 4},
             {"\tDATA DIVISION.\n\t\tWORKING-STORAGE SECTION.\n" + longer, std::nullopt, 4},
             {"       DATA DIVISION.\n" + longer, std::nullopt, 4},
             // Not headers.
             {"\t\tEXIT SECTION.\n", std::nullopt, 8},
             {"\t\tDIVISION.\n", std::nullopt, 8},
             {"\t\tPROCEDURE\n", std::nullopt, 8},
             {"\t\tMOVE A TO DIVISIONS.\n", std::nullopt, 8},
             // Given.
             {"\tIDENTIFICATION DIVISION.\n", 4, 4},
             {"\t\tIDENTIFICATION DIVISION.\n", 8, 8},
             {"\tIDENTIFICATION DIVISION.\n", 12, 12},
         }) {
        // In the rows that hold no header, two tabs would have chosen 4 if the line had counted,
        // so the 8 shows that it was ignored.
        EXPECT_EQ(file_tab_width(c.text, c.given), c.width) << c.text;
    }
    // Only 4 taken for the reach is news.
    std::vector<std::string> warnings;
    // Here the header itself chooses 4, which calls for no warning.
    EXPECT_EQ(expand_file_tabs("\t\tDATA DIVISION.\n", "a.cbl", std::nullopt, warnings), "        DATA DIVISION.\n");
    EXPECT_THAT(warnings, IsEmpty());
    expand_file_tabs("\t\t\tDATA DIVISION.\n" + longer, "b.cbl", std::nullopt, warnings);
    EXPECT_THAT(warnings, ElementsAre("b.cbl: tabs read at stops of 4: at stops of 8 its lines would pass column 72 "
                                      "(--tab-width N sets the width)"));
    // The vector is only appended to, so it is emptied to check the next call's warning alone.
    warnings.clear();
    // The first 24 characters are the expanded header, its line break and one space of the next
    // line. The text lost from that second line shows only in the warning.
    EXPECT_EQ(expand_file_tabs("\tDATA DIVISION.\n" + longer, "c.cbl", std::nullopt, warnings).substr(0, 24),
              "        DATA DIVISION.\n ");
    EXPECT_THAT(warnings, ElementsAre("c.cbl: Line 2: text beyond column 72 dropped from a line with tab characters "
                                      "(tabs expand to stops of 8; --tab-width N sets another width)"));
}

}  // namespace
}  // namespace trellan::preprocess
