#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "preprocess/parse_with_expansion.h"

using namespace trellan::preprocess;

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
    merge_expansion_warnings(warnings, {"W1", "W2", "W1"});
    EXPECT_EQ(warnings, (std::vector<std::string>{"W2", "W1"}));
    std::vector<std::string> none;
    merge_expansion_warnings(none, {});
    EXPECT_TRUE(none.empty());
}

TEST(ParseWithExpansion, SourceWithoutCopyReachesTheParserUnchanged) {
    const std::string source = "000100 IDENTIFICATION DIVISION.\n000200     COPY NOPERIOD\n";
    FakeParser parser;
    parser.own_warnings = {"parser says"};
    FakeResult r = parse_with_expansion(source, "prog.cbl", {}, {}, parser);
    EXPECT_EQ(r.source, source);
    EXPECT_EQ(r.filename, "prog.cbl");
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0], "parser says");
    EXPECT_NE(r.warnings[1].find("NOPERIOD"), std::string::npos);
}

TEST(ParseWithExpansion, ExpandedTextAndSettingsReachTheirPlaces) {
    clear_file_cache();
    trellan_test::ScratchDir dir;
    dir.write("A.cpy", "       >>IF X DEFINED\n       01  A PIC X.\n       >>END-IF\n");
    ExpansionParseSettings s;
    s.process_conditionals = true;
    s.defined_symbols = SymbolTable{{"X", "TRUE"}};
    FakeParser parser;
    FakeResult r = parse_with_expansion("       COPY A.\n", "p.cbl", {dir.path()}, s, parser);
    EXPECT_EQ(r.source, "                     \n       01  A PIC X.\n               \n");
    s.max_nesting_depth = 0;
    EXPECT_THROW(parse_with_expansion("       COPY A.\n", "p.cbl", {dir.path()}, s, parser), NestingDepthError);
    // The reference format reaches the expansion: free-form text is not cut.
    dir.write("B.cpy", "01 B PIC X.\n");
    s.max_nesting_depth = 100;
    r = parse_with_expansion("       COPY B.\n", "p.cbl", {dir.path()}, s, parser);
    EXPECT_EQ(r.source, "      IC X.\n");
    s.free_form = true;
    r = parse_with_expansion("COPY B.\n", "p.cbl", {dir.path()}, s, parser);
    EXPECT_EQ(r.source, "01 B PIC X.\n");
}

TEST(ParseWithExpansion, FailuresComeBeforeTheParser) {
    trellan_test::ScratchDir dir;
    dir.write("A.cpy", "       COPY B.\n");
    dir.write("B.cpy", "       COPY A.\n");
    FakeParser parser;
    EXPECT_THROW(parse_with_expansion("       COPY A.\n", "p.cbl", {dir.path()}, {}, parser), CircularReferenceError);
    EXPECT_THROW(parse_with_expansion("       COPY GONE.\n", "p.cbl", {dir.path()}, {}, parser), CopybookNotFoundError);
    EXPECT_EQ(parser.calls, 0);
}

}  // namespace
