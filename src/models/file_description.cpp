#include "models/file_description.h"

#include <utility>

#include "platform/text.h"

namespace trellan::models {

namespace {

template <class T>
Json opt(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

Json operand(const std::optional<CobolFileDescription::Operand>& v) {
    if (!v) return nullptr;
    if (const auto* n = std::get_if<std::int64_t>(&*v)) return *n;
    return std::get<std::string>(*v);
}

bool non_empty(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

CobolFileDescription::CobolFileDescription(std::string name, SourceLocation loc, std::string type)
    : ASTNode("FileDescription", std::move(loc)), file_name(std::move(name)), record_type(std::move(type)) {}

void CobolFileDescription::set_block_contains(std::optional<std::int64_t> count, std::optional<std::int64_t> min_count,
                                              std::optional<std::int64_t> max_count, std::optional<std::string> unit) {
    if (min_count && max_count) {
        block_contains_min = min_count;
        block_contains_max = max_count;
    } else {
        block_contains = count;
    }
    block_contains_unit = std::move(unit);
}

void CobolFileDescription::set_record_contains(std::optional<std::int64_t> count,
                                               std::optional<std::int64_t> min_count,
                                               std::optional<std::int64_t> max_count,
                                               std::optional<std::string> depending_on) {
    if (min_count && max_count) {
        record_contains_min = min_count;
        record_contains_max = max_count;
    } else {
        record_contains = count;
    }
    record_varying_depending_on = std::move(depending_on);
}

void CobolFileDescription::set_label_records(std::string value) { label_records = std::move(value); }

void CobolFileDescription::set_linage(Operand value, std::optional<Operand> footing, std::optional<Operand> top,
                                      std::optional<Operand> bottom) {
    linage_value = std::move(value);
    linage_footing = std::move(footing);
    linage_top = std::move(top);
    linage_bottom = std::move(bottom);
}

void CobolFileDescription::set_code_set(std::string name, std::optional<std::string> for_alphanumeric,
                                        std::optional<std::string> for_national) {
    code_set = std::move(name);
    code_set_for_alphanumeric = std::move(for_alphanumeric);
    code_set_for_national = std::move(for_national);
}

void CobolFileDescription::set_recording_mode(std::string_view mode) { recording_mode = platform::upper(mode); }

Json CobolFileDescription::to_dict() const {
    Json doc = Json::object();
    doc.get_ref<Json::object_t&>().reserve(18);
    doc["node_type"] = node_type;
    doc["file_name"] = file_name;
    doc["record_type"] = record_type;
    doc["data_records"] = static_cast<std::int64_t>(data_records.size());
    Json details = Json::array();
    for (const ASTNode* r : data_records) details.push_back(r->to_dict());
    doc["data_record_details"] = std::move(details);
    doc["location"] = location ? location->to_dict() : Json(nullptr);
    doc["metadata"] = metadata();

    if (block_contains) {
        doc["block_contains"] = {{"count", *block_contains}, {"unit", opt(block_contains_unit)}};
    } else if (block_contains_min) {
        doc["block_contains"] = {{"min", *block_contains_min},
                                 {"max", opt(block_contains_max)},
                                 {"unit", opt(block_contains_unit)}};
    }
    if (record_contains) {
        doc["record_contains"] = {{"count", *record_contains}};
    } else if (record_contains_min) {
        doc["record_contains"] = {{"min", *record_contains_min},
                                  {"max", opt(record_contains_max)},
                                  {"depending_on", opt(record_varying_depending_on)}};
    }
    if (non_empty(label_records)) doc["label_records"] = *label_records;
    if (!value_of.empty()) doc["value_of"] = value_of;
    if (!data_record_names.empty()) doc["data_record_names"] = data_record_names;
    if (linage_value) {
        doc["linage"] = {{"value", operand(linage_value)},
                         {"footing", operand(linage_footing)},
                         {"top", operand(linage_top)},
                         {"bottom", operand(linage_bottom)}};
    }
    if (non_empty(code_set)) {
        doc["code_set"] = {{"name", *code_set},
                           {"for_alphanumeric", opt(code_set_for_alphanumeric)},
                           {"for_national", opt(code_set_for_national)}};
    }
    if (non_empty(recording_mode)) doc["recording_mode"] = *recording_mode;
    if (is_external) doc["is_external"] = true;
    if (is_global) doc["is_global"] = true;
    if (!report_names.empty()) doc["report_names"] = report_names;
    return doc;
}

}  // namespace trellan::models
