/*
 * Checks the command line layer from the typed words to the written files: choosing a subcommand,
 * parsing options, turning option values into settings, reading source text and writing results.
 * Parsing is tested without ending the process, because a parser hands back an outcome with exit
 * flag, status, texts and arguments. Tests that touch the disk share a fixture that gives each one
 * its own directory and turns a thrown command failure into its message, so that failures can be
 * compared as exact text. Output is read back in binary and compared byte for byte. Help pages,
 * error messages and JSON layout are thus fixed here, and a change of wording or spacing shows up
 * as a failure.
 */
#include "cli/app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"

namespace trellan::cli {
namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

// ElementsAre compares position by position, so a subcommand that is added, renamed or moved has
// to be changed here as well as in the program.
TEST(Subcommands, TwentyNamesInHelpOrder) {
    EXPECT_THAT(subcommand_names(),
                ElementsAre("parse", "batch", "tokenize", "preprocess", "expand", "gen-data", "gen-fixtures",
                            "analyze", "dead-code", "unused-variables", "program-flow", "recursion-check",
                            "complexity", "health", "io-sequence", "move-type-check", "linkage-check",
                            "language-env", "ims-dli", "data-items"));
    EXPECT_TRUE(is_subcommand_name("dead-code"));
    // Names match with case. The upper-case word is no subcommand and is therefore handled like a
    // file name, as the DEAD-CODE row of the insertion cases shows.
    EXPECT_FALSE(is_subcommand_name("DEAD-CODE"));
}

// One row of the insertion table: the words as typed, without the program name, and the words that
// the parser is to receive.
struct InsertCase {
    Words in;
    Words out;
};

class DefaultSubcommand : public ::testing::TestWithParam<InsertCase> {};

// Words come back unchanged if one of them is a subcommand name, wherever it stands, or if they
// are just --version or -h. The scan does not know which options take values: in "-o dead-code
// prog.cbl" the output name dead-code counts as a subcommand, so no "parse" is added. An empty
// list becomes "parse" alone.
TEST_P(DefaultSubcommand, PutsParseInFrontWhenNoSubcommandIsNamed) {
    EXPECT_EQ(insert_default_subcommand(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSubcommand,
    ::testing::Values(
        InsertCase{{}, {"parse"}}, InsertCase{{"prog.cbl"}, {"parse", "prog.cbl"}},
        InsertCase{{"--compact", "prog.cbl"}, {"parse", "--compact", "prog.cbl"}},
        InsertCase{{"prog.cbl", "--stats"}, {"parse", "prog.cbl", "--stats"}},
        // The value of an option counts like any other word.
        InsertCase{{"-o", "out.json", "prog.cbl"}, {"parse", "-o", "out.json", "prog.cbl"}},
        InsertCase{{"--dialect", "ibm-enterprise", "prog.cbl"}, {"parse", "--dialect", "ibm-enterprise", "prog.cbl"}},
        InsertCase{{"-o", "dead-code", "prog.cbl"}, {"-o", "dead-code", "prog.cbl"}},
        InsertCase{{"dead-code", "--compact", "prog.cbl"}, {"dead-code", "--compact", "prog.cbl"}},
        InsertCase{{"--version"}, {"--version"}}, InsertCase{{"-h"}, {"-h"}},
        InsertCase{{"DEAD-CODE", "prog.cbl"}, {"parse", "DEAD-CODE", "prog.cbl"}},
        InsertCase{{"health"}, {"health"}}, InsertCase{{"parse", "health"}, {"parse", "health"}}));

TEST(TopLevelParser, HelpNamesProgramAndDescription) {
    // The version is handed in by the caller, so the test can use a made-up one and find it again
    // in the --version text.
    auto p = build_parser("9.9");
    std::string help = p->format_help();
    // The subcommand choices follow on the usage line, or on the next one
    // once the list is too long for one line.
    EXPECT_EQ(help.rfind("usage: trellan [-h] [--version]", 0), 0u) << help;
    // The usage paragraph ends at the first blank line. Searching just that part proves that the
    // choices stand in the usage and not merely further down, wherever the line happens to wrap.
    EXPECT_NE(help.substr(0, help.find("\n\n")).find("{parse,batch,tokenize,"), std::string::npos) << help;
    EXPECT_NE(help.find("\n\nParse, tokenize, preprocess, and analyze COBOL source files.\n\n"), std::string::npos);
    // --version ends parsing with status 0, and its text is returned in the outcome instead of
    // being printed.
    auto v = p->parse({"--version"});
    EXPECT_TRUE(v.exit);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "trellan 9.9\n");
}

// The parser built for one command line gives the outcome the full parser
// gives: texts, status, the chosen command and whether it has a handler.
class ParserForWords : public ::testing::TestWithParam<Words> {};

// Both parsers get the same words, after the default subcommand has been put in. The full parser
// supplies the expected values, so a new case needs nothing but its words.
TEST_P(ParserForWords, ParsesAsTheFullParser) {
    const Words words = insert_default_subcommand(GetParam());
    const ParseOutcome full = build_parser("9.9")->parse(words);
    const ParseOutcome lean = build_parser_for("9.9", words)->parse(words);
    EXPECT_EQ(lean.exit, full.exit);
    EXPECT_EQ(lean.status, full.status);
    EXPECT_EQ(lean.out, full.out);
    EXPECT_EQ(lean.err, full.err);
    EXPECT_EQ(lean.args.command(), full.args.command());
    // Handlers are compared by presence alone: the test sees whether each side has one, not
    // whether both would run the same code.
    EXPECT_EQ(static_cast<bool>(lean.args.handler()), static_cast<bool>(full.args.handler()));
    // This compares the number of parsed fields, not their names or values. A field that differs
    // in value alone would pass here.
    EXPECT_EQ(lean.args.fields().size(), full.args.fields().size());
}

// The rows mix help and version requests, shortened options such as --vers and --comp, unknown
// options, missing operands and bad values. Those are the places where a parser built for fewer
// subcommands could word its answer differently.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserForWords,
    ::testing::Values(Words{"--version"}, Words{"--version", "--bogus", "x"}, Words{"--vers"}, Words{"-h"},
                      Words{"--help"}, Words{}, Words{"prog.cbl", "--compact"}, Words{"parse", "--help"},
                      Words{"parse", "prog.cbl", "--bogus"}, Words{"parse"}, Words{"dead-code", "-h"},
                      Words{"batch", "--workers", "x"}, Words{"gen-fixtures", "x"}, Words{"--bogus", "health"},
                      Words{"-o", "dead-code", "prog.cbl"}, Words{"health", "--comp", "p.cbl"},
                      Words{"health", "p.cbl", "--version"}, Words{"program-flow", "p.cbl", "--format", "svg"}));

// The option groups, added to an analysis subcommand with and without the
// profiling group, give exactly these help pages.
TEST(OptionGroups, AnalysisSubcommandHelpPages) {
    ArgumentParser top("trellan");
    auto& sp = top.add_subparsers("command");
    // The last argument adds the profiling options. The second call leaves it out and so shows the
    // page without them.
    build_analyzer_parser(sp, "complexity", "x", [](const Args&) { return 0; }, true);
    build_analyzer_parser(sp, "io-sequence", "x", [](const Args&) { return 0; });
    // Everything between the usage and the profiling options is the same on both pages, so it is
    // kept once. An option added to the shared groups changes this text and both usage blocks.
    const std::string common =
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
        "  --error-recovery {fail-fast,collect-all}\n"
        "                        Error recovery mode (default: collect-all)\n"
        "  --copybook-path DIR   Directory to search for copybooks (repeatable)\n"
        "  --copybook-extension EXT\n"
        "                        Copybook file extension tried after the built-in ones\n"
        "                        (repeatable)\n"
        "  --tab-width N         Tab stops every N columns (1-12) in every file\n"
        "                        (default: 8, or 4 for a file that only fits at 4)\n"
        "  --define SYMBOL[=VALUE]\n"
        "                        Define a conditional compilation symbol (repeatable)\n"
        "  --encoding ENCODING   File encoding (default: utf-8)\n"
        "  --output FILE, -o FILE\n"
        "                        Write output to FILE instead of stdout\n";
    // Continuation lines of the usage are indented by the width of "usage: trellan complexity ",
    // which is 7 + 8 + 11 = 26 columns. The profiling options come after the shared ones, both in
    // the usage and in the list.
    EXPECT_EQ(top.parse({"complexity", "-h"}).out,
              "usage: trellan complexity [-h] [--compact] [--free-form]\n"
              "                          [--dialect {ibm-enterprise}]\n"
              "                          [--error-recovery {fail-fast,collect-all}]\n"
              "                          [--copybook-path DIR] [--copybook-extension EXT]\n"
              "                          [--tab-width N] [--define SYMBOL[=VALUE]]\n"
              "                          [--encoding ENCODING] [--output FILE] [--profile]\n"
              "                          [--profile-top-n N] [--profile-output PATH]\n"
              "                          file\n" +
                  common +
                  "  --profile             Profile the parse and include timing/memory metrics in\n"
                  "                        output\n"
                  "  --profile-top-n N     Number of top functions to include in profiling output\n"
                  "                        (default: 20)\n"
                  "  --profile-output PATH\n"
                  "                        Write the binary profile dump to PATH (a file for one\n"
                  "                        source file, a directory for batch)\n");
    // The longer subcommand name moves the continuation lines to column 27, and the page ends with
    // the shared text.
    EXPECT_EQ(top.parse({"io-sequence", "-h"}).out,
              "usage: trellan io-sequence [-h] [--compact] [--free-form]\n"
              "                           [--dialect {ibm-enterprise}]\n"
              "                           [--error-recovery {fail-fast,collect-all}]\n"
              "                           [--copybook-path DIR] [--copybook-extension EXT]\n"
              "                           [--tab-width N] [--define SYMBOL[=VALUE]]\n"
              "                           [--encoding ENCODING] [--output FILE]\n"
              "                           file\n" +
                  common);

    // Without the profiling group --profile is an unknown option. The error line carries the name
    // of the program and not that of the subcommand, and the status is 2.
    auto prof = top.parse({"io-sequence", "x.cbl", "--profile"});
    EXPECT_EQ(prof.status, 2);
    EXPECT_THAT(prof.err, ::testing::EndsWith("trellan: error: unrecognized arguments: --profile\n"));
    // A value may be the next word or follow an equals sign, and repeated options gather in the
    // order typed. The define words stay whole here: "Y=1" is split later by parse_defines.
    auto ok = top.parse({"io-sequence", "x.cbl", "--copybook-path", "a", "--copybook-path=b", "--define", "X",
                         "--define", "Y=1"});
    ASSERT_FALSE(ok.exit) << ok.err;
    EXPECT_THAT(ok.args.list("copybook_path"), ElementsAre("a", "b"));
    EXPECT_THAT(ok.args.list("define"), ElementsAre("X", "Y=1"));
    // An option whose group was not added has no field at all, so code shared by the subcommands
    // has to ask has() before it reads one.
    EXPECT_FALSE(ok.args.has("profile"));
    // Choices are compared with case, so the upper-case forms of valid values are usage errors.
    for (const char* bad : {"IBM-ENTERPRISE"}) {
        EXPECT_EQ(top.parse({"io-sequence", "x.cbl", "--dialect", bad}).status, 2);
        EXPECT_EQ(top.parse({"io-sequence", "x.cbl", "--error-recovery", "COLLECT-ALL"}).status, 2);
    }
    auto c = top.parse({"complexity", "x.cbl", "--profile-top-n", "5"});
    ASSERT_FALSE(c.exit) << c.err;
    // The value arrives as an integer, and without the option the default of 20 named in the help
    // page applies.
    EXPECT_EQ(c.args.integer("profile_top_n"), 5);
    EXPECT_EQ(top.parse({"complexity", "x.cbl"}).args.integer("profile_top_n"), 20);
}

// One row of the define table: the values given to --define, in order, and the symbols they must
// produce.
struct DefineCase {
    Words words;
    preprocess::SymbolTable expected;
};

class Defines : public ::testing::TestWithParam<DefineCase> {};

// parse_defines returns an optional. The assertion stops the test before an empty one would be
// dereferenced.
TEST_P(Defines, BecomeSymbols) {
    auto table = parse_defines(GetParam().words);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table, GetParam().expected);
}

