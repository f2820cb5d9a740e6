// The unused-variables subcommand as a user runs it: a fixture program
// whose copybook holds used and unused items and an item the program
// declares too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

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
using trellan_test::run_trellan;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/unused";
const std::string kProgram = kData + "/program.cbl";
const std::string kCopy = kData + "/copy";

std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

// "name:from_copybook" of each listed item.
std::vector<std::string> listed(const Json& doc) {
    std::vector<std::string> out;
    for (const Json& i : doc.at("hollin"))
        out.push_back(i.at("name").get<std::string>() + (i.at("from_copybook").get<bool>() ? ":copybook" : ":local"));
    return out;
}

Json summary(int total, int referenced, int listed_count, int skipped) {
    return Json{{"total_variables", total},
                {"referenced_variables", referenced},
                {"hollin", listed_count},
                {"skipped_copybook_variables", skipped}};
}

TEST(UnusedVariables, WithoutCopybookPathNothingIsMarked) {
    auto r = run_trellan({"unused-variables", kProgram});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json d = Json::parse(r.out);
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"source_file", "program_id", "hollin", "summary"}));
    EXPECT_EQ(d["source_file"], kProgram);
    EXPECT_EQ(d["program_id"], "UNUSEDP");
    EXPECT_EQ(listed(d), (std::vector<std::string>{"WS-LOCAL-IDLE:local", "CB-SHARED:local"}));
    EXPECT_EQ(d["summary"], summary(3, 1, 2, 0));
    const Json& first = d["hollin"][0];
    EXPECT_EQ(keys_of(first), (std::vector<std::string>{"name", "level", "section", "location", "from_copybook"}));
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["section"], "WORKING-STORAGE");
    EXPECT_EQ(first["location"]["line"], 6);
    EXPECT_EQ(first["location"]["column"], 8);
}

TEST(UnusedVariables, WithCopybookPathTheCopybookItemsAreMarked) {
    auto r = run_trellan({"unused-variables", kProgram, "--copybook-path", kCopy});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json d = Json::parse(r.out);
    // cb-shared is declared by the program too (as CB-SHARED): local.
    EXPECT_EQ(listed(d), (std::vector<std::string>{"WS-LOCAL-IDLE:local", "CB-SHARED:local", "CB-IDLE:copybook",
                                                   "cb-shared:local"}));
    EXPECT_EQ(d["summary"], summary(7, 3, 4, 0));
    const Json& from_copybook = d["hollin"][2];
    EXPECT_EQ(from_copybook["level"], 5);
    EXPECT_EQ(from_copybook["location"]["line"], 3);
    EXPECT_EQ(from_copybook["location"]["file"], kCopy + "/CUSTREC.cpy");
}

