/*
 * Implements statement and expression nodes: how they hold their sub-nodes and how a tree of them
 * becomes JSON. Clause bodies are owned as children of the statement, while the clause store keeps
 * raw pointers that are matched against the current children before use. Expressions own their
 * sub-expressions in owned_ and refer to them by raw pointer from their operand cells. Output runs
 * through write_members, which hands nested nodes to write_nested_document. That recurses up to
 * kDirectDepth and then changes to build_bottom_up, with t_depth and t_ready carrying the state
 * between the calls on one thread.
 */
#include "models/statements/base.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/errors.h"

namespace trellan::models::statements {

namespace {

// Indexed by the numeric value of Clause, so the order must follow the enum. The same strings
// serve as JSON keys and as the names clause_from_name accepts.
constexpr std::array<std::string_view, kClauseCount> kClauseNames = {
    "at_end_clause",    "not_at_end_clause", "invalid_key_clause", "not_invalid_key_clause",
    "at_eop_clause",    "not_at_eop_clause", "on_exception",       "not_on_exception",
    "on_overflow",      "not_on_overflow",   "on_size_error",      "not_on_size_error",
    "when_clauses",     "default_when",      "then_statements",    "else_statements",
    "inline_statements",
};

// Nested documents are built by plain recursion up to this depth; deeper
// subtrees are built bottom-up by an explicit loop.
constexpr int kDirectDepth = 48;

// Number of nested documents currently open on this thread; changed only through DepthGuard.
thread_local int t_depth = 0;
// Documents built ahead of their parents by the bottom-up builder.
thread_local std::unordered_map<const ASTNode*, Json>* t_ready = nullptr;

// Puts the former depth back on scope exit, also when building a document throws, so that a failed
// build does not use up depth for later ones.
struct DepthGuard {
    int saved;
    explicit DepthGuard(int depth) : saved(t_depth) { t_depth = depth; }
    ~DepthGuard() { t_depth = saved; }
};

// A node that implements DocumentParts names the nodes its document embeds; for the others the
// children are taken. Entries may be null, which the caller skips.
void parts_of(const ASTNode& node, std::vector<const ASTNode*>& out) {
    if (auto* p = dynamic_cast<const DocumentParts*>(&node)) {
        p->document_parts(out);
        return;
    }
    for (const auto& c : node.children()) out.push_back(c.get());
}

// Builds the documents of `root`'s subtree children-first, so that each
// to_dict() finds its nested documents ready and recurses no deeper.
Json build_bottom_up(const ASTNode& root) {
    // For a root R with parts A and B, where A has a part C, the stack yields R, B, A, C. Read
    // backwards this is C, A, B, R, so C is ready before A needs it.
    std::vector<const ASTNode*> order;
    std::vector<const ASTNode*> stack{&root};
    std::vector<const ASTNode*> parts;
    while (!stack.empty()) {
        const ASTNode* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        parts.clear();
        parts_of(*n, parts);
        for (const ASTNode* p : parts)
            if (p) stack.push_back(p);
    }
    std::unordered_map<const ASTNode*, Json> ready;
    // An outer bottom-up build may be running already, so its map is put back at the end. Restore
    // is declared after `ready` and thus runs before that map is destroyed, which keeps t_ready
    // from pointing at a dead local.
    auto* saved = t_ready;
    t_ready = &ready;
    struct Restore {
        std::unordered_map<const ASTNode*, Json>* saved;
        ~Restore() { t_ready = saved; }
    } restore{saved};
    // With the depth set to the limit, a nested document that is not in the map starts another
    // bottom-up run instead of plain recursion.
    DepthGuard guard(kDirectDepth);
    // Every node comes after its parts in `order`, so walking it backwards
    // builds parts first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Nested documents requested during this call are moved out of `ready` by take_ready, so
        // the map shrinks as parents absorb their parts.
        Json doc = (*it)->to_dict();
        ready.emplace(*it, std::move(doc));
    }
    auto found = ready.find(&root);
    return found != ready.end() ? std::move(found->second) : root.to_dict();
}

}  // namespace

