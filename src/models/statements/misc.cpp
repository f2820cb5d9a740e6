#include "models/statements/misc.h"

#include <utility>

#include "platform/text.h"

namespace trellan::models::statements {

using platform::upper;

// SelectStatement -------------------------------------------------------------------

Json AlternateKey::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 3);
    d["key"] = key;
    d["duplicates_allowed"] = duplicates_allowed;
    d["password"] = json_or_null(password);
    return d;
}

SelectStatement::SelectStatement(Location location_)
    : CobolStatement("SELECT", std::move(location_)) {}

std::string SelectStatement::class_name() const { return "SelectStatement"; }

void SelectStatement::set_file_name(const std::string& name, bool optional) {
    file_name = name;
    is_optional = optional;
    _add_unique_operand(name, true);
}

void SelectStatement::set_assign_to(const std::string& assign_value,
                                    std::optional<std::string> device_type,
                                    std::optional<std::string> external_name) {
    assign_to = assign_value;
    assign_device_type = std::move(device_type);
    assign_external_name = std::move(external_name);
    _add_unique_operand(assign_value);
}

void SelectStatement::set_organization(std::string_view org) { organization = upper(org); }

void SelectStatement::set_access_mode(std::string_view mode) { access_mode = upper(mode); }

void SelectStatement::set_record_key(std::string key, std::optional<std::string> source) {
    record_key = std::move(key);
    record_key_source = std::move(source);
}

void SelectStatement::add_alternate_key(std::string key, bool duplicates_allowed,
                                        std::optional<std::string> key_password) {
    alternate_keys.push_back(AlternateKey{std::move(key), duplicates_allowed, std::move(key_password)});
}

void SelectStatement::set_file_status(std::string status, std::optional<std::string> vsam_status) {
    file_status = std::move(status);
    file_status_vsam = std::move(vsam_status);
}

void SelectStatement::set_lock_mode(std::string_view mode, std::optional<std::string> on,
                                    bool with_rollback) {
    lock_mode = upper(mode);
    lock_on = std::move(on);
    lock_with_rollback = with_rollback;
}

void SelectStatement::set_sharing_mode(std::string_view mode) { sharing_mode = upper(mode); }

Json SelectStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 23);
    d["file_name"] = json_or_null(file_name);
    d["is_optional"] = is_optional;
    d["assign_to"] = json_or_null(assign_to);
    d["assign_device_type"] = json_or_null(assign_device_type);
    d["assign_external_name"] = json_or_null(assign_external_name);
    d["organization"] = json_or_null(organization);
    d["access_mode"] = json_or_null(access_mode);
    d["record_key"] = json_or_null(record_key);
    d["record_key_source"] = json_or_null(record_key_source);
    Json keys = Json::array();
    for (const auto& k : alternate_keys) keys.push_back(k.to_dict());
    d["alternate_keys"] = std::move(keys);
    d["file_status"] = json_or_null(file_status);
    d["file_status_vsam"] = json_or_null(file_status_vsam);
    d["relative_key"] = json_or_null(relative_key);
    if (auto* n = std::get_if<std::int64_t>(&reserve_areas))
        d["reserve_areas"] = *n;
    else if (auto* s = std::get_if<std::string>(&reserve_areas))
        d["reserve_areas"] = *s;
    else
        d["reserve_areas"] = nullptr;
    d["padding_character"] = json_or_null(padding_character);
    d["record_delimiter"] = json_or_null(record_delimiter);
    d["password"] = json_or_null(password);
    d["lock_mode"] = json_or_null(lock_mode);
    d["lock_on"] = json_or_null(lock_on);
    d["lock_with_rollback"] = lock_with_rollback;
    d["sharing_mode"] = json_or_null(sharing_mode);
    return d;
}

// Simple verbs ----------------------------------------------------------------------

ContinueStatement::ContinueStatement(Location location_)
    : CobolStatement("CONTINUE", std::move(location_)) {}
std::string ContinueStatement::class_name() const { return "ContinueStatement"; }

