/*
 * Builds the short label shown for a COBOL statement, an EXEC block or the first usable entry of a
 * branch arm. A statement's dynamic type is turned into a set of bits, the bits select wordings
 * that are tried in a fixed order, and a statement that none of them words falls back to its type
 * name and operands. Arms hand their first statement or block to the same functions, so the
 * wording is the same wherever a label appears. Text is appended to one string throughout, and the
 * length limit is applied as the last step, after the whole label is built.
 */
#include "analysis/program_flow/statement_summary.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "analysis/program_flow/condition_text.h"
#include "analysis/tree_walk.h"
#include "models/statements/arithmetic.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/exec_sql_statement.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {

namespace {

namespace st = models::statements;

// An absent value and a present but empty one count alike, so a caller may dereference the
// optional once this returns true.
bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

// Adds to whatever `out` already holds. The separator goes before each entry but the first, even
// around an empty one: "A", "", "B" with ", " gives "A, , B".
void append_joined(std::string& out, const std::vector<std::string>& items, std::string_view sep) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out.append(sep);
        out.append(items[i]);
    }
}

// Cuts `text` in place as _truncate does.
void truncate_in_place(std::string& text) {
    if (text.size() <= _MAX_SUMMARY_LEN) return;  // never more code points than bytes
    // Bytes over the limit do not yet mean too long: 60 bytes holding 40 code points stay as they
    // are.
    if (platform::count_code_points(text) <= _MAX_SUMMARY_LEN) return;
    // Three code points are given up for the dots: 48 - 3 = 45 are kept at most, so the result has
    // 48 or fewer.
    const std::size_t cut = platform::byte_offset_of(text, _MAX_SUMMARY_LEN - 3);
    // The stripped view starts where `text` starts, so its size is the new length. It is measured
    // before the resize, while the view is still valid.
    text.resize(platform::rstrip(std::string_view(text).substr(0, cut)).size());
    text.append("...");
}

// Takes its argument by value so that callers can move a finished string in and get the same
// buffer back.
std::string shortened(std::string text) {
    truncate_in_place(text);
    return text;
}

// Appends the operands that are no receiving item, in order, joined by
// ", "; returns whether there was one.
bool append_add_subtract_sources(std::string& out, const st::CobolStatement& stmt,
                                 const std::vector<std::string>& targets) {
    bool any = false;
    auto append = [&](const std::string& op) {
        if (any) out.append(", ");
        out.append(op);
        any = true;
    };
    // Both branches give the same text. With up to four receivers a plain scan does, and no hash
    // set has to be built.
    if (targets.size() <= 4) {
        // Operands A, B, C with the receiver C append "A, B". The comparison is exact, including
        // case.
        for (const std::string& op : stmt.operands) {
            bool is_target = false;
            for (const std::string& t : targets)
                if (t == op) {
                    is_target = true;
                    break;
                }
            if (!is_target) append(op);
        }
        return any;
    }
    // The set holds views into `targets`, which must stay unchanged while the set is in use.
    std::unordered_set<std::string_view> receivers(targets.begin(), targets.end());
    for (const std::string& op : stmt.operands)
        if (!receivers.contains(op)) append(op);
    return any;
}

