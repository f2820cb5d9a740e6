// The lookups of the layout index: name resolution in its three forms,
// the ambiguities it records, record and file lookups, and the condition
// values and group fields of a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/layout_index.h"
#include "records/layout_index_test_util.h"

namespace {

using namespace trellan::records;
using namespace layout_index_test;
using Strings = std::vector<std::string>;

// Builds small COBOL programs from text, indexes them and asks the index for names, checking both
// the answer and what the question leaves in `ambiguities`. A null result alone does not tell an
// unknown name from an ambiguous one, so many tests follow a null with a look at the recorded
// paths, and this helper turns a missing key into a visible marker. The entries stay in the index
// from one lookup to the next. The order of lookups within a test therefore matters: a check that
// the map is empty stands before the first ambiguous lookup.
Strings ambiguity(const ProgramLayoutIndex& ix, const std::string& key) {
    const Strings* found = ix.ambiguities.find(key);
    return found ? *found : Strings{"<not recorded>"};
}

// Keeps the order of the fields, so one comparison checks membership, order and occurrence number
// together, as in "REC-1:L-CODE(2)". The record name is put in front because two records may have
// equal column names.
Strings columns_of(const std::vector<const ResolvedField*>& fields) {
    Strings out;
    for (const ResolvedField* f : fields) out.push_back(f->record().name + ":" + f->description().column);
    return out;
}

// --- resolve ------------------------------------------------------------------------

TEST(LayoutIndexResolve, EmptyAndBlankNames) {
    auto p = index_program(working_storage("01 REC.\n   05 WS-A PIC X.\n"));
    for (const char* name : {"", "   ", "\t \n"}) {
        EXPECT_EQ(p->index.resolve(name), nullptr);
        EXPECT_EQ(p->index.record_named(name), nullptr);
        EXPECT_EQ(p->index.section_of(name), std::nullopt);
    }
    // A blank text counts as no name at all: the lookups answer with nothing and leave no entry
    // behind.
    EXPECT_TRUE(p->index.ambiguities.empty());
}

TEST(LayoutIndexResolve, OneFieldInAnyCaseAndSpacing) {
    auto p = index_program(program("WORKING-STORAGE SECTION.\n01 REC.\n   05 WS-TOTAL PIC 9(5).\n"
                                   "LINKAGE SECTION.\n01 LK-REC.\n   05 LK-AMT PIC 9(5).\n"));
    // Case, outer blanks and one closing period do not count, and the dotted form and the OF form
    // reach the same field.
    for (const char* name : {"WS-TOTAL", "ws-total", "  ws-total  ", "WS-TOTAL.", "REC.WS-TOTAL", "ws-total of rec"})
        EXPECT_EQ(path_of(p->index.resolve(name)), "REC.WS-TOTAL") << name;
    // A field name is enough to find the section, which is reported in lower case with an
    // underscore. The query itself may be in either case.
    EXPECT_EQ(p->index.section_of("ws-total"), "working_storage");
    EXPECT_EQ(p->index.section_of("LK-AMT"), "linkage");
    EXPECT_TRUE(p->index.ambiguities.empty());
}

TEST(LayoutIndexResolve, NameInTwoRecords) {
    auto p = index_program(working_storage("01 REC-1.\n   05 WS-A PIC X.\n01 REC-2.\n   05 WS-A PIC 9.\n"));
    ProgramLayoutIndex& ix = p->index;
    EXPECT_EQ(ix.resolve("WS-A"), nullptr);
    // The null above comes from two candidates, one in each record, and the entry lists the full
    // paths that a caller could use instead.
    EXPECT_EQ(ambiguity(ix, "WS-A"), (Strings{"REC-1.WS-A", "REC-2.WS-A"}));
    // OF, IN and the dotted form narrow the name to one record. Two blanks or a tab around IN
    // separate the words as well as one blank does.
    for (const char* name : {"WS-A OF REC-1", "ws-a in rec-1", "REC-1.WS-A", "WS-A  IN\tREC-1"}) {
        const ResolvedField* f = ix.resolve(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->record().name, "REC-1") << name;
    }
    // A qualifier that fits neither candidate leaves nothing to choose between, so the answer is
    // null without a new entry, and the count below stays at 1.
    EXPECT_EQ(ix.resolve("WS-A OF NO-SUCH-GROUP"), nullptr);
    EXPECT_EQ(ix.ambiguities.size(), 1u);
    // Looking the name up again assigns an equal list under the same key.
    EXPECT_EQ(ix.resolve("ws-a"), nullptr);
    // The count shows that a plain name is recorded under one key whatever its case: "ws-a" shares
    // the entry of "WS-A". Qualified names behave differently, as the next test shows.
    EXPECT_EQ(ix.ambiguities.size(), 1u);
}

TEST(LayoutIndexResolve, QualifiedNameLeavingTwoFields) {
    auto p = index_program(working_storage("01 REC-1.\n   05 GRP-X.\n      10 WS-A PIC X.\n"
                                           "   05 GRP-Y.\n      10 WS-A PIC X.\n"));
    ProgramLayoutIndex& ix = p->index;
    // The record name does not decide here, because both fields lie in REC-1 under different
    // groups.
    EXPECT_EQ(ix.resolve("WS-A OF REC-1"), nullptr);
    EXPECT_EQ(ambiguity(ix, "WS-A OF REC-1"), (Strings{"REC-1.GRP-X.WS-A", "REC-1.GRP-Y.WS-A"}));
    EXPECT_EQ(ix.resolve(" ws-a of rec-1 "), nullptr);
    // The lookup had outer blanks but the key has none, while its lower case is kept. The two
    // spellings of this qualified name therefore make two entries.
    EXPECT_EQ(ambiguity(ix, "ws-a of rec-1"), (Strings{"REC-1.GRP-X.WS-A", "REC-1.GRP-Y.WS-A"}));
    EXPECT_EQ(path_of(ix.resolve("WS-A OF GRP-Y")), "REC-1.GRP-Y.WS-A");
    EXPECT_EQ(path_of(ix.resolve("WS-A IN GRP-X OF REC-1")), "REC-1.GRP-X.WS-A");
    EXPECT_EQ(path_of(ix.resolve("REC-1.GRP-X.WS-A")), "REC-1.GRP-X.WS-A");
    // Levels may be skipped; the record also satisfies a qualifier.
    EXPECT_EQ(path_of(ix.resolve("GRP-X.WS-A")), "REC-1.GRP-X.WS-A");
    // The two entries are the two spellings of WS-A OF REC-1. The lookups that came down to one
    // field added none.
    EXPECT_EQ(ix.ambiguities.size(), 2u);
}

// A name borne by few fields is matched by a scan of its entries, one borne
// by many through the names of their paths: both give the same answers.
TEST(LayoutIndexResolve, QualifiedNamesOfFewAndOfManyFields) {
    // AMT occurs twice in a record, so it is borne by 4 fields in the first pass and by 80 in the
    // second. Both passes must meet the same expectations.
    for (int records : {2, 40}) {
        std::string entries;
        for (int i = 0; i < records; ++i) {
            const std::string n = std::to_string(i);
            // G and H are sibling groups that both hold AMT, and the group X holds a field of its
            // own name, so a path such as R-1.X.X contains X twice.
            entries += "01 R-" + n + ".\n   05 G.\n      10 AMT PIC 9.\n   05 H.\n      10 AMT PIC 9.\n"
                       "   05 X.\n      10 X PIC 9.\n";
        }
        auto p = index_program(working_storage(entries));
        ProgramLayoutIndex& ix = p->index;
        // Added to the failure messages, since the same lines run for both sizes and the line
        // number would not tell which pass failed.
        const std::string at = " (" + std::to_string(records) + " records)";
        EXPECT_EQ(path_of(ix.resolve("AMT OF R-1 OF H")), "R-1.H.AMT") << at;
        EXPECT_EQ(path_of(ix.resolve("amt in h in r-1")), "R-1.H.AMT") << at;
        EXPECT_EQ(path_of(ix.resolve("R-1.G.AMT")), "R-1.G.AMT") << at;
        EXPECT_EQ(path_of(ix.resolve("X OF X OF R-1")), "R-1.X.X") << at;
        EXPECT_EQ(ix.resolve("AMT OF NOWHERE"), nullptr) << at;
        // The qualifiers must hold together on one path. AMT lies under G and under H, but no path
        // has both, so nothing fits and nothing is recorded.
        EXPECT_EQ(ix.resolve("AMT OF G OF H"), nullptr) << at;
        // Has to stand before the lookups below, which do record entries. The index is built anew
        // in the loop, so the second pass starts empty again.
        EXPECT_TRUE(ix.ambiguities.empty()) << at;

        EXPECT_EQ(ix.resolve("AMT OF R-1"), nullptr) << at;
        EXPECT_EQ(ambiguity(ix, "AMT OF R-1"), (Strings{"R-1.G.AMT", "R-1.H.AMT"})) << at;
        // X OF X fits one field in each record, so without a record name there are as many
        // candidates as records.
        EXPECT_EQ(ix.resolve("X OF X"), nullptr) << at;
        Strings every_x, every_g;
        for (int i = 0; i < records; ++i) {
            every_x.push_back("R-" + std::to_string(i) + ".X.X");
            every_g.push_back("R-" + std::to_string(i) + ".G.AMT");
        }
        // The recorded paths are in text order, not in order of definition: with 40 records R-10
        // comes before R-2. The expected lists are built by number and have to be sorted to match.
        std::sort(every_x.begin(), every_x.end());
        std::sort(every_g.begin(), every_g.end());
        EXPECT_EQ(ambiguity(ix, "X OF X"), every_x) << at;
        EXPECT_EQ(ix.resolve("AMT OF G"), nullptr) << at;
        EXPECT_EQ(ambiguity(ix, "AMT OF G"), every_g) << at;
    }
}

TEST(LayoutIndexResolve, QualifierOrderDoesNotMatter) {
    auto p = index_program(working_storage("01 CUST-REC.\n   05 ADDRESS-G.\n      10 CITY PIC X(20).\n"));
    ProgramLayoutIndex& ix = p->index;
    const ResolvedField* a = ix.resolve("CITY OF CUST-REC OF ADDRESS-G");
    const ResolvedField* b = ix.resolve("CITY OF ADDRESS-G OF CUST-REC");
    // Without this check two null answers would compare equal below and hide a failed lookup.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The field's own name satisfies a qualifier too, so CITY OF CITY is the same field as CITY.
    EXPECT_EQ(ix.resolve("CITY OF CITY"), ix.resolve("CITY"));
    // The OF form is tried first: CUST-REC.ADDRESS-G is then one qualifier.
    EXPECT_EQ(ix.resolve("CITY OF CUST-REC.ADDRESS-G"), nullptr);
    EXPECT_TRUE(ix.ambiguities.empty());
}

TEST(LayoutIndexResolve, TableFieldAndItsConditionName) {
    auto p = index_program(working_storage("01 TBL.\n   05 ITEM-CODE PIC X(3) OCCURS 3 TIMES.\n"
                                           "      88 CODE-VALID VALUE 'ABC'.\n"));
    ProgramLayoutIndex& ix = p->index;
    // A field with OCCURS has several occurrences, and its name alone picks none of them. The
    // answer is null even though one definition exists, and qualifying by the record does not
    // help.
    EXPECT_EQ(ix.resolve("ITEM-CODE"), nullptr);
    // The path is listed once and without subscripts, not three times for the three occurrences.
    EXPECT_EQ(ambiguity(ix, "ITEM-CODE"), Strings{"TBL.ITEM-CODE"});
    EXPECT_EQ(ix.resolve("ITEM-CODE OF TBL"), nullptr);
    EXPECT_EQ(ambiguity(ix, "ITEM-CODE OF TBL"), Strings{"TBL.ITEM-CODE"});
    const ResolvedField* c = ix.resolve("CODE-VALID");
    ASSERT_NE(c, nullptr);
    // The condition name belongs to the same table field, yet it does resolve: it gives the first
    // occurrence, with subscript 1.
    EXPECT_EQ(c->description().subscripts, std::vector<std::int64_t>{1});
}

TEST(LayoutIndexResolve, ConditionNames) {
    auto p = index_program(program("WORKING-STORAGE SECTION.\n"
                                   "01 WS-FLAGS.\n   05 WS-EOF PIC X.\n      88 EOF-FLAG VALUE 'Y'.\n"
                                   "   05 WS-A PIC X.\n      88 TWICE VALUE 'A'.\n"
                                   "   05 WS-B PIC X.\n      88 TWICE VALUE 'B'.\n"
                                   "   05 WS-C PIC X.\n      88 WS-EOF-TOO VALUE 'C'.\n"
                                   "   05 BOTH PIC X.\n"
                                   "01 REC.\n   05 FLD PIC X.\n      88 FLD-ON VALUE 'Y'.\n"
                                   "   05 OTHER PIC X.\n      88 BOTH VALUE 'Y'.\n"
                                   "LINKAGE SECTION.\n"
                                   "01 REC.\n   05 FLD PIC X.\n      88 FLD-ON VALUE 'Y'.\n"));
    ProgramLayoutIndex& ix = p->index;
    EXPECT_EQ(path_of(ix.resolve("EOF-FLAG")), "WS-FLAGS.WS-EOF");
    // The program has no ANY-GROUP. The qualifier of a condition name is not held against the
    // path, so the answer is the same as for EOF-FLAG alone.
    EXPECT_EQ(path_of(ix.resolve("EOF-FLAG OF ANY-GROUP")), "WS-FLAGS.WS-EOF");
    EXPECT_TRUE(ix.ambiguities.empty());

    EXPECT_EQ(ix.resolve("TWICE"), nullptr);
    // The condition name stands under two different fields, so its entry lists the paths of those
    // fields.
    EXPECT_EQ(ambiguity(ix, "TWICE"), (Strings{"WS-FLAGS.WS-A", "WS-FLAGS.WS-B"}));

    EXPECT_EQ(ix.resolve("FLD"), nullptr);
    // FLD is defined in two sections, but both definitions have the path REC.FLD. Equal paths are
    // folded into one text, so an ambiguity may list a single path.
    EXPECT_EQ(ambiguity(ix, "FLD"), Strings{"REC.FLD"});
    const ResolvedField* on = ix.resolve("FLD-ON");
    ASSERT_NE(on, nullptr);
    // For a condition name, two definitions with one path are not ambiguous. The one in
    // WORKING-STORAGE, which stands first in the program, is taken.
    EXPECT_EQ(on->section(), "working_storage");

    // A field name wins over a condition name of the same spelling.
    EXPECT_EQ(path_of(ix.resolve("BOTH")), "WS-FLAGS.BOTH");
}

TEST(LayoutIndexResolve, TextsThatNameNoField) {
    auto p = index_program(working_storage("01 REC.\n   05 ITEM-CODE PIC X OCCURS 3.\n   05 WS-NAME PIC X(10).\n"
                                           "   05 WS-FLAG PIC X.\n"));
    ProgramLayoutIndex& ix = p->index;
    // The three long texts hold about 100,000 characters each: long runs of letters, blanks and
    // periods. A matcher that backtracks over blanks or recurses at each period would become very
    // slow or run out of stack on them.
    const std::string long_name = std::string(50000, 'A') + std::string(50000, ' ') + "B";
    const std::string long_blanks = std::string(50000, ' ') + "X OF" + std::string(50000, ' ') + "REC";
    const std::string long_periods(100000, '.');
    // Subscripts and reference modification are not stripped from a name, so ITEM-CODE(2) does not
    // mean the second occurrence. Bare keywords, lone periods and bytes that are not valid UTF-8
    // must also come back as no field.
    for (const std::string& name : {std::string("ITEM-CODE(2)"), std::string("ITEM-CODE (2)"),
                                    std::string("WS-NAME(1:3)"), std::string("..."), std::string(" . . "),
                                    std::string("10.5"), std::string("OF"), std::string(" OF IN "), long_name,
                                    long_blanks, long_periods, std::string("\xff OF REC"),
                                    std::string("WS-NAME \xc3 IN REC")}) {
        // The message shows at most 40 characters, so that a failure on a long text stays
        // readable.
        EXPECT_EQ(ix.resolve(name), nullptr) << name.substr(0, 40);
        EXPECT_TRUE(ix.fields_under(name).empty()) << name.substr(0, 40);
        EXPECT_EQ(ix.condition_values(name), nullptr) << name.substr(0, 40);
    }
    // ITEM-CODE is a table field, and looking up its plain name would record an entry. The empty
    // map shows that ITEM-CODE(2) was not cut down to that name.
    EXPECT_TRUE(ix.ambiguities.empty());
    EXPECT_EQ(path_of(ix.resolve("WS-FLAG.")), "REC.WS-FLAG");
}

TEST(LayoutIndexResolve, NumericLiteralSplitsAtItsPeriod) {
    // "10.5" reads as the name 5 qualified by 10.
    std::optional<SplitName> split = _split_name("10.5");
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(split);
    // The text after the period is the name and the text before it the qualifier, as in
    // REC.WS-TOTAL. Splitting does not ask whether such a field exists; resolve does, and gives
    // null for "10.5" in the test above.
    EXPECT_EQ(split->base, "5");
    EXPECT_EQ(split->qualifiers, Strings{"10"});
}

// --- records and files --------------------------------------------------------------

TEST(LayoutIndexRecords, RecordNamed) {
    auto one = index_program(working_storage("01 CUST-REC.\n   05 CUST-ID PIC 9.\n   05 CUST-GRP.\n"
                                             "      10 CUST-NAME PIC X.\n"));
    const auto* r = one->index.record_named("  cust-rec ");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "CUST-REC");
    // Neither a field nor a group below level 01 counts as a record.
    EXPECT_EQ(one->index.record_named("CUST-ID"), nullptr);
    EXPECT_EQ(one->index.record_named("CUST-GRP"), nullptr);
    // CUST-GRP exists and is unique, but resolve answers for elementary fields, not groups, and
    // records nothing. The fields of a group are reached through fields_under.
    EXPECT_EQ(one->index.resolve("CUST-GRP"), nullptr);
    EXPECT_TRUE(one->index.ambiguities.empty());

