/*
 * Tests the generate command from its options to the text it prints, and the reporter behind it.
 * The generate helper parses real command-line words and passes the result to generate_to with a
 * ReporterFactory. Fake factories return a fixed result or throw, which isolates the printing and
 * error handling. The later tests use IOCoverageReporter itself: build turns test results and a
 * catalog into an artifact and a list of problems, and generate_report also validates and writes
 * it. Files are named relative to a ScratchDir, which must be created before they are used.
 */
#include "cli/coverage/generate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/coverage/coverage_app.h"
#include "cli/coverage/reporter.h"
#include "cli/coverage/validator.h"
#include "cli_coverage/scratch.h"
#include "platform/errors.h"
#include "platform/json.h"

namespace trellan::cli::coverage {
namespace {

using platform::Json;
using trellan_test::read_text;
using trellan_test::ScratchDir;

// Equality covers status and output together, so one EXPECT_EQ can state the whole outcome of a
// run.
struct Ran {
    int status;
    std::string out;
    bool operator==(const Ran&) const = default;
};

// GoogleTest finds this overload through the namespace of Ran and uses it in failure messages,
// where it would otherwise dump the raw bytes of the struct.
void PrintTo(const Ran& r, std::ostream* os) { *os << "status " << r.status << ", output:\n" << r.out; }

// Goes through the real parser so that generate_to receives the same defaults as in normal use,
// such as io-coverage.json for the output. The options are taken by value because the command word
// is inserted in front of them. Exceptions from generate_to pass through to the test.
Ran generate(std::vector<std::string> options, const ReporterFactory& make = make_coverage_reporter) {
    options.insert(options.begin(), "generate");
    const ParseOutcome o = create_parser()->parse(options);
    EXPECT_FALSE(o.exit) << o.err;
    Ran r{0, ""};
    r.status = generate_to(o.args, make, r.out);
    return r;
}

// A reporter that returns what it was given, and records how it was built
// and called.
struct Calls {
    // Holds the values of the latest call only: a second run with the same Calls overwrites them.
    std::optional<std::string> catalog, schema;
    std::string results, output;
    // Counts factory calls, and unlike the other fields it adds up over several runs.
    int built = 0;
};

class FixedReporter : public CoverageReporting {
public:
    // The Calls object is not owned and must outlive the reporter, because generate_report writes
    // through the pointer.
    FixedReporter(Calls* calls, Json result) : calls_(calls), result_(std::move(result)) {}
    Json generate_report(const std::string& results, const std::string& output) override {
        calls_->results = results;
        calls_->output = output;
        return result_;
    }

private:
    Calls* calls_;
    Json result_;
};

// The factory keeps its own copy of the result but only a pointer to calls, so it may be used
// repeatedly as long as calls lives. Options are recorded when the reporter is built, paths when
// generate_report runs, which shows the route each one takes.
ReporterFactory fixed(Calls* calls, Json result) {
    return [calls, result](const std::optional<std::string>& catalog, const std::optional<std::string>& schema) {
        calls->catalog = catalog;
        calls->schema = schema;
        ++calls->built;
        return std::make_unique<FixedReporter>(calls, result);
    };
}

// Builds the smallest result that generate_to can print as a success. The percentage is passed
// separately and not worked out from the counts, so the caller has to keep them consistent.
Json success(Json percent, int covered, int total, int gaps) {
    return Json{{"success", true}, {"coverage_percent", percent}, {"covered_variations", covered},
                {"total_variations", total}, {"gap_variations", gaps}};
}

TEST(Generate, SuccessLines) {
    struct Case {
        Json percent;
        int covered, total, gaps;
        std::string coverage_line;
    };
    // The percentages agree with the counts: 90 of 120 is 75.0, 2 of 3 rounds to 66.7 and 1 of
    // 1000 is 0.1. Whole numbers must keep their ".0" in the printed line.
    const std::vector<Case> cases = {
        {75.0, 90, 120, 30, "Coverage: 75.0%"},
        {100.0, 3, 3, 0, "Coverage: 100.0%"},
        {66.7, 2, 3, 1, "Coverage: 66.7%"},
        {0.1, 1, 1000, 999, "Coverage: 0.1%"},
    };
    for (const Case& c : cases) {
        Calls calls;
        const Ran r = generate({"--test-results", "r.json"}, fixed(&calls, success(c.percent, c.covered, c.total, c.gaps)));
        EXPECT_EQ(r, (Ran{0, "Coverage artifact generated: io-coverage.json\n" + c.coverage_line + "\n  Covered: " +
                                 std::to_string(c.covered) + "/" + std::to_string(c.total) + "\n  Gaps: " +
                                 std::to_string(c.gaps) + "\n"}));
    }
}

TEST(Generate, PassesTheOptionsOn) {
    Calls calls;
    // The odd paths show that they reach the reporter exactly as typed, without "./" or the double
    // slash being cleaned up.
    generate({"--test-results", "./r.json", "--output", "out//a.json"}, fixed(&calls, success(1.0, 1, 1, 0)));
    EXPECT_EQ(calls.built, 1);
    EXPECT_EQ(calls.catalog, std::nullopt);
    EXPECT_EQ(calls.schema, std::nullopt);
    EXPECT_EQ(calls.results, "./r.json");
    EXPECT_EQ(calls.output, "out//a.json");
    generate({"--test-results", "r.json", "--catalog", "c.csv", "--schema", "s.json"}, fixed(&calls, success(1.0, 1, 1, 0)));
    EXPECT_EQ(calls.catalog, "c.csv");
    EXPECT_EQ(calls.schema, "s.json");
    // The second run gives no --output, so the default must replace the path recorded by the first
    // run.
    EXPECT_EQ(calls.output, "io-coverage.json");
}

TEST(Generate, FailureLines) {
    Calls calls;
    // validation_errors is optional in a failed result. Without it the heading stands alone; with
    // it, one indented line follows per error.
    EXPECT_EQ(generate({"--test-results", "r.json"}, fixed(&calls, Json{{"success", false}})),
              (Ran{1, "Error generating coverage artifact:\n"}));
    EXPECT_EQ(generate({"--test-results", "r.json"},
                       fixed(&calls, Json{{"success", false}, {"validation_errors", {"first", "second"}}})),
              (Ran{1, "Error generating coverage artifact:\n  - first\n  - second\n"}));
}

TEST(Generate, AResultWithoutItsCountsIsNotHandled) {
    Calls calls;
    // The missing counts raise an exception that leaves generate_to, so an incomplete result
    // cannot pass for a success.
    EXPECT_THROW(generate({"--test-results", "r.json"}, fixed(&calls, Json{{"success", true}})), std::exception);
}

TEST(Generate, FailureWhileBuildingTheReporterIsNotHandled) {
    // The return type has to be written out, since a lambda that only throws would deduce void and
    // not fit ReporterFactory. The same exception thrown by generate_report becomes an error line
    // with status 1, but from the factory it reaches the caller.
    const ReporterFactory broken = [](const std::optional<std::string>&, const std::optional<std::string>&)
        -> std::unique_ptr<CoverageReporting> { throw platform::FileNotFoundError("no catalog"); };
    EXPECT_THROW(generate({"--test-results", "r.json"}, broken), platform::FileNotFoundError);
}

// Errors of generate_report, tested in this order: missing file, JSON
// syntax, other invalid value.
class Throwing : public CoverageReporting {
public:
    explicit Throwing(int kind) : kind_(kind) {}
    // Kinds 0 to 2 are errors that the command reports; other numbers fall through to the plain
    // IOError, which it does not handle.
    Json generate_report(const std::string&, const std::string&) override {
        if (kind_ == 0) throw platform::FileNotFoundError("cannot read r.json: No such file or directory");
        if (kind_ == 1) throw platform::JsonParseError("bad syntax");
        if (kind_ == 2) throw platform::ValueError("r.json: tests[0] must be an object");
        throw platform::IOError("cannot read r.json: Permission denied");
    }

private:
    int kind_;
};

TEST(Generate, ErrorKindsOfTheReport) {
    // Wraps a kind in a factory that ignores the catalog and schema, so that the exception comes
    // from generate_report and not from building the reporter.
    auto with = [](int kind) {
        return [kind](const std::optional<std::string>&, const std::optional<std::string>&) {
            return std::make_unique<Throwing>(kind);
        };
    };
    EXPECT_EQ(generate({"--test-results", "r.json"}, with(0)),
              (Ran{1, "Error: cannot read r.json: No such file or directory\n"}));
    // Only the syntax error gets the results path added in front. The other two messages already
    // name the file and are printed unchanged after "Error: ".
    EXPECT_EQ(generate({"--test-results", "r.json"}, with(1)), (Ran{1, "Error: r.json is not valid JSON: bad syntax\n"}));
    EXPECT_EQ(generate({"--test-results", "r.json"}, with(2)), (Ran{1, "Error: r.json: tests[0] must be an object\n"}));
    EXPECT_THROW(generate({"--test-results", "r.json"}, with(3)), platform::IOError);
}

// ---- the real reporter

const char* kResults = R"({"tests": [
  {"name": "t_open", "status": "passed", "variations": ["OPEN-INPUT", "OPEN-OUTPUT"]},
  {"name": "t_eof", "status": "failed", "variations": ["READ-AT-END"]},
  {"name": "t_eof_again", "status": "skipped", "variations": ["READ-AT-END", "READ-NEXT", "READ-NEXT"]},
  {"name": "t_open_again", "status": "failed", "variations": ["OPEN-INPUT"]}
]})";

