// The path query of the parse subcommand through the real binary: what each
// level yields and every message of a path that does not resolve.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan_test::run_trellan;
using Json = trellan::platform::Json;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";
const std::string kParagraphs = kData + "query_paragraphs.cbl";

struct FailCase {
    const char* label;
    std::string file;
    std::string path;
    std::string message;
};

class PathQueryFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(PathQueryFailure, EndsWithItsMessageAndStatus1) {
    auto r = run_trellan({"parse", GetParam().file, GetParam().path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PathQueryFailure,
    ::testing::Values(
        FailCase{"empty", kParagraphs, " . .. ", "Empty path"},
        FailCase{"too_deep", kParagraphs, "a.b.c.d ",
                 "Path too deep: 'a.b.c.d ' (max 3 components: division.section.paragraph)"},
        FailCase{"no_division", kParagraphs, "proc",
                 "Division 'proc' not found. Available: IDENTIFICATION, ENVIRONMENT, DATA, PROCEDURE"},
        FailCase{"nothing_offered", kParagraphs, "environment.x",
                 "'x' not found in ENVIRONMENT division. Available: (none)"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
