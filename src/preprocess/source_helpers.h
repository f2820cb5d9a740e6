// Helpers that prepare fixed reference format source for COPY statement
// detection: cut the sequence and identification areas, blank comment lines,
// merge continuation lines; and two questions about such text (is a line a
// comment, does a position lie inside an open literal).
//
// Lines are split at every line break of platform/text.h and each line keeps
// its own break, so every pass here except the continuation merge returns as
// many lines as it was given. Lengths, columns and offsets count characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace trellan::preprocess {

// The last column that strip_sequence_area keeps.
inline constexpr std::size_t FIXED_FORMAT_CODE_END_COLUMN = 72;

// Cuts columns 1-6 and columns 73 onwards from every line. A line of at most
// six characters holds nothing but sequence area and becomes empty. The line
// count does not change.
std::string strip_sequence_area(std::string_view source);

// True when the line has at least seven characters and column 7 holds "*",
// "/", "D" or "d". `line` is one line without its line break.
bool is_comment_line(std::string_view line);

// Replaces every comment line by as many spaces as it has characters; other
// lines and all line breaks stay as they are.
std::string remove_comment_lines(std::string_view source);

// Occurrences of `quote_char` in `text` that are not part of a doubled pair
// (pairs taken greedily from the left).
std::size_t count_unmatched_quotes(std::string_view text, char quote_char);

// True when the character offset `match_start` lies inside a literal opened
// earlier on its own line (an odd count of quotation marks or of
// apostrophes before it). `match_end` is accepted and not consulted; an
// offset past the end behaves as the end of the text.
bool is_within_string_literal(std::string_view source, std::size_t match_start,
                              std::size_t match_end);

// Merges every continuation line ("-" at `indicator_position`) into the line
// it continues: the continued line loses its trailing white space, the
// continuation its text up to and including the indicator and, outside a
// literal, its leading white space; a literal continued on the next line
// drops the continuation's opening quote. Each merged continuation line
// removes one line: this pass does not keep the line count.
std::string normalize_continuation_lines(std::string_view source, std::size_t indicator_position = 6);

// One entry of a map from a line of an expanded text to the file and line it
// came from.
std::pair<std::int64_t, std::pair<std::string, std::int64_t>> track_source_location(
    std::int64_t line_number, std::string source_file, std::int64_t original_line);

}  // namespace trellan::preprocess
