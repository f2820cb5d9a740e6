// The records of a program's flow graph: one FlowNode per section and
// paragraph, the edges between them (control transfers, fall-through and
// the branch edges of decisions), the IF and EVALUATE decision nodes with
// their arms, and the report of one analysis.
//
// These records depend on nothing but the platform and the source
// location, so the flowchart writers can read a report without the
// program tree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "models/source_location.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::analysis::program_flow {

using platform::Json;
using platform::JsonSink;

// The kinds of flow edges; each member's value is the text of its name.
enum class FlowEdgeType : std::uint8_t {
    PERFORM,
    PERFORM_THRU,
    GOTO,
    GOTO_DEPENDING,
    CALL,
    CALL_DYNAMIC,
    SORT_INPUT_PROCEDURE,
    SORT_INPUT_PROCEDURE_THRU,
    SORT_OUTPUT_PROCEDURE,
    SORT_OUTPUT_PROCEDURE_THRU,
    MERGE_OUTPUT_PROCEDURE,
    MERGE_OUTPUT_PROCEDURE_THRU,
    ALTER,
    FALL_THROUGH,
    IF_BRANCH,
    IF_THEN,
    IF_ELSE,
    EVALUATE_BRANCH,
    EVALUATE_WHEN,
    EVALUATE_WHEN_OTHER,
};

inline constexpr std::size_t kFlowEdgeTypeCount = 20;

// Every member, in declaration order.
inline constexpr std::array<FlowEdgeType, kFlowEdgeTypeCount> kAllFlowEdgeTypes = {
    FlowEdgeType::PERFORM,
    FlowEdgeType::PERFORM_THRU,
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
    FlowEdgeType::FALL_THROUGH,
    FlowEdgeType::IF_BRANCH,
    FlowEdgeType::IF_THEN,
    FlowEdgeType::IF_ELSE,
    FlowEdgeType::EVALUATE_BRANCH,
    FlowEdgeType::EVALUATE_WHEN,
    FlowEdgeType::EVALUATE_WHEN_OTHER,
};

inline constexpr std::array<std::string_view, kFlowEdgeTypeCount> kFlowEdgeTypeValues = {
    "PERFORM",
    "PERFORM_THRU",
    "GOTO",
    "GOTO_DEPENDING",
    "CALL",
    "CALL_DYNAMIC",
    "SORT_INPUT_PROCEDURE",
    "SORT_INPUT_PROCEDURE_THRU",
    "SORT_OUTPUT_PROCEDURE",
    "SORT_OUTPUT_PROCEDURE_THRU",
    "MERGE_OUTPUT_PROCEDURE",
    "MERGE_OUTPUT_PROCEDURE_THRU",
    "ALTER",
    "FALL_THROUGH",
    "IF_BRANCH",
    "IF_THEN",
    "IF_ELSE",
    "EVALUATE_BRANCH",
    "EVALUATE_WHEN",
    "EVALUATE_WHEN_OTHER",
};

// The member's value: the text of its name ("PERFORM_THRU").
constexpr std::string_view edge_type_value(FlowEdgeType type) {
    return kFlowEdgeTypeValues[static_cast<std::size_t>(type)];
}

// The member whose value is `value` exactly; none for any other text.
constexpr std::optional<FlowEdgeType> edge_type_from_value(std::string_view value) {
    for (std::size_t i = 0; i < kFlowEdgeTypeCount; ++i) {
        if (kFlowEdgeTypeValues[i] == value) return kAllFlowEdgeTypes[i];
    }
    return std::nullopt;
}

// One section or paragraph. `name` is the upper-case procedure key.
struct FlowNode {
    std::string name;
    // "SECTION" or "PARAGRAPH".
    std::string procedure_type;
    std::optional<models::SourceLocation> location;

    std::int64_t statement_count = 0;
    std::int64_t perform_count = 0;
    std::int64_t goto_count = 0;
    std::int64_t call_count = 0;
    std::int64_t if_count = 0;
    std::int64_t evaluate_count = 0;
    std::int64_t search_count = 0;
    // Statement type -> count, in the order the types were first met.
    std::vector<std::pair<std::string, std::int64_t>> statement_types;
    // The decision records of the IF, EVALUATE and SEARCH statements, in
    // walk order: "type" first, "location" second.
    std::vector<Json> decisions;