EjectStatement::EjectStatement(Location location_) : CobolStatement("EJECT", std::move(location_)) {}
std::string EjectStatement::class_name() const { return "EjectStatement"; }

ExitStatement::ExitStatement(Location location_) : CobolStatement("EXIT", std::move(location_)) {}
std::string ExitStatement::class_name() const { return "ExitStatement"; }

void ExitStatement::set_exit_type(std::string_view type) { exit_type = upper(type); }

Json ExitStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["exit_type"] = json_or_null(exit_type);
    return d;
}

GobackStatement::GobackStatement(Location location_)
    : CobolStatement("GOBACK", std::move(location_)) {}
std::string GobackStatement::class_name() const { return "GobackStatement"; }

Json GobackStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["returning_value"] = json_or_null(returning_value);
    return d;
}

CancelStatement::CancelStatement(Location location_)
    : CobolStatement("CANCEL", std::move(location_)) {}
std::string CancelStatement::class_name() const { return "CancelStatement"; }

void CancelStatement::add_program_name(const std::string& name) {
    program_names.push_back(name);
    _add_unique_operand(name);
}

Json CancelStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["program_names"] = program_names;
    return d;
}

Json Alteration::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 2);
    d["from_paragraph"] = from_paragraph;
    d["to_paragraph"] = to_paragraph;
    return d;
}

AlterStatement::AlterStatement(Location location_) : CobolStatement("ALTER", std::move(location_)) {}
std::string AlterStatement::class_name() const { return "AlterStatement"; }

void AlterStatement::add_alteration(std::string from_paragraph, std::string to_paragraph) {
    alterations.push_back(Alteration{std::move(from_paragraph), std::move(to_paragraph)});
}

Json AlterStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    Json list = Json::array();
    for (const auto& a : alterations) list.push_back(a.to_dict());
    d["alterations"] = std::move(list);
    return d;
}

GenerateStatement::GenerateStatement(Location location_)
    : CobolStatement("GENERATE", std::move(location_)) {}
std::string GenerateStatement::class_name() const { return "GenerateStatement"; }

void GenerateStatement::set_report_name(const std::string& name) {
    report_name = name;
    _add_unique_operand(name);
}

Json GenerateStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["report_name"] = json_or_null(report_name);
    return d;
}

CommitStatement::CommitStatement(Location location_)
    : CobolStatement("COMMIT", std::move(location_)) {}
std::string CommitStatement::class_name() const { return "CommitStatement"; }

RollbackStatement::RollbackStatement(Location location_)
    : CobolStatement("ROLLBACK", std::move(location_)) {}
std::string RollbackStatement::class_name() const { return "RollbackStatement"; }

Json RollbackStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["rollback_work"] = rollback_work;
    return d;
}

// CopyStatement ---------------------------------------------------------------------

Json CopyReplacement::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 2);
    d["old_text"] = old_text;
    d["new_text"] = new_text;
    return d;
}

CopyStatement::CopyStatement(Location location_) : CobolStatement("COPY", std::move(location_)) {}
std::string CopyStatement::class_name() const { return "CopyStatement"; }

void CopyStatement::set_copybook_name(const std::string& name) {
    copybook_name = name;
    _add_unique_operand(name, true);
}

void CopyStatement::set_library_name(const std::string& library) {
    library_name = library;
    _add_unique_operand(library);
}

void CopyStatement::add_replacement(std::string old_text, std::string new_text) {
    replacements.push_back(CopyReplacement{std::move(old_text), std::move(new_text)});
}

Json CopyStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    d["copybook_name"] = json_or_null(copybook_name);
    d["library_name"] = json_or_null(library_name);
    d["suppressions"] = suppressions;
    Json list = Json::array();
    for (const auto& r : replacements) list.push_back(r.to_dict());
    d["replacements"] = std::move(list);
    return d;
}

// XmlJsonStatement ------------------------------------------------------------------

XmlJsonStatement::XmlJsonStatement(std::string verb_, std::string action_, Location location_)
    : CobolStatement(verb_ + " " + action_, std::move(location_)),
      verb(std::move(verb_)),
      action(std::move(action_)) {}

