// Dynamic SQL (PREPARE, EXECUTE) and transaction control (COMMIT, ROLLBACK)
// nodes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/exec_sql_statement.h"

namespace trellan::models::sql {

class DynamicSQLStatement : public ExecSQLStatement {
public:
    // statement_type "DYNAMIC-SQL"; no dynamic text, no USING variables.
    explicit DynamicSQLStatement(Location location);
    std::string class_name() const override;  // "DynamicSQLStatement"

    std::optional<std::string> dynamic_sql_text;
    std::vector<std::string> using_variables;  // in order of addition, each once

    // Stores the text trimmed.
    void set_dynamic_sql(std::string_view sql);
    // Appends unless an equal text is present.
    void add_using_variable(const std::string& variable);


protected:
    // The document: generic keys, then "dynamic_sql_text", "using_variables".
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return statements::is_exactly(*this); }
};

class TransactionControlStatement : public ExecSQLStatement {
public:
    // statement_type "TRANSACTION-CONTROL"; no savepoint, is_work false.
    explicit TransactionControlStatement(Location location);
    std::string class_name() const override;  // "TransactionControlStatement"

    std::optional<std::string> savepoint_name;
    bool is_work = false;

    // The generic analysis, then: the word WORK outside literals and comments
    // sets is_work (never cleared); "TO [SAVEPOINT] name" sets the savepoint.
    void set_sql_text(std::string_view text) override;
    // Stores the name unchanged.
    void set_savepoint(const std::string& savepoint);

    // query the statement text; no table, no cursor.
    SQLStatementInfo get_structured_output() const override;

protected:
    // The document: generic keys, then "savepoint_name", "is_work".
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return statements::is_exactly(*this); }
};

}  // namespace trellan::models::sql
