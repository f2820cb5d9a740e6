/*
 * Turns the text of one SQL block into the fields of a tree node and writes those fields out as
 * JSON. set_sql_text stores the text and starts _parse_sql_statement, which makes one scrubbed
 * copy and hands it from step to step. Classification has to come first, because the table, cursor
 * and SELECT-list steps choose their work by _sql_type. The steps share state through the node's
 * fields, and several add to lists that an earlier text filled. get_structured_output and
 * write_members read those fields and change nothing.
 */
#include "models/exec_sql_statement.h"

#include <initializer_list>
#include <unordered_set>

#include "models/exec_sql_extraction.h"
#include "platform/text.h"

namespace trellan::models::sql {

using platform::upper;

namespace {

// Appends `name` unless `seen` (the list's contents) already holds it.
void append_unique(std::vector<std::string>& list, std::unordered_set<std::string>& seen,
                   const std::string& name) {
    if (seen.insert(name).second) list.push_back(name);
}

// Seeding the set from the current list is what keeps names unique across several texts given to
// the same node, not just within one.
std::unordered_set<std::string> set_of(const std::vector<std::string>& list) {
    return std::unordered_set<std::string>(list.begin(), list.end());
}


bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool is_one_of(std::string_view token, std::initializer_list<std::string_view> upper_words) {
    for (std::string_view w : upper_words)
        if (_sql_word_is(token, w)) return true;
    return false;
}

// The cursor of a FETCH: the name after the sensitivity, the orientation
// (NEXT, PRIOR, FIRST, LAST, CURRENT, BEFORE, AFTER, ABSOLUTE n, RELATIVE n,
// ROWSET STARTING AT ...) and FROM, none of which is ever taken for it.
// The name takes letters, digits, "_" and "-" from its first letter or "_".
std::optional<std::string> fetch_cursor_name(const SqlTokenScan& tokens) {
    if (tokens.empty() || !_sql_word_is(tokens[0].token, "FETCH")) return std::nullopt;
    std::size_t i = 1;
    const std::size_t n = tokens.size();
    // Skips leading words in whatever order they come, until one can be the name. For FETCH NEXT
    // FROM C1 INTO :A, i goes from 1 over NEXT and FROM and stops at 3, on C1.
    while (i < n) {
        const std::string_view t = tokens[i].token;
        if (is_one_of(t, {"INSENSITIVE", "SENSITIVE", "WITH", "CONTINUE", "NEXT", "PRIOR", "FIRST", "LAST",
                          "CURRENT", "BEFORE", "AFTER", "ROWSET", "STARTING", "AT", "FROM"})) {
            ++i;
            continue;
        }
        if (is_one_of(t, {"ABSOLUTE", "RELATIVE"})) {
            ++i;  // its operand: a signed number or a host variable
            // A sign may be a token of its own: with ABSOLUTE, -, 5, FROM, C1 the sign and then
            // the 5 are passed, so neither ends the loop.
            if (i < n && (tokens[i].token == "+" || tokens[i].token == "-")) ++i;
            if (i < n) ++i;
            continue;
        }
        break;
    }
    // Reaching INTO, USING or FOR here means the statement names no cursor, as in FETCH INTO :A;
    // the caller then leaves cursor_name as it was. The test of i against n must come first, since
    // the others index the scan.
    if (i >= n || !_is_sql_word(tokens[i].token) || is_one_of(tokens[i].token, {"INTO", "USING", "FOR"}))
        return std::nullopt;
    const std::string_view t = tokens[i].token;
    const char c0 = t[0];
    if (!(platform::ascii_alpha(c0) || c0 == '_')) return std::nullopt;
    std::size_t e = 1;
    while (e < t.size() && (platform::ascii_alnum(t[e]) || t[e] == '_' || t[e] == '-')) ++e;
    return std::string(t.substr(0, e));
}

}  // namespace

bool _has_sql_word_at_depth0(const SqlTokenScan& tokens, std::string_view word) {
    for (const SqlToken& t : tokens)
        if (t.paren_depth == 0 && _sql_word_is(t.token, word)) return true;
    return false;
}

bool _has_sql_word(const SqlTokenScan& tokens, std::string_view word) {
    for (const SqlToken& t : tokens)
        if (_sql_word_is(t.token, word)) return true;
    return false;
}

ExecSQLStatement::ExecSQLStatement(Location location)
    : CobolStatement("EXEC-SQL", std::move(location)) {}

std::string ExecSQLStatement::class_name() const { return "ExecSQLStatement"; }

std::string ExecSQLStatement::_valid_text(std::string_view text) {
    return platform::is_valid_utf8(text) ? std::string(text) : platform::sanitize_utf8(text);
}

void ExecSQLStatement::set_sql_text(std::string_view text) {
    if (platform::is_valid_utf8(text))
        sql_text = std::string(platform::strip(text));
    else
        sql_text = std::string(platform::strip(platform::sanitize_utf8(text)));
    _parse_sql_statement();
}

void ExecSQLStatement::add_host_variable(const std::string& variable) {
    for (const std::string& v : host_variables)
        if (v == variable) return;
    host_variables.push_back(variable);
}

std::string_view ExecSQLStatement::_determine_sql_type(std::string_view upper_sql,
                                                       const SqlTokenScan& tokens) {
    // DECLARE alone does not settle the type, and the deciding word may lie beyond the short
    // prefix, so it is looked up in the scan. DECLARE C1 CURSOR FOR SELECT A FROM T finds CURSOR
    // and stops there; CURSOR is tried before TABLE.
    if (starts_with(upper_sql, "DECLARE")) {
        if (_has_sql_word_at_depth0(tokens, "CURSOR")) return SQLStatementType::DECLARE_CURSOR;
        if (_has_sql_word_at_depth0(tokens, "TABLE")) return SQLStatementType::DECLARE_TABLE;
        return SQLStatementType::UNKNOWN;
    }
    static const std::string_view order[] = {
        SQLStatementType::FETCH,  SQLStatementType::OPEN_CURSOR, SQLStatementType::CLOSE_CURSOR,
        SQLStatementType::SELECT, SQLStatementType::INSERT,      SQLStatementType::UPDATE,
        SQLStatementType::DELETE, SQLStatementType::COMMIT,      SQLStatementType::ROLLBACK,
        SQLStatementType::PREPARE, SQLStatementType::EXECUTE,    SQLStatementType::INCLUDE,
        SQLStatementType::WHENEVER};
    // No entry of the array begins with another entry, so its order does not affect the result. A
    // new keyword that extends an existing one would have to be placed before it.
    for (std::string_view kw : order)
        if (starts_with(upper_sql, kw)) return kw;
    return SQLStatementType::UNKNOWN;
}

void ExecSQLStatement::_parse_sql_statement() {
    if (sql_text.empty()) return;
    // Literals and comments go first, while line ends still bound the "--"
    // comments; then white space collapses.
    const std::string scrubbed = _collapse_sql_whitespace(_strip_sql_literals_and_comments(sql_text));
    const SqlTokenScan tokens = _scan_sql_tokens(scrubbed);
    // Only the first words matter to the classification.
    _sql_type = std::string(_determine_sql_type(_sql_upper_prefix(scrubbed, 16), tokens));

    _extract_host_variables(scrubbed);
    // The pattern pass runs before the tokenized one, and both append, so when both find tables
    // the pattern's names lead. The order shows outside: get_structured_output reports
    // tables.front().
    _extract_tables(scrubbed, &tokens);

    std::unordered_set<std::string> seen = set_of(tables);
    for (const std::string& name : _extract_tables_tokenized(tokens, _sql_type))
        append_unique(tables, seen, name);

    // A DECLARE CURSOR can contain a SELECT too, but its items are not collected: the test is on
    // the type of the whole statement. Clearing removes the items of an earlier text.
    if (_sql_type == SQLStatementType::SELECT)
        select_columns = _extract_select_columns(tokens);
    else
        select_columns.clear();

    where_present = _has_sql_word_at_depth0(tokens, "WHERE");

    _extract_into_variables(scrubbed);
    _extract_cursor_info(scrubbed);
}

// Fills three lists from one reading of the references. For :C INDICATOR :D, :A:B the host
// variables become C, D, A, B, the null indicators B, D, and the pairs (C, D), (A, B).
void ExecSQLStatement::_extract_host_variables(std::string_view sql) {
    const std::vector<SqlHostReference> refs = sql_host_references(sql);
    std::unordered_set<std::string> seen = set_of(host_variables);
    auto add_host = [&](std::string_view name) {
        const std::string u = upper(name);
        // The test ignores case, but the name is stored as written. It guards host_variables only;
        // the two indicator lists below take names unfiltered.
        if (u != "NULL" && u != "INDICATOR") append_unique(host_variables, seen, std::string(name));
    };
    for (const SqlHostReference& r : refs) {
        add_host(r.name);
        // ": NAME" pairs with the variable before it but is no host variable.
        if (!r.indicator.empty() && !r.indicator_spaced) add_host(r.indicator);
    }
    // The indicators written directly after their variable come first, then
    // those after the word INDICATOR.
    std::unordered_set<std::string> seen_ind = set_of(null_indicators);
    for (const bool keyword : {false, true})
        for (const SqlHostReference& r : refs)
            if (!r.indicator.empty() && r.indicator_keyword == keyword)
                append_unique(null_indicators, seen_ind, std::string(r.indicator));
    // A NUL byte joins the two names in the key. Names read from the text cannot contain one, so
    // AB with C and A with BC give different keys, where plain joining would give ABC for both.
    std::unordered_set<std::string> seen_pairs;
    for (const SqlIndicatorPair& p : indicator_variables) seen_pairs.insert(p.host_variable + '\0' + p.indicator);
    for (const SqlHostReference& r : refs) {
        if (r.indicator.empty()) continue;
        std::string key = std::string(r.name) + '\0' + std::string(r.indicator);
        if (seen_pairs.insert(std::move(key)).second)
            indicator_variables.push_back({std::string(r.name), std::string(r.indicator)});
    }
}

void ExecSQLStatement::_extract_into_variables(std::string_view sql) {
    std::optional<std::vector<SqlHostReference>> refs = sql_set_targets(sql);
    // Without SET targets the INTO list is tried. INSERT INTO T VALUES (:A) has no colon after
    // INTO, so the search fails and into_variables keeps its value. INTO :X:XI, :Y gives X and Y.
    if (!refs) {
        const auto list = sql_into_vars_search(sql);
        if (!list) return;
        refs = sql_host_references(*list);
    }
    std::vector<std::string> names;
    names.reserve(refs->size());
    for (const SqlHostReference& r : *refs) names.emplace_back(r.name);
    into_variables = std::move(names);
}

void ExecSQLStatement::_extract_tables(std::string_view sql, const SqlTokenScan* tokens) {
    // Slots left null are skipped. FROM is searched through the whole text before JOIN, so FROM A
    // JOIN B ON A.X = B.X UNION SELECT X FROM C yields A, C, B in this pass.
    const Regex* patterns[2] = {nullptr, nullptr};
    const std::string& t = _sql_type;
    if (t == SQLStatementType::SELECT || t == SQLStatementType::DECLARE_CURSOR) {
        patterns[0] = &sql_from_table_re();
        patterns[1] = &sql_join_table_re();
    } else if (t == SQLStatementType::INSERT) {
        patterns[0] = &sql_into_table_re();
    } else if (t == SQLStatementType::UPDATE) {
        patterns[0] = &sql_update_table_re();
    } else if (t == SQLStatementType::DELETE) {
        patterns[0] = &sql_from_table_re();
    } else {
        return;
    }
    std::unordered_set<std::string> seen = set_of(tables);
    for (const Regex* re : patterns) {
        if (!re) continue;
        const auto matches = re->find_all(sql);
        // A FROM inside a function's argument list (EXTRACT(YEAR FROM D))
        // names a column, not a table.
        std::vector<bool> skip(matches.size(), false);
        if (re == &sql_from_table_re()) {
            std::vector<std::size_t> offsets;
            offsets.reserve(matches.size());
            // The offset is that of the word FROM, not of the table name, and counts from the
            // start of sql; tokens must therefore be a scan of this same text.
            for (const auto& m : matches) offsets.push_back(m.start(0));
            skip = tokens ? _inside_function_call(*tokens, offsets) : _inside_function_call(sql, offsets);
        }
        for (std::size_t k = 0; k < matches.size(); ++k) {
            if (skip[k]) continue;
            std::string name = matches[k].str(1);
            if (is_sql_keyword(upper(name))) continue;
            append_unique(tables, seen, name);
        }
    }
}

void ExecSQLStatement::_extract_cursor_info(std::string_view sql) {
    const std::string& t = _sql_type;
    const Regex* cursor_re = nullptr;
    if (t == SQLStatementType::DECLARE_CURSOR)
        cursor_re = &sql_declare_cursor_re();
    else if (t == SQLStatementType::OPEN_CURSOR)
        cursor_re = &sql_open_re();
    else if (t == SQLStatementType::CLOSE_CURSOR)
        cursor_re = &sql_close_re();
    if (t == SQLStatementType::FETCH) {
        if (auto name = fetch_cursor_name(_scan_sql_tokens(sql))) cursor_name = std::move(*name);
    } else if (cursor_re) {
        if (auto m = cursor_re->search(sql)) cursor_name = m->str(1);
    }
    const Regex* stmt_re = nullptr;
    if (t == SQLStatementType::PREPARE)
        stmt_re = &sql_prepare_re();
    else if (t == SQLStatementType::EXECUTE)
        stmt_re = &sql_execute_re();
    if (stmt_re) {
        if (auto m = stmt_re->search(sql)) {
            std::string name = m->str(1);
            // EXECUTE IMMEDIATE runs a text, not a prepared statement.
            if (!(t == SQLStatementType::EXECUTE && upper(name) == "IMMEDIATE"))
                prepared_statement_name = std::move(name);
        }
    }
}

SQLStatementInfo ExecSQLStatement::get_structured_output() const {
    SQLStatementInfo info;
    if (!tables.empty()) info.table = tables.front();
    const std::string& t = _sql_type;
    if (t == SQLStatementType::FETCH || t == SQLStatementType::OPEN_CURSOR ||
        t == SQLStatementType::CLOSE_CURSOR) {
        if (cursor_name && !cursor_name->empty()) {
            info.cursor = t + " " + *cursor_name;
            // For cursor C1 with targets A and B this replaces the plain FETCH C1 with FETCH :A,B
            // FROM C1; the colon stands once, before the joined list.
            if (t == SQLStatementType::FETCH && !into_variables.empty())
                info.cursor = "FETCH :" + platform::join(into_variables, ",") + " FROM " + *cursor_name;
        }
    } else if (t == SQLStatementType::DECLARE_CURSOR) {
        const bool named = cursor_name && !cursor_name->empty();
        info.cursor = "DECLARE " + (named ? *cursor_name : std::string("UNKNOWN")) + " CURSOR";
        // The search reads sql_text, not the scrubbed copy, so literals and comments stay in the
        // query. When no FOR SELECT is found, the query remains absent.
        if (auto m = sql_for_select_re().search(sql_text)) info.query = std::string(platform::strip(m->group(1)));
    } else {
        info.query = sql_text;
    }
    return info;
}

void ExecSQLStatement::write_members(platform::JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("sql_text", sql_text);
    out.member("sql_type", _sql_type);
    out.member("host_variables", host_variables);
    out.member("null_indicators", null_indicators);
    out.member("tables", tables);
    out.member("cursor_name", cursor_name);
    out.member("prepared_statement_name", prepared_statement_name);
    out.member("into_variables", into_variables);
    out.key("indicator_variables");
    out.begin_array();
    for (const SqlIndicatorPair& p : indicator_variables) {
        out.begin_object();
        out.member("host_variable", p.host_variable);
        out.member("indicator", p.indicator);
        out.end_object();
    }
    out.end_array();
    out.member("select_columns", select_columns);
    out.member("where_present", where_present);
    // The summary is computed anew at each write, and the virtual call lets a derived node supply
    // its own. The key needs exactly one value after it, here the object from write_dict.
    out.key("structured_output");
    get_structured_output().write_dict(out);
}

}  // namespace trellan::models::sql
