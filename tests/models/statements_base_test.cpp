// The statement base: base document keys, operands, the clause store and its
// children, nested documents of deep trees, and the expression nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/statements/base.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "platform/errors.h"

namespace trellan::models::statements {
namespace {

// Collects the keys in iteration order, so comparing the result with a list tests the order of
// keys as well as their presence.
std::vector<std::string> keys_of(const Json& d) {
    std::vector<std::string> out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

// A plain statement with a fixed location, for tests where just the verb and the pointer identity
// matter.
std::unique_ptr<CobolStatement> generic(const std::string& verb) {
    return std::make_unique<CobolStatement>(verb, SourceLocation(3, 12));
}

// Moves each pointer into the node list type that the clause setters take. The statements
// themselves stay where they are on the heap, so raw pointers read from the list before the call
// remain valid afterwards.
OwnedNodes nodes(std::vector<std::unique_ptr<CobolStatement>> list) {
    OwnedNodes out;
    for (auto& s : list) out.push_back(std::move(s));
    return out;
}

TEST(StatementBase, DocumentHasBaseKeysInOrderAndMetadataOnlyWhenSet) {
    CobolStatement s("NEXT SENTENCE", SourceLocation(7, 8, 4));
    Json d = s.to_dict();
    // There is no "metadata" key yet; it appears, in last place, once a value has been set.
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"node_type", "statement_type", "location", "operands"}));
    EXPECT_EQ(d["node_type"], "Statement");
    EXPECT_EQ(d["statement_type"], "NEXT SENTENCE");
    EXPECT_EQ(d["location"], (Json{{"line", 7}, {"column", 8}, {"length", 4}}));
    EXPECT_EQ(d["operands"], Json::array());
    EXPECT_EQ(s.class_name(), "CobolStatement");

    s.set_metadata("flag", true);
    d = s.to_dict();
    EXPECT_EQ(keys_of(d),
              (std::vector<std::string>{"node_type", "statement_type", "location", "operands", "metadata"}));
    EXPECT_EQ(d["metadata"], (Json{{"flag", true}}));

    // Without a location the key is still written, with null as its value.
    CobolStatement nowhere("INITIALIZE", std::nullopt);
    EXPECT_TRUE(nowhere.to_dict()["location"].is_null());
}

TEST(StatementBase, AddUniqueOperand) {
    CobolStatement s("X", std::nullopt);
    s._add_unique_operand("A");
    s._add_unique_operand("B");
    // A repeat without the front flag changes nothing: "A" is neither added again nor moved.
    s._add_unique_operand("A");
    EXPECT_EQ(s.operands, (std::vector<std::string>{"A", "B"}));
    s._add_unique_operand("C", true);
    EXPECT_EQ(s.operands, (std::vector<std::string>{"C", "A", "B"}));
    // A value already present moves to the front.
    s._add_unique_operand("B", true);
    EXPECT_EQ(s.operands, (std::vector<std::string>{"B", "C", "A"}));
    // Exact comparison: case matters.
    s._add_unique_operand("b");
    // "b" is stored beside "B", which makes four entries: B, C, A, b.
    EXPECT_EQ(s.operands.size(), 4u);
}

TEST(StatementBase, ClauseNamesRoundTrip) {
    // The count is fixed here, so adding or removing a clause means changing this number along
    // with the checks on the first and last names.
    ASSERT_EQ(kAllClauses.size(), 17u);
    EXPECT_EQ(clause_name(kAllClauses.front()), "at_end_clause");
    EXPECT_EQ(clause_name(kAllClauses.back()), "inline_statements");
    for (Clause c : kAllClauses) EXPECT_EQ(clause_from_name(clause_name(c)), c);
    // The lookup is case-sensitive and answers an unknown name with an empty optional.
    EXPECT_FALSE(clause_from_name("AT_END_CLAUSE").has_value());
    EXPECT_FALSE(clause_from_name("statements").has_value());
}