// Appends the text of an EXEC block's body with each run of white space as
// one blank. Only the head of a long body is copied: the summary keeps far
// fewer characters than this.
void append_block_text(std::string& out, std::string_view text) {
    // 4 * 48 + 64 = 256 bytes of input, counted before white space is collapsed. UTF-8 needs at
    // most four bytes for a code point.
    constexpr std::size_t kHead = 4 * _MAX_SUMMARY_LEN + 64;
    text = platform::strip(text);
    if (text.empty()) return;
    // Sets the body off from the keywords already in `out`. It comes after the empty test, so that
    // an empty body leaves no trailing blank.
    out.push_back(' ');
    bool blank = false;
    for (std::size_t i = 0; i < text.size() && i < kHead; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            // A run is just noted here and written when the next visible character arrives. A run
            // at the end of the copied head therefore leaves nothing behind.
            blank = true;
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
}

void append_evaluate_subjects(std::string& text, const st::EvaluateStatement& eval) {
    for (std::size_t i = 0; i < eval.subjects.size(); ++i) {
        if (i) text.append(", ");
        const st::EvaluateSubject& subject = eval.subjects[i];
        // A subject is held either as text, used as stored, or as an owned expression that has to
        // be rendered.
        if (const auto* s = std::get_if<std::string>(&subject))
            text.append(*s);
        else
            render_condition_text_into(text, std::get<std::unique_ptr<st::CobolExpression>>(subject).get());
    }
}

// The classes of the rows, as bits. A statement's bits depend on its
// dynamic type alone (a subclass has its parent's), so they are worked out
// once per type and kept per thread: no name comparisons per statement.
enum RowClass : std::uint32_t {
    // Each class needs a bit of its own, since one node can pass several tests. A new row takes a
    // free bit here, a test in row_classes and a branch in class_summary; without the test its
    // branch is not reached.
    kMove = 1u << 0,
    kPerform = 1u << 1,
    kGo = 1u << 2,
    kCall = 1u << 3,
    kSet = 1u << 4,
    kCompute = 1u << 5,
    kAdd = 1u << 6,
    kSubtract = 1u << 7,
    kMultiply = 1u << 8,
    kDivide = 1u << 9,
    kDisplay = 1u << 10,
    kIf = 1u << 11,
    kEvaluate = 1u << 12,
    kStop = 1u << 13,
    kGoback = 1u << 14,
    kExit = 1u << 15,
    kExecSql = 1u << 16,
};

// The class test bits of a statement, found once per dynamic type.
struct RowClassesTag {};
std::uint32_t row_classes(const CobolStatement& stmt) {
    using analysis::tree_walk::bit_if;
    // The result is reused for later nodes of the same type, so the lambda may test the class but
    // must not look at a node's fields.
    return analysis::tree_walk::kind_of<RowClassesTag, std::uint32_t>(stmt, [](const models::ASTNode& node) {
        return bit_if<st::MoveStatement>(node, kMove) | bit_if<st::PerformStatement>(node, kPerform) |
               bit_if<st::GoStatement>(node, kGo) | bit_if<st::CallStatement>(node, kCall) |
               bit_if<st::SetStatement>(node, kSet) | bit_if<st::ComputeStatement>(node, kCompute) |
               bit_if<st::AddStatement>(node, kAdd) | bit_if<st::SubtractStatement>(node, kSubtract) |
               bit_if<st::MultiplyStatement>(node, kMultiply) | bit_if<st::DivideStatement>(node, kDivide) |
               bit_if<st::DisplayStatement>(node, kDisplay) | bit_if<st::IfStatement>(node, kIf) |
               bit_if<st::EvaluateStatement>(node, kEvaluate) | bit_if<st::StopStatement>(node, kStop) |
               bit_if<st::GobackStatement>(node, kGoback) | bit_if<st::ExitStatement>(node, kExit) |
               bit_if<models::sql::ExecSQLStatement>(node, kExecSql);
    });
}

// Rows for the classes with a wording of their own, tried in order; none
// when the node's fields leave it to the generic form. The bits say which
// class tests the node passes, so each cast below is to a class of the
// node's own.
std::optional<std::string> class_summary(const CobolStatement& stmt, std::uint32_t classes) {
    // Shared by all rows: a row that declines must leave it empty, or its words would end up in
    // front of a later row's text.
    std::string s;
    // Room for a summary that is built; the fixed rows need none.
    if (classes & ~(kStop | kGoback | kExit)) s.reserve(64);
    if (classes & kMove) {
        const auto& move = static_cast<const st::MoveStatement&>(stmt);
        if (!move.source.empty() && !move.targets.empty()) {
            s.append("MOVE ").append(move.source).append(" TO ");
            append_joined(s, move.targets, ", ");
            return shortened(std::move(s));
        }
    }
    if (classes & kPerform) {
        const auto& perform = static_cast<const st::PerformStatement&>(stmt);
        if (non_empty(perform.target_paragraph)) {
            s.append("PERFORM ").append(*perform.target_paragraph);
            if (non_empty(perform.thru_paragraph)) s.append(" THRU ").append(*perform.thru_paragraph);
            return shortened(std::move(s));
        }
        // Without a target the row still answers, so a PERFORM does not reach the generic form. A
        // THRU name without a target is not shown.
        if (!perform.inline_statements().empty()) return std::string("PERFORM (inline)");
        return std::string("PERFORM");
    }
    if (classes & kGo) {
        const auto& go = static_cast<const st::GoStatement&>(stmt);
        s.append("GO TO");
        // The list takes precedence over the single name. Targets P1 and P2 with the variable X
        // give "GO TO P1, P2 DEPENDING ON X".
        if (!go.target_paragraphs.empty()) {
            s += ' ';
            append_joined(s, go.target_paragraphs, ", ");
        } else if (non_empty(go.target_paragraph)) {
            s += ' ';
            s.append(*go.target_paragraph);
        } else {
            // Leaves before the DEPENDING ON step, which makes sense just after a target.
            return s;
        }
        if (non_empty(go.depending_on_variable)) s.append(" DEPENDING ON ").append(*go.depending_on_variable);
        return shortened(std::move(s));
    }
    if (classes & kCall) {
        const auto& call = static_cast<const st::CallStatement&>(stmt);
        if (non_empty(call.called_program)) {
            s.append("CALL ").append(*call.called_program);
            return shortened(std::move(s));
        }
    }
    if (classes & kSet) {
        const auto& set = static_cast<const st::SetStatement&>(stmt);
        if (!set.targets.empty()) {
            s.append("SET ");
            append_joined(s, set.targets, ", ");
            // A view into the node's own string; a missing type reads as empty and so ends up as "
            // TO " below.
            const std::string_view type = set.set_type ? std::string_view(*set.set_type) : std::string_view();
            // For these two the type is itself the value, and `set.value` is not consulted.
            if (type == "TRUE" || type == "FALSE") {
                s.append(" TO ").append(type);
            } else if (set.value) {
                // Target IX, type UP_BY and value 1 give "SET IX UP BY 1". With no value the text
                // stops after the targets.
                s.append(type == "UP_BY" ? " UP BY " : type == "DOWN_BY" ? " DOWN BY " : " TO ");
                if (set.is_address_of) s.append("ADDRESS OF ");
                s.append(*set.value);
            }
            return shortened(std::move(s));
        }
    }
    if (classes & kCompute) {
        const auto& compute = static_cast<const st::ComputeStatement&>(stmt);
        if (!compute.targets.empty()) {
            // Just the first receiver is named, even when the statement has several.
            s.append("COMPUTE ").append(compute.targets.front());
            if (!compute.expression.empty()) s.append(" = ").append(compute.expression);
            return shortened(std::move(s));
        }
    }
    // Both classes share the base that holds these lists, so one row serves them and `add` picks
    // the words.
    if (classes & (kAdd | kSubtract)) {
        const bool add = classes & kAdd;
        const auto& either = static_cast<const st::AddSubtractBase&>(stmt);
        if (!either.targets.empty() || !either.givings.empty()) {
            s.append(add ? "ADD " : "SUBTRACT ");
            // The sending items as written; a node that lists only its
            // operands sends those that are no receiving item.
            const bool sources = either.sending_operands.empty()
                                     ? append_add_subtract_sources(s, stmt, either.targets)
                                     : (append_joined(s, either.sending_operands, ", "), true);
            if (sources) {
                // Either list may be missing. Sending A, target B and giving C yield "ADD A TO B
                // GIVING C"; without targets the " TO " part is left out.
                if (!either.targets.empty()) {
                    s.append(add ? " TO " : " FROM ");
                    append_joined(s, either.targets, ", ");
                }
                if (!either.givings.empty()) {
                    s.append(" GIVING ");
                    append_joined(s, either.givings, ", ");
                }
                return shortened(std::move(s));
            }
            // No sending item was found, so the verb already written is dropped before the later
            // rows and the generic form get their turn.
            s.clear();
        }
    }
    if (classes & (kMultiply | kDivide)) {
        const auto& binary = static_cast<const st::BinaryArithmeticBase&>(stmt);
        // Null for MULTIPLY, so the pointer also serves as the flag for the verb, the separator
        // and the remainder.
        const st::DivideStatement* divide =
            classes & kDivide ? &static_cast<const st::DivideStatement&>(stmt) : nullptr;
        // MULTIPLY A BY B [GIVING C], DIVIDE A INTO|BY B [GIVING C]
        // [REMAINDER R]: without GIVING the second operand is the first
        // receiver, and the receivers follow the separator.
        const std::vector<std::string>& operands =
            binary.sending_operands.empty() ? binary.operands : binary.sending_operands;
        const bool giving = !binary.givings.empty();
        // Guards the accesses below: `operands[1]` is read with GIVING, `*binary.target` without
        // it.
        const bool has_second = giving ? operands.size() >= 2 : non_empty(binary.target);
        if (!operands.empty() && has_second) {
            const std::string_view mode = !divide ? std::string_view("BY")
                                          : non_empty(divide->division_mode) ? std::string_view(*divide->division_mode)
                                                                             : std::string_view("INTO");
            s.append(divide ? "DIVIDE " : "MULTIPLY ").append(operands.front()).append(" ").append(mode).append(" ");
            // Operands A and B, giving C, with no division mode stored: "DIVIDE A INTO B GIVING
            // C".
            if (giving) {
                s.append(operands[1]).append(" GIVING ");
                append_joined(s, binary.givings, ", ");
            } else if (binary.targets.empty()) {
                // The single target stands in when the list is empty; `has_second` has already
                // shown that it holds text.
                s.append(*binary.target);
            } else {
                append_joined(s, binary.targets, ", ");
            }
            if (divide && non_empty(divide->remainder)) s.append(" REMAINDER ").append(*divide->remainder);
            return shortened(std::move(s));
        }
    }
    if (classes & kDisplay) {
        const auto& display = static_cast<const st::DisplayStatement&>(stmt);
        if (!display.display_items.empty()) {
            s.append("DISPLAY ");
            append_joined(s, display.display_items, " ");
            return shortened(std::move(s));
        }
    }
    if (classes & kIf) {
        const auto& branch = static_cast<const st::IfStatement&>(stmt);
        if (!branch.condition) return std::string("IF");
        s.append("IF ");
        render_condition_text_into(s, branch.condition.get());
        return shortened(std::move(s));
    }
    if (classes & kEvaluate) {
        s.append("EVALUATE ");
        append_evaluate_subjects(s, static_cast<const st::EvaluateStatement&>(stmt));
        // Nothing was added after the keyword, because there are no subjects or they rendered to
        // nothing. The bare word is returned without its trailing blank.
        if (s.size() == std::string_view("EVALUATE ").size()) return std::string("EVALUATE");
        return shortened(std::move(s));
    }
    if (classes & kExecSql) {
        s.append("EXEC SQL");
        append_block_text(s, static_cast<const models::sql::ExecSQLStatement&>(stmt).sql_text);
        return shortened(std::move(s));
    }
    if (classes & kStop) {
        const auto& stop = static_cast<const st::StopStatement&>(stmt);
        // Any stop type other than exactly "RUN", or none at all, is shown as plain STOP.
        return std::string(stop.stop_type && *stop.stop_type == "RUN" ? "STOP RUN" : "STOP");
    }
    if (classes & kGoback) return std::string("GOBACK");
    if (classes & kExit) {
        const auto& exit = static_cast<const st::ExitStatement&>(stmt);
        if (non_empty(exit.exit_type)) {
            s.append("EXIT ").append(*exit.exit_type);
            return s;
        }
        return std::string("EXIT");
    }
    // Reached when every row whose bit is set found its fields empty; the caller then uses the
    // generic form.
    return std::nullopt;
}

}  // namespace

