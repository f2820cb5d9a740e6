// trellan-coverage validate run for real on artifacts written by the test.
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

// Runs the validate subcommand on artifacts written to a scratch directory and checks which stream
// its verdict goes to. A valid artifact is confirmed on standard output with status 0, while
// validation and read errors go to standard error with status 1, and a usage error gives status 2.
// SetUp must have made dir_ before write() and run() use it.
class CoverageValidate : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coverage-validate-XXXXXX").string();
        // mkdtemp fills in the X characters within the string, so dir_ is taken from it
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // With ec given, a failed removal is not thrown and does not affect the result.
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    RunResult run(const std::vector<std::string>& args) { return run_trellan_coverage(dir_.string(), args); }
    fs::path dir_;
};

TEST_F(CoverageValidate, ValidAndInvalidArtifacts) {
    write("good.json", R"({"schema_version": 1, "variations": [
        {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "covered", "tests": ["t1"],
         "notes": null}]})");
    // Two separate faults: an unknown status in the first entry and a repeated id in the second,
    // whose other fields are valid. Both must be reported, so checking may not stop at the first.
    // Paths count from zero, so /variations/1 is the second entry.
    write("bad.json", R"({"schema_version": 1, "variations": [
        {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "done", "tests": [], "notes": null},
        {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "gap", "tests": [], "notes": null}]})");
    const RunResult good = run({"validate", "--artifact", "good.json"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "\u2713 Artifact is valid: good.json\n");
    EXPECT_EQ(good.err, "");
    const RunResult bad = run({"validate", "--artifact", "bad.json"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err,
              "\u2717 Validation errors in bad.json:\n"
              "  - /variations/0/status: \"done\" is not one of \"covered\", \"partial\", \"gap\" or \"unsupported\"\n"
              "  - /variations/1/id: duplicate id 'READ-AT-END' (first at /variations/0)\n");
    // An unreadable file is listed in the same form as a validation error.
    const RunResult missing = run({"validate", "--artifact", "gone.json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "\u2717 Validation errors in gone.json:\n"
              "  - cannot read gone.json: No such file or directory\n");
    // Unlike status, validate has no default artifact.
    const RunResult usage = run({"validate"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("the following arguments are required: --artifact"), std::string::npos);
}

}  // namespace
