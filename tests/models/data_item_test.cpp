/*
 * Checks COBOL data items and the clauses attached to them: how an item is classified, how many
 * bytes it occupies and which keys its dictionary form writes. Small builders make items with a
 * picture, usage or OCCURS clause, and parameterised suites run tables of inputs through one test
 * body each. Item trees are owned from the root down, and clause pointers kept as fields refer to
 * nodes the item owns. The dictionary tests compare keys in sequence, so the order of writing is
 * part of what is checked. Derived items and chains thousands of levels deep test that overrides
 * are respected and that depth is handled.
 */
#include "models/data_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace trellan::models {
namespace {

// Shared by the tests in which the position plays no part; those that check a location build their
// own.
const SourceLocation kLoc(10, 8);

// A bare item has no picture and no subordinates, so until a test adds one it is neither a group
// nor elementary.
std::unique_ptr<CobolDataItem> item(const std::string& name, int level = 5) {
    return std::make_unique<CobolDataItem>(name, level, kLoc);
}

// Adds the picture as a child clause and stores the usage as written. The default level 10 suits
// an item placed below a level 05 group.
std::unique_ptr<CobolDataItem> elementary(const std::string& name, const std::string& pic,
                                          const std::string& usage = "DISPLAY", int level = 10) {
    auto d = item(name, level);
    d->set_picture_clause(std::make_unique<PictureClause>(pic, kLoc));
    d->set_usage(usage);
    return d;
}

// A fixed count sets the minimum and the maximum to the same number, and sizes are multiplied by
// the maximum.
std::unique_ptr<OccursClause> fixed_occurs(std::int64_t n) {
    auto o = std::make_unique<OccursClause>(kLoc);
    o->set_fixed_occurs(n);
    return o;
}

// Returns the keys in the order the document stores them, so that the tests can check order as
// well as presence.
std::vector<std::string> keys_of(const Json& d) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : d.items()) keys.push_back(k);
    return keys;
}

std::vector<std::string> names_of(const std::vector<CobolDataItem*>& items) {
    std::vector<std::string> out;
    for (auto* i : items) out.push_back(i->name);
    return out;
}

// The keys written for an item whatever its state, in order. Optional keys follow them, which is
// why later tests cut or compare the first ten entries.
const std::vector<std::string> kAlwaysKeys = {"node_type",          "name",           "level",
                                              "usage",              "is_filler",      "is_group_item",
                                              "is_elementary_item", "calculated_size", "location",
                                              "metadata"};

// --- construction and fields ------------------------------------------------------

TEST(DataItemRecord, NewNodeHasDefaultsAndTheTenKeys) {
    // The location has a length here. It appears in the document below, while a location built
    // without one writes just line and column.
    CobolDataItem d("WS-A", 1, SourceLocation(7, 8, 4));
    EXPECT_EQ(d.node_type, "DataItem");
    EXPECT_EQ(d.class_name(), "CobolDataItem");
    EXPECT_EQ(d.usage, "DISPLAY");
    EXPECT_EQ(d.picture_clause, nullptr);
    EXPECT_EQ(d.occurs_clause, nullptr);
    // Neither the optional texts nor the flags are set, so none of them adds a key to the
    // document.
    EXPECT_FALSE(d.value_clause || d.redefines || d.sign_clause);
    EXPECT_FALSE(d.synchronized || d.justified || d.blank_when_zero || d.is_external || d.is_global);
    EXPECT_FALSE(d.is_group_item());
    // Not being a group does not make an item elementary: without a picture and without
    // subordinates both answers are false, and the size is 0.
    EXPECT_FALSE(d.is_elementary_item());
    EXPECT_EQ(d.calculate_size(), 0);
    const Json doc = d.to_dict();
    EXPECT_EQ(keys_of(doc), kAlwaysKeys);
    EXPECT_EQ(doc["name"], "WS-A");
    EXPECT_EQ(doc["level"], 1);
    EXPECT_EQ(doc["calculated_size"], 0);
    EXPECT_EQ(doc["location"], (Json{{"line", 7}, {"column", 8}, {"length", 4}}));
    EXPECT_EQ(doc["metadata"], Json::object());
}

struct FillerCase {
    std::string name;
    bool filler;
};

class Filler : public ::testing::TestWithParam<FillerCase> {};

// The whole name is compared without regard to case, so filler in any spelling matches, while
// FILLER-1 and an empty name do not.
TEST_P(Filler, IsDecidedAtConstruction) {
    CobolDataItem d(GetParam().name, 5, kLoc);
    EXPECT_EQ(d.is_filler, GetParam().filler) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, Filler,
                         ::testing::Values(FillerCase{"FILLER", true}, FillerCase{"filler", true},
                                           FillerCase{"Filler", true}, FillerCase{"FILLER-1", false},
                                           FillerCase{"", false}));

