// Keys that lead to records, judged by cobc: each program reads a file in
// sequence and looks every record up by a key its MOVEs build (through a
// READ ... INTO copy, from the record area itself, a group key of two
// MOVEs, a key taken from a record looked up before), or reads an indexed
// file whose key lies inside its records. Every scenario folder of
// `gen-fixtures --format files` is staged only from the output and its
// manifest: the loaders it names are compiled and run in the folder, then
// the program runs there. A lookup that finds nothing DISPLAYs MISSING, so
// outside the scenarios that target an INVALID KEY none may appear, and the
// happy path finds a record for every record read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// The program's text: IDENTIFICATION, ENVIRONMENT (the SELECTs given), DATA
// (the FILE SECTION and WORKING-STORAGE given, with the counters) and the
// PROCEDURE DIVISION given, each line indented to area B or A as written.
std::string program(const std::string& id, const std::string& selects, const std::string& files,
                    const std::string& storage, const std::string& procedure) {
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. " + id + ".\n"
           "       ENVIRONMENT DIVISION.\n"
           "       INPUT-OUTPUT SECTION.\n"
           "       FILE-CONTROL.\n" + selects +
           "       DATA DIVISION.\n"
           "       FILE SECTION.\n" + files +
           "       WORKING-STORAGE SECTION.\n"
           "       01 WS-N   PIC 9(4) VALUE 0.\n"
           "       01 WS-F   PIC 9(4) VALUE 0.\n" + storage +
           "       PROCEDURE DIVISION.\n" + procedure +
           "           DISPLAY 'READ=' WS-N.\n"
           "           DISPLAY 'FOUND=' WS-F.\n"
           "           STOP RUN.\n";
}

const std::string kTranSelect =
    "           SELECT TRAN-FILE ASSIGN TO 'TRAN.DAT'\n"
    "               FILE STATUS IS WS-TFS.\n";
const std::string kXrefSelect =
    "           SELECT XREF-FILE ASSIGN TO 'XREF.DAT'\n"
    "               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM\n"
    "               RECORD KEY IS XREF-CARD-KEY\n"
    "               FILE STATUS IS WS-XFS.\n";
const std::string kTranFd =
    "       FD TRAN-FILE.\n"
    "       01 TRAN-REC.\n"
    "          05 TRN-ID    PIC X(6).\n"
    "          05 TRN-CARD  PIC X(16).\n"
    "          05 TRN-AMT   PIC 9(5)V99.\n";
const std::string kXrefFd =
    "       FD XREF-FILE.\n"
    "       01 XREF-REC.\n"
    "          05 XREF-NAME     PIC X(10).\n"
    "          05 XREF-CARD-KEY PIC X(16).\n"
    "          05 XREF-ACCT     PIC 9(9).\n";
const std::string kStatuses =
    "       01 WS-TFS PIC XX.\n"
    "       01 WS-XFS PIC XX.\n"
    "       01 WS-AFS PIC XX.\n";
const std::string kWsTran =
    "       01 WS-TRAN.\n"
    "          05 WS-TRAN-ID   PIC X(6).\n"
    "          05 WS-TRAN-CARD PIC X(16).\n"
    "          05 WS-TRAN-AMT  PIC 9(5)V99.\n";

// The transaction loop: READ TRAN-FILE INTO WS-TRAN, then `body` for each record.
std::string tran_loop(const std::string& body) {
    return "           OPEN INPUT TRAN-FILE XREF-FILE.\n"
           "           PERFORM UNTIL WS-TFS NOT = '00'\n"
           "               READ TRAN-FILE INTO WS-TRAN\n"
           "               IF WS-TFS = '00'\n"
           "                   ADD 1 TO WS-N\n" + body +
           "               END-IF\n"
           "           END-PERFORM.\n"
           "           CLOSE TRAN-FILE XREF-FILE.\n";
}

std::string xref_lookup(const std::string& move) {
    return "                   MOVE " + move + " TO XREF-CARD-KEY\n"
           "                   READ XREF-FILE\n"
           "                       INVALID KEY DISPLAY 'MISSING ' XREF-CARD-KEY\n"
           "                       NOT INVALID KEY ADD 1 TO WS-F\n"
           "                   END-READ\n";
}

