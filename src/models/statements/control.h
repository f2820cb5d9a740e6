// Control-flow statement nodes: IF, PERFORM, GO TO, STOP, EVALUATE (with its
// WHEN clauses) and SEARCH.
//
// Texts are stored as written (names keep their case, literals their quotes);
// readers upper-case before comparing. Nested statements are children of the
// statement (or of its WhenClause), in source order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/statements/base.h"

namespace trellan::models::statements {

// IF condition THEN ... ELSE ... END-IF. statement_type "IF".
class IfStatement : public CobolStatement {
public:
    explicit IfStatement(Location location);
    std::string class_name() const override;

    // The condition tree, or none when no condition was built.
    std::unique_ptr<CobolExpression> condition;
    void set_condition(std::unique_ptr<CobolExpression> tree) { condition = std::move(tree); }

    // Never absent: empty when the phrase is missing.
    StatementList then_statements() const { return clause_statements(Clause::then_statements); }
    StatementList else_statements() const { return clause_statements(Clause::else_statements); }
    // Replace the branch (earlier statements stay children) / append one.
    void set_then_statements(OwnedNodes statements);
    void set_else_statements(OwnedNodes statements);
    CobolStatement* add_then_statement(std::unique_ptr<CobolStatement> statement);
    CobolStatement* add_else_statement(std::unique_ptr<CobolStatement> statement);

protected:
    // base keys, "condition", "then_statements", "else_statements"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// VARYING phrase of a PERFORM.
struct PerformVarying {
    std::string variable;
    std::string from_value;
    std::string by_value;
    // {"variable", "from_value", "by_value"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// AFTER phrase of a PERFORM VARYING.
struct PerformAfter {
    std::unique_ptr<CobolExpression> until_condition;  // wrapper, or none
    std::string variable;
    std::string from_value;
    std::string by_value;
    // {"until_condition", "variable", "from_value", "by_value"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// PERFORM, out-of-line (target/thru) or inline (body). statement_type
// "PERFORM".
class PerformStatement : public CobolStatement {
public:
    explicit PerformStatement(Location location);
    ~PerformStatement() override;
    std::string class_name() const override;

    std::optional<std::string> target_paragraph;  // none for inline
    // The phrases most PERFORMs leave out are held out of line.
    models::OutOfLineText thru_paragraph;
    // The sections that qualify the names (P OF S, P IN S), as written;
    // none for an unqualified name. Not part of the document.
    models::OutOfLineText target_section;
    models::OutOfLineText thru_section;
    // "SIMPLE" (no loop), "UNTIL", "VARYING", "TIMES".
    models::NodeType perform_type{"SIMPLE"};
    // Count of PERFORM ... TIMES (identifier or literal), as written.
    models::OutOfLineText times;
    // A plain CobolExpression wrapper ("UNTIL"): operands[0] holds the
    // condition's joined source text, condition_tree() the decomposed tree.
    std::unique_ptr<CobolExpression> until_condition;
    models::OutOfLine<PerformVarying> varying_clause;
    std::vector<PerformAfter> after_clauses;

    // Each name also becomes an operand (once).
    void set_target_paragraph(const std::string& name);
    void set_thru_paragraph(const std::string& name);
    void set_perform_type(std::string type) { perform_type = std::move(type); }
    void set_times(const std::string& count);
    void set_until_condition(std::unique_ptr<CobolExpression> wrapper) {
        until_condition = std::move(wrapper);
    }
    // The variable, from and by values also become operands (once).
    void set_varying(const std::string& variable, const std::string& from_value,
                     const std::string& by_value);
    void add_after(const std::string& variable, const std::string& from_value,
                   const std::string& by_value, std::unique_ptr<CobolExpression> until_condition);

    // Never absent: empty for an out-of-line PERFORM.
    StatementList inline_statements() const { return clause_statements(Clause::inline_statements); }
    void set_inline_statements(OwnedNodes statements);
    CobolStatement* add_inline_statement(std::unique_ptr<CobolStatement> statement);

protected:
    // base keys, "target_paragraph", "thru_paragraph", "perform_type",
    // "times", "until_condition", "varying_clause" (object or null),
    // "after_clauses", "inline_statements"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// GO TO, GO TO ... DEPENDING ON. statement_type "GO".
class GoStatement : public CobolStatement {
public:
    explicit GoStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> target_paragraphs;  // all targets in order
    std::optional<std::string> target_paragraph;  // the target when exactly one
    std::optional<std::string> depending_on_variable;
    // Per target, the section that qualifies it (P OF S, P IN S) as
    // written, the empty text for none. Not part of the document.
    std::vector<std::string> target_sections;

    // Appends a target (also an operand) and keeps target_paragraph in step.
    void add_target_paragraph(const std::string& name);
    void set_depending_on(const std::string& variable);

protected:
    // base keys, "target_paragraphs", "target_paragraph", "depending_on_variable"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// STOP RUN / STOP literal. statement_type "STOP".
class StopStatement : public CobolStatement {
public:
    explicit StopStatement(Location location);
    std::string class_name() const override;

