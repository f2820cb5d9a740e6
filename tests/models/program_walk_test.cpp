// The statement walk, its cache, the division filters, the EXEC block
// queries and intrinsic function references, and deep trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/program.h"
#include "models/statements/base.h"

namespace {

using namespace trellan::models;
using statements::Clause;
using statements::CobolStatement;
using statements::OwnedNodes;

// Line numbers serve only to build valid locations here; the expected results depend on the tree
// and not on positions.
SourceLocation at(int line) { return SourceLocation(line, 12); }

// The operands default to none, which suits the walk tests, where the type alone identifies a
// statement in the result.
std::unique_ptr<CobolStatement> stmt(const std::string& type, const std::vector<std::string>& operands = {}) {
    auto s = std::make_unique<CobolStatement>(type, at(1));
    s->operands = operands;
    return s;
}

// Statement with a clause holding the given statements.
std::unique_ptr<CobolStatement> with_clause(const std::string& type, Clause clause,
                                            std::vector<std::unique_ptr<CobolStatement>> nested) {
    auto s = stmt(type);
    // The clause takes OwnedNodes, so each pointer is moved across one by one, which also converts
    // it from statement to general node. The order of nested becomes the order within the clause.
    OwnedNodes nodes;
    for (auto& n : nested) nodes.push_back(std::move(n));
    s->_set_clause(clause, std::move(nodes));
    return s;
}

// Takes move-only pointers by value and pushes them left to right through a fold. A braced vector
// would not do, because an initializer list can only be copied from and unique_ptr cannot be
// copied.
template <class... T>
std::vector<std::unique_ptr<CobolStatement>> list(T... items) {
    std::vector<std::unique_ptr<CobolStatement>> out;
    (out.push_back(std::move(items)), ...);
    return out;
}

// Flattens a walk result to its type names. The statements are borrowed from the tree, so the
// program has to be alive when this is called.
std::vector<std::string> types(const StatementList& statements) {
    std::vector<std::string> out;
    for (const CobolStatement* s : statements) out.push_back(s->statement_type);
    return out;
}
using Types = std::vector<std::string>;

// A program with one PROCEDURE division and one paragraph, ready to take statements. Only program
// owns anything; proc and para point into its tree and dangle once program is reset.
struct Fixture {
    std::unique_ptr<CobolProgram> program = std::make_unique<CobolProgram>("WALK", at(1));
    CobolDivision* proc = nullptr;
    CobolParagraph* para = nullptr;
    Fixture() {
        proc = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(2)));
        para = proc->add_paragraph(std::make_unique<CobolParagraph>("MAIN-PARA", at(3)));
    }
};

// A node that is not a statement (an EXEC CICS / EXEC IMS block node).
class BlockNode : public ASTNode {
public:
    // The type given here becomes node_type. The block tests use EXEC_CICS with an underscore for
    // nodes, while statements carry EXEC-CICS with a hyphen in statement_type.
    explicit BlockNode(std::string type) : ASTNode(std::move(type), SourceLocation(1, 12)) {}
    std::string class_name() const override { return "BlockNode"; }
    Json to_dict() const override { return {{"node_type", node_type}}; }
};

// A statement carrying expression and source texts.
class TextStatement : public CobolStatement {
public:
    // The operands are a member of the base class, so they are assigned in the body and cannot
    // appear in the initializer list.
    TextStatement(std::vector<std::string> ops, std::optional<std::string> expression, std::optional<std::string> source)
        : CobolStatement("COMPUTE", SourceLocation(1, 12)), expression_(std::move(expression)), source_(std::move(source)) {
        operands = std::move(ops);
    }
    // Null means the statement has no such text. Otherwise the pointer refers to the member itself
    // and is valid for as long as the statement lives.
    const std::string* get_expression() const override { return expression_ ? &*expression_ : nullptr; }
    const std::string* get_source() const override { return source_ ? &*source_ : nullptr; }

private:
    std::optional<std::string> expression_, source_;
};