struct KeyCase {
    std::string name;
    std::string source;
};

std::vector<KeyCase> key_cases() {
    std::vector<KeyCase> out;
    // A field of the INTO copy stands for the record's bytes at its offset.
    out.push_back({"INTOCOPY", program("INTOCOPY", kTranSelect + kXrefSelect, kTranFd + kXrefFd, kStatuses + kWsTran,
                                       tran_loop(xref_lookup("WS-TRAN-CARD")))});
    // The record area's own field, after a READ ... INTO.
    out.push_back({"INTOAREA", program("INTOAREA", kTranSelect + kXrefSelect, kTranFd + kXrefFd, kStatuses + kWsTran,
                                       tran_loop(xref_lookup("TRN-CARD")))});
    // The copy splits the card in two text fields: their bytes make the key.
    out.push_back({"SPLITCARD", program("SPLITCARD", kTranSelect + kXrefSelect, kTranFd + kXrefFd,
                                        kStatuses +
                                            "       01 WS-TRAN.\n"
                                            "          05 WS-TRAN-ID   PIC X(6).\n"
                                            "          05 WS-TRAN-CARD.\n"
                                            "             10 WS-CARD-A PIC X(8).\n"
                                            "             10 WS-CARD-B PIC X(8).\n"
                                            "          05 WS-TRAN-AMT  PIC 9(5)V99.\n",
                                        tran_loop(xref_lookup("TRN-CARD")))});
    // A group key, built by two MOVEs in an order of its own.
    out.push_back({"GROUPKEY",
                   program("GROUPKEY",
                           kTranSelect +
                               "           SELECT XREF-FILE ASSIGN TO 'STOCK.DAT'\n"
                               "               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM\n"
                               "               RECORD KEY IS K-GROUP\n"
                               "               FILE STATUS IS WS-XFS.\n",
                           "       FD TRAN-FILE.\n"
                           "       01 TRAN-REC.\n"
                           "          05 T-WHSE    PIC X(3).\n"
                           "          05 T-QTY     PIC 9(3).\n"
                           "          05 T-ITEM    PIC X(5).\n"
                           "       FD XREF-FILE.\n"
                           "       01 STOCK-REC.\n"
                           "          05 K-DESC    PIC X(10).\n"
                           "          05 K-GROUP.\n"
                           "             10 K-ITEM PIC X(5).\n"
                           "             10 K-WHSE PIC X(3).\n"
                           "          05 K-ONHAND  PIC 9(5).\n",
                           kStatuses +
                               "       01 WS-TRAN.\n"
                               "          05 WS-WHSE   PIC X(3).\n"
                               "          05 WS-QTY    PIC 9(3).\n"
                               "          05 WS-ITEM   PIC X(5).\n",
                           tran_loop("                   MOVE T-ITEM TO K-ITEM\n"
                                     "                   MOVE WS-WHSE TO K-WHSE\n"
                                     "                   READ XREF-FILE\n"
                                     "                       INVALID KEY DISPLAY 'MISSING ' K-GROUP\n"
                                     "                       NOT INVALID KEY ADD 1 TO WS-F\n"
                                     "                   END-READ\n"))});
    // The cross-reference read INTO a copy gives the account file its key:
    // every account looked up is there too.
    out.push_back(
        {"TWOLOOKS",
         program("TWOLOOKS",
                 kTranSelect + kXrefSelect +
                     "           SELECT ACCT-FILE ASSIGN TO 'ACCT.DAT'\n"
                     "               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM\n"
                     "               RECORD KEY IS ACCT-ID\n"
                     "               FILE STATUS IS WS-AFS.\n",
                 kTranFd + kXrefFd +
                     "       FD ACCT-FILE.\n"
                     "       01 ACCT-REC.\n"
                     "          05 ACCT-BAL  PIC S9(7)V99.\n"
                     "          05 ACCT-ID   PIC 9(9).\n",
                 kStatuses + kWsTran +
                     "       01 WS-XREF.\n"
                     "          05 WS-XREF-NAME PIC X(10).\n"
                     "          05 WS-XREF-CARD PIC X(16).\n"
                     "          05 WS-XREF-ACCT PIC 9(9).\n",
                 "           OPEN INPUT ACCT-FILE.\n" +
                     tran_loop("                   MOVE WS-TRAN-CARD TO XREF-CARD-KEY\n"
                               "                   READ XREF-FILE INTO WS-XREF\n"
                               "                       INVALID KEY DISPLAY 'MISSING ' WS-TRAN-CARD\n"
                               "                       NOT INVALID KEY\n"
                               "                           MOVE WS-XREF-ACCT TO ACCT-ID\n"
                               "                           READ ACCT-FILE\n"
                               "                               INVALID KEY DISPLAY 'MISSING ' ACCT-ID\n"
                               "                               NOT INVALID KEY ADD 1 TO WS-F\n"
                               "                           END-READ\n"
                               "                   END-READ\n") +
                     "           CLOSE ACCT-FILE.\n")});
    // The master is read INTO a group in the middle of a record: its copy
    // lies at the group's offsets, and its key comes from the transaction.
    out.push_back({"MIDGROUP",
                   program("MIDGROUP",
                           kTranSelect +
                               "           SELECT XREF-FILE ASSIGN TO 'MAST.DAT'\n"
                               "               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM\n"
                               "               RECORD KEY IS MST-ID\n"
                               "               FILE STATUS IS WS-XFS.\n",
                           kTranFd +
                               "       FD XREF-FILE.\n"
                               "       01 MAST-REC.\n"
                               "          05 MST-NAME  PIC X(8).\n"
                               "          05 MST-ID    PIC X(6).\n"
                               "          05 MST-BAL   PIC 9(5).\n",
                           kStatuses + kWsTran +
                               "       01 WS-AREA.\n"
                               "          05 WS-OP       PIC X(4).\n"
                               "          05 WS-MAST.\n"
                               "             10 WS-M-NAME PIC X(8).\n"
                               "             10 WS-M-ID   PIC X(6).\n"
                               "             10 WS-M-BAL  PIC 9(5).\n",
                           tran_loop("                   MOVE WS-TRAN-ID TO MST-ID\n"
                                     "                   READ XREF-FILE INTO WS-MAST\n"
                                     "                       INVALID KEY DISPLAY 'MISSING ' MST-ID\n"
                                     "                       NOT INVALID KEY ADD 1 TO WS-F\n"
                                     "                   END-READ\n"))});
    // The master is read INTO a copy that ends before its key: the rows
    // hold the record's own key field there.
    out.push_back({"SHORTCOPY",
                   program("SHORTCOPY",
                           kTranSelect +
                               "           SELECT XREF-FILE ASSIGN TO 'MAST.DAT'\n"
                               "               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM\n"
                               "               RECORD KEY IS MST-ID\n"
                               "               FILE STATUS IS WS-XFS.\n",
                           kTranFd +
                               "       FD XREF-FILE.\n"
                               "       01 MAST-REC.\n"
                               "          05 MST-NAME  PIC X(8).\n"
                               "          05 MST-BAL   PIC 9(5).\n"
                               "          05 MST-ID    PIC X(6).\n",
                           kStatuses + kWsTran +
                               "       01 WS-SHORT.\n"
                               "          05 WS-S-NAME PIC X(8).\n"
                               "          05 WS-S-BAL  PIC 9(5).\n",
                           tran_loop("                   MOVE TRN-ID TO MST-ID\n"
                                     "                   READ XREF-FILE INTO WS-SHORT\n"
                                     "                       INVALID KEY DISPLAY 'MISSING ' MST-ID\n"
                                     "                       NOT INVALID KEY ADD 1 TO WS-F\n"
                                     "                   END-READ\n"))});
    // An indexed file of two records of their own lengths, its key in the
    // middle of both, read in key order: every record loads.
    out.push_back({"VARKEYED",
                   program("VARKEYED",
                           "           SELECT XREF-FILE ASSIGN TO 'EXP.DAT'\n"
                           "               ORGANIZATION IS INDEXED ACCESS MODE IS SEQUENTIAL\n"
                           "               RECORD KEY IS EXP-KEY\n"
                           "               FILE STATUS IS WS-XFS.\n",
                           "       FD XREF-FILE RECORD VARYING FROM 20 TO 40 DEPENDING ON WS-LEN.\n"
                           "       01 EXP-SHORT.\n"
                           "          05 EXP-S-TEXT PIC X(12).\n"
                           "          05 EXP-S-KEY  PIC X(8).\n"
                           "       01 EXP-REC.\n"
                           "          05 EXP-TEXT  PIC X(12).\n"
                           "          05 EXP-KEY   PIC X(8).\n"
                           "          05 EXP-MORE  PIC X(20).\n",
                           kStatuses + "       01 WS-LEN PIC 9(4) COMP.\n",
                           "           OPEN INPUT XREF-FILE.\n"
                           "           PERFORM UNTIL WS-XFS NOT = '00'\n"
                           "               READ XREF-FILE\n"
                           "               IF WS-XFS = '00' ADD 1 TO WS-N ADD 1 TO WS-F END-IF\n"
                           "           END-PERFORM.\n"
                           "           CLOSE XREF-FILE.\n")});
    return out;
}

