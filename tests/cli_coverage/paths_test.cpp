/*
 * Pins the text form that path_text gives a typed path, with a table of inputs and the default
 * artifact name.
 */
#include "cli/coverage/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trellan::cli::coverage {
namespace {

TEST(PathText, DropsWhatDoesNotChangeThePath) {
    struct Case {
        const char* typed;
        const char* text;
    };
    // Empty and "." segments and trailing slashes go, but a leading slash stays. ".." is kept,
    // since a/.. need not be the starting directory when a is a symbolic link.
    const std::vector<Case> cases = {
        {"io-coverage.json", "io-coverage.json"},
        {"./io-coverage.json", "io-coverage.json"},
        {"a//b", "a/b"},
        {"a/./b/", "a/b"},
        {"a/b///", "a/b"},
        {"../a/../b", "../a/../b"},
        {"..", ".."},
        {"", "."},
        {".", "."},
        {"./", "."},
        {"./.", "."},
        {"/", "/"},
        {"//", "/"},
        {"/./x", "/x"},
        {"///x//y", "/x/y"},
        {"dir/\u00e9t\u00e9.json", "dir/\u00e9t\u00e9.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(path_text(c.typed), c.text) << "typed: '" << c.typed << "'";
}

TEST(PathText, TheDefaultArtifactIsItsOwnTextForm) {
    EXPECT_EQ(path_text(kDefaultArtifactPath), "io-coverage.json");
}

}  // namespace
}  // namespace trellan::cli::coverage
