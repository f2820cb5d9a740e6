#include "analysis/program_flow/condition_text.h"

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

bool is_logical(const CobolExpression* e) { return e && expr_kind(*e) == ExprKind::Logical; }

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
            const Task task = tasks_.back();
            tasks_.pop_back();
            switch (task.kind) {
                case Task::Text:
                    emit(task.text);
                    break;
                case Task::Operator:
                    emit(" ");
                    emit(task.text);
                    emit(" ");
                    break;
                case Task::Node:
                    next = task.node;
                    break;
                case Task::Condition:
                    if (is_logical(task.node)) {
                        push_text(")");
                        emit("(");
                    }
                    next = task.node;
                    break;
                case Task::CloseRegion:
                    close_region();
                    break;
            }
        }
    }

private:
    struct Task {
        enum Kind : unsigned char { Text, Operator, Node, Condition, CloseRegion } kind;
        const CobolExpression* node = nullptr;
        std::string_view text;
    };

    struct Scratch {
        std::vector<Task> tasks;
        std::vector<std::size_t> regions;
    };
    static Scratch& scratch() {
        thread_local Scratch s;
        return s;
    }

    std::string& out_;
    std::vector<Task>& tasks_;
    std::vector<std::size_t>& regions_;  // start offsets of the open trimmed regions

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

    // Tasks run last-pushed first, so what follows is pushed in reverse.
    void push_text(std::string_view text) { tasks_.push_back({Task::Text, nullptr, text}); }
    void push_operator(std::string_view text) { tasks_.push_back({Task::Operator, nullptr, text}); }
    void push_node(const CobolExpression* node) {
        if (node) tasks_.push_back({Task::Node, node, {}});
    }
    void push_close() { tasks_.push_back({Task::CloseRegion, nullptr, {}}); }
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
        if (child) tasks_.push_back({Task::Condition, child, {}});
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
        switch (expr_kind(node)) {
            case ExprKind::Logical: {
                const auto& logical = static_cast<const LogicalExpression&>(node);
                open_region();
                push_close();
                push_condition(logical.right_condition());
                push_operator(logical.op);
                const CobolExpression* left = logical.left_condition();
                if (is_logical(left)) {
                    push_text(")");
                    emit("(");
                }
                return left;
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