TEST(DataItemRecord, SettersStoreTextsUnchanged) {
    CobolDataItem d("A", 5, kLoc);
    // The lower-case spelling is kept, not normalised. This matters because sizing compares the
    // usage text exactly.
    d.set_usage("comp-3");
    EXPECT_EQ(d.usage, "comp-3");
    d.set_initial_value("'ABC'");
    // initial_value and the value_clause field show the same text, quotes included, whichever of
    // the two setters stored it.
    EXPECT_EQ(d.initial_value(), "'ABC'");
    EXPECT_EQ(d.value_clause, "'ABC'");
    d.set_value_clause("0");
    EXPECT_EQ(d.initial_value(), "0");
    d.set_redefines("B");
    EXPECT_EQ(d.redefines, "B");
    EXPECT_EQ(d.child_count(), 0u);  // none of these adds a child
}

TEST(DataItemRecord, SecondPictureClauseReplacesTheFieldAndBothStayChildren) {
    auto d = item("A");
    auto* first = d->set_picture_clause(std::make_unique<PictureClause>("X(3)", kLoc));
    // The field moves on to the new clause while the tree keeps both. Size and dictionary follow
    // the field: 9(4) gives 4 bytes, and the earlier X(3) adds nothing.
    auto* second = d->set_picture_clause(std::make_unique<PictureClause>("9(4)", kLoc));
    EXPECT_EQ(d->picture_clause, second);
    ASSERT_EQ(d->child_count(), 2u);
    EXPECT_EQ(d->children()[0].get(), first);
    EXPECT_EQ(d->children()[1].get(), second);
    EXPECT_EQ(second->parent(), d.get());
    EXPECT_EQ(d->to_dict()["picture_clause"]["pattern"], "9(4)");
    EXPECT_EQ(d->calculate_size(), 4);
}

TEST(DataItemRecord, KeptPictureClauseIsNoChild) {
    auto d = item("A");
    // The item keeps the clause through the field without linking it into the tree, so the clause
    // has no parent and the child count stays 0. It still makes the item elementary. Seven digits
    // plus two decimals give 9 bytes, as V marks a position and takes no storage.
    auto* pic = d->keep_picture_clause(std::make_unique<PictureClause>("9(7)V99", kLoc));
    EXPECT_EQ(d->picture_clause, pic);
    EXPECT_EQ(d->child_count(), 0u);
    EXPECT_EQ(pic->parent(), nullptr);
    EXPECT_TRUE(d->is_elementary_item());
    EXPECT_EQ(d->calculate_size(), 9);
}

// --- classification and walks ------------------------------------------------------------

// 01 A.  05 B PIC X.  05 C.  10 D PIC 9.  10 E PIC 9.  (+ a level-88 under B)
std::unique_ptr<CobolDataItem> sample_record() {
    // The root is the level 01 item. The typed pointers returned by add_child stay valid after the
    // return, because the whole tree moves out with its owner.
    auto a = item("A", 1);
    auto* b = a->add_child(elementary("B", "X", "DISPLAY", 5));
    b->add_child(std::make_unique<ConditionNameItem>("B-YES", kLoc));
    auto* c = a->add_child(item("C", 5));
    c->add_child(elementary("D", "9"));
    c->add_child(elementary("E", "9"));
    return a;
}

TEST(DataItemWalks, TypeSearchesSeeClassAndNodeType) {
    auto a = sample_record();
    // Five data items, A to E. The level 88 entry is a node of another type and is counted
    // separately below.
    EXPECT_EQ(a->find_all_by_type("CobolDataItem")->size(), 5u);
    EXPECT_EQ(a->find_all_by_type("DataItem")->size(), 5u);
    // B, D and E each carry a picture as a child node, so a type search finds the clauses as well
    // as the items.
    EXPECT_EQ(a->find_all_by_type("PictureClause")->size(), 3u);
    EXPECT_EQ(a->find_all_by_type("ConditionNameItem")->size(), 1u);
}

TEST(DataItemWalks, PreOrderChildrenAndElementaryLeaves) {
    auto a = sample_record();
    // The starting item is left out, and so are clauses and level 88 entries. C comes before its
    // own children D and E.
    EXPECT_EQ(names_of(a->get_all_children()), (std::vector<std::string>{"B", "C", "D", "E"}));
    // C has subordinates and is dropped from this list; the order is still that of the walk.
    EXPECT_EQ(names_of(a->get_elementary_items()), (std::vector<std::string>{"B", "D", "E"}));
    EXPECT_TRUE(a->is_group_item());
    EXPECT_FALSE(a->is_elementary_item());
}

struct ShapeCase {
    std::string label;
    // The first three flags say what to attach to the item; the next two hold the expected
    // answers, and leaves names the expected elementary items.
    bool picture;
    bool subordinate;
    bool condition;
    bool group;
    bool elementary;
    std::vector<std::string> leaves;
};

