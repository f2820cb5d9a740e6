/*
 * Turns a generated cell into the bytes a COBOL program finds in its record, and works out where
 * in the record they go. A RecordPlacement indexes the laid-out items by dotted path, and
 * place_fields stores in the fields the offset, length and sign position that encode_cell reads,
 * so placing must come before encoding. encode_cell chooses a storage form from usage and
 * category, tries the in-place writers for plain ASCII cells, and otherwise builds the bytes in a
 * separate string. The helpers report trouble through a problem text, to which encode_cell adds
 * the cell and the field's name.
 */
#include "records/record_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/text.h"

namespace trellan::records {

namespace {

// CP037 bytes of the ASCII characters 0x00-0x7F.
constexpr std::array<unsigned char, 128> kCp037 = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,  // 00
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,  // 10
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,  // 20
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,  // 30
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,  // 40
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xBA, 0xE0, 0xBB, 0xB0, 0x6D,  // 50
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,  // 60
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,  // 70
};
// Stands for a character above 0x7F, so a text still takes one byte per code point in this page.
constexpr unsigned char kCp037Substitute = 0x3F;

enum class Form { kZoned, kBinary, kNativeBinary, kPacked, kFloat4, kFloat8, kNational, kText };

// USAGE decides before the category, so a numeric field with COMP-3 is packed and not zoned. The
// spellings are compared exactly, in capitals. A usage not listed here falls through to the
// category, and a NUMERIC field without a picture is written as text.
Form form_of(const FieldSpec& field) {
    const std::string_view u = field.usage;
    if (u == "COMP-3" || u == "COMPUTATIONAL-3" || u == "PACKED-DECIMAL") return Form::kPacked;
    if (u == "COMP-5" || u == "COMPUTATIONAL-5") return Form::kNativeBinary;
    if (u == "COMP" || u == "COMPUTATIONAL" || u == "BINARY" || u == "COMP-4" || u == "COMPUTATIONAL-4")
        return Form::kBinary;
    if (u == "COMP-1" || u == "COMPUTATIONAL-1") return Form::kFloat4;
    if (u == "COMP-2" || u == "COMPUTATIONAL-2") return Form::kFloat8;
    if (u == "NATIONAL" || field.category == FieldCategory::NATIONAL) return Form::kNational;
    if (field.category == FieldCategory::NUMERIC && field.picture) return Form::kZoned;
    return Form::kText;
}

// A cell read as a number of the field: its digits scaled to the field's
// decimal places (no point), and its sign.
struct Number {
    bool negative = false;
    std::string digits;  // at least one, leading zeros dropped
};

// Reads a cell as an integer with the decimal point implied. With two places, "-12.5" gives the
// digits 1250 and negative set, and "7" gives 700. None comes back for a cell that is not a plain
// decimal number or that would lose a nonzero decimal, so "1.500" passes and "1.505" does not.
std::optional<Number> parse_number(std::string_view cell, std::int64_t places) {
    while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
    Number n;
    // One sign is taken, in front or behind. A second one stays in the text and fails the digit
    // test below, so "-5-" is refused.
    if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) {
        n.negative = cell.front() == '-';
        cell.remove_prefix(1);
    } else if (!cell.empty() && (cell.back() == '-' || cell.back() == '+')) {
        n.negative = cell.back() == '-';
        cell.remove_suffix(1);
    }
    const std::size_t point = cell.find('.');
    const std::string_view whole = cell.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : cell.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    for (const std::string_view part : {whole, fraction})
        for (const char c : part)
            if (c < '0' || c > '9') return std::nullopt;
    if (static_cast<std::int64_t>(fraction.size()) > places) {
        // Places past the field's are allowed only when they are zeros.
        for (std::size_t i = static_cast<std::size_t>(places); i < fraction.size(); ++i)
            if (fraction[i] != '0') return std::nullopt;
    }
    n.digits.assign(whole);
    for (std::int64_t i = 0; i < places; ++i)
        n.digits.push_back(static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)] : '0');
    const std::size_t first = n.digits.find_first_not_of('0');
    n.digits = first == std::string::npos ? "0" : n.digits.substr(first);
    // Gives -0 and 0 the same bytes in the signed forms.
    if (n.digits == "0") n.negative = false;
    return n;
}

