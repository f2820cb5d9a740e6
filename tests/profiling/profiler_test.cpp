/*
 * Checks the profiler by running small functions with named scopes under run_profiled and reading
 * the result that it leaves in the ProfilerContext. Scopes are recorded only while a run is
 * active; afterwards the context holds the table of functions, the times and the peak memory, and
 * may also have written a dump file. The active recorder and the allocation tracer are shared by
 * the whole program, so several tests check that a run leaves both as it found them, even when the
 * work throws. The last tests build a ProfilingResult by hand and check its JSON text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "profiling/alloc_tracer.h"
#include "profiling/profiler.h"

using namespace trellan::profiling;

namespace {

void leaf() { TRELLAN_PROFILE_SCOPE("leaf"); }

// Opens depth + 1 nested scopes of the same name, so recurse(9) makes ten calls of which only the
// outermost is not recursive.
void recurse(int depth) {
    TRELLAN_PROFILE_SCOPE("recurse");
    if (depth > 0) recurse(depth - 1);
}

void outer() {
    TRELLAN_PROFILE_SCOPE("outer");
    leaf();
    leaf();
}

// Row labels end in the scope name in parentheses, so for "leaf" the last six characters are
// compared with "(leaf)". The size test comes first because the subtraction would wrap around on a
// shorter label. The pointer refers into r and is valid only as long as its rows are.
const FunctionProfile* find_row(const ProfilingResult& r, const std::string& name) {
    for (const auto& f : r.top_functions)
        if (f.function.size() > name.size() + 2 &&
            f.function.compare(f.function.size() - name.size() - 2, name.size() + 2, "(" + name + ")") == 0)
            return &f;
    return nullptr;
}

// Only clears away what an earlier run left; it does not create the directory, so a test can check
// that the profiler does. It must be called from within a test, as current_test_info() is null
// elsewhere.
std::filesystem::path temp_dir() {
    auto d = std::filesystem::temp_directory_path() /
             ("trellan_prof_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(d);
    return d;
}

}  // namespace

TEST(Profiler, ScopesOutsideAProfileRecordNothing) {
    ProfilerContext ctx(10);
    outer();  // before enter: not recorded
    run_profiled(ctx, [] { leaf(); });
    ASSERT_TRUE(ctx.result());
    EXPECT_EQ(find_row(*ctx.result(), "outer"), nullptr);
    const FunctionProfile* l = find_row(*ctx.result(), "leaf");
    ASSERT_NE(l, nullptr);
    // The two leaf calls made by outer() before the run would have raised this to 3.
    EXPECT_EQ(l->calls, 1);
    EXPECT_NE(l->function.find("profiler_test.cpp:"), std::string::npos) << l->function;
}

TEST(Profiler, RecursionCountsPrimitiveCallsOnce) {
    ProfilerContext ctx(10);
    run_profiled(ctx, [] { recurse(9); });
    const FunctionProfile* r = find_row(*ctx.result(), "recurse");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->calls, 10);
    EXPECT_DOUBLE_EQ(r->per_call_total_s, r->total_time_s / 10);
    // The cumulative time is divided by the one primitive call, not by all ten, because the
    // outermost call's time already contains that of the nested ones.
    EXPECT_DOUBLE_EQ(r->per_call_cumul_s, r->cumul_time_s / 1);
    EXPECT_GE(r->cumul_time_s, r->total_time_s);
}

TEST(Profiler, TableIsOrderedByCumulativeTimeAndCut) {
    ProfilerContext all(50);
    run_profiled(all, [] { outer(); });
    const auto& rows = all.result()->top_functions;
    ASSERT_EQ(rows.size(), 2u);
    // outer comes first because its cumulative time includes both calls of leaf.
    EXPECT_NE(rows[0].function.find("(outer)"), std::string::npos);
    EXPECT_EQ(rows[1].calls, 2);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].cumul_time_s, rows[i].cumul_time_s);

    ProfilerContext one(1);
    run_profiled(one, [] { outer(); });
    EXPECT_EQ(one.result()->top_functions.size(), 1u);

    // A limit of zero or below yields an empty table, not an uncut one.
    for (int n : {0, -3}) {
        ProfilerContext none(n);
        run_profiled(none, [] { outer(); });
        EXPECT_TRUE(none.result()->top_functions.empty());
    }
}

TEST(Profiler, SecondRunOfAContextCountsBothRuns) {
    ProfilerContext ctx(10);
    run_profiled(ctx, [] { leaf(); });
    run_profiled(ctx, [] { leaf(); });
    EXPECT_EQ(find_row(*ctx.result(), "leaf")->calls, 2);
}

TEST(Profiler, FailingWorkStillSetsResultAndPropagates) {
    ProfilerContext ctx(10);
    EXPECT_THROW(run_profiled(ctx,
                              [] {
                                  leaf();
                                  throw std::runtime_error("boom");
                              }),
                 std::runtime_error);
    ASSERT_TRUE(ctx.result());
    EXPECT_NE(find_row(*ctx.result(), "leaf"), nullptr);
    // The recorder must be detached on the way out of a throw too, or it would stay active after
    // the run it belongs to.
    EXPECT_EQ(detail::active_recorder, nullptr);
}

TEST(Profiler, CpuTimesAndMemoryAreMeasured) {
    ProfilerContext ctx(5);
    // Declared outside the work so that all 16 blocks are alive at once; together they make the 1
    // MiB expected of the peak below.
    std::vector<std::vector<char>> keep;
    run_profiled(ctx, [&] {
        for (int i = 0; i < 16; ++i) keep.emplace_back(1 << 16, 'x');
    });
    const ProfilingResult& r = *ctx.result();
    ASSERT_TRUE(r.cpu_user_s && r.cpu_system_s);
    EXPECT_GE(*r.cpu_user_s, 0.0);
    EXPECT_GE(*r.cpu_system_s, 0.0);
    EXPECT_GE(r.peak_memory_mb, 1.0);  // 16 x 64 KiB
    EXPECT_GE(r.wall_clock_s, 0.0);
    // The run had to switch tracing on by itself, so it must also switch it off.
    EXPECT_FALSE(tracing_is_on());
}

TEST(Profiler, TracerStartedElsewhereKeepsRunning) {
    start_tracing();
    ProfilerContext ctx(5);
    run_profiled(ctx, [] { leaf(); });
    EXPECT_TRUE(tracing_is_on());
    // The test started the tracer and so must stop it, or tracing would still be on for the tests
    // that follow.
    stop_tracing();
}

TEST(Profiler, DumpCreatesDirectoriesAndWritesTheFormat) {
    auto dir = temp_dir();
    std::string path = (dir / "a" / "b" / "parse.prof").string();
    ProfilerContext ctx(5, path);
    run_profiled(ctx, [] { outer(); });
    EXPECT_EQ(ctx.result()->prof_file, path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the substr and the index 12 below against a short or missing file.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 8), "TRLNPROF");
    // Counts distinct scopes, outer and leaf, not the three calls made.
    EXPECT_EQ(static_cast<unsigned char>(bytes[12]), 2u);  // two scopes
    std::filesystem::remove_all(dir);
}

TEST(Profiler, EmptyDumpPathWritesNothingButIsKept) {
    ProfilerContext ctx(5, std::string());
    run_profiled(ctx, [] { leaf(); });
    // An empty path is reported as an empty string, which differs from no path at all, as the
    // second context shows.
    EXPECT_EQ(ctx.result()->prof_file, std::string());
    ProfilerContext none(5);
    run_profiled(none, [] { leaf(); });
    EXPECT_FALSE(none.result()->prof_file.has_value());
}

TEST(Profiler, DumpFailureIsReportedAndKeepsTheOldResult) {
    auto dir = temp_dir();
    std::filesystem::create_directories(dir);
    std::string blocker = (dir / "file").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run.
    std::ofstream(blocker) << "x";
    ProfilerContext ctx(5, blocker + "/sub/out.prof");  // a file stands where a directory must go
    EXPECT_THROW(run_profiled(ctx, [] { leaf(); }), std::exception);
    // There was no earlier run, so the result that is kept is none at all.
    EXPECT_FALSE(ctx.result().has_value());
    EXPECT_EQ(detail::active_recorder, nullptr);
    std::filesystem::remove_all(dir);
}

TEST(ProfilingResult, DictionaryHasEveryKeyInOrder) {
    ProfilingResult r;
    r.wall_clock_s = 0.1234567;
    r.peak_memory_mb = 2.5;
    // Optional fields without a value appear as null instead of being left out.
    EXPECT_EQ(r.to_json(true),
              R"({"wall_clock_s":0.1234567,"cpu_user_s":null,"cpu_system_s":null,)"
              R"("peak_memory_mb":2.5,"prof_file":null,"top_functions":[]})");
    EXPECT_EQ(r.to_json(), r.to_json(false));
    EXPECT_NE(r.to_json().find("\"top_functions\": []\n}"), std::string::npos) << r.to_json();
}

TEST(ProfilingResult, RowsAndNonAsciiAreEscaped) {
    ProfilingResult r;
    r.cpu_user_s = 0.5;
    r.cpu_system_s = 0.0;
    r.prof_file = "";
    r.top_functions.push_back({"d\xC3\xA9j\xC3\xA0.cbl:3(run)", 10, 1.0, 4.0, 0.1, 4.0});
    std::string compact = r.to_json(true);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // The raw strings need the x delimiter because the text itself contains a parenthesis followed
    // by a quote, which would end a plain one.
    EXPECT_NE(compact.find(R"x("prof_file":"","top_functions":[{"function":"d\u00e9j\u00e0.cbl:3(run)","calls":10,)x"
                           R"x("total_time_s":1.0,"cumul_time_s":4.0,"per_call_total_s":0.1,"per_call_cumul_s":4.0}])x"),
              std::string::npos)
        << compact;
}
