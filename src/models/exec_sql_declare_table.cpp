/*
 * Reads a DECLARE TABLE statement into a table name and a list of column records. Setting the text
 * clears earlier results, lets the generic node process the text, then finds the table name and
 * parses the columns. Column parsing blanks out literals and comments, cuts the outer
 * parenthesised block at its top-level commas and matches each piece against one pattern. Each
 * match becomes a DB2ColumnDefinition, which derives its own COBOL texts.
 */
#include "models/exec_sql_declare_table.h"

#include <limits>

#include <unicode/uchar.h>

#include "platform/text.h"

namespace trellan::models::sql {

using platform::upper;

namespace {

// Value of a run of decimal digits (any script); saturates at the largest
// integer instead of overflowing.
std::int64_t digits_value(std::string_view digits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    std::size_t i = 0;
    while (i < digits.size()) {
        platform::Utf8Char c = platform::decode_utf8(digits, i);
        // ASCII digits are computed directly; other scripts go through ICU, which returns -1 for a
        // character that is no digit. Such a character counts as 0.
        int d = c.cp < 0x80 ? static_cast<int>(c.cp) - '0' : u_charDigitValue(static_cast<UChar32>(c.cp));
        if (d < 0 || d > 9) d = 0;
        // The limit is tested before multiplying, because signed overflow is undefined. Once the
        // value reaches kMax it stays there, as kMax is above the limit for any further digit.
        value = (value > (kMax - d) / 10) ? kMax : value * 10 + d;
        // Advances at least one byte even if the decoder reports length 0, so the loop ends.
        i += c.len ? c.len : 1;
    }
    return value;
}

}  // namespace

DeclareTableStatement::DeclareTableStatement(Location location) : ExecSQLStatement(std::move(location)) {
    statement_type = "DECLARE-TABLE";
}

std::string DeclareTableStatement::class_name() const { return "DeclareTableStatement"; }

void DeclareTableStatement::set_sql_text(std::string_view text) {
    // Cleared first, so that setting a second text does not mix its columns with the old ones or
    // keep an old name.
    table_name.reset();
    columns.clear();
    const std::string valid = _valid_text(text);
    ExecSQLStatement::set_sql_text(valid);
    if (auto m = sql_declare_table_re().search(valid)) {
        table_name = upper(m->group(1));
        bool present = false;
        // The generic node may already have listed this table, so it is added only if no equal
        // upper-case entry exists.
        for (const std::string& t : tables) present = present || t == *table_name;
        if (!present) tables.push_back(*table_name);
    }
    _parse_columns(valid);
}

void DeclareTableStatement::_parse_columns(std::string_view text) {
    // Parentheses and commas inside literals or comments must not affect the split. The pieces
    // below are views into this string, so it must outlive them.
    const std::string scrubbed = _strip_sql_literals_and_comments(text);
    const std::size_t open = scrubbed.find('(');
    // The last closing parenthesis is taken, since types such as CHAR(3) close their own earlier.
    const std::size_t close = scrubbed.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return;
    std::string_view block =
        close > open ? std::string_view(scrubbed).substr(open + 1, close - open - 1) : std::string_view();

    std::vector<std::string_view> defs;
    long depth = 0;
    std::size_t piece_start = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // Only commas at depth 0 separate columns: "A CHAR(3), B DECIMAL(7,2)" gives two
            // pieces, as the comma in (7,2) is at depth 1.
            defs.push_back(platform::strip(block.substr(piece_start, i - piece_start)));
            piece_start = i + 1;
        }
    }
    // The last column has no comma after it. A trailing comma leaves nothing to add.
    if (piece_start < block.size()) defs.push_back(platform::strip(block.substr(piece_start)));

    for (std::string_view def : defs) {
        if (def.empty()) continue;
        auto m = sql_column_def_re().match(def);
        // A piece that does not fit the column pattern is skipped without an error.
        if (!m) continue;
        std::string name = m->str(1);
        std::string type = upper(m->group(2));
        Db2Int length, precision, scale;
        // The first number means a length for character types but a precision for packed decimals
        // and FLOAT. For other types, such as INTEGER, it is ignored.
        if (is_db2_char_type(type)) {
            if (m->matched(3)) length = digits_value(m->group(3));
        } else if (is_db2_comp3_type(type)) {
            if (m->matched(3)) precision = digits_value(m->group(3));
            if (m->matched(4)) scale = digits_value(m->group(4));
        } else if (type == "FLOAT") {
            // FLOAT(n): the precision chooses single or double precision.
            if (m->matched(3)) precision = digits_value(m->group(3));
        }
        const bool nullable = !m->matched(5);
        // The record is built in place, and an invalid definition such as DECIMAL(3,5) throws from
        // here and ends the parse.
        columns.emplace_back(std::move(name), std::move(type), length, precision, scale, nullable);
    }
}

SQLStatementInfo DeclareTableStatement::get_structured_output() const {
    SQLStatementInfo info;
    info.table = table_name;
    // The query is the whole statement text, as no separate SELECT exists.
    info.query = sql_text;
    return info;
}

void DeclareTableStatement::write_members(platform::JsonSink& out) const {
    ExecSQLStatement::write_members(out);
    out.member("table_name", table_name);
    out.key("columns");
    out.begin_array();
    for (const DB2ColumnDefinition& c : columns) c.write_dict(out);
    out.end_array();
}

}  // namespace trellan::models::sql