// Lists the clauses in the same order as kClauseNames, so a new clause needs an entry at the same
// place in both.
const std::array<Clause, kClauseCount> kAllClauses = {
    Clause::at_end_clause,     Clause::not_at_end_clause, Clause::invalid_key_clause,
    Clause::not_invalid_key_clause, Clause::at_eop_clause, Clause::not_at_eop_clause,
    Clause::on_exception,      Clause::not_on_exception,  Clause::on_overflow,
    Clause::not_on_overflow,   Clause::on_size_error,     Clause::not_on_size_error,
    Clause::when_clauses,      Clause::default_when,      Clause::then_statements,
    Clause::else_statements,   Clause::inline_statements,
};

std::string_view clause_name(Clause clause) {
    return kClauseNames[static_cast<std::size_t>(clause)];
}

// Compares exactly, including case. For an unknown name the result is nullopt, which the named
// _set_clause turns into an exception and the named clause() into an empty list.
std::optional<Clause> clause_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kClauseCount; ++i)
        if (kClauseNames[i] == name) return static_cast<Clause>(i);
    return std::nullopt;
}

namespace {

// The document built ahead by the bottom-up builder, taken out of the map
// (each node is embedded once; a second request rebuilds it).
std::optional<Json> take_ready(const ASTNode& node) {
    // No map is installed outside a bottom-up build, so ordinary calls leave here at once.
    if (!t_ready) return std::nullopt;
    auto it = t_ready->find(&node);
    if (it == t_ready->end()) return std::nullopt;
    // The document must be moved out before the erase, which destroys the map entry.
    std::optional<Json> doc(std::move(it->second));
    t_ready->erase(it);
    return doc;
}

}  // namespace

Json nested_document(const ASTNode& node) {
    if (t_ready)
        if (std::optional<Json> doc = take_ready(node)) return std::move(*doc);
    // Depths 0 to 47 recurse directly, each raising the depth by one. At 48 the subtree goes to
    // build_bottom_up, which bounds the use of the call stack.
    if (t_depth < kDirectDepth) {
        DepthGuard guard(t_depth + 1);
        return node.to_dict();
    }
    return build_bottom_up(node);
}

// Makes the same choice as nested_document but streams into `out`. Within the depth limit no
// intermediate Json is built for the node here.
void write_nested_document(JsonSink& out, const ASTNode& node) {
    if (t_ready) {
        if (std::optional<Json> doc = take_ready(node)) {
            out.value(std::move(*doc));
            return;
        }
    }
    if (t_depth < kDirectDepth) {
        DepthGuard guard(t_depth + 1);
        node.write_dict(out);
        return;
    }
    // Past the limit the subtree is first built as a whole value and then handed to the sink in
    // one piece.
    out.value(build_bottom_up(node));
}

// Relies on write_dict emitting the node itself. A class whose write_dict falls back to to_dict
// must not implement to_dict with this function, or the two would call each other without end.
Json document_value(const ASTNode& node) {
    platform::JsonBuildSink sink;
    node.write_dict(sink);
    return sink.take();
}

void write_optional(JsonSink& out, std::string_view name, const std::optional<std::int64_t>& value) {
    out.key(name);
    if (value)
        out.integer(*value);
    else
        out.null();
}

namespace {

// A scalar as its event; false for an array or object.
bool write_scalar(JsonSink& out, const Json& v) {
    // Signed and unsigned integers are kept apart, so that a value above the int64 maximum is not
    // forced into a signed type.
    switch (v.type()) {
        case Json::value_t::null: out.null(); return true;
        case Json::value_t::boolean: out.boolean(v.get<bool>()); return true;
        case Json::value_t::number_integer: out.integer(v.get<std::int64_t>()); return true;
        case Json::value_t::number_unsigned: out.unsigned_integer(v.get<std::uint64_t>()); return true;
        case Json::value_t::number_float: out.number(v.get<double>()); return true;
        case Json::value_t::string: out.string(v.get_ref<const std::string&>()); return true;
        default: return false;
    }
}

}  // namespace

void write_metadata(JsonSink& out, const ASTNode& node) {
    const Json& m = node.metadata();
    // Empty metadata leaves out the key altogether instead of writing an empty object.
    if (m.empty()) return;
    out.key("metadata");
    if (m.is_object()) {
        // All values are checked before the first event is sent, because write_scalar emits
        // nothing for a structured or binary value and would leave a key without a value.
        bool flat = true;
        for (const auto& v : m) flat = flat && !v.is_structured() && !v.is_binary();
        if (flat) {
            out.begin_object();
            for (auto it = m.begin(); it != m.end(); ++it) {
                out.key(it.key());
                write_scalar(out, it.value());
            }
            out.end_object();
            return;
        }
    }
    out.value(m);
}