// The digits right-aligned in `count` places; none when they do not fit.
std::optional<std::string> padded_digits(const std::string& digits, std::int64_t count) {
    // A zero fits whatever the count, while "1250" gives "001250" in six places and none in three.
    if (digits == "0") return std::string(static_cast<std::size_t>(count), '0');
    if (static_cast<std::int64_t>(digits.size()) > count) return std::nullopt;
    return std::string(static_cast<std::size_t>(count) - digits.size(), '0') + digits;
}

unsigned char zoned_digit(char digit, CodePage page) {
    return page == CodePage::kCp037 ? static_cast<unsigned char>(0xF0 | (digit - '0'))
                                    : static_cast<unsigned char>(digit);
}

// The digit that carries the sign, overpunched.
unsigned char signed_digit(char digit, bool negative, CodePage page) {
    const auto d = static_cast<unsigned char>(digit - '0');
    if (page == CodePage::kCp037) return static_cast<unsigned char>((negative ? 0xD0 : 0xC0) | d);
    return negative ? static_cast<unsigned char>(0x70 + d) : static_cast<unsigned char>(digit);
}

// The UTF-8 code points of a text; an invalid byte stands for itself.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence: 110 starts two bytes,
        // 1110 three and 11110 four. A byte with another pattern is taken alone, which keeps the
        // loop moving forward.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) len = 1;
        // The shift leaves the payload bits of the first byte: mask 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Pads with the page's space behind the cell or, when `right` is set, in front of it. In ASCII the
// cell's bytes are copied as they are, so a UTF-8 character of two bytes takes two places; in
// cp037 it takes one.
std::string text_bytes(std::string_view cell, std::size_t length, bool right, CodePage page, std::string& problem) {
    std::string bytes;
    if (page == CodePage::kAscii) {
        bytes.assign(cell);
    } else {
        for (const char32_t cp : code_points(cell))
            bytes.push_back(static_cast<char>(cp < 0x80 ? kCp037[cp] : kCp037Substitute));
    }
    // Tested after the conversion because cp037 can shorten a cell. It also keeps the subtraction
    // for the padding from wrapping around.
    if (bytes.size() > length) {
        problem = "is longer than its " + std::to_string(length) + " bytes";
        return {};
    }
    const std::string pad(length - bytes.size(), static_cast<char>(code_page_byte(' ', page)));
    return right ? pad + bytes : bytes + pad;
}

// Writes one unit of two bytes for a code point up to 0xFFFF and a surrogate pair above it.
// `length` counts bytes, so a field of 10 bytes holds five units.
std::string national_bytes(std::string_view cell, std::size_t length, bool right, std::string& problem) {
    std::string bytes;
    for (const char32_t cp : code_points(cell)) {
        if (cp > 0xFFFF) {
            // Subtracting 0x10000 leaves 20 bits, ten for each half of the pair. U+1F600 leaves
            // 0xF600, whose upper ten bits give D8 3D and lower ten DE 00.
            bytes.push_back(static_cast<char>(0xD8 | (((cp - 0x10000) >> 18) & 0x3)));
            bytes.push_back(static_cast<char>(((cp - 0x10000) >> 10) & 0xFF));
            bytes.push_back(static_cast<char>(0xDC | (((cp - 0x10000) >> 8) & 0x3)));
            bytes.push_back(static_cast<char>((cp - 0x10000) & 0xFF));
        } else {
            bytes.push_back(static_cast<char>(cp >> 8));
            bytes.push_back(static_cast<char>(cp & 0xFF));
        }
    }
    if (bytes.size() > length) {
        problem = "is longer than its " + std::to_string(length) + " bytes";
        return {};
    }
    std::string pad;
    // Pads by whole national spaces of two bytes. An odd `length` leaves the result a byte short,
    // which encode_cell reports by its size check. The explicit 2 is needed because the string
    // starts with a zero byte.
    for (std::size_t i = bytes.size(); i + 1 < length; i += 2) pad.append(std::string("\x00\x20", 2));
    return right ? pad + bytes : bytes + pad;
}

