/*
 * Node classes for dynamic SQL and for transaction control, each adding a few fields to the
 * generic statement analysis. The transaction node reads its details from the statement text
 * itself, while the dynamic node relies on its caller for the dynamic text and the USING
 * variables. On output, both write the generic members first and their own after them.
 */
#include "models/exec_sql_dynamic_statements.h"

#include "platform/text.h"

namespace trellan::models::sql {

DynamicSQLStatement::DynamicSQLStatement(Location location) : ExecSQLStatement(std::move(location)) {
    statement_type = "DYNAMIC-SQL";
}

std::string DynamicSQLStatement::class_name() const { return "DynamicSQLStatement"; }

void DynamicSQLStatement::set_dynamic_sql(std::string_view sql) {
    dynamic_sql_text = std::string(platform::strip(_valid_text(sql)));
}

void DynamicSQLStatement::add_using_variable(const std::string& variable) {
    // The comparison is exact, so two spellings that differ only in case are both kept.
    for (const std::string& v : using_variables)
        if (v == variable) return;
    using_variables.push_back(variable);
}

void DynamicSQLStatement::write_members(platform::JsonSink& out) const {
    ExecSQLStatement::write_members(out);
    out.member("dynamic_sql_text", dynamic_sql_text);
    out.member("using_variables", using_variables);
}

TransactionControlStatement::TransactionControlStatement(Location location)
    : ExecSQLStatement(std::move(location)) {
    statement_type = "TRANSACTION-CONTROL";
}

std::string TransactionControlStatement::class_name() const { return "TransactionControlStatement"; }

void TransactionControlStatement::set_sql_text(std::string_view text) {
    const std::string valid = _valid_text(text);
    // The generic analysis and the searches below work on the same validated copy.
    ExecSQLStatement::set_sql_text(valid);
    // WORK counts as a word of the statement, not as letters inside a name,
    // a literal or a comment.
    const std::string scrubbed = _strip_sql_literals_and_comments(valid);
    if (_has_sql_word(_scan_sql_tokens(scrubbed), "WORK")) is_work = true;
    // A text without a match leaves an earlier savepoint_name in place.
    if (auto m = sql_savepoint_re().search(scrubbed)) savepoint_name = m->str(1);
}

void TransactionControlStatement::set_savepoint(const std::string& savepoint) { savepoint_name = savepoint; }

SQLStatementInfo TransactionControlStatement::get_structured_output() const {
    SQLStatementInfo info;
    info.query = sql_text;
    return info;
}

void TransactionControlStatement::write_members(platform::JsonSink& out) const {
    ExecSQLStatement::write_members(out);
    out.member("savepoint_name", savepoint_name);
    out.member("is_work", is_work);
}

}  // namespace trellan::models::sql
