// The dialect's data item: its usage fields, its storage size of one
// occurrence, its document, and the COMP-3 factory.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialects/ibm_enterprise_cobol.h"

namespace trellan::dialects {
namespace {

using Strings = std::vector<std::string>;
using models::SourceLocation;
using platform::Json;

// Gives the keys in document order, so that tests can slice the tail of the list and compare
// positions.
Strings keys_of(const Json& d) {
    Strings out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

const SourceLocation kLoc(5, 8);

struct SizeCase {
    // When empty, set_ibm_usage is never called, which is a different state from an explicit
    // DISPLAY even though both give the same sizes here.
    std::optional<IBMDataType> usage;
    std::optional<std::string> picture;  // none: no PICTURE clause
    std::int64_t size;
};

// Labels a failed case, since the whole table runs through one assertion. Both optionals are
// tested before use, because either may be empty.
std::string describe(const SizeCase& c) {
    return std::string(c.usage ? ibm_data_type_value(*c.usage) : "(no usage)") + " " +
           (c.picture ? *c.picture : "(no picture)");
}

// Usage is looked at first, then digit positions. Pointers, references and floating point have a
// fixed size whatever the PICTURE says, so POINTER with X(10) stays at 4. Other usages give 0
// without a PICTURE and fall back to the PICTURE size when it has no digits, so COMP-3 with X(10)
// gives 10.
TEST(IBMDataItemTest, StorageSizeOfOneOccurrence) {
    using T = IBMDataType;
    // Packed size is half the digits, rounded down, plus one: S9(4) gives 4/2+1 = 3, S9(5) also
    // gives 3, and 9(7)V99 has nine digits and gives 5. Binary goes by steps: 4 digits take 2
    // bytes, 5 to 9 take 4, and 10 to 18 take 8, the same for COMP, COMP-4 and COMP-5. Neither the
    // sign S nor the point V takes up a position, so S9(5) in DISPLAY is 5 bytes.
    const std::vector<SizeCase> cases = {
        // No PICTURE clause: the usages of a fixed size keep it.
        {T::POINTER, std::nullopt, 4},
        {T::PROCEDURE_POINTER, std::nullopt, 8},
        {T::FUNCTION_POINTER, std::nullopt, 4},
        {T::OBJECT_REFERENCE, std::nullopt, 4},
        {T::COMP_1, std::nullopt, 4},
        {T::COMP_2, std::nullopt, 8},
        {T::COMP_3, std::nullopt, 0},
        {T::COMP, std::nullopt, 0},
        {T::COMP_5, std::nullopt, 0},
        {T::DISPLAY, std::nullopt, 0},
        {std::nullopt, std::nullopt, 0},
        // No digit positions.
        {T::COMP_3, "X(10)", 10},
        {T::POINTER, "X(10)", 4},
        {T::PROCEDURE_POINTER, "X(10)", 8},
        {T::FUNCTION_POINTER, "X(10)", 4},
        {T::COMP_1, "X(3)", 4},
        {T::COMP_2, "X(3)", 8},
        // Packed decimal: digits and sign two to a byte.
        {T::COMP_3, "9", 1},
        {T::COMP_3, "S9(4)", 3},
        {T::COMP_3, "S9(5)", 3},
        {T::COMP_3, "9(7)V99", 5},
        // Binary.
        {T::COMP, "9(4)", 2},
        {T::COMP, "S9(5)", 4},
        {T::COMP, "9(9)", 4},
        {T::COMP, "S9(10)", 8},
        {T::COMP, "9(18)", 8},
        {T::COMP_4, "9(4)", 2},
        {T::COMP_4, "S9(5)", 4},
        {T::COMP_4, "9(9)", 4},
        {T::COMP_4, "S9(10)", 8},
        {T::COMP_4, "9(18)", 8},
        {T::COMP_5, "9(4)", 2},
        {T::COMP_5, "S9(5)", 4},
        {T::COMP_5, "9(9)", 4},
        {T::COMP_5, "S9(10)", 8},
        {T::COMP_5, "9(18)", 8},
        // Floating point.
        {T::COMP_1, "9(5)", 4},
        {T::COMP_2, "9(5)", 8},
        // Display: the PICTURE size.
        {T::DISPLAY, "S9(5)", 5},
        {std::nullopt, "S9(5)", 5},
        {T::DISPLAY, "X(12)", 12},
    };
    for (const SizeCase& c : cases) {
        IBMDataItem item("WS-ITEM", 5, kLoc);
        if (c.usage) item.set_ibm_usage(*c.usage);
        if (c.picture) item.set_picture_clause(std::make_unique<models::PictureClause>(*c.picture, kLoc));
        EXPECT_EQ(item.calculate_storage_size(), c.size) << describe(c);
    }
}

TEST(IBMDataItemTest, APictureWithoutASizeCountsAsNoPositions) {
    IBMDataItem item("WS-ITEM", 5, kLoc);
    item.set_ibm_usage(IBMDataType::DISPLAY);
    // The setter returns a plain pointer to the clause that the item now owns. It allows a change
    // after the move and must not be deleted or outlive the item.
    auto* pic = item.set_picture_clause(std::make_unique<models::PictureClause>("X(4)", kLoc));
    // X(4) would count as 4 bytes. With the size cleared the result is 0, so an unknown size is
    // neither an error nor worked out again from the pattern.
    pic->size = std::nullopt;
    EXPECT_EQ(item.calculate_storage_size(), 0);
}

TEST(IBMDataItemTest, OccursAndSubordinatesPlayNoPart) {
    IBMDataItem table("WS-TAB", 5, kLoc);
    table.set_ibm_usage(IBMDataType::COMP_3);
    table.set_picture_clause(std::make_unique<models::PictureClause>("9(5)", kLoc));
    auto occurs = std::make_unique<models::OccursClause>(kLoc);
    occurs->set_fixed_occurs(10);
    table.set_occurs_clause(std::move(occurs));
    // Five packed digits take 5/2+1 = 3 bytes for one occurrence; ten occurrences make the 30 of
    // the base calculation below.
    EXPECT_EQ(table.calculate_storage_size(), 3);
    EXPECT_EQ(table.calculate_size(), 30);  // the base size counts every occurrence

    IBMDataItem group("WS-GRP", 1, kLoc);
    auto child = std::make_unique<models::CobolDataItem>("WS-A", 5, kLoc);
    child->set_picture_clause(std::make_unique<models::PictureClause>("X(7)", kLoc));
    group.add_child(std::move(child));
    // The group has neither usage nor PICTURE of its own, so its storage size is 0, although the
    // base calculation adds up its child and gives 7.
    EXPECT_EQ(group.calculate_storage_size(), 0);
    EXPECT_EQ(group.calculate_size(), 7);
}

TEST(IBMDataItemTest, UsageFieldsGoTogetherOnlyThroughSetIbmUsage) {
    IBMDataItem item("WS-ITEM", 5, kLoc);
    EXPECT_EQ(item.class_name(), "IBMDataItem");
    EXPECT_EQ(item.node_type, "DataItem");
    // A fresh item has no dialect usage while the base usage text already reads DISPLAY, so the
    // two fields do not start out as a pair.
    EXPECT_EQ(item.ibm_usage, std::nullopt);
    EXPECT_EQ(item.usage, "DISPLAY");
    item.set_ibm_usage(IBMDataType::OBJECT_REFERENCE);
    EXPECT_EQ(item.usage, "OBJECT REFERENCE");
    item.set_ibm_usage(IBMDataType::COMP_3);
    EXPECT_EQ(item.ibm_usage, IBMDataType::COMP_3);
    EXPECT_EQ(item.usage, "COMP-3");
    item.set_picture_clause(std::make_unique<models::PictureClause>("9(7)V99", kLoc));
    // Changes the text alone. The dialect usage stays COMP-3, and the size remains that of nine
    // packed digits, 9/2+1 = 5, where DISPLAY would give 9.
    item.set_usage("DISPLAY");
    EXPECT_EQ(item.ibm_usage, IBMDataType::COMP_3);
    EXPECT_EQ(item.calculate_storage_size(), 5);  // follows ibm_usage alone
    // The name is recognised as a filler in lower case too.
    EXPECT_TRUE(IBMDataItem("filler", 5, kLoc).is_filler);
}

TEST(IBMDataItemTest, DocumentOfAFreshItem) {
    IBMDataItem item("WS-ITEM", 5, kLoc);
    const Json d = item.to_dict();
    const Strings keys = keys_of(d);
    // Needed before the slice below: stepping back six from the end of a shorter list would be
    // undefined.
    ASSERT_GE(keys.size(), 6u);
    // On a fresh item all six dialect keys stand at the end, after everything the base document
    // writes.
    EXPECT_EQ(Strings(keys.end() - 6, keys.end()),
              (Strings{"ibm_usage", "sign_clause", "synchronized", "justified", "blank_when_zero", "storage_size"}));
    EXPECT_EQ(keys.front(), "node_type");
    EXPECT_TRUE(d["ibm_usage"].is_null());
    EXPECT_TRUE(d["sign_clause"].is_null());
    EXPECT_EQ(d["synchronized"], false);
    EXPECT_EQ(d["justified"], false);
    EXPECT_EQ(d["blank_when_zero"], false);
    EXPECT_EQ(d["storage_size"], 0);
    // The base size keeps its own key beside storage_size, since the two can differ for tables and
    // groups.
    EXPECT_TRUE(d.contains("calculated_size"));
}

TEST(IBMDataItemTest, KeysTheBaseDocumentHoldsKeepTheirPlace) {
    IBMDataItem item("WS-ITEM", 5, kLoc);
    item.synchronized = true;
    item.sign_clause = "LEADING SEPARATE";
    item.set_ibm_usage(IBMDataType::COMP);
    item.set_picture_clause(std::make_unique<models::PictureClause>("S9(5)", kLoc));
    const Json d = item.to_dict();
    const Strings keys = keys_of(d);
    // Only four dialect keys are left at the end. Once sign_clause and synchronized are set, the
    // base document already holds them, and writing a key again changes its value without moving
    // it.
    EXPECT_EQ(Strings(keys.end() - 4, keys.end()), (Strings{"ibm_usage", "justified", "blank_when_zero", "storage_size"}));
    // A key that is absent gets the position one past the end, so a missing sign_clause or
    // synchronized fails the order checks below.
    auto pos = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_LT(pos("sign_clause"), pos("synchronized"));
    EXPECT_LT(pos("synchronized"), pos("ibm_usage"));
    EXPECT_EQ(d["sign_clause"], "LEADING SEPARATE");
    EXPECT_EQ(d["synchronized"], true);
    EXPECT_EQ(d["ibm_usage"], "COMP");
    // Five binary digits fall in the 4-byte step.
    EXPECT_EQ(d["storage_size"], 4);
}

// The group is a plain base item that knows its child only through the base type. The dialect keys
// can appear under children only if the child's own to_dict is called, so this guards the virtual
// call.
TEST(IBMDataItemTest, AGroupDocumentWritesTheItemThroughItsOwnDocument) {
    models::CobolDataItem group("WS-GRP", 1, kLoc);
    auto item = std::make_unique<IBMDataItem>("WS-N", 5, kLoc);
    item->set_ibm_usage(IBMDataType::COMP_3);
    item->set_picture_clause(std::make_unique<models::PictureClause>("9(7)V99", kLoc));
    group.add_child(std::move(item));
    const Json d = group.to_dict();
    ASSERT_EQ(d["children"].size(), 1u);
    EXPECT_EQ(d["children"][0]["storage_size"], 5);
    EXPECT_EQ(d["children"][0]["ibm_usage"], "COMP-3");
    EXPECT_EQ(Json::parse(group.to_json()), d);
}

TEST(Comp3FactoryTest, BuildsALevelOnePackedItemWithAKeptPicture) {
    IBMEnterpriseCobol dialect;
    // The name is taken as given: an empty one and one with a letter outside ASCII both produce
    // the same item.
    for (const char* name : {"WS-AMOUNT", "", "montant-\u00E9"}) {
        auto item = dialect.create_comp3_data_item(name, "9(7)V99", kLoc);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->name, name);
        EXPECT_EQ(item->level, 1);
        EXPECT_EQ(item->ibm_usage, IBMDataType::COMP_3);
        EXPECT_EQ(item->usage, "COMP-3");
        // 9(7)V99 has 7 + 2 = 9 digits, which pack into 9/2+1 = 5 bytes.
        EXPECT_EQ(item->calculate_storage_size(), 5);
        EXPECT_EQ(item->child_count(), 0u);
        ASSERT_NE(item->picture_clause, nullptr);
        EXPECT_EQ(item->picture_clause->pattern, "9(7)V99");
        // The clause is reachable from the item but has no parent link, so code that walks upwards
        // from a clause built here has to expect null.
        EXPECT_EQ(item->picture_clause->parent(), nullptr);
        EXPECT_EQ(item->location, kLoc);
        const Json d = item->to_dict();
        EXPECT_EQ(d["ibm_usage"], "COMP-3");
        EXPECT_EQ(d["storage_size"], 5);
    }
}

TEST(Comp3FactoryTest, AnInvalidPictureIsKeptWithItsValidationRecord) {
    IBMEnterpriseCobol dialect;
    // The pattern mixes digits with X and leaves a parenthesis open. The factory still returns an
    // item instead of throwing, with the text kept letter for letter and the packed usage set.
    auto item = dialect.create_comp3_data_item("WS-BAD", "9(3)X(", kLoc);
    ASSERT_NE(item->picture_clause, nullptr);
    EXPECT_EQ(item->picture_clause->pattern, "9(3)X(");
    EXPECT_EQ(item->usage, "COMP-3");
}

}  // namespace
}  // namespace trellan::dialects
