// The DECLARE TABLE node: a DCLGEN table declaration with its columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/db2_types.h"
#include "models/exec_sql_statement.h"

namespace trellan::models::sql {

class DeclareTableStatement : public ExecSQLStatement {
public:
    // statement_type "DECLARE-TABLE"; no table name, no columns.
    explicit DeclareTableStatement(Location location);
    std::string class_name() const override;  // "DeclareTableStatement"

    std::optional<std::string> table_name;  // upper-cased, owner-qualified names whole
    std::vector<DB2ColumnDefinition> columns;

    // Discards the previous table name and columns, runs the generic
    // analysis, then reads the table name (added to tables when missing) and
    // the columns. Throws platform::ValueError for an invalid packed-decimal
    // column; the columns before it stay.
    void set_sql_text(std::string_view text) override;
    // Appends one column per definition of the parenthesised list. Literals
    // and comments are blanked before the list is bounded and split.
    void _parse_columns(std::string_view text);

    // table the table name, query the statement text, no cursor.
    SQLStatementInfo get_structured_output() const override;

protected:
    // The document: generic keys, then "table_name", "columns".
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return statements::is_exactly(*this); }
};

}  // namespace trellan::models::sql
