// Shared vocabulary of the embedded SQL model: the statement type texts, the
// three-field summary record, the compiled patterns and the keyword sets.
// Everything here is built once, on first use, and only read afterwards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/json_sink.h"
#include "platform/regex.h"

namespace trellan::models::sql {

using platform::Json;
using platform::Regex;

// The 16 texts that classify an SQL statement. The values, not the constant
// names, are what nodes store and documents carry.
struct SQLStatementType {
    SQLStatementType() = delete;
    static constexpr std::string_view SELECT = "SELECT";
    static constexpr std::string_view INSERT = "INSERT";
    static constexpr std::string_view UPDATE = "UPDATE";
    static constexpr std::string_view DELETE = "DELETE";
    static constexpr std::string_view DECLARE_CURSOR = "DECLARE CURSOR";
    static constexpr std::string_view DECLARE_TABLE = "DECLARE TABLE";
    static constexpr std::string_view OPEN_CURSOR = "OPEN";
    static constexpr std::string_view FETCH = "FETCH";
    static constexpr std::string_view CLOSE_CURSOR = "CLOSE";
    static constexpr std::string_view COMMIT = "COMMIT";
    static constexpr std::string_view ROLLBACK = "ROLLBACK";
    static constexpr std::string_view PREPARE = "PREPARE";
    static constexpr std::string_view EXECUTE = "EXECUTE";
    static constexpr std::string_view INCLUDE = "INCLUDE";
    static constexpr std::string_view WHENEVER = "WHENEVER";
    static constexpr std::string_view UNKNOWN = "UNKNOWN";
};

// The table, query and cursor an SQL node is about.
struct SQLStatementInfo {
    std::optional<std::string> table;
    std::optional<std::string> query;
    std::optional<std::string> cursor;

    bool operator==(const SQLStatementInfo&) const = default;
    // {"table", "query", "cursor"}; an absent field is null.
    Json to_dict() const;
    void write_dict(platform::JsonSink& out) const;
};

// The compiled patterns (PCRE2, compiled once per process on first use).
const Regex& sql_host_var_re();        // :([A-Za-z][A-Za-z0-9_-]*)
const Regex& sql_indicator_re();       // host variable, optional blanks, ':', indicator
const Regex& sql_indicator_kw_re();    // INDICATOR :name (host-variable characters)
const Regex& sql_from_table_re();      // FROM [qualifier.]name
const Regex& sql_join_table_re();      // JOIN [qualifier.]name
const Regex& sql_into_table_re();      // INTO [qualifier.]name
const Regex& sql_update_table_re();    // UPDATE [qualifier.]name
const Regex& sql_declare_cursor_re();  // DECLARE name CURSOR
const Regex& sql_declare_table_re();   // DECLARE [owner.]name TABLE
const Regex& sql_column_def_re();      // name type [(n[, m])] [NOT NULL]
const Regex& sql_fetch_re();           // FETCH [NEXT] [FROM] name (the FETCH node reads its scan instead)
const Regex& sql_open_re();            // OPEN name
const Regex& sql_close_re();           // CLOSE name
const Regex& sql_prepare_re();         // PREPARE name FROM
const Regex& sql_execute_re();         // EXECUTE name
const Regex& sql_for_select_re();      // FOR SELECT ... to the end (dot matches line feeds)
const Regex& sql_savepoint_re();       // TO [SAVEPOINT] name

// One host variable as the text writes it: its name without the colon (a
// name qualified by dots, HV.H-E, whole) and the indicator variable written
// after it, directly (":H:I") or after the word INDICATOR; views into the
// text read. `end` is the byte offset just past the reference.
struct SqlHostReference {
    std::string_view name;
    std::string_view indicator;  // empty: none
    bool indicator_keyword = false;
    bool indicator_spaced = false;  // ": I", a blank after the colon
    std::size_t end = std::string_view::npos;
};

// Every host-variable reference of `sql`, in text order.
std::vector<SqlHostReference> sql_host_references(std::string_view sql);

// The host variables an SQL SET statement assigns (SET :A = ..., :B = ...
// or SET (:A, :B) = ...); nullopt for any other text.
std::optional<std::vector<SqlHostReference>> sql_set_targets(std::string_view sql);

// The lists of host variables after INTO and after USING: the leftmost
// KEYWORD (in any ASCII case, also inside a longer word), one blank at
// least, then host-variable references (each with its indicator, if any)
// separated by commas: the list text with its colons, commas and blanks.
// Hand-written, so a list of any length is read in one pass without
// backtracking.
std::optional<std::string_view> sql_into_vars_search(std::string_view sql);
std::optional<std::string_view> sql_using_vars_search(std::string_view sql);

// Membership of an upper-case word in the 14 SQL keywords that are never
// table names of the pattern extraction.
bool is_sql_keyword(std::string_view upper_word);
// Membership in the 35 words that end or are never a table of the
// tokenized extraction (the keywords above included).
bool is_sql_table_stop_keyword(std::string_view upper_word);
// The sets themselves, in declaration order.
const std::vector<std::string_view>& sql_keywords();
const std::vector<std::string_view>& sql_table_stop_keywords();

}  // namespace trellan::models::sql
