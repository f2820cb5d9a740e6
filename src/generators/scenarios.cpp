/*
 * Turns the branch conditions extracted from a program into a list of test scenarios and records
 * what became of each branch arm. ScenarioPlanner::plan drives the work: it solves each reachable
 * arm's constraints into witness values, makes a one-arm candidate of each arm that can be solved,
 * sorts the candidates by source position and lets _merge_candidates pack them into shared
 * scenarios. Mode "all" then appends scenarios derived from the boundaries and the pictures, which
 * take no part in merging. Arm keys are built in plan as branch id, "/" and arm id, and taken
 * apart again while merging, so the separators "@", "/" and "#" must stay in step on both sides.
 */
#include "generators/scenarios.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "analysis/domain_solver.h"
#include "platform/text.h"

namespace trellan::generators {

using platform::Json;
using records::FieldCategory;

namespace {

// An absent text is written as null, so a document has the same keys whether or not the value is
// set.
Json optional_text(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

template <class V, class F>
Json map_document(const InsertionMap<V>& map, F&& value_document) {
    Json d = Json::object();
    for (const auto& [key, value] : map) d[key] = value_document(value);
    return d;
}

Json text_map_document(const InsertionMap<std::string>& map) {
    return map_document(map, [](const std::string& v) { return Json(v); });
}

bool is_number_category(FieldCategory c) {
    return c == FieldCategory::NUMERIC || c == FieldCategory::NUMERIC_EDITED || c == FieldCategory::FLOAT;
}

std::string boundary_key(const analysis::BoundaryRef& ref) { return ref.category + ":" + ref.key; }

// Ten digits with leading zeros make text order agree with number order: 9 becomes "0000000009"
// and sorts before "0000000010", while plain "9" would sort after "10". An absent value counts as
// 0 and so sorts first.
std::string padded(const std::optional<std::int64_t>& v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010lld", static_cast<long long>(v.value_or(0)));
    return buf;
}

std::string line_text(const BranchConstraints& branch) {
    return branch.line ? std::to_string(*branch.line) : std::string("None");
}

// The part of an arm key before its last "/": the branch id.
std::string_view branch_of(std::string_view arm_key) {
    // The last slash is the separator, so a branch id may contain slashes but an arm id must not.
    const std::size_t slash = arm_key.rfind('/');
    return slash == std::string_view::npos ? arm_key : arm_key.substr(0, slash);
}

}  // namespace

// --- documents ---------------------------------------------------------------------

Json ArmOutcome::to_dict() const {
    Json d = Json::object();
    d.get_ref<Json::object_t&>().reserve(5);  // one record per arm: room for its members at once
    d["arm_key"] = arm_key;
    d["parent_proc"] = optional_text(parent_proc);
    d["status"] = status;
    d["merged_into"] = optional_text(merged_into);
    d["reason"] = optional_text(reason);
    return d;
}

Json ScenarioCoverage::to_dict() const {
    Json d = Json::object();
    d["total_arms"] = total_arms;
    d["targeted"] = targeted;
    d["merged"] = merged;
    d["missed"] = missed;
    Json list = Json::array();
    list.get_ref<Json::array_t&>().reserve(details.size());
    for (const ArmOutcome& o : details) list.push_back(o.to_dict());
    d["details"] = std::move(list);
    return d;
}

Json PlannedScenario::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["intent"] = intent;
    d["field_constraints"] = map_document(field_constraints, [](const ConstraintList& list) {
        Json l = Json::array();
        for (const FieldConstraint& c : list) l.push_back(c.to_dict());
        return l;
    });
    d["witnesses"] = text_map_document(witnesses);
    Json seq = Json::array();
    for (const SequenceConstraint& s : sequence_constraints) seq.push_back(s.to_dict());
    d["sequence_constraints"] = std::move(seq);
    d["status_overrides"] = text_map_document(status_overrides);
    d["arm_keys"] = arm_keys;
    return d;
}

Json ScenarioPlan::to_dict() const {
    Json d = Json::object();
    Json list = Json::array();
    for (const PlannedScenario& s : scenarios) list.push_back(s.to_dict());
    d["scenarios"] = std::move(list);
    d["coverage"] = coverage.to_dict();
    return d;
}

// --- arm identity and solving ------------------------------------------------------

std::string _base_arm_id(std::string_view arm_id) { return std::string(arm_id.substr(0, arm_id.find('#'))); }

// Names the arms of a decision node the way constraint arm ids name them, so plan can look one up
// by base id. WHEN arms are numbered from 1 in source order and WHEN_OTHER does not advance the
// count: WHEN, WHEN, WHEN_OTHER gives WHEN_1, WHEN_2 and WHEN_OTHER. Arms of other types are left
// out. The pointers belong to the node and live no longer than it does.
std::map<std::string, const BranchArm*> _arm_type_map(const BranchNode& node) {
    std::map<std::string, const BranchArm*> map;
    std::int64_t whens = 0;
    for (const auto& arm : node.arms) {
        if (arm->arm_type == "THEN" || arm->arm_type == "ELSE" || arm->arm_type == "WHEN_OTHER")
            map[arm->arm_type] = arm.get();
        else if (arm->arm_type == "WHEN")
            map["WHEN_" + std::to_string(++whens)] = arm.get();
    }
    return map;
}

// Finds one value per field that meets all of the arm's constraints on that field. Fields are
// solved independently, in order of first appearance, and the first one without a solution fails
// the whole arm: the result is then an empty map and a reason that starts with the field's name. A
// present reason is the only sign of failure, since an arm without constraints also gives an empty
// map.
std::pair<InsertionMap<std::string>, std::optional<std::string>> _solve_arm(const ConstraintList& constraints) {
    InsertionMap<std::vector<const FieldConstraint*>> groups;
    for (const FieldConstraint& c : constraints) {
        const std::string name = c.field.description().qualified_name();
        if (auto* g = groups.find(name))
            g->push_back(&c);
        else
            groups.set(name, {&c});
    }
    InsertionMap<std::string> witnesses;
    for (const auto& [name, group] : groups) {
        // The terms point at the value lists inside the caller's constraints instead of copying
        // them, so that list must stay unchanged until solve returns.
        std::vector<analysis::ConstraintTerms> terms;
        terms.reserve(group.size());
        for (const FieldConstraint* c : group) terms.push_back({c->op, &c->values, c->origin, c->negated});
        analysis::SolveResult r = analysis::solve(group.front()->field.description(), terms);
        if (const auto* u = std::get_if<analysis::Unsatisfiable>(&r)) return {InsertionMap<std::string>{}, name + ": " + u->reason};
        witnesses.set(name, std::get<analysis::Witness>(r).value);
    }
    return {std::move(witnesses), std::nullopt};
}

std::string _scenario_name(const BranchConstraints& branch, std::string_view arm_id, const BranchArm* matched_arm) {
    const std::string proc = branch.parent_proc && !branch.parent_proc->empty() ? *branch.parent_proc : "?";
    if (matched_arm != nullptr) return proc + ": " + matched_arm->label;
    const std::string base = _base_arm_id(arm_id);
    if (base == "THEN") return proc + ": condition at line " + line_text(branch) + " is true";
    if (base == "ELSE") return proc + ": condition at line " + line_text(branch) + " is false";
    return proc + ": " + std::string(arm_id) + " at line " + line_text(branch);
}

// Looks among the branch's unsupported texts for one that names this arm, then falls back to the
// first text, then to a fixed sentence. Only ELSE and numbered WHEN arms are searched for:
// "WHEN_3" looks for "/WHEN#3". THEN and WHEN_OTHER go straight to the fallback.
std::string _reason_for_missing_arm(const BranchConstraints& branch, std::string_view arm_id) {
    const std::string base = _base_arm_id(arm_id);
    std::string needle;
    if (base == "ELSE")
        needle = "/ELSE";
    else if (base.rfind("WHEN_", 0) == 0 && base != "WHEN_OTHER")
        needle = "/WHEN#" + base.substr(base.find('_') + 1);
    if (!needle.empty()) {
        // "/WHEN#1" must not find the reasons of clauses 10 to 19.
        const bool digit_bound = needle.rfind("/WHEN#", 0) == 0;
        for (const std::string& r : branch.unsupported) {
            // A text may mention several clauses, so the search goes on after a rejected hit: for
            // "/WHEN#1", a text holding "/WHEN#12" and later "/WHEN#1" still matches at the second
            // place.
            for (std::size_t at = r.find(needle); at != std::string::npos; at = r.find(needle, at + 1)) {
                const std::size_t after = at + needle.size();
                if (!digit_bound || after >= r.size() || r[after] < '0' || r[after] > '9') return r;
            }
        }
    }
    if (!branch.unsupported.empty()) return branch.unsupported.front();
    return "no constraints extracted for this arm";
}

std::string _sort_key(const BranchConstraints& branch, std::string_view arm_id) {
    return padded(branch.line) + ":" + padded(branch.column) + ":" + std::string(arm_id);
}

// --- merging -----------------------------------------------------------------------

std::unordered_set<std::string> _touched_fields(const PlannedScenario& scenario) {
    std::unordered_set<std::string> fields;
    for (const auto& entry : scenario.field_constraints) fields.insert(entry.first);
    return fields;
}

// When a scenario names the same boundary twice, the later length wins.
std::unordered_map<std::string, std::optional<std::int64_t>> _sequence_boundaries(const PlannedScenario& scenario) {
    std::unordered_map<std::string, std::optional<std::int64_t>> map;
    for (const SequenceConstraint& s : scenario.sequence_constraints) map[boundary_key(s.boundary)] = s.length;
    return map;
}

namespace {

// Two scenarios conflict only over a boundary that both constrain, and then only if the lengths
// differ; an unset length differs from every set one. Lengths 0 and 3 for one file conflict, while
// constraints on two different files do not.
bool sequences_compatible(const PlannedScenario& existing, const PlannedScenario& candidate) {
    if (candidate.sequence_constraints.empty() || existing.sequence_constraints.empty()) return true;
    const auto mine = _sequence_boundaries(existing);
    for (const auto& [key, length] : _sequence_boundaries(candidate)) {
        auto it = mine.find(key);
        if (it != mine.end() && it->second != length) return false;
    }
    return true;
}

// The scenarios (by opening position among those with conditions) that hold
// one key: the next position at or after s that does not hold it, found
// through forward links with path compression. Holding only ever grows.
class NextFree {
public:
    // Returns s itself when it is free. With 0, 1 and 2 held, find(0) walks to 3 and then points 0
    // and 1 straight at 3, which keeps later searches short. The result may be one past the last
    // existing scenario, so callers must compare it with the count.
    std::size_t find(std::size_t s) {
        std::size_t root = s;
        for (auto it = next_.find(root); it != next_.end(); it = next_.find(root)) root = it->second;
        while (s != root) {  // compress
            auto it = next_.find(s);
            const std::size_t following = it->second;
            it->second = root;
            s = following;
        }
        return root;
    }
    // emplace leaves an existing link alone. Holding a position twice, as happens when a second
    // variant of an arm joins a scenario, therefore keeps a link that already leads further ahead.
    void hold(std::size_t s) { next_.emplace(s, s + 1); }

private:
    std::unordered_map<std::size_t, std::size_t> next_;
};

// What the merge knows about one branch. The first index serves the usual rule that a scenario
// takes one arm of a branch; the other two serve the exception for variants of the same arm.
struct BranchHolders {
    NextFree any;  // scenarios holding some arm of the branch
    // base arm id -> scenarios holding it, and the bases each scenario holds
    std::unordered_map<std::string, std::set<std::size_t>> by_base;
    std::unordered_map<std::size_t, std::unordered_set<std::string>> bases_of;
};

}  // namespace

// Sharing a field rules out a merge even if both sides would accept the same value, because
// witnesses were solved for each candidate alone and are not solved again together.
bool _compatible(const PlannedScenario& existing, const PlannedScenario& candidate) {
    for (const auto& entry : candidate.field_constraints)
        if (existing.field_constraints.contains(entry.first)) return false;
    return sequences_compatible(existing, candidate);
}

// First fit: each candidate joins the earliest scenario that can take it, or else opens a new one.
// The result depends on the order of the candidates, which is why plan sorts them first. Each
// candidate yields exactly one outcome, "targeted" for the arm that opened a scenario and "merged"
// for one that joined.
std::pair<std::vector<PlannedScenario>, std::vector<ArmOutcome>> _merge_candidates(std::vector<Candidate> candidates) {
    std::vector<PlannedScenario> open;
    std::vector<ArmOutcome> outcomes;
    outcomes.reserve(candidates.size());
    // Only scenarios with field constraints can be joined. The holder indexes count positions in
    // this list, not in the list of open scenarios, so a position must go through it before it is
    // used on open.
    std::vector<std::size_t> constrained;  // position -> index into `open`
    std::unordered_map<std::string, NextFree> field_holders;
    std::unordered_map<std::string, BranchHolders> branch_holders;

    // Must run both when a scenario is opened and when a candidate joins one; a skipped call would
    // let a later candidate land on a field or branch that is already taken.
    auto record = [&](std::size_t pos, const PlannedScenario& candidate, const std::string& branch,
                      const std::string& base) {
        for (const auto& entry : candidate.field_constraints) field_holders[entry.first].hold(pos);
        BranchHolders& b = branch_holders[branch];
        b.any.hold(pos);
        b.by_base[base].insert(pos);
        b.bases_of[pos].insert(base);
    };

    for (Candidate& pair : candidates) {
        PlannedScenario& candidate = pair.second;
        // For example "MAIN@12/THEN#2" splits into paragraph "MAIN", branch "MAIN@12" and base arm
        // "THEN". The min on the start of the arm part covers a key without a slash, where the
        // base becomes empty instead of substr throwing.
        const std::string arm_key = candidate.arm_keys.empty() ? std::string() : candidate.arm_keys.front();
        const std::string proc_text = arm_key.substr(0, arm_key.find('@'));
        const std::optional<std::string> parent = proc_text.empty() ? std::nullopt : std::optional(proc_text);
        const std::string branch(branch_of(arm_key));
        const std::string base = _base_arm_id(arm_key.substr(std::min(arm_key.size(), branch.size() + 1)));

        std::optional<std::size_t> target;
        // A candidate without field constraints gets a scenario of its own and is not entered in
        // the indexes, so nothing merges into it later.
        if (!candidate.field_constraints.empty()) {
            BranchHolders* bh = nullptr;
            if (auto it = branch_holders.find(branch); it != branch_holders.end()) bh = &it->second;
            auto fields_and_sequences_fit = [&](std::size_t pos) {
                const PlannedScenario& s = open[constrained[pos]];
                return _compatible(s, candidate);
            };
            // First position free of every field and of the branch.
            std::size_t s = 0;
            // Each round moves s past the holders of every constrained field and of the branch,
            // and the loop ends when a full round leaves s where it was. If field A is held by 0
            // and 1 and field B by 2, s goes from 0 to 2 to 3; with only three scenarios that is
            // the end and a new one is opened. s only grows, so the loop terminates.
            for (bool moved = true; moved && s < constrained.size();) {
                moved = false;
                for (const auto& entry : candidate.field_constraints) {
                    auto it = field_holders.find(entry.first);
                    if (it == field_holders.end()) continue;
                    const std::size_t next = it->second.find(s);
                    if (next != s) s = next, moved = true;
                }
                if (bh != nullptr) {
                    const std::size_t next = bh->any.find(s);
                    if (next != s) s = next, moved = true;
                }
                // The indexes do not cover sequence lengths, so a position they call free can
                // still fail the full check; it is then passed over one step at a time.
                if (!moved && s < constrained.size() && !fields_and_sequences_fit(s)) s += 1, moved = true;
            }
            if (s < constrained.size()) target = s;
            // A scenario holding only OR variants of this very arm may come first.
            if (bh != nullptr) {
                // The search above skips all scenarios holding this branch, including those where
                // another variant of the same arm would fit. THEN#1 and THEN#2 may share a
                // scenario when their fields differ, but THEN and ELSE of one branch may not. The
                // set is in ascending order, so the walk can stop at the target already found.
                if (auto it = bh->by_base.find(base); it != bh->by_base.end()) {
                    for (std::size_t pos : it->second) {
                        if (target && pos >= *target) break;
                        if (bh->bases_of[pos].size() == 1 && fields_and_sequences_fit(pos)) {
                            target = pos;
                            break;
                        }
                    }
                }
            }
        }

        if (!target) {
            if (!candidate.field_constraints.empty()) {
                // The index is taken before the scenario is appended to open, so it names the slot
                // the candidate is about to fill. The candidate is recorded here because its
                // contents are moved away below.
                constrained.push_back(open.size());
                record(constrained.size() - 1, candidate, branch, base);
            }
            outcomes.push_back(ArmOutcome{arm_key, parent, "targeted"});
            open.push_back(std::move(candidate));
            continue;
        }
        PlannedScenario& into = open[constrained[*target]];
        record(*target, candidate, branch, base);
        // The fields are disjoint at this point, so set adds entries and replaces none. The
        // scenario keeps the name of the arm that opened it; its intent is rewritten to list all
        // arms.
        for (const auto& [name, list] : candidate.field_constraints) into.field_constraints.set(name, list);
        for (const auto& [name, value] : candidate.witnesses) into.witnesses.set(name, value);
        for (const SequenceConstraint& s : candidate.sequence_constraints) into.sequence_constraints.push_back(s);
        into.arm_keys.push_back(arm_key);
        std::string intent = "targets " + std::to_string(into.arm_keys.size()) + " branch arms: ";
        for (std::size_t i = 0; i < into.arm_keys.size(); ++i) {
            if (i > 0) intent += ", ";
            intent += into.arm_keys[i];
        }
        into.intent = std::move(intent);
        outcomes.push_back(ArmOutcome{arm_key, parent, "merged", into.name});
    }
    return {std::move(open), std::move(outcomes)};
}

// --- families ----------------------------------------------------------------------

std::optional<PlannedScenario> _empty_input_scenario(const BoundaryReport& boundary_report) {
    PlannedScenario s{"empty input", "every IN boundary is empty on its first read (EOF / SQLCODE 100)"};
    for (const analysis::Boundary& b : boundary_report.boundaries) {
        if (b.direction != "IN") continue;
        if (std::find(std::begin(kInFileCategories), std::end(kInFileCategories), b.ref.category) !=
            std::end(kInFileCategories))
            s.sequence_constraints.emplace_back(b.ref, 0, "empty-input-family");
        else if (b.ref.category == "SQL")
            s.status_overrides.set(boundary_key(b.ref), "100");
    }
    if (s.sequence_constraints.empty() && s.status_overrides.empty()) return std::nullopt;
    return s;
}

// Makes a separate scenario for each declared handler, so one run fails one boundary at a time.
// The checks are independent: a boundary that meets two of them gets two scenarios. OPEN is
// decided by the presence of a status field, not by a handler.
std::vector<PlannedScenario> _error_status_scenarios(const BoundaryReport& boundary_report) {
    std::vector<PlannedScenario> out;
    auto add = [&](std::string name, std::string intent, const std::string& key, std::string status) {
        PlannedScenario s{std::move(name), std::move(intent)};
        s.status_overrides.set(key, std::move(status));
        out.push_back(std::move(s));
    };
    for (const analysis::Boundary& b : boundary_report.boundaries) {
        const std::string key = boundary_key(b.ref);
        const auto has = [&](std::string_view h) {
            return std::find(b.handlers.begin(), b.handlers.end(), h) != b.handlers.end();
        };
        const std::string& cat = b.ref.category;
        if (has("INVALID_KEY"))
            add("error status: " + cat + " " + b.ref.key + " INVALID KEY",
                cat + " " + b.ref.key + " fails with an INVALID KEY status the program declares a handler for", key,
                "23");
        if (cat == "CALL" && has("ON_EXCEPTION"))
            add("error status: CALL " + b.ref.key + " ON EXCEPTION",
                "CALL " + b.ref.key + " cannot be loaded (ON EXCEPTION)", key, "12");
        if (cat == "OPEN" && b.status_field && !b.status_field->empty())
            add("error status: OPEN " + b.ref.key + " not found", "OPEN " + b.ref.key + " fails with FILE STATUS 35",
                key, "35");
    }
    return out;
}

// Writes the largest value the digit counts allow: 5 and 2 digits give "99999.99", 0 and 2 give
// "0.99". Negative counts are raised to 0 first, since converting them to an unsigned size would
// ask for an enormous string.
std::string _picture_ceiling(const records::FieldSpec& layout_field) {
    const std::int64_t digits = std::max<std::int64_t>(0, layout_field.integer_digits);
    const std::int64_t decimals = std::max<std::int64_t>(0, layout_field.decimal_digits);
    std::string text = digits > 0 ? std::string(static_cast<std::size_t>(digits), '9') : std::string("0");
    if (decimals > 0) text += "." + std::string(static_cast<std::size_t>(decimals), '9');
    return text;
}

// Borrows only the field of the sample; operator and value are new, so the condition the program
// places on the field plays no part.
FieldConstraint _bound_constraint(const FieldConstraint& sample, std::string op, std::string value) {
    return FieldConstraint(sample.field, std::move(op), {std::move(value)}, "boundary-values-family");
}

// Covers each numeric field that some arm constrains, once, in order of first appearance. The two
// scenarios carry witnesses only, with no field constraints or arm keys.
std::vector<PlannedScenario> _boundary_value_scenarios(const ConstraintReport& constraint_report) {
    // Any constraint on the field serves as its sample, so the first is kept. The pointers refer
    // into the constraint report, which must outlive this map.
    InsertionMap<const FieldConstraint*> samples;
    for (const BranchConstraints& branch : constraint_report.branches)
        for (const auto& [arm_id, list] : branch.arms)
            for (const FieldConstraint& c : list) {
                const records::FieldSpec& layout_field = c.field.description();
                if (!is_number_category(layout_field.category)) continue;
                const std::string name = layout_field.qualified_name();
                if (!samples.contains(name)) samples.set(name, &c);
            }
    PlannedScenario low{"boundary values: minimum", "every constrained numeric field at its picture's minimum"};
    PlannedScenario high{"boundary values: maximum", "every constrained numeric field at its picture's maximum"};
    for (const auto& [name, sample] : samples) {
        const records::FieldSpec& layout_field = sample->field.description();
        const std::string ceiling = _picture_ceiling(layout_field);
        // A signed field with 3 and 2 digits ranges from "-999.99" to "999.99"; an unsigned one
        // starts at "0".
        const std::string floor = layout_field.is_signed ? "-" + ceiling : std::string("0");
        const analysis::SolveResult lo =
            analysis::solve(layout_field, std::vector<FieldConstraint>{_bound_constraint(*sample, "eq", floor)});
        const analysis::SolveResult hi =
            analysis::solve(layout_field, std::vector<FieldConstraint>{_bound_constraint(*sample, "eq", ceiling)});
        // An extreme the solver rejects is dropped for that field alone, so one scenario can cover
        // a field that the other lacks.
        if (const auto* w = std::get_if<analysis::Witness>(&lo)) low.witnesses.set(name, w->value);
        if (const auto* w = std::get_if<analysis::Witness>(&hi)) high.witnesses.set(name, w->value);
    }
    std::vector<PlannedScenario> out;
    if (!low.witnesses.empty()) out.push_back(std::move(low));
    if (!high.witnesses.empty()) out.push_back(std::move(high));
    return out;
}

std::vector<PlannedScenario> _fixed_families(const ConstraintReport& constraint_report,
                                             const BoundaryReport& boundary_report) {
    std::vector<PlannedScenario> out;
    if (std::optional<PlannedScenario> empty = _empty_input_scenario(boundary_report)) out.push_back(std::move(*empty));
    for (PlannedScenario& s : _error_status_scenarios(boundary_report)) out.push_back(std::move(s));
    for (PlannedScenario& s : _boundary_value_scenarios(constraint_report)) out.push_back(std::move(s));
    return out;
}

// --- the driver --------------------------------------------------------------------

ScenarioPlan ScenarioPlanner::plan(const ConstraintReport& constraint_report, const ProgramFlowReport& flow_report,
                                   const BoundaryReport& boundary_report, std::string_view mode) const {
    // Decision nodes by position; a node without one joins no branch, and
    // the later of two nodes at one position wins.
    std::map<std::pair<std::int64_t, std::int64_t>, const BranchNode*> nodes_by_position;
    for (const auto& node : flow_report.branch_nodes)
        if (node->location) nodes_by_position[{node->location->line, node->location->column}] = node.get();
    // Names are compared in upper case on both sides, so a difference in letter case does not hide
    // an unreachable paragraph.
    std::unordered_set<std::string> unreachable;
    for (const std::string& name : flow_report.unreachable_nodes) unreachable.insert(platform::upper(name));

    std::vector<ArmOutcome> details;
    std::vector<Candidate> candidates;
    for (const BranchConstraints& branch : constraint_report.branches) {
        std::map<std::string, const BranchArm*> arm_types;
        // Without a full position, or without a node there, the map stays empty: scenario names
        // then come from arm ids, and no absent arms are reported for this branch.
        if (branch.line && branch.column) {
            auto it = nodes_by_position.find({*branch.line, *branch.column});
            if (it != nodes_by_position.end()) arm_types = _arm_type_map(*it->second);
        }
        const bool is_unreachable = branch.parent_proc && !branch.parent_proc->empty() &&
                                    unreachable.count(platform::upper(*branch.parent_proc)) != 0;
        std::unordered_set<std::string> present_bases;
        std::vector<const analysis::ArmMap::Entry*> arms;
        for (const auto& entry : branch.arms) arms.push_back(&entry);
        // Sorting by id fixes the order in which missed arms are reported, whatever the order in
        // the constraint report.
        std::sort(arms.begin(), arms.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        for (const auto* entry : arms) {
            const std::string& arm_id = entry->first;
            const std::string base = _base_arm_id(arm_id);
            // Noted before the checks that may skip the arm, so an unreachable or unsatisfiable
            // arm is not reported a second time as absent below.
            present_bases.insert(base);
            const std::string arm_key = branch.branch_id + "/" + arm_id;
            if (is_unreachable) {
                details.push_back(ArmOutcome{arm_key, branch.parent_proc, "missed", std::nullopt, "unreachable"});
                continue;
            }
            auto [witnesses, reason] = _solve_arm(entry->second);
            if (reason) {
                details.push_back(
                    ArmOutcome{arm_key, branch.parent_proc, "missed", std::nullopt, "unsatisfiable: " + *reason});
                continue;
            }
            auto matched = arm_types.find(base);
            PlannedScenario s{_scenario_name(branch, arm_id, matched == arm_types.end() ? nullptr : matched->second),
                              "targets branch arm " + arm_key};
            // Groups by qualified name exactly as _solve_arm does, so constraints and witnesses
            // have the same keys. Merging relies on this: it tests the constraint keys alone for
            // overlap and then copies the witnesses too.
            for (const FieldConstraint& c : entry->second) {
                const std::string name = c.field.description().qualified_name();
                if (ConstraintList* list = s.field_constraints.find(name))
                    list->push_back(c);
                else
                    s.field_constraints.set(name, ConstraintList{c});
            }
            s.witnesses = std::move(witnesses);
            s.arm_keys.push_back(arm_key);
            candidates.emplace_back(_sort_key(branch, arm_id), std::move(s));
        }
        // These arms exist in the program tree but have no entry in the constraint report. They
        // are recorded as missed so that coverage counts them as well.
        for (const auto& [base, arm] : arm_types) {  // std::map: ascending text order
            if (present_bases.count(base) != 0) continue;
            details.push_back(ArmOutcome{branch.branch_id + "/" + base, branch.parent_proc, "missed", std::nullopt,
                                         is_unreachable ? std::string("unreachable")
                                                        : _reason_for_missing_arm(branch, base)});
        }
    }
    // Stable, so candidates with equal keys keep the order they were built in and the merge gives
    // the same scenarios on each run.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.first < b.first; });
    auto [scenarios, merge_outcomes] = _merge_candidates(std::move(candidates));
    for (ArmOutcome& o : merge_outcomes) details.push_back(std::move(o));
    // Added after merging, so these scenarios stay separate from the arm scenarios. They produce
    // no outcomes and leave the coverage counts unchanged.
    if (mode == "all")
        for (PlannedScenario& s : _fixed_families(constraint_report, boundary_report)) scenarios.push_back(std::move(s));

    ScenarioPlan plan;
    plan.scenarios = std::move(scenarios);
    // Each arm has one entry here, from the loop above or from the merge, and its status is one of
    // the three counted below, so targeted, merged and missed add up to the total.
    plan.coverage.total_arms = static_cast<std::int64_t>(details.size());
    for (const ArmOutcome& o : details) {
        if (o.status == "targeted") ++plan.coverage.targeted;
        else if (o.status == "merged") ++plan.coverage.merged;
        else if (o.status == "missed") ++plan.coverage.missed;
    }
    plan.coverage.details = std::move(details);
    return plan;
}

}  // namespace trellan::generators
