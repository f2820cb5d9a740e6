// Building the layout index: sections, records, field and condition-name
// maps, and the file facts merged from SELECT and FD/SD entries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/errors.h"
#include "records/layout_index.h"
#include "records/layout_index_test_util.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"

namespace {

using namespace trellan::records;
using namespace layout_index_test;
using trellan::models::CobolDataItem;
using trellan::models::CobolDivision;
using trellan::models::CobolProgram;
using trellan::models::CobolSection;
using trellan::models::SourceLocation;
using trellan::platform::Json;
using Strings = std::vector<std::string>;

// The dotted paths of the entries of one _name_index key.
Strings name_paths(const ProgramLayoutIndex& index, const std::string& key) {
    // Reads the map directly, without the case folding of the lookup methods, so `key` must be in
    // upper case. A key that is not there gives an empty list, and the comparison in the test then
    // shows what was expected.
    Strings out;
    auto it = index._name_index().find(key);
    if (it == index._name_index().end()) return out;
    // The index's own order is kept, because the tests check it. An entry reads like
    // ITEM-CODE(2)@working_storage:TBL: column, section key, record name.
    for (const ResolvedField* f : it->second)
        out.push_back(f->description().column + "@" + f->section() + ":" + f->record().name);
    return out;
}

// The owner paths of the entries of one _condition_index key.
Strings condition_owners(const ProgramLayoutIndex& index, const std::string& key) {
    // As in name_paths, the key is upper case and an unknown one gives an empty list.
    Strings out;
    auto it = index._condition_index().find(key);
    if (it == index._condition_index().end()) return out;
    for (const auto& e : it->second) out.push_back(e.field->description().column);
    return out;
}

// The sections are a sequence of pairs in a fixed order, not a map, hence the walk. The four keys
// exist even in an empty index, so an unknown key is a mistake in the test and is reported as a
// failure, not returned as an empty list.
Strings section_names(const ProgramLayoutIndex& index, const std::string& key) {
    for (const auto& [k, records] : index._section_records())
        if (k == key) return names_of(records);
    ADD_FAILURE() << "no section key " << key;
    return {};
}

// Gives section:record pairs in index order. The key is upper case, but the names in the result
// keep the spelling of the source, as in linkage:cust-rec.
Strings records_by_name(const ProgramLayoutIndex& index, const std::string& key) {
    Strings out;
    auto it = index._records_by_name().find(key);
    if (it == index._records_by_name().end()) return out;
    for (const auto& [section, record] : it->second) out.push_back(section + ":" + record->name);
    return out;
}

// One source program and the checks to run on its index. `name` is used unchanged as the test's
// name, so it may hold only letters, digits and underscores.
struct BuildCase {
    const char* name;
    std::string source;
    std::function<void(const ProgramLayoutIndex&)> check;
};

class Building : public ::testing::TestWithParam<BuildCase> {};

TEST_P(Building, Indexes) {
    // `p` holds both the parse result and the index built from it. The index refers to the tree
    // and does not own a copy, as the pointer comparison below shows, so the two have to live
    // together.
    auto p = index_program(GetParam().source);
    ASSERT_TRUE(p->result.ast);
    EXPECT_EQ(p->index.ast(), p->result.ast.get());
    // A failed ASSERT inside a check leaves only that lambda, not this test body. Nothing may
    // follow here that relies on the check having passed.
    GetParam().check(p->index);
}

// In these sources the first argument of program() is the DATA DIVISION text and the second the
// SELECT entries; working_storage() takes the entries of that one section. Each check looks at the
// maps themselves, so their keys are written in upper case.
const std::vector<BuildCase> kBuildCases = {
    {"NoDataDivision",
     program("", "    SELECT IN-FILE ASSIGN TO 'in.dat'."),
     [](const ProgramLayoutIndex& ix) {
         // The section keys are present even without a DATA DIVISION; only their record lists are
         // empty.
         ASSERT_EQ(ix._section_records().size(), 4u);
         const Strings keys = {"file", "working_storage", "local_storage", "linkage"};
         for (std::size_t i = 0; i < 4; ++i) {
             EXPECT_EQ(ix._section_records()[i].first, keys[i]);
             EXPECT_TRUE(ix._section_records()[i].second.empty());
         }
         EXPECT_TRUE(ix._name_index().empty());
         EXPECT_TRUE(ix._condition_index().empty());
         EXPECT_TRUE(ix._records_by_name().empty());
         EXPECT_TRUE(ix._records_by_file().empty());
         // The SELECT alone is enough for an entry in the file facts, and the missing FD is
         // reported as well.
         ASSERT_EQ(ix._file_facts().size(), 1u);
         EXPECT_EQ(ix.unresolved, Strings{"file 'IN-FILE' has a SELECT but no matching FD/SD record"});
     }},
    {"Level77AfterGroupIsARecord",
     working_storage("01 WS-GRP.\n   05 WS-A PIC X.\n77 WS-COUNT PIC 9(4).\n"),
     [](const ProgramLayoutIndex& ix) {
         // Level 77 ends the open group: WS-COUNT becomes a record of its own, not a child of
         // WS-GRP. Being elementary, it is also its own field, hence WS-COUNT on both sides of the
         // path below.
         EXPECT_EQ(section_names(ix, "working_storage"), (Strings{"WS-GRP", "WS-COUNT"}));
         EXPECT_EQ(records_by_name(ix, "WS-COUNT"), Strings{"working_storage:WS-COUNT"});
         EXPECT_EQ(name_paths(ix, "WS-COUNT"), Strings{"WS-COUNT@working_storage:WS-COUNT"});
         EXPECT_EQ(name_paths(ix, "WS-A"), Strings{"WS-A@working_storage:WS-GRP"});
         EXPECT_TRUE(ix.unresolved.empty());
     }},
    {"WorkingStorageBeforeLinkageUnderOneKey",
     program("WORKING-STORAGE SECTION.\n01 CUST-REC.\n   05 CUST-ID PIC 9(5).\n"
             "LINKAGE SECTION.\n01 cust-rec.\n   05 cust-id PIC 9(5).\n"),
     [](const ProgramLayoutIndex& ix) {
         // Names that differ only in case share a key. The working-storage entry comes first, and
         // each keeps its own spelling.
         EXPECT_EQ(records_by_name(ix, "CUST-REC"), (Strings{"working_storage:CUST-REC", "linkage:cust-rec"}));
         EXPECT_EQ(name_paths(ix, "CUST-ID"),
                   (Strings{"CUST-ID@working_storage:CUST-REC", "cust-id@linkage:cust-rec"}));
         EXPECT_EQ(names_of(ix.linkage_records()), Strings{"cust-rec"});
     }},
    {"OneNameInTwoRecords",
     working_storage("01 REC-1.\n   05 WS-A PIC X.\n01 REC-2.\n   05 WS-A PIC 9.\n"),
     [](const ProgramLayoutIndex& ix) {
         // Both fields stay under the key in source order; the second declaration does not replace
         // the first, though their pictures differ.
         EXPECT_EQ(name_paths(ix, "WS-A"), (Strings{"WS-A@working_storage:REC-1", "WS-A@working_storage:REC-2"}));
     }},
    {"TableFieldConditionMapsToFirstOccurrence",
     working_storage("01 TBL.\n   05 ITEM-CODE PIC X(3) OCCURS 3 TIMES.\n      88 CODE-VALID VALUE 'ABC'.\n"),
     [](const ProgramLayoutIndex& ix) {
         // A table field has one entry for each occurrence, numbered from 1. Its condition-name
         // does not follow suit: it is registered once, against occurrence 1.
         EXPECT_EQ(name_paths(ix, "ITEM-CODE"),
                   (Strings{"ITEM-CODE(1)@working_storage:TBL", "ITEM-CODE(2)@working_storage:TBL",
                            "ITEM-CODE(3)@working_storage:TBL"}));
         EXPECT_EQ(condition_owners(ix, "CODE-VALID"), Strings{"ITEM-CODE(1)"});
     }},
    {"ConditionUnderGroupNotRegistered",
     working_storage("01 REC.\n   05 GRP.\n      88 GRP-ON VALUE 'Y'.\n      10 FLD PIC X.\n"),
     [](const ProgramLayoutIndex& ix) {
         // GRP-ON belongs to a group, which has no field entry of its own that could own the
         // condition. The elementary item below the group is indexed as usual.
         EXPECT_TRUE(ix._condition_index().empty());
         EXPECT_EQ(name_paths(ix, "FLD"), Strings{"FLD@working_storage:REC"});
     }},
    {"ElementaryRecordWithCondition",
     working_storage("01 WS-FLAG PIC X.\n   88 FLAG-ON VALUE 'Y'.\n"),
     [](const ProgramLayoutIndex& ix) {
         ASSERT_EQ(ix._name_index().at("WS-FLAG").size(), 1u);
         EXPECT_EQ(ix._name_index().at("WS-FLAG")[0]->description().qualified_name(), "WS-FLAG");
         EXPECT_EQ(condition_owners(ix, "FLAG-ON"), Strings{"WS-FLAG"});
         // Compares pointers: the condition refers to the very entry held by the name index, not
         // to an equal copy. Callers may therefore compare resolved fields by address.
         EXPECT_EQ(ix._condition_index().at("FLAG-ON")[0].field, ix._name_index().at("WS-FLAG")[0]);
     }},
    {"FillerAndRedefinesIndexed",
     working_storage("01 REC.\n   05 FILLER PIC X.\n   05 WS-A PIC X(4).\n   05 WS-B REDEFINES WS-A PIC 9(4).\n"
                     "   05 FILLER PIC X.\n"),
     [](const ProgramLayoutIndex& ix) {
         // FILLER items are kept like named ones and pile up under one key, so that key can hold
         // many unrelated fields.
         EXPECT_EQ(ix._name_index().at("FILLER").size(), 2u);
         ASSERT_EQ(ix._name_index().at("WS-B").size(), 1u);
         EXPECT_EQ(ix._name_index().at("WS-B")[0]->description().redefines, "WS-A");
     }},
    {"Level66IsNoRecord",
     working_storage("01 REC.\n   05 WS-A PIC X.\n   05 WS-B PIC X.\n66 WS-AB RENAMES WS-A THRU WS-B.\n"),
     [](const ProgramLayoutIndex& ix) {
         // RENAMES describes storage that already belongs to REC. WS-AB therefore appears neither
         // among the records nor among the fields.
         EXPECT_EQ(section_names(ix, "working_storage"), Strings{"REC"});
         EXPECT_FALSE(ix._records_by_name().count("WS-AB"));
         EXPECT_FALSE(ix._name_index().count("WS-AB"));
     }},
    {"FileNamesDifferingInCaseShareOneList",
     program("FILE SECTION.\nFD in-file.\n01 REC-A PIC X(10).\nFD IN-FILE.\n01 REC-B PIC X(20).\n"),
     [](const ProgramLayoutIndex& ix) {
         // The two FD entries collapse into one upper-case file key, and their records are joined
         // in source order.
         EXPECT_EQ(sorted_keys(ix._records_by_file()), Strings{"IN-FILE"});
         EXPECT_EQ(names_of(ix._records_by_file().at("IN-FILE")), (Strings{"REC-A", "REC-B"}));
         EXPECT_EQ(section_names(ix, "file"), (Strings{"REC-A", "REC-B"}));
         EXPECT_TRUE(ix.unresolved.empty());
     }},
};

INSTANTIATE_TEST_SUITE_P(LayoutIndex, Building, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- hand-built trees ---------------------------------------------------------------

// A program with a DATA division of one FILE SECTION, whose records the
// caller adds.
struct FileProgram {
    std::unique_ptr<CobolProgram> program = std::make_unique<CobolProgram>("T", SourceLocation(1, 1));
    // Borrowed from `program`, which owns the whole tree. It is valid as long as that tree lives.
    CobolSection* file = nullptr;

    FileProgram() {
        auto* data = program->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(2, 1)));
        file = data->add_section(std::make_unique<CobolSection>("FILE", SourceLocation(3, 1)));
    }
    // Adds a level-01 record with one elementary child, named after it with -X appended. No file
    // name is attached: a test that wants the record tied to an FD sets the fd_file_name metadata
    // on the pointer returned, which the tree still owns.
    CobolDataItem* record(const std::string& name) {
        auto* r = file->add_data_item(std::make_unique<CobolDataItem>(name, 1, SourceLocation(4, 1)));
        auto* f = r->add_child(std::make_unique<CobolDataItem>(name + "-X", 5, SourceLocation(5, 1)));
        // The picture makes the child an elementary item, so the record has a field to index.
        f->set_picture_clause(std::make_unique<trellan::models::PictureClause>("X", SourceLocation(5, 1)));
        return r;
    }
};

