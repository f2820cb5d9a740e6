/*
 * Keeps a tree of nodes and answers questions about it: inherited context, traversal, lookup by
 * type, comparison, text forms and validation. A parent owns its children through NodePtr while
 * parent_ points back up; linking or unlinking a child updates both sides and drops cached type
 * lookups from that parent to the root. The type lookups run on the depth-first walk. Walks are
 * registered in a per-thread list, and a dying node removes itself from them, which lets a visitor
 * destroy nodes during a walk. Destruction, comparison, validation and the walks use explicit work
 * lists, so tree depth does not consume call stack.
 */
#include "models/ast_node.h"

#include <cstdint>
#include <mutex>
#include <ostream>
#include <unordered_set>

#include "platform/errors.h"

namespace trellan::models {

namespace {

// Walks in progress on this thread. A node that is destroyed while a walk
// runs (a visitor removed and dropped it) is erased from every walk's work
// lists, so no walk touches it afterwards.
struct ActiveWalk {
    // The next outer walk: a visitor may start a walk of its own, and a dying node has to be
    // scrubbed from both.
    ActiveWalk* prev = nullptr;
    virtual void scrub(const ASTNode* dead) = 0;

protected:
    // Protected and not virtual: a walk is a local of its traversal and is not deleted through
    // this base.
    ~ActiveWalk() = default;
};

// One list per thread, so destroying a node scrubs it only from walks on the destroying thread.
thread_local ActiveWalk* tl_walks = nullptr;

// Links a walk for the length of a scope. Scopes nest, so restoring prev takes off just the newest
// walk, also when the visitor throws.
struct WalkRegistration {
    ActiveWalk* walk;
    explicit WalkRegistration(ActiveWalk* w) : walk(w) {
        w->prev = tl_walks;
        tl_walks = w;
    }
    ~WalkRegistration() { tl_walks = walk->prev; }
};

}  // namespace

// --- node type names ----------------------------------------------------

namespace {

// With std::equal_to<> this lets find take a string_view directly, so a name already in the table
// costs no temporary string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

struct NameTable {
    std::mutex mutex;
    std::unordered_set<std::string, NameHash, std::equal_to<>> names;  // node-based: addresses stay
};

// Never destroyed, so that a node destroyed late in the process's exit still
// holds a valid name.
NameTable& name_table() {
    static NameTable* table = new NameTable();
    return *table;
}

}  // namespace

// Returns one address per distinct name, whichever thread asks. Entries are never erased from the
// table, so a returned pointer stays valid.
const std::string* NodeType::intern(std::string_view name) {
    // A small cache per thread in front of the shared table: a parse makes a
    // node per few tokens, over a dozen names, and takes no lock for them.
    thread_local const std::string* recent[32] = {};
    // "PROGRAM" gives 7 + 80 + 3 * 77 = 318, and 318 & 31 is slot 30. Names that share a slot
    // overwrite each other there; the full comparison below turns that into a locked lookup, not a
    // wrong name. The empty name is split off because front() and back() need a character.
    const std::size_t slot =
        name.empty() ? 0
                     : (name.size() + static_cast<unsigned char>(name.front()) +
                        3u * static_cast<unsigned char>(name.back())) & 31u;
    if (const std::string* hit = recent[slot]; hit && *hit == name) return hit;
    NameTable& table = name_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.names.find(name);
    if (it == table.names.end()) it = table.names.emplace(name).first;
    recent[slot] = &*it;
    return &*it;
}

std::ostream& operator<<(std::ostream& out, const NodeType& type) { return out << type.str(); }

// --- nodes --------------------------------------------------------------

ASTNode::ASTNode(std::string_view node_type_, std::optional<SourceLocation> location_)
    : node_type(node_type_), location(std::move(location_)) {}

ASTNode::~ASTNode() {
    for (ActiveWalk* w = tl_walks; w; w = w->prev) w->scrub(this);
    // Destroy the subtree from a work list: each node's children are moved
    // out before it is deleted, so deleting never nests.
    if (!children_ || children_->empty()) return;
    std::vector<NodePtr> work = std::move(*children_);
    children_.reset();
    while (!work.empty()) {
        NodePtr n = std::move(work.back());
        work.pop_back();
        if (!n) continue;
        if (n->children_) {
            for (auto& c : *n->children_) work.push_back(std::move(c));
            n->children_.reset();
        }
        // The node's own list is already gone, so its destructor scrubs the walks and returns
        // early instead of descending.
        n.reset();
    }
}

// A static list, so that the reference handed out stays valid after the call.
const std::vector<NodePtr>& ASTNode::no_children() {
    static const std::vector<NodePtr> none;
    return none;
}

// --- context ----------------------------------------------------------

void ASTNode::set_division_context(std::optional<std::string> division_name,
                                   std::optional<std::string> section_name) {
    // An empty name counts as not set: the lookups below pass over it and go on to the parent.
    Rare& r = rare();
    r.division_name = std::move(division_name);
    r.section_name = std::move(section_name);
}

void ASTNode::set_own_division_name(std::string name) { rare().own_division_name = std::move(name); }

// Climbs towards the root and takes the nearest name; at each node its own division name comes
// before the context set on it. Gives nullopt when the root is passed without one.
std::optional<std::string> ASTNode::division_name() const {
    const ASTNode* n = this;
    while (true) {
        if (const Rare* r = n->rare_.get()) {
            // Unlike the context name below, this one counts even when it is an empty string.
            if (r->own_division_name) return r->own_division_name;
            if (r->division_name && !r->division_name->empty()) return r->division_name;
        }
        const ASTNode* p = n->parent_;
        if (!p) return std::nullopt;
        // A parent with this flag set is asked through its own division_name() instead of having
        // its fields read by this loop.
        if (p->overrides_context_) return p->division_name();
        n = p;
    }
}

// The same climb as division_name, but a node's own section name sits outside Rare, so it is
// tested even for a node without that block.
std::optional<std::string> ASTNode::section_name() const {
    const ASTNode* n = this;
    while (true) {
        if (n->own_section_name_) return n->own_section_name_;
        if (const Rare* r = n->rare_.get(); r && r->section_name && !r->section_name->empty())
            return r->section_name;
        const ASTNode* p = n->parent_;
        if (!p) return std::nullopt;
        if (p->overrides_context_) return p->section_name();
        n = p;
    }
}

// Both keys are present in the result, with null for a name that was not found.
Json ASTNode::get_division_context() const {
    Json d = Json::object();
    auto div = division_name();
    auto sec = section_name();
    d["division"] = div ? Json(*div) : Json(nullptr);
    d["section"] = sec ? Json(*sec) : Json(nullptr);
    return d;
}

// --- metadata ---------------------------------------------------------

void ASTNode::make_metadata() {
    Rare& r = rare();
    r.metadata = Json::object();
    r.metadata_made = true;
}

const Json& ASTNode::empty_metadata() {
    static const Json empty = Json::object();
    return empty;
}

void ASTNode::set_metadata(const std::string& key, Json value) { metadata()[key] = std::move(value); }

// The default stands in only for an absent key; a key stored with null gives null.
Json ASTNode::get_metadata(const std::string& key, Json def) const {
    const Json& m = metadata();
    auto it = m.find(key);
    if (it == m.end()) return def;
    return *it;
}

bool ASTNode::has_metadata(const std::string& key) const { return metadata().contains(key); }

// --- links ------------------------------------------------------------

void ASTNode::check_new_child(const ASTNode* child) const {
    if (!child) throw platform::ValueError("cannot add a null child");
    // Climbs from the new parent to the root. If the child is met on the way, linking it would
    // close a cycle, and loops that follow parent_ would not end.
    for (const ASTNode* n = this; n; n = n->parent_)
        if (n == child) throw platform::ValueError("cannot add a node to itself or to one of its descendants");
}

// Expects a non-null child that has passed check_new_child; it tests neither itself.
void ASTNode::attach(NodePtr child) {
    child->parent_ = this;
    own_children().push_back(std::move(child));
    _invalidate_type_cache();
}

ASTNode* ASTNode::add_child(NodePtr&& child) {
    if (!child) throw platform::ValueError("cannot add a null child");
    if (child->parent_) {
        // The old parent owns it: the handle given here is not an owner.
        ASTNode* raw = child.release();
        return adopt(raw);
    }
    // Checked before the handle is moved from, so after a throw the caller still owns the node.
    check_new_child(child.get());
    ASTNode* raw = child.get();
    attach(std::move(child));
    return raw;
}

// Places the new node ahead of before, which is matched by address among the direct children. If
// before is null or not found, the node goes at the end. A node that has a parent is refused here,
// where add_child would move it.
ASTNode* ASTNode::insert_child(NodePtr&& child, const ASTNode* before) {
    if (!child) throw platform::ValueError("cannot add a null child");
    if (child->parent_) throw platform::ValueError("cannot insert a node that has a parent");
    check_new_child(child.get());
    ASTNode* raw = child.get();
    std::vector<NodePtr>& kids = own_children();
    std::size_t at = 0;
    while (at < kids.size() && kids[at].get() != before) ++at;
    child->parent_ = this;
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
    _invalidate_type_cache();
    return raw;
}

// Moves a node from its present parent to the end of this one's children; for a child already here
// that means a move to the last place. The check comes before the removal, so a refused move
// leaves the old tree as it was.
ASTNode* ASTNode::adopt(ASTNode* child) {
    if (!child) throw platform::ValueError("cannot add a null child");
    if (!child->parent_) throw platform::ValueError("cannot adopt a node that has no parent");
    check_new_child(child);
    NodePtr owned = child->parent_->remove_child(child);
    attach(std::move(owned));
    return child;
}

// Hands ownership to the caller: dropping the result destroys the whole subtree. Returns nullptr
// if the node is not a direct child.
NodePtr ASTNode::remove_child(const ASTNode* child) {
    if (!children_) return nullptr;
    std::vector<NodePtr>& kids = *children_;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kids[i].get() != child) continue;
        NodePtr owned = std::move(kids[i]);
        kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(i));
        owned->parent_ = nullptr;
        // Only this node and its ancestors are affected; lists cached in the removed node cover
        // its own subtree, which has not changed.
        _invalidate_type_cache();
        return owned;
    }
    return nullptr;
}

