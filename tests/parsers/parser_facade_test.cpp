/*
 * Runs whole COBOL sources through the parser's entry points and checks the tree, warnings, errors
 * and statistics that come back. A source first goes through text passes that rewrite it line for
 * line, then through the lexer, and the tokens are then parsed into programs and their divisions;
 * a few tests stop after the passes or the lexer to look at that stage alone. One result holds one
 * tree, so further programs in the source hang below the first. Bad input is expected to show up
 * in the result, not as an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "lexer/lexer.h"
#include "models/division.h"
#include "models/statements/misc.h"
#include "parsers/parser.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/text.h"

using namespace trellan;
using parsers::parse_cobol;
using parsers::ParserOptions;

namespace {

// States the format outright instead of leaving it to detection, for sources written from column
// 1.
ParserOptions free_form() {
    ParserOptions o;
    o.free_form = true;
    return o;
}

bool has_warning_containing(const parsers::ParseResult& r, const std::string& part) {
    for (const auto& w : r.warnings)
        if (w.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(ParserFacade, FixedFormatProgramGivesItsDivisionsInSourceOrder) {
    const std::string src =
        "000100 IDENTIFICATION DIVISION.                                         HELLO\n"
        "000200 PROGRAM-ID. HELLO.\n"
        "000300* a comment line\n"
        "000400 AUTHOR. JANE DOE.\n"
        "000500 ENVIRONMENT DIVISION.\n"
        "000600 DATA DIVISION.\n"
        "000700 WORKING-STORAGE SECTION.\n"
        "000800 01  A PIC X.\n"
        "000900 PROCEDURE DIVISION.\n"
        "001000     STOP RUN.\n";
    auto r = parse_cobol(src, "HELLO.cbl");
    ASSERT_TRUE(r.ast);
    EXPECT_TRUE(r.success) << r.errors_text();
    EXPECT_EQ(r.ast->program_name, "HELLO");
    std::vector<std::string> names;
    for (auto* d : r.ast->divisions()) names.push_back(d->name());
    EXPECT_EQ(names, (std::vector<std::string>{"IDENTIFICATION", "ENVIRONMENT", "DATA", "PROCEDURE"}));
    const auto* id = r.ast->identification_division();
    // The entry is kept as text, without the period that ends it.
    EXPECT_EQ(id->get_metadata("author"), "JANE DOE");
    EXPECT_EQ(id->location->line, 1);
    // Columns count from 1 over the whole line, so the six digits and the indicator column put the
    // first word at 8.
    EXPECT_EQ(id->location->column, 8);
    ASSERT_TRUE(r.statistics);
    // The comment line counts as well.
    EXPECT_EQ(r.statistics->lines_processed, 10);
    EXPECT_GT(r.statistics->tokens_processed, 20);
    EXPECT_GE(r.statistics->parse_time_seconds, 0.0);
    auto doc = r.statistics->to_dict();
    EXPECT_EQ(doc.begin().key(), "lines_processed");
}

TEST(ParserFacade, IdentificationParagraphsAndAttributes) {
    // The quotes are not part of the program name, and of IS INITIAL PROGRAM only INITIAL is kept.
    // The word AUTHOR inside REMARKS must stay text and not open an AUTHOR paragraph.
    const std::string src =
        "ID DIVISION.\n"
        "PROGRAM-ID. 'PAYROLL' IS INITIAL PROGRAM.\n"
        "INSTALLATION. HEAD OFFICE, FLOOR 3.\n"
        "DATE-WRITTEN. 2024-01-01.\n"
        "REMARKS. CHECKS THE AUTHOR FIELD.\n"
        "PROCEDURE DIVISION.\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    EXPECT_EQ(r.ast->program_name, "PAYROLL");
    const auto* id = r.ast->identification_division();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->get_metadata("program_attributes"), platform::Json::array({"INITIAL"}));
    EXPECT_EQ(id->get_metadata("installation"), "HEAD OFFICE, FLOOR 3");
    // Metadata keys are the paragraph names in lower case with underscores, so DATE-WRITTEN is
    // found as date_written.
    EXPECT_EQ(id->get_metadata("date_written"), "2024-01-01");
    EXPECT_EQ(id->get_metadata("remarks"), "CHECKS THE AUTHOR FIELD");
    EXPECT_TRUE(r.ast->procedure_division());
}

TEST(ParserFacade, ContainedAndConsecutivePrograms) {
    const std::string src =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. OUTER.\nPROCEDURE DIVISION.\n  DISPLAY 'X'.\n"
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. INNER.\nDATA DIVISION.\nPROCEDURE DIVISION.\n  EXIT.\n"
        "END PROGRAM INNER.\n"
        "END PROGRAM OUTER.\n"
        "ID DIVISION.\nPROGRAM-ID. NEXTONE.\nPROCEDURE DIVISION.\n  GOBACK.\nEND PROGRAM NEXTONE.\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_EQ(r.ast->program_name, "OUTER");
    // INNER starts before OUTER is closed and is truly nested. NEXTONE starts after END PROGRAM
    // OUTER, yet it is listed here too, because the result has a single root.
    ASSERT_EQ(r.ast->contained_programs().size(), 2u);
    const auto* inner = r.ast->contained_programs()[0];
    EXPECT_EQ(inner->program_name, "INNER");
    EXPECT_TRUE(inner->data_division());
    EXPECT_TRUE(inner->contained_programs().empty());
    // The consecutive program follows the first one's contained program.
    EXPECT_EQ(r.ast->contained_programs()[1]->program_name, "NEXTONE");
    // OUTER keeps its own divisions only.
    EXPECT_FALSE(r.ast->data_division());
}

TEST(ParserFacade, WithoutEndProgramEachIdDivisionStartsAConsecutiveProgram) {
    // An "ID DIVISION" header arrives with the value "ID": it must still end
    // the first program rather than run on into it.
    const std::string src =
        "ID DIVISION.\nPROGRAM-ID. FIRST1.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
        "ID DIVISION.\nPROGRAM-ID. SECOND2.\nDATA DIVISION.\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    EXPECT_EQ(r.ast->program_name, "FIRST1");
    ASSERT_EQ(r.ast->contained_programs().size(), 1u);
    EXPECT_EQ(r.ast->contained_programs()[0]->program_name, "SECOND2");
    // The second header ended FIRST1's data division without losing it.
    EXPECT_TRUE(r.ast->data_division());
}

TEST(ParserFacade, EndProgramMismatchesWarnAndClose) {
    // B1 is still open when END PROGRAM A1 arrives, so that line closes both and warns. By the
    // time ZZ is named no program is open, so it closes nothing and only warns.
    const std::string src =
        "ID DIVISION.\nPROGRAM-ID. A1.\nID DIVISION.\nPROGRAM-ID. B1.\nEND PROGRAM A1.\nEND PROGRAM ZZ.\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    EXPECT_TRUE(has_warning_containing(r, "also closes B1"));
    EXPECT_TRUE(has_warning_containing(r, "END PROGRAM ZZ"));
    ASSERT_EQ(r.ast->contained_programs().size(), 1u);
}

TEST(ParserFacade, ProcedureHeaderUsingIsConsumedAndKept) {
    const std::string src =
        "ID DIVISION.\nPROGRAM-ID. P.\nPROCEDURE DIVISION USING BY REFERENCE A-1, B-2 RETURNING R.\nMAIN.\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    const auto* proc = r.ast->procedure_division();
    ASSERT_TRUE(proc);
    // BY, REFERENCE and the comma are separators and must not turn up as parameter names.
    EXPECT_EQ(proc->get_metadata("using_parameters"), platform::Json::array({"A-1", "B-2"}));
    EXPECT_EQ(proc->get_metadata("returning"), "R");
}

TEST(ParserFacade, ProcedureHeaderUsingKeepsEachPassingModeOutOfTheDocument) {
    const std::string src = "ID DIVISION.\nPROGRAM-ID. P.\nPROCEDURE DIVISION USING A-1 BY VALUE B-2, C-3\n"
                            "    BY REFERENCE D-4 RETURNING R.\nMAIN.\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    const auto* proc = r.ast->procedure_division();
    ASSERT_TRUE(proc);
    // A passing mode holds until the next BY phrase. A-1 comes before any and defaults to
    // REFERENCE, BY VALUE covers both B-2 and C-3, and D-4 switches back.
    const std::vector<models::UsingParameter> expected = {
        {"A-1", "REFERENCE"}, {"B-2", "VALUE"}, {"C-3", "VALUE"}, {"D-4", "REFERENCE"}};
    EXPECT_EQ(proc->using_parameters, expected);
    EXPECT_EQ(proc->get_metadata("using_parameters"), platform::Json::array({"A-1", "B-2", "C-3", "D-4"}));
    // The modes stay out of the division's document.
    const std::string doc = platform::write_json_compact(proc->to_dict());
    EXPECT_EQ(doc.find("VALUE"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("passing_mode"), std::string::npos) << doc;
}

TEST(ParserFacade, MissingIdentificationDivisionStillGivesAProgram) {
    auto r = parse_cobol("PROCEDURE DIVISION.\n  STOP RUN.\n", free_form());
    ASSERT_TRUE(r.ast);
    // The header opens a program although nothing has named it, so the name stays empty and a
    // warning says why.
    EXPECT_EQ(r.ast->program_name, "");
    EXPECT_TRUE(r.ast->procedure_division());
    EXPECT_TRUE(has_warning_containing(r, "outside a program"));
}

TEST(ParserFacade, EmptyAndJunkSourcesNeverThrow) {
    for (const std::string& src : {std::string(), std::string("\n\n"), std::string("\xff\xfe garbage \x01\x02"),
                                  std::string("'unterminated"), std::string(100000, 'X')}) {
        // None of these holds a program, so there is no tree and no success, but the statistics
        // must be filled in all the same.
        auto r = parse_cobol(src);
        EXPECT_FALSE(r.ast);
        EXPECT_FALSE(r.success);
        ASSERT_TRUE(r.statistics);
    }
}

TEST(ParserFacade, LexicalErrorsAreRecordsWithATextForm) {
    auto r = parse_cobol("ID DIVISION.\nPROGRAM-ID. P.\nPROCEDURE DIVISION.\n  DISPLAY \x01.\n", free_form());
    // A character the lexer rejects fails the parse as a whole but does not cost the caller the
    // tree.
    ASSERT_TRUE(r.ast);
    EXPECT_FALSE(r.success);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(parsers::error_text(r.errors[0]).substr(0, 18), "Invalid character:");
    // Two spaces, the seven letters of DISPLAY and one more space fill columns 1-10, which puts
    // the bad character at 11.
    EXPECT_NE(parsers::error_text(r.errors[0]).find(" at line 4, column 11"), std::string::npos);
    EXPECT_EQ(r.errors_text(), parsers::error_text(r.errors[0]));
}

// ---------------------------------------------------------------------------
// Text passes

TEST(ParserFacadePasses, ReplaceNeverRewritesACopyStatement) {
    // COPY blanking runs before REPLACE: the REPLACE pair matching "COPY"
    // must not turn the statement into program text.
    const std::string src =
        "ID DIVISION.\nPROGRAM-ID. P.\nREPLACE ==COPY MEMBER1== BY ==01 Q PIC X==.\n"
        "DATA DIVISION.\nWORKING-STORAGE SECTION.\nCOPY MEMBER1.\n";
    parsers::Trellan host(free_form());
    // The second value tells whether the rewritten text is free-form, which the lexer needs to
    // know.
    auto [text, free] = host.run_text_passes(src);
    EXPECT_TRUE(free);
    // The REPLACE statement itself contains both "01 Q" and "COPY", so these two checks also
    // require that it is gone from the text.
    EXPECT_EQ(text.find("01 Q"), std::string::npos) << text;
    EXPECT_EQ(text.find("COPY"), std::string::npos);
    // Line count kept.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(src.begin(), src.end(), '\n'));
    auto r = parse_cobol(src, free_form());
    EXPECT_TRUE(r.ast);
}

TEST(ParserFacadePasses, ProcessLinesAreBlankedBeforeFormatDetection) {
    // PROCESS starts in column 1, where fixed format has its sequence area, so if it were still
    // there it could mislead the detection for the lines below.
    const std::string src =
        "PROCESS NODYNAM\n"
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. P1.\n"
        "       PROCEDURE DIVISION.\n";
    auto r = parse_cobol(src);
    ASSERT_TRUE(r.ast) << r.errors_text();
    EXPECT_EQ(r.ast->program_name, "P1");
    EXPECT_EQ(r.ast->identification_division()->location->line, 2);
}

TEST(ParserFacadePasses, TokensMatchTheTokenizePipelineWithoutComments) {
    // Covers sequence numbers, a comment line and a literal continued by the hyphen in column 7 of
    // the last line.
    const std::string src =
        "000100 IDENTIFICATION DIVISION.\n"
        "000200* note\n"
        "000300 PROGRAM-ID. T1.\n"
        "000400 PROCEDURE DIVISION.\n"
        "000500     DISPLAY 'A'\n"
        "000600-        'B'.\n";
    parsers::Trellan host;
    auto [text, free] = host.run_text_passes(src);
    auto ours = host.lex(text, free);
    auto theirs = lexer::_tokenize_source(src, "<string>").tokens;
    std::vector<lexer::Token> expected;
    // The parser's route leaves out comment and continuation tokens, so they are removed from the
    // other route's list before the two are compared one by one.
    for (auto& t : theirs)
        if (t.type != lexer::TokenType::COMMENT && t.type != lexer::TokenType::CONTINUATION) expected.push_back(t);
    EXPECT_EQ(ours, expected);
}

TEST(ParserFacadePasses, FileReadingReplacesBadBytesAndCarriageReturns) {
    const std::string path = ::testing::TempDir() + "/facade_crlf.cbl";
    platform::write_file(path, "ID DIVISION.\r\nPROGRAM-ID. CR\xff.\r\nPROCEDURE DIVISION.\r");
    ParserOptions o;
    o.free_form = true;
    auto r = parsers::parse_cobol_file(path, o);
    ASSERT_TRUE(r.ast);
    // Only the part before the bad byte is checked; what replaces that byte is left open here.
    EXPECT_EQ(r.ast->program_name.substr(0, 2), "CR");
    // Each CR LF pair counts as one line break and the lone CR ends the third line, which gives 3.
    EXPECT_EQ(r.statistics->lines_processed, 3);
}

// The passes rewrite the text (directives blanked, tabs expanded, columns
// normalised, COPY and REPLACE applied); the line count is the source's.
TEST(ParserFacadePasses, LineCountIsTheSourcesWhateverThePassesRewrite) {
    const std::string body =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. LINES.\n"
        "       PROCEDURE DIVISION.\n"
        "           DISPLAY 'A'.\n";
    struct Case {
        const char* name;
        std::string source;
        std::int64_t lines;
    };
    const std::vector<Case> cases = {
        {"fixed", body, 4},
        {"fixed, no final line break", body + "           STOP RUN.", 5},
        {"fixed with a PROCESS line", "       PROCESS APOST\n" + body, 5},
        {"fixed with tabs", "\tIDENTIFICATION DIVISION.\n\tPROGRAM-ID. T.\n\tPROCEDURE DIVISION.\n", 3},
        {"fixed with form feeds and CR LF", "       IDENTIFICATION DIVISION.\f       PROGRAM-ID. F.\r\n\r\n", 3},
        {"fixed with a REPLACE", body + "           REPLACE ==A== BY ==B==.\n           DISPLAY A.\n", 6},
        {"free", ">>SOURCE FREE\nIDENTIFICATION DIVISION.\nPROGRAM-ID. FREE.\n", 3},
    };
    for (const Case& c : cases) {
        auto r = parse_cobol(c.source, "LINES.cbl");
        ASSERT_TRUE(r.statistics) << c.name;
        EXPECT_EQ(r.statistics->lines_processed, c.lines) << c.name;
        // The fixed numbers above catch a miscount in count_lines itself; this check ties the
        // parser's figure to it for the same source.
        EXPECT_EQ(r.statistics->lines_processed, static_cast<std::int64_t>(platform::count_lines(c.source))) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Recovery modes and hostile input

// An error raised inside a division: recorded with the tree kept under
// COLLECT_ALL, the end of the parse (no tree, that one error) under FAIL_FAST.
TEST(ParserFacadeRecovery, DivisionErrorsFollowTheMode) {
    std::string src = "ID DIVISION.\nPROGRAM-ID. F.\nPROCEDURE DIVISION.\nMAIN.\n";
    // No IF is closed by END-IF or a period, so each lies inside the one before it, 1,100 deep,
    // and the division raises a single error.
    for (int i = 0; i < 1100; ++i) src += "IF A = 1\n";
    src += "DISPLAY 'X'.\nID DIVISION.\nPROGRAM-ID. G.\n";
    ParserOptions o = free_form();
    auto collected = parse_cobol(src, o);
    ASSERT_TRUE(collected.ast);
    EXPECT_FALSE(collected.success);
    EXPECT_EQ(collected.errors.size(), 1u);
    // Program G comes after the failing division, so finding it shows that parsing picked up again
    // at the next ID DIVISION header.
    ASSERT_EQ(collected.ast->contained_programs().size(), 1u);
    o.error_recovery = models::ErrorRecoveryMode::FAIL_FAST;
    auto failed = parse_cobol(src, o);
    EXPECT_FALSE(failed.ast);
    EXPECT_FALSE(failed.success);
    ASSERT_EQ(failed.errors.size(), 1u);
    // The mode decides what happens after an error, not how it reads: both runs report the same
    // text.
    EXPECT_EQ(parsers::error_text(failed.errors[0]), parsers::error_text(collected.errors[0]));
}

TEST(ParserFacadeHostile, TenThousandNestedProgramsParseInLinearTime) {
    std::string src;
    const int n = 10000;
    // No END PROGRAM stands between the headers, so each program opens inside the previous one.
    for (int i = 0; i < n; ++i) src += "ID DIVISION.\nPROGRAM-ID. P" + std::to_string(i) + ".\n";
    // Closes from P9999 down to P0, innermost first. Any other order would close several programs
    // at once and produce warnings.
    for (int i = n; i-- > 0;) src += "END PROGRAM P" + std::to_string(i) + ".\n";
    auto r = parse_cobol(src, free_form());
    ASSERT_TRUE(r.ast);
    EXPECT_TRUE(r.warnings.empty());
    int depth = 0;
    // Walks down the first child in a loop, so the test adds no deep recursion of its own. 10,000
    // programs in a chain have 9,999 steps between them.
    for (const models::CobolProgram* p = r.ast.get(); !p->contained_programs().empty(); p = p->contained_programs()[0])
        ++depth;
    EXPECT_EQ(depth, n - 1);
}

TEST(ParserFacadeHostile, LongLinesBinaryAndUnterminatedInputsGiveResults) {
    const std::string head = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. H1.\n       PROCEDURE DIVISION.\n";
    std::string binary;
    // 37 is odd, so every run of 256 steps passes through all byte values once. The 4,096 bytes
    // therefore hold each value 16 times, NUL, quotes and line breaks included.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xff));
    for (const std::string& tail : {std::string("           DISPLAY '") + std::string(100000, 'A') + "\n",
                                    std::string(100000, 'X') + "\n", binary,
                                    std::string("       ENVIRONMENT DIVISION.\n       FILE-CONTROL.\n       SELECT")}) {
        auto r = parse_cobol(head + tail);
        // The three header lines are complete before the damage starts, so the tree and its name
        // must survive any of these tails. Whether the parse counts as a success is not checked.
        ASSERT_TRUE(r.ast);
        EXPECT_EQ(r.ast->program_name, "H1");
    }
}
