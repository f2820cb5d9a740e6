#include "preprocess/comment_entries.h"

#include "platform/text.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Index of column 12, where area B of a fixed-form line begins.
constexpr std::size_t kAreaB = 11;

bool word_byte(char c) { return platform::ascii_alnum(c) || c == '-' || c == '_'; }

// The word at `i` (ASCII letters, digits, "-", "_"), upper case.
std::string word_at(std::string_view s, std::size_t& i) {
    std::string w;
    while (i < s.size() && word_byte(s[i])) w.push_back(platform::ascii_upper(s[i++]));
    return w;
}

void skip_blanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && is_blank(s[i])) ++i;
}

// The start of the line that holds byte `i`, not before `floor` (a line
// start): just after the nearest line break before `i`, with the breaks
// that line_at knows (the ASCII ones, U+0085, U+2028 and U+2029).
std::size_t line_begin_before(std::string_view s, std::size_t i, std::size_t floor) {
    while (i > floor) {
        const unsigned char c = static_cast<unsigned char>(s[i - 1]);
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f' || (c >= 0x1C && c <= 0x1E)) return i;
        if (c == 0x85 && i >= floor + 2 && static_cast<unsigned char>(s[i - 2]) == 0xC2) return i;
        if ((c == 0xA8 || c == 0xA9) && i >= floor + 3 && static_cast<unsigned char>(s[i - 2]) == 0x80 &&
            static_cast<unsigned char>(s[i - 3]) == 0xE2)
            return i;
        --i;
    }
    return floor;
}

bool is_comment_paragraph(std::string_view w) {
    return w == "AUTHOR" || w == "INSTALLATION" || w == "DATE-WRITTEN" || w == "DATE-COMPILED" ||
           w == "SECURITY" || w == "REMARKS";
}

}  // namespace

std::vector<CommentEntry> find_comment_entries(std::string_view text, bool fixed_columns) {
    TRELLAN_PROFILE_SCOPE("preprocess.find_comment_entries");
    std::vector<CommentEntry> entries;
    bool in_identification = false;
    std::size_t division_line = 0;
    bool open = false;
    std::string body;  // the stripped lines of the open entry
    auto close = [&] {
        if (!open) return;
        open = false;
        std::string_view t = platform::rstrip(body);
        while (!t.empty() && t.back() == '.') t = platform::rstrip(t.substr(0, t.size() - 1));
        entries.back().text = std::string(t);
        body.clear();
    };
    // Line numbers are counted only up to where they are asked for: each
    // byte once, and most of a program is never looked at line by line.
    std::size_t known_pos = 0, known_lines = 0;
    auto line_number_at = [&](std::size_t line_begin) {
        known_lines += scan::count_line_breaks(text.substr(known_pos, line_begin - known_pos));
        known_pos = line_begin;
        return known_lines + 1;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        if (!in_identification && !open) {
            // Outside an IDENTIFICATION DIVISION only a division header can
            // matter: go straight to the line of the next "DIVISION".
            const std::size_t d = scan::find_icase(text, pos, "DIVISION");
            if (d == std::string_view::npos) break;
            pos = line_begin_before(text, d, pos);
        }
        const platform::LineSpan span = platform::line_at(text, pos);
        pos = span.next;
        const std::string_view line = text.substr(span.begin, span.end - span.begin);
        std::size_t i = 0;
        skip_blanks(line, i);
        // In fixed form an entry goes on over every line that starts in
        // area B, whatever words it holds.
        if (open && fixed_columns && i < line.size() && i >= kAreaB) {
            const std::string_view piece = platform::strip(line);
            if (!body.empty()) body.push_back(' ');
            body.append(piece);
            entries.back().end = span.end;
            continue;
        }
        if (!in_identification && !open && (i >= line.size() || (line[i] != 'I' && line[i] != 'i'))) continue;
        std::size_t k = i;
        const std::string first = word_at(line, k);
        std::size_t after = k;
        skip_blanks(line, after);
        std::size_t second_end = after;
        const std::string second = word_at(line, second_end);
        if (!first.empty() && (second == "DIVISION" || (first == "END" && second == "PROGRAM"))) {
            close();
            in_identification = second == "DIVISION" && (first == "IDENTIFICATION" || first == "ID");
            division_line = line_number_at(span.begin);
            continue;
        }
        if (!in_identification) continue;
        const bool header = !first.empty() && after < line.size() && line[after] == '.' &&
                            (first == "PROGRAM-ID" || is_comment_paragraph(first));
        if (header) {
            close();
            if (!is_comment_paragraph(first)) continue;
            CommentEntry e;
            e.paragraph = first;
            e.line = line_number_at(span.begin);
            e.division_line = division_line;
            e.begin = span.begin + after + 1;
            e.end = span.end;
            entries.push_back(std::move(e));
            open = true;
            body = std::string(platform::strip(line.substr(after + 1)));
            continue;
        }
        if (!open) continue;
        const std::string_view piece = platform::strip(line);
        if (piece.empty()) continue;
        if (!body.empty()) body.push_back(' ');
        body.append(piece);
        entries.back().end = span.end;
    }
    close();
    return entries;
}

void blank_comment_entries(std::string& text, const std::vector<CommentEntry>& entries) {
    if (entries.empty()) return;
    bool ascii = true;
    for (const CommentEntry& e : entries)
        for (std::size_t b = e.begin; b < e.end && ascii; ++b) ascii = static_cast<unsigned char>(text[b]) < 0x80;
    if (ascii) {
        // Blanked where it stands: a blank per byte, line breaks kept.
        for (const CommentEntry& e : entries)
            for (std::size_t b = e.begin; b < e.end; ++b)
                if (!scan::may_start_line_break(text[b]) || scan::line_break_length(text, b) == 0) text[b] = ' ';
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t cursor = 0;
    for (const CommentEntry& e : entries) {
        out.append(text, cursor, e.begin - cursor);
        scan::append_blanked(out, std::string_view(text).substr(e.begin, e.end - e.begin));
        cursor = e.end;
    }
    out.append(text, cursor, std::string::npos);
    text = std::move(out);
}

}  // namespace trellan::preprocess