TEST(StatementBase, SetClauseStoresAndAttachesChildrenInOrder) {
    CobolStatement read("READ", std::nullopt);
    // This child belongs to no clause. It shows that setting a clause appends to the children
    // already there: EARLIER keeps index 0 and the clause statements follow at 1 and 2.
    read.add_child(generic("EARLIER"));
    std::vector<std::unique_ptr<CobolStatement>> list;
    list.push_back(generic("MOVE"));
    list.push_back(generic("DISPLAY"));
    // The raw pointers are taken now because the list is empty of owners after the move below.
    CobolStatement* first = list[0].get();
    CobolStatement* second = list[1].get();
    read._set_clause(Clause::at_end_clause, nodes(std::move(list)));

    ASSERT_EQ(read.child_count(), 3u);
    EXPECT_EQ(read.get_child_at(1), first);
    EXPECT_EQ(read.get_child_at(2), second);
    EXPECT_EQ(first->parent(), &read);
    // The clause can be read by enum value or by name as nodes, or as typed statements; all three
    // views must give the same pointers in the same order.
    EXPECT_EQ(read.clause(Clause::at_end_clause), (NodeList{first, second}));
    EXPECT_EQ(read.clause("at_end_clause"), (NodeList{first, second}));
    EXPECT_EQ(read.clause_statements(Clause::at_end_clause), (StatementList{first, second}));
    EXPECT_TRUE(read.has_clause(Clause::at_end_clause));
    EXPECT_FALSE(read.has_clause(Clause::not_at_end_clause));
    // Reading an unknown name gives an empty list, whereas writing to one throws, so a misspelt
    // name shows up when setting but not when reading.
    EXPECT_TRUE(read.clause("no_such_clause").empty());
    EXPECT_THROW(read._set_clause("AT_END_CLAUSE", OwnedNodes{}), platform::ValueError);

    // Setting again replaces the list; earlier statements stay children.
    std::vector<std::unique_ptr<CobolStatement>> again;
    again.push_back(generic("CONTINUE"));
    CobolStatement* third = again[0].get();
    read._set_clause(Clause::at_end_clause, nodes(std::move(again)));
    EXPECT_EQ(read.clause(Clause::at_end_clause), (NodeList{third}));
    // The four are EARLIER, MOVE, DISPLAY and CONTINUE: replacing the clause list releases no
    // child.
    EXPECT_EQ(read.child_count(), 4u);

    // No value and an empty list are told apart.
    read._set_clause(Clause::not_at_end_clause, OwnedNodes{});
    EXPECT_TRUE(read.has_clause(Clause::not_at_end_clause));
    read._set_clause(Clause::not_at_end_clause, std::nullopt);
    EXPECT_FALSE(read.has_clause(Clause::not_at_end_clause));
    OwnedNodes by_name;
    by_name.push_back(generic("EXIT"));
    read._set_clause("not_at_end_clause", std::move(by_name));
    EXPECT_EQ(read.clause(Clause::not_at_end_clause).size(), 1u);
    // One more than before, for EXIT. The empty list and the nullopt for the same clause added no
    // children.
    EXPECT_EQ(read.child_count(), 5u);
}