// The key is always written, so a missing node shows up as null and not as an absent key.
void write_node_or_null(JsonSink& out, std::string_view name, const ASTNode* node) {
    out.key(name);
    if (node)
        write_nested_document(out, *node);
    else
        out.null();
}

std::string unquoted(const std::string& text) {
    // The length check keeps a lone quote from counting as both its opening and closing mark. 'AB'
    // becomes AB, while text with two different quote marks at its ends is returned unchanged.
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}


// ---------------------------------------------------------------------------
// CobolStatement

CobolStatement::CobolStatement(std::string statement_type_, Location location_)
    : ASTNode("Statement", std::move(location_)), statement_type(std::move(statement_type_)) {}

CobolStatement::~CobolStatement() = default;

std::string CobolStatement::class_name() const { return "CobolStatement"; }

// With operands A, B, C, adding C again changes nothing, but adding it with `front` gives C, A, B.
// The match is on the exact text.
void CobolStatement::_add_unique_operand(const std::string& value, bool front) {
    auto it = std::find(operands.begin(), operands.end(), value);
    if (it == operands.end()) {
        if (front)
            operands.insert(operands.begin(), value);
        else
            operands.push_back(value);
        return;
    }
    // The rotation moves just the found entry to the front and shifts those before it by one,
    // keeping their order.
    if (front && it != operands.begin()) std::rotate(operands.begin(), it, it + 1);
}

// One entry list per clause that has a value, in the order the clauses were
// first given one (a statement has a few at most, so a scan finds them).
// A clause that has a value is marked in `given`; it has a slot only once
// it gets an entry, so the empty bodies every PERFORM and IF starts with
// cost a bit each, not a vector.
struct CobolStatement::ClauseStore {
    // The pointers may outlive the children they name, so readers go through each_live_child
    // before using them.
    struct Slot {
        Clause clause;
        std::vector<ASTNode*> nodes;  // non-owning; owned as children
    };
    // A clear bit means the clause has no value. A set bit without a slot means it was given but
    // is empty. A slot never exists without its bit, since clause_slot sets both and drop_clause
    // removes both.
    std::uint32_t given = 0;
    std::vector<Slot> slots;

    static std::uint32_t bit(Clause c) { return std::uint32_t{1} << static_cast<std::size_t>(c); }
    // Gives the clause a value with no entries.
    void give_empty(Clause c) {
        given |= bit(c);
        // A slot from an earlier value has to be emptied, because clause_entries would otherwise
        // still return its old entries.
        for (Slot& s : slots)
            if (s.clause == c) s.nodes.clear();
    }
};
static_assert(kClauseCount <= 32, "one bit per clause");

// Stands after the definition of ClauseStore, because the delete needs the complete type to
// destroy the slot vectors.
void CobolStatement::ClauseStoreDeleter::operator()(ClauseStore* store) const noexcept { delete store; }

// Returns nullptr for a clause without a value and a shared empty vector for one given without
// entries. The pointer into a slot holds only until slots are added or dropped.
const std::vector<ASTNode*>* CobolStatement::clause_entries(Clause c) const {
    if (!clauses_ || !(clauses_->given & ClauseStore::bit(c))) return nullptr;
    for (const ClauseStore::Slot& s : clauses_->slots)
        if (s.clause == c) return &s.nodes;
    static const std::vector<ASTNode*> no_entries;
    return &no_entries;
}

// Marks the clause as given even if the caller then stores nothing. The reference is invalidated
// when another clause gets or loses a slot, so it must be used up before that.
std::vector<ASTNode*>& CobolStatement::clause_slot(Clause c) {
    if (!clauses_) clauses_.reset(new ClauseStore());
    clauses_->given |= ClauseStore::bit(c);
    for (ClauseStore::Slot& s : clauses_->slots)
        if (s.clause == c) return s.nodes;
    if (clauses_->slots.empty()) clauses_->slots.reserve(2);  // THEN and ELSE, AT END and NOT AT END
    clauses_->slots.push_back(ClauseStore::Slot{c, {}});
    return clauses_->slots.back().nodes;
}

