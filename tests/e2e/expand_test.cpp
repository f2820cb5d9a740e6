// The expand subcommand as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "e2e/run.h"
#include "platform/files.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::run_trellan;

// Each test gets a fresh fixture object and so its own scratch directory. `program` uses one fixed
// file name, so a test that needs two sources at once must write the second under another name.
class ExpandCommand : public ::testing::Test {
protected:
    std::string program(const std::string& text) { return dir.write("prog.cbl", text); }
    trellan_test::ScratchDir dir;
};

TEST_F(ExpandCommand, DocumentStartsWithTheSourceFileAsTyped) {
    dir.write("copy/A.cpy", "       01  A PIC X.\n");
    const std::string p = program("       WORKING-STORAGE SECTION.\n       COPY A.\n");
    auto r = run_trellan({"expand", p, "--copybook-path", dir.at("copy")});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    // Comparing vectors pins the order of the keys as well as their names. The expected order is
    // not alphabetical, so this relies on Json iterating in document order; a key-sorting type
    // would fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"source_file", "expanded_source", "included_copybooks", "max_depth_reached",
                                              "source_location_map", "statistics"}));
    EXPECT_EQ(d["source_file"], p);
    // The copybook's line takes the place of the whole COPY line, with its own indentation.
    EXPECT_EQ(d["expanded_source"], "       WORKING-STORAGE SECTION.\n       01  A PIC X.\n");
    EXPECT_EQ(d["included_copybooks"], Json::array({dir.at("copy") + "/A.cpy"}));
    // The program itself is depth 0 and a copybook it names is depth 1, the same counting by which
    // "--max-depth 0" refuses a single COPY in the failure cases below.
    EXPECT_EQ(d["max_depth_reached"], 1);
    EXPECT_TRUE(d["source_location_map"].is_null());
    std::vector<std::string> stat_keys;
    for (auto it = d["statistics"].begin(); it != d["statistics"].end(); ++it) stat_keys.push_back(it.key());
    EXPECT_EQ(stat_keys,
              (std::vector<std::string>{"file_count", "total_bytes_processed", "total_lines", "parse_time_ms", "warnings"}));
    EXPECT_EQ(d["statistics"]["file_count"], 2);
    // Parsing discards layout, so the two-blank indentation of the default output is checked on
    // the raw text.
    EXPECT_THAT(r.out, StartsWith("{\n  \"source_file\": "));
}

TEST_F(ExpandCommand, WithoutCopybooksTheTextComesBackUnchanged) {
    const std::string text = "000100 IDENTIFICATION DIVISION.                                         XYZ\n"
                             "000200* COMMENT\n";
    auto r = run_trellan({"expand", program(text)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out)["expanded_source"], text);
}

