// One-line summaries of statements and branch arms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/program_flow/statement_summary.h"
#include "models/statements/arithmetic.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/misc.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {
namespace {

namespace st = models::statements;
using StmtPtr = std::unique_ptr<st::CobolStatement>;
using models::SourceLocation;

// Each statement and expression built here shares this one position. No expected summary contains
// a 20 or a 12 taken from it, so the values could change without touching a row.
const SourceLocation kLoc(20, 12);

std::string times(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.append(piece);
    return out;
}

// Returns the concrete type rather than StmtPtr so that a row can still call the setters of T; the
// row converts to the base pointer only when it returns. T needs a constructor that takes a
// SourceLocation, which is why the derived classes below inherit their parent's constructors.
template <class T>
std::unique_ptr<T> make() {
    return std::make_unique<T>(kLoc);
}

// Takes the operator as a word, while the summary shows a symbol: "EQUAL" with WS-EOF and 'Y' is
// expected as WS-EOF = 'Y', and "GREATER" as B > 1. It returns the base expression pointer, so the
// same helper serves IF conditions, EVALUATE subjects and the leaves of the deep tree in the last
// test.
std::unique_ptr<st::CobolExpression> relation(std::string op, std::string left, std::string right) {
    auto e = std::make_unique<st::ConditionalExpression>(std::move(op), kLoc);
    e->set_left_operand(std::move(left));
    e->set_right_operand(std::move(right));
    return e;
}

// Classes derived from statement classes take their parent's row.
class SpecialMove : public st::MoveStatement {
public:
    using st::MoveStatement::MoveStatement;
    // Reports a name that differs from the parent's, yet the move_subclass row still expects "MOVE
    // X TO Y". Choosing the row by comparing class names would fail there.
    std::string class_name() const override { return "SpecialMove"; }
};

// Covers the row that ADD and SUBTRACT share: a derived class must still get SUBTRACT with FROM,
// and neither ADD with TO nor its own class name.
class SpecialSubtract : public st::SubtractStatement {
public:
    using st::SubtractStatement::SubtractStatement;
    std::string class_name() const override { return "SpecialSubtract"; }
};

// One row of the table. The row holds a factory and not a finished statement because gtest copies
// parameters, and a unique_ptr cannot be copied.
struct SummaryCase {
    // Becomes the last part of the gtest test name, so it must be unique in the table and use only
    // letters, digits and underscores.
    std::string name;
    // Builds a new statement on each call. It runs long after summary_cases() has returned, so a
    // lambda must capture by value whatever it needs from that function.
    std::function<StmtPtr()> make;
    // The complete expected text, compared exactly. Trailing blanks count: a SET with an empty
    // value ends in "TO ", while a SET with no value stops after its target.
    std::string summary;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SummaryCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

// Rows are grouped by statement kind, with the edge cases next to the usual form. Some rows assign
// fields directly instead of calling setters, and the two are not interchangeable: ADD built with
// add_operand("A") and set_target("A") gives "ADD A TO A", but assigning {"A"} to both operands
// and targets gives "ADD A". Operands that are also targets are left out of the source list, so
// {A, A, B} with target B gives "ADD A, A TO B". An empty PERFORM target counts as none, which
// also drops its THRU part.
std::vector<SummaryCase> summary_cases() {
    // These lengths put MOVE on either side of the limit. "MOVE " is 5, " TO " is 4 and b20 is 20,
    // so a19 makes 48 and the text stays whole, while a20 makes 49 and leaves the first 45
    // characters plus "...". The substr in that row counts bytes, which matches code points only
    // because the text is ASCII.
    const std::string a19 = times("A", 19), a20 = times("A", 20), b20 = times("B", 20);
    return {
        // 1 MOVE
        {"move", [] { auto m = make<st::MoveStatement>(); m->set_source("WS-A"); m->add_target("WS-B"); m->add_target("WS-C"); return StmtPtr(std::move(m)); },
         "MOVE WS-A TO WS-B, WS-C"},
        {"move_without_targets", [] { auto m = make<st::MoveStatement>(); m->set_source("'X'"); return StmtPtr(std::move(m)); }, "MOVE 'X'"},
        {"move_without_source", [] { auto m = make<st::MoveStatement>(); m->add_target("WS-B"); return StmtPtr(std::move(m)); }, "MOVE WS-B"},
        {"move_fresh", [] { return StmtPtr(make<st::MoveStatement>()); }, "MOVE"},
        {"move_subclass", [] { auto m = make<SpecialMove>(); m->set_source("X"); m->add_target("Y"); return StmtPtr(std::move(m)); }, "MOVE X TO Y"},
        {"move_48_code_points", [a19, b20] { auto m = make<st::MoveStatement>(); m->set_source(a19); m->add_target(b20); return StmtPtr(std::move(m)); },
         "MOVE " + a19 + " TO " + b20},
        {"move_49_code_points", [a20, b20] { auto m = make<st::MoveStatement>(); m->set_source(a20); m->add_target(b20); return StmtPtr(std::move(m)); },
         ("MOVE " + a20 + " TO " + b20).substr(0, 45) + "..."},
        // 2 PERFORM
        {"perform_target", [] { auto p = make<st::PerformStatement>(); p->set_target_paragraph("2000-READ"); return StmtPtr(std::move(p)); }, "PERFORM 2000-READ"},
        {"perform_thru", [] { auto p = make<st::PerformStatement>(); p->set_target_paragraph("P1"); p->set_thru_paragraph("P1-EXIT"); return StmtPtr(std::move(p)); }, "PERFORM P1 THRU P1-EXIT"},
        {"perform_target_ignores_inline", [] { auto p = make<st::PerformStatement>(); p->set_target_paragraph("P1"); p->add_inline_statement(make<st::GobackStatement>()); return StmtPtr(std::move(p)); }, "PERFORM P1"},
        {"perform_inline", [] { auto p = make<st::PerformStatement>(); p->add_inline_statement(make<st::GobackStatement>()); return StmtPtr(std::move(p)); }, "PERFORM (inline)"},
        {"perform_empty_target_inline", [] { auto p = make<st::PerformStatement>(); p->target_paragraph = ""; p->thru_paragraph = std::string("P2"); p->add_inline_statement(make<st::GobackStatement>()); return StmtPtr(std::move(p)); }, "PERFORM (inline)"},
        {"perform_bare", [] { return StmtPtr(make<st::PerformStatement>()); }, "PERFORM"},
        {"perform_long_target", [] { auto p = make<st::PerformStatement>(); p->set_target_paragraph(times("P", 60)); return StmtPtr(std::move(p)); }, "PERFORM " + times("P", 37) + "..."},
        // 3 GO TO
        {"go_one", [] { auto g = make<st::GoStatement>(); g->add_target_paragraph("P1"); return StmtPtr(std::move(g)); }, "GO TO P1"},
        {"go_single_field_only", [] { auto g = make<st::GoStatement>(); g->target_paragraph = "P9"; return StmtPtr(std::move(g)); }, "GO TO P9"},
        {"go_none", [] { return StmtPtr(make<st::GoStatement>()); }, "GO TO"},
        {"go_depending", [] { auto g = make<st::GoStatement>(); for (auto* p : {"P1", "P2", "P3"}) g->add_target_paragraph(p); g->set_depending_on("WS-I"); return StmtPtr(std::move(g)); },
         "GO TO P1, P2, P3 DEPENDING ON WS-I"},
        // 4 CALL
        {"call", [] { auto c = make<st::CallStatement>(); c->set_called_program("'SUBPROG'"); c->add_using_parameter("WS-A"); return StmtPtr(std::move(c)); }, "CALL 'SUBPROG'"},
        {"call_without_program", [] { auto c = make<st::CallStatement>(); c->add_using_parameter("WS-A"); return StmtPtr(std::move(c)); }, "CALL WS-A"},
        {"call_empty_program", [] { auto c = make<st::CallStatement>(); c->called_program = ""; return StmtPtr(std::move(c)); }, "CALL"},
        // 5 SET
        {"set_true_ignores_value", [] { auto s = make<st::SetStatement>(); s->add_target("SW-A"); s->add_target("SW-B"); s->set_set_type("TRUE"); s->value = "X"; return StmtPtr(std::move(s)); }, "SET SW-A, SW-B TO TRUE"},
        {"set_up_by", [] { auto s = make<st::SetStatement>(); s->add_target("IX"); s->set_set_type("UP_BY"); s->set_value("1"); return StmtPtr(std::move(s)); }, "SET IX UP BY 1"},
        {"set_down_by", [] { auto s = make<st::SetStatement>(); s->add_target("IX"); s->add_target("JX"); s->set_set_type("DOWN_BY"); s->set_value("WS-N"); return StmtPtr(std::move(s)); }, "SET IX, JX DOWN BY WS-N"},
        {"set_false", [] { auto s = make<st::SetStatement>(); s->add_target("SW-A"); s->set_set_type("FALSE"); return StmtPtr(std::move(s)); }, "SET SW-A TO FALSE"},
        {"set_address_of", [] { auto s = make<st::SetStatement>(); s->add_target("WS-PTR"); s->set_set_type("TO"); s->set_value("WS-REC", true); return StmtPtr(std::move(s)); }, "SET WS-PTR TO ADDRESS OF WS-REC"},
        {"set_empty_value", [] { auto s = make<st::SetStatement>(); s->add_target("IX"); s->set_set_type("TO"); s->set_value(""); return StmtPtr(std::move(s)); }, "SET IX TO "},
        {"set_no_value", [] { auto s = make<st::SetStatement>(); s->add_target("IX"); s->set_set_type("TO"); return StmtPtr(std::move(s)); }, "SET IX"},
        {"set_lower_true_is_not_true", [] { auto s = make<st::SetStatement>(); s->add_target("IX"); s->set_set_type("true"); s->set_value("Y"); return StmtPtr(std::move(s)); }, "SET IX TO Y"},
        {"set_no_targets", [] { auto s = make<st::SetStatement>(); s->set_set_type("TRUE"); return StmtPtr(std::move(s)); }, "SET"},
        // 6 COMPUTE
        {"compute", [] { auto c = make<st::ComputeStatement>(); c->add_target("X"); c->add_target("Y"); c->set_expression("A + B"); return StmtPtr(std::move(c)); }, "COMPUTE X = A + B"},
        {"compute_no_expression", [] { auto c = make<st::ComputeStatement>(); c->add_target("X"); return StmtPtr(std::move(c)); }, "COMPUTE X"},
        {"compute_no_targets", [] { auto c = make<st::ComputeStatement>(); c->set_expression("A"); c->operands = {"A"}; return StmtPtr(std::move(c)); }, "COMPUTE A"},
        // 7 ADD / SUBTRACT
        {"add", [] { auto a = make<st::AddStatement>(); a->add_operand("A"); a->add_operand("B"); a->set_target("C"); return StmtPtr(std::move(a)); }, "ADD A, B TO C"},
        {"add_to_itself", [] { auto a = make<st::AddStatement>(); a->add_operand("A"); a->set_target("A"); return StmtPtr(std::move(a)); }, "ADD A TO A"},
        {"add_operands_all_targets", [] { auto a = make<st::AddStatement>(); a->operands = {"A"}; a->targets = {"A"}; return StmtPtr(std::move(a)); }, "ADD A"},
        {"add_giving", [] { auto a = make<st::AddStatement>(); a->add_operand("A"); a->set_target("B"); a->set_giving("C"); return StmtPtr(std::move(a)); }, "ADD A TO B GIVING C"},
        {"add_giving_without_to", [] { auto a = make<st::AddStatement>(); a->add_operand("A"); a->add_operand("1"); a->set_giving("C"); a->set_giving("D"); return StmtPtr(std::move(a)); }, "ADD A, 1 GIVING C, D"},
        {"subtract_giving", [] { auto s = make<st::SubtractStatement>(); s->add_operand("A"); s->set_target("B"); s->set_giving("C"); return StmtPtr(std::move(s)); }, "SUBTRACT A FROM B GIVING C"},
        {"add_repeated_source", [] { auto a = make<st::AddStatement>(); a->operands = {"A", "A", "B"}; a->targets = {"B"}; return StmtPtr(std::move(a)); }, "ADD A, A TO B"},
        {"add_no_targets", [] { auto a = make<st::AddStatement>(); a->add_operand("A"); return StmtPtr(std::move(a)); }, "ADD A"},
        {"add_many_targets", [] { auto a = make<st::AddStatement>(); a->add_operand("X"); for (auto* t : {"T1", "T2", "T3", "T4", "T5", "T6"}) a->set_target(t); return StmtPtr(std::move(a)); },
         "ADD X TO T1, T2, T3, T4, T5, T6"},
        {"subtract", [] { auto s = make<st::SubtractStatement>(); s->add_operand("A"); s->set_target("B"); s->set_target("C"); return StmtPtr(std::move(s)); }, "SUBTRACT A FROM B, C"},
        {"subtract_subclass", [] { auto s = make<SpecialSubtract>(); s->add_operand("A"); s->set_target("B"); return StmtPtr(std::move(s)); }, "SUBTRACT A FROM B"},
        // 8 MULTIPLY
        {"multiply", [] { auto m = make<st::MultiplyStatement>(); m->add_operand("A"); m->set_target("B"); return StmtPtr(std::move(m)); }, "MULTIPLY A BY B"},
        {"multiply_no_target", [] { auto m = make<st::MultiplyStatement>(); m->add_operand("A"); return StmtPtr(std::move(m)); }, "MULTIPLY A"},
        {"multiply_giving", [] { auto m = make<st::MultiplyStatement>(); m->add_operand("A"); m->add_operand("B"); m->set_giving("C"); return StmtPtr(std::move(m)); }, "MULTIPLY A BY B GIVING C"},
        {"multiply_receivers", [] { auto m = make<st::MultiplyStatement>(); m->add_operand("A"); m->add_operand("B"); m->set_target("B"); m->set_target("D"); return StmtPtr(std::move(m)); }, "MULTIPLY A BY B, D"},
        // 9 DIVIDE
        {"divide_no_mode", [] { auto d = make<st::DivideStatement>(); d->add_operand("A"); d->set_target("B"); return StmtPtr(std::move(d)); }, "DIVIDE A INTO B"},
        {"divide_by", [] { auto d = make<st::DivideStatement>(); d->add_operand("A"); d->set_target("B"); d->set_division_mode("BY"); return StmtPtr(std::move(d)); }, "DIVIDE A BY B"},
        {"divide_empty_mode", [] { auto d = make<st::DivideStatement>(); d->add_operand("A"); d->set_target("B"); d->set_division_mode(""); return StmtPtr(std::move(d)); }, "DIVIDE A INTO B"},
        {"divide_no_target", [] { auto d = make<st::DivideStatement>(); d->add_operand("A"); return StmtPtr(std::move(d)); }, "DIVIDE A"},
        {"divide_into_giving_remainder", [] { auto d = make<st::DivideStatement>(); d->add_operand("A"); d->set_division_mode("INTO"); d->add_operand("B"); d->set_giving("C"); d->set_remainder("R"); return StmtPtr(std::move(d)); },
         "DIVIDE A INTO B GIVING C REMAINDER R"},
        {"divide_by_giving", [] { auto d = make<st::DivideStatement>(); d->add_operand("A"); d->set_division_mode("BY"); d->add_operand("B"); d->set_giving("C"); return StmtPtr(std::move(d)); }, "DIVIDE A BY B GIVING C"},
        // 10 DISPLAY
        {"display", [] { auto d = make<st::DisplayStatement>(); d->add_display_item("'HELLO'"); d->add_display_item("WS-A"); return StmtPtr(std::move(d)); }, "DISPLAY 'HELLO' WS-A"},
        {"display_empty", [] { return StmtPtr(make<st::DisplayStatement>()); }, "DISPLAY"},
        {"display_48_non_ascii", [] { auto d = make<st::DisplayStatement>(); d->display_items = {times("\u00E9", 40)}; return StmtPtr(std::move(d)); }, "DISPLAY " + times("\u00E9", 40)},
        {"display_49_non_ascii", [] { auto d = make<st::DisplayStatement>(); d->display_items = {times("\u00E9", 41)}; return StmtPtr(std::move(d)); }, "DISPLAY " + times("\u00E9", 37) + "..."},
        {"display_blanks_at_the_cut", [] { auto d = make<st::DisplayStatement>(); d->display_items = {times("A", 35), "   ", times("B", 10)}; return StmtPtr(std::move(d)); },
         "DISPLAY " + times("A", 35) + "..."},
        {"display_unicode_blanks_at_the_cut", [] { auto d = make<st::DisplayStatement>(); d->display_items = {times("A", 35), times("\u3000", 4), times("B", 10)}; return StmtPtr(std::move(d)); },
         "DISPLAY " + times("A", 35) + "..."},
        // 11 IF
        {"if_bare", [] { return StmtPtr(make<st::IfStatement>()); }, "IF"},
        {"if_condition", [] { auto i = make<st::IfStatement>(); i->set_condition(relation("EQUAL", "WS-EOF", "'Y'")); return StmtPtr(std::move(i)); }, "IF WS-EOF = 'Y'"},
        {"if_empty_text", [] {
             auto i = make<st::IfStatement>();
             // The condition exists but its text is empty. The expected summary therefore keeps
             // the blank after the keyword, "IF ", where the if_bare row, with no condition at
             // all, expects just "IF".
             auto c = std::make_unique<st::ConditionalExpression>("CONDITION_NAME", kLoc);
             c->set_left_operand(std::string());
             // The operand has to be set before this move, since c is null afterwards.
             i->set_condition(std::move(c));
             return StmtPtr(std::move(i));
         }, "IF "},
        // 12 EVALUATE
        {"evaluate_bare", [] { return StmtPtr(make<st::EvaluateStatement>()); }, "EVALUATE"},
        {"evaluate_true", [] { auto e = make<st::EvaluateStatement>(); e->add_subject("TRUE"); return StmtPtr(std::move(e)); }, "EVALUATE TRUE"},
        {"evaluate_mixed", [] { auto e = make<st::EvaluateStatement>(); e->add_subject("WS-A"); e->add_subject(relation("GREATER", "B", "1")); return StmtPtr(std::move(e)); }, "EVALUATE WS-A, B > 1"},
        {"evaluate_one_empty_subject", [] { auto e = make<st::EvaluateStatement>(); e->add_subject(std::string()); return StmtPtr(std::move(e)); }, "EVALUATE"},
        {"evaluate_two_empty_subjects", [] { auto e = make<st::EvaluateStatement>(); e->add_subject(std::string()); e->add_subject(std::string()); return StmtPtr(std::move(e)); }, "EVALUATE , "},
        // 13 STOP
        {"stop_run", [] { auto s = make<st::StopStatement>(); s->set_stop_type("RUN"); return StmtPtr(std::move(s)); }, "STOP RUN"},
        {"stop_literal", [] { auto s = make<st::StopStatement>(); s->set_stop_type("'DONE'"); return StmtPtr(std::move(s)); }, "STOP"},
        {"stop_lower_run", [] { auto s = make<st::StopStatement>(); s->set_stop_type("run"); return StmtPtr(std::move(s)); }, "STOP"},
        {"stop_none", [] { return StmtPtr(make<st::StopStatement>()); }, "STOP"},
        // 14 GOBACK
        {"goback", [] { auto g = make<st::GobackStatement>(); g->set_returning_value("WS-RC"); g->operands = {"WS-RC"}; return StmtPtr(std::move(g)); }, "GOBACK"},
        // 15 EXIT
        {"exit_program", [] { auto e = make<st::ExitStatement>(); e->set_exit_type("program"); return StmtPtr(std::move(e)); }, "EXIT PROGRAM"},
        {"exit_bare", [] { return StmtPtr(make<st::ExitStatement>()); }, "EXIT"},
        {"exit_never_shortened", [] { auto e = make<st::ExitStatement>(); e->exit_type = times("X", 60); return StmtPtr(std::move(e)); }, "EXIT " + times("X", 60)},
        // 16 generic
        {"generic_no_operands", [] { return std::make_unique<st::CobolStatement>("CONTINUE", kLoc); }, "CONTINUE"},
        {"generic_operands", [] { auto s = std::make_unique<st::CobolStatement>("INITIALIZE", kLoc); s->operands = {"WS-A", "", "WS-B"}; return s; }, "INITIALIZE WS-A  WS-B"},
        {"generic_class_name", [] { return std::make_unique<st::CobolStatement>("", kLoc); }, "CobolStatement"},
        {"generic_subclass_name", [] { auto c = make<st::ContinueStatement>(); c->statement_type = ""; return StmtPtr(std::move(c)); }, "ContinueStatement"},
        {"generic_long", [] { auto s = std::make_unique<st::CobolStatement>("INSPECT", kLoc); s->operands = {times("W", 50)}; return s; }, "INSPECT " + times("W", 37) + "..."},
    };
}

// Rows run under the prefixed name Rows/SummarizeStatementTest, while the plain TEST of the same
// suite name near the end runs without the prefix. A filter of SummarizeStatementTest.* selects
// only that last test.
class SummarizeStatementTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummarizeStatementTest, Summary) {
    StmtPtr stmt = GetParam().make();
    // Passes the statement by its base type, so the summary has to find the concrete kind by
    // itself, including for the derived classes.
    const std::string summary = summarize_statement(*stmt);
    EXPECT_EQ(summary, GetParam().summary);
    // Also catches a wrong expectation: if both the result and the expected text were cut inside a
    // multi-byte character, the comparison above would pass and this check would fail.
    EXPECT_TRUE(platform::is_valid_utf8(summary));
}

// gtest copies the rows into its own storage before any test runs, and the lambda turns each row's
// name into the test's suffix. A duplicate or malformed name stops the whole program rather than
// failing one row.
INSTANTIATE_TEST_SUITE_P(Rows, SummarizeStatementTest, testing::ValuesIn(summary_cases()),
                         [](const testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

// Input and result for the shortening step alone, so its limits can be checked without building a
// statement around the text.
struct TruncateCase {
    std::string text;
    std::string expected;
};

// Text of up to 48 code points is returned unchanged. Anything longer keeps its first 45, loses
// the blanks at the end of that part and gains "...".
TEST(TruncateTest, CutsAtCodePoints) {
    // Trimming can make the result shorter than 48: 44 x, four blanks and a y make 49 characters,
    // the first 45 end in one blank, and dropping it leaves 44 x plus the dots, 47 in all. Line
    // breaks, U+2028 and U+00A0 count as blanks too. The euro sign in position 45 must survive
    // whole, and 60 blanks shrink to the dots alone.
    const std::vector<TruncateCase> cases = {
        {"", ""},
        {times("x", 48), times("x", 48)},
        {times("x", 49), times("x", 45) + "..."},
        {times("x", 44) + "    " + "y", times("x", 44) + "..."},
        {times("x", 40) + " \t\n\u2028\u00A0" + times("y", 10), times("x", 40) + "..."},
        {times("\u00E9", 48), times("\u00E9", 48)},
        {times("\u00E9", 49), times("\u00E9", 45) + "..."},
        {times("x", 44) + "\u20AC" + times("x", 10), times("x", 44) + "\u20AC..."},
        {times("\U0001F600", 50), times("\U0001F600", 45) + "..."},
        {times(" ", 60), "..."},
    };
    // The input is added to the message because all cases share one test, and a failed EXPECT_EQ
    // lets the loop go on to the rest.
    for (const TruncateCase& c : cases) EXPECT_EQ(_truncate(c.text), c.expected) << c.text;
    // The counts in the expected texts, such as 45 here and 37 after an eight-character "PERFORM
    // ", are worked out by hand from this limit. Changing it stops the build here, as a reminder
    // to recompute them.
    static_assert(_MAX_SUMMARY_LEN == 48);
}

// The byte 0xFF never occurs in valid UTF-8. Each such byte has to count as one character, so that
// malformed source text is still cut at a definite length.
TEST(TruncateTest, InvalidBytesCountAsOneCharacterEach) {
    // The parentheses matter: with braces this would be a string of two characters, not 60 copies.
    const std::string bytes(60, '\xFF');
    const std::string cut = _truncate(bytes);
    // The bytes that are kept come through unchanged, with no replacement character in their
    // place.
    EXPECT_EQ(cut, std::string(45, '\xFF') + "...");
    // 45 bytes plus three dots make 48, so the counting function and the shortening step agree on
    // how to treat malformed bytes.
    EXPECT_EQ(platform::count_code_points(cut), 48u);
}

// The separator goes between entries whether or not they hold text, so two empty entries give one
// ", " and a single one gives nothing. The same pattern shows in the EVALUATE rows, where two
// empty subjects give "EVALUATE , " but one gives "EVALUATE".
TEST(JoinTest, KeepsEmptyEntries) {
    EXPECT_EQ(_join({}), "");
    EXPECT_EQ(_join({"A"}), "A");
    EXPECT_EQ(_join({"A", "", "B"}), "A, , B");
    EXPECT_EQ(_join({"", ""}), ", ");
}

// An arm without statements yields nullopt and not an empty string, so a caller can tell "nothing
// there" from a summary. A plain list and an optional list are both accepted, and both empty forms
// give the same answer.
TEST(SummarizeArmTest, FirstStatementOnly) {
    EXPECT_EQ(summarize_arm(st::StatementList{}), std::nullopt);
    EXPECT_EQ(summarize_arm(std::optional<st::StatementList>()), std::nullopt);
    auto move = make<st::MoveStatement>();
    move->set_source("A");
    move->add_target("B");
    auto stop = make<st::StopStatement>();
    stop->set_stop_type("RUN");
    // The list holds raw pointers and owns nothing. The two unique_ptrs must therefore stay alive
    // until the last use of the arm.
    const st::StatementList arm = {move.get(), stop.get()};
    // The STOP RUN behind the MOVE leaves no trace, not even a mark that more follows.
    EXPECT_EQ(summarize_arm(arm), std::optional<std::string>("MOVE A TO B"));
    EXPECT_EQ(summarize_arm(std::optional<st::StatementList>(arm)), std::optional<std::string>("MOVE A TO B"));
    // The same STOP is reported once it stands first, so its absence above comes from its position
    // and not from its kind.
    EXPECT_EQ(summarize_arm(st::StatementList{stop.get()}), std::optional<std::string>("STOP RUN"));
}

// Runs the arm summary on lists taken from a real IF instead of hand-made ones, which checks that
// what the accessors return fits summarize_arm.
TEST(SummarizeArmTest, ArmsOfAnIf) {
    st::IfStatement branch(kLoc);
    auto then_move = make<st::MoveStatement>();
    then_move->set_source("1");
    then_move->add_target("WS-A");
    // The IF takes over the statement here, so then_move must be filled in beforehand and not used
    // afterwards.
    branch.add_then_statement(std::move(then_move));
    EXPECT_EQ(summarize_arm(branch.then_statements()), std::optional<std::string>("MOVE 1 TO WS-A"));
    // No ELSE statement was ever added, and that reads as no summary, just like the empty lists in
    // the previous test.
    EXPECT_EQ(summarize_arm(branch.else_statements()), std::nullopt);
}

// Builds a condition nested thousands of levels deep, where code that recursed once per level
// could run out of stack. The summary must still come back as a normal short line.
TEST(SummarizeStatementTest, ADeepConditionSummarisesInShortText) {
    std::unique_ptr<st::CobolExpression> tree = relation("EQUAL", "A0", "0");
    // Starting from one comparison, the loop wraps the tree 9999 times, which gives 10000
    // comparisons joined by OR.
    for (int i = 1; i < 10000; ++i) {
        auto node = std::make_unique<st::LogicalExpression>("OR", kLoc);
        // Putting the whole tree so far on the left is what makes it deep; the right side is
        // always a single comparison. The move leaves tree empty until it is assigned the new node
        // at the end of the pass.
        node->set_left_condition(std::move(tree));
        node->set_right_condition(relation("EQUAL", "A" + std::to_string(i), std::to_string(i)));
        tree = std::move(node);
    }
    st::IfStatement branch(kLoc);
    // The IF now holds the whole chain, so the end of the test also has to destroy a tree this
    // deep.
    branch.set_condition(std::move(tree));
    const std::string summary = summarize_statement(branch);
    // The visible part is nothing but opening brackets from the nested ORs. "IF " takes 3 of the
    // 45 characters that are kept, which leaves 42 for brackets before the dots.
    EXPECT_EQ(summary, "IF " + times("(", 42) + "...");
}

}  // namespace
}  // namespace trellan::analysis::program_flow
