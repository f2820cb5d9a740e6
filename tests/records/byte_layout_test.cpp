// The byte layout of records and the data-items document of a program.
#include "records/byte_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "layout_test_util.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "platform/text.h"
#include "platform/json.h"

namespace {

using namespace layout_test;
namespace gd = trellan::records;
using gd::LayoutItem;

// Returns a reference into the caller's vector, so that vector has to stay alive while the result
// is in use. A miss records a non-fatal failure and falls back to the first entry so that the test
// can go on reading fields. On an empty list at(0) throws instead, which ends the test.
const LayoutItem& entry(const std::vector<LayoutItem>& items, const std::string& qualified_name) {
    for (const LayoutItem& e : items)
        if (e.qualified_name == qualified_name) return e;
    ADD_FAILURE() << "no entry " << qualified_name;
    return items.at(0);
}

// Keeps the order of the layout, so one comparison against a list of names checks both which
// entries exist and how they are ordered.
std::vector<std::string> names(const std::vector<LayoutItem>& items) {
    std::vector<std::string> out;
    for (const LayoutItem& e : items) out.push_back(e.name);
    return out;
}

// Text without a record gives an empty list, which a caller must rule out before it calls front().
// The parsed tree dies on return, and what the tests go on to read is the returned items alone.
std::vector<LayoutItem> layout_of(std::string_view entries, std::string_view record) {
    Parsed p = parse_entries(entries);
    if (p.records.empty()) return {};
    return gd::compute_record_layout(p.record(record));
}

void redefines(CobolDataItem& d, std::string target) { d.set_redefines(std::move(target)); }

// --- records and small lookups -------------------------------------------------------

TEST(ByteLayoutItem, DictHasThirteenKeysInOrderWithNulls) {
    // Built by hand, with the remaining fields left at their defaults. The dump is compared as
    // exact text, so key order counts and an absent value has to show as null instead of dropping
    // its key. A change to either breaks this string.
    LayoutItem e;
    e.name = "R";
    e.qualified_name = "R";
    e.level = 1;
    e.byte_offset = std::nullopt;
    e.offset_ambiguous = true;
    const trellan::platform::Json d = e.to_dict();
    EXPECT_EQ(d.dump(),
              R"({"name":"R","qualified_name":"R","level":1,"is_group":false,"picture":null,"usage":null,)"
              R"("byte_offset":null,"byte_length":0,"offset_ambiguous":true,"redefines_chain":[],"occurs":null,)"
              R"("condition_values":[],"parent_qualified_name":null})");
    e.occurs = gd::OccursSummary{1, 10};
    EXPECT_NE(e.to_dict().dump().find(R"("occurs":{"min":1,"max":10})"), std::string::npos);
}

// A missing or zero maximum takes the minimum, so 3 with no maximum and 3 with a maximum of 0 both
// read as {3, 3}. A clause with neither count still gives a summary of {0, 0}, while an item
// without a clause gives none. That difference decides between an object and null in the document.
TEST(ByteLayoutLookups, OccursSummaryTable) {
    struct Case {
        std::optional<std::int64_t> min, max;
        bool clause;
        std::optional<gd::OccursSummary> want;
    };
    const Case cases[] = {
        {5, 5, true, gd::OccursSummary{5, 5}},
        {1, 10, true, gd::OccursSummary{1, 10}},
        {3, std::nullopt, true, gd::OccursSummary{3, 3}},
        {3, 0, true, gd::OccursSummary{3, 3}},
        {std::nullopt, std::nullopt, true, gd::OccursSummary{0, 0}},
        {std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        auto d = item("T", 5, "X");
        if (c.clause) {
            auto o = std::make_unique<OccursClause>(SourceLocation(1, 1));
            o->min_times = c.min;
            o->max_times = c.max;
            d->set_occurs_clause(std::move(o));
        }
        EXPECT_EQ(gd::_occurs_dict(*d), c.want);
    }
}

// The level 66 entry names storage that A and B already have, so it is neither a child nor an
// entry of the layout. The level 88 entry under A is reached through the condition children only.
// If it counted as data, A would look like a group.
TEST(ByteLayoutLookups, RenamesAndConditionsAreNotDataChildren) {
    Parsed p = parse_entries(
        "01 R.\n  05 A PIC X(2).\n    88 A-ON VALUE 'Y'.\n  05 B PIC X(3).\n66 RN RENAMES A THRU B.\n");
    const CobolDataItem& r = p.record("R");
    const auto kids = gd::_direct_data_children(r);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->name, "A");
    EXPECT_EQ(kids[1]->name, "B");
    EXPECT_EQ(gd::_direct_condition_children(*kids[0]).size(), 1u);
    EXPECT_TRUE(gd::_direct_data_children(*kids[0]).empty());
    for (const LayoutItem& e : gd::compute_record_layout(r)) EXPECT_NE(e.name, "RN");
}

// --- slots, tables and ambiguity ---------------------------------------------------------

TEST(ByteLayoutRecord, RedefinesSlotIsSizedByTheLargest) {
    struct Case {
        const char* b_picture;
        std::int64_t d_offset, record_length;
    };
    // The same source with two sizes of B. With X(6) the shared slot grows from 4 to 6 bytes, so D
    // starts at 6 and the record has 8. With X(2) the slot keeps the 4 bytes of A, so D starts at
    // 4 and the record has 6.
    for (const Case& c : {Case{"X(6)", 6, 8}, Case{"X(2)", 4, 6}}) {
        const auto items = layout_of(std::string("01 REC.\n  05 A PIC X(4).\n  05 B REDEFINES A PIC ") + c.b_picture +
                                         ".\n  05 D PIC X(2).\n",
                                     "REC");
        EXPECT_EQ(entry(items, "REC").byte_length, c.record_length);
        EXPECT_EQ(entry(items, "REC.A").byte_offset, 0);
        // The entry keeps its own length. The larger slot shows only in what follows it and in the
        // length of the record.
        EXPECT_EQ(entry(items, "REC.A").byte_length, 4);
        EXPECT_EQ(entry(items, "REC.B").byte_offset, 0);
        EXPECT_EQ(entry(items, "REC.B").redefines_chain, std::vector<std::string>{"A"});
        EXPECT_EQ(entry(items, "REC.D").byte_offset, c.d_offset);
    }
}

TEST(ByteLayoutRecord, FixedTableCountsEveryOccurrenceAfterIt) {
    const auto items = layout_of(
        "01 REC.\n  05 T OCCURS 3 TIMES.\n    10 X PIC X(2).\n    10 Y PIC 9(3).\n  05 Z PIC X.\n", "REC");
    // The length of a table entry is that of one occurrence, here 2 + 3 = 5, and its members have
    // the offsets of the first occurrence. Only the position after the table counts all three: 3 *
    // 5 = 15 for Z, and 16 for the whole record.
    EXPECT_EQ(entry(items, "REC.T").byte_offset, 0);
    EXPECT_EQ(entry(items, "REC.T").byte_length, 5);
    EXPECT_EQ(entry(items, "REC.T").occurs, (gd::OccursSummary{3, 3}));
    EXPECT_EQ(entry(items, "REC.T.X").byte_offset, 0);
    EXPECT_EQ(entry(items, "REC.T.Y").byte_offset, 2);
    EXPECT_EQ(entry(items, "REC.Z").byte_offset, 15);
    EXPECT_EQ(entry(items, "REC").byte_length, 16);
}

TEST(ByteLayoutRecord, DependingOnTableMakesLaterOffsetsAmbiguous) {
    const auto items = layout_of(
        "01 R.\n  05 N PIC 9(2).\n  05 T OCCURS 1 TO 5 TIMES DEPENDING ON N.\n    10 E PIC X(10).\n"
        "  05 Z PIC X.\n  05 Q REDEFINES Z PIC X.\n",
        "R");
    EXPECT_EQ(entry(items, "R.N").byte_offset, 0);
    // The start of the table is fixed, because only N with its 2 bytes stands before it. The
    // varying count affects what comes after the table, so neither the table nor its member E is
    // ambiguous.
    const LayoutItem& t = entry(items, "R.T");
    EXPECT_EQ(t.byte_offset, 2);
    EXPECT_EQ(t.byte_length, 10);
    EXPECT_FALSE(t.offset_ambiguous);
    EXPECT_EQ(t.occurs, (gd::OccursSummary{1, 5}));
    EXPECT_EQ(entry(items, "R.T.E").byte_offset, 2);
    // Q redefines Z, whose own position depends on N, so the redefinition has no fixed offset
    // either. The unknown offset is null, not a guess from the smallest or largest count.
    for (const char* later : {"R.Z", "R.Q"}) {
        EXPECT_EQ(entry(items, later).byte_offset, std::nullopt) << later;
        EXPECT_TRUE(entry(items, later).offset_ambiguous) << later;
    }
    // The table at its maximum, as its storage is.
    EXPECT_EQ(entry(items, "R").byte_length, 53);
    // Holds for each entry of the record: the offset is missing exactly when the ambiguity flag is
    // set. Code that reads the layout can therefore test either one.
    for (const LayoutItem& e : items) EXPECT_EQ(!e.byte_offset.has_value(), e.offset_ambiguous) << e.qualified_name;
}

TEST(ByteLayoutRecord, TrailingAmbiguityIsCarriedOutOfTheGroup) {
    // The varying table is the last member of G1, so nothing inside the group comes after it. The
    // ambiguity must still leave the group and reach S. G1 itself starts at a fixed 1, and its
    // length takes the table at its maximum: 1 + 4 * 3 = 13.
    const auto items = layout_of(
        "01 R.\n  05 N PIC 9.\n  05 G1.\n    10 A PIC X.\n    10 T OCCURS 1 TO 4 DEPENDING ON N PIC X(3).\n"
        "  05 S PIC X.\n",
        "R");
    EXPECT_EQ(entry(items, "R.G1").byte_offset, 1);
    EXPECT_FALSE(entry(items, "R.G1").offset_ambiguous);
    EXPECT_EQ(entry(items, "R.G1").byte_length, 13);
    EXPECT_TRUE(entry(items, "R.S").offset_ambiguous);
    EXPECT_EQ(entry(items, "R.S").byte_offset, std::nullopt);
    EXPECT_FALSE(entry(items, "R").offset_ambiguous);
}

TEST(ByteLayoutRecord, OutputOrderIsRootThenPostOrder) {
    const auto items = layout_of(
        "01 R.\n  88 R-OK VALUE 'A'.\n  05 G.\n    10 A PIC X.\n      88 A-Y VALUE 'Y'.\n    10 B PIC X.\n"
        "  05 D PIC X.\n",
        "R");
    // The root comes first with its own condition right behind it. Below the root a group follows
    // its members, so G stands after A and B, and the condition A-Y comes directly after its owner
    // A.
    EXPECT_EQ(names(items), (std::vector<std::string>{"R", "R-OK", "A", "A-Y", "B", "G", "D"}));
    const LayoutItem& ok = entry(items, "R.R-OK");
    // A condition on the record covers the whole record, so it reports the sum of A, B and D,
    // which is 3 bytes, at offset 0.
    EXPECT_EQ(ok.byte_length, 3);
    EXPECT_EQ(ok.byte_offset, 0);
    EXPECT_EQ(ok.parent_qualified_name, "R");
    EXPECT_EQ(entry(items, "R.G").picture, std::nullopt);
    EXPECT_EQ(entry(items, "R.G").usage, "DISPLAY");
    EXPECT_EQ(entry(items, "R.G.A.A-Y").parent_qualified_name, "R.G.A");
}

TEST(ByteLayoutRecord, RecordWithoutChildrenOrPicture) {
    // With neither children nor a PICTURE there is nothing to measure. The entry is elementary
    // with length 0, and its usage falls back to DISPLAY instead of being null.
    const auto items = gd::compute_record_layout(*item("X", 1));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].is_group);
    EXPECT_EQ(items[0].usage, "DISPLAY");
    EXPECT_EQ(items[0].picture, std::nullopt);
    EXPECT_EQ(items[0].byte_length, 0);
    EXPECT_EQ(items[0].byte_offset, 0);
    EXPECT_EQ(items[0].parent_qualified_name, std::nullopt);
    EXPECT_EQ(items[0].occurs, std::nullopt);
}

