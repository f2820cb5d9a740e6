// The PROCESS and CBL compiler-option statements that may open a source
// file (and each program of a batch after its END PROGRAM), before the
// IDENTIFICATION DIVISION header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trellan::preprocess {

// Blanks every PROCESS or CBL statement line (each character becomes one
// blank, line ends stay), so the line count and every column are kept. Such
// a line starts with the word PROCESS or CBL, in any letter case, in column 1
// or after a sequence number in columns 1-6; it is recognised only ahead of a
// program's first other line (blank and comment lines aside).
// Lines of a >>SOURCE directive in the same place are blanked too.
std::string strip_compiler_directives(std::string_view text);
// The same, or nothing when no line is blanked (the text then stands as it
// is, with no copy made).
std::optional<std::string> strip_compiler_directives_if_any(std::string_view text);

// True when the source declares free reference format before its first line
// of code: a ">>SOURCE [FORMAT] [IS] FREE" directive, in any letter case,
// written from column 1 (after blanks) or after a sequence number in columns
// 1-6, among the blank, comment and PROCESS/CBL lines that open the file.
bool declares_free_format(std::string_view text);

}  // namespace trellan::preprocess
