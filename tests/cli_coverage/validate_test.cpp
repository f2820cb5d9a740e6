/*
 * Exercises artifact validation at three levels: the built-in schema alone, the validator that
 * adds cross-checks between counts, rows and percentage, and the command function that turns a
 * verdict into output text and an exit status. Schema checks take JSON strings directly, while
 * file-based tests write into a ScratchDir and then use bare file names, so the scratch object has
 * to exist before any such name is opened. The command tests mostly pass a canned validator in
 * through the factory argument, which pins wording and status apart from the real checks. One test
 * runs parser, real validator and command together.
 */
#include "cli/coverage/validate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/coverage/coverage_app.h"
#include "cli/coverage/schema.h"
#include "cli/coverage/validator.h"
#include "cli_coverage/scratch.h"
#include "platform/errors.h"
#include "platform/json.h"

namespace trellan::cli::coverage {
namespace {

using platform::Json;
using trellan_test::ScratchDir;

// Sound in every respect, so a test can break one thing at a time. The counts add up (1 covered +
// 1 partial + 0 gap + 1 unsupported = 3) and match the three rows by status. The percent test
// searches for the exact text of the coverage_percent member, so its spelling and spacing must
// stay in step with that test.
const char* kValid = R"({
  "schema_version": 1,
  "catalog": "built-in",
  "test_results": "results.json",
  "summary": {"total_variations": 3, "covered_variations": 1, "partial_variations": 1, "gap_variations": 0,
              "unsupported_variations": 1, "coverage_percent": 50.0},
  "variations": [
    {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "covered", "tests": ["t1"], "notes": null},
    {"id": "READ-INTO", "verb": "READ", "qualifiers": "INTO", "status": "partial", "tests": ["t2"], "notes": "x"},
    {"id": "EXEC-SQL-FETCH", "verb": "EXEC SQL", "qualifiers": "FETCH", "status": "unsupported", "tests": [],
     "notes": null}
  ]
})";

// Keeps the order in which the schema reports problems, because callers compare whole lists. Text
// that is not JSON throws out of read_json instead of coming back as a problem.
std::vector<std::string> problems_of(const char* text) {
    std::vector<std::string> out;
    for (const SchemaProblem& p : CoverageSchema::built_in().check(platform::read_json(text))) out.push_back(p.text());
    return out;
}

// The schema looks at shapes, types and ranges, not at whether counts agree with rows. A root of
// the wrong type gives one problem only: for [] nothing is said about the missing schema_version.
// The second case shows that summary, catalog and test_results may be absent.
TEST(CoverageSchema, BuiltInSchemaOnHandMadeArtifacts) {
    struct Case {
        const char* artifact;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {kValid, {}},
        {R"({"schema_version": 1, "variations": []})", {}},
        {R"({"variations": []})", {"/: Missing required property 'schema_version'."}},
        {R"([])", {"/: [] is an array, not object"}},
        {R"({"schema_version": 1, "variations": [{"id": "", "verb": "READ", "qualifiers": "", "status": "gap",
             "tests": [], "notes": null}]})",
         {"/variations/0/id: \"\" is shorter than the minimum length 1"}},
        {R"({"schema_version": 1, "variations": [{"id": "A", "verb": "READ", "qualifiers": "", "status": "done",
             "tests": "t1", "notes": null}]})",
         {"/variations/0/status: \"done\" is not one of \"covered\", \"partial\", \"gap\" or \"unsupported\"",
          "/variations/0/tests: \"t1\" is a string, not array"}},
        {R"({"schema_version": 1, "summary": {"total_variations": 0, "covered_variations": 0, "partial_variations": 0,
             "gap_variations": 0, "unsupported_variations": 0, "coverage_percent": -1}, "variations": []})",
         {"/summary/coverage_percent: -1 is below the minimum 0"}},
    };
    // All cases share this one assertion, so the artifact is streamed to tell which of them
    // failed.
    for (const Case& c : cases) EXPECT_EQ(problems_of(c.artifact), c.problems) << c.artifact;
}

