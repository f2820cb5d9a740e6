// The program-flow subcommand on real COBOL text: the JSON report, the
// Mermaid and DOT flowcharts (byte for byte against the golden texts of the
// flow fixture), the procedures view of a large program, output files,
// profiling and the failures.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// These constants are built at run time in the order they stand, so kFlowData has to stay above
// kFixture, which is made from it. TRELLAN_TEST_DATA_DIR comes from the build and must be an
// absolute path or fit the directory the tests run in.
const std::string kFlowData = std::string(TRELLAN_TEST_DATA_DIR) + "/program_flow/";
const std::string kFixture = kFlowData + "flowdemo.cbl";
const std::string kCliData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";

// Reads in binary mode so that the byte comparisons see the line ends as they are on disk. A file
// that cannot be opened gives an empty string and no error, so a caller that needs the content has
// to check for that itself.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives the keys in the order the Json type iterates them. The tests expect "source_file" ahead of
// "program_id", which is not alphabetical, so they hold only while that type keeps the order of
// the document.
std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

// Splits at each line feed and keeps what follows the last one, even when it is empty: "a\nb\n"
// gives "a", "b" and "", and an empty text gives one empty string. Callers count on that last
// entry, so a single warning line on standard error is a vector of two.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    return lines;
}

// The golden texts carry no line end after their last line, as the
// generators write them; standard output adds one.
const std::string& golden_mermaid() {
    // Read once, on the first call, and shared by the tests of this process. The function-local
    // static also keeps the read out of program start.
    static const std::string text = slurp(kFlowData + "flowdemo.flow.mmd");
    return text;
}
const std::string& golden_dot() {
    static const std::string text = slurp(kFlowData + "flowdemo.flow.dot");
    return text;
}

// Gives each test a scratch directory of its own for the programs it writes and the files the tool
// puts out. Tests that only read the checked-in data use the plain ProgramFlow suite instead.
class ProgramFlowFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep apart tests run in parallel processes as
        // well as tests run one after the other in the same process.
        dir_ = std::filesystem::temp_directory_path() /
               ("trellan_flow_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // GoogleTest calls this after a failed ASSERT or a skip in the test body too, so a test that
    // leaves early still has its directory removed.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST(ProgramFlow, JsonReportLedByTheIdentification) {
    auto r = run_trellan({"program-flow", kFixture});
    // An ASSERT here, with standard error as its message, ends the test before an error text is
    // parsed as JSON.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = trellan::platform::read_json(r.out);
    const std::vector<std::string> keys = keys_of(doc);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "source_file");
    EXPECT_EQ(keys[1], "program_id");
    EXPECT_EQ(doc["source_file"], kFixture);
    EXPECT_EQ(doc["program_id"], "FLOWDEMO");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "profiling"), 0);
    // The report's own keys follow in its order; indented by 2.
    EXPECT_EQ(keys[2], "program_name");
    EXPECT_THAT(r.out, StartsWith("{\n  \"source_file\": "));
    // The same document as --format json, and on one line with --compact.
    EXPECT_EQ(run_trellan({"program-flow", kFixture, "--format", "json"}).out, r.out);
    // The option stands before the file here and after it in the other runs, so both places are
    // covered.
    auto compact = run_trellan({"program-flow", "--compact", kFixture});
    EXPECT_EQ(std::count(compact.out.begin(), compact.out.end(), '\n'), 1);
    // The layouts differ, so the two outputs are compared as parsed documents and not as text.
    EXPECT_EQ(trellan::platform::read_json(compact.out), doc);
}

