// The trellan-coverage program run for real, in a scratch working directory.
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

// Runs the coverage program in a fresh scratch directory per test and compares its exit status,
// standard output and standard error with exact texts or prefixes. A test first writes its
// artifacts with write(), then starts the program with run(); both work relative to dir_, so
// relative artifact names resolve there and tests share no files. The cases separate status 0 for
// success and requested help, 1 for a call without arguments or a failed read or write, and 2 for
// wrong usage.
class CoverageProgram : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coverage-e2e-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and dir_ may be set only after it succeeds. A fatal failure here makes
        // googletest leave out the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec instead of throwing, so
        // cleanup cannot turn a passing test into a failing one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary: it closes at the end of the statement, so the text is on disk
        // before a following run() starts the program. Binary mode keeps the bytes as given.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    RunResult run(const std::vector<std::string>& args, const std::string& stdout_path = "") {
        return run_trellan_coverage(dir_.string(), args, stdout_path);
    }
    fs::path dir_;
};

const char* kArtifact = R"({
  "variations": [
    {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "covered", "tests": ["t1"], "notes": null},
    {"id": "OPEN-INPUT", "verb": "OPEN", "qualifiers": "INPUT", "status": "gap", "tests": [],
     "notes": "no test opens a missing file yet"},
    {"id": "READ-INTO", "verb": "READ", "qualifiers": "INTO", "status": "partial", "tests": ["t2", "t3"],
     "notes": "\u00e9t\u00e9"}
  ]
})";

// Rows stand by id, not in artifact order. The 32-character note of OPEN-INPUT is cut to 27
// characters plus three dots, 30 in total, and a null note prints as nothing after the padding.
// Padding counts characters, not bytes: "✗ gap" is 5 characters and gets 6 spaces to fill the 11
// of its column.
const char* kTable =
    "IO Coverage Status\n"
    "================================================================================\n"
    "Total variations: 3\n"
    "  Covered: 1\n"
    "  Partial: 1\n"
    "  Gaps:    1\n"
    "\n"
    "ID                             Verb     Status     Tests  Notes\n"
    "--------------------------------------------------------------------------------\n"
    "OPEN-INPUT                     OPEN     \u2717 gap      0      no test opens a missing fil...\n"
    "READ-AT-END                    READ     \u2713 covered  1      \n"
    "READ-INTO                      READ     ~ partial  2      \u00e9t\u00e9\n";

TEST_F(CoverageProgram, NoArgumentsPrintsTheHelpWithStatusOne) {
    const RunResult r = run({});
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("usage: trellan-coverage [-h] {status,generate,validate,render} ...\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Trellan IO Coverage Tools"), std::string::npos);
    EXPECT_NE(r.out.find("  # Render as Markdown\n  trellan-coverage render --input io-coverage.json --output "
                         "report.md\n"),
              std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST_F(CoverageProgram, HelpHasStatusZero) {
    // The scratch directory holds no artifact, so status 0 also shows that help is answered before
    // a file is looked for.
    const RunResult r = run({"status", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: trellan-coverage status [-h]", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(CoverageProgram, UsageErrorsHaveStatusTwoAndNothingOnStandardOutput) {
    // Only the first case spells out its type: the braced list needs one element to deduce it
    // from, and the other two convert to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"status", "--format", "xml"}, {"generate", "--catalog", "c.csv"},
          {"status", "--bogus"}}) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("usage: trellan-coverage", 0), 0u) << r.err;
        // The error line must start a line of its own below the usage text, however many lines
        // that takes.
        EXPECT_NE(r.err.find("\ntrellan-coverage"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(": error: "), std::string::npos) << r.err;
    }
}

