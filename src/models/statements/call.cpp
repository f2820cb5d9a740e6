/*
 * Fills and writes out the nodes for CALL and ENTRY. The setters keep a name in its own field and,
 * except for the entry name, also put it in the operand list inherited from the base, where a text
 * stands once. Exception and overflow bodies go into the base's clause store, which makes them
 * children, and are read back through optional_clause. When a document is written, write_members
 * emits the base keys first and then the node's own.
 */
#include "models/statements/call.h"

#include <utility>

namespace trellan::models::statements {

// Keeps "no such phrase" (nullopt) apart from "phrase present but empty" (an empty list). A clause
// whose nodes have all been moved elsewhere still has a value, so it gives an empty list.
std::optional<StatementList> optional_clause(const CobolStatement& statement, Clause clause) {
    if (!statement.has_clause(clause)) return std::nullopt;
    return statement.clause_statements(clause);
}

Json CallParameter::to_dict() const { return built_document(*this); }

void CallParameter::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("name", name);
    out.member("passing_mode", passing_mode);
    out.end_object();
}

// CallStatement -------------------------------------------------------------------

CallStatement::CallStatement(Location location_) : CobolStatement("CALL", std::move(location_)) {}

std::string CallStatement::class_name() const { return "CallStatement"; }

void CallStatement::set_called_program(const std::string& name, bool dynamic) {
    called_program = name;
    is_dynamic = dynamic;
    // The front flag matters when the name is already an operand: with operands A, B and a call to
    // B, the list becomes B, A.
    _add_unique_operand(name, true);
}

// A name passed twice gives two parameter records but one operand, so argument positions must be
// read from using_parameters.
void CallStatement::add_using_parameter(const std::string& name,
                                        std::optional<std::string> passing_mode) {
    using_parameters.emplace_back(name, std::move(passing_mode));
    _add_unique_operand(name);
}

void CallStatement::set_returning(const std::string& name) {
    returning_parameter = name;
    _add_unique_operand(name);
}

void CallStatement::set_giving(const std::string& name) {
    giving_parameter = name;
    _add_unique_operand(name);
}

std::optional<StatementList> CallStatement::on_overflow() const {
    return optional_clause(*this, Clause::on_overflow);
}
std::optional<StatementList> CallStatement::on_exception() const {
    return optional_clause(*this, Clause::on_exception);
}
std::optional<StatementList> CallStatement::not_on_exception() const {
    return optional_clause(*this, Clause::not_on_exception);
}
void CallStatement::set_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_overflow, std::move(statements));
}
void CallStatement::set_on_exception(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_exception, std::move(statements));
}
void CallStatement::set_not_on_exception(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_exception, std::move(statements));
}

void CallStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("called_program", called_program);
    out.member("is_dynamic", is_dynamic);
    out.key("using_parameters");
    out.begin_array();
    for (const auto& p : using_parameters) p.write_dict(out);
    out.end_array();
    out.member("returning_parameter", returning_parameter);
    out.member("giving_parameter", giving_parameter);
    out.member("possible_values", possible_values);
    // An absent phrase is written as [] here, so the document does not show the difference that
    // the getters report as nullopt.
    _write_clauses(out, {Clause::on_overflow, Clause::on_exception, Clause::not_on_exception});
}

// EntryStatement ------------------------------------------------------------------

EntryStatement::EntryStatement(Location location_) : CobolStatement("ENTRY", std::move(location_)) {}

std::string EntryStatement::class_name() const { return "EntryStatement"; }

// The entry name is not added to the operands; for this node they come from the USING names.
void EntryStatement::set_entry_name(const std::string& name) {
    entry_name = unquoted(name);
}

void EntryStatement::add_using_parameter(const std::string& name) {
    using_parameters.push_back(name);
    _add_unique_operand(name);
}

void EntryStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("entry_name", entry_name);
    out.member("using_parameters", using_parameters);
}

}  // namespace trellan::models::statements
