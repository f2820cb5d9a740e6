/*
 * Finds the fields of a COBOL program whose values are still known constants when it ends,
 * starting from seed values. A Folder walks the entry paragraph and the plain PERFORMs it reaches,
 * keeping known values in `state.env`. Exact moves and arithmetic update that map, while
 * conditional or repeated code is poisoned: whatever it could write is forgotten, and it is not
 * executed. `seed`, `walk`, `finish` and `result` must run in that order on a fresh walk state, as
 * `fold_with` does. Name resolutions and kill lists depend on the program alone, so a PreparedFold
 * reuses them for later seeds.
 */
#include "analysis/constant_folder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "analysis/boundary_inventory.h"
#include "analysis/tree_walk.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/section.h"
#include "models/statements/arithmetic.h"
#include "models/statements/base.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;
using models::ASTNode;
using models::CobolDataItem;
using models::CobolParagraph;
using models::CobolSection;
using platform::Decimal;
using platform::DecimalContext;
using records::FieldCategory;
using records::FieldSpec;
using records::ProgramLayoutIndex;
using records::ResolvedField;

using NodeList = std::vector<ASTNode*>;

// The pairs become object keys, so a repeated name would keep its last value. `Folder::result`
// gives each name once, because `observed_set` guards the list it reads.
Json ConstantFoldResult::to_dict() const {
    Json known_doc = Json::object();
    for (const auto& [name, value] : known) known_doc[name] = value;
    Json d = Json::object();
    d["known"] = std::move(known_doc);
    return d;
}

namespace folding {

namespace {

// The result is a view into the caller's text, so it must not outlive that text. Blank, tab,
// newline and carriage return are cut; other control characters stay.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// These categories keep a seed as raw text and can take a quoted literal in a MOVE. A field that
// is neither one of them nor NUMERIC gets no known value.
bool is_text_category(FieldCategory c) {
    return c == FieldCategory::ALPHANUMERIC || c == FieldCategory::ALPHABETIC || c == FieldCategory::NATIONAL;
}

// Inexact counts as a failure, so a result that had to lose a digit is treated as unknown. At 28
// digits, 10^28 + 1 needs 29 digits and is refused, where a rounded value would look like a
// constant.
constexpr unsigned kFailFlags = platform::kDecimalInexact | platform::kDecimalInvalidOperation |
                                platform::kDecimalDivisionByZero | platform::kDecimalOverflow |
                                platform::kDecimalUnderflow;

// The result of one context operation when it is exact and finite.
std::optional<Decimal> exact_result(const DecimalContext& ctx, const Decimal& value) {
    // The operation is the call's second argument, so it has run by the time the flags are read
    // here through the reference. Flags add up over operations: a context used more than once must
    // be cleared before each one, or an old failure would reject a good result.
    if ((ctx.flags() & kFailFlags) != 0 || !value.is_finite()) return std::nullopt;
    return value;
}

}  // namespace

// Null stands for "no single field". An empty name, or one of blanks and periods alone, is stopped
// before the index is asked.
const ResolvedField* _safe_resolve(ProgramLayoutIndex& index, std::string_view name) {
    if (name.empty()) return nullptr;
    if (name.find_first_not_of(" .") == std::string_view::npos) return nullptr;
    return index.resolve(name);
}

// Accepts an optional sign, digits, and optionally a point followed by digits. "-12.50" passes:
// the whole digits end at position 3, the point is there, and the fraction runs from 4 to the end.
// An exponent such as "1E3" fails at the letter.
bool is_numeric_literal(std::string_view text) {
    // One newline at the very end is tolerated; a second one makes the text fail.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t int_start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // A digit must come before the point, so ".5" is no literal here and goes on to be looked up
    // as a name.
    if (i == int_start) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    ++i;
    const std::size_t frac_start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // "5." fails because no digit follows the point, and "5.0X" because the scan stops before the
    // end.
    return i > frac_start && i == text.size();
}

// Gives the text between the quotes as a view into `text`. "''" gives an empty view, which differs
// from no value. A doubled quote inside is not reduced to one.
std::optional<std::string_view> quoted_literal(std::string_view text) {
    std::string_view body = text;
    // The newline goes only when a quote stands before it and at least one character before that,
    // so a lone quote with a newline is left whole and fails below.
    if (body.size() >= 3 && body.back() == '\n' && (body[body.size() - 2] == '"' || body[body.size() - 2] == '\''))
        body.remove_suffix(1);
    // A single quote character would otherwise match itself as both the opening and the closing
    // quote.
    if (body.size() < 2) return std::nullopt;
    const char q = body.front();
    if ((q != '"' && q != '\'') || body.back() != q) return std::nullopt;
    return body.substr(1, body.size() - 2);
}

// Turns a seed's text into the kind of value its field can hold. A numeric field needs text that
// parses to a finite decimal; a text field takes it unchanged. No value means that `seed` leaves
// the field out.
std::optional<KnownValue> _seed_value(const std::string& raw, const FieldSpec& layout_field) {
    if (layout_field.category == FieldCategory::NUMERIC) {
        std::optional<Decimal> d = Decimal::parse(raw);
        if (!d || !d->is_finite()) return std::nullopt;
        return KnownValue(*d);
    }
    if (is_text_category(layout_field.category)) return KnownValue(raw);
    return std::nullopt;
}

// Tests whether a field can store the value with no digit or sign lost. 12.50 has coefficient 1250
// and exponent -2; without its trailing zero, n = 3 and e = -1, so it needs 1 decimal place and 2
// whole digits. 0.005 has n = 1 and e = -3: 3 places and no whole digit. 12 x 10^2 has n = 2 and e
// = 2: 4 whole digits.
bool _fits_exactly(const Decimal& value, const FieldSpec& layout_field) {
    if (layout_field.category != FieldCategory::NUMERIC || !value.is_finite()) return false;
    // Zero is let through before the sign test, so a negative zero fits an unsigned field too.
    if (value.is_zero()) return true;
    // An unsigned field cannot keep the minus, so the stored value would differ from the computed
    // one.
    if (value.is_negative() && !layout_field.is_signed) return false;
    // coefficient * 10^exponent, without its trailing zeros: n significant
    // digits, the last at 10^e.
    const std::string digits = value.coefficient().to_string();
    // The loop stops with one digit left, so `n` is at least 1.
    std::size_t zeros = 0;
    while (zeros + 1 < digits.size() && digits[digits.size() - 1 - zeros] == '0') ++zeros;
    const std::int64_t e = value.exponent() + static_cast<std::int64_t>(zeros);
    const std::int64_t n = static_cast<std::int64_t>(digits.size() - zeros);
    const std::int64_t places = e < 0 ? -e : 0;
    const std::int64_t whole = n + e > 0 ? n + e : 0;
    return places <= layout_field.decimal_digits && whole <= layout_field.integer_digits;
}

// Writes the value with as many decimals as the field has: 12.5 in a field with two gives "12.50".
// The sign is put back by hand, since the digits come from the magnitude, and a negative zero gets
// none.
std::string _render_numeric(const Decimal& value, const FieldSpec& layout_field) {
    const Decimal magnitude = value.copy_abs();
    std::string text;
    if (layout_field.decimal_digits != 0) {
        text = magnitude.to_fixed(layout_field.decimal_digits);
    } else {
        // Cutting toward zero first leaves no fraction for `to_fixed` to deal with: 12.7 gives
        // "12".
        text = magnitude.to_integral(platform::DecimalRounding::kDown).to_fixed(0);
    }
    if (value.is_negative() && !magnitude.is_zero()) return "-" + text;
    return text;
}

// The field matters only for a decimal. Text was cut to the field's size when it was moved, or is
// the seed as given, and comes back unchanged.
std::string _render(const KnownValue& value, const FieldSpec& layout_field) {
    if (const Decimal* d = std::get_if<Decimal>(&value)) return _render_numeric(*d, layout_field);
    return std::get<std::string>(value);
}

// No value for a zero or non-finite divisor, which callers treat like any unknown operand: the
// receiver is forgotten.
std::optional<Decimal> _exact_divide(const Decimal& dividend, const Decimal& divisor) {
    if (!divisor.is_finite() || divisor.is_zero()) return std::nullopt;
    return platform::exact_quotient(dividend, divisor);
}

namespace {

// Keeps the first of each name, in place. Most lists are a statement's few
// names; a long one (a record and all that shares its storage) is checked
// against a set of the names kept so far.
void keep_each_once(std::vector<std::string>& names) {
    // Up to this many names, scanning the kept ones costs less than building a set.
    constexpr std::size_t kShort = 16;
    std::size_t kept = 0;
    if (names.size() <= kShort) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(kept), names[i]) !=
                names.begin() + static_cast<std::ptrdiff_t>(kept))
                continue;
            // Skipping the case `i == kept` avoids moving a string onto itself, which could leave
            // it emptied.
            if (i != kept) names[kept] = std::move(names[i]);
            ++kept;
        }
    } else {
        // The first occurrences are marked in a pass of their own because `seen` holds views into
        // the strings. Moving a string while the set still refers to it would leave those views
        // dangling, so the set goes out of scope before the strings are moved.
        std::vector<char> first(names.size(), 0);
        {
            std::unordered_set<std::string_view> seen;
            seen.reserve(names.size());
            for (std::size_t i = 0; i < names.size(); ++i) first[i] = seen.insert(names[i]).second ? 1 : 0;
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!first[i]) continue;
            if (i != kept) names[kept] = std::move(names[i]);
            ++kept;
        }
    }
    // Drops the tail, whose strings are duplicates or have been moved from.
    names.resize(kept);
}

// ---------------------------------------------------------------------------
// Paragraphs in source order.

constexpr std::array<st::Clause, 15> kNestedClauses = {
    st::Clause::then_statements,  st::Clause::else_statements,        st::Clause::inline_statements,
    st::Clause::at_end_clause,    st::Clause::not_at_end_clause,      st::Clause::invalid_key_clause,
    st::Clause::not_invalid_key_clause, st::Clause::at_eop_clause,    st::Clause::not_at_eop_clause,
    st::Clause::on_size_error,    st::Clause::not_on_size_error,      st::Clause::on_overflow,
    st::Clause::not_on_overflow,  st::Clause::on_exception,           st::Clause::not_on_exception,
};
// The conditional handler bodies: the last twelve of the above.
constexpr std::size_t kFirstHandlerClause = 3;

// The program's paragraphs as one numbered row. The positions in `paragraph_at`, `section_span`
// and `entry_pos` index `all` and `declarative`, which run in parallel and must grow together.
struct Paragraphs {
    std::vector<const CobolParagraph*> all;  // source order, unnamed ones included
    std::vector<bool> declarative;           // per entry of `all`
    std::unordered_map<std::string, std::size_t> paragraph_at;  // upper name -> first position
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> section_span;  // upper name -> [first, last]
    // Null when there is no PROCEDURE DIVISION or no paragraph to start from. Seeding the
    // environment, `walk` and `finish` then do nothing, and the fold is empty.
    const CobolParagraph* entry = nullptr;
    std::size_t entry_pos = 0;
    // `order_paragraphs` leaves this false; the Folder's constructor fills it in from
    // `holds_go_to`.
    bool has_jump = false;  // a GO TO or ALTER somewhere in the division
};

