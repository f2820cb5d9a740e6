// How `trellan parse` keeps a literal's text in every node that holds one
// (a MOVE source, a comparison, a WHEN selector, a VALUE clause): a typed
// literal keeps its prefix, so that a hexadecimal literal is never read as
// the text of its digits; and what the readers make of them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

using trellan::platform::Json;
using trellan_test::run_trellan;
using trellan_test::TempDir;

std::string program(const std::string& literal, const std::string& value_literal) {
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. LITS.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "       01 W-A PIC X(8) VALUE " + value_literal + ".\n"
           "       01 W-K PIC 9.\n"
           "       PROCEDURE DIVISION.\n"
           "           MOVE " + literal + " TO W-A.\n"
           "           IF W-A = " + literal + "\n"
           "               MOVE 1 TO W-K\n"
           "           END-IF.\n"
           "           EVALUATE W-A\n"
           "               WHEN " + literal + " MOVE 2 TO W-K\n"
           "           END-EVALUATE.\n"
           "           STOP RUN.\n";
}

// The first object of `doc` (depth first) whose `key` is `value`.
const Json* find(const Json& doc, const std::string& key, const std::string& value) {
    if (doc.is_object()) {
        if (doc.contains(key) && doc[key].is_string() && doc[key].get<std::string>() == value) return &doc;
        for (const auto& [k, v] : doc.items())
            if (const Json* hit = find(v, key, value)) return hit;
    } else if (doc.is_array()) {
        for (const Json& v : doc)
            if (const Json* hit = find(v, key, value)) return hit;
    }
    return nullptr;
}

struct LiteralCase {
    std::string written;   // in the procedure
    std::string operand;   // a MOVE source and a comparison operand
    std::string selector;  // the WHEN selector's value
    std::string value;     // as a VALUE clause (written with double quotes)
};

TEST(LiteralTexts, EveryNodeKeepsTheLiteralAsWritten) {
    const std::vector<LiteralCase> cases = {
        {"'AB'", "'AB'", "AB", "\"AB\""},
        {"\"A'B\"", "'A''B'", "A'B", "\"A'B\""},
        {"X'4142'", "X'4142'", "X'4142'", "X\"4142\""},
        {"x\"4142\"", "X'4142'", "X'4142'", "X\"4142\""},
        {"Z'AB'", "Z'AB'", "Z'AB'", "Z\"AB\""},
        {"N'AB'", "N'AB'", "N'AB'", "N\"AB\""},
        {"NX'00410042'", "NX'00410042'", "NX'00410042'", "NX\"00410042\""},
        {"G'AB'", "G'AB'", "G'AB'", "G\"AB\""},
    };
    TempDir dir;
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string path = dir.file("lits.cbl", program(c.written, c.written));
        const auto r = run_trellan({"parse", "--compact", path});
        ASSERT_EQ(r.status, 0) << r.err;
        const Json doc = Json::parse(r.out);
        const Json* move = find(doc, "statement_type", "MOVE");
        ASSERT_NE(move, nullptr);
        EXPECT_EQ((*move)["source"].get<std::string>(), c.operand);
        const Json* comparison = find(doc, "expression_type", "COMPARISON");
        ASSERT_NE(comparison, nullptr);
        EXPECT_EQ((*comparison)["right_operand"].get<std::string>(), c.operand);
        const Json* selector = find(doc, "type", "Literal");
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ((*selector)["value"].get<std::string>(), c.selector);
        const Json* item = find(doc, "name", "W-A");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ((*item)["value_clause"].get<std::string>(), c.value);
    }
}

// The readers: a hexadecimal literal is as long as its bytes, names no data
// item, and gives no text to build a test value from.
TEST(LiteralTexts, ReadersTellAHexadecimalLiteralFromAText) {
    TempDir dir;
    const std::string path = dir.file("lits.cbl",
                                      "       IDENTIFICATION DIVISION.\n"
                                      "       PROGRAM-ID. LITS.\n"
                                      "       DATA DIVISION.\n"
                                      "       WORKING-STORAGE SECTION.\n"
                                      "       01 X PIC X(2).\n"
                                      "       01 W-A PIC X(2).\n"
                                      "       PROCEDURE DIVISION.\n"
                                      "           CALL 'SUBP' USING W-A.\n"
                                      "           MOVE X'4142' TO W-A.\n"
                                      "           IF W-A = X'4142' OR W-A = 'CD'\n"
                                      "               DISPLAY 'HEX'\n"
                                      "           END-IF.\n"
                                      "           IF W-A = 'AB'\n"
                                      "               DISPLAY 'TEXT'\n"
                                      "           END-IF.\n"
                                      "           STOP RUN.\n");
    // Two bytes fit W-A: no truncation.
    const auto moves = run_trellan({"move-type-check", "--compact", path});
    ASSERT_EQ(moves.status, 0) << moves.err;
    EXPECT_TRUE(Json::parse(moves.out)["findings"].empty()) << moves.out;
    // The X of X'4142' is no reference to the item X.
    const auto unused = run_trellan({"unused-variables", "--compact", path});
    ASSERT_EQ(unused.status, 0) << unused.err;
    const Json hollin = Json::parse(unused.out)["hollin"];
    ASSERT_EQ(hollin.size(), 1U) << unused.out;
    EXPECT_EQ(hollin[0]["name"].get<std::string>(), "X");
    // The plain comparison gives its arm a value; the hexadecimal one says
    // why it gives none.
    const auto fixtures = run_trellan({"gen-fixtures", path, "--scenarios", "all", "--seed", "7"});
    ASSERT_EQ(fixtures.status, 0) << fixtures.err;
    const Json doc = Json::parse(fixtures.out);
    std::string reasons;
    bool text_arm_targeted = false;
    for (const Json& d : doc["scenario_coverage"]["details"]) {
        if (d["reason"].is_string()) reasons += d["reason"].get<std::string>() + "\n";
        if (d["arm_key"].get<std::string>().find("@13:") != std::string::npos && d["status"] == "targeted")
            text_arm_targeted = true;
    }
    EXPECT_TRUE(text_arm_targeted) << fixtures.out;
    EXPECT_NE(reasons.find("comparison against the typed literal X'4142' not supported"), std::string::npos)
        << reasons;
    EXPECT_EQ(reasons.find("'4142'"), reasons.find("X'4142'") + 1) << "no witness built from the digits: " << reasons;
}

}  // namespace
