// CSV text as RFC 4180 has it: records ended by CR LF, a field quoted when
// it holds a comma, a double quote, CR or LF, and quotes inside a quoted
// field doubled. The reader takes CR LF and LF line ends alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::platform {

// Appends one field, quoted when it needs to be.
void append_csv_field(std::string& out, std::string_view field);
// Appends one record: the fields separated by commas, then CR LF.
void append_csv_record(std::string& out, const std::vector<std::string>& fields);

// One record as read, with the line it begins on (1-based).
struct CsvRecord {
    std::size_t line;
    std::vector<std::string> fields;
};

// The records of `text`; no record after a line end that ends the text.
// Throws ValueError for a quoted field that is never closed or that is
// followed by anything but a comma or a line end (the message names the
// line).
std::vector<CsvRecord> read_csv(std::string_view text);

}  // namespace trellan::platform
