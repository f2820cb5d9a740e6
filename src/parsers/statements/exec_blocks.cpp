/*
 * Recognises an EXEC block by its first two tokens, gathers the text inside it and cuts that text
 * into a command word and its options or arguments. Each parser's matches only peeks, and parse
 * then consumes those two tokens without testing them again, so it must follow a successful match.
 * SQL text is handed whole to the SQL model, while CICS and IMS text is cut up here by scanners
 * that share the literal and parenthesis helpers. The command can arrive in a raw text token or as
 * a token of its own, and both shapes fill the same node fields.
 */
#include "parsers/statements/exec_blocks.h"

#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "models/exec_sql_factory.h"
#include "parsers/statements/utils.h"
#include "platform/text.h"

namespace trellan::parsers::statements {

using platform::Json;

namespace {

// The whitespace class of the EXEC text scanning (ASCII white space).
bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// An empty value does not count as blank, so a token without text ends the run in
// skip_blank_tokens instead of being dropped.
bool blank_value(const Token& t) {
    if (t.value.empty()) return false;
    for (char c : t.value)
        if (!is_ws(c)) return false;
    return true;
}

bool is_word_token(const Token* t, std::string_view word) {
    return t && !t->value.empty() && platform::upper(t->value) == word;
}

// The opening word may come typed as EXEC or as a plain identifier spelled that way in any case;
// both are accepted.
bool opens_exec(const Token* t) {
    return t && (t->type == TokenType::EXEC || (t->type == TokenType::IDENTIFIER && is_word_token(t, "EXEC")));
}

void skip_blank_tokens(parsers::framework::ITokenStream& stream) {
    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t || !blank_value(*t)) break;
        stream.consume();
    }
}

// Tells the two token shapes apart: a raw text token still holds the command word, which
// split_command must then cut off.
bool is_exec_text(const Token* t) { return t && t->type == TokenType::EXEC_TEXT; }

// A block's text as the lexer read it, split into the command word (the
// COBOL word it begins with, upper-cased; empty when it begins with no
// word) and the text after it, leading white space removed.
std::pair<std::string, std::string> split_command(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Bytes from 0x80 up count as word characters, which keeps multi-byte letters whole. The
        // cast is needed because a signed char would make them negative.
        if (!(static_cast<unsigned char>(c) >= 0x80 || platform::ascii_alnum(c) || c == '-' || c == '_')) break;
        ++i;
    }
    return {platform::upper(text.substr(0, i)), std::string(platform::strip(text.substr(i)))};
}

}  // namespace

// ---------------------------------------------------------------------------
ExecCicsStatement::ExecCicsStatement(models::SourceLocation location) : ASTNode("EXEC_CICS", location) {}

void ExecCicsStatement::set_option(const std::string& keyword, std::optional<std::string> value) {
    for (auto& [k, v] : options) {
        if (k == keyword) {
            v = std::move(value);
            return;
        }
    }
    options.emplace_back(keyword, std::move(value));
}

// A null pointer means the keyword is missing, and a pointer to an empty optional means a flag.
// The comparison is exact, so pass the keyword upper-cased. The pointer refers into options, and a
// later set_option that adds an entry can leave it dangling.
const std::optional<std::string>* ExecCicsStatement::option(std::string_view keyword) const {
    for (const auto& [k, v] : options)
        if (k == keyword) return &v;
    return nullptr;
}

void ExecCicsStatement::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("cics_command", cics_command);
    out.member("cics_text", cics_text);
    out.key("options");
    out.begin_object();
    // A keyword listed twice (options filled in by hand) is written once, at
    // its first place, with its last value.
    std::unordered_map<std::string_view, std::size_t> last;
    // The views in both containers refer to the strings in options, which stays unchanged while
    // they live. With A=1, B=2, A=3 the map holds A at 2 and B at 1, so the output is A=3, then
    // B=2.
    last.reserve(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) last[options[i].first] = i;
    std::unordered_set<std::string_view> written;
    for (const auto& option : options) {
        const std::string& k = option.first;
        if (!written.insert(k).second) continue;
        out.member(k, options[last[k]].second);
    }
    out.end_object();
    write_location(out, location);
    out.end_object();
}

ExecImsStatement::ExecImsStatement(models::SourceLocation location) : ASTNode("EXEC_IMS", location) {}

void ExecImsStatement::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("ims_command", ims_command);
    out.member("ims_call_type", ims_call_type);
    out.member("ims_text", ims_text);
    out.member("arguments", arguments);
    write_location(out, location);
    out.end_object();
}

