// Builders of program trees for the flow analysis tests: procedures and
// statements made directly, so that every shape (deep nesting, odd names,
// missing locations) can be had.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/program_flow/program_flow.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"

namespace flow_test {

namespace st = trellan::models::statements;
using trellan::models::ASTNode;
using trellan::models::CobolDivision;
using trellan::models::CobolParagraph;
using trellan::models::CobolProgram;
using trellan::models::CobolSection;
using trellan::models::NodePtr;
using trellan::models::SourceLocation;
using Stmt = std::unique_ptr<st::CobolStatement>;

// Column 12 is where Area B starts in fixed-format COBOL, so statements land there by default,
// while the division, section and paragraph headers in `Tree` are placed at column 8, the start of
// Area A.
inline SourceLocation at(std::int64_t line, std::int64_t column = 12) { return SourceLocation(line, column); }

// A program with an empty PROCEDURE DIVISION.
struct Tree {
    CobolProgram program{"PROG", SourceLocation(1, 8)};
    // Borrowed: ownership passes to `program` in the constructor, and this pointer is kept only to
    // hang sections and paragraphs on it.
    CobolDivision* division = nullptr;
    // Line for the next header built without an explicit one. It starts above the statement
    // defaults of 50 and 60; two such headers get 100 and 101, and a header with its own line does
    // not advance it.
    std::int64_t next_line = 100;

    Tree() { division = program.add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(2, 8))); }

    CobolSection* section(const std::string& name, std::int64_t line = 0) {
        return division->add_section(std::make_unique<CobolSection>(name, SourceLocation(line ? line : next_line++, 8)));
    }
    // With `in` null the paragraph goes directly under the division, even when sections were added
    // before; it joins a section only when that section is passed.
    CobolParagraph* paragraph(const std::string& name, std::int64_t line = 0, CobolSection* in = nullptr) {
        auto p = std::make_unique<CobolParagraph>(name, SourceLocation(line ? line : next_line++, 8));
        return in ? in->add_paragraph(std::move(p)) : division->add_paragraph(std::move(p));
    }
};

// Takes the statements by value and empties them into nodes, so a caller with a named vector has
// to move it in.
inline std::vector<NodePtr> owned(std::vector<Stmt> stmts) {
    std::vector<NodePtr> out;
    for (Stmt& s : stmts) out.push_back(NodePtr(std::move(s)));
    return out;
}
// Statements are move-only, which rules out a braced initializer list; the fold moves them in one
// by one, left to right. No arguments give an empty body.
template <class... S>
std::vector<Stmt> list(S... stmts) {
    std::vector<Stmt> out;
    (out.push_back(std::move(stmts)), ...);
    return out;
}

inline void add(CobolParagraph* p, Stmt s) { p->add_statement(NodePtr(std::move(s))); }
template <class... S>
void add_all(CobolParagraph* p, S... stmts) {
    (add(p, std::move(stmts)), ...);
}

