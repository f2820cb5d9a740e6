/*
 * Turns a DB2 column type into the PICTURE and USAGE texts of a COBOL host variable. The
 * constructor of the column record stores the declared values, then asks two independent lookups
 * for the texts. The picture lookup upper-cases the keyword, finds it in a fixed table and calls
 * the rule filed there, while the usage lookup tests keyword classes. Both use the same FLOAT
 * rule, so they agree on single or double precision. Nothing is recomputed after construction.
 */
#include "models/db2_types.h"

#include "platform/errors.h"
#include "platform/text.h"

namespace trellan::models::sql {

namespace {

// An absent length and a length of 0 both count as 1, so CHAR without a length gives X(1) and
// CHAR(20) gives X(20).
std::string x_pic(Db2Int length) {
    std::int64_t n = (length && *length != 0) ? *length : 1;
    return "X(" + std::to_string(n) + ")";
}

// The comparison is exact, so callers must pass the keyword already upper-cased.
bool member(std::string_view word, std::initializer_list<std::string_view> set) {
    for (std::string_view w : set)
        if (w == word) return true;
    return false;
}

// FLOAT(n) is single precision for n from 1 to 21 and double precision
// beyond; FLOAT without a precision is DB2's double precision.
std::string float_usage(Db2Int precision) {
    // A precision of 0 falls through to double precision, just like an absent one.
    return precision && *precision > 0 && *precision <= 21 ? "COMP-1" : "COMP-2";
}

}  // namespace

std::string _db2_pic_char(Db2Int length, Db2Int, Db2Int) { return x_pic(length); }
std::string _db2_pic_varchar(Db2Int length, Db2Int, Db2Int) { return x_pic(length); }
std::string _db2_pic_clob(Db2Int length, Db2Int, Db2Int) { return x_pic(length); }
// For binary items the digit count selects the storage size: S9(4), S9(9) and S9(18) with USAGE
// COMP take 2, 4 and 8 bytes, matching SMALLINT, INTEGER and BIGINT.
std::string _db2_pic_integer(Db2Int, Db2Int, Db2Int) { return "S9(9)"; }
std::string _db2_pic_smallint(Db2Int, Db2Int, Db2Int) { return "S9(4)"; }
std::string _db2_pic_bigint(Db2Int, Db2Int, Db2Int) { return "S9(18)"; }
std::string _db2_pic_float(Db2Int, Db2Int precision, Db2Int) { return float_usage(precision); }
std::string _db2_pic_real(Db2Int, Db2Int, Db2Int) { return "COMP-1"; }
std::string _db2_pic_double(Db2Int, Db2Int, Db2Int) { return "COMP-2"; }
// Date and time values travel as text, so these widths count characters: 10 for YYYY-MM-DD, 8 for
// HH.MM.SS, and 26 for a timestamp with six fractional digits. A declared length is ignored.
std::string _db2_pic_date(Db2Int, Db2Int, Db2Int) { return "X(10)"; }
std::string _db2_pic_time(Db2Int, Db2Int, Db2Int) { return "X(8)"; }
std::string _db2_pic_timestamp(Db2Int, Db2Int, Db2Int) { return "X(26)"; }

// The defaults are applied before the checks, so a scale of 7 without a precision is tested
// against 5 and throws. A precision of 0 is treated as absent, while a negative one throws.
std::string _db2_pic_decimal(Db2Int, Db2Int precision, Db2Int scale) {
    // DB2's DECIMAL without a precision is DECIMAL(5,0).
    const std::int64_t p = (precision && *precision != 0) ? *precision : 5;
    const std::int64_t s = scale ? *scale : 0;
    if (p <= 0) throw platform::ValueError("Invalid DECIMAL precision: " + std::to_string(p));
    if (s < 0) throw platform::ValueError("Invalid DECIMAL scale: " + std::to_string(s));
    if (s > p)
        throw platform::ValueError("Invalid DECIMAL definition: scale (" + std::to_string(s) +
                                   ") cannot exceed precision (" + std::to_string(p) + ")");
    if (s > 0) {
        // The precision counts all digits, so the integer part is what the scale leaves:
        // DECIMAL(7,2) gives S9(5)V9(2). The floor of 1 prevents S9(0), which is not a valid
        // picture, when scale equals precision.
        const std::int64_t integer_digits = p - s > 1 ? p - s : 1;
        return "S9(" + std::to_string(integer_digits) + ")V9(" + std::to_string(s) + ")";
    }
    return "S9(" + std::to_string(p) + ")";
}

const std::vector<std::pair<std::string_view, Db2PicFn>>& db2_type_map() {
    // Built once on first use. The keys are views of string literals, so they stay valid for the
    // whole run.
    static const std::vector<std::pair<std::string_view, Db2PicFn>> map = {
        {"CHAR", _db2_pic_char},       {"CHARACTER", _db2_pic_char},
        {"VARCHAR", _db2_pic_varchar}, {"INTEGER", _db2_pic_integer},
        {"INT", _db2_pic_integer},     {"SMALLINT", _db2_pic_smallint},
        {"BIGINT", _db2_pic_bigint},   {"DECIMAL", _db2_pic_decimal},
        {"DEC", _db2_pic_decimal},     {"NUMERIC", _db2_pic_decimal},
        {"NUM", _db2_pic_decimal},     {"FLOAT", _db2_pic_float},
        {"REAL", _db2_pic_real},      {"DOUBLE", _db2_pic_double},
        {"DATE", _db2_pic_date},       {"TIME", _db2_pic_time},
        {"TIMESTAMP", _db2_pic_timestamp}, {"CLOB", _db2_pic_clob}};
    return map;
}

bool is_db2_comp3_type(std::string_view t) { return member(t, {"DECIMAL", "DEC", "NUMERIC", "NUM"}); }
bool is_db2_comp_type(std::string_view t) { return member(t, {"INTEGER", "INT", "SMALLINT", "BIGINT"}); }
bool is_db2_float_type(std::string_view t) { return member(t, {"FLOAT", "REAL", "DOUBLE"}); }
bool is_db2_char_type(std::string_view t) {
    return member(t, {"CHAR", "CHARACTER", "VARCHAR", "CLOB", "DATE", "TIME", "TIMESTAMP"});
}

std::optional<std::string> db2_type_to_cobol_pic(std::string_view db2_type, Db2Int length,
                                                 Db2Int precision, Db2Int scale) {
    // The key must be the bare keyword: "varchar" is found, but "VARCHAR(20)" is not, because
    // length, precision and scale arrive as separate arguments.
    const std::string key = platform::upper(db2_type);
    for (const auto& [word, fn] : db2_type_map())
        if (word == key) return fn(length, precision, scale);
    return std::nullopt;
}

std::string db2_type_to_cobol_usage(std::string_view db2_type, Db2Int precision) {
    const std::string t = platform::upper(db2_type);
    if (is_db2_comp3_type(t)) return "COMP-3";
    if (is_db2_comp_type(t)) return "COMP";
    if (t == "FLOAT") return float_usage(precision);
    if (t == "REAL") return "COMP-1";
    if (t == "DOUBLE") return "COMP-2";
    // Character, date and time types end here, and so does an unknown keyword, which therefore has
    // a usage but no picture.
    return "DISPLAY";
}

DB2ColumnDefinition::DB2ColumnDefinition(std::string name_, std::string db2_type_, Db2Int length_,
                                         Db2Int precision_, Db2Int scale_, bool nullable_)
    : name(std::move(name_)),
      db2_type(std::move(db2_type_)),
      length(length_),
      precision(precision_),
      scale(scale_),
      nullable(nullable_) {
    // The parameters have been moved from by now, so both calls read the members. An exception
    // from the picture rule leaves no object behind.
    cobol_picture = db2_type_to_cobol_pic(db2_type, length, precision, scale);
    cobol_usage = db2_type_to_cobol_usage(db2_type, precision);
}

void DB2ColumnDefinition::write_dict(platform::JsonSink& out) const {
    // Writes the key even when the value is absent, so the set of keys is the same for each
    // column.
    auto opt = [&out](const char* key, const Db2Int& v) {
        out.key(key);
        if (v) out.integer(*v); else out.null();
    };
    out.begin_object();
    out.member("name", name);
    out.member("db2_type", db2_type);
    opt("length", length);
    opt("precision", precision);
    opt("scale", scale);
    out.member("nullable", nullable);
    out.member("cobol_picture", cobol_picture);
    out.member("cobol_usage", cobol_usage);
    out.end_object();
}

Json DB2ColumnDefinition::to_dict() const {
    // Goes through write_dict, so the built value and the streamed document cannot differ in keys
    // or order.
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

}  // namespace trellan::models::sql
