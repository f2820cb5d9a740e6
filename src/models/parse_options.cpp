/*
 * Converts dialects to names and back; both functions must spell each name identically.
 */
#include "models/parse_options.h"

namespace trellan::models {

std::string_view dialect_name(DialectType d) {
    switch (d) {
        case DialectType::IBM_ENTERPRISE: return "ibm-enterprise";
    }
    // Reached only by values outside the enumerators.
    return "ibm-enterprise";
}

std::optional<DialectType> dialect_from_name(std::string_view name) {
    // Exact, case-sensitive match: "IBM-Enterprise" gives nullopt.
    if (name == "ibm-enterprise") return DialectType::IBM_ENTERPRISE;
    return std::nullopt;
}

}  // namespace trellan::models
