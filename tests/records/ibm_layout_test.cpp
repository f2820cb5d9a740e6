// Records as IBM Enterprise COBOL lays them out, one data entry a row: the
// clause spellings the entry parser must read (SIGN without the word SIGN,
// clauses continued on the next line, currency and insertion-period
// pictures), the pointer usages, OCCURS ... DEPENDING ON at its maximum, the
// SYNCHRONIZED examples of IBM's Language Reference and the usage in force.
// Every row checks the data-items entry and the data item model (the parse
// document's figures) against each other as well as against IBM's figure.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout_test_util.h"
#include "models/data_item.h"
#include "records/byte_layout.h"

namespace {

using layout_test::Parsed;
using trellan::models::CobolDataItem;
using trellan::records::LayoutItem;

// Takes the SPECIAL-NAMES text first, while parse_entries takes it last. Both are string views, so
// swapped arguments would still compile.
Parsed parse_program(std::string_view special_names, std::string_view entries) {
    return layout_test::parse_entries(entries, special_names);
}

// Looks an item up by its dotted path from the record name down, such as FIELD-A.FIELD-C.FIELD-E.
// The match is exact, including case, and the result is null when nothing matches. The stack takes
// the last child first, so with two siblings of one name the later one is found; rows need paths
// that are unique in their record.
const CobolDataItem* find_item(const Parsed& p, std::string_view qualified) {
    for (const CobolDataItem* r : p.records) {
        std::vector<std::pair<const CobolDataItem*, std::string>> stack{{r, r->name}};
        while (!stack.empty()) {
            // Copied out, not bound by reference: pop_back destroys the stack's element, and both
            // parts are used after it.
            auto [d, path] = stack.back();
            stack.pop_back();
            if (path == qualified) return d;
            for (const CobolDataItem* c : d->subordinate_items()) stack.emplace_back(c, path + "." + c->name);
        }
    }
    return nullptr;
}

// One expectation: parse `entries`, find `qualified_name`, compare its figures. Rows are filled by
// position, so a new member belongs at the end with a default. A null `picture` or `usage` skips
// that check, and a row that sets only the usage must write nullptr for the picture. `what`
// becomes part of the test's name.
struct Row {
    const char* what;
    const char* special_names;
    const char* entries;
    const char* qualified_name;
    std::optional<std::int64_t> offset;  // null: after a variable table
    std::int64_t length;                 // one occurrence
    const char* picture = nullptr;       // the PICTURE as read, when it matters
    const char* usage = nullptr;         // the usage data-items reports, when it matters
};

// Binary SYNC items move up to their boundary. In COMP-RECORD the three A items end at 11, so B-1
// goes to 12, B-2 to 16, B-3 to 20, and the record ends at 22. Slack belongs to the level where it
// arises: FIELD-E lies inside FIELD-C, which therefore runs from 5 to 12, while FIELD-O itself
// moves from 7 to 8. A WORK-RECORD occurrence starts at 1 and its items end at 10, 9 bytes;
// padding to 12 puts COMP-PAY on a fullword in every occurrence, at 4, 16, 28 and so on.
const Row kRows[] = {
    // SIGN without the word SIGN; the picture ends at the first blank.
    {"LEADING SEPARATE", "", "01 R.\n 05 A PIC S9(3) LEADING SEPARATE.\n 05 B PIC X.", "R.A", 0, 4, "S9(3)"},
    {"after LEADING SEPARATE", "", "01 R.\n 05 A PIC S9(3) LEADING SEPARATE.\n 05 B PIC X.", "R.B", 4, 1},
    {"TRAILING then VALUE", "", "01 R.\n 05 A PIC S9 TRAILING VALUE ZERO.\n 05 B PIC X.", "R.B", 1, 1},
    {"TRAILING keeps its picture", "", "01 R.\n 05 A PIC S9 TRAILING VALUE ZERO.", "R.A", 0, 1, "S9"},
    {"SIGN IS LEADING SEPARATE CHARACTER", "",
     "01 R.\n 05 A PIC S9(3) SIGN IS LEADING SEPARATE CHARACTER.\n 05 B PIC X.", "R.B", 4, 1},
    {"SEPARATE CHARACTER on the next line", "",
     "01 R.\n 05 A PIC S9(3) SIGN IS LEADING\n     SEPARATE CHARACTER.\n 05 B PIC X.", "R.A", 0, 4},
    {"SEPARATE on the next line without SIGN", "", "01 R.\n 05 A PIC S9(5) TRAILING\n  SEPARATE.", "R.A", 0, 6},
    {"group SIGN: signed DISPLAY item", "",
     "01 R SIGN LEADING SEPARATE.\n 05 A PIC S9(3).\n 05 B PIC 9(3).\n 05 C PIC X.", "R.A", 0, 4},
    {"group SIGN: unsigned item", "",
     "01 R SIGN LEADING SEPARATE.\n 05 A PIC S9(3).\n 05 B PIC 9(3).\n 05 C PIC X.", "R.B", 4, 3},
    {"group SIGN: what follows", "",
     "01 R SIGN LEADING SEPARATE.\n 05 A PIC S9(3).\n 05 B PIC 9(3).\n 05 C PIC X.", "R.C", 7, 1},
    {"group SIGN: packed item", "", "01 R SIGN TRAILING SEPARATE.\n 05 A PIC S9(3) COMP-3.", "R.A", 0, 2},

    // OCCURS continued on the next line.
    {"OCCURS count on the next line", "", "01 R.\n 05 T PIC X(2) OCCURS\n     6 TIMES.\n 05 D PIC X.", "R.T", 0,
     2},
    {"after the split OCCURS", "", "01 R.\n 05 T PIC X(2) OCCURS\n     6 TIMES.\n 05 D PIC X.", "R.D", 12, 1},
    {"OCCURS TO and DEPENDING ON over lines", "",
     "01 R.\n 05 N PIC 99.\n 05 T OCCURS 1 TO\n   10 TIMES DEPENDING ON\n   N.\n  10 E PIC X(5).", "R", 0, 52},

    // Pointer usages.
    {"PROCEDURE-POINTER", "", "01 R.\n 05 PP PROCEDURE-POINTER.\n 05 X PIC X.", "R.PP", 0, 8, nullptr,
     "PROCEDURE-POINTER"},
    {"after a PROCEDURE-POINTER", "", "01 R.\n 05 PP PROCEDURE-POINTER.\n 05 X PIC X.", "R.X", 8, 1},
    {"POINTER", "", "01 R.\n 05 P USAGE IS POINTER.\n 05 X PIC X.", "R.X", 4, 1},
    {"FUNCTION-POINTER", "", "01 R.\n 05 P FUNCTION-POINTER.\n 05 X PIC X.", "R.X", 4, 1},
    {"OBJECT REFERENCE", "", "01 R.\n 05 O OBJECT REFERENCE.\n 05 X PIC X.", "R.O", 0, 4, nullptr,
     "OBJECT REFERENCE"},
    {"USAGE OBJECT REFERENCE with a class", "", "01 R.\n 05 O USAGE OBJECT REFERENCE ACCOUNT.\n 05 X PIC X.",
     "R.X", 4, 1},

    // OCCURS DEPENDING ON: the group holds the table at its maximum.
    {"ODO group at its maximum", "", "01 R.\n 05 N PIC 9(2).\n 05 T OCCURS 1 TO 10 DEPENDING ON N.\n  10 E PIC X(5).",
     "R", 0, 52},
    {"ODO table: one occurrence", "",
     "01 R.\n 05 N PIC 9(2).\n 05 T OCCURS 1 TO 10 DEPENDING ON N.\n  10 E PIC X(5).", "R.T", 2, 5},
    {"ODO inside a group", "",
     "01 R.\n 05 N PIC 9(2).\n 05 G.\n  10 T OCCURS 1 TO 4 DEPENDING ON N PIC X(3).\n 05 Z PIC X.", "R.G", 2, 12},
    {"after an ODO table", "",
     "01 R.\n 05 N PIC 9(2).\n 05 G.\n  10 T OCCURS 1 TO 4 DEPENDING ON N PIC X(3).\n 05 Z PIC X.", "R.Z",
     std::nullopt, 1},

    // SYNCHRONIZED: IBM's examples.
    {"FIELD-A: slack at the level of FIELD-D", "",
     "01 FIELD-A.\n 05 FIELD-B PICTURE X(5).\n 05 FIELD-C.\n  10 FIELD-D PICTURE XX.\n"
     "  10 FIELD-E COMPUTATIONAL PICTURE S9(6) SYNC.",
     "FIELD-A.FIELD-C.FIELD-E", 8, 4},
    {"FIELD-A: FIELD-C holds the slack", "",
     "01 FIELD-A.\n 05 FIELD-B PICTURE X(5).\n 05 FIELD-C.\n  10 FIELD-D PICTURE XX.\n"
     "  10 FIELD-E COMPUTATIONAL PICTURE S9(6) SYNC.",
     "FIELD-A.FIELD-C", 5, 7},
    {"FIELD-L: slack at the level of FIELD-N", "",
     "01 FIELD-L.\n 05 FIELD-M PICTURE X(5).\n 05 FIELD-N PICTURE XX.\n 05 FIELD-O.\n"
     "  10 FIELD-P COMPUTATIONAL PICTURE S9(6) SYNC.",
     "FIELD-L.FIELD-O", 8, 4},
    {"FIELD-L: the record", "",
     "01 FIELD-L.\n 05 FIELD-M PICTURE X(5).\n 05 FIELD-N PICTURE XX.\n 05 FIELD-O.\n"
     "  10 FIELD-P COMPUTATIONAL PICTURE S9(6) SYNC.",
     "FIELD-L", 0, 12},
    {"COMP-RECORD: B-1 on a halfword", "",
     "01 COMP-RECORD.\n 05 A-1 PICTURE X(5).\n 05 A-2 PICTURE X(3).\n 05 A-3 PICTURE X(3).\n"
     " 05 B-1 PICTURE S9999 USAGE COMP SYNCHRONIZED.\n 05 B-2 PICTURE S99999 USAGE COMP SYNCHRONIZED.\n"
     " 05 B-3 PICTURE S9999 USAGE COMP SYNCHRONIZED.",
     "COMP-RECORD.B-1", 12, 2},
    {"COMP-RECORD: B-2 on a fullword", "",
     "01 COMP-RECORD.\n 05 A-1 PICTURE X(5).\n 05 A-2 PICTURE X(3).\n 05 A-3 PICTURE X(3).\n"
     " 05 B-1 PICTURE S9999 USAGE COMP SYNCHRONIZED.\n 05 B-2 PICTURE S99999 USAGE COMP SYNCHRONIZED.\n"
     " 05 B-3 PICTURE S9999 USAGE COMP SYNCHRONIZED.",
     "COMP-RECORD.B-2", 16, 4},
    {"COMP-RECORD: the record", "",
     "01 COMP-RECORD.\n 05 A-1 PICTURE X(5).\n 05 A-2 PICTURE X(3).\n 05 A-3 PICTURE X(3).\n"
     " 05 B-1 PICTURE S9999 USAGE COMP SYNCHRONIZED.\n 05 B-2 PICTURE S99999 USAGE COMP SYNCHRONIZED.\n"
     " 05 B-3 PICTURE S9999 USAGE COMP SYNCHRONIZED.",
     "COMP-RECORD", 0, 22},
    {"WORK-RECORD: one occurrence padded", "",
     "01 WORK-RECORD.\n 05 WORK-CODE PICTURE X.\n 05 COMP-TABLE OCCURS 10 TIMES.\n  10 COMP-TYPE PICTURE X.\n"
     "  10 COMP-PAY PICTURE S9(4)V99 COMP SYNC.\n  10 COMP-COUNT PICTURE S9(4) COMP SYNC.",
     "WORK-RECORD.COMP-TABLE", 1, 12},
    {"WORK-RECORD: COMP-PAY", "",
     "01 WORK-RECORD.\n 05 WORK-CODE PICTURE X.\n 05 COMP-TABLE OCCURS 10 TIMES.\n  10 COMP-TYPE PICTURE X.\n"
     "  10 COMP-PAY PICTURE S9(4)V99 COMP SYNC.\n  10 COMP-COUNT PICTURE S9(4) COMP SYNC.",
     "WORK-RECORD.COMP-TABLE.COMP-PAY", 4, 4},
    {"S9(10) to S9(18) binary on a fullword", "", "01 R.\n 05 A PIC X.\n 05 B PIC S9(12) COMP SYNC.", "R.B", 4, 8},
    {"COMP-2 on a doubleword", "", "01 R.\n 05 A PIC X.\n 05 B COMP-2 SYNC.", "R.B", 8, 8},
    {"level-01 SYNC group: every item", "",
     "01 R SYNC.\n 05 A PIC X.\n 05 B PIC S9(4) COMP.\n 05 C PIC X.\n 05 D PIC S9(12) COMP.", "R.D", 8, 8},
    {"level-01 SYNC group: the record", "",
     "01 R SYNC.\n 05 A PIC X.\n 05 B PIC S9(4) COMP.\n 05 C PIC X.\n 05 D PIC S9(12) COMP.", "R", 0, 16},
    {"slack inside the group that ends before", "",
     "01 R.\n 05 G.\n  10 X PIC X.\n 05 B PIC S9(9) COMP SYNC.", "R.G", 0, 4},
    {"after slack inside the group that ends before", "",
     "01 R.\n 05 G.\n  10 X PIC X.\n 05 B PIC S9(9) COMP SYNC.", "R.B", 4, 4},
    {"slack after a table stays outside it", "",
     "01 R.\n 05 T OCCURS 3 PIC X.\n 05 B PIC S9(9) COMP SYNC.", "R.B", 4, 4},

    // Currency and insertion-period pictures.
    {"CURRENCY SIGN IS W", "CURRENCY SIGN IS \"W\"", "01 R.\n 05 E PIC WWWWW.\n 05 F PIC W9999.", "R.E", 0, 5},
    {"CURRENCY SIGN fixed insertion", "CURRENCY SIGN IS \"W\"", "01 R.\n 05 E PIC WWWWW.\n 05 F PIC W9999.", "R.F",
     5, 5},
    {"CURRENCY without SIGN", "CURRENCY \"<\"", "01 R.\n 05 L PIC <(3),<<<.99.", "R.L", 0, 10, "<(3),<<<.99"},
    {"insertion period at the end", "", "01 R.\n 05 F PIC 9(3)..\n 05 G PIC 9.", "R.F", 0, 4, "9(3)."},
    {"after an insertion period", "", "01 R.\n 05 F PIC 9(3)..\n 05 G PIC 9.", "R.G", 4, 1},

    // The usage in force.
    {"group USAGE COMP-3", "", "01 R USAGE COMP-3.\n 05 N1 PIC S9(5).\n 05 N2 PIC 9(2).", "R.N2", 3, 2, nullptr,
     "COMP-3"},
    {"nested group under COMP", "", "01 R COMP.\n 05 G.\n  10 N PIC S9(4).", "R.G.N", 0, 2, nullptr, "COMP"},
};

class IbmLayout : public testing::TestWithParam<Row> {};

// Measures each row in three ways: the layout entry against the row's figures, the item's
// calculate_size against that entry, and the offset from layout_record against the row. A change
// to one calculation alone therefore shows up here even when its own figures look plausible.
TEST_P(IbmLayout, OffsetAndLengthAgreeWithIbmAndTheModel) {
    const Row& row = GetParam();
    const Parsed p = parse_program(row.special_names, row.entries);
    ASSERT_FALSE(p.records.empty());
    const CobolDataItem* item = find_item(p, row.qualified_name);
    // Fatal, because the item is dereferenced straight away; the streamed name tells which path
    // the parse did not produce.
    ASSERT_NE(item, nullptr) << row.qualified_name;

    // The layout is made for the record that holds the item, not for the item alone: the offsets
    // in the rows count from the start of the level-01 entry, and the entries carry the full
    // dotted name.
    const std::vector<LayoutItem> layout = trellan::records::compute_record_layout(trellan::models::record_of(*item));
    // Points into `layout`, which must stay alive and unchanged while the entry is read. The loop
    // does not stop at a match, so the last entry of that name would win.
    const LayoutItem* entry = nullptr;
    for (const LayoutItem& e : layout)
        if (e.qualified_name == row.qualified_name) entry = &e;
    ASSERT_NE(entry, nullptr) << row.qualified_name;

    // Both sides are optional: a row without an offset passes only if the entry has none either,
    // not if it reports zero.
    EXPECT_EQ(entry->byte_offset, row.offset);
    // The flag has to agree with the offset: set exactly when the row gives none, as for R.Z,
    // which follows a table of one to four occurrences.
    EXPECT_EQ(entry->offset_ambiguous, !row.offset.has_value());
    EXPECT_EQ(entry->byte_length, row.length);
    // Checked only where the row names a picture, for instance to show that the period ending the
    // sentence stays out while an insertion period stays in: 9(3).. is read as 9(3). with four
    // positions.
    if (row.picture) {
        EXPECT_EQ(entry->picture, std::optional<std::string>(row.picture));
    }
    if (row.usage) {
        EXPECT_EQ(entry->usage, std::optional<std::string>(row.usage));
    }

    // The parse document's size is the same storage: every occurrence.
    const std::int64_t times = entry->occurs ? entry->occurs->max : 1;
    // byte_length covers one occurrence and calculate_size all of them, with the maximum standing
    // in for a DEPENDING ON count. R.T with OCCURS 1 TO 10 and a 5-byte element has byte_length 5
    // and size 50. An item inside a table, such as COMP-PAY, is not multiplied by the table's
    // count: 4 on both sides.
    EXPECT_EQ(item->calculate_size(), entry->byte_length * times);
    const trellan::models::RecordLayout model = trellan::models::layout_record(trellan::models::record_of(*item));
    const trellan::models::ItemLayout* placed = model.find(*item);
    ASSERT_NE(placed, nullptr);
    // Without a fixed offset in the row there is no figure to hold the model to, so only the
    // item's presence in the model is checked.
    if (row.offset) {
        EXPECT_EQ(placed->offset, *row.offset);
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and requires the
// names to be unique. Other characters become underscores, which can make two labels alike, so the
// row's index is appended: the first row is LEADING_SEPARATE_0. Inserting a row renumbers the
// tests after it.
INSTANTIATE_TEST_SUITE_P(Rows, IbmLayout, testing::ValuesIn(kRows), [](const testing::TestParamInfo<Row>& info) {
    std::string name;
    // The cast matters for bytes above 127: isalnum is undefined for a negative value, and char
    // may be signed.
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
});

// --- bad input: a warning, the entry kept with its other clauses -------------------------

bool warned(const Parsed& p, std::string_view text) {
    // A case-sensitive substring search, so a test can quote just the part of a message it depends
    // on.
    for (const std::string& w : p.result.warnings)
        if (w.find(text) != std::string::npos) return true;
    return false;
}

// Joins the warnings one to a line, as the text shown when an expected warning is missing or an
// unwanted one appears.
std::string all_warnings(const Parsed& p) {
    std::string out;
    for (const std::string& w : p.result.warnings) out += w + "\n";
    return out;
}

// The refused SIGN clause must leave no trace in the storage and must not swallow the VALUE behind
// it. A stays at 3 bytes, with no extra byte for a separate sign, and the record is 3 + 1 = 4.
TEST(IbmLayoutBadInput, SignOnAnAlphanumericItem) {
    const Parsed p = parse_program("", "01 R.\n 05 A PIC X(3) LEADING SEPARATE VALUE \"AB\".\n 05 B PIC X.");
    EXPECT_TRUE(warned(p, "SIGN clause of data item 'A' at line 6 is ignored: PICTURE X(3) is not signed numeric"))
        << all_warnings(p);
    const CobolDataItem* a = find_item(p, "R.A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value_clause, std::optional<std::string>("\"AB\""));
    EXPECT_EQ(a->calculate_size(), 3);
    EXPECT_EQ(find_item(p, "R")->calculate_size(), 4);
}

// VALUE comes where a direction should be. It has to be read as the next clause, giving the value
// 5, and the item ends up with no sign clause at all instead of one with a guessed direction.
TEST(IbmLayoutBadInput, SignWithoutDirection) {
    const Parsed p = parse_program("", "01 R.\n 05 A PIC S9(3) SIGN IS VALUE 5.");
    EXPECT_TRUE(warned(p, "SIGN clause of data item 'A' at line 6 names neither LEADING nor TRAILING"))
        << all_warnings(p);
    const CobolDataItem* a = find_item(p, "R.A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value_clause, std::optional<std::string>("5"));
    EXPECT_FALSE(a->sign_clause.has_value());
}

// The stray word is reported against the condition-name, whose value list must still hold just 1.
// B, the entry after it, shows that parsing carried on normally.
TEST(IbmLayoutBadInput, SyncOnALevel88) {
    const Parsed p = parse_program("", "01 R.\n 05 A PIC 9.\n  88 A-ON VALUE 1 SYNC.\n 05 B PIC X.");
    EXPECT_TRUE(warned(p, "Unparsed token 'SYNC' at line 7 in data item 'A-ON'")) << all_warnings(p);
    const CobolDataItem* a = find_item(p, "R.A");
    ASSERT_NE(a, nullptr);
    const auto conditions = trellan::records::_direct_condition_children(*a);
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0]->values, std::vector<std::string>{"1"});
    EXPECT_EQ(find_item(p, "R.B")->calculate_size(), 1);
}

// Covers three ways an object can fail to be an integer: alphanumeric, with a decimal place, and a
// group. The warning does not cost the table its clauses: VALUE is kept and the size is still
// taken at the maximum, 3 occurrences of 2 bytes.
TEST(IbmLayoutBadInput, DependingOnAnObjectThatIsNoInteger) {
    for (const char* object : {"N PIC X(2)", "N PIC 9V9", "N.\n  10 N1 PIC 9"}) {
        // The period added after `object` closes its last entry. In the third case that entry is
        // N1, a level-10 item below N, which makes N a group.
        const std::string entries =
            std::string("01 R.\n 05 ") + object + ".\n 05 T OCCURS 1 TO 3 DEPENDING ON N PIC X(2) VALUE SPACES.";
        const Parsed p = parse_program("", entries);
        EXPECT_TRUE(warned(p, "OCCURS DEPENDING ON object 'N' of data item 'T'")) << object << "\n"
                                                                                  << all_warnings(p);
        const CobolDataItem* t = find_item(p, "R.T");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->value_clause, std::optional<std::string>("SPACES"));
        EXPECT_EQ(t->calculate_size(), 6);
    }
    // An integer object, or one declared elsewhere: no warning.
    for (const char* object : {"N PIC 9(2)", "N PIC S9(4) COMP", "M PIC 9"}) {
        const std::string entries = std::string("01 R.\n 05 ") + object + ".\n 05 T OCCURS 1 TO 3 DEPENDING ON N PIC X.";
        const Parsed p = parse_program("", entries);
        // Searches for the opening words only, so a warning about the object fails the test
        // whatever name or reason follows. In the third case N is not declared in the program at
        // all.
        EXPECT_FALSE(warned(p, "OCCURS DEPENDING ON")) << object << "\n" << all_warnings(p);
    }
}

