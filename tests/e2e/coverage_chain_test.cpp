// The coverage commands as a chain, run for real in a scratch directory:
// generate the artifact from test results, show it with status, validate it
// and render it. Once with the built-in catalog and schema, once with a
// catalog and a schema of the test's own. Golden files pin every output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"

namespace {

namespace fs = std::filesystem;
using trellan_test::run_trellan_coverage;
using trellan_test::RunResult;

// Binary mode keeps the CRLF line ends that the CSV output is compared by. A file that can't be
// opened gives an empty string, so a missing golden file shows up as a text difference and not as
// an error of its own.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each of the three statuses occurs, and one test names two variations. WRITE-FROM, which the
// catalog below lists, is named by no test.
const char* kResults = R"({"tests": [
  {"name": "test_open_input", "status": "passed", "variations": ["OPEN-INPUT"]},
  {"name": "test_read_to_end", "status": "passed", "variations": ["READ-AT-END", "READ-NEXT"]},
  {"name": "test_read_missing_key", "status": "failed", "variations": ["READ-INVALID-KEY"]},
  {"name": "test_sql_fetch", "status": "skipped", "variations": ["EXEC-SQL-FETCH"]},
  {"name": "test_close", "status": "passed", "variations": ["CLOSE"]}
]})";

// The rows vary what a reader of the catalog has to cope with: an empty "supported" field, a "no",
// empty qualifiers, and a quoted note with a comma inside. Seven variations stay under the limit
// of 10 in kSchema, which the chain with both files needs in order to succeed.
const char* kCatalog =
    "id,verb,qualifiers,supported,notes\r\n"
    "OPEN-INPUT,OPEN,INPUT,yes,\r\n"
    "READ-AT-END,READ,AT END,yes,end of file reached\r\n"
    "READ-NEXT,READ,NEXT,,\r\n"
    "READ-INVALID-KEY,READ,INVALID KEY,yes,\"keyed files, indexed only\"\r\n"
    "EXEC-SQL-FETCH,EXEC SQL,FETCH,no,needs a database\r\n"
    "CLOSE,CLOSE,,yes,\r\n"
    "WRITE-FROM,WRITE,FROM,yes,\r\n";

// A schema of our own: the artifact's shape, and at most 10 variations.
const char* kSchema = R"({
  "$schema": "http://json-schema.org/draft-07/schema#",
  "type": "object",
  "required": ["variations"],
  "properties": {"variations": {"type": "array", "maxItems": 10}}
})";

// Each test gets a scratch directory of its own, and the program runs inside it. That is why the
// options use bare file names and the messages repeat them without a path.
class CoverageChain : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `pattern` holds
        // the real name only after the call.
        std::string pattern = (fs::temp_directory_path() / "coverage-chain-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Each stream is a temporary that closes at the end of its statement, so the text is
        // complete on disk before a command reads it. Binary mode keeps the catalog's CRLF as
        // written.
        std::ofstream(dir_ / "results.json", std::ios::binary) << kResults;
        std::ofstream(dir_ / "catalog.csv", std::ios::binary) << kCatalog;
        std::ofstream(dir_ / "schema.json", std::ios::binary) << kSchema;
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so a failed removal can't fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    RunResult run(const std::vector<std::string>& args) { return run_trellan_coverage(dir_.string(), args); }

    // Runs the chain; each output is compared with golden/<name>.
    void chain(const std::string& golden, const std::vector<std::string>& generate_options) {
        // `dir` holds the golden files and `dir_`, with the underscore, the files of this run.
        // Swapping them would compare a file with itself or with nothing.
        const fs::path dir = fs::path(TRELLAN_TEST_DATA_DIR) / "coverage" / golden;
        auto expect = [&](const std::string& name, const std::string& text) {
            EXPECT_EQ(text, read_file(dir / name)) << name;
        };
        // No --output is given: the artifact lands in io-coverage.json, and the commands below
        // depend on that file. generate therefore has to run first.
        std::vector<std::string> generate = {"generate", "--test-results", "results.json"};
        generate.insert(generate.end(), generate_options.begin(), generate_options.end());
        const RunResult g = run(generate);
        EXPECT_EQ(g.status, 0) << g.out << g.err;
        expect("generate.txt", g.out);
        expect("io-coverage.json", read_file(dir_ / "io-coverage.json"));

        const RunResult table = run({"status"});
        EXPECT_EQ(table.status, 0);
        expect("status.txt", table.out);
        // The verb is given in lower case although the catalog writes READ; the golden file fixes
        // what the filter lets through.
        const RunResult view = run({"status", "--format", "json", "--verb", "read"});
        EXPECT_EQ(view.status, 0);
        expect("status_read.json", view.out);

        const RunResult valid = run({"validate", "--artifact", "io-coverage.json"});
        EXPECT_EQ(valid.status, 0);
        EXPECT_EQ(valid.out, "\u2713 Artifact is valid: io-coverage.json\n");

        // The format's name is also the extension of its golden file, for example render.csv.
        for (const char* format : {"markdown", "csv", "summary"}) {
            const RunResult r = run({"render", "--input", "io-coverage.json", "--format", format});
            EXPECT_EQ(r.status, 0) << format;
            expect(std::string("render.") + format, r.out);
        }
        const RunResult to_file = run({"render", "--input", "io-coverage.json", "--output", "report.md"});
        EXPECT_EQ(to_file.status, 0);
        EXPECT_EQ(to_file.out, "Output written to: report.md\n");
        // Without --format the report is Markdown. The file lacks the final newline that standard
        // output gets, so one is added before comparing with the golden file of the printed form.
        EXPECT_EQ(read_file(dir_ / "report.md") + "\n", read_file(dir / "render.markdown"));
        // Success must leave standard error empty, even when a message such as "Output written to"
        // is printed.
        for (const RunResult* r : {&g, &table, &view, &valid, &to_file}) EXPECT_EQ(r->err, "");
    }

    fs::path dir_;
};

