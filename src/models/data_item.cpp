#include "models/data_item.h"

#include <limits>
#include <typeinfo>
#include <string_view>
#include <unordered_map>

#include "platform/text.h"

namespace trellan::models {

namespace {

using platform::sat_add;
using platform::sat_mul;

// The metadata mapping; an empty object when there is none (or it is not a mapping).
void write_metadata(platform::JsonSink& out, const ASTNode& node) {
    out.key("metadata");
    const Json& m = node.metadata();
    if (m.is_object() && !m.empty()) {
        out.value(m);
    } else {
        out.begin_object();
        out.end_object();
    }
}

void write_optional_int(platform::JsonSink& out, const char* name, const std::optional<std::int64_t>& v) {
    out.key(name);
    if (v) out.integer(*v); else out.null();
}

bool set_and_not_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

// The usage families of the size rules. The stored text is compared exactly
// (case-sensitively); the long COMPUTATIONAL spellings and BINARY count as
// their short forms.
enum class UsageKind {
    Pointer,           // POINTER, FUNCTION-POINTER, OBJECT REFERENCE: 4 bytes
    ProcedurePointer,  // 8 bytes
    Packed,
    Binary,
    Float4,
    Float8,
    National,  // two bytes per position
    Index,
    Other,
};

UsageKind usage_kind(std::string_view u) {
    if (u == "POINTER" || u == "FUNCTION-POINTER" || u == "OBJECT REFERENCE") return UsageKind::Pointer;
    if (u == "PROCEDURE-POINTER") return UsageKind::ProcedurePointer;
    if (u == "COMP-3" || u == "COMPUTATIONAL-3" || u == "PACKED-DECIMAL") return UsageKind::Packed;
    if (u == "COMP" || u == "COMPUTATIONAL" || u == "BINARY" || u == "COMP-4" || u == "COMP-5" ||
        u == "COMPUTATIONAL-4" || u == "COMPUTATIONAL-5")
        return UsageKind::Binary;
    if (u == "COMP-1" || u == "COMPUTATIONAL-1") return UsageKind::Float4;
    if (u == "COMP-2" || u == "COMPUTATIONAL-2") return UsageKind::Float8;
    if (u == "NATIONAL" || u == "DISPLAY-1") return UsageKind::National;
    if (u == "INDEX") return UsageKind::Index;
    return UsageKind::Other;
}

// Bytes of one occurrence of an elementary item.
std::int64_t picture_bytes(const PictureClause& pic, UsageKind kind) {
    const std::int64_t positions = pic.size && *pic.size > 0 ? *pic.size : 0;
    const std::int64_t t = pic.total_digits && *pic.total_digits > 0 ? *pic.total_digits : 0;
    switch (kind) {
        case UsageKind::Packed:
            if (t > 0) return t / 2 + 1;
            break;
        case UsageKind::Binary:
            if (t > 0) return t <= 4 ? 2 : (t <= 9 ? 4 : 8);
            break;
        case UsageKind::Float4:
            return 4;
        case UsageKind::Float8:
            return 8;
        case UsageKind::National:
            return sat_mul(positions, 2);
        default:
            break;
    }
    // N and G positions take two bytes each, whatever the usage.
    std::int64_t wide = pic.double_byte_positions > 0 ? pic.double_byte_positions : 0;
    if (wide > positions) wide = positions;
    return sat_add(positions, wide);
}

// The boundary a SYNCHRONIZED item of this usage is aligned on, as IBM
// Enterprise COBOL aligns it: a halfword (2) for a binary item of 1 to 4
// digits, a fullword (4) for one of 5 to 18 digits, for COMP-1, INDEX and
// the pointer usages (PROCEDURE-POINTER included), a doubleword (8) for
// COMP-2; 0 for usages that are not aligned.
std::int64_t sync_alignment(UsageKind kind, std::int64_t unit_bytes) {
    switch (kind) {
        case UsageKind::Binary:
            return unit_bytes == 2 ? 2 : (unit_bytes == 4 || unit_bytes == 8 ? 4 : 0);
        case UsageKind::Float4:
        case UsageKind::Index:
        case UsageKind::Pointer:
        case UsageKind::ProcedurePointer:
            return 4;
        case UsageKind::Float8:
            return 8;
        default:
            return 0;
    }
}

// Bytes to add to `at` to reach the next multiple of `boundary`.
std::int64_t padding_to(std::int64_t at, std::int64_t boundary) {
    if (boundary <= 1 || at < 0) return 0;
    const std::int64_t rest = at % boundary;
    return rest == 0 ? 0 : boundary - rest;
}

bool mentions_separate(std::string_view sign) {
    return platform::upper(sign).find("SEPARATE") != std::string::npos;
}

std::string at_line_of(const CobolDataItem& d) {
    if (!d.location || d.location->line == 0) return {};
    return " at line " + d.location->line_text();
}

// A base-class calculate_size asked for by a layout in progress (a derived
// item's own calculate_size calling the base one) gets the size the layout
// worked out by the rules, instead of laying the record out again.
thread_local const CobolDataItem* t_rule_item = nullptr;
thread_local std::int64_t t_rule_size = 0;
// How many layouts are in progress on this thread.
thread_local int t_layouts_running = 0;

// --- walks over the data item subtree ---------------------------------------
//
// The queries of a data item reach its subordinates through their virtual
// operations, so a derived class is honoured. Done by plain recursion, a
// hand-built tree thousands of levels deep would exhaust the stack, so the
// first (outermost) call of a query runs the subordinates' operations
// bottom-up from an explicit stack, remembering each result for its parent;
// each node's own operation then reads its children's results instead of
// recursing. The memo lives for that one outer call only (the tree does not
// change meanwhile); nothing is cached between calls. A child whose result
// is not remembered (a derived operation that asked for something else) is
// asked directly.

template <class Tag, class Value>
struct Walk {
    std::unordered_map<const CobolDataItem*, Value> memo;

