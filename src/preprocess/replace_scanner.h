// Finds the REPLACE statements of a free-form text: "REPLACE ==a== BY ==b==
// [==c== BY ==d== ...] ." and "REPLACE OFF.". It steps over alphanumeric
// literals and reads everything else as program text.
//
// A REPLACE keyword that does not begin a well-formed statement yields no
// statement: its text stays in the program, the scan goes on right after the
// keyword, and the keyword's position and the reason are kept in
// malformed().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preprocess/text_words.h"

namespace trellan::preprocess {

struct MalformedReplace {
    std::size_t keyword_byte = 0;  // offset of the R of REPLACE
    std::string reason;
};

// Scans one text; the text must outlive the scanner. Offsets are bytes.
class ReplaceScanner {
public:
    explicit ReplaceScanner(std::string_view source) : source_(source) {}

    // Every well-formed REPLACE statement, in ascending order; spans never
    // overlap. Leaves the cursor at the end; a scanner serves one call.
    std::vector<ReplaceStatement> scan();
    const std::vector<MalformedReplace>& malformed() const { return malformed_; }

    std::size_t pos() const { return pos_; }
    void set_pos(std::size_t pos) { pos_ = pos; }
    // The character `offset` bytes after the cursor, or the empty text.
    std::string_view peek(std::size_t offset = 0) const;
    // Passes space, tab, comma, semicolon and line breaks.
    void skip_separators();
    // Skips separators, then takes `word` (upper case) in any letter case
    // when no letter, digit, "-" or "_" follows; otherwise the cursor is put
    // back.
    bool match_word(std::string_view word);
    // The content of one ==pseudo-text==, or none.
    std::optional<std::string_view> read_pseudo_text();
    // The statement body after the REPLACE keyword, or none (the cursor may
    // then stand anywhere inside the attempt).
    std::optional<ReplaceStatement> parse_replace_at(std::size_t start);

private:
    std::string_view source_;
    std::size_t pos_ = 0;
    bool pseudo_unterminated_ = false;
    std::string failure_;
    std::vector<MalformedReplace> malformed_;
};

}  // namespace trellan::preprocess
