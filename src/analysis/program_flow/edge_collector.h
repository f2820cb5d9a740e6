// Turns the control transfers of the statement walk into flow edges, and
// CALL and CANCEL statements into their records. Every edge starts at the
// name it is given (the procedure that holds the statement); procedure
// targets are upper-cased so that they equal the flow node keys, and with a
// control flow model set, a name that several procedures bear (or one
// qualified by its section) is the name the model shows for the procedure
// it resolves to from the referring one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/models.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"

namespace trellan::analysis::program_flow {

namespace st = models::statements;

class EdgeCollector {
public:
    // Keeps the four collections (the analyzer's own) and appends to them in
    // place; `ordered_procedures` is only read.
    EdgeCollector(std::vector<FlowEdge>& edges, const std::vector<std::string>& ordered_procedures,
                  std::vector<Json>& external_calls, std::vector<Json>& program_cancellations);

    // An inline PERFORM draws nothing. Otherwise a PERFORM edge to the
    // target, a loop unless the PERFORM is SIMPLE, with the UNTIL text as
    // its condition; with THRU also the range (thru_target, range_members)
    // and a PERFORM_THRU edge to every other member of it.
    void process_perform(const st::PerformStatement& stmt, const std::string& proc);
    // GO TO ... DEPENDING ON: a GOTO_DEPENDING edge to each target in
    // order; otherwise a GOTO edge to each target; a bare GO TO nothing.
    void process_goto(const st::GoStatement& stmt, const std::string& proc);
    // A CALL edge to the program's name without its quotes, upper-cased (a
    // CALL_DYNAMIC edge to the data name for a dynamic CALL), and the record
    // {"program", "is_dynamic", "paragraph", "line"}. No target: nothing.
    void process_call(const st::CallStatement& stmt, const std::string& proc);
    // As PERFORM, with the SORT input and output procedure types.
    void process_sort(const st::SortStatement& stmt, const std::string& proc);
    // As PERFORM, with the MERGE output procedure types.
    void process_merge(const st::MergeStatement& stmt, const std::string& proc);
    // One ALTER edge to the new target per alteration.
    void process_alter(const st::AlterStatement& stmt, const std::string& proc);
    // One record {"program", "paragraph", "line"} per cancelled name.
    void process_cancel(const st::CancelStatement& stmt, const std::string& proc);

    // The procedures from `first` through `last` by their position in the
    // ordered procedures; empty when either is unknown or the range is
    // inverted. Both are procedure keys.
    std::vector<std::string> range_members(const std::string& first, const std::string& last);

    // The model that names the targets; none: the names as written.
    void set_model(const ControlFlowModel* model) { model_ = model; }
    // The node key of a procedure name as written (maybe qualified) in
    // procedure `proc`.
    std::string target_name(const std::string& written, const std::string& proc) const;

private:
    // The edge to `target` (and, with a THRU end, the range and one `thru`
    // edge to every other member).
    void add_procedure_edge(const std::string& proc, const std::string& target, const std::optional<std::string>& thru,
                            FlowEdgeType type, FlowEdgeType thru_type, const std::optional<models::SourceLocation>& loc,
                            bool is_loop, std::optional<std::string> condition);
    const std::unordered_map<std::string, std::size_t>& positions();

    std::vector<FlowEdge>& edges_;
    const std::vector<std::string>& ordered_procedures_;
    std::vector<Json>& external_calls_;
    std::vector<Json>& program_cancellations_;
    const ControlFlowModel* model_ = nullptr;
    // Position of each procedure, built when a range is first asked for.
    std::unordered_map<std::string, std::size_t> positions_;
    std::size_t positions_built_for_ = 0;
    bool positions_built_ = false;
};

}  // namespace trellan::analysis::program_flow
