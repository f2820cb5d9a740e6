// Readers over a token scan of scrubbed SQL text: the tables of FROM lists,
// JOINs, INSERT INTO and a leading UPDATE; the items of a SELECT list; and
// the test that tells a FROM inside a function call (EXTRACT(YEAR FROM D))
// from a FROM that names tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "models/exec_sql_scanner.h"

namespace trellan::models::sql {

// Table names in the order first met, as written, each once (exact
// comparison), never a stop keyword. Only depth-0 keywords count.
std::vector<std::string> _extract_tables_tokenized(const SqlTokenScan& tokens,
                                                   std::string_view sql_type);

// The SELECT-list items of a SELECT scan (views into one scanned text), each
// the text from its first token to its last, tidied; empty for a scan that
// does not begin with SELECT.
std::vector<std::string> _extract_select_columns(const SqlTokenScan& tokens);

// For each byte offset of `offsets` (ascending), whether it lies inside
// parentheses opened directly after a function name (a word that is no SQL
// keyword) that do not hold a subquery (their first word is not SELECT or
// WITH). Literals and comments of `text` are ignored; `text` may be raw or
// scrubbed SQL.
std::vector<bool> _inside_function_call(std::string_view text,
                                        const std::vector<std::size_t>& offsets);
// The same over a scan of scrubbed text whose offsets `offsets` refer to.
std::vector<bool> _inside_function_call(const SqlTokenScan& tokens, const std::vector<std::size_t>& offsets);

}  // namespace trellan::models::sql
