// Messages that tell the user what to mend: a source that is a symbolic-link
// loop, control bytes of the source in a message, the system's refusals in
// the tool's own words, the batch inputs left out, two outputs on one file,
// a file name that begins with "-", and a node type typed in another case.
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
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::RunResult;
using trellan_test::run_program_in;
using trellan_test::run_trellan_coverage;

const std::string kProgram =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. TELLS.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  WS-COUNT PIC 9(4) VALUE 0.\n"
    "       PROCEDURE DIVISION.\n"
    "       MAIN-PARA.\n"
    "           ADD 1 TO WS-COUNT.\n"
    "           DISPLAY WS-COUNT.\n"
    "           STOP RUN.\n";

const std::vector<std::string> kSubcommands = {
    "parse",          "tokenize",   "preprocess",   "expand",           "gen-data",   "gen-fixtures", "analyze",
    "dead-code",      "unused-variables", "program-flow", "recursion-check", "complexity", "health",
    "io-sequence",    "move-type-check",  "linkage-check", "language-env",  "ims-dli",    "data-items",
};

class ActionableMessages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("trellan_tells_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    RunResult run(const std::vector<std::string>& words) const {
        return run_program_in(dir_.string(), TRELLAN_BIN, words);
    }
    // The run as a user without the rights of root, who may read any file:
    // false when root cannot drop them here.
    bool run_unprivileged(const std::vector<std::string>& words, RunResult& r) const {
        if (::geteuid() != 0) {
            r = run(words);
            return true;
        }
        if (std::system("setpriv --version >/dev/null 2>&1") != 0) return false;
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", TRELLAN_BIN};
        all.insert(all.end(), words.begin(), words.end());
        r = run_program_in(dir_.string(), "setpriv", all);
        return true;
    }
    fs::path dir_;
};

// Whether the text holds a byte a terminal acts on (a control byte other
// than the line feed, DEL, or a C1 control in UTF-8).
bool holds_control_byte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
    }
    return false;
}

// A link that leads back to itself is neither a missing file nor a read
// error of the system's numbering: every subcommand, and batch, says what
// it is.
TEST_F(ActionableMessages, ASymbolicLinkLoopIsNamedInEverySubcommand) {
    fs::create_symlink("loop.cbl", dir_ / "loop.cbl");
    fs::create_symlink("b.cbl", dir_ / "a.cbl");
    fs::create_symlink("a.cbl", dir_ / "b.cbl");
    for (const char* source : {"loop.cbl", "a.cbl"}) {
        for (const std::string& sub : kSubcommands) {
            SCOPED_TRACE(sub + " " + source);
            const RunResult r = run({sub, source});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "error: " + std::string(source) + ": too many levels of symbolic links\n");
        }
    }
    const RunResult batch = run({"batch", "loop.cbl", "a.cbl", "--compact"});
    EXPECT_EQ(batch.status, 2);
    const Json doc = Json::parse(batch.out);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["read_error"], "loop.cbl: too many levels of symbolic links");
    EXPECT_EQ(doc[1]["read_error"], "a.cbl: too many levels of symbolic links");
    // A missing file is still one.
    EXPECT_EQ(run({"parse", "gone.cbl"}).err, "error: File not found: gone.cbl\n");
}