TEST(ByteLayoutRecord, ConditionEntryRepeatsItsOwner) {
    const auto items = layout_of(
        "01 R.\n  05 F PIC X(7).\n  05 C PIC X(3).\n    88 C-ON VALUES 'A' 'B' THRU 'D'.\n    88 C-OFF VALUE 'Z'.\n",
        "R");
    // Each condition entry is the owner's, with its own values only.
    const LayoutItem& off = entry(items, "R.C.C-OFF");
    EXPECT_EQ(off.parent_qualified_name, "R.C");
    // The offset and length are those of C, which starts after the 7 bytes of F. The condition
    // does not take over the picture or usage, which stay null even though C has a PICTURE.
    EXPECT_EQ(off.byte_offset, 7);
    EXPECT_EQ(off.condition_values, std::vector<std::string>{"Z"});
    const LayoutItem& c = entry(items, "R.C.C-ON");
    EXPECT_EQ(c.level, 88);
    EXPECT_EQ(c.byte_offset, 7);
    EXPECT_EQ(c.byte_length, 3);
    EXPECT_FALSE(c.is_group);
    EXPECT_EQ(c.picture, std::nullopt);
    EXPECT_EQ(c.usage, std::nullopt);
    EXPECT_EQ(c.occurs, std::nullopt);
    EXPECT_TRUE(c.redefines_chain.empty());
    // A THRU range of texts keeps its two ends.
    EXPECT_EQ(c.condition_values, (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(c.qualified_name, "R.C.C-ON");
}

// --- REDEFINES chains ----------------------------------------------------------------------

TEST(ByteLayoutChain, SiblingChainsTable) {
    // Each chain lists the targets as the REDEFINES clauses spell them, nearest first: D gives B,
    // then A. A target that no sibling bears still appears as the last hop, as NOPE does. The
    // lower-case b stays lower-case in the chain.
    struct Case {
        const char* entries;
        const char* qualified;
        std::vector<std::string> chain;
        std::int64_t offset;
    };
    // Offsets do not wait for the target to be found: the entries with an unknown target are laid
    // at 0 as well. In the last two cases X has no earlier sibling to share with, so its 2 bytes
    // form a slot of their own and Y starts at 2.
    const char* abd = "01 R.\n  05 A PIC X(2).\n  05 B REDEFINES A PIC X(2).\n  05 D REDEFINES B PIC X.\n";
    const Case cases[] = {
        {abd, "R.D", {"B", "A"}, 0},
        {abd, "R.B", {"A"}, 0},
        {abd, "R.A", {}, 0},
        {"01 R.\n  05 A PIC X(2).\n  05 X REDEFINES NOPE PIC X.\n", "R.X", {"NOPE"}, 0},
        {"01 R.\n  05 A PIC X(2).\n  05 X REDEFINES b PIC X.\n  05 B PIC X.\n", "R.X", {"b"}, 0},
        {"01 R.\n  05 X REDEFINES Q PIC X(2).\n  05 Y PIC X.\n", "R.X", {"Q"}, 0},
        {"01 R.\n  05 X REDEFINES Q PIC X(2).\n  05 Y PIC X.\n", "R.Y", {}, 2},
    };
    for (const Case& c : cases) {
        const auto items = layout_of(c.entries, "R");
        EXPECT_EQ(entry(items, c.qualified).redefines_chain, c.chain) << c.qualified;
        EXPECT_EQ(entry(items, c.qualified).byte_offset, c.offset) << c.qualified;
    }
}

// Built by hand to get two entries that redefine each other. From A the walk lists B and then A,
// and stops because the next hop would be B again. The name of the starting entry may therefore
// appear in its own chain. Without the stop the walk would not end.
TEST(ByteLayoutChain, CycleEndsAtTheFirstRepeatedName) {
    auto r = item("R", 1);
    auto* a = add(*r, item("A", 5, "X"));
    auto* b = add(*r, item("B", 5, "X"));
    redefines(*a, "B");
    redefines(*b, "A");
    const auto items = gd::compute_record_layout(*r);
    EXPECT_EQ(entry(items, "R.A").redefines_chain, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(entry(items, "R.B").redefines_chain, (std::vector<std::string>{"A", "B"}));
}

// Only the second A has a REDEFINES, so the chain of C shows which of the two was found. The later
// one gives a, then Z; the earlier one would end the chain after a.
TEST(ByteLayoutChain, SameNameSiblingsKeepTheLater) {
    auto r = item("R", 1);
    add(*r, item("A", 5, "X"));
    auto* a2 = add(*r, item("A", 5, "X"));
    auto* c = add(*r, item("C", 5, "X"));
    redefines(*a2, "Z");
    redefines(*c, "a");
    const auto items = gd::compute_record_layout(*r);
    EXPECT_EQ(items.back().redefines_chain, (std::vector<std::string>{"a", "Z"}));
}

// E1000 redefines E999 and so on down to E0, so the last chain has 1000 hops. The list holds the
// record, E0 and the 1000 redefinitions, hence kLength + 2 entries. They all share one slot of one
// byte, which is why the record is 1 byte long.
TEST(ByteLayoutChain, LongChainListsEveryHop) {
    constexpr int kLength = 1000;
    auto r = item("R", 1);
    add(*r, item("E0", 5, "X"));
    for (int i = 1; i <= kLength; ++i) redefines(*add(*r, item("E" + std::to_string(i), 5, "X")), "E" + std::to_string(i - 1));
    const auto items = gd::compute_record_layout(*r);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kLength + 2));
    EXPECT_EQ(items.back().redefines_chain.size(), static_cast<std::size_t>(kLength));
    EXPECT_EQ(items.back().redefines_chain.back(), "E0");
    EXPECT_EQ(items.front().byte_length, 1);
}

// The key is the upper-cased form of the whole name, so BETA does not find beta-1. The sharp s
// becomes SS in upper case, so STRASSE and Straße reach the same item; folding ASCII letters alone
// would miss the first. Of two names that fold alike, the later sibling is returned.
TEST(ByteLayoutChain, SiblingMapLooksNamesUpAsUpperCased) {
    auto r = item("R", 1);
    const CobolDataItem* first_a = add(*r, item("Alpha", 5, "X"));
    const CobolDataItem* later_a = add(*r, item("ALPHA", 5, "X"));
    const CobolDataItem* strasse = add(*r, item("straße", 5, "X"));
    const CobolDataItem* beta = add(*r, item("beta-1", 5, "X"));
    const gd::SiblingMap map = gd::_siblings_by_name(gd::_direct_data_children(*r));
    struct Case {
        const char* name;
        const CobolDataItem* found;
    };
    const Case cases[] = {
        {"alpha", later_a}, {"ALPHA", later_a}, {"aLpHa", later_a}, {"STRASSE", strasse},
        {"Straße", strasse}, {"BETA-1", beta}, {"BETA", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(map.find(c.name), c.found) << c.name;
    EXPECT_NE(map.find("alpha"), first_a);
    EXPECT_EQ(gd::SiblingMap().find("ALPHA"), nullptr);
}

// The names are stored in upper case and looked up in lower case, so the case rule is tried at
// this size too. Each lookup must return the very item made for that number. The last check asks
// for the number one past the end, which must not match a neighbour.
TEST(ByteLayoutChain, SiblingMapFindsEveryNameOfALongList) {
    constexpr int kCount = 5000;
    auto r = item("R", 1);
    std::vector<const CobolDataItem*> made;
    for (int i = 0; i < kCount; ++i) made.push_back(add(*r, item("F-" + std::to_string(i), 5, "X")));
    const gd::SiblingMap map = gd::_siblings_by_name(gd::_direct_data_children(*r));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(map.find("f-" + std::to_string(i)), made[i]) << i;
    EXPECT_EQ(map.find("F-" + std::to_string(kCount)), nullptr);
}

// A data entry of a class of its own is a data entry of its record like any
// other (the walk does not know the class).
class TaggedItem : public CobolDataItem {
public:
    using CobolDataItem::CobolDataItem;
    // Reports a name of its own, so a walk that picked out data entries by comparing class names
    // would leave this item out of the record.
    std::string class_name() const override { return "TaggedItem"; }
};

TEST(ByteLayoutRecord, DerivedDataEntriesAreLaidOut) {
    auto r = item("R", 1);
    add(*r, item("A", 5, "X(2)"));
    auto tagged = std::make_unique<TaggedItem>("T", 5, SourceLocation(1, 1));
    tagged->set_picture_clause(std::make_unique<PictureClause>("X(3)", SourceLocation(1, 1)));
    // The target is spelled in lower case and still names A. T then shares the slot of A and
    // widens it from 2 to 3 bytes, so B starts at 3.
    tagged->set_redefines("a");
    add(*r, std::move(tagged));
    add(*r, item("B", 5, "X"));
    const auto items = gd::compute_record_layout(*r);
    EXPECT_EQ(names(items), (std::vector<std::string>{"R", "A", "T", "B"}));
    EXPECT_EQ(entry(items, "R.T").redefines_chain, (std::vector<std::string>{"a"}));
    EXPECT_EQ(entry(items, "R.T").byte_length, 3);
    EXPECT_EQ(entry(items, "R.B").byte_offset, 3);
}

// --- lengths ----------------------------------------------------------------------------------

TEST(ByteLayoutLength, ElementaryLengthTable) {
    // Packed decimals take half the digits, rounded down, plus one: 7 digits give 4 bytes, 4 give
    // 3 and 18 give 10. Binary items go by steps: 4 digits take 2 bytes, 9 take 4 and 10 take 8.
    // The X(5) item shows that packing applies to numeric pictures only, so it keeps its 5 bytes.
    struct Case {
        const char* entries;
        std::int64_t length;
    };
    const Case cases[] = {
        {"01 V PIC S9(5)V99 COMP-3.", 4},
        {"01 V PIC 9(4) COMP-3.", 3},
        {"01 V PIC S9(18) PACKED-DECIMAL.", 10},
        {"01 V PIC 9(4) COMP.", 2},
        {"01 V PIC S9(9) COMP-5.", 4},
        {"01 V PIC S9(10) COMPUTATIONAL-4.", 8},
        // The synonyms measure like their short forms.
        {"01 V PIC S9(5)V99 COMPUTATIONAL-3.", 4},
        {"01 V PIC S9(9) BINARY.", 4},
        {"01 V PIC 9(4) BINARY.", 2},
        {"01 V COMP-1.", 4},
        {"01 V COMP-2.", 8},
        {"01 V USAGE POINTER.", 4},
        {"01 V PIC X(5) COMP-3.", 5},
        {"01 V PIC X(12).", 12},
        // National positions take two bytes each; SIGN SEPARATE adds one.
        {"01 V PIC N(10).", 20},
        {"01 V PIC S9(5) SIGN LEADING SEPARATE.", 6},
        {"01 V USAGE INDEX.", 4},
    };
    for (const Case& c : cases) {
        const auto items = layout_of(c.entries, "V");
        // Stops the test on a case that did not parse, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(items.empty()) << c.entries;
        EXPECT_EQ(items.front().byte_length, c.length) << c.entries;
    }
}

TEST(ByteLayoutLength, HandBuiltUsageTable) {
    struct Case {
        const char* usage;
        const char* picture;
        std::int64_t length;
    };
    // The size rule compares the usage as stored: a lower-case usage is no
    // usage it knows and takes the PICTURE size.
    const Case cases[] = {{"comp-3", "9(5)", 5}, {"pointer", "X(3)", 3}, {"POINTER", nullptr, 4},
                          {"DISPLAY", nullptr, 0}, {"", "X(3)", 3}};
    for (const Case& c : cases) {
        // The two calls are kept apart because a std::string must not be built from a null
        // pointer. A null picture in the table means an item without a PICTURE clause.
        auto d = c.picture ? item("V", 1, std::string(c.picture)) : item("V", 1);
        d->set_usage(c.usage);
        EXPECT_EQ(gd::_elementary_byte_length(*d), c.length) << c.usage;
        const auto items = gd::compute_record_layout(*d);
        EXPECT_EQ(items.front().byte_length, c.length) << c.usage;
        // The reported usage is folded to upper case although the size rule is not. The first case
        // thus shows COMP-3 with a length of 5, where packing would give 5 / 2 + 1 = 3. An empty
        // usage is reported as DISPLAY.
        EXPECT_EQ(items.front().usage, std::string(c.usage).empty() ? "DISPLAY" : trellan::platform::upper(c.usage));
    }
}

TEST(ByteLayoutLength, GroupUsageAndSlackBytes) {
    const auto items = layout_of(
        "01 R.\n  05 G COMP-3.\n    10 P PIC 9(5).\n  05 C PIC X.\n  05 B PIC S9(9) BINARY SYNCHRONIZED.\n"
        "  05 E PIC X.\n",
        "R");
    // P has no usage of its own and is measured with that of G, so its five digits pack into 5 / 2
    // + 1 = 3 bytes. Measured as DISPLAY, it would take 5 and move every later offset.
    EXPECT_EQ(entry(items, "R.G").byte_length, 3);
    EXPECT_EQ(entry(items, "R.G").usage, "COMP-3");
    EXPECT_EQ(entry(items, "R.G.P").usage, "COMP-3");  // the group's, in force
    EXPECT_EQ(entry(items, "R.C").byte_offset, 3);
    // One byte at 3, slack up to the boundary of 4 after it.
    EXPECT_EQ(entry(items, "R.B").byte_offset, 4);
    EXPECT_EQ(entry(items, "R.B").byte_length, 4);
    // B fills bytes 4 to 7, so E follows at 8 and the record ends at 9 bytes.
    EXPECT_EQ(entry(items, "R.E").byte_offset, 8);
    EXPECT_EQ(entry(items, "R").byte_length, 9);
}

// One occurrence of B is already about 10^16 bytes, and one of A about 10^24, far above the 64-bit
// maximum of about 9.2 * 10^18. Products and sums stop at that maximum instead of wrapping to a
// negative or small number. The one byte of Z added on top leaves the record at the maximum too.
TEST(ByteLayoutLength, NestedTablesSaturate) {
    auto r = item("R", 1);
    auto* a = add(*r, item("A", 5));
    occurs(*a, 99999999);
    auto* b = add(*a, item("B", 10));
    occurs(*b, 99999999);
    auto* c = add(*b, item("C", 15, "X(99999999)"));
    occurs(*c, 99999999);
    add(*r, item("Z", 5, "X"));
    const auto items = gd::compute_record_layout(*r);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(entry(items, "R").byte_length, kMax);
    EXPECT_EQ(entry(items, "R.A").byte_length, kMax);
    EXPECT_EQ(entry(items, "R.Z").byte_offset, kMax);
    // The largest value has to be printed with all its 19 digits. A detour through a double would
    // round it.
    EXPECT_NE(entry(items, "R.Z").to_dict().dump().find("\"byte_offset\":9223372036854775807"), std::string::npos);
}

// The summary reports the missing counts as {0, 0}, but the layout still counts the item once.
// Taking the zero as a factor would put Z at 0, on top of T.
TEST(ByteLayoutLength, OccursWithoutCountsCountsOnce) {
    auto r = item("R", 1);
    auto* t = add(*r, item("T", 5, "X(3)"));
    t->set_occurs_clause(std::make_unique<OccursClause>(SourceLocation(1, 1)));
    add(*r, item("Z", 5, "X"));
    const auto items = gd::compute_record_layout(*r);
    EXPECT_EQ(entry(items, "R.T").occurs, (gd::OccursSummary{0, 0}));
    EXPECT_EQ(entry(items, "R.Z").byte_offset, 3);
}

// Each G is nested in the one before, so a walk with one call per level would need ten thousand
// stack frames. All the groups carry level 5, which shows that nesting follows the tree and not
// the level numbers. L comes right after the record, since members precede their groups.
TEST(ByteLayoutRecord, DeepRecordNeedsNoRecursion) {
    constexpr int kDepth = 10000;
    auto r = item("R", 1);
    CobolDataItem* at = r.get();
    for (int i = 0; i < kDepth; ++i) at = add(*at, item("G", 5));
    add(*at, item("L", 5, "X(2)"));
    const auto items = gd::compute_record_layout(*r);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kDepth + 2));
    EXPECT_EQ(items[1].name, "L");
    EXPECT_EQ(items[1].byte_length, 2);
    EXPECT_EQ(items.back().level, 5);
    EXPECT_EQ(items.front().byte_length, 2);
    // The search for level 77 items walks the same tree, so it has to manage the same depth.
    const auto misnested = gd::_find_misnested_level_77_items(*r);
    EXPECT_TRUE(misnested.empty());
}

// --- the program --------------------------------------------------------------------------------

struct Row {
    const char* name;
    const char* qualified;
    bool is_group;
    // The offset is a plain number, so a row can describe only an entry whose position is known;
    // an ambiguous one would fail the comparison.
    std::int64_t offset, length;
    std::vector<std::string> chain;
    std::optional<std::string> parent;
};

void expect_rows(const std::vector<LayoutItem>& items, const std::vector<Row>& rows) {
    // The size check guards the indexing below. A failed ASSERT leaves only this helper, and the
    // calling test continues with its next statement.
    ASSERT_EQ(items.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const LayoutItem& e = items[i];
        EXPECT_EQ(e.name, r.name) << i;
        EXPECT_EQ(e.qualified_name, r.qualified) << i;
        EXPECT_EQ(e.is_group, r.is_group) << i;
        EXPECT_EQ(e.byte_offset, r.offset) << i;
        EXPECT_EQ(e.byte_length, r.length) << i;
        EXPECT_EQ(e.redefines_chain, r.chain) << i;
        EXPECT_EQ(e.parent_qualified_name, r.parent) << i;
    }
}

// A program whose WORKING-STORAGE holds `records`, built by hand.
struct HandProgram {
    std::unique_ptr<trellan::models::CobolProgram> program;
    // Points into the tree that program owns and is valid only as long as that tree.
    trellan::models::CobolSection* section = nullptr;

    HandProgram() : program(std::make_unique<trellan::models::CobolProgram>("P", SourceLocation(1, 1))) {
        auto data = std::make_unique<trellan::models::CobolDivision>("DATA", SourceLocation(1, 1));
        auto ws = std::make_unique<trellan::models::CobolSection>("WORKING-STORAGE", SourceLocation(1, 1));
        // Taken before the move, which leaves ws null. Moving the owning pointer does not move the
        // section, so the address stays good after both handovers.
        section = ws.get();
        data->add_section(std::move(ws));
        program->add_division(std::move(data));
    }
    // Passes ownership to the section and returns a plain pointer, through which a test goes on
    // adding children or a REDEFINES.
    CobolDataItem* record(std::unique_ptr<CobolDataItem> r) { return section->add_data_item(std::move(r)); }
};

TEST(ByteLayoutProgram, WorkedExampleRowByRow) {
    HandProgram h;
    auto* a = h.record(item("REC-A", 1));
    add(*a, item("A-ID", 5, "X(4)"));
    add(*a, item("A-QTY", 5, "9(3)"));
    auto* b = h.record(item("REC-B", 1, "X(7)"));
    redefines(*b, "REC-A");
    // The level 77 item hangs under REC-B but is laid out as a record of its own, at offset 0 and
    // without a parent. REC-B stays elementary with its 7 bytes, so such a child makes no group
    // and adds no length.
    add(*b, item("SWITCH-77", 77, "9"));
    const gd::ProgramLayout doc = gd::compute_program_layout(*h.program);
    expect_rows(doc.items, {
                               {"REC-A", "REC-A", true, 0, 7, {}, std::nullopt},
                               {"A-ID", "REC-A.A-ID", false, 0, 4, {}, "REC-A"},
                               {"A-QTY", "REC-A.A-QTY", false, 4, 3, {}, "REC-A"},
                               {"REC-B", "REC-B", false, 0, 7, {"REC-A"}, std::nullopt},
                               {"SWITCH-77", "SWITCH-77", false, 0, 1, {}, std::nullopt},
                           });
    EXPECT_TRUE(doc.unresolved.empty());
    const std::string text = doc.to_dict().dump();
    // With a start position of 0, rfind can match only at the beginning, so this checks that the
    // text starts with the items key.
    EXPECT_EQ(text.rfind(R"({"items":[)", 0), 0u);
    EXPECT_NE(text.find(R"(],"unresolved":[]})"), std::string::npos);
}

TEST(ByteLayoutProgram, MisnestedLevel77ItemsInDepthFirstOrder) {
    HandProgram h;
    auto* r = h.record(item("R", 1));
    auto* g1 = add(*r, item("G1", 5));
    add(*g1, item("X1", 10, "X"));
    auto* m1 = add(*g1, item("M1", 77, "X(2)"));
    redefines(*m1, "s");
    auto* g2 = add(*r, item("G2", 5));
    add(*g2, item("X2", 10, "X"));
    add(*g2, item("M2", 77, "X(3)"));
    h.record(item("S", 1, "X(5)"));
    const auto found = gd::_find_misnested_level_77_items(*r);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name, "M1");
    EXPECT_EQ(found[1]->name, "M2");
    const gd::ProgramLayout doc = gd::compute_program_layout(*h.program);
    // The misplaced items come after the whole record that holds them and before the next record
    // S, in the order the search found them. They take no room in R, whose 2 bytes are X1 and X2.
    EXPECT_EQ(names(doc.items), (std::vector<std::string>{"R", "X1", "G1", "X2", "G2", "M1", "M2", "S"}));
    EXPECT_EQ(entry(doc.items, "R").byte_length, 2);
    EXPECT_EQ(entry(doc.items, "M1").redefines_chain, std::vector<std::string>{"s"});
    EXPECT_EQ(entry(doc.items, "M1").parent_qualified_name, std::nullopt);
}

