#include "analysis/program_flow/control_model.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "analysis/program_flow/edges.h"
#include "analysis/program_flow/scanner.h"
#include "analysis/tree_walk.h"
#include "models/division.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {

// The key of a paragraph name within a section in the model's index.
std::string section_entry(const std::string& name, const std::string& section);

namespace st = models::statements;
using models::ASTNode;
using CicsNode = parsers::statements::ExecCicsStatement;

namespace {

constexpr std::uint32_t kNone = ControlProcedure::kNone;

// What a node means to control flow.
enum class NodeKind : std::uint8_t { other, perform, go, alter, sort, merge, stop, goback, exit, entry, if_, evaluate, cics };

NodeKind classify(const ASTNode& node) {
    if (dynamic_cast<const st::PerformStatement*>(&node)) return NodeKind::perform;
    if (dynamic_cast<const st::GoStatement*>(&node)) return NodeKind::go;
    if (dynamic_cast<const st::AlterStatement*>(&node)) return NodeKind::alter;
    if (dynamic_cast<const st::SortStatement*>(&node)) return NodeKind::sort;
    if (dynamic_cast<const st::MergeStatement*>(&node)) return NodeKind::merge;
    if (dynamic_cast<const st::StopStatement*>(&node)) return NodeKind::stop;
    if (dynamic_cast<const st::GobackStatement*>(&node)) return NodeKind::goback;
    if (dynamic_cast<const st::ExitStatement*>(&node)) return NodeKind::exit;
    if (dynamic_cast<const st::EntryStatement*>(&node)) return NodeKind::entry;
    if (dynamic_cast<const st::IfStatement*>(&node)) return NodeKind::if_;
    if (dynamic_cast<const st::EvaluateStatement*>(&node)) return NodeKind::evaluate;
    if (dynamic_cast<const CicsNode*>(&node)) return NodeKind::cics;
    return NodeKind::other;
}

// The kind of a node, found by the class tests once per dynamic type.
struct KindTag {};
NodeKind kind_of(const ASTNode& node) { return analysis::tree_walk::kind_of<KindTag, NodeKind>(node, classify); }

bool has_text(const std::optional<std::string>& s) { return s && !s->empty(); }

bool is_declarative(const models::CobolSection& section) {
    const platform::Json flag = section.get_metadata("declaratives", false);
    return flag.is_boolean() && flag.get<bool>();
}

// The exit kind of an EXEC CICS command that ends the task or leaves the
// program; none for any other.
std::optional<std::string> cics_exit_kind(const CicsNode& cics) {
    if (cics.cics_command == "RETURN") return std::string("EXEC CICS RETURN");
    if (cics.cics_command == "XCTL") return std::string("EXEC CICS XCTL");
    if (cics.cics_command == "ABEND") return std::string("EXEC CICS ABEND");
    return std::nullopt;
}

// Whether an EXEC CICS RETURN or XCTL goes on to the next statement when it
// fails: with RESP or NOHANDLE the program, not CICS, handles the error.
bool cics_goes_on(const CicsNode& cics) {
    if (cics.cics_command != "RETURN" && cics.cics_command != "XCTL") return false;
    return cics.option("RESP") != nullptr || cics.option("NOHANDLE") != nullptr;
}

// Whether a CICS command ends the path: RETURN, XCTL (unless it goes on
// when it fails) or ABEND.
bool cics_ends(const CicsNode& cics) { return cics_exit_kind(cics).has_value() && !cics_goes_on(cics); }

// The paragraph labels an EXEC CICS HANDLE passes control to: LABEL of
// HANDLE ABEND, every condition's or key's label of HANDLE CONDITION and
// HANDLE AID.
std::vector<std::string> handle_labels(const CicsNode& cics) {
    std::vector<std::string> out;
    if (cics.cics_command != "HANDLE" || cics.options.empty()) return out;
    const std::string& what = cics.options.front().first;
    if (what == "ABEND") {
        if (const auto* label = cics.option("LABEL"); label && has_text(*label)) out.push_back(**label);
        return out;
    }
    if (what != "CONDITION" && what != "AID") return out;
    for (std::size_t i = 1; i < cics.options.size(); ++i) {
        if (has_text(cics.options[i].second)) out.push_back(*cics.options[i].second);
    }
    return out;
}

// Whether every path through `node` ends, `leaf` telling it of each
// statement that is no IF or EVALUATE; an IF needs an ELSE and an EVALUATE
// a WHEN OTHER, every branch ending. Nested decisions deeper than the cap
// count as going on, which never makes live code dead.
constexpr int kDecisionDepth = 48;

template <class Leaf>
bool ends_every_path(const ASTNode* node, int depth, const Leaf& leaf) {
    if (!node || depth > kDecisionDepth) return false;
    auto body_ends = [&](const models::NodeList& body) {
        for (const ASTNode* n : body)
            if (ends_every_path(n, depth + 1, leaf)) return true;
        return false;
    };
    const NodeKind kind = kind_of(*node);
    if (kind == NodeKind::if_) {
        const auto* s = static_cast<const st::IfStatement*>(node);
        const models::NodeList else_body = s->clause(st::Clause::else_statements);
        if (else_body.empty()) return false;
        return body_ends(s->clause(st::Clause::then_statements)) && body_ends(else_body);
    }
    if (kind == NodeKind::evaluate) {
        const auto* s = static_cast<const st::EvaluateStatement*>(node);
        const st::WhenClause* other = s->default_when();
        if (!other || !body_ends(other->body())) return false;
        for (const st::WhenClause* when : s->when_clauses()) {
            const models::NodeList body = when->body();
            if (body.empty() && when->shares_next_body()) continue;
            if (!body_ends(body)) return false;
        }
        return true;
    }
    return leaf(*node, kind);
}

// Whether the statement ends the run or the transaction: STOP RUN, GOBACK,
// EXIT PROGRAM, EXEC CICS RETURN, XCTL or ABEND that does not go on.
bool ends_run_statement(const ASTNode& node, NodeKind kind) {
    switch (kind) {
        case NodeKind::stop: return static_cast<const st::StopStatement&>(node).stop_type == "RUN";
        case NodeKind::goback: return true;
        case NodeKind::exit: return static_cast<const st::ExitStatement&>(node).exit_type == "PROGRAM";
        case NodeKind::cics: return cics_ends(static_cast<const CicsNode&>(node));
        default: return false;
    }
}

bool ends_control_leaf(const ASTNode& node, NodeKind kind) {
    if (kind == NodeKind::go) return !has_text(static_cast<const st::GoStatement&>(node).depending_on_variable);
    return ends_run_statement(node, kind);
}

bool ends_control(const ASTNode* node, int depth) { return ends_every_path(node, depth, ends_control_leaf); }

// The number of PERFORM ranges a context holds at most: a deeper PERFORM
// starts a stack of its own range alone, as if performed in sequence.
constexpr std::uint32_t kActiveRanges = 16;
// Passes over the procedures to find those that never return: each pass
// reaches one PERFORM deeper.
constexpr int kNeverReturnPasses = 8;

// A control transfer of one procedure, its names resolved.
struct Transfer {
    enum class Kind : std::uint8_t { perform, go, alter, handle, exit_section };
    Kind kind;
    FlowEdgeType type;
    std::uint32_t a;  // perform: first; go/handle: target; alter: the altered procedure; exit_section: last
    std::uint32_t b;  // perform: last (kNone: in sequence); alter: the new target; handle: the EntryKind
    std::uint32_t mention = kNone;  // perform THRU: its entry in the mentions
};

class Builder {
public:
    explicit Builder(ControlFlowModel& m) : m_(m) {}