// A word without an equals sign gets the value TRUE. Otherwise the first equals sign splits it, so
// "P=Q=R" gives P the value "Q=R", and blanks around name and value are dropped. "X=" is a symbol
// with an empty value, which differs from plain "X". Names keep their case, and the last word for
// a name wins: "X=1", "Y", "X=2" leaves X as 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Defines,
    ::testing::Values(DefineCase{{"DEBUG"}, {{"DEBUG", "TRUE"}}}, DefineCase{{"LEVEL=2"}, {{"LEVEL", "2"}}},
                      DefineCase{{"  LEVEL = 2  "}, {{"LEVEL", "2"}}}, DefineCase{{"P=Q=R"}, {{"P", "Q=R"}}},
                      DefineCase{{"X="}, {{"X", ""}}}, DefineCase{{"debug"}, {{"debug", "TRUE"}}},
                      DefineCase{{"X", "X=1"}, {{"X", "1"}}},
                      DefineCase{{"X=1", "Y", "X=2"}, {{"X", "2"}, {"Y", "TRUE"}}}));

// No words give an empty optional rather than an empty table, so a caller can tell "nothing
// defined" from a table.
TEST(Defines, NoWordsGiveNoTable) { EXPECT_FALSE(parse_defines({}).has_value()); }

// A word without a symbol name is a usage error, not a symbol named "".
TEST(Defines, AWordWithoutANameIsRefused) {
    // In " = 1" the part before the equals sign is blank and leaves no name once trimmed. The
    // message quotes the word as it was typed, blanks included.
    for (const std::string word : {"=5", "", " = 1"}) {
        try {
            parse_defines({word});
            // Reached when no exception was thrown. It records the failure without leaving the
            // loop, so the remaining words are still tried.
            ADD_FAILURE() << "accepted: '" << word << "'";
        } catch (const UsageFailure& e) {
            EXPECT_EQ(std::string(e.what()), "--define needs a symbol name: '" + word + "'");
        }
    }
}

