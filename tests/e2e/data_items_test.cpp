// The data-items subcommand as a user runs it, on fixture programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using trellan::platform::Json;
using trellan_test::run_trellan;

// Runs the data-items subcommand on COBOL programs and checks the JSON document it prints: key
// order, offsets, lengths and the split between warnings and failures. Tests start the binary,
// parse its standard output and look items up by qualified name through item_named, while keys_of
// gives the order of the keys. The last part writes one program in two spellings and requires
// parse, data-items and unused-variables to treat a qualifier alike wherever its line breaks.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/data_items";

// Gives the keys in iteration order. The lists expected below are not alphabetical, so they hold
// only as long as Json keeps the order of the document.
std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

// Returns a reference into doc, so doc must outlive its use. When no item has the name, the
// failure is recorded without ending the test and the first item is returned to let the caller go
// on; with an empty list at(0) throws. The first match wins.
const Json& item_named(const Json& doc, const std::string& qualified_name) {
    for (const Json& i : doc.at("items"))
        if (i.at("qualified_name") == qualified_name) return i;
    ADD_FAILURE() << "no item " << qualified_name;
    return doc.at("items").at(0);
}

// Copies the whole file through the stream buffer, in binary mode, so that line ends and a final
// newline survive for an exact comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DataItems, DocumentKeysAndLayout) {
    const std::string file = kData + "/fixture.cbl";
    auto r = run_trellan({"data-items", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json d = Json::parse(r.out);
    // The order is part of the check: vectors are equal only when the same keys come in the same
    // places.
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"source_file", "program_id", "items", "unresolved"}));
    EXPECT_EQ(d["source_file"], file);
    EXPECT_EQ(d["program_id"], "LAYOUTP");
    EXPECT_EQ(d["unresolved"], Json::array());
    EXPECT_EQ(keys_of(d["items"][0]),
              (std::vector<std::string>{"name", "qualified_name", "level", "is_group", "picture", "usage",
                                        "byte_offset", "byte_length", "offset_ambiguous", "redefines_chain", "occurs",
                                        "condition_values", "parent_qualified_name"}));
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-ID")["byte_length"], 4);
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-ID")["usage"], "BINARY");
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-BALANCE")["byte_length"], 6);
    // The chain holds the plain name of the redefined item, not its qualified one.
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-SHORT")["redefines_chain"], Json::array({"CUST-NAME"}));
    // A condition name is an item of its own below the field it belongs to, with its values as a
    // list.
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-STATUS.CUST-CLOSED")["condition_values"], Json::array({"C", "X"}));
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-AMOUNTS")["byte_length"], 10);
    // The flag at 31 and 32, one slack byte, then the halfword on its boundary.
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-FLAG")["byte_offset"], 31);
    EXPECT_EQ(item_named(d, "CUSTOMER-REC.CUST-COUNT")["byte_offset"], 34);
    // The halfword at 34 takes bytes 34 and 35, so the record ends at 36 with the slack byte at 33
    // counted in.
    EXPECT_EQ(item_named(d, "CUSTOMER-REC")["byte_length"], 36);
    EXPECT_EQ(item_named(d, "WS-SWITCH")["level"], 77);
    // WORKING-STORAGE before LINKAGE.
    EXPECT_EQ(d["items"].back()["name"], "LK-AREA");
}

TEST(DataItems, CompactFormMatchesTheGoldenFile) {
    auto g = run_trellan({"data-items", "--compact", kData + "/fixture.cbl"});
    ASSERT_EQ(g.status, 0) << g.err;
    std::string want = read_file(kData + "/fixture.compact.json");
    const std::string marker = "@FILE@";
    // The path depends on where the sources lie, so the golden file holds a marker in its place.
    // If the marker is absent, find gives npos and replace throws, so an empty or unreadable
    // golden file cannot pass.
    want.replace(want.find(marker), marker.size(), kData + "/fixture.cbl");
    EXPECT_EQ(g.out, want);
}