std::string _truncate(std::string_view text) { return shortened(std::string(text)); }

// Applies no length limit, unlike the summaries.
std::string _join(const std::vector<std::string>& items) {
    std::string out;
    append_joined(out, items, ", ");
    return out;
}

std::string summarize_statement(const CobolStatement& stmt) {
    // The fields a summary reads lie past the node's first lines: the
    // statement's type and operands, then those of its class. They are
    // asked for at once, before the class is known, so that their misses
    // overlap instead of following one another.
    {
        // Integers are used because the range runs past the CobolStatement part, where pointer
        // arithmetic would not be defined. A prefetch is a hint and does not fault on an address
        // outside the object.
        const auto node = reinterpret_cast<std::uintptr_t>(&stmt);
        const std::uintptr_t end = node + sizeof(CobolStatement) + 192;
        for (auto at = reinterpret_cast<std::uintptr_t>(&stmt.statement_type); at < end; at += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
    // Zero bits mean a class without a row of its own, and class_summary is skipped.
    if (const std::uint32_t classes = row_classes(stmt))
        if (std::optional<std::string> own = class_summary(stmt, classes)) return std::move(*own);
    // The class name stands in for an empty statement type, so that the label does not begin with
    // a blank.
    std::string s = stmt.statement_type.empty() ? stmt.class_name() : stmt.statement_type;
    if (!stmt.operands.empty()) {
        s += ' ';
        append_joined(s, stmt.operands, " ");
    }
    return shortened(std::move(s));
}

std::optional<std::string> summarize_exec_block(const models::ASTNode& node) {
    std::string s;
    // Command and text each bring their own leading blank, and an empty one adds nothing, so the
    // parts can be appended without checks.
    if (const auto* cics = dynamic_cast<const parsers::statements::ExecCicsStatement*>(&node)) {
        s.append("EXEC CICS");
        append_block_text(s, cics->cics_command);
        append_block_text(s, cics->cics_text);
    } else if (const auto* ims = dynamic_cast<const parsers::statements::ExecImsStatement*>(&node)) {
        // The interface word comes from the node, so the label repeats the word stored there.
        s.append("EXEC ").append(ims->interface_word);
        append_block_text(s, ims->ims_command);
        append_block_text(s, ims->ims_text);
    } else {
        return std::nullopt;
    }
    return shortened(std::move(s));
}

std::optional<std::string> summarize_arm(const models::NodeList& body) {
    for (const models::ASTNode* node : body) {
        // Null entries and nodes of other kinds are passed over until something can be summarized.
        if (!node) continue;
        // Ends the search at once, since every statement gets a text. SQL blocks are statements
        // too and are worded here, not by summarize_exec_block.
        if (const auto* stmt = dynamic_cast<const CobolStatement*>(node)) return summarize_statement(*stmt);
        if (std::optional<std::string> block = summarize_exec_block(*node)) return block;
    }
    return std::nullopt;
}

std::optional<std::string> summarize_arm(const StatementList& statements) {
    // Looks at the front entry alone: a null there gives no summary even if statements follow,
    // unlike the node list overload.
    if (statements.empty() || statements.front() == nullptr) return std::nullopt;
    return summarize_statement(*statements.front());
}

std::optional<std::string> summarize_arm(const std::optional<StatementList>& statements) {
    if (!statements) return std::nullopt;
    // Dereferencing selects the StatementList overload; passing the optional itself would call
    // this function again.
    return summarize_arm(*statements);
}

}  // namespace trellan::analysis::program_flow
