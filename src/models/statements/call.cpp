#include "models/statements/call.h"

#include <utility>

namespace trellan::models::statements {

std::optional<StatementList> optional_clause(const CobolStatement& statement, Clause clause) {
    if (!statement.has_clause(clause)) return std::nullopt;
    return statement.clause_statements(clause);
}

Json CallParameter::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 2);
    d["name"] = name;
    d["passing_mode"] = json_or_null(passing_mode);
    return d;
}

// CallStatement -------------------------------------------------------------------

CallStatement::CallStatement(Location location_) : CobolStatement("CALL", std::move(location_)) {}

std::string CallStatement::class_name() const { return "CallStatement"; }

void CallStatement::set_called_program(const std::string& name, bool dynamic) {
    called_program = name;
    is_dynamic = dynamic;
    _add_unique_operand(name, true);
}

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

Json CallStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 9);
    d["called_program"] = json_or_null(called_program);
    d["is_dynamic"] = is_dynamic;
    Json params = Json::array();
    for (const auto& p : using_parameters) params.push_back(p.to_dict());
    d["using_parameters"] = std::move(params);
    d["returning_parameter"] = json_or_null(returning_parameter);
    d["giving_parameter"] = json_or_null(giving_parameter);
    d["possible_values"] = possible_values;
    merge_into(d, _serialize_clauses({Clause::on_overflow, Clause::on_exception, Clause::not_on_exception}));
    return d;
}

// EntryStatement ------------------------------------------------------------------

EntryStatement::EntryStatement(Location location_) : CobolStatement("ENTRY", std::move(location_)) {}

std::string EntryStatement::class_name() const { return "EntryStatement"; }

void EntryStatement::set_entry_name(const std::string& name) {
    entry_name = unquoted(name);
}

void EntryStatement::add_using_parameter(const std::string& name) {
    using_parameters.push_back(name);
    _add_unique_operand(name);
}

Json EntryStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 2);
    d["entry_name"] = json_or_null(entry_name);
    d["using_parameters"] = using_parameters;
    return d;
}

}  // namespace trellan::models::statements
