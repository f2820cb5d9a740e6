/*
 * Exercises the command line of the coverage tool at two levels. The parse helper stops at the
 * ParseOutcome, which shows what each option was stored as or why parsing ended. The run helper
 * calls main and captures both output streams, which shows where text goes and which status comes
 * back. Help text is compared with a golden file and with fixed fragments, and the tests that need
 * an artifact put it in a scratch directory first.
 */
#include "cli/coverage/coverage_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_coverage/scratch.h"

namespace trellan::cli::coverage {
namespace {

using trellan_test::read_text;
using trellan_test::ScratchDir;

// Parses only: no command runs, and help or usage errors come back in the outcome instead of being
// printed.
ParseOutcome parse(const std::vector<std::string>& words) { return create_parser()->parse(words); }

struct Ran {
    int status;
    std::string out;
    std::string err;
};

// Both captures start before main and are ended by the two getters. GoogleTest allows one capture
// per stream at a time, so a capture left open would break the next call. Braced initialisation
// evaluates its parts from left to right, after main has already returned.
Ran run(const std::vector<std::string>& words) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = main(words);
    Ran r{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
}

TEST(CoverageParser, HelpPageMatchesGolden) {
    const std::string golden = read_text(std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/help.txt");
    // Stops here on an empty golden text, before the comparison prints a whole page of
    // differences.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(create_parser()->format_help(), golden);
}

TEST(CoverageParser, EpilogKeepsItsLinesAndIndentation) {
    const std::string help = create_parser()->format_help();
    const std::string epilog =
        "Examples:\n"
        "  # Show coverage status for all variations\n"
        "  trellan-coverage status\n"
        "\n"
        "  # Show coverage for OPEN statements only\n"
        "  trellan-coverage status --verb OPEN\n"
        "\n"
        "  # Generate coverage artifact\n"
        "  trellan-coverage generate --test-results results.json\n"
        "\n"
        "  # Validate coverage artifact\n"
        "  trellan-coverage validate --artifact io-coverage.json\n"
        "\n"
        "  # Render as Markdown\n"
        "  trellan-coverage render --input io-coverage.json --output report.md\n";
    // Must be an ASSERT: with a shorter help text the unsigned subtraction below would wrap round
    // to a huge position and substr would throw.
    ASSERT_GE(help.size(), epilog.size());
    EXPECT_EQ(help.substr(help.size() - epilog.size()), epilog);
    // One blank line between the option list and the epilog.
    EXPECT_NE(help.find("show this help message and exit\n\nExamples:\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\nTrellan IO Coverage Tools\n"), std::string::npos);
}

TEST(CoverageParser, UsageLineShowsTheNameTheProgramWasStartedUnder) {
    // rfind with position 0 can match only at the very start, so this is a prefix test. The same
    // form is used for the other usage lines.
    EXPECT_EQ(create_parser("cov")->format_usage().rfind("usage: cov ", 0), 0u);
    // The examples name the installed program either way.
    EXPECT_NE(create_parser("cov")->format_help().find("  trellan-coverage status --verb OPEN\n"), std::string::npos);
}

TEST(CoverageParser, StatusAloneTakesTheDefaults) {
    const ParseOutcome o = parse({"status"});
    ASSERT_FALSE(o.exit) << o.err;
    EXPECT_EQ(o.args.command(), "status");
    EXPECT_EQ(o.args.text("command"), "status");
    // Absent: the command reads io-coverage.json (see Status).
    EXPECT_EQ(o.args.text("artifact"), std::nullopt);
    EXPECT_EQ(o.args.text("format"), "table");
    // has() tells whether the command defines the field, text() whether it holds a value. An
    // option that was not given is therefore present with nullopt, while an option of another
    // command is not present at all.
    EXPECT_TRUE(o.args.has("verb"));
    EXPECT_EQ(o.args.text("verb"), std::nullopt);
    EXPECT_TRUE(o.args.has("qualifier"));
    EXPECT_EQ(o.args.text("qualifier"), std::nullopt);
    // Only the fields of the chosen command.
    std::vector<std::string> names;
    for (const auto& f : o.args.fields()) names.push_back(f.first);
    // Sorted so that the check depends on which fields exist and not on the order in which the
    // parser stores them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"artifact", "command", "format", "qualifier", "verb"}));
}

TEST(CoverageParser, StatusValuesAreTakenAsTyped) {
    const ParseOutcome o =
        parse({"status", "--artifact", "./x//y.json", "--verb", "read", "--qualifier", "", "--format", "json"});
    ASSERT_FALSE(o.exit) << o.err;
    EXPECT_EQ(o.args.text("artifact"), "./x//y.json");
    EXPECT_EQ(o.args.text("verb"), "read");
    EXPECT_EQ(o.args.text("qualifier"), "");
    EXPECT_EQ(o.args.text("format"), "json");
}

TEST(CoverageParser, GenerateWithOnlyItsTestResults) {
    const ParseOutcome o = parse({"generate", "--test-results", "r.json"});
    ASSERT_FALSE(o.exit) << o.err;
    EXPECT_EQ(o.args.command(), "generate");
    // The dash in --test-results becomes an underscore in the field name, so commands must look it
    // up as test_results.
    EXPECT_EQ(o.args.text("test_results"), "r.json");
    EXPECT_EQ(o.args.text("output"), "io-coverage.json");
    EXPECT_TRUE(o.args.has("catalog"));
    EXPECT_EQ(o.args.text("catalog"), std::nullopt);
    EXPECT_TRUE(o.args.has("schema"));
    EXPECT_EQ(o.args.text("schema"), std::nullopt);
}

TEST(CoverageParser, ValidateWithItsArtifact) {
    const ParseOutcome o = parse({"validate", "--artifact", "a.json"});
    ASSERT_FALSE(o.exit) << o.err;
    EXPECT_EQ(o.args.command(), "validate");
    EXPECT_EQ(o.args.text("artifact"), "a.json");
    EXPECT_FALSE(o.args.has("format"));
}

TEST(CoverageParser, RenderWithOnlyItsInput) {
    const ParseOutcome o = parse({"render", "--input", "a.json"});
    ASSERT_FALSE(o.exit) << o.err;
    EXPECT_EQ(o.args.command(), "render");
    EXPECT_EQ(o.args.text("input"), "a.json");
    EXPECT_TRUE(o.args.has("output"));
    EXPECT_EQ(o.args.text("output"), std::nullopt);
    EXPECT_EQ(o.args.text("format"), "markdown");
    EXPECT_FALSE(o.args.has("artifact"));
}

TEST(CoverageParser, NoCommandIsAcceptedByTheParser) {
    const ParseOutcome o = parse({});
    EXPECT_FALSE(o.exit);
    // The parser leaves a missing command to its caller; main answers it with the help page and
    // status 1.
    EXPECT_EQ(o.args.command(), std::nullopt);
}

TEST(CoverageParser, UsageErrors) {
    struct Case {
        std::vector<std::string> words;
        const char* message;  // part of the error line
    };
    // Covers bad choices, missing required options, options without their value, and options that
    // belong to another command. For example, --output is valid for generate and render but
    // unrecognized after status.
    const std::vector<Case> cases = {
        {{"status", "--format", "xml"}, "argument --format: invalid choice: 'xml' (choose from 'table', 'json')"},
        {{"generate"}, "the following arguments are required: --test-results"},
        {{"generate", "--output", "a.json"}, "the following arguments are required: --test-results"},
        {{"check"}, "invalid choice: 'check' (choose from 'status', 'generate', 'validate', 'render')"},
        {{"validate"}, "the following arguments are required: --artifact"},
        {{"validate", "--artifact"}, "argument --artifact: expected one argument"},
        {{"render"}, "the following arguments are required: --input"},
        {{"render", "--input", "a.json", "--format", "html"},
         "argument --format: invalid choice: 'html' (choose from 'markdown', 'csv', 'summary')"},
        {{"render", "--input", "a.json", "--artifact", "b.json"}, "unrecognized arguments: --artifact b.json"},
        {{"status", "--artifact"}, "argument --artifact: expected one argument"},
        {{"status", "--output", "x"}, "unrecognized arguments: --output x"},
        {{"status", "-a", "x"}, "unrecognized arguments: -a x"},
    };
    for (const Case& c : cases) {
        const ParseOutcome o = parse(c.words);
        EXPECT_TRUE(o.exit) << c.message;
        // Status 2 sets usage errors apart from the 1 that a failing command returns. The text
        // goes to err, with the usage line first and the specific message somewhere after it.
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_EQ(o.out, "") << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.err.rfind("usage: trellan-coverage ", 0), 0u) << o.err;
    }
}

TEST(CoverageMain, NoArgumentsPrintsTheHelpAndReturnsOne) {
    const Ran r = run({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, create_parser()->format_help());
    // The command list, in registration order.
    const std::size_t status = r.out.find("\n    status ");
    const std::size_t validate = r.out.find("\n    validate ");
    const std::size_t render = r.out.find("\n    render ");
    EXPECT_NE(status, std::string::npos) << r.out;
    const std::size_t generate = r.out.find("\n    generate ");
    // A missing generate row would give npos, the largest value, and so fail the next comparison.
    EXPECT_LT(status, generate) << r.out;
    EXPECT_LT(generate, validate) << r.out;
    EXPECT_LT(validate, render) << r.out;
    EXPECT_NE(r.out.find(" Show IO coverage status\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Generate coverage artifact\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Validate coverage artifact\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Render coverage artifact\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Examples:"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(CoverageMain, HelpOptionsPrintAndReturnZero) {
    // The first element spells out its type because nested braces alone give the loop nothing to
    // deduce an element type from.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-h"}, {"--help"}, {"status", "--help"}, {"status", "-h"}}) {
        const Ran r = run(words);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("usage: trellan-coverage ", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // The parser stores no value for an omitted --artifact, so the default has to be stated in the
    // help text.
    EXPECT_NE(run({"status", "--help"}).out.find("Path to coverage artifact (default: io-coverage.json)"),
              std::string::npos);
}

TEST(CoverageMain, UsageErrorGoesToStandardErrorWithStatusTwo) {
    const Ran r = run({"status", "--format", "xml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("'table', 'json'"), std::string::npos) << r.err;
}

TEST(CoverageMain, ReturnsTheStatusOfTheCommand) {
    ScratchDir dir;
    // The scratch directory is still empty, so the default artifact cannot be found. The command
    // reports that on standard error and leaves standard output empty, which matters to callers
    // that read the JSON from there.
    Ran missing = run({"status"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Error: io-coverage.json not found. Run 'generate' first.\n");
    // An empty object is enough for status: with no variations listed, the counts are all zero and
    // the command succeeds.
    dir.write("io-coverage.json", "{}");
    Ran found = run({"status", "--format", "json"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out,
              "{\n  \"filtered_variations\": [],\n  \"count\": 0,\n  \"covered\": 0,\n  \"partial\": 0,\n"
              "  \"gap\": 0\n}\n");
    EXPECT_EQ(found.err, "");
}

}  // namespace
}  // namespace trellan::cli::coverage