TEST(ByteLayoutProgram, SectionOrderAndTopLevelChains) {
    Parsed p = [] {
        const std::string source =
            "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nDATA DIVISION.\nLINKAGE SECTION.\n01 L1 PIC X.\n"
            "WORKING-STORAGE SECTION.\n01 R1 PIC X(4).\n01 R2 REDEFINES R1 PIC X(2).\n01 R3 REDEFINES r2 PIC X.\n"
            "77 W77 PIC 9.\n01 R4 REDEFINES NOWHERE PIC X.\nPROCEDURE DIVISION.\n    STOP RUN.\n";
        trellan::parsers::ParserOptions options;
        // The source lines start in column 1, which in fixed form belongs to the sequence area.
        options.free_form = true;
        return Parsed{trellan::parsers::parse_cobol(source, options), {}};
    }();
    ASSERT_NE(p.result.ast, nullptr);
    const gd::ProgramLayout doc = gd::compute_program_layout(*p.result.ast);
    // LINKAGE stands first in the source, yet its record L1 comes last: the order of the sections
    // is set by the layout and not by the text. Within a section the records keep their source
    // order.
    EXPECT_EQ(names(doc.items), (std::vector<std::string>{"R1", "R2", "R3", "W77", "R4", "L1"}));
    EXPECT_TRUE(entry(doc.items, "R1").redefines_chain.empty());
    EXPECT_EQ(entry(doc.items, "R2").redefines_chain, std::vector<std::string>{"R1"});
    EXPECT_EQ(entry(doc.items, "R3").redefines_chain, (std::vector<std::string>{"r2", "R1"}));
    EXPECT_EQ(entry(doc.items, "R4").redefines_chain, std::vector<std::string>{"NOWHERE"});
    for (const LayoutItem& e : doc.items) {
        // Each top-level entry starts its own storage, so the offsets do not run on from one
        // record to the next.
        EXPECT_EQ(e.byte_offset, 0) << e.name;
        EXPECT_EQ(e.parent_qualified_name, std::nullopt) << e.name;
    }
    EXPECT_EQ(entry(doc.items, "W77").level, 77);
}

TEST(ByteLayoutProgram, NoDataDivisionGivesEmptyLists) {
    // A program without any division is valid input: both keys stay in the document, each with an
    // empty list.
    trellan::models::CobolProgram program("P", SourceLocation(1, 1));
    const gd::ProgramLayout doc = gd::compute_program_layout(program);
    EXPECT_EQ(doc.to_dict().dump(), R"({"items":[],"unresolved":[]})");
}

}  // namespace
