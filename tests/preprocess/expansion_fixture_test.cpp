/*
 * Runs whole programs through expand_copybooks and compares both the expanded text and the map
 * that leads each expanded line back to its source. One test uses stored fixture files in mixed
 * encodings, one builds nested copybooks in a scratch directory, and one checks the joining of
 * continuation lines against a corpus. The expansion tests clear the shared file cache first, so
 * no content read by an earlier test can serve them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "copybook_test_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/expansion.h"
#include "preprocess/source_helpers.h"
#include "corpus.h"

using namespace trellan::preprocess;
using trellan::platform::split_lines;

namespace {

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks";

// The fixture program copies a record with REPLACING that itself copies an
// address group with REPLACING built from the outer clause, a copybook in
// EBCDIC code page 037 with NL line ends, and one in UTF-16 with a mark.
TEST(ExpansionFixture, NestedReplacingEbcdicAndUtf16) {
    clear_file_cache();
    const std::string program = trellan::platform::read_file(kData + "/program.cbl");
    ExpansionOptions o;
    o.preserve_source_locations = true;
    const CopybookExpansion r = expand_copybooks(program, {kData + "/copy"}, o);
    // The whole text is compared with a stored result; the searches after it name the nested
    // REPLACING, the EBCDIC copybook and the UTF-16 copybook one by one, so a failure points at
    // its cause.
    EXPECT_EQ(r.expanded_source, trellan::platform::read_file(kData + "/program.expanded.cbl"));
    EXPECT_NE(r.expanded_source.find("               10  CUST-ADDR-STREET    PIC X(30)."), std::string::npos);
    EXPECT_NE(r.expanded_source.find("       01  EBC-RECORD.\n           05  EBC-CODE        PIC X(4).\n"),
              std::string::npos);
    EXPECT_NE(r.expanded_source.find("       01  U16-RECORD.\n           05  U16-TEXT        PIC X(10).\n"),
              std::string::npos);
    const std::string c = kData + "/copy/";
    // Statements are expanded from the last to the first, so the copybook copied last is listed
    // first. ADDRREC comes at the end because it is met while CUSTREC is being expanded, which
    // also makes the depth 2.
    EXPECT_EQ(r.included_copybooks,
              (std::vector<std::string>{c + "U16REC.cpy", c + "EBCREC.cpy", c + "CUSTREC.cpy", c + "ADDRREC.cpy"}));
    EXPECT_EQ(r.max_depth_reached, 2);
    EXPECT_TRUE(r.statistics.warnings.empty());

    // Every line of the expanded text names its file and line.
    std::vector<std::pair<std::string, std::int64_t>> map;
    for (const SourceMapEntry& e : *r.source_location_map) {
        // Dropping the directory keeps the expected list independent of where the test data lies.
        // "<main>" stands for the program text and is no path.
        const std::string f = e.source_file == "<main>" ? e.source_file : std::filesystem::path(e.source_file).filename().string();
        map.emplace_back(f, e.original_line);
    }
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"<main>", 1},      {"<main>", 2},      {"<main>", 3},      {"<main>", 4},      {"<main>", 5},
        {"CUSTREC.cpy", 1}, {"CUSTREC.cpy", 2}, {"CUSTREC.cpy", 3}, {"ADDRREC.cpy", 1}, {"ADDRREC.cpy", 2},
        {"ADDRREC.cpy", 3}, {"EBCREC.cpy", 1},  {"EBCREC.cpy", 2},  {"EBCREC.cpy", 3},  {"U16REC.cpy", 1},
        {"U16REC.cpy", 2},  {"<main>", 9},      {"<main>", 10},     {"<main>", 11},     {"<main>", 12},
        {"<main>", 13}};
    EXPECT_EQ(map, expected);
    EXPECT_EQ(r.statistics.total_lines, static_cast<std::int64_t>(expected.size()));
}

// Copybooks nested three deep, several to a line, with text around the
// statements: each expanded line is the stripped line its map entry names.
TEST(ExpansionFixture, SpliceMapNamesTheLineOfEveryExpandedLine) {
    clear_file_cache();
    trellan_test::ScratchDir dir;
    // TOP pulls in MID1 and MID2, and both of them pull in LEAF, so LEAF lies three levels deep by
    // two routes. Its third use is directly in the program, behind the end of a continued literal.
    dir.write("TOP.cpy", "000010 01  TOP-REC.\n000020     COPY MID1.\n000030     05  TOP-END PIC X.  COPY MID2.\n");
    dir.write("MID1.cpy", "000010     05  M1-A PIC X.\n000020     COPY LEAF.  05  M1-B PIC X.\n");
    dir.write("MID2.cpy", "000010     05  M2-A PIC X.\n000020* A COMMENT\n000030     COPY LEAF.\n");
    dir.write("LEAF.cpy", "000010     05  LEAF-1 PIC X.\n000020     05  LEAF-2 PIC X.\n");
    const std::string program = "000100 IDENTIFICATION DIVISION.\n000200 PROGRAM-ID. MAPS.\n000300 DATA DIVISION.\n"
                                "000400 WORKING-STORAGE SECTION.\n000500     COPY TOP. 01  AFTER-TOP PIC X.\n"
                                "000600 01  W PIC X VALUE 'A\n000700-    'B'.  COPY LEAF.\n000800 PROCEDURE DIVISION.\n";
    ExpansionOptions o;
    o.preserve_source_locations = true;
    const CopybookExpansion r = expand_copybooks(program, {dir.path()}, o);
    const std::vector<std::string_view> lines = split_lines(r.expanded_source);
    ASSERT_TRUE(r.source_location_map);
    // One map entry for one line is what lets the loop index both with the same i.
    ASSERT_EQ(r.source_location_map->size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SourceMapEntry& e = (*r.source_location_map)[i];
        EXPECT_EQ(e.expanded_line, static_cast<std::int64_t>(i + 1));
        const std::string original = e.source_file == "<main>" ? program : read_file_with_encoding(e.source_file);
        // original_line counts lines of the text after these two steps, so the check must repeat
        // them. Comment lines are blanked, not removed, which keeps the line numbers of the file.
        const std::string stripped = strip_sequence_area(remove_comment_lines(original));
        const std::vector<std::string_view> src = split_lines(stripped);
        // These bounds must hold before src is indexed; original_line starts at 1.
        ASSERT_GE(e.original_line, 1);
        ASSERT_LE(e.original_line, static_cast<std::int64_t>(src.size()));
        // The expanded line is a piece of the source line, in its columns.
        const std::string_view got = lines[i].size() >= 6 ? lines[i].substr(6) : std::string_view();
        const std::string_view want = src[e.original_line - 1];
        const std::string_view body = trellan::platform::strip(got);
        EXPECT_NE(want.find(body), std::string_view::npos) << "line " << i + 1 << ": " << got;
        if (!body.empty()) {
            // Equal positions show that the text kept its columns. "05  M1-B PIC X." starts at
            // offset 17 of MID1's second line, behind "COPY LEAF.", and has to start at offset 17
            // here too.
            EXPECT_EQ(want.find(body), got.find(body)) << "line " << i + 1 << ": " << got;
        }
    }
    // The line of blanks after M2-A is the comment line of MID2, blanked at its full width of 17
    // characters.
    EXPECT_EQ(r.expanded_source,
              "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. MAPS.\n       DATA DIVISION.\n"
              "       WORKING-STORAGE SECTION.\n"
              "       01  TOP-REC.\n"
              "           05  M1-A PIC X.\n"
              "           05  LEAF-1 PIC X.\n           05  LEAF-2 PIC X.\n"
              "                       05  M1-B PIC X.\n"
              "           05  TOP-END PIC X.\n"
              "           05  M2-A PIC X.\n                 \n"
              "           05  LEAF-1 PIC X.\n           05  LEAF-2 PIC X.\n"
              "                     01  AFTER-TOP PIC X.\n"
              "       01  W PIC X VALUE 'A\n      -    'B'.\n"
              "           05  LEAF-1 PIC X.\n           05  LEAF-2 PIC X.\n"
              "       PROCEDURE DIVISION.\n");
}

// The joined text the scanner reads is exactly what the continuation
// merge of the COPY pass makes, on every corpus program.
TEST(ExpansionFixture, JoinedTextMatchesTheContinuationMerge) {
    std::size_t files = 0;
    const std::vector<std::string> corpus = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(corpus);
    for (const std::string& path : corpus) {
        const std::string raw = trellan::platform::read_file(path);
        const std::string text = trellan::platform::sanitize_utf8(raw);
        const std::string stripped = strip_sequence_area(remove_comment_lines(text));
        const JoinedText joined = join_continuation_lines(stripped);
        // Joining must not lose track of where the bytes came from: after the texts agree,
        // original_offset is sampled at 0, 97, 194 and so on, and has to lead to the same byte in
        // the stripped text.
        ASSERT_EQ(joined.text, normalize_continuation_lines(stripped, 0)) << path;
        // Every byte maps back to the same byte.
        for (std::size_t i = 0; i < joined.text.size(); i += 97)
            ASSERT_EQ(stripped[joined.original_offset(i)], joined.text[i]) << path << " @" << i;
        ++files;
    }
    // Guards against a pass over a nearly empty corpus, where the loop would prove little.
    EXPECT_GT(files, 100u);
}

}  // namespace