ASTNode* ASTNode::get_child_at(std::ptrdiff_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= child_count()) return nullptr;
    return (*children_)[static_cast<std::size_t>(index)].get();
}

// A cached list covers a whole subtree, so a change at one node outdates the caches of all its
// ancestors too.
void ASTNode::_invalidate_type_cache() {
    for (ASTNode* n = this; n; n = n->parent_)
        if (n->rare_) n->rare_->type_cache.reset();
}

// --- walks ------------------------------------------------------------

bool ASTNode::walk_children(NodeList&) const { return false; }

namespace {

struct DepthFirstWalk final : ActiveWalk {
    // One entered node and the position of its next child. A live frame reads the node's current
    // child list; any other reads its own range of snaps.
    struct Frame {
        ASTNode* node;
        std::size_t index;
        std::size_t snap_begin;  // into snaps, when !live
        std::size_t snap_size;
        bool live;
    };
    std::vector<Frame> frames;
    NodeList snaps;
    ASTNode* current = nullptr;

    // Nulls the entries instead of erasing them, since frames hold indexes into snaps that must
    // not shift.
    void scrub(const ASTNode* dead) override {
        if (current == dead) current = nullptr;
        for (auto& f : frames)
            if (f.node == dead) f.node = nullptr;
        for (auto& s : snaps)
            if (s == dead) s = nullptr;
    }
};

struct BreadthFirstWalk final : ActiveWalk {
    NodeList queue;
    ASTNode* current = nullptr;

