// Program, division, section and paragraph nodes: building, views, lookups
// and the division / section / paragraph documents.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/data_item.h"
#include "models/division.h"
#include "models/exec_sql_cursor_statements.h"
#include "models/exec_sql_statement.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/base.h"

namespace {

using namespace trellan::models;
using statements::CobolStatement;

// The add methods take over these unique_ptrs and return raw pointers, which the tests keep for
// identity checks. The column is fixed at 8, so two nodes of the same name can be told apart only
// by the line.
std::unique_ptr<CobolDivision> division(const std::string& name, int line = 1) {
    return std::make_unique<CobolDivision>(name, SourceLocation(line, 8));
}
std::unique_ptr<CobolSection> section(const std::string& name, int line = 1) {
    return std::make_unique<CobolSection>(name, SourceLocation(line, 8));
}
std::unique_ptr<CobolParagraph> paragraph(const std::string& name, int line = 1) {
    return std::make_unique<CobolParagraph>(name, SourceLocation(line, 8));
}
std::unique_ptr<CobolStatement> statement(const std::string& type, int line = 1) {
    return std::make_unique<CobolStatement>(type, SourceLocation(line, 12));
}
std::unique_ptr<CobolDataItem> item(const std::string& name, int level, int line = 1) {
    return std::make_unique<CobolDataItem>(name, level, SourceLocation(line, 8));
}

// Reduces a division list to names, so a wrong order shows up as readable strings instead of
// addresses.
std::vector<std::string> names(const std::vector<CobolDivision*>& divisions) {
    std::vector<std::string> out;
    for (auto* d : divisions) out.push_back(d->name());
    return out;
}
// Comparing addresses checks the order of the children and also that the very node handed in was
// stored. The pointers are borrowed and stay usable only while the node owns its children.
std::vector<const ASTNode*> child_ptrs(const ASTNode& node) {
    std::vector<const ASTNode*> out;
    for (const auto& c : node.children()) out.push_back(c.get());
    return out;
}
// The expected key lists in these tests are not alphabetical, so they depend on Json handing keys
// back in the order they were written.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [k, v] : object.items()) out.push_back(k);
    return out;
}

// ---- program root ------------------------------------------------------------

TEST(CobolProgram, NewProgramIsEmpty) {
    // The blanks and lower case are deliberate input: the name has to come back exactly as given,
    // neither trimmed nor folded.
    CobolProgram program(" prog-1 ", SourceLocation(1, 8));
    EXPECT_EQ(program.node_type, "Program");
    EXPECT_EQ(program.class_name(), "CobolProgram");
    EXPECT_EQ(program.program_name, " prog-1 ");
    EXPECT_TRUE(program.divisions().empty());
    EXPECT_EQ(program.identification_division(), nullptr);
    EXPECT_EQ(program.environment_division(), nullptr);
    EXPECT_EQ(program.data_division(), nullptr);
    EXPECT_EQ(program.procedure_division(), nullptr);
    EXPECT_FALSE(program.has_division("PROCEDURE"));
    EXPECT_TRUE(program.children().empty());
    EXPECT_TRUE(program.contained_programs().empty());
}

TEST(CobolProgram, DivisionsKeepInsertionOrderAndExactNames) {
    CobolProgram program("P", SourceLocation(1, 1));
    // The divisions go in against the usual COBOL order, so a view that sorted them by convention
    // would fail here.
    auto* proc = program.add_division(division("PROCEDURE"));
    auto* data = program.add_division(division("DATA"));
    auto* ident = program.add_division(division("IDENTIFICATION"));
    EXPECT_EQ(names(program.divisions()), (std::vector<std::string>{"PROCEDURE", "DATA", "IDENTIFICATION"}));
    EXPECT_EQ(child_ptrs(program), (std::vector<const ASTNode*>{proc, data, ident}));
    EXPECT_EQ(data->parent(), &program);

    EXPECT_EQ(program.data_division(), data);
    EXPECT_EQ(program.get_division("DATA"), data);
    // Lookup is a plain string match: case is not folded, blanks are not trimmed and a trailing
    // DIVISION word is not stripped.
    for (const char* other : {"data", "DATA DIVISION", " DATA", "DATA "}) {
        EXPECT_EQ(program.get_division(other), nullptr) << other;
        EXPECT_FALSE(program.has_division(other)) << other;
    }

    // The returned list is a copy.
    auto list = program.divisions();
    // Emptying the local vector must leave the program's own three divisions in place.
    list.clear();
    EXPECT_EQ(program.divisions().size(), 3u);
}

