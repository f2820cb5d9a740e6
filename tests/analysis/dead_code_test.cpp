// The dead code analysis: the procedure inventory, the references of the
// control-transfer statements, the entry point (DECLARATIVES included),
// fall-through, section propagation and the report, on trees built by hand
// and on parsed programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/dead_code.h"
#include "analysis/program_flow/control_model.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "parsers/parser.h"
#include "platform/errors.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
using models::CobolDivision;
using models::CobolParagraph;
using models::CobolProgram;
using models::CobolSection;
using models::SourceLocation;
using platform::Json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

using Names = std::vector<std::string>;
using StmtPtr = std::unique_ptr<st::CobolStatement>;

// ---- statements ---------------------------------------------------------------

const SourceLocation kStmtLoc(1, 12);

// An empty target or THRU name is left unset, not stored as an empty string. That is how
// perform("", "STEP-3") builds a PERFORM that has a THRU end but no start.
StmtPtr perform(const std::string& target, const std::string& thru = "") {
    auto p = std::make_unique<st::PerformStatement>(kStmtLoc);
    if (!target.empty()) p->set_target_paragraph(target);
    if (!thru.empty()) p->set_thru_paragraph(thru);
    return p;
}

// Without a DEPENDING name this is a plain GO TO, which ends control. With one, control may also
// pass on to the next statement. go_to({}) gives the GO TO without a target.
StmtPtr go_to(const Names& targets, const std::string& depending = "") {
    auto g = std::make_unique<st::GoStatement>(kStmtLoc);
    for (const std::string& t : targets) g->add_target_paragraph(t);
    if (!depending.empty()) g->set_depending_on(depending);
    return g;
}

// The type is handed on as written. The terminator table relies on this: stop("RUN") ends control
// there, while stop("run") and stop("'OPERATOR'") do not.
StmtPtr stop(const std::string& type) {
    auto s = std::make_unique<st::StopStatement>(kStmtLoc);
    s->set_stop_type(type);
    return s;
}

StmtPtr stop_run() { return stop("RUN"); }
StmtPtr goback() { return std::make_unique<st::GobackStatement>(kStmtLoc); }

// With nullopt the exit type stays unset, which makes a plain EXIT. The terminator table expects
// that one to fall through and "PROGRAM" to end control.
StmtPtr exit_stmt(std::optional<std::string> type) {
    auto e = std::make_unique<st::ExitStatement>(kStmtLoc);
    if (type) e->set_exit_type(*type);
    return e;
}

// An ordinary statement built from the base class, with its operand as plain text. It transfers no
// control, so a paragraph holding only this falls into the next one.
StmtPtr display() {
    auto d = std::make_unique<st::CobolStatement>("DISPLAY", kStmtLoc);
    d->operands.push_back("'HELLO'");
    return d;
}

// The name goes through the setter here. The tests of blank and oddly quoted names write
// entry_name directly instead, so that the stored text is exactly what they give.
StmtPtr entry(const std::string& name) {
    auto e = std::make_unique<st::EntryStatement>(kStmtLoc);
    e->set_entry_name(name);
    return e;
}

// The order matters: the first name is the paragraph being altered, the second its new
// destination. The analysis is expected to mark the second one and leave the first alone.
StmtPtr alter(const std::string& from, const std::string& to) {
    auto a = std::make_unique<st::AlterStatement>(kStmtLoc);
    a->add_alteration(from, to);
    return a;
}

// Putting a transfer inside an IF makes it conditional, so the statements after it can still be
// reached. The reference table uses this to run several PERFORMs in one paragraph although no
// performed step returns.
StmtPtr if_then(StmtPtr then_stmt, StmtPtr else_stmt = nullptr) {
    auto i = std::make_unique<st::IfStatement>(kStmtLoc);
    i->add_then_statement(std::move(then_stmt));
    if (else_stmt) i->add_else_statement(std::move(else_stmt));
    return i;
}

// ---- trees --------------------------------------------------------------------

// A program with a PROCEDURE DIVISION built line by line: every section
// and paragraph goes on the next line unless a line is given.
class Tree {
public:
    // The division is owned by the program. The tree keeps a plain pointer to it so that sections
    // and paragraphs can be added without looking it up again.
    explicit Tree(const std::string& name = "TESTPROG")
        : program_(std::make_unique<CobolProgram>(name, SourceLocation(1, 8))) {
        division_ = program_->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(1, 8)));
    }

    CobolSection* section(const std::string& name, bool declaratives = false, std::optional<std::int64_t> line = {}) {
        // The counter moves only when no line is given. The first automatic line is 2, because
        // line_ starts at 1 and is raised before use; an explicit line leaves the counter where it
        // was.
        auto s = std::make_unique<CobolSection>(name, SourceLocation(line ? *line : ++line_, 8));
        // The mark is metadata on the section. Sections built without it have no such entry at
        // all, rather than one set to false.
        if (declaratives) s->set_metadata("declaratives", true);
        // The new section becomes the open one, so every para() after this goes into it until
        // another section is opened or close_section() is called.
        current_ = division_->add_section(std::move(s));
        return current_;
    }
    // A paragraph in the section opened last (none: the division).
    CobolParagraph* para(const std::string& name, std::vector<StmtPtr> statements = {},
                         std::optional<std::int64_t> line = {}) {
        auto p = std::make_unique<CobolParagraph>(name, SourceLocation(line ? *line : ++line_, 8));
        // The statements are moved out of the vector one at a time, because each is held by a
        // unique_ptr and cannot be copied. The paragraph owns them afterwards.
        for (auto& s : statements) p->add_statement(std::move(s));
        // With no section open the paragraph hangs on the division itself. The returned pointer is
        // borrowed from whichever of the two took it.
        return current_ ? current_->add_paragraph(std::move(p)) : division_->add_paragraph(std::move(p));
    }
    // A paragraph of the division itself, whatever section is open.
    CobolParagraph* top_para(const std::string& name, std::vector<StmtPtr> statements = {},
                             std::optional<std::int64_t> line = {}) {
        // The open section is set aside, so that para() adds to the division, and then put back. A
        // para() call after this one goes on filling the same section as before.
        CobolSection* keep = current_;
        current_ = nullptr;
        CobolParagraph* p = para(name, std::move(statements), line);
        current_ = keep;
        return p;
    }
    void close_section() { current_ = nullptr; }

    CobolProgram& program() { return *program_; }
    CobolDivision& division() { return *division_; }
    // Hands the program over, for instance to become a contained program of another tree.
    // Afterwards program_ is null, so program() must not be called on this tree again.
    std::unique_ptr<CobolProgram> take() { return std::move(program_); }

private:
    std::unique_ptr<CobolProgram> program_;
    // Borrowed from program_, as is current_ below. Neither is ever deleted here.
    CobolDivision* division_ = nullptr;
    // Null means that no section is open and paragraphs belong to the division.
    CobolSection* current_ = nullptr;
    std::int64_t line_ = 1;
};

// Needed beside the template below, which always takes at least one statement. It gives the empty
// list for a paragraph without statements.
std::vector<StmtPtr> stmts() { return {}; }
// Builds the list by pushing each statement, since a braced initializer list would have to copy
// the unique_ptrs. A pointer to a derived statement is accepted in any position: it converts
// either when passed as the first argument or when it is pushed.
template <class... T>
std::vector<StmtPtr> stmts(StmtPtr first, T... rest) {
    std::vector<StmtPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::move(rest)), ...);
    return v;
}

// Keeps the order of the report, so an ElementsAre on the result checks the order of the dead
// items as well as which ones they are.
Names dead_names(const DeadCodeReport& report) {
    Names n;
    for (const DeadCodeItem& i : report.dead_items) n.push_back(i.name);
    return n;
}

// A new analyzer for every call, so no result can depend on an earlier run. Tests that also look
// at the inventory or the reference set keep an analyzer of their own.
Names dead_of(CobolProgram& program) { return dead_names(DeadCodeAnalyzer().analyze(program)); }

std::string read_file(const std::string& path) {
    // Opened as binary so that line ends reach the parser unchanged. A file that cannot be opened
    // gives an empty string here, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::unique_ptr<CobolProgram> parse(const std::string& text) {
    parsers::ParserOptions options;
    options.filename = "test.cbl";
    parsers::ParseResult result = parsers::parse_cobol(text, options);
    // EXPECT does not stop the test, so a failed parse still returns a null pointer. The callers
    // therefore use ASSERT_TRUE on the program before they analyze it.
    EXPECT_TRUE(result.ast) << result.errors_text();
    return std::move(result.ast);
}

