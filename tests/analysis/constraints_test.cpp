// Branch constraints: the records and their documents, the relational text
// scan, the walk order, the boundary-fed names and end-of-file flags, the
// IF / EVALUATE / SEARCH arms, PERFORM UNTIL, the condition variants and
// the leaf tests, each on small programs; the fixture program against its
// golden document; the bad inputs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "analysis/constraints.h"
#include "cobol_text.h"
#include "models/division.h"
#include "models/statements/control.h"
#include "parsers/parser.h"
#include "parsers/statements/conditions.h"
#include "models/section.h"
#include "platform/json.h"
#include "platform/text.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using records::ProgramLayoutIndex;
namespace st = models::statements;

// Holds the fixture program and its golden document; the slash at the end lets file names be
// appended directly.
const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/";

const std::vector<std::string> kStorage = {
    "01 IN-REC.",
    "   05 IN-CODE PIC X.",
    "   05 IN-AMT PIC S9(5)V99.",
    "   05 IN-A PIC 9.",
    "   05 IN-B PIC 9.",
    "   05 IN-FLAG PIC X.",
    "      88 IN-YES VALUE 'Y'.",
    "      88 IN-NO VALUE 'N'.",
    "   05 IN-NAME PIC X(10).",
    "   05 IN-KEY PIC X(3) OCCURS 5 INDEXED BY IN-X.",
    "01 WS-REC.",
    "   05 WS-EOF PIC X.",
    "      88 WS-AT-END VALUE 'Y'.",
    "   05 WS-I PIC 9(3).",
    "   05 WS-LO PIC 9.",
    "   05 WS-OTHER PIC 9.",
    "   05 WS-DBL PIC X.",
    "01 LK-PARM PIC X(4).",
};

// A parsed program, its index and the extraction with IN-REC fed (or the
// boundaries given).
struct Run {
    // The index is built from this tree. Members are destroyed in reverse order, so the tree,
    // declared first, outlives the index, the boundaries and the report.
    std::unique_ptr<models::CobolProgram> ast;
    std::unique_ptr<ProgramLayoutIndex> index;
    BoundaryReport boundaries;
    ConstraintReport report;
};

// Builds the smallest report that feeds the given records: one incoming READ boundary on IN-FILE.
// With an empty list it feeds no field but still offers a READ boundary for an end-of-file flag to
// point to, which the PERFORM UNTIL tests use.
BoundaryReport fed_report(const std::vector<std::string>& records) {
    BoundaryReport r;
    Boundary b;
    b.ref = {"READ", "IN-FILE", "P-MAIN", 1};
    b.direction = "IN";
    b.record_names = records;
    r.boundaries.push_back(b);
    return r;
}

// Parses, indexes and then extracts, in that order, since each step reads the result of the one
// before. The boundaries are made by hand unless given, so a test decides which fields are fed
// without needing file statements in its program.
std::unique_ptr<Run> run_text(const std::string& text, std::optional<BoundaryReport> boundaries = std::nullopt) {
    auto r = std::make_unique<Run>();
    r->ast = analysis_test::parse_clean(text);
    r->index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*r->ast));
    // The record name is in lower case on purpose: the tests built on this default also check that
    // fed names are matched without regard to case.
    r->boundaries = boundaries ? *boundaries : fed_report({"in-rec"});
    r->report = ConstraintExtractor().extract(*r->ast, *r->index, r->boundaries);
    return r;
}

std::unique_ptr<Run> run(const std::vector<std::string>& procedure,
                         std::optional<BoundaryReport> boundaries = std::nullopt) {
    return run_text(analysis_test::fixed_program("CONSTR", kStorage, procedure), std::move(boundaries));
}

// "IN-REC.IN-CODE eq A" ("!" after a negated one).
std::string show(const FieldConstraint& c) {
    std::string s = c.field.description().qualified_name() + " " + c.op + " " + platform::join(c.values, ",");
    // The mark is needed because some operators have no opposite: the negation of eq is ne, but a
    // figurative or class constraint keeps its operator and only sets the flag.
    if (c.negated) s += " !";
    return s;
}

// An empty list is shown as "[]". That differs from an arm that is absent, which leaves no text in
// arms() at all, and the expected texts below rely on the difference.
std::string show(const ConstraintList& l) {
    std::vector<std::string> parts;
    for (const FieldConstraint& c : l) parts.push_back(show(c));
    return "[" + platform::join(parts, "; ") + "]";
}

// "THEN=[...] ELSE=[...]" in arm order.
std::string arms(const BranchConstraints& b) {
    std::vector<std::string> parts;
    for (const auto& [id, list] : b.arms) parts.push_back(id + "=" + show(list));
    return platform::join(parts, " ");
}

// The single branch of a run.
const BranchConstraints& only_branch(const Run& r) {
    // A non-void function cannot use the fatal ASSERT macros, so a wrong count is recorded here
    // and an empty static branch is returned in place of a missing one. Otherwise the result
    // refers into the report of `r`, so the caller has to keep the Run alive while it uses the
    // branch.
    EXPECT_EQ(r.report.branches.size(), 1u);
    static const BranchConstraints none("", std::nullopt, std::nullopt);
    return r.report.branches.empty() ? none : r.report.branches.front();
}

// --- records ---------------------------------------------------------------------

TEST(ConstraintRecordsTest, EmptyReportAndDefaults) {
    EXPECT_EQ(platform::write_json(ConstraintReport().to_dict()),
              R"({"branches": [], "sequence_constraints": [], "unsupported": []})");
    auto r = run({"P-MAIN.", "IF IN-CODE = 'A' CONTINUE END-IF."});
    // Refers into the report held by `r`, which therefore has to live as long as `c` is used.
    const FieldConstraint& c = r->report.branches.at(0).arms.find("THEN")->front();
    EXPECT_EQ(platform::write_json(c.to_dict()),
              R"({"field": "IN-REC.IN-CODE", "op": "eq", "values": ["A"], "origin": "IF@25", "negated": false})");
    // Leaves out the last argument to pin its default, then compares with both explicit values:
    // equality must take the negated flag into account.
    FieldConstraint built(c.field, "eq", {"1"}, "X");
    EXPECT_FALSE(built.negated);
    EXPECT_EQ(built, FieldConstraint(c.field, "eq", {"1"}, "X", false));
    EXPECT_NE(built, FieldConstraint(c.field, "eq", {"1"}, "X", true));
    // Immutable: no field and no record can be assigned.
    static_assert(!std::is_copy_assignable_v<FieldConstraint>);
    // The double parentheses make decltype give the type of the expression, an lvalue reference,
    // instead of the declared type. `built` itself is not const, so the refusal to assign has to
    // come from the member.
    static_assert(!std::is_assignable_v<decltype((built.op)), std::string>);
    static_assert(!std::is_copy_assignable_v<SequenceConstraint>);
    SequenceConstraint seq(BoundaryRef{"READ", "IN-FILE", "P-MAIN", 9}, std::nullopt, "PERFORM-UNTIL@7");
    static_assert(!std::is_assignable_v<decltype((seq.origin)), std::string>);
    EXPECT_EQ(platform::write_json(seq.to_dict()),
              R"({"boundary": {"category": "READ", "key": "IN-FILE"}, "length": null, "origin": "PERFORM-UNTIL@7"})");
    // With no procedure and no position the three fields are still written, as null, and the arms
    // stay an empty object rather than null.
    BranchConstraints b("X@?:?", std::nullopt, std::nullopt);
    EXPECT_FALSE(b.column.has_value());
    EXPECT_EQ(platform::write_json(b.to_dict()),
              R"({"branch_id": "X@?:?", "parent_proc": null, "line": null, "column": null, "arms": {}, "unsupported": []})");
    // The third argument has no default: a caller without a position has to say so with a nullopt,
    // as above.
    static_assert(!std::is_constructible_v<BranchConstraints, std::string, std::optional<std::string>>);
}

TEST(ConstraintRecordsTest, BranchIds) {
    struct Case {
        std::optional<std::string> name;
        std::optional<models::SourceLocation> loc;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"MAIN-PARA", models::SourceLocation(42, 12), "MAIN-PARA@42:12"},
        {"MAIN-PARA", std::nullopt, "MAIN-PARA@?:?"},
        {std::nullopt, models::SourceLocation(42, 12), "?@42:12"},
        {"", models::SourceLocation(42, 12), "?@42:12"},
        {"main-para", models::SourceLocation(1, 8), "main-para@1:8"},
    };
    for (const Case& c : cases) EXPECT_EQ(_branch_id(c.name, c.loc), c.id);
}

// The number of variants decides the id: none registers nothing, one uses the plain id, and
// several get "#1", "#2" and so on. The map lists ids in the order of registration, not sorted,
// which the written report depends on.
TEST(ConstraintRecordsTest, ArmsKeepRegistrationOrder) {
    ArmMap m;
    _register_variants(m, "THEN", {});
    EXPECT_TRUE(m.empty());
    auto r = run({"P-MAIN.", "IF IN-CODE = 'A' CONTINUE END-IF."});
    const FieldConstraint& c = r->report.branches.at(0).arms.find("THEN")->front();
    // The outer braces are the alternatives and the inner ones the constraints that hold together:
    // this is one alternative of one constraint. The next call passes three alternatives, hence
    // THEN#1 to THEN#3.
    _register_variants(m, "ELSE", {{c}});
    _register_variants(m, "THEN", {{c}, {c}, {c}});
    EXPECT_EQ(m.ids(), (std::vector<std::string>{"ELSE", "THEN#1", "THEN#2", "THEN#3"}));
    // One alternative of two constraints under an id already present: the list is replaced, so its
    // size becomes 2, while ELSE keeps its first place.
    _register_variants(m, "ELSE", {{c, c}});
    EXPECT_EQ(m.ids(), (std::vector<std::string>{"ELSE", "THEN#1", "THEN#2", "THEN#3"}));
    EXPECT_EQ(m.find("ELSE")->size(), 2u);
}

// --- relational text -------------------------------------------------------------

