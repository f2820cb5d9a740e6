// CSV text as RFC 4180 writes it: records ended by CR LF, a field quoted when
// it holds a comma, a double quote, CR or LF, and quotes inside a quoted
// field doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trellan::platform {

// Appends one field, quoted when it needs to be.
void append_csv_field(std::string& out, std::string_view field);
// Appends one record: the fields separated by commas, then CR LF.
void append_csv_record(std::string& out, const std::vector<std::string>& fields);

}  // namespace trellan::platform
