// The parse subcommand through the real binary: default subcommand, the
// four document shapes and their key order, --find-type, the warning line
// and status 2 after a parse with errors, failures of the parse road.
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

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// These tests run the parse subcommand end to end and compare exit status, stdout and stderr with
// what the command line asked for. Status 0 goes with a clean parse, 2 with a document whose parse
// had errors, and 1 with a run that yields no document. kClean serves most shape tests,
// kWithErrors the warning and status tests, and kNoName the missing program name. Tests that need
// files of their own use the ParseTemp fixture, which gives each a directory and removes it
// afterwards. Several tests run the binary twice and compare the two results, so they need no
// stored copy of the output.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";
const std::string kClean = kData + "query_paragraphs.cbl";
const std::string kWithErrors = kData + "parse_errors.cbl";
const std::string kNoName = kData + "parse_unnamed.cbl";

// Returns the keys in the order the document holds them, which lets a test check order as well as
// presence.
std::vector<std::string> keys(const Json& doc) {
    std::vector<std::string> k;
    for (auto it = doc.begin(); it != doc.end(); ++it) k.push_back(it.key());
    return k;
}

std::string slurp(const std::string& path) {
    // Binary mode keeps line ends as they are, so the result can be compared with stdout byte for
    // byte. A file that cannot be opened yields "", which callers must tell apart from real
    // content.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The warning line after a parse with errors; its hint to re-run with
// --errors only when --errors was not given.
std::string errors_warning(const std::string& file, std::size_t n, bool with_errors = false) {
    // For n = 2 the line reads "... completed with 2 error(s); AST may be incomplete", then the
    // hint if with_errors is false, then the line end. Tests compare it with the whole of stderr,
    // so any further line there fails them.
    return "warning: parse of " + file + " completed with " + std::to_string(n) + " error(s); AST may be incomplete" +
           (with_errors ? "" : " (re-run with --errors to include them in the JSON output)") + "\n";
}

// Gives each test a directory of its own. The process id and the test name are both part of the
// directory name, so tests running at the same time in separate processes do not touch each
// other's files.
class ParseTemp : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("trellan_parse_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed ASSERT as well, so a test that stops early leaves no directory behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Creates or replaces a file in the test's directory and returns its full path. The stream is
    // a temporary that is closed at the end of its statement, so the bytes are on disk before the
    // binary is started.
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::filesystem::path dir_;
};

// ---- default subcommand -------------------------------------------------------

struct ArgvCase {
    const char* label;
    // Words are kept without the program name, and "F" stands in because the real path is filled
    // in only when the test runs.
    std::vector<std::string> typed;     // what the user types ("F" is the source file)
    std::vector<std::string> explicit_;  // the same request with "parse" written out
};

class DefaultSubcommand : public ::testing::TestWithParam<ArgvCase> {};

// Takes the words by value, so the test parameter stays unchanged while "F" is replaced by the
// path of kClean. Only a word that is exactly "F" is replaced; options and their values pass
// through.
std::vector<std::string> with_file(std::vector<std::string> words) {
    for (auto& w : words)
        if (w == "F") w = kClean;
    return words;
}

// Runs both spellings of one request and holds them to the same status and the same document. The
// ASSERT lines stop the test before empty output reaches the JSON parser.
TEST_P(DefaultSubcommand, RunsAsTheParseSubcommand) {
    const auto typed = run_trellan(with_file(GetParam().typed));
    const auto spelled = run_trellan(with_file(GetParam().explicit_));
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(typed.err, "");
    EXPECT_EQ(typed.status, spelled.status);
    ASSERT_FALSE(typed.out.empty());
    ASSERT_FALSE(spelled.out.empty());
    // The first line end is the last character only in one-line output. Comparing that property on
    // both sides shows that --compact took effect, or stayed off, alike; the parsed documents
    // below could not show it.
    EXPECT_EQ(typed.out.find('\n') == typed.out.size() - 1, spelled.out.find('\n') == spelled.out.size() - 1);
    // The same document; only the measured parse time may differ.
    Json a = Json::parse(typed.out), b = Json::parse(spelled.out);
    // The whole section goes, so the line and token counts beside the time are not compared
    // either.
    a.erase("statistics");
    b.erase("statistics");
    EXPECT_EQ(a, b);
    // Shows which word was taken as the source: with "--dialect ibm-enterprise F" it must be F and
    // not the option's value.
    EXPECT_EQ(a["source_file"], kClean);
}

INSTANTIATE_TEST_SUITE_P(
    Argv, DefaultSubcommand,
    ::testing::Values(ArgvCase{"file", {"F"}, {"parse", "F"}},
                      ArgvCase{"compact_first", {"--compact", "F"}, {"parse", "--compact", "F"}},
                      ArgvCase{"stats_after", {"F", "--stats"}, {"parse", "F", "--stats"}},
                      ArgvCase{"dialect_value_first",
                               {"--dialect", "ibm-enterprise", "F"},
                               {"parse", "--dialect", "ibm-enterprise", "F"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Covers a command line whose first word is an option that takes a value, so that value must not
// be mistaken for a subcommand or a source file.
TEST_F(ParseTemp, OutputOptionBeforeTheFileStillParses) {
    // out.json is the first word without "-": no subcommand, so parse is put
    // in front and -o belongs to it.
    const std::string out = path("out.json");
    auto r = run_trellan({"-o", out, kClean});
    EXPECT_EQ(r.status, 0) << r.err;
    // With -o the document goes to the file alone and nothing is repeated on stdout.
    EXPECT_EQ(r.out, "");
    const std::string written = slurp(out);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\n');
    // Byte equality with a plain run shows that -o changes the destination and not the layout, the
    // final line end included.
    EXPECT_EQ(written, run_trellan({"parse", kClean}).out);
}

TEST(DefaultSubcommandNames, UpperCaseNameOrNamedFileIsASourceFile) {
    // DEAD-CODE is no subcommand (exact comparison), and no file bears it:
    // it is a subcommand typed in capitals.
    auto upper = run_trellan({"DEAD-CODE", "prog.cbl"});
    // A mistyped subcommand is a usage error with status 2, while the name below, which is taken
    // as a file, ends with status 1 when that file is missing.
    EXPECT_EQ(upper.status, 2);
    EXPECT_EQ(upper.out, "");
    EXPECT_THAT(upper.err, ::testing::StartsWith("error: unknown subcommand 'DEAD-CODE'; did you mean 'dead-code'?\n"));
    // A name in capitals that spells no subcommand is the source file.
    auto member = run_trellan({"CUSTPROG", "prog.cbl"});
    EXPECT_EQ(member.status, 1);
    EXPECT_EQ(member.err, "error: File not found: CUSTPROG\n");

    // A file named like a subcommand is reached through "parse".
    auto named = run_trellan({"parse", "health"});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, "error: File not found: health\n");
}

// ---- document shapes -------------------------------------------------------------

TEST(ParseDocument, PlainRequestIsTheProgramDocumentLedBySourceFile) {
    auto r = run_trellan({"parse", kClean});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    const auto k = keys(doc);
    // The range below takes the first four keys and would run past the end of a shorter list, so
    // this must stop the test.
    ASSERT_GE(k.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(k.begin(), k.begin() + 4),
                ElementsAre("source_file", "node_type", "program_name", "divisions"));
    EXPECT_EQ(doc["source_file"], kClean);
    EXPECT_EQ(doc["program_name"], "PQUERY");
    // The plain document calls the name program_name; program_id belongs to the wrapped shapes,
    // which have a key "ast", "result" or "matches".
    EXPECT_THAT(k, Not(::testing::Contains("program_id")));
    EXPECT_THAT(k, Not(::testing::Contains("errors")));
    // Pretty by default: indented by two.
    EXPECT_THAT(r.out, StartsWith("{\n  \"source_file\": "));

    auto compact = run_trellan({"parse", kClean, "--compact"});
    ASSERT_EQ(compact.status, 0);
    // The first line end is also the last character, so the document is one line with a closing
    // line end.
    EXPECT_EQ(compact.out.find('\n'), compact.out.size() - 1);
    EXPECT_EQ(Json::parse(compact.out), doc);
}

// One request for kClean and the exact list of top-level keys it must yield. The options follow
// the file name, so a word without "-", such as "procedure", is the path query.
struct ShapeCase {
    const char* label;
    std::vector<std::string> options;
    std::vector<std::string> keys;
};

class DocumentShape : public ::testing::TestWithParam<ShapeCase> {};

// Compares the full key list in order, so an extra, missing or moved key fails. The nested checks
// run only for shapes that have the section.
TEST_P(DocumentShape, KeysInOrder) {
    std::vector<std::string> words{"parse", kClean};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    auto r = run_trellan(words);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_THAT(keys(doc), ElementsAreArray(GetParam().keys));
    EXPECT_EQ(doc["program_id"], "PQUERY");
    if (doc.contains("statistics")) {
        EXPECT_THAT(keys(doc["statistics"]),
                    ElementsAre("lines_processed", "tokens_processed", "parse_time_seconds", "memory_peak_mb"));
    }
    if (doc.contains("errors")) {
        // Both keys are arrays even for a clean parse, where they have nothing to report, so a
        // reader of the document need not test for null.
        EXPECT_TRUE(doc["errors"].is_array());
        EXPECT_TRUE(doc["warnings"].is_array());
    }
}

// The rows follow one rule: the tree or the path result comes first, then errors and warnings,
// then statistics, whatever the order of the options. "errors_stats" gives --stats first and still
// has statistics last. The last row shows that --find-type overrides a path, --errors and --stats.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DocumentShape,
    ::testing::Values(
        ShapeCase{"stats", {"--stats"}, {"source_file", "program_id", "ast", "statistics"}},
        ShapeCase{"errors", {"--errors"}, {"source_file", "program_id", "ast", "errors", "warnings"}},
        ShapeCase{"errors_stats",
                  {"--stats", "--errors"},
                  {"source_file", "program_id", "ast", "errors", "warnings", "statistics"}},
        ShapeCase{"path", {"procedure"}, {"source_file", "program_id", "path", "result"}},
        ShapeCase{"path_errors",
                  {"procedure", "--errors"},
                  {"source_file", "program_id", "path", "result", "errors", "warnings"}},
        ShapeCase{"path_errors_stats",
                  {"procedure", "--errors", "--stats"},
                  {"source_file", "program_id", "path", "result", "errors", "warnings", "statistics"}},
        ShapeCase{"find_type", {"--find-type", "MoveStatement"}, {"source_file", "program_id", "node_type", "matches"}},
        ShapeCase{"find_type_ignores_the_rest",
                  {"procedure", "--find-type", "MoveStatement", "--errors", "--stats"},
                  {"source_file", "program_id", "node_type", "matches"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ParseDocument, TreeUnderAstIsThePlainProgramDocument) {
    Json plain = Json::parse(run_trellan({"parse", kClean}).out);
    // source_file leads the plain document but stands outside "ast" in the wrapped one, so it must
    // go before the two are compared.
    plain.erase("source_file");
    const Json with_stats = Json::parse(run_trellan({"parse", kClean, "--stats"}).out);
    EXPECT_EQ(with_stats["ast"], plain);
    // Checks the order of the top-level keys on its own, whatever the comparison of whole
    // documents makes of order.
    EXPECT_EQ(keys(with_stats["ast"]), keys(plain));
}

// An empty argument must change nothing, down to the bytes: it is neither a type that matches
// nothing nor the "Empty path" error that a path of dots and blanks gives.
TEST(ParseDocument, EmptyFindTypeOrPathCountsAsAbsent) {
    const std::string plain = run_trellan({"parse", kClean}).out;
    EXPECT_EQ(run_trellan({"parse", kClean, "--find-type", ""}).out, plain);
    EXPECT_EQ(run_trellan({"parse", kClean, ""}).out, plain);
}

TEST(ParseDocument, ProgramWithoutNameHasNullProgramId) {
    auto r = run_trellan({"parse", kNoName, "--stats"});
    // Only status 1 would mean that there is no document to read. The test leaves open whether a
    // missing name counts as a parse error, so 0 and 2 both pass.
    ASSERT_NE(r.status, 1) << r.err;
    EXPECT_TRUE(Json::parse(r.out)["program_id"].is_null());
}

// ---- --find-type ----------------------------------------------------------------

TEST(FindType, StatementListsEveryStatementAndAClassNameOnlyItsOwn) {
    const Json all = Json::parse(run_trellan({"parse", kClean, "--find-type", "Statement"}).out);
    EXPECT_EQ(all["node_type"], "Statement");
    // MAIN-LOGIC: DISPLAY, MOVE, IF (holding DISPLAY and MOVE), DISPLAY,
    // PERFORM, STOP; WRAP-UP: MOVE. Nested statements are nodes too.
    std::vector<std::string> types;
    for (const Json& m : all["matches"]) types.push_back(m.value("statement_type", ""));
    // The order is that of the source: IF comes before the DISPLAY and MOVE inside it, and the
    // DISPLAY after the IF follows them.
    EXPECT_THAT(types, ElementsAre("DISPLAY", "MOVE", "IF", "DISPLAY", "MOVE", "DISPLAY", "PERFORM", "STOP", "MOVE"));

    const Json moves = Json::parse(run_trellan({"parse", kClean, "--find-type", "MoveStatement"}).out);
    EXPECT_EQ(moves["node_type"], "MoveStatement");
    // The three are the MOVE of MAIN-LOGIC, the one nested in its IF and the one in WRAP-UP.
    ASSERT_EQ(moves["matches"].size(), 3u);
    for (const Json& m : moves["matches"]) EXPECT_EQ(m["statement_type"], "MOVE");

    // Exact comparison.
    const Json lower = Json::parse(run_trellan({"parse", kClean, "--find-type", "movestatement"}).out);
    // A type name that fits no node is not an error: the run gives an ordinary document with an
    // empty list.
    EXPECT_THAT(lower["matches"], IsEmpty());
}

TEST(FindType, NeverEndsWithStatus2) {
    // The same file ends with status 2 and a warning when parsed plainly; under --find-type both
    // are gone, even though nothing matches.
    auto r = run_trellan({"parse", kWithErrors, "--find-type", "ComputeStatement"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(Json::parse(r.out)["matches"], IsEmpty());
}

// ---- parse with errors ------------------------------------------------------------

TEST(ParseWithErrors, DocumentThenWarningLineThenStatus2) {
    // Without --errors the document says nothing of the errors, so the warning line and the status
    // are the only signs of them.
    auto r = run_trellan({"parse", kWithErrors});
    EXPECT_EQ(r.status, 2);
    const Json doc = Json::parse(r.out);
    EXPECT_FALSE(doc.contains("errors"));
    EXPECT_EQ(doc["source_file"], kWithErrors);

    auto e = run_trellan({"parse", kWithErrors, "--errors"});
    EXPECT_EQ(e.status, 2);
    const Json with_errors = Json::parse(e.out);
    ASSERT_TRUE(with_errors["errors"].is_array());
    // The count comes from the run with --errors and is used for both warning lines, so the number
    // printed must agree with the array in either mode.
    const std::size_t n = with_errors["errors"].size();
    // Guards against a fixture that parses without errors, which would leave the warning checks
    // with nothing to prove.
    ASSERT_GE(n, 1u);
    for (const Json& text : with_errors["errors"]) EXPECT_TRUE(text.is_string());
    EXPECT_EQ(r.err, errors_warning(kWithErrors, n));
    EXPECT_EQ(e.err, errors_warning(kWithErrors, n, true));
}

TEST_F(ParseTemp, ErrorsWithOutputFileStillEndWithStatus2) {
    const std::string out = path("out.json");
    auto r = run_trellan({"parse", kWithErrors, "-o", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("warning: parse of " + kWithErrors + " completed with "));
    // The document in the file must be complete although the status is not 0, so the errors do not
    // keep it from being written.
    EXPECT_EQ(Json::parse(slurp(out))["source_file"], kWithErrors);
}

TEST_F(ParseTemp, UnwritableOutputIsFatalAndHidesTheWarning) {
    // The directory "missing" is never created, so the file cannot be opened. The failed write
    // decides the status: 1 for the output and not 2 for the parse errors.
    auto r = run_trellan({"parse", kWithErrors, "-o", path("missing/out.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("error: Cannot write output file: "));
    EXPECT_THAT(r.err, Not(HasSubstr("warning:")));
}

TEST_F(ParseTemp, ReadFailuresEndWithStatus1) {
    auto missing = run_trellan({"parse", path("nope.cbl")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "error: File not found: " + path("nope.cbl") + "\n");

    const std::string bad = write("bad.cbl", "       IDENTIFICATION DIVISION.\n\xe9\n");
    auto r = run_trellan({"parse", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Cannot read file (not valid UTF-8): " + bad +
                         ": byte 0xE9 at line 2, byte offset 32; name the file's encoding with --encoding (latin-1, "
                         "cp1252, cp037, cp1047, utf-16 ...)\n");
}

// An empty file gives no tree at all, unlike a parse with errors. Even --errors then yields no
// document, and the status is 1.
TEST_F(ParseTemp, NoTreeIsParseFailed) {
    const std::string empty = write("empty.cbl", "");
    auto r = run_trellan({"parse", empty, "--errors"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("error: Parse failed for " + empty + "\n"));
}

// ---- --define ----------------------------------------------------------------------

TEST(ParseDefine, SymbolsChooseTheCompiledBranch) {
    const std::string file = kData + "cond.cbl";
    // Counts the DISPLAY statements that remain for a set of --define options. Each call is a run
    // of its own, so symbols do not carry over from one count to the next.
    auto displays = [&](std::vector<std::string> extra) {
        std::vector<std::string> words{"parse", file, "--find-type", "DisplayStatement", "--compact"};
        words.insert(words.end(), extra.begin(), extra.end());
        auto r = run_trellan(words);
        EXPECT_EQ(r.status, 0) << r.err;
        return Json::parse(r.out)["matches"].size();
    };
    // Without --define the directives reach the parser as written; with a
    // symbol only the chosen branches stay.
    EXPECT_EQ(displays({"--define", "DEBUG"}), 1u);
    // --define may be repeated and the symbols work together: LEVEL=2 brings one DISPLAY more than
    // DEBUG alone. The value matters too, as the next line gives LEVEL=0 without DEBUG and is left
    // with one.
    EXPECT_EQ(displays({"--define", "DEBUG", "--define", "LEVEL=2"}), 2u);
    EXPECT_EQ(displays({"--define", "LEVEL=0"}), 1u);
}

// ---- --copybook-path -------------------------------------------------------------

TEST(ParseCopybooks, DirectoriesExpandCopyStatementsBeforeTheParse) {
    const std::string dir = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks/";
    // Returns the names of the level 1 data items in source order, parsed with the given extra
    // options. Items below level 1 are left out, so the fields inside a copied record do not show
    // up in the lists.
    auto names = [&](std::vector<std::string> extra) {
        std::vector<std::string> words{"parse", dir + "program.cbl", "--find-type", "DataItem", "--compact"};
        words.insert(words.end(), extra.begin(), extra.end());
        auto r = run_trellan(words);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> n;
        // The status check above does not stop the run, so empty output has to be caught before it
        // reaches the JSON parser.
        if (r.out.empty()) return n;
        const Json doc = Json::parse(r.out);
        for (const Json& m : doc["matches"])
            if (m.value("level", 0) == 1) n.push_back(m.value("name", ""));
        return n;
    };
    // Without directories the COPY statements are blanked.
    EXPECT_THAT(names({}), ElementsAre("WS-GREETING"));
    const auto expanded = names({"--copybook-path", dir + "copy"});
    // front() and back() need a filled list, and at least two names are needed for the two checks
    // to mean different items. The number is not fixed, so the copybooks may add further records
    // between them.
    ASSERT_GE(expanded.size(), 2u);
    EXPECT_EQ(expanded.front(), "CUST-RECORD");
    EXPECT_EQ(expanded.back(), "WS-GREETING");

    // A copybook that no directory holds is a parse error: the document
    // follows, with status 2; under fail-fast it ends the run with status 1.
    auto missing = run_trellan({"parse", dir + "program.cbl", "--copybook-path", dir, "--errors"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(Json::parse(missing.out)["errors"].dump(), HasSubstr("Copybook not found"));
    missing = run_trellan({"parse", dir + "program.cbl", "--copybook-path", dir, "--error-recovery", "fail-fast"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_THAT(missing.err, HasSubstr("Copybook not found"));
}

}  // namespace