// A statement whose document lists its nested statements.
class NestingStatement : public CobolStatement {
public:
    explicit NestingStatement(std::string type) : CobolStatement(std::move(type), SourceLocation(1, 12)) {}
    // Starts from the base document and adds the two clauses that the deep tree test alternates
    // between. Other clauses are not added here.
    Json to_dict() const override {
        Json doc = CobolStatement::to_dict();
        Json clauses = _serialize_clauses({Clause::then_statements, Clause::inline_statements}, true);
        for (auto& [key, value] : clauses.items()) doc[key] = std::move(value);
        return doc;
    }
};

// ---- walk order -----------------------------------------------------------------

TEST(StatementWalk, NestedStatementsFollowTheirParentInSourceOrder) {
    Fixture f;
    // MOVE three levels deep: inline PERFORM { EVALUATE { WHEN-arm { IF { MOVE } } } }
    auto when_if = with_clause("IF", Clause::then_statements, list(stmt("MOVE")));
    // The tree is built from the inside out, because a clause takes over finished statements and
    // leaves the local pointers null.
    auto evaluate = with_clause("EVALUATE", Clause::when_clauses, list(std::move(when_if)));
    auto perform = with_clause("PERFORM", Clause::inline_statements, list(std::move(evaluate)));
    f.para->add_statement(std::move(perform));
    // IF / ELSE, then the statement after the IF.
    auto iff = with_clause("IF", Clause::then_statements, list(stmt("ADD"), stmt("SUBTRACT")));
    // The second branch is set on the same statement by hand, since with_clause fills only one
    // clause.
    OwnedNodes else_branch;
    else_branch.push_back(stmt("DISPLAY"));
    iff->_set_clause(Clause::else_statements, std::move(else_branch));
    f.para->add_statement(std::move(iff));
    // READ with AT END, COMPUTE with ON SIZE ERROR, CALL with ON EXCEPTION,
    // WRITE with INVALID KEY.
    f.para->add_statement(with_clause("READ", Clause::at_end_clause, list(stmt("CLOSE"))));
    f.para->add_statement(with_clause("COMPUTE", Clause::on_size_error, list(stmt("MOVE-ERR"))));
    f.para->add_statement(with_clause("CALL", Clause::on_exception, list(stmt("EXC"))));
    f.para->add_statement(with_clause("WRITE", Clause::invalid_key_clause, list(stmt("INV"))));
    // A plain statement at the end shows that the walk returns to the paragraph after a run of
    // nested clauses.
    f.para->add_statement(stmt("STOP"));

    // Seven statements sit directly in the paragraph and ten are nested, giving 17. Each nested
    // one comes right after its parent and before the parent's next sibling, as in IF, ADD,
    // SUBTRACT, DISPLAY, READ.
    EXPECT_EQ(types(*f.program->get_all_statements()),
              (Types{"PERFORM", "EVALUATE", "IF", "MOVE", "IF", "ADD", "SUBTRACT", "DISPLAY", "READ", "CLOSE",
                     "COMPUTE", "MOVE-ERR", "CALL", "EXC", "WRITE", "INV", "STOP"}));
}

TEST(StatementWalk, WhenArmNodesAreEnteredThroughTheirChildren) {
    Fixture f;
    auto evaluate = stmt("EVALUATE");
    // The arm is a node but no statement: it must not be listed itself, yet the MOVE below it has
    // to be found.
    auto arm = std::make_unique<BlockNode>("WhenClause");
    arm->add_child(stmt("MOVE"));
    OwnedNodes arms;
    arms.push_back(std::move(arm));
    evaluate->_set_clause(Clause::when_clauses, std::move(arms));
    f.para->add_statement(std::move(evaluate));
    EXPECT_EQ(types(*f.program->get_all_statements()), (Types{"EVALUATE", "MOVE"}));
}