// A missing file name and an empty one must be treated alike. The record loses only its place in
// the file maps and is still found by section, by name and through its field.
TEST(LayoutIndexBuild, FileSectionRecordWithoutFileName) {
    for (const char* fd_name : {"<absent>", ""}) {
        FileProgram fp;
        CobolDataItem* r = fp.record("Orphan-Rec");
        // The marker <absent> stands for not setting the metadata at all; the empty string is
        // really stored.
        if (std::string(fd_name) != "<absent>") r->set_metadata("fd_file_name", fd_name);
        ProgramLayoutIndex ix = ProgramLayoutIndex::build(*fp.program);
        EXPECT_EQ(ix.unresolved, Strings{"FILE SECTION record 'Orphan-Rec' has no associated FD/SD"}) << fd_name;
        EXPECT_EQ(section_names(ix, "file"), Strings{"Orphan-Rec"});
        EXPECT_EQ(records_by_name(ix, "ORPHAN-REC"), Strings{"file:Orphan-Rec"});
        EXPECT_EQ(name_paths(ix, "ORPHAN-REC-X"), Strings{"Orphan-Rec-X@file:Orphan-Rec"});
        EXPECT_TRUE(ix._records_by_file().empty());
        EXPECT_TRUE(ix._file_facts().empty());
    }
}

