// Base of every statement node, the clause store for nested statements, the
// expression nodes, and the bounded-depth builder of nested documents.
//
// Nested statements (IF/ELSE bodies, WHEN bodies, inline PERFORM bodies, the
// AT END / INVALID KEY / ON SIZE ERROR / ON EXCEPTION / ON OVERFLOW phrases)
// are owned as children of their enclosing statement, in source order. A
// clause records which of those children form the clause; reading a clause
// lists only entries that are still children of the statement, so a clause
// never hands out a node that has been moved away or destroyed.
//
// Expression nodes are not children: each owns its sub-expressions through
// its fields, and destroys them iteratively.
//
// Documents are described once, to a sink (write_dict / write_members): a
// text sink gets the text with no intermediate value, and to_dict builds
// the value from the same events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "models/ast_node.h"
#include "models/source_location.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::models::statements {

using models::ASTNode;
using models::NodeType;
using models::NodeList;
using models::NodePtr;
using models::SourceLocation;
using platform::Json;
using platform::JsonSink;

class CobolStatement;
class CobolExpression;
class WhenClause;

using Location = std::optional<SourceLocation>;
// Nodes handed over to become children (a clause, a WHEN body).
using OwnedNodes = std::vector<NodePtr>;
using StatementList = std::vector<CobolStatement*>;

// ---------------------------------------------------------------------------
// Clause names, in the order the statement walk enters them.
enum class Clause : std::size_t {
    at_end_clause,
    not_at_end_clause,
    invalid_key_clause,
    not_invalid_key_clause,
    at_eop_clause,
    not_at_eop_clause,
    on_exception,
    not_on_exception,
    on_overflow,
    not_on_overflow,
    on_size_error,
    not_on_size_error,
    when_clauses,
    default_when,
    then_statements,
    else_statements,
    inline_statements,
};
inline constexpr std::size_t kClauseCount = 17;
// All seventeen, in the order above.
extern const std::array<Clause, kClauseCount> kAllClauses;
// "at_end_clause", "when_clauses", ...
std::string_view clause_name(Clause clause);
// The clause of that exact name; nullopt for any other text.
std::optional<Clause> clause_from_name(std::string_view name);

// ---------------------------------------------------------------------------
// Document of a node nested inside another node's document (a clause entry,
// a WHEN body, an operand expression). Calls node.to_dict() directly while
// the nesting is shallow; past a fixed depth it builds the remaining subtree
// bottom-up without recursion, so arbitrarily deep trees serialise with a
// bounded stack. Every document that embeds a nested node's document goes
// through here (or write_nested_document) instead of calling to_dict() on it.
Json nested_document(const ASTNode& node);
// The same document written to a sink: node.write_dict(out) while the
// nesting is shallow, so nothing is built for an ordinary tree; past the
// fixed depth the remaining subtree is built bottom-up and handed over as
// one value.
void write_nested_document(JsonSink& out, const ASTNode& node);

// The node's document (its write_dict) built as a value, each object made
// with room for exactly its members. For a class that defines write_dict.
Json document_value(const ASTNode& node);

// True when the most derived class of `node` is exactly T.
template <class T>
bool is_exactly(const T& node) {
    return typeid(node) == typeid(T);
}

// Implemented by nodes whose document embeds nodes other than their children
// (expressions embed their operand nodes). Others embed their children.
class DocumentParts {
public:
    virtual ~DocumentParts() = default;
    // Appends the nodes whose documents this node's document embeds.
    virtual void document_parts(std::vector<const ASTNode*>& out) const = 0;
};

// ---------------------------------------------------------------------------
class CobolStatement : public ASTNode {
public:
    // node_type is "Statement" for every statement.
    CobolStatement(std::string statement_type, Location location);
    ~CobolStatement() override;

    // "CobolStatement": the generic node for verbs without a class of their
    // own (statement_type is then the verb).
    std::string class_name() const override;

    // --- fields -----------------------------------------------------------
    // The verb, held once per process like a node type; subclasses may
    // overwrite it.
    NodeType statement_type;
    std::vector<std::string> operands;    // names and literals, in order

    // Appends `value` unless an equal text is present. With `front` the value
    // goes first; a value already present is moved to the front.
    void _add_unique_operand(const std::string& value, bool front = false);

    // --- clause store ------------------------------------------------------
    // Stores the nodes as clause `clause` (nullopt: the clause has no value;
    // an empty list stays an empty list) and makes each a child of this
    // statement, in order. Setting a clause again replaces the list; nodes an
    // earlier call attached stay children.
    void _set_clause(Clause clause, std::optional<OwnedNodes> nodes);
    // By clause name; throws platform::ValueError for a name that is not one
    // of the seventeen (nothing changes then).
    void _set_clause(std::string_view name, std::optional<OwnedNodes> nodes);
    // Same, for nodes another node owns now: each is moved under this
    // statement (taken out of its old parent's children first). Throws
    // platform::ValueError when a node has no parent or would make a cycle.
    void _adopt_clause(Clause clause, std::optional<NodeList> nodes);
    // Appends one node to the clause (creating the clause when it has no
    // value) and makes it a child.
    ASTNode* _append_to_clause(Clause clause, NodePtr node);

