/*
 * Measures how complex each paragraph of a COBOL program's PROCEDURE DIVISION is and turns the
 * figures into a JSON report. analyze first gathers the statement lists of each entry, joining the
 * unnamed paragraphs of one container, and then hands each entry to _measure. There a Measure
 * walks the statements on an explicit stack, collecting decisions, depth, lines, operators and
 * operands, and finish derives the scores from them with the formulas. The walk's buffers are
 * shared per thread and emptied for each entry, so a Measure must be finished before the next one
 * is made. The report's totals are worked out from its entries on request.
 */
#include "analysis/complexity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

#include "analysis/redundancy.h"
#include "analysis/tree_walk.h"
#include "models/division.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;
using platform::Json;

// ---------------------------------------------------------------------------
// Report

Json ParagraphComplexity::to_dict() const {
    // A missing section or location is written as null. The two scores are rounded only in this
    // output; the entry itself keeps full precision.
    Json d = Json::object();
    d["name"] = name;
    d["section"] = section ? Json(*section) : Json(nullptr);
    d["location"] = location ? location->to_dict() : Json(nullptr);
    d["statement_count"] = statement_count;
    d["line_count"] = line_count;
    d["cyclomatic_complexity"] = cyclomatic_complexity;
    d["max_nesting_depth"] = max_nesting_depth;
    d["halstead_volume"] = round_ratio_4(halstead_volume);
    d["maintainability_index"] = round_ratio_4(maintainability_index);
    d["risk"] = risk;
    return d;
}

std::int64_t ComplexityReport::statement_count() const {
    std::int64_t n = 0;
    for (const ParagraphComplexity& p : paragraphs) n += p.statement_count;
    return n;
}

std::int64_t ComplexityReport::total_cyclomatic_complexity() const {
    std::int64_t n = 0;
    for (const ParagraphComplexity& p : paragraphs) n += p.cyclomatic_complexity;
    return n;
}

// Starting from 0 gives an empty report the maximum 0. A measured entry has at least 1, so 0 can't
// be mistaken for a real paragraph's score.
std::int64_t ComplexityReport::max_cyclomatic_complexity() const {
    std::int64_t n = 0;
    for (const ParagraphComplexity& p : paragraphs) n = std::max(n, p.cyclomatic_complexity);
    return n;
}

Json ComplexityReport::to_dict() const {
    Json d = Json::object();
    Json list = Json::array();
    for (const ParagraphComplexity& p : paragraphs) list.push_back(p.to_dict());
    d["paragraphs"] = std::move(list);

    const std::int64_t total_cc = total_cyclomatic_complexity();
    const std::int64_t max_cc = max_cyclomatic_complexity();
    // Stays null for an empty report. On a tie the first paragraph in report order is kept,
    // because later ones are tested only while this is null.
    const ParagraphComplexity* most = nullptr;
    double mi_sum = 0.0;
    double mi_min = 0.0;
    std::int64_t low = 0, moderate = 0, high = 0, very_high = 0;
    for (const ParagraphComplexity& p : paragraphs) {
        if (!most && p.cyclomatic_complexity == max_cc) most = &p;
        mi_sum += p.maintainability_index;
        // The first entry seeds the minimum, recognised by its address; otherwise the initial 0.0
        // would win over every positive index.
        mi_min = &p == &paragraphs.front() ? p.maintainability_index : std::min(mi_min, p.maintainability_index);
        // The band is worked out again from the number, so the counts don't depend on the text in
        // the entry's risk field.
        const std::string_view band = complexity_risk(p.cyclomatic_complexity);
        if (band == "low") ++low;
        else if (band == "moderate") ++moderate;
        else if (band == "high") ++high;
        else ++very_high;
    }
    // This is 0 for an empty report, so each division by it below is guarded by
    // paragraphs.empty(). The average complexity then reads 0.0, while the maintainability figures
    // read null.
    const double n = static_cast<double>(paragraphs.size());
    Json summary = Json::object();
    summary["paragraph_count"] = static_cast<std::int64_t>(paragraphs.size());
    summary["statement_count"] = statement_count();
    summary["total_cyclomatic_complexity"] = total_cc;
    summary["average_cyclomatic_complexity"] =
        paragraphs.empty() ? 0.0 : round_ratio_4(static_cast<double>(total_cc) / n);
    summary["max_cyclomatic_complexity"] = max_cc;
    summary["most_complex_paragraph"] = most ? Json(most->name) : Json(nullptr);
    summary["average_maintainability_index"] = paragraphs.empty() ? Json(nullptr) : Json(round_ratio_4(mi_sum / n));
    summary["min_maintainability_index"] = paragraphs.empty() ? Json(nullptr) : Json(round_ratio_4(mi_min));
    Json risks = Json::object();
    risks["low"] = low;
    risks["moderate"] = moderate;
    risks["high"] = high;
    risks["very_high"] = very_high;
    summary["risk_counts"] = std::move(risks);
    d["summary"] = std::move(summary);
    return d;
}

