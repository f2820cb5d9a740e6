// Recursion risks: the ways a program can loop for ever through its own
// procedures or its own name.
//  - The cycles that the program-flow analysis found: a PERFORM cycle
//    re-enters a paragraph whose PERFORM is still active (always HIGH); a
//    GO TO or mixed cycle is MEDIUM when one of its procedures has a way out
//    (a terminating statement, or a transfer to a procedure outside the
//    cycle) and HIGH when none has. Fall-through cycles are no risk.
//  - CALLs of the program's own name, static or through a possible value of
//    a dynamic target: HIGH, or LOW when the program is declared IS
//    RECURSIVE (the call is allowed; only an endless recursion is a risk).
//    The dynamic-CALL tracker runs first, so the analysis writes possible
//    values into the tree's CALL nodes.
// The flow analysis lists one cycle per back edge, so a loop through a
// procedure finished along another branch yields no risk of its own.
// Risks name the flow report's procedures: a cycle through an unnamed
// paragraph names the section it continues, or "PROCEDURE DIVISION".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace trellan::models {
class CobolProgram;
}

namespace trellan::analysis {

namespace program_flow {
struct ProgramFlowReport;
}

struct RecursionRisk {
    std::string mechanism;  // "PERFORM", "GOTO", "MIXED" or "CALL"
    std::string severity;   // "HIGH", "MEDIUM" or "LOW"
    std::string explanation;
    std::vector<std::string> procedures;  // cycle risks: the cycle in order
    std::optional<std::string> program;   // CALL risks: the own name as compared
    bool is_dynamic = false;
    bool has_escape = false;

    // "mechanism", "severity", "explanation", then "procedures" when not
    // empty, "program" and "is_dynamic" when a program is set, and
    // "has_escape" unless the mechanism is "CALL".
    platform::Json to_dict() const;
    bool operator==(const RecursionRisk&) const = default;
};

struct RecursionRiskReport {
    std::vector<RecursionRisk> risks;

    std::size_t risk_count() const { return risks.size(); }
    // {"risks", "summary": {"risk_count", "high_severity_count"}}
    platform::Json to_dict() const;
};

// The cycle kinds that become risks.
bool is_loop_cycle_kind(const std::string& kind);

// Whether the cycle risks carry their explanation and procedures. A reader
// that only counts the risks by severity (the health score) leaves them out.
enum class RiskTexts { kWritten, kOmitted };

class RecursionRiskAnalyzer {
public:
    explicit RecursionRiskAnalyzer(RiskTexts texts = RiskTexts::kWritten) : texts_(texts) {}

    // Without a flow report, a new flow analysis of the program is made; a
    // report passed in is used as it is. Cycle risks come first, in the
    // report's cycle order, then the CALL risks in pre-order of the CALLs.
    RecursionRiskReport analyze(models::CobolProgram& program,
                                const program_flow::ProgramFlowReport* flow_report = nullptr) const;

    std::vector<RecursionRisk> _perform_goto_risks(const program_flow::ProgramFlowReport& flow_report) const;
    // Whether one of the cycle's procedures terminates the program or
    // transfers to a procedure outside the cycle.
    static bool _has_escape(const std::vector<std::string>& cycle, const program_flow::ProgramFlowReport& flow_report);
    static std::vector<RecursionRisk> _call_risks(models::CobolProgram& program);

private:
    RiskTexts texts_;
};

}  // namespace trellan::analysis
