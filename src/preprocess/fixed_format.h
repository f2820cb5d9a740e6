// Fixed reference format: detection, and normalisation into free-form text
// that keeps every line and every column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::preprocess {

// True when the text looks like fixed reference format (sequence area,
// indicator in column 7). Looks at the first lines only; fixed format is
// the default when the evidence is even. A line with tabs is looked at with
// them expanded, up to column 80.
bool _detect_fixed_format(std::string_view source);

// Rewrites fixed-format physical lines (split by platform::split_lines) as
// free-form text with the same number of lines, every line ended by "\n":
// - a line shorter than 7 characters, and a comment, page-eject or debug
//   line ("*", "/", "D", "d" in column 7), becomes an empty line;
// - every other line keeps its columns: columns 1-7 become blanks and the
//   text stops at column 72, so a token keeps the column it has in the
//   source; a line left with no text becomes a single blank;
// - a literal continued on a continuation line ("-" in column 7) is joined
//   onto the line where it opened (up to its closing quote) and the rest of
//   the continuation line stays in its columns; a continued word is joined
//   the same way. With merge_continued_literals false, literals are left
//   as written.
// Tabs are expanded to stops of 8 first. Problems are appended to
// `warnings`; nothing is thrown for any input.
std::string normalize_fixed_format(const std::vector<std::string_view>& physical_lines,
                                   std::vector<std::string>& warnings, bool merge_continued_literals = true);

// The warning for a line whose tabs, at stops of `tab_width`, pushed text
// past column 72, where the fixed-format reading drops it: "Line N: text
// beyond column 72 dropped ...", naming --tab-width.
std::string dropped_after_tabs_warning(std::size_t line, std::size_t tab_width = 8);

// The warning for a digit in the indicator column (a level number written
// one column early), which the fixed-format reading drops.
std::string indicator_digit_warning(std::size_t line, char digit);
// True for the two warnings above: text of a line that the fixed-format
// reading drops.
bool is_dropped_text_warning(std::string_view warning);

// The tab width of one fixed-format file: `given` when set. Else, when the
// division and section headers of lines that start with a tab stand in Area
// A (columns 8-11) more often at one of 8 and 4 than at the other, that one.
// Else 8, except 4 for a file where some line holding a tab would have text
// beyond column 72 at 8 and none would at 4 (comment lines never count).
std::size_t file_tab_width(std::string_view text, std::optional<int> given);

// `text` (one whole file) with the tabs of every line expanded at
// file_tab_width. Appended to `warnings`, each led by "`file`: " when `file`
// is not empty: one naming the width when 4 was taken for the reach of the
// lines (neither given nor taken for the headers), and
// dropped_after_tabs_warning for each line (not a comment line) that held a
// tab and still has text beyond column 72.
std::string expand_file_tabs(std::string_view text, std::string_view file, std::optional<int> given,
                             std::vector<std::string>& warnings);

// `line` with every tab replaced by blanks up to the next multiple of
// `tab_size` characters (at least one blank).
std::string expand_tabs(std::string_view line, std::size_t tab_size = 8);

// `text` with the tabs of every line expanded as expand_tabs does (stops of
// `tab_size` counted from the start of each line); line breaks are kept as
// written. Format detection reads a line this way.
std::string expand_tabs_in_lines(std::string_view text, std::size_t tab_size = 8);

}  // namespace trellan::preprocess
