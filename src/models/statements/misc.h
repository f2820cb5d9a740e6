// Miscellaneous statement nodes: SELECT entries, the simple verbs (CONTINUE,
// EJECT, EXIT, GOBACK, CANCEL, ALTER, GENERATE, COMMIT, ROLLBACK), COPY,
// XML/JSON, USE, SORT, MERGE, RELEASE, RETURN, INVOKE, ALLOCATE and FREE.
//
// Every own key is written always: null for an absent text, false for an
// unset flag, [] for an empty list (RETURN's clause keys excepted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "models/statements/base.h"
#include "models/statements/call.h"

namespace trellan::models::statements {

// ---------------------------------------------------------------------------
// SELECT (FILE-CONTROL entry). statement_type "SELECT".

struct AlternateKey {
    std::string key;
    bool duplicates_allowed = false;
    std::optional<std::string> password;
    // {"key", "duplicates_allowed", "password"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// RESERVE count: an integer through set_reserve_areas, or the operand text
// when the parser found no integer.
using ReserveAreas = std::variant<std::monostate, std::int64_t, std::string>;

class SelectStatement : public CobolStatement {
public:
    explicit SelectStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;
    bool is_optional = false;
    std::optional<std::string> assign_to;
    std::optional<std::string> assign_device_type;
    std::optional<std::string> assign_external_name;
    std::optional<std::string> organization;  // upper-cased
    std::optional<std::string> access_mode;   // upper-cased
    std::optional<std::string> record_key;
    std::optional<std::string> record_key_source;
    std::vector<AlternateKey> alternate_keys;
    std::optional<std::string> file_status;
    std::optional<std::string> file_status_vsam;
    std::optional<std::string> relative_key;
    ReserveAreas reserve_areas;
    std::optional<std::string> padding_character;
    std::optional<std::string> record_delimiter;
    std::optional<std::string> password;  // a data name, not a secret
    std::optional<std::string> lock_mode;  // upper-cased
    std::optional<std::string> lock_on;
    bool lock_with_rollback = false;
    std::optional<std::string> sharing_mode;  // upper-cased

    // The file name becomes the first operand.
    void set_file_name(const std::string& name, bool optional = false);
    // The assignment is appended to the operands (once).
    void set_assign_to(const std::string& assign_value,
                       std::optional<std::string> device_type = std::nullopt,
                       std::optional<std::string> external_name = std::nullopt);
    void set_organization(std::string_view org);
    void set_access_mode(std::string_view mode);
    void set_record_key(std::string key, std::optional<std::string> source = std::nullopt);
    void add_alternate_key(std::string key, bool duplicates_allowed = false,
                           std::optional<std::string> password = std::nullopt);
    void set_file_status(std::string status, std::optional<std::string> vsam_status = std::nullopt);
    void set_relative_key(std::string key) { relative_key = std::move(key); }
    void set_reserve_areas(std::int64_t areas) { reserve_areas = areas; }
    void set_padding_character(std::string character) { padding_character = std::move(character); }
    void set_record_delimiter(std::string delimiter) { record_delimiter = std::move(delimiter); }
    void set_password(std::string value) { password = std::move(value); }
    void set_lock_mode(std::string_view mode, std::optional<std::string> lock_on = std::nullopt,
                       bool with_rollback = false);
    void set_sharing_mode(std::string_view mode);

protected:
    // base keys, then the 21 fields in declaration order
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// Simple verbs.

// CONTINUE. statement_type "CONTINUE"; base keys only.
class ContinueStatement : public CobolStatement {
public:
    explicit ContinueStatement(Location location);
    std::string class_name() const override;

protected:
    bool writes_own_members() const override { return is_exactly(*this); }
};

// EJECT. statement_type "EJECT"; base keys only.
class EjectStatement : public CobolStatement {
public:
    explicit EjectStatement(Location location);
    std::string class_name() const override;

protected:
    bool writes_own_members() const override { return is_exactly(*this); }
};

// EXIT [PROGRAM | SECTION | PARAGRAPH | PERFORM [CYCLE]]. statement_type
// "EXIT".
class ExitStatement : public CobolStatement {
public:
    explicit ExitStatement(Location location);
    std::string class_name() const override;

