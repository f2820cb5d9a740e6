/*
 * Translates between the usage enumeration and its two spellings, the member name and the COBOL
 * source text. The reverse lookup runs through the forward one, so both directions agree.
 */
#include "dialects/ibm_data_type.h"

namespace trellan::dialects {

namespace {

struct TypeTexts {
    std::string_view name;
    std::string_view value;
};

// Rows must stay in the declaration order of IBMDataType, because the member's numeric value is
// the index.
constexpr std::array<TypeTexts, kIBMDataTypeCount> kTexts = {{
    {"COMP", "COMP"},
    {"COMP_1", "COMP-1"},
    {"COMP_2", "COMP-2"},
    {"COMP_3", "COMP-3"},
    {"COMP_4", "COMP-4"},
    {"COMP_5", "COMP-5"},
    {"DISPLAY", "DISPLAY"},
    {"POINTER", "POINTER"},
    {"PROCEDURE_POINTER", "PROCEDURE-POINTER"},
    {"FUNCTION_POINTER", "FUNCTION-POINTER"},
    {"OBJECT_REFERENCE", "OBJECT REFERENCE"},
}};

}  // namespace

std::string_view ibm_data_type_value(IBMDataType type) { return kTexts[static_cast<std::size_t>(type)].value; }

std::string_view ibm_data_type_name(IBMDataType type) { return kTexts[static_cast<std::size_t>(type)].name; }

std::optional<IBMDataType> ibm_data_type_from_value(std::string_view value) {
    for (IBMDataType t : kAllIBMDataTypes)
        if (ibm_data_type_value(t) == value) return t;
    return std::nullopt;
}

}  // namespace trellan::dialects
