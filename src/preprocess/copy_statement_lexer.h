// The COPY statement scanner: finds every COPY statement of a text and
// dissects it into CopyStatement records (member, library after IN or OF,
// SUPPRESS, REPLACING operand pairs, location and exact span).
//
// It is a shallow scanner: it steps over alphanumeric literals, so that a
// COPY inside one is not taken, and reads the clauses of COPY statements,
// pseudo-text operands with periods and keywords inside included. It knows
// nothing of fixed-format columns or comment lines; callers prepare the text
// first (extract_copy_statements shows the whole road). Every statement it
// recognises but cannot complete is dropped and reported in `warnings()`,
// never raised.
//
// Texts are UTF-8. `pos()` is a byte offset; the records carry character
// offsets (and byte offsets beside them); lines and columns are 1-based and
// count characters, lines split by the line breaks of platform/text.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preprocess/models.h"

namespace trellan::preprocess {

class CopyStatementLexer {
public:
    explicit CopyStatementLexer(std::string source, std::string source_file = "<main>");
    // Scans a text the caller keeps alive for the lexer's lifetime, without
    // a copy of it.
    static CopyStatementLexer over(std::string_view source, std::string source_file = "<main>") {
        return CopyStatementLexer(Borrowed{source}, std::move(source_file));
    }
    // The text is held as a view, possibly of the lexer's own copy.
    CopyStatementLexer(const CopyStatementLexer&) = delete;
    CopyStatementLexer& operator=(const CopyStatementLexer&) = delete;

    // Scans from the cursor to the end of the text and returns the COPY
    // statements in the order of their COPY keywords. A second call returns
    // nothing, since the cursor is then at the end.
    std::vector<CopyStatement> tokenize_copy_statements();

    // A COPY statement the scan found but could not read (no member name,
    // no terminating period, an unexpected word): where its keyword starts.
    struct Abandoned {
        std::size_t start_byte = 0;
        std::string member_name;  // empty when it has none
        std::size_t line = 0;
    };
    const std::vector<Abandoned>& abandoned() const { return abandoned_; }

    // Also take EXEC SQL INCLUDE member END-EXEC blocks (records with
    // sql_include set), in text order with the COPY statements. A block
    // without a member name or without END-EXEC right after it is reported
    // in `warnings()` and not returned.
    void set_find_sql_includes() { find_sql_includes_ = true; }

    // The caller has blanked the comment-entries of the text already (the
    // parser's text passes do): the scan then does not look for them again.
    void set_comment_entries_blanked() { comment_entries_blanked_ = true; }

    const std::vector<std::string>& warnings() const { return warnings_; }
    std::vector<std::string>& warnings() { return warnings_; }
    std::string_view source() const { return source_; }
    const std::string& source_file() const { return source_file_; }

    // Cursor (byte offset into the source) and the text's length in bytes.
    std::size_t pos() const { return pos_; }
    std::size_t length() const { return source_.size(); }

    // The character `offset` characters after the cursor, as UTF-8, or the
    // empty text past the end. Does not move the cursor.
    std::string_view peek(std::size_t offset = 0) const;
    // Moves the cursor forward by `count` characters, never past the end.
    void advance(std::size_t count = 1);
    bool is_at_end() const { return pos_ >= source_.size(); }
    // Passes white space, "," and ";".
    void skip_separators();
    // Skips separators, then takes `keyword` (upper case) in any letter case
    // when no letter, digit, "-" or "_" follows it. On failure the cursor is
    // back where it was, separators included.
    bool match_keyword(std::string_view keyword);
    // Reads one operand at the cursor: ==pseudo-text==, :colon text:, a
    // literal or a word; returns its text without delimiters, or none.
    std::optional<std::string> read_operand();
    // An operand of REPLACING: read_operand, and for a word the identifier
    // it begins, with its IN/OF qualifiers and parenthesised subscripts or
    // reference modifier ("A IN B (1)"), as written.
    std::optional<std::string> read_replacing_operand();

    // Line of an offset, given the offsets of the last character of every
    // line break in ascending order.
    static std::size_t line_of(std::size_t index, const std::vector<std::size_t>& newline_positions);

private:
    struct Borrowed {
        std::string_view text;
    };
    CopyStatementLexer(Borrowed source, std::string source_file)
        : source_(source.text), source_file_(std::move(source_file)) {}

    std::size_t line_at(std::size_t byte) const;
    std::size_t column_at(std::size_t byte) const;
    void warn_unterminated_literal(std::size_t quote_byte);
    // Steps over the literal whose opening quote is at the cursor.
    void skip_literal();
    void add_record(std::vector<CopyStatement>& out, std::size_t match_start, const std::string& member,
                    const std::optional<std::string>& library, std::vector<ReplacingClause>& replacing,
                    const std::optional<SuppressClause>& suppress);
    void run_replacing_loop(std::vector<ReplacingClause>& replacing);
    // Reads the EXEC SQL INCLUDE block whose EXEC ends just before the
    // cursor (EXEC starts at `match_start`); any other EXEC is passed.
    void read_sql_include(std::vector<CopyStatement>& out, std::size_t match_start);

    std::string owned_;  // empty when the caller keeps the text
    std::string_view source_;
    std::string source_file_;
    bool comment_entries_blanked_ = false;
    bool find_sql_includes_ = false;
    std::size_t pos_ = 0;
    std::vector<std::string> warnings_;
    std::vector<Abandoned> abandoned_;
    // Offsets of the last byte of every line break, built on first use.
    mutable std::vector<std::size_t> newline_positions_;
    mutable bool lines_indexed_ = false;
    // Running character count, so that record offsets cost one pass in all.
    std::size_t counted_byte_ = 0;
    std::size_t counted_chars_ = 0;
};

// Prepares raw fixed-format source (comment lines blanked, sequence area
// cut, continuation lines merged at indicator position 0), scans it, appends
// the scanner's warnings to `warnings` when given, and returns the records.
// Their offsets, lines and columns refer to the prepared text.
std::vector<CopyStatement> extract_copy_statements(std::string_view source_code,
                                                   const std::string& source_file = "<main>",
                                                   std::vector<std::string>* warnings = nullptr);

}  // namespace trellan::preprocess