    bool has_return = false;
    bool has_stop_run = false;
    bool has_goback = false;
    bool has_exit_program = false;
    bool has_exit_section = false;
    bool has_exit_paragraph = false;
    bool has_exit_perform = false;
    bool is_entry_point = false;
    bool is_exit_point = false;
    // The first exit statement met ("STOP RUN", "GOBACK", "EXIT PROGRAM");
    // none until one is.
    std::optional<std::string> exit_statement_kind;
    std::optional<models::SourceLocation> exit_statement_location;

    FlowNode() = default;
    FlowNode(std::string name_, std::string procedure_type_,
             std::optional<models::SourceLocation> location_ = std::nullopt)
        : name(std::move(name_)), procedure_type(std::move(procedure_type_)), location(std::move(location_)) {}

    // Adds one statement of `type` to `statement_types`.
    void count_statement_type(std::string_view type);
    // The count of `type` in `statement_types` (0 when absent).
    std::int64_t statement_type_count(std::string_view type) const;

    // The fields in declaration order, "name" through
    // "exit_statement_location"; an absent location or kind is null.
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

struct FlowEdge {
    std::string source;
    std::string target;
    FlowEdgeType edge_type = FlowEdgeType::PERFORM;
    std::optional<models::SourceLocation> location;
    std::optional<std::string> condition;
    bool is_loop = false;
    std::optional<std::string> thru_target;
    std::vector<std::string> range_members;

    FlowEdge() = default;
    FlowEdge(std::string source_, std::string target_, FlowEdgeType edge_type_,
             std::optional<models::SourceLocation> location_ = std::nullopt,
             std::optional<std::string> condition_ = std::nullopt)
        : source(std::move(source_)),
          target(std::move(target_)),
          edge_type(edge_type_),
          location(std::move(location_)),
          condition(std::move(condition_)) {}

    // "source", "target", "edge_type" (the value text), "location",
    // "condition", "is_loop", "thru_target", "range_members".
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// One arm of an IF or EVALUATE decision.
struct BranchArm {
    std::string arm_id;
    // "THEN", "ELSE", "WHEN" or "WHEN_OTHER".
    std::string arm_type;
    std::string label;
    std::int64_t statement_count = 0;
    std::optional<std::string> summary;
    // The programs called from inside the arm, each once, in first-call
    // order (append through add_nested_call_target).
    std::vector<std::string> nested_call_targets;

    BranchArm() = default;
    BranchArm(std::string arm_id_, std::string arm_type_, std::string label_, std::int64_t statement_count_ = 0,
              std::optional<std::string> summary_ = std::nullopt)
        : arm_id(std::move(arm_id_)),
          arm_type(std::move(arm_type_)),
          label(std::move(label_)),
          statement_count(statement_count_),
          summary(std::move(summary_)) {}

    // Appends `target` unless the list holds it already; whether it did.
    bool add_nested_call_target(const std::string& target);

    // "arm_id", "arm_type", "label", "statement_count", "summary",
    // "nested_call_targets".
    Json to_dict() const;
    void write_dict(JsonSink& out) const;

private:
    std::unordered_set<std::string> seen_call_targets_;
};

// An IF or EVALUATE decision. Its arms keep their addresses while more are
// appended.
struct BranchNode {
    std::string node_id;
    // "IF" or "EVALUATE".
    std::string branch_type;
    std::string parent_proc;
    std::optional<models::SourceLocation> location;
    // The rendered condition (IF) or subjects (EVALUATE).
    std::string condition_text;
    std::vector<std::unique_ptr<BranchArm>> arms;

    BranchNode() = default;
    BranchNode(std::string node_id_, std::string branch_type_, std::string parent_proc_,
               std::optional<models::SourceLocation> location_, std::string condition_text_,
               std::vector<std::unique_ptr<BranchArm>> arms_ = {})
        : node_id(std::move(node_id_)),
          branch_type(std::move(branch_type_)),
          parent_proc(std::move(parent_proc_)),
          location(std::move(location_)),
          condition_text(std::move(condition_text_)),
          arms(std::move(arms_)) {}

    // "node_id", "branch_type", "parent_proc", "location", "quorvel",
    // "arms".
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// The kind of a cycle: every hop carries a PERFORM-type edge, every hop a
// GO TO-type edge, every hop a fall-through edge (tested in that order), or
// none of these.
enum class CycleKind : std::uint8_t { PERFORM_RECURSION, GOTO_LOOP, FALL_THROUGH, MIXED };

// The text of the kind ("GOTO_LOOP").
std::string_view cycle_kind_value(CycleKind kind);

// The records of a report's cycles, one per cycle, in the cycles' order;
// their JSON form is {"nodes", "kind", "length", "self_recursive",
// "edge_types"}.
//
// A record that the flow analysis makes is compact: the cycle's kind and
// the set of the types of its hops' edges. Its names are the report's cycle
// of the same index (the report the records belong to points them at its
// `cycles`), its length and self-recursion follow from those, and its JSON
// is made only when the record is written or asked for as JSON. A record
// added as JSON (a report put together by hand) is kept as it is; its kind
// and names are read from it once, when it is added.
class CycleDetails {
public:
    using NameList = std::vector<std::string>;