TEST(IOCoverageReporter, StatusOfEachVariation) {
    ScratchDir dir;
    dir.write("results.json", kResults);
    dir.write("c.csv",
              "id,verb,qualifiers,supported,notes\n"
              "OPEN-INPUT,OPEN,INPUT,,\n"
              "OPEN-OUTPUT,OPEN,OUTPUT,no,not on this system\n"
              "READ-AT-END,READ,AT END,yes,\n"
              "READ-NEXT,READ,NEXT,,\n"
              "CLOSE,CLOSE,,,\n");
    // A build returns the artifact in memory, which lets the statuses be checked without reading a
    // written file.
    const IOCoverageReporter::Built b = IOCoverageReporter("c.csv", std::nullopt).build("results.json");
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(b.problems.empty()) << b.problems.front();
    struct Expect {
        const char* id;
        const char* status;
        std::vector<std::string> tests;
    };
    // One passed test is enough for covered, even if another fails, as for OPEN-INPUT. Tests that
    // only failed or were skipped give partial, and no tests at all give a gap. READ-NEXT is named
    // twice by one test, which must still be listed once. The rows follow the catalog order.
    const std::vector<Expect> expected = {
        {"OPEN-INPUT", "covered", {"t_open", "t_open_again"}},
        {"OPEN-OUTPUT", "unsupported", {"t_open"}},  // unsupported wins over a passed test
        {"READ-AT-END", "partial", {"t_eof", "t_eof_again"}},
        {"READ-NEXT", "partial", {"t_eof_again"}},
        {"CLOSE", "gap", {}},
    };
    const Json& vars = b.artifact["variations"];
    ASSERT_EQ(vars.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(vars[i]["id"], expected[i].id);
        EXPECT_EQ(vars[i]["status"], expected[i].status) << expected[i].id;
        EXPECT_EQ(vars[i]["tests"].get<std::vector<std::string>>(), expected[i].tests) << expected[i].id;
    }
    EXPECT_EQ(vars[1]["notes"], "not on this system");
    EXPECT_TRUE(vars[0]["notes"].is_null());
    // Unsupported variations count in the total but not in the percentage: 1 covered out of 5 - 1
    // = 4 gives 25.0. Comparing the written text also fixes the order of the keys and the ".0".
    EXPECT_EQ(platform::write_json(b.artifact["summary"]),
              R"({"total_variations": 5, "covered_variations": 1, "partial_variations": 2, "gap_variations": 1, )"
              R"("unsupported_variations": 1, "coverage_percent": 25.0})");
    EXPECT_EQ(b.artifact["catalog"], "c.csv");
    EXPECT_EQ(b.artifact["test_results"], "results.json");
}