TEST(StatementBase, EveryClauseKeepsItsOwnListWhateverTheOrderOfSetting) {
    // The store keeps only the clauses given a value: setting all seventeen
    // in reverse order, dropping some and appending to others must leave each
    // with its own list.
    CobolStatement s("IF", std::nullopt);
    EXPECT_FALSE(s.has_clause(Clause::then_statements));
    EXPECT_TRUE(s.clause(Clause::then_statements).empty());
    // Remembers the node given to the clause at each index, so the check below can compare
    // identity and not just list sizes.
    std::vector<ASTNode*> first(kClauseCount, nullptr);
    // The test compares before it decrements, so the body sees 16 down to 0 and the unsigned index
    // does not wrap inside the loop.
    for (std::size_t i = kClauseCount; i-- > 0;) {
        OwnedNodes one;
        one.push_back(generic("S" + std::to_string(i)));
        // The pointer is saved before the list is moved from on the next line.
        first[i] = one.back().get();
        s._set_clause(kAllClauses[i], std::move(one));
    }
    // Drops indexes 0, 3, 6, 9, 12 and 15, six of the seventeen, which leaves gaps between the
    // clauses that keep a value.
    for (std::size_t i = 0; i < kClauseCount; i += 3) s._set_clause(kAllClauses[i], std::nullopt);
    ASTNode* appended = s._append_to_clause(Clause::else_statements, generic("EXTRA"));
    for (std::size_t i = 0; i < kClauseCount; ++i) {
        const Clause c = kAllClauses[i];
        SCOPED_TRACE(std::string(clause_name(c)));
        if (c == Clause::else_statements) {
            // Dropped (15 is a multiple of 3), then appended to.
            EXPECT_TRUE(s.has_clause(c));
            EXPECT_EQ(s.clause(c), (NodeList{appended}));
        } else if (i % 3 == 0) {
            EXPECT_FALSE(s.has_clause(c));
            EXPECT_TRUE(s.clause(c).empty());
        } else {
            EXPECT_TRUE(s.has_clause(c));
            EXPECT_EQ(s.clause(c), (NodeList{first[i]}));
        }
    }
    // A clause dropped and then appended to has a value again.
    EXPECT_EQ(s._append_to_clause(Clause::at_end_clause, nullptr), nullptr);
    EXPECT_TRUE(s.has_clause(Clause::at_end_clause));
    EXPECT_TRUE(s.clause(Clause::at_end_clause).empty());
    // Seventeen statements from the first loop plus EXTRA. Dropping a clause leaves its statement
    // among the children, and the null append adds none.
    EXPECT_EQ(s.child_count(), kClauseCount + 1);
}

TEST(StatementBase, ClauseNeverListsANodeThatLeftTheStatement) {
    CobolStatement a("IF", std::nullopt);
    CobolStatement b("IF", std::nullopt);
    auto moved = generic("MOVE");
    auto kept = generic("DISPLAY");
    // Ownership goes to the statement through the moves below, so these raw pointers are the
    // handles for the later checks.
    ASTNode* moved_raw = moved.get();
    ASTNode* kept_raw = kept.get();
    OwnedNodes list;
    list.push_back(std::move(moved));
    list.push_back(std::move(kept));
    a._set_clause(Clause::then_statements, std::move(list));

    // Moved under another statement: no longer part of a's clause.
    b._adopt_clause(Clause::then_statements, NodeList{moved_raw});
    EXPECT_EQ(a.clause(Clause::then_statements), (NodeList{kept_raw}));
    EXPECT_EQ(b.clause(Clause::then_statements), (NodeList{moved_raw}));

    // Removed and destroyed: the clause does not hand out the stale entry.
    a.remove_child(kept_raw).reset();
    EXPECT_TRUE(a.clause(Clause::then_statements).empty());
    // Writing the document walks the clause again, so a stale entry would be read here; two runs
    // must also give the same text.
    EXPECT_EQ(a.to_dict().dump(), a.to_dict().dump());
}

TEST(StatementBase, AdoptClauseTakesStatementsOutOfTheirParent) {
    CobolStatement paragraph_like("HOLDER", std::nullopt);
    // add_child returns a raw pointer to the stored node, which is the form _adopt_clause expects.
    ASTNode* s = paragraph_like.add_child(generic("MOVE"));
    CobolStatement write("WRITE", std::nullopt);
    write._adopt_clause(Clause::invalid_key_clause, NodeList{s});
    EXPECT_EQ(paragraph_like.child_count(), 0u);
    EXPECT_EQ(s->parent(), &write);

    // This statement lives on the stack and has no parent that could give up ownership. Adopting
    // it must throw, because a second owner would later delete an object that is not on the heap.
    CobolStatement orphan("MOVE", std::nullopt);
    EXPECT_THROW(write._adopt_clause(Clause::at_end_clause, NodeList{&orphan}), platform::ValueError);
    // The failed call leaves the clause without a value, not with an empty list.
    EXPECT_FALSE(write.has_clause(Clause::at_end_clause));
}

