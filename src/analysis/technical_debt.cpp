/*
 * Scores a COBOL program's technical debt and ranks the paragraphs that contribute most. One call
 * to analyze runs the complexity, redundancy, program flow and recursion risk analyses, then
 * reduces their results to four weighted components: complexity, redundancy, control flow and
 * size. Their weighted sum gives the debt score, from which the health score and the letter grade
 * follow. A second pass over the paragraphs gives each one points with reasons and keeps the
 * highest. The name sets built on the way borrow their strings from the analysis reports, so those
 * reports must stay alive and unchanged until analyze returns.
 */
#include "analysis/technical_debt.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/complexity.h"
#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "analysis/redundancy.h"
#include "analysis/unused_variables.h"

namespace trellan::analysis {

using platform::Json;
namespace pf = program_flow;

// ---------------------------------------------------------------------------
// Report

Json DebtComponent::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["weight"] = weight;
    // Rounding happens only in the output; the weighted sum in analyze uses the unrounded debt.
    d["debt"] = round_ratio_4(debt);
    d["measures"] = measures;
    return d;
}

Json DebtOffender::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    // The key is written even without a section, as null, so readers can rely on its presence.
    d["section"] = section ? Json(*section) : Json(nullptr);
    d["location"] = location ? location->to_dict() : Json(nullptr);
    d["points"] = points;
    Json list = Json::array();
    for (const std::string& r : reasons) list.push_back(r);
    d["reasons"] = std::move(list);
    return d;
}

Json TechnicalDebtReport::to_dict() const {
    Json d = Json::object();
    d["debt_score"] = debt_score;
    d["health_score"] = health_score;
    d["grade"] = grade;
    Json list = Json::array();
    for (const DebtComponent& c : components) list.push_back(c.to_dict());
    d["components"] = std::move(list);
    Json offenders = Json::array();
    for (const DebtOffender& o : top_offenders) offenders.push_back(o.to_dict());
    d["top_offenders"] = std::move(offenders);
    Json summary = Json::object();
    summary["paragraph_count"] = paragraph_count;
    summary["statement_count"] = statement_count;
    summary["dead_procedures"] = dead_procedures;
    summary["unused_variables"] = unused_variables;
    summary["clone_groups"] = clone_groups;
    summary["cycles"] = cycles;
    summary["risks"] = risks;
    d["summary"] = std::move(summary);
    return d;
}

// Each upper bound is inclusive: 20.0 is a B and 20.0001 a C. analyze passes the score already
// rounded to 4 places, so a raw 10.00004 becomes 10.0 and still earns an A.
std::string_view debt_grade(double debt_score) {
    if (debt_score <= 10.0) return "A";
    if (debt_score <= 20.0) return "B";
    if (debt_score <= 35.0) return "C";
    if (debt_score <= 50.0) return "D";
    return "E";
}

// ---------------------------------------------------------------------------
// Analyzer

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// `part` / `whole`, 0 when the whole is 0.
double share(double part, std::int64_t whole) { return whole == 0 ? 0.0 : part / static_cast<double>(whole); }

// A loop that GO TO or ALTER closes on some hop.
bool is_goto_cycle(const pf::ProgramFlowReport& flow, std::size_t i) {
    // The kind alone settles every case but MIXED, so the cycle's record is fetched only for that
    // one and searched for a GO TO or ALTER hop.
    const std::string_view kind = flow.cycle_details.kind(i);
    if (kind == "GOTO_LOOP") return true;
    if (kind != "MIXED") return false;
    // The record is held in a local so that the array the loop walks outlives the loop.
    const platform::Json record = flow.cycle_details[i];
    for (const platform::Json& type : record["edge_types"])
        if (type == "GOTO" || type == "GOTO_DEPENDING" || type == "ALTER") return true;
    return false;
}

// An index past the details yields an empty kind, which equals none of the kinds it is compared
// with.
std::string_view cycle_kind(const pf::ProgramFlowReport& flow, std::size_t i) {
    return i < flow.cycle_details.size() ? flow.cycle_details.kind(i) : "";
}

