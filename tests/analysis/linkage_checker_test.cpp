// The linkage check: a case per rule, the ways a LINKAGE item gets its
// address (USING lists, RETURNING, SET ADDRESS OF, CALL ... ADDRESS OF,
// ALLOCATE, EXEC CICS, DFHCOMMAREA, REDEFINES), ENTRY statements of the
// program and of contained programs, and the report's document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/linkage_checker.h"
#include "models/program.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = platform::Json;

// A program with WORKING-STORAGE and LINKAGE entries (from column 8), the
// PROCEDURE DIVISION header's phrases after "PROCEDURE DIVISION", and the
// statements of one paragraph (from column 12), ending in GOBACK.
std::string program(const std::vector<std::string>& storage, const std::vector<std::string>& linkage,
                    const std::string& header, const std::vector<std::string>& statements,
                    const std::string& name = "LKPROG") {
    std::string s = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + name + ".\n       DATA DIVISION.\n";
    // An empty list leaves out the section header too, so a program can have either section, both
    // or neither.
    if (!storage.empty()) {
        s += "       WORKING-STORAGE SECTION.\n";
        for (const auto& line : storage) s += "       " + line + "\n";
    }
    if (!linkage.empty()) {
        s += "       LINKAGE SECTION.\n";
        for (const auto& line : linkage) s += "       " + line + "\n";
    }
    // The header text goes in as it stands, so it may hold a line break with its own indentation.
    // With an empty header the period follows the division name directly.
    s += "       PROCEDURE DIVISION" + (header.empty() ? std::string() : " " + header) + ".\n       MAIN-PARA.\n";
    // The lines get no period of their own, so they run on as one sentence up to the final GOBACK.
    // A caller that needs a sentence to end earlier, as before an ENTRY statement, writes the
    // period into its line.
    for (const auto& line : statements) s += "           " + line + "\n";
    return s + "           GOBACK.\n";
}

LinkageReport check(const std::string& text) {
    auto ast = analysis_test::parse_clean(text);
    EXPECT_TRUE(ast);
    // ASSERT cannot be used in a function that returns a value. The failed EXPECT above marks the
    // test, and the empty report lets it go on without touching a null tree.
    if (!ast) return {};
    return LinkageChecker().check(*ast);
}

// (rule, severity, name) of every finding, in report order.
using Found = std::tuple<std::string, std::string, std::string>;
// Line and message are left out, so the tests that care about them check them separately.
std::vector<Found> found(const LinkageReport& report) {
    std::vector<Found> out;
    for (const auto& f : report.findings) out.emplace_back(f.rule, f.severity, f.name);
    return out;
}

// The result points into the report, so the report has to outlive it. It is null when no item has
// the name, and the first entry when a name is declared twice.
const LinkageItem* item(const LinkageReport& report, const std::string& name) {
    for (const auto& i : report.linkage_items)
        if (i.name == name) return &i;
    return nullptr;
}

struct RuleCase {
    std::string label;
    std::vector<std::string> storage, linkage;
    std::string header;
    std::vector<std::string> statements;
    // The whole list has to match, so an extra finding fails a case as surely as a missing one.
    // Severity is part of it because one rule can give both: in the last case LK-B is used through
    // its child LK-B1 and gives an error, while LK-C is not referenced and gives a warning.
    std::vector<Found> expected;
    // Left empty, it switches the message check off.
    std::string message_part;  // in the first finding's message
};

class LinkageRules : public ::testing::TestWithParam<RuleCase> {};

// One test body serves all the cases. Each case is turned into a complete program and parsed, so
// its COBOL has to be free of parse errors even where it breaks a linkage rule.
TEST_P(LinkageRules, FindsWhatTheRuleForbids) {
    const RuleCase& c = GetParam();
    const LinkageReport report = check(program(c.storage, c.linkage, c.header, c.statements));
    EXPECT_EQ(found(report), c.expected) << c.label;
    if (!c.message_part.empty()) {
        // front() on an empty list would be undefined, so the test stops here when nothing was
        // found.
        ASSERT_FALSE(report.findings.empty());
        EXPECT_THAT(report.findings.front().message, HasSubstr(c.message_part));
    }
}

