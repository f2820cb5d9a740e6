/*
 * Produces the text of generated cells, putting what the COBOL source declares before random
 * draws. value_for may leave a cell blank; otherwise _make tries level-88 values, the VALUE clause
 * and then a draw by category, repeated for unique columns until an unseen cell turns up. Declared
 * values go through declared_cell, numbers are held to the field's digits by format_number, and
 * text to its size by _fit_text. The words of a field's name steer the draw through the rule bits
 * of name_facts. The draws share one random source, so adding, removing or reordering one shifts
 * the cells that follow.
 */
#include "records/values.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"
#include "preprocess/encoding.h"

namespace trellan::records {

using platform::BigInt;
using platform::Decimal;

const std::array<FigurativeConstant, 13> kFigurativeConstants = {{
    {"SPACE", ""},
    {"SPACES", ""},
    {"ZERO", "0"},
    {"ZEROS", "0"},
    {"ZEROES", "0"},
    {"LOW-VALUE", ""},
    {"LOW-VALUES", ""},
    {"HIGH-VALUE", ""},
    {"HIGH-VALUES", ""},
    {"NULL", ""},
    {"NULLS", ""},
    {"QUOTE", "\""},
    {"QUOTES", "\""},
}};

const std::array<std::string_view, 20> kFirstNames = {
    "JAMES",   "MARIA",  "ROBERT", "LINDA",    "MICHAEL", "PATRICIA", "DAVID",   "JENNIFER", "WILLIAM", "ELIZABETH",
    "RICHARD", "SUSAN",  "JOSEPH", "MARGARET", "THOMAS",  "DOROTHY",  "CHARLES", "NANCY",    "DANIEL",  "KAREN"};
const std::array<std::string_view, 20> kLastNames = {
    "SMITH",    "JOHNSON",   "WILLIAMS", "BROWN",  "JONES",    "GARCIA", "MILLER", "DAVIS",   "RODRIGUEZ", "MARTINEZ",
    "HERNANDEZ", "LOPEZ",    "WILSON",   "ANDERSON", "THOMAS", "TAYLOR", "MOORE",  "JACKSON", "MARTIN",    "LEE"};
const std::array<std::string_view, 16> kCities = {
    "NEW YORK", "LOS ANGELES", "CHICAGO", "HOUSTON",   "PHOENIX", "PHILADELPHIA", "SAN ANTONIO", "SAN DIEGO",
    "DALLAS",   "AUSTIN",      "COLUMBUS", "CHARLOTTE", "SEATTLE", "DENVER",      "BOSTON",      "PORTLAND"};
const std::array<std::string_view, 23> kStates = {"AL", "AZ", "CA", "CO", "CT", "FL", "GA", "IL",
                                                  "IN", "MA", "MD", "MI", "MN", "MO", "NC", "NJ",
                                                  "NY", "OH", "PA", "TX", "VA", "WA", "WI"};
const std::array<std::string_view, 10> kStreets = {"MAIN ST",  "OAK AVE",         "PARK RD",      "ELM ST",
                                                   "CEDAR LN", "MAPLE DR",        "WASHINGTON BLVD",
                                                   "LAKE VIEW DR", "HIGHLAND AVE", "SUNSET BLVD"};
const std::array<std::string_view, 14> kWords = {"ALPHA", "BRAVO", "CHARLIE", "DELTA",  "ECHO", "FOXTROT", "GOLF",
                                                 "HOTEL", "INDIA", "JULIET",  "KILO",   "LIMA", "MIKE",    "NOVEMBER"};
// Example domains reserved by standard, so a generated mail address belongs to nobody.
const std::array<std::string_view, 3> kDomains = {"EXAMPLE.COM", "EXAMPLE.NET", "EXAMPLE.ORG"};

// The token lists are matched against whole words in capitals, split at hyphens and underscores,
// so an entry with a small letter or a separator would never match.
const std::array<std::string_view, 14> kMoneyTokens = {"AMT",  "AMOUNT", "BAL", "BALANCE", "SALARY", "PRICE",  "COST",
                                                       "TOTAL", "FEE",   "PAY", "CHARGE",  "CREDIT", "DEBIT", "WAGE"};
const std::array<std::string_view, 6> kCountTokens = {"CNT", "COUNT", "QTY", "QUANTITY", "NUM", "SEQ"};
const std::array<std::string_view, 6> kIdTokens = {"ID", "KEY", "NBR", "NO", "ACCT", "ACCOUNT"};
const std::array<std::string_view, 4> kDateTokens = {"DATE", "DT", "DOB", "BIRTHDATE"};
const std::array<std::string_view, 4> kTimeTokens = {"TIME", "TM", "TIMESTAMP", "TS"};
const std::array<std::string_view, 4> kRateTokens = {"RATE", "PCT", "PERCENT", "RATIO"};
const std::array<std::string_view, 6> kFlagTokens = {"FLAG", "FLG", "IND", "INDICATOR", "SW", "SWITCH"};

namespace {

constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kCapitalsAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::array<std::string_view, 2> kYesNo = {"Y", "N"};

std::int64_t capped(std::int64_t digits) { return std::min(digits, kMaxFieldDigits); }

bool is_number_category(FieldCategory c) {
    return c == FieldCategory::NUMERIC || c == FieldCategory::NUMERIC_EDITED || c == FieldCategory::FLOAT;
}

// Compares whole tokens and not parts of them: UPDATE-CNT does not meet the date family, though
// UPDATE contains DATE.
template <std::size_t N>
bool meets(const std::set<std::string>& tokens, const std::array<std::string_view, N>& family) {
    for (std::string_view t : family)
        if (tokens.count(std::string(t)) != 0) return true;
    return false;
}

bool meets(const std::set<std::string>& tokens, std::initializer_list<std::string_view> family) {
    for (std::string_view t : family)
        if (tokens.count(std::string(t)) != 0) return true;
    return false;
}

// n in decimal, zero-padded on the left to `width` characters.
std::string padded(std::int64_t n, std::int64_t width) {
    // A number wider than `width` is kept whole. The zeros go in front of the entire text, so
    // callers pass no negative values.
    std::string digits = std::to_string(n);
    if (static_cast<std::int64_t>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width - static_cast<std::int64_t>(digits.size())), '0');
    return digits;
}

std::string two(std::int64_t n) { return padded(n, 2); }

// 10^digits - 10^-decimals (999.99 for 3 and 2), exactly.
Decimal largest_value(std::int64_t digits, std::int64_t decimals) {
    // Takes both digit counts as one integer of nines and shifts the point back: 3 and 2 give 10^5
    // - 1 = 99999, then 999.99. Up to 18 places the power fits a std::int64_t; beyond that BigInt
    // takes over.
    const std::int64_t places = digits + decimals;
    if (places <= 18) {
        std::int64_t nines = 1;
        for (std::int64_t i = 0; i < places; ++i) nines *= 10;
        return Decimal::from_parts(false, BigInt(nines - 1), -decimals);
    }
    return Decimal::from_parts(false, BigInt::pow10(static_cast<std::uint64_t>(places)) - BigInt(1), -decimals);
}

// --- declared values -------------------------------------------------------------

// What a figurative constant stands for in a cell.
struct FigurativeMeaning {
    std::string_view word;
    // The 0 is the null character and not the digit: ZERO has the fill '0' and does have a text
    // form.
    char fill;  // 0: no text form, the value is drawn as if none were declared
};
constexpr std::array<FigurativeMeaning, 13> kFigurativeMeanings = {{
    {"ZERO", '0'},       {"ZEROS", '0'},       {"ZEROES", '0'},       {"SPACE", ' '},
    {"SPACES", ' '},     {"QUOTE", '"'},       {"QUOTES", '"'},       {"HIGH-VALUE", 0},
    {"HIGH-VALUES", 0},  {"LOW-VALUE", 0},     {"LOW-VALUES", 0},     {"NULL", 0},
    {"NULLS", 0},
}};

// Raises the letters of `a` alone, so `b` must already be in capitals.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}

const FigurativeMeaning* figurative(std::string_view word) {
    // The words of the table have 4 (ZERO, NULL) to 11 (HIGH-VALUES) characters, so other lengths
    // skip the search. A longer word added to the table needs a wider range here.
    if (word.size() > 11 || word.size() < 4) return nullptr;
    for (const FigurativeMeaning& f : kFigurativeMeanings)
        if (equals_ignoring_case(word, f.word)) return &f;
    return nullptr;
}

// "ALL x" gives x and sets `all`; any other text is returned as it is.
std::string_view after_all(std::string_view text, bool& all) {
    all = false;
    // The blank after ALL is required, so a word such as ALLOWED is not split. "ALL 'AB'" gives
    // 'AB' with its quotes still on.
    if (text.size() > 4 && equals_ignoring_case(text.substr(0, 3), "ALL") &&
        (text[3] == ' ' || text[3] == '\t')) {
        all = true;
        return platform::strip(text.substr(4));
    }
    return text;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The characters that the bytes of a hexadecimal literal (X"C1C2") are in
// code page 037, in UTF-8 ("AB"); none when `text` is no such literal.
std::optional<std::string> hex_literal_text(std::string_view text) {
    // X and two quotes must be there, which makes the size - 3 below valid. X"" yields an empty
    // text and not none.
    if (text.size() < 3 || (text[0] != 'X' && text[0] != 'x')) return std::nullopt;
    const char q = text[1];
    if ((q != '"' && q != '\'') || text.back() != q) return std::nullopt;
    const std::string_view digits = text.substr(2, text.size() - 3);
    if (digits.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(digits.size());
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = hex_value(digits[i]), lo = hex_value(digits[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        platform::append_utf8(out, preprocess::cp037_char(static_cast<unsigned char>(hi * 16 + lo)));
    }
    return out;
}

// `unit` repeated to `length` characters (code points), the last copy cut.
std::string repeated(std::string_view unit, std::int64_t length) {
    // Without a length to fill, the unit is returned once.
    if (unit.empty() || length <= 0) return std::string(unit);
    std::size_t n = 0;
    // Counts the bytes that do not continue a UTF-8 character, which gives the number of code
    // points.
    for (char c : unit) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    std::string out;
    out.reserve(static_cast<std::size_t>(length) * unit.size() / std::max<std::size_t>(n, 1) + 4);
    std::int64_t have = 0;
    // Whole copies come first, then a cut one: "AB" to 5 is appended twice and the last place gets
    // "A".
    while (have + static_cast<std::int64_t>(n) <= length) {
        out.append(unit);
        have += static_cast<std::int64_t>(n);
    }
    if (have < length) out.append(platform::substr_code_points(unit, 0, static_cast<std::size_t>(length - have)));
    return out;
}

// A numeric literal written with a decimal comma (DECIMAL-POINT IS COMMA):
// "12,50" as "12.50"; none for any other text.
std::optional<std::string> decimal_comma_number(std::string_view text) {
    const std::size_t comma = text.find(',');
    // A second comma, or a point beside the comma, suggests a thousands separator, so "1,250.00"
    // is refused. Decimal::parse then has the last word on what remains.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string out(text);
    out[comma] = '.';
    if (!Decimal::parse(out)) return std::nullopt;
    return out;
}

}  // namespace

// Also true for the ALL form, such as ALL LOW-VALUES. Literals and other words that are not
// figurative give false.
bool has_no_text_form(std::string_view value) {
    bool all = false;
    const FigurativeMeaning* f = figurative(after_all(platform::strip(value), all));
    return f != nullptr && f->fill == 0;
}

// Finds neighbours shaped like a DB2 VARCHAR host variable: a level-49 binary of four integer
// digits for the length, followed by a level-49 text. Subscripted fields are passed over, since
// the length may have no subscripts and the text must match it.
std::vector<std::pair<std::size_t, std::size_t>> varchar_pairs(std::span<const FieldSpec> fields) {
    static constexpr std::string_view kBinary[] = {"COMP", "COMPUTATIONAL", "BINARY", "COMP-4", "COMPUTATIONAL-4",
                                                   "COMP-5", "COMPUTATIONAL-5"};
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t f = 0; f + 1 < fields.size(); ++f) {
        const FieldSpec& length = fields[f];
        const FieldSpec& text = fields[f + 1];
        if (length.level != 49 || text.level != 49 || length.category != FieldCategory::NUMERIC ||
            length.integer_digits != 4 || length.decimal_digits != 0 || !length.subscripts.empty() ||
            std::find(std::begin(kBinary), std::end(kBinary), platform::upper(length.usage)) == std::end(kBinary))
            continue;
        if (text.category != FieldCategory::ALPHANUMERIC && text.category != FieldCategory::ALPHABETIC &&
            text.category != FieldCategory::NATIONAL)
            continue;
        if (text.subscripts != length.subscripts) continue;
        out.emplace_back(f, f + 1);
        // The text just paired cannot start another pair, so it is skipped.
        ++f;
    }
    return out;
}

void fit_varchar_lengths(std::span<const FieldSpec> fields, const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
                         std::vector<std::string>& row, const std::function<bool(const FieldSpec&)>& keep) {
    // Sets the length cells from the text beside them, so the text cells must be final by now. For
    // "LIMA  " the length becomes 4, and for a blank text 0. Pairs outside the row, and lengths
    // that `keep` claims, stay as they are.
    for (const auto& [length, text] : pairs) {
        if (length >= row.size() || text >= row.size() || (keep && keep(fields[length]))) continue;
        const std::string_view cell = row[text];
        const std::size_t end = cell.find_last_not_of(' ');
        const std::string_view used = end == std::string_view::npos ? std::string_view() : cell.substr(0, end + 1);
        std::int64_t n = static_cast<std::int64_t>(platform::count_code_points(used));
        // The cell may be longer than the field, and the length must not exceed what the field
        // holds.
        if (fields[text].size > 0) n = std::min(n, fields[text].size);
        row[length] = std::to_string(n);
    }
}

std::optional<std::string> drawn_value_note(const FieldSpec& desc) {
    // Collects the words in one message, the VALUE clause first and then the level-88 values in
    // their order. Still empty at the end means there is nothing to tell.
    std::string words;
    auto note = [&](std::string_view v) {
        if (!has_no_text_form(v)) return;
        if (!words.empty()) words += ", ";
        words += platform::upper(platform::strip(v));
    };
    if (desc.value_clause) note(*desc.value_clause);
    for (const std::string& v : desc.condition_values) note(v);
    if (words.empty()) return std::nullopt;
    return words + " has no text form: values are drawn as if no VALUE were given";
}

namespace {

}  // namespace

// Splits at hyphens and underscores and skips runs of them: "ws-order_date" gives WS, ORDER and
// DATE. The result is a set, so a repeated word counts once.
std::set<std::string> _name_tokens(std::string_view name) {
    const std::string up = platform::upper(name);
    std::set<std::string> tokens;
    std::size_t i = 0;
    while (i < up.size()) {
        while (i < up.size() && (up[i] == '-' || up[i] == '_')) ++i;
        const std::size_t start = i;
        while (i < up.size() && up[i] != '-' && up[i] != '_') ++i;
        if (i > start) tokens.emplace(up, start, i - start);
    }
    return tokens;
}

// Several bits can be set at once: ACCT-BALANCE sets both kRuleId and kRuleMoney. The order of the
// tests in _numeric_value and _semantic_text decides which one wins.
NameFacts name_facts(std::string_view name) {
    NameFacts f;
    f.tokens = _name_tokens(name);
    const auto& t = f.tokens;
    auto set = [&](bool on, std::uint32_t bit) {
        if (on) f.rules |= bit;
    };
    set(meets(t, kDateTokens), kRuleDate);
    set(meets(t, kTimeTokens), kRuleTime);
    set(meets(t, kIdTokens), kRuleId);
    set(meets(t, kMoneyTokens), kRuleMoney);
    set(meets(t, kCountTokens), kRuleCount);
    set(meets(t, kRateTokens), kRuleRate);
    set(meets(t, kFlagTokens), kRuleFlag);
    set(meets(t, {"EMAIL", "MAIL"}), kRuleEmail);
    set(meets(t, {"PHONE", "TEL", "MOBILE", "FAX"}), kRulePhone);
    set(meets(t, {"STATE", "ST"}), kRuleState);
    set(meets(t, {"ZIP", "POSTAL", "POSTCODE"}), kRuleZip);
    set(meets(t, {"CITY"}), kRuleCity);
    set(meets(t, {"STREET", "ADDR", "ADDRESS"}), kRuleStreet);
    set(meets(t, {"FIRST", "FNAME", "GIVEN"}), kRuleFirst);
    set(meets(t, {"LAST", "LNAME", "SURNAME", "FAMILY"}), kRuleLast);
    set(meets(t, {"NAME"}), kRuleName);
    set(meets(t, {"DESC", "DESCRIPTION", "TEXT", "COMMENT", "NOTE", "MEMO"}), kRuleText);
    set(meets(t, {"CODE", "CD", "TYPE"}), kRuleCode);
    return f;
}

// --- construction and the per-cell draw ----------------------------------------

ValueFactory::ValueFactory(platform::Rng& rng, const DataGeneratorOptions& opts) : _rng(rng), _opts(opts) {
    // Kept in capitals because is_unique looks up the name and the column in capitals.
    for (const std::string& f : opts.unique_fields) _unique.insert(platform::upper(f));
}

// Splits a name on its first use and remembers the result, as the same fields come back row after
// row.
const NameFacts& ValueFactory::facts_for(const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name, name_facts(name)).first;
    return it->second;
}

// An entry of unique_fields may give either the field's name or its column header, in any letter
// case.
bool ValueFactory::is_unique(const FieldSpec& desc) const {
    if (_unique.empty()) return false;
    return _unique.count(platform::upper(desc.name)) != 0 || _unique.count(platform::upper(desc.column)) != 0;
}

// The blank test comes before uniqueness, so a unique column can still hold several empty cells.
// With a rate of 0 no number is drawn for the test, and later draws are not shifted.
std::string ValueFactory::value_for(const FieldSpec& desc, std::int64_t row) {
    if (_opts.blank_rate != 0.0 && _rng.unit() < _opts.blank_rate) return std::string();
    if (!is_unique(desc)) return _make(desc, row);
    // Seen cells are kept by column, so two columns may share a value.
    std::unordered_set<std::string>& seen = _used[desc.column];
    // A small set of values, such as Y and N, soon runs out. The limit ends the search, and
    // _sequential then supplies the cell.
    for (int attempt = 0; attempt < 32; ++attempt) {
        std::string candidate = _make(desc, row);
        if (seen.insert(candidate).second) return candidate;
    }
    std::string fallback = _sequential(desc);
    seen.insert(fallback);
    return fallback;
}

// The sources are tried in a fixed order, and one that gives none hands over to the next. SPACES
// as the level-88 value of a number, for instance, leads on to the VALUE clause and then to a
// random number.
std::string ValueFactory::_make(const FieldSpec& desc, std::int64_t row) {
    if (_opts.use_condition_values && !desc.condition_values.empty()) {
        const std::vector<std::string>& values = desc.condition_values;
        // The usual case picks from the declared list directly; the copy in the other branch is
        // made when a value has to be left out.
        if (std::none_of(values.begin(), values.end(), has_no_text_form)) {
            std::optional<std::string> cell = declared_cell(_rng.pick(values), desc, false);
            if (cell) return std::move(*cell);
        } else {
            // Values with no text form (HIGH-VALUES) are left out of the choice.
            std::vector<std::string> shown;
            for (const std::string& v : values)
                if (!has_no_text_form(v)) shown.push_back(v);
            if (!shown.empty()) {
                std::optional<std::string> cell = declared_cell(_rng.pick(shown), desc, false);
                if (cell) return std::move(*cell);
            }
        }
    }
    if (_opts.respect_values && desc.value_clause && !desc.value_clause->empty()) {
        std::optional<std::string> fixed = _from_value_clause(desc);
        if (fixed) return std::move(*fixed);
    }
    if (desc.category == FieldCategory::FLOAT) return _float_value(desc);
    if (desc.category == FieldCategory::NUMERIC || desc.category == FieldCategory::NUMERIC_EDITED)
        return _numeric_value(desc, row);
    return _text_value(desc, row);
}

// Counts the calls for a column from 0. In a two-digit field the count wraps from 99 to 0; a text
// field named CUST-NAME gets CUST0, CUST1 and so on, cut to its size.
std::string ValueFactory::_sequential(const FieldSpec& desc) {
    std::int64_t& counter = _counters[desc.column];
    const std::int64_t count = counter;
    ++counter;
    if (is_number_category(desc.category)) {
        const std::int64_t width = desc.integer_digits < 1 ? 1 : capped(desc.integer_digits);
        return _format_number(BigInt(count) % BigInt::pow10(static_cast<std::uint64_t>(width)), desc);
    }
    std::string t(platform::substr_code_points(desc.name, 0, 4));
    t += std::to_string(count);
    return _fit_text(t, desc);
}

// --- fitting and rendering -----------------------------------------------------

std::string ValueFactory::_fit_text(std::string_view value, const FieldSpec& desc) const {
    // The size counts characters and not bytes, and a size of 0 or less means no limit.
    if (desc.size <= 0) return std::string(value);
    return std::string(platform::substr_code_points(value, 0, static_cast<std::size_t>(desc.size)));
}

// The random source is handed on as a permission: given null, format_number adds no random minus.
std::string ValueFactory::_format_number(const Decimal& value, const FieldSpec& desc, bool allow_random_sign) {
    return format_number(value, desc, allow_random_sign ? &_rng : nullptr);
}

std::string ValueFactory::_format_number(const BigInt& value, const FieldSpec& desc, bool allow_random_sign) {
    return format_number(Decimal::from_big(value), desc, allow_random_sign ? &_rng : nullptr);
}

std::string ValueFactory::_format_number(double value, const FieldSpec& desc, bool allow_random_sign) {
    return format_number(Decimal::from_double(value), desc, allow_random_sign ? &_rng : nullptr);
}

// Renders a value in the field's picture: capped to the largest magnitude, with a fixed count of
// decimals, and signed if the field is. 1234.5 in three digits and two decimals becomes 999.99.
std::string ValueFactory::format_number(const Decimal& value, const FieldSpec& desc, platform::Rng* sign_rng) const {
    const std::int64_t decimals = capped(desc.decimal_digits);
    const std::int64_t digits = capped(desc.integer_digits);
    // NaN and infinity are written as zero.
    const Decimal exact = value.is_finite() ? value : Decimal();
    Decimal magnitude = exact.copy_abs();
    if (digits > 0 || decimals > 0) {
        // The largest value the digits hold, exactly: 10^digits - 10^-decimals.
        const Decimal ceiling = largest_value(digits, decimals);
        if (ceiling < magnitude) magnitude = ceiling;
    } else {
        // A field with no digit places can hold nothing but zero.
        magnitude = Decimal();
    }
    // A minus needs a signed field. When a random source is given, a positive value turns negative
    // about one time in four; zero and values already negative use up no draw.
    const bool negative = desc.is_signed && (exact < Decimal() || (sign_rng != nullptr && magnitude > Decimal() &&
                                                                   sign_rng->unit() < 0.25));
    std::string text = magnitude.to_fixed(decimals);
    if (digits > 0) {
        const std::size_t point = text.find('.');
        const std::size_t whole = point == std::string::npos ? text.size() : point;
        // Holds the whole part to its digits after rendering as well: "1000.00" in three digits
        // would become "999.00".
        if (static_cast<std::int64_t>(whole) > digits) {
            std::string nines(static_cast<std::size_t>(digits), '9');
            if (decimals > 0 && point != std::string::npos) nines.append(text, point, std::string::npos);
            text = std::move(nines);
        }
    }
    // A text of zeros gets no minus, so a small negative value that renders as 0.00 does not come
    // out as -0.00.
    if (negative && text.find_first_of("123456789") != std::string::npos) text.insert(0, 1, '-');
    return text;
}

// Numbers go through format_number without a random sign, so a declared value keeps its own. Text
// that is no number, on a numeric field, is kept as text and cut to the size; it does not become
// zero.
std::string ValueFactory::_fit_domain_value(std::string_view value, const FieldSpec& desc) const {
    if (is_number_category(desc.category)) {
        std::optional<Decimal> number = Decimal::parse(value);
        if (!number) {
            // A numeric literal of a program whose DECIMAL-POINT IS COMMA.
            if (const std::optional<std::string> dot = decimal_comma_number(platform::strip(value)))
                number = Decimal::parse(*dot);
        }
        if (!number || !number->is_finite()) return _fit_text(value, desc);
        return format_number(*number, desc, nullptr);
    }
    return _fit_text(value, desc);
}

std::string ValueFactory::render(const FieldSpec& desc, std::string_view value) const {
    return _fit_domain_value(value, desc);
}

// This overload and the two below go by way of text, so values of these types meet the same
// fitting rules as declared ones.
std::string ValueFactory::render(const FieldSpec& desc, const Decimal& value) const {
    return _fit_domain_value(value.to_sci_string(), desc);
}

std::string ValueFactory::render(const FieldSpec& desc, const BigInt& value) const {
    return _fit_domain_value(value.to_string(), desc);
}

std::string ValueFactory::render(const FieldSpec& desc, double value) const {
    return _fit_domain_value(platform::float_repr(value), desc);
}

std::optional<std::string> ValueFactory::_from_value_clause(const FieldSpec& desc) const {
    const std::string_view raw = platform::strip(desc.value_clause ? std::string_view(*desc.value_clause) : "");
    if (raw.empty()) return std::nullopt;
    return declared_cell(raw, desc, true);
}

// Returns none when the value has no use for this field, which sends _make on to its next source.
// The tests run from the special forms to the plain one: figurative constant, hexadecimal literal,
// other typed literal, ALL literal, plain value.
std::optional<std::string> ValueFactory::declared_cell(std::string_view value, const FieldSpec& desc,
                                                       bool in_quotes) const {
    const bool number = is_number_category(desc.category);
    bool all = false;
    const std::string_view text = after_all(platform::strip(value), all);
    if (const FigurativeMeaning* f = figurative(text)) {
        if (f->fill == 0) return std::nullopt;
        if (number) {
            // Only ZERO is a numeric value; SPACES or QUOTES on a number has none.
            if (f->fill != '0') return std::nullopt;
            return format_number(Decimal(), desc, nullptr);
        }
        // The constant fills the field: ZERO on a text of size 3 gives 000. A size of 0 still
        // gives one character.
        return std::string(static_cast<std::size_t>(std::max<std::int64_t>(desc.size, 1)), f->fill);
    }
    // Must come before the prefix test below, which turns away typed literals other than N and G.
    if (std::optional<std::string> bytes = hex_literal_text(text)) {
        if (all) *bytes = repeated(*bytes, desc.size);
        return _fit_text(*bytes, desc);
    }
    // Any other typed literal but a national or DBCS one (Z'AB' ends in a
    // null byte, NX'..' is hexadecimal) declares no text.
    if (const std::string prefix = platform::typed_literal_prefix(text);
        !prefix.empty() && prefix != "N" && prefix != "G")
        return std::nullopt;
    if (all) {
        const std::string_view literal = platform::strip_literal_quotes(text);
        // ALL '12' on five integer digits gives 12121, and ALL 'AB' on a text of size 5 gives
        // ABABA.
        if (number) return _fit_domain_value(repeated(literal, std::max<std::int64_t>(desc.integer_digits, 1)), desc);
        return _fit_text(repeated(literal, desc.size), desc);
    }
    // A VALUE clause keeps the literal's quotes; a level-88 value has none.
    if (!in_quotes) return _fit_domain_value(value, desc);
    return _fit_domain_value(platform::strip_literal_quotes(text), desc);
}

// --- numeric providers ---------------------------------------------------------

std::string ValueFactory::_numeric_value(const FieldSpec& desc, std::int64_t row) {
    // With the hints off no rule bit is set, and the field falls through to the random magnitude
    // at the end.
    const std::uint32_t rules = _opts.semantic_hints ? facts_for(desc.name).rules : 0;
    std::int64_t digits = capped(desc.integer_digits);
    if (desc.integer_digits <= 0 && desc.decimal_digits <= 0) digits = 1;
    const std::int64_t decimals = capped(desc.decimal_digits);

    // Dates and times need a field without decimals. They are returned as they are, because
    // format_number would lose leading zeros such as those of 050417.
    if ((rules & kRuleDate) && decimals == 0) {
        std::optional<std::string> date = _date_digits(digits);
        if (date) return std::move(*date);
    }
    if ((rules & kRuleTime) && decimals == 0) {
        std::optional<std::string> time = _time_digits(digits);
        if (time) return std::move(*time);
    }
    if (rules & kRuleId) return _format_number(_sequential_number(desc, row), desc);
    if (rules & kRuleMoney) return _format_number(_money_amount(desc), desc);
    if (rules & kRuleCount) {
        // Counts stay small in wide fields: up to 9 for one digit, 99 for two and 999 from three
        // digits on.
        const std::int64_t ceiling = digits > 0 ? (digits >= 3 ? 999 : (digits == 2 ? 99 : 9)) : 9;
        return _format_number(BigInt(_rng.integer(0, ceiling)), desc);
    }
    // Drawn between 0 and 100 like a percentage; format_number caps it where the field holds less.
    if (rules & kRuleRate) return _format_number(_rng.real(0, 100), desc);

    // random magnitude: handed over as a double, as a drawn value of any size
    double whole;
    if (digits <= 0) {
        // The range 0 to 0 can give nothing but 0, so a field of decimals alone gets its value
        // from the fraction below.
        whole = static_cast<double>(_rng.integer(0, 0));
    } else if (digits <= 18) {
        std::int64_t upper = 1;
        for (std::int64_t i = 0; i < digits; ++i) upper *= 10;
        whole = static_cast<double>(_rng.integer(0, upper - 1));
    } else {
        whole = _rng.integer(BigInt(0), BigInt::pow10(static_cast<std::uint64_t>(digits)) - BigInt(1)).to_double();
    }
    const double fraction = decimals != 0 ? _rng.unit() : 0.0;
    // A double can round the whole part up: 999999999999999999 becomes 10^18, one digit too wide,
    // and format_number brings it back to eighteen nines.
    return _format_number(whole + fraction, desc);
}

std::string ValueFactory::_float_value(const FieldSpec&) {
    // The field is not consulted. The longest text, -10000.0000, has 11 characters, so the buffer
    // has room to spare.
    const double v = _rng.real(-10000, 10000);
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.4f", v);
    return std::string(buf, static_cast<std::size_t>(n));
}

std::optional<std::string> ValueFactory::_date_digits(std::int64_t digits) {
    // The three draws are made before the width is looked at, so a field too short for a date uses
    // them up as well. Days stop at 28, a day that February has in every year.
    const std::int64_t year = _rng.integer(1970, 2030);
    const std::int64_t month = _rng.integer(1, 12);
    const std::int64_t day = _rng.integer(1, 28);
    if (digits >= 8) {
        std::string d = padded(year, 4) + two(month) + two(day);
        // Wider fields get zeros in front: 17 April 2005 in nine digits is 020050417.
        d.insert(0, static_cast<std::size_t>(digits - 8), '0');
        return d;
    }
    // Six or seven digits get a two-digit year, so the same date is 050417.
    if (digits >= 6) return two(year % 100) + two(month) + two(day);
    return std::nullopt;
}

std::optional<std::string> ValueFactory::_time_digits(std::int64_t digits) {
    // Draws first and checks the width afterwards, as _date_digits does. Four or five digits hold
    // hours and minutes; fewer give none.
    const std::int64_t hour = _rng.integer(0, 23);
    const std::int64_t minute = _rng.integer(0, 59);
    const std::int64_t second = _rng.integer(0, 59);
    if (digits >= 6) {
        std::string t = two(hour) + two(minute) + two(second);
        t.insert(0, static_cast<std::size_t>(digits - 6), '0');
        return t;
    }
    if (digits >= 4) return two(hour) + two(minute);
    return std::nullopt;
}

BigInt ValueFactory::_sequential_number(const FieldSpec& desc, std::int64_t row) {
    const std::int64_t width = std::max<std::int64_t>(capped(desc.integer_digits), 1);
    std::int64_t ceiling = 1;
    for (std::int64_t i = 0; i < std::min<std::int64_t>(width, 6); ++i) ceiling *= 10;
    // The start is drawn anew on each call, so the numbers do not run on from one row to the next,
    // and uniqueness is left to value_for. It has at most six digits, which keeps the numbers
    // short in wide fields.
    const std::int64_t start = _rng.integer(1, ceiling - 1);
    const BigInt modulus = BigInt::pow10(static_cast<std::uint64_t>(width));
    // Wraps within the field: a start of 998 and row 5 in three digits give 1003 % 1000 = 3.
    BigInt r = (BigInt(start) + BigInt(row)) % modulus;
    // Brings a negative remainder, possible for a negative row, back into the range 0 to modulus -
    // 1.
    if (r.is_negative()) r += modulus;
    return r;
}

double ValueFactory::_money_amount(const FieldSpec& desc) {
    double ceiling = 0.0;
    if (desc.integer_digits > 0) {
        // The ceiling has at most six nines, so a field of nine digits still gets amounts of no
        // more than 999999.
        std::int64_t c = 1;
        for (std::int64_t i = 0; i < std::min<std::int64_t>(desc.integer_digits, 6); ++i) c *= 10;
        ceiling = static_cast<double>(c - 1);
    }
    // The lower limit of 1.0 keeps the range from being empty. A field without integer digits
    // makes the draw too, but yields 0.
    const double drawn = _rng.real(0, std::max(ceiling, 1.0));
    return ceiling != 0.0 ? std::min(drawn, ceiling) : 0.0;
}

// --- text providers ------------------------------------------------------------

std::string ValueFactory::_text_value(const FieldSpec& desc, std::int64_t row) {
    const NameFacts* facts = _opts.semantic_hints ? &facts_for(desc.name) : nullptr;
    // Tested ahead of the other name rules. A flag field of more than two characters gets no Y or
    // N here and goes on to them.
    if (facts && (facts->rules & kRuleFlag) && desc.size <= 2) return std::string(_rng.pick(kYesNo));
    if (facts) {
        std::optional<std::string> readable = _semantic_text(*facts, desc, row);
        // Readable text is cut to the field, so WILLIAM in five characters becomes WILLI.
        if (readable) return _fit_text(*readable, desc);
    }
    const std::string_view alphabet = desc.category == FieldCategory::ALPHABETIC ? kCapitals : kCapitalsAndDigits;
    // Gives at least one character, even for a size of 0, and at most kMaxRandomText in a long
    // field.
    const std::int64_t length = std::max<std::int64_t>(std::min(desc.size, kMaxRandomText), 1);
    std::string out(static_cast<std::size_t>(length), ' ');
    for (char& c : out) c = alphabet[_rng.choice(alphabet.size())];
    return out;
}

std::optional<std::string> ValueFactory::_semantic_text(const NameFacts& facts, const FieldSpec& desc,
                                                        std::int64_t row) {
    // The first rule that matches wins, so the order below matters: FIRST-NAME gets a first name
    // because kRuleFirst is tested before kRuleName, ZIP-CODE gets a zip and not a code, and
    // EMAIL-ADDRESS gets no street.
    const std::uint32_t r = facts.rules;
    // A timestamp of DB2's text form, where the field has just its size.
    if ((r & kRuleTime) && desc.size == 26 && meets(facts.tokens, {"TS", "TIMESTAMP"})) {
        const std::int64_t year = _rng.integer(1970, 2030);
        const std::int64_t month = _rng.integer(1, 12);
        const std::int64_t day = _rng.integer(1, 28);
        const std::int64_t hour = _rng.integer(0, 23);
        const std::int64_t minute = _rng.integer(0, 59);
        const std::int64_t second = _rng.integer(0, 59);
        const std::int64_t micros = _rng.integer(0, 999999);
        // Twenty digits and six separators make the 26 characters tested above, so _fit_text cuts
        // nothing.
        return padded(year, 4) + "-" + two(month) + "-" + two(day) + "-" + two(hour) + "." + two(minute) + "." +
               two(second) + "." + padded(micros, 6);
    }
    if (r & kRuleEmail) {
        // The draws stand in separate statements because the operands of + have no fixed order of
        // evaluation; in one expression, the cell for a given seed could depend on the compiler.
        std::string first = platform::lower(_rng.pick(kFirstNames));
        const std::string last = platform::lower(_rng.pick(kLastNames));
        const std::string domain = platform::lower(_rng.pick(kDomains));
        return first + "." + last + "@" + domain;
    }
    if (r & kRulePhone) {
        // Gives ten digits without separators. Area and exchange start at 200, so neither begins
        // with 0 or 1, as North American numbers require.
        const std::int64_t area = _rng.integer(200, 989);
        const std::int64_t exchange = _rng.integer(200, 989);
        const std::int64_t line = _rng.integer(0, 9999);
        return padded(area, 3) + padded(exchange, 3) + padded(line, 4);
    }
    if (r & kRuleState) return std::string(_rng.pick(kStates));
    // The padding keeps five characters: 1000 becomes 01000.
    if (r & kRuleZip) return padded(_rng.integer(1000, 99999), 5);
    if (r & kRuleCity) return std::string(_rng.pick(kCities));
    if (r & kRuleStreet) {
        const std::int64_t number = _rng.integer(1, 9999);
        return std::to_string(number) + " " + std::string(_rng.pick(kStreets));
    }
    if (r & kRuleFirst) return std::string(_rng.pick(kFirstNames));
    if (r & kRuleLast) return std::string(_rng.pick(kLastNames));
    if (r & kRuleName) {
        // The first name is drawn in its own statement for the same reason as in the mail address:
        // it fixes the order of the two draws.
        std::string first(_rng.pick(kFirstNames));
        return first + " " + std::string(_rng.pick(kLastNames));
    }
    if (r & kRuleDate) {
        const std::int64_t year = _rng.integer(1970, 2030);
        const std::int64_t month = _rng.integer(1, 12);
        const std::int64_t day = _rng.integer(1, 28);
        // Eight or nine characters hold a date without separators: a cut
        // "2005-04-" would be no date at all.
        if (desc.size == 8 || desc.size == 9) return padded(year, 4) + two(month) + two(day);
        return padded(year, 4) + "-" + two(month) + "-" + two(day);
    }
    if (r & kRuleText) {
        // The three words are drawn independently, so one can come twice.
        std::string words(_rng.pick(kWords));
        for (int i = 0; i < 2; ++i) {
            words += ' ';
            words += _rng.pick(kWords);
        }
        return words;
    }
    if (r & kRuleCode) {
        // Gives one to four letters: a field of ten gets a code of four, and a size of 0 still
        // gets one.
        const std::int64_t n = std::max<std::int64_t>(std::min<std::int64_t>(desc.size, 4), 1);
        std::string code(static_cast<std::size_t>(n), ' ');
        for (char& c : code) c = kCapitals[_rng.choice(kCapitals.size())];
        return code;
    }
    // Builds the value from the name and the row without a draw. CUST-ID of size 8 gives the
    // prefix CUS and a width of 5, so row 0 becomes CUS00001.
    if (r & kRuleId) {
        const std::string_view name = desc.name;
        const std::string_view part = name.substr(0, name.find('-'));
        std::string out(platform::substr_code_points(part, 0, 3));
        // The width counts on a prefix of three characters. With a shorter one, such as ID, the
        // text of a size 8 field ends up with seven.
        const std::int64_t width = std::max<std::int64_t>(desc.size - 3, 1);
        const std::string number = std::to_string(row + 1);
        if (static_cast<std::int64_t>(number.size()) < width) {
            out.reserve(out.size() + static_cast<std::size_t>(width));
            out.append(static_cast<std::size_t>(width) - number.size(), '0');
        }
        out += number;
        return out;
    }
    return std::nullopt;
}

}  // namespace trellan::records
