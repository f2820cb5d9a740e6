// The messages a user meets on a slip: a subcommand typed in capitals, a
// source that is not text, an encoding named in capitals, a folder that
// takes no new file, a batch whose failed files the document does not
// explain, and a batch input that reaches a file given before.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using ::testing::Not;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::RunResult;
using trellan_test::run_program_in;
using trellan_test::run_trellan;

const std::string kProgram =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. SLIPS.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  WS-COUNT PIC 9(4) VALUE 0.\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           ADD 1 TO WS-COUNT.\n"
    "           DISPLAY WS-COUNT.\n"
    "           STOP RUN.\n";

// A program whose MOVE has neither operand: it parses with errors.
const std::string kBroken =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. BROKEN.\n"
    "       PROCEDURE DIVISION.\n"
    "           MOVE TO.\n";

class Slips : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("trellan_slips_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_ / "ro", fs::perms::owner_all, ec);
        fs::remove_all(dir_);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path dir_;
};

const char* const kSubcommandList =
    "subcommands: parse, batch, tokenize, preprocess, expand, gen-data, gen-fixtures, analyze, dead-code, "
    "unused-variables, program-flow, recursion-check, complexity, health, io-sequence, move-type-check, "
    "linkage-check, language-env, ims-dli, data-items\n";

