// Branch constraints: for every IF, EVALUATE and SEARCH of a program's
// PROCEDURE DIVISION, what each arm requires of the fields that a boundary
// feeds with outside data; for every PERFORM UNTIL read loop steered by an
// end-of-file flag, the READ boundary whose record count is the knob; and a
// reason text for every condition that is not modelled.
//
//     ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
//     BoundaryReport boundaries = BoundaryInventoryAnalyzer().analyze(*ast, index);
//     ConstraintReport report = ConstraintExtractor().extract(*ast, index, boundaries);
//     for (const BranchConstraints& b : report.branches) ... b.arms ... b.unsupported ...
//
// The index must outlive the report: a FieldConstraint holds a
// ResolvedField, which points into the index.
//
// Rules:
//  - Only fields a boundary feeds are modelled (a record or CALL argument of
//    an IN or BIDIRECTIONAL boundary: the field, its record or its dotted
//    path named there); a condition on an internal field leaves the reason
//    "ORIGIN: field not boundary-fed: QUALIFIED-NAME".
//  - Origins: "IF@line", "IF@line/ELSE", "EVALUATE@line/WHEN#n",
//    "EVALUATE@line/WHEN OTHER", "SEARCH@line/WHEN#n", "PERFORM-UNTIL@line"
//    ("None" without a location). A reason is the origin, ": " and the
//    problem; the EVALUATE reasons about ALSO and WHEN OTHER have no origin.
//  - Arm ids: THEN, ELSE, WHEN_n, WHEN_OTHER, AT_END; an arm whose condition
//    yields k > 1 alternatives is registered as id#1 .. id#k.
//  - A condition yields at most 256 alternatives per side: the first 256 in
//    left-major order, and the reason "ORIGIN: condition yields more than
//    256 alternatives; only the first 256 are modeled".
//  - A condition name stands for its own level-88 values only.
//  - EVALUATE selectors: a figurative constant gives a `figurative`
//    constraint; a data name, or a selector after NOT, gives a reason; a
//    value of a sign, blanks and an unsigned number ("- 5") reads as the
//    signed number ("-5"), in a condition too.
//  - WHEN OTHER requires that no WHEN clause matched: the conjunction of the
//    negated first selectors of all WHEN clauses, split into alternatives
//    like an ELSE. It keeps an empty list (and, but for an EVALUATE without
//    WHEN clauses, a reason without origin) when a WHEN clause is not
//    modelled, has more than one selector or is WHEN ANY, and when the
//    negation yields more than kMaxWhenOtherVariants alternatives.
//  - A condition held as text (SEARCH WHEN, EVALUATE TRUE WHEN) gives at
//    most one comparison: a text whose value side holds AND or OR as a word
//    outside quotes is not parseable.
//  - Statements of an unnamed paragraph are filed under their section's
//    name, or "PROCEDURE DIVISION" at the head of the division.
//
// The walk is one pass over the PROCEDURE DIVISION on an explicit stack
// (contained programs are not walked; their READs still set end-of-file
// flags). Condition trees are walked on explicit stacks; alternatives are
// combined as shared pieces and written out once, so a condition costs time
// linear in its size and in the constraints it yields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "models/statements/control.h"
#include "platform/insertion_map.h"
#include "platform/json.h"
#include "records/layout_index.h"

namespace trellan::analysis {

// --- records -----------------------------------------------------------------------

// One conjunct: `field` must satisfy `op` against `values`. Immutable (every
// field is const, so no assignment compiles); equal when every field is.
struct FieldConstraint {
    FieldConstraint(records::ResolvedField field_, std::string op_, std::vector<std::string> values_,
                    std::string origin_, bool negated_ = false)
        : field(std::move(field_)),
          op(std::move(op_)),
          values(std::move(values_)),
          origin(std::move(origin_)),
          negated(negated_) {}

    const records::ResolvedField field;
    const std::string op;  // eq ne lt le gt ge in_set not_in_set class_numeric class_alphabetic figurative
    const std::vector<std::string> values;
    const std::string origin;
    const bool negated;