class Shape : public ::testing::TestWithParam<ShapeCase> {};

// A group needs subordinates and no picture; an elementary item needs a picture and no
// subordinates. With both present it is neither, yet its subordinate S is still found. An
// elementary item is its own single leaf, hence N in the first two rows.
TEST_P(Shape, ClassifiesByPictureAndSubordinates) {
    const auto& c = GetParam();
    auto d = item("N");
    if (c.picture) d->set_picture_clause(std::make_unique<PictureClause>("X(2)", kLoc));
    if (c.subordinate) d->add_child(elementary("S", "X"));
    if (c.condition) d->add_child(std::make_unique<ConditionNameItem>("C", kLoc));
    // Attached in every case, so a count taken from the raw child list would turn the rows without
    // subordinates into groups.
    d->set_occurs_clause(fixed_occurs(2));  // clause children never count
    EXPECT_EQ(d->is_group_item(), c.group) << c.label;
    EXPECT_EQ(d->is_elementary_item(), c.elementary) << c.label;
    EXPECT_EQ(names_of(d->get_elementary_items()), c.leaves) << c.label;
    const Json doc = d->to_dict();
    EXPECT_EQ(doc.contains("children"), c.subordinate) << c.label;
    // Level 88 entries have their own key and do not bring in the children key.
    EXPECT_EQ(doc.contains("condition_names"), c.condition) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Shape,
    ::testing::Values(ShapeCase{"picture only", true, false, false, false, true, {"N"}},
                      ShapeCase{"picture and 88", true, false, true, false, true, {"N"}},
                      ShapeCase{"nothing", false, false, false, false, false, {}},
                      ShapeCase{"88 only", false, false, true, false, false, {}},
                      ShapeCase{"subordinates", false, true, false, true, false, {"S"}},
                      ShapeCase{"picture and subordinates", true, true, false, false, false, {"S"}}));

// --- storage size --------------------------------------------------------------------------

struct SizeCase {
    std::string picture;  // empty: no PICTURE clause
    std::string usage;
    std::int64_t occurs;  // 0: no OCCURS clause
    std::int64_t bytes;
};

class Size : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Size, FollowsUsagePictureAndOccurs) {
    const auto& c = GetParam();
    auto d = item("F");
    // A usage with a fixed size must work without a picture, so an empty text attaches no clause
    // at all instead of an empty one.
    if (!c.picture.empty()) d->set_picture_clause(std::make_unique<PictureClause>(c.picture, kLoc));
    d->set_usage(c.usage);
    if (c.occurs) d->set_occurs_clause(fixed_occurs(c.occurs));
    EXPECT_EQ(d->calculate_size(), c.bytes) << c.picture << " " << c.usage << " x" << c.occurs;
    // The dictionary must report the same figure as the direct call.
    EXPECT_EQ(d->to_dict()["calculated_size"], c.bytes);
}

// Packed decimal takes half the digits, rounded down, plus one: 7 digits give 3 + 1 = 4 bytes and
// 18 give 10. Binary takes 2 bytes for 4 digits, 4 for 5 to 9, and 8 for 10 or more. Alphanumeric
// pictures keep one byte per character under these usages. Lower-case comp-3 is not recognised, so
// 9(5) falls back to 5 bytes.
INSTANTIATE_TEST_SUITE_P(
    Usages, Size,
    ::testing::Values(SizeCase{"X(10)", "DISPLAY", 0, 10}, SizeCase{"X(10)", "DISPLAY", 5, 50},
                      SizeCase{"S9(7)", "COMP-3", 0, 4}, SizeCase{"9(6)", "COMP-3", 0, 4},
                      SizeCase{"9", "PACKED-DECIMAL", 0, 1}, SizeCase{"S9(5)V99", "COMP-3", 0, 4},
                      SizeCase{"9(18)", "COMP-3", 0, 10}, SizeCase{"9(4)", "COMP", 0, 2},
                      SizeCase{"9(5)", "COMP-5", 0, 4}, SizeCase{"S9(9)", "COMP", 0, 4},
                      SizeCase{"9(10)", "COMPUTATIONAL-4", 0, 8}, SizeCase{"9(18)", "COMP-4", 0, 8},
                      SizeCase{"9(4)", "COMP-1", 0, 4}, SizeCase{"9(4)", "COMP-2", 0, 8},
                      SizeCase{"X(3)", "COMP-3", 0, 3}, SizeCase{"X(3)", "COMP", 0, 3},
                      SizeCase{"9(5)", "comp-3", 0, 5}, SizeCase{"", "POINTER", 0, 4},
                      SizeCase{"", "PROCEDURE-POINTER", 5, 40}, SizeCase{"", "FUNCTION-POINTER", 0, 4},
                      SizeCase{"", "OBJECT REFERENCE", 0, 4},
                      SizeCase{"X(8)", "POINTER", 0, 4}, SizeCase{"", "DISPLAY", 0, 0},
                      SizeCase{"9(3)", "DISPLAY", 3, 9}));