TEST(ProgramFlow, JsonProfileComesLast) {
    auto r = run_trellan({"program-flow", kFixture, "--profile", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = trellan::platform::read_json(r.out);
    const std::vector<std::string> keys = keys_of(doc);
    EXPECT_EQ(keys.front(), "source_file");
    // The profile is added behind the report's own keys, so a reader that goes by position finds
    // the front of the document unchanged.
    EXPECT_EQ(keys.back(), "profiling");
    EXPECT_TRUE(doc["profiling"].contains("wall_clock_s"));
}

TEST(ProgramFlow, MermaidAndDotTextsMatchTheGoldenTexts) {
    // slurp gives an empty string for a missing file. Checking that first makes a lost golden file
    // show up as such, and not as a long difference in the chart.
    ASSERT_FALSE(golden_mermaid().empty());
    ASSERT_FALSE(golden_dot().empty());
    auto mermaid = run_trellan({"program-flow", kFixture, "--format", "mermaid"});
    ASSERT_EQ(mermaid.status, 0) << mermaid.err;
    EXPECT_EQ(mermaid.err, "");
    EXPECT_EQ(mermaid.out, golden_mermaid() + "\n");
    auto dot = run_trellan({"program-flow", kFixture, "--format", "dot"});
    ASSERT_EQ(dot.status, 0) << dot.err;
    EXPECT_EQ(dot.err, "");
    EXPECT_EQ(dot.out, golden_dot() + "\n");
}

// What the golden texts must show with the default options.
TEST(ProgramFlow, GoldenTextsShowWhatTheFixtureHolds) {
    const std::vector<std::string> mermaid = lines_of(golden_mermaid());
    // Searches line by line, so a piece has to lie within one line of the chart to be found.
    const auto has = [&](const std::string& piece) {
        return std::any_of(mermaid.begin(), mermaid.end(),
                           [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    };
    // Every edge type the default options draw, by its arrow and label.
    for (const char* label : {"|\"GO TO\"|", "|\"GO TO ... DEPENDING\"|", "|\"CALL\"|", "|\"CALL (dynamic)\"|",
                              "|\"SORT INPUT", "|\"SORT OUTPUT\"|", "|\"MERGE OUTPUT\"|", "|\"ALTER\"|",
                              "|\"PERFORM UNTIL ", "[THRU ", "|\"WHEN OTHER\"|"})
        EXPECT_TRUE(has(label)) << label;
    EXPECT_TRUE(has("class ORPHAN_PARA unreachable"));
    EXPECT_TRUE(has("stroke:#e0a800"));  // the PERFORM recursion
    EXPECT_TRUE(has("stroke:#d6336c"));  // GO TO
    // Two CALL "SUBPROG" records give one external node.
    EXPECT_EQ(std::count_if(mermaid.begin(), mermaid.end(),
                            [](const std::string& l) { return l.starts_with("    EXT_SUBPROG(["); }),
              1);
    // An IF without ELSE has its empty ELSE arm left out.
    const Json report =
        trellan::platform::read_json(run_trellan({"program-flow", kFixture, "--compact"}).out);
    // Counts the arms the loop has really checked. Without the final check that it is above zero,
    // a fixture with no empty IF arm would let the loop pass without testing anything.
    int empty_if_arms = 0;
    for (const Json& b : report["branch_nodes"]) {
        if (b["branch_type"] != "IF") continue;
        for (const Json& a : b["arms"]) {
            // An arm counts as empty only when it has no statements and no nested call targets; an
            // arm with either one is passed over here.
            if (a["statement_count"] != 0 || !a["nested_call_targets"].empty()) continue;
            ++empty_if_arms;
            // The opening bracket is part of the search, so that an arm id which is the start of a
            // longer id does not match that longer one.
            EXPECT_FALSE(has(a["arm_id"].get<std::string>() + "[")) << a.dump();
        }
    }
    EXPECT_GT(empty_if_arms, 0);
}

TEST_F(ProgramFlowFiles, OutputFileHoldsTheTextAndOneLineEnd) {
    for (const char* format : {"mermaid", "dot"}) {
        // The format doubles as the file extension, giving flow.mermaid and flow.dot, so the two
        // rounds of the loop do not overwrite each other's file.
        const std::string out = path(std::string("flow.") + format);
        auto r = run_trellan({"program-flow", kFixture, "--format", format, "-o", out});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        // The file gets the same single line end that standard output gets, so both ways of
        // writing are held to the same expected text.
        EXPECT_EQ(slurp(out), (std::string(format) == "dot" ? golden_dot() : golden_mermaid()) + "\n") << format;
    }
    const std::string json = path("flow.json");
    auto r = run_trellan({"program-flow", kFixture, "--output", json});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The JSON report has no golden text in this test, so the file is compared with what a second
    // run without --output prints. This run uses the long option, the loop above the short one.
    EXPECT_EQ(slurp(json), run_trellan({"program-flow", kFixture}).out);
}

TEST_F(ProgramFlowFiles, UnwritableOutputFails) {
    // SetUp makes only the scratch directory itself, so missing/dir does not exist and the file
    // cannot be opened. The failure gives status 1, while a bad option value gives status 2.
    auto r = run_trellan({"program-flow", kFixture, "--format", "dot", "-o", path("missing/dir/flow.dot")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("error: Cannot write output file: "));
}

TEST(ProgramFlow, ProfileWithAFlowchartWarnsOnce) {
    for (const char* format : {"mermaid", "dot"}) {
        auto r = run_trellan({"program-flow", kFixture, "--format", format, "--profile"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The whole of standard error is compared, not a part of it, so a second warning or any
        // other message fails the test.
        EXPECT_EQ(r.err, std::string("warning: --profile metrics are only included in --format json output; "
                                     "ignoring for --format ") +
                             format + "\n");
        EXPECT_EQ(r.out, (std::string(format) == "dot" ? golden_dot() : golden_mermaid()) + "\n") << format;
    }
}

// A DOT text has no compact form: the option is accepted with status 0 and the output stays equal
// byte for byte.
TEST(ProgramFlow, CompactLeavesTheDotTextAlone) {
    auto plain = run_trellan({"program-flow", kFixture, "--format", "dot"});
    auto compact = run_trellan({"program-flow", kFixture, "--format", "dot", "--compact"});
    ASSERT_EQ(compact.status, 0) << compact.err;
    EXPECT_EQ(compact.out, plain.out);
}

TEST(ProgramFlow, AViewWithTheJsonReportWarnsAndChangesNothing) {
    auto plain = run_trellan({"program-flow", kFixture});
    auto viewed = run_trellan({"program-flow", kFixture, "--view", "procedures"});
    ASSERT_EQ(viewed.status, 0) << viewed.err;
    // The warning goes to standard error alone, so the JSON on standard output can still be piped
    // into a parser.
    EXPECT_EQ(viewed.out, plain.out);
    EXPECT_EQ(viewed.err, "warning: --view only applies to --format mermaid or dot; ignoring for --format json\n");
    // The default view is the chart as it was.
    auto decisions = run_trellan({"program-flow", kFixture, "--format", "mermaid", "--view", "decisions"});
    EXPECT_EQ(decisions.out, golden_mermaid() + "\n");
    EXPECT_EQ(decisions.err, "");
}

TEST(ProgramFlow, UnknownFormatIsAUsageError) {
    // The value has to be one this subcommand does not take. The message is checked only for
    // naming the rejected value, which leaves its wording free to change.
    auto r = run_trellan({"program-flow", kFixture, "--format", "csv-dir"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("csv-dir"));
}

TEST(ProgramFlow, HelpListsFormatBeforeTheCommonOptions) {
    auto r = run_trellan({"program-flow", "--help"});
    ASSERT_EQ(r.status, 0);
    const std::size_t format = r.out.find("--format FORMAT");
    const std::size_t compact = r.out.find("--compact");
    ASSERT_NE(format, std::string::npos) << r.out;
    EXPECT_LT(format, compact);
    EXPECT_THAT(r.out, HasSubstr("Output format: json (default), mermaid (Mermaid"));
    EXPECT_THAT(r.out, HasSubstr("--profile-output"));
}

TEST(ProgramFlow, ProgramWithoutProcedureDivisionGivesTheEmptyReport) {
    const std::string file = kCliData + "no_procedure.cbl";
    auto json = run_trellan({"program-flow", file, "--compact"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json doc = trellan::platform::read_json(json.out);
    EXPECT_EQ(doc["program_id"], "NOPROC");
    // Without a PROCEDURE DIVISION the run still succeeds, and the lists are present but empty.
    EXPECT_TRUE(doc["nodes"].empty());
    EXPECT_TRUE(doc["edges"].empty());

    auto mermaid = run_trellan({"program-flow", file, "--format", "mermaid"});
    ASSERT_EQ(mermaid.status, 0) << mermaid.err;
    const std::vector<std::string> m = lines_of(mermaid.out);
    // An ASSERT because the lines below index into the vector up to m[10], which a shorter output
    // would not hold.
    ASSERT_EQ(m.size(), 11u);  // ten lines and the line end of standard output
    EXPECT_EQ(m[0], "%% Program: NOPROC");
    EXPECT_EQ(m[9], "    EMPTY[No procedures found]");
    EXPECT_EQ(m[10], "");

    auto dot = run_trellan({"program-flow", file, "--format", "dot"});
    ASSERT_EQ(dot.status, 0) << dot.err;
    EXPECT_EQ(dot.out,
              "digraph \"NOPROC\" {\n"
              "    rankdir=TB;\n"
              "    node [fontname=\"Courier New\", fontsize=10, style=filled];\n"
              "    edge [fontname=\"Courier New\", fontsize=9];\n"
              "\n"
              "    EMPTY [label=\"No procedures found\"];\n"
              "}\n");
}

TEST(ProgramFlow, ParseErrorsWarnAndStillDraw) {
    for (const char* format : {"json", "mermaid", "dot"}) {
        auto r = run_trellan({"program-flow", kCliData + "parse_errors.cbl", "--format", format});
        EXPECT_EQ(r.status, 0) << format;
        const std::vector<std::string> err = lines_of(r.err);
        // One warning line plus the empty entry that lines_of adds after the final line end. A
        // second message would make the size 3.
        ASSERT_EQ(err.size(), 2u) << r.err;
        EXPECT_THAT(err[0], StartsWith("warning: ")) << format;
        // The name has to appear in each of the three formats, which shows that the part of the
        // program that did parse is still reported.
        EXPECT_THAT(r.out, HasSubstr("MAIN")) << format;
    }
}

TEST(ProgramFlow, UnreadableFileFails) {
    auto r = run_trellan({"program-flow", kCliData + "no_such_file.cbl", "--format", "mermaid"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("error: "));
    EXPECT_THAT(r.err, EndsWith("\n"));
}

}  // namespace

namespace {

// A program of 300 paragraphs as real batch code has them: a main
// paragraph performing the first level, each paragraph deciding with an
// IF and an EVALUATE which of two others it performs, GO TO to its exit
// paragraph on an error.
std::string three_hundred_paragraphs() {
    // The text is fixed-format COBOL: seven blanks put division headers and paragraph names in
    // column 8, and eleven put statements in column 12. Changing the indentation changes how the
    // lines are read.
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. WIDEPROG.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-A PIC 9(4) VALUE 0.\n"
        "       01  WS-B PIC 9(4) VALUE 0.\n"
        "       PROCEDURE DIVISION.\n"
        "       P-000.\n"
        "           PERFORM P-001 THRU P-001-EXIT\n"
        "           STOP RUN.\n";
    // Paragraphs P-001 .. P-150, each with its exit paragraph.
    auto name = [](int i) {
        // Pads to three digits, so 7 gives P-007 and 150 gives P-150. The number must stay below
        // 1000, since 3 - n.size() is unsigned and would wrap around for a fourth digit.
        std::string n = std::to_string(i);
        return "P-" + std::string(3 - n.size(), '0') + n;
    };
    // The paragraphs are numbered like a binary heap: number i performs 2 * i and 2 * i + 1 where
    // these are at most 150. Each number from 2 up is thus performed from exactly one place, i /
    // 2, and there is no recursion. P-075 performs P-150 but has no second target, as 151 is out
    // of range, and P-076 onwards perform nothing.
    for (int i = 1; i <= 150; ++i) {
        const std::string p = name(i);
        text += "       " + p + ".\n";
        text += "           ADD 1 TO WS-A\n";
        // One GO TO for each of the 150 paragraphs; the count of styled links in the procedures
        // view rests on this.
        text += "           IF WS-A > 9000 GO TO " + p + "-EXIT END-IF\n";
        if (2 * i <= 150) {
            text += "           IF WS-A > " + std::to_string(i) + "\n";
            text += "               PERFORM " + name(2 * i) + " THRU " + name(2 * i) + "-EXIT\n";
            text += "           ELSE\n";
            text += "               DISPLAY 'SKIP " + p + "'\n";
            text += "           END-IF\n";
        }
        if (2 * i + 1 <= 150) {
            text += "           EVALUATE WS-B\n";
            text += "               WHEN 1 PERFORM " + name(2 * i + 1) + " THRU " + name(2 * i + 1) + "-EXIT\n";
            text += "               WHEN OTHER MOVE 2 TO WS-B\n";
            text += "           END-EVALUATE\n";
        }
        // Carries the only period among the paragraph's statements, so the statements above form
        // one sentence and rely on END-IF and END-EVALUATE to close their scopes.
        text += "           MOVE WS-A TO WS-B.\n";
        text += "       " + p + "-EXIT.\n";
        text += "           EXIT.\n";
    }
    return text;
}

}  // namespace

TEST_F(ProgramFlowFiles, TheProceduresViewOfThreeHundredParagraphsIsReadable) {
    const std::string file = path("WIDEPROG.cbl");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the tool opens it.
    std::ofstream(file, std::ios::binary) << three_hundred_paragraphs();

    // The default view draws every decision: past what Mermaid viewers
    // take, and it says so, naming the other view, once.
    auto full = run_trellan({"program-flow", file, "--format", "mermaid"});
    ASSERT_EQ(full.status, 0) << full.err;
    EXPECT_GT(full.out.size(), 50000u);
    // Exactly one line that names the other view, followed by the empty entry after its line end;
    // a repeated warning would add an element and fail.
    EXPECT_THAT(lines_of(full.err), ::testing::ElementsAre(HasSubstr("--view procedures"), ""));
    EXPECT_THAT(full.err, StartsWith("warning: the Mermaid chart has "));

    auto mermaid = run_trellan({"program-flow", file, "--format", "mermaid", "--view", "procedures"});
    ASSERT_EQ(mermaid.status, 0) << mermaid.err;
    EXPECT_EQ(mermaid.err, "");
    // The same program that went over this size in the default view has to stay under it here, and
    // without a warning.
    EXPECT_LT(mermaid.out.size(), 50000u);
    // One box per procedure and no decision or arm.
    const std::vector<std::string> lines = lines_of(mermaid.out);
    const auto boxes = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.find("[\"P-") != std::string::npos; });
    // The main paragraph P-000 plus 150 paragraphs and their 150 exit paragraphs: 1 + 2 * 150 =
    // 301.
    EXPECT_EQ(boxes, 301);
    EXPECT_THAT(mermaid.out, ::testing::Not(HasSubstr("__IF_")));
    EXPECT_THAT(mermaid.out, ::testing::Not(HasSubstr("class P_001__EVAL")));
    EXPECT_THAT(mermaid.out, HasSubstr("    P_002 ==>|\"GO TO\"| P_002_EXIT\n"));
    // Comes from PERFORM P-002 THRU P-002-EXIT in P-001, the case i = 1 of the generator. The link
    // goes to the first paragraph of the range, and hyphens in names become underscores in node
    // ids.
    EXPECT_THAT(mermaid.out, HasSubstr("    P_001 -->|\"[THRU 2]\"| P_002\n"));
    EXPECT_THAT(mermaid.out, HasSubstr("    P_001 -.-> P_001_EXIT\n"));
    // The GO TO links share one style line.
    const auto styles = std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.starts_with("    linkStyle "); });
    EXPECT_EQ(styles, 1);
    // Guards the index below: the size is unsigned, so subtracting 2 from a smaller one would wrap
    // around.
    ASSERT_GE(lines.size(), 2u);
    // The last entry is the empty one after the final line end, so the one before it is the
    // chart's last line. One number followed by 149 more makes 150 link numbers, one for each GO
    // TO of the generator.
    EXPECT_THAT(lines[lines.size() - 2], ::testing::MatchesRegex("    linkStyle [0-9]+(,[0-9]+){149} stroke:#d6336c.*"));

    auto dot = run_trellan({"program-flow", file, "--format", "dot", "--view", "procedures"});
    ASSERT_EQ(dot.status, 0) << dot.err;
    EXPECT_EQ(dot.err, "");
    // Graphviz lays it out and draws it without scaling it down to fit.
    if (std::system("dot -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "dot is not installed";
    // From here on the test needs Graphviz. The skip returns from the test body, so without dot
    // the checks above have still been made and only the drawing is left out.
    const std::string chart = path("procedures.dot");
    std::ofstream(chart, std::ios::binary) << dot.out;
    const std::string png = path("procedures.png"), said = path("dot.err");
    const std::string command = "dot -Tpng '" + chart + "' -o '" + png + "' 2>'" + said + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << slurp(said);
    // Exit status 0 is not enough, as dot can draw a chart scaled down and merely say so on
    // standard error. That text was sent to a file, which has to be empty.
    EXPECT_EQ(slurp(said), "");
    EXPECT_GT(std::filesystem::file_size(png), 0u);
}

// A section that declares its exit paragraph twice (as a real CICS program
// does), neither reached: dead-code lists both, each with its place, and
// program-flow has a node of each, named with its line, so that its node
// count is dead-code's procedure count and it names each dead twin once.
TEST_F(ProgramFlowFiles, TwoParagraphsOfOneNameInOneSectionAreTwoNodes) {
    // The GO TO in 0000-START jumps past both 0000-MAIN-EXIT paragraphs and nothing performs them,
    // so both are dead, while 1000-WORK is reached by its PERFORM.
    const std::string file = path("TWINS.cbl");
    std::ofstream(file, std::ios::binary) << "       IDENTIFICATION DIVISION.\n"
                                             "       PROGRAM-ID. TWINS.\n"
                                             "       PROCEDURE DIVISION.\n"
                                             "       0000-MAIN SECTION.\n"
                                             "       0000-START.\n"
                                             "           PERFORM 1000-WORK\n"
                                             "           GO TO 9000-END.\n"
                                             "       0000-MAIN-EXIT.\n"
                                             "           EXIT.\n"
                                             "       0000-MAIN-EXIT.\n"
                                             "           EXIT.\n"
                                             "       1000-WORK.\n"
                                             "           DISPLAY 'WORK'.\n"
                                             "       9000-END-SECTION SECTION.\n"
                                             "       9000-END.\n"
                                             "           STOP RUN.\n";
    const auto dead_run = run_trellan({"dead-code", file, "--compact"});
    const auto flow_run = run_trellan({"program-flow", file, "--compact"});
    ASSERT_EQ(dead_run.status, 0) << dead_run.err;
    ASSERT_EQ(flow_run.status, 0) << flow_run.err;
    const Json dead = trellan::platform::read_json(dead_run.out);
    const Json flow = trellan::platform::read_json(flow_run.out);
    EXPECT_EQ(flow["summary"]["total_nodes"], dead["summary"]["total_procedures"]);
    // Sections count as well as paragraphs: 0000-MAIN and 9000-END-SECTION, then 0000-START, the
    // two 0000-MAIN-EXIT, 1000-WORK and 9000-END make 7.
    EXPECT_EQ(flow["summary"]["total_nodes"], 7);
    ASSERT_EQ(dead["palvane"].size(), 2u);
    std::vector<std::string> from_dead;
    for (const Json& item : dead["palvane"]) {
        EXPECT_EQ(item["name"], "0000-MAIN-EXIT OF 0000-MAIN");
        // dead-code gives both twins the same name and tells them apart by location, while
        // program-flow puts the line into the name. The loop builds the second form from the first
        // so that the two reports can be compared.
        from_dead.push_back(item["name"].get<std::string>() + " (line " +
                            std::to_string(item["location"]["line"].get<int>()) + ")");
    }
    EXPECT_EQ(from_dead, (std::vector<std::string>{"0000-MAIN-EXIT OF 0000-MAIN (line 8)",
                                                   "0000-MAIN-EXIT OF 0000-MAIN (line 10)"}));
    // Compares the order too: both reports list the twins as they stand in the source.
    EXPECT_EQ(flow["unreachable_nodes"].get<std::vector<std::string>>(), from_dead);
    std::vector<std::string> nodes;
    for (const Json& n : flow["nodes"]) nodes.push_back(n["name"].get<std::string>());
    for (const std::string& twin : from_dead) EXPECT_EQ(std::count(nodes.begin(), nodes.end(), twin), 1) << twin;
}