TEST(CobolProgram, SecondDivisionOfSameNameTakesTheFirstOnesPlace) {
    CobolProgram program("P", SourceLocation(1, 1));
    auto* first = program.add_division(division("DATA", 3));
    program.add_division(division("PROCEDURE"));
    auto* second = program.add_division(division("DATA", 9));
    EXPECT_EQ(program.get_division("DATA"), second);
    EXPECT_EQ(program.data_division(), second);
    EXPECT_EQ(names(program.divisions()), (std::vector<std::string>{"DATA", "PROCEDURE"}));
    EXPECT_EQ(program.divisions()[0], second);
    // The view has two divisions but the tree has three children. The replaced one is still owned
    // by the program, which is why first may be dereferenced on the next line.
    EXPECT_EQ(program.children().size(), 3u);
    EXPECT_EQ(first->parent(), &program);
}

TEST(CobolProgram, SameDivisionAddedTwiceMovesToTheEnd) {
    CobolProgram program("P", SourceLocation(1, 1));
    auto* ident = program.add_division(division("IDENTIFICATION"));
    auto* data = program.add_division(division("DATA"));
    // This passes a raw pointer the program already owns. The child list goes from ident, data to
    // data, ident, while the division view keeps its old order, so the two orders may differ after
    // a repeated add.
    program.add_division(ident);
    EXPECT_EQ(child_ptrs(program), (std::vector<const ASTNode*>{data, ident}));
    EXPECT_EQ(names(program.divisions()), (std::vector<std::string>{"IDENTIFICATION", "DATA"}));
}

TEST(CobolProgram, SameContainedProgramTwiceIsListedTwiceAndOwnedOnce) {
    CobolProgram program("P", SourceLocation(1, 1));
    auto* inner = program.add_contained_program(std::make_unique<CobolProgram>("Q", SourceLocation(20, 8)));
    program.add_division(division("DATA"));
    // The children were inner, DATA and become DATA, inner: the node moves to the end instead of
    // being owned twice. The contained-program list does gain a second entry for it.
    program.add_contained_program(inner);
    ASSERT_EQ(program.contained_programs().size(), 2u);
    EXPECT_EQ(program.contained_programs()[0], inner);
    EXPECT_EQ(program.contained_programs()[1], inner);
    EXPECT_EQ(program.children().size(), 2u);
    EXPECT_EQ(program.children().back().get(), inner);
    EXPECT_EQ(inner->parent(), &program);
}

TEST(CobolProgram, EqualsComparesStructureOnly) {
    CobolProgram a("A", SourceLocation(1, 1));
    CobolProgram b("B", SourceLocation(5, 5));
    a.add_division(division("DATA"));
    b.add_division(division("PROCEDURE"));
    // Program names, locations and even the names of the divisions differ. Both trees have one
    // childless division, and that shape is enough for equality.
    EXPECT_TRUE(a.equals(&b));
}

// ---- division ------------------------------------------------------------------

TEST(CobolDivision, NewDivisionDocument) {
    CobolDivision div("DATA", SourceLocation(4, 8));
    Json doc = div.to_dict();
    EXPECT_EQ(keys(doc),
              (std::vector<std::string>{"node_type", "division_name", "location", "sections", "paragraphs", "metadata"}));
    // The dump pins the value shapes as well as the key order: sections is an object keyed by
    // name, paragraphs is an array, and both are written even when empty.
    EXPECT_EQ(doc.dump(),
              R"({"node_type":"Division","division_name":"DATA","location":{"line":4,"column":8},)"
              R"("sections":{},"paragraphs":[],"metadata":{}})");
    EXPECT_EQ(div.division_name(), "DATA");
    EXPECT_EQ(div.section_name(), std::nullopt);
}

