// The REPLACE pass: applies REPLACE ==a== BY ==b== ... and REPLACE OFF to a
// whole free-form source text before it is tokenized, on the text-word
// stream. A statement's pairs apply to the text after it up to the next
// REPLACE statement; the statements themselves are blanked.
//
// The pass keeps the line count: text outside statements and replaced spans
// is copied, blanked statements keep their line breaks, and a replaced span
// is followed by as many line breaks as it held (a replacement that holds
// line breaks of its own counts them against the span's, and any beyond the
// span's become blanks). Every character outside a rewritten span stays on
// its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preprocess/text_words.h"

namespace trellan::preprocess {

// Applies the REPLACE statements of `source` and returns the new text. When
// `warnings` is given it receives one message for every REPLACE keyword
// that does not begin a well-formed statement (naming its line), and the
// end-of-text message when a set of pairs is still active at the end.
std::string apply_replace_statements(std::string_view source, std::vector<std::string>* warnings = nullptr);
// The same, on a text the caller owns: left as it is when it holds no
// REPLACE statement.
void apply_replace_statements_in_place(std::string& text, std::vector<std::string>* warnings = nullptr);

// Rewrites one segment of text with an ordered list of pairs: at each word
// the first pair (in written order) whose find words match wins; scanning
// resumes after the matched words, so replacements never cascade.
std::string apply_pairs_to_segment(std::string_view segment, const std::vector<ReplacePair>& pairs);

// The text with every character other than a line break replaced by one
// space.
std::string blank_span(std::string_view text);

// The message of a REPLACE set that no REPLACE OFF closed.
inline constexpr std::string_view REPLACE_STILL_ACTIVE_MESSAGE =
    "REPLACE statement set was still active at end of source (no closing 'REPLACE OFF.'); "
    "substitutions applied through EOF";

}  // namespace trellan::preprocess