TEST_F(CoverageChain, BuiltInCatalogAndSchema) { chain("chain_built_in", {}); }

TEST_F(CoverageChain, OwnCatalogAndSchema) {
    // The options go to generate only; status, validate and render work from the artifact it
    // wrote.
    chain("chain_own", {"--catalog", "catalog.csv", "--schema", "schema.json"});
}

TEST_F(CoverageChain, OwnSchemaRefusesTheArtifact) {
    // The built-in catalog has 36 variations; the schema allows 10.
    const RunResult g = run({"generate", "--test-results", "results.json", "--schema", "schema.json"});
    EXPECT_EQ(g.status, 1);
    EXPECT_EQ(g.out, "");
    EXPECT_EQ(g.err,
              "Error generating coverage artifact:\n  - /variations: Array should contain no more than 10 elements "
              "(it has 36)\n");
    // The refusal comes before anything is left on disk, so an artifact that breaks its schema
    // can't be picked up by a later command.
    EXPECT_FALSE(fs::exists(dir_ / "io-coverage.json"));
}

TEST_F(CoverageChain, BadInput) {
    // Each file below has a single fault, so the message can be tied to it. This one opens 100000
    // arrays, far past the 512 levels the expected message names.
    std::ofstream(dir_ / "deep.json") << std::string(100000, '[');
    std::ofstream(dir_ / "shape.json") << R"({"tests": [{"name": "a", "status": "ok", "variations": []}]})";
    // The header counts as row 1, so the two A rows are rows 2 and 3 and the message points from 3
    // back to 2.
    std::ofstream(dir_ / "dup.csv") << "id,verb,qualifiers\nA,READ,\nA,READ,\n";
    std::ofstream(dir_ / "quote.csv") << "id,verb,qualifiers\n\"A,READ,\n";
    // The byte C3 starts a two-byte UTF-8 sequence, and the comma after it can't be the second
    // byte.
    std::ofstream(dir_ / "bytes.csv") << "id,verb,qualifiers\nA\xc3,READ,\n";
    std::ofstream(dir_ / "nocol.csv") << "id,verb\nA,READ\n";
    // The two schemas fail at different stages: this one is cut off and isn't JSON, while the next
    // is well-formed JSON whose "type" is a number, which JSON Schema doesn't allow.
    std::ofstream(dir_ / "badschema.json") << "{\"type\": ";
    std::ofstream(dir_ / "oddschema.json") << "{\"type\": 7}";
    fs::create_directory(dir_ / "folder");
    struct Case {
        std::vector<std::string> options;
        // Only the beginning of the message, as some go on with details after the colon.
        const char* start;
    };
    const std::vector<Case> cases = {
        {{"--test-results", "deep.json"}, "Error: deep.json is not valid JSON: JSON nesting deeper than 512 levels"},
        {{"--test-results", "shape.json"}, "Error: shape.json: tests[0]: \"status\" must be passed, failed or skipped"},
        {{"--test-results", "gone.json"}, "Error: cannot read gone.json: No such file or directory"},
        {{"--test-results", "results.json", "--catalog", "dup.csv"}, "Error: catalog dup.csv: row 3: id 'A' repeats row 2"},
        {{"--test-results", "results.json", "--catalog", "quote.csv"},
         "Error: catalog quote.csv: unterminated quoted field starting at line 2"},
        {{"--test-results", "results.json", "--catalog", "bytes.csv"}, "Error: catalog bytes.csv: the text is not valid UTF-8"},
        {{"--test-results", "results.json", "--catalog", "nocol.csv"},
         "Error: catalog nocol.csv: the header names no column 'qualifiers'"},
        {{"--test-results", "results.json", "--schema", "badschema.json"}, "Error: schema badschema.json is not valid JSON: "},
        {{"--test-results", "results.json", "--schema", "oddschema.json"}, "Error: schema oddschema.json cannot be loaded: "},
        {{"--test-results", "results.json", "--output", "none/a.json"}, "Error: cannot write none/a.json: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"generate"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 1) << c.start;
        // rfind with position 0 looks at the start only, so this is a prefix test.
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
        // The first newline must be the last character, which makes the message exactly one line.
        // Empty text would also pass, since both sides would then be npos; the prefix test above
        // rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A directory as the output is not the command's to handle: the line of
    // the program on standard error.
    const RunResult folder = run({"generate", "--test-results", "results.json", "--output", "folder"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "");
    EXPECT_EQ(folder.err, "Error: cannot write folder: Is a directory\n");
}

}  // namespace
