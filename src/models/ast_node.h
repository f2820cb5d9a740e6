// Base of every node of the program tree, the validation record and the
// simple tree validator.
//
// Ownership: a node owns its children (unique_ptr); the parent link is a raw,
// non-owning pointer. children() is read-only: every change goes through
// add_child / remove_child, which drop the type-query caches from the changed
// node up to the root, so no cached result outlives the nodes it lists.
// Walks, serialisation, equality and destruction are iterative, so a tree
// 100,000 levels deep neither overflows the stack nor recurses.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "models/source_location.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::models {

using platform::Json;

class ASTNode;
using NodePtr = std::unique_ptr<ASTNode>;
using NodeList = std::vector<ASTNode*>;
// Result of find_all_by_type: shared and never modified once handed out.
using NodeListPtr = std::shared_ptr<const NodeList>;

// What a field of a node holds, for checks that read fields by name (the
// node factory's): none, or a value whose class names are listed, its own
// class first and then the classes it counts as ("bool" also counts as "int").
struct FieldInfo {
    bool is_none = false;
    std::vector<std::string> classes;

    static FieldInfo none() { return FieldInfo{true, {}}; }
    static FieldInfo of(std::vector<std::string> classes) { return FieldInfo{false, std::move(classes)}; }
    // By JSON kind: "str", "int", "bool", "float", "list", "dict"; null is none.
    static FieldInfo of_json(const Json& value);
    // "NoneType" for none.
    std::string type_name() const { return is_none ? "NoneType" : classes.empty() ? "object" : classes.front(); }
    bool is_instance_of(std::string_view cls) const;
};

// The type name of a node ("Statement", "DataItem"). Names are held once per
// process in a table that is never emptied (the names are the few node types,
// and nodes are made from several threads at once), so a node holds one
// pointer, makes no allocation for its name, and two names are equal when
// their pointers are. Reads like a const std::string.
class NodeType {
public:
    NodeType() : NodeType(std::string_view()) {}
    explicit NodeType(std::string_view name) : name_(intern(name)) {}
    NodeType& operator=(std::string_view name) {
        name_ = intern(name);
        return *this;
    }

    operator const std::string&() const noexcept { return *name_; }
    operator std::string_view() const noexcept { return *name_; }
    const std::string& str() const noexcept { return *name_; }
    std::string_view view() const noexcept { return *name_; }
    const char* c_str() const noexcept { return name_->c_str(); }
    const char* data() const noexcept { return name_->data(); }
    bool empty() const noexcept { return name_->empty(); }
    std::size_t size() const noexcept { return name_->size(); }
    char operator[](std::size_t i) const noexcept { return (*name_)[i]; }
    bool starts_with(std::string_view text) const noexcept { return name_->starts_with(text); }
    std::size_t find(std::string_view text, std::size_t pos = 0) const noexcept { return name_->find(text, pos); }
    std::size_t rfind(std::string_view text, std::size_t pos = std::string::npos) const noexcept {
        return name_->rfind(text, pos);
    }

    friend bool operator==(const NodeType& a, const NodeType& b) noexcept { return a.name_ == b.name_; }
    friend bool operator==(const NodeType& a, std::string_view b) noexcept { return *a.name_ == b; }
    friend std::string operator+(const NodeType& a, std::string_view b) {
        std::string text(*a.name_);
        text += b;
        return text;
    }
    friend std::string operator+(std::string_view a, const NodeType& b) {
        std::string text(a);
        text += *b.name_;
        return text;
    }
    friend std::ostream& operator<<(std::ostream& out, const NodeType& type);

private:
    // The table's copy of `name`, made on first use; thread-safe.
    static const std::string* intern(std::string_view name);
    const std::string* name_;
};

// An optional value held out of line: one pointer in the node, and an
// allocation only once a value is set (for fields most nodes leave unset).
// Reads and assigns like std::optional<T>; a copy copies the value.
template <class T>
class OutOfLine {
public:
    OutOfLine() = default;
    OutOfLine(std::nullopt_t) noexcept {}
    OutOfLine(const OutOfLine& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    OutOfLine(OutOfLine&&) noexcept = default;
    OutOfLine& operator=(const OutOfLine& other) {
        if (this != &other) {
            if (other.value_)
                *this = *other.value_;
            else
                value_.reset();
        }
        return *this;
    }
    OutOfLine& operator=(OutOfLine&&) noexcept = default;
    OutOfLine& operator=(T value) {
        if (value_)
            *value_ = std::move(value);
        else
            value_ = std::make_unique<T>(std::move(value));
        return *this;
    }
    OutOfLine& operator=(std::nullopt_t) noexcept {
        value_.reset();
        return *this;
    }
    OutOfLine& operator=(std::optional<T> value) {
        if (value)
            *this = std::move(*value);
        else
            value_.reset();
        return *this;
    }
    template <class... Args>
    T& emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void reset() noexcept { value_.reset(); }

    bool has_value() const noexcept { return value_ != nullptr; }
    explicit operator bool() const noexcept { return value_ != nullptr; }
    const T& operator*() const noexcept { return *value_; }
    T& operator*() noexcept { return *value_; }
    const T* operator->() const noexcept { return value_.get(); }
    T* operator->() noexcept { return value_.get(); }
    const T& value() const {
        if (!value_) throw std::bad_optional_access();
        return *value_;
    }
    template <class U>
    T value_or(U&& fallback) const {
        return value_ ? *value_ : static_cast<T>(std::forward<U>(fallback));
    }
    operator std::optional<T>() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }

    friend bool operator==(const OutOfLine& a, const OutOfLine& b) {
        return a.has_value() == b.has_value() && (!a.value_ || *a.value_ == *b.value_);
    }
    friend bool operator==(const OutOfLine& a, const std::optional<T>& b) {
        return a.has_value() == b.has_value() && (!a.value_ || *a.value_ == *b);
    }
    friend bool operator==(const OutOfLine& a, std::nullopt_t) noexcept { return !a.value_; }
    // Compared with a value: equal when set to an equal value.
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, OutOfLine> &&
                 !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> &&
                 !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
                 requires(const T& t, const U& u) { t == u; })
    friend bool operator==(const OutOfLine& a, const U& b) {
        return a.value_ && *a.value_ == b;
    }

private:
    std::unique_ptr<T> value_;
};

using OutOfLineText = OutOfLine<std::string>;

class ASTNode {
public:
    ASTNode(std::string_view node_type, std::optional<SourceLocation> location);
    virtual ~ASTNode();  // iterative: deep trees do not recurse
    ASTNode(const ASTNode&) = delete;
    ASTNode& operator=(const ASTNode&) = delete;

    // Name of the most derived class as the system spells it ("CobolParagraph").
    virtual std::string class_name() const = 0;

    // --- fields -----------------------------------------------------------
    NodeType node_type;
    NodeLocation location;

    ASTNode* parent() const { return parent_; }
    const std::vector<NodePtr>& children() const { return children_ ? *children_ : no_children(); }
    std::size_t child_count() const { return children_ ? children_->size() : 0; }

    // --- context ----------------------------------------------------------
    void set_division_context(std::optional<std::string> division_name,
                              std::optional<std::string> section_name = std::nullopt);
    // Own name, else a non-empty stored name, else the parent's answer.
    virtual std::optional<std::string> division_name() const;
    virtual std::optional<std::string> section_name() const;
    // {"division": ..., "section": ...}, null for an absent name.
    Json get_division_context() const;

    // --- metadata ---------------------------------------------------------
    // The live mapping (a JSON object), not a copy. Until a node's mapping
    // is made (by the non-const call), the const call answers with one
    // shared empty mapping: a reference taken from it then does not see the
    // entries added later.
    Json& metadata() {
        if (!rare_ || !rare_->metadata_made) make_metadata();
        return rare_->metadata;
    }
    const Json& metadata() const { return rare_ && rare_->metadata_made ? rare_->metadata : empty_metadata(); }
    void set_metadata(const std::string& key, Json value);
    // The stored value (null stays null); `def` when the key is absent.
    Json get_metadata(const std::string& key, Json def = nullptr) const;
    bool has_metadata(const std::string& key) const;

    // --- links --------------------------------------------------------------
    // Takes ownership and appends at the end; returns the child. Throws
    // platform::ValueError (changing nothing, `child` keeps the node) when
    // `child` is null, this node or one of its ancestors. A node that
    // already has a parent is moved from it, as adopt() does.
    ASTNode* add_child(NodePtr&& child);
    template <class T>
    T* add_child(std::unique_ptr<T>&& child) {
        T* raw = child.get();
        check_new_child(raw);
        NodePtr p(std::move(child));
        add_child(std::move(p));
        return raw;
    }
    // add_child for a node without a parent, put before the child `before`
    // (at the end when `before` is null or no child of this node).
    ASTNode* insert_child(NodePtr&& child, const ASTNode* before);
    // Moves a node that another node (or this one) owns to the end of this
    // node's children. Throws platform::ValueError when `child` has no parent
    // (nobody to take it from) or would make a cycle.
    ASTNode* adopt(ASTNode* child);
    // Detaches `child` and hands it back; null (nothing changed) when it is
    // not one of this node's children.
    NodePtr remove_child(const ASTNode* child);
    // Child at 0-based `index`; null when out of range (negative included).
    ASTNode* get_child_at(std::ptrdiff_t index) const;
    void _invalidate_type_cache();

    // --- traversal and type queries ----------------------------------------
    // Pre-order walk; `visit` returns false to stop the walk. Children are
    // read by position as the walk reaches them, so a child appended during
    // the walk is visited. Uses walk_children() of each node.
    void traverse_depth_first(const std::function<bool(ASTNode&)>& visit);
    // Level-order walk with the same stopping rule; a node's children are
    // copied into the queue when the walk moves past the node.
    void traverse_breadth_first(const std::function<bool(ASTNode&)>& visit);
    // The whole pre-order sequence, this node first.
    NodeList depth_first_nodes();
    NodeList breadth_first_nodes();

