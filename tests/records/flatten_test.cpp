// Record flattening: order, paths, subscripts, OCCURS caps, FILLER and
// REDEFINES, sizes and headers; deep and hostile records.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "records/errors.h"
#include "records/layout.h"
#include "records/layout_test_util.h"

namespace {

using namespace trellan::records;
using namespace layout_test;
using Strings = std::vector<std::string>;

const char* const kCustRec =
    "01 CUST-REC.\n"
    "   05 CUST-ID PIC 9(6).\n"
    "   05 ADDR OCCURS 2.\n"
    "      10 CITY PIC X(10).\n"
    "   05 FILLER PIC X(4).\n"
    "   05 ALT-ID REDEFINES CUST-ID PIC X(6).\n";

// The two switches work independently, and the fields they add appear at their place in the
// source, so here FILLER and ALT-ID follow the fields that were there before.
TEST(FlattenRecord, CustRecWorkedExample) {
    const Parsed p = parse_entries(kCustRec);
    const CobolDataItem& rec = p.record("CUST-REC");
    struct Case {
        bool filler, redefines;
        const char* style;
        Strings columns;
    };
    const Case cases[] = {
        {false, false, "short", {"CUST-ID", "CITY(1)", "CITY(2)"}},
        {false, false, "path", {"CUST-REC.CUST-ID", "CUST-REC.ADDR.CITY(1)", "CUST-REC.ADDR.CITY(2)"}},
        {true, false, "short", {"CUST-ID", "CITY(1)", "CITY(2)", "FILLER"}},
        {false, true, "short", {"CUST-ID", "CITY(1)", "CITY(2)", "ALT-ID"}},
        {true, true, "path",
         {"CUST-REC.CUST-ID", "CUST-REC.ADDR.CITY(1)", "CUST-REC.ADDR.CITY(2)", "CUST-REC.FILLER",
          "CUST-REC.ALT-ID"}},
    };
    for (const auto& c : cases) {
        DataGeneratorOptions o;
        o.include_filler = c.filler;
        o.include_redefines = c.redefines;
        o.header_style = c.style;
        EXPECT_EQ(columns(flatten_record(rec, &o)), c.columns) << c.filler << c.redefines << c.style;
    }

    // With both switches on, the five fields have fixed positions, which the indexes below rely
    // on: CUST-ID, the two occurrences of CITY, FILLER, ALT-ID.
    DataGeneratorOptions all;
    all.include_filler = all.include_redefines = true;
    const auto fields = flatten_record(rec, &all);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].path, (Strings{"CUST-REC", "CUST-ID"}));
    // An item outside any table has an empty subscript list, not a subscript of 1.
    EXPECT_EQ(fields[0].subscripts, std::vector<std::int64_t>{});
    EXPECT_EQ(fields[0].category, FieldCategory::NUMERIC);
    EXPECT_EQ(fields[0].size, 6);
    EXPECT_EQ(fields[0].integer_digits, 6);
    EXPECT_EQ(fields[1].path, (Strings{"CUST-REC", "ADDR", "CITY"}));
    EXPECT_EQ(fields[1].subscripts, std::vector<std::int64_t>{1});
    EXPECT_EQ(fields[2].subscripts, std::vector<std::int64_t>{2});
    EXPECT_EQ(fields[1].category, FieldCategory::ALPHANUMERIC);
    EXPECT_EQ(fields[1].size, 10);
    EXPECT_TRUE(fields[3].is_filler);
    EXPECT_EQ(fields[3].column, "FILLER");
    EXPECT_EQ(fields[4].name, "ALT-ID");
    EXPECT_EQ(fields[4].redefines, "CUST-ID");
    EXPECT_EQ(fields[0].redefines, std::nullopt);

    // No options: the defaults.
    EXPECT_EQ(columns(flatten_record(rec)), (Strings{"CUST-ID", "CITY(1)", "CITY(2)"}));
}

// Two rows of three columns give six fields. Index 4 is the fifth: one full row of three, then the
// second column of the next, hence the subscripts 2 and 2.
TEST(FlattenRecord, NestedTablesVaryTheInnerSubscriptFastest) {
    const Parsed p = parse_entries(
        "01 GRID.\n"
        "   05 ROW-X OCCURS 2.\n"
        "      10 COL-X OCCURS 3.\n"
        "         15 CELL PIC 9.\n");
    const auto fields = flatten_record(p.record("GRID"));
    EXPECT_EQ(columns(fields), (Strings{"CELL(1,1)", "CELL(1,2)", "CELL(1,3)", "CELL(2,1)", "CELL(2,2)", "CELL(2,3)"}));
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[4].subscripts, (std::vector<std::int64_t>{2, 2}));
    // Subscripts go into the column and never into the qualified name, so all six cells share one.
    for (const auto& f : fields) EXPECT_EQ(f.qualified_name(), "GRID.ROW-X.COL-X.CELL");
}

