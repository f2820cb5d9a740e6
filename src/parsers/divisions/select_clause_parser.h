// One FILE-CONTROL SELECT entry: SELECT [OPTIONAL] file-name, its clauses
// and the closing period, read into a SELECT entry record, and the
// SelectStatement node built from such a record.
//
//     SelectClauseParser select(&environment_parser);   // owner may be null
//     if (auto entry = select.parse_select_statement(stream))
//         paragraph->add_statement(select.create_select_statement_node(*entry));
//
// The parser is lenient: a token that starts no supported clause is reported
// through the owner's host and dropped. An entry whose period is missing ends,
// with a warning, in front of the next SELECT word or a paragraph, section or
// division word, so the next entry is never swallowed; no clause takes the
// period or such a word as its operand.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "parsers/framework/interfaces.h"
#include "lexer/token.h"
#include "models/source_location.h"
#include "models/statements/misc.h"
#include "platform/json.h"

namespace trellan::parsers::divisions {

class BaseDivisionParser;

// The record of one SELECT entry. `data` keeps its keys in insertion order:
// "type", "file_name", "is_optional", "location" (the location's dictionary
// form, null when the SELECT word had none), then each clause's keys in the
// order the clauses first appear ("assign_to", "assign_device",
// "organization", "access_mode", "record_key", "record_delimiter",
// "relative_key", "file_status", "file_status_vsam", "alternate_keys" (list
// of {"key", "duplicates_allowed", "password"}), "padding_character",
// "reserve_areas" (integer, or the text when not an integer),
// "sharing_mode", "lock_mode", "lock_on", "lock_with_rollback", "password").
struct SelectEntry {
    platform::Json data = platform::Json::object();
    std::optional<models::SourceLocation> location;
};

// The upper-case words that end the ASSIGN operand list and the optional
// second FILE STATUS name: the twelve clause words, then SELECT,
// CONFIGURATION, DATA, PROCEDURE, I-O-CONTROL.
bool is_select_clause_keyword(std::string_view upper_word);
// The five words of that set that start no clause: the next entry, a
// paragraph, a section or a division.
bool is_select_entry_stop_word(std::string_view upper_word);
// DISK, TAPE, PRINTER, DISPLAY, KEYBOARD, CONSOLE, SYSIN, SYSOUT, SYSPRINT,
// SYSPUNCH.
bool is_assign_device_word(std::string_view upper_word);

class SelectClauseParser {
public:
    // `parser` owns this parser; only its host is read, for warnings.
    explicit SelectClauseParser(const BaseDivisionParser* parser) : _parser(parser) {}

    // Reads one entry from the stream positioned at the SELECT word. None when
    // there is no token, the first token is not the SELECT word (any case, or
    // any word ending in ECT), or no usable file name follows (the SELECT
    // word and OPTIONAL stay consumed then). Returns with the stream after
    // the entry's period, or in front of the word that ended it.
    std::optional<SelectEntry> parse_select_statement(parsers::framework::ITokenStream& stream) const;

    // The SelectStatement node for a record (any subset of its keys).
    std::unique_ptr<models::statements::SelectStatement> create_select_statement_node(
        const SelectEntry& select_data) const;

    // Consumes blank tokens (line ends, empty or white-space values).
    static void _skip_select_blanks(parsers::framework::ITokenStream& stream);
    // Skips blank tokens, then consumes the next token when its upper-cased
    // value is one of `words`; whether it did.
    static bool _try_consume_word(parsers::framework::ITokenStream& stream, std::initializer_list<std::string_view> words);

    // One warning about a dropped token of the entry; consumes nothing.
    void _warn_dropped_select_token(const lexer::Token* token, const SelectEntry& select_data) const;

    // The clause handlers: called with the clause's first word next; each
    // consumes at least that word.
    void _parse_assign_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_organization_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_access_mode_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_record_key_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_relative_key_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_file_status_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_alternate_key_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_padding_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_reserve_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_sharing_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_lock_mode_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;
    void _parse_password_clause(parsers::framework::ITokenStream& stream, SelectEntry& select_data) const;

private:
    void warn(std::string message) const;

    const BaseDivisionParser* _parser;
};

}  // namespace trellan::parsers::divisions