    void scrub(const ASTNode* dead) override {
        if (current == dead) current = nullptr;
        for (auto& q : queue)
            if (q == dead) q = nullptr;
    }
};

}  // namespace

// Visits a node before its children. A visitor that returns false ends the whole walk, not just
// that branch.
void ASTNode::traverse_depth_first(const std::function<bool(ASTNode&)>& visit) {
    DepthFirstWalk w;
    // Declared after w, so it is destroyed first and the list never points to a dead walk.
    WalkRegistration reg(&w);
    NodeList custom;
    auto enter = [&](ASTNode* n) -> bool {
        w.current = n;
        if (!visit(*n)) return false;
        if (!w.current) return true;  // destroyed by the visitor
        custom.clear();
        // A node type may supply its own sequence here. It is copied into snaps because custom is
        // cleared and reused for the next node entered.
        if (n->walk_children(custom)) {
            const std::size_t begin = w.snaps.size();
            w.snaps.insert(w.snaps.end(), custom.begin(), custom.end());
            w.frames.push_back({n, 0, begin, custom.size(), false});
        } else {
            w.frames.push_back({n, 0, 0, 0, true});
        }
        w.current = nullptr;
        return true;
    };
    if (!enter(this)) return;
    while (!w.frames.empty()) {
        DepthFirstWalk::Frame& f = w.frames.back();
        ASTNode* next = nullptr;
        bool done = false;
        if (!f.node) {
            done = true;
        } else if (f.live) {
            // The count is read again on each turn, so children appended during the walk are still
            // reached.
            if (f.index < f.node->child_count())
                next = (*f.node->children_)[f.index++].get();
            else
                done = true;
        } else {
            if (f.index < f.snap_size)
                next = w.snaps[f.snap_begin + f.index++];
            else
                done = true;
        }
        if (done) {
            // The ranges in snaps stack up in step with the frames, and deeper ones are already
            // cut off, so this drops just the range of the finished frame.
            if (!f.live) w.snaps.resize(f.snap_begin);
            w.frames.pop_back();
            continue;
        }
        if (!next) continue;
        // Entering pushes a frame and may reallocate the vector, so f must not be used after this
        // call.
        if (!enter(next)) return;
    }
}

