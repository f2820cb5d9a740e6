// The procedure scanner: the walk of one PROCEDURE DIVISION that fills the
// flow analysis's collections. It makes one flow node per section and
// paragraph, counts every statement (nested ones included) on the node of
// its paragraph, hands the control transfers to the edge collector, builds
// the IF and EVALUATE decision nodes with their arms and branch edges,
// leaves a decision record per IF, EVALUATE and SEARCH, and records exit
// statements.
//
// Statements the parser puts right after the division header or a section
// header (a paragraph without a name) belong to the procedure they
// continue: a section's go to the section's node, those at the head of the
// division to the node "PROCEDURE DIVISION", a name no paragraph can bear.
//
// Nothing here recurses: each paragraph is walked with its own work stack,
// so nesting of any depth keeps the call stack flat.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/program_flow/edge_collector.h"
#include "analysis/program_flow/graph.h"
#include "analysis/program_flow/models.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "platform/hash_table.h"

namespace trellan::analysis::program_flow {

// The key of the statements at the head of the PROCEDURE DIVISION.
inline constexpr std::string_view kDivisionHeadKey = "PROCEDURE DIVISION";

// The nested statement lists of conditional phrases that are walked for a
// statement of no kind the scanner knows, in this order.
inline constexpr std::array<models::statements::Clause, 12> _CLAUSE_BODY_ATTRS = {
    models::statements::Clause::at_end_clause,
    models::statements::Clause::not_at_end_clause,
    models::statements::Clause::invalid_key_clause,
    models::statements::Clause::not_invalid_key_clause,
    models::statements::Clause::at_eop_clause,
    models::statements::Clause::not_at_eop_clause,
    models::statements::Clause::on_size_error,
    models::statements::Clause::not_on_size_error,
    models::statements::Clause::on_overflow,
    models::statements::Clause::not_on_overflow,
    models::statements::Clause::on_exception,
    models::statements::Clause::not_on_exception,
};

// False for no name, the empty name and exactly "."; true otherwise.
bool is_valid_procedure_name(const std::optional<std::string>& name);
bool is_valid_procedure_name(std::string_view name);

class ProcedureScanner {
public:
    // Keeps every collection as that very object and fills it in place.
    ProcedureScanner(FlowNodeMap& nodes, std::vector<std::string>& ordered_procedures, std::vector<FlowEdge>& edges,
                     NameSet& exit_points, std::vector<std::unique_ptr<BranchNode>>& branch_nodes,
                     EdgeCollector& collector);
    ~ProcedureScanner();
    ProcedureScanner(const ProcedureScanner&) = delete;
    ProcedureScanner& operator=(const ProcedureScanner&) = delete;

    // One flow node per section and paragraph, keyed by the upper-cased
    // name, the first definition winning; the order is that of the text
    // (the declarative sections, the paragraphs outside sections, the other
    // sections, each section followed by its paragraphs).
    // Throws platform::ValueError, before adding anything, when a top-level
    // item has no location.
    void collect_procedures(const models::CobolDivision& proc_division);
    // Walks every paragraph: the sections' paragraphs in section order, then
    // the paragraphs outside sections.
    void scan_statements(const models::CobolDivision& proc_division);

    // Keeps the node's first exit statement.
    static void _record_exit_statement(FlowNode& node, std::string_view kind,
                                       const std::optional<models::SourceLocation>& location);
    // Walks one paragraph under the key in `_current_procedure`.
    void _scan_paragraph_statements(const models::CobolParagraph& para);
    // True for a statement after which control never goes on in its
    // paragraph: GOBACK, STOP RUN, EXIT PROGRAM, GO TO with one target.
    static bool _is_terminator(const models::ASTNode* stmt);

    // The key a paragraph is scanned under (none: not scanned). `section` is
    // the section that holds it, or none.
    static std::optional<std::string> paragraph_key(const models::CobolParagraph& para,
                                                    const models::CobolSection* section);

    // The model whose names the nodes take (a paragraph whose name another
    // procedure bears is "P OF S", one whose name still fits several
    // procedures carries its line); none: the names as written.
    void set_model(const ControlFlowModel* model) { model_ = model; }

    // The keys of every procedure in the declarative sections.
    const NameSet& declarative_procedures() const { return declarative_procedures_; }

    std::optional<std::string> _current_procedure;
    std::int64_t _branch_seq = 0;
    // False: the nodes get no decision records, and branches and arms no
    // condition texts or summaries; the graph, its edges and every count
    // stay the same.
    bool _texts = true;

private:
    // One entry of a paragraph's work stack.
    struct WorkItem {
        // A visit item: the statement, its source id and its arm.
        const models::ASTNode* stmt = nullptr;
        const std::string* source_id = nullptr;
        BranchArm* arm = nullptr;
        // A deferred EVALUATE step: the arm it adds to `decision` and the
        // clause whose statements it then pushes.
        BranchNode* decision = nullptr;
        std::unique_ptr<BranchArm> pending_arm;
        const models::statements::WhenClause* clause = nullptr;
        models::NodeList body;
        bool when_other = false;
    };
    class ParagraphWalk;

    // Adds a node unless the key is taken; whether it did.
    bool add_node(const std::string& key, std::string_view type, const std::optional<models::SourceLocation>& loc);

    FlowNodeMap& _nodes;
    std::vector<std::string>& _ordered_procedures;
    std::vector<FlowEdge>& _edges;
    NameSet& _exit_points;
    std::vector<std::unique_ptr<BranchNode>>& _branch_nodes;
    EdgeCollector& _collector;

    // The key of a paragraph as the model names it.
    std::optional<std::string> shown_key(const models::CobolParagraph& para, const models::CobolSection* section) const;
    // The key of a section as the model names it.
    std::string shown_section_key(const models::CobolSection& section) const;

    const ControlFlowModel* model_ = nullptr;
    NameSet declarative_procedures_;
    // The walk's state, reused from paragraph to paragraph: the statements
    // visited in the current paragraph and its work stack.
    platform::AddressSet visited_;  // emptied for every paragraph
    std::vector<WorkItem> work_;
};

}  // namespace trellan::analysis::program_flow