TEST(StatementWalk, NodeReachedTwiceIsListedOnceAtItsFirstVisit) {
    Fixture f;
    // A statement first placed in the paragraph, then moved into an IF clause:
    // the paragraph still lists it, the IF owns it.
    auto* moved = f.para->add_statement(stmt("MOVE"));
    auto* iff = f.para->add_statement(stmt("IF"));
    // _adopt_clause takes raw pointers to nodes that are already in the tree, in contrast to
    // _set_clause, which receives ownership from outside.
    static_cast<CobolStatement*>(iff)->_adopt_clause(Clause::then_statements, NodeList{moved});
    f.para->add_statement(stmt("STOP"));
    // MOVE was added before IF but comes out after it, and once. Its place follows the IF that now
    // owns it, not the order in which the paragraph received the two.
    EXPECT_EQ(types(*f.program->get_all_statements()), (Types{"IF", "MOVE", "STOP"}));
}

TEST(StatementWalk, ContainedProgramsFollowInOrderAndKeepTheirOwnLists) {
    Fixture f;
    f.para->add_statement(stmt("OUTER"));
    CobolProgram* inner[2];
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<CobolProgram>("IN" + std::to_string(i), at(20));
        // Each add call returns the node it has just stored, so the chain goes one level deeper
        // with every step: division, paragraph, statement.
        p->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(21)))
            ->add_paragraph(std::make_unique<CobolParagraph>("P", at(22)))
            ->add_statement(stmt("IN" + std::to_string(i)));
        inner[i] = f.program->add_contained_program(std::move(p));
    }
    // A grandchild under the first contained program.
    auto grand = std::make_unique<CobolProgram>("G", at(30));
    grand->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(31)))
        ->add_paragraph(std::make_unique<CobolParagraph>("P", at(32)))
        ->add_statement(stmt("GRAND"));
    // The grandchild is attached after its parent has joined the outer program. No walk has been
    // requested yet, so there is no kept list that could lack GRAND.
    inner[0]->add_contained_program(std::move(grand));

    // The order is depth first: GRAND, inside the first contained program, comes before IN1.
    // Asking an inner program covers only that program and what it contains.
    EXPECT_EQ(types(*f.program->get_all_statements()), (Types{"OUTER", "IN0", "GRAND", "IN1"}));
    EXPECT_EQ(types(*inner[0]->get_all_statements()), (Types{"IN0", "GRAND"}));
    EXPECT_EQ(types(*inner[1]->get_all_statements()), (Types{"IN1"}));
}

TEST(StatementWalk, DataDivisionStatementsAreNotWalked) {
    Fixture f;
    auto* data = f.program->add_division(std::make_unique<CobolDivision>("DATA", at(5)));
    // The statement is hung directly under a section, where only a walk over children can meet it.
    data->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", at(6)))->add_child(stmt("EXEC-SQL"));
    f.para->add_statement(stmt("MOVE"));
    // The program-wide walk leaves the DATA division out, while the filter by division name
    // reaches the same statement. The two calls are therefore not interchangeable for embedded
    // SQL.
    EXPECT_EQ(types(*f.program->get_all_statements()), (Types{"MOVE"}));
    EXPECT_EQ(types(f.program->get_statements_in_division("DATA")), (Types{"EXEC-SQL"}));
    EXPECT_EQ(types(f.program->get_statements_in_division("PROCEDURE")), (Types{"MOVE"}));
}

TEST(StatementWalk, KeptUntilADivisionOrContainedProgramIsAdded) {
    CobolProgram program("P", at(1));
    StatementListPtr first = program.get_all_statements();
    EXPECT_TRUE(first->empty());
    // This compares the pointers and not the contents: a second call without changes hands back
    // the same list object.
    EXPECT_EQ(program.get_all_statements(), first);  // the same list

    auto proc = std::make_unique<CobolDivision>("PROCEDURE", at(2));
    auto* para = proc->add_paragraph(std::make_unique<CobolParagraph>("P", at(3)));
    para->add_statement(stmt("MOVE"));
    // Adding the division drops the kept empty list, so the next call walks again and finds the
    // MOVE.
    program.add_division(std::move(proc));
    StatementListPtr second = program.get_all_statements();
    EXPECT_EQ(types(*second), (Types{"MOVE"}));

    // A statement added deeper in the tree does not drop the kept list. LATER stays out of the
    // result until a division or contained program is added, so the tree should be complete before
    // the first walk.
    para->add_statement(stmt("LATER"));
    EXPECT_EQ(program.get_all_statements(), second);
    EXPECT_EQ(types(*program.get_all_statements()), (Types{"MOVE"}));

    // Q has no statements of its own. Adding it still discards the kept list, and the new walk
    // picks up LATER.
    program.add_contained_program(std::make_unique<CobolProgram>("Q", at(9)));
    EXPECT_EQ(types(*program.get_all_statements()), (Types{"MOVE", "LATER"}));
}

