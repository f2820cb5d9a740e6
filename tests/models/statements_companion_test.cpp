// Control-flow, CALL/ENTRY, data-manipulation and arithmetic nodes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/statements/arithmetic.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/misc.h"

namespace trellan::models::statements {
namespace {

using Strings = std::vector<std::string>;

// Gives the keys in iteration order. Comparing vectors of keys is what tests the layout of a
// document; the value checks below look fields up by name.
Strings keys_of(const Json& d) {
    Strings out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

// Builds a MOVE without a location, used as a small recognisable statement wherever a branch or
// handler needs a body.
std::unique_ptr<MoveStatement> move_stmt(const std::string& from, const std::string& to) {
    auto m = std::make_unique<MoveStatement>(std::nullopt);
    m->set_source(from);
    m->add_target(to);
    return m;
}

// One row of the table of freshly built nodes. It holds a factory instead of a node because the
// test framework copies its parameters, and a unique_ptr cannot be copied.
struct FreshCase {
    std::string class_name;
    std::string statement_type;
    std::function<std::unique_ptr<CobolStatement>()> make;
    // Holds the keys that follow the four base keys, in document order, each with the value it has
    // before any setter runs.
    Json own;
};

// T appears nowhere in the parameters, so callers must name it. The lambda makes a unique_ptr<T>,
// which converts to the base pointer when the std::function returns it.
template <class T>
std::function<std::unique_ptr<CobolStatement>()> maker() {
    return [] { return std::make_unique<T>(SourceLocation(20, 12)); };
}

std::vector<FreshCase> fresh_cases() {
    // Null stands for a single value not yet set and the empty array for a list or clause without
    // entries. The two must not be swapped in a row, since the test compares values exactly.
    const Json none = nullptr;
    const Json empty = Json::array();
    // The order of keys in a row is part of the check. Defaults differ between classes: "source"
    // of MOVE and "expression" of COMPUTE start as empty text while "stop_type" starts as null,
    // and "perform_type" starts as SIMPLE. MULTIPLY and DIVIDE have a single "target" beside
    // "targets"; ADD and SUBTRACT do not. A new field in a class needs its key here in the right
    // place.
    return {
        {"IfStatement", "IF", maker<IfStatement>(),
         Json{{"condition", none}, {"then_statements", empty}, {"else_statements", empty}}},
        {"PerformStatement", "PERFORM", maker<PerformStatement>(),
         Json{{"target_paragraph", none}, {"thru_paragraph", none}, {"perform_type", "SIMPLE"},
              {"times", none}, {"until_condition", none}, {"varying_clause", none},
              {"after_clauses", empty}, {"inline_statements", empty}}},
        {"GoStatement", "GO", maker<GoStatement>(),
         Json{{"target_paragraphs", empty}, {"target_paragraph", none}, {"depending_on_variable", none}}},
        {"StopStatement", "STOP", maker<StopStatement>(), Json{{"stop_type", none}}},
        {"EvaluateStatement", "EVALUATE", maker<EvaluateStatement>(),
         Json{{"subjects", empty}, {"when_clauses", empty}, {"default_when", none}}},
        {"SearchStatement", "SEARCH", maker<SearchStatement>(),
         Json{{"table_name", none}, {"varying_variable", none}, {"search_all", false},
              {"when_clauses", empty}, {"at_end_clause", empty}}},
        {"CallStatement", "CALL", maker<CallStatement>(),
         Json{{"called_program", none}, {"is_dynamic", false}, {"using_parameters", empty},
              {"returning_parameter", none}, {"giving_parameter", none}, {"possible_values", empty},
              {"on_overflow", empty}, {"on_exception", empty}, {"not_on_exception", empty}}},
        {"EntryStatement", "ENTRY", maker<EntryStatement>(),
         Json{{"entry_name", none}, {"using_parameters", empty}}},
        {"MoveStatement", "MOVE", maker<MoveStatement>(),
         Json{{"source", ""}, {"targets", empty}, {"is_corresponding", false}}},
        {"DisplayStatement", "DISPLAY", maker<DisplayStatement>(),
         Json{{"display_items", empty}, {"output_device", none}}},
        {"SetStatement", "SET", maker<SetStatement>(),
         Json{{"targets", empty}, {"set_type", none}, {"value", none}, {"is_address_of", false}}},
        {"InspectStatement", "INSPECT", maker<InspectStatement>(),
         Json{{"inspected_item", none}, {"converting_from", none}, {"converting_to", none},
              {"tallying_clauses", empty}, {"replacing_clauses", empty}}},
        {"StringStatement", "STRING", maker<StringStatement>(),
         Json{{"into_target", none}, {"pointer_variable", none}, {"on_overflow", empty},
              {"not_on_overflow", empty}}},
        {"UnstringStatement", "UNSTRING", maker<UnstringStatement>(),
         Json{{"source_operand", none}, {"pointer_variable", none}, {"tallying_variable", none},
              {"into_targets", empty}, {"on_overflow", empty}, {"not_on_overflow", empty}}},
        {"InitializeStatement", "INITIALIZE", maker<InitializeStatement>(),
         Json{{"targets", empty}, {"with_filler", false}, {"to_value", none}, {"replacing_clauses", empty}}},
        {"AddStatement", "ADD", maker<AddStatement>(),
         Json{{"sending_operands", empty}, {"targets", empty}, {"givings", empty}, {"rounded", false},
              {"is_corresponding", false}, {"on_size_error", empty}, {"not_on_size_error", empty}}},
        {"SubtractStatement", "SUBTRACT", maker<SubtractStatement>(),
         Json{{"sending_operands", empty}, {"targets", empty}, {"givings", empty}, {"rounded", false},
              {"is_corresponding", false}, {"on_size_error", empty}, {"not_on_size_error", empty}}},
        {"MultiplyStatement", "MULTIPLY", maker<MultiplyStatement>(),
         Json{{"sending_operands", empty}, {"targets", empty}, {"target", none}, {"givings", empty},
              {"rounded", false}, {"on_size_error", empty}, {"not_on_size_error", empty}}},
        {"DivideStatement", "DIVIDE", maker<DivideStatement>(),
         Json{{"sending_operands", empty}, {"targets", empty}, {"target", none}, {"givings", empty},
              {"rounded", false}, {"division_mode", none}, {"remainder", none}, {"on_size_error", empty},
              {"not_on_size_error", empty}}},
        {"ComputeStatement", "COMPUTE", maker<ComputeStatement>(),
         Json{{"targets", empty}, {"rounded", false}, {"expression", ""}, {"expression_tree", none},
              {"on_size_error", empty}, {"not_on_size_error", empty}}},
    };
}

// Empty fixture: its base supplies GetParam(), and each row of the table becomes one test.
class FreshCompanionNode : public ::testing::TestWithParam<FreshCase> {};

TEST_P(FreshCompanionNode, DocumentIsBaseKeysThenOwnKeysWithFirstValues) {
    const FreshCase& c = GetParam();
    // The factory runs inside the test, so each case gets a node that nothing else has touched.
    auto node = c.make();
    EXPECT_EQ(node->class_name(), c.class_name);
    EXPECT_EQ(node->statement_type, c.statement_type);
    EXPECT_EQ(node->node_type, "Statement");
    EXPECT_TRUE(node->operands.empty());
    EXPECT_EQ(node->child_count(), 0u);

    Json d = node->to_dict();
    // The base keys are written out by hand and the keys of the row appended, so an extra, missing
    // or misplaced key fails the comparison.
    Strings expected = {"node_type", "statement_type", "location", "operands"};
    for (auto it = c.own.begin(); it != c.own.end(); ++it) expected.push_back(it.key());
    EXPECT_EQ(keys_of(d), expected);
    // Values are checked apart from the order, and the key is printed so that a failure names the
    // field.
    for (auto it = c.own.begin(); it != c.own.end(); ++it) EXPECT_EQ(d[it.key()], it.value()) << it.key();
}

// The last argument names each test after its class, so class names must be unique across the rows
// and valid in a test name.
INSTANTIATE_TEST_SUITE_P(AllClasses, FreshCompanionNode, ::testing::ValuesIn(fresh_cases()),
                         [](const auto& info) { return info.param.class_name; });

TEST(CompanionKinds, NoListedClassIsAKindOfAnother) {
    SubtractStatement sub(std::nullopt);
    DivideStatement div(std::nullopt);
    // Base pointers make the casts below depend on the runtime type, as they do for code that
    // sorts statements by kind.
    CobolStatement* s = &sub;
    CobolStatement* d = &div;
    EXPECT_EQ(dynamic_cast<AddStatement*>(s), nullptr);
    EXPECT_EQ(dynamic_cast<MultiplyStatement*>(d), nullptr);
    // A cast that must succeed, showing that the null results above come from the types and not
    // from a broken cast.
    EXPECT_NE(dynamic_cast<SubtractStatement*>(s), nullptr);
}

// ---------------------------------------------------------------------------
// Control flow

TEST(IfStatement, BranchesAreChildrenInSourceOrder) {
    IfStatement s(SourceLocation(1, 12));
    auto cond = std::make_unique<ConditionalExpression>("EQUAL", std::nullopt);
    cond->set_left_operand(std::string("WS-A"));
    cond->set_right_operand(std::string("'Y'"));
    s.set_condition(std::move(cond));
    // The add methods take ownership and return a raw pointer to the stored statement, which
    // serves as its identity in the checks.
    CobolStatement* t1 = s.add_then_statement(move_stmt("A", "B"));
    CobolStatement* t2 = s.add_then_statement(std::make_unique<ContinueStatement>(std::nullopt));
    CobolStatement* e1 = s.add_else_statement(move_stmt("C", "D"));

    EXPECT_EQ(s.then_statements(), (StatementList{t1, t2}));
    EXPECT_EQ(s.else_statements(), (StatementList{e1}));
    // Two THEN statements and one ELSE statement. The condition is not counted, so a walk over the
    // children does not reach it.
    ASSERT_EQ(s.child_count(), 3u);
    EXPECT_EQ(s.get_child_at(0), t1);
    EXPECT_EQ(s.get_child_at(2), e1);
    // Finds the MOVE in each branch; the CONTINUE between them is a child too but has a different
    // class name.
    EXPECT_EQ(s.find_all_by_type("MoveStatement")->size(), 2u);

    Json d = s.to_dict();
    EXPECT_EQ(d["condition"]["operator"], "EQUAL");
    EXPECT_EQ(d["condition"]["right_operand"], "'Y'");
    EXPECT_EQ(d["then_statements"].size(), 2u);
    EXPECT_EQ(d["else_statements"][0]["source"], "C");
}

TEST(PerformStatement, OutOfLineInlineAndLoops) {
    PerformStatement out(std::nullopt);
    // The mixed case is deliberate input: the name must come back exactly as given, without being
    // raised to upper case.
    out.set_target_paragraph("Para-A");
    out.set_thru_paragraph("PARA-Z");
    EXPECT_EQ(out.operands, (Strings{"Para-A", "PARA-Z"}));
    EXPECT_TRUE(out.inline_statements().empty());

    PerformStatement loop(std::nullopt);
    loop.set_perform_type("VARYING");
    // The arguments are the variable, the start value and the step, matching the keys in the
    // document below.
    loop.set_varying("WS-I", "1", "1");
    auto until = std::make_unique<CobolExpression>("UNTIL", std::nullopt);
    until->operands = {"WS-I > 10"};
    until->set_condition_tree(std::make_unique<ConditionalExpression>("GREATER", std::nullopt));
    loop.set_until_condition(std::move(until));
    auto after_until = std::make_unique<CobolExpression>("UNTIL", std::nullopt);
    after_until->operands = {"WS-J > 5"};
    // An AFTER level takes the same three values plus its own UNTIL condition, which it then owns.
    loop.add_after("WS-J", "1", "2", std::move(after_until));
    CobolStatement* body = loop.add_inline_statement(move_stmt("X", "Y"));
    EXPECT_EQ(loop.inline_statements(), (StatementList{body}));
    // Operands hold each text once. The first loop gives WS-I and 1, and its step 1 is a repeat;
    // the AFTER level adds WS-J, its start 1 is again a repeat, and its step 2 is new. The text of
    // the UNTIL conditions does not appear.
    EXPECT_EQ(loop.operands, (Strings{"WS-I", "1", "WS-J", "2"}));

    Json d = loop.to_dict();
    EXPECT_EQ(d["perform_type"], "VARYING");
    EXPECT_EQ(d["varying_clause"], (Json{{"variable", "WS-I"}, {"from_value", "1"}, {"by_value", "1"}}));
    EXPECT_EQ(d["until_condition"]["operands"], Json::array({"WS-I > 10"}));
    EXPECT_EQ(d["until_condition"]["condition_tree"]["operator"], "GREATER");
    ASSERT_EQ(d["after_clauses"].size(), 1u);
    // In an AFTER entry the condition comes before the variable, whereas "varying_clause" has no
    // condition and the main one has its own top-level key.
    EXPECT_EQ(keys_of(d["after_clauses"][0]), (Strings{"until_condition", "variable", "from_value", "by_value"}));
    EXPECT_EQ(d["after_clauses"][0]["until_condition"]["operands"], Json::array({"WS-J > 5"}));
    EXPECT_EQ(d["inline_statements"][0]["statement_type"], "MOVE");

    PerformStatement times(std::nullopt);
    times.set_perform_type("TIMES");
    times.set_times("WS-N");
    EXPECT_EQ(times.to_dict()["times"], "WS-N");
}

TEST(GoStatement, SingleTargetOnlyWhenExactlyOne) {
    GoStatement go(std::nullopt);
    go.add_target_paragraph("P1");
    // With one target the single field mirrors the list. Adding P2 clears it, so code reading
    // target_paragraph must be ready for no value even when targets exist.
    EXPECT_EQ(go.target_paragraph, "P1");
    go.add_target_paragraph("P2");
    EXPECT_FALSE(go.target_paragraph.has_value());
    go.set_depending_on("WS-IDX");
    EXPECT_EQ(go.target_paragraphs, (Strings{"P1", "P2"}));
    // The DEPENDING ON variable joins the operands after the paragraphs but stays out of
    // target_paragraphs.
    EXPECT_EQ(go.operands, (Strings{"P1", "P2", "WS-IDX"}));
    EXPECT_EQ(go.to_dict()["depending_on_variable"], "WS-IDX");
}

TEST(EvaluateStatement, WhenClausesAreChildrenWithTheirStatements) {
    EvaluateStatement ev(std::nullopt);
    ev.add_subject("TRUE");
    ev.add_subject("WS-CODE");
    auto expr = std::make_unique<ArithmeticExpression>("+", std::nullopt);
    expr->set_left_operand(std::string("A"));
    expr->set_right_operand(std::string("1"));
    // A subject can be an expression node as well as text; the statement takes ownership and
    // writes it as a nested document.
    ev.add_subject(std::move(expr));
    // Of the three subjects one becomes an operand: TRUE is skipped, and the expression node adds
    // no text.
    EXPECT_EQ(ev.operands, (Strings{"WS-CODE"}));

    auto w1 = std::make_unique<WhenClause>(SourceLocation(5, 16));
    w1->add_selector(WhenSelector::literal("'Y'"));
    w1->add_selector(WhenSelector::range("1", "9"));
    CobolStatement* inner = w1->add_statement(move_stmt("A", "B"));
    // The raw pointer is needed because w1 no longer owns the clause after the move.
    WhenClause* w1_raw = ev.add_when_clause(std::move(w1));
    auto other = std::make_unique<WhenClause>(std::nullopt);
    other->add_statement(std::make_unique<ContinueStatement>(std::nullopt));
    WhenClause* other_raw = ev.set_default_when(std::move(other));

    EXPECT_EQ(ev.when_clauses(), (std::vector<WhenClause*>{w1_raw}));
    EXPECT_EQ(ev.default_when(), other_raw);
    // The default clause is a child like the ordinary one, although when_clauses() does not list
    // it. Code that wants every arm must read both accessors or walk the children.
    EXPECT_EQ(ev.child_count(), 2u);
    EXPECT_EQ(w1_raw->node_type, "WhenClause");
    EXPECT_EQ(w1_raw->statements(), (StatementList{inner}));
    // The parent is the WHEN clause and not the EVALUATE, so going up from a statement passes
    // through the arm that holds it.
    EXPECT_EQ(inner->parent(), w1_raw);
    // The literal selector stores its text without the surrounding quotes: 'Y' becomes Y.
    EXPECT_EQ(w1_raw->selectors[0].get("value"), "Y");
    // Asking for a field that this kind of selector lacks gives empty text; has() is the way to
    // tell that from a field that is present.
    EXPECT_EQ(w1_raw->selectors[0].get("start"), "");
    EXPECT_FALSE(w1_raw->selectors[0].has("operator"));
    EXPECT_EQ(WhenSelector::range("\"A\"", "'Z'").get("end"), "Z");
    EXPECT_EQ(WhenSelector::literal("WS-FLAG").get("value"), "WS-FLAG");
    // A condition keeps its quotes, since they belong to the text inside and do not enclose the
    // whole.
    EXPECT_EQ(WhenSelector::condition("WS-A > 'B'").get("text"), "WS-A > 'B'");

    Json d = ev.to_dict();
    EXPECT_EQ(d["subjects"][0], "TRUE");
    EXPECT_EQ(d["subjects"][2]["operator"], "+");
    ASSERT_EQ(d["when_clauses"].size(), 1u);
    const Json& w = d["when_clauses"][0];
    // A WHEN clause is a node but not a statement, so it has neither "statement_type" nor
    // "operands".
    EXPECT_EQ(keys_of(w), (Strings{"node_type", "location", "selectors", "statements"}));
    EXPECT_EQ(w["selectors"], Json::array({Json{{"type", "Literal"}, {"value", "Y"}},
                                           Json{{"type", "Range"}, {"start", "1"}, {"end", "9"}}}));
    EXPECT_EQ(w["statements"][0]["statement_type"], "MOVE");
    EXPECT_EQ(d["default_when"]["statements"][0]["statement_type"], "CONTINUE");
}

TEST(SearchStatement, ArmsAndAtEnd) {
    SearchStatement s(std::nullopt);
    s.set_table_name("WS-TABLE");
    s.set_varying_variable("WS-IDX");
    OwnedNodes at_end;
    at_end.push_back(move_stmt("'N'", "WS-FOUND"));
    // The AT END list is attached before the WHEN arm here, and each must still end up under its
    // own key in the document.
    s.set_at_end_clause(std::move(at_end));
    OwnedNodes arm;
    arm.push_back(move_stmt("'Y'", "WS-FOUND"));
    // The condition is plain text and is stored as given, unlike the IF condition, which is an
    // expression tree.
    s.add_when("WS-KEY (WS-IDX) = 'A'", std::move(arm));

    EXPECT_EQ(s.operands, (Strings{"WS-TABLE", "WS-IDX"}));
    EXPECT_EQ(s.child_count(), 2u);
    auto whens = s.when_clauses();
    ASSERT_EQ(whens.size(), 1u);
    EXPECT_EQ(whens[0].condition, "WS-KEY (WS-IDX) = 'A'");
    ASSERT_EQ(whens[0].statements.size(), 1u);
    // Statements of an arm are direct children of the SEARCH, with no clause node between as in
    // EVALUATE. The two children counted above are the MOVE of each list.
    EXPECT_EQ(whens[0].statements[0]->parent(), &s);
    // The accessor returns an optional, so a missing AT END and an empty one can be told apart by
    // the caller; the document of a fresh node shows an empty array.
    ASSERT_TRUE(s.at_end_clause().has_value());

    Json d = s.to_dict();
    EXPECT_EQ(keys_of(d["when_clauses"][0]), (Strings{"condition", "statements"}));
    EXPECT_EQ(d["when_clauses"][0]["statements"][0]["source"], "'Y'");
    EXPECT_EQ(d["at_end_clause"][0]["source"], "'N'");
}

// ---------------------------------------------------------------------------
// CALL / ENTRY

TEST(CallStatement, OperandsParametersAndHandlers) {
    CallStatement c(std::nullopt);
    c.add_using_parameter("WS-A");
    // The program name is set after the first parameter and still comes first in the operands.
    c.set_called_program("'CBLTDLI'");
    c.add_using_parameter("WS-B", "CONTENT");
    // An explicit nullopt differs from leaving the argument out: the first parameter gets
    // REFERENCE by default, this one gets null.
    c.add_using_parameter("WS-A", std::nullopt);
    c.set_returning("WS-RC");
    // WS-A is passed twice but listed once, after the program name; using_parameters keeps all
    // three entries, as index 2 in the document shows.
    EXPECT_EQ(c.operands, (Strings{"'CBLTDLI'", "WS-A", "WS-B", "WS-RC"}));
    EXPECT_FALSE(c.is_dynamic);
    EXPECT_TRUE(c.possible_values.empty());
    c.set_possible_values({"PROGA", "PROGB"});
    EXPECT_EQ(c.possible_values, (Strings{"PROGA", "PROGB"}));

    EXPECT_FALSE(c.on_exception().has_value());
    OwnedNodes handler;
    handler.push_back(std::make_unique<DisplayStatement>(std::nullopt));
    c.set_on_exception(std::move(handler));
    ASSERT_TRUE(c.on_exception().has_value());
    // Handler statements become children of the CALL, so a search by type finds them.
    EXPECT_EQ(c.find_all_by_type("DisplayStatement")->size(), 1u);

    Json d = c.to_dict();
    EXPECT_EQ(d["using_parameters"][0], (Json{{"name", "WS-A"}, {"passing_mode", "REFERENCE"}}));
    EXPECT_EQ(d["using_parameters"][2]["passing_mode"], nullptr);
    EXPECT_EQ(d["on_exception"][0]["statement_type"], "DISPLAY");
    // The overflow handler was not set, and the document gives an empty array for it.
    EXPECT_EQ(d["on_overflow"], Json::array());

    CallStatement dyn(std::nullopt);
    dyn.set_called_program("WS-PGM", true);
    EXPECT_TRUE(dyn.is_dynamic);
}

TEST(EntryStatement, NameStoredWithoutQuotes) {
    struct Case {
        std::string given;
        std::string stored;
    };
    // Quotes are removed just when the first and last characters are the same quote mark and are
    // two separate characters. A lone quote is its own first and last character and stays as it
    // is, and a pair of different marks stays as well.
    for (const Case& c : {Case{"'DLITCBL'", "DLITCBL"}, Case{"\"ENTRY-2\"", "ENTRY-2"},
                          Case{"PLAIN", "PLAIN"}, Case{"'", "'"}, Case{"'MIXED\"", "'MIXED\""}}) {
        EntryStatement e(std::nullopt);
        e.set_entry_name(c.given);
        EXPECT_EQ(e.entry_name, c.stored) << c.given;
    }
    EntryStatement e(std::nullopt);
    e.add_using_parameter("DLI-PCB");
    // ENTRY parameters are plain names; a CALL parameter is an object with a passing mode.
    EXPECT_EQ(e.to_dict()["using_parameters"], Json::array({"DLI-PCB"}));
    EXPECT_EQ(e.operands, (Strings{"DLI-PCB"}));
}

// ---------------------------------------------------------------------------
// Data manipulation

TEST(MoveStatement, SourceThenTargetsAsOperands) {
    MoveStatement m(std::nullopt);
    m.add_target("WS-OUT");
    // Setting the source puts it at the front, so the operands go from WS-OUT to 'ABC', WS-OUT.
    // The second target is then appended, and the order in which the setters ran no longer shows.
    m.set_source("'ABC'");
    m.add_target("WS-OUT2");
    m.set_corresponding();
    EXPECT_EQ(m.operands, (Strings{"'ABC'", "WS-OUT", "WS-OUT2"}));
    Json d = m.to_dict();
    EXPECT_EQ(d["source"], "'ABC'");
    EXPECT_EQ(d["targets"], Json::array({"WS-OUT", "WS-OUT2"}));
    EXPECT_TRUE(d["is_corresponding"]);
}

TEST(DataStatements, DisplaySetInspectStringUnstringInitialize) {
    DisplayStatement disp(std::nullopt);
    disp.add_display_item("'TOTAL: '");
    disp.add_display_item("WS-TOTAL");
    disp.set_output_device("CONSOLE");
    // Non-null here, whereas a base statement returns null for the same probe.
    ASSERT_NE(disp.get_display_items(), nullptr);
    EXPECT_EQ(*disp.get_display_items(), (Strings{"'TOTAL: '", "WS-TOTAL"}));
    EXPECT_EQ(disp.to_dict()["output_device"], "CONSOLE");

    SetStatement set(std::nullopt);
    set.add_target("IDX-1");
    set.add_target("IDX-2");
    set.set_set_type("UP_BY");
    set.set_value("WS-STEP");
    // The value WS-STEP is stored but not added to the operands; just the targets are.
    EXPECT_EQ(set.operands, (Strings{"IDX-1", "IDX-2"}));
    // The second call replaces the earlier value. Empty text is kept as a real value and is
    // written as "", not null, and the flag marks the address form.
    set.set_value("", true);
    Json sd = set.to_dict();
    EXPECT_EQ(sd["value"], "");
    EXPECT_TRUE(sd["is_address_of"]);

    InspectStatement ins(std::nullopt);
    // The fields are the counter, the value, then the BEFORE and AFTER texts, as the document
    // check below spells out.
    ins.add_tallying({"WS-COUNT", "ALL 'A'", std::nullopt, "'X'"});
    ins.set_inspected_item("WS-TEXT");
    ins.add_replacing({"'A'", "'B'", "'Z'", std::nullopt});
    ins.set_converting("'abc'", "'ABC'");
    // The inspected item goes to the front although the counter was added first. The REPLACING and
    // CONVERTING values leave the operands alone.
    EXPECT_EQ(ins.operands, (Strings{"WS-TEXT", "WS-COUNT"}));
    Json id = ins.to_dict();
    EXPECT_EQ(id["tallying_clauses"][0],
              (Json{{"counter", "WS-COUNT"}, {"value", "ALL 'A'"}, {"before", nullptr}, {"after", "'X'"}}));
    EXPECT_EQ(keys_of(id["replacing_clauses"][0]), (Strings{"from_value", "to_value", "before", "after"}));
    EXPECT_EQ(id["converting_to"], "'ABC'");

    StringStatement str(std::nullopt);
    str.set_into_target("WS-OUT");
    str.set_pointer_variable("WS-PTR");
    OwnedNodes overflow;
    overflow.push_back(std::make_unique<DisplayStatement>(std::nullopt));
    str.set_on_overflow(std::move(overflow));
    EXPECT_EQ(str.operands, (Strings{"WS-OUT", "WS-PTR"}));
    EXPECT_EQ(str.to_dict()["on_overflow"].size(), 1u);
    // The overflow DISPLAY is the one child; the target and pointer names are text and add none.
    EXPECT_EQ(str.child_count(), 1u);

    UnstringStatement un(std::nullopt);
    un.add_into_target({"WS-A", "WS-DELIM", std::nullopt});
    un.set_source_operand("WS-IN");
    un.set_tallying_variable("WS-TALLY");
    // The source moves ahead of the target and delimiter added before it. The missing count
    // variable adds nothing.
    EXPECT_EQ(un.operands, (Strings{"WS-IN", "WS-A", "WS-DELIM", "WS-TALLY"}));
    EXPECT_EQ(un.to_dict()["into_targets"][0],
              (Json{{"target", "WS-A"}, {"delimiter_var", "WS-DELIM"}, {"count_var", nullptr}}));

    InitializeStatement init(std::nullopt);
    init.add_target("WS-REC");
    // The repeat is kept in "targets" but not in the operands. The TO value and the REPLACING pair
    // do not reach the operands either.
    init.add_target("WS-REC");
    init.set_with_filler();
    init.set_to_value("ALL");
    init.add_replacing("NUMERIC", "ZERO");
    EXPECT_EQ(init.operands, (Strings{"WS-REC"}));
    Json nd = init.to_dict();
    EXPECT_EQ(nd["targets"], Json::array({"WS-REC", "WS-REC"}));
    EXPECT_EQ(nd["replacing_clauses"][0], (Json{{"category", "NUMERIC"}, {"value", "ZERO"}}));
    EXPECT_TRUE(nd["with_filler"]);
}

// ---------------------------------------------------------------------------
// Arithmetic

TEST(ArithmeticStatements, OperandsOnceListsComplete) {
    AddStatement add(std::nullopt);
    add.add_operand("WS-A");
    add.add_operand("WS-A");
    add.set_target("WS-TOTAL");
    // set_target appends despite its name, so a second call keeps the first target. WS-A is
    // already an operand from the sending side and is not listed again there.
    add.set_target("WS-A");
    add.set_giving("WS-SUM");
    add.set_rounded();
    // A second call leaves the flag true; it does not toggle.
    add.set_rounded();
    add.set_corresponding();
    EXPECT_EQ(add.sending_operands, (Strings{"WS-A", "WS-A"}));
    EXPECT_EQ(add.targets, (Strings{"WS-TOTAL", "WS-A"}));
    EXPECT_EQ(add.givings, (Strings{"WS-SUM"}));
    EXPECT_EQ(add.operands, (Strings{"WS-A", "WS-TOTAL", "WS-SUM"}));
    EXPECT_TRUE(add.rounded);

    SubtractStatement sub(std::nullopt);
    sub.add_operand("1");
    sub.set_target("-5");
    // Signed numbers are kept as text and count as operands like any name.
    EXPECT_EQ(sub.operands, (Strings{"1", "-5"}));

    MultiplyStatement mul(std::nullopt);
    mul.add_operand("A");
    mul.add_operand("B");
    mul.set_target("B");
    mul.set_target("C");
    // The single target keeps the first value set, while the list takes both. B was already a
    // sending operand, so the second target adds just C to the operands.
    EXPECT_EQ(mul.target, "B");
    EXPECT_EQ(mul.targets, (Strings{"B", "C"}));
    EXPECT_EQ(mul.operands, (Strings{"A", "B", "C"}));

    DivideStatement div(std::nullopt);
    div.add_operand("A");
    div.add_operand("B");
    div.set_division_mode("INTO");
    div.set_giving("Q");
    div.set_remainder("R");
    // GIVING does not fill the target: a DIVIDE with a result field alone leaves it without a
    // value.
    EXPECT_FALSE(div.target.has_value());
    // The quotient and remainder fields follow the sending operands; the mode INTO is a separate
    // field and is not listed.
    EXPECT_EQ(div.operands, (Strings{"A", "B", "Q", "R"}));
    Json dd = div.to_dict();
    EXPECT_EQ(dd["division_mode"], "INTO");
    EXPECT_EQ(dd["remainder"], "R");

    OwnedNodes err;
    err.push_back(std::make_unique<DisplayStatement>(std::nullopt));
    div.set_on_size_error(std::move(err));
    EXPECT_EQ(div.on_size_error().size(), 1u);
    EXPECT_EQ(div.to_dict()["on_size_error"][0]["statement_type"], "DISPLAY");
    // The size-error attacher works through the generic store as well.
    OwnedNodes not_err;
    not_err.push_back(std::make_unique<ContinueStatement>(std::nullopt));
    // Setting through a base reference and reading through the typed accessor shows that both use
    // the same clause store.
    CobolStatement& generic = mul;
    generic._set_clause(Clause::not_on_size_error, std::move(not_err));
    EXPECT_EQ(mul.not_on_size_error().size(), 1u);
}

TEST(ComputeStatement, ExpressionProbesAndDocument) {
    ComputeStatement c(std::nullopt);
    c.add_target("WS-X");
    c.add_target("WS-Y");
    c.set_rounded();
    // The text is stored as given and nothing is parsed from it; the tree is built by hand and set
    // on its own.
    c.set_expression("FUNCTION LENGTH ( WS-NAME ) + 1");
    auto plus = std::make_unique<ArithmeticExpression>("+", std::nullopt);
    auto fn = std::make_unique<FunctionCall>("LENGTH", std::nullopt);
    fn->add_argument(std::string("WS-NAME"));
    // The function call becomes the left side of the sum, so the tree reads LENGTH(WS-NAME) + 1,
    // the same as the text above.
    plus->set_left_operand(std::move(fn));
    plus->set_right_operand(std::string("1"));
    c.set_expression_tree(std::move(plus));

    const CobolStatement& base = c;
    ASSERT_NE(base.get_expression(), nullptr);
    EXPECT_EQ(*base.get_expression(), "FUNCTION LENGTH ( WS-NAME ) + 1");
    ASSERT_NE(base.get_expression_tree(), nullptr);
    EXPECT_EQ(base.get_expression_tree()->class_name(), "ArithmeticExpression");
    // Just the receiving fields are operands. WS-NAME is reachable through the tree or the text
    // alone, so code looking for the variables read by a COMPUTE must look there.
    EXPECT_EQ(c.operands, (Strings{"WS-X", "WS-Y"}));

    Json d = c.to_dict();
    EXPECT_EQ(d["expression_tree"]["left_operand"]["function_name"], "LENGTH");
    EXPECT_EQ(d["expression_tree"]["right_operand"], "1");

    // Passing null removes the tree, and the probe goes back to null.
    c.set_expression_tree(nullptr);
    EXPECT_EQ(c.get_expression_tree(), nullptr);
}

TEST(ArithmeticStatements, BuiltThroughTheNodeFactory) {
    auto add = models::create_node<AddStatement>(SourceLocation(3, 12));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->class_name(), "AddStatement");
    EXPECT_EQ(add->location, SourceLocation(3, 12));
    // The temporary node lives until the end of the comparison, so reading its field this way is
    // valid.
    EXPECT_EQ(models::create_node<SubtractStatement>(SourceLocation(1, 1))->statement_type, "SUBTRACT");
    EXPECT_EQ(models::create_node<MultiplyStatement>(SourceLocation(1, 1))->statement_type, "MULTIPLY");
    EXPECT_EQ(models::create_node<DivideStatement>(SourceLocation(1, 1))->statement_type, "DIVIDE");
    auto compute = models::create_node<ComputeStatement>(SourceLocation(9, 12));
    EXPECT_EQ(compute->statement_type, "COMPUTE");
    // The check uses the runtime class of the node, so the COMPUTE is accepted by its own class
    // and refused by AddStatement.
    EXPECT_TRUE(ComputeStatement::node_class().is_instance(*compute));
    EXPECT_FALSE(AddStatement::node_class().is_instance(*compute));
    // The factory refuses a node without location.
    EXPECT_THROW(models::create_node<AddStatement>(std::nullopt), models::ValidationError);
}

// ---------------------------------------------------------------------------
// Nested statements three levels deep are reachable through children.

TEST(NestedStatements, MoveInsideIfInsideWhenInsideInlinePerform) {
    auto perform = std::make_unique<PerformStatement>(SourceLocation(1, 12));
    auto evaluate = std::make_unique<EvaluateStatement>(SourceLocation(2, 16));
    auto when = std::make_unique<WhenClause>(SourceLocation(3, 16));
    auto iff = std::make_unique<IfStatement>(SourceLocation(4, 20));
    // The pointer stays valid while the IF passes from owner to owner, because the moves transfer
    // ownership and not the MOVE statement itself.
    CobolStatement* move = iff->add_then_statement(move_stmt("A", "B"));
    // The tree is put together from the inside out: each local pointer gives up its node to the
    // next level and is empty afterwards, so the rest of the test goes through perform.
    when->add_statement(std::move(iff));
    evaluate->add_when_clause(std::move(when));
    perform->add_inline_statement(std::move(evaluate));

    // The search starts at the PERFORM and passes through the EVALUATE, the WHEN clause and the
    // IF, so each of these must register its contents as children.
    auto moves = perform->find_all_by_type("MoveStatement");
    ASSERT_EQ(moves->size(), 1u);
    EXPECT_EQ(moves->front(), move);
    Json d = perform->to_dict();
    // Follows the same path by document keys: inline body, WHEN arm, its statements, THEN branch.
    // The data agrees with the child links checked above.
    EXPECT_EQ(d["inline_statements"][0]["when_clauses"][0]["statements"][0]["then_statements"][0]["targets"],
              Json::array({"B"}));
}

}  // namespace
}  // namespace trellan::models::statements