// ---------------------------------------------------------------------------
std::size_t _skip_quoted(std::string_view text, std::size_t start) {
    // The character at start decides which quote closes the literal, so start must lie inside the
    // text; the other kind of quote is ordinary content.
    const char q = text[start];
    std::size_t i = start + 1;
    while (i < text.size()) {
        if (text[i] == q) {
            // A doubled quote is stepped over as a pair. In 'IT''S' the quotes at 3 and 4 are
            // skipped together and the one at 6 closes the literal, giving 7.
            if (i + 1 < text.size() && text[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

std::pair<std::string, std::size_t> _read_paren_group(std::string_view text, std::size_t start) {
    // Counts nesting from the "(" at start. For "(A(1))" the depth goes 1, 2, 1, 0, so the inner
    // text is "A(1)" and the returned index is 6.
    int depth = 0;
    std::size_t i = start;
    while (i < text.size()) {
        char c = text[i];
        // Literals are jumped over whole, otherwise a parenthesis inside quotes would upset the
        // depth.
        if (is_quote(c)) {
            i = _skip_quoted(text, i);
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
            if (depth == 0) return {_normalize_arg_text(text.substr(start + 1, i - start - 1)), i + 1};
        }
        ++i;
    }
    // substr throws when its position lies past the end, hence the test before the rest of an
    // unclosed group is taken.
    return {_normalize_arg_text(start + 1 <= text.size() ? text.substr(start + 1) : std::string_view()), text.size()};
}

std::string _normalize_arg_text(std::string_view text) {
    // Runs of blanks outside literals become one blank, none after "(" or
    // before "(" and ")"; a literal is kept as written, blanks and all.
    std::string joined;
    joined.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_ws(text[i])) ++i;
        // One piece runs from b to the next blank outside a literal; a quote met on the way pulls
        // in its whole literal, so blanks inside it do not end the piece.
        const std::size_t b = i;
        while (i < text.size() && !is_ws(text[i])) i = is_quote(text[i]) ? _skip_quoted(text, i) : i + 1;
        // Only trailing blanks were left, so there is no piece to add.
        if (i == b) continue;
        // The blank is decided by the two characters that would meet. "A ( 1 )" gives the pieces
        // A, (, 1 and ), and no pair of them takes a blank, so the result is "A(1)".
        if (!joined.empty() && joined.back() != '(' && text[b] != '(' && text[b] != ')') joined.push_back(' ');
        joined.append(text.substr(b, i - b));
    }
    return joined;
}

// Reads keywords from left to right and looks past blanks for a "(" that would make the group the
// keyword's value. "MAP ( 'M1' ) ERASE" gives MAP with 'M1', quotes included, and ERASE without a
// value.
std::vector<std::pair<std::string, std::optional<std::string>>> _parse_cics_options(std::string_view text) {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    // Keyword -> its place in `out`, so that a long block stays linear.
    std::unordered_map<std::string, std::size_t> place;
    auto set = [&](const std::string& k, std::optional<std::string> v) {
        // out.size() is the index the new entry is about to take, so the place must be recorded
        // before the append. A repeated keyword finds its old place and only its value changes, as
        // in set_option.
        const auto [it, fresh] = place.emplace(k, out.size());
        if (fresh)
            out.emplace_back(k, std::move(v));
        else
            out[it->second].second = std::move(v);
    };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        char c = text[i];
        // A parenthesis that follows no keyword is skipped by itself, so words inside such a group
        // are still read as keywords.
        if (is_ws(c) || c == '(' || c == ')') {
            ++i;
            continue;
        }
        // A literal outside a keyword's group belongs to no option and is passed over whole, so
        // that its words do not become keywords.
        if (is_quote(c)) {
            i = _skip_quoted(text, i);
            continue;
        }
        // The character at i is no blank, parenthesis or quote here, so the word has at least one
        // character and the loop moves on.
        std::size_t j = i;
        while (j < n && !is_ws(text[j]) && text[j] != '(' && text[j] != ')' && !is_quote(text[j])) ++j;
        std::string keyword = platform::upper(text.substr(i, j - i));
        i = j;
        std::size_t k = j;
        while (k < n && is_ws(text[k])) ++k;
        if (k < n && text[k] == '(') {
            auto [value, next] = _read_paren_group(text, k);
            set(keyword, std::move(value));
            // Continuing after the group keeps words inside the value from being read as further
            // options.
            i = next;
        } else {
            set(keyword, std::nullopt);
        }
    }
    return out;
}

// Keeps each argument as text, with a group attached to the word before it even across blanks.
// "USING PCB (1) 'X'" gives USING, PCB(1) and 'X'. A nested group stays inside its argument.
std::vector<std::string> _parse_ims_arguments(std::string_view text) {
    std::vector<std::string> out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        char c = text[i];
        if (is_ws(c) || c == ')') {
            ++i;
            continue;
        }
        if (c == '(') {
            auto [inner, next] = _read_paren_group(text, i);
            // The parentheses are put back around the normalised inner text, so an unclosed "(A"
            // comes out as "(A)".
            out.push_back("(" + inner + ")");
            i = next;
            continue;
        }
        if (is_quote(c)) {
            std::size_t end = _skip_quoted(text, i);
            out.emplace_back(text.substr(i, end - i));
            i = end;
            continue;
        }
        std::size_t j = i;
        while (j < n && !is_ws(text[j]) && text[j] != '(' && text[j] != ')' && !is_quote(text[j])) ++j;
        std::string word(text.substr(i, j - i));
        std::size_t k = j;
        while (k < n && is_ws(text[k])) ++k;
        if (k < n && text[k] == '(') {
            auto [inner, next] = _read_paren_group(text, k);
            out.push_back(word + "(" + inner + ")");
            i = next;
        } else {
            out.push_back(std::move(word));
            i = j;
        }
    }
    return out;
}

// The comparison is exact, so the word must already be upper-cased, as ims_command is.
bool is_ims_call_type(std::string_view word) {
    static const char* const kCalls[] = {"GU", "GN", "GNP", "ISRT", "REPL", "DLET",
                                         "CHKP", "ROLLB", "TERM", "XRST", "XDLT"};
    for (const char* c : kCalls)
        if (word == c) return true;
    return false;
}

// ---------------------------------------------------------------------------
bool ExecSqlStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    const Token* t = peek_token(stream, 0);
    if (!opens_exec(t)) return false;
    const Token* n = peek_token(stream, 1);
    return n && (n->type == TokenType::SQL || (n->type == TokenType::IDENTIFIER && is_word_token(n, "SQL")));
}