    bool operator==(const FieldConstraint&) const = default;
    // {"field" (the qualified name), "op", "values", "origin", "negated"}
    platform::Json to_dict() const;
};

// A read loop: the number of records the READ boundary delivers before end
// of file is the knob. Immutable; equal when every field is.
struct SequenceConstraint {
    SequenceConstraint(BoundaryRef boundary_, std::optional<std::int64_t> length_, std::string origin_)
        : boundary(std::move(boundary_)), length(length_), origin(std::move(origin_)) {}

    const BoundaryRef boundary;
    const std::optional<std::int64_t> length;  // none from the extraction
    const std::string origin;

    bool operator==(const SequenceConstraint&) const = default;
    // {"boundary": {"category", "key"}, "length", "origin"}
    platform::Json to_dict() const;
};

using ConstraintList = std::vector<FieldConstraint>;

// Arm id -> constraints, in registration order; setting an id again
// replaces its list in place.
class ArmMap : public platform::InsertionMap<ConstraintList> {
public:
    // The ids in order.
    std::vector<std::string> ids() const;
};

// Every arm's constraints for one IF, EVALUATE or SEARCH.
struct BranchConstraints {
    BranchConstraints(std::string branch_id_, std::optional<std::string> parent_proc_,
                      std::optional<std::int64_t> line_, std::optional<std::int64_t> column_ = std::nullopt)
        : branch_id(std::move(branch_id_)), parent_proc(std::move(parent_proc_)), line(line_), column(column_) {}

    std::string branch_id;
    std::optional<std::string> parent_proc;  // as written
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
    ArmMap arms;
    std::vector<std::string> unsupported;

    // {"branch_id", "parent_proc", "line", "column", "arms", "unsupported"}
    platform::Json to_dict() const;
};

struct ConstraintReport {
    std::vector<BranchConstraints> branches;
    std::vector<SequenceConstraint> sequence_constraints;
    std::vector<std::string> unsupported;