// The long spellings and BINARY size like their short forms; the stored
// usage text stays as written.
INSTANTIATE_TEST_SUITE_P(
    Synonyms, Size,
    ::testing::Values(SizeCase{"S9(9)", "BINARY", 0, 4}, SizeCase{"S9(4)", "COMPUTATIONAL", 0, 2},
                      SizeCase{"S9(7)", "COMPUTATIONAL-3", 0, 4}, SizeCase{"9(2)", "COMPUTATIONAL-1", 0, 4},
                      SizeCase{"9(2)", "COMPUTATIONAL-2", 0, 8}, SizeCase{"9(12)", "COMPUTATIONAL-5", 0, 8},
                      SizeCase{"S9(9)", "binary", 0, 9}));

// Usages with a fixed size occupy it without a PICTURE clause; national
// and DBCS positions take two bytes.
INSTANTIATE_TEST_SUITE_P(
    FixedAndDoubleByte, Size,
    ::testing::Values(SizeCase{"", "COMP-1", 0, 4}, SizeCase{"", "COMP-2", 0, 8}, SizeCase{"", "COMP-2", 3, 24},
                      SizeCase{"", "COMPUTATIONAL-1", 2, 8}, SizeCase{"", "INDEX", 0, 4},
                      SizeCase{"", "INDEX", 10, 40}, SizeCase{"N(10)", "DISPLAY", 0, 20},
                      SizeCase{"N(10)", "NATIONAL", 0, 20}, SizeCase{"9(5)", "NATIONAL", 0, 10},
                      SizeCase{"NN", "DISPLAY", 2, 8}, SizeCase{"G(4)", "DISPLAY-1", 0, 8},
                      SizeCase{"G(4)", "DISPLAY", 0, 8}));

// Sizes from hostile counts saturate instead of overflowing.
INSTANTIATE_TEST_SUITE_P(
    Saturation, Size,
    ::testing::Values(SizeCase{"X(999999999999)", "DISPLAY", 0, kMaxPictureRepeatCount},
                      SizeCase{"X(999999999999)", "DISPLAY", 99999999, kMaxPictureRepeatCount * 99999999},
                      SizeCase{"N(999999999999)", "NATIONAL", 0, 2 * kMaxPictureRepeatCount},
                      SizeCase{"X(2)", "DISPLAY", std::numeric_limits<std::int64_t>::max(),
                               std::numeric_limits<std::int64_t>::max()}));

TEST(DataItemSize, OccursWithoutMaximumCountsOnce) {
    auto d = item("P");
    d->set_usage("POINTER");
    // An OCCURS clause with no count set must not bring the size to zero, so the 4 pointer bytes
    // are counted once.
    d->set_occurs_clause(std::make_unique<OccursClause>(kLoc));
    EXPECT_EQ(d->calculate_size(), 4);
    auto z = elementary("Z", "X(3)");
    auto occ = std::make_unique<OccursClause>(kLoc);
    // A maximum of 0 is treated like a missing one, so X(3) keeps its 3 bytes.
    occ->set_variable_occurs(0, 0, "N");
    z->set_occurs_clause(std::move(occ));
    EXPECT_EQ(z->calculate_size(), 3);
}

TEST(DataItemSize, GroupSumsItsSubordinatesTimesItsOccurs) {
    auto rec = item("REC", 1);
    auto* g = rec->add_child(item("G", 5));
    // The factor applies to the group's sum. A takes 2 bytes and B, with three packed digits,
    // takes 2, so G is 4 times 3, or 12.
    g->set_occurs_clause(fixed_occurs(3));
    g->add_child(elementary("A", "X(2)"));
    g->add_child(elementary("B", "9(3)", "COMP-3"));
    g->add_child(std::make_unique<ConditionNameItem>("C", kLoc));  // adds nothing
    rec->add_child(elementary("R1", "X(4)"));
    auto* r2 = rec->add_child(elementary("R2", "X(4)"));
    r2->set_redefines("R1");  // overlays R1: adds nothing
    EXPECT_EQ(g->calculate_size(), 12);
    // REC adds the 12 bytes of G and the 4 of R1. R2 shares R1's storage, and counting it would
    // give 20.
    EXPECT_EQ(rec->calculate_size(), 16);
    EXPECT_EQ(rec->to_dict()["children"][0]["calculated_size"], 12);
}

