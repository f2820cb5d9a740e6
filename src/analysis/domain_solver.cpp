/*
 * Finds one concrete value for a record field that meets a list of constraints, or says why it
 * could not. The field and the constraints select a level-88, numeric or text domain; the
 * constraints then narrow it in the order given, and the first one that empties it or does not fit
 * it ends the search. What is left picks a witness, which is rendered as the field would hold it
 * and checked once more, since rendering can alter the value. Numeric work is done in whole grid
 * units, value * 10^decimals, to stay exact.
 */
#include "analysis/domain_solver.h"

#include <algorithm>
#include <utility>

#include "platform/big_integer.h"
#include "platform/random.h"
#include "platform/text.h"
#include "records/options.h"
#include "records/values.h"

namespace trellan::analysis {

using platform::BigInt;
using platform::Decimal;
using platform::DecimalContext;
using platform::DecimalRounding;
using records::FieldCategory;

namespace {

constexpr std::int64_t kPrecision = 80;

bool is_number_category(FieldCategory c) {
    return c == FieldCategory::NUMERIC || c == FieldCategory::NUMERIC_EDITED || c == FieldCategory::FLOAT;
}

bool has_values(const ConstraintTerms& c) { return c.values != nullptr && !c.values->empty(); }

// The figurative name of a constraint, upper-cased ("" without values).
std::string figurative_name(const ConstraintTerms& c) {
    return has_values(c) ? platform::upper(c.values->front()) : std::string();
}

bool is_zero_figurative(std::string_view name) { return name == "ZERO" || name == "ZEROS" || name == "ZEROES"; }

bool is_relational(std::string_view op) {
    return op == "eq" || op == "ne" || op == "lt" || op == "le" || op == "gt" || op == "ge";
}

// A key equal for numerically equal values: trailing zeros of the
// coefficient moved into the exponent. Linear in the literal's digits.
std::string value_key(const Decimal& d) {
    // Zero has no last nonzero digit to stop at, so it gets a fixed key whatever its sign or
    // exponent. Other values normalize: 1.50 is 150 with exponent -2, loses one zero and becomes
    // 15E-1, the same key as 1.5.
    if (d.is_zero()) return "0";
    BigInt coefficient = d.coefficient();
    const std::uint64_t zeros = coefficient.remove_factor(10);
    std::string key = d.is_negative() ? "-" : "";
    coefficient.append_to(key);
    key += 'E';
    key += std::to_string(d.exponent() + static_cast<std::int64_t>(zeros));
    return key;
}

// The grid units (value * 10^decimals) of a value on the grid; none off it.
std::optional<BigInt> grid_units(const Decimal& value, std::int64_t decimals) {
    const Decimal scaled = value.scaleb(decimals);
    // With 2 decimals 1.25 becomes 125 units; with 1 decimal it scales to 12.5, which lies between
    // two grid points and gives none.
    if (!scaled.is_integral()) return std::nullopt;
    const Decimal whole = scaled.to_integral(DecimalRounding::kDown);
    // A positive exponent left after scaling is multiplied out, so 1E2 with 0 decimals yields 100
    // units and not 1.
    BigInt units = whole.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(std::max<std::int64_t>(0, whole.exponent())));
    if (whole.is_negative()) units = -units;
    return units;
}

// Whole units of value * 10^decimals, rounded as asked.
BigInt rounded_units(const Decimal& value, std::int64_t decimals, DecimalRounding rounding) {
    const Decimal scaled = value.scaleb(decimals);
    // For 12.345 and 2 decimals the scaled value is 1234.5, giving 1235 with kCeiling and 1234
    // with kFloor further down. Zero is kept out of the shortcut because it must round to 0 in
    // both directions.
    if (!scaled.is_zero() && scaled.adjusted() < 0) {
        // Below one unit in magnitude: 0 or one unit, without dividing out a
        // long power of ten.
        if (rounding == DecimalRounding::kCeiling) return scaled.is_negative() ? BigInt(0) : BigInt(1);
        if (rounding == DecimalRounding::kFloor) return scaled.is_negative() ? BigInt(-1) : BigInt(0);
    }
    const Decimal whole = scaled.to_integral(rounding);
    BigInt units = whole.coefficient() * BigInt::pow10(static_cast<std::uint64_t>(std::max<std::int64_t>(0, whole.exponent())));
    if (whole.is_negative()) units = -units;
    return units;
}

Decimal from_units(const BigInt& units, std::int64_t decimals) {
    return Decimal::from_parts(units.is_negative(), units.abs(), -decimals);
}

ApplyResult non_empty_if(bool b) { return b ? ApplyResult::kNonEmpty : ApplyResult::kEmpty; }

bool numeric_non_empty(const NumericDomain& d) { return d.lo <= d.hi; }

// The domain emptied for good (lo above hi).
void empty_numeric(NumericDomain& d) {
    // Moving lo one grid step above hi makes lo > hi, the state that both numeric_non_empty and
    // pick read as empty.
    DecimalContext ctx(kPrecision);
    d.lo = ctx.add(d.hi, _epsilon(d.decimals));
}

}  // namespace

