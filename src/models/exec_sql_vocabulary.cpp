#include "models/exec_sql_vocabulary.h"

#include <unordered_set>

namespace trellan::models::sql {

Json SQLStatementInfo::to_dict() const {
    Json out = Json::object();
    out["table"] = table ? Json(*table) : Json(nullptr);
    out["query"] = query ? Json(*query) : Json(nullptr);
    out["cursor"] = cursor ? Json(*cursor) : Json(nullptr);
    return out;
}

// Name classes: tables and columns take letters, digits and "_"; cursors,
// statements and savepoints also "-"; host variables begin with a letter.
#define TRELLAN_SQL_RE(fn, pattern, flags)   \
    const Regex& fn() {                      \
        static const Regex re(pattern, flags); \
        return re;                           \
    }

TRELLAN_SQL_RE(sql_host_var_re, R"(:([A-Za-z][A-Za-z0-9_-]*))", Regex::NONE)
TRELLAN_SQL_RE(sql_indicator_re, R"(:([A-Za-z][A-Za-z0-9_-]*)\s*:\s*([A-Za-z][A-Za-z0-9_-]*))",
               Regex::NONE)
// The indicator name takes the same characters as any host variable, so
// INDICATOR :WS_IND names WS_IND.
TRELLAN_SQL_RE(sql_indicator_kw_re, R"(INDICATOR\s+:([A-Za-z][A-Za-z0-9_-]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_from_table_re, R"(FROM\s+([A-Za-z_][A-Za-z0-9_]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_join_table_re, R"(JOIN\s+([A-Za-z_][A-Za-z0-9_]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_into_table_re, R"(INTO\s+([A-Za-z_][A-Za-z0-9_]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_update_table_re, R"(UPDATE\s+([A-Za-z_][A-Za-z0-9_]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_into_vars_re, R"(INTO\s+(:[\w-]+(?:\s*,\s*:[\w-]+)*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_declare_cursor_re, R"(DECLARE\s+([A-Za-z_][A-Za-z0-9_-]*)\s+CURSOR)",
               Regex::IGNORECASE)
// An owner-qualified name (OWNER.EMP) is taken whole.
TRELLAN_SQL_RE(sql_declare_table_re,
               R"(DECLARE\s+([A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*)\s+TABLE)",
               Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_column_def_re,
               R"(([A-Za-z_][A-Za-z0-9_]*)\s+([A-Za-z][A-Za-z0-9]*)(?:\s*\(\s*(\d+)(?:\s*,\s*(\d+))?\s*\))?(?:\s+(NOT\s+NULL))?)",
               Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_fetch_re, R"(FETCH\s+(?:NEXT\s+)?(?:FROM\s+)?([A-Za-z_][A-Za-z0-9_-]*))",
               Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_open_re, R"(OPEN\s+([A-Za-z_][A-Za-z0-9_-]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_close_re, R"(CLOSE\s+([A-Za-z_][A-Za-z0-9_-]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_prepare_re, R"(PREPARE\s+([A-Za-z_][A-Za-z0-9_-]*)\s+FROM)", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_execute_re, R"(EXECUTE\s+([A-Za-z_][A-Za-z0-9_-]*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_for_select_re, R"(FOR\s+(SELECT.+))", Regex::IGNORECASE | Regex::DOTALL)
TRELLAN_SQL_RE(sql_using_vars_re, R"(USING\s+(:[\w-]+(?:\s*,\s*:[\w-]+)*))", Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_savepoint_re, R"(TO\s+(?:SAVEPOINT\s+)?([A-Za-z_][A-Za-z0-9_-]*))",
               Regex::IGNORECASE)

#undef TRELLAN_SQL_RE

const std::vector<std::string_view>& sql_keywords() {
    static const std::vector<std::string_view> words = {
        "SELECT", "INSERT", "UPDATE", "DELETE", "WHERE", "INTO", "VALUES",
        "SET",    "AND",    "OR",     "NULL",   "NOT",   "IN",   "LIKE"};
    return words;
}

const std::vector<std::string_view>& sql_table_stop_keywords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> out = sql_keywords();
        static const std::string_view more[] = {
            "WHERE", "GROUP", "ORDER", "HAVING", "ON",    "UNION", "EXCEPT", "INTERSECT",
            "FETCH", "FOR",   "WITH",  "SET",    "VALUES", "INNER", "LEFT",  "RIGHT",
            "FULL",  "OUTER", "CROSS", "JOIN",   "AS",    "USING", "OPTIMIZE", "AT"};
        for (std::string_view w : more) {
            bool present = false;
            for (std::string_view o : out) present = present || o == w;
            if (!present) out.push_back(w);
        }
        return out;
    }();
    return words;
}

bool is_sql_keyword(std::string_view upper_word) {
    static const std::unordered_set<std::string_view> set(sql_keywords().begin(), sql_keywords().end());
    return set.count(upper_word) != 0;
}

bool is_sql_table_stop_keyword(std::string_view upper_word) {
    static const std::unordered_set<std::string_view> set(sql_table_stop_keywords().begin(),
                                                          sql_table_stop_keywords().end());
    return set.count(upper_word) != 0;
}

}  // namespace trellan::models::sql