    auto two = index_program(program("WORKING-STORAGE SECTION.\n01 CUST-REC.\n   05 A PIC 9.\n"
                                     "LINKAGE SECTION.\n01 CUST-REC.\n   05 B PIC 9.\n"));
    EXPECT_EQ(two->index.record_named(" cust-rec "), nullptr);
    // Both records have the same name, so the entry puts the section in front to tell them apart.
    // It is sorted, with linkage first although it comes later in the program, and it is found
    // under the text as passed, blanks included.
    EXPECT_EQ(ambiguity(two->index, " cust-rec "), (Strings{"linkage:CUST-REC", "working_storage:CUST-REC"}));
    EXPECT_EQ(two->index.ambiguities.size(), 1u);
}

TEST(LayoutIndexRecords, TwoFileRecordsOfOneNameKeepBothTexts) {
    auto p = index_program(program("FILE SECTION.\nFD F1.\n01 REC PIC X.\nFD F2.\n01 REC PIC X.\n"));
    EXPECT_EQ(p->index.record_named("REC"), nullptr);
    // Both records are in the FILE SECTION, so their texts are equal. They are not folded into one
    // as equal field paths are, and the list still shows that there are two records.
    EXPECT_EQ(ambiguity(p->index, "REC"), (Strings{"file:REC", "file:REC"}));
}