    void inventory(const models::CobolDivision& division);
    void name_procedures();
    void collect_transfers();
    void find_never_returning();
    // Whether the states stayed within `bound`.
    bool follow(bool in_sequence_only, std::size_t bound);
    void finish();
    void find_cycles();

private:
    ControlFlowModel& m_;
    std::size_t bound_ = 0;
    std::vector<Transfer> transfers_;
    std::vector<std::uint32_t> first_transfer_;  // per procedure, then one past the last
    std::vector<char> holds_goto_;
    std::vector<char> holds_entry_;
    std::vector<char> exits_paragraph_;
    std::vector<char> exits_section_;
    std::vector<char> holds_perform_;
    // The top-level statements of every procedure, with the number of
    // transfers before each, and per procedure where its own begin.
    std::vector<std::pair<const ASTNode*, std::uint32_t>> tops_;
    std::vector<std::uint32_t> first_top_;
    // Per procedure, one past the last transfer that control can reach
    // (none after a PERFORM that never returns).
    std::vector<std::uint32_t> transfer_cut_;
    // The transfer of each out-of-line PERFORM that runs its range once.
    std::unordered_map<const ASTNode*, std::uint32_t> once_performs_;
    std::vector<char> ends_run_;
    std::vector<std::uint32_t> next_stop_;
    std::vector<ThruMention> mentions_;
    std::vector<char> mention_live_;
    std::uint32_t current_ = kNone;  // the procedure being walked

    // The walk's state.
    bool sequence_only_ = false;
    bool over_bound_ = false;
    std::unordered_map<std::uint64_t, std::uint32_t> state_ids_;
    std::unordered_map<std::uint64_t, std::uint32_t> context_ids_;
    // Per range (first, last): its number, and whether a GO TO of its own
    // procedures can leave it (-1: not yet known).
    std::unordered_map<std::uint64_t, std::uint32_t> range_numbers_;
    std::vector<signed char> leavable_;
    std::vector<std::uint32_t> context_depth_;
    std::vector<std::uint32_t> queue_;
    // The states of each procedure, kept only when an ALTER needs them.
    bool any_alter_ = false;
    std::vector<std::vector<std::uint32_t>> states_of_;
    std::vector<std::vector<std::uint32_t>> altered_to_;
    std::vector<char> processed_;
    std::unordered_set<std::string> entry_listed_;

    void add_procedure(std::string key, bool is_section, const models::CobolProcedure* node, std::uint32_t section,
                       bool declarative);
    void warn(std::string text) { m_.warnings.push_back(std::move(text)); }
    std::optional<std::uint32_t> resolve(const std::optional<std::string>& name);
    // Whether a range stops, from its first procedure on, at a procedure
    // that ends the run before anything could lead out of it.
    bool never_returns(std::uint32_t first, std::uint32_t last) const;
    bool statement_ends_run(const ASTNode* node) const;
    // Adds the transfer of a range; whether it did.
    bool add_range(std::uint32_t p, FlowEdgeType type, FlowEdgeType thru_type, const std::optional<std::string>& first,
                   const std::optional<std::string>& last, std::string_view verb,
                   const std::optional<models::SourceLocation>& location);
    void walk_procedure(std::uint32_t p);

