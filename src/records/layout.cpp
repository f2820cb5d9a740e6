#include "records/layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "records/errors.h"
#include "platform/big_integer.h"
#include "platform/hash_table.h"
#include "platform/prefetch.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace trellan::records {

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

// The symbols of a PICTURE core that pick a category.
struct CoreSymbols {
    bool any = false, has_a = false, has_n = false, has_9 = false, has_x = false, only_ab = true;
    bool has_insertion = false;  // B, 0 or / (simple insertion)

    void add(char32_t c) {
        any = true;
        if (c == U'B' || c == U'0' || c == U'/') has_insertion = true;
        switch (c) {
            case U'A': has_a = true; break;
            case U'B': break;
            case U'N': has_n = true; only_ab = false; break;
            case U'9': has_9 = true; only_ab = false; break;
            case U'X': has_x = true; only_ab = false; break;
            default: only_ab = false; break;
        }
    }
};

CoreSymbols core_symbols(std::string_view pattern) {
    CoreSymbols symbols;
    if (platform::all_ascii(pattern)) {
        // The core read in place, without building it: each byte
        // upper-cased, each repeat count (a parenthesis, ASCII digits, a
        // closing one) skipped, as _picture_core cuts them.
        for (std::size_t i = 0; i < pattern.size();) {
            if (pattern[i] == '(') {
                std::size_t j = i + 1;
                while (j < pattern.size() && platform::ascii_digit(pattern[j])) ++j;
                if (j > i + 1 && j < pattern.size() && pattern[j] == ')') {
                    i = j + 1;
                    continue;
                }
            }
            symbols.add(static_cast<unsigned char>(platform::ascii_upper(pattern[i++])));
        }
        return symbols;
    }
    const std::string core = _picture_core(pattern);
    for (std::size_t b = 0; b < core.size();) {
        const platform::Utf8Char c = platform::decode_utf8(core, b);
        b += c.len ? c.len : 1;
        symbols.add(c.cp);
    }
    return symbols;
}

