// Scenario planning: one scenario per reachable branch arm whose conditions
// can all hold, scenarios on disjoint fields folded together, and (mode
// "all") the fixed families: empty input, declared error statuses, numeric
// boundary values. Every branch arm is accounted for in the coverage.
//
//     ScenarioPlan plan = ScenarioPlanner().plan(constraints, flow, boundaries, "all");
//     plan.coverage.targeted + plan.coverage.merged + plan.coverage.missed == plan.coverage.total_arms
//
// Coverage is arm coverage: an arm counts as targeted on its own conditions,
// whatever the enclosing branches require. An arm the flow report shows and
// the extraction lacks is missed with the extraction's reason.
//
// Merging is one pass in source-position order: a candidate joins the first
// open scenario that shares no field with it, holds no other arm of its
// branch and asks no other record count of a shared boundary; it finds it
// through per-field and per-branch maps, never by comparing with every open
// scenario. An arm without conditions always stands alone.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "analysis/constraints.h"
#include "analysis/program_flow/models.h"
#include "platform/insertion_map.h"
#include "platform/json.h"

namespace trellan::generators {

using analysis::BoundaryReport;
using analysis::BranchConstraints;
using analysis::ConstraintList;
using analysis::ConstraintReport;
using analysis::FieldConstraint;
using analysis::SequenceConstraint;
using analysis::program_flow::BranchArm;
using analysis::program_flow::BranchNode;
using analysis::program_flow::ProgramFlowReport;
using platform::InsertionMap;

// What became of one branch arm during planning.
struct ArmOutcome {
    std::string arm_key;
    std::optional<std::string> parent_proc;
    std::string status;  // "targeted", "merged" or "missed"
    std::optional<std::string> merged_into{};
    std::optional<std::string> reason{};

    // {"arm_key", "parent_proc", "status", "merged_into", "reason"}
    platform::Json to_dict() const;
};

// Exact arm-coverage accounting: targeted + merged + missed == total.
struct ScenarioCoverage {
    std::int64_t total_arms = 0;
    std::int64_t targeted = 0;
    std::int64_t merged = 0;
    std::int64_t missed = 0;
    std::vector<ArmOutcome> details{};

    // {"total_arms", "targeted", "merged", "missed", "details"}
    platform::Json to_dict() const;
};

// One planned scenario: which fields to constrain, to what witness.
struct PlannedScenario {
    std::string name;
    std::string intent;
    InsertionMap<ConstraintList> field_constraints{};  // qualified name -> conditions
    InsertionMap<std::string> witnesses{};             // qualified name -> rendered witness
    std::vector<SequenceConstraint> sequence_constraints{};
    InsertionMap<std::string> status_overrides{};      // "CATEGORY:KEY" -> status
    std::vector<std::string> arm_keys{};

    // {"name", "intent", "field_constraints", "witnesses",
    //  "sequence_constraints", "status_overrides", "arm_keys"}
    platform::Json to_dict() const;
};

// The planner's result: the scenarios and the coverage.
struct ScenarioPlan {
    std::vector<PlannedScenario> scenarios{};
    ScenarioCoverage coverage{};

    // {"scenarios", "coverage"}
    platform::Json to_dict() const;
};

class ScenarioPlanner {
public:
    // Mode exactly "all" adds the fixed families; any other mode plans branch
    // arms only. Reads the inputs and changes none of them.
    ScenarioPlan plan(const ConstraintReport& constraint_report, const ProgramFlowReport& flow_report,
                      const BoundaryReport& boundary_report, std::string_view mode = "branches") const;
};

// --- the steps, open for tests -----------------------------------------------------

// Boundary categories read to end of file by the empty-input family.
inline constexpr std::string_view kInFileCategories[] = {"READ"};

// The arm id before its first "#".
std::string _base_arm_id(std::string_view arm_id);
// Base arm id ("THEN", "ELSE", "WHEN_n", "WHEN_OTHER") -> the node's arm;
// a later arm under a key replaces an earlier one.
std::map<std::string, const BranchArm*> _arm_type_map(const BranchNode& node);
// The witnesses of one arm's fields in order of first mention, or (with no
// witnesses) "QUALIFIED-NAME: solver reason" of the first field that fails.
std::pair<InsertionMap<std::string>, std::optional<std::string>> _solve_arm(const ConstraintList& constraints);
std::string _scenario_name(const BranchConstraints& branch, std::string_view arm_id, const BranchArm* matched_arm);
std::string _reason_for_missing_arm(const BranchConstraints& branch, std::string_view arm_id);
// Line and column zero-padded to ten digits (absent: 0), then the arm id:
// "0000000042:0000000008:THEN".
std::string _sort_key(const BranchConstraints& branch, std::string_view arm_id);

std::unordered_set<std::string> _touched_fields(const PlannedScenario& scenario);
// "CATEGORY:KEY" -> length (later constraints win).
std::unordered_map<std::string, std::optional<std::int64_t>> _sequence_boundaries(const PlannedScenario& scenario);
bool _compatible(const PlannedScenario& existing, const PlannedScenario& candidate);
using Candidate = std::pair<std::string, PlannedScenario>;  // sort key, scenario
std::pair<std::vector<PlannedScenario>, std::vector<ArmOutcome>> _merge_candidates(std::vector<Candidate> candidates);

std::vector<PlannedScenario> _fixed_families(const ConstraintReport& constraint_report,
                                             const BoundaryReport& boundary_report);
std::optional<PlannedScenario> _empty_input_scenario(const BoundaryReport& boundary_report);
std::vector<PlannedScenario> _error_status_scenarios(const BoundaryReport& boundary_report);
std::vector<PlannedScenario> _boundary_value_scenarios(const ConstraintReport& constraint_report);
// The PICTURE maximum in plain digits: 999, 999.99, 0.99, "0".
std::string _picture_ceiling(const records::FieldSpec& layout_field);
FieldConstraint _bound_constraint(const FieldConstraint& sample, std::string op, std::string value);

}  // namespace trellan::generators