TEST(LayoutIndexBuild, ResolvedFieldsCompareByValue) {
    CobolDataItem rec_a("REC", 1, SourceLocation(1, 1));
    CobolDataItem rec_b("REC", 1, SourceLocation(1, 1));
    const FieldSpec description{.name = "F", .path = {"REC", "F"}, .column = "F", .level = 5};
    const FieldSpec same = description;
    FieldSpec other = description;
    // One differing member is enough to make two fields unequal; `same` is an untouched copy and
    // must compare equal.
    other.size = 3;
    EXPECT_EQ(ResolvedField(description, "linkage", rec_a), ResolvedField(same, "linkage", rec_a));
    EXPECT_NE(ResolvedField(description, "linkage", rec_a), ResolvedField(other, "linkage", rec_a));
    EXPECT_NE(ResolvedField(description, "linkage", rec_a), ResolvedField(description, "working_storage", rec_a));
    // Records are tree nodes: the same record, not an equal-looking one.
    EXPECT_NE(ResolvedField(description, "linkage", rec_a), ResolvedField(description, "linkage", rec_b));
}

// A default-constructed index answers lookups with null or an empty list and does not throw, so
// callers can query it before anything has been built. Its four section lists are already there.
TEST(LayoutIndexBuild, EmptyIndex) {
    ProgramLayoutIndex ix;
    EXPECT_EQ(ix.ast(), nullptr);
    EXPECT_EQ(ix._section_records().size(), 4u);
    EXPECT_EQ(ix.resolve("X"), nullptr);
    EXPECT_EQ(ix.record_named("X"), nullptr);
    EXPECT_TRUE(ix.records_for_file("X").empty());
    EXPECT_EQ(ix.file_facts("X"), nullptr);
    EXPECT_TRUE(ix.linkage_records().empty());
    EXPECT_TRUE(ix.ambiguities.empty());
}

