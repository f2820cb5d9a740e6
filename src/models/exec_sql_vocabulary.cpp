/*
 * Supplies the patterns and keyword sets used on SQL text, the scanners that read host variables
 * out of it, and the JSON form of the summary record. The scanners build on one another:
 * colon_name finds where a name ends, reference_at adds the indicator, and the list, SET and
 * whole-text readers go on from the end it returns. A failed read shows as an end of npos. Scanner
 * results are views into the caller's text, which must outlive them. Quotes and comments are not
 * recognised, so they have to be removed beforehand.
 */
#include "models/exec_sql_vocabulary.h"

#include <unordered_set>

#include "platform/text.h"

namespace trellan::models::sql {

void SQLStatementInfo::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("table", table);
    out.member("query", query);
    out.member("cursor", cursor);
    out.end_object();
}

Json SQLStatementInfo::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

// Name classes: tables and columns take letters, digits and "_"; cursors,
// statements and savepoints also "-"; host variables begin with a letter.
#define TRELLAN_SQL_RE(fn, pattern, flags)   \
    const Regex& fn() {                      \
        static const Regex re(pattern, flags); \
        return re;                           \
    }

// Callers read group 1 of these patterns, so an added group has to follow it or be non-capturing.
// None is anchored: a search takes the leftmost place that fits. In sql_column_def_re, SALARY
// DECIMAL(9, 2) NOT NULL gives SALARY, DECIMAL, 9, 2 and NOT NULL as groups 1 to 5.
TRELLAN_SQL_RE(sql_host_var_re, R"(:([A-Za-z][A-Za-z0-9_-]*))", Regex::NONE)
TRELLAN_SQL_RE(sql_indicator_re, R"(:([A-Za-z][A-Za-z0-9_-]*)\s*:\s*([A-Za-z][A-Za-z0-9_-]*))",
               Regex::NONE)
// The indicator name takes the same characters as any host variable, so
// INDICATOR :WS_IND names WS_IND.
TRELLAN_SQL_RE(sql_indicator_kw_re, R"(INDICATOR\s+:([A-Za-z][A-Za-z0-9_-]*))", Regex::IGNORECASE)
// A table name may be qualified (HR.EMPLOYEE, DB.HR.EMPLOYEE): it is taken
// whole, and a dot with no name after it is no part of it.
#define TRELLAN_SQL_TABLE_NAME "([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)*)"
TRELLAN_SQL_RE(sql_from_table_re, "FROM\\s+" TRELLAN_SQL_TABLE_NAME, Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_join_table_re, "JOIN\\s+" TRELLAN_SQL_TABLE_NAME, Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_into_table_re, "INTO\\s+" TRELLAN_SQL_TABLE_NAME, Regex::IGNORECASE)
TRELLAN_SQL_RE(sql_update_table_re, "UPDATE\\s+" TRELLAN_SQL_TABLE_NAME, Regex::IGNORECASE)
#undef TRELLAN_SQL_TABLE_NAME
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
TRELLAN_SQL_RE(sql_savepoint_re, R"(TO\s+(?:SAVEPOINT\s+)?([A-Za-z_][A-Za-z0-9_-]*))",
               Regex::IGNORECASE)

#undef TRELLAN_SQL_RE

namespace {

struct Cp {
    char32_t cp;
    std::size_t len;
};

// The position must lie inside s. A byte that does not decode counts as one byte long, since a
// length of 0 would keep the loops in skip_ws and name_end from advancing.
Cp cp_at(std::string_view s, std::size_t pos) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) return {c, 1};
    platform::Utf8Char u = platform::decode_utf8(s, pos);
    return {u.cp, u.len ? u.len : 1};
}

bool is_ws(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    return platform::is_space(cp);
}

// \w (letters, numbers, "_") or "-".
bool is_name_char(char32_t cp) {
    if (cp < 0x80) return platform::ascii_alnum(static_cast<char>(cp)) || cp == '_' || cp == '-';
    return platform::is_alnum(cp);
}

std::size_t skip_ws(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        Cp c = cp_at(s, i);
        if (!is_ws(c.cp)) break;
        i += c.len;
    }
    return i;
}