// A byte of the source that a terminal would act on reaches standard error
// escaped, as the JSON document escapes it; so does one in a path.
TEST_F(ActionableMessages, ControlBytesOfTheSourceAreEscapedOnTheTerminal) {
    std::string bytes = kProgram;
    bytes.replace(bytes.find("ADD 1"), 5, std::string("ADD \x02\x08\x1b[2J\x7f", 10));
    write("ctl.cbl", bytes);
    // Without a paragraph the fail-fast parse builds no tree: its errors
    // are the lines of the message, a NUL among them.
    write("bare.cbl", std::string("       IDENTIFICATION DIVISION.\n"
                                  "       PROGRAM-ID. BARE.\n"
                                  "       PROCEDURE DIVISION.\n"
                                  "           DISPLAY \x02\x08\x1b[2J\x7f.\n"
                                  "           MOVE \x00 TO B.\n",
                                  136));
    struct Case {
        std::vector<std::string> words;
        std::string shown;  // a piece of standard error
    };
    const std::string first = "(first: Invalid character: \\x02 at line 8, column 16)\n";
    const std::string failed = "error: Parse failed for bare.cbl\n"
                               "Invalid character: \\x02 at line 4, column 20\n"
                               "Invalid character: \\x08 at line 4, column 21\n"
                               "Invalid character: \\x1b at line 4, column 22\n"
                               "Invalid character: [ at line 4, column 23\n"
                               "Invalid character: \\x7f at line 4, column 26\n"
                               "Invalid character: \\x00 at line 5, column 17\n"
                               "MOVE statement requires a sending operand at line 5, column 12\n";
    const std::vector<Case> cases = {
        {{"dead-code", "ctl.cbl"}, first},
        {{"program-flow", "ctl.cbl"}, first},
        {{"unused-variables", "ctl.cbl"}, first},
        {{"gen-fixtures", "ctl.cbl", "--seed=1"}, first},
        {{"parse", "bare.cbl", "--error-recovery", "fail-fast"}, failed},
        {{"dead-code", "bare.cbl", "--error-recovery", "fail-fast"}, failed},
        {{"parse", "\x1b]0;x\x07.cbl"}, "error: File not found: \\x1b]0;x\\x07.cbl\n"},
        {{"parse", "a\tb\rc\xc2\x9b" "1m.cbl"}, "error: File not found: a\\tb\\rc\\x9b1m.cbl\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.shown);
        const RunResult r = run(c.words);
        EXPECT_THAT(r.err, HasSubstr(c.shown));
        EXPECT_FALSE(holds_control_byte(r.err)) << r.err;
    }
    // The document keeps its own escapes.
    const RunResult doc = run({"parse", "ctl.cbl", "--errors", "--compact"});
    EXPECT_THAT(doc.out, HasSubstr("\"Invalid character: \\u0002 at line 8, column 16\""));
    EXPECT_FALSE(holds_control_byte(doc.err));
    // trellan-coverage writes its messages through the same door.
    const RunResult coverage = run_trellan_coverage(dir_.string(), {"status", "--artifact", "\x1b[31m.json"});
    EXPECT_EQ(coverage.status, 1);
    EXPECT_EQ(coverage.err, "Error: \\x1b[31m.json not found. Run 'generate' first.\n");
}

// The system's refusals read "cannot read PATH: REASON", for the source,
// for a batch input and for a copybook; a refused write likewise.
TEST_F(ActionableMessages, SystemErrorsAreInTheToolsOwnForm) {
    write("prog.cbl", kProgram);
    const std::string unread = write("unread.cbl", kProgram);
    fs::permissions(unread, fs::perms::none);
    write("cb/REC.cpy", "       01  REC.\n           05  A  PIC X(4).\n");
    fs::permissions(dir_ / "cb" / "REC.cpy", fs::perms::none);
    std::string copying = kProgram;
    copying.replace(copying.find("       PROCEDURE"), 0, "       COPY REC.\n");
    write("copying.cbl", copying);
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const std::string copybook_error = "error: cannot read cb/REC.cpy: Permission denied\n";
    const std::vector<Case> cases = {
        {{"parse", "unread.cbl"}, "error: Cannot read file: cannot read unread.cbl: Permission denied\n"},
        {{"dead-code", "unread.cbl"}, "error: Cannot read file: cannot read unread.cbl: Permission denied\n"},
        {{"gen-fixtures", "unread.cbl"}, "error: Cannot read file: cannot read unread.cbl: Permission denied\n"},
        {{"gen-data", "unread.cbl"}, "error: Cannot read file: cannot read unread.cbl: Permission denied\n"},
        {{"parse", "copying.cbl", "--copybook-path", "cb"}, copybook_error},
        {{"expand", "copying.cbl", "--copybook-path", "cb"}, copybook_error},
        {{"dead-code", "copying.cbl", "--copybook-path", "cb"}, copybook_error},
        {{"gen-fixtures", "copying.cbl", "--copybook-path", "cb"}, copybook_error},
        {{"parse", "prog.cbl", "-o", "none/out.json"},
         "error: Cannot write output file: cannot write none/out.json: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words[1]);
        RunResult r;
        if (!run_unprivileged(c.words, r)) GTEST_SKIP() << "root reads any file, and setpriv is not there to drop it";
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    RunResult batch;
    ASSERT_TRUE(run_unprivileged({"batch", "unread.cbl", "copying.cbl", "--copybook-path", "cb", "--errors",
                                  "--compact"},
                                 batch));
    const Json doc = Json::parse(batch.out);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["read_error"], "cannot read unread.cbl: Permission denied");
    EXPECT_EQ(doc[1]["errors"], Json::array({"cannot read cb/REC.cpy: Permission denied"}));
    EXPECT_THAT(batch.err, Not(HasSubstr("Errno")));
}

// trellan-coverage begins every error line "Error: ", whatever met it: the
// command, the file layer, the check of its outputs.
TEST_F(ActionableMessages, TrellanCoverageHasOneErrorPrefix) {
    fs::create_directory(dir_ / "folder");
    write("results.json", "{\"tests\": []}");
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"status", "--artifact", "folder"}, "Error: cannot read folder: Is a directory\n"},
        {{"status", "--artifact", "gone.json"}, "Error: gone.json not found. Run 'generate' first.\n"},
        {{"render", "--input", "gone.json"}, "Error: cannot read gone.json: No such file or directory\n"},
        {{"render", "--input", "folder"}, "Error: cannot read folder: Is a directory\n"},
        {{"generate", "--test-results", "gone.json"}, "Error: cannot read gone.json: No such file or directory\n"},
        {{"generate", "--test-results", "results.json", "--output", "results.json"},
         "Error: --output is the input file results.json\n"},
        {{"render", "--input", "results.json", "--output", "results.json"},
         "Error: --output is the input file results.json\n"},
        {{"validate", "--artifact", "gone.json"},
         "\u2717 Validation errors in gone.json:\n  - cannot read gone.json: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words[2]);
        const RunResult r = run_trellan_coverage(dir_.string(), c.words);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.err, c.err);
    }
    if (fs::exists("/dev/full")) {
        write("io-coverage.json", "{\"variations\": []}");
        const RunResult full = run_trellan_coverage(dir_.string(), {"status"}, "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "Error: cannot write standard output: No space left on device\n");
    }
}

