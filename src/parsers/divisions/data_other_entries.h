// The DATA DIVISION entries that are not data description entries: level-88
// condition names, level-66 RENAMES entries and EXEC SQL blocks.
//
// Each operation is called with the stream at the entry's first token (88,
// 66 or EXEC) and always consumes at least that token. An entry ends at its
// period (consumed) or, when the period is missing, in front of the next
// entry (a level number opening a line and followed by a data name), a
// section header, an FD/SD word, EXEC SQL, END PROGRAM or a division header.
#pragma once

#include <memory>

#include "parsers/framework/interfaces.h"
#include "models/data_item.h"
#include "models/exec_sql_statement.h"

namespace trellan::parsers::divisions {

class SpecialEntryParser {
public:
    SpecialEntryParser() = default;

    // 88 name VALUE[S] [IS|ARE] literal [THRU literal] ... . One value per
    // literal, in the VALUE clause's written form ("\"Y\"", "-1", "ZERO");
    // a THRU end as "THROUGH:" + its literal. Null when the entry has no
    // name. Tokens that fit nothing are reported to `host` and skipped.
    std::unique_ptr<models::ConditionNameItem> parse_condition_name_item(parsers::framework::ITokenStream& token_stream,
                                                                         parsers::framework::ParserHost* host = nullptr) const;

    // 66 name RENAMES from [THRU|THROUGH through] . Null when the entry has
    // no name; renames_from is empty when RENAMES names nothing.
    std::unique_ptr<models::RenamesItem> parse_renames_item(parsers::framework::ITokenStream& token_stream,
                                                            parsers::framework::ParserHost* host = nullptr) const;

    // EXEC SQL ... END-EXEC: the SQL node of the block. A block whose SQL
    // the statement model rejects (a DECLARE TABLE column such as
    // DECIMAL(3,5)) is consumed all the same and gives null; the error is
    // recorded with `host` under COLLECT_ALL and thrown as a ParseError
    // under FAIL_FAST or without a host.
    std::unique_ptr<models::sql::ExecSQLStatement> parse_exec_sql_in_data(parsers::framework::ITokenStream& token_stream,
                                                                          parsers::framework::ParserHost* host = nullptr) const;
};

}  // namespace trellan::parsers::divisions
