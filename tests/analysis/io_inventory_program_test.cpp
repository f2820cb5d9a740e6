// The I/O operation inventory on parsed programs: the fixture program's
// document against its golden file, and every program of the real-world
// corpus.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/dynamic_calls.h"
#include "analysis/io_inventory.h"
#include "corpus.h"
#include "models/statements/call.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;

// Ends in a slash, so a file name can be appended directly.
const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/";

// Binary mode keeps line ends as they are in the file, which matters for comparing whole documents
// and counting lines. A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each call parses the source again, so a test that changes nodes of its tree leaves the others
// unaffected. The parser is given the bare file name, without the directory.
parsers::ParseResult parse_fixture() {
    parsers::ParserOptions options;
    options.filename = "io_inventory.cbl";
    return parsers::parse_cobol(read_file(kDir + "io_inventory.cbl"), options);
}

TEST(IOInventoryFixtureTest, GoldenDocument) {
    const parsers::ParseResult result = parse_fixture();
    ASSERT_TRUE(result.ast) << result.errors_text();
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    // The golden file ends in a line feed that to_json does not write, so it is added here.
    const std::string document = IOInventoryAnalyzer().analyze(*result.ast).to_json(2) + "\n";
    const std::string expected = read_file(kDir + "io_inventory.json");
    // On a difference the whole document is written to the temporary directory, where it can be
    // compared with the golden file. The check below still fails the test.
    if (document != expected)
        std::ofstream(std::string(::testing::TempDir()) + "io_inventory.actual.json") << document;
    EXPECT_EQ(document, expected);
}

// The document of the fixture with `values` as the possible targets of its
// dynamic CALL: "possible_values" on that CALL's records only, right after
// "is_dynamic", and everything else as without them.
Json with_possible_values(const Json& without, const Json& values) {
    // Works on a copy, so the caller's document is left as it was.
    Json expected = without;
    std::size_t changed = 0;
    for (Json& op : expected["operations"]) {
        // The other records are checked too: the key must be missing from them, not merely empty.
        if (op["operation"] != "CALL WS-PGM") {
            EXPECT_FALSE(op["details"].contains("possible_values"));
            continue;
        }
        // The object is rebuilt key by key because the new key belongs in the middle. The callers
        // compare written text, in which the order of keys shows.
        Json details = Json::object();
        for (auto it = op["details"].begin(); it != op["details"].end(); ++it) {
            details[it.key()] = it.value();
            if (it.key() == "is_dynamic") details["possible_values"] = values;
        }
        op["details"] = std::move(details);
        ++changed;
    }
    // The one dynamic CALL of the fixture gives two records. The count also keeps the helper from
    // passing unnoticed when it finds nothing to change.
    EXPECT_EQ(changed, 2u);
    return expected;
}

// The inventory reads the values that the CALL target analysis leaves on the
// node, and never runs that analysis itself.
TEST(IOInventoryFixtureTest, PossibleValuesFromTheCallTargetAnalysis) {
    const parsers::ParseResult result = parse_fixture();
    ASSERT_TRUE(result.ast);
    // Has to be taken before the CALL target analysis runs, since that leaves its values on the
    // nodes of this same tree.
    const Json without = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    analysis::DynamicCallAnalyzer().analyze(*result.ast);
    const Json with = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    EXPECT_EQ(platform::write_json(with, 2), platform::write_json(with_possible_values(without, {"SUBPGM2"}), 2));
}

TEST(IOInventoryFixtureTest, PossibleValuesSetOnTheNode) {
    const parsers::ParseResult result = parse_fixture();
    ASSERT_TRUE(result.ast);
    const Json without = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    std::size_t dynamic_calls = 0;
    for (st::CobolStatement* stmt : *result.ast->get_all_statements())
        if (auto* call = dynamic_cast<st::CallStatement*>(stmt); call && call->is_dynamic) {
            // The names are deliberately not in sorted order, so the comparison also shows that
            // the inventory keeps the order found on the node.
            call->set_possible_values({"SUBPGM3", "SUBPGM2"});
            ++dynamic_calls;
        }
    // Makes sure that the loop above did set the values, and on one CALL only.
    ASSERT_EQ(dynamic_calls, 1u);
    const Json with = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    EXPECT_EQ(platform::write_json(with, 2),
              platform::write_json(with_possible_values(without, {"SUBPGM3", "SUBPGM2"}), 2));
}

// Small programs: the records named, each as (operation, direction,
// variables, target) in report order.
struct Brief {
    std::string operation;
    std::string direction;
    std::vector<std::string> variables;
    // Absent when no file could be named for the record, as with a WRITE of an item that belongs
    // to no FD.
    std::optional<std::string> target;
    bool operator==(const Brief&) const = default;
};