TEST(StatementWalk, FindStatementsByExactType) {
    Fixture f;
    f.para->add_statement(stmt("CALL"));
    f.para->add_statement(stmt("MOVE"));
    f.para->add_statement(stmt("CALL"));
    // Without a type the full kept list itself is returned, not a filtered copy.
    EXPECT_EQ(f.program->find_statements(), f.program->get_all_statements());
    EXPECT_EQ(types(*f.program->find_statements("CALL")), (Types{"CALL", "CALL"}));
    EXPECT_TRUE(f.program->find_statements("call")->empty());
    EXPECT_TRUE(f.program->find_statements("CALL ")->empty());
}

TEST(StatementWalk, VariableUseIsASubstringMatchListedOnce) {
    Fixture f;
    // WS-AB contains WS-A, so ONE matches without naming that variable. TWO matches through both
    // operands but is listed once, THREE matches inside a qualified name, and FOUR fails because
    // case counts.
    f.para->add_statement(stmt("ONE", {"WS-AB"}));
    f.para->add_statement(stmt("TWO", {"WS-AB", "WS-A"}));
    f.para->add_statement(stmt("THREE", {"WS-A OF WS-GRP"}));
    f.para->add_statement(stmt("FOUR", {"ws-a", "WS-B"}));
    EXPECT_EQ(types(f.program->find_statements_using_variable("WS-A")), (Types{"ONE", "TWO", "THREE"}));
}

TEST(StatementWalk, DivisionFiltersWalkChildrenOnly) {
    Fixture f;
    f.program->add_division(std::make_unique<CobolDivision>("DATA", at(5)))
        ->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", at(6)));
    // DATA2 shares its beginning with DATA. A prefix match would return four nodes below, two from
    // each division, instead of two.
    f.program->add_division(std::make_unique<CobolDivision>("DATA2", at(5)))
        ->add_section(std::make_unique<CobolSection>("OTHER", at(6)));
    f.para->add_statement(with_clause("IF", Clause::then_statements, list(stmt("MOVE"))));

    NodeList data_nodes = f.program->get_nodes_in_division("DATA");
    ASSERT_EQ(data_nodes.size(), 2u);
    EXPECT_EQ(data_nodes[0]->node_type, "Division");
    EXPECT_EQ(data_nodes[1]->node_type, "Section");
    // The second argument narrows the result to one node type, which removes the division node and
    // leaves its section.
    EXPECT_EQ(f.program->get_nodes_in_division("DATA", "Section").size(), 1u);
    EXPECT_TRUE(f.program->get_nodes_in_division("data").empty());
    EXPECT_EQ(types(f.program->get_statements_in_division("PROCEDURE")), (Types{"IF", "MOVE"}));
    NodeList proc_nodes = f.program->get_nodes_in_division("PROCEDURE");
    ASSERT_EQ(proc_nodes.size(), 4u);  // division, paragraph, IF, MOVE
    // The division itself is part of the result and comes first, ahead of the nodes below it.
    EXPECT_EQ(proc_nodes[0], f.proc);
}

// ---- EXEC blocks -------------------------------------------------------------------

