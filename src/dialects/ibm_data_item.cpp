/*
 * Adds an IBM usage to the base data item, sizes one occurrence from it and extends the base
 * document with the result. The size follows ibm_usage and the PICTURE clause, not the `usage`
 * text, so a usage should be set through set_ibm_usage.
 */
#include "dialects/ibm_data_item.h"

#include <utility>

namespace trellan::dialects {

IBMDataItem::IBMDataItem(std::string name_, int level_, models::SourceLocation location_)
    : CobolDataItem(std::move(name_), level_, location_) {
    sign_clause = std::nullopt;
    synchronized = false;
    justified = false;
    blank_when_zero = false;
}

void IBMDataItem::set_ibm_usage(IBMDataType usage_) {
    ibm_usage = usage_;
    usage = std::string(ibm_data_type_value(usage_));
}

std::int64_t IBMDataItem::calculate_storage_size() const {
    const IBMDataType type = ibm_usage.value_or(IBMDataType::DISPLAY);
    return models::occurrence_size(ibm_data_type_value(type), picture_clause);
}

models::Json IBMDataItem::to_dict() const {
    models::Json d = CobolDataItem::to_dict();
    if (ibm_usage)
        d["ibm_usage"] = std::string(ibm_data_type_value(*ibm_usage));
    else
        d["ibm_usage"] = nullptr;
    if (sign_clause)
        d["sign_clause"] = *sign_clause;
    else
        d["sign_clause"] = nullptr;
    d["synchronized"] = synchronized;
    d["justified"] = justified;
    d["blank_when_zero"] = blank_when_zero;
    // Computed anew for each document, so it reflects the usage and PICTURE clause held at that
    // moment.
    d["storage_size"] = calculate_storage_size();
    return d;
}

}  // namespace trellan::dialects
