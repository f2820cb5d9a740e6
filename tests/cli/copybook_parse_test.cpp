/*
 * Checks how command-line arguments become copybook expansion settings. The helper fills an Args
 * by hand, parse_defines turns its "define" words into symbols, and copybook_expansion_settings
 * combines both.
 */
#include "cli/copybook_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/source_reader.h"

namespace trellan::cli {
namespace {

Args args_with(std::vector<std::string> dirs, std::vector<std::string> defines, bool free_form) {
    Args a;
    a.set("copybook_path", std::move(dirs));
    a.set("define", std::move(defines));
    a.set("free_form", free_form);
    return a;
}

TEST(CopybookParse, SymbolsReachTheCopybooksToo) {
    const Args a = args_with({"c1", "c2"}, {"DEBUG", "LEVEL=2"}, false);
    EXPECT_EQ(copybook_directories(a), (std::vector<std::string>{"c1", "c2"}));
    // A bare DEBUG gets the value "TRUE", while "LEVEL=2" splits at the equals sign into LEVEL and
    // "2".
    const auto symbols = parse_defines(a.list("define"));
    const parsers::ExpansionParseSettings s = copybook_expansion_settings(a, symbols);
    EXPECT_TRUE(s.process_conditionals);
    // Must stop the test on failure, because the next check dereferences defined_symbols.
    ASSERT_TRUE(s.defined_symbols);
    EXPECT_EQ(*s.defined_symbols, (preprocess::SymbolTable{{"DEBUG", "TRUE"}, {"LEVEL", "2"}}));
    EXPECT_FALSE(s.free_form);
    EXPECT_EQ(s.max_nesting_depth, 100);
}

TEST(CopybookParse, WithoutSymbolsNoConditionalProcessing) {
    const Args a = args_with({"c"}, {}, true);
    // An empty define list leaves defined_symbols unset, not set to an empty table, and
    // conditional processing stays off.
    const parsers::ExpansionParseSettings s = copybook_expansion_settings(a, parse_defines(a.list("define")));
    EXPECT_FALSE(s.process_conditionals);
    EXPECT_FALSE(s.defined_symbols);
    EXPECT_TRUE(s.free_form);
    EXPECT_TRUE(copybook_directories(Args()).empty());
}

}  // namespace
}  // namespace trellan::cli