TEST(LayoutIndexBuild, RecordPastTheFieldCapPropagates) {
    // 1,000 occurrences of 1,000: past the cap on the fields of one record.
    trellan::parsers::ParserOptions options;
    // The sources start in column 1, which fixed-format COBOL reserves for sequence numbers.
    options.free_form = true;
    const auto result = trellan::parsers::parse_cobol(
        working_storage("01 REC.\n   05 ROW-E OCCURS 1000 TIMES.\n      10 CELL PIC X OCCURS 1000 TIMES.\n"), options);
    ASSERT_TRUE(result.ast);
    // Parsing is kept outside the macro, so only the build can satisfy it. The error has to reach
    // the caller; an index with part of the fields would make later lookups wrong without a sign
    // of it.
    EXPECT_THROW(ProgramLayoutIndex::build(*result.ast), LayoutError);
}

// Every record shares the name COMMON, so one key holds 10,000 entries while the F names stay
// unique. F9999 resolves by itself; COMMON needs OF R4321 to pick the one entry out of that list.
TEST(LayoutIndexBuild, TenThousandRecords) {
    std::string entries;
    for (int i = 0; i < 10000; ++i)
        entries += "01 R" + std::to_string(i) + ".\n   05 F" + std::to_string(i) + " PIC X.\n   05 COMMON PIC 9.\n";
    auto p = index_program(working_storage(entries));
    EXPECT_EQ(p->index.working_storage_records().size(), 10000u);
    EXPECT_EQ(p->index._records_by_name().size(), 10000u);
    EXPECT_EQ(p->index._name_index().at("COMMON").size(), 10000u);
    EXPECT_EQ(path_of(p->index.resolve("F9999")), "R9999.F9999");
    EXPECT_EQ(path_of(p->index.resolve("COMMON OF R4321")), "R4321.COMMON");
}

