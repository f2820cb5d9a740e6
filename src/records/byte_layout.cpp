#include "records/byte_layout.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "records/layout.h"
#include "models/division.h"
#include "models/picture_clause.h"
#include "models/section.h"
#include "platform/prefetch.h"
#include "platform/text.h"

namespace trellan::records {

using models::CobolDataItem;
using models::ConditionNameItem;
using platform::sat_add;
using platform::sat_mul;

// --- records --------------------------------------------------------------------

namespace {

void write_optional_text(platform::JsonSink& out, std::string_view key, const std::optional<std::string>& v) {
    out.key(key);
    if (v) out.string(*v); else out.null();
}

void write_texts(platform::JsonSink& out, std::string_view key, const std::vector<std::string>& texts) {
    out.key(key);
    out.begin_array();
    for (const std::string& t : texts) out.string(t);
    out.end_array();
}

}  // namespace

void LayoutItem::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("name", name);
    out.member("qualified_name", qualified_name);
    out.member("level", level);
    out.member("is_group", is_group);
    write_optional_text(out, "picture", picture);
    write_optional_text(out, "usage", usage);
    out.key("byte_offset");
    if (byte_offset) out.integer(*byte_offset); else out.null();
    out.key("byte_length");
    out.integer(byte_length);
    out.member("offset_ambiguous", offset_ambiguous);
    write_texts(out, "redefines_chain", redefines_chain);
    out.key("occurs");
    if (occurs) {
        out.begin_object();
        out.key("min");
        out.integer(occurs->min);
        out.key("max");
        out.integer(occurs->max);
        out.end_object();
    } else {
        out.null();
    }
    write_texts(out, "condition_values", condition_values);
    write_optional_text(out, "parent_qualified_name", parent_qualified_name);
    if (supplied) out.member("supplied", true);
    out.end_object();
}

platform::Json LayoutItem::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

void ProgramLayout::write_members(platform::JsonSink& out) const {
    out.key("items");
    out.begin_array();
    for (const LayoutItem& item : items) item.write_dict(out);
    out.end_array();
    write_texts(out, "unresolved", unresolved);
}

void ProgramLayout::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    write_members(out);
    out.end_object();
}

platform::Json ProgramLayout::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

// --- small lookups ------------------------------------------------------------------

std::vector<const CobolDataItem*> _direct_data_children(const CobolDataItem& item) {
    std::vector<const CobolDataItem*> out;
    for (const auto& c : item.children()) {
        const CobolDataItem* d = models::classify_child(item, *c).data;
        if (d && d->level != 77) out.push_back(d);
    }
    return out;
}

std::vector<const ConditionNameItem*> _direct_condition_children(const CobolDataItem& item) {
    std::vector<const ConditionNameItem*> out;
    for (const auto& c : item.children())
        if (const ConditionNameItem* n = models::classify_child(item, *c).condition) out.push_back(n);
    return out;
}

std::optional<OccursSummary> _occurs_dict(const CobolDataItem& item) {
    const models::OccursClause* o = item.occurs_clause;
    if (!o) return std::nullopt;
    const std::int64_t min = o->min_times && *o->min_times != 0 ? *o->min_times : 0;
    std::int64_t max = 0;
    if (o->max_times && *o->max_times != 0) max = *o->max_times;
    else if (min != 0) max = min;
    return OccursSummary{min, max};
}

SiblingMap::SiblingMap(const std::vector<const CobolDataItem*>& items) : index_(items.size()) {
    entries_.reserve(items.size());
    for (const CobolDataItem* d : items) {
        const auto number = static_cast<platform::IndexTable::Number>(entries_.size());
        const auto known = index_.find_or_insert(platform::upper_text_key_hash(d->name), number, [&](std::size_t k) {
            return platform::iequals(entries_[k]->name, d->name);
        });
        if (known == platform::IndexTable::npos) entries_.push_back(d);
        else entries_[known] = d;
    }
}

std::size_t SiblingMap::slot_of(std::string_view name) const {
    const auto found = index_.find(platform::upper_text_key_hash(name),
                                   [&](std::size_t k) { return platform::iequals(entries_[k]->name, name); });
    return found == platform::IndexTable::npos ? npos : found;
}

