// Domain solver: one concrete value for one field that meets every
// condition a branch arm places on it, rendered through the field's
// PICTURE, or the reason why no such value exists.
//
//     SolveResult r = solve(field.description(), constraints);
//     if (const Witness* w = std::get_if<Witness>(&r)) ... w->value ...
//     else ... std::get<Unsatisfiable>(r).reason ...
//
// Three domains: a numeric interval on the field's decimal grid with a set
// of excluded values (exact decimals, 80 digits), a text allow/deny set, and
// the list of the field's level-88 values. A constraint a domain cannot
// model (an ordering test on text, a class test, a figurative constant with
// no exact stand-in, a literal that is no number) makes the set
// unsatisfiable with the reason "unsupported OP on KIND domain from ORIGIN",
// so a witness never claims a condition it does not meet. A witness that
// rendering cuts (anything but trailing blanks dropped) or moves outside
// the numeric domain is refused too.
//
// Picking is deterministic and never enumerates the interval: it visits at
// most one candidate more than there are exclusions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/decimal.h"
#include "records/layout.h"

namespace trellan::analysis {

// A value already rendered through the field's PICTURE.
struct Witness {
    std::string value;
    bool operator==(const Witness&) const = default;
};

// No value meets the constraint set as modelled.
struct Unsatisfiable {
    std::string reason;
    bool operator==(const Unsatisfiable&) const = default;
};

using SolveResult = std::variant<Witness, Unsatisfiable>;

// What the solver reads of one constraint; the values stay owned by it.
struct ConstraintTerms {
    std::string_view op;
    const std::vector<std::string>* values = nullptr;  // null: no values
    std::string_view origin;
    bool negated = false;
};

// The answer of one narrowing step.
enum class ApplyResult { kNonEmpty, kEmpty, kUnsupported };

// Exact decimal interval lo..hi on the grid of `decimals` places, with
// single excluded values (compared by value: 4 and 4.00 are one).
struct NumericDomain {
    platform::Decimal lo;
    platform::Decimal hi;
    std::int64_t decimals = 0;
    // Normalised text of the value -> the value.
    std::unordered_map<std::string, platform::Decimal> excluded{};

    bool is_excluded(const platform::Decimal& value) const;
    void exclude(const platform::Decimal& value);
    // The witness in to-scientific-string form; none when no grid value is left.
    std::optional<std::string> pick() const;
};

// Allowed texts (none: any text), forbidden texts, the field's size.
struct TextDomain {
    std::optional<std::unordered_set<std::string>> allowed;
    std::unordered_set<std::string> forbidden;
    std::int64_t size = 1;

    std::optional<std::string> pick() const;
};

// The level-88 values still possible, in declaration order, duplicates kept.
struct EnumDomain {
    std::vector<std::string> values;

    std::optional<std::string> pick() const;
};

using Domain = std::variant<EnumDomain, NumericDomain, TextDomain>;

// The witness for `layout_field` under `constraints` (applied in order), or why
// there is none. Draws nothing: equal arguments give equal results.
SolveResult solve(const records::FieldSpec& layout_field, const std::vector<ConstraintTerms>& constraints);

// Any record with `op`, `values`, `origin` and `negated`.
template <class Constraint>
SolveResult solve(const records::FieldSpec& layout_field, const std::vector<Constraint>& constraints) {
    std::vector<ConstraintTerms> terms;
    terms.reserve(constraints.size());
    for (const Constraint& c : constraints) terms.push_back(ConstraintTerms{c.op, &c.values, c.origin, c.negated});
    return solve(layout_field, terms);
}

// --- the steps, open for tests -----------------------------------------------------

// Level-88, then numeric, then text.
ApplyResult _apply(Domain& domain, const ConstraintTerms& c);
ApplyResult _apply_numeric(NumericDomain& domain, const ConstraintTerms& c);
ApplyResult _apply_text(TextDomain& domain, const ConstraintTerms& c);
ApplyResult _apply_enum(EnumDomain& domain, const ConstraintTerms& c);

// 0 .. the PICTURE maximum (negated below for a signed field).
NumericDomain _initial_numeric_domain(const records::FieldSpec& layout_field);
// One grid unit: 10^-decimals.
platform::Decimal _epsilon(std::int64_t decimals);
// The rendered text reads as a number inside the domain and not excluded
// (a text that is no number passes).
bool _rendered_numeric_ok(std::string_view rendered, const NumericDomain& domain);
// The texts a constraint names: the figurative stand-in, or the values.
std::unordered_set<std::string> _text_values(const ConstraintTerms& c);

// The 11 letters an unrestricted text domain tries, in order.
inline constexpr std::string_view kTextCandidateLetters = "XYZABCDEFGH";

}  // namespace trellan::analysis