// Removes only the index entry; the nodes themselves are not detached from the children here.
void CobolStatement::drop_clause(Clause c) {
    if (!clauses_) return;
    clauses_->given &= ~ClauseStore::bit(c);
    auto& slots = clauses_->slots;
    for (auto it = slots.begin(); it != slots.end(); ++it)
        if (it->clause == c) {
            // The erase invalidates the iterator, and a clause has one slot at most, so the search
            // ends here.
            slots.erase(it);
            return;
        }
}

void CobolStatement::_set_clause(Clause c, std::optional<OwnedNodes> nodes) {
    if (!nodes) {
        drop_clause(c);
        return;
    }
    // Handled apart from the filled case so that an empty body costs only its bit and no slot.
    if (nodes->empty()) {
        if (!clauses_) clauses_.reset(new ClauseStore());
        clauses_->give_empty(c);
        return;
    }
    std::vector<ASTNode*>& slot = clause_slot(c);
    slot.clear();
    slot.reserve(nodes->size());
    for (auto& n : *nodes) {
        // Null nodes are skipped. A list made up only of nulls therefore leaves the clause given,
        // with no entries.
        if (!n) continue;
        slot.push_back(add_child(std::move(n)));
    }
}

// Unlike the reading counterpart clause(name), this throws on an unknown name, so a misspelt
// clause is not lost silently.
void CobolStatement::_set_clause(std::string_view name, std::optional<OwnedNodes> nodes) {
    auto c = clause_from_name(name);
    if (!c) throw platform::ValueError("unknown clause name: " + std::string(name));
    _set_clause(*c, std::move(nodes));
}

void CobolStatement::_adopt_clause(Clause c, std::optional<NodeList> nodes) {
    // The parents are checked before anything is changed, so a throw leaves the clause as it was.
    if (nodes) {
        for (ASTNode* n : *nodes)
            if (n && !n->parent())
                throw platform::ValueError("a clause node without a parent cannot be adopted");
    }
    if (!nodes) {
        drop_clause(c);
        return;
    }
    std::vector<ASTNode*>& slot = clause_slot(c);
    // `nodes` is a list of its own, so clearing the slot does not lose entries even when the
    // caller got them from this same clause.
    slot.clear();
    for (ASTNode* n : *nodes) {
        if (!n) continue;
        slot.push_back(adopt(n));
    }
}

ASTNode* CobolStatement::_append_to_clause(Clause c, NodePtr node) {
    // Runs before the null check on purpose of order: appending a null node still marks the clause
    // as given and returns nullptr.
    std::vector<ASTNode*>& slot = clause_slot(c);
    if (!node) return nullptr;
    ASTNode* raw = add_child(std::move(node));
    slot.push_back(raw);
    return raw;
}

// True also for a clause that was given but is empty, which clause() alone cannot tell from an
// absent one.
bool CobolStatement::has_clause(Clause c) const { return clause_entries(c) != nullptr; }

NodeList CobolStatement::clause(Clause c) const {
    const std::vector<ASTNode*>* entries = clause_entries(c);
    return entries ? _live_children(*entries) : NodeList{};
}

namespace {

// Calls `visit` for each entry that is one of `kids`, in entry order.
// Entries are normally children in the same relative order, so one forward
// scan with a wrap-around fallback finds each of them. Only the stored
// addresses are compared; a stale entry is never dereferenced.
template <class Visit>
void each_live_child(const std::vector<NodePtr>& kids, const std::vector<ASTNode*>& entries, Visit&& visit) {
    const std::size_t n = kids.size();
    // With kids A, B, C, D and entries B, D, the scan finds B at 1, goes on from 2 and finds D at
    // 3. Entries in child order thus cost one pass in total.
    std::size_t pos = 0;
    for (ASTNode* entry : entries) {
        // Without children no entry can be live, and kids[pos] below would read out of range.
        if (n == 0) break;
        if (pos >= n) pos = 0;
        if (kids[pos].get() == entry) {
            visit(entry);
            ++pos;
            continue;
        }
        // Visits each of the other children once, wrapping past the end: with n = 4 and pos = 3,
        // step 2 looks at index 1. If nothing matches, the entry is stale and is skipped with pos
        // unchanged.
        for (std::size_t step = 1; step < n; ++step) {
            std::size_t i = pos + step < n ? pos + step : pos + step - n;
            if (kids[i].get() == entry) {
                visit(entry);
                pos = i + 1;
                break;
            }
        }
    }
}

}  // namespace

