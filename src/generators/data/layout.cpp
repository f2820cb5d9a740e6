#include "generators/data/layout.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "generators/data/errors.h"
#include "platform/big_integer.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace trellan::generators::data {

using models::CobolDataItem;
using models::ConditionNameItem;
using models::PictureClause;

// --- field categories --------------------------------------------------------------

std::string_view field_category_text(FieldCategory category) {
    switch (category) {
        case FieldCategory::ALPHANUMERIC: return "alphanumeric";
        case FieldCategory::ALPHABETIC: return "alphabetic";
        case FieldCategory::NATIONAL: return "national";
        case FieldCategory::NUMERIC: return "numeric";
        case FieldCategory::NUMERIC_EDITED: return "numeric-edited";
        case FieldCategory::ALPHANUMERIC_EDITED: return "alphanumeric-edited";
        case FieldCategory::FLOAT: return "float";
    }
    return "alphanumeric";
}

std::optional<FieldCategory> field_category_from_text(std::string_view text) {
    for (FieldCategory c : kFieldCategories)
        if (field_category_text(c) == text) return c;
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& os, FieldCategory category) { return os << field_category_text(category); }

// --- field description -------------------------------------------------------------

std::string FieldSpec::qualified_name() const {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out += '.';
        out += path[i];
    }
    return out;
}

platform::Json FieldSpec::to_dict() const {
    platform::Json d = platform::Json::object();
    d["name"] = name;
    d["column"] = column;
    d["qualified_name"] = qualified_name();
    d["level"] = level;
    d["picture"] = picture ? platform::Json(*picture) : platform::Json(nullptr);
    d["usage"] = usage;
    d["category"] = std::string(field_category_text(category));
    d["size"] = size;
    d["integer_digits"] = integer_digits;
    d["decimal_digits"] = decimal_digits;
    d["is_signed"] = is_signed;
    d["value_clause"] = value_clause ? platform::Json(*value_clause) : platform::Json(nullptr);
    d["condition_values"] = platform::Json::array();
    for (const std::string& v : condition_values) d["condition_values"].push_back(v);
    d["subscripts"] = platform::Json::array();
    for (std::int64_t s : subscripts) d["subscripts"].push_back(s);
    d["redefines"] = redefines ? platform::Json(*redefines) : platform::Json(nullptr);
    return d;
}

std::ostream& operator<<(std::ostream& os, const FieldSpec& desc) {
    return os << platform::write_json_compact(desc.to_dict());
}

// --- classification ----------------------------------------------------------------

