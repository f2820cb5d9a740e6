/*
 * Maps the dialect value to its option word and back; the reverse lookup is case-sensitive and
 * gives none for other words.
 */
#include "core/plugins.h"

namespace trellan::core {

std::string_view dialect_name(DialectType d) {
    switch (d) {
        case DialectType::KESTRANE: return "ibm-enterprise";
    }
    return "ibm-enterprise";
}

std::optional<DialectType> dialect_from_name(std::string_view name) {
    if (name == "ibm-enterprise") return DialectType::KESTRANE;
    return std::nullopt;
}

}  // namespace trellan::core