FieldCategory classify_upper(std::string_view upper_usage, const PictureClause* picture) {
    if (is_float_usage(upper_usage)) return FieldCategory::FLOAT;
    if (!picture) return FieldCategory::NUMERIC;
    if (picture->is_numeric_edited) return FieldCategory::NUMERIC_EDITED;
    if (picture->is_alphanumeric_edited) return FieldCategory::ALPHANUMERIC_EDITED;
    const CoreSymbols s = core_symbols(picture->pattern);
    if (s.any && s.only_ab) return FieldCategory::ALPHABETIC;
    if (s.has_n && !s.has_9 && !s.has_x && !s.has_a) return FieldCategory::NATIONAL;
    // Digits with simple insertion (99B99, 9(3)0) are an edited number.
    if (s.has_9 && !s.has_x && !s.has_a && s.has_insertion) return FieldCategory::NUMERIC_EDITED;
    if (s.has_9 && !s.has_x && !s.has_a) return FieldCategory::NUMERIC;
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

// Most records have a handful of fields: for them plain scans cost less
// than building hash tables, and give the same headers.
constexpr std::size_t kFewFields = 16;

// Positions in the lists below; a record's items are far fewer than 2^32.
using Index = std::uint32_t;
constexpr Index kNone = static_cast<Index>(-1);
static_assert(kNone == platform::IndexTable::npos);

// One item of the record that yields fields, in pre-order.
struct FlatItem {
    const CobolDataItem* item = nullptr;
    const PictureClause* picture = nullptr;                 // the item's, kept here to be asked for ahead
    const std::optional<std::string>* redefines = nullptr;  // the inherited target; null when none
    const std::string* value = nullptr;                     // the item's VALUE literal, if any
    std::string_view usage;                                 // the usage in force
    std::int64_t fields = 0;      // fields of every occurrence of the subtree (saturating)
    Index parent = kNone;
    Index first_child = kNone;
    Index last_child = kNone;
    Index next_sibling = kNone;
    Index built = kNone;          // a repeated elementary item: where its field is kept
    Index name = kNone;           // the numbers of its name and its path (PathNumbers), if numbered
    Index path = kNone;
    int level = 0;                  // the item's level number
    std::uint16_t occurrences = 1;  // at most kMaxOccursHardCap
    bool is_filler = false;         // the item is a FILLER
    bool has_occurs = false;
    bool group = false;           // has subordinate data items, whether they yield fields or not
    bool repeated = false;        // an enclosing table has more than one occurrence
    bool has_conditions = false;  // level-88 entries among its children
};
static_assert(kMaxOccursHardCap <= 0xFFFF);

// Numbers for the names and the paths of a record's items, given while the
// items are collected: equal names get one number, and so do equal paths (a
// path is its parent's path and a name). The headers then ask whether a
// name stands for fields of different paths by comparing numbers, without
// going back to the texts. Both tables are open-addressed, at most half
// full.
class PathNumbers {
public:
    // Whether anything was numbered: the tables are made on first use.
    bool started() const { return name_index_.size() != 0; }

    // The number of `text`, which stays valid as long as the tree.
    Index name(std::string_view text) {
        const auto number = static_cast<Index>(names_.size());
        const Index known = name_index_.find_or_insert(platform::text_key_hash(text), number,
                                                       [&](Index k) { return names_[k].text == text; });
        if (known != platform::IndexTable::npos) return known;
        names_.push_back({text});
        // A name with a dot joins with its neighbours into the qualified
        // name of another path.
        if (text.find('.') != std::string_view::npos) dotted_ = true;
        if (looks_suffixed(text)) suffixed_name_ = true;
        return number;
    }

    // The number of the path of name `name` below path `parent` (kNone: at the record).
    Index path(Index parent, Index name) {
        const auto number = static_cast<Index>(paths_.size());
        const Index known = path_index_.find_or_insert(path_hash(parent, name), number, [&](Index k) {
            return paths_[k].parent == parent && paths_[k].name == name;
        });
        if (known != platform::IndexTable::npos) return known;
        paths_.push_back({parent, name});
        return number;
    }

    // Enters a field of name `name` and path `path`.
    void field(Index name, Index path) {
        NameInfo& info = names_[name];
        if (info.first_path == kNone)
            info.first_path = path;
        else if (info.first_path != path)
            info.ambiguous = true;
    }

    // Whether fields of the name have different paths (so far).
    bool ambiguous(Index name) const { return names_[name].ambiguous; }
    // The text of a name: that of its first item, so that the fields of
    // one name read one copy of its characters.
    std::string_view text(Index name) const { return names_[name].text; }
    // Whether a name holds a dot: paths then no longer tell qualified names apart.
    bool dotted() const { return dotted_; }
    // Whether a name ends like a suffixed header: "_" and digits.
    bool suffixed_name() const { return suffixed_name_; }

private:
    struct PathKey {
        Index parent = kNone;
        Index name = kNone;
    };
    struct NameInfo {
        std::string_view text;
        Index first_path = kNone;  // the path of the name's first field
        bool ambiguous = false;
    };

    static bool looks_suffixed(std::string_view text) {
        const std::size_t underscore = text.rfind('_');
        return underscore != std::string_view::npos && underscore + 1 < text.size() &&
               std::all_of(text.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, text.end(), platform::ascii_digit);
    }

    static std::uint32_t path_hash(Index parent, Index name) {
        const std::uint64_t key = (std::uint64_t{parent} << 32) | name;
        return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ULL) >> 32);
    }

    platform::IndexTable name_index_;
    std::vector<NameInfo> names_;
    platform::IndexTable path_index_;
    std::vector<PathKey> paths_;
    bool dotted_ = false;
    bool suffixed_name_ = false;
};

bool has_target(const std::optional<std::string>* target) { return target && *target && !(*target)->empty(); }

// Numbers item i by its name and path; its parent is numbered already.
void number_item(std::vector<FlatItem>& items, Index i, PathNumbers& numbers) {
    FlatItem& flat = items[i];
    flat.name = numbers.name(flat.item->name);
    flat.path = numbers.path(flat.parent == kNone ? kNone : items[flat.parent].path, flat.name);
}

// Numbers the first `count` items, whose children are all known, and
// enters their fields.
void number_items(std::vector<FlatItem>& items, std::size_t count, PathNumbers& numbers) {
    for (Index i = 0; i < count; ++i) {
        number_item(items, i, numbers);
        if (!items[i].group) numbers.field(items[i].name, items[i].path);
    }
}

