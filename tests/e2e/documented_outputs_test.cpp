// What docs/analysis-reports.md and the README say of the documents, read
// back from the documents themselves: unused-variables' upward use, the
// order, names and OCCURS summary of data-items, the "size" of gen-data
// --describe beside the bytes of data-items and of --list-records, the
// order and depth of expand's copybooks, program-flow's nodes against
// dead-code's procedures (over the samples too; the dead-code corpus test
// checks the NIST programs), the limit of statement nesting, and the
// refusal of bytes that are not UTF-8.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::Json;
using trellan_test::RunResult;
using trellan_test::run_trellan;
using Names = std::vector<std::string>;

// A record the program clears whole and of which it names one field and
// one field of a group.
const char* const kCustomer =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. DOCCHECK.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  CUST-REC.\n"
    "           88  CUST-EMPTY VALUE SPACES.\n"
    "           05  CUST-ID      PIC 9(5).\n"
    "           05  CUST-NAME.\n"
    "               10  CUST-FIRST   PIC X(10).\n"
    "               10  CUST-LAST    PIC X(10).\n"
    "           05  CUST-BIN     PIC S9(4) COMP.\n"
    "           05  CUST-AMT     PIC S9(5)V99 COMP-3.\n"
    "           05  CUST-TAB     OCCURS 3 TIMES ASCENDING KEY CUST-K\n"
    "                            INDEXED BY CUST-IX.\n"
    "               10  CUST-K       PIC 9.\n"
    "           05  CUST-N       PIC 9.\n"
    "           05  CUST-VAR     OCCURS 1 TO 4 TIMES DEPENDING ON CUST-N.\n"
    "               10  CUST-V       PIC X(2).\n"
    "           05  CUST-STATUS  PIC X.\n"
    "               88  CUST-OPEN    VALUE 'O'.\n"
    "               88  CUST-CLOSED  VALUE 'C' 'X'.\n"
    "       PROCEDURE DIVISION.\n"
    "           MOVE SPACES TO CUST-REC\n"
    "           DISPLAY CUST-ID CUST-FIRST\n"
    "           STOP RUN.\n";

class DocumentedOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("trellan_docs_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    Json run_json(const std::vector<std::string>& words) {
        const RunResult r = run_trellan(words);
        EXPECT_EQ(r.status, 0) << r.err;
        return Json::parse(r.out);
    }
    fs::path dir_;
};

// Use flows upward only: the record cleared whole makes none of its fields
// used; a named field makes its group used.
TEST_F(DocumentedOutputs, UnusedVariablesUseFlowsUpwardOnly) {
    const Json doc = run_json({"unused-variables", write("cust.cbl", kCustomer), "--compact"});
    Names listed;
    for (const Json& item : doc["hollin"]) listed.push_back(item["name"].get<std::string>());
    EXPECT_EQ(listed, (Names{"CUST-LAST", "CUST-BIN", "CUST-AMT", "CUST-TAB", "CUST-K", "CUST-VAR", "CUST-V",
                             "CUST-STATUS"}));
    // CUST-N is the table's DEPENDING ON object; the record and the group
    // hold named fields.
    for (const char* used : {"CUST-REC", "CUST-NAME", "CUST-ID", "CUST-FIRST", "CUST-N"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), used), 0) << used;
    EXPECT_EQ(doc["summary"]["referenced_variables"].get<int>() + doc["summary"]["hollin"].get<int>(),
              doc["summary"]["total_variables"].get<int>());
}

