// The redundancy analysis: the report records and their documents, the
// operand text normalisation, the paragraph fingerprints and the clone
// grouping, on trees built by hand and on parsed programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/redundancy.h"
#include "corpus.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "parsers/parser.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
namespace fp = fingerprint;
using models::CobolDivision;
using models::CobolParagraph;
using models::CobolProgram;
using models::CobolSection;
using models::SourceLocation;
using platform::Json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Names = std::vector<std::string>;
using StmtPtr = std::unique_ptr<st::CobolStatement>;

// One shared place for nodes built by hand. Fingerprints do not depend on the location: parsed
// clones on different lines still compare equal.
const SourceLocation kLoc(1, 12);

using analysis_test::read_file;

// Returns null after a failed parse, with the parser's errors in the test output. An ASSERT cannot
// be used here because the function returns a value, so callers have to test the pointer before
// using it.
std::unique_ptr<CobolProgram> parse(const std::string& text) {
    parsers::ParserOptions options;
    options.filename = "test.cbl";
    parsers::ParseResult result = parsers::parse_cobol(text, options);
    EXPECT_TRUE(result.ast) << result.errors_text();
    return std::move(result.ast);
}

// A fixed-form program around the given PROCEDURE DIVISION lines (each
// written from column 8).
std::string program_text(const Names& procedure_lines) {
    // The data items are fixed, while the procedure lines vary. Some tests also use names that are
    // not declared here, such as IN-FILE and TAB-A; they need a parsed tree, not a complete
    // program.
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. T.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-A PIC 9(4).\n"
        "       01  WS-B PIC 9(4).\n"
        "       01  WS-C PIC 9(4).\n"
        "       01  WS-X PIC 9(4).\n"
        "       01  WS-Y PIC 9(4).\n"
        "       01  WS-Z PIC 9(4).\n"
        "       01  WS-FLAG PIC X.\n"
        "           88 WS-DONE VALUE 'Y'.\n"
        "       01  WS-P USAGE POINTER.\n"
        "       PROCEDURE DIVISION.\n";
    // Seven spaces put a paragraph name in column 8. Statement lines bring four more spaces of
    // their own and so begin in column 12.
    for (const std::string& l : procedure_lines) text += "       " + l + "\n";
    return text;
}

// Makes a generic statement with any type text and operands given directly, without the parser.
// Its type need not be a COBOL verb, so tests can use words such as CALC or BUILD.
StmtPtr leaf(const std::string& type, const Names& operands = {}) {
    auto s = std::make_unique<st::CobolStatement>(type, kLoc);
    s->operands = operands;
    return s;
}

// Statements are move-only and cannot be copied out of a braced list, so they come as separate
// arguments. The fold over the comma operator appends them from left to right, which keeps the
// statement order that fingerprints depend on.
template <class... T>
std::vector<StmtPtr> stmts(StmtPtr first, T... rest) {
    std::vector<StmtPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::move(rest)), ...);
    return v;
}

// Moves the statements into the list type that the SEARCH setters take; the source vector is left
// holding null pointers.
st::OwnedNodes owned(std::vector<StmtPtr> list) {
    st::OwnedNodes out;
    for (auto& s : list) out.push_back(std::move(s));
    return out;
}

// A division of hand-built paragraphs.
class Tree {
public:
    // The program owns the division and, through it, the sections and paragraphs. The raw pointers
    // in this class and those it hands out are valid only while the Tree lives.
    Tree() : program_(std::make_unique<CobolProgram>("TESTPROG", SourceLocation(1, 8))) {
        division_ = program_->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(1, 8)));
    }
    // Makes the new section the target of the para() calls that follow, until another section is
    // opened.
    CobolSection* section(const std::string& name) {
        current_ = division_->add_section(std::make_unique<CobolSection>(name, SourceLocation(++line_, 8)));
        return current_;
    }
    void close_section() { current_ = nullptr; }
    // Puts the paragraph in the current section, or directly under the division when there is
    // none. The order of calls is therefore the order in which paragraphs stand within their
    // parent.
    CobolParagraph* para(const std::string& name, std::vector<StmtPtr> statements) {
        auto p = std::make_unique<CobolParagraph>(name, SourceLocation(++line_, 8));
        for (auto& s : statements) p->add_statement(std::move(s));
        return current_ ? current_->add_paragraph(std::move(p)) : division_->add_paragraph(std::move(p));
    }
    CobolProgram& program() { return *program_; }
    CobolDivision& division() { return *division_; }

private:
    std::unique_ptr<CobolProgram> program_;
    CobolDivision* division_ = nullptr;
    CobolSection* current_ = nullptr;
    std::int64_t line_ = 1;
};

// "TYPE_1:A,B;TYPE_2:C,D" for the groups reported.
std::string groups_text(const std::vector<CloneGroup>& groups) {
    std::string out;
    for (const CloneGroup& g : groups) {
        if (!out.empty()) out += ";";
        // The statement count is part of the text, as in "TYPE_1/5:COMMON,OTHER;TYPE_2/3:R-2,R-3".
        // Group order and member order are both visible, so a change in either fails a comparison,
        // and no groups give an empty string.
        out += g.clone_type + "/" + std::to_string(g.statement_count) + ":";
        for (std::size_t i = 0; i < g.members.size(); ++i) out += (i ? "," : "") + g.members[i].name;
    }
    return out;
}

// The minimum is the number of leaf statements a paragraph needs before it can be reported. It is
// spelled out as 3 here, so these tests do not lean on the analyzer's own default.
std::string groups_of(const CobolProgram& program, std::int64_t min = 3) {
    return groups_text(RedundancyAnalyzer().analyze(program, min).clone_groups);
}

std::string groups_of_text(const Names& lines, std::int64_t min = 3) {
    auto program = parse(program_text(lines));
    // The marker differs from the empty string, so a program that fails to parse cannot pass as
    // one without clones.
    return program ? groups_of(*program, min) : "<no tree>";
}

// The fingerprint and leaf count of a paragraph's statements.
struct Print {
    std::string value;
    std::int64_t leaves = 0;
};
// Uses a new fingerprinter for each paragraph. Type-2 placeholders then start at ID1 each time,
// which is what lets two paragraphs with different names compare equal.
Print print(const CobolParagraph& para, bool type2 = false) {
    _Fingerprinter f(type2);
    Print p;
    p.value = f.fingerprint_paragraph(para);
    // The count belongs to the walk just made, so it is read after fingerprint_paragraph.
    p.leaves = f.leaf_count;
    return p;
}

// The first paragraph of a parsed program.
const CobolParagraph& first_para(const CobolProgram& program) {
    // at(0) throws when the list is empty, so a test with no paragraph fails instead of reading
    // past the end. The program must have a PROCEDURE DIVISION.
    return *RedundancyAnalyzer::_collect_paragraphs(*program.procedure_division()).at(0);
}

// ---- records ------------------------------------------------------------------

