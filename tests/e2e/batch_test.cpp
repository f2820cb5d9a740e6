// The batch subcommand as a user runs it: the per-file entries, the failed
// count and exit status, worker crashes, input collection and its options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::run_trellan;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/batch";
const std::string kSet = kData + "/set";

Json parse_doc(const std::string& out) { return trellan::platform::read_json(out); }

// Keeps the document's member order, so the comparisons below fail on a reordered entry as well as
// on a missing or extra member.
std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

// Lists the paths in document order. Every entry needs a path, read errors included, because at()
// throws when the member is absent.
std::vector<std::string> paths_of(const Json& doc) {
    std::vector<std::string> p;
    for (const Json& e : doc) p.push_back(e.at("path").get<std::string>());
    return p;
}

// Sets an environment variable for the runs of one test.
class ScopedEnv {
public:
    // setenv copies the value, so a temporary string is fine there. The final 1 replaces a value
    // that is already set.
    ScopedEnv(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    // Unsets the variable instead of restoring an earlier value, so this suits names that have no
    // value outside the test.
    ~ScopedEnv() { ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
};

// Runs the test's commands from another working directory.
class ScopedCwd {
public:
    // The old directory is saved in the initializer, before the body changes it. The working
    // directory belongs to the whole process, so relative paths change meaning for the test as
    // well until the destructor runs.
    explicit ScopedCwd(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(old_); }

private:
    fs::path old_;
};

// The parameter is the worker count, kept as text because it goes straight onto the command line.
class BatchFixtureSet : public ::testing::TestWithParam<const char*> {};

// One clean file, one with parse errors, one whose worker crashes (the
// batch test hook), one that is not UTF-8 and one that does not exist.
TEST_P(BatchFixtureSet, EveryFileGetsItsEntryAndTheFailuresAreCounted) {
    // The order in which these are passed is the order expected in the document, whichever worker
    // finishes first.
    const std::string good = kSet + "/good.cbl", errors = kSet + "/errors.cbl", crash = kSet + "/crash.cbl",
                      latin = kSet + "/latin1.cbl", missing = kSet + "/missing.cbl";
    // The hook is given the same spelling of the path as the command line below, and has to be set
    // before the run starts.
    ScopedEnv hook("TRELLAN_BATCH_TEST_CRASH_FILE", crash);
    auto r = trellan_test::run_program_in(".", TRELLAN_HOOKED_BIN,
                                          {"batch", good, errors, crash, latin, missing, "--errors", "--workers", GetParam()});
    // Status 2 means the run finished but some files failed. Here good.cbl is the one success,
    // which gives the 4 of 5 in the warning.
    ASSERT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "warning: 4 of 5 file(s) failed to parse cleanly (see JSON output for details)\n");
    Json doc = parse_doc(r.out);
    ASSERT_EQ(doc.size(), 5u);
    EXPECT_EQ(paths_of(doc), (std::vector<std::string>{good, errors, crash, latin, missing}));

    EXPECT_EQ(keys_of(doc[0]), (std::vector<std::string>{"path", "success", "program_id", "ast", "errors", "warnings"}));
    EXPECT_EQ(doc[0]["success"], true);
    EXPECT_EQ(doc[0]["program_id"], "GOOD");
    EXPECT_EQ(doc[0]["ast"]["program_name"], "GOOD");
    EXPECT_EQ(doc[0]["errors"], Json::array());
    EXPECT_EQ(doc[0]["warnings"], Json::array());

    EXPECT_EQ(doc[1]["success"], false);
    EXPECT_EQ(doc[1]["program_id"], "BROKEN");
    EXPECT_EQ(doc[1]["errors"], Json::array({"Invalid character: ~ at line 8, column 29",
                                             "Invalid character: @ at line 9, column 25"}));

    // A crashed worker leaves no program_id or ast, yet the entry still has success and errors,
    // unlike a file that could not be read.
    EXPECT_EQ(keys_of(doc[2]), (std::vector<std::string>{"path", "success", "errors", "warnings"}));
    EXPECT_EQ(doc[2]["success"], false);
    ASSERT_EQ(doc[2]["errors"].size(), 1u);
    EXPECT_THAT(doc[2]["errors"][0].get<std::string>(), HasSubstr("worker process died while parsing this file"));
    // Signal 6 is SIGABRT.
    EXPECT_THAT(doc[2]["errors"][0].get<std::string>(), HasSubstr("signal 6"));

    EXPECT_EQ(keys_of(doc[3]), (std::vector<std::string>{"path", "read_error"}));
    // 0xE9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence, so without
    // continuation bytes after it the file is invalid.
    EXPECT_EQ(doc[3]["read_error"], "Cannot read file (not valid UTF-8): " + latin +
                                        ": byte 0xE9 at line 3, byte offset 69; name the file's encoding with "
                                        "--encoding (latin-1, cp1252, cp037, cp1047, utf-16 ...)");
    EXPECT_EQ(keys_of(doc[4]), (std::vector<std::string>{"path", "read_error"}));
    EXPECT_EQ(doc[4]["read_error"], "cannot read " + missing + ": No such file or directory");
}

// Covers a single worker, fewer workers than the five files, and more workers than files. The
// expected output is the same for all three.
INSTANTIATE_TEST_SUITE_P(Workers, BatchFixtureSet, ::testing::Values("1", "2", "8"));

TEST(Batch, DocumentLayoutIsTheWritersInBothForms) {
    // One entry of each shape: a clean parse, a parse with errors and a read error, so the layout
    // check covers all of them.
    const std::vector<std::string> files{kSet + "/good.cbl", kSet + "/errors.cbl", kSet + "/latin1.cbl"};
    for (bool compact : {false, true}) {
        std::vector<std::string> args{"batch"};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"--errors", "--stats", "--profile"});
        if (compact) args.push_back("--compact");
        auto r = run_trellan(args);
        ASSERT_EQ(r.status, 2) << r.err;
        Json doc = parse_doc(r.out);
        // The spliced program documents read exactly as the writer lays out
        // the whole document.
        EXPECT_EQ(r.out, trellan::platform::write_json(doc, compact ? std::nullopt : std::optional<int>(2)) + "\n");
        if (compact) {
            // The first newline found must be the last byte, so compact output is one line with
            // its terminator.
            EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
        }
        EXPECT_EQ(keys_of(doc[0]), (std::vector<std::string>{"path", "success", "program_id", "ast", "errors", "warnings",
                                                             "statistics", "profiling"}));
        EXPECT_EQ(keys_of(doc[0]["statistics"]),
                  (std::vector<std::string>{"lines_processed", "tokens_processed", "parse_time_seconds", "memory_peak_mb"}));
        EXPECT_EQ(keys_of(doc[0]["profiling"]), (std::vector<std::string>{"wall_clock_s", "cpu_user_s", "cpu_system_s",
                                                                          "peak_memory_mb", "prof_file", "top_functions"}));
        // Even with --stats and --profile, a file that was never read gets neither statistics nor
        // profiling.
        EXPECT_EQ(keys_of(doc[2]), (std::vector<std::string>{"path", "read_error"}));
    }
}