namespace {

const platform::Regex& repeat_count_re() {
    static const platform::Regex re(kRepeatCountPattern);
    return re;
}

const platform::Regex& through_re() {
    static const platform::Regex re(kThroughPattern, platform::Regex::IGNORECASE);
    return re;
}

const platform::Regex& integer_literal_re() {
    static const platform::Regex re(kIntegerLiteralPattern);
    return re;
}

bool is_float_usage(std::string_view upper_usage) {
    return upper_usage == "COMP-1" || upper_usage == "COMPUTATIONAL-1" || upper_usage == "COMP-2" ||
           upper_usage == "COMPUTATIONAL-2";
}

// The usage as a field records it: upper-cased, "DISPLAY" when empty.
std::string field_usage(std::string_view usage) {
    return usage.empty() ? std::string("DISPLAY") : platform::upper(usage);
}

FieldCategory classify_upper(std::string_view upper_usage, const PictureClause* picture) {
    if (is_float_usage(upper_usage)) return FieldCategory::FLOAT;
    if (!picture) return FieldCategory::NUMERIC;
    if (picture->is_numeric_edited) return FieldCategory::NUMERIC_EDITED;
    if (picture->is_alphanumeric_edited) return FieldCategory::ALPHANUMERIC_EDITED;
    const std::string core = _picture_core(picture->pattern);
    bool any = false, has_a = false, has_n = false, has_9 = false, has_x = false, only_ab = true;
    for (std::size_t b = 0; b < core.size();) {
        const platform::Utf8Char c = platform::decode_utf8(core, b);
        b += c.len ? c.len : 1;
        any = true;
        switch (c.cp) {
            case U'A': has_a = true; break;
            case U'B': break;
            case U'N': has_n = true; only_ab = false; break;
            case U'9': has_9 = true; only_ab = false; break;
            case U'X': has_x = true; only_ab = false; break;
            default: only_ab = false; break;
        }
    }
    if (any && only_ab) return FieldCategory::ALPHABETIC;
    if (has_n && !has_9 && !has_x && !has_a) return FieldCategory::NATIONAL;
    if (has_9 && !has_x && !has_a) return FieldCategory::NUMERIC;
    return FieldCategory::ALPHANUMERIC;
}

std::int64_t sat_sub(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

}  // namespace

std::string _picture_core(std::string_view pattern) {
    std::string core = platform::upper(pattern);
    const std::size_t open = core.find('(');
    if (open == std::string::npos) return core;
    // An ASCII core is cut by hand: a parenthesis, one or more ASCII digits
    // and a closing one go. Other digits count too, so a core with any
    // other byte goes through the pattern.
    if (!std::all_of(core.begin(), core.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return repeat_count_re().replace_all(core, std::string_view());
    std::size_t kept = open;
    for (std::size_t i = open; i < core.size();) {
        if (core[i] == '(') {
            std::size_t j = i + 1;
            while (j < core.size() && core[j] >= '0' && core[j] <= '9') ++j;
            if (j > i + 1 && j < core.size() && core[j] == ')') {
                i = j + 1;
                continue;
            }
        }
        core[kept++] = core[i++];
    }
    core.resize(kept);
    return core;
}

FieldCategory _classify(std::string_view usage, const PictureClause* picture) {
    return classify_upper(field_usage(usage), picture);
}

FieldCategory _classify(const CobolDataItem& item, const PictureClause* picture) {
    return _classify(item.usage_in_force(), picture);
}

DigitCounts _digit_counts(const PictureClause* picture) {
    if (!picture) return {9, 0};
    const std::int64_t decimal = picture->decimal_digits.value_or(0);
    std::int64_t integer = 0;
    if (picture->integer_digits)
        integer = *picture->integer_digits;
    else if (picture->total_digits && *picture->total_digits != 0)
        integer = sat_sub(*picture->total_digits, decimal);
    return {std::max<std::int64_t>(integer, 0), std::max<std::int64_t>(decimal, 0)};
}

bool _is_signed(const PictureClause* picture) {
    if (!picture) return false;
    if (picture->is_signed) return true;
    if (!picture->is_numeric_edited) return false;
    const std::string core = _picture_core(picture->pattern);
    for (std::string_view symbol : {"-", "+", "CR", "DB"})
        if (core.find(symbol) != std::string::npos) return true;
    return false;
}

// --- level-88 values --------------------------------------------------------------

namespace {

bool is_integer_literal(std::string_view text) { return integer_literal_re().search(text).has_value(); }

// Appends low..high (either order), at most kMaxRangeExpansion above the
// smaller bound.
void append_integer_range(std::string_view from, std::string_view to, std::vector<std::string>& out) {
    // Both match kIntegerLiteralPattern, which is what BigInt::parse reads.
    platform::BigInt low = platform::BigInt::parse(from).value_or(platform::BigInt());
    platform::BigInt high = platform::BigInt::parse(to).value_or(platform::BigInt());
    if (low > high) std::swap(low, high);
    for (std::int64_t k = 0; k <= kMaxRangeExpansion; ++k) {
        out.push_back(low.to_string());
        if (low >= high) break;
        ++low;
    }
}

// `values` without empty texts and without later repeats, in place.
void drop_empty_and_repeats(std::vector<std::string>& values) {
    std::unordered_set<std::string> seen;
    seen.reserve(values.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].empty() || !seen.insert(values[i]).second) continue;
        if (kept != i) values[kept] = std::move(values[i]);
        ++kept;
    }
    values.resize(kept);
}

}  // namespace

std::vector<std::string> expand_condition_values(const std::vector<std::string>& raw_values) {
    std::vector<std::string> values;
    values.reserve(raw_values.size());
    std::optional<std::string> previous;
    for (const std::string& raw : raw_values) {
        if (const auto m = through_re().search(raw)) {
            std::string end(platform::strip_literal_quotes(m->group(1)));
            if (previous && is_integer_literal(*previous) && is_integer_literal(end))
                append_integer_range(*previous, end, values);
            else if (!end.empty())
                values.push_back(end);
            previous = std::move(end);
        } else {
            std::string cleaned(platform::strip_literal_quotes(raw));
            values.push_back(cleaned);
            previous = std::move(cleaned);
        }
    }
    drop_empty_and_repeats(values);
    return values;
}

std::vector<std::string> _condition_values(const CobolDataItem& item) {
    std::vector<std::string> values;
    for (const auto& child : item.children()) {
        const auto* condition = dynamic_cast<const ConditionNameItem*>(child.get());
        if (!condition) continue;
        std::vector<std::string> expanded = expand_condition_values(condition->values);
        values.insert(values.end(), std::make_move_iterator(expanded.begin()),
                      std::make_move_iterator(expanded.end()));
    }
    drop_empty_and_repeats(values);
    return values;
}

// --- flattening -------------------------------------------------------------------

namespace {

// A data item that takes part as a child: a data item, but no level-77
// entry (a hand-built tree may hang one below another item).
const CobolDataItem* child_item(const models::ASTNode* node) {
    const auto* item = dynamic_cast<const CobolDataItem*>(node);
    return item && item->level != 77 ? item : nullptr;
}

// The occurrence count of an item with an OCCURS clause.
std::int64_t occurrence_count(const models::OccursClause& occurs, const DataGeneratorOptions& opts) {
    std::int64_t count = 1;
    if (occurs.max_times && *occurs.max_times != 0)
        count = *occurs.max_times;
    else if (occurs.min_times && *occurs.min_times != 0)
        count = *occurs.min_times;
    if (opts.expand_occurs) {
        if (opts.max_occurs) count = std::min(count, *opts.max_occurs);
        count = std::min(count, kMaxOccursHardCap);
    } else {
        count = 1;
    }
    return std::max<std::int64_t>(count, 1);
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// One item of the record that yields fields, in pre-order.
struct FlatItem {
    const CobolDataItem* item = nullptr;
    std::size_t parent = kNone;
    std::size_t first_child = kNone;
    std::size_t last_child = kNone;
    std::size_t next_sibling = kNone;
    const std::optional<std::string>* redefines = nullptr;  // the inherited target
    std::string_view usage;                                 // the usage in force
    std::int64_t occurrences = 1;
    bool has_occurs = false;
    bool group = false;           // has subordinate data items, whether they yield fields or not
    bool repeated = false;        // an enclosing table has more than one occurrence
    bool has_conditions = false;  // level-88 entries among its children
    std::int64_t fields = 0;      // fields of every occurrence of the subtree (saturating)
    std::size_t built = kNone;    // a repeated elementary item: where its field is kept
};

bool has_target(const std::optional<std::string>* target) { return target && *target && !(*target)->empty(); }

// The items of the walk that are not left out, each linked to its parent
// and siblings.
std::vector<FlatItem> collect_items(const CobolDataItem& root, const std::optional<std::string>& redefines,
                                    const DataGeneratorOptions& opts) {
    // Room for an ordinary record from the start, so that the lists do not
    // grow step by step.
    constexpr std::size_t kTypicalItems = 32;
    std::vector<FlatItem> items;
    items.reserve(kTypicalItems);
    struct Pending {
        const CobolDataItem* item;
        std::size_t parent;
        const std::optional<std::string>* redefines;
        std::string_view usage;
    };
    std::vector<Pending> stack;
    stack.reserve(kTypicalItems);
    stack.push_back({&root, kNone, &redefines, root.usage_in_force()});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const CobolDataItem& item = *p.item;
        const std::optional<std::string>* target = has_target(p.redefines) ? p.redefines : &item.redefines;
        if (has_target(target) && !opts.include_redefines) continue;
        if (item.is_filler && !opts.include_filler) continue;
        if (item.level == 66 || item.level == 88) continue;

        const std::size_t index = items.size();
        FlatItem& flat = items.emplace_back();
        flat.item = &item;
        flat.parent = p.parent;
        flat.redefines = target;
        flat.usage = p.usage;
        if (p.parent != kNone) flat.repeated = items[p.parent].repeated || items[p.parent].occurrences > 1;
        if (item.occurs_clause) {
            flat.has_occurs = true;
            flat.occurrences = occurrence_count(*item.occurs_clause, opts);
        }
        if (p.parent != kNone) {
            FlatItem& parent = items[p.parent];
            if (parent.last_child == kNone)
                parent.first_child = index;
            else
                items[parent.last_child].next_sibling = index;
            parent.last_child = index;
        }

        // Its PICTURE, which its field reads once the items are all known.
        if (const auto at = reinterpret_cast<std::uintptr_t>(item.picture_clause))
            for (std::uintptr_t offset = 0; offset < sizeof(PictureClause); offset += 64)
                __builtin_prefetch(reinterpret_cast<const void*>(at + offset));

        // Pushed last to first, so that they come off the stack in order.
        const auto& children = item.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // The item's own clauses are known without a look at them.
            if (it->get() == item.picture_clause || it->get() == item.occurs_clause) continue;
            // The common classes by their exact type first; a derived class
            // of either is found by the cast.
            const models::ASTNode* node = it->get();
            // A child item's clauses, children and name lie all over its
            // node: its lines are asked for now, together, rather than one
            // after another when its turn comes.
            const auto at = reinterpret_cast<std::uintptr_t>(node);
            for (std::uintptr_t offset = 64; offset < sizeof(CobolDataItem); offset += 64)
                __builtin_prefetch(reinterpret_cast<const void*>(at + offset));
            const std::type_info& type = typeid(*node);
            const CobolDataItem* c = nullptr;
            if (type == typeid(CobolDataItem)) {
                c = static_cast<const CobolDataItem*>(node);
            } else if (type == typeid(ConditionNameItem) || dynamic_cast<const ConditionNameItem*>(node)) {
                flat.has_conditions = true;
                continue;
            } else {
                c = dynamic_cast<const CobolDataItem*>(node);
            }
            if (c && c->level != 77) {
                flat.group = true;
                stack.push_back({c, index, target, c->usage_given ? std::string_view(c->usage) : p.usage});
            }
        }
    }
    // Children come after their parent in pre-order: summed from the end.
    for (std::size_t i = items.size(); i-- > 0;) {
        FlatItem& flat = items[i];
        flat.fields = flat.group ? platform::sat_mul(flat.occurrences, flat.fields) : flat.occurrences;
        if (flat.parent != kNone) items[flat.parent].fields = platform::sat_add(items[flat.parent].fields, flat.fields);
    }
    return items;
}

// The field of an elementary item; its column is its name when
// `name_column`, else left empty for the headers to fill.
FieldSpec elementary_field(const FlatItem& flat, const std::vector<std::string>& path, bool name_column) {
    const CobolDataItem& item = *flat.item;
    const PictureClause* picture = item.picture_clause;
    FieldSpec desc;
    desc.name = item.name;
    desc.path = path;
    if (name_column) desc.column = item.name;
    desc.level = item.level;
    if (picture) desc.picture = picture->pattern;
    desc.usage = field_usage(flat.usage);
    desc.category = classify_upper(desc.usage, picture);
    const DigitCounts digits = _digit_counts(picture);
    desc.integer_digits = digits.integer_digits;
    desc.decimal_digits = digits.decimal_digits;
    if (picture && picture->size && *picture->size > 0)
        desc.size = *picture->size;
    else
        desc.size = std::max<std::int64_t>(platform::sat_add(digits.integer_digits, digits.decimal_digits), 1);
    desc.is_signed = _is_signed(picture);
    desc.value_clause = item.value_clause;
    if (flat.has_conditions) desc.condition_values = _condition_values(item);
    if (flat.redefines) desc.redefines = *flat.redefines;
    desc.is_filler = item.is_filler;
    return desc;
}

void flatten_items(const CobolDataItem& item, const std::vector<std::string>& path,
                   const std::vector<std::int64_t>& subscripts, const std::optional<std::string>& redefines,
                   const DataGeneratorOptions& opts, std::vector<FieldSpec>& out, bool name_columns) {
    std::vector<FlatItem> items = collect_items(item, redefines, opts);
    if (items.empty() || items.front().fields == 0) return;
    if (items.front().fields > kMaxRecordFields) {
        const std::string& record = path.empty() ? item.name : path.front();
        throw LayoutError(record + ": the record yields more than " + std::to_string(kMaxRecordFields) +
                          " fields, the most one record may have");
    }
    out.reserve(out.size() + static_cast<std::size_t>(items.front().fields));

    // The field of an elementary item inside a table, built when the walk
    // first reaches it: all its occurrences, also those of enclosing
    // tables, differ only in their subscripts.
    std::vector<FieldSpec> built;
    constexpr std::size_t kTypicalDepth = 16;
    std::vector<std::string> cur_path;
    cur_path.reserve(path.size() + kTypicalDepth);
    cur_path.assign(path.begin(), path.end());
    std::vector<std::int64_t> cur_subscripts = subscripts;
    struct Frame {
        std::size_t index;
        std::int64_t occurrence;
        std::size_t next_child;
    };
    std::vector<Frame> stack;
    stack.reserve(kTypicalDepth);
    auto enter = [&](std::size_t i) {
        cur_path.push_back(items[i].item->name);
        if (items[i].has_occurs) cur_subscripts.push_back(1);
        stack.push_back({i, 1, items[i].first_child});
    };
    enter(0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        FlatItem& flat = items[frame.index];
        if (flat.group) {
            while (frame.next_child != kNone && items[frame.next_child].fields == 0)
                frame.next_child = items[frame.next_child].next_sibling;
            if (frame.next_child != kNone) {
                const std::size_t child = frame.next_child;
                frame.next_child = items[child].next_sibling;
                enter(child);  // `frame` is not used after this
                continue;
            }
            if (frame.occurrence < flat.occurrences) {
                ++frame.occurrence;
                cur_subscripts.back() = frame.occurrence;
                frame.next_child = flat.first_child;
                continue;
            }
        } else if (!flat.repeated && flat.occurrences == 1) {
            // The common case: one field, built in its place.
            out.push_back(elementary_field(flat, cur_path, name_columns));
            out.back().subscripts = cur_subscripts;
        } else {
            FieldSpec local;
            if (flat.repeated) {
                if (flat.built == kNone) {
                    flat.built = built.size();
                    built.push_back(elementary_field(flat, cur_path, name_columns));
                }
            } else {
                local = elementary_field(flat, cur_path, name_columns);
            }
            const FieldSpec& field = flat.repeated ? built[flat.built] : local;
            for (std::int64_t occurrence = 1; occurrence <= flat.occurrences; ++occurrence) {
                if (flat.has_occurs) cur_subscripts.back() = occurrence;
                if (!flat.repeated && occurrence == flat.occurrences)
                    out.push_back(std::move(local));  // the last copy takes the field itself
                else
                    out.push_back(field);
                out.back().subscripts = cur_subscripts;
            }
        }
        cur_path.pop_back();
        if (flat.has_occurs) cur_subscripts.pop_back();
        stack.pop_back();
    }
}

}  // namespace