    bool leavable(std::uint32_t first, std::uint32_t last);
    std::uint32_t context(std::uint32_t below, std::uint32_t first, std::uint32_t last);
    void reach(std::uint32_t p, std::uint32_t ctx, std::uint32_t from, FlowEdgeType type);
    void go_to(std::uint32_t from, std::uint32_t target, FlowEdgeType type);
    void fall_off(std::uint32_t from, std::uint32_t p, FlowEdgeType type);
    void enter(std::uint32_t p, EntryKind kind);
    void process(std::uint32_t s);
};

void Builder::add_procedure(std::string key, bool is_section, const models::CobolProcedure* node,
                            std::uint32_t section, bool declarative) {
    ControlProcedure proc;
    proc.is_section = is_section;
    proc.node = node;
    proc.section = section;
    proc.declarative = declarative;
    const auto position = static_cast<std::uint32_t>(m_.procedures.size());
    proc.last = position;
    proc.repeated = !m_.index.emplace(key, position).second;
    if (proc.repeated) m_.repeats[key].push_back(position);
    proc.name = key;
    proc.key = std::move(key);
    m_.procedures.push_back(std::move(proc));
}

void Builder::name_procedures() {
    if (m_.repeats.empty()) return;
    // A paragraph of a section whose name another procedure bears too is
    // shown with its section.
    for (std::uint32_t p = 0; p < m_.procedures.size(); ++p) {
        ControlProcedure& proc = m_.procedures[p];
        if (proc.is_section || proc.unnamed || proc.section == kNone) continue;
        if (!m_.repeats.count(proc.key)) continue;
        proc.name = qualified_name(proc.key, m_.procedures[proc.section].key);
        m_.renamed.emplace(proc.node, p);
        auto& entry = m_.in_section.try_emplace(section_entry(proc.key, m_.procedures[proc.section].key), p, 0)
                          .first->second;
        ++entry.second;
        proc.repeated = !m_.shown_index.emplace(proc.name, p).second;
    }
    // Outside sections the name alone: repeated after the first.
    std::unordered_set<std::string> plain;
    for (ControlProcedure& proc : m_.procedures) {
        if (proc.name != proc.key || !m_.repeats.count(proc.key)) continue;
        proc.repeated = !plain.insert(proc.key).second;
    }
    // A name that still fits several procedures (a section declaring one
    // paragraph name twice, two paragraphs of one name outside sections, a
    // paragraph named like a section) is told apart by each one's line, so
    // that every procedure has a name of its own.
    std::unordered_map<std::string, std::uint32_t> bearers;
    for (const ControlProcedure& proc : m_.procedures) ++bearers[proc.name];
    std::unordered_set<std::string> taken;
    for (const ControlProcedure& proc : m_.procedures)
        if (bearers[proc.name] == 1) taken.insert(proc.name);
    for (std::uint32_t p = 0; p < m_.procedures.size(); ++p) {
        ControlProcedure& proc = m_.procedures[p];
        if (proc.unnamed || bearers[proc.name] < 2) continue;
        std::string base = proc.name + " (line ";
        base += proc.node && proc.node->location ? std::to_string(proc.node->location->line) : std::string("?");
        std::string name = base + ")";
        for (std::uint32_t k = 2; !taken.insert(name).second; ++k) name = base + ", " + std::to_string(k) + ")";
        m_.shown_index.erase(proc.name);
        proc.name_without_line = std::move(proc.name);
        proc.name = std::move(name);
        proc.repeated = false;
        m_.renamed[proc.node] = p;
        m_.shown_index[proc.name] = p;
    }
}

void Builder::inventory(const models::CobolDivision& division) {
    std::vector<const models::CobolSection*> declaratives, others;
    for (const auto& entry : division.section_map()) {
        if (!entry.second) continue;
        (is_declarative(*entry.second) ? declaratives : others).push_back(entry.second);
    }
    bool division_head = true;
    auto add_paragraph = [&](const models::CobolParagraph& para, std::uint32_t section, bool declarative) {
        const std::string& name = para.paragraph_name;
        const bool head = division_head && section == kNone && !declarative;
        if (section == kNone && !declarative) division_head = false;
        if (name.empty() && head) {
            // The statements at the head of the division (after the
            // declaratives) are the division's own procedure.
            add_procedure(std::string(kDivisionHeadKey), false, &para, kNone, declarative);
            m_.procedures.back().unnamed = true;
            m_.procedures.back().bodies.push_back(&para);
            return;
        }
        if (!is_valid_procedure_name(std::string_view(name))) {
            // Continues the procedure before it.
            if (!m_.procedures.empty()) m_.procedures.back().bodies.push_back(&para);
            return;
        }
        add_procedure(platform::upper(name), false, &para, section, declarative);
        m_.procedures.back().bodies.push_back(&para);
    };
    auto add_section = [&](const models::CobolSection& section) {
        const bool declarative = is_declarative(section);
        if (section.procedure_name().empty()) {
            // No section to name: its paragraphs stand as if outside one.
            for (const models::CobolParagraph* para : section.paragraphs()) add_paragraph(*para, kNone, declarative);
            return;
        }
        const auto position = static_cast<std::uint32_t>(m_.procedures.size());
        add_procedure(platform::upper(section.procedure_name()), true, &section, kNone, declarative);
        for (const models::CobolParagraph* para : section.paragraphs()) add_paragraph(*para, position, declarative);
        m_.procedures[position].last = static_cast<std::uint32_t>(m_.procedures.size() - 1);
    };
    for (const models::CobolSection* s : declaratives) add_section(*s);
    for (const models::CobolParagraph* para : division.paragraphs()) add_paragraph(*para, kNone, false);
    for (const models::CobolSection* s : others) add_section(*s);
}

std::optional<std::uint32_t> Builder::resolve(const std::optional<std::string>& name) {
    bool ambiguous = false;
    const std::optional<std::uint32_t> p = m_.resolve(name, current_, &ambiguous);
    if (ambiguous && p)
        warn("reference to '" + platform::upper(*name) + "' in '" + m_.procedures[current_].name +
             "' fits several procedures; '" + m_.procedures[*p].name + "' is taken");
    return p;
}

bool Builder::add_range(std::uint32_t p, FlowEdgeType type, FlowEdgeType thru_type,
                        const std::optional<std::string>& first, const std::optional<std::string>& last,
                        std::string_view verb, const std::optional<models::SourceLocation>& location) {
    // A range without its first procedure (no parser makes one) reaches
    // its last one at least.
    if (!has_text(first)) {
        if (has_text(last)) return add_range(p, type, thru_type, last, std::nullopt, verb, location);
        return false;
    }
    const std::string& where = m_.procedures[p].name;
    PerformRange range;
    const std::optional<std::uint32_t> start = resolve(first);
    const std::optional<std::uint32_t> end = has_text(last) ? resolve(last) : std::nullopt;
    if (!start) range.fault = PerformRange::Fault::no_first;
    else range = m_.perform_range(first, last, p);
    switch (range.fault) {
        case PerformRange::Fault::no_first:
            warn(std::string(verb) + " target '" + *first + "' in '" + where + "' names no procedure");
            return false;
        case PerformRange::Fault::no_last:
            warn(std::string(verb) + " THRU end '" + *last + "' in '" + where +
                 "' names no procedure; '" + platform::upper(*first) + "' is taken to run on in sequence");
            break;
        case PerformRange::Fault::backwards:
            warn(std::string(verb) + " range '" + platform::upper(*first) + "' THRU '" + platform::upper(*last) +
                 "' in '" + where + "' ends before it starts; '" + platform::upper(*first) +
                 "' is taken to run on in sequence");
            break;
        case PerformRange::Fault::none: break;
    }
    std::uint32_t mention = kNone;
    if (has_text(last)) {
        mention = static_cast<std::uint32_t>(mentions_.size());
        mentions_.push_back({range.first, end ? *end : kNone, std::string(verb), platform::upper(*first),
                             platform::upper(*last), location});
    }
    transfers_.push_back(
        {Transfer::Kind::perform, has_text(last) ? thru_type : type, range.first, range.last, mention});
    return true;
}

void Builder::walk_procedure(std::uint32_t p) {
    ControlProcedure& proc = m_.procedures[p];
    current_ = p;
    bool exits_paragraph = false, ends = false;
    std::vector<const ASTNode*> stack;
    first_top_[p] = static_cast<std::uint32_t>(tops_.size());
    for (const models::CobolParagraph* body : proc.bodies) {
        for (const ASTNode* top : body->statements()) {
            if (!ends && ends_control(top, 0)) ends = true;
            tops_.emplace_back(top, static_cast<std::uint32_t>(transfers_.size()));
            stack.push_back(top);
            while (!stack.empty()) {
                const ASTNode* node = stack.back();
                stack.pop_back();
                if (!node) continue;
                const auto& children = node->children();
                for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
                switch (kind_of(*node)) {
                    case NodeKind::perform: {
                        const auto* s = static_cast<const st::PerformStatement*>(node);
                        const bool added =
                            add_range(p, FlowEdgeType::PERFORM, FlowEdgeType::PERFORM_THRU,
                                      qualified_name(s->target_paragraph, s->target_section),
                                      qualified_name(s->thru_paragraph, s->thru_section), "PERFORM", s->location);
                        if (added && s->perform_type == "SIMPLE") {
                            once_performs_.emplace(node, static_cast<std::uint32_t>(transfers_.size() - 1));
                            holds_perform_[p] = 1;
                        }
                        break;
                    }
                    case NodeKind::sort: {
                        const auto* s = static_cast<const st::SortStatement*>(node);
                        add_range(p, FlowEdgeType::SORT_INPUT_PROCEDURE, FlowEdgeType::SORT_INPUT_PROCEDURE_THRU,
                                  s->input_procedure, s->input_procedure_thru, "SORT INPUT PROCEDURE", s->location);
                        add_range(p, FlowEdgeType::SORT_OUTPUT_PROCEDURE, FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU,
                                  s->output_procedure, s->output_procedure_thru, "SORT OUTPUT PROCEDURE", s->location);
                        break;
                    }
                    case NodeKind::merge: {
                        const auto* s = static_cast<const st::MergeStatement*>(node);
                        add_range(p, FlowEdgeType::MERGE_OUTPUT_PROCEDURE, FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU,
                                  s->output_procedure, s->output_procedure_thru, "MERGE OUTPUT PROCEDURE", s->location);
                        break;
                    }
                    case NodeKind::go: {
                        const auto* s = static_cast<const st::GoStatement*>(node);
                        holds_goto_[p] = 1;
                        const FlowEdgeType type =
                            has_text(s->depending_on_variable) ? FlowEdgeType::GOTO_DEPENDING : FlowEdgeType::GOTO;
                        for (std::size_t k = 0; k < s->target_paragraphs.size(); ++k) {
                            const std::string& target = s->target_paragraphs[k];
                            const std::optional<std::string> section =
                                k < s->target_sections.size() && !s->target_sections[k].empty()
                                    ? std::optional<std::string>(s->target_sections[k])
                                    : std::nullopt;
                            if (const auto t = resolve(qualified_name(target, section)))
                                transfers_.push_back({Transfer::Kind::go, type, *t, 0});
                            else if (!target.empty())
                                warn("GO TO target '" + target + "' in '" + proc.name + "' names no procedure");
                        }
                        break;
                    }
                    case NodeKind::alter: {
                        for (const st::Alteration& a : static_cast<const st::AlterStatement*>(node)->alterations) {
                            const auto from = resolve(a.from_paragraph);
                            const auto to = resolve(a.to_paragraph);
                            if (!to) {
                                if (!a.to_paragraph.empty())
                                    warn("ALTER target '" + a.to_paragraph + "' in '" + proc.name +
                                         "' names no procedure");
                                continue;
                            }
                            transfers_.push_back(
                                {Transfer::Kind::alter, FlowEdgeType::ALTER, from ? *from : kNone, *to});
                        }
                        break;
                    }
                    case NodeKind::exit: {
                        const auto& type = static_cast<const st::ExitStatement*>(node)->exit_type;
                        if (type == "PARAGRAPH") exits_paragraph = true;
                        else if (type == "SECTION") {
                            exits_section_[p] = 1;
                            const std::uint32_t section = proc.is_section ? p : proc.section;
                            if (section != kNone)
                                transfers_.push_back({Transfer::Kind::exit_section, FlowEdgeType::FALL_THROUGH,
                                                      m_.procedures[section].last, 0});
                        }
                        break;
                    }
                    case NodeKind::entry: {
                        const auto& name = static_cast<const st::EntryStatement*>(node)->entry_name;
                        if (!has_text(name)) break;
                        std::string_view core = *name;
                        while (!core.empty() && (core.front() == '\'' || core.front() == '"')) core.remove_prefix(1);
                        while (!core.empty() && (core.back() == '\'' || core.back() == '"')) core.remove_suffix(1);
                        if (!platform::strip(core).empty()) holds_entry_[p] = 1;
                        break;
                    }
                    case NodeKind::cics: {
                        const auto& cics = *static_cast<const CicsNode*>(node);
                        if (auto kind = cics_exit_kind(cics)) {
                            if (!proc.cics_exit) {
                                proc.cics_exit = std::move(kind);
                                proc.cics_exit_location = cics.location;
                            }
                            break;
                        }
                        const std::uint32_t entry_kind =
                            cics.options.empty() || cics.options.front().first != "ABEND" ? kEntryHandle : kEntryAbend;
                        for (const std::string& label : handle_labels(cics)) {
                            if (const auto t = resolve(label))
                                transfers_.push_back({Transfer::Kind::handle, FlowEdgeType::GOTO, *t, entry_kind});
                            else
                                warn("HANDLE label '" + label + "' in '" + proc.name + "' names no procedure");
                        }
                        break;
                    }
                    default: break;
                }
            }
        }
    }
    exits_paragraph_[p] = exits_paragraph;
    proc.end_reached = !ends || exits_paragraph;
}

void Builder::collect_transfers() {
    const std::size_t n = m_.procedures.size();
    holds_goto_.assign(n, 0);
    holds_entry_.assign(n, 0);
    exits_paragraph_.assign(n, 0);
    exits_section_.assign(n, 0);
    holds_perform_.assign(n, 0);
    first_transfer_.assign(n + 1, 0);
    first_top_.assign(n + 1, 0);
    for (std::uint32_t p = 0; p < n; ++p) {
        first_transfer_[p] = static_cast<std::uint32_t>(transfers_.size());
        walk_procedure(p);
    }
    current_ = kNone;
    first_transfer_[n] = static_cast<std::uint32_t>(transfers_.size());
    first_top_[n] = static_cast<std::uint32_t>(tops_.size());
    transfer_cut_.assign(first_transfer_.begin() + 1, first_transfer_.end());
    mention_live_.assign(mentions_.size(), 0);
    for (const Transfer& t : transfers_) {
        if (t.kind == Transfer::Kind::alter) any_alter_ = true;
        if (t.kind == Transfer::Kind::alter && t.a != kNone && !holds_goto_[t.a])
            warn("ALTER of '" + m_.procedures[t.a].name + "', which holds no GO TO; '" + m_.procedures[t.b].name +
                 "' is taken as reached");
    }
}

bool Builder::statement_ends_run(const ASTNode* node) const {
    return ends_every_path(node, 0, [this](const ASTNode& n, NodeKind kind) {
        if (kind != NodeKind::perform) return ends_run_statement(n, kind);
        const auto it = once_performs_.find(&n);
        if (it == once_performs_.end()) return false;
        const Transfer& t = transfers_[it->second];
        return never_returns(t.a, t.b);
    });
}

bool Builder::never_returns(std::uint32_t first, std::uint32_t last) const {
    if (first == kNone || last == kNone) return false;
    const std::uint32_t stop = next_stop_[first];
    return stop != kNone && stop <= last && ends_run_[stop];
}

void Builder::find_never_returning() {
    const std::size_t n = m_.procedures.size();
    ends_run_.assign(n, 0);
    next_stop_.assign(n + 1, kNone);
    auto procedure_ends_run = [&](std::uint32_t p) {
        // A GO TO or EXIT may leave before the statement that ends the run.
        if (exits_paragraph_[p] || exits_section_[p] || holds_goto_[p]) return false;
        for (std::uint32_t k = first_top_[p]; k < first_top_[p + 1]; ++k)
            if (statement_ends_run(tops_[k].first)) return true;
        return false;
    };
    // Each pass finds the procedures that end the run with what the one
    // before found; the first sees the run-ending statements themselves.
    for (int pass = 0; pass < kNeverReturnPasses; ++pass) {
        // From each procedure on, the first one control does not simply
        // leave for the next: one that ends, jumps or cannot go on.
        for (std::size_t k = n; k-- > 0;) {
            const auto p = static_cast<std::uint32_t>(k);
            const bool stops = ends_run_[p] || !m_.procedures[p].end_reached || holds_goto_[p] ||
                               exits_section_[p] || !m_.falls_into_next(p);
            next_stop_[p] = stops ? p : next_stop_[p + 1];
        }
        bool changed = false;
        for (std::size_t k = n; k-- > 0;) {
            if (ends_run_[k] || (pass > 0 && !holds_perform_[k])) continue;
            if (procedure_ends_run(static_cast<std::uint32_t>(k))) {
                ends_run_[k] = 1;
                changed = true;
            }
        }
        if (!changed) break;
    }
    if (std::find(ends_run_.begin(), ends_run_.end(), 1) == ends_run_.end()) return;
    // Past a PERFORM that never returns, nothing of the procedure runs.
    for (std::uint32_t p = 0; p < n; ++p) {
        ControlProcedure& proc = m_.procedures[p];
        proc.ends_run = ends_run_[p];
        if (proc.ends_run) proc.end_reached = false;
        if (!holds_perform_[p]) continue;
        for (std::uint32_t k = first_top_[p]; k < first_top_[p + 1]; ++k) {
            const ASTNode* top = tops_[k].first;
            if (ends_control(top, 0) || !statement_ends_run(top)) continue;
            transfer_cut_[p] = k + 1 < first_top_[p + 1] ? tops_[k + 1].second : first_transfer_[p + 1];
            proc.end_reached = false;
            break;
        }
    }
}

bool Builder::leavable(std::uint32_t first, std::uint32_t last) {
    const std::uint64_t key = (std::uint64_t{first} << 32) | last;
    auto [it, added] = range_numbers_.emplace(key, static_cast<std::uint32_t>(leavable_.size()));
    if (added) leavable_.push_back(-1);
    signed char& known = leavable_[it->second];
    if (known >= 0) return known != 0;
    known = 0;
    for (std::uint32_t p = first; p <= last && !known; ++p) {
        if (!holds_goto_[p] && !exits_section_[p]) continue;
        // An altered GO TO may go anywhere.
        if (any_alter_ || exits_section_[p]) known = 1;
        for (std::uint32_t i = first_transfer_[p]; i < first_transfer_[p + 1] && !known; ++i)
            if (transfers_[i].kind == Transfer::Kind::go && (transfers_[i].a < first || transfers_[i].a > last))
                known = 1;
    }
    return known != 0;
}

std::uint32_t Builder::context(std::uint32_t below, std::uint32_t first, std::uint32_t last) {
    if (sequence_only_ || last == kNone) return 0;
    // A range already active is taken back to (a PERFORM of its own range).
    for (std::uint32_t c = below; c != 0; c = m_.context_below[c - 1])
        if (m_.ranges[c - 1].first == first && m_.ranges[c - 1].second == last) return c;
    // Only a range that control can leave by GO TO hands it to the ranges
    // below.
    if (below != 0 && (context_depth_[below - 1] >= kActiveRanges || !leavable(first, last))) below = 0;
    const auto range = range_numbers_.emplace((std::uint64_t{first} << 32) | last,
                                              static_cast<std::uint32_t>(leavable_.size()));
    if (range.second) leavable_.push_back(-1);
    const std::uint64_t key = (std::uint64_t{range.first->second} << 32) | below;
    auto [it, added] = context_ids_.emplace(key, static_cast<std::uint32_t>(m_.ranges.size() + 1));
    if (added) {
        m_.ranges.emplace_back(first, last);
        m_.context_below.push_back(below);
        context_depth_.push_back(below == 0 ? 1 : context_depth_[below - 1] + 1);
    }
    return it->second;
}

void Builder::reach(std::uint32_t p, std::uint32_t ctx, std::uint32_t from, FlowEdgeType type) {
    if (over_bound_) return;
    const std::uint64_t key = (std::uint64_t{p} << 32) | ctx;
    auto [it, added] = state_ids_.emplace(key, static_cast<std::uint32_t>(m_.states.size()));
    if (added) {
        m_.states.emplace_back(p, ctx);
        if (any_alter_) states_of_[p].push_back(it->second);
        queue_.push_back(it->second);
        if (m_.states.size() > bound_) {
            over_bound_ = true;
            return;
        }
        // A late ALTER target reaches the states its procedure gets later
        // in `process`.
    }
    if (from != kNone) m_.steps.push_back({from, it->second, type});
    else if (added) m_.entry_states.push_back(it->second);
}

void Builder::go_to(std::uint32_t from, std::uint32_t target, FlowEdgeType type) {
    // The nearest active range that holds the target goes on.
    std::uint32_t ctx = m_.states[from].second;
    while (ctx != 0 && (target < m_.ranges[ctx - 1].first || target > m_.ranges[ctx - 1].second))
        ctx = m_.context_below[ctx - 1];
    reach(target, ctx, from, type);
}

void Builder::fall_off(std::uint32_t from, std::uint32_t p, FlowEdgeType type) {
    std::uint32_t ctx = m_.states[from].second;
    // EXIT SECTION can leave the range for the end of its section.
    while (ctx != 0 && (p < m_.ranges[ctx - 1].first || p > m_.ranges[ctx - 1].second))
        ctx = m_.context_below[ctx - 1];
    if (ctx != 0) {
        // Out of the range's last procedure the PERFORM returns.
        if (p == m_.ranges[ctx - 1].second) return;
    } else if (!m_.falls_into_next(p)) {
        return;
    }
    if (type == FlowEdgeType::FALL_THROUGH) {
        m_.falls_through[p] = 1;
        if (ctx == 0) m_.fallen_into_in_sequence[p + 1] = 1;
    }
    reach(p + 1, ctx, from, type);
}

void Builder::enter(std::uint32_t p, EntryKind kind) {
    m_.entry_kinds[p] |= kind;
    if (entry_listed_.insert(m_.procedures[p].name).second) m_.entry_points.push_back(m_.procedures[p].name);
    reach(p, 0, kNone, FlowEdgeType::GOTO);
}

void Builder::process(std::uint32_t s) {
    const std::uint32_t p = m_.states[s].first;
    const bool first_visit = !processed_[p];
    processed_[p] = 1;
    for (std::uint32_t i = first_transfer_[p]; i < transfer_cut_[p] && !over_bound_; ++i) {
        const Transfer& t = transfers_[i];
        switch (t.kind) {
            case Transfer::Kind::perform:
                if (t.mention != kNone) mention_live_[t.mention] = 1;
                reach(t.a, context(m_.states[s].second, t.a, t.b), s, t.type);
                break;
            case Transfer::Kind::go: go_to(s, t.a, t.type); break;
            case Transfer::Kind::exit_section: fall_off(s, t.a, t.type); break;
            case Transfer::Kind::handle:
                if (first_visit) enter(t.a, static_cast<EntryKind>(t.b));
                break;
            case Transfer::Kind::alter:
                if (!first_visit) break;
                if (t.a == kNone || !holds_goto_[t.a]) {
                    reach(t.b, 0, s, FlowEdgeType::ALTER);
                    break;
                }
                // The altered GO TO may now go to the new target: from
                // every state its procedure has reached, and will reach.
                altered_to_[t.a].push_back(t.b);
                for (std::size_t k = 0; k < states_of_[t.a].size() && !over_bound_; ++k)
                    go_to(states_of_[t.a][k], t.b, FlowEdgeType::ALTER);
                break;
        }
    }
    for (std::size_t k = 0; k < altered_to_[p].size() && !over_bound_; ++k)
        go_to(s, altered_to_[p][k], FlowEdgeType::ALTER);
    if (m_.procedures[p].end_reached && !over_bound_) fall_off(s, p, FlowEdgeType::FALL_THROUGH);
}

bool Builder::follow(bool in_sequence_only, std::size_t bound) {
    const std::size_t n = m_.procedures.size();
    sequence_only_ = in_sequence_only;
    bound_ = bound;
    over_bound_ = false;
    m_.states.clear();
    m_.steps.clear();
    m_.entry_states.clear();
    m_.ranges.clear();
    m_.context_below.clear();
    context_depth_.clear();
    context_ids_.clear();
    mention_live_.assign(mentions_.size(), 0);
    m_.entry_points.clear();
    m_.falls_through.assign(n, 0);
    m_.fallen_into_in_sequence.assign(n, 0);
    state_ids_.clear();
    state_ids_.reserve(2 * n);
    m_.states.reserve(2 * n);
    m_.steps.reserve(4 * n);
    queue_.clear();
    states_of_.assign(n, {});
    altered_to_.assign(n, {});
    processed_.assign(n, 0);
    entry_listed_.clear();
    m_.entry_kinds.assign(n, 0);
    if (n == 0) return true;

    // The first procedure after the declaratives, the ENTRY procedures, the
    // declarative sections.
    for (std::uint32_t p = 0; p < n; ++p) {
        if (m_.procedures[p].declarative) continue;
        enter(p, kEntryFirst);
        break;
    }
    for (std::uint32_t p = 0; p < n; ++p)
        if (holds_entry_[p]) enter(p, kEntryStatement);
    for (std::uint32_t p = 0; p < n; ++p)
        if (m_.procedures[p].declarative && m_.procedures[p].is_section) enter(p, kEntryDeclarative);

    for (std::size_t head = 0; head < queue_.size() && !over_bound_; ++head) process(queue_[head]);
    return !over_bound_;
}

void Builder::finish() {
    const std::size_t n = m_.procedures.size();
    m_.reachable.assign(n, 0);
    for (const auto& state : m_.states) m_.reachable[state.first] = 1;
    for (std::uint32_t p = 0; p < n; ++p) {
        const ControlProcedure& proc = m_.procedures[p];
        if (m_.reachable[p] && proc.section != kNone) m_.reachable[proc.section] = 1;
    }
    // Each procedure is live only when something reaches it, one of a
    // repeated name too.
    m_.name_reachable = m_.reachable;
    for (std::size_t i = 0; i < mentions_.size(); ++i)
        if (mention_live_[i]) m_.thru_mentions.push_back(std::move(mentions_[i]));
}

void Builder::find_cycles() {
    // The steps by source, the types of the steps between two states
    // merged into one hop.
    const std::size_t s = m_.states.size();
    std::vector<std::uint32_t> start(s + 1, 0);
    for (const ControlStep& step : m_.steps) ++start[step.from + 1];
    for (std::size_t i = 0; i < s; ++i) start[i + 1] += start[i];
    struct Hop {
        std::uint32_t to;
        std::uint32_t types;
    };
    std::vector<Hop> hops(m_.steps.size());
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (const ControlStep& step : m_.steps)
            hops[fill[step.from]++] = {step.to, std::uint32_t{1} << static_cast<unsigned>(step.type)};
    }
    // Merge repeats within each source's run: `seen` holds the hop's place.
    std::vector<std::uint32_t> end(s, 0);
    {
        std::vector<std::uint32_t> seen(s, kNone);
        for (std::size_t u = 0; u < s; ++u) {
            std::uint32_t out = start[u];
            for (std::uint32_t k = start[u]; k < start[u + 1]; ++k) {
                const Hop h = hops[k];
                if (seen[h.to] != kNone && seen[h.to] >= start[u] && seen[h.to] < out) {
                    hops[seen[h.to]].types |= h.types;
                    continue;
                }
                seen[h.to] = out;
                hops[out++] = h;
            }
            end[u] = out;
        }
    }