// Each file has both its SELECT and its FD, so nothing may be left unresolved. The last file is
// looked up in lower case to show that the match ignores case at this size too.
TEST(LayoutIndexBuild, ThousandFileDescriptions) {
    std::string selects, fds;
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        selects += "    SELECT FILE-" + n + " ASSIGN TO 'f" + n + ".dat'.\n";
        fds += "FD FILE-" + n + ".\n01 REC-" + n + " PIC X(" + std::to_string(i + 1) + ").\n";
    }
    auto p = index_program(program("FILE SECTION.\n" + fds, selects));
    EXPECT_EQ(p->index._file_facts().size(), 1000u);
    EXPECT_TRUE(p->index.unresolved.empty());
    ASSERT_NE(p->index.record_for_file("file-999"), nullptr);
    EXPECT_EQ(p->index.record_for_file("file-999")->name, "REC-999");
}

// Built by hand, so the depth comes from add_child and not from level numbers, which simply cycle
// from 2 to 41. A walk that recursed once per level would need over 10,000 nested calls for this
// record.
TEST(LayoutIndexBuild, TenThousandLevelsDeep) {
    FileProgram fp;  // its FILE SECTION is not used
    auto* data = fp.program->get_division("DATA");
    auto* ws = data->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", SourceLocation(6, 1)));
    CobolDataItem* item = ws->add_data_item(std::make_unique<CobolDataItem>("DEEP-REC", 1, SourceLocation(7, 1)));
    for (int i = 0; i < 10000; ++i) {
        // `item` moves down to the new group each time, so every group is the only child of the
        // one before it.
        item = item->add_child(
            std::make_unique<CobolDataItem>("G-" + std::to_string(i), 2 + i % 40, SourceLocation(8, 1)));
    }
    CobolDataItem* leaf = item->add_child(std::make_unique<CobolDataItem>("LEAF", 49, SourceLocation(9, 1)));
    leaf->set_picture_clause(std::make_unique<trellan::models::PictureClause>("X", SourceLocation(9, 1)));
    auto condition = std::make_unique<trellan::models::ConditionNameItem>("LEAF-ON", SourceLocation(9, 1));
    // Added with its quotes, as a literal is written in source; condition_values below is expected
    // to return the bare Y.
    condition->add_value("'Y'");
    leaf->add_child(std::move(condition));

    ProgramLayoutIndex ix = ProgramLayoutIndex::build(*fp.program);
    const ResolvedField* f = ix.resolve("LEAF OF G-0 OF DEEP-REC");
    ASSERT_NE(f, nullptr);
    // DEEP-REC, the 10,000 groups and LEAF make 10,002 names. The qualified lookup above skips all
    // the groups but G-0, as COBOL allows.
    EXPECT_EQ(f->description().path.size(), 10002u);
    // A condition-name resolves to the field that owns it, here the same pointer.
    EXPECT_EQ(ix.resolve("LEAF-ON"), f);
    ASSERT_NE(ix.condition_values("LEAF-ON"), nullptr);
    EXPECT_EQ(*ix.condition_values("LEAF-ON"), Strings{"Y"});
    // The outermost and the innermost group give the same answer, because only elementary items
    // count as fields and there is just one below either.
    EXPECT_EQ(ix.fields_under("G-0"), std::vector<const ResolvedField*>{f});
    EXPECT_EQ(ix.fields_under("G-9999 OF DEEP-REC"), std::vector<const ResolvedField*>{f});
}