    static Walk*& active() {
        thread_local Walk* current = nullptr;
        return current;
    }
};

struct AllTag {};
struct LeafTag {};
using AllWalk = Walk<AllTag, std::vector<CobolDataItem*>>;
using LeafWalk = Walk<LeafTag, std::vector<CobolDataItem*>>;

// Makes `walk` the active one for its lifetime, unless another one is.
template <class W>
class WalkScope {
public:
    WalkScope() : owner_(W::active() == nullptr) {
        if (owner_) W::active() = &walk_;
    }
    ~WalkScope() {
        if (owner_) W::active() = nullptr;
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    bool owner() const { return owner_; }
    W& walk() { return walk_; }

private:
    bool owner_;
    W walk_;
};

// Every data item below `root` in post-order (children before their
// parent), `root` excluded, without recursion.
template <class F>
void for_each_descendant_bottom_up(const CobolDataItem& root, F&& visit) {
    struct Frame {
        const CobolDataItem* node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({&root, 0});
    while (!stack.empty()) {
        const CobolDataItem* node = stack.back().node;
        const auto& children = node->children();
        std::size_t& next = stack.back().next;
        if (next < children.size()) {
            const ASTNode* child = children[next++].get();
            if (auto* item = dynamic_cast<const CobolDataItem*>(child)) stack.push_back({item, 0});
            continue;
        }
        stack.pop_back();
        if (!stack.empty()) visit(*node);
    }
}

// Runs `op` on every descendant of `root` bottom-up when this is the
// outermost call of its kind, so that the operations below find their
// children's results in the memo.
template <class W, class Op>
void prepare_walk(WalkScope<W>& scope, const CobolDataItem& root, Op&& op) {
    if (!scope.owner()) return;
    for_each_descendant_bottom_up(root, [&](const CobolDataItem& d) { scope.walk().memo[&d] = op(d); });
}

// The result of `op` for `item`: remembered (taken out of the memo unless
// `keep`), or asked for now.
template <class W, class Op>
auto result_of(const CobolDataItem& item, Op&& op, bool keep = false) {
    if (W* w = W::active()) {
        auto it = w->memo.find(&item);
        if (it != w->memo.end()) {
            if (keep) return it->second;
            auto value = std::move(it->second);
            w->memo.erase(it);
            return value;
        }
        auto value = op(item);
        if (keep) w->memo.emplace(&item, value);
        return value;
    }
    return op(item);
}

bool has_data_children(const CobolDataItem& d) { return d.has_subordinate_items(); }

}  // namespace

// --- OccursKeyClause / OccursClause ---------------------------------------------

void OccursKeyClause::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("direction", direction);
    out.member("keys", keys);
    out.end_object();
}

Json OccursKeyClause::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

OccursClause::OccursClause(SourceLocation location) : ASTNode("OccursClause", location) {}

std::optional<std::int64_t> OccursClause::times() const {
    if (min_times == max_times) return min_times;
    return max_times;
}

void OccursClause::set_fixed_occurs(std::int64_t times) {
    min_times = times;
    max_times = times;
}

void OccursClause::set_variable_occurs(std::int64_t min, std::int64_t max,
                                       std::optional<std::string> depending) {
    min_times = min;
    max_times = max;
    depending_on = std::move(depending);
}

void OccursClause::set_indexed_by(std::string index_name) { indexed_by = std::move(index_name); }

void OccursClause::add_index_name(std::string index_name) {
    if (!indexed_by) indexed_by = index_name;
    index_names.push_back(std::move(index_name));
}

void OccursClause::add_key_clause(std::string_view direction, std::vector<std::string> keys) {
    key_clauses.push_back(OccursKeyClause{platform::upper(direction), std::move(keys)});
}

void OccursClause::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    write_optional_int(out, "min_times", min_times);
    write_optional_int(out, "max_times", max_times);
    out.member("depending_on", depending_on);
    out.member("indexed_by", indexed_by);
    write_location(out, location);
    write_metadata(out, *this);
    if (!index_names.empty()) out.member("index_names", index_names);
    if (!key_clauses.empty()) {
        out.key("key_clauses");
        out.begin_array();
        for (const auto& k : key_clauses) k.write_dict(out);
        out.end_array();
    }
    out.end_object();
}

// --- ConditionNameItem / RenamesItem ---------------------------------------------

ConditionNameItem::ConditionNameItem(std::string name_, SourceLocation location)
    : ASTNode("ConditionNameItem", location), name(std::move(name_)) {}

void ConditionNameItem::add_value(std::string value) { values.push_back(std::move(value)); }

void ConditionNameItem::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("name", name);
    out.member("values", values);
    write_location(out, location);
    write_metadata(out, *this);
    out.end_object();
}

