// The dialect's own nodes for embedded blocks: EXEC SQL, EXEC CICS and
// EXEC IMS, each with its text or command word, its host variables or
// options and a coarse classification. The dialect's EXEC parsers
// (ibm_enterprise_cobol.h) build and fill them.
//
// These are not the nodes of the parse road: a parsed program holds
// models::sql::ExecSQLStatement and the parsers' ExecCicsStatement and
// ExecImsStatement instead. The class names keep type searches apart
// (the two SQL classes share the name, and a search by it matches both).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/text_tables.h"
#include "models/statements/base.h"

namespace trellan::dialects {

using models::statements::Location;

// Option name to value, in the order each name was first added. Adding a
// name again replaces its value and keeps its place.
class OptionMap {
public:
    using Entry = std::pair<std::string, std::string>;

    void set(std::string name, std::string value);
    // The value of `name`, or null.
    const std::string* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }

    // An object of the entries in their order.
    void write(platform::JsonSink& out) const;

private:
    std::vector<Entry> entries_;
    TextPositions index_;  // of the names
};

// EXEC SQL block. statement_type "EXEC-SQL".
class ExecSQLStatement : public models::statements::CobolStatement {
public:
    explicit ExecSQLStatement(Location location);
    std::string class_name() const override;

    // The text last given to set_sql_text, without white space at its ends.
    const std::string& sql_text() const { return sql_text_; }
    // The upper-cased first word when it is SELECT, INSERT, UPDATE, DELETE,
    // CREATE, DROP or ALTER; "UNKNOWN" otherwise.
    const std::string& sql_type() const { return sql_type_; }
    // Each name once (compared exactly), in the order first added.
    const std::vector<std::string>& host_variables() const { return host_variables_; }
    const std::vector<std::string>* get_host_variables() const override { return &host_variables_; }

    // Stores the trimmed text and classifies it by its first word.
    void set_sql_text(std::string_view sql_text);
    void add_host_variable(std::string_view variable);

protected:
    // base keys, "sql_text", "sql_type", "host_variables"
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return models::statements::is_exactly(*this); }

private:
    std::string sql_text_;
    std::string sql_type_ = "UNKNOWN";
    std::vector<std::string> host_variables_;
    TextPositions host_variable_index_;
};

// EXEC CICS command. statement_type "EXEC-CICS".
class ExecCICSStatement : public models::statements::CobolStatement {
public:
    explicit ExecCICSStatement(Location location);
    std::string class_name() const override;

    // The command word upper-cased (not trimmed, not checked against the
    // dialect's CICS commands).
    const std::string& cics_command() const { return cics_command_; }
    // Option names upper-cased; values as written, quotes and parentheses kept.
    const OptionMap& cics_options() const { return cics_options_; }

    void set_command(std::string_view command);
    void add_option(std::string_view option, std::string value = std::string());

protected:
    // base keys, "cics_command", "cics_options"
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return models::statements::is_exactly(*this); }

private:
    std::string cics_command_;
    OptionMap cics_options_;
};

// EXEC IMS (DL/I) call. statement_type "EXEC-IMS".
class ExecIMSStatement : public models::statements::CobolStatement {
public:
    explicit ExecIMSStatement(Location location);
    std::string class_name() const override;

    const std::string& ims_command() const { return ims_command_; }
    const OptionMap& ims_options() const { return ims_options_; }
    // The last command set that is one of the dialect's IMS calls, or
    // "UNKNOWN" while there has been none.
    std::string ims_call_type = "UNKNOWN";

    // Stores the command upper-cased; an IMS call also becomes the call type.
    void set_command(std::string_view command);
    void add_option(std::string_view option, std::string value = std::string());

protected:
    // base keys, "ims_command", "ims_call_type", "ims_options"
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return models::statements::is_exactly(*this); }

private:
    std::string ims_command_;
    OptionMap ims_options_;
};

}  // namespace trellan::dialects