TEST(OptionMapping, RecoveryModes) {
    ArgumentParser p("x");
    add_error_recovery_arg(p);
    // With no option given, the parser's default decides: collect-all, as the help page says.
    EXPECT_EQ(get_error_recovery(p.parse({}).args), models::ErrorRecoveryMode::COLLECT_ALL);
    EXPECT_EQ(get_error_recovery(p.parse({"--error-recovery", "fail-fast"}).args), models::ErrorRecoveryMode::FAIL_FAST);
    EXPECT_EQ(dialect_of("ibm-enterprise"), models::DialectType::IBM_ENTERPRISE);
}

// Gives each test a directory of its own, made before it and removed with all its contents
// afterwards. The aliases further down reuse the fixture under other suite names.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name together keep test programs that run at the same
        // time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("trellan_cli_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Binary mode keeps carriage returns and odd bytes exactly as given. The stream is a temporary
    // that closes at the end of its statement, so the file is complete when the path is returned.
    // An existing file is replaced. The name must lie directly in the directory, since no parent
    // directories are made.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Runs f and returns the message of the CommandFailure it throws, or "(no failure)" if it
    // returns normally. Exceptions of unrelated types pass through and fail the test.
    std::string message_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const CommandFailure& e) {
            return e.what();
        }
        return "(no failure)";
    }
    std::filesystem::path dir_;
};

