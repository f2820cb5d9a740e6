// Procedure and data item queries, name patterns, statistics and validation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/data_item.h"
#include "models/program.h"
#include "models/statements/base.h"

namespace {

using namespace trellan::models;
using statements::Clause;
using statements::CobolStatement;

// Column 8 is fixed because these tests depend only on line numbers, chiefly for total_lines.
SourceLocation at(int line) { return SourceLocation(line, 8); }

// Works for both result lists: data items expose a name field, procedures a procedure_name()
// method.
template <class T>
std::vector<std::string> names_of(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (auto* p : list) {
        // Must be if constexpr: the branch not taken is dropped at compile time, so neither type
        // needs the other's member.
        if constexpr (std::is_same_v<T, CobolDataItem>)
            out.push_back(p->name);
        else
            out.push_back(p->procedure_name());
    }
    return out;
}

using Names = std::vector<std::string>;

// P1, P2 before any section, then S1 { P3 } and S2 { P4 }.
std::unique_ptr<CobolProgram> procedures_program() {
    // The line numbers follow source order (P1, P2, S1, P3, S2, P4), which differs on purpose from
    // the order the queries return.
    auto program = std::make_unique<CobolProgram>("PROCS", at(1));
    auto* proc = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(10)));
    proc->add_paragraph(std::make_unique<CobolParagraph>("P1", at(11)));
    proc->add_paragraph(std::make_unique<CobolParagraph>("P2", at(12)));
    auto* s1 = proc->add_section(std::make_unique<CobolSection>("S1", at(13)));
    s1->add_paragraph(std::make_unique<CobolParagraph>("P3", at(14)));
    auto* s2 = proc->add_section(std::make_unique<CobolSection>("S2", at(15)));
    s2->add_paragraph(std::make_unique<CobolParagraph>("P4", at(16)));
    return program;
}

TEST(ProgramProcedures, SectionsThenDivisionParagraphsThenSectionParagraphs) {
    auto program = procedures_program();
    // Sections come first, then the division's own paragraphs, then those inside sections. P3
    // follows P2 here, although S1 stands between them in the source.
    EXPECT_EQ(names_of(program->get_procedures()), (Names{"S1", "S2", "P1", "P2", "P3", "P4"}));
    CobolProgram empty("E", at(1));
    EXPECT_TRUE(empty.get_procedures().empty());
}

// An absent kind or pattern means no filter. An empty string is a given value and behaves
// differently, so the two must stay apart.
struct ProcedureFilterCase {
    std::optional<std::string> kind;
    std::optional<std::string> pattern;
    Names expected;
};

class ProgramProcedureFilter : public ::testing::TestWithParam<ProcedureFilterCase> {};

TEST_P(ProgramProcedureFilter, KeepsMatchingProceduresInOrder) {
    const auto& c = GetParam();
    auto program = procedures_program();
    // The views point into the strings of the test parameter, which outlives this body. Each is
    // set only when the case has a value, so an absent filter is passed on as absent and not as
    // "".
    std::optional<std::string_view> kind, pattern;
    if (c.kind) kind = *c.kind;
    if (c.pattern) pattern = *c.pattern;
    EXPECT_EQ(names_of(program->find_procedures(kind, pattern)), c.expected);
}

// Kinds are matched exactly and in upper case. Unknown ones such as "section" or "" do not filter
// at all and let the six procedures through. Patterns do the opposite: "p*" and "" are applied as
// given and match none of the names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramProcedureFilter,
    ::testing::Values(ProcedureFilterCase{"SECTION", std::nullopt, {"S1", "S2"}},
                      ProcedureFilterCase{"PARAGRAPH", std::nullopt, {"P1", "P2", "P3", "P4"}},
                      ProcedureFilterCase{"section", std::nullopt, {"S1", "S2", "P1", "P2", "P3", "P4"}},
                      ProcedureFilterCase{"", std::nullopt, {"S1", "S2", "P1", "P2", "P3", "P4"}},
                      ProcedureFilterCase{std::nullopt, "P*", {"P1", "P2", "P3", "P4"}},
                      ProcedureFilterCase{"SECTION", "S?", {"S1", "S2"}},
                      ProcedureFilterCase{std::nullopt, "p*", {}},
                      ProcedureFilterCase{std::nullopt, "P[!3]", {"P1", "P2", "P4"}},
                      ProcedureFilterCase{std::nullopt, "", {}}));