TEST(DataItemSize, NestedHugeTablesSaturate) {
    auto rec = item("REC", 1);
    auto* g = rec->add_child(item("G", 5));
    // The saturation table above shows that the leaf's size with its own OCCURS is still an exact
    // product. This second factor pushes it past the 64-bit range, so it is held at the maximum,
    // and REC's sum must keep that value without wrapping.
    g->set_occurs_clause(fixed_occurs(99999999));
    auto* leaf = g->add_child(elementary("L", "X(999999999999)"));
    leaf->set_occurs_clause(fixed_occurs(99999999));
    EXPECT_EQ(rec->calculate_size(), std::numeric_limits<std::int64_t>::max());
}

// --- dictionary form ---------------------------------------------------------------------------

struct OptionalKeyCase {
    std::string key;
    std::function<void(CobolDataItem&)> set;
    // A null here means that presence alone is checked. It is used for nested documents and lists,
    // whose content other tests cover.
    Json value;
};

class OptionalKey : public ::testing::TestWithParam<OptionalKeyCase> {};

TEST_P(OptionalKey, AppearsOnlyWhenSet) {
    const auto& c = GetParam();
    CobolDataItem d("K", 5, kLoc);
    // The key must be absent first; otherwise its presence after the setter would prove nothing.
    EXPECT_FALSE(d.to_dict().contains(c.key));
    c.set(d);
    const Json doc = d.to_dict();
    // Stops here if the key is missing, since reading an absent key from a const document is not
    // allowed.
    ASSERT_TRUE(doc.contains(c.key)) << c.key;
    if (!c.value.is_null()) {
        EXPECT_EQ(doc[c.key], c.value);
    }
    auto keys = keys_of(doc);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 10), kAlwaysKeys);
    // Ten fixed keys plus the one under test: setting one property must not bring in another key.
    EXPECT_EQ(keys.size(), 11u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OptionalKey,
    ::testing::Values(
        OptionalKeyCase{"picture_clause",
                        [](CobolDataItem& d) { d.set_picture_clause(std::make_unique<PictureClause>("X", kLoc)); },
                        nullptr},
        OptionalKeyCase{"value_clause", [](CobolDataItem& d) { d.set_value_clause("0"); }, "0"},
        OptionalKeyCase{"occurs_clause", [](CobolDataItem& d) { d.set_occurs_clause(fixed_occurs(2)); }, nullptr},
        OptionalKeyCase{"sign_clause", [](CobolDataItem& d) { d.sign_clause = "LEADING SEPARATE"; },
                        "LEADING SEPARATE"},
        OptionalKeyCase{"synchronized", [](CobolDataItem& d) { d.synchronized = true; }, true},
        OptionalKeyCase{"justified", [](CobolDataItem& d) { d.justified = true; }, true},
        OptionalKeyCase{"blank_when_zero", [](CobolDataItem& d) { d.blank_when_zero = true; }, true},
        OptionalKeyCase{"is_external", [](CobolDataItem& d) { d.is_external = true; }, true},
        OptionalKeyCase{"is_global", [](CobolDataItem& d) { d.is_global = true; }, true},
        OptionalKeyCase{"redefines", [](CobolDataItem& d) { d.set_redefines("OTHER"); }, "OTHER"},
        OptionalKeyCase{"condition_names",
                        [](CobolDataItem& d) { d.add_child(std::make_unique<ConditionNameItem>("C", kLoc)); },
                        nullptr}));

TEST(DataItemDocument, EmptyTextsAreLeftOut) {
    // An empty text counts as not set when the document is written, so the key list is the same as
    // for a new item.
    CobolDataItem d("K", 5, kLoc);
    d.set_value_clause("");
    d.sign_clause = "";
    d.set_redefines("");
    EXPECT_EQ(keys_of(d.to_dict()), kAlwaysKeys);
}

TEST(DataItemDocument, EveryOptionalKeyInOrder) {
    auto d = item("ALL", 5);
    // Added first so that insertion order and key order differ: condition_names must still come
    // after children.
    d->add_child(std::make_unique<ConditionNameItem>("C1", kLoc));  // before the subordinate
    // The subordinate makes this a group. It has no picture of its own, so picture_clause is
    // missing from the expected keys below.
    d->add_child(elementary("SUB", "X"));
    d->set_occurs_clause(fixed_occurs(2));
    d->set_value_clause("SPACES");
    d->sign_clause = "TRAILING";
    d->synchronized = d->justified = d->blank_when_zero = d->is_external = d->is_global = true;
    d->set_redefines("OTHER");
    auto keys = keys_of(d->to_dict());
    // Drops the fixed keys, leaving the optional ones in the order they are written.
    keys.erase(keys.begin(), keys.begin() + 10);
    EXPECT_EQ(keys, (std::vector<std::string>{"value_clause", "occurs_clause", "sign_clause", "synchronized",
                                              "justified", "blank_when_zero", "is_external", "is_global",
                                              "redefines", "children", "condition_names"}));
    // A group with OCCURS 2 over one X: clause children are not serialised as children.
    const Json doc = d->to_dict();
    EXPECT_EQ(doc["children"].size(), 1u);
    EXPECT_EQ(doc["children"][0]["name"], "SUB");
    // SUB takes one byte and the group's OCCURS doubles it.
    EXPECT_EQ(doc["calculated_size"], 2);
}

