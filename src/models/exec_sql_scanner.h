// Preparation of EXEC SQL text for the searches of the SQL model: blanking of
// literals and comments, white-space collapsing, and the token scan with
// parenthesis depths, plus the small readers applied to a scan.
//
// All functions are pure, walk their text once, and never fail: unterminated
// literals and comments, unbalanced parentheses and invalid UTF-8 (a bad byte
// counts as one non-alphanumeric character) all have defined results.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trellan::models::sql {

// One token of a scan: its text as written (a view into the scanned text,
// which must outlive the scan), the number of "(" before it that no ")" has
// closed (for a ")" the count after its own closing), and its byte offset in
// the scanned text.
struct SqlToken {
    std::string_view token;
    std::size_t paren_depth = 0;
    std::size_t offset = 0;

    bool operator==(const SqlToken& o) const {
        return token == o.token && paren_depth == o.paren_depth;
    }
};
using SqlTokenScan = std::vector<SqlToken>;

// `sql` with every quoted literal ('...' or "...", doubled quote as escape),
// every line comment ("--" not preceded by a letter, digit, "_", "-" or ":",
// up to but not including the next line feed) and every block comment
// ("/* ... */", not nested) replaced by one blank. Everything else, line
// feeds included, is kept in order and case. Unterminated literals and block
// comments run to the end of the text.
std::string _strip_sql_literals_and_comments(std::string_view sql);

// The same blanking, but each blanked byte becomes a blank of its own, so
// every byte keeps its offset (line feeds inside comments and literals
// included). For callers that map positions back into the original text.
std::string _blank_sql_literals_and_comments(std::string_view sql);

// `text` split at runs of white space (the Unicode set) and joined with one
// blank; no blank at either end.
std::string _collapse_sql_whitespace(std::string_view text);

// Token scan of scrubbed text: "(" and ")", host-variable tokens (":" and the
// host-variable characters after it), identifier tokens and one-character
// punctuation tokens. Has no notion of quotes or comments.
SqlTokenScan _scan_sql_tokens(std::string_view sql);

// True when `token` is shaped like an identifier (not empty, not starting
// with ":", first character an identifier-start character).
bool _is_sql_word(std::string_view token);

// Reads a (possibly qualified) name at depth 0 from `index`: one word,
// extended by the next word while the word just read ends in ".". Returns
// the name (empty when none) and the index after it (unchanged when none).
std::pair<std::string, std::size_t> _read_qualified_name(const SqlTokenScan& tokens,
                                                         std::size_t index);

// Joins `parts` with blanks, removes the blank before and after "(", before
// ")" and around ".", and trims.
std::string _tidy_sql_fragment(const std::vector<std::string>& parts);
// The same removals and trim on a text as it stands.
std::string _tidy_sql_text(std::string_view text);

// True when `token` upper-cased equals `upper_word` (no allocation for
// ASCII tokens).
bool _sql_word_is(std::string_view token, std::string_view upper_word);

// `text` upper-cased as far as its first `count` code points: enough for the
// prefix tests of the classification without upper-casing a long text.
std::string _sql_upper_prefix(std::string_view text, std::size_t count);

// Character classes of the scan (Unicode letters and numbers count as
// alphanumeric).
bool is_sql_alnum(char32_t cp);
bool is_sql_identifier_start(char32_t cp);
bool is_sql_identifier_char(char32_t cp);
bool is_sql_host_var_char(char32_t cp);

}  // namespace trellan::models::sql