TEST(IOCoverageReporter, ArtifactMatchesGoldenAndValidatesClean) {
    ScratchDir dir;
    dir.write("results.json", kResults);
    IOCoverageReporter reporter(std::nullopt, std::nullopt);
    const Json result = reporter.generate_report("results.json", "out.json");
    // With the built-in catalog both OPEN variations are covered and both READ ones partial, which
    // leaves 36 - 2 - 2 = 32 gaps. 2 / 36 is 5.55...%, rounded to 5.6.
    EXPECT_EQ(platform::write_json(result),
              R"({"success": true, "coverage_percent": 5.6, "covered_variations": 2, "total_variations": 36, )"
              R"("gap_variations": 32})");
    const std::string artifact = read_text(dir.path() / "out.json");
    EXPECT_EQ(artifact, read_text(std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/generated_artifact.json"));
    CoverageSchemaValidator v("out.json");
    // The message picks an empty text when there are no errors, because front() on an empty vector
    // is undefined.
    EXPECT_TRUE(v.validate()) << (v.errors().empty() ? "" : v.errors().front());
    // The same input gives the same file.
    reporter.generate_report("results.json", "again.json");
    EXPECT_EQ(read_text(dir.path() / "again.json"), artifact);
}

TEST(IOCoverageReporter, FailuresWriteNothing) {
    ScratchDir dir;
    // Holds two separate problems, an unknown variation and a repeated test name, and both must be
    // reported in one run. Test b names no variations, which is not a problem.
    dir.write("results.json", R"({"tests": [
        {"name": "a", "status": "passed", "variations": ["NO-SUCH"]},
        {"name": "b", "status": "passed", "variations": []},
        {"name": "a", "status": "failed", "variations": ["CLOSE"]}]})");
    const Json result = IOCoverageReporter(std::nullopt, std::nullopt).generate_report("results.json", "out.json");
    EXPECT_EQ(platform::write_json(result),
              R"({"success": false, "validation_errors": ["test a names unknown variation NO-SUCH", )"
              R"("two tests are named 'a'"]})");
    // Problems come back as a result and not as an exception, and no artifact may be left behind
    // that later commands could pick up.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.json"));
}

