// The ENVIRONMENT DIVISION parser: CONFIGURATION and INPUT-OUTPUT sections
// with their paragraphs, and the SELECT entries of FILE-CONTROL.
//
// The division node holds a section node per section header met
// ("CONFIGURATION", "INPUT-OUTPUT") and, in it, a paragraph node per
// paragraph header ("SOURCE-COMPUTER", "OBJECT-COMPUTER", "SPECIAL-NAMES",
// "REPOSITORY", "FILE-CONTROL", "I-O-CONTROL"); a paragraph met before any
// section header stands in the division itself. Each SELECT entry of
// FILE-CONTROL becomes a SelectStatement node among the FILE-CONTROL
// paragraph's statements. Of SPECIAL-NAMES, the CURRENCY SIGN clauses are
// read (currency_symbols); the content of the other paragraphs is skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "parsers/divisions/base.h"
#include "parsers/divisions/select_clause_parser.h"

namespace trellan::parsers::divisions {

class EnvironmentDivisionParser : public BaseDivisionParser {
public:
    EnvironmentDivisionParser();

    std::unique_ptr<models::CobolDivision> parse_division_node(parsers::framework::ITokenStream& stream,
                                                               const lexer::Token& division_token,
                                                               const models::SourceLocation& start_location) override;

    const SelectClauseParser& select_parser() const { return select_parser_; }

    // The currency characters of the CURRENCY SIGN clauses read by the last
    // parse, in source order: the PICTURE symbol when one is given, else the
    // sign itself. A sign of more than one character without a PICTURE
    // SYMBOL of one, or one that is a PICTURE symbol already, is left out
    // with a warning.
    const std::vector<std::string>& currency_symbols() const { return currency_symbols_; }

private:
    // At CURRENCY in SPECIAL-NAMES: CURRENCY [SIGN] [IS] literal
    // [[WITH] PICTURE SYMBOL literal].
    void parse_currency_clause(parsers::framework::ITokenStream& stream);

    std::vector<std::string> currency_symbols_;
    SelectClauseParser select_parser_;
};

}  // namespace trellan::parsers::divisions
