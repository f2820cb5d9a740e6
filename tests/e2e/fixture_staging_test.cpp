// What `gen-fixtures --format files` stages, judged by cobc: every file the
// program opens INPUT, I-O or EXTEND is there in every scenario that does
// not want it absent, read or not; every scenario has its folder; a loader
// run in its folder writes the file the program opens there ("loaded_path")
// whatever DD_/dd_ variables are set, and leaves its staging file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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

// A program that opens six files in every mode and reads none of them, and
// DISPLAYs each OPEN's status as SELECT=status. One of its SELECT names is
// the loader's own file name.
const char* const kOpensOnly = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. OPENSONLY.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-SEQ ASSIGN TO 'INSEQ.DAT'
               ORGANIZATION IS SEQUENTIAL FILE STATUS IS FS-IN-SEQ.
           SELECT IO-IDX ASSIGN TO 'IOIDX'
               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC
               RECORD KEY IS IO-KEY FILE STATUS IS FS-IO-IDX.
           SELECT EX-SEQ ASSIGN TO 'EXSEQ.DAT'
               ORGANIZATION IS LINE SEQUENTIAL FILE STATUS IS FS-EX-SEQ.
           SELECT IN-REL ASSIGN TO 'INREL.DAT'
               ORGANIZATION IS RELATIVE ACCESS MODE IS SEQUENTIAL
               FILE STATUS IS FS-IN-REL.
           SELECT OUT-SEQ ASSIGN TO 'OUTSEQ.DAT'
               ORGANIZATION IS SEQUENTIAL FILE STATUS IS FS-OUT-SEQ.
           SELECT STAGE-FILE ASSIGN TO 'STAGED'
               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM
               RECORD KEY IS ST-KEY FILE STATUS IS FS-STAGE-FILE.
       DATA DIVISION.
       FILE SECTION.
       FD IN-SEQ.
       01 IN-SEQ-REC PIC X(10).
       FD IO-IDX.
       01 IO-REC.
          05 IO-KEY PIC X(4).
          05 IO-DATA PIC X(6).
       FD EX-SEQ.
       01 EX-REC PIC X(10).
       FD IN-REL.
       01 REL-REC PIC X(10).
       FD OUT-SEQ.
       01 OUT-REC PIC X(10).
       FD STAGE-FILE.
       01 ST-REC.
          05 ST-KEY PIC X(3).
          05 ST-DATA PIC X(7).
       WORKING-STORAGE SECTION.
       01 FS-IN-SEQ PIC XX.
       01 FS-IO-IDX PIC XX.
       01 FS-EX-SEQ PIC XX.
       01 FS-IN-REL PIC XX.
       01 FS-OUT-SEQ PIC XX.
       01 FS-STAGE-FILE PIC XX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT IN-SEQ IN-REL STAGE-FILE.
           OPEN I-O IO-IDX.
           OPEN EXTEND EX-SEQ.
           OPEN OUTPUT OUT-SEQ.
           DISPLAY 'IN-SEQ=' FS-IN-SEQ.
           DISPLAY 'IO-IDX=' FS-IO-IDX.
           DISPLAY 'EX-SEQ=' FS-EX-SEQ.
           DISPLAY 'IN-REL=' FS-IN-REL.
           DISPLAY 'OUT-SEQ=' FS-OUT-SEQ.
           DISPLAY 'STAGE-FILE=' FS-STAGE-FILE.
           CLOSE IN-SEQ IN-REL STAGE-FILE IO-IDX EX-SEQ OUT-SEQ.
           STOP RUN.
)";

// A program that reads its indexed master through in key order and counts
// the records; the master's external name is one cobc maps through DD_.
const char* const kKeyCount = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. KEYCOUNT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUST-MAST ASSIGN TO 'CUSTMAST'
               ORGANIZATION IS INDEXED ACCESS MODE IS SEQUENTIAL
               RECORD KEY IS CM-ID FILE STATUS IS WS-FS.
       DATA DIVISION.
       FILE SECTION.
       FD CUST-MAST.
       01 CM-REC.
          05 CM-NAME PIC X(10).
          05 CM-ID PIC 9(5).
       WORKING-STORAGE SECTION.
       01 WS-FS PIC XX.
       01 WS-RECORDS PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT CUST-MAST.
           PERFORM UNTIL WS-FS NOT = '00'
               READ CUST-MAST NEXT
               IF WS-FS = '00' ADD 1 TO WS-RECORDS END-IF
           END-PERFORM.
           DISPLAY 'RECORDS=' WS-RECORDS.
           CLOSE CUST-MAST.
           STOP RUN.
)";

