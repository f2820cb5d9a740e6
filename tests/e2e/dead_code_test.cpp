// The dead-code subcommand through the real binary: the report envelope
// and its key order, --profile, the corpus program whose main line follows
// DECLARATIVES, the warning after a parse with errors, a missing file.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using Json = trellan::platform::Json;

// Runs the dead-code subcommand and checks the report it prints, from the exact key order to its
// counts and messages. The tests parse standard output and read the names under "palvane" through
// dead_names, while keys gives the order of the keys. Two tests also run program-flow on the same
// source, since its unreachable nodes must be the procedures that dead-code names. Fixtures come
// from the test data directory, the corpus or a temporary directory made by the test.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/";
const std::string kFixture = kData + "analysis/dead_code.cbl";

// Keeps the iteration order of the document, so the tests can tell a moved key from a missing one.
std::vector<std::string> keys(const Json& doc) {
    std::vector<std::string> k;
    for (auto it = doc.begin(); it != doc.end(); ++it) k.push_back(it.key());
    return k;
}

// Names come in report order, which the callers compare too. at() throws when "palvane" or a name
// is absent, so a changed envelope fails the test instead of looking like an empty list.
std::vector<std::string> dead_names(const Json& doc) {
    std::vector<std::string> names;
    for (const Json& item : doc.at("palvane")) names.push_back(item.at("name").get<std::string>());
    return names;
}