NodeList CobolStatement::_live_children(const std::vector<ASTNode*>& entries) const {
    NodeList out;
    if (entries.empty()) return out;
    out.reserve(entries.size());
    each_live_child(children(), entries, [&](ASTNode* n) { out.push_back(n); });
    return out;
}

NodeList CobolStatement::clause(std::string_view name) const {
    auto c = clause_from_name(name);
    return c ? clause(*c) : NodeList{};
}

// Entries that are not CobolStatement nodes are left out here, though clause() still returns them.
StatementList CobolStatement::clause_statements(Clause c) const {
    StatementList out;
    for (ASTNode* n : clause(c))
        if (auto* s = dynamic_cast<CobolStatement*>(n)) out.push_back(s);
    return out;
}

// _write_clauses emits only key and value pairs, so the enclosing object has to be opened and
// closed here.
Json CobolStatement::_serialize_clauses(std::initializer_list<Clause> names, bool omit_empty) const {
    platform::JsonBuildSink sink;
    sink.begin_object();
    _write_clauses(sink, names, omit_empty);
    sink.end_object();
    return sink.take();
}

void CobolStatement::_write_clauses(JsonSink& out, std::initializer_list<Clause> names, bool omit_empty) const {
    // A name given twice is written once, at its first place, with the last
    // list: the keys of one object stay distinct.
    for (auto it = names.begin(); it != names.end(); ++it) {
        const Clause c = *it;
        // Looks only at the names before this one: for a, b, a the third is skipped and the keys
        // come out as a, b.
        if (std::find(names.begin(), it, c) != it) continue;
        static const std::vector<ASTNode*> no_entries;
        const std::vector<ASTNode*>* found = clause_entries(c);
        // An absent clause is treated like an empty one, so it is written as an empty array unless
        // omit_empty is set.
        const std::vector<ASTNode*>& entries = found ? *found : no_entries;
        if (omit_empty) {
            // Live children are counted rather than stored entries, since a list of stale entries
            // would also yield an empty array. This must be settled before the key is written.
            bool any = false;
            each_live_child(children(), entries, [&](ASTNode*) { any = true; });
            if (!any) continue;
        }
        out.key(clause_name(c));
        out.begin_array();
        each_live_child(children(), entries, [&](ASTNode* n) { write_nested_document(out, *n); });
        out.end_array();
    }
}

Json CobolStatement::to_dict() const {
    platform::JsonBuildSink sink;
    sink.begin_object();
    write_members(sink);
    sink.end_object();
    return sink.take();
}

void CobolStatement::write_dict(JsonSink& out) const {
    // When the class does not vouch for its write_members, the virtual to_dict decides the
    // content. The arithmetic nodes answer with is_exactly, so a class derived from one of them
    // takes this path unless it overrides the answer.
    if (!writes_own_members()) {
        out.value(to_dict());
        return;
    }
    out.begin_object();
    write_members(out);
    out.end_object();
}

void CobolStatement::write_members(JsonSink& out) const {
    out.member("node_type", node_type.str());
    out.member("statement_type", statement_type.str());
    write_location(out, location);
    out.member("operands", operands);
    write_metadata(out, *this);
}

// ---------------------------------------------------------------------------
// Expressions

const std::string* operand_text(const ExprOperand& cell) {
    return std::get_if<std::string>(&cell);
}

// Gives nullptr for a text cell as well as for an empty one, so callers that must tell them apart
// ask operand_text first.
const CobolExpression* operand_node(const ExprOperand& cell) {
    auto* p = std::get_if<const CobolExpression*>(&cell);
    return p ? *p : nullptr;
}

CobolExpression::CobolExpression(std::string expression_type_, Location location_)
    : ASTNode("Expression", std::move(location_)), expression_type(std::move(expression_type_)) {}

