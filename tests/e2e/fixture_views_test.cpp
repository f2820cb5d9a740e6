// The REDEFINES views of a record as `gen-fixtures` writes them, judged by
// cobc and by the layouts themselves.
//
// HDTRPT reads one file of headers, details and a trailer whose record type
// picks the view of the body (88s under EVALUATE TRUE); a detail splits its
// account number into company, cost centre and number, and carries a
// PIC 99 day over a PIC XX one with an 88 VALUE 1 THRU 28. Every arm
// DISPLAYs its tag ("@LINE/ARM"). Each scenario is staged only from
// `--format files` and its manifest, and every arm it claims must show.
//
// Every layout of every bundle holds only fields of its own record, each
// inside the record's length: over the samples, the CICS and IMS programs
// of tests/data/fixture_views and a handful of corpus programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/fixture_staging.h"
#include "e2e/run.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::Json;
using trellan_test::FixtureLoaders;
using trellan_test::read_file;
using trellan_test::tag_of;
using trellan_test::cobc_available;
using trellan_test::run_program_in;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using trellan_test::TempDir;

const fs::path kViews = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_views";

TEST(FixtureViews, EveryClaimedArmOfATypedRecordRunsUnderCobc) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed";
    TempDir scratch;
    const fs::path program = kViews / "HDTRPT.cbl";
    const fs::path binary = scratch.root() / "hdtrpt";
    const RunResult compiled =
        run_program_in(scratch.root().string(), "cobc", {"-x", "-std=ibm", "-o", binary.string(), program.string()});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const fs::path out = scratch.root() / "out";
    const RunResult r = run_trellan({"gen-fixtures", program.string(), "--scenarios", "all", "--seed", "5", "--format",
                                     "files", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json manifest = Json::parse(read_file(out / "manifest.json"));
    std::set<std::string> claimed_views;
    std::size_t claimed = 0;
    FixtureLoaders loaders(scratch.root());
    for (const Json& scenario : manifest["scenarios"]) {
        SCOPED_TRACE(scenario["name"].get<std::string>());
        const fs::path dir = out / scenario["dir"].get<std::string>();
        EXPECT_EQ(loaders.stage(out, scenario), std::vector<std::string>{});
        const RunResult run = run_program_in(dir.string(), binary.string(), {});
        // The numbers of the view in use are numbers: the run ends normally.
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::set<std::string> shown;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) shown.insert(line);
        for (const Json& arm : scenario["arms"]) {
            const std::string tag = tag_of(arm.get<std::string>());
            ++claimed;
            EXPECT_TRUE(shown.contains(tag)) << tag << " did not run:\n" << run.out;
            if (tag.rfind("@57/", 0) == 0) claimed_views.insert(tag);
        }
    }
    // Each record type is claimed, and each ran.
    EXPECT_EQ(claimed_views, (std::set<std::string>{"@57/WHEN_1", "@57/WHEN_2", "@57/WHEN_3", "@57/WHEN_OTHER"}));
    EXPECT_GE(claimed, 12u);
}

// The layouts of one bundle hold only fields of their own record, each
// inside it; "" when they do, else what is wrong.
std::string layout_faults(const Json& bundle) {
    std::string faults;
    for (const auto& [key, fields] : bundle["layouts"].items()) {
        const Json& record = bundle["layout_records"][key];
        if (!record.is_object()) {
            faults += key + ": no layout record\n";
            continue;
        }
        const std::string name = record["record"].get<std::string>();
        const std::int64_t length = record["record_length"].get<std::int64_t>();
        for (const Json& field : fields) {
            const std::string q = field["qualified_name"].get<std::string>();
            if (q != name && q.rfind(name + ".", 0) != 0) faults += key + ": " + q + " is not a field of " + name + "\n";
            if (!field["offset"].is_number() || !field["byte_length"].is_number()) {
                faults += key + ": " + q + " is not placed\n";
                continue;
            }
            const std::int64_t end = field["offset"].get<std::int64_t>() + field["byte_length"].get<std::int64_t>();
            if (field["offset"].get<std::int64_t>() < 0 || end > length)
                faults += key + ": " + q + " ends at " + std::to_string(end) + ", past " + name + " (" +
                          std::to_string(length) + " bytes)\n";
        }
    }
    return faults;
}