    // True once the clause was given a value (an empty list included).
    bool has_clause(Clause clause) const;
    // The clause's nodes that are still children of this statement, in clause
    // order; empty when the clause has no value.
    NodeList clause(Clause clause) const;
    // By name; empty for a name that is not a clause name.
    NodeList clause(std::string_view name) const;
    // The clause's entries that are statements.
    StatementList clause_statements(Clause clause) const;

    // Ordered map name -> [documents of the clause's nodes]. A clause without
    // a value gives [] unless `omit_empty`, which leaves out every clause that
    // is absent or empty.
    Json _serialize_clauses(std::initializer_list<Clause> names, bool omit_empty = false) const;
    // The same members written to a sink (into the object being written).
    void _write_clauses(JsonSink& out, std::initializer_list<Clause> names, bool omit_empty = false) const;

    // --- optional probes (null / empty unless the class has the field) ----
    virtual const CobolExpression* get_expression_tree() const { return nullptr; }
    // The expression as text (COMPUTE).
    virtual const std::string* get_expression() const { return nullptr; }
    // The sending item as text (MOVE).
    virtual const std::string* get_source() const { return nullptr; }
    virtual const std::vector<std::string>* get_display_items() const { return nullptr; }
    virtual const std::vector<std::string>* get_host_variables() const { return nullptr; }
    virtual const std::vector<std::string>* get_null_indicators() const { return nullptr; }

    // --- document ----------------------------------------------------------
    // Base keys in order: "node_type", "statement_type", "location" (its
    // document or null), "operands", then "metadata" only when not empty;
    // then the keys of the class (write_members). A class derived from a
    // statement class that builds its own document with to_dict (and does
    // not write members) is written through its to_dict.
    Json to_dict() const override;
    void write_dict(JsonSink& out) const override;

protected:
    // The members of the document, base keys first. A subclass calls its
    // base's write_members and then writes its own keys (distinct from the
    // base's).
    virtual void write_members(JsonSink& out) const;
    // True when this object's document is the one write_members describes.
    // Every concrete statement class answers for its own exact type
    // (`return is_exactly(*this);`), so that an object of a class derived
    // from it that defines only to_dict is still written through that
    // to_dict (a class that answers for no type is written through
    // to_dict too, which builds the same document, only slower).
    virtual bool writes_own_members() const { return is_exactly(*this); }

    // The entries that are still children of this statement, in entry order.
    // Only addresses are compared; a stale entry is never dereferenced.
    NodeList _live_children(const std::vector<ASTNode*>& entries) const;

private:
    // The clauses that were given a value, made on the first one: most
    // statements have none, and the node stays small for the walks over it.
    struct ClauseStore;
    struct ClauseStoreDeleter {
        void operator()(ClauseStore* store) const noexcept;
    };
    std::unique_ptr<ClauseStore, ClauseStoreDeleter> clauses_;

    // The clause's entries; null while the clause has no value.
    const std::vector<ASTNode*>* clause_entries(Clause clause) const;
    // The clause's entry list, given a value (empty) when it had none.
    std::vector<ASTNode*>& clause_slot(Clause clause);
    // Takes the value away from the clause.
    void drop_clause(Clause clause);
};

// The text without one pair of matching quotes (' or ") around all of it;
// any other text unchanged.
std::string unquoted(const std::string& text);

// Member `name`: the optional integer or null.
void write_optional(JsonSink& out, std::string_view name, const std::optional<std::int64_t>& value);
// Member "metadata" when the node's metadata is not empty. A flat mapping
// (the usual markers) is written member by member.
void write_metadata(JsonSink& out, const ASTNode& node);
using models::write_location;
// Member `name`: the nested document of the node, or null.
void write_node_or_null(JsonSink& out, std::string_view name, const ASTNode* node);
// Member `name`: an array of the records' documents (each record type has
// write_dict(JsonSink&) const).
template <class Records>
void write_records(JsonSink& out, std::string_view name, const Records& records) {
    out.key(name);
    out.begin_array();
    for (const auto& r : records) r.write_dict(out);
    out.end_array();
}
// The built value of a write_dict(JsonSink&) const member of a record type.
template <class T>
Json built_document(const T& record) {
    platform::JsonBuildSink sink;
    record.write_dict(sink);
    return sink.take();
}

// ---------------------------------------------------------------------------
// Expressions

// One operand cell of an expression: none, a text, or a sub-expression the
// expression owns.
using ExprOperand = std::variant<std::monostate, std::string, const CobolExpression*>;
// What a setter takes: none, a text, or a sub-expression to own.
using ExprValue = std::variant<std::monostate, std::string, std::unique_ptr<CobolExpression>>;