TEST(CoverageSchema, FromFile) {
    ScratchDir dir;
    dir.write("s.json", R"({"type": "object", "required": ["x"]})");
    dir.write("broken.json", R"({"type": )");
    dir.write("unloadable.json", R"({"type": 12})");
    // The schema from the file stands in place of the built-in one: {"x": 1} passes here, though
    // the built-in schema would report its missing schema_version.
    const auto schema = CoverageSchema::from_file("s.json");
    EXPECT_TRUE(schema->check(platform::read_json(R"({"x": 1})")).empty());
    EXPECT_EQ(schema->check(platform::read_json("{}")).size(), 1u);
    EXPECT_THROW(CoverageSchema::from_file("missing.json"), platform::FileNotFoundError);
    // Not JSON: an invalid value naming the schema, never a JSON syntax error.
    try {
        // Handlers are tried in order, so the syntax-error handler must stay ahead of the
        // ValueError one. Were the parse error a kind of ValueError, the wider handler would
        // otherwise take it and hide the wrong type.
        CoverageSchema::from_file("broken.json");
        ADD_FAILURE() << "no error";
    } catch (const platform::JsonParseError&) {
        ADD_FAILURE() << "a JSON syntax error";
    } catch (const platform::ValueError& e) {
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // rest of the message is left open because it depends on the underlying parser.
        EXPECT_EQ(std::string(e.what()).rfind("schema broken.json is not valid JSON: ", 0), 0u) << e.what();
    }
    // This file is well-formed JSON, so it gets past parsing and fails only when 12 is taken as a
    // schema type; hence the different prefix.
    try {
        CoverageSchema::from_file("unloadable.json");
        ADD_FAILURE() << "no error";
    } catch (const platform::ValueError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("schema unloadable.json cannot be loaded: ", 0), 0u) << e.what();
    }
}

TEST(CoverageSchemaValidator, AcceptsASoundArtifact) {
    ScratchDir dir;
    dir.write("a.json", kValid);
    CoverageSchemaValidator v("a.json");
    EXPECT_TRUE(v.validate());
    EXPECT_TRUE(v.errors().empty());
}

// Schema problems and cross-check problems come out as one list in document order, not as two
// groups. A value that fails both ways is listed twice, the range problem first, as with the 150
// percent. A missing property is reported at its object, ahead of that object's members.
TEST(CoverageSchemaValidator, HandBrokenArtifactInDocumentOrder) {
    ScratchDir dir;
    dir.write("a.json", R"({
  "schema_version": 2,
  "summary": {"total_variations": 3, "covered_variations": 1, "partial_variations": 0, "gap_variations": 1,
              "unsupported_variations": 0, "coverage_percent": 150},
  "variations": [
    {"id": "A", "verb": "READ", "qualifiers": "AT END", "status": "done", "tests": ["t", 3], "notes": null},
    {"id": "A", "verb": "OPEN", "status": "gap", "tests": [], "notes": 5}
  ]
})");
    CoverageSchemaValidator v("a.json");
    EXPECT_FALSE(v.validate());
    // The rows have statuses "done" and "gap", so no row is covered and the stated 1 is wrong,
    // while the gap count of 1 agrees and stays silent. The 33.3 comes from the summary's own
    // numbers, 1 covered of 3 in total, not from the two rows.
    EXPECT_EQ(v.errors(), (std::vector<std::string>{
                              "/schema_version: 2 is not the required value 1",
                              "/summary/total_variations: 3 disagrees with the 2 variations listed",
                              "/summary/covered_variations: 1 disagrees with the 0 covered variations listed",
                              "/summary/coverage_percent: 150 is above the maximum 100",
                              "/summary/coverage_percent: 150 disagrees with the 33.3 that the summary's counts give",
                              "/variations/0/status: \"done\" is not one of \"covered\", \"partial\", \"gap\" or "
                              "\"unsupported\"",
                              "/variations/0/tests/1: 3 is an integer, not string",
                              "/variations/1: Missing required property 'qualifiers'.",
                              "/variations/1/id: duplicate id 'A' (first at /variations/0)",
                              "/variations/1/notes: 5 is an integer, not string or null",
                          }));
}

TEST(CoverageSchemaValidator, PercentMustAgreeWithTheCounts) {
    ScratchDir dir;
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> errors;
    };
    // Percentages compare as numbers, so the integer 50 equals 50.0. Both 66.7 and 100 lie inside
    // the schema's range, which leaves the cross-check as the only thing that can reject them.
    const std::vector<Case> cases = {
        {"\"coverage_percent\": 50.0", "\"coverage_percent\": 50", {}},
        {"\"coverage_percent\": 50.0", "\"coverage_percent\": 66.7",
         {"/summary/coverage_percent: 66.7 disagrees with the 50.0 that the summary's counts give"}},
        {"\"coverage_percent\": 50.0", "\"coverage_percent\": 100",
         {"/summary/coverage_percent: 100 disagrees with the 50.0 that the summary's counts give"}},
    };
    for (const Case& c : cases) {
        std::string text = kValid;
        // If the searched text were not in kValid, find would return npos and replace would throw
        // std::out_of_range, so a stale case cannot pass unnoticed.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        dir.write("a.json", text);
        CoverageSchemaValidator v("a.json");
        EXPECT_EQ(v.validate(), c.errors.empty()) << c.to;
        EXPECT_EQ(v.errors(), c.errors) << c.to;
    }
}