TEST(ProgramProcedures, UnnamedProcedurePassesTheNameFilter) {
    CobolProgram program("P", at(1));
    auto* proc = program.add_division(std::make_unique<CobolDivision>("PROCEDURE", at(2)));
    // The empty name does not match Q*, yet the paragraph is kept, because the pattern is applied
    // only to procedures that have a name. X has one and is dropped.
    proc->add_paragraph(std::make_unique<CobolParagraph>("", at(3)));
    proc->add_paragraph(std::make_unique<CobolParagraph>("X", at(4)));
    EXPECT_EQ(names_of(program.find_procedures(std::nullopt, "Q*")), (Names{""}));
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class NamePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NamePattern, MatchesWholeNameLikeShellPatterns) {
    const auto& c = GetParam();
    // The pattern must cover the whole name, so WS- does not match WS-TOTAL without a star.
    EXPECT_EQ(match_name_pattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// Notable cases: in [!]]] the first ] after the ! belongs to the set, so X matches the set and the
// last ] matches itself. A reversed range such as [C-A] holds nothing, so its negation accepts any
// character. An unclosed [ is an ordinary character. [A-C-E] means A to C, a hyphen, or E, so D
// fails. The ? takes one character, not one byte: C3 A9 is a single match. For *AB? on ABCABD the
// matcher must give up the first AB and retry at the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamePattern,
    ::testing::Values(PatternCase{"WS-TOTAL", "WS-*", true}, PatternCase{"WS-TOTAL", "ws-*", false},
                      PatternCase{"WS-TOTAL", "WS-", false}, PatternCase{"", "", true}, PatternCase{"A", "", false},
                      PatternCase{"", "*", true}, PatternCase{"AB", "A?", true}, PatternCase{"A", "A?", false},
                      PatternCase{"P3", "P[!3]", false}, PatternCase{"P4", "P[!3]", true},
                      PatternCase{"B", "[A-C]", true}, PatternCase{"D", "[A-C]", false},
                      PatternCase{"-", "[A-]", true}, PatternCase{"-", "[-A]", true},
                      PatternCase{"B", "[C-A]", false}, PatternCase{"B", "[!C-A]", true},
                      PatternCase{"]", "[]]", true}, PatternCase{"X]", "[!]]]", true},
                      PatternCase{"[AB", "[AB", true}, PatternCase{"A", "[AB", false},
                      PatternCase{"A\\B", "A\\B", true}, PatternCase{"A.B", "A.B", true},
                      PatternCase{"AXB", "A.B", false}, PatternCase{"ABCABD", "*AB?", true},
                      PatternCase{"ABCABD", "A*C*D", true}, PatternCase{"ABCABD", "A*C*E", false},
                      PatternCase{"/X", "/*", true}, PatternCase{"\xC3\xA9", "?", true},
                      PatternCase{"B", "[A-C-E]", true}, PatternCase{"-", "[A-C-E]", true},
                      PatternCase{"D", "[A-C-E]", false}, PatternCase{"^", "[^A]", true}));

// WORKING-STORAGE: WS-A { WS-A1, WS-A2 }, WS-B { WS-B1 }; a FILE section first.
std::unique_ptr<CobolProgram> data_program() {
    // Holds six data items plus two entries that are other node types: the condition name under
    // WS-A1 and the renames entry.
    auto program = std::make_unique<CobolProgram>("DATA-P", at(1));
    auto* data = program->add_division(std::make_unique<CobolDivision>("DATA", at(5)));
    auto* file = data->add_section(std::make_unique<CobolSection>("FILE", at(6)));
    file->add_data_item(std::make_unique<CobolDataItem>("FD-REC", 1, at(7)));
    auto* ws = data->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", at(8)));
    auto* a = ws->add_data_item(std::make_unique<CobolDataItem>("WS-A", 1, at(9)));
    auto* a1 = a->add_child(std::make_unique<CobolDataItem>("WS-A1", 5, at(10)));
    a1->add_child(std::make_unique<ConditionNameItem>("WS-A1-ON", at(11)));
    a->add_child(std::make_unique<CobolDataItem>("WS-A2", 5, at(12)));
    auto* b = ws->add_data_item(std::make_unique<CobolDataItem>("WS-B", 1, at(13)));
    b->add_child(std::make_unique<CobolDataItem>("WS-B1", 5, at(14)));
    // Attached as a plain child of the section, not with add_data_item, so it is in the tree
    // without being a top-level data item.
    ws->add_child(std::make_unique<RenamesItem>("WS-R", "WS-A1", at(15)));
    return program;
}

TEST(ProgramDataItems, TopLevelEntriesThenDescendantsPerSection) {
    auto program = data_program();
    // Each section is finished before the next: FD-REC, then WS-A and WS-B, then their
    // descendants. The nested items therefore come after WS-B, although WS-A1 and WS-A2 precede it
    // in the source. WS-A1-ON and WS-R are not listed.
    EXPECT_EQ(names_of(program->get_data_items()), (Names{"FD-REC", "WS-A", "WS-B", "WS-A1", "WS-A2", "WS-B1"}));
    CobolProgram empty("E", at(1));
    EXPECT_TRUE(empty.get_data_items().empty());
}

TEST(ProgramDataItems, FilterByPatternAndLevel) {
    auto program = data_program();
    // Both filters must hold: WS-A* alone would also keep WS-A, which level 5 removes.
    EXPECT_EQ(names_of(program->find_data_items("WS-A*", 5)), (Names{"WS-A1", "WS-A2"}));
    EXPECT_EQ(names_of(program->find_data_items(std::nullopt, 1)), (Names{"FD-REC", "WS-A", "WS-B"}));
    // An empty pattern is a filter that matches only an empty name, unlike an absent one.
    EXPECT_TRUE(program->find_data_items("").empty());
    EXPECT_EQ(names_of(program->find_data_items("*1")), (Names{"WS-A1", "WS-B1"}));
}

TEST(ProgramDataItems, ContainedProgramsAreNotSearched) {
    auto program = procedures_program();
    // The contained program brings six data items and, below, a paragraph of its own. The outer
    // results must stay at no data items and its own six procedures.
    auto* inner = program->add_contained_program(data_program());
    auto* inner_proc = inner->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(30)));
    inner_proc->add_paragraph(std::make_unique<CobolParagraph>("INNER", at(31)));
    EXPECT_TRUE(program->get_data_items().empty());
    EXPECT_EQ(program->get_procedures().size(), 6u);
}

