// The embedded SQL model in one include: SQLStatementType, SQLStatementInfo,
// DB2ColumnDefinition, ExecSQLStatement and its five derived nodes,
// db2_type_to_cobol_pic / db2_type_to_cobol_usage, parse_exec_sql, and the
// text helpers (_strip_sql_literals_and_comments and the token scan).
#pragma once

#include "models/db2_types.h"
#include "models/exec_sql_cursor_statements.h"
#include "models/exec_sql_declare_table.h"
#include "models/exec_sql_dynamic_statements.h"
#include "models/exec_sql_extraction.h"
#include "models/exec_sql_factory.h"
#include "models/exec_sql_scanner.h"
#include "models/exec_sql_statement.h"
#include "models/exec_sql_vocabulary.h"