std::string zoned_bytes(const FieldSpec& field, const FieldStorage& storage, const Number& n, CodePage page,
                        std::string& problem) {
    // A separate sign takes one byte of the field, so five bytes then hold four digits.
    const std::int64_t count = storage.byte_length - (storage.sign_separate ? 1 : 0);
    const std::optional<std::string> digits = count > 0 ? padded_digits(n.digits, count) : std::nullopt;
    if (!digits) {
        problem = "has more digits than the field";
        return {};
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(storage.byte_length));
    for (const char d : *digits) out.push_back(static_cast<char>(zoned_digit(d, page)));
    if (!field.is_signed) return out;
    if (storage.sign_separate) {
        const char sign = static_cast<char>(code_page_byte(n.negative ? '-' : '+', page));
        return storage.sign_leading ? sign + out : out + sign;
    }
    // The sign goes over an existing digit, so the field keeps its length. The digit is read from
    // `digits` because `out` already holds the encoded byte, which in cp037 is no longer the
    // character signed_digit expects.
    const std::size_t at = storage.sign_leading ? 0 : out.size() - 1;
    out[at] = static_cast<char>(signed_digit((*digits)[at], n.negative, page));
    return out;
}

// Packs two digits to a byte with the sign in the last nibble. Three bytes have six nibbles, so
// five digits fit: a signed -1250 becomes 01 25 0D.
std::string packed_bytes(const FieldSpec& field, const FieldStorage& storage, const Number& n, std::string& problem) {
    const std::int64_t nibbles = storage.byte_length * 2;
    const std::optional<std::string> digits = padded_digits(n.digits, nibbles - 1);
    if (!digits) {
        problem = "has more digits than the field";
        return {};
    }
    const unsigned char sign = !field.is_signed ? 0xF : n.negative ? 0xD : 0xC;
    std::string out(static_cast<std::size_t>(storage.byte_length), '\0');
    for (std::int64_t i = 0; i < nibbles; ++i) {
        const unsigned char v =
            i + 1 == nibbles ? sign : static_cast<unsigned char>((*digits)[static_cast<std::size_t>(i)] - '0');
        auto& byte = reinterpret_cast<unsigned char&>(out[static_cast<std::size_t>(i / 2)]);
        // The high nibble comes first and sets the whole byte; the low one is then merged in. The
        // other order would wipe it out.
        byte = static_cast<unsigned char>(i % 2 == 0 ? v << 4 : byte | v);
    }
    return out;
}

std::string binary_bytes(const FieldSpec& field, const FieldStorage& storage, const Number& n, bool little_endian,
                         std::string& problem) {
    const auto length = static_cast<std::size_t>(storage.byte_length);
    // Eighteen digits stay below 2^63, so stoll cannot overflow. The digits are already scaled:
    // 12.50 in a field with two places arrives as 1250.
    if (n.digits.size() > 18 || length == 0 || length > 8) {
        problem = "has no binary form in " + std::to_string(length) + " bytes";
        return {};
    }
    if (n.negative && !field.is_signed) {
        problem = "is negative in an unsigned field";
        return {};
    }
    const std::int64_t magnitude = std::stoll(n.digits);
    const std::int64_t value = n.negative ? -magnitude : magnitude;
    // Eight bytes need no range test, as 18 digits fit them, and the shift could reach the width
    // of the type. For two bytes the bound is 32768 when signed, allowing -32768 to 32767, and
    // 65536 when unsigned, allowing 0 to 65535.
    if (length < 8) {
        const std::int64_t bound = std::int64_t{1} << (8 * length - (field.is_signed ? 1 : 0));
        if (value >= bound || value < (field.is_signed ? -bound : 0)) {
            problem = "does not fit its " + std::to_string(length) + " bytes";
            return {};
        }
    }
    const auto bits = static_cast<std::uint64_t>(value);
    std::string out(length, '\0');
    // Step i takes the i-th byte from the low end. A signed -2 in two bytes is FF FE big-endian
    // and FE FF little-endian.
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<char>((bits >> (8 * i)) & 0xFF);
        out[little_endian ? i : length - 1 - i] = byte;
    }
    return out;
}