RenamesItem::RenamesItem(std::string name_, std::string renames_from_, SourceLocation location,
                         std::optional<std::string> renames_through_)
    : ASTNode("RenamesItem", location),
      name(std::move(name_)),
      renames_from(std::move(renames_from_)),
      renames_through(std::move(renames_through_)) {}

void RenamesItem::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("name", name);
    out.member("renames_from", renames_from);
    out.member("renames_through", renames_through);
    write_location(out, location);
    write_metadata(out, *this);
    out.end_object();
}

// --- CobolDataItem ------------------------------------------------------------------

CobolDataItem::CobolDataItem(std::string name_, int level_, SourceLocation location)
    : ASTNode("DataItem", location), name(std::move(name_)), level(level_) {
    is_filler = platform::upper(name) == "FILLER";
}

PictureClause* CobolDataItem::set_picture_clause(std::unique_ptr<PictureClause> picture) {
    if (!picture) {
        picture_clause = nullptr;
        return nullptr;
    }
    picture_clause = add_child(std::move(picture));
    return picture_clause;
}

PictureClause* CobolDataItem::keep_picture_clause(std::unique_ptr<PictureClause> picture) {
    kept_picture_ = std::move(picture);
    picture_clause = kept_picture_.get();
    return picture_clause;
}

void CobolDataItem::set_usage(std::string usage_) {
    usage = std::move(usage_);
    usage_given = true;
}

void CobolDataItem::set_value_clause(std::string value) { value_clause = std::move(value); }

OccursClause* CobolDataItem::set_occurs_clause(std::unique_ptr<OccursClause> occurs) {
    if (!occurs) {
        occurs_clause = nullptr;
        return nullptr;
    }
    occurs_clause = add_child(std::move(occurs));
    return occurs_clause;
}

void CobolDataItem::set_redefines(std::string redefines_item) { redefines = std::move(redefines_item); }

std::vector<CobolDataItem*> CobolDataItem::subordinate_items() const {
    std::vector<CobolDataItem*> out;
    for (const auto& c : children())
        if (auto* d = dynamic_cast<CobolDataItem*>(c.get())) out.push_back(d);
    return out;
}

bool CobolDataItem::has_subordinate_items() const {
    for (const auto& c : children())
        if (dynamic_cast<const CobolDataItem*>(c.get())) return true;
    return false;
}

