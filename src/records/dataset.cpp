/*
 * Keeps a data set's cells as one run of text with an end offset per cell, and renders them as CSV
 * or JSON. Rows given as lists are checked for width before they are packed, and the data set then
 * compares that width with its field count. Both renderings read the packed cells back through
 * cell() and share the free functions here, so a writer that streams its rows can produce the same
 * header, cells and description members.
 */
#include "records/dataset.h"

#include <utility>

#include "platform/csv.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "records/values.h"

namespace trellan::records {

// Two passes: the first checks widths and adds up the bytes, so the second appends without
// regrowing either buffer. Rows {"ab","c"} and {"","def"} become text "abcdef" with ends 2, 3, 3,
// 6; cell (1,0) runs from 3 to 3 and is empty.
DatasetRows::DatasetRows(std::size_t cells_per_row, const std::vector<std::vector<std::string>>& rows)
    : width_(cells_per_row) {
    std::size_t bytes = 0;
    for (const auto& r : rows) {
        if (r.size() != width_)
            throw platform::ValueError("a row has " + std::to_string(r.size()) + " cells, not " +
                                       std::to_string(width_));
        for (const std::string& c : r) bytes += c.size();
    }
    text_.reserve(bytes);
    ends_.reserve(rows.size() * width_);
    for (const auto& r : rows)
        for (const std::string& c : r) push_cell(c);
}

// Both figures are totals from the first row on, not additions to what is stored.
void DatasetRows::reserve(std::size_t rows, std::size_t bytes_per_row) {
    text_.reserve(rows * bytes_per_row);
    ends_.reserve(rows * width_);
}

// Copies the cells, since cell() returns views into text_; r must be below size().
std::vector<std::string> DatasetRows::row(std::size_t r) const {
    std::vector<std::string> out;
    out.reserve(width_);
    for (std::size_t c = 0; c < width_; ++c) out.emplace_back(cell(r, c));
    return out;
}

GeneratedDataset::GeneratedDataset(std::string record_name, std::vector<FieldSpec> fields, DatasetRows rows,
                                   std::int64_t seed)
    : record_name_(std::move(record_name)), fields_(std::move(fields)), rows_(std::move(rows)), seed_(seed) {
    // Without rows the width is not compared, so a default DatasetRows of width 0 goes with any
    // fields.
    if (!rows_.empty() && rows_.width() != fields_.size())
        throw platform::ValueError("rows have " + std::to_string(rows_.width()) + " cells for " +
                                   std::to_string(fields_.size()) + " fields");
}

// `fields` is copied, not moved, because fields.size() is read in the same argument list, whose
// evaluation order is unspecified.
GeneratedDataset::GeneratedDataset(std::string record_name, std::vector<FieldSpec> fields,
                                   const std::vector<std::vector<std::string>>& rows, std::int64_t seed)
    : GeneratedDataset(std::move(record_name), fields, DatasetRows(fields.size(), rows), seed) {}

void append_csv_cell(std::string& out, std::size_t column, std::string_view cell) {
    if (column) out.push_back(',');
    platform::append_csv_field(out, cell);
}

void append_csv_header(std::string& out, const std::vector<FieldSpec>& fields) {
    for (std::size_t c = 0; c < fields.size(); ++c) append_csv_cell(out, c, fields[c].column);
    out += "\r\n";
}

void describe_head(platform::JsonSink& sink, std::string_view record_name, const std::vector<FieldSpec>& fields) {
    sink.member("record_name", record_name);
    sink.key("fields");
    sink.begin_array();
    for (const FieldSpec& f : fields) {
        platform::Json d = f.to_dict();
        if (std::optional<std::string> note = drawn_value_note(f)) d["note"] = *note;
        sink.value(d);
    }
    sink.end_array();
}

// The counts are arguments because a streaming writer has no stored rows to measure.
void describe_tail(platform::JsonSink& sink, std::int64_t seed, std::size_t field_count, std::size_t row_count) {
    sink.key("seed");
    sink.integer(seed);
    sink.key("summary");
    sink.begin_object();
    sink.member("field_count", static_cast<std::int64_t>(field_count));
    sink.member("row_count", static_cast<std::int64_t>(row_count));
    sink.end_object();
}

void GeneratedDataset::describe(platform::JsonSink& sink) const {
    describe_head(sink, record_name_, fields_);
    sink.key("rows");
    sink.begin_array();
    const std::size_t n = rows_.size();
    for (std::size_t r = 0; r < n; ++r) {
        sink.begin_array();
        for (std::size_t c = 0; c < rows_.width(); ++c) sink.string(rows_.cell(r, c));
        sink.end_array();
    }
    sink.end_array();
    describe_tail(sink, seed_, fields_.size(), n);
}

// describe() writes members only, so the enclosing object is opened and closed here.
platform::Json GeneratedDataset::to_dict() const {
    platform::JsonBuildSink sink;
    sink.begin_object();
    describe(sink);
    sink.end_object();
    return sink.take();
}

std::string GeneratedDataset::to_csv() const {
    std::string out;
    // The header counts as one more record: 2 rows of 3 fields reserve 3 * 4 + 64 = 76 bytes
    // beyond the cell text.
    const std::size_t n = rows_.size();
    // The cells, one separator or line end each, and room for some quoting.
    out.reserve(rows_.text_bytes() + (n + 1) * (fields_.size() + 1) + 64);
    append_csv_header(out, fields_);
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < rows_.width(); ++c) append_csv_cell(out, c, rows_.cell(r, c));
        out += "\r\n";
    }
    return out;
}

void GeneratedDataset::write_csv(const std::string& path) const { platform::write_file(path, to_csv()); }

}  // namespace trellan::records