// Every input batch leaves out is named: the same path again, another
// spelling of it, a glob's match of a named file, a link to it.
TEST_F(ActionableMessages, BatchNamesEveryInputItLeavesOut) {
    write("d/a.cbl", kProgram);
    write("d/b.cbl", kProgram);
    fs::create_symlink("a.cbl", dir_ / "d" / "link.cbl");
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> kept;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"d/a.cbl", "d/b.cbl", "d/a.cbl", "./d/a.cbl"},
         {"d/a.cbl", "d/b.cbl"},
         "warning: 2 input(s) name a file already given and are left out: 'd/a.cbl' (given before), "
         "'./d/a.cbl' (the file of 'd/a.cbl')\n"},
        {{"d/a.cbl", "d/link.cbl", "d//a.cbl"},
         {"d/a.cbl"},
         "warning: 2 input(s) name a file already given and are left out: 'd/link.cbl' (the file of 'd/a.cbl'), "
         "'d//a.cbl' (the file of 'd/a.cbl')\n"},
        {{"d/b.cbl", "--glob", "d/[ab].cbl"},
         {"d/b.cbl", "d/a.cbl"},
         "warning: 1 input(s) name a file already given and are left out: 'd/b.cbl' (given before)\n"},
        {{"d/a.cbl", "d/b.cbl"}, {"d/a.cbl", "d/b.cbl"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"batch"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.push_back("--compact");
        SCOPED_TRACE(words[1] + " " + words[2]);
        const RunResult r = run(words);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        const Json doc = Json::parse(r.out);
        std::vector<std::string> paths;
        for (const Json& entry : doc) paths.push_back(entry["path"].get<std::string>());
        EXPECT_EQ(paths, c.kept);
    }
}