TEST(IOCoverageReporter, OwnSchemaTheArtifactBreaks) {
    ScratchDir dir;
    dir.write("results.json", R"({"tests": []})");
    // No tests means a coverage of 0 percent, which is below the minimum of 50. The artifact is
    // otherwise acceptable to this schema, so exactly one error is expected, starting with the
    // path of the offending value.
    dir.write("s.json", R"({"type": "object", "properties": {"summary": {"properties": {
        "coverage_percent": {"minimum": 50}}}}})");
    const Json result = IOCoverageReporter(std::nullopt, "s.json").generate_report("results.json", "out.json");
    EXPECT_EQ(result["success"], false);
    EXPECT_EQ(result["validation_errors"].size(), 1u);
    EXPECT_EQ(result["validation_errors"][0].get<std::string>().rfind("/summary/coverage_percent: ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.json"));
}

TEST(IOCoverageReporter, BadResults) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Malformed results stop at the first fault, unlike the collected validation errors. In the
    // fifth case tests[1] is reported although the empty tests[2] is wrong too. Indexes count from
    // 0.
    const std::vector<Case> cases = {
        {"[]", "results.json: the results must be an object with \"tests\""},
        {"{\"tests\": {}}", "results.json: \"tests\" must be an array"},
        {"{\"tests\": [3]}", "results.json: tests[0] must be an object"},
        {"{\"tests\": [{\"status\": \"passed\", \"variations\": []}]}", "results.json: tests[0]: \"name\" must be a text"},
        {"{\"tests\": [{\"name\": \"a\", \"status\": \"passed\", \"variations\": []}, {\"name\": \"b\", \"status\": "
         "\"done\", \"variations\": []}, {}]}",
         "results.json: tests[1]: \"status\" must be passed, failed or skipped"},
        {"{\"tests\": [{\"name\": \"a\", \"status\": \"passed\", \"variations\": [1]}]}",
         "results.json: tests[0]: \"variations\" must be an array of variation ids"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("results.json", c.text);
        try {
            IOCoverageReporter(std::nullopt, std::nullopt).generate_report("results.json", "out.json");
            ADD_FAILURE() << c.message;
        } catch (const platform::JsonParseError& e) {
            ADD_FAILURE() << e.what();
        } catch (const platform::ValueError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Generate, WithTheRealReporter) {
    ScratchDir dir;
    dir.write("results.json", kResults);
    // 100000 nested arrays are balanced and would be valid JSON, but they go far beyond the limit
    // of 512 levels and must be refused with a message.
    dir.write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    dir.write("bad-schema.json", "{");
    // This is valid JSON, but 7 is not a legal value for "type" in a JSON Schema. It must fail
    // when the schema is loaded, with a different message from the truncated bad-schema.json.
    dir.write("odd-schema.json", R"({"type": 7})");
    // Without a second argument the helper uses make_coverage_reporter, so this run covers the
    // whole path from options to written file.
    EXPECT_EQ(generate({"--test-results", "results.json"}),
              (Ran{0, "Coverage artifact generated: io-coverage.json\nCoverage: 5.6%\n  Covered: 2/36\n  Gaps: 32\n"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "io-coverage.json"));
    EXPECT_EQ(generate({"--test-results", "gone.json"}),
              (Ran{1, "Error: cannot read gone.json: No such file or directory\n"}));
    const Ran deep = generate({"--test-results", "deep.json"});
    EXPECT_EQ(deep, (Ran{1, "Error: deep.json is not valid JSON: JSON nesting deeper than 512 levels\n"}));
    const Ran bad_schema = generate({"--test-results", "results.json", "--schema", "bad-schema.json"});
    EXPECT_EQ(bad_schema.status, 1);
    // Only the fixed beginning is compared, and the whole output is shown if it differs.
    EXPECT_EQ(bad_schema.out.rfind("Error: schema bad-schema.json is not valid JSON: ", 0), 0u) << bad_schema.out;
    const Ran odd_schema = generate({"--test-results", "results.json", "--schema", "odd-schema.json"});
    EXPECT_EQ(odd_schema.status, 1);
    EXPECT_EQ(odd_schema.out.rfind("Error: schema odd-schema.json cannot be loaded: ", 0), 0u) << odd_schema.out;
    // The directory "none" does not exist and is not created for the user; the failed write ends
    // as an error line with status 1.
    EXPECT_EQ(generate({"--test-results", "results.json", "--output", "none/a.json"}),
              (Ran{1, "Error: cannot write none/a.json: No such file or directory\n"}));
}

}  // namespace
}  // namespace trellan::cli::coverage