// The digits of a plain number cell ([-+]digits[.digits]) right-aligned
// over `length` zoned ASCII bytes, with cobc's trailing overpunch when
// negative. False, with nothing written, for any other cell or one that
// does not fit: the general path then says why.
bool write_zoned_in_place(const FieldSpec& field, std::string_view cell, char* at, std::size_t length) {
    // Unlike parse_number, this takes no blanks and no trailing sign; such cells return false and
    // go through encode_cell's general path.
    bool negative = false;
    if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) {
        negative = cell.front() == '-';
        cell.remove_prefix(1);
    }
    const std::size_t point = cell.find('.');
    const std::string_view whole = cell.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : cell.substr(point + 1);
    const auto places = static_cast<std::size_t>(std::max<std::int64_t>(field.decimal_digits, 0));
    // Decimals beyond the field's places are left to parse_number, which accepts them when they
    // are zeros.
    if ((whole.empty() && fraction.empty()) || fraction.size() > places || places > length) return false;
    std::size_t first = 0;
    while (first < whole.size() && whole[first] == '0') ++first;
    const std::string_view significant = whole.substr(first);
    if (significant.size() + places > length) return false;
    // These tests must be finished before the first write, because false promises untouched bytes.
    for (const std::string_view part : {significant, fraction})
        for (const char c : part)
            if (c < '0' || c > '9') return false;
    if (negative && !field.is_signed) return false;
    char* const end = at + length;
    // Fills outwards from the implied decimal point. For "-12.5" with two places and six bytes, p
    // is at offset 4: "50" goes there, "12" at offset 2 and zeros in front, giving 001250.
    char* p = end - places;
    std::copy(fraction.begin(), fraction.end(), p);
    std::fill(p + fraction.size(), end, '0');
    char* const digits = p - significant.size();
    std::copy(significant.begin(), significant.end(), digits);
    std::fill(at, digits, '0');
    bool zero = true;
    // A negative zero keeps plain digits, as it does after parse_number. Otherwise the last digit
    // is overpunched: the final 0 of -12.50 becomes 0x70.
    for (const char* q = at; q != end; ++q) zero = zero && *q == '0';
    if (negative && !zero) end[-1] = static_cast<char>(end[-1] - '0' + 0x70);
    return true;
}

// A cell of capital letters exactly `length` long.
bool letters_filling(std::string_view cell, std::size_t length) {
    if (cell.size() != length || cell.empty()) return false;
    for (char c : cell)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Copies the machine's own float or double in its own byte order, a layout that cp037 data does
// not use, hence the refusal.
std::string float_bytes(std::string_view cell, Form form, CodePage page, std::string& problem) {
    if (page != CodePage::kAscii) {
        problem = "has no hexadecimal floating-point form here";
        return {};
    }
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string text(cell);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        problem = "is not a number";
        return {};
    }
    std::string out(form == Form::kFloat4 ? 4 : 8, '\0');
    if (form == Form::kFloat4) {
        const auto f = static_cast<float>(value);
        std::memcpy(out.data(), &f, 4);
    } else {
        std::memcpy(out.data(), &value, 8);
    }
    return out;
}

}  // namespace

