/*
 * Puts expansion under load, first with a corpus of real programs and then with overlong lines,
 * binary bytes and thousands of COPY statements. The corpus test scans a program for its COPY
 * members, writes a stub for new names and then expands the program against those stubs. Checks
 * are on the shape of the result, such as line width and blank sequence columns, rather than on
 * exact text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "copybook_test_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "preprocess/expansion.h"
#include "corpus.h"

using namespace trellan::preprocess;

namespace {

// Every corpus program expands, its COPY members served by stubs: the
// text without COPY statements comes back unchanged, every other result
// is fixed-format text no wider than 72 columns.
TEST(ExpansionCorpus, EveryProgramExpands) {
    trellan_test::ScratchDir dir;
    std::unordered_set<std::string> written;
    std::size_t with_copy = 0, files = 0, rejected = 0;
    const std::vector<std::string> corpus = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(corpus);
    for (const std::string& path : corpus) {
        const std::string text = trellan::platform::sanitize_utf8(trellan::platform::read_file(path));
        for (const CopyStatement& st : extract_copy_statements(text)) {
            // A member name with a slash gets no stub, and insert reports false for a name already
            // written. The set has grown by the time its size is read, so numbering starts at
            // STUB-1.
            if (st.member_name.find('/') != std::string::npos || !written.insert(st.member_name).second) continue;
            dir.write(st.member_name, "       01  STUB-" + std::to_string(written.size()) + " PIC X.\n");
        }
        ++files;
        CopybookExpansion r;
        try {
            r = expand_copybooks(text, {dir.path()});
        } catch (const CopybookPathRejectedError& e) {
            // SM207A names the library "../copyalt", outside the directories.
            EXPECT_NE(std::string(e.what()).find("../copyalt"), std::string::npos) << path << e.what();
            ++rejected;
            continue;
        }
        // No copybook and depth 0 mean that nothing was spliced, and then the text must come back
        // as it went in.
        if (r.included_copybooks.empty() && r.max_depth_reached == 0) {
            EXPECT_EQ(r.expanded_source, text) << path;
            continue;
        }
        ++with_copy;
        for (std::string_view line : trellan::platform::split_lines(r.expanded_source)) {
            // Width is counted in characters, since one character may take several bytes in UTF-8.
            ASSERT_LE(trellan::platform::count_code_points(line), 72u) << path << ": " << line;
            if (!line.empty()) {
                ASSERT_EQ(line.substr(0, 6), "      ") << path;
            }
        }
    }
    EXPECT_GT(files, 300u);
    EXPECT_GT(with_copy, 0u);
    EXPECT_EQ(rejected, 1u);
}

TEST(ExpansionHostile, LongLinesBinaryTextAndManyStatements) {
    clear_file_cache();
    trellan_test::ScratchDir dir;
    dir.write("LONG.cpy", std::string(100000, 'X') + "\n" + "       05  'unterminated literal\n");
    std::string binary;
    // 251 is odd, so any 256 successive bytes hold each byte value once: 3, 254, 249 and so on.
    for (int i = 0; i < 20000; ++i) binary.push_back(static_cast<char>((i * 251 + 3) % 256));
    dir.write("BIN.cpy", binary);
    dir.write("A.cpy", "       05  A PIC X.\n");

    CopybookExpansion r = expand_copybooks("       COPY LONG.\n" + std::string(100000, 'Y') + "\n", {dir.path()});
    for (std::string_view line : trellan::platform::split_lines(r.expanded_source))
        EXPECT_LE(line.size(), 72u);

    r = expand_copybooks("       COPY BIN.\n", {dir.path()});
    EXPECT_FALSE(r.statistics.warnings.empty());

    // Binary program text: whatever the scanner takes for statements.
    EXPECT_NO_THROW({
        try {
            // An error of the PreprocessError family is an accepted outcome here; any other
            // exception fails the test.
            expand_copybooks(trellan::platform::sanitize_utf8(binary), {dir.path()});
        } catch (const PreprocessError&) {
        }
    });

    // Ten thousand statements of the same copybook: read once.
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "       COPY A. COPY A.\n";
    r = expand_copybooks(many, {dir.path()});
    EXPECT_EQ(r.statistics.total_lines, 20000);
    // The misses are LONG, BIN and A, one read for each file since the cache was cleared at the
    // top.
    EXPECT_EQ(get_file_cache_stats().misses, 3);
}

}  // namespace