// Each row is checked twice, on the indexes and on the flattened fields, so the two can't drift
// apart.
TEST(FlattenRecord, OccurrenceCounts) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> min_times, max_times;
        bool expand;
        std::optional<std::int64_t> max_occurs;
        std::size_t expected;
    };
    // Taken together, the rows show the order of decisions: a positive maximum wins, else the
    // minimum, else 1; then max_occurs limits the count, then the ceiling of 10000, and at least
    // one occurrence remains. So 60000 limited to 50000 still ends at 10000, and a max_occurs of 0
    // means one, not unlimited.
    const Case cases[] = {
        {"fixed", 4, 4, true, std::nullopt, 4},
        {"OCCURS 0", 0, 0, true, std::nullopt, 1},
        {"no count set", std::nullopt, std::nullopt, true, std::nullopt, 1},
        {"min only", 3, std::nullopt, true, std::nullopt, 3},
        {"max 0, min 2", 2, 0, true, std::nullopt, 2},
        {"DEPENDING ON 3 TO 7", 3, 7, true, std::nullopt, 7},
        {"max_occurs 2", 5, 5, true, 2, 2},
        {"max_occurs 0", 5, 5, true, 0, 1},
        {"max_occurs negative", 5, 5, true, -3, 1},
        {"max_occurs 50000 on 60000", 60000, 60000, true, 50000, 10000},
        {"99999999", 99999999, 99999999, true, std::nullopt, 10000},
        {"not expanded", 5, 5, false, std::nullopt, 1},
        {"negative count", -4, -4, true, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        auto rec = item("REC", 1);
        auto* tab = add(*rec, item("T", 5, "X"));
        // The clause is built directly rather than parsed, which allows counts such as -4 or none
        // at all.
        auto o = std::make_unique<OccursClause>(SourceLocation(1, 1));
        o->min_times = c.min_times;
        o->max_times = c.max_times;
        // The named counter N doesn't exist in the record. Expansion goes by the declared maximum
        // and needs no value from it.
        if (c.max_times == 7) o->depending_on = "N";
        tab->set_occurs_clause(std::move(o));
        DataGeneratorOptions opts;
        opts.expand_occurs = c.expand;
        opts.max_occurs = c.max_occurs;
        const auto indexes = _occurrence_indexes(*tab, opts);
        ASSERT_EQ(indexes.size(), c.expected) << c.what;
        for (std::size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], static_cast<std::int64_t>(i + 1));
        const auto fields = flatten_record(*rec, &opts);
        ASSERT_EQ(fields.size(), c.expected) << c.what;
        // An item with OCCURS keeps its subscript even when only one occurrence is left or
        // expansion is off.
        EXPECT_EQ(fields.front().column, "T(1)") << c.what;
        EXPECT_EQ(fields.back().subscripts, std::vector<std::int64_t>{static_cast<std::int64_t>(c.expected)});
    }
    // Without OCCURS the result is a single nullopt, which is not the same as a single 1: the item
    // still yields one field, but no subscript is added.
    auto plain = item("P", 5, "X");
    EXPECT_EQ(_occurrence_indexes(*plain, DataGeneratorOptions()), (std::vector<std::optional<std::int64_t>>{std::nullopt}));
}

TEST(FlattenRecord, Headers) {
    struct Case {
        const char* what;
        const char* entries;
        const char* style;
        Strings columns;
    };
    // A clash lengthens only the headers concerned, so OTHER-F stays short beside two full paths.
    // FILLERs of one group share their path, which can't tell them apart, so they are numbered
    // instead, the first without a suffix.
    const Case cases[] = {
        {"one name in two groups takes the paths",
         "01 R.\n 05 G1.\n  10 STATUS-X PIC X.\n 05 G2.\n  10 STATUS-X PIC X.\n 05 OTHER-F PIC X.\n", "short",
         {"R.G1.STATUS-X", "R.G2.STATUS-X", "OTHER-F"}},
        {"two FILLERs of one group", "01 R.\n 05 FILLER PIC X.\n 05 FILLER PIC X.\n 05 FILLER PIC X.\n", "short",
         {"FILLER", "FILLER_2", "FILLER_3"}},
        {"FILLERs of different groups", "01 R.\n 05 G1.\n  10 FILLER PIC X.\n 05 G2.\n  10 FILLER PIC X.\n",
         "short", {"R.G1.FILLER", "R.G2.FILLER"}},
        {"PATH in capitals is the short style", "01 R.\n 05 A PIC X.\n", "PATH", {"A"}},
        {"path style", "01 R.\n 05 A PIC X.\n", "path", {"R.A"}},
        {"an elementary record", "01 R PIC X.\n", "short", {"R"}},
    };
    for (const auto& c : cases) {
        const Parsed p = parse_entries(c.entries);
        DataGeneratorOptions o;
        o.include_filler = true;
        o.header_style = c.style;
        EXPECT_EQ(columns(flatten_record(*p.records.at(0), &o)), c.columns) << c.what;
    }
}

