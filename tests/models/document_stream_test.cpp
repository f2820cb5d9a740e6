// Documents written to a text sink are the text of the built document: the
// same members, in the same order, each once, in every layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/data_item.h"
#include "models/exec_sql.h"
#include "models/file_description.h"
#include "models/program.h"
#include "models/statements/base.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace {

using namespace trellan::models;
using trellan::models::SerializationConfig;
using trellan::platform::JsonTextSink;
using trellan::platform::write_json;
using trellan::platform::write_json_compact;
using statements::CobolStatement;

// Picks the indent settings a tree is checked in. All means no indent, 2 and 4; OneLine keeps only
// the first. The minimal layout is checked under either value, so OneLine still runs two
// comparisons.
enum class Layouts { All, OneLine };

// The node written through a text sink in each layout, against the text of
// its built document. (The indented text of a tree n levels deep grows with
// n squared, so very deep trees are checked in the one-line layouts.)
void expect_streams_as_built(const ASTNode& node, const std::string& label, Layouts layouts = Layouts::All) {
    // The document is built once and serves as the reference for every layout, so a failure in
    // just one layout points at the sink's spacing rather than at the members.
    const Json built = node.to_dict();
    std::vector<std::optional<int>> indents{std::nullopt};
    if (layouts == Layouts::All) indents = {std::nullopt, 2, 4};
    for (std::optional<int> indent : indents) {
        // The string and the sink are new on each pass, so nothing from the previous layout can
        // end up in this one's text.
        std::string text;
        JsonTextSink sink(text, indent);
        node.write_dict(sink);
        // The text is read while the sink is still alive and without any finishing call, so
        // write_dict must have put the whole document into the string by the time it returns. The
        // -1 is only how a missing indent shows in the failure message.
        EXPECT_EQ(text, write_json(built, indent)) << label << " indent " << indent.value_or(-1);
    }
    std::string minimal;
    JsonTextSink sink = JsonTextSink::minimal(minimal);
    node.write_dict(sink);
    EXPECT_EQ(minimal, write_json_compact(built)) << label << " minimal";
}

std::unique_ptr<CobolDataItem> item(const std::string& name, int level, const char* picture = nullptr) {
    auto d = std::make_unique<CobolDataItem>(name, level, SourceLocation(level, 8));
    if (picture) d->set_picture_clause(std::make_unique<PictureClause>(picture, SourceLocation(level, 30)));
    return d;
}

// A derived item that extends its document through to_dict.
class TaggedItem : public CobolDataItem {
public:
    using CobolDataItem::CobolDataItem;
    std::string class_name() const override { return "TaggedItem"; }
    // Only to_dict is overridden, not write_dict. The extra member therefore reaches the streamed
    // text only if the writer takes account of an overridden to_dict, both for this item alone and
    // when it is met inside a parent.
    Json to_dict() const override {
        Json d = CobolDataItem::to_dict();
        d["tagged"] = true;
        return d;
    }
};