    // Iterative three-colour walk; one cycle per back edge, a cycle whose
    // set of names was reported already being dropped.
    std::vector<std::uint8_t> colour(s, 0);
    std::vector<std::uint32_t> depth_of(s, kNone);
    struct Frame {
        std::uint32_t state;
        std::uint32_t next;
        std::uint32_t types_in;  // of the hop that led here
    };
    std::vector<Frame> stack;
    std::unordered_set<std::string> reported;
    auto report_cycle = [&](std::size_t from_depth, std::uint32_t closing) {
        ControlCycle cycle;
        std::vector<std::uint32_t> hop_types;
        for (std::size_t d = from_depth; d < stack.size(); ++d) {
            cycle.names.push_back(m_.procedures[m_.states[stack[d].state].first].name);
            hop_types.push_back(d + 1 < stack.size() ? stack[d + 1].types_in : closing);
        }
        std::vector<std::string> sorted = cycle.names;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        std::string signature;
        for (const std::string& name : sorted) {
            signature += name;
            signature += '\n';
        }
        if (!reported.insert(std::move(signature)).second) return;
        cycle.hop_types = std::move(hop_types);
        m_.cycles.push_back(std::move(cycle));
    };
    for (std::uint32_t root = 0; root < s; ++root) {
        if (colour[root]) continue;
        colour[root] = 1;
        depth_of[root] = 0;
        stack.push_back({root, start[root], 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == end[top.state]) {
                colour[top.state] = 2;
                stack.pop_back();
                continue;
            }
            const Hop h = hops[top.next++];
            if (colour[h.to] == 1) {
                report_cycle(depth_of[h.to], h.types);
            } else if (colour[h.to] == 0) {
                colour[h.to] = 1;
                depth_of[h.to] = static_cast<std::uint32_t>(stack.size());
                stack.push_back({h.to, start[h.to], h.types});
            }
        }
    }
}

}  // namespace