// A missing flag reads as false, and a value that is not a boolean counts as false and is never
// converted.
bool is_declarative(const CobolSection& section) {
    const Json flag = section.get_metadata("declaratives", false);
    return flag.is_boolean() && flag.get<bool>();
}

std::int64_t line_of(const ASTNode& node) { return node.location ? node.location->line : 0; }

Paragraphs order_paragraphs(const models::CobolProgram& ast) {
    Paragraphs out;
    const models::CobolDivision* procedure = ast.get_division("PROCEDURE");
    if (!procedure) return out;
    struct Item {
        const CobolSection* section;
        const CobolParagraph* paragraph;
        std::int64_t line;
    };
    std::vector<Item> items;
    for (const auto& [key, section] : procedure->section_map()) items.push_back({section, nullptr, line_of(*section)});
    for (const CobolParagraph* p : procedure->paragraphs()) items.push_back({nullptr, p, line_of(*p)});
    // The sort must be stable: items on the same line, or without a location, keep the order in
    // which they were gathered, sections before paragraphs.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.line < b.line; });
    auto add = [&](const CobolParagraph* p, bool declarative) {
        const std::string name = platform::upper(p->paragraph_name);
        // `emplace` keeps the first paragraph of a name. A later one of the same name stays in
        // `all`, where fall-through poisoning finds it, but its name does not lead to it. An
        // unnamed paragraph is reachable by position only.
        if (!name.empty()) out.paragraph_at.emplace(name, out.all.size());
        out.all.push_back(p);
        out.declarative.push_back(declarative);
    };
    for (const Item& item : items) {
        if (item.paragraph) {
            add(item.paragraph, false);
            continue;
        }
        const bool decl = is_declarative(*item.section);
        const std::size_t first = out.all.size();
        for (const CobolParagraph* p : item.section->paragraphs()) add(p, decl);
        const std::string name = platform::upper(item.section->procedure_name());
        // A section without paragraphs gets no span, since `size() - 1` would then point before
        // its own start. Performing it finds nothing to run.
        if (!name.empty() && out.all.size() > first) out.section_span.emplace(name, std::make_pair(first, out.all.size() - 1));
    }
    // The entry: the first top-level paragraph, else the first paragraph of
    // the first section (in the section map's order) outside the
    // declaratives.
    if (!procedure->paragraphs().empty()) {
        out.entry = procedure->paragraphs().front();
    } else {
        for (const auto& [key, section] : procedure->section_map()) {
            // Declaratives run when an I/O condition calls for them, not on entry to the program,
            // so they cannot hold the start.
            if (is_declarative(*section) || section->paragraphs().empty()) continue;
            out.entry = section->paragraphs().front();
            break;
        }
    }
    // The entry's position is found by address, not by name, so an unnamed or duplicate paragraph
    // is still matched.
    for (std::size_t i = 0; i < out.all.size(); ++i)
        if (out.all[i] == out.entry) out.entry_pos = i;
    return out;
}

// The paragraphs a PERFORM of `target` THRU `thru` runs, [first, last] in
// source order, and the name its frame is guarded by (empty when nothing is
// performed).
struct PerformSpan {
    // Set even when `found` is false: the name was written, but it has no body.
    std::string name;
    bool found = false;  // a name that is no paragraph or section, or THRU before it: nothing runs
    std::size_t first = 0, last = 0;
};
// Turns names into positions. With paragraphs A, B and C at 0, 1 and 2, PERFORM A THRU C gives [0,
// 2], and PERFORM B gives [1, 1]. When THRU names a section, the range runs to that section's last
// paragraph.
PerformSpan perform_span(const Paragraphs& paras, const std::optional<std::string>& target,
                         const std::optional<std::string>& thru) {
    PerformSpan out;
    if (!target || target->empty()) return out;
    out.name = platform::upper(*target);
    auto span_of = [&](const std::string& name) -> std::optional<std::pair<std::size_t, std::size_t>> {
        // A paragraph is looked up before a section, so it wins when both have the same name.
        if (auto p = paras.paragraph_at.find(name); p != paras.paragraph_at.end())
            return std::make_pair(p->second, p->second);
        if (auto s = paras.section_span.find(name); s != paras.section_span.end()) return s->second;
        return std::nullopt;
    };
    const auto start = span_of(out.name);
    if (!start) return out;
    std::pair<std::size_t, std::size_t> span = *start;
    if (thru && !thru->empty()) {
        // A THRU name that is neither paragraph nor section leaves the range at the target's own
        // span.
        if (const auto end = span_of(platform::upper(*thru))) {
            // With A at 0 and C at 2, PERFORM C THRU A ends before it starts. It keeps its name
            // but runs nothing.
            if (end->second < start->first) return out;
            span.second = end->second;
        }
    }
    out.found = true;
    out.first = span.first;
    out.last = span.second;
    return out;
}

// The statements a PERFORM of `target` THRU `thru` stands for, and the name
// its frame is guarded by (empty when nothing is performed).
std::pair<std::string, NodeList> perform_range(const Paragraphs& paras, const std::optional<std::string>& target,
                                               const std::optional<std::string>& thru) {
    PerformSpan span = perform_span(paras, target, thru);
    std::pair<std::string, NodeList> out{std::move(span.name), {}};
    if (!span.found) return out;
    // Node pointers are copied, not nodes. The paragraphs of the range become one list, so the
    // walk runs the range as a single frame.
    for (std::size_t i = span.first; i <= span.last; ++i) {
        const auto& stmts = paras.all[i]->statements();
        out.second.insert(out.second.end(), stmts.begin(), stmts.end());
    }
    return out;
}

// ---------------------------------------------------------------------------
// Storage shared between fields.

struct Storage {
    std::unordered_map<const CobolDataItem*, std::vector<std::string>> fields_of;  // record -> qualified names
    std::unordered_map<const CobolDataItem*, std::size_t> group_of;                // record -> group
    std::vector<std::vector<std::string>> group_fields;  // the fields of a group that shares storage; empty else

    // The list includes the record's own fields, so a caller that writes one field must spare it.
    // An empty list is the mark of a group that shares nothing, and reads as null, as does a
    // record the map does not know.
    const std::vector<std::string>* shared_with(const CobolDataItem* record) const {
        auto g = group_of.find(record);
        if (g == group_of.end() || group_fields[g->second].empty()) return nullptr;
        return &group_fields[g->second];
    }
};

