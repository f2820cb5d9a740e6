// Profiling of the parse subcommand: the "profiling" section, its scopes
// and counts, the top-N table and the profile dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using trellan::platform::Json;
using trellan_test::run_trellan;

// The tests parse one fixture with --profile and check the "profiling" section that this adds to
// the document. Labels in its table end with a scope name in parentheses, and the two row helpers
// find rows by that part, so the checks do not depend on the rest of the label. The first test
// compares call counts and times with the nesting of the fixture, the second covers the size of
// the table and the place of the section, and the third the dump file. Times vary from run to run,
// so they are checked by sign, order and ratio, and only counts are exact.
const std::string kNested = std::string(TRELLAN_TEST_DATA_DIR) + "/batch/profile/nested.cbl";

// Keeps the document's own order, since the tests check which key comes last and not only that it
// is there.
std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

// The rows of the table whose label ends with "(<name>)".
std::vector<Json> rows_named(const Json& profiling, const std::string& name) {
    std::vector<Json> rows;
    for (const Json& f : profiling.at("top_functions")) {
        const std::string label = f.at("function").get<std::string>();
        // Both parentheses belong to the compared text, so "parsers.statement" does not also pick
        // up "parsers.statement_block". The length check comes first because the subtraction would
        // wrap around for a label shorter than the tail.
        const std::string tail = "(" + name + ")";
        if (label.size() >= tail.size() && label.compare(label.size() - tail.size(), tail.size(), tail) == 0)
            rows.push_back(f);
    }
    return rows;
}

// Leaves the closing parenthesis open, so "parsers." fits any scope whose name starts that way,
// and a scope name with more text after the prefix is found as well.
bool any_row_with_prefix(const Json& profiling, const std::string& prefix) {
    for (const Json& f : profiling.at("top_functions"))
        if (f.at("function").get<std::string>().find("(" + prefix) != std::string::npos) return true;
    return false;
}

