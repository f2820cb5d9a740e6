// The flow texts of real COBOL text: each statement parsed, then read back as
// the summary of the arm it opens and as the text of its condition, so that
// the parser and the renderers are judged together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/program_flow/analyzer.h"
#include "cobol_text.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;
using analysis_test::fixed_program;
using analysis_test::parse_clean;

// K-ON is a level-88 name on purpose: after WS-A = 1 OR, it stands as a condition of its own,
// while a plain item such as WS-B takes over the subject and operator. An added entry pushes the
// procedure lines down, so the line number in the expected errors below would have to change too.
const std::vector<std::string> kStorage = {
    "01 WS-A PIC S9(5).",  "01 WS-B PIC S9(5).", "01 WS-C PIC S9(5).", "01 WS-R PIC S9(5).",
    "01 WS-X PIC S9(5)V99.", "01 WS-K PIC X.",   "   88 K-ON VALUE 'Y'.",
    "01 TBL.",             "   05 ITEM PIC X OCCURS 10 INDEXED BY IX.",
};

// The tree is destroyed on return while the report is read afterwards, so the checks may use only
// what the report itself holds.
analysis::program_flow::ProgramFlowReport flow_of(const std::vector<std::string>& procedure) {
    auto program = parse_clean(fixed_program("TEXTS", kStorage, procedure));
    return analysis::program_flow::ProgramFlowAnalyzer().analyze(*program);
}

struct ArmCase {
    // May contain a line break, which the test turns into separate source lines.
    std::string statement;  // the first statement of an IF's THEN arm
    std::string summary;
};

