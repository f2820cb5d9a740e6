/*
 * Fills the flow graph of one PROCEDURE DIVISION in two passes that share the caller's
 * collections. The first creates the nodes and fixes their order; the second walks each
 * paragraph's statements and looks its node up by key, so it has to run after the first, and both
 * get their keys from the same functions. The walk keeps an explicit last-in, first-out stack,
 * which is why lists are pushed in reverse throughout. Statements raise counters on the
 * paragraph's node, pass control transfers to the edge collector, and open branch nodes whose arms
 * then become the source of the statements under them.
 */
#include "analysis/program_flow/scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <variant>

#include "analysis/program_flow/condition_text.h"
#include "analysis/program_flow/control_model.h"
#include "analysis/tree_walk.h"
#include "analysis/program_flow/statement_summary.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {

namespace st = models::statements;
using models::ASTNode;
using models::NodeList;
using models::SourceLocation;

namespace {

// An absent string and an empty one count alike as no text.
bool has_text(const std::optional<std::string>& s) { return s && !s->empty(); }

// The summary of an arm: that of its first statement or EXEC block, none
// for an arm without one.
std::optional<std::string> arm_summary(const NodeList& body) { return summarize_arm(body); }

// A missing location becomes a JSON null, so a decision record has its "location" key either way.
Json location_document(const std::optional<SourceLocation>& loc) {
    if (!loc) return nullptr;
    return loc->to_dict();
}

// Metadata that is absent or not a boolean reads as not declarative; the type test comes first so
// that get<bool> is not tried on another JSON type.
bool is_declarative(const models::CobolSection& section) {
    const Json flag = section.get_metadata("declaratives", false);
    return flag.is_boolean() && flag.get<bool>();
}

// A WHEN label's entry: a missing one is the empty text.
std::string selector_entry(const st::WhenSelector& sel, std::string_view key) { return sel.get(key); }

// Only the first selector shapes the label, even when the clause has several. A Range from 1 to 9
// reads "WHEN 1..9". `position` counts from 1 and is used when there is no selector or its type is
// none of those tested, so the second such clause reads "WHEN 2".
std::string when_label(const st::WhenClause& clause, std::size_t position) {
    if (!clause.selectors.empty()) {
        const st::WhenSelector& sel = clause.selectors.front();
        const std::string type = sel.type.value_or("");
        if (type == "Any") return "WHEN ANY";
        if (type == "Literal" || type == "Identifier") return "WHEN " + sel.as_written("value");
        if (type == "Range") return "WHEN " + sel.as_written("start") + ".." + sel.as_written("end");
        if (type == "Condition") return "WHEN " + selector_entry(sel, "text");
    }
    return "WHEN " + std::to_string(position);
}

// The kinds the visit tells apart, in the order it tests them.
enum class Kind : std::uint8_t {
    NotAStatement,
    Perform,
    Go,
    Call,
    If,
    Evaluate,
    Search,
    Sort,
    Merge,
    Alter,
    Cancel,
    Return,
    Stop,
    Goback,
    Exit,
    Entry,  // no kind of the dispatch: its clauses are walked
    Other,
};

// The kind of a node by the class tests alone.
Kind classify(const ASTNode& node) {
    // The statement test has to come first: the visit casts each node of another kind than
    // NotAStatement to CobolStatement without a further check. A statement that matches no class
    // below stays Other.
    Kind k = Kind::Other;
    if (!dynamic_cast<const st::CobolStatement*>(&node)) k = Kind::NotAStatement;
    else if (dynamic_cast<const st::PerformStatement*>(&node)) k = Kind::Perform;
    else if (dynamic_cast<const st::GoStatement*>(&node)) k = Kind::Go;
    else if (dynamic_cast<const st::CallStatement*>(&node)) k = Kind::Call;
    else if (dynamic_cast<const st::IfStatement*>(&node)) k = Kind::If;
    else if (dynamic_cast<const st::EvaluateStatement*>(&node)) k = Kind::Evaluate;
    else if (dynamic_cast<const st::SearchStatement*>(&node)) k = Kind::Search;
    else if (dynamic_cast<const st::SortStatement*>(&node)) k = Kind::Sort;
    else if (dynamic_cast<const st::MergeStatement*>(&node)) k = Kind::Merge;
    else if (dynamic_cast<const st::AlterStatement*>(&node)) k = Kind::Alter;
    else if (dynamic_cast<const st::CancelStatement*>(&node)) k = Kind::Cancel;
    else if (dynamic_cast<const st::ReturnStatement*>(&node)) k = Kind::Return;
    else if (dynamic_cast<const st::StopStatement*>(&node)) k = Kind::Stop;
    else if (dynamic_cast<const st::GobackStatement*>(&node)) k = Kind::Goback;
    else if (dynamic_cast<const st::ExitStatement*>(&node)) k = Kind::Exit;
    else if (dynamic_cast<const st::EntryStatement*>(&node)) k = Kind::Entry;
    return k;
}

// The kind of a node, found by the class tests once per dynamic type.
struct KindTag {};
// As the result is kept per dynamic type, classify may look at a node's class only; a test on a
// node's values would give the first node's answer to every later node of that type.
Kind kind_of(const ASTNode& node) { return analysis::tree_walk::kind_of<KindTag, Kind>(node, classify); }

}  // namespace

