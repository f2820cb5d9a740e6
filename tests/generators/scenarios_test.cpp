/*
 * Checks the scenario planner, which turns extracted branch constraints, the program flow report
 * and the I/O boundaries into named scenarios plus one coverage outcome per branch arm. The
 * helpers at the top build small reports in memory, and outcome_texts flattens the outcomes to
 * strings so that a test can compare content and order at once. Branches and flow nodes meet by
 * line and column, so a test that wants labels or extra arms must give both the same position.
 * Some tests run ScenarioPlanner::plan from end to end; others call single steps directly: solving
 * an arm, naming it, merging candidates, and adding the fixed families.
 */
#include "generators/scenarios.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "models/data_item.h"

namespace trellan::generators {
namespace {

using analysis::Boundary;
using analysis::BoundaryRef;
using records::FieldCategory;
using records::FieldSpec;
using records::ResolvedField;

// Field descriptions with stable addresses, all under one record.
class Fields {
public:
    Fields() : record_("REC", 1, models::SourceLocation(1, 8)) {}

    // The size is one position per digit and a sign adds nothing: three integer digits with two
    // decimals give size 5, signed or not.
    const FieldSpec& numeric(const std::string& name, std::int64_t digits, std::int64_t decimals = 0,
                             bool is_signed = false) {
        FieldSpec& f = add(name);
        f.category = FieldCategory::NUMERIC;
        f.integer_digits = digits;
        f.decimal_digits = decimals;
        f.is_signed = is_signed;
        f.size = digits + decimals;
        return f;
    }
    // Leaves the category at its default, which is how BoundaryValues gets a constrained field
    // that yields no minimum or maximum scenario.
    const FieldSpec& text(const std::string& name, std::int64_t size = 3) {
        FieldSpec& f = add(name);
        f.size = size;
        return f;
    }
    // The origin resurfaces in the reason for an unsolvable arm, so tests that leave the default
    // expect "from IF@1" in that text.
    FieldConstraint c(const FieldSpec& f, std::string op, std::vector<std::string> values,
                      std::string origin = "IF@1") {
        return FieldConstraint(ResolvedField(f, "working_storage", record_), std::move(op), std::move(values),
                               std::move(origin));
    }

private:
    // The path makes the qualified name "REC." plus the field's name, and the expected witnesses
    // are keyed by it, as in "REC.N".
    FieldSpec& add(const std::string& name) {
        FieldSpec& f = specs_.emplace_back();
        f.name = name;
        f.path = {"REC", name};
        f.column = name;
        return f;
    }
    // A deque keeps references to its elements valid when more are added at the end. Tests hold
    // the references returned by numeric() and text() while adding further fields, and a vector
    // would leave them dangling once it reallocates.
    std::deque<FieldSpec> specs_;
    models::CobolDataItem record_;
};

BranchConstraints branch(const std::string& proc, std::optional<std::int64_t> line,
                         std::optional<std::int64_t> column) {
    const std::string pos = line ? std::to_string(*line) + ":" + std::to_string(column.value_or(0)) : "?:?";
    return BranchConstraints(proc + "@" + pos, proc, line, column);
}

// The report owns the node through a unique_ptr, so the returned reference survives later calls
// that grow the vector, but not the report itself. Each arm uses its type as its id too, so two
// WHEN arms of one node differ only in label and place.
BranchNode& flow_node(ProgramFlowReport& report, std::int64_t line, std::int64_t column,
                      const std::vector<std::pair<std::string, std::string>>& arms) {
    auto node = std::make_unique<BranchNode>("n" + std::to_string(report.branch_nodes.size()), "IF", "P",
                                             models::SourceLocation(line, column), "C");
    for (const auto& [type, label] : arms) node->arms.push_back(std::make_unique<BranchArm>(type, type, label));
    report.branch_nodes.push_back(std::move(node));
    return *report.branch_nodes.back();
}

// Procedure and line are fixed, so two calls with equal arguments describe the same boundary
// twice; the family tests use this to see what duplicates do.
Boundary boundary(std::string category, std::string key, std::string direction,
                  std::vector<std::string> handlers = {}, std::optional<std::string> status = std::nullopt) {
    Boundary b;
    b.ref = BoundaryRef{std::move(category), std::move(key), "P", 1};
    b.direction = std::move(direction);
    b.handlers = std::move(handlers);
    b.status_field = std::move(status);
    return b;
}

// Renders each outcome as key and status, then the scenario it merged into and the reason where
// present, for example "LIVE@40:12/THEN#2 merged into LIVE: is one".
std::vector<std::string> outcome_texts(const ScenarioCoverage& cov) {
    std::vector<std::string> out;
    for (const ArmOutcome& o : cov.details)
        out.push_back(o.arm_key + " " + o.status + (o.merged_into ? " into " + *o.merged_into : "") +
                      (o.reason ? " (" + *o.reason + ")" : ""));
    return out;
}

// Coverage must account for each arm exactly once: the three counters add up to the total, and the
// total equals the number of detail entries.
void expect_identity(const ScenarioPlan& plan) {
    const ScenarioCoverage& c = plan.coverage;
    EXPECT_EQ(c.targeted + c.merged + c.missed, c.total_arms);
    EXPECT_EQ(c.total_arms, static_cast<std::int64_t>(c.details.size()));
}

// --- records and documents ---------------------------------------------------------

TEST(ScenarioRecords, DocumentsHaveEveryKey) {
    // An unset optional is written as null instead of being left out, so readers of the document
    // can rely on a fixed set of keys in a fixed order.
    EXPECT_EQ(ArmOutcome({"P@1:1/THEN", std::nullopt, "targeted"}).to_dict().dump(),
              R"({"arm_key":"P@1:1/THEN","parent_proc":null,"status":"targeted","merged_into":null,"reason":null})");
    EXPECT_EQ(ScenarioCoverage{}.to_dict().dump(),
              R"({"total_arms":0,"targeted":0,"merged":0,"missed":0,"details":[]})");
    EXPECT_EQ(ScenarioPlan{}.to_dict().dump(),
              R"({"scenarios":[],"coverage":{"total_arms":0,"targeted":0,"merged":0,"missed":0,"details":[]}})");
    PlannedScenario family{"empty input", "i"};
    EXPECT_EQ(family.to_dict().dump(),
              R"({"name":"empty input","intent":"i","field_constraints":{},"witnesses":{},)"
              R"("sequence_constraints":[],"status_overrides":{},"arm_keys":[]})");
}

TEST(ScenarioRecords, NoContainerShared) {
    PlannedScenario a{"a", "i"}, b{"b", "i"};
    a.witnesses.set("X", "1");
    EXPECT_TRUE(b.witnesses.empty());
    // The document is a snapshot: the witness and arm key added to the scenario after this call
    // must not show up in it, so one witness and no arm keys are expected.
    platform::Json doc = a.to_dict();
    a.witnesses.set("Y", "2");
    a.arm_keys.push_back("k");
    EXPECT_EQ(doc["witnesses"].size(), 1u);
    EXPECT_TRUE(doc["arm_keys"].empty());
    ScenarioPlan p, q;
    p.coverage.details.push_back({"k", std::nullopt, "missed"});
    EXPECT_TRUE(q.coverage.details.empty());
}

// --- the driver --------------------------------------------------------------------

TEST(ScenarioPlan, EmptyReportInBothModes) {
    const ConstraintReport none;
    const ProgramFlowReport flow;
    BoundaryReport boundaries;
    boundaries.boundaries.push_back(boundary("READ", "IN-FILE", "IN"));
    const ScenarioPlan branches = ScenarioPlanner().plan(none, flow, boundaries);
    EXPECT_EQ(branches.to_dict(), ScenarioPlan{}.to_dict());
    // Only mode "all" adds the fixed families. This input can give just one of them: a READ
    // boundary without handlers has no error status, and no constraint means no boundary values.
    // The family scenario targets no arm, so the arm total stays 0.
    const ScenarioPlan all = ScenarioPlanner().plan(none, flow, boundaries, "all");
    ASSERT_EQ(all.scenarios.size(), 1u);
    EXPECT_EQ(all.scenarios[0].name, "empty input");
    EXPECT_EQ(all.coverage.total_arms, 0);
    // Another mode string behaves like the default here and adds no family.
    EXPECT_EQ(ScenarioPlanner().plan(none, flow, boundaries, "happy").scenarios.size(), 0u);
}

TEST(ScenarioPlan, UnreachableUnsatisfiableAndMissingArms) {
    Fields f;
    const FieldSpec& t = f.text("T");
    const FieldSpec& n = f.numeric("N", 2);
    ConstraintReport report;
    // Main-Para is unreachable as MAIN-PARA; the flow report also shows ELSE.
    BranchConstraints dead = branch("Main-Para", 10, 12);
    dead.arms.set("THEN", {f.c(t, "eq", {"A"})});
    report.branches.push_back(std::move(dead));
    // An unnamed paragraph's branch filed under its unreachable section.
    BranchConstraints sec = branch("SEC-A", 20, 12);
    // No flow node is placed at 20:12, so this branch reports just the arm it carries, unlike the
    // one at 10:12, which gains an ELSE.
    sec.arms.set("THEN", {f.c(t, "eq", {"A"})});
    report.branches.push_back(std::move(sec));
    // Unsatisfiable THEN; WHEN-like gaps on an IF: ELSE missing with its reason.
    BranchConstraints live = branch("LIVE", 30, 12);
    // T cannot equal both A and B, so the arm is missed, and the reason names the field and the
    // constraint that emptied its domain.
    live.arms.set("THEN", {f.c(t, "eq", {"A"}), f.c(t, "eq", {"B"})});
    // The ELSE arm comes only from the flow node. The note ending in "/ELSE" explains it better
    // than the general one, so it is chosen although it stands second.
    live.unsupported = {"IF@30: first reason", "IF@30/ELSE: else reason"};
    report.branches.push_back(std::move(live));
    // THEN#1 and THEN#2 stand for the flow report's THEN.
    BranchConstraints ors = branch("LIVE", 40, 12);
    // The two variants touch different fields, N and T, so one scenario can hold both: the first
    // is targeted, the second merged, and the witnesses are joined.
    ors.arms.set("THEN#1", {f.c(n, "eq", {"1"})});
    ors.arms.set("THEN#2", {f.c(t, "eq", {"B"})});
    report.branches.push_back(std::move(ors));

    ProgramFlowReport flow;
    flow.unreachable_nodes = {"MAIN-PARA", "SEC-A"};
    flow_node(flow, 10, 12, {{"THEN", "x"}, {"ELSE", "y"}});
    flow_node(flow, 30, 12, {{"THEN", "x"}, {"ELSE", "y"}});
    flow_node(flow, 40, 12, {{"THEN", "is one"}});
    const ScenarioPlan plan = ScenarioPlanner().plan(report, flow, BoundaryReport{});
    // Missed arms are listed ahead of the solved ones. Since THEN#1 and THEN#2 both cover the flow
    // node's THEN, no extra missed entry appears for 40:12. The counts are 5 missed, 1 targeted
    // and 1 merged, 7 in all.
    EXPECT_EQ(outcome_texts(plan.coverage),
              (std::vector<std::string>{
                  "Main-Para@10:12/THEN missed (unreachable)",
                  "Main-Para@10:12/ELSE missed (unreachable)",
                  "SEC-A@20:12/THEN missed (unreachable)",
                  "LIVE@30:12/THEN missed (unsatisfiable: REC.T: empty domain after applying eq from IF@1)",
                  "LIVE@30:12/ELSE missed (IF@30/ELSE: else reason)",
                  "LIVE@40:12/THEN#1 targeted",
                  "LIVE@40:12/THEN#2 merged into LIVE: is one",
              }));
    EXPECT_EQ(plan.coverage.details[0].parent_proc, "Main-Para");
    expect_identity(plan);
    ASSERT_EQ(plan.scenarios.size(), 1u);
    EXPECT_EQ(plan.scenarios[0].to_dict()["witnesses"].dump(), R"({"REC.N":"1","REC.T":"B"})");
}

TEST(ScenarioPlan, PositionsNamesAndOrder) {
    Fields f;
    const FieldSpec& x = f.text("X");
    ConstraintReport report;
    BranchConstraints nowhere("P@?:?", std::string("P"), std::nullopt, std::nullopt);
    nowhere.arms.set("THEN", {f.c(x, "eq", {"A"})});
    report.branches.push_back(std::move(nowhere));
    BranchConstraints ev = branch("EV", 5, 12);
    ev.arms.set("WHEN_1", {f.c(x, "eq", {"1"})});
    ev.arms.set("WHEN_2", {f.c(x, "eq", {"2"})});
    ev.arms.set("WHEN_10", {f.c(x, "eq", {"10"})});
    // An arm with no constraints still gets a scenario of its own; it just has no field
    // constraints.
    ev.arms.set("WHEN_OTHER", {});
    // Only WHEN_3 has a note of its own. The other missing arms fall back to the first note in the
    // list, the one for number 12, even though the number is not theirs.
    ev.unsupported = {"EVALUATE@5/WHEN#12: twelve", "EVALUATE@5/WHEN#3: three"};
    report.branches.push_back(std::move(ev));
    ProgramFlowReport flow;
    flow_node(flow, 5, 12, {{"THEN", "stale"}});  // replaced by the later node at the position
    std::vector<std::pair<std::string, std::string>> arms;
    // The flow node has ten numbered WHENs while the constraints cover 1, 2 and 10, so WHEN_3 to
    // WHEN_9 are the seven arms that must be reported as missing.
    for (int i = 1; i <= 10; ++i) arms.emplace_back("WHEN", "when " + std::to_string(i));
    arms.emplace_back("WHEN_OTHER", "other");
    flow_node(flow, 5, 12, arms);
    const ScenarioPlan plan = ScenarioPlanner().plan(report, flow, BoundaryReport{});
    std::vector<std::string> expected;
    for (int i : {3, 4, 5, 6, 7, 8, 9})
        expected.push_back("EV@5:12/WHEN_" + std::to_string(i) + " missed (" +
                           (i == 3 ? "EVALUATE@5/WHEN#3: three" : "EVALUATE@5/WHEN#12: twelve") + ")");
    // Arm ids are compared as text, so WHEN_10 comes before WHEN_2.
    expected.insert(expected.end(), {"P@?:?/THEN targeted", "EV@5:12/WHEN_1 targeted", "EV@5:12/WHEN_10 targeted",
                                     "EV@5:12/WHEN_2 targeted", "EV@5:12/WHEN_OTHER targeted"});
    EXPECT_EQ(outcome_texts(plan.coverage), expected);
    // Nothing merges here: the WHEN arms belong to one branch, the arm of P uses the same field X
    // as they do, and WHEN_OTHER has no constraints.
    ASSERT_EQ(plan.scenarios.size(), 5u);
    EXPECT_EQ(plan.scenarios[0].name, "P: condition at line None is true");
    EXPECT_EQ(plan.scenarios[1].name, "EV: when 1");
    EXPECT_EQ(plan.scenarios[4].name, "EV: other");
    EXPECT_TRUE(plan.scenarios[4].field_constraints.empty());
    EXPECT_EQ(plan.scenarios[1].intent, "targets branch arm EV@5:12/WHEN_1");
    expect_identity(plan);

    BranchConstraints b = branch("P", 42, 8);
    EXPECT_EQ(_sort_key(b, "THEN"), "0000000042:0000000008:THEN");
    EXPECT_EQ(_sort_key(BranchConstraints("P@?:?", std::nullopt, std::nullopt), "ELSE"),
              "0000000000:0000000000:ELSE");
}

// All arms belong to one branch, so none may merge and each ends as its own scenario. That makes
// this the costly case for a merge that compares every arm with every earlier scenario; the
// generous time limit is there to catch quadratic growth.
TEST(ScenarioPlan, TenThousandWhensInLinearTime) {
    Fields f;
    // Five digits are needed because the values run up to 10000.
    const FieldSpec& x = f.numeric("X", 5);
    ConstraintReport report;
    BranchConstraints ev = branch("EV", 5, 12);
    for (int i = 1; i <= 10000; ++i) ev.arms.set("WHEN_" + std::to_string(i), {f.c(x, "eq", {std::to_string(i)})});
    report.branches.push_back(std::move(ev));
    const auto start = std::chrono::steady_clock::now();
    const ScenarioPlan plan = ScenarioPlanner().plan(report, ProgramFlowReport{}, BoundaryReport{});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(plan.coverage.total_arms, 10000);
    EXPECT_EQ(plan.coverage.targeted, 10000);
    // Text order again: WHEN_1, WHEN_10, WHEN_100, WHEN_1000, WHEN_10000, then WHEN_1001, which
    // puts WHEN_10000 at index 4.
    EXPECT_EQ(plan.coverage.details[1].arm_key, "EV@5:12/WHEN_10");
    EXPECT_EQ(plan.coverage.details[4].arm_key, "EV@5:12/WHEN_10000");
    EXPECT_EQ(plan.coverage.details[5].arm_key, "EV@5:12/WHEN_1001");
}

// --- arm identity and solving ------------------------------------------------------

TEST(ScenarioArms, BaseIdsAndArmTypes) {
    // The id is cut at its first "#", so "A#1#2" gives "A" and an id that starts with "#" gives an
    // empty base.
    EXPECT_EQ(_base_arm_id("THEN#2"), "THEN");
    EXPECT_EQ(_base_arm_id("WHEN_12#3"), "WHEN_12");
    EXPECT_EQ(_base_arm_id("ELSE"), "ELSE");
    EXPECT_EQ(_base_arm_id("#1"), "");
    EXPECT_EQ(_base_arm_id("A#1#2"), "A");
    ProgramFlowReport flow;
    // WHEN arms are numbered by counting WHENs only. The ODD arm between them gets no entry and
    // uses up no number, so "b" is WHEN_2 and the map has three entries.
    const BranchNode& ev = flow_node(flow, 1, 1, {{"WHEN", "a"}, {"ODD", "z"}, {"WHEN", "b"}, {"WHEN_OTHER", "c"}});
    const auto map = _arm_type_map(ev);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("WHEN_1")->label, "a");
    EXPECT_EQ(map.at("WHEN_2")->label, "b");
    EXPECT_EQ(map.at("WHEN_OTHER")->label, "c");
    // When a type other than WHEN repeats, the later arm replaces the earlier one in the map.
    const BranchNode& twice = flow_node(flow, 2, 1, {{"THEN", "first"}, {"THEN", "second"}, {"ELSE", "e"}});
    EXPECT_EQ(_arm_type_map(twice).at("THEN")->label, "second");
    EXPECT_EQ(_arm_type_map(twice).size(), 2u);
    EXPECT_TRUE(_arm_type_map(flow_node(flow, 3, 1, {})).empty());
}

TEST(ScenarioArms, SolveArmInFieldOrder) {
    Fields f;
    const FieldSpec& a = f.numeric("A", 2);
    const FieldSpec& b = f.text("B");
    const auto [none, no_reason] = _solve_arm({});
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(no_reason);
    // Constraints are gathered per field even when another field stands between them, and fields
    // keep the order of their first appearance: A combines gt 10 with ne 55, and B follows it.
    const auto [w, r] = _solve_arm({f.c(a, "gt", {"10"}), f.c(b, "eq", {"Q"}), f.c(a, "ne", {"55"})});
    EXPECT_FALSE(r);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w.begin()->first, "REC.A");
    EXPECT_EQ(*w.find("REC.A"), "56");  // 11..99 middle 55, excluded
    // One unsolvable field fails the whole arm. A alone could be 5, yet no witness is returned,
    // and the reason names B with the origin of the constraint that left nothing, IF@9.
    const auto [w2, r2] = _solve_arm({f.c(a, "eq", {"5"}), f.c(b, "eq", {"P"}), f.c(b, "ne", {"P"}, "IF@9")});
    EXPECT_TRUE(w2.empty());
    EXPECT_EQ(r2, "REC.B: empty domain after applying ne from IF@9");
}

