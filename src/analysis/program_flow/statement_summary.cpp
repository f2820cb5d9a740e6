#include "analysis/program_flow/statement_summary.h"

#include <unordered_set>
#include <variant>

#include "analysis/program_flow/condition_text.h"
#include "models/statements/arithmetic.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/misc.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {

namespace {

namespace st = models::statements;

bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

void append_joined(std::string& out, const std::vector<std::string>& items, std::string_view sep) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out.append(sep);
        out.append(items[i]);
    }
}

// Cuts `text` in place as _truncate does.
void truncate_in_place(std::string& text) {
    if (text.size() <= _MAX_SUMMARY_LEN) return;  // never more code points than bytes
    if (platform::count_code_points(text) <= _MAX_SUMMARY_LEN) return;
    const std::size_t cut = platform::byte_offset_of(text, _MAX_SUMMARY_LEN - 3);
    text.resize(platform::rstrip(std::string_view(text).substr(0, cut)).size());
    text.append("...");
}

std::string shortened(std::string text) {
    truncate_in_place(text);
    return text;
}

// The operands that are no receiving item, in order.
std::vector<std::string> add_subtract_sources(const st::CobolStatement& stmt, const std::vector<std::string>& targets) {
    std::vector<std::string> sources;
    if (targets.size() <= 4) {
        for (const std::string& op : stmt.operands) {
            bool is_target = false;
            for (const std::string& t : targets)
                if (t == op) {
                    is_target = true;
                    break;
                }
            if (!is_target) sources.push_back(op);
        }
        return sources;
    }
    std::unordered_set<std::string_view> receivers(targets.begin(), targets.end());
    for (const std::string& op : stmt.operands)
        if (!receivers.contains(op)) sources.push_back(op);
    return sources;
}

std::string evaluate_subject_text(const st::EvaluateStatement& eval) {
    std::string text;
    for (std::size_t i = 0; i < eval.subjects.size(); ++i) {
        if (i) text.append(", ");
        const st::EvaluateSubject& subject = eval.subjects[i];
        if (const auto* s = std::get_if<std::string>(&subject))
            text.append(*s);
        else
            render_quorvel_into(text, std::get<std::unique_ptr<st::CobolExpression>>(subject).get());
    }
    return text;
}

