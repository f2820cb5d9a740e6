// The statuses gen-fixtures plans, judged by cobc: tests/data/fixture_statuses
// /STATS.cbl reads a transaction file in sequence (its FILE STATUS a group of
// two bytes, an 88 on the first), looks its key up in an INDEXED master read
// by key (ACCESS RANDOM) and writes a report, testing each status. Every
// scenario folder of `--format files` is staged from the manifest alone (the
// loaders run in the folder, the indexed file goes through cobc's BDB
// handler), the program runs there, and each arm the scenario claims shows
// its line; the status it needs is the one the run displays.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/fixture_staging.h"
#include "e2e/run.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::Json;
using trellan_test::FixtureLoaders;
using trellan_test::read_file;
using trellan_test::cobc_available;
using trellan_test::displayed_values;
using trellan_test::run_program_in;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using trellan_test::TempDir;

const fs::path kProgram = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_statuses" / "STATS.cbl";

// Each arm of the program (after its paragraph's "@") -> the line its run
// displays, and the status display that goes with it ("" for none).
struct ArmShows {
    std::string line;
    std::string status;
};
const std::map<std::string, ArmShows> kArms = {
    {"43:12/THEN", {"ARM TRAN-EMPTY", "TS=10"}},  {"43:12/ELSE", {"ARM TRAN-READ", "TS=00"}},
    {"48:12/THEN", {"ARM QTY-BAD", ""}},          {"48:12/ELSE", {"ARM QTY-GOOD", ""}},
    {"56:12/WHEN_1", {"ARM MST-FOUND", "MS=00"}}, {"56:12/WHEN_2", {"ARM MST-MISSING", "MS=23"}},
    {"56:12/WHEN_OTHER", {"ARM MST-OTHER", ""}},  {"63:12/THEN", {"ARM OUT-WRITTEN", ""}},
    {"63:12/ELSE", {"ARM OUT-FAILED", ""}},
};

TEST(FixtureStatuses, EveryClaimedArmRunsWithTheStatusItNeeds) {
    if (!cobc_available())
        GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed; ./scripts/install-deps.sh tests installs it";
    TempDir scratch;
    const fs::path program = scratch.root() / "stats";
    const RunResult compiled =
        run_program_in(scratch.root().string(), "cobc", {"-x", "-std=ibm", "-o", program.string(), kProgram.string()});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;

    // What the plan says of each arm.
    const RunResult bundle = run_trellan({"gen-fixtures", kProgram.string(), "--scenarios", "all", "--seed", "7"});
    ASSERT_EQ(bundle.status, 0) << bundle.err;
    std::map<std::string, std::string> outcome;
    const Json document = Json::parse(bundle.out);
    for (const Json& d : document["scenario_coverage"]["details"]) {
        const std::string key = d["arm_key"].get<std::string>();
        outcome[key.substr(key.find('@') + 1)] =
            d["status"].get<std::string>() + (d["reason"].is_string() ? ": " + d["reason"].get<std::string>() : "");
    }
    // The statuses no staged run gives are missed as unsupported, not as
    // unsatisfiable: the fields can hold them.
    EXPECT_EQ(outcome["56:12/WHEN_OTHER"].rfind("missed: unsupported: WS-MS after READ:MST-FILE", 0), 0u)
        << outcome["56:12/WHEN_OTHER"];
    EXPECT_EQ(outcome["63:12/ELSE"].rfind("missed: unsupported: WS-OS after WRITE:OUT-FILE", 0), 0u)
        << outcome["63:12/ELSE"];
    for (const auto& [arm, shows] : kArms) {
        if (arm == "56:12/WHEN_OTHER" || arm == "63:12/ELSE") continue;
        EXPECT_EQ(outcome[arm].rfind("missed", 0), std::string::npos) << arm << ": " << outcome[arm];
    }

    const fs::path root = scratch.root() / "out";
    const RunResult files = run_trellan({"gen-fixtures", kProgram.string(), "--scenarios", "all", "--seed", "7",
                                         "--format", "files", "-o", root.string()});
    ASSERT_EQ(files.status, 0) << files.err;
    const Json manifest = Json::parse(read_file(root / "manifest.json"));
    std::set<std::string> claimed;
    FixtureLoaders loaders(scratch.root());
    for (const Json& scenario : manifest["scenarios"]) {
        const std::string name = scenario["name"].get<std::string>();
        SCOPED_TRACE(name);
        const fs::path dir = root / scenario["dir"].get<std::string>();
        ASSERT_EQ(loaders.stage(root, scenario), std::vector<std::string>{});
        const RunResult run = run_program_in(dir.string(), program.string(), {});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        const auto shown = displayed_values(run.out);
        for (const Json& arm : scenario["arms"]) {
            const std::string key = arm.get<std::string>();
            const std::string at = key.substr(key.find('@') + 1);
            claimed.insert(at);
            auto shows = kArms.find(at);
            ASSERT_NE(shows, kArms.end()) << key;
            EXPECT_NE(run.out.find(shows->second.line + "\n"), std::string::npos)
                << key << " is claimed, yet the run shows:\n" << run.out;
            if (!shows->second.status.empty()) {
                const std::string field = shows->second.status.substr(0, 2);
                ASSERT_TRUE(shown.count(field)) << run.out;
                EXPECT_EQ(field + "=" + shown.at(field), shows->second.status) << key << "\n" << run.out;
            }
        }
    }
    // Every arm a staged run can reach is claimed by some scenario.
    for (const auto& [arm, shows] : kArms) {
        if (arm != "56:12/WHEN_OTHER" && arm != "63:12/ELSE") {
            EXPECT_TRUE(claimed.count(arm)) << arm;
        }
    }
}

}  // namespace