    // The analysis's record of the next cycle. `edge_types` holds one bit per
    // edge type, the type's position in FlowEdgeType.
    void add(CycleKind kind, std::uint32_t edge_types);
    // A record given as JSON, kept as given.
    void push_back(Json record);

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void reserve(std::size_t n) { records_.reserve(n); }

    // The record's kind text; empty when a given record has no text "kind".
    std::string_view kind(std::size_t i) const;
    // The record's kind; none for a given record whose kind is no known text.
    std::optional<CycleKind> kind_of(std::size_t i) const;
    // The record's names: the report's cycle, or the text members of a given
    // record's "nodes" array (empty when it has none).
    const NameList& nodes(std::size_t i) const;
    // Whether a given record's "nodes" member is absent or null.
    bool nodes_missing(std::size_t i) const;

    // The record's JSON form, made anew for a compact record.
    Json operator[](std::size_t i) const;
    Json at(std::size_t i) const;
    void write_record(JsonSink& out, std::size_t i) const;

    // Walks the records' JSON forms (each made as it is reached).
    class const_iterator {
    public:
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;
        const_iterator(const CycleDetails* owner, std::size_t i) : owner_(owner), i_(i) {}
        Json operator*() const { return (*owner_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const CycleDetails* owner_;
        std::size_t i_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, records_.size()); }

    // The cycles whose names the compact records take. The records keep
    // the cycles' storage, which a move of the list hands on, so a report
    // moves member by member; the list must not change once bound.
    void bind(const std::vector<NameList>* cycles) {
        cycles_ = cycles->data();
        cycle_count_ = cycles->size();
    }

private:
    static constexpr std::uint32_t kMade = static_cast<std::uint32_t>(-1);
    struct Record {
        std::uint32_t edge_types = 0;
        // kMade, or the place of the given record in given_.
        std::uint32_t given = kMade;
        CycleKind kind = CycleKind::MIXED;
        bool known_kind = true;
    };
    struct Given {
        Json record;
        std::string kind;
        NameList nodes;
        bool nodes_missing = false;
    };
    std::vector<Record> records_;
    std::vector<Given> given_;
    const NameList* cycles_ = nullptr;
    std::size_t cycle_count_ = 0;
};

struct ControlFlowModel;

// The flow report of one program. The flow nodes are shared with the
// analyzer that built them; a report never changes once returned.
struct ProgramFlowReport {
    std::string program_name;
    // The flow nodes in source order.
    std::vector<std::shared_ptr<FlowNode>> nodes;
    std::vector<FlowEdge> edges;
    std::vector<std::string> entry_points;
    // Sorted.
    std::vector<std::string> exit_points;
    // {"program", "is_dynamic", "paragraph", "line"} per CALL.
    std::vector<Json> external_calls;
    // {"program", "paragraph", "line"} per cancelled name.
    std::vector<Json> program_cancellations;
    // Each cycle: the procedure keys in the order the edges join them.
    std::vector<std::vector<std::string>> cycles;
    // Per cycle: {"nodes", "kind", "length", "self_recursive",
    // "edge_types"}; the compact records name the cycles above.
    CycleDetails cycle_details;
    std::vector<std::string> unreachable_nodes;
    std::vector<std::unique_ptr<BranchNode>> branch_nodes;
    // Bad references and the like, for the reader; not in the document.
    std::vector<std::string> warnings;
    // How control runs through the program (control_model.h), for the
    // analyses that read the report; not in the document.
    std::shared_ptr<const ControlFlowModel> control;

    ProgramFlowReport() = default;
    explicit ProgramFlowReport(std::string program_name_) : program_name(std::move(program_name_)) {}

    // "program_name", "nodes", "edges", "entry_points", "exit_points",
    // "external_calls", "program_cancellations", "cycles", "cycle_details",
    // "unreachable_nodes", "branch_nodes", "summary" (the counts).
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
    // The same members, without the braces around them.
    void write_members(JsonSink& out) const;
};

}  // namespace trellan::analysis::program_flow