// Record first with its level-88 names, then each group after its items,
// each level-88 name after its item; dotted qualified names, outermost
// first; "occurs" is {"min", "max"}; "condition_values" only on level 88;
// "byte_length" one occurrence.
TEST_F(DocumentedOutputs, DataItemsOrderNamesAndOccurs) {
    const Json doc = run_json({"data-items", write("cust.cbl", kCustomer), "--compact"});
    Names order;
    for (const Json& item : doc["items"]) order.push_back(item["qualified_name"].get<std::string>());
    EXPECT_EQ(order, (Names{"CUST-REC", "CUST-REC.CUST-EMPTY", "CUST-REC.CUST-ID", "CUST-REC.CUST-NAME.CUST-FIRST",
                            "CUST-REC.CUST-NAME.CUST-LAST", "CUST-REC.CUST-NAME", "CUST-REC.CUST-BIN",
                            "CUST-REC.CUST-AMT", "CUST-REC.CUST-TAB.CUST-K", "CUST-REC.CUST-TAB", "CUST-REC.CUST-N",
                            "CUST-REC.CUST-VAR.CUST-V", "CUST-REC.CUST-VAR", "CUST-REC.CUST-STATUS",
                            "CUST-REC.CUST-STATUS.CUST-OPEN", "CUST-REC.CUST-STATUS.CUST-CLOSED"}));
    for (const Json& item : doc["items"]) {
        const std::string name = item["qualified_name"].get<std::string>();
        SCOPED_TRACE(name);
        if (item["level"] == 88) {
            EXPECT_FALSE(item["condition_values"].empty());
            EXPECT_EQ(item["occurs"], nullptr);
        } else {
            EXPECT_EQ(item["condition_values"], Json::array());
        }
        if (name == "CUST-REC.CUST-TAB") {
            EXPECT_EQ(item["occurs"], Json::parse(R"({"min": 3, "max": 3})"));
            EXPECT_EQ(item["byte_length"], 1);  // one occurrence
        } else if (name == "CUST-REC.CUST-VAR") {
            EXPECT_EQ(item["occurs"], Json::parse(R"({"min": 1, "max": 4})"));
            EXPECT_EQ(item["byte_length"], 2);
        } else if (item["level"] != 88) {
            EXPECT_EQ(item["occurs"], nullptr);
        }
    }
    EXPECT_EQ(doc["items"][14]["condition_values"], Json::array({"O"}));
    EXPECT_EQ(doc["items"][15]["condition_values"], Json::array({"C", "X"}));
    // What follows the DEPENDING ON table has no fixed offset.
    EXPECT_EQ(doc["items"][13]["offset_ambiguous"], true);
    EXPECT_EQ(doc["items"][13]["byte_offset"], nullptr);
}

// "size" is the DISPLAY width; the bytes are data-items' "byte_length" of
// the item of the same qualified name.
TEST_F(DocumentedOutputs, GenDataSizeIsTheDisplayWidthAndDataItemsHasTheBytes) {
    const std::string program = write("cust.cbl", kCustomer);
    const Json described = run_json({"gen-data", program, "--describe", "-n", "1", "--seed", "1", "--compact"});
    const Json items = run_json({"data-items", program, "--compact"});
    auto byte_length = [&](const std::string& qualified) {
        for (const Json& item : items["items"])
            if (item["qualified_name"] == qualified) return item["byte_length"].get<int>();
        ADD_FAILURE() << "no item " << qualified;
        return -1;
    };
    struct Expect {
        const char* qualified;
        int size;
        int bytes;
    };
    const std::vector<Expect> expected = {
        {"CUST-REC.CUST-ID", 5, 5}, {"CUST-REC.CUST-BIN", 4, 2}, {"CUST-REC.CUST-AMT", 7, 4}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.qualified);
        bool found = false;
        for (const Json& field : described["fields"]) {
            if (field["qualified_name"] != e.qualified) continue;
            found = true;
            EXPECT_EQ(field["size"], e.size);
            EXPECT_FALSE(field.contains("byte_length"));
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(byte_length(e.qualified), e.bytes);
    }
}