TEST(RedundancyReport, TheEmptyReport) {
    // With both totals at zero the ratios are 0.0, not the result of a division by zero. The whole
    // text is compared, which also fixes the key names, their order and the spacing.
    RedundancyReport r;
    EXPECT_EQ(r.dead_ratio(), 0.0);
    EXPECT_EQ(r.unused_ratio(), 0.0);
    EXPECT_EQ(r.cloned_statement_count(), 0);
    EXPECT_EQ(platform::write_json(r.to_dict()),
              "{\"program_name\": \"\", \"palvane\": [], \"hollin\": [], \"clone_groups\": [], \"summary\": "
              "{\"total_procedures\": 0, \"dead_procedure_count\": 0, \"dead_ratio\": 0.0, \"total_variables\": 0, "
              "\"unused_variable_count\": 0, \"unused_ratio\": 0.0, \"clone_group_count\": 0, "
              "\"cloned_statement_count\": 0}}");
}

// Two dead items against a total of 0 procedures: the ratio stays 0.0, while the count and the
// item list still show both.
TEST(RedundancyReport, NoProceduresGiveZeroWhateverTheItems) {
    RedundancyReport r;
    r.dead_items.push_back(DeadCodeItem{"A", "PARAGRAPH", SourceLocation(3, 8)});
    r.dead_items.push_back(DeadCodeItem{"B", "PARAGRAPH", SourceLocation(4, 8)});
    EXPECT_EQ(r.dead_ratio(), 0.0);
    Json d = r.to_dict();
    EXPECT_EQ(d["summary"]["dead_procedure_count"], 2);
    EXPECT_EQ(d["palvane"].size(), 2u);
    EXPECT_EQ(d["palvane"][0]["name"], "A");
}

struct RatioCase {
    int dead;
    int total;
    double raw;
    std::string rounded;
};

// Gives each row to both ratios, so the procedure side and the variable side must follow the same
// rule.
class RedundancyRatioTable : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RedundancyRatioTable, RoundedOnlyInTheSummary) {
    const RatioCase& c = GetParam();
    RedundancyReport r;
    for (int i = 0; i < c.dead; ++i) r.dead_items.push_back(DeadCodeItem{"P", "PARAGRAPH", SourceLocation(1, 8)});
    r.total_procedures = c.total;
    // The same numbers are used for variables as for procedures, so one expected value serves both
    // halves of the report.
    for (int i = 0; i < c.dead; ++i)
        r.unused_items.push_back(UnusedVariableItem{"V", 1, "WORKING-STORAGE", SourceLocation(1, 8), false});
    r.total_variables = c.total;
    // The methods return the plain quotient and are compared exactly; rounding belongs to the
    // summary alone.
    EXPECT_EQ(r.dead_ratio(), c.raw);
    EXPECT_EQ(r.unused_ratio(), c.raw);
    const Json summary = r.to_dict()["summary"];
    // A whole ratio must stay a floating-point number, or 4 of 4 would be written as 1 instead of
    // 1.0.
    EXPECT_TRUE(summary["dead_ratio"].is_number_float());
    EXPECT_EQ(platform::write_json(summary["dead_ratio"]), c.rounded);
    EXPECT_EQ(platform::write_json(summary["unused_ratio"]), c.rounded);
}

// The summary keeps four decimals. 1/32 = 0.03125 and 3/32 = 0.09375 are exact in binary and lie
// halfway; they become 0.0312 and 0.0938, so a tie goes to the even digit. 5 of 4 gives 1.25,
// which shows that the ratio is not capped at 1.
INSTANTIATE_TEST_SUITE_P(Cases, RedundancyRatioTable,
                         ::testing::Values(RatioCase{1, 3, 1.0 / 3, "0.3333"}, RatioCase{2, 3, 2.0 / 3, "0.6667"},
                                           RatioCase{1, 32, 0.03125, "0.0312"}, RatioCase{3, 32, 0.09375, "0.0938"},
                                           RatioCase{3, 20000, 3.0 / 20000, "0.0001"},
                                           RatioCase{4, 4, 1.0, "1.0"}, RatioCase{0, 5, 0.0, "0.0"},
                                           RatioCase{5, 4, 1.25, "1.25"}));

TEST(RedundancyReport, TwentyThreeClonedStatements) {
    RedundancyReport r;
    CloneGroup a{"TYPE_1", 5, {}};
    for (const char* n : {"A", "B", "C"}) a.members.push_back(CloneMember{n, SourceLocation(1, 8)});
    CloneGroup b{"TYPE_2", 4, {}};
    for (const char* n : {"D", "E"}) b.members.push_back(CloneMember{n, SourceLocation(1, 8)});
    r.clone_groups = {a, b};
    // Each member counts with all its statements, including the first copy: 5 * 3 + 4 * 2 = 23.
    EXPECT_EQ(r.cloned_statement_count(), 23);
    Json d = r.to_dict();
    EXPECT_EQ(d["summary"]["clone_group_count"], 2);
    EXPECT_EQ(d["summary"]["cloned_statement_count"], 23);
    EXPECT_EQ(platform::write_json(d["clone_groups"][1]),
              "{\"clone_type\": \"TYPE_2\", \"statement_count\": 4, \"members\": [{\"name\": \"D\", \"location\": "
              "{\"line\": 1, \"column\": 8}}, {\"name\": \"E\", \"location\": {\"line\": 1, \"column\": 8}}]}");
}

// The length is written when the location has one, as here with 5, and left out otherwise. A
// member without any location writes null and keeps the key.
TEST(RedundancyReport, MemberLocations) {
    EXPECT_EQ(platform::write_json(CloneMember{"P", SourceLocation(3, 8, 5)}.to_dict()),
              "{\"name\": \"P\", \"location\": {\"line\": 3, \"column\": 8, \"length\": 5}}");
    EXPECT_EQ(platform::write_json(CloneMember{"P", std::nullopt}.to_dict()), "{\"name\": \"P\", \"location\": null}");
}

TEST(RedundancyReport, KeyOrder) {
    RedundancyReport r;
    Json d = r.to_dict();
    Names keys;
    // Walks the object in its stored order, so the document type must keep insertion order; a type
    // that sorts its keys would put clone_groups first.
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ElementsAre("program_name", "palvane", "hollin", "clone_groups", "summary"));
}

// ---- normalisation ------------------------------------------------------------

struct NormCase {
    // One map is used for these texts and then for the tested one, so the count afterwards
    // includes the names met before.
    Names before;  // names already met, in order
    std::string text;
    std::string result;
    std::size_t entries_after;
};

class NormalizeTable : public ::testing::TestWithParam<NormCase> {};

// The text normalised, the names going into `places`.
std::string normalized(std::string_view text, bool type2, Placeholders& places) {
    // The names in a text cannot take more room than the text itself, so its length is a
    // sufficient bound for the reservation. It is made before each call because the map is carried
    // from one text to the next.
    places.reserve(text.size());
    std::string out;
    _normalize_text_to(out, text, type2, places);
    return out;
}

// Runs each row in both modes: Type-2 must rename and count, while Type-1 must copy the text and
// leave its map empty.
TEST_P(NormalizeTable, Type2) {
    const NormCase& c = GetParam();
    Placeholders places;
    for (const std::string& n : c.before) normalized(n, true, places);
    EXPECT_EQ(normalized(c.text, true, places), c.result);
    EXPECT_EQ(places.size(), c.entries_after);
    // Type-1 gives every text back unchanged, and fills nothing.
    Placeholders empty;
    EXPECT_EQ(normalized(c.text, false, empty), c.text);
    EXPECT_EQ(empty.size(), 0u);
}

