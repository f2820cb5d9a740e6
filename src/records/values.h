// The synthetic field value factory: the text of one CSV cell for one field
// of a flattened record and one row, drawn from the caller's random source in
// a fixed order, so that one seed reproduces the same data.
//
//     platform::MtRng rng(seed);
//     ValueFactory factory(rng, options);
//     for (row ...) for (const FieldSpec& f : fields) cell = factory.value_for(f, row);
//
// Every value fits its field: texts are cut to the field's size (by code
// point, never padded); numbers are exact decimals clamped to what the
// field's digits hold, written with "." and an optional leading "-" (signed
// fields only), with no leading zeros and no editing symbols. Digit counts
// are read as at most 100 on either side of the point, which every valid
// PICTURE (at most 31 digits) stays below.
//
// Which draws a cell makes, with which arguments and in which order, is part
// of the contract; each method below says what it draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "records/layout.h"
#include "records/options.h"
#include "platform/big_integer.h"
#include "platform/decimal.h"
#include "platform/random.h"

namespace trellan::records {

// --- module constants ----------------------------------------------------------

struct FigurativeConstant {
    std::string_view word;
    std::string_view fill;  // empty: the VALUE clause is ignored
};
// The 13 figurative constant words a VALUE clause may be, with their cells.
extern const std::array<FigurativeConstant, 13> kFigurativeConstants;

// The most characters of random filler text.
inline constexpr std::int64_t kMaxRandomText = 32;
// The most digits read on either side of the point.
inline constexpr std::int64_t kMaxFieldDigits = 100;

extern const std::array<std::string_view, 20> kFirstNames;
extern const std::array<std::string_view, 20> kLastNames;
extern const std::array<std::string_view, 16> kCities;
extern const std::array<std::string_view, 23> kStates;
extern const std::array<std::string_view, 10> kStreets;
extern const std::array<std::string_view, 14> kWords;
// Names reserved for examples, so that no address reaches a real mail domain.
extern const std::array<std::string_view, 3> kDomains;

// Token families of field names (whole upper-case tokens).
extern const std::array<std::string_view, 14> kMoneyTokens;
extern const std::array<std::string_view, 6> kCountTokens;
extern const std::array<std::string_view, 6> kIdTokens;
extern const std::array<std::string_view, 4> kDateTokens;
extern const std::array<std::string_view, 4> kTimeTokens;
extern const std::array<std::string_view, 4> kRateTokens;
extern const std::array<std::string_view, 6> kFlagTokens;

// True for a declared value that a text cell cannot show (HIGH-VALUES,
// LOW-VALUES, NULL, also after ALL): the field is then drawn as if it had
// no VALUE.
bool has_no_text_form(std::string_view value);
// The VARCHAR pairs among `fields`, as DCLGEN writes a host variable: a
// level-49 binary length of four digits directly followed by a level-49
// text. Each pair as (length position, text position).
std::vector<std::pair<std::size_t, std::size_t>> varchar_pairs(std::span<const FieldSpec> fields);
// Sets each pair's length cell of `row` to the length of its text cell
// without trailing blanks (in characters, at most the text's size). A pair
// whose length cell `keep` says is fixed is left as it is.
void fit_varchar_lengths(std::span<const FieldSpec> fields, const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
                         std::vector<std::string>& row, const std::function<bool(const FieldSpec&)>& keep = {});
// The note the description of a field carries when one of its declared
// values has no text form; none otherwise.
std::optional<std::string> drawn_value_note(const FieldSpec& desc);

// The tokens of a field name: upper-cased, split at every run of "-" and "_",
// empty pieces dropped. WS-CUST_ID gives CUST, ID and WS.
std::set<std::string> _name_tokens(std::string_view name);

// A field name's tokens and the rules they select, worked out once per name.
struct NameFacts {
    std::set<std::string> tokens;
    std::uint32_t rules = 0;  // bits of NameRule
};

// The name tests of the providers; a bit is set in NameFacts::rules when the
// tokens pass the test.
enum NameRule : std::uint32_t {
    kRuleDate = 1u << 0,     // meets the date tokens
    kRuleTime = 1u << 1,     // meets the time tokens
    kRuleId = 1u << 2,       // meets the identifier tokens
    kRuleMoney = 1u << 3,    // meets the money tokens
    kRuleCount = 1u << 4,    // meets the count tokens
    kRuleRate = 1u << 5,     // meets the rate tokens
    kRuleFlag = 1u << 6,     // meets the flag tokens
    kRuleEmail = 1u << 7,    // EMAIL, MAIL
    kRulePhone = 1u << 8,    // PHONE, TEL, MOBILE, FAX
    kRuleState = 1u << 9,    // STATE or ST
    kRuleZip = 1u << 10,     // ZIP, POSTAL, POSTCODE
    kRuleCity = 1u << 11,    // CITY
    kRuleStreet = 1u << 12,  // STREET, ADDR, ADDRESS
    kRuleFirst = 1u << 13,   // FIRST, FNAME, GIVEN
    kRuleLast = 1u << 14,    // LAST, LNAME, SURNAME, FAMILY
    kRuleName = 1u << 15,    // NAME
    kRuleText = 1u << 16,    // DESC, DESCRIPTION, TEXT, COMMENT, NOTE, MEMO
    kRuleCode = 1u << 17,    // CODE, CD, TYPE
};
NameFacts name_facts(std::string_view name);

// --- the factory ---------------------------------------------------------------

class ValueFactory {
public:
    // Both stay owned by the caller and must outlive the factory. Draws nothing.
    ValueFactory(platform::Rng& rng, const DataGeneratorOptions& opts);

