// Generated rows as the bytes a compiled program reads: every field of a
// record placed at its offset and written in the storage form of its USAGE.
//
//     RecordPlacement placement(*record);
//     place_fields(placement, fields);
//     std::string bytes = blank_record(placement.record_length(), CodePage::kAscii);
//     for (...) problem = encode_cell(fields[c], row[c], CodePage::kAscii, bytes);
//
// The forms are GnuCOBOL's on this machine for the ASCII code page (zoned
// digits with the sign over the last digit as 0x70 + digit when negative,
// plain digits when positive; COMP, BINARY and COMP-4 big-endian; COMP-5 in
// the machine's byte order) and IBM's for cp037 (zoned digits F0-F9 with C/D
// sign zones, COMP-5 big-endian like every binary). COMP-3 is packed with C,
// D or F for a signed positive, a negative and an unsigned value; NATIONAL is
// UTF-16 big-endian; every byte no field covers is a space of the code page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "models/data_item.h"
#include "records/layout.h"

namespace trellan::records {

enum class CodePage { kAscii, kCp037 };

// The names a user gives, in the order help lists them.
inline constexpr std::array<std::string_view, 2> kCodePageNames = {"ascii", "cp037"};
// The code page of that name (exactly); none for any other.
std::optional<CodePage> code_page_named(std::string_view name);

// The byte of one character of the code page: ASCII itself, or its CP037
// byte (a character outside ASCII is the substitute 0x3F there).
unsigned char code_page_byte(unsigned char ascii, CodePage page);

// Where every data item of one record lies. The record's tree must outlive
// the placement.
class RecordPlacement {
public:
    explicit RecordPlacement(const models::CobolDataItem& record);

    const models::CobolDataItem& record() const { return layout_.record(); }
    std::int64_t record_length() const { return layout_.size(); }
    // The storage of one occurrence of `field` (its subscripts applied);
    // none when its path names no item of this record.
    std::optional<FieldStorage> storage_of(const FieldSpec& field) const;
    // The first byte and the length of the first item named `name` (its
    // first word; letter case ignored), a group as well as a field; none
    // when no item of the record bears the name.
    std::optional<std::pair<std::int64_t, std::int64_t>> span_named(std::string_view name) const;

private:
    models::RecordLayout layout_;
    std::unordered_map<std::string, std::size_t> by_path_;  // dotted path -> item
};

// Sets `storage` of every field that the placement finds.
void place_fields(const RecordPlacement& placement, std::span<FieldSpec> fields);

// `length` spaces of the code page.
std::string blank_record(std::int64_t length, CodePage page);

// Writes `cell` in the storage form of `field` (which must be placed) over
// its bytes in `record`. Returns what stops it (a cell that does not fit
// the field, a field past the record, a form the code page has not), empty
// when the bytes were written; on a problem `record` is left as it was.
std::string encode_cell(const FieldSpec& field, std::string_view cell, CodePage page, std::span<char> record);

}  // namespace trellan::records