// Builds just what the heading step needs. The column starts as the bare name, and _assign_columns
// replaces it; the remaining members keep their defaults.
FieldSpec named(std::string name, std::vector<std::string> path, std::vector<std::int64_t> subscripts = {}) {
    FieldSpec f;
    f.name = name;
    f.column = name;
    f.path = std::move(path);
    f.subscripts = std::move(subscripts);
    return f;
}

TEST(AssignColumns, SuffixesSkipHeadersAlreadyTaken) {
    // A_2 is a field's own name: the second A becomes A_3, and a later
    // field whose base is A_2 becomes A_2_2.
    std::vector<FieldSpec> descs = {named("A", {"R", "A"}), named("A_2", {"R", "A_2"}), named("A", {"R", "A"}),
                                    named("A_2", {"R", "A_2"}), named("A", {"R", "A"})};
    _assign_columns(descs, DataGeneratorOptions());
    // The last A goes on from its own counter: A_2 and A_3 are taken by then, so it becomes A_4.
    EXPECT_EQ(columns(descs), (Strings{"A", "A_2", "A_3", "A_2_2", "A_4"}));

    // The counter follows the subscripts.
    std::vector<FieldSpec> table = {named("AMT", {"R", "AMT"}, {1}), named("AMT", {"R", "AMT"}, {1}),
                                    named("AMT", {"R", "AMT"}, {2})};
    _assign_columns(table, DataGeneratorOptions());
    // The subscript is part of the base, so AMT(1) and AMT(2) don't clash with each other, and the
    // suffix is put behind the parenthesis.
    EXPECT_EQ(columns(table), (Strings{"AMT(1)", "AMT(1)_2", "AMT(2)"}));
}

TEST(AssignColumns, ShortAndLongListsGiveTheSameHeaders) {
    // Lists of a few fields are headed by scans, longer ones through hash
    // tables: padded with fields of their own names, a list keeps its headers.
    const std::vector<std::vector<FieldSpec>> lists = {
        {named("A", {"R", "A"}), named("A_2", {"R", "A_2"}), named("A", {"R", "A"}), named("A_2", {"R", "A_2"}),
         named("A", {"R", "A"})},
        {named("AMT", {"R", "AMT"}, {1}), named("AMT", {"R", "AMT"}, {1}), named("AMT", {"R", "AMT"}, {2})},
        {named("STATUS", {"R", "G1", "STATUS"}), named("STATUS", {"R", "G2", "STATUS"}), named("X", {"R", "X"}),
         named("STATUS", {"R", "G1", "STATUS"})},
        {named("F", {"R", "F"}), named("F", {"R", "F"}), named("F_2", {"R", "F_2"}), named("F", {"R", "F"})},
        // Paths that join to one qualified name are one path.
        {named("B", {"R.G", "B"}), named("B", {"R", "G.B"}), named("B", {"R", "G", "B"})},
        {named("C", {"R", "X", "C"}), named("C", {"R", "Y", "C"}, {1}), named("R.X.C", {"R.X.C"})},
    };
    for (const char* style : {"short", "path"}) {
        DataGeneratorOptions o;
        o.header_style = style;
        for (const auto& list : lists) {
            std::vector<FieldSpec> few = list;
            _assign_columns(few, o);
            std::vector<FieldSpec> many = list;
            // The padding goes behind the fields under test and its names are used nowhere else,
            // so it makes the list longer without taking a header from them.
            for (int i = 0; i < 20; ++i) many.push_back(named("PAD-" + std::to_string(i), {"R", "PAD-" + std::to_string(i)}));
            _assign_columns(many, o);
            many.resize(few.size());
            // This comparison only shows that both ways agree, not that they are right; the last
            // two lists are therefore also checked against written-out headers.
            EXPECT_EQ(columns(few), columns(many)) << style << " " << list.front().name;
        }
    }
    std::vector<FieldSpec> joined = lists[4];
    _assign_columns(joined, DataGeneratorOptions());
    // All three paths join to R.G.B, so the name B counts as having one path: the headers stay
    // short and are numbered.
    EXPECT_EQ(columns(joined), (Strings{"B", "B_2", "B_3"}));
    std::vector<FieldSpec> mixed = lists[5];
    _assign_columns(mixed, DataGeneratorOptions());
    // C occurs under two paths, so both fields take the full one. The third field's plain name
    // R.X.C then equals a header already given, and it gets the suffix.
    EXPECT_EQ(columns(mixed), (Strings{"R.X.C", "R.Y.C(1)", "R.X.C_2"}));
}