TEST(FlowTextSource, ArmSummaryReadsAsTheStatement) {
    // Most texts come back as written. The differences are deliberate: operands in a list get
    // commas, ROUNDED and END-EXEC are dropped, and blanks and line breaks shrink to one space.
    // The three-column SELECT would be 60 characters long in that form; it is cut after the first
    // host variable and ends in three dots, 47 in all.
    const std::vector<ArmCase> cases = {
        {"SET IX UP BY 1", "SET IX UP BY 1"},
        {"SET IX DOWN BY WS-A", "SET IX DOWN BY WS-A"},
        {"SET IX TO 3", "SET IX TO 3"},
        {"SET K-ON TO TRUE", "SET K-ON TO TRUE"},
        {"ADD WS-A TO WS-B", "ADD WS-A TO WS-B"},
        {"ADD WS-A TO WS-B GIVING WS-C", "ADD WS-A TO WS-B GIVING WS-C"},
        {"ADD WS-A WS-B GIVING WS-C", "ADD WS-A, WS-B GIVING WS-C"},
        {"SUBTRACT WS-A FROM WS-B GIVING WS-C", "SUBTRACT WS-A FROM WS-B GIVING WS-C"},
        {"SUBTRACT 1 FROM WS-B WS-C", "SUBTRACT 1 FROM WS-B, WS-C"},
        {"MULTIPLY WS-A BY WS-B", "MULTIPLY WS-A BY WS-B"},
        {"MULTIPLY WS-A BY WS-B GIVING WS-C", "MULTIPLY WS-A BY WS-B GIVING WS-C"},
        {"DIVIDE WS-A INTO WS-B", "DIVIDE WS-A INTO WS-B"},
        {"DIVIDE WS-A INTO WS-B GIVING WS-C REMAINDER WS-R", "DIVIDE WS-A INTO WS-B GIVING WS-C REMAINDER WS-R"},
        {"DIVIDE WS-A BY WS-B GIVING WS-C", "DIVIDE WS-A BY WS-B GIVING WS-C"},
        {"DIVIDE WS-A BY WS-B GIVING WS-C REMAINDER WS-R", "DIVIDE WS-A BY WS-B GIVING WS-C REMAINDER WS-R"},
        {"DIVIDE WS-A INTO WS-B GIVING WS-C ROUNDED REMAINDER WS-R", "DIVIDE WS-A INTO WS-B GIVING WS-C REMAINDER WS-R"},
        {"MOVE -12.50 TO WS-X", "MOVE -12.50 TO WS-X"},
        {"COMPUTE WS-X = WS-B * -1", "COMPUTE WS-X = WS-B * -1"},
        {"COMPUTE WS-X = WS-B - 1", "COMPUTE WS-X = WS-B - 1"},
        {"EXEC CICS RETURN END-EXEC", "EXEC CICS RETURN"},
        {"EXEC CICS SEND MAP('M1') MAPSET('S1') ERASE END-EXEC", "EXEC CICS SEND MAP('M1') MAPSET('S1') ERASE"},
        {"EXEC SQL SELECT COL1 INTO :WS-B FROM TAB1 END-EXEC", "EXEC SQL SELECT COL1 INTO :WS-B FROM TAB1"},
        {"EXEC SQL SELECT COL1,   COL2, COL3\n      INTO :WS-A, :WS-B FROM TAB1 END-EXEC",
         "EXEC SQL SELECT COL1, COL2, COL3 INTO :WS-A,..."},
        {"EXEC DLI GU SEGMENT(ROOT) END-EXEC", "EXEC DLI GU SEGMENT(ROOT)"},
    };
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<std::string> lines = {"P-MAIN.", "IF WS-K = 'A'"};
        // Splits at line breaks. When no break is left, find gives npos, min turns it into the
        // size, and the next b is size + 1, which ends the loop. For "AB\nCD" the pieces are 0 to
        // 2 and 3 to 5, then b is 6 and the loop stops.
        for (std::size_t b = 0, e; b <= c.statement.size(); b = e + 1) {
            e = std::min(c.statement.find('\n', b), c.statement.size());
            // Every piece is indented again so that continued lines stay within the statement area
            // of fixed format.
            lines.push_back("    " + c.statement.substr(b, e - b));
        }
        // The extra MOVE gives the arm a second statement. The summary must speak of the first
        // alone while the count says 2, and a statement that read on too far would swallow the
        // MOVE and change the count.
        for (const char* tail : {"    MOVE 1 TO WS-A", "END-IF", "STOP RUN."}) lines.push_back(tail);
        const auto report = flow_of(lines);
        ASSERT_EQ(report.branch_nodes.size(), 1u);
        // Index 0 is the THEN arm.
        const auto& then_arm = *report.branch_nodes[0]->arms[0];
        EXPECT_EQ(then_arm.summary.value_or("<none>"), c.summary);
        EXPECT_EQ(then_arm.statement_count, 2);
    }
}

TEST(FlowTextSource, StatementTypesAddUpToTheCount) {
    // Five statements of five kinds in one paragraph, three of them EXEC blocks, so a block
    // missing from the type table would make the sum fall short of the count.
    const auto report = flow_of({"P-MAIN.", "EXEC CICS RETURN END-EXEC", "EXEC DLI GU SEGMENT(ROOT) END-EXEC",
                                 "EXEC SQL COMMIT END-EXEC", "MOVE 1 TO WS-A", "GOBACK."});
    ASSERT_EQ(report.nodes.size(), 1u);
    const auto& node = *report.nodes.front();
    EXPECT_EQ(node.name, "P-MAIN");
    std::int64_t sum = 0;
    for (const auto& [type, count] : node.statement_types) sum += count;
    EXPECT_EQ(node.statement_count, 5);
    // Compared with the count and not with 5 again, because the rule is that the two figures of a
    // node agree.
    EXPECT_EQ(sum, node.statement_count);
    EXPECT_EQ(node.statement_type_count("EXEC_CICS"), 1);
    // The DLI block is counted under the IMS name, not under the word used in the source.
    EXPECT_EQ(node.statement_type_count("EXEC_IMS"), 1);
    EXPECT_EQ(node.statement_type_count("TRANSACTION-CONTROL"), 1);  // the SQL COMMIT
}

