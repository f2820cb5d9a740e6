// The options of one test-data run, as the generators read them. The
// defaults are those of the gen-data command line; construction from
// explicit values checks them.
//
//     DataGeneratorOptions defaults;                              // never throws
//     DataGeneratorOptions opts({.rows = 50, .max_occurs = 3});   // checked
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trellan::records {

// The fields, with their defaults; named so that a caller can set any of
// them by designator.
struct DataGeneratorOptionValues {
    std::int64_t rows = 10;                   // records to generate
    std::optional<std::int64_t> seed{};         // none: a seed is drawn
    bool include_filler = false;              // FILLER items yield fields
    bool include_redefines = false;           // items under a REDEFINES clause yield fields
    bool expand_occurs = true;                // OCCURS tables yield all their occurrences
    std::optional<std::int64_t> max_occurs{};   // cap on the occurrences of each table
    std::string header_style = "short";       // "path": headers from the qualified name
    std::vector<std::string> unique_fields{};   // names or headers of columns with distinct cells
    double blank_rate = 0.0;                  // chance of an empty cell
    bool respect_values = true;               // VALUE clauses are used
    bool use_condition_values = true;         // level-88 values are used
    bool semantic_hints = true;               // field-name tokens choose readable values
};

struct DataGeneratorOptions : DataGeneratorOptionValues {
    // Every field at its default.
    DataGeneratorOptions() = default;
    // The given values, checked (validate).
    explicit DataGeneratorOptions(DataGeneratorOptionValues values);

    // Throws platform::ValueError, with a message the command line prints as
    // it stands, unless rows >= 0, 0 <= blank_rate <= 1, max_occurs is none
    // or >= 1, and header_style is "short" or "path".
    void validate() const;
};

}  // namespace trellan::records