// A sign that is refused must not disturb the default: $$9.99 is still a picture of six positions,
// and the VALUE after it is read.
TEST(IbmLayoutBadInput, CurrencySignOfMoreThanOneCharacter) {
    const Parsed p = parse_program("CURRENCY SIGN IS \"EUR\"", "01 R.\n 05 A PIC $$9.99 VALUE 1.\n 05 B PIC X.");
    EXPECT_TRUE(warned(p, "CURRENCY SIGN 'EUR' at line 6 is not one character")) << all_warnings(p);
    const CobolDataItem* a = find_item(p, "R.A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->calculate_size(), 6);
    EXPECT_EQ(a->value_clause, std::optional<std::string>("1"));
    // A PICTURE symbol of one character stands for a longer sign.
    const Parsed q = parse_program("CURRENCY SIGN IS \"EUR\" WITH PICTURE SYMBOL \"U\"", "01 R.\n 05 A PIC UU9.");
    EXPECT_FALSE(warned(q, "CURRENCY SIGN")) << all_warnings(q);
    EXPECT_EQ(find_item(q, "R.A")->calculate_size(), 3);
    // A character PICTURE strings use already is refused.
    const Parsed r = parse_program("CURRENCY SIGN IS \"Z\"", "01 R.\n 05 A PIC ZZ9.");
    // This message differs from the one about length, since Z is a single character and fails for
    // another reason.
    EXPECT_TRUE(warned(r, "CURRENCY SIGN 'Z' at line 6 is a character PICTURE strings use already")) << all_warnings(r);
    EXPECT_EQ(find_item(r, "R.A")->calculate_size(), 3);
}

}  // namespace