// --- numeric domain ----------------------------------------------------------------

bool NumericDomain::is_excluded(const Decimal& value) const { return excluded.count(value_key(value)) != 0; }

void NumericDomain::exclude(const Decimal& value) { excluded.emplace(value_key(value), value); }

std::optional<std::string> NumericDomain::pick() const {
    if (lo > hi) return std::nullopt;
    // The bounds are rounded inward, so bounds that lie off the grid cannot yield a candidate
    // outside the interval. If lo and hi are both 1.5 with 0 decimals, this gives 2 and 1, and
    // there is nothing to pick.
    const BigInt lo_units = rounded_units(lo, decimals, DecimalRounding::kCeiling);
    const BigInt hi_units = rounded_units(hi, decimals, DecimalRounding::kFloor);
    if (lo_units > hi_units) return std::nullopt;
    // Only exclusions inside the interval are scaled, so a far-off literal
    // never becomes a long number.
    std::unordered_set<std::string> excluded_units;
    for (const auto& [key, value] : excluded) {
        if (value < lo || value > hi) continue;
        // An excluded value off the grid can match no candidate, so it is dropped here.
        if (std::optional<BigInt> units = grid_units(value, decimals)) excluded_units.insert(units->to_string());
    }
    BigInt sum = lo_units + hi_units;
    BigInt mid = sum / BigInt(2);  // truncates toward zero
    // Turns the truncation into a floor for negative sums: bounds -3 and 0 give a sum of -3, a
    // quotient of -1 and a mid of -2. Bounds 0 and 999 give 499, which is 4.99 with 2 decimals.
    if (sum.is_negative() && sum.is_odd()) mid -= BigInt(1);
    // mid, mid+1 .. hi, then lo .. mid-1; stops at the first free one, so at
    // most |excluded_units| + 1 candidates are visited.
    auto free_from = [&](BigInt from, const BigInt& to) -> std::optional<BigInt> {
        for (BigInt u = std::move(from); u <= to; ++u)
            if (excluded_units.count(u.to_string()) == 0) return u;
        return std::nullopt;
    };
    std::optional<BigInt> chosen = free_from(mid, hi_units);
    // When mid equals lo_units this range is empty and the loop body does not run.
    if (!chosen) chosen = free_from(lo_units, mid - BigInt(1));
    if (!chosen) return std::nullopt;
    return from_units(*chosen, decimals).to_sci_string();
}

// The distance between neighbouring grid values: 0.01 for 2 decimals, 1 for none.
Decimal _epsilon(std::int64_t decimals) {
    return decimals > 0 ? Decimal::from_parts(false, BigInt(1), -decimals) : Decimal::from_int(1);
}

NumericDomain _initial_numeric_domain(const records::FieldSpec& layout_field) {
    const std::int64_t digits = std::max<std::int64_t>(0, layout_field.integer_digits);
    const std::int64_t decimals = std::max<std::int64_t>(0, layout_field.decimal_digits);
    // digits nines, a point, decimals nines: 10^(digits+decimals) - 1 units.
    const BigInt units = BigInt::pow10(static_cast<std::uint64_t>(digits + decimals)) - BigInt(1);
    // With 3 integer and 2 decimal digits the units are 99999 and the ceiling is 999.99. A signed
    // field then starts at -999.99, an unsigned one at 0.00.
    const Decimal ceiling = Decimal::from_parts(false, units, -decimals);
    NumericDomain d{layout_field.is_signed ? ceiling.copy_negate() : Decimal::from_parts(false, BigInt(0), -decimals), ceiling,
                    decimals};
    // A field with no digits at all has a ceiling of zero; reusing it keeps lo from becoming a
    // negated zero.
    if (layout_field.is_signed && units.is_zero()) d.lo = ceiling;
    return d;
}

