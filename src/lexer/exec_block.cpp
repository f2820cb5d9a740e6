// EXEC blocks in the lexer. The text between the kind word (SQL, CICS, DLI,
// ...) and END-EXEC belongs to another language: it is never read as COBOL.
// The block becomes EXEC, the kind word, one EXEC_TEXT token with the text as
// written and END_EXEC. The text is each line's program text joined by one
// line feed, trimmed at both ends of the block; comment lines, lines with no
// program text and the sequence and indicator areas stay out of it, and a continued literal
// (fixed columns) is joined as the continuation rules say.
//
// END-EXEC ends the block only outside a literal (and, in SQL, outside a
// "--" comment). A literal never runs past the end of its line unless a
// continuation line carries it, so one stray quote cannot swallow the rest
// of the program. Without END-EXEC the block ends before the next division
// header (or END PROGRAM) at the start of a line, or at the end of input,
// with one error at the EXEC.
#include <algorithm>

#include "lexer/lexer.h"
#include "platform/text.h"

namespace trellan::lexer {

using models::SourceLocation;

namespace {

constexpr std::string_view kEndExec = "END-EXEC";
constexpr std::int64_t kAreaChars = 65;  // columns 8-72

std::int64_t chars_in(std::string_view s) { return static_cast<std::int64_t>(platform::count_code_points(s)); }

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::size_t first_non_blank(std::string_view s, std::size_t from = 0) {
    while (from < s.size() && is_blank(s[from])) ++from;
    return from;
}

// A byte that can be part of a COBOL word (non-ASCII bytes count, so a word
// with a letter outside ASCII is never cut).
inline bool word_byte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || platform::ascii_alnum(c) || c == '-' || c == '_';
}

// A "--" after one of these is part of a name (WS--A, :H--B), no comment.
inline bool comment_guard(char c) { return platform::ascii_alnum(c) || c == '_' || c == '-' || c == ':'; }

bool icase_at(std::string_view s, std::size_t i, std::string_view upper_word) {
    if (s.size() - i < upper_word.size()) return false;
    for (std::size_t k = 0; k < upper_word.size(); ++k)
        if (platform::ascii_upper(s[i + k]) != upper_word[k]) return false;
    return true;
}

bool end_exec_at(std::string_view s, std::size_t i) {
    if (i > 0 && word_byte(s[i - 1])) return false;
    if (!icase_at(s, i, kEndExec)) return false;
    const std::size_t e = i + kEndExec.size();
    return e == s.size() || !word_byte(s[e]);
}

// END PROGRAM at `i` (blanks between the words).
bool end_program_at(std::string_view s, std::size_t i) {
    if (!icase_at(s, i, "END")) return false;
    const std::size_t j = first_non_blank(s, i + 3);
    if (j == i + 3 || !icase_at(s, j, "PROGRAM")) return false;
    const std::size_t e = j + 7;
    return e == s.size() || !word_byte(s[e]);
}

void rstrip_blanks(std::string& s) {
    std::size_t e = s.size();
    while (e > 0 && is_blank(s[e - 1])) --e;
    s.resize(e);
}

// Appends a token built in place (no optional raw text to copy).
void push(std::vector<Token>& out, TokenType type, std::string_view value, const SourceLocation& loc) {
    Token& t = out.emplace_back();
    t.type = type;
    t.value.assign(value.data(), value.size());
    t.location = loc;
}

bool is_division_kind(TokenType t) {
    return t == TokenType::IDENTIFICATION_DIVISION || t == TokenType::ENVIRONMENT_DIVISION ||
           t == TokenType::DATA_DIVISION || t == TokenType::PROCEDURE_DIVISION;
}

}  // namespace

CobolLexer::Pos CobolLexer::open_exec_block(std::string_view text, Pos after_exec, std::int64_t line_num,
                                            std::vector<Token>& out) {
    const std::size_t k = first_non_blank(text, after_exec.b);
    if (k >= text.size()) exec_at_line_end_ = true;
    if (k >= text.size() || !platform::ascii_alpha(text[k])) return after_exec;
    const SourceLocation exec_location = out.back().location;
    const Pos word = read_word(text, {k, after_exec.col + static_cast<std::int64_t>(k - after_exec.b)}, line_num, out);
    const Token& kind = out.back();
    // EXEC END-EXEC and EXEC before a division header open nothing.
    if (kind.type == TokenType::END_EXEC || is_division_kind(kind.type)) return word;
    exec_ = ExecBlock{};
    exec_.open = true;
    exec_.kind = platform::upper(kind.value);
    exec_.sql = exec_.kind == "SQL" || exec_.kind == "SQLIMS";
    exec_.exec_location = exec_location;
    exec_.kind_location = kind.location;
    push(out, TokenType::EXEC_TEXT, {}, exec_.kind_location);
    exec_.out = &out;
    exec_.token_index = out.size() - 1;
    if (const auto end = exec_block_segment(text, word, line_num, out)) return *end;
    return {text.size(), word.col + chars_in(text.substr(word.b))};
}