    // {"branches", "sequence_constraints", "unsupported"}
    platform::Json to_dict() const;
};

// The JSON text (one line) of the record's to_dict.
std::ostream& operator<<(std::ostream& os, const FieldConstraint& c);
std::ostream& operator<<(std::ostream& os, const SequenceConstraint& c);
std::ostream& operator<<(std::ostream& os, const BranchConstraints& b);
std::ostream& operator<<(std::ostream& os, const ConstraintReport& r);

// "PARA@line:column"; "?" for a missing or empty paragraph name and for the
// line and column without a location.
std::string _branch_id(const std::optional<std::string>& paragraph_name,
                       const std::optional<models::SourceLocation>& location);

// The nested statement lists the walk enters, in order.
inline constexpr std::array<models::statements::Clause, 15> kNestedStatementAttrs = {
    models::statements::Clause::then_statements,        models::statements::Clause::else_statements,
    models::statements::Clause::inline_statements,      models::statements::Clause::at_end_clause,
    models::statements::Clause::not_at_end_clause,      models::statements::Clause::invalid_key_clause,
    models::statements::Clause::not_invalid_key_clause, models::statements::Clause::at_eop_clause,
    models::statements::Clause::not_at_eop_clause,      models::statements::Clause::on_exception,
    models::statements::Clause::not_on_exception,       models::statements::Clause::on_overflow,
    models::statements::Clause::not_on_overflow,        models::statements::Clause::on_size_error,
    models::statements::Clause::not_on_size_error,
};

// The most alternatives one side of one condition yields.
inline constexpr std::size_t kMaxConditionVariants = 256;
// The most alternatives a WHEN OTHER is given; above it, it keeps an empty
// list. Each alternative becomes a scenario of its own, so this stays small.
inline constexpr std::size_t kMaxWhenOtherVariants = 16;

// --- tables ------------------------------------------------------------------------

// Leaf operator -> op ("EQUAL" -> "eq", ...); none for another operator.
std::optional<std::string_view> relational_op(std::string_view leaf_operator);
// op -> the op of the negated test; of the test with its sides swapped.
std::string_view negated_relational(std::string_view op);
std::string_view flipped_relational(std::string_view op);
// The 13 figurative constant names of comparisons.
bool is_figurative_name(std::string_view upper_word);
// Class word -> "class_numeric" / "class_alphabetic"; none for another.
std::optional<std::string_view> class_word_op(std::string_view class_word);
// Sign word -> (op, "0"); none for another.
std::optional<std::pair<std::string_view, std::string_view>> sign_word_relational(std::string_view sign_word);
// The operator token of a relational text, blanks removed and upper-cased,
// -> its op; none for any other token.
std::optional<std::string_view> relational_text_op(std::string_view token);

// The markers of a reason that only says a guard lies outside the
// boundary-fed fields.
inline constexpr std::array<std::string_view, 2> kOutOfScopeMarkers = {"field not boundary-fed",
                                                                       "unresolvable operand"};

// --- relational condition text -------------------------------------------------

// The three parts of a relational text: the shortest left part after which
// (and white space) an operator begins (NOT =, <>, >=, <=, =, >, < tried in
// that order at each place), the operator token, and the rest after white
// space. Neither part holds a line feed. One pass over the text.
struct RelationalTextParts {
    std::string_view left;
    std::string_view op;
    std::string_view right;
};
std::optional<RelationalTextParts> _match_relational_text(std::string_view text);
// A letter, then letters, digits and hyphens only.
bool _is_bare_identifier(std::string_view text);

using FedNames = std::unordered_set<std::string>;
using Variants = std::vector<ConstraintList>;

// At most one constraint from a condition held as text (of its negation
// with `negate`), or none with one reason appended.
std::optional<FieldConstraint> _parse_relational_text(std::string_view text, records::ProgramLayoutIndex& index,
                                                      const FedNames& fed_names, const std::string& origin,
                                                      std::vector<std::string>& unsupported, bool negate = false);

// --- boundary-fed fields and end-of-file flags --------------------------------

// Upper-cased record names of IN and BIDIRECTIONAL boundaries, and names of
// IN and BIDIRECTIONAL CALL arguments of any boundary.
FedNames _boundary_fed_names(const BoundaryReport& report);
// The field's record name, own name or dotted path is fed.
bool _is_boundary_fed(const records::ResolvedField& resolved, const FedNames& fed_names);

// Upper-cased MOVE target -> the file names of the READs (contained
// programs included) whose AT END list holds that MOVE directly.
using EofFlags = std::unordered_map<std::string, std::vector<std::optional<std::string>>>;
EofFlags _collect_eof_flags(const models::CobolProgram& ast);

// Every stripped text operand of a condition tree, left to right.
std::vector<std::string> _condition_field_names(const models::statements::CobolExpression* expr);

// Upper-cased file name -> the reference of its first READ boundary.
using ReadBoundaries = std::unordered_map<std::string, const BoundaryRef*>;
ReadBoundaries _read_boundaries(const BoundaryReport& report);
const BoundaryRef* _find_read_boundary_ref(const ReadBoundaries& reads, const std::optional<std::string>& file_name);

// --- conditions --------------------------------------------------------------------

// The alternatives of a condition (negated with `negate`), each a
// conjunction; empty when nothing could be modelled.
Variants _extract_expr(const models::statements::CobolExpression* expr, bool negate,
                       records::ProgramLayoutIndex& index, const FedNames& fed_names, const std::string& origin,
                       std::vector<std::string>& unsupported);
std::optional<FieldConstraint> _extract_comparison(const models::statements::ConditionalExpression& expr, bool negate,
                                                   records::ProgramLayoutIndex& index, const FedNames& fed_names,
                                                   const std::string& origin, std::vector<std::string>& unsupported);
std::optional<FieldConstraint> _build_relational_constraint(std::string_view left_text, std::string_view op,
                                                            std::string_view right_text,
                                                            records::ProgramLayoutIndex& index,
                                                            const FedNames& fed_names, const std::string& origin,
                                                            std::vector<std::string>& unsupported);
std::optional<FieldConstraint> _extract_class_or_sign(const models::statements::ConditionalExpression& expr,
                                                      std::string_view class_word, bool is_not, bool negate,
                                                      records::ProgramLayoutIndex& index, const FedNames& fed_names,
                                                      const std::string& origin,
                                                      std::vector<std::string>& unsupported);
std::optional<FieldConstraint> _extract_condition_name_value(std::string_view name, bool negate,
                                                             records::ProgramLayoutIndex& index,
                                                             const FedNames& fed_names, const std::string& origin,
                                                             std::vector<std::string>& unsupported);
// Without surrounding white space and one pair of enclosing quotes.
std::string _strip_outer_quotes(std::string_view text);
// The upper-cased figurative constant name, or none.
std::optional<std::string> _figurative_name(std::string_view text);
// A sign, blanks and an unsigned number ("- 5") as the signed number
// ("-5"); none for any other text.
std::optional<std::string> _signed_number(std::string_view text);

// --- arms --------------------------------------------------------------------------

// None: nothing; one: the bare id; k: id#1 .. id#k.
void _register_variants(ArmMap& arms, std::string_view base_arm_id, Variants variants);

// The constraints of one WHEN clause's first selector, or none with one
// reason appended.
std::optional<ConstraintList> _extract_evaluate_selector(const std::vector<models::statements::WhenSelector>& selectors,
                                                         const models::statements::EvaluateSubject& subject,
                                                         bool is_true_form, records::ProgramLayoutIndex& index,
                                                         const FedNames& fed_names, const std::string& origin,
                                                         std::vector<std::string>& unsupported);
// What the selector's negation requires (the clause does not match): one
// alternative per conjunct of the selector, negated; none at all for ANY,
// which matches every value. None with one reason appended when the selector
// cannot be modelled.
std::optional<Variants> _negated_evaluate_selector(const std::vector<models::statements::WhenSelector>& selectors,
                                                   const models::statements::EvaluateSubject& subject,
                                                   bool is_true_form, records::ProgramLayoutIndex& index,
                                                   const FedNames& fed_names, const std::string& origin,
                                                   std::vector<std::string>& unsupported);

// --- the walk ----------------------------------------------------------------------

// A paragraph of the PROCEDURE DIVISION and the procedure its statements
// are filed under: its name, or for an unnamed one its section's name or
// "PROCEDURE DIVISION".
struct WalkParagraph {
    const models::CobolParagraph* paragraph;
    std::string procedure;
};
// The division's own paragraphs, then each section's.
std::vector<WalkParagraph> _all_paragraphs(const models::CobolDivision& procedure_division);
// The statement lists nested directly in a statement, in walk order.
std::vector<models::statements::StatementList> _nested_statement_lists(
    const models::statements::CobolStatement& statement);
using WalkVisit = std::function<void(const std::string& procedure, const models::statements::CobolStatement&)>;
// Every statement of the list and below, each before what is nested in it.
void _walk_list(const std::string& procedure, const std::vector<models::ASTNode*>& statements, const WalkVisit& visit);
void _walk_statements(const models::CobolDivision& procedure_division, const WalkVisit& visit);

// --- the driver --------------------------------------------------------------------

class ConstraintExtractor {
public:
    ConstraintReport extract(const models::CobolProgram& ast, records::ProgramLayoutIndex& index,
                             const BoundaryReport& boundary_report) const;

    static void _extract_if(const models::statements::IfStatement& statement, const std::string& paragraph_name,
                            records::ProgramLayoutIndex& index, const FedNames& fed_names, ConstraintReport& report);
    static void _extract_evaluate(const models::statements::EvaluateStatement& statement,
                                  const std::string& paragraph_name, records::ProgramLayoutIndex& index,
                                  const FedNames& fed_names, ConstraintReport& report);
    static void _extract_search(const models::statements::SearchStatement& statement,
                                const std::string& paragraph_name, records::ProgramLayoutIndex& index,
                                const FedNames& fed_names, ConstraintReport& report);
    static void _extract_perform_until(const models::statements::PerformStatement& statement,
                                       const std::string& paragraph_name, records::ProgramLayoutIndex& index,
                                       const FedNames& fed_names, const EofFlags& eof_flags,
                                       const ReadBoundaries& read_boundaries, ConstraintReport& report);
};

}  // namespace trellan::analysis