SiblingMap _siblings_by_name(const std::vector<const CobolDataItem*>& items) { return SiblingMap(items); }

namespace {

// The chain walk: a name the map holds has one slot, so a slot met again is
// a name met again (`first_visit(slot)` tells); a name the map lacks ends
// the chain where it stands, and can equal no name met before it.
template <class FirstVisit>
std::vector<std::string> walk_chain(const CobolDataItem& item, const SiblingMap& map, FirstVisit&& first_visit) {
    std::vector<std::string> chain;
    const std::string* target = item.redefines ? &*item.redefines : nullptr;
    while (target && !target->empty()) {
        const std::size_t slot = map.slot_of(*target);
        if (slot != SiblingMap::npos && !first_visit(slot)) break;
        chain.push_back(*target);
        const CobolDataItem* next = map.entry(slot);
        target = next && next->redefines ? &*next->redefines : nullptr;
    }
    return chain;
}

// A sibling list's name map, with the marks of the chain walks over it:
// each walk marks with a number of its own, so that nothing is cleared
// between walks.
class RedefinesChains {
public:
    void build(const std::vector<const CobolDataItem*>& items) {
        map_ = SiblingMap(items);
        marks_.assign(map_.slot_count(), 0);
        walk_ = 0;
        built_ = true;
    }
    bool built() const { return built_; }

    std::vector<std::string> chain(const CobolDataItem& item) {
        if (++walk_ == 0) {  // the marks wrapped round: start them again
            std::fill(marks_.begin(), marks_.end(), 0);
            walk_ = 1;
        }
        return walk_chain(item, map_, [&](std::size_t slot) {
            if (marks_[slot] == walk_) return false;
            marks_[slot] = walk_;
            return true;
        });
    }

private:
    SiblingMap map_;
    std::vector<std::uint32_t> marks_;
    std::uint32_t walk_ = 0;
    bool built_ = false;
};

}  // namespace

std::vector<std::string> _walk_redefines_chain(const CobolDataItem& item, const SiblingMap& siblings_by_name) {
    std::vector<bool> seen(siblings_by_name.slot_count(), false);
    return walk_chain(item, siblings_by_name, [&](std::size_t slot) {
        if (seen[slot]) return false;
        seen[slot] = true;
        return true;
    });
}

// --- lengths ----------------------------------------------------------------------------

namespace {

// `e`: the entry of `item` in its record's layout, or null;
// `has_subordinates`: item.has_subordinate_items(), which the caller may
// know already.
std::int64_t elementary_length(const CobolDataItem& item, const models::ItemLayout* e, bool has_subordinates) {
    if (e && !has_subordinates) return e->occurrence_size;
    // Only level-77 entries below it (a tree built by hand): the model takes
    // such an entry for a group, so its one occurrence is sized from its
    // usage in force and PICTURE alone.
    return models::occurrence_size(e ? e->usage : item.usage_in_force(), item.picture_clause);
}

}  // namespace

std::int64_t _elementary_byte_length(const CobolDataItem& item, const models::RecordLayout& layout) {
    return elementary_length(item, layout.find(item), item.has_subordinate_items());
}

std::int64_t _elementary_byte_length(const CobolDataItem& item) {
    const models::RecordLayout layout = models::layout_record(models::record_of(item));
    return _elementary_byte_length(item, layout);
}

// --- one record -------------------------------------------------------------------------