// The list holds 2000 equal names plus one that looks suffixed, so it also covers a long run of
// suffixes.
TEST(AssignColumns, ManyFillersOfOneBaseAreNumberedInOrder) {
    std::vector<FieldSpec> descs;
    for (int i = 0; i < 2000; ++i) descs.push_back(named("FILLER", {"R", "FILLER"}));
    // Inserted behind the first five FILLERs, which have used the suffixes up to _5 by the time it
    // is reached.
    descs.insert(descs.begin() + 5, named("FILLER_3", {"R", "FILLER_3"}));
    _assign_columns(descs, DataGeneratorOptions());
    EXPECT_EQ(descs[0].column, "FILLER");
    EXPECT_EQ(descs[1].column, "FILLER_2");
    EXPECT_EQ(descs[2].column, "FILLER_3");
    EXPECT_EQ(descs[5].column, "FILLER_3_2");  // its own name was taken
    // The sixth FILLER goes on with _6: the field inserted before it used a suffix of its own base
    // and none of FILLER's.
    EXPECT_EQ(descs[6].column, "FILLER_6");
    EXPECT_EQ(descs.back().column, "FILLER_2000");
}

// The headers a record's fields get while they are built are those of the
// list rule applied to the finished list.
TEST(FlattenRecord, HeadersAreThoseOfTheListRule) {
    // Appends level-05 items with names of their own, making a record long without adding clashes.
    auto padded = [](CobolDataItem& group, int count) {
        for (int i = 0; i < count; ++i) add(group, item("PAD-" + std::to_string(i), 5, "X"));
    };
    std::vector<std::unique_ptr<CobolDataItem>> records;
    {
        // Names that look suffixed take the suffixes they meet.
        auto r = item("R", 1);
        // The suffixed names stand between the plain ones on purpose: FILLER_3 is there before the
        // counter reaches 3, while FILLER_2 arrives after that header has been given away.
        for (const char* name : {"FILLER", "FILLER", "FILLER_3", "FILLER", "FILLER_2", "FILLER", "FILLER_12"})
            add(*r, item(name, 5, "X"));
        for (int i = 0; i < 20; ++i) add(*r, item("FILLER", 5, "X"));
        records.push_back(std::move(r));
    }
    {
        // One name in two groups, beside many fields.
        auto r = item("R", 1);
        // add returns the item it has attached, so the inner call makes the group and the outer
        // one hangs STATUS below it.
        add(*add(*r, item("G1", 5)), item("STATUS", 10, "X"));
        add(*add(*r, item("G2", 5)), item("STATUS", 10, "X"));
        padded(*r, 20);
        // A second group G1 repeats the first one's path, with the padding in between, so the
        // clash shows up only long after the first header was given.
        add(*add(*r, item("G1", 5)), item("STATUS", 10, "X"));
        records.push_back(std::move(r));
    }
    {
        // Tables: the subscripts join the base.
        auto r = item("R", 1);
        CobolDataItem* t = add(*r, item("T", 5));
        occurs(*t, 3);
        add(*t, item("A", 10, "X"));
        // A table inside a table: B yields 3 x 4 = 12 fields with two subscripts, its sibling A
        // only 3 with one.
        CobolDataItem* inner = add(*t, item("B", 10, "9"));
        occurs(*inner, 4);
        add(*r, item("A", 5, "X"));
        // This name looks like a subscripted header but belongs to an item outside the table,
        // which has no subscripts.
        add(*r, item("A(1)", 5, "X"));
        records.push_back(std::move(r));
    }
    {
        // Dotted names: R.G.X.B twice, by two paths that join alike.
        auto r = item("R", 1);
        add(*add(*add(*r, item("G", 5)), item("X", 10)), item("B", 15, "X"));
        add(*add(*r, item("G.X", 5)), item("B", 10, "X"));
        padded(*r, 20);
        records.push_back(std::move(r));
    }
    {
        // A few fields: headed by scans in the list rule.
        auto r = item("R", 1);
        add(*r, item("FILLER", 5, "X"));
        add(*r, item("FILLER_2", 5, "X"));
        add(*r, item("FILLER", 5, "X"));
        add(*add(*r, item("G", 5)), item("FILLER", 10, "X"));
        records.push_back(std::move(r));
    }
    for (const char* style : {"short", "path"}) {
        DataGeneratorOptions o;
        o.include_filler = true;
        o.header_style = style;
        for (const auto& r : records) {
            const std::vector<FieldSpec> fields = flatten_record(*r, &o);
            std::vector<FieldSpec> listed = fields;
            // The headers are emptied first, so the list rule has to work them out from names,
            // paths and subscripts and can't simply keep those already there.
            for (FieldSpec& f : listed) f.column.clear();
            _assign_columns(listed, o);
            EXPECT_EQ(columns(fields), columns(listed)) << style << " " << r->children().size();
        }
    }
    DataGeneratorOptions o;
    o.include_filler = true;
    const auto suffixed = columns(flatten_record(*records[0], &o));
    // The third FILLER finds _3 taken and moves on to _4. FILLER_2 finds its own name in use and
    // becomes FILLER_2_2, and the FILLER after FILLER_12 is back at _6.
    EXPECT_EQ(Strings(suffixed.begin(), suffixed.begin() + 8),
              (Strings{"FILLER", "FILLER_2", "FILLER_3", "FILLER_4", "FILLER_2_2", "FILLER_5", "FILLER_12", "FILLER_6"}));
    // The first four FILLERs end at _5. Of the twenty that follow, six take _6 to _11, _12 is
    // skipped as taken, and fourteen take _13 to _26.
    EXPECT_EQ(suffixed.back(), "FILLER_26");
    const auto dotted = columns(flatten_record(*records[3], &o));
    EXPECT_EQ(Strings(dotted.begin(), dotted.begin() + 2), (Strings{"B", "B_2"}));
}

