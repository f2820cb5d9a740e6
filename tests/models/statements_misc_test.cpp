// SELECT, the simple verbs, COPY, XML/JSON, USE, SORT, MERGE, RELEASE,
// RETURN, INVOKE, ALLOCATE and FREE nodes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/statements/misc.h"

namespace trellan::models::statements {
namespace {

using Strings = std::vector<std::string>;

// Lists the member names in iteration order, so comparing the result with a Strings value checks
// the order of the keys as well as their presence. It relies on Json keeping insertion order,
// since the expected lists are not alphabetical.
Strings keys_of(const Json& d) {
    Strings out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

// The members that open each document in the fresh-node test, in this order. A class's own keys
// are appended to a copy of this list, so a new common member has to be added here at its exact
// place.
const Strings kBaseKeys = {"node_type", "statement_type", "location", "operands"};

// One row of the fresh-node test. It carries a factory instead of a finished node because test
// parameters are copied and a unique_ptr cannot be; the node is then built inside the test that
// uses it.
struct FreshCase {
    std::string class_name;
    std::string statement_type;
    std::function<std::unique_ptr<CobolStatement>()> make;
    Json own;  // own keys in order with their first values
};

// Gives a factory for any class that can be built from a location alone. The fixed location (10,
// 12) is the one the test looks for in the document, so the two have to change together.
// XmlJsonStatement also needs a verb and an action, which is why its row has a lambda of its own.
template <class T>
std::function<std::unique_ptr<CobolStatement>()> maker() {
    return [] { return std::make_unique<T>(SourceLocation(10, 12)); };
}

// The order of members in each row matters, as the test compares key order. A class with no
// members of its own has an empty object, which makes the loops over own run zero times. RETURN
// lists no clause keys, because an unset clause adds none to the document.
std::vector<FreshCase> fresh_cases() {
    return {
        {"SelectStatement", "SELECT", maker<SelectStatement>(),
         Json{{"file_name", nullptr}, {"is_optional", false}, {"assign_to", nullptr},
              {"assign_device_type", nullptr}, {"assign_external_name", nullptr},
              {"organization", nullptr}, {"access_mode", nullptr}, {"record_key", nullptr},
              {"record_key_source", nullptr}, {"alternate_keys", Json::array()},
              {"file_status", nullptr}, {"file_status_vsam", nullptr}, {"relative_key", nullptr},
              {"reserve_areas", nullptr}, {"padding_character", nullptr},
              {"record_delimiter", nullptr}, {"password", nullptr}, {"lock_mode", nullptr},
              {"lock_on", nullptr}, {"lock_with_rollback", false}, {"sharing_mode", nullptr}}},
        {"ContinueStatement", "CONTINUE", maker<ContinueStatement>(), Json::object()},
        {"EjectStatement", "EJECT", maker<EjectStatement>(), Json::object()},
        {"ExitStatement", "EXIT", maker<ExitStatement>(), Json{{"exit_type", nullptr}}},
        {"GobackStatement", "GOBACK", maker<GobackStatement>(), Json{{"returning_value", nullptr}}},
        {"CancelStatement", "CANCEL", maker<CancelStatement>(), Json{{"program_names", Json::array()}}},
        {"AlterStatement", "ALTER", maker<AlterStatement>(), Json{{"alterations", Json::array()}}},
        {"GenerateStatement", "GENERATE", maker<GenerateStatement>(), Json{{"report_name", nullptr}}},
        {"CommitStatement", "COMMIT", maker<CommitStatement>(), Json::object()},
        {"RollbackStatement", "ROLLBACK", maker<RollbackStatement>(), Json{{"rollback_work", false}}},
        {"CopyStatement", "COPY", maker<CopyStatement>(),
         Json{{"copybook_name", nullptr}, {"library_name", nullptr}, {"suppressions", Json::array()},
              {"replacements", Json::array()}}},
        {"XmlJsonStatement", "XML PARSE",
         [] { return std::make_unique<XmlJsonStatement>("XML", "PARSE", SourceLocation(10, 12)); },
         Json{{"verb", "XML"}, {"action", "PARSE"}, {"primary_operand", nullptr}, {"from_item", nullptr},
              {"clause_text", nullptr}}},
        {"UseStatement", "USE", maker<UseStatement>(),
         Json{{"use_type", nullptr}, {"is_global", false}, {"file_names", Json::array()}}},
        {"SortStatement", "SORT", maker<SortStatement>(),
         Json{{"file_name", nullptr}, {"keys", Json::array()}, {"duplicates_in_order", false},
              {"collating_sequence", nullptr}, {"input_procedure", nullptr},
              {"input_procedure_thru", nullptr}, {"output_procedure", nullptr},
              {"output_procedure_thru", nullptr}, {"using_files", Json::array()},
              {"giving_files", Json::array()}}},
        {"MergeStatement", "MERGE", maker<MergeStatement>(),
         Json{{"file_name", nullptr}, {"keys", Json::array()}, {"collating_sequence", nullptr},
              {"output_procedure", nullptr}, {"output_procedure_thru", nullptr},
              {"using_files", Json::array()}, {"giving_files", Json::array()}}},
        {"ReleaseStatement", "RELEASE", maker<ReleaseStatement>(),
         Json{{"record_name", nullptr}, {"from_source", nullptr}}},
        {"ReturnStatement", "RETURN", maker<ReturnStatement>(),
         Json{{"file_name", nullptr}, {"into_target", nullptr}}},
        {"InvokeStatement", "INVOKE", maker<InvokeStatement>(),
         Json{{"object_name", nullptr}, {"method_name", nullptr}, {"method_is_literal", false},
              {"using_parameters", Json::array()}, {"returning_target", nullptr}}},
        {"AllocateStatement", "ALLOCATE", maker<AllocateStatement>(),
         Json{{"is_characters", false}, {"size_expr", nullptr}, {"data_item", nullptr},
              {"initialized", false}, {"returning_target", nullptr}}},
        {"FreeStatement", "FREE", maker<FreeStatement>(), Json{{"pointer_names", Json::array()}}},
    };
}

class FreshMiscNode : public ::testing::TestWithParam<FreshCase> {};

// Checks a node on which no setter has been called: first the fields on the object, then the
// document built from them. Adding, renaming or moving a member in a class breaks its row here.
TEST_P(FreshMiscNode, DocumentIsBaseKeysThenOwnKeysWithFirstValues) {
    const FreshCase& c = GetParam();
    auto node = c.make();
    EXPECT_EQ(node->class_name(), c.class_name);
    EXPECT_EQ(node->statement_type, c.statement_type);
    EXPECT_EQ(node->node_type, "Statement");
    EXPECT_TRUE(node->operands.empty());

    Json d = node->to_dict();
    // For EXIT the expected list becomes node_type, statement_type, location, operands, exit_type.
    Strings expected_keys = kBaseKeys;
    for (auto it = c.own.begin(); it != c.own.end(); ++it) expected_keys.push_back(it.key());
    // Comparing the whole list catches an extra key, a missing key and a swapped pair alike. The
    // value checks further down would not notice an extra key.
    EXPECT_EQ(keys_of(d), expected_keys);
    EXPECT_EQ(d["statement_type"], c.statement_type);
    EXPECT_EQ(d["location"], (Json{{"line", 10}, {"column", 12}}));
    // The key is streamed into the failure message, because one row can hold many members and the
    // values alone, often null, would not tell which one differs.
    for (auto it = c.own.begin(); it != c.own.end(); ++it) EXPECT_EQ(d[it.key()], it.value()) << it.key();
}

// Test names come from the class name since they must be unique and made of letters, digits and
// underscores. The statement type would not do: "XML PARSE" contains a space.
INSTANTIATE_TEST_SUITE_P(AllClasses, FreshMiscNode, ::testing::ValuesIn(fresh_cases()),
                         [](const auto& info) { return info.param.class_name; });

// ---------------------------------------------------------------------------
// SELECT

TEST(SelectStatement, FileNameGoesFirstAndAssignmentOnce) {
    // The assignment is set before the file name on purpose. The expected order, IN-FILE then
    // SYSIN, therefore shows that the file name is put at the front and not just appended in call
    // order.
    SelectStatement s(std::nullopt);
    s.set_assign_to("SYSIN");
    s.set_file_name("IN-FILE", true);
    EXPECT_EQ(s.operands, (Strings{"IN-FILE", "SYSIN"}));
    EXPECT_TRUE(s.is_optional);

    // The same text used as file name and as assignment gives one operand, so the second setter
    // must look for the value before adding it.
    SelectStatement same(std::nullopt);
    same.set_file_name("F");
    same.set_assign_to("F");
    EXPECT_EQ(same.operands, (Strings{"F"}));

    // A second file name goes first; the earlier one stays.
    s.set_file_name("OTHER");
    EXPECT_EQ(s.operands, (Strings{"OTHER", "IN-FILE", "SYSIN"}));
    // The second call left out the optional flag, and that sets is_optional back to false even
    // though the first call had set it to true.
    EXPECT_FALSE(s.is_optional);
}

// Organization, access, sharing and lock modes are stored in upper case, with inner spaces kept.
// What is locked on stays as written, so "record" remains lower case beside "MANUAL".
TEST(SelectStatement, KeywordFieldsUpperCasedOthersUnchanged) {
    SelectStatement s(std::nullopt);
    s.set_organization("line sequential");
    s.set_access_mode("dynamic");
    s.set_sharing_mode("read only");
    s.set_lock_mode("manual", "record");
    EXPECT_EQ(s.organization, "LINE SEQUENTIAL");
    EXPECT_EQ(s.access_mode, "DYNAMIC");
    EXPECT_EQ(s.sharing_mode, "READ ONLY");
    EXPECT_EQ(s.lock_mode, "MANUAL");
    EXPECT_EQ(s.lock_on, "record");

    s.set_record_key("rec-key", "src");
    s.add_alternate_key("ALT-1", true, "PW");
    // A repeated alternate key is kept as a second entry. With the other arguments left out it
    // gets duplicates_allowed false and a null password, and it takes nothing over from the first
    // entry.
    s.add_alternate_key("ALT-1");
    s.set_file_status("WS-FS", "WS-VSAM");
    s.set_relative_key("REL");
    s.set_reserve_areas(2);
    s.set_padding_character("'*'");
    s.set_record_delimiter("STANDARD-1");
    s.set_password("WS-PASS");
    // Keys, status fields, reserve areas, padding, delimiter and password are recorded in their
    // own fields without entering operands. In these tests only the file name and the assignment
    // do.
    EXPECT_TRUE(s.operands.empty());

    Json d = s.to_dict();
    EXPECT_EQ(d["record_key"], "rec-key");
    EXPECT_EQ(d["alternate_keys"],
              Json::array({Json{{"key", "ALT-1"}, {"duplicates_allowed", true}, {"password", "PW"}},
                           Json{{"key", "ALT-1"}, {"duplicates_allowed", false}, {"password", nullptr}}}));
    EXPECT_EQ(keys_of(d["alternate_keys"][0]), (Strings{"key", "duplicates_allowed", "password"}));
    EXPECT_EQ(d["reserve_areas"], 2);
    EXPECT_EQ(d["file_status_vsam"], "WS-VSAM");

    // reserve_areas can hold a number or a text. The document keeps the kind: 2 is written as a
    // number and "WS-AREAS" as a string.
    s.reserve_areas = std::string("WS-AREAS");
    EXPECT_EQ(s.to_dict()["reserve_areas"], "WS-AREAS");
}

// Each setter is called first with its optional arguments and then without them. A setter replaces
// the whole group of related fields, so nothing from the earlier call may survive beside the new
// main value.
TEST(SelectStatement, OmittedOptionalArgumentsResetTheirFields) {
    SelectStatement s(std::nullopt);
    s.set_lock_mode("EXCLUSIVE", "RECORD", true);
    s.set_lock_mode("AUTOMATIC");
    EXPECT_FALSE(s.lock_on.has_value());
    EXPECT_FALSE(s.lock_with_rollback);

    s.set_assign_to("DISK", "UT", "EXT");
    // After this call the assignment is DISK2 with no device type and no external name. Keeping UT
    // and EXT would describe a mix of two clauses.
    s.set_assign_to("DISK2");
    EXPECT_FALSE(s.assign_device_type.has_value());
    EXPECT_FALSE(s.assign_external_name.has_value());

    s.set_record_key("K", "S");
    s.set_record_key("K");
    EXPECT_FALSE(s.record_key_source.has_value());
    s.set_file_status("A", "B");
    s.set_file_status("A");
    EXPECT_FALSE(s.file_status_vsam.has_value());
}

// ---------------------------------------------------------------------------
// Simple verbs

TEST(SimpleStatements, ExitTypeUpperCased) {
    ExitStatement e(std::nullopt);
    e.set_exit_type("program");
    EXPECT_EQ(e.to_dict()["exit_type"], "PROGRAM");
    // A type of several words is upper-cased as one text, and the later call replaces the earlier
    // one. The exit type is not an operand.
    e.set_exit_type("perform cycle");
    EXPECT_EQ(e.exit_type, "PERFORM CYCLE");
    EXPECT_TRUE(e.operands.empty());
}

// For these verbs the test separates two kinds of record: the verb's own fields, and operands,
// which collects distinct names and is left alone by ALTER, ROLLBACK and GOBACK.
TEST(SimpleStatements, CancelAlterGenerateRollbackGoback) {
    CancelStatement c(std::nullopt);
    c.add_program_name("'PROG1'");
    // The same program twice gives two entries in program_names but one in operands. The own list
    // keeps what was written, while operands drops repeats.
    c.add_program_name("'PROG1'");
    EXPECT_EQ(c.to_dict()["program_names"], Json::array({"'PROG1'", "'PROG1'"}));
    EXPECT_EQ(c.operands, (Strings{"'PROG1'"}));

    AlterStatement a(std::nullopt);
    // Paragraph names keep their case, as "Para-1" and "p4" show.
    a.add_alteration("Para-1", "PARA-2");
    a.add_alteration("P3", "p4");
    Json alts = a.to_dict()["alterations"];
    // Stops the test if there are not two alterations, because the lines below index both of them.
    ASSERT_EQ(alts.size(), 2u);
    EXPECT_EQ(keys_of(alts[0]), (Strings{"from_paragraph", "to_paragraph"}));
    EXPECT_EQ(alts[0]["from_paragraph"], "Para-1");
    EXPECT_EQ(alts[1]["to_paragraph"], "p4");
    EXPECT_EQ(a.alterations[1].to_paragraph, "p4");
    EXPECT_TRUE(a.operands.empty());

    GenerateStatement g(std::nullopt);
    g.set_report_name("RPT-A");
    // The field holds the latest report name, but operands keeps the earlier one and appends the
    // new one after it.
    g.set_report_name("RPT-B");
    EXPECT_EQ(g.report_name, "RPT-B");
    EXPECT_EQ(g.operands, (Strings{"RPT-A", "RPT-B"}));

    RollbackStatement r(std::nullopt);
    // Called without an argument the setter turns the flag on; passing false turns it off again.
    r.set_rollback_work();
    EXPECT_TRUE(r.to_dict()["rollback_work"]);
    r.set_rollback_work(false);
    EXPECT_FALSE(r.to_dict()["rollback_work"]);
    EXPECT_TRUE(r.operands.empty());

    GobackStatement b(std::nullopt);
    b.set_returning_value("WS-RC");
    EXPECT_EQ(b.to_dict()["returning_value"], "WS-RC");
    EXPECT_TRUE(b.operands.empty());
}

// ---------------------------------------------------------------------------
// COPY, XML/JSON, USE

TEST(CopyStatement, CopybookNameFirstOthersNotOperands) {
    // The library is set first to show that the copybook name still ends up in front. Suppressions
    // and replacements leave operands at two entries.
    CopyStatement c(std::nullopt);
    c.set_library_name("MYLIB");
    c.set_copybook_name("CPY1");
    EXPECT_EQ(c.operands, (Strings{"CPY1", "MYLIB"}));
    c.add_suppression("SUPPRESS");
    c.add_replacement("==A==", "==B==");
    // An identical replacement pair is kept, so the document holds two of them.
    c.add_replacement("==A==", "==B==");
    EXPECT_EQ(c.operands.size(), 2u);
    Json d = c.to_dict();
    EXPECT_EQ(d["suppressions"], Json::array({"SUPPRESS"}));
    ASSERT_EQ(d["replacements"].size(), 2u);
    EXPECT_EQ(keys_of(d["replacements"][0]), (Strings{"old_text", "new_text"}));
    // A new copybook name goes in front of the old one, which stays: CPY2, CPY1, MYLIB.
    c.set_copybook_name("CPY2");
    EXPECT_EQ(c.operands, (Strings{"CPY2", "CPY1", "MYLIB"}));
}

TEST(XmlJsonStatement, StatementTypeAndOperands) {
    // Verb and action are joined with one space and keep their case, unlike keyword fields such as
    // the exit type.
    XmlJsonStatement x("json", "generate", std::nullopt);
    EXPECT_EQ(x.statement_type, "json generate");
    x.set_from_item("WS-REC");
    x.set_primary_operand("WS-OUT");
    // Operands follow the order of the calls here; the primary operand is not moved ahead of the
    // FROM item.
    EXPECT_EQ(x.operands, (Strings{"WS-REC", "WS-OUT"}));
    x.set_clause_text("COUNT IN WS-LEN");
    EXPECT_EQ(x.to_dict()["clause_text"], "COUNT IN WS-LEN");
    // An empty clause text counts as absent and appears as null. Three spaces are kept as they
    // are, so the text is tested for emptiness without being trimmed first.
    x.set_clause_text("");
    EXPECT_TRUE(x.to_dict()["clause_text"].is_null());
    x.set_clause_text("   ");
    EXPECT_EQ(x.clause_text, "   ");
    EXPECT_EQ(x.operands.size(), 2u);

    XmlJsonStatement same("XML", "PARSE", std::nullopt);
    same.set_primary_operand("A");
    same.set_from_item("A");
    EXPECT_EQ(same.operands, (Strings{"A"}));
}

// The use type is upper-cased but file names are not, and a repeated file stays in the list. No
// part of USE becomes an operand.
TEST(UseStatement, UseTypeUpperCasedFilesKeptAndNotOperands) {
    UseStatement u(std::nullopt);
    u.set_use_type("after standard Error procedure");
    u.set_global();
    u.add_file_name("in-file");
    u.add_file_name("in-file");
    Json d = u.to_dict();
    EXPECT_EQ(d["use_type"], "AFTER STANDARD ERROR PROCEDURE");
    EXPECT_TRUE(d["is_global"]);
    EXPECT_EQ(d["file_names"], Json::array({"in-file", "in-file"}));
    EXPECT_TRUE(u.operands.empty());
    u.set_global(false);
    EXPECT_FALSE(u.is_global);
}

// ---------------------------------------------------------------------------
// SORT, MERGE, RELEASE, RETURN

TEST(SortStatement, KeysProceduresAndOperands) {
    // A key without a direction is ASCENDING, and a given direction is upper-cased while the field
    // name keeps its case. The repeated ws-key stays, since the list records the keys in the order
    // they were added.
    SortStatement s(std::nullopt);
    s.add_key("ws-key");
    s.add_key("WS-KEY2", "descending");
    s.add_key("ws-key");
    s.set_input_procedure("IN-PROC", "IN-END");
    // Without a THRU name the earlier IN-END is cleared, so the range cannot end in a paragraph
    // that belonged to another procedure.
    s.set_input_procedure("IN-2");
    s.set_output_procedure("OUT-PROC", "OUT-END");
    s.add_using_file("F1");
    s.add_using_file("F1");
    s.add_giving_file("F2");
    EXPECT_TRUE(s.operands.empty());
    // These two are plain public fields, written directly; to_dict reads them when it is called.
    s.duplicates_in_order = true;
    s.collating_sequence = "ALPHA-SEQ";

    Json d = s.to_dict();
    EXPECT_EQ(d["keys"], Json::array({Json{{"field", "ws-key"}, {"order", "ASCENDING"}},
                                      Json{{"field", "WS-KEY2"}, {"order", "DESCENDING"}},
                                      Json{{"field", "ws-key"}, {"order", "ASCENDING"}}}));
    EXPECT_EQ(d["input_procedure"], "IN-2");
    EXPECT_TRUE(d["input_procedure_thru"].is_null());
    EXPECT_EQ(d["output_procedure_thru"], "OUT-END");
    EXPECT_EQ(d["using_files"], Json::array({"F1", "F1"}));
    EXPECT_TRUE(d["duplicates_in_order"]);
    EXPECT_EQ(d["collating_sequence"], "ALPHA-SEQ");

    s.set_file_name("SORT-FILE");
    s.set_file_name("SORT-FILE");
    EXPECT_EQ(s.operands, (Strings{"SORT-FILE"}));
    // A new file name is appended after the old one, in contrast to SELECT and COPY, where a new
    // name goes to the front. Setting the same name again adds nothing.
    s.set_file_name("OTHER");
    EXPECT_EQ(s.file_name, "OTHER");
    EXPECT_EQ(s.operands, (Strings{"SORT-FILE", "OTHER"}));

    MergeStatement m(std::nullopt);
    m.set_file_name("MRG");
    m.add_key("K", "Descending");
    m.set_output_procedure("P");
    EXPECT_EQ(m.operands, (Strings{"MRG"}));
    EXPECT_EQ(m.keys[0].order, "DESCENDING");
}

TEST(ReleaseReturn, OperandsAndClauseKeys) {
    ReleaseStatement rel(std::nullopt);
    // The FROM source is set first and leaves operands empty; the record name is the one that
    // becomes an operand. RETURN behaves the same way with INTO and its file name.
    rel.set_from_source("WS-REC");
    EXPECT_TRUE(rel.operands.empty());
    rel.set_record_name("SORT-REC");
    EXPECT_EQ(rel.operands, (Strings{"SORT-REC"}));

    ReturnStatement ret(std::nullopt);
    ret.set_into_target("WS-OUT");
    ret.set_file_name("SORT-FILE");
    EXPECT_EQ(ret.operands, (Strings{"SORT-FILE"}));
    EXPECT_FALSE(ret.at_end_clause().has_value());

    // An empty clause gives no key either.
    ret.set_at_end_clause(OwnedNodes{});
    // into_target is the last plain member, so a clause key, if one had been written, would come
    // after it and show up here.
    EXPECT_EQ(keys_of(ret.to_dict()).back(), "into_target");

    // The clauses are set in the reverse of their document order. The check below then shows that
    // AT END comes first whatever the order of the calls.
    OwnedNodes not_at_end;
    not_at_end.push_back(std::make_unique<ContinueStatement>(std::nullopt));
    ret.set_not_at_end_clause(std::move(not_at_end));
    OwnedNodes at_end;
    at_end.push_back(std::make_unique<ExitStatement>(std::nullopt));
    ret.set_at_end_clause(std::move(at_end));

    Json d = ret.to_dict();
    Strings keys = keys_of(d);
    // Guards the index size() - 2, which would wrap around on a list with fewer than two keys.
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ((Strings{keys[keys.size() - 2], keys.back()}), (Strings{"at_end_clause", "not_at_end_clause"}));
    EXPECT_EQ(d["at_end_clause"][0]["statement_type"], "EXIT");
    EXPECT_EQ(d["not_at_end_clause"][0]["statement_type"], "CONTINUE");
    // One statement in each clause gives two children. They count as children without being added
    // to operands.
    EXPECT_EQ(ret.child_count(), 2u);
    EXPECT_EQ(ret.operands, (Strings{"SORT-FILE"}));
    // The accessor returns an optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(ret.at_end_clause().has_value());
    EXPECT_EQ(ret.at_end_clause()->front()->statement_type, "EXIT");
    // Readable by name like any clause.
    EXPECT_EQ(ret.clause("at_end_clause").size(), 1u);
}

// ---------------------------------------------------------------------------
// INVOKE, ALLOCATE, FREE

TEST(InvokeStatement, OperandsAndParameters) {
    InvokeStatement i(std::nullopt);
    // The method comes first in the calls but second in operands: the object name is put in front
    // of it.
    i.set_method_name("'getName'", true);
    i.set_object_name("WS-OBJ");
    EXPECT_EQ(i.operands, (Strings{"WS-OBJ", "'getName'"}));
    i.add_using_parameter("WS-A");
    i.add_using_parameter("WS-B", "CONTENT");
    // The repeated WS-A is a third entry in using_parameters, because position matters in a
    // parameter list, but it adds nothing to operands. A parameter without a mode is passed by
    // REFERENCE.
    i.add_using_parameter("WS-A");
    i.set_returning_target("WS-RES");
    EXPECT_EQ(i.operands, (Strings{"WS-OBJ", "'getName'", "WS-A", "WS-B", "WS-RES"}));

    Json d = i.to_dict();
    EXPECT_TRUE(d["method_is_literal"]);
    EXPECT_EQ(d["using_parameters"], Json::array({Json{{"name", "WS-A"}, {"mode", "REFERENCE"}},
                                                  Json{{"name", "WS-B"}, {"mode", "CONTENT"}},
                                                  Json{{"name", "WS-A"}, {"mode", "REFERENCE"}}}));
    // The struct field is called passing_mode while its key in the document is "mode"; both names
    // are fixed by this test.
    EXPECT_EQ(i.using_parameters[1].passing_mode, "CONTENT");
}

TEST(AllocateFree, PrimaryOperandFirst) {
    // Setting a size turns is_characters on by itself and puts the size ahead of the RETURNING
    // target that was set earlier.
    AllocateStatement a(std::nullopt);
    a.set_returning_target("WS-PTR");
    a.set_size_expr("100");
    EXPECT_EQ(a.operands, (Strings{"100", "WS-PTR"}));
    EXPECT_TRUE(a.is_characters);

    AllocateStatement b(std::nullopt);
    b.set_data_item("BASED-ITEM");
    EXPECT_FALSE(b.is_characters);
    EXPECT_EQ(b.operands.front(), "BASED-ITEM");
    // A size given after a data item goes to the front and switches the flag on, but data_item
    // keeps its value. The setters do not exclude each other.
    b.set_size_expr("WS-LEN");
    EXPECT_TRUE(b.is_characters);
    EXPECT_EQ(b.data_item, "BASED-ITEM");
    EXPECT_EQ(b.operands, (Strings{"WS-LEN", "BASED-ITEM"}));
    b.set_initialized();
    EXPECT_TRUE(b.to_dict()["initialized"]);
    b.set_initialized(false);
    EXPECT_FALSE(b.to_dict()["initialized"]);
    EXPECT_EQ(b.operands.size(), 2u);

    FreeStatement f(std::nullopt);
    f.add_pointer_name("P1");
    // Repeated pointers follow the same rule as CANCEL: two entries in the own list, one in
    // operands.
    f.add_pointer_name("P1");
    EXPECT_EQ(f.to_dict()["pointer_names"], Json::array({"P1", "P1"}));
    EXPECT_EQ(f.operands, (Strings{"P1"}));
}

}  // namespace
}  // namespace trellan::models::statements