// A program with every kind of node the program document holds: sections
// and paragraphs, statements, groups with level 88 and 66 entries, OCCURS
// with keys and indexes, edited and invalid pictures, clause members, an FD
// and an SD, metadata at every level, and contained programs.
std::unique_ptr<CobolProgram> rich_program(const std::string& name, int depth) {
    auto program = std::make_unique<CobolProgram>(name, SourceLocation(1, 8));
    program->add_division(std::make_unique<CobolDivision>("IDENTIFICATION", SourceLocation(1, 8)));
    auto* data = program->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(3, 8)));
    auto* files = data->add_section(std::make_unique<CobolSection>("FILE", SourceLocation(4, 8)));
    auto* ws = data->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", SourceLocation(20, 8)));

    auto record = item("IN-REC", 1);
    record->add_child(item("IN-KEY", 5, "X(4)"));
    auto* amount = record->add_child(item("IN-AMT", 5, "S9(7)V99"));
    amount->set_usage("COMP-3");
    amount->sign_clause = "LEADING SEPARATE";
    auto* flag = record->add_child(std::make_unique<ConditionNameItem>("IN-OK", SourceLocation(7, 12)));
    flag->add_value("'Y'");
    flag->add_value("THROUGH:'Z'");
    // The move leaves record null, so the pointer returned here is the one to use afterwards. The
    // file description below needs it for data_records, which is why the record is added to the
    // section first.
    CobolDataItem* record_raw = files->add_data_item(std::move(record));
    auto fd = std::make_unique<CobolFileDescription>("IN-FILE", SourceLocation(5, 8));
    fd->data_records.push_back(record_raw);
    // The FD leaves the first argument of both size clauses empty and gives the two after it,
    // while the SD further down does the reverse. Between them both forms of each clause are
    // written.
    fd->set_block_contains(std::nullopt, 2, 10, "RECORDS");
    fd->set_record_contains(std::nullopt, 40, 80, "WS-LEN");
    fd->set_label_records("STANDARD");
    // The second entry is a bare number rather than a name with a value, so entries of differing
    // JSON kinds must pass through the list unchanged.
    fd->value_of = {Json{{"FILE-ID", "'IN.DAT'"}}, Json(7)};
    fd->data_record_names = {"IN-REC"};
    fd->set_linage(std::int64_t{60}, std::string("WS-FOOT"), std::int64_t{2}, std::nullopt);
    fd->set_code_set("ASCII", "ALPHA", std::nullopt);
    // Lower case here, and in "ascending" below, is deliberately harmless to the checks: whatever
    // the setter stores, both texts are produced from the same node.
    fd->set_recording_mode("f");
    fd->set_external();
    fd->set_global();
    fd->report_names = {"R1", "R2"};
    fd->set_metadata("note", Json::array({1, "two"}));
    files->add_child(std::move(fd));
    auto sd = std::make_unique<CobolFileDescription>("SORT-FILE", SourceLocation(9, 8), "SD");
    sd->set_block_contains(5, std::nullopt, std::nullopt, std::nullopt);
    sd->set_record_contains(80);
    files->add_child(std::move(sd));

    auto group = item("WS-GROUP", 1);
    group->is_external = true;
    group->is_global = true;
    auto* table = group->add_child(item("WS-TABLE", 5));
    auto occurs = std::make_unique<OccursClause>(SourceLocation(22, 20));
    occurs->set_variable_occurs(1, 50, "WS-COUNT");
    occurs->add_index_name("WS-IX");
    occurs->add_index_name("WS-JX");
    occurs->add_key_clause("ascending", {"WS-KEY", "WS-VAL"});
    occurs->add_key_clause("DESCENDING", {"WS-VAL"});
    table->set_occurs_clause(std::move(occurs));
    auto* key = table->add_child(item("WS-KEY", 10, "X(4)"));
    key->synchronized = true;
    key->justified = true;
    auto* val = table->add_child(item("WS-VAL", 10, "ZZ,ZZ9.99-"));
    val->blank_when_zero = true;
    val->set_value_clause("ZERO");
    // A picture may hold only one V, so this is the invalid one, next to the edited picture of
    // WS-VAL.
    table->add_child(item("WS-BAD", 10, "9(3)V9V9"));
    // One tagged item sits inside a table here and another is added straight to the section below,
    // so the overridden to_dict is met at two different depths.
    table->add_child(std::make_unique<TaggedItem>("WS-TAG", 10, SourceLocation(26, 12)));
    group->set_metadata("origin", "copybook");
    ws->add_data_item(std::move(group));
    auto parts = item("WS-PARTS", 1);
    parts->set_redefines("WS-GROUP");
    parts->add_child(item("WS-YEAR", 5, "9(4)"));
    ws->add_data_item(std::move(parts));
    ws->add_data_item(std::make_unique<TaggedItem>("WS-TOP", 1, SourceLocation(30, 8)));
    // The two renames differ in the optional last argument: this one names an end item, the next
    // one leaves it out.
    ws->add_child(std::make_unique<RenamesItem>("WS-ALIAS", "WS-YEAR", SourceLocation(31, 8), "WS-YEAR"));
    ws->add_child(std::make_unique<RenamesItem>("WS-ONE", "WS-KEY", SourceLocation(32, 8)));

    auto* proc = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(40, 8)));
    proc->set_metadata("paragraph_count", 2);
    auto* section = proc->add_section(std::make_unique<CobolSection>("MAIN-SECTION", SourceLocation(41, 8)));
    auto* main = section->add_paragraph(std::make_unique<CobolParagraph>("MAIN", SourceLocation(42, 8)));
    auto move = std::make_unique<CobolStatement>("MOVE", SourceLocation(43, 12));
    move->operands = {"A", "B"};
    move->set_metadata("k", "v");
    main->add_statement(std::move(move));
    // This paragraph hangs directly on the division, beside a section that has its own, so a
    // division is written with both kinds of content.
    proc->add_paragraph(std::make_unique<CobolParagraph>("LOOSE", SourceLocation(50, 8)))
        ->add_statement(std::make_unique<CobolStatement>("STOP", SourceLocation(51, 12)));
    program->set_metadata("source_file", name + ".cbl");

    // Only the "-A" branch goes deeper, so the tree grows by two programs per level instead of
    // doubling. Depth 2 gives RICH, RICH-A, RICH-A-A, RICH-A-B and RICH-B, five programs in all;
    // depth 0 ends the recursion.
    if (depth > 0) {
        program->add_contained_program(rich_program(name + "-A", depth - 1));
        program->add_contained_program(rich_program(name + "-B", 0));
    }
    return program;
}