// Keeps the report's order and leaves out the line numbers and details, so the expected tables
// stay short.
std::vector<Brief> briefs(const IOLogReport& report) {
    std::vector<Brief> out;
    for (const IOOperation& op : report.operations) out.push_back({op.operation, op.direction, op.variables, op.target});
    return out;
}

// The text starts in column one and so needs the free-form option. Storage must end in a line
// feed, because PROCEDURE DIVISION follows it directly; statements need none. Contained programs
// go into tail, after the outer GOBACK. OUT-FILE has two records, so that a lookup must go past
// the first one.
std::string io_program(const std::string& storage, const std::string& statements, const std::string& tail = "") {
    return "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\n"
           "FILE-CONTROL.\n    SELECT IN-FILE ASSIGN TO 'IN' ORGANIZATION INDEXED\n"
           "        ACCESS DYNAMIC RECORD KEY IN-KEY.\n    SELECT OUT-FILE ASSIGN TO 'OUT'.\n"
           "DATA DIVISION.\nFILE SECTION.\nFD IN-FILE.\n01 IN-REC.\n 05 IN-KEY PIC X(4).\n 05 IN-DATA PIC X(8).\n"
           "FD OUT-FILE.\n01 OUT-REC PIC X(20).\n01 OUT-ALT PIC X(30).\nWORKING-STORAGE SECTION.\n"
           "01 WS-OUT PIC X(20).\n01 WS-DEPT PIC X(3).\n01 WS-NAME PIC X(20).\n" +
           storage + "PROCEDURE DIVISION.\nMAIN-PARA.\n" + statements + "\n    GOBACK.\n" + tail;
}