// Room in `list` for `count` entries: at least twice its capacity when it
// has to grow, so that growing stays linear.
template <typename T>
void make_room(std::vector<T>& list, std::size_t count) {
    if (count > list.capacity()) list.reserve(std::max(count, 2 * list.capacity()));
}

// How many nodes ahead of the one read the collection asks for lines.
constexpr std::size_t kAheadItems = 8;

// Asks for every line of a node that may be a data item.
[[gnu::always_inline]] inline void ask_for_node(const models::ASTNode* node) {
    platform::prefetch_bytes(node, sizeof(CobolDataItem));
}

// The items of the walk that are not left out, each linked to its parent
// and siblings. With `numbers`, the items of a record of more than a few
// items are numbered by their names and paths, and their fields entered,
// each while its name is at hand.
std::vector<FlatItem> collect_items(const CobolDataItem& root, const std::optional<std::string>& redefines,
                                    const DataGeneratorOptions& opts, PathNumbers* numbers) {
    // Room for an ordinary record from the start, so that the lists do not
    // grow step by step.
    constexpr std::size_t kTypicalItems = 32;
    std::vector<FlatItem> items;
    items.reserve(kTypicalItems);
    struct Pending {
        const CobolDataItem* item;
        Index parent;
        const std::optional<std::string>* redefines;
        std::string_view usage;
    };
    std::vector<Pending> stack;
    stack.reserve(kTypicalItems);
    stack.push_back({&root, kNone, &redefines, root.usage_in_force()});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        // The item that comes off the stack a few items later: a long list
        // of children was read when it was pushed, and its first nodes have
        // left the caches by now.
        if (stack.size() >= kAheadItems) ask_for_node(stack[stack.size() - kAheadItems].item);
        const CobolDataItem& item = *p.item;
        const std::optional<std::string>* target = has_target(p.redefines) ? p.redefines : &item.redefines;
        if (has_target(target) && !opts.include_redefines) continue;
        if (item.is_filler && !opts.include_filler) continue;
        if (item.level == 66 || item.level == 88) continue;

        const auto index = static_cast<Index>(items.size());
        FlatItem& flat = items.emplace_back();
        flat.item = &item;
        flat.picture = item.picture_clause;
        flat.level = item.level;
        flat.is_filler = item.is_filler;
        flat.parent = p.parent;
        // Both read from the item's node while it is at hand.
        if (*target) flat.redefines = target;
        if (item.value_clause) flat.value = &*item.value_clause;
        flat.usage = p.usage;
        if (p.parent != kNone) flat.repeated = items[p.parent].repeated || items[p.parent].occurrences > 1;
        if (item.occurs_clause) {
            flat.has_occurs = true;
            flat.occurrences = static_cast<std::uint16_t>(occurrence_count(*item.occurs_clause, opts));
        }
        if (p.parent != kNone) {
            FlatItem& parent = items[p.parent];
            if (parent.last_child == kNone)
                parent.first_child = index;
            else
                items[parent.last_child].next_sibling = index;
            parent.last_child = index;
        }
        if (numbers && items.size() > kFewFields) {
            // The items before it are numbered when the record turns out
            // not to be small.
            if (!numbers->started()) number_items(items, index, *numbers);
            number_item(items, index, *numbers);
        }

        // Its PICTURE, which its field reads once the items are all known:
        // in a small record soon after, in a large one it is asked for
        // again a few fields ahead.
        if (item.picture_clause) platform::prefetch_bytes(item.picture_clause, sizeof(PictureClause));

        // Pushed last to first, so that they come off the stack in order.
        // A child's class, level and usage are read here, and its clauses,
        // children and name lie all over its node: each child's lines are
        // asked for together, a few children before it is read.
        const auto& children = item.children();
        const std::size_t n = children.size();
        for (std::size_t k = 0; k < std::min(n, kAheadItems); ++k) ask_for_node(children[n - 1 - k].get());
        make_room(stack, stack.size() + n);
        for (std::size_t j = n; j-- > 0;) {
            if (j >= kAheadItems) ask_for_node(children[j - kAheadItems].get());
            const models::DataItemChild kind = models::classify_child(item, *children[j]);
            if (kind.condition) {
                flat.has_conditions = true;
                continue;
            }
            const CobolDataItem* c = kind.data;
            if (c && c->level != 77) {
                flat.group = true;
                stack.push_back({c, index, target, c->usage_given ? std::string_view(c->usage) : p.usage});
            }
        }
        // Every elementary item collected yields its fields.
        if (flat.name != kNone && !flat.group) numbers->field(flat.name, flat.path);
        // Most items waiting on the stack are collected too: room for them
        // at once, so that a long list of children is not copied over and
        // over as the list doubles.
        make_room(items, items.size() + stack.size());
    }
    // Children come after their parent in pre-order: summed from the end.
    for (std::size_t i = items.size(); i-- > 0;) {
        FlatItem& flat = items[i];
        flat.fields = flat.group ? platform::sat_mul(flat.occurrences, flat.fields) : flat.occurrences;
        if (flat.parent != kNone) items[flat.parent].fields = platform::sat_add(items[flat.parent].fields, flat.fields);
    }
    return items;
}