// Rows for the classes with a wording of their own; none when the node's
// fields leave its class without one (the generic form then applies).
std::optional<std::string> class_summary(const CobolStatement& stmt) {
    if (const auto* move = dynamic_cast<const st::MoveStatement*>(&stmt)) {
        if (!move->source.empty() && !move->targets.empty()) {
            std::string s = "MOVE " + move->source + " TO ";
            append_joined(s, move->targets, ", ");
            return shortened(std::move(s));
        }
    }
    if (const auto* perform = dynamic_cast<const st::PerformStatement*>(&stmt)) {
        if (non_empty(perform->target_paragraph)) {
            std::string s = "PERFORM " + *perform->target_paragraph;
            if (non_empty(perform->thru_paragraph)) s += " THRU " + *perform->thru_paragraph;
            return shortened(std::move(s));
        }
        if (!perform->inline_statements().empty()) return std::string("PERFORM (inline)");
        return std::string("PERFORM");
    }
    if (const auto* go = dynamic_cast<const st::GoStatement*>(&stmt)) {
        std::string s = "GO TO";
        if (!go->target_paragraphs.empty()) {
            s += ' ';
            append_joined(s, go->target_paragraphs, ", ");
        } else if (non_empty(go->target_paragraph)) {
            s += ' ';
            s += *go->target_paragraph;
        } else {
            return s;
        }
        if (non_empty(go->depending_on_variable)) s += " DEPENDING ON " + *go->depending_on_variable;
        return shortened(std::move(s));
    }
    if (const auto* call = dynamic_cast<const st::CallStatement*>(&stmt)) {
        if (non_empty(call->called_program)) return shortened("CALL " + *call->called_program);
    }
    if (const auto* set = dynamic_cast<const st::SetStatement*>(&stmt)) {
        if (!set->targets.empty()) {
            std::string s = "SET ";
            append_joined(s, set->targets, ", ");
            if (set->set_type && *set->set_type == "TRUE")
                s += " TO TRUE";
            else if (set->value)
                s += " TO " + *set->value;
            return shortened(std::move(s));
        }
    }
    if (const auto* compute = dynamic_cast<const st::ComputeStatement*>(&stmt)) {
        if (!compute->targets.empty()) {
            std::string s = "COMPUTE " + compute->targets.front();
            if (!compute->expression.empty()) s += " = " + compute->expression;
            return shortened(std::move(s));
        }
    }
    {
        const auto* add = dynamic_cast<const st::AddStatement*>(&stmt);
        const auto* subtract = add ? nullptr : dynamic_cast<const st::SubtractStatement*>(&stmt);
        const st::AddSubtractBase* either = add ? static_cast<const st::AddSubtractBase*>(add) : subtract;
        if (either && !either->targets.empty()) {
            const std::vector<std::string> sources = add_subtract_sources(stmt, either->targets);
            if (!sources.empty()) {
                std::string s = add ? "ADD " : "SUBTRACT ";
                append_joined(s, sources, ", ");
                s += add ? " TO " : " FROM ";
                append_joined(s, either->targets, ", ");
                return shortened(std::move(s));
            }
        }
    }
    if (const auto* multiply = dynamic_cast<const st::MultiplyStatement*>(&stmt)) {
        if (!multiply->operands.empty() && non_empty(multiply->target))
            return shortened("MULTIPLY " + multiply->operands.front() + " BY " + *multiply->target);
    }
    if (const auto* divide = dynamic_cast<const st::DivideStatement*>(&stmt)) {
        if (!divide->operands.empty() && non_empty(divide->target)) {
            const std::string& mode = non_empty(divide->division_mode) ? *divide->division_mode : "INTO";
            return shortened("DIVIDE " + divide->operands.front() + " " + mode + " " + *divide->target);
        }
    }
    if (const auto* display = dynamic_cast<const st::DisplayStatement*>(&stmt)) {
        if (!display->display_items.empty()) {
            std::string s = "DISPLAY ";
            append_joined(s, display->display_items, " ");
            return shortened(std::move(s));
        }
    }
    if (const auto* if_stmt = dynamic_cast<const st::IfStatement*>(&stmt)) {
        if (!if_stmt->condition) return std::string("IF");
        std::string s = "IF ";
        render_quorvel_into(s, if_stmt->condition.get());
        return shortened(std::move(s));
    }
    if (const auto* eval = dynamic_cast<const st::EvaluateStatement*>(&stmt)) {
        const std::string subjects = evaluate_subject_text(*eval);
        if (subjects.empty()) return std::string("EVALUATE");
        return shortened("EVALUATE " + subjects);
    }
    if (const auto* stop = dynamic_cast<const st::StopStatement*>(&stmt))
        return std::string(stop->stop_type && *stop->stop_type == "RUN" ? "STOP RUN" : "STOP");
    if (dynamic_cast<const st::GobackStatement*>(&stmt)) return std::string("GOBACK");
    if (const auto* exit = dynamic_cast<const st::ExitStatement*>(&stmt)) {
        if (non_empty(exit->exit_type)) return "EXIT " + *exit->exit_type;
        return std::string("EXIT");
    }
    return std::nullopt;
}

}  // namespace

std::string _truncate(std::string_view text) { return shortened(std::string(text)); }

std::string _join(const std::vector<std::string>& items) {
    std::string out;
    append_joined(out, items, ", ");
    return out;
}

std::string summarize_statement(const CobolStatement& stmt) {
    if (std::optional<std::string> own = class_summary(stmt)) return std::move(*own);
    std::string s = stmt.statement_type.empty() ? stmt.class_name() : stmt.statement_type;
    if (!stmt.operands.empty()) {
        s += ' ';
        append_joined(s, stmt.operands, " ");
    }
    return shortened(std::move(s));
}

std::optional<std::string> summarize_arm(const StatementList& statements) {
    if (statements.empty() || statements.front() == nullptr) return std::nullopt;
    return summarize_statement(*statements.front());
}

std::optional<std::string> summarize_arm(const std::optional<StatementList>& statements) {
    if (!statements) return std::nullopt;
    return summarize_arm(*statements);
}

}  // namespace trellan::analysis::program_flow