// The COPY statements of one text are expanded from the last to the first,
// each copybook's own right after it.
TEST_F(DocumentedOutputs, ExpandListsTheCopybooksInTheOrderRead) {
    write("cb/CC.cpy", "       01  C-REC PIC X.\n");
    write("cb/AA.cpy", "       01  A-REC PIC X.\n       COPY BB.\n");
    write("cb/BB.cpy", "       01  B-REC PIC X.\n");
    const std::string program = write("prog.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. ORDERS.\n"
                                      "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                                      "       COPY CC.\n       COPY AA.\n       PROCEDURE DIVISION.\n"
                                      "           STOP RUN.\n");
    const std::string cb = (dir_ / "cb").string();
    const Json doc = run_json({"expand", program, "--copybook-path", cb, "--compact"});
    EXPECT_EQ(doc["included_copybooks"], Json::array({cb + "/AA.cpy", cb + "/BB.cpy", cb + "/CC.cpy"}));
    // A copybook met twice is listed once.
    const std::string twice = write("twice.cbl",
                                    "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. TWICE.\n"
                                    "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                                    "       COPY BB.\n       COPY AA.\n       PROCEDURE DIVISION.\n"
                                    "           STOP RUN.\n");
    EXPECT_EQ(run_json({"expand", twice, "--copybook-path", cb, "--compact"})["included_copybooks"],
              Json::array({cb + "/AA.cpy", cb + "/BB.cpy"}));
}

// The copybooks nest as deep as the chain of members read: 0 with none, 1
// for a member that holds no COPY, one more for each member a member copies.
TEST_F(DocumentedOutputs, ExpandMaxDepthIsHowDeepTheCopybooksNest) {
    write("cb/LEAF.cpy", "       01  L-REC PIC X.\n");
    write("cb/MID.cpy", "       01  M-REC PIC X.\n       COPY LEAF.\n");
    write("cb/TOP.cpy", "       01  T-REC PIC X.\n       COPY MID.\n");
    const std::string cb = (dir_ / "cb").string();
    struct Case {
        const char* copies;  // the program's COPY statements
        int depth;
        std::size_t files;
    };
    for (const Case& c : {Case{"", 0, 0}, Case{"       COPY LEAF.\n", 1, 1}, Case{"       COPY MID.\n", 2, 2},
                          Case{"       COPY TOP.\n", 3, 3}, Case{"       COPY LEAF.\n       COPY TOP.\n", 3, 3},
                          Case{"       COPY LEAF.\n       COPY MID.\n", 2, 2}}) {
        SCOPED_TRACE(c.copies);
        const std::string program = write("depth.cbl", std::string("       IDENTIFICATION DIVISION.\n"
                                                                   "       PROGRAM-ID. DEPTH.\n"
                                                                   "       DATA DIVISION.\n"
                                                                   "       WORKING-STORAGE SECTION.\n") +
                                                           c.copies + "       PROCEDURE DIVISION.\n           STOP RUN.\n");
        const Json doc = run_json({"expand", program, "--copybook-path", cb, "--compact"});
        EXPECT_EQ(doc["max_depth_reached"], c.depth);
        EXPECT_EQ(doc["included_copybooks"].size(), c.files);
        EXPECT_EQ(doc["statistics"]["file_count"], static_cast<int>(c.files) + 1);
    }
}

// --list-records: every level-01 and level-77 record in source order, a
// REDEFINES record too, "size" its bytes (data-items' "byte_length" of the
// record), not the display widths of --describe.
TEST_F(DocumentedOutputs, GenDataListRecordsSizeIsTheRecordsBytes) {
    const std::string program = write("recs.cbl",
                                      "       IDENTIFICATION DIVISION.\n"
                                      "       PROGRAM-ID. RECS.\n"
                                      "       DATA DIVISION.\n"
                                      "       WORKING-STORAGE SECTION.\n"
                                      "       01  PAY-REC.\n"
                                      "           05  PAY-ID     PIC 9(5).\n"
                                      "           05  PAY-BIN    PIC S9(4) COMP.\n"
                                      "           05  PAY-AMT    PIC S9(5)V99 COMP-3.\n"
                                      "           05  PAY-TAB    PIC X(3) OCCURS 2.\n"
                                      "           05  PAY-N      PIC 9.\n"
                                      "           05  PAY-VAR    PIC X(2) OCCURS 1 TO 4 DEPENDING ON PAY-N.\n"
                                      "       01  ALT-REC REDEFINES PAY-REC PIC X(10).\n"
                                      "       77  LONE       PIC S9(9) BINARY.\n"
                                      "       PROCEDURE DIVISION.\n"
                                      "           STOP RUN.\n");
    const Json listed = run_json({"gen-data", program, "--list-records", "--compact"});
    EXPECT_EQ(listed["source_file"], program);
    const Json expected = Json::parse(R"([{"name": "PAY-REC", "level": 1, "size": 26},
                                          {"name": "ALT-REC", "level": 1, "size": 10},
                                          {"name": "LONE", "level": 77, "size": 4}])");
    EXPECT_EQ(listed["records"], expected);
    const Json items = run_json({"data-items", program, "--compact"});
    for (const Json& record : listed["records"]) {
        SCOPED_TRACE(record["name"].get<std::string>());
        bool found = false;
        for (const Json& item : items["items"])
            if (item["qualified_name"] == record["name"]) {
                found = true;
                EXPECT_EQ(item["byte_length"], record["size"]);
            }
        EXPECT_TRUE(found);
    }
    // The display widths of --describe add up to more: 5 + 4 + 7 + 3 + 3 + 1
    // + 2 * 4.
    const Json described = run_json({"gen-data", program, "--describe", "-n", "1", "--seed", "1", "--compact"});
    int widths = 0;
    for (const Json& field : described["fields"]) widths += field["size"].get<int>();
    EXPECT_EQ(widths, 31);
}

