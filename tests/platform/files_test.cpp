// The inputs a run has read, the atomic file's refusal of one of them, and
// the temporaries a signal removes.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::AtomicFile;
using trellan::platform::OutputIsInputError;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().string());
    return out;
}

// The files these tests note stay until the test program ends: a noted
// file removed would free its inode for a file of a later test.
trellan_test::TempDir& noted_files() {
    static trellan_test::TempDir dir;
    return dir;
}

TEST(InputFiles, EverySpellingOfANotedFileIsIt) {
    const trellan_test::TempDir& dir = noted_files();
    const std::string input = dir.file("in/prog.cbl", "x\n");
    const std::string other = dir.file("in/other.cbl", "y\n");
    fs::create_symlink(input, dir.path("symbolic"));
    fs::create_hard_link(input, dir.path("hard"));
    const std::size_t mark = trellan::platform::input_file_count();
    trellan::platform::note_input_file(input);
    trellan::platform::note_input_file(dir.path("hard"));  // the same file: noted once
    EXPECT_EQ(trellan::platform::input_files_since(mark), std::vector<std::string>{input});
    for (const std::string& spelling : {input, dir.path("in/../in/./prog.cbl"), dir.path("symbolic"), dir.path("hard")})
        EXPECT_TRUE(trellan::platform::is_input_file(spelling)) << spelling;
    EXPECT_FALSE(trellan::platform::is_input_file(other));
    EXPECT_FALSE(trellan::platform::is_input_file(dir.path("in/new.json")));
    // A file not there when noted is known by its resolved path.
    trellan::platform::note_input_file(dir.path("in/gone.cbl"));
    EXPECT_TRUE(trellan::platform::is_input_file(dir.path("in/./gone.cbl")));
    // A device is written in place and replaces nothing.
    trellan::platform::note_input_file("/dev/null");
    EXPECT_FALSE(trellan::platform::is_input_file("/dev/null"));
}

// A noted file changed since (its mode) is still the input; a file that
// took the inode of a noted file removed since is not.
TEST(InputFiles, AChangedInputAndAReusedInode) {
    const trellan_test::TempDir& dir = noted_files();
    const std::string input = dir.file("changed/prog.cbl", "x\n");
    trellan::platform::note_input_file(input);
    ASSERT_EQ(::chmod(input.c_str(), 0600), 0);
    EXPECT_TRUE(trellan::platform::is_input_file(input));

    trellan_test::TempDir scratch;
    const std::string gone = scratch.file("gone.cbl", "y\n");
    struct stat st {};
    ASSERT_EQ(::stat(gone.c_str(), &st), 0);
    trellan::platform::note_input_file(gone);
    fs::remove(gone);
    for (int i = 0; i < 64; ++i) {
        const std::string next = scratch.file("new" + std::to_string(i), "z\n");
        struct stat now {};
        ASSERT_EQ(::stat(next.c_str(), &now), 0);
        if (now.st_ino != st.st_ino) continue;
        ::usleep(10000);  // a change time of its own, on a coarse clock too
        ASSERT_EQ(::chmod(next.c_str(), 0600), 0);
        EXPECT_FALSE(trellan::platform::is_input_file(next));
        return;
    }
    GTEST_SKIP() << "the file system gave no freed inode again";
}

TEST(InputFiles, AnAtomicFileOverAnInputIsRefusedBeforeItIsMade) {
    const trellan_test::TempDir& dir = noted_files();
    const std::string input = dir.file("copy/REC.cpy", "       01  REC PIC X.\n");
    trellan::platform::note_input_file(input);
    fs::create_symlink(input, dir.path("link.json"));
    for (const std::string& target : {input, dir.path("link.json")}) {
        AtomicFile file(target);
        try {
            file.open();
            ADD_FAILURE() << "not refused: " << target;
        } catch (const OutputIsInputError& e) {
            EXPECT_EQ(std::string(e.what()), "--output is the input file " + target);
            EXPECT_EQ(e.path(), target);
        }
        EXPECT_EQ(slurp(input), "       01  REC PIC X.\n");
        EXPECT_TRUE(temporaries(dir.path("copy")).empty());
    }
    EXPECT_THROW(trellan::platform::write_file(input, "new"), OutputIsInputError);
    EXPECT_EQ(slurp(input), "       01  REC PIC X.\n");
}

// A child that is ended by a signal while its file is half written; the
// parent's own temporary, which the child inherits, is not the child's to
// remove.
TEST(AtomicFileSignals, ATerminatingSignalRemovesTheTemporary) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        trellan_test::TempDir dir;
        const std::string target = dir.file("out.json", "old\n");
        AtomicFile parents(dir.path("parents.json"));
        ASSERT_EQ(parents.open(), 0);
        ASSERT_EQ(temporaries(dir.root()).size(), 1u);
        // A signal this process was started ignoring stays ignored.
        struct sigaction action {};
        ASSERT_EQ(::sigaction(sig, nullptr, &action), 0);
        if (action.sa_handler == SIG_IGN) continue;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            AtomicFile file(target);
            if (file.open() != 0 || file.write("half of a document") != 0) ::_exit(3);
            ::raise(sig);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(slurp(target), "old\n");
        // Only the parent's temporary is left, and it still completes.
        EXPECT_EQ(temporaries(dir.root()).size(), 1u);
        ASSERT_EQ(parents.write("done\n"), 0);
        ASSERT_EQ(parents.commit(), 0);
        EXPECT_EQ(slurp(dir.path("parents.json")), "done\n");
        EXPECT_TRUE(temporaries(dir.root()).empty());
    }
}

// Slots are given back: more files one after another than the table holds
// are each removed on a signal.
TEST(AtomicFileSignals, SlotsAreReused) {
    trellan_test::TempDir dir;
    for (int i = 0; i < 200; ++i) {
        AtomicFile file(dir.path("f" + std::to_string(i % 3)));
        ASSERT_EQ(file.open(), 0);
        if (i % 2 == 0) {
            ASSERT_EQ(file.commit(), 0);
        }
    }
    EXPECT_TRUE(temporaries(dir.root()).empty());
    struct sigaction action {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &action), 0);
    if (action.sa_handler == SIG_IGN) GTEST_SKIP() << "SIGTERM is ignored";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        AtomicFile file(dir.path("last"));
        if (file.open() != 0) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(temporaries(dir.root()).empty());
}

}  // namespace
