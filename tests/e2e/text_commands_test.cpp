// The tokenize and preprocess subcommands on real COBOL text.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corpus.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using Json = trellan::platform::Json;

// Runs the trellan program on COBOL text and checks its exit status, standard output and standard
// error for the tokenize and preprocess subcommands. Fixed inputs come from the cli test data, and
// cases that need special bytes or an output target write their own files through a fixture. Token
// documents are checked as parsed JSON for content and as raw text for layout, while preprocessed
// text is split into lines, because keeping source positions is part of what is tested. The last
// test runs both subcommands over the whole corpus and compares line ends with the source.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";

// Binary mode keeps the bytes as they are on disk, which the exact comparisons with program output
// need. A file that cannot be opened gives an empty string rather than an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test its own directory, made before the body and removed with its contents
// afterwards. The process id and the test name in the path keep test processes running side by
// side apart. The suites use it through aliases, so their tests are reported under the alias name.
class TempFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("trellan_e2e_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // flushed and closed before its path reaches a program that reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir_;
};

// ------------------------------------------------------------ tokenize

TEST(Tokenize, FixedFormatDocument) {
    auto r = run_trellan({"tokenize", kData + "fixed.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Json doc = trellan::platform::read_json(r.out);
    ASSERT_TRUE(doc.is_object());
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ::testing::ElementsAre("source_file", "tokens"));
    EXPECT_EQ(doc["source_file"], kData + "fixed.cbl");
    // This refers into doc, so doc must stay alive and unchanged while the tokens are examined.
    const Json& toks = doc["tokens"];
    ASSERT_FALSE(toks.empty());
    std::vector<std::string> tk;
    for (auto it = toks[0].begin(); it != toks[0].end(); ++it) tk.push_back(it.key());
    // The expected order is not alphabetical, so this checks the order in which the program writes
    // the members. It depends on Json iterating in document order, not sorted by key.
    EXPECT_THAT(tk, ::testing::ElementsAre("type", "value", "line", "column"));
    EXPECT_EQ(toks.back()["type"], "EOF");
    bool comment_on_line_3 = false, has_sequence_number = false, display = false;
    for (const Json& t : toks) {
        if (t["type"] == "COMMENT" && t["line"] == 3) comment_on_line_3 = true;
        // These two texts stand in the sequence and identification areas of the fixed-format
        // source, which must not become tokens.
        if (t["value"] == "000100" || t["value"] == "HELLO001") has_sequence_number = true;
        if (t["type"] == "DISPLAY") {
            display = true;
            // Checked for every DISPLAY token, so a second DISPLAY added to fixed.cbl would fail
            // here. Lines and columns count from 1: eleven blanks before the word put it in column
            // 12.
            EXPECT_EQ(t["line"], 9);
            EXPECT_EQ(t["column"], 12);  // the column of the source line
        }
    }
    EXPECT_TRUE(comment_on_line_3);
    EXPECT_FALSE(has_sequence_number);
    EXPECT_TRUE(display);
    // pretty layout: two-space indentation, one line end at the end
    EXPECT_THAT(r.out, StartsWith("{\n  \"source_file\": "));
    EXPECT_THAT(r.out, EndsWith("}\n"));
}

TEST(Tokenize, FreeFormLexesTheSequenceArea) {
    auto r = run_trellan({"tokenize", "--free-form", kData + "fixed.cbl", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compact output is one line, so its only newline is the one that ends the document.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    // The same fixture yields no such token in fixed format. Read as free form, columns 1 to 6 are
    // ordinary text.
    EXPECT_THAT(r.out, HasSubstr("\"value\": \"000100\""));
}

using TokenizeFiles = TempFiles;

TEST_F(TokenizeFiles, EmptyFileAndLexicalErrors) {
    auto r = run_trellan({"tokenize", "--compact", write("empty.cbl", "")});
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc = trellan::platform::read_json(r.out);
    // Even without any source text the list is not empty: the end-of-file token is there, so a
    // reader can rely on finding it last.
    ASSERT_EQ(doc["tokens"].size(), 1u);
    EXPECT_EQ(doc["tokens"][0]["type"], "EOF");

    // An unclosed literal, a non-ASCII letter outside a literal and stray characters, all in one
    // file. Lexical errors do not fail the command: the status stays 0, nothing goes to standard
    // error and the tokens still run to EOF.
    r = run_trellan({"tokenize", write("bad.cbl", "       DISPLAY 'NEVER CLOSED\n       MOVE \xc3\xa9 TO X ~ ^\n")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr("\"EOF\""));
    EXPECT_THAT(r.out, Not(HasSubstr("\xc3\xa9")));  // output is ASCII
}

TEST_F(TokenizeFiles, OutputFileAndNonAsciiText) {
    std::string src = write("e.cbl", "       DISPLAY 'caf\xc3\xa9'.\n");
    std::string out = (dir_ / "tokens.json").string();
    auto r = run_trellan({"tokenize", src, "-o", out, "--free-form"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::string text = slurp(out);
    // The two UTF-8 bytes C3 A9 are the one character U+00E9, so they come out as a single escape,
    // not as one for each byte.
    EXPECT_THAT(text, HasSubstr("caf\\u00e9"));
    EXPECT_THAT(text, EndsWith("}\n"));
    // Together with the check above this pins exactly one line end at the end of the file, as on
    // standard output.
    EXPECT_THAT(text, Not(EndsWith("\n\n")));
}

TEST_F(TokenizeFiles, ReadFailures) {
    auto r = run_trellan({"tokenize", "no-such-file.cbl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: File not found: no-such-file.cbl\n");

    // E9 is the letter in Latin-1, but in UTF-8 it opens a longer sequence that the quote cannot
    // continue. The offset in the message counts from 0: seven blanks, DISPLAY, a blank, the quote
    // and CAF take bytes 0 to 18, so E9 is byte 19.
    std::string bad = write("latin1.cbl", "       DISPLAY 'CAF\xE9'.\n");
    r = run_trellan({"tokenize", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Cannot read file (not valid UTF-8): " + bad +
                         ": byte 0xE9 at line 1, byte offset 19; name the file's encoding with --encoding (latin-1, "
                         "cp1252, cp037, cp1047, utf-16 ...)\n");

    r = run_trellan({"tokenize", dir_.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: " + dir_.string() + ": is a directory\n");

    // The folder "none" is never made. The program must not create it, and must not fall back to
    // writing the document on standard output.
    std::string missing_dir = (dir_ / "none" / "t.json").string();
    r = run_trellan({"tokenize", kData + "free.cbl", "--output", missing_dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: Cannot write output file: cannot write " + missing_dir + ": No such file or directory\n");
}

TEST(Tokenize, OptionsItDoesNotDeclareAreUsageErrors) {
    for (const char* opt : {"--define", "--error-recovery", "--strip-directives"}) {
        // Status 2 marks a command line that was not accepted, as against 1 for a file that could
        // not be read or written.
        auto r = run_trellan({"tokenize", kData + "free.cbl", opt, "X"});
        EXPECT_EQ(r.status, 2) << opt;
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith("usage: trellan"));
    }
    // The only difference from the accepted choice is the case, so choices are matched exactly.
    auto r = run_trellan({"tokenize", kData + "free.cbl", "--dialect", "IBM-ENTERPRISE"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("trellan tokenize: error: argument --dialect: invalid choice: 'IBM-ENTERPRISE' "
                                 "(choose from 'ibm-enterprise')\n"));
    // an unambiguous prefix is the option
    r = run_trellan({"tokenize", kData + "free.cbl", "--comp", "--free"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(TextCommands, HelpPages) {
    auto t = run_trellan({"tokenize", "-h"});
    EXPECT_EQ(t.status, 0);
    // The page is compared byte for byte, wrapping included, so a new or reworded option has to be
    // entered here too.
    EXPECT_EQ(t.out,
              "usage: trellan tokenize [-h] [--compact] [--free-form]\n"
              "                        [--dialect {ibm-enterprise}] [--tab-width N]\n"
              "                        [--encoding ENCODING] [--output FILE]\n"
              "                        file\n"
              "\n"
              "positional arguments:\n"
              "  file                  Path to the COBOL source file\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n"
              "  --compact             Output compact (single-line) JSON instead of pretty-\n"
              "                        printed\n"
              "  --free-form           Treat source as free-form COBOL\n"
              "  --dialect {ibm-enterprise}\n"
              "                        COBOL dialect (default: ibm-enterprise)\n"
              "  --tab-width N         Tab stops every N columns (1-12) in every file\n"
              "                        (default: 8, or 4 for a file that only fits at 4)\n"
              "  --encoding ENCODING   File encoding (default: utf-8)\n"
              "  --output FILE, -o FILE\n"
              "                        Write output to FILE instead of stdout\n");
    auto p = run_trellan({"preprocess", "--help"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out,
              "usage: trellan preprocess [-h] [--free-form] [--tab-width N]\n"
              "                          [--define SYMBOL[=VALUE]] [--encoding ENCODING]\n"
              "                          [--strip-directives]\n"
              "                          file\n"
              "\n"
              "positional arguments:\n"
              "  file                  Path to the COBOL source file\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n"
              "  --free-form           Treat source as free-form COBOL\n"
              "  --tab-width N         Tab stops every N columns (1-12) in every file\n"
              "                        (default: 8, or 4 for a file that only fits at 4)\n"
              "  --define SYMBOL[=VALUE]\n"
              "                        Define a conditional compilation symbol (repeatable)\n"
              "  --encoding ENCODING   File encoding (default: utf-8)\n"
              "  --strip-directives    Strip PROCESS/CBL compiler directives before\n"
              "                        normalizing\n");
    auto top = run_trellan({"--help"});
    // One string spans both entries, so they must be next to each other and in this order.
    EXPECT_THAT(top.out, HasSubstr("\n    tokenize            Tokenize a COBOL source file\n"
                                   "    preprocess          Preprocess fixed-format COBOL to free-form\n"));
}

// ------------------------------------------------------------ preprocess

std::vector<std::string> lines_of(const std::string& text) {
    // A line end closes a line and does not open another: "a\n" gives one line, "a\n\nb" gives
    // three with an empty one between, and empty text gives none.
    std::vector<std::string> out;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        // A last line without a line end runs to the end of the text. The start then moves past
        // the size, which ends the loop.
        if (e == std::string::npos) e = text.size();
        out.push_back(text.substr(b, e - b));
        b = e + 1;
    }
    return out;
}

TEST(Preprocess, FixedFormatBecomesFreeFormKeepingLinesAndColumns) {
    auto r = run_trellan({"preprocess", kData + "fixed.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto ls = lines_of(r.out);
    ASSERT_EQ(ls.size(), 10u);
    // The seven leading blanks stand for the sequence area and the indicator column, so the text
    // still starts in column 8.
    EXPECT_EQ(ls[0], "       IDENTIFICATION DIVISION.");
    EXPECT_EQ(ls[2], "");  // the comment line
    EXPECT_EQ(ls[8], "           DISPLAY 'HELLO, ' WS-NAME.");
    EXPECT_THAT(r.out, Not(HasSubstr("HELLO001")));
    EXPECT_THAT(r.out, Not(HasSubstr("000100")));
}

TEST(Preprocess, FreeFormAloneGivesTheTextAsRead) {
    auto r = run_trellan({"preprocess", "--free-form", kData + "free.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, slurp(kData + "free.cbl"));  // no line end added
    r = run_trellan({"preprocess", "--free-form", kData + "fixed.cbl"});
    // With --free-form even fixed-format source passes through unchanged, sequence numbers
    // included. Both sides are raw bytes, so a changed line end would show.
    EXPECT_EQ(r.out, slurp(kData + "fixed.cbl"));
}

TEST(Preprocess, DefinesSelectConditionalText) {
    auto r = run_trellan({"preprocess", "--free-form", kData + "cond.cbl", "--define", "DEBUG"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("DEBUG BUILD"));
    EXPECT_THAT(r.out, Not(HasSubstr("RELEASE BUILD")));
    EXPECT_THAT(r.out, Not(HasSubstr(">>")));
    EXPECT_THAT(r.out, Not(HasSubstr("LEVEL ABOVE ONE")));
    // This run and the next keep different branches yet both give 13 lines, so text that is left
    // out does not shift the lines after it.
    EXPECT_EQ(lines_of(r.out).size(), 13u);

    // The whole definition is one argument: the name ends at the second equals sign and the blanks
    // around it are allowed. LEVEL is 2, which selects the text for a level above one, while DEBUG
    // is undefined and the release branch is kept.
    r = run_trellan({"preprocess", kData + "cond.cbl", "--define=LEVEL = 2", "--strip-directives"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("RELEASE BUILD"));
    EXPECT_THAT(r.out, HasSubstr("LEVEL ABOVE ONE"));
    EXPECT_THAT(r.out, Not(HasSubstr("PROCESS")));
    EXPECT_EQ(lines_of(r.out).size(), 13u);

    // Without --define, directives stay for the parser.
    r = run_trellan({"preprocess", "--free-form", kData + "cond.cbl"});
    EXPECT_THAT(r.out, HasSubstr(">>IF DEBUG IS DEFINED"));
    EXPECT_THAT(r.out, HasSubstr("PROCESS NODYNAM"));
}

using PreprocessFiles = TempFiles;

TEST_F(PreprocessFiles, WarningsComeBeforeTheTextOnStandardError) {
    // Two conditional-compilation warnings (lines 2 and 3), then one of the
    // fixed-format normalisation (the continuation line 1 continues nothing).
    std::string src = write("w.cbl",
                            "      -    'ORPHAN'.\n       >>ELSE\n       >>IF X DEFINED\n           DISPLAY 'X'.\n");
    // Y occurs nowhere in the source. Some definition is needed because directives are left alone
    // without --define, and X has to stay undefined.
    auto r = run_trellan({"preprocess", "--define", "Y", src});
    ASSERT_EQ(r.status, 0) << r.err;
    auto err = lines_of(r.err);
    ASSERT_EQ(err.size(), 3u) << r.err;
    EXPECT_EQ(err[0], "warning: line 2: >>ELSE without >>IF is ignored");
    EXPECT_EQ(err[1], "warning: line 3: >>IF is not closed by >>END-IF; its text runs to the end");
    EXPECT_THAT(err[2], StartsWith("warning: Line 1: "));
    EXPECT_EQ(lines_of(r.out).size(), 4u);
    // X is undefined and its >>IF is never closed, so the DISPLAY line is dropped while its place
    // among the four lines remains.
    EXPECT_THAT(r.out, Not(HasSubstr("DISPLAY")));
}

TEST(Preprocess, SourceFileArgumentsAreTakenAsTyped) {
    // "-" is a file name like any other; there is no reading of standard input.
    auto r = run_trellan({"preprocess", "-"}, "       DISPLAY 'STDIN'.\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: File not found: -\n");
    // The leading "./" would disappear if the program normalised the path, so it shows that
    // source_file repeats the argument. The path is relative to the directory the test runs in.
    std::string rel = "./" + std::filesystem::relative(kData + "free.cbl").string();
    auto t = run_trellan({"tokenize", "--compact", rel});
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_THAT(t.out, StartsWith("{\"source_file\": \"" + rel + "\", "));
}

TEST(Preprocess, OptionsItDoesNotDeclareAreUsageErrors) {
    // tokenize accepts all three of these, so this checks that the subcommands do not share one
    // option list.
    for (const char* opt : {"--output", "--compact", "--dialect"}) {
        auto r = run_trellan({"preprocess", kData + "fixed.cbl", opt});
        EXPECT_EQ(r.status, 2) << opt;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace

namespace {

// Every NIST program tokenizes and preprocesses cleanly, keeping its lines.
TEST(TextCommands, CorpusProgramsTokenizeAndPreprocess) {
    // Counts programs that passed every ASSERT below. It is a plain int changed by the callback,
    // so two threads must not run that callback at once.
    int seen = 0;
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    trellan_test::for_each_program_run(
        files,
        [](const std::string& path) {
            // The order matters: the callback below takes runs[0] as the tokenize result and
            // runs[1] as the preprocess one.
            return std::vector<std::vector<std::string>>{{"tokenize", "--compact", path}, {"preprocess", path}};
        },
        [&](const std::string& path, std::vector<RunResult>& runs) {
            const RunResult& t = runs[0];
            // A failed ASSERT leaves only this callback, not the test, and the program is then
            // missing from the count.
            ASSERT_EQ(t.status, 0) << path << "\n" << t.err;
            // the document ends with the end-of-file token
            std::size_t last = t.out.rfind("{\"type\": ");
            // The search from the end finds where the last token opens. COBOL text holding the
            // same characters cannot match, because quotes inside a JSON string are escaped.
            ASSERT_NE(last, std::string::npos) << path;
            EXPECT_THAT(t.out.substr(last), StartsWith("{\"type\": \"EOF\"")) << path;
            EXPECT_THAT(t.out, EndsWith("}]}\n")) << path;
            const RunResult& p = runs[1];
            ASSERT_EQ(p.status, 0) << path << "\n" << p.err;
            std::string src = slurp(path);
            // Counting line ends rather than lines also catches one added or lost at the very end
            // of a program.
            EXPECT_EQ(std::count(p.out.begin(), p.out.end(), '\n'), std::count(src.begin(), src.end(), '\n'))
                << path;
            ++seen;
        });
    // Keeps the test from passing when the callback was reached for few programs or none.
    EXPECT_GT(seen, 300);
}

}  // namespace