bool is_valid_procedure_name(std::string_view name) { return !name.empty() && name != "."; }

bool is_valid_procedure_name(const std::optional<std::string>& name) {
    return name && is_valid_procedure_name(std::string_view(*name));
}

// Stores references only, so the collections and the collector must outlive the scanner.
ProcedureScanner::ProcedureScanner(FlowNodeMap& nodes, std::vector<std::string>& ordered_procedures,
                                   std::vector<FlowEdge>& edges, NameSet& exit_points,
                                   std::vector<std::unique_ptr<BranchNode>>& branch_nodes, EdgeCollector& collector)
    : _nodes(nodes),
      _ordered_procedures(ordered_procedures),
      _edges(edges),
      _exit_points(exit_points),
      _branch_nodes(branch_nodes),
      _collector(collector) {}

ProcedureScanner::~ProcedureScanner() = default;

bool ProcedureScanner::add_node(const std::string& key, std::string_view type,
                                const std::optional<SourceLocation>& loc) {
    // The key joins the ordered list only together with a new node, so the list holds no key twice
    // on account of this method. A refused duplicate leaves the first node's type and location as
    // they are.
    if (_nodes.count(key)) return false;
    _nodes.emplace(key, std::make_shared<FlowNode>(key, std::string(type), loc));
    _ordered_procedures.push_back(key);
    return true;
}

std::optional<std::string> ProcedureScanner::paragraph_key(const models::CobolParagraph& para,
                                                           const models::CobolSection* section) {
    // A nameless paragraph takes the key of what it continues: the upper-cased section name, or
    // the division head when there is no section. In a section without a name it has no key, and
    // its statements are then not scanned.
    if (para.paragraph_name.empty()) {
        // The statements right after a header continue that procedure.
        if (!section) return std::string(kDivisionHeadKey);
        const std::string name = section->procedure_name();
        if (name.empty()) return std::nullopt;
        return platform::upper(name);
    }
    if (!is_valid_procedure_name(std::string_view(para.paragraph_name))) return std::nullopt;
    return platform::upper(para.paragraph_name);
}

std::optional<std::string> ProcedureScanner::shown_key(const models::CobolParagraph& para,
                                                      const models::CobolSection* section) const {
    // The model is searched by the address of the procedure object, not by its name, so it must
    // have been built from the very tree that is scanned here.
    if (model_ && !model_->renamed.empty()) {
        // The statements right after a section header are the section's.
        const models::CobolProcedure* procedure = &para;
        // At the head of the division this leaves a null pointer, which the test below rejects, so
        // the key falls through to paragraph_key.
        if (para.paragraph_name.empty()) procedure = section;
        if (auto it = model_->renamed.find(procedure); procedure && it != model_->renamed.end())
            return model_->procedures[it->second].name;
    }
    // Reached without a model, without renames, or for a procedure the model did not rename.
    return paragraph_key(para, section);
}

