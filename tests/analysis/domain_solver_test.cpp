/*
 * Pins down how a field layout plus a list of constraints is turned into one witness value or a
 * reason why there is none. Helpers build small field specs and constraints; the tests then either
 * drive a numeric, text or level-88 domain directly through its apply and pick steps, or call
 * solve and compare its result as a short string. Constraints are applied in list order, and
 * several expectations depend on that order because the reason names the constraint that failed.
 * Domains are changed in place by each apply call, so checks that share one domain build on each
 * other.
 */
#include "analysis/domain_solver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace trellan::analysis {
namespace {

using records::FieldCategory;
using records::FieldSpec;

// An aggregate filled by position, so the field order is part of every table row below. The
// default origin is what shows up as "from o" in expected reasons; rows that care which constraint
// is blamed pass their own.
struct C {
    std::string op;
    std::vector<std::string> values;
    std::string origin = "o";
    bool negated = false;
};

// The size is the count of digit positions only: a sign adds nothing to it, so numeric(3, 2) and
// its signed form both have size 5.
FieldSpec numeric(std::int64_t digits, std::int64_t decimals, bool is_signed = false) {
    FieldSpec f;
    f.name = "N";
    f.path = {"REC", "N"};
    f.category = FieldCategory::NUMERIC;
    f.integer_digits = digits;
    f.decimal_digits = decimals;
    f.is_signed = is_signed;
    f.size = digits + decimals;
    return f;
}

// With condition values the field can also be solved as a level-88 list, but only the presence of
// a set constraint makes solve do so.
FieldSpec text(std::int64_t size, std::vector<std::string> condition_values = {}) {
    FieldSpec f;
    f.name = "T";
    f.path = {"REC", "T"};
    f.category = FieldCategory::ALPHANUMERIC;
    f.size = size;
    f.condition_values = std::move(condition_values);
    return f;
}

// The result points at the values vector inside the argument instead of owning one, so the
// constraint must outlive it. Passing a temporary works in the calls below because it lives until
// the end of the full expression.
ConstraintTerms terms(const C& c) { return ConstraintTerms{c.op, &c.values, c.origin, c.negated}; }

// Flattens both outcomes into one comparable string. A bare "W:" is a witness that is the empty
// string, not a missing one.
std::string show(const SolveResult& r) {
    if (const auto* w = std::get_if<Witness>(&r)) return "W:" + w->value;
    return "U:" + std::get<Unsatisfiable>(r).reason;
}

// Skips solve and its check of the rendered value, so the table sees the raw numeric domain. Two
// different failures collapse into nullopt: a constraint that does not leave the domain non-empty,
// and a pick that finds nothing.
std::optional<std::string> numeric_pick(const FieldSpec& layout_field, const std::vector<C>& cs) {
    NumericDomain d = _initial_numeric_domain(layout_field);
    for (const C& c : cs)
        if (_apply_numeric(d, terms(c)) != ApplyResult::kNonEmpty) return std::nullopt;
    return d.pick();
}

// --- numeric domain ----------------------------------------------------------------

TEST(DomainSolverNumeric, PickTable) {
    struct Row {
        FieldSpec layout_field;
        std::vector<C> constraints;
        std::optional<std::string> witness;
    };
    // The pick starts at the middle grid step, rounded down, and moves upward past exclusions. One
    // unsigned digit spans 0..9, giving 4, or 5 once 4 is excluded; -9..0 has its middle at -4.5
    // and gives -5. Values are compared by number, so excluding 4.00 removes 4. A value between
    // grid steps makes eq fail but leaves ne without effect: with one decimal, 4.55 cannot be met
    // and excluding 4.95 still gives 4.9. The witness keeps the field's scale, hence 0.00 for two
    // decimals.
    const std::vector<Row> rows = {
        {numeric(1, 0), {}, "4"},
        {numeric(1, 0), {{"ne", {"4"}}}, "5"},
        {numeric(1, 0), {{"ge", {"8"}}, {"ne", {"8"}}}, "9"},
        {numeric(1, 0), {{"ge", {"8"}}, {"ne", {"8"}}, {"ne", {"9"}}}, std::nullopt},
        {numeric(1, 0, true), {}, "0"},
        {numeric(1, 0, true), {{"le", {"0"}}}, "-5"},
        {numeric(1, 0, true), {{"lt", {"0"}}}, "-5"},
        {numeric(1, 1), {}, "4.9"},
        {numeric(1, 1), {{"gt", {"5.05"}}}, "7.5"},  // lo 5.1 (51 units), middle of 51..99
        {numeric(1, 1), {{"eq", {"4.55"}}}, std::nullopt},
        {numeric(1, 1), {{"ne", {"4.95"}}}, "4.9"},
        {numeric(3, 2), {}, "499.99"},
        {numeric(1, 8), {{"le", {"0.0000001"}}}, "5E-8"},
        {numeric(18, 0), {{"eq", {"123456789012345678"}}}, "123456789012345678"},
        {numeric(1, 0), {{"gt", {"8.5"}}}, "9"},
        {numeric(1, 0), {{"lt", {"0.5"}}}, "0"},
        {numeric(1, 0), {{"gt", {"4.5"}}}, "7"},
        {numeric(1, 0), {{"ne", {"4.00"}}, {"ne", {"5.0"}}}, "6"},
        {numeric(1, 0), {{"eq", {"3"}}, {"ne", {"3"}}}, std::nullopt},
        {numeric(1, 0), {{"ne", {"3"}}, {"eq", {"3"}}}, std::nullopt},
        {numeric(1, 0), {{"ne", {"3"}}, {"eq", {"5"}}}, "5"},
        {numeric(1, 0), {{"figurative", {"ZERO"}}}, "0"},
        {numeric(1, 0), {{"figurative", {"zeroes"}, "o", true}}, "4"},
        {numeric(1, 0), {{"figurative", {"SPACES"}, "o", true}}, "4"},
        {numeric(1, 0), {{"class_numeric", {}}}, "4"},
        {numeric(1, 7), {{"eq", {"0"}}}, "0E-7"},
        {numeric(1, 2), {{"eq", {"0"}}}, "0.00"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(numeric_pick(rows[i].layout_field, rows[i].constraints), rows[i].witness) << "row " << i;
}

// A strict bound becomes an inclusive one on the field's grid. A literal between steps goes to the
// next step, so gt 5.05 gives 5.1, while a literal on a step moves one whole step, so gt 5 also
// gives 5.1. When that move leaves the range, as gt 9 does on 0..9, the domain is empty at once.
TEST(DomainSolverNumeric, StrictBoundsLandOnTheGrid) {
    NumericDomain d = _initial_numeric_domain(numeric(1, 0));
    ASSERT_EQ(_apply_numeric(d, terms({"gt", {"4.5"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(d.lo, platform::Decimal::from_int(5));
    NumericDomain e = _initial_numeric_domain(numeric(1, 1));
    ASSERT_EQ(_apply_numeric(e, terms({"gt", {"5.05"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(e.lo, *platform::Decimal::parse("5.1"));
    NumericDomain f = _initial_numeric_domain(numeric(1, 1));
    ASSERT_EQ(_apply_numeric(f, terms({"gt", {"5"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(f.lo, *platform::Decimal::parse("5.1"));
    NumericDomain g = _initial_numeric_domain(numeric(1, 0));
    EXPECT_EQ(_apply_numeric(g, terms({"gt", {"9"}})), ApplyResult::kEmpty);
    NumericDomain h = _initial_numeric_domain(numeric(1, 0));
    EXPECT_EQ(_apply_numeric(h, terms({"lt", {"0"}})), ApplyResult::kEmpty);
}

// The limits are the largest numbers the digits can hold, and the lower one is mirrored only for
// signed fields. Epsilon is one grid step, ten to the minus decimals.
TEST(DomainSolverNumeric, InitialDomainAndEpsilon) {
    NumericDomain d = _initial_numeric_domain(numeric(3, 2, true));
    EXPECT_EQ(d.lo, *platform::Decimal::parse("-999.99"));
    EXPECT_EQ(d.hi, *platform::Decimal::parse("999.99"));
    EXPECT_EQ(_initial_numeric_domain(numeric(0, 2)).hi, *platform::Decimal::parse("0.99"));
    EXPECT_EQ(_epsilon(0), platform::Decimal::from_int(1));
    EXPECT_EQ(_epsilon(3).to_sci_string(), "0.001");
}

// Literals may be longer than a 64-bit integer or have huge exponents. One beyond the range either
// empties the domain (eq, or gt above the top) or restricts nothing (lt above the top, gt below
// the bottom), which leaves 499 as the middle of 0..999.
TEST(DomainSolverNumeric, LongAndFarLiterals) {
    const std::string d31(31, '9');
    EXPECT_EQ(show(solve(numeric(31, 0), std::vector<C>{{"eq", {d31}}})), "W:" + d31);
    EXPECT_EQ(show(solve(numeric(31, 0), std::vector<C>{{"eq", {"1E999999"}}})),
              "U:empty domain after applying eq from o");
    EXPECT_EQ(show(solve(numeric(3, 0), std::vector<C>{{"gt", {"1E999999"}}})),
              "U:empty domain after applying gt from o");
    EXPECT_EQ(show(solve(numeric(3, 0), std::vector<C>{{"lt", {"1E999999"}}, {"ne", {"-1E999999"}}})), "W:499");
    EXPECT_EQ(show(solve(numeric(3, 0), std::vector<C>{{"gt", {"-1E999999"}}, {"ne", {"1E-999999"}}})), "W:499");
}

TEST(DomainSolverNumeric, TenThousandExclusionsOnePass) {
    // Exclusions from the middle upward push the witness past all of them.
    std::vector<C> cs;
    // The excluded run is 49999 to 59998, starting exactly at the middle of 0..99999, so 59999 is
    // the first free value above it.
    for (int i = 0; i < 10000; ++i) cs.push_back({"ne", {std::to_string(49999 + i)}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(show(solve(numeric(5, 0), cs)), "W:59999");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // An 18-digit field is never enumerated.
    EXPECT_EQ(show(solve(numeric(18, 0), std::vector<C>{{"ne", {"499999999999999999"}}})),
              "W:500000000000000000");
}

// --- the entry ---------------------------------------------------------------------

TEST(DomainSolverSolve, Basics) {
    EXPECT_EQ(show(solve(text(3), std::vector<C>{})), "W:XXX");
    // A field of size zero still gets a one-character witness.
    EXPECT_EQ(show(solve(text(0), std::vector<C>{})), "W:X");
    // The second eq already leaves nothing in common with the first, so it is blamed and the third
    // is not mentioned.
    EXPECT_EQ(show(solve(text(3), std::vector<C>{{"eq", {"A"}, "first"}, {"eq", {"B"}, "second"},
                                                   {"eq", {"C"}, "third"}})),
              "U:empty domain after applying eq from second");
    // Here the clash surfaces only when picking: the exclusion comes first and the later eq still
    // reports a non-empty domain. With the two swapped, ne itself reports the empty domain, as the
    // first row of the text table shows.
    EXPECT_EQ(show(solve(text(3), std::vector<C>{{"ne", {"A"}}, {"eq", {"A"}}})), "U:no witness available in domain");
    // On two digits gt 2 leaves 3..99, whose middle is 51; excluding 5 does not touch it. Solving
    // twice must give equal results.
    const std::vector<C> cs{{"gt", {"2"}}, {"ne", {"5"}}};
    EXPECT_EQ(solve(numeric(2, 0), cs), solve(numeric(2, 0), cs));
    EXPECT_EQ(show(solve(numeric(2, 0), cs)), "W:51");
    // A level-88 list chosen over the numeric category.
    FieldSpec n = numeric(1, 0);
    n.condition_values = {"1", "2"};
    EXPECT_EQ(show(solve(n, std::vector<C>{{"not_in_set", {"1"}}})), "W:2");
    // Without level-88 values the list is empty from the start.
    EXPECT_EQ(show(solve(numeric(1, 0), std::vector<C>{{"ne", {"3"}, "a"}, {"in_set", {"1"}, "b"}})),
              "U:empty domain after applying ne from a");
}

// A picked value is cut to the field size and then checked against the constraints again. ABCDEF
// becomes ABC, which no longer equals the literal, while losing only trailing spaces does not
// count as a change.
TEST(DomainSolverSolve, RenderedWitnessMustKeepItsValue) {
    EXPECT_EQ(show(solve(text(3), std::vector<C>{{"eq", {"ABCDEF"}}})),
              "U:rendered witness 'ABC' violates the constraint set");
    EXPECT_EQ(show(solve(text(3), std::vector<C>{{"eq", {"AB   "}}})), "W:AB ");
    EXPECT_EQ(show(solve(text(2, {"LONG", "OK"}), std::vector<C>{{"in_set", {"LONG"}}})),
              "U:rendered witness 'LO' violates the constraint set");
    EXPECT_EQ(show(solve(text(2, {"LONG", "OK"}), std::vector<C>{{"in_set", {"OK"}}})), "W:OK");
    EXPECT_EQ(_rendered_numeric_ok("5.0", _initial_numeric_domain(numeric(1, 0))), true);
    EXPECT_EQ(_rendered_numeric_ok("12", _initial_numeric_domain(numeric(1, 0))), false);
    // Text that does not parse as a number passes this check; only a parsed value can be out of
    // range or excluded.
    EXPECT_EQ(_rendered_numeric_ok("abc", _initial_numeric_domain(numeric(1, 0))), true);
    NumericDomain d = _initial_numeric_domain(numeric(1, 0));
    d.exclude(platform::Decimal::from_int(5));
    EXPECT_EQ(_rendered_numeric_ok("5.00", d), false);
}

// --- text and level-88 domains -----------------------------------------------------

TEST(DomainSolverText, Cases) {
    struct Row {
        std::int64_t size;
        std::vector<C> constraints;
        std::string expected;
    };
    // Unconstrained text repeats one letter up to the field size, capped at eight characters, and
    // tries the next letter when that is excluded. Comparison is case-sensitive here. An eq
    // without values empties the domain, while a ne without values changes nothing. An unknown or
    // missing figurative name gives the same empty witness as SPACE.
    const std::vector<Row> rows = {
        {3, {{"eq", {"A"}}, {"ne", {"A"}}}, "U:empty domain after applying ne from o"},
        {3, {{"eq", {"B"}}, {"eq", {"A"}}}, "U:empty domain after applying eq from o"},
        {3, {{"figurative", {"SPACE"}}}, "W:"},
        {1, {{"figurative", {"QUOTE"}}}, "W:\""},
        {1, {{"figurative", {"ZERO"}}}, "W:0"},
        {3, {{"figurative", {"NOT-A-NAME"}}}, "W:"},
        {3, {{"figurative", {}}}, "W:"},
        {3, {{"figurative", {"SPACES"}, "o", true}}, "W:XXX"},
        {3, {{"ne", {"XXX"}}}, "W:YYY"},
        {20, {}, "W:XXXXXXXX"},
        {1, {}, "W:X"},
        {3, {{"eq", {"abc"}}, {"ne", {"ABC"}}}, "W:abc"},
        {3, {{"in_set", {"b", "B", "a"}}}, "U:empty domain after applying in_set from o"},  // no level-88 values
        {3, {{"eq", {}}}, "U:empty domain after applying eq from o"},
        {3, {{"ne", {}}}, "W:XXX"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(show(solve(text(rows[i].size), rows[i].constraints)), rows[i].expected) << "row " << i;

    // Excluding every candidate letter at the field's width exhausts the search, even though other
    // three-character strings would satisfy the constraints.
    std::vector<C> all;
    for (char ch : kTextCandidateLetters) all.push_back({"ne", {std::string(3, ch)}});
    EXPECT_EQ(show(solve(text(3), all)), "U:no witness available in domain");
}

TEST(DomainSolverText, DirectDomainOperations) {
    // The smallest string in byte order wins, so "B" comes before "a" and the result does not
    // depend on the hash set's iteration order.
    TextDomain d{std::unordered_set<std::string>{"b", "B", "a"}, {}, 3};
    EXPECT_EQ(d.pick(), "B");
    EXPECT_EQ(d.pick(), "B");  // picking changes nothing
    // No allowed set means that nothing has been pinned down yet. The exclusion is kept, so the
    // later eq is accepted and pick finds its only value barred.
    TextDomain e{std::nullopt, {}, 3};
    EXPECT_EQ(_apply_text(e, terms({"ne", {"A"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(_apply_text(e, terms({"eq", {"A"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(e.pick(), std::nullopt);
    EXPECT_EQ(_text_values(terms({"eq", {"A", "A", "B"}})).size(), 2u);
    EXPECT_EQ(_text_values(terms({"figurative", {"quotes"}})), std::unordered_set<std::string>{"\""});
}

// Unlike text, list matching ignores case. Filtering keeps the list's own spelling, order and
// duplicates, so in_set n leaves "N".
TEST(DomainSolverEnum, Cases) {
    EnumDomain yn{{"Y", "N"}};
    EXPECT_EQ(_apply_enum(yn, terms({"in_set", {"n"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(yn.values, (std::vector<std::string>{"N"}));
    EXPECT_EQ(yn.pick(), "N");
    EnumDomain aab{{"A", "A", "B"}};
    EXPECT_EQ(_apply_enum(aab, terms({"in_set", {"a"}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(aab.values, (std::vector<std::string>{"A", "A"}));
    EnumDomain both{{"Y", "N"}};
    EXPECT_EQ(_apply_enum(both, terms({"not_in_set", {"y", "N"}})), ApplyResult::kEmpty);
    // An empty not_in_set removes nothing, but an empty in_set keeps nothing. Both act on the same
    // domain, so the size check has to sit between them.
    EnumDomain keep{{"Y", "N"}};
    EXPECT_EQ(_apply_enum(keep, terms({"not_in_set", {}})), ApplyResult::kNonEmpty);
    EXPECT_EQ(keep.values.size(), 2u);
    EXPECT_EQ(_apply_enum(keep, terms({"in_set", {}})), ApplyResult::kEmpty);
    EXPECT_EQ(show(solve(text(1, {"Y", "N"}), std::vector<C>{{"in_set", {"y"}}})), "W:Y");
}

// --- constraints a domain cannot model ---------------------------------------------

TEST(DomainSolverUnsupported, OneRowPerKindAndOperation) {
    struct Row {
        FieldSpec layout_field;
        C constraint;
        std::string kind;  // empty: stays modelled
    };
    // The loop below recognises this field by its two condition values, so changing their number
    // would stop it from adding the set constraint that selects the level-88 domain.
    FieldSpec level88 = text(3, {"A", "B"});
    // What can be modelled depends on field size and negation too. ZERO and QUOTE work on text of
    // size 1 but not size 3, and a negated HIGH-VALUES is accepted where the plain form is not.
    // For numbers, a missing or non-numeric literal makes eq and the ordering operators
    // unsupported, while ne stays modelled.
    const std::vector<Row> rows = {
        {text(3), {"lt", {"B"}}, "text"},
        {text(3), {"le", {"B"}}, "text"},
        {text(3), {"gt", {"B"}}, "text"},
        {text(3), {"ge", {"B"}}, "text"},
        {text(3), {"class_numeric", {}}, "text"},
        {text(3), {"class_alphabetic", {}, "o", true}, "text"},
        {text(3), {"figurative", {"LOW-VALUES"}}, "text"},
        {text(3), {"figurative", {"HIGH-VALUE"}}, "text"},
        {text(3), {"figurative", {"NULL"}}, "text"},
        {text(3), {"figurative", {"ZEROS"}}, "text"},
        {text(3), {"figurative", {"QUOTE"}}, "text"},
        {text(3), {"figurative", {"HIGH-VALUES"}, "o", true}, ""},
        {text(3), {"figurative", {"SPACES"}}, ""},
        {text(1), {"figurative", {"ZERO"}}, ""},
        {numeric(2, 0), {"class_alphabetic", {}}, "numeric"},
        {numeric(2, 0), {"class_numeric", {}, "o", true}, "numeric"},
        {numeric(2, 0), {"class_numeric", {}}, ""},
        {numeric(2, 0), {"figurative", {"SPACES"}}, "numeric"},
        {numeric(2, 0), {"figurative", {"HIGH-VALUES"}, "o", true}, ""},
        {numeric(2, 0), {"eq", {"'ABC'"}}, "numeric"},
        {numeric(2, 0), {"lt", {"NaN"}}, "numeric"},
        {numeric(2, 0), {"le", {"Infinity"}}, "numeric"},
        {numeric(2, 0), {"gt", {""}}, "numeric"},
        {numeric(2, 0), {"ge", {}}, "numeric"},
        {numeric(2, 0), {"eq", {}}, "numeric"},
        {numeric(2, 0), {"ne", {"'ABC'"}}, ""},
        {numeric(2, 0), {"ne", {}}, ""},
        {level88, {"gt", {"A"}}, "level-88"},
        {level88, {"lt", {"A"}}, "level-88"},
        {level88, {"le", {"A"}}, "level-88"},
        {level88, {"ge", {"A"}}, "level-88"},
        {level88, {"class_numeric", {}}, "level-88"},
        {level88, {"class_alphabetic", {}}, "level-88"},
        {level88, {"figurative", {"SPACES"}}, "level-88"},
        {level88, {"figurative", {"SPACES"}, "o", true}, "level-88"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::vector<C> cs{r.constraint};
        // A distinct origin proves that the reason names the row's own constraint and not the set
        // constraint that may be appended, which keeps the default.
        cs.front().origin = "IF@9";
        // A level-88 domain is chosen by a set constraint after it.
        if (r.layout_field.condition_values.size() == 2) cs.push_back({"not_in_set", {"Z"}});
        const std::string got = show(solve(r.layout_field, cs));
        if (r.kind.empty())
            EXPECT_EQ(got.substr(0, 2), "W:") << "row " << i << " " << got;
        else
            EXPECT_EQ(got, "U:unsupported " + r.constraint.op + " on " + r.kind + " domain from IF@9") << "row " << i;
    }
    // Reported as unsupported even when the list is empty from the start.
    EXPECT_EQ(show(solve(numeric(1, 0), std::vector<C>{{"gt", {"1"}, "g"}, {"in_set", {"1"}, "s"}})),
              "U:unsupported gt on level-88 domain from g");
}

}  // namespace
}  // namespace trellan::analysis