TEST(DataItemDocument, MetadataIsWritten) {
    CobolDataItem d("M", 1, kLoc);
    // Metadata belongs to the base node; the item passes it on under its own key without changing
    // the name or the value.
    d.set_metadata("fd_file_name", "IN-FILE");
    EXPECT_EQ(d.to_dict()["metadata"], (Json{{"fd_file_name", "IN-FILE"}}));
}

// --- derived classes ---------------------------------------------------------------------------------

class WideItem : public CobolDataItem {
public:
    using CobolDataItem::CobolDataItem;
    std::string class_name() const override { return "WideItem"; }
    // A constant that no picture accounts for, so a total containing 100 shows that the override
    // was called.
    std::int64_t calculate_size() const override { return 100; }
    // Claims to be elementary without a picture, which separates asking the virtual method from
    // inspecting the fields.
    bool is_elementary_item() const override { return true; }
    Json to_dict() const override {
        // Extends the base document instead of replacing it. The base version must therefore use
        // the overridden size and classification for the keys it writes.
        Json d = CobolDataItem::to_dict();
        d["wide"] = true;
        return d;
    }
};

TEST(DataItemDerived, OverridesAreHonouredThroughTheBase) {
    auto rec = item("REC", 1);
    rec->add_child(elementary("A", "X(2)"));
    auto* w = rec->add_child(std::make_unique<WideItem>("W", 5, kLoc));
    // All calls go through the base type, as they would in code that does not know the derived
    // class.
    const CobolDataItem& base = *rec;
    // The 2 bytes of A plus the overridden 100 of W.
    EXPECT_EQ(base.calculate_size(), 102);
    EXPECT_EQ(names_of(base.get_elementary_items()), (std::vector<std::string>{"A", "W"}));
    EXPECT_EQ(names_of(base.get_all_children()), (std::vector<std::string>{"A", "W"}));
    const Json doc = base.to_dict();
    EXPECT_EQ(doc["calculated_size"], 102);
    // The parent's document must be built from the child's own to_dict, or the added key would be
    // lost.
    EXPECT_EQ(doc["children"][1]["wide"], true);
    EXPECT_EQ(doc["children"][1]["calculated_size"], 100);
    EXPECT_EQ(doc["children"][1]["is_elementary_item"], true);
    EXPECT_EQ(static_cast<CobolDataItem*>(w)->to_dict()["wide"], true);
    EXPECT_EQ(w->class_name(), "WideItem");
}

TEST(DataItemDepth, DeepChainOfGroups) {
    auto root = item("L0", 1);
    CobolDataItem* at = root.get();
    // add_child returns the new child with its own type, so the loop steps down one level each
    // time. The names run from L0 to L9999, which gives the 9999 descendants expected below.
    for (int i = 1; i < 10000; ++i) at = at->add_child(item("L" + std::to_string(i)));
    at->set_picture_clause(std::make_unique<PictureClause>("X(3)", kLoc));
    // The single picture sits at the bottom, and its 3 bytes must come up unchanged through every
    // group above it.
    EXPECT_EQ(root->calculate_size(), 3);
    EXPECT_EQ(root->get_all_children().size(), 9999u);
    EXPECT_EQ(root->get_elementary_items().size(), 1u);
    EXPECT_EQ(root->to_dict()["calculated_size"], 3);
}

TEST(DataItemDepth, DerivedItemDeepInAChainIsHonoured) {
    auto root = item("L0", 1);
    CobolDataItem* at = root.get();
    for (int i = 1; i < 5000; ++i) at = at->add_child(item("L" + std::to_string(i)));
    // The derived item sits between two chains of 5000 plain items, so it is reached far from the
    // start and has a deep subtree of its own.
    auto* wide = at->add_child(std::make_unique<WideItem>("W", 5, kLoc));
    CobolDataItem* below = wide;
    for (int i = 0; i < 5000; ++i) below = below->add_child(item("B" + std::to_string(i)));
    below->set_picture_clause(std::make_unique<PictureClause>("X(3)", kLoc));
    // W answers 100 for itself, so the X(3) at the bottom is not added.
    EXPECT_EQ(root->calculate_size(), 100);
    // W calls itself elementary, so the search stops there and does not report the item with the
    // picture further down.
    EXPECT_EQ(names_of(root->get_elementary_items()), (std::vector<std::string>{"W"}));
    // Listing all children does not stop at W: 4999 items above it, W itself and 5000 below it
    // make 10000.
    EXPECT_EQ(root->get_all_children().size(), 10000u);
    Json doc = root->to_dict();
    EXPECT_EQ(doc["calculated_size"], 100);
    // Steps down by pointer, so no level of the deeply nested document is copied. After 4999 steps
    // it stands on L4999, whose first child is W.
    const Json* node = &doc;
    for (int i = 1; i < 5000; ++i) node = &(*node)["children"][0];
    EXPECT_EQ((*node)["children"][0]["wide"], true);
    // W's document still contains its subordinates, because its to_dict starts from the base form.
    EXPECT_EQ((*node)["children"][0]["children"][0]["name"], "B0");
}

