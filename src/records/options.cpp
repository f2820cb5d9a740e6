/*
 * Rejects bad option values at construction: they are moved into the base, then checked in a fixed
 * order, and the first failure throws ValueError, so no object results.
 */
#include "records/options.h"

#include <utility>

#include "platform/errors.h"
#include "platform/text.h"

namespace trellan::records {

DataGeneratorOptions::DataGeneratorOptions(DataGeneratorOptionValues values)
    : DataGeneratorOptionValues(std::move(values)) {
    // Must read the inherited members, since `values` has been moved from by now.
    validate();
}

void DataGeneratorOptions::validate() const {
    if (rows < 0) throw platform::ValueError("rows must be 0 or more, not " + std::to_string(rows));
    // Written so that NaN fails too.
    if (!(blank_rate >= 0.0 && blank_rate <= 1.0))
        throw platform::ValueError("blank rate must be between 0.0 and 1.0, not " + platform::float_repr(blank_rate));
    // Unset skips this check; a set 0 throws, 1 passes.
    if (max_occurs && *max_occurs < 1)
        throw platform::ValueError("max occurs must be 1 or more, not " + std::to_string(*max_occurs));
    // The match is exact, letter case included: "Path" or an empty style throws.
    if (header_style != "short" && header_style != "path")
        throw platform::ValueError("header style must be 'short' or 'path', not " + platform::repr(header_style));
}

}  // namespace trellan::records