// ---------------------------------------------------------------------------
// Formulas

std::string_view complexity_risk(std::int64_t cyclomatic_complexity) {
    // The upper bounds are inclusive: 10 is low, 11 moderate, 50 high and 51 very_high.
    if (cyclomatic_complexity <= 10) return "low";
    if (cyclomatic_complexity <= 20) return "moderate";
    if (cyclomatic_complexity <= 50) return "high";
    return "very_high";
}

// Multiplies all occurrences by the base-2 logarithm of the distinct texts: 8 occurrences of 4
// texts give 8 * 2 = 16. Below two distinct texts the logarithm is zero or undefined, so the
// volume is 0.
double halstead_volume(std::int64_t total, std::int64_t distinct) {
    if (distinct < 2) return 0.0;
    return static_cast<double>(total) * std::log2(static_cast<double>(distinct));
}

// Uses natural logarithms and scales the 171-point formula to 100. Raising volume and lines to at
// least 1 keeps both logarithms defined and non-negative. With volume 0, complexity 1 and one
// line, raw is 170.77 and the result about 99.87; long, branching code that would fall below zero
// is held at 0.
double maintainability_index(double volume, std::int64_t cyclomatic_complexity, std::int64_t line_count) {
    const double v = std::max(volume, 1.0);
    const double l = static_cast<double>(std::max<std::int64_t>(line_count, 1));
    const double raw = 171.0 - 5.2 * std::log(v) - 0.23 * static_cast<double>(cyclomatic_complexity) - 16.2 * std::log(l);
    return std::max(0.0, raw * 100.0 / 171.0);
}

namespace {

// The hyphen counts as part of a word, so a data name such as WS-AND-FLAG is read as one word and
// its AND isn't taken for an operator.
bool is_word_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// Counts the words AND and OR in any letter case, leaving out quoted literals. In A = 'X OR Y' AND
// B = 1 or C the literal is skipped whole, so the result is 2.
std::int64_t count_logical_words(std::string_view text) {
    std::int64_t count = 0;
    // Once a quote has no partner after some position, no later quote of its
    // kind has one: the flags keep the scan linear.
    bool apostrophe_unpaired = false;
    bool double_unpaired = false;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            bool& unpaired = c == '\'' ? apostrophe_unpaired : double_unpaired;
            if (!unpaired) {
                const std::size_t close = text.find(c, i + 1);
                if (close != std::string_view::npos) {
                    // Jumps past the closing quote. A doubled quote inside a literal, as in
                    // 'IT''S', is simply read as two literals side by side, which skips the same
                    // text.
                    i = close + 1;
                    continue;
                }
                unpaired = true;
            }
            // A quote without a partner is passed over like any separator, so the words after it
            // are still counted.
            ++i;
            continue;
        }
        if (!is_word_char(c)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < n && is_word_char(text[end])) ++end;
        const std::size_t len = end - i;
        // Only words of two or three characters can match, so longer ones are never copied or
        // upper-cased.
        if (len == 2 || len == 3) {
            char w[3] = {0, 0, 0};
            for (std::size_t k = 0; k < len; ++k) w[k] = platform::ascii_upper(text[i + k]);
            if ((len == 3 && w[0] == 'A' && w[1] == 'N' && w[2] == 'D') || (len == 2 && w[0] == 'O' && w[1] == 'R'))
                ++count;
        }
        i = end;
    }
    return count;
}

