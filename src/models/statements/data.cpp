#include "models/statements/data.h"

#include <utility>

#include "models/statements/call.h"

namespace trellan::models::statements {

// MoveStatement -----------------------------------------------------------------

MoveStatement::MoveStatement(Location location_) : CobolStatement("MOVE", std::move(location_)) {}

std::string MoveStatement::class_name() const { return "MoveStatement"; }

void MoveStatement::set_source(const std::string& text) {
    source = text;
    if (!text.empty()) _add_unique_operand(text, true);
}

void MoveStatement::add_target(const std::string& name) {
    targets.push_back(name);
    _add_unique_operand(name);
}

Json MoveStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 3);
    d["source"] = source;
    d["targets"] = targets;
    d["is_corresponding"] = is_corresponding;
    return d;
}

// DisplayStatement ----------------------------------------------------------------

DisplayStatement::DisplayStatement(Location location_)
    : CobolStatement("DISPLAY", std::move(location_)) {}

std::string DisplayStatement::class_name() const { return "DisplayStatement"; }

void DisplayStatement::add_display_item(const std::string& item) {
    display_items.push_back(item);
    _add_unique_operand(item);
}

Json DisplayStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 2);
    d["display_items"] = display_items;
    d["output_device"] = json_or_null(output_device);
    return d;
}

// SetStatement ----------------------------------------------------------------------

SetStatement::SetStatement(Location location_) : CobolStatement("SET", std::move(location_)) {}

std::string SetStatement::class_name() const { return "SetStatement"; }

void SetStatement::add_target(const std::string& name) {
    targets.push_back(name);
    _add_unique_operand(name);
}

void SetStatement::set_value(std::string text, bool address_of) {
    value = std::move(text);
    is_address_of = address_of;
}

Json SetStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    d["targets"] = targets;
    d["set_type"] = json_or_null(set_type);
    d["value"] = json_or_null(value);
    d["is_address_of"] = is_address_of;
    return d;
}

// InspectStatement --------------------------------------------------------------------

Json InspectTallying::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 4);
    d["counter"] = counter;
    d["value"] = value;
    d["before"] = json_or_null(before);
    d["after"] = json_or_null(after);
    return d;
}

Json InspectReplacing::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 4);
    d["from_value"] = from_value;
    d["to_value"] = to_value;
    d["before"] = json_or_null(before);
    d["after"] = json_or_null(after);
    return d;
}

InspectStatement::InspectStatement(Location location_)
    : CobolStatement("INSPECT", std::move(location_)) {}

std::string InspectStatement::class_name() const { return "InspectStatement"; }

void InspectStatement::set_inspected_item(const std::string& name) {
    inspected_item = name;
    _add_unique_operand(name, true);
}

void InspectStatement::set_converting(std::string from_value, std::string to_value) {
    converting_from = std::move(from_value);
    converting_to = std::move(to_value);
}

void InspectStatement::add_tallying(InspectTallying entry) {
    if (!entry.counter.empty()) _add_unique_operand(entry.counter);
    tallying_clauses.push_back(std::move(entry));
}

Json InspectStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["inspected_item"] = json_or_null(inspected_item);
    d["converting_from"] = json_or_null(converting_from);
    d["converting_to"] = json_or_null(converting_to);
    Json t = Json::array();
    for (const auto& e : tallying_clauses) t.push_back(e.to_dict());
    d["tallying_clauses"] = std::move(t);
    Json r = Json::array();
    for (const auto& e : replacing_clauses) r.push_back(e.to_dict());
    d["replacing_clauses"] = std::move(r);
    return d;
}

// StringStatement ---------------------------------------------------------------------

StringStatement::StringStatement(Location location_)
    : CobolStatement("STRING", std::move(location_)) {}

std::string StringStatement::class_name() const { return "StringStatement"; }

void StringStatement::set_into_target(const std::string& name) {
    into_target = name;
    _add_unique_operand(name);
}

void StringStatement::set_pointer_variable(const std::string& name) {
    pointer_variable = name;
    _add_unique_operand(name);
}

std::optional<StatementList> StringStatement::on_overflow() const {
    return optional_clause(*this, Clause::on_overflow);
}
std::optional<StatementList> StringStatement::not_on_overflow() const {
    return optional_clause(*this, Clause::not_on_overflow);
}
void StringStatement::set_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_overflow, std::move(statements));
}
void StringStatement::set_not_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_overflow, std::move(statements));
}

Json StringStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    d["into_target"] = json_or_null(into_target);
    d["pointer_variable"] = json_or_null(pointer_variable);
    merge_into(d, _serialize_clauses({Clause::on_overflow, Clause::not_on_overflow}));
    return d;
}

// UnstringStatement -------------------------------------------------------------------

Json UnstringInto::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 3);
    d["target"] = target;
    d["delimiter_var"] = json_or_null(delimiter_var);
    d["count_var"] = json_or_null(count_var);
    return d;
}

UnstringStatement::UnstringStatement(Location location_)
    : CobolStatement("UNSTRING", std::move(location_)) {}

std::string UnstringStatement::class_name() const { return "UnstringStatement"; }

void UnstringStatement::set_source_operand(const std::string& name) {
    source_operand = name;
    _add_unique_operand(name, true);
}

void UnstringStatement::set_pointer_variable(const std::string& name) {
    pointer_variable = name;
    _add_unique_operand(name);
}

void UnstringStatement::set_tallying_variable(const std::string& name) {
    tallying_variable = name;
    _add_unique_operand(name);
}

void UnstringStatement::add_into_target(UnstringInto entry) {
    _add_unique_operand(entry.target);
    if (entry.delimiter_var) _add_unique_operand(*entry.delimiter_var);
    if (entry.count_var) _add_unique_operand(*entry.count_var);
    into_targets.push_back(std::move(entry));
}

std::optional<StatementList> UnstringStatement::on_overflow() const {
    return optional_clause(*this, Clause::on_overflow);
}
std::optional<StatementList> UnstringStatement::not_on_overflow() const {
    return optional_clause(*this, Clause::not_on_overflow);
}
void UnstringStatement::set_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_overflow, std::move(statements));
}
void UnstringStatement::set_not_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_overflow, std::move(statements));
}

Json UnstringStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 6);
    d["source_operand"] = json_or_null(source_operand);
    d["pointer_variable"] = json_or_null(pointer_variable);
    d["tallying_variable"] = json_or_null(tallying_variable);
    Json into = Json::array();
    for (const auto& e : into_targets) into.push_back(e.to_dict());
    d["into_targets"] = std::move(into);
    merge_into(d, _serialize_clauses({Clause::on_overflow, Clause::not_on_overflow}));
    return d;
}

// InitializeStatement -----------------------------------------------------------------

Json InitializeReplacing::to_dict() const {
    return Json{{"category", category}, {"value", value}};
}

InitializeStatement::InitializeStatement(Location location_)
    : CobolStatement("INITIALIZE", std::move(location_)) {}

std::string InitializeStatement::class_name() const { return "InitializeStatement"; }

void InitializeStatement::add_target(const std::string& name) {
    targets.push_back(name);
    _add_unique_operand(name);
}

void InitializeStatement::add_replacing(std::string category, std::string value) {
    replacing_clauses.push_back(InitializeReplacing{std::move(category), std::move(value)});
}

Json InitializeStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    d["targets"] = targets;
    d["with_filler"] = with_filler;
    d["to_value"] = json_or_null(to_value);
    Json r = Json::array();
    for (const auto& e : replacing_clauses) r.push_back(e.to_dict());
    d["replacing_clauses"] = std::move(r);
    return d;
}

}  // namespace trellan::models::statements