// Names fall back to wording built from the arm id when no flow arm is given. For THEN and ELSE
// the variant suffix is dropped, while other ids are printed whole, so "WHEN_3#2" keeps its
// suffix.
TEST(ScenarioArms, NamesAndMissingArmReasons) {
    BranchConstraints b = branch("2000-MAIN", 57, 12);
    EXPECT_EQ(_scenario_name(b, "THEN", nullptr), "2000-MAIN: condition at line 57 is true");
    EXPECT_EQ(_scenario_name(b, "THEN#2", nullptr), "2000-MAIN: condition at line 57 is true");
    EXPECT_EQ(_scenario_name(b, "ELSE", nullptr), "2000-MAIN: condition at line 57 is false");
    EXPECT_EQ(_scenario_name(b, "WHEN_3#2", nullptr), "2000-MAIN: WHEN_3#2 at line 57");
    EXPECT_EQ(_scenario_name(b, "AT_END", nullptr), "2000-MAIN: AT_END at line 57");
    // The label of a flow arm replaces the whole text about the condition and its line; only the
    // procedure prefix stays.
    const BranchArm arm("a", "THEN", "X > 1");
    EXPECT_EQ(_scenario_name(b, "THEN", &arm), "2000-MAIN: X > 1");
    BranchConstraints anon("@1:1", std::string(""), 1, 1);
    EXPECT_EQ(_scenario_name(anon, "ELSE", nullptr), "?: condition at line 1 is false");

    EXPECT_EQ(_reason_for_missing_arm(b, "THEN"), "no constraints extracted for this arm");
    // WHEN#10 stands before WHEN#1 on purpose: a lookup for WHEN_1 that accepted any note
    // containing "WHEN#1" would wrongly return "ten". Arms without a note of their own, such as
    // WHEN_7, get the first note in the list.
    b.unsupported = {"IF@57: a", "EVALUATE@57/WHEN#10: ten", "IF@57/ELSE: e", "EVALUATE@57/WHEN#1: one"};
    EXPECT_EQ(_reason_for_missing_arm(b, "ELSE"), "IF@57/ELSE: e");
    EXPECT_EQ(_reason_for_missing_arm(b, "THEN"), "IF@57: a");
    EXPECT_EQ(_reason_for_missing_arm(b, "WHEN_OTHER"), "IF@57: a");
    EXPECT_EQ(_reason_for_missing_arm(b, "WHEN_1"), "EVALUATE@57/WHEN#1: one");
    EXPECT_EQ(_reason_for_missing_arm(b, "WHEN_10"), "EVALUATE@57/WHEN#10: ten");
    EXPECT_EQ(_reason_for_missing_arm(b, "WHEN_7"), "IF@57: a");
    b.unsupported = {"x", "y"};
    EXPECT_EQ(_reason_for_missing_arm(b, "ELSE"), "x");
}