namespace {

bool has_redefines(const CobolDataItem& d) { return d.redefines && !d.redefines->empty(); }

// "<path>.<name>", made in one allocation.
std::string qualified(std::string_view path, std::string_view name) {
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    out.append(path);
    out.push_back('.');
    out.append(name);
    return out;
}

// platform::upper of a usage text, copied as it stands when it is upper-case
// ASCII already (as the parser mostly leaves it).
// The usage is the one in force (a group's USAGE applies to the entries
// below it), as the data model `e` of the entry has it.
std::optional<std::string> group_usage(const CobolDataItem& d, const models::ItemLayout* e) {
    const std::string_view usage = e ? e->usage : std::string_view(d.usage);
    if (usage.empty()) return std::nullopt;
    return platform::upper(usage);
}

std::string elementary_usage(const CobolDataItem& d, const models::ItemLayout* e) {
    const std::string_view usage = e ? e->usage : std::string_view(d.usage);
    return usage.empty() ? std::string("DISPLAY") : platform::upper(usage);
}

// Appends the condition entry of `c` to `out`, whose entry `owner` is the
// entry `c` belongs to. Made in place: `out` has room reserved, or moves
// while it grows (the owner is found again after the append).
void append_condition(const ConditionNameItem& c, std::size_t owner, std::vector<LayoutItem>& out) {
    LayoutItem& e = out.emplace_back();
    const LayoutItem& o = out[owner];
    e.name = c.name;
    e.qualified_name = qualified(o.qualified_name, c.name);
    e.level = 88;
    e.byte_offset = o.byte_offset;
    e.byte_length = o.byte_length;
    e.offset_ambiguous = o.offset_ambiguous;
    e.condition_values = expand_condition_values(c.values);
    e.parent_qualified_name = o.qualified_name;
}

// The condition entries of an entry whose own entry is the last of `out`.
void append_conditions(const std::vector<const ConditionNameItem*>& conditions, std::vector<LayoutItem>& out) {
    const std::size_t owner = out.size() - 1;
    for (const ConditionNameItem* c : conditions) append_condition(*c, owner, out);
}

// One look at an entry's children: its data children and condition
// children (as _direct_data_children and _direct_condition_children give
// them), whether the entry has any data entry below it (level 77
// included: has_subordinate_items) and whether a level-77 entry was left
// out (kept once set).
struct Children {
    std::vector<const CobolDataItem*> data;
    std::vector<const ConditionNameItem*> conditions;
    bool subordinates = false;
    bool level_77 = false;
    bool level_77_here = false;  // among the entry's own children

    void scan(const CobolDataItem& d) {
        data.clear();
        conditions.clear();
        subordinates = false;
        level_77_here = false;
        for (const auto& c : d.children()) {
            const models::DataItemChild kind = models::classify_child(d, *c);
            if (const CobolDataItem* sub = kind.data) {
                subordinates = true;
                if (sub->level == 77) level_77 = level_77_here = true;
                else data.push_back(sub);
            } else if (kind.condition) {
                conditions.push_back(kind.condition);
            }
        }
    }
};

// The walk of one sibling list (a record's or a group's data children).
struct SiblingWalk {
    const CobolDataItem* owner = nullptr;  // whose children these are
    std::vector<const CobolDataItem*> children;
    RedefinesChains chains;  // its name map built at the list's first REDEFINES
    std::size_t next = 0;
    std::string path;  // the owner's qualified name

    std::optional<std::int64_t> offset;
    std::int64_t total = 0;
    std::optional<std::int64_t> slot_start;
    std::int64_t slot_lead = 0;  // slack bytes before the slot's first entry
    std::int64_t slot_footprint = 0;
    bool is_ambiguous = false;

    // The owner's own entry (a nested group), made when the walk ends.
    std::optional<std::int64_t> owner_start;
    bool owner_ambiguous = false;
    std::vector<std::string> owner_chain;
    std::vector<const ConditionNameItem*> owner_conditions;
    const models::ItemLayout* owner_layout = nullptr;
    // A level-77 entry lies below, at any depth (which the data model
    // counts and this walk leaves out): the length is the walk's own.
    bool has_level_77 = false;

    // The owner's length: the data model's one occurrence (the slack bytes
    // of SYNCHRONIZED items and the tables at their maximum in it), or the
    // walk's total when the model does not describe the same members.
    std::int64_t owner_length(const models::ItemLayout* e) const {
        if (e && !has_level_77) return e->occurrence_size;
        return e ? sat_add(total, e->occurrence_padding) : total;
    }

    void close_slot() {
        const std::int64_t used = sat_add(slot_lead, slot_footprint);
        total = sat_add(total, used);
        if (offset) offset = sat_add(*offset, used);
        slot_footprint = 0;
        slot_lead = 0;
    }