TEST(CobolDivision, ProcedureSectionsViewFallsBackToParagraphs) {
    CobolDivision proc("PROCEDURE", SourceLocation(1, 1));
    auto* a = proc.add_paragraph(paragraph("A"));
    auto* b = proc.add_paragraph(paragraph("B"));
    // Without a section of its own, a PROCEDURE division offers its paragraphs through sections(),
    // which is why the view is typed on the common base CobolProcedure.
    EXPECT_EQ(proc.sections(), (std::vector<CobolProcedure*>{a, b}));
    auto* s = proc.add_section(section("S"));
    // One real section ends the fallback: the paragraphs leave this view and are reachable only
    // through paragraphs().
    EXPECT_EQ(proc.sections(), (std::vector<CobolProcedure*>{s}));
    EXPECT_EQ(proc.paragraphs(), (std::vector<CobolParagraph*>{a, b}));

    // The fallback is tied to the exact name PROCEDURE, so neither another division nor a
    // lower-case spelling gets it, in the view or in lookup by name.
    for (const char* name : {"DATA", "procedure"}) {
        CobolDivision other(name, SourceLocation(1, 1));
        other.add_paragraph(paragraph("A"));
        EXPECT_TRUE(other.sections().empty()) << name;
        EXPECT_EQ(other.get_section_by_name("A"), nullptr) << name;
    }
}

