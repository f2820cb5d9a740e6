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

// Whether control never goes on after `node`. Nested decisions deeper than
// the cap count as going on, which never makes live code dead.
constexpr int kDecisionDepth = 48;
bool ends_control(const ASTNode* node, int depth);

bool body_ends_control(const models::NodeList& body, int depth) {
    for (const ASTNode* n : body)
        if (ends_control(n, depth)) return true;
    return false;
}

bool ends_control(const ASTNode* node, int depth) {
    if (!node || depth > kDecisionDepth) return false;
    switch (kind_of(*node)) {
        case NodeKind::go: return !has_text(static_cast<const st::GoStatement*>(node)->depending_on_variable);
        case NodeKind::stop: return static_cast<const st::StopStatement*>(node)->stop_type == "RUN";
        case NodeKind::goback: return true;
        case NodeKind::exit: return static_cast<const st::ExitStatement*>(node)->exit_type == "PROGRAM";
        case NodeKind::cics: return cics_exit_kind(*static_cast<const CicsNode*>(node)).has_value();
        case NodeKind::if_: {
            const auto* s = static_cast<const st::IfStatement*>(node);
            const models::NodeList else_body = s->clause(st::Clause::else_statements);
            if (else_body.empty()) return false;
            return body_ends_control(s->clause(st::Clause::then_statements), depth + 1) &&
                   body_ends_control(else_body, depth + 1);
        }
        case NodeKind::evaluate: {
            const auto* s = static_cast<const st::EvaluateStatement*>(node);
            const st::WhenClause* other = s->default_when();
            if (!other || !body_ends_control(other->body(), depth + 1)) return false;
            for (const st::WhenClause* when : s->when_clauses()) {
                const models::NodeList body = when->body();
                if (body.empty() && when->shares_next_body()) continue;
                if (!body_ends_control(body, depth + 1)) return false;
            }
            return true;
        }
        default: return false;
    }
}

// A control transfer of one procedure, its names resolved.
struct Transfer {
    enum class Kind : std::uint8_t { perform, go, alter, handle, exit_section };
    Kind kind;
    FlowEdgeType type;
    std::uint32_t a;  // perform: first; go/handle: target; alter: the altered procedure; exit_section: last
    std::uint32_t b;  // perform: last (kNone: in sequence); alter: the new target; handle: the EntryKind
};

class Builder {
public:
    explicit Builder(ControlFlowModel& m) : m_(m) {}

    void inventory(const models::CobolDivision& division);
    void collect_transfers();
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

    // The walk's state.
    bool sequence_only_ = false;
    bool over_bound_ = false;
    std::unordered_map<std::uint64_t, std::uint32_t> state_ids_;
    std::unordered_map<std::uint64_t, std::uint32_t> range_ids_;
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
    std::optional<std::uint32_t> resolve(const std::optional<std::string>& name) const { return m_.resolve(name); }
    void add_range(std::uint32_t p, FlowEdgeType type, FlowEdgeType thru_type, const std::optional<std::string>& first,
                   const std::optional<std::string>& last, std::string_view verb);
    void walk_procedure(std::uint32_t p);

