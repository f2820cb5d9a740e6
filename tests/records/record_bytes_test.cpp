// Rows as record bytes: one field of each usage and SIGN form, written in
// both code pages and compared with the bytes the compilers use (GnuCOBOL's
// WRITE of the same values on this machine for ascii, IBM's encoding for
// cp037), and the cells that cannot be written said so.
#include "records/record_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_test_util.h"
#include "records/layout.h"

namespace {

using layout_test::parse_entries;
using trellan::records::CodePage;
using trellan::records::FieldSpec;
using trellan::records::RecordPlacement;

// Takes small records from COBOL text to stored bytes and compares the result in hex, which also
// makes unprintable bytes readable. A record is parsed and flattened into fields, then placed,
// which gives the fields their offsets and lengths, and only then can cells be encoded. Encoding
// writes into a blank record prepared by the caller and returns an empty text on success or a
// description of the problem.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // A plain char may be signed. A byte such as F0 would then be negative, and the shift
        // below would give an index outside the digits.
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

// One cell in one field and the bytes expected in both code pages. Packed fields agree in the two
// columns, as they hold no characters. Binary fields agree as well except for COMP-5, where 258,
// hex 0102, is stored low byte first in the ascii column.
struct Case {
    const char* picture;  // the clauses after the level and name
    const char* cell;
    // A negative zoned number carries its sign in the last digit, or in the first with SIGN
    // LEADING: the 3 of -123 goes from 33 to 73. A positive one keeps its plain digits.
    const char* ascii;  // hex, as cobc writes it
    // Here a signed zoned number marks both signs: the last digit of 123 is C3 and that of -123 is
    // D3, while unsigned digits have F.
    const char* cp037;  // hex, as IBM stores it
};

// One elementary field of each form, alone in its record.
const Case kCases[] = {
    {"PIC 9(3)", "7", "30 30 37", "F0 F0 F7"},
    {"PIC S9(3)", "123", "31 32 33", "F1 F2 C3"},
    {"PIC S9(3)", "-123", "31 32 73", "F1 F2 D3"},
    {"PIC S9(3) SIGN LEADING", "-123", "71 32 33", "D1 F2 F3"},
    {"PIC S9(3) SIGN LEADING SEPARATE", "-123", "2D 31 32 33", "60 F1 F2 F3"},
    {"PIC S9(3) SIGN TRAILING SEPARATE", "123", "31 32 33 2B", "F1 F2 F3 4E"},
    {"PIC S9(3)V99", "-1.5", "30 30 31 35 70", "F0 F0 F1 F5 D0"},
    {"PIC S9(4) COMP", "-2", "FF FE", "FF FE"},
    {"PIC S9(9) BINARY", "258", "00 00 01 02", "00 00 01 02"},
    {"PIC 9(4) COMP-4", "258", "01 02", "01 02"},
    {"PIC S9(4) COMP-5", "258", "02 01", "01 02"},
    {"PIC S9(5) COMP-3", "-12345", "12 34 5D", "12 34 5D"},
    {"PIC S9(5) COMP-3", "12345", "12 34 5C", "12 34 5C"},
    {"PIC 9(4) COMP-3", "12", "00 01 2F", "00 01 2F"},
    {"PIC S9(3)V99 PACKED-DECIMAL", "1.5", "00 15 0C", "00 15 0C"},
    {"PIC X(4)", "AB", "41 42 20 20", "C1 C2 40 40"},
    {"PIC X(4) JUSTIFIED RIGHT", "AB", "20 20 41 42", "40 40 C1 C2"},
    {"PIC A(3)", "az", "61 7A 20", "81 A9 40"},
    // capital letters over a whole zoned number: the bytes a NOT NUMERIC test finds
    {"PIC 9(4)", "XXXX", "58 58 58 58", "E7 E7 E7 E7"},
    {"PIC S9(3)", "ABC", "41 42 43", "C1 C2 C3"},
    {"PIC N(2)", "AB", "00 41 00 42", "00 41 00 42"},
    {"PIC N(2)", "A", "00 41 00 20", "00 41 00 20"},
};

TEST(RecordBytes, EachUsageIsWrittenAsTheCompilerStoresIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.picture) + " <- " + c.cell);
        const auto parsed = parse_entries(std::string("01 R.\n   05 F ") + c.picture + ".\n");
        const auto& record = parsed.record("R");
        std::vector<FieldSpec> fields = trellan::records::flatten_record(record);
        // The checks below use fields[0], so the test stops here if flattening gave anything but
        // one field.
        ASSERT_EQ(fields.size(), 1u);
        const RecordPlacement placement(record);
        trellan::records::place_fields(placement, fields);
        for (const CodePage page : {CodePage::kAscii, CodePage::kCp037}) {
            // A fresh record for each code page, because encoding changes it in place and the
            // blank itself differs: 20 in ascii, 40 in cp037.
            std::string bytes = trellan::records::blank_record(placement.record_length(), page);
            EXPECT_EQ(trellan::records::encode_cell(fields[0], c.cell, page, bytes), "");
            EXPECT_EQ(hex(bytes), page == CodePage::kAscii ? c.ascii : c.cp037);
        }
    }
}

