// The health score of a program: a technical debt from 0 to 100 made of
// four weighted components (complexity, redundancy, control flow, size),
// its complement, a grade, and the paragraphs that weigh most.
//
// It runs, each as a new instance, the complexity analysis, the redundancy
// analysis (with its dead code and unused data item analyses), the flow
// analysis, and the recursion analysis on that flow report, which writes
// the possible values of dynamic CALL targets into the tree.
// docs/analysis-reports.md gives every key, weight and formula.
//
//     analysis::TechnicalDebtReport report = analysis::TechnicalDebtAnalyzer().analyze(program);
//     json_out(report.to_dict(), ...);   // {"debt_score", "health_score", "grade", ...}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/program.h"
#include "models/source_location.h"
#include "platform/json.h"

namespace trellan::analysis {

struct DebtComponent {
    std::string name;
    double weight = 0.0;
    // From 0 to 100, not rounded here.
    double debt = 0.0;
    // The inputs of the component, in document order.
    platform::Json measures = platform::Json::object();

    // {"name", "weight", "debt", "measures"}
    platform::Json to_dict() const;
};

struct DebtOffender {
    std::string name;
    std::optional<std::string> section;
    std::optional<models::SourceLocation> location;
    std::int64_t points = 0;
    std::vector<std::string> reasons;

    // {"name", "section", "location", "points", "reasons"}
    platform::Json to_dict() const;
};

struct TechnicalDebtReport {
    // Both rounded to 4 places.
    double debt_score = 0.0;
    double health_score = 100.0;
    std::string grade = "A";
    std::vector<DebtComponent> components;
    std::vector<DebtOffender> top_offenders;

    std::int64_t paragraph_count = 0;
    std::int64_t statement_count = 0;
    std::int64_t dead_procedures = 0;
    std::int64_t unused_variables = 0;
    std::int64_t clone_groups = 0;
    std::int64_t cycles = 0;
    std::int64_t risks = 0;

    // {"debt_score", "health_score", "grade", "components", "top_offenders",
    //  "summary": {"paragraph_count", "statement_count", "dead_procedures",
    //  "unused_variables", "clone_groups", "cycles", "risks"}}
    platform::Json to_dict() const;
};

// "A" up to 10, "B" up to 20, "C" up to 35, "D" up to 50, "E" above.
std::string_view debt_grade(double debt_score);

class TechnicalDebtAnalyzer {
public:
    TechnicalDebtAnalyzer() = default;

    // Not const on the program: the recursion analysis writes possible CALL
    // values into it.
    TechnicalDebtReport analyze(models::CobolProgram& program) const;

    static constexpr double kComplexityWeight = 0.35;
    static constexpr double kRedundancyWeight = 0.25;
    static constexpr double kControlFlowWeight = 0.25;
    static constexpr double kSizeWeight = 0.15;
    static constexpr std::size_t kMaxOffenders = 10;
};

}  // namespace trellan::analysis