TEST(UnusedVariables, ExcludingLeavesTheCopybookItemsOutAndCountsThem) {
    auto r = run_trellan({"unused-variables", kProgram, "--copybook-path", kCopy, "--exclude-copybook-variables"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(listed(d), (std::vector<std::string>{"WS-LOCAL-IDLE:local", "CB-SHARED:local", "cb-shared:local"}));
    EXPECT_EQ(d["summary"], summary(7, 3, 3, 1));
}

TEST(UnusedVariables, ExcludeWithoutCopybookPathWarnsAndChangesNothing) {
    auto plain = run_trellan({"unused-variables", kProgram, "--compact"});
    auto r = run_trellan({"unused-variables", kProgram, "--compact", "--exclude-copybook-variables"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "warning: --exclude-copybook-variables has no effect without --copybook-path\n");
    EXPECT_EQ(r.out, plain.out);
}

TEST(UnusedVariables, AnUnexpandedParseWithoutTreeDisablesDetection) {
    // The file holds only a COPY of the whole program.
    const std::string whole = kData + "/whole.cbl";
    for (const bool exclude : {false, true}) {
        std::vector<std::string> args = {"unused-variables", whole, "--copybook-path", kCopy};
        if (exclude) args.push_back("--exclude-copybook-variables");
        auto r = run_trellan(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "warning: " + whole +
                             " could not be parsed without copybook expansion; copybook-origin detection disabled\n");
        const Json d = Json::parse(r.out);
        EXPECT_EQ(d["program_id"], "WHOLEP");
        EXPECT_EQ(listed(d), std::vector<std::string>{"WH-IDLE:local"});
        EXPECT_EQ(d["summary"], summary(2, 1, 1, 0));
    }
}

TEST(UnusedVariables, WithoutCopyStatementsNothingComesFromACopybook) {
    auto r = run_trellan({"unused-variables", kData + "/plain.cbl", "--copybook-path", kCopy,
                          "--exclude-copybook-variables"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json d = Json::parse(r.out);
    EXPECT_EQ(listed(d), std::vector<std::string>{"WS-IDLE:local"});
    EXPECT_EQ(d["summary"], summary(2, 1, 1, 0));
}

TEST(UnusedVariables, ProfilingComesLast) {
    auto r = run_trellan({"unused-variables", kProgram, "--copybook-path", kCopy, "--profile"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"source_file", "program_id", "hollin", "summary", "profiling"}));
    EXPECT_TRUE(d["profiling"].contains("top_functions"));
}

TEST(UnusedVariables, AMissingFileIsAnError) {
    auto r = run_trellan({"unused-variables", kData + "/no-such.cbl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: File not found: " + kData + "/no-such.cbl\n");
}

TEST(UnusedVariables, AMissingCopybookDirectory) {
    const std::string nowhere = kData + "/no-such-dir";
    // Without COPY statements the run is the plain one.
    auto r = run_trellan({"unused-variables", kData + "/plain.cbl", "--copybook-path", nowhere, "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "warning: copybook directory not found: " + nowhere + "\n");
    Json d = Json::parse(r.out);
    EXPECT_EQ(listed(d), std::vector<std::string>{"WS-IDLE:local"});

    // A COPY whose member no directory holds: under fail-fast the expansion
    // ends the command with its description and no document.
    r = run_trellan({"unused-variables", kProgram, "--copybook-path", nowhere, "--error-recovery", "fail-fast"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("error: Copybook not found: 'CUSTREC'"));

    // Under collect-all the missing member is a parse error: the analysis
    // runs on the tree without it, and nothing is marked.
    r = run_trellan({"unused-variables", kProgram, "--copybook-path", nowhere});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("warning: " + kProgram + " parsed with 1 error(s); analysis may be incomplete"));
    d = Json::parse(r.out);
    EXPECT_EQ(listed(d), (std::vector<std::string>{"WS-LOCAL-IDLE:local", "CB-SHARED:local"}));
}

TEST(UnusedVariables, DefineWarningsAreWrittenOnceThoughTheFileIsParsedTwice) {
    auto r = run_trellan({"unused-variables", kData + "/defines.cbl", "--copybook-path", kCopy, "--define", "X"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "warning: line 7: >>END-IF without >>IF is ignored\n");
    const Json d = Json::parse(r.out);
    // The program declares no CB-SHARED here: both copybook items are the
    // copybook's.
    EXPECT_EQ(listed(d), (std::vector<std::string>{"CB-IDLE:copybook", "cb-shared:copybook"}));
}

TEST(UnusedVariables, OutputFileAndCompactForm) {
    const fs::path out = fs::temp_directory_path() / ("trellan-unused-" + std::to_string(::getpid()) + ".json");
    auto r = run_trellan({"unused-variables", kProgram, "--compact", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(out);
    EXPECT_THAT(text, StartsWith("{\"source_file\": "));
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

// A CICS, IMS and DB2 program whose items are named only inside EXEC
// blocks, a CORRESPONDING and the PROCEDURE DIVISION header: only the idle
// items are listed, and the field of the commarea that nothing names (the
// header's parameter is used, not each item below it).
TEST(UnusedVariables, NamesInsideEmbeddedBlocksAreReferences) {
    auto r = run_trellan({"unused-variables", kData + "/embedded.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json d = Json::parse(r.out);
    EXPECT_EQ(listed(d), (std::vector<std::string>{"WS-IDLE:local", "CA-FUNCTION:local", "LK-IDLE:local"}));
    EXPECT_EQ(d["summary"], summary(21, 18, 3, 0));
}

}  // namespace

// The FD's RECORD VARYING ... DEPENDING ON names its object (qualified, the
// qualifier on the next line): the object and its record are used, as cobc's
// cross-reference has them; only the idle item is listed.
TEST(UnusedVariables, TheFdDependingOnObjectIsUsed) {
    const std::string program = kData + "/fd_depending.cbl";
    auto r = run_trellan({"unused-variables", "--compact", program});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listed(Json::parse(r.out)), (std::vector<std::string>{"WS-IDLE:local"}));
    auto parse = run_trellan({"parse", "--compact", program});
    ASSERT_EQ(parse.status, 0) << parse.err;
    EXPECT_THAT(parse.out, HasSubstr(R"("depending_on": "REC-LEN OF WS-B")"));
}