    // Steps e to g for a child laid out at one occurrence of `length`.
    // A DEPENDING ON table takes its maximum, as its storage does, and
    // makes every later offset of the record ambiguous.
    void place(const CobolDataItem& child, std::int64_t length, bool trailing) {
        std::int64_t member = length;
        if (const models::OccursClause* o = child.occurs_clause) {
            if (o->depending_on && !o->depending_on->empty()) is_ambiguous = true;
            std::int64_t times = 1;
            if (o->max_times && *o->max_times != 0) times = *o->max_times;
            else if (o->min_times && *o->min_times != 0) times = *o->min_times;
            member = sat_mul(length, times < 0 ? 0 : times);
        }
        if (trailing) is_ambiguous = true;
        if (member > slot_footprint) slot_footprint = member;
    }
};

SiblingWalk start_walk(const CobolDataItem& owner, std::vector<const CobolDataItem*> children, std::string path,
                       std::optional<std::int64_t> start, bool ambiguous) {
    SiblingWalk w;
    w.owner = &owner;
    w.children = std::move(children);
    w.path = std::move(path);
    w.offset = start;
    w.slot_start = start;
    w.is_ambiguous = ambiguous;
    return w;
}

}  // namespace

namespace {

// Asks for the nodes of the next record while the current one is laid out.
// A large program's tree does not stay in the cache, and the layout reads
// it node by node, each read waiting on the one before (a node, then its
// list of children, then a child). Here the same nodes are asked for ahead,
// a few at each step of the current record's walk, so that their reads
// overlap: a node's bytes and its list of children are asked for one step
// before they are read. A node is asked for as the longest node class of a
// record is long, so that a shorter one brings in a line or two past its
// end; nothing else is asked for that the layout does not read.
class ReadAhead {
public:
    void start(const models::ASTNode* root) {
        asked_.clear();
        listed_.clear();
        next_asked_ = next_listed_ = 0;
        if (!root) return;
        ask(*root);
        asked_.push_back(root);
    }

    void step() {
        // A node whose list of children was asked for: ask for the children.
        if (next_listed_ < listed_.size()) {
            for (const auto& c : listed_[next_listed_++]->children()) {
                ask(*c);
                asked_.push_back(c.get());
            }
        }
        // A node that was asked for: ask for its list of children.
        if (next_asked_ < asked_.size()) {
            const models::ASTNode* n = asked_[next_asked_++];
            const auto& kids = n->children();
            if (kids.empty()) return;
            platform::prefetch_range(kids.data(), kids.data() + kids.size());
            listed_.push_back(n);
        }
    }

private:
    // The node classes of a record are at most this long.
    static constexpr std::size_t kNodeBytes = 512;

    [[gnu::always_inline]] static void ask(const models::ASTNode& node) { platform::prefetch_bytes(&node, kNodeBytes); }

