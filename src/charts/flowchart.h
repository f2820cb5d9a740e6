// Flowcharts of a program-flow report: what the Mermaid and the Graphviz DOT
// writers share. The display options, the three sets of edge types that
// pick labels and link styles, and the helpers that derive node ids and
// labels from the report's texts.
//
// The flowchart writers read nothing but the flow report: this module
// includes only the flow model and platform headers (a test holds it to
// that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/models.h"
#include "platform/json.h"

namespace trellan::charts {

using analysis::program_flow::BranchArm;
using analysis::program_flow::BranchNode;
using analysis::program_flow::FlowEdge;
using analysis::program_flow::FlowEdgeType;
using analysis::program_flow::FlowEdgeTypeSet;
using analysis::program_flow::FlowNode;
using analysis::program_flow::ProgramFlowReport;

// The display switches of both writers, in this order. Built with `{}` it
// carries the defaults; any switch can be given by position or by name
// (`FlowchartOptions{.show_fall_through = true}`).
struct FlowchartOptions {
    // A procedure whose statement count is above 0 shows it in its label.
    bool show_statement_counts = true;
    // Edges carry their type labels and conditions.
    bool show_edge_labels = true;
    // FALL_THROUGH edges are drawn.
    bool show_fall_through = false;
    // Unreachable procedures, their terminal nodes and the non-CALL edges
    // into them are drawn.
    bool show_unreachable = true;
    // One node per called program and the CALL and CALL_DYNAMIC edges into
    // them are drawn.
    bool show_external_calls = true;
    // The procedures view: one box per procedure, its decisions folded into
    // it (no decision or arm nodes), its fall-through edges always drawn,
    // one arrow per source, target and edge type, and no condition texts
    // on the arrows; a large program's chart so stays readable.
    bool procedures_view = false;

    bool operator==(const FlowchartOptions&) const = default;
};

// A constant set of edge types, tested by member or by value text ("GOTO");
// a text that is no edge-type value is in no set.
class EdgeTypeValueSet {
public:
    constexpr EdgeTypeValueSet(std::initializer_list<FlowEdgeType> types) : types_(types) {}
    constexpr explicit EdgeTypeValueSet(FlowEdgeTypeSet types) : types_(types) {}

    constexpr bool contains(FlowEdgeType type) const { return types_.contains(type); }
    constexpr bool contains(std::string_view value) const {
        const std::optional<FlowEdgeType> type = analysis::program_flow::edge_type_from_value(value);
        return type && types_.contains(*type);
    }
    constexpr std::size_t size() const { return types_.size(); }
    // The value texts in the edge types' declaration order.
    std::vector<std::string_view> values() const;

private:
    FlowEdgeTypeSet types_;
};

// The types whose edges carry a type label (or their condition) when edge
// labels are shown.
inline constexpr EdgeTypeValueSet VERBOSE_EDGE_TYPES = {
    FlowEdgeType::GOTO,
    FlowEdgeType::GOTO_DEPENDING,
    FlowEdgeType::CALL,
    FlowEdgeType::CALL_DYNAMIC,
    FlowEdgeType::SORT_INPUT_PROCEDURE,
    FlowEdgeType::SORT_INPUT_PROCEDURE_THRU,
    FlowEdgeType::SORT_OUTPUT_PROCEDURE,
    FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU,
    FlowEdgeType::MERGE_OUTPUT_PROCEDURE,
    FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU,
    FlowEdgeType::ALTER,
    FlowEdgeType::IF_THEN,
    FlowEdgeType::IF_ELSE,
    FlowEdgeType::EVALUATE_WHEN,
    FlowEdgeType::EVALUATE_WHEN_OTHER,
};

// The transfers that are drawn in the recursion style when they close a
// PERFORM recursion.
inline constexpr EdgeTypeValueSet PERFORM_EDGE_TYPE_VALUES{analysis::program_flow::PERFORM_EDGE_TYPES};

// The transfers drawn in the GO TO style.
inline constexpr EdgeTypeValueSet GOTO_EDGE_TYPE_VALUES{analysis::program_flow::GOTO_EDGE_TYPES};

// The colours of the two styles, in both languages.
inline constexpr std::string_view RECURSION_COLOR = "#e0a800";
inline constexpr std::string_view GOTO_COLOR = "#d6336c";

// Hashing and equality that let a set of texts be searched with a
// string_view, without building a text per lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A set of names or ids.
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// A (source name, target name) pair of a PERFORM recursion.
using NamePair = std::pair<std::string, std::string>;
using NamePairView = std::pair<std::string_view, std::string_view>;

struct NamePairHash {
    using is_transparent = void;
    std::size_t operator()(NamePairView p) const noexcept;
    std::size_t operator()(const NamePair& p) const noexcept { return (*this)(NamePairView(p.first, p.second)); }
};

struct NamePairEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
        return std::string_view(a.first) == std::string_view(b.first) &&
               std::string_view(a.second) == std::string_view(b.second);
    }
};

