// DB2 column types as DCLGEN declares them, mapped to the PICTURE and USAGE
// of the matching COBOL host variable, and the column record of a DECLARE
// TABLE block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::models::sql {

using platform::Json;
using Db2Int = std::optional<std::int64_t>;

// Signature of the picture rules: (length, precision, scale) -> PICTURE.
using Db2PicFn = std::string (*)(Db2Int length, Db2Int precision, Db2Int scale);

// PICTURE of a DB2 type keyword (upper-cased, not trimmed); no value for a
// keyword without a picture rule. The floating-point types give their usage
// text (COMP-1 or COMP-2) as their picture; DECIMAL without a precision is
// DECIMAL(5,0). Throws platform::ValueError for an invalid
// packed-decimal definition:
//   "Invalid DECIMAL precision: <p>", "Invalid DECIMAL scale: <s>",
//   "Invalid DECIMAL definition: scale (<s>) cannot exceed precision (<p>)".
std::optional<std::string> db2_type_to_cobol_pic(std::string_view db2_type, Db2Int length = std::nullopt,
                                                 Db2Int precision = std::nullopt,
                                                 Db2Int scale = std::nullopt);
// "COMP-3", "COMP", "COMP-1", "COMP-2" or "DISPLAY". The precision matters
// only for FLOAT: FLOAT(1) to FLOAT(21) are COMP-1, FLOAT(22) to FLOAT(53)
// and FLOAT without a precision COMP-2.
std::string db2_type_to_cobol_usage(std::string_view db2_type, Db2Int precision = std::nullopt);

// The 18 keywords with a picture rule, in declaration order.
const std::vector<std::pair<std::string_view, Db2PicFn>>& db2_type_map();
// The four keyword classes (upper-case keywords).
bool is_db2_comp3_type(std::string_view upper_type);  // DECIMAL DEC NUMERIC NUM
bool is_db2_comp_type(std::string_view upper_type);   // INTEGER INT SMALLINT BIGINT
bool is_db2_float_type(std::string_view upper_type);  // FLOAT REAL DOUBLE
bool is_db2_char_type(std::string_view upper_type);   // CHAR CHARACTER VARCHAR CLOB DATE TIME TIMESTAMP

// The picture rules.
std::string _db2_pic_char(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_varchar(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_integer(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_smallint(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_bigint(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_decimal(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_float(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_real(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_double(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_date(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_time(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_timestamp(Db2Int length, Db2Int precision, Db2Int scale);
std::string _db2_pic_clob(Db2Int length, Db2Int precision, Db2Int scale);

// One column of a DECLARE TABLE block. The PICTURE and USAGE are derived
// once, by the constructor (which throws platform::ValueError for an invalid
// packed-decimal definition).
struct DB2ColumnDefinition {
    std::string name;
    std::string db2_type;
    Db2Int length;
    Db2Int precision;
    Db2Int scale;
    bool nullable = true;
    std::optional<std::string> cobol_picture;
    std::string cobol_usage;

    DB2ColumnDefinition(std::string name, std::string db2_type, Db2Int length = std::nullopt,
                        Db2Int precision = std::nullopt, Db2Int scale = std::nullopt,
                        bool nullable = true);

    bool operator==(const DB2ColumnDefinition&) const = default;
    // {"name", "db2_type", "length", "precision", "scale", "nullable",
    //  "cobol_picture", "cobol_usage"}; absent values are null.
    Json to_dict() const;
    void write_dict(platform::JsonSink& out) const;
};

}  // namespace trellan::models::sql