// The usage a field records, upper-cased once for all the fields that
// share the text (the items below a group share its usage in force).
class FieldUsages {
public:
    const std::string& of(std::string_view usage) {
        if (!known_ || usage.data() != from_.data() || usage.size() != from_.size()) {
            from_ = usage;
            text_ = field_usage(usage);
            known_ = true;
        }
        return text_;
    }

private:
    std::string_view from_;
    std::string text_;
    bool known_ = false;
};

// Fills `desc` (as default-constructed) with the field of an elementary
// item; its column is its name when `name_column`, else left empty.
void fill_elementary_field(FieldSpec& desc, const FlatItem& flat, const std::vector<std::string>& path,
                           bool name_column, FieldUsages& usages) {
    const CobolDataItem& item = *flat.item;
    const PictureClause* picture = flat.picture;
    // The walk's path ends with the item's name, which is at hand there.
    desc.name = path.back();
    desc.path.assign(path.begin(), path.end());  // one block of the exact size
    if (name_column) desc.column = path.back();
    desc.level = flat.level;
    if (picture) desc.picture = picture->pattern;
    desc.usage = usages.of(flat.usage);
    desc.category = classify_upper(desc.usage, picture);
    const DigitCounts digits = _digit_counts(picture);
    desc.integer_digits = digits.integer_digits;
    desc.decimal_digits = digits.decimal_digits;
    if (picture && picture->size && *picture->size > 0)
        desc.size = *picture->size;
    else
        desc.size = std::max<std::int64_t>(platform::sat_add(digits.integer_digits, digits.decimal_digits), 1);
    desc.is_signed = _is_signed(picture);
    if (flat.value) desc.value_clause = *flat.value;
    if (flat.has_conditions) desc.condition_values = _condition_values(item);
    if (flat.redefines) desc.redefines = *flat.redefines;
    desc.is_filler = flat.is_filler;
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

// The headers given so far to a list of fields, held as a table of the
// fields by the hashes of their headers, so that a test reads one short
// run of slots and a header text only when its hash matches. Headers once
// given stay, so a base that is taken goes on from the last suffix it
// handed out.
//
// A suffixed header B_k (k the digits of a number, B taken) is told apart
// from every other suffixed one: its last "_" splits it into B and k, and
// each base hands out each suffix once. So it can only be taken by a field
// whose base is that text, which needs a base ending in "_" and digits.
// Where the caller knows that no base ends so (`bases_unsuffixed`), the
// suffixed headers are neither looked up nor entered: the table then holds
// the bases alone, and a run of fields of one base reads the same slot.
class ColumnTable {
public:
    // For lists of up to `count` fields.
    ColumnTable(const std::vector<FieldSpec>& descs, std::size_t count, bool bases_unsuffixed)
        : descs_(descs), bases_unsuffixed_(bases_unsuffixed), used_(count) {}

    // Gives descs[i] the header `base`, or the first of base_2, base_3, ...
    // not given yet.
    void give(std::size_t i, std::string base, std::string& column) {
        column = std::move(base);
        const Index holder = claim(i, column);
        if (holder == kNone) return;
        // Keyed by the field that holds the base: one field per text.
        std::int64_t& suffix = last_suffix_.try_emplace(holder, 1).first->second;
        const std::string taken = std::move(column);
        std::array<char, 24> digits;
        do {
            ++suffix;
            const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), suffix).ptr;
            column.reserve(taken.size() + 1 + static_cast<std::size_t>(end - digits.data()));
            column.assign(taken);
            column += '_';
            column.append(digits.data(), end);
        } while (!bases_unsuffixed_ && claim(i, column) != kNone);
    }

