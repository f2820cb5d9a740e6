#include "analysis/program_flow/condition_text.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <variant>
#include <vector>

#include "analysis/tree_walk.h"
#include "platform/json.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {

namespace {

using models::statements::FunctionCall;
using models::statements::LogicalExpression;

const std::string_view* comparison_symbol(std::string_view op) {
    for (const ComparisonSymbol& c : _COMPARISON_SYMBOLS)
        if (c.op == op) return &c.symbol;
    return nullptr;
}

bool is_null_operand(const ExprOperand& cell) {
    if (std::holds_alternative<std::monostate>(cell)) return true;
    if (const auto* node = std::get_if<const CobolExpression*>(&cell)) return *node == nullptr;
    return false;
}

// How a conditional node renders from its structure.
enum class ConditionalForm { Relation, ConditionName, ClassOrSignTest, None };

struct ConditionalShape {
    ConditionalForm form = ConditionalForm::None;
    std::string_view symbol;
};

ConditionalShape conditional_shape(const ConditionalExpression& e) {
    const bool has_left = !is_null_operand(e.left_operand());
    if (!has_left) return {};
    if (const std::string_view* symbol = comparison_symbol(e.op)) return {ConditionalForm::Relation, *symbol};
    if (e.op == "CONDITION_NAME") return {ConditionalForm::ConditionName, {}};
    if (e.op.starts_with("IS")) return {ConditionalForm::ClassOrSignTest, {}};
    return {};
}

bool raw_condition_present(const platform::Json& v) {
    if (v.is_null()) return false;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return !v.empty();
    return true;
}

// The renderer's class test, made once per dynamic type: a subclass takes
// its parent's branch.
enum class ExprKind : unsigned char { Logical, Function, Conditional, Other };

struct ConditionNodes;

ExprKind expr_kind(const CobolExpression& e) {
    return analysis::tree_walk::kind_of<ConditionNodes, ExprKind>(e, [](const models::ASTNode& n) {
        return dynamic_cast<const LogicalExpression*>(&n)       ? ExprKind::Logical
               : dynamic_cast<const FunctionCall*>(&n)          ? ExprKind::Function
               : dynamic_cast<const ConditionalExpression*>(&n) ? ExprKind::Conditional
                                                                : ExprKind::Other;
    });
}

// Writes the text of a tree into `out`, left to right. A node whose text is
// trimmed at both ends (AND/OR and relations) opens a region: white space
// written while the region is still empty is dropped, and when the region
// closes its trailing white space is removed. That gives exactly the text of
// trimming each node's assembled text, with no re-copying.
//
// Expanding a node writes what comes first at once, pushes what follows its
// leftmost child on the work stack, and goes on with that child; the stack
// holds a few entries per level of the tree, never the call stack. A chain
// of AND/OR nodes down the left side (what the condition builder makes of
// A OR B OR C ...) is walked down once, one task per node, and each node
// then writes its operator, its right side and its closing parenthesis in
// one step when its turn comes; a relation between two plain texts is
// written in one step, with no region and no tasks.
class Renderer {
public:
    // The work stacks of the thread are reused from call to call (a render
    // never starts another one), keeping their room unless it grew large.
    explicit Renderer(std::string& out) : out_(out), tasks_(scratch().tasks), regions_(scratch().regions) {
        tasks_.clear();
        regions_.clear();
    }
    ~Renderer() {
        constexpr std::size_t kKeep = 1 << 14;
        if (tasks_.capacity() > kKeep) std::vector<Task>().swap(tasks_);
        if (regions_.capacity() > kKeep) std::vector<std::size_t>().swap(regions_);
    }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(const CobolExpression* root) {
        const CobolExpression* next = root;
        for (;;) {
            if (next) {
                next = expand(*next);
                continue;
            }
            if (tasks_.empty()) return;
            read_ahead();
            const Task task = tasks_.back();
            tasks_.pop_back();
            switch (task.kind) {
                case Task::Text:
                    emit(task.text());
                    break;
                case Task::Operator:
                    emit(" ");
                    emit(task.text());
                    emit(" ");
                    break;
                case Task::Node:
                    next = task.node();
                    break;
                case Task::LogicalRest:
                case Task::LogicalRestInParens:
                    next = logical_rest(static_cast<const LogicalExpression&>(*task.node()), task.right,
                                        task.kind == Task::LogicalRestInParens);
                    break;
                case Task::CloseRegion:
                    close_region();
                    break;
            }
        }
    }

private:
    // One step of work: a text (pointer and length) or a node; the rest of
    // an AND/OR also holds its right side, read with its left one on the way
    // down, so that the nodes a long chain needs next can be asked for from
    // the stack alone. 24 bytes, so that the stack of a chain 100,000 deep
    // stays small.
    struct Task {
        // LogicalRestInParens: an AND/OR that is the left side of its
        // parent, so its closing parenthesis follows its region's end.
        enum Kind : unsigned char { Text, Operator, Node, LogicalRest, LogicalRestInParens, CloseRegion };
        const void* ptr = nullptr;
        const CobolExpression* right = nullptr;
        std::uint32_t size = 0;
        Kind kind = Text;