TEST(ExecQueries, EmptyProgramAnswersNoEverywhere) {
    // There is not even a PROCEDURE division, so each query has to cope with its absence and
    // answer false or empty.
    CobolProgram program("P", at(1));
    EXPECT_FALSE(program.has_sql());
    EXPECT_FALSE(program.has_cics());
    EXPECT_FALSE(program.has_ims());
    EXPECT_FALSE(program.uses_ims_interface());
    EXPECT_FALSE(program.is_ims_dlitcbl_program());
    EXPECT_FALSE(program.uses_language_environment());
    EXPECT_FALSE(program.uses_intrinsic_functions());
    EXPECT_TRUE(program.get_sql_statements().empty());
    EXPECT_TRUE(program.get_cics_statements().empty());
    EXPECT_TRUE(program.get_ims_statements().empty());
    EXPECT_TRUE(program.get_ims_interface_calls().empty());
    EXPECT_TRUE(program.get_entry_statements().empty());
    EXPECT_TRUE(program.get_le_callable_service_calls().empty());
    EXPECT_TRUE(program.get_intrinsic_function_usages().empty());
}

TEST(ExecQueries, StatementTypesMatchExactly) {
    Fixture f;
    // These are near misses: wrong case, a blank or underscore for the hyphen, a trailing blank.
    // DECLARE-CURSOR and FETCH do not count as SQL either, since the query goes by the statement
    // type EXEC-SQL.
    for (const char* t : {"exec-sql", "EXEC SQL", "EXEC_SQL", "DECLARE-CURSOR", "FETCH", "EXEC-CICS ", "exec-ims"})
        f.para->add_statement(stmt(t));
    EXPECT_FALSE(f.program->has_sql());
    EXPECT_FALSE(f.program->has_cics());
    EXPECT_FALSE(f.program->has_ims());
    EXPECT_TRUE(f.program->get_sql_statements().empty());
}

TEST(ExecQueries, SqlInAContainedProgramCountsForTheContainer) {
    Fixture f;
    auto inner = std::make_unique<CobolProgram>("IN", at(20));
    inner->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(21)))
        ->add_paragraph(std::make_unique<CobolParagraph>("P", at(22)))
        ->add_statement(stmt("EXEC-SQL"));
    f.program->add_contained_program(std::move(inner));
    // The outer paragraph is empty, so this answer can only come from the contained program.
    EXPECT_TRUE(f.program->has_sql());
    EXPECT_EQ(types(f.program->get_sql_statements()), (Types{"EXEC-SQL"}));
}

TEST(ExecQueries, CicsAndImsBlockNodesCountAlongsideStatements) {
    Fixture f;
    f.para->add_statement(stmt("EXEC-CICS"));
    auto* block = f.para->add_statement(std::make_unique<BlockNode>("EXEC_CICS"));
    auto* ims_block = f.para->add_statement(std::make_unique<BlockNode>("EXEC_IMS"));
    auto* ims_stmt = f.para->add_statement(stmt("EXEC-IMS"));
    // A block node outside the PROCEDURE division is found too, after the walk.
    auto* data = f.program->add_division(std::make_unique<CobolDivision>("DATA", at(5)));
    // The stray node is attached last and outside the walked division, so it tests a separate
    // search that is not limited to statements.
    auto* stray = data->add_child(std::make_unique<BlockNode>("EXEC_CICS"));

    EXPECT_TRUE(f.program->has_cics());
    EXPECT_TRUE(f.program->has_ims());
    NodeList cics = f.program->get_cics_statements();
    // Two hits come from the paragraph, in their order there, and the stray follows. A node met by
    // both searches must not be counted twice, or the size would exceed three.
    ASSERT_EQ(cics.size(), 3u);
    EXPECT_EQ(cics[0], f.para->statements()[0]);
    EXPECT_EQ(cics[1], block);
    EXPECT_EQ(cics[2], stray);
    // Here the block node comes before the statement, so the result follows the order in the
    // paragraph and is not grouped by kind.
    EXPECT_EQ(f.program->get_ims_statements(), (NodeList{ims_block, ims_stmt}));
    // Block nodes are not statements.
    EXPECT_EQ(f.program->get_all_statements()->size(), 2u);
}