// The positions in kCodePageNames are tied to the enumerators here, so a reordering of that list
// needs the same change in these tests.
std::optional<CodePage> code_page_named(std::string_view name) {
    if (name == kCodePageNames[0]) return CodePage::kAscii;
    if (name == kCodePageNames[1]) return CodePage::kCp037;
    return std::nullopt;
}

unsigned char code_page_byte(unsigned char ascii, CodePage page) {
    if (page == CodePage::kAscii) return ascii;
    return ascii < 0x80 ? kCp037[ascii] : kCp037Substitute;
}

// Builds the dotted paths from the top down, such as REC.GROUP.FIELD. A parent's path is read when
// its child is reached, so this relies on layout_ listing parents before their children.
RecordPlacement::RecordPlacement(const models::CobolDataItem& record) : layout_(models::layout_record(record)) {
    const std::vector<models::ItemLayout>& items = layout_.items();
    std::vector<std::string> paths(items.size());
    by_path_.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const models::ItemLayout& e = items[i];
        paths[i] = e.parent == models::ItemLayout::npos ? e.item->name : paths[e.parent] + "." + e.item->name;
        by_path_.emplace(paths[i], i);  // the first of a repeated path (FILLER) keeps it
    }
}

// Finds the item by the field's qualified name, then climbs to the top of the record to collect
// the tables around it and the SIGN clause in force.
std::optional<FieldStorage> RecordPlacement::storage_of(const FieldSpec& field) const {
    const auto found = by_path_.find(field.qualified_name());
    if (found == by_path_.end()) return std::nullopt;
    const std::vector<models::ItemLayout>& items = layout_.items();
    const models::ItemLayout& e = items[found->second];
    FieldStorage storage{.offset = e.offset, .byte_length = e.occurrence_size};
    storage.sign_separate = e.separate_sign;
    storage.justified_right = e.item->justified;
    // The tables around the field, innermost first, and the SIGN clause in
    // force (the item's own, else its nearest group's).
    std::vector<const models::ItemLayout*> tables;
    bool sign_found = false;
    // The climb starts at the item itself, so its own OCCURS and SIGN clauses count. The first
    // SIGN clause met closes the search, whether or not it says LEADING.
    for (std::size_t i = found->second; i != models::ItemLayout::npos; i = items[i].parent) {
        const models::ItemLayout& up = items[i];
        if (up.item->occurs_clause) tables.push_back(&up);
        if (!sign_found && up.item->sign_clause) {
            sign_found = true;
            storage.sign_leading = up.item->sign_clause->rfind("LEADING", 0) == 0;
        }
    }
    // Subscripts run outermost first; tables innermost first.
    const std::size_t n = std::min(tables.size(), field.subscripts.size());
    // Pairs the last subscript with the innermost table. With occurrences of 4 bytes inside
    // occurrences of 20, subscripts 3 and 2 add (2 - 1) * 4 and (3 - 1) * 20, 44 bytes together. A
    // field with fewer subscripts than tables stays in the first occurrence of the outer ones.
    for (std::size_t k = 0; k < n; ++k) {
        const std::int64_t subscript = field.subscripts[field.subscripts.size() - 1 - k];
        storage.offset += (subscript - 1) * tables[k]->occurrence_size;
    }
    return storage;
}

std::optional<std::pair<std::int64_t, std::int64_t>> RecordPlacement::span_named(std::string_view name) const {
    // "CUST-ID OF REC" looks for CUST-ID; a name without a blank or tab is taken whole, as
    // find_first_of then gives npos.
    const std::string wanted = platform::upper(name.substr(0, name.find_first_of(" \t")));
    for (const models::ItemLayout& e : layout_.items())
        if (platform::upper(e.item->name) == wanted) return std::pair{e.offset, e.occurrence_size};
    return std::nullopt;
}

// A field whose path is not in the record is left without storage, even if it had some before, and
// encode_cell then refuses it.
void place_fields(const RecordPlacement& placement, std::span<FieldSpec> fields) {
    for (FieldSpec& field : fields) field.storage = placement.storage_of(field);
}