TEST(LayoutIndexRecords, FileLookups) {
    auto p = index_program(program("FILE SECTION.\nFD IN-FILE.\n01 IN-REC PIC X.\n"
                                   "WORKING-STORAGE SECTION.\n01 WS-REC PIC X.\n"));
    ProgramLayoutIndex& ix = p->index;
    // File names match in either case. Two empty lists would also be equal, so the next line pins
    // the content.
    EXPECT_EQ(names_of(ix.records_for_file("in-file")), names_of(ix.records_for_file("IN-FILE")));
    EXPECT_EQ(names_of(ix.records_for_file("in-file")), Strings{"IN-REC"});
    // Unlike field and record names, a file name is not trimmed: one leading blank makes it
    // unknown, for the records and for the facts alike.
    EXPECT_TRUE(ix.records_for_file(" IN-FILE").empty());
    EXPECT_EQ(ix.file_facts(" IN-FILE"), nullptr);
    auto list = ix.records_for_file("IN-FILE");
    // Changes the local list alone. The index must still report one record for the file
    // afterwards.
    list.push_back(list.front());
    EXPECT_EQ(ix.records_for_file("IN-FILE").size(), 1u);
    EXPECT_EQ(names_of(ix.working_storage_records()), Strings{"WS-REC"});
    EXPECT_TRUE(ix.linkage_records().empty());
}

