// The DATA DIVISION parser: division and section loops, unsupported
// sections, FD/SD metadata, the level hierarchy, the division node, the
// special entries and hostile input.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "parsers/data_test_util.h"
#include "parsers/divisions/data_division.h"
#include "models/exec_sql_factory.h"
#include "platform/json.h"

using namespace trellan;
using namespace data_test;
using models::CobolDataItem;
using models::ConditionNameItem;
using models::NodePtr;
using models::RenamesItem;
using models::SourceLocation;
using parsers::divisions::DataDivisionContent;
using parsers::divisions::DataDivisionParser;
using parsers::divisions::DataSection;

namespace {

// Tries the three named entry classes in turn and falls back on the class name, so other nodes
// still give a readable label. The node must not be null.
std::string name_of(const models::ASTNode* n) {
    if (auto* d = dynamic_cast<const CobolDataItem*>(n)) return d->name;
    if (auto* c = dynamic_cast<const ConditionNameItem*>(n)) return c->name;
    if (auto* r = dynamic_cast<const RenamesItem*>(n)) return r->name;
    return n->class_name();
}

// "A(B(X),D)" for a subtree: data items, condition names and renames only.
std::string shape(const models::ASTNode* n) {
    // Builds the text depth first, the node before its children, in stored order. Order in the
    // result is thus order in the tree, and comparing two shapes checks nesting and sequence
    // together.
    std::string out = name_of(n);
    std::string inner;
    for (const auto& c : n->children()) {
        // Other kinds of child are passed over together with whatever lies below them, so an item
        // with a PICTURE prints just like one without.
        if (!dynamic_cast<const CobolDataItem*>(c.get()) && !dynamic_cast<const ConditionNameItem*>(c.get()) &&
            !dynamic_cast<const RenamesItem*>(c.get()))
            continue;
        if (!inner.empty()) inner += ",";
        inner += shape(c.get());
    }
    return inner.empty() ? out : out + "(" + inner + ")";
}

// Joins the top-level entries with one blank, so "A B(B1)" means two roots, the second with a
// child. An empty list gives "".
std::string shape(const std::vector<NodePtr>& top) {
    std::string out;
    for (const auto& n : top) out += (out.empty() ? "" : " ") + shape(n.get());
    return out;
}

// Scans in stored order and returns null if the section is absent. The pointer refers into the
// content passed in, so that content has to stay alive and unchanged while the pointer is used.
const DataSection* find(const DataDivisionContent& c, const std::string& key) {
    for (const auto& [k, v] : c)
        if (k == key) return &v;
    return nullptr;
}

// The parser keeps a plain pointer to the host beside it, so a Fixture must stay where it was
// built: a copy's parser would still report to the first one's host. Declaring host first also
// means that it is destroyed after the parser. Warnings and errors pile up in the host, which is
// why loops over cases build a new Fixture each time round.
struct Fixture {
    RecordingHost host;
    DataDivisionParser parser;
    Fixture() { parser.host = &host; }
    // Tokenizes the source and parses it as the body of a DATA DIVISION. With keep, the caller
    // also receives the stream as the parser left it.
    DataDivisionContent parse(const std::string& source, ITokenStream* keep = nullptr) {
        ITokenStream s = stream_of(source);
        DataDivisionContent c = parser.parse_division(s);
        // The move has to come after the parse, since the tests read the stop position from the
        // stream.
        if (keep) *keep = std::move(s);
        return c;
    }
};

// --- hierarchy -------------------------------------------------------------

NodePtr item(const char* name, int level) { return std::make_unique<CobolDataItem>(name, level, SourceLocation(1, 1)); }
// Has no level argument: the hierarchy places a condition name by its class, under the latest data
// item.
NodePtr cond(const char* name) { return std::make_unique<ConditionNameItem>(name, SourceLocation(1, 1)); }
// The renamed item is fixed as "A", as these tests look at the entry's place and not at its
// target.
NodePtr ren(const char* name) { return std::make_unique<RenamesItem>(name, "A", SourceLocation(1, 1)); }

// Calls the hierarchy step on hand-made entries, without tokens or sections, so a failure here
// points to the nesting rules and not to the parsing.
TEST(DataHierarchy, LevelCases) {
    DataDivisionParser p;
    auto build = [&](std::vector<NodePtr> entries) { return shape(p._build_data_hierarchy(std::move(entries))); };
    // NodePtr is move-only, and a braced initializer list would have to copy its elements. The
    // fold over the comma operator moves the arguments in one by one, in the order written.
    auto list = [](auto... e) {
        std::vector<NodePtr> v;
        (v.push_back(std::move(e)), ...);
        return v;
    };
    EXPECT_EQ(build({}), "");
    // FLD-X at 10 goes under FLD-B at 5. FLD-D at 5 then closes both of them and lands beside
    // FLD-B under the 01.
    EXPECT_EQ(build(list(item("REC-A", 1), item("FLD-B", 5), item("FLD-X", 10), item("FLD-D", 5))),
              "REC-A(FLD-B(FLD-X),FLD-D)");
    // Level numbers need not step evenly. The 5 closes the 10 before it, yet it is still above 1,
    // so both become children of REC-A.
    EXPECT_EQ(build(list(item("REC-A", 1), item("FLD-B", 10), item("FLD-X", 5))), "REC-A(FLD-B,FLD-X)");
    EXPECT_EQ(build(list(item("REC-A", 1), item("REC-B", 1))), "REC-A REC-B");
    // A condition name belongs to the item just before it and opens no level of its own, so FLD-X
    // remains a sibling of FLD-B.
    EXPECT_EQ(build(list(item("REC-A", 1), item("FLD-B", 5), cond("B-ON"), item("FLD-X", 5), cond("X-ON"))),
              "REC-A(FLD-B(B-ON),FLD-X(X-ON))");
    // A RENAMES entry goes to the top level but leaves the open group as it was: the condition
    // name after it still lands under FLD-B.
    EXPECT_EQ(build(list(item("REC-A", 1), item("FLD-B", 5), ren("REN-R"), cond("COND-Y"))),
              "REC-A(FLD-B(COND-Y)) REN-R");
    // With no data item before it, a condition name stays at the top level.
    EXPECT_EQ(build(list(cond("FIRST"), item("REC-A", 1))), "FIRST REC-A");
    EXPECT_EQ(build(list(item("ITEM-X", 77), item("ITEM-Y", 77), item("REC-A", 1))), "ITEM-X ITEM-Y REC-A");
    // A level-77 item closes every open group.
    EXPECT_EQ(build(list(item("REC-A", 1), item("FLD-B", 5), item("ITEM-X", 77))), "REC-A(FLD-B) ITEM-X");
    // A level-77 item can own condition names, though data items are not nested under it. The
    // following 01 starts a new tree that takes children as usual.
    EXPECT_EQ(build(list(item("REC-A", 1), item("FLD-B", 5), item("ITEM-X", 77), cond("X-ON"), item("ITEM-Y", 77),
                         item("REC-B", 1), item("FLD-C", 5))),
              "REC-A(FLD-B) ITEM-X(X-ON) ITEM-Y REC-B(FLD-C)");
    // The first entry does not have to be level 01. The 3 closes the 5, and with nothing left open
    // both are roots.
    EXPECT_EQ(build(list(item("FIRST", 5), item("SECOND", 3))), "FIRST SECOND");
}

// Fills the content by hand, with linkage ahead of working storage and one unknown key, to show
// that the node's order and flags do not depend on the order of the input.
TEST(DataDivisionNode, SectionsInFixedOrderWithFlags) {
    DataDivisionParser p;
    DataDivisionContent content;
    DataSection linkage;
    linkage.type = "linkage";
    linkage.data_items.push_back(item("L-A", 1));
    linkage.data_items.push_back(ren("REN-R"));
    // This entry does not reach the node: three entries go into the section, while its node has
    // two children, the data item and the RENAMES entry.
    linkage.data_items.push_back(cond("ORPHAN"));
    linkage.location = SourceLocation(40, 8);
    DataSection ws;
    ws.type = "working_storage";
    ws.data_items.push_back(item("W-A", 1));
    // SQL blocks are held in a list of their own, so their position among the data items is not
    // kept.
    ws.exec_sql_items.push_back(models::sql::parse_exec_sql("INCLUDE SQLCA", SourceLocation(12, 8)));
    content.emplace_back("linkage", std::move(linkage));
    content.emplace_back("working_storage", std::move(ws));
    content.emplace_back("bogus", DataSection{});
    // The content is moved in, which hands its entries over to the node; the local sections are
    // not usable afterwards.
    auto node = p._create_ast_node(nullptr, std::move(content), SourceLocation(5, 8));
    ASSERT_EQ(node->section_map().size(), 2U);
    EXPECT_EQ(node->section_map()[0].first, "WORKING-STORAGE");
    EXPECT_EQ(node->section_map()[1].first, "LINKAGE");
    const models::CobolSection* ws_node = node->section_map()[0].second;
    EXPECT_EQ(ws_node->location->line, 5);  // no location: the division's
    ASSERT_EQ(ws_node->child_count(), 2U);
    EXPECT_EQ(ws_node->children()[1]->class_name(), "ExecSQLStatement");  // SQL after the entries
    const models::CobolSection* l_node = node->section_map()[1].second;
    EXPECT_EQ(l_node->location->line, 40);
    EXPECT_EQ(l_node->data_items().size(), 1U);  // the RENAMES entry is a child only
    EXPECT_EQ(l_node->child_count(), 2U);
    // There is one flag for each of seven known sections, in a set order. The comparison is on
    // text, so a change of key order fails as well. The unknown key adds no flag and no section.
    EXPECT_EQ(platform::write_json_compact(node->metadata()),
              R"({"has_file":false,"has_working_storage":true,"has_local_storage":false,"has_linkage":true,)"
              R"("has_screen":false,"has_report":false,"has_communication":false})");
}

// --- section loop ----------------------------------------------------------

TEST(DataSectionLoop, FileSectionRecordsCarryTheirFileDescription) {
    // One section takes its records through the possible states: before any FD, after an FD with
    // clauses, after a bare FD, after an SD and after an FD that has no usable name. The
    // description in force is attached to each following level-01 record.
    Fixture f;
    auto content = f.parse(
        "FILE SECTION.\n"
        "01 EARLY PIC X.\n"
        "FD IN-FILE\n"
        "    LABEL RECORDS ARE STANDARD\n"
        "    RECORD CONTAINS 80 CHARACTERS.\n"
        "01 IN-REC-A PIC X(80).\n"
        "01 IN-REC-B.\n"
        "   05 IN-B-1 PIC X(80).\n"
        "77 NOT-A-RECORD PIC X.\n"
        "FD BARE.\n"
        "01 BARE-REC PIC X.\n"
        "SD SORT-FILE.\n"
        "01 SORT-REC PIC X.\n"
        "FD 'LIT'.\n"
        "01 NAMELESS-REC PIC X.\n"
        "WORKING-STORAGE SECTION.\n"
        "01 WS-A PIC X.\n");
    const DataSection* file = find(content, "file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->type, "file");
    // The 77 is an item of the section, never under the open group; it is
    // no record of the file.
    EXPECT_EQ(shape(file->data_items),
              "EARLY IN-REC-A IN-REC-B(IN-B-1) NOT-A-RECORD BARE-REC SORT-REC NAMELESS-REC");
    ASSERT_EQ(file->data_items.size(), 7U);
    // Gives the metadata as compact JSON text, so key order is part of what is compared.
    auto meta = [&](std::size_t i) { return platform::write_json_compact(file->data_items[i]->metadata()); };
    EXPECT_EQ(meta(0), "{}");
    // RECORD CONTAINS 80 sets a maximum with no minimum and is not varying. The noise words
    // RECORDS ARE are dropped from the label clause, leaving STANDARD.
    const std::string in_file = R"({"fd_file_name":"IN-FILE","fd_clauses":{"label_records":"STANDARD",)"
                                R"("record":{"varying":false,"min":null,"max":80}},"fd_record_type":"FD"})";
    EXPECT_EQ(meta(1), in_file);
    // Two records under one FD describe the same file area, so both carry the full description and
    // not just the first.
    EXPECT_EQ(meta(2), in_file);
    EXPECT_EQ(meta(3), "{}");  // level 77
    // Without clauses the fd_clauses key is left out altogether; it is not written as an empty
    // object.
    EXPECT_EQ(meta(4), R"({"fd_file_name":"BARE","fd_record_type":"FD"})");
    EXPECT_EQ(meta(5), R"({"fd_file_name":"SORT-FILE","fd_record_type":"SD"})");
    EXPECT_EQ(meta(6), R"({"fd_file_name":"SORT-FILE","fd_record_type":"FD"})");  // no name: the previous one's
    ASSERT_NE(find(content, "working_storage"), nullptr);
    EXPECT_EQ(find(content, "working_storage")->data_items.size(), 1U);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(f.host.warnings.empty()) << f.host.warnings.front();
}

TEST(DataSectionLoop, LayoutFaultsAreWarnedAbout) {
    Fixture f;
    auto content = f.parse(
        "WORKING-STORAGE SECTION.\n"
        "01 G COMP-3.\n"
        "   05 A PIC S9(5).\n"
        "   05 B PIC S9(4) COMP.\n"
        "01 R.\n"
        "   05 C PIC X(4).\n"
        "   05 D REDEFINES C PIC X(6).\n"
        "01 R2 REDEFINES R PIC X(20).\n");
    ASSERT_NE(find(content, "working_storage"), nullptr);
    // Comparing the whole list also checks what stays silent. A has no USAGE of its own to
    // disagree with the group, and R2 may exceed R because both are at level 01, while D with 6
    // bytes over the 4 of C may not.
    EXPECT_EQ(f.host.warnings,
              (std::vector<std::string>{
                  "USAGE COMP of data item 'B' at line 4 disagrees with USAGE COMP-3 of its group 'G'; the item "
                  "keeps its own USAGE",
                  "Data item 'D' at line 7 redefines 'C' but is larger (6 bytes against 4); only a level-01 item may "
                  "be larger than the item it redefines"}));
}

// With the period missing, the section header has to end the clauses. If it did not,
// WORKING-STORAGE would be consumed as clause text and WS-A would end up as a record of IN-FILE.
TEST(DataSectionLoop, FdWithoutItsPeriodLeavesTheNextSectionAlone) {
    Fixture f;
    auto content = f.parse(
        "FILE SECTION.\n"
        "FD IN-FILE\n"
        "    LABEL RECORDS ARE STANDARD\n"
        "WORKING-STORAGE SECTION.\n"
        "01 WS-A PIC X.\n");
    ASSERT_NE(find(content, "file"), nullptr);
    EXPECT_TRUE(find(content, "file")->data_items.empty());
    ASSERT_NE(find(content, "working_storage"), nullptr);
    ASSERT_EQ(find(content, "working_storage")->data_items.size(), 1U);
    // Empty metadata shows that the open file description ended with its section.
    EXPECT_TRUE(find(content, "working_storage")->data_items[0]->metadata().empty());
    // Just the number of warnings is fixed here; their wording is left open.
    EXPECT_EQ(f.host.warnings.size(), 1U);
}

// FD has a meaning in the FILE SECTION alone. Elsewhere its words are skipped, and the item after
// them gets no file metadata.
TEST(DataSectionLoop, FdOutsideTheFileSectionIsNotRecognised) {
    Fixture f;
    auto content = f.parse("WORKING-STORAGE SECTION.\nFD X.\n01 WS-A PIC X.\n");
    const DataSection* ws = find(content, "working_storage");
    ASSERT_EQ(ws->data_items.size(), 1U);
    EXPECT_TRUE(ws->data_items[0]->metadata().empty());
}

// SQL blocks may stand between items, in upper or lower case. Their parentheses, as in TABLE (C1
// CHAR(4)), must not upset the depth count that decides whether a level number starts an entry; L
// after the block shows this.
TEST(DataSectionLoop, ExecSqlBlocksInAnySectionAndParenthesisDepth) {
    Fixture f;
    auto content = f.parse(
        "WORKING-STORAGE SECTION.\n"
        "01 A PIC X.\n"
        "EXEC SQL INCLUDE SQLCA END-EXEC.\n"
        "01 B PIC X.\n"
        "LINKAGE SECTION.\n"
        "exec sql DECLARE T TABLE (C1 CHAR(4)) END-EXEC.\n"
        "01 L PIC X.\n");
    const DataSection* ws = find(content, "working_storage");
    EXPECT_EQ(shape(ws->data_items), "A B");
    ASSERT_EQ(ws->exec_sql_items.size(), 1U);
    EXPECT_EQ(ws->exec_sql_items[0]->sql_text, "INCLUDE SQLCA");
    const DataSection* lk = find(content, "linkage");
    ASSERT_EQ(lk->exec_sql_items.size(), 1U);
    // The class follows from the statement: DECLARE ... TABLE gives a node type of its own.
    EXPECT_EQ(lk->exec_sql_items[0]->class_name(), "DeclareTableStatement");
    EXPECT_EQ(shape(lk->data_items), "L");

    // A stray ")" keeps the depth below zero: level numbers are dropped
    // until a "(" brings it back.
    Fixture g;
    auto stray = g.parse("WORKING-STORAGE SECTION.\n) 01 A PIC X.\n( 01 B PIC X.\n");
    EXPECT_EQ(shape(find(stray, "working_storage")->data_items), "B");
}

// DECIMAL(3,5) asks for more decimal places than digits, which the SQL factory rejects. One source
// is then parsed three ways, as the outcome depends on the host.
TEST(DataSectionLoop, SqlFactoryErrorIsRecordedAndTheRestParsed) {
    const std::string source =
        "WORKING-STORAGE SECTION.\n"
        "01 A PIC X.\n"
        "EXEC SQL DECLARE T TABLE (AMOUNT DECIMAL(3,5)) END-EXEC.\n"
        "01 B PIC X.\n";
    // With the host's default mode the error is recorded, the block is dropped and the item after
    // it is still read.
    Fixture f;
    auto content = f.parse(source);
    EXPECT_EQ(shape(find(content, "working_storage")->data_items), "A B");
    EXPECT_TRUE(find(content, "working_storage")->exec_sql_items.empty());
    ASSERT_EQ(f.host.errors.size(), 1U);
    // rfind with start position 0 can match at the very beginning only, so this is a prefix test.
    // The rest of the message comes from the factory and is not fixed here.
    EXPECT_EQ(f.host.errors[0].rfind("Invalid EXEC SQL block at line 3: ", 0), 0U) << f.host.errors[0];

    Fixture strict;
    strict.host.mode = models::ErrorRecoveryMode::FAIL_FAST;
    EXPECT_THROW(strict.parse(source), models::ParseError);
    // Without a host there is nowhere to record the error, so it is thrown as in fail-fast mode.
    DataDivisionParser hostless;
    ITokenStream s = stream_of(source);
    EXPECT_THROW(hostless.parse_division(s), models::ParseError);
}

// The entry CODE-ALL has no period. The level number on the next line ends it, so NEXT-ONE is
// still read as an item, without a warning.
TEST(DataSectionLoop, ConditionNamesAndRenames) {
    Fixture f;
    auto content = f.parse(
        "WORKING-STORAGE SECTION.\n"
        "01 REC.\n"
        "   05 FLAG PIC X.\n"
        "      88 IS-YES VALUE 'Y'.\n"
        "      88 IS-DIGIT VALUES ARE 1 THRU 5, 7\n"
        "                              9 THROUGH 9.\n"
        "      88 IS-BLANK VALUE IS SPACES WHEN SET TO FALSE IS 'N'.\n"
        "      88 IS-NEG VALUE -1 -2.\n"
        "   05 CODE-X PIC 99.\n"
        "      88 CODE-ALL VALUE ALL '*'\n"
        "   05 NEXT-ONE PIC X.\n"
        "66 ALIAS RENAMES FLAG THRU CODE-X.\n"
        "66 ALIAS-Q RENAMES FLAG OF REC.\n");
    const DataSection* ws = find(content, "working_storage");
    EXPECT_EQ(shape(ws->data_items),
              "REC(FLAG(IS-YES,IS-DIGIT,IS-BLANK,IS-NEG),CODE-X(CODE-ALL),NEXT-ONE) ALIAS ALIAS-Q");
    const auto* rec = dynamic_cast<const CobolDataItem*>(ws->data_items[0].get());
    const auto* flag = dynamic_cast<const CobolDataItem*>(rec->children()[0].get());
    // The shape above lists four condition names under FLAG, yet they start at child index 1: the
    // first child is a node that shape leaves out. Hence the shift by one.
    auto values = [&](std::size_t i) {
        return dynamic_cast<const ConditionNameItem*>(flag->children()[i + 1].get())->values;
    };
    // Text literals are stored in double quotes whichever quote the source used, which keeps 'Y'
    // distinct from a word.
    EXPECT_EQ(values(0), (std::vector<std::string>{"\"Y\""}));
    // Ranges are kept in a flat list: "THROUGH:5" is the upper end of a range that starts at the
    // element before it. So "1", "THROUGH:5", "7" means 1 to 5 and then 7. The comma between
    // values is optional, and a range may start and end on the same value.
    EXPECT_EQ(values(1), (std::vector<std::string>{"1", "THROUGH:5", "7", "9", "THROUGH:9"}));
    // The value after WHEN SET TO FALSE is not among the values that make the condition true.
    EXPECT_EQ(values(2), (std::vector<std::string>{"SPACES"}));
    // A sign is joined to its number, giving two values here and not one subtraction.
    EXPECT_EQ(values(3), (std::vector<std::string>{"-1", "-2"}));
    const auto* alias = dynamic_cast<const RenamesItem*>(ws->data_items[1].get());
    EXPECT_EQ(alias->renames_from, "FLAG");
    EXPECT_EQ(alias->renames_through.value_or(""), "CODE-X");
    const auto* alias_q = dynamic_cast<const RenamesItem*>(ws->data_items[2].get());
    EXPECT_EQ(alias_q->renames_from, "FLAG OF REC");
    EXPECT_FALSE(alias_q->renames_through.has_value());
    EXPECT_TRUE(f.host.warnings.empty()) << f.host.warnings.front();
}

// Either name of a RENAMES entry keeps its qualifiers wherever the lines
// break: before OF or IN, or after it.
TEST(DataSectionLoop, RenamesKeepsQualifiersThatStartALine) {
    // An empty through stands for an entry without THRU, matching value_or("") below.
    struct Case {
        const char* entry;
        const char* from;
        const char* through;
    };
    // Line breaks fall before a qualifier, after OF, and between two qualifiers. The expected
    // names have single blanks and upper-case qualifier words, so a lower-case "in" comes back as
    // IN.
    const Case cases[] = {
        {"66 ALIAS RENAMES FLAG\n    OF REC THRU CODE-X OF REC.", "FLAG OF REC", "CODE-X OF REC"},
        {"66 ALIAS RENAMES FLAG OF REC\n    THRU CODE-X\n    in REC.", "FLAG OF REC", "CODE-X IN REC"},
        {"66 ALIAS RENAMES FLAG OF\n    REC THROUGH CODE-X.", "FLAG OF REC", "CODE-X"},
        {"66 ALIAS RENAMES FLAG\n    IN GRP\n    OF REC.", "FLAG IN GRP OF REC", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The entry is placed between a record and a further 01 item. Three top-level entries
        // therefore mean that it neither swallowed AFTER-ONE nor fell apart into extra ones.
        auto content = f.parse(std::string("WORKING-STORAGE SECTION.\n01 REC.\n   05 GRP.\n      10 FLAG PIC X.\n"
                                           "   05 CODE-X PIC 99.\n") +
                               c.entry + "\n01 AFTER-ONE PIC X.\n");
        const DataSection* ws = find(content, "working_storage");
        ASSERT_EQ(ws->data_items.size(), 3u) << c.entry;
        const auto* alias = dynamic_cast<const RenamesItem*>(ws->data_items[1].get());
        ASSERT_NE(alias, nullptr) << c.entry;
        EXPECT_EQ(alias->renames_from, c.from) << c.entry;
        EXPECT_EQ(alias->renames_through.value_or(""), c.through) << c.entry;
        EXPECT_TRUE(f.host.warnings.empty()) << c.entry << ": " << f.host.warnings.front();
    }
}

// The DEPENDING ON object is looked up by its qualified name: of two
// V-LEN, the one of the record the qualifier names decides whether the
// table's object is an integer, wherever the qualifier's line starts.
TEST(DataSectionLoop, TheQualifiedDependingOnObjectIsTheOneChecked) {
    // The warns flag tells whether the row's object should draw the warning about a DEPENDING ON
    // object.
    struct Case {
        const char* object;
        bool warns;
    };
    const Case cases[] = {
        {"V-LEN\n              OF WS-A", false},
        {"V-LEN\n              IN WS-B", true},
        {"V-LEN OF\n              V-HOLDER OF WS-B", true},
        {"V-LEN IN WS-A", false},
        {"V-LEN", false},  // unqualified: either will do
        {"V-LEN OF WS-C", false},  // names none: nothing to check
    };
    for (const Case& c : cases) {
        Fixture f;
        // V-LEN is numeric in WS-A and alphanumeric in WS-B. WS-B comes after the table, so its
        // V-LEN can be found only if the check waits until the later entries have been read.
        f.parse(std::string("WORKING-STORAGE SECTION.\n"
                            "01 WS-A.\n   02 V-LEN PIC 9(3).\n   02 V-TEXT.\n"
                            "      03 V-CHAR PIC X OCCURS 0 TO 256 TIMES\n          DEPENDING ON ") +
                c.object + ".\n01 WS-B.\n   02 V-HOLDER.\n      03 V-LEN PIC X(3).\n");
        bool warned = false;
        for (const std::string& w : f.host.warnings) {
            // An "Unparsed" warning would mean that the qualifier on the next line was left over
            // by the OCCURS clause, and a row could then pass for the wrong reason.
            EXPECT_EQ(w.find("Unparsed"), std::string::npos) << c.object << ": " << w;
            // Other warnings are tolerated; the flag stays set once the wanted text has been seen.
            warned = warned || w.find("OCCURS DEPENDING ON object") != std::string::npos;
        }
        EXPECT_EQ(warned, c.warns) << c.object;
    }
}

// Both entries go straight from the level number to a keyword. The keyword must not be taken for
// the name, and skipping has to stop at the entry's period so that B survives.
TEST(DataSectionLoop, SpecialEntriesWithoutANameAreSkippedWithAWarning) {
    Fixture f;
    auto content = f.parse("WORKING-STORAGE SECTION.\n01 A PIC X.\n88 VALUE 'Y'.\n66 RENAMES A.\n01 B PIC X.\n");
    EXPECT_EQ(shape(find(content, "working_storage")->data_items), "A B");
    EXPECT_EQ(f.host.warnings,
              (std::vector<std::string>{"Condition name entry at line 3 has no name; entry skipped",
                                        "RENAMES entry at line 4 has no name; entry skipped"}));
}

// Building the tokens by hand allows a LEVEL_NUMBER token that holds "0x".
TEST(DataSectionLoop, NonIntegerLevelNumberIsDroppedWithAWarning) {
    Fixture f;
    ITokenStream s(std::vector<Token>{
        tok(TokenType::WORKING_STORAGE_SECTION, "WORKING-STORAGE", 1, 8), tok(TokenType::IDENTIFIER, "SECTION", 1, 24),
        tok(TokenType::PERIOD, ".", 1, 31), tok(TokenType::LEVEL_NUMBER, "0x", 2, 8),
        tok(TokenType::IDENTIFIER, "BAD", 2, 11), tok(TokenType::PERIOD, ".", 2, 14),
        tok(TokenType::LEVEL_NUMBER, "01", 3, 8), tok(TokenType::IDENTIFIER, "GOOD", 3, 11),
        tok(TokenType::PERIOD, ".", 3, 15)});
    auto content = f.parser.parse_division(s);
    EXPECT_EQ(shape(find(content, "working_storage")->data_items), "GOOD");
    // The tokens after the dropped level number, BAD and its period, are passed over too; nothing
    // is left in the stream.
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(f.host.warnings,
              std::vector<std::string>{"Level number '0x' at line 2 is not an integer; the token is skipped"});
}

// Calls the section parser directly, with the section's own header still at the front of the
// stream.
TEST(DataSectionLoop, SectionEnds) {
    // The last field is the first token left unread, or "" when the section ran to the end of the
    // source.
    struct Case {
        const char* source;
        const char* shape;
        const char* next;
    };
    // A header is recognised by its second word: REPORT IS R does not end the section, while
    // "screen section" does. PROCEDURE DIVISION ends it even inside an open parenthesis, so one
    // stray "(" cannot swallow the rest of the program. The opening header itself may lack its
    // period or the word SECTION.
    const Case cases[] = {
        {"WORKING-STORAGE SECTION.\nLINKAGE SECTION.\n", "", "LINKAGE"},
        {"WORKING-STORAGE SECTION.\nFILE SECTION.\n", "", "FILE"},
        {"WORKING-STORAGE SECTION.\n01 A PIC X.\nscreen section.\n", "A", "screen"},
        {"WORKING-STORAGE SECTION.\n01 A PIC X.\nPROCEDURE DIVISION.\n", "A", "PROCEDURE"},
        {"WORKING-STORAGE SECTION.\n01 A PIC X.\nID DIVISION.\n", "A", "ID"},
        {"WORKING-STORAGE SECTION.\n01 A PIC X.\nEND PROGRAM P.\n", "A", "END"},
        {"WORKING-STORAGE SECTION.\n01 A PIC X.\nREPORT IS R.\n01 B PIC X.\n", "A B", ""},
        {"WORKING-STORAGE SECTION.\n01 A PIC X.\n( PROCEDURE DIVISION.\n", "A", "PROCEDURE"},
        {"WORKING-STORAGE SECTION\n01 A PIC X.\n", "A", ""},
        {"WORKING-STORAGE.\n01 A PIC X.\n", "A", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        ITokenStream s = stream_of(c.source);
        const DataSection section = f.parser._parse_section(s, "WORKING-STORAGE");
        EXPECT_EQ(section.type, "working_storage");
        EXPECT_EQ(shape(section.data_items), c.shape) << c.source;
        // The ending token must stay in the stream, because the caller needs it to choose what
        // comes next.
        const auto left = rest(s);
        EXPECT_EQ(left.empty() ? std::string() : left.front(), c.next) << c.source;
    }
}

// --- unsupported sections and the division loop --------------------------------

TEST(DataDivisionLoop, UnsupportedSectionsAreSkippedWithOneWarningEach) {
    // A skipped section still gets an entry in the content, with type and location but no items,
    // so later steps can tell that it was present.
    Fixture f;
    ITokenStream s;
    auto content = f.parse(
        "SCREEN SECTION.\n"
        "01 SCR-1 LINE 1 COLUMN 1 VALUE 'X'.\n"
        "EXEC SQL INCLUDE SQLCA END-EXEC.\n"
        "report section.\n"
        "RD R1 REPORT IS X.\n"
        "WORKING-STORAGE SECTION.\n"
        "01 A PIC X.\n"
        "COMMUNICATION SECTION.\n"
        "CD C1.\n"
        "PROCEDURE DIVISION.\n",
        &s);
    std::vector<std::string> keys;
    for (const auto& [k, v] : content) keys.push_back(k);
    // The keys follow the source, not the fixed order used for the finished node.
    EXPECT_EQ(keys, (std::vector<std::string>{"screen", "report", "working_storage", "communication"}));
    const DataSection* screen = find(content, "screen");
    EXPECT_EQ(screen->type, "screen");
    // The SQL block inside the screen section is skipped with the rest and not collected.
    EXPECT_TRUE(screen->data_items.empty() && screen->exec_sql_items.empty());
    EXPECT_EQ(screen->location->line, 1);
    // There is one warning for each section and none for the entries inside it. The names are
    // given in upper case even where the source has "report section".
    EXPECT_EQ(f.host.warnings,
              (std::vector<std::string>{
                  "SCREEN SECTION at line 1 is not supported; its content (including any data item declared under "
                  "it) is skipped and not represented in the AST",
                  "REPORT SECTION at line 4 is not supported; its content (including any data item declared under "
                  "it) is skipped and not represented in the AST",
                  "COMMUNICATION SECTION at line 8 is not supported; its content (including any data item declared "
                  "under it) is skipped and not represented in the AST"}));
    EXPECT_EQ(s.peek()->value, "PROCEDURE");
    DataDivisionParser quiet;  // no host: the same result, silently
    ITokenStream q = stream_of("SCREEN SECTION.\n01 X.\n");
    EXPECT_EQ(quiet.parse_division(q).size(), 1U);
}

// The last field is again the first unread token. It shows whether the loop stopped at a division
// header or consumed everything.
TEST(DataDivisionLoop, StopsAndDrops) {
    struct Case {
        const char* source;
        const char* keys;
        const char* next;
    };
    // A stray DIVISION, unknown words and a whole unknown section are passed over until a known
    // section begins. FILE opens a section even without the word SECTION, whereas REPORT IS R does
    // not. A header of another division, or END PROGRAM, stops the loop and stays unread.
    const Case cases[] = {
        {"", "", ""},
        {"procedure division.", "", "procedure"},
        {"DIVISION.\nWORKING-STORAGE SECTION.\n01 A PIC X.\n", "working_storage", ""},
        {"DATA junk FILE\nWORKING-STORAGE SECTION.\n", "file,working_storage", ""},
        {"REPORT IS R.\n", "", ""},
        {"OTHER SECTION.\n01 A PIC X.\nLINKAGE SECTION.\n", "linkage", ""},
        {"WORKING-STORAGE SECTION.\nID DIVISION.\nPROGRAM-ID. NEXT-PROG.\n", "working_storage", "ID"},
        {"ENVIRONMENT DIVISION.\n", "", "ENVIRONMENT"},
        {"END PROGRAM P.\n", "", "END"},
    };
    for (const Case& c : cases) {
        Fixture f;
        ITokenStream s;
        auto content = f.parse(c.source, &s);
        std::string keys;
        for (const auto& [k, v] : content) keys += (keys.empty() ? "" : ",") + k;
        EXPECT_EQ(keys, c.keys) << c.source;
        const auto left = rest(s);
        EXPECT_EQ(left.empty() ? std::string() : left.front(), c.next) << c.source;
    }
    // A single token "PROCEDURE DIVISION" ends the loop like PROCEDURE.
    Fixture f;
    ITokenStream one(std::vector<Token>{tok(TokenType::IDENTIFIER, "procedure division")});
    EXPECT_TRUE(f.parser.parse_division(one).empty());
    // Position 0 shows that the stop token was looked at but not consumed.
    EXPECT_EQ(one.position(), 0U);
}

// The test concerns the token after the current one, matched without regard to case.
TEST(DataDivisionLoop, NextIsSectionKeyword) {
    // With nothing after the keyword the answer is false, not an error.
    ITokenStream only(std::vector<Token>{tok(TokenType::IDENTIFIER, "SCREEN")});
    EXPECT_FALSE(DataDivisionParser::_next_is_section_keyword(only));
    ITokenStream lower(std::vector<Token>{tok(TokenType::IDENTIFIER, "SCREEN"), tok(TokenType::IDENTIFIER, "section")});
    EXPECT_TRUE(DataDivisionParser::_next_is_section_keyword(lower));
    ITokenStream empty_value(std::vector<Token>{tok(TokenType::IDENTIFIER, "SCREEN"), tok(TokenType::EOF_, "")});
    EXPECT_FALSE(DataDivisionParser::_next_is_section_keyword(empty_value));
}

// The second WORKING-STORAGE is merged into the first, so two content entries remain for three
// headers and no key occurs twice.
TEST(DataDivisionLoop, RepeatedSectionAppendsItsEntries) {
    Fixture f;
    auto content = f.parse(
        "WORKING-STORAGE SECTION.\n01 A PIC X.\nLINKAGE SECTION.\n01 L PIC X.\n"
        "WORKING-STORAGE SECTION.\n01 B PIC X.\n   05 B1 PIC X.\n");
    ASSERT_EQ(content.size(), 2U);
    EXPECT_EQ(content[0].first, "working_storage");
    EXPECT_EQ(shape(content[0].second.data_items), "A B(B1)");
    EXPECT_EQ(content[0].second.location->line, 1);
    EXPECT_EQ(f.host.warnings,
              std::vector<std::string>{"WORKING-STORAGE SECTION at line 5 repeats an earlier WORKING-STORAGE "
                                       "SECTION; its entries are added after the earlier ones"});
}

// --- hostile input ---------------------------------------------------------------

TEST(DataDivisionHostile, FiftyNestedLevels) {
    // Writes levels 1 to 51 in ascending order, so each entry opens one more group inside the one
    // before. Levels above 49 are nested by number like the rest.
    std::string source = "WORKING-STORAGE SECTION.\n";
    for (int level = 1; level <= 50; ++level)
        source += std::to_string(level) + " G" + std::to_string(level) + ".\n";
    source += "51 LEAF PIC X.\n";
    Fixture f;
    auto content = f.parse(source);
    const auto& top = find(content, "working_storage")->data_items;
    ASSERT_EQ(top.size(), 1U);
    int depth = 0;
    const models::ASTNode* n = top[0].get();
    // Goes down one data item at a time and stops at an item that has none below it. The last data
    // child is taken, which makes no difference here because each group has a single one.
    for (;;) {
        const models::ASTNode* next = nullptr;
        for (const auto& c : n->children())
            if (dynamic_cast<const CobolDataItem*>(c.get())) next = c.get();
        if (!next) break;
        n = next;
        ++depth;
    }
    // There are 49 steps from G1 to G50 and one more to LEAF.
    EXPECT_EQ(depth, 50);
    EXPECT_EQ(name_of(n), "LEAF");
}

// The 100,000 items are siblings at one level, so work that grows with the number of earlier
// siblings would show up here as a very long run.
TEST(DataDivisionHostile, HundredThousandItemsInLinearTime) {
    std::string source = "WORKING-STORAGE SECTION.\n01 TOP-REC.\n";
    for (int i = 0; i < 100000; ++i) source += "   05 F" + std::to_string(i) + " PIC X(4) VALUE 'A'.\n";
    Fixture f;
    // A steady clock does not jump when the system time is set, so the difference is a true
    // duration.
    const auto start = std::chrono::steady_clock::now();
    auto content = f.parse(source);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& top = find(content, "working_storage")->data_items;
    ASSERT_EQ(top.size(), 1U);
    // TOP-REC has no clauses, so its child count is exactly the number of items.
    EXPECT_EQ(top[0]->child_count(), 100000U);
    EXPECT_LT(seconds, 30.0);  // a hang guard, not a speed measurement
}

TEST(DataDivisionHostile, GarbageNeverStopsTheLoops) {
    // The sources combine huge repeat counts, unclosed and surplus parentheses, unknown words, and
    // entries cut off right after their first word or level number.
    const char* sources[] = {
        "WORKING-STORAGE SECTION.\n01 A PIC X(999999999999).\n01 B OCCURS 99999999 TIMES PIC X.\n",
        "WORKING-STORAGE SECTION.\n01 A PIC X(((((((((.\n01 B PIC ))))).\n01 C.\n",
        "WORKING-STORAGE SECTION.\n01 A ZORK FROB 'X' + - * / ; : = < > 12.5.\n01 B.\n",
        "FILE SECTION.\nFD\nFD F1 FD FD SD\n01\n01\n88\n66\nEXEC SQL\n",
        "WORKING-STORAGE SECTION.\n88 X VALUE\n66\n01 VALUE SIGN SYNC IS.\n",
    };
    for (const char* src : sources) {
        Fixture f;
        ITokenStream s;
        f.parse(src, &s);
        // Nothing is asserted about the items. The loops must end without an exception and must
        // have consumed the whole stream, as none of these sources holds a header that would stop
        // them.
        EXPECT_TRUE(rest(s).empty()) << src;
    }
}

}  // namespace

namespace {

// Calls the entry parsers one at a time on the division parser, each with a stream holding a
// single entry.
TEST(DataDivisionParserShape, CollaboratorsAndDelegates) {
    DataDivisionParser a, b;
    EXPECT_EQ(a.division_name, "DATA");
    EXPECT_TRUE(a.division_keywords.empty());
    // The clause parser points back to the parser that owns it. Two instances are compared to show
    // that the link is set for each object and not shared.
    EXPECT_EQ(a._clause_parser._parser, &a);
    EXPECT_EQ(b._clause_parser._parser, &b);
    ITokenStream s = stream_of("01 A PIC X(3) VALUE 'Q' USAGE COMP.", false);
    EXPECT_EQ(a._parse_data_item(s)->name, "A");
    ITokenStream none = stream_of("PIC X.", false);
    // An entry that does not begin with a level number gives null and no item.
    EXPECT_EQ(a._parse_data_item(none), nullptr);
    ITokenStream fd = stream_of("RECORDING MODE F.", false);
    EXPECT_EQ(platform::write_json_compact(a._parse_fd_clauses(fd)), R"({"recording_mode":"F"})");
    ITokenStream c = stream_of("88 C VALUE 1.", false);
    EXPECT_EQ(a._parse_condition_name_item(c)->values, std::vector<std::string>{"1"});
    ITokenStream r = stream_of("66 R RENAMES A.", false);
    EXPECT_EQ(a._parse_renames_item(r)->renames_from, "A");
    ITokenStream q = stream_of("EXEC SQL INCLUDE SQLCA END-EXEC.", false);
    EXPECT_EQ(a._parse_exec_sql_in_data(q)->sql_text, "INCLUDE SQLCA");
    // Reading stops right after END-EXEC, so the period is left for the caller to consume.
    EXPECT_EQ(q.peek()->type, TokenType::PERIOD);
}

}  // namespace