CobolExpression::~CobolExpression() {
    // Sub-expressions are released one level at a time, so a deep tree does
    // not recurse through the destructors.
    std::vector<std::unique_ptr<CobolExpression>> pending = std::move(owned_);
    while (!pending.empty()) {
        std::unique_ptr<CobolExpression> node = std::move(pending.back());
        pending.pop_back();
        if (!node) continue;
        // The sub-expressions are taken out before the node is released, so its destructor finds
        // owned_ empty. Even a chain of 10,000 levels nests only two destructor calls.
        for (auto& sub : node->owned_) pending.push_back(std::move(sub));
        node->owned_.clear();
        node.reset();
    }
}

std::string CobolExpression::class_name() const { return "CobolExpression"; }

// Turns an incoming value into a cell. Text is passed on, a node moves into owned_ and the cell
// keeps its address, and a null node becomes the empty cell.
ExprOperand CobolExpression::own(ExprValue value) {
    if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
    if (auto* p = std::get_if<std::unique_ptr<CobolExpression>>(&value)) {
        if (!*p) return std::monostate{};
        if (p->get() == this) throw platform::ValueError("an expression cannot be its own operand");
        // The address is read before the move, which leaves *p null.
        const CobolExpression* raw = p->get();
        owned_.push_back(std::move(*p));
        return raw;
    }
    return std::monostate{};
}

// Destroys the replaced sub-expression together with its subtree, so pointers obtained from the
// old cell are invalid afterwards. Text and empty cells own nothing and are ignored.
void CobolExpression::release(const ExprOperand& old) {
    const CobolExpression* node = operand_node(old);
    if (!node) return;
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [&](const auto& p) { return p.get() == node; });
    if (it != owned_.end()) owned_.erase(it);
}

void CobolExpression::set_condition_tree(std::unique_ptr<CobolExpression> tree) {
    ExprOperand old = condition_tree_;
    // The new tree is taken over before the old one is released, so an exception from own() leaves
    // the former tree in place. The other setters keep the same order.
    ExprOperand cell = own(std::move(tree));
    release(old);
    // A null tree comes back as the empty cell, which operand_node maps to nullptr, so passing
    // null clears the field.
    condition_tree_ = operand_node(cell);
}

// Writes a value only; inside an object the caller must have written the key already. An empty
// cell becomes null.
void CobolExpression::write_operand(JsonSink& out, const ExprOperand& cell) {
    if (auto* s = operand_text(cell))
        out.string(*s);
    else if (auto* n = operand_node(cell))
        write_nested_document(out, *n);
    else
        out.null();
}

void CobolExpression::operand_part(const ExprOperand& cell, std::vector<const ASTNode*>& out) {
    if (auto* n = operand_node(cell)) out.push_back(n);
}

// Both output forms end in the virtual write_members, so a subclass needs to override only that to
// change them together.
Json CobolExpression::to_dict() const { return document_value(*this); }

void CobolExpression::write_dict(JsonSink& out) const {
    out.begin_object();
    write_members(out);
    out.end_object();
}

void CobolExpression::write_members(JsonSink& out) const {
    out.member("node_type", node_type.str());
    out.member("expression_type", expression_type.str());
    write_location(out, location);
    out.member("operands", operands);
    write_metadata(out, *this);
    // This key is left out when there is no tree, unlike the operand keys of the subclasses, which
    // are written with null.
    if (condition_tree_) {
        out.key("condition_tree");
        write_nested_document(out, *condition_tree_);
    }
}

// Must name the nodes that write_members nests. One left out is still written, but a bottom-up
// build then has to start a further run inside the current one for it.
void CobolExpression::document_parts(std::vector<const ASTNode*>& out) const {
    if (condition_tree_) out.push_back(condition_tree_);
}

// LogicalExpression ----------------------------------------------------------

LogicalExpression::LogicalExpression(std::string op_, Location location_)
    : CobolExpression("LOGICAL", std::move(location_)), op(std::move(op_)) {}

std::string LogicalExpression::class_name() const { return "LogicalExpression"; }

// Takes only a node, so a side of a logical expression is never plain text, in contrast to the
// operands of a comparison.
void LogicalExpression::set_left_condition(std::unique_ptr<CobolExpression> node) {
    ExprOperand old = left_;
    ExprOperand cell = own(std::move(node));
    release(old);
    left_ = operand_node(cell);
}

void LogicalExpression::set_right_condition(std::unique_ptr<CobolExpression> node) {
    ExprOperand old = right_;
    ExprOperand cell = own(std::move(node));
    release(old);
    right_ = operand_node(cell);
}