    std::uint32_t context(std::uint32_t first, std::uint32_t last);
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
    proc.key = std::move(key);
    m_.procedures.push_back(std::move(proc));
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

void Builder::add_range(std::uint32_t p, FlowEdgeType type, FlowEdgeType thru_type,
                        const std::optional<std::string>& first, const std::optional<std::string>& last,
                        std::string_view verb) {
    // A range without its first procedure (no parser makes one) reaches
    // its last one at least.
    if (!has_text(first)) {
        if (has_text(last)) add_range(p, type, thru_type, last, std::nullopt, verb);
        return;
    }
    const std::string& where = m_.procedures[p].key;
    const PerformRange range = m_.perform_range(first, last);
    switch (range.fault) {
        case PerformRange::Fault::no_first:
            warn(std::string(verb) + " target '" + *first + "' in '" + where + "' names no procedure");
            return;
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
    transfers_.push_back({Transfer::Kind::perform, has_text(last) ? thru_type : type, range.first, range.last});
}

void Builder::walk_procedure(std::uint32_t p) {
    ControlProcedure& proc = m_.procedures[p];
    bool exits_paragraph = false, ends = false;
    std::vector<const ASTNode*> stack;
    for (const models::CobolParagraph* body : proc.bodies) {
        for (const ASTNode* stmt : body->statements())
            if (!ends && ends_control(stmt, 0)) ends = true;
        const auto& top = body->statements();
        for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            const ASTNode* node = stack.back();
            stack.pop_back();
            if (!node) continue;
            const auto& children = node->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
            switch (kind_of(*node)) {
                case NodeKind::perform: {
                    const auto* s = static_cast<const st::PerformStatement*>(node);
                    add_range(p, FlowEdgeType::PERFORM, FlowEdgeType::PERFORM_THRU, s->target_paragraph,
                              s->thru_paragraph, "PERFORM");
                    break;
                }
                case NodeKind::sort: {
                    const auto* s = static_cast<const st::SortStatement*>(node);
                    add_range(p, FlowEdgeType::SORT_INPUT_PROCEDURE, FlowEdgeType::SORT_INPUT_PROCEDURE_THRU,
                              s->input_procedure, s->input_procedure_thru, "SORT INPUT PROCEDURE");
                    add_range(p, FlowEdgeType::SORT_OUTPUT_PROCEDURE, FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU,
                              s->output_procedure, s->output_procedure_thru, "SORT OUTPUT PROCEDURE");
                    break;
                }
                case NodeKind::merge: {
                    const auto* s = static_cast<const st::MergeStatement*>(node);
                    add_range(p, FlowEdgeType::MERGE_OUTPUT_PROCEDURE, FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU,
                              s->output_procedure, s->output_procedure_thru, "MERGE OUTPUT PROCEDURE");
                    break;
                }
                case NodeKind::go: {
                    const auto* s = static_cast<const st::GoStatement*>(node);
                    holds_goto_[p] = 1;
                    const FlowEdgeType type =
                        has_text(s->depending_on_variable) ? FlowEdgeType::GOTO_DEPENDING : FlowEdgeType::GOTO;
                    for (const std::string& target : s->target_paragraphs) {
                        if (const auto t = resolve(target)) transfers_.push_back({Transfer::Kind::go, type, *t, 0});
                        else if (!target.empty())
                            warn("GO TO target '" + target + "' in '" + proc.key + "' names no procedure");
                    }
                    break;
                }
                case NodeKind::alter: {
                    for (const st::Alteration& a : static_cast<const st::AlterStatement*>(node)->alterations) {
                        const auto from = resolve(a.from_paragraph);
                        const auto to = resolve(a.to_paragraph);
                        if (!to) {
                            if (!a.to_paragraph.empty())
                                warn("ALTER target '" + a.to_paragraph + "' in '" + proc.key + "' names no procedure");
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
                            warn("HANDLE label '" + label + "' in '" + proc.key + "' names no procedure");
                    }
                    break;
                }
                default: break;
            }
        }
    }
    proc.end_reached = !ends || exits_paragraph;
}

void Builder::collect_transfers() {
    const std::size_t n = m_.procedures.size();
    holds_goto_.assign(n, 0);
    holds_entry_.assign(n, 0);
    first_transfer_.assign(n + 1, 0);
    for (std::uint32_t p = 0; p < n; ++p) {
        first_transfer_[p] = static_cast<std::uint32_t>(transfers_.size());
        walk_procedure(p);
    }
    first_transfer_[n] = static_cast<std::uint32_t>(transfers_.size());
    for (const Transfer& t : transfers_) {
        if (t.kind == Transfer::Kind::alter) any_alter_ = true;
        if (t.kind == Transfer::Kind::alter && t.a != kNone && !holds_goto_[t.a])
            warn("ALTER of '" + m_.procedures[t.a].key + "', which holds no GO TO; '" + m_.procedures[t.b].key +
                 "' is taken as reached");
    }
}

std::uint32_t Builder::context(std::uint32_t first, std::uint32_t last) {
    if (sequence_only_ || last == kNone) return 0;
    const std::uint64_t key = (std::uint64_t{first} << 32) | last;
    auto [it, added] = range_ids_.emplace(key, static_cast<std::uint32_t>(m_.ranges.size() + 1));
    if (added) m_.ranges.emplace_back(first, last);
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
    const std::uint32_t ctx = m_.states[from].second;
    if (ctx != 0) {
        const auto& range = m_.ranges[ctx - 1];
        if (range.first <= target && target <= range.second) {
            reach(target, ctx, from, type);
            return;
        }
    }
    reach(target, 0, from, type);
}

void Builder::fall_off(std::uint32_t from, std::uint32_t p, FlowEdgeType type) {
    std::uint32_t ctx = m_.states[from].second;
    // EXIT SECTION can leave the range for the end of its section.
    if (ctx != 0 && (p < m_.ranges[ctx - 1].first || p > m_.ranges[ctx - 1].second)) ctx = 0;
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
    if (entry_listed_.insert(m_.procedures[p].key).second) m_.entry_points.push_back(m_.procedures[p].key);
    reach(p, 0, kNone, FlowEdgeType::GOTO);
}

void Builder::process(std::uint32_t s) {
    const std::uint32_t p = m_.states[s].first;
    const bool first_visit = !processed_[p];
    processed_[p] = 1;
    for (std::uint32_t i = first_transfer_[p]; i < first_transfer_[p + 1] && !over_bound_; ++i) {
        const Transfer& t = transfers_[i];
        switch (t.kind) {
            case Transfer::Kind::perform:
                reach(t.a, context(t.a, t.b), s, t.type);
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
    m_.entry_points.clear();
    m_.falls_through.assign(n, 0);
    m_.fallen_into_in_sequence.assign(n, 0);
    state_ids_.clear();
    state_ids_.reserve(2 * n);
    m_.states.reserve(2 * n);
    m_.steps.reserve(4 * n);
    range_ids_.clear();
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
    m_.name_reachable.assign(n, 0);
    for (std::uint32_t p = 0; p < n; ++p) {
        if (!m_.reachable[p]) continue;
        m_.name_reachable[p] = 1;
        if (m_.procedures[p].repeated) m_.name_reachable[m_.index.at(m_.procedures[p].key)] = 1;
    }
    for (std::uint32_t p = 0; p < n; ++p)
        if (m_.procedures[p].repeated) m_.name_reachable[p] = m_.name_reachable[m_.index.at(m_.procedures[p].key)];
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
            cycle.names.push_back(m_.procedures[m_.states[stack[d].state].first].key);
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

std::optional<std::uint32_t> ControlFlowModel::find(std::string_view key) const {
    auto it = index.find(std::string(key));
    if (it == index.end()) return std::nullopt;
    return it->second;
}

bool ControlFlowModel::is_reachable(std::string_view key) const {
    const std::optional<std::uint32_t> first = find(key);
    return first && name_reachable[*first];
}

std::optional<std::uint32_t> ControlFlowModel::resolve(const std::optional<std::string>& name) const {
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
    if (qualifier.empty()) return it->second;
    auto in_section = [&](std::uint32_t p) {
        const std::uint32_t section = procedures[p].section;
        return section != kNone && procedures[section].key == qualifier;
    };
    if (in_section(it->second)) return it->second;
    if (auto more = repeats.find(key); more != repeats.end())
        for (std::uint32_t p : more->second)
            if (in_section(p)) return p;
    return it->second;
}

PerformRange ControlFlowModel::perform_range(const std::optional<std::string>& first,
                                             const std::optional<std::string>& thru) const {
    PerformRange range;
    const std::optional<std::uint32_t> start = resolve(first);
    if (!start) {
        range.fault = PerformRange::Fault::no_first;
        return range;
    }
    range.first = *start;
    if (!has_text(thru)) {
        range.last = range_end(*start);
        return range;
    }
    const std::optional<std::uint32_t> end = resolve(thru);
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
    builder.collect_transfers();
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
