// The line map of an expanded text: runs, look-ups and message rewriting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copybook_test_support.h"
#include "preprocess/expansion.h"
#include "preprocess/line_map.h"

namespace {

using trellan::models::SourceFile;
using trellan::models::SourceLocation;
using trellan::preprocess::LineMap;
using trellan::preprocess::LineOrigin;

// Program lines 1-2, copybook A lines 1-3, program line 4, copybook B line
// 2 twice (a replacement that added a line), then program lines 5-6.
LineMap sample() {
    const std::vector<LineOrigin> origins = {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 3}, {0, 4},
                                             {2, 2}, {2, 2}, {0, 5}, {0, 6}};
    return LineMap(origins, {SourceFile(), SourceFile("A.cpy"), SourceFile("B.cpy")});
}

TEST(LineMap, RunsAreOnePerStretchOfOneFile) {
    const LineMap map = sample();
    EXPECT_EQ(map.line_count(), 10u);
    // 1-2 program, 3-5 A, 6 program, 7 B, 8 B again (no step), 9-10 program.
    ASSERT_EQ(map.runs().size(), 6u);
    EXPECT_EQ(map.runs()[1].first, 3u);
    EXPECT_EQ(map.runs()[4].first, 8u);
}

TEST(LineMap, EveryLineMapsToItsOrigin) {
    const LineMap map = sample();
    struct Case {
        std::int64_t line;
        SourceFile file;
        std::int64_t origin;
    };
    const Case cases[] = {{1, {}, 1},      {2, {}, 2},      {3, "A.cpy", 1}, {5, "A.cpy", 3},
                          {6, {}, 4},      {7, "B.cpy", 2}, {8, "B.cpy", 2}, {9, {}, 5},
                          {10, {}, 6},     {11, {}, 7},  // past the end: the last run goes on
                          {0, {}, 0},      {-4, {}, -4}};
    LineMap::Cursor ascending(map);
    for (const Case& c : cases) {
        const LineMap::Origin o = map.origin(c.line);
        EXPECT_EQ(o.file, c.file) << c.line;
        EXPECT_EQ(o.line, c.origin) << c.line;
        const LineMap::Origin k = ascending.origin(c.line);
        EXPECT_EQ(k.file, c.file) << c.line;
        EXPECT_EQ(k.line, c.origin) << c.line;
    }
    // A cursor that goes backwards still finds the right run.
    LineMap::Cursor back(map);
    for (std::int64_t line = 10; line >= 1; --line) EXPECT_EQ(back.origin(line).line, map.origin(line).line) << line;
}

TEST(LineMap, RelocateKeepsTheColumnAndLength) {
    const LineMap map = sample();
    SourceLocation loc(4, 12, 5);
    map.relocate(loc);
    EXPECT_EQ(loc, SourceLocation(2, 12, 5, "A.cpy"));
    SourceLocation own(9, 8);
    map.relocate(own);
    EXPECT_EQ(own, SourceLocation(5, 8));
}

TEST(LineMap, MessagesNameTheCopybookLine) {
    const LineMap map = sample();
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"REPLACE statement at line 4 was ignored: x", "REPLACE statement at line 2 of A.cpy was ignored: x"},
        {"Unterminated string literal at line 9, column 12: closed", "Unterminated string literal at line 5, column 12: closed"},
        {"Line 7: continuation line has nothing to continue", "Line 2 of B.cpy: continuation line has nothing to continue"},
        {"a at line 3 and at line 6", "a at line 1 of A.cpy and at line 4"},
        {"no line here", "no line here"},
        {"at line x stays", "at line x stays"},
        {"Line 3 without a colon", "Line 3 without a colon"},
    };
    for (const Case& c : cases) EXPECT_EQ(trellan::preprocess::relocate_message(c.in, map), c.out) << c.in;
}

