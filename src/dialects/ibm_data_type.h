// The usages of IBM Enterprise COBOL that the dialect's data item knows,
// each with its text as written in COBOL source.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace trellan::dialects {

// Member names use an underscore where the source text has a hyphen or a
// blank: OBJECT_REFERENCE is "OBJECT REFERENCE".
enum class IBMDataType {
    COMP,
    COMP_1,
    COMP_2,
    COMP_3,
    COMP_4,
    COMP_5,
    DISPLAY,
    POINTER,
    PROCEDURE_POINTER,
    FUNCTION_POINTER,
    OBJECT_REFERENCE,
};

inline constexpr std::size_t kIBMDataTypeCount = 11;

// The eleven members in declaration order.
inline constexpr std::array<IBMDataType, kIBMDataTypeCount> kAllIBMDataTypes = {
    IBMDataType::COMP,          IBMDataType::COMP_1,
    IBMDataType::COMP_2,        IBMDataType::COMP_3,
    IBMDataType::COMP_4,        IBMDataType::COMP_5,
    IBMDataType::DISPLAY,       IBMDataType::POINTER,
    IBMDataType::PROCEDURE_POINTER, IBMDataType::FUNCTION_POINTER,
    IBMDataType::OBJECT_REFERENCE,
};

// "COMP-3", "OBJECT REFERENCE", ...
std::string_view ibm_data_type_value(IBMDataType type);
// "COMP_3", "OBJECT_REFERENCE", ...
std::string_view ibm_data_type_name(IBMDataType type);
// The member whose value text is exactly `value`; none for any other text.
std::optional<IBMDataType> ibm_data_type_from_value(std::string_view value);

}  // namespace trellan::dialects