TEST_F(ExpandCommand, CompactIntoAFile) {
    const std::string out = dir.at("out.json");
    auto r = run_trellan({"expand", program("       01  X PIC X.\n"), "--compact", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string written = trellan::platform::read_file(out);
    // Needed before the next check: on an empty string `find` gives npos and `size() - 1` wraps to
    // the same value, so the comparison would hold for an empty file.
    ASSERT_FALSE(written.empty());
    // The first newline is also the last byte, so the compact document is one line with a line
    // end.
    EXPECT_EQ(written.find('\n'), written.size() - 1);
    EXPECT_EQ(Json::parse(written)["statistics"]["total_lines"], 1);
}

TEST_F(ExpandCommand, SequenceOnlyLinesStayEmpty) {
    dir.write("copy/A.cpy", "000010\n000020 01  A PIC X.\n");
    auto r = run_trellan({"expand", program("000100\n000200 COPY A.\n000300\n"), "--copybook-path", dir.at("copy")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Line by line: 000100 becomes empty, the copybook's 000010 becomes empty, 000020 turns into
    // six blanks before its text, and 000300 becomes empty. The COPY line leaves no line of its
    // own.
    EXPECT_EQ(Json::parse(r.out)["expanded_source"], "\n\n       01  A PIC X.\n\n");
}

TEST_F(ExpandCommand, ConditionalWarningsAreWrittenOnce) {
    dir.write("copy/A.cpy", "       >>IF DEBUG DEFINED\n       01  DBG PIC X.\n       >>END-IF\n");
    // This >>ELSE has no >>IF before it and is what the warning is about; the copybook's own >>IF
    // and >>END-IF are balanced.
    const std::string p = program("       >>ELSE\n       COPY A.\n");
    auto r = run_trellan({"expand", p, "--copybook-path", dir.at("copy"), "--define", "DEBUG"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr(">>ELSE"));
    EXPECT_EQ(r.err.find("warning: "), r.err.rfind("warning: "));  // one line
    const Json d = Json::parse(r.out);
    // The warning goes to standard error and is not repeated in the document.
    EXPECT_TRUE(d["statistics"]["warnings"].empty()) << d["statistics"]["warnings"].dump();
    EXPECT_THAT(d["expanded_source"].get<std::string>(), HasSubstr("01  DBG PIC X."));
    // Without the symbol the copybook's branch is dropped.
    r = run_trellan({"expand", p, "--copybook-path", dir.at("copy"), "--define", "OTHER"});
    EXPECT_EQ(Json::parse(r.out)["expanded_source"].get<std::string>().find("DBG"), std::string::npos);
}

struct FailureCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string program;
    std::vector<std::string> extra;
    // Only the start of the text after "error: ", so a case can stop before a part that varies,
    // such as the scratch path in a circular chain.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup; without it a parameter would be printed as
// raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ExpandFailures : public ExpandCommand, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExpandFailures, EndWithAnErrorLineAndStatusOne) {
    // The same files are written for every case, so cases differ only in the program text and the
    // extra arguments.
    dir.write("copy/SELF.cpy", "       COPY SELF.\n");
    dir.write("copy/PING.cpy", "       COPY PONG.\n");
    dir.write("copy/PONG.cpy", "       COPY PING.\n");
    dir.write("copy/LEAF.cpy", "       01  L PIC X.\n");
    // Lies beside the copybook directory and really exists, so the "climbs_out" case cannot fail
    // merely because the file is missing.
    dir.write("secret.txt", "       01  SECRET PIC X.\n");
    dir.mkdir("copy/ADIR");
    std::vector<std::string> args{"expand", program(GetParam().program), "--copybook-path", dir.at("copy")};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    auto r = run_trellan(args);
    EXPECT_EQ(r.status, 1);
    // A failed run leaves no partial document on standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("error: " + GetParam().message)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandFailures,
    ::testing::Values(
        FailureCase{"missing", "       COPY NOWHERE.\n", {}, "Copybook not found: 'NOWHERE'"},
        FailureCase{"self", "       COPY SELF.\n", {}, "Circular copybook reference: <main> -> "},
        FailureCase{"mutual", "       COPY PING.\n", {}, "Circular copybook reference: <main> -> "},
        FailureCase{"too_deep", "       COPY LEAF.\n", {"--max-depth", "0"},
                    "Copybook nesting depth 1 exceeds the maximum of 0"},
        FailureCase{"climbs_out", "       COPY '../secret.txt'.\n", {}, "Copybook path rejected: '../secret.txt'"},
        FailureCase{"absolute", "       COPY '/etc/passwd'.\n", {}, "Copybook path rejected: '/etc/passwd'"},
        FailureCase{"directory", "       COPY ADIR.\n", {}, "Copybook path rejected: 'ADIR'"}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST(ExpandFixture, NestedReplacingEbcdicAndUtf16) {
    const std::string data = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks";
    auto r = run_trellan({"expand", data + "/program.cbl", "--copybook-path", data + "/copy"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(d["expanded_source"], trellan::platform::read_file(data + "/program.expanded.cbl"));
    EXPECT_EQ(d["max_depth_reached"], 2);
    // The program counts as one of the five files, as in the first test, where one copybook gives
    // 2.
    EXPECT_EQ(d["statistics"]["file_count"], 5);
}

}  // namespace
