// The data description entry parser: one level-numbered entry of the DATA
// DIVISION (level number, optional data name, clauses, terminating period)
// into one CobolDataItem, with the PICTURE, VALUE, OCCURS and USAGE clause
// readers.
//
// Parsing is lenient: once the level number is read an entry is never
// rejected; a token that fits no clause is reported as a warning through the
// owning division parser's host and skipped. The entry ends at its period,
// at the next level number, at a division header, at an EXEC SQL block, at
// a section header or at an FD/SD word; only the period is consumed. A
// clause's words may stand on several lines: a number that a clause reads
// (an OCCURS count on the next line) is the clause's, not a level number.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "models/data_item.h"
#include "parsers/divisions/data_vocabulary.h"

namespace trellan::parsers::divisions {

class DataDivisionParser;

class DataItemClauseParser {
public:
    // `parser` is the owning division parser (not owned; may be null, then
    // warnings are dropped).
    explicit DataItemClauseParser(DataDivisionParser* parser) : _parser(parser) {}

    // The entry at the current token, or null when the current token is not
    // a level number whose text reads as an integer (nothing consumed then).
    std::unique_ptr<models::CobolDataItem> parse_data_item(ITokenStream& token_stream);

    // After OCCURS: reads the clause and attaches a new OccursClause to the item.
    void _parse_occurs_clause(ITokenStream& token_stream, models::CobolDataItem& data_item,
                              const models::SourceLocation& location);

    // One "Unparsed token" warning for a token about to be dropped; nothing
    // for no token, a layout token or a blank text. Never moves the stream.
    void _warn_dropped_data_token(const Token* token, const models::CobolDataItem* data_item);

    // The first token at or after `offset` places ahead that is not a layout
    // token, looking at `max_lookahead` places at most; null when none.
    static const Token* _peek_next_meaningful(const ITokenStream& token_stream, std::size_t offset = 1,
                                              std::size_t max_lookahead = 32);
    // Consumes the NEWLINE tokens at the current position.
    static void _skip_newlines(ITokenStream& token_stream);

    // --- PICTURE -------------------------------------------------------------
    // A period is a decimal point when the next token is a pattern piece that
    // starts in the very next column of the same line, or a picture's last
    // (insertion) character when the next token is the separator period
    // written right after it.
    static bool _period_is_picture_decimal(const Token& period, const Token* nxt);
    // After PIC / PICTURE: the pattern text, or nothing when no piece was read.
    // The character-string ends at the first blank or line end (a repeat
    // count between parentheses is read to its closing parenthesis).
    std::optional<std::string> parse_picture_clause(ITokenStream& token_stream);
    // At a line break: the level-number token that opens the next entry, or null.
    static const Token* _picture_clause_next_item_token(const ITokenStream& token_stream);
    void _warn_picture_clause_missing_terminator(const Token* next_item_token);

    // --- VALUE and USAGE --------------------------------------------------------
    // After VALUE: the one operand's text ("\"ABC\"", "-5", "ZERO", "ALL \"*\""),
    // or nothing.
    std::optional<std::string> parse_value_clause(ITokenStream& token_stream);
    // After USAGE: the usage word upper-cased, or nothing.
    std::optional<std::string> parse_usage_clause(ITokenStream& token_stream);

    DataDivisionParser* _parser;

    // Whether an OCCURS ... DEPENDING ON clause was read since construction.
    bool saw_depending_on() const { return saw_depending_on_; }

private:
    bool saw_depending_on_ = false;

    void deliver_warning(std::string message) const;
    // After SIGN [IS], LEADING or TRAILING: the direction and SEPARATE
    // [CHARACTER], each word on this line or a later one.
    void parse_sign_direction(ITokenStream& token_stream, models::CobolDataItem& data_item);
    // The currency characters the program declares, for the PICTURE clauses.
    const std::vector<std::string>& currency_symbols() const;
};

}  // namespace trellan::parsers::divisions
