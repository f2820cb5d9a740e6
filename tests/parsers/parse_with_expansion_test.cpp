/*
 * Checks the route that expands COPY statements first and hands the resulting text to a parser.
 * The early tests pass in a fake parser that returns the text it received, which shows the
 * expansion on its own; the later ones use the real parser and look at the tree, the line count,
 * the warnings and the locations. Expansion failures leave as exceptions, while its warnings are
 * added behind the parser's. Several tests clear the file cache first, so that copybooks read by
 * an earlier test cannot answer for theirs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "parsers/parse_with_expansion.h"
#include "models/data_item.h"
#include "platform/files.h"

#include <algorithm>

using namespace trellan::preprocess;
using namespace trellan::parsers;

namespace {

// A stand-in parser that records what it was given.
struct FakeResult {
    std::string source;
    std::string filename;
    std::vector<std::string> warnings;
};

struct FakeParser {
    std::vector<std::string> own_warnings;
    int calls = 0;
    FakeResult operator()(std::string source, const std::string& filename) {
        ++calls;
        return FakeResult{std::move(source), filename, own_warnings};
    }
};

TEST(MergeExpansionWarnings, NewTextsOnceAfterTheParsers) {
    std::vector<std::string> warnings{"W2"};
    // W2 is already present and is not repeated; W1 comes twice but is added once, behind the
    // existing entry, giving W2, W1.
    merge_expansion_warnings(warnings, {"W1", "W2", "W1"});
    EXPECT_EQ(warnings, (std::vector<std::string>{"W2", "W1"}));
    std::vector<std::string> none;
    merge_expansion_warnings(none, {});
    EXPECT_TRUE(none.empty());
}

TEST(ParseWithExpansion, SourceWithoutCopyReachesTheParserUnchanged) {
    // The COPY has no closing period, so it is not a complete statement: the text passes through
    // as it is, no copybook is looked up, and a warning names the member.
    const std::string source = "000100 IDENTIFICATION DIVISION.\n000200     COPY NOPERIOD\n";
    FakeParser parser;
    parser.own_warnings = {"parser says"};
    FakeResult r = parse_with_expansion(source, "prog.cbl", {}, {}, parser);
    EXPECT_EQ(r.source, source);
    EXPECT_EQ(r.filename, "prog.cbl");
    ASSERT_EQ(r.warnings.size(), 2u);
    // The order matters to callers: the parser's own warnings first, the expansion's after them.
    EXPECT_EQ(r.warnings[0], "parser says");
    EXPECT_NE(r.warnings[1].find("NOPERIOD"), std::string::npos);
}

TEST(ParseWithExpansion, ExpandedTextAndSettingsReachTheirPlaces) {
    clear_file_cache();
    trellan_test::ScratchDir dir;
    dir.write("A.cpy", "       >>IF X DEFINED\n       01  A PIC X.\n       >>END-IF\n");
    ExpansionParseSettings s;
    s.process_conditionals = true;
    // With X defined the condition holds, so the data item between the two directives is kept.
    s.defined_symbols = SymbolTable{{"X", "TRUE"}};
    FakeParser parser;
    FakeResult r = parse_with_expansion("       COPY A.\n", "p.cbl", {dir.path()}, s, parser);
    // Directive lines turn into spaces of the same width, 21 for the IF line and 15 for the END-IF
    // line, so the copybook's three lines stay three.
    EXPECT_EQ(r.source, "                     \n       01  A PIC X.\n               \n");
    // A limit of 0 refuses even a COPY that stands directly in the program, with no nesting inside
    // the copybook.
    s.max_nesting_depth = 0;
    EXPECT_THROW(parse_with_expansion("       COPY A.\n", "p.cbl", {dir.path()}, s, parser), NestingDepthError);
    // The reference format reaches the expansion: free-form text is not cut.
    dir.write("B.cpy", "01 B PIC X.\n");
    s.max_nesting_depth = 100;
    r = parse_with_expansion("       COPY B.\n", "p.cbl", {dir.path()}, s, parser);
    // In fixed format columns 1-6 are the sequence area. Here they hold "01 B P", which becomes
    // six spaces, and only "IC X." survives.
    EXPECT_EQ(r.source, "      IC X.\n");
    s.free_form = true;
    r = parse_with_expansion("COPY B.\n", "p.cbl", {dir.path()}, s, parser);
    EXPECT_EQ(r.source, "01 B PIC X.\n");
}

TEST(ParseWithExpansion, FailuresComeBeforeTheParser) {
    trellan_test::ScratchDir dir;
    // Each copybook copies the other, so the cycle closes only at the second level, not inside a
    // single file.
    dir.write("A.cpy", "       COPY B.\n");
    dir.write("B.cpy", "       COPY A.\n");
    FakeParser parser;
    EXPECT_THROW(parse_with_expansion("       COPY A.\n", "p.cbl", {dir.path()}, {}, parser), CircularReferenceError);
    EXPECT_THROW(parse_with_expansion("       COPY GONE.\n", "p.cbl", {dir.path()}, {}, parser), CopybookNotFoundError);
    EXPECT_EQ(parser.calls, 0);
}

}  // namespace

namespace {

using trellan::parsers::ParserOptions;

std::vector<std::string> item_names(const trellan::models::CobolProgram& p) {
    std::vector<std::string> names;
    // Writes each item as name/level, for example CUST-ID/5, so that one comparison covers names,
    // levels and order.
    for (const auto* item : p.get_data_items()) names.push_back(item->name + "/" + std::to_string(item->level));
    return names;
}

// Nested copybooks with REPLACING at two levels, a copybook in EBCDIC and
// one in UTF-16, through the parser.
TEST(ParseCobolWithExpansion, FixtureProgramParsesIntoItsTree) {
    clear_file_cache();
    const std::string data = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks";
    const std::string source = trellan::platform::read_file(data + "/program.cbl");
    trellan::parsers::ParseResult r = parse_cobol_with_expansion(source, "program.cbl", {data + "/copy"});
    ASSERT_TRUE(r.ast) << r.errors_text();
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    EXPECT_EQ(r.ast->program_name, "CBFIXT");
    // The parser read the expanded text: 21 lines against the program's 13.
    ASSERT_TRUE(r.statistics);
    EXPECT_EQ(r.statistics->lines_processed, 21);
    // The same source without expansion is the control: it shows that the extra lines and items
    // come from the copybooks.
    trellan::parsers::ParseResult plain = trellan::parsers::parse_cobol(source, ParserOptions{.filename = "program.cbl", .line_map = nullptr, .reading = {}});
    ASSERT_TRUE(plain.ast);
    EXPECT_EQ(plain.statistics->lines_processed, 13);
    EXPECT_EQ(item_names(*r.ast),
              // get_data_items: the top-level items first, then each one's subordinates.
              (std::vector<std::string>{"CUST-RECORD/1", "EBC-RECORD/1", "U16-RECORD/1", "WS-GREETING/1",
                                        "CUST-ID/5", "CUST-NAME/5", "CUST-ADDR/5", "CUST-ADDR-STREET/10",
                                        "CUST-ADDR-CITY/10", "EBC-CODE/5", "EBC-AMOUNT/5", "U16-TEXT/5"}));
    // Without the directories the COPY statements are blanked, not expanded.
    EXPECT_EQ(item_names(*plain.ast), std::vector<std::string>{"WS-GREETING/1"});
}

TEST(ParseCobolWithExpansion, WarningsAndFailures) {
    clear_file_cache();
    trellan_test::ScratchDir dir;
    // Used only by the failure check further down; the program below never copies it.
    dir.write("SELF.cpy", "       COPY SELF.\n");
    const std::string program = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. W.\n       DATA DIVISION.\n"
                                "       WORKING-STORAGE SECTION.\n       01  X PIC X.\n       COPY NOPERIOD\n";
    trellan::parsers::ParseResult r = parse_cobol_with_expansion(program, "w.cbl", {dir.path()});
    ASSERT_FALSE(r.warnings.empty());
    // Looking at the last entry checks the order too: an expansion warning placed before the
    // parser's would fail here.
    EXPECT_NE(r.warnings.back().find("NOPERIOD"), std::string::npos);
    // The expansion's text appears once, after the parser's own warnings.
    EXPECT_EQ(std::count(r.warnings.begin(), r.warnings.end(), r.warnings.back()), 1);
    // Parse errors come back inside the result, but a failed expansion throws through this call,
    // so a caller has to handle both.
    EXPECT_THROW(parse_cobol_with_expansion("       COPY SELF.\n", "s.cbl", {dir.path()}), CircularReferenceError);
    EXPECT_THROW(parse_cobol_with_expansion("       COPY NONE.\n", "s.cbl", {dir.path()}), CopybookNotFoundError);
}

}  // namespace

// Tokens, nodes and messages of copybook text name the copybook and its
// line; the program's own text keeps its lines and names no file.
TEST(ParseCobolWithExpansion, LocationsNameTheFileAndLine) {
    clear_file_cache();
    trellan_test::ScratchDir dir;
    // Three lines that replace the single COPY line, so whatever follows in the program moves down
    // by two in the expanded text.
    dir.write("REC.cpy", "       01  REC.\n           05  REC-A PIC X.\n           05  REC-B PIC X(3).\n");
    const std::string program = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. L.\n       DATA DIVISION.\n"
                                "       WORKING-STORAGE SECTION.\n       COPY REC.\n       01  AFTER-REC PIC X.\n"
                                "       PROCEDURE DIVISION.\n           DISPLAY AFTER-REC ~.\n";
    ParseResult r = parse_cobol_with_expansion(program, "l.cbl", {dir.path()});
    ASSERT_TRUE(r.ast);
    const std::string rec = dir.path() + "/REC.cpy";
    std::vector<std::string> seen;
    for (const auto* item : r.ast->get_data_items()) seen.push_back(item->name + "@" + item->location->str());
    EXPECT_EQ(seen, (std::vector<std::string>{"REC@Line 1, Column 8 (length 1) in " + rec,
                                              "AFTER-REC@Line 6, Column 8 (length 1)",
                                              "REC-A@Line 2, Column 12 (length 1) in " + rec,
                                              "REC-B@Line 3, Column 12 (length 1) in " + rec}));
    // The lexical error of the program's own line 8 keeps its text.
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(error_text(r.errors[0]).find("at line 8, column"), std::string::npos) << error_text(r.errors[0]);
    // Without the map the same expanded text reports the expanded lines.
    ParseResult plain = parse_cobol(expand_for_parse(program, {dir.path()}, {}).expanded_source, ParserOptions{});
    ASSERT_TRUE(plain.ast);
    EXPECT_EQ(plain.ast->get_data_items()[1]->location->line, 8);
}

TEST(ParseErrorText, NamesTheCopybookOfItsLine) {
    struct Case {
        trellan::models::ParseError error;
        const char* text;
    };
    const Case cases[] = {
        {trellan::models::ParseError("Bad", 7L, 3L), "Bad at line 7, column 3"},
        {trellan::models::ParseError("Bad", trellan::models::SourceLocation(7, 3, 2, "CUSTREC.cpy")),
         "Bad at line 7 of CUSTREC.cpy, column 3"},
        {trellan::models::ParseError("Bad", 7L), "Bad at line 7"},
        {trellan::models::ParseError("Bad"), "Bad"},
        {trellan::models::ParseError("Bad", trellan::models::SourceLocation(0, 3, 2, "A.cpy")), "Bad"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_text(c.error), c.text);
}