models::NodePtr ExecSqlStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* exec = stream.consume();
    models::SourceLocation location = token_location(exec);
    // Drops the SQL word, which is not part of the statement text.
    if (!stream.is_empty()) stream.consume();
    std::string sql_text = collect_exec_sql_text(stream, ExecTextForm::Sql);
    return models::sql::parse_exec_sql(sql_text, location);
}

bool ExecCicsStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    const Token* t = peek_token(stream, 0);
    if (!opens_exec(t)) return false;
    const Token* n = peek_token(stream, 1);
    return n && (n->type == TokenType::CICS || (n->type == TokenType::IDENTIFIER && is_word_token(n, "CICS")));
}

models::NodePtr ExecCicsStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* exec = stream.consume();
    auto node = std::make_unique<ExecCicsStatement>(token_location(exec));
    if (!stream.is_empty()) stream.consume();
    skip_blank_tokens(stream);
    const Token* cmd = stream.peek(0);
    // The raw text token is only peeked at, so collect_exec_sql_text still finds it and returns
    // the command together with the rest.
    if (is_exec_text(cmd)) {
        std::tie(node->cics_command, node->cics_text) = split_command(collect_exec_sql_text(stream));
    } else {
        // An END-EXEC right after the interface word is left in the stream and the command stays
        // empty; taking it here would make it the command.
        if (cmd && !cmd->value.empty() && platform::upper(cmd->value) != "END-EXEC") {
            node->cics_command = platform::upper(cmd->value);
            stream.consume();
        }
        node->cics_text = collect_exec_sql_text(stream, ExecTextForm::Plain);
    }
    // Runs on the text after the command word, so the command itself does not show up as an
    // option.
    node->options = _parse_cics_options(node->cics_text);
    return node;
}

bool ExecImsStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    const Token* t = peek_token(stream, 0);
    if (!opens_exec(t)) return false;
    const Token* n = peek_token(stream, 1);
    // Unlike SQL and CICS, the interface words IMS and DLI are recognised only as identifiers.
    return n && n->type == TokenType::IDENTIFIER && (is_word_token(n, "IMS") || is_word_token(n, "DLI"));
}

models::NodePtr ExecImsStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* exec = stream.consume();
    auto node = std::make_unique<ExecImsStatement>(token_location(exec));
    // The word has to be read before the next line consumes it; anything but DLI leaves the
    // default.
    if (const Token* word = stream.peek(0); word && is_word_token(word, "DLI")) node->interface_word = "DLI";
    if (!stream.is_empty()) stream.consume();
    skip_blank_tokens(stream);
    const Token* cmd = stream.peek(0);
    if (is_exec_text(cmd)) {
        std::tie(node->ims_command, node->ims_text) = split_command(collect_exec_sql_text(stream));
    } else {
        if (cmd && !cmd->value.empty() && !blank_value(*cmd) && platform::upper(cmd->value) != "END-EXEC") {
            node->ims_command = platform::upper(cmd->value);
            stream.consume();
        }
        node->ims_text = collect_exec_sql_text(stream, ExecTextForm::Plain);
    }
    // Another command word keeps its spelling in ims_command, while the call type stays "UNKNOWN".
    if (is_ims_call_type(node->ims_command)) node->ims_call_type = node->ims_command;
    node->arguments = _parse_ims_arguments(node->ims_text);
    return node;
}

}  // namespace trellan::parsers::statements
