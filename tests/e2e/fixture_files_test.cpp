// `gen-fixtures --format files` judged by cobc: samples/ACCTPOST.cbl reads a
// RECORD SEQUENTIAL transaction file (signed zoned, COMP and COMP-3 fields,
// two REDEFINES views of one body), looks every transaction's account up in
// an INDEXED master by key, tests its FILE STATUS for "10" instead of AT
// END, ends through an abend routine on an unexpected status and writes a
// report file it opens OUTPUT. Each scenario folder is staged only with what
// the output holds: the loader program the manifest names loads the
// indexed file (compiled by `cobc -x -std=ibm`), a reader of this test's own
// reads it back, and the program runs in the folder.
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
using trellan_test::run_program_in;
using trellan_test::cobc_available;
using trellan_test::displayed_values;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using trellan_test::TempDir;

const fs::path kAcctpost = fs::path(TRELLAN_SOURCE_DIR) / "samples" / "ACCTPOST.cbl";

// A program that copies the indexed file, read in key order, to a
// sequential file of fixed-length records: the loaded file read back.
std::string reader_program(const Json& file) {
    const std::string length = std::to_string(file["record_length"].get<long long>());
    const Json& key = file["keys"][0];
    std::string text;
    auto line = [&](const std::string& l) { text += "       " + l + "\n"; };
    line("IDENTIFICATION DIVISION.");
    line("PROGRAM-ID. READBACK.");
    line("ENVIRONMENT DIVISION.");
    line("INPUT-OUTPUT SECTION.");
    line("FILE-CONTROL.");
    line("    SELECT IN-FILE ASSIGN TO '" + file["assign"].get<std::string>() + "'");
    line("        ORGANIZATION IS INDEXED ACCESS MODE IS SEQUENTIAL");
    line("        RECORD KEY IS IN-KEY FILE STATUS IS WS-FS.");
    line("    SELECT OUT-FILE ASSIGN TO 'READBACK.DAT'");
    line("        ORGANIZATION IS SEQUENTIAL.");
    line("DATA DIVISION.");
    line("FILE SECTION.");
    line("FD IN-FILE.");
    line("01 IN-REC.");
    if (key["offset"].get<long long>() > 0) line("   05 FILLER PIC X(" + std::to_string(key["offset"].get<long long>()) + ").");
    line("   05 IN-KEY PIC X(" + std::to_string(key["length"].get<long long>()) + ").");
    line("   05 FILLER PIC X(" +
         std::to_string(file["record_length"].get<long long>() - key["offset"].get<long long>() -
                        key["length"].get<long long>()) +
         ").");
    line("FD OUT-FILE.");
    line("01 OUT-REC PIC X(" + length + ").");
    line("WORKING-STORAGE SECTION.");
    line("01 WS-FS PIC XX.");
    line("PROCEDURE DIVISION.");
    line("    OPEN INPUT IN-FILE OUTPUT OUT-FILE.");
    line("    PERFORM UNTIL WS-FS NOT = '00'");
    line("        READ IN-FILE NEXT");
    line("        IF WS-FS = '00' WRITE OUT-REC FROM IN-REC END-IF");
    line("    END-PERFORM.");
    line("    CLOSE IN-FILE OUT-FILE.");
    line("    STOP RUN.");
    return text;
}

const Json* file_named(const Json& scenario, const std::string& select) {
    for (const Json& f : scenario["files"])
        if (f["select"] == select) return &f;
    return nullptr;
}

class FixtureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cobc_available())
            GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed; ./scripts/install-deps.sh tests installs it";
        const RunResult compiled = run_program_in(scratch_.root().string(), "cobc",
                                                  {"-x", "-std=ibm", "-o", program_.string(), kAcctpost.string()});
        ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    }

    // The manifest of a files output of ACCTPOST into DIR.
    Json generate(const fs::path& dir, const std::string& scenarios) {
        const RunResult r = run_trellan({"gen-fixtures", kAcctpost.string(), "--scenarios", scenarios, "--seed", "7",
                                         "--format", "files", "-o", dir.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return Json::parse(read_file(dir / "manifest.json"));
    }

    // Loads every indexed file of the scenario with its loader, reads it
    // back and checks the bytes and counts; what is wrong, else nothing.
    std::vector<std::string> stage(const fs::path& root, const Json& scenario) {
        std::vector<std::string> wrong = loaders_.stage(root, scenario);
        const fs::path dir = root / scenario["dir"].get<std::string>();
        for (const Json& file : scenario["files"]) {
            const std::string select = file["select"].get<std::string>();
            if (file["path"].is_null()) {
                if (file["open_status"] != "35") wrong.push_back(select + ": no path though its OPEN is to succeed");
                continue;
            }
            const fs::path path = root / file["path"].get<std::string>();
            const long long length = file["record_length"].get<long long>();
            const long long records = file["records"].get<long long>();
            if (select == "REPORT-FILE") {
                // Opened OUTPUT: named, never written.
                if (fs::exists(path)) wrong.push_back("the output file was written");
                continue;
            }
            const std::string bytes = read_file(path);
            if (static_cast<long long>(bytes.size()) != records * length)
                wrong.push_back(select + ": " + std::to_string(bytes.size()) + " bytes for " + std::to_string(records) +
                                " records of " + std::to_string(length));
            if (file["loader"].is_null()) continue;
            const std::string reader = reader_program(file);
            if (reader != reader_text_) {
                reader_text_ = reader;
                const fs::path reader_source = scratch_.root() / "READBACK.cbl";
                std::ofstream(reader_source) << reader;
                const RunResult r = run_program_in(scratch_.root().string(), "cobc",
                                                   {"-x", "-std=ibm", "-o", reader_.string(), reader_source.string()});
                EXPECT_EQ(r.status, 0) << r.out << r.err;
            }
            const RunResult back = run_program_in(dir.string(), reader_.string(), {});
            if (back.status != 0) wrong.push_back(select + ": the read-back ended with " + std::to_string(back.status));
            if (read_file(dir / "READBACK.DAT") != bytes) wrong.push_back(select + ": the loaded file reads back otherwise");
            fs::remove(dir / "READBACK.DAT");
        }
        return wrong;
    }

    RunResult run(const fs::path& root, const Json& scenario) {
        return run_program_in((root / scenario["dir"].get<std::string>()).string(), program_.string(), {});
    }

    TempDir scratch_;
    const fs::path program_ = scratch_.root() / "acctpost";
    FixtureLoaders loaders_{scratch_.root()};
    const fs::path reader_ = scratch_.root() / "readback";
    std::string reader_text_;
};

TEST_F(FixtureFiles, TheHappyScenarioLoadsAndRunsToItsNormalEnd) {
    const fs::path root = scratch_.root() / "happy";
    const Json manifest = generate(root, "happy");
    ASSERT_EQ(manifest["scenarios"].size(), 1u);
    const Json& scenario = manifest["scenarios"][0];
    const std::vector<std::string> wrong = stage(root, scenario);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    const Json* trans = file_named(scenario, "TRAN-FILE");
    ASSERT_NE(trans, nullptr);
    EXPECT_EQ((*trans)["organization"], "SEQUENTIAL");
    EXPECT_EQ((*trans)["record_length"], 19);
    const Json* accounts = file_named(scenario, "ACCT-FILE");
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ((*accounts)["keys"], Json::parse(R"([{"offset":0,"length":6,"alternate":false,"duplicates":false}])"));

    const RunResult r = run(root, scenario);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const auto shown = displayed_values(r.out);
    ASSERT_TRUE(shown.count("TRANS")) << r.out;
    EXPECT_EQ(std::stoll(shown.at("TRANS")), (*trans)["records"].get<long long>());
    EXPECT_TRUE(fs::is_regular_file(root / scenario["dir"].get<std::string>() / "POSTED.DAT"));
    // The lookup rows carry the keys the driving rows lead to: none fails.
    EXPECT_EQ(shown.at("NOT-FOUND"), "000000");
}

TEST_F(FixtureFiles, EveryScenarioLoadsAndEndsAsItsOpenStatusSays) {
    const fs::path root = scratch_.root() / "all";
    const Json manifest = generate(root, "all");
    ASSERT_GT(manifest["scenarios"].size(), 3u);
    for (const Json& scenario : manifest["scenarios"]) {
        SCOPED_TRACE(scenario["name"].get<std::string>());
        const std::vector<std::string> wrong = stage(root, scenario);
        EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
        bool absent = false;
        for (const Json& file : scenario["files"]) absent = absent || file["path"].is_null();
        const RunResult r = run(root, scenario);
        const auto shown = displayed_values(r.out);
        if (absent) {
            // An input file missing: its OPEN gives 35 and the abend
            // routine ends the run.
            EXPECT_EQ(r.status, 16) << r.out;
            EXPECT_NE(r.out.find("ABEND"), std::string::npos) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        ASSERT_TRUE(shown.count("TRANS")) << r.out;
        EXPECT_EQ(std::stoll(shown.at("TRANS")), (*file_named(scenario, "TRAN-FILE"))["records"].get<long long>());
        // The adjustment scenario finds every account it posts to.
        if (scenario["name"].get<std::string>().find("TRAN-TYPE = 'A'") != std::string::npos) {
            EXPECT_EQ(shown.at("POSTED"), shown.at("TRANS"));
        }
    }
}

TEST_F(FixtureFiles, Cp037WritesTheSameRecordsInEbcdic) {
    const fs::path ascii = scratch_.root() / "ascii";
    const fs::path ebcdic = scratch_.root() / "ebcdic";
    const Json a = generate(ascii, "happy");
    const RunResult r = run_trellan({"gen-fixtures", kAcctpost.string(), "--seed", "7", "--format", "files",
                                     "--code-page", "cp037", "-o", ebcdic.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json e = Json::parse(read_file(ebcdic / "manifest.json"));
    const Json* file = file_named(e["scenarios"][0], "TRAN-FILE");
    ASSERT_NE(file, nullptr);
    const std::string in_ascii = read_file(ascii / (*file)["path"].get<std::string>());
    const std::string in_ebcdic = read_file(ebcdic / (*file)["path"].get<std::string>());
    ASSERT_EQ(in_ascii.size(), in_ebcdic.size());
    ASSERT_FALSE(in_ascii.empty());
    // The account number (6 zoned digits after the type byte) of every
    // record: ASCII digits there, F0-F9 here.
    for (std::size_t at = 0; at + 19 <= in_ascii.size(); at += 19)
        for (std::size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(static_cast<unsigned char>(in_ebcdic[at + i]),
                      0xF0u | static_cast<unsigned char>(in_ascii[at + i] - '0'));
}

TEST(FixtureFilesOptions, AnUnknownCodePageIsRefusedBeforeAnythingIsWritten) {
    TempDir scratch;
    const fs::path out = scratch.root() / "out";
    const RunResult r = run_trellan({"gen-fixtures", kAcctpost.string(), "--format", "files", "--code-page", "cp500",
                                     "-o", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown code page 'cp500' (known: ascii, cp037)"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    const RunResult no_dir = run_trellan({"gen-fixtures", kAcctpost.string(), "--format", "files"});
    EXPECT_EQ(no_dir.status, 1);
    EXPECT_NE(no_dir.err.find("--format files requires --output DIR"), std::string::npos) << no_dir.err;
}

// A second run replaces the first one's files; a folder with a file of
// its own is refused and left as it is.
TEST(FixtureFilesOptions, FolderOutputsNeverMixRuns) {
    TempDir scratch;
    for (const char* format : {"files", "csv-dir"}) {
        SCOPED_TRACE(format);
        const fs::path out = scratch.root() / format;
        const RunResult first = run_trellan({"gen-fixtures", kAcctpost.string(), "--scenarios", "all", "--seed", "1",
                                             "--format", format, "-o", out.string()});
        ASSERT_EQ(first.status, 0) << first.err;
        const Json before = Json::parse(read_file(out / "manifest.json"));
        ASSERT_GT(before["members"].size(), 1u);
        const RunResult second = run_trellan(
            {"gen-fixtures", kAcctpost.string(), "--seed", "1", "--format", format, "-o", out.string()});
        ASSERT_EQ(second.status, 0) << second.err;
        const Json after = Json::parse(read_file(out / "manifest.json"));
        std::size_t on_disk = 0;
        for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) ++on_disk;
        EXPECT_EQ(on_disk, after["members"].size() + 1);  // the members and the manifest, nothing of the first run
        for (const Json& m : after["members"]) EXPECT_TRUE(fs::is_regular_file(out / m.get<std::string>())) << m;

        std::ofstream(out / "notes.txt") << "mine";
        const RunResult refused = run_trellan(
            {"gen-fixtures", kAcctpost.string(), "--seed", "2", "--format", format, "-o", out.string()});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("notes.txt"), std::string::npos) << refused.err;
        EXPECT_EQ(read_file(out / "notes.txt"), "mine");
        EXPECT_EQ(Json::parse(read_file(out / "manifest.json")), after);
    }
}

// The regular files under `dir`, relative to it.
std::vector<std::string> files_under(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

// gen-fixtures through `sh -c SCRIPT`, the program and its words as "$0"
// "$@" of the script.
RunResult gen_fixtures_in_shell(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"-c", script, TRELLAN_BIN};
    words.insert(words.end(), args.begin(), args.end());
    return run_program_in(fs::current_path().string(), "sh", words);
}

// Whether every member the folder's manifest lists is there; true without
// a manifest.
bool manifest_holds(const fs::path& out) {
    if (!fs::exists(out / "manifest.json")) return true;
    const Json manifest = Json::parse(read_file(out / "manifest.json"));
    for (const Json& m : manifest["members"])
        if (!fs::is_regular_file(out / m.get<std::string>())) return false;
    return true;
}

// The manifest is written last: a run stopped part-way, or one whose
// write fails, leaves no manifest that lists a file that is not there,
// also where an earlier run's manifest stood.
TEST(FixtureFilesOptions, AStoppedOrFailedRunLeavesNoManifestOfMissingFiles) {
    TempDir scratch;
    const auto args = [&](const fs::path& out) {
        return std::vector<std::string>{"gen-fixtures", kAcctpost.string(), "--scenarios", "all", "--seed", "1",
                                        "--rows", "2000", "--format", "files", "-o", out.string()};
    };
    const fs::path whole = scratch.root() / "whole";
    const RunResult full = run_trellan(args(whole));
    ASSERT_EQ(full.status, 0) << full.err;

    // A full disk: under a file size limit that lets the manifest through
    // but not the largest member, the write fails (EFBIG), the run ends
    // with status 1 and takes back what it wrote, so that the next run
    // writes the folder anew.
    std::uintmax_t largest = 0;
    for (const std::string& name : files_under(whole))
        if (name != "manifest.json") largest = std::max(largest, fs::file_size(whole / name));
    const std::size_t blocks = static_cast<std::size_t>(fs::file_size(whole / "manifest.json") / 512 + 2);
    ASSERT_GT(largest, blocks * 512) << "no member larger than the manifest";
    {
        const fs::path out = scratch.root() / "full";
        ASSERT_EQ(run_trellan(args(out)).status, 0);  // an earlier run's folder
        const RunResult r = gen_fixtures_in_shell("ulimit -f " + std::to_string(blocks) + "; exec \"$0\" \"$@\"",
                                                  args(out));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("Cannot write output directory: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(files_under(out), std::vector<std::string>{});
        ASSERT_EQ(run_trellan(args(out)).status, 0);
        EXPECT_TRUE(manifest_holds(out));
        EXPECT_EQ(files_under(out), files_under(whole));
    }

    // A signal: the run is killed at some point of its writing. Whenever
    // that is, the folder holds no manifest, or one whose members are all
    // there.
    for (const char* delay : {"0.05", "0.2", "0.4"}) {
        SCOPED_TRACE(std::string("killed after ") + delay + "s");
        const fs::path out = scratch.root() / (std::string("killed-") + delay);
        ASSERT_EQ(run_trellan(args(out)).status, 0);
        gen_fixtures_in_shell(std::string("\"$0\" \"$@\" & pid=$!; sleep ") + delay + "; kill -9 $pid; wait $pid",
                              args(out));
        EXPECT_TRUE(manifest_holds(out));
    }
}

// An indexed file whose RECORD KEY lies outside its record gets no loader,
// so nothing lies at a "loaded_path": it is null.
TEST(FixtureFilesShapes, AFileNoLoaderCanBuildHasNoLoadedPath) {
    TempDir scratch;
    const fs::path source = scratch.root() / "KEYOUT.cbl";
    std::ofstream(source) << "       IDENTIFICATION DIVISION.\n"
                             "       PROGRAM-ID. KEYOUT.\n"
                             "       ENVIRONMENT DIVISION.\n"
                             "       INPUT-OUTPUT SECTION.\n"
                             "       FILE-CONTROL.\n"
                             "           SELECT KEY-FILE ASSIGN TO 'KEYED.DAT'\n"
                             "               ORGANIZATION IS INDEXED ACCESS MODE IS SEQUENTIAL\n"
                             "               RECORD KEY IS WS-KEY.\n"
                             "           SELECT SEQ-FILE ASSIGN TO 'SEQ.DAT'.\n"
                             "       DATA DIVISION.\n"
                             "       FILE SECTION.\n"
                             "       FD KEY-FILE.\n"
                             "       01 KEY-REC PIC X(10).\n"
                             "       FD SEQ-FILE.\n"
                             "       01 SEQ-REC PIC X(10).\n"
                             "       WORKING-STORAGE SECTION.\n"
                             "       01 WS-KEY PIC X(4).\n"
                             "       PROCEDURE DIVISION.\n"
                             "           OPEN INPUT KEY-FILE SEQ-FILE.\n"
                             "           READ KEY-FILE END-READ.\n"
                             "           READ SEQ-FILE END-READ.\n"
                             "           CLOSE KEY-FILE SEQ-FILE.\n"
                             "           STOP RUN.\n";
    const fs::path out = scratch.root() / "out";
    const RunResult r = run_trellan({"gen-fixtures", source.string(), "--seed", "3", "--format", "files", "-o",
                                     out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json manifest = Json::parse(read_file(out / "manifest.json"));
    EXPECT_NE(std::find(manifest["unresolved"].begin(), manifest["unresolved"].end(),
                        Json("FILE KEY-FILE: RECORD KEY WS-KEY lies outside the file's record")),
              manifest["unresolved"].end())
        << manifest["unresolved"];
    const Json& scenario = manifest["scenarios"][0];
    const Json* keyed = file_named(scenario, "KEY-FILE");
    ASSERT_NE(keyed, nullptr);
    EXPECT_TRUE((*keyed)["loader"].is_null());
    EXPECT_TRUE((*keyed)["loaded_path"].is_null());
    ASSERT_TRUE((*keyed)["path"].is_string());  // its staging file
    EXPECT_TRUE(fs::is_regular_file(out / (*keyed)["path"].get<std::string>()));
    // A file that needs no loader lies where the program opens it.
    const Json* plain = file_named(scenario, "SEQ-FILE");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ((*plain)["loaded_path"], (*plain)["path"]);
}

}  // namespace

namespace {

// A RECORD VARYING file is written in the variable-record form cobc reads
// (each record at its own length behind its length word): the program
// reads every record whole. A RECORD KEY outside its record is a defect of
// the program, told in "unresolved", and the run still succeeds.
TEST(FixtureFilesShapes, VariableRecordsReadBackAndAKeyOutsideTheRecordIsTold) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed";
    TempDir scratch;
    // cobc refuses the key outside its record, so it compiles the
    // program without that file; trellan reads it with.
    const auto program = [](bool with_key_file) {
        const std::string key_select = with_key_file ? "           SELECT KEY-FILE ASSIGN TO 'KEYED.DAT'\n"
                                                       "               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM\n"
                                                       "               RECORD KEY IS WS-KEY.\n"
                                                     : "";
        const std::string key_fd = with_key_file ? "       FD KEY-FILE.\n       01 KEY-REC PIC X(10).\n" : "";
        return std::string("       IDENTIFICATION DIVISION.\n"
                             "       PROGRAM-ID. VARREAD.\n"
                             "       ENVIRONMENT DIVISION.\n"
                             "       INPUT-OUTPUT SECTION.\n"
                             "       FILE-CONTROL.\n"
                             "           SELECT VAR-FILE ASSIGN TO 'VAR.DAT'\n"
                             "               FILE STATUS IS WS-FS.\n") +
               key_select +
               "       DATA DIVISION.\n"
                             "       FILE SECTION.\n"
                             "       FD VAR-FILE RECORD VARYING FROM 4 TO 9 DEPENDING ON WS-LEN.\n"
                             "       01 SHORT-REC.\n"
                             "          05 S-KIND PIC X.\n"
                             "          05 S-QTY  PIC S9(3) COMP-3.\n"
                             "          05 S-TAG  PIC X.\n"
                             "       01 LONG-REC.\n"
                             "          05 L-KIND PIC X.\n"
                             "          05 L-TEXT PIC X(8).\n" +
               key_fd +
               "       WORKING-STORAGE SECTION.\n"
                             "       01 WS-FS  PIC XX.\n"
                             "       01 WS-LEN PIC 9(4) COMP.\n"
                             "       01 WS-KEY PIC X(4).\n"
                             "       01 WS-N   PIC 9(4) VALUE 0.\n"
                             "       PROCEDURE DIVISION.\n"
                             "           OPEN INPUT VAR-FILE.\n"
                             "           PERFORM UNTIL WS-FS NOT = '00'\n"
                             "               READ VAR-FILE\n"
                             "               IF WS-FS = '00'\n"
                             "                   ADD 1 TO WS-N\n"
                             "                   DISPLAY 'LEN=' WS-LEN\n"
                             "               END-IF\n"
                             "           END-PERFORM.\n"
                             "           CLOSE VAR-FILE.\n"
                             "           DISPLAY 'RECORDS=' WS-N.\n"
                             "           STOP RUN.\n";
    };
    const fs::path source = scratch.root() / "VARREAD.cbl";
    std::ofstream(source) << program(false);
    const fs::path keyed = scratch.root() / "VARKEY.cbl";
    std::ofstream(keyed) << program(true);
    const fs::path binary = scratch.root() / "varread";
    const RunResult compiled =
        run_program_in(scratch.root().string(), "cobc", {"-x", "-std=ibm", "-o", binary.string(), source.string()});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const fs::path out = scratch.root() / "out";
    const RunResult told = run_trellan({"gen-fixtures", keyed.string(), "--seed", "3", "--format", "files", "-o",
                                        (scratch.root() / "keyed").string()});
    ASSERT_EQ(told.status, 0) << told.err;
    const Json keyed_manifest = Json::parse(read_file(scratch.root() / "keyed" / "manifest.json"));
    EXPECT_NE(std::find(keyed_manifest["unresolved"].begin(), keyed_manifest["unresolved"].end(),
                        Json("FILE KEY-FILE: RECORD KEY WS-KEY lies outside the file's record")),
              keyed_manifest["unresolved"].end())
        << keyed_manifest["unresolved"];
    const RunResult r = run_trellan({"gen-fixtures", source.string(), "--seed", "3", "--rows", "6", "--format",
                                     "files", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json manifest = Json::parse(read_file(out / "manifest.json"));
    const Json& scenario = manifest["scenarios"][0];
    const Json* file = file_named(scenario, "VAR-FILE");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ((*file)["record_length"], 9);
    // Rows alternate between the records: 4 and 9 bytes, each behind 4 bytes.
    EXPECT_EQ(read_file(out / (*file)["path"].get<std::string>()).size(), 3u * (4 + 4) + 3u * (4 + 9));
    const RunResult run = run_program_in((out / scenario["dir"].get<std::string>()).string(), binary.string(), {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEN=00004\nLEN=00009\nLEN=00004\nLEN=00009\nLEN=00004\nLEN=00009\nRECORDS=0006\n");
}

}  // namespace