// --- merging -----------------------------------------------------------------------

class ScenarioMerge : public ::testing::Test {
protected:
    // Every listed field gets the same constraint, equal to 1, so what decides a merge in these
    // tests is which fields are touched and which branch the key names, not differing values.
    Candidate cand(const std::string& arm_key, const std::vector<const FieldSpec*>& layout_fields) {
        PlannedScenario s{"S " + arm_key, "targets branch arm " + arm_key};
        for (const FieldSpec* layout_field : layout_fields) {
            s.field_constraints.set(layout_field->qualified_name(), {fields.c(*layout_field, "eq", {"1"})});
            s.witnesses.set(layout_field->qualified_name(), "1");
        }
        s.arm_keys.push_back(arm_key);
        return {"", std::move(s)};
    }
    // Merges the candidates and returns the outcomes as text. The scenarios go to out when it is
    // given, replacing what it held, so one vector can serve several calls. The counters in cov
    // stay 0, since outcome_texts reads only the details.
    std::vector<std::string> run(std::vector<Candidate> cs, std::vector<PlannedScenario>* out = nullptr) {
        auto [scenarios, outcomes] = _merge_candidates(std::move(cs));
        ScenarioCoverage cov;
        cov.details = outcomes;
        if (out) *out = std::move(scenarios);
        return outcome_texts(cov);
    }
    // Must be declared before x, y and z: members are initialised in declaration order, and their
    // initialisers call into this object.
    Fields fields;
    const FieldSpec& x = fields.text("X");
    const FieldSpec& y = fields.text("Y");
    const FieldSpec& z = fields.text("Z");
};