TEST(DataItems, ProgramWithoutDataDivisionHasEmptyLists) {
    auto r = run_trellan({"data-items", kData + "/no_data.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    // The lists are present and empty, so a reader of the document needs no special case for a
    // program without data.
    EXPECT_EQ(d["items"], Json::array());
    EXPECT_EQ(d["unresolved"], Json::array());
}

TEST(DataItems, MissingProgramIdIsNull) {
    auto r = run_trellan({"data-items", kData + "/no_program_id.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    // The missing name is no error: null takes its place and the item is still listed.
    EXPECT_TRUE(d["program_id"].is_null());
    EXPECT_EQ(d["items"].size(), 1u);
}

TEST(DataItems, ProfilingComesLast) {
    auto r = run_trellan({"data-items", "--profile", kData + "/fixture.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    // Profiling adds one key at the end, and the keys before it keep their places.
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"source_file", "program_id", "items", "unresolved", "profiling"}));
}

TEST(DataItems, CopybookItemsAreLaidOutLikeTheProgramsOwn) {
    auto r = run_trellan({"data-items", kData + "/copybook_program.cbl", "--copybook-path", kData + "/copy"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    // Offsets count from the start of the including record, not of the copybook: PART-QTY takes
    // bytes 3 and 4, PART-NAME starts at 5, and the record ends at 11.
    EXPECT_EQ(item_named(d, "OWN-REC.PART-QTY")["byte_offset"], 3);
    EXPECT_EQ(item_named(d, "OWN-REC.PART-QTY")["byte_length"], 2);
    EXPECT_EQ(item_named(d, "OWN-REC.PART-NAME")["byte_offset"], 5);
    EXPECT_EQ(item_named(d, "OWN-REC")["byte_length"], 11);
}

TEST(DataItems, ParseErrorsWarnAndStillWriteTheDocument) {
    const std::string file = kData + "/with_errors.cbl";
    auto r = run_trellan({"data-items", file});
    // A parse with errors is still a success. The warning goes to standard error, so standard
    // output stays a document that can be parsed.
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.err, HasSubstr("warning: " + file + " parsed with "));
    EXPECT_THAT(r.err, HasSubstr(" error(s); analysis may be incomplete"));
    const Json d = Json::parse(r.out);
    EXPECT_EQ(item_named(d, "W-ONE")["byte_length"], 2);
}

TEST(DataItems, FailuresEndWithStatusOne) {
    const std::string missing = kData + "/missing.cbl";
    auto r = run_trellan({"data-items", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("error: File not found: " + missing));

    const std::string bad = ::testing::TempDir() + "/data_items_bad_utf8.cbl";
    {
        // The inner block closes the stream, so the bytes are written out before the program reads
        // the file.
        std::ofstream out(bad, std::ios::binary);
        // The bytes ff and fe occur in no valid UTF-8 text, so reading must fail before any
        // parsing.
        out << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. \xff\xfe.\n";
    }
    r = run_trellan({"data-items", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("error: Cannot read file (not valid UTF-8): " + bad));

    const std::string empty = ::testing::TempDir() + "/data_items_blank.cbl";
    {
        std::ofstream out(empty, std::ios::binary);
        // Only blanks and a newline: with nothing to parse the command fails, where a program with
        // some errors just gets a warning.
        out << "   \n";
    }
    r = run_trellan({"data-items", empty});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("error: Parse failed for " + empty));
}

}  // namespace

namespace {

// One program in two spellings: each qualifier of a DEPENDING ON object,
// a KEY name and both RENAMES names starts a line of its own, or stands on
// the clause's line.
std::string qualified_clauses(bool split) {
    // The split form puts a qualifier in column 19, behind 18 spaces, which is well inside the
    // area for statements in fixed format. The joined form uses a single space, so the two texts
    // differ in nothing but white space.
    const std::string b = split ? "\n                  " : " ";
    // V-LEN is declared in both WS-A and WS-B, so a lost qualifier would leave the DEPENDING ON
    // object ambiguous. The first qualifier is written "of" in lower case to show that the parse
    // gives it back in capitals. The DISPLAY statements use enough items that few names are left
    // for the unused list.
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. QUALIFS.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "       01  WS-A.\n"
           "           02  V-LEN     PIC 9(3) VALUE 5.\n"
           "           02  V-TEXT.\n"
           "               03  V-CHAR    PIC X OCCURS 0 TO 256 TIMES\n"
           "                   DEPENDING ON V-LEN" + b + "of WS-A.\n"
           "           02  V-AFTER   PIC X.\n"
           "       01  WS-B.\n"
           "           02  V-HOLD.\n"
           "               03  V-LEN PIC 9(3) VALUE 7.\n"
           "           02  V-ROW     OCCURS 1 TO 9 TIMES\n"
           "                   DEPENDING ON V-LEN" + b + "IN V-HOLD" + b + "OF WS-B.\n"
           "               03  V-CELL    PIC X(4).\n"
           "           02  V-SPARE   PIC X.\n"
           "       01  KEYED.\n"
           "           05  K-ENTRY   OCCURS 4 TIMES\n"
           "                   ASCENDING KEY IS K-ID" + b + "OF K-ENTRY\n"
           "                   DESCENDING KEY K-NAME" + b + "IN K-ENTRY" + b + "OF KEYED\n"
           "                   INDEXED BY K-IX.\n"
           "               10  K-ID      PIC 9(4).\n"
           "               10  K-NAME    PIC X(6).\n"
           "       01  RN-REC.\n"
           "           05  RN-A      PIC X(2).\n"
           "           05  RN-B      PIC X(3).\n"
           "       66  RN-ALIAS  RENAMES RN-A" + b + "OF RN-REC THRU RN-B" + b + "OF RN-REC.\n"
           "       PROCEDURE DIVISION.\n"
           "           DISPLAY V-CHAR (1) V-AFTER V-CELL OF WS-B (1)\n"
           "           DISPLAY K-ID (1) RN-ALIAS\n"
           "           STOP RUN.\n";
}

std::vector<std::string> unused_names(const std::string& file) {
    const auto r = run_trellan({"unused-variables", file, "--compact"});
    // EXPECT rather than ASSERT, since googletest's ASSERT macros can only be used in functions
    // that return void.
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> out;
    const Json doc = Json::parse(r.out);
    for (const Json& item : doc["hollin"]) out.push_back(item["name"].get<std::string>());
    return out;
}

}  // namespace

// Where the line breaks before a qualifier changes nothing: the parse keeps
// every qualified name whole and warns of nothing, and data-items and
// unused-variables give the documents of the one-line spelling.
TEST(DataItems, AQualifierThatStartsALineIsKept) {
    const std::string dir = ::testing::TempDir();
    const std::string split = dir + "/qualifs_split.cbl";
    const std::string joined = dir + "/qualifs_joined.cbl";
    std::ofstream(split, std::ios::binary) << qualified_clauses(true);
    std::ofstream(joined, std::ios::binary) << qualified_clauses(false);

    const auto parsed = run_trellan({"parse", split, "--errors", "--compact"});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(parsed.err, "");
    const Json doc = Json::parse(parsed.out);
    EXPECT_EQ(doc["warnings"], Json::array());
    std::vector<std::string> objects, keys, renames;
    // An explicit stack walks the tree without recursion. It holds pointers into doc, which stay
    // valid because doc is const and outlives the loop.
    std::vector<const Json*> stack{&doc["ast"]};
    while (!stack.empty()) {
        const Json& j = *stack.back();
        stack.pop_back();
        if (j.is_object()) {
            // The key can be present without a string value, so the type is checked before the
            // name is taken.
            if (j.contains("depending_on") && j["depending_on"].is_string())
                objects.push_back(j["depending_on"].get<std::string>());
            if (j.contains("key_clauses"))
                for (const Json& k : j["key_clauses"])
                    for (const Json& name : k["keys"]) keys.push_back(name.get<std::string>());
            // The one RENAMES clause of the program has a THRU, so both names are read as strings
            // without a check.
            if (j.contains("renames_from")) {
                renames.push_back(j["renames_from"].get<std::string>());
                renames.push_back(j["renames_through"].get<std::string>());
            }
        }
        // Children are pushed last to first, so they are popped first to last. The names are thus
        // collected in source order, on which the expected lists below rely.
        if (j.is_structured())
            for (auto it = j.rbegin(); it != j.rend(); ++it) stack.push_back(&*it);
    }
    EXPECT_EQ(objects, (std::vector<std::string>{"V-LEN OF WS-A", "V-LEN IN V-HOLD OF WS-B"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"K-ID OF K-ENTRY", "K-NAME IN K-ENTRY OF KEYED"}));
    EXPECT_EQ(renames, (std::vector<std::string>{"RN-A OF RN-REC", "RN-B OF RN-REC"}));

    const auto split_items = run_trellan({"data-items", split, "--compact"});
    const auto joined_items = run_trellan({"data-items", joined, "--compact"});
    ASSERT_EQ(split_items.status, 0) << split_items.err;
    const Json a = Json::parse(split_items.out);
    const Json b = Json::parse(joined_items.out);
    // Only the items are compared, because source_file differs between the two programs.
    EXPECT_EQ(a["items"], b["items"]);
    // The table of WS-A takes its maximum; what follows it has no fixed
    // place.
    EXPECT_EQ(item_named(a, "WS-A.V-TEXT.V-CHAR")["occurs"], Json::parse(R"({"min": 0, "max": 256})"));
    // V-AFTER follows a table of 0 to 256 entries in the same record, so its offset depends on
    // V-LEN at run time.
    EXPECT_EQ(item_named(a, "WS-A.V-AFTER")["offset_ambiguous"], true);
    // The same holds in WS-B, where V-ROW has 1 to 9 entries.
    EXPECT_EQ(item_named(a, "WS-B.V-SPARE")["offset_ambiguous"], true);

    // Equality alone would also hold if both spellings were wrong in the same way, so the exact
    // list is checked as well.
    EXPECT_EQ(unused_names(split), unused_names(joined));
    // A KEY name is no use of its item (only SEARCH ALL reads it).
    EXPECT_EQ(unused_names(split), (std::vector<std::string>{"V-SPARE", "K-NAME"}));
}
