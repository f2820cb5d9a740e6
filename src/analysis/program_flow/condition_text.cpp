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
// holds a few entries per level of the tree, never the call stack.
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
                case Task::Condition:
                    next = condition_now(task.node());
                    break;
                case Task::LogicalRest: {
                    // What follows the left side of an AND/OR: the operator,
                    // the right side, and the end of the node's region.
                    const auto& logical = static_cast<const LogicalExpression&>(*task.node());
                    emit(" ");
                    emit(logical.op);
                    emit(" ");
                    push_close();
                    next = condition_now(logical.right_condition());
                    break;
                }
                case Task::CloseRegion:
                    close_region();
                    break;
            }
        }
    }

private:
    // One step of work: a text (pointer and length) or a node. 16 bytes, so
    // that the stack of a chain 100,000 deep stays small.
    struct Task {
        enum Kind : unsigned char { Text, Operator, Node, Condition, LogicalRest, CloseRegion };
        const void* ptr = nullptr;
        std::uint32_t size = 0;
        Kind kind = Text;

        static Task of_text(Kind kind, std::string_view text) {
            return {text.data(), static_cast<std::uint32_t>(text.size()), kind};
        }
        static Task of_node(Kind kind, const CobolExpression* node) { return {node, 0, kind}; }
        std::string_view text() const { return {static_cast<const char*>(ptr), size}; }
        const CobolExpression* node() const { return static_cast<const CobolExpression*>(ptr); }
        bool holds_node() const { return kind == Node || kind == Condition || kind == LogicalRest; }
    };

    struct Scratch {
        std::vector<Task> tasks;
        std::vector<std::size_t> regions;
    };
    static Scratch& scratch() {
        thread_local Scratch s;
        return s;
    }

    static constexpr std::size_t kNodeAhead = 12;
    static constexpr std::size_t kPartAhead = 6;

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
    // of each other: a node some tasks down is asked for now, and the right
    // side of an AND/OR a little closer, once its parent has arrived.
    void read_ahead() {
        const std::size_t n = tasks_.size();
        if (n > kNodeAhead) {
            const Task& later = tasks_[n - 1 - kNodeAhead];
            if (later.holds_node())
                prefetch_expression(later.ptr);
            else if (later.size)
                __builtin_prefetch(later.ptr);
        }
        if (n > kPartAhead) {
            const Task& soon = tasks_[n - 1 - kPartAhead];
            if (soon.kind == Task::LogicalRest)
                if (const CobolExpression* right = static_cast<const LogicalExpression*>(soon.node())->right_condition())
                    prefetch_expression(right);
        }
    }

    void emit(std::string_view text) {
        if (!regions_.empty() && out_.size() == regions_.back()) text = platform::lstrip(text);
        out_.append(text);
    }

    void open_region() { regions_.push_back(out_.size()); }

    void close_region() {
        const std::size_t start = regions_.back();
        regions_.pop_back();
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
    void push_close() { tasks_.push_back({nullptr, 0, Task::CloseRegion}); }
    void push_value(const ExprOperand& cell) {
        if (const std::string* text = models::statements::operand_text(cell))
            push_text(*text);
        else
            push_node(models::statements::operand_node(cell));
    }
    // A child AND/OR is parenthesised; any other child is not. Which one it
    // is, is asked when its turn comes, not while its parent is expanded, so
    // that the walk down a long chain reads only the nodes on its way.
    void push_condition(const CobolExpression* child) {
        if (child) tasks_.push_back(Task::of_node(Task::Condition, child));
    }
    // A child condition whose turn has come: its opening parenthesis if it
    // is an AND/OR; returns it to be expanded next.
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

    // Writes the start of the node's text; returns the node to expand next.
    const CobolExpression* expand(const CobolExpression& node) {
        switch (kind(node)) {
            case ExprKind::Logical: {
                const auto& logical_node = static_cast<const LogicalExpression&>(node);
                open_region();
                // The operator, the right side and the region's end come
                // after the left side, from the node itself.
                tasks_.push_back(Task::of_node(Task::LogicalRest, &node));
                const CobolExpression* left = logical_node.left_condition();
                if (left) prefetch_expression(left);
                return condition_now(left);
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

void render_quorvel_into(std::string& out, const CobolExpression* expr) {
    if (!expr) return;
    Renderer(out).render(expr);
}

std::string render_quorvel(const CobolExpression* expr) {
    std::string out;
    render_quorvel_into(out, expr);
    return out;
}

std::optional<std::string> _render_conditional(const ConditionalExpression& expr) {
    if (conditional_shape(expr).form == ConditionalForm::None) return std::nullopt;
    return render_quorvel(&expr);
}

std::string _render_value(const ExprOperand& operand) {
    if (const std::string* text = models::statements::operand_text(operand)) return *text;
    return render_quorvel(models::statements::operand_node(operand));
}

}  // namespace trellan::analysis::program_flow
