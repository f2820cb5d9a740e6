/*
 * Parses small COBOL programs whole and checks what becomes of the ENVIRONMENT DIVISION: its
 * sections, its paragraphs and one SelectStatement for each file entry. Sources go through the
 * public parse_cobol call, so lexing and the search for the following divisions are tested along
 * with the division itself. The tests then read the tree from the division downwards and compare
 * the warnings word for word. Malformed entries are expected to give warnings and still leave a
 * usable tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/statements/misc.h"
#include "parsers/parser.h"

using namespace trellan;
using models::statements::SelectStatement;

namespace {

// Free form lets the sources start in column 1. The fixed-column test below calls parse_cobol
// directly instead.
parsers::ParseResult parse_free(const std::string& src) {
    parsers::ParserOptions o;
    o.free_form = true;
    return parsers::parse_cobol(src, o);
}

const char* kProgram =
    "IDENTIFICATION DIVISION.\n"
    "PROGRAM-ID. FILES1.\n"
    "ENVIRONMENT DIVISION.\n"
    "CONFIGURATION SECTION.\n"
    "SOURCE-COMPUTER. IBM-370.\n"
    "SPECIAL-NAMES. DECIMAL-POINT IS COMMA; CURRENCY SIGN IS '$'.\n"
    "INPUT-OUTPUT SECTION.\n"
    "FILE-CONTROL.\n"
    "    SELECT IN-FILE ASSIGN TO UT-S-INPUT\n"
    "        ORGANIZATION IS SEQUENTIAL\n"
    "        FILE STATUS IS WS-IN-FS.\n"
    "    SELECT OPTIONAL MASTER ASSIGN TO DISK\n"
    "        ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC\n"
    "        RECORD KEY IS M-KEY\n"
    "        ALTERNATE RECORD KEY IS M-ALT WITH DUPLICATES.\n"
    "I-O-CONTROL.\n"
    "    SAME RECORD AREA FOR IN-FILE MASTER.\n"
    "DATA DIVISION.\n"
    "PROCEDURE DIVISION.\n";

}  // namespace

TEST(EnvironmentDivision, SectionsParagraphsAndSelectNodes) {
    auto r = parse_free(kProgram);
    ASSERT_TRUE(r.ast);
    // The message operand is evaluated when the check fails, and then the list has at least one
    // element, so front() has something to return.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    auto* env = r.ast->environment_division();
    ASSERT_TRUE(env);
    ASSERT_EQ(env->section_map().size(), 2u);
    // The names are stored without the word SECTION, and the map keeps the order of the source,
    // which is why it can be read by index.
    EXPECT_EQ(env->section_map()[0].first, "CONFIGURATION");
    EXPECT_EQ(env->section_map()[1].first, "INPUT-OUTPUT");
    const auto* io = env->section_map()[1].second;
    ASSERT_EQ(io->paragraphs().size(), 2u);
    EXPECT_EQ(io->paragraphs()[0]->paragraph_name, "FILE-CONTROL");
    EXPECT_EQ(io->paragraphs()[1]->paragraph_name, "I-O-CONTROL");
    // I-O-CONTROL is kept as a paragraph, but its SAME RECORD AREA clause makes no statement node.
    EXPECT_TRUE(io->paragraphs()[1]->statements().empty());

    // Every SELECT is a statement node below the ENVIRONMENT division.
    auto statements = env->find_all_by_type("Statement");
    // The base name Statement finds the SELECT nodes too; other tests here ask for
    // SelectStatement. The count is asserted because the next lines index the result.
    ASSERT_EQ(statements->size(), 2u);
    const auto* in = dynamic_cast<const SelectStatement*>((*statements)[0]);
    const auto* master = dynamic_cast<const SelectStatement*>((*statements)[1]);
    ASSERT_TRUE(in && master);
    EXPECT_EQ(in->file_name, "IN-FILE");
    // The device part is split from the assignment name: UT-S-INPUT gives UT-S.
    EXPECT_EQ(in->assign_device_type, "UT-S");
    EXPECT_EQ(in->organization, "SEQUENTIAL");
    EXPECT_EQ(in->file_status, "WS-IN-FS");
    EXPECT_EQ(in->location->line, 9);
    EXPECT_EQ(in->location->column, 5);
    EXPECT_TRUE(master->is_optional);
    EXPECT_EQ(master->access_mode, "DYNAMIC");
    EXPECT_EQ(master->record_key, "M-KEY");
    ASSERT_EQ(master->alternate_keys.size(), 1u);
    EXPECT_EQ(master->alternate_keys[0].key, "M-ALT");
    EXPECT_TRUE(master->alternate_keys[0].duplicates_allowed);

    // The divisions after the ENVIRONMENT DIVISION are still found.
    EXPECT_TRUE(r.ast->data_division());
    EXPECT_TRUE(r.ast->procedure_division());
    // The SELECT nodes reach the program document.
    const std::string doc = r.ast->to_dict().dump();
    EXPECT_NE(doc.find("\"statement_type\":\"SELECT\",\"location\":{\"line\":12"), std::string::npos) << doc;
}

// Comment lines inside FILE-CONTROL give no warnings: the facade drops
// COMMENT tokens before the division parsers run.
TEST(EnvironmentDivision, CommentLinesInsideSelectAreSilent) {
    const std::string src =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. C1.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           SELECT F1\n"
        "      * the file of the day\n"
        "               ASSIGN TO DISK.\n"
        "       DATA DIVISION.\n";
    // Default options mean fixed columns, where the asterisk in column 7 makes the line a comment.
    // It stands in the middle of the SELECT, so ASSIGN TO DISK must still be joined to F1.
    auto r = parsers::parse_cobol(src);
    ASSERT_TRUE(r.ast);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    auto statements = r.ast->environment_division()->find_all_by_type("SelectStatement");
    ASSERT_EQ(statements->size(), 1u);
    EXPECT_EQ(dynamic_cast<const SelectStatement*>((*statements)[0])->assign_to, "DISK");
}

// A SELECT run on into the next one, and one run on into the DATA DIVISION,
// each give one warning and lose nothing.
TEST(EnvironmentDivision, RunOnEntriesKeepEveryFileAndTheNextDivision) {
    const std::string src =
        "ID DIVISION.\nPROGRAM-ID. R1.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\nFILE-CONTROL.\n"
        "SELECT A ASSIGN TO X\n"
        "SELECT B ASSIGN TO Y\n"
        "DATA DIVISION.\nFILE SECTION.\n";
    auto r = parse_free(src);
    ASSERT_TRUE(r.ast);
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0], "SELECT A has no closing period before 'SELECT' at line 7; entry ended there");
    EXPECT_EQ(r.warnings[1], "SELECT B has no closing period before 'DATA' at line 8; entry ended there");
    auto statements = r.ast->environment_division()->find_all_by_type("SelectStatement");
    ASSERT_EQ(statements->size(), 2u);
    EXPECT_EQ(dynamic_cast<const SelectStatement*>((*statements)[0])->assign_to, "X");
    EXPECT_EQ(dynamic_cast<const SelectStatement*>((*statements)[1])->assign_to, "Y");
    EXPECT_TRUE(r.ast->data_division());
}

TEST(EnvironmentDivision, StrayTokensInFileControlAreDroppedWithAWarning) {
    const std::string src =
        "ID DIVISION.\nPROGRAM-ID. S1.\nENVIRONMENT DIVISION.\nFILE-CONTROL.\n"
        "GARBAGE 12 SELECT F1 ASSIGN TO DISK.\nSELECT .\n";
    auto r = parse_free(src);
    ASSERT_TRUE(r.ast);
    // A FILE-CONTROL paragraph without a section header stands in the division.
    auto* env = r.ast->environment_division();
    ASSERT_EQ(env->paragraphs().size(), 1u);
    EXPECT_EQ(env->paragraphs()[0]->statements().size(), 1u);
    // GARBAGE, 12 and the SELECT without a name are dropped, which makes three warnings. F1 stands
    // on the same line as the first two and is still kept.
    ASSERT_EQ(r.warnings.size(), 3u);
    EXPECT_EQ(r.warnings[0], "Unexpected token 'GARBAGE' at line 5 in FILE-CONTROL skipped");
    EXPECT_EQ(r.warnings[2], "SELECT without a file name at line 6 skipped");
}

// Many SELECT entries: linear, and every one kept.
TEST(EnvironmentDivision, TenThousandEntries) {
    std::string src = "ID DIVISION.\nPROGRAM-ID. M1.\nENVIRONMENT DIVISION.\nFILE-CONTROL.\n";
    // No entry has a period, so each one is ended by the SELECT after it.
    for (int i = 0; i < 10000; ++i) src += "SELECT F" + std::to_string(i) + " ASSIGN TO DISK\n";
    auto r = parse_free(src);
    ASSERT_TRUE(r.ast);
    EXPECT_EQ(r.ast->environment_division()->find_all_by_type("SelectStatement")->size(), 10000u);
    // The last entry meets the end of the source instead of another SELECT and gives no warning,
    // which leaves 9999 for 10000 entries.
    EXPECT_EQ(r.warnings.size(), 9999u);
}