TEST(FlowTextSource, WhenLabelsKeepLiteralsAsWritten) {
    // 'A' and WS-K are both present because without its quotes the literal would read like a
    // data-name. The ranges show that THRU becomes two dots, with quotes kept on both ends of
    // 'A'..'C'.
    const auto report = flow_of({"P-MAIN.", "EVALUATE WS-K", "WHEN 'A'", "    MOVE 1 TO WS-A", "WHEN WS-K",
                                 "    MOVE 2 TO WS-A", "WHEN -5", "    MOVE 3 TO WS-A", "WHEN 'A' THRU 'C'",
                                 "    MOVE 4 TO WS-A", "WHEN 1 THRU 9", "    MOVE 5 TO WS-A", "WHEN 'IT''S'",
                                 "    MOVE 6 TO WS-A", "END-EVALUATE", "STOP RUN."});
    ASSERT_EQ(report.branch_nodes.size(), 1u);
    std::vector<std::string> labels;
    // Labels are gathered in arm order, which must follow the WHEN order of the source.
    for (const auto& arm : report.branch_nodes[0]->arms) labels.push_back(arm->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"WHEN 'A'", "WHEN WS-K", "WHEN -5", "WHEN 'A'..'C'", "WHEN 1..9",
                                                "WHEN 'IT''S'"}));
}

struct ConditionCase {
    std::string condition;  // as written after IF
    std::string text;       // the rendered condition
};

TEST(FlowTextSource, ConditionsRenderAsCompleteRelations) {
    // A shortened relation gets back what it leaves out. In WS-A = 1 OR 2 OR 3 the subject and =
    // carry over to 2 and 3, and the chain groups from the left. In WS-A > 1 AND NOT 5 the carried
    // > is negated, giving <= 5. A NOT inside a relation does not carry: NOT = 1 AND NOT > 3 gives
    // <> 1 and <= 3. A minus after an operand subtracts, even in WS-A -5, while one after =
    // belongs to the number.
    const std::vector<ConditionCase> cases = {
        {"WS-A NOT = 1 AND NOT > 3", "WS-A <> 1 AND WS-A <= 3"},
        {"WS-A = 1 OR 2 OR 3", "(WS-A = 1 OR WS-A = 2) OR WS-A = 3"},
        {"WS-A > 1 AND < 9", "WS-A > 1 AND WS-A < 9"},
        {"WS-A > 1 AND NOT 5", "WS-A > 1 AND WS-A <= 5"},
        {"WS-A = 1 OR WS-B", "WS-A = 1 OR WS-A = WS-B"},
        {"WS-A = 1 OR K-ON", "WS-A = 1 OR K-ON"},
        {"WS-A = 1 OR (2 AND > WS-B)", "WS-A = 1 OR (WS-A = 2 AND WS-A > WS-B)"},
        {"WS-K = 'A' OR 'B' OR SPACE", "(WS-K = 'A' OR WS-K = 'B') OR WS-K = SPACE"},
        {"WS-A = -5", "WS-A = -5"},
        {"WS-A = -5 OR -6", "WS-A = -5 OR WS-A = -6"},
        {"WS-A < -12.50", "WS-A < -12.50"},
        {"WS-A = +3", "WS-A = +3"},
        {"WS-A - 5 > 0", "WS-A - 5 > 0"},
        {"WS-A -5 > 0", "WS-A - 5 > 0"},
        {"WS-A = WS-B - 1", "WS-A = WS-B - 1"},
        {"WS-A = - 5", "WS-A = - 5"},
        {"(WS-A + 1) * -2 > 0", "( WS-A + 1 ) * -2 > 0"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.condition);
        const auto report = flow_of({"P-MAIN.", "IF " + c.condition, "    MOVE 1 TO WS-A", "END-IF", "STOP RUN."});
        // Checked before the index below; without a branch node, reading element 0 would be
        // undefined.
        ASSERT_EQ(report.branch_nodes.size(), 1u);
        EXPECT_EQ(report.branch_nodes[0]->condition_text, c.text);
    }
}