// Goes level by level over children() and does not consult walk_children. With A and B under R,
// and C under A, the order is R, A, B, C, where depth first gives R, A, C, B.
void ASTNode::traverse_breadth_first(const std::function<bool(ASTNode&)>& visit) {
    BreadthFirstWalk w;
    WalkRegistration reg(&w);
    w.queue.push_back(this);
    // Visited entries stay in the queue and destroyed nodes become null, so head remains a valid
    // position while the queue grows.
    for (std::size_t head = 0; head < w.queue.size(); ++head) {
        ASTNode* n = w.queue[head];
        if (!n) continue;
        w.current = n;
        if (!visit(*n)) return;
        if (!w.current) continue;
        w.current = nullptr;
        // Queued after the visit, so changes the visitor makes to this node's children are taken
        // into account.
        for (const auto& c : n->children()) w.queue.push_back(c.get());
    }
}

NodeList ASTNode::depth_first_nodes() {
    NodeList out;
    traverse_depth_first([&](ASTNode& n) {
        out.push_back(&n);
        return true;
    });
    return out;
}

NodeList ASTNode::breadth_first_nodes() {
    NodeList out;
    traverse_breadth_first([&](ASTNode& n) {
        out.push_back(&n);
        return true;
    });
    return out;
}

// --- type queries -----------------------------------------------------

bool ASTNode::_matches_type(std::string_view type) const {
    return node_type == type || class_name() == type;
}

// Tests this node itself first; returning false from the visitor stops the walk at the first
// match.
ASTNode* ASTNode::find_first_by_type(std::string_view type) {
    ASTNode* found = nullptr;
    traverse_depth_first([&](ASTNode& n) {
        if (n._matches_type(type)) {
            found = &n;
            return false;
        }
        return true;
    });
    return found;
}

// Repeated calls share one list until a child is linked or unlinked in this subtree. A caller that
// keeps the list still holds it after the cache is dropped, but it is not updated.
NodeListPtr ASTNode::find_all_by_type(const std::string& type) {
    if (rare_ && rare_->type_cache) {
        auto it = rare_->type_cache->find(type);
        if (it != rare_->type_cache->end()) return it->second;
    }
    auto list = std::make_shared<NodeList>();
    traverse_depth_first([&](ASTNode& n) {
        if (n._matches_type(type)) list->push_back(&n);
        return true;
    });
    auto& cache = rare().type_cache;
    if (!cache) cache = std::make_unique<std::map<std::string, NodeListPtr, std::less<>>>();
    NodeListPtr shared = std::move(list);
    (*cache)[type] = shared;
    return shared;
}

// Looks at direct children and compares node_type only, whereas the two searches above also accept
// a class name.
NodeList ASTNode::get_children_by_type(std::string_view type) const {
    NodeList out;
    for (const auto& c : children())
        if (c->node_type == type) out.push_back(c.get());
    return out;
}

ASTNode* ASTNode::get_root() {
    ASTNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Collected from this node upwards, then reversed: the root comes first and this node last.
NodeList ASTNode::get_path_from_root() {
    NodeList path;
    for (ASTNode* n = this; n; n = n->parent_) path.push_back(n);
    return NodeList(path.rbegin(), path.rend());
}

// --- fields by name -----------------------------------------------------

FieldInfo FieldInfo::of_json(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return none();
        // A boolean answers to both names because in Python bool is a subclass of int.
        case Json::value_t::boolean: return of({"bool", "int"});
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return of({"int"});
        case Json::value_t::number_float: return of({"float"});
        case Json::value_t::string: return of({"str"});
        case Json::value_t::array: return of({"list"});
        case Json::value_t::object: return of({"dict"});
        default: return of({"object"});
    }
}

bool FieldInfo::is_instance_of(std::string_view cls) const {
    // A none value has no class list to search, so the two names it answers to are tested here.
    if (is_none) return cls == "NoneType" || cls == "object";
    if (cls == "object") return true;
    for (const auto& c : classes)
        if (c == cls) return true;
    return false;
}