// The end of the name characters from `i` (`i` itself when there are none).
std::size_t name_end(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        Cp c = cp_at(s, i);
        if (!is_name_char(c.cp)) break;
        i += c.len;
    }
    return i;
}

// ":" and a name (from a letter) at `i`, the name qualified by dots
// (HV.H-E) taken whole; the end, or npos.
std::size_t colon_name(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size() || s[i] != ':') return std::string_view::npos;
    // A name begins with a letter (of any script).
    const unsigned char first = static_cast<unsigned char>(s[i + 1]);
    if (first < 0x80 ? !platform::ascii_alpha(s[i + 1]) : !is_name_char(cp_at(s, i + 1).cp))
        return std::string_view::npos;
    std::size_t j = name_end(s, i + 1);
    if (j == i + 1) return std::string_view::npos;
    // In :HV.H-E the first part ends at offset 3, on the dot, and the part after it at 7, which is
    // returned. For :HV. nothing follows the dot, so the end stays 3 and the dot is left to the
    // text.
    while (j + 1 < s.size() && s[j] == '.') {
        const std::size_t k = name_end(s, j + 1);
        if (k == j + 1) break;
        j = k;
    }
    return j;
}

bool keyword_at(std::string_view s, std::size_t i, std::string_view upper_kw) {
    // The index must not exceed s.size(), or the unsigned subtraction wraps to a huge length. The
    // characters around the keyword are not looked at; callers that need a blank test for it
    // themselves.
    if (s.size() - i < upper_kw.size()) return false;
    for (std::size_t k = 0; k < upper_kw.size(); ++k)
        if (platform::ascii_upper(s[i + k]) != upper_kw[k]) return false;
    return true;
}

// The host variable at `i` (a colon and a name) with the indicator written
// after it, if any: directly (":H:I", blanks allowed around the second
// colon) or after the word INDICATOR. `end` is npos when `i` holds none.
SqlHostReference reference_at(std::string_view s, std::size_t i) {
    SqlHostReference ref;
    const std::size_t e = colon_name(s, i);
    if (e == std::string_view::npos) return ref;
    ref.name = s.substr(i + 1, e - i - 1);
    ref.end = e;
    std::size_t p = skip_ws(s, e);
    if (p < s.size() && s[p] == ':') {
        const std::size_t q = skip_ws(s, p + 1);
        if (q > p + 1 && q < s.size()) {
            // ": I" with blanks after the colon: read the name as if joined.
            const std::size_t k = name_end(s, q);
            if (k > q && platform::ascii_alpha(s[q])) {
                ref.indicator = s.substr(q, k - q);
                ref.indicator_spaced = true;
                ref.end = k;
            }
        } else if (const std::size_t k = colon_name(s, p); k != std::string_view::npos) {
            ref.indicator = s.substr(p + 1, k - p - 1);
            ref.end = k;
        }
        return ref;
    }
    if (p > e && keyword_at(s, p, "INDICATOR")) {
        const std::size_t after = p + 9;
        const std::size_t q = skip_ws(s, after);
        if (q > after) {
            if (const std::size_t k = colon_name(s, q); k != std::string_view::npos) {
                ref.indicator = s.substr(q + 1, k - q - 1);
                ref.indicator_keyword = true;
                ref.end = k;
            }
        }
    }
    return ref;
}

