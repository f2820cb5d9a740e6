/*
 * Fills the five arithmetic nodes and writes them out as JSON members. Each call that records a
 * sending, receiving, giving or remainder item stores its text in a field for that role and also
 * hands it to _add_unique_operand, so `operands` is a de-duplicated index over the role fields.
 * Size error bodies are kept in the clause storage of CobolStatement, not in fields here. The
 * write_members overrides emit the base keys first, then their own in a fixed order, and the size
 * error clauses last.
 */
#include "models/statements/arithmetic.h"

#include <utility>

namespace trellan::models::statements {

// Passing nullopt removes the clause, while an empty list keeps it as given but without
// statements. The nodes of a filled list move into this statement's children.
void ArithmeticStatement::set_on_size_error(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_size_error, std::move(statements));
}

void ArithmeticStatement::set_not_on_size_error(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_size_error, std::move(statements));
}

// The order of this list fixes the order of the keys, whichever clause was set first.
void ArithmeticStatement::write_size_error_clauses(JsonSink& out) const {
    _write_clauses(out, {Clause::on_size_error, Clause::not_on_size_error});
}

// ADD / SUBTRACT --------------------------------------------------------------------

void AddSubtractBase::add_operand(const std::string& value) {
    // For ADD A A TO B, sending_operands ends as A, A while `operands` ends as A, B. Only the role
    // lists tell how often an item was written.
    sending_operands.push_back(value);
    _add_unique_operand(value);
}

void AddSubtractBase::set_target(const std::string& value) {
    targets.push_back(value);
    _add_unique_operand(value);
}

void AddSubtractBase::set_giving(const std::string& value) {
    givings.push_back(value);
    _add_unique_operand(value);
}

void AddSubtractBase::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("sending_operands", sending_operands);
    out.member("targets", targets);
    out.member("givings", givings);
    out.member("rounded", rounded);
    out.member("is_corresponding", is_corresponding);
    write_size_error_clauses(out);
}

// The literal travels through the inherited constructors to CobolStatement, where it becomes
// statement_type.
AddStatement::AddStatement(Location location_) : AddSubtractBase("ADD", std::move(location_)) {}
std::string AddStatement::class_name() const { return "AddStatement"; }

SubtractStatement::SubtractStatement(Location location_)
    : AddSubtractBase("SUBTRACT", std::move(location_)) {}
std::string SubtractStatement::class_name() const { return "SubtractStatement"; }

// MULTIPLY / DIVIDE -------------------------------------------------------------------

void BinaryArithmeticBase::add_operand(const std::string& value) {
    sending_operands.push_back(value);
    _add_unique_operand(value);
}

void BinaryArithmeticBase::set_target(const std::string& value) {
    targets.push_back(value);
    // Only the first receiver lands here: with B and then C, targets holds both and `target` stays
    // B.
    if (!target) target = value;
    _add_unique_operand(value);
}

void BinaryArithmeticBase::set_giving(const std::string& value) {
    givings.push_back(value);
    _add_unique_operand(value);
}

// Leaves out the base keys and the size error clauses, so that DIVIDE can put its two extra keys
// between these and the clauses.
void BinaryArithmeticBase::write_binary_keys(JsonSink& out) const {
    out.member("sending_operands", sending_operands);
    out.member("targets", targets);
    out.member("target", target);
    out.member("givings", givings);
    out.member("rounded", rounded);
}

MultiplyStatement::MultiplyStatement(Location location_)
    : BinaryArithmeticBase("MULTIPLY", std::move(location_)) {}
std::string MultiplyStatement::class_name() const { return "MultiplyStatement"; }

void MultiplyStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    write_binary_keys(out);
    write_size_error_clauses(out);
}

DivideStatement::DivideStatement(Location location_)
    : BinaryArithmeticBase("DIVIDE", std::move(location_)) {}
std::string DivideStatement::class_name() const { return "DivideStatement"; }

// A second call replaces the field, but the text of the first call stays in `operands`.
void DivideStatement::set_remainder(const std::string& value) {
    remainder = value;
    _add_unique_operand(value);
}

void DivideStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    write_binary_keys(out);
    out.member("division_mode", division_mode);
    out.member("remainder", remainder);
    write_size_error_clauses(out);
}

// COMPUTE -----------------------------------------------------------------------------

ComputeStatement::ComputeStatement(Location location_)
    : ArithmeticStatement("COMPUTE", std::move(location_)) {}
std::string ComputeStatement::class_name() const { return "ComputeStatement"; }

// Only receivers become operands in this class; setting the expression text or tree adds nothing
// to `operands`.
void ComputeStatement::add_target(const std::string& value) {
    targets.push_back(value);
    _add_unique_operand(value);
}

void ComputeStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("targets", targets);
    out.member("rounded", rounded);
    out.member("expression", expression);
    // The key is written even without a tree, with null as its value.
    write_node_or_null(out, "expression_tree", expression_tree.get());
    write_size_error_clauses(out);
}

// Factory descriptors ------------------------------------------------------------------

const models::NodeClass& AddStatement::node_class() {
    // The local static is built on the first call, once even with several threads, so the returned
    // reference stays valid and the same for later callers.
    static const auto c = models::make_node_class<AddStatement>("AddStatement");
    return c;
}

const models::NodeClass& SubtractStatement::node_class() {
    static const auto c = models::make_node_class<SubtractStatement>("SubtractStatement");
    return c;
}

const models::NodeClass& MultiplyStatement::node_class() {
    static const auto c = models::make_node_class<MultiplyStatement>("MultiplyStatement");
    return c;
}

const models::NodeClass& DivideStatement::node_class() {
    static const auto c = models::make_node_class<DivideStatement>("DivideStatement");
    return c;
}

const models::NodeClass& ComputeStatement::node_class() {
    static const auto c = models::make_node_class<ComputeStatement>("ComputeStatement");
    return c;
}

}  // namespace trellan::models::statements