TEST_F(ScenarioMerge, FirstCompatibleScenarioWins) {
    std::vector<PlannedScenario> out;
    EXPECT_TRUE(run({}).empty());
    // B fits into A's scenario because Y is still free there. C needs X, which A already uses, and
    // opens a new scenario even though both want the value 1.
    EXPECT_EQ(run({cand("A@1:1/THEN", {&x}), cand("B@2:1/THEN", {&y}), cand("C@3:1/THEN", {&x})}, &out),
              (std::vector<std::string>{"A@1:1/THEN targeted", "B@2:1/THEN merged into S A@1:1/THEN",
                                        "C@3:1/THEN targeted"}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].intent, "targets 2 branch arms: A@1:1/THEN, B@2:1/THEN");
    // Y is free in both scenarios, and the earlier one takes C.
    EXPECT_EQ(run({cand("A@1:1/THEN", {&x}), cand("B@2:1/THEN", {&x}), cand("C@3:1/THEN", {&y})}),
              (std::vector<std::string>{"A@1:1/THEN targeted", "B@2:1/THEN targeted",
                                        "C@3:1/THEN merged into S A@1:1/THEN"}));
    // The merged scenario keeps the name of its first arm, while its intent is rewritten to count
    // and list all the arms it holds.
    run({cand("A@1:1/THEN", {&x}), cand("B@2:1/THEN", {&y}), cand("C@3:1/THEN", {&z})}, &out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].intent, "targets 3 branch arms: A@1:1/THEN, B@2:1/THEN, C@3:1/THEN");
    EXPECT_EQ(out[0].witnesses.size(), 3u);
}