bool ends_control(const ASTNode* node) { return ends_control(node, 0); }


std::string section_entry(const std::string& name, const std::string& section) {
    std::string entry;
    entry.reserve(name.size() + section.size() + 1);
    entry.append(name).push_back('\x01');
    entry.append(section);
    return entry;
}

std::string qualified_name(const std::string& name, const std::optional<std::string>& section) {
    if (!section || section->empty()) return name;
    return name + " OF " + *section;
}

std::optional<std::string> qualified_name(const std::optional<std::string>& name,
                                          const std::optional<std::string>& section) {
    if (!name) return std::nullopt;
    return qualified_name(*name, section);
}

std::optional<std::uint32_t> ControlFlowModel::find(std::string_view key) const {
    auto it = index.find(std::string(key));
    if (it == index.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> ControlFlowModel::find_shown(std::string_view name) const {
    if (!shown_index.empty()) {
        if (auto it = shown_index.find(std::string(name)); it != shown_index.end()) return it->second;
    }
    const std::optional<std::uint32_t> p = find(name);
    if (p && procedures[*p].name == name) return p;
    if (p) {
        // The first of the key is shown qualified: the one shown plainly.
        if (auto more = repeats.find(std::string(name)); more != repeats.end())
            for (std::uint32_t q : more->second)
                if (procedures[q].name == name) return q;
    }
    return std::nullopt;
}

bool ControlFlowModel::is_reachable(std::string_view key) const {
    const std::optional<std::uint32_t> first = find(key);
    return first && name_reachable[*first];
}

std::optional<std::uint32_t> ControlFlowModel::resolve(const std::optional<std::string>& name, std::uint32_t from,
                                                       bool* ambiguous) const {
    if (!has_text(name)) return std::nullopt;
    std::string key = platform::upper(*name);
    // A paragraph qualified by its section: "P OF S" or "P IN S".
    std::string qualifier;
    for (std::string_view word : {" OF ", " IN "}) {
        if (const std::size_t at = key.find(word); at != std::string::npos) {
            qualifier = std::string(platform::strip(std::string_view(key).substr(at + word.size())));
            key = std::string(platform::strip(std::string_view(key).substr(0, at)));
            break;
        }
    }
    auto it = index.find(key);
    if (it == index.end()) return std::nullopt;
    if (!repeats.count(key)) return it->second;
    // Several procedures bear the name: the one of the qualifying section,
    // else of the referring one.
    const std::string* wanted = nullptr;
    if (!qualifier.empty()) wanted = &qualifier;
    else if (from != kNone) {
        const std::uint32_t section = procedures[from].is_section ? from : procedures[from].section;
        if (section != kNone) wanted = &procedures[section].key;
    }
    if (wanted) {
        if (auto at = in_section.find(section_entry(key, *wanted)); at != in_section.end()) {
            if (ambiguous && at->second.second > 1) *ambiguous = true;
            return at->second.first;
        }
    }
    // None of that section: the first, ambiguous unless qualified (a
    // qualifier that picks none keeps the first, as written).
    if (ambiguous && qualifier.empty()) *ambiguous = true;
    return it->second;
}

PerformRange ControlFlowModel::perform_range(const std::optional<std::string>& first,
                                             const std::optional<std::string>& thru, std::uint32_t from) const {
    PerformRange range;
    const std::optional<std::uint32_t> start = resolve(first, from);
    if (!start) {
        range.fault = PerformRange::Fault::no_first;
        return range;
    }
    range.first = *start;
    if (!has_text(thru)) {
        range.last = range_end(*start);
        return range;
    }
    const std::optional<std::uint32_t> end = resolve(thru, from);
    if (!end) {
        range.fault = PerformRange::Fault::no_last;
        return range;
    }
    if (range_end(*end) < *start) {
        range.fault = PerformRange::Fault::backwards;
        return range;
    }
    range.last = range_end(*end);
    return range;
}

bool ControlFlowModel::falls_into_next(std::uint32_t p) const {
    if (p + 1 >= procedures.size()) return false;
    // A declarative section returns to the run time at its end.
    const ControlProcedure& proc = procedures[p];
    if (proc.declarative && !procedures[p + 1].declarative) return false;
    if (proc.declarative && procedures[p + 1].is_section) return false;
    return true;
}

ControlFlowModel build_control_flow_model(const models::CobolProgram& program, std::size_t states_per_procedure) {
    ControlFlowModel model;
    const models::CobolDivision* division = program.procedure_division();
    if (!division) return model;
    Builder builder(model);
    builder.inventory(*division);
    builder.name_procedures();
    builder.collect_transfers();
    builder.find_never_returning();
    const std::size_t bound = states_per_procedure * model.procedures.size() + 64;
    if (!builder.follow(false, bound)) {
        model.in_sequence_only = true;
        model.warnings.push_back("program '" + program.program_name + "' reaches more than " + std::to_string(bound) +
                                 " procedure states; its control flow is followed in sequence alone");
        builder.follow(true, static_cast<std::size_t>(-1));
    }
    builder.finish();
    builder.find_cycles();
    return model;
}

}  // namespace trellan::analysis::program_flow