TEST(Batch, CleanRunIsSilentWithStatusZeroAndOutputGoesToTheFile) {
    // The process id keeps test processes that run at the same time from sharing an output file.
    const std::string out = (fs::temp_directory_path() / ("trellan_batch_out_" + std::to_string(::getpid()))).string();
    auto r = run_trellan({"batch", kSet + "/good.cbl", "-o", out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failing one leaves no file behind.
    fs::remove(out);
    Json doc = parse_doc(text);
    ASSERT_EQ(doc.size(), 1u);
    // Without --errors the entry has no errors or warnings members, not even empty ones.
    EXPECT_EQ(keys_of(doc[0]), (std::vector<std::string>{"path", "success", "program_id", "ast"}));
}

TEST(Batch, TheSameFileInTwoWrittenFormsIsParsedOnce) {
    ScopedCwd cwd(kSet);
    // All three spellings name one file, and both patterns match it again. The first spelling is
    // the one reported, and "*.cbl" then adds the other three in sorted order.
    auto r = run_trellan({"batch", "good.cbl", "./good.cbl", "../set/good.cbl", "--glob", "*.cbl", "--glob", "g*.cbl"});
    Json doc = parse_doc(r.out);
    EXPECT_EQ(paths_of(doc), (std::vector<std::string>{"good.cbl", "crash.cbl", "errors.cbl", "latin1.cbl"}));
    // The total counts distinct files after duplicates are dropped. The number of failures before
    // it is left open.
    EXPECT_THAT(r.err, HasSubstr(" of 4 file(s) failed"));
}

TEST(BatchGlob, StarStarWalksEveryLevelButSkipsHiddenNames) {
    ScopedCwd cwd(kData + "/tree");
    auto r = run_trellan({"batch", "--glob", "**/*.cbl", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(paths_of(parse_doc(r.out)), (std::vector<std::string>{"a.cbl", "adir/a2.cbl", "sub/b.cbl",
                                                                     "sub/deep/c.cbl", "zdir/z1.cbl", "zdir/z2.cbl"}));
    // A pattern component that begins with a dot matches hidden names.
    r = run_trellan({"batch", "--glob", ".*/*.cbl", "--glob", ".*.cbl", "--compact"});
    // Results follow the order of the patterns, so the file in .hidden comes first.
    EXPECT_EQ(paths_of(parse_doc(r.out)), (std::vector<std::string>{".hidden/h.cbl", ".x.cbl"}));
    // An absolute pattern gives absolute paths; "**" also matches no level.
    const std::string abs = kData + "/tree/sub";
    r = run_trellan({"batch", "--glob", abs + "/**/*.cbl", "--compact"});
    EXPECT_EQ(paths_of(parse_doc(r.out)), (std::vector<std::string>{abs + "/b.cbl", abs + "/deep/c.cbl"}));
}

TEST(BatchGlob, EachPatternIsSortedByItselfAfterTheFiles) {
    ScopedCwd cwd(kData + "/tree");
    auto r = run_trellan({"batch", "sub/b.cbl", "--glob", "zdir/*.cbl", "--glob", "adir/*", "--glob", "a.cbl",
                          "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    // zdir stays ahead of adir because its pattern was given first; sorting happens only within
    // one pattern's matches. One sort over everything would have put a.cbl at the front.
    EXPECT_EQ(paths_of(parse_doc(r.out)),
              (std::vector<std::string>{"sub/b.cbl", "zdir/z1.cbl", "zdir/z2.cbl", "adir/a2.cbl", "a.cbl"}));
}

TEST(BatchGlob, AnUnmatchedPatternWarnsAndTheRunGoesOn) {
    ScopedCwd cwd(kData + "/tree");
    auto r = run_trellan({"batch", "--glob", "none/*.cbl", "--glob", "a.cbl", "--glob", "it's*.cob", "--compact"});
    // An unmatched pattern does not count as a failed file, so the status stays 0 as long as some
    // input is left.
    EXPECT_EQ(r.status, 0);
    // A pattern that contains an apostrophe is shown in double quotes, the others in single
    // quotes. The warnings keep the order of the patterns.
    EXPECT_EQ(r.err,
              "warning: glob pattern 'none/*.cbl' matched no files\n"
              "warning: glob pattern \"it's*.cob\" matched no files\n");
    EXPECT_EQ(paths_of(parse_doc(r.out)), (std::vector<std::string>{"a.cbl"}));

    // With no other input the file list ends up empty, so the warning is followed by the fatal
    // error and status 1.
    r = run_trellan({"batch", "--glob", "missing.cbl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "warning: glob pattern 'missing.cbl' matched no files\n"
              "error: No input files specified. Provide file arguments or use --glob.\n");
}

// One command line that must stop the run, with the exact standard error and status expected of
// it.
struct FatalCase {
    std::vector<std::string> args;
    std::string err;
    // The default lets the cases that end with status 1 leave this out.
    int status = 1;  // 2: an invalid value
};

class BatchFatal : public ::testing::TestWithParam<FatalCase> {};

// Empty standard output shows that no document was begun, not even an empty array.
TEST_P(BatchFatal, EndsBeforeAnythingIsParsed) {
    auto r = run_trellan(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err);
}

// A bad worker count ends with status 2, the other cases with 1. The .prof path is rejected
// although --profile is not given, and the last case pins which error wins when two apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFatal,
    ::testing::Values(
        FatalCase{{"batch"}, "error: No input files specified. Provide file arguments or use --glob.\n"},
        FatalCase{{"batch", kSet + "/good.cbl", "--workers", "0"}, "error: --workers must be at least 1\n", 2},
        FatalCase{{"batch", kSet + "/good.cbl", "--workers=-4"}, "error: --workers must be at least 1\n", 2},
        FatalCase{{"batch", kSet + "/good.cbl", "--profile-output", "out/run.prof"},
                  "error: --profile-output in batch mode must be a directory path, not a .prof file\n"},
        // No files comes before the profile output path.
        FatalCase{{"batch", "--profile-output", "x.prof"},
                  "error: No input files specified. Provide file arguments or use --glob.\n"}));

TEST(Batch, AnUnknownEncodingIsAReadErrorOfEveryFile) {
    auto r = run_trellan({"batch", kSet + "/good.cbl", kSet + "/errors.cbl", "--encoding", "klingon-8", "--compact"});
    EXPECT_EQ(r.status, 2);
    // Unlike a bad --workers value, an unknown encoding does not stop the run: each file gets its
    // own read_error, and both count as failed.
    EXPECT_EQ(r.err, "warning: 2 of 2 file(s) failed to parse cleanly (see JSON output for details)\n");
    for (const Json& e : parse_doc(r.out)) {
        EXPECT_EQ(keys_of(e), (std::vector<std::string>{"path", "read_error"}));
        EXPECT_EQ(e["read_error"], "unknown encoding: klingon-8");
    }
    // A known encoding other than UTF-8 decodes the file.
    r = run_trellan({"batch", kSet + "/latin1.cbl", "--encoding", "latin-1", "--compact"});
    // This is the file that fails above as invalid UTF-8; naming its encoding is enough to make it
    // parse.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(parse_doc(r.out)[0]["program_id"], "LATIN");
}

TEST(Batch, ProfileDumpsGoUnderTheOutputDirectory) {
    // Neither level exists when the run starts, so the command has to create the whole path, not
    // just the last directory.
    const fs::path dir = fs::temp_directory_path() / ("trellan_batch_prof_" + std::to_string(::getpid())) / "nested";
    // Clears what an earlier process with the same id may have left, so the dumps found below come
    // from this run.
    fs::remove_all(dir.parent_path());
    auto r = run_trellan({"batch", kSet + "/good.cbl", kData + "/tree/a.cbl", kData + "/tree/sub/b.cbl", "--profile",
                          "--profile-output", dir.string(), "--profile-top-n", "3", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc = parse_doc(r.out);
    ASSERT_EQ(doc.size(), 3u);
    for (const Json& e : doc) {
        EXPECT_EQ(keys_of(e).back(), "profiling");
        const std::string dump = e["profiling"]["prof_file"].get<std::string>();
        // The sources come from three directories, but their dumps lie side by side in the output
        // directory.
        EXPECT_EQ(fs::path(dump).parent_path(), dir);
        EXPECT_TRUE(fs::is_regular_file(dump)) << dump;
        // --profile-top-n is an upper limit, so a short profile may list fewer than three
        // functions.
        EXPECT_LE(e["profiling"]["top_functions"].size(), 3u);
    }
    // The dump is named after the whole file name with .prof added, so good.cbl gives
    // good.cbl.prof.
    EXPECT_EQ(doc[0]["profiling"]["prof_file"], (dir / "good.cbl.prof").string());
    fs::remove_all(dir.parent_path());
}

}  // namespace
