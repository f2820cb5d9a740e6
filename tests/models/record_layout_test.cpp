// The record layout of the data item model: sizes, offsets and slack bytes
// as IBM Enterprise COBOL lays records out, and the validation messages.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "models/data_item.h"

namespace trellan::models {
namespace {

const SourceLocation kLoc(3, 8);

// A record built from a compact description, one entry per item:
// {level, name, picture ("" for none), usage ("" for none), extra}, where
// extra holds space-separated flags: SYNC, SEP-LEAD, SEP-TRAIL, LEAD,
// OCCURS=n, REDEFINES=name.
struct Entry {
    int level;
    std::string name;
    std::string picture;
    std::string usage;
    // SYNC may stand next to another flag, as in "SYNC OCCURS=5"; an empty string sets no flag.
    std::string extra;
};

// Nests the flat entries by level number. The stack "open" holds the chain from the root down to
// the latest item, and a new entry first pops whatever has an equal or higher level. With levels
// 1, 5, 10, 10, 5 the second 10 replaces the first and goes under the 5, and the last 5 pops both
// and goes under the 1. The returned root owns the tree; an empty list gives a null pointer.
std::unique_ptr<CobolDataItem> build(const std::vector<Entry>& entries) {
    std::unique_ptr<CobolDataItem> root;
    std::vector<CobolDataItem*> open;
    for (const Entry& e : entries) {
        auto d = std::make_unique<CobolDataItem>(e.name, e.level, kLoc);
        // An empty picture or usage leaves the clause unset, which is how a group, or an item that
        // takes its usage from its group, is described.
        if (!e.picture.empty()) d->set_picture_clause(std::make_unique<PictureClause>(e.picture, kLoc));
        if (!e.usage.empty()) d->set_usage(e.usage);
        std::size_t at = 0;
        // Cuts the flags at single spaces. For "SYNC OCCURS=5" the first pass takes positions 0 to
        // 3 and moves to 5; the second finds no space, takes the rest and sets "at" to 14, past
        // the size of 13, which ends the loop. A word that matches no branch is passed over
        // without an error, so flags must be spelled exactly.
        while (at < e.extra.size()) {
            std::size_t end = e.extra.find(' ', at);
            if (end == std::string::npos) end = e.extra.size();
            const std::string flag = e.extra.substr(at, end - at);
            at = end + 1;
            if (flag == "SYNC") d->synchronized = true;
            else if (flag == "SEP-LEAD") d->sign_clause = "LEADING SEPARATE";
            else if (flag == "SEP-TRAIL") d->sign_clause = "TRAILING SEPARATE";
            else if (flag == "LEAD") d->sign_clause = "LEADING";
            else if (flag.rfind("OCCURS=", 0) == 0) {
                auto o = std::make_unique<OccursClause>(kLoc);
                // The prefix "OCCURS=" is 7 characters long, so the count starts at index 7;
                // std::stoll throws if no number follows.
                o->set_fixed_occurs(std::stoll(flag.substr(7)));
                d->set_occurs_clause(std::move(o));
            } else if (flag.rfind("REDEFINES=", 0) == 0) {
                d->set_redefines(flag.substr(10));
            }
        }
        while (!open.empty() && open.back()->level >= e.level) open.pop_back();
        // Taken before the move below empties d. Moving a unique_ptr leaves the item at its
        // address, so the pointer stays valid for the stack.
        CobolDataItem* raw = d.get();
        // An empty stack means the entry has no parent. Give one top entry per record: a later
        // entry whose level is not higher than the first one's would replace the root and destroy
        // the tree built so far.
        if (open.empty())
            root = std::move(d);
        else
            open.back()->add_child(std::move(d));
        // Elementary items are pushed too; the level of the next entry decides whether they stay
        // as its parent or are popped.
        open.push_back(raw);
    }
    return root;
}

// Searches in layout order and returns the first item of that name, so names checked in a test
// should be unique within its record. An unknown name throws, which fails the test instead of
// letting a misspelled expectation pass. Callers keep the layout in a local variable for as long
// as they use the reference.
const ItemLayout& entry(const RecordLayout& layout, const std::string& name) {
    for (const auto& e : layout.items())
        if (e.item->name == name) return e;
    throw std::runtime_error("no item " + name);
}

// One expected placement: item name, offset, size, slack bytes.
struct Place {
    std::string name;
    std::int64_t offset;
    std::int64_t size;
    // Left out, it still counts: the test then requires zero slack bytes.
    std::int64_t slack = 0;
};

struct LayoutCase {
    // Makes the messages optional for the brace lists below. A case without them expects an empty
    // list, so an unexpected message fails it.
    LayoutCase(std::string label_, std::vector<Entry> record_, std::vector<Place> places_,
               std::vector<std::string> messages_ = {})
        : label(std::move(label_)),
          record(std::move(record_)),
          places(std::move(places_)),
          messages(std::move(messages_)) {}
    std::string label;
    std::vector<Entry> record;
    // Looked up by name, so the order is free and items may be left out; what is not listed has no
    // placement check of its own.
    std::vector<Place> places;
    std::vector<std::string> messages;
};

// Holds no state; it ties the one test body to the suites of cases that follow.
class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesEveryItem) {
    const LayoutCase& c = GetParam();
    const auto record = build(c.record);
    // The layout's entries refer to their items through e.item, so the record is declared first
    // and outlives the layout.
    const RecordLayout layout = layout_record(*record);
    for (const Place& p : c.places) {
        const ItemLayout& e = entry(layout, p.name);
        EXPECT_EQ(e.offset, p.offset) << c.label << " " << p.name;
        EXPECT_EQ(e.size, p.size) << c.label << " " << p.name;
        EXPECT_EQ(e.slack_bytes, p.slack) << c.label << " " << p.name;
        // The item's own size calculation has to agree with the layout. For a table both give the
        // bytes of all occurrences together, such as 24 for three entries of 8.
        EXPECT_EQ(e.item->calculate_size(), p.size) << c.label << " " << p.name;
    }
    // Compares the whole list, so number, order and wording of the messages all count.
    EXPECT_EQ(layout.messages(), c.messages) << c.label;
    // The document's total is held against the layout instead of a number from the case, so it is
    // checked even where the case does not list the top item.
    EXPECT_EQ(record->to_dict()["calculated_size"], layout.size()) << c.label;
}

// A lower-case picture symbol must size like its capital. A national character takes two bytes, so
// n(4) adds 8 to the 5 of a(5) and the group has 13.
INSTANTIATE_TEST_SUITE_P(
    LowerCasePictures, Layout,
    ::testing::Values(LayoutCase{"group of x(3) and 9(2)",
                                 {{1, "G", "", "", ""}, {5, "A", "x(3)", "", ""}, {5, "B", "9(2)", "", ""}},
                                 {{"G", 0, 5}, {"A", 0, 3}, {"B", 3, 2}}},
                      LayoutCase{"a(5) and n(4)",
                                 {{1, "G", "", "", ""}, {5, "A", "a(5)", "", ""}, {5, "N", "n(4)", "", ""}},
                                 {{"G", 0, 13}, {"A", 0, 5}, {"N", 5, 8}}}));

// A packed item takes half its digits, rounded down, plus one byte: S9(5) gives 3 and S9(3) gives
// 2, where DISPLAY would give 5 and 3. In the last case B keeps COMP and its 2 bytes; packed, its
// four digits would take 3, so the size shows which usage was applied.
INSTANTIATE_TEST_SUITE_P(
    GroupUsage, Layout,
    ::testing::Values(
        LayoutCase{"COMP-3 group",
                   {{1, "G", "", "COMP-3", ""}, {5, "A", "S9(5)", "", ""}, {5, "B", "S9(3)", "", ""}},
                   {{"G", 0, 5}, {"A", 0, 3}, {"B", 3, 2}}},
        LayoutCase{"through a nested group",
                   {{1, "G", "", "BINARY", ""}, {5, "H", "", "", ""}, {10, "A", "S9(4)", "", ""},
                    {10, "B", "S9(9)", "", ""}},
                   {{"G", 0, 6}, {"H", 0, 6}, {"A", 0, 2}, {"B", 2, 4}}},
        LayoutCase{"COMP-2 items without a PICTURE",
                   {{1, "G", "", "COMP-2", ""}, {5, "A", "", "", ""}, {5, "B", "", "", ""}},
                   {{"G", 0, 16}, {"A", 0, 8}, {"B", 8, 8}}},
        LayoutCase{"an item that disagrees keeps its own",
                   {{1, "G", "", "COMP-3", ""}, {5, "A", "S9(5)", "", ""}, {5, "B", "S9(4)", "COMP", ""}},
                   {{"G", 0, 5}, {"A", 0, 3}, {"B", 3, 2}},
                   {"USAGE COMP of data item 'B' at line 3 disagrees with USAGE COMP-3 of its group 'G'; the item "
                    "keeps its own USAGE"}}));

// A separate sign adds one character, while V adds none: s9(3)v9 is four digits plus the sign, 5
// bytes. In NATIONAL the sign is two bytes wide like the digits, (3 + 1) * 2 = 8. A sign clause on
// the group reaches the signed A, 3 + 1 = 4, but leaves X(2) at 2.
INSTANTIATE_TEST_SUITE_P(
    SignSeparate, Layout,
    ::testing::Values(LayoutCase{"leading", {{1, "S", "S9(5)", "", "SEP-LEAD"}}, {{"S", 0, 6}}},
                      LayoutCase{"trailing", {{1, "S", "S9(5)", "", "SEP-TRAIL"}}, {{"S", 0, 6}}},
                      LayoutCase{"lower-case s", {{1, "S", "s9(3)v9", "", "SEP-LEAD"}}, {{"S", 0, 5}}},
                      LayoutCase{"national", {{1, "S", "S9(3)", "NATIONAL", "SEP-TRAIL"}}, {{"S", 0, 8}}},
                      LayoutCase{"from the group",
                                 {{1, "G", "", "", "SEP-LEAD"}, {5, "A", "S9(3)", "", ""}, {5, "B", "X(2)", "", ""}},
                                 {{"G", 0, 6}, {"A", 0, 4}, {"B", 4, 2}}}));

// A redefining item starts at its target's offset, and the next ordinary item follows the longest
// of them. With A of 6 bytes and C of 2 over it, D lands at 6; with B of 6 over an A of 4, the
// next item also lands at 6, not 4.
INSTANTIATE_TEST_SUITE_P(
    Redefines, Layout,
    ::testing::Values(
        LayoutCase{"adds nothing",
                   {{1, "G", "", "", ""}, {5, "A", "X(4)", "", ""}, {5, "B", "9(4)", "", "REDEFINES=A"}},
                   {{"G", 0, 4}, {"A", 0, 4}, {"B", 0, 4}}},
        LayoutCase{"two redefinitions, then the next item",
                   {{1, "G", "", "", ""}, {5, "A", "X(6)", "", ""}, {5, "B", "9(6)", "", "REDEFINES=A"},
                    {5, "C", "X(2)", "", "REDEFINES=A"}, {5, "D", "X", "", ""}},
                   {{"G", 0, 7}, {"B", 0, 6}, {"C", 0, 2}, {"D", 6, 1}}},
        LayoutCase{"a redefining group",
                   {{1, "G", "", "", ""}, {5, "DT", "9(8)", "", ""}, {5, "DR", "", "", "REDEFINES=DT"},
                    {10, "YY", "9(4)", "", ""}, {10, "MM", "9(2)", "", ""}, {10, "DD", "9(2)", "", ""},
                    {5, "AMT", "S9(5)", "COMP-3", ""}},
                   {{"G", 0, 11}, {"DR", 0, 8}, {"MM", 4, 2}, {"DD", 6, 2}, {"AMT", 8, 3}}},
        LayoutCase{"larger below level 01: the group grows, with a message",
                   {{1, "G", "", "", ""}, {5, "A", "X(4)", "", ""}, {5, "B", "X(6)", "", "REDEFINES=A"},
                    {5, "C", "X", "", ""}},
                   {{"G", 0, 7}, {"B", 0, 6}, {"C", 6, 1}},
                   {"Data item 'B' at line 3 redefines 'A' but is larger (6 bytes against 4); only a level-01 item "
                    "may be larger than the item it redefines"}}));

// The offset is rounded up to the item's alignment and the skipped bytes are its slack: COMP-2
// after byte 25 moves to 32, slack 7. When the item opens a group, the slack is booked on the
// group, so B itself shows none. In the table T starts at 1 and its items end at 8; one byte of
// padding makes each entry 8 long, so the next W falls on 12, again a multiple of four.
INSTANTIATE_TEST_SUITE_P(
    Synchronized, Layout,
    ::testing::Values(
        LayoutCase{"binary fullword after one byte",
                   {{1, "G", "", "", ""}, {5, "A", "X", "", ""}, {5, "B", "S9(9)", "COMP", "SYNC"}},
                   {{"G", 0, 8}, {"B", 4, 4, 3}}},
        LayoutCase{"halfword, doubleword, COMP-1, COMP-2, INDEX, POINTER",
                   {{1, "G", "", "", ""}, {5, "A", "X", "", ""}, {5, "H", "S9(4)", "COMP-5", "SYNC"},
                    {5, "B", "X", "", ""}, {5, "D", "S9(18)", "BINARY", "SYNC"}, {5, "C", "X", "", ""},
                    {5, "F", "", "COMP-1", "SYNC"}, {5, "E", "X", "", ""}, {5, "L", "", "COMP-2", "SYNC"},
                    {5, "I", "", "INDEX", "SYNC"}, {5, "P", "", "POINTER", "SYNC"}},
                   {{"H", 2, 2, 1}, {"D", 8, 8, 3}, {"F", 20, 4, 3}, {"L", 32, 8, 7}, {"I", 40, 4}, {"P", 44, 4},
                    {"G", 0, 48}}},
        LayoutCase{"slack lies at the level of the item before: ahead of the group",
                   {{1, "R", "", "", ""}, {5, "A", "X", "", ""}, {5, "G", "", "", ""},
                    {10, "B", "S9(9)", "COMP", "SYNC"}},
                   {{"G", 4, 4, 3}, {"B", 4, 4}, {"R", 0, 8}}},
        LayoutCase{"table entries are padded to their alignment",
                   {{1, "R", "", "", ""}, {5, "A", "X", "", ""}, {5, "T", "", "", "OCCURS=3"},
                    {10, "K", "X", "", ""}, {10, "B", "S9(4)", "COMP", "SYNC"}, {10, "W", "S9(9)", "COMP", "SYNC"}},
                   {{"T", 1, 24}, {"K", 1, 1}, {"B", 2, 2}, {"W", 4, 4}, {"R", 0, 25}}},
        LayoutCase{"a synchronized item with OCCURS",
                   {{1, "R", "", "", ""}, {5, "A", "X(3)", "", ""}, {5, "T", "S9(9)", "COMP", "SYNC OCCURS=5"}},
                   {{"T", 4, 20, 1}, {"R", 0, 24}}}));

// What the rules above leave as it was.
INSTANTIATE_TEST_SUITE_P(
    Controls, Layout,
    ::testing::Values(
        LayoutCase{"s9(5)v99 COMP-3", {{1, "P", "s9(5)v99", "COMP-3", ""}}, {{"P", 0, 4}}},
        LayoutCase{"the same usage given again agrees",
                   {{1, "G", "", "COMP-3", ""}, {5, "A", "S9(5)", "COMP-3", ""}},
                   {{"G", 0, 3}, {"A", 0, 3}}},
        LayoutCase{"a group without USAGE imposes none",
                   {{1, "G", "", "", ""}, {5, "A", "S9(5)", "COMP-3", ""}, {5, "B", "S9(5)", "", ""}},
                   {{"G", 0, 8}, {"A", 0, 3}, {"B", 3, 5}}},
        LayoutCase{"sign not separate", {{1, "S", "S9(5)", "", "LEAD"}}, {{"S", 0, 5}}},
        LayoutCase{"packed ignores SIGN SEPARATE", {{1, "S", "S9(5)", "COMP-3", "SEP-LEAD"}}, {{"S", 0, 3}}},
        LayoutCase{"a level-01 REDEFINES keeps its own size", {{1, "R2", "X(10)", "", "REDEFINES=R1"}},
                   {{"R2", 0, 10}}},
        LayoutCase{"not synchronized: no slack",
                   {{1, "G", "", "", ""}, {5, "A", "X", "", ""}, {5, "B", "S9(9)", "COMP", ""}},
                   {{"G", 0, 5}, {"B", 1, 4}}},
        LayoutCase{"display and packed items are not aligned",
                   {{1, "G", "", "", ""}, {5, "A", "X", "", ""}, {5, "B", "S9(7)", "COMP-3", "SYNC"},
                    {5, "C", "9(4)", "", "SYNC"}},
                   {{"B", 1, 4}, {"C", 5, 4}, {"G", 0, 9}}}));

// B and C fill 5 bytes. Three bytes of padding bring the entry to 8, so that B starts on a
// multiple of four in all four occurrences.
TEST(RecordLayoutTable, PaddingOfEachOccurrence) {
    const auto record = build({{1, "R", "", "", ""},
                               {5, "T", "", "", "OCCURS=4"},
                               {10, "B", "S9(9)", "COMP", "SYNC"},
                               {10, "C", "X", "", ""}});
    const RecordLayout layout = layout_record(*record);
    const ItemLayout& t = entry(layout, "T");
    EXPECT_EQ(t.occurrences, 4);
    EXPECT_EQ(t.occurrence_padding, 3);
    EXPECT_EQ(t.occurrence_size, 8);
    // The padding follows the last occurrence as well: 4 * 8 = 32, not 29.
    EXPECT_EQ(t.size, 32);
    EXPECT_EQ(layout.size(), 32);
}

// A states no usage, yet its document shows the group's COMP-3, the one its 3 bytes are worked out
// from; X and B show their own.
TEST(RecordLayoutDocument, ShowsUsageInForceAndSlackBytes) {
    const auto record = build({{1, "G", "", "COMP-3", ""},
                               {5, "A", "S9(5)", "", ""},
                               {5, "X", "X(2)", "DISPLAY", ""},
                               {5, "B", "S9(9)", "COMP", "SYNC"}});
    const Json doc = record->to_dict();
    EXPECT_EQ(doc["usage"], "COMP-3");
    EXPECT_EQ(doc["children"][0]["usage"], "COMP-3");
    EXPECT_EQ(doc["children"][0]["calculated_size"], 3);
    EXPECT_EQ(doc["children"][1]["usage"], "DISPLAY");
    // With no slack the key is left out, not written as 0.
    EXPECT_FALSE(doc["children"][1].contains("slack_bytes"));
    EXPECT_EQ(doc["children"][2]["usage"], "COMP");
    EXPECT_EQ(doc["children"][2]["slack_bytes"], 3);
    // A takes 3 bytes and X 2, then 3 slack bytes move B from 5 to 8, where its 4 bytes end at 12.
    EXPECT_EQ(doc["calculated_size"], 12);
}

}  // namespace
}  // namespace trellan::models