private:
    // Enters `column` as field i's unless a field before it has that
    // header; then that field.
    Index claim(std::size_t i, const std::string& column) {
        return used_.find_or_insert(platform::text_key_hash(column), static_cast<Index>(i),
                                    [&](Index k) { return descs_[k].column == column; });
    }

    const std::vector<FieldSpec>& descs_;
    bool bases_unsuffixed_;
    platform::IndexTable used_;
    std::unordered_map<Index, std::int64_t> last_suffix_;
};

// Header facts for fields that get their columns while they are built.
struct Headers {
    const PathNumbers& numbers;
    ColumnTable& columns;
    bool path_style;
};

// Appends the fields of `item` to `out`. With `headers`, each field gets its
// column as soon as it is built; without, the column is the name when
// `name_columns`, else empty. `numbers` holds the names of numbered items.
void flatten_items(std::vector<FlatItem>& items, const std::vector<std::string>& path,
                   const std::vector<std::int64_t>& subscripts, std::vector<FieldSpec>& out, bool name_columns,
                   const Headers* headers, const PathNumbers* numbers) {
    out.reserve(out.size() + static_cast<std::size_t>(items.front().fields));

    // The field of an elementary item inside a table, built when the walk
    // first reaches it: all its occurrences, also those of enclosing
    // tables, differ only in their subscripts.
    std::vector<FieldSpec> built;
    FieldUsages usages;
    constexpr std::size_t kTypicalDepth = 16;
    std::vector<std::string> cur_path;
    cur_path.reserve(path.size() + kTypicalDepth);
    cur_path.assign(path.begin(), path.end());
    std::vector<std::int64_t> cur_subscripts = subscripts;
    struct Frame {
        Index index;
        std::int64_t occurrence;
        Index next_child;
    };
    std::vector<Frame> stack;
    stack.reserve(kTypicalDepth);
    // The lines a field reads from its item and PICTURE, asked for a few
    // items ahead of the walk: in a large record they have left the caches
    // since the items were collected.
    constexpr std::size_t kAhead = 8;
    auto ask_ahead = [&](std::size_t i) {
        if (i >= items.size()) return;
        // A numbered item's name is read from its name's first item.
        if (items[i].name == kNone) __builtin_prefetch(&items[i].item->name);
        if (const std::string* value = items[i].value) __builtin_prefetch(value);
        if (const PictureClause* picture = items[i].picture) {
            __builtin_prefetch(&picture->pattern);
            __builtin_prefetch(&picture->integer_digits);
            __builtin_prefetch(&picture->is_signed);
            __builtin_prefetch(&picture->is_numeric_edited);
        }
    };
    auto enter = [&](Index i) {
        ask_ahead(i + kAhead);
        if (items[i].name != kNone)
            cur_path.emplace_back(numbers->text(items[i].name));
        else
            cur_path.push_back(items[i].item->name);
        if (items[i].has_occurs) cur_subscripts.push_back(1);
        stack.push_back({i, 1, items[i].first_child});
    };
    // The last field appended takes its subscripts and its column.
    auto finish = [&](const FlatItem& flat) {
        FieldSpec& desc = out.back();
        desc.subscripts = cur_subscripts;
        if (headers)
            headers->columns.give(out.size() - 1,
                                  header_base(desc, headers->path_style || headers->numbers.ambiguous(flat.name)),
                                  desc.column);
    };
    enter(0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        FlatItem& flat = items[frame.index];
        if (flat.group) {
            while (frame.next_child != kNone && items[frame.next_child].fields == 0)
                frame.next_child = items[frame.next_child].next_sibling;
            if (frame.next_child != kNone) {
                const Index child = frame.next_child;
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
        } else if (!flat.repeated) {
            // Built in place for its first occurrence, copied for the others.
            const std::size_t first = out.size();
            fill_elementary_field(out.emplace_back(), flat, cur_path, name_columns && !headers, usages);
            finish(flat);
            for (std::int64_t occurrence = 2; occurrence <= flat.occurrences; ++occurrence) {
                out.push_back(out[first]);
                cur_subscripts.back() = occurrence;
                finish(flat);
            }
        } else {
            if (flat.built == kNone) {
                flat.built = static_cast<Index>(built.size());
                fill_elementary_field(built.emplace_back(), flat, cur_path, name_columns && !headers, usages);
            }
            for (std::int64_t occurrence = 1; occurrence <= flat.occurrences; ++occurrence) {
                if (flat.has_occurs) cur_subscripts.back() = occurrence;
                out.push_back(built[flat.built]);
                finish(flat);
            }
        }
        cur_path.pop_back();
        if (flat.has_occurs) cur_subscripts.pop_back();
        stack.pop_back();
    }
}

// Throws the record's LayoutError when its items yield more fields than
// one record may have.
void check_field_cap(const std::vector<FlatItem>& items, const std::string& record) {
    if (items.front().fields > kMaxRecordFields)
        throw LayoutError(record + ": the record yields more than " + std::to_string(kMaxRecordFields) +
                          " fields, the most one record may have");
}

}  // namespace