// An arm without constraints touches no field and so would clash with nothing. It must neither
// join a scenario nor take in other arms; in the second call C goes to B's scenario.
TEST_F(ScenarioMerge, ZeroConstraintArmsStandAlone) {
    EXPECT_EQ(run({cand("A@1:1/WHEN_OTHER", {}), cand("B@2:1/THEN", {&x})}),
              (std::vector<std::string>{"A@1:1/WHEN_OTHER targeted", "B@2:1/THEN targeted"}));
    EXPECT_EQ(run({cand("B@2:1/THEN", {&x}), cand("A@1:1/WHEN_OTHER", {}), cand("C@3:1/THEN", {&y})}),
              (std::vector<std::string>{"B@2:1/THEN targeted", "A@1:1/WHEN_OTHER targeted",
                                        "C@3:1/THEN merged into S B@2:1/THEN"}));
}

// Arms of one branch exclude each other at run time, so they stay apart even when their fields
// differ; variants of the same arm are exempt. A variant gets no preference for its sibling:
// THEN#2 goes to the first scenario with Y free, G's, rather than to the one THEN#1 opened.
TEST_F(ScenarioMerge, ArmsOfOneBranch) {
    // OR variants of one arm fold together; other arms of the branch never do.
    EXPECT_EQ(run({cand("A@1:1/THEN#1", {&x}), cand("A@1:1/THEN#2", {&y})}),
              (std::vector<std::string>{"A@1:1/THEN#1 targeted", "A@1:1/THEN#2 merged into S A@1:1/THEN#1"}));
    EXPECT_EQ(run({cand("E@1:1/WHEN_1", {&x}), cand("E@1:1/WHEN_2", {&y})}),
              (std::vector<std::string>{"E@1:1/WHEN_1 targeted", "E@1:1/WHEN_2 targeted"}));
    // WHEN_2 skips the scenario holding WHEN_1 and joins the next one.
    EXPECT_EQ(run({cand("E@1:1/WHEN_1", {&x}), cand("F@2:1/THEN", {&x}), cand("E@1:1/WHEN_2", {&y})}),
              (std::vector<std::string>{"E@1:1/WHEN_1 targeted", "F@2:1/THEN targeted",
                                        "E@1:1/WHEN_2 merged into S F@2:1/THEN"}));
    // A variant joins the scenario of its sibling before a later free one.
    EXPECT_EQ(run({cand("G@9:1/THEN", {&x}), cand("A@1:1/THEN#1", {&x}), cand("A@1:1/THEN#2", {&y})}),
              (std::vector<std::string>{"G@9:1/THEN targeted", "A@1:1/THEN#1 targeted",
                                        "A@1:1/THEN#2 merged into S G@9:1/THEN"}));
}

