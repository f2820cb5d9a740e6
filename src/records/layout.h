// Record layout for the test-data generators: one record description (a
// data item with everything below it) flattened into the ordered list of its
// generatable fields, one FieldSpec per elementary item and per occurrence of
// every OCCURS table around it, each with a CSV header unique in the record.
//
//     std::vector<FieldSpec> fields = flatten_record(*record, &options);
//
// The per-field facts come from the data item model as it gives them: the
// PICTURE through `picture_clause`, the USAGE in force (a group's USAGE
// reaches the items below it). `size` is the DISPLAY-form character count,
// never a storage size: storage bytes come only from the model's size rule.
//
// Walks use explicit stacks, so records of any depth are flattened without
// recursion; the work is linear in the items of the record and the fields
// emitted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "records/options.h"
#include "models/data_item.h"
#include "models/picture_clause.h"
#include "platform/json.h"

namespace trellan::records {

// --- field categories --------------------------------------------------------------

// The data category of an elementary field, which picks its value generator.
// Each member has a text value and compares equal to it.
enum class FieldCategory {
    ALPHANUMERIC,          // "alphanumeric"
    ALPHABETIC,            // "alphabetic"
    NATIONAL,              // "national"
    NUMERIC,               // "numeric"
    NUMERIC_EDITED,        // "numeric-edited"
    ALPHANUMERIC_EDITED,   // "alphanumeric-edited"
    FLOAT,                 // "float"
};

// Every member, in declaration order.
inline constexpr std::array<FieldCategory, 7> kFieldCategories = {
    FieldCategory::ALPHANUMERIC, FieldCategory::ALPHABETIC,     FieldCategory::NATIONAL,
    FieldCategory::NUMERIC,      FieldCategory::NUMERIC_EDITED, FieldCategory::ALPHANUMERIC_EDITED,
    FieldCategory::FLOAT,
};

// The member's text value.
std::string_view field_category_text(FieldCategory category);
// The member whose text value is `text` (exactly); none for any other text.
std::optional<FieldCategory> field_category_from_text(std::string_view text);

// FieldCategory::NUMERIC_EDITED == "numeric-edited" (either way round).
inline bool operator==(FieldCategory category, std::string_view text) {
    return field_category_text(category) == text;
}
std::ostream& operator<<(std::ostream& os, FieldCategory category);

// --- field description -------------------------------------------------------------

// Where one field occurrence lies in its 01 record and how its bytes are
// signed: filled only by the writers that lay rows out as bytes
// (place_fields), never by flattening.
struct FieldStorage {
    std::int64_t offset = 0;       // from the start of the 01 record
    std::int64_t byte_length = 0;  // storage bytes, a separate sign included
    bool sign_leading = false;     // SIGN LEADING (default: trailing)
    bool sign_separate = false;    // SIGN ... SEPARATE
    bool justified_right = false;  // JUSTIFIED RIGHT

    bool operator==(const FieldStorage&) const = default;
};

// One generated CSV column: one occurrence of one elementary field of a
// record. A plain record that checks nothing; after flattening only `column`
// is ever changed. Built positionally or by designator; the last five fields
// may be left out.
struct FieldSpec {
    std::string name{};                         // the field's own data name ("FILLER" for a filler)
    std::vector<std::string> path{};            // record name first, then each enclosing group, then name
    std::string column{};                       // the CSV header, unique in the record's list
    int level = 0;                              // level number
    std::optional<std::string> picture{};       // the PICTURE string as written; none without PICTURE
    std::string usage{};                        // USAGE in force, upper-cased ("DISPLAY" when none)
    FieldCategory category = FieldCategory::ALPHANUMERIC;
    std::int64_t size = 0;                      // character positions in DISPLAY form, at least 1
    std::int64_t integer_digits = 0;            // digits left of the decimal point, never negative
    std::int64_t decimal_digits = 0;            // digits right of it, never negative
    bool is_signed = false;                     // can hold a negative value (S, or + - CR DB when edited)
    std::optional<std::string> value_clause{};  // the raw VALUE literal, if any
    std::vector<std::string> condition_values{};  // the merged level-88 values
    std::vector<std::int64_t> subscripts{};     // occurrence numbers from 1, outermost table first
    std::optional<std::string> redefines{};     // REDEFINES target of the outermost redefining item
    bool is_filler = false;                     // the item itself is FILLER
    std::optional<FieldStorage> storage{};      // none until placed

    bool operator==(const FieldSpec&) const = default;

    // The elements of `path` joined with ".": CUST-REC.ADDRESS.CITY. Every
    // occurrence of one table field has the same qualified name.
    std::string qualified_name() const;