// Passing modes carry over to the arguments that follow. In the literals case 'ABC' and ZERO have
// no BY phrase and count as BY REFERENCE, the default, 'DEF', 12 and 3 are allowed under CONTENT
// and VALUE, and 4 is wrong again after BY REFERENCE. In the VALUE clause case LK-A and LK-G1 are
// reported, but the level-88 LK-ONE is not, since its VALUE names a condition and not initial
// storage.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkageRules,
    ::testing::Values(
        RuleCase{"using a WORKING-STORAGE item",
                 {"01 WS-A PIC X."},
                 {"01 LK-A PIC X."},
                 "USING LK-A WS-A",
                 {"DISPLAY LK-A"},
                 {{"USING_NOT_IN_LINKAGE", "error", "WS-A"}},
                 "declared in the WORKING-STORAGE SECTION"},
        RuleCase{"using a subordinate LINKAGE item",
                 {},
                 {"01 LK-G.", "   05 LK-G1 PIC X."},
                 "USING LK-G LK-G1",
                 {"DISPLAY LK-G1"},
                 {{"USING_NOT_IN_LINKAGE", "error", "LK-G1"}},
                 "level-05 item of the LINKAGE SECTION"},
        RuleCase{"using an undeclared name",
                 {},
                 {"01 LK-A PIC X."},
                 "USING LK-A NOWHERE",
                 {"DISPLAY LK-A"},
                 {{"USING_NOT_IN_LINKAGE", "error", "NOWHERE"}},
                 "it is not declared"},
        RuleCase{"a name twice in the USING list",
                 {},
                 {"01 LK-A PIC X."},
                 "USING LK-A LK-A",
                 {"DISPLAY LK-A"},
                 {{"DUPLICATE_USING", "error", "LK-A"}},
                 "more than once in the PROCEDURE DIVISION USING list"},
        RuleCase{"a RETURNING item outside LINKAGE",
                 {"01 WS-R PIC 9."},
                 {"01 LK-A PIC X."},
                 "USING LK-A RETURNING WS-R",
                 {"DISPLAY LK-A"},
                 {{"RETURNING_NOT_IN_LINKAGE", "error", "WS-R"}},
                 "RETURNING item"},
        RuleCase{"an undeclared CALL argument",
                 {"01 WS-A PIC X."},
                 {},
                 "",
                 {"CALL 'SUB' USING WS-A NOPE RETURN-CODE"},
                 {{"CALL_ARGUMENT_UNDECLARED", "error", "NOPE"}},
                 "no data item, file or special register"},
        RuleCase{"literals BY REFERENCE, BY CONTENT and BY VALUE",
                 {},
                 {},
                 "",
                 {"CALL 'SUB' USING 'ABC' ZERO", "    BY CONTENT 'DEF' 12 BY VALUE 3",
                  "    BY REFERENCE 4"},
                 {{"LITERAL_BY_REFERENCE", "error", "'ABC'"},
                  {"LITERAL_BY_REFERENCE", "error", "ZERO"},
                  {"LITERAL_BY_REFERENCE", "error", "4"}},
                 "BY REFERENCE"},
        RuleCase{"a VALUE clause in LINKAGE",
                 {},
                 {"01 LK-A PIC X VALUE 'A'.", "01 LK-G.", "   05 LK-G1 PIC 9 VALUE 1.",
                  "      88 LK-ONE VALUE 1."},
                 "USING LK-A LK-G",
                 {"DISPLAY LK-A LK-G1"},
                 {{"LINKAGE_VALUE_IGNORED", "warning", "LK-A"}, {"LINKAGE_VALUE_IGNORED", "warning", "LK-G1"}},
                 "VALUE clause in the LINKAGE SECTION"},
        RuleCase{"groups BY VALUE",
                 {"01 WS-G.", "   05 WS-G1 PIC X.", "01 WS-E PIC 9(4) COMP."},
                 {"01 LK-G.", "   05 LK-G1 PIC X.", "01 LK-E PIC 9(4) COMP."},
                 "USING BY VALUE LK-G LK-E",
                 {"DISPLAY LK-G1 LK-E", "CALL 'SUB' USING BY VALUE WS-G WS-E"},
                 {{"BY_VALUE_GROUP", "warning", "LK-G"}, {"BY_VALUE_GROUP", "warning", "WS-G"}},
                 "group item received BY VALUE"},
        RuleCase{"an item referenced but never addressed",
                 {"01 WS-A PIC X."},
                 {"01 LK-A PIC X.", "01 LK-B.", "   05 LK-B1 PIC X.", "01 LK-C PIC X."},
                 "USING LK-A",
                 {"MOVE LK-B1 TO WS-A"},
                 {{"LINKAGE_NOT_ADDRESSED", "error", "LK-B"}, {"LINKAGE_NOT_ADDRESSED", "warning", "LK-C"}},
                 "referenced but never addressed"}),
    [](const auto& info) {
        std::string s = info.param.label;
        // A test name may hold only letters, digits and underscores, so every other character is
        // replaced: "using a WORKING-STORAGE item" becomes using_a_WORKING_STORAGE_item. Labels
        // must still differ after that. The cast is needed because isalnum is undefined for a
        // negative char.
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST(LinkageChecker, CleanProgramWithUsingAndReturning) {
    // The header breaks before RETURNING because fixed-format text ends at column 72. The first
    // line takes 68 columns, and with the 20 of the RETURNING phrase it would reach 88.
    const std::string text = program({"01 WS-A PIC X(4)."},
                                     {"01 LK-IN.", "   05 LK-IN-A PIC X(4).", "   05 LK-IN-N PIC S9(5) COMP-3.",
                                      "01 LK-COUNT PIC 9(4) COMP.", "01 LK-RESULT PIC S9(9) COMP."},
                                     "USING BY REFERENCE LK-IN BY VALUE LK-COUNT\n           RETURNING LK-RESULT",
                                     {"MOVE LK-IN-A TO WS-A", "ADD LK-COUNT TO LK-RESULT",
                                      "CALL 'SUB' USING LK-IN BY CONTENT 'X' LENGTH OF LK-IN"});
    const LinkageReport report = check(text);
    EXPECT_TRUE(report.findings.empty()) << platform::write_json(report.to_dict());
    ASSERT_EQ(report.procedure_using.size(), 2u);
    EXPECT_EQ(report.procedure_using[0], (LinkageUsingItem{"LK-IN", "REFERENCE"}));
    // The mode is that of the nearest BY phrase before the name, so the two entries differ
    // although they stand in one list.
    EXPECT_EQ(report.procedure_using[1], (LinkageUsingItem{"LK-COUNT", "VALUE"}));
    EXPECT_EQ(report.procedure_returning, "LK-RESULT");
    ASSERT_EQ(report.linkage_items.size(), 3u);
    const LinkageItem& in = report.linkage_items[0];
    EXPECT_EQ(in.name, "LK-IN");
    EXPECT_EQ(in.level, 1);
    // S9(5) COMP-3 packs five digits and a sign into six half bytes, which makes three bytes,
    // added to the four of LK-IN-A.
    EXPECT_EQ(in.byte_length, 7);  // 4 + 3 packed bytes
    EXPECT_TRUE(in.in_procedure_using);
    EXPECT_TRUE(in.address_set);
    EXPECT_TRUE(in.referenced);  // through LK-IN-A
    // Four digits of COMP take a two-byte binary field. The nine digits of LK-RESULT below need
    // four bytes.
    EXPECT_EQ(report.linkage_items[1].byte_length, 2);
    const LinkageItem& result = report.linkage_items[2];
    // A RETURNING item has its address set without being in the USING list, so the two flags must
    // not be derived from each other.
    EXPECT_FALSE(result.in_procedure_using);
    EXPECT_TRUE(result.address_set);
    EXPECT_EQ(result.byte_length, 4);
    EXPECT_EQ(report.call_count, 1);

    const Json doc = report.to_dict();
    std::vector<std::string> keys;
    // Walking the document checks the order of the keys, which looking them up by name would not
    // show.
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("procedure_using", "procedure_returning", "entry_points", "linkage_items",
                                  "findings", "summary"));
    EXPECT_EQ(doc["summary"], Json::parse(R"({"linkage_item_count": 3, "using_count": 2, "entry_count": 0,
        "call_count": 1, "error_count": 0, "warning_count": 0})"));
    std::vector<std::string> item_keys;
    for (auto it = doc["linkage_items"][0].begin(); it != doc["linkage_items"][0].end(); ++it)
        item_keys.push_back(it.key());
    EXPECT_THAT(item_keys, ElementsAre("name", "level", "location", "byte_length", "in_procedure_using",
                                       "in_entry_using", "address_set", "referenced"));
    EXPECT_EQ(doc["procedure_using"][1], Json::parse(R"({"name": "LK-COUNT", "passing_mode": "VALUE"})"));
}

