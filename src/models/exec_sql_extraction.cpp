/*
 * Reads table names and SELECT items out of a token scan, and tells whether given positions lie
 * inside the parentheses of a function call. The depth stored with each token does much of the
 * work: table keywords and list separators count only at depth 0, so subqueries and function
 * arguments are passed over. The readers that take a scan expect literals and comments to be
 * blanked beforehand, since the scanner knows no quotes; the text overload of
 * _inside_function_call does that blanking itself.
 */
#include "models/exec_sql_extraction.h"

#include <unordered_set>

#include "models/exec_sql_vocabulary.h"
#include "platform/text.h"

namespace trellan::models::sql {

using platform::upper;

std::vector<std::string> _extract_tables_tokenized(const SqlTokenScan& tokens,
                                                   std::string_view sql_type) {
    std::vector<std::string> tables;
    const bool from_type = sql_type == SQLStatementType::SELECT ||
                           sql_type == SQLStatementType::DELETE ||
                           sql_type == SQLStatementType::DECLARE_CURSOR;
    // Only the first INTO at depth 0 of an INSERT names the target. The flag drops after it, so a
    // later INTO is not read as a table.
    bool insert_into_pending = sql_type == SQLStatementType::INSERT;
    const std::size_t n = tokens.size();

    std::unordered_set<std::string> seen;
    auto add = [&](std::string name) {
        // A dot that ends the name (FROM T2.) is no part of it.
        while (!name.empty() && name.back() == '.') name.pop_back();
        // The stop-keyword test ignores case, but the duplicate test does not: T1 and t1 are both
        // kept.
        if (name.empty() || is_sql_table_stop_keyword(upper(name))) return;
        if (seen.insert(name).second) tables.push_back(std::move(name));
    };

    // Reads "name [AS] alias" items separated by commas and returns the index where the main loop
    // resumes. For FROM A X, B AS Y WHERE it adds A and B, skips X and Y, and returns the index of
    // WHERE.
    auto read_table_list = [&](std::size_t index) {
        while (true) {
            auto [name, next] = _read_qualified_name(tokens, index);
            index = next;
            // The name is empty when the list item is a parenthesised table expression, because
            // "(" is no word; the list ends there.
            if (name.empty() || is_sql_table_stop_keyword(upper(name))) return index;
            add(name);
            if (index < n && tokens[index].paren_depth == 0) {
                const std::string_view t = tokens[index].token;
                const std::string u = upper(t);
                if (u == "AS") {
                    ++index;
                    if (index < n && _is_sql_word(tokens[index].token)) ++index;
                } else if (_is_sql_word(t) && !is_sql_table_stop_keyword(u)) {
                    // An alias without AS. A stop keyword in this place is left unread, so that
                    // the main loop still sees it.
                    ++index;
                }
            }
            if (index < n && tokens[index].paren_depth == 0 && tokens[index].token == ",") {
                ++index;
                continue;
            }
            return index;
        }
    };

    std::size_t i = 0;
    while (i < n) {
        const SqlToken& tok = tokens[i];
        if (tok.paren_depth != 0) {
            ++i;
            continue;
        }
        const std::string_view t = tok.token;
        if (from_type && _sql_word_is(t, "FROM")) {
            i = read_table_list(i + 1);
        } else if (_sql_word_is(t, "JOIN") || (insert_into_pending && _sql_word_is(t, "INTO")) ||
                   (i == 0 && sql_type == SQLStatementType::UPDATE && _sql_word_is(t, "UPDATE"))) {
            auto [name, j] = _read_qualified_name(tokens, i + 1);
            add(name);
            if (insert_into_pending && _sql_word_is(t, "INTO")) insert_into_pending = false;
            // Resumes after the name, or right after the keyword when no name followed, so the
            // index always advances.
            i = j > i + 1 ? j : i + 1;
        } else {
            ++i;
        }
    }
    return tables;
}

std::vector<std::string> _extract_select_columns(const SqlTokenScan& tokens) {
    std::vector<std::string> columns;
    if (tokens.empty() || !_sql_word_is(tokens[0].token, "SELECT")) return columns;
    std::size_t start = 1;
    if (tokens.size() >= 2 && tokens[1].paren_depth == 0 &&
        (_sql_word_is(tokens[1].token, "DISTINCT") || _sql_word_is(tokens[1].token, "ALL")))
        start = 2;
    // An item is the scanned text from its first token to its last, so that
    // operators written as two characters (||, <>, !=) stay whole.
    const SqlToken* first = nullptr;
    const SqlToken* last = nullptr;
    auto flush = [&] {
        if (!first) return;
        // The item is cut out by pointer arithmetic, which is valid only while all tokens view the
        // same text.
        const char* begin = first->token.data();
        const char* end = last->token.data() + last->token.size();
        columns.push_back(_tidy_sql_text(std::string_view(begin, static_cast<std::size_t>(end - begin))));
        first = last = nullptr;
    };
    for (std::size_t k = start; k < tokens.size(); ++k) {
        const SqlToken& t = tokens[k];
        if (t.paren_depth == 0) {
            // INTO ends the list too, because an embedded SELECT puts its host variables between
            // the columns and FROM. The depth test keeps the FROM of EXTRACT(YEAR FROM D) from
            // ending it early.
            if (_sql_word_is(t.token, "INTO") || _sql_word_is(t.token, "FROM")) break;
            if (t.token == ",") {
                flush();
                continue;
            }
        }
        if (!first) first = &t;
        last = &t;
    }
    flush();
    return columns;
}

namespace {

// Words before "(" that open a subquery, a list or a table expression rather
// than the argument list of a function.
bool opens_non_function_group(const std::string& upper_word) {
    if (is_sql_table_stop_keyword(upper_word)) return true;
    static const std::string_view more[] = {"FROM", "EXISTS", "ANY", "SOME", "ALL", "TABLE", "LATERAL"};
    for (std::string_view w : more)
        if (upper_word == w) return true;
    return false;
}

}  // namespace

std::vector<bool> _inside_function_call(std::string_view text,
                                        const std::vector<std::size_t>& offsets) {
    if (offsets.empty()) return {};
    // Blanking byte for byte keeps the caller's offsets valid in the scan; the stripped form is
    // shorter and would shift them.
    const std::string blanked = _blank_sql_literals_and_comments(text);
    return _inside_function_call(_scan_sql_tokens(blanked), offsets);
}

std::vector<bool> _inside_function_call(const SqlTokenScan& tokens, const std::vector<std::size_t>& offsets) {
    std::vector<bool> result(offsets.size(), false);
    std::vector<bool> open;  // one entry per unclosed "(": is it a function's?
    std::size_t k = 0;
    for (std::size_t m = 0; m < offsets.size(); ++m) {
        // The token index never moves back, so one pass serves all offsets; this is why they must
        // ascend. A parenthesis exactly at the offset is not yet counted.
        while (k < tokens.size() && tokens[k].offset < offsets[m]) {
            const std::string_view t = tokens[k].token;
            if (t == "(") {
                bool function = k > 0 && _is_sql_word(tokens[k - 1].token) &&
                                !opens_non_function_group(upper(tokens[k - 1].token));
                // A word before "(" is not enough: a group that begins with SELECT or WITH is a
                // subquery, whose FROM does name tables.
                if (function && k + 1 < tokens.size()) {
                    const std::string_view next = tokens[k + 1].token;
                    if (_sql_word_is(next, "SELECT") || _sql_word_is(next, "WITH")) function = false;
                }
                open.push_back(function);
            } else if (t == ")") {
                if (!open.empty()) open.pop_back();
            }
            ++k;
        }
        // Only the innermost open group decides. In COALESCE((SELECT A FROM T), 0) the inner "("
        // follows another "(" and not a word, so the FROM gives false although a function call
        // surrounds it.
        result[m] = !open.empty() && open.back();
    }
    return result;
}

}  // namespace trellan::models::sql
