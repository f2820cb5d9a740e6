/*
 * Builds and writes out the nodes that steer control flow: IF, PERFORM, GO, STOP, EVALUATE and
 * SEARCH, with the WHEN clauses and selectors they use. Bodies become children of their statement,
 * mostly through the base's clause store, while SEARCH keeps its own list of arms that points at
 * its children. Conditions and expression subjects are held in fields instead, and reach the
 * document through the nested writer. Setters for names also feed the operand list, which holds a
 * text once. Each write_members call begins with the base keys, and the order of its calls is the
 * key order of the document.
 */
#include "models/statements/control.h"

#include <utility>

namespace trellan::models::statements {

namespace {

// Writes only the array, so the caller must have written the key just before. Entries go through
// write_nested_document and not write_dict, which keeps the stack bounded when bodies are nested
// very deeply.
void write_body(JsonSink& out, const NodeList& body) {
    out.begin_array();
    for (const ASTNode* n : body) write_nested_document(out, *n);
    out.end_array();
}

}  // namespace

// IfStatement -----------------------------------------------------------------

IfStatement::IfStatement(Location location_) : CobolStatement("IF", std::move(location_)) {
    // Both branches get a value at once, so has_clause is true for them even on an IF that has
    // received no statement; it cannot be used to tell whether an ELSE was written.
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
    // The address is taken before the move, because the unique_ptr is empty afterwards. The caller
    // gets a plain pointer to a node that this statement now owns.
    CobolStatement* raw = statement.get();
    _append_to_clause(Clause::then_statements, std::move(statement));
    return raw;
}

CobolStatement* IfStatement::add_else_statement(std::unique_ptr<CobolStatement> statement) {
    CobolStatement* raw = statement.get();
    _append_to_clause(Clause::else_statements, std::move(statement));
    return raw;
}

void IfStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    // The condition is held by a field and is not a child, so a walk over the children does not
    // meet it; an unset one is written as null.
    write_node_or_null(out, "condition", condition.get());
    _write_clauses(out, {Clause::then_statements, Clause::else_statements});
}

// PerformStatement ----------------------------------------------------------

Json PerformVarying::to_dict() const { return built_document(*this); }

// The stop condition is not part of this record: for the main VARYING it is the statement's own
// until_condition, whereas each AFTER record carries its own.
void PerformVarying::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("variable", variable);
    out.member("from_value", from_value);
    out.member("by_value", by_value);
    out.end_object();
}

Json PerformAfter::to_dict() const { return built_document(*this); }

void PerformAfter::write_dict(JsonSink& out) const {
    out.begin_object();
    write_node_or_null(out, "until_condition", until_condition.get());
    out.member("variable", variable);
    out.member("from_value", from_value);
    out.member("by_value", by_value);
    out.end_object();
}

PerformStatement::PerformStatement(Location location_)
    : CobolStatement("PERFORM", std::move(location_)) {
    // An out-of-line PERFORM therefore also has this clause, with an empty list.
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

// Each call appends one more AFTER level, so call order is the nesting order in the document. The
// condition moves into the record and adds no operands. After VARYING I, 1, 1, an AFTER of J, 1, 2
// adds just J and 2.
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

void PerformStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("target_paragraph", target_paragraph);
    out.member("thru_paragraph", thru_paragraph);
    out.member("perform_type", perform_type.str());
    out.member("times", times);
    write_node_or_null(out, "until_condition", until_condition.get());
    // The key is written in both cases, with null standing for a PERFORM without VARYING, so
    // readers can rely on it being there.
    out.key("varying_clause");
    if (varying_clause)
        varying_clause->write_dict(out);
    else
        out.null();
    out.key("after_clauses");
    out.begin_array();
    for (const auto& a : after_clauses) a.write_dict(out);
    out.end_array();
    _write_clauses(out, {Clause::inline_statements});
}

// GoStatement -----------------------------------------------------------------

GoStatement::GoStatement(Location location_) : CobolStatement("GO", std::move(location_)) {}

std::string GoStatement::class_name() const { return "GoStatement"; }

// The single-target field is set only while the list has exactly one entry. Adding P1 sets it to
// P1; adding P2 makes the size 2 and clears it, and later additions leave it clear. The size
// counts repeats, so adding P1 twice clears it too, though P1 is one operand.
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

void GoStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("target_paragraphs", target_paragraphs);
    out.member("target_paragraph", target_paragraph);
    out.member("depending_on_variable", depending_on_variable);
}