TEST(ExecQueries, CicsBlockNodeAloneMakesACicsProgram) {
    Fixture f;
    // The program has no statement at all, so the answer rests on the block node alone.
    f.para->add_statement(std::make_unique<BlockNode>("EXEC_CICS"));
    EXPECT_TRUE(f.program->has_cics());
    EXPECT_FALSE(f.program->has_ims());
}

// One call to try: its statement type, its operands, and whether it should count as an IMS
// interface call.
struct ImsCallCase {
    const char* type;
    std::vector<std::string> operands;
    bool passes;
};

class ImsInterface : public ::testing::TestWithParam<ImsCallCase> {};

TEST_P(ImsInterface, CallOperandContainingAnInterfaceName) {
    const auto& c = GetParam();
    Fixture f;
    f.para->add_statement(stmt(c.type, c.operands));
    // The yes-or-no query and the list have to agree. The list holds statements and not operands,
    // so a CALL naming two interfaces still counts once.
    EXPECT_EQ(f.program->uses_ims_interface(), c.passes);
    EXPECT_EQ(f.program->get_ims_interface_calls().size(), c.passes ? 1u : 0u);
}

// Operands match in either case and inside longer names, as aibtdli and WS-CEETDLI-X show. The
// statement type has to be exactly CALL, so both MOVE and lower-case call fail with an operand
// that would otherwise match.
INSTANTIATE_TEST_SUITE_P(Cases, ImsInterface,
                         ::testing::Values(ImsCallCase{"CALL", {"'CBLTDLI'", "GU", "PCB"}, true},
                                           ImsCallCase{"CALL", {"aibtdli"}, true},
                                           ImsCallCase{"CALL", {"WS-PGM", "WS-CEETDLI-X"}, true},
                                           ImsCallCase{"CALL", {"WS-AIBTDLI-PGM"}, true},
                                           ImsCallCase{"CALL", {"'CBLTDLI'", "'AIBTDLI'"}, true},
                                           ImsCallCase{"CALL", {"'CBLTDLX'"}, false},
                                           ImsCallCase{"MOVE", {"'CBLTDLI'"}, false},
                                           ImsCallCase{"call", {"'CBLTDLI'"}, false}));

// ---- intrinsic functions ------------------------------------------------------------

struct FunctionCase {
    // The label is printed when a case fails, since the parameter index alone would not tell which
    // text was wrong.
    const char* label;
    std::vector<std::string> operands;
    std::optional<std::string> expression;
    std::optional<std::string> source;
    // Names in the order they are found, with repeats kept; an empty list also means that
    // uses_intrinsic_functions must be false.
    std::vector<std::string> expected;
};

class IntrinsicFunctions : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(IntrinsicFunctions, WholeWordFunctionReferences) {
    const auto& c = GetParam();
    Fixture f;
    // TextStatement is used because a plain statement made by stmt has no expression or source
    // text to supply.
    f.para->add_statement(std::make_unique<TextStatement>(c.operands, c.expression, c.source));
    EXPECT_EQ(f.program->get_intrinsic_function_usages(), c.expected) << c.label;
    EXPECT_EQ(f.program->uses_intrinsic_functions(), !c.expected.empty()) << c.label;
}

