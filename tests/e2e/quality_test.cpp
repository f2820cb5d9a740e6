// The complexity and health subcommands through the real binary: the golden
// documents of the fixture in their envelope, --profile, the help, a
// program without a PROCEDURE DIVISION, hostile nesting and every NIST
// program (report_commands_test.cpp holds what they share with the other
// report subcommands).
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using Json = trellan::platform::Json;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/";
const std::string kFixture = kData + "analysis/quality.cbl";

// Keeps the order in which the document is iterated, which the tests on the first and last keys
// and the ElementsAre checks depend on.
std::vector<std::string> keys(const Json& doc) {
    std::vector<std::string> k;
    for (auto it = doc.begin(); it != doc.end(); ++it) k.push_back(it.key());
    return k;
}

Json read_json(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// The golden report with the envelope's two keys in front.
Json enveloped(const std::string& golden) {
    // The two envelope keys are set before the report is copied in, so they come first and the
    // golden report's keys follow in their own order. The golden file itself therefore holds just
    // the bare report, without a path that depends on the machine.
    Json doc = Json::object();
    doc["source_file"] = kFixture;
    doc["program_id"] = "QUALFIX";
    const Json report = read_json(kData + "analysis/" + golden);
    for (const auto& [key, value] : report.items()) doc[key] = value;
    return doc;
}

// One subcommand under test: the name given on the command line, the golden file under analysis/,
// and the description expected in the main help.
struct Command {
    const char* name;
    const char* golden;
    const char* help;
};

// Most tests here loop over this table, so a subcommand added to it also needs a golden report of
// the same fixture and a summary with a paragraph_count, which the nesting test reads.
const Command kCommands[] = {
    {"complexity", "complexity.json", "Compute per-paragraph cyclomatic complexity and maintainability metrics"},
    {"health", "health.json",
     "Compute a composite technical-debt score (complexity, redundancy, control-flow smells, size) with a "
     "top-offenders breakdown"},
};

TEST(QualityCommands, WriteTheGoldenDocumentsInTheirEnvelope) {
    for (const Command& c : kCommands) {
        auto r = run_trellan({c.name, kFixture});
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "");
        const Json doc = Json::parse(r.out);
        EXPECT_EQ(doc, enveloped(c.golden)) << c.name;
        EXPECT_THAT(keys(doc), ::testing::Each(::testing::Ne("profiling")));
        // The position of the two envelope keys is checked apart from the comparison of the whole
        // document.
        EXPECT_EQ(keys(doc).at(0), "source_file");
        EXPECT_EQ(keys(doc).at(1), "program_id");
    }
}

TEST(QualityCommands, ProfilingComesLast) {
    for (const Command& c : kCommands) {
        auto r = run_trellan({c.name, kFixture, "--profile", "--compact"});
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        const Json doc = Json::parse(r.out);
        const std::vector<std::string> k = keys(doc);
        ASSERT_FALSE(k.empty());
        EXPECT_EQ(k.back(), "profiling") << c.name;
        // The count rules out a second entry of the same name further forward, which the look at
        // the last key would not notice.
        EXPECT_EQ(std::count(k.begin(), k.end(), "profiling"), 1);
        EXPECT_TRUE(doc["profiling"].contains("top_functions"));
    }
}

// The text with its wrapped lines joined again (a line broken after a hyphen
// joins without a blank).
std::string unwrapped(const std::string& text) {
    // A line end and the blanks after it become one blank, or nothing after a hyphen: "debt\n
    // score" gives "debt score", and "control-\n    flow" gives "control-flow".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        if (out.empty() || out.back() != '-') out += ' ';
    }
    return out;
}

TEST(QualityCommands, HelpListsTheProfilingOptions) {
    // The main help wraps the long descriptions, so they can be searched for only in the joined
    // text. The option names are looked up in the subcommand's own help as it was printed.
    const std::string top = unwrapped(run_trellan({"--help"}).out);
    for (const Command& c : kCommands) {
        auto r = run_trellan({c.name, "--help"});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* option : {"--compact", "--free-form", "--dialect", "--error-recovery", "--copybook-path",
                                   "--define", "--output", "--profile", "--profile-top-n", "--profile-output"})
            EXPECT_THAT(r.out, HasSubstr(option)) << c.name;
        EXPECT_THAT(top, HasSubstr(c.help));
    }
}