// A record without children is a field in itself, with a path of one name, and the switches apply
// to the record as they do to its items.
TEST(FlattenRecord, ElementaryRecordsAndLeftOutRecords) {
    auto whole = item("WS-CTR", 77, "9(4)");
    const auto one = flatten_record(*whole);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].path, Strings{"WS-CTR"});
    EXPECT_EQ(one[0].qualified_name(), "WS-CTR");
    EXPECT_EQ(one[0].level, 77);

    DataGeneratorOptions all;
    all.include_filler = all.include_redefines = true;

    auto filler = item("FILLER", 1, "X");
    // Leaving out the record itself gives an empty list, not an error.
    EXPECT_TRUE(flatten_record(*filler).empty());
    EXPECT_EQ(flatten_record(*filler, &all).size(), 1u);

    auto redef = item("R2", 1, "X");
    // The target is only a name here: there is no R1 in this tree, and the field still reports it.
    redef->set_redefines("R1");
    EXPECT_TRUE(flatten_record(*redef).empty());
    EXPECT_EQ(flatten_record(*redef, &all).at(0).redefines, "R1");

    // These levels yield no field whatever the options: both switches are on and the list is still
    // empty.
    for (int level : {66, 88}) {
        auto odd = item("ODD", level, "X");
        EXPECT_TRUE(flatten_record(*odd, &all).empty()) << level;
    }

    // A FILLER group hides its named items.
    auto rec = item("REC", 1);
    auto* fg = add(*rec, item("FILLER", 5));
    add(*fg, item("NAMED", 10, "X"));
    EXPECT_TRUE(flatten_record(*rec).empty());
    // Only elementary items become fields, so the FILLER group itself has no column even when it
    // is included.
    EXPECT_EQ(columns(flatten_record(*rec, &all)), Strings{"NAMED"});
}

// Without a picture an item gets nine integer digits and a size of 9, whatever its usage. FLAGS
// has only level-88 entries below it, so it counts as elementary.
TEST(FlattenRecord, ItemsWithoutPicture) {
    const Parsed p = parse_entries(
        "01 R.\n"
        "   05 IX USAGE INDEX.\n"
        "   05 PTR USAGE POINTER.\n"
        "   05 F1 COMP-1.\n"
        "   05 F2 USAGE COMPUTATIONAL-2.\n"
        "   05 FLAGS.\n"
        "      88 FLAG-ON VALUE 'Y'.\n"
        "      88 FLAG-OFF VALUE 'N'.\n");
    const auto fields = flatten_record(p.record("R"));
    ASSERT_EQ(columns(fields), (Strings{"IX", "PTR", "F1", "F2", "FLAGS"}));
    // The usage decides the category when there is no picture: the two floating-point usages give
    // FLOAT, in the short and in the long spelling, and the rest give NUMERIC.
    const FieldCategory expected[] = {FieldCategory::NUMERIC, FieldCategory::NUMERIC, FieldCategory::FLOAT,
                                      FieldCategory::FLOAT, FieldCategory::NUMERIC};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].picture, std::nullopt) << i;
        EXPECT_EQ(fields[i].integer_digits, 9) << i;
        EXPECT_EQ(fields[i].decimal_digits, 0) << i;
        EXPECT_EQ(fields[i].size, 9) << i;
        EXPECT_EQ(fields[i].category, expected[i]) << i;
    }
    EXPECT_EQ(fields[0].usage, "INDEX");
    EXPECT_EQ(fields[2].usage, "COMP-1");
    // Condition values come without their quotes and in source order, unlike a VALUE clause, which
    // keeps its quotes.
    EXPECT_EQ(fields[4].condition_values, (Strings{"Y", "N"}));
}