bool CobolLexer::open_split_exec_block(std::string_view text, std::int64_t line_num, std::int64_t start_col,
                                       std::vector<Token>& out) {
    exec_at_line_end_ = false;
    const std::size_t k = first_non_blank(text);
    std::size_t e = k;
    while (e < text.size() && word_byte(text[e])) ++e;
    const std::string kind = platform::upper(text.substr(k, e - k));
    if (kind != "SQL" && kind != "SQLIMS" && kind != "CICS" && kind != "DLI") return false;
    // Only the line end may stand between EXEC and its kind word.
    if (!out.empty() && out.back().type == TokenType::NEWLINE && out.size() >= 2 &&
        out[out.size() - 2].type == TokenType::EXEC)
        out.pop_back();
    if (out.empty() || out.back().type != TokenType::EXEC) return false;
    const Pos end = open_exec_block(text, {0, start_col}, line_num, out);
    if (end.b < text.size()) scan_text(text.substr(end.b), line_num, end.col, out);
    return true;
}

bool CobolLexer::exec_block_line(std::string_view text, std::int64_t line_num, std::int64_t start_col,
                                 bool continuation, std::int64_t strip, std::vector<Token>& out) {
    const std::size_t first = first_non_blank(text);
    if (!continuation && first < text.size() &&
        (division_header(text, first) || end_program_at(text, first))) {
        close_exec_block(false);
        return false;
    }
    // A line with no program text adds nothing: the lines of the text are
    // joined by one line feed.
    if (first >= text.size() && !(continuation && exec_.line_quote)) return true;
    std::size_t start = 0;
    if (continuation && exec_.line_quote) {
        // The literal left open goes on: the line it opened on counts up to
        // column 72, and this line resumes after its quotation mark.
        exec_.text.append(static_cast<std::size_t>(std::max<std::int64_t>(0, kAreaChars - exec_.last_line_chars)), ' ');
        start = first;
        if (start < text.size() && text[start] == exec_.line_quote) ++start;
        exec_.quote = exec_.line_quote;
    } else if (continuation) {
        // A continued word: the line's text joins the last one's.
        rstrip_blanks(exec_.text);
        start = first;
        exec_.quote = 0;
    } else {
        exec_.text.push_back('\n');
        while (static_cast<std::int64_t>(start) < strip && start < text.size() && text[start] == ' ') ++start;
        exec_.quote = 0;
    }
    const Pos from{start, start_col + chars_in(text.substr(0, start))};
    const auto end = exec_block_segment(text, from, line_num, out);
    if (end && end->b < text.size()) scan_text(text.substr(end->b), line_num, end->col, out);
    return true;
}

std::optional<CobolLexer::Pos> CobolLexer::exec_block_segment(std::string_view text, Pos from,
                                                              std::int64_t line_num, std::vector<Token>& out) {
    const std::size_t n = text.size();
    char q = exec_.quote;
    std::size_t i = from.b;
    std::size_t end = std::string_view::npos;
    while (i < n) {
        const char c = text[i];
        if (q) {
            if (c == q) {
                if (i + 1 < n && text[i + 1] == q) {
                    i += 2;
                    continue;
                }
                q = 0;
            }
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            q = c;
        } else if (exec_.sql && c == '-' && i + 1 < n && text[i + 1] == '-' && (i == 0 || !comment_guard(text[i - 1]))) {
            i = n;  // an SQL comment: nothing in it ends the block
            break;
        } else if ((c == 'E' || c == 'e') && end_exec_at(text, i)) {
            end = i;
            break;
        }
        ++i;
    }
    const std::size_t stop = end == std::string_view::npos ? n : end;
    const std::string_view piece = text.substr(from.b, stop - from.b);
    if (!exec_.located) {
        const std::size_t j = first_non_blank(piece);
        if (j < piece.size()) {
            exec_.text_location = SourceLocation(line_num + 1, from.col + chars_in(piece.substr(0, j)), 1);
            exec_.located = true;
        }
    }
    exec_.text.append(piece);
    if (end == std::string_view::npos) {
        exec_.line_quote = q;
        exec_.last_line_chars = from.col + chars_in(piece) - 8;
        if (!q) rstrip_blanks(exec_.text);
        return std::nullopt;
    }
    const std::int64_t col = from.col + chars_in(piece);
    close_exec_block(true);
    push(out, TokenType::END_EXEC, text.substr(end, kEndExec.size()), SourceLocation(line_num + 1, col, 1));
    return Pos{end + kEndExec.size(), col + static_cast<std::int64_t>(kEndExec.size())};
}

void CobolLexer::close_exec_block(bool terminated, bool report) {
    if (!exec_.open) return;
    Token& token = (*exec_.out)[exec_.token_index];
    const std::string_view trimmed = platform::strip(exec_.text);
    if (trimmed.size() == exec_.text.size()) {
        token.value = std::move(exec_.text);
    } else {
        token.value.assign(trimmed.data(), trimmed.size());
    }
    token.location = exec_.located ? exec_.text_location : exec_.kind_location;
    if (!terminated && report)
        errors_.emplace_back("EXEC " + exec_.kind + " block has no END-EXEC", exec_.exec_location, "EXEC " + exec_.kind);
    exec_ = ExecBlock{};
}

}  // namespace trellan::lexer