// --- file facts ---------------------------------------------------------------------

struct RecordSizeCase {
    // `contains` is the single fixed size, `min` and `max` the bounds of a range. In these cases a
    // fixed size and a range do not occur together.
    const char* name;
    Json record;  // the "record" entry of the FD clauses; null: no entry
    std::optional<std::int64_t> contains, min, max;
};

class RecordSize : public ::testing::TestWithParam<RecordSizeCase> {};

TEST_P(RecordSize, FollowsTheRecordEntry) {
    const RecordSizeCase& c = GetParam();
    FileProgram fp;
    CobolDataItem* r = fp.record("REC");
    r->set_metadata("fd_file_name", "F");
    Json clauses = Json::object();
    if (!c.record.is_null()) clauses["record"] = c.record;
    // Set in every case, so the clauses object is not empty even without a record entry, and the
    // other facts can be seen to survive whatever the record entry holds.
    clauses["recording_mode"] = "F";
    r->set_metadata("fd_clauses", clauses);
    ProgramLayoutIndex ix = ProgramLayoutIndex::build(*fp.program);
    // Stored as F and looked up as f: file names are matched without regard to case.
    const FileFacts* facts = ix.file_facts("f");
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->record_contains, c.contains);
    EXPECT_EQ(facts->record_contains_min, c.min);
    EXPECT_EQ(facts->record_contains_max, c.max);
    EXPECT_EQ(facts->recording_mode, "F");
    EXPECT_EQ(facts->record_type, "FD");
}

