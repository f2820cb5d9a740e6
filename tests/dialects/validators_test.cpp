// The dialect's two advisory checks: one data item, one program's divisions.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialects/ibm_enterprise_cobol.h"
#include "models/division.h"
#include "models/section.h"

namespace trellan::dialects {
namespace {

using Strings = std::vector<std::string>;
using models::SourceLocation;

// One location serves all the nodes built here. None of the expected messages contains a position,
// so its numbers do not affect a result.
const SourceLocation kLoc(9, 8);
// The tests compare messages as whole strings, so a change of wording in the dialect has to be
// made here as well.
const std::string kNeedsPicture = "COMP-3 items should have PICTURE clause";
const std::string kNeedsNumeric = "COMP-3 items should have numeric PICTURE";
const std::string kLevel77 = "Level 77 items must be independent";

// A picture of nullopt means that no PICTURE clause is attached at all, which earns a different
// message from a clause with unsuitable text. An empty messages list means the item passes without
// remark.
struct ItemCase {
    std::string usage;
    std::optional<std::string> picture;
    Strings messages;
};

// The items here have level 1 and no parent, so the level 77 message cannot mix in and the result
// depends on usage and picture alone. "9X" and "9(5)X" show that one alphanumeric symbol spoils an
// otherwise numeric picture, and "9(" and "9()" that a broken repeat count is answered with the
// numeric message, not with an exception.
TEST(ValidateDataItemTest, Comp3Pictures) {
    const std::vector<ItemCase> cases = {
        {"DISPLAY", std::nullopt, {}},
        {"DISPLAY", "X(5)", {}},
        {"COMP-3", std::nullopt, {kNeedsPicture}},
        {"COMP-3", "S9(5)", {}},
        {"COMP-3", "9(7)V99", {}},
        {"COMP-3", "V99", {}},
        {"COMP-3", "PP99", {}},
        {"COMP-3", "S9(3)V9(2)", {}},
        // Symbols in either case (the PICTURE analysis reads them so).
        {"COMP-3", "s9(5)v99", {}},
        {"COMP-3", "p9", {}},
        {"COMP-3", "X(5)", {kNeedsNumeric}},
        {"COMP-3", "ZZ9.99", {kNeedsNumeric}},
        {"COMP-3", "9X", {kNeedsNumeric}},
        {"COMP-3", "9(5)X", {kNeedsNumeric}},
        {"COMP-3", "x(5)", {kNeedsNumeric}},
        {"COMP-3", "9(", {kNeedsNumeric}},
        {"COMP-3", "9()", {kNeedsNumeric}},
        {"COMP-3", "9(A)", {kNeedsNumeric}},
        // Only the exact usage text counts.
        {"comp-3", "X(5)", {}},
        {"PACKED-DECIMAL", "X(5)", {}},
        {"COMPUTATIONAL-3", std::nullopt, {}},
    };
    IBMEnterpriseCobol d;
    for (const ItemCase& c : cases) {
        models::CobolDataItem item("WS-A", 1, kLoc);
        item.set_usage(c.usage);
        // The clause is set only when the row has one. Passing an empty text instead would test a
        // present clause, not the missing one that kNeedsPicture is about.
        if (c.picture) item.set_picture_clause(std::make_unique<models::PictureClause>(*c.picture, kLoc));
        EXPECT_EQ(d.validate_data_item(item), c.messages) << c.usage << " " << c.picture.value_or("-");
    }
}

// The test sets no usage itself, so the message also proves that the factory marks the item
// COMP-3. The factory accepts "X(5)" without complaint and leaves the remark to the validator.
TEST(ValidateDataItemTest, AFactoryItemWithAnAlphanumericPictureGetsTheNumericMessage) {
    IBMEnterpriseCobol d;
    auto item = d.create_comp3_data_item("WS-A", "X(5)", kLoc);
    EXPECT_EQ(d.validate_data_item(*item), (Strings{kNeedsNumeric}));
}

// The level number alone is not enough for the message: the same 77 passes in a section and with
// no holder, and is reported once another data item is its parent.
TEST(ValidateDataItemTest, LevelSeventySevenOnlyUnderAGroupItem) {
    IBMEnterpriseCobol d;
    models::CobolSection ws("WORKING-STORAGE", kLoc);

    // An entry of its section stands on its own.
    auto* own = ws.add_data_item(std::make_unique<models::CobolDataItem>("WS-COUNT", 77, kLoc));
    EXPECT_EQ(d.validate_data_item(*own), Strings{});

    // This item has no holder of either kind, so the validator has to cope with an absent parent.
    auto loose = std::make_unique<models::CobolDataItem>("WS-LOOSE", 77, kLoc);
    EXPECT_EQ(d.validate_data_item(*loose), Strings{});

    // The section takes ownership and hands back a plain pointer, which is used below to hang
    // children on the item while ws is still alive.
    auto* level1 = ws.add_data_item(std::make_unique<models::CobolDataItem>("WS-REC", 1, kLoc));
    EXPECT_EQ(d.validate_data_item(*level1), Strings{});

    // Held by a group item (a hand-built tree): misplaced.
    auto* held = level1->add_child(std::make_unique<models::CobolDataItem>("WS-IN-GROUP", 77, kLoc));
    EXPECT_EQ(d.validate_data_item(*held), (Strings{kLevel77}));

    // With COMP-3, no picture and a group parent, both checks apply. The messages are collected
    // rather than stopping at the first, and the picture message comes before the level message.
    auto* both = level1->add_child(std::make_unique<models::CobolDataItem>("WS-PACKED", 77, kLoc));
    both->set_usage("COMP-3");
    EXPECT_EQ(d.validate_data_item(*both), (Strings{kNeedsPicture, kLevel77}));

    // The dialect's own item class counts as a group holder too.
    IBMDataItem ibm_group("WS-IBM", 1, kLoc);
    auto* under_ibm = ibm_group.add_child(std::make_unique<IBMDataItem>("WS-X", 77, kLoc));
    EXPECT_EQ(d.validate_data_item(*under_ibm), (Strings{kLevel77}));
}

// Divisions are added in the order given. The section names go to the division named "DATA" and
// are silently dropped if the list has none, so a row that expects sections must list "DATA" too.
std::unique_ptr<models::CobolProgram> program_with(const Strings& divisions,
                                                   const Strings& data_sections = {}) {
    auto program = std::make_unique<models::CobolProgram>("PROG", kLoc);
    for (const std::string& name : divisions) {
        auto division = std::make_unique<models::CobolDivision>(name, kLoc);
        if (name == "DATA")
            for (const std::string& s : data_sections)
                division->add_section(std::make_unique<models::CobolSection>(s, kLoc));
        // The sections have to be in place before this move, since the local pointer is null
        // afterwards.
        program->add_division(std::move(division));
    }
    return program;
}

struct ProgramCase {
    Strings divisions;
    Strings data_sections;
    Strings messages;
};

// Missing divisions are reported in the order IDENTIFICATION, DATA, PROCEDURE, and the
// WORKING-STORAGE advice comes last. That advice needs a DATA division to be present: {"DATA"}
// without sections gives two missing divisions and then the advice, while {"IDENTIFICATION",
// "PROCEDURE"} gives just the missing DATA. Section names are matched in exact case, so
// "working-storage" still draws the advice.
TEST(ValidateProgramStructureTest, RequiredDivisionsAndWorkingStorage) {
    const std::string ws = "Consider adding WORKING-STORAGE SECTION for local variables";
    const std::vector<ProgramCase> cases = {
        {{},
         {},
         {"Missing required IDENTIFICATION DIVISION", "Missing required DATA DIVISION",
          "Missing required PROCEDURE DIVISION"}},
        {{"IDENTIFICATION", "DATA", "PROCEDURE"}, {"FILE"}, {ws}},
        {{"IDENTIFICATION", "DATA", "PROCEDURE"}, {"WORKING-STORAGE"}, {}},
        {{"IDENTIFICATION", "ENVIRONMENT", "DATA", "PROCEDURE"}, {"FILE", "WORKING-STORAGE", "LINKAGE"}, {}},
        {{"IDENTIFICATION", "PROCEDURE"}, {}, {"Missing required DATA DIVISION"}},
        {{"DATA"}, {}, {"Missing required IDENTIFICATION DIVISION", "Missing required PROCEDURE DIVISION", ws}},
        {{"IDENTIFICATION", "DATA", "PROCEDURE"}, {"working-storage"}, {ws}},
        {{"ENVIRONMENT"},
         {},
         {"Missing required IDENTIFICATION DIVISION", "Missing required DATA DIVISION",
          "Missing required PROCEDURE DIVISION"}},
    };
    IBMEnterpriseCobol d;
    for (const ProgramCase& c : cases) {
        auto program = program_with(c.divisions, c.data_sections);
        EXPECT_EQ(d.validate_program_structure(*program), c.messages)
            << testing::PrintToString(c.divisions) << " " << testing::PrintToString(c.data_sections);
    }
}

}  // namespace
}  // namespace trellan::dialects
