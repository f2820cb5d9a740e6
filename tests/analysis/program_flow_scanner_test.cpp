// The procedure scanner: the inventory, the statement walk and its order,
// the counters and control transfers, exit and ENTRY points, and the IF,
// SEARCH and EVALUATE decisions. One group per step of the scanner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/program_flow/scanner.h"
#include "parsers/parser.h"
#include "platform/errors.h"
#include "program_flow_test_util.h"

namespace trellan::analysis::program_flow {
namespace {

using namespace flow_test;
using Names = std::vector<std::string>;
using T = FlowEdgeType;

// ---------------------------------------------------------------------------
// Inventory

Names order_of(const Tree& tree) {
    // Each entry is the node's name with the first letter of its type, so a paragraph P1 reads
    // "P1/P" and a section S reads "S/S".
    Names out;
    for (const auto& n : analyze(tree).nodes) out.push_back(n->name + "/" + n->procedure_type.substr(0, 1));
    return out;
}

TEST(ScannerInventory, EmptyDivisionAddsNothing) {
    Tree t;
    // With no procedures there is no first one to enter, so the entry points must be empty too,
    // not hold a blank name.
    const ProgramFlowReport r = analyze(t);
    EXPECT_TRUE(r.nodes.empty());
    EXPECT_TRUE(r.edges.empty());
    EXPECT_TRUE(r.entry_points.empty());
}

TEST(ScannerInventory, ParagraphsInTheOrderOfTheTextNotOfTheirLines) {
    // Lines restart in every copybook: the order is that of the text.
    Tree t;
    // The first paragraph is given the higher line on purpose: sorting by line would put A-PARA
    // first. The small letters also show that node names are upper-cased.
    t.paragraph("b-para", 20);
    t.paragraph("A-PARA", 10);
    EXPECT_EQ(order_of(t), (Names{"B-PARA/P", "A-PARA/P"}));
}

TEST(ScannerInventory, WorkedExampleOfTheOrder) {
    Tree t;
    CobolSection* main = t.section("MAIN-SEC", 10);
    t.paragraph("READ-PARA", 11, main);
    t.paragraph("CALC-PARA", 20, main);
    CobolSection* end = t.section("END-SEC", 30);
    t.paragraph("STOP-PARA", 31, end);
    // INIT-PARA is added last but belongs to no section, so it comes before both sections. Each
    // section is then followed at once by its own paragraphs.
    t.paragraph("INIT-PARA", 5);
    EXPECT_EQ(order_of(t), (Names{"INIT-PARA/P", "MAIN-SEC/S", "READ-PARA/P", "CALC-PARA/P", "END-SEC/S",
                                  "STOP-PARA/P"}));
}

TEST(ScannerInventory, ParagraphsOutsideSectionsFirstAndSectionParagraphsInListOrder) {
    Tree t;
    t.paragraph("P2", 10);
    t.paragraph("P1", 10);
    CobolSection* s = t.section("S", 10);
    t.paragraph("LATE", 90, s);
    t.paragraph("EARLY", 11, s);
    t.paragraph("AFTER", 50);
    EXPECT_EQ(order_of(t), (Names{"P2/P", "P1/P", "AFTER/P", "S/S", "LATE/P", "EARLY/P"}));
}

// A name that two procedures bear gives a node of each paragraph, named
// with its section.
TEST(ScannerInventory, ARepeatedNameIsANodeOfEachParagraph) {
    Tree t;
    CobolSection* a = t.section("A-SEC", 10);
    t.paragraph("Shared", 11, a);
    CobolSection* b = t.section("b-sec", 20);
    t.paragraph("SHARED", 21, b);
    // This paragraph bears the name of the other section. The section keeps the plain name A-SEC,
    // and the paragraph becomes A-SEC OF B-SEC.
    t.paragraph("A-SEC", 22, b);
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(order_of(t),
              (Names{"A-SEC/S", "SHARED OF A-SEC/P", "B-SEC/S", "SHARED OF B-SEC/P", "A-SEC OF B-SEC/P"}));
    ASSERT_NE(node(r, "SHARED OF A-SEC"), nullptr);
    // The lines prove that each node was made from its own paragraph and not twice from the first.
    EXPECT_EQ(node(r, "SHARED OF A-SEC")->location->line, 11);
    EXPECT_EQ(node(r, "SHARED OF B-SEC")->location->line, 21);
}

// A section named like a paragraph is a node of its own as well, each of
// the two named with its line.
TEST(ScannerInventory, TakenSectionKeyStillInventoriesItsParagraphs) {
    Tree t;
    // DUP stands outside any section, so there is no section name to tell it apart and the line
    // has to do it. Names are compared without regard to case, which is why "dup" clashes with it.
    t.paragraph("DUP", 5);
    CobolSection* s = t.section("dup", 10);
    t.paragraph("INNER", 11, s);
    EXPECT_EQ(order_of(t), (Names{"DUP (line 5)/P", "DUP (line 10)/S", "INNER/P"}));
}

TEST(ScannerInventory, NamesThatGetNoNode) {
    Tree t;
    // Among these paragraphs just the single dot is turned down; blanks and two dots still give
    // nodes. The section named with a dot gets a node as well, and its paragraph is inventoried
    // under its plain name.
    t.paragraph(".", 10);
    t.paragraph("   ", 11);
    t.paragraph("..", 12);
    CobolSection* s = t.section(".", 20);
    t.paragraph("IN-DOT", 21, s);
    EXPECT_EQ(order_of(t), (Names{"   /P", "../P", "./S", "IN-DOT/P"}));
}

TEST(ScannerInventory, ValidProcedureNames) {
    // An absent name, an empty one and a lone dot are invalid. The test does not trim, so one
    // blank is valid.
    EXPECT_FALSE(is_valid_procedure_name(std::optional<std::string>()));
    EXPECT_FALSE(is_valid_procedure_name(std::string_view("")));
    EXPECT_FALSE(is_valid_procedure_name(std::string_view(".")));
    EXPECT_TRUE(is_valid_procedure_name(std::string_view("..")));
    EXPECT_TRUE(is_valid_procedure_name(std::string_view(" ")));
    EXPECT_TRUE(is_valid_procedure_name(std::string_view("p1")));
}

// Statements right after the division header or a section header stand in a
// paragraph without a name: the head of the division gets the node
// "PROCEDURE DIVISION", a section's go to the section's node.
TEST(ScannerInventory, ImplicitParagraphsContinueTheirProcedure) {
    Tree t;
    // An empty name marks the implicit paragraph. This one belongs to no section, so its two
    // statements go to the node made for the head of the division.
    CobolParagraph* head = t.paragraph("", 3);
    add_all(head, plain("DISPLAY"), stop("RUN"));
    CobolSection* s = t.section("MAIN-SEC", 10);
    CobolParagraph* implicit = t.paragraph("", 11, s);
    // These three statements count on MAIN-SEC, and the ENTRY among them makes the section an
    // entry point beside the head.
    add_all(implicit, plain("MOVE"), perform("P1"), entry("'ALT'"));
    t.paragraph("P1", 12, s);
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(order_of(t), (Names{"PROCEDURE DIVISION/P", "MAIN-SEC/S", "P1/P"}));
    EXPECT_EQ(node(r, "PROCEDURE DIVISION")->statement_count, 2);
    EXPECT_EQ(node(r, "MAIN-SEC")->statement_count, 3);
    EXPECT_EQ(r.exit_points, Names{"PROCEDURE DIVISION"});
    EXPECT_EQ(r.entry_points, (Names{"PROCEDURE DIVISION", "MAIN-SEC"}));
    // The STOP RUN ends the head, so nothing falls from it into MAIN-SEC. The section itself falls
    // into P1 after performing it, hence two edges between the same pair.
    EXPECT_EQ(edges_of(r, {T::PERFORM, T::FALL_THROUGH}),
              (Names{"MAIN-SEC>P1:PERFORM", "MAIN-SEC>P1:FALL_THROUGH"}));
    // A paragraph without a name must not leak that empty name into an edge at either end.
    for (const FlowEdge& e : r.edges) {
        EXPECT_FALSE(e.source.empty());
        EXPECT_FALSE(e.target.empty());
    }
}

TEST(ScannerInventory, TopLevelItemWithoutLocationFailsBeforeAddingAnything) {
    Tree t;
    t.paragraph("P1", 5);
    CobolSection* s = t.section("S", 10);
    // The section loses its location after P1 has been added properly, so the failure comes from
    // the second item and would show a P1 that had been stored too early.
    s->location.reset();
    FlowNodeMap nodes;
    std::vector<std::string> order;
    std::vector<FlowEdge> edges;
    NameSet exits;
    std::vector<Json> calls, cancels;
    std::vector<std::unique_ptr<BranchNode>> branches;
    // The scanner is put together by hand here so that the lists it fills can still be looked at
    // after the exception; the order and edges given to the collector are the same objects the
    // scanner gets.
    EdgeCollector collector(edges, order, calls, cancels);
    ProcedureScanner scanner(nodes, order, edges, exits, branches, collector);
    EXPECT_THROW(scanner.collect_procedures(*t.division), platform::ValueError);
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(order.empty());
}

TEST(ScannerInventory, SectionParagraphWithoutLocationIsNoError) {
    Tree t;
    CobolSection* s = t.section("S", 10);
    // Unlike a section or a paragraph at the top level, a paragraph inside a section may lack its
    // location: it still gets a node, whose location is then empty.
    t.paragraph("P", 11, s)->location.reset();
    const ProgramFlowReport r = analyze(t);
    ASSERT_NE(node(r, "P"), nullptr);
    EXPECT_FALSE(node(r, "P")->location.has_value());
}

// ---------------------------------------------------------------------------
// Statement walk

TEST(ScannerWalk, WorkedExampleOrder) {
    Tree t;
    CobolParagraph* p = t.paragraph("P", 10);
    // The walk counts a statement before it goes into its bodies, THEN ahead of ELSE. The IF with
    // its three nested statements makes 4, the inline PERFORM with its body 2 and M1 one more,
    // giving 7.
    add_all(p, if_stmt(list(plain("T1"), plain("T2")), list(plain("E1"))), inline_perform(list(plain("P1"))),
            plain("M1"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(walk_order(*node(r, "P")), (Names{"IF", "T1", "T2", "E1", "PERFORM", "P1", "M1"}));
    EXPECT_EQ(node(r, "P")->statement_count, 7);
}

TEST(ScannerWalk, ParagraphWithoutStatementsIsNotTerminating) {
    Tree t;
    // With no statement to end it, control runs straight through P1, so the fall-through edge to
    // P2 must be there.
    t.paragraph("P1", 10);
    t.paragraph("P2", 11);
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(node(r, "P1")->statement_count, 0);
    EXPECT_EQ(edges_of(r, {T::FALL_THROUGH}), Names{"P1>P2:FALL_THROUGH"});
}

TEST(ScannerWalk, RejectedParagraphsAreNotScanned) {
    Tree t;
    // The paragraph turned down holds a STOP RUN, so scanning it by mistake would show up as an
    // exit point as well as in the counts.
    add_all(t.paragraph(".", 10), plain("DISPLAY"), stop("RUN"));
    add_all(t.paragraph("P2", 11), plain("MOVE"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.nodes.size(), 1u);
    EXPECT_EQ(node(r, "P2")->statement_count, 1);
    EXPECT_TRUE(r.exit_points.empty());
}

// Each paragraph of a repeated name (another section's, or a section's
// own name) scans into a node of its own, named with its section.
TEST(ScannerWalk, EqualNamesScanIntoANodeEach) {
    Tree t;
    CobolSection* a = t.section("A", 10);
    add_all(t.paragraph("Work", 11, a), plain("MOVE"));
    CobolSection* b = t.section("B", 20);
    add_all(t.paragraph("WORK", 21, b), plain("ADD"), goback());
    // This paragraph has the name of its own section, so it becomes B OF B. The GOBACK before it
    // ends WORK OF B, and for that reason no fall-through edge leads here.
    add_all(t.paragraph("b", 22, b), plain("SUBTRACT"));
    const ProgramFlowReport r = analyze(t);
    ASSERT_NE(node(r, "WORK OF A"), nullptr);
    ASSERT_NE(node(r, "WORK OF B"), nullptr);
    ASSERT_NE(node(r, "B OF B"), nullptr);
    EXPECT_EQ(walk_order(*node(r, "WORK OF A")), Names{"MOVE"});
    EXPECT_EQ(walk_order(*node(r, "WORK OF B")), (Names{"ADD", "GOBACK"}));
    EXPECT_EQ(walk_order(*node(r, "B OF B")), Names{"SUBTRACT"});
    // Control runs through the procedures as written: the WORK of A falls
    // into B, B into its WORK, which ends in GOBACK.
    EXPECT_EQ(edges_of(r, {T::FALL_THROUGH}),
              (Names{"A>WORK OF A:FALL_THROUGH", "WORK OF A>B:FALL_THROUGH", "B>WORK OF B:FALL_THROUGH"}));
}

TEST(ScannerWalk, ParagraphsBeforeTheFirstSectionAreScannedLast) {
    Tree t;
    add(t.paragraph("EARLY", 5), if_stmt(list()));
    CobolSection* s = t.section("S", 10);
    add(t.paragraph("LATER", 11, s), if_stmt(list()));
    const ProgramFlowReport r = analyze(t);
    ASSERT_EQ(r.branch_nodes.size(), 2u);
    // Branch numbers are given while scanning, from one counter for the whole program. EARLY comes
    // first in the inventory, yet its IF gets number 2, because the paragraphs of the sections are
    // scanned before it.
    EXPECT_EQ(r.branch_nodes[0]->node_id, "LATER__IF_1");
    EXPECT_EQ(r.branch_nodes[1]->node_id, "EARLY__IF_2");
}

TEST(ScannerWalk, TerminatingParagraphs) {
    // The case holds a maker and not a statement, since each statement is handed over to the tree
    // that is built for it.
    struct Case {
        const char* name;
        std::function<Stmt()> make;
        bool terminating;
    };
    // The match on RUN is exact, so "run" does not end a paragraph. A GO TO DEPENDING can go on to
    // the next statement when its value selects no target, and a STOP RUN inside an IF depends on
    // the condition, so neither ends the paragraph.
    const Case cases[] = {
        {"GOBACK", [] { return goback(); }, true},
        {"STOP RUN", [] { return stop("RUN"); }, true},
        {"STOP literal", [] { return stop("'HALT'"); }, false},
        {"STOP run lower case", [] { return stop("run"); }, false},
        {"EXIT PROGRAM", [] { return exit_stmt("PROGRAM"); }, true},
        {"EXIT SECTION", [] { return exit_stmt("SECTION"); }, false},
        {"EXIT PARAGRAPH", [] { return exit_stmt("PARAGRAPH"); }, false},
        {"EXIT PERFORM", [] { return exit_stmt("PERFORM"); }, false},
        {"plain EXIT", [] { return exit_stmt(""); }, false},
        {"GO TO one target", [] { return go("P9"); }, true},
        {"GO TO DEPENDING", [] { return go_depending({"P9"}); }, false},
        // The GO TO an ALTER sets: it goes where the ALTER says, never on.
        {"GO TO without target", [] { return go(""); }, true},
        {"MOVE", [] { return plain("MOVE"); }, false},
        {"STOP RUN nested in IF", [] { return if_stmt(list(stop("RUN"))); }, false},
    };
    for (const Case& c : cases) {
        Tree t;
        // The terminator stands first: any top-level position counts.
        add_all(t.paragraph("P1", 10), c.make(), plain("DISPLAY"));
        // P2 gives the fall-through somewhere to go. Without a following procedure the edge would
        // be missing in each case and prove nothing.
        t.paragraph("P2", 11);
        const ProgramFlowReport r = analyze(t);
        EXPECT_EQ(edges_of(r, {T::FALL_THROUGH}).empty(), c.terminating) << c.name;
    }
    // A null statement is answered with false and must not be dereferenced.
    EXPECT_FALSE(ProcedureScanner::_is_terminator(nullptr));
}

TEST(ScannerWalk, SearchVisitsWhenBodiesThenAtEnd) {
    Tree t;
    auto search = std::make_unique<st::SearchStatement>(at(50));
    // The two WHEN bodies are walked in the order they were added and the AT END body after them,
    // all before the statement that follows the SEARCH.
    search->set_table_name("WS-TABLE");
    search->add_when("A = 1", owned(list(plain("W1"))));
    search->add_when("A = 2", owned(list(plain("W2"))));
    search->set_at_end_clause(owned(list(plain("AE"))));
    add_all(t.paragraph("P", 10), std::move(search), plain("NEXT"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(walk_order(*node(r, "P")), (Names{"SEARCH", "W1", "W2", "AE", "NEXT"}));
    // The record carries the number of WHENs and whether AT END has statements, but not the text
    // of the WHEN conditions.
    EXPECT_EQ(node(r, "P")->decisions.at(0).dump(),
              R"({"type":"SEARCH","location":{"line":50,"column":12},"table_name":"WS-TABLE","when_count":2,)"
              R"("has_at_end":true})");
}

// ---------------------------------------------------------------------------
// Counters and control transfers

TEST(ScannerVisit, InlinePerformBodyThenAlter) {
    Tree t;
    // The inline PERFORM names no procedure and draws no edge itself; the CALL and the PERFORM in
    // its body do. The edge of the ALTER goes to Y, the new target, and not to X.
    add_all(t.paragraph("P", 10), inline_perform(list(call("'SUB'"), perform("Q"))), alter("X", "Y"));
    t.paragraph("Q", 20);
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "P");
    // This list names each statement type once, where it first occurs. The second PERFORM is
    // therefore absent here, although statement_count is 4 and perform_count is 2.
    EXPECT_EQ(walk_order(n), (Names{"PERFORM", "CALL", "ALTER"}));
    EXPECT_EQ(n.statement_count, 4);
    EXPECT_EQ(n.perform_count, 2);
    EXPECT_EQ(n.call_count, 1);
    EXPECT_EQ(n.goto_count, 0);
    EXPECT_EQ(edges_of(r, {T::CALL, T::PERFORM, T::ALTER}), (Names{"P>SUB:CALL", "P>Q:PERFORM", "P>Y:ALTER"}));
}

TEST(ScannerVisit, ArmTargetsAreUpperCasedAndUnique) {
    Tree t;
    // The three spellings of WORK-A become one target, whether performed or gone to. The GO TO
    // without a target adds none, the inline PERFORM adds just what its body performs, and the
    // targets of GO TO DEPENDING are not listed.
    add(t.paragraph("P", 10), if_stmt(list(perform("work-a"), go("WORK-A"), perform("Work-A"), go(""),
                                           inline_perform(list(perform("B"))), go_depending({"C", "D"}))));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.branch_nodes.at(0)->arms.at(0)->nested_call_targets, (Names{"WORK-A", "B"}));
    // The counter takes in the plain GO TO, the one without a target and the DEPENDING one, which
    // counts once despite its two targets.
    EXPECT_EQ(node(r, "P")->goto_count, 3);
}

TEST(ScannerVisit, TopLevelTransfersTouchNoArm) {
    Tree t;
    // One target reached in two ways keeps two edges, since the type is part of what an edge says.
    // With no IF or EVALUATE open there is no arm to note the target on.
    add_all(t.paragraph("P", 10), perform("Q"), go("Q"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(edges_of(r, {T::PERFORM, T::GOTO}), (Names{"P>Q:PERFORM", "P>Q:GOTO"}));
    EXPECT_TRUE(r.branch_nodes.empty());
}

TEST(ScannerVisit, CallBodiesInPhraseOrderAndNotOnOverflowUnwalked) {
    Tree t;
    auto c = std::make_unique<st::CallStatement>(at(50));
    c->set_called_program("'SUB'");
    // The bodies are set in another order than the walk takes them, so the result shows the fixed
    // phrase order: overflow, exception, then not on exception.
    c->set_not_on_exception(owned(list(plain("NOT-EXC"))));
    c->set_on_exception(owned(list(plain("EXC"))));
    c->set_on_overflow(owned(list(plain("OVF"))));
    c->_set_clause(st::Clause::not_on_overflow, owned(list(plain("NOT-OVF"))));
    add(t.paragraph("P", 10), std::move(c));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(walk_order(*node(r, "P")), (Names{"CALL", "OVF", "EXC", "NOT-EXC"}));
}

TEST(ScannerVisit, ReturnBodiesHangFromTheParagraphAndKeepTheArm) {
    Tree t;
    auto ret = std::make_unique<st::ReturnStatement>(at(51));
    // The IF inside AT END draws its branch edge from P, not from the THEN arm around the RETURN.
    // The PERFORM after it still counts as a target of that arm, so the arm is kept for targets
    // though not for edges.
    ret->set_at_end_clause(owned(list(if_stmt(list()), perform("Q"))));
    add(t.paragraph("P", 10), if_stmt(list(std::move(ret))));
    const ProgramFlowReport r = analyze(t);
    EXPECT_TRUE(node(r, "P")->has_return);
    EXPECT_EQ(edges_of(r, {T::IF_BRANCH}), (Names{"P>P__IF_1:IF_BRANCH", "P>P__IF_2:IF_BRANCH"}));
    EXPECT_EQ(r.branch_nodes.at(0)->arms.at(0)->nested_call_targets, Names{"Q"});
}

// The ALTER's edge leaves the paragraph that holds it, also inside an arm.
TEST(ScannerVisit, AlterInsideAnArmStartsAtTheParagraph) {
    Tree t;
    // Both edges start at P and lead to the second name, Q or R; the altered paragraph X takes no
    // part in them.
    add_all(t.paragraph("P", 10), if_stmt(list(alter("X", "Q"))), alter("X", "R"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(edges_of(r, {T::ALTER}), (Names{"P>Q:ALTER", "P>R:ALTER"}));
}

TEST(ScannerVisit, ClauseBodiesOfOtherStatements) {
    Tree t;
    auto read = plain("READ");
    // The negative phrase is set first for both READ and ACCEPT, yet X comes before Y and E before
    // NE in the result: the walk follows its own order of phrases and not that of the setters.
    read->_set_clause(st::Clause::not_at_end_clause, owned(list(perform("Y"))));
    read->_set_clause(st::Clause::at_end_clause, owned(list(perform("X"))));
    auto accept = plain("ACCEPT");
    accept->_set_clause(st::Clause::not_on_exception, owned(list(perform("NE"))));
    accept->_set_clause(st::Clause::on_exception, owned(list(perform("E"))));
    auto compute = plain("COMPUTE");
    // A phrase that is present but empty and one that is absent are both passed over without
    // adding a statement.
    compute->_set_clause(st::Clause::on_size_error, owned({}));
    compute->_set_clause(st::Clause::not_on_size_error, std::nullopt);
    add(t.paragraph("P", 10), if_stmt(list(std::move(read), std::move(accept), std::move(compute))));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.branch_nodes.at(0)->arms.at(0)->nested_call_targets, (Names{"X", "Y", "E", "NE"}));
    // The IF, its three statements READ, ACCEPT and COMPUTE, and the four PERFORMs in the phrases
    // make 8.
    EXPECT_EQ(node(r, "P")->statement_count, 8);
    EXPECT_EQ(edges_of(r, {T::PERFORM}), (Names{"P>X:PERFORM", "P>Y:PERFORM", "P>E:PERFORM", "P>NE:PERFORM"}));
}

TEST(ScannerVisit, StatementTypesAsStored) {
    Tree t;
    // The statement with an empty type is counted but gets no entry among the types, so 5
    // statements give type counts that add up to 4. Types are kept as written: "Move" and "MOVE"
    // are two entries.
    add_all(t.paragraph("P", 10), plain(""), plain("Move"), plain("MOVE"), plain("MOVE"), entry("'E1'"));
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "P");
    EXPECT_EQ(n.statement_count, 5);
    EXPECT_EQ(walk_order(n), (Names{"Move", "MOVE", "ENTRY"}));
    EXPECT_EQ(n.statement_type_count("MOVE"), 2);
}

// An EXEC block stands among the statements without being a statement: it
// is counted under its node type, so the types add up to the count.
TEST(ScannerVisit, NodesThatAreNoStatementsAreCounted) {
    // The block derives straight from ASTNode, so it has a node type but is no CobolStatement.
    // That is why it is added to the paragraph directly.
    struct ExecBlock : ASTNode {
        ExecBlock() : ASTNode("ExecCicsStatement", SourceLocation(5, 12)) {}
        std::string class_name() const override { return "ExecBlock"; }
    };
    Tree t;
    CobolParagraph* p = t.paragraph("P", 10);
    p->add_statement(std::make_unique<ExecBlock>());
    add(p, plain("MOVE"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(node(r, "P")->statement_count, 2);
    // The node type takes the place a statement type would have, in the same walk order.
    EXPECT_EQ(walk_order(*node(r, "P")), (Names{"ExecCicsStatement", "MOVE"}));
    EXPECT_EQ(node(r, "P")->statement_type_count("ExecCicsStatement"), 1);
}

// ---------------------------------------------------------------------------
// Exit points and ENTRY

TEST(ScannerExits, FlagsAndFirstExitStatement) {
    // What one paragraph is made of and the exit facts expected on its node. kind is null where no
    // exit is recorded, and kind_line is not read then.
    struct Case {
        const char* name;
        std::function<std::vector<Stmt>()> make;
        bool exit_point;
        const char* kind;
        std::int64_t kind_line;
        const char* flags;  // s: stop run, g: goback, p: exit program, S, P, F: exit section/paragraph/perform
    };
    // GOBACK at 52 followed by STOP RUN at 53 sets both flags, but the recorded kind and line are
    // those of the first. A STOP RUN inside an IF makes an exit point too, although it does not
    // end the paragraph. Leaving a section, paragraph or PERFORM sets its flag without leaving the
    // program, so it makes no exit point.
    const Case cases[] = {
        {"STOP RUN", [] { return list(stop("RUN", 51)); }, true, "STOP RUN", 51, "s"},
        {"STOP literal", [] { return list(stop("'X'")); }, false, nullptr, 0, ""},
        {"STOP run", [] { return list(stop("run")); }, false, nullptr, 0, ""},
        {"GOBACK then STOP RUN", [] { return list(goback(52), stop("RUN", 53)); }, true, "GOBACK", 52, "sg"},
        {"STOP RUN inside IF", [] { return list(if_stmt(list(stop("RUN", 54)))); }, true, "STOP RUN", 54, "s"},
        {"EXIT PROGRAM", [] { return list(exit_stmt("PROGRAM", 55)); }, true, "EXIT PROGRAM", 55, "p"},
        {"EXIT SECTION", [] { return list(exit_stmt("SECTION")); }, false, nullptr, 0, "S"},
        {"EXIT PARAGRAPH", [] { return list(exit_stmt("PARAGRAPH")); }, false, nullptr, 0, "P"},
        {"EXIT PERFORM CYCLE", [] { return list(exit_stmt("PERFORM CYCLE")); }, false, nullptr, 0, "F"},
        {"plain EXIT", [] { return list(exit_stmt("")); }, false, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        Tree t;
        CobolParagraph* p = t.paragraph("P", 10);
        for (Stmt& s : c.make()) add(p, std::move(s));
        const ProgramFlowReport r = analyze(t);
        const FlowNode& n = *node(r, "P");
        EXPECT_EQ(r.exit_points.size(), c.exit_point ? 1u : 0u) << c.name;
        EXPECT_EQ(n.is_exit_point, c.exit_point) << c.name;
        EXPECT_EQ(n.exit_statement_kind.has_value(), c.kind != nullptr) << c.name;
        if (c.kind) {
            // Kind and location are checked together so that they are known to come from the same
            // statement.
            EXPECT_EQ(*n.exit_statement_kind, c.kind) << c.name;
            EXPECT_EQ(n.exit_statement_location->line, c.kind_line) << c.name;
        }
        const std::string flags = c.flags;
        EXPECT_EQ(n.has_stop_run, flags.find('s') != std::string::npos) << c.name;
        EXPECT_EQ(n.has_goback, flags.find('g') != std::string::npos) << c.name;
        EXPECT_EQ(n.has_exit_program, flags.find('p') != std::string::npos) << c.name;
        EXPECT_EQ(n.has_exit_section, flags.find('S') != std::string::npos) << c.name;
        EXPECT_EQ(n.has_exit_paragraph, flags.find('P') != std::string::npos) << c.name;
        EXPECT_EQ(n.has_exit_perform, flags.find('F') != std::string::npos) << c.name;
    }
}

TEST(ScannerExits, FirstExitWithoutLocationIsKept) {
    FlowNode n("P", "PARAGRAPH");
    ProcedureScanner::_record_exit_statement(n, "GOBACK", std::nullopt);
    // The second call has a location to offer, but it must not fill the gap: a STOP RUN's line
    // beside the kind GOBACK would describe no real statement.
    ProcedureScanner::_record_exit_statement(n, "STOP RUN", at(9));
    EXPECT_EQ(n.exit_statement_kind, "GOBACK");
    EXPECT_FALSE(n.exit_statement_location.has_value());
}

TEST(ScannerExits, ExitPointsSortedAndFlagged) {
    Tree t;
    add(t.paragraph("Z-END", 10), goback());
    // Two exits in one paragraph give one entry in the list. The list is sorted by name, so A-END
    // comes before Z-END although it stands later in the text.
    add_all(t.paragraph("A-END", 11), stop("RUN"), goback());
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.exit_points, (Names{"A-END", "Z-END"}));
    EXPECT_TRUE(node(r, "A-END")->is_exit_point);
    EXPECT_TRUE(node(r, "Z-END")->is_exit_point);
}

TEST(ScannerEntries, EntryParagraphs) {
    Tree t;
    add_all(t.paragraph("FIRST", 10), plain("MOVE"));
    // Two ENTRYs in one paragraph list it once, under its upper-cased name.
    add_all(t.paragraph("second-para", 11), entry("'E1'"), entry("\"E2\""));
    // None of these four gives a usable entry name: they are empty, blank or just a quote
    // character, so THIRD does not become an entry point. In FOURTH a name without quotes is
    // accepted.
    add_all(t.paragraph("THIRD", 12), entry("''"), entry("' '"), entry("\"'\""), entry(""));
    add_all(t.paragraph("FOURTH", 13), entry("E4"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.entry_points, (Names{"FIRST", "SECOND-PARA", "FOURTH"}));
    EXPECT_TRUE(node(r, "FIRST")->is_entry_point);
    // SECOND-PARA is in the list of entry points, but is_entry_point is not set on its node; code
    // that needs each way in has to read the list.
    EXPECT_FALSE(node(r, "SECOND-PARA")->is_entry_point);
}

TEST(ScannerEntries, EntryInTheFirstProcedureIsNotMoved) {
    Tree t;
    // P1 qualifies twice, as the first procedure and through its ENTRY, and must still appear once
    // and stay in front.
    add(t.paragraph("P1", 10), entry("'E1'"));
    add(t.paragraph("P2", 11), entry("'E2'"));
    const ProgramFlowReport r = analyze(t);
    EXPECT_EQ(r.entry_points, (Names{"P1", "P2"}));
}

TEST(ScannerEntries, ContainedProgramsEnterOnlyThemselves) {
    Tree t;
    add(t.paragraph("MAIN", 10), plain("MOVE"));
    auto inner = std::make_unique<CobolProgram>("INNER", SourceLocation(30, 8));
    auto* div = inner->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(31, 8)));
    // The inner paragraph has an ENTRY with a proper name, so the one thing that keeps it out of
    // the list is that it belongs to the contained program.
    add(div->add_paragraph(std::make_unique<CobolParagraph>("inner-para", SourceLocation(32, 8))), entry("'IE'"));
    t.program.add_contained_program(std::move(inner));
    const ProgramFlowReport r = analyze(t);
    // The contained program's ENTRY enters that program, not this one.
    EXPECT_EQ(r.entry_points, (Names{"MAIN"}));
}

// ---------------------------------------------------------------------------
// IF and SEARCH decisions

TEST(ScannerIf, RecordNodeArmsAndEdges) {
    Tree t;
    // The ELSE list is empty, so has_else is false in the record below. The branch still gets an
    // ELSE arm with 0 statements and an edge to it, which gives the way past the IF a place in the
    // graph.
    add(t.paragraph("MAIN-PARA", 10), if_stmt(list(plain("MOVE"), perform("Q")), list(), "A = 1", 50));
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "MAIN-PARA");
    EXPECT_EQ(n.if_count, 1);
    EXPECT_EQ(n.decisions.at(0).dump(),
              R"({"type":"IF","location":{"line":50,"column":12},"has_else":false,"condition":"A = 1"})");
    ASSERT_EQ(r.branch_nodes.size(), 1u);
    const BranchNode& bn = *r.branch_nodes[0];
    // The document holds the condition under the key quorvel. In the THEN arm the PERFORM counts
    // as a statement and gives the target Q, while the summary names just the MOVE.
    EXPECT_EQ(bn.to_dict().dump(),
              R"({"node_id":"MAIN-PARA__IF_1","branch_type":"IF","parent_proc":"MAIN-PARA",)"
              R"("location":{"line":50,"column":12},"quorvel":"A = 1","arms":[)"
              R"({"arm_id":"MAIN-PARA__IF_1__THEN","arm_type":"THEN","label":"THEN","statement_count":2,)"
              R"("summary":"MOVE","nested_call_targets":["Q"]},)"
              R"({"arm_id":"MAIN-PARA__IF_1__ELSE","arm_type":"ELSE","label":"ELSE","statement_count":0,)"
              R"("summary":null,"nested_call_targets":[]}]})");
    EXPECT_EQ(edges_of(r, {T::IF_BRANCH, T::IF_THEN, T::IF_ELSE}),
              (Names{"MAIN-PARA>MAIN-PARA__IF_1:IF_BRANCH", "MAIN-PARA__IF_1>MAIN-PARA__IF_1__THEN:IF_THEN",
                     "MAIN-PARA__IF_1>MAIN-PARA__IF_1__ELSE:IF_ELSE"}));
}

TEST(ScannerIf, WithoutConditionOrWithAnEmptyOne) {
    Tree t;
    auto empty_text = std::make_unique<st::IfStatement>(at(51));
    // Here the condition exists but its text is empty, in contrast to the first IF, which has
    // none. The record of the first lacks the key and its branch falls back to the text "IF"; the
    // second keeps the empty text in both places.
    empty_text->set_condition(condition(""));
    empty_text->set_else_statements(owned(list(plain("X"))));
    add_all(t.paragraph("P", 10), if_stmt(list(), list(), ""), std::move(empty_text));
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "P");
    EXPECT_FALSE(n.decisions.at(0).contains("condition"));
    EXPECT_EQ(r.branch_nodes.at(0)->condition_text, "IF");
    EXPECT_EQ(n.decisions.at(1)["condition"], "");
    EXPECT_EQ(r.branch_nodes.at(1)->condition_text, "");
    EXPECT_EQ(n.decisions.at(1)["has_else"], true);
}

TEST(ScannerIf, NestedNumberingAndSources) {
    Tree t;
    add_all(t.paragraph("P", 10),
            if_stmt(list(if_stmt(list()), plain("S")), list(if_stmt(list(if_stmt(list()))))),
            evaluate());
    add(t.paragraph("Q", 20), if_stmt(list()));
    const ProgramFlowReport r = analyze(t);
    Names ids;
    for (const auto& b : r.branch_nodes) ids.push_back(b->node_id + "<" + b->parent_proc);
    // Numbers follow the walk: the outer IF is 1, the one in its THEN 2, the one in its ELSE 3 and
    // the one inside that 4. IF and EVALUATE share the counter, and it does not start again for Q.
    EXPECT_EQ(ids, (Names{"P__IF_1<P", "P__IF_2<P", "P__IF_3<P", "P__IF_4<P", "P__EVAL_5<P", "Q__IF_6<Q"}));
    // A nested decision hangs from the arm that holds it, so the source is P__IF_1__THEN and not
    // P, while parent_proc above stays the paragraph.
    EXPECT_EQ(edges_of(r, {T::IF_BRANCH, T::EVALUATE_BRANCH}),
              (Names{"P>P__IF_1:IF_BRANCH", "P__IF_1__THEN>P__IF_2:IF_BRANCH", "P__IF_1__ELSE>P__IF_3:IF_BRANCH",
                     "P__IF_3__THEN>P__IF_4:IF_BRANCH", "P>P__EVAL_5:EVALUATE_BRANCH", "Q>Q__IF_6:IF_BRANCH"}));
    EXPECT_EQ(node(r, "P")->if_count, 4);
    // The four IFs and the EVALUATE each leave a record, nested or not.
    EXPECT_EQ(node(r, "P")->decisions.size(), 5u);
}

TEST(ScannerSearch, DecisionRecordsAndContext) {
    Tree t;
    auto empty = std::make_unique<st::SearchStatement>(at(50));
    auto inner = std::make_unique<st::SearchStatement>(at(52));
    inner->add_when("A", owned(list(if_stmt(list()), perform("Q"))));
    // A WHEN with an empty body still adds to when_count, but an empty AT END gives has_at_end
    // false.
    inner->add_when("B", owned({}));
    inner->set_at_end_clause(owned({}));
    add_all(t.paragraph("P", 10), std::move(empty), if_stmt(list(std::move(inner))));
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "P");
    EXPECT_EQ(n.search_count, 2);
    EXPECT_EQ(n.decisions.at(0).dump(),
              R"({"type":"SEARCH","location":{"line":50,"column":12},"table_name":null,"when_count":0,)"
              R"("has_at_end":false})");
    // Records stand in walk order: the first SEARCH is 0, the IF 1, the SEARCH inside it 2 and the
    // innermost IF 3.
    EXPECT_EQ(n.decisions.at(2)["when_count"], 2);
    EXPECT_EQ(n.decisions.at(2)["has_at_end"], false);
    // The SEARCH takes no number; inside it the arm of the IF holds.
    EXPECT_EQ(r.branch_nodes.at(1)->node_id, "P__IF_2");
    EXPECT_EQ(edges_of(r, {T::IF_BRANCH}), (Names{"P>P__IF_1:IF_BRANCH", "P__IF_1__THEN>P__IF_2:IF_BRANCH"}));
    EXPECT_EQ(r.branch_nodes.at(0)->arms.at(0)->nested_call_targets, Names{"Q"});
    // An arm counts the statements standing directly in it, here the SEARCH alone; what the SEARCH
    // holds is not added, although its target Q is noted on the arm.
    EXPECT_EQ(r.branch_nodes.at(0)->arms.at(0)->statement_count, 1);
}

// ---------------------------------------------------------------------------
// EVALUATE decisions

TEST(ScannerEvaluate, ArmsLabelsEdgesAndRecord) {
    Tree t;
    auto e = evaluate(50);
    e->add_subject(condition("A + 1"));
    // This WHEN has no selector, so its label falls back to its position, "WHEN 1". The next shows
    // a range as "1..9".
    e->add_when_clause(when(list(perform("Q"))));
    e->add_when_clause(when(list(), {st::WhenSelector::range("1", "9")}));
    // With several selectors the first gives the label, so this arm reads WHEN ANY and the X does
    // not appear.
    e->add_when_clause(when(list(), {st::WhenSelector::any(), st::WhenSelector::literal("X")}));
    auto lower_any = st::WhenSelector::any();
    // The type is matched exactly. In small letters it is not known as ANY, and the label falls
    // back to the position, "WHEN 4".
    lower_any.type = "any";
    e->add_when_clause(when(list(), {lower_any}));
    e->add_when_clause(when(list(), {st::WhenSelector::literal("'Y'")}));
    e->add_when_clause(when(list(), {st::WhenSelector::condition("A > B")}));
    st::WhenSelector start_less = st::WhenSelector::range("", "9");
    // The start is removed altogether, not left as empty text, and the label must then be "WHEN
    // ..9".
    start_less.start.reset();
    e->add_when_clause(when(list(), {start_less}));
    e->set_default_when(when(list(plain("DISPLAY"), plain("MOVE"))));
    add(t.paragraph("MAIN-LOGIC", 10), std::move(e));
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "MAIN-LOGIC");
    EXPECT_EQ(n.evaluate_count, 1);
    const Json& d = n.decisions.at(0);
    EXPECT_EQ(d["type"], "EVALUATE");
    EXPECT_EQ(d["subjects"].size(), 2u);
    // A subject given as text stays text in the record, while one given as an expression is
    // written as an object. The condition text joins both with a comma.
    EXPECT_EQ(d["subjects"][0], "WS-CODE");
    EXPECT_EQ(d["subjects"][1]["expression_type"], "OPERAND");
    // The seven WHENs are counted without WHEN OTHER, which has_default reports.
    EXPECT_EQ(d["when_count"], 7);
    EXPECT_EQ(d["has_default"], true);
    const BranchNode& bn = *r.branch_nodes.at(0);
    EXPECT_EQ(bn.condition_text, "WS-CODE, A + 1");
    Names arms;
    for (const auto& a : bn.arms) arms.push_back(a->arm_id + "|" + a->arm_type + "|" + a->label);
    EXPECT_EQ(arms, (Names{"MAIN-LOGIC__EVAL_1__WHEN_1|WHEN|WHEN 1", "MAIN-LOGIC__EVAL_1__WHEN_2|WHEN|WHEN 1..9",
                           "MAIN-LOGIC__EVAL_1__WHEN_3|WHEN|WHEN ANY", "MAIN-LOGIC__EVAL_1__WHEN_4|WHEN|WHEN 4",
                           "MAIN-LOGIC__EVAL_1__WHEN_5|WHEN|WHEN Y", "MAIN-LOGIC__EVAL_1__WHEN_6|WHEN|WHEN A > B",
                           "MAIN-LOGIC__EVAL_1__WHEN_7|WHEN|WHEN ..9",
                           "MAIN-LOGIC__EVAL_1__WHEN_OTHER|WHEN_OTHER|WHEN OTHER"}));
    EXPECT_EQ(bn.arms[0]->nested_call_targets, Names{"Q"});
    EXPECT_EQ(bn.arms[0]->summary, "PERFORM Q");
    EXPECT_EQ(bn.arms[7]->statement_count, 2);
    EXPECT_FALSE(bn.arms[1]->summary.has_value());
    // The branch edge, then per arm its edge and what its statements drew.
    const Names edges = edges_of(r, {T::EVALUATE_BRANCH, T::EVALUATE_WHEN, T::EVALUATE_WHEN_OTHER, T::PERFORM});
    // One branch edge, seven WHEN edges, one for WHEN OTHER and the PERFORM from the first arm
    // make 10. The PERFORM stands at index 2, straight after the edge of its arm, because an arm's
    // statements are walked before the next arm is drawn.
    EXPECT_EQ(edges.size(), 10u);
    EXPECT_EQ(edges[0], "MAIN-LOGIC>MAIN-LOGIC__EVAL_1:EVALUATE_BRANCH");
    EXPECT_EQ(edges[1], "MAIN-LOGIC__EVAL_1>MAIN-LOGIC__EVAL_1__WHEN_1:EVALUATE_WHEN");
    EXPECT_EQ(edges[2], "MAIN-LOGIC>Q:PERFORM");
    EXPECT_EQ(edges[9], "MAIN-LOGIC__EVAL_1>MAIN-LOGIC__EVAL_1__WHEN_OTHER:EVALUATE_WHEN_OTHER");
    // Edges to arms carry the arm's label as their condition. The edge to the decision itself has
    // none, since nothing has been chosen yet at that point.
    for (const FlowEdge& e : r.edges) {
        if (e.edge_type == T::EVALUATE_WHEN && e.target.ends_with("WHEN_2")) {
            EXPECT_EQ(e.condition, "WHEN 1..9");
        }
        if (e.edge_type == T::EVALUATE_WHEN_OTHER) {
            EXPECT_EQ(e.condition, "WHEN OTHER");
        }
        if (e.edge_type == T::EVALUATE_BRANCH) {
            EXPECT_FALSE(e.condition.has_value());
        }
    }
}

TEST(ScannerEvaluate, EmptyShapes) {
    Tree t;
    // An EVALUATE with neither subject nor WHEN still becomes a decision and takes number 1, so
    // the next one is P__EVAL_2. Its text falls back to "EVALUATE" and it has no arms.
    auto none = std::make_unique<st::EvaluateStatement>(at(50));
    auto only_other = std::make_unique<st::EvaluateStatement>(at(51));
    // TRUE is treated as a subject like any other and appears in the text as written.
    only_other->add_subject(std::string("TRUE"));
    only_other->add_subject(std::string("B"));
    only_other->set_default_when(when(list()));
    add_all(t.paragraph("P", 10), std::move(none), std::move(only_other));
    const ProgramFlowReport r = analyze(t);
    const FlowNode& n = *node(r, "P");
    EXPECT_EQ(n.decisions.at(0).dump(),
              R"({"type":"EVALUATE","location":{"line":50,"column":12},"subjects":[],"when_count":0,)"
              R"("has_default":false})");
    EXPECT_EQ(r.branch_nodes.at(0)->condition_text, "EVALUATE");
    EXPECT_TRUE(r.branch_nodes.at(0)->arms.empty());
    EXPECT_EQ(r.branch_nodes.at(1)->condition_text, "TRUE, B");
    // WHEN OTHER gets its arm and its edge even with no statements in it and no WHEN before it.
    ASSERT_EQ(r.branch_nodes.at(1)->arms.size(), 1u);
    EXPECT_EQ(r.branch_nodes.at(1)->arms[0]->arm_id, "P__EVAL_2__WHEN_OTHER");
    EXPECT_EQ(edges_of(r, {T::EVALUATE_BRANCH, T::EVALUATE_WHEN_OTHER}),
              (Names{"P>P__EVAL_1:EVALUATE_BRANCH", "P>P__EVAL_2:EVALUATE_BRANCH",
                     "P__EVAL_2>P__EVAL_2__WHEN_OTHER:EVALUATE_WHEN_OTHER"}));
}

TEST(ScannerEvaluate, NestedNumberingWorkedExample) {
    Tree t;
    auto outer = evaluate();
    outer->add_when_clause(when(list(if_stmt(list()))));
    auto inner = evaluate();
    inner->add_when_clause(when(list(plain("X"))));
    std::vector<Stmt> second;
    second.push_back(std::move(inner));
    outer->add_when_clause(when(std::move(second)));
    add_all(t.paragraph("P", 10), std::move(outer), if_stmt(list()));
    const ProgramFlowReport r = analyze(t);
    Names ids;
    for (const auto& b : r.branch_nodes) ids.push_back(b->node_id);
    // The body of the first WHEN is walked before the second, so its IF takes 2 and the inner
    // EVALUATE 3. The IF after the whole EVALUATE comes last with 4.
    EXPECT_EQ(ids, (Names{"P__EVAL_1", "P__IF_2", "P__EVAL_3", "P__IF_4"}));
    // The inner EVALUATE stands in the second WHEN, so its edge starts at that arm and not at the
    // paragraph.
    EXPECT_EQ(edges_of(r, {T::EVALUATE_BRANCH}),
              (Names{"P>P__EVAL_1:EVALUATE_BRANCH", "P__EVAL_1__WHEN_2>P__EVAL_3:EVALUATE_BRANCH"}));
    EXPECT_EQ(node(r, "P")->evaluate_count, 2);
    // EVALUATE and IF occur twice each but are listed once, so this list alone does not give the
    // number of statements.
    EXPECT_EQ(walk_order(*node(r, "P")), (Names{"EVALUATE", "IF", "X"}));
}

}  // namespace
}  // namespace trellan::analysis::program_flow

namespace trellan::analysis::program_flow {
namespace {

// The parser merges a repeated section into the first: both sections'
// paragraphs are inventoried, at the first one's place; the two W1 of the
// one section are a node each, named with its line.
TEST(ScannerInventory, RepeatedSectionFromTheParser) {
    // The line numbers in the expected names are counted in this text: the first W1 is its fifth
    // line and the second its thirteenth. Adding or removing a line above them changes those
    // names.
    const char* source =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. DUPSEC.\n"
        "       PROCEDURE DIVISION.\n"
        "       WORK SECTION.\n"
        "       W1.\n"
        "           DISPLAY 'W1'.\n"
        "       OTHER-SEC SECTION.\n"
        "       O1.\n"
        "           DISPLAY 'O1'.\n"
        "       WORK SECTION.\n"
        "       W2.\n"
        "           DISPLAY 'W2'.\n"
        "       W1.\n"
        "           STOP RUN.\n";
    const parsers::ParseResult result = parsers::parse_cobol(source, "dupsec.cbl");
    ASSERT_NE(result.ast, nullptr);
    const ProgramFlowReport r = ProgramFlowAnalyzer().analyze(*result.ast);
    Names order;
    for (const auto& n : r.nodes) order.push_back(n->name);
    // OF WORK cannot tell the two W1 apart, since both end up in the one WORK section, so the line
    // is added to the section. W2 has a name of its own and stays plain.
    EXPECT_EQ(order, (Names{"WORK", "W1 OF WORK (line 5)", "W2", "W1 OF WORK (line 13)", "OTHER-SEC", "O1"}));
    // Each W1 is scanned into its own node.
    EXPECT_EQ(node(r, "W1 OF WORK (line 5)")->statement_count, 1);
    // The STOP RUN stands under the second W1. Looking a paragraph up by its bare name would put
    // both bodies on one node, which these counts and flags would show.
    EXPECT_FALSE(node(r, "W1 OF WORK (line 5)")->has_stop_run);
    EXPECT_EQ(node(r, "W1 OF WORK (line 13)")->statement_count, 1);
    EXPECT_TRUE(node(r, "W1 OF WORK (line 13)")->has_stop_run);
}

}  // namespace
}  // namespace trellan::analysis::program_flow
