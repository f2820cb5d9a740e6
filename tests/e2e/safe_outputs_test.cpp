// What the programs do when a write fails, when an output names an input,
// and the messages of the command lines a careless user types: each case
// through the real binaries on real COBOL text.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using trellan_test::RunResult;
using trellan_test::run_program_in;
using trellan_test::run_trellan;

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

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("trellan_safe_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // The names in the folder, to show that no temporary file stays behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

// ---------------------------------------------------------------- a write that fails midway

using FailedWrite = Workspace;

// A file-size limit below the new document's size: the command fails with
// the system's reason, the previous document stays whole and no temporary
// file is left beside it.
TEST_F(FailedWrite, TheOldFileStaysWholeUnderAFileSizeLimit) {
    std::string big = kProgram.substr(0, kProgram.find("       PROCEDURE DIVISION."));
    for (int i = 0; i < 400; ++i) big += "       01  WS-FIELD-" + std::to_string(i) + " PIC X(10) VALUE 'ABC'.\n";
    big += kProgram.substr(kProgram.find("       PROCEDURE DIVISION."));
    const std::string source = write("big.cbl", big);
    const std::string previous = "{\"the previous\": \"document\"}\n";
    struct Case {
        const char* what;
        std::vector<std::string> command;
    };
    const std::vector<Case> cases = {
        {"parse -o", {"parse", source, "-o", "out.json"}},
        {"tokenize -o", {"tokenize", source, "-o", "out.json"}},
        {"data-items -o", {"data-items", source, "-o", "out.json"}},
        {"gen-data -o", {"gen-data", source, "-n", "2000", "-o", "out.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("out.json", previous);
        std::string line = "ulimit -f 8; exec \"$0\"";
        for (std::size_t i = 0; i < c.command.size(); ++i) line += " \"$" + std::to_string(i + 1) + "\"";
        std::vector<std::string> words = {"-c", line, TRELLAN_BIN};
        words.insert(words.end(), c.command.begin(), c.command.end());
        const RunResult r = run_program_in(dir_.string(), "/bin/sh", words);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr("File too large"));
        EXPECT_EQ(slurp(dir_ / "out.json"), previous);
        EXPECT_EQ(names(), (std::vector<std::string>{"big.cbl", "out.json"}));
    }
}

TEST_F(FailedWrite, ACompleteWriteReplacesTheFileAndKeepsItsMode) {
    const std::string source = write("prog.cbl", kProgram);
    const std::string out = write("out.json", "old\n");
    ::chmod(out.c_str(), 0640);
    const RunResult r = run_trellan({"dead-code", source, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(slurp(out), HasSubstr("\"UNUSED-PARA\""));
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Through a symbolic link the file it names is replaced; the link stays.
    fs::create_symlink(out, dir_ / "link.json");
    ASSERT_EQ(run_trellan({"tokenize", source, "-o", (dir_ / "link.json").string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
    EXPECT_THAT(slurp(out), HasSubstr("\"tokens\""));
    // A device is written in place: nothing is renamed over /dev/null.
    EXPECT_EQ(run_trellan({"parse", source, "-o", "/dev/null"}).status, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// ---------------------------------------------------------------- an output that is an input

using OutputIsInput = Workspace;

TEST_F(OutputIsInput, RefusedBeforeAnythingIsWritten) {
    const std::string source = write("prog.cbl", kProgram);
    const std::string program = write("cb/prog2.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. P2.\n"
                                      "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                                      "           COPY REC.\n       PROCEDURE DIVISION.\n           STOP RUN.\n");
    const std::string copybook = write("cb/copy/REC.cpy", "       01  REC-A PIC X(4).\n");
    const std::string copy_dir = (dir_ / "cb" / "copy").string();
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string protected_file;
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
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: " + c.message + "\n");
        EXPECT_EQ(slurp(c.protected_file), before);
    }
}

// ---------------------------------------------------------------- the coverage program

using CoverageFiles = Workspace;

TEST_F(CoverageFiles, MissingArtifactAndOutputOverInputAreErrorsOnStandardError) {
    if (std::string(TRELLAN_COVERAGE_BIN).empty()) GTEST_SKIP() << "trellan-coverage is not built";
    const std::string artifact =
        std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/generated_artifact.json";
    fs::copy_file(artifact, dir_ / "io-coverage.json");
    struct Case {
        const char* what;
        std::vector<std::string> command;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        // The default artifact is there, but a named one that is not is no
        // reason to read another.
        {"status --artifact missing", {"status", "--artifact", "reports/cov.json"}, 1,
         "Error: reports/cov.json not found. Run 'generate' first.\n"},
        {"render over its input", {"render", "--input", "io-coverage.json", "--output", "io-coverage.json"}, 2,
         "error: --output is the input file io-coverage.json\n"},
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
        EXPECT_EQ(slurp(dir_ / "io-coverage.json"), before);
    }
    // Without --artifact the default one is read.
    const RunResult r = trellan_test::run_trellan_coverage(dir_.string(), {"status"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// ---------------------------------------------------------------- a portfolio in one command

// batch with copybooks expands COPY in every worker: each program's tree is
// the one `parse` gives with the same options.
using BatchCopybooks = Workspace;

TEST_F(BatchCopybooks, EveryWorkerExpandsCopyAsParseDoes) {
    const std::string program = kCopybooks + "/program.cbl";
    const std::string text = slurp(program);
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
        tree.erase("source_file");
        ASSERT_EQ(doc.size(), 3u);
        for (const Json& entry : doc) {
            EXPECT_EQ(entry["ast"], tree);
            for (const Json& w : entry["warnings"])
                EXPECT_THAT(w.get<std::string>(), ::testing::Not(HasSubstr("was not expanded")));
        }
    }
    // Without the directory the warnings say what was left out.
    const RunResult bare = run_trellan({"batch", program, "--errors"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_THAT(bare.out, HasSubstr("COPY CUSTREC was not expanded"));
}

TEST_F(BatchCopybooks, DefineSelectsTheLinesInEveryWorker) {
    const std::string program = write("cond.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. COND.\n"
                                      "       PROCEDURE DIVISION.\n"
                                      "       >>IF DEBUG DEFINED\n           DISPLAY 'DEBUGGING'.\n       >>END-IF\n"
                                      "           STOP RUN.\n");
    for (const char* symbol : {"DEBUG", "OTHER=1"}) {
        SCOPED_TRACE(symbol);
        const RunResult batch = run_trellan({"batch", program, "--define", symbol, "--compact"});
        const RunResult parse = run_trellan({"parse", program, "--define", symbol, "--compact"});
        ASSERT_EQ(batch.status, 0) << batch.err;
        ASSERT_EQ(parse.status, 0) << parse.err;
        Json tree = trellan::platform::read_json(parse.out);
        tree.erase("source_file");
        EXPECT_EQ(trellan::platform::read_json(batch.out)[0]["ast"], tree);
        EXPECT_EQ(batch.out.find("DEBUGGING") != std::string::npos, std::string(symbol) == "DEBUG");
    }
}

// ---------------------------------------------------------------- --encoding

using Encodings = Workspace;

// One Latin-1 byte in a comment: refused with where it is and what to do,
// and read with --encoding latin-1, on every subcommand that reads source.
TEST_F(Encodings, ALatin1CommentWithAndWithoutEncoding) {
    std::string text = kProgram;
    text.replace(text.find("the comment"), 3, "caf\xE9");
    const std::string source = write("latin.cbl", text);
    const std::string message = "error: Cannot read file (not valid UTF-8): " + source +
                                ": byte 0xE9 at line 6, byte offset " +
                                std::to_string(text.find('\xE9')) +
                                "; name the file's encoding with --encoding (latin-1, cp1252, cp037, cp1047, "
                                "utf-16 ...)\n";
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
    literal.replace(literal.find("'NEVER'"), 7, "'CAF\xC9'");
    const RunResult preprocessed = run_trellan({"preprocess", write("literal.cbl", literal), "--encoding", "latin-1"});
    EXPECT_THAT(preprocessed.out, HasSubstr("'CAF\xC3\x89'"));
    const RunResult fixtures = run_trellan({"gen-fixtures", source, "--encoding", "latin-1"});
    EXPECT_EQ(fixtures.status, 0) << fixtures.err;
    const RunResult batch = run_trellan({"batch", source, "--encoding", "latin-1"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    const RunResult unknown = run_trellan({"parse", source, "--encoding", "klingon"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "error: unknown encoding: klingon\n");
}

// ---------------------------------------------------------------- messages

using Messages = Workspace;

TEST_F(Messages, MistypedSubcommand) {
    const std::string list =
        "subcommands: parse, batch, tokenize, preprocess, expand, gen-data, gen-fixtures, analyze, dead-code, "
        "unused-variables, program-flow, recursion-check, complexity, health, io-sequence, move-type-check, "
        "linkage-check, language-env, ims-dli, data-items\n";
    struct Case {
        std::vector<std::string> command;
        std::string first_line;
    };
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
    EXPECT_EQ(run_trellan({"MISSING"}).err, "error: File not found: MISSING\n");
    const std::string source = write("deadcode", kProgram);
    const RunResult r = run_program_in(dir_.string(), TRELLAN_BIN, {"deadcode"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Messages, ASourceThatIsNoFileSaysWhatItIs) {
    const std::string fifo = (dir_ / "pipe").string();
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
    fs::create_symlink("LOOPREC.cpy", dir_ / "copy" / "LOOPREC.cpy");
    const RunResult r = run_trellan({"parse", program, "--copybook-path", (dir_ / "copy").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("is a symbolic link loop"));
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Copybook not found")));
}

TEST_F(Messages, AnAnalysisOfATreeWithErrorsNamesTheFirst) {
    std::string text = kProgram;
    text.replace(text.find("ADD 1 TO WS-COUNT."), 18, "ADD 1 TO WS-COUNT ~.");
    const std::string source = write("broken.cbl", text);
    const RunResult r = run_trellan({"dead-code", source});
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
        std::string err;
    };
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
    const std::string program = kCopybooks + "/program.cbl";
    ::setenv("TRELLAN_BATCH_TEST_CRASH_FILE", program.c_str(), 1);
    const RunResult r = run_trellan({"batch", program, "--compact"});
    const RunResult hooked = run_program_in(".", TRELLAN_HOOKED_BIN, {"batch", program, "--compact", "--errors"});
    ::unsetenv("TRELLAN_BATCH_TEST_CRASH_FILE");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hooked.status, 2);
    EXPECT_THAT(hooked.out, HasSubstr("worker process died"));
}

}  // namespace

namespace {

TEST(FindType, AnUnknownNameListsTheKnownOnes) {
    const std::string program = kCopybooks + "/program.cbl";
    const RunResult typo = run_trellan({"parse", program, "--find-type", "MoveStatment"});
    EXPECT_EQ(typo.status, 0);
    EXPECT_THAT(typo.err, StartsWith("warning: unknown node type 'MoveStatment' for --find-type; known types: "));
    EXPECT_THAT(typo.err, HasSubstr(", MoveStatement, "));
    EXPECT_THAT(typo.err, HasSubstr(", Paragraph, "));
    // A known name without a match, and one with matches, say nothing.
    EXPECT_EQ(run_trellan({"parse", program, "--find-type", "SortStatement"}).err, "");
    EXPECT_EQ(run_trellan({"parse", program, "--find-type", "DataItem"}).err, "");
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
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
        for (int i = 0; i < 150000; ++i) text += "       01  WS-F" + std::to_string(100000 + i) + " PIC X(10) VALUE 'ABC'.\n";
        text += "       PROCEDURE DIVISION.\n           STOP RUN.\n";
        cases.push_back({"items.cbl", std::move(text)});
    }
    {
        // The same for statements: the limit is reached inside a statement.
        std::string text = head + "       01  WS-A PIC 9(4).\n       PROCEDURE DIVISION.\n       MAIN-PARA.\n";
        for (int i = 0; i < 200000; ++i) text += "           COMPUTE WS-A = WS-A + " + std::to_string(i) + " * 2.\n";
        text += "           STOP RUN.\n";
        cases.push_back({"statements.cbl", std::move(text)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = write(c.name, c.text);
        const RunResult r = run_program_in(dir_.string(), "/bin/sh",
                                           {"-c", "ulimit -v 150000; exec \"$0\" parse \"$1\"", TRELLAN_BIN, source});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: out of memory while parsing " + source + "\n");
    }
}

}  // namespace