// Narrows the interval or records an exclusion, and tells the caller whether anything can be left.
// Orderings and equality move lo and hi, "ne" goes into the excluded set, and a figurative zero is
// restated as a comparison with "0". kNonEmpty is not a promise of a witness: the remaining grid
// values may still be excluded one by one, which pick finds out.
ApplyResult _apply_numeric(NumericDomain& domain, const ConstraintTerms& c) {
    if (c.op == "figurative") {
        const std::string name = figurative_name(c);
        if (!is_zero_figurative(name)) {
            // Not equal to SPACE and the like only forbids; an equality
            // with them names no number.
            return c.negated ? non_empty_if(numeric_non_empty(domain)) : ApplyResult::kUnsupported;
        }
        // Static because ConstraintTerms refers to its values through a pointer, which has to stay
        // valid during the nested call.
        static const std::vector<std::string> kZero{"0"};
        return _apply_numeric(domain, ConstraintTerms{c.negated ? "ne" : "eq", &kZero, c.origin, false});
    }
    // Each value of a numeric domain is a number already, so the test narrows nothing; its
    // negation falls through to kUnsupported.
    if (c.op == "class_numeric" && !c.negated) return non_empty_if(numeric_non_empty(domain));
    if (!is_relational(c.op)) return ApplyResult::kUnsupported;
    std::optional<Decimal> parsed;
    if (has_values(c)) parsed = Decimal::parse(c.values->front());
    if (!parsed || !parsed->is_finite()) {
        // An unusable literal: "not equal" still only forbids.
        return c.op == "ne" ? non_empty_if(numeric_non_empty(domain)) : ApplyResult::kUnsupported;
    }
    const Decimal& value = *parsed;
    if (c.op == "eq") {
        if (value < domain.lo || value > domain.hi || domain.is_excluded(value)) return ApplyResult::kEmpty;
        domain.lo = value;
        domain.hi = value;
        // The value was just found not to be excluded and the interval is now that single point,
        // so older exclusions have no effect any more.
        domain.excluded.clear();
        return ApplyResult::kNonEmpty;
    }
    if (c.op == "ne") {
        domain.exclude(value);
        // Only an interval shrunk to one point is checked against the exclusions. For 0 to 1
        // without decimals, "ne 0" and "ne 1" both report kNonEmpty, and pick then returns none.
        return non_empty_if(domain.lo < domain.hi || !domain.is_excluded(domain.lo));
    }
    if (!numeric_non_empty(domain)) return ApplyResult::kEmpty;
    if (c.op == "ge") {
        if (value > domain.lo) domain.lo = value;
    } else if (c.op == "le") {
        if (value < domain.hi) domain.hi = value;
    } else if (c.op == "gt") {
        // The smallest grid value strictly above the literal; worked out
        // only for a literal inside the interval.
        if (value >= domain.hi) {
            empty_numeric(domain);
        } else if (value >= domain.lo) {
            // Floor plus one works on and off the grid: with 2 decimals, both 5 and 5.005 floor to
            // 500 units and give 5.01.
            const Decimal next = from_units(rounded_units(value, domain.decimals, DecimalRounding::kFloor) + BigInt(1),
                                            domain.decimals);
            if (next > domain.lo) domain.lo = next;
        }
    } else {  // lt
        if (value <= domain.lo) {
            empty_numeric(domain);
        } else if (value <= domain.hi) {
            // The mirror image, ceiling minus one: with 2 decimals, 5 gives 499 units, so hi
            // becomes 4.99.
            const Decimal prev = from_units(
                rounded_units(value, domain.decimals, DecimalRounding::kCeiling) - BigInt(1), domain.decimals);
            if (prev < domain.hi) domain.hi = prev;
        }
    }
    return non_empty_if(numeric_non_empty(domain));
}