// program-flow has one node per procedure that dead-code counts, and one
// more, "PROCEDURE DIVISION" ahead of them, when statements come before the
// first paragraph or section.
void expect_nodes_are_the_procedures(const std::string& file, const RunResult& dead, const RunResult& flow,
                                     bool* head = nullptr) {
    ASSERT_EQ(dead.status, 0) << file << ": " << dead.err;
    ASSERT_EQ(flow.status, 0) << file << ": " << flow.err;
    const Json procedures = Json::parse(dead.out)["summary"]["total_procedures"];
    const Json graph = Json::parse(flow.out);
    const Json& nodes = graph["nodes"];
    const bool has_head = !nodes.empty() && nodes[0]["name"] == "PROCEDURE DIVISION";
    for (std::size_t i = 1; i < nodes.size(); ++i) EXPECT_NE(nodes[i]["name"], "PROCEDURE DIVISION") << file;
    EXPECT_EQ(graph["summary"]["total_nodes"], static_cast<int>(nodes.size())) << file;
    EXPECT_EQ(graph["summary"]["total_nodes"].get<int>(), procedures.get<int>() + (has_head ? 1 : 0)) << file;
    if (head) *head = has_head;
}

TEST_F(DocumentedOutputs, ProgramFlowNodesAreDeadCodesProceduresAndTheDivisionHead) {
    const std::string head = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NODES.\n       PROCEDURE DIVISION.\n";
    struct Case {
        const char* what;
        std::string body;
        bool head;
    };
    const std::vector<Case> cases = {
        {"statements before the first paragraph",
         "           PERFORM P1\n           STOP RUN.\n       P1.\n           DISPLAY 'P1'.\n       P2.\n"
         "           DISPLAY 'P2'.\n",
         true},
        {"statements before the first section",
         "           PERFORM S1\n           STOP RUN.\n       S1 SECTION.\n       S1-P.\n           DISPLAY 'S1'.\n",
         true},
        {"statements and no procedure", "           DISPLAY 'X'\n           STOP RUN.\n", true},
        {"a paragraph first", "       P1.\n           STOP RUN.\n       P2.\n           DISPLAY 'P2'.\n", false},
        {"declaratives first",
         "       DECLARATIVES.\n       D1 SECTION.\n           USE AFTER ERROR PROCEDURE ON INPUT.\n"
         "       D1-P.\n           DISPLAY 'E'.\n       END DECLARATIVES.\n       M SECTION.\n       M1.\n"
         "           STOP RUN.\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = write("nodes.cbl", head + c.body);
        const RunResult dead = run_trellan({"dead-code", program, "--compact"});
        const RunResult flow = run_trellan({"program-flow", program, "--compact"});
        bool has_head = false;
        expect_nodes_are_the_procedures(program, dead, flow, &has_head);
        EXPECT_EQ(has_head, c.head);
    }
}

// The corpus programs are checked by the dead-code corpus test, which runs
// both commands on each of them already; here the samples.
TEST_F(DocumentedOutputs, ProgramFlowNodesOverTheSamples) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TRELLAN_SOURCE_DIR) / "samples"))
        if (e.path().extension() == ".cbl") files.push_back(e.path().string());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        expect_nodes_are_the_procedures(file, trellan_test::run_trellan({"dead-code", "--compact", file}),
                                        trellan_test::run_trellan({"program-flow", "--compact", file}));
}