    // {"name", "column", "qualified_name", "level", "picture", "usage",
    //  "category", "size", "integer_digits", "decimal_digits", "is_signed",
    //  "value_clause", "condition_values", "subscripts", "redefines"};
    // no "path", no "is_filler" and no storage.
    platform::Json to_dict() const;
};

std::ostream& operator<<(std::ostream& os, const FieldSpec& desc);

// --- named constants -------------------------------------------------------------

// The most values one integer THROUGH range reaches above its lower bound.
inline constexpr std::int64_t kMaxRangeExpansion = 64;
// The most occurrences one OCCURS table is expanded to, whatever the options.
inline constexpr std::int64_t kMaxOccursHardCap = 10000;
// The most fields one record yields; a record that would yield more is a
// LayoutError (nested tables multiply their occurrences).
inline constexpr std::int64_t kMaxRecordFields = 100000;
// A PICTURE repeat factor, removed before the symbols are examined.
inline constexpr std::string_view kRepeatCountPattern = R"(\(\d+\))";
// A level-88 value entry that ends a THROUGH range (matched ignoring case);
// the group is the upper literal.
inline constexpr std::string_view kThroughPattern = "^THROUGH:(.*)$";
// An integer literal with an optional sign.
inline constexpr std::string_view kIntegerLiteralPattern = R"(^[+-]?\d+$)";

// --- flattening -------------------------------------------------------------------

// The fields of `record` in the order written: depth-first over the
// children, all fields of occurrence 1 of a table before those of
// occurrence 2, the inner subscript varying fastest; then each gets its
// header (_assign_columns). FILLER and REDEFINES subtrees are left out
// unless `options` asks for them; null options: the defaults. Throws
// LayoutError (naming the record and the cap) when the record would yield
// more than kMaxRecordFields fields, before building any of them.
std::vector<FieldSpec> flatten_record(const models::CobolDataItem& record,
                                      const DataGeneratorOptions* options = nullptr);

// Appends the fields of `item`, for every occurrence, to `out`. `path` holds
// the names of the enclosing items, `subscripts` the occurrence numbers of
// the enclosing tables, `redefines` the REDEFINES target inherited from an
// enclosing item (all empty at a record). Columns are left at the names.
// Throws LayoutError as flatten_record does (the record named is path's
// first name, or the item's own name at a record).
void _flatten_into(const models::CobolDataItem& item, const std::vector<std::string>& path,
                   const std::vector<std::int64_t>& subscripts, const std::optional<std::string>& redefines,
                   const DataGeneratorOptions& opts, std::vector<FieldSpec>& out);

// The children of `item` that are data items, in order, leaving out clause
// nodes, level-88 entries, other nodes and level-77 items (which belong to
// their section, never to another item).
std::vector<const models::CobolDataItem*> _child_items(const models::CobolDataItem& item);

// The occurrence numbers to emit for `item`: one none without an OCCURS
// clause, else 1 up to the count (max_times, else min_times, else 1; capped
// by opts.max_occurs and kMaxOccursHardCap when expanding, 1 when not; at
// least 1).
std::vector<std::optional<std::int64_t>> _occurrence_indexes(const models::CobolDataItem& item,
                                                             const DataGeneratorOptions& opts);

// Gives every field its header: the name, or the qualified name under the
// "path" style or when the name stands for fields of different paths; then
// "(i,j)" for the subscripts; then "_2", "_3", ... until the header is
// unused in the list.
void _assign_columns(std::vector<FieldSpec>& descs, const DataGeneratorOptions& opts);

// --- classification ----------------------------------------------------------------

// The PICTURE core: the pattern upper-cased, every match of
// kRepeatCountPattern removed. A malformed count (no closing parenthesis,
// letters inside) stays.
std::string _picture_core(std::string_view pattern);

// The category of an elementary item: FLOAT for a floating-point USAGE in
// force, NUMERIC without PICTURE, the edited categories as the PICTURE
// analysis flagged them, else by the symbols of the PICTURE core.
FieldCategory _classify(const models::CobolDataItem& item, const models::PictureClause* picture);
// The same for a given USAGE text (null or empty: "DISPLAY").
FieldCategory _classify(std::string_view usage, const models::PictureClause* picture);

struct DigitCounts {
    std::int64_t integer_digits = 0;
    std::int64_t decimal_digits = 0;
    bool operator==(const DigitCounts&) const = default;
};
// (9, 0) without PICTURE; else the analysis's counts, never negative.
DigitCounts _digit_counts(const models::PictureClause* picture);

// Whether the field can hold a negative value: an explicit S, or a
// numeric-edited picture whose core holds "-", "+", "CR" or "DB".
bool _is_signed(const models::PictureClause* picture);

// --- level-88 values --------------------------------------------------------------

// One condition name's raw VALUE entries ("THROUGH:" marks a range end) as
// the plain literal values: quotes removed, integer ranges expanded (bounds
// of any size, at most kMaxRangeExpansion above the lower bound), other
// ranges as their two ends, empty values and repeats left out.
std::vector<std::string> expand_condition_values(const std::vector<std::string>& raw_values);

// The values of all level-88 entries among the item's own children, merged,
// empty values and repeats left out.
std::vector<std::string> _condition_values(const models::CobolDataItem& item);

}  // namespace trellan::records
