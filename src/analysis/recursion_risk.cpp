#include "analysis/recursion_risk.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "analysis/dynamic_calls.h"
#include "analysis/program_flow/program_flow.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace pf = program_flow;
using platform::Json;

namespace {

const char kPerformTail[] =
    " forms an out-of-line PERFORM cycle -- each paragraph PERFORMs the next, back to the first. Standard COBOL "
    "does not support re-entering a paragraph while an earlier PERFORM of it is still active; this typically "
    "corrupts the return address and manifests as an infinite loop (or abend) at runtime, regardless of any "
    "UNTIL/TIMES/VARYING clause on the individual PERFORMs.";
const char kEscapeTail[] =
    " cycle, but at least one paragraph in the loop also has another way out (a branch to a paragraph outside the "
    "cycle, or a program-terminating statement) -- confirm that path is actually reachable before ruling out an "
    "infinite loop.";
const char kTrappedTail[] =
    " cycle with no paragraph in the loop able to branch elsewhere or terminate the program -- this is an "
    "unconditional infinite loop.";
const char kCallTail[] =
    "', the program's own PROGRAM-ID. COBOL programs are non-reentrant by default -- calling yourself, directly or "
    "via a dynamic value that can resolve to your own name, either abends on re-entry or recurses without a "
    "runtime-enforced bound.";
const char kRecursiveCallTail[] =
    "', the program's own PROGRAM-ID. The program is declared RECURSIVE, so calling itself is allowed -- confirm "
    "that the recursion reaches a case that returns without calling again.";

// Whether the PROGRAM-ID paragraph declares the program IS RECURSIVE.
bool declared_recursive(const models::CobolProgram& program) {
    const models::CobolDivision* identification = program.identification_division();
    if (!identification) return false;
    const Json& meta = identification->metadata();
    if (!meta.is_object()) return false;
    const auto it = meta.find("program_attributes");
    if (it == meta.end() || !it->is_array()) return false;
    for (const Json& attribute : *it)
        if (attribute.is_string() && attribute.get_ref<const std::string&>() == "RECURSIVE") return true;
    return false;
}

// The flow report read for ways out, built once for all the cycles of a
// report: each procedure name gets a slot (a later node of a name takes the
// place of an earlier one), with whether its node terminates the program
// and the slots its internal edges lead to. A cycle's membership is a stamp
// per slot, so a cycle costs its members' lookups and out-edges only.
//
// The names are kept side by side in one buffer and found through open
// addressing over (hash, slot) pairs: a lookup reads one short run of
// pairs and one name of the buffer, where a node-based map would follow a
// chain of nodes spread over memory.
class EscapeIndex {
public:
    explicit EscapeIndex(const pf::ProgramFlowReport& report) {
        // Most edge ends are the names of nodes: room for those from the start.
        const std::size_t nodes = report.nodes.size();
        std::size_t size = 16;
        while (size < 2 * (nodes + 1)) size *= 2;
        table_.assign(size, Entry{});
        name_end_.reserve(nodes + 1);
        terminates_.reserve(nodes + 1);
        has_node_.reserve(nodes + 1);
        names_.reserve(nodes * 16);
        constexpr std::size_t kAhead = 8;  // the nodes lie apart: each is asked for ahead of its turn
        for (std::size_t i = 0; i < nodes; ++i) {
            if (i + kAhead < nodes) __builtin_prefetch(report.nodes[i + kAhead].get());
            const pf::FlowNode* node = report.nodes[i].get();
            if (!node) continue;
            const std::uint32_t slot = slot_of(node->name);
            terminates_[slot] = node->has_stop_run || node->has_goback || node->has_exit_program || node->is_exit_point || node->has_return;
            has_node_[slot] = true;
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> internal;
        internal.reserve(report.edges.size());
        for (const pf::FlowEdge& edge : report.edges)
            if (pf::INTERNAL_EDGE_TYPES.contains(edge.edge_type))
                internal.emplace_back(slot_of(edge.source), slot_of(edge.target));
        // Out-edges by source, in one array.
        first_.assign(terminates_.size() + 1, 0);
        for (const auto& [from, to] : internal) ++first_[from + 1];
        for (std::size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
        targets_.resize(internal.size());
        std::vector<std::uint32_t> fill(first_.begin(), first_.end() - 1);
        for (const auto& [from, to] : internal) targets_[fill[from]++] = to;
        stamp_.assign(terminates_.size(), 0);
    }

    bool has_escape(const std::vector<std::string>& cycle) {
        ++generation_;
        std::vector<std::uint32_t>& members = members_;
        members.clear();
        for (const std::string& name : cycle) {
            const std::uint32_t slot = find(name, std::hash<std::string_view>{}(name));
            if (slot == kNone) continue;  // neither a node nor an edge end
            if (has_node_[slot] && terminates_[slot]) return true;
            stamp_[slot] = generation_;
            members.push_back(slot);
        }
        for (const std::uint32_t slot : members)
            for (std::uint32_t e = first_[slot]; e < first_[slot + 1]; ++e)
                if (stamp_[targets_[e]] != generation_) return true;
        return false;
    }

private:
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    struct Entry {
        std::uint32_t hash = 0;
        std::uint32_t slot = 0;  // slot + 1; 0: empty
    };
    std::vector<Entry> table_;
    std::string names_;                  // every name, one after another, in slot order
    std::vector<std::size_t> name_end_;  // where each slot's name ends in names_
    std::vector<bool> terminates_, has_node_;
    std::vector<std::uint32_t> first_, targets_, stamp_, members_;
    std::uint32_t generation_ = 0;

    std::string_view name_of(std::uint32_t slot) const {
        const std::size_t begin = slot == 0 ? 0 : name_end_[slot - 1];
        return std::string_view(names_).substr(begin, name_end_[slot] - begin);
    }

    std::uint32_t find(std::string_view name, std::size_t hash) const {
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Entry& e = table_[i];
            if (e.slot == 0) return kNone;
            if (e.hash == static_cast<std::uint32_t>(hash) && name_of(e.slot - 1) == name) return e.slot - 1;
        }
    }

    void insert_entry(std::uint32_t hash, std::uint32_t slot) {
        const std::size_t mask = table_.size() - 1;
        std::size_t i = hash & mask;
        while (table_[i].slot != 0) i = (i + 1) & mask;
        table_[i] = Entry{hash, slot + 1};
    }

    std::uint32_t slot_of(std::string_view name) {
        const std::size_t hash = std::hash<std::string_view>{}(name);
        if (const std::uint32_t known = find(name, hash); known != kNone) return known;
        if (2 * (terminates_.size() + 1) > table_.size()) {
            // At most half full: twice the room, every entry placed again
            // by its kept hash.
            const std::vector<Entry> old = std::move(table_);
            table_.assign(old.size() * 2, Entry{});
            for (const Entry& e : old)
                if (e.slot != 0) insert_entry(e.hash, e.slot - 1);
        }
        const auto slot = static_cast<std::uint32_t>(terminates_.size());
        names_.append(name);
        name_end_.push_back(names_.size());
        terminates_.push_back(false);
        has_node_.push_back(false);
        insert_entry(static_cast<std::uint32_t>(hash), slot);
        return slot;
    }
};

// "A -> B -> A" followed by the parts of the sentence, made at its final
// size.
std::string cycle_sentence(const std::vector<std::string>& nodes, std::initializer_list<std::string_view> parts) {
    constexpr std::string_view kArrow = " -> ";
    std::size_t size = nodes.front().size();
    for (const std::string& n : nodes) size += n.size() + kArrow.size();
    for (std::string_view p : parts) size += p.size();
    std::string text;
    text.reserve(size);
    for (const std::string& n : nodes) text.append(n).append(kArrow);
    text.append(nodes.front());
    for (std::string_view p : parts) text.append(p);
    return text;
}

// Every leading and trailing quote character removed, then upper-cased.
std::string call_target(std::string_view text) { return platform::upper(platform::trim_quote_chars(text)); }

}  // namespace

bool is_loop_cycle_kind(const std::string& kind) {
    return kind == "PERFORM_RECURSION" || kind == "GOTO_LOOP" || kind == "MIXED";
}

Json RecursionRisk::to_dict() const {
    Json d = Json::object();
    d["mechanism"] = mechanism;
    d["severity"] = severity;
    d["explanation"] = explanation;
    if (!procedures.empty()) d["procedures"] = procedures;
    if (program) {
        d["program"] = *program;
        d["is_dynamic"] = is_dynamic;
    }
    if (mechanism != "CALL") d["has_escape"] = has_escape;
    return d;
}

Json RecursionRiskReport::to_dict() const {
    Json list = Json::array();
    std::size_t high = 0;
    for (const RecursionRisk& r : risks) {
        list.push_back(r.to_dict());
        if (r.severity == "HIGH") ++high;
    }
    Json summary = Json::object();
    summary["risk_count"] = risk_count();
    summary["high_severity_count"] = high;
    Json d = Json::object();
    d["risks"] = std::move(list);
    d["summary"] = std::move(summary);
    return d;
}

RecursionRiskReport RecursionRiskAnalyzer::analyze(models::CobolProgram& program,
                                                   const pf::ProgramFlowReport* flow_report) const {
    std::optional<pf::ProgramFlowReport> own;
    if (!flow_report) {
        own = pf::ProgramFlowAnalyzer().analyze(program);
        flow_report = &*own;
    }
    RecursionRiskReport report;
    report.risks = _perform_goto_risks(*flow_report);
    for (RecursionRisk& r : _call_risks(program)) report.risks.push_back(std::move(r));
    return report;
}

std::vector<RecursionRisk> RecursionRiskAnalyzer::_perform_goto_risks(const pf::ProgramFlowReport& flow_report) const {
    std::vector<RecursionRisk> out;
    const pf::CycleDetails& details = flow_report.cycle_details;
    out.reserve(details.size());
    std::optional<EscapeIndex> index;  // built on the first cycle that needs it
    const bool explain = texts_ == RiskTexts::kWritten;
    for (std::size_t c = 0; c < details.size(); ++c) {
        const std::optional<pf::CycleKind> kind = details.kind_of(c);
        if (!kind || *kind == pf::CycleKind::FALL_THROUGH) continue;
        const std::vector<std::string>& nodes = details.nodes(c);
        if (nodes.empty()) continue;
        RecursionRisk risk;
        if (*kind == pf::CycleKind::PERFORM_RECURSION) {
            risk.mechanism = "PERFORM";
            risk.severity = "HIGH";
            if (explain) risk.explanation = cycle_sentence(nodes, {kPerformTail});
        } else {
            const bool goto_loop = *kind == pf::CycleKind::GOTO_LOOP;
            if (!index) index.emplace(flow_report);
            const bool escape = index->has_escape(nodes);
            risk.mechanism = goto_loop ? "GOTO" : "MIXED";
            risk.severity = escape ? "MEDIUM" : "HIGH";
            risk.has_escape = escape;
            if (explain)
                risk.explanation = cycle_sentence(
                    nodes, {" forms a ", goto_loop ? "GO TO" : "PERFORM/GO TO", escape ? kEscapeTail : kTrappedTail});
        }
        if (explain) risk.procedures = nodes;
        out.push_back(std::move(risk));
    }
    return out;
}

bool RecursionRiskAnalyzer::_has_escape(const std::vector<std::string>& cycle,
                                        const pf::ProgramFlowReport& flow_report) {
    EscapeIndex index(flow_report);
    return index.has_escape(cycle);
}

std::vector<RecursionRisk> RecursionRiskAnalyzer::_call_risks(models::CobolProgram& program) {
    std::vector<RecursionRisk> out;
    const std::string own = platform::upper(platform::strip(program.program_name));
    if (own.empty()) return out;
    // The CALLs as the tree keeps them. The tracker writes values only into
    // dynamic CALLs that name a data item, so without one it is not run (its
    // walk over the whole tree would find nothing to write).
    const models::NodeListPtr calls = program.find_all_by_type("CallStatement");
    const bool any_dynamic = std::any_of(calls->begin(), calls->end(), [](models::ASTNode* node) {
        const auto* call = dynamic_cast<const models::statements::CallStatement*>(node);
        return call && call->is_dynamic && call->called_program && !call->called_program->empty();
    });
    if (any_dynamic) DynamicCallAnalyzer().annotate_calls(program);
    const bool recursive = declared_recursive(program);
    for (models::ASTNode* node : *calls) {
        const auto* call = dynamic_cast<const models::statements::CallStatement*>(node);
        if (!call) continue;
        bool calls_itself = false;
        if (call->is_dynamic) {
            for (const std::string& v : call->possible_values)
                if (call_target(v) == own) calls_itself = true;
        } else if (call->called_program && !call->called_program->empty()) {
            calls_itself = call_target(*call->called_program) == own;
        }
        if (!calls_itself) continue;
        RecursionRisk risk;
        risk.mechanism = "CALL";
        // A program declared RECURSIVE may call itself: the risk is only
        // that the recursion never ends.
        risk.severity = recursive ? "LOW" : "HIGH";
        risk.program = own;
        risk.is_dynamic = call->is_dynamic;
        risk.explanation = std::string("This CALL ") + (call->is_dynamic ? "dynamically " : "") + "targets '" + own +
                           (recursive ? kRecursiveCallTail : kCallTail);
        out.push_back(std::move(risk));
    }
    return out;
}

}  // namespace trellan::analysis
