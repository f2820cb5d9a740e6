#include "preprocess/source_helpers.h"

#include "platform/text.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

// Width of the sequence area, and index of the first character kept.
constexpr std::size_t SEQUENCE_NUMBER_END = 6;

// Byte offset of character number `k` of `line`, or npos when the line has
// no such character.
std::size_t byte_of_char(std::string_view line, std::size_t k) {
    std::size_t i = 0;
    while (k > 0 && i < line.size()) {
        i += scan::code_point_length(line, i);
        --k;
    }
    return i < line.size() ? i : std::string_view::npos;
}

// Byte offset just past character number `k - 1`, i.e. the start of
// character k, or the line's end when it is shorter.
std::size_t byte_of_char_clamped(std::string_view line, std::size_t k) {
    std::size_t i = 0;
    while (k > 0 && i < line.size()) {
        i += scan::code_point_length(line, i);
        --k;
    }
    return i;
}

}  // namespace

std::string strip_sequence_area(std::string_view source) {
    TRELLAN_PROFILE_SCOPE("preprocess.strip_sequence_area");
    std::string out;
    out.reserve(source.size());
    scan::for_each_line(source, [&](std::string_view content, std::string_view terminator) {
        const std::size_t first = byte_of_char(content, SEQUENCE_NUMBER_END);
        if (first != std::string_view::npos) {
            const std::size_t last = byte_of_char_clamped(content, FIXED_FORMAT_CODE_END_COLUMN);
            out.append(content.substr(first, last - first));
        }
        // A line of at most six characters is sequence area only: it stays
        // as an empty line, so it cannot turn into program text.
        scan::append_keeping_lines(out, terminator);
    });
    return out;
}

bool is_comment_line(std::string_view line) {
    const std::size_t at = byte_of_char(line, 6);
    if (at == std::string_view::npos) return false;
    const char c = line[at];
    return c == '*' || c == '/' || c == 'D' || c == 'd';
}

std::string remove_comment_lines(std::string_view source) {
    TRELLAN_PROFILE_SCOPE("preprocess.remove_comment_lines");
    std::string out;
    out.reserve(source.size());
    scan::for_each_line(source, [&](std::string_view content, std::string_view terminator) {
        if (is_comment_line(content)) {
            out.append(scan::count_chars(content, 0, content.size()), ' ');
        } else {
            out.append(content);
        }
        out.append(terminator);
    });
    return out;
}

std::size_t count_unmatched_quotes(std::string_view text, char quote_char) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == quote_char) {
            if (i + 1 < text.size() && text[i + 1] == quote_char) {
                i += 2;
                continue;
            }
            ++count;
        }
        ++i;
    }
    return count;
}

bool is_within_string_literal(std::string_view source, std::size_t match_start,
                              std::size_t /*match_end*/) {
    const std::string_view before = source.substr(0, platform::byte_offset_of(source, match_start));
    std::size_t line_start = 0;
    std::size_t i = 0;
    while (i < before.size()) {
        const std::size_t br = scan::may_start_line_break(before[i]) ? scan::line_break_length(before, i) : 0;
        if (br == 0) {
            ++i;
        } else {
            i += br;
            line_start = i;
        }
    }
    const std::string_view line = before.substr(line_start);
    return count_unmatched_quotes(line, '"') % 2 == 1 || count_unmatched_quotes(line, '\'') % 2 == 1;
}

std::string normalize_continuation_lines(std::string_view source, std::size_t indicator_position) {
    TRELLAN_PROFILE_SCOPE("preprocess.normalize_continuation_lines");
    std::string out;
    out.reserve(source.size());
    bool have_line = false;
    std::size_t last_start = 0;        // where the last output line's text begins in `out`
    std::string_view pending_break;    // the last output line's line break, not yet written

    scan::for_each_line(source, [&](std::string_view content, std::string_view terminator) {
        const std::size_t at = byte_of_char(content, indicator_position);
        const bool continuation = at != std::string_view::npos && content[at] == '-';
        if (!continuation) {
            out.append(pending_break);
            last_start = out.size();
            out.append(content);
            pending_break = terminator;
            have_line = true;
            return;
        }
        std::string_view text = content.substr(at + 1);
        if (!have_line) {
            last_start = out.size();
            out.append(text);
            pending_break = terminator;
            have_line = true;
            return;
        }
        // Merge into the last output line, which first loses its trailing
        // white space; the break between the two lines disappears.
        const std::string_view previous = platform::rstrip(std::string_view(out).substr(last_start));
        out.resize(last_start + previous.size());
        const std::string_view prev(out.data() + last_start, previous.size());
        const bool in_quot = count_unmatched_quotes(prev, '"') % 2 == 1;
        const bool in_apos = count_unmatched_quotes(prev, '\'') % 2 == 1;
        if (in_quot || in_apos) {
            const std::string_view trimmed = platform::lstrip(text);
            if (!trimmed.empty() && in_quot && trimmed[0] == '"') {
                text = trimmed.substr(1);
            } else if (!trimmed.empty() && in_apos && trimmed[0] == '\'') {
                text = trimmed.substr(1);
            }
        } else {
            text = platform::lstrip(text);
        }
        out.append(text);
        pending_break = terminator;
    });
    out.append(pending_break);
    return out;
}

std::pair<std::int64_t, std::pair<std::string, std::int64_t>> track_source_location(
    std::int64_t line_number, std::string source_file, std::int64_t original_line) {
    return {line_number, {std::move(source_file), original_line}};
}

}  // namespace trellan::preprocess