// A name takes its number at first sight, and case is ignored: after WS-A, "WS-B OF WS-A" gives
// "ID2 OF ID1". Words such as TO, OF, ZERO and FUNCTION stay in their own spelling, as do numbers
// and closed literals. A quote without a partner is an ordinary character, so the text after it is
// still renamed. A leading digit is no part of a name: "1ST-REC" gives "1ID1". A source name that
// looks like a placeholder is renamed too, so "ID7" can become "ID2".
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeTable,
    ::testing::Values(NormCase{{}, "WS-A", "ID1", 1}, NormCase{{"WS-A"}, "WS-B OF WS-A", "ID2 OF ID1", 2},
                      NormCase{{"WS-A"}, "ws-a", "ID1", 1}, NormCase{{}, "MOVE ZERO TO spaces", "ID1 ZERO TO spaces", 1},
                      NormCase{{}, "FUNCTION UPPER-CASE(WS-X)", "FUNCTION ID1(ID2)", 2},
                      NormCase{{}, "WS-TAB(WS-I, 2)", "ID1(ID2, 2)", 2}, NormCase{{}, "WS-A(1:3)", "ID1(1:3)", 1},
                      NormCase{{}, "'ABC DEF'", "'ABC DEF'", 0}, NormCase{{}, "'IT''S'", "'IT''S'", 0},
                      NormCase{{}, "X'FF'", "ID1'FF'", 1}, NormCase{{}, "'ABC", "'ID1", 1},
                      NormCase{{}, "100 and -1.5 and +3", "100 and -1.5 and +3", 0},
                      NormCase{{}, "1ST-REC", "1ID1", 1}, NormCase{{}, "WS-A-", "ID1", 1},
                      NormCase{{}, "ID1 ID7", "ID1 ID2", 2}, NormCase{{"A", "B", "C"}, "NEW-NAME", "ID4", 4},
                      NormCase{{"A"}, "", "", 1}, NormCase{{}, "\"A B\" C 'D\" E' F", "\"A B\" ID1 'D\" E' ID2", 2},
                      NormCase{{}, "'A \"B\" C", "'ID1 \"B\" ID2", 2}));

// find takes the upper-cased name and returns its number, counted from 1; 0 means that the name is
// not in the map. The kept word FUNCTION uses up no number.
TEST(NormalizeText, TheMapEntries) {
    Placeholders places;
    normalized("FUNCTION UPPER-CASE(ws-x) ws-X", true, places);
    EXPECT_EQ(places.find("UPPER-CASE"), 1u);
    EXPECT_EQ(places.find("WS-X"), 2u);
    EXPECT_EQ(places.find("FUNCTION"), 0u);
    EXPECT_EQ(places.size(), 2u);
}

// Past the short list the map numbers the names, and names kept before an
// arena grows are still found after it.
TEST(NormalizeText, ManyNamesAcrossTexts) {
    // The map lives across all 200 texts, so numbering goes on from one call to the next. Each
    // text names its item twice, and both places must get the same number.
    Placeholders places;
    std::string expected;
    for (int i = 1; i <= 200; ++i) {
        const std::string name = "WS-NAME-" + std::to_string(i);
        EXPECT_EQ(normalized(name + " " + name, true, places), "ID" + std::to_string(i) + " ID" + std::to_string(i));
    }
    EXPECT_EQ(places.size(), 200u);
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(places.find("WS-NAME-" + std::to_string(i)), static_cast<std::size_t>(i));
    // Two old names come back in lower case after the map has grown, and must give their first
    // numbers again without new entries.
    EXPECT_EQ(normalized("ws-name-7 OF ws-name-150", true, places), "ID7 OF ID150");
}

// The quotes pair up: in "A' A' " the part between the first two quotes is a literal and stays,
// while the A before it is renamed. Eight characters of output repeat, and the 20,000 quotes leave
// one entry in the map. A search for a partner that started over for each quote would be slow on
// such a text.
TEST(NormalizeText, ManyQuotes) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "A' ";
    Placeholders places;
    const std::string out = normalized(text, true, places);
    EXPECT_EQ(out.substr(0, 16), "ID1' A' ID1' A' ");
    EXPECT_EQ(places.size(), 1u);
}

// ---- fingerprints -------------------------------------------------------------

struct SelectorCase {
    st::WhenSelector selector;
    std::string text;
};

// Ranges and conditions have prefixes of their own, and other selectors write their type and value
// around a colon. Missing parts become empty text, so a selector with nothing set still gives ":".
TEST(SelectorText, Table) {
    st::WhenSelector range_empty;
    range_empty.type = "Range";
    st::WhenSelector any_no_value;
    any_no_value.type = "Any";
    const std::vector<SelectorCase> cases = {
        {st::WhenSelector::range("1", "9"), "RANGE:1..9"},
        {range_empty, "RANGE:.."},
        {st::WhenSelector::condition("WS-A > 5"), "COND:WS-A > 5"},
        {st::WhenSelector::literal("Y"), "Literal:Y"},
        {any_no_value, "Any:"},
        {st::WhenSelector{}, ":"},
    };
    for (const SelectorCase& c : cases) EXPECT_EQ(_selector_text(c.selector), c.text);
}

// Upper-casing and renaming are not done at this point; a subject passes through in the case in
// which it was written.
TEST(SubjectText, TextsStayAsTheyAre) {
    EXPECT_EQ(_subject_text(st::EvaluateSubject(std::string("TRUE"))), "TRUE");
    EXPECT_EQ(_subject_text(st::EvaluateSubject(std::string("ws-a"))), "ws-a");
}

// The statements form a tuple, so a paragraph without any gives the empty tuple and no leaves.
TEST(Fingerprint, EmptyParagraph) {
    CobolParagraph p("P", kLoc);
    Print f = print(p);
    EXPECT_EQ(f.value, fp::tuple({}));
    EXPECT_EQ(f.leaves, 0);
}

// The empty condition and both empty branches keep their places in the tuple. The IF itself is not
// a leaf, so a paragraph made of bare IFs has a leaf count of 0.
TEST(Fingerprint, IfWithEmptyBranches) {
    CobolParagraph p("P", kLoc);
    p.add_statement(std::make_unique<st::IfStatement>(kLoc));
    Print f = print(p);
    EXPECT_EQ(f.value, fp::tuple({fp::tuple({fp::text("IF"), fp::text(""), fp::tuple({}), fp::tuple({})})}));
    EXPECT_EQ(f.leaves, 0);
}

TEST(Fingerprint, LeafShape) {
    CobolParagraph p("P", kLoc);
    p.add_statement(leaf("DISPLAY", {"'HI'", "ws-a"}));
    // A generic statement's document holds nothing beyond the members left out.
    const auto expect = [](const std::string& name) {
        // A leaf is written as its type, the tuple of its operands and its document in braces.
        // Type-2 changes the name among the operands and leaves the literal 'HI' alone.
        return fp::tuple({"(" + fp::text("DISPLAY") + fp::tuple({fp::text("'HI'"), fp::text(name)}) + "{})"});
    };
    EXPECT_EQ(print(p).value, expect("ws-a"));
    Print t2 = print(p, true);
    EXPECT_EQ(t2.value, expect("ID1"));
    EXPECT_EQ(t2.leaves, 1);
}