// The manifest of a files output of `source` into `dir`.
Json generate(const fs::path& source, const fs::path& dir, const std::string& scenarios) {
    const RunResult r = run_trellan({"gen-fixtures", source.string(), "--scenarios", scenarios, "--seed", "11",
                                     "--format", "files", "-o", dir.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return Json::parse(read_file(dir / "manifest.json"));
}

TEST(FixtureKeys, EveryPlannedLookupFindsItsRecordUnderCobc) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed";
    for (const KeyCase& c : key_cases()) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        const fs::path source = scratch.root() / (c.name + ".cbl");
        std::ofstream(source) << c.source;
        const fs::path binary = scratch.root() / "program";
        const RunResult compiled =
            run_program_in(scratch.root().string(), "cobc", {"-x", "-std=ibm", "-o", binary.string(), source.string()});
        ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
        const fs::path out = scratch.root() / "out";
        const Json manifest = generate(source, out, "all");
        for (const Json& u : manifest["unresolved"]) {
            const std::string text = u.get<std::string>();
            EXPECT_EQ(text.find("RECORD KEY"), std::string::npos) << text;
            EXPECT_EQ(text.find("key"), std::string::npos) << text;
            EXPECT_EQ(text.find("past the end"), std::string::npos) << text;
        }
        FixtureLoaders loaders(scratch.root());
        bool happy = false;
        for (const Json& scenario : manifest["scenarios"]) {
            const std::string name = scenario["name"].get<std::string>();
            SCOPED_TRACE(name);
            const fs::path dir = out / scenario["dir"].get<std::string>();
            EXPECT_EQ(loaders.stage(out, scenario), std::vector<std::string>{});
            const RunResult run = run_program_in(dir.string(), binary.string(), {});
            EXPECT_EQ(run.status, 0) << run.err;
            // Only a scenario that means a lookup to fail sees one fail.
            if (name.find("INVALID KEY") == std::string::npos) {
                EXPECT_EQ(run.out.find("MISSING"), std::string::npos) << run.out;
            }
            if (name == "happy path") {
                happy = true;
                const auto shown = displayed_values(run.out);
                EXPECT_EQ(shown.count("READ") ? shown.at("READ") : "", "0010") << run.out;
                EXPECT_EQ(shown.count("FOUND") ? shown.at("FOUND") : "", "0010") << run.out;
            }
        }
        EXPECT_TRUE(happy);
    }
}

