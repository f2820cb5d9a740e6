// What the programs do when a write fails, when an output names an input,
// and the messages of the command lines a careless user types: each case
// through the real binaries on real COBOL text.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::RunResult;
using trellan_test::run_program_in;
using trellan_test::run_trellan;

// Test data shared by the batch, crash hook and --find-type tests: program.cbl lies in this folder
// and the copybooks it names in the copy folder below it, which a run reads only when it is given
// as --copybook-path.
const std::string kCopybooks = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks";

// A program with a paragraph that is never performed, a comment line and a
// COPY of a record.
const std::string kProgram =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. SAFEOUT.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  WS-COUNT PIC 9(4) VALUE 0.\n"
    "      * the comment line\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           ADD 1 TO WS-COUNT.\n"
    "           DISPLAY WS-COUNT.\n"
    "           STOP RUN.\n"
    "       UNUSED-PARA.\n"
    "           DISPLAY 'NEVER'.\n";

// Reads in binary mode, so the before and after comparisons in these tests are byte for byte. A
// file that cannot be opened gives an empty string rather than an error, so a test that must tell
// a missing file from an empty one has to ask the file system, as the batch profile test does.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives a test an empty scratch folder and removes it afterwards. The suites below are aliases of
// this one class, so their names differ in the test report but their set-up is the same, and a
// change here reaches them all.
class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the test name keeps
        // tests within one process apart. The suite name is not part of the path, so equally named
        // tests of two suites would share it, one after the other.
        dir_ = fs::temp_directory_path() / ("trellan_safe_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would upset the tests: names()
        // would list its files, and creating a link fails where the name is already taken.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Creates or overwrites a file in the scratch folder and returns its full path. Tests call it
    // again on the same name to put a known document back before the next case.
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // Lets callers pass names with folders in them, such as "copy/CUSTREC.cpy", without making
        // the folder first.
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // bytes are on file before the path is returned and a child process can open it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // The names in the folder, to show that no temporary file stays behind.
    std::vector<std::string> names() const {
        // Lists the top level only; files inside subfolders are not seen, only the subfolder's own
        // name.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        // A directory iterator gives entries in no specified order, so the list is sorted to be
        // comparable with a fixed vector or with an earlier list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Tests that pass relative paths on a command line also run the program with this as its
    // working directory; the two have to go together.
    fs::path dir_;
};

// ---------------------------------------------------------------- a write that fails midway

using FailedWrite = Workspace;

// A file-size limit below the new document's size: the command fails with
// the system's reason, the previous document stays whole and no temporary
// file is left beside it.
TEST_F(FailedWrite, TheOldFileStaysWholeUnderAFileSizeLimit) {
    // Splits kProgram at its PROCEDURE DIVISION and puts 400 data items in between, so the text
    // stays a valid program while the documents made from it outgrow the size limit set below.
    std::string big = kProgram.substr(0, kProgram.find("       PROCEDURE DIVISION."));
    for (int i = 0; i < 400; ++i) big += "       01  WS-FIELD-" + std::to_string(i) + " PIC X(10) VALUE 'ABC'.\n";
    big += kProgram.substr(kProgram.find("       PROCEDURE DIVISION."));
    const std::string source = write("big.cbl", big);
    const std::string previous = "{\"the previous\": \"document\"}\n";
    struct Case {
        const char* what;
        std::vector<std::string> command;
    };
    // The output is given as a bare name because the shell runs in the scratch folder. gen-data
    // gets 2000 rows since its output grows with the row count.
    const std::vector<Case> cases = {
        {"parse -o", {"parse", source, "-o", "out.json"}},
        {"tokenize -o", {"tokenize", source, "-o", "out.json"}},
        {"data-items -o", {"data-items", source, "-o", "out.json"}},
        {"gen-data -o", {"gen-data", source, "-n", "2000", "-o", "out.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("out.json", previous);
        // With sh -c, the word after the script becomes $0 and the following ones $1, $2 and so
        // on. For the four words of parse the script ends up as: ulimit -f 8; exec "$0" "$1" "$2"
        // "$3" "$4". The exec keeps the limit and makes the program's own exit status the one the
        // test sees.
        std::string line = "ulimit -f 8; exec \"$0\"";
        // Quoting the parameters keeps a path with blanks in one piece. This form holds for up to
        // nine words, because the shell reads $10 as $1 followed by a 0; the longest command here
        // has six.
        for (std::size_t i = 0; i < c.command.size(); ++i) line += " \"$" + std::to_string(i + 1) + "\"";
        std::vector<std::string> words = {"-c", line, TRELLAN_BIN};
        words.insert(words.end(), c.command.begin(), c.command.end());
        const RunResult r = run_program_in(dir_.string(), "/bin/sh", words);
        // Going over the limit raises SIGXFSZ, whose default action ends the process. An exit
        // status of 1 together with the text for EFBIG shows that the program got the error back
        // from the write and reported it.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr("File too large"));
        EXPECT_EQ(slurp(dir_ / "out.json"), previous);
        // The list has to be exact: a leftover temporary of this case or of an earlier one in the
        // loop would appear as a third name.
        EXPECT_EQ(names(), (std::vector<std::string>{"big.cbl", "out.json"}));
    }
}

// Covers the successful side of replacing a file: a plain file with its own permissions, a
// symbolic link, and a device, which each need different treatment.
TEST_F(FailedWrite, ACompleteWriteReplacesTheFileAndKeepsItsMode) {
    const std::string source = write("prog.cbl", kProgram);
    const std::string out = write("out.json", "old\n");
    ::chmod(out.c_str(), 0640);
    const RunResult r = run_trellan({"dead-code", source, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    // The file held "old" before, so finding the unperformed paragraph shows that the new document
    // is in place.
    EXPECT_THAT(slurp(out), HasSubstr("\"UNUSED-PARA\""));
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // A file put in place by renaming brings its own permissions with it, so 0640 here means that
    // the old file's mode was carried over to the new one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Through a symbolic link the file it names is replaced; the link stays.
    fs::create_symlink(out, dir_ / "link.json");
    // Uses another subcommand than the run before, so that "tokens" in the target below can only
    // come from this write through the link.
    ASSERT_EQ(run_trellan({"tokenize", source, "-o", (dir_ / "link.json").string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
    EXPECT_THAT(slurp(out), HasSubstr("\"tokens\""));
    // A device is written in place: nothing is renamed over /dev/null.
    EXPECT_EQ(run_trellan({"parse", source, "-o", "/dev/null"}).status, 0);
    // Matters when the tests run with the rights to change /dev: a rename would have left an
    // ordinary file there.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// ---------------------------------------------------------------- a write that is interrupted

// Starts TRELLAN_BIN with `args`, its output thrown away, with SIGINT,
// SIGTERM and SIGHUP at their default action whatever the test runner set.
pid_t start_trellan(const std::vector<std::string>& args) {
    // File actions run in the child before the program starts. Only descriptors 1 and 2 are
    // redirected; standard input is the test's own.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, as SIGHUP does under nohup. Without the reset
    // the child might survive the signal the test sends it.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    // The signal mask is inherited as well. An empty one makes sure that none of the three signals
    // is held back in the child.
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // posix_spawn looks at the default set and the mask only when these flags are set; without
    // them the two calls above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> words = {TRELLAN_BIN};
    words.insert(words.end(), args.begin(), args.end());
    // posix_spawn wants a null-terminated array of writable strings. The pointers lead into words,
    // so words must not change between here and the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number and does not promise what pid holds on failure, so it is
    // set to -1 again for the caller to check. On success the caller owns the child and has to
    // wait for it.
    if (::posix_spawn(&pid, TRELLAN_BIN, &actions, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Looks for ".tmp-" in the names of the folder's top level, which is enough here because the
// output file lies there too. The interrupt test polls it to learn that a write has begun.
bool holds_temporary(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

using InterruptedWrite = Workspace;

// A run stopped by a signal while it writes its document: the process ends
// by that signal, the previous document is whole and no temporary file is
// left. The signal is sent once the temporary is there; a run that ended
// before is tried again.
TEST_F(InterruptedWrite, NoTemporaryStaysAndTheOldFileIsWhole) {
    // A program of this size takes long enough to write that the polling below has a chance to
    // catch the run with its temporary file still there.
    std::string big = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BIG.\n       DATA DIVISION.\n"
                      "       WORKING-STORAGE SECTION.\n";
    // Starting at 100000 gives names from WS-F100000 to WS-F119999: distinct, and of the same
    // length without any padding.
    for (int i = 0; i < 20000; ++i) big += "       01  WS-F" + std::to_string(100000 + i) + " PIC X(10) VALUE 'ABC'.\n";
    big += "       PROCEDURE DIVISION.\n           STOP RUN.\n";
    std::vector<std::string> programs;
    for (int i = 0; i < 8; ++i) programs.push_back(write("big" + std::to_string(i) + ".cbl", big));
    const std::string out = (dir_ / "out.json").string();
    const std::string previous = "{\"the previous\": \"document\"}\n";
    // Builds batch, the eight programs, then --workers 4 and the output, so the signal is also
    // tried on a run that has worker processes.
    std::vector<std::string> batch = {"batch"};
    batch.insert(batch.end(), programs.begin(), programs.end());
    batch.insert(batch.end(), {"--workers", "4", "-o", out});
    struct Case {
        const char* what;
        std::vector<std::string> command;
    };
    const std::vector<Case> cases = {{"batch", batch}, {"parse", {"parse", programs[0], "-o", out}}};
    // Called on the spot to record the listing that must hold after an interruption: the eight
    // programs and out.json, nine names. out.json has to be written first or it would be missing
    // from the list.
    const std::vector<std::string> before = [&] {
        write("out.json", previous);
        return names();
    }();
    for (const Case& c : cases) {
        // The three signals are tried one by one for both commands, since a handler may be
        // installed for one and forgotten for another.
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.what) + " " + ::strsignal(sig));
            bool interrupted = false;
            // Whether the signal arrives during the write is a matter of timing, so a signal gets
            // up to five attempts and the loop stops at the first real interruption.
            for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
                // Put back for every attempt, because a run that finished in the one before has
                // replaced it with its own document.
                write("out.json", previous);
                const pid_t pid = start_trellan(c.command);
                ASSERT_GT(pid, 0);
                int status = 0;
                bool ended = false;
                // Ends in one of two ways: the child has exited and been reaped, or its temporary
                // file is there. With WNOHANG, waitpid returns 0 while the child runs and its pid
                // once it has ended, which also fills status.
                while (!ended && !holds_temporary(dir_)) {
                    ended = ::waitpid(pid, &status, WNOHANG) == pid;
                    // A pause of 200 microseconds keeps the loop from taking a whole core while
                    // still being short against the time the write takes.
                    if (!ended) ::usleep(200);
                }
                // A child that has already been reaped must not be signalled or waited for again,
                // as its pid may belong to another process by then. status is set by now on that
                // path.
                if (!ended) {
                    ::kill(pid, sig);
                    // A wait can be cut short by a signal to the test itself, which is no result;
                    // it is repeated until the child has been reaped.
                    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                    }
                }
                if (WIFEXITED(status)) continue;  // done before the signal came
                // Exiting with a code such as 130 would not do: the parent must see a death by
                // signal, and the next check wants it to be the very signal that was sent.
                ASSERT_TRUE(WIFSIGNALED(status)) << status;
                EXPECT_EQ(WTERMSIG(status), sig);
                // Holds both for a run stopped before the rename and for one stopped just after
                // it: in neither case may a temporary remain.
                EXPECT_EQ(names(), before);
                const std::string now = slurp(out);
                if (now != previous) {
                    // Stopped after the document was put in place: it is whole.
                    EXPECT_NO_THROW(trellan::platform::read_json(now));
                    // Such a run says nothing about an interrupted write, so it does not count and
                    // another attempt is made.
                    continue;
                }
                // Reached only when the signal ended the process and the old document was still
                // there, which is the case the test is about.
                interrupted = true;
            }
            EXPECT_TRUE(interrupted) << "every run ended before the signal";
        }
    }
}

// ---------------------------------------------------------------- an output that is an input

using OutputIsInput = Workspace;

// Runs a table of commands whose output names one of their inputs. They have to end with status 2,
// where a failed write gives 1, and leave the input's bytes alone.
TEST_F(OutputIsInput, RefusedBeforeAnythingIsWritten) {
    const std::string source = write("prog.cbl", kProgram);
    // Reads its record from cb/copy, so that a copybook, a file which is not on the command line
    // by name, can be the output's target.
    const std::string program = write("cb/prog2.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. P2.\n"
                                      "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                                      "           COPY REC.\n       PROCEDURE DIVISION.\n           STOP RUN.\n");
    const std::string copybook = write("cb/copy/REC.cpy", "       01  REC-A PIC X(4).\n");
    const std::string copy_dir = (dir_ / "cb" / "copy").string();
    struct Case {
        const char* what;
        std::vector<std::string> command;
        // The file whose bytes are compared before and after. It can differ from the path in the
        // command, as in the case with "/./" in it.
        std::string protected_file;
        // The text after "error: ". It repeats the path as it was typed, not a normalised form, so
        // the user finds it in the command line.
        std::string message;
    };
    const std::vector<Case> cases = {
        {"parse", {"parse", source, "-o", source}, source, "--output is the input file " + source},
        {"parse --output", {"parse", source, "--output", source}, source, "--output is the input file " + source},
        {"dead-code", {"dead-code", source, "-o", source}, source, "--output is the input file " + source},
        {"tokenize", {"tokenize", source, "-o", source}, source, "--output is the input file " + source},
        {"gen-data", {"gen-data", source, "-o", source}, source, "--output is the input file " + source},
        {"another spelling", {"parse", source, "-o", dir_.string() + "/./prog.cbl"}, source,
         "--output is the input file " + dir_.string() + "/./prog.cbl"},
        {"batch", {"batch", program, source, "-o", source}, source, "--output is the input file " + source},
        {"--profile-output", {"parse", source, "--profile", "--profile-output", source}, source,
         "--profile-output is the input file " + source},
        {"a copybook of parse",
         {"parse", program, "--copybook-path", copy_dir, "-o", copybook}, copybook,
         "--output is the input file " + copybook},
        {"a copybook of expand",
         {"expand", program, "--copybook-path", copy_dir, "-o", copybook}, copybook,
         "--output is the input file " + copybook},
        {"a copybook of an analysis",
         {"unused-variables", program, "--copybook-path", copy_dir, "-o", copybook}, copybook,
         "--output is the input file " + copybook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = slurp(c.protected_file);
        const RunResult r = run_trellan(c.command);
        EXPECT_EQ(r.status, 2);
        // The refusal goes to standard error alone; a document started on standard output would
        // show up here.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: " + c.message + "\n");
        EXPECT_EQ(slurp(c.protected_file), before);
    }
}

// A program that COPYs a record, INCLUDEs an SQL member and CALLs a program
// that --callee-path finds: each of the four is a file the run reads.
const std::string kLinkedProgram =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. CALLER.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "           COPY CUSTREC.\n"
    "           EXEC SQL INCLUDE CUSTADDR END-EXEC.\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           MOVE CUST-CITY TO CUST-NAME\n"
    "           CALL 'SUBP' USING CUST-REC\n"
    "           STOP RUN.\n";

// Its PROGRAM-ID and the file it is written to, callee/SUBP.cbl, bear the name in the CALL of
// kLinkedProgram. Keep the three alike, or gen-fixtures may have no callee to read.
const std::string kCallee =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. SUBP.\n"
    "       DATA DIVISION.\n"
    "       LINKAGE SECTION.\n"
    "       01  LK-REC PIC X(26).\n"
    "       PROCEDURE DIVISION USING LK-REC.\n"
    "           GOBACK.\n";

// Drives the sweep below, which learns from each one's --help which options to try. A subcommand
// that is not listed here is not covered by it. The usage message expected in MistypedSubcommand
// spells out the same names.
const std::vector<std::string> kSubcommands = {
    "parse", "batch", "tokenize", "preprocess", "expand", "gen-data", "gen-fixtures", "analyze", "dead-code",
    "unused-variables", "program-flow", "recursion-check", "complexity", "health", "io-sequence",
    "move-type-check", "linkage-check", "language-env", "ims-dli", "data-items"};

// Every output option of every subcommand, over every file the run reads,
// through every spelling of its path: refused with status 2 before anything
// is written, and the input keeps its bytes (a link stays a link).
TEST_F(OutputIsInput, EveryOutputOverEveryInputThroughEverySpelling) {
    // The folders src, copy and callee are kept apart so that copybooks and callee are found
    // through their options and not merely for lying beside the program.
    const std::string program = write("src/caller.cbl", kLinkedProgram);
    const std::string copybook = write("copy/CUSTREC.cpy",
                                       "       01  CUST-REC.\n           05  CUST-NAME PIC X(6).\n");
    const std::string include = write("copy/CUSTADDR.cpy", "       01  CUST-ADDR.\n           05  CUST-CITY PIC X(20).\n");
    const std::string callee = write("callee/SUBP.cbl", kCallee);
    const std::string copy_dir = (dir_ / "copy").string(), callee_dir = (dir_ / "callee").string();
    struct Input {
        const char* what;
        std::string path;
        // Null for the source, which is read without an option. For the others, a subcommand that
        // lacks the option is skipped.
        const char* needs;  // the option that makes the run read it
    };
    const std::vector<Input> inputs = {{"source", program, nullptr},
                                       {"copybook", copybook, "--copybook-path"},
                                       {"INCLUDE member", include, "--copybook-path"},
                                       {"callee", callee, "--callee-path"}};
    // The spellings of an input's path, made once: as written, relative to
    // the working folder, with "." and "..", and a symbolic and a hard link.
    struct Spelling {
        std::string what, path;
    };
    // Runs parallel to inputs: spellings[i] holds the five forms of inputs[i].path.
    std::vector<std::vector<Spelling>> spellings;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const fs::path path = inputs[i].path;
        // For the copybook, input 1, this is "copy/CUSTREC.cpy", and the dotted form below becomes
        // "./copy/../copy/CUSTREC.cpy". Both resolve only because the program is run in the
        // scratch folder.
        const std::string relative = fs::relative(path, dir_).string();
        const fs::path symbolic = dir_ / ("symbolic-" + std::to_string(i)), hard = dir_ / ("hard-" + std::to_string(i));
        fs::create_symlink(path, symbolic);
        // A hard link is a second name of the same file, so tidying up the path text or resolving
        // symbolic links cannot reveal it. It takes a comparison of the files' identity.
        fs::create_hard_link(path, hard);
        spellings.push_back({{"absolute", path.string()},
                             {"relative", relative},
                             {"dotted", "./" + path.parent_path().filename().string() + "/../" + relative},
                             {"symbolic link", symbolic.filename().string()},
                             {"hard link", hard.string()}});
    }
    // Records what was really tried. Options are found by searching help texts, so a changed text
    // could skip a combination silently; the checks after the loop compare this set with what is
    // expected.
    std::set<std::string> checked;  // "subcommand input"
    for (const std::string& sub : kSubcommands) {
        const RunResult help = run_trellan({sub, "--help"});
        ASSERT_EQ(help.status, 0) << sub;
        // A plain search of the help text. Looking for "--output" does not hit "--profile-output",
        // where only one dash stands before "output".
        const auto takes = [&](const char* option) { return help.out.find(option) != std::string::npos; };
        std::vector<std::string> base = {sub, program};
        if (takes("--copybook-path")) base.insert(base.end(), {"--copybook-path", copy_dir});
        if (takes("--callee-path")) base.insert(base.end(), {"--callee-path", callee_dir});
        // An entry holds the words to put before the path. Its last word is the option that takes
        // the path, which is why option.back() names it in the trace and in the expected message.
        std::vector<std::vector<std::string>> options;
        if (takes("--output")) options = {{"-o"}, {"--output"}};
        // batch takes a folder for its profile dumps; every other one a file.
        if (takes("--profile-output") && sub != "batch") options.push_back({"--profile", "--profile-output"});
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i].needs && !takes(inputs[i].needs)) continue;
            const std::string before = slurp(inputs[i].path);
            for (const std::vector<std::string>& option : options) {
                for (const Spelling& spelling : spellings[i]) {
                    SCOPED_TRACE(sub + " " + option.back() + " = " + inputs[i].what + ", " + spelling.what);
                    std::vector<std::string> command = base;
                    command.insert(command.end(), option.begin(), option.end());
                    command.push_back(spelling.path);
                    const RunResult r = run_program_in(dir_.string(), TRELLAN_BIN, command);
                    EXPECT_EQ(r.status, 2) << r.err;
                    EXPECT_EQ(r.out, "");
                    // The program names the option by its long form even when the short one was
                    // typed, so -o is expected back as --output.
                    const std::string name = option.back() == "-o" ? "--output" : option.back();
                    EXPECT_EQ(r.err, "error: " + name + " is the input file " + spelling.path + "\n");
                    // Checked after each single command, so a failure points at the option and
                    // spelling that damaged the input.
                    EXPECT_EQ(slurp(inputs[i].path), before);
                    checked.insert(sub + " " + inputs[i].what);
                }
            }
            // Writing the output by a rename onto the link would have turned it into an ordinary
            // file while the input itself stayed as it was; the byte comparison would miss that.
            EXPECT_TRUE(fs::is_symlink(dir_ / ("symbolic-" + std::to_string(i))));
        }
    }
    // Each subcommand with an output (all but preprocess) reads copybooks
    // and INCLUDE members (tokenize and gen-data read none); gen-fixtures
    // reads callees too.
    for (const std::string& sub : kSubcommands) {
        // An equality, so it fails both when an expected combination was not tried and when
        // preprocess unexpectedly gains an output option.
        EXPECT_EQ(checked.contains(sub + " source"), sub != "preprocess") << sub;
        for (const char* what : {"copybook", "INCLUDE member"})
            EXPECT_EQ(checked.contains(sub + " " + what), sub != "preprocess" && sub != "tokenize" && sub != "gen-data")
                << sub << " " << what;
    }
    EXPECT_TRUE(checked.contains("gen-fixtures callee"));
    // Searches the subfolders too, because a temporary for an absolute or relative spelling would
    // lie beside the input in src, copy or callee, out of reach of names().
    for (const auto& e : fs::recursive_directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// The members of a folder gen-fixtures writes: one that an earlier run
// wrote and that is now a hard link to the copybook is refused, before any
// member is removed or written.
TEST_F(OutputIsInput, AMemberOfAnOutputFolderThatIsAnInput) {
    // A program that reads a file whose record comes from a copybook, so gen-fixtures has fixtures
    // to write and the copybook is among the run's inputs.
    const std::string program = write("src/reader.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. READER.\n"
                                      "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n"
                                      "       FILE-CONTROL.\n           SELECT IN-FILE ASSIGN TO 'in.dat'.\n"
                                      "       DATA DIVISION.\n       FILE SECTION.\n       FD  IN-FILE.\n"
                                      "           COPY CUSTREC.\n       WORKING-STORAGE SECTION.\n"
                                      "           EXEC SQL INCLUDE CUSTADDR END-EXEC.\n"
                                      "       PROCEDURE DIVISION.\n           OPEN INPUT IN-FILE\n"
                                      "           READ IN-FILE\n           MOVE CUST-NAME TO CUST-CITY\n"
                                      "           CLOSE IN-FILE\n           STOP RUN.\n");
    const std::string copybook = write("copy/CUSTREC.cpy",
                                       "       01  CUST-REC.\n           05  CUST-NAME PIC X(6).\n");
    write("copy/CUSTADDR.cpy", "       01  CUST-ADDR.\n           05  CUST-CITY PIC X(20).\n");
    const std::string copy_dir = (dir_ / "copy").string();
    for (const char* format : {"csv-dir", "files"}) {
        SCOPED_TRACE(format);
        const fs::path out = dir_ / (std::string("out-") + format);
        const std::vector<std::string> command = {"gen-fixtures", program,  "--copybook-path", copy_dir,
                                                  "--format",     format,   "-o",              out.string()};
        // The first run is meant to succeed. It fills the folder and writes manifest.json, from
        // which the test learns the members' names instead of assuming them.
        ASSERT_EQ(run_trellan(command).status, 0);
        const Json manifest = trellan::platform::read_json(slurp(out / "manifest.json"));
        ASSERT_FALSE(manifest["members"].empty());
        const std::string member = manifest["members"].back().get<std::string>();
        // The name has to be free before the link can be made. Afterwards the member and the
        // copybook are one file, and writing the member in place would overwrite the copybook.
        fs::remove(out / member);
        fs::create_hard_link(copybook, out / member);
        const std::string before = slurp(copybook), manifest_before = slurp(out / "manifest.json");
        // The very same command as before: only the link in the folder turns it from a success
        // into a refusal.
        const RunResult r = run_trellan(command);
        EXPECT_EQ(r.status, 2);
        // The command named the folder, but the message names the member in it that clashes, so
        // the user knows which file to move.
        EXPECT_EQ(r.err, "error: --output is the input file " + (out / member).string() + "\n");
        EXPECT_EQ(slurp(copybook), before);
        // The manifest would be written again by a run that went ahead, so its unchanged bytes
        // show that the refusal came first.
        EXPECT_EQ(slurp(out / "manifest.json"), manifest_before);
    }
}

// batch reads copybooks in its workers: an output that is one of them is
// refused all the same, with one worker or several.
TEST_F(OutputIsInput, ACopybookReadByABatchWorker) {
    // Of the two programs only this one reads the copybook and the INCLUDE member. It is given
    // second, so the clash comes from a file that is not the first to be handled.
    const std::string program = write("src/caller.cbl", kLinkedProgram);
    const std::string other = write("src/other.cbl", kProgram);
    const std::string copybook = write("copy/CUSTREC.cpy",
                                       "       01  CUST-REC.\n           05  CUST-NAME PIC X(6).\n");
    const std::string include = write("copy/CUSTADDR.cpy", "       01  CUST-ADDR.\n           05  CUST-CITY PIC X(20).\n");
    // Lies outside the copy folder and under another name, so neither its path nor its file name
    // hints at the member it shares its bytes with.
    fs::create_hard_link(include, dir_ / "hard.cpy");
    for (const char* workers : {"1", "2"}) {
        for (const std::string& target : {copybook, (dir_ / "hard.cpy").string()}) {
            SCOPED_TRACE(std::string(workers) + " " + target);
            const std::string before = slurp(target);
            const RunResult r = run_trellan({"batch", other, program, "--copybook-path", (dir_ / "copy").string(),
                                             "--workers", workers, "-o", target});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "error: --output is the input file " + target + "\n");
            EXPECT_EQ(slurp(target), before);
        }
    }
}

// batch writes one profile dump per file into the --profile-output folder:
// a dump that is a source (refused before the workers start) or a copybook a
// worker read (refused by the worker) ends the run with status 2 and no
// document, and the input keeps its bytes.
TEST_F(OutputIsInput, ABatchProfileDumpThatIsAnInput) {
    const std::string program = write("src/caller.cbl", kLinkedProgram);
    const std::string copybook = write("copy/CUSTREC.cpy",
                                       "       01  CUST-REC.\n           05  CUST-NAME PIC X(6).\n");
    write("copy/CUSTADDR.cpy", "       01  CUST-ADDR.\n           05  CUST-CITY PIC X(20).\n");
    const fs::path dumps = dir_ / "dumps";
    for (const std::string& input : {program, copybook}) {
        SCOPED_TRACE(input);
        // Starts over for each input: the link made for the source would otherwise still hold the
        // name that the copybook's link needs.
        fs::remove_all(dumps);
        fs::create_directories(dumps);
        // A dump is called after its source's file name with .prof added, so src/caller.cbl gives
        // caller.cbl.prof. Linking that name to an input beforehand makes the dump collide with
        // it.
        fs::create_hard_link(input, dumps / "caller.cbl.prof");
        const std::string before = slurp(input);
        const RunResult r = run_trellan({"batch", program, "--copybook-path", (dir_ / "copy").string(), "--profile",
                                         "--profile-output", dumps.string(), "-o", (dir_ / "out.json").string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "error: --profile-output is the input file " + (dumps / "caller.cbl.prof").string() + "\n");
        EXPECT_EQ(slurp(input), before);
        // Being refused in a worker, as with the copybook, must still stop the parent from writing
        // its document.
        EXPECT_FALSE(fs::exists(dir_ / "out.json"));
    }
}

// ---------------------------------------------------------------- the coverage program

using CoverageFiles = Workspace;

TEST_F(CoverageFiles, MissingArtifactAndOutputOverInputAreErrorsOnStandardError) {
    if (std::string(TRELLAN_COVERAGE_BIN).empty()) GTEST_SKIP() << "trellan-coverage is not built";
    const std::string artifact =
        std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/generated_artifact.json";
    // io-coverage.json is the name the program looks for when no --artifact is given, so in these
    // cases a readable default lies in the working folder.
    fs::copy_file(artifact, dir_ / "io-coverage.json");
    struct Case {
        const char* what;
        std::vector<std::string> command;
        int status;
        // Only the beginning of standard error. For the missing render input that is just "Error:
        // ", which leaves the wording of the reason open.
        std::string err;
    };
    const std::vector<Case> cases = {
        // The default artifact is there, but a named one that is not is no
        // reason to read another.
        {"status --artifact missing", {"status", "--artifact", "reports/cov.json"}, 1,
         "Error: reports/cov.json not found. Run 'generate' first.\n"},
        {"render over its input", {"render", "--input", "io-coverage.json", "--output", "io-coverage.json"}, 2,
         "Error: --output is the input file io-coverage.json\n"},
        {"render of a missing input", {"render", "--input", "gone.json"}, 1, "Error: "},
        {"validate of a missing artifact", {"validate", "--artifact", "gone.json"}, 1, "\u2717 Validation errors in gone.json:"},
    };
    const std::string before = slurp(dir_ / "io-coverage.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = trellan_test::run_trellan_coverage(dir_.string(), c.command);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith(c.err));
        // Serves two purposes: the refused render must not have touched its input, and the other
        // failures must not have written a default artifact.
        EXPECT_EQ(slurp(dir_ / "io-coverage.json"), before);
    }
    // Without --artifact the default one is read.
    const RunResult r = trellan_test::run_trellan_coverage(dir_.string(), {"status"});
    // Completes the first case of the table: status succeeds on the default file, so its failure
    // above came from the named artifact being missing and from nothing else.
    EXPECT_EQ(r.status, 0) << r.err;
}

// trellan-coverage's outputs over the files it reads (the artifact it
// renders, the results it reads), through every spelling: status 2, and the
// input keeps its bytes.
TEST_F(CoverageFiles, AnOutputOverAnInputThroughEverySpelling) {
    if (std::string(TRELLAN_COVERAGE_BIN).empty()) GTEST_SKIP() << "trellan-coverage is not built";
    fs::create_directories(dir_ / "in");
    fs::copy_file(std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/generated_artifact.json", dir_ / "in" / "cov.json");
    write("in/results.json", "{\"tests\": []}\n");
    struct Input {
        std::string name;
        // Ends with --output, so the loop only has to append the spelling under test.
        std::vector<std::string> command;  // the output's path follows
    };
    const std::vector<Input> inputs = {
        {"cov.json", {"render", "--input", "in/cov.json", "--output"}},
        {"results.json", {"generate", "--test-results", "in/results.json", "--output"}},
    };
    for (const Input& input : inputs) {
        const fs::path path = dir_ / "in" / input.name;
        fs::create_symlink(path, dir_ / ("symbolic-" + input.name));
        fs::create_hard_link(path, dir_ / ("hard-" + input.name));
        const std::string before = slurp(path);
        // The absolute path, a relative one, one with dots, a symbolic link and a hard link. The
        // three relative forms depend on the program being run in the scratch folder.
        for (const std::string& spelling : {path.string(), "in/" + input.name, "./in/../in/" + input.name,
                                            "symbolic-" + input.name, (dir_ / ("hard-" + input.name)).string()}) {
            SCOPED_TRACE(input.name + " as " + spelling);
            std::vector<std::string> command = input.command;
            command.push_back(spelling);
            const RunResult r = trellan_test::run_trellan_coverage(dir_.string(), command);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "Error: --output is the input file " + spelling + "\n");
            // Compared after each spelling, since later ones reach the same file and would hide
            // which one changed it.
            EXPECT_EQ(slurp(path), before);
        }
    }
}

// ---------------------------------------------------------------- a portfolio in one command

// batch with copybooks expands COPY in every worker: each program's tree is
// the one `parse` gives with the same options.
using BatchCopybooks = Workspace;

TEST_F(BatchCopybooks, EveryWorkerExpandsCopyAsParseDoes) {
    const std::string program = kCopybooks + "/program.cbl";
    const std::string text = slurp(program);
    // Two copies of the same text, so that one expected tree serves for all three entries and
    // several workers have something to do. No copybook lies beside them, which leaves
    // --copybook-path as the way to find it.
    const std::string a = write("a.cbl", text), b = write("b.cbl", text);
    for (const char* workers : {"1", "3"}) {
        SCOPED_TRACE(workers);
        const RunResult batch = run_trellan({"batch", program, a, b, "--copybook-path", kCopybooks + "/copy",
                                             "--errors", "--compact", "--workers", workers});
        ASSERT_EQ(batch.status, 0) << batch.err;
        const Json doc = trellan::platform::read_json(batch.out);
        const RunResult parse = run_trellan({"parse", program, "--copybook-path", kCopybooks + "/copy", "--compact"});
        ASSERT_EQ(parse.status, 0) << parse.err;
        Json tree = trellan::platform::read_json(parse.out);
        // parse puts the file's name into its tree, while the ast of a batch entry has no such
        // key. It is removed to make the two comparable.
        tree.erase("source_file");
        ASSERT_EQ(doc.size(), 3u);
        for (const Json& entry : doc) {
            EXPECT_EQ(entry["ast"], tree);
            // Equal trees could also mean that both commands left the COPY out. That no warning
            // speaks of a missing expansion rules this out for batch.
            for (const Json& w : entry["warnings"])
                EXPECT_THAT(w.get<std::string>(), ::testing::Not(HasSubstr("was not expanded")));
        }
    }
    // Without the directory the warnings say what was left out.
    const RunResult bare = run_trellan({"batch", program, "--errors"});
    // A COPY that was not expanded is only worth a warning; the batch still succeeds.
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_THAT(bare.out, HasSubstr("COPY CUSTREC was not expanded"));
}

TEST_F(BatchCopybooks, DefineSelectsTheLinesInEveryWorker) {
    const std::string program = write("cond.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. COND.\n"
                                      "       PROCEDURE DIVISION.\n"
                                      "       >>IF DEBUG DEFINED\n           DISPLAY 'DEBUGGING'.\n       >>END-IF\n"
                                      "           STOP RUN.\n");
    // DEBUG makes the condition true and keeps the DISPLAY line. OTHER=1 defines another symbol,
    // so DEBUG stays undefined and the line is dropped.
    for (const char* symbol : {"DEBUG", "OTHER=1"}) {
        SCOPED_TRACE(symbol);
        const RunResult batch = run_trellan({"batch", program, "--define", symbol, "--compact"});
        const RunResult parse = run_trellan({"parse", program, "--define", symbol, "--compact"});
        ASSERT_EQ(batch.status, 0) << batch.err;
        ASSERT_EQ(parse.status, 0) << parse.err;
        Json tree = trellan::platform::read_json(parse.out);
        tree.erase("source_file");
        EXPECT_EQ(trellan::platform::read_json(batch.out)[0]["ast"], tree);
        // Compares two truths: the literal must be there for DEBUG and absent for OTHER=1. Without
        // this, batch and parse could both ignore --define and still agree with each other.
        EXPECT_EQ(batch.out.find("DEBUGGING") != std::string::npos, std::string(symbol) == "DEBUG");
    }
}

// ---------------------------------------------------------------- --encoding

using Encodings = Workspace;

// One Latin-1 byte in a comment: refused with where it is and what to do,
// and read with --encoding latin-1, on every subcommand that reads source.
TEST_F(Encodings, ALatin1CommentWithAndWithoutEncoding) {
    std::string text = kProgram;
    // Replaces the three letters of "the" in the comment line, giving "caf\xE9 comment line". In
    // UTF-8 the byte 0xE9 opens a three-byte sequence, and the blank after it cannot continue one,
    // so the text is invalid.
    text.replace(text.find("the comment"), 3, "caf\xE9");
    const std::string source = write("latin.cbl", text);
    const std::string message = "error: Cannot read file (not valid UTF-8): " + source +
                                ": byte 0xE9 at line 6, byte offset " +
                                std::to_string(text.find('\xE9')) +
                                "; name the file's encoding with --encoding (latin-1, cp1252, cp037, cp1047, "
                                "utf-16 ...)\n";
    // preprocess belongs here too, although it has no output option. gen-fixtures and batch are
    // run separately below, with the encoding given.
    for (const char* sub : {"parse", "tokenize", "preprocess", "expand", "analyze", "dead-code", "unused-variables",
                            "program-flow", "recursion-check", "complexity", "health", "io-sequence",
                            "move-type-check", "linkage-check", "language-env", "ims-dli", "data-items", "gen-data"}) {
        SCOPED_TRACE(sub);
        const RunResult refused = run_trellan({sub, source});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, message);
        const RunResult read = run_trellan({sub, source, "--encoding", "latin-1"});
        EXPECT_EQ(read.status, 0) << read.err;
    }
    std::string literal = kProgram;
    // The literal with its quotes is seven characters long. A byte in a literal reaches the
    // output, unlike one in a comment, so this shows that the text is converted and not just let
    // through.
    literal.replace(literal.find("'NEVER'"), 7, "'CAF\xC9'");
    const RunResult preprocessed = run_trellan({"preprocess", write("literal.cbl", literal), "--encoding", "latin-1"});
    // Latin-1 0xC9 is code point U+00C9, binary 11 001001, which UTF-8 spreads over two bytes as
    // 0xC3 0x89.
    EXPECT_THAT(preprocessed.out, HasSubstr("'CAF\xC3\x89'"));
    const RunResult fixtures = run_trellan({"gen-fixtures", source, "--encoding", "latin-1"});
    EXPECT_EQ(fixtures.status, 0) << fixtures.err;
    const RunResult batch = run_trellan({"batch", source, "--encoding", "latin-1"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    const RunResult unknown = run_trellan({"parse", source, "--encoding", "klingon"});
    // A wrong encoding name is a mistake on the command line and gives 2, while a file that cannot
    // be decoded gives 1.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "error: unknown encoding: klingon\n");
}

// ---------------------------------------------------------------- messages

using Messages = Workspace;

TEST_F(Messages, MistypedSubcommand) {
    // Follows the error line whether or not there was a suggestion. The comparison is exact, so a
    // new subcommand or another order has to be entered here as well.
    const std::string list =
        "subcommands: parse, batch, tokenize, preprocess, expand, gen-data, gen-fixtures, analyze, dead-code, "
        "unused-variables, program-flow, recursion-check, complexity, health, io-sequence, move-type-check, "
        "linkage-check, language-env, ims-dli, data-items\n";
    struct Case {
        std::vector<std::string> command;
        std::string first_line;
    };
    // The first three are near misses: a dropped hyphen, swapped letters, an underscore for a
    // hyphen. The last resembles no subcommand and gets no suggestion.
    const std::vector<Case> cases = {
        {{"deadcode", "x.cbl"}, "error: unknown subcommand 'deadcode'; did you mean 'dead-code'?\n"},
        {{"pasre", "x.cbl"}, "error: unknown subcommand 'pasre'; did you mean 'parse'?\n"},
        {{"unused_variables", "x.cbl"},
         "error: unknown subcommand 'unused_variables'; did you mean 'unused-variables'?\n"},
        {{"frobnicate"}, "error: unknown subcommand 'frobnicate'\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = run_trellan(c.command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.first_line + list);
    }
    // A word that can be a file is read as one.
    EXPECT_EQ(run_trellan({"missing.cbl"}).err, "error: File not found: missing.cbl\n");
    // Has no extension either, but is in capitals and is taken for a file name, whereas the
    // lower-case "frobnicate" above is taken for a subcommand.
    EXPECT_EQ(run_trellan({"MISSING"}).err, "error: File not found: MISSING\n");
    const std::string source = write("deadcode", kProgram);
    // The same word as in the first case is now the name of an existing file and is parsed. The
    // run has to take place in the scratch folder, because the word is a relative path.
    const RunResult r = run_program_in(dir_.string(), TRELLAN_BIN, {"deadcode"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Messages, ASourceThatIsNoFileSaysWhatItIs) {
    const std::string fifo = (dir_ / "pipe").string();
    // Opening a FIFO for reading blocks until somebody writes to it. Nobody does here, so a
    // program that opened its source before looking at the file's type would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> sources = {
        {dir_.string(), "is a directory"}, {fifo, "is a FIFO"}, {"/dev/null", "is a character device"}};
    for (const char* sub : {"parse", "tokenize", "preprocess", "expand", "dead-code", "data-items", "gen-data",
                            "gen-fixtures"}) {
        for (const auto& [path, what] : sources) {
            SCOPED_TRACE(std::string(sub) + " " + path);
            const RunResult r = run_trellan({sub, path});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "error: " + path + ": " + what + "\n");
        }
    }
    const RunResult batch = run_trellan({"batch", dir_.string(), "--compact"});
    // batch does not stop at a source it cannot read: the reason goes into that file's entry of
    // the document, and the status of 2 tells that some file failed.
    EXPECT_EQ(batch.status, 2);
    EXPECT_THAT(batch.out, HasSubstr("\"read_error\": \"" + dir_.string() + ": is a directory\""));
}

TEST_F(Messages, ACopybookThatIsALinkLoopSaysSo) {
    const std::string program = write("prog.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LOOPY.\n"
                                      "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                                      "           COPY LOOPREC.\n       PROCEDURE DIVISION.\n"
                                      "           STOP RUN.\n");
    fs::create_directories(dir_ / "copy");
    // The target is relative to the link's own folder, so the link points at itself and following
    // it fails with ELOOP.
    fs::create_symlink("LOOPREC.cpy", dir_ / "copy" / "LOOPREC.cpy");
    const RunResult r = run_trellan({"parse", program, "--copybook-path", (dir_ / "copy").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("is a symbolic link loop"));
    // A check for existence that follows links fails on a loop just as it does on a missing file,
    // so the wrong message would be an easy one to give.
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Copybook not found")));
}

TEST_F(Messages, AnAnalysisOfATreeWithErrorsNamesTheFirst) {
    std::string text = kProgram;
    // The replaced text is 18 characters long. It stands on the ninth line after 11 blanks; with
    // the 18 characters up to the tilde that makes 29, which puts the tilde in column 30 counted
    // from 1.
    text.replace(text.find("ADD 1 TO WS-COUNT."), 18, "ADD 1 TO WS-COUNT ~.");
    const std::string source = write("broken.cbl", text);
    const RunResult r = run_trellan({"dead-code", source});
    // Parse errors do not fail an analysis: it still gives its result, and the warning tells the
    // reader how far to trust it.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "warning: " + source +
                         " parsed with 1 error(s); analysis may be incomplete (first: Invalid character: ~ at line 9, "
                         "column 30)\n");
}

// Values the command line cannot have: the status the README's table says.
TEST_F(Messages, InvalidValues) {
    const std::string source = write("prog.cbl", kProgram);
    const std::string copybook = write("rec.cpy", "       01  REC.\n           05  REC-A PIC X(4).\n");
    struct Case {
        std::vector<std::string> command;
        int status;
        // Left empty where the message is not under test; the loop then checks the status alone.
        std::string err;
    };
    // The two cases with --list-records and --list-boundaries show that a bad value is refused
    // even when the command would only list something and not use it. The rate typed as 2 is
    // reported as 2.0.
    const std::vector<Case> cases = {
        {{"batch", source, "--workers", "0"}, 2, "error: --workers must be at least 1\n"},
        {{"gen-data", copybook, "-n", "-1"}, 2, "error: rows must be 0 or more, not -1\n"},
        {{"gen-data", copybook, "--blank-rate", "2"}, 2, "error: blank rate must be between 0.0 and 1.0, not 2.0\n"},
        {{"gen-data", copybook, "--list-records", "--blank-rate", "2"}, 2,
         "error: blank rate must be between 0.0 and 1.0, not 2.0\n"},
        {{"gen-fixtures", source, "--max-occurs", "-3"}, 2, "error: max occurs must be 1 or more, not -3\n"},
        {{"gen-fixtures", source, "--list-boundaries", "--max-occurs", "-3"}, 2,
         "error: max occurs must be 1 or more, not -3\n"},
        {{"expand", source, "--max-depth", "-1"}, 2, "error: --max-depth must be at least 0, not -1\n"},
        {{"parse", source, "--define", "=1"}, 2, "error: --define needs a symbol name: '=1'\n"},
        {{"parse", source, "--profile", "--profile-top-n", "-1"}, 2, "error: --profile-top-n must be 0 or more, not -1\n"},
        // Their own status of 1, which the README's table gives.
        {{"batch", "--glob", (dir_ / "*.none").string()}, 1, ""},
        {{"gen-fixtures", source, "--format", "csv-dir"}, 1, "error: --format csv-dir requires --output DIR\n"},
    };
    for (const Case& c : cases) {
        // Reads the third word of the command, so a case added to the table needs at least three
        // words.
        SCOPED_TRACE(c.command[0] + " " + c.command[2]);
        const RunResult r = run_trellan(c.command);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
    }
}

// The worker crash hook belongs to the tests' own build of the program: the
// installed one parses the file the environment names like any other.
TEST(WorkerCrashHook, NotInTheInstalledProgram) {
    // A path that exists and parses, so the two programs differ only in whether they heed the
    // variable. It is set in the test's own environment, which the children inherit, and removed
    // before the checks so that later tests run without it.
    const std::string program = kCopybooks + "/program.cbl";
    ::setenv("TRELLAN_BATCH_TEST_CRASH_FILE", program.c_str(), 1);
    const RunResult r = run_trellan({"batch", program, "--compact"});
    // Shows that the variable does work where the hook is built in. Without this run, a misspelt
    // name would let the check on the installed program pass for the wrong reason.
    const RunResult hooked = run_program_in(".", TRELLAN_HOOKED_BIN, {"batch", program, "--compact", "--errors"});
    ::unsetenv("TRELLAN_BATCH_TEST_CRASH_FILE");
    EXPECT_EQ(r.status, 0) << r.err;
    // The parent outlives its worker: it still writes a document, with the death recorded in the
    // file's entry, and ends with 2.
    EXPECT_EQ(hooked.status, 2);
    EXPECT_THAT(hooked.out, HasSubstr("worker process died"));
}

}  // namespace

namespace {

TEST(FindType, AnUnknownNameListsTheKnownOnes) {
    const std::string program = kCopybooks + "/program.cbl";
    const RunResult typo = run_trellan({"parse", program, "--find-type", "MoveStatment"});
    // An unknown type is answered with a warning and not an error, so the command still succeeds.
    EXPECT_EQ(typo.status, 0);
    EXPECT_THAT(typo.err, StartsWith("warning: unknown node type 'MoveStatment' for --find-type; known types: "));
    // The commas and blanks on both sides make this match a whole name inside the list and not a
    // part of a longer one.
    EXPECT_THAT(typo.err, HasSubstr(", MoveStatement, "));
    EXPECT_THAT(typo.err, HasSubstr(", Paragraph, "));
    // A known name without a match, and one with matches, say nothing.
    EXPECT_EQ(run_trellan({"parse", program, "--find-type", "SortStatement"}).err, "");
    EXPECT_EQ(run_trellan({"parse", program, "--find-type", "DataItem"}).err, "");
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, while Clang answers through __has_feature.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The question is nested in an #if of its own because a preprocessor that does not know
// __has_feature could not read the call, even after a failed defined() in the same line.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

using OutOfMemory = Workspace;

// A memory limit the parse of a large program cannot live within: the
// message names the file instead of the allocator's exception, and running
// out of memory is never taken for a fault of the program (a parse error in
// the division or statement being parsed) with a document written anyway.
TEST_F(OutOfMemory, NamesTheFileBeingParsed) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer runtime needs more address space than the limit allows";
    const std::string head = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BIG.\n       DATA DIVISION.\n"
                             "       WORKING-STORAGE SECTION.\n";
    struct Case {
        const char* name;
        std::string text;
    };
    std::vector<Case> cases;
    {
        // The tree of 150,000 items needs more address space than the limit
        // leaves (the document, written as it is made, adds little to it).
        std::string text = head;
        // The names run from WS-F100000 to WS-F249999, so they are distinct and equally long.
        for (int i = 0; i < 150000; ++i) text += "       01  WS-F" + std::to_string(100000 + i) + " PIC X(10) VALUE 'ABC'.\n";
        text += "       PROCEDURE DIVISION.\n           STOP RUN.\n";
        cases.push_back({"items.cbl", std::move(text)});
    }
    {
        // The same for statements: the limit is reached inside a statement.
        std::string text = head + "       01  WS-A PIC 9(4).\n       PROCEDURE DIVISION.\n       MAIN-PARA.\n";
        // The running number makes the statements differ from one another, so each one brings its
        // own expression into the tree.
        for (int i = 0; i < 200000; ++i) text += "           COMPUTE WS-A = WS-A + " + std::to_string(i) + " * 2.\n";
        text += "           STOP RUN.\n";
        cases.push_back({"statements.cbl", std::move(text)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = write(c.name, c.text);
        // ulimit -v counts in units of 1024 bytes, so 150000 is about 146 MiB of address space. $0
        // is the program and $1 the source, and exec hands the limit on to the program itself.
        const RunResult r = run_program_in(dir_.string(), "/bin/sh",
                                           {"-c", "ulimit -v 150000; exec \"$0\" parse \"$1\"", TRELLAN_BIN, source});
        EXPECT_EQ(r.status, 1);
        // Without -o the document goes to standard output. Its being empty shows that nothing was
        // written before the parse had failed.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: out of memory while parsing " + source + "\n");
    }
}

}  // namespace