using ReadSource = TempDir;

TEST_F(ReadSource, LineEndsBecomeLfAndTheRestStays) {
    // A carriage return with its line feed becomes one line end, not two, and a lone carriage
    // return becomes one as well. The tab and blank at the end stay.
    EXPECT_EQ(read_source(write("a.cbl", "A\r\nB\rC\n\r\nD\t ")), "A\nB\nC\n\nD\t ");
    // A byte order mark is not stripped: its three bytes reach the caller as part of the text.
    EXPECT_EQ(read_source(write("b.cbl", "\xEF\xBB\xBFX")), "\xEF\xBB\xBFX");
    EXPECT_EQ(read_source(write("c.cbl", "")), "");
}

TEST_F(ReadSource, ThreeFailureMessages) {
    std::string missing = (dir_ / "nope" / "prog.cbl").string();
    EXPECT_EQ(message_of([&] { read_source(missing); }), "File not found: " + missing);
    // The literal is split because a hex escape takes in every hex digit that follows, and C and D
    // are hex digits. The bad byte comes after A and B, hence offset 2.
    std::string bad = write("bad.cbl", "AB\xE9" "CD");
    EXPECT_EQ(message_of([&] { read_source(bad); }),
              "Cannot read file (not valid UTF-8): " + bad +
                  ": byte 0xE9 at line 1, byte offset 2; name the file's encoding with --encoding (latin-1, cp1252, "
                  "cp037, cp1047, utf-16 ...)");
    // A directory gets its own message, separate from those for a missing file and for undecodable
    // bytes.
    EXPECT_EQ(message_of([&] { read_source(dir_.string()); }), dir_.string() + ": is a directory");
    // The first bad byte is found past valid multi-byte characters and lines.
    std::string later = write("later.cbl", "A\n\xC3\xA9\n  \xFF\n");
    EXPECT_EQ(message_of([&] { read_source(later); }).find(": byte 0xFF at line 3, byte offset 7;") !=
                  std::string::npos,
              true);
    // The same byte that is invalid as UTF-8 is readable once the encoding is named, and it comes
    // out as the two-byte UTF-8 form.
    EXPECT_EQ(read_source(write("latin.cbl", "A\xE9"), "latin-1"), "A\xC3\xA9");
}