// Compares by value, so a different spelling of the same number passes. Text that does not parse
// as a number cannot be compared with the bounds and is accepted.
bool _rendered_numeric_ok(std::string_view rendered, const NumericDomain& domain) {
    const std::optional<Decimal> number = Decimal::parse(rendered);
    if (!number) return true;
    if (number->is_nan()) return true;
    if (domain.is_excluded(*number)) return false;
    return domain.lo <= *number && *number <= domain.hi;
}

// --- text domain -------------------------------------------------------------------

std::unordered_set<std::string> _text_values(const ConstraintTerms& c) {
    if (c.op == "figurative") {
        if (!has_values(c)) return {std::string()};
        const std::string name = platform::upper(c.values->front());
        // The text a generated cell holds for the constant.
        for (const records::FigurativeConstant& f : records::kFigurativeConstants)
            if (f.word == name) return {std::string(f.fill)};
        return {std::string()};
    }
    if (c.values == nullptr) return {};
    return std::unordered_set<std::string>(c.values->begin(), c.values->end());
}

// Equality and set membership intersect the allowed set; their negations add to the forbidden set.
// An unset allowed means that no constraint has listed values yet, which differs from an empty
// one, where no value is left. Orderings and class tests are unsupported on text.
ApplyResult _apply_text(TextDomain& domain, const ConstraintTerms& c) {
    const bool figurative = c.op == "figurative";
    if (c.op == "eq" || c.op == "in_set" || (figurative && !c.negated)) {
        if (figurative) {
            // Only constants whose stand-in is the value itself can be pinned.
            const std::string name = figurative_name(c);
            const bool no_text_form = name == "LOW-VALUE" || name == "LOW-VALUES" || name == "HIGH-VALUE" ||
                                      name == "HIGH-VALUES" || name == "NULL" || name == "NULLS";
            const bool one_char = name == "ZERO" || name == "ZEROS" || name == "ZEROES" || name == "QUOTE" ||
                                  name == "QUOTES";
            if (no_text_form || (one_char && domain.size > 1)) return ApplyResult::kUnsupported;
        }
        std::unordered_set<std::string> values = _text_values(c);
        // The forbidden set is not consulted here: after "ne A", an "eq A" still returns
        // kNonEmpty, and pick is what rejects the value.
        if (!domain.allowed) {
            domain.allowed = std::move(values);
        } else {
            std::unordered_set<std::string> kept;
            for (const std::string& v : *domain.allowed)
                if (values.count(v) != 0) kept.insert(v);
            domain.allowed = std::move(kept);
        }
        return non_empty_if(!domain.allowed->empty());
    }
    if (c.op == "ne" || c.op == "not_in_set" || (figurative && c.negated)) {
        for (const std::string& v : _text_values(c)) domain.forbidden.insert(v);
        if (!domain.allowed) return ApplyResult::kNonEmpty;
        // erase returns the next iterator, so the loop must not advance a second time after
        // removing an element.
        for (auto it = domain.allowed->begin(); it != domain.allowed->end();)
            it = domain.forbidden.count(*it) != 0 ? domain.allowed->erase(it) : std::next(it);
        return non_empty_if(!domain.allowed->empty());
    }
    return ApplyResult::kUnsupported;
}

std::optional<std::string> TextDomain::pick() const {
    if (allowed) {
        std::optional<std::string> best;
        // The set has no fixed iteration order; taking the smallest permitted string makes the
        // result repeatable.
        for (const std::string& v : *allowed)
            if (forbidden.count(v) == 0 && (!best || v < *best)) best = v;
        return best;
    }
    // The candidate is one letter repeated, between 1 and 8 times: a field of size 3 tries three
    // copies, one of size 20 tries eight. If each candidate letter's string is forbidden, there is
    // no witness.
    const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(1, std::min<std::int64_t>(size, 8)));
    for (char letter : kTextCandidateLetters) {
        std::string candidate(n, letter);
        if (forbidden.count(candidate) == 0) return candidate;
    }
    return std::nullopt;
}

// --- level-88 domain ---------------------------------------------------------------