// Equal texts within a statement are searched once, so an operand repeated as the source gives one
// name; adding (1:8) makes the texts differ and gives two. Found names come out in upper case, so
// function min yields MIN. A name ends at a parenthesis but continues over a hyphen, as in
// LENGTH(X) and UPPER-CASE(WS-A).
INSTANTIATE_TEST_SUITE_P(
    Cases, IntrinsicFunctions,
    ::testing::Values(
        FunctionCase{"equal texts once", {"FUNCTION CURRENT-DATE", "WS-DATE"}, std::nullopt,
                     "FUNCTION CURRENT-DATE", {"CURRENT-DATE"}},
        FunctionCase{"different texts each", {"FUNCTION CURRENT-DATE", "WS-DATE"}, std::nullopt,
                     "FUNCTION CURRENT-DATE (1:8)", {"CURRENT-DATE", "CURRENT-DATE"}},
        FunctionCase{"expression, either case", {}, "FUNCTION MAX ( A B ) + function min ( X Y )", std::nullopt,
                     {"MAX", "MIN"}},
        FunctionCase{"the word alone", {"FUNCTION"}, std::nullopt, std::nullopt, {}},
        FunctionCase{"inside a longer word", {"FUNCTIONAL-AREA", "WS-FUNCTION X", "MYFUNCTION X"}, std::nullopt,
                     std::nullopt, {}},
        FunctionCase{"name starting with a digit", {"FUNCTION 9ABC"}, std::nullopt, std::nullopt, {}},
        FunctionCase{"no blank before the name", {"FUNCTION(X)"}, std::nullopt, std::nullopt, {}},
        FunctionCase{"after a parenthesis", {"(FUNCTION LENGTH(X))"}, std::nullopt, std::nullopt, {"LENGTH"}},
        FunctionCase{"empty operands skipped", {"", "FUNCTION UPPER-CASE(WS-A)"}, std::nullopt, std::nullopt,
                     {"UPPER-CASE"}}));

// Equal texts are merged only within one statement: two statements with the same operand report
// LENGTH twice.
TEST(IntrinsicFunctions, SameFunctionInTwoStatementsIsListedTwice) {
    Fixture f;
    f.para->add_statement(stmt("MOVE", {"FUNCTION LENGTH (A)"}));
    f.para->add_statement(stmt("MOVE", {"FUNCTION LENGTH (A)"}));
    EXPECT_EQ(f.program->get_intrinsic_function_usages(), (std::vector<std::string>{"LENGTH", "LENGTH"}));
}

// ---- deep and wide trees ---------------------------------------------------------------

TEST(DeepTrees, TenThousandNestedStatementsWalkCountAndSerialise) {
    constexpr int kDepth = 10000;
    Fixture f;
    // The innermost statement, S9999, is made first, and each round of the loop wraps the previous
    // one. The variable has the base pointer type so that it can take over outer each time.
    std::unique_ptr<CobolStatement> inner = std::make_unique<NestingStatement>("S" + std::to_string(kDepth - 1));
    for (int i = kDepth - 2; i >= 0; --i) {
        std::unique_ptr<CobolStatement> outer = std::make_unique<NestingStatement>("S" + std::to_string(i));
        OwnedNodes nodes;
        nodes.push_back(std::move(inner));
        // Even numbers nest through inline_statements and odd ones through then_statements, so S0
        // holds S1 inline and S1 holds S2 in its THEN branch. Both kinds of clause are thus
        // exercised at full depth.
        outer->_set_clause(i % 2 ? Clause::then_statements : Clause::inline_statements, std::move(nodes));
        inner = std::move(outer);
    }
    f.para->add_statement(std::move(inner));

    // With one nested call per level, a tree this deep could exhaust the stack, so the walk has to
    // finish as well as return the right count.
    StatementListPtr all = f.program->get_all_statements();
    ASSERT_EQ(all->size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ((*all)[0]->statement_type, "S0");
    EXPECT_EQ((*all)[kDepth - 1]->statement_type, "S9999");
    EXPECT_EQ(f.program->get_statistics().statement_count, kDepth);
    EXPECT_EQ(f.program->get_statements_in_division("PROCEDURE").size(), static_cast<std::size_t>(kDepth));
    // The document nests as deep as the tree (the indented text of such a
    // document is quadratic in size, so only the value is checked).
    Json doc = f.program->to_dict();
    // This points at S0 already, which is why the depth starts at 1 and not at 0.
    const Json* level = &doc["divisions"]["PROCEDURE"]["paragraphs"][0]["statements"][0];
    int depth = 1;
    // The loop ends at the first statement with neither key, so it depends on unset clauses being
    // left out of the document instead of written as empty arrays.
    while (level->contains("then_statements") || level->contains("inline_statements")) {
        const Json& clause = level->contains("then_statements") ? (*level)["then_statements"] : (*level)["inline_statements"];
        level = &clause[0];
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    // Besides the depth, this confirms that the descent ended at the innermost statement and did
    // not stop at a truncated level.
    EXPECT_EQ((*level)["statement_type"], "S9999");
    f.program.reset();  // destruction must not recurse either
}

TEST(DeepTrees, ManyParagraphsAndDeeplyNestedContainedPrograms) {
    Fixture f;
    // The fixture's own MAIN-PARA stays empty, so these paragraphs add 10,000 statements and bring
    // the paragraph count to 10,001.
    for (int i = 0; i < 10000; ++i)
        f.proc->add_paragraph(std::make_unique<CobolParagraph>("P" + std::to_string(i), at(i + 3)))
            ->add_statement(stmt("MOVE"));
    // Contained programs nested 2,000 deep.
    CobolProgram* current = f.program.get();
    for (int i = 0; i < 2000; ++i) {
        auto next = std::make_unique<CobolProgram>("C" + std::to_string(i), at(1));
        next->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(1)))
            ->add_paragraph(std::make_unique<CobolParagraph>("P", at(1)))
            ->add_statement(stmt("C"));
        // Moving current to the program just added makes the next one its child, which gives a
        // chain of 2,000 levels and not 2,000 siblings.
        current = current->add_contained_program(std::move(next));
    }
    // This is 10,000 MOVE statements plus one statement from each of the 2,000 contained programs.
    EXPECT_EQ(f.program->get_all_statements()->size(), 12000u);
    // These are MAIN-PARA and the 10,000 added paragraphs. The paragraphs of contained programs
    // are not included, otherwise the number would be 12,001.
    EXPECT_EQ(f.program->get_procedures().size(), 10001u);
    Json doc = f.program->to_dict();
    const Json* level = &doc;
    int depth = 0;
    // The outer program is level 0, and each step enters one contained program. The innermost has
    // no contained_programs key, which is what ends the loop.
    while (level->contains("contained_programs")) {
        level = &(*level)["contained_programs"][0];
        ++depth;
    }
    EXPECT_EQ(depth, 2000);
    EXPECT_EQ((*level)["program_name"], "C1999");
}

}  // namespace