TEST(LinkageChecker, FindingsCarryTheirLineAndComeInLineOrder) {
    const LinkageReport report =
        check(program({}, {"01 LK-A PIC X VALUE 'A'."}, "USING LK-A LK-A", {"CALL 'SUB' USING NOPE"}));
    ASSERT_EQ(report.findings.size(), 3u);
    EXPECT_EQ(report.findings[0].rule, "LINKAGE_VALUE_IGNORED");
    EXPECT_EQ(report.findings[0].line, 5);
    EXPECT_EQ(report.findings[1].rule, "DUPLICATE_USING");
    EXPECT_EQ(report.findings[1].line, 6);
    EXPECT_EQ(report.findings[2].rule, "CALL_ARGUMENT_UNDECLARED");
    EXPECT_EQ(report.findings[2].line, 8);
    const Json first = report.findings[0].to_dict();
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("rule", "severity", "name", "line", "message"));
    // The duplicate and the undeclared argument are errors, and the ignored VALUE clause is the
    // warning.
    EXPECT_EQ(report.to_dict()["summary"]["error_count"], 2);
    EXPECT_EQ(report.to_dict()["summary"]["warning_count"], 1);
}

TEST(LinkageChecker, DfhcommareaIsAddressedOnlyWithCics) {
    const std::vector<std::string> linkage = {"01 DFHCOMMAREA.", "   05 CA-DATA PIC X(10)."};
    // No USING list names DFHCOMMAREA here. The EXEC CICS statement alone is what makes it count
    // as addressed.
    const LinkageReport cics =
        check(program({}, linkage, "", {"DISPLAY CA-DATA", "EXEC CICS RETURN END-EXEC"}, "CICSPROG"));
    EXPECT_TRUE(cics.findings.empty()) << platform::write_json(cics.to_dict());
    // The translator's DFHEIBLK comes first.
    ASSERT_EQ(cics.linkage_items.size(), 2u);
    EXPECT_EQ(cics.linkage_items[0].name, "DFHEIBLK");
    EXPECT_TRUE(cics.linkage_items[0].address_set);
    EXPECT_TRUE(cics.linkage_items[1].address_set);

    // The same LINKAGE entries without any EXEC CICS statement. DISPLAY CA-DATA refers to the
    // group through its child, so the finding is an error and carries the name of the level-01
    // item.
    const LinkageReport plain = check(program({}, linkage, "", {"DISPLAY CA-DATA"}, "PLAIN"));
    EXPECT_EQ(found(plain), (std::vector<Found>{{"LINKAGE_NOT_ADDRESSED", "error", "DFHCOMMAREA"}}));

    // CALL ... USING DFHEIBLK DFHCOMMAREA of a CICS program passes the
    // blocks the translator declares.
    const LinkageReport call = check(program({}, linkage, "", {"EXEC CICS RETURN END-EXEC",
                                                              "CALL 'SUB' USING DFHEIBLK DFHCOMMAREA"}, "CICSCALL"));
    EXPECT_TRUE(call.findings.empty()) << platform::write_json(call.to_dict());
}