const Json kNull = nullptr;
// Without a minimum, the maximum is a fixed size: null and 80 give record_contains 80 and no
// bounds. With a minimum the pair becomes a range, 80 and 120, and record_contains stays empty; a
// varying record with 10 and 200 is handled the same way. A missing entry, an empty one and one
// whose sizes are null all leave the three facts unset.
INSTANTIATE_TEST_SUITE_P(
    LayoutIndex, RecordSize,
    ::testing::Values(
        RecordSizeCase{"Absent", nullptr, std::nullopt, std::nullopt, std::nullopt},
        RecordSizeCase{"Empty", Json::object(), std::nullopt, std::nullopt, std::nullopt},
        RecordSizeCase{"Fixed", Json{{"varying", false}, {"min", kNull}, {"max", 80}}, 80, std::nullopt, std::nullopt},
        RecordSizeCase{"Range", Json{{"varying", false}, {"min", 80}, {"max", 120}}, std::nullopt, 80, 120},
        RecordSizeCase{"Varying", Json{{"varying", true}, {"min", 10}, {"max", 200}}, std::nullopt, 10, 200},
        RecordSizeCase{"VaryingNoSizes", Json{{"varying", true}, {"min", kNull}, {"max", kNull}}, std::nullopt,
                       std::nullopt, std::nullopt},
        RecordSizeCase{"NoSizes", Json{{"varying", false}, {"min", kNull}, {"max", kNull}}, std::nullopt, std::nullopt,
                       std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The same mapping as in RecordSize, but starting from source text, so it also ties the parser's
// record entry to what the index reads from it.
TEST(LayoutIndexFileFacts, RecordClausesAsParsed) {
    auto p = index_program(program("FILE SECTION.\n"
                                   "FD FIXED-FILE RECORD CONTAINS 80 CHARACTERS.\n01 FIXED-REC PIC X(80).\n"
                                   "FD RANGE-FILE RECORD CONTAINS 80 TO 120 CHARACTERS.\n01 RANGE-REC PIC X(120).\n"
                                   "FD VAR-FILE RECORD IS VARYING IN SIZE FROM 10 TO 200 CHARACTERS.\n"
                                   "01 VAR-REC PIC X(200).\n"));
    const FileFacts* fixed = p->index.file_facts("FIXED-FILE");
    const FileFacts* range = p->index.file_facts("RANGE-FILE");
    const FileFacts* var = p->index.file_facts("VAR-FILE");
    // One fatal check for the three pointers, since all of them are dereferenced below.
    ASSERT_TRUE(fixed && range && var);
    EXPECT_EQ(fixed->record_contains, 80);
    EXPECT_EQ(fixed->record_contains_min, std::nullopt);
    EXPECT_EQ(range->record_contains, std::nullopt);
    EXPECT_EQ(range->record_contains_min, 80);
    EXPECT_EQ(range->record_contains_max, 120);
    EXPECT_EQ(var->record_contains_min, 10);
    EXPECT_EQ(var->record_contains_max, 200);
}

// The SELECT entries are written Z before A, so the ascending order of keys and messages can come
// only from the index, not from the source.
TEST(LayoutIndexFileFacts, NamesAndMessagesInAscendingOrder) {
    auto p = index_program(program("", "    SELECT ZFILE ASSIGN TO 'z'.\n    SELECT AFILE ASSIGN TO 'a'."));
    EXPECT_EQ(p->index.unresolved, (Strings{"file 'AFILE' has a SELECT but no matching FD/SD record",
                                            "file 'ZFILE' has a SELECT but no matching FD/SD record"}));
    Strings keys;
    for (const auto& [k, v] : p->index._file_facts()) keys.push_back(k);
    EXPECT_EQ(keys, (Strings{"AFILE", "ZFILE"}));
    const FileFacts* a = p->index.file_facts("afile");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->assign_to.value_or("(none)"), "\"a\"");  // the literal as the SELECT model keeps it
    // Compares the whole value: each fact not named here must still be at its default, so a SELECT
    // alone may not fill in anything that belongs to an FD. assign_to is taken from `a` because
    // the line above has already checked it.
    EXPECT_EQ(*a, (FileFacts{.file_name = "AFILE", .assign_to = a->assign_to}));
}

// The SELECT writes cust-file and the FD CUST-FILE, yet both feed one entry. Organization, access,
// key, status and the optional flag come from the SELECT; record size, recording mode and record
// names come from the FD.
TEST(LayoutIndexFileFacts, SelectAndFdMerged) {
    auto p = index_program(program("FILE SECTION.\nFD CUST-FILE RECORD CONTAINS 80 CHARACTERS RECORDING MODE IS F.\n"
                                   "01 CUST-REC PIC X(80).\n"
                                   "WORKING-STORAGE SECTION.\n01 WS-STATUS PIC XX.\n",
                                   "    SELECT OPTIONAL cust-file ASSIGN TO 'cust.dat'\n"
                                   "        ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC\n"
                                   "        RECORD KEY IS CUST-KEY\n"
                                   "        FILE STATUS IS WS-STATUS."));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(p->index.unresolved.empty()) << p->index.unresolved.front();
    const FileFacts* f = p->index.file_facts("CUST-FILE");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->file_name, "CUST-FILE");
    EXPECT_EQ(f->organization, "INDEXED");
    EXPECT_EQ(f->access_mode, "DYNAMIC");
    EXPECT_EQ(f->record_key, "CUST-KEY");
    EXPECT_EQ(f->file_status_field, "WS-STATUS");
    EXPECT_TRUE(f->is_optional);
    EXPECT_TRUE(f->alternate_keys.empty());
    EXPECT_EQ(f->record_contains, 80);
    EXPECT_EQ(f->recording_mode, "F");
    EXPECT_EQ(f->record_names, Strings{"CUST-REC"});
    EXPECT_EQ(f->record_type, "FD");
}

// Two SELECT entries for one file are not combined or rejected: the organization of the second,
// RELATIVE, is the one that remains.
TEST(LayoutIndexFileFacts, LaterSelectReplacesEarlier) {
    auto p = index_program(program("FILE SECTION.\nFD IN-FILE.\n01 IN-REC PIC X.\n",
                                   "    SELECT IN-FILE ASSIGN TO 'a' ORGANIZATION IS SEQUENTIAL.\n"
                                   "    SELECT IN-FILE ASSIGN TO 'b' ORGANIZATION IS RELATIVE."));
    ASSERT_NE(p->index.file_facts("IN-FILE"), nullptr);
    EXPECT_EQ(p->index.file_facts("IN-FILE")->organization, "RELATIVE");
}

// The reverse of a SELECT without an FD, and not reported: a file known only from its FD is no
// unresolved entry. The comparison leaves record_type out, so the default of FileFacts has to
// equal what an FD produces.
TEST(LayoutIndexFileFacts, FdOnly) {
    auto p = index_program(program("FILE SECTION.\nFD OUT-FILE.\n01 OUT-REC PIC X(10).\n"));
    const FileFacts* f = p->index.file_facts("OUT-FILE");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(*f, (FileFacts{.file_name = "OUT-FILE", .record_names = {"OUT-REC"}}));
    EXPECT_TRUE(p->index.unresolved.empty());
}

// An SD is indexed like an FD apart from its record_type. With several records, record_for_file
// returns the first in source order, while records_for_file returns them all.
TEST(LayoutIndexFileFacts, SortFileWithTwoRecords) {
    auto p = index_program(program("FILE SECTION.\nSD SORT-FILE.\n01 SORT-A PIC X(10).\n01 SORT-B PIC X(20).\n",
                                   "    SELECT SORT-FILE ASSIGN TO 'sortwork'."));
    const FileFacts* f = p->index.file_facts("SORT-FILE");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->record_type, "SD");
    EXPECT_EQ(f->record_names, (Strings{"SORT-A", "SORT-B"}));
    EXPECT_EQ(names_of(p->index.records_for_file("sort-file")), (Strings{"SORT-A", "SORT-B"}));
    EXPECT_EQ(p->index.record_for_file("SORT-FILE")->name, "SORT-A");
}