TEST_F(CoverageProgram, MissingArtifactHasStatusOne) {
    const RunResult r = run({"status"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: io-coverage.json not found. Run 'generate' first.\n");
}

TEST_F(CoverageProgram, TableOfTheArtifactInTheWorkingDirectory) {
    write("io-coverage.json", kArtifact);
    const RunResult r = run({"status"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kTable);
    EXPECT_EQ(r.err, "");
}

TEST_F(CoverageProgram, ANamedArtifactThatDoesNotExistIsAnError) {
    // The default artifact is present on purpose: falling back to it would give status 0 and a
    // table instead of the error.
    write("io-coverage.json", kArtifact);
    const RunResult r = run({"status", "--artifact", "reports/cov.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: reports/cov.json not found. Run 'generate' first.\n");
}

TEST_F(CoverageProgram, JsonViewOfAFilteredArtifact) {
    write("cov.json", kArtifact);
    // Both filters ignore case, "read" finding READ and "into" finding INTO. The verb alone would
    // keep two variations; with the qualifier one is left, and the counts below cover that one,
    // not the whole artifact.
    const RunResult r = run({"status", "--artifact", "cov.json", "--format", "json", "--verb", "read",
                             "--qualifier", "into"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "{\n"
              "  \"filtered_variations\": [\n"
              "    {\n"
              "      \"id\": \"READ-INTO\",\n"
              "      \"verb\": \"READ\",\n"
              "      \"qualifiers\": \"INTO\",\n"
              "      \"status\": \"partial\",\n"
              "      \"tests\": [\n"
              "        \"t2\",\n"
              "        \"t3\"\n"
              "      ],\n"
              "      \"notes\": \"\\u00e9t\\u00e9\"\n"
              "    }\n"
              "  ],\n"
              "  \"count\": 1,\n"
              "  \"covered\": 0,\n"
              "  \"partial\": 1,\n"
              "  \"gap\": 0\n"
              "}\n");
}

TEST_F(CoverageProgram, UnreadableArtifacts) {
    fs::create_directory(dir_ / "folder.json");
    write("empty.json", "");
    // The brackets balance, so the text is well-formed JSON and it is the limit of 512 levels that
    // rejects it, with an ordinary error.
    write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    // The byte c3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so the string
    // is not valid UTF-8.
    write("bytes.json", "{\"variations\": [\"\xc3\x28\"]}");
    struct Case {
        const char* artifact;
        const char* start;
    };
    for (const Case& c : {Case{"folder.json", "Error: cannot read folder.json: Is a directory\n"},
                          Case{"empty.json", "Error: empty.json is not valid JSON: "},
                          Case{"deep.json", "Error: deep.json is not valid JSON: JSON nesting deeper than 512"},
                          Case{"bytes.json", "Error: bytes.json is not valid JSON: "},
                          Case{"", "Error: cannot read .: Is a directory\n"}}) {
        const RunResult r = run({"status", "--artifact", c.artifact});
        EXPECT_EQ(r.status, 1) << c.artifact;
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
        // The first newline is also the last character, so the message is a single line. The
        // prefix check above rules out empty text, for which both sides would be npos.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CoverageProgram, LargeArtifact) {
    // About 50 MB of variations.
    std::string text = "{\"variations\": [";
    const std::string notes(400, 'n');
    // The loop ends by size, not by count: at roughly 500 bytes an entry it makes about a hundred
    // thousand variations.
    for (int i = 0; text.size() < 50u * 1024 * 1024; ++i) {
        if (i) text += ",";
        text += "{\"id\": \"V" + std::to_string(i) + "\", \"verb\": \"" + (i % 2 ? "READ" : "WRITE") +
                "\", \"qualifiers\": \"AT END\", \"status\": \"covered\", \"tests\": [\"t\"], \"notes\": \"" + notes +
                "\"}";
    }
    text += "]}";
    write("io-coverage.json", text);
    // No entry has this verb, so the whole artifact is read while the table stays short, and the
    // total counts what the filter left.
    const RunResult r = run({"status", "--verb", "NONE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Total variations: 0\n"), std::string::npos);
    // The unfiltered document goes to the null device, so the test need not hold it; status and
    // standard error are what is left to check.
    const RunResult all = run({"status", "--format", "json"}, "/dev/null");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "");
}

TEST_F(CoverageProgram, FailedWriteOfStandardOutputIsNoSuccess) {
    // Writes to this device fail with "No space left on device", which stands in for a full disk.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    write("io-coverage.json", kArtifact);
    const RunResult r = run({"status"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: cannot write standard output: No space left on device\n");
    const RunResult help = run({"--help"}, "/dev/full");
    EXPECT_EQ(help.status, 1);
    EXPECT_NE(help.err.find("No space left on device"), std::string::npos);
}

}  // namespace