TEST(LinkageChecker, WaysOfAddressingAnItem) {
    struct Case {
        std::string label;
        std::vector<std::string> statements;
    };
    // Every case gives LK-REC its address without a USING list. The check does not ask whether the
    // statement will run, so a SET inside an IF counts as much as one outside.
    const Case cases[] = {
        {"SET ADDRESS OF", {"SET ADDRESS OF LK-REC TO WS-PTR"}},
        {"CALL USING ADDRESS OF", {"CALL 'GETMEM' USING ADDRESS OF LK-REC"}},
        {"ALLOCATE", {"ALLOCATE LK-REC"}},
        {"EXEC CICS ADDRESS OF", {"EXEC CICS GETMAIN SET(ADDRESS OF LK-REC)", "     LENGTH(10) END-EXEC"}},
        {"nested in an IF", {"IF WS-PTR = NULL", "   SET ADDRESS OF LK-REC TO WS-PTR", "END-IF"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> statements = c.statements;
        // This reference makes the test bite: with LK-REC in use, a missed way of addressing it
        // would show up as an error and not just a warning.
        statements.push_back("DISPLAY LK-FIELD");
        const LinkageReport report =
            check(program({"01 WS-PTR USAGE POINTER."}, {"01 LK-REC.", "   05 LK-FIELD PIC X(10)."}, "", statements));
        EXPECT_TRUE(report.findings.empty()) << c.label << ": " << platform::write_json(report.to_dict());
        // A CICS program has the translator's DFHEIBLK before its own items.
        ASSERT_EQ(report.linkage_items.size(), c.label == "EXEC CICS ADDRESS OF" ? 2u : 1u) << c.label;
        // back() picks LK-REC in all the cases, with or without DFHEIBLK in front of it.
        EXPECT_TRUE(report.linkage_items.back().address_set) << c.label;
        EXPECT_FALSE(report.linkage_items.back().in_procedure_using) << c.label;
    }
}

TEST(LinkageChecker, RedefinesSharesTheAddressOfAUsingItem) {
    // The address has to travel both ways along REDEFINES. LK-C reaches LK-A in two steps through
    // LK-B, while LK-D gets its address from LK-E, which redefines it and is the one named in
    // USING.
    const LinkageReport report = check(program(
        {}, {"01 LK-A PIC X(4).", "01 LK-B REDEFINES LK-A PIC 9(4).", "01 LK-C REDEFINES LK-B.", "   05 LK-C1 PIC XX.",
             "01 LK-D PIC X.", "01 LK-E REDEFINES LK-D PIC X."},
        "USING LK-A LK-E", {"DISPLAY LK-B LK-C1 LK-D"}));
    EXPECT_TRUE(report.findings.empty()) << platform::write_json(report.to_dict());
    for (const char* name : {"LK-A", "LK-B", "LK-C", "LK-D", "LK-E"}) {
        ASSERT_TRUE(item(report, name)) << name;
        EXPECT_TRUE(item(report, name)->address_set) << name;
    }
    // Sharing the address does not make LK-B a parameter, so the USING flag stays false.
    EXPECT_FALSE(item(report, "LK-B")->in_procedure_using);
}

TEST(LinkageChecker, ANameDeclaredTwiceIsAddressedByEitherEntry) {
    // USING refers to the item by name only, so it cannot tell the two entries apart, and both
    // must get the flags. Marking one alone would leave the other reported as not addressed.
    const LinkageReport report =
        check(program({}, {"01 LK-A PIC X.", "01 LK-A PIC 9."}, "USING LK-A", {"DISPLAY LK-A"}));
    EXPECT_TRUE(report.findings.empty()) << platform::write_json(report.to_dict());
    ASSERT_EQ(report.linkage_items.size(), 2u);
    for (const LinkageItem& i : report.linkage_items) {
        EXPECT_TRUE(i.address_set);
        EXPECT_TRUE(i.in_procedure_using);
    }
}

TEST(LinkageChecker, EntryWithItsOwnUsing) {
    // LK-BOTH stands in the list of the PROCEDURE DIVISION and in that of ALTENT, which is
    // allowed: duplicates are judged within one list. WS-A is wrong in two ways, since it is a
    // WORKING-STORAGE item and is named twice in the list of BADENT.
    const LinkageReport report = check(program({"01 WS-A PIC X."},
                                                {"01 LK-MAIN PIC X.", "01 LK-ALT PIC X.", "01 LK-BOTH PIC X."},
                                                "USING LK-MAIN LK-BOTH",
                                                {"DISPLAY LK-MAIN", "GOBACK.", "ENTRY 'ALTENT' USING LK-ALT LK-BOTH",
                                                 "DISPLAY LK-ALT", "GOBACK.", "ENTRY 'BADENT' USING WS-A WS-A"}));
    ASSERT_EQ(report.entry_points.size(), 2u);
    EXPECT_EQ(report.entry_points[0].name, "ALTENT");
    EXPECT_THAT(report.entry_points[0].using_names, ElementsAre("LK-ALT", "LK-BOTH"));
    ASSERT_TRUE(report.entry_points[0].location);
    EXPECT_EQ(report.entry_points[0].location->line, 14);
    // in_entry_using lists the names of the entries, so an item can be received by several of
    // them.
    EXPECT_THAT(item(report, "LK-ALT")->in_entry_using, ElementsAre("ALTENT"));
    EXPECT_FALSE(item(report, "LK-ALT")->in_procedure_using);
    EXPECT_TRUE(item(report, "LK-ALT")->address_set);
    EXPECT_TRUE(item(report, "LK-BOTH")->in_procedure_using);
    EXPECT_THAT(item(report, "LK-BOTH")->in_entry_using, ElementsAre("ALTENT"));
    // Each of the two occurrences of WS-A is reported as not in LINKAGE. The second is also a
    // duplicate, and that finding comes ahead of its own LINKAGE one, which gives three findings
    // in this order.
    EXPECT_EQ(found(report), (std::vector<Found>{{"USING_NOT_IN_LINKAGE", "error", "WS-A"},
                                                 {"DUPLICATE_USING", "error", "WS-A"},
                                                 {"USING_NOT_IN_LINKAGE", "error", "WS-A"}}));
    // The message names the ENTRY, because the rule and the item name alone would not tell which
    // USING list is meant.
    EXPECT_THAT(report.findings[0].message, HasSubstr("the USING list of ENTRY 'BADENT'"));
    EXPECT_EQ(report.to_dict()["entry_points"][0]["using"], Json::parse(R"(["LK-ALT", "LK-BOTH"])"));
    EXPECT_EQ(report.to_dict()["summary"]["entry_count"], 2);
}

TEST(LinkageChecker, EntryOfAContainedProgramCountsInItsOwnCheck) {
    const std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OUTER.\n       DATA DIVISION.\n"
        "       LINKAGE SECTION.\n       01 LK-OUT PIC X.\n"
        "       PROCEDURE DIVISION USING LK-OUT.\n       MAIN-PARA.\n           CALL 'INNER'.\n"
        "           GOBACK.\n"
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. INNER.\n       DATA DIVISION.\n"
        "       LINKAGE SECTION.\n       01 LK-IN PIC X.\n"
        "       PROCEDURE DIVISION.\n       IN-PARA.\n           GOBACK.\n"
        "           ENTRY 'INENT' USING LK-IN LK-OUT.\n           DISPLAY LK-IN.\n"
        "       END PROGRAM INNER.\n       END PROGRAM OUTER.\n";
    auto ast = analysis_test::parse_clean(text);
    ASSERT_TRUE(ast);
    // Checking the outer program does not go down into INNER. Its ENTRY, its LINKAGE item and its
    // findings stay out of this report, and a caller that wants them has to check each contained
    // program as well.
    const LinkageReport outer = LinkageChecker().check(*ast);
    EXPECT_TRUE(outer.entry_points.empty());
    EXPECT_TRUE(outer.findings.empty()) << platform::write_json(outer.to_dict());
    // The one CALL is the outer program's own, and the count for INNER below is 0, so calls are
    // also counted program by program.
    EXPECT_EQ(outer.call_count, 1);
    ASSERT_EQ(outer.linkage_items.size(), 1u);
    EXPECT_EQ(outer.linkage_items[0].name, "LK-OUT");

    ASSERT_EQ(ast->contained_programs().size(), 1u);
    // The contained program is borrowed from the outer tree, so ast has to stay alive while it is
    // checked.
    const LinkageReport inner = LinkageChecker().check(*ast->contained_programs()[0]);
    ASSERT_EQ(inner.entry_points.size(), 1u);
    EXPECT_EQ(inner.entry_points[0].name, "INENT");
    EXPECT_THAT(item(inner, "LK-IN")->in_entry_using, ElementsAre("INENT"));
    // The outer program's item is not the inner one's to receive.
    EXPECT_EQ(found(inner), (std::vector<Found>{{"USING_NOT_IN_LINKAGE", "error", "LK-OUT"}}));
    EXPECT_EQ(inner.call_count, 0);
}

TEST(LinkageChecker, LinkageWithoutProcedureUsing) {
    // A level-77 item falls under the same rule as a level-01 item. The severity differs by use:
    // LK-A is displayed and gives an error, LK-B is not referenced and gives a warning.
    const LinkageReport report =
        check(program({}, {"01 LK-A PIC X.", "77 LK-B PIC 9."}, "", {"DISPLAY LK-A"}));
    EXPECT_TRUE(report.procedure_using.empty());
    EXPECT_FALSE(report.procedure_returning);
    EXPECT_EQ(found(report), (std::vector<Found>{{"LINKAGE_NOT_ADDRESSED", "error", "LK-A"},
                                                 {"LINKAGE_NOT_ADDRESSED", "warning", "LK-B"}}));
    ASSERT_EQ(report.linkage_items.size(), 2u);
    EXPECT_EQ(report.linkage_items[1].level, 77);
    const Json doc = report.to_dict();
    EXPECT_EQ(doc["procedure_using"], Json::array());
    // A missing RETURNING item is written as null, while a missing USING list is written as an
    // empty array, so both keys are present in the document.
    EXPECT_EQ(doc["procedure_returning"], nullptr);
    EXPECT_EQ(doc["summary"]["using_count"], 0);
}

TEST(LinkageChecker, ProgramWithoutDataOrProcedureDivision) {
    // The source is written out here because program() puts in a DATA DIVISION and a PROCEDURE
    // DIVISION even for empty arguments. The check has to cope with both being absent and return
    // empty lists.
    auto ast = analysis_test::parse_clean("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BARE.\n");
    ASSERT_TRUE(ast);
    const Json doc = LinkageChecker().check(*ast).to_dict();
    EXPECT_EQ(doc["linkage_items"], Json::array());
    EXPECT_EQ(doc["findings"], Json::array());
    EXPECT_EQ(doc["summary"]["call_count"], 0);
}

TEST(LinkageChecker, CallArgumentsThatNameNoItem) {
    // Files, special registers, qualified and subscripted names, index
    // names, OMITTED, ADDRESS OF and LENGTH OF are all declared arguments.
    const std::string head =
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n       DATA DIVISION.\n       FILE SECTION.\n"
        "       FD IN-FILE.\n       01 IN-REC PIC X(80).\n";
    // The first CALL runs over four lines and must give no finding. The second holds the two names
    // that are declared nowhere, one passed by the default mode and one BY CONTENT, so the check
    // is seen to apply under both.
    const std::string text = analysis_test::fixed_program(
        "CALLS",
        {"01 WS-GRP.", "   05 WS-TAB PIC X OCCURS 5 INDEXED BY WS-IX.", "01 WS-PTR USAGE POINTER."},
        {"P-MAIN.", "CALL 'SUB' USING IN-FILE RETURN-CODE TALLY WS-TAB OF WS-GRP", "    WS-TAB (2) WS-IX OMITTED",
         "    ADDRESS OF WS-GRP BY CONTENT LENGTH OF WS-GRP", "    BY VALUE WS-PTR",
         "CALL 'SUB' USING UNKNOWN-1 BY CONTENT UNKNOWN-2 (1)", "GOBACK."},
        head);
    const LinkageReport report = check(text);
    // The name in the finding is the whole argument with its subscript, its parts set apart by
    // blanks, so UNKNOWN-2 (1) in the source is reported as UNKNOWN-2 ( 1 ).
    EXPECT_EQ(found(report), (std::vector<Found>{{"CALL_ARGUMENT_UNDECLARED", "error", "UNKNOWN-1"},
                                                 {"CALL_ARGUMENT_UNDECLARED", "error", "UNKNOWN-2 ( 1 )"}}));
    EXPECT_EQ(report.call_count, 2);
}

}  // namespace
}  // namespace trellan::analysis