std::string XmlJsonStatement::class_name() const { return "XmlJsonStatement"; }

void XmlJsonStatement::set_primary_operand(const std::string& name) {
    primary_operand = name;
    _add_unique_operand(name);
}

void XmlJsonStatement::set_from_item(const std::string& name) {
    from_item = name;
    _add_unique_operand(name);
}

void XmlJsonStatement::set_clause_text(std::string text) {
    if (text.empty())
        clause_text.reset();
    else
        clause_text = std::move(text);
}

Json XmlJsonStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["verb"] = verb;
    d["action"] = action;
    d["primary_operand"] = json_or_null(primary_operand);
    d["from_item"] = json_or_null(from_item);
    d["clause_text"] = json_or_null(clause_text);
    return d;
}

// UseStatement ----------------------------------------------------------------------

UseStatement::UseStatement(Location location_) : CobolStatement("USE", std::move(location_)) {}
std::string UseStatement::class_name() const { return "UseStatement"; }

void UseStatement::set_use_type(std::string_view type) { use_type = upper(type); }

Json UseStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 3);
    d["use_type"] = json_or_null(use_type);
    d["is_global"] = is_global;
    d["file_names"] = file_names;
    return d;
}

// SortStatement / MergeStatement -------------------------------------------------------

Json SortKey::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 2);
    d["field"] = field;
    d["order"] = order;
    return d;
}

namespace {
Json keys_document(const std::vector<SortKey>& keys) {
    Json list = Json::array();
    for (const auto& k : keys) list.push_back(k.to_dict());
    return list;
}
}  // namespace

SortStatement::SortStatement(Location location_) : CobolStatement("SORT", std::move(location_)) {}
std::string SortStatement::class_name() const { return "SortStatement"; }

void SortStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

void SortStatement::add_key(std::string field, std::string_view order) {
    keys.push_back(SortKey{std::move(field), upper(order)});
}

void SortStatement::set_input_procedure(std::string name, std::optional<std::string> thru) {
    input_procedure = std::move(name);
    input_procedure_thru = std::move(thru);
}

void SortStatement::set_output_procedure(std::string name, std::optional<std::string> thru) {
    output_procedure = std::move(name);
    output_procedure_thru = std::move(thru);
}

Json SortStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 10);
    d["file_name"] = json_or_null(file_name);
    d["keys"] = keys_document(keys);
    d["duplicates_in_order"] = duplicates_in_order;
    d["collating_sequence"] = json_or_null(collating_sequence);
    d["input_procedure"] = json_or_null(input_procedure);
    d["input_procedure_thru"] = json_or_null(input_procedure_thru);
    d["output_procedure"] = json_or_null(output_procedure);
    d["output_procedure_thru"] = json_or_null(output_procedure_thru);
    d["using_files"] = using_files;
    d["giving_files"] = giving_files;
    return d;
}

MergeStatement::MergeStatement(Location location_) : CobolStatement("MERGE", std::move(location_)) {}
std::string MergeStatement::class_name() const { return "MergeStatement"; }

void MergeStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

void MergeStatement::add_key(std::string field, std::string_view order) {
    keys.push_back(SortKey{std::move(field), upper(order)});
}

void MergeStatement::set_output_procedure(std::string name, std::optional<std::string> thru) {
    output_procedure = std::move(name);
    output_procedure_thru = std::move(thru);
}

Json MergeStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 7);
    d["file_name"] = json_or_null(file_name);
    d["keys"] = keys_document(keys);
    d["collating_sequence"] = json_or_null(collating_sequence);
    d["output_procedure"] = json_or_null(output_procedure);
    d["output_procedure_thru"] = json_or_null(output_procedure_thru);
    d["using_files"] = using_files;
    d["giving_files"] = giving_files;
    return d;
}

// ReleaseStatement / ReturnStatement ---------------------------------------------------

ReleaseStatement::ReleaseStatement(Location location_)
    : CobolStatement("RELEASE", std::move(location_)) {}