TEST(DeadCodeCommand, WritesTheReportInItsEnvelope) {
    auto r = run_trellan({"dead-code", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_THAT(keys(doc), ElementsAre("source_file", "program_id", "palvane", "summary"));
    EXPECT_EQ(doc["source_file"], kFixture);
    EXPECT_EQ(doc["program_id"], "DEADFIX");
    // ElementsAre fixes the order as well as the names. DEAD-SECTION is fifth, which is why index
    // 4 is checked for the type SECTION below.
    EXPECT_THAT(dead_names(doc), ElementsAre("AFTER-GO-TO", "CUT-OFF", "BLANK-ENTRY", "OUTER-ONLY", "DEAD-SECTION",
                                             "DEAD-IN-SECTION", "SORT-IN-EXIT", "SORT-OUT-MID"));
    const Json& first = doc["palvane"][0];
    EXPECT_THAT(keys(first), ElementsAre("name", "type", "location"));
    EXPECT_EQ(first["type"], "PARAGRAPH");
    EXPECT_EQ(first["location"]["line"], 48);
    EXPECT_EQ(doc["palvane"][4]["type"], "SECTION");
    EXPECT_THAT(keys(doc["summary"]), ElementsAre("total_procedures", "referenced_procedures", "dead_procedures"));
    // Sections and paragraphs are counted together, and the counts must add up: 19 referenced and
    // 8 dead make 27, with 8 names in the list above.
    EXPECT_EQ(doc["summary"]["total_procedures"], 27);
    EXPECT_EQ(doc["summary"]["referenced_procedures"], 19);
    EXPECT_EQ(doc["summary"]["dead_procedures"], 8);
    // Indented by 2 unless --compact.
    EXPECT_THAT(r.out, HasSubstr("\n  \"palvane\": ["));
    auto compact = run_trellan({"dead-code", kFixture, "--compact"});
    ASSERT_EQ(compact.status, 0) << compact.err;
    // The compact form may change nothing but white space, so both texts must parse to the same
    // document.
    EXPECT_EQ(Json::parse(compact.out), doc);
    // The first newline is the last character: one line, still ended by a newline.
    EXPECT_EQ(compact.out.find('\n'), compact.out.size() - 1);
}

TEST(DeadCodeCommand, ProfilingComesLast) {
    auto r = run_trellan({"dead-code", kFixture, "--profile", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    // The profile is added behind the summary, so the four usual keys keep their places.
    EXPECT_THAT(keys(doc), ElementsAre("source_file", "program_id", "palvane", "summary", "profiling"));
    EXPECT_TRUE(doc["profiling"].contains("top_functions"));
}

TEST(DeadCodeCommand, WritesTheOutputFile) {
    // The process id in the name keeps test processes that run at the same time from writing the
    // same file.
    const std::string out =
        (std::filesystem::temp_directory_path() / ("trellan_dead_code_" + std::to_string(::getpid()) + ".json"))
            .string();
    auto r = run_trellan({"dead-code", kFixture, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    // With -o the report goes to the file alone, and standard output stays empty.
    EXPECT_EQ(r.out, "");
    // A second run without -o supplies the expected text, so the file must equal the printed
    // report byte for byte, which also requires two runs to give the same report.
    auto again = run_trellan({"dead-code", kFixture});
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, again.out);
    std::filesystem::remove(out);
}

TEST(DeadCodeCommand, MainLineAfterDeclarativesIsAliveInST137A) {
    const std::string program = std::string(TRELLAN_CORPUS_DIR) + "/ST137A.CBL";
    // The corpus may not be installed, and its absence skips the test instead of failing it.
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    auto r = run_trellan({"dead-code", program, "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    // Only these two names are checked, so other dead procedures in the program do not matter
    // here.
    EXPECT_THAT(dead_names(doc), Not(::testing::Contains("OPEN-FILES")));
    EXPECT_THAT(dead_names(doc), Not(::testing::Contains("CCVS1")));
}

TEST(DeadCodeCommand, ProgramWithoutProcedureDivision) {
    auto r = run_trellan({"dead-code", kData + "analysis/no_procedure.cbl", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole text is compared, which also fixes the separators: the compact form keeps a space
    // after each comma and colon. Without procedures the list is empty and the counts are zero,
    // and the run still succeeds.
    EXPECT_EQ(r.out, "{\"source_file\": \"" + kData +
                         "analysis/no_procedure.cbl\", \"program_id\": \"NOPROC\", \"palvane\": [], \"summary\": "
                         "{\"total_procedures\": 0, \"referenced_procedures\": 0, \"dead_procedures\": 0}}\n");
}

TEST(DeadCodeCommand, ParseWithErrorsWarnsAndStillSucceeds) {
    const std::string file = kData + "cli/parse_errors.cbl";
    auto r = run_trellan({"dead-code", file});
    // Status 0 despite the errors: what could be parsed is still reported, here the program name
    // and one procedure, which is not dead.
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.err, ::testing::StartsWith("warning: " + file + " parsed with "));
    EXPECT_THAT(r.err, HasSubstr("error(s); analysis may be incomplete (first: "));
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["program_id"], "ERRS");
    EXPECT_THAT(doc["palvane"], IsEmpty());
    EXPECT_EQ(doc["summary"]["total_procedures"], 1);
}

TEST(DeadCodeCommand, MissingFile) {
    const std::string file = kData + "analysis/no_such_file.cbl";
    auto r = run_trellan({"dead-code", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The message is compared in full, so nothing else may be written to standard error.
    EXPECT_EQ(r.err, "error: File not found: " + file + "\n");
}

TEST(DeadCodeCommand, HelpListsTheAnalysisOptions) {
    auto r = run_trellan({"dead-code", "--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* option : {"--compact", "--free-form", "--dialect", "--error-recovery", "--copybook-path",
                               "--define", "--output", "--profile", "--profile-top-n", "--profile-output"})
        EXPECT_THAT(r.out, HasSubstr(option));
    // The program's own help must list the subcommand with its description, apart from the options
    // in the subcommand's help.
    auto top = run_trellan({"--help"});
    EXPECT_THAT(top.out, HasSubstr("Detect unreferenced paragraphs/sections (dead code)"));
}

// Paragraphs from a COPY at the end of the division stand where the COPY
// stood, whatever their copybook's line numbers: the main line stays the
// entry point, and only the copybook paragraph nothing performs is dead.
TEST(DeadCodeCommand, CopybookParagraphsAtTheEndTakeThePlaceOfTheirCopy) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("trellan_flow_copy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "main.cbl") << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CPYEND.\n"
                                       "       PROCEDURE DIVISION.\n       MAIN-PARA.\n"
                                       "           PERFORM CP-ONE\n           PERFORM CP-TWO\n"
                                       "           STOP RUN.\n           COPY CPPARAS.\n";
    // The base name is the one in the COPY statement, and the directory is handed over with
    // --copybook-path. Nothing performs CP-DEAD, and it comes last.
    std::ofstream(dir / "CPPARAS.cpy") << "       CP-ONE.\n           DISPLAY 1.\n       CP-TWO.\n"
                                          "           DISPLAY 2.\n       CP-DEAD.\n           DISPLAY 3.\n";
    const std::string main = (dir / "main.cbl").string();
    auto d = run_trellan({"dead-code", "--compact", "--copybook-path", dir.string(), main});
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_THAT(dead_names(Json::parse(d.out)), ElementsAre("CP-DEAD"));
    auto f = run_trellan({"program-flow", "--compact", "--copybook-path", dir.string(), main});
    ASSERT_EQ(f.status, 0) << f.err;
    const Json flow = Json::parse(f.out);
    // The flow graph must agree on the same source: MAIN-PARA is the single entry and CP-DEAD the
    // single unreachable node.
    EXPECT_EQ(flow["entry_points"], Json::parse(R"(["MAIN-PARA"])"));
    EXPECT_EQ(flow["unreachable_nodes"], Json::parse(R"(["CP-DEAD"])"));
    EXPECT_EQ(flow["cycles"], Json::array());
    // CP-ONE and CP-TWO run by PERFORM and return to MAIN-PARA at their end. A fall-through edge
    // from CP-TWO would make CP-DEAD look reachable.
    for (const Json& e : flow["edges"]) EXPECT_NE(e["edge_type"], "FALL_THROUGH") << e.dump();
    std::filesystem::remove_all(dir);
}

// Over every NIST program the two commands name the same dead procedures
// in the same order (the statements at the head of the division aside,
// which dead-code never names).
TEST(DeadCodeCommand, AgreesWithProgramFlowOverTheNistCorpus) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t dead_total = 0;
    // The first callback gives the two command lines for a program, and the second receives their
    // results in the same order, dead-code at index 0 and program-flow at index 1.
    trellan_test::for_each_program_run(
        files,
        [](const std::string& file) {
            return std::vector<std::vector<std::string>>{{"dead-code", "--compact", file},
                                                         {"program-flow", "--compact", file}};
        },
        [&](const std::string& file, std::vector<RunResult>& runs) {
            const RunResult& d = runs[0];
            const RunResult& f = runs[1];
            // ASSERT returns from this callback only, so a program that fails is recorded and
            // later ones can still be compared.
            ASSERT_EQ(d.status, 0) << file << ": " << d.err;
            ASSERT_EQ(f.status, 0) << file << ": " << f.err;
            const std::vector<std::string> dead = dead_names(Json::parse(d.out));
            const Json flow = Json::parse(f.out);
            std::vector<std::string> unreachable;
            // The head of the division can be an unreachable node without being a procedure, so it
            // is left out before the lists are compared.
            for (const Json& name : flow.at("unreachable_nodes"))
                if (name != "PROCEDURE DIVISION") unreachable.push_back(name.get<std::string>());
            EXPECT_EQ(dead, unreachable) << file;
            // Every procedure is a node, and so is the division's head when
            // statements come before the first paragraph or section.
            const Json& nodes = flow.at("nodes");
            // The head, if there is one, is the first node. The empty check comes first because a
            // program without procedures may have no node to index.
            const bool head = !nodes.empty() && nodes[0]["name"] == "PROCEDURE DIVISION";
            // With a head the graph has one node more than dead-code has procedures: 10 procedures
            // would give 11 nodes, or 10 without it.
            EXPECT_EQ(flow.at("summary").at("total_nodes").get<long long>(),
                      Json::parse(d.out).at("summary").at("total_procedures").get<long long>() + (head ? 1 : 0))
                << file;
            dead_total += dead.size();
        });
    // The corpus holds dead code: the comparison is not of two empty lists.
    EXPECT_GT(dead_total, 1000u);
}

}  // namespace