// --- condition values ----------------------------------------------------------------

TEST(LayoutIndexConditionValues, OneConditionAlone) {
    auto p = index_program(working_storage("01 REC.\n   05 WS-EOF PIC X.\n      88 EOF VALUE 'Y'.\n"
                                           "      88 NOT-EOF VALUE 'N'.\n"
                                           "   05 WS-CODE PIC 9.\n      88 LOW-CODE VALUE 1 THRU 3.\n"
                                           "      88 WS-EOF VALUE 9.\n"
                                           "   05 WS-A PIC X.\n      88 TWICE VALUE 'A'.\n"
                                           "   05 WS-B PIC X.\n      88 TWICE VALUE 'B'.\n"));
    // The lookup works on a const index. Even TWICE, which has two paths, gives null and leaves no
    // ambiguity entry, as the last check confirms; resolve would record one.
    const ProgramLayoutIndex& ix = p->index;
    struct Case {
        const char* name;
        // An empty optional means that a null pointer is expected, which is not the same as an
        // empty list of values.
        std::optional<Strings> values;
    };
    // LOW-CODE shows that a range is spelled out: 1 THRU 3 becomes the three values 1, 2 and 3.
    // WS-EOF is a field and also a condition name below WS-CODE; the field wins, so there are no
    // values. A qualifier does not keep EOF from being found.
    for (const Case& c : std::vector<Case>{
             {"EOF", Strings{"Y"}},
             {"not-eof", Strings{"N"}},
             {"EOF OF ANY-GROUP", Strings{"Y"}},
             {"REC.EOF", Strings{"Y"}},
             {"LOW-CODE", Strings{"1", "2", "3"}},
             {"WS-EOF", std::nullopt},  // a field name
             {"WS-CODE", std::nullopt},
             {"TWICE", std::nullopt},  // two paths
             {"NO-SUCH", std::nullopt},
         }) {
        const Strings* v = ix.condition_values(c.name);
        if (c.values) {
            ASSERT_NE(v, nullptr) << c.name;
            EXPECT_EQ(*v, *c.values) << c.name;
        } else {
            EXPECT_EQ(v, nullptr) << c.name;
        }
    }
    EXPECT_TRUE(ix.ambiguities.empty());
}

