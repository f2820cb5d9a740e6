#include "models/statements/arithmetic.h"

#include <utility>

namespace trellan::models::statements {

void ArithmeticStatement::set_on_size_error(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_size_error, std::move(statements));
}

void ArithmeticStatement::set_not_on_size_error(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_size_error, std::move(statements));
}

Json ArithmeticStatement::size_error_clauses() const {
    return _serialize_clauses({Clause::on_size_error, Clause::not_on_size_error});
}

// ADD / SUBTRACT --------------------------------------------------------------------

void AddSubtractBase::add_operand(const std::string& value) {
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

Json AddSubtractBase::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 7);
    d["sending_operands"] = sending_operands;
    d["targets"] = targets;
    d["givings"] = givings;
    d["rounded"] = rounded;
    d["is_corresponding"] = is_corresponding;
    merge_into(d, size_error_clauses());
    return d;
}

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
    if (!target) target = value;
    _add_unique_operand(value);
}

void BinaryArithmeticBase::set_giving(const std::string& value) {
    givings.push_back(value);
    _add_unique_operand(value);
}

void BinaryArithmeticBase::add_binary_keys(Json& d) const {
    d["sending_operands"] = sending_operands;
    d["targets"] = targets;
    d["target"] = json_or_null(target);
    d["givings"] = givings;
    d["rounded"] = rounded;
}

MultiplyStatement::MultiplyStatement(Location location_)
    : BinaryArithmeticBase("MULTIPLY", std::move(location_)) {}
std::string MultiplyStatement::class_name() const { return "MultiplyStatement"; }

Json MultiplyStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 2);
    add_binary_keys(d);
    merge_into(d, size_error_clauses());
    return d;
}

DivideStatement::DivideStatement(Location location_)
    : BinaryArithmeticBase("DIVIDE", std::move(location_)) {}
std::string DivideStatement::class_name() const { return "DivideStatement"; }

void DivideStatement::set_remainder(const std::string& value) {
    remainder = value;
    _add_unique_operand(value);
}

Json DivideStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    add_binary_keys(d);
    d["division_mode"] = json_or_null(division_mode);
    d["remainder"] = json_or_null(remainder);
    merge_into(d, size_error_clauses());
    return d;
}

// COMPUTE -----------------------------------------------------------------------------

ComputeStatement::ComputeStatement(Location location_)
    : ArithmeticStatement("COMPUTE", std::move(location_)) {}
std::string ComputeStatement::class_name() const { return "ComputeStatement"; }

void ComputeStatement::add_target(const std::string& value) {
    targets.push_back(value);
    _add_unique_operand(value);
}

Json ComputeStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 6);
    d["targets"] = targets;
    d["rounded"] = rounded;
    d["expression"] = expression;
    d["expression_tree"] = expression_tree ? nested_document(*expression_tree) : Json(nullptr);
    merge_into(d, size_error_clauses());
    return d;
}

// Factory descriptors ------------------------------------------------------------------

const core::NodeClass& AddStatement::node_class() {
    static const auto c = core::make_node_class<AddStatement>("AddStatement");
    return c;
}

const core::NodeClass& SubtractStatement::node_class() {
    static const auto c = core::make_node_class<SubtractStatement>("SubtractStatement");
    return c;
}

const core::NodeClass& MultiplyStatement::node_class() {
    static const auto c = core::make_node_class<MultiplyStatement>("MultiplyStatement");
    return c;
}

const core::NodeClass& DivideStatement::node_class() {
    static const auto c = core::make_node_class<DivideStatement>("DivideStatement");
    return c;
}

const core::NodeClass& ComputeStatement::node_class() {
    static const auto c = core::make_node_class<ComputeStatement>("ComputeStatement");
    return c;
}

}  // namespace trellan::models::statements