// A fixed-form program around the given PROCEDURE DIVISION lines (each
// written from column 8).
std::string program_text(const Names& procedure_lines) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. T.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  WS-IX PIC 9.\n"
        "       PROCEDURE DIVISION.\n";
    // The seven blanks put the first character in column 8, where names of sections and paragraphs
    // begin. Four more blanks in the given line move a statement to column 12.
    for (const std::string& l : procedure_lines) text += "       " + l + "\n";
    return text;
}

// ---- the report and its documents -------------------------------------------------

TEST(DeadCodeReport, DefaultsAndTheEmptyDocument) {
    const DeadCodeReport report;
    // The empty report still writes both keys, with an empty list and three zeros. Comparing the
    // compact text also pins the order of the keys.
    EXPECT_THAT(report.dead_items, IsEmpty());
    EXPECT_EQ(report.total_procedures, 0);
    EXPECT_EQ(report.referenced_procedures, 0);
    EXPECT_EQ(report.dead_count(), 0);
    EXPECT_FALSE(report.has_dead_code());
    EXPECT_EQ(platform::write_json_compact(report.to_dict()),
              R"({"palvane":[],"summary":{"total_procedures":0,"referenced_procedures":0,"dead_procedures":0}})");
}

TEST(DeadCodeReport, ItemsInOrderWithTheirLocations) {
    DeadCodeReport report;
    // Three forms of location: without a length, with one, and none at all. The length is written
    // only when it was given, and a missing location becomes an explicit null.
    report.dead_items.push_back({"SUB-PARA", "PARAGRAPH", SourceLocation(12, 8)});
    report.dead_items.push_back({"S2", "SECTION", SourceLocation(20, 8, 2)});
    report.dead_items.push_back({"HAND", "PARAGRAPH", std::nullopt});
    // Both totals are set by hand, while the dead count comes from the three items pushed above.
    // The numbers agree as in a real report: 7 less 4 is 3.
    report.total_procedures = 7;
    report.referenced_procedures = 4;
    EXPECT_EQ(report.dead_count(), 3);
    EXPECT_TRUE(report.has_dead_code());
    EXPECT_EQ(platform::write_json_compact(report.to_dict()),
              R"({"palvane":[{"name":"SUB-PARA","type":"PARAGRAPH","location":{"line":12,"column":8}},)"
              R"({"name":"S2","type":"SECTION","location":{"line":20,"column":8,"length":2}},)"
              R"({"name":"HAND","type":"PARAGRAPH","location":null}],)"
              R"("summary":{"total_procedures":7,"referenced_procedures":4,"dead_procedures":3}})");
}

// ---- the procedure inventory ----------------------------------------------------

TEST(DeadCodeInventory, ProgramWithoutProcedureDivisionGivesTheEmptyReport) {
    CobolProgram program("NOPROC", SourceLocation(1, 8));
    // A DATA DIVISION is present, so the analysis must look for the PROCEDURE DIVISION and not
    // merely for some division.
    program.add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(2, 8)));
    DeadCodeAnalyzer analyzer;
    EXPECT_EQ(analyzer.analyze(program), DeadCodeReport{});
    EXPECT_THAT(analyzer.ordered_procedures(), IsEmpty());
    EXPECT_THAT(analyzer.referenced_names(), IsEmpty());
}

TEST(DeadCodeInventory, ProcedureDivisionWithoutProceduresGivesZeros) {
    Tree t;
    // A statement hung on the division belongs to no procedure.
    t.division().add_child(perform("NOWHERE"));
    DeadCodeAnalyzer analyzer;
    EXPECT_EQ(analyzer.analyze(t.program()), DeadCodeReport{});
    // With no procedure there is no entry point either, so the set stays empty even though the
    // tree holds a PERFORM.
    EXPECT_THAT(analyzer.referenced_names(), IsEmpty());
}

// One tree and the inventory expected from it. The tree is described by a function that fills an
// empty Tree, since the tree itself owns its nodes and can only be moved.
struct InventoryCase {
    const char* name;
    std::function<void(Tree&)> build;
    // Names in upper case, in the order of the text. A paragraph name that occurs in two sections
    // carries "OF" and its section; paragraphs outside sections keep the bare name even when it is
    // repeated.
    Names ordered;
    // Every section with a usable name has an entry here, one without paragraphs having an empty
    // list. The paragraph names are the same, possibly qualified, names as in the ordered list.
    std::vector<std::pair<std::string, Names>> section_paragraphs;
    // The way back from paragraph to section. Paragraphs outside any section, or in a section with
    // an empty name, have no entry.
    std::vector<std::pair<std::string, std::string>> paragraph_section;
    // Sections and paragraphs together, with repeated names counted each time.
    std::int64_t total;
};

class DeadCodeInventoryTable : public ::testing::TestWithParam<InventoryCase> {};