TEST(StatementBase, SerializeClauses) {
    CobolStatement s("ADD", std::nullopt);
    OwnedNodes one;
    one.push_back(generic("DISPLAY"));
    s._set_clause(Clause::not_on_size_error, std::move(one));
    // Gives on_overflow an empty list while on_size_error gets no value at all, so both kinds of
    // "nothing" reach the serialiser.
    s._set_clause(Clause::on_overflow, OwnedNodes{});

    // Keys come out in the order asked for, and an unset clause is written as an empty array just
    // like an empty one. A reader of the document cannot tell the two apart; has_clause can.
    Json all = s._serialize_clauses({Clause::on_size_error, Clause::not_on_size_error, Clause::on_overflow});
    EXPECT_EQ(keys_of(all), (std::vector<std::string>{"on_size_error", "not_on_size_error", "on_overflow"}));
    EXPECT_EQ(all["on_size_error"], Json::array());
    ASSERT_EQ(all["not_on_size_error"].size(), 1u);
    EXPECT_EQ(all["not_on_size_error"][0]["statement_type"], "DISPLAY");
    EXPECT_EQ(all["on_overflow"], Json::array());

    // The second argument leaves out clauses with no statements, whether unset or set to an empty
    // list, so one of the three keys remains.
    Json some = s._serialize_clauses({Clause::on_overflow, Clause::not_on_size_error, Clause::on_size_error}, true);
    EXPECT_EQ(keys_of(some), (std::vector<std::string>{"not_on_size_error"}));
}

TEST(StatementBase, ProbesAreEmptyByDefault) {
    CobolStatement s("GENERIC", std::nullopt);
    // A base statement answers each probe with null, so callers holding a CobolStatement must test
    // the pointer before using it.
    EXPECT_EQ(s.get_expression_tree(), nullptr);
    EXPECT_EQ(s.get_expression(), nullptr);
    EXPECT_EQ(s.get_source(), nullptr);
    EXPECT_EQ(s.get_display_items(), nullptr);
    EXPECT_EQ(s.get_host_variables(), nullptr);
    EXPECT_EQ(s.get_null_indicators(), nullptr);

    MoveStatement m(std::nullopt);
    m.set_source("'ABC'");
    // Calling through the base reference checks that the override in MoveStatement is reached by
    // virtual dispatch.
    const CobolStatement& as_base = m;
    ASSERT_NE(as_base.get_source(), nullptr);
    EXPECT_EQ(*as_base.get_source(), "'ABC'");
}

// A chain of IF statements, each the only THEN statement of the one above,
// built from the inside out as a parser builds it; `leaf` goes innermost.
std::unique_ptr<CobolStatement> deep_if_chain(int depth, std::unique_ptr<CobolStatement> leaf) {
    std::unique_ptr<CobolStatement> cur = std::move(leaf);
    for (int i = depth; i >= 1; --i) {
        auto next = std::make_unique<IfStatement>(SourceLocation(i, 1));
        // The new IF takes ownership of everything built so far, then becomes the current root
        // itself.
        next->add_then_statement(std::move(cur));
        cur = std::move(next);
    }
    return cur;
}

TEST(StatementBase, DeepNestingSerialisesAndIsDestroyedWithoutRecursion) {
    auto move = std::make_unique<MoveStatement>(SourceLocation(99999, 1));
    // The source and target mark the leaf, so the checks at the bottom can prove that its own
    // fields survived and not just its verb.
    move->set_source("A");
    move->add_target("B");
    // At 20000 levels, one or more stack frames per level could exhaust the stack, so serialising
    // and destroying must keep their own work lists.
    auto root = deep_if_chain(20000, std::move(move));

    Json d = root->to_dict();
    // Walk down the document iteratively and check the shape at the bottom.
    const Json* cur = &d;
    int levels = 0;
    while ((*cur)["statement_type"] == "IF") {
        // ASSERT stops the test when the list does not hold exactly one statement, before element
        // 0 is taken from it.
        ASSERT_EQ((*cur)["then_statements"].size(), 1u);
        cur = &(*cur)["then_statements"][0];
        ++levels;
    }
    EXPECT_EQ(levels, 20000);
    EXPECT_EQ((*cur)["statement_type"], "MOVE");
    EXPECT_EQ((*cur)["targets"], Json::array({"B"}));
    // The text form goes through the same document.
    std::string text = root->to_json();
    // The searched text depends on the layout of to_json: a blank after the colon and the short
    // array on one line.
    EXPECT_NE(text.find("\"targets\": [\"B\"]"), std::string::npos);
    root.reset();  // iterative destruction
}