TEST(CobolDivision, SectionOfSameNameReplacesInPlace) {
    CobolDivision div("DATA", SourceLocation(1, 1));
    auto* x1 = div.add_section(section("X", 2));
    auto* y = div.add_section(section("Y", 3));
    // The section view changes from x1, y to x2, y, while the child list only grows. The replaced
    // x1 therefore stays owned by the division and its pointer remains valid.
    auto* x2 = div.add_section(section("X", 4));
    EXPECT_EQ(div.sections(), (std::vector<CobolProcedure*>{x2, y}));
    EXPECT_TRUE(div.has_section("X"));
    EXPECT_EQ(div.get_section_by_name("X"), x2);
    EXPECT_EQ(child_ptrs(div), (std::vector<const ASTNode*>{x1, y, x2}));
    Json doc = div.to_dict();
    EXPECT_EQ(keys(doc["sections"]), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(doc["sections"]["X"]["location"]["line"], 4);

    // An empty name is an ordinary key, not a sign that the section is missing.
    div.add_section(section(""));
    EXPECT_TRUE(div.has_section(""));
}

TEST(CobolDivision, SectionWinsOverParagraphAndLookupsAreExact) {
    CobolDivision proc("PROCEDURE", SourceLocation(1, 1));
    auto* para_p = proc.add_paragraph(paragraph("P"));
    auto* first_q = proc.add_paragraph(paragraph("Q"));
    // For paragraphs of equal name the first one wins the lookup, whereas for sections the latest
    // one does.
    proc.add_paragraph(paragraph("Q"));
    EXPECT_EQ(proc.get_section_by_name("P"), para_p);
    EXPECT_EQ(proc.get_section_by_name("Q"), first_q);
    // has_section looks at real sections only, while get_section_by_name may also return a
    // paragraph. A non-null lookup result therefore does not imply that has_section is true.
    EXPECT_FALSE(proc.has_section("P"));
    auto* sec_p = proc.add_section(section("P"));
    // The section takes precedence although the paragraph of the same name was added earlier.
    EXPECT_EQ(proc.get_section_by_name("P"), sec_p);
    EXPECT_EQ(proc.get_section_by_name("p"), nullptr);

    CobolDivision other("PROCEDURE", SourceLocation(1, 1));
    auto* s = other.add_section(section("S"));
    // The fallback covers paragraphs directly under the division; those inside a section have to
    // be looked up on that section.
    s->add_paragraph(paragraph("INNER"));
    EXPECT_EQ(other.get_section_by_name("INNER"), nullptr);

    CobolDivision data("DATA", SourceLocation(1, 1));
    data.add_section(section("WORKING-STORAGE"));
    EXPECT_EQ(data.get_section_by_name("working-storage"), nullptr);
}

TEST(CobolDivision, AddDataItemCreatesOneWorkingStorageSection) {
    CobolDivision div("DATA", SourceLocation(5, 8));
    // A FILE section is already there, so the test also shows that items are not put into
    // whichever section happens to exist.
    div.add_section(section("FILE"));
    // The first item creates the section behind FILE, at index 1; the second finds it by name and
    // joins it, leaving two sections in the map.
    div.add_data_item(item("WS-A", 1));
    div.add_data_item(item("WS-B", 1));
    ASSERT_EQ(div.section_map().size(), 2u);
    EXPECT_EQ(div.section_map()[1].first, "WORKING-STORAGE");
    CobolSection* ws = div.section_map()[1].second;
    // A section created on demand gets the fixed position 1,1 and does not inherit the division's
    // 5,8.
    EXPECT_EQ(ws->location, SourceLocation(1, 1));
    ASSERT_EQ(ws->data_items().size(), 2u);
    EXPECT_EQ(ws->data_items()[0]->name, "WS-A");
    EXPECT_EQ(ws->data_items()[1]->name, "WS-B");

    CobolDivision has_ws("DATA", SourceLocation(1, 1));
    // With a WORKING-STORAGE section present, the item must go there and no second section may
    // appear.
    auto* existing = has_ws.add_section(section("WORKING-STORAGE", 7));
    has_ws.add_data_item(item("X", 1));
    EXPECT_EQ(has_ws.section_map().size(), 1u);
    EXPECT_EQ(existing->data_items().size(), 1u);
}

TEST(CobolDivision, AddStatementUsesLastDivisionLevelParagraph) {
    CobolDivision div("PROCEDURE", SourceLocation(1, 1));
    // There is no paragraph to receive this statement, so one called MAIN is created. The next
    // call finds MAIN as the last paragraph and appends to it.
    div.add_statement(statement("MOVE"));
    div.add_statement(statement("DISPLAY"));
    ASSERT_EQ(div.paragraphs().size(), 1u);
    CobolParagraph* main = div.paragraphs()[0];
    EXPECT_EQ(main->paragraph_name, "MAIN");
    EXPECT_EQ(main->location, SourceLocation(1, 1));
    ASSERT_EQ(main->statements().size(), 2u);
    // statements() yields ASTNode pointers, so the type field needs a downcast. It is valid here
    // because the test put a CobolStatement at that index.
    EXPECT_EQ(static_cast<CobolStatement*>(main->statements()[1])->statement_type, "DISPLAY");

    CobolDivision two("PROCEDURE", SourceLocation(1, 1));
    two.add_paragraph(paragraph("P1"));
    auto* p2 = two.add_paragraph(paragraph("P2"));
    // The section added after P2 does not attract the statement, which still goes to the last
    // paragraph held directly by the division.
    two.add_section(section("LATER"));
    two.add_statement(statement("STOP"));
    EXPECT_EQ(p2->statements().size(), 1u);

    // Only sectioned paragraphs: a division-level MAIN still appears.
    CobolDivision sectioned("PROCEDURE", SourceLocation(1, 1));
    sectioned.add_section(section("S"))->add_paragraph(paragraph("IN-S"));
    // IN-S belongs to the section and is no candidate, so MAIN is created beside the section to
    // hold the EXIT.
    sectioned.add_statement(statement("EXIT"));
    ASSERT_EQ(sectioned.paragraphs().size(), 1u);
    EXPECT_EQ(sectioned.paragraphs()[0]->paragraph_name, "MAIN");
}

// A procedure that is neither a section nor a paragraph, needed to reach the remaining case of
// add_procedure. Its overrides return just enough to make the class concrete.
class OtherProcedure : public CobolProcedure {
public:
    OtherProcedure() : CobolProcedure("Other", SourceLocation(1, 1)) {}
    std::string class_name() const override { return "OtherProcedure"; }
    std::string procedure_name() const override { return "X"; }
    Json to_dict() const override { return Json::object(); }
};

TEST(CobolDivision, AddProcedureDispatchesByKind) {
    CobolDivision div("PROCEDURE", SourceLocation(1, 1));
    div.add_procedure(paragraph("P"));
    div.add_procedure(section("S"));
    // A procedure of another kind is dropped without an error: it is in neither view, and the
    // child count stays at 2.
    div.add_procedure(std::make_unique<OtherProcedure>());
    EXPECT_EQ(div.paragraphs().size(), 1u);
    EXPECT_EQ(div.section_map().size(), 1u);
    EXPECT_EQ(div.children().size(), 2u);
}

// ---- section and paragraph --------------------------------------------------------

TEST(CobolSection, NewSectionAndParagraphDocuments) {
    CobolSection sec("WORKING-STORAGE", SourceLocation(6, 8));
    // Unlike a division's sections, the paragraphs of a section are an array, so entries with
    // equal names can stand side by side.
    EXPECT_EQ(sec.to_dict().dump(),
              R"({"node_type":"Section","section_name":"WORKING-STORAGE","location":{"line":6,"column":8},)"
              R"("paragraphs":[],"marrowby":[],"metadata":{}})");
    CobolParagraph para("MAIN-LOGIC", SourceLocation(9, 8));
    EXPECT_EQ(para.to_dict().dump(),
              R"({"node_type":"Paragraph","paragraph_name":"MAIN-LOGIC","location":{"line":9,"column":8},)"
              R"("statements":[],"metadata":{}})");
}

TEST(CobolSection, RenamesEntriesFollowOnlyWhenPresent) {
    CobolSection sec("WORKING-STORAGE", SourceLocation(6, 8));
    sec.add_data_item(item("WS-REC", 1));
    // The entry is added as a plain child; the document sorts children by kind, so it lands under
    // renames_items and data_items() does not count it.
    sec.add_child(std::make_unique<RenamesItem>("WS-ALIAS", "WS-A", SourceLocation(9, 8)));
    Json doc = sec.to_dict();
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"node_type", "section_name", "location", "paragraphs", "marrowby",
                                                   "metadata", "renames_items"}));
    ASSERT_EQ(doc["marrowby"].size(), 1u);
    ASSERT_EQ(doc["renames_items"].size(), 1u);
    EXPECT_EQ(doc["renames_items"][0]["name"], "WS-ALIAS");
    EXPECT_EQ(sec.data_items().size(), 1u);
}