std::string ProcedureScanner::shown_section_key(const models::CobolSection& section) const {
    if (model_ && !model_->renamed.empty()) {
        if (auto it = model_->renamed.find(&section); it != model_->renamed.end())
            return model_->procedures[it->second].name;
    }
    // Must form the name just as paragraph_key does for a nameless paragraph in a section;
    // otherwise the statements after the header would miss the section's node.
    return platform::upper(section.procedure_name());
}

void ProcedureScanner::collect_procedures(const models::CobolDivision& proc_division) {
    struct Item {
        const models::CobolSection* section;
        const models::CobolParagraph* paragraph;
    };
    // The order of the text the parser read (copybook paragraphs stand
    // where their COPY stood), not that of the line numbers, which restart
    // in each copybook: the declarative sections, the paragraphs outside
    // sections, the other sections.
    std::vector<Item> items;
    items.reserve(proc_division.section_map().size() + proc_division.paragraphs().size());
    // Both location checks run over everything before the first node is added, so a throw leaves
    // the collections untouched. Paragraphs inside sections are not checked.
    for (const auto& [name, section] : proc_division.section_map()) {
        if (!section->location)
            throw platform::ValueError("Section '" + name + "' has no location: the procedures cannot be ordered");
    }
    for (const models::CobolParagraph* para : proc_division.paragraphs()) {
        if (!para->location)
            throw platform::ValueError("Paragraph '" + para->paragraph_name +
                                       "' has no location: the procedures cannot be ordered");
    }
    // Three passes build the order: declarative sections, loose paragraphs, other sections. With
    // declarative section D, paragraph P and section S the items are D, P, S. The order also
    // decides which of two equal names gets the node, since the first one added keeps it.
    for (const auto& entry : proc_division.section_map())
        if (is_declarative(*entry.second)) items.push_back({entry.second, nullptr});
    for (const models::CobolParagraph* para : proc_division.paragraphs()) items.push_back({nullptr, para});
    for (const auto& entry : proc_division.section_map())
        if (!is_declarative(*entry.second)) items.push_back({entry.second, nullptr});

    auto add_paragraph = [&](const models::CobolParagraph& para, const models::CobolSection* section) {
        // A paragraph without a name makes a node only at the head of the
        // division; in a section it continues the section's node.
        if (para.paragraph_name.empty() && section) return;
        // No key means no usable name, such as ".", and the paragraph gets no node.
        const std::optional<std::string> key = shown_key(para, section);
        if (!key) return;
        add_node(*key, "PARAGRAPH", para.location);
    };
    for (const Item& item : items) {
        if (!item.section) {
            add_paragraph(*item.paragraph, nullptr);
            continue;
        }
        const models::CobolSection& section = *item.section;
        // Remembers where this section's keys begin in the ordered list, so that the declarative
        // ones can be picked out once its paragraphs are added.
        const std::size_t first = _ordered_procedures.size();
        // A section without a name gets no node of its own, yet its named paragraphs are still
        // added.
        const std::string name = section.procedure_name();
        std::optional<std::string> section_key;
        if (!name.empty()) {
            section_key = shown_section_key(section);
            add_node(*section_key, "SECTION", section.location);
        }
        for (const models::CobolParagraph* para : section.paragraphs()) add_paragraph(*para, &section);
        // If D with paragraphs P and Q starts at index 0, the loop covers 0 to 2. A key that
        // add_node refused here is not in that range, but it can only come from an earlier
        // declarative section, as these are handled first, and so is in the set already.
        if (is_declarative(section)) {
            if (section_key) declarative_procedures_.insert(*section_key);
            for (std::size_t i = first; i < _ordered_procedures.size(); ++i)
                declarative_procedures_.insert(_ordered_procedures[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// The walk of one paragraph.

class ProcedureScanner::ParagraphWalk {
public:
    // Keeps references to the name and the node; both must live until run returns, since edges and
    // stack items refer to the name.
    ParagraphWalk(ProcedureScanner& scanner, const std::string& proc_name, FlowNode& node)
        : s_(scanner), proc_name_(proc_name), node_(node) {}

    // Pops until the stack is empty. A visited statement pushes its nested lists on top, so they
    // are finished before the statement that follows it, which gives the source order without
    // recursion.
    void run(const models::CobolParagraph& para) {
        push_many(para.statements(), &proc_name_, nullptr);
        while (!work_.empty()) {
            // The item is moved out and popped before it is handled, because handling pushes onto
            // the same vector and may reallocate it.
            WorkItem item = std::move(work_.back());
            work_.pop_back();
            // A set `decision` marks a deferred EVALUATE step; such an item has no statement and
            // no source id, so it must not reach visit.
            if (item.decision) run_step(item);
            else visit(item.stmt, *item.source_id, item.arm);
        }
    }

private:
    // Stores the address of the source id, not a copy. It must point to a string that outlives the
    // item: the paragraph's name or the arm_id of an arm held on the heap.
    void push_one(const ASTNode* stmt, const std::string* source_id, BranchArm* arm) {
        WorkItem item;
        item.stmt = stmt;
        item.source_id = source_id;
        item.arm = arm;
        work_.push_back(std::move(item));
    }
    template <class List>
    void push_many(const List& stmts, const std::string* source_id, BranchArm* arm) {
        // Pushed from the back so that statements A, B, C are popped as A, B, C.
        for (auto it = stmts.rbegin(); it != stmts.rend(); ++it) push_one(*it, source_id, arm);
    }

    // The statements of one clause, visited in clause order.
    void push_clause(const st::CobolStatement& stmt, st::Clause clause, const std::string* source_id, BranchArm* arm) {
        if (!stmt.has_clause(clause)) return;
        push_many(stmt.clause(clause), source_id, arm);
    }

    void visit(const ASTNode* stmt, const std::string& source_id, BranchArm* arm);
    void visit_if(const st::IfStatement& stmt, const std::string& source_id);
    void visit_evaluate(const st::EvaluateStatement& stmt, const std::string& source_id);
    void visit_search(const st::SearchStatement& stmt, const std::string& source_id, BranchArm* arm);
    void run_step(WorkItem& item);
    // The target as its node is named (a repeated name with its section).
    void record_target(BranchArm* arm, const std::optional<std::string>& target,
                       const std::optional<std::string>& section) {
        // Outside an arm there is nothing to record. Inside one, the target goes to the innermost
        // arm only, as each nested IF or WHEN passes its own arm down.
        if (arm && has_text(target))
            arm->add_nested_call_target(s_._collector.target_name(qualified_name(*target, section), proc_name_));
    }

    ProcedureScanner& s_;
    const std::string& proc_name_;
    FlowNode& node_;
    // The set and the stack belong to the scanner and are borrowed, so their storage is reused;
    // the scanner empties them before each walk.
    platform::AddressSet& visited_ = s_.visited_;
    std::vector<WorkItem>& work_ = s_.work_;
};

// Two names travel with a statement: `source_id` is where a branch edge starts, the paragraph or
// the enclosing arm, while proc_name_ is the paragraph itself, which the collector is given for
// every transfer, even inside an arm.
void ProcedureScanner::ParagraphWalk::visit(const ASTNode* node, const std::string& source_id, BranchArm* arm) {
    if (!node) return;
    // A node reached a second time within the paragraph is skipped whole, so it is counted once
    // and its bodies are not pushed again.
    if (!visited_.insert(node)) return;
    ++node_.statement_count;
    const Kind kind = kind_of(*node);
    if (kind == Kind::NotAStatement) {  // an EXEC block: counted by its node type, no bodies
        node_.count_statement_type(node->node_type.str());
        return;
    }
    // Valid without a check because classify gives NotAStatement to whatever is not a
    // CobolStatement, and that case has returned above.
    const auto& stmt = static_cast<const st::CobolStatement&>(*node);
    if (!stmt.statement_type.empty()) node_.count_statement_type(stmt.statement_type);

    switch (kind) {
        case Kind::Perform: {
            const auto& perform = static_cast<const st::PerformStatement&>(stmt);
            ++node_.perform_count;
            s_._collector.process_perform(perform, proc_name_);
            record_target(arm, perform.target_paragraph, perform.target_section);
            // An inline body is no branch: its statements keep the source and the arm of the
            // PERFORM.
            push_clause(perform, st::Clause::inline_statements, &source_id, arm);
            return;
        }
        case Kind::Go: {
            const auto& go = static_cast<const st::GoStatement&>(stmt);
            ++node_.goto_count;
            s_._collector.process_goto(go, proc_name_);
            // A section qualifies the target only when there is exactly one; with none or several
            // the name goes in unqualified.
            record_target(arm, go.target_paragraph,
                          go.target_sections.size() == 1 ? std::optional<std::string>(go.target_sections.front())
                                                         : std::nullopt);
            return;
        }
        case Kind::Call: {
            const auto& call = static_cast<const st::CallStatement&>(stmt);
            ++node_.call_count;
            s_._collector.process_call(call, proc_name_);
            // The NOT ON OVERFLOW body is not walked.
            push_clause(call, st::Clause::not_on_exception, &source_id, arm);
            // Pushing reverses the order: the ON OVERFLOW body is visited first, then ON
            // EXCEPTION, then NOT ON EXCEPTION.
            push_clause(call, st::Clause::on_exception, &source_id, arm);
            push_clause(call, st::Clause::on_overflow, &source_id, arm);
            return;
        }
        case Kind::If:
            // The enclosing arm is not passed on, since the IF creates arms of its own. The tie to
            // the outer arm is the edge that starts at `source_id`.
            visit_if(static_cast<const st::IfStatement&>(stmt), source_id);
            return;
        case Kind::Evaluate:
            visit_evaluate(static_cast<const st::EvaluateStatement&>(stmt), source_id);
            return;
        case Kind::Search:
            visit_search(static_cast<const st::SearchStatement&>(stmt), source_id, arm);
            return;
        case Kind::Sort:
            s_._collector.process_sort(static_cast<const st::SortStatement&>(stmt), proc_name_);
            return;
        case Kind::Merge:
            s_._collector.process_merge(static_cast<const st::MergeStatement&>(stmt), proc_name_);
            return;
        case Kind::Alter:
            // From the paragraph that holds it, also inside an arm.
            s_._collector.process_alter(static_cast<const st::AlterStatement&>(stmt), proc_name_);
            return;
        case Kind::Cancel:
            s_._collector.process_cancel(static_cast<const st::CancelStatement&>(stmt), proc_name_);
            return;
        case Kind::Return:
            node_.has_return = true;
            // The bodies hang from the paragraph, wherever the RETURN stands.
            push_clause(stmt, st::Clause::not_at_end_clause, &proc_name_, arm);
            // Pushed second, so the AT END body is visited before the NOT AT END body. Targets in
            // both are still recorded on the enclosing arm, though the source is the paragraph.
            push_clause(stmt, st::Clause::at_end_clause, &proc_name_, arm);
            return;
        case Kind::Stop: {
            const auto& stop = static_cast<const st::StopStatement&>(stmt);
            // Any other STOP is counted as a statement but is neither an exit point nor an exit
            // statement.
            if (stop.stop_type && *stop.stop_type == "RUN") {
                node_.has_stop_run = true;
                s_._exit_points.insert(proc_name_);
                _record_exit_statement(node_, "STOP RUN", stop.location);
            }
            return;
        }
        case Kind::Goback:
            node_.has_goback = true;
            s_._exit_points.insert(proc_name_);
            _record_exit_statement(node_, "GOBACK", stmt.location);
            return;
        case Kind::Exit: {
            const auto& exit = static_cast<const st::ExitStatement&>(stmt);
            // A plain EXIT has no type and reads as empty text here, so it matches no case below
            // and sets no flag.
            const std::string_view type = exit.exit_type ? std::string_view(*exit.exit_type) : std::string_view();
            if (type == "PROGRAM") {
                node_.has_exit_program = true;
                s_._exit_points.insert(proc_name_);
                _record_exit_statement(node_, "EXIT PROGRAM", exit.location);
            } else if (type == "SECTION") {
                // Leaving a section, a paragraph or a PERFORM stays within the program, so these
                // set a flag only and add no exit point.
                node_.has_exit_section = true;
            } else if (type == "PARAGRAPH") {
                node_.has_exit_paragraph = true;
            } else if (type.starts_with("PERFORM")) {
                // Matched by prefix, so "PERFORM" and "PERFORM CYCLE" set the same flag.
                node_.has_exit_perform = true;
            }
            return;
        }
        default:
            break;
    }
    // Any other statement: its conditional phrases, in the order of the
    // table (pushed last first).
    for (auto it = _CLAUSE_BODY_ATTRS.rbegin(); it != _CLAUSE_BODY_ATTRS.rend(); ++it) {
        if (stmt.has_clause(*it)) push_clause(stmt, *it, &source_id, arm);
    }
}

// Creates the branch node with both arms at once, adds its three edges, then queues the bodies
// with the arms as their source.
void ProcedureScanner::ParagraphWalk::visit_if(const st::IfStatement& stmt, const std::string& source_id) {
    ++node_.if_count;
    const bool texts = s_._texts;
    // With texts on, an IF without a condition reads "IF"; with texts off the text is empty and
    // nothing is rendered.
    const std::string cond_text =
        texts && stmt.condition ? render_condition_text(stmt.condition.get()) : std::string(texts ? "IF" : "");
    const NodeList then_body = stmt.clause(st::Clause::then_statements);
    const NodeList else_body = stmt.clause(st::Clause::else_statements);
    if (texts) {
        Json decision = Json::object();
        decision["type"] = "IF";
        decision["location"] = location_document(stmt.location);
        decision["has_else"] = !else_body.empty();
        if (stmt.condition) decision["condition"] = cond_text;
        node_.decisions.push_back(std::move(decision));
    }

    // One counter serves IF and EVALUATE and is not reset between paragraphs, which keeps the ids
    // distinct. An IF followed by an EVALUATE in MAIN gives MAIN__IF_1 and MAIN__EVAL_2. It counts
    // with texts off too, so ids do not depend on that setting.
    ++s_._branch_seq;
    std::string bn_id = proc_name_ + "__IF_" + std::to_string(s_._branch_seq);
    std::vector<std::unique_ptr<BranchArm>> arms;
    arms.push_back(std::make_unique<BranchArm>(bn_id + "__THEN", "THEN", "THEN",
                                               static_cast<std::int64_t>(then_body.size()),
                                               texts ? arm_summary(then_body) : std::nullopt));
    // The ELSE arm is made even for an IF without ELSE; it then has a statement count of 0, and
    // has_else in the decision record tells the difference.
    arms.push_back(std::make_unique<BranchArm>(bn_id + "__ELSE", "ELSE", "ELSE",
                                               static_cast<std::int64_t>(else_body.size()),
                                               texts ? arm_summary(else_body) : std::nullopt));
    // Taken before the vector is moved into the branch node. The arms live on the heap, so these
    // pointers and the addresses of their arm_id stay good after the move.
    BranchArm* then_arm = arms[0].get();
    BranchArm* else_arm = arms[1].get();
    auto bn = std::make_unique<BranchNode>(bn_id, "IF", proc_name_, stmt.location, cond_text, std::move(arms));
    s_._edges.emplace_back(source_id, bn_id, FlowEdgeType::IF_BRANCH, stmt.location);
    s_._edges.emplace_back(bn_id, then_arm->arm_id, FlowEdgeType::IF_THEN, stmt.location);
    s_._edges.emplace_back(bn_id, else_arm->arm_id, FlowEdgeType::IF_ELSE, stmt.location);
    s_._branch_nodes.push_back(std::move(bn));
    // ELSE goes in first and THEN lands on top, so the whole THEN body is walked before ELSE.
    push_many(else_body, &else_arm->arm_id, else_arm);
    push_many(then_body, &then_arm->arm_id, then_arm);
}

// Unlike an IF, the branch node starts without arms; each arm waits in a work item and is attached
// by run_step when its turn comes.
void ProcedureScanner::ParagraphWalk::visit_evaluate(const st::EvaluateStatement& stmt, const std::string& source_id) {
    ++node_.evaluate_count;
    const bool texts = s_._texts;
    Json subjects = Json::array();
    std::string subj_text;
    if (texts) {
        bool first = true;
        for (const st::EvaluateSubject& subject : stmt.subjects) {
            if (!first) subj_text += ", ";
            first = false;
            // A subject is either an expression, stored as a nested document and rendered as text,
            // or plain text used as it is. Subjects A and TRUE join to "A, TRUE".
            if (const auto* expr = std::get_if<std::unique_ptr<st::CobolExpression>>(&subject)) {
                if (*expr) {
                    subjects.push_back(st::nested_document(**expr));
                    render_condition_text_into(subj_text, expr->get());
                } else {
                    // A null expression keeps its place in the array, so the positions of the
                    // other subjects do not shift.
                    subjects.push_back(nullptr);
                }
            } else {
                const std::string& text = std::get<std::string>(subject);
                subjects.push_back(text);
                subj_text += text;
            }
        }
    }
    if (texts && subj_text.empty()) subj_text = "EVALUATE";
    const std::vector<st::WhenClause*> whens = stmt.when_clauses();
    const st::WhenClause* other = stmt.default_when();
    if (texts) {
        Json decision = Json::object();
        decision["type"] = "EVALUATE";
        decision["location"] = location_document(stmt.location);
        decision["subjects"] = std::move(subjects);
        decision["when_count"] = static_cast<std::int64_t>(whens.size());
        decision["has_default"] = other != nullptr;
        node_.decisions.push_back(std::move(decision));
    }

    ++s_._branch_seq;
    const std::string bn_id = proc_name_ + "__EVAL_" + std::to_string(s_._branch_seq);
    auto owned = std::make_unique<BranchNode>(bn_id, "EVALUATE", proc_name_, stmt.location, std::move(subj_text));
    // The raw pointer is taken before ownership moves to _branch_nodes. The deferred steps use it
    // later, and it holds while that vector grows because the node itself does not move.
    BranchNode* bn = owned.get();
    s_._branch_nodes.push_back(std::move(owned));
    s_._edges.emplace_back(source_id, bn_id, FlowEdgeType::EVALUATE_BRANCH, stmt.location);

    // The steps, WHEN OTHER deepest, the first WHEN on top.
    auto make_step = [&](const st::WhenClause& clause, std::string arm_id, std::string arm_type, std::string label,
                         bool is_other) {
        // Size and summary are read from `body` before it is moved into the item; moving it
        // earlier would leave them with an emptied list.
        WorkItem item;
        item.decision = bn;
        item.clause = &clause;
        item.when_other = is_other;
        NodeList body = clause.body();
        item.pending_arm = std::make_unique<BranchArm>(std::move(arm_id), std::move(arm_type), std::move(label),
                                                       static_cast<std::int64_t>(body.size()),
                                                       texts ? arm_summary(body) : std::nullopt);
        item.body = std::move(body);
        return item;
    };
    std::vector<WorkItem> steps;
    steps.reserve(whens.size() + 1);
    for (std::size_t k = 0; k < whens.size(); ++k) {
        // Arm numbers start at 1: the first WHEN of MAIN__EVAL_2 becomes MAIN__EVAL_2__WHEN_1, and
        // an unlabelled clause uses the same number in its label.
        steps.push_back(make_step(*whens[k], bn_id + "__WHEN_" + std::to_string(k + 1), "WHEN",
                                  when_label(*whens[k], k + 1), false));
    }
    if (other) steps.push_back(make_step(*other, bn_id + "__WHEN_OTHER", "WHEN_OTHER", "WHEN OTHER", true));
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) work_.push_back(std::move(*it));
}

// Runs once all statements of the preceding WHEN are done, nested ones included. Edges and branch
// numbers thus follow the text: the edge to the first WHEN, then whatever its body adds, then the
// edge to the second WHEN.
void ProcedureScanner::ParagraphWalk::run_step(WorkItem& item) {
    BranchNode& bn = *item.decision;
    bn.arms.push_back(std::move(item.pending_arm));
    BranchArm* arm = bn.arms.back().get();
    s_._edges.emplace_back(bn.node_id, arm->arm_id,
                           item.when_other ? FlowEdgeType::EVALUATE_WHEN_OTHER : FlowEdgeType::EVALUATE_WHEN,
                           bn.location, arm->label);
    // The source is the id stored in the arm now owned by the branch node, not the one in the work
    // item, which ends when this step returns.
    push_many(item.body, &arm->arm_id, arm);
}

// A SEARCH leaves a decision record but makes no branch node and no arms, so its bodies keep the
// source and the arm of the SEARCH itself.
void ProcedureScanner::ParagraphWalk::visit_search(const st::SearchStatement& stmt, const std::string& source_id,
                                                   BranchArm* arm) {
    ++node_.search_count;
    const std::vector<st::SearchWhen> whens = stmt.when_clauses();
    const NodeList at_end = stmt.clause(st::Clause::at_end_clause);
    if (s_._texts) {
        Json decision = Json::object();
        decision["type"] = "SEARCH";
        decision["location"] = location_document(stmt.location);
        decision["table_name"] = stmt.table_name ? Json(*stmt.table_name) : Json(nullptr);
        decision["when_count"] = static_cast<std::int64_t>(whens.size());
        decision["has_at_end"] = !at_end.empty();
        node_.decisions.push_back(std::move(decision));
    }
    // Pushed first and so visited last, after the bodies of all WHEN phrases.
    push_many(at_end, &source_id, arm);
    for (auto it = whens.rbegin(); it != whens.rend(); ++it) push_many(it->body, &source_id, arm);
}

void ProcedureScanner::_scan_paragraph_statements(const models::CobolParagraph& para) {
    // Without a key, or with a key that has no node, the paragraph is passed over silently; this
    // is what happens if the nodes were not collected first.
    if (!_current_procedure || _current_procedure->empty()) return;
    auto found = _nodes.find(*_current_procedure);
    if (found == _nodes.end()) return;
    // A copy, because the walk refers to the name throughout and _current_procedure is a public
    // member that can change.
    const std::string proc_name = *_current_procedure;
    visited_.clear();
    work_.clear();
    ParagraphWalk walk(*this, proc_name, *found->second);
    walk.run(para);
}

// Two paragraphs with the same key are both walked and add to the one node, so its counts are
// their sum. Branch numbers follow this scan order, sections first, and not the order of the
// nodes.
void ProcedureScanner::scan_statements(const models::CobolDivision& proc_division) {
    auto scan = [&](const models::CobolParagraph& para, const models::CobolSection* section) {
        std::optional<std::string> key = shown_key(para, section);
        if (!key) return;
        _current_procedure = std::move(key);
        _scan_paragraph_statements(para);
    };
    for (const auto& [name, section] : proc_division.section_map()) {
        for (const models::CobolParagraph* para : section->paragraphs()) scan(*para, section);
    }
    for (const models::CobolParagraph* para : proc_division.paragraphs()) scan(*para, nullptr);
}

void ProcedureScanner::_record_exit_statement(FlowNode& node, std::string_view kind,
                                              const std::optional<SourceLocation>& location) {
    // Tests the kind, not the location, so a first exit statement without a location still keeps a
    // later one out.
    if (node.exit_statement_kind) return;
    node.exit_statement_kind = std::string(kind);
    node.exit_statement_location = location;
}

// Looks at the statement alone and not into its bodies: an IF whose arms both end in GOBACK is not
// a terminator.
bool ProcedureScanner::_is_terminator(const ASTNode* stmt) {
    if (!stmt) return false;
    // The kind comes from the cached class tests: a class test per call
    // costs more than the rest of the paragraph's scan.
    switch (kind_of(*stmt)) {
        case Kind::Goback:
            return true;
        case Kind::Stop:
            // A missing stop type compares unequal to "RUN", so no separate test for it is needed;
            // the same holds for the exit type below.
            return static_cast<const st::StopStatement*>(stmt)->stop_type == "RUN";
        case Kind::Exit:
            return static_cast<const st::ExitStatement*>(stmt)->exit_type == "PROGRAM";
        case Kind::Go: {
            const auto* go = static_cast<const st::GoStatement*>(stmt);
            // A GO TO without a target cannot be said to leave the paragraph, so it does not
            // count.
            if (!has_text(go->target_paragraph)) return false;
            // With DEPENDING ON, control goes on to the next statement when the value fits no
            // target, such as 3 with two targets.
            return !has_text(go->depending_on_variable);
        }
        default:
            return false;
    }
}

}  // namespace trellan::analysis::program_flow