// Two outputs on one file: the document would replace the profile dump, so
// the command is refused before anything is read or written.
TEST_F(ActionableMessages, AProfileDumpAndTheDocumentOnOneFileAreRefused) {
    write("prog.cbl", kProgram);
    write("old.json", "old");
    fs::create_symlink("old.json", dir_ / "link.json");
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"parse", "prog.cbl", "--profile", "--profile-output", "x.json", "-o", "x.json"},
         "error: --output is the --profile-output file x.json\n"},
        {{"parse", "prog.cbl", "-o", "x.json", "--profile-output", "./x.json"},
         "error: --output is the --profile-output file x.json\n"},
        {{"dead-code", "prog.cbl", "--profile", "--profile-output", "old.json", "--output", "link.json"},
         "error: --output is the --profile-output file link.json\n"},
        {{"parse", "prog.cbl", "--profile", "--profile-output=sub/../old.json", "-o", "old.json"},
         "error: --output is the --profile-output file old.json\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        const RunResult r = run(c.words);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(dir_ / "x.json"));
        EXPECT_EQ(trellan_test::read_file(dir_ / "old.json"), "old");
    }
    // In batch the dumps are files of the --profile-output folder.
    const RunResult batch =
        run({"batch", "prog.cbl", "--profile", "--profile-output", "dumps", "-o", "dumps/prog.cbl.prof"});
    EXPECT_EQ(batch.status, 2);
    EXPECT_EQ(batch.out, "");
    EXPECT_EQ(batch.err, "error: --output is the --profile-output file dumps/prog.cbl.prof\n");
    EXPECT_FALSE(fs::exists(dir_ / "dumps" / "prog.cbl.prof"));
    // Two files are two outputs.
    const RunResult two = run({"parse", "prog.cbl", "--profile", "--profile-output", "p.prof", "-o", "x.json"});
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(fs::exists(dir_ / "p.prof"));
    EXPECT_TRUE(fs::exists(dir_ / "x.json"));
}

// A file name that begins with "-" reads as an option: the message names
// that option and says how to give such a file.
TEST_F(ActionableMessages, ADashLedFileNameIsMetAsAnUnknownOption) {
    write("-lead.cbl", kProgram);
    for (const char* sub : {"parse", "dead-code", "gen-fixtures", "tokenize"}) {
        SCOPED_TRACE(sub);
        const RunResult r = run({sub, "-lead.cbl"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith("usage: trellan " + std::string(sub)));
        EXPECT_THAT(r.err, EndsWith("trellan " + std::string(sub) +
                                    ": error: unknown option: -lead.cbl (a file whose name begins with '-' goes "
                                    "after '--', or is written './-lead.cbl')\n"));
        EXPECT_THAT(r.err, Not(HasSubstr("arguments are required")));
    }
    // Where the file is not missing, the word is one the command does not
    // know, and the message says how to give it all the same.
    write("prog.cbl", kProgram);
    const std::string hint = " (a file whose name begins with '-' goes after '--', or is written './-lead.cbl')\n";
    for (const std::vector<std::string>& words : {std::vector<std::string>{"batch", "-lead.cbl"},
                                                  std::vector<std::string>{"parse", "prog.cbl", "-lead.cbl"},
                                                  std::vector<std::string>{"batch", "prog.cbl", "-lead.cbl"}}) {
        SCOPED_TRACE(words.front() + " " + words.back());
        const RunResult r = run(words);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, EndsWith("trellan: error: unrecognized arguments: -lead.cbl" + hint));
    }
    // Both ways the hint gives read the file.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"parse", "--compact", "--", "-lead.cbl"},
          std::vector<std::string>{"parse", "./-lead.cbl", "--compact"}}) {
        const RunResult r = run(words);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("\"program_name\": \"TELLS\""));
    }
    // Without any source the message is still the missing argument.
    EXPECT_THAT(run({"parse", "--compact"}).err, EndsWith("error: the following arguments are required: file\n"));
}

// A node type typed in another case is one the user meant.
TEST_F(ActionableMessages, FindTypeSuggestsTheTypeSpelledInAnotherCase) {
    write("prog.cbl", kProgram);
    struct Case {
        std::string typed;
        std::string head;  // the warning up to the known types
    };
    const std::vector<Case> cases = {
        {"ExecSqlStatement",
         "warning: unknown node type 'ExecSqlStatement' for --find-type; did you mean 'ExecSQLStatement'? known "
         "types: AddStatement, "},
        {"movestatement",
         "warning: unknown node type 'movestatement' for --find-type; did you mean 'MoveStatement'? known types: "},
        {"exec_cics", "warning: unknown node type 'exec_cics' for --find-type; did you mean 'EXEC_CICS'? known types: "},
        {"MoveStatment", "warning: unknown node type 'MoveStatment' for --find-type; known types: AddStatement, "},
        {"ExecSQLStatement", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const RunResult r = run({"parse", "prog.cbl", "--find-type", c.typed, "--compact"});
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.out, HasSubstr("\"matches\": []"));
        if (c.head.empty()) EXPECT_EQ(r.err, "");
        else EXPECT_THAT(r.err, StartsWith(c.head));
    }
}

}  // namespace