// The embedded SQL entries of a DATA DIVISION section (INCLUDE, DECLARE
// CURSOR, DECLARE TABLE) follow its data items; a section without them
// keeps its document.
TEST(CobolSection, SqlEntriesFollowTheDataItemsOnlyWhenPresent) {
    CobolSection sec("WORKING-STORAGE", SourceLocation(6, 8));
    sec.add_data_item(item("WS-REC", 1));
    // Captured before the SQL entries are added, to be compared below with a fresh section that
    // holds the same single data item.
    const std::string before = sec.to_dict().dump();
    auto include = std::make_unique<sql::ExecSQLStatement>(SourceLocation(7, 12));
    include->set_sql_text("INCLUDE SQLCA");
    sec.add_child(std::move(include));
    auto cursor = std::make_unique<sql::DeclareCursorStatement>(SourceLocation(8, 12));
    cursor->cursor_name = "C1";
    sec.add_child(std::move(cursor));
    // Key positions are fixed by kind: exec_sql_items comes before metadata and renames_items
    // after it.
    sec.add_child(std::make_unique<RenamesItem>("WS-ALIAS", "WS-A", SourceLocation(9, 8)));
    Json doc = sec.to_dict();
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"node_type", "section_name", "location", "paragraphs", "marrowby",
                                                   "exec_sql_items", "metadata", "renames_items"}));
    // Both SQL node classes share one array, in the order they were added: the INCLUDE first, then
    // the cursor.
    ASSERT_EQ(doc["exec_sql_items"].size(), 2u);
    EXPECT_EQ(doc["exec_sql_items"][0]["sql_text"], "INCLUDE SQLCA");
    EXPECT_EQ(doc["exec_sql_items"][1]["statement_type"], "DECLARE-CURSOR");
    EXPECT_EQ(doc["exec_sql_items"][1]["cursor_name"], "C1");
    EXPECT_EQ(doc["marrowby"].size(), 1u);

    CobolSection plain("WORKING-STORAGE", SourceLocation(6, 8));
    plain.add_data_item(item("WS-REC", 1));
    EXPECT_EQ(plain.to_dict().dump(), before);
    EXPECT_FALSE(plain.to_dict().contains("exec_sql_items"));
}

