// The program tree's node for one EXEC SQL block: its text, its
// classification and what the analysis dissects out of it (host and
// indicator variables, tables, cursor and prepared-statement names, INTO
// targets, SELECT-list items, a top-level WHERE). Base of the dedicated
// SQL nodes.
//
// The analysis runs inside set_sql_text. The text is first cleared of
// literals and comments (line ends kept, so a "--" comment ends at its line),
// then its white space is collapsed; classification and every search read
// that text. Each step is linear in the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/exec_sql_scanner.h"
#include "models/exec_sql_vocabulary.h"
#include "models/statements/base.h"

namespace trellan::models::sql {

using statements::Location;

// A host variable and the indicator variable written after it.
struct SqlIndicatorPair {
    std::string host_variable;
    std::string indicator;

    bool operator==(const SqlIndicatorPair&) const = default;
};

class ExecSQLStatement : public statements::CobolStatement {
public:
    // statement_type "EXEC-SQL", every field at its initial value.
    explicit ExecSQLStatement(Location location);

    std::string class_name() const override;  // "ExecSQLStatement"

    // --- fields -----------------------------------------------------------
    std::string sql_text;                          // trimmed statement text
    // Without colon, first-met order, each once; a qualified name (HV.H-E)
    // whole; an indicator variable also stands here, after its host variable.
    std::vector<std::string> host_variables;
    std::vector<std::string> null_indicators;      // without colon, each once
    std::vector<std::string> tables;               // as written, each once
    std::optional<std::string> cursor_name;
    std::optional<std::string> prepared_statement_name;
    // The host variables the statement assigns (its INTO list, or the
    // targets of an SQL SET), without their indicators, repeats kept.
    std::vector<std::string> into_variables;
    // Each host variable written with an indicator, in text order, each pair once.
    std::vector<SqlIndicatorPair> indicator_variables;
    std::vector<std::string> select_columns;       // SELECT-list items of a SELECT
    bool where_present = false;                    // a WHERE at depth 0

    // One of the SQLStatementType texts; "UNKNOWN" until a text is analysed.
    const std::string& sql_type() const { return _sql_type; }

    // Stores the text trimmed and analyses it. An empty (or all-blank) text
    // changes nothing else. host_variables, null_indicators,
    // indicator_variables and tables keep what earlier texts put there; the type, SELECT list and WHERE flag are
    // replaced; INTO targets and names only when the new text yields them.
    // Invalid UTF-8 is stored with U+FFFD in place of each bad sequence.
    virtual void set_sql_text(std::string_view text);

    // Appends a host variable unless an equal text is present (stored as given).
    void add_host_variable(const std::string& variable);

    // Summary of table, query and cursor.
    virtual SQLStatementInfo get_structured_output() const;

    // Base keys, then "sql_text", "sql_type", "host_variables",
    // "null_indicators", "tables", "cursor_name", "prepared_statement_name",
    // "into_variables", "indicator_variables" (objects {"host_variable",
    // "indicator"}), "select_columns", "where_present", "structured_output"
    // (written by write_members).

    const std::vector<std::string>* get_host_variables() const override { return &host_variables; }
    const std::vector<std::string>* get_null_indicators() const override { return &null_indicators; }

    // --- analysis steps (each reads the scrubbed, collapsed text) ----------
    // Classification by leading keyword of `upper_sql` (the upper-cased text;
    // its first words suffice); for DECLARE, CURSOR and TABLE count only as
    // whole words at depth 0 of the scan.
    static std::string_view _determine_sql_type(std::string_view upper_sql, const SqlTokenScan& tokens);
    void _extract_host_variables(std::string_view sql);
    // `tokens`, when given, is the scan of `sql` (saves a second scan).
    void _extract_tables(std::string_view sql, const SqlTokenScan* tokens = nullptr);
    void _extract_into_variables(std::string_view sql);
    void _extract_cursor_info(std::string_view sql);

protected:
    void write_members(platform::JsonSink& out) const override;
    bool writes_own_members() const override { return statements::is_exactly(*this); }
    void _parse_sql_statement();
    // `text` itself when it is valid UTF-8, else a copy with U+FFFD for each
    // bad sequence.
    static std::string _valid_text(std::string_view text);

    std::string _sql_type{SQLStatementType::UNKNOWN};
};

// True when `word` (upper case) is a token of `tokens` at depth 0, compared
// upper-cased as a whole token.
bool _has_sql_word_at_depth0(const SqlTokenScan& tokens, std::string_view word);
// True when `word` (upper case) is a whole token of `tokens`, at any depth.
bool _has_sql_word(const SqlTokenScan& tokens, std::string_view word);

}  // namespace trellan::models::sql