// What the files output says where it cannot stage a key as the program
// reads it, and what it no longer says once it can.
struct TellCase {
    std::string name;
    std::string source;
    std::vector<std::string> told;      // texts of "unresolved"
    std::vector<std::string> not_told;  // parts no text of "unresolved" holds
    std::string no_loader;              // a SELECT staged without a loader
    std::vector<std::pair<std::string, long long>> offsets{};  // a layout field's offset in the rows
};

std::vector<TellCase> tell_cases() {
    std::vector<TellCase> out;
    // A LINKAGE group read INTO (a browse by READ NEXT, no lookup): the rows
    // are laid out as the file's record, every key its own.
    out.push_back({"LKINTO",
                   "       IDENTIFICATION DIVISION.\n"
                   "       PROGRAM-ID. LKINTO.\n"
                   "       ENVIRONMENT DIVISION.\n"
                   "       INPUT-OUTPUT SECTION.\n"
                   "       FILE-CONTROL.\n"
                   "           SELECT MAST-FILE ASSIGN TO 'MAST.DAT'\n"
                   "               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC\n"
                   "               RECORD KEY IS MST-ID\n"
                   "               FILE STATUS IS WS-MFS.\n"
                   "       DATA DIVISION.\n"
                   "       FILE SECTION.\n"
                   "       FD MAST-FILE.\n"
                   "       01 MAST-REC.\n"
                   "          05 MST-NAME  PIC X(8).\n"
                   "          05 MST-ID    PIC X(6).\n"
                   "          05 MST-BAL   PIC 9(5).\n"
                   "       WORKING-STORAGE SECTION.\n"
                   "       01 WS-MFS PIC XX.\n"
                   "       LINKAGE SECTION.\n"
                   "       01 LK-AREA.\n"
                   "          05 LK-OP     PIC X.\n"
                   "          05 LK-MAST.\n"
                   "             10 LK-NAME PIC X(8).\n"
                   "             10 LK-ID   PIC X(6).\n"
                   "             10 LK-BAL  PIC 9(5).\n"
                   "             10 LK-MORE PIC X(9).\n"
                   "       PROCEDURE DIVISION USING LK-AREA.\n"
                   "           OPEN INPUT MAST-FILE.\n"
                   "           PERFORM UNTIL WS-MFS NOT = '00'\n"
                   "               READ MAST-FILE NEXT INTO LK-MAST\n"
                   "               IF WS-MFS = '00' DISPLAY 'ID=' LK-ID END-IF\n"
                   "           END-PERFORM.\n"
                   "           CLOSE MAST-FILE.\n"
                   "           GOBACK.\n",
                   {},
                   {"past the end", "MOVE chain", "repeats"},
                   "",
                   {{"LK-AREA.LK-MAST.LK-NAME", 0}, {"LK-AREA.LK-MAST.LK-ID", 8}, {"LK-AREA.LK-MAST.LK-BAL", 14}}});
    // INTO a whole record that starts with a FILLER: the copy starts where the record does.
    out.push_back({"FILLINTO",
                   program("FILLINTO", kTranSelect, kTranFd, kStatuses +
                           "       01 NEW-AREA.\n"
                           "          05 FILLER    PIC X(22).\n"
                           "          05 NEW-AMT   PIC 9(5)V99.\n",
                           "           OPEN INPUT TRAN-FILE.\n"
                           "           READ TRAN-FILE INTO NEW-AREA.\n"
                           "           DISPLAY NEW-AMT.\n"
                           "           CLOSE TRAN-FILE.\n"),
                   {},
                   {"past the end"},
                   "",
                   {{"NEW-AREA.NEW-AMT", 22}}});
    // The copy holds the card as a number, so no field of the transaction
    // rows holds the key's bytes as the key does.
    out.push_back({"NUMCARD",
                   program("NUMCARD", kTranSelect + kXrefSelect, kTranFd + kXrefFd,
                           kStatuses +
                               "       01 WS-TRAN.\n"
                               "          05 WS-TRAN-ID   PIC X(6).\n"
                               "          05 WS-TRAN-CARD PIC 9(16).\n"
                               "          05 WS-TRAN-AMT  PIC 9(5)V99.\n",
                           tran_loop(xref_lookup("TRN-CARD"))),
                   {"READ XREF-FILE: the key XREF-CARD-KEY comes from TRAN-FILE (TRN-CARD TO XREF-CARD-KEY), but no "
                    "field of the rows of both files holds those bytes in the same form"},
                   {},
                   ""});
    // The transaction rows alternate between two records: no one place holds the card.
    out.push_back({"TWORECS",
                   program("TWORECS", kTranSelect + kXrefSelect,
                           kTranFd +
                               "       01 TRAN-HDR.\n"
                               "          05 TRN-KIND  PIC X.\n"
                               "          05 TRN-DATE  PIC X(8).\n" +
                               kXrefFd,
                           kStatuses,
                           "           OPEN INPUT TRAN-FILE XREF-FILE.\n"
                           "           READ TRAN-FILE.\n"
                           "           IF TRN-KIND = 'H' DISPLAY TRN-DATE.\n"
                           "           MOVE TRN-CARD TO XREF-CARD-KEY.\n"
                           "           READ XREF-FILE INVALID KEY DISPLAY 'MISSING'.\n"
                           "           CLOSE TRAN-FILE XREF-FILE.\n"),
                   {"READ XREF-FILE: the key XREF-CARD-KEY is not carried over, since the rows of TRAN-FILE alternate "
                    "between its records"},
                   {},
                   ""});
    // A key filled by a MOVE of another size.
    out.push_back({"SHORTKEY",
                   program("SHORTKEY", kTranSelect + kXrefSelect, kTranFd + kXrefFd, kStatuses + kWsTran,
                           tran_loop(xref_lookup("WS-TRAN-ID"))),
                   {"READ XREF-FILE: no MOVE chain leads to its RECORD KEY XREF-CARD-KEY from a file read in sequence "
                    "(a chain starts from a field of another size)"},
                   {},
                   ""});
    // A RECORD KEY outside the record: cobc builds no such file, so no loader.
    out.push_back({"KEYOUT",
                   program("KEYOUT",
                           "           SELECT XREF-FILE ASSIGN TO 'KEYED.DAT'\n"
                           "               ORGANIZATION IS INDEXED ACCESS MODE IS SEQUENTIAL\n"
                           "               RECORD KEY IS WS-KEY FILE STATUS IS WS-XFS.\n",
                           "       FD XREF-FILE.\n"
                           "       01 KEY-REC PIC X(10).\n",
                           kStatuses + "       01 WS-KEY PIC X(4).\n",
                           "           OPEN INPUT XREF-FILE.\n"
                           "           READ XREF-FILE.\n"
                           "           CLOSE XREF-FILE.\n"),
                   {"FILE XREF-FILE: RECORD KEY WS-KEY lies outside the file's record",
                    "FILE XREF-FILE: no loader is written, since no indexed file can be built with a key outside its "
                    "record"},
                   {},
                   "XREF-FILE"});
    return out;
}

