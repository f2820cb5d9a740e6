// One program through parse_cobol: sections, declaratives, nested IF /
// EVALUATE / inline PERFORM, GO TO DEPENDING, PERFORM THRU, CALL BY CONTENT
// with ON EXCEPTION, EXEC SQL with host variables and EXEC CICS. Checks the
// tree and that the statement walk reaches every nested statement.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "models/program.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "parsers/parser.h"
#include "parsers/statements/exec_blocks.h"

using namespace trellan;
using namespace trellan::models::statements;

namespace {

// Reads the whole COBOL source through the stream buffer, so no blanks are skipped. A file that
// cannot be opened yields an empty string, so a wrong data directory shows up in the checks on the
// parsed tree and not here.
std::string fixture() {
    std::ifstream in(std::string(TRELLAN_TEST_DATA_DIR) + "/parsers/procedure_e2e.cbl");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ProcedureEndToEnd, TreeAndStatementWalk) {
    parsers::ParserOptions options;
    options.filename = "procedure_e2e.cbl";
    options.free_form = true;
    auto result = parsers::parse_cobol(fixture(), options);
    ASSERT_NE(result.ast, nullptr);
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    // Each warning is reported as a failure of its own with its text, and the test goes on, so one
    // run shows them all.
    for (const auto& w : result.warnings) ADD_FAILURE() << w;
    models::CobolDivision* proc = result.ast->procedure_division();
    ASSERT_NE(proc, nullptr);

    // Sections in order, the declarative one flagged; paragraphs by section.
    ASSERT_EQ(proc->section_map().size(), 2u);
    auto* err = proc->section_map()[0].second;
    auto* main = proc->section_map()[1].second;
    EXPECT_EQ(proc->section_map()[0].first, "ERR-HANDLING");
    EXPECT_EQ(err->get_metadata("declaratives"), true);
    EXPECT_EQ(proc->section_map()[1].first, "MAIN-LOGIC");
    std::vector<std::string> names;
    for (auto* p : main->paragraphs()) names.push_back(p->paragraph_name);
    EXPECT_EQ(names, (std::vector<std::string>{"START-PARA", "INIT-PARA", "INIT-EXIT", "P1", "P2"}));
    EXPECT_EQ(proc->get_metadata("paragraph_count"), 7);
    EXPECT_EQ(proc->get_metadata("section_count"), 2);
    // Lower than the 18 statement nodes counted at the end, so this figure does not take in every
    // nested statement.
    EXPECT_EQ(proc->get_metadata("statement_count"), 12);

    // START-PARA's top level.
    auto top = main->paragraphs()[0]->statements();
    std::vector<std::string> kinds;
    for (auto* s : top) kinds.push_back(s->class_name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"PerformStatement", "IfStatement", "CallStatement", "ExecSQLStatement",
                                               "ExecCicsStatement", "StopStatement"}));
    auto* thru = dynamic_cast<PerformStatement*>(top[0]);
    EXPECT_EQ(thru->target_paragraph.value_or(""), "INIT-PARA");
    EXPECT_EQ(thru->thru_paragraph.value_or(""), "INIT-EXIT");
    auto* ifs = dynamic_cast<IfStatement*>(top[1]);
    // Goes down two levels: the first THEN statement of the IF is the EVALUATE, whose first WHEN
    // holds the inline PERFORM. at() throws on an empty list, which ends the test as a failure.
    auto* ev = dynamic_cast<EvaluateStatement*>(ifs->then_statements().at(0));
    ASSERT_NE(ev, nullptr);
    auto* loop = dynamic_cast<PerformStatement*>(ev->when_clauses().at(0)->statements().at(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->perform_type, "UNTIL");
    EXPECT_EQ(loop->inline_statements().size(), 2u);
    auto* go = dynamic_cast<GoStatement*>(ifs->else_statements().at(0));
    EXPECT_EQ(go->target_paragraphs, (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(go->depending_on_variable.value_or(""), "WS-I");
    auto* call = dynamic_cast<CallStatement*>(top[2]);
    EXPECT_EQ(call->using_parameters.at(0), CallParameter("WS-ID", "CONTENT"));
    // value() throws when the phrase is absent, so a missing ON EXCEPTION cannot pass for an empty
    // one.
    EXPECT_EQ(call->on_exception().value().size(), 1u);
    auto* sql = dynamic_cast<CobolStatement*>(top[3]);
    ASSERT_NE(sql->get_host_variables(), nullptr);
    EXPECT_EQ(*sql->get_host_variables(), (std::vector<std::string>{"WS-NAME", "WS-ID"}));
    auto* cics = dynamic_cast<parsers::statements::ExecCicsStatement*>(top[4]);
    EXPECT_EQ(cics->cics_command, "SEND");
    ASSERT_NE(cics->option("RESP"), nullptr);
    EXPECT_EQ(cics->option("RESP")->value_or(""), "WS-RESP");
    EXPECT_TRUE(result.ast->has_cics());

    // The walk reaches every statement node of the tree, nested ones included.
    auto walk = result.ast->get_all_statements();
    // Holds node addresses, so membership is decided by identity and two DISPLAY nodes with equal
    // content stay apart.
    std::set<const models::ASTNode*> walked(walk->begin(), walk->end());
    std::size_t in_tree = 0;
    // A separate traversal over children() with its own stack, so that the list from
    // get_all_statements is checked against the tree itself. The order of visits does not matter.
    std::vector<const models::ASTNode*> stack{proc};
    while (!stack.empty()) {
        const models::ASTNode* n = stack.back();
        stack.pop_back();
        if (dynamic_cast<const CobolStatement*>(n)) {
            ++in_tree;
            EXPECT_TRUE(walked.count(n)) << n->class_name();
        }
        for (const auto& c : n->children()) stack.push_back(c.get());
    }
    EXPECT_EQ(in_tree, 18u);
    // With each tree statement found in the set, equal sizes mean that the walk returned no
    // statement from outside the division.
    EXPECT_EQ(walked.size(), in_tree);
    std::multiset<std::string> types;
    for (auto* s : *walk) types.insert(s->statement_type);
    // The five counts add up to 11. The other seven of the 18 are the IF, EVALUATE, GO, CALL, EXEC
    // SQL, EXEC CICS and STOP checked above.
    EXPECT_EQ(types.count("DISPLAY"), 5u);
    EXPECT_EQ(types.count("MOVE"), 2u);
    EXPECT_EQ(types.count("PERFORM"), 2u);
    EXPECT_EQ(types.count("CONTINUE"), 1u);
    EXPECT_EQ(types.count("USE"), 1u);
}

}  // namespace