TEST(DocumentStream, RichProgramWithContainedPrograms) {
    auto program = rich_program("RICH", 2);
    expect_streams_as_built(*program, "program");
    // Every node of the tree, alone.
    for (ASTNode* node : program->depth_first_nodes()) expect_streams_as_built(*node, node->class_name());
}

TEST(DocumentStream, SettingsAndMetadataInPlaceOfFixedMembers) {
    auto program = rich_program("META", 1);
    program->set_metadata("created_at", "today");  // takes the fixed member's place
    program->set_metadata("source_locations", false);
    // The four pairs are all the combinations of the two switches. Each is given to both to_dict
    // and write_dict, since the texts can only agree under equal settings.
    for (SerializationConfig config : {SerializationConfig{true, true}, SerializationConfig{false, true},
                                       SerializationConfig{true, false}, SerializationConfig{false, false}}) {
        const Json built = program->to_dict(config);
        for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2)}) {
            std::string text;
            JsonTextSink sink(text, indent);
            program->write_dict(sink, config);
            EXPECT_EQ(text, write_json(built, indent));
        }
    }
    EXPECT_EQ(program->to_dict()["metadata"]["created_at"], "today");
    // Called without arguments, to_json must equal the default document at indent 2.
    EXPECT_EQ(program->to_json(), write_json(program->to_dict(), 2));
}

TEST(DocumentStream, MembersWriteIntoTheCallersObject) {
    auto program = rich_program("MEMBERS", 1);
    std::string text;
    JsonTextSink sink(text, 2);
    // The caller opens and closes the object; write_members adds its members between the two,
    // after one the caller has already written. The separator before the program's first member
    // must therefore take account of source_file.
    sink.begin_object();
    sink.member("source_file", "members.cbl");
    program->write_members(sink, SerializationConfig{});
    sink.end_object();
    Json expected = Json::object();
    expected["source_file"] = "members.cbl";
    // The document is held in a variable so that it lives for the whole loop over its items. They
    // are copied in order after source_file, because the comparison is of text and a different
    // order would fail.
    const Json tree = program->to_dict();
    for (const auto& [k, v] : tree.items()) expected[k] = v;
    EXPECT_EQ(text, write_json(expected, 2));
}

TEST(DocumentStream, ContainedProgramListsThatLoopAreWalkedOnce) {
    // Moving programs between containers leaves the old lists pointing at
    // them: here A lists B and B lists A, and the outer program lists both.
    auto outer = std::make_unique<CobolProgram>("OUTER", SourceLocation(1, 8));
    auto* a = outer->add_contained_program(std::make_unique<CobolProgram>("A", SourceLocation(5, 8)));
    auto* b = a->add_contained_program(std::make_unique<CobolProgram>("B", SourceLocation(9, 8)));
    outer->add_contained_program(b);
    b->add_contained_program(a);
    expect_streams_as_built(*outer, "looping lists");
    const Json doc = outer->to_dict();
    // An assertion rather than an expectation, because the lines after it index into this list.
    ASSERT_EQ(doc["contained_programs"].size(), 2u);
    // OUTER -> A -> B, and B's entry for A (on the path) is left out.
    EXPECT_EQ(doc["contained_programs"][0]["contained_programs"][0]["program_name"], "B");
    // The list that loses its only entry is still present as an empty array, not dropped from the
    // document.
    EXPECT_EQ(doc["contained_programs"][0]["contained_programs"][0]["contained_programs"], Json::array());
}

// Builds a single chain with a loop, moving down to the program just added. Depth 2 gives P0
// containing P1 containing P2; each program but the innermost also gets a division, so that one is
// written without any.
std::unique_ptr<CobolProgram> nested_programs(int depth) {
    auto root = std::make_unique<CobolProgram>("P0", SourceLocation(1, 8));
    CobolProgram* at = root.get();
    for (int i = 1; i <= depth; ++i) {
        at->add_division(std::make_unique<CobolDivision>("IDENTIFICATION", SourceLocation(i, 8)));
        at = at->add_contained_program(std::make_unique<CobolProgram>("P" + std::to_string(i), SourceLocation(i, 8)));
    }
    return root;
}

