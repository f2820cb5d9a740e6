#include "preprocess/compiler_directives.h"

#include <algorithm>
#include <optional>

#include "platform/text.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool word_at(std::string_view line, std::size_t i, std::string_view word) {
    if (line.size() < i + word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (platform::ascii_upper(line[i + k]) != word[k]) return false;
    std::size_t after = i + word.size();
    return after == line.size() || is_blank(line[after]) || line[after] == ',';
}

bool is_directive_word(std::string_view line, std::size_t i) {
    return word_at(line, i, "PROCESS") || word_at(line, i, "CBL");
}

// The line is a PROCESS/CBL statement: the word in column 1 (after blanks),
// or in column 8 or later after a sequence number in columns 1-6.
bool is_directive_line(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (is_directive_word(line, i)) return true;
    if (line.size() > 7 && i < 6 && line[6] == ' ') {
        std::size_t j = 7;
        while (j < line.size() && is_blank(line[j])) ++j;
        return is_directive_word(line, j);
    }
    return false;
}

// Where the ">>" of a directive starts in the line: from column 1 after
// blanks, or from column 8 after a sequence number; npos when none does.
std::size_t directive_at(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (line.compare(i, 2, ">>") == 0) return i;
    if (line.size() > 7 && i < 6 && line[6] == ' ') {
        std::size_t j = 7;
        while (j < line.size() && is_blank(line[j])) ++j;
        if (line.compare(j, 2, ">>") == 0) return j;
    }
    return std::string_view::npos;
}

// The word at `i` (after blanks), upper-cased, and the position after it.
std::string next_directive_word(std::string_view line, std::size_t& i) {
    while (i < line.size() && is_blank(line[i])) ++i;
    std::string w;
    while (i < line.size() && !is_blank(line[i]) && line[i] != '.') w.push_back(platform::ascii_upper(line[i++]));
    return w;
}

// A >>SOURCE directive line; `free` tells whether it names FREE.
bool is_source_format_line(std::string_view line, bool& free) {
    std::size_t i = directive_at(line);
    if (i == std::string_view::npos) return false;
    i += 2;
    if (next_directive_word(line, i) != "SOURCE") return false;
    std::string w = next_directive_word(line, i);
    if (w == "FORMAT") w = next_directive_word(line, i);
    if (w == "IS") w = next_directive_word(line, i);
    free = w == "FREE";
    return true;
}

// Blank lines and comment lines (fixed-format indicator * or /, or a *>
// comment) do not end the header block.
bool is_blank_or_comment(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (is_blank(line[i]) || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i == line.size()) return true;
    if (line.compare(i, 2, "*>") == 0) return true;
    if (line.size() > 6 && (line[6] == '*' || line[6] == '/')) return true;
    // sequence number area only
    return false;
}

// Text [i, i + word.size()) is `word` (upper case) in any letter case.
bool letters_at(std::string_view text, std::size_t i, std::string_view word) {
    if (i > text.size() || text.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (platform::ascii_upper(text[i + k]) != word[k]) return false;
    return true;
}

// An END PROGRAM marker whose PROGRAM starts at byte `p`: END, not glued to
// a word before it, then one or more blanks, then PROGRAM (whatever follows).
// Blanks and letters never include a line break, so the marker lies within
// one line.
bool end_program_at(std::string_view text, std::size_t p) {
    if (!letters_at(text, p, "PROGRAM")) return false;
    std::size_t e = p;
    while (e > 0 && is_blank(text[e - 1])) --e;
    if (e == p || e < 3 || !letters_at(text, e - 3, "END")) return false;
    const std::size_t i = e - 3;
    return i == 0 || !(platform::ascii_alnum(text[i - 1]) || text[i - 1] == '-');
}

// Start of the first END PROGRAM marker in `text` from byte `from`, or npos.
// The scan goes from G to G of PROGRAM, sixteen bytes at a time: a rare
// letter in programs, where the E of END is the commonest.
std::size_t find_end_program(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
    for (std::size_t i = scan::find_letter_either_case(text, from, 'g'); i < n;
         i = scan::find_letter_either_case(text, i + 1, 'g'))
        if (i >= 3 && end_program_at(text, i - 3)) return i - 3;
    return std::string_view::npos;
}

}  // namespace

std::optional<std::string> strip_compiler_directives_if_any(std::string_view text) {
    TRELLAN_PROFILE_SCOPE("strip_compiler_directives");
    // Most sources have no directive: the text is then not copied. `out`
    // holds the text up to byte `copied` once a directive line was blanked.
    std::string out;
    std::size_t copied = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const platform::LineSpan line = platform::line_at(text, pos);
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        pos = line.next;
        bool free = false;
        if (is_directive_line(content) || is_source_format_line(content, free)) {
            if (out.empty()) out.reserve(text.size());
            out.append(text.substr(copied, line.begin - copied));
            out.append(platform::count_code_points(content), ' ');
            copied = line.end;  // the line break goes with the rest
            continue;
        }
        if (is_blank_or_comment(content)) continue;
        // The program has begun; a directive may follow only an END PROGRAM,
        // from the line after the one holding it.
        const std::size_t end = find_end_program(text, pos);
        if (end == std::string_view::npos) break;
        pos = platform::line_at(text, end).next;
    }
    if (copied == 0) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

std::string strip_compiler_directives(std::string_view text) {
    std::optional<std::string> stripped = strip_compiler_directives_if_any(text);
    return stripped ? std::move(*stripped) : std::string(text);
}

bool declares_free_format(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const platform::LineSpan line = platform::line_at(text, pos);
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        pos = line.next;
        bool free = false;
        if (is_source_format_line(content, free)) {
            if (free) return true;
            continue;
        }
        if (is_directive_line(content) || is_blank_or_comment(content)) continue;
        return false;
    }
    return false;
}

}  // namespace trellan::preprocess