TEST(StatementBase, ShallowAndDeepDocumentsAgree) {
    // The same small tree serialised directly and past the recursion limit
    // (by hanging it under a deep chain) yields the same sub-document.
    auto make = [] {
        // The root is a PERFORM, so the walk down the IF chain below stops here even though
        // another IF sits inside it.
        auto perform = std::make_unique<PerformStatement>(SourceLocation(2, 2));
        auto inner = std::make_unique<IfStatement>(SourceLocation(3, 3));
        auto cond = std::make_unique<ConditionalExpression>("EQUAL", SourceLocation(3, 6));
        // The setters accept text or a node, so the text is passed as an explicit std::string.
        cond->set_left_operand(std::string("WS-A"));
        cond->set_right_operand(std::string("1"));
        inner->set_condition(std::move(cond));
        auto m = std::make_unique<MoveStatement>(SourceLocation(4, 4));
        m->set_source("X");
        m->add_target("Y");
        inner->add_then_statement(std::move(m));
        inner->add_else_statement(std::make_unique<CobolStatement>("NEXT SENTENCE", SourceLocation(5, 5)));
        perform->add_inline_statement(std::move(inner));
        return perform;
    };
    // The tree is built twice, as ownership is exclusive and one tree cannot be both free-standing
    // and part of the chain.
    auto lone = make();
    Json expected = lone->to_dict();

    auto root = deep_if_chain(200, make());
    Json d = root->to_dict();
    // A pointer walks the document so that the nested levels are not copied at each step.
    const Json* cur = &d;
    while ((*cur)["statement_type"] == "IF") cur = &(*cur)["then_statements"][0];
    EXPECT_EQ(*cur, expected);
}

// ---------------------------------------------------------------------------
// Expressions

TEST(Expressions, DocumentsAndFields) {
    auto logical = std::make_unique<LogicalExpression>("AND", SourceLocation(1, 5));
    auto left = std::make_unique<ConditionalExpression>("GREATER", SourceLocation(1, 5));
    left->set_left_operand(std::string("WS-A"));
    left->set_right_operand(std::string("'X'"));
    auto right = std::make_unique<ConditionalExpression>("IS NUMERIC", SourceLocation(1, 20));
    right->set_left_operand(std::string("WS-B"));
    right->set_metadata("raw_condition", "WS-B IS NUMERIC");
    logical->set_left_condition(std::move(left));
    logical->set_right_condition(std::move(right));

    EXPECT_EQ(logical->class_name(), "LogicalExpression");
    EXPECT_EQ(logical->expression_type, "LOGICAL");
    ASSERT_NE(logical->left_condition(), nullptr);
    EXPECT_EQ(logical->left_condition()->class_name(), "ConditionalExpression");

    Json d = logical->to_dict();
    // The fields of the logical node follow the four base keys, and "metadata" is missing because
    // none was set on this node.
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"node_type", "expression_type", "location", "operands",
                                                   "operator", "left_condition", "right_condition"}));
    EXPECT_EQ(d["node_type"], "Expression");
    EXPECT_EQ(d["operator"], "AND");
    EXPECT_EQ(d["left_condition"]["operator"], "GREATER");
    EXPECT_EQ(d["left_condition"]["left_operand"], "WS-A");
    EXPECT_EQ(d["left_condition"]["right_operand"], "'X'");
    // IS NUMERIC takes one operand; the unused right side is written as null, not left out.
    EXPECT_EQ(d["right_condition"]["right_operand"], nullptr);
    EXPECT_EQ(d["right_condition"]["metadata"], (Json{{"raw_condition", "WS-B IS NUMERIC"}}));
}