void _flatten_into(const CobolDataItem& item, const std::vector<std::string>& path,
                   const std::vector<std::int64_t>& subscripts, const std::optional<std::string>& redefines,
                   const DataGeneratorOptions& opts, std::vector<FieldSpec>& out) {
    flatten_items(item, path, subscripts, redefines, opts, out, true);
}

std::vector<const CobolDataItem*> _child_items(const CobolDataItem& item) {
    std::vector<const CobolDataItem*> out;
    for (const auto& child : item.children())
        if (const CobolDataItem* c = child_item(child.get())) out.push_back(c);
    return out;
}

std::vector<std::optional<std::int64_t>> _occurrence_indexes(const CobolDataItem& item,
                                                             const DataGeneratorOptions& opts) {
    if (!item.occurs_clause) return {std::nullopt};
    const std::int64_t count = occurrence_count(*item.occurs_clause, opts);
    std::vector<std::optional<std::int64_t>> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 1; i <= count; ++i) out.emplace_back(i);
    return out;
}

namespace {

// Whether two fields have the same qualified name: equal paths do, and
// only differing paths are joined to compare.
bool same_qualified_name(const FieldSpec& a, const FieldSpec& b) {
    return a.path == b.path || a.qualified_name() == b.qualified_name();
}

// The header base of a field: its name, or its qualified name under the
// "path" style or when the name is ambiguous; then its subscripts.
std::string header_base(const FieldSpec& desc, bool qualified) {
    std::string base = qualified ? desc.qualified_name() : desc.name;
    if (!desc.subscripts.empty()) {
        base += '(';
        for (std::size_t k = 0; k < desc.subscripts.size(); ++k) {
            if (k) base += ',';
            base += std::to_string(desc.subscripts[k]);
        }
        base += ')';
    }
    return base;
}

// Most records have a handful of fields: for them plain scans cost less
// than building hash tables, and give the same headers.
constexpr std::size_t kFewFields = 16;

void assign_few_columns(std::vector<FieldSpec>& descs, bool path_style) {
    const std::size_t n = descs.size();
    std::array<std::string, kFewFields> columns;
    std::array<std::pair<std::string_view, std::int64_t>, kFewFields> last_suffix;  // base (a view of `bases`), suffix
    std::array<std::string, kFewFields> bases;
    std::size_t suffixed = 0;
    auto used = [&](std::string_view header, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            if (columns[k] == header) return true;
        return false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        bool ambiguous = false;
        for (std::size_t j = 0; j < n && !ambiguous; ++j)
            ambiguous = j != i && descs[j].name == descs[i].name && !same_qualified_name(descs[j], descs[i]);
        columns[i] = header_base(descs[i], path_style || ambiguous);
        if (!used(columns[i], i)) continue;
        bases[i] = columns[i];
        std::size_t slot = 0;
        while (slot < suffixed && last_suffix[slot].first != bases[i]) ++slot;
        if (slot == suffixed) last_suffix[suffixed++] = {bases[i], 1};
        std::int64_t& suffix = last_suffix[slot].second;
        do {
            ++suffix;
            columns[i] = bases[i] + "_" + std::to_string(suffix);
        } while (used(columns[i], i));
    }
    for (std::size_t i = 0; i < n; ++i) descs[i].column = std::move(columns[i]);
}

}  // namespace

