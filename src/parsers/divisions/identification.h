// The IDENTIFICATION DIVISION parser: PROGRAM-ID and the comment-entry
// paragraphs (AUTHOR, INSTALLATION, DATE-WRITTEN, DATE-COMPILED, SECURITY,
// REMARKS).
//
// The division node carries what it found in its metadata, in the order met:
// "program_id" (the name as written, a literal's content without quotes),
// "program_attributes" (COMMON / INITIAL / RECURSIVE, upper-cased, when
// given), and one key per comment-entry paragraph ("author",
// "installation", "date_written", "date_compiled", "security", "remarks")
// holding the paragraph's text, its words joined by single blanks, without
// the closing period.
#pragma once

#include <memory>

#include "parsers/divisions/base.h"

namespace trellan::parsers::divisions {

class IdentificationDivisionParser : public BaseDivisionParser {
public:
    IdentificationDivisionParser();

    std::unique_ptr<models::CobolDivision> parse_division_node(parsers::framework::ITokenStream& stream,
                                                               const lexer::Token& division_token,
                                                               const models::SourceLocation& start_location) override;
};

}  // namespace trellan::parsers::divisions