// StopStatement ---------------------------------------------------------------

StopStatement::StopStatement(Location location_) : CobolStatement("STOP", std::move(location_)) {}

std::string StopStatement::class_name() const { return "StopStatement"; }

void StopStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("stop_type", stop_type);
}

// WhenSelector ------------------------------------------------------------------

WhenSelector WhenSelector::any() {
    WhenSelector s;
    s.type = "Any";
    return s;
}

// The value loses one pair of matching quotes, so 'A' is stored as A. The quoted form is not
// recorded here; as_written can return it only if written_value is set separately.
WhenSelector WhenSelector::literal(std::string value) {
    WhenSelector s;
    s.type = "Literal";
    s.value = unquoted(value);
    return s;
}

WhenSelector WhenSelector::range(std::string start, std::string end) {
    WhenSelector s;
    s.type = "Range";
    // Each end is unquoted on its own, so a range may mix a quoted and an unquoted end.
    s.start = unquoted(start);
    s.end = unquoted(end);
    return s;
}

WhenSelector WhenSelector::condition(std::string text) {
    WhenSelector s;
    s.type = "Condition";
    // Unlike literals and range ends, condition text keeps its quotes, since they can belong to a
    // literal inside the condition.
    s.text = std::move(text);
    return s;
}

namespace {
// Maps a document key to its field, with "operator" standing for op. The result has two levels: a
// null pointer means an unknown key, and a pointer to an empty optional means a known key that is
// not set. The keys must stay in step with those in write_dict.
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

// An unknown key, an unset field and a field holding an empty text all give an empty string; has()
// tells the last case from the other two.
std::string WhenSelector::get(std::string_view key) const {
    const auto* f = selector_field(*this, key);
    return f && *f ? **f : std::string();
}

// Only value, start and end have a written form. With value A and written_value 'A' this returns
// the quoted text; without written_value it falls back to get() and returns A. Other keys go
// straight to get().
std::string WhenSelector::as_written(std::string_view key) const {
    const std::optional<std::string>* written = key == "value"   ? &written_value
                                                : key == "start" ? &written_start
                                                : key == "end"   ? &written_end
                                                                 : nullptr;
    return written && *written ? **written : get(key);
}

bool WhenSelector::has(std::string_view key) const {
    const auto* f = selector_field(*this, key);
    return f && f->has_value();
}

Json WhenSelector::to_dict() const { return built_document(*this); }

// Unset fields are left out instead of being written as null, so a selector from any() gives just
// {"type": "Any"}. The written forms are not part of the document.
void WhenSelector::write_dict(JsonSink& out) const {
    out.begin_object();
    if (type) out.member("type", *type);
    if (value) out.member("value", *value);
    if (start) out.member("start", *start);
    if (end) out.member("end", *end);
    if (text) out.member("text", *text);
    if (op) out.member("operator", *op);
    out.end_object();
}

// WhenClause --------------------------------------------------------------------

WhenClause::WhenClause(Location location_) : ASTNode("WhenClause", std::move(location_)) {}

std::string WhenClause::class_name() const { return "WhenClause"; }

// Children that are not statements are skipped, so this list can be shorter than body(), which is
// what the document uses.
StatementList WhenClause::statements() const {
    StatementList out;
    out.reserve(children().size());
    for (const auto& c : children())
        if (auto* s = dynamic_cast<CobolStatement*>(c.get())) out.push_back(s);
    return out;
}

NodeList WhenClause::body() const {
    NodeList out;
    out.reserve(children().size());
    for (const auto& c : children()) out.push_back(c.get());
    return out;
}

bool WhenClause::shares_next_body() const {
    // The type is checked before the value is read, so metadata of another type under this key
    // counts as false.
    const Json value = get_metadata("shares_next_body", false);
    return value.is_boolean() && value.get<bool>();
}

void WhenClause::set_shares_next_body() { set_metadata("shares_next_body", true); }

CobolStatement* WhenClause::add_statement(std::unique_ptr<CobolStatement> statement) {
    // A null statement adds nothing and returns null, which spares the callers a check;
    // add_statements skips null entries in the same way.
    if (!statement) return nullptr;
    CobolStatement* raw = statement.get();
    add_child(NodePtr(std::move(statement)));
    return raw;
}

void WhenClause::add_statements(OwnedNodes statements) {
    for (auto& s : statements)
        if (s) add_child(std::move(s));
}

Json WhenClause::to_dict() const { return document_value(*this); }

void WhenClause::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    write_location(out, location);
    // Metadata comes before the selectors, and a shares_next_body marker appears in the document
    // through it.
    write_metadata(out, *this);
    out.key("selectors");
    out.begin_array();
    for (const auto& s : selectors) s.write_dict(out);
    out.end_array();
    out.key("statements");
    write_body(out, body());
    out.end_object();
}