// ---------------------------------------------------------------------------
// The walk

namespace {

struct NodeKindTag {};
struct ExprKindTag {};

enum class NodeKind : std::uint8_t {
    kOther,       // no statement (EXEC CICS, EXEC IMS): counted by its node type
    kWhen,        // an EVALUATE's WHEN clause: no statement, its body nested
    kStatement,   // any other statement
    kIf,
    kEvaluate,
    kSearch,
    kPerform,
    kGo,
    kAlter,
};

// Sorts a node into its kind by dynamic type. The general CobolStatement test must stay after the
// specific statement classes, which derive from it, or it would claim them first. drain and
// statement use static_cast on the strength of this answer.
NodeKind node_kind(const models::ASTNode& node) {
    return tree_walk::kind_of<NodeKindTag, NodeKind>(node, [](const models::ASTNode& n) {
        if (dynamic_cast<const st::WhenClause*>(&n)) return NodeKind::kWhen;
        if (dynamic_cast<const st::IfStatement*>(&n)) return NodeKind::kIf;
        if (dynamic_cast<const st::EvaluateStatement*>(&n)) return NodeKind::kEvaluate;
        if (dynamic_cast<const st::SearchStatement*>(&n)) return NodeKind::kSearch;
        if (dynamic_cast<const st::PerformStatement*>(&n)) return NodeKind::kPerform;
        if (dynamic_cast<const st::GoStatement*>(&n)) return NodeKind::kGo;
        if (dynamic_cast<const st::AlterStatement*>(&n)) return NodeKind::kAlter;
        if (dynamic_cast<const st::CobolStatement*>(&n)) return NodeKind::kStatement;
        return NodeKind::kOther;
    });
}

enum class ExprKind : std::uint8_t { kLogical, kConditional, kArithmetic, kFunction, kPlain };

// Anything that is none of the four decomposed forms is kPlain, including a wrapper that only
// carries a condition tree.
ExprKind expr_kind(const st::CobolExpression& e) {
    return tree_walk::kind_of<ExprKindTag, ExprKind>(e, [](const models::ASTNode& n) {
        if (dynamic_cast<const st::LogicalExpression*>(&n)) return ExprKind::kLogical;
        if (dynamic_cast<const st::ConditionalExpression*>(&n)) return ExprKind::kConditional;
        if (dynamic_cast<const st::ArithmeticExpression*>(&n)) return ExprKind::kArithmetic;
        if (dynamic_cast<const st::FunctionCall*>(&n)) return ExprKind::kFunction;
        return ExprKind::kPlain;
    });
}

// The conditional phrases, each with its NOT form.
constexpr std::pair<st::Clause, st::Clause> kPhrasePairs[] = {
    {st::Clause::at_end_clause, st::Clause::not_at_end_clause},
    {st::Clause::invalid_key_clause, st::Clause::not_invalid_key_clause},
    {st::Clause::at_eop_clause, st::Clause::not_at_eop_clause},
    {st::Clause::on_exception, st::Clause::not_on_exception},
    {st::Clause::on_overflow, st::Clause::not_on_overflow},
    {st::Clause::on_size_error, st::Clause::not_on_size_error},
};

// What one entry gathers while its statements are walked.
// The walk's storage, kept for the next entry of the thread (the walk never
// re-enters itself).
struct Scratch {
    // A node still to be visited and its nesting depth, 0 for the statements of the paragraph
    // itself.
    struct Item {
        const models::ASTNode* node;
        std::int64_t depth;
    };
    std::vector<Item> stack;
    // Separate from the statement stack because an expression is walked to its end while
    // statements are still waiting there.
    std::vector<const st::CobolExpression*> expr_stack;
    // Views of the tree's own texts, or of `owned`.
    std::vector<std::string_view> operators;
    std::vector<std::string_view> operands;
    // The texts made here (upper-cased operands, function operators); a
    // deque keeps their addresses while it grows.
    std::deque<std::string> owned;