// The procedure is the text in front of "@". A key without "@" is returned whole, and a key that
// begins with it has no parent. The candidates have no constraints, so each one stays separate and
// gives its own outcome.
TEST_F(ScenarioMerge, ParentProcedureFromTheArmKey) {
    auto [s1, o1] = _merge_candidates({cand("NOAT/THEN", {}), cand("@1:1/THEN", {}), cand("P-1@1:1/THEN", {})});
    ASSERT_EQ(o1.size(), 3u);
    EXPECT_EQ(o1[0].parent_proc, "NOAT/THEN");
    EXPECT_EQ(o1[1].parent_proc, std::nullopt);
    EXPECT_EQ(o1[2].parent_proc, "P-1");
}

TEST_F(ScenarioMerge, CompatibleAndSequenceLengths) {
    // Builds a scenario that touches one field and expects the given record counts from a READ
    // boundary; the key tells boundaries apart.
    auto with_seq = [&](const FieldSpec& f, std::vector<std::optional<std::int64_t>> lengths, std::string key = "F") {
        PlannedScenario s = cand("A@1:1/THEN", {&f}).second;
        for (auto l : lengths) s.sequence_constraints.emplace_back(BoundaryRef{"READ", key, "P", 1}, l, "o");
        return s;
    };
    // Sharing a field is enough to clash, although the lengths agree.
    EXPECT_FALSE(_compatible(with_seq(x, {3}), with_seq(x, {3})));
    EXPECT_TRUE(_compatible(with_seq(x, {3}), with_seq(y, {3})));
    // One file cannot hold both 3 and 2 records in the same run, so different lengths for one
    // boundary clash; for two different keys they do not.
    EXPECT_FALSE(_compatible(with_seq(x, {3}), with_seq(y, {2})));
    EXPECT_TRUE(_compatible(with_seq(x, {std::nullopt}), with_seq(y, {std::nullopt})));
    // An unset length matches only another unset one. It is not the same as 0, which means that
    // the boundary is empty.
    EXPECT_FALSE(_compatible(with_seq(x, {std::nullopt}), with_seq(y, {0})));
    EXPECT_TRUE(_compatible(with_seq(x, {3}, "F"), with_seq(y, {2}, "G")));
    // With two lengths for the same boundary, the later one counts.
    EXPECT_EQ(_sequence_boundaries(with_seq(x, {3, 5})).at("READ:F"), 5);
    EXPECT_EQ(_touched_fields(with_seq(x, {})), std::unordered_set<std::string>{"REC.X"});
}