// Both types depend on the order of statements and of operands. Case is the difference between
// them: "a" and "A" are distinct texts for Type-1, but share the placeholder ID1 in Type-2.
TEST(Fingerprint, OrderAndCaseCount) {
    CobolParagraph ab("P", kLoc), ba("P", kLoc), ops("P", kLoc), lower("P", kLoc);
    ab.add_statement(leaf("ADD", {"A", "B"}));
    ab.add_statement(leaf("EXIT"));
    ba.add_statement(leaf("EXIT"));
    ba.add_statement(leaf("ADD", {"A", "B"}));
    ops.add_statement(leaf("ADD", {"B", "A"}));
    ops.add_statement(leaf("EXIT"));
    lower.add_statement(leaf("ADD", {"a", "B"}));
    lower.add_statement(leaf("EXIT"));
    EXPECT_NE(print(ab).value, print(ba).value);
    EXPECT_NE(print(ab).value, print(ops).value);
    EXPECT_NE(print(ab).value, print(lower).value);
    EXPECT_EQ(print(ab, true).value, print(lower, true).value);
}

TEST(Fingerprint, LeavesInEveryKindOfBody) {
    auto program = parse(program_text({
        "P1.",
        "    PERFORM UNTIL WS-A > 3",
        "      EVALUATE WS-B",
        "        WHEN 1",
        "          IF WS-C = 1 DISPLAY 'A' ELSE DISPLAY 'B' END-IF",
        "        WHEN OTHER",
        "          ADD 1 TO WS-C",
        "      END-EVALUATE",
        "      ADD 1 TO WS-A",
        "    END-PERFORM.",
    }));
    ASSERT_TRUE(program);
    // The two DISPLAYs and the two ADDs are the leaves. PERFORM, EVALUATE and IF only hold them
    // and add nothing to the count.
    EXPECT_EQ(print(first_para(*program)).leaves, 4);
}

// A missing WHEN OTHER is written as none and an empty one as the empty tuple. Were they written
// alike, two paragraphs that differ in that clause would be reported as clones.
TEST(Fingerprint, EvaluateWithoutOtherDiffersFromAnEmptyOther) {
    auto make = [](bool other) {
        auto e = std::make_unique<st::EvaluateStatement>(kLoc);
        e->add_subject(std::string("WS-A"));
        auto w = std::make_unique<st::WhenClause>(kLoc);
        w->add_selector(st::WhenSelector::literal("1"));
        w->add_statement(leaf("EXIT"));
        e->add_when_clause(std::move(w));
        // The default clause gets no statements, so the clause itself is the sole difference
        // between the two trees.
        if (other) e->set_default_when(std::make_unique<st::WhenClause>(kLoc));
        return e;
    };
    CobolParagraph a("P", kLoc), b("P", kLoc);
    a.add_statement(make(false));
    b.add_statement(make(true));
    Print pa = print(a), pb = print(b);
    const std::string exit_leaf = "(" + fp::text("EXIT") + fp::tuple({}) + "{})";
    const auto expect = [&](const std::string& other) {
        return fp::tuple({fp::tuple({fp::text("EVALUATE"), fp::tuple({fp::text("WS-A")}),
                                     fp::tuple({fp::tuple({fp::tuple({fp::text("Literal:1")}), fp::tuple({exit_leaf})})}),
                                     other})});
    };
    EXPECT_EQ(pa.value, expect(fp::none()));
    EXPECT_EQ(pb.value, expect(fp::tuple({})));
    EXPECT_EQ(pa.leaves, 1);
}

// There is no inner statement to count, so the PERFORM counts as one leaf itself. Its fingerprint
// then has the leaf form, beginning with the type text; S7 gives the length of "PERFORM".
TEST(Fingerprint, InlinePerformWithAnEmptyBodyIsALeaf) {
    CobolParagraph p("P", kLoc);
    auto perform = std::make_unique<st::PerformStatement>(kLoc);
    perform->set_inline_statements({});
    p.add_statement(std::move(perform));
    Print f = print(p);
    EXPECT_EQ(f.leaves, 1);
    EXPECT_EQ(f.value.rfind("((S7:PERFORM()", 0), 0u) << f.value;
}

// The SEARCH tuple holds the WHEN branches and then the AT END body, and no table name, so TAB-A
// and TAB-B give the same fingerprint. The two leaves are the EXIT under the WHEN and the GOBACK
// under AT END.
TEST(Fingerprint, SearchShapeIgnoresTheTable) {
    auto make = [](const std::string& table) {
        auto s = std::make_unique<st::SearchStatement>(kLoc);
        s->set_table_name(table);
        s->add_when("WS-A = 1", owned(stmts(leaf("EXIT"))));
        s->set_at_end_clause(owned(stmts(leaf("GOBACK"))));
        return s;
    };
    CobolParagraph a("P", kLoc), b("P", kLoc);
    a.add_statement(make("TAB-A"));
    b.add_statement(make("TAB-B"));
    Print pa = print(a);
    EXPECT_EQ(pa.value, print(b).value);
    EXPECT_EQ(pa.leaves, 2);
    const std::string exit_leaf = "(S4:EXIT(){})";
    const std::string goback_leaf = "(S6:GOBACK(){})";
    EXPECT_EQ(pa.value, fp::tuple({fp::tuple({fp::text("SEARCH"),
                                              fp::tuple({fp::tuple({fp::text("WS-A = 1"), fp::tuple({exit_leaf})})}),
                                              fp::tuple({goback_leaf})})}));
}

// The bodies of the conditional phrases are part of what a statement does:
// two paragraphs whose READs differ only there are no clones.
struct PhraseRow {
    const char* name;
    Names first, second;  // the statements of P1 and P2
    bool equal;
    // The statement that carries the phrase counts as one leaf, and the statements in the phrase
    // are added to it.
    std::int64_t leaves;  // of P1
};

// In the first row READ and MOVE make 2; three MOVEs under INVALID KEY make 4; and in the last row
// READ, ADD and the MOVE inside the ADD make 3. In the SIZE ERROR row the bodies differ in a
// literal, 0 against 9, which Type-2 does not rename either.
const PhraseRow kPhraseRows[] = {
    {"AtEndBodiesDiffer", {"READ IN-FILE AT END MOVE 1 TO WS-A END-READ."},
     {"READ IN-FILE AT END DISPLAY 'EOF' MOVE 2 TO WS-B END-READ."}, false, 2},
    {"AtEndBodiesEqual", {"READ IN-FILE AT END MOVE 1 TO WS-A END-READ."},
     {"READ IN-FILE AT END MOVE 1 TO WS-A END-READ."}, true, 2},
    {"AtEndAgainstNotAtEnd", {"READ IN-FILE AT END MOVE 1 TO WS-A END-READ."},
     {"READ IN-FILE NOT AT END MOVE 1 TO WS-A END-READ."}, false, 2},
    {"InvalidKeyBodiesDiffer",
     {"READ IN-FILE INVALID KEY MOVE 1 TO WS-A MOVE 2 TO WS-B MOVE 3 TO WS-C END-READ."},
     {"READ IN-FILE INVALID KEY MOVE 1 TO WS-A END-READ."}, false, 4},
    {"SizeErrorBodiesDiffer", {"ADD 1 TO WS-A ON SIZE ERROR MOVE 0 TO WS-A END-ADD."},
     {"ADD 1 TO WS-A ON SIZE ERROR MOVE 9 TO WS-A END-ADD."}, false, 2},
    {"NestedPhraseInAPhrase",
     {"READ IN-FILE AT END ADD 1 TO WS-A ON SIZE ERROR MOVE 0 TO WS-A END-ADD END-READ."},
     {"READ IN-FILE AT END ADD 1 TO WS-A END-ADD END-READ."}, false, 3},
};