    // The text views may point into `owned`, so they are dropped together with it. Nothing from
    // one entry may be used after the next one begins.
    void clear() {
        stack.clear();
        expr_stack.clear();
        operators.clear();
        operands.clear();
        owned.clear();
    }
};

// True when the text has neither lower-case ASCII letters nor bytes from 0x80 up, so add_operand
// can keep a view of it instead of making an upper-cased copy.
bool is_upper_ascii(std::string_view text) {
    // Eight bytes at a time: none with the high bit set, and none from 'a' to 'z'.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t chunk = platform::load_word(text.data() + i);
        if ((chunk & 0x8080808080808080ULL) || platform::word_lower_case_bits(chunk)) return false;
    }
    // Checks the bytes left after the last full group of eight; an 11-byte text has three of them.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Reorders the vector and leaves its tail unspecified, so it is fit only for clearing afterwards.
// For B, AB, B the sort gives B, B, AB and the result is 2.
std::int64_t distinct_count(std::vector<std::string_view>& texts) {
    // Any order that puts equal texts side by side will do: by length
    // first, most comparisons need no look at the characters.
    std::sort(texts.begin(), texts.end(), [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return std::unique(texts.begin(), texts.end()) - texts.begin();
}

// Gathers the figures of one entry. Call statements once for each of its lists, then finish once;
// the counters run on across the lists.
class Measure {
public:
    Measure(ParagraphComplexity& entry, Scratch& scratch)
        : entry_(entry),
          stack_(scratch.stack),
          expr_stack_(scratch.expr_stack),
          operators_(scratch.operators),
          operands_(scratch.operands),
          owned_(scratch.owned) {
        scratch.clear();
    }

    // Pushes in reverse so that the stack yields the statements in list order. Null pointers are
    // skipped here, and drain relies on that when it dereferences each node.
    void statements(const std::vector<models::ASTNode*>& list) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (*it) stack_.push_back({*it, 0});
        drain();
    }

    void finish(std::optional<std::int64_t> first_line) {
        entry_.statement_count = statements_;
        std::int64_t lines = 1;
        if (statements_ > 0 && last_line_) {
            const std::optional<std::int64_t> base = entry_.location ? std::optional(entry_.location->line) : first_line;
            if (base) lines = std::max<std::int64_t>(1, *last_line_ - *base + 1);
        }
        entry_.line_count = lines;
        // Code without decisions scores 1. This and the volume must be set before the
        // maintainability index and the risk, which read them back from the entry.
        entry_.cyclomatic_complexity = 1 + decisions_;
        entry_.max_nesting_depth = max_depth_;
        // Operators and operands are made distinct separately, so a text used as both counts once
        // in each.
        const std::int64_t distinct = distinct_count(operators_) + distinct_count(operands_);
        entry_.halstead_volume = halstead_volume(total_, distinct);
        entry_.maintainability_index =
            maintainability_index(entry_.halstead_volume, entry_.cyclomatic_complexity, entry_.line_count);
        entry_.risk = std::string(complexity_risk(entry_.cyclomatic_complexity));
    }

private:
    using Item = Scratch::Item;

    // `text` outlives the entry's walk (a text of the tree, or owned).
    void add_operator(std::string_view text) {
        operators_.push_back(text);
        ++total_;
    }
    // The view handed on is that of the string now stored in the deque, not of the parameter,
    // which ends with this call.
    void add_owned_operator(std::string text) { add_operator(owned_.emplace_back(std::move(text))); }
    void add_operand(std::string_view text) {
        // Upper-casing makes ws-total and WS-TOTAL one distinct operand.
        operands_.push_back(is_upper_ascii(text) ? text : std::string_view(owned_.emplace_back(platform::upper(text))));
        ++total_;
    }

    // The operators and operands of an expression tree, and with
    // `decisions` its AND / OR nodes and the AND / OR words of its
    // undecomposed leaves.
    void expression(const st::CobolExpression* root, bool decisions) {
        if (!root) return;
        expr_stack_.clear();
        expr_stack_.push_back(root);
        // An operand cell holds either a text, counted at once, or a nested expression, left for
        // the loop; a cell with neither adds nothing.
        auto cell = [this](const st::ExprOperand& c) {
            if (const std::string* text = st::operand_text(c)) add_operand(*text);
            else if (const st::CobolExpression* node = st::operand_node(c)) expr_stack_.push_back(node);
        };
        while (!expr_stack_.empty()) {
            const st::CobolExpression* e = expr_stack_.back();
            expr_stack_.pop_back();
            if (decisions) raw_condition(*e);
            switch (expr_kind(*e)) {
                case ExprKind::kLogical: {
                    const auto& logical = static_cast<const st::LogicalExpression&>(*e);
                    add_operator(logical.op);
                    // Each AND / OR node is one decision: A = 1 AND B = 2 OR C = 3, decomposed
                    // into two such nodes, adds two.
                    if (decisions) ++decisions_;
                    if (logical.right_condition()) expr_stack_.push_back(logical.right_condition());
                    if (logical.left_condition()) expr_stack_.push_back(logical.left_condition());
                    break;
                }
                case ExprKind::kConditional: {
                    const auto& c = static_cast<const st::ConditionalExpression&>(*e);
                    add_operator(c.op);
                    cell(c.right_operand());
                    cell(c.left_operand());
                    break;
                }
                case ExprKind::kArithmetic: {
                    const auto& a = static_cast<const st::ArithmeticExpression&>(*e);
                    add_operator(a.op);
                    cell(a.right_operand());
                    cell(a.left_operand());
                    break;
                }
                case ExprKind::kFunction: {
                    const auto& f = static_cast<const st::FunctionCall&>(*e);
                    // The prefix keeps a function apart from a statement or operator of the same
                    // name in the distinct count.
                    add_owned_operator("FUNCTION " + f.function_name);
                    const auto& args = f.arguments();
                    for (auto it = args.rbegin(); it != args.rend(); ++it) cell(*it);
                    break;
                }
                case ExprKind::kPlain:
                    if (e->condition_tree()) expr_stack_.push_back(e->condition_tree());
                    break;
            }
        }
    }

    // Adds the AND / OR words of a condition kept as text in the node's metadata. Absent metadata
    // or a value that isn't a string adds nothing, and the type is checked before get_ref asks for
    // a string.
    void raw_condition(const st::CobolExpression& e) {
        const Json& meta = e.metadata();
        if (!meta.is_object() || meta.empty()) return;
        auto it = meta.find("raw_condition");
        if (it != meta.end() && it->is_string()) decisions_ += count_logical_words(it->get_ref<const std::string&>());
    }

    void until_tree(const st::CobolExpression* wrapper) {
        if (wrapper) expression(wrapper->condition_tree(), true);
    }

    // Counts what all statements share (the verb, operands, conditional phrases and expression
    // tree), then adds what is special to the kind. The kind must come from node_kind, since the
    // casts below trust it.
    void statement(const st::CobolStatement& s, NodeKind kind) {
        if (s.statement_type.empty()) add_owned_operator(s.class_name());
        else add_operator(s.statement_type);
        for (const std::string& op : s.operands) add_operand(op);
        // A phrase and its NOT form are two outcomes of one test, so a READ with both AT END and
        // NOT AT END adds one decision.
        for (const auto& [phrase, not_phrase] : kPhrasePairs)
            if (s.has_clause(phrase) || s.has_clause(not_phrase)) ++decisions_;
        // Passing false collects only operators and operands; the decisions of conditions are
        // added in the switch below.
        expression(s.get_expression_tree(), false);
        switch (kind) {
            case NodeKind::kIf:
                ++decisions_;
                expression(static_cast<const st::IfStatement&>(s).condition.get(), true);
                break;
            case NodeKind::kEvaluate:
                // One decision for each WHEN clause. The AND / OR words of its selectors are added
                // in drain, when the clause itself is popped.
                decisions_ += static_cast<std::int64_t>(static_cast<const st::EvaluateStatement&>(s).when_clauses().size());
                break;
            case NodeKind::kSearch: {
                // The conditions of these arms are plain text, so their AND / OR words are counted
                // by scanning: two arms, one of them with an AND, add three.
                const std::vector<st::SearchWhen> arms = static_cast<const st::SearchStatement&>(s).when_clauses();
                decisions_ += static_cast<std::int64_t>(arms.size());
                for (const st::SearchWhen& arm : arms) decisions_ += count_logical_words(arm.condition);
                break;
            }
            case NodeKind::kPerform: {
                const auto& p = static_cast<const st::PerformStatement&>(s);
                // A loop is one decision and each AFTER phrase another, so a PERFORM with two
                // AFTER phrases adds three before any AND / OR in its UNTIL conditions.
                if (p.perform_type != "SIMPLE") decisions_ += 1 + static_cast<std::int64_t>(p.after_clauses.size());
                if (p.thru_paragraph) ++entry_.perform_thru_count;
                until_tree(p.until_condition.get());
                for (const st::PerformAfter& after : p.after_clauses) until_tree(after.until_condition.get());
                break;
            }
            case NodeKind::kGo: {
                const auto& g = static_cast<const st::GoStatement&>(s);
                ++entry_.go_to_count;
                // Each possible target is a branch: three targets add three decisions. A GO TO
                // without DEPENDING is counted but adds no decision.
                if (g.depending_on_variable) {
                    ++entry_.go_to_depending_count;
                    decisions_ += static_cast<std::int64_t>(g.target_paragraphs.size());
                }
                break;
            }
            case NodeKind::kAlter:
                ++entry_.alter_count;
                break;
            default:
                break;
        }
    }

    // Visits the waiting nodes depth first, each statement before those nested in it, until the
    // stack is empty. Being iterative, it isn't limited by the call stack on deeply nested
    // programs.
    void drain() {
        while (!stack_.empty()) {
            const Item item = stack_.back();
            stack_.pop_back();
            const models::ASTNode& node = *item.node;
            const NodeKind kind = node_kind(node);
            const auto& kids = node.children();
            if (kind == NodeKind::kWhen) {
                // The clause is no statement; its body is one level in.
                for (const st::WhenSelector& sel : static_cast<const st::WhenClause&>(node).selectors)
                    if (sel.type && *sel.type == "Condition" && sel.text) decisions_ += count_logical_words(*sel.text);
                for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                    if (*it) stack_.push_back({it->get(), item.depth + 1});
                // Leaves before the counters below, so a WHEN clause adds neither to the statement
                // count nor to the depth or last line.
                continue;
            }
            ++statements_;
            max_depth_ = std::max(max_depth_, item.depth);
            // Keeps the highest line met so far; a statement without a location leaves it as it
            // is.
            if (node.location) last_line_ = last_line_ ? std::max(*last_line_, node.location->line) : node.location->line;
            // A kOther node isn't a CobolStatement and must not reach the cast; its node type
            // serves as its one operator.
            if (kind == NodeKind::kOther) add_operator(node.node_type.view());
            else statement(static_cast<const st::CobolStatement&>(node), kind);
            // A WHEN clause stands at its statement's level; everything else
            // nested in a statement is one body in.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (!*it) continue;
                const bool when = node_kind(**it) == NodeKind::kWhen;
                // A statement under a top-level EVALUATE's WHEN thus gets depth 1, the same as one
                // directly inside a top-level IF; counting the clause as a level too would make it
                // 2.
                stack_.push_back({it->get(), when ? item.depth : item.depth + 1});
            }
        }
    }

    ParagraphComplexity& entry_;
    std::vector<Item>& stack_;
    std::vector<const st::CobolExpression*>& expr_stack_;
    std::vector<std::string_view>& operators_;
    std::vector<std::string_view>& operands_;
    std::deque<std::string>& owned_;
    // Occurrences of operators and operands together, repeats included; the distinct ones are
    // worked out only in finish.
    std::int64_t total_ = 0;
    std::int64_t statements_ = 0;
    std::int64_t decisions_ = 0;
    std::int64_t max_depth_ = 0;
    // Empty until a statement with a location is met; finish then reports one line.
    std::optional<std::int64_t> last_line_;
};

}  // namespace