std::int64_t CobolDataItem::occurs_count() const {
    if (occurs_clause && occurs_clause->max_times && *occurs_clause->max_times > 0)
        return *occurs_clause->max_times;
    return 1;
}

bool CobolDataItem::is_group_item() const { return picture_clause == nullptr && has_subordinate_items(); }

bool CobolDataItem::is_elementary_item() const {
    return picture_clause != nullptr && !has_subordinate_items();
}

std::vector<CobolDataItem*> CobolDataItem::get_elementary_items() const {
    if (is_elementary_item()) return {const_cast<CobolDataItem*>(this)};
    if (!has_data_children(*this)) return {};
    auto op = [](const CobolDataItem& d) { return d.get_elementary_items(); };
    WalkScope<LeafWalk> scope;
    prepare_walk(scope, *this, op);
    std::vector<CobolDataItem*> out;
    for (const auto& c : children()) {
        if (auto* d = dynamic_cast<const CobolDataItem*>(c.get())) {
            auto sub = result_of<LeafWalk>(*d, op);
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    return out;
}

std::vector<CobolDataItem*> CobolDataItem::get_all_children() const {
    if (!has_data_children(*this)) return {};
    auto op = [](const CobolDataItem& d) { return d.get_all_children(); };
    WalkScope<AllWalk> scope;
    prepare_walk(scope, *this, op);
    std::vector<CobolDataItem*> out;
    for (const auto& c : children()) {
        if (auto* d = dynamic_cast<CobolDataItem*>(c.get())) {
            out.push_back(d);
            auto sub = result_of<AllWalk>(*d, op);
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    return out;
}

std::int64_t CobolDataItem::calculate_size() const {
    if (t_rule_item == this) return t_rule_size;
    // Asked from inside a layout (a derived item's calculate_size sizing
    // another item): that item is laid out on its own, so the record's
    // layout is not started again.
    if (t_layouts_running > 0) return layout_record(*this).size();
    const CobolDataItem& record = record_of(*this);
    const RecordLayout layout = layout_record(record);
    const ItemLayout* entry = layout.find(*this);
    return entry ? entry->size : 0;
}

std::string_view CobolDataItem::usage_in_force() const {
    for (const CobolDataItem* d = this; d;) {
        if (d->usage_given) return d->usage;
        d = dynamic_cast<const CobolDataItem*>(d->parent());
    }
    return usage;
}

// --- record layout -------------------------------------------------------------------

const ItemLayout* RecordLayout::find(const CobolDataItem& item) const {
    if (!items_.empty() && items_.front().item == &item) return &items_.front();
    // Small records are searched; a large one gets its index on the first
    // search that needs it.
    constexpr std::size_t kSearched = 16;
    if (items_.size() <= kSearched) {
        for (const ItemLayout& e : items_)
            if (e.item == &item) return &e;
        return nullptr;
    }
    if (index_.empty()) {
        index_.reserve(items_.size());
        for (std::size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].item, i);
    }
    const auto it = index_.find(&item);
    return it == index_.end() ? nullptr : &items_[it->second];
}

const CobolDataItem& record_of(const CobolDataItem& item) {
    const CobolDataItem* at = &item;
    while (const auto* up = dynamic_cast<const CobolDataItem*>(at->parent())) at = up;
    return *at;
}

RecordLayout layout_record(const CobolDataItem& record) {
    struct Running {
        Running() { ++t_layouts_running; }
        ~Running() { --t_layouts_running; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running;

    RecordLayout out;
    std::vector<ItemLayout>& items = out.items_;

    // One open item with subordinates. `cursor` is where the next
    // subordinate starts, `extent` the end of what has been placed so far
    // (a REDEFINES larger than what it redefines reaches past the cursor of
    // the moment); `alignment` the largest boundary of an aligned item below.
    // The last subordinate that redefines nothing is what a REDEFINES
    // subordinate overlays.
    struct Frame {
        std::size_t index;
        std::size_t next_child = 0;
        std::int64_t cursor = 0;
        std::int64_t extent = 0;
        std::int64_t alignment = 0;
        bool usage_given = false;  // the usage in force comes from a USAGE clause
        std::string_view sign;     // the SIGN clause in force
        bool synchronized = false; // a level-01 SYNCHRONIZED group holds it: every item is synchronized
        bool has_plain = false;
        std::int64_t plain_offset = 0;
        std::int64_t plain_size = 0;
        std::size_t plain_index = 0;
    };
    std::vector<Frame> stack;

    // The item's total size from the size of one occurrence, padded so that
    // each occurrence ends on the boundary of its aligned items.
    auto finish = [&](std::size_t index, std::int64_t unit, std::int64_t alignment) {
        ItemLayout& e = items[index];
        if (e.occurrences > 1 && alignment > 1) e.occurrence_padding = padding_to(unit, alignment);
        e.occurrence_size = sat_add(unit, e.occurrence_padding);
        e.size = sat_mul(e.occurrence_size, e.occurrences);
        const CobolDataItem& d = *e.item;
        if (typeid(d) != typeid(CobolDataItem)) {
            // A derived class sizes itself; the rules' size is what the base
            // operation answers it.
            const CobolDataItem* saved_item = t_rule_item;
            const std::int64_t saved_size = t_rule_size;
            t_rule_item = &d;
            t_rule_size = e.size;
            struct Restore {
                const CobolDataItem* item;
                std::int64_t size;
                ~Restore() {
                    t_rule_item = item;
                    t_rule_size = size;
                }
            } restore{saved_item, saved_size};
            const std::int64_t own = d.calculate_size();
            items[index].size = own > 0 ? own : 0;
        }
    };

    // Places a finished item in its enclosing group.
    auto place_in_parent = [&](std::size_t index, std::int64_t alignment) {
        if (stack.empty()) return;
        Frame& p = stack.back();
        const ItemLayout& e = items[index];
        const std::int64_t end = sat_add(e.offset, e.size);
        if (alignment > p.alignment) p.alignment = alignment;
        if (e.redefining) {
            if (e.size > p.plain_size && e.item->level != 1) {
                const CobolDataItem& d = *e.item;
                out.messages_.push_back("Data item '" + d.name + "'" + at_line_of(d) + " redefines '" +
                                        items[p.plain_index].item->name + "' but is larger (" +
                                        std::to_string(e.size) + " bytes against " + std::to_string(p.plain_size) +
                                        "); only a level-01 item may be larger than the item it redefines");
            }
            if (end > p.cursor) p.cursor = end;
        } else {
            p.cursor = end;
            p.has_plain = true;
            p.plain_offset = e.offset;
            p.plain_size = e.size;
            p.plain_index = index;
            items[p.index].last_member = index;
        }
        if (end > p.extent) p.extent = end;
    };

    // The slack bytes that bring the SYNCHRONIZED item `index`, about to
    // start at `start`, onto its boundary. They lie at the level of the
    // item placed before it: when that is a group (not a table) that ends
    // here, at the end of the innermost such group, whose size (and every
    // enclosing one's up to it) they join; otherwise just before the
    // outermost item that begins here. Every group opened since then moves
    // past them.
    auto insert_slack = [&](std::size_t index, std::int64_t start, std::int64_t pad) {
        std::size_t k = stack.size();
        while (k > 1 && !stack[k - 1].has_plain && !items[stack[k - 1].index].redefining) --k;
        Frame& holder = stack[k - 1];
        bool inside_previous = false;
        if (holder.has_plain) {
            std::size_t x = holder.plain_index;
            while (x != ItemLayout::npos) {
                ItemLayout& g = items[x];
                if (g.last_member == ItemLayout::npos || g.occurrences != 1 || g.redefining ||
                    sat_add(g.offset, g.size) != start)
                    break;
                g.size = sat_add(g.size, pad);
                g.occurrence_size = sat_add(g.occurrence_size, pad);
                inside_previous = true;
                x = g.last_member;
            }
            if (inside_previous) {
                holder.plain_size = sat_add(holder.plain_size, pad);
                holder.cursor = sat_add(holder.cursor, pad);
                if (holder.cursor > holder.extent) holder.extent = holder.cursor;
            }
        }
        if (!inside_previous) items[k < stack.size() ? stack[k].index : index].slack_bytes = pad;
        for (std::size_t i = k; i < stack.size(); ++i) {
            Frame& f = stack[i];
            items[f.index].offset = sat_add(items[f.index].offset, pad);
            f.cursor = sat_add(f.cursor, pad);
            f.extent = sat_add(f.extent, pad);
        }
    };

    auto enter = [&](const CobolDataItem& d) {
        const std::size_t index = items.size();
        ItemLayout& e = items.emplace_back();
        e.item = &d;
        e.occurrences = d.occurs_count();

        Frame* parent = stack.empty() ? nullptr : &stack.back();
        bool usage_given = d.usage_given;
        std::string_view sign = d.sign_clause ? std::string_view(*d.sign_clause) : std::string_view();
        if (parent) {
            e.parent = parent->index;
            const std::string_view group_usage = items[parent->index].usage;
            if (d.usage_given) {
                if (parent->usage_given && group_usage != d.usage) {
                    const CobolDataItem& group = *items[parent->index].item;
                    out.messages_.push_back("USAGE " + d.usage + " of data item '" + d.name + "'" + at_line_of(d) +
                                            " disagrees with USAGE " + std::string(group_usage) +
                                            " of its group '" + group.name +
                                            "'; the item keeps its own USAGE");
                }
                e.usage = d.usage;
            } else if (parent->usage_given) {
                e.usage = group_usage;
                usage_given = true;
            } else {
                e.usage = d.usage;
            }
            if (sign.empty()) sign = parent->sign;
        } else {
            e.usage = d.usage;
        }

        std::int64_t start = parent ? parent->cursor : 0;
        if (parent && d.redefines && !d.redefines->empty() && parent->has_plain) {
            e.redefining = true;
            start = parent->plain_offset;
        }

        const UsageKind kind = usage_kind(e.usage);
        if (d.has_subordinate_items()) {
            e.offset = start;
            Frame f;
            f.index = index;
            f.cursor = f.extent = start;
            f.usage_given = usage_given;
            f.sign = sign;
            f.synchronized = (parent && parent->synchronized) || (d.synchronized && d.level == 1);
            stack.push_back(f);
            return;
        }

        // An item without subordinates: its bytes for one occurrence.
        std::int64_t unit = occurrence_size(e.usage, d.picture_clause);
        if (const PictureClause* pic = d.picture_clause;
            pic && pic->is_signed && !sign.empty() && mentions_separate(sign) &&
            (kind == UsageKind::Other || kind == UsageKind::National)) {
            e.separate_sign = true;
            unit = sat_add(unit, kind == UsageKind::National ? 2 : 1);
        }
        if (d.synchronized || (parent && parent->synchronized)) e.alignment = sync_alignment(kind, unit);
        const std::int64_t pad = e.alignment > 0 && !e.redefining ? padding_to(start, e.alignment) : 0;
        if (pad > 0) insert_slack(index, start, pad);
        items[index].offset = sat_add(start, pad);
        finish(index, unit, items[index].alignment);
        place_in_parent(index, e.alignment);
    };

    enter(record);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& kids = items[top.index].item->children();
        const CobolDataItem* next = nullptr;
        while (top.next_child < kids.size()) {
            next = dynamic_cast<const CobolDataItem*>(kids[top.next_child++].get());
            if (next) break;
        }
        if (next) {
            enter(*next);
            continue;
        }
        // Every subordinate is placed: the group is one occurrence long from
        // its start to the end of what lies in it.
        const Frame done = top;
        stack.pop_back();
        ItemLayout& e = items[done.index];
        const CobolDataItem& d = *e.item;
        std::int64_t unit = done.extent - e.offset;
        // An entry with both a PICTURE clause and subordinates is no group
        // and has no size of its own.
        if (d.picture_clause) unit = 0;
        finish(done.index, unit < 0 ? 0 : unit, done.alignment);
        place_in_parent(done.index, done.alignment);
    }
    return out;
}

// --- documents -------------------------------------------------------------------------

namespace {

// The layout of the record whose document is being written, for the nested
// documents of derived items that write themselves.
thread_local const RecordLayout* t_document_layout = nullptr;

}  // namespace

// The members of one item's document before its subordinate items: every
// member up to "redefines".
void CobolDataItem::write_head(platform::JsonSink& out, const ItemLayout* layout) const {
    out.member("node_type", node_type.str());
    out.member("name", name);
    out.member("level", level);
    out.member("usage", layout ? layout->usage : std::string_view(usage));
    out.member("is_filler", is_filler);
    out.member("is_group_item", is_group_item());
    out.member("is_elementary_item", is_elementary_item());
    out.member("calculated_size", layout ? layout->size : calculate_size());
    write_location(out, location);
    write_metadata(out, *this);
    if (picture_clause) {
        out.key("picture_clause");
        picture_clause->write_dict(out);
    }
    if (set_and_not_empty(value_clause)) out.member("value_clause", *value_clause);
    if (occurs_clause) {
        out.key("occurs_clause");
        occurs_clause->write_dict(out);
    }
    if (set_and_not_empty(sign_clause)) out.member("sign_clause", *sign_clause);
    if (synchronized) out.member("synchronized", true);
    if (layout && layout->slack_bytes > 0) out.member("slack_bytes", layout->slack_bytes);
    if (justified) out.member("justified", true);
    if (blank_when_zero) out.member("blank_when_zero", true);
    if (is_external) out.member("is_external", true);
    if (is_global) out.member("is_global", true);
    if (set_and_not_empty(redefines)) out.member("redefines", *redefines);
    if (supplied) out.member("supplied", true);
}

namespace {

// The derived item whose document is being built through its to_dict.
thread_local const CobolDataItem* t_item_in_to_dict = nullptr;

}  // namespace

void CobolDataItem::write_dict(platform::JsonSink& out) const {
    // A derived class may extend the document in its to_dict: its document
    // is then built there (whose base part comes back here and is streamed).
    if (typeid(*this) != typeid(CobolDataItem) && t_item_in_to_dict != this) {
        const CobolDataItem* saved = t_item_in_to_dict;
        t_item_in_to_dict = this;
        struct Restore {
            const CobolDataItem* saved;
            ~Restore() { t_item_in_to_dict = saved; }
        } restore{saved};
        out.value(to_dict());
        return;
    }
    // The record is laid out once (or the layout of the record being written
    // is used); the documents are then written top-down from an explicit
    // stack, so a deep chain of groups does not recurse. A subordinate of a
    // derived class writes itself.
    std::optional<RecordLayout> own_layout;
    const RecordLayout* layout = t_document_layout;
    if (!layout || !layout->find(*this)) {
        own_layout.emplace(layout_record(record_of(*this)));
        layout = &*own_layout;
    }
    const RecordLayout* saved_layout = t_document_layout;
    t_document_layout = layout;
    struct RestoreLayout {
        const RecordLayout* saved;
        ~RestoreLayout() { t_document_layout = saved; }
    } restore_layout{saved_layout};

    struct Frame {
        const CobolDataItem* item;
        std::size_t next;
        bool children_open;
    };
    std::vector<Frame> stack;
    out.begin_object();
    write_head(out, layout->find(*this));
    stack.push_back({this, 0, false});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& kids = top.item->children();
        const CobolDataItem* descend = nullptr;
        while (top.next < kids.size()) {
            const auto* sub = dynamic_cast<const CobolDataItem*>(kids[top.next++].get());
            if (!sub) continue;
            if (!top.children_open) {
                out.key("children");
                out.begin_array();
                top.children_open = true;
            }
            if (typeid(*sub) == typeid(CobolDataItem)) {
                descend = sub;
                break;
            }
            sub->write_dict(out);
        }
        if (descend) {
            out.begin_object();
            descend->write_head(out, layout->find(*descend));
            stack.push_back({descend, 0, false});
            continue;
        }
        if (top.children_open) out.end_array();
        bool conditions_open = false;
        for (const auto& c : kids) {
            const auto* cond = dynamic_cast<const ConditionNameItem*>(c.get());
            if (!cond) continue;
            if (!conditions_open) {
                out.key("condition_names");
                out.begin_array();
                conditions_open = true;
            }
            cond->write_dict(out);
        }
        if (conditions_open) out.end_array();
        out.end_object();
        stack.pop_back();
    }
}

std::int64_t occurrence_size(std::string_view usage, const PictureClause* picture) {
    const UsageKind kind = usage_kind(usage);
    if (kind == UsageKind::Pointer) return 4;
    if (kind == UsageKind::ProcedurePointer) return 8;
    if (picture) return picture_bytes(*picture, kind);
    switch (kind) {
        case UsageKind::Float4:
        case UsageKind::Index:
            return 4;
        case UsageKind::Float8:
            return 8;
        default:
            return 0;
    }
}

}  // namespace trellan::models
