#include "charts/flowchart.h"

#include <array>
#include <charconv>

#include "platform/text.h"

namespace trellan::charts {

std::vector<std::string_view> EdgeTypeValueSet::values() const {
    std::vector<std::string_view> out;
    for (FlowEdgeType t : analysis::program_flow::kAllFlowEdgeTypes)
        if (types_.contains(t)) out.push_back(analysis::program_flow::edge_type_value(t));
    return out;
}

std::size_t NamePairHash::operator()(NamePairView p) const noexcept {
    const std::size_t a = std::hash<std::string_view>{}(p.first);
    const std::size_t b = std::hash<std::string_view>{}(p.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

namespace {

bool id_char(char c) { return platform::ascii_alnum(c) || c == '_'; }

}  // namespace

void append_sanitized_id(std::string& out, std::string_view name) {
    if (name.empty()) {
        out += "N_UNKNOWN";
        return;
    }
    if (platform::ascii_digit(name.front())) out += "N_";
    std::size_t i = 0;
    while (i < name.size()) {
        // A run of characters that stay as they are goes in at once.
        std::size_t run = i;
        while (run < name.size() && id_char(name[run])) ++run;
        out.append(name.data() + i, run - i);
        i = run;
        if (i == name.size()) break;
        // One "_" per code point, however many bytes it takes (a bad byte
        // counts as one).
        out += '_';
        if (static_cast<unsigned char>(name[i]) < 0x80) {
            ++i;
        } else {
            const std::size_t len = platform::decode_utf8(name, i).len;
            i += len == 0 ? 1 : len;
        }
    }
}

std::string _sanitize_id(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    append_sanitized_id(out, name);
    return out;
}

std::string _unique_exit_id(std::string_view nid, const TextSet& paragraph_ids) {
    std::string id(nid);
    id += "_EXIT";
    if (!paragraph_ids.contains(id)) return id;
    id.resize(nid.size());
    id += "_FLOWEXIT";
    if (!paragraph_ids.contains(id)) return id;
    const std::size_t base = id.size();
    for (std::int64_t n = 2;; ++n) {
        id.resize(base);
        id += '_';
        detail::append_int(id, n);
        if (!paragraph_ids.contains(id)) return id;
    }
}

std::string_view _short_edge_label(std::string_view edge_type) {
    static constexpr std::array<std::string_view, analysis::program_flow::kFlowEdgeTypeCount> labels = {
        "PERFORM",          // PERFORM
        "PERFORM THRU",     // PERFORM_THRU
        "GO TO",            // GOTO
        "GO TO ... DEPENDING",
        "CALL",
        "CALL (dynamic)",
        "SORT INPUT",
        "SORT INPUT THRU",
        "SORT OUTPUT",
        "SORT OUTPUT THRU",
        "MERGE OUTPUT",
        "MERGE OUTPUT THRU",
        "ALTER",
        "fall-through",
        "IF",               // IF_BRANCH
        "THEN",             // IF_THEN
        "ELSE",             // IF_ELSE
        "EVALUATE",         // EVALUATE_BRANCH
        "WHEN",             // EVALUATE_WHEN
        "WHEN OTHER",       // EVALUATE_WHEN_OTHER
    };
    const std::optional<FlowEdgeType> type = analysis::program_flow::edge_type_from_value(edge_type);
    if (!type) return edge_type;
    return labels[static_cast<std::size_t>(*type)];
}

std::string_view _arm_summary_label(const BranchArm& arm) {
    if (arm.summary && !arm.summary->empty()) return *arm.summary;
    return arm.label;
}

bool _is_empty_if_arm(std::string_view branch_type, const BranchArm& arm) {
    return branch_type == "IF" && arm.statement_count == 0 && arm.nested_call_targets.empty();
}

namespace {

// The text under `key`, or none when the key is absent or null. A value of
// another kind throws (the report is not validated).
const std::string* text_entry(const platform::Json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return nullptr;
    return &it->get_ref<const std::string&>();
}

}  // namespace

std::string _external_call_target(const platform::Json& record) {
    const std::string* name = text_entry(record, "program");
    if (!name || name->empty()) name = text_entry(record, "target");
    if (!name || name->empty()) return {};
    return platform::upper(*name);
}

RecursionPairs _recursion_pairs(const ProgramFlowReport& report) {
    RecursionPairs pairs;
    const auto& cycles = report.cycle_details;
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        if (cycles.kind(c) != "PERFORM_RECURSION" || cycles.nodes_missing(c)) continue;
        const std::vector<std::string>& nodes = cycles.nodes(c);
        const std::size_t n = nodes.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& from = nodes[i];
            const std::string& to = nodes[(i + 1) % n];
            if (!pairs.contains(NamePairView(from, to))) pairs.emplace(from, to);
        }
    }
    return pairs;
}

std::vector<const FlowEdge*> _drawn_edges(const ProgramFlowReport& report, const FlowchartOptions& options) {
    std::vector<const FlowEdge*> out;
    out.reserve(report.edges.size());
    if (!options.procedures_view) {
        for (const FlowEdge& edge : report.edges) out.push_back(&edge);
        return out;
    }
    TextSet decisions;
    for (const auto& branch : report.branch_nodes) {
        decisions.insert(branch->node_id);
        for (const auto& arm : branch->arms) decisions.insert(arm->arm_id);
    }
    TextSet drawn;
    std::string key;
    for (const FlowEdge& edge : report.edges) {
        if (decisions.contains(edge.source) || decisions.contains(edge.target)) continue;
        key.clear();
        key += edge.source;
        key += '\0';
        key += edge.target;
        key += '\0';
        key += analysis::program_flow::edge_type_value(edge.edge_type);
        if (drawn.insert(key).second) out.push_back(&edge);
    }
    return out;
}

namespace detail {

void append_int(std::string& out, std::int64_t n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

}  // namespace detail

}  // namespace trellan::charts