TEST(CobolSection, ContextComesFromTheEnclosingNodes) {
    CobolProgram program("P", SourceLocation(1, 1));
    auto* data = program.add_division(division("DATA"));
    auto* ws = data->add_section(section("WORKING-STORAGE"));
    auto* group = ws->add_data_item(item("WS-GRP", 1));
    // The leaf is two levels below the section, so its context has to be found by climbing through
    // the group item.
    auto* leaf = group->add_child(item("WS-LEAF", 5));
    EXPECT_EQ(ws->section_name(), "WORKING-STORAGE");
    EXPECT_EQ(group->section_name(), "WORKING-STORAGE");
    EXPECT_EQ(leaf->section_name(), "WORKING-STORAGE");
    EXPECT_EQ(leaf->division_name(), "DATA");

    auto* proc = program.add_division(division("PROCEDURE"));
    auto* s = proc->add_section(section("S"));
    auto* p = s->add_paragraph(paragraph("P"));
    auto* stmt = p->add_statement(statement("MOVE"));
    // The search starts at the node itself, and a paragraph counts as a section here. The
    // paragraph therefore answers P, not S, and its statement gets the same answer from its
    // nearest ancestor.
    EXPECT_EQ(p->section_name(), "P");
    EXPECT_EQ(stmt->section_name(), "P");
    EXPECT_EQ(stmt->division_name(), "PROCEDURE");
    // The program stands above its divisions, so climbing from it finds none.
    EXPECT_EQ(program.division_name(), std::nullopt);
}

TEST(CobolSection, ParagraphLookupIsExactAndFirstWins) {
    CobolSection sec("S", SourceLocation(1, 1));
    auto* first = sec.add_paragraph(paragraph("P", 2));
    sec.add_paragraph(paragraph("P", 3));
    EXPECT_EQ(sec.get_paragraph_by_name("P"), first);
    EXPECT_EQ(sec.get_paragraph_by_name("p"), nullptr);
    // The duplicate stays in the list and in the document; only the lookup by name hides it.
    EXPECT_EQ(sec.paragraphs().size(), 2u);
    EXPECT_EQ(sec.to_dict()["paragraphs"].size(), 2u);
}

TEST(CobolParagraph, StatementsKeepOrderOfAdding) {
    CobolParagraph para("P", SourceLocation(1, 1));
    auto* a = para.add_statement(statement("MOVE", 2));
    auto* b = para.add_statement(statement("ADD", 3));
    auto* c = para.add_statement(statement("DISPLAY", 4));
    // The statement view and the child list have to agree in both nodes and order, since each was
    // filled by the same three calls.
    EXPECT_EQ(para.statements(), (std::vector<ASTNode*>{a, b, c}));
    EXPECT_EQ(child_ptrs(para), (std::vector<const ASTNode*>{a, b, c}));
    Json doc = para.to_dict();
    ASSERT_EQ(doc["statements"].size(), 3u);
    EXPECT_EQ(doc["statements"][0]["statement_type"], "MOVE");
    EXPECT_EQ(doc["statements"][2]["statement_type"], "DISPLAY");
}

}  // namespace