TEST_P(DeadCodeInventoryTable, OrderAndSectionMaps) {
    const InventoryCase& c = GetParam();
    Tree t;
    c.build(t);
    DeadCodeAnalyzer analyzer;
    const DeadCodeReport report = analyzer.analyze(t.program());
    EXPECT_THAT(analyzer.ordered_procedures(), ElementsAreArray(c.ordered));
    // Both maps are lists of pairs, so these comparisons also fix the order of their entries,
    // which is that of the text.
    EXPECT_EQ(analyzer.section_paragraphs(), c.section_paragraphs);
    EXPECT_EQ(analyzer.paragraph_section(), c.paragraph_section);
    EXPECT_EQ(report.total_procedures, c.total);
    // Holds whatever the tree: a counted procedure is either referenced or dead, never both and
    // never neither.
    EXPECT_EQ(report.referenced_procedures + report.dead_count(), report.total_procedures);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadCodeInventoryTable,
    ::testing::Values(
        InventoryCase{"SingleParagraph", [](Tree& t) { t.para("MAIN-PARA"); }, {"MAIN-PARA"}, {}, {}, 1},
        // One name, two paragraphs: two procedures.
        InventoryCase{"NamesDifferingInCaseAreOneNameOfTwoParagraphs",
                      [](Tree& t) {
                          // Neither paragraph has a section to be qualified with, so both appear
                          // as plain MAIN-PARA and only their places tell them apart.
                          t.para("Main-Para");
                          t.para("MAIN-PARA");
                      },
                      {"MAIN-PARA", "MAIN-PARA"},
                      {},
                      {},
                      2},
        InventoryCase{"LonePeriodParagraphIsSkippedButNotASectionSoNamed",
                      [](Tree& t) {
                          // Only a paragraph named by exactly one period is dropped. Of the six
                          // calls here two are such paragraphs, which leaves " .", "..", the
                          // section "." and P1: a total of 4.
                          t.para(".");
                          t.para(" .");
                          t.para("..");
                          t.section(".");
                          t.para("P1");
                          t.para(".");
                      },
                      {" .", "..", ".", "P1"},
                      {{".", {"P1"}}},
                      {{"P1", "."}},
                      4},
        InventoryCase{"ParagraphsBeforeTheFirstSectionTakeTheirPlaces",
                      [](Tree& t) {
                          t.para("P1");
                          t.para("P2");
                          // P1 and P2 come before any section, so they take part in the order and
                          // the total but appear in neither map. P3 and P4 appear in both.
                          t.section("S1");
                          t.para("P3");
                          t.section("S2");
                          t.para("P4");
                      },
                      {"P1", "P2", "S1", "P3", "S2", "P4"},
                      {{"S1", {"P3"}}, {"S2", {"P4"}}},
                      {{"P3", "S1"}, {"P4", "S2"}},
                      6},
        InventoryCase{"SectionAndParagraphOnOneLineSectionFirst",
                      [](Tree& t) {
                          t.top_para("TOP", {}, 5);
                          t.section("S1", false, 5);
                          t.para("IN-S1", {}, 6);
                      },
                      // The text's order: the paragraphs outside sections
                      // stand before the first section, whatever the lines.
                      {"TOP", "S1", "IN-S1"},
                      {{"S1", {"IN-S1"}}},
                      {{"IN-S1", "S1"}},
                      3},
        InventoryCase{"EmptySectionNameKeepsItsParagraphsOnly",
                      [](Tree& t) {
                          // A section with an empty name is no procedure, and neither is a
                          // paragraph with an empty name. Five calls therefore give three
                          // procedures. P1 is counted but has no section to be listed under.
                          t.section("");
                          t.para("P1");
                          t.para("");
                          t.section("S2");
                          t.para("P2");
                      },
                      {"P1", "S2", "P2"},
                      {{"S2", {"P2"}}},
                      {{"P2", "S2"}},
                      3},
        InventoryCase{"SameParagraphInTwoSections",
                      [](Tree& t) {
                          // The second name differs in case, yet it is the same name after
                          // upper-casing, so both paragraphs must be qualified to stay distinct.
                          t.section("S1");
                          t.para("COMMON-EXIT");
                          t.section("S2");
                          t.para("common-exit");
                      },
                      // Each is a procedure of its own, named with its section.
                      {"S1", "COMMON-EXIT OF S1", "S2", "COMMON-EXIT OF S2"},
                      {{"S1", {"COMMON-EXIT OF S1"}}, {"S2", {"COMMON-EXIT OF S2"}}},
                      {{"COMMON-EXIT OF S1", "S1"}, {"COMMON-EXIT OF S2", "S2"}},
                      4},
        InventoryCase{"SectionWithoutParagraphs",
                      [](Tree& t) {
                          // S1 has no paragraphs but keeps its entry, with an empty list. A reader
                          // of the map can thus tell an empty section from an unknown one.
                          t.section("S1");
                          t.section("S2");
                          t.para("P");
                      },
                      {"S1", "S2", "P"},
                      {{"S1", {}}, {"S2", {"P"}}},
                      {{"P", "S2"}},
                      3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeadCodeInventory, TwoParagraphsOfOneNameAreTwoProceduresEachWithItsPlace) {
    Tree t;
    // MAIN ends the run and nothing names the others, so all of them are dead and can be examined
    // in the report.
    t.para("MAIN", stmts(stop_run()));                 // line 2
    t.para("Dup-Para", stmts(goback()));                // line 3
    t.para("DUP-PARA", stmts(goback()));                // line 4
    t.section("dup-sec");                               // line 5
    t.close_section();
    const DeadCodeReport report = DeadCodeAnalyzer().analyze(t.program());
    ASSERT_EQ(report.dead_items.size(), 3u);
    EXPECT_EQ(report.dead_items[0], (DeadCodeItem{"DUP-PARA", "PARAGRAPH", SourceLocation(3, 8)}));
    EXPECT_EQ(report.dead_items[1], (DeadCodeItem{"DUP-PARA", "PARAGRAPH", SourceLocation(4, 8)}));
    EXPECT_EQ(report.dead_items[2], (DeadCodeItem{"DUP-SEC", "SECTION", SourceLocation(5, 8)}));
    EXPECT_EQ(report.total_procedures, 4);
}

TEST(DeadCodeInventory, ProceduresStandInTheOrderOfTheTextNotOfTheirLines) {
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    // Added to the division directly, with its location cleared, so that there is no line by which
    // it could be placed.
    auto hand = std::make_unique<CobolParagraph>("HAND", SourceLocation(1, 1));
    hand->location.reset();
    t.division().add_paragraph(std::move(hand));
    DeadCodeAnalyzer analyzer;
    const DeadCodeReport report = analyzer.analyze(t.program());
    // MAIN comes first in the text, whatever the lines say, and ends in
    // STOP RUN: HAND after it is dead.
    EXPECT_THAT(analyzer.ordered_procedures(), ElementsAre("MAIN", "HAND"));
    EXPECT_THAT(dead_names(report), ElementsAre("HAND"));
}

TEST(DeadCodeInventory, DeadItemWithoutLocationHasANullLocation) {
    Tree t;
    t.para("MAIN", stmts(goback()), 0);
    t.para("GONE", stmts(), 5);
    // GONE was added last, so back() is that paragraph.
    t.division().paragraphs().back()->location.reset();
    // Both sort as line 0: MAIN first (stored first), GONE after it.
    const DeadCodeReport report = DeadCodeAnalyzer().analyze(t.program());
    // ASSERT, because the next line reads the first entry of the list.
    ASSERT_THAT(dead_names(report), ElementsAre("GONE"));
    // The key must be there and hold null; it is not simply left out.
    EXPECT_TRUE(report.to_dict()["palvane"][0]["location"].is_null());
}

TEST(DeadCodeInventory, ContainedProgramsAreNotInventoried) {
    Tree outer("OUTER");
    outer.para("OUTER-MAIN", stmts(goback()));
    Tree inner("INNER");
    inner.para("INNER-MAIN", stmts(goback()));
    inner.para("INNER-DEAD");
    // The inner program moves into the outer one. Its two paragraphs must not be counted: the
    // total of 1 is OUTER-MAIN alone, and INNER-DEAD is not reported for the outer program.
    outer.program().add_contained_program(inner.take());
    const DeadCodeReport report = DeadCodeAnalyzer().analyze(outer.program());
    EXPECT_EQ(report.total_procedures, 1);
    EXPECT_THAT(dead_names(report), IsEmpty());
}

TEST(DeadCodeInventory, OneInstanceForTwoProgramsGivesTheReportsOfFreshOnes) {
    Tree a;
    a.para("A-MAIN", stmts(stop_run()));
    a.para("A-DEAD");
    Tree b;
    b.section("B-S1");
    // B-MAIN is reached by falling in from B-S1, the first procedure. Its PERFORM keeps B-USED and
    // with it B-S2. B-USED ends in GOBACK, so B-DEAD after it is dead.
    b.para("B-MAIN", stmts(perform("B-USED"), goback()));
    b.section("B-S2");
    b.para("B-USED", stmts(goback()));
    b.para("B-DEAD");

    // The analyzer keeps its inventory and reference set after a run so that they can be read.
    // Each analyze() must therefore begin by clearing what the run before it left.
    DeadCodeAnalyzer shared;
    const DeadCodeReport ra = shared.analyze(a.program());
    const DeadCodeReport rb = shared.analyze(b.program());
    // Reports are compared whole with those of analyzers that have seen no other program, so a
    // leftover in any compared part would show.
    EXPECT_EQ(ra, DeadCodeAnalyzer().analyze(a.program()));
    EXPECT_EQ(rb, DeadCodeAnalyzer().analyze(b.program()));
    EXPECT_THAT(dead_names(ra), ElementsAre("A-DEAD"));
    EXPECT_THAT(dead_names(rb), ElementsAre("B-DEAD"));
    // The state of the last run only.
    EXPECT_FALSE(shared.referenced_names().count("A-MAIN"));
    EXPECT_THAT(shared.ordered_procedures(), ElementsAre("B-S1", "B-MAIN", "B-S2", "B-USED", "B-DEAD"));
    // And the first program again: nothing of the second is left.
    EXPECT_EQ(shared.analyze(a.program()), ra);
}

TEST(DeadCodeInventory, AnUndeclaredTargetRaisesNoCount) {
    Tree t;
    t.para("MAIN", stmts(perform("NO-SUCH-PARA"), stop_run()));
    t.para("SUB");
    DeadCodeAnalyzer analyzer;
    const DeadCodeReport report = analyzer.analyze(t.program());
    // The unknown target counts neither as a procedure nor as a reference: the total is MAIN and
    // SUB, and one of them, MAIN, is referenced.
    EXPECT_EQ(report.total_procedures, 2);
    EXPECT_EQ(report.referenced_procedures, 1);
    EXPECT_THAT(dead_names(report), ElementsAre("SUB"));
    EXPECT_FALSE(analyzer.referenced_names().count("NO-SUCH-PARA"));
    // The warning is the only trace of the unknown name. It gives the name and the paragraph in
    // which the PERFORM stands.
    EXPECT_THAT(report.warnings, ElementsAre("PERFORM target 'NO-SUCH-PARA' in 'MAIN' names no procedure"));
}

TEST(DeadCodeInventory, ValidProcedureNames) {
    // Only the empty name and a single period are refused. Nothing is trimmed first, so a period
    // with a blank before it passes.
    EXPECT_FALSE(DeadCodeAnalyzer::_is_valid_procedure_name(""));
    EXPECT_FALSE(DeadCodeAnalyzer::_is_valid_procedure_name("."));
    EXPECT_TRUE(DeadCodeAnalyzer::_is_valid_procedure_name(" ."));
    EXPECT_TRUE(DeadCodeAnalyzer::_is_valid_procedure_name(".."));
    EXPECT_TRUE(DeadCodeAnalyzer::_is_valid_procedure_name("MAIN"));
}

// ---- references -------------------------------------------------------------------

// MAIN holds the statements under test and ends in STOP RUN; STEP-1 to
// STEP-5 each end in GOBACK, so that only references reach them.
struct RefCase {
    const char* name;
    // A function and not a list, since test parameters have to be copyable and the statements can
    // only be moved. Each call builds new ones.
    std::function<std::vector<StmtPtr>()> statements;
    // Written in upper case, whatever the case used in the statements. Each step not listed here
    // must be reported dead.
    Names alive_steps;      // of STEP-1 .. STEP-5
    Names also_referenced;  // names that must be in the set as well
};

class DeadCodeReferenceTable : public ::testing::TestWithParam<RefCase> {};

TEST_P(DeadCodeReferenceTable, MarksExactlyTheseSteps) {
    const RefCase& c = GetParam();
    Tree t;
    std::vector<StmtPtr> main = c.statements();
    // The stop keeps MAIN from falling into STEP-1, which would otherwise be alive in every case
    // where control reaches the end of MAIN.
    main.push_back(stop_run());
    t.para("MAIN", std::move(main));
    // Each step ends the run, so no step falls into the next; a PERFORM of
    // one never returns, so the cases with several stand in IFs.
    Names steps;
    for (int i = 1; i <= 5; ++i) {
        steps.push_back("STEP-" + std::to_string(i));
        t.para(steps.back(), stmts(goback()));
    }
    DeadCodeAnalyzer analyzer;
    const DeadCodeReport report = analyzer.analyze(t.program());
    // Collected in the order of the steps, which is also the order of the report, so the match
    // below checks that order too.
    Names expected_dead;
    for (const std::string& s : steps)
        if (std::find(c.alive_steps.begin(), c.alive_steps.end(), s) == c.alive_steps.end()) expected_dead.push_back(s);
    EXPECT_THAT(dead_names(report), ElementsAreArray(expected_dead));
    for (const std::string& n : c.also_referenced) EXPECT_TRUE(analyzer.referenced_names().count(n)) << n;
}

// Since every step ends in GOBACK, a THRU range keeps just the step where it starts: STEP-2 THRU
// STEP-4 leaves STEP-3 and STEP-4 dead. An unknown start keeps nothing, while a start left out
// altogether makes the THRU name itself the target. An unknown end does no harm to the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeadCodeReferenceTable,
    ::testing::Values(
        RefCase{"PerformInMixedCase",
                [] { return stmts(if_then(perform("step-3")), if_then(perform("Step-5"))); }, {"STEP-3", "STEP-5"},
                {}},
        RefCase{"ThruRange", [] { return stmts(perform("STEP-2", "STEP-4")); }, {"STEP-2"}, {}},
        RefCase{"ThruRangeInverted", [] { return stmts(perform("STEP-4", "STEP-2")); }, {"STEP-4"}, {}},
        RefCase{"ThruEndMissing", [] { return stmts(perform("STEP-2", "NO-SUCH-PARA")); }, {"STEP-2"}, {}},
        RefCase{"ThruStartMissing", [] { return stmts(perform("NO-SUCH-PARA", "STEP-3")); }, {}, {}},
        RefCase{"ThruWithoutStart", [] { return stmts(perform("", "STEP-3")); }, {"STEP-3"}, {}},
        RefCase{"ThruOntoItself", [] { return stmts(perform("STEP-3", "step-3")); }, {"STEP-3"}, {}},
        RefCase{"ThruPairAfterAnUnknownName",
                [] { return stmts(perform("NO-SUCH-PARA"), perform("step-2", "Step-4")); }, {"STEP-2"}, {}},
        RefCase{"ThruWithoutStartAfterAPlainPerform",
                [] { return stmts(if_then(perform("STEP-1")), perform("", "STEP-3")); }, {"STEP-1", "STEP-3"}, {}},
        RefCase{"NothingAfterAPerformThatNeverReturns",
                [] { return stmts(perform("STEP-2"), perform("STEP-4")); }, {"STEP-2"}, {}},
        RefCase{"UnknownNamesAreKeptUpperCased", [] { return stmts(perform("no-such-para"), perform("st\xc3\xa9p-9")); },
                {}, {}},
        RefCase{"OverlappingRanges",
                [] {
                    // The three ranges start at STEP-3, STEP-1 and STEP-2, and each start ends in
                    // GOBACK. STEP-4 is only ever a range's end, so it is the one not reached,
                    // together with STEP-5, which no range names.
                    return stmts(if_then(perform("STEP-3", "STEP-4")), if_then(perform("STEP-1", "STEP-3")),
                                 if_then(perform("STEP-2", "STEP-4")));
                },
                {"STEP-1", "STEP-2", "STEP-3"},
                {}},
        RefCase{"GoToDependingOn", [] { return stmts(go_to({"STEP-1", "STEP-2", "STEP-3"}, "WS-IX")); },
                {"STEP-1", "STEP-2", "STEP-3"}, {}},
        RefCase{"GoToWithoutTargets", [] { return stmts(go_to({}, "WS-IX")); }, {}, {}},
        RefCase{"AlterMarksTheNewTargetOnly", [] { return stmts(alter("STEP-1", "STEP-2")); }, {"STEP-2"}, {}},
        RefCase{"AlterWithTwoClauses",
                [] {
                    // Two clauses in one ALTER must both be read. In each the second name is
                    // marked, here STEP-3 and STEP-4, while the altered paragraphs STEP-1 and
                    // STEP-2 stay dead.
                    auto a = std::make_unique<st::AlterStatement>(kStmtLoc);
                    a->add_alteration("STEP-1", "STEP-3");
                    a->add_alteration("STEP-2", "step-4");
                    return stmts(std::move(a));
                },
                {"STEP-3", "STEP-4"},
                {}},
        RefCase{"SortInputThruAndOutput",
                [] {
                    auto s = std::make_unique<st::SortStatement>(kStmtLoc);
                    s->set_file_name("SORT-FILE");
                    // STEP-1 ends in GOBACK, so the rest of the input range is not reached. The
                    // output procedure still counts, unlike a second PERFORM after one that never
                    // returns.
                    s->set_input_procedure("STEP-1", "STEP-3");
                    s->set_output_procedure("STEP-5");
                    return stmts(std::move(s));
                },
                {"STEP-1", "STEP-5"},
                {}},
        RefCase{"SortUsingGivingMarksNothing",
                [] {
                    auto s = std::make_unique<st::SortStatement>(kStmtLoc);
                    // The file and key names are deliberately those of the steps. None of them may
                    // be taken for a procedure name.
                    s->set_file_name("STEP-1");
                    s->add_key("STEP-2");
                    s->add_using_file("STEP-3");
                    s->add_giving_file("STEP-4");
                    return stmts(std::move(s));
                },
                {},
                {}},
        RefCase{"MergeOutputThru",
                [] {
                    auto m = std::make_unique<st::MergeStatement>(kStmtLoc);
                    // The range starts at STEP-4 and ends there with its GOBACK, so STEP-5 is dead
                    // although it is named as the end. The input file STEP-1 marks nothing.
                    m->set_output_procedure("STEP-4", "STEP-5");
                    m->add_using_file("STEP-1");
                    return stmts(std::move(m));
                },
                {"STEP-4"},
                {}},
        RefCase{"PerformInElseArm", [] { return stmts(if_then(display(), perform("STEP-2"))); }, {"STEP-2"}, {}},
        RefCase{"PerformInSizeErrorBody",
                [] {
                    // A plain statement with no class of its own, whose PERFORM sits in a clause
                    // body. The search must go into such bodies and not only into the arms of an
                    // IF.
                    auto add = std::make_unique<st::CobolStatement>("ADD", kStmtLoc);
                    st::OwnedNodes body;
                    body.push_back(perform("STEP-4"));
                    add->_set_clause(st::Clause::on_size_error, std::move(body));
                    return stmts(std::move(add));
                },
                {"STEP-4"},
                {}},
        RefCase{"InlinePerformBodyIsVisited",
                [] {
                    // The PERFORM itself has no target. What has to be found is the PERFORM nested
                    // in its body.
                    auto p = std::make_unique<st::PerformStatement>(kStmtLoc);
                    p->add_inline_statement(perform("STEP-1"));
                    return stmts(std::move(p));
                },
                {"STEP-1"},
                {}},
        RefCase{"OtherClassesMarkNothing",
                [] {
                    // Step names appear here as operand text and as a STOP type. Text that happens
                    // to equal a procedure name is no reference.
                    auto call = std::make_unique<st::CallStatement>(kStmtLoc);
                    call->operands.push_back("STEP-1");
                    auto s = stop("STEP-2");
                    s->operands.push_back("STEP-2");
                    auto g = goback();
                    g->operands.push_back("STEP-3");
                    auto other = std::make_unique<st::CobolStatement>("DISPLAY", kStmtLoc);
                    other->operands.push_back("STEP-4");
                    return stmts(std::move(call), std::move(s), std::move(g), std::move(other));
                },
                {},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A class derived from a statement class takes its parent's row.
class SpecialPerform : public st::PerformStatement {
public:
    using st::PerformStatement::PerformStatement;
    // The name differs from that of the parent, so a choice made by comparing class names would
    // miss this statement.
    std::string class_name() const override { return "SpecialPerform"; }
};

TEST(DeadCodeReferences, DerivedClassesTakeTheirBaseRow) {
    Tree t;
    auto p = std::make_unique<SpecialPerform>(kStmtLoc);
    p->set_target_paragraph("SUB");
    // SUB can be reached only through the derived PERFORM. If that were not recognised, SUB would
    // be reported along with OTHER.
    t.para("MAIN", stmts(std::move(p), stop_run()));
    t.para("SUB", stmts(goback()));
    t.para("OTHER");
    EXPECT_THAT(dead_of(t.program()), ElementsAre("OTHER"));
}

TEST(DeadCodeReferences, ThruRangeIntoALaterSectionKeepsThatWholeSection) {
    Tree t;
    // The range starts in S1 and ends in S2. Control enters at B, so A is dead even though its
    // section lives: a live paragraph keeps its section, but the section does not pass that on to
    // the paragraphs before it.
    t.para("MAIN", stmts(perform("B", "C"), stop_run()));
    t.section("S1");
    t.para("A", stmts(goback()));
    t.para("B", stmts(goback()));
    t.section("S2");
    t.para("C", stmts(goback()));
    t.para("D", stmts(goback()));
    DeadCodeAnalyzer analyzer;
    const DeadCodeReport report = analyzer.analyze(t.program());
    // B ends in GOBACK: the rest of the range never runs. S1 lives
    // through B; S2 and its paragraphs are dead.
    EXPECT_THAT(dead_names(report), ElementsAre("A", "S2", "C", "D"));
    // C is named as the range's end, but that alone is no reference, so nothing keeps C or its
    // section.
    EXPECT_FALSE(analyzer.referenced_names().count("S2"));
}

TEST(DeadCodeReferences, HundredThousandParagraphsWithOneThruRange) {
    Tree t;
    constexpr int kCount = 100000;
    // The range covers P1 to P99999. After the last one control returns to P0 and meets STOP RUN,
    // which is why AFTER is not reached.
    t.para("P0", stmts(perform("P1", "P" + std::to_string(kCount - 1)), stop_run()));
    // Each falls into the next, through the range's end.
    for (int i = 1; i < kCount; ++i) t.para("P" + std::to_string(i), stmts(display()));
    t.para("AFTER", stmts(goback()));
    const DeadCodeReport report = DeadCodeAnalyzer().analyze(t.program());
    // The paragraphs P0 to P99999 are 100000, and AFTER makes one more.
    EXPECT_EQ(report.total_procedures, kCount + 1);
    EXPECT_THAT(dead_names(report), ElementsAre("AFTER"));
}

TEST(DeadCodeReferences, ManyOverlappingRangesAgreeWithMarkingEachRange) {
    // Ranges that start and end all over a list of 200 paragraphs: the
    // marked set is the union of the ranges taken one by one.
    Tree t;
    constexpr int kCount = 200;
    std::vector<StmtPtr> main;
    std::vector<bool> expected(kCount, false);
    // A fixed seed gives the same 60 ranges on every run. With a 32-bit unsigned the first start
    // comes out as 77.
    unsigned seed = 7;
    for (int r = 0; r < 60; ++r) {
        // Unsigned arithmetic wraps round by definition, so the overflow here is intended. The
        // shift below drops the low bits, which vary least in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        const int a = static_cast<int>((seed >> 8) % kCount);
        seed = seed * 1103515245u + 12345u;
        const int b = static_cast<int>((seed >> 8) % kCount);
        main.push_back(perform("Q" + std::to_string(a), "Q" + std::to_string(b)));
        // An inverted range runs on from its start to the end of the text.
        const int last = a <= b ? b : kCount - 1;
        // The ranges are simply joined: a paragraph already marked stays marked. With a at 150 and
        // b at 20, for example, Q150 to Q199 are marked. The union also means that an inverted
        // range must not cut off the PERFORMs written after it.
        for (int i = a; i <= last; ++i) expected[i] = true;
    }
    main.push_back(stop_run());
    t.para("MAIN", std::move(main));
    // These paragraphs hold only a DISPLAY, unlike the steps of the table above, so control really
    // runs through a range from its start to its end.
    for (int i = 0; i < kCount; ++i) t.para("Q" + std::to_string(i), stmts(display()));
    Names expected_dead;
    for (int i = 0; i < kCount; ++i)
        if (!expected[i]) expected_dead.push_back("Q" + std::to_string(i));
    EXPECT_THAT(dead_of(t.program()), ElementsAreArray(expected_dead));
}

TEST(DeadCodeReferences, EntryWithANameKeepsItsParagraph) {
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    // Nothing in the program names this paragraph and MAIN stops before it. The ENTRY alone makes
    // it live, and its GOBACK keeps the paragraph after it out of reach.
    t.para("ALT-ENTRY", stmts(entry("'ALTENT'"), goback()));
    t.para("DEAD-PARA");
    EXPECT_THAT(dead_of(t.program()), ElementsAre("DEAD-PARA"));
}

TEST(DeadCodeReferences, BlankEntryNamesKeepNothing) {
    // Stored names that are empty or blank once every quote at either end is
    // removed; set directly, past the node's own stripping of one pair.
    for (const std::string name : {"", "''", "\"\"", "'  '", "\"' '\"", "'\"", "  ", "'''"}) {
        // A new tree for every name, so one that wrongly counted could not affect the next.
        Tree t;
        t.para("MAIN", stmts(stop_run()));
        auto e = std::make_unique<st::EntryStatement>(kStmtLoc);
        e->entry_name = name;
        // MAIN stops before this paragraph and nothing names it, so it can live only if the ENTRY
        // is taken as real.
        t.para("ALT-ENTRY", stmts(std::move(e), goback()));
        EXPECT_THAT(dead_of(t.program()), ElementsAre("ALT-ENTRY")) << "entry name [" << name << "]";
    }
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    // Here the name is never set at all, which must come to the same as a blank one.
    auto e = std::make_unique<st::EntryStatement>(kStmtLoc);
    t.para("NO-NAME", stmts(std::move(e), goback()));
    EXPECT_THAT(dead_of(t.program()), ElementsAre("NO-NAME"));
}

TEST(DeadCodeReferences, EntryNameWithInnerQuotesCounts) {
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    auto e = std::make_unique<st::EntryStatement>(kStmtLoc);
    // With the two quotes at each end removed, an X with a blank on either side is left. That is
    // not blank, so the ENTRY counts.
    e->entry_name = "'' X ''";
    t.para("ALT-ENTRY", stmts(std::move(e), goback()));
    EXPECT_THAT(dead_of(t.program()), IsEmpty());
}

TEST(DeadCodeReferences, EntryWithoutSectionNameMarksNothing) {
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    t.para("SUB");
    // Hung on the division: no paragraph and no section names it.
    t.division().add_child(entry("LOOSE"));
    DeadCodeAnalyzer analyzer;
    EXPECT_THAT(dead_names(analyzer.analyze(t.program())), ElementsAre("SUB"));
    // The set is compared exactly, so the ENTRY's own name must not slip in as if it were a
    // procedure.
    EXPECT_THAT(analyzer.referenced_names(), UnorderedElementsAreArray(Names{"MAIN"}));
}

TEST(DeadCodeReferences, EntryNestedInAnIfCountsForItsParagraph) {
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    // The IF makes no difference: an ENTRY is a way in from outside the program and does not
    // depend on control reaching the statement around it.
    t.para("ALT-ENTRY", stmts(if_then(entry("ALT")), goback()));
    EXPECT_THAT(dead_of(t.program()), IsEmpty());
}

TEST(DeadCodeReferences, EntryInASectionsUnnamedParagraphKeepsThatSection) {
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    t.section("ALT-SECTION");
    // A paragraph without a name is no procedure, so there is nothing of its own to mark. The
    // ENTRY keeps the section around it instead.
    t.para("", stmts(entry("ALTENT"), goback()));
    t.para("ALT-WORK", stmts(goback()));
    t.para("ALT-MORE", stmts(goback()));
    t.section("UNREACHED");
    t.para("U-PARA");
    // The section is entered and ends in GOBACK before its paragraphs.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("ALT-WORK", "ALT-MORE", "UNREACHED", "U-PARA"));
}

TEST(DeadCodeReferences, EntryInTheUnnamedParagraphAtTheHeadMarksNothing) {
    Tree t;
    // There is neither a paragraph name nor a section to credit here, so the ENTRY marks nothing.
    // MAIN is the first real procedure and hence the entry point.
    t.para("", stmts(entry("HEAD"), display()));
    t.para("MAIN", stmts(stop_run()));
    t.para("SUB");
    DeadCodeAnalyzer analyzer;
    EXPECT_THAT(dead_names(analyzer.analyze(t.program())), ElementsAre("SUB"));
    EXPECT_THAT(analyzer.referenced_names(), UnorderedElementsAreArray(Names{"MAIN"}));
}

TEST(DeadCodeReferences, ParsedBlankEntriesKeepNothing) {
    // Each of the last three paragraphs ends in GOBACK, so none falls into the next and each has
    // to live by its own ENTRY.
    auto program = parse(program_text({
        "MAIN-PARA.",
        "    STOP RUN.",
        "EMPTY-ENTRY.",
        "    ENTRY ''.",
        "    GOBACK.",
        "BLANK-ENTRY.",
        "    ENTRY '  '.",
        "    GOBACK.",
        "REAL-ENTRY.",
        "    ENTRY 'REALENT'.",
        "    GOBACK.",
    }));
    ASSERT_TRUE(program);
    EXPECT_THAT(dead_of(*program), ElementsAre("EMPTY-ENTRY", "BLANK-ENTRY"));
}

TEST(DeadCodeReferences, ParsedEntryInASectionsUnnamedParagraph) {
    // The ENTRY stands right after the section header, before any paragraph name. Unlike the tree
    // built by hand above, the text does not end the run there, so control falls from the DISPLAY
    // into ALT-PARA and nothing is dead.
    auto program = parse(program_text({
        "MAIN SECTION.",
        "MAIN-PARA.",
        "    STOP RUN.",
        "ALT-SECTION SECTION.",
        "    ENTRY 'ALTENT'.",
        "    DISPLAY 'ALT'.",
        "ALT-PARA.",
        "    GOBACK.",
    }));
    ASSERT_TRUE(program);
    EXPECT_THAT(dead_of(*program), IsEmpty());
}

TEST(DeadCodeReferences, ContainedProgramReferencesCountForTheOuterProgram) {
    Tree outer("OUTER");
    outer.para("OUTER-MAIN", stmts(stop_run()));
    outer.para("SHARED-NAME", stmts(goback()));
    outer.para("OUTER-DEAD");
    Tree inner("INNER");
    // Upper-cased, the target would match the outer SHARED-NAME. Only the boundary between the
    // programs keeps the two apart.
    inner.para("INNER-MAIN", stmts(perform("shared-name"), goback()));
    outer.program().add_contained_program(inner.take());
    // A contained program's PERFORM names its own procedures, never the
    // outer program's.
    EXPECT_THAT(dead_of(outer.program()), ElementsAre("SHARED-NAME", "OUTER-DEAD"));
}

TEST(DeadCodeReferences, DeeplyNestedStatementsWithEntries) {
    // 10,000 IFs, each inside the one before, each with an ENTRY and a
    // PERFORM in its ELSE arm.
    Tree t;
    t.para("MAIN", stmts(stop_run()));
    // Built from the innermost IF outwards.
    StmtPtr inner;
    for (int i = 0; i < 10000; ++i) {
        auto next = std::make_unique<st::IfStatement>(kStmtLoc);
        // The first pass has nothing to nest. After that every IF takes over the one built before
        // it as its THEN arm.
        if (inner) next->add_then_statement(std::move(inner));
        next->add_else_statement(entry("E" + std::to_string(i)));
        next->add_else_statement(perform("TARGET"));
        inner = std::move(next);
    }
    // MAIN stops before DEEP, so DEEP lives by the ENTRY statements nested in it, and TARGET by
    // the PERFORMs beside them. If the walk failed to go into the IFs, both would be reported
    // dead.
    t.para("DEEP", stmts(std::move(inner), goback()));
    t.para("TARGET", stmts(goback()));
    t.para("DEAD");
    EXPECT_THAT(dead_of(t.program()), ElementsAre("DEAD"));
}

// ---- terminators and fall-through -------------------------------------------------

struct TermCase {
    const char* name;
    std::function<std::vector<StmtPtr>()> statements;
    // True when control cannot run off the end of FIRST into the paragraph after it.
    bool terminates;
};

class DeadCodeTerminatorTable : public ::testing::TestWithParam<TermCase> {};

TEST_P(DeadCodeTerminatorTable, TheNextParagraphIsCreditedUnlessTheFirstTerminates) {
    const TermCase& c = GetParam();
    Tree t;
    t.para("FIRST", c.statements());
    // No case names NEXT, so falling out of FIRST is the only way it can live. P9, P1 and P2 are
    // there to be targets, and each paragraph after FIRST ends in GOBACK so that none reaches
    // another.
    t.para("NEXT", stmts(goback()));
    t.para("P9", stmts(goback()));
    t.para("P1", stmts(goback()));
    t.para("P2", stmts(goback()));
    const Names dead = dead_of(t.program());
    // Just NEXT is looked at. Whether the target paragraphs are dead differs from case to case and
    // is not what is tested here.
    const bool next_dead = std::find(dead.begin(), dead.end(), "NEXT") != dead.end();
    EXPECT_EQ(next_dead, c.terminates);
}

// Control is taken to end only when no way past the statement is left. A transfer in one arm of an
// IF leaves the other way open, STOP with a literal goes on afterwards, and GO TO with DEPENDING
// passes on when its index fits no target. GOBACK ends control even with statements after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeadCodeTerminatorTable,
    ::testing::Values(TermCase{"GobackFirstThenMore", [] { return stmts(goback(), display(), display()); }, true},
                      TermCase{"StopRun", [] { return stmts(display(), stop_run()); }, true},
                      TermCase{"StopRunInsideAnIfArm", [] { return stmts(if_then(stop_run())); }, false},
                      TermCase{"StopRunInsideAnElseArm", [] { return stmts(if_then(display(), stop_run())); }, false},
                      TermCase{"StopWithALiteral", [] { return stmts(stop("'OPERATOR'")); }, false},
                      TermCase{"StopRunInLowerCase", [] { return stmts(stop("run")); }, false},
                      TermCase{"ExitProgram", [] { return stmts(exit_stmt("PROGRAM")); }, true},
                      TermCase{"PlainExit", [] { return stmts(exit_stmt(std::nullopt)); }, false},
                      TermCase{"ExitParagraph", [] { return stmts(exit_stmt("PARAGRAPH")); }, false},
                      TermCase{"PlainGoTo", [] { return stmts(go_to({"P9"})); }, true},
                      TermCase{"GoToDependingOn", [] { return stmts(go_to({"P1", "P2"}, "WS-IX")); }, false},
                      TermCase{"GoToWithoutTarget", [] { return stmts(go_to({})); }, true},
                      TermCase{"NoStatements", [] { return stmts(); }, false},
                      TermCase{"OnlyOrdinaryStatements", [] { return stmts(display(), display()); }, false},
                      // P1 ends in GOBACK: its PERFORM never returns.
                      TermCase{"APerformThatNeverReturns", [] { return stmts(display(), perform("P1")); }, true},
                      TermCase{"APerformInsideAnIfMayBePassedBy",
                               [] { return stmts(if_then(perform("P1"))); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeadCodeFallThrough, TerminatorTestOnSingleNodes) {
    // Also GO TO without a target (the ALTERable GO TO): it never falls on.
    EXPECT_TRUE(program_flow::ends_control(&*go_to({})));
    // The temporary that owns the statement lives until the end of the line, so the plain pointer
    // taken from it is good for this one call.
    EXPECT_TRUE(program_flow::ends_control(&*goback()));
    EXPECT_TRUE(program_flow::ends_control(&*stop_run()));
    // A STOP whose type was never set does not count as STOP RUN.
    EXPECT_FALSE(program_flow::ends_control(&*std::make_unique<st::StopStatement>(kStmtLoc)));
    EXPECT_TRUE(program_flow::ends_control(&*exit_stmt("program")));  // stored upper-cased
    EXPECT_FALSE(program_flow::ends_control(&*exit_stmt("PERFORM")));
    EXPECT_TRUE(program_flow::ends_control(&*go_to({"X"})));
    EXPECT_FALSE(program_flow::ends_control(&*go_to({"X"}, "WS-IX")));
    EXPECT_FALSE(program_flow::ends_control(&*display()));
    // The test looks at the node itself and not into its arms, so an IF around a GOBACK does not
    // end control.
    EXPECT_FALSE(program_flow::ends_control(&*if_then(goback())));
    // A node that is no statement (an EXEC block in a paragraph's list).
    CobolParagraph not_a_statement("X", SourceLocation(1, 1));
    EXPECT_FALSE(program_flow::ends_control(&not_a_statement));
}

TEST(DeadCodeFallThrough, NoTransfersAndNoTerminatorsLeaveNothingDead) {
    Tree t;
    t.para("A", stmts(display()));
    t.section("S1");
    t.para("B", stmts(display()));
    t.para("C");
    t.section("S2");
    t.para("D", stmts(display()));
    const DeadCodeReport report = DeadCodeAnalyzer().analyze(t.program());
    EXPECT_THAT(dead_names(report), IsEmpty());
    // Three paragraphs before the last section, two sections and D: all 6 are reached by falling
    // from A. The empty paragraph C and the section headers let control through.
    EXPECT_EQ(report.referenced_procedures, 6);
}

TEST(DeadCodeFallThrough, StopRunCutsOffTheNextParagraph) {
    Tree t;
    t.para("MAIN-PARA", stmts(display(), stop_run()));
    t.para("SUB-PARA", stmts(display()));
    t.para("LAST-PARA", stmts(display()));
    // SUB-PARA is unreached and does not credit LAST-PARA either.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("SUB-PARA", "LAST-PARA"));
}

TEST(DeadCodeFallThrough, SingleProcedureIsTheEntryPointOnly) {
    Tree t;
    t.para("ONLY", stmts(display()));
    DeadCodeAnalyzer analyzer;
    const DeadCodeReport report = analyzer.analyze(t.program());
    EXPECT_EQ(report.total_procedures, 1);
    EXPECT_EQ(report.referenced_procedures, 1);
    // With one procedure nothing falls anywhere, and the set holds just the entry point.
    EXPECT_THAT(analyzer.referenced_names(), UnorderedElementsAreArray(Names{"ONLY"}));
}

TEST(DeadCodeFallThrough, ASectionEntryPointFallsIntoItsFirstParagraph) {
    Tree t;
    t.section("S1");
    t.section("S2");
    t.para("P", stmts(goback()));
    t.section("S3");
    // S1 (no paragraphs) credits S2; S2 credits P; P terminates.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("S3"));
}

// ---- section propagation ----------------------------------------------------------

TEST(DeadCodeSections, PerformOfASectionKeepsAllItsParagraphs) {
    Tree t;
    // Performing the section enters it at its first paragraph. How much of the rest is kept
    // depends on whether control falls through, so a GOBACK in S1-A cuts off S1-B and S1-C.
    t.para("MAIN", stmts(perform("s1"), stop_run()));
    t.section("S1");
    t.para("S1-A", stmts(goback()));
    t.para("S1-B", stmts(goback()));
    t.para("S1-C", stmts(goback()));
    t.section("S9");
    t.para("S9-A");
    // The section runs from its first paragraph, which ends in GOBACK.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("S1-B", "S1-C", "S9", "S9-A"));
}

TEST(DeadCodeSections, PerformOfOneParagraphKeepsItsSectionButNotItsSiblings) {
    Tree t;
    // The PERFORM goes straight to P1 without passing the header of S2. The section still counts
    // as live, because it holds a live paragraph, and is therefore missing from the dead list.
    t.para("MAIN", stmts(perform("P1"), stop_run()));
    t.section("S2");
    t.para("P1", stmts(goback()));
    t.para("P2");
    EXPECT_THAT(dead_of(t.program()), ElementsAre("P2"));
}

TEST(DeadCodeSections, FallingIntoASectionHeaderKeepsAllItsParagraphs) {
    Tree t;
    t.section("S1");
    t.para("S1-LAST", stmts(display()));
    t.section("S2");
    // S2 is entered by falling out of S1-LAST and passes control on to S2-A. S2-B would fall into
    // S2-C if it ran, but it is never reached.
    t.para("S2-A", stmts(goback()));
    t.para("S2-B", stmts(display()));
    t.para("S2-C");
    // Into S2 and its first paragraph, which ends in GOBACK.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("S2-B", "S2-C"));
}

TEST(DeadCodeSections, AParagraphRevivedDownwardCreditsNothingAfterIt) {
    Tree t;
    t.para("MAIN", stmts(perform("S1"), stop_run()));
    t.section("S1");
    t.para("S1-A", stmts(goback()));
    // This paragraph would fall into S2 if it ran. Being dead itself it passes nothing on, so S2
    // and S2-A stay dead as well.
    t.para("S1-B", stmts(display()));
    t.section("S2");
    t.para("S2-A");
    // S1-A ends in GOBACK: nothing after it in S1 runs.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("S1-B", "S2", "S2-A"));
}

TEST(DeadCodeSections, ASectionKeptUpwardRevivesNoSibling) {
    Tree t;
    // The target is the middle one of three, so both its neighbours show that a section kept
    // through one paragraph does not keep the others.
    t.para("MAIN", stmts(perform("S3-B"), stop_run()));
    t.section("S3");
    t.para("S3-A", stmts(goback()));
    t.para("S3-B", stmts(goback()));
    t.para("S3-C", stmts(goback()));
    EXPECT_THAT(dead_of(t.program()), ElementsAre("S3-A", "S3-C"));
}

TEST(DeadCodeSections, AnAmbiguousReferenceTakesTheFirstOfTheName) {
    Tree t;
    t.para("MAIN", stmts(perform("COMMON-EXIT"), stop_run()));
    t.section("S1");
    t.para("COMMON-EXIT", stmts(goback()));
    t.section("S2");
    t.para("COMMON-EXIT", stmts(goback()));
    // S2 is dead because neither of its paragraphs lives. The dead COMMON-EXIT is reported with
    // its section, since the bare name would not say which of the two is meant.
    t.para("S2-OTHER", stmts(goback()));
    // From outside both sections the name fits both: the first (in S1) is
    // taken; S1 lives through it, the one of S2 is dead with its section.
    EXPECT_THAT(dead_of(t.program()), ElementsAre("S2", "COMMON-EXIT OF S2", "S2-OTHER"));
}

TEST(DeadCodeSections, RepeatedSectionNameFromTheParser) {
    // The order of the report shows the merge: WORK-B is listed before SPARE, though it is written
    // after it in the source.
    auto program = parse(program_text({
        "MAIN SECTION.",
        "MAIN-PARA.",
        "    PERFORM WORK.",
        "    STOP RUN.",
        "WORK SECTION.",
        "WORK-A.",
        "    GOBACK.",
        "SPARE SECTION.",
        "SPARE-A.",
        "    GOBACK.",
        "WORK SECTION.",
        "WORK-B.",
        "    GOBACK.",
    }));
    ASSERT_TRUE(program);
    // WORK-B joins the first WORK section, after WORK-A's GOBACK.
    EXPECT_THAT(dead_of(*program), ElementsAre("WORK-B", "SPARE", "SPARE-A"));
}

// ---- DECLARATIVES -------------------------------------------------------------

TEST(DeadCodeDeclaratives, AUseSectionNothingNamesIsAlive) {
    Tree t;
    // No statement names this section or the next. Control starts at MAIN, the first section
    // without the mark, and the marked ones are live all the same.
    t.section("IO-ERRORS", true);
    t.para("IO-ERRORS-PARA", stmts(display()));
    t.section("MORE-ERRORS", true);
    t.para("MORE-ERRORS-PARA", stmts(goback()));
    t.section("MAIN");
    t.para("MAIN-PARA", stmts(stop_run()));
    t.section("UNUSED");
    t.para("UNUSED-PARA");
    EXPECT_THAT(dead_of(t.program()), ElementsAre("UNUSED", "UNUSED-PARA"));
}

TEST(DeadCodeDeclaratives, TheFirstSectionAfterEndDeclarativesIsTheEntryPoint) {
    // Run once with each way of ending the error paragraph. Either one keeps control from falling
    // out of the declaratives, so MAIN-LINE can be live only as an entry point in its own right.
    for (auto last : {stop_run, goback}) {
        Tree t;
        t.section("ERR-SECT", true);
        t.para("ERR-PARA", stmts(display(), last()));
        t.section("MAIN-LINE");
        t.para("OPEN-FILES", stmts(display()));
        t.para("CLOSE-FILES", stmts(stop_run()));
        t.para("AFTER-STOP");
        const DeadCodeReport report = DeadCodeAnalyzer().analyze(t.program());
        EXPECT_THAT(dead_names(report), ElementsAre("AFTER-STOP"));
        // ERR-SECT, ERR-PARA, MAIN-LINE, OPEN-FILES and CLOSE-FILES.
        EXPECT_EQ(report.referenced_procedures, 5);
    }
}

TEST(DeadCodeDeclaratives, AParagraphFirstSeenInADeclarativeSectionIsNoEntryPoint) {
    Tree t;
    t.section("ERR-SECT", true);
    t.para("SHARED", stmts(goback()));
    t.section("MAIN-LINE");
    // The same name as in the declarative section. An entry point looked up by name alone could
    // land on the wrong one of the two, so the section has to decide.
    t.para("SHARED", stmts(goback()));
    t.para("MAIN-PARA", stmts(stop_run()));
    DeadCodeAnalyzer analyzer;
    analyzer.analyze(t.program());
    EXPECT_THAT(analyzer.ordered_procedures(),
                ElementsAre("ERR-SECT", "SHARED OF ERR-SECT", "MAIN-LINE", "SHARED OF MAIN-LINE", "MAIN-PARA"));
    EXPECT_TRUE(analyzer.referenced_names().count("MAIN-LINE"));
}

TEST(DeadCodeDeclaratives, ParsedDeclarativesEndingInStopRun) {
    // Here the parser has to mark ERR-SECT as declarative. If it did not, ERR-SECT would be taken
    // for the entry point, and its STOP RUN would leave MAIN-LINE dead.
    auto program = parse(program_text({
        "DECLARATIVES.",
        "ERR-SECT SECTION.",
        "    USE AFTER STANDARD ERROR PROCEDURE ON INPUT.",
        "ERR-PARA.",
        "    DISPLAY 'ERROR'.",
        "    STOP RUN.",
        "END DECLARATIVES.",
        "MAIN-LINE SECTION.",
        "OPEN-FILES.",
        "    DISPLAY 'OPEN'.",
        "    STOP RUN.",
        "NEVER SECTION.",
        "NEVER-PARA.",
        "    DISPLAY 'NEVER'.",
    }));
    ASSERT_TRUE(program);
    EXPECT_THAT(dead_of(*program), ElementsAre("NEVER", "NEVER-PARA"));
}

// ---- the fixture program --------------------------------------------------------

TEST(DeadCodeFixture, TheDeadListWrittenOutByHand) {
    // The directory is a macro set by the build, so the test does not depend on where it is run
    // from.
    const std::string path = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/dead_code.cbl";
    parsers::ParserOptions options;
    options.filename = path;
    parsers::ParseResult result = parsers::parse_cobol(read_file(path), options);
    ASSERT_TRUE(result.ast) << result.errors_text();
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    // The case of OUTER-ONLY below depends on the contained program being there, so its presence
    // is checked first.
    ASSERT_EQ(result.ast->contained_programs().size(), 1u);
    const DeadCodeReport report = DeadCodeAnalyzer().analyze(*result.ast);
    const std::vector<DeadCodeItem> expected = {
        {"AFTER-GO-TO", "PARAGRAPH", SourceLocation(48, 8)},
        {"CUT-OFF", "PARAGRAPH", SourceLocation(54, 8)},
        {"BLANK-ENTRY", "PARAGRAPH", SourceLocation(68, 8)},
        // Performed only by the contained program, which cannot reach it.
        {"OUTER-ONLY", "PARAGRAPH", SourceLocation(71, 8)},
        {"DEAD-SECTION", "SECTION", SourceLocation(75, 8)},
        {"DEAD-IN-SECTION", "PARAGRAPH", SourceLocation(76, 8)},
        // SORT-IN alone is the input procedure; SORT-OUT goes to the
        // range's end over SORT-OUT-MID.
        {"SORT-IN-EXIT", "PARAGRAPH", SourceLocation(82, 8)},
        {"SORT-OUT-MID", "PARAGRAPH", SourceLocation(86, 8)},
    };
    // Stops the test before the loop could read past the shorter list. On failure the whole report
    // is printed.
    ASSERT_EQ(report.dead_items.size(), expected.size()) << platform::write_json(report.to_dict());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The fields are compared one by one and not as whole items, which leaves the length of a
        // location out of the comparison.
        EXPECT_EQ(report.dead_items[i].name, expected[i].name);
        EXPECT_EQ(report.dead_items[i].procedure_type, expected[i].procedure_type);
        // ASSERT, because the location is dereferenced on the lines after this.
        ASSERT_TRUE(report.dead_items[i].location);
        EXPECT_EQ(report.dead_items[i].location->line, expected[i].location->line) << expected[i].name;
        EXPECT_EQ(report.dead_items[i].location->column, expected[i].location->column) << expected[i].name;
    }
    // IN-ERROR, IN-ERROR-PARA, MAIN-LINE, MAIN-START, MAIN-END, WORK-PARAS,
    // STEP-1..3, AFTER-GO-TO, CHOICE-A, CUT-OFF, CHOICE-B, SWITCH-PARA,
    // ORIGINAL-TARGET, ALTERED-TARGET, ALT-ENTRY, BLANK-ENTRY, OUTER-ONLY,
    // DEAD-SECTION, DEAD-IN-SECTION, SORT-PROCS, SORT-IN, SORT-IN-EXIT,
    // SORT-OUT, SORT-OUT-MID, SORT-OUT-END.
    EXPECT_EQ(report.total_procedures, 27);
    // The 27 procedures less the 8 in the dead list.
    EXPECT_EQ(report.referenced_procedures, 19);
}

// ---- find_dead_code ----------------------------------------------------------------

class FindDeadCode : public ::testing::Test {
protected:
    // The registration is shared by all programs in the process. Clearing it here, also after a
    // failed test, keeps one test from deciding the outcome of another.
    void TearDown() override { CobolProgram::set_dead_code_analysis(nullptr); }
};

TEST_F(FindDeadCode, GivesTheAnalyzersReportOnceRegistered) {
    // A program reaches the analyzer only through this registration, so it has to come before the
    // first find_dead_code().
    register_dead_code_analysis();
    ASSERT_TRUE(CobolProgram::has_dead_code_analysis());
    Tree t;
    t.para("MAIN", stmts(perform("SUB"), stop_run()));
    t.para("SUB", stmts(goback()));
    t.para("DEAD");
    const auto first = t.program().find_dead_code();
    const auto second = t.program().find_dead_code();
    ASSERT_TRUE(first && second);
    // Each call gives a report of its own. The two objects are different while their contents are
    // equal.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(*first, DeadCodeAnalyzer().analyze(t.program()));
    EXPECT_EQ(*first, *second);
    EXPECT_THAT(dead_names(*first), ElementsAre("DEAD"));

    CobolProgram bare("BARE", SourceLocation(1, 8));
    // A program without divisions yields an empty report, not a null pointer.
    EXPECT_EQ(*bare.find_dead_code(), DeadCodeReport{});
}

TEST_F(FindDeadCode, WithTheRegistrationClearedItThrows) {
    // Registered first and then cleared, so the test shows that clearing works, whatever state it
    // started from.
    register_dead_code_analysis();
    CobolProgram::set_dead_code_analysis(nullptr);
    EXPECT_FALSE(CobolProgram::has_dead_code_analysis());
    CobolProgram program("P", SourceLocation(1, 8));
    // Without a registered analysis the call raises an error. It does not return null, which a
    // caller might take for a program without dead code.
    EXPECT_THROW(program.find_dead_code(), platform::ValueError);
}

}  // namespace
}  // namespace trellan::analysis