class FingerprintPhrases : public ::testing::TestWithParam<PhraseRow> {};

TEST_P(FingerprintPhrases, ComparesTheBodiesOfConditionalPhrases) {
    const PhraseRow& row = GetParam();
    Names lines = {"P1."};
    for (const std::string& l : row.first) lines.push_back("    " + l);
    lines.push_back("P2.");
    for (const std::string& l : row.second) lines.push_back("    " + l);
    auto program = parse(program_text(lines));
    ASSERT_TRUE(program);
    auto paras = RedundancyAnalyzer::_collect_paragraphs(*program->procedure_division());
    ASSERT_EQ(paras.size(), 2u);
    // Rows that must differ have to do so under both types, since equality under Type-2 alone
    // would already make a clone group.
    for (const bool type2 : {false, true}) {
        const Print a = print(*paras[0], type2), b = print(*paras[1], type2);
        EXPECT_EQ(a.value == b.value, row.equal) << row.name << (type2 ? " type 2" : " type 1");
        EXPECT_EQ(a.leaves, row.leaves) << row.name;
    }
    // The minimum of 1 lets these short paragraphs be reported, so the result depends on the
    // comparison and not on their size.
    EXPECT_EQ(groups_of(*program, 1).empty(), !row.equal) << row.name;
}

// The row name becomes part of the test name, so it may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Phrases, FingerprintPhrases, ::testing::ValuesIn(kPhraseRows),
                         [](const ::testing::TestParamInfo<PhraseRow>& info) { return std::string(info.param.name); });

// Placeholders follow the order of the walk, which takes the loop body before the UNTIL text. WS-A
// and WS-B become ID1 and ID2, and WS-FLAG becomes ID3 although it comes first in the source. S9
// is the length of "ID3 = 'Y'", measured after renaming.
TEST(Fingerprint, Type2NumbersTheUntilFlagAfterTheBody) {
    auto program = parse(program_text({
        "P1.",
        "    PERFORM UNTIL WS-FLAG = 'Y'",
        "      MOVE WS-A TO WS-B",
        "    END-PERFORM.",
    }));
    ASSERT_TRUE(program);
    _Fingerprinter f(true);
    const std::string value = f.fingerprint_paragraph(first_para(*program));
    EXPECT_EQ(f.placeholders().find("WS-A"), 1u);
    EXPECT_EQ(f.placeholders().find("WS-B"), 2u);
    EXPECT_EQ(f.placeholders().find("WS-FLAG"), 3u);
    EXPECT_NE(value.find("S9:ID3 = 'Y'"), std::string::npos) << value;
}

// The body gives WS-B the number 1 and WS-A the number 2. In the condition WS-A is already known
// and keeps 2, and WS-C is new and takes 3, so "WS-C > WS-A" becomes "ID3 > ID2".
TEST(Fingerprint, Type2NameInTheUntilAndTheBodyKeepsItsBodyPlaceholder) {
    auto program = parse(program_text({
        "P1.",
        "    PERFORM UNTIL WS-C > WS-A",
        "      ADD 1 TO WS-B",
        "      ADD WS-B TO WS-A",
        "    END-PERFORM.",
    }));
    ASSERT_TRUE(program);
    _Fingerprinter f(true);
    const std::string value = f.fingerprint_paragraph(first_para(*program));
    EXPECT_EQ(f.placeholders().find("WS-B"), 1u);
    EXPECT_EQ(f.placeholders().find("WS-A"), 2u);
    EXPECT_EQ(f.placeholders().find("WS-C"), 3u);
    EXPECT_NE(value.find("S9:ID3 > ID2"), std::string::npos) << value;
    EXPECT_EQ(f.leaf_count, 2);
}

// Builds 10,001 nested IFs around one EXIT. A walk that called itself for each level would need a
// stack that deep, so the fingerprinter has to keep its own list of pending work.
TEST(Fingerprint, DeepTreeWithoutRecursion) {
    CobolParagraph p("P", kLoc);
    auto root = std::make_unique<st::IfStatement>(kLoc);
    st::IfStatement* cur = root.get();
    for (int i = 0; i < 10000; ++i) {
        auto next = std::make_unique<st::IfStatement>(kLoc);
        // The plain pointer is taken before the move, because next is empty once the parent owns
        // the statement.
        st::IfStatement* raw = next.get();
        cur->add_then_statement(std::move(next));
        cur = raw;
    }
    cur->add_then_statement(leaf("EXIT"));
    p.add_statement(std::move(root));
    Print f = print(p);
    EXPECT_EQ(f.leaves, 1);
    // A lower bound of ten characters for each level shows that the nesting was written out and
    // not cut short.
    EXPECT_GT(f.value.size(), 10000u * 10);
}

// ---- one walk per paragraph ---------------------------------------------------------

// The Type-2 fingerprint made from the Type-1 one and its spans is the one
// the Type-2 walk writes, placeholders numbered alike; equal fingerprints
// of either type have equal shapes.
TEST(Fingerprint, Type2FromType1MatchesTheType2Walk) {
    // The paragraphs bring together the places where a name can stand: conditions, EVALUATE
    // subjects and selectors, operands, function arguments, SEARCH and READ phrases, and PERFORM
    // ranges. Names appear in both cases, so the two ways of numbering must agree on that as well.
    auto program = parse(program_text({
        "P1.",
        "    PERFORM UNTIL WS-FLAG = 'Y' OR ws-a > 3",
        "      EVALUATE WS-B ALSO TRUE",
        "        WHEN 1 ALSO WS-C > 2",
        "          IF WS-C = 1 AND ws-b = 'X' DISPLAY 'A' WS-A ELSE MOVE WS-A TO WS-B END-IF",
        "        WHEN 2 THRU 4 ALSO ANY",
        "          COMPUTE WS-A = WS-B * FUNCTION MAX(WS-C WS-A)",
        "        WHEN OTHER",
        "          ADD 1 TO WS-C",
        "      END-EVALUATE",
        "    END-PERFORM",
        "    SEARCH TAB-A AT END MOVE 0 TO WS-A",
        "      WHEN TAB-K (IX) = WS-B SET WS-DONE TO TRUE",
        "    END-SEARCH",
        "    READ IN-FILE AT END MOVE 1 TO WS-A END-READ",
        "    PERFORM P2 THRU P3 VARYING WS-A FROM 1 BY 1 UNTIL WS-A > WS-B.",
        "P2.",
        "    MOVE ws-x TO ws-y",
        "    PERFORM UNTIL WS-FLAG = 'Y'",
        "    END-PERFORM.",
        "P3.",
        "    EXIT.",
    }));
    ASSERT_TRUE(program);
    for (const CobolParagraph* para : RedundancyAnalyzer::_collect_paragraphs(*program->procedure_division())) {
        _Fingerprinter type1(false);
        // Filled during the Type-1 walk with the places of the texts that Type-2 would rename. The
        // fingerprinter holds just a pointer to the list, which must therefore outlive the call.
        std::vector<_Fingerprinter::TextSpan> spans;
        type1.text_spans = &spans;
        const std::string one = type1.fingerprint_paragraph(*para);
        // Recording the spans must not alter the fingerprint itself.
        EXPECT_EQ(one, print(*para).value) << para->paragraph_name;
        _Fingerprinter type2(true);
        const std::string two = type2.fingerprint_paragraph(*para);
        // Renaming changes lengths: "WS-A" is written with S4 and its placeholder "ID1" with S3.
        // The conversion therefore has to rewrite the length as well as the text.
        EXPECT_EQ(_Fingerprinter::type2_from_type1(one, spans), two) << para->paragraph_name;
        // Each span points at the S that opens its record, not at the text after the length.
        for (const auto& span : spans) EXPECT_EQ(one[span.record], 'S');
    }
}