TEST(RelationalTextTest, Parts) {
    // The text is cut at the first operator, even one inside a literal, which is why 'A=B' =
    // WS-CODE splits after the A. A NOT joins the operator only in front of an equal sign and only
    // as a word of its own: WS-KNOT stays whole, and in "WS-A NOT > 5" the NOT remains in the left
    // part. Blanks around the parts are dropped, but blanks and case within "not =" are kept as
    // written.
    struct Case {
        std::string text, left, op, right;
    };
    const std::vector<Case> cases = {
        {"WS-CODE = 'A'", "WS-CODE", "=", "'A'"},
        {"WS-AMT>=100", "WS-AMT", ">=", "100"},
        {"WS-CODE NOT = SPACES", "WS-CODE", "NOT =", "SPACES"},
        {"WS-CODE NOT=SPACES", "WS-CODE", "NOT=", "SPACES"},
        {"ws-code not = spaces", "ws-code", "not =", "spaces"},
        {"WS-CODE <> 5", "WS-CODE", "<>", "5"},
        {"100 < WS-AMT", "100", "<", "WS-AMT"},
        {"WS-A NOT > 5", "WS-A NOT", ">", "5"},
        {"WS-A IS = 5", "WS-A IS", "=", "5"},
        {"WS-A =", "WS-A", "=", ""},
        {"WS-CODE = 'A=B'", "WS-CODE", "=", "'A=B'"},
        {"'A=B' = WS-CODE", "'A", "=", "B' = WS-CODE"},
        {"WS-KNOT = 5", "WS-KNOT", "=", "5"},
        {"A \n = 5", "A", "=", "5"},
    };
    for (const Case& c : cases) {
        auto m = _match_relational_text(c.text);
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(std::string(m->left), c.left) << c.text;
        EXPECT_EQ(std::string(m->op), c.op) << c.text;
        EXPECT_EQ(std::string(m->right), c.right) << c.text;
    }
    // No operator means no match; a bare name is then left to the identifier test below.
    EXPECT_FALSE(_match_relational_text("WS-EOF"));
    EXPECT_FALSE(_match_relational_text("A\nB = 5"));  // the left part holds no line feed
    EXPECT_FALSE(_match_relational_text("A = 5\nB"));  // nor the right part
    // One word that starts with a letter is taken as a bare name; a qualified name or a leading
    // digit is not.
    EXPECT_TRUE(_is_bare_identifier("WS-EOF"));
    EXPECT_FALSE(_is_bare_identifier("WS-EOF OF WS-FLAGS"));
    EXPECT_FALSE(_is_bare_identifier("1ABC"));
}

