// The gen-fixtures subcommand as a user runs it: the boundary listing and
// the bundle of the sample order program (ORDERS.cbl, which reads a file,
// selects one SQL row and calls ORDCALC) in each scenario mode, the CSV
// directory, strict mode, the failures, callee files, and every NIST
// program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/csv.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::run_trellan;
using trellan_test::RunResult;

// These paths start from directories fixed at compile time, so the tests do not depend on the
// working directory they are started in. The order of the three matters: kOrders is built from
// kSamples, and globals of one source file are initialised in the order they are defined.
const std::string kSamples = std::string(TRELLAN_SOURCE_DIR) + "/samples";
const std::string kOrders = kSamples + "/ORDERS.cbl";
// Ends with a slash, so a golden file's name is appended directly; kSamples has none and its users
// write the slash themselves.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/gen_fixtures/";

// Reads in binary mode so that the bytes stay as written, which the CRLF check on the CSV files
// depends on. A file that cannot be opened gives an empty string and no failure, so it is the
// caller's comparison that must notice it.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The keys come in the document's iteration order, and callers compare them with ElementsAre,
// which is order-sensitive. "source_file" is expected ahead of "boundaries", so this holds only
// while Json keeps the order of the text and does not sort its keys.
std::vector<std::string> keys_of(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// A scratch directory of its own per test, removed afterwards.
class GenFixturesDir : public testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& text) const { return tmp_.file(name, text); }
    // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
    // its value from tmp_.root().
    const trellan_test::TempDir tmp_;
    const fs::path dir_ = tmp_.root();
};

// The document with "source_file" as the golden files have it: the file's
// name alone.
Json as_golden(Json doc) {
    // The program reports the path as it was given, which here is absolute and differs between
    // checkouts. The document is taken by value, so the caller's copy keeps the full path for its
    // own checks.
    doc["source_file"] = fs::path(doc["source_file"].get<std::string>()).filename().string();
    return doc;
}

// Returns a pointer into the scenario passed in, so the document must outlive it; do not call this
// on a temporary. The first fixture with that category and key wins when a boundary occurs more
// than once, and nullptr means there is none, which callers assert on before they dereference.
const Json* fixture_of(const Json& scenario, const std::string& category, const std::string& key) {
    for (const Json& f : scenario["fixtures"])
        if (f["ref"]["category"] == category && f["ref"]["key"] == key) return &f;
    return nullptr;
}

// ---- the parser -------------------------------------------------------------------

TEST(GenFixturesParser, OffersItsOptionsInOrder) {
    // The expected usage text fixes the order of the options, the line breaks and the indentation,
    // so adding or renaming an option means changing this literal as well.
    const RunResult r = run_trellan({"gen-fixtures", "--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, StartsWith("usage: trellan gen-fixtures [-h] [--copybook-path DIR]\n"
                                  "                            [--copybook-extension EXT] [--tab-width N]\n"
                                  "                            [--callee-path DIR] [--rows N] [--seed N]\n"
                                  "                            [--max-occurs N]\n"
                                  "                            [--scenarios {happy,branches,all}]\n"
                                  "                            [--format {json,csv-dir,files}] [--code-page NAME]\n"
                                  "                            [--list-boundaries] [--strict] [--compact]\n"
                                  "                            [--encoding ENCODING] [--output FILE]\n"
                                  "                            file\n"));
    // The newline and the run of spaces belong to the expectation: the help text wraps inside the
    // parenthesis at this column.
    EXPECT_THAT(r.out, HasSubstr("Rows to generate per IN file/SQL boundary (default:\n                        10)"));
    EXPECT_THAT(r.out, HasSubstr("--strict              Exit 2 if the bundle has any unresolved\n"));
}