TEST(LayoutIndexFileFacts, AlternateKeysInClauseOrder) {
    auto p = index_program(program("FILE SECTION.\nFD IDX-FILE.\n01 IDX-REC.\n   05 K1 PIC X.\n   05 K2 PIC X.\n"
                                   "   05 K3 PIC X.\n",
                                   "    SELECT IDX-FILE ASSIGN TO 'idx' ORGANIZATION IS INDEXED\n"
                                   "        RECORD KEY IS K1\n"
                                   "        ALTERNATE RECORD KEY IS K2 WITH DUPLICATES\n"
                                   "        ALTERNATE RECORD KEY IS K3."));
    const FileFacts* f = p->index.file_facts("IDX-FILE");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->alternate_keys.size(), 2u);
    // The JSON objects are compared whole, so the password member must be present and null, not
    // left out.
    EXPECT_EQ(f->alternate_keys[0], (Json{{"key", "K2"}, {"duplicates_allowed", true}, {"password", nullptr}}));
    EXPECT_EQ(f->alternate_keys[1], (Json{{"key", "K3"}, {"duplicates_allowed", false}, {"password", nullptr}}));
}

// Separates a file without records from an unknown one. IN-FILE has facts with an empty record
// list, NEVER-SEEN has none; the record lookups return null or an empty list for IN-FILE, so only
// file_facts can tell that the file exists.
TEST(LayoutIndexFileFacts, SelectWithoutFileDescriptionsLookups) {
    auto p = index_program(program("WORKING-STORAGE SECTION.\n01 X PIC X.\n", "    SELECT IN-FILE ASSIGN TO 'a'."));
    EXPECT_EQ(p->index.record_for_file("IN-FILE"), nullptr);
    EXPECT_TRUE(p->index.records_for_file("IN-FILE").empty());
    ASSERT_NE(p->index.file_facts("in-file"), nullptr);
    EXPECT_TRUE(p->index.file_facts("in-file")->record_names.empty());
    EXPECT_EQ(p->index.file_facts("NEVER-SEEN"), nullptr);
}

}  // namespace
