// The DECLARE CURSOR and FETCH nodes: the generic SQL node plus the SELECT
// text and options of a cursor declaration, and the direction of a FETCH.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/exec_sql_statement.h"

namespace trellan::models::sql {

class DeclareCursorStatement : public ExecSQLStatement {
public:
    // statement_type "DECLARE-CURSOR"; no SELECT text, no options.
    explicit DeclareCursorStatement(Location location);
    std::string class_name() const override;  // "DeclareCursorStatement"

    std::optional<std::string> select_statement;
    std::vector<std::string> cursor_options;  // in order of addition, each once

    // Stores the text trimmed, then adds the tables its FROM and JOIN name.
    void set_select_statement(std::string_view select_sql);
    // Appends unless an equal text is present.
    void add_cursor_option(const std::string& option);
    // Appends each new table named after FROM (outside function calls) and
    // then after JOIN, as written; stop words are skipped.
    void _extract_tables_from_select(std::string_view sql);

    // cursor "DECLARE <name> CURSOR" ("UNKNOWN" without a name), query the
    // SELECT text, table the first table.
    SQLStatementInfo get_structured_output() const override;

protected:
    // The document: generic keys, then "select_statement", "cursor_options".
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return statements::is_exactly(*this); }
};

class FetchStatement : public ExecSQLStatement {
public:
    // statement_type "FETCH"; direction "NEXT", no count.
    explicit FetchStatement(Location location);
    std::string class_name() const override;  // "FetchStatement"

    std::string fetch_direction = "NEXT";
    std::optional<std::int64_t> fetch_count;  // never set by the analysis

    // Stores the word upper-cased; any word is accepted.
    void set_fetch_direction(std::string_view direction);

    // cursor "FETCH :A,B FROM <cursor>" with INTO targets, else
    // "FETCH FROM <cursor>"; "UNKNOWN" without a cursor name. No table, no query.
    SQLStatementInfo get_structured_output() const override;

protected:
    // The document: generic keys, then "fetch_direction", "fetch_count".
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return statements::is_exactly(*this); }
};

}  // namespace trellan::models::sql