// Statements nest up to 999 deep; the ones inside 1,000 are left out, the
// first of them named by the parse error.
std::string nested_ifs(int depth) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DEEP.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  X PIC 9.\n       PROCEDURE DIVISION.\n       P1.\n";
    for (int i = 0; i < depth; ++i) text += "           IF X = 1\n";
    text += "           DISPLAY 'D'\n           DISPLAY 'E'\n";
    for (int i = 0; i < depth; ++i) text += "           END-IF\n";
    return text + "           DISPLAY 'F'\n           STOP RUN.\n";
}

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST_F(DocumentedOutputs, StatementNestingStopsAtAThousandLevels) {
    const std::string within = write("within.cbl", nested_ifs(999));
    const RunResult ok = run_trellan({"parse", within, "--errors", "--compact"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_THAT(ok.out, ::testing::HasSubstr("\"errors\": []"));
    EXPECT_EQ(count_of(run_trellan({"parse", within, "--find-type", "DisplayStatement", "--compact"}).out,
                       "\"statement_type\": \"DISPLAY\""),
              3u);

    // The two DISPLAY statements inside the thousandth IF, on lines 1008
    // and 1009, start in column 12.
    const std::string beyond = write("beyond.cbl", nested_ifs(1000));
    const RunResult deep = run_trellan({"parse", beyond, "--errors", "--compact"});
    EXPECT_EQ(deep.status, 2);
    EXPECT_EQ(count_of(deep.out, "nesting too deep"), 1u);
    EXPECT_THAT(deep.out, ::testing::HasSubstr("\"errors\": [\"statement nesting too deep at line 1008, column 12\"]"));
    const RunResult found = run_trellan({"parse", beyond, "--find-type", "DisplayStatement", "--compact"});
    EXPECT_EQ(count_of(found.out, "\"statement_type\": \"DISPLAY\""), 1u);
    EXPECT_THAT(found.out, ::testing::HasSubstr("\"line\": 2010"));
    const RunResult fast = run_trellan({"parse", beyond, "--error-recovery", "fail-fast"});
    EXPECT_EQ(fast.status, 1);
    EXPECT_EQ(fast.out, "");
    EXPECT_EQ(fast.err, "error: Parse failed for " + beyond + "\nstatement nesting too deep at line 1008, column 12\n");
}

// A source that is not valid UTF-8 is refused alike by every subcommand,
// gen-fixtures among them, until its encoding is named.
TEST_F(DocumentedOutputs, EverySubcommandRefusesBytesThatAreNotUtf8) {
    const std::string program = write("latin.cbl",
                                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LATIN.\n"
                                      "       PROCEDURE DIVISION.\n           DISPLAY 'caf\xe9'.\n           STOP RUN.\n");
    const RunResult parse = run_trellan({"parse", program});
    EXPECT_EQ(parse.status, 1);
    EXPECT_THAT(parse.err, ::testing::HasSubstr("not valid UTF-8"));
    EXPECT_THAT(parse.err, ::testing::HasSubstr("--encoding"));
    for (const char* sub : {"tokenize", "preprocess", "expand", "gen-data", "gen-fixtures", "analyze", "dead-code",
                            "recursion-check", "complexity", "health", "language-env", "ims-dli", "unused-variables",
                            "program-flow", "data-items", "io-sequence", "linkage-check", "move-type-check"}) {
        SCOPED_TRACE(sub);
        const RunResult r = run_trellan({sub, program});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, parse.err);
    }
    const RunResult named = run_trellan({"gen-fixtures", program, "--encoding", "latin-1", "--compact"});
    EXPECT_EQ(named.status, 0) << named.err;
}

}  // namespace