std::string ReleaseStatement::class_name() const { return "ReleaseStatement"; }

void ReleaseStatement::set_record_name(const std::string& name) {
    record_name = name;
    _add_unique_operand(name);
}

Json ReleaseStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 2);
    d["record_name"] = json_or_null(record_name);
    d["from_source"] = json_or_null(from_source);
    return d;
}

ReturnStatement::ReturnStatement(Location location_)
    : CobolStatement("RETURN", std::move(location_)) {}
std::string ReturnStatement::class_name() const { return "ReturnStatement"; }

void ReturnStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

std::optional<StatementList> ReturnStatement::at_end_clause() const {
    return optional_clause(*this, Clause::at_end_clause);
}

std::optional<StatementList> ReturnStatement::not_at_end_clause() const {
    return optional_clause(*this, Clause::not_at_end_clause);
}

void ReturnStatement::set_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::at_end_clause, std::move(statements));
}

void ReturnStatement::set_not_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_at_end_clause, std::move(statements));
}

Json ReturnStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    d["file_name"] = json_or_null(file_name);
    d["into_target"] = json_or_null(into_target);
    merge_into(d, _serialize_clauses({Clause::at_end_clause, Clause::not_at_end_clause}, true));
    return d;
}

// InvokeStatement -------------------------------------------------------------------

InvokeStatement::InvokeStatement(Location location_)
    : CobolStatement("INVOKE", std::move(location_)) {}
std::string InvokeStatement::class_name() const { return "InvokeStatement"; }

void InvokeStatement::set_object_name(const std::string& name) {
    object_name = name;
    _add_unique_operand(name, true);
}

void InvokeStatement::set_method_name(const std::string& name, bool is_literal) {
    method_name = name;
    method_is_literal = is_literal;
    _add_unique_operand(name);
}

void InvokeStatement::add_using_parameter(const std::string& param_name, std::string passing_mode) {
    using_parameters.emplace_back(param_name, std::move(passing_mode));
    _add_unique_operand(param_name);
}

void InvokeStatement::set_returning_target(const std::string& target) {
    returning_target = target;
    _add_unique_operand(target);
}

Json InvokeStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["object_name"] = json_or_null(object_name);
    d["method_name"] = json_or_null(method_name);
    d["method_is_literal"] = method_is_literal;
    Json params = Json::array();
    for (const auto& p : using_parameters) {
        Json e = Json::object();
        e["name"] = p.name;
        e["mode"] = json_or_null(p.passing_mode);
        params.push_back(std::move(e));
    }
    d["using_parameters"] = std::move(params);
    d["returning_target"] = json_or_null(returning_target);
    return d;
}

// AllocateStatement / FreeStatement -----------------------------------------------------

AllocateStatement::AllocateStatement(Location location_)
    : CobolStatement("ALLOCATE", std::move(location_)) {}
std::string AllocateStatement::class_name() const { return "AllocateStatement"; }

void AllocateStatement::set_size_expr(const std::string& expr) {
    is_characters = true;
    size_expr = expr;
    _add_unique_operand(expr, true);
}

void AllocateStatement::set_data_item(const std::string& name) {
    data_item = name;
    _add_unique_operand(name, true);
}

void AllocateStatement::set_returning_target(const std::string& target) {
    returning_target = target;
    _add_unique_operand(target);
}

Json AllocateStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["is_characters"] = is_characters;
    d["size_expr"] = json_or_null(size_expr);
    d["data_item"] = json_or_null(data_item);
    d["initialized"] = initialized;
    d["returning_target"] = json_or_null(returning_target);
    return d;
}

FreeStatement::FreeStatement(Location location_) : CobolStatement("FREE", std::move(location_)) {}
std::string FreeStatement::class_name() const { return "FreeStatement"; }

void FreeStatement::add_pointer_name(const std::string& name) {
    pointer_names.push_back(name);
    _add_unique_operand(name);
}

Json FreeStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["pointer_names"] = pointer_names;
    return d;
}

}  // namespace trellan::models::statements