// The tree holds the signed literal as one operand.
TEST(FlowTextSource, SignedLiteralsAreOneOperand) {
    // The same minus is tried in four places: a relation, a MOVE, a WHEN and a COMPUTE. The
    // COMPUTE has to parse but adds nothing to the list below.
    auto program = parse_clean(fixed_program(
        "SIGNS", kStorage,
        {"P-MAIN.", "IF WS-A = -5 MOVE -12.50 TO WS-X END-IF", "EVALUATE WS-A WHEN -5 CONTINUE END-EVALUATE",
         "COMPUTE WS-X = WS-B * -1", "STOP RUN."}));
    const auto statements = program->get_all_statements();
    std::vector<std::string> seen;
    for (const auto* stmt : *statements) {
        if (const auto* branch = dynamic_cast<const models::statements::IfStatement*>(stmt)) {
            const auto* rel = dynamic_cast<const models::statements::ConditionalExpression*>(branch->condition.get());
            // Stops here if the condition is of another type, because the next line reads through
            // the pointer.
            ASSERT_NE(rel, nullptr);
            seen.push_back(*models::statements::operand_text(rel->right_operand()));
        } else if (const auto* move = dynamic_cast<const models::statements::MoveStatement*>(stmt)) {
            seen.push_back(move->source);
        } else if (const auto* eval = dynamic_cast<const models::statements::EvaluateStatement*>(stmt)) {
            // A WHEN keeps its selector as named text fields, so the sign has to be in the "value"
            // text itself.
            seen.push_back(eval->when_clauses().front()->selectors.front().get("value"));
        }
    }
    // Source order, with the MOVE inside the IF coming right after the IF. A sign split from its
    // number would show as a bare 5 or 12.50.
    EXPECT_EQ(seen, (std::vector<std::string>{"-5", "-12.50", "-5"}));
}

struct BadCase {
    std::string statement;
    std::string error;
};

// Faults of the text are errors of their statement, and the parse goes on.
TEST(FlowTextSource, MalformedConditionsAreErrorsOfTheirStatement) {
    const std::vector<BadCase> cases = {
        {"IF NOT > 3 MOVE 1 TO WS-A END-IF", "IF condition 'NOT > 3': a relation has no subject at line 16, column 12"},
        {"IF > 3 MOVE 1 TO WS-A END-IF", "IF condition '> 3': a relation has no subject at line 16, column 12"},
        {"IF WS-A = - MOVE 1 TO WS-A END-IF", "IF condition 'WS-A = -': a sign has nothing after it at line 16, column 12"},
        {"PERFORM P-MAIN UNTIL WS-A > 1 OR < +", "PERFORM UNTIL condition 'WS-A > 1 OR < +': a sign has nothing after it at line 16, column 12"},
        {"COMPUTE WS-X = WS-B * -", "COMPUTE expression 'WS-B * -' ends in a sign with nothing after it at line 16, column 12"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.statement);
        // The DISPLAY is the only one in the program, so finding one later proves that parsing
        // went on past the fault.
        const std::string text = fixed_program("BAD", kStorage, {"P-MAIN.", c.statement, "DISPLAY 'AFTER'", "STOP RUN."});
        // Parsed directly because this test needs the error list as well as the tree.
        const auto result = parsers::parse_cobol(text, "BAD.cbl");
        ASSERT_NE(result.ast, nullptr);
        // Exactly one error: the fault must not set off more in the statements after it.
        ASSERT_EQ(result.errors.size(), 1u) << result.errors_text();
        EXPECT_EQ(result.errors_text(), c.error);
        // The statements after it are kept.
        bool after = false;
        for (const auto* stmt : *result.ast->get_all_statements())
            after |= dynamic_cast<const models::statements::DisplayStatement*>(stmt) != nullptr;
        EXPECT_TRUE(after);
    }
}

}  // namespace