// The shape keeps the nesting and the statement kinds. P1 and P2 differ in names alone and share a
// shape; P3 has no PERFORM and so has another. Paragraphs with different shapes cannot be clones
// of either type.
TEST(Fingerprint, ShapesOfClonesAreEqualAndLeaveTheTextsOut) {
    auto program = parse(program_text({
        "P1.",
        "    IF WS-A = 1 MOVE WS-A TO WS-B ELSE ADD 1 TO WS-C END-IF",
        "    PERFORM UNTIL WS-A > 3 DISPLAY 'X' END-PERFORM.",
        "P2.",
        "    IF WS-X = 1 MOVE WS-X TO WS-Y ELSE ADD 1 TO WS-Z END-IF",
        "    PERFORM UNTIL WS-X > 3 DISPLAY 'X' END-PERFORM.",
        "P3.",
        "    IF WS-X = 2 MOVE WS-Y TO WS-Z ELSE ADD 2 TO WS-Q END-IF.",
    }));
    ASSERT_TRUE(program);
    auto paras = RedundancyAnalyzer::_collect_paragraphs(*program->procedure_division());
    ASSERT_EQ(paras.size(), 3u);
    const auto shape = [](const CobolParagraph& p) {
        _Fingerprinter f(false);
        f.shape_only = true;
        std::string s = f.fingerprint_paragraph(p);
        // Leaving the texts out must not change the leaf count, which decides whether a paragraph
        // is long enough to be reported.
        EXPECT_EQ(f.leaf_count, print(p).leaves);
        return s;
    };
    EXPECT_EQ(print(*paras[0], true).value, print(*paras[1], true).value);
    EXPECT_EQ(shape(*paras[0]), shape(*paras[1]));
    EXPECT_NE(shape(*paras[0]), shape(*paras[2]));
    EXPECT_EQ(shape(*paras[0]).find("WS-"), std::string::npos) << shape(*paras[0]);
    // MOVE, ADD and DISPLAY make the 3 leaves in the group. Adding P3 to it would need an equal
    // Type-2 fingerprint.
    EXPECT_EQ(groups_of(*program, 1), "TYPE_2/3:P1,P2");
}

// ---- the leaf fix ---------------------------------------------------------------

struct LeafFixCase {
    // The two statements have the same verb and differ in one detail that neither type may
    // overlook. The name is used as the test name.
    std::string name;
    std::string first;
    std::string second;
};

class LeafFixTable : public ::testing::TestWithParam<LeafFixCase> {};

// Two MOVEs follow the statement under test, which brings the paragraph to the minimum of three
// leaves. They are the same in both paragraphs, so any difference comes from the first statement.
Names three_para_lines(const std::string& name, const std::string& stmt) {
    return {name + ".", "    " + stmt, "    MOVE 1 TO WS-X", "    MOVE 2 TO WS-Y."};
}

// The second half is the control: with the same statement in both paragraphs a group appears, so
// the empty result above is not caused by size or by the parse.
TEST_P(LeafFixTable, DifferentLeavesFormNoGroupEqualOnesDo) {
    const LeafFixCase& c = GetParam();
    Names differ = three_para_lines("P1", c.first);
    for (const std::string& l : three_para_lines("P2", c.second)) differ.push_back(l);
    EXPECT_EQ(groups_of_text(differ), "");
    Names same = three_para_lines("P1", c.first);
    for (const std::string& l : three_para_lines("P2", c.first)) same.push_back(l);
    EXPECT_EQ(groups_of_text(same), "TYPE_1/3:P1,P2");
}

// The differing parts are an operator, a target value, a truth value, a limit, a form of DIVIDE
// and literals in EXEC texts. None of them is a data name in both versions, so Type-2 renaming
// does not hide the change.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeafFixTable,
    ::testing::Values(LeafFixCase{"Compute", "COMPUTE WS-A = WS-B + WS-C", "COMPUTE WS-A = WS-B * WS-C"},
                      LeafFixCase{"Set", "SET WS-P TO NULL", "SET WS-P TO ADDRESS OF WS-A"},
                      LeafFixCase{"SetCondition", "SET WS-DONE TO TRUE", "SET WS-DONE TO FALSE"},
                      LeafFixCase{"PerformUntil", "PERFORM P9 UNTIL WS-A > 1", "PERFORM P9 UNTIL WS-A > 2"},
                      LeafFixCase{"Divide", "DIVIDE WS-A INTO WS-B", "DIVIDE WS-A BY WS-B GIVING WS-C"},
                      LeafFixCase{"ExecSql", "EXEC SQL DELETE FROM T1 WHERE K = 1 END-EXEC",
                                  "EXEC SQL DELETE FROM T1 WHERE K = 2 END-EXEC"},
                      LeafFixCase{"ExecCics", "EXEC CICS RETURN TRANSID('AAAA') END-EXEC",
                                  "EXEC CICS RETURN TRANSID('BBBB') END-EXEC"}),
    [](const auto& info) { return info.param.name; });

// ---- the analyzer ---------------------------------------------------------------

TEST(RedundancyAnalyzer, ExitParagraphsAreDroppedAndStillWithdrawn) {
    // One EXIT is one leaf, under the default minimum of 3, so nothing is reported. With 1 or 0
    // the pair is reported once, as Type-1, and not a second time as Type-2, although its Type-2
    // fingerprints are equal too.
    Tree t;
    t.para("E1", stmts(leaf("EXIT")));
    t.para("E2", stmts(leaf("EXIT")));
    EXPECT_EQ(groups_of(t.program()), "");
    EXPECT_EQ(groups_of(t.program(), 1), "TYPE_1/1:E1,E2");
    EXPECT_EQ(groups_of(t.program(), 0), "TYPE_1/1:E1,E2");
}

TEST(RedundancyAnalyzer, EveryParagraphOneExit) {
    // The same rule on parsed paragraphs: each has one leaf, so they form a group of three as soon
    // as the minimum allows it.
    auto program = parse(program_text({"A1.", "    EXIT.", "A2.", "    EXIT.", "A3.", "    EXIT."}));
    ASSERT_TRUE(program);
    EXPECT_EQ(groups_of(*program), "");
    EXPECT_EQ(groups_of(*program, 1), "TYPE_1/1:A1,A2,A3");
}