// --- OCCURS -----------------------------------------------------------------------------------------

TEST(Occurs, NewClauseDocument) {
    OccursClause o(SourceLocation(2, 20));
    EXPECT_EQ(o.class_name(), "OccursClause");
    // The count is an optional value: before any setter runs it is absent, not zero.
    EXPECT_FALSE(o.times());
    const Json d = o.to_dict();
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"node_type", "min_times", "max_times", "depending_on",
                                                    "indexed_by", "location", "metadata"}));
    EXPECT_EQ(d["node_type"], "OccursClause");
    // Unset counts and names are written as null with their keys present. The lists of index names
    // and key clauses are left out while empty.
    EXPECT_TRUE(d["min_times"].is_null() && d["max_times"].is_null() && d["depending_on"].is_null() &&
                d["indexed_by"].is_null());
    EXPECT_EQ(d["metadata"], Json::object());
}

struct OccursCase {
    std::string label;
    std::function<void(OccursClause&)> build;
    // In every row of the table, times equals the maximum, for a variable range as well as for a
    // fixed count.
    std::optional<std::int64_t> min, max, times;
    std::optional<std::string> depending_on;
};

class OccursCounts : public ::testing::TestWithParam<OccursCase> {};

TEST_P(OccursCounts, LaterCallsWin) {
    const auto& c = GetParam();
    OccursClause o(kLoc);
    // The builder runs on a fresh clause, so each row shows the effect of its own calls alone.
    c.build(o);
    EXPECT_EQ(o.min_times, c.min) << c.label;
    EXPECT_EQ(o.max_times, c.max) << c.label;
    EXPECT_EQ(o.times(), c.times) << c.label;
    EXPECT_EQ(o.depending_on, c.depending_on) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OccursCounts,
    ::testing::Values(
        OccursCase{"fixed 10", [](OccursClause& o) { o.set_fixed_occurs(10); }, 10, 10, 10, std::nullopt},
        OccursCase{"1 to 100", [](OccursClause& o) { o.set_variable_occurs(1, 100, "WS-COUNT"); }, 1, 100, 100,
                   "WS-COUNT"},
        OccursCase{"5 to 5", [](OccursClause& o) { o.set_variable_occurs(5, 5, "WS-N"); }, 5, 5, 5, "WS-N"},
        OccursCase{"fixed then variable",
                   [](OccursClause& o) {
                       // The variable form replaces both counts: 10 and 10 become 1 and 50.
                       o.set_fixed_occurs(10);
                       o.set_variable_occurs(1, 50, "WS-N");
                   },
                   1, 50, 50, "WS-N"},
        OccursCase{"variable then fixed",
                   [](OccursClause& o) {
                       o.set_variable_occurs(1, 50, "WS-N");
                       // A fixed count overwrites the range but leaves the depending-on name, so
                       // WS-N is still expected in this row.
                       o.set_fixed_occurs(10);
                   },
                   10, 10, 10, "WS-N"},
        OccursCase{"variable without object", [](OccursClause& o) { o.set_variable_occurs(2, 9); }, 2, 9, 9,
                   std::nullopt}));

struct IndexCase {
    std::string label;
    std::function<void(OccursClause&)> build;
    std::optional<std::string> indexed_by;
    std::vector<std::string> names;
};

class OccursIndexes : public ::testing::TestWithParam<IndexCase> {};

// The first added name fills indexed_by if that is still empty. An explicit set_indexed_by takes
// precedence whether it comes before or after, and it does not enter its name in index_names.
TEST_P(OccursIndexes, FirstNameIsIndexedBy) {
    const auto& c = GetParam();
    OccursClause o(kLoc);
    c.build(o);
    EXPECT_EQ(o.indexed_by, c.indexed_by) << c.label;
    EXPECT_EQ(o.index_names, c.names) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OccursIndexes,
    ::testing::Values(IndexCase{"two names",
                                [](OccursClause& o) {
                                    o.add_index_name("IDX-1");
                                    o.add_index_name("IDX-2");
                                },
                                "IDX-1",
                                {"IDX-1", "IDX-2"}},
                      IndexCase{"set then add",
                                [](OccursClause& o) {
                                    o.set_indexed_by("IDX-A");
                                    o.add_index_name("IDX-B");
                                },
                                "IDX-A",
                                {"IDX-B"}},
                      IndexCase{"add then set",
                                [](OccursClause& o) {
                                    o.add_index_name("IDX-B");
                                    // Replaces IDX-B, which the first add had put into indexed_by;
                                    // the list of names stays as it was.
                                    o.set_indexed_by("IDX-A");
                                },
                                "IDX-A",
                                {"IDX-B"}}));