    models::OutOfLineText exit_type;  // upper-cased; none for plain EXIT
    void set_exit_type(std::string_view type);

protected:
    // base keys, "exit_type"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// GOBACK [RETURNING x]. statement_type "GOBACK".
class GobackStatement : public CobolStatement {
public:
    explicit GobackStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> returning_value;
    void set_returning_value(std::string value) { returning_value = std::move(value); }

protected:
    // base keys, "returning_value"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// CANCEL. statement_type "CANCEL".
class CancelStatement : public CobolStatement {
public:
    explicit CancelStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> program_names;  // duplicates kept
    // Appends the name; also an operand (once).
    void add_program_name(const std::string& name);

protected:
    // base keys, "program_names"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

struct Alteration {
    std::string from_paragraph;
    std::string to_paragraph;
    bool operator==(const Alteration&) const = default;
    // {"from_paragraph", "to_paragraph"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// ALTER. statement_type "ALTER".
class AlterStatement : public CobolStatement {
public:
    explicit AlterStatement(Location location);
    std::string class_name() const override;

    std::vector<Alteration> alterations;
    void add_alteration(std::string from_paragraph, std::string to_paragraph);

protected:
    // base keys, "alterations"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// GENERATE (Report Writer). statement_type "GENERATE".
class GenerateStatement : public CobolStatement {
public:
    explicit GenerateStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> report_name;
    // Also an operand (once).
    void set_report_name(const std::string& name);

protected:
    // base keys, "report_name"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// COMMIT. statement_type "COMMIT"; base keys only.
class CommitStatement : public CobolStatement {
public:
    explicit CommitStatement(Location location);
    std::string class_name() const override;

protected:
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ROLLBACK [WORK]. statement_type "ROLLBACK".
class RollbackStatement : public CobolStatement {
public:
    explicit RollbackStatement(Location location);
    std::string class_name() const override;

    bool rollback_work = false;
    void set_rollback_work(bool value = true) { rollback_work = value; }

protected:
    // base keys, "rollback_work"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// COPY. statement_type "COPY".

struct CopyReplacement {
    std::string old_text;
    std::string new_text;
    // {"old_text", "new_text"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

class CopyStatement : public CobolStatement {
public:
    explicit CopyStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> copybook_name;
    std::optional<std::string> library_name;
    std::vector<std::string> suppressions;
    std::vector<CopyReplacement> replacements;

    // The copybook name becomes the first operand.
    void set_copybook_name(const std::string& name);
    // Appended to the operands (once).
    void set_library_name(const std::string& library);
    void add_suppression(std::string suppression) { suppressions.push_back(std::move(suppression)); }
    void add_replacement(std::string old_text, std::string new_text);

protected:
    // base keys, "copybook_name", "library_name", "suppressions", "replacements"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// XML GENERATE / XML PARSE / JSON GENERATE / JSON PARSE. statement_type is
// verb + " " + action, unchanged ("XML PARSE").
class XmlJsonStatement : public CobolStatement {
public:
    XmlJsonStatement(std::string verb, std::string action, Location location);
    std::string class_name() const override;

    std::string verb;
    std::string action;
    std::optional<std::string> primary_operand;
    std::optional<std::string> from_item;
    std::optional<std::string> clause_text;

    // Each is appended to the operands (once).
    void set_primary_operand(const std::string& name);
    void set_from_item(const std::string& name);
    // An empty text makes clause_text absent.
    void set_clause_text(std::string text);

protected:
    // base keys, "verb", "action", "primary_operand", "from_item",
    // "clause_text", then "on_exception" and "not_on_exception" only when
    // they hold statements
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// USE (declaratives). statement_type "USE".
class UseStatement : public CobolStatement {
public:
    explicit UseStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> use_type;  // upper-cased
    bool is_global = false;
    std::vector<std::string> file_names;  // not operands

    void set_use_type(std::string_view type);
    void set_global(bool value = true) { is_global = value; }
    void add_file_name(std::string name) { file_names.push_back(std::move(name)); }

protected:
    // base keys, "use_type", "is_global", "file_names"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// SORT and MERGE.

struct SortKey {
    std::string field;
    std::string order;  // upper-cased
    bool operator==(const SortKey&) const = default;
    // {"field", "order"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// SORT. statement_type "SORT".
class SortStatement : public CobolStatement {
public:
    explicit SortStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;
    std::vector<SortKey> keys;
    bool duplicates_in_order = false;
    std::optional<std::string> collating_sequence;
    std::optional<std::string> input_procedure;
    std::optional<std::string> input_procedure_thru;
    std::optional<std::string> output_procedure;
    std::optional<std::string> output_procedure_thru;
    std::vector<std::string> using_files;
    std::vector<std::string> giving_files;