// Two opposite loads for the search for a free scenario. With 500 fields in rotation, each
// scenario takes one arm per field, so 20000 arms fill 20000 / 500 = 40 scenarios. With a single
// field nothing merges, and comparing each arm with all earlier scenarios would take about 200
// million checks.
TEST_F(ScenarioMerge, ManyFieldsAndOneFieldStayFast) {
    std::vector<const FieldSpec*> layout_fields;
    for (int i = 0; i < 500; ++i) layout_fields.push_back(&fields.text("F" + std::to_string(i)));
    std::vector<Candidate> many, one;
    for (int i = 0; i < 20000; ++i) {
        many.push_back(cand("P" + std::to_string(i) + "@1:1/THEN", {layout_fields[static_cast<std::size_t>(i % 500)]}));
        one.push_back(cand("Q" + std::to_string(i) + "@1:1/THEN", {&x}));
    }
    const auto start = std::chrono::steady_clock::now();
    auto [s1, o1] = _merge_candidates(std::move(many));
    auto [s2, o2] = _merge_candidates(std::move(one));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(s1.size(), 40u);
    EXPECT_EQ(s2.size(), 20000u);
}

// --- families ----------------------------------------------------------------------

TEST(ScenarioFamilies, NamesIntentsStatusesAndOrder) {
    // Without boundaries there is neither an empty input scenario nor any error status.
    BoundaryReport r;
    EXPECT_FALSE(_empty_input_scenario(r));
    EXPECT_TRUE(_error_status_scenarios(r).empty());
    r.boundaries = {
        boundary("READ", "IN-FILE", "IN"),
        boundary("READ", "IN-FILE", "IN"),
        boundary("SQL", "CUST", "IN"),
        boundary("SQL", "CUST", "IN"),
        boundary("CALL", "SUBPROG", "IN", {"ON_EXCEPTION"}),
        boundary("DYNCALL", "WS-PROG", "OUT", {"ON_EXCEPTION"}),
        boundary("OPEN", "MASTER", "OUT", {"INVALID_KEY"}, "WS-STAT"),
        boundary("OPEN", "NOSTAT", "IN"),
        boundary("WRITE", "OUT-REC", "OUT", {"INVALID_KEY"}),
    };
    // An empty READ is expressed as a sequence of length 0, an empty SQL boundary as status 100.
    // Sequence constraints form a list, so the doubled READ appears twice; status overrides are
    // keyed by boundary, so the doubled SQL entry appears once.
    const std::optional<PlannedScenario> empty = _empty_input_scenario(r);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->to_dict().dump(),
              R"j({"name":"empty input","intent":"every IN boundary is empty on its first read (EOF / SQLCODE 100)",)j"
              R"("field_constraints":{},"witnesses":{},"sequence_constraints":[)"
              R"({"boundary":{"category":"READ","key":"IN-FILE"},"length":0,"origin":"empty-input-family"},)"
              R"({"boundary":{"category":"READ","key":"IN-FILE"},"length":0,"origin":"empty-input-family"}],)"
              R"("status_overrides":{"SQL:CUST":"100"},"arm_keys":[]})");
    // An error scenario needs something in the boundary to trigger it: CALL with ON_EXCEPTION
    // gives 12, an INVALID_KEY handler gives 23, and OPEN with a status field gives 35. MASTER has
    // both of the latter and yields two scenarios. OPEN NOSTAT has neither and yields none, and
    // nor does DYNCALL despite its handler.
    std::vector<std::string> got;
    for (const PlannedScenario& s : _error_status_scenarios(r))
        got.push_back(s.name + " | " + s.intent + " | " + s.status_overrides.begin()->first + "=" +
                      s.status_overrides.begin()->second);
    EXPECT_EQ(got, (std::vector<std::string>{
                       "error status: CALL SUBPROG ON EXCEPTION | CALL SUBPROG cannot be loaded (ON EXCEPTION) | "
                       "CALL:SUBPROG=12",
                       "error status: OPEN MASTER INVALID KEY | OPEN MASTER fails with an INVALID KEY status the "
                       "program declares a handler for | OPEN:MASTER=23",
                       "error status: OPEN MASTER not found | OPEN MASTER fails with FILE STATUS 35 | OPEN:MASTER=35",
                       "error status: WRITE OUT-REC INVALID KEY | WRITE OUT-REC fails with an INVALID KEY status the "
                       "program declares a handler for | WRITE:OUT-REC=23",
                   }));
    // Only OUT boundaries: no empty input, error statuses still.
    BoundaryReport out_only;
    // CALL X has direction IN but does not count as input that can be empty, and without
    // ON_EXCEPTION it adds no error scenario, so only WRITE contributes.
    out_only.boundaries = {boundary("WRITE", "OUT-REC", "OUT", {"INVALID_KEY"}), boundary("CALL", "X", "IN")};
    EXPECT_FALSE(_empty_input_scenario(out_only));
    EXPECT_EQ(_error_status_scenarios(out_only).size(), 1u);

    Fields f;
    ConstraintReport cr;
    BranchConstraints b = branch("P", 1, 1);
    // One numeric constraint is needed for the minimum and maximum scenarios to appear; they close
    // the list, after empty input and the error statuses.
    b.arms.set("THEN", {f.c(f.numeric("N", 3), "eq", {"1"})});
    cr.branches.push_back(std::move(b));
    std::vector<std::string> names;
    for (const PlannedScenario& s : _fixed_families(cr, r)) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"empty input", "error status: CALL SUBPROG ON EXCEPTION",
                                               "error status: OPEN MASTER INVALID KEY",
                                               "error status: OPEN MASTER not found",
                                               "error status: WRITE OUT-REC INVALID KEY", "boundary values: minimum",
                                               "boundary values: maximum"}));
}