// Returns a new set of statements on each call, since a paragraph takes ownership of them. The
// five leaves are well over the minimum.
std::vector<StmtPtr> five() {
    return stmts(leaf("MOVE", {"1", "WS-A"}), leaf("ADD", {"WS-A", "WS-B"}), leaf("DISPLAY", {"WS-B"}),
                 leaf("MOVE", {"WS-B", "WS-C"}), leaf("EXIT"));
}

TEST(RedundancyAnalyzer, ThreeVerbatimCopies) {
    Tree t;
    t.para("PARA-X", five());
    t.para("para-y", five());
    t.para("PARA-Z", five());
    RedundancyReport r = RedundancyAnalyzer().analyze(t.program());
    // Names are reported in upper case, so para-y appears as PARA-Y. Three members of five
    // statements make the 15 below.
    EXPECT_EQ(groups_text(r.clone_groups), "TYPE_1/5:PARA-X,PARA-Y,PARA-Z");
    EXPECT_EQ(r.cloned_statement_count(), 15);
    EXPECT_EQ(r.clone_groups[0].members[1].location, SourceLocation(3, 8));
}

TEST(RedundancyAnalyzer, GroupOrder) {
    auto body = [](const std::string& verb) {
        return stmts(leaf(verb, {"A"}), leaf(verb, {"B"}), leaf(verb, {"C"}));
    };
    // The operands change places between the two MOVEs, and the name under test is used in all
    // three statements. With R1 to R4 the Type-1 texts differ, while Type-2 gives ID1 ID2, then
    // ID2 ID1, then ID1 in each copy.
    auto renamed = [](const std::string& name) {
        return stmts(leaf("MOVE", {name, "Q"}), leaf("MOVE", {"Q", name}), leaf("DISPLAY", {name}));
    };
    Tree t;
    // The copies are added interleaved and not in alphabetical order, so the order of the result
    // cannot come from the order of the tree. Type-1 groups must come before the Type-2 group, and
    // those of equal size appear as ADD, BUILD, CALC.
    t.para("CALC-1", body("CALC"));
    t.para("CALC-2", body("CALC"));
    t.para("T-1", renamed("R1"));
    t.para("ADD-1", body("ADD"));
    t.para("T-2", renamed("R2"));
    t.para("ADD-2", body("ADD"));
    t.para("BUILD-1", body("BUILD"));
    t.para("T-3", renamed("R3"));
    t.para("ADD-3", body("ADD"));
    t.para("BUILD-2", body("BUILD"));
    t.para("T-4", renamed("R4"));
    EXPECT_EQ(groups_of(t.program()),
              "TYPE_1/3:ADD-1,ADD-2,ADD-3;TYPE_1/3:BUILD-1,BUILD-2;TYPE_1/3:CALC-1,CALC-2;TYPE_2/3:T-1,T-2,T-3,T-4");
}

TEST(RedundancyAnalyzer, Type2PairAndNearClones) {
    // P1 and P2 both reduce to ID1 and ID2 in the MOVE, ID1 and ID3 in the ADD, and ID2 in the
    // DISPLAY. P3 has another literal, 'Z'. P4 adds WS-Y instead of WS-X, so its ADD begins with
    // ID2, and renaming cannot make it equal.
    EXPECT_EQ(groups_of_text({
                  "P1.", "    MOVE WS-A TO WS-B", "    ADD WS-A TO WS-C", "    DISPLAY 'X' WS-B.",
                  "P2.", "    MOVE WS-X TO WS-Y", "    ADD WS-X TO WS-Z", "    DISPLAY 'X' WS-Y.",
                  "P3.", "    MOVE WS-X TO WS-Y", "    ADD WS-X TO WS-Z", "    DISPLAY 'Z' WS-Y.",
                  "P4.", "    MOVE WS-X TO WS-Y", "    ADD WS-Y TO WS-Z", "    DISPLAY 'X' WS-Y.",
              }),
              "TYPE_2/3:P1,P2");
}

TEST(RedundancyAnalyzer, WithdrawalByNameAcrossSections) {
    Tree t;
    t.section("S1");
    t.para("COMMON", five());
    t.para("OTHER", five());
    t.section("S2");
    // Same name as a Type-1 member, and a Type-2 clone of R-2: withdrawn.
    t.para("common", stmts(leaf("MOVE", {"X"}), leaf("MOVE", {"X"}), leaf("MOVE", {"X"})));
    // The three paragraphs with X, Y and Z all become ID1 in Type-2. The group still has two
    // members, since "common" is left out for having the name of a paragraph already reported,
    // without regard to case.
    t.para("R-2", stmts(leaf("MOVE", {"Y"}), leaf("MOVE", {"Y"}), leaf("MOVE", {"Y"})));
    t.para("R-3", stmts(leaf("MOVE", {"Z"}), leaf("MOVE", {"Z"}), leaf("MOVE", {"Z"})));
    EXPECT_EQ(groups_of(t.program()), "TYPE_1/5:COMMON,OTHER;TYPE_2/3:R-2,R-3");
}

TEST(RedundancyAnalyzer, SectionParagraphsComeFirst) {
    // TOP is added first and has the lower line number, yet it is listed second. Paragraphs in
    // sections are collected before those directly under the division, and members follow that
    // order.
    Tree t;
    t.para("TOP", five());
    t.section("S1");
    t.para("IN-SECTION", five());
    EXPECT_EQ(groups_of(t.program()), "TYPE_1/5:IN-SECTION,TOP");
}

TEST(RedundancyAnalyzer, ARepeatedSectionNameComparesBothSections) {
    // The two sections called S1 must both be searched; a collection keyed by section name would
    // lose either A1 or A2. B1 has a single leaf and plays no part.
    auto program = parse(program_text({
        "S1 SECTION.", "A1.", "    MOVE 1 TO WS-A", "    MOVE 2 TO WS-B", "    MOVE 3 TO WS-C.",
        "S2 SECTION.", "B1.", "    EXIT.",
        "S1 SECTION.", "A2.", "    MOVE 1 TO WS-A", "    MOVE 2 TO WS-B", "    MOVE 3 TO WS-C.",
    }));
    ASSERT_TRUE(program);
    EXPECT_EQ(groups_of(*program), "TYPE_1/3:A1,A2");
}

TEST(RedundancyAnalyzer, EqualGroupsOfSameNamedParagraphsKeepFirstSeenOrder) {
    // P and Q occur in both sections with their bodies exchanged. Members stay in the order of the
    // tree, so one group reads P,Q and the other Q,P, and the group whose first paragraph was met
    // first leads.
    Tree t;
    t.section("S1");
    t.para("P", stmts(leaf("B"), leaf("B"), leaf("B")));
    t.para("Q", stmts(leaf("A"), leaf("A"), leaf("A")));
    t.section("S2");
    t.para("P", stmts(leaf("A"), leaf("A"), leaf("A")));
    t.para("Q", stmts(leaf("B"), leaf("B"), leaf("B")));
    EXPECT_EQ(groups_of(t.program()), "TYPE_1/3:P,Q;TYPE_1/3:Q,P");
}