    // The file name is the only operand (appended, once).
    void set_file_name(const std::string& name);
    void add_key(std::string field, std::string_view order = "ASCENDING");
    // Writes both fields: a call without `thru` clears an earlier one.
    void set_input_procedure(std::string name, std::optional<std::string> thru = std::nullopt);
    void set_output_procedure(std::string name, std::optional<std::string> thru = std::nullopt);
    void add_using_file(std::string name) { using_files.push_back(std::move(name)); }
    void add_giving_file(std::string name) { giving_files.push_back(std::move(name)); }

protected:
    // base keys, then the ten fields in declaration order
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// MERGE. statement_type "MERGE". SORT without the input side and the
// duplicates flag.
class MergeStatement : public CobolStatement {
public:
    explicit MergeStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;
    std::vector<SortKey> keys;
    std::optional<std::string> collating_sequence;
    std::optional<std::string> output_procedure;
    std::optional<std::string> output_procedure_thru;
    std::vector<std::string> using_files;
    std::vector<std::string> giving_files;

    void set_file_name(const std::string& name);
    void add_key(std::string field, std::string_view order = "ASCENDING");
    void set_output_procedure(std::string name, std::optional<std::string> thru = std::nullopt);
    void add_using_file(std::string name) { using_files.push_back(std::move(name)); }
    void add_giving_file(std::string name) { giving_files.push_back(std::move(name)); }

protected:
    // base keys, then the seven fields in declaration order
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// RELEASE and RETURN.

// RELEASE. statement_type "RELEASE".
class ReleaseStatement : public CobolStatement {
public:
    explicit ReleaseStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> record_name;
    std::optional<std::string> from_source;

    // The record name is the only operand (appended, once).
    void set_record_name(const std::string& name);
    void set_from_source(std::string source) { from_source = std::move(source); }

protected:
    // base keys, "record_name", "from_source"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// RETURN. statement_type "RETURN".
class ReturnStatement : public CobolStatement {
public:
    explicit ReturnStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;
    std::optional<std::string> into_target;

    // The file name is the only operand (appended, once).
    void set_file_name(const std::string& name);
    void set_into_target(std::string target) { into_target = std::move(target); }

    // The clause statements, or none when the clause was never set.
    std::optional<StatementList> at_end_clause() const;
    std::optional<StatementList> not_at_end_clause() const;
    void set_at_end_clause(std::optional<OwnedNodes> statements);
    void set_not_at_end_clause(std::optional<OwnedNodes> statements);

protected:
    // base keys, "file_name", "into_target", then "at_end_clause" and
    // "not_at_end_clause" only when they hold statements
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// INVOKE. statement_type "INVOKE".
class InvokeStatement : public CobolStatement {
public:
    explicit InvokeStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> object_name;
    std::optional<std::string> method_name;
    bool method_is_literal = false;
    std::vector<CallParameter> using_parameters;
    std::optional<std::string> returning_target;

    // The object becomes the first operand.
    void set_object_name(const std::string& name);
    // The others are appended to the operands (once).
    void set_method_name(const std::string& name, bool is_literal);
    void add_using_parameter(const std::string& param_name,
                             std::string passing_mode = "REFERENCE");
    void set_returning_target(const std::string& target);

protected:
    // base keys, "object_name", "method_name", "method_is_literal",
    // "using_parameters" ([{"name", "mode"}]), "returning_target", then
    // "on_exception" and "not_on_exception" only when they hold statements
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ---------------------------------------------------------------------------
// ALLOCATE and FREE.

// ALLOCATE. statement_type "ALLOCATE".
class AllocateStatement : public CobolStatement {
public:
    explicit AllocateStatement(Location location);
    std::string class_name() const override;

    bool is_characters = false;
    std::optional<std::string> size_expr;
    std::optional<std::string> data_item;
    bool initialized = false;
    std::optional<std::string> returning_target;

    // The allocated operand goes to the front of the operands.
    void set_size_expr(const std::string& expr);
    void set_data_item(const std::string& name);
    void set_initialized(bool value = true) { initialized = value; }
    // Appended to the operands (once).
    void set_returning_target(const std::string& target);

protected:
    // base keys, "is_characters", "size_expr", "data_item", "initialized",
    // "returning_target"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// FREE. statement_type "FREE".
class FreeStatement : public CobolStatement {
public:
    explicit FreeStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> pointer_names;  // duplicates kept
    // Appends the name; also an operand (once).
    void add_pointer_name(const std::string& name);

protected:
    // base keys, "pointer_names"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

}  // namespace trellan::models::statements
