#include "models/statements/control.h"

#include <utility>

namespace trellan::models::statements {

namespace {

Json statements_document(const StatementList& statements) {
    Json list = Json::array();
    for (const CobolStatement* s : statements) list.push_back(nested_document(*s));
    return list;
}

Json expression_or_null(const std::unique_ptr<CobolExpression>& e) {
    return e ? nested_document(*e) : Json(nullptr);
}

}  // namespace

// IfStatement -----------------------------------------------------------------

IfStatement::IfStatement(Location location_) : CobolStatement("IF", std::move(location_)) {
    _set_clause(Clause::then_statements, OwnedNodes{});
    _set_clause(Clause::else_statements, OwnedNodes{});
}

std::string IfStatement::class_name() const { return "IfStatement"; }

void IfStatement::set_then_statements(OwnedNodes statements) {
    _set_clause(Clause::then_statements, std::move(statements));
}

void IfStatement::set_else_statements(OwnedNodes statements) {
    _set_clause(Clause::else_statements, std::move(statements));
}

CobolStatement* IfStatement::add_then_statement(std::unique_ptr<CobolStatement> statement) {
    CobolStatement* raw = statement.get();
    _append_to_clause(Clause::then_statements, std::move(statement));
    return raw;
}

CobolStatement* IfStatement::add_else_statement(std::unique_ptr<CobolStatement> statement) {
    CobolStatement* raw = statement.get();
    _append_to_clause(Clause::else_statements, std::move(statement));
    return raw;
}

Json IfStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 3);
    d["condition"] = expression_or_null(condition);
    merge_into(d, _serialize_clauses({Clause::then_statements, Clause::else_statements}));
    return d;
}

// PerformStatement ----------------------------------------------------------

Json PerformVarying::to_dict() const {
    return Json{{"variable", variable}, {"from_value", from_value}, {"by_value", by_value}};
}

Json PerformAfter::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 4);
    d["until_condition"] = expression_or_null(until_condition);
    d["variable"] = variable;
    d["from_value"] = from_value;
    d["by_value"] = by_value;
    return d;
}

PerformStatement::PerformStatement(Location location_)
    : CobolStatement("PERFORM", std::move(location_)) {
    _set_clause(Clause::inline_statements, OwnedNodes{});
}

PerformStatement::~PerformStatement() = default;

std::string PerformStatement::class_name() const { return "PerformStatement"; }

void PerformStatement::set_target_paragraph(const std::string& name) {
    target_paragraph = name;
    _add_unique_operand(name);
}

void PerformStatement::set_thru_paragraph(const std::string& name) {
    thru_paragraph = name;
    _add_unique_operand(name);
}

void PerformStatement::set_times(const std::string& count) {
    times = count;
    _add_unique_operand(count);
}

void PerformStatement::set_varying(const std::string& variable, const std::string& from_value,
                                   const std::string& by_value) {
    varying_clause = PerformVarying{variable, from_value, by_value};
    for (const std::string* s : {&variable, &from_value, &by_value})
        if (!s->empty()) _add_unique_operand(*s);
}

void PerformStatement::add_after(const std::string& variable, const std::string& from_value,
                                 const std::string& by_value,
                                 std::unique_ptr<CobolExpression> until) {
    after_clauses.push_back(PerformAfter{std::move(until), variable, from_value, by_value});
    for (const std::string* s : {&variable, &from_value, &by_value})
        if (!s->empty()) _add_unique_operand(*s);
}

void PerformStatement::set_inline_statements(OwnedNodes statements) {
    _set_clause(Clause::inline_statements, std::move(statements));
}

CobolStatement* PerformStatement::add_inline_statement(std::unique_ptr<CobolStatement> statement) {
    CobolStatement* raw = statement.get();
    _append_to_clause(Clause::inline_statements, std::move(statement));
    return raw;
}

Json PerformStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 8);
    d["target_paragraph"] = json_or_null(target_paragraph);
    d["thru_paragraph"] = json_or_null(thru_paragraph);
    d["perform_type"] = perform_type;
    d["times"] = json_or_null(times);
    d["until_condition"] = expression_or_null(until_condition);
    d["varying_clause"] = varying_clause ? varying_clause->to_dict() : Json(nullptr);
    Json after = Json::array();
    for (const auto& a : after_clauses) after.push_back(a.to_dict());
    d["after_clauses"] = std::move(after);
    merge_into(d, _serialize_clauses({Clause::inline_statements}));
    return d;
}