TEST(LayoutIndexConditionValues, FirstDefinitionOfOnePath) {
    auto p = index_program(program("WORKING-STORAGE SECTION.\n01 REC.\n   05 FLD PIC X.\n      88 FLD-ON VALUE 'W'.\n"
                                   "LINKAGE SECTION.\n01 REC.\n   05 FLD PIC X.\n      88 FLD-ON VALUE 'L'.\n"));
    const Strings* v = p->index.condition_values("FLD-ON");
    ASSERT_NE(v, nullptr);
    // Both definitions have the path REC.FLD, so this counts as one condition. Its values come
    // from the first definition, "W", and are not merged with "L".
    EXPECT_EQ(*v, Strings{"W"});
}

// --- fields under a group -------------------------------------------------------------

TEST(LayoutIndexFieldsUnder, GroupsRecordsAndFields) {
    auto p = index_program(working_storage("01 REC-1.\n   05 HDR.\n      10 H-ID PIC 9.\n"
                                           "   05 LINES-T OCCURS 2.\n      10 L-CODE PIC X.\n      10 L-AMT PIC 9.\n"
                                           "   05 GRP.\n      10 G-A PIC X.\n"
                                           "   05 TRAILER PIC X.\n"
                                           "01 REC-2.\n   05 GRP.\n      10 G-B PIC X.\n"));
    ProgramLayoutIndex& ix = p->index;
    struct Case {
        const char* name;
        Strings fields;
    };
    // A table is expanded occurrence by occurrence: LINES-T gives code and amount of occurrence 1,
    // then both of occurrence 2. A whole record gives its fields in order of definition, an
    // elementary field gives itself, and an unknown name gives an empty list.
    for (const Case& c : std::vector<Case>{
             {"LINES-T", {"REC-1:L-CODE(1)", "REC-1:L-AMT(1)", "REC-1:L-CODE(2)", "REC-1:L-AMT(2)"}},
             {"rec-1",
              {"REC-1:H-ID", "REC-1:L-CODE(1)", "REC-1:L-AMT(1)", "REC-1:L-CODE(2)", "REC-1:L-AMT(2)", "REC-1:G-A",
               "REC-1:TRAILER"}},
             {"GRP OF REC-2", {"REC-2:G-B"}},
             {"REC-1.GRP", {"REC-1:G-A"}},
             {"HDR", {"REC-1:H-ID"}},
             {"TRAILER", {"REC-1:TRAILER"}},
             {"H-ID OF HDR", {"REC-1:H-ID"}},
             {"GRP OF NOWHERE", {}},
             {"NO-SUCH", {}},
         })
        EXPECT_EQ(columns_of(ix.fields_under(c.name)), c.fields) << c.name;
    EXPECT_TRUE(ix.ambiguities.empty());

    EXPECT_TRUE(ix.fields_under("GRP").empty());
    // An empty list may also mean an ambiguous group. The entry lists the group paths, where GRP
    // OF REC-2 above found one group and recorded nothing.
    EXPECT_EQ(ambiguity(ix, "GRP"), (Strings{"REC-1.GRP", "REC-2.GRP"}));
    // A table field answers as resolve does.
    EXPECT_TRUE(ix.fields_under("L-CODE").empty());
    EXPECT_EQ(ambiguity(ix, "L-CODE"), Strings{"REC-1.LINES-T.L-CODE"});
}