TEST(FixtureKeys, WhatCannotBeStagedIsToldAndWhatCanIsNot) {
    for (const TellCase& c : tell_cases()) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        const fs::path source = scratch.root() / (c.name + ".cbl");
        std::ofstream(source) << c.source;
        const fs::path out = scratch.root() / "out";
        const Json manifest = generate(source, out, "happy");
        std::vector<std::string> unresolved;
        for (const Json& u : manifest["unresolved"]) unresolved.push_back(u.get<std::string>());
        for (const std::string& text : c.told)
            EXPECT_NE(std::find(unresolved.begin(), unresolved.end(), text), unresolved.end()) << manifest["unresolved"];
        for (const std::string& part : c.not_told)
            for (const std::string& text : unresolved) EXPECT_EQ(text.find(part), std::string::npos) << text;
        // The layout the READ's rows are laid out by (a LINKAGE parameter's
        // own layout keeps the offsets of its record).
        for (const auto& [name, offset] : c.offsets) {
            bool found = false;
            for (const auto& [key, fields] : manifest["layouts"].items())
                for (const Json& f : fields) found = found || (f["qualified_name"] == name && f["offset"] == offset);
            EXPECT_TRUE(found) << name << " at " << offset << " in no layout: " << manifest["layouts"];
        }
        const Json& scenario = manifest["scenarios"][0];
        for (const Json& file : scenario["files"]) {
            if (file["select"] == c.no_loader) {
                EXPECT_TRUE(file["loader"].is_null()) << file;
            }
            // The keys of the rows staged for an indexed file are all distinct.
            if (file["organization"] != "INDEXED" || file["path"].is_null() || file["keys"].empty()) continue;
            const std::string bytes = read_file(out / file["path"].get<std::string>());
            const auto length = static_cast<std::size_t>(file["record_length"].get<long long>());
            const auto offset = static_cast<std::size_t>(file["keys"][0]["offset"].get<long long>());
            const auto key_length = static_cast<std::size_t>(file["keys"][0]["length"].get<long long>());
            ASSERT_EQ(bytes.size(), length * file["records"].get<std::size_t>());
            std::set<std::string> keys;
            std::string last;
            for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
                const std::string key = bytes.substr(at + offset, key_length);
                EXPECT_TRUE(keys.insert(key).second) << "key '" << key << "' repeats";
                EXPECT_NE(key, std::string(key_length, ' '));
                EXPECT_LE(last, key) << "not in key order";
                last = key;
            }
        }
    }
}