TEST(FixtureViews, EveryLayoutHoldsOnlyItsOwnRecordsFields) {
    std::vector<fs::path> programs = {kViews / "HDTRPT.cbl", kViews / "CICSACCT.cbl", kViews / "IMSSUMM.cbl"};
    for (const char* sample : {"ORDERS.cbl", "ACCTPOST.cbl", "ORDSUM.cbl"})
        programs.push_back(fs::path(TRELLAN_SOURCE_DIR) / "samples" / sample);
    // Corpus programs with REDEFINES, several records per file, CALLs.
    const std::vector<std::string> corpus = trellan_test::corpus_files();
    for (const char* name : {"IC101A.CBL", "IC103A.CBL", "IX101A.CBL", "SQ101M.CBL", "RL101A.CBL", "NC101A.CBL"})
        for (const std::string& f : corpus)
            if (fs::path(f).filename() == name) programs.emplace_back(f);
    std::size_t layouts = 0;
    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.filename().string());
        const RunResult r = run_trellan({"gen-fixtures", program.string(), "--scenarios", "all", "--seed", "1",
                                         "--rows", "3", "--compact", "--copybook-path",
                                         (fs::path(TRELLAN_SOURCE_DIR) / "samples").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const Json bundle = Json::parse(r.out);
        layouts += bundle["layouts"].size();
        EXPECT_EQ(layout_faults(bundle), "");
        // Every row names each column once and holds a cell of each.
        for (const Json& scenario : bundle["scenarios"])
            for (const Json& f : scenario["fixtures"]) {
                std::size_t columns = 0;
                for (const Json& key : f["layouts"]) columns += bundle["layouts"][key.get<std::string>()].size();
                if (f["ref"]["category"] == "READ" && f["layouts"].size() > 1) continue;
                for (const Json& row : f["sequence"]) EXPECT_EQ(row.size(), columns) << f["ref"];
            }
    }
    EXPECT_GT(layouts, programs.size());
}

// A CICS program's COMMAREA layout ends with its own last field; EIBCALEN
// is in the layout of DFHEIBLK, at its offset there.
TEST(FixtureViews, TheCommareaLayoutEndsWithItsOwnFields) {
    const RunResult r = run_trellan({"gen-fixtures", (kViews / "CICSACCT.cbl").string(), "--scenarios", "branches",
                                     "--seed", "1", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json bundle = Json::parse(r.out);
    ASSERT_TRUE(bundle["layouts"].contains("DFHCOMMAREA"));
    EXPECT_EQ(bundle["layouts"]["DFHCOMMAREA"].back()["name"], "CA-AMT");
    ASSERT_TRUE(bundle["layouts"].contains("DFHEIBLK"));
    EXPECT_EQ(bundle["layouts"]["DFHEIBLK"][0]["name"], "EIBCALEN");
    EXPECT_EQ(bundle["layout_records"]["DFHEIBLK"]["record"], "DFHEIBLK");
    // The scenario of "no COMMAREA" still says EIBCALEN 0, beside the COMMAREA's cells.
    bool zero = false;
    for (const Json& scenario : bundle["scenarios"])
        for (const Json& f : scenario["fixtures"])
            if (f["ref"]["category"] == "LINKAGE" && !f["sequence"].empty()) {
                EXPECT_EQ(f["layouts"], Json::array({"DFHCOMMAREA", "DFHEIBLK"}));
                zero = zero || f["sequence"][0]["EIBCALEN"] == "0";
            }
    EXPECT_TRUE(zero);
}

}  // namespace