TEST(LayoutIndexFieldsUnder, NestedTableGroupInEveryRun) {
    auto p = index_program(working_storage("01 REC.\n   05 OUTER OCCURS 2.\n      10 INNER.\n         15 X PIC X.\n"
                                           "      10 Y PIC X.\n"));
    // INNER has no OCCURS of its own but repeats with OUTER. Its fields are not adjacent in the
    // record, since Y(1) lies between X(1) and X(2), so both runs have to be collected.
    EXPECT_EQ(columns_of(p->index.fields_under("INNER")), (Strings{"REC:X(1)", "REC:X(2)"}));
    EXPECT_EQ(columns_of(p->index.fields_under("OUTER")), (Strings{"REC:X(1)", "REC:Y(1)", "REC:X(2)", "REC:Y(2)"}));
}

TEST(LayoutIndexFieldsUnder, GroupAndFieldOfOneName) {
    auto p = index_program(
        working_storage("01 REC-1.\n   05 DUAL.\n      10 D-A PIC X.\n01 REC-2.\n   05 DUAL PIC X.\n"));
    ProgramLayoutIndex& ix = p->index;
    EXPECT_TRUE(ix.fields_under("DUAL").empty());
    // A group in one record and an elementary field in the other compete for the same name, and
    // neither kind wins over the other.
    EXPECT_EQ(ambiguity(ix, "DUAL"), (Strings{"REC-1.DUAL", "REC-2.DUAL"}));
    // Once qualified, the group gives the fields below it and the elementary field gives itself.
    EXPECT_EQ(columns_of(ix.fields_under("DUAL OF REC-1")), Strings{"REC-1:D-A"});
    EXPECT_EQ(columns_of(ix.fields_under("DUAL OF REC-2")), Strings{"REC-2:DUAL"});
}

}  // namespace