TEST(ProgramDeadCode, WithoutRegisteredAnalysisReportsAnError) {
    // The check is static, so registration applies to the whole test binary and not to one
    // program. If something linked in has registered an analysis, the error path cannot be
    // reached.
    if (CobolProgram::has_dead_code_analysis()) GTEST_SKIP() << "an analysis is registered";
    CobolProgram program("P", at(1));
    EXPECT_THROW(program.find_dead_code(), trellan::platform::ValueError);
}

// ---- statistics ------------------------------------------------------------------

TEST(ProgramStatistics, EmptyProgramCountsItsOwnLine) {
    CobolProgram program("P", SourceLocation(7, 8));
    const ProgramStatistics& stats = program.get_statistics();
    EXPECT_EQ(stats.to_dict().dump(),
              R"({"total_lines":7,"data_item_count":0,"procedure_count":0,"statement_count":0,"division_count":0})");
}

TEST(ProgramStatistics, CountsTheWholeTreeButOnlyOwnDivisions) {
    // The tree is then extended with a procedure division and a contained program, so that each
    // count has something to include and something to leave out.
    auto program = data_program();  // 6 data items, a level-88 and a level-66 entry
    auto* proc = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(3)));
    auto* para = proc->add_section(std::make_unique<CobolSection>("S", at(20)))
                     ->add_paragraph(std::make_unique<CobolParagraph>("P", at(21)));
    // An IF with two branch statements counts one per statement node.
    auto iff = std::make_unique<CobolStatement>("IF", at(120));
    statements::OwnedNodes branch;
    branch.push_back(std::make_unique<CobolStatement>("MOVE", at(45)));
    // The MOVE hangs in a clause of the IF and is not a direct statement of the paragraph. It is
    // counted only if the walk goes into clauses.
    iff->_set_clause(Clause::then_statements, std::move(branch));
    para->add_statement(std::move(iff));

    auto inner = std::make_unique<CobolProgram>("INNER", at(50));
    auto* inner_proc = inner->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(51)));
    inner_proc->add_paragraph(std::make_unique<CobolParagraph>("IP", at(52)))
        ->add_statement(std::make_unique<CobolStatement>("STOP", at(53)));
    // The contained program's lines end at 62, well below the IF at 120, so taking the last line
    // visited instead of the largest would give the wrong total.
    inner->add_division(std::make_unique<CobolDivision>("DATA", at(60)))
        ->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", at(61)))
        ->add_data_item(std::make_unique<CobolDataItem>("IN-A", 1, at(62)));
    program->add_contained_program(std::move(inner));

    const ProgramStatistics& stats = program->get_statistics();
    EXPECT_EQ(stats.total_lines, 120);
    // Six from data_program plus IN-A of the contained program. The level-88 and level-66 entries
    // are not counted.
    EXPECT_EQ(stats.data_item_count, 7);
    // Every section counts, DATA sections included: FILE, WORKING-STORAGE,
    // S, P and the inner WORKING-STORAGE and IP.
    EXPECT_EQ(stats.procedure_count, 6);
    EXPECT_EQ(stats.statement_count, 3);  // IF, MOVE, STOP
    // DATA and PROCEDURE of the outer program. The two divisions of INNER are left out, although
    // its data items, procedures and statement are counted.
    EXPECT_EQ(stats.division_count, 2);

    // Kept: same record, unchanged after a further division.
    program->add_division(std::make_unique<CobolDivision>("IDENTIFICATION", at(999)));
    // The first call computes the record and keeps it. A fresh count would give 3 divisions and
    // 999 lines, so the unchanged 2 and 120 prove the reuse. Finish building the tree before
    // asking for statistics, because later additions do not show up in them.
    EXPECT_EQ(&program->get_statistics(), &stats);
    EXPECT_EQ(program->get_statistics().division_count, 2);
    EXPECT_EQ(program->get_statistics().total_lines, 120);
}

