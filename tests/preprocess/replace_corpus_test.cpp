// The COPY and REPLACE passes over the real-world programs and over hostile
// input: no crash, no hang, line counts kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corpus.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/replace.h"
#include "preprocess/source_helpers.h"
#include "preprocess/text_scan.h"

namespace tp = trellan::preprocess;

namespace {

// Binary mode keeps CR, CRLF and all other bytes as stored, so the line counts below compare the
// breaks the file has on disk.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Line breaks, as the lexer counts them.
std::size_t lines(const std::string& s) { return tp::scan::count_line_breaks(s); }

// The yardstick changes on the way: comment removal and the sequence area pass are measured
// against the raw text, COPY and REPLACE against the text with its continuation lines merged. An
// ASSERT ends the whole test at the first program that fails.
TEST(CopyReplaceCorpus, EveryProgramKeepsItsLines) {
    std::size_t programs = 0;
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    for (const auto& file : files) {
        const std::filesystem::directory_entry entry{std::filesystem::path(file)};
        ++programs;
        const std::string raw = read_file(entry.path());
        const std::string stripped = tp::strip_sequence_area(tp::remove_comment_lines(raw));
        ASSERT_EQ(lines(stripped), lines(raw)) << entry.path();
        const std::string prepared = tp::normalize_continuation_lines(stripped, 0);
        // One list per program serves both passes, so the loop below sees what COPY and REPLACE
        // each reported.
        std::vector<std::string> warnings;
        const std::string blanked = tp::strip_unexpanded_copy_statements(prepared, &warnings);
        ASSERT_EQ(lines(blanked), lines(prepared)) << entry.path();
        const std::string replaced = tp::apply_replace_statements(blanked, &warnings);
        ASSERT_EQ(lines(replaced), lines(prepared)) << entry.path();
        for (const std::string& w : warnings) {
            // Other warnings, such as those for a COPY that was not expanded, are let through;
            // only the REPLACE wording fails a program.
            EXPECT_THAT(w, ::testing::Not(::testing::HasSubstr("REPLACE statement at line"))) << entry.path();
        }
    }
    // Keeps the test from passing on an empty or badly cut corpus, where the loop would check next
    // to nothing.
    EXPECT_GT(programs, 300u);
}

TEST(CopyReplaceCorpus, ReplaceStatementsOfTheReplaceTestProgramApply) {
    const std::filesystem::path path = std::filesystem::path(TRELLAN_CORPUS_DIR) / "SM208A.CBL";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "corpus program missing";
    const std::string prepared =
        tp::normalize_continuation_lines(tp::strip_sequence_area(tp::remove_comment_lines(read_file(path))), 0);
    std::vector<std::string> warnings;
    // The inner call runs first, so both passes append to warnings in parse order. ElementsAre
    // then accepts exactly one entry, the COPY one, so the REPLACE pass must add none.
    const std::string out = tp::apply_replace_statements(tp::strip_unexpanded_copy_statements(prepared, &warnings), &warnings);
    EXPECT_THAT(warnings, ::testing::ElementsAre("COPY KK208A was not expanded; its content is omitted from the "
                                                 "parsed program"));
    // REPLACE ==PICTURE== BY ==PIC== is active over the data items that
    // follow it; no REPLACE keyword of a statement is left.
    EXPECT_EQ(out.find("REPLACE =="), std::string::npos);
    EXPECT_EQ(out.find("REPLACE OFF"), std::string::npos);
}

// The pattern is 30000 words A and then B, the text 60000 words A and then B. A match can start
// only at the 30001st A. Each of the 30000 earlier starts agrees for 30000 words before it fails,
// so a plain retry word by word costs about 900 million comparisons.
TEST(CopyReplaceHostile, LongPatternMatchesAtTheEnd) {
    std::string repeated;
    for (int i = 0; i < 30000; ++i) repeated += "A ";
    const std::string out = tp::apply_replace_statements("REPLACE ==" + repeated + "B== BY ==Y==.\n" + repeated + repeated + "B.");
    // Left over are the line break after the statement, the first 30000 words A untouched, Y for
    // the match, and the period.
    const std::string tail = "\n" + repeated + "Y.";
    // An output shorter than the tail would make the unsigned subtraction below wrap around.
    ASSERT_GT(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST(CopyReplaceHostile, LongLinesUnclosedDelimitersAndBinary) {
    std::vector<std::string> texts;
    texts.push_back(std::string(100000, '\''));
    texts.push_back(std::string(100000, '"') + "\nREPLACE ==A== BY ==B==.\nCOPY X.\nA");
    texts.push_back(std::string(100000, '='));
    texts.push_back(std::string(100000, ':') + "\nCOPY ::" + std::string(100000, ':'));
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "REPLACE ==A COPY X REPLACING ==B ";
    texts.push_back(many);
    std::string keywords;
    for (int i = 0; i < 20000; ++i) keywords += "REPLACE ==A== BY ==B== COPY A REPLACING ==X== BY ==Y==\n";
    texts.push_back(keywords);
    std::string binary;
    // 7919 is odd, so every 256 steps yield all 256 byte values, NUL, line breaks and broken UTF-8
    // among them. The largest product, 199999 * 7919, still fits a 32-bit int.
    for (int i = 0; i < 200000; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
    texts.push_back(binary);
    texts.push_back("COPY " + std::string(100000, '(') + ".");
    texts.push_back("REPLACE ==" + std::string(100000, 'X') + "== BY ==Y==.\n" + std::string(100000, 'X'));
    // A long pattern over a text that keeps repeating its beginning.
    std::string repeated;
    for (int i = 0; i < 20000; ++i) repeated += "A ";
    texts.push_back("REPLACE ==" + repeated + "B== BY ==Y==.\n" + repeated + repeated + "B");
    for (const std::string& text : texts) {
        std::vector<std::string> warnings;
        const std::string blanked = tp::strip_unexpanded_copy_statements(text, &warnings);
        EXPECT_EQ(lines(blanked), lines(text));
        const std::string replaced = tp::apply_replace_statements(blanked, &warnings);
        EXPECT_EQ(lines(replaced), lines(text));
        tp::CopyStatementLexer lexer(text);
        // The tokens are dropped: the call only has to return without throwing.
        lexer.tokenize_copy_statements();
        EXPECT_EQ(lines(tp::strip_sequence_area(text)), lines(text));
    }
}

}  // namespace
