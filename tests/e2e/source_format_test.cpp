// Reference format as a user meets it: the >>SOURCE directive, tab-indented
// fixed-format lines, sources that cannot be read as programs, and copybooks
// that no directory holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using trellan::platform::Json;
using trellan_test::run_trellan;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";

std::vector<std::string> paragraph_names(const Json& program) {
    std::vector<std::string> names;
    for (const Json& p : program["divisions"]["PROCEDURE"]["paragraphs"]) names.push_back(p["paragraph_name"]);
    return names;
}

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

struct FormatCase {
    std::string file;
    std::string program;
    std::vector<std::string> paragraphs;
};

TEST(SourceFormat, DirectiveAndTabsReadTheProgramWhole) {
    for (const FormatCase& c : std::vector<FormatCase>{
             {"formats/source_free.cbl", "FREEDIR", {"MAIN-P", "SUB-P", "LAST-P"}},
             {"formats/source_free_seq.cbl", "FREESEQ", {"MAIN-P", "SUB-P"}},
             {"formats/tab_lines.cbl", "TABS", {"MAIN-P", "SUB-P"}},
             {"formats/all_tabs.cbl", "ALLTABS", {"MAIN-P", "SUB-P"}},
         }) {
        SCOPED_TRACE(c.file);
        const auto r = run_trellan({"parse", kData + c.file, "--errors"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const Json d = Json::parse(r.out);
        EXPECT_EQ(d["program_id"], c.program);
        EXPECT_EQ(paragraph_names(d["ast"]), c.paragraphs);
        EXPECT_EQ(d["errors"], Json::array());
        for (const Json& w : d["warnings"]) EXPECT_THAT(w.get<std::string>(), Not(HasSubstr("Unsupported"))) << w;
    }
}

TEST(SourceFormat, TabIndentedDisplayIsKeptAtItsExpandedColumn) {
    const auto r = run_trellan({"parse", kData + "formats/tab_lines.cbl", "--find-type", "DisplayStatement"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    ASSERT_EQ(d["matches"].size(), 2u);
    EXPECT_EQ(d["matches"][0]["location"]["line"], 5);
    EXPECT_EQ(d["matches"][0]["location"]["column"], 9);
}

TEST(SourceFormat, DirectiveIsHonouredByTokenizeAndPreprocess) {
    auto r = run_trellan({"tokenize", kData + "formats/source_free.cbl", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("{\"type\": \"IDENTIFICATION_DIVISION\", \"value\": \"IDENTIFICATION\", \"line\": 3, "
                                 "\"column\": 1}"))
        << r.out.substr(0, 400);
    r = run_trellan({"preprocess", kData + "formats/source_free.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nIDENTIFICATION DIVISION.\n"));
}

struct FailureCase {
    std::string file;
    std::vector<std::string> lines;  // what standard error says, line by line
};

TEST(SourceFormat, ParseFailedNamesItsReason) {
    for (const FailureCase& c : std::vector<FailureCase>{
             {"formats/free_no_directive.cbl",
              {"no IDENTIFICATION DIVISION found", "the file looks like free-format source: try --free-form"}},
             {"formats/empty.cbl", {"the file is empty"}},
             {"formats/comment_only.cbl",
              {"no IDENTIFICATION DIVISION found", "the file does not look like a COBOL program"}},
         }) {
        SCOPED_TRACE(c.file);
        const auto r = run_trellan({"parse", kData + c.file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        std::string expected = "error: Parse failed for " + kData + c.file + "\n";
        for (const std::string& l : c.lines) expected += l + "\n";
        EXPECT_EQ(r.err, expected);
    }
    // The hint is right: the same file parses with --free-form.
    const auto r = run_trellan({"parse", kData + "formats/free_no_directive.cbl", "--free-form"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MissingCopybook, CollectAllRecordsItAndKeepsTheDocument) {
    const std::string program = kData + "missing_copy/program.cbl";
    const std::string copy = kData + "missing_copy/copy";
    auto r = run_trellan({"parse", program, "--copybook-path", copy, "--errors"});
    ASSERT_EQ(r.status, 2) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(paragraph_names(d["ast"]), (std::vector<std::string>{"MAIN-P", "SUB-P"}));
    ASSERT_EQ(d["errors"].size(), 1u) << d["errors"];
    EXPECT_EQ(d["errors"][0], "Copybook not found: 'DFHAID' (searched: '" + copy + "') at line 5");
    bool blanked = false;
    for (const Json& w : d["warnings"])
        blanked |= w == "COPY DFHAID was not expanded; its content is omitted from the parsed program";
    EXPECT_TRUE(blanked) << d["warnings"];
    // The member that was found is expanded.
    const auto items = run_trellan({"parse", program, "--copybook-path", copy, "--find-type", "DataItem"});
    EXPECT_THAT(items.out, HasSubstr("\"HERE-A\""));
    // --errors was given: no hint to give it.
    EXPECT_EQ(r.err, "warning: parse of " + program + " completed with 1 error(s); AST may be incomplete\n");

    r = run_trellan({"parse", program, "--copybook-path", copy});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "warning: parse of " + program +
                         " completed with 1 error(s); AST may be incomplete (re-run with --errors to include them "
                         "in the JSON output)\n");
}

TEST(MissingCopybook, FailFastAndExpandStopAtIt) {
    const std::string program = kData + "missing_copy/program.cbl";
    const std::string copy = kData + "missing_copy/copy";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"parse", program, "--copybook-path", copy, "--error-recovery", "fail-fast"},
                                               {"expand", program, "--copybook-path", copy}}) {
        SCOPED_TRACE(args[0]);
        const auto r = run_trellan(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: Copybook not found: 'DFHAID' (searched: '" + copy + "')\n");
    }
}

TEST(MissingCopybook, DirectoryThatDoesNotExistIsNamed) {
    const std::string program = kData + "missing_copy/program.cbl";
    const std::string nowhere = kData + "missing_copy/no-such-dir";
    const auto r = run_trellan({"parse", program, "--copybook-path", nowhere, "--copybook-path",
                                kData + "missing_copy/copy", "--compact"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(count_of(r.err, "warning: copybook directory not found: " + nowhere + "\n"), 1u) << r.err;
    const auto e = run_trellan({"expand", program, "--copybook-path", nowhere});
    EXPECT_EQ(e.status, 1);
    EXPECT_THAT(e.err, HasSubstr("warning: copybook directory not found: " + nowhere + "\n"));
}

}  // namespace