    // "RUN" for STOP RUN; the literal as written otherwise.
    std::optional<std::string> stop_type;
    void set_stop_type(std::string type) { stop_type = std::move(type); }

protected:
    // base keys, "stop_type"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// One selector of a WHEN phrase. Only the keys that were set exist.
struct WhenSelector {
    std::optional<std::string> type;  // "Any", "Literal", "Range", "Condition"
    std::optional<std::string> value;  // Literal, unquoted
    std::optional<std::string> start;  // Range
    std::optional<std::string> end;    // Range
    std::optional<std::string> text;   // Condition
    std::optional<std::string> op;     // "operator"
    // value, start and end as the source writes them (string literals in
    // apostrophes), for texts shown to a reader; not in the document.
    std::optional<std::string> written_value, written_start, written_end;

    // What the parser saw of a value or bound (not part of the document):
    // a literal, a data name, or one figurative constant.
    enum class ValueKind : unsigned char { literal, data_name, figurative };
    ValueKind value_kind = ValueKind::literal;
    ValueKind start_kind = ValueKind::literal;
    ValueKind end_kind = ValueKind::literal;
    // The selector's words began with NOT (not part of the document).
    bool negated = false;

    // literal() and range() store their values without surrounding quotes.
    static WhenSelector any();
    static WhenSelector literal(std::string value);
    static WhenSelector range(std::string start, std::string end);
    static WhenSelector condition(std::string text);

    // The entry of that key ("type", "value", "start", "end", "text",
    // "operator"); "" when it is not set.
    std::string get(std::string_view key) const;
    bool has(std::string_view key) const;
    // The entry of "value", "start" or "end" as written when that is known,
    // otherwise get(key).
    std::string as_written(std::string_view key) const;
    // The set keys in the order type, value, start, end, text, operator.
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// WHEN phrase of an EVALUATE (WHEN OTHER included): a node (node type
// "WhenClause", not a statement) whose children are its body: statements
// and EXEC CICS / EXEC IMS blocks, in source order.
//
// Stacked WHENs (WHEN 1 WHEN 2 DISPLAY 'ONE OR TWO') stay one clause per
// WHEN, each with its own selectors; every clause but the last of the stack
// has an empty body and the metadata "shares_next_body" true: its body is
// the body of the clause that follows it (the WHEN OTHER clause when the
// stack ends there). A WHEN without statements that is not followed by
// another WHEN has no such mark: it does nothing.
class WhenClause : public ASTNode {
public:
    explicit WhenClause(Location location);
    std::string class_name() const override;

    std::vector<WhenSelector> selectors;
    void add_selector(WhenSelector selector) { selectors.push_back(std::move(selector)); }

    // The statements in order (the children that are statements).
    StatementList statements() const;
    // The whole body in order: statements and EXEC CICS / IMS nodes.
    NodeList body() const;
    CobolStatement* add_statement(std::unique_ptr<CobolStatement> statement);
    void add_statements(OwnedNodes statements);

    // The mark of a stacked WHEN (metadata "shares_next_body").
    bool shares_next_body() const;
    void set_shares_next_body();

    // "node_type", "location", "metadata" (when not empty), "selectors",
    // "statements" (the body)
    Json to_dict() const override;
    void write_dict(JsonSink& out) const override;
};

// A subject of EVALUATE: a text ("TRUE", or the subject as written) or an
// expression node.
using EvaluateSubject = std::variant<std::string, std::unique_ptr<CobolExpression>>;

// EVALUATE. statement_type "EVALUATE".
class EvaluateStatement : public CobolStatement {
public:
    explicit EvaluateStatement(Location location);
    ~EvaluateStatement() override;
    std::string class_name() const override;

    std::vector<EvaluateSubject> subjects;
    // A text subject other than TRUE/FALSE also becomes an operand.
    void add_subject(std::string subject);
    void add_subject(std::unique_ptr<CobolExpression> subject);

    // WHEN phrases in source order, WHEN OTHER excluded.
    std::vector<WhenClause*> when_clauses() const;
    WhenClause* add_when_clause(std::unique_ptr<WhenClause> when);
    // WHEN OTHER, or none. Setting it again replaces it (the earlier one
    // stays a child).
    WhenClause* default_when() const;
    WhenClause* set_default_when(std::unique_ptr<WhenClause> when);

protected:
    // base keys, "subjects" (texts or expression documents),
    // "when_clauses", "default_when" (document or null)
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// One WHEN arm of a SEARCH, as a reader sees it.
struct SearchWhen {
    std::string condition;     // the condition text as written
    StatementList statements;  // children of the SEARCH
    NodeList body;             // statements and EXEC CICS / IMS nodes, in order
};

// SEARCH / SEARCH ALL. statement_type "SEARCH".
class SearchStatement : public CobolStatement {
public:
    explicit SearchStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> table_name;
    std::optional<std::string> varying_variable;
    bool search_all = false;

    // Each also becomes an operand (once).
    void set_table_name(const std::string& name);
    void set_varying_variable(const std::string& name);
    void set_search_all(bool value = true) { search_all = value; }

    // The AT END statements, or none.
    std::optional<StatementList> at_end_clause() const;
    void set_at_end_clause(std::optional<OwnedNodes> statements);

    // Appends a WHEN arm; its statements become children of the SEARCH.
    void add_when(std::string condition, OwnedNodes statements);
    std::vector<SearchWhen> when_clauses() const;

protected:
    // base keys, "table_name", "varying_variable", "search_all",
    // "when_clauses" ([{"condition", "statements" (the arm's body)}]),
    // "at_end_clause"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }

private:
    struct Arm {
        std::string condition;
        std::vector<ASTNode*> nodes;  // non-owning; owned as children
    };
    std::vector<Arm> arms_;
};

}  // namespace trellan::models::statements