TEST(IOInventoryProgramTest, FileRecordsAndDeclaredCursors) {
    struct Case {
        std::string what;
        std::string storage;
        std::string statements;
        std::vector<Brief> records;
    };
    // The variable is the data that moves: with FROM it is WS-OUT, not the record, though the file
    // is still found through the record. Names keep the spelling of the source, so "out-rec" stays
    // in lower case while its target is OUT-FILE. Host variables lose their colon, and the target
    // of a DECLARE is the table it reads, but that of OPEN and FETCH is the cursor.
    const std::vector<Case> cases = {
        {"WRITE names the file whose FD holds its record", "", "    WRITE OUT-REC FROM WS-OUT.",
         {{"WRITE", "OUTPUT", {"WS-OUT"}, "OUT-FILE"}}},
        {"the second record of an FD", "", "    WRITE OUT-ALT.", {{"WRITE", "OUTPUT", {"OUT-ALT"}, "OUT-FILE"}}},
        {"a record qualified by its file", "", "    WRITE OUT-REC OF OUT-FILE.",
         {{"WRITE", "OUTPUT", {"OUT-REC OF OUT-FILE"}, "OUT-FILE"}}},
        {"a record in lower case", "", "    write out-rec.", {{"WRITE", "OUTPUT", {"out-rec"}, "OUT-FILE"}}},
        {"a record of no FD names no file", "", "    WRITE WS-OUT.", {{"WRITE", "OUTPUT", {"WS-OUT"}, std::nullopt}}},
        {"REWRITE names its file", "", "    REWRITE IN-REC.", {{"REWRITE", "OUTPUT", {"IN-REC"}, "IN-FILE"}}},
        {"START keeps its KEY data name", "", "    START IN-FILE KEY IS >= IN-KEY.",
         {{"START", "INPUT", {"IN-KEY"}, "IN-FILE"}}},
        {"START without KEY", "", "    START IN-FILE.", {{"START", "INPUT", {}, "IN-FILE"}}},
        {"a WORKING-STORAGE cursor gives its record before the PROCEDURE DIVISION's",
         "    EXEC SQL DECLARE C1 CURSOR FOR SELECT NAME FROM EMP WHERE DEPT = :WS-DEPT END-EXEC.\n",
         "    EXEC SQL OPEN C1 END-EXEC.\n    EXEC SQL FETCH C1 INTO :WS-NAME END-EXEC.",
         {{"DECLARE CURSOR", "INPUT", {"WS-DEPT"}, "EMP"},
          {"OPEN", "BIDIRECTIONAL", {}, "C1"},
          {"FETCH", "OUTPUT", {"WS-NAME"}, "C1"}}},
        {"a WORKING-STORAGE cursor without host variables",
         "    EXEC SQL DECLARE C2 CURSOR FOR SELECT NAME FROM DEPT END-EXEC.\n", "    CONTINUE.",
         {{"DECLARE CURSOR", "INPUT", {}, "DEPT"}}},
        {"other blocks of the DATA DIVISION give nothing", "    EXEC SQL INCLUDE SQLCA END-EXEC.\n", "    CONTINUE.",
         {}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure in this pass of the loop.
        SCOPED_TRACE(c.what);
        parsers::ParserOptions options;
        options.free_form = true;
        const parsers::ParseResult result = parsers::parse_cobol(io_program(c.storage, c.statements), options);
        ASSERT_TRUE(result.ast);
        EXPECT_EQ(briefs(IOInventoryAnalyzer().analyze(*result.ast)), c.records);
    }
}

// A contained program's records name the files of its own FDs; the file
// collector called on its own finds the FDs from the program above the
// statements.
TEST(IOInventoryProgramTest, ContainedProgramsAndTheCollectorOnItsOwn) {
    // Both END PROGRAM lines are needed: the first closes INNER, the second the outer program T
    // that io_program leaves open.
    const std::string inner =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. INNER.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\n"
        "FILE-CONTROL.\n    SELECT LOG-FILE ASSIGN TO 'LOG'.\nDATA DIVISION.\nFILE SECTION.\nFD LOG-FILE.\n"
        "01 LOG-REC PIC X(10).\nPROCEDURE DIVISION.\nP2.\n    WRITE LOG-REC.\n    GOBACK.\nEND PROGRAM INNER.\n"
        "END PROGRAM T.\n";
    parsers::ParserOptions options;
    options.free_form = true;
    const parsers::ParseResult result = parsers::parse_cobol(io_program("", "    WRITE OUT-REC.", inner), options);
    ASSERT_TRUE(result.ast);
    // The outer program's record comes first, then the contained one's, each with the file of its
    // own program.
    const std::vector<Brief> expected = {{"WRITE", "OUTPUT", {"OUT-REC"}, "OUT-FILE"},
                                         {"WRITE", "OUTPUT", {"LOG-REC"}, "LOG-FILE"}};
    EXPECT_EQ(briefs(IOInventoryAnalyzer().analyze(*result.ast)), expected);
    IOInventoryAnalyzer alone;
    // Called without analyze, so nothing has told this analyzer which program it is in. The result
    // must be the same as that of the full run above.
    alone._collect_file_io_operations(*result.ast->get_all_statements());
    EXPECT_EQ(briefs(IOLogReport("T", alone._operations)), expected);
}

TEST(IOInventoryCorpusTest, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    // An empty report supplies the category keys with numbers already in them, so the additions
    // below can read a value before they add to it.
    Json totals = IOLogReport("ALL").to_dict()["summary"]["by_category"];
    std::size_t analysed = 0;
    for (const std::string& file : files) {
        const std::string text = read_file(file);
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(text, options);
        // A program that gives no tree is passed over here; the check after the loop limits how
        // many may be.
        if (!result.ast) continue;
        ++analysed;
        const IOLogReport report = IOInventoryAnalyzer().analyze(*result.ast);
        const Json doc = report.to_dict();
        const Json& summary = doc["summary"];
        std::int64_t by_category = 0;
        for (auto it = summary["by_category"].begin(); it != summary["by_category"].end(); ++it) {
            by_category += it.value().get<std::int64_t>();
            totals[it.key()] = totals[it.key()].get<std::int64_t>() + it.value().get<std::int64_t>();
        }
        // The categories must add up to the total, so no operation is missed or counted twice. The
        // next check asks the same of the three directions.
        EXPECT_EQ(summary["total"].get<std::int64_t>(), by_category) << file;
        EXPECT_EQ(summary["total"].get<std::int64_t>(), summary["inputs"].get<std::int64_t>() +
                                                            summary["outputs"].get<std::int64_t>() +
                                                            summary["bidirectional"].get<std::int64_t>())
            << file;
        // Counted on the raw text, as the upper limit for the line numbers below.
        const auto lines = static_cast<std::int64_t>(platform::count_lines(text));
        for (const IOOperation& op : report.operations) {
            // An ASSERT, because the two checks after it read the value and need it to be there.
            ASSERT_TRUE(op.line.has_value()) << file << ": " << op.operation;
            EXPECT_GE(*op.line, 1) << file << ": " << op.operation;
            EXPECT_LE(*op.line, lines) << file << ": " << op.operation;
        }
        // Writing the report as text and reading it back must give the same document, so nothing
        // is lost or changed on the way.
        EXPECT_EQ(platform::read_json(report.to_json()), doc) << file;
    }
    // More than half of the files must have been analysed, for example at least 3 of 5. Otherwise
    // the loop could pass by skipping nearly everything.
    EXPECT_GT(analysed, files.size() / 2);
    // The corpus holds no EXEC SQL and no ENTRY statement.
    for (const char* category : {"CALL", "FILE-IO", "CONSOLE-IO"})
        EXPECT_GT(totals[category].get<std::int64_t>(), 0) << category;
}

}  // namespace
}  // namespace trellan::analysis