TEST(QualityCommands, ProgramWithoutProcedureDivision) {
    const std::string file = kData + "analysis/no_procedure.cbl";
    auto r = run_trellan({"complexity", file, "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc = Json::parse(r.out);
    // ElementsAre takes the exact list in order, so an extra key such as a profile would fail here
    // as well as a missing one.
    EXPECT_THAT(keys(doc), ElementsAre("source_file", "program_id", "paragraphs", "summary"));
    EXPECT_THAT(doc["paragraphs"], IsEmpty());
    EXPECT_EQ(doc["summary"]["paragraph_count"], 0);
    EXPECT_EQ(doc["summary"]["statement_count"], 0);
    // With no paragraph there is no most complex one, and the key stays in the summary with a null
    // value instead of being left out.
    EXPECT_EQ(doc["summary"]["most_complex_paragraph"], nullptr);

    r = run_trellan({"health", file, "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = Json::parse(r.out);
    EXPECT_THAT(keys(doc), ElementsAre("source_file", "program_id", "debt_score", "health_score", "grade",
                                       "components", "top_offenders", "summary"));
    EXPECT_EQ(doc["summary"]["paragraph_count"], 0);
    EXPECT_EQ(doc["summary"]["statement_count"], 0);
    EXPECT_THAT(doc["top_offenders"], IsEmpty());
    // Only the unused items give a debt.
    EXPECT_EQ(doc["components"][0]["debt"], 0.0);
    // The components are addressed by their place in the list, so a change of their order breaks
    // these checks. Index 1 is left out on purpose of the check for zero, since the unused data
    // may count there.
    EXPECT_EQ(doc["components"][2]["debt"], 0.0);
    EXPECT_EQ(doc["components"][3]["debt"], 0.0);
    EXPECT_EQ(doc["grade"], "A");
}

// A program of one paragraph holding `statements`, in a file of its own.
std::string write_program(const std::string& name, const std::string& statements) {
    // The directory depends on the process id alone, so calls in one process share it. Calling
    // again with the same name replaces the file.
    const fs::path dir = fs::temp_directory_path() / ("trellan_quality_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / name;
    // The text ends after the paragraph name, so the statements have to bring their own
    // indentation, line ends and closing period. The temporary stream is closed before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << "       IDENTIFICATION DIVISION.\n"
                                             "       PROGRAM-ID. HOSTILE.\n"
                                             "       DATA DIVISION.\n"
                                             "       WORKING-STORAGE SECTION.\n"
                                             "       01  WS-A PIC 9(4).\n"
                                             "       PROCEDURE DIVISION.\n"
                                             "       DEEP-PARA.\n"
                                          << statements;
    return path.string();
}

TEST(QualityCommands, HostileNesting) {
    // IF nested 1,000 deep (the parser's cap), and one condition of 10,000
    // ORs.
    std::string deep;
    // The remainder keeps each literal to one digit, so the source lines stay short however large
    // the count gets.
    for (int i = 0; i < 1000; ++i) deep += "           IF WS-A = " + std::to_string(i % 10) + "\n";
    deep += "           ADD 1 TO WS-A\n";
    for (int i = 0; i < 1000; ++i) deep += "           END-IF\n";
    deep += "           .\n";
    std::string ors = "           IF WS-A = 0\n";
    for (int i = 1; i <= 10000; ++i) ors += "              OR WS-A = " + std::to_string(i % 10) + "\n";
    ors += "              ADD 1 TO WS-A\n           END-IF.\n";
    // Both files are written before the first run. Each then goes through both subcommands, which
    // must succeed and still see a single paragraph.
    for (const std::string& file : {write_program("deep.cbl", deep), write_program("ors.cbl", ors)}) {
        for (const Command& c : kCommands) {
            auto r = run_trellan({c.name, file, "--compact"});
            EXPECT_EQ(r.status, 0) << c.name << " " << file << ": " << r.err;
            const Json doc = Json::parse(r.out);
            EXPECT_EQ(doc["program_id"], "HOSTILE");
            EXPECT_EQ(doc["summary"]["paragraph_count"], 1) << c.name << " " << file;
        }
    }
    auto r = run_trellan({"complexity", write_program("ors.cbl", ors), "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The IF and its 10,000 ORs.
    EXPECT_EQ(Json::parse(r.out)["paragraphs"][0]["cyclomatic_complexity"], 10002);
    // Writes one more small program just to learn the shared directory from its path, then removes
    // the directory with all the files in it.
    fs::remove_all(fs::path(write_program("x.cbl", "")).parent_path());
}

TEST(QualityCommands, NistCorpus) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    // The first function gives the command lines for a file, the second checks their results. The
    // results are read by position, so runs[0] is complexity and runs[1] is health, and the two
    // lists have to be changed together.
    trellan_test::for_each_program_run(
        files,
        [](const std::string& file) {
            return std::vector<std::vector<std::string>>{{"complexity", file, "--compact"},
                                                         {"health", file, "--compact"}};
        },
        [](const std::string& file, std::vector<RunResult>& runs) {
            const RunResult& c = runs[0];
            EXPECT_EQ(c.status, 0) << file << ": " << c.err;
            // The output is parsed only after a successful run. A failed complexity run does not
            // return early, so that health is still checked for the same file.
            if (c.status == 0) {
                EXPECT_TRUE(Json::parse(c.out).contains("paragraphs")) << file;
            }
            const RunResult& h = runs[1];
            EXPECT_EQ(h.status, 0) << file << ": " << h.err;
            if (h.status != 0) return;
            const Json doc = Json::parse(h.out);
            const double score = doc.at("health_score").get<double>();
            // The score may reach either end of the range, so both bounds are inclusive.
            EXPECT_GE(score, 0.0) << file;
            EXPECT_LE(score, 100.0) << file;
        });
}

}  // namespace
