// The DATA DIVISION parser: the division loop over the FILE,
// WORKING-STORAGE, LOCAL-STORAGE and LINKAGE sections (SCREEN, REPORT and
// COMMUNICATION sections are stepped over with one warning each), the
// section loop that hands each entry to its collaborator, the FD/SD
// metadata on file records, the level-number hierarchy and the DATA
// division node.
//
// Typical use (the parser facade does this):
//     DataDivisionParser parser;
//     parser.host = host;                         // may stay null
//     auto content = parser.parse_division(stream);   // stream after DATA DIVISION
//     auto node = parser._create_ast_node(&header, std::move(content), header.location);
// or both steps at once with parse_division_node.
//
// Every loop advances: a token that no rule takes is dropped, and a token
// at which a collaborator consumed nothing is dropped with a warning. The
// loops stop, without consuming, at a division header, at END PROGRAM and at
// the end of the stream. Nothing recurses on the nesting of the source.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "parsers/divisions/base.h"
#include "parsers/divisions/data_fd_clauses.h"
#include "parsers/divisions/data_item_clauses.h"
#include "parsers/divisions/data_other_entries.h"
#include "parsers/divisions/data_vocabulary.h"

namespace trellan::parsers::divisions {

// The record of one section as the loops collect it.
struct DataSection {
    // "file", "working_storage", "local_storage", "linkage", "screen",
    // "report" or "communication".
    std::string type;
    // The top-level entries (CobolDataItem, RenamesItem, and a level-88
    // entry that found no owner), each holding its subordinate entries.
    std::vector<models::NodePtr> data_items;
    std::vector<std::unique_ptr<models::sql::ExecSQLStatement>> exec_sql_items;
    // The section-name token's location; none when there was no token.
    std::optional<models::SourceLocation> location;
};

// Section key ("file", "working_storage", ...) to its record, in the order
// the sections were first met; each key at most once.
using DataDivisionContent = std::vector<std::pair<std::string, DataSection>>;

class DataDivisionParser : public BaseDivisionParser {
public:
    DataDivisionParser();

    // The currency characters the program's SPECIAL-NAMES declare (CURRENCY
    // SIGN), which its PICTURE clauses read as currency positions; $ always is one.
    std::vector<std::string> currency_symbols;

    // The whole division, from just after its header to the token that ends
    // it (a division header or END PROGRAM, not consumed) or the end of the
    // stream. A section met a second time has its entries appended after the
    // first one's, with a warning.
    DataDivisionContent parse_division(ITokenStream& token_stream);

    // One FILE, WORKING-STORAGE, LOCAL-STORAGE or LINKAGE section, from its
    // section-name token; `section_name` is that upper-case word.
    DataSection _parse_section(ITokenStream& token_stream, const std::string& section_name);
    // The token after the current one is SECTION (any case).
    static bool _next_is_section_keyword(const ITokenStream& token_stream);
    // A SCREEN, REPORT or COMMUNICATION section: one warning, the body
    // dropped, an empty record.
    DataSection _skip_section(ITokenStream& token_stream, const std::string& section_name);
    // Links a section's entries (source order) into the level hierarchy and
    // returns the top-level ones in source order.
    std::vector<models::NodePtr> _build_data_hierarchy(std::vector<models::NodePtr> entries) const;

    // --- delegates to the collaborators -------------------------------------
    std::unique_ptr<models::CobolDataItem> _parse_data_item(ITokenStream& token_stream);
    std::optional<std::string> _parse_picture_clause(ITokenStream& token_stream);
    std::optional<std::string> _parse_value_clause(ITokenStream& token_stream);
    std::optional<std::string> _parse_usage_clause(ITokenStream& token_stream);
    platform::Json _parse_fd_clauses(ITokenStream& token_stream);
    std::unique_ptr<models::ConditionNameItem> _parse_condition_name_item(ITokenStream& token_stream);
    std::unique_ptr<models::RenamesItem> _parse_renames_item(ITokenStream& token_stream);
    std::unique_ptr<models::sql::ExecSQLStatement> _parse_exec_sql_in_data(ITokenStream& token_stream);

    // The DATA division node: one CobolSection per section of `division_content`
    // in the fixed order FILE, WORKING-STORAGE, LOCAL-STORAGE, LINKAGE,
    // SCREEN, REPORT, COMMUNICATION, and the metadata flags "has_file" ...
    // "has_communication". `division_token` is not read.
    std::unique_ptr<models::CobolDivision> _create_ast_node(const Token* division_token,
                                                            DataDivisionContent division_content,
                                                            const models::SourceLocation& start_location) const;

    // parse_division, then _create_ast_node.
    std::unique_ptr<models::CobolDivision> parse_division_node(ITokenStream& stream, const Token& division_token,
                                                               const models::SourceLocation& start_location) override;

    // A warning for each OCCURS ... DEPENDING ON whose object names data
    // items of the division none of which is an integer item.
    void check_depending_on_objects(const DataDivisionContent& division_content);

    DataItemClauseParser _clause_parser;
    FileDescriptionClauseParser _fd_parser;
    SpecialEntryParser _special_entries;
};

}  // namespace trellan::parsers::divisions