TEST(Expressions, ArithmeticFunctionCallAndWrapper) {
    auto neg = std::make_unique<ArithmeticExpression>("NEGATE", std::nullopt);
    // NEGATE uses just the right operand. The left one stays at std::monostate, the "no value"
    // state, and is written as null further down.
    neg->set_right_operand(std::string("X"));
    EXPECT_EQ(std::get_if<std::monostate>(&neg->left_operand()) != nullptr, true);

    auto fn = std::make_unique<FunctionCall>("LENGTH", std::nullopt);
    fn->add_argument(std::string("WS-NAME"));
    fn->add_argument(std::move(neg));
    // An argument without a value still takes its place: the count is three and the document holds
    // null at index 2.
    fn->add_argument(std::monostate{});
    ASSERT_EQ(fn->arguments().size(), 3u);
    EXPECT_EQ(*operand_text(fn->arguments()[0]), "WS-NAME");
    EXPECT_EQ(operand_node(fn->arguments()[1])->class_name(), "ArithmeticExpression");

    Json d = fn->to_dict();
    EXPECT_EQ(d["expression_type"], "FUNCTION_CALL");
    EXPECT_EQ(d["function_name"], "LENGTH");
    EXPECT_EQ(d["arguments"][0], "WS-NAME");
    EXPECT_EQ(d["arguments"][1]["operator"], "NEGATE");
    EXPECT_EQ(d["arguments"][1]["left_operand"], nullptr);
    EXPECT_EQ(d["arguments"][2], nullptr);

    CobolExpression wrapper("UNTIL", std::nullopt);
    // The wrapper carries the condition twice: as source text in its operands and as a parsed tree
    // set separately. Neither is derived from the other here.
    wrapper.operands = {"WS-EOF = 'Y'"};
    auto tree = std::make_unique<ConditionalExpression>("EQUAL", std::nullopt);
    wrapper.set_condition_tree(std::move(tree));
    Json w = wrapper.to_dict();
    EXPECT_EQ(keys_of(w), (std::vector<std::string>{"node_type", "expression_type", "location", "operands",
                                                   "condition_tree"}));
    EXPECT_EQ(w["operands"], Json::array({"WS-EOF = 'Y'"}));
    EXPECT_EQ(w["condition_tree"]["expression_type"], "COMPARISON");

    CobolExpression operand("OPERAND", std::nullopt);
    operand.operands = {"42"};
    // Without a tree the "condition_tree" key is left out, unlike the unset operands of the other
    // expression nodes, which appear as null.
    EXPECT_EQ(keys_of(operand.to_dict()),
              (std::vector<std::string>{"node_type", "expression_type", "location", "operands"}));
}

TEST(Expressions, ReplacingAnOperandReleasesTheOldNode) {
    ArithmeticExpression e("+", std::nullopt);
    e.set_left_operand(std::make_unique<ArithmeticExpression>("*", std::nullopt));
    // Text takes the place of the node held before, and the expression was its sole owner. The
    // checks then confirm that both the accessor and the document show the new value.
    e.set_left_operand(std::string("A"));
    EXPECT_EQ(*operand_text(e.left_operand()), "A");
    EXPECT_EQ(e.to_dict()["left_operand"], "A");
}

TEST(Expressions, DeepTreesSerialiseAndAreDestroyedWithoutRecursion) {
    constexpr int kDepth = 100000;
    std::unique_ptr<CobolExpression> tree = std::make_unique<CobolExpression>("OPERAND", std::nullopt);
    for (int i = 0; i < kDepth; ++i) {
        // Index 0 gives OR, 1 gives AND and so on. The operand placed first ends up innermost,
        // with kDepth logical nodes above it.
        auto op = std::make_unique<LogicalExpression>(i % 2 ? "AND" : "OR", std::nullopt);
        op->set_left_condition(std::move(tree));
        tree = std::move(op);
    }
    Json d = tree->to_dict();
    const Json* cur = &d;
    int levels = 0;
    // The leaf has no "left_condition" key, so its absence ends the walk, and testing first avoids
    // reading a missing key.
    while (cur->contains("left_condition")) {
        cur = &(*cur)["left_condition"];
        ++levels;
    }
    EXPECT_EQ(levels, kDepth);
    EXPECT_EQ((*cur)["expression_type"], "OPERAND");
    // Destroys 100000 nested nodes from the root, which would risk the stack if each destructor
    // called the next.
    tree.reset();
}

}  // namespace
}  // namespace trellan::models::statements
