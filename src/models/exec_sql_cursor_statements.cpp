/*
 * Fills in and reports the DECLARE CURSOR and FETCH nodes. For a cursor, storing the SELECT text
 * also scans it for table names, which join the table list kept by the generic SQL node; the
 * summary later takes the first of them. FETCH only formats the cursor name and targets it already
 * holds. Both write the generic keys before their own.
 */
#include "models/exec_sql_cursor_statements.h"

#include <unordered_set>

#include "models/exec_sql_extraction.h"
#include "platform/text.h"

namespace trellan::models::sql {

using platform::upper;

DeclareCursorStatement::DeclareCursorStatement(Location location)
    : ExecSQLStatement(std::move(location)) {
    statement_type = "DECLARE-CURSOR";
}

std::string DeclareCursorStatement::class_name() const { return "DeclareCursorStatement"; }

void DeclareCursorStatement::set_select_statement(std::string_view select_sql) {
    // The scan below runs on this same text before trimming; only the stored copy is trimmed.
    const std::string valid = _valid_text(select_sql);
    select_statement = std::string(platform::strip(valid));
    _extract_tables_from_select(valid);
}

void DeclareCursorStatement::add_cursor_option(const std::string& option) {
    for (const std::string& o : cursor_options)
        if (o == option) return;
    cursor_options.push_back(option);
}

void DeclareCursorStatement::_extract_tables_from_select(std::string_view sql) {
    static const std::string_view stop_words[] = {"SELECT", "WHERE", "AND", "OR", "NOT", "IN"};
    // Seeded with the tables already present, so a repeated scan adds nothing twice. Names are
    // compared as written, so EMP and emp count as two tables.
    std::unordered_set<std::string> seen(tables.begin(), tables.end());
    // Two full passes put all FROM tables ahead of the JOIN tables: A JOIN B in one SELECT and C
    // in a following UNION give A, C, B. The first table in the summary depends on this order.
    for (const Regex* re : {&sql_from_table_re(), &sql_join_table_re()}) {
        const auto matches = re->find_all(sql);
        std::vector<bool> skip(matches.size(), false);
        // Some functions use FROM in their argument list, as in EXTRACT(YEAR FROM HIREDATE), where
        // the word after it is no table. JOIN has no such use, so its pass skips nothing here.
        if (re == &sql_from_table_re()) {
            std::vector<std::size_t> offsets;
            offsets.reserve(matches.size());
            for (const auto& m : matches) offsets.push_back(m.start(0));
            skip = _inside_function_call(sql, offsets);
        }
        for (std::size_t k = 0; k < matches.size(); ++k) {
            if (skip[k]) continue;
            std::string name = matches[k].str(1);
            // Upper-cased for the stop-word test only; the table keeps its written case.
            const std::string u = upper(name);
            bool stop = false;
            for (std::string_view w : stop_words) stop = stop || u == w;
            if (stop) continue;
            if (seen.insert(name).second) tables.push_back(std::move(name));
        }
    }
}

SQLStatementInfo DeclareCursorStatement::get_structured_output() const {
    SQLStatementInfo info;
    // An empty name is treated like an absent one.
    const bool named = cursor_name && !cursor_name->empty();
    info.cursor = "DECLARE " + (named ? *cursor_name : std::string("UNKNOWN")) + " CURSOR";
    if (select_statement && !select_statement->empty()) info.query = *select_statement;
    if (!tables.empty()) info.table = tables.front();
    return info;
}

void DeclareCursorStatement::write_members(platform::JsonSink& out) const {
    ExecSQLStatement::write_members(out);
    out.member("select_statement", select_statement);
    out.member("cursor_options", cursor_options);
}

FetchStatement::FetchStatement(Location location) : ExecSQLStatement(std::move(location)) {
    statement_type = "FETCH";
}

std::string FetchStatement::class_name() const { return "FetchStatement"; }

// Upper-casing keeps the stored word in the same form as the default "NEXT".
void FetchStatement::set_fetch_direction(std::string_view direction) { fetch_direction = upper(direction); }

SQLStatementInfo FetchStatement::get_structured_output() const {
    SQLStatementInfo info;
    const std::string cursor = (cursor_name && !cursor_name->empty()) ? *cursor_name : "UNKNOWN";
    if (!into_variables.empty())
        info.cursor = "FETCH :" + platform::join(into_variables, ",") + " FROM " + cursor;
    else
        info.cursor = "FETCH FROM " + cursor;
    return info;
}

void FetchStatement::write_members(platform::JsonSink& out) const {
    ExecSQLStatement::write_members(out);
    out.member("fetch_direction", fetch_direction);
    // The key is written even without a count, with null as its value.
    out.key("fetch_count");
    if (fetch_count) out.integer(*fetch_count); else out.null();
}

}  // namespace trellan::models::sql