ApplyResult _apply_enum(EnumDomain& domain, const ConstraintTerms& c) {
    const bool keep = c.op == "in_set" || c.op == "eq";
    const bool drop = c.op == "not_in_set" || c.op == "ne";
    if (!keep && !drop) return ApplyResult::kUnsupported;
    std::unordered_set<std::string> named;
    if (c.values != nullptr)
        for (const std::string& v : *c.values) named.insert(platform::upper(v));
    std::vector<std::string> left;
    // One test serves both directions: with keep set the named values stay, otherwise the unnamed
    // ones do. Case is ignored, and the survivors hold their order, on which pick relies when it
    // takes the front.
    for (std::string& v : domain.values)
        if ((named.count(platform::upper(v)) != 0) == keep) left.push_back(std::move(v));
    domain.values = std::move(left);
    return non_empty_if(!domain.values.empty());
}

std::optional<std::string> EnumDomain::pick() const {
    if (values.empty()) return std::nullopt;
    return values.front();
}

// --- entry -------------------------------------------------------------------------

ApplyResult _apply(Domain& domain, const ConstraintTerms& c) {
    if (auto* e = std::get_if<EnumDomain>(&domain)) return _apply_enum(*e, c);
    if (auto* n = std::get_if<NumericDomain>(&domain)) return _apply_numeric(*n, c);
    return _apply_text(std::get<TextDomain>(domain), c);
}

namespace {

std::string_view domain_kind(const Domain& domain) {
    if (std::holds_alternative<EnumDomain>(domain)) return "level-88";
    if (std::holds_alternative<NumericDomain>(domain)) return "numeric";
    return "text";
}

// Rendering cut the witness to something else than the witness with its
// trailing blanks dropped.
bool cut_changes_value(std::string_view witness, std::string_view rendered) {
    // A rendering longer than the witness, such as a padded one, also fails this comparison, so
    // the substr below stays within range. "ABCD" cut to "ABC" drops "D" and counts as a change;
    // "ABC " cut to "ABC" does not.
    if (witness.substr(0, rendered.size()) != rendered) return false;  // reformatted, not cut
    const std::string_view dropped = witness.substr(rendered.size());
    return dropped.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

SolveResult solve(const records::FieldSpec& layout_field, const std::vector<ConstraintTerms>& constraints) {
    Domain domain = TextDomain{std::nullopt, {}, std::max<std::int64_t>(1, layout_field.size)};
    // A set constraint anywhere in the list decides the domain before the field's category is
    // looked at. A numeric field with an "in_set" therefore works on its condition values, and a
    // "gt" beside it is reported as unsupported.
    const bool level88 = std::any_of(constraints.begin(), constraints.end(), [](const ConstraintTerms& c) {
        return c.op == "in_set" || c.op == "not_in_set";
    });
    if (level88)
        domain = EnumDomain{layout_field.condition_values};
    else if (is_number_category(layout_field.category))
        domain = _initial_numeric_domain(layout_field);
    for (const ConstraintTerms& c : constraints) {
        const ApplyResult r = _apply(domain, c);
        if (r == ApplyResult::kUnsupported) {
            return Unsatisfiable{"unsupported " + std::string(c.op) + " on " + std::string(domain_kind(domain)) +
                                 " domain from " + std::string(c.origin)};
        }
        if (r == ApplyResult::kEmpty)
            return Unsatisfiable{"empty domain after applying " + std::string(c.op) + " from " + std::string(c.origin)};
    }
    const std::optional<std::string> witness = std::visit([](const auto& d) { return d.pick(); }, domain);
    if (!witness) return Unsatisfiable{"no witness available in domain"};
    // The fixed seed keeps the random source the same from call to call.
    platform::MtRng rng(0);
    const records::DataGeneratorOptions options;
    const records::ValueFactory factory(rng, options);
    std::string rendered = factory.render(layout_field, std::string_view(*witness));
    const auto* numeric = std::get_if<NumericDomain>(&domain);
    // A numeric result is checked against the narrowed interval and exclusions, while text and
    // level-88 results are checked for lost characters.
    const bool violates = numeric != nullptr ? !_rendered_numeric_ok(rendered, *numeric)
                                             : cut_changes_value(*witness, rendered);
    if (violates) return Unsatisfiable{"rendered witness '" + rendered + "' violates the constraint set"};
    return Witness{std::move(rendered)};
}

}  // namespace trellan::analysis
