// The dialect's data description entry: a CobolDataItem that also records
// its usage as an IBMDataType and answers a storage size for one
// occurrence of that usage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialects/ibm_data_type.h"
#include "models/data_item.h"
#include "models/source_location.h"

namespace trellan::dialects {

class IBMDataItem : public models::CobolDataItem {
public:
    // Runs the base constructor (node type "DataItem", FILLER detection, the
    // base defaults); no IBM usage yet.
    IBMDataItem(std::string name, int level, models::SourceLocation location);

    std::string class_name() const override { return "IBMDataItem"; }

    std::optional<IBMDataType> ibm_usage;

    // Stores the usage and its value text in `usage` ("COMP-3", "OBJECT
    // REFERENCE"). Nothing keeps the two in step afterwards: set_usage
    // changes `usage` alone.
    void set_ibm_usage(IBMDataType usage);

    // Bytes of one occurrence of an item of `ibm_usage` (DISPLAY without
    // one) and this PICTURE clause, by the data item model's size rules:
    // OCCURS and subordinate items play no part. The pointer usages take 4
    // bytes, COMP-1 4 and COMP-2 8, with or without a PICTURE clause.
    std::int64_t calculate_storage_size() const;

    // The base document with "ibm_usage" (value text or null),
    // "sign_clause" (or null), "synchronized", "justified",
    // "blank_when_zero" (false included) and "storage_size" merged in: a key
    // the base document holds keeps its place, the others are appended in
    // this order.
    models::Json to_dict() const override;
};

}  // namespace trellan::dialects