// Condition names add values to their item and are not fields themselves, so NEXT-X directly
// follows CODE-X.
TEST(FlattenRecord, ElementaryItemWithConditionNamesIsOneField) {
    const Parsed p = parse_entries(
        "01 R.\n"
        "   05 CODE-X PIC 99.\n"
        "      88 LOW-X VALUE 1 THRU 3.\n"
        "      88 MID-X VALUE 2 THRU 5.\n"
        "   05 NEXT-X PIC X VALUE 'A'.\n");
    const auto fields = flatten_record(p.record("R"));
    ASSERT_EQ(fields.size(), 2u);
    // THRU ranges are expanded and overlaps are dropped: 1 to 3 gives 1, 2, 3, and 2 to 5 then
    // adds only 4 and 5.
    EXPECT_EQ(fields[0].condition_values, (Strings{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(fields[1].value_clause, "\"A\"");  // as the parser keeps it
    EXPECT_TRUE(fields[1].condition_values.empty());
}

// The target is passed down the tree. B1 has no REDEFINES and takes A from its group, and for B2
// the outer A wins over its own B1.
TEST(FlattenRecord, RedefinesIsTheOutermostTarget) {
    const Parsed p = parse_entries(
        "01 R.\n"
        "   05 A PIC X(4).\n"
        "   05 B REDEFINES A.\n"
        "      10 B1 PIC X(2).\n"
        "      10 B2 REDEFINES B1 PIC X(2).\n"
        "   05 C PIC X.\n");
    DataGeneratorOptions o;
    o.include_redefines = true;
    const auto fields = flatten_record(p.record("R"), &o);
    ASSERT_EQ(columns(fields), (Strings{"A", "B1", "B2", "C"}));
    EXPECT_EQ(fields[0].redefines, std::nullopt);
    EXPECT_EQ(fields[1].redefines, "A");
    EXPECT_EQ(fields[2].redefines, "A");
    EXPECT_EQ(fields[3].redefines, std::nullopt);
    // Leaving out B takes its whole subtree with it, while C, which follows on the same level,
    // stays.
    EXPECT_EQ(columns(flatten_record(p.record("R"))), (Strings{"A", "C"}));
}

// The size counts display characters, not storage bytes. S9(7)V99 gives 7 + 2 = 9, though its
// packed form takes five bytes, and the sign and the implied point add nothing.
TEST(FlattenRecord, SizesAreTheDisplayForm) {
    const Parsed p = parse_entries(
        "01 R.\n"
        "   05 P3 PIC S9(7)V99 COMP-3.\n"
        "   05 B4 PIC 9(4) COMP.\n"
        "   05 ED PIC -ZZ,ZZ9.99.\n"
        "   05 NAT PIC N(10).\n"
        "   05 G USAGE COMP-1.\n"
        "      10 INNER.\n"
        "         15 DEEP-F.\n");
    const auto fields = flatten_record(p.record("R"));
    ASSERT_EQ(columns(fields), (Strings{"P3", "B4", "ED", "NAT", "DEEP-F"}));
    EXPECT_EQ(fields[0].size, 9);
    EXPECT_EQ(fields[0].usage, "COMP-3");
    EXPECT_TRUE(fields[0].is_signed);
    EXPECT_EQ(fields[0].integer_digits, 7);
    EXPECT_EQ(fields[0].decimal_digits, 2);
    EXPECT_EQ(fields[1].size, 4);
    EXPECT_EQ(fields[2].category, FieldCategory::NUMERIC_EDITED);
    // The minus in the edited picture is enough to make the field signed; no S is needed.
    EXPECT_TRUE(fields[2].is_signed);
    EXPECT_EQ(fields[3].category, FieldCategory::NATIONAL);
    // National items are counted in characters, so N(10) is 10.
    EXPECT_EQ(fields[3].size, 10);
    // A group's COMP-1 reaches the items below it.
    EXPECT_EQ(fields[4].usage, "COMP-1");
    // The category follows the inherited usage too: DEEP-F has neither a picture nor a usage of
    // its own.
    EXPECT_EQ(fields[4].category, FieldCategory::FLOAT);
}

TEST(FlattenRecord, SizeFromDigitsWhenThePictureHasNone) {
    auto rec = item("R", 1);
    auto* f = add(*rec, item("F", 5));
    auto pic = picture("X");
    // The parsed clause is overwritten to reach the fallback: a size of 0 counts as none, and the
    // digits are used instead, 3 + 2 = 5.
    pic->size = 0;
    pic->integer_digits = 3;
    pic->decimal_digits = 2;
    f->set_picture_clause(std::move(pic));
    auto* g = add(*rec, item("G", 5));
    auto none = picture("X");
    // With no size and no digits the sum would be 0, so the lower limit of 1 applies.
    none->size = std::nullopt;
    none->integer_digits = 0;
    none->decimal_digits = 0;
    g->set_picture_clause(std::move(none));
    const auto fields = flatten_record(*rec);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].size, 5);
    EXPECT_EQ(fields[1].size, 1);
}

TEST(FlattenRecord, APictureKeptAsideIsRead) {
    auto rec = item("R", 1);
    auto* f = add(*rec, item("F", 5));
    // The clause is attached with keep_picture_clause and not with set_picture_clause, yet picture
    // text, category and size are all taken from it.
    f->keep_picture_clause(picture("9(3)"));
    const auto fields = flatten_record(*rec);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].picture, "9(3)");
    EXPECT_EQ(fields[0].category, FieldCategory::NUMERIC);
    EXPECT_EQ(fields[0].size, 3);
}