void _assign_columns(std::vector<FieldSpec>& descs, const DataGeneratorOptions& opts) {
    const bool path_style = opts.header_style == "path";
    if (descs.size() <= kFewFields) {
        assign_few_columns(descs, path_style);
        return;
    }
    // Per name: the path of its first field, and whether a field of another
    // qualified name has it too. Equal paths have equal qualified names, so
    // the names are joined only where the paths differ.
    // Both tables below are open-addressed over (hash, field), at most half
    // full, so that a test reads one short run of slots and a text only when
    // its hash matches.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t field = 0;  // the field's position + 1; 0: empty
    };
    std::size_t size = 16;
    while (size < 2 * descs.size()) size *= 2;
    const std::size_t mask = size - 1;
    // Per name, the slot of its first field; per slot, whether that name is ambiguous.
    std::vector<Slot> names(size);
    std::vector<bool> ambiguous_name(size);
    std::vector<std::uint32_t> name_slot(descs.size());
    for (std::size_t i = 0; i < descs.size(); ++i) {
        const FieldSpec& desc = descs[i];
        const std::size_t hash = std::hash<std::string_view>{}(desc.name);
        std::size_t k = hash & mask;
        for (; names[k].field != 0; k = (k + 1) & mask)
            if (names[k].hash == static_cast<std::uint32_t>(hash) && descs[names[k].field - 1].name == desc.name) break;
        if (names[k].field == 0)
            names[k] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i + 1)};
        else if (!ambiguous_name[k] && !same_qualified_name(descs[names[k].field - 1], desc))
            ambiguous_name[k] = true;
        name_slot[i] = static_cast<std::uint32_t>(k);
    }

    // The columns already given, which stay as they are.
    std::vector<Slot> used(size);
    // Enters descs[i].column unless a field before it has that column.
    auto claim = [&](std::size_t i) {
        const std::string& column = descs[i].column;
        const std::size_t hash = std::hash<std::string_view>{}(column);
        std::size_t k = hash & mask;
        for (; used[k].field != 0; k = (k + 1) & mask)
            if (used[k].hash == static_cast<std::uint32_t>(hash) && descs[used[k].field - 1].column == column)
                return false;
        used[k] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i + 1)};
        return true;
    };
    // Per base, the last suffix handed out: every suffix below it is taken
    // for good, so the search goes on from there.
    std::unordered_map<std::string, std::int64_t> last_suffix;
    for (std::size_t i = 0; i < descs.size(); ++i) {
        FieldSpec& desc = descs[i];
        const bool ambiguous = ambiguous_name[name_slot[i]];
        desc.column = header_base(desc, path_style || ambiguous);
        if (claim(i)) continue;
        const std::string base = desc.column;
        std::int64_t& suffix = last_suffix.try_emplace(base, 1).first->second;
        do {
            ++suffix;
            desc.column = base + "_" + std::to_string(suffix);
        } while (!claim(i));
    }
}

std::vector<FieldSpec> flatten_record(const CobolDataItem& record, const DataGeneratorOptions* options) {
    std::optional<DataGeneratorOptions> defaults;
    if (!options) defaults.emplace();
    const DataGeneratorOptions& opts = options ? *options : *defaults;
    std::vector<FieldSpec> out;
    flatten_items(record, {}, {}, std::nullopt, opts, out, false);  // the headers come next
    _assign_columns(out, opts);
    return out;
}

}  // namespace trellan::generators::data