TEST(LineMap, BuiltOnlyWhenACopybookIsSplicedIn) {
    trellan_test::ScratchDir dir;
    dir.write("A.cpy", "       01  A PIC X.\n       01  B PIC X.\n");
    trellan::preprocess::ExpansionOptions options;
    options.trace_lines = true;
    auto none = trellan::preprocess::expand_copybooks("       01  X PIC X.\n", {dir.path()}, options);
    EXPECT_EQ(none.line_map, nullptr);
    auto x = trellan::preprocess::expand_copybooks("       01  X PIC X.\n       COPY A.\n       01  Y PIC X.\n",
                                                   {dir.path()}, options);
    ASSERT_NE(x.line_map, nullptr);
    EXPECT_EQ(x.line_map->origin(1).line, 1);
    EXPECT_FALSE(x.line_map->origin(1).file.has_value());
    EXPECT_EQ(*x.line_map->origin(3).file, dir.path() + "/A.cpy");
    EXPECT_EQ(x.line_map->origin(3).line, 2);
    EXPECT_EQ(x.line_map->origin(4).line, 3);  // the line after the COPY
    EXPECT_FALSE(x.line_map->origin(4).file.has_value());
    options.trace_lines = false;
    EXPECT_EQ(trellan::preprocess::expand_copybooks("       COPY A.\n", {dir.path()}, options).line_map, nullptr);
}

}  // namespace

namespace {

// The expansion's own messages about a COPY statement quote the line of
// the file it is in, also after joined continuation lines and after lines
// that REPLACING added.
TEST(ExpansionMessages, QuoteTheLineOfTheFile) {
    trellan_test::ScratchDir dir;
    dir.write("A.cpy", "       01  A PIC X.\n");
    dir.write("R.cpy", "       01  R.\n           :MORE:\n           COPY NOPERIOD\n");
    const std::string program = "       01  G PIC X(40) VALUE 'HELLO THERE THIS IS A LONG LITERAL THAT\n"
                                "      -    'GOES ON'.\n"
                                "       COPY A.\n"
                                "       COPY NOPERIOD\n"
                                "       COPY R REPLACING ==:MORE:== BY ==05 R1 PIC X.\n"
                                "                  05 R2 PIC X.==.\n";
    auto x = trellan::preprocess::expand_copybooks(program, {dir.path()});
    std::vector<std::string> lines;
    for (const std::string& w : x.statistics.warnings)
        if (w.find("NOPERIOD") != std::string::npos) lines.push_back(w.substr(0, w.find(" has no")));
    EXPECT_EQ(lines, (std::vector<std::string>{"<main>: COPY NOPERIOD at line 4",
                                               dir.path() + "/R.cpy: COPY NOPERIOD at line 3"}));
}

}  // namespace

namespace {

// Thousands of copies of one copybook: the map keeps one run per copy and
// one per stretch of program text between them, never one per line.
TEST(LineMap, ManyCopiesStayCompact) {
    trellan_test::ScratchDir dir;
    dir.write("A.cpy", "       01  A PIC X.\n       01  B PIC X.\n       01  C PIC X.\n");
    std::string program;
    const int n = 3000;
    for (int i = 0; i < n; ++i) program += "       01  X PIC X.\n       COPY A.\n";
    trellan::preprocess::ExpansionOptions options;
    options.trace_lines = true;
    auto x = trellan::preprocess::expand_copybooks(program, {dir.path()}, options);
    ASSERT_NE(x.line_map, nullptr);
    EXPECT_EQ(x.line_map->line_count(), static_cast<std::size_t>(4 * n));
    EXPECT_EQ(x.line_map->runs().size(), static_cast<std::size_t>(2 * n));
    EXPECT_EQ(x.line_map->files().size(), 2u);
    // The last copy's last line, and the program line before it.
    EXPECT_EQ(x.line_map->origin(4 * n).line, 3);
    EXPECT_EQ(x.line_map->origin(4 * n - 3).line, 2 * n - 1);
    EXPECT_FALSE(x.line_map->origin(4 * n - 3).file.has_value());
}

}  // namespace