// GoStatement -----------------------------------------------------------------

GoStatement::GoStatement(Location location_) : CobolStatement("GO", std::move(location_)) {}

std::string GoStatement::class_name() const { return "GoStatement"; }

void GoStatement::add_target_paragraph(const std::string& name) {
    target_paragraphs.push_back(name);
    if (target_paragraphs.size() == 1)
        target_paragraph = name;
    else
        target_paragraph.reset();
    _add_unique_operand(name);
}

void GoStatement::set_depending_on(const std::string& variable) {
    depending_on_variable = variable;
    _add_unique_operand(variable);
}

Json GoStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 3);
    d["target_paragraphs"] = target_paragraphs;
    d["target_paragraph"] = json_or_null(target_paragraph);
    d["depending_on_variable"] = json_or_null(depending_on_variable);
    return d;
}

// StopStatement ---------------------------------------------------------------

StopStatement::StopStatement(Location location_) : CobolStatement("STOP", std::move(location_)) {}

std::string StopStatement::class_name() const { return "StopStatement"; }

Json StopStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 1);
    d["stop_type"] = json_or_null(stop_type);
    return d;
}

// WhenSelector ------------------------------------------------------------------

WhenSelector WhenSelector::any() {
    WhenSelector s;
    s.type = "Any";
    return s;
}

WhenSelector WhenSelector::literal(std::string value) {
    WhenSelector s;
    s.type = "Literal";
    s.value = unquoted(value);
    return s;
}

WhenSelector WhenSelector::range(std::string start, std::string end) {
    WhenSelector s;
    s.type = "Range";
    s.start = unquoted(start);
    s.end = unquoted(end);
    return s;
}

WhenSelector WhenSelector::condition(std::string text) {
    WhenSelector s;
    s.type = "Condition";
    s.text = std::move(text);
    return s;
}

namespace {
const std::optional<std::string>* selector_field(const WhenSelector& s, std::string_view key) {
    if (key == "type") return &s.type;
    if (key == "value") return &s.value;
    if (key == "start") return &s.start;
    if (key == "end") return &s.end;
    if (key == "text") return &s.text;
    if (key == "operator") return &s.op;
    return nullptr;
}
}  // namespace

std::string WhenSelector::get(std::string_view key) const {
    const auto* f = selector_field(*this, key);
    return f && *f ? **f : std::string();
}

bool WhenSelector::has(std::string_view key) const {
    const auto* f = selector_field(*this, key);
    return f && f->has_value();
}

Json WhenSelector::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 6);
    if (type) d["type"] = *type;
    if (value) d["value"] = *value;
    if (start) d["start"] = *start;
    if (end) d["end"] = *end;
    if (text) d["text"] = *text;
    if (op) d["operator"] = *op;
    return d;
}

// WhenClause --------------------------------------------------------------------

WhenClause::WhenClause(Location location_) : ASTNode("WhenClause", std::move(location_)) {}

std::string WhenClause::class_name() const { return "WhenClause"; }

StatementList WhenClause::statements() const {
    StatementList out;
    out.reserve(children().size());
    for (const auto& c : children())
        if (auto* s = dynamic_cast<CobolStatement*>(c.get())) out.push_back(s);
    return out;
}

CobolStatement* WhenClause::add_statement(std::unique_ptr<CobolStatement> statement) {
    if (!statement) return nullptr;
    CobolStatement* raw = statement.get();
    add_child(NodePtr(std::move(statement)));
    return raw;
}

void WhenClause::add_statements(OwnedNodes statements) {
    for (auto& s : statements)
        if (s) add_child(std::move(s));
}

Json WhenClause::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 5);
    d["node_type"] = node_type;
    d["location"] = location ? location->to_dict() : Json(nullptr);
    if (!metadata().empty()) d["metadata"] = metadata();
    Json sel = Json::array();
    for (const auto& s : selectors) sel.push_back(s.to_dict());
    d["selectors"] = std::move(sel);
    d["statements"] = statements_document(statements());
    return d;
}

// EvaluateStatement ---------------------------------------------------------------

EvaluateStatement::EvaluateStatement(Location location_)
    : CobolStatement("EVALUATE", std::move(location_)) {
    _set_clause(Clause::when_clauses, OwnedNodes{});
}