TEST(FlattenRecord, LevelSeventySevenBelowAnItemIsNoChild) {
    // A hand-built tree that hangs 77 CNT under the elementary X.
    auto rec = item("REC", 1);
    auto* x = add(*rec, item("X", 5, "9"));
    add(*x, item("CNT", 77, "9(4)"));
    // If CNT counted as a child, X would be treated as a group and would lose its own field. As it
    // is, X stays elementary and keeps the size 1 of its picture.
    const auto children = _child_items(*x);
    EXPECT_TRUE(children.empty());
    const auto fields = flatten_record(*rec);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].qualified_name(), "REC.X");
    EXPECT_EQ(fields[0].size, 1);

    // _child_items leaves out clauses and level-88 entries too.
    auto g = item("G", 1);
    add(*g, item("A", 5, "X"));
    condition(*g, "C88", {"1"});
    add(*g, item("B", 5, "X"));
    occurs(*g, 2);
    // The two data items remain in source order, though a condition and an OCCURS clause were
    // attached between and after them.
    const auto kids = _child_items(*g);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->name, "A");
    EXPECT_EQ(kids[1]->name, "B");
}

// The counterpart to the hand-built tree: here the parser closes REC at the 77 entry, so CNT is a
// second record and its path starts with itself.
TEST(FlattenRecord, LevelSeventySevenAfterAGroupIsARecordOfItsOwn) {
    const Parsed p = parse_entries(
        "01 REC.\n"
        "   05 X PIC 9.\n"
        "77 CNT PIC 9(4).\n");
    ASSERT_EQ(p.records.size(), 2u);
    EXPECT_EQ(columns(flatten_record(p.record("REC"))), Strings{"X"});
    const auto cnt = flatten_record(p.record("CNT"));
    ASSERT_EQ(cnt.size(), 1u);
    EXPECT_EQ(cnt[0].path, Strings{"CNT"});
}

// The tables multiply to 10000 x 10000, a hundred million cells, so building the fields first and
// counting afterwards would use up far too much time and memory.
TEST(FlattenRecord, NestedTablesBeyondTheFieldCapFailAtOnce) {
    const Parsed p = parse_entries(
        "01 BIG-REC.\n"
        "   05 OUTER-T OCCURS 10000.\n"
        "      10 INNER-T OCCURS 10000.\n"
        "         15 CELL PIC X.\n");
    // The steady clock can't jump when the system time is adjusted, which would spoil the measured
    // span.
    const auto start = std::chrono::steady_clock::now();
    // Written out rather than with EXPECT_THROW because the message is compared too. It must name
    // the record and the limit.
    try {
        (void)flatten_record(p.record("BIG-REC"));
        ADD_FAILURE() << "no layout error";
    } catch (const LayoutError& e) {
        EXPECT_STREQ(e.what(), "BIG-REC: the record yields more than 100000 fields, the most one record may have");
    }
    // Refused before any field is built (a generous bound for a loaded host).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Exactly the cap is allowed: 10 x 10000.
    const Parsed q = parse_entries(
        "01 CAP-REC.\n"
        "   05 OUTER-T OCCURS 10.\n"
        "      10 INNER-T OCCURS 10000.\n"
        "         15 CELL PIC X.\n");
    const auto cap = flatten_record(q.record("CAP-REC"));
    // The limit is inclusive: 100000 fields pass, and only more than that is refused.
    ASSERT_EQ(cap.size(), 100000u);
    EXPECT_EQ(cap.back().column, "CELL(10,10000)");

    // Tables whose items all stay out yield nothing, without a walk of every occurrence.
    const Parsed r = parse_entries(
        "01 EMPTY-REC.\n"
        "   05 OUTER-T OCCURS 10000.\n"
        "      10 INNER-T OCCURS 10000.\n"
        "         15 FILLER PIC X.\n"
        "   05 LAST-F PIC X.\n");
    // The cap counts fields that would be built, not occurrences. The hundred million FILLERs are
    // left out and count as nothing, so LAST-F alone remains.
    EXPECT_EQ(columns(flatten_record(r.record("EMPTY-REC"))), Strings{"LAST-F"});
    DataGeneratorOptions with_filler;
    with_filler.include_filler = true;
    // The same record fails once FILLER is included, so the count has to be made with the options
    // of the call.
    EXPECT_THROW((void)flatten_record(r.record("EMPTY-REC"), &with_filler), LayoutError);
}

// 10000 x 11 gives 110000 fields, just over the cap. The error must name the first entry of the
// path passed in, not INNER, where this call starts.
TEST(FlattenRecord, FieldCapErrorNamesTheRecordFromThePath) {
    auto rec = item("INNER", 5);
    occurs(*rec, 10000);
    auto* t = add(*rec, item("T", 10, "X"));
    occurs(*t, 11);
    std::vector<FieldSpec> out;
    try {
        _flatten_into(*rec, {"OUTER-REC"}, {}, std::nullopt, DataGeneratorOptions(), out);
        ADD_FAILURE() << "no layout error";
    } catch (const LayoutError& e) {
        // rfind with start position 0 can match only at the beginning, so this is a prefix test
        // that leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("OUTER-REC: ", 0), 0u) << e.what();
    }
    // The cap is checked before anything is appended, so a failed call leaves the caller's list as
    // it was.
    EXPECT_TRUE(out.empty());
}