// Returns the list after the first keyword that is followed by a host variable, stepping over
// earlier occurrences that are not. SELECT A INTO :X:XI, :Y FROM T gives :X:XI, :Y for INTO.
std::optional<std::string_view> colon_list_search(std::string_view s, std::string_view upper_kw) {
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (!keyword_at(s, p, upper_kw)) continue;
        const std::size_t after_kw = p + upper_kw.size();
        const std::size_t start = skip_ws(s, after_kw);
        if (start == after_kw) continue;  // \s+ needs one blank at least
        std::size_t end = reference_at(s, start).end;
        if (end == std::string_view::npos) continue;
        while (true) {
            std::size_t i = skip_ws(s, end);
            if (i >= s.size() || s[i] != ',') break;
            i = skip_ws(s, i + 1);
            const std::size_t next = reference_at(s, i).end;
            // The end moves only after a complete reference, so a comma with something else behind
            // it is left out: :A, 5 gives :A.
            if (next == std::string_view::npos) break;
            end = next;
        }
        return s.substr(start, end - start);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> sql_into_vars_search(std::string_view sql) { return colon_list_search(sql, "INTO"); }

std::vector<SqlHostReference> sql_host_references(std::string_view sql) {
    std::vector<SqlHostReference> refs;
    for (std::size_t p = sql.find(':'); p != std::string_view::npos; p = sql.find(':', p)) {
        SqlHostReference ref = reference_at(sql, p);
        if (ref.end == std::string_view::npos) {
            // A colon with no name after it, as in 12:30, is stepped over by one byte; otherwise
            // find would return the same colon without end.
            ++p;
            continue;
        }
        // Going on from ref.end skips the indicator's colon, which would otherwise be found again
        // as a separate host variable.
        p = ref.end;
        refs.push_back(ref);
    }
    return refs;
}

std::optional<std::vector<SqlHostReference>> sql_set_targets(std::string_view sql) {
    std::size_t p = skip_ws(sql, 0);
    if (!keyword_at(sql, p, "SET")) return std::nullopt;
    const std::size_t after = p + 3;
    p = skip_ws(sql, after);
    if (p == after) return std::nullopt;
    std::vector<SqlHostReference> targets;
    // Stores a target as soon as its reference is read, before its equals sign is seen; the plain
    // form below takes it back when that sign is missing.
    auto read_target = [&](std::size_t at) {
        SqlHostReference ref = reference_at(sql, at);
        if (ref.end != std::string_view::npos) targets.push_back(ref);
        return ref.end;
    };
    // This form is all or nothing: an element that is no host variable, or a missing closing
    // parenthesis or equals sign, discards the targets already read. The plain form keeps the
    // earlier ones.
    if (p < sql.size() && sql[p] == '(') {
        // SET (:A, :B) = (...)
        for (p = skip_ws(sql, p + 1);;) {
            const std::size_t e = read_target(p);
            if (e == std::string_view::npos) return std::nullopt;
            p = skip_ws(sql, e);
            if (p < sql.size() && sql[p] == ',') {
                p = skip_ws(sql, p + 1);
                continue;
            }
            break;
        }
        if (p >= sql.size() || sql[p] != ')') return std::nullopt;
        p = skip_ws(sql, p + 1);
        if (p >= sql.size() || sql[p] != '=') return std::nullopt;
        return targets;
    }
    // SET :A = expression, :B = expression ...
    while (true) {
        const std::size_t e = read_target(p);
        // SET CURRENT SCHEMA = :X stops here at once, as CURRENT is no host variable, and the
        // empty list becomes nullopt below.
        if (e == std::string_view::npos) break;
        p = skip_ws(sql, e);
        if (p >= sql.size() || sql[p] != '=') {
            targets.pop_back();
            break;
        }
        // The expression runs to the next comma outside parentheses.
        int depth = 0;
        // Counting depth keeps the commas of argument lists from ending the expression. In SET :A
        // = COALESCE(:X, 0), :B = 1 the comma after :X is at depth 1 and is passed, the one after
        // the parenthesis is at depth 0, and the targets are A and B.
        for (++p; p < sql.size(); ++p) {
            if (sql[p] == '(') ++depth;
            else if (sql[p] == ')') --depth;
            else if (sql[p] == ',' && depth == 0) break;
        }
        if (p >= sql.size()) break;
        p = skip_ws(sql, p + 1);
    }
    if (targets.empty()) return std::nullopt;
    return targets;
}

std::optional<std::string_view> sql_using_vars_search(std::string_view sql) {
    return colon_list_search(sql, "USING");
}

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
        // The second list repeats WHERE, SET and VALUES; leaving these out makes 14 + 24 - 3 = 35
        // words, each present once.
        for (std::string_view w : more) {
            bool present = false;
            for (std::string_view o : out) present = present || o == w;
            if (!present) out.push_back(w);
        }
        return out;
    }();
    return words;
}

// The lookup compares exact bytes, so select in lower case is not found and callers convert first.
// The stored views point at string literals, which live as long as the program.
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