void _flatten_into(const CobolDataItem& item, const std::vector<std::string>& path,
                   const std::vector<std::int64_t>& subscripts, const std::optional<std::string>& redefines,
                   const DataGeneratorOptions& opts, std::vector<FieldSpec>& out) {
    std::vector<FlatItem> items = collect_items(item, redefines, opts, nullptr);
    if (items.empty() || items.front().fields == 0) return;
    check_field_cap(items, path.empty() ? item.name : path.front());
    flatten_items(items, path, subscripts, out, true, nullptr, nullptr);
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
    platform::IndexTable names(descs.size());
    // Per field, the first field of its name; per first field, whether its
    // name is ambiguous.
    std::vector<Index> first_of(descs.size());
    std::vector<bool> ambiguous_name(descs.size());
    for (std::size_t i = 0; i < descs.size(); ++i) {
        const FieldSpec& desc = descs[i];
        const Index first = names.find_or_insert(platform::text_key_hash(desc.name), static_cast<Index>(i),
                                                 [&](Index k) { return descs[k].name == desc.name; });
        first_of[i] = first == kNone ? static_cast<Index>(i) : first;
        if (first != kNone && !ambiguous_name[first] && !same_qualified_name(descs[first], desc))
            ambiguous_name[first] = true;
    }

    // The columns already given, which stay as they are.
    ColumnTable columns(descs, descs.size(), false);
    for (std::size_t i = 0; i < descs.size(); ++i) {
        FieldSpec& desc = descs[i];
        columns.give(i, header_base(desc, path_style || ambiguous_name[first_of[i]]), desc.column);
    }
}

std::vector<FieldSpec> flatten_record(const CobolDataItem& record, const DataGeneratorOptions* options) {
    std::optional<DataGeneratorOptions> defaults;
    if (!options) defaults.emplace();
    const DataGeneratorOptions& opts = options ? *options : *defaults;
    std::vector<FieldSpec> out;
    PathNumbers numbers;
    std::vector<FlatItem> items = collect_items(record, std::nullopt, opts, &numbers);
    if (items.empty() || items.front().fields == 0) return out;
    check_field_cap(items, record.name);
    const bool few = static_cast<std::size_t>(items.front().fields) <= kFewFields;
    if (!few && !numbers.started()) number_items(items, items.size(), numbers);  // a few items, many occurrences
    // A few fields get their headers by scans; and paths of dotted names may
    // join to one qualified name, so their headers compare the texts once
    // all fields are known.
    if (few || numbers.dotted()) {
        flatten_items(items, {}, {}, out, false, nullptr, &numbers);
        _assign_columns(out, opts);
        return out;
    }
    // Each field gets its header as it is built, while it is at hand. A
    // base is the field's name or its qualified name, which ends with the
    // name, or ends in its subscripts' ")".
    ColumnTable columns(out, static_cast<std::size_t>(items.front().fields), !numbers.suffixed_name());
    const Headers headers{numbers, columns, opts.header_style == "path"};
    flatten_items(items, {}, {}, out, false, &headers, &numbers);
    return out;
}

}  // namespace trellan::records