TEST(ParseProfile, TheProfilingSectionComesLastAndNamesLexerPassesAndParsers) {
    // A limit of 200 is meant to leave room for all scopes; with a small one the rows looked up
    // below could be cut off.
    auto r = run_trellan({"parse", kNested, "--profile", "--profile-top-n", "200", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc = trellan::platform::read_json(r.out);
    EXPECT_EQ(keys_of(doc).front(), "source_file");
    ASSERT_EQ(keys_of(doc).back(), "profiling");
    const Json& p = doc["profiling"];
    EXPECT_EQ(keys_of(p), (std::vector<std::string>{"wall_clock_s", "cpu_user_s", "cpu_system_s", "peak_memory_mb",
                                                    "prof_file", "top_functions"}));
    EXPECT_GT(p["wall_clock_s"].get<double>(), 0.0);
    // User time may be 0 in a short run, so only the wall clock and the peak memory must be above
    // it.
    EXPECT_GE(p["cpu_user_s"].get<double>(), 0.0);
    EXPECT_GT(p["peak_memory_mb"].get<double>(), 0.0);
    // The key stays in the section without --profile-output, as null, so the key list is the same
    // for every profiled run.
    EXPECT_TRUE(p["prof_file"].is_null());
    for (const Json& f : p["top_functions"])
        EXPECT_EQ(keys_of(f), (std::vector<std::string>{"function", "calls", "total_time_s", "cumul_time_s",
                                                        "per_call_total_s", "per_call_cumul_s"}));

    // Lexer, preprocessing and parser scopes, each run as often as the
    // parse runs it.
    ASSERT_EQ(rows_named(p, "lexer.tokenize").size(), 1u) << p.dump();
    EXPECT_EQ(rows_named(p, "lexer.tokenize")[0]["calls"], 1);
    ASSERT_EQ(rows_named(p, "preprocess.normalize_fixed_format").size(), 1u);
    EXPECT_EQ(rows_named(p, "preprocess.normalize_fixed_format")[0]["calls"], 1);
    EXPECT_TRUE(any_row_with_prefix(p, "preprocess.apply_twindles"));
    EXPECT_TRUE(any_row_with_prefix(p, "parsers."));
    ASSERT_EQ(rows_named(p, "parsers.procedure_division").size(), 1u);
    EXPECT_EQ(rows_named(p, "parsers.procedure_division")[0]["calls"], 1);

    // The statement parser runs once per statement of the paragraph (five);
    // the three IF bodies are statement blocks, each inside the one before,
    // so only the outermost block is a primitive call and the cumulative
    // time per call is divided by one.
    ASSERT_EQ(rows_named(p, "parsers.statement").size(), 1u);
    EXPECT_EQ(rows_named(p, "parsers.statement")[0]["calls"], 5);
    ASSERT_EQ(rows_named(p, "parsers.statement_block").size(), 1u);
    const Json block = rows_named(p, "parsers.statement_block")[0];
    EXPECT_EQ(block["calls"], 3);
    const double cumul = block["cumul_time_s"].get<double>(), per_call = block["per_call_cumul_s"].get<double>();
    // With a per-call time of 0 the comparison below would hold for any divisor, so it must be
    // above 0.
    ASSERT_GT(per_call, 0.0);
    // Dividing by the 3 calls would give a third of this value; equality shows that the divisor is
    // the one outermost call.
    EXPECT_DOUBLE_EQ(per_call, cumul);
    // The scope's own time is divided by all 3 calls, nested ones included, so multiplying by 3
    // gives the total back.
    EXPECT_DOUBLE_EQ(block["per_call_total_s"].get<double>() * 3, block["total_time_s"].get<double>());

    // Highest cumulative time first.
    double last = 1e300;
    // The start value is far above any real time, so the first row passes; equal times in
    // neighbouring rows are allowed.
    for (const Json& f : p["top_functions"]) {
        EXPECT_LE(f["cumul_time_s"].get<double>(), last);
        last = f["cumul_time_s"].get<double>();
    }
}

TEST(ParseProfile, TopNBoundsTheTableAndWithoutProfileThereIsNoSection) {
    auto r = run_trellan({"parse", kNested, "--profile", "--profile-top-n", "2", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(trellan::platform::read_json(r.out)["profiling"]["top_functions"].size(), 2u);
    // A limit of 0 means no rows, not an unlimited table, and the key stays as an empty array.
    r = run_trellan({"parse", kNested, "--profile", "--profile-top-n", "0", "--compact"});
    EXPECT_EQ(trellan::platform::read_json(r.out)["profiling"]["top_functions"], Json::array());
    r = run_trellan({"parse", kNested, "--compact"});
    EXPECT_FALSE(trellan::platform::read_json(r.out).contains("profiling"));
    // The narrower requests put the section last too.
    r = run_trellan({"parse", kNested, "--profile", "--find-type", "IfStatement", "--compact"});
    EXPECT_EQ(keys_of(trellan::platform::read_json(r.out)),
              (std::vector<std::string>{"source_file", "program_id", "node_type", "matches", "profiling"}));
    r = run_trellan({"parse", kNested, "--profile", "--stats", "--errors", "--compact"});
    EXPECT_EQ(keys_of(trellan::platform::read_json(r.out)),
              (std::vector<std::string>{"source_file", "program_id", "ast", "errors", "warnings", "statistics",
                                        "profiling"}));
}

TEST(ParseProfile, TheDumpIsWrittenWithItsDirectoriesAndAFailedDumpIsAnError) {
    const fs::path base = fs::temp_directory_path() / ("trellan_profile_" + std::to_string(::getpid()));
    // A directory left by an earlier process with the same id would spoil the test, as the dump's
    // directories must not exist yet.
    fs::remove_all(base);
    const std::string dump = (base / "a" / "b" / "run.prof").string();
    auto r = run_trellan({"parse", kNested, "--profile", "--profile-output", dump, "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The section names the dump by the path given on the command line, unchanged.
    EXPECT_EQ(trellan::platform::read_json(r.out)["profiling"]["prof_file"], dump);
    EXPECT_TRUE(fs::is_regular_file(dump));
    EXPECT_GT(fs::file_size(dump), 0u);

    // A dump below a regular file cannot be written: an error, not a crash.
    const std::string bad = dump + "/inside.prof";
    // The first dump is now a regular file, so no directory can be made at its path and the second
    // dump has no place to go. The parse itself succeeds as before, yet the run ends with status 1
    // and prints no document.
    r = run_trellan({"parse", kNested, "--profile", "--profile-output", bad, "--compact"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, ::testing::StartsWith("error: "));
    fs::remove_all(base);
}

}  // namespace
