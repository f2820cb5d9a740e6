// The entry that turns the text of one EXEC SQL block into its SQL node.
#pragma once

#include <memory>
#include <string_view>

#include "models/exec_sql_statement.h"

namespace trellan::models::sql {

// Builds the narrowest node class for `sql_text` (the text between EXEC SQL
// and END-EXEC, as collected) and analyses it:
//   DECLARE ... CURSOR        -> DeclareCursorStatement (SELECT text, options)
//   DECLARE ... TABLE         -> DeclareTableStatement (table name, columns)
//   FETCH                     -> FetchStatement (direction)
//   PREPARE / EXECUTE         -> DynamicSQLStatement (USING variables)
//   COMMIT / ROLLBACK         -> TransactionControlStatement (WORK, savepoint)
//   anything else             -> ExecSQLStatement
// The leading keyword is read after literals and comments are blanked;
// CURSOR and TABLE count only as whole words outside parentheses. Never
// returns null. Throws platform::ValueError (from the column record) for a
// DECLARE TABLE column with an invalid packed-decimal definition.
std::unique_ptr<ExecSQLStatement> parse_exec_sql(std::string_view sql_text, Location location);

}  // namespace trellan::models::sql
