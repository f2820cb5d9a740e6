// What docs/analysis-reports.md says of the documents, read back from the
// documents themselves: unused-variables' upward use, the order, names and
// OCCURS summary of data-items, the "size" of gen-data --describe beside
// the bytes of data-items, and the order of expand's copybooks.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
