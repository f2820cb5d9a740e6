/*
 * Exercises expand_copybooks through small programs and copybooks: layout of the result,
 * REPLACING, conditional directives, limits, cycles, caching, statistics and errors. The fixture
 * gives a test its own scratch directory and an empty content cache; cb writes a copybook there
 * and expand runs a program against that directory. Many expectations depend on the order of work,
 * in which the last COPY statement of a text is expanded first. Where a test counts reads, it
 * looks at the content cache shared by the process, which is distinct from the cache that lives
 * within one expansion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copybook_test_support.h"
#include "platform/text.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "preprocess/expansion.h"
#include "preprocess/source_helpers.h"

using namespace trellan::preprocess;
using trellan::platform::split_lines;

namespace {

// A fixed-format line: sequence number, then the text from column 7 on.
std::string fl(const std::string& from_column_7, const std::string& seq = "000000") {
    return seq + from_column_7 + "\n";
}

class ExpansionTest : public ::testing::Test {
protected:
    // The content cache outlives a single test, so without this the hit and miss counts would
    // include reads made by earlier tests.
    void SetUp() override { clear_file_cache(); }
    // Returns the full path, the form in which errors and included_copybooks name a copybook.
    std::string cb(const std::string& name, const std::string& text) { return dir.write(name, text); }
    CopybookExpansion expand(const std::string& program, ExpansionOptions o = {}) {
        return expand_copybooks(program, {dir.path()}, o);
    }
    trellan_test::ScratchDir dir;
};

// Neither COPY here is a complete statement: one stands inside a literal and the other lacks its
// period. With nothing to splice, line ends, sequence numbers and the text past column 72 have to
// survive. The program itself counts as one file.
TEST_F(ExpansionTest, TextWithoutCopyPassesThroughByteForByte) {
    const std::string program = "000100 IDENTIFICATION DIVISION.                                         IDENT\r\n"
                                "000200* A COMMENT LINE\r\n"
                                "000300 01  X PIC X VALUE 'AB\r\n"
                                "000400-    'CD'.\r\n"
                                "000500     DISPLAY 'COPY A.'.\r\n"
                                "000600     COPY NOPERIOD\r\n";
    CopybookExpansion r = expand(program);
    EXPECT_EQ(r.expanded_source, program);
    EXPECT_TRUE(r.included_copybooks.empty());
    EXPECT_EQ(r.max_depth_reached, 0);
    EXPECT_EQ(r.statistics.file_count, 1);
    EXPECT_EQ(r.statistics.total_lines, 6);
    EXPECT_EQ(r.statistics.total_bytes_processed, static_cast<std::int64_t>(program.size()));
    // Only the scanner's warning about the COPY without its period.
    ASSERT_EQ(r.statistics.warnings.size(), 1u);
    EXPECT_NE(r.statistics.warnings[0].find("<main>"), std::string::npos);
    EXPECT_FALSE(r.source_location_map.has_value());
    EXPECT_GE(r.statistics.parse_time_ms, 0.0);
}

// A single real COPY is enough for the whole program to be laid out anew. Sequence numbers become
// blanks, the comment turns into a line of 24 blanks (6 plus its 18 characters), and IDENTAREA is
// cut after column 72, leaving IDENT. Continuation lines keep their hyphen in column 7.
TEST_F(ExpansionTest, OneCopyLaysTheTextOutInFixedFormatAgain) {
    cb("REC.cpy", fl(" 01  REC.", "000010") + fl("* COPYBOOK COMMENT", "000020") +
                      fl("     05  F1 PIC X(10) VALUE 'ABCDEFGH", "000030") + fl("-    'IJ'.", "000040"));
    const std::string program = fl(" DATA DIVISION.", "000100") + fl(" WORKING-STORAGE SECTION.", "000200") +
                                fl(" 01  LONG-LITERAL PIC X(20) VALUE 'ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "000300") +
                                fl("-    'ZZ'.", "000400") + fl("     COPY REC.", "000500") +
                                fl(" PROCEDURE DIVISION.                                         IDENTAREA", "000600");
    CopybookExpansion r = expand(program);
    const std::vector<std::string_view> lines = split_lines(r.expanded_source);
    const std::vector<std::string> expected = {
        "       DATA DIVISION.",
        "       WORKING-STORAGE SECTION.",
        "       01  LONG-LITERAL PIC X(20) VALUE 'ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
        "      -    'ZZ'.",
        "       01  REC.",
        "                        ",
        "           05  F1 PIC X(10) VALUE 'ABCDEFGH",
        "      -    'IJ'.",
        "       PROCEDURE DIVISION.                                         IDENT",
    };
    ASSERT_EQ(lines.size(), expected.size()) << r.expanded_source;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
        EXPECT_LE(lines[i].size(), 72u);
    }
    EXPECT_EQ(r.statistics.file_count, 2);
    EXPECT_EQ(r.max_depth_reached, 1);
    EXPECT_EQ(r.statistics.total_lines, 9);
    EXPECT_EQ(r.included_copybooks, std::vector<std::string>{dir.at("REC.cpy")});
}

TEST_F(ExpansionTest, TextAroundAStatementKeepsItsColumnsOnLinesOfItsOwn) {
    cb("A.cpy", "       05  A1 PIC X.\n       05  A2 PIC X.\n");
    cb("B.cpy", "       05  B1 PIC X.\n");
    const std::string program = "       01  GRP.  COPY A.  COPY B. 01  NEXT-ITEM PIC X.\n"
                                "       01  LAST-ITEM PIC X.\n";
    // The blanks between the two statements yield no line of their own. NEXT-ITEM follows 34
    // characters of the original line, so it is padded with 34 blanks and keeps its column.
    CopybookExpansion r = expand(program);
    EXPECT_EQ(r.expanded_source,
              "       01  GRP.\n"
              "       05  A1 PIC X.\n"
              "       05  A2 PIC X.\n"
              "       05  B1 PIC X.\n"
              "                                  01  NEXT-ITEM PIC X.\n"
              "       01  LAST-ITEM PIC X.\n");
}

TEST_F(ExpansionTest, StatementOverSeveralLinesAndAfterAContinuation) {
    // The item name OLD-1 is to be replaced while the literal 'OLD-1' stays.
    cb("A.cpy", "       05  OLD-1 PIC X(4) VALUE 'OLD-1'.\n");
    // The continued literal shifts every offset of the joined text that
    // the scanner reads; the splice must still land on the statement.
    const std::string program = "       01  X PIC X(60) VALUE 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
                                "      -    'BBBB'.\n"
                                "       01  G.\n"
                                "           COPY A\n"
                                "               REPLACING ==OLD-1== BY ==NEW-1==.\n"
                                "       01  Y PIC X.\n";
    CopybookExpansion r = expand(program);
    EXPECT_EQ(r.expanded_source,
              "       01  X PIC X(60) VALUE 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
              "      -    'BBBB'.\n"
              "       01  G.\n"
              "       05  NEW-1 PIC X(4) VALUE 'OLD-1'.\n"
              "       01  Y PIC X.\n");
}

TEST_F(ExpansionTest, LineBreaksAtTheEnd) {
    cb("A.cpy", "       05  A1 PIC X.\n");
    // The copybook's last line end and the one after the statement must not both appear. A program
    // with no final line end gets none, a blank line after the statement is kept, and CRLF becomes
    // LF once something has been spliced.
    EXPECT_EQ(expand("       COPY A.\n").expanded_source, "       05  A1 PIC X.\n");
    EXPECT_EQ(expand("       COPY A.\n\n").expanded_source, "       05  A1 PIC X.\n\n");
    EXPECT_EQ(expand("       COPY A.").expanded_source, "       05  A1 PIC X.");
    EXPECT_EQ(expand("       01  G.\r\n       COPY A.\r\n       01  H.\r\n").expanded_source,
              "       01  G.\n       05  A1 PIC X.\n       01  H.\n");
}

TEST_F(ExpansionTest, LocationMapOnlyWhenAskedFor) {
    cb("A.cpy", "       05  A1 PIC X.\n");
    EXPECT_FALSE(expand("       COPY A.\n").source_location_map.has_value());
    ExpansionOptions o;
    o.preserve_source_locations = true;
    CopybookExpansion r = expand("       01  G.\n       COPY A.\n", o);
    ASSERT_TRUE(r.source_location_map.has_value());
    EXPECT_EQ(*r.source_location_map,
              (std::vector<SourceMapEntry>{{1, "<main>", 1}, {2, dir.at("A.cpy"), 1}}));
    EXPECT_EQ(r.to_dict()["source_location_map"][1].dump(),
              R"({"line":2,"source_file":")" + dir.at("A.cpy") + R"(","original_line":1})");
}

TEST_F(ExpansionTest, SymbolsWithoutConditionalProcessingDoNothing) {
    cb("A.cpy", "       >>IF DEBUG DEFINED\n       05  DBG PIC X.\n       >>END-IF\n");
    ExpansionOptions o;
    // The table defines OTHER and not DEBUG, so once conditionals are processed the DEBUG block is
    // left out.
    o.defined_symbols = SymbolTable{{"OTHER", "TRUE"}};
    CopybookExpansion r = expand("       COPY A.\n", o);
    EXPECT_NE(r.expanded_source.find("DBG"), std::string::npos);
    EXPECT_NE(r.expanded_source.find(">>IF"), std::string::npos);
    o.process_conditionals = true;
    r = expand("       COPY A.\n", o);
    EXPECT_EQ(r.expanded_source.find("DBG"), std::string::npos);
    EXPECT_EQ(r.expanded_source.find(">>IF"), std::string::npos);
    EXPECT_EQ(split_lines(r.expanded_source).size(), 3u);  // directive lines blanked, not removed
}

TEST_F(ExpansionTest, ConditionalWarningsComeFirstAndAreNotRepeated) {
    cb("A.cpy", "       05  A1 PIC X.\n       >>END-IF\n");
    ExpansionOptions o;
    o.process_conditionals = true;
    // Three sources of warnings are mixed on purpose: a stray >>ELSE, a COPY without its period
    // and a stray >>END-IF in the copybook. Their order in the list shows the order of the passes.
    CopybookExpansion r = expand("       >>ELSE\n       COPY A.\n       COPY NOPERIOD\n", o);
    ASSERT_EQ(r.statistics.warnings.size(), 3u);
    EXPECT_NE(r.statistics.warnings[0].find(">>ELSE"), std::string::npos);      // the program's conditionals
    EXPECT_NE(r.statistics.warnings[1].find("NOPERIOD"), std::string::npos);    // the program's scan
    EXPECT_NE(r.statistics.warnings[2].find(">>END-IF"), std::string::npos);    // the copybook's conditionals
    // Conditional compilation blanks its directives: a second pass over the
    // processed text, as the expand command makes, adds no warning.
    const std::string once = preprocess_conditional_compilation("       >>ELSE\n       COPY A.\n", {});
    std::vector<std::string> w;
    EXPECT_EQ(preprocess_conditional_compilation(once, {}, &w), once);
    EXPECT_TRUE(w.empty());
}

TEST_F(ExpansionTest, GivenResolverSuppliesTheLimits) {
    cb("L1.cpy", "       COPY L2.\n");
    cb("L2.cpy", "       COPY L3.\n");
    cb("L3.cpy", "       05  X PIC X.\n");
    CopybookSearchPath c;
    c.directories = {dir.path()};
    // The chain L1, L2, L3 is three deep. The options would allow 100, so the error shows that the
    // resolver's own limit of 2 is the one applied.
    c.max_nesting_depth = 2;
    PathResolver resolver(c);
    ExpansionOptions o;
    o.max_nesting_depth = 100;
    // The options hold a plain pointer, so the resolver has to outlive the expansion call.
    o.path_resolver = &resolver;
    EXPECT_THROW(expand_copybooks("       COPY L1.\n", {}, o), NestingDepthError);
    c.max_nesting_depth = 3;
    // With the limit equal to the depth of the chain, the same program expands. The directory list
    // in the call is empty, so the copybooks are found through the resolver.
    PathResolver deeper(c);
    o.path_resolver = &deeper;
    EXPECT_EQ(expand_copybooks("       COPY L1.\n", {}, o).max_depth_reached, 3);
}

TEST_F(ExpansionTest, Defaults) {
    const ExpansionOptions o;
    EXPECT_EQ(o.max_nesting_depth, 100);
    EXPECT_TRUE(o.validate_content);
    EXPECT_FALSE(o.validate_levels);
    EXPECT_FALSE(o.process_conditionals);
    EXPECT_FALSE(o.preserve_source_locations);
    // Under "replace" an undecodable byte leads to a warning; under "strict" it is an
    // EncodingError.
    EXPECT_EQ(o.encoding_errors, "replace");
    EXPECT_FALSE(o.free_form);
    EXPECT_EQ(o.max_file_size, MAX_COPYBOOK_SIZE_BYTES);
    EXPECT_EQ(o.max_total_size, MAX_TOTAL_EXPANSION_BYTES);
}

// ------------------------------------------------------------------ guards

TEST_F(ExpansionTest, NestingLimitZeroAndNegative) {
    cb("A.cpy", "       05  A1 PIC X.\n");
    ExpansionOptions o;
    // A copybook named by the program is at depth 1, which is already over a limit of 0.
    o.max_nesting_depth = 0;
    try {
        expand("       COPY A.\n", o);
        FAIL();
    } catch (const NestingDepthError& e) {
        EXPECT_EQ(e.depth(), 1);
        EXPECT_EQ(e.max_depth(), 0);
        EXPECT_STREQ(e.what(), "Copybook nesting depth 1 exceeds the maximum of 0");
    }
    // The copybook was read before the guard: it is in the content cache.
    EXPECT_EQ(get_file_cache_stats().misses, 1);
    // The program itself counts as depth 0 and exceeds -1, so even the text without a COPY has to
    // fail.
    o.max_nesting_depth = -1;
    for (const char* program : {"       COPY A.\n", "       01  X PIC X.\n"}) {
        try {
            expand(program, o);
            FAIL();
        } catch (const NestingDepthError& e) {
            EXPECT_EQ(e.depth(), 0);
            EXPECT_EQ(e.max_depth(), -1);
        }
    }
}

TEST_F(ExpansionTest, ChainAsDeepAsTheLimitExpandsOneMoreFails) {
    // C1 to C4 each copy the next one and C5 holds the data, which puts C5 at depth 5. A limit of
    // 5 just admits it, and a limit of 4 fails on reaching it.
    for (int i = 1; i <= 5; ++i)
        cb("C" + std::to_string(i) + ".cpy",
           i < 5 ? "       COPY C" + std::to_string(i + 1) + ".\n" : std::string("       05  LEAF PIC X.\n"));
    ExpansionOptions o;
    o.max_nesting_depth = 5;
    CopybookExpansion r = expand("       COPY C1.\n", o);
    EXPECT_EQ(r.max_depth_reached, 5);
    EXPECT_EQ(r.expanded_source, "       05  LEAF PIC X.\n");
    o.max_nesting_depth = 4;
    try {
        expand("       COPY C1.\n", o);
        FAIL();
    } catch (const NestingDepthError& e) {
        EXPECT_EQ(e.depth(), 5);
        EXPECT_EQ(e.max_depth(), 4);
    }
}

TEST_F(ExpansionTest, CircularReferences) {
    const std::string a = cb("A.cpy", "       COPY A.\n");
    try {
        expand("       COPY A.\n");
        FAIL();
    } catch (const CircularReferenceError& e) {
        // The chain runs from the program to the second meeting with the open copybook, so that
        // path stands in it twice.
        EXPECT_EQ(e.chain(), (std::vector<std::string>{"<main>", a, a}));
        EXPECT_EQ(std::string(e.what()), "Circular copybook reference: <main> -> " + a + " -> " + a);
    }
    // The cycle may close through another copybook: M opens N, and N asks for M while M is still
    // open.
    const std::string m = cb("M.cpy", "       COPY N.\n"), n = cb("N.cpy", "       05 X PIC X.\n       COPY M.\n");
    try {
        expand("       COPY M.\n");
        FAIL();
    } catch (const CircularReferenceError& e) {
        EXPECT_EQ(e.chain(), (std::vector<std::string>{"<main>", m, n, m}));
    }
}

TEST_F(ExpansionTest, DeepChainOfDistinctCopybooksNeedsNoDeepStack) {
    // D0 to D3000 are 3,001 copybooks in one chain. The deepest is at depth 3,001, and the file
    // count is 3,002 with the program. Expansion that recursed on the call stack at each level
    // would risk exhausting it here.
    const int depth = 3000;
    for (int i = 0; i < depth; ++i)
        cb("D" + std::to_string(i) + ".cpy", "       COPY D" + std::to_string(i + 1) + ".\n");
    cb("D" + std::to_string(depth) + ".cpy", "       05  BOTTOM PIC X.\n");
    ExpansionOptions o;
    o.max_nesting_depth = depth + 10;
    CopybookExpansion r = expand("       COPY D0.\n", o);
    EXPECT_EQ(r.max_depth_reached, depth + 1);
    EXPECT_EQ(r.expanded_source, "       05  BOTTOM PIC X.\n");
    EXPECT_EQ(r.statistics.file_count, depth + 2);
}

TEST_F(ExpansionTest, SameCopybookSideBySideWithOtherReplacingIsNoCycle) {
    cb("OUTER.cpy", "       05  :P:-A PIC X.\n       COPY INNER.\n");
    cb("INNER.cpy", "       05  INNER-ITEM PIC X.\n");
    // OUTER and INNER are both used twice, but the first use is closed before the other begins.
    // The cycle check must look at open copybooks, not at those seen before.
    CopybookExpansion r = expand("       COPY OUTER REPLACING ==:P:== BY ==ONE==.\n"
                                 "       COPY OUTER REPLACING ==:P:== BY ==TWO==.\n");
    EXPECT_EQ(r.expanded_source,
              "       05  ONE-A PIC X.\n       05  INNER-ITEM PIC X.\n"
              "       05  TWO-A PIC X.\n       05  INNER-ITEM PIC X.\n");
    EXPECT_EQ(r.max_depth_reached, 2);
}

TEST_F(ExpansionTest, RepeatedCopyIsReadOnceAndCountedTwice) {
    const std::string raw = "000010 01  A-REC PIC X.                                                  SEQ\n";
    const std::string a = cb("A.cpy", raw);
    CopybookExpansion r = expand("       COPY A.\n       COPY A.\n");
    EXPECT_EQ(r.included_copybooks, std::vector<std::string>{a});
    EXPECT_EQ(get_file_cache_stats().misses, 1);
    // Zero hits tell the two caches apart: had the second statement gone back to the reader, it
    // would have counted as a hit.
    EXPECT_EQ(get_file_cache_stats().hits, 0);  // the second one came from the expansion's own cache
    // The first use adds the size of the raw file, the repeated one the size of the text kept in
    // the cache, which has lost its sequence number and the SEQ at the end. The two program lines
    // take 15 bytes each, hence 30.
    const std::string expanded = strip_sequence_area(raw);  // the cached, stripped text
    const std::int64_t program = 30;
    EXPECT_EQ(r.statistics.total_bytes_processed,
              program + static_cast<std::int64_t>(raw.size()) + static_cast<std::int64_t>(expanded.size()));
    EXPECT_EQ(r.statistics.file_count, 2);
}

// The clauses are part of the cache key, so the three statements are three separate expansions.
// Each asks the reader for the file: one miss, then two hits.
TEST_F(ExpansionTest, DifferentReplacingExpandsTwice) {
    cb("A.cpy", "       05  X-FIELD PIC X.\n");
    CopybookExpansion r = expand("       COPY A REPLACING ==X-FIELD== BY ==Y-FIELD==.\n"
                                 "       COPY A REPLACING ==X-FIELD== BY ==Z-FIELD==.\n       COPY A.\n");
    EXPECT_EQ(r.expanded_source,
              "       05  Y-FIELD PIC X.\n       05  Z-FIELD PIC X.\n       05  X-FIELD PIC X.\n");
    EXPECT_EQ(get_file_cache_stats().misses, 1);
    EXPECT_EQ(get_file_cache_stats().hits, 2);
}

TEST_F(ExpansionTest, IncludedOrderIsTheOrderOfFirstReading) {
    const std::string a = cb("A.cpy", "       COPY D.\n");
    const std::string b = cb("B.cpy", "       05  B1 PIC X.\n");
    const std::string d = cb("D.cpy", "       05  D1 PIC X.\n");
    CopybookExpansion r = expand("       COPY A.\n       COPY B.\n");
    // B stands last and is read first, then A, and D when A's own text is expanded. The order of
    // the expanded text is not affected.
    EXPECT_EQ(r.included_copybooks, (std::vector<std::string>{b, a, d}));
    EXPECT_EQ(r.expanded_source, "       05  D1 PIC X.\n       05  B1 PIC X.\n");
}

TEST_F(ExpansionTest, TotalSizeLimit) {
    const std::string text = "       05  A1 PIC X.\n";  // 21 bytes
    cb("A.cpy", text);
    cb("B.cpy", text);
    ExpansionOptions o;
    // Two copybooks of 21 bytes make 42, and reaching the limit exactly is allowed. The 30 bytes
    // of the program do not count here, though they do count in total_bytes_processed.
    o.max_total_size = 42;
    EXPECT_NO_THROW(expand("       COPY A.\n       COPY B.\n", o));
    o.max_total_size = 41;
    try {
        expand("       COPY A.\n       COPY B.\n", o);
        FAIL();
    } catch (const TotalExpansionSizeExceededError& e) {
        EXPECT_EQ(e.total_bytes(), 42);
        EXPECT_EQ(e.max_bytes(), 41);
    }
}

TEST_F(ExpansionTest, SizesAreUtf8Bytes) {
    // The replace call leaves an empty string, so the file holds just the ten two-byte characters:
    // 20 bytes, not 10. The program adds 15.
    cb("E.cpy", std::string(10, '\0').replace(0, 10, "") + [] {
        std::string s;
        for (int i = 0; i < 10; ++i) s += "\xC3\xA9";
        return s;
    }());
    ExpansionOptions o;
    o.validate_content = false;
    CopybookExpansion r = expand("       COPY E.\n", o);
    EXPECT_EQ(r.statistics.total_bytes_processed, 15 + 20);
}

TEST_F(ExpansionTest, CacheHitReportsOneLevelBelowItsText) {
    cb("OUT.cpy", "       COPY MID.\n");
    cb("MID.cpy", "       COPY LEAF.\n");
    cb("LEAF.cpy", "       05  L PIC X.\n");
    ExpansionOptions o;
    o.max_nesting_depth = 3;
    // The later COPY OUT expands to depth 3; the earlier one is a hit and
    // reports depth 1, and the limit is not applied to the cached text.
    CopybookExpansion r = expand("       COPY OUT.\n       COPY OUT.\n", o);
    // The result is the larger of the two reports, 3 from the full expansion and 1 from the hit.
    EXPECT_EQ(r.max_depth_reached, 3);
    EXPECT_EQ(r.expanded_source, "       05  L PIC X.\n       05  L PIC X.\n");
}

TEST_F(ExpansionTest, ReplacingRewritesNestedCopyNamesButNotTheirText) {
    // The clause acts on HOLDER's text before its COPY is resolved, so COPY OLD becomes COPY NEW
    // and OLD.cpy is not used. NEW.cpy comes in afterwards and keeps its own OLD. OLD-FIELD is a
    // different word and does not match.
    cb("HOLDER.cpy", "       COPY OLD.\n       05  OLD-FIELD PIC X.\n");
    cb("NEW.cpy", "       05  OLD-INSIDE-NEW PIC X.\n       05  OLD PIC X.\n");
    cb("OLD.cpy", "       05  WRONG PIC X.\n");
    CopybookExpansion r = expand("       COPY HOLDER REPLACING ==OLD== BY ==NEW==.\n");
    EXPECT_EQ(r.expanded_source,
              "       05  OLD-INSIDE-NEW PIC X.\n       05  OLD PIC X.\n       05  OLD-FIELD PIC X.\n");
}

TEST_F(ExpansionTest, LevelCheckSeesTheTextBeforeItsOwnStatement) {
    cb("SUB.cpy", "       05  S1 PIC X.\n");
    ExpansionOptions o;
    o.validate_levels = true;
    // The later statement is checked (the earlier one is a cache hit) and
    // sees the text before itself, which holds a data entry, not the text
    // before the first statement of the same wording.
    CopybookExpansion r = expand("       COPY SUB.\n       01  G.\n       COPY SUB.\n", o);
    EXPECT_TRUE(r.statistics.warnings.empty());
    // Now the sole statement opens the program. The 01 entry follows it, and text after a
    // statement does not count as preceding it.
    r = expand("       COPY SUB.\n       01  G.\n", o);
    ASSERT_EQ(r.statistics.warnings.size(), 1u);
    EXPECT_EQ(r.statistics.warnings[0],
              "Copybook '" + dir.at("SUB.cpy") + "' starts at level 05 but no data entry precedes its COPY statement");
}

TEST_F(ExpansionTest, MultiLineReplacementKeepsTheLineMap) {
    cb("A.cpy", "       05  :X: PIC X.\n       05  LAST PIC X.\n");
    ExpansionOptions o;
    o.preserve_source_locations = true;
    CopybookExpansion r = expand("       COPY A REPLACING ==:X:== BY ==ONE PIC X.\n       05  TWO==.\n", o);
    EXPECT_EQ(r.expanded_source, "       05  ONE PIC X.\n       05  TWO PIC X.\n       05  LAST PIC X.\n");
    ASSERT_TRUE(r.source_location_map);
    std::vector<std::int64_t> lines;
    for (const SourceMapEntry& e : *r.source_location_map) lines.push_back(e.original_line);
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 1, 2}));
}

TEST_F(ExpansionTest, FreeFormKeepsColumns) {
    cb("FREE.cpy", "01 FREE-REC.\n   05 FREE-FIELD PIC X(80) VALUE 'a literal that runs well past the seventy-second column of a line'.\n");
    ExpansionOptions o;
    // In fixed form the first six columns would be taken as a sequence number and text past column
    // 72 cut off. Here the divisions start in column 1 and the literal runs beyond 72, and both
    // have to stay whole.
    o.free_form = true;
    const std::string program = "IDENTIFICATION DIVISION.\nDATA DIVISION.\nCOPY FREE.\nPROCEDURE DIVISION.\n";
    CopybookExpansion r = expand(program, o);
    EXPECT_EQ(r.expanded_source,
              "IDENTIFICATION DIVISION.\nDATA DIVISION.\n01 FREE-REC.\n   05 FREE-FIELD PIC X(80) VALUE 'a literal that "
              "runs well past the seventy-second column of a line'.\nPROCEDURE DIVISION.\n");
}

// ------------------------------------------------------------- bad input

TEST_F(ExpansionTest, BadInputGivesItsError) {
    cb("BAD.cpy", "       05  X PIC X VALUE '\xFF\xFE'.\n");
    dir.mkdir("ADIR");
    const std::string big = cb("BIG.cpy", "");
    // Extends the empty file to 100,000,000 bytes without writing them, enough to go over the
    // default size limit.
    ASSERT_EQ(::truncate(big.c_str(), 100LL * 1000 * 1000), 0);

    // A name that matches nothing is reported as not found. A directory, an oversized file and a
    // path that leads outside the search directory are rejected instead.
    EXPECT_THROW(expand("       COPY MISSING.\n"), CopybookNotFoundError);
    EXPECT_THROW(expand("       COPY ADIR.\n"), CopybookPathRejectedError);
    EXPECT_THROW(expand("       COPY BIG.\n"), CopybookPathRejectedError);
    EXPECT_THROW(expand("       COPY '../../../etc/passwd'.\n"), CopybookPathRejectedError);
    EXPECT_THROW(expand("       COPY '/etc/passwd'.\n"), CopybookPathRejectedError);
    ExpansionOptions strict;
    strict.encoding = "utf-8";
    strict.encoding_errors = "strict";
    try {
        expand("       COPY BAD.\n", strict);
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.path(), dir.at("BAD.cpy"));
        // Offset 26 is the 0xFF itself: seven blanks and the 19 characters of "05  X PIC X VALUE
        // '" come before it.
        EXPECT_EQ(e.message().rfind("Cannot decode byte 0xff at offset 26 as utf-8: invalid start byte", 0), 0u)
            << e.message();
    }
    // Under replacement the same copybook expands with one warning.
    ExpansionOptions replace;
    replace.encoding = "utf-8";
    CopybookExpansion r = expand("       COPY BAD.\n", replace);
    ASSERT_EQ(r.statistics.warnings.size(), 1u);
    // Both bytes of the literal, FF and FE, are undecodable and are counted separately, but they
    // share one warning.
    EXPECT_EQ(r.statistics.warnings[0].rfind("Lossy decode of '" + dir.at("BAD.cpy") + "' as utf-8: 2 byte(s)", 0), 0u);
}

TEST_F(ExpansionTest, BinaryCopybookIsWarnedAbout) {
    std::string junk;
    // 37 is odd, so the bytes run through all 256 values, control characters among them.
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 37) % 256));
    cb("JUNK.cpy", junk);
    CopybookExpansion r = expand("       COPY JUNK.\n");
    bool control_warning = false;
    // Other warnings may come with it, so one match anywhere in the list is enough.
    for (const std::string& w : r.statistics.warnings) control_warning |= w.find("control character") != std::string::npos;
    EXPECT_TRUE(control_warning);
    cb("EMPTY.cpy", "");
    r = expand("       01  G.\n       COPY EMPTY.\n       01  H.\n");
    // An empty copybook leaves an empty line where its statement stood; the lines around it do not
    // close up.
    EXPECT_EQ(r.expanded_source, "       01  G.\n\n       01  H.\n");
    EXPECT_EQ(r.statistics.warnings, std::vector<std::string>{"Copybook '" + dir.at("EMPTY.cpy") + "' is empty"});
}

}  // namespace