TEST(RedundancyAnalyzer, EmptyNamesAndLeaflessParagraphsNeverJoin) {
    // The statements before P1 have no paragraph name. They equal the body of P1 but cannot be a
    // member, which leaves P1 alone. P2 and P3 are equal but have no leaves, so even a minimum of
    // 0 does not admit them.
    auto program = parse(program_text({
        "    MOVE 1 TO WS-A", "    MOVE 2 TO WS-B", "    MOVE 3 TO WS-C.",
        "P1.", "    MOVE 1 TO WS-A", "    MOVE 2 TO WS-B", "    MOVE 3 TO WS-C.",
        "P2.", "    IF WS-A = 1 END-IF.", "P3.", "    IF WS-A = 1 END-IF.",
    }));
    ASSERT_TRUE(program);
    EXPECT_EQ(groups_of(*program, 0), "");
    Tree t;
    // After the two unnamed paragraphs are left out just one candidate remains, and one paragraph
    // is no group.
    t.para("", five());
    t.para("", five());
    t.para("NAMED", five());
    EXPECT_EQ(groups_of(t.program(), 0), "");
}

// Type-2 renames the names of an EXEC text as it does any other text's: the
// blocks below differ in a literal.
TEST(RedundancyAnalyzer, ExecBlocksThatDifferOnlyInTheirTexts) {
    // Each paragraph has three leaves and so reaches the minimum. What keeps the pairs apart is
    // the literal: K = 1 against K = 2, and 'A' against 'B'.
    EXPECT_EQ(groups_of_text({
                  "P1.", "    EXEC SQL SELECT A INTO :WS-A FROM T1 WHERE K = 1 END-EXEC", "    MOVE 1 TO WS-X", "    EXIT.",
                  "P2.", "    EXEC SQL SELECT A INTO :WS-A FROM T1 WHERE K = 2 END-EXEC", "    MOVE 1 TO WS-X", "    EXIT.",
                  "P3.", "    EXEC CICS LINK PROGRAM('A') END-EXEC", "    MOVE 1 TO WS-X", "    EXIT.",
                  "P4.", "    EXEC CICS LINK PROGRAM('B') END-EXEC", "    MOVE 1 TO WS-X", "    EXIT.",
              }),
              "");
}

// The clone search has nothing to examine, but the rest of the report is still made: WS-A is
// counted and, with no code to use it, listed as unused.
TEST(RedundancyAnalyzer, NoProcedureDivision) {
    auto program = parse(
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. NOPROC.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-A PIC X.\n");
    ASSERT_TRUE(program);
    RedundancyReport r = RedundancyAnalyzer().analyze(*program);
    EXPECT_THAT(r.clone_groups, IsEmpty());
    EXPECT_EQ(r.total_procedures, 0);
    EXPECT_EQ(r.program_name, "NOPROC");
    EXPECT_EQ(r.total_variables, 1);
    EXPECT_EQ(r.unused_items.size(), 1u);
}

TEST(RedundancyAnalyzer, DeepParsedNestingAndALongCondition) {
    Names lines = {"P1."};
    // 999 nested IFs and then a condition of 10,001 comparisons test depth and width, in the
    // parser as well as in the fingerprinter.
    for (int i = 0; i < 999; ++i) lines.push_back("    IF WS-A = 1");
    lines.push_back("    DISPLAY 'DEEP'");
    for (int i = 0; i < 999; ++i) lines.push_back("    END-IF");
    // The period goes on the last END-IF only; an earlier one would end all the open IFs at once.
    lines.back() += ".";
    lines.push_back("P2.");
    lines.push_back("    IF WS-A = 0");
    for (int i = 0; i < 10000; ++i) lines.push_back("       OR WS-A = " + std::to_string(i % 10));
    lines.push_back("      DISPLAY 'WIDE'.");
    auto program = parse(program_text(lines));
    ASSERT_TRUE(program);
    // With a minimum of 0 both paragraphs are compared in spite of their single leaf, and they
    // must not match.
    RedundancyReport r = RedundancyAnalyzer().analyze(*program, 0);
    EXPECT_THAT(r.clone_groups, IsEmpty());
    auto paras = RedundancyAnalyzer::_collect_paragraphs(*program->procedure_division());
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(print(*paras[0]).leaves, 1);
    EXPECT_EQ(print(*paras[1], true).leaves, 1);
}

// ---- the fixture ----------------------------------------------------------------

TEST(RedundancyFixture, GoldenDocument) {
    const std::string dir = TRELLAN_TEST_DATA_DIR "/analysis/";
    auto program = parse(read_file(dir + "redundancy.cbl"));
    ASSERT_TRUE(program);
    // Written with an indent of 2 and a final newline, since the comparison is made on text:
    // spacing and key order count as much as the values.
    const std::string doc = platform::write_json(RedundancyAnalyzer().analyze(*program).to_dict(), 2) + "\n";
    analysis_test::expect_golden(doc, dir + "redundancy.json");
}

}  // namespace
}  // namespace trellan::analysis

// ---- the corpus -----------------------------------------------------------------

namespace trellan::analysis {
namespace {

TEST(RedundancyCorpus, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t programs = 0, groups = 0;
    // One analyzer serves all files, so analyze must not carry anything over from one program to
    // the next.
    RedundancyAnalyzer analyzer;
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(read_file(file), options);
        // A file that gives no tree is passed over here and not counted as a failure. The count of
        // programs at the end makes sure that at least one was analysed.
        if (!result.ast) continue;
        // Declared outside the assertion, because the statement given to the macro has a scope of
        // its own and the report is needed afterwards.
        RedundancyReport report;
        ASSERT_NO_THROW(report = analyzer.analyze(*result.ast)) << file;
        ++programs;
        // The copy is needed: the document returned by to_dict is a temporary and is gone at the
        // end of this statement.
        const Json summary = report.to_dict()["summary"];
        EXPECT_LE(summary["dead_procedure_count"].get<std::int64_t>(), summary["total_procedures"].get<std::int64_t>())
            << file;
        // Adds up the cloned statements from the groups, independently of the report's own method,
        // for the comparison after the loop.
        std::int64_t sum = 0;
        // A paragraph is its name and its place: never in two groups.
        std::set<std::tuple<std::string, std::int64_t, std::int64_t>> seen;
        for (const CloneGroup& g : report.clone_groups) {
            ++groups;
            // A group needs at least two members, and no minimum is passed to analyze here, so the
            // default of 3 leaves must hold.
            EXPECT_GE(g.members.size(), 2u) << file;
            EXPECT_GE(g.statement_count, 3) << file;
            sum += g.statement_count * static_cast<std::int64_t>(g.members.size());
            for (const CloneMember& m : g.members) {
                EXPECT_FALSE(m.name.empty()) << file;
                // Has to stop the test, because the next line dereferences the optional location.
                // Parsed paragraphs are expected to have one in every case.
                ASSERT_TRUE(m.location) << file;
                EXPECT_TRUE(seen.emplace(m.name, m.location->line, m.location->column).second) << file << ": " << m.name;
            }
        }
        EXPECT_EQ(report.cloned_statement_count(), sum) << file;
    }
    // Guards against a run in which every file was passed over and none of the checks above was
    // made.
    EXPECT_GT(programs, 0u);
    std::cout << programs << " programs, " << groups << " clone groups\n";
}

}  // namespace
}  // namespace trellan::analysis
