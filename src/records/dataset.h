// A generated data set: the flattened fields of one record, its rows of cell
// texts and the seed that reproduces them; written as CSV or described as
// JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::records {

// The cells of every row, stored compactly: all cell texts in one buffer,
// one end offset per cell. Rows all have the same number of cells.
class DatasetRows {
public:
    explicit DatasetRows(std::size_t cells_per_row = 0) : width_(cells_per_row) {}
    // From a list of rows, each a list of cells; every row must have
    // cells_per_row cells (platform::ValueError otherwise).
    DatasetRows(std::size_t cells_per_row, const std::vector<std::vector<std::string>>& rows);

    // Room for `rows` rows of about `bytes_per_row` bytes of text.
    void reserve(std::size_t rows, std::size_t bytes_per_row);
    // Appends one cell to the row being built; a row is complete after
    // cells_per_row cells.
    void push_cell(std::string_view cell) {
        text_.append(cell);
        ends_.push_back(text_.size());
    }

    std::size_t width() const { return width_; }
    std::size_t size() const { return width_ == 0 ? 0 : ends_.size() / width_; }
    bool empty() const { return size() == 0; }
    std::string_view cell(std::size_t row, std::size_t column) const {
        const std::size_t i = row * width_ + column;
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    std::vector<std::string> row(std::size_t r) const;
    std::size_t text_bytes() const { return text_.size(); }

private:
    std::size_t width_;
    std::string text_;
    std::vector<std::size_t> ends_;
};

// The pieces of a data set's CSV text and description, for writers that
// stream rows instead of holding them.
//
// One CSV cell, after a comma unless it is the first of its record
// (quoted only when it holds a comma, a double quote, CR or LF).
void append_csv_cell(std::string& out, std::size_t column, std::string_view cell);
// The header record: the fields' columns, then CR LF.
void append_csv_header(std::string& out, const std::vector<FieldSpec>& fields);
// The description members before "rows": "record_name" and "fields" (each
// field's to_dict, with a "note" where a declared value has no text form).
void describe_head(platform::JsonSink& sink, std::string_view record_name, const std::vector<FieldSpec>& fields);
// The members after "rows": "seed" and "summary".
void describe_tail(platform::JsonSink& sink, std::int64_t seed, std::size_t field_count, std::size_t row_count);

class GeneratedDataset {
public:
    GeneratedDataset(std::string record_name, std::vector<FieldSpec> fields, DatasetRows rows, std::int64_t seed);
    // The rows as lists of cell texts, one per field (platform::ValueError
    // when a row has another number of cells).
    GeneratedDataset(std::string record_name, std::vector<FieldSpec> fields,
                     const std::vector<std::vector<std::string>>& rows, std::int64_t seed);

    const std::string& record_name() const { return record_name_; }
    const std::vector<FieldSpec>& fields() const { return fields_; }
    const DatasetRows& rows() const { return rows_; }
    std::int64_t seed() const { return seed_; }

    // The members of the description, written into an object that the
    // caller has opened: "record_name", "fields" (each field's to_dict),
    // "rows" (one array of cell texts per row, in field order), "seed",
    // "summary" {"field_count", "row_count"}.
    void describe(platform::JsonSink& sink) const;
    // The description as one JSON object.
    platform::Json to_dict() const;
    // RFC 4180: the header of the fields' columns, then one record per row;
    // a cell is quoted only when it holds a comma, a double quote, CR or LF;
    // every record ends with CR LF.
    std::string to_csv() const;
    // Writes to_csv() to `path`; platform::IOError (with the system's text)
    // when the file cannot be written.
    void write_csv(const std::string& path) const;

private:
    std::string record_name_;
    std::vector<FieldSpec> fields_;
    DatasetRows rows_;
    std::int64_t seed_;
};

}  // namespace trellan::records