// A statement of no listed kind, with `type` as its statement type.
inline Stmt plain(const std::string& type, std::int64_t line = 50) {
    return std::make_unique<st::CobolStatement>(type, at(line));
}
// An empty target leaves the target unset instead of storing an empty name.
inline Stmt perform(const std::string& target, std::int64_t line = 50) {
    auto p = std::make_unique<st::PerformStatement>(at(line));
    if (!target.empty()) p->set_target_paragraph(target);
    return p;
}
// Sets only the body and no target paragraph, the counterpart of `perform`.
inline Stmt inline_perform(std::vector<Stmt> body, std::int64_t line = 50) {
    auto p = std::make_unique<st::PerformStatement>(at(line));
    p->set_inline_statements(owned(std::move(body)));
    return p;
}
inline Stmt go(const std::string& target, std::int64_t line = 50) {
    auto g = std::make_unique<st::GoStatement>(at(line));
    if (!target.empty()) g->add_target_paragraph(target);
    return g;
}
// Targets keep the order given, and an empty list still yields a GO TO with its DEPENDING ON item.
inline Stmt go_depending(std::vector<std::string> targets, std::int64_t line = 50) {
    auto g = std::make_unique<st::GoStatement>(at(line));
    for (const std::string& t : targets) g->add_target_paragraph(t);
    g->set_depending_on("WS-X");
    return g;
}
// The type is stored even when empty, unlike in `exit_stmt`, where an empty type is left unset.
inline Stmt stop(const std::string& type, std::int64_t line = 50) {
    auto s = std::make_unique<st::StopStatement>(at(line));
    s->set_stop_type(type);
    return s;
}
inline Stmt goback(std::int64_t line = 50) { return std::make_unique<st::GobackStatement>(at(line)); }
inline Stmt exit_stmt(const std::string& type, std::int64_t line = 50) {
    auto e = std::make_unique<st::ExitStatement>(at(line));
    if (!type.empty()) e->set_exit_type(type);
    return e;
}
// With an empty `program` nothing is set, so `dynamic` has no effect then.
inline Stmt call(const std::string& program, bool dynamic = false, std::int64_t line = 50) {
    auto c = std::make_unique<st::CallStatement>(at(line));
    if (!program.empty()) c->set_called_program(program, dynamic);
    return c;
}
inline Stmt alter(const std::string& from, const std::string& to, std::int64_t line = 50) {
    auto a = std::make_unique<st::AlterStatement>(at(line));
    a->add_alteration(from, to);
    return a;
}
inline Stmt entry(const std::string& name, std::int64_t line = 50) {
    auto e = std::make_unique<st::EntryStatement>(at(line));
    e->set_entry_name(name);
    return e;
}
// The whole text becomes a single operand: "X = 1" is one string, not split into a comparison.
inline std::unique_ptr<st::CobolExpression> condition(const std::string& text) {
    auto c = std::make_unique<st::CobolExpression>("OPERAND", at(1));
    c->operands.push_back(text);
    return c;
}
// An empty `cond` leaves the IF without a condition. As `cond` comes before `line`, a test that
// sets the line must also pass the condition.
inline Stmt if_stmt(std::vector<Stmt> then_body, std::vector<Stmt> else_body = {}, const std::string& cond = "X = 1",
                    std::int64_t line = 50) {
    auto s = std::make_unique<st::IfStatement>(at(line));
    if (!cond.empty()) s->set_condition(condition(cond));
    s->set_then_statements(owned(std::move(then_body)));
    s->set_else_statements(owned(std::move(else_body)));
    return s;
}
inline std::unique_ptr<st::WhenClause> when(std::vector<Stmt> body, std::vector<st::WhenSelector> selectors = {}) {
    auto w = std::make_unique<st::WhenClause>(at(60));
    for (auto& s : selectors) w->add_selector(std::move(s));
    w->add_statements(owned(std::move(body)));
    return w;
}
// Returns the concrete type, not `Stmt`, so that a test can go on filling in the EVALUATE before
// adding it to a paragraph.
inline std::unique_ptr<st::EvaluateStatement> evaluate(std::int64_t line = 50) {
    auto e = std::make_unique<st::EvaluateStatement>(at(line));
    e->add_subject(std::string("WS-CODE"));
    return e;
}

// The analysis of the tree.
inline trellan::analysis::program_flow::ProgramFlowReport analyze(const Tree& tree) {
    // A new analyzer for each call, so no analyzer object is shared between two analyses.
    return trellan::analysis::program_flow::ProgramFlowAnalyzer().analyze(tree.program);
}

// The node of that name in the report (null when none).
inline const trellan::analysis::program_flow::FlowNode* node(
    const trellan::analysis::program_flow::ProgramFlowReport& r, const std::string& name) {
    // Names are compared exactly and the first match wins. The pointer is borrowed from the
    // report, so keep the report in a variable for as long as the node is used.
    for (const auto& n : r.nodes)
        if (n->name == name) return n.get();
    return nullptr;
}

// The statement types of a node in first-met order: the walk order.
inline std::vector<std::string> walk_order(const trellan::analysis::program_flow::FlowNode& n) {
    std::vector<std::string> out;
    // Nothing is sorted here: the order is that of `statement_types` itself, and the second value
    // of each pair is dropped.
    for (const auto& [t, c] : n.statement_types) out.push_back(t);
    return out;
}

// "SOURCE>TARGET:TYPE" of the edges of the given types, in order.
inline std::vector<std::string> edges_of(const trellan::analysis::program_flow::ProgramFlowReport& r,
                                         std::initializer_list<trellan::analysis::program_flow::FlowEdgeType> types) {
    std::vector<std::string> out;
    // The outer loop runs over the edges, so the result follows the report's order and `types`
    // only filters. A type listed twice would repeat its edges, and an empty list gives no edges.
    for (const auto& e : r.edges)
        for (auto t : types)
            if (e.edge_type == t)
                out.push_back(e.source + ">" + e.target + ":" + std::string(edge_type_value(e.edge_type)));
    return out;
}

}  // namespace flow_test
