/*
 * Looks for signs that a copybook is unusable or misplaced and reports them as warning texts. One
 * check works on the raw and the cleaned text for emptiness and stray control characters. The
 * other uses level_of to compare the copybook's first data entry with the text before the COPY
 * statement. The two checks share no state and can run in either order.
 */
#include "preprocess/copybook_checks.h"

#include <optional>

#include "platform/text.h"

namespace trellan::preprocess {

namespace {

// The level number that opens a data entry line: a first word of one or two
// digits followed by a blank or the end of the line.
std::optional<int> level_of(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && platform::ascii_digit(line[j])) ++j;
    if (j == i || j - i > 2) return std::nullopt;
    // A period may also end the number, so "01." is accepted while "05A" is not.
    if (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '.') return std::nullopt;
    const int v = (j - i == 1) ? line[i] - '0' : (line[i] - '0') * 10 + (line[i + 1] - '0');
    // Accepts 1 to 49 and the special levels 66, 77 and 88; "05 X" gives 5, while "50 X" gives
    // nothing.
    if (v < 1 || (v > 49 && v != 66 && v != 77 && v != 88)) return std::nullopt;
    return v;
}

}  // namespace

std::vector<std::string> validate_copybook_content(std::string_view content, const std::string& path,
                                                   std::string_view raw_content) {
    std::vector<std::string> out;
    // Tested on the raw text: a copybook of nothing but comment lines is blank in `content` but is
    // not reported as empty.
    if (platform::strip(raw_content).empty()) {
        out.push_back("Copybook '" + path + "' is empty");
        return out;
    }
    std::size_t controls = 0;
    // Bytes from 0x80 up are not counted, so the parts of multi-byte UTF-8 characters raise no
    // warning.
    for (unsigned char c : content)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f' && c != 0x1C && c != 0x1D &&
             c != 0x1E) ||
            c == 0x7F)
            ++controls;
    if (controls > 0)
        out.push_back("Copybook '" + path + "' holds " + std::to_string(controls) +
                      " control character(s); it may not be a text file or may need another encoding");
    return out;
}

std::vector<std::string> validate_level_numbers(std::string_view pre_context, std::string_view content,
                                                const std::string& path) {
    std::vector<std::string> out;
    std::optional<int> first;
    for (std::string_view line : platform::split_lines(content)) {
        // Lines of stripped text start with the indicator.
        if (!line.empty()) line.remove_prefix(1);
        if ((first = level_of(line))) break;
    }
    // Levels 01, 66, 77 and 88 raise no warning here, which leaves 2 to 49 for the search below.
    if (!first || *first == 1 || *first >= 66) return out;
    for (std::string_view line : platform::split_lines(pre_context)) {
        if (!line.empty()) line.remove_prefix(1);
        // One entry of any accepted level before the statement is enough to stay silent.
        if (level_of(line)) return out;
    }
    out.push_back("Copybook '" + path + "' starts at level " + (*first < 10 ? "0" : "") + std::to_string(*first) +
                  " but no data entry precedes its COPY statement");
    return out;
}

}  // namespace trellan::preprocess
