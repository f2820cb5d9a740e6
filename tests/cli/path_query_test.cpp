/*
 * Builds small COBOL program trees by hand and runs dotted paths such as
 * "procedure.main-logic.display" through resolve_path, with no source text parsed. A hit is
 * compared with the to_dict() of the node it should reach, or by source lines when it is a list of
 * statements. A miss arrives as a CommandFailure whose whole message is checked, including the
 * names it offers instead.
 */
#include "cli/path_query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cli/output.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "models/statements/control.h"

namespace trellan::cli {
namespace {

using models::CobolDivision;
using models::CobolParagraph;
using models::CobolProgram;
using models::CobolSection;
using models::SourceLocation;
using models::statements::CobolStatement;
using ::testing::ElementsAre;

// Column 12 is the same for all statements made here, so the line is what tells two of the same
// type apart; keep lines distinct within a program.
std::unique_ptr<CobolStatement> stmt(const std::string& type, int line) {
    return std::make_unique<CobolStatement>(type, SourceLocation(line, 12));
}

// IDENTIFICATION, ENVIRONMENT, DATA (WORKING-STORAGE) and a PROCEDURE
// DIVISION without sections: MAIN-LOGIC (DISPLAY, MOVE, IF holding a
// DISPLAY, DISPLAY) and OTHER-PARA (STOP).
std::unique_ptr<CobolProgram> flat_program() {
    auto p = std::make_unique<CobolProgram>("FLAT", SourceLocation(1, 8));
    p->add_division(std::make_unique<CobolDivision>("IDENTIFICATION", SourceLocation(1, 8)));
    p->add_division(std::make_unique<CobolDivision>("ENVIRONMENT", SourceLocation(3, 8)));
    // The add_ methods take the node over and return a plain pointer to it, which is used here to
    // hang children below it while the program is alive.
    auto* data = p->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(4, 8)));
    data->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", SourceLocation(5, 8)));
    auto* proc = p->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(7, 8)));
    auto* main = proc->add_paragraph(std::make_unique<CobolParagraph>("MAIN-LOGIC", SourceLocation(8, 8)));
    main->add_statement(stmt("DISPLAY", 9));
    main->add_statement(stmt("MOVE", 10));
    auto* iff = main->add_statement(std::make_unique<models::statements::IfStatement>(SourceLocation(11, 12)));
    iff->add_child(stmt("DISPLAY", 12));
    main->add_statement(stmt("DISPLAY", 14));
    auto* other = proc->add_paragraph(std::make_unique<CobolParagraph>("OTHER-PARA", SourceLocation(15, 8)));
    other->add_statement(stmt("STOP", 16));
    return p;
}

// A PROCEDURE DIVISION with section S (P1: MOVE, DISPLAY; P2: MOVE) and the
// empty section E.
std::unique_ptr<CobolProgram> sectioned_program() {
    auto p = std::make_unique<CobolProgram>("", SourceLocation(1, 8));
    auto* proc = p->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(2, 8)));
    auto* s = proc->add_section(std::make_unique<CobolSection>("S", SourceLocation(3, 8)));
    auto* p1 = s->add_paragraph(std::make_unique<CobolParagraph>("P1", SourceLocation(4, 8)));
    p1->add_statement(stmt("MOVE", 5));
    p1->add_statement(stmt("DISPLAY", 6));
    auto* p2 = s->add_paragraph(std::make_unique<CobolParagraph>("P2", SourceLocation(7, 8)));
    p2->add_statement(stmt("MOVE", 8));
    proc->add_section(std::make_unique<CobolSection>("E", SourceLocation(9, 8)));
    // DATA is added after PROCEDURE here, so finding PROCEDURE cannot depend on it being the last
    // division.
    p->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(10, 8)));
    return p;
}

// Turns a failed lookup into its message so that it can be compared as a string. A path that does
// resolve gives "(resolved)", which matches none of the expected messages, and an exception of
// another type passes through and fails the test.
std::string failure_of(const CobolProgram& program, const std::string& path) {
    try {
        resolve_path(program, path);
    } catch (const CommandFailure& e) {
        return e.what();
    }
    return "(resolved)";
}

// Keeps the order of the list, so ElementsAre checks the order of the statements as well as which
// ones were found.
std::vector<int> lines_of(const platform::Json& list) {
    std::vector<int> out;
    for (const auto& d : list) out.push_back(d["location"]["line"].get<int>());
    return out;
}

