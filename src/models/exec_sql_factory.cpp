/*
 * Chooses the node class for one EXEC SQL block from its leading keyword and fills the node. The
 * keyword and most details are read from a copy without literals and comments and with collapsed
 * white space, while set_sql_text receives the text with them still in place. In each branch
 * set_sql_text runs first and further details are added afterwards. A DECLARE with neither CURSOR
 * nor TABLE at depth 0 falls through to the generic node at the end.
 */
#include "models/exec_sql_factory.h"

#include <unordered_set>

#include "models/exec_sql_cursor_statements.h"
#include "models/exec_sql_declare_table.h"
#include "models/exec_sql_dynamic_statements.h"
#include "platform/text.h"

namespace trellan::models::sql {

using platform::upper;

namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::unique_ptr<ExecSQLStatement> parse_exec_sql(std::string_view sql_text, Location location) {
    std::string repaired;
    // `repaired` stays empty for valid input, which avoids a copy. Otherwise it owns the bytes
    // that `text` views and must live as long as `text` is used.
    if (!platform::is_valid_utf8(sql_text)) repaired = platform::sanitize_utf8(sql_text);
    const std::string_view text = repaired.empty() ? sql_text : std::string_view(repaired);
    // The same text the node's classification reads.
    const std::string scrubbed = _collapse_sql_whitespace(_strip_sql_literals_and_comments(text));
    // Sixteen code points are enough, as the longest keyword tested, ROLLBACK, has eight.
    const std::string head = _sql_upper_prefix(scrubbed, 16);

    if (starts_with(head, "DECLARE")) {
        const SqlTokenScan tokens = _scan_sql_tokens(scrubbed);
        // CURSOR is tested before TABLE, so a declaration with both words at depth 0 becomes a
        // cursor node.
        if (_has_sql_word_at_depth0(tokens, "CURSOR")) {
            auto node = std::make_unique<DeclareCursorStatement>(std::move(location));
            node->set_sql_text(text);
            if (auto m = sql_declare_cursor_re().search(scrubbed)) node->cursor_name = m->str(1);
            // The SELECT is taken from the unscrubbed text, so that its literals reach the node.
            if (auto m = sql_for_select_re().search(text)) node->set_select_statement(m->group(1));
            const std::string upper_sql = upper(scrubbed);
            // White space is already collapsed to single blanks, so the plain search also finds
            // the two words when a line break separated them.
            if (upper_sql.find("WITH HOLD") != std::string::npos) node->add_cursor_option("WITH HOLD");
            if (upper_sql.find("FOR UPDATE") != std::string::npos) node->add_cursor_option("FOR UPDATE");
            return node;
        }
        if (_has_sql_word_at_depth0(tokens, "TABLE")) {
            auto node = std::make_unique<DeclareTableStatement>(std::move(location));
            node->set_sql_text(text);
            return node;
        }
    } else if (starts_with(head, "FETCH")) {
        auto node = std::make_unique<FetchStatement>(std::move(location));
        node->set_sql_text(text);
        // The direction is the word right after FETCH, when it is one.
        const SqlTokenScan tokens = _scan_sql_tokens(std::string_view(scrubbed).substr(0, 64));
        if (tokens.size() >= 2 && _sql_word_is(tokens[0].token, "FETCH")) {
            for (std::string_view word : {"NEXT", "PRIOR", "FIRST", "LAST"}) {
                if (_sql_word_is(tokens[1].token, word)) {
                    node->set_fetch_direction(word);
                    break;
                }
            }
        }
        return node;
    } else if (starts_with(head, "PREPARE") || starts_with(head, "EXECUTE")) {
        auto node = std::make_unique<DynamicSQLStatement>(std::move(location));
        node->set_sql_text(text);
        // Names in literals and comments are no USING variables.
        if (auto list = sql_using_vars_search(scrubbed)) {
            // Same effect as add_using_variable per name, without its linear
            // search on a long list.
            std::unordered_set<std::string> seen(node->using_variables.begin(), node->using_variables.end());
            for (const SqlHostReference& v : sql_host_references(*list)) {
                std::string name(v.name);
                if (seen.insert(name).second) node->using_variables.push_back(std::move(name));
            }
        }
        return node;
    } else if (starts_with(head, "COMMIT") || starts_with(head, "ROLLBACK")) {
        auto node = std::make_unique<TransactionControlStatement>(std::move(location));
        node->set_sql_text(text);
        // Repeats the node's own reading on the collapsed text. It can set the flag or the name
        // but clears neither.
        if (_has_sql_word(_scan_sql_tokens(scrubbed), "WORK")) node->is_work = true;
        if (auto m = sql_savepoint_re().search(scrubbed)) node->set_savepoint(m->str(1));
        return node;
    }
    auto node = std::make_unique<ExecSQLStatement>(std::move(location));
    node->set_sql_text(text);
    return node;
}

}  // namespace trellan::models::sql