// A keyed access whose key no chain of MOVEs leads to: what the rows give
// the key is not known, so no arm behind the access is claimed. Each is
// missed with the link that is missing, as "unresolved" tells it.
struct UnlinkedCase {
    std::string name;
    std::string source;
    std::string told;                // the text of "unresolved"
    std::vector<std::string> behind; // "@LINE" of the arms' decision, each missed
    std::vector<std::string> still;  // "@LINE" of decisions still claimed
};

const std::string kCustSelect =
    "           SELECT CUST-FILE ASSIGN TO 'CUST.IDX'\n"
    "               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC\n"
    "               RECORD KEY IS CUST-ID\n"
    "               ALTERNATE RECORD KEY IS CUST-NAME\n"
    "               FILE STATUS IS WS-XFS.\n";
const std::string kCustFd =
    "       FD CUST-FILE.\n"
    "       01 CUST-REC.\n"
    "          05 CUST-ID    PIC X(6).\n"
    "          05 CUST-NAME  PIC X(12).\n"
    "          05 CUST-BAL   PIC 9(5).\n";

std::vector<UnlinkedCase> unlinked_cases() {
    std::vector<UnlinkedCase> out;
    // An alternate key from a literal: nothing the rows hold.
    out.push_back({"ALTLIT",
                   program("ALTLIT", kTranSelect + kCustSelect, kTranFd + kCustFd, kStatuses,
                           "           OPEN INPUT TRAN-FILE CUST-FILE.\n"
                           "           MOVE 'SMITH' TO CUST-NAME.\n"
                           "           READ CUST-FILE KEY IS CUST-NAME\n"
                           "               INVALID KEY DISPLAY 'MISSING'\n"
                           "               NOT INVALID KEY\n"
                           "                   IF CUST-BAL > 500 DISPLAY 'HIGH' END-IF\n"
                           "           END-READ.\n"
                           "           READ TRAN-FILE.\n"
                           "           IF TRN-AMT > 100 DISPLAY 'BIG' END-IF.\n"
                           "           CLOSE TRAN-FILE CUST-FILE.\n"),
                   "READ CUST-FILE: no MOVE chain leads to its ALTERNATE RECORD KEY CUST-NAME from a file read in "
                   "sequence",
                   {"@37:"},
                   {"@40:"}});
    // A RELATIVE KEY set to a number of the program's own.
    out.push_back({"RELLIT",
                   program("RELLIT",
                           kTranSelect +
                               "           SELECT BIN-FILE ASSIGN TO 'BINS.REL'\n"
                               "               ORGANIZATION IS RELATIVE ACCESS MODE IS RANDOM\n"
                               "               RELATIVE KEY IS WS-SLOT FILE STATUS IS WS-XFS.\n",
                           kTranFd +
                               "       FD BIN-FILE.\n"
                               "       01 BIN-REC.\n"
                               "          05 BIN-LOC    PIC X(8).\n"
                               "          05 BIN-ONHAND PIC 9(5).\n",
                           kStatuses + "       01 WS-SLOT PIC 9(4).\n",
                           "           OPEN INPUT TRAN-FILE BIN-FILE.\n"
                           "           MOVE 7 TO WS-SLOT.\n"
                           "           READ BIN-FILE\n"
                           "               INVALID KEY DISPLAY 'MISSING'\n"
                           "               NOT INVALID KEY\n"
                           "                   IF BIN-ONHAND > 100 DISPLAY 'PICK' END-IF\n"
                           "           END-READ.\n"
                           "           IF BIN-ONHAND = 0 DISPLAY 'EMPTY' END-IF.\n"
                           "           CLOSE TRAN-FILE BIN-FILE.\n"),
                   "READ BIN-FILE: no MOVE chain leads to its RELATIVE KEY WS-SLOT from a file read in sequence",
                   {"@35:", "@37:"},
                   {}});
    // START KEY > the card's key: a row carrying that key is not past it,
    // and the records read after the START come from where it positions.
    out.push_back({"STARTGT",
                   program("STARTGT", kCustSelect, kCustFd,
                           kStatuses + "       01 WS-CARD.\n          05 WS-FROM PIC X(6).\n",
                           "           ACCEPT WS-CARD.\n"
                           "           OPEN INPUT CUST-FILE.\n"
                           "           MOVE WS-FROM TO CUST-ID.\n"
                           "           START CUST-FILE KEY IS GREATER THAN CUST-ID\n"
                           "               INVALID KEY DISPLAY 'MISSING'\n"
                           "           END-START.\n"
                           "           PERFORM UNTIL WS-XFS NOT = '00'\n"
                           "               READ CUST-FILE NEXT\n"
                           "               IF WS-XFS = '00' AND CUST-BAL > 500 DISPLAY 'HIGH' END-IF\n"
                           "           END-PERFORM.\n"
                           "           CLOSE CUST-FILE.\n"),
                   "START CUST-FILE: the key CUST-ID is compared by a relation no row carrying its value "
                   "satisfies (>)",
                   {"@35:"},
                   {}});
    // The transaction rows alternate between two records, and only the
    // header's carries a type value: no one place holds the card.
    out.push_back({"TWOLINK",
                   program("TWOLINK", kTranSelect + kXrefSelect,
                           kTranFd +
                               "       01 TRAN-HDR.\n"
                               "          05 TRN-KIND  PIC X.\n"
                               "          05 TRN-DATE  PIC X(8).\n" +
                               kXrefFd,
                           kStatuses,
                           "           OPEN INPUT TRAN-FILE XREF-FILE.\n"
                           "           READ TRAN-FILE.\n"
                           "           IF TRN-KIND = 'H' DISPLAY TRN-DATE END-IF.\n"
                           "           MOVE TRN-CARD TO XREF-CARD-KEY.\n"
                           "           READ XREF-FILE INVALID KEY DISPLAY 'MISSING'\n"
                           "               NOT INVALID KEY IF XREF-ACCT > 5 DISPLAY 'BIG' END-IF\n"
                           "           END-READ.\n"
                           "           CLOSE TRAN-FILE XREF-FILE.\n"),
                   "READ XREF-FILE: the key XREF-CARD-KEY is not carried over, since the rows of TRAN-FILE alternate "
                   "between its records",
                   {"@39:"},
                   {"@36:"}});
    return out;
}