std::string blank_record(std::int64_t length, CodePage page) {
    return std::string(static_cast<std::size_t>(length > 0 ? length : 0), static_cast<char>(code_page_byte(' ', page)));
}

std::string encode_cell(const FieldSpec& field, std::string_view cell, CodePage page, std::span<char> record) {
    if (!field.storage) return field.qualified_name() + " has no place in its record";
    const FieldStorage& storage = *field.storage;
    // The range is tested before a pointer into the record is formed, and `length` is at least 1
    // from here on.
    if (storage.offset < 0 || storage.byte_length <= 0 ||
        storage.offset + storage.byte_length > static_cast<std::int64_t>(record.size()))
        return field.qualified_name() + " lies past the end of its record";
    const auto length = static_cast<std::size_t>(storage.byte_length);
    char* const at = record.data() + storage.offset;
    const Form form = form_of(field);
    // Plain ASCII text, the common cell, is written in place.
    if (form == Form::kText && page == CodePage::kAscii && !storage.justified_right) {
        if (cell.size() > length)
            return "cell '" + std::string(cell) + "' of " + field.qualified_name() + " is longer than its " +
                   std::to_string(length) + " bytes";
        std::copy(cell.begin(), cell.end(), at);
        std::fill(at + cell.size(), at + length, ' ');
        return {};
    }
    // An unsigned or trailing-overpunched zoned number in ASCII, the common
    // numeric cell, is written in place too.
    if (form == Form::kZoned && page == CodePage::kAscii && !storage.sign_separate && !storage.sign_leading) {
        // A false result is not yet an error: the cell may hold blanks, a trailing sign or letters
        // that the general path accepts.
        if (write_zoned_in_place(field, cell, at, length)) return {};
    }
    std::string problem;
    std::string bytes;
    switch (form) {
        case Form::kText: bytes = text_bytes(cell, length, storage.justified_right, page, problem); break;
        case Form::kNational: bytes = national_bytes(cell, length, storage.justified_right, problem); break;
        case Form::kFloat4:
        case Form::kFloat8: bytes = float_bytes(cell, form, page, problem); break;
        default: {
            const std::optional<Number> n = parse_number(cell, field.decimal_digits);
            // Letters are considered after the number reading has failed, and for zoned fields
            // alone, which have one byte per character. "ABC" in a field of three bytes is written
            // as it stands; "AB" is reported as no number.
            if (!n && form == Form::kZoned && letters_filling(cell, length)) {
                // Capital letters over the whole field: the bytes a NOT
                // NUMERIC test is to find there, written as text.
                bytes = text_bytes(cell, length, false, page, problem);
                break;
            }
            if (!n) {
                problem = "is not a number of the field's places";
                break;
            }
            // Binary is little-endian in one case: COMP-5 in ASCII on a little-endian machine.
            if (form == Form::kZoned) bytes = zoned_bytes(field, storage, *n, page, problem);
            else if (form == Form::kPacked) bytes = packed_bytes(field, storage, *n, problem);
            else
                bytes = binary_bytes(field, storage, *n,
                                     form == Form::kNativeBinary && page == CodePage::kAscii &&
                                         std::endian::native == std::endian::little,
                                     problem);
        }
    }
    // Tested before the size, since the helpers return an empty string along with a problem.
    if (!problem.empty()) return "cell '" + std::string(cell) + "' of " + field.qualified_name() + " " + problem;
    // Catches bytes whose count disagrees with the layout, such as the 4 of a COMP-1 in a field of
    // another length. The copy below is the general path's one write to the record.
    if (bytes.size() != length)
        return field.qualified_name() + ": " + std::to_string(bytes.size()) + " bytes made for a field of " +
               std::to_string(length);
    std::copy(bytes.begin(), bytes.end(), at);
    return {};
}

}  // namespace trellan::records