EvaluateStatement::~EvaluateStatement() = default;

std::string EvaluateStatement::class_name() const { return "EvaluateStatement"; }

void EvaluateStatement::add_subject(std::string subject) {
    if (!subject.empty() && subject != "TRUE" && subject != "FALSE") _add_unique_operand(subject);
    subjects.emplace_back(std::move(subject));
}

void EvaluateStatement::add_subject(std::unique_ptr<CobolExpression> subject) {
    if (!subject) return;
    subjects.emplace_back(std::move(subject));
}

std::vector<WhenClause*> EvaluateStatement::when_clauses() const {
    std::vector<WhenClause*> out;
    for (ASTNode* n : clause(Clause::when_clauses))
        if (auto* w = dynamic_cast<WhenClause*>(n)) out.push_back(w);
    return out;
}

WhenClause* EvaluateStatement::add_when_clause(std::unique_ptr<WhenClause> when) {
    WhenClause* raw = when.get();
    _append_to_clause(Clause::when_clauses, std::move(when));
    return raw;
}

WhenClause* EvaluateStatement::default_when() const {
    NodeList n = clause(Clause::default_when);
    return n.empty() ? nullptr : dynamic_cast<WhenClause*>(n.front());
}

WhenClause* EvaluateStatement::set_default_when(std::unique_ptr<WhenClause> when) {
    WhenClause* raw = when.get();
    OwnedNodes nodes;
    if (when) nodes.push_back(std::move(when));
    _set_clause(Clause::default_when, std::move(nodes));
    return raw;
}

Json EvaluateStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 3);
    Json subj = Json::array();
    for (const auto& s : subjects) {
        if (auto* t = std::get_if<std::string>(&s))
            subj.push_back(*t);
        else
            subj.push_back(expression_or_null(std::get<std::unique_ptr<CobolExpression>>(s)));
    }
    d["subjects"] = std::move(subj);
    merge_into(d, _serialize_clauses({Clause::when_clauses}));
    WhenClause* other = default_when();
    d["default_when"] = other ? nested_document(*other) : Json(nullptr);
    return d;
}

// SearchStatement -------------------------------------------------------------------

SearchStatement::SearchStatement(Location location_)
    : CobolStatement("SEARCH", std::move(location_)) {}

std::string SearchStatement::class_name() const { return "SearchStatement"; }

void SearchStatement::set_table_name(const std::string& name) {
    table_name = name;
    _add_unique_operand(name);
}

void SearchStatement::set_varying_variable(const std::string& name) {
    varying_variable = name;
    _add_unique_operand(name);
}

std::optional<StatementList> SearchStatement::at_end_clause() const {
    if (!has_clause(Clause::at_end_clause)) return std::nullopt;
    return clause_statements(Clause::at_end_clause);
}

void SearchStatement::set_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::at_end_clause, std::move(statements));
}

void SearchStatement::add_when(std::string condition, OwnedNodes statements) {
    Arm arm;
    arm.condition = std::move(condition);
    arm.nodes.reserve(statements.size());
    for (auto& s : statements)
        if (s) arm.nodes.push_back(add_child(std::move(s)));
    arms_.push_back(std::move(arm));
}

std::vector<SearchWhen> SearchStatement::when_clauses() const {
    std::vector<SearchWhen> out;
    out.reserve(arms_.size());
    for (const Arm& arm : arms_) {
        SearchWhen w;
        w.condition = arm.condition;
        for (ASTNode* n : _live_children(arm.nodes))
            if (auto* s = dynamic_cast<CobolStatement*>(n)) w.statements.push_back(s);
        out.push_back(std::move(w));
    }
    return out;
}

Json SearchStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["table_name"] = json_or_null(table_name);
    d["varying_variable"] = json_or_null(varying_variable);
    d["search_all"] = search_all;
    Json whens = Json::array();
    for (const SearchWhen& w : when_clauses()) {
        Json arm = Json::object();
        arm["condition"] = w.condition;
        arm["statements"] = statements_document(w.statements);
        whens.push_back(std::move(arm));
    }
    d["when_clauses"] = std::move(whens);
    merge_into(d, _serialize_clauses({Clause::at_end_clause}));
    return d;
}

}  // namespace trellan::models::statements
