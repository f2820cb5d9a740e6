/*
 * Stores the clauses of one file entry and writes them out as a JSON object. The setters only move
 * values into fields. write_dict is the one reader here: it emits a fixed set of members first,
 * then a member for each clause whose deciding field is set. Setters may therefore run in any
 * order, but before write_dict, and a clause that was never set leaves no key behind.
 */
#include "models/file_description.h"

#include <utility>

#include "platform/text.h"

namespace trellan::models {

namespace {

// The key is written even for an absent operand, which becomes null. An integer stays a JSON
// number and a data name becomes a string, so 60 and "PAGE-SIZE" remain distinguishable to a
// reader.
void write_operand(platform::JsonSink& out, const char* name, const std::optional<CobolFileDescription::Operand>& v) {
    out.key(name);
    if (!v)
        out.null();
    else if (const auto* n = std::get_if<std::int64_t>(&*v))
        out.integer(*n);
    else
        out.string(std::get<std::string>(*v));
}

// Serves the upper bound of a range: write_dict tests only the lower bound before choosing the
// range form, so the upper one may still be absent.
void write_optional_int(platform::JsonSink& out, const char* name, const std::optional<std::int64_t>& v) {
    out.key(name);
    if (v) out.integer(*v); else out.null();
}

// Treats a text that is set but empty like one never set, so write_dict leaves its member out.
bool non_empty(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

CobolFileDescription::CobolFileDescription(std::string name, SourceLocation loc, std::string type)
    : ASTNode("FileDescription", std::move(loc)), file_name(std::move(name)), record_type(std::move(type)) {}

void CobolFileDescription::set_block_contains(std::optional<std::int64_t> count, std::optional<std::int64_t> min_count,
                                              std::optional<std::int64_t> max_count, std::optional<std::string> unit) {
    // One bound alone does not make a range: (20, 1, absent) stores count 20 and drops the 1,
    // while (absent, 1, 10) stores 1 to 10.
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

// The field owns its text, so the viewed buffer need only live for the call.
void CobolFileDescription::set_recording_mode(std::string_view mode) { recording_mode = platform::upper(mode); }

// Every key() must be followed by exactly one value, object or array, which is why the absent
// cases write null explicitly.
void CobolFileDescription::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("file_name", file_name);
    out.member("record_type", record_type);
    out.member("data_records", static_cast<std::int64_t>(data_records.size()));
    out.key("data_record_details");
    out.begin_array();
    // Each record writes itself as one array element. The pointers are followed unchecked, so none
    // may be null or dangling.
    for (const ASTNode* r : data_records) r->write_dict(out);
    out.end_array();
    out.key("location");
    if (location) location->write_dict(out); else out.null();
    out.member("metadata", metadata());

    // The count takes precedence: when a count and a range are both held, only the count is
    // written.
    if (block_contains) {
        out.key("block_contains");
        out.begin_object();
        out.member("count", *block_contains);
        out.member("unit", block_contains_unit);
        out.end_object();
    } else if (block_contains_min) {
        out.key("block_contains");
        out.begin_object();
        out.member("min", *block_contains_min);
        write_optional_int(out, "max", block_contains_max);
        out.member("unit", block_contains_unit);
        out.end_object();
    }
    // Same precedence as for blocks. The depending_on name belongs to the range form and is not
    // written beside a plain count.
    if (record_contains) {
        out.key("record_contains");
        out.begin_object();
        out.member("count", *record_contains);
        out.end_object();
    } else if (record_contains_min) {
        out.key("record_contains");
        out.begin_object();
        out.member("min", *record_contains_min);
        write_optional_int(out, "max", record_contains_max);
        out.member("depending_on", record_varying_depending_on);
        out.end_object();
    }
    if (non_empty(label_records)) out.member("label_records", *label_records);
    if (!value_of.empty()) {
        out.key("value_of");
        out.begin_array();
        for (const Json& v : value_of) out.value(v);
        out.end_array();
    }
    if (!data_record_names.empty()) out.member("data_record_names", data_record_names);
    // The value decides for the whole group. After set_linage(60) the object holds value 60 and
    // null for footing, top and bottom.
    if (linage_value) {
        out.key("linage");
        out.begin_object();
        write_operand(out, "value", linage_value);
        write_operand(out, "footing", linage_footing);
        write_operand(out, "top", linage_top);
        write_operand(out, "bottom", linage_bottom);
        out.end_object();
    }
    // The name decides here too; the two for_ names appear only inside this object.
    if (non_empty(code_set)) {
        out.key("code_set");
        out.begin_object();
        out.member("name", *code_set);
        out.member("for_alphanumeric", code_set_for_alphanumeric);
        out.member("for_national", code_set_for_national);
        out.end_object();
    }
    if (non_empty(recording_mode)) out.member("recording_mode", *recording_mode);
    // Flags are written only when true, so a reader must take a missing key as false.
    if (is_external) out.member("is_external", true);
    if (is_global) out.member("is_global", true);
    if (!report_names.empty()) out.member("report_names", report_names);
    out.end_object();
}

}  // namespace trellan::models