TEST(Occurs, KeyClausesAreCopiedUpperCasedAndOrdered) {
    OccursClause o(kLoc);
    std::vector<std::string> keys = {"K1", "K2"};
    o.add_key_clause("ascending", keys);
    // The caller's vector grows after the call. The clause must still hold K1 and K2, which shows
    // that it has its own copy.
    keys.push_back("K3");
    o.add_key_clause("Descending", {"K9"});
    o.add_index_name("IX");
    ASSERT_EQ(o.key_clauses.size(), 2u);
    // The direction is converted to upper case while the key names are stored as given.
    EXPECT_EQ(o.key_clauses[0], (OccursKeyClause{"ASCENDING", {"K1", "K2"}}));
    const Json d = o.to_dict();
    // Key clauses are written last, after the metadata, and appear once there is at least one.
    EXPECT_EQ(keys_of(d).back(), "key_clauses");
    EXPECT_EQ(d["index_names"], (Json::array({"IX"})));
    EXPECT_EQ(d["key_clauses"],
              (Json::array({Json{{"direction", "ASCENDING"}, {"keys", {"K1", "K2"}}},
                            Json{{"direction", "DESCENDING"}, {"keys", {"K9"}}}})));
}

// --- level 88 and level 66 ---------------------------------------------------------------------------

TEST(ConditionName, ValuesAreKeptAsGiven) {
    ConditionNameItem c("STATUS-OK", SourceLocation(12, 12));
    EXPECT_EQ(c.class_name(), "ConditionNameItem");
    // A complete comparison: the values list is written even when empty, and the location has no
    // length because none was given.
    EXPECT_EQ(c.to_dict(), (Json{{"node_type", "ConditionNameItem"},
                                 {"name", "STATUS-OK"},
                                 {"values", Json::array()},
                                 {"location", {{"line", 12}, {"column", 12}}},
                                 {"metadata", Json::object()}}));
    c.add_value("2");
    // A range end is stored as plain text in the same list. Nothing is parsed, sorted or merged,
    // so the repeated 2 stays in third place.
    c.add_value("THROUGH:4");
    c.add_value("2");
    c.set_metadata("k", 1);
    const Json d = c.to_dict();
    EXPECT_EQ(d["values"], (Json::array({"2", "THROUGH:4", "2"})));
    EXPECT_EQ(d["metadata"], (Json{{"k", 1}}));
}

struct RenamesCase {
    std::optional<std::string> through;
    Json written;
};

class Renames : public ::testing::TestWithParam<RenamesCase> {};

TEST_P(Renames, DocumentHasEveryKey) {
    // With no end name the three-argument constructor is called, so this row also checks its
    // default.
    auto r = GetParam().through ? RenamesItem("ALIAS", "WS-FIRST", kLoc, GetParam().through)
                                : RenamesItem("ALIAS", "WS-FIRST", kLoc);
    EXPECT_EQ(r.class_name(), "RenamesItem");
    EXPECT_EQ(r.renames_through, GetParam().through);
    const Json d = r.to_dict();
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"node_type", "name", "renames_from", "renames_through",
                                                    "location", "metadata"}));
    EXPECT_EQ(d["node_type"], "RenamesItem");
    EXPECT_EQ(d["renames_from"], "WS-FIRST");
    // A missing end name is written as null rather than left out, so both rows expect the same six
    // keys.
    EXPECT_EQ(d["renames_through"], GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Table, Renames,
                         ::testing::Values(RenamesCase{std::nullopt, nullptr}, RenamesCase{"WS-LAST", "WS-LAST"}));

TEST(LevelSixtySixAndEightyEight, AreNoDataItems) {
    auto d = item("A");
    d->set_picture_clause(std::make_unique<PictureClause>("X", kLoc));
    d->add_child(std::make_unique<ConditionNameItem>("C", kLoc));
    // This entry and the level 88 one are children in the tree but not data items. The picture
    // alone therefore decides the classification, and the item stays elementary.
    d->add_child(std::make_unique<RenamesItem>("R", "A", kLoc));
    EXPECT_TRUE(d->is_elementary_item());
    EXPECT_TRUE(d->get_all_children().empty());
    // One entry, not two: the renaming item is not listed among the condition names.
    EXPECT_EQ(d->to_dict()["condition_names"].size(), 1u);
}

}  // namespace
}  // namespace trellan::models
