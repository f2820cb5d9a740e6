// File description node: one FD (file) or SD (sort-merge file) entry of the
// FILE SECTION with its clauses. Filled by one setter call per clause; the
// setters store and check nothing beyond what each says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "models/ast_node.h"

namespace trellan::models {

class CobolFileDescription : public ASTNode {
public:
    // A LINAGE operand: an integer or a data name.
    using Operand = std::variant<std::int64_t, std::string>;

    CobolFileDescription(std::string file_name, SourceLocation location, std::string record_type = "FD");
    std::string class_name() const override { return "CobolFileDescription"; }

    std::string file_name;
    std::string record_type;  // "FD" or "SD"; not validated
    // The entry's record nodes, not owned and not children: they must outlive
    // this node. Only counted and asked for their documents.
    std::vector<const ASTNode*> data_records;
    std::optional<std::int64_t> block_contains;
    std::optional<std::int64_t> block_contains_min;
    std::optional<std::int64_t> block_contains_max;
    std::optional<std::string> block_contains_unit;
    std::optional<std::int64_t> record_contains;
    std::optional<std::int64_t> record_contains_min;
    std::optional<std::int64_t> record_contains_max;
    std::optional<std::string> record_varying_depending_on;
    std::optional<std::string> label_records;
    std::vector<Json> value_of;
    std::vector<std::string> data_record_names;
    std::optional<Operand> linage_value;
    std::optional<Operand> linage_footing;
    std::optional<Operand> linage_top;
    std::optional<Operand> linage_bottom;
    std::optional<std::string> code_set;
    std::optional<std::string> code_set_for_alphanumeric;
    std::optional<std::string> code_set_for_national;
    std::optional<std::string> recording_mode;
    bool is_external = false;
    bool is_global = false;
    std::vector<std::string> report_names;

    // With both min_count and max_count: stores the range (the count stays);
    // otherwise stores count (absent clears it) and leaves the range. The unit
    // is stored in both cases.
    void set_block_contains(std::optional<std::int64_t> count = std::nullopt,
                            std::optional<std::int64_t> min_count = std::nullopt,
                            std::optional<std::int64_t> max_count = std::nullopt,
                            std::optional<std::string> unit = std::nullopt);
    // The same rule; depending_on is stored in both cases.
    void set_record_contains(std::optional<std::int64_t> count = std::nullopt,
                             std::optional<std::int64_t> min_count = std::nullopt,
                             std::optional<std::int64_t> max_count = std::nullopt,
                             std::optional<std::string> depending_on = std::nullopt);
    void set_label_records(std::string value);
    // Stores all four; an operand left out clears its field.
    void set_linage(Operand value, std::optional<Operand> footing = std::nullopt,
                    std::optional<Operand> top = std::nullopt, std::optional<Operand> bottom = std::nullopt);
    // Stores all three; a name left out clears its field.
    void set_code_set(std::string code_set, std::optional<std::string> for_alphanumeric = std::nullopt,
                      std::optional<std::string> for_national = std::nullopt);
    // Stored upper-cased.
    void set_recording_mode(std::string_view mode);
    void set_external(bool external = true) { is_external = external; }
    void set_global(bool global = true) { is_global = global; }

    // "node_type", "file_name", "record_type", "data_records" (the count),
    // "data_record_details", "location", "metadata", then the clause members
    // that hold a value.
    void write_dict(platform::JsonSink& out) const override;
};

}  // namespace trellan::models