TEST(FixtureKeys, NoArmBehindAnAccessNoKeyChainReachesIsClaimed) {
    for (const UnlinkedCase& c : unlinked_cases()) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        const fs::path source = scratch.root() / (c.name + ".cbl");
        std::ofstream(source) << c.source;
        const Json manifest = generate(source, scratch.root() / "out", "all");
        std::vector<std::string> unresolved;
        for (const Json& u : manifest["unresolved"]) unresolved.push_back(u.get<std::string>());
        EXPECT_NE(std::find(unresolved.begin(), unresolved.end(), c.told), unresolved.end()) << manifest["unresolved"];
        auto at = [](const std::string& arm, const std::vector<std::string>& places) {
            return std::any_of(places.begin(), places.end(),
                               [&](const std::string& p) { return arm.find(p) != std::string::npos; });
        };
        std::set<std::string> missed, kept;
        for (const Json& d : manifest["scenario_coverage"]["details"]) {
            const std::string arm = d["arm_key"].get<std::string>();
            if (at(arm, c.behind)) {
                EXPECT_EQ(d["status"], "missed") << d;
                EXPECT_EQ(d["reason"], "unsupported: " + c.told) << d;
                missed.insert(arm);
            } else if (at(arm, c.still)) {
                EXPECT_NE(d["status"], "missed") << d;
                kept.insert(arm);
            }
        }
        EXPECT_EQ(missed.size(), 2 * c.behind.size()) << manifest["scenario_coverage"];
        EXPECT_EQ(kept.size(), 2 * c.still.size()) << manifest["scenario_coverage"];
        for (const Json& scenario : manifest["scenarios"])
            for (const Json& arm : scenario["arms"]) EXPECT_FALSE(missed.contains(arm.get<std::string>())) << arm;
    }
}

}  // namespace