struct Staging {
    TempDir scratch;
    fs::path out = scratch.root() / "out";

    fs::path write_source(const std::string& name, const char* text) const {
        const fs::path source = scratch.root() / name;
        std::ofstream(source) << text;
        return source;
    }
    Json generate(const fs::path& source, const std::string& scenarios) const {
        const RunResult r = run_trellan({"gen-fixtures", source.string(), "--scenarios", scenarios, "--seed", "5",
                                         "--format", "files", "-o", out.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return Json::parse(read_file(out / "manifest.json"));
    }
    fs::path compile(const fs::path& source, const std::string& binary) const {
        const fs::path path = scratch.root() / binary;
        const RunResult c =
            run_program_in(scratch.root().string(), "cobc", {"-x", "-std=ibm", "-o", path.string(), source.string()});
        EXPECT_EQ(c.status, 0) << c.out << c.err;
        return path;
    }
};

// Each file of the program, by how the program opens it and how the
// scenario wants its OPEN to end: what the files output holds for it.
TEST(FixtureStaging, EveryFileOpenedForInputIsThereReadOrNot) {
    Staging s;
    const fs::path source = s.write_source("OPENSONLY.cbl", kOpensOnly);
    const Json manifest = s.generate(source, "all");
    ASSERT_GT(manifest["scenarios"].size(), 1u);
    struct Case {
        const char* select;
        bool input;  // opened INPUT, I-O or EXTEND
        bool keyed;  // staged and loaded
    };
    const Case cases[] = {{"IN-SEQ", true, false}, {"IO-IDX", true, true},   {"EX-SEQ", true, false},
                          {"IN-REL", true, true},  {"OUT-SEQ", false, false}, {"STAGE-FILE", true, true}};
    std::size_t absent = 0;
    for (const Json& scenario : manifest["scenarios"]) {
        SCOPED_TRACE(scenario["name"].get<std::string>());
        const std::string dir = scenario["dir"].get<std::string>();
        EXPECT_TRUE(fs::is_directory(s.out / dir));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.select);
            const auto f = std::find_if(scenario["files"].begin(), scenario["files"].end(),
                                        [&](const Json& e) { return e["select"] == c.select; });
            ASSERT_NE(f, scenario["files"].end());
            const Json& file = *f;
            if (file["open_status"] == "35") {
                ++absent;
                EXPECT_TRUE(file["path"].is_null());
                EXPECT_TRUE(file["loaded_path"].is_null());
                continue;
            }
            EXPECT_EQ(file["open_status"], "00");
            EXPECT_EQ(file["records"], 0);
            ASSERT_TRUE(file["path"].is_string());
            EXPECT_EQ(file["loaded_path"], dir + "/" + file["assign"].get<std::string>());
            const fs::path path = s.out / file["path"].get<std::string>();
            // Written, and empty, for every file the run opens for input;
            // an output file is only named.
            EXPECT_EQ(fs::is_regular_file(path), c.input);
            if (c.input) {
                EXPECT_EQ(fs::file_size(path), 0u);
            }
            EXPECT_EQ(file["loader"].is_string(), c.input && c.keyed);
            if (!file["loader"].is_string()) continue;
            // The loader's SELECT names are none of the program's.
            const std::string loader = read_file(s.out / file["loader"].get<std::string>());
            for (const Case& other : cases)
                EXPECT_EQ(loader.find("SELECT " + std::string(other.select) + " "), std::string::npos) << loader;
        }
    }
    EXPECT_GT(absent, 0u);

    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed, so the scenarios were not run";
    const fs::path program = s.compile(source, "opensonly");
    FixtureLoaders loaders(s.scratch.root());
    for (const Json& scenario : manifest["scenarios"]) {
        SCOPED_TRACE(scenario["name"].get<std::string>());
        const fs::path dir = s.out / scenario["dir"].get<std::string>();
        EXPECT_EQ(loaders.stage(s.out, scenario), std::vector<std::string>{});
        for (const Json& file : scenario["files"]) {
            if (file["loader"].is_string()) {
                EXPECT_TRUE(fs::exists(s.out / file["loaded_path"].get<std::string>()));
            }
        }
        // Every OPEN ends as the scenario says: 35 only where it wants the
        // file absent.
        const RunResult run = run_program_in(dir.string(), program.string(), {});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        const auto shown = displayed_values(run.out);
        for (const Json& file : scenario["files"]) {
            const std::string select = file["select"].get<std::string>();
            ASSERT_TRUE(shown.count(select)) << run.out;
            EXPECT_EQ(shown.at(select), file["open_status"].get<std::string>()) << select << "\n" << run.out;
        }
    }
}

