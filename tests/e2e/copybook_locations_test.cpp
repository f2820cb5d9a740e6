// Locations and messages of a parse with copybooks name the file and line
// where the text really is, through the real `trellan parse`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using trellan::platform::Json;
using trellan_test::run_trellan;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/origins";
const std::string kProgram = kData + "/program.cbl";
const std::string kCopy = kData + "/copy";

// The first object of the document (depth first) that `match` accepts.
const Json* find_node(const Json& j, const std::function<bool(const Json&)>& match) {
    if (j.is_object()) {
        if (match(j)) return &j;
        // Object members are walked with an iterator because only their values are searched.
        // Strings, numbers and nulls match neither branch and end in nullptr.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (const Json* hit = find_node(it.value(), match)) return hit;
    } else if (j.is_array()) {
        for (const Json& e : j)
            if (const Json* hit = find_node(e, match)) return hit;
    }
    return nullptr;
}

// The first named object that also has a "location". Objects that carry only the name are passed
// over, since the tests read the location next. A name that occurs twice, such as a record copied
// into two programs, gives the first occurrence only.
const Json* item(const Json& doc, const std::string& name) {
    return find_node(doc, [&](const Json& o) {
        auto n = o.find("name");
        return n != o.end() && n->is_string() && *n == name && o.contains("location");
    });
}

// The first statement of the given type in document order, or nullptr. Later statements of the
// same type can't be reached through this helper, so a fixture that gains an earlier MOVE, ADD or
// STOP changes what the tests look at.
const Json* statement(const Json& doc, const std::string& type) {
    return find_node(doc, [&](const Json& o) {
        auto n = o.find("statement_type");
        return n != o.end() && n->is_string() && *n == type;
    });
}

// Parses the fixture program with its copybook directory and any further options. Only status 1
// counts as a failure here: the fixture copies in a faulty statement, and a run that ends with
// status 2 still prints a document. `raw` is filled before the output is parsed and gives the
// caller the status and the plain text.
Json parse_fixture(const std::vector<std::string>& extra, trellan_test::RunResult* raw = nullptr) {
    std::vector<std::string> args = {"parse", kProgram, "--copybook-path", kCopy};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = run_trellan(args);
    EXPECT_NE(r.status, 1) << r.err;
    if (raw) *raw = r;
    return Json::parse(r.out);
}

TEST(CopybookLocations, NodesNameTheirFileAndLine) {
    const Json doc = parse_fixture({});
    struct Case {
        std::string name;
        std::string file;  // empty: the program file's own text
        int line;
    };
    const std::vector<Case> cases = {
        {"CUST-RECORD", "CUSTREC.cpy", 1},
        {"CUST-ID", "CUSTREC.cpy", 2},
        {"CUST-ADDR", "ADDRREC.cpy", 1},  // the nested copybook
        {"CUST-CITY", "ADDRREC.cpy", 3},
        {"CUST-NAME", "CUSTREC.cpy", 4},  // after the nested COPY
        {"WS-LINES", "LINES.cpy", 1},
        {"EXTRA-A", "LINES.cpy", 2},  // REPLACING turned line 2 into two lines
        {"EXTRA-B", "LINES.cpy", 2},
        {"LINES-END", "LINES.cpy", 3},
        {"WS-TOTAL", "", 9},  // after a COPY statement of three lines
    };
    for (const Case& c : cases) {
        const Json* node = item(doc, c.name);
        // An assertion, not an expectation, because the pointer is dereferenced on the next line.
        ASSERT_NE(node, nullptr) << c.name;
        const Json& loc = (*node)["location"];
        EXPECT_EQ(loc["line"], c.line) << c.name << ": " << loc.dump();
        // Text of the program file itself is marked by the absence of the "file" key, not by the
        // program's name.
        if (c.file.empty()) {
            EXPECT_FALSE(loc.contains("file")) << c.name << ": " << loc.dump();
        } else {
            // The path is the directory as given on the command line, a slash and the copybook's
            // file name.
            EXPECT_EQ(loc["file"], kCopy + "/" + c.file) << c.name;
        }
    }
    struct StatementCase {
        std::string type;
        std::string file;
        int line;
        int column;
    };
    // Statements are checked for their column too: 12 in each case, whether the text comes from a
    // copybook or from the program.
    for (const StatementCase& c : std::vector<StatementCase>{{"MOVE", "BADSTMT.cpy", 1, 12},
                                                             {"ADD", "", 13, 12},  // after the last COPY
                                                             {"STOP", "", 14, 12}}) {
        const Json* node = statement(doc, c.type);
        ASSERT_NE(node, nullptr) << c.type;
        const Json& loc = (*node)["location"];
        EXPECT_EQ(loc["line"], c.line) << c.type << ": " << loc.dump();
        EXPECT_EQ(loc["column"], c.column) << c.type << ": " << loc.dump();
        // Comparing two truth values covers both mistakes: a copybook statement without "file",
        // and a program statement that has one.
        EXPECT_EQ(loc.contains("file"), !c.file.empty()) << c.type << ": " << loc.dump();
        if (!c.file.empty()) {
            EXPECT_EQ(loc["file"], kCopy + "/" + c.file);
        }
    }
}

