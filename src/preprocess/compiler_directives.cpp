#include "preprocess/compiler_directives.h"

#include "platform/text.h"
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

bool contains_end_program(std::string_view line) {
    static constexpr std::string_view kEnd = "END";
    for (std::size_t i = 0; i + 11 <= line.size(); ++i) {
        if (platform::ascii_upper(line[i]) != 'E') continue;
        if (i > 0 && (platform::ascii_alnum(line[i - 1]) || line[i - 1] == '-')) continue;
        if (!word_at(line, i, kEnd)) continue;
        std::size_t j = i + 3;
        while (j < line.size() && is_blank(line[j])) ++j;
        if (j == i + 3) continue;
        if (line.size() >= j + 7) {
            bool ok = true;
            static constexpr std::string_view kProgram = "PROGRAM";
            for (std::size_t k = 0; k < 7 && ok; ++k) ok = platform::ascii_upper(line[j + k]) == kProgram[k];
            if (ok) return true;
        }
    }
    return false;
}

// Length of `line` without its line break (LF, CR LF, CR, or one of the
// single-character breaks such as VT, FF, U+0085, U+2028).
std::size_t content_length(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
    if (end == line.size() && end > 0) {
        std::size_t i = end - 1;
        while (i > 0 && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) --i;
        if (platform::is_line_break(platform::decode_utf8(line, i).cp)) end = i;
    }
    return end;
}

}  // namespace

std::string strip_compiler_directives(std::string_view text) {
    TRELLAN_PROFILE_SCOPE("strip_compiler_directives");
    std::string out;
    out.reserve(text.size());
    bool header = true;
    for (std::string_view line : platform::split_lines_keep_ends(text)) {
        const std::size_t end = content_length(line);
        std::string_view content = line.substr(0, end);
        if (header) {
            if (is_directive_line(content)) {
                out.append(platform::count_code_points(content), ' ');
                out.append(line.substr(end));
                continue;
            }
            if (!is_blank_or_comment(content)) header = false;
        } else if (contains_end_program(content)) {
            header = true;
        }
        out.append(line);
    }
    return out;
}

}  // namespace trellan::preprocess