        static Task of_text(Kind kind, std::string_view text) {
            return {text.data(), nullptr, static_cast<std::uint32_t>(text.size()), kind};
        }
        static Task of_node(Kind kind, const CobolExpression* node) { return {node, nullptr, 0, kind}; }
        static Task of_logical_rest(Kind kind, const LogicalExpression* node) {
            return {node, node->right_condition(), 0, kind};
        }
        std::string_view text() const { return {static_cast<const char*>(ptr), size}; }
        const CobolExpression* node() const { return static_cast<const CobolExpression*>(ptr); }
        bool holds_node() const { return kind == Node || kind == LogicalRest || kind == LogicalRestInParens; }
    };

    struct Scratch {
        std::vector<Task> tasks;
        std::vector<std::size_t> regions;
    };
    static Scratch& scratch() {
        thread_local Scratch s;
        return s;
    }

    // How many tasks ahead the stack's nodes are asked for: on a long chain
    // that is as many levels, each of which takes a memory round trip or so
    // to arrive; from further ahead (16) they were often gone again from the
    // first-level cache by the time their turn came.
    static constexpr std::size_t kNodeAhead = 4;
    static constexpr std::size_t kBytesPerLevel = 16;

    std::string& out_;
    std::vector<Task>& tasks_;
    std::vector<std::size_t>& regions_;  // start offsets of the open trimmed regions
    // The kinds of the last two node types met, before the thread's table.
    const std::type_info* seen_type_[2] = {nullptr, nullptr};
    ExprKind seen_kind_[2] = {ExprKind::Other, ExprKind::Other};

    ExprKind kind(const CobolExpression& e) {
        const std::type_info* type = &typeid(e);
        if (type == seen_type_[0]) return seen_kind_[0];
        if (type == seen_type_[1]) return seen_kind_[1];
        const ExprKind k = expr_kind(e);
        seen_type_[1] = seen_type_[0];
        seen_kind_[1] = seen_kind_[0];
        seen_type_[0] = type;
        seen_kind_[0] = k;
        return k;
    }
    bool logical(const CobolExpression* e) { return e && kind(*e) == ExprKind::Logical; }

    // Asks for the parts of a condition node that rendering it reads: its
    // type, its operator text and its operands or children, which lie at
    // the node's end.
    static void prefetch_expression(const void* e) {
        constexpr std::size_t kBase = sizeof(CobolExpression);
        constexpr std::size_t kEnd = std::max({sizeof(LogicalExpression), sizeof(ConditionalExpression)});
        const auto at = reinterpret_cast<std::uintptr_t>(e);
        for (std::size_t offset : {std::size_t{0}, kBase, kBase + 48, kEnd - 1})
            __builtin_prefetch(reinterpret_cast<const void*>(at + offset));
    }

    // The stack of a long chain holds nodes spread over memory, independent
    // of each other: the nodes of a task some tasks down are asked for now
    // (an AND/OR's operator and its right side), from the task alone.
    void read_ahead() {
        const std::size_t n = tasks_.size();
        if (n > kNodeAhead) {
            const Task& later = tasks_[n - 1 - kNodeAhead];
            if (later.kind == Task::LogicalRest || later.kind == Task::LogicalRestInParens) {
                __builtin_prefetch(static_cast<const char*>(later.ptr) + sizeof(CobolExpression));
                if (later.right) prefetch_expression(later.right);
            } else if (later.holds_node()) {
                prefetch_expression(later.ptr);
            } else if (later.size) {
                __builtin_prefetch(later.ptr);
            }
        }
    }