// Three outcomes: the classes of the value, FieldInfo::none() for a known field that has no value,
// and nullopt for a name not known here.
std::optional<FieldInfo> ASTNode::field_info(std::string_view name) const {
    auto text_or_none = [](const std::optional<std::string>& v) {
        return v ? FieldInfo::of({"str"}) : FieldInfo::none();
    };
    if (name == "node_type") return FieldInfo::of({"str"});
    if (name == "location") return location ? FieldInfo::of({"SourceLocation"}) : FieldInfo::none();
    if (name == "parent") return parent_ ? FieldInfo::of({parent_->class_name(), "ASTNode"}) : FieldInfo::none();
    if (name == "children") return FieldInfo::of({"list"});
    if (name == "metadata") return FieldInfo::of({"dict"});
    if (name == "division_name") return text_or_none(division_name());
    if (name == "section_name") return text_or_none(section_name());
    return std::nullopt;
}

// --- documents and text forms -------------------------------------------

Json ASTNode::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

// This default and to_dict are written in terms of each other, so a node class has to supply one
// of them or the calls would not end.
void ASTNode::write_dict(platform::JsonSink& out) const { out.value(to_dict()); }

std::string ASTNode::to_json(std::optional<int> indent) const {
    std::string text;
    platform::JsonTextSink sink(text, indent);
    write_dict(sink);
    return text;
}

std::optional<bool> ASTNode::equals_node(const ASTNode&) const { return std::nullopt; }

// Compares two trees pair by pair from a work list. By default node type, number of children and
// their order count; location and metadata are not looked at here.
bool ASTNode::equals(const ASTNode* other) const {
    if (!other) return false;
    std::vector<std::pair<const ASTNode*, const ASTNode*>> work{{this, other}};
    while (!work.empty()) {
        auto [a, b] = work.back();
        work.pop_back();
        // A node type that decides for itself settles its whole subtree: on true the children are
        // not compared. With nullopt the general comparison below applies.
        if (auto decided = a->equals_node(*b)) {
            if (!*decided) return false;
            continue;
        }
        if (a->node_type != b->node_type) return false;
        const std::vector<NodePtr>& a_kids = a->children();
        const std::vector<NodePtr>& b_kids = b->children();
        if (a_kids.size() != b_kids.size()) return false;
        // Pushed in reverse, so the first pair of children is popped and compared first.
        for (std::size_t i = a_kids.size(); i-- > 0;) work.emplace_back(a_kids[i].get(), b_kids[i].get());
    }
    return true;
}

std::string ASTNode::str() const {
    return node_type + " at " + (location ? location->str() : std::string("None"));
}

std::string ASTNode::repr() const {
    return class_name() + "(type=" + node_type + ", location=" + (location ? location->str() : std::string("None")) +
           ", children=" + std::to_string(child_count()) + ")";
}

// Built from the address, so it tells apart nodes that exist at the same time but differs from run
// to run.
std::string node_id(const ASTNode& node) {
    return node.class_name() + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(&node));
}

// --- validation -------------------------------------------------------

Json ValidationResult::to_dict() const {
    Json d = Json::object();
    d["is_valid"] = is_valid();
    d["errors"] = errors;
    d["warnings"] = warnings;
    return d;
}

ValidationResult ASTValidator::validate(const ASTNode& node) {
    ValidationResult result;
    _validate_node(node, result);
    return result;
}

// Does two jobs. The outermost call finds pending_ null and runs the loop; calls made from that
// loop find it set, queue their children and return, so the depth of calls stays constant.
void ASTValidator::_validate_node(const ASTNode& node, ValidationResult& result) {
    if (node.node_type.empty()) result.add_error("Node missing node_type: " + node_id(node));
    if (!node.location) result.add_error("Node missing location: " + node_id(node));
    const auto& kids = node.children();
    if (pending_) {
        for (std::size_t i = kids.size(); i-- > 0;) pending_->push_back(kids[i].get());
        return;
    }
    std::vector<const ASTNode*> work;
    for (std::size_t i = kids.size(); i-- > 0;) work.push_back(kids[i].get());
    // Clears pending_ on the way out, also after an exception; otherwise the next validation would
    // push into a list that no longer exists.
    struct Reset {
        std::vector<const ASTNode*>*& slot;
        ~Reset() { slot = nullptr; }
    } reset{pending_};
    pending_ = &work;
    // Children were pushed last to first, so nodes are checked in document order: with A and B
    // waiting, A is popped first and its children are handled before B.
    while (!work.empty()) {
        const ASTNode* n = work.back();
        work.pop_back();
        _validate_node(*n, result);
    }
}

}  // namespace trellan::models