TEST(RecordBytes, FieldsLieAtTheirOffsetsAndUncoveredBytesAreSpaces) {
    const auto parsed = parse_entries(
        "01 R.\n   05 A PIC X(2).\n   05 FILLER PIC X(2).\n   05 T OCCURS 2.\n      10 B PIC S9(3) COMP-3.\n"
        "      10 C PIC X.\n");
    const auto& record = parsed.record("R");
    std::vector<FieldSpec> fields = trellan::records::flatten_record(record);
    const RecordPlacement placement(record);
    trellan::records::place_fields(placement, fields);
    // The FILLER is left out of the fields by default but still takes up its 2 bytes, so the first
    // B starts at 4 and not at 2.
    ASSERT_EQ(fields.size(), 5u);  // A, then B and C of each occurrence
    // 2 bytes for A, 2 for the FILLER and 3 for each of the two occurrences: B packs three digits
    // and a sign into 2 bytes, and C takes 1.
    EXPECT_EQ(placement.record_length(), 10);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (const FieldSpec& f : fields) {
        ASSERT_TRUE(f.storage) << f.column;
        spans.emplace_back(f.storage->offset, f.storage->byte_length);
    }
    EXPECT_EQ(spans, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 2}, {4, 2}, {6, 1}, {7, 2}, {9, 1}}));
    std::string bytes = trellan::records::blank_record(10, CodePage::kCp037);
    const std::vector<std::string> cells = {"HI", "-5", "X", "7", "Y"};
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(trellan::records::encode_cell(fields[i], cells[i], CodePage::kCp037, bytes), "");
    // Bytes 2 and 3 belong to the FILLER, which no cell writes, and keep the blank 40. The cell -5
    // becomes 00 5D and 7 becomes 00 7C.
    EXPECT_EQ(hex(bytes), "C8 C9 40 40 00 5D E7 00 7C E8");
    // The name is found in either case. For a table the span is the offset and length of the first
    // occurrence, 3 bytes, not the 6 bytes of the whole table.
    EXPECT_EQ(placement.span_named("t"), (std::pair<std::int64_t, std::int64_t>{4, 3}));
    EXPECT_EQ(placement.span_named("NONE"), std::nullopt);
}

TEST(RecordBytes, CellsThatDoNotFitAreToldAndLeaveTheRecordAlone) {
    struct Bad {
        const char* picture;
        const char* cell;
        const char* says;
    };
    // Values are refused, not cut or rounded: 1.25 does not become 1.2 in a field with one decimal
    // place. 40000 is refused because two signed bytes reach only 32767.
    const Bad bad[] = {
        {"PIC 9(3)", "1234", "has more digits than the field"},
        {"PIC 9(3)", "12a", "is not a number"},
        {"PIC 9(3)", "XX", "is not a number"},          // letters short of the field
        {"PIC 9(3) COMP-3", "XXX", "is not a number"},  // a packed field has no text form
        {"PIC 9(3)V9", "1.25", "is not a number"},
        {"PIC 9(4) COMP", "-1", "is negative in an unsigned field"},
        {"PIC S9(4) COMP", "40000", "does not fit its 2 bytes"},
        {"PIC X(2)", "ABC", "is longer than its 2 bytes"},
        {"PIC S9(3) COMP-3", "12345", "has more digits than the field"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(std::string(b.picture) + " <- " + b.cell);
        const auto parsed = parse_entries(std::string("01 R.\n   05 F ") + b.picture + ".\n");
        std::vector<FieldSpec> fields = trellan::records::flatten_record(parsed.record("R"));
        trellan::records::place_fields(RecordPlacement(parsed.record("R")), fields);
        // Longer than the fields of the table need, so that a stray write behind the field would
        // show up too.
        std::string bytes = trellan::records::blank_record(8, CodePage::kAscii);
        const std::string problem = trellan::records::encode_cell(fields[0], b.cell, CodePage::kAscii, bytes);
        EXPECT_NE(problem.find(b.says), std::string::npos) << problem;
        // The message has to name the field by its path, so that a caller can tell which cell of a
        // row was refused.
        EXPECT_NE(problem.find("R.F"), std::string::npos) << problem;
        // A refused cell changes no byte. Writing before checking would leave a part of the value
        // behind, such as the AB of ABC.
        EXPECT_EQ(bytes, std::string(8, ' '));
    }
    // Built by hand and not passed through place_fields, so it has no storage. Encoding must
    // report this instead of writing at an unknown offset.
    FieldSpec unplaced{.name = "U", .path = {"R", "U"}, .column = "U"};
    std::string bytes(4, ' ');
    EXPECT_EQ(trellan::records::encode_cell(unplaced, "1", CodePage::kAscii, bytes), "R.U has no place in its record");
}

TEST(RecordBytes, CodePagesAreNamedExactly) {
    EXPECT_EQ(trellan::records::code_page_named("ascii"), CodePage::kAscii);
    EXPECT_EQ(trellan::records::code_page_named("cp037"), CodePage::kCp037);
    // Code page names are compared with their case, and other names for the encoding are not
    // accepted. An unknown name gives an empty optional, so the caller has to handle it.
    EXPECT_EQ(trellan::records::code_page_named("CP037"), std::nullopt);
    EXPECT_EQ(trellan::records::code_page_named("ebcdic"), std::nullopt);
    // The printable ASCII characters IBM's code page places differently
    // from the other EBCDIC pages.
    const std::string probe = "[]!|^";
    std::string bytes;
    for (const char c : probe) bytes.push_back(static_cast<char>(trellan::records::code_page_byte(c, CodePage::kCp037)));
    // In the order of the probe: the brackets are BA and BB, the exclamation mark 5A, the vertical
    // bar 4F and the caret B0.
    EXPECT_EQ(hex(bytes), "BA BB 5A 4F B0");
}

}  // namespace