// ---- validation -------------------------------------------------------------------

struct ValidationCase {
    const char* label;
    std::string program_name;
    std::vector<std::string> divisions;  // "+S": with a section, "+P": with a paragraph
    // Messages are compared in full and in order, so a change of wording in validate() has to be
    // made here as well.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

class ProgramValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ProgramValidation, ReportsExactMessagesInOrder) {
    const auto& c = GetParam();
    CobolProgram program(c.program_name, at(1));
    for (const std::string& entry : c.divisions) {
        // Without a plus sign, find gives npos and substr takes the whole text. "DATA+S" gives the
        // name DATA, and the suffix then adds the section.
        std::string name = entry.substr(0, entry.find('+'));
        auto* div = program.add_division(std::make_unique<CobolDivision>(name, at(2)));
        if (entry.find("+S") != std::string::npos) div->add_section(std::make_unique<CobolSection>("S", at(3)));
        if (entry.find("+P") != std::string::npos) div->add_paragraph(std::make_unique<CobolParagraph>("P", at(3)));
    }
    ValidationResult result = program.validate();
    EXPECT_EQ(result.errors, c.errors) << c.label;
    EXPECT_EQ(result.warnings, c.warnings) << c.label;
    // Only errors make a program invalid; the cases with nothing but warnings must still be valid.
    EXPECT_EQ(result.is_valid(), c.errors.empty()) << c.label;
}

// A missing IDENTIFICATION DIVISION hides the empty program name: that case reports one error, not
// two. Order is judged among the divisions present, so a gap is fine. The order warning comes
// first, then the content warnings in the order the divisions were added, which is why PROCEDURE
// comes before DATA in one case and after it in another. A paragraph is enough for PROCEDURE, but
// DATA needs a section. Division names are compared in upper case, so "procedure" and "data" go
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramValidation,
    ::testing::Values(
        ValidationCase{"no divisions", "P", {}, {"Missing required IDENTIFICATION DIVISION"}, {}},
        ValidationCase{"empty program name", "", {"IDENTIFICATION"}, {"Missing PROGRAM-ID in IDENTIFICATION DIVISION"}, {}},
        ValidationCase{"empty name without identification",
                       "",
                       {"DATA+S"},
                       {"Missing required IDENTIFICATION DIVISION"},
                       {}},
        ValidationCase{"order",
                       "P",
                       {"DATA+S", "IDENTIFICATION"},
                       {},
                       {"Divisions not in standard order. Found: ['DATA', 'IDENTIFICATION'], Expected: "
                        "['IDENTIFICATION', 'DATA']"}},
        ValidationCase{"standard order with a gap", "P", {"IDENTIFICATION", "DATA+S", "PROCEDURE+P"}, {}, {}},
        ValidationCase{"empty data and procedure",
                       "P",
                       {"PROCEDURE", "IDENTIFICATION", "DATA"},
                       {},
                       {"Divisions not in standard order. Found: ['PROCEDURE', 'IDENTIFICATION', 'DATA'], "
                        "Expected: ['IDENTIFICATION', 'DATA', 'PROCEDURE']",
                        "PROCEDURE DIVISION is empty", "DATA DIVISION has no sections"}},
        ValidationCase{"content warnings in map order",
                       "P",
                       {"IDENTIFICATION", "DATA", "PROCEDURE"},
                       {},
                       {"DATA DIVISION has no sections", "PROCEDURE DIVISION is empty"}},
        ValidationCase{"procedure with only a section", "P", {"IDENTIFICATION", "PROCEDURE+S"}, {}, {}},
        ValidationCase{"procedure with only a paragraph", "P", {"IDENTIFICATION", "PROCEDURE+P"}, {}, {}},
        ValidationCase{"data with only a paragraph",
                       "P",
                       {"IDENTIFICATION", "DATA+P"},
                       {},
                       {"DATA DIVISION has no sections"}},
        ValidationCase{"lower-case names are not checked", "P", {"IDENTIFICATION", "procedure", "data"}, {}, {}}));

}  // namespace