TEST(PathQuery, DivisionSectionAndParagraph) {
    auto p = flat_program();
    EXPECT_EQ(resolve_path(*p, "procedure"), p->procedure_division()->to_dict());
    EXPECT_EQ(resolve_path(*p, " PROCEDURE "), p->procedure_division()->to_dict());
    EXPECT_EQ(resolve_path(*p, "data.working-storage"),
              p->data_division()->section_map().front().second->to_dict());
    // Empty components are dropped before the depth is judged: ".procedure..main-logic." splits
    // into five pieces, of which only "procedure" and "main-logic" count. Blanks around a
    // component go too, and letter case does not matter.
    EXPECT_EQ(resolve_path(*p, ".procedure..main-logic."), p->procedure_division()->paragraphs()[0]->to_dict());
    EXPECT_EQ(resolve_path(*p, "procedure . MAIN-LOGIC"), p->procedure_division()->paragraphs()[0]->to_dict());
}

TEST(PathQuery, StatementsOfOneTypeWrittenDirectly) {
    auto p = flat_program();
    platform::Json displays = resolve_path(*p, "procedure.main-logic.display");
    ASSERT_TRUE(displays.is_array());
    EXPECT_THAT(lines_of(displays), ElementsAre(9, 14));  // not the DISPLAY inside the IF

    auto s = sectioned_program();
    // The third component may name a paragraph of the section, as here, or a statement type, as in
    // the next check.
    EXPECT_EQ(resolve_path(*s, "procedure.s.p2"), s->procedure_division()->section_map()[0].second->paragraphs()[1]->to_dict());
    EXPECT_THAT(lines_of(resolve_path(*s, "procedure.s.move")), ElementsAre(5, 8));
}

// A path beginning with "S:" is meant for the sectioned program; the mark is removed before the
// lookup.
struct FailureCase {
    std::string path;
    std::string message;
};

class PathQueryFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PathQueryFailure, NamesWhatWasLookedForAndWhatIsThere) {
    auto flat = flat_program();
    auto sectioned = sectioned_program();
    const auto& c = GetParam();
    // rfind with position 0 can match only at the start, so this is a prefix test. "S:procedure.x"
    // thus looks up "procedure.x" in the sectioned program.
    const CobolProgram& program = c.path.rfind("S:", 0) == 0 ? *sectioned : *flat;
    std::string path = c.path.rfind("S:", 0) == 0 ? c.path.substr(2) : c.path;
    EXPECT_EQ(failure_of(program, path), c.message);
}

// Messages quote the path as typed, blanks and case included. Divisions, sections and paragraphs
// are offered in tree order, but statement types are sorted and listed once: DISPLAY, MOVE, IF,
// DISPLAY becomes "DISPLAY, IF, MOVE". A name holding an apostrophe is put in double quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathQueryFailure,
    ::testing::Values(
        FailureCase{" . .. ", "Empty path"},
        FailureCase{"a. b.c.d", "Path too deep: 'a. b.c.d' (max 3 components: division.section.paragraph)"},
        FailureCase{"proc", "Division 'proc' not found. Available: IDENTIFICATION, ENVIRONMENT, DATA, PROCEDURE"},
        FailureCase{"data.main-logic",
                    "'main-logic' not found in DATA division. Available: WORKING-STORAGE"},
        FailureCase{"environment.x", "'x' not found in ENVIRONMENT division. Available: (none)"},
        FailureCase{"procedure.nope", "'nope' not found in PROCEDURE division. Available: MAIN-LOGIC, OTHER-PARA"},
        FailureCase{"procedure.main-logic.compute",
                    "No 'compute' found in 'main-logic'. Available: statement types: DISPLAY, IF, MOVE"},
        FailureCase{"S:procedure.s.compute",
                    "No 'compute' found in 's'. Available: statement types: DISPLAY, MOVE; paragraphs: P1, P2"},
        FailureCase{"S:procedure.e.move", "No 'move' found in 'e'. Available: (none)"},
        FailureCase{"S:procedure.x", "'x' not found in PROCEDURE division. Available: S, E"},
        FailureCase{"it's", "Division \"it's\" not found. Available: IDENTIFICATION, ENVIRONMENT, DATA, PROCEDURE"}));

// A section without a name still gets a visible entry, so the list of offered names has no blank
// gap.
TEST(PathQuery, OfferedNamesListUnnamedSections) {
    CobolDivision d("DATA", SourceLocation(1, 8));
    d.add_section(std::make_unique<CobolSection>("FILE", SourceLocation(2, 8)));
    d.add_section(std::make_unique<CobolSection>("", SourceLocation(3, 8)));
    EXPECT_THAT(list_section_and_paragraph_names(d), ElementsAre("FILE", "(unnamed)"));
}

}  // namespace
}  // namespace trellan::cli
