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

void write_location(platform::JsonSink& out, const std::optional<SourceLocation>& location) {
    out.key("location");
    if (location) location->write_dict(out); else out.null();
}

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
    Pointer,
    Packed,
    Binary,
    Float4,
    Float8,
    National,  // two bytes per position
    Index,
    Other,
};

UsageKind usage_kind(std::string_view u) {
    if (u == "POINTER" || u == "PROCEDURE-POINTER" || u == "FUNCTION-POINTER") return UsageKind::Pointer;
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

struct SizeTag {};
struct AllTag {};
struct LeafTag {};
using SizeWalk = Walk<SizeTag, std::int64_t>;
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

std::int64_t size_op(const CobolDataItem& d) { return d.calculate_size(); }
std::int64_t size_of(const CobolDataItem& d) { return result_of<SizeWalk>(d, size_op, true); }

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
    out.member("node_type", node_type);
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
    out.member("node_type", node_type);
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
    out.member("node_type", node_type);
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

void CobolDataItem::set_usage(std::string usage_) { usage = std::move(usage_); }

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
    const UsageKind kind = usage_kind(usage);
    const std::int64_t occurs = occurs_count();
    if (kind == UsageKind::Pointer) return sat_mul(4, occurs);
    if (is_elementary_item()) return sat_mul(picture_bytes(*picture_clause, kind), occurs);
    if (is_group_item()) {
        WalkScope<SizeWalk> scope;
        prepare_walk(scope, *this, size_op);
        std::int64_t total = 0;
        for (const auto& c : children()) {
            if (auto* d = dynamic_cast<const CobolDataItem*>(c.get())) {
                const std::int64_t s = size_of(*d);
                total = sat_add(total, s > 0 ? s : 0);
            }
        }
        return sat_mul(total, occurs);
    }
    // No PICTURE clause and no subordinate item: the usages with a fixed
    // size still occupy it.
    if (picture_clause == nullptr) {
        switch (kind) {
            case UsageKind::Float4:
            case UsageKind::Index:
                return sat_mul(4, occurs);
            case UsageKind::Float8:
                return sat_mul(8, occurs);
            default:
                break;
        }
    }
    return 0;
}

// The members of one item's document before its subordinate items: every
// member up to "redefines".
void CobolDataItem::write_head(platform::JsonSink& out) const {
    out.member("node_type", node_type);
    out.member("name", name);
    out.member("level", level);
    out.member("usage", usage);
    out.member("is_filler", is_filler);
    out.member("is_group_item", is_group_item());
    out.member("is_elementary_item", is_elementary_item());
    out.member("calculated_size", size_of(*this));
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
    if (justified) out.member("justified", true);
    if (blank_when_zero) out.member("blank_when_zero", true);
    if (is_external) out.member("is_external", true);
    if (is_global) out.member("is_global", true);
    if (set_and_not_empty(redefines)) out.member("redefines", *redefines);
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
    // Sizes are worked out bottom-up first (see the walks above); the
    // documents are then written top-down from an explicit stack, so a deep
    // chain of groups does not recurse. A subordinate of a derived class
    // writes itself.
    WalkScope<SizeWalk> sizes;
    if (sizes.owner() && has_data_children(*this)) prepare_walk(sizes, *this, size_op);

    struct Frame {
        const CobolDataItem* item;
        std::size_t next;
        bool children_open;
    };
    std::vector<Frame> stack;
    out.begin_object();
    write_head(out);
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
            descend->write_head(out);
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