    // The cell of `desc` in row `row` (from 0); "" is a blank cell.
    //  1. blank_rate not 0: one unit draw; below blank_rate gives "" (nothing
    //     further drawn or recorded).
    //  2. Columns whose name, or else header, upper-cased, is among the
    //     unique fields get a value not returned before for that column: up
    //     to 32 candidates of _make, then the fallback _sequential.
    //  3. Any other column: one _make.
    std::string value_for(const FieldSpec& desc, std::int64_t row);

    // A value chosen elsewhere fitted to the field as a declared literal of
    // that value would be (_fit_domain_value of its text form). Draws
    // nothing and reads no option.
    std::string render(const FieldSpec& desc, std::string_view value) const;
    std::string render(const FieldSpec& desc, const platform::Decimal& value) const;
    std::string render(const FieldSpec& desc, const platform::BigInt& value) const;
    std::string render(const FieldSpec& desc, double value) const;
    template <std::integral T>
    std::string render(const FieldSpec& desc, T value) const {
        return render(desc, platform::BigInt(value));
    }

    // --- the steps, open for tests ---

    // One candidate: a level-88 value (one choice), the VALUE clause (no
    // draw), else the provider of the field's category.
    std::string _make(const FieldSpec& desc, std::int64_t row);
    // The column's next fallback value: its count modulo 10^width through
    // _format_number for numbers, the name's first four characters and the
    // count for texts.
    std::string _sequential(const FieldSpec& desc);

    // The first `size` characters of value (all of it when size <= 0).
    std::string _fit_text(std::string_view value, const FieldSpec& desc) const;
    // A number within the field's digits and sign. With the random sign
    // allowed, a signed field with a positive value above zero after
    // clamping makes one unit draw and turns negative below 0.25; nothing
    // else draws.
    std::string _format_number(const platform::Decimal& value, const FieldSpec& desc, bool allow_random_sign = true);
    std::string _format_number(const platform::BigInt& value, const FieldSpec& desc, bool allow_random_sign = true);
    std::string _format_number(double value, const FieldSpec& desc, bool allow_random_sign = true);
    // A declared value: as a number for numeric categories (never a random
    // sign), as text otherwise or when it is no finite number.
    std::string _fit_domain_value(std::string_view value, const FieldSpec& desc) const;
    // The constant cell of the VALUE clause, or none when it is to be ignored
    // (absent, blank, or a value with no text form).
    std::optional<std::string> _from_value_clause(const FieldSpec& desc) const;
    // The cell of one declared value (VALUE literal or level-88 value):
    // ZERO, SPACE and QUOTE fill a text field (ZERO is 0 on a number), ALL
    // repeats its literal to the field's length, a hexadecimal literal
    // stands for its bytes in code page 037, a numeric literal may use a
    // decimal comma; none for a value with no text form. `in_quotes`: a
    // literal still in its quotes (a VALUE clause; level-88 values have none).
    std::optional<std::string> declared_cell(std::string_view value, const FieldSpec& desc, bool in_quotes) const;

    // Numeric providers: the first name family that yields a value picks it
    // (date, time, identifier, money, count, rate), else a random magnitude.
    std::string _numeric_value(const FieldSpec& desc, std::int64_t row);
    // real(-10000, 10000) with exactly four decimals ("%.4f").
    std::string _float_value(const FieldSpec& desc);
    // Three draws each (year, month, day / hour, minute, second), made before
    // the width is looked at; none when no form fits the width.
    std::optional<std::string> _date_digits(std::int64_t digits);
    std::optional<std::string> _time_digits(std::int64_t digits);
    // integer(1, 10^min(width, 6) - 1) + row, modulo 10^width.
    platform::BigInt _sequential_number(const FieldSpec& desc, std::int64_t row);
    // real(0, max(ceiling, 1)), at most the ceiling; 0 without integer digits.
    double _money_amount(const FieldSpec& desc);

    // Text providers: a Y/N flag, a readable value by name, else random
    // capitals (and digits unless alphabetic), at most 32.
    std::string _text_value(const FieldSpec& desc, std::int64_t row);
    // The readable value of the first rule the name meets, or none (with no
    // draw).
    std::optional<std::string> _semantic_text(const NameFacts& facts, const FieldSpec& desc, std::int64_t row);

private:
    // _format_number; the random sign is drawn from `sign_rng` when it is set.
    std::string format_number(const platform::Decimal& value, const FieldSpec& desc, platform::Rng* sign_rng) const;
    // The facts of a name, cached per factory.
    const NameFacts& facts_for(const std::string& name);
    bool is_unique(const FieldSpec& desc) const;

    platform::Rng& _rng;
    const DataGeneratorOptions& _opts;
    std::unordered_set<std::string> _unique;
    std::unordered_map<std::string, std::unordered_set<std::string>> _used;
    std::unordered_map<std::string, std::int64_t> _counters;
    std::unordered_map<std::string, NameFacts> names_;
};

}  // namespace trellan::records
