// READ, WRITE, OPEN, CLOSE, ACCEPT, REWRITE, DELETE, START and UNLOCK nodes
// and their shared clause setters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/statements/io.h"
#include "models/statements/misc.h"

namespace trellan::models::statements {
namespace {

using Strings = std::vector<std::string>;

Strings keys_of(const Json& d) {
    Strings out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

OwnedNodes two_statements(ASTNode** first = nullptr, ASTNode** second = nullptr) {
    OwnedNodes out;
    out.push_back(std::make_unique<ContinueStatement>(std::nullopt));
    out.push_back(std::make_unique<ExitStatement>(std::nullopt));
    if (first) *first = out[0].get();
    if (second) *second = out[1].get();
    return out;
}

struct FreshCase {
    std::string class_name;
    std::string statement_type;
    std::function<std::unique_ptr<CobolStatement>()> make;
    Json metadata;
    Json own;
};

template <class T>
std::function<std::unique_ptr<CobolStatement>()> maker() {
    return [] { return std::make_unique<T>(SourceLocation(4, 8)); };
}

std::vector<FreshCase> fresh_cases() {
    const Json clause = Json::array();
    return {
        {"IOReadStatement", "READ", maker<IOReadStatement>(),
         Json{{"has_invalid_key", false}, {"has_at_end", false}, {"uses_lock", false}},
         Json{{"file_name", nullptr}, {"record_name", nullptr}, {"into_target", nullptr},
              {"key_name", nullptr}, {"access_mode", nullptr}, {"lock_scope", nullptr},
              {"with_lock", false}, {"with_nowait", false}, {"at_end_clause", clause},
              {"not_at_end_clause", clause}, {"invalid_key_clause", clause},
              {"not_invalid_key_clause", clause}, {"retry_count", nullptr}}},
        {"IOWriteStatement", "WRITE", maker<IOWriteStatement>(),
         Json{{"has_invalid_key", false}, {"uses_advancing", false}, {"uses_lock", false}},
         Json{{"file_name", nullptr}, {"record_name", nullptr}, {"from_clause", nullptr},
              {"advancing_clause", nullptr}, {"advancing_mode", nullptr}, {"lock_scope", nullptr},
              {"delete_record", false}, {"with_lock", false}, {"at_eop_clause", clause},
              {"not_at_eop_clause", clause}, {"invalid_key_clause", clause},
              {"not_invalid_key_clause", clause}, {"retry_count", nullptr}}},
        {"IOOpenStatement", "OPEN", maker<IOOpenStatement>(), Json{{"has_reel_unit", false}},
         Json{{"open_mode", nullptr}, {"file_names", Json::array()}, {"file_modes", Json::object()},
              {"with_reposition", false}, {"reel_unit_control", nullptr}}},
        {"IOCloseStatement", "CLOSE", maker<IOCloseStatement>(),
         Json{{"has_lock", false}, {"has_reel_unit", false}},
         Json{{"file_names", Json::array()}, {"close_options", Json::object()}}},
        {"IORewriteStatement", "REWRITE_STATEMENT", maker<IORewriteStatement>(),
         Json{{"has_invalid_key", false}, {"uses_lock", false}},
         Json{{"file_name", nullptr}, {"record_name", nullptr}, {"from_clause", nullptr},
              {"invalid_key_clause", clause}, {"not_invalid_key_clause", clause}, {"with_lock", false}}},
        {"IODeleteStatement", "DELETE_STATEMENT", maker<IODeleteStatement>(),
         Json{{"has_invalid_key", false}, {"uses_lock", false}},
         Json{{"file_name", nullptr}, {"invalid_key_clause", clause}, {"not_invalid_key_clause", clause},
              {"with_lock", false}}},
        {"IOStartStatement", "START_STATEMENT", maker<IOStartStatement>(), Json{{"has_invalid_key", false}},
         Json{{"file_name", nullptr}, {"key_condition", nullptr}, {"key_name", nullptr},
              {"invalid_key_clause", clause}, {"not_invalid_key_clause", clause}}},
        {"IOUnlockStatement", "UNLOCK_STATEMENT", maker<IOUnlockStatement>(),
         Json{{"has_record_scope", false}}, Json{{"file_name", nullptr}, {"record_scope", nullptr}}},
        {"IOAcceptStatement", "ACCEPT", maker<IOAcceptStatement>(),
         Json{{"has_environment_name", false}, {"has_position", false}},
         Json{{"target", nullptr}, {"from_source", nullptr}, {"environment_name", nullptr},
              {"at_line", nullptr}, {"at_column", nullptr}, {"with_cursor", false},
              {"color_attribute", nullptr}, {"with_beep", false}, {"with_no_echo", false},
              {"secure", false}, {"timeout_value", nullptr}, {"auto_skip", false}, {"upper", false}}},
    };
}

class FreshIONode : public ::testing::TestWithParam<FreshCase> {};

TEST_P(FreshIONode, DocumentIsBaseKeysMarkersThenOwnKeys) {
    const FreshCase& c = GetParam();
    auto node = c.make();
    EXPECT_EQ(node->class_name(), c.class_name);
    EXPECT_EQ(node->statement_type, c.statement_type);
    EXPECT_EQ(node->metadata(), c.metadata);
    EXPECT_EQ(node->child_count(), 0u);

    Json d = node->to_dict();
    Strings expected = {"node_type", "statement_type", "location", "operands", "metadata"};
    for (auto it = c.own.begin(); it != c.own.end(); ++it) expected.push_back(it.key());
    EXPECT_EQ(keys_of(d), expected);
    EXPECT_EQ(d["metadata"], c.metadata);
    EXPECT_EQ(keys_of(d["metadata"]), keys_of(c.metadata));
    for (auto it = c.own.begin(); it != c.own.end(); ++it) EXPECT_EQ(d[it.key()], it.value()) << it.key();
}

INSTANTIATE_TEST_SUITE_P(AllClasses, FreshIONode, ::testing::ValuesIn(fresh_cases()),
                         [](const auto& info) { return info.param.class_name; });

// ---------------------------------------------------------------------------
// Clause setters

TEST(InvalidKeyClause, NoValueEmptyAndStatements) {
    IORewriteStatement none(std::nullopt);
    none.set_invalid_key_clause(std::nullopt);
    EXPECT_FALSE(none.invalid_key_clause().has_value());
    EXPECT_EQ(none.child_count(), 0u);
    EXPECT_EQ(none.get_metadata("has_invalid_key"), false);
    EXPECT_EQ(none.to_dict()["invalid_key_clause"], Json::array());

    IOReadStatement empty(std::nullopt);
    empty.set_invalid_key_clause(OwnedNodes{});
    ASSERT_TRUE(empty.invalid_key_clause().has_value());
    EXPECT_TRUE(empty.invalid_key_clause()->empty());
    EXPECT_EQ(empty.get_metadata("has_invalid_key"), false);

    IOStartStatement start(std::nullopt);
    start.add_child(std::make_unique<ContinueStatement>(std::nullopt));
    ASTNode* a = nullptr;
    ASTNode* b = nullptr;
    start.set_invalid_key_clause(two_statements(&a, &b));
    EXPECT_EQ(start.child_count(), 3u);
    EXPECT_EQ(start.get_child_at(1), a);
    EXPECT_EQ(start.get_child_at(2), b);
    EXPECT_EQ(start.get_metadata("has_invalid_key"), true);
    ASSERT_EQ(start.invalid_key_clause()->size(), 2u);

    // An empty list afterwards: field empty, marker stays, children stay.
    start.set_invalid_key_clause(OwnedNodes{});
    EXPECT_TRUE(start.invalid_key_clause()->empty());
    EXPECT_EQ(start.get_metadata("has_invalid_key"), true);
    EXPECT_EQ(start.child_count(), 3u);

    IODeleteStatement del(std::nullopt);
    del.set_not_invalid_key_clause(two_statements());
    EXPECT_EQ(del.get_metadata("has_invalid_key"), false);
    EXPECT_EQ(del.to_dict()["not_invalid_key_clause"].size(), 2u);
}

TEST(InvalidKeyClause, StatementsAdoptedFromAParagraphLeaveIt) {
    CobolStatement holder("HOLDER", std::nullopt);
    ASTNode* s = holder.add_child(std::make_unique<ContinueStatement>(std::nullopt));
    IOWriteStatement w(std::nullopt);
    w._adopt_clause(Clause::invalid_key_clause, NodeList{s});
    EXPECT_EQ(holder.child_count(), 0u);
    EXPECT_EQ(w.invalid_key_clause()->front(), s);
}

TEST(LockAndRetry, MarkersOnlyTurnTrue) {
    IODeleteStatement d(std::nullopt);
    d.set_lock();
    EXPECT_TRUE(d.with_lock);
    EXPECT_EQ(d.get_metadata("uses_lock"), true);
    d.set_lock(false);
    EXPECT_FALSE(d.with_lock);
    EXPECT_EQ(d.get_metadata("uses_lock"), true);
    EXPECT_TRUE(d.operands.empty());

    IOReadStatement r(std::nullopt);
    r.set_retry(0);
    EXPECT_EQ(r.to_dict()["retry_count"], 0);
    IOWriteStatement w(std::nullopt);
    w.set_retry(3);
    EXPECT_EQ(w.to_dict()["retry_count"], 3);
}

// ---------------------------------------------------------------------------
// READ

TEST(IOReadStatement, OperandsCaseAndLockMode) {
    IOReadStatement r(std::nullopt);
    r.set_access_mode("next");
    EXPECT_EQ(r.access_mode, "NEXT");
    r.set_file_name("In-File");
    r.set_record_name("In-File");
    EXPECT_EQ(r.operands, (Strings{"In-File"}));
    r.set_file_name("OTHER");
    EXPECT_EQ(r.file_name, "OTHER");
    r.set_into("WS-REC");
    r.set_key("WS-KEY");
    EXPECT_EQ(r.operands, (Strings{"In-File", "OTHER", "WS-REC"}));

    r.set_lock_mode();
    EXPECT_FALSE(r.with_lock);
    EXPECT_FALSE(r.lock_scope.has_value());
    EXPECT_EQ(r.get_metadata("uses_lock"), false);
    r.set_lock_mode(true);
    EXPECT_EQ(r.lock_scope, "record");
    EXPECT_EQ(r.get_metadata("uses_lock"), true);
    r.set_lock_mode(false, true);
    EXPECT_FALSE(r.with_lock);
    EXPECT_TRUE(r.with_nowait);
    EXPECT_EQ(r.lock_scope, "record");
    EXPECT_EQ(r.get_metadata("uses_lock"), true);
}

TEST(IOReadStatement, AtEndClausesAndMarker) {
    IOReadStatement r(std::nullopt);
    r.set_at_end_clause(OwnedNodes{});
    EXPECT_EQ(r.get_metadata("has_at_end"), false);
    r.set_at_end_clause(std::nullopt);
    EXPECT_FALSE(r.at_end_clause().has_value());
    r.set_not_at_end_clause(two_statements());
    EXPECT_EQ(r.get_metadata("has_at_end"), false);
    r.set_at_end_clause(two_statements());
    EXPECT_EQ(r.get_metadata("has_at_end"), true);
    EXPECT_EQ(r.child_count(), 4u);
    Json d = r.to_dict();
    EXPECT_EQ(d["at_end_clause"].size(), 2u);
    EXPECT_EQ(d["not_at_end_clause"][1]["statement_type"], "EXIT");
}

// ---------------------------------------------------------------------------
// WRITE

struct AdvancingCase {
    std::string name;
    std::function<void(IOWriteStatement&)> call;
    Json expected;
};

class WriteAdvancing : public ::testing::TestWithParam<AdvancingCase> {};

TEST_P(WriteAdvancing, ValueAndUnit) {
    IOWriteStatement w(std::nullopt);
    GetParam().call(w);
    EXPECT_EQ(w.to_dict()["advancing_clause"], GetParam().expected);
    EXPECT_EQ(w.get_metadata("uses_advancing"), true);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WriteAdvancing,
    ::testing::Values(
        AdvancingCase{"Lines", [](IOWriteStatement& w) { w.set_advancing("after", 2); },
                      Json{{"type", "AFTER"}, {"value", 2}, {"unit", "LINES"}}},
        AdvancingCase{"Page", [](IOWriteStatement& w) { w.set_advancing("before", std::nullopt, true); },
                      Json{{"type", "BEFORE"}, {"value", "PAGE"}, {"unit", "CHANNEL"}}},
        AdvancingCase{"Identifier",
                      [](IOWriteStatement& w) { w.set_advancing("AFTER", std::nullopt, false, "WS-LINE-COUNT"); },
                      Json{{"type", "AFTER"}, {"value", "WS-LINE-COUNT"}, {"unit", "LINES"}}},
        AdvancingCase{"MnemonicWins",
                      [](IOWriteStatement& w) { w.set_advancing("After", 3, true, "WS-N", "TOP-OF-PAGE"); },
                      Json{{"type", "AFTER"}, {"value", "TOP-OF-PAGE"}, {"unit", "MNEMONIC"}}},
        AdvancingCase{"EmptyIdentifierCounts",
                      [](IOWriteStatement& w) { w.set_advancing("AFTER", 5, false, ""); },
                      Json{{"type", "AFTER"}, {"value", ""}, {"unit", "LINES"}}},
        AdvancingCase{"Nothing", [](IOWriteStatement& w) { w.set_advancing("after", 0); },
                      Json{{"type", "AFTER"}, {"value", nullptr}, {"unit", nullptr}}},
        AdvancingCase{"LinesValuePageUnit",
                      [](IOWriteStatement& w) { w.set_advancing("after", 3, true); },
                      Json{{"type", "AFTER"}, {"value", 3}, {"unit", "CHANNEL"}}}),
    [](const auto& info) { return info.param.name; });

TEST(IOWriteStatement, OperandsEopClausesAndLock) {
    IOWriteStatement w(std::nullopt);
    w.set_record_name("OUT-REC");
    w.set_from("OUT-REC");
    EXPECT_EQ(w.operands, (Strings{"OUT-REC"}));
    w.set_record_name("REC-2");
    EXPECT_EQ(w.operands, (Strings{"OUT-REC", "REC-2"}));

    w.set_at_eop_clause(two_statements());
    w.set_at_eop_clause(two_statements());
    EXPECT_EQ(w.child_count(), 4u);
    EXPECT_EQ(w.at_eop_clause()->size(), 2u);
    EXPECT_EQ(w.to_dict()["at_eop_clause"].size(), 2u);

    w.set_lock(true);
    w.set_lock(false);
    EXPECT_FALSE(w.with_lock);
    EXPECT_EQ(w.lock_scope, "record");
    EXPECT_EQ(w.get_metadata("uses_lock"), true);
    w.set_delete();
    EXPECT_TRUE(w.to_dict()["delete_record"]);
}

// ---------------------------------------------------------------------------
// OPEN / CLOSE

TEST(IOOpenStatement, FilesModesAndReelUnit) {
    IOOpenStatement o(std::nullopt);
    o.set_open_mode("i-o");
    EXPECT_EQ(o.open_mode, "I-O");
    o.add_file("F1", "input");
    o.add_file("F1", "output");
    o.add_file("F2");
    o.add_file("F3", "");
    o.add_file("F4", "extend");
    EXPECT_EQ(o.file_names, (Strings{"F1", "F2", "F3", "F4"}));
    EXPECT_EQ(o.operands, (Strings{"F1", "F2", "F3", "F4"}));
    Json d = o.to_dict();
    EXPECT_EQ(d["file_modes"], (Json{{"F1", "OUTPUT"}, {"F4", "EXTEND"}}));
    EXPECT_EQ(o.file_mode("F2"), nullptr);
    EXPECT_EQ(o.get_metadata("has_reel_unit"), false);
    o.set_reel_unit_control("reel");
    EXPECT_EQ(o.reel_unit_control, "REEL");
    EXPECT_EQ(o.get_metadata("has_reel_unit"), true);
}

TEST(IOCloseStatement, FirstOptionsStayMarkersFollowFlags) {
    IOCloseStatement c(std::nullopt);
    c.add_file("F1", true);
    c.add_file("F1", false, false, false, true);
    EXPECT_EQ(c.file_names, (Strings{"F1"}));
    EXPECT_EQ(c.operands, (Strings{"F1"}));
    EXPECT_EQ(c.get_metadata("has_lock"), false);
    EXPECT_EQ(c.get_metadata("has_reel_unit"), true);
    Json d = c.to_dict();
    EXPECT_EQ(d["close_options"]["F1"],
              (Json{{"reel", true}, {"unit", false}, {"no_rewind", false}, {"with_lock", false}}));
    EXPECT_EQ(keys_of(d["close_options"]["F1"]), (Strings{"reel", "unit", "no_rewind", "with_lock"}));

    IOCloseStatement nr(std::nullopt);
    nr.add_file("F2", false, false, true);
    EXPECT_TRUE(nr.options_of("F2")->no_rewind);
    EXPECT_EQ(nr.get_metadata("has_lock"), false);
    EXPECT_EQ(nr.get_metadata("has_reel_unit"), false);
    nr.add_file("F3", false, false, false, true);
    EXPECT_EQ(nr.get_metadata("has_lock"), true);
}

// ---------------------------------------------------------------------------
// REWRITE / DELETE / START / UNLOCK

TEST(RewriteDeleteStartUnlock, SettersOperandsAndCase) {
    IORewriteStatement rw(std::nullopt);
    rw.set_file_name("F");
    rw.set_record_name("A");
    rw.set_from("A");
    EXPECT_EQ(rw.operands, (Strings{"A"}));
    rw.set_record_name("B");
    EXPECT_EQ(rw.record_name, "B");
    EXPECT_EQ(rw.operands, (Strings{"A", "B"}));

    IODeleteStatement del(std::nullopt);
    del.set_file_name("F");
    EXPECT_TRUE(del.operands.empty());

    IOStartStatement st(std::nullopt);
    st.set_file_name("F");
    st.set_key_condition("greater");
    st.set_key_name("WS-KEY");
    EXPECT_EQ(st.key_condition, "GREATER");
    EXPECT_EQ(st.operands, (Strings{"WS-KEY"}));

    IOUnlockStatement un(std::nullopt);
    un.set_file_name("F");
    un.set_record_scope("record");
    EXPECT_EQ(un.record_scope, "RECORD");
    EXPECT_EQ(un.get_metadata("has_record_scope"), true);
    un.set_record_scope("file");
    EXPECT_EQ(un.record_scope, "FILE");
    EXPECT_EQ(un.get_metadata("has_record_scope"), true);
    EXPECT_TRUE(un.operands.empty());
}

// ---------------------------------------------------------------------------
// ACCEPT

TEST(IOAcceptStatement, SettersMarkersAndOperands) {
    IOAcceptStatement a(std::nullopt);
    a.set_from("console");
    a.set_color("red");
    EXPECT_EQ(a.from_source, "CONSOLE");
    EXPECT_EQ(a.color_attribute, "red");

    a.set_position();
    EXPECT_EQ(a.get_metadata("has_position"), false);
    a.set_position(5);
    EXPECT_EQ(a.at_line, 5);
    EXPECT_FALSE(a.at_column.has_value());
    EXPECT_EQ(a.get_metadata("has_position"), true);
    a.set_position(std::nullopt, 10);
    EXPECT_FALSE(a.at_line.has_value());
    EXPECT_EQ(a.at_column, 10);

    IOAcceptStatement zero(std::nullopt);
    zero.set_position(0);
    EXPECT_EQ(zero.get_metadata("has_position"), true);
    zero.set_environment_name("");
    EXPECT_EQ(zero.environment_name, "");
    EXPECT_EQ(zero.get_metadata("has_environment_name"), true);
    zero.set_timeout(0);
    EXPECT_EQ(zero.to_dict()["timeout_value"], 0);

    a.set_secure();
    EXPECT_TRUE(a.secure);
    EXPECT_FALSE(a.with_no_echo);
    a.set_cursor();
    a.set_cursor(false);
    EXPECT_FALSE(a.with_cursor);

    a.set_target("A");
    a.set_target("B");
    a.set_target("A");
    EXPECT_EQ(a.target, "A");
    EXPECT_EQ(a.operands, (Strings{"A", "B"}));
}

}  // namespace
}  // namespace trellan::models::statements