// Feeds single texts to the function that SEARCH conditions go through. The program is there only
// for its index; "O" stands in the place of the origin and has to come back either in the
// constraint or at the head of the reason.
TEST(RelationalTextTest, ConstraintsAndReasons) {
    auto r = run({"P-MAIN.", "CONTINUE."});
    struct Case {
        std::string text, result;
    };
    // With the field on the right the operator is mirrored, so "100 < IN-AMT" becomes gt 100. AND
    // and OR make a text unparseable only as words outside a literal: 'A OR B' and ORDER-X are
    // ordinary values. A name that does not resolve is taken as a value when the other side is a
    // field, but two sides that both fail to resolve give a reason. IS and NOT left over in the
    // left part make it unresolvable in the same way.
    const std::vector<Case> cases = {
        {"IN-CODE = 'A'", "IN-REC.IN-CODE eq A"},
        {"IN-AMT>=100", "IN-REC.IN-AMT ge 100"},
        {"IN-CODE NOT = SPACES", "IN-REC.IN-CODE figurative SPACES !"},
        {"IN-CODE NOT=SPACES", "IN-REC.IN-CODE figurative SPACES !"},
        {"in-code not = spaces", "IN-REC.IN-CODE figurative SPACES !"},
        {"IN-CODE <> 5", "IN-REC.IN-CODE ne 5"},
        {"100 < IN-AMT", "IN-REC.IN-AMT gt 100"},
        {"IN-FLAG = 'Y'", "IN-REC.IN-FLAG eq Y"},
        {"IN-YES", "IN-REC.IN-FLAG in_set Y"},
        {"IN-AMT = - 5", "IN-REC.IN-AMT eq -5"},
        {"", "O: SEARCH WHEN has no condition text"},
        {"   ", "O: SEARCH WHEN has no condition text"},
        {"= 5", "O: SEARCH WHEN condition text not structurally parseable in v1: '= 5'"},
        {"NOT WS-EOF", "O: SEARCH WHEN condition text not structurally parseable in v1: 'NOT WS-EOF'"},
        {"WS-EOF OF WS-REC", "O: SEARCH WHEN condition text not structurally parseable in v1: 'WS-EOF OF WS-REC'"},
        {"IN-A IS GREATER THAN 5",
         "O: SEARCH WHEN condition text not structurally parseable in v1: 'IN-A IS GREATER THAN 5'"},
        {"IN-A NOT > 5", "O: unresolvable operand(s) in comparison: 'IN-A NOT' / '5'"},
        {"IN-A IS = 5", "O: unresolvable operand(s) in comparison: 'IN-A IS' / '5'"},
        {"IN-A =", "O: comparison missing operand for field IN-REC.IN-A"},
        {"IN-CODE EQUAL 'A'", "O: SEARCH WHEN condition text not structurally parseable in v1: \"IN-CODE EQUAL 'A'\""},
        {"IN-CODE = 'A' OR 'B'",
         "O: SEARCH WHEN condition text not structurally parseable in v1: \"IN-CODE = 'A' OR 'B'\""},
        {"IN-A = 1 AND IN-B = 2",
         "O: SEARCH WHEN condition text not structurally parseable in v1: 'IN-A = 1 AND IN-B = 2'"},
        {"IN-CODE = 'A OR B'", "IN-REC.IN-CODE eq A OR B"},
        {"IN-CODE = ORDER-X", "IN-REC.IN-CODE eq ORDER-X"},
        {"WS-I = 5", "O: field not boundary-fed: WS-REC.WS-I"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that the count below speaks for this text alone. The contract is
        // one or the other: a constraint with no reason, or no constraint with exactly one reason.
        std::vector<std::string> reasons;
        auto got = _parse_relational_text(c.text, *r->index, {"IN-REC"}, "O", reasons);
        if (got) {
            EXPECT_TRUE(reasons.empty()) << c.text;
            EXPECT_EQ(show(*got), c.result) << c.text;
            EXPECT_EQ(got->origin, "O");
        } else {
            ASSERT_EQ(reasons.size(), 1u) << c.text;
            EXPECT_EQ(reasons[0], c.result) << c.text;
        }
    }
    // 'A=B' = IN-CODE splits inside the literal: neither side resolves.
    std::vector<std::string> reasons;
    // The left piece has lost its closing quote and the right piece holds the field name inside a
    // longer text, so there is nothing to resolve on either side. The reason quotes both pieces in
    // double quotes because they contain single ones.
    EXPECT_FALSE(_parse_relational_text("'A=B' = IN-CODE", *r->index, {"IN-REC"}, "O", reasons));
    EXPECT_EQ(reasons, (std::vector<std::string>{"O: unresolvable operand(s) in comparison: \"'A\" / \"B' = IN-CODE\""}));
}

// --- the walk --------------------------------------------------------------------

std::vector<std::string> branch_lines(const Run& r) {
    // Returns the ids, which hold procedure, line and column, so that one comparison checks both
    // the order of the walk and the position of each branch.
    std::vector<std::string> out;
    for (const BranchConstraints& b : r.report.branches) out.push_back(b.branch_id);
    return out;
}

TEST(ConstraintWalkTest, Order) {
    // Lines: the procedure starts at line 20 (IDENTIFICATION 2, storage 18).
    auto r = run({"P-MAIN.",
                  "IF IN-A = 1",
                  "   IF IN-B = 1 CONTINUE END-IF",
                  "ELSE",
                  "   IF IN-B = 2 CONTINUE END-IF",
                  "END-IF",
                  "IF IN-A = 2 CONTINUE",
                  "ELSE IF IN-A = 3 CONTINUE END-IF",
                  "END-IF",
                  "PERFORM UNTIL IN-A > 5",
                  "   IF IN-B = 3 CONTINUE END-IF",
                  "END-PERFORM",
                  "EVALUATE IN-A",
                  "  WHEN OTHER IF IN-B = 6 CONTINUE END-IF",
                  "  WHEN 1 IF IN-B = 4 CONTINUE END-IF",
                  "END-EVALUATE",
                  "SEARCH IN-KEY",
                  "  AT END IF IN-B = 7 CONTINUE END-IF",
                  "  WHEN IN-KEY (IN-X) = 'A' IF IN-B = 8 CONTINUE END-IF",
                  "END-SEARCH."});
    // Nested IFs first, ELSE IF after its IF, the WHEN bodies before WHEN
    // OTHER, AT END before the SEARCH's WHEN bodies.
    EXPECT_EQ(branch_lines(*r),
              (std::vector<std::string>{"P-MAIN@25:12", "P-MAIN@26:15", "P-MAIN@28:15", "P-MAIN@30:12",
                                        "P-MAIN@31:17", "P-MAIN@34:15", "P-MAIN@36:12", "P-MAIN@38:21",
                                        "P-MAIN@37:25", "P-MAIN@40:12", "P-MAIN@41:21", "P-MAIN@42:39"}));
    // The PERFORM's own reason comes before anything of its body.
    EXPECT_EQ(r->report.unsupported.size(), 1u);
}

// Three places a statement can stand: before any header, directly under a section, and in a
// paragraph. The branch takes the name of the nearest of them, with "PROCEDURE DIVISION" for the
// first. The contained program declares the same IN-REC, so its IF would look fed if the walk
// reached it; its absence from the list shows that the walk stays in the outer program.
TEST(ConstraintWalkTest, UnnamedParagraphsAndContainedPrograms) {
    const std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. OUTER.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01 IN-REC.\n"
        "          05 IN-A PIC 9.\n"
        "       PROCEDURE DIVISION.\n"
        "           IF IN-A = 1 CONTINUE END-IF.\n"
        "       MAIN-SEC SECTION.\n"
        "           IF IN-A = 2 CONTINUE END-IF.\n"
        "       P-ONE.\n"
        "           IF IN-A = 3 CONTINUE END-IF.\n"
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. INNER.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01 IN-REC.\n"
        "          05 IN-A PIC 9.\n"
        "       PROCEDURE DIVISION.\n"
        "           IF IN-A = 4 CONTINUE END-IF.\n"
        "       END PROGRAM INNER.\n"
        "       END PROGRAM OUTER.\n";
    auto r = run_text(text);
    std::vector<std::string> procs;
    // The dash would make a missing name visible in the comparison instead of throwing.
    for (const BranchConstraints& b : r->report.branches) procs.push_back(b.parent_proc.value_or("-"));
    EXPECT_EQ(procs, (std::vector<std::string>{"PROCEDURE DIVISION", "MAIN-SEC", "P-ONE"}));
    EXPECT_EQ(r->report.branches.at(1).branch_id, "MAIN-SEC@10:12");
}

TEST(ConstraintWalkTest, IfWithoutConditionStillWalksItsArms) {
    auto r = run({"P-MAIN.", "CONTINUE."});
    // Only the tree is new; the index and boundaries come from the run above, so IN-A still
    // resolves and is fed.
    models::CobolProgram program("HAND", models::SourceLocation(1, 8));
    auto* division = program.add_division(
        std::make_unique<models::CobolDivision>("PROCEDURE", models::SourceLocation(2, 8)));
    auto* para = division->add_paragraph(std::make_unique<models::CobolParagraph>("P-HAND", models::SourceLocation(3, 8)));
    auto outer = std::make_unique<st::IfStatement>(models::SourceLocation(4, 12));
    for (int line : {5, 6}) {
        auto inner = std::make_unique<st::IfStatement>(models::SourceLocation(line, 15));
        // Has to come before the statement is moved into the outer IF, since `inner` is empty
        // afterwards.
        inner->set_condition(parsers::statements::build_condition_expression({"IN-A", "=", "1"}, *inner->location));
        if (line == 5) outer->add_then_statement(std::move(inner));
        else outer->add_else_statement(std::move(inner));
    }
    para->add_statement(std::move(outer));
    ConstraintReport report = ConstraintExtractor().extract(program, *r->index, r->boundaries);
    std::vector<std::string> ids;
    for (const BranchConstraints& b : report.branches) ids.push_back(b.branch_id);
    EXPECT_EQ(ids, (std::vector<std::string>{"P-HAND@5:15", "P-HAND@6:15"}));
}

// A program without a procedure division yields an empty report, not an error, even when a
// boundary feeds a record that the program does not have.
TEST(ConstraintWalkTest, NoProcedureDivision) {
    auto ast = analysis_test::parse_clean(
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n");
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    ConstraintReport report = ConstraintExtractor().extract(*ast, index, fed_report({"IN-REC"}));
    EXPECT_EQ(platform::write_json(report.to_dict()),
              R"({"branches": [], "sequence_constraints": [], "unsupported": []})");
}

// --- boundary-fed names and flags ---------------------------------------------------

TEST(BoundaryFedTest, NamesAndFields) {
    // The direction decides what a boundary feeds. The OUT boundary gives no record name but still
    // gives the argument marked IN; its argument marked OUT stays out. The BIDIRECTIONAL one
    // counts as incoming and gives its records. Names are put in upper case on the way: "lk-parm"
    // becomes "LK-PARM" and "In-Rec" becomes "IN-REC".
    BoundaryReport report;
    Boundary out;
    out.ref = {"CALL", "SUB", "P", 1};
    out.direction = "OUT";
    out.record_names = {"OUT-REC"};
    out.call_args = {{"lk-parm", "IN", "callee"}, {"WS-LO", "OUT", "mode"}};
    Boundary in;
    in.ref = {"READ", "IN-FILE", "P", 2};
    in.direction = "BIDIRECTIONAL";
    // The dotted name feeds that one field, not its record: WS-LO, also in WS-REC, is expected not
    // to be fed below.
    in.record_names = {"In-Rec", "WS-REC.WS-EOF"};
    report.boundaries = {out, in};
    const FedNames fed = _boundary_fed_names(report);
    EXPECT_EQ(fed, (FedNames{"LK-PARM", "IN-REC", "WS-REC.WS-EOF"}));
    auto r = run({"P-MAIN.", "CONTINUE."});
    EXPECT_TRUE(_is_boundary_fed(*r->index->resolve("IN-CODE"), fed));  // through its record
    EXPECT_TRUE(_is_boundary_fed(*r->index->resolve("LK-PARM"), fed));  // an IN argument of an OUT boundary
    EXPECT_TRUE(_is_boundary_fed(*r->index->resolve("WS-EOF"), fed));   // by its dotted path
    EXPECT_FALSE(_is_boundary_fed(*r->index->resolve("WS-LO"), fed));
    // Fed names are compared as plain record names or dotted paths; the COBOL form with OF is not
    // taken apart, so it matches nothing.
    EXPECT_FALSE(_is_boundary_fed(*r->index->resolve("WS-I"), FedNames{"WS-I OF WS-REC"}));
}

// A flag is a target of a MOVE standing directly in AT END. The MOVE under NOT AT END and the one
// nested in an IF must not count, which is why WS-X is the target of both and has to stay out. One
// MOVE with two targets yields two flags.
TEST(BoundaryFedTest, EofFlags) {
    const std::string head =
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO 'IN'.\n           SELECT B-FILE ASSIGN TO 'B'.\n"
        "       DATA DIVISION.\n       FILE SECTION.\n       FD IN-FILE.\n       01 F-REC PIC X.\n"
        "       FD B-FILE.\n       01 B-REC PIC X.\n";
    const std::string text =
        analysis_test::fixed_program("FLAGS", {"01 WS-EOF PIC X.", "01 WS-DONE PIC X.", "01 WS-X PIC X."},
                                     {"P-MAIN.", "READ IN-FILE AT END MOVE 'Y' TO WS-EOF WS-DONE",
                                      "  NOT AT END MOVE 'N' TO WS-X END-READ",
                                      "READ B-FILE AT END IF WS-X = 'A' MOVE 'Y' TO WS-X END-IF",
                                      "  MOVE 'Y' TO ws-eof END-READ."},
                                     head);
    auto ast = analysis_test::parse_clean(text);
    const EofFlags flags = _collect_eof_flags(*ast);
    EXPECT_EQ(flags.size(), 2u);
    // Maps a flag to its files in the order of the READs. WS-EOF is set for both files, the second
    // time written in lower case, and still ends up under one key.
    EXPECT_EQ(flags.at("WS-EOF"), (std::vector<std::optional<std::string>>{"IN-FILE", "B-FILE"}));
    EXPECT_EQ(flags.at("WS-DONE"), (std::vector<std::optional<std::string>>{"IN-FILE"}));
    EXPECT_FALSE(flags.count("WS-X"));

    BoundaryReport report;
    Boundary open;
    // OPEN and READ share the key IN-FILE, so the lookup below finds the right one only if it goes
    // by category as well.
    open.ref = {"OPEN", "IN-FILE", "P", 1};
    Boundary read;
    read.ref = {"READ", "IN-FILE", "P", 2};
    report.boundaries = {open, read};
    const ReadBoundaries reads = _read_boundaries(report);
    // Compares addresses, not contents: the lookup returns a pointer into report.boundaries. The
    // report therefore has to outlive `reads`, and its vector must not grow in between. A
    // lower-case file name finds the entry too.
    EXPECT_EQ(_find_read_boundary_ref(reads, std::string("in-file")), &report.boundaries[1].ref);
    // A READ whose file is not known, and a file without a READ boundary, both give null rather
    // than some other file's boundary.
    EXPECT_EQ(_find_read_boundary_ref(reads, std::nullopt), nullptr);
    EXPECT_EQ(_find_read_boundary_ref(reads, std::string("B-FILE")), nullptr);
}

// Unlike the walk for branches, which stays in the outer program, the collection of flags goes
// into contained programs as well: the only READ here is in INNER.
TEST(BoundaryFedTest, ContainedProgramReadIsAFlag) {
    const std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OUTER.\n       PROCEDURE DIVISION.\n"
        "           CONTINUE.\n"
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. INNER.\n"
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT C-FILE ASSIGN TO 'C'.\n"
        "       DATA DIVISION.\n       FILE SECTION.\n       FD C-FILE.\n       01 C-REC PIC X.\n"
        "       WORKING-STORAGE SECTION.\n       01 C-EOF PIC X.\n"
        "       PROCEDURE DIVISION.\n           READ C-FILE AT END MOVE 'Y' TO C-EOF END-READ.\n"
        "       END PROGRAM INNER.\n       END PROGRAM OUTER.\n";
    auto ast = analysis_test::parse_clean(text);
    EXPECT_EQ(_collect_eof_flags(*ast).at("C-EOF"), (std::vector<std::optional<std::string>>{"C-FILE"}));
}

// The operands come back as written, from left to right, literals and their quotes included.
// Telling names from values is left to the caller, for whom 'Y' or 5 simply fails to resolve to a
// field. A null condition gives an empty list.
TEST(BoundaryFedTest, ConditionFieldNames) {
    auto r = run({"P-MAIN.", "IF IN-A = 'Y' AND IN-B > 5 CONTINUE END-IF."});
    // The cast to a reference throws if the first statement is not an IF, so a change in parsing
    // fails the test here instead of running on with a null pointer.
    const auto& ifs = dynamic_cast<const st::IfStatement&>(
        *r->ast->procedure_division()->paragraphs().at(0)->statements().at(0));
    EXPECT_EQ(_condition_field_names(ifs.condition.get()), (std::vector<std::string>{"IN-A", "'Y'", "IN-B", "5"}));
    EXPECT_TRUE(_condition_field_names(nullptr).empty());
}

// --- arms --------------------------------------------------------------------------

struct ArmCase {
    std::vector<std::string> statement;
    // The text of arms(): empty when no arm is expected, while an arm without constraints appears
    // as "=[]".
    std::string arms;
    std::vector<std::string> reasons;
};

// Each case: one decision at line 20 of paragraph P-MAIN.
void check_arms(const std::vector<ArmCase>& cases) {
    for (const ArmCase& c : cases) {
        std::vector<std::string> proc = {"P-MAIN."};
        proc.insert(proc.end(), c.statement.begin(), c.statement.end());
        auto r = run(proc);
        const std::string label = platform::join(c.statement, " ");
        // A fatal failure returns from this function only. The remaining cases of the table are
        // skipped, but the calling test goes on.
        ASSERT_EQ(r->report.branches.size(), 1u) << label;
        const BranchConstraints& b = r->report.branches[0];
        EXPECT_EQ(arms(b), c.arms) << label;
        EXPECT_EQ(b.unsupported, c.reasons) << label;
    }
}

// ELSE is the negated condition. Negating an AND gives an OR, so "IN-A = 1 AND IN-B = 2" has one
// THEN but two alternatives, ELSE#1 and ELSE#2, each negating one side. An explicit ELSE changes
// nothing: the arm is there with or without it. Each arm is extracted on its own, so a field that
// is not fed is reported twice, the second time with "/ELSE" in the origin. The sign of a number
// stays part of its value.
TEST(ConstraintArmsTest, If) {
    check_arms({
        {{"IF IN-CODE = 'A' CONTINUE END-IF."},
         "THEN=[IN-REC.IN-CODE eq A] ELSE=[IN-REC.IN-CODE ne A]",
         {}},
        {{"IF IN-A = 1 AND IN-B = 2 CONTINUE ELSE CONTINUE END-IF."},
         "THEN=[IN-REC.IN-A eq 1; IN-REC.IN-B eq 2] ELSE#1=[IN-REC.IN-A ne 1] ELSE#2=[IN-REC.IN-B ne 2]",
         {}},
        {{"IF WS-I = 1 CONTINUE END-IF."},
         "",
         {"IF@25: field not boundary-fed: WS-REC.WS-I", "IF@25/ELSE: field not boundary-fed: WS-REC.WS-I"}},
        {{"IF IN-AMT = -1.5 CONTINUE END-IF."},
         "THEN=[IN-REC.IN-AMT eq -1.5] ELSE=[IN-REC.IN-AMT ne -1.5]",
         {}},
        {{"IF IN-AMT > +5 CONTINUE END-IF."},
         "THEN=[IN-REC.IN-AMT gt +5] ELSE=[IN-REC.IN-AMT le +5]",
         {}},
    });
}

// Arms are numbered by the position of their clause, so one that is not modelled leaves a gap:
// WHEN_1 is followed by WHEN_3. A range gives two constraints in one list, ge 1 and le 5, because
// both must hold. WHEN ANY gives an arm with an empty list, since it asks nothing of the data, and
// does so even when the subject does not resolve.
TEST(ConstraintArmsTest, Evaluate) {
    // The quotes decide between SPACES, a figurative constant, and 'SPACES', a value of six
    // letters. A data name is refused even where a number would fit, because its content is not
    // known from the text: WS-LO THRU 10 is reported by its lower bound. The two-subject form is
    // refused as a whole, before any clause, so its reason has no origin.
    check_arms({
        {{"EVALUATE IN-CODE", "WHEN 'A' CONTINUE", "WHEN 1 THRU 5 CONTINUE", "WHEN ANY CONTINUE",
          "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-CODE eq A] WHEN_2=[IN-REC.IN-CODE ge 1; IN-REC.IN-CODE le 5] WHEN_3=[] WHEN_OTHER=[]",
         {"WHEN OTHER: not modeled because a prior WHEN ANY arm matches every value"}},
        {{"EVALUATE IN-A ALSO IN-B WHEN 1 ALSO 2 CONTINUE END-EVALUATE."},
         "",
         {"multi-subject EVALUATE (ALSO) not supported in v1"}},
        {{"EVALUATE TRUE WHEN IN-YES CONTINUE", "WHEN 5 THRU 9 CONTINUE", "WHEN IN-A = 3 CONTINUE",
          "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-FLAG in_set Y] WHEN_3=[IN-REC.IN-A eq 3] WHEN_OTHER=[]",
         {"EVALUATE@25/WHEN#2: EVALUATE TRUE selector type 'Range' not supported in v1",
          "WHEN OTHER: not modeled because a prior WHEN arm was itself unsupported"}},
        {{"EVALUATE WS-NOPE WHEN 1 CONTINUE WHEN ANY CONTINUE END-EVALUATE."},
         "WHEN_2=[]",
         {"EVALUATE@25/WHEN#1: unresolvable EVALUATE subject: WS-NOPE"}},
        {{"EVALUATE WS-I WHEN 1 CONTINUE END-EVALUATE."},
         "",
         {"EVALUATE@25/WHEN#1: field not boundary-fed: WS-REC.WS-I"}},
        // Figurative constants, data names, NOT and signed numbers.
        {{"EVALUATE IN-CODE WHEN SPACES CONTINUE", "WHEN WS-OTHER CONTINUE", "WHEN WS-LO THRU 10 CONTINUE",
          "WHEN NOT 1 THRU 5 CONTINUE", "WHEN -5 CONTINUE", "WHEN 'SPACES' CONTINUE", "WHEN ZERO THRU 5 CONTINUE",
          "END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-CODE figurative SPACES] WHEN_5=[IN-REC.IN-CODE eq -5] WHEN_6=[IN-REC.IN-CODE eq SPACES]",
         {"EVALUATE@25/WHEN#2: EVALUATE selector value is a data name: WS-OTHER",
          "EVALUATE@25/WHEN#3: EVALUATE selector value is a data name: WS-LO",
          "EVALUATE@25/WHEN#4: WHEN NOT selector not supported in v1",
          "EVALUATE@25/WHEN#7: unsupported relational comparison against figurative constant"}},
        {{"EVALUATE IN-A WHEN IN-A > 1 CONTINUE END-EVALUATE."},
         "",
         {"EVALUATE@25/WHEN#1: compound WHEN condition text not structurally parseable in v1"}},
        {{"EVALUATE IN-A + 1 WHEN 2 CONTINUE END-EVALUATE."},
         "",
         {"EVALUATE@25/WHEN#1: unresolvable EVALUATE subject: IN-A + 1"}},
    });
}

// WHEN OTHER takes what no WHEN clause matching requires: every clause's
// first selector negated, the alternatives of the clauses crossed.
TEST(ConstraintArmsTest, WhenOther) {
    // Each clause adds its negation. A literal has one alternative, a range two: not 1 THRU 5 is
    // below 1 or above 5. Crossing the clauses multiplies them, so a range, a literal and a range
    // give 2 x 1 x 2 = 4 lists. If one clause cannot be negated the arm keeps an empty list and a
    // reason, since a list lacking that clause would admit values which the clause in fact takes.
    check_arms({
        {{"EVALUATE IN-CODE WHEN 'A' CONTINUE", "WHEN 'B' CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-CODE eq A] WHEN_2=[IN-REC.IN-CODE eq B] "
         "WHEN_OTHER=[IN-REC.IN-CODE ne A; IN-REC.IN-CODE ne B]",
         {}},
        // Stacked WHENs are clauses of their own, the last one sharing
        // the body of WHEN OTHER.
        {{"EVALUATE IN-CODE WHEN 'A' WHEN 'B' WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-CODE eq A] WHEN_2=[IN-REC.IN-CODE eq B] "
         "WHEN_OTHER=[IN-REC.IN-CODE ne A; IN-REC.IN-CODE ne B]",
         {}},
        {{"EVALUATE IN-A WHEN 1 THRU 5 CONTINUE WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-A ge 1; IN-REC.IN-A le 5] WHEN_OTHER#1=[IN-REC.IN-A lt 1] WHEN_OTHER#2=[IN-REC.IN-A gt 5]",
         {}},
        // Left-major: the alternatives of the last clause vary first.
        {{"EVALUATE IN-A WHEN 1 THRU 2 CONTINUE", "WHEN 4 CONTINUE", "WHEN 6 THRU 7 CONTINUE",
          "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-A ge 1; IN-REC.IN-A le 2] WHEN_2=[IN-REC.IN-A eq 4] "
         "WHEN_3=[IN-REC.IN-A ge 6; IN-REC.IN-A le 7] "
         "WHEN_OTHER#1=[IN-REC.IN-A lt 1; IN-REC.IN-A ne 4; IN-REC.IN-A lt 6] "
         "WHEN_OTHER#2=[IN-REC.IN-A lt 1; IN-REC.IN-A ne 4; IN-REC.IN-A gt 7] "
         "WHEN_OTHER#3=[IN-REC.IN-A gt 2; IN-REC.IN-A ne 4; IN-REC.IN-A lt 6] "
         "WHEN_OTHER#4=[IN-REC.IN-A gt 2; IN-REC.IN-A ne 4; IN-REC.IN-A gt 7]",
         {}},
        {{"EVALUATE IN-CODE WHEN SPACES CONTINUE", "WHEN -5 CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-CODE figurative SPACES] WHEN_2=[IN-REC.IN-CODE eq -5] "
         "WHEN_OTHER=[IN-REC.IN-CODE figurative SPACES !; IN-REC.IN-CODE ne -5]",
         {}},
        // EVALUATE TRUE: a condition name, a comparison, one with the field
        // on the right (negated before the sides are swapped), a figurative.
        {{"EVALUATE TRUE WHEN IN-YES CONTINUE", "WHEN IN-A = 3 CONTINUE", "WHEN 5 < IN-B CONTINUE",
          "WHEN IN-NAME = SPACES CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-FLAG in_set Y] WHEN_2=[IN-REC.IN-A eq 3] WHEN_3=[IN-REC.IN-B gt 5] "
         "WHEN_4=[IN-REC.IN-NAME figurative SPACES] "
         "WHEN_OTHER=[IN-REC.IN-FLAG not_in_set Y; IN-REC.IN-A ne 3; IN-REC.IN-B le 5; "
         "IN-REC.IN-NAME figurative SPACES !]",
         {}},
        // A WHEN with two selectors under one subject.
        {{"EVALUATE IN-A WHEN 1 ALSO 2 CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-A eq 1] WHEN_OTHER=[]",
         {"WHEN OTHER: not modeled because a prior WHEN clause has more than one selector"}},
        // A clause that is not modelled, even the last one, leaves WHEN
        // OTHER empty.
        {{"EVALUATE IN-A WHEN 1 CONTINUE", "WHEN NOT 2 THRU 3 CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[IN-REC.IN-A eq 1] WHEN_OTHER=[]",
         {"EVALUATE@25/WHEN#2: WHEN NOT selector not supported in v1",
          "WHEN OTHER: not modeled because a prior WHEN arm was itself unsupported"}},
        {{"EVALUATE IN-A WHEN WS-LO CONTINUE", "WHEN 3 CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_2=[IN-REC.IN-A eq 3] WHEN_OTHER=[]",
         {"EVALUATE@25/WHEN#1: EVALUATE selector value is a data name: WS-LO",
          "WHEN OTHER: not modeled because a prior WHEN arm was itself unsupported"}},
        {{"EVALUATE IN-A WHEN ANY CONTINUE", "WHEN 3 CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_1=[] WHEN_2=[IN-REC.IN-A eq 3] WHEN_OTHER=[]",
         {"WHEN OTHER: not modeled because a prior WHEN ANY arm matches every value"}},
        // A subject no boundary feeds: nothing to negate.
        {{"EVALUATE WS-I WHEN 1 CONTINUE", "WHEN OTHER CONTINUE END-EVALUATE."},
         "WHEN_OTHER=[]",
         {"EVALUATE@25/WHEN#1: field not boundary-fed: WS-REC.WS-I",
          "WHEN OTHER: not modeled because a prior WHEN arm was itself unsupported"}},
    });
    // The constraints of WHEN OTHER carry an origin of their own.
    auto r = run({"P-MAIN.", "EVALUATE IN-CODE WHEN 'A' CONTINUE WHEN OTHER CONTINUE END-EVALUATE."});
    // Points into the report of `r`. The lookup gives null for an absent arm, so the pointer is
    // tested before its size.
    const ConstraintList* other = only_branch(*r).arms.find("WHEN_OTHER");
    ASSERT_TRUE(other && other->size() == 1u);
    // The clauses use "/WHEN#1" and so on; the blank and the word OTHER tell this arm's
    // constraints from theirs.
    EXPECT_EQ(other->front().origin, "EVALUATE@25/WHEN OTHER");
}

// Ranges double the alternatives of WHEN OTHER; above the cap it keeps an
// empty list.
TEST(ConstraintArmsTest, WhenOtherCap) {
    // The two sizes lie on either side of the cap of 16: four ranges give 2^4 = 16 alternatives,
    // which are kept, and five give 32, which are dropped altogether rather than cut to the first
    // 16.
    for (std::size_t ranges : {4u, 5u}) {
        std::vector<std::string> proc = {"P-MAIN.", "EVALUATE IN-AMT"};
        // Makes ranges that do not touch, 0 THRU 5, 10 THRU 15 and so on, one clause each.
        for (std::size_t i = 0; i < ranges; ++i)
            proc.push_back("WHEN " + std::to_string(10 * i) + " THRU " + std::to_string(10 * i + 5) + " CONTINUE");
        proc.push_back("WHEN OTHER CONTINUE END-EVALUATE.");
        auto r = run(proc);
        const BranchConstraints& b = only_branch(*r);
        const std::size_t alternatives = std::size_t{1} << ranges;
        SCOPED_TRACE(ranges);
        if (alternatives <= kMaxWhenOtherVariants) {
            // One arm for each clause plus the alternatives, 4 + 16 = 20; above the cap it is the
            // clauses plus the one empty WHEN_OTHER, 5 + 1 = 6.
            EXPECT_EQ(b.arms.size(), ranges + alternatives);
            ASSERT_TRUE(b.arms.contains("WHEN_OTHER#16"));
            // Every alternative takes one bound from each range, so its length is the number of
            // clauses.
            EXPECT_EQ(b.arms.find("WHEN_OTHER#16")->size(), ranges);
            EXPECT_TRUE(b.unsupported.empty());
        } else {
            EXPECT_EQ(b.arms.size(), ranges + 1);
            EXPECT_TRUE(b.arms.find("WHEN_OTHER")->empty());
            EXPECT_EQ(b.unsupported, (std::vector<std::string>{
                                         "WHEN OTHER: not modeled because its negated WHEN arms yield more than 16 "
                                         "alternatives"}));
        }
    }
}

// The negation of one selector, as the table of WHEN OTHER uses it.
TEST(ConstraintArmsTest, NegatedSelectors) {
    // Calls the negation directly, one selector at a time, so that a wrong entry shows without the
    // crossing of several clauses on top.
    auto r = run({"P-MAIN.", "CONTINUE."});
    const FedNames fed = {"IN-REC"};
    struct Case {
        st::WhenSelector selector;
        // Chooses between the two readings of a selector: a value held against the subject IN-A,
        // or, for EVALUATE TRUE, a condition of its own.
        bool true_form;
        std::optional<std::string> alternatives;  // none: not modelled
    };
    // A literal made by the factory does not become figurative by its spelling; the kind has to be
    // set for ZEROS to be read as a constant.
    st::WhenSelector figurative = st::WhenSelector::literal("ZEROS");
    figurative.value_kind = st::WhenSelector::ValueKind::figurative;
    st::WhenSelector not_one = st::WhenSelector::literal("1");
    not_one.negated = true;
    // Two results look alike but differ. For WHEN ANY the expected text is empty: the result is
    // there and holds no alternatives, as no value escapes ANY. A nullopt means that the selector
    // could not be negated. Negating a condition turns its operator round, so NOT = becomes eq,
    // and a literal such as IN-NO under EVALUATE TRUE is read as a condition name.
    const std::vector<Case> cases = {
        {st::WhenSelector::literal("7"), false, "[IN-REC.IN-A ne 7]"},
        {st::WhenSelector::range("2", "4"), false, "[IN-REC.IN-A lt 2] | [IN-REC.IN-A gt 4]"},
        {figurative, false, "[IN-REC.IN-A figurative ZEROS !]"},
        {st::WhenSelector::any(), false, ""},
        {not_one, false, std::nullopt},
        {st::WhenSelector::literal("IN-NO"), true, "[IN-REC.IN-FLAG not_in_set N]"},
        {st::WhenSelector::condition("IN-A >= 3"), true, "[IN-REC.IN-A lt 3]"},
        {st::WhenSelector::condition("IN-A NOT = 3"), true, "[IN-REC.IN-A eq 3]"},
        {st::WhenSelector::condition("IN-YES"), true, "[IN-REC.IN-FLAG not_in_set Y]"},
        {st::WhenSelector::range("2", "4"), true, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reasons;
        const std::optional<Variants> got = _negated_evaluate_selector(
            {c.selector}, std::string(c.true_form ? "TRUE" : "IN-A"), c.true_form, *r->index, fed, "O", reasons);
        const std::string label = platform::write_json(c.selector.to_dict());
        ASSERT_EQ(got.has_value(), c.alternatives.has_value()) << label;
        // No reason with a result, exactly one without: the caller needs the text to explain the
        // empty WHEN OTHER.
        EXPECT_EQ(reasons.size(), got ? 0u : 1u) << label;
        if (!got) continue;
        std::vector<std::string> parts;
        for (const ConstraintList& l : *got) parts.push_back(show(l));
        EXPECT_EQ(platform::join(parts, " | "), *c.alternatives) << label;
    }
}

// AT END is written before the WHENs but registered after them, and its list is empty because it
// stands for no match, which is not turned into constraints. Without an AT END phrase there is no
// such arm, as the second case shows.
TEST(ConstraintArmsTest, Search) {
    check_arms({
        {{"SEARCH IN-KEY AT END CONTINUE", "WHEN IN-CODE = 'A' CONTINUE", "WHEN IN-A > 3 CONTINUE END-SEARCH."},
         "WHEN_1=[IN-REC.IN-CODE eq A] WHEN_2=[IN-REC.IN-A gt 3] AT_END=[]",
         {}},
        {{"SEARCH IN-KEY WHEN WS-I = 1 CONTINUE END-SEARCH."},
         "",
         {"SEARCH@25/WHEN#1: field not boundary-fed: WS-REC.WS-I"}},
    });
    // A SEARCH with nothing to report leaves no branch.
    auto r = run({"P-MAIN.", "PERFORM UNTIL WS-I > 1 CONTINUE END-PERFORM."});
    // The loop in this program tests a field that is not fed. A PERFORM UNTIL adds no branch of
    // its own, so the list stays empty.
    EXPECT_TRUE(r->report.branches.empty());
}

// Calls the extraction with selectors put together by hand. The reasons of the four calls gather
// in one vector, so the comparison at the end also fixes their order.
TEST(ConstraintArmsTest, SelectorsWithoutAStatement) {
    auto r = run({"P-MAIN.", "CONTINUE."});
    std::vector<std::string> reasons;
    EXPECT_FALSE(_extract_evaluate_selector({}, std::string("IN-A"), false, *r->index, {"IN-REC"}, "O", reasons));
    st::WhenSelector odd;
    odd.type = "Weird";
    EXPECT_FALSE(_extract_evaluate_selector({odd}, std::string("IN-A"), false, *r->index, {"IN-REC"}, "O", reasons));
    // Default-built, its type is unset and appears in the reason as None, without the quotes that
    // a type name such as 'Weird' gets.
    st::WhenSelector none;
    EXPECT_FALSE(_extract_evaluate_selector({none}, std::string("IN-A"), false, *r->index, {"IN-REC"}, "O", reasons));
    // The subject is an expression node here and not a name, so even a plain literal has nothing
    // to be compared with.
    EXPECT_FALSE(_extract_evaluate_selector({st::WhenSelector::literal("1")},
                                            std::make_unique<st::CobolExpression>("X", std::nullopt), false,
                                            *r->index, {"IN-REC"}, "O", reasons));
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "O: WHEN clause has no selectors", "O: unrecognized selector type: 'Weird'",
                           "O: unrecognized selector type: None",
                           "O: EVALUATE subject is a computed expression, not a bare field reference"}));
}

// --- PERFORM UNTIL -----------------------------------------------------------------

TEST(PerformUntilTest, Cases) {
    const std::string head =
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO 'IN'.\n"
        "       DATA DIVISION.\n       FILE SECTION.\n       FD IN-FILE.\n       01 F-REC.\n"
        "          05 F-CODE PIC X.\n";
    struct Case {
        std::string until;
        // True when the loop is expected to give one sequence constraint for IN-FILE.
        bool sequence;
        std::vector<std::string> reasons;
    };
    // What matters is that the condition names the flag set at AT END, not how it tests it: 'Y',
    // 'N', lower case, and an OR with an unrelated counter all count. A fed field without a flag
    // gets a reason. A field neither fed nor a flag, or a name that does not resolve, is passed
    // over in silence, because such a loop does not depend on input.
    const std::vector<Case> cases = {
        {"WS-EOF = 'Y'", true, {}},
        {"ws-eof = 'N'", true, {}},
        {"WS-EOF = 'Y' OR WS-I > 100", true, {}},
        {"F-CODE = 'X'", false,
         {"PERFORM-UNTIL@19: condition touches a boundary-fed field but matches no recognized EOF/loop-flag "
          "pattern; not modeled as a sequence constraint in v1"}},
        {"WS-I > 10", false, {}},
        {"WS-NOPE > 10", false, {}},
        {"F-CODE IS KANJI", false,
         {"PERFORM-UNTIL@19: unsupported class condition: KANJI (DBCS/KANJI double-byte tests are out of v1 "
          "scope)"}},
    };
    for (const Case& c : cases) {
        const std::string text = analysis_test::fixed_program(
            "LOOP", {"01 WS-REC.", "   05 WS-EOF PIC X.", "   05 WS-I PIC 9(3)."},
            {"P-MAIN.", "OPEN INPUT IN-FILE", "PERFORM UNTIL " + c.until,
             "   READ IN-FILE AT END MOVE 'Y' TO WS-EOF END-READ", "END-PERFORM."},
            head);
        auto ast = analysis_test::parse_clean(text);
        ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
        // Taken from the program itself, unlike in run(), because the constraint has to point to
        // the READ boundary that the statement inside the loop produces.
        BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*ast, index);
        ConstraintReport report = ConstraintExtractor().extract(*ast, index, boundaries);
        // Fatal, since the first element is read next.
        ASSERT_EQ(report.sequence_constraints.size(), c.sequence ? 1u : 0u) << c.until;
        if (c.sequence) {
            EXPECT_EQ(platform::write_json(report.sequence_constraints[0].to_dict()),
                      R"({"boundary": {"category": "READ", "key": "IN-FILE"}, "length": null, "origin": "PERFORM-UNTIL@19"})");
        }
        EXPECT_EQ(report.unsupported, c.reasons) << c.until;
    }
}

// Calls the loop extraction directly, to reach states that are awkward to get from source text: a
// condition without a tree, flags and boundaries that do not agree, and an empty set of fed names.
TEST(PerformUntilTest, NoDecompositionAndTwoLoops) {
    auto r = run({"P-MAIN.", "CONTINUE."});
    st::PerformStatement p(models::SourceLocation(7, 12));
    p.set_perform_type("UNTIL");
    auto wrapper = std::make_unique<st::CobolExpression>("UNTIL", models::SourceLocation(7, 12));
    // The condition is given as a single text with no comparison node under it. It reads like a
    // flag test, but the text is not parsed here, so the result is a reason.
    wrapper->operands.push_back("WS-EOF = 'Y'");
    p.set_until_condition(std::move(wrapper));
    ConstraintReport report;
    ConstraintExtractor::_extract_perform_until(p, "P", *r->index, {"IN-REC"}, {}, {}, report);
    EXPECT_EQ(report.unsupported,
              (std::vector<std::string>{"PERFORM-UNTIL@7: condition has no structural decomposition available"}));

    const EofFlags flags = {{"WS-EOF", {std::string("IN-FILE")}}};
    // No record is fed, yet the READ boundary on IN-FILE is there. That is enough: a flag needs
    // the boundary, not its fields. `reads` points into `b`, so `b` has to stay alive for the
    // calls below.
    BoundaryReport b = fed_report({});
    const ReadBoundaries reads = _read_boundaries(b);
    auto twice = run({"P-MAIN.", "PERFORM UNTIL WS-EOF = 'Y' CONTINUE END-PERFORM",
                      "PERFORM UNTIL WS-EOF = 'Y' CONTINUE END-PERFORM."});
    ConstraintReport two;
    for (const auto* node : twice->ast->procedure_division()->paragraphs().at(0)->statements())
        ConstraintExtractor::_extract_perform_until(dynamic_cast<const st::PerformStatement&>(*node), "P-MAIN",
                                                    *twice->index, {}, flags, reads, two);
    // Two loops on the same flag give two constraints; they are not merged, as each loop has its
    // own origin.
    EXPECT_EQ(two.sequence_constraints.size(), 2u);
    // A first file without a READ boundary stops the flag, even when a later file has one.
    const EofFlags first_missing = {{"WS-EOF", {std::string("OTHER"), std::string("IN-FILE")}}};
    // OTHER stands first in the list and has no READ boundary. The search ends there, so the
    // IN-FILE behind it is not tried.
    ConstraintReport none;
    ConstraintExtractor::_extract_perform_until(
        dynamic_cast<const st::PerformStatement&>(*twice->ast->procedure_division()->paragraphs().at(0)->statements().at(0)),
        "P-MAIN", *twice->index, {}, first_missing, reads, none);
    EXPECT_TRUE(none.sequence_constraints.empty());
}

// --- variants and comparisons ------------------------------------------------------

// The THEN and ELSE arms of `IF condition`.
void check_if(const std::string& condition, const std::string& want_arms, const std::vector<std::string>& reasons = {}) {
    // Both arms come from the one condition, so each call checks it together with its negation. An
    // empty `want_arms` means that neither could be modelled.
    check_arms({{{"IF " + condition + " CONTINUE END-IF."}, want_arms, reasons}});
}

TEST(ConditionVariantsTest, Cases) {
    // An AND crosses the alternatives of its sides, 2 x 2 = 4, with the right side varying first.
    // Negated, the AND becomes an OR and each OR an AND, which leaves two alternatives of two
    // constraints each.
    check_if("(IN-A = 1 OR IN-A = 2) AND (IN-B = 3 OR IN-B = 4)",
             "THEN#1=[IN-REC.IN-A eq 1; IN-REC.IN-B eq 3] THEN#2=[IN-REC.IN-A eq 1; IN-REC.IN-B eq 4] "
             "THEN#3=[IN-REC.IN-A eq 2; IN-REC.IN-B eq 3] THEN#4=[IN-REC.IN-A eq 2; IN-REC.IN-B eq 4] "
             "ELSE#1=[IN-REC.IN-A ne 1; IN-REC.IN-A ne 2] ELSE#2=[IN-REC.IN-B ne 3; IN-REC.IN-B ne 4]");
    // The simplest form of the same rule: OR adds alternatives, one for each side, and its
    // negation puts both negated sides into a single list.
    check_if("IN-A = 1 OR IN-B = 2",
             "THEN#1=[IN-REC.IN-A eq 1] THEN#2=[IN-REC.IN-B eq 2] ELSE=[IN-REC.IN-A ne 1; IN-REC.IN-B ne 2]");
    check_if("IN-A NOT = 1", "THEN=[IN-REC.IN-A ne 1] ELSE=[IN-REC.IN-A eq 1]");
    // The field is put on the left and the operator mirrored. For ELSE the negation comes out as
    // le 1, the opposite of the mirrored gt 1.
    check_if("1 < IN-A", "THEN=[IN-REC.IN-A gt 1] ELSE=[IN-REC.IN-A le 1]");
    check_if("5 < IN-A", "THEN=[IN-REC.IN-A gt 5] ELSE=[IN-REC.IN-A le 5]");
    check_if("IN-CODE = SPACES",
             "THEN=[IN-REC.IN-CODE figurative SPACES] ELSE=[IN-REC.IN-CODE figurative SPACES !]");
    check_if("IN-CODE NOT = LOW-VALUE",
             "THEN=[IN-REC.IN-CODE figurative LOW-VALUE !] ELSE=[IN-REC.IN-CODE figurative LOW-VALUE]");
    // Figurative constants are modelled for equality and inequality only; an ordering against ZERO
    // has no constraint form and is reported for both arms. The digit 0, in the next case, is an
    // ordinary number and is ordered as usual.
    check_if("IN-A > ZERO", "",
             {"IF@25: unsupported relational comparison against figurative constant",
              "IF@25/ELSE: unsupported relational comparison against figurative constant"});
    check_if("IN-A > 0", "THEN=[IN-REC.IN-A gt 0] ELSE=[IN-REC.IN-A le 0]");
    check_if("IN-CODE = 'SPACES'", "THEN=[IN-REC.IN-CODE eq SPACES] ELSE=[IN-REC.IN-CODE ne SPACES]");
    // The outer quotes go, but a doubled quote within the literal stays doubled: the value is the
    // source text, not the characters it stands for.
    check_if("IN-NAME = 'IT''S'", "THEN=[IN-REC.IN-NAME eq IT''S] ELSE=[IN-REC.IN-NAME ne IT''S]");
    // Both names resolve, so neither can serve as the value, and a constraint holds only one
    // field.
    check_if("IN-A = WS-I", "",
             {"IF@25: comparison between two resolved fields not supported in v1: IN-REC.IN-A vs WS-REC.WS-I",
              "IF@25/ELSE: comparison between two resolved fields not supported in v1: IN-REC.IN-A vs WS-REC.WS-I"});
    // An unknown name opposite a known field is taken as its value; when both sides are unknown,
    // as in the next case, there is no field to constrain and a reason is given.
    check_if("IN-A = WS-NOPE", "THEN=[IN-REC.IN-A eq WS-NOPE] ELSE=[IN-REC.IN-A ne WS-NOPE]");
    check_if("X-1 = Y-1", "",
             {"IF@25: unresolvable operand(s) in comparison: 'X-1' / 'Y-1'",
              "IF@25/ELSE: unresolvable operand(s) in comparison: 'X-1' / 'Y-1'"});
    // An AND with one side not modelled drops it; an OR keeps the other side.
    check_if("IN-A = 1 AND WS-I = 2", "ELSE=[IN-REC.IN-A ne 1]",
             {"IF@25: field not boundary-fed: WS-REC.WS-I", "IF@25/ELSE: field not boundary-fed: WS-REC.WS-I"});
    // THEN keeps the side that could be modelled, as that alternative is true on its own. ELSE
    // would need both sides negated at once, so with one missing it is dropped. For the AND above
    // it is the other way round.
    check_if("IN-A = 1 OR WS-I = 2", "THEN=[IN-REC.IN-A eq 1]",
             {"IF@25: field not boundary-fed: WS-REC.WS-I", "IF@25/ELSE: field not boundary-fed: WS-REC.WS-I"});
    // A NOT in front of a whole comparison stays as text in the parsed condition, so no operand is
    // available and the text itself is quoted in the reason.
    check_if("NOT IN-A = 1", "",
             {"IF@25: unparseable condition text: NOT IN-A = 1", "IF@25/ELSE: unparseable condition text: NOT IN-A = 1"});
}

TEST(ConditionVariantsTest, TreesTheParserDoesNotMake) {
    // Each tree is passed to the extraction by itself, and the shared vector of reasons is
    // compared once at the end. None of them may throw or give an alternative: an unusable node
    // results in an empty list and one reason.
    auto r = run({"P-MAIN.", "CONTINUE."});
    std::vector<std::string> reasons;
    EXPECT_TRUE(_extract_expr(nullptr, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    st::LogicalExpression odd("XOR", std::nullopt);
    EXPECT_TRUE(_extract_expr(&odd, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    st::ArithmeticExpression sum("+", std::nullopt);
    EXPECT_TRUE(_extract_expr(&sum, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    st::ConditionalExpression leaf("EQUAL", std::nullopt);
    // A node as the left operand is reported as not being a plain value. The same node on the
    // right, built next, counts as a missing operand, because by then the field on the left has
    // been resolved and can be named.
    leaf.set_left_operand(std::make_unique<st::ArithmeticExpression>("+", std::nullopt));
    leaf.set_right_operand(std::string("1"));
    EXPECT_TRUE(_extract_expr(&leaf, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    st::ConditionalExpression right_node("EQUAL", std::nullopt);
    right_node.set_left_operand(std::string("IN-A"));
    right_node.set_right_operand(std::make_unique<st::ArithmeticExpression>("+", std::nullopt));
    EXPECT_TRUE(_extract_expr(&right_node, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    st::ConditionalExpression raw("COMPARISON", std::nullopt);
    // The reason prefers this stored source text; the node after it has none and falls back to its
    // operator, COMPARISON.
    raw.set_metadata("raw_condition", "A = B + 1");
    EXPECT_TRUE(_extract_expr(&raw, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    st::ConditionalExpression bare("COMPARISON", std::nullopt);
    EXPECT_TRUE(_extract_expr(&bare, false, *r->index, {"IN-REC"}, "O", reasons).empty());
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "O: missing condition expression", "O: unsupported logical operator: XOR",
                           "O: unsupported expression node: ArithmeticExpression",
                           "O: comparison operand is not a plain value",
                           "O: comparison missing operand for field IN-REC.IN-A",
                           "O: unparseable condition text: A = B + 1", "O: unparseable condition text: COMPARISON"}));
    // Blanks around the literal go first, then one matching pair of quotes. A prefixed literal
    // does not begin with a quote, and a single quote mark has no partner, so both are returned
    // unchanged.
    EXPECT_EQ(_strip_outer_quotes(" 'A' "), "A");
    EXPECT_EQ(_strip_outer_quotes("X'41'"), "X'41'");
    EXPECT_EQ(_strip_outer_quotes("'"), "'");
    // The name is trimmed and put in upper case before it is looked up. ALL is not accepted as a
    // constant by itself.
    EXPECT_EQ(_figurative_name(" high-values "), std::optional<std::string>("HIGH-VALUES"));
    EXPECT_EQ(_figurative_name("ALL"), std::nullopt);
    // Only a number with a sign is taken, and the blanks after the sign are removed: "- 5" becomes
    // "-5". An unsigned 5 gives nothing, as it needs no joining.
    EXPECT_EQ(_signed_number("- 5"), std::optional<std::string>("-5"));
    EXPECT_EQ(_signed_number("+  1.5"), std::optional<std::string>("+1.5"));
    EXPECT_EQ(_signed_number("-X"), std::nullopt);
    EXPECT_EQ(_signed_number("5"), std::nullopt);
}

// --- class, sign and condition names ----------------------------------------------

TEST(ClassSignConditionTest, Cases) {
    // The class operators have no opposite, so ELSE repeats the constraint with the negated flag
    // set. IS NOT starts from the negated form, and its ELSE clears the flag again.
    check_if("IN-CODE IS NUMERIC",
             "THEN=[IN-REC.IN-CODE class_numeric NUMERIC] ELSE=[IN-REC.IN-CODE class_numeric NUMERIC !]");
    check_if("IN-CODE IS NOT NUMERIC",
             "THEN=[IN-REC.IN-CODE class_numeric NUMERIC !] ELSE=[IN-REC.IN-CODE class_numeric NUMERIC]");
    check_if("IN-CODE IS ALPHABETIC-LOWER",
             "THEN=[IN-REC.IN-CODE class_alphabetic ALPHABETIC-LOWER] "
             "ELSE=[IN-REC.IN-CODE class_alphabetic ALPHABETIC-LOWER !]");
    // Sign tests become comparisons with 0 and then follow the usual opposites: POSITIVE is gt 0
    // and its ELSE le 0, while NOT NEGATIVE starts at ge 0 and turns into lt 0.
    check_if("IN-AMT IS POSITIVE", "THEN=[IN-REC.IN-AMT gt 0] ELSE=[IN-REC.IN-AMT le 0]");
    check_if("IN-AMT IS NOT NEGATIVE", "THEN=[IN-REC.IN-AMT ge 0] ELSE=[IN-REC.IN-AMT lt 0]");
    check_if("IN-AMT IS NOT ZERO", "THEN=[IN-REC.IN-AMT ne 0] ELSE=[IN-REC.IN-AMT eq 0]");
    check_if("IN-CODE IS DBCS", "",
             {"IF@25: unsupported class condition: DBCS (DBCS/KANJI double-byte tests are out of v1 scope)",
              "IF@25/ELSE: unsupported class condition: DBCS (DBCS/KANJI double-byte tests are out of v1 scope)"});
    check_if("IN-CODE IS KANJI", "",
             {"IF@25: unsupported class condition: KANJI (DBCS/KANJI double-byte tests are out of v1 scope)",
              "IF@25/ELSE: unsupported class condition: KANJI (DBCS/KANJI double-byte tests are out of v1 scope)"});
    // The operand is resolved before the class is looked at, so an unknown field is reported as
    // such and not as an unsupported class.
    check_if("WS-NOPE IS KANJI", "",
             {"IF@25: unresolvable operand: WS-NOPE", "IF@25/ELSE: unresolvable operand: WS-NOPE"});
    // A condition name stands for its own values only.
    check_if("IN-YES", "THEN=[IN-REC.IN-FLAG in_set Y] ELSE=[IN-REC.IN-FLAG not_in_set Y]");
    check_if("IN-NO", "THEN=[IN-REC.IN-FLAG in_set N] ELSE=[IN-REC.IN-FLAG not_in_set N]");
    // A bare name has to be a condition name. An ordinary field resolves but has no values to test
    // for, so it gets a reason of its own.
    check_if("IN-CODE", "",
             {"IF@25: bare condition name resolves to a non-condition field: IN-REC.IN-CODE",
              "IF@25/ELSE: bare condition name resolves to a non-condition field: IN-REC.IN-CODE"});
    // The condition name is traced to the field it belongs to, and that field must be fed; hence
    // the reason names WS-EOF and not WS-AT-END.
    check_if("WS-AT-END", "",
             {"IF@25: field not boundary-fed: WS-REC.WS-EOF", "IF@25/ELSE: field not boundary-fed: WS-REC.WS-EOF"});
    auto r = run({"P-MAIN.", "CONTINUE."});
    std::vector<std::string> reasons;
    // An operand of blanks counts as missing. The two calls after the next one separate an empty
    // condition name, also missing, from an unknown one, which is quoted in the reason with its
    // blanks, as the double blank in the expected text shows.
    st::ConditionalExpression blank("IS NUMERIC", std::nullopt);
    blank.set_left_operand(std::string("  "));
    EXPECT_FALSE(_extract_comparison(blank, false, *r->index, {"IN-REC"}, "O", reasons));
    EXPECT_FALSE(_extract_condition_name_value("", false, *r->index, {"IN-REC"}, "O", reasons));
    EXPECT_FALSE(_extract_condition_name_value(" NOPE ", false, *r->index, {"IN-REC"}, "O", reasons));
    EXPECT_EQ(reasons, (std::vector<std::string>{"O: class/sign condition missing operand",
                                                 "O: condition-name test missing operand",
                                                 "O: unresolvable operand:  NOPE "}));
}

// --- the fixture -------------------------------------------------------------------

TEST(ConstraintFixtureTest, GoldenDocument) {
    // The index brings its own tree here, so both steps read the program through index.ast() and
    // the index has to stay alive throughout. Boundaries are those found in the fixture, not a
    // hand-made feed.
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(kDir + "constraints.cbl");
    BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*index.ast(), index);
    ConstraintReport report = ConstraintExtractor().extract(*index.ast(), index, boundaries);
    // The whole document is compared as text, so any change of wording, order or indentation in
    // the report calls for a new golden document. The added newline is the one that ends the
    // stored file.
    analysis_test::expect_golden(platform::write_json(report.to_dict(), 2) + "\n", kDir + "constraints.json");
}

// --- bad input ---------------------------------------------------------------------

// `n` comparisons of fed fields joined by `joiner`.
std::string chain(std::size_t n, const std::string& joiner) {
    // The values run from 0 to 9 and start again, so each fits the one digit of IN-A however long
    // the chain gets. The joiner goes before every comparison but the first; n = 0 gives an empty
    // text.
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) s += " " + joiner + " ";
        s += "IN-A = " + std::to_string(i % 10);
    }
    return s;
}

// A program whose one paragraph holds `body`, split into lines of about 60 characters.
std::unique_ptr<Run> run_long(const std::string& body) {
    // The body is cut at blanks only and put together again with single ones. A literal with
    // blanks inside could therefore be changed or split over two lines; the callers use none.
    std::vector<std::string> lines = {"P-MAIN."};
    std::string line;
    for (std::string_view word : platform::split_ws(body)) {
        // Tested before the word is added, and the joining blank comes on top: a line of 50
        // characters takes a word of 5 and ends at 56. From column 12 that stays within column 72,
        // where the program text of the fixed format ends.
        if (line.size() + word.size() > 55) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    // The loop pushes a line only when the next word does not fit, so the last one is still
    // waiting here.
    if (!line.empty()) lines.push_back(line);
    return run(lines);
}

// Starts with the colon because the tests put the origin, "IF@25" or "IF@25/ELSE", directly in
// front.
constexpr std::string_view kCapReason = ": condition yields more than 256 alternatives; only the first 256 are modeled";

// Ten thousand alternatives for THEN are cut to 256, while ELSE is a single list of all ten
// thousand negated comparisons, hence 257 arms. The cap counts alternatives, not the length of a
// list, so only THEN is reported. A chain this long also shows that the depth of the condition is
// no limit.
TEST(ConstraintBadInputTest, TenThousandOrs) {
    auto r = run_long("IF " + chain(10000, "OR") + " CONTINUE END-IF.");
    const BranchConstraints& b = only_branch(*r);
    EXPECT_EQ(b.arms.size(), 257u);
    EXPECT_TRUE(b.arms.contains("THEN#256"));
    EXPECT_FALSE(b.arms.contains("THEN#257"));
    EXPECT_EQ(b.arms.find("ELSE")->size(), 10000u);
    EXPECT_EQ(b.unsupported, (std::vector<std::string>{"IF@25" + std::string(kCapReason)}));
}

// Short text, huge product: 2^20 is over a million alternatives of 20 constraints each. The
// extraction has to stop at the cap instead of building them all and cutting afterwards. What is
// kept must still be whole, which the 20 constraints of THEN#1 check.
TEST(ConstraintBadInputTest, AndOfTwentyOrs) {
    std::string cond;
    for (int i = 0; i < 20; ++i) cond += std::string(i ? " AND " : "") + "(IN-A = 1 OR IN-B = 2)";
    auto r = run_long("IF " + cond + " CONTINUE END-IF.");
    const BranchConstraints& b = only_branch(*r);
    EXPECT_TRUE(b.arms.contains("THEN#256"));
    EXPECT_FALSE(b.arms.contains("THEN#257"));
    EXPECT_EQ(b.arms.find("THEN#1")->size(), 20u);
    // The first alternatives in left-major order: the last OR varies first.
    EXPECT_EQ(show(b.arms.find("THEN#2")->back()), "IN-REC.IN-B eq 2");
    EXPECT_EQ(show(b.arms.find("THEN#2")->front()), "IN-REC.IN-A eq 1");
    // Negated, the condition is an OR of 20 parts, each with two constraints, so ELSE stays well
    // below the cap and adds no reason.
    EXPECT_EQ(b.arms.find("ELSE#1")->size(), 2u);
    EXPECT_EQ(b.unsupported, (std::vector<std::string>{"IF@25" + std::string(kCapReason)}));
}

// The reverse of the long OR: THEN is one list of 5000 constraints and is kept in full, and the
// negation yields 5000 alternatives, cut to 256. The reason therefore carries the origin of ELSE.
TEST(ConstraintBadInputTest, FiveThousandAnds) {
    auto r = run_long("IF " + chain(5000, "AND") + " CONTINUE END-IF.");
    const BranchConstraints& b = only_branch(*r);
    EXPECT_EQ(b.arms.find("THEN")->size(), 5000u);
    EXPECT_TRUE(b.arms.contains("ELSE#256"));
    EXPECT_FALSE(b.arms.contains("ELSE#257"));
    EXPECT_EQ(b.unsupported, (std::vector<std::string>{"IF@25/ELSE" + std::string(kCapReason)}));
}

// Depth and width in turn: nested IFs as the parser delivers them, a far deeper chain built by
// hand, and an EVALUATE with ten thousand clauses.
TEST(ConstraintBadInputTest, DeepIfAndWideEvaluate) {
    // The parser takes IF nested just under its limit of 1,000 statements.
    std::string deep;
    for (int i = 0; i < 990; ++i) deep += "IF IN-A = 1 ";
    deep += "CONTINUE";
    for (int i = 0; i < 990; ++i) deep += " END-IF";
    auto r = run_long(deep + ".");
    EXPECT_EQ(r->report.branches.size(), 990u);
    // A tree built 10,000 deep walks on a flat stack too.
    {
        models::CobolParagraph para("P-DEEP", models::SourceLocation(1, 8));
        auto top = std::make_unique<st::IfStatement>(models::SourceLocation(2, 12));
        // Follows the innermost IF without owning it. Each add_then_statement hands over the new
        // statement and returns a pointer to it, so the chain grows at its end without recursion.
        st::IfStatement* at = top.get();
        for (int i = 0; i < 10000; ++i) {
            at->set_condition(parsers::statements::build_condition_expression({"IN-A", "=", "1"}, models::SourceLocation(2, 12)));
            // The last statement gets a condition but no child, which makes exactly 10,000 IFs,
            // the top one included.
            if (i + 1 < 10000)
                at = static_cast<st::IfStatement*>(at->add_then_statement(
                    std::make_unique<st::IfStatement>(models::SourceLocation(3 + i, 12))));
        }
        para.add_statement(std::move(top));
        std::size_t seen = 0;
        // The visitor is called for every statement found. A separate report for each call keeps
        // the count simple, and the cast to a reference throws should anything but an IF turn up.
        _walk_list("P-DEEP", para.statements(), [&](const std::string& proc, const st::CobolStatement& s) {
            EXPECT_EQ(proc, "P-DEEP");
            ConstraintReport one;
            ConstraintExtractor::_extract_if(dynamic_cast<const st::IfStatement&>(s), proc, *r->index, {"IN-REC"}, one);
            seen += one.branches.size();
        });
        EXPECT_EQ(seen, 10000u);
    }
    std::string wide = "EVALUATE IN-A";
    for (int i = 0; i < 10000; ++i) wide += " WHEN " + std::to_string(i) + " CONTINUE";
    auto w = run_long(wide + " END-EVALUATE.");
    const BranchConstraints& b = only_branch(*w);
    // Clauses are not capped as alternatives are: each literal is an arm of its own, numbered from
    // 1, so WHEN 9999 is WHEN_10000.
    EXPECT_EQ(b.arms.size(), 10000u);
    EXPECT_TRUE(b.arms.contains("WHEN_10000"));
}

// Ten thousand literals give WHEN OTHER one conjunction of ten thousand
// constraints, at the cost of the clauses.
TEST(ConstraintBadInputTest, WideEvaluateWithOther) {
    // A literal has a single negation, so the product over all clauses stays at 1 and the cap on
    // alternatives is not reached. The list itself grows with the clauses.
    std::string wide = "EVALUATE IN-NAME";
    for (int i = 0; i < 10000; ++i) wide += " WHEN '" + std::to_string(i) + "' CONTINUE";
    const auto start = std::chrono::steady_clock::now();
    auto w = run_long(wide + " WHEN OTHER CONTINUE END-EVALUATE.");
    // Covers parsing, indexing and extraction together. The limit is wide enough for a slow
    // machine but not for work that copies the growing list once for each clause.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    const BranchConstraints& b = only_branch(*w);
    // The ten thousand clauses and one WHEN_OTHER without a number, as there is only one
    // alternative. Its last constraint is that of the last clause, so the order of the clauses is
    // kept.
    EXPECT_EQ(b.arms.size(), 10001u);
    ASSERT_TRUE(b.arms.contains("WHEN_OTHER"));
    EXPECT_EQ(b.arms.find("WHEN_OTHER")->size(), 10000u);
    EXPECT_EQ(show(b.arms.find("WHEN_OTHER")->back()), "IN-REC.IN-NAME ne 9999");
}

TEST(ConstraintBadInputTest, LongSearchTexts) {
    // Texts of 100,000 characters, mostly a long run of one character, are the worst case for a
    // match that starts again at each position. Each of them has to be decided within half a
    // second, whether it ends in a constraint or a reason.
    auto r = run({"P-MAIN.", "CONTINUE."});
    struct Case {
        std::string text;
        bool constraint;
    };
    const std::vector<Case> cases = {
        {std::string(100000, 'A') + " = 1", false},                    // unresolvable
        {"'" + std::string(100000, ' ') + "' = IN-A", true},           // a blank literal
        {"IN-A" + std::string(100000, ' '), false},                     // no condition name
        {std::string(100000, ' ') + "X", false},                        // not parseable
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> reasons;
        // The blanks between the quotes are a value, so that text gives a constraint. IN-A
        // followed by blanks is trimmed to a bare name, which is a field and not a condition name,
        // and gives a reason.
        EXPECT_EQ(_parse_relational_text(c.text, *r->index, {"IN-REC"}, "O", reasons).has_value(), c.constraint);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 0.5);
        EXPECT_EQ(reasons.size(), c.constraint ? 0u : 1u);
    }
    // The blanks before the operator stay in the left part.
    auto m = _match_relational_text(std::string("'") + std::string(100000, ' ') + "' = IN-A");
    ASSERT_TRUE(m);
    // The two quotes and the 100,000 blanks between them; the single blank in front of the
    // operator is not part of it.
    EXPECT_EQ(m->left.size(), 100002u);
}

}  // namespace
}  // namespace trellan::analysis
