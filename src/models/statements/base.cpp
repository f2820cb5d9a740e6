#include "models/statements/base.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/errors.h"

namespace trellan::models::statements {

namespace {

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

thread_local int t_depth = 0;
// Documents built ahead of their parents by the bottom-up builder.
thread_local std::unordered_map<const ASTNode*, Json>* t_ready = nullptr;

struct DepthGuard {
    int saved;
    explicit DepthGuard(int depth) : saved(t_depth) { t_depth = depth; }
    ~DepthGuard() { t_depth = saved; }
};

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
    auto* saved = t_ready;
    t_ready = &ready;
    struct Restore {
        std::unordered_map<const ASTNode*, Json>* saved;
        ~Restore() { t_ready = saved; }
    } restore{saved};
    DepthGuard guard(kDirectDepth);
    // Every node comes after its parts in `order`, so walking it backwards
    // builds parts first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Json doc = (*it)->to_dict();
        ready.emplace(*it, std::move(doc));
    }
    auto found = ready.find(&root);
    return found != ready.end() ? std::move(found->second) : root.to_dict();
}

}  // namespace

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

std::optional<Clause> clause_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kClauseCount; ++i)
        if (kClauseNames[i] == name) return static_cast<Clause>(i);
    return std::nullopt;
}

Json nested_document(const ASTNode& node) {
    if (t_ready) {
        auto it = t_ready->find(&node);
        if (it != t_ready->end()) {
            // Each node is embedded once; a second request rebuilds it.
            Json doc = std::move(it->second);
            t_ready->erase(it);
            return doc;
        }
    }
    if (t_depth < kDirectDepth) {
        DepthGuard guard(t_depth + 1);
        return node.to_dict();
    }
    return build_bottom_up(node);
}

std::string unquoted(const std::string& text) {
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

void reserve_keys(Json& object, std::size_t extra) {
    if (!object.is_object()) return;
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(members.size() + extra);
}

void merge_into(Json& target, Json&& part) {
    if (!part.is_object()) return;
    reserve_keys(target, part.size());
    for (auto it = part.begin(); it != part.end(); ++it) target[it.key()] = std::move(it.value());
}

// ---------------------------------------------------------------------------
// CobolStatement

CobolStatement::CobolStatement(std::string statement_type_, Location location_)
    : ASTNode("Statement", std::move(location_)), statement_type(std::move(statement_type_)) {}

CobolStatement::~CobolStatement() = default;

std::string CobolStatement::class_name() const { return "CobolStatement"; }

void CobolStatement::_add_unique_operand(const std::string& value, bool front) {
    auto it = std::find(operands.begin(), operands.end(), value);
    if (it == operands.end()) {
        if (front)
            operands.insert(operands.begin(), value);
        else
            operands.push_back(value);
        return;
    }
    if (front && it != operands.begin()) std::rotate(operands.begin(), it, it + 1);
}

void CobolStatement::_set_clause(Clause c, std::optional<OwnedNodes> nodes) {
    ClauseSlot& slot = clauses_[static_cast<std::size_t>(c)];
    slot.nodes.clear();
    slot.set = nodes.has_value();
    if (!nodes) return;
    slot.nodes.reserve(nodes->size());
    for (auto& n : *nodes) {
        if (!n) continue;
        slot.nodes.push_back(add_child(std::move(n)));
    }
}

void CobolStatement::_set_clause(std::string_view name, std::optional<OwnedNodes> nodes) {
    auto c = clause_from_name(name);
    if (!c) throw platform::ValueError("unknown clause name: " + std::string(name));
    _set_clause(*c, std::move(nodes));
}

void CobolStatement::_adopt_clause(Clause c, std::optional<NodeList> nodes) {
    if (nodes) {
        for (ASTNode* n : *nodes)
            if (n && !n->parent())
                throw platform::ValueError("a clause node without a parent cannot be adopted");
    }
    ClauseSlot& slot = clauses_[static_cast<std::size_t>(c)];
    slot.nodes.clear();
    slot.set = nodes.has_value();
    if (!nodes) return;
    for (ASTNode* n : *nodes) {
        if (!n) continue;
        slot.nodes.push_back(adopt(n));
    }
}

ASTNode* CobolStatement::_append_to_clause(Clause c, NodePtr node) {
    ClauseSlot& slot = clauses_[static_cast<std::size_t>(c)];
    slot.set = true;
    if (!node) return nullptr;
    ASTNode* raw = add_child(std::move(node));
    slot.nodes.push_back(raw);
    return raw;
}

bool CobolStatement::has_clause(Clause c) const {
    return clauses_[static_cast<std::size_t>(c)].set;
}

NodeList CobolStatement::clause(Clause c) const {
    return _live_children(clauses_[static_cast<std::size_t>(c)].nodes);
}

NodeList CobolStatement::_live_children(const std::vector<ASTNode*>& entries) const {
    NodeList out;
    if (entries.empty()) return out;
    out.reserve(entries.size());
    // Entries are normally children in the same relative order, so one
    // forward scan with a wrap-around fallback finds each of them. Only the
    // stored addresses are compared; a stale entry is never dereferenced.
    const auto& kids = children();
    const std::size_t n = kids.size();
    std::size_t pos = 0;
    for (ASTNode* entry : entries) {
        if (n == 0) break;
        if (pos >= n) pos = 0;
        if (kids[pos].get() == entry) {
            out.push_back(entry);
            ++pos;
            continue;
        }
        for (std::size_t step = 1; step < n; ++step) {
            std::size_t i = pos + step < n ? pos + step : pos + step - n;
            if (kids[i].get() == entry) {
                out.push_back(entry);
                pos = i + 1;
                break;
            }
        }
    }
    return out;
}

NodeList CobolStatement::clause(std::string_view name) const {
    auto c = clause_from_name(name);
    return c ? clause(*c) : NodeList{};
}

StatementList CobolStatement::clause_statements(Clause c) const {
    StatementList out;
    for (ASTNode* n : clause(c))
        if (auto* s = dynamic_cast<CobolStatement*>(n)) out.push_back(s);
    return out;
}

Json CobolStatement::_serialize_clauses(std::initializer_list<Clause> names, bool omit_empty) const {
    Json out = Json::object();
    reserve_keys(out, names.size());
    for (Clause c : names) {
        NodeList nodes = clause(c);
        if (omit_empty && nodes.empty()) continue;
        Json list = Json::array();
        for (ASTNode* n : nodes) list.push_back(nested_document(*n));
        out[std::string(clause_name(c))] = std::move(list);
    }
    return out;
}

Json CobolStatement::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 5);
    d["node_type"] = node_type;
    d["statement_type"] = statement_type;
    d["location"] = location ? location->to_dict() : Json(nullptr);
    d["operands"] = operands;
    if (!metadata().empty()) d["metadata"] = metadata();
    return d;
}