DebtComponent component(std::string name, double weight, double debt) {
    DebtComponent c;
    c.name = std::move(name);
    c.weight = weight;
    c.debt = debt;
    return c;
}

// Names held by the reports for the whole analysis, looked up without copies.
using ViewSet = std::unordered_set<std::string_view>;

// What a paragraph owes to one clone group: the name of the group's first member, the clone type,
// and the statements that are added to its points.
struct Clone {
    std::string first;
    std::string type;
    std::int64_t statements;
};

}  // namespace

TechnicalDebtReport TechnicalDebtAnalyzer::analyze(models::CobolProgram& program) const {
    const ComplexityReport complexity = ComplexityAnalyzer().analyze(program);
    const RedundancyReport redundancy = RedundancyAnalyzer().analyze(program);
    // The flow report has to exist before the risk analysis, which takes a pointer to it.
    const pf::ProgramFlowReport flow = pf::ProgramFlowAnalyzer(pf::FlowTexts::kOmitted).analyze(program);
    // Only the risks' severities are read.
    const RecursionRiskReport risks = RecursionRiskAnalyzer(RiskTexts::kOmitted).analyze(program, &flow);

    TechnicalDebtReport report;
    // The denominator of the shares below. For a program without statements share returns 0
    // instead of dividing by zero.
    const std::int64_t S = complexity.statement_count();
    report.paragraph_count = static_cast<std::int64_t>(complexity.paragraphs.size());
    report.statement_count = S;
    report.dead_procedures = static_cast<std::int64_t>(redundancy.dead_items.size());
    report.unused_variables = static_cast<std::int64_t>(redundancy.unused_items.size());
    report.clone_groups = static_cast<std::int64_t>(redundancy.clone_groups.size());
    report.cycles = static_cast<std::int64_t>(flow.cycles.size());
    report.risks = static_cast<std::int64_t>(risks.risks.size());

    // Complexity.
    std::int64_t over_10 = 0;
    // Each paragraph counts by its statements times a factor rising from 0 at complexity 10 to 1
    // at complexity 50. With complexity 30 the factor is 0.5, so 20 statements add 10; in a
    // program of 100 statements that alone makes a debt of 10.
    double weighted = 0.0;
    for (const ParagraphComplexity& p : complexity.paragraphs) {
        if (p.cyclomatic_complexity > 10) ++over_10;
        weighted += static_cast<double>(p.statement_count) *
                    clamp01(static_cast<double>(p.cyclomatic_complexity - 10) / 40.0);
    }
    DebtComponent c_complexity = component("complexity", kComplexityWeight, 100.0 * share(weighted, S));
    c_complexity.measures["paragraphs_over_10"] = over_10;
    c_complexity.measures["max_cyclomatic_complexity"] = complexity.max_cyclomatic_complexity();

    // Redundancy.
    double duplicated = 0.0;
    // One copy per group is free: three members of 5 statements count 10 here, whereas
    // cloned_statement_count would give 15. The size is unsigned, so the subtraction relies on a
    // group having at least one member.
    for (const CloneGroup& g : redundancy.clone_groups)
        duplicated += static_cast<double>(g.statement_count) * static_cast<double>(g.members.size() - 1);
    // The report's own ratios are not clamped. Capping each of the three terms at 1 keeps their
    // mean, and so this component, from passing 100; 0.1, 0.2 and 0.3 give 20.
    const double dead_ratio = std::min(1.0, redundancy.dead_ratio());
    const double unused_ratio = std::min(1.0, redundancy.unused_ratio());
    const double duplicated_share = std::min(1.0, share(duplicated, S));
    DebtComponent c_redundancy =
        component("redundancy", kRedundancyWeight, 100.0 * (dead_ratio + unused_ratio + duplicated_share) / 3.0);
    c_redundancy.measures["dead_ratio"] = round_ratio_4(dead_ratio);
    c_redundancy.measures["unused_ratio"] = round_ratio_4(unused_ratio);
    c_redundancy.measures["duplicated_share"] = round_ratio_4(duplicated_share);

    // Control flow.
    std::int64_t go_to = 0, go_to_depending = 0, alter = 0, perform_thru = 0;
    for (const ParagraphComplexity& p : complexity.paragraphs) {
        go_to += p.go_to_count;
        go_to_depending += p.go_to_depending_count;
        alter += p.alter_count;
        perform_thru += p.perform_thru_count;
    }
    ViewSet goto_cycle_members, perform_cycle_members;
    std::int64_t goto_cycles = 0;
    for (std::size_t i = 0; i < flow.cycles.size(); ++i) {
        const std::string_view kind = cycle_kind(flow, i);
        // Stays null for a cycle of another kind, whose members are not recorded. Only GO TO
        // cycles add points to this component directly; PERFORM cycle members are kept for the
        // offenders.
        ViewSet* members = nullptr;
        if (is_goto_cycle(flow, i)) {
            ++goto_cycles;
            members = &goto_cycle_members;
        } else if (kind == "PERFORM_RECURSION") {
            members = &perform_cycle_members;
        }
        if (members)
            for (const std::string& name : flow.cycles[i]) members->insert(name);
    }
    std::int64_t high_risks = 0;
    for (const RecursionRisk& r : risks.risks)
        if (r.severity == "HIGH") ++high_risks;
    // A performed paragraph that control also falls into while running in
    // sequence (not inside a PERFORM range) runs both as a subroutine and
    // in line.
    ViewSet performed;
    for (const pf::FlowEdge& e : flow.edges)
        if (e.edge_type == pf::FlowEdgeType::PERFORM) performed.insert(e.target);
    ViewSet fallen_into;
    // Without a control flow model the set stays empty, and no performed fall-through is counted.
    if (flow.control) {
        const pf::ControlFlowModel& control = *flow.control;
        for (std::size_t p = 0; p < control.procedures.size(); ++p)
            if (control.fallen_into_in_sequence[p]) fallen_into.insert(control.procedures[p].name);
    }
    std::int64_t performed_fall_through = 0;
    for (const auto& node : flow.nodes)
        if (node && node->procedure_type == "PARAGRAPH" && performed.count(node->name) && fallen_into.count(node->name))
            ++performed_fall_through;
    // Four GO TO, one ALTER and one GO TO loop make 4 + 5 + 3 = 12 points; over 400 statements
    // that is a debt of 30. The cap of 100 is reached at one point per 10 statements.
    const std::int64_t points = go_to + go_to_depending + 5 * alter + perform_thru + 3 * goto_cycles + 5 * high_risks +
                                2 * performed_fall_through;
    DebtComponent c_flow = component("control_flow", kControlFlowWeight,
                                     std::min(100.0, 1000.0 * share(static_cast<double>(points), S)));
    c_flow.measures["points"] = points;
    c_flow.measures["go_to_count"] = go_to;
    c_flow.measures["go_to_depending_count"] = go_to_depending;
    c_flow.measures["alter_count"] = alter;
    c_flow.measures["perform_thru_count"] = perform_thru;
    c_flow.measures["go_to_cycle_count"] = goto_cycles;
    c_flow.measures["high_risk_count"] = high_risks;
    c_flow.measures["performed_fall_through_count"] = performed_fall_through;

    // Size.
    std::int64_t large = 0, large_statements = 0;
    for (const ParagraphComplexity& p : complexity.paragraphs)
        if (p.statement_count > 200) {
            ++large;
            large_statements += p.statement_count;
        }
    // Half of this debt grows with the program, from 0 at 2000 statements to 50 at 20000; the
    // other half is the share held by large paragraphs. With 11000 statements, 1100 of them in
    // large paragraphs, it is 25 + 5 = 30.
    DebtComponent c_size = component("size", kSizeWeight,
                                     50.0 * clamp01(static_cast<double>(S - 2000) / 18000.0) +
                                         50.0 * share(static_cast<double>(large_statements), S));
    c_size.measures["statement_count"] = S;
    c_size.measures["paragraphs_over_200"] = large;
    c_size.measures["statements_in_paragraphs_over_200"] = large_statements;

    double debt = 0.0;
    // Reads the components through pointers, so it must come before they are moved into the
    // report.
    for (const DebtComponent* c : {&c_complexity, &c_redundancy, &c_flow, &c_size}) debt += c->weight * c->debt;
    report.debt_score = round_ratio_4(debt);
    // Derived from the rounded debt, so that the two published scores complement each other to
    // 100.
    report.health_score = round_ratio_4(100.0 - report.debt_score);
    report.grade = std::string(debt_grade(report.debt_score));
    report.components = {std::move(c_complexity), std::move(c_redundancy), std::move(c_flow), std::move(c_size)};

    // The offenders.
    ViewSet dead;
    for (const DeadCodeItem& item : redundancy.dead_items) dead.insert(item.name);
    // Starting at the second member leaves the first one of each group without points: it stands
    // as the original that the others are reported as clones of.
    std::unordered_map<std::string_view, std::vector<Clone>> clones;
    for (const CloneGroup& g : redundancy.clone_groups)
        for (std::size_t i = 1; i < g.members.size(); ++i)
            clones[g.members[i].name].push_back({g.members.front().name, g.clone_type, g.statement_count});
    // The flow documents name a paragraph whose name another procedure
    // bears "P OF S".
    auto names = [](const ViewSet& set, const ParagraphComplexity& p) {
        // The plain name is tried first, then the qualified form, such as "INIT OF MAIN" for
        // paragraph INIT in section MAIN. The test for an empty set avoids building that string
        // for nothing.
        if (set.count(p.name)) return true;
        if (!p.section || set.empty()) return false;
        return set.count(p.name + " OF " + *p.section) > 0;
    };
    std::vector<DebtOffender> offenders;
    for (const ParagraphComplexity& p : complexity.paragraphs) {
        // Points start at 0 and each finding below adds its own, with a reason, in a fixed order.
        // A dead paragraph of complexity 14 with one ALTER gets 4 + 20 + 5 = 29.
        DebtOffender o{p.name, p.section, p.location, 0, {}};
        if (p.cyclomatic_complexity > 10) {
            o.points += p.cyclomatic_complexity - 10;
            o.reasons.push_back("cyclomatic complexity " + std::to_string(p.cyclomatic_complexity));
        }
        if (names(dead, p)) {
            o.points += 20;
            o.reasons.push_back("dead paragraph");
        }
        if (auto it = clones.find(p.name); it != clones.end())
            for (const Clone& c : it->second) {
                o.points += c.statements;
                o.reasons.push_back("clone of " + c.first + " (" + c.type + ")");
            }
        if (p.go_to_count > 0) {
            o.points += p.go_to_count + p.go_to_depending_count;
            o.reasons.push_back(std::to_string(p.go_to_count) + " GO TO");
        }
        if (p.alter_count > 0) {
            o.points += 5 * p.alter_count;
            o.reasons.push_back(std::to_string(p.alter_count) + " ALTER");
        }
        if (p.perform_thru_count > 0) {
            o.points += p.perform_thru_count;
            o.reasons.push_back(std::to_string(p.perform_thru_count) + " PERFORM THRU");
        }
        if (names(goto_cycle_members, p)) {
            o.points += 3;
            o.reasons.push_back("in a GO TO loop");
        }
        if (names(perform_cycle_members, p)) {
            o.points += 5;
            o.reasons.push_back("in a PERFORM cycle");
        }
        // Paragraphs without points are left out, so the list can be shorter than the maximum or
        // empty.
        if (o.points > 0) offenders.push_back(std::move(o));
    }
    // Stability keeps paragraphs of equal points in the order of the complexity report, which
    // makes the cut below repeatable. Cutting before sorting would drop paragraphs regardless of
    // their points.
    std::stable_sort(offenders.begin(), offenders.end(),
                     [](const DebtOffender& a, const DebtOffender& b) { return a.points > b.points; });
    if (offenders.size() > kMaxOffenders) offenders.resize(kMaxOffenders);
    report.top_offenders = std::move(offenders);
    return report;
}

}  // namespace trellan::analysis