    // A byte that is no part of any white-space character: a text that
    // starts (ends) with one has nothing to strip at that end.
    static bool solid(char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x80 && !((b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20));
    }

    bool region_empty() const { return !regions_.empty() && out_.size() == regions_.back(); }

    void emit(std::string_view text) {
        if (!text.empty() && !solid(text.front()) && region_empty()) text = platform::lstrip(text);
        out_.append(text);
    }

    void open_region() { regions_.push_back(out_.size()); }

    void close_region() {
        const std::size_t start = regions_.back();
        regions_.pop_back();
        if (out_.size() > start && solid(out_.back())) return;
        const std::string_view region(out_.data() + start, out_.size() - start);
        out_.resize(start + platform::rstrip(region).size());
    }

    // Tasks run last-pushed first, so what follows is pushed in reverse. A
    // text too long for one task's length goes in pieces.
    void push_text(std::string_view text, Task::Kind kind = Task::Text) {
        constexpr std::size_t kMax = UINT32_MAX;
        while (text.size() > kMax) {
            tasks_.push_back(Task::of_text(kind, text.substr(text.size() - kMax)));
            text.remove_suffix(kMax);
        }
        tasks_.push_back(Task::of_text(kind, text));
    }
    void push_operator(std::string_view text) {
        if (text.size() > UINT32_MAX) {
            // Written as the operator task writes it, in pieces.
            push_text(" ");
            push_text(text);
            push_text(" ");
            return;
        }
        tasks_.push_back(Task::of_text(Task::Operator, text));
    }
    void push_node(const CobolExpression* node) {
        if (node) tasks_.push_back(Task::of_node(Task::Node, node));
    }
    void push_close() { tasks_.push_back({nullptr, nullptr, 0, Task::CloseRegion}); }
    void push_value(const ExprOperand& cell) {
        if (const std::string* text = models::statements::operand_text(cell))
            push_text(*text);
        else
            push_node(models::statements::operand_node(cell));
    }
    // A child condition whose turn has come: its opening parenthesis if it
    // is an AND/OR (any other child is not parenthesised); returns it to be
    // expanded next.
    const CobolExpression* condition_now(const CobolExpression* child) {
        if (logical(child)) {
            push_text(")");
            emit("(");
        }
        return child;
    }
    // Writes a value that comes next: a text now; a node is returned to be
    // expanded next.
    const CobolExpression* value_now(const ExprOperand& cell) {
        if (const std::string* text = models::statements::operand_text(cell)) {
            emit(*text);
            return nullptr;
        }
        return models::statements::operand_node(cell);
    }

    // A relation whose operands are both texts, the left one starting and
    // the right one ending with a character that is not white space, is
    // written at once: no stripping can change it.
    bool write_plain_relation(const ConditionalExpression& cond, std::string_view symbol) {
        const auto* left = std::get_if<std::string>(&cond.left_operand());
        const auto* right = std::get_if<std::string>(&cond.right_operand());
        if (!left || !right || left->empty() || right->empty() || !solid(left->front()) || !solid(right->back()))
            return false;
        out_.append(*left);
        out_.push_back(' ');
        out_.append(symbol);
        out_.push_back(' ');
        out_.append(*right);
        return true;
    }

    // What follows the left side of an AND/OR: the operator, the right side
    // (parenthesised if it is an AND/OR), the end of the node's region and,
    // for a left side of its parent, the closing parenthesis. A plain
    // relation on the right is written at once; anything else is expanded
    // next, with the rest pushed after it. Returns the node to expand next.
    const CobolExpression* logical_rest(const LogicalExpression& node, const CobolExpression* right, bool in_parens) {
        if (!region_empty()) {
            out_.push_back(' ');
            out_.append(node.op);
            out_.push_back(' ');
        } else {
            emit(" ");
            emit(node.op);
            emit(" ");
        }
        if (right && kind(*right) == ExprKind::Conditional) {
            const auto& cond = static_cast<const ConditionalExpression&>(*right);
            const ConditionalShape shape = conditional_shape(cond);
            if (shape.form == ConditionalForm::Relation && write_plain_relation(cond, shape.symbol)) {
                close_region();
                if (in_parens) emit(")");
                return nullptr;
            }
        }
        if (in_parens) push_text(")");
        push_close();
        return condition_now(right);
    }