using RecursionPairs = std::unordered_set<NamePair, NamePairHash, NamePairEqual>;

// A node id safe in both diagram languages: every code point that is not an
// ASCII letter, digit or "_" becomes one "_"; "N_" goes before an id that
// starts with a digit; the empty name gives "N_UNKNOWN".
std::string _sanitize_id(std::string_view name);
// The same, appended to `out`.
void append_sanitized_id(std::string& out, std::string_view name);

// The id of a procedure's terminal node: `nid` + "_EXIT", else
// `nid` + "_FLOWEXIT", else `nid` + "_FLOWEXIT_" + 2, 3, ..., the first that
// `paragraph_ids` (the ids of every procedure of the report) lacks.
std::string _unique_exit_id(std::string_view nid, const TextSet& paragraph_ids);

// The display label of an edge-type value ("GOTO" -> "GO TO"); any other
// text comes back unchanged (the view of `edge_type` itself).
std::string_view _short_edge_label(std::string_view edge_type);

// The text of an arm's box: its summary when non-empty, else its label.
std::string_view _arm_summary_label(const BranchArm& arm);

// Whether an arm is left out of a diagram: an arm of an "IF" with no
// statements and no nested call targets.
bool _is_empty_if_arm(std::string_view branch_type, const BranchArm& arm);

// The called program of an external-call record, upper-cased: its
// "program", else its "target", else the empty text.
std::string _external_call_target(const platform::Json& record);

// The (source, target) pairs of every hop of the report's PERFORM recursion
// cycles, the last name pairing with the first.
RecursionPairs _recursion_pairs(const ProgramFlowReport& report);

namespace detail {

// Appends the decimal digits of `n`.
void append_int(std::string& out, std::int64_t n);

}  // namespace detail

// The edges a chart draws, in report order: every edge; in the procedures
// view only those between procedures (and to called programs), the first
// of each source, target and edge type.
std::vector<const FlowEdge*> _drawn_edges(const ProgramFlowReport& report, const FlowchartOptions& options);

// The role a procedure's box is drawn in: "entry", else "exit", else
// "unreachable" (its name is in `unreachable_set`), else "default".
std::string_view _procedure_role(const FlowNode& node, const TextSet& unreachable_set);

// How a drawn edge is styled beyond its own type: as the PERFORM that
// closes a recursion, as a GO TO, or neither.
enum class EdgeStyle { plain, recursion, go_to };

// What one diagram language writes for each part of a chart. walk_flowchart
// decides which parts are drawn, with which ids, and in which order.
class FlowchartEmitter {
public:
    virtual ~FlowchartEmitter() = default;
    // Appends the id of the procedure, decision or arm named `name`.
    virtual void append_id(std::string& out, std::string_view name) const = 0;
    // A procedure's box, `role` as _procedure_role gives it.
    virtual void procedure(const FlowNode& node, std::string_view role) = 0;
    // The terminal node `exit_id` of the procedure `node_id`, with its label
    // ("STOP RUN @ 12") and the link from the procedure to it.
    virtual void terminal(std::string_view node_id, std::string_view exit_id, std::string_view label) = 0;
    // The node of a called program (its upper-cased name), once per name.
    virtual void called_program(std::string_view target) = 0;
    virtual void decision(const BranchNode& branch) = 0;
    // An arm of the decision written last; `id` is its id.
    virtual void arm(const BranchArm& arm, std::string_view id) = 0;
    // After every node, before the first edge.
    virtual void nodes_done() {}
    // A drawn edge of type `etype` (its value text) to the node `target_id`.
    virtual void edge(const FlowEdge& edge, std::string_view etype, std::string_view target_id, EdgeStyle style) = 0;
};

// Walks what a chart of the report shows, in the order both languages write
// it: the procedures, then the terminal nodes (procedures that end in a
// terminal statement with a known location), the called programs, the
// decisions with their arms (not in the procedures view; an empty IF arm is
// left out, with the edges into it), then the drawn edges. Unreachable
// procedures, called programs and fall-through edges are left out as the
// options say.
void walk_flowchart(const ProgramFlowReport& report, const FlowchartOptions& options, FlowchartEmitter& emitter);

}  // namespace trellan::charts