// Searches the raw output, because looking up keys in a parsed document says nothing about their
// order.
TEST(CopybookLocations, FileComesAfterLength) {
    auto r = run_trellan({"parse", kProgram, "--copybook-path", kCopy, "--compact"});
    // The searched text ends with the closing brace, so "file" must be the last key of the
    // location as well as follow "length". The path is spliced in between two raw strings, the
    // first of which ends with the quote that opens it.
    EXPECT_THAT(r.out, HasSubstr(R"("location": {"line": 1, "column": 12, "length": 1, "file": ")" + kCopy +
                                 R"(/BADSTMT.cpy"})"));
}

// With --errors the messages are part of the document and the run ends with status 2.
TEST(CopybookLocations, AnErrorInACopybookNamesItsFileAndLine) {
    trellan_test::RunResult raw;
    const Json doc = parse_fixture({"--errors"}, &raw);
    EXPECT_EQ(raw.status, 2);
    bool found = false;
    for (const Json& e : doc["errors"])
        if (e.get<std::string>().find("at line 2 of " + kCopy + "/BADSTMT.cpy") != std::string::npos) found = true;
    EXPECT_TRUE(found) << doc["errors"].dump();
}

TEST(CopybookLocations, ARelativeCopybookDirectoryStaysRelative) {
    trellan_test::ScratchDir dir;
    dir.write("copy/REC.cpy", "       01  REC-A PIC X.\n       01  REC-B PIC X.\n");
    const std::string p = dir.write("p.cbl",
                                    "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. REL.\n"
                                    "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n       COPY REC.\n"
                                    "       01  AFTER-COPY PIC X.\n");
    // The binary runs in this process's directory: give the copybook
    // directory relative to it.
    const std::string rel = std::filesystem::relative(dir.at("copy")).string();
    auto r = run_trellan({"parse", p, "--copybook-path", rel});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    const Json* b = item(doc, "REC-B");
    ASSERT_NE(b, nullptr);
    // The directory is repeated as it was given, not turned into an absolute path.
    EXPECT_EQ((*b)["location"]["file"], rel + "/REC.cpy");
    EXPECT_EQ((*b)["location"]["line"], 2);
    EXPECT_EQ((*item(doc, "AFTER-COPY"))["location"]["line"], 6);
}