    std::vector<const models::ASTNode*> asked_;
    std::vector<const models::ASTNode*> listed_;
    std::size_t next_asked_ = 0;
    std::size_t next_listed_ = 0;
};

// Steps of the read-ahead per entry laid out: a record has about two nodes
// per entry (its clauses are nodes too), and each takes two steps.
constexpr int kReadAheadSteps = 4;

// Appends the layout of `record` to `out`; true when a level-77 entry
// lies below a data entry of the record. `ahead`, if given, takes a few
// steps at each entry.
bool layout_record_into(const CobolDataItem& record, std::vector<LayoutItem>& out, ReadAhead* ahead = nullptr) {
    const models::RecordLayout model = models::layout_record(record);
    const std::size_t base = out.size();
    // The model lists the entries in the order this walk meets them (it
    // differs only past a level-77 entry left out): each is found by a
    // cursor, and by a search when the cursor misses.
    const std::vector<models::ItemLayout>& placed = model.items();
    std::size_t cursor = 1;
    auto entry_of = [&](const CobolDataItem& d) -> const models::ItemLayout* {
        if (cursor < placed.size() && placed[cursor].item == &d) return &placed[cursor++];
        const models::ItemLayout* e = model.find(d);
        if (e) cursor = static_cast<std::size_t>(e - placed.data()) + 1;
        return e;
    };

    Children scan;
    scan.scan(record);
    std::vector<const CobolDataItem*> kids = std::move(scan.data);
    const std::vector<const ConditionNameItem*> root_conditions = std::move(scan.conditions);
    {
        LayoutItem& root = out.emplace_back();
        root.name = record.name;
        root.qualified_name = record.name;
        root.level = record.level;
        root.is_group = !kids.empty();
        if (record.picture_clause) root.picture = record.picture_clause->pattern;
        const models::ItemLayout* root_layout = &placed.front();
        root.usage = root.is_group ? group_usage(record, root_layout)
                                   : std::optional<std::string>(elementary_usage(record, root_layout));
        root.byte_offset = 0;
    }
    // The root's condition entries come next; their length is filled in
    // once the record length is known.
    for (const ConditionNameItem* c : root_conditions) append_condition(*c, base, out);

    std::int64_t record_length = 0;
    if (kids.empty()) {
        record_length = elementary_length(record, &placed.front(), scan.subordinates);
    } else {
        std::vector<SiblingWalk> stack;
        stack.push_back(start_walk(record, std::move(kids), record.name, 0, false));
        stack.back().has_level_77 = scan.level_77_here;
        while (!stack.empty()) {
            SiblingWalk& w = stack.back();
            if (w.next == w.children.size()) {
                w.close_slot();
                if (stack.size() == 1) {
                    record_length = w.has_level_77 ? w.total : placed.front().occurrence_size;
                    stack.pop_back();
                    break;
                }
                // A nested group is finished: its own entry follows what lies in it.
                const CobolDataItem& group = *w.owner;
                const std::int64_t length = w.owner_length(w.owner_layout);
                const bool trailing = w.is_ambiguous;
                const bool level_77_below = w.has_level_77;
                LayoutItem& entry = out.emplace_back();
                entry.name = group.name;
                entry.level = group.level;
                entry.is_group = true;
                entry.usage = group_usage(group, w.owner_layout);
                entry.byte_offset = w.owner_ambiguous ? std::nullopt : w.owner_start;
                entry.byte_length = length;
                entry.offset_ambiguous = w.owner_ambiguous;
                entry.redefines_chain = std::move(w.owner_chain);
                entry.occurs = _occurs_dict(group);
                const std::vector<const ConditionNameItem*> conditions = std::move(w.owner_conditions);
                stack.pop_back();
                SiblingWalk& parent = stack.back();
                parent.has_level_77 |= level_77_below;
                entry.qualified_name = qualified(parent.path, group.name);
                entry.parent_qualified_name = parent.path;
                append_conditions(conditions, out);
                parent.place(group, length, trailing);
                continue;
            }

            const CobolDataItem& child = *w.children[w.next++];
            if (ahead)
                for (int i = 0; i < kReadAheadSteps; ++i) ahead->step();
            const models::ItemLayout* e = entry_of(child);
            if (!has_redefines(child)) {
                w.close_slot();
                w.slot_start = w.offset;
                w.slot_lead = e ? e->slack_bytes : 0;
                if (w.slot_start) w.slot_start = sat_add(*w.slot_start, w.slot_lead);
            }
            const bool ambiguous = w.is_ambiguous || !w.slot_start;
            const std::optional<std::int64_t> start = ambiguous ? std::nullopt : w.slot_start;
            std::vector<std::string> chain;
            if (has_redefines(child)) {
                // The name map covers the whole list, later siblings included.
                if (!w.chains.built()) w.chains.build(w.children);
                chain = w.chains.chain(child);
            }

            scan.scan(child);
            if (!scan.data.empty()) {
                SiblingWalk sub = start_walk(child, std::move(scan.data), qualified(w.path, child.name), start, ambiguous);
                sub.owner_conditions = std::move(scan.conditions);
                sub.owner_layout = e;
                sub.owner_start = start;
                sub.owner_ambiguous = ambiguous;
                sub.owner_chain = std::move(chain);
                sub.has_level_77 = scan.level_77_here;
                stack.push_back(std::move(sub));  // `w` is not used after this
                continue;
            }

            LayoutItem& entry = out.emplace_back();
            entry.name = child.name;
            entry.qualified_name = qualified(w.path, child.name);
            entry.level = child.level;
            if (child.picture_clause) entry.picture = child.picture_clause->pattern;
            entry.usage = elementary_usage(child, e);
            entry.byte_offset = start;
            entry.byte_length = elementary_length(child, e, scan.subordinates);
            entry.offset_ambiguous = ambiguous;
            entry.redefines_chain = std::move(chain);
            entry.occurs = _occurs_dict(child);
            entry.parent_qualified_name = w.path;
            const std::int64_t length = entry.byte_length;
            append_conditions(scan.conditions, out);
            w.place(child, length, false);
        }
    }

    out[base].byte_length = record_length;
    for (std::size_t i = 0; i < root_conditions.size(); ++i) out[base + 1 + i].byte_length = record_length;
    if (record.supplied)
        for (std::size_t i = base; i < out.size(); ++i) out[i].supplied = true;
    return scan.level_77;
}

}  // namespace