// Each case adds one bad option to an otherwise valid command line, so the refusal can only come
// from that option. Usage errors end with status 2 and leave stdout empty.
TEST(GenFixturesParser, RejectsValuesOutsideItsChoicesAsUsageErrors) {
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // 'HAPPY' shows that choices are matched case-sensitively, and '1.5' that an integer option
    // takes no fraction. The message for --rows also names its short form -n.
    const Case cases[] = {
        {{"--scenarios", "fast"}, "argument --scenarios: invalid choice: 'fast'"},
        {{"--scenarios", "HAPPY"}, "argument --scenarios: invalid choice: 'HAPPY'"},
        {{"--format", "csv"}, "argument --format: invalid choice: 'csv'"},
        {{"--rows", "x"}, "argument --rows/-n: invalid int value: 'x'"},
        {{"--seed", "1.5"}, "argument --seed: invalid int value: '1.5'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"gen-fixtures", kOrders};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const RunResult r = run_trellan(words);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        // Only the message itself is matched, which leaves the text around it on stderr open.
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
}

// Unlike the parser's usage errors, these values are well-formed integers that fail a range check.
// Stderr is then exactly one "error:" line without the "argument --rows/-n:" prefix, though the
// status is 2 in both cases. The lower limits differ: zero rows are allowed, zero occurrences are
// not.
TEST(GenFixturesOptions, RowsAndOccursOutOfRangeAreTheOptionsMessages) {
    const RunResult rows = run_trellan({"gen-fixtures", kOrders, "--rows", "-1"});
    EXPECT_EQ(rows.status, 2);
    EXPECT_EQ(rows.out, "");
    EXPECT_EQ(rows.err, "error: rows must be 0 or more, not -1\n");
    const RunResult occurs = run_trellan({"gen-fixtures", kOrders, "--max-occurs", "0"});
    EXPECT_EQ(occurs.status, 2);
    EXPECT_EQ(occurs.err, "error: max occurs must be 1 or more, not 0\n");
    // The listing refuses them too.
    const RunResult listing = run_trellan({"gen-fixtures", kOrders, "--list-boundaries", "--rows", "-1"});
    EXPECT_EQ(listing.status, 2);
    EXPECT_EQ(listing.err, "error: rows must be 0 or more, not -1\n");
}

// ---- the boundary listing ---------------------------------------------------------

TEST(GenFixturesList, WritesTheGoldenListingAlsoForCsvDir) {
    const RunResult r = run_trellan({"gen-fixtures", kOrders, "--list-boundaries"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_THAT(keys_of(doc), ElementsAre("source_file", "boundaries"));
    // The path is echoed exactly as given on the command line; only the golden comparison below
    // reduces it to the file name.
    EXPECT_EQ(doc["source_file"], kOrders);
    for (const Json& b : doc["boundaries"])
        EXPECT_THAT(keys_of(b), ElementsAre("category", "key", "paragraph", "line", "direction"));
    EXPECT_EQ(as_golden(doc), Json::parse(slurp(kData + "orders_boundaries.json")));
    // --format csv-dir does not apply to the listing, which stays JSON.
    const RunResult csv = run_trellan({"gen-fixtures", kOrders, "--list-boundaries", "--format", "csv-dir"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    // Compares the raw text, so the format option may not change even the whitespace of the
    // listing.
    EXPECT_EQ(csv.out, r.out);
    const RunResult compact = run_trellan({"gen-fixtures", kOrders, "--list-boundaries", "--compact"});
    // The first newline is also the last character, so the compact form is one line with a closing
    // newline.
    EXPECT_EQ(compact.out.find('\n'), compact.out.size() - 1);
    EXPECT_EQ(Json::parse(compact.out), doc);
}

TEST_F(GenFixturesDir, ListingGoesToTheOutputFile) {
    // The path names a file although csv-dir is asked for: with --list-boundaries the output
    // option is taken as a file, not as a directory to fill.
    const fs::path out = dir_ / "listing.json";
    const RunResult r =
        run_trellan({"gen-fixtures", kOrders, "--list-boundaries", "--format", "csv-dir", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Only the number of boundaries is compared with a run to stdout; the content of the listing
    // is pinned by the golden test.
    EXPECT_EQ(Json::parse(slurp(out))["boundaries"].size(),
              Json::parse(run_trellan({"gen-fixtures", kOrders, "--list-boundaries"}).out)["boundaries"].size());
}

TEST_F(GenFixturesDir, AProgramWithoutBoundariesListsNone) {
    // The program reads no file, has no SQL and calls nothing, so the listing must still be a
    // complete document with an empty array, and not an error.
    const fs::path program = write("QUIET.cbl",
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. QUIET.\n"
                                   "       DATA DIVISION.\n"
                                   "       WORKING-STORAGE SECTION.\n"
                                   "       01 WS-N PIC 9(4) VALUE 0.\n"
                                   "       PROCEDURE DIVISION.\n"
                                   "           ADD 1 TO WS-N.\n"
                                   "           STOP RUN.\n");
    const RunResult r = run_trellan({"gen-fixtures", program.string(), "--list-boundaries", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared as text to pin the spacing of the compact form, a space after each comma and colon.
    // The path is inserted unescaped, so it must hold no character that JSON would escape, such as
    // a quote or a backslash.
    EXPECT_EQ(r.out, R"({"source_file": ")" + program.string() + R"(", "boundaries": []})" "\n");
}

// ---- the bundle -------------------------------------------------------------------

// The golden documents were written in samples/ with --callee-path ".". The
// happy path's is the library's own golden bundle, without "source_file".
TEST(GenFixturesBundle, EachModeWritesItsGoldenDocumentTheSameTwice) {
    for (const std::string mode : {"happy", "branches", "all"}) {
        // The seed is fixed because the golden documents hold generated values; another seed would
        // not match them.
        const std::vector<std::string> words = {"gen-fixtures", kOrders, "--seed", "42", "--scenarios", mode,
                                                "--callee-path", kSamples};
        const RunResult a = run_trellan(words);
        const RunResult b = run_trellan(words);
        ASSERT_EQ(a.status, 0) << mode << "\n" << a.err;
        EXPECT_EQ(a.err, "") << mode;
        // Two separate runs must agree byte for byte, which rules out output that depends on
        // anything but the arguments and the input files.
        EXPECT_EQ(a.out, b.out) << mode;
        const Json doc = Json::parse(a.out);
        // Pins the order of the top-level keys as well as their names. The key scenario_coverage
        // is present in every mode, and is null in happy mode.
        EXPECT_THAT(keys_of(doc), ElementsAre("source_file", "program_name", "seed", "scenarios", "layouts",
                                              "layout_records", "coverage", "unresolved", "scenario_coverage"))
            << mode;
        EXPECT_EQ(doc["seed"], 42) << mode;
        // Arms are accounted for only when branch scenarios are asked for, so happy mode must give
        // null and the other two modes must not.
        EXPECT_EQ(doc["scenario_coverage"].is_null(), mode == "happy") << mode;
        if (mode == "happy") {
            // Works on a copy because the golden bundle of the library has no "source_file" key;
            // all the other keys are compared unchanged.
            Json bundle = doc;
            bundle.erase("source_file");
            EXPECT_EQ(bundle, Json::parse(slurp(std::string(TRELLAN_TEST_DATA_DIR) + "/fixtures/orders_bundle.json")));
        } else {
            // With the variable set, the golden file is rewritten before it is read, so the
            // comparison after it then passes trivially. The stream is a temporary that is closed
            // at the end of the statement, which is why the read below sees the complete file. The
            // happy golden is not rewritten here.
            if (std::getenv("TRELLAN_UPDATE_GOLDEN"))
                std::ofstream(kData + "orders_" + mode + ".json", std::ios::binary) << as_golden(doc).dump(2) << "\n";
            EXPECT_EQ(as_golden(doc), Json::parse(slurp(kData + "orders_" + mode + ".json"))) << mode;
        }
    }
}

TEST(GenFixturesBundle, TheReportedSeedReproducesTheBundle) {
    for (const std::string mode : {"happy", "branches"}) {
        // No --seed is given, so the program picks one itself and must report it in the document.
        const RunResult drawn = run_trellan({"gen-fixtures", kOrders, "--scenarios", mode, "--compact"});
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        // dump() gives the number as plain digits, ready to be passed back as an argument.
        const std::string seed = Json::parse(drawn.out)["seed"].dump();
        const RunResult again =
            run_trellan({"gen-fixtures", kOrders, "--scenarios", mode, "--compact", "--seed", seed});
        // The whole text is compared, the seed field included, so a run with the seed given must
        // look the same as one that drew it.
        EXPECT_EQ(again.out, drawn.out) << mode;
    }
}

// Follows one arm from the coverage report to the scenario that exercises it, and from there to
// the rows of the file. A scenario aimed at ORD-TYPE = 'R' is only of use if no row carries
// another value.
TEST(GenFixturesBundle, BranchesPinTheEvaluatedColumnInEveryRow) {
    const RunResult r = run_trellan({"gen-fixtures", kOrders, "--seed", "42", "--scenarios", "branches"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    // The arm WHEN 'R' of EVALUATE ORD-TYPE in PRICE-ORDER.
    const Json* arm = nullptr;
    // An arm key starts with its paragraph and an "@" and holds the arm's position further on. The
    // test rfind(x, 0) == 0 is true only for a prefix. Should several keys fit, the last one is
    // kept.
    for (const Json& d : doc["scenario_coverage"]["details"]) {
        const std::string key = d["arm_key"].get<std::string>();
        if (key.rfind("PRICE-ORDER@", 0) == 0 && key.find("/WHEN_1") != std::string::npos) arm = &d;
    }
    // On failure the whole coverage section is printed, since a changed key format is easiest to
    // recognise there.
    ASSERT_NE(arm, nullptr) << doc["scenario_coverage"].dump(2);
    const std::string status = (*arm)["status"].get<std::string>();
    // Either status is accepted, as the check below works the same for both: some scenario must
    // name this arm in its intent. A "missed" arm would have no rows to examine.
    EXPECT_TRUE(status == "targeted" || status == "merged") << status;
    const std::string arm_key = (*arm)["arm_key"].get<std::string>();
    const Json* scenario = nullptr;
    for (const Json& s : doc["scenarios"])
        if (s["intent"].get<std::string>().find(arm_key) != std::string::npos) scenario = &s;
    ASSERT_NE(scenario, nullptr) << arm_key;
    const Json* read = fixture_of(*scenario, "READ", "ORDER-FILE");
    ASSERT_NE(read, nullptr);
    // Without this check an empty sequence would let the loop below pass without looking at a
    // single row.
    ASSERT_FALSE((*read)["sequence"].empty());
    for (const Json& row : (*read)["sequence"]) EXPECT_EQ(row["ORD-TYPE"], "R") << row.dump();
}

TEST(GenFixturesBundle, EmptyInputLeavesTheFileAndTheTableWithoutRows) {
    const RunResult r = run_trellan({"gen-fixtures", kOrders, "--seed", "42", "--scenarios", "all"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    const Json* empty = nullptr;
    // The scenario is found by a part of its name, so the words "empty input" are something the
    // test depends on.
    for (const Json& s : doc["scenarios"])
        if (s["name"].get<std::string>().find("empty input") != std::string::npos) empty = &s;
    ASSERT_NE(empty, nullptr);
    const Json* read = fixture_of(*empty, "READ", "ORDER-FILE");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE((*read)["sequence"].empty());
    // File status 10 is COBOL's end-of-file condition. With an empty sequence it is what the very
    // first READ returns.
    EXPECT_EQ((*read)["terminal"], Json::parse(R"({"WS-ORDER-FS": "10"})"));
    // Becomes true only if a call_count expectation for this READ exists and its value is 1: the
    // single READ that meets the end of the file. An absent expectation leaves it false and fails
    // the test.
    bool counted = false;
    for (const Json& e : (*empty)["expectations"])
        if (e["kind"] == "call_count" && e["ref"] == "READ:ORDER-FILE") counted = e["value"] == 1;
    EXPECT_TRUE(counted) << (*empty)["expectations"].dump();
    const Json* sql = fixture_of(*empty, "SQL", "CUSTOMER");
    ASSERT_NE(sql, nullptr);
    EXPECT_TRUE((*sql)["sequence"].empty());
    // SQLCODE 100 is SQL's "no row found". It is written as a string, as the file status is.
    EXPECT_EQ((*sql)["status"], Json::parse(R"({"SQLCODE": "100"})"));
    // With no row selected, nothing is known of the name the SELECT fills.
    for (const Json& e : (*empty)["expectations"])
        if (e["kind"] == "field_equals") {
            EXPECT_NE(e["ref"], "WS-CUST-NAME");
            EXPECT_NE(e["ref"], "WS-OUT-NAME");
        }
}

// ---- the CSV directory ------------------------------------------------------------

std::set<std::string> names_in(const fs::path& dir) {
    // Directory iteration has no defined order, so the names go into a set, which sorts them and
    // compares as a whole. Subdirectories are listed by name but not entered.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// A part of a CSV file name: [A-Za-z0-9._-] kept, all else "_", 64 at most.
std::string sanitised(std::string part) {
    // Works byte by byte: "happy path" becomes "happy_path", and a character of several bytes
    // becomes several underscores. The cast is needed because isalnum is undefined for negative
    // char values. Replacing keeps the length, so cutting to 64 afterwards counts the original
    // bytes.
    for (char& c : part)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
    return part.substr(0, 64);
}

// Rebuilds the names and contents of the CSV files from the JSON bundle made with the same seed
// and scenarios, then requires the directory to hold exactly those. The two formats are thereby
// checked against each other, without golden CSV files.
TEST_F(GenFixturesDir, CsvDirWritesOneFilePerFixtureLayout) {
    // Neither level exists yet, so the run must create the directory together with its missing
    // parents.
    const fs::path out = dir_ / "made" / "below";
    const RunResult r = run_trellan(
        {"gen-fixtures", kOrders, "--seed", "42", "--scenarios", "all", "--format", "csv-dir", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The reference run differs only in its output options; the equal seed is what makes its
    // values comparable with the files.
    const Json doc =
        Json::parse(run_trellan({"gen-fixtures", kOrders, "--seed", "42", "--scenarios", "all"}).out);
    // The names and contents the bundle document implies.
    std::set<std::string> expected;
    // Incremented at the head of the loop, so the first scenario is number 1 and its files start
    // with "01".
    std::size_t position = 0;
    for (const Json& s : doc["scenarios"]) {
        ++position;
        const std::string scenario = sanitised(s["name"].get<std::string>());
        for (const Json& f : s["fixtures"]) {
            const std::size_t layouts = f["layouts"].size();
            // A READ's rows take its records in turn; any other boundary's
            // rows hold every record, one file per record of its cells.
            const bool in_turn = f["ref"]["category"] == "READ";
            // Offset of the current record's first cell within a row. It matters only for
            // boundaries whose rows hold all records side by side: with records of 3 and 2 fields,
            // the first file takes cells 0 to 2 and the second takes cells 3 and 4.
            std::size_t begin = 0;
            for (std::size_t l = 0; l < layouts; ++l) {
                const std::string key = f["layouts"][l].get<std::string>();
                char nn[16];
                // Pads to at least two digits, so names sort in scenario order up to 99; a larger
                // number simply gets longer.
                std::snprintf(nn, sizeof nn, "%02zu", position);
                // The layout key is added only when the fixture has more than one layout, because
                // a single file needs nothing to tell it apart.
                const std::string name = std::string(nn) + "_" + scenario + "_" +
                                         sanitised(f["ref"]["category"].get<std::string>()) + "_" +
                                         sanitised(f["ref"]["key"].get<std::string>()) +
                                         (layouts > 1 ? "_" + sanitised(key) : std::string()) + ".csv";
                // A repeated name would mean that two fixtures share one file and the later one
                // overwrites the earlier, so every insertion must be new.
                EXPECT_TRUE(expected.insert(name).second) << name;
                const std::string text = slurp(out / name);
                const auto records = trellan::platform::read_csv(text);
                // Stops here when the file is absent or empty, since records[0] is read next.
                ASSERT_FALSE(records.empty()) << name;
                std::vector<std::string> header;
                // The expected header is the list of field names of this layout, in the order the
                // bundle gives them.
                for (const Json& field : doc["layouts"][key]) header.push_back(field["name"].get<std::string>());
                EXPECT_EQ(records[0].fields, header) << name;
                std::size_t row = 1;
                // For a READ, start and step pick every layouts-th row beginning at l: with 2
                // layouts and 5 rows, the first file gets rows 0, 2 and 4 and the second gets 1
                // and 3. Any other boundary visits every row for each layout. The counter row
                // starts at 1 because record 0 is the header.
                for (std::size_t i = in_turn ? l : 0; i < f["sequence"].size(); i += in_turn ? layouts : 1, ++row) {
                    std::vector<std::string> cells;
                    // CSV has no null, so a null value is expected as an empty cell; all other
                    // values must be strings, or get would throw.
                    for (auto it = f["sequence"][i].begin(); it != f["sequence"][i].end(); ++it)
                        cells.push_back(it.value().is_null() ? std::string() : it.value().get<std::string>());
                    // Cuts out the cells of this record. This relies on the keys of a row standing
                    // in layout order, one record after another.
                    if (!in_turn)
                        cells = std::vector<std::string>(cells.begin() + static_cast<std::ptrdiff_t>(begin),
                                                         cells.begin() + static_cast<std::ptrdiff_t>(begin + header.size()));
                    // Must come before the indexing below, as a file with too few records would
                    // otherwise be read past its end.
                    ASSERT_LT(row, records.size()) << name;
                    EXPECT_EQ(records[row].fields, cells) << name << " row " << i;
                }
                // After the loop, row is the header plus the rows expected, so this catches
                // surplus records, which the loop itself would not see.
                EXPECT_EQ(records.size(), row) << name;
                begin += header.size();
                // The lines must end in CRLF; the parsed records alone would not show which line
                // ending was written.
                EXPECT_NE(text.find("\r\n"), std::string::npos) << name;
            }
        }
    }
    expected.insert("manifest.json");
    EXPECT_EQ(names_in(out), expected);
}

// A READ of two records gives one file per record, the record's layout key
// after the boundary's, and so does a CALL passing two records.
TEST_F(GenFixturesDir, CsvDirNamesRecordsAndRepeatedBoundaries) {
    // Covers two ways in which file names could clash: a file with two record layouts, and the
    // same target called twice with a different number of arguments. The ASSIGN literal contains
    // "../" to show that it has no influence on where output goes.
    const fs::path program = write("MULTI.cbl",
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. MULTI.\n"
                                   "       ENVIRONMENT DIVISION.\n"
                                   "       INPUT-OUTPUT SECTION.\n"
                                   "       FILE-CONTROL.\n"
                                   "           SELECT IN-FILE ASSIGN TO '../up/in.dat'\n"
                                   "               FILE STATUS IS WS-FS.\n"
                                   "       DATA DIVISION.\n"
                                   "       FILE SECTION.\n"
                                   "       FD IN-FILE.\n"
                                   "       01 HEAD-REC.\n"
                                   "          05 H-KIND          PIC X.\n"
                                   "          05 H-DATE          PIC 9(8).\n"
                                   "       01 LINE-REC.\n"
                                   "          05 L-KIND          PIC X.\n"
                                   "          05 L-AMT           PIC 9(5).\n"
                                   "       WORKING-STORAGE SECTION.\n"
                                   "       01 WS-FS              PIC XX.\n"
                                   "       01 WS-A               PIC 9(4).\n"
                                   "       01 WS-B               PIC X(3).\n"
                                   "       PROCEDURE DIVISION.\n"
                                   "       MAIN-PARA.\n"
                                   "           OPEN INPUT IN-FILE.\n"
                                   "           READ IN-FILE AT END MOVE 1 TO WS-A END-READ.\n"
                                   "           CALL 'SUB' USING WS-A.\n"
                                   "           CALL 'SUB' USING WS-B WS-A.\n"
                                   "           CLOSE IN-FILE.\n"
                                   "           STOP RUN.\n");
    const fs::path out = dir_ / "out";
    const RunResult r = run_trellan(
        {"gen-fixtures", program.string(), "--rows", "5", "--format", "csv-dir", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first CALL has one layout and keeps the short name, while the second has two and gets a
    // layout key after SUB, so no files of the two calls collide. Spaces in the scenario name
    // "happy path" are turned into underscores.
    EXPECT_EQ(names_in(out),
              (std::set<std::string>{"01_happy_path_READ_IN-FILE_HEAD-REC.csv", "01_happy_path_READ_IN-FILE_LINE-REC.csv",
                                     "01_happy_path_CALL_SUB.csv", "01_happy_path_CALL_SUB_WS-B.csv",
                                     "01_happy_path_CALL_SUB_WS-A.csv", "manifest.json"}));
    // Rows alternate between the records: 3 of HEAD-REC, 2 of LINE-REC.
    const auto head = trellan::platform::read_csv(slurp(out / "01_happy_path_READ_IN-FILE_HEAD-REC.csv"));
    // Five rows alternate between two records, so this one takes rows 0, 2 and 4; with the header
    // that makes four.
    ASSERT_EQ(head.size(), 4u);
    EXPECT_THAT(head[0].fields, ElementsAre("H-KIND", "H-DATE"));
    const auto lines = trellan::platform::read_csv(slurp(out / "01_happy_path_READ_IN-FILE_LINE-REC.csv"));
    // The other record takes rows 1 and 3, which makes three with the header.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].fields, ElementsAre("L-KIND", "L-AMT"));
    // The second CALL passes two records: one file per record.
    EXPECT_THAT(trellan::platform::read_csv(slurp(out / "01_happy_path_CALL_SUB_WS-B.csv"))[0].fields,
                ElementsAre("WS-B"));
    EXPECT_THAT(trellan::platform::read_csv(slurp(out / "01_happy_path_CALL_SUB_WS-A.csv"))[0].fields,
                ElementsAre("WS-A"));
    // Nothing is written beside the directory (the ASSIGN literal names none).
    EXPECT_EQ(names_in(dir_), (std::set<std::string>{"MULTI.cbl", "out"}));
}

// A run replaces what the earlier run wrote and refuses a folder that holds
// a file of someone else's, naming it and touching nothing.
TEST_F(GenFixturesDir, CsvDirReplacesItsFilesAndRefusesOthers) {
    const fs::path out = dir_ / "out";
    const std::vector<std::string> words = {"gen-fixtures", kOrders, "--seed", "42", "--format", "csv-dir",
                                            "-o", out.string()};
    ASSERT_EQ(run_trellan(words).status, 0);
    const std::set<std::string> first = names_in(out);
    ASSERT_FALSE(first.empty());
    // The set is sorted and digits come before letters, so the first name is a numbered CSV file
    // and not manifest.json.
    const fs::path name = out / *first.begin();
    // Marks the file with content no run would produce, so that a rerun which skipped existing
    // files would be noticed.
    std::ofstream(name, std::ios::binary) << "stale";
    const RunResult again = run_trellan(words);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(slurp(name), "stale");
    // A rerun with the same arguments must neither leave files behind nor add any.
    EXPECT_EQ(names_in(out), first);

    std::ofstream(out / "notes.txt", std::ios::binary) << "mine";
    // Marked as stale once more, this time to prove the opposite: if the content survives, the
    // refusal came before any file was written.
    std::ofstream(name, std::ios::binary) << "stale";
    const RunResult refused = run_trellan(words);
    EXPECT_EQ(refused.status, 1);
    // The message names the foreign file so that the user knows what to move. Status 1 sets it
    // apart from usage errors and strict mode, which end with 2.
    EXPECT_EQ(refused.err, "error: Cannot write output directory: " + out.string() +
                               ": holds notes.txt, which no earlier run wrote; not writing into the folder\n");
    EXPECT_EQ(slurp(out / "notes.txt"), "mine");
    EXPECT_EQ(slurp(name), "stale");
}

TEST_F(GenFixturesDir, CsvDirNeverFollowsALinkUnderItsName) {
    const fs::path out = dir_ / "out";
    const std::vector<std::string> words = {"gen-fixtures", kOrders, "--seed", "42", "--format", "csv-dir",
                                            "-o", out.string()};
    ASSERT_EQ(run_trellan(words).status, 0);
    // The set is a temporary that lives until the end of this statement, so the name has to be
    // copied out, not held by reference.
    const std::string name = *names_in(out).begin();
    const fs::path target = write("target.txt", "untouched");
    // Puts a symbolic link where the next run expects its own file. The link leads to a file
    // outside the output directory, which a plain open for writing would overwrite.
    fs::remove(out / name);
    fs::create_symlink(target, out / name);
    const RunResult r = run_trellan(words);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, StartsWith("error: Cannot write output directory: "));
    // The target has to keep its content, and the link itself has to remain: the run fails instead
    // of replacing it.
    EXPECT_EQ(slurp(target), "untouched");
    EXPECT_TRUE(fs::is_symlink(out / name));
}

TEST_F(GenFixturesDir, CsvDirOnAFileFails) {
    // An existing regular file stands where the directory should be. It must be reported as an
    // output error and keep its content.
    const fs::path file = write("plain", "x");
    const RunResult r = run_trellan({"gen-fixtures", kOrders, "--format", "csv-dir", "-o", file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("error: Cannot write output directory: "));
    EXPECT_EQ(slurp(file), "x");
}

TEST_F(GenFixturesDir, TheBundleGoesToTheOutputFile) {
    const fs::path out = dir_ / "bundle.json";
    const RunResult r = run_trellan({"gen-fixtures", kOrders, "--seed", "42", "--compact", "-o", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The file holds the same bytes as stdout would, the closing newline included.
    EXPECT_EQ(slurp(out), run_trellan({"gen-fixtures", kOrders, "--seed", "42", "--compact"}).out);
    // The parent directory "none" does not exist. A file output does not create it, whereas
    // csv-dir makes its missing parents.
    const RunResult bad =
        run_trellan({"gen-fixtures", kOrders, "--compact", "-o", (dir_ / "none" / "bundle.json").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_THAT(bad.err, StartsWith("error: Cannot write output file: "));
}

TEST(GenFixturesCsvDir, WithoutAnOutputFailsAfterTheGeneration) {
    // Leaving out -o and giving it an empty value must be treated alike, so that an empty name is
    // not taken for a path.
    for (const std::vector<std::string>& tail : {std::vector<std::string>{}, std::vector<std::string>{"-o", ""}}) {
        std::vector<std::string> words = {"gen-fixtures", kOrders, "--format", "csv-dir"};
        words.insert(words.end(), tail.begin(), tail.end());
        const RunResult r = run_trellan(words);
        // The combination is refused with status 1, not the 2 of a usage error, because it is
        // found only after the arguments have been parsed and the bundle generated.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: --format csv-dir requires --output DIR\n");
    }
    // A source that cannot be loaded is reported first: the generation runs
    // before the output is looked at.
    const RunResult missing = run_trellan({"gen-fixtures", kSamples + "/NONE.cbl", "--format", "csv-dir"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "error: " + kSamples + "/NONE.cbl: no such file\n");
}

// ---- strict mode ------------------------------------------------------------------

TEST(GenFixturesStrict, PassesWithTheCalleeAndReportsWithoutIt) {
    // With the samples directory as callee path, the called program can be found and nothing stays
    // unresolved, so strict mode prints the bundle as usual.
    const RunResult clean = run_trellan({"gen-fixtures", kOrders, "--strict", "--callee-path", kSamples});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    EXPECT_TRUE(Json::parse(clean.out)["unresolved"].empty());

    // The same program without a callee path gives the unresolved items that the strict runs below
    // must report.
    const RunResult plain = run_trellan({"gen-fixtures", kOrders, "--seed", "42"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");  // without --strict nothing is told
    const Json unresolved = Json::parse(plain.out)["unresolved"];
    ASSERT_FALSE(unresolved.empty());
    // The expected report is built from the bundle's own list, so it stays right when the wording
    // of an item changes: a line with the count, then each item indented by two spaces.
    std::string report = "error: " + std::to_string(unresolved.size()) + " unresolved item(s) in strict mode:\n";
    for (const Json& item : unresolved) report += "  " + item.get<std::string>() + "\n";
    // The second variant asks for csv-dir without an output. It must still give the strict report
    // with status 2, which shows that strictness is judged before the missing --output is
    // complained about.
    for (const std::vector<std::string>& tail :
         {std::vector<std::string>{}, std::vector<std::string>{"--format", "csv-dir"}}) {
        std::vector<std::string> words = {"gen-fixtures", kOrders, "--seed", "42", "--strict"};
        words.insert(words.end(), tail.begin(), tail.end());
        const RunResult r = run_trellan(words);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, report);
    }
}

// ---- failures ---------------------------------------------------------------------

TEST(GenFixturesFailures, AMissingSourceIsNoSuchFile) {
    // The listing and the bundle must fail alike, and the path is quoted as it was typed, here a
    // relative one.
    for (const char* flag : {"--list-boundaries", "--strict"}) {
        const RunResult r = run_trellan({"gen-fixtures", "no/such/PROG.cbl", flag});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: no/such/PROG.cbl: no such file\n");
    }
}

TEST_F(GenFixturesDir, AMissingCopybookIsTheUnresolvedCopybookMessage) {
    // The directory exists but is empty, so the failure is due to the missing copybook and not to
    // a bad search path.
    fs::create_directory(dir_ / "copy");
    const fs::path program = write("COPIER.cbl",
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. COPIER.\n"
                                   "       DATA DIVISION.\n"
                                   "       WORKING-STORAGE SECTION.\n"
                                   "       COPY NOTHERE.\n"
                                   "       PROCEDURE DIVISION.\n"
                                   "           STOP RUN.\n");
    // One flag takes the listing road; the other is harmless and merely leaves the bundle road in
    // place.
    for (const char* flag : {"--list-boundaries", "--compact"}) {
        const RunResult r =
            run_trellan({"gen-fixtures", program.string(), "--copybook-path", (dir_ / "copy").string(), flag});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // What follows this prefix is left open, apart from having to name the copybook.
        EXPECT_THAT(r.err, StartsWith("error: " + program.string() + ": unresolved copybook dependency: "));
        EXPECT_THAT(r.err, HasSubstr("NOTHERE"));
    }
}

// Errors in the parse do not stop the run: the bundle is written with status 0, a warning goes to
// stderr and an item is added to "unresolved". Only --strict turns that item into a failure.
TEST(GenFixturesFailures, AParseWithErrorsIsWarnedAndStrictFails) {
    const std::string file = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/parse_errors.cbl";
    const RunResult r = run_trellan({"gen-fixtures", file});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_THAT(r.err, StartsWith("warning: " + file + " parsed with "));
    EXPECT_THAT(r.err, HasSubstr(" error(s); analysis may be incomplete (first: "));
    // Takes the number out of the warning. The text " parsed with " is 13 characters long, so the
    // number starts 13 after its position and runs up to " error(s)"; "parsed with 2 error(s)"
    // gives "2". Reading it from the output avoids a fixed count that changes with the parser.
    const std::string count = r.err.substr(r.err.find(" parsed with ") + 13, r.err.find(" error(s)") -
                                                                                  r.err.find(" parsed with ") - 13);
    const Json doc = Json::parse(r.out);
    // The bundle must state the same number of errors as the warning on stderr.
    EXPECT_THAT(doc["unresolved"], testing::Contains("PROGRAM ERRS: parsed with " + count +
                                                     " error(s); boundaries may be missing"));
    // The listing writes no bundle, so --strict has nothing to judge there.
    for (const char* strict : {"--compact", "--strict"}) {
        const RunResult listing = run_trellan({"gen-fixtures", file, "--list-boundaries", strict});
        EXPECT_EQ(listing.status, 0) << strict;
        EXPECT_THAT(listing.err, StartsWith("warning: " + file + " parsed with " + count +
                                            " error(s); analysis may be incomplete (first: "))
            << strict;
        EXPECT_TRUE(Json::parse(listing.out).contains("boundaries")) << strict;
    }
    // Without the listing option the same flag does fail: the parse errors are an unresolved item,
    // so no bundle is printed and the status is 2.
    const RunResult strict = run_trellan({"gen-fixtures", file, "--strict"});
    EXPECT_EQ(strict.status, 2);
    EXPECT_EQ(strict.out, "");
    EXPECT_THAT(strict.err, HasSubstr("  PROGRAM ERRS: parsed with " + count + " error(s); boundaries may be missing\n"));
}

// ---- callees ----------------------------------------------------------------------

TEST(GenFixturesCallees, ACalleeFileGivesTheArgumentItsDirection) {
    const std::string program = std::string(TRELLAN_CORPUS_DIR) + "/IC101A.CBL";
    // The corpus is optional, so the test is skipped when the program cannot be opened.
    if (!std::ifstream(program)) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    // Returns the fixture by value because it is called on a freshly parsed temporary, into which
    // a pointer as from fixture_of would dangle. The explicit return type lets nullptr become a
    // JSON null, which callers test with is_null().
    auto call_fixture = [](const Json& doc) -> Json {
        for (const Json& f : doc["scenarios"][0]["fixtures"])
            if (f["ref"]["category"] == "CALL" && f["ref"]["key"] == "IC102A") return f;
        return nullptr;
    };
    const RunResult with = run_trellan({"gen-fixtures", program, "--seed", "1", "--callee-path", TRELLAN_CORPUS_DIR});
    ASSERT_EQ(with.status, 0) << with.err;
    const Json found = call_fixture(Json::parse(with.out));
    ASSERT_FALSE(found.is_null()) << with.out;
    // With the callee's source at hand the direction is worked out from what the callee does with
    // its parameter.
    EXPECT_EQ(found["direction"], "IN");
    ASSERT_FALSE(found["sequence"].empty());
    EXPECT_TRUE(found["sequence"][0].contains("DN1")) << found.dump();

    const RunResult without = run_trellan({"gen-fixtures", program, "--seed", "1"});
    ASSERT_EQ(without.status, 0) << without.err;
    const Json guessed = call_fixture(Json::parse(without.out));
    ASSERT_FALSE(guessed.is_null());
    // Without the callee nothing is known of the argument's use, so the boundary falls back to
    // both directions.
    EXPECT_EQ(guessed["direction"], "BIDIRECTIONAL");
    // The callee that was not found counts as unresolved, which strict mode turns into status 2.
    EXPECT_EQ(run_trellan({"gen-fixtures", program, "--strict"}).status, 2);
}

// CALL targets that are no plain names are never looked up, and a link in a
// callee directory that leads out of it is not followed.
TEST_F(GenFixturesDir, CalleeFilesStayInsideTheirDirectory) {
    // This callee only writes its parameter, so a caller that finds it lists the argument as IN,
    // data coming into the caller. The direction therefore tells whether the file was used: IN if
    // it was, BIDIRECTIONAL if not.
    const std::string callee =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. OUTSIDE.\n"
        "       DATA DIVISION.\n"
        "       LINKAGE SECTION.\n"
        "       01 LK-N PIC 9(4).\n"
        "       PROCEDURE DIVISION USING LK-N.\n"
        "           MOVE 1 TO LK-N.\n"
        "           GOBACK.\n";
    // Each of the three CALLs has a file that a naive lookup would reach: '../OUTSIDE' this one
    // beside the directory, 'A/B' the one in a subdirectory, and 'LINKED' the link to
    // ELSEWHERE.cbl. A BIDIRECTIONAL result is therefore a refusal and not merely an absent file.
    write("OUTSIDE.cbl", callee);
    write("ELSEWHERE.cbl", callee);
    fs::create_directory(dir_ / "callees");
    fs::create_directory(dir_ / "callees" / "A");
    std::ofstream(dir_ / "callees" / "A" / "B.cbl", std::ios::binary) << callee;
    fs::create_symlink(dir_ / "ELSEWHERE.cbl", dir_ / "callees" / "LINKED.cbl");
    const fs::path program = write("CALLER.cbl",
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. CALLER.\n"
                                   "       DATA DIVISION.\n"
                                   "       WORKING-STORAGE SECTION.\n"
                                   "       01 WS-N PIC 9(4).\n"
                                   "       PROCEDURE DIVISION.\n"
                                   "           CALL '../OUTSIDE' USING WS-N.\n"
                                   "           CALL 'A/B' USING WS-N.\n"
                                   "           CALL 'LINKED' USING WS-N.\n"
                                   "           STOP RUN.\n");
    const RunResult r = run_trellan(
        {"gen-fixtures", program.string(), "--list-boundaries", "--callee-path", (dir_ / "callees").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    ASSERT_EQ(doc["boundaries"].size(), 3u) << r.out;
    // None of the three may be resolved, though each callee file exists and is readable.
    for (const Json& b : doc["boundaries"]) EXPECT_EQ(b["direction"], "BIDIRECTIONAL") << b.dump();
    // The same callee as a plain file of the directory is used.
    fs::remove(dir_ / "callees" / "LINKED.cbl");
    // The link had to be removed first, since opening it for writing would go through it into
    // ELSEWHERE.cbl and leave the link in place.
    std::ofstream(dir_ / "callees" / "LINKED.cbl", std::ios::binary) << callee;
    const Json found = Json::parse(run_trellan({"gen-fixtures", program.string(), "--list-boundaries",
                                                "--callee-path", (dir_ / "callees").string()})
                                       .out);
    // Boundaries are listed in source order, so index 2 is the CALL of LINKED. The text of the
    // callee is unchanged, so only the link can have caused the earlier result.
    EXPECT_EQ(found["boundaries"][2]["direction"], "IN");
}

// A target holding a NUL byte is never looked up: joined on, it would name
// the file of the text before the NUL. Nor does the byte reach a CSV name.
TEST_F(GenFixturesDir, ATargetHoldingNulIsNeverSearched) {
    fs::create_directory(dir_ / "callees");
    // The file has no extension on purpose: a path ending in "A", NUL and "B.cbl" would reach the
    // system as just "A", which is exactly this file.
    std::ofstream(dir_ / "callees" / "A", std::ios::binary) << "       IDENTIFICATION DIVISION.\n"
                                                              "       PROGRAM-ID. A.\n"
                                                              "       DATA DIVISION.\n"
                                                              "       LINKAGE SECTION.\n"
                                                              "       01 LK-N PIC 9(4).\n"
                                                              "       PROCEDURE DIVISION USING LK-N.\n"
                                                              "           MOVE 1 TO LK-N.\n"
                                                              "           GOBACK.\n";
    // Built by count and character, because a literal "\0" passed as a C string would end at once
    // and give an empty string.
    const std::string nul(1, '\0');
    const fs::path program = write("NULCALL.cbl",
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. NULCALL.\n"
                                   "       DATA DIVISION.\n"
                                   "       WORKING-STORAGE SECTION.\n"
                                   "       01 WS-N PIC 9(4).\n"
                                   "       PROCEDURE DIVISION.\n"
                                   "           CALL 'A" + nul + "B' USING WS-N.\n"
                                   "           CALL 'A' USING WS-N.\n"
                                   "           STOP RUN.\n");
    const std::string callees = (dir_ / "callees").string();
    const RunResult r = run_trellan({"gen-fixtures", program.string(), "--list-boundaries", "--callee-path", callees});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    ASSERT_EQ(doc["boundaries"].size(), 2u) << r.out;
    // The key keeps its full three characters, the NUL included, through the JSON output and back.
    EXPECT_EQ(doc["boundaries"][0]["key"], "A" + nul + "B");
    EXPECT_EQ(doc["boundaries"][0]["direction"], "BIDIRECTIONAL");
    EXPECT_EQ(doc["boundaries"][1]["key"], "A");
    // The plain target 'A' does find the file, which proves that it can be found and that the
    // other CALL was refused because of its name.
    EXPECT_EQ(doc["boundaries"][1]["direction"], "IN");

    const fs::path out = dir_ / "out";
    const RunResult csv = run_trellan({"gen-fixtures", program.string(), "--seed", "1", "--callee-path", callees,
                                       "--format", "csv-dir", "-o", out.string()});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The NUL is replaced by an underscore like any other character not allowed in a name, so the
    // two calls also get different files.
    EXPECT_EQ(names_in(out),
              (std::set<std::string>{"01_happy_path_CALL_A_B.csv", "01_happy_path_CALL_A.csv", "manifest.json"}));
}

// A record past the field cap of a layout ends the run with the layout's
// message, on the listing road as on the generation road.
TEST_F(GenFixturesDir, ARecordPastTheFieldCapIsALayoutMessage) {
    // The nested tables make 1000 times 1000, that is 1000000 elements, well over the limit of
    // 100000 named in the message.
    const fs::path program = write("CAP.cbl",
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. CAP.\n"
                                   "       ENVIRONMENT DIVISION.\n"
                                   "       INPUT-OUTPUT SECTION.\n"
                                   "       FILE-CONTROL.\n"
                                   "           SELECT IN-FILE ASSIGN TO 'IN'.\n"
                                   "       DATA DIVISION.\n"
                                   "       FILE SECTION.\n"
                                   "       FD IN-FILE.\n"
                                   "       01 IN-REC.\n"
                                   "          05 A OCCURS 1000 TIMES.\n"
                                   "             10 B OCCURS 1000 TIMES PIC X.\n"
                                   "       PROCEDURE DIVISION.\n"
                                   "       MAIN-PARA.\n"
                                   "           OPEN INPUT IN-FILE.\n"
                                   "           READ IN-FILE.\n"
                                   "           CLOSE IN-FILE.\n"
                                   "           STOP RUN.\n");
    // Three roads lead to the layout: the listing, the JSON bundle and the CSV directory. All of
    // them must give the same single message with status 1 and print nothing.
    for (const std::vector<std::string>& tail :
         {std::vector<std::string>{"--list-boundaries"}, std::vector<std::string>{"--scenarios", "all"},
          std::vector<std::string>{"--format", "csv-dir", "-o", (dir_ / "out").string()}}) {
        std::vector<std::string> words = {"gen-fixtures", program.string()};
        words.insert(words.end(), tail.begin(), tail.end());
        const RunResult r = run_trellan(words);
        EXPECT_EQ(r.status, 1) << tail[0];
        EXPECT_EQ(r.out, "") << tail[0];
        EXPECT_EQ(r.err, "error: IN-REC: the record yields more than 100000 fields, the most one record may have\n")
            << tail[0];
    }
    // The layout fails before any output is prepared, so the CSV run must not leave even an empty
    // directory.
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

// ---- the corpus -------------------------------------------------------------------

// The missed arms of a bundle whose reason is none of the documented kinds:
// "unsatisfiable: WHY", "unsupported: LINK" or "unreachable".
std::vector<std::string> reasons_without_kind(const Json& doc) {
    // Collects one "arm key: reason" entry for each offending arm, so a failed comparison with an
    // empty list shows every one of them at once.
    std::vector<std::string> out;
    // In happy mode the section is null and there are no arms to judge, hence an empty result.
    if (!doc["scenario_coverage"].is_object()) return out;
    for (const Json& d : doc["scenario_coverage"]["details"]) {
        if (d["status"] != "missed") continue;
        // A missing reason is replaced by "(none)", which fits no kind, so the arm is reported and
        // not passed over.
        const std::string reason = d["reason"].is_string() ? d["reason"].get<std::string>() : "(none)";
        bool kind = reason == "unreachable";
        // The prefix alone is not enough: "unsupported: " with nothing after it counts as having
        // no kind. "unreachable" on the other hand must be the entire reason.
        for (const std::string_view prefix : {"unsatisfiable: ", "unsupported: "})
            kind = kind || (reason.starts_with(prefix) && reason.size() > prefix.size());
        if (!kind) out.push_back(d["arm_key"].get<std::string>() + ": " + reason);
    }
    return out;
}

// The samples and the shop programs of the fixture chain: every missed
// arm says which kind of reason it has.
TEST(GenFixturesReasons, EveryMissedArmOfTheSamplesSaysItsKind) {
    std::vector<std::string> files;
    for (const std::string& dir : {kSamples, std::string(TRELLAN_TEST_DATA_DIR) + "/fixture_chain/programs"})
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".cbl") files.push_back(entry.path().string());
    // Directory order is not defined; sorting gives the programs a stable order from run to run.
    std::sort(files.begin(), files.end());
    // Guards against a pass over nothing or next to nothing, should the directories be moved or
    // emptied.
    ASSERT_GT(files.size(), 10u);
    std::size_t missed = 0;
    // The first callback gives the command lines for a file, the second judges their results.
    // There is one command per file, so its result is runs[0]. A failed ASSERT leaves only the
    // callback, not the test.
    trellan_test::for_each_program_run(
        files,
        [](const std::string& path) {
            return std::vector<std::vector<std::string>>{{"gen-fixtures", path, "--scenarios", "all", "--compact"}};
        },
        [&](const std::string& path, std::vector<RunResult>& runs) {
            ASSERT_EQ(runs[0].status, 0) << path << "\n" << runs[0].err;
            const Json doc = Json::parse(runs[0].out);
            missed += doc["scenario_coverage"]["missed"].get<std::size_t>();
            EXPECT_THAT(reasons_without_kind(doc), ElementsAre()) << path;
        });
    // If no arm at all were missed, the check of the reasons would have had nothing to look at.
    EXPECT_GT(missed, 0u);
}

// Runs every corpus program in the mode that generates most and allows two outcomes: a full
// bundle, or a clean refusal with status 1, empty stdout and a single error line.
TEST(GenFixturesCorpus, EveryProgramGetsItsBundleOrALayoutMessage) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t bundles = 0;
    trellan_test::for_each_program_run(
        files,
        [](const std::string& path) {
            return std::vector<std::vector<std::string>>{{"gen-fixtures", path, "--scenarios", "all", "--compact"}};
        },
        [&](const std::string& path, std::vector<RunResult>& runs) {
            const RunResult& r = runs[0];
            if (r.status == 0) {
                const Json doc = Json::parse(r.out);
                // The path must come back as it was passed, so that a bundle can be traced to its
                // program.
                EXPECT_EQ(doc["source_file"], path);
                EXPECT_TRUE(doc["scenario_coverage"].is_object()) << path;
                // Every missed arm says which kind of reason it has.
                EXPECT_THAT(reasons_without_kind(doc), ElementsAre()) << path;
                ++bundles;
                return;
            }
            // Any other status, such as that of a crash, is a failure here.
            EXPECT_EQ(r.status, 1) << path << "\n" << r.err;
            EXPECT_EQ(r.out, "") << path;
            EXPECT_THAT(r.err, StartsWith("error: ")) << path;
            // Exactly one newline means that the error is one line, with no warnings or further
            // text around it.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << path << "\n" << r.err;
        });
    // Since a refusal is an allowed outcome, a program that refused everything would pass the
    // checks above. More than half of the files must therefore give a bundle: with 5 files the
    // division gives 2, so at least 3.
    EXPECT_GT(bundles, files.size() / 2);
}

}  // namespace