// EvaluateStatement ---------------------------------------------------------------

EvaluateStatement::EvaluateStatement(Location location_)
    : CobolStatement("EVALUATE", std::move(location_)) {
    // Only the WHEN list gets a value here; default_when has none until set_default_when is
    // called.
    _set_clause(Clause::when_clauses, OwnedNodes{});
}

EvaluateStatement::~EvaluateStatement() = default;

std::string EvaluateStatement::class_name() const { return "EvaluateStatement"; }

void EvaluateStatement::add_subject(std::string subject) {
    // TRUE, FALSE and empty subjects are kept as subjects but are not operands, as they name no
    // data. EVALUATE TRUE gives one subject and no operand. The comparison is case-sensitive, and
    // the operand must be added before the text is moved away below.
    if (!subject.empty() && subject != "TRUE" && subject != "FALSE") _add_unique_operand(subject);
    subjects.emplace_back(std::move(subject));
}

// A null expression is dropped, and an expression subject adds nothing to the operands. The
// subject list owns the node, so it is not a child of the statement.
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

// Only live children are considered, so this gives null once the clause has been moved to another
// parent, as well as when none was set.
WhenClause* EvaluateStatement::default_when() const {
    NodeList n = clause(Clause::default_when);
    return n.empty() ? nullptr : dynamic_cast<WhenClause*>(n.front());
}

WhenClause* EvaluateStatement::set_default_when(std::unique_ptr<WhenClause> when) {
    WhenClause* raw = when.get();
    OwnedNodes nodes;
    // A null argument stores an empty list, not an absent value: default_when() then returns null
    // while has_clause reports true.
    if (when) nodes.push_back(std::move(when));
    _set_clause(Clause::default_when, std::move(nodes));
    return raw;
}

void EvaluateStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.key("subjects");
    out.begin_array();
    for (const auto& s : subjects) {
        // Every subject gives exactly one array element, so positions match the subject list: a
        // text as a string, an expression as its nested document, and an empty expression pointer
        // as null.
        if (auto* t = std::get_if<std::string>(&s)) {
            out.string(*t);
        } else if (const auto& e = std::get<std::unique_ptr<CobolExpression>>(s)) {
            write_nested_document(out, *e);
        } else {
            out.null();
        }
    }
    out.end_array();
    _write_clauses(out, {Clause::when_clauses});
    // Written as a single document or null, not as an array, which is why it does not go through
    // _write_clauses.
    write_node_or_null(out, "default_when", default_when());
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

// Nullopt means no AT END value was given; an empty list means it was given without statements.
std::optional<StatementList> SearchStatement::at_end_clause() const {
    if (!has_clause(Clause::at_end_clause)) return std::nullopt;
    return clause_statements(Clause::at_end_clause);
}

void SearchStatement::set_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::at_end_clause, std::move(statements));
}

// The statement owns the nodes as children and the arm keeps only their addresses. Null nodes are
// skipped, but the arm is recorded even when no node is left, so its condition still shows. Arms
// do not use the clause store, so has_clause(Clause::when_clauses) says nothing about them.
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
        // Filtering has to come before the cast below: an arm may still hold the address of a node
        // that was moved or destroyed, and dynamic_cast would read it. An arm that has lost all
        // its nodes keeps its condition and gets an empty body.
        w.body = _live_children(arm.nodes);
        for (ASTNode* n : w.body)
            if (auto* s = dynamic_cast<CobolStatement*>(n)) w.statements.push_back(s);
        out.push_back(std::move(w));
    }
    return out;
}

void SearchStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("table_name", table_name);
    out.member("varying_variable", varying_variable);
    out.member("search_all", search_all);
    out.key("when_clauses");
    out.begin_array();
    // The arms are records and not nodes, so their objects are written by hand from the filtered
    // list. The body is used instead of the statements, so that children of other kinds are
    // written as well.
    for (const SearchWhen& w : when_clauses()) {
        out.begin_object();
        out.member("condition", w.condition);
        out.key("statements");
        write_body(out, w.body);
        out.end_object();
    }
    out.end_array();
    _write_clauses(out, {Clause::at_end_clause});
}

}  // namespace trellan::models::statements
