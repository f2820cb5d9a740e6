// The worker pool of the batch subcommand, file decoding and the glob
// matcher, tested in process (the pool forks from the test program).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "cli/batch_glob.h"
#include "cli/batch_pool.h"

namespace fs = std::filesystem;
using namespace trellan::cli;

namespace {

TEST(BatchPool, ResultsComeBackInIndexOrderWhateverTheWorkerCount) {
    // The counts run from a single worker to 40, more than the 25 items there are.
    for (std::size_t workers : {1u, 3u, 8u, 40u}) {
        auto out = run_in_workers(25, workers, [](std::size_t i, PayloadWriter& payload) {
            // Uneven work so that workers finish out of order.
            if (i % 7 == 0) ::usleep(2000);
            // Sizes and letters differ by item, so a swapped or cut payload is noticed. Item 0
            // writes an empty piece and then "0"; item 24 writes 24,000 times y and then "24". The
            // two pieces must arrive joined.
            payload.append(std::string(i * 1000, static_cast<char>('a' + i % 26)));
            payload.append(std::to_string(i));
        });
        ASSERT_EQ(out.size(), 25u);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_TRUE(out[i].done) << i;
            EXPECT_EQ(out[i].payload, std::string(i * 1000, static_cast<char>('a' + i % 26)) + std::to_string(i));
            EXPECT_TRUE(out[i].failure.empty());
        }
    }
}

TEST(BatchPool, LargePayloadsArriveWhole) {
    auto out = run_in_workers(3, 3, [](std::size_t i, PayloadWriter& payload) {
        // The three payloads are 5, 10 and 15 million bytes, so one that was cut short in transfer
        // would show in its size.
        payload.append(std::string((i + 1) * 5'000'000, 'x'));
    });
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(out[i].payload.size(), (i + 1) * 5'000'000);
}

// Items 3, 6 and 8 end their worker in three ways: by a signal, by leaving the process and by an
// exception that escapes. With a single worker the items after 3 can be done only if another
// process takes over. An item that had already written "ok" before the death still counts as
// failed.
TEST(BatchPool, ADyingWorkerFailsOnlyItsOwnItemAndTheRestGoOn) {
    for (std::size_t workers : {1u, 2u, 4u}) {
        auto out = run_in_workers(10, workers, [](std::size_t i, PayloadWriter& payload) {
            payload.append("ok");
            if (i == 3) std::abort();
            if (i == 6) ::_exit(9);
            // The exception does not reach the caller of run_in_workers. It is reported like the
            // other two, as the death of the worker.
            if (i == 8) throw std::runtime_error("no");
            payload.append(std::to_string(i));
        });
        for (std::size_t i = 0; i < 10; ++i) {
            if (i == 3 || i == 6 || i == 8) {
                EXPECT_FALSE(out[i].done) << i;
                EXPECT_NE(out[i].failure.find("worker process died"), std::string::npos) << out[i].failure;
            } else {
                EXPECT_TRUE(out[i].done) << i;
                EXPECT_EQ(out[i].payload, "ok" + std::to_string(i));
            }
        }
        // The failure text also tells the cause: the signal number for an abort, the exit status
        // for a process that left by itself.
        EXPECT_NE(out[3].failure.find("signal " + std::to_string(SIGABRT)), std::string::npos) << out[3].failure;
        EXPECT_NE(out[6].failure.find("exit status 9"), std::string::npos) << out[6].failure;
    }
}