TEST(CoverageSchemaValidator, UnreadableArtifactsGiveOneMessage) {
    ScratchDir dir;
    dir.write("bad.json", "{\"a\": ");
    struct Case {
        const char* path;
        const char* message;
    };
    // The messages are compared as prefixes because the JSON library adds its own detail after the
    // third. A directory is a separate case: the path exists, but there is no file content to
    // read.
    for (const Case& c : {Case{"missing.json", "cannot read missing.json: No such file or directory"},
                          Case{".", "cannot read .: Is a directory"},
                          Case{"bad.json", "the artifact is not valid JSON: [json.exception.parse_error"}}) {
        CoverageSchemaValidator v(c.path);
        EXPECT_FALSE(v.validate());
        // Has to stop the test on failure, since the next line indexes the first error.
        ASSERT_EQ(v.errors().size(), 1u) << c.path;
        EXPECT_EQ(v.errors()[0].rfind(c.message, 0), 0u) << v.errors()[0];
    }
}

// A validator that gives the verdict it was built with.
class FixedValidator : public ArtifactValidation {
public:
    // Verdict and messages are independent, so a failed verdict without any message can be set up
    // too.
    FixedValidator(bool valid, std::vector<std::string> errors) : valid_(valid), errors_(std::move(errors)) {}
    bool validate() override { return valid_; }
    const std::vector<std::string>& errors() const override { return errors_; }

private:
    bool valid_;
    std::vector<std::string> errors_;
};

struct Ran {
    int status;
    std::string out;
    bool operator==(const Ran&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Ran.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Ran& r, std::ostream* os) { *os << "status " << r.status << ", output:\n" << r.out; }

// Runs the command with a real parsed command line and a canned validator. The factory records the
// path it is given, which proves that the argument arrives unchanged.
Ran validate(const std::string& artifact, bool valid, std::vector<std::string> errors) {
    const ParseOutcome o = create_parser()->parse({"validate", "--artifact", artifact});
    EXPECT_FALSE(o.exit) << o.err;
    Ran r{0, ""};
    std::string seen;
    r.status = validate_to(o.args, [&](const std::string& path) {
        seen = path;
        // Copies the messages instead of moving them, so the factory would give the same validator
        // if called again.
        return std::make_unique<FixedValidator>(valid, errors);
    }, r.out);
    EXPECT_EQ(seen, artifact);
    return r;
}

TEST(Validate, Verdicts) {
    // The odd path shows that it is echoed as typed, without being normalised.
    EXPECT_EQ(validate("./a//b.json", true, {}), (Ran{0, "\u2713 Artifact is valid: ./a//b.json\n"}));
    EXPECT_EQ(validate("a.json", false, {"/x: first", "/y: second"}),
              (Ran{1, "\u2717 Validation errors in a.json:\n  - /x: first\n  - /y: second\n"}));
    // The verdict alone decides the status: with no messages the heading still appears and the
    // status is still 1.
    EXPECT_EQ(validate("a.json", false, {}), (Ran{1, "\u2717 Validation errors in a.json:\n"}));
}

TEST(Validate, WithTheRealValidator) {
    ScratchDir dir;
    dir.write("io-coverage.json", kValid);
    const ParseOutcome o = create_parser()->parse({"validate", "--artifact", "io-coverage.json"});
    std::string out;
    EXPECT_EQ(validate_to(o.args, make_coverage_validator, out), 0);
    EXPECT_EQ(out, "\u2713 Artifact is valid: io-coverage.json\n");
}

TEST(Validate, ValidatorFailuresAreNotHandled) {
    const ParseOutcome o = create_parser()->parse({"validate", "--artifact", "a.json"});
    std::string out;
    // The return type must be spelled out. A body that only throws would be deduced as void, which
    // does not convert to the pointer a factory has to return.
    EXPECT_THROW(validate_to(o.args, [](const std::string&) -> std::unique_ptr<ArtifactValidation> {
        throw platform::ValueError("broken validator");
    }, out), platform::ValueError);
    // Nothing may be written before the validator has been built, or a failure would leave partial
    // output behind.
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace trellan::cli::coverage
