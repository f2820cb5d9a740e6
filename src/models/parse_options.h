// Choices callers pass down the parse road.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trellan::models {

// The COBOL dialect. IBM_ENTERPRISE is IBM Enterprise COBOL ("ibm-enterprise"), the default.
enum class DialectType { IBM_ENTERPRISE };

std::string_view dialect_name(DialectType d);
std::optional<DialectType> dialect_from_name(std::string_view name);

// FAIL_FAST stops at the first statement error; COLLECT_ALL collects every
// error and goes on.
enum class ErrorRecoveryMode { FAIL_FAST, COLLECT_ALL };

// What the program document includes.
struct SerializationConfig {
    bool include_source_locations = true;
    bool include_metadata = true;
};

}  // namespace trellan::models