void LogicalExpression::write_members(JsonSink& out) const {
    CobolExpression::write_members(out);
    out.member("operator", op.str());
    write_node_or_null(out, "left_condition", left_);
    write_node_or_null(out, "right_condition", right_);
}

// The base part comes first because a condition tree may hang on any expression, and write_members
// nests it too.
void LogicalExpression::document_parts(std::vector<const ASTNode*>& out) const {
    CobolExpression::document_parts(out);
    if (left_) out.push_back(left_);
    if (right_) out.push_back(right_);
}

// ConditionalExpression ------------------------------------------------------

ConditionalExpression::ConditionalExpression(std::string op_, Location location_)
    : CobolExpression("COMPARISON", std::move(location_)), op(std::move(op_)) {}

std::string ConditionalExpression::class_name() const { return "ConditionalExpression"; }

// The value may be text or a node. Setting text over a node also frees that node through
// release().
void ConditionalExpression::set_left_operand(ExprValue value) {
    ExprOperand old = left_;
    ExprOperand cell = own(std::move(value));
    release(old);
    left_ = std::move(cell);
}

void ConditionalExpression::set_right_operand(ExprValue value) {
    ExprOperand old = right_;
    ExprOperand cell = own(std::move(value));
    release(old);
    right_ = std::move(cell);
}

void ConditionalExpression::write_members(JsonSink& out) const {
    CobolExpression::write_members(out);
    out.member("operator", op.str());
    out.key("left_operand");
    write_operand(out, left_);
    out.key("right_operand");
    write_operand(out, right_);
}

void ConditionalExpression::document_parts(std::vector<const ASTNode*>& out) const {
    CobolExpression::document_parts(out);
    operand_part(left_, out);
    operand_part(right_, out);
}

// ArithmeticExpression -------------------------------------------------------

ArithmeticExpression::ArithmeticExpression(std::string op_, Location location_)
    : CobolExpression("ARITHMETIC", std::move(location_)), op(std::move(op_)) {}

std::string ArithmeticExpression::class_name() const { return "ArithmeticExpression"; }

// For A + B * C, passing the text A on the left and a node for B * C on the right adds one entry
// to owned_, for the right side only.
void ArithmeticExpression::set_left_operand(ExprValue value) {
    ExprOperand old = left_;
    ExprOperand cell = own(std::move(value));
    release(old);
    left_ = std::move(cell);
}

void ArithmeticExpression::set_right_operand(ExprValue value) {
    ExprOperand old = right_;
    ExprOperand cell = own(std::move(value));
    release(old);
    right_ = std::move(cell);
}

void ArithmeticExpression::write_members(JsonSink& out) const {
    CobolExpression::write_members(out);
    out.member("operator", op.str());
    out.key("left_operand");
    write_operand(out, left_);
    out.key("right_operand");
    write_operand(out, right_);
}

// Text operands add no part, since write_operand emits them directly without a nested document.
void ArithmeticExpression::document_parts(std::vector<const ASTNode*>& out) const {
    CobolExpression::document_parts(out);
    operand_part(left_, out);
    operand_part(right_, out);
}

// FunctionCall ---------------------------------------------------------------

FunctionCall::FunctionCall(std::string function_name_, Location location_)
    : CobolExpression("FUNCTION_CALL", std::move(location_)),
      function_name(std::move(function_name_)) {}

std::string FunctionCall::class_name() const { return "FunctionCall"; }

// Arguments are only appended, so nothing has to be released. A null argument keeps its position
// as an empty cell and is written as null.
void FunctionCall::add_argument(ExprValue argument) {
    arguments_.push_back(own(std::move(argument)));
}

void FunctionCall::write_members(JsonSink& out) const {
    CobolExpression::write_members(out);
    out.member("function_name", function_name);
    out.key("arguments");
    out.begin_array();
    for (const auto& a : arguments_) write_operand(out, a);
    out.end_array();
}

// The order of the parts does not affect the output, because finished documents are looked up by
// node address.
void FunctionCall::document_parts(std::vector<const ASTNode*>& out) const {
    CobolExpression::document_parts(out);
    for (const auto& a : arguments_) operand_part(a, out);
}

}  // namespace trellan::models::statements
