// The path query of the parse subcommand through the real binary: what each
// level yields and every message of a path that does not resolve.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::ElementsAre;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// The tests send a dotted path to the parse subcommand and check what part of the program comes
// back. Successful paths go through query(), which checks the run and hands on only the "result"
// value, so the tests compare nodes without their envelope. Paths that do not resolve are rows of
// a table, and one parameterized test holds each row to status 1, no output and its exact message.
// The two fixtures differ in shape: in one the second component names a paragraph, in the other a
// section that may hold paragraphs.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";
const std::string kParagraphs = kData + "query_paragraphs.cbl";
const std::string kSections = kData + "query_sections.cbl";

// The EXPECT checks here report a failure and go on, so a failing path still returns to its
// caller, with the path named in the message.
Json query(const std::string& file, const std::string& path) {
    auto r = run_trellan({"parse", file, path, "--compact"});
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    EXPECT_EQ(r.err, "");
    // With no output there is nothing to parse; a null document goes back and the caller's
    // comparison fails instead.
    if (r.out.empty()) return Json();
    const Json doc = Json::parse(r.out);
    // The document repeats the path as typed: " . procedure .. " comes back with its blanks and
    // dots.
    EXPECT_EQ(doc["path"], path);
    return doc["result"];
}

std::vector<std::string> statement_types(const Json& list) {
    std::vector<std::string> t;
    // A node without a statement_type adds "" and keeps its place, so a wrong node in the list
    // fails the comparison.
    for (const Json& s : list) t.push_back(s.value("statement_type", ""));
    return t;
}

TEST(PathQuery, EachLevelYieldsItsDocument) {
    const Json proc = query(kParagraphs, "procedure");
    EXPECT_EQ(proc, query(kParagraphs, "PROCEDURE"));
    EXPECT_EQ(proc["division_name"], "PROCEDURE");
    // Blanks around a component and empty components are dropped, which leaves the one component
    // "procedure".
    EXPECT_EQ(query(kParagraphs, " . procedure .. "), proc);

    EXPECT_EQ(query(kParagraphs, "data.working-storage")["section_name"], "WORKING-STORAGE");
    EXPECT_EQ(query(kParagraphs, "procedure.main-logic")["paragraph_name"], "MAIN-LOGIC");
    EXPECT_EQ(query(kSections, "procedure.s")["section_name"], "S");
    EXPECT_EQ(query(kSections, "procedure.s.p2")["paragraph_name"], "P2");
}

// The same fixture yields three DISPLAY nodes under --find-type Statement, but a path lists two,
// since it does not descend into the IF.
TEST(PathQuery, StatementTypeListsDirectStatementsOnly) {
    // The DISPLAY inside the IF is not written directly in MAIN-LOGIC.
    const Json displays = query(kParagraphs, "procedure.main-logic.display");
    ASSERT_TRUE(displays.is_array());
    EXPECT_THAT(statement_types(displays), ElementsAre("DISPLAY", "DISPLAY"));
    // A section's paragraphs one after the other.
    EXPECT_THAT(statement_types(query(kSections, "procedure.s.move")), ElementsAre("MOVE", "MOVE", "MOVE"));
}

// One failing query. The message is the text between "error: " and the line end, and it quotes
// path components as typed, not in capitals.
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

// The labels become the ends of the test names, so they must be unique and use only letters,
// digits and underscores. In "too_deep" four components exceed the limit of three, and the
// trailing blank stays in the quoted path.
INSTANTIATE_TEST_SUITE_P(
    Messages, PathQueryFailure,
    ::testing::Values(
        FailCase{"empty", kParagraphs, " . .. ", "Empty path"},
        FailCase{"too_deep", kParagraphs, "a.b.c.d ",
                 "Path too deep: 'a.b.c.d ' (max 3 components: division.section.paragraph)"},
        FailCase{"no_division", kParagraphs, "proc",
                 "Division 'proc' not found. Available: IDENTIFICATION, ENVIRONMENT, DATA, PROCEDURE"},
        FailCase{"no_section", kParagraphs, "data.file",
                 "'file' not found in DATA division. Available: WORKING-STORAGE"},
        FailCase{"nothing_offered", kParagraphs, "environment.x",
                 "'x' not found in ENVIRONMENT division. Available: (none)"},
        FailCase{"paragraph_outside_procedure", kParagraphs, "data.main-logic",
                 "'main-logic' not found in DATA division. Available: WORKING-STORAGE"},
        FailCase{"no_statement_type", kParagraphs, "procedure.main-logic.compute",
                 "No 'compute' found in 'main-logic'. Available: statement types: DISPLAY, IF, MOVE, PERFORM, STOP"},
        FailCase{"section_hints", kSections, "procedure.s.add",
                 "No 'add' found in 's'. Available: statement types: DISPLAY, MOVE; paragraphs: P1, P2"},
        FailCase{"empty_section", kSections, "procedure.e.move", "No 'move' found in 'e'. Available: (none)"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
