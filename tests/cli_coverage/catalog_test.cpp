/*
 * Flattens the built-in catalog to text for comparison with a golden file, and reads small CSV
 * files that must either load or be refused with an exact message. The CSV files are opened by
 * bare relative names, so a ScratchDir has to be alive before read_catalog runs.
 */
#include "cli/coverage/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_coverage/scratch.h"
#include "platform/errors.h"

namespace trellan::cli::coverage {
namespace {

using trellan_test::read_text;
using trellan_test::ScratchDir;

TEST(Catalog, BuiltInMatchesGolden) {
    std::string text;
    // One line per entry, as id|verb|qualifiers|yes or no|notes. Absent notes are written as null,
    // which keeps them apart from empty ones.
    for (const CatalogEntry& e : built_in_catalog()) {
        text += e.id + "|" + e.verb + "|" + e.qualifiers + "|" + (e.supported ? "yes" : "no") + "|" +
                (e.notes ? *e.notes : "null") + "\n";
    }
    EXPECT_EQ(text, read_text(std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/built_in_catalog.txt"));
}

TEST(Catalog, ReadsAFile) {
    ScratchDir dir;
    // The columns are shuffled and one is unknown, so fields must be found by header name. The
    // blank line yields no entry, an empty supported field means yes, and the quoted comma stays
    // inside its field.
    dir.write("c.csv",
              "notes,qualifiers,id,verb,supported,extra\r\n"
              "first note,AT END,READ-AT-END,READ,yes,x\r\n"
              "\r\n"
              ",,CLOSE,CLOSE,,\r\n"
              "\"a, b\",,SQL,EXEC SQL,no,\r\n");
    const std::vector<CatalogEntry> c = read_catalog("c.csv");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].id, "READ-AT-END");
    EXPECT_EQ(c[0].verb, "READ");
    EXPECT_EQ(c[0].qualifiers, "AT END");
    EXPECT_TRUE(c[0].supported);
    EXPECT_EQ(c[0].notes, "first note");
    EXPECT_EQ(c[1].id, "CLOSE");
    EXPECT_TRUE(c[1].supported);
    EXPECT_EQ(c[1].notes, std::nullopt);
    EXPECT_FALSE(c[2].supported);
    EXPECT_EQ(c[2].notes, "a, b");
    dir.write("plain.csv", "id,verb,qualifiers\nOPEN-INPUT,OPEN,INPUT\n");
    ASSERT_EQ(read_catalog("plain.csv").size(), 1u);
}

TEST(Catalog, BadFiles) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Rows count from the header as row 1, so the second entry is row 3. "A,READ," has an empty
    // qualifiers field, which is allowed, while "A,READ" lacks the field.
    const std::vector<Case> cases = {
        {"", "catalog c.csv: no header"},
        {"id,verb\nA,READ\n", "catalog c.csv: the header names no column 'qualifiers'"},
        {"id,verb,qualifiers\nA,READ\n", "catalog c.csv: row 2: missing column 'qualifiers'"},
        {"id,verb,qualifiers\nA,READ,\n,READ,\n", "catalog c.csv: row 3: empty id"},
        {"id,verb,qualifiers\nA,READ,\nB,OPEN,\nA,OPEN,\n", "catalog c.csv: row 4: id 'A' repeats row 2"},
        {"id,verb,qualifiers,supported\nA,READ,,maybe\n", "catalog c.csv: row 2: supported must be yes or no, not 'maybe'"},
        {"id,verb,qualifiers\n\"A,READ,\n", "catalog c.csv: unterminated quoted field starting at line 2"},
        {"id,verb,qualifiers\nA\xff,READ,\n", "catalog c.csv: the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("c.csv", c.text);
        try {
            read_catalog("c.csv");
            ADD_FAILURE() << c.message;
        } catch (const platform::ValueError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    ScratchDir dir;
    EXPECT_THROW(read_catalog("none.csv"), platform::FileNotFoundError);
}

}  // namespace
}  // namespace trellan::cli::coverage