TEST(BatchPool, PayloadsOfWorkersStartedAfterADeathStayApartAndOutliveTheirResults) {
    // Each worker process keeps its payloads in a file of its own: the
    // payloads of the worker that took over from a dead one must not be
    // mixed with those its predecessor left, and every payload stays
    // readable through the storage after the results are gone.
    std::shared_ptr<const void> storage;
    // The views own no bytes. They are valid for as long as storage is held.
    std::vector<std::string_view> views;
    {
        auto out = run_in_workers(12, 2, [](std::size_t i, PayloadWriter& payload) {
            // The dead worker had begun its payload.
            payload.append(std::string(50'000, '#'));
            // The item dies after 50,000 bytes and before the restart, leaving a half-written
            // payload for the next worker to keep clear of.
            if (i == 4 || i == 9) std::abort();
            payload.restart();
            payload.append(std::string(100'000 + i, static_cast<char>('a' + i)));
        });
        // The storage has to be taken while the results still exist, since they go away at the end
        // of this block.
        storage = out.storage();
        for (std::size_t i = 0; i < out.size(); ++i) views.push_back(out[i].payload);
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        // What a dead worker had written for its item is not handed out: the view is empty, not
        // 50,000 marks long.
        if (i == 4 || i == 9) {
            EXPECT_TRUE(views[i].empty()) << i;
            continue;
        }
        EXPECT_EQ(views[i], std::string(100'000 + i, static_cast<char>('a' + i))) << i;
    }
}

// A work that starts its payload again keeps only what it wrote after the
// restart, and the next payload follows what was kept, not what was dropped.
TEST(BatchPool, ARestartedPayloadKeepsOnlyWhatFollowsTheRestart) {
    // With one worker all six payloads come from the same process, one after another, so a wrong
    // start after a dropped part would spoil the next item.
    auto out = run_in_workers(6, 1, [](std::size_t i, PayloadWriter& payload) {
        payload.append(std::string(300'000, 'z'));
        if (i % 2 == 0) payload.restart();
        payload.append("end" + std::to_string(i));
    });
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(out[i].done) << i;
        const std::string tail = "end" + std::to_string(i);
        EXPECT_EQ(out[i].payload, i % 2 == 0 ? tail : std::string(300'000, 'z') + tail) << i;
    }
}

TEST(BatchPool, NothingToDoStartsNoWorker) {
    // The work would write something if it were called, yet the result is empty.
    EXPECT_TRUE(run_in_workers(0, 4, [](std::size_t, PayloadWriter& payload) { payload.append("x"); }).empty());
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("trellan_batch_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number and test name may have left, so
        // that the glob tests count just their own files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Takes a relative path with directories, such as "sub/deep/c.cbl", and makes the missing ones
    // first. Bytes are written unchanged.
    std::string write(const std::string& rel, const std::string& bytes) {
        fs::path p = dir_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

using ReadText = TempDir;

TEST_F(ReadText, DecodesKnownEncodingsAndReportsTheRest) {
    std::string text, error;
    const std::string utf8 = write("u.cbl", "A\r\nB\rC\n\xC3\xA9");
    ASSERT_TRUE(read_text_file(utf8, "utf-8", text, error));
    EXPECT_EQ(text, "A\nB\nC\n\xC3\xA9");
    // Encoding names are matched without regard to case, and an underscore serves as a hyphen.
    ASSERT_TRUE(read_text_file(utf8, "UTF_8", text, error));

    const std::string latin = write("l.cbl", "caf\xE9");
    // Failure is reported by the return value and the error text, so a batch can go on with its
    // other files. The bad byte follows "caf", hence offset 3.
    EXPECT_FALSE(read_text_file(latin, "utf-8", text, error));
    EXPECT_EQ(error, "Cannot read file (not valid UTF-8): " + latin +
                         ": byte 0xE9 at line 1, byte offset 3; name the file's encoding with --encoding (latin-1, "
                         "cp1252, cp037, cp1047, utf-16 ...)");
    ASSERT_TRUE(read_text_file(latin, "latin-1", text, error)) << error;
    EXPECT_EQ(text, "caf\xC3\xA9");

    const std::string ebcdic = write("e.cbl", "\xC1\xC2\x40\xF1");  // "AB 1" in code page 037
    ASSERT_TRUE(read_text_file(ebcdic, "cp037", text, error)) << error;
    EXPECT_EQ(text, "AB 1");
    // The four bytes mean the same characters in both code pages, so this shows that the second
    // name is known, not that the pages differ.
    ASSERT_TRUE(read_text_file(ebcdic, "cp1047", text, error)) << error;
    EXPECT_EQ(text, "AB 1");

    EXPECT_FALSE(read_text_file(utf8, "no-such-encoding", text, error));
    EXPECT_EQ(error, "unknown encoding: no-such-encoding");

    EXPECT_FALSE(read_text_file((dir_ / "missing.cbl").string(), "utf-8", text, error));
    EXPECT_EQ(error, "cannot read " + (dir_ / "missing.cbl").string() + ": No such file or directory");
    EXPECT_FALSE(read_text_file(dir_.string(), "utf-8", text, error));
    EXPECT_EQ(error, dir_.string() + ": is a directory");
}

TEST(IndentNested, ShiftsEveryLineAfterTheFirst) {
    // Each line after the first gets 2 times 2 = 4 more blanks, so the member moves from column 2
    // to 6. The first line stays because it continues the line it is inserted into.
    EXPECT_EQ(indent_nested("{\n  \"a\": 1\n}", 2, 2), "{\n      \"a\": 1\n    }");
    EXPECT_EQ(indent_nested("{\"a\": 1}", 2, 2), "{\"a\": 1}");
    // A depth of 0 leaves the text unchanged.
    EXPECT_EQ(indent_nested("{\n}", 2, 0), "{\n}");
}

// A text shifted in pieces, cut anywhere (before, at or after a line end),
// reads as the whole text shifted at once.
TEST(IndentNested, AShiftInPiecesEqualsTheWholeShift) {
    const std::string text = "{\n  \"a\": [\n    1,\n    2\n  ]\n}\n\n";
    const std::string whole = indent_nested(text, 2, 2);
    // The cut includes both ends, so either piece may be empty, and it also falls between the two
    // line ends that close the text.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        std::string pieces;
        append_shifted(pieces, std::string_view(text).substr(0, cut), "    ");
        append_shifted(pieces, std::string_view(text).substr(cut), "    ");
        EXPECT_EQ(pieces, whole) << cut;
    }
}

// One row of the matcher table: a single path component, the pattern, and whether they match.
struct MatchCase {
    const char* name;
    const char* pattern;
    bool match;
};

class FnmatchComponent : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FnmatchComponent, Matches) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(fnmatch_component(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// A question mark takes one character, not one byte, so it covers the two-byte letter. A closing
// bracket straight after the opening one and a hyphen at the end of a set stand for themselves,
// and so does an opening bracket that is not closed. A star may match nothing, but "a*b*c" fails
// on "aXbX" because no c is left. Case counts.
INSTANTIATE_TEST_SUITE_P(Cases, FnmatchComponent,
                         ::testing::Values(MatchCase{"a.cbl", "*.cbl", true}, MatchCase{"a.cbl", "*.cob", false},
                                           MatchCase{"a.cbl", "?.cbl", true}, MatchCase{"ab.cbl", "?.cbl", false},
                                           MatchCase{"\xC3\xA9.cbl", "?.cbl", true},
                                           MatchCase{"b1", "[abc][0-9]", true}, MatchCase{"d1", "[abc][0-9]", false},
                                           MatchCase{"d1", "[!abc]1", true}, MatchCase{"a1", "[!abc]1", false},
                                           MatchCase{"]", "[]]", true}, MatchCase{"[x", "[x", true},
                                           MatchCase{"a-", "a[-]", true}, MatchCase{"aXbXc", "a*b*c", true},
                                           MatchCase{"aXbX", "a*b*c", false}, MatchCase{"", "*", true},
                                           MatchCase{"ABC", "abc", false}, MatchCase{"x", "**", true}));

using Glob = TempDir;

TEST_F(Glob, RecursiveStarStarHiddenNamesAndLiterals) {
    write("a.cbl", "");
    write("sub/b.cbl", "");
    write("sub/deep/c.cbl", "");
    write("sub/.hidden/d.cbl", "");
    write(".e.cbl", "");
    write("sub/x.txt", "");
    const std::string d = dir_.string();
    // Results are sorted before comparing, so these checks do not depend on the order in which
    // directories are listed.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The double star stands for any number of directories, including none, which is why a.cbl
    // itself is found. It does not enter .hidden, and the plain star skips .e.cbl.
    EXPECT_EQ(sorted(glob_paths(d + "/**/*.cbl")),
              (std::vector<std::string>{d + "/a.cbl", d + "/sub/b.cbl", d + "/sub/deep/c.cbl"}));
    EXPECT_EQ(sorted(glob_paths(d + "/*.cbl")), (std::vector<std::string>{d + "/a.cbl"}));
    // Names that begin with a dot are found when the pattern spells out the dot, for files here
    // and for a directory in the next check.
    EXPECT_EQ(sorted(glob_paths(d + "/.*.cbl")), (std::vector<std::string>{d + "/.e.cbl"}));
    EXPECT_EQ(sorted(glob_paths(d + "/sub/.hidden/*.cbl")), (std::vector<std::string>{d + "/sub/.hidden/d.cbl"}));
    // Directories match as well as files: sub/deep is in the result, while the hidden directory
    // beside it is not.
    EXPECT_EQ(sorted(glob_paths(d + "/s*/*")), (std::vector<std::string>{d + "/sub/b.cbl", d + "/sub/deep", d + "/sub/x.txt"}));
    // A pattern without wildcards gives back its path if the file exists and nothing otherwise.
    EXPECT_EQ(glob_paths(d + "/a.cbl"), (std::vector<std::string>{d + "/a.cbl"}));
    EXPECT_TRUE(glob_paths(d + "/nothing.cbl").empty());
    EXPECT_TRUE(glob_paths(d + "/**/*.cob").empty());
    EXPECT_TRUE(glob_paths("").empty());
}

TEST_F(Glob, ASymlinkCycleDoesNotMakeTheWalkEndless) {
    write("loop/a.cbl", "");
    // The link points to the directory that holds it, so following it without limit would go on
    // through loop/again/again and so forth.
    fs::create_directory_symlink(dir_ / "loop", dir_ / "loop" / "again");
    auto m = glob_paths(dir_.string() + "/**/*.cbl");
    EXPECT_GE(m.size(), 1u);
    // Allows for the file being found once by its plain path and once more through the link, but
    // no deeper.
    EXPECT_LE(m.size(), 2u);
}

TEST_F(Glob, PathIdentityResolvesDotsAndLinks) {
    write("p/a.cbl", "");
    fs::create_directory_symlink(dir_ / "p", dir_ / "link");
    const std::string d = dir_.string();
    EXPECT_EQ(path_identity(d + "/p/./a.cbl"), path_identity(d + "/p/a.cbl"));
    EXPECT_EQ(path_identity(d + "/p/../p/a.cbl"), path_identity(d + "/p/a.cbl"));
    EXPECT_EQ(path_identity(d + "/link/a.cbl"), path_identity(d + "/p/a.cbl"));
    // Neither p/missing nor x.cbl exists. An identity is still given, and the missing directory
    // followed by ".." cancels out.
    EXPECT_EQ(path_identity(d + "/p/missing/../x.cbl"), path_identity(d + "/p/x.cbl"));
}

}  // namespace