// Groups the records that lie on the same storage. If a file has records R1 with A and B, and R2
// with C, the group lists A, B and C, and writing A forgets B and C. A record of its own without
// REDEFINES has an empty list, so writing A leaves B known. Overlap is not worked out byte by
// byte: sharing counts for the whole group.
Storage map_storage(const ProgramLayoutIndex& index) {
    Storage out;
    std::unordered_map<const CobolDataItem*, bool> has_redefines;
    std::unordered_map<const CobolDataItem*, std::unordered_set<std::string>> seen;
    for (const auto& [name, fields] : index._name_index())
        for (const ResolvedField* rf : fields) {
            const CobolDataItem* record = &rf->record();
            std::string q = rf->description().qualified_name();
            // `seen` keeps a field from being listed twice when the index gives it more than once.
            if (seen[record].insert(q).second) out.fields_of[record].push_back(std::move(q));
            // A single REDEFINES anywhere in a record marks the whole record as shared.
            if (rf->description().redefines) has_redefines[record] = true;
        }
    // Union of records that share storage.
    std::unordered_map<const CobolDataItem*, const CobolDataItem*> parent;
    // Follows the parents up to the root. A record with no entry is its own root, so nothing needs
    // to be set up first.
    auto find = [&](const CobolDataItem* r) {
        while (true) {
            auto it = parent.find(r);
            if (it == parent.end() || it->second == r) return r;
            r = it->second;
        }
    };
    auto unite = [&](const CobolDataItem* a, const CobolDataItem* b) {
        a = find(a);
        b = find(b);
        // Only roots are linked, and only to a different root. That keeps the chains free of
        // cycles, without which `find` would not end.
        if (a != b) parent[a] = b;
    };
    // The records described for one file all lie on its record area. A file with one record unites
    // nothing.
    for (const auto& [file, records] : index._records_by_file())
        for (std::size_t i = 1; i < records.size(); ++i) unite(records[0], records[i]);
    for (const auto& [record, fields] : out.fields_of) {
        if (!record->redefines) continue;
        auto it = index._records_by_name().find(platform::upper(*record->redefines));
        if (it == index._records_by_name().end()) continue;
        // Several records may carry the redefined name. The record is joined with each of them,
        // which can only make the fold forget more.
        for (const auto& entry : it->second) unite(record, entry.second);
    }
    std::unordered_map<const CobolDataItem*, std::size_t> root_group;
    std::vector<std::vector<const CobolDataItem*>> members;
    for (const auto& [record, fields] : out.fields_of) {
        const CobolDataItem* root = find(record);
        // `members.size()` is the next free group number. `emplace` uses it for a new root and
        // otherwise returns the number that root already has.
        auto [it, added] = root_group.emplace(root, members.size());
        if (added) members.emplace_back();
        members[it->second].push_back(record);
        out.group_of[record] = it->second;
    }
    out.group_fields.resize(members.size());
    for (std::size_t g = 0; g < members.size(); ++g) {
        bool shared = members[g].size() > 1;
        for (const CobolDataItem* r : members[g]) shared = shared || has_redefines[r];
        if (!shared) continue;
        for (const CobolDataItem* r : members[g]) {
            const auto& f = out.fields_of[r];
            out.group_fields[g].insert(out.group_fields[g].end(), f.begin(), f.end());
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// The classes the fold tells apart, found once per dynamic type.

enum KindBit : std::uint32_t {
    // A node can have several bits, since base classes have bits of their own: `write_targets`
    // tests `kAddSubtract` inside `kArithmetic`, and that inside `kStatement`. Bits 0 to 29 are
    // taken, which leaves two in the 32-bit mask.
    kStatement = 1u << 0,
    kPerform = 1u << 1,
    kGo = 1u << 2,
    kStop = 1u << 3,
    kGoback = 1u << 4,
    kExit = 1u << 5,
    kAlter = 1u << 6,
    kSort = 1u << 7,
    kMerge = 1u << 8,
    kEvaluate = 1u << 9,
    kSearch = 1u << 10,
    kMove = 1u << 11,
    kArithmetic = 1u << 12,
    kAddSubtract = 1u << 13,
    kBinaryArithmetic = 1u << 14,
    kDivide = 1u << 15,
    kCall = 1u << 16,
    kAccept = 1u << 17,
    kRead = 1u << 18,
    kReturn = 1u << 19,
    kExecSql = 1u << 20,
    kCics = 1u << 21,
    kIms = 1u << 22,
    kOpen = 1u << 23,
    kClose = 1u << 24,
    kWrite = 1u << 25,
    kRewrite = 1u << 26,
    kDelete = 1u << 27,
    kStart = 1u << 28,
    kRelease = 1u << 29,
};
// Gate for `delivered_targets`. A kind that gets a branch there must be added here too, or the
// branch is not reached.
constexpr std::uint32_t kDelivers = kAccept | kRead | kReturn | kExecSql | kCall | kCics | kIms;
// The same gate for `status_targets`. RELEASE is in it for the record that its FROM fills.
constexpr std::uint32_t kSetsStatus =
    kOpen | kClose | kRead | kWrite | kRewrite | kDelete | kStart | kRelease | kExecSql;

// The tag gives this classification its own instantiation of `tree_walk::kind_of`, apart from
// those of other tags.
struct FoldKindTag {};
// The tests look only at the node's class. A test on a field's value has no place here, because
// the answer found for one node is used for others of its type; `is_jump` therefore reads such
// fields itself.
std::uint32_t kind_of(const ASTNode& node) {
    using tree_walk::bit_if;
    return tree_walk::kind_of<FoldKindTag, std::uint32_t>(node, [](const ASTNode& n) {
        return bit_if<st::CobolStatement>(n, kStatement) | bit_if<st::PerformStatement>(n, kPerform) |
               bit_if<st::GoStatement>(n, kGo) | bit_if<st::StopStatement>(n, kStop) |
               bit_if<st::GobackStatement>(n, kGoback) | bit_if<st::ExitStatement>(n, kExit) |
               bit_if<st::AlterStatement>(n, kAlter) | bit_if<st::SortStatement>(n, kSort) |
               bit_if<st::MergeStatement>(n, kMerge) | bit_if<st::EvaluateStatement>(n, kEvaluate) |
               bit_if<st::SearchStatement>(n, kSearch) | bit_if<st::MoveStatement>(n, kMove) |
               bit_if<st::ArithmeticStatement>(n, kArithmetic) | bit_if<st::AddSubtractBase>(n, kAddSubtract) |
               bit_if<st::BinaryArithmeticBase>(n, kBinaryArithmetic) | bit_if<st::DivideStatement>(n, kDivide) |
               bit_if<st::CallStatement>(n, kCall) | bit_if<st::IOAcceptStatement>(n, kAccept) |
               bit_if<st::IOReadStatement>(n, kRead) | bit_if<st::ReturnStatement>(n, kReturn) |
               bit_if<models::sql::ExecSQLStatement>(n, kExecSql) |
               bit_if<parsers::statements::ExecCicsStatement>(n, kCics) |
               bit_if<parsers::statements::ExecImsStatement>(n, kIms) | bit_if<st::IOOpenStatement>(n, kOpen) |
               bit_if<st::IOCloseStatement>(n, kClose) | bit_if<st::IOWriteStatement>(n, kWrite) |
               bit_if<st::IORewriteStatement>(n, kRewrite) | bit_if<st::IODeleteStatement>(n, kDelete) |
               bit_if<st::IOStartStatement>(n, kStart) | bit_if<st::ReleaseStatement>(n, kRelease);
    });
}

// The node as the class its kind bit has shown it to be.
template <class T>
const T& as(const ASTNode& node) {
    // Nothing is checked: the caller must have tested the matching bit first, as a wrong type here
    // is undefined behaviour.
    return static_cast<const T&>(node);
}

// ---------------------------------------------------------------------------
// What a statement writes.

// One written thing: a name as written, or a whole record.
struct Target {
    // Left empty when `record` is set; `kill` and `deliver` look at `record` first.
    std::string name;
    const CobolDataItem* record = nullptr;
};

// BY REFERENCE is COBOL's default, so a parameter without a mode counts as one. BY CONTENT and BY
// VALUE pass a copy, which the called program cannot use to change the caller's field.
bool by_reference(const st::CallParameter& p) {
    if (!p.passing_mode) return true;
    return platform::upper(*p.passing_mode).find("REFERENCE") != std::string::npos;
}

// Strips the colon that marks a host variable: " :WS-A " gives "WS-A". The second trim removes
// blanks between the colon and the name.
std::string cut_option_name(std::string_view text) {
    text = trim_blanks(text);
    if (!text.empty() && text.front() == ':') text.remove_prefix(1);
    return std::string(trim_blanks(text));
}

// The fields a statement brings in from outside the program.
void delivered_targets(const ASTNode& node, std::uint32_t kind, ProgramLayoutIndex& index, std::vector<Target>& out) {
    // Appends to `out` and leaves existing entries alone. Records are given by pointer, since a
    // file may have several and each must be handled as a whole; everything else is given by its
    // written name.
    if ((kind & kDelivers) == 0) return;
    auto add_file_records = [&](const std::optional<std::string>& file) {
        if (!file || file->empty()) return;
        for (const CobolDataItem* r : index.records_for_file(platform::upper(*file))) out.push_back({"", r});
    };
    if (kind & kAccept) {
        const auto& a = as<st::IOAcceptStatement>(node);
        if (a.target) out.push_back({*a.target, nullptr});
    } else if (kind & kRead) {
        const auto& r = as<st::IOReadStatement>(node);
        if (r.into_target && !r.into_target->empty()) out.push_back({*r.into_target, nullptr});
        // READ INTO fills the file's record area as well as the INTO field, so both are listed.
        add_file_records(r.file_name);
    } else if (kind & kReturn) {
        const auto& ret = as<st::ReturnStatement>(node);
        if (ret.into_target && !ret.into_target->empty()) out.push_back({*ret.into_target, nullptr});
        add_file_records(ret.file_name);
    } else if (kind & kExecSql) {
        for (const std::string& v : as<models::sql::ExecSQLStatement>(node).into_variables)
            out.push_back({cut_option_name(v), nullptr});
    } else if (kind & kCall) {
        const auto& call = as<st::CallStatement>(node);
        for (const st::CallParameter& p : call.using_parameters)
            if (by_reference(p)) out.push_back({p.name, nullptr});
        if (call.returning_parameter && !call.returning_parameter->empty())
            out.push_back({*call.returning_parameter, nullptr});
        if (call.giving_parameter && !call.giving_parameter->empty())
            out.push_back({*call.giving_parameter, nullptr});
    } else if (kind & kCics) {
        for (const auto& [key, value] : as<parsers::statements::ExecCicsStatement>(node).options)
            if (value) out.push_back({cut_option_name(*value), nullptr});
    } else if (kind & kIms) {
        for (const std::string& a : as<parsers::statements::ExecImsStatement>(node).arguments)
            out.push_back({cut_option_name(a), nullptr});
    }
}

// The FILE STATUS fields (and SQLCODE, SQLSTATE) a statement sets, and the
// record a WRITE, REWRITE or RELEASE with FROM fills.
void status_targets(const ASTNode& node, std::uint32_t kind, ProgramLayoutIndex& index, std::vector<Target>& out) {
    if ((kind & kSetsStatus) == 0) return;
    // A file the index has no facts for, or one without a FILE STATUS field, adds nothing.
    auto status_of = [&](std::string_view file) {
        if (file.empty()) return;
        if (const records::FileFacts* f = index.file_facts(platform::upper(file)))
            if (f->file_status_field && !f->file_status_field->empty()) out.push_back({*f->file_status_field, nullptr});
    };
    // WRITE and REWRITE name a record, so its file has to be found. An explicit file name wins;
    // otherwise the record's `fd_file_name` metadata leads to the file, and from there to its
    // status field.
    auto status_of_record = [&](const std::optional<std::string>& record_name,
                                const std::optional<std::string>& file_name) {
        if (file_name && !file_name->empty()) {
            status_of(*file_name);
            return;
        }
        if (!record_name || record_name->empty()) return;
        std::string name = *record_name;
        if (const CobolDataItem* record = index.record_named(name)) {
            // The name may belong to a field and not to a whole record. The record that holds the
            // field then leads to the file.
            const Json fd = record->get_metadata("fd_file_name");
            if (fd.is_string()) status_of(fd.get_ref<const std::string&>());
        } else if (const ResolvedField* rf = _safe_resolve(index, name)) {
            const Json fd = rf->record().get_metadata("fd_file_name");
            if (fd.is_string()) status_of(fd.get_ref<const std::string&>());
        }
    };
    if (kind & kOpen) {
        for (const std::string& f : as<st::IOOpenStatement>(node).file_names) status_of(f);
    } else if (kind & kClose) {
        for (const std::string& f : as<st::IOCloseStatement>(node).file_names) status_of(f);
    } else if (kind & kRead) {
        const auto& r = as<st::IOReadStatement>(node);
        if (r.file_name) status_of(*r.file_name);
    } else if (kind & kWrite) {
        const auto& w = as<st::IOWriteStatement>(node);
        status_of_record(w.record_name, w.file_name);
        if (w.from_clause && !w.from_clause->empty() && w.record_name) out.push_back({*w.record_name, nullptr});
    } else if (kind & kRewrite) {
        const auto& rw = as<st::IORewriteStatement>(node);
        status_of_record(rw.record_name, rw.file_name);
        if (rw.from_clause && !rw.from_clause->empty() && rw.record_name) out.push_back({*rw.record_name, nullptr});
    } else if (kind & kDelete) {
        const auto& d = as<st::IODeleteStatement>(node);
        if (d.file_name) status_of(*d.file_name);
    } else if (kind & kStart) {
        const auto& s = as<st::IOStartStatement>(node);
        if (s.file_name) status_of(*s.file_name);
    } else if (kind & kRelease) {
        // RELEASE adds no status field, just the record, and only when FROM moves something into
        // it.
        const auto& rel = as<st::ReleaseStatement>(node);
        if (rel.from_source && !rel.from_source->empty() && rel.record_name) out.push_back({*rel.record_name, nullptr});
    } else if (kind & kExecSql) {
        // Listed for each EXEC SQL statement without checking that the program declares them; a
        // name that finds no field drops nothing.
        out.push_back({"SQLCODE", nullptr});
        out.push_back({"SQLSTATE", nullptr});
    }
}

// A SORT's or MERGE's procedures and the files whose records it fills.
struct SortParts {
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> procedures;
    std::vector<std::string> files;
};

// Adds to `out` and returns true for a SORT or MERGE; for other statements it returns false and
// leaves `out` as it was. The sort file is listed with the GIVING files, because the records of
// both are filled.
bool sort_parts(const ASTNode& node, std::uint32_t kind, SortParts& out) {
    if (kind & kSort) {
        const auto& s = as<st::SortStatement>(node);
        if (s.input_procedure) out.procedures.emplace_back(s.input_procedure, s.input_procedure_thru);
        if (s.output_procedure) out.procedures.emplace_back(s.output_procedure, s.output_procedure_thru);
        if (s.file_name) out.files.push_back(*s.file_name);
        out.files.insert(out.files.end(), s.giving_files.begin(), s.giving_files.end());
        return true;
    }
    if (kind & kMerge) {
        const auto& m = as<st::MergeStatement>(node);
        if (m.output_procedure) out.procedures.emplace_back(m.output_procedure, m.output_procedure_thru);
        if (m.file_name) out.files.push_back(*m.file_name);
        out.files.insert(out.files.end(), m.giving_files.begin(), m.giving_files.end());
        return true;
    }
    return false;
}

// Everything a statement itself may write (its nested lists aside); for
// poisoning.
void write_targets(const ASTNode& node, std::uint32_t kind, ProgramLayoutIndex& index,
                   std::vector<ReceivingOperand>& receiving, std::vector<Target>& out) {
    // `receiving` is a scratch buffer and is emptied here, while `out` is only appended to and
    // must be cleared by the caller. The sources below overlap, so a name can come up twice;
    // `kill_list` removes the repeats.
    receiving.clear();
    receiving_operands(node, receiving);
    for (const ReceivingOperand& r : receiving) out.push_back({std::string(r.text), nullptr});
    // EXEC CICS and EXEC IMS nodes are no CobolStatement and have none of the members read here.
    // Their targets come from `delivered_targets` alone.
    if (kind & kStatement) {
        if (kind & kMove) {
            for (const auto& t : as<st::MoveStatement>(node).targets) out.push_back({t, nullptr});
        } else if (kind & kArithmetic) {
            for (const auto& t : as<st::ArithmeticStatement>(node).targets) out.push_back({t, nullptr});
            if (kind & kAddSubtract)
                for (const auto& t : as<st::AddSubtractBase>(node).givings) out.push_back({t, nullptr});
            if (kind & kBinaryArithmetic)
                for (const auto& t : as<st::BinaryArithmeticBase>(node).givings) out.push_back({t, nullptr});
            if (kind & kDivide) {
                const auto& d = as<st::DivideStatement>(node);
                if (d.remainder && !d.remainder->empty()) out.push_back({*d.remainder, nullptr});
            }
        } else if (kind & kCall) {
            // The passing mode is not looked at here, so even a BY CONTENT argument is forgotten.
            // `delivered_targets` tells the modes apart.
            for (const st::CallParameter& p : as<st::CallStatement>(node).using_parameters)
                out.push_back({p.name, nullptr});
        } else {
            // For other statements each operand counts as written, including those that are merely
            // read. This list is used only to forget, so a name too many costs a known value and
            // cannot make a wrong one.
            for (const std::string& o : as<st::CobolStatement>(node).operands) out.push_back({o, nullptr});
        }
        if (kind & kSearch) {
            const auto& s = as<st::SearchStatement>(node);
            if (s.varying_variable) out.push_back({*s.varying_variable, nullptr});
        }
    }
    delivered_targets(node, kind, index, out);
    status_targets(node, kind, index, out);
    // Covers the records a SORT or MERGE fills. The statements of its procedures are not looked at
    // here: `poison` follows them.
    SortParts sp;
    if (sort_parts(node, kind, sp))
        for (const std::string& f : sp.files)
            for (const CobolDataItem* r : index.records_for_file(platform::upper(f))) out.push_back({"", r});
}

// The statement lists nested in a statement.
void nested_lists(const ASTNode& node, std::uint32_t kind, std::vector<NodeList>& out) {
    // Lists are appended, so the caller clears `out` between statements. The inline body of a
    // PERFORM is among the clauses, which is how `holds_go_to` and `delivered_fields` reach it;
    // `poison` handles PERFORM before it gets here.
    if ((kind & kStatement) == 0) return;
    const auto& stmt = as<st::CobolStatement>(node);
    for (st::Clause c : kNestedClauses) {
        NodeList list = stmt.clause(c);
        if (!list.empty()) out.push_back(std::move(list));
    }
    if (kind & kEvaluate) {
        const auto& e = as<st::EvaluateStatement>(node);
        for (const st::WhenClause* w : e.when_clauses()) out.push_back(w->body());
        if (const st::WhenClause* w = e.default_when()) out.push_back(w->body());
    }
    if (kind & kSearch)
        for (const st::SearchWhen& w : as<st::SearchStatement>(node).when_clauses()) out.push_back(w.body);
}

// A statement that leaves the straight path: GO TO, STOP, GOBACK, EXIT with
// a phrase, NEXT SENTENCE.
bool is_jump(const ASTNode& node, std::uint32_t kind) {
    // A plain EXIT does nothing in COBOL, so only one with a phrase counts. GO TO counts whether
    // or not it has DEPENDING ON.
    if (kind & (kGo | kStop | kGoback)) return true;
    if (kind & kExit) return as<st::ExitStatement>(node).exit_type.has_value();
    if (kind & kStatement) return as<st::CobolStatement>(node).statement_type == "NEXT SENTENCE";
    return false;
}

// The loop itself changes its VARYING and AFTER variables. No statement of the body shows that
// write, so it has to be added separately.
void loop_controls(const st::PerformStatement& p, std::vector<Target>& out) {
    if (p.varying_clause) out.push_back({p.varying_clause->variable, nullptr});
    for (const st::PerformAfter& a : p.after_clauses) out.push_back({a.variable, nullptr});
}

// Whether the division holds a GO TO or an ALTER anywhere.
bool holds_go_to(const Paragraphs& paras) {
    // Each paragraph starts on the stack, so PERFORM targets need no following. An explicit stack
    // keeps deeply nested statements from using up the call stack.
    std::vector<NodeList> stack;
    for (const CobolParagraph* p : paras.all) stack.push_back(p->statements());
    std::vector<NodeList> nested;
    while (!stack.empty()) {
        NodeList list = std::move(stack.back());
        stack.pop_back();
        for (const ASTNode* node : list) {
            const std::uint32_t kind = kind_of(*node);
            // ALTER counts as well, since it changes where a GO TO leads.
            if (kind & (kGo | kAlter)) return true;
            nested.clear();
            nested_lists(*node, kind, nested);
            for (NodeList& n : nested) stack.push_back(std::move(n));
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The fold.

class Folder {
public:
    // The index is kept by reference, and the ordered paragraphs and the storage map hold pointers
    // into the program and the index. Both must outlive the Folder and stay unchanged.
    Folder(const models::CobolProgram& ast, ProgramLayoutIndex& index)
        : index_(index), paras_(order_paragraphs(ast)), storage_(map_storage(index)) {
        paras_.has_jump = holds_go_to(paras_);
    }

    // The part that belongs to one fold. `fold_with` replaces it each time, while the private
    // caches below depend on the program and survive.
    WalkState state;
    // Whether the folder folds again: it then keeps what the poisoning after
    // the walk forgets.
    bool keep_poisons = false;

    const Paragraphs& paragraphs() const { return paras_; }

    void seed(const ConstantFolder::Seeds& seeds);
    void walk();
    void finish();
    ConstantFoldResult result();

private:
    ProgramLayoutIndex& index_;
    Paragraphs paras_;
    Storage storage_;

    // --- names -------------------------------------------------------------------
    // Resolutions, once per distinct text and fold (the index records an
    // ambiguity on the first one, as it would on each).
    // Looked up by the text itself, without a copy of it.
    struct TextHash {
        using is_transparent = void;
        // `is_transparent` here and `std::equal_to<>` in the map type are both needed for `find`
        // to accept a string_view.
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using ByText = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;
    // A name that resolves to nothing is stored as null, so failed lookups are not repeated
    // either.
    ByText<const ResolvedField*> resolved_;
    ByText<std::vector<const ResolvedField*>> under_;
    const ResolvedField* resolve_name(std::string_view name) {
        auto it = resolved_.find(name);
        if (it != resolved_.end()) return it->second;
        const ResolvedField* rf = _safe_resolve(index_, name);
        resolved_.emplace(std::string(name), rf);
        return rf;
    }
    // The reference stays good while other names are added, because an unordered_map does not move
    // its elements when it grows.
    const std::vector<const ResolvedField*>& fields_under(std::string_view name) {
        auto it = under_.find(name);
        if (it == under_.end()) it = under_.emplace(std::string(name), index_.fields_under(name)).first;
        return it->second;
    }

    // --- writes ------------------------------------------------------------------
    // Forgets a field's value, or notes its name while a statement's kill
    // list is being made.
    // A statement's names are gathered in a list; the poisoning after the
    // walk, which meets the same fields statement after statement, gathers
    // them in a set.
    using NameSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;
    std::vector<std::string>* collect_ = nullptr;
    NameSet* collect_set_ = nullptr;
    // Has three modes. With no collector set it erases from `env`; with one it records the name
    // and leaves `env` alone. The list is tested before the set, so a kill list built during
    // `collect_many_drops` gathers in its own list and does not spill into the outer set.
    void drop(const std::string& q) {
        if (collect_)
            collect_->push_back(q);
        else if (collect_set_)
            collect_set_->insert(q);
        else
            state.env.erase(q);
    }
    // The names that `work` drops, each once. They are only ever
    // forgotten, and forgetting one is the same at any time, so their
    // order does not matter.
    template <class Work>
    std::vector<std::string> collect_drops(Work&& work) {
        // Calls nest: `kill_list` collects, and the `kill_name` it calls may collect for `drops_`
        // at the same time. The outer list is therefore put aside and restored, after which the
        // inner names are dropped into it.
        std::vector<std::string> names;
        std::vector<std::string>* outer = collect_;
        collect_ = &names;
        work();
        collect_ = outer;
        keep_each_once(names);
        return names;
    }
    template <class Work>
    std::vector<std::string> collect_many_drops(Work&& work) {
        NameSet names;
        std::vector<std::string>* outer = collect_;
        NameSet* outer_set = collect_set_;
        // The list has to be switched off, since `drop` would prefer it to the set.
        collect_ = nullptr;
        collect_set_ = &names;
        work();
        collect_ = outer;
        collect_set_ = outer_set;
        std::vector<std::string> out;
        // Elements of a set are const. `extract` takes the whole node out, so that its string can
        // be moved instead of copied.
        out.reserve(names.size());
        while (!names.empty()) out.push_back(std::move(names.extract(names.begin()).value()));
        return out;
    }
    // What poisoning one statement forgets, worked out once per fold.
    std::unordered_map<const ASTNode*, std::vector<std::string>> kill_lists_;
    // Buffers of the poisoning, kept between statements.
    std::vector<Target> targets_;
    std::vector<ReceivingOperand> receiving_;
    // Keyed by the node's address and worked out when the node is first met. Nothing called in
    // between may add to `kill_lists_`, as growth could invalidate `it`. The buffers are free for
    // use here because `poison` is done with `targets_` before it asks for a kill list.
    const std::vector<std::string>& kill_list(const ASTNode& node, std::uint32_t kind) {
        auto [it, added] = kill_lists_.try_emplace(&node);
        if (added) {
            std::vector<Target>& targets = targets_;
            targets.clear();
            write_targets(node, kind, index_, receiving_, targets);
            it->second = collect_drops([&] {
                for (const Target& t : targets) kill(t);
            });
        }
        return it->second;
    }
    // `keep` is the field being written. It is in its own group's list and would otherwise be
    // dropped along with the fields that overlap it.
    void forget_shared(const ResolvedField& rf, const std::string& keep) {
        if (const auto* shared = storage_.shared_with(&rf.record()))
            for (const std::string& q : *shared)
                if (q != keep) drop(q);
    }
    // Writing a field changes the bytes of whatever shares its storage, so those fields are
    // forgotten whether or not the new value is known. A value goes straight into `env`, past any
    // collector, so only calls without one may run while names are being collected.
    void set_field(const ResolvedField& rf, std::optional<KnownValue> value) {
        const std::string q = rf.description().qualified_name();
        forget_shared(rf, q);
        if (value)
            state.env.insert_or_assign(q, std::move(*value));
        else
            drop(q);
    }
    // A shared group's list repeats the record's own fields. Dropping a name twice does no harm.
    void kill_record(const CobolDataItem* record) {
        auto it = storage_.fields_of.find(record);
        if (it != storage_.fields_of.end())
            for (const std::string& q : it->second) drop(q);
        if (const auto* shared = storage_.shared_with(record))
            for (const std::string& q : *shared) drop(q);
    }
    // Every field the name can write becomes unknown. What a text drops is
    // the same each time (its resolutions are kept), so it is worked out
    // once per text and fold.
    ByText<std::vector<std::string>> drops_;
    void kill_name(std::string_view name) {
        auto it = drops_.find(name);
        if (it == drops_.end())
            it = drops_.emplace(std::string(name), collect_drops([&] { drop_name(name); })).first;
        for (const std::string& q : it->second) drop(q);
    }
    // Works out what a written name can touch. A resolved field is forgotten with all that
    // overlaps it; a name that resolves to no single field is taken as a group, and the fields
    // under it go.
    void drop_name(std::string_view name) {
        name = trim_blanks(name);
        if (name.find_first_not_of(" .") == std::string_view::npos) return;
        // A subscript or reference modification is cut off, so "WS-TAB (I)" becomes "WS-TAB" and a
        // write to one element forgets the whole field.
        const std::string_view cut = trim_blanks(name.substr(0, name.find('(')));
        // Literals name no field.
        if (cut.empty() || cut.front() == '\'' || cut.front() == '"' || is_numeric_literal(cut)) return;
        if (const ResolvedField* rf = resolve_name(cut)) {
            set_field(*rf, std::nullopt);
            return;
        }
        kill_fields(fields_under(cut));
    }
    // The fields, and what shares their storage, become unknown; each
    // shared group is cleared once.
    void kill_fields(const std::vector<const ResolvedField*>& fields) {
        // `last` saves clearing a group again while fields of the same record follow one another.
        // If they come mixed, the group is cleared more than once, with the same outcome.
        const CobolDataItem* last = nullptr;
        for (const ResolvedField* f : fields) {
            if (&f->record() != last) {
                last = &f->record();
                if (const auto* shared = storage_.shared_with(last))
                    for (const std::string& q : *shared) drop(q);
            }
            drop(f->description().qualified_name());
        }
    }
    void kill(const Target& t) {
        if (t.record)
            kill_record(t.record);
        else
            kill_name(t.name);
    }
    void kill_all(const std::vector<std::string>& names) {
        for (const std::string& n : names) kill_name(n);
    }
    // A result that is known is written, one that is not forgets the name.
    void write_or_kill(std::string_view name, const std::optional<Decimal>& value) {
        if (value)
            write_numeric(name, *value);
        else
            kill_name(name);
    }
    // Stores a result only when the receiving field can hold it exactly. 100 written to a field of
    // two whole digits needs three, so the field becomes unknown; no attempt is made to work out
    // the truncated value.
    void write_numeric(std::string_view name, const Decimal& value) {
        if (name.find('(') == std::string_view::npos)
            if (const ResolvedField* rf = resolve_name(name)) {
                const FieldSpec& layout_field = rf->description();
                if (layout_field.category == FieldCategory::NUMERIC && _fits_exactly(value, layout_field))
                    set_field(*rf, KnownValue(value));
                else
                    set_field(*rf, std::nullopt);
                return;
            }
        // Reached for a subscripted name or one that resolves to no single field, since neither
        // has an entry of its own in `env`.
        kill_name(name);
    }
    // A field in shared storage gives none, since the seeds of overlapping fields may contradict
    // each other.
    std::optional<KnownValue> seed_of(const ResolvedField& rf) const {
        if (storage_.shared_with(&rf.record())) return std::nullopt;
        auto it = state.seeds.find(rf.description().qualified_name());
        if (it == state.seeds.end()) return std::nullopt;
        return it->second;
    }
    void deliver(const Target& t, bool keep_seeds);
    void deliver_all(const ASTNode& node);

    // --- reads -------------------------------------------------------------------
    std::optional<Decimal> resolve_operand(std::string_view token) {
        // A number comes from a literal or from a field whose known value is a decimal. Text gives
        // none even if it looks numeric, and a subscripted name gives none because elements are
        // not tracked.
        if (is_numeric_literal(token)) {
            std::optional<Decimal> d = Decimal::parse(token);
            if (d && d->is_finite()) return d;
            return std::nullopt;
        }
        if (token.find('(') != std::string_view::npos) return std::nullopt;
        const ResolvedField* rf = resolve_name(token);
        if (!rf) return std::nullopt;
        auto it = state.env.find(rf->description().qualified_name());
        if (it == state.env.end()) return std::nullopt;
        if (const Decimal* d = std::get_if<Decimal>(&it->second)) return *d;
        return std::nullopt;
    }
    std::optional<KnownValue> resolve_move_source(const std::string& source) {
        if (is_numeric_literal(source)) {
            std::optional<Decimal> d = Decimal::parse(source);
            if (d && d->is_finite()) return KnownValue(*d);
            return std::nullopt;
        }
        // Tested before the search for a parenthesis, because a literal such as 'A(B)' may contain
        // one.
        if (auto q = quoted_literal(source)) return KnownValue(std::string(*q));
        if (source.find('(') != std::string::npos) return std::nullopt;
        const ResolvedField* rf = resolve_name(source);
        if (!rf) return std::nullopt;
        auto it = state.env.find(rf->description().qualified_name());
        if (it == state.env.end()) return std::nullopt;
        return it->second;
    }
    std::optional<Decimal> eval_expr(const st::CobolExpression* root);

    // --- statements --------------------------------------------------------------
    void fold_move(const st::MoveStatement& m);
    void fold_add_subtract(const st::AddSubtractBase& s, bool add);
    void fold_multiply(const st::MultiplyStatement& m);
    void fold_divide(const st::DivideStatement& d);
    void fold_compute(const st::ComputeStatement& c);
    // Notes that the program puts the field out. The value is not taken here: `result` looks it up
    // once the fold is finished, so a field shown early and changed later gives the later value or
    // none.
    void mark_observed(std::string_view operand) {
        if (operand.find('(') != std::string_view::npos) return;
        const ResolvedField* rf = resolve_name(operand);
        if (!rf) return;
        std::string q = rf->description().qualified_name();
        if (state.observed_set.insert(q).second) state.observed.push_back(std::move(q));
    }

    // A body for `walk` to enter as its next frame, not a GO TO: those show in `state.end`. The
    // name also guards against recursion; an inline body needs no such guard.
    struct Jump {
        std::string name;  // empty for an inline body
        NodeList body;
    };
    std::optional<Jump> walk_one(const ASTNode& node);
    std::optional<Jump> dispatch_one(const st::CobolStatement& s);
    std::optional<Jump> walk_perform(const st::PerformStatement& p);
    void end_as_jump() {
        state.end = WalkEnd::jumped;
    }
    // Poisons a block; ends the walk when it holds a jump or the bound is met.
    void poison_block(const NodeList& list) {
        // Each block starts with an empty set, so a paragraph poisoned for one block is followed
        // again for the next. The block's statements count toward the walk's bound.
        std::unordered_set<std::string> followed;
        if (poison(list, followed, true)) end_as_jump();
    }

public:
    // Makes unknown everything the statements can write, PERFORMs followed
    // (each paragraph name once per `followed`); true when the block holds a
    // jump or, with `bounded`, the statement bound was met (then it may stop
    // early).
    bool poison(const NodeList& list, std::unordered_set<std::string>& followed, bool bounded);

private:
    struct Cursor {
        ASTNode* const* at;
        ASTNode* const* end;
    };
    // Working space of `poison`, kept to save allocations. Since all calls share it, nothing that
    // `poison` calls may call `poison` in turn.
    std::vector<Cursor> frames_;
    std::vector<NodeList> owned_;
    std::vector<NodeList> nested_;
    // The qualified names of the fields that some statement of the program
    // delivers from outside, once worked out.
    std::optional<std::unordered_set<std::string>> delivered_;
    // What the poisoning after the walk forgets, by the way the walk ended
    // (kept only with keep_poisons).
    std::optional<std::vector<std::string>> finish_forgets_[3];
    void poison_after_walk(std::size_t way);
    const std::unordered_set<std::string>& delivered_fields();
};

// Seeds stand for what comes in from outside, so a delivered field takes its seed's value if it
// has one and becomes unknown if not.
void Folder::deliver(const Target& t, bool keep_seeds) {
    if (t.record) {
        // The old contents go first; seeds are put back only for a record that overlaps nothing
        // else.
        kill_record(t.record);
        if (!keep_seeds || storage_.shared_with(t.record)) return;
        auto it = storage_.fields_of.find(t.record);
        if (it == storage_.fields_of.end()) return;
        for (const std::string& q : it->second)
            if (auto s = state.seeds.find(q); s != state.seeds.end()) state.env.insert_or_assign(q, s->second);
        return;
    }
    const std::string_view name = trim_blanks(t.name);
    // A subscripted target changes one element, which has no seed of its own, so the field is just
    // forgotten.
    if (name.empty() || name.find('(') != std::string_view::npos) {
        kill_name(name);
        return;
    }
    if (const ResolvedField* rf = resolve_name(name)) {
        set_field(*rf, seed_of(*rf));
        return;
    }
    const auto fields = fields_under(name);
    // A group is cleared completely before any seed is put back. Doing both field by field could
    // let a later clearing forget a seed already restored.
    kill_fields(fields);
    for (const ResolvedField* f : fields)
        if (auto s = seed_of(*f)) state.env.insert_or_assign(f->description().qualified_name(), *s);
}

void Folder::deliver_all(const ASTNode& node) {
    const std::uint32_t kind = kind_of(node);
    std::vector<Target> targets;
    delivered_targets(node, kind, index_, targets);
    // With one record in the file it is clear which layout the read data has. With two, the count
    // is 2 and both records are just forgotten.
    std::size_t records = 0;
    for (const Target& t : targets) records += t.record ? 1 : 0;
    // Fields first, then the file's records: a READ of a file of several
    // records keeps none of their seeds.
    for (const Target& t : targets)
        if (t.record) deliver(t, records == 1);
    for (const Target& t : targets)
        if (!t.record) deliver(t, true);
    // Status fields come last and are forgotten without regard to seeds: the outcome of the
    // operation is not known.
    std::vector<Target> status;
    status_targets(node, kind, index_, status);
    for (const Target& t : status) kill(t);
}

// Covers the whole division, including paragraphs the walk does not reach. It depends on the
// program alone and is kept for later folds.
const std::unordered_set<std::string>& Folder::delivered_fields() {
    if (delivered_) return *delivered_;
    std::unordered_set<std::string> delivered;
    std::vector<NodeList> stack;
    for (const CobolParagraph* p : paras_.all) stack.push_back(p->statements());
    std::vector<Target> targets;
    std::vector<NodeList> nested;
    while (!stack.empty()) {
        NodeList list = std::move(stack.back());
        stack.pop_back();
        for (const ASTNode* node : list) {
            const std::uint32_t kind = kind_of(*node);
            targets.clear();
            delivered_targets(*node, kind, index_, targets);
            for (const Target& t : targets) {
                if (t.record) {
                    auto it = storage_.fields_of.find(t.record);
                    if (it != storage_.fields_of.end()) delivered.insert(it->second.begin(), it->second.end());
                    continue;
                }
                // "A(1)" counts as a delivery to A, so the seed of a field delivered only in part
                // is also held back at the start.
                const std::string_view cut = trim_blanks(std::string_view(t.name).substr(0, t.name.find('(')));
                if (cut.empty()) continue;
                if (const ResolvedField* rf = resolve_name(cut)) {
                    delivered.insert(rf->description().qualified_name());
                    continue;
                }
                for (const ResolvedField* f : fields_under(cut)) delivered.insert(f->description().qualified_name());
            }
            nested.clear();
            nested_lists(*node, kind, nested);
            for (NodeList& n : nested) stack.push_back(std::move(n));
        }
    }
    delivered_ = std::move(delivered);
    return *delivered_;
}

// The seeds go to two places. If A is seeded with 5 and B with 7, and the program has ACCEPT B,
// `env` starts with A alone; B waits in `state.seeds` and becomes 7 when the walk reaches the
// ACCEPT.
void Folder::seed(const ConstantFolder::Seeds& seeds) {
    Env all;
    for (const auto& [name, raw] : seeds) {
        const ResolvedField* rf = resolve_name(name);
        // A seed whose name resolves to no field is skipped without a message. If two names lead
        // to the same field, the later one wins.
        if (!rf) continue;
        std::optional<KnownValue> v = _seed_value(raw, rf->description());
        if (!v) continue;
        all.insert_or_assign(rf->description().qualified_name(), std::move(*v));
    }
    state.seeds = all;
    if (all.empty() || !paras_.entry) return;
    // Fields some statement delivers start unknown; so do fields whose
    // storage is shared (their seeds may disagree).
    const std::unordered_set<std::string>& delivered = delivered_fields();
    for (auto& [q, v] : all) {
        if (delivered.count(q)) continue;
        const ResolvedField* rf = resolve_name(q);
        if (!rf || storage_.shared_with(&rf->record())) continue;
        state.env.insert_or_assign(q, v);
    }
}

// Forgets without executing, so the order of statements and the number of times a loop runs make
// no difference. Once a name is forgotten, nothing here makes it known again.
bool Folder::poison(const NodeList& list, std::unordered_set<std::string>& followed, bool bounded) {
    bool jump = false;
    // Each frame reads a list in place: a paragraph's own statements, or a
    // nested list kept in `owned` (whose elements keep their storage when
    // it grows).
    std::vector<Cursor>& frames = frames_;
    std::vector<NodeList>& owned = owned_;
    std::vector<NodeList>& nested = nested_;
    // An earlier call may have returned at the bound with frames still on the stack, so they are
    // cleared at the start.
    frames.clear();
    owned.clear();
    frames.push_back({list.data(), list.data() + list.size()});
    auto push_owned = [&](NodeList&& l) {
        owned.push_back(std::move(l));
        const NodeList& held = owned.back();
        frames.push_back({held.data(), held.data() + held.size()});
    };
    // The paragraphs of a PERFORM range, one frame each, the first on top:
    // read in the order of the range's statements.
    auto follow = [&](const std::optional<std::string>& target, const std::optional<std::string>& thru) {
        const PerformSpan span = perform_span(paras_, target, thru);
        // The name goes into `followed` before the body is read. Two paragraphs that PERFORM each
        // other therefore come to an end.
        if (span.name.empty() || !followed.insert(span.name).second || !span.found) return;
        // Counts down so that the first paragraph is pushed last and lies on top. For [0, 2], `i`
        // starts at 3 and the body sees 2, 1 and 0; comparing before the decrement makes this work
        // when `first` is 0.
        for (std::size_t i = span.last + 1; i-- > span.first;) {
            const auto& stmts = paras_.all[i]->statements();
            frames.push_back({stmts.data(), stmts.data() + stmts.size()});
        }
    };
    while (!frames.empty()) {
        Cursor& top = frames.back();
        if (top.at == top.end) {
            frames.pop_back();
            continue;
        }
        // The cursor moves on before anything is pushed. A push may reallocate `frames`, after
        // which `top` must not be used.
        const ASTNode* node = *top.at++;
        // Stopping here leaves statements unread, so true is returned as for a jump. The walk then
        // ends as jumped, and `finish` poisons the whole program without a bound, which makes up
        // for the part left out.
        if (bounded && ++state.statements > kStatementBound) return true;
        const std::uint32_t kind = kind_of(*node);
        if (is_jump(*node, kind)) jump = true;
        // A PERFORM has no kill list: the loop variables are forgotten here, and the writes of its
        // body are found by reading the inline statements or the performed range.
        if (kind & kPerform) {
            const auto& p = as<st::PerformStatement>(*node);
            targets_.clear();
            loop_controls(p, targets_);
            for (const Target& t : targets_) kill(t);
            NodeList inline_body = p.clause(st::Clause::inline_statements);
            if (!inline_body.empty())
                push_owned(std::move(inline_body));
            else
                follow(p.target_paragraph, p.thru_paragraph);
            continue;
        }
        for (const std::string& q : kill_list(*node, kind)) drop(q);
        // A SORT or MERGE runs its input and output procedures as a PERFORM would, so their
        // paragraphs are followed too.
        if (kind & (kSort | kMerge)) {
            SortParts sp;
            if (sort_parts(*node, kind, sp))
                for (const auto& [target, thru] : sp.procedures) follow(target, thru);
        }
        nested.clear();
        nested_lists(*node, kind, nested);
        for (NodeList& n : nested) push_owned(std::move(n));
    }
    return jump;
}

std::optional<Folder::Jump> Folder::walk_one(const ASTNode& node) {
    if ((kind_of(node) & kStatement) == 0) {
        // EXEC CICS and EXEC DLI blocks.
        deliver_all(node);
        return std::nullopt;
    }
    const auto& stmt = as<st::CobolStatement>(node);
    std::optional<Jump> jump = dispatch_one(stmt);
    // Whether a handler such as ON SIZE ERROR runs is not known, so its body is poisoned after the
    // statement has been folded. With A = 1 and one digit in the field, ADD 1 TO A ON SIZE ERROR
    // MOVE 0 TO B leaves A at 2 and forgets B.
    for (std::size_t i = kFirstHandlerClause; i < kNestedClauses.size(); ++i) {
        NodeList body = stmt.clause(kNestedClauses[i]);
        if (!body.empty()) poison_block(body);
    }
    return jump;
}

// A simple PERFORM is handed back for the walk to execute with known values. Any other kind may
// repeat its body an unknown number of times, so the body is poisoned in place.
std::optional<Folder::Jump> Folder::walk_perform(const st::PerformStatement& p) {
    NodeList inline_body = p.clause(st::Clause::inline_statements);
    if (p.perform_type != "SIMPLE") {
        std::unordered_set<std::string> followed;
        bool jump;
        if (!inline_body.empty()) {
            jump = poison(inline_body, followed, true);
        } else {
            auto [name, body] = perform_range(paras_, p.target_paragraph, p.thru_paragraph);
            // The performed name counts as followed from the start, so a body that performs itself
            // is not read again.
            if (!name.empty()) followed.insert(name);
            jump = poison(body, followed, true);
        }
        std::vector<Target> controls;
        loop_controls(p, controls);
        // The loop leaves its control variables at values that are not worked out here.
        for (const Target& t : controls) kill(t);
        if (jump) end_as_jump();
        return std::nullopt;
    }
    if (!inline_body.empty()) return Jump{"", std::move(inline_body)};
    if (p.target_paragraph && !p.target_paragraph->empty()) {
        auto [name, body] = perform_range(paras_, p.target_paragraph, p.thru_paragraph);
        return Jump{std::move(name), std::move(body)};
    }
    return std::nullopt;
}

// Folds what can be computed, poisons what is conditional and forgets the names of anything else.
// A returned Jump means a body to enter; the end of the walk is reported through `state.end`
// instead, so the caller must check both.
std::optional<Folder::Jump> Folder::dispatch_one(const st::CobolStatement& s) {
    if (const auto* m = dynamic_cast<const st::MoveStatement*>(&s)) {
        fold_move(*m);
    } else if (const auto* a = dynamic_cast<const st::AddStatement*>(&s)) {
        fold_add_subtract(*a, true);
    } else if (const auto* sub = dynamic_cast<const st::SubtractStatement*>(&s)) {
        fold_add_subtract(*sub, false);
    } else if (const auto* mul = dynamic_cast<const st::MultiplyStatement*>(&s)) {
        fold_multiply(*mul);
    } else if (const auto* d = dynamic_cast<const st::DivideStatement*>(&s)) {
        fold_divide(*d);
    } else if (const auto* c = dynamic_cast<const st::ComputeStatement*>(&s)) {
        fold_compute(*c);
    } else if (const auto* disp = dynamic_cast<const st::DisplayStatement*>(&s)) {
        for (const std::string& item : disp->display_items) mark_observed(item);
    } else if (const auto* w = dynamic_cast<const st::IOWriteStatement*>(&s)) {
        // The name is noted before the delivery, which may forget the record's value when the
        // WRITE has FROM.
        if (w->record_name && !w->record_name->empty()) mark_observed(*w->record_name);
        deliver_all(s);
    } else if (dynamic_cast<const st::IOAcceptStatement*>(&s) || dynamic_cast<const st::IOReadStatement*>(&s) ||
               dynamic_cast<const st::ReturnStatement*>(&s)) {
        deliver_all(s);
    } else if (const auto* p = dynamic_cast<const st::PerformStatement*>(&s)) {
        return walk_perform(*p);
    } else if (const auto* i = dynamic_cast<const st::IfStatement*>(&s)) {
        // The condition is not evaluated, even where its operands are known. Both branches are
        // poisoned, and a GO TO in either one ends the walk.
        poison_block(i->clause(st::Clause::then_statements));
        poison_block(i->clause(st::Clause::else_statements));
    } else if (const auto* e = dynamic_cast<const st::EvaluateStatement*>(&s)) {
        for (const st::WhenClause* w : e->when_clauses()) poison_block(w->body());
        if (const st::WhenClause* w = e->default_when()) poison_block(w->body());
    } else if (const auto* search = dynamic_cast<const st::SearchStatement*>(&s)) {
        kill_all(s.operands);
        if (search->varying_variable) kill_name(*search->varying_variable);
        for (const st::SearchWhen& w : search->when_clauses()) poison_block(w.body);
    } else if (dynamic_cast<const st::GoStatement*>(&s)) {
        end_as_jump();
    } else if (const auto* stop = dynamic_cast<const st::StopStatement*>(&s)) {
        // After STOP RUN nothing more can execute, so the values known now stand, apart from those
        // the declaratives may write. Any other STOP ends the walk as a jump, after which `finish`
        // poisons each paragraph.
        if (stop->stop_type && platform::upper(*stop->stop_type) == "RUN") {
            state.end = WalkEnd::stopped;
        } else {
            end_as_jump();
        }
    } else if (dynamic_cast<const st::GobackStatement*>(&s)) {
        state.end = WalkEnd::stopped;
    } else if (const auto* x = dynamic_cast<const st::ExitStatement*>(&s); x && x->exit_type) {
        // Leaving the program ends it like GOBACK. The other phrases move control within the
        // program, which the walk does not follow, so they count as jumps.
        if (*x->exit_type == "PROGRAM") {
            state.end = WalkEnd::stopped;
        } else {
            end_as_jump();
        }
    } else if (s.statement_type == "NEXT SENTENCE") {
        end_as_jump();
    } else {
        // Not modelled: every name it lists, and what it brings in.
        kill_all(s.operands);
        std::vector<ReceivingOperand> receiving;
        receiving_operands(s, receiving);
        for (const ReceivingOperand& r : receiving) kill_name(r.text);
        SortParts sp;
        if (sort_parts(s, kind_of(s), sp)) {
            std::unordered_set<std::string> followed;
            bool jump = false;
            for (const auto& [target, thru] : sp.procedures) {
                auto [name, body] = perform_range(paras_, target, thru);
                if (name.empty() || !followed.insert(name).second) continue;
                // `poison` stands on the left of `||` so that it still runs when an earlier
                // procedure already held a jump.
                jump = poison(body, followed, true) || jump;
            }
            for (const std::string& f : sp.files)
                for (const CobolDataItem* r : index_.records_for_file(platform::upper(f))) kill_record(r);
            if (jump) end_as_jump();
        }
        // Must come after the operands are forgotten. For CALL 'X' USING A, A is first dropped and
        // then given its seed; the other way round, the seed would be lost again.
        deliver_all(s);
    }
    return std::nullopt;
}

// Executes the entry paragraph and the bodies of simple PERFORMs on an explicit stack. It does not
// fall through into the paragraph after the entry: those statements are left to `finish`, which
// poisons them.
void Folder::walk() {
    if (!paras_.entry) return;
    std::unordered_set<std::string> visiting;
    const std::string entry_name = platform::upper(paras_.entry->paragraph_name);
    // The entry's own frame carries no name, so this one is not erased while the walk goes on. A
    // PERFORM of the entry from inside it is therefore not entered.
    if (!entry_name.empty()) visiting.insert(entry_name);
    struct Frame {
        NodeList list;
        std::size_t pos = 0;
        std::string entered;
    };
    std::vector<Frame> frames;
    frames.push_back({paras_.entry->statements(), 0, ""});
    while (!frames.empty()) {
        if (state.ended()) return;
        Frame& top = frames.back();
        if (top.pos >= top.list.size()) {
            // Frees the name when its body is done, so that two PERFORMs of the same paragraph in
            // a row both run.
            if (!top.entered.empty()) visiting.erase(top.entered);
            frames.pop_back();
            continue;
        }
        const ASTNode* node = top.list[top.pos++];
        // The count is shared with `poison`. Ending as a jump makes `finish` forget whatever any
        // paragraph can write, so the statements not walked cannot leave a wrong constant.
        if (++state.statements > kStatementBound) {
            end_as_jump();
            return;
        }
        std::optional<Jump> jump = walk_one(*node);
        if (!jump || state.ended()) continue;
        if (!jump->name.empty()) {
            // A name that is still being run is not entered a second time, which is what ends
            // recursion.
            if (!visiting.insert(jump->name).second) continue;
        }
        // The push may move the frames, so `top` must not be used after it.
        frames.push_back({std::move(jump->body), 0, std::move(jump->name)});
    }
}

// Way 0 is falling through: with the entry at position 2 of 5 paragraphs, 3 and 4 are poisoned,
// along with what they PERFORM. Way 1 takes all paragraphs and way 2 none. The runs are unbounded,
// because stopping early here would leave values that code may have changed.
void Folder::poison_after_walk(std::size_t way) {
    std::unordered_set<std::string> followed;
    if (way == 0) {
        for (std::size_t i = paras_.entry_pos + 1; i < paras_.all.size(); ++i)
            poison(paras_.all[i]->statements(), followed, false);
    } else if (way == 1) {
        for (const CobolParagraph* p : paras_.all) poison(p->statements(), followed, false);
    }
    // Declaratives can run at an I/O statement anywhere in the program, so they are poisoned
    // however the walk ended. Under way 1 they are read a second time, without effect.
    for (std::size_t i = 0; i < paras_.all.size(); ++i)
        if (paras_.declarative[i]) poison(paras_.all[i]->statements(), followed, false);
}

void Folder::finish() {
    if (!paras_.entry) return;
    // Which paragraphs are poisoned depends only on how the walk ended:
    // after the walk, from the paragraph after the entry on; after a jump
    // or a walk with GO TO in the program, all of them; after STOP RUN,
    // none; and the declaratives always.
    const std::size_t way = state.end == WalkEnd::ran_out && !paras_.has_jump ? 0
                            : state.end != WalkEnd::stopped                    ? 1
                                                                               : 2;
    // For a single fold the names are erased directly; collecting them would be wasted work.
    if (!keep_poisons) {
        poison_after_walk(way);
        return;
    }
    // Poisoning only forgets: what it forgets is worked out once per way.
    std::optional<std::vector<std::string>>& forgotten = finish_forgets_[way];
    // The set of forgotten names depends on the way and the program, not on the values in `env`. A
    // later fold with other seeds that ends the same way can reuse it.
    if (!forgotten) forgotten = collect_many_drops([&] { poison_after_walk(way); });
    for (const std::string& q : *forgotten) state.env.erase(q);
}

// Lists the observed fields in the order they were first put out. One whose value was forgotten
// along the way is left out, not reported as unknown.
ConstantFoldResult Folder::result() {
    ConstantFoldResult out;
    for (const std::string& q : state.observed) {
        auto it = state.env.find(q);
        if (it == state.env.end()) continue;
        const ResolvedField* rf = resolve_name(q);
        if (!rf) continue;
        out.known.emplace_back(q, _render(it->second, rf->description()));
    }
    return out;
}

// --- MOVE ------------------------------------------------------------------------

void Folder::fold_move(const st::MoveStatement& m) {
    // The matching pairs of fields are not worked out, so each field under the targets is
    // forgotten.
    if (m.is_corresponding) {
        kill_all(m.targets);
        return;
    }
    // The source is read once, before a target is written. A target that overlaps it then cannot
    // change what the later targets receive.
    const std::optional<KnownValue> source =
        m.source.empty() ? std::nullopt : resolve_move_source(m.source);
    for (const std::string& target : m.targets) {
        if (target.find('(') != std::string::npos) {
            kill_name(target);
            continue;
        }
        const ResolvedField* rf = resolve_name(target);
        if (!rf) {
            kill_name(target);  // a group: every field under it
            continue;
        }
        const FieldSpec& layout_field = rf->description();
        if (!source) {
            set_field(*rf, std::nullopt);
        } else if (const Decimal* d = std::get_if<Decimal>(&*source)) {
            // A number stays known only in a numeric field that holds it exactly. Moved to a text
            // field it becomes unknown, as its digits are not converted to text.
            if (layout_field.category == FieldCategory::NUMERIC && _fits_exactly(*d, layout_field))
                set_field(*rf, KnownValue(*d));
            else
                set_field(*rf, std::nullopt);
        } else if (is_text_category(layout_field.category)) {
            const std::string& text = std::get<std::string>(*source);
            // Text is cut on the right to the field's size: 'ABCDEF' in a field of 4 is kept as
            // "ABCD". A shorter text is kept as it is, without padding. A size of zero or less
            // means no cut.
            const std::size_t size = layout_field.size > 0 ? static_cast<std::size_t>(layout_field.size) : text.size();
            set_field(*rf, KnownValue(text.substr(0, size)));
        } else {
            set_field(*rf, std::nullopt);
        }
    }
}

// --- ADD, SUBTRACT -----------------------------------------------------------------

void Folder::fold_add_subtract(const st::AddSubtractBase& s, bool add) {
    auto poison_list = [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        kill_all(a);
        kill_all(b);
    };
    // ROUNDED and CORRESPONDING are not computed, so the receivers are simply forgotten.
    if (s.rounded || s.is_corresponding) {
        poison_list(s.targets, s.givings);
        return;
    }
    auto contains = [](const std::vector<std::string>& v, const std::string& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    DecimalContext ctx(28);
    // One unknown operand, or one addition that is not exact, makes the whole sum unknown. The
    // flags are cleared for each addition, so every step is judged by itself.
    auto sum = [&](const std::vector<std::string>& tokens) -> std::optional<Decimal> {
        Decimal total;
        for (const std::string& t : tokens) {
            std::optional<Decimal> v = resolve_operand(t);
            if (!v) return std::nullopt;
            ctx.clear_flags();
            std::optional<Decimal> next = exact_result(ctx, ctx.add(total, *v));
            if (!next) return std::nullopt;
            total = *next;
        }
        return total;
    };
    // With GIVING, the target is read as the base and stays unchanged. For ADD 2 TO B GIVING C
    // with B = 5, the addend is 2 and the base 5, so C becomes 7. SUBTRACT 2 FROM B GIVING C gives
    // 3.
    if (!s.givings.empty()) {
        std::vector<std::string> addends;
        for (const std::string& o : s.operands)
            if (!contains(s.targets, o) && !contains(s.givings, o)) addends.push_back(o);
        std::optional<Decimal> total = addends.empty() ? std::nullopt : sum(addends);
        // More than one base gives no single result for the receivers.
        if (!total || s.targets.size() > 1) {
            kill_all(s.givings);
            return;
        }
        Decimal base;
        if (!s.targets.empty()) {
            std::optional<Decimal> b = resolve_operand(s.targets[0]);
            if (!b) {
                kill_all(s.givings);
                return;
            }
            base = *b;
        }
        ctx.clear_flags();
        std::optional<Decimal> result = exact_result(ctx, add ? ctx.add(base, *total) : ctx.subtract(base, *total));
        // The result is the same for each receiver, but the fit is tested one by one: a wide field
        // may keep it while a narrow one is forgotten.
        for (const std::string& g : s.givings) write_or_kill(g, result);
        return;
    }
    std::vector<std::string> addends;
    for (const std::string& o : s.operands)
        if (!contains(s.targets, o)) addends.push_back(o);
    std::optional<Decimal> total = addends.empty() ? std::nullopt : sum(addends);
    if (!total) {
        kill_all(s.targets);
        return;
    }
    // Without GIVING each target is its own base. With A = 1 and B unknown, ADD 1 TO A B makes A 2
    // and forgets B. The total was fixed beforehand, so writing one target does not change what is
    // added to the next.
    for (const std::string& target : s.targets) {
        std::optional<Decimal> current = resolve_operand(target);
        std::optional<Decimal> result;
        if (current) {
            ctx.clear_flags();
            result = exact_result(ctx, add ? ctx.add(*current, *total) : ctx.subtract(*current, *total));
        }
        write_or_kill(target, result);
    }
}

// --- MULTIPLY, DIVIDE --------------------------------------------------------------

void Folder::fold_multiply(const st::MultiplyStatement& m) {
    auto poison_all = [&] {
        kill_all(m.targets);
        kill_all(m.givings);
    };
    if (m.rounded) return poison_all();
    std::vector<std::string> factors;
    for (const std::string& o : m.operands)
        if (std::find(m.givings.begin(), m.givings.end(), o) == m.givings.end()) factors.push_back(o);
    // Just a product of two factors is computed. The GIVING fields were taken out above, but the
    // targets were not, since in MULTIPLY 3 BY A the target A is also a factor.
    if (factors.size() != 2) return poison_all();
    const std::optional<Decimal> a = resolve_operand(factors[0]);
    const std::optional<Decimal> b = resolve_operand(factors[1]);
    if (!a || !b) return poison_all();
    DecimalContext ctx(28);
    const std::optional<Decimal> product = exact_result(ctx, ctx.multiply(*a, *b));
    // With GIVING the product goes there and the targets keep their values; otherwise it replaces
    // the target.
    const std::vector<std::string>& receivers = m.givings.empty() ? m.targets : m.givings;
    for (const std::string& r : receivers) {
        if (product)
            write_numeric(r, *product);
        else
            kill_name(r);
    }
}

void Folder::fold_divide(const st::DivideStatement& d) {
    const bool has_remainder = d.remainder && !d.remainder->empty();
    // The remainder is not computed, so its field becomes unknown whatever happens to the
    // quotient.
    if (has_remainder) kill_name(*d.remainder);
    auto poison_all = [&] {
        kill_all(d.targets);
        kill_all(d.givings);
    };
    const bool by = d.division_mode && *d.division_mode == "BY";
    const bool into = d.division_mode && *d.division_mode == "INTO";
    if (d.rounded || (!by && !into)) return poison_all();
    auto contains = [](const std::vector<std::string>& v, const std::string& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    if (!d.givings.empty()) {
        std::vector<std::string> operands;
        for (const std::string& o : d.operands)
            if (!contains(d.givings, o) && !(has_remainder && o == *d.remainder)) operands.push_back(o);
        std::optional<Decimal> quotient;
        if (operands.size() == 2) {
            const std::optional<Decimal> first = resolve_operand(operands[0]);
            const std::optional<Decimal> second = resolve_operand(operands[1]);
            // The mode decides the order. DIVIDE 20 BY 4 GIVING C and DIVIDE 4 INTO 20 GIVING C
            // both compute 20 / 4 = 5.
            if (first && second) quotient = by ? _exact_divide(*first, *second) : _exact_divide(*second, *first);
        }
        for (const std::string& g : d.givings) write_or_kill(g, quotient);
        return;
    }
    // Without GIVING only INTO is computed, where each target is divided and receives its own
    // quotient.
    if (!into) return kill_all(d.targets);
    std::vector<std::string> divisors;
    for (const std::string& o : d.operands)
        if (!contains(d.targets, o)) divisors.push_back(o);
    std::optional<Decimal> divisor;
    if (divisors.size() == 1) divisor = resolve_operand(divisors[0]);
    if (!divisor) return kill_all(d.targets);
    for (const std::string& target : d.targets) {
        const std::optional<Decimal> current = resolve_operand(target);
        // An exact quotient must still fit the field: 10 / 4 = 2.5 is forgotten in a field without
        // decimals, and 1 / 3 has no exact decimal value at all.
        const std::optional<Decimal> quotient = current ? _exact_divide(*current, *divisor) : std::nullopt;
        write_or_kill(target, quotient);
    }
}

// --- COMPUTE -----------------------------------------------------------------------

std::optional<Decimal> Folder::eval_expr(const st::CobolExpression* root) {
    // Evaluates the tree without recursion, using a stack of work and a stack of values. For A - 2
    // with A = 5, the root goes back marked as expanded, with 2 and then A above it. A is popped
    // first, so the values become 5, 2, and the root then takes 2 as its right side and 5 as its
    // left, giving 3.
    if (!root) return std::nullopt;
    struct Item {
        st::ExprOperand cell;
        bool expanded = false;
    };
    std::vector<Item> work;
    std::vector<std::optional<Decimal>> values;
    work.push_back({st::ExprOperand(root), false});
    DecimalContext ctx(28);
    while (!work.empty()) {
        // Taken by copy, because the pushes below may move the elements of `work`.
        Item item = work.back();
        work.pop_back();
        if (std::holds_alternative<std::monostate>(item.cell)) {
            values.push_back(std::nullopt);
            continue;
        }
        if (const std::string* text = std::get_if<std::string>(&item.cell)) {
            values.push_back(resolve_operand(*text));
            continue;
        }
        const st::CobolExpression* node = std::get<const st::CobolExpression*>(item.cell);
        // Functions are not evaluated, so any expression that contains one has no value.
        if (!node || dynamic_cast<const st::FunctionCall*>(node)) {
            values.push_back(std::nullopt);
            continue;
        }
        const auto* arith = dynamic_cast<const st::ArithmeticExpression*>(node);
        if (!arith) {
            if (node->expression_type == "OPERAND" && !node->operands.empty())
                values.push_back(resolve_operand(node->operands[0]));
            else
                values.push_back(std::nullopt);
            continue;
        }
        const bool negate = arith->op == "NEGATE";
        // On the first visit the node only schedules its operands; it is computed when it comes up
        // again, once their values are on the stack. NEGATE has just a right operand.
        if (!item.expanded) {
            work.push_back({item.cell, true});
            work.push_back({arith->right_operand(), false});
            if (!negate) work.push_back({arith->left_operand(), false});
            continue;
        }
        // The right value was pushed last and so comes off first. Taking them in the other order
        // would turn A - B into B - A.
        std::optional<Decimal> right = std::move(values.back());
        values.pop_back();
        if (negate) {
            if (right) {
                ctx.clear_flags();
                right = exact_result(ctx, ctx.minus(*right));
            }
            values.push_back(right);
            continue;
        }
        std::optional<Decimal> left = std::move(values.back());
        values.pop_back();
        // An unknown value is passed upward as such. No operator is simplified, so 0 times an
        // unknown is unknown as well.
        if (!left || !right) {
            values.push_back(std::nullopt);
            continue;
        }
        const std::string& op = arith->op;
        // Compares addresses: the outermost operator may keep a fraction, an inner one may not.
        // With A = 10, A / 4 gives 2.5, but (A / 4) * 2 is unknown, because the inner quotient is
        // not whole.
        const bool at_root = node == root;
        std::optional<Decimal> result;
        ctx.clear_flags();
        if (op == "+") {
            result = exact_result(ctx, ctx.add(*left, *right));
        } else if (op == "-") {
            result = exact_result(ctx, ctx.subtract(*left, *right));
        } else if (op == "*") {
            result = exact_result(ctx, ctx.multiply(*left, *right));
        } else if (op == "/") {
            result = _exact_divide(*left, *right);
            // Below the root the compiler keeps its own places: only a whole
            // quotient is certain.
            if (result && !at_root && !result->is_integral()) result.reset();
        } else if (op == "**") {
            // The exponent is a whole number of at most seven digits.
            if (right->is_integral() && (right->is_zero() || right->adjusted() < 7)) {
                result = exact_result(ctx, ctx.power(*left, *right));
                // The same rule as for a quotient: below the root, a power that is not whole is
                // dropped.
                if (result && !at_root && !result->is_integral()) result.reset();
            }
        }
        // An operator not listed above leaves `result` empty, which makes the expression unknown.
        values.push_back(result);
    }
    if (values.size() != 1) return std::nullopt;
    return values.back();
}

// The expression is evaluated once, before a target is written, so COMPUTE A B = A + 1 gives both
// targets the same value. Each field's own fit then decides whether it stays known.
void Folder::fold_compute(const st::ComputeStatement& c) {
    if (c.rounded || !c.expression_tree) return kill_all(c.targets);
    const std::optional<Decimal> value = eval_expr(c.expression_tree.get());
    if (!value) return kill_all(c.targets);
    for (const std::string& t : c.targets) write_numeric(t, *value);
}

}  // namespace

}  // namespace folding

namespace {

// One fold by `folder`, whose walk state starts afresh.
ConstantFoldResult fold_with(folding::Folder& folder, const ConstantFolder::Seeds& seed_values) {
    // The walk state is replaced before seeding, since `seed` only adds to `env` and values of an
    // earlier fold would otherwise remain.
    if (!folder.paragraphs().entry) return {};
    folder.state = folding::WalkState{};
    folder.seed(seed_values);
    folder.walk();
    folder.finish();
    return folder.result();
}

}  // namespace

// Builds the Folder for this one call, so each call orders the paragraphs and maps the storage
// anew. For many seeds on one program, PreparedFold does that work once.
ConstantFoldResult ConstantFolder::fold(const models::CobolProgram& ast, records::ProgramLayoutIndex& index,
                                        const Seeds& seed_values) const {
    folding::Folder folder(ast, index);
    return fold_with(folder, seed_values);
}

// Everything of a Folder but its walk state depends on the program alone.
struct PreparedFold::Folds {
    folding::Folder folder;
};

// The Folder is built as a temporary and then moved to the heap. That works because none of its
// members points back into the Folder itself; a new member that did would be left dangling.
PreparedFold::PreparedFold(const models::CobolProgram& ast, records::ProgramLayoutIndex& index)
    : folds_(std::make_unique<Folds>(Folds{folding::Folder(ast, index)})) {
    folds_->folder.keep_poisons = true;
}

// Defined here because `Folds` is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
PreparedFold::~PreparedFold() = default;

// Each call overwrites the one Folder's walk state and may add to its caches, so calls must not
// overlap. Seeds of an earlier call leave no trace in the result.
ConstantFoldResult PreparedFold::fold(const ConstantFolder::Seeds& seed_values) {
    return fold_with(folds_->folder, seed_values);
}

}  // namespace trellan::analysis