using Writers = TempDir;

TEST_F(Writers, FileOutputEndsWithOneLineEnd) {
    std::string path = (dir_ / "out.json").string();
    platform::Json doc = platform::Json::object();
    doc["a"] = platform::Json::array({1, 2});
    json_out(doc, false, path);
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep the compiler from reading this line as the
    // declaration of a function.
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "{\n  \"a\": [\n    1,\n    2\n  ]\n}\n");
    // Writing to the same path again replaces the longer indented text completely. The compact
    // form still has a blank after each comma and colon.
    json_out(doc, true, path);
    std::ifstream in2(path, std::ios::binary);
    std::string got2((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got2, "{\"a\": [1, 2]}\n");

    // A line end is added when the text lacks one and not doubled when it has one: "graph" and
    // "graph\n" give the same file.
    text_out("graph", path);
    std::ifstream in3(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in3)), std::istreambuf_iterator<char>()), "graph\n");
    text_out("graph\n", path);
    std::ifstream in4(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in4)), std::istreambuf_iterator<char>()), "graph\n");
}

TEST_F(Writers, UnwritableFileFailsWithTheSystemReason) {
    // The parent directory does not exist. The writer must report that and not create it, which
    // the check on the directory below confirms.
    std::string path = (dir_ / "missing" / "out.json").string();
    EXPECT_EQ(message_of([&] { json_out(platform::Json::object(), false, path); }),
              "Cannot write output file: cannot write " + path + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
    // On Linux /dev/full can be opened but refuses every write for lack of space. This covers
    // failures that appear after a successful open.
    EXPECT_EQ(message_of([&] { text_out("x", "/dev/full"); }),
              "Cannot write output file: cannot write /dev/full: No space left on device");
}


TEST_F(Writers, PiecewiseDocumentReadsAsTheWholeWrittenAtOnce) {
    // Small pieces are gathered, large ones go out as they stand: the file
    // holds them in order, then one line end, as write_document writes.
    const std::vector<std::string> pieces{"[", std::string(100'000, 'a'), ", ", std::string(70'000, 'b'),
                                          std::string(65'535, 'c'), "x", std::string(3, 'd'), "]"};
    std::string whole;
    // The pieces add up to 235,543 bytes, so the file must hold 235,544 with its line end.
    for (const std::string& p : pieces) whole += p;
    const std::string path = (dir_ / "doc.json").string();
    // An earlier file is put in place first, so the comparison below also shows that output
    // replaces it and is not appended.
    write("doc.json", "old contents, longer than nothing");
    {
        DocumentOutput out(path);
        for (const std::string& p : pieces) out.write(p);
        // finish() sends out what is still gathered and adds the closing line end. The block then
        // ends the output object before the file is read.
        out.finish();
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), whole + "\n");

    // The file is opened by the first piece that goes out: an output that
    // is given nothing fails nothing and makes nothing.
    const std::string missing = (dir_ / "missing" / "out.json").string();
    EXPECT_EQ(message_of([&] { DocumentOutput out(missing); }), "(no failure)");
    // The same missing directory fails as soon as there is something to write. Whether write or
    // finish notices it makes no difference here, since both run inside message_of.
    EXPECT_EQ(message_of([&] {
                  DocumentOutput out(missing);
                  out.write("[]");
                  out.finish();
              }),
              "Cannot write output file: cannot write " + missing + ": No such file or directory");
    EXPECT_EQ(message_of([&] {
                  DocumentOutput out(std::string("/dev/full"));
                  out.write(std::string(200'000, 'x'));
                  out.write("tail");
                  out.finish();
              }),
              "Cannot write output file: cannot write /dev/full: No space left on device");
}

// A document of many blocks, streamed to a file, reads as the same events
// written whole; a failure while it is described leaves the previous file
// as it was, whether a block had gone out or not, and no temporary file.
TEST_F(Writers, StreamedDocumentReadsAsTheWholeTextAndFailsWithoutATrace) {
    // Describes the same document for each sink it is given. Record numbers start at 0, so a
    // fail_at of -1 matches none and the document is completed. Any other value in range stops it
    // with the array and the outer object still open.
    auto describe = [](platform::JsonSink& out, int records, int fail_at) {
        out.begin_object();
        out.member("source_file", "big.cbl");
        out.key("records");
        out.begin_array();
        for (int i = 0; i < records; ++i) {
            if (i == fail_at) fail("stopped at " + std::to_string(i));
            out.begin_object();
            out.member("name", "REC-" + std::to_string(i));
            // Lengths run from 0 to 299, so block borders fall at changing places within a record.
            // The quote and the line end at the close of each text have to be escaped.
            out.member("text", std::string(i % 300, 'q') + "\"\n");
            out.member("size", i);
            out.end_object();
        }
        out.end_array();
        out.end_object();
    };
    const std::string path = (dir_ / "doc.json").string();
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "indented");
        std::string whole;
        {
            // The sink lives in a block of its own, so it is gone before the gathered text is
            // measured and compared.
            platform::JsonTextSink sink(whole, compact ? std::nullopt : std::optional<int>(2));
            describe(sink, 20'000, -1);
        }
        // Guards the test itself: with a text of few blocks the streaming would hardly be
        // exercised. If the block size grows, the number of records must grow too.
        ASSERT_GT(whole.size(), 4 * kDocumentBlockBytes);
        stream_document([&](platform::JsonSink& out) { describe(out, 20'000, -1); }, compact, path);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), whole + "\n");

        // Stopping at 0 leaves just the opening of the document described. 15,000 is three
        // quarters of the way through a text of more than four blocks, so more than one block has
        // been produced by then.
        for (int fail_at : {0, 15'000}) {
            // The successful run above has replaced the file, so the old contents are put back
            // before each failure.
            write("doc.json", "old");
            EXPECT_EQ(message_of([&] {
                          stream_document([&](platform::JsonSink& out) { describe(out, 20'000, fail_at); }, compact,
                                          path);
                      }),
                      "stopped at " + std::to_string(fail_at));
            std::ifstream again(path, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), "old");
            // The listing must hold the target alone. A temporary file left beside it would appear
            // as a second name.
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"doc.json"});
        }
    }
}

TEST(Identification, HeaderKeys) {
    ArgumentParser p("x");
    p.add_positional("file");
    Args a = p.parse({"./dir/../prog.cbl"}).args;
    // The path is reported as typed, without resolving its dots. The name has three cases: not
    // given leaves the key out, an empty one gives null, and any other is written as a string.
    EXPECT_EQ(platform::write_json(identification(a)), "{\"source_file\": \"./dir/../prog.cbl\"}");
    EXPECT_EQ(platform::write_json(identification(a, "")), "{\"source_file\": \"./dir/../prog.cbl\", \"program_id\": null}");
    EXPECT_EQ(platform::write_json(identification(a, "HELLO")),
              "{\"source_file\": \"./dir/../prog.cbl\", \"program_id\": \"HELLO\"}");
}

TEST_F(Writers, ReportEnvelopeMergesOverTheHeader) {
    ArgumentParser p("x");
    p.add_positional("file");
    add_compact_arg(p);
    add_output_arg(p);
    std::string path = (dir_ / "r.json").string();
    Args a = p.parse({"prog.cbl", "--compact", "-o", path}).args;
    // The report shares two keys with what surrounds it: program_id, which the header also sets,
    // and profiling, which is also passed separately. These show which side wins.
    platform::Json report = platform::Json::object();
    report["items"] = platform::Json::array();
    report["program_id"] = "FROM-REPORT";
    report["profiling"] = "old";
    report["summary"] = platform::Json::object();
    platform::Json prof = platform::Json::object();
    prof["wall_clock_s"] = 0.5;
    // The report's program_id beats the "PROG" passed here but stays in the header's place,
    // second. The profile passed here beats the report's "old" and stays between items and
    // summary.
    emit_report(report, a, &prof, "PROG");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "{\"source_file\": \"prog.cbl\", \"program_id\": \"FROM-REPORT\", \"items\": [], "
              "\"profiling\": {\"wall_clock_s\": 0.5}, \"summary\": {}}\n");

    // A null profile adds no key, and an empty report leaves the header alone.
    emit_report(platform::Json::object(), a, nullptr, "");
    std::ifstream in2(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>()),
              "{\"source_file\": \"prog.cbl\", \"program_id\": null}\n");
}

TEST_F(Writers, ReportEnvelopeReadsAsTheMergedValueWritten) {
    // The envelope is written straight from the report; it must read as the
    // header with the report merged over it, written as one value.
    ArgumentParser p("x");
    p.add_positional("file");
    add_compact_arg(p);
    add_output_arg(p);
    const std::string path = (dir_ / "r.json").string();
    const platform::Json prof = platform::Json::parse(R"({"wall_clock_s": 0.25, "top_functions": []})");
    // The array and the bare string have no members to merge, so the header alone is expected for
    // them. The other rows repeat header keys in various positions, nest empty containers and need
    // escaping.
    const std::vector<std::string> reports{
        R"({})", R"([1, 2])", R"("text")", R"({"source_file": "other.cbl", "items": [{"a": null}]})",
        R"({"program_id": null, "profiling": 1, "summary": {"n": 3, "nested": [[], {}]}})",
        R"({"z": 1, "source_file": 2, "program_id": "P", "a": "\u00e9\n"})"};
    for (bool compact : {true, false}) {
        Words words{"prog.cbl", "-o", path};
        if (compact) words.push_back("--compact");
        const Args a = p.parse(words).args;
        for (const std::string& r : reports) {
            // The cast gives both list elements the same pointer type; with a bare nullptr the
            // type of the list could not be deduced.
            for (const platform::Json* profiling : {static_cast<const platform::Json*>(nullptr), &prof}) {
                for (std::optional<std::string_view> name : {std::optional<std::string_view>(),
                                                             std::optional<std::string_view>("PROG"),
                                                             std::optional<std::string_view>("")}) {
                    const platform::Json data = platform::Json::parse(r);
                    // Builds the expected value step by step. Assigning to a key that exists keeps
                    // its position, and a new key goes to the end.
                    platform::Json merged = name ? identification(a, *name) : identification(a);
                    if (data.is_object())
                        for (auto it = data.begin(); it != data.end(); ++it) merged[it.key()] = it.value();
                    // The profile has to be set after the report's members, or a profiling key in
                    // the report would overwrite it.
                    if (profiling) merged["profiling"] = *profiling;
                    emit_report(data, a, profiling, name);
                    std::ifstream in(path, std::ios::binary);
                    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                              platform::write_json(merged, compact ? std::nullopt : std::optional<int>(2)) + "\n")
                        << r << (profiling ? " with profile" : "") << (name ? " named" : "");
                }
            }
        }
    }
}

TEST(LocationForm, LineAndColumnOnly) {
    models::SourceLocation loc(7, 3, 12);
    // The third number of the location, 12, does not appear in the output. A null pointer is
    // accepted and gives JSON null.
    EXPECT_EQ(platform::write_json(loc_form(&loc)), "{\"line\": 7, \"column\": 3}");
    EXPECT_TRUE(loc_form(nullptr).is_null());
}

}  // namespace
}  // namespace trellan::cli