TEST(ScenarioFamilies, BoundaryValues) {
    Fields f;
    const FieldSpec& p3 = f.numeric("P3", 3);
    const FieldSpec& s3v2 = f.numeric("S3V2", 3, 2, true);
    const FieldSpec& p18 = f.numeric("P18", 18);
    const FieldSpec& v99 = f.numeric("V99", 0, 2);
    const FieldSpec& t = f.text("T");
    // The ceiling is a nine for each digit, with a single 0 in front of the point when there are
    // no integer digits: two decimals alone give "0.99".
    EXPECT_EQ(_picture_ceiling(p3), "999");
    EXPECT_EQ(_picture_ceiling(v99), "0.99");
    EXPECT_EQ(_picture_ceiling(f.numeric("Z", 0)), "0");
    EXPECT_EQ(_picture_ceiling(f.numeric("Z2", 3, 2)), "999.99");
    // Only the field is taken over from the given constraint. Its gt 5 is dropped for the new
    // operator and value, and the origin becomes that of the family.
    const FieldConstraint bound = _bound_constraint(f.c(p3, "gt", {"5"}), "eq", "999");
    EXPECT_EQ(bound.to_dict().dump(),
              R"({"field":"REC.P3","op":"eq","values":["999"],"origin":"boundary-values-family","negated":false})");

    ConstraintReport cr;
    EXPECT_TRUE(_boundary_value_scenarios(cr).empty());
    BranchConstraints only_text = branch("P", 1, 1);
    only_text.arms.set("THEN", {f.c(t, "eq", {"A"})});
    cr.branches.push_back(std::move(only_text));
    EXPECT_TRUE(_boundary_value_scenarios(cr).empty());
    BranchConstraints b1 = branch("P", 2, 1);
    // Fields are collected across arms and branches in order of first appearance, each one once:
    // S3V2 occurs in two branches but has a single witness. The constraints themselves do not
    // limit the values, so P3 reaches 999 despite lt 7.
    b1.arms.set("THEN", {f.c(s3v2, "gt", {"1"}), f.c(p3, "lt", {"7"})});
    b1.arms.set("ELSE", {f.c(p18, "eq", {"1"})});
    BranchConstraints b2 = branch("P", 3, 1);
    b2.arms.set("THEN", {f.c(v99, "eq", {"0.5"}), f.c(s3v2, "eq", {"2"})});
    cr.branches.push_back(std::move(b1));
    cr.branches.push_back(std::move(b2));
    const std::vector<PlannedScenario> s = _boundary_value_scenarios(cr);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].name, "boundary values: minimum");
    EXPECT_EQ(s[0].intent, "every constrained numeric field at its picture's minimum");
    // A signed field's minimum is its negated ceiling and an unsigned field's is zero, written
    // with the field's decimals: "0.00" for V99.
    EXPECT_EQ(s[0].to_dict()["witnesses"].dump(),
              R"({"REC.S3V2":"-999.99","REC.P3":"0","REC.P18":"0","REC.V99":"0.00"})");
    EXPECT_EQ(s[1].name, "boundary values: maximum");
    // The 18 nines must come out exactly; a double would round them to 10 to the power of 18.
    EXPECT_EQ(s[1].to_dict()["witnesses"].dump(),
              R"({"REC.S3V2":"999.99","REC.P3":"999","REC.P18":"999999999999999999","REC.V99":"0.99"})");
}

}  // namespace
}  // namespace trellan::generators