TEST(FlattenInto, StartsFromTheGivenPathSubscriptsAndTarget) {
    auto g = item("G", 5);
    occurs(*g, 2);
    add(*g, item("F", 10, "X"));
    std::vector<FieldSpec> out;
    DataGeneratorOptions o;
    o.include_redefines = true;
    // The item adds its own name and occurrence behind what it is given: REC, OUTER becomes REC,
    // OUTER, G, F, and the subscript 3 becomes 3,1 and 3,2.
    _flatten_into(*g, {"REC", "OUTER"}, {3}, std::optional<std::string>("OLD"), o, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].path, (Strings{"REC", "OUTER", "G", "F"}));
    EXPECT_EQ(out[0].subscripts, (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(out[1].subscripts, (std::vector<std::int64_t>{3, 2}));
    EXPECT_EQ(out[0].column, "F");  // headers are flatten_record's second step
    EXPECT_EQ(out[0].redefines, "OLD");
    // Cleared because the function appends to the list it is given, and the next check is for an
    // empty one.
    out.clear();
    // A target handed in from above is enough to make the items count as redefining: G has no
    // REDEFINES itself, yet with the default options nothing comes out.
    _flatten_into(*g, {}, {}, std::optional<std::string>("OLD"), DataGeneratorOptions(), out);
    EXPECT_TRUE(out.empty());
}

TEST(FlattenRecord, FortyNineParsedLevels) {
    std::string entries;
    // Each level goes one column deeper and below the one before, and only level 49 has a picture,
    // so the chain of groups ends in a single field.
    for (int level = 1; level <= 49; ++level) {
        entries += std::string(static_cast<std::size_t>(level), ' ');
        // Level numbers are written with two digits, hence the zero before 1 to 9; the names go
        // without it.
        entries += (level < 10 ? "0" : "") + std::to_string(level) + " L" + std::to_string(level);
        entries += level == 49 ? " PIC X.\n" : ".\n";
    }
    const Parsed p = parse_entries(entries);
    const auto fields = flatten_record(p.record("L1"));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].path.size(), 49u);
    EXPECT_EQ(fields[0].path.front(), "L1");
    EXPECT_EQ(fields[0].name, "L49");
    EXPECT_EQ(fields[0].level, 49);
}

// Level numbers in source text can't nest this deep, so the tree is built by hand and its depth
// comes from the links alone: the items of the chain below D0 all have level 2. One call per level
// would put the call stack under strain here.
TEST(FlattenRecord, TenThousandLevelsDeepByHand) {
    auto rec = item("D0", 1);
    CobolDataItem* at = rec.get();
    for (int i = 1; i < 10000; ++i) {
        at = add(*at, item("D" + std::to_string(i), 2));
        // The side item is attached before the next deeper level, which makes it the earlier
        // child. It happens at 1000, 2000 and so on to 9000, so nine side items and the deepest
        // one give ten fields.
        if (i % 1000 == 0) add(*at, item("S" + std::to_string(i), 3, "X"));
    }
    at->set_picture_clause(picture("9"));
    // The usage is set against the picture on purpose: a numeric picture with COMP-2 must still
    // come out as FLOAT.
    at->set_usage("COMP-2");
    const auto fields = flatten_record(*rec);
    ASSERT_EQ(fields.size(), 10u);
    // In the order written: each side item comes before the deeper levels
    // that follow it.
    EXPECT_EQ(fields.front().name, "S1000");
    // D0 to D1000 are 1001 names, and S1000 itself is the last of 1002.
    EXPECT_EQ(fields.front().path.size(), 1002u);
    EXPECT_EQ(fields[8].name, "S9000");
    EXPECT_EQ(fields.back().name, "D9999");
    EXPECT_EQ(fields.back().path.size(), 10000u);
    EXPECT_EQ(fields.back().path.front(), "D0");
    EXPECT_EQ(fields.back().category, FieldCategory::FLOAT);
}

// The first count lacks its closing parenthesis and the second is not a number. Neither may raise
// an exception while flattening.
TEST(FlattenRecord, MalformedRepeatCountsAreClassifiedNotRejected) {
    const Parsed p = parse_entries(
        "01 R.\n"
        "   05 A PIC X(5.\n"
        "   05 B PIC 9(AB).\n");
    const auto fields = flatten_record(p.record("R"));
    for (const auto& f : fields) {
        EXPECT_GE(f.size, 1) << f;
        // The 9 in front of the unreadable count is not enough to make an item numeric; a picture
        // that can't be read falls back to alphanumeric.
        EXPECT_EQ(f.category, FieldCategory::ALPHANUMERIC) << f;
    }
}

}  // namespace