// Base of every expression node. node_type "Expression"; a plain one is the
// "OPERAND" wrapper of a lone leaf or the PERFORM UNTIL wrapper ("UNTIL").
class CobolExpression : public ASTNode, public DocumentParts {
public:
    CobolExpression(std::string expression_type, Location location);
    ~CobolExpression() override;  // iterative over owned sub-expressions

    std::string class_name() const override;

    NodeType expression_type;  // held once per process, like the node type
    // Texts; the first entry is the node's text when no structure applies.
    std::vector<std::string> operands;

    // PERFORM UNTIL wrapper: the decomposed condition (none when the
    // condition was not decomposed). Owned.
    const CobolExpression* condition_tree() const { return condition_tree_; }
    void set_condition_tree(std::unique_ptr<CobolExpression> tree);

    // "node_type", "expression_type", "location", "operands", then "metadata"
    // when not empty; a wrapper with a condition tree adds "condition_tree".
    // Subclasses append their keys (write_members).
    Json to_dict() const override;
    void write_dict(JsonSink& out) const override;
    void document_parts(std::vector<const ASTNode*>& out) const override;

protected:
    // The members of the document, base keys first; a subclass calls its
    // base's and then writes its own keys.
    virtual void write_members(JsonSink& out) const;
    // Takes ownership of `value` (when it is a node) and returns the cell.
    ExprOperand own(ExprValue value);
    // Gives up ownership of a node held in a cell being replaced.
    void release(const ExprOperand& old);
    // The cell's document as the next value: its text, the nested document
    // of its node, or null.
    static void write_operand(JsonSink& out, const ExprOperand& cell);
    static void operand_part(const ExprOperand& cell, std::vector<const ASTNode*>& out);

private:
    std::vector<std::unique_ptr<CobolExpression>> owned_;
    const CobolExpression* condition_tree_ = nullptr;
};

// AND / OR of two conditions. expression_type "LOGICAL".
class LogicalExpression : public CobolExpression {
public:
    LogicalExpression(std::string op, Location location);
    std::string class_name() const override;

    NodeType op;  // "AND", "OR"
    const std::string& operator_text() const { return op; }
    const CobolExpression* left_condition() const { return left_; }
    const CobolExpression* right_condition() const { return right_; }
    void set_left_condition(std::unique_ptr<CobolExpression> node);
    void set_right_condition(std::unique_ptr<CobolExpression> node);

    void document_parts(std::vector<const ASTNode*>& out) const override;

protected:
    // base keys, then "operator", "left_condition", "right_condition"
    void write_members(JsonSink& out) const override;

private:
    const CobolExpression* left_ = nullptr;
    const CobolExpression* right_ = nullptr;
};

// A relation, class, sign or condition-name condition. expression_type
// "COMPARISON".
class ConditionalExpression : public CobolExpression {
public:
    ConditionalExpression(std::string op, Location location);
    std::string class_name() const override;

    NodeType op;  // "EQUAL", "NOT_EQUAL", ..., "IS NUMERIC", "IS NOT POSITIVE"
    const std::string& operator_text() const { return op; }
    const ExprOperand& left_operand() const { return left_; }
    const ExprOperand& right_operand() const { return right_; }
    void set_left_operand(ExprValue value);
    void set_right_operand(ExprValue value);

    void document_parts(std::vector<const ASTNode*>& out) const override;

protected:
    // base keys, then "operator", "left_operand", "right_operand"
    void write_members(JsonSink& out) const override;

private:
    ExprOperand left_;
    ExprOperand right_;
};

// "+", "-", "*", "/", "**", or "NEGATE" (right operand only).
// expression_type "ARITHMETIC".
class ArithmeticExpression : public CobolExpression {
public:
    ArithmeticExpression(std::string op, Location location);
    std::string class_name() const override;

    NodeType op;
    const std::string& operator_text() const { return op; }
    const ExprOperand& left_operand() const { return left_; }
    const ExprOperand& right_operand() const { return right_; }
    void set_left_operand(ExprValue value);
    void set_right_operand(ExprValue value);

    void document_parts(std::vector<const ASTNode*>& out) const override;

protected:
    // base keys, then "operator", "left_operand", "right_operand"
    void write_members(JsonSink& out) const override;

private:
    ExprOperand left_;
    ExprOperand right_;
};

// An intrinsic function reference. expression_type "FUNCTION_CALL".
class FunctionCall : public CobolExpression {
public:
    FunctionCall(std::string function_name, Location location);
    std::string class_name() const override;

    std::string function_name;  // as written
    const std::vector<ExprOperand>& arguments() const { return arguments_; }
    void add_argument(ExprValue argument);

    void document_parts(std::vector<const ASTNode*>& out) const override;

protected:
    // base keys, then "function_name", "arguments"
    void write_members(JsonSink& out) const override;

private:
    std::vector<ExprOperand> arguments_;
};

// Text of an operand cell when it holds one; null otherwise.
const std::string* operand_text(const ExprOperand& cell);
// Node of an operand cell when it holds one; null otherwise.
const CobolExpression* operand_node(const ExprOperand& cell);

}  // namespace trellan::models::statements
