// CALL and ENTRY statement nodes and the USING parameter record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/statements/base.h"

namespace trellan::models::statements {

// One USING item of CALL (and INVOKE): the name as written and the BY phrase
// ("REFERENCE", "CONTENT", "VALUE", another text, or none).
struct CallParameter {
    std::string name;
    std::optional<std::string> passing_mode;

    CallParameter(std::string name_, std::optional<std::string> passing_mode_)
        : name(std::move(name_)), passing_mode(std::move(passing_mode_)) {}
    bool operator==(const CallParameter&) const = default;
    // {"name", "passing_mode"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// CALL. statement_type "CALL".
class CallStatement : public CobolStatement {
public:
    explicit CallStatement(Location location);
    std::string class_name() const override;

    // As written, literal quotes kept; the data name for a dynamic CALL.
    std::optional<std::string> called_program;
    bool is_dynamic = false;
    std::vector<CallParameter> using_parameters;
    std::optional<std::string> returning_parameter;
    std::optional<std::string> giving_parameter;
    // Programs a dynamic CALL may reach (filled by the CALL target analysis).
    std::vector<std::string> possible_values;

    // The program becomes the first operand.
    void set_called_program(const std::string& name, bool dynamic = false);
    void set_dynamic(bool dynamic = true) { is_dynamic = dynamic; }
    // The name also becomes an operand (once).
    void add_using_parameter(const std::string& name,
                             std::optional<std::string> passing_mode = "REFERENCE");
    void set_returning(const std::string& name);
    void set_giving(const std::string& name);
    void set_possible_values(std::vector<std::string> values) { possible_values = std::move(values); }

    // ON OVERFLOW / ON EXCEPTION / NOT ON EXCEPTION bodies, or none.
    std::optional<StatementList> on_overflow() const;
    std::optional<StatementList> on_exception() const;
    std::optional<StatementList> not_on_exception() const;
    void set_on_overflow(std::optional<OwnedNodes> statements);
    void set_on_exception(std::optional<OwnedNodes> statements);
    void set_not_on_exception(std::optional<OwnedNodes> statements);

protected:
    // base keys, "called_program", "is_dynamic", "using_parameters",
    // "returning_parameter", "giving_parameter", "possible_values",
    // "on_overflow", "on_exception", "not_on_exception"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ENTRY. statement_type "ENTRY".
class EntryStatement : public CobolStatement {
public:
    explicit EntryStatement(Location location);
    std::string class_name() const override;

    // Stored without its quotes ('DLITCBL' -> DLITCBL).
    std::optional<std::string> entry_name;
    // Plain names, in order.
    std::vector<std::string> using_parameters;

    // Strips one pair of matching quotes (' or ") around the whole text.
    void set_entry_name(const std::string& name);
    // The name also becomes an operand (once).
    void add_using_parameter(const std::string& name);

protected:
    // base keys, "entry_name", "using_parameters"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// Optional statement list of a clause, none when the clause has no value.
std::optional<StatementList> optional_clause(const CobolStatement& statement, Clause clause);

}  // namespace trellan::models::statements