TEST(CopybookLocations, ContainedAndConsecutiveProgramsMapThroughOneTable) {
    trellan_test::ScratchDir dir;
    // Three lines replace each one-line COPY, so the expanded text gains two lines per COPY.
    // NESTED-X moves from 12 to 14 and NEXT-X, after the second COPY, from 22 to 26. The expected
    // values below are the numbers before that shift, as the comments beside the source count
    // them.
    dir.write("copy/INNER.cpy", "       01  INNER-A PIC X.\n       01  INNER-B PIC X.\n       01  INNER-C PIC X.\n");
    const std::string p = dir.write(
        "p.cbl",
        "       IDENTIFICATION DIVISION.\n"       // 1
        "       PROGRAM-ID. OUTER.\n"             // 2
        "       DATA DIVISION.\n"                 // 3
        "       WORKING-STORAGE SECTION.\n"       // 4
        "       COPY INNER.\n"                    // 5
        "       PROCEDURE DIVISION.\n"            // 6
        "           DISPLAY INNER-A.\n"           // 7
        "       IDENTIFICATION DIVISION.\n"       // 8
        "       PROGRAM-ID. NESTED.\n"            // 9
        "       DATA DIVISION.\n"                 // 10
        "       WORKING-STORAGE SECTION.\n"       // 11
        "       01  NESTED-X PIC X.\n"            // 12
        "       PROCEDURE DIVISION.\n"            // 13
        "           DISPLAY NESTED-X.\n"          // 14
        "       END PROGRAM NESTED.\n"            // 15
        "       END PROGRAM OUTER.\n"             // 16
        "       IDENTIFICATION DIVISION.\n"       // 17
        "       PROGRAM-ID. NEXT-ONE.\n"          // 18
        "       DATA DIVISION.\n"                 // 19
        "       WORKING-STORAGE SECTION.\n"       // 20
        "       COPY INNER.\n"                    // 21
        "       01  NEXT-X PIC X.\n"              // 22
        "       END PROGRAM NEXT-ONE.\n");        // 23
    auto r = run_trellan({"parse", p, "--copybook-path", dir.at("copy")});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ((*item(doc, "NESTED-X"))["location"]["line"], 12);
    EXPECT_FALSE((*item(doc, "NESTED-X"))["location"].contains("file"));
    EXPECT_EQ((*item(doc, "NEXT-X"))["location"]["line"], 22);
    // INNER-C is copied into both OUTER and NEXT-ONE; this is the first one found.
    const Json* c = item(doc, "INNER-C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["location"]["line"], 3);
    EXPECT_EQ((*c)["location"]["file"], dir.at("copy") + "/INNER.cpy");
    // Programs are found by "program_name", as `item` looks only at "name".
    const Json* nested = find_node(doc, [](const Json& o) {
        auto n = o.find("program_name");
        return n != o.end() && *n == "NESTED";
    });
    ASSERT_NE(nested, nullptr);
    // A program's location is its IDENTIFICATION DIVISION line, not the PROGRAM-ID line after it:
    // 8 and not 9 here, 17 and not 18 for NEXT-ONE below.
    EXPECT_EQ((*nested)["location"]["line"], 8);
    const Json* next = find_node(doc, [](const Json& o) {
        auto n = o.find("program_name");
        return n != o.end() && *n == "NEXT-ONE";
    });
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["location"]["line"], 17);
}

TEST(CopybookLocations, WithoutCopiesTheDocumentIsUnchanged) {
    // A program without COPY statements gives the same bytes with and
    // without --copybook-path, and the fixture without it names no file.
    const std::string plain = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks/program.expanded.cbl";
    auto a = run_trellan({"parse", plain, "--compact"});
    auto b = run_trellan({"parse", plain, "--compact", "--copybook-path", kCopy});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    auto c = run_trellan({"parse", kProgram, "--compact"});
    // Looks for the key with its quotes anywhere in the output, so no node of any kind may name a
    // file.
    EXPECT_THAT(c.out, ::testing::Not(HasSubstr("\"file\"")));
    const Json doc = Json::parse(c.out);
    EXPECT_EQ((*statement(doc, "ADD"))["location"]["line"], 13);
}

}  // namespace