// A subcommand in capitals is a mistyped subcommand, unless a file bears
// that name: then the parse subcommand reads it, as before.
TEST_F(Slips, ASubcommandInCapitalsIsMetAsMistyped) {
    write("x.cbl", kProgram);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DEAD-CODE", "dead-code"}, {"Parse", "parse"},   {"PROGRAM-FLOW", "program-flow"},
        {"Gen-Fixtures", "gen-fixtures"}, {"DATA_ITEMS", "data-items"}, {"DeadCode", "dead-code"},
    };
    for (const auto& [typed, meant] : cases) {
        SCOPED_TRACE(typed);
        const RunResult r = run_program_in(dir_.string(), TRELLAN_BIN, {typed, "x.cbl"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: unknown subcommand '" + typed + "'; did you mean '" + meant + "'?\n" +
                             kSubcommandList);
    }
    // A member name in capitals that spells no subcommand is still a file.
    EXPECT_EQ(run_program_in(dir_.string(), TRELLAN_BIN, {"CUSTPROG"}).err, "error: File not found: CUSTPROG\n");
    // A file of the name is read.
    write("DEAD-CODE", kProgram);
    const RunResult read = run_program_in(dir_.string(), TRELLAN_BIN, {"DEAD-CODE", "--compact"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_THAT(read.out, HasSubstr("\"program_id\": \"SLIPS\""));
}

// gen-fixtures on bytes that are not UTF-8 stops with the message of every
// other subcommand, never the raw bytes.
TEST_F(Slips, GenFixturesOnAFileThatIsNotTextSaysSo) {
    std::string bytes = kProgram;
    bytes.insert(bytes.find("PROGRAM-ID"), std::string("\x01\x02\xFF\xFE\x1B[31m", 8));
    const std::string binary = write("binary.cbl", bytes);
    const std::string expected = "error: Cannot read file (not valid UTF-8): " + binary +
                                 ": byte 0xFF at line 2, byte offset 41; name the file's encoding with --encoding "
                                 "(latin-1, cp1252, cp037, cp1047, utf-16 ...)\n";
    for (const char* sub : {"parse", "dead-code", "gen-fixtures"}) {
        SCOPED_TRACE(sub);
        const RunResult r = run_trellan({sub, binary});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, expected);
    }
    EXPECT_EQ(run_trellan({"gen-fixtures", binary, "--list-boundaries"}).err, expected);
}

// An encoding name is read in any case, for gen-fixtures as for the others:
// "UTF-8" is as strict as "utf-8", "LATIN-1" decodes as "latin-1".
TEST_F(Slips, AnEncodingNameInAnyCase) {
    std::string latin = kProgram;
    latin.replace(latin.find("MAIN-PARA.\n"), 11, "MAIN-PARA.\n      * caf\xE9\n");
    const std::string source = write("latin.cbl", latin);
    for (const char* sub : {"parse", "gen-fixtures", "dead-code"}) {
        SCOPED_TRACE(sub);
        const RunResult lower = run_trellan({sub, source, "--encoding", "utf-8"});
        const RunResult upper = run_trellan({sub, source, "--encoding", "UTF-8"});
        EXPECT_EQ(lower.status, 1);
        EXPECT_EQ(upper.status, lower.status);
        EXPECT_EQ(upper.err, lower.err);
        EXPECT_THAT(upper.err, HasSubstr("not valid UTF-8"));
        // gen-fixtures draws a new seed on every run unless given one.
        const std::string seed = std::string(sub) == "gen-fixtures" ? "--seed=7" : "--compact";
        const RunResult named = run_trellan({sub, source, "--encoding", "LATIN-1", seed});
        EXPECT_EQ(named.status, 0) << named.err;
        EXPECT_EQ(named.out, run_trellan({sub, source, "--encoding", "latin-1", seed}).out);
    }
}

// A target whose folder takes no new file: the message names the folder,
// not the target, which may well be writable.
TEST_F(Slips, ARefusedWriteNamesTheFolder) {
    const std::string source = write("prog.cbl", kProgram);
    // /proc takes no new file, whoever runs the test.
    const RunResult proc = run_trellan({"parse", source, "-o", "/proc/trellan-out.json"});
    EXPECT_EQ(proc.status, 1);
    EXPECT_THAT(proc.err, StartsWith("error: Cannot write output file: cannot create a file in /proc/ beside "
                                     "/proc/trellan-out.json: "));
    // A missing folder is still told as the target's path.
    const RunResult missing = run_trellan({"parse", source, "-o", (dir_ / "none" / "out.json").string()});
    EXPECT_EQ(missing.err, "error: Cannot write output file: cannot write " + (dir_ / "none" / "out.json").string() +
                               ": No such file or directory\n");
    // A folder that only its owner may change, and a target anyone may
    // write: root takes new files anywhere, so it runs the program as
    // nobody.
    const bool as_root = ::geteuid() == 0;
    if (as_root && std::system("setpriv --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "a read-only folder takes new files from root, and setpriv is not there to drop it";
    const std::string copybook = write("rec.cpy", "       01  REC.\n           05  A  PIC X(4).\n");
    write("ro/out.json", "old");
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(dir_ / "ro" / "out.json", fs::perms::all);
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"parse", source, "-o", "ro/out.json"},
          std::vector<std::string>{"gen-data", copybook, "-o", "ro/out.json"},
          std::vector<std::string>{"batch", source, "-o", "ro/out.json"}}) {
        SCOPED_TRACE(command.front());
        std::vector<std::string> words = command;
        if (as_root) words.insert(words.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", TRELLAN_BIN});
        const RunResult r = run_program_in(dir_.string(), as_root ? "setpriv" : TRELLAN_BIN, words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "error: Cannot write output file: cannot create a file in ro/ beside ro/out.json: "
                  "Permission denied\n");
    }
    std::ifstream in(dir_ / "ro" / "out.json");
    std::string old;
    in >> old;
    EXPECT_EQ(old, "old");
}

// Without --errors the document holds only "success": false for a file that
// parsed with errors: the warning says what gives the details. With
// --errors, or when every failure is a read error (its text is in the
// document), the details are in the document.
TEST_F(Slips, BatchSaysWhereTheDetailsOfItsFailedFilesAre) {
    const std::string good = write("good.cbl", kProgram);
    const std::string broken = write("broken.cbl", kBroken);
    const std::string missing = (dir_ / "missing.cbl").string();
    struct Case {
        std::vector<std::string> words;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {{"batch", good, broken, missing, "--compact"},
         "warning: 2 of 3 file(s) failed to parse cleanly (run with --errors for their errors and warnings in the "
         "JSON output)\n"},
        {{"batch", good, broken, missing, "--compact", "--errors"},
         "warning: 2 of 3 file(s) failed to parse cleanly (see JSON output for details)\n"},
        {{"batch", good, missing, "--compact"},
         "warning: 1 of 2 file(s) failed to parse cleanly (see JSON output for details)\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = run_trellan(c.words);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.warning);
        const Json doc = Json::parse(r.out);
        for (const Json& entry : doc) {
            if (entry["path"] != broken) continue;
            EXPECT_EQ(entry.contains("errors"), c.words.back() == "--errors");
        }
    }
}

// A symbolic link to a file given before is left out and named, and so is
// every other input that reaches it: another spelling of the same path, a
// glob's match of it.
TEST_F(Slips, ABatchInputThatReachesAFileGivenBeforeIsNamed) {
    write("prog.cbl", kProgram);
    fs::create_symlink("prog.cbl", dir_ / "link.cbl");
    const RunResult r = run_program_in(dir_.string(), TRELLAN_BIN,
                                       {"batch", "prog.cbl", "./prog.cbl", "link.cbl", "--glob", "*.cbl", "--compact"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "warning: 4 input(s) name a file already given and are left out: './prog.cbl' (the file of "
              "'prog.cbl'), 'link.cbl' (the file of 'prog.cbl'), 'link.cbl' (given before), 'prog.cbl' (given "
              "before)\n");
    const Json doc = Json::parse(r.out);
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0]["path"], "prog.cbl");
    // Without a repeat, nothing is said.
    const RunResult alone = run_program_in(dir_.string(), TRELLAN_BIN, {"batch", "link.cbl", "--compact"});
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.err, "");
}

}  // namespace