TEST(DocumentStream, DeeplyNestedContainedPrograms) {
    // At this depth, code that recursed once per level would need stack in proportion to 5000
    // programs. The temporary tree lives until the end of the full call, so passing a reference to
    // it is fine.
    expect_streams_as_built(*nested_programs(5000), "5000 nested programs", Layouts::OneLine);
    expect_streams_as_built(*nested_programs(300), "300 nested programs");
}

// The count above includes the root, while below counts the items under the tagged one. With 3 and
// 2 the chain is L0, L1, L2, T, B0, B1, and then C. The last plain item gets the picture and the
// condition name; with below at 0 that would be T itself.
std::unique_ptr<CobolDataItem> deep_chain(int above, int below) {
    auto root = item("L0", 1);
    CobolDataItem* at = root.get();
    for (int i = 1; i < above; ++i) at = at->add_child(item("L" + std::to_string(i), 5));
    at = at->add_child(std::make_unique<TaggedItem>("T", 5, SourceLocation(1, 1)));
    for (int i = 0; i < below; ++i) at = at->add_child(item("B" + std::to_string(i), 5));
    at->set_picture_clause(std::make_unique<PictureClause>("X(3)", SourceLocation(1, 1)));
    at->add_child(std::make_unique<ConditionNameItem>("C", SourceLocation(1, 1)));
    return root;
}

TEST(DocumentStream, DeepChainOfGroupsWithADerivedItemInside) {
    auto root = deep_chain(5000, 5000);
    expect_streams_as_built(*root, "deep chain", Layouts::OneLine);
    const Json doc = root->to_dict();
    const Json* node = &doc;
    // Starting at L0, 4999 steps reach L4999, the last item above T, so its first child is the
    // tagged one. Walking by pointer avoids copying the nested subtrees.
    for (int i = 1; i < 5000; ++i) node = &(*node)["children"][0];
    EXPECT_EQ((*node)["children"][0]["tagged"], true);
    expect_streams_as_built(*deep_chain(100, 100), "chain");
}

TEST(DocumentStream, ExecSqlStatementsOfEveryClass) {
    const char* const texts[] = {
        "SELECT NAME, ID INTO :WS-NAME :WS-IND, :WS-ID FROM EMP WHERE ID = :WS-KEY",
        "DECLARE C1 CURSOR WITH HOLD FOR SELECT A FROM T1 JOIN T2 ON T1.X = T2.X",
        "FETCH NEXT FROM C1 INTO :A, :B",
        "DECLARE EMP TABLE (ID INTEGER NOT NULL, NAME VARCHAR(20), PAY DECIMAL(9,2))",
        "PREPARE S1 FROM :WS-STMT",
        "EXECUTE S1 USING :A, :B",
        "COMMIT WORK",
        "ROLLBACK TO SAVEPOINT SP1",
        "INCLUDE SQLCA",
    };
    auto paragraph = std::make_unique<CobolParagraph>("SQL-PARA", SourceLocation(1, 8));
    for (const char* text : texts) {
        auto stmt = sql::parse_exec_sql(text, SourceLocation(2, 12));
        stmt->set_metadata("k", 1);
        // Each statement is checked alone before it is moved into the paragraph, since stmt is
        // null afterwards. The paragraph check later covers the same statements as children.
        expect_streams_as_built(*stmt, text);
        paragraph->add_statement(std::move(stmt));
    }
    expect_streams_as_built(*paragraph, "paragraph of EXEC SQL");
    // The built documents keep the SQL members after the generic ones.
    const Json doc = paragraph->statements()[1]->to_dict();
    EXPECT_EQ(doc["statement_type"], "DECLARE-CURSOR");
    EXPECT_EQ(doc["sql_type"], "DECLARE CURSOR");
    EXPECT_TRUE(doc.contains("cursor_options"));
}

TEST(DocumentStream, NonObjectMetadataIsWrittenAsBuilt) {
    auto program = std::make_unique<CobolProgram>("ODD", SourceLocation(1, 8));
    // Metadata is replaced here by an array, and below by a string and a number, so code that
    // assumes an object to add members to would fail. The division and section in between keep
    // their default metadata.
    program->metadata() = Json::array({1, 2});
    auto* division = program->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(2, 8)));
    auto* section = division->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", SourceLocation(3, 8)));
    // The picture argument is needed: without it picture_clause would be null when its metadata is
    // set below.
    auto* d = section->add_data_item(item("X", 1, "X"));
    d->metadata() = "text";
    d->picture_clause->metadata() = 5;
    expect_streams_as_built(*program, "odd metadata");
}

}  // namespace