namespace {

// Contained programs moved around after they were attached can make the
// contained-program lists refer back to a program on the current path; the
// walk and the document still finish.
TEST(ContainedPrograms, ListsThatReferBackStillFinish) {
    CobolProgram root("R", at(1));
    auto* a = root.add_contained_program(std::make_unique<CobolProgram>("A", at(2)));
    // At this point the ownership is a plain chain, root over a over b, and each list agrees with
    // it.
    auto* b = a->add_contained_program(std::make_unique<CobolProgram>("B", at(3)));
    // Each program gets one statement named after itself, so the walk result shows which programs
    // were visited and how often.
    for (CobolProgram* p : {a, b})
        p->add_division(std::make_unique<CobolDivision>("PROCEDURE", at(4)))
            ->add_paragraph(std::make_unique<CobolParagraph>("P", at(5)))
            ->add_statement(stmt(p->program_name));
    root.adopt(b);               // b leaves a, a still lists it
    b->add_contained_program(a);  // a moves under b, which lists it back
    // The path runs from root to A and then to B through A's old entry. B lists A again, but A is
    // already on the path and is not entered a second time, so each name appears once.
    EXPECT_EQ(types(*root.get_all_statements()), (Types{"A", "B"}));
    Json doc = root.to_dict();
    // Adopting b under root changed its owner but did not put it at the front of root's list,
    // where A still stands.
    EXPECT_EQ(doc["contained_programs"][0]["program_name"], "A");
    const Json& b_doc = doc["contained_programs"][0]["contained_programs"][0];
    EXPECT_EQ(b_doc["program_name"], "B");
    // a, already on the path, is not written again below b.
    EXPECT_TRUE(!b_doc.contains("contained_programs") || b_doc["contained_programs"].empty());
    // The block search looks beyond the statement list, so it is run here too. That it returns
    // matters as much as the empty result.
    EXPECT_EQ(root.get_cics_statements().size(), 0u);
}

}  // namespace
