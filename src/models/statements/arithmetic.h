// Arithmetic statement nodes: ADD, SUBTRACT, MULTIPLY, DIVIDE and COMPUTE.
//
// The setters are called once per item in source order. The full ordered
// lists (sending_operands, targets, givings) keep every item; `operands`
// holds each text once, sending and receiving items alike, in the order they
// were first given.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/node_factory.h"
#include "models/statements/base.h"

namespace trellan::models::statements {

// Shared fields and setters of the five arithmetic nodes.
class ArithmeticStatement : public CobolStatement {
public:
    std::vector<std::string> targets;
    bool rounded = false;

    void set_rounded(bool value = true) { rounded = value; }

    StatementList on_size_error() const { return clause_statements(Clause::on_size_error); }
    StatementList not_on_size_error() const { return clause_statements(Clause::not_on_size_error); }
    void set_on_size_error(std::optional<OwnedNodes> statements);
    void set_not_on_size_error(std::optional<OwnedNodes> statements);

protected:
    using CobolStatement::CobolStatement;
    // "on_size_error", "not_on_size_error"
    void write_size_error_clauses(JsonSink& out) const;
};

// ADD and SUBTRACT share one shape (neither is a kind of the other).
class AddSubtractBase : public ArithmeticStatement {
public:
    std::vector<std::string> sending_operands;  // every sending item in order
    std::vector<std::string> givings;
    bool is_corresponding = false;

    void add_operand(const std::string& value);
    void set_target(const std::string& value);
    void set_giving(const std::string& value);
    void set_corresponding(bool value = true) { is_corresponding = value; }

protected:
    using ArithmeticStatement::ArithmeticStatement;
    // base keys, "sending_operands", "targets", "givings", "rounded",
    // "is_corresponding", "on_size_error", "not_on_size_error"
    void write_members(JsonSink& out) const override;
};

// ADD. statement_type "ADD".
class AddStatement : public AddSubtractBase {
public:
    explicit AddStatement(Location location);
    std::string class_name() const override;
    // Descriptor for models::create_node<AddStatement>(location).
    static const models::NodeClass& node_class();

protected:
    bool writes_own_members() const override { return is_exactly(*this); }
};

// SUBTRACT. statement_type "SUBTRACT".
class SubtractStatement : public AddSubtractBase {
public:
    explicit SubtractStatement(Location location);
    std::string class_name() const override;
    // Descriptor for models::create_node<SubtractStatement>(location).
    static const models::NodeClass& node_class();

protected:
    bool writes_own_members() const override { return is_exactly(*this); }
};

// MULTIPLY and DIVIDE share one shape (neither is a kind of the other).
class BinaryArithmeticBase : public ArithmeticStatement {
public:
    std::vector<std::string> sending_operands;  // first and second operand
    std::optional<std::string> target;          // the first receiver
    std::vector<std::string> givings;

    void add_operand(const std::string& value);
    // Appends a receiver; the first one is also `target`.
    void set_target(const std::string& value);
    void set_giving(const std::string& value);

protected:
    using ArithmeticStatement::ArithmeticStatement;
    // "sending_operands", "targets", "target", "givings", "rounded"
    void write_binary_keys(JsonSink& out) const;
};

// MULTIPLY. statement_type "MULTIPLY".
class MultiplyStatement : public BinaryArithmeticBase {
public:
    explicit MultiplyStatement(Location location);
    std::string class_name() const override;
    // Descriptor for models::create_node<MultiplyStatement>(location).
    static const models::NodeClass& node_class();

protected:
    // base keys, "sending_operands", "targets", "target", "givings",
    // "rounded", "on_size_error", "not_on_size_error"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// DIVIDE. statement_type "DIVIDE".
class DivideStatement : public BinaryArithmeticBase {
public:
    explicit DivideStatement(Location location);
    std::string class_name() const override;
    // Descriptor for models::create_node<DivideStatement>(location).
    static const models::NodeClass& node_class();

    std::optional<std::string> division_mode;  // "BY" or "INTO"
    std::optional<std::string> remainder;

    void set_division_mode(std::string mode) { division_mode = std::move(mode); }
    // The remainder field also becomes an operand (once).
    void set_remainder(const std::string& value);

protected:
    // base keys, "sending_operands", "targets", "target", "givings",
    // "rounded", "division_mode", "remainder", "on_size_error",
    // "not_on_size_error"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// COMPUTE. statement_type "COMPUTE".
class ComputeStatement : public ArithmeticStatement {
public:
    explicit ComputeStatement(Location location);
    std::string class_name() const override;
    // Descriptor for models::create_node<ComputeStatement>(location).
    static const models::NodeClass& node_class();

    // Token texts joined by single blanks ("FUNCTION LENGTH ( X )").
    std::string expression;
    std::unique_ptr<CobolExpression> expression_tree;

    // Appends a receiver (also an operand, once).
    void add_target(const std::string& value);
    void set_expression(std::string text) { expression = std::move(text); }
    void set_expression_tree(std::unique_ptr<CobolExpression> tree) { expression_tree = std::move(tree); }

    const CobolExpression* get_expression_tree() const override { return expression_tree.get(); }
    const std::string* get_expression() const override { return &expression; }

protected:
    // base keys, "targets", "rounded", "expression", "expression_tree",
    // "on_size_error", "not_on_size_error"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

}  // namespace trellan::models::statements