    bool _matches_type(std::string_view type) const;
    ASTNode* find_first_by_type(std::string_view type);
    // Cached per node until add_child/remove_child on this node or below.
    NodeListPtr find_all_by_type(const std::string& type);
    // Direct children whose node_type equals `type` (class names not consulted).
    NodeList get_children_by_type(std::string_view type) const;
    ASTNode* get_root();
    NodeList get_path_from_root();

    // Every node of the subtree of class T (derived classes included), pre-order.
    template <class T>
    std::vector<T*> find_all_of() {
        std::vector<T*> out;
        traverse_depth_first([&](ASTNode& n) {
            if (auto* t = dynamic_cast<T*>(&n)) out.push_back(t);
            return true;
        });
        return out;
    }

    // --- fields by name --------------------------------------------------------
    // The field `name` of this node, or nullopt when the node has no such
    // field. The base answers "node_type", "location", "parent", "children",
    // "metadata", "division_name" and "section_name"; a subclass adds its own
    // fields and passes other names on to its base.
    virtual std::optional<FieldInfo> field_info(std::string_view name) const;

    // --- documents and text forms -------------------------------------------
    // The node's document. A class defines one of the two: write_dict
    // describes the document to a sink (the program document is so written
    // straight to text), to_dict builds it; each one's default goes through
    // the other.
    virtual Json to_dict() const;
    virtual void write_dict(platform::JsonSink& out) const;
    virtual std::string to_json(std::optional<int> indent = std::nullopt) const;
    // Node types and children only (iteratively); see equals_node for the hook.
    bool equals(const ASTNode* other) const;
    // "Paragraph at Line 12, Column 8"
    std::string str() const;
    // "CobolParagraph(type=Paragraph, location=Line 12, Column 8, children=3)"
    std::string repr() const;

protected:
    // Hook for a class that decides its own subtree walk: appends the nodes
    // the depth-first walk descends into, in order, and returns true. The
    // default returns false: the walk then reads children() by position as it
    // goes. The list is taken when the walk moves past the node.
    virtual bool walk_children(NodeList& out) const;
    // Hook for a class that supplies its own equality of its subtree: return
    // a value to decide, nullopt to use the structural comparison.
    virtual std::optional<bool> equals_node(const ASTNode& other) const;

    // Set by subclasses whose nodes name their own section (sections and
    // paragraphs); the division's own name is set through
    // set_own_division_name.
    OutOfLineText own_section_name_;
    void set_own_division_name(std::string name);
    // A subclass that overrides division_name() or section_name() sets this
    // in its constructor, so that the context fall-back of its descendants
    // asks it; the fall-back over nodes without overrides is a loop, not a
    // call per level.
    bool overrides_context_ = false;

private:
    ASTNode* parent_ = nullptr;
    // Made with the first child: most nodes are leaves and pay one pointer.
    std::unique_ptr<std::vector<NodePtr>> children_;
    static const std::vector<NodePtr>& no_children();
    std::vector<NodePtr>& own_children() {
        if (!children_) children_ = std::make_unique<std::vector<NodePtr>>();
        return *children_;
    }
    // What few nodes have, made on the first call that sets any of it, so
    // that a node without any of it pays one pointer: the metadata mapping
    // (until made, the const reader sees an empty mapping; most nodes never
    // get an entry), the division and section names given by
    // set_division_context, the division's own name and the type-query
    // cache.
    struct Rare {
        bool metadata_made = false;
        Json metadata;
        std::optional<std::string> division_name;
        std::optional<std::string> section_name;
        std::optional<std::string> own_division_name;
        std::unique_ptr<std::map<std::string, NodeListPtr, std::less<>>> type_cache;
    };
    std::unique_ptr<Rare> rare_;

    Rare& rare() {
        if (!rare_) rare_ = std::make_unique<Rare>();
        return *rare_;
    }
    void make_metadata();
    static const Json& empty_metadata();

    void check_new_child(const ASTNode* child) const;
    void attach(NodePtr child);
};

// "<class name>@<address>", the identity the validator reports.
std::string node_id(const ASTNode& node);

class ValidationResult {
public:
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    bool is_valid() const { return errors.empty(); }
    void add_error(std::string message) { errors.push_back(std::move(message)); }
    void add_warning(std::string message) { warnings.push_back(std::move(message)); }
    // {"is_valid", "errors", "warnings"}
    Json to_dict() const;
};

class ASTValidator {
public:
    virtual ~ASTValidator() = default;
    ValidationResult validate(const ASTNode& node);
    // Checks one node and then its children (pre-order). The base step queues
    // the children on a work list that the outermost call drains, calling
    // _validate_node (the most derived one) for each, so depth costs no stack.
    virtual void _validate_node(const ASTNode& node, ValidationResult& result);

private:
    std::vector<const ASTNode*>* pending_ = nullptr;
};

}  // namespace trellan::models