void ComplexityAnalyzer::_measure(const std::vector<const std::vector<models::ASTNode*>*>& lists,
                                  ParagraphComplexity& entry) {
    // Kept for the life of the thread so that the vectors' capacity is reused from entry to entry,
    // while each thread has its own buffers.
    thread_local Scratch scratch;
    Measure m(entry, scratch);
    std::optional<std::int64_t> first_line;
    for (const std::vector<models::ASTNode*>* list : lists) {
        // Looks through the lists in order for the first top-level statement with a location, the
        // fallback start line for an entry that has none itself.
        if (!first_line)
            for (const models::ASTNode* s : *list)
                if (s && s->location) {
                    first_line = s->location->line;
                    break;
                }
        m.statements(*list);
    }
    m.finish(first_line);
}

// Builds the entries first and measures them afterwards, because a later unnamed paragraph may
// still add its statements to an earlier entry. A program without a PROCEDURE DIVISION gives an
// empty report.
ComplexityReport ComplexityAnalyzer::analyze(const models::CobolProgram& program) const {
    ComplexityReport report;
    const models::CobolDivision* proc = program.procedure_division();
    if (!proc) return report;

    // An entry waiting to be measured. Its lists point into the program's tree, which must stay
    // unchanged until the measuring is done.
    struct Pending {
        ParagraphComplexity entry;
        std::vector<const std::vector<models::ASTNode*>*> lists;
    };
    std::vector<Pending> pending;
    pending.reserve(proc->paragraphs().size());
    // The entry of the unnamed paragraphs of each container (null: the
    // division itself), so that a second one joins the first.
    std::unordered_map<const models::CobolSection*, std::size_t> implicit;
    auto add = [&](const models::CobolParagraph& para, const models::CobolSection* section,
                   const std::optional<std::string>& section_name) {
        if (para.paragraph_name.empty()) {
            // The index stored is the place the new entry takes when it is pushed below, so
            // nothing may be added to `pending` in between. An index stays valid when the vector
            // grows, as a pointer would not.
            auto [it, added] = implicit.try_emplace(section, pending.size());
            if (!added) {
                pending[it->second].lists.push_back(&para.statements());
                return;
            }
            Pending p;
            // section_name always has a value when `section` is set; both callers below pass them
            // as a pair.
            p.entry.name = section ? *section_name : std::string(kDivisionHeadName);
            p.entry.section = section_name;
            p.entry.location = para.location;
            p.lists.push_back(&para.statements());
            pending.push_back(std::move(p));
            return;
        }
        // A named paragraph gets an entry of its own, even when another one bears the same name.
        Pending p;
        p.entry.name = platform::upper(para.paragraph_name);
        p.entry.section = section_name;
        p.entry.location = para.location;
        p.lists.push_back(&para.statements());
        pending.push_back(std::move(p));
    };
    const std::optional<std::string> no_section;
    // Paragraphs outside sections come first in the report, followed by those of each section in
    // the order of the section map.
    for (const models::CobolParagraph* para : proc->paragraphs())
        if (para) add(*para, nullptr, no_section);
    for (const auto& [name, section] : proc->section_map()) {
        if (!section) continue;
        const std::optional<std::string> section_name = platform::upper(section->procedure_name());
        for (const models::CobolParagraph* para : section->paragraphs())
            if (para) add(*para, section, section_name);
    }
    report.paragraphs.reserve(pending.size());
    for (Pending& p : pending) {
        // Must come before the move on the next line, since it fills in the entry in place.
        _measure(p.lists, p.entry);
        report.paragraphs.push_back(std::move(p.entry));
    }
    return report;
}

}  // namespace trellan::analysis
