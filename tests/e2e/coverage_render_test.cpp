// trellan-coverage render run for real on an artifact written by the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/run.h"

namespace {

namespace fs = std::filesystem;
using trellan_test::run_trellan_coverage;
using trellan_test::RunResult;

// Reads the bytes unchanged, so that a report can be compared with its expected text down to the
// last character.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CoverageRender : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coverage-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // READ stands before OPEN on purpose of the expected texts below: Markdown groups by verb
        // in alphabetical order, CSV keeps the artifact's order. The null note has to come out
        // empty, and the note with a comma needs quoting in CSV.
        std::ofstream(dir_ / "io-coverage.json", std::ios::binary) << R"({"variations": [
            {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "covered", "tests": ["t1", "t2"],
             "notes": null},
            {"id": "OPEN-INPUT", "verb": "OPEN", "qualifiers": "INPUT", "status": "gap", "tests": [],
             "notes": "one, two"}]})";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The arguments are taken by value, so the command name can be put in front without touching
    // the caller's list. Tests pass only the options of render.
    RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), "render");
        return run_trellan_coverage(dir_.string(), args);
    }
    fs::path dir_;
};

// One covered variation of two gives 50.0%. An empty test list and a null note become empty cells,
// and several tests are joined with a comma and a space. There is no newline after the last row.
const char* kMarkdown =
    "# IO Coverage\n"
    "\n"
    "- Total variations: 2\n"
    "- Covered: 1\n"
    "- Partial: 0\n"
    "- Gaps: 1\n"
    "- Unsupported: 0\n"
    "- Coverage: 50.0%\n"
    "\n"
    "## OPEN\n"
    "\n"
    "| ID | Qualifiers | Status | Tests | Notes |\n"
    "|---|---|---|---|---|\n"
    "| OPEN-INPUT | INPUT | gap |  | one, two |\n"
    "\n"
    "## READ\n"
    "\n"
    "| ID | Qualifiers | Status | Tests | Notes |\n"
    "|---|---|---|---|---|\n"
    "| READ-AT-END | AT END | covered | t1, t2 |  |";

// Tests are joined with a semicolon here, which spares the field from quoting; only the note with
// a comma is quoted. CRLF separates the rows but doesn't follow the last one.
const char* kCsv =
    "id,verb,qualifiers,status,tests,notes\r\n"
    "READ-AT-END,READ,AT END,covered,t1;t2,\r\n"
    "OPEN-INPUT,OPEN,INPUT,gap,,\"one, two\"";

const char* kSummary =
    "IO Coverage Summary\n"
    "Total variations: 2\n"
    "  Covered:     1\n"
    "  Partial:     0\n"
    "  Gaps:        1\n"
    "  Unsupported: 0\n"
    "Coverage: 50.0%";

TEST_F(CoverageRender, EachFormatOnStandardOutput) {
    struct Case {
        const char* format;
        const char* text;
    };
    for (const Case& c : {Case{"markdown", kMarkdown}, Case{"csv", kCsv}, Case{"summary", kSummary}}) {
        const RunResult r = run({"--input", "io-coverage.json", "--format", c.format});
        EXPECT_EQ(r.status, 0) << c.format;
        // Standard output ends with one newline that the rendered text itself doesn't have.
        EXPECT_EQ(r.out, std::string(c.text) + "\n");
        EXPECT_EQ(r.err, "");
    }
    // Markdown is the format when none is given.
    EXPECT_EQ(run({"--input", "io-coverage.json"}).out, std::string(kMarkdown) + "\n");
}

TEST_F(CoverageRender, IntoAFile) {
    const RunResult r = run({"--input", "io-coverage.json", "--output", "report.md"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Output written to: report.md\n");
    // The file holds exactly the rendered text, without the newline that printing adds.
    EXPECT_EQ(read_file(dir_ / "report.md"), kMarkdown);
}

// Status 1 stands for a run that failed on its files, status 2 for a command line that is
// incomplete.
TEST_F(CoverageRender, Failures) {
    std::ofstream(dir_ / "bad.json") << "{";
    fs::create_directory(dir_ / "folder");
    const RunResult missing = run({"--input", "gone.json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Error: cannot read gone.json: No such file or directory\n");
    const RunResult bad = run({"--input", "bad.json"});
    EXPECT_EQ(bad.status, 1);
    // Only the prefix is fixed; what follows it describes the parse error and may be worded
    // differently.
    EXPECT_EQ(bad.err.rfind("Error: Invalid JSON in bad.json: ", 0), 0u) << bad.err;
    const RunResult no_dir = run({"--input", "io-coverage.json", "--output", "none/r.md"});
    EXPECT_EQ(no_dir.status, 1);
    EXPECT_EQ(no_dir.err, "Error: cannot write none/r.md: No such file or directory\n");
    // A directory as the output: the write fails in a way the command does
    // not handle, which ends the program with a line on standard error.
    const RunResult folder = run({"--input", "io-coverage.json", "--output", "folder"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "");
    EXPECT_EQ(folder.err, "Error: cannot write folder: Is a directory\n");
    const RunResult usage = run({"--format", "csv"});
    EXPECT_EQ(usage.status, 2);
    // A search, since the message may be surrounded by usage text.
    EXPECT_NE(usage.err.find("the following arguments are required: --input"), std::string::npos) << usage.err;
}

TEST_F(CoverageRender, LargeArtifact) {
    // About 50 MB of variations, a quarter of them covered.
    std::string text = "{\"variations\": [";
    const std::string notes(400, 'n');
    int count = 0;
    // The size is checked before each entry, so the text ends at most one entry past the limit.
    // `count` is both the next id and, after the loop, the number of variations, which the summary
    // must report.
    for (; text.size() < 50u * 1024 * 1024; ++count) {
        // Every entry but the first is preceded by a comma, as JSON allows none after the last.
        if (count) text += ",";
        // Multiples of 4 are covered: V0, V4, V8 and so on, with three gaps after each. The
        // entries have no "qualifiers", which render must accept.
        text += "{\"id\": \"V" + std::to_string(count) + "\", \"verb\": \"READ\", \"status\": \"" +
                (count % 4 ? "gap" : "covered") + "\", \"tests\": [], \"notes\": \"" + notes + "\"}";
    }
    text += "]}";
    std::ofstream(dir_ / "big.json", std::ios::binary) << text;
    const RunResult r = run({"--input", "big.json", "--format", "summary"});
    EXPECT_EQ(r.status, 0);
    // The exact total shows that the whole file was read. The search includes the newline, so a
    // longer number that merely begins with the same digits doesn't match.
    EXPECT_NE(r.out.find("Total variations: " + std::to_string(count) + "\n"), std::string::npos) << r.out;
    // The same input goes through Markdown, which writes a row per variation instead of a few
    // totals. Only the status and the message are checked, not the report's text.
    const RunResult md = run({"--input", "big.json", "--output", "big.md"});
    EXPECT_EQ(md.status, 0);
    EXPECT_EQ(md.out, "Output written to: big.md\n");
}

}  // namespace