    // Writes the start of the node's text; returns the node to expand next.
    const CobolExpression* expand(const CobolExpression& node) {
        switch (kind(node)) {
            case ExprKind::Logical: {
                // Down the chain of AND/OR nodes that are left sides, each
                // node read once: it opens its region, and its operator,
                // right side and region's end come after its left side,
                // from the node itself. A left side that is an AND/OR is
                // parenthesised.
                const auto* chain = static_cast<const LogicalExpression*>(&node);
                Task::Kind rest = Task::LogicalRest;
                std::size_t depth = 0;
                for (;;) {
                    open_region();
                    tasks_.push_back(Task::of_logical_rest(rest, chain));
                    ++depth;
                    const CobolExpression* left = chain->left_condition();
                    if (left) prefetch_expression(left);
                    if (!logical(left)) {
                        // The text grows by at least a parenthesis pair and
                        // an operator per level, and a relation on each
                        // side: room for that at once, not by doubling.
                        if (depth > 1) out_.reserve(out_.size() + depth * kBytesPerLevel);
                        return left;
                    }
                    out_.push_back('(');
                    rest = Task::LogicalRestInParens;
                    chain = static_cast<const LogicalExpression*>(left);
                }
            }
            case ExprKind::Function: {
                const auto& call = static_cast<const FunctionCall&>(node);
                const auto& args = call.arguments();
                emit(call.function_name);
                emit("(");
                push_text(")");
                for (std::size_t i = args.size(); i-- > 0;) {
                    push_value(args[i]);
                    if (i > 0) push_text(", ");
                }
                return nullptr;
            }
            case ExprKind::Conditional: {
                const auto& cond = static_cast<const ConditionalExpression&>(node);
                const ConditionalShape shape = conditional_shape(cond);
                switch (shape.form) {
                    case ConditionalForm::Relation:
                        if (write_plain_relation(cond, shape.symbol)) return nullptr;
                        open_region();
                        push_close();
                        if (!is_null_operand(cond.right_operand())) push_value(cond.right_operand());
                        push_operator(shape.symbol);
                        return value_now(cond.left_operand());
                    case ConditionalForm::ConditionName:
                        return value_now(cond.left_operand());
                    case ConditionalForm::ClassOrSignTest:
                        push_text(cond.op);
                        push_text(" ");
                        return value_now(cond.left_operand());
                    case ConditionalForm::None:
                        break;
                }
                break;
            }
            case ExprKind::Other:
                break;
        }
        fallback(node);
        return nullptr;
    }

    void fallback(const CobolExpression& node) {
        if (!node.operands.empty()) {
            emit(node.operands.front());
            return;
        }
        const platform::Json& meta = node.metadata();
        if (meta.is_object()) {
            auto it = meta.find("raw_condition");
            if (it != meta.end() && raw_condition_present(*it)) {
                if (it->is_string())
                    emit(it->get_ref<const std::string&>());
                else
                    emit(platform::write_json(*it));
                return;
            }
        }
        emit(node.expression_type);
    }
};

}  // namespace

void render_condition_text_into(std::string& out, const CobolExpression* expr) {
    if (!expr) return;
    Renderer(out).render(expr);
}

std::string render_condition_text(const CobolExpression* expr) {
    std::string out;
    render_condition_text_into(out, expr);
    return out;
}

std::optional<std::string> _render_conditional(const ConditionalExpression& expr) {
    if (conditional_shape(expr).form == ConditionalForm::None) return std::nullopt;
    return render_condition_text(&expr);
}

std::string _render_value(const ExprOperand& operand) {
    if (const std::string* text = models::statements::operand_text(operand)) return *text;
    return render_condition_text(models::statements::operand_node(operand));
}

}  // namespace trellan::analysis::program_flow