// A scenario with nothing to write still has its folder, and a later run
// with fewer scenarios removes the folders it no longer has.
TEST(FixtureStaging, EveryScenarioFolderIsMadeAndReplaced) {
    Staging s;
    const fs::path source = s.write_source("OPENSONLY.cbl", kOpensOnly);
    const Json all = s.generate(source, "all");
    std::vector<std::string> dirs;
    for (const Json& scenario : all["scenarios"]) {
        dirs.push_back(scenario["dir"].get<std::string>());
        EXPECT_TRUE(fs::is_directory(s.out / dirs.back())) << dirs.back();
    }
    ASSERT_GT(dirs.size(), 1u);
    // The same run again, into the folders it made.
    EXPECT_EQ(s.generate(source, "all"), all);
    const Json happy = s.generate(source, "happy");
    ASSERT_EQ(happy["scenarios"].size(), 1u);
    std::vector<std::string> on_disk;
    for (const auto& entry : fs::directory_iterator(s.out))
        if (entry.is_directory()) on_disk.push_back(entry.path().filename().string());
    EXPECT_EQ(on_disk, (std::vector<std::string>{happy["scenarios"][0]["dir"].get<std::string>()}));
}

// A program without files: its one folder holds nothing, and is there.
TEST(FixtureStaging, AnEmptyScenarioFolderIsThere) {
    Staging s;
    const fs::path source = s.write_source("NOFILES.cbl",
                                           "       IDENTIFICATION DIVISION.\n"
                                           "       PROGRAM-ID. NOFILES.\n"
                                           "       PROCEDURE DIVISION.\n"
                                           "           DISPLAY 'HELLO'.\n"
                                           "           STOP RUN.\n");
    const Json manifest = s.generate(source, "happy");
    ASSERT_EQ(manifest["scenarios"].size(), 1u);
    const fs::path dir = s.out / manifest["scenarios"][0]["dir"].get<std::string>();
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
}

// The loader runs with the program's external name mapped onto the staging
// file, as the manifest's "path" would suggest, and with dd_ and bare-name
// mappings too: it writes the file the program opens in the folder, the
// staging file keeps its bytes, and the program reads every record.
TEST(FixtureStaging, TheLoaderWritesItsFolderWhateverDdVariablesSay) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed";
    Staging s;
    const fs::path source = s.write_source("KEYCOUNT.cbl", kKeyCount);
    const Json manifest = s.generate(source, "happy");
    const Json& scenario = manifest["scenarios"][0];
    ASSERT_EQ(scenario["files"].size(), 1u);
    const Json& file = scenario["files"][0];
    ASSERT_TRUE(file["loader"].is_string());
    ASSERT_GT(file["records"].get<long long>(), 0);
    EXPECT_EQ(file["loaded_path"], scenario["dir"].get<std::string>() + "/CUSTMAST");
    const fs::path dir = s.out / scenario["dir"].get<std::string>();
    const fs::path staging = fs::absolute(s.out / file["path"].get<std::string>());
    const std::string staged = read_file(staging);
    ASSERT_EQ(staged.size(), static_cast<std::size_t>(file["records"].get<long long>() * 15));

    const fs::path loader = s.compile(s.out / file["loader"].get<std::string>(), "loader");
    const std::string mapped = staging.string();
    const std::string stage_name = staging.filename().string();
    const RunResult load = run_program_in(
        dir.string(), "env",
        {"DD_CUSTMAST=" + mapped, "dd_CUSTMAST=" + mapped, "CUSTMAST=" + mapped, "DD_STAGE-FILE=" + mapped,
         "DD_TARGET-FILE=" + mapped, "DD_" + stage_name + "=" + mapped, loader.string()});
    EXPECT_EQ(load.status, 0) << load.out << load.err;
    EXPECT_EQ(read_file(staging), staged);
    EXPECT_TRUE(fs::is_regular_file(s.out / file["loaded_path"].get<std::string>()));

    const fs::path program = s.compile(source, "keycount");
    const RunResult run = run_program_in(dir.string(), program.string(), {});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto shown = displayed_values(run.out);
    ASSERT_TRUE(shown.count("RECORDS")) << run.out;
    EXPECT_EQ(std::stoll(shown.at("RECORDS")), file["records"].get<long long>()) << run.out;
}

}  // namespace