// ---------------------------------------------------------------------------
// Expressions

const std::string* operand_text(const ExprOperand& cell) {
    return std::get_if<std::string>(&cell);
}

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
        for (auto& sub : node->owned_) pending.push_back(std::move(sub));
        node->owned_.clear();
        node.reset();
    }
}

std::string CobolExpression::class_name() const { return "CobolExpression"; }

ExprOperand CobolExpression::own(ExprValue value) {
    if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
    if (auto* p = std::get_if<std::unique_ptr<CobolExpression>>(&value)) {
        if (!*p) return std::monostate{};
        if (p->get() == this) throw platform::ValueError("an expression cannot be its own operand");
        const CobolExpression* raw = p->get();
        owned_.push_back(std::move(*p));
        return raw;
    }
    return std::monostate{};
}

void CobolExpression::release(const ExprOperand& old) {
    const CobolExpression* node = operand_node(old);
    if (!node) return;
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [&](const auto& p) { return p.get() == node; });
    if (it != owned_.end()) owned_.erase(it);
}

void CobolExpression::set_condition_tree(std::unique_ptr<CobolExpression> tree) {
    ExprOperand old = condition_tree_;
    ExprOperand cell = own(std::move(tree));
    release(old);
    condition_tree_ = operand_node(cell);
}

Json CobolExpression::operand_document(const ExprOperand& cell) {
    if (auto* s = operand_text(cell)) return *s;
    if (auto* n = operand_node(cell)) return nested_document(*n);
    return nullptr;
}

void CobolExpression::operand_part(const ExprOperand& cell, std::vector<const ASTNode*>& out) {
    if (auto* n = operand_node(cell)) out.push_back(n);
}

Json CobolExpression::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 6);
    d["node_type"] = node_type;
    d["expression_type"] = expression_type;
    d["location"] = location ? location->to_dict() : Json(nullptr);
    d["operands"] = operands;
    if (!metadata().empty()) d["metadata"] = metadata();
    if (condition_tree_) d["condition_tree"] = nested_document(*condition_tree_);
    return d;
}

void CobolExpression::document_parts(std::vector<const ASTNode*>& out) const {
    if (condition_tree_) out.push_back(condition_tree_);
}

// LogicalExpression ----------------------------------------------------------

LogicalExpression::LogicalExpression(std::string op_, Location location_)
    : CobolExpression("LOGICAL", std::move(location_)), op(std::move(op_)) {}

std::string LogicalExpression::class_name() const { return "LogicalExpression"; }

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

Json LogicalExpression::to_dict() const {
    Json d = CobolExpression::to_dict();
    reserve_keys(d, 3);
    d["operator"] = op;
    d["left_condition"] = left_ ? nested_document(*left_) : Json(nullptr);
    d["right_condition"] = right_ ? nested_document(*right_) : Json(nullptr);
    return d;
}

void LogicalExpression::document_parts(std::vector<const ASTNode*>& out) const {
    CobolExpression::document_parts(out);
    if (left_) out.push_back(left_);
    if (right_) out.push_back(right_);
}

// ConditionalExpression ------------------------------------------------------

ConditionalExpression::ConditionalExpression(std::string op_, Location location_)
    : CobolExpression("COMPARISON", std::move(location_)), op(std::move(op_)) {}

std::string ConditionalExpression::class_name() const { return "ConditionalExpression"; }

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

Json ConditionalExpression::to_dict() const {
    Json d = CobolExpression::to_dict();
    reserve_keys(d, 3);
    d["operator"] = op;
    d["left_operand"] = operand_document(left_);
    d["right_operand"] = operand_document(right_);
    return d;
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

Json ArithmeticExpression::to_dict() const {
    Json d = CobolExpression::to_dict();
    reserve_keys(d, 3);
    d["operator"] = op;
    d["left_operand"] = operand_document(left_);
    d["right_operand"] = operand_document(right_);
    return d;
}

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

void FunctionCall::add_argument(ExprValue argument) {
    arguments_.push_back(own(std::move(argument)));
}

Json FunctionCall::to_dict() const {
    Json d = CobolExpression::to_dict();
    reserve_keys(d, 2);
    d["function_name"] = function_name;
    Json args = Json::array();
    for (const auto& a : arguments_) args.push_back(operand_document(a));
    d["arguments"] = std::move(args);
    return d;
}

void FunctionCall::document_parts(std::vector<const ASTNode*>& out) const {
    CobolExpression::document_parts(out);
    for (const auto& a : arguments_) operand_part(a, out);
}

}  // namespace trellan::models::statements