std::vector<LayoutItem> compute_record_layout(const CobolDataItem& record) {
    std::vector<LayoutItem> out;
    layout_record_into(record, out);
    return out;
}

// --- the program --------------------------------------------------------------------------

std::vector<const CobolDataItem*> _find_misnested_level_77_items(const CobolDataItem& item) {
    std::vector<const CobolDataItem*> out;
    struct Frame {
        const CobolDataItem* item;
        std::size_t next;
    };
    std::vector<Frame> stack{{&item, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const auto& kids = f.item->children();
        if (f.next == kids.size()) {
            stack.pop_back();
            continue;
        }
        const CobolDataItem* d = models::classify_child(*f.item, *kids[f.next++]).data;
        if (!d) continue;
        if (d->level == 77) out.push_back(d);
        else stack.push_back({d, 0});
    }
    return out;
}

namespace {

// Room for the data entries and level-88 names of the reported sections,
// so that the document's list of entries is never moved.
std::size_t entry_count(const models::CobolDivision& data) {
    std::size_t count = 0;
    std::vector<const models::ASTNode*> queue;
    for (const char* section_name : _SECTION_NAMES) {
        const auto* section = dynamic_cast<const models::CobolSection*>(data.get_section_by_name(section_name));
        if (!section) continue;
        const std::vector<CobolDataItem*>& records = section->data_items();
        // Every node of each record (clause nodes too): at least the
        // entries, and room that is never written costs no memory. A
        // record is met level by level, each node's list asked for as the
        // node is queued, so that the reads of one level overlap.
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (r + 1 < records.size() && records[r + 1]) __builtin_prefetch(&records[r + 1]->children());
            queue.assign(1, records[r]);
            for (std::size_t next = 0; next < queue.size(); ++next) {
                for (const auto& c : queue[next]->children()) {
                    __builtin_prefetch(&c->children());
                    queue.push_back(c.get());
                }
            }
            count += queue.size();
        }
    }
    return count;
}

}  // namespace

ProgramLayout compute_program_layout(const models::CobolProgram& ast) {
    ProgramLayout doc;
    const models::CobolDivision* data = ast.data_division();
    if (!data) return doc;
    doc.items.reserve(entry_count(*data));
    ReadAhead ahead;
    for (const char* section_name : _SECTION_NAMES) {
        const auto* section = dynamic_cast<const models::CobolSection*>(data->get_section_by_name(section_name));
        if (!section) continue;
        const std::vector<const CobolDataItem*> records(section->data_items().begin(), section->data_items().end());
        // The section's name map, over all its records, built at the first
        // record that needs it.
        RedefinesChains chains;
        auto add_record = [&](const CobolDataItem& record, ReadAhead* ahead) {
            const std::size_t root = doc.items.size();
            const bool nested_77 = layout_record_into(record, doc.items, ahead);
            if (has_redefines(record)) {
                if (!chains.built()) chains.build(records);
                doc.items[root].redefines_chain = chains.chain(record);
            }
            return nested_77;
        };
        for (std::size_t r = 0; r < records.size(); ++r) {
            ahead.start(r + 1 < records.size() ? records[r + 1] : nullptr);
            // The layout saw every entry the search would visit: it is run
            // only when the layout left a level-77 entry out.
            if (!add_record(*records[r], &ahead)) continue;
            for (const CobolDataItem* misnested : _find_misnested_level_77_items(*records[r]))
                add_record(*misnested, nullptr);
        }
    }
    return doc;
}

}  // namespace trellan::records
