/*
 * Turns a program-flow report into an ordered series of calls on a FlowchartEmitter, which writes
 * them in its own diagram language. walk_flowchart drives it: the nodes go out first, in several
 * passes over the report, then nodes_done, then the edges that _drawn_edges selects. The node
 * passes collect two sets for later steps: the procedure ids, which terminal ids must avoid, and
 * the ids of empty IF arms, whose incoming edges are dropped. The remaining functions derive ids,
 * labels, roles and recursion pairs and keep no state between calls.
 */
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
    // The mix is not symmetric, so A -> B and B -> A generally hash apart; a recursion between two
    // procedures stores both.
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
    // "100-MAIN" becomes "N_100_MAIN". Only the first character is tested, so later digits need no
    // prefix.
    if (platform::ascii_digit(name.front())) out += "N_";
    std::size_t i = 0;
    while (i < name.size()) {
        // A run of characters that stay as they are goes in at once.
        std::size_t run = i;
        while (run < name.size() && id_char(name[run])) ++run;
        // The run is empty when the name starts with a replaced character or has two in a row; the
        // append then adds nothing.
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
            // A decoded length of 0 still moves on one byte; without that the loop would never end
            // on malformed text.
            i += len == 0 ? 1 : len;
        }
    }
}

std::string _sanitize_id(std::string_view name) {
    std::string out;
    // Each code point yields no more bytes than it had, so two extra for "N_" cover every
    // non-empty name.
    out.reserve(name.size() + 2);
    append_sanitized_id(out, name);
    return out;
}

// A procedure A beside one called A-EXIT already takes "A_EXIT", hence the fallbacks. With
// "A_EXIT" and "A_FLOWEXIT" both taken, the result is "A_FLOWEXIT_2". The loop ends because the
// set is finite.
std::string _unique_exit_id(std::string_view nid, const TextSet& paragraph_ids) {
    std::string id(nid);
    id += "_EXIT";
    if (!paragraph_ids.contains(id)) return id;
    id.resize(nid.size());
    id += "_FLOWEXIT";
    if (!paragraph_ids.contains(id)) return id;
    const std::size_t base = id.size();
    for (std::int64_t n = 2;; ++n) {
        // Cuts off the number tried last, so the suffixes do not pile up.
        id.resize(base);
        id += '_';
        detail::append_int(id, n);
        if (!paragraph_ids.contains(id)) return id;
    }
}

std::string_view _short_edge_label(std::string_view edge_type) {
    // Indexed by the numeric value of FlowEdgeType, so the rows must stay in the enum's order. A
    // row too many fails to compile, but a missing one only leaves an empty label at the end.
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
    // An unknown text is handed back as a view of the caller's own characters, which must outlive
    // the result; the labels themselves are static.
    if (!type) return edge_type;
    return labels[static_cast<std::size_t>(*type)];
}

std::string_view _arm_summary_label(const BranchArm& arm) {
    if (arm.summary && !arm.summary->empty()) return *arm.summary;
    return arm.label;
}

bool _is_empty_if_arm(std::string_view branch_type, const BranchArm& arm) {
    // Only IF arms qualify, so an empty WHEN arm is still drawn. A count of 0 is not enough
    // either: an arm with nested call targets stays.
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
    // An empty "program" counts as absent, so "target" is tried for it too.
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
            // The modulo closes the cycle: A, B, C gives A -> B, B -> C and C -> A, and a single
            // name pairs with itself. An empty list never reaches the division.
            const std::string& to = nodes[(i + 1) % n];
            if (!pairs.contains(NamePairView(from, to))) pairs.emplace(from, to);
        }
    }
    return pairs;
}

// The pointers refer into report.edges, so the report must outlive the list and stay unchanged
// meanwhile.
std::vector<const FlowEdge*> _drawn_edges(const ProgramFlowReport& report, const FlowchartOptions& options) {
    std::vector<const FlowEdge*> out;
    out.reserve(report.edges.size());
    if (!options.procedures_view) {
        for (const FlowEdge& edge : report.edges) out.push_back(&edge);
        return out;
    }
    // Holds the ids of decisions and arms alike; an edge that touches one at either end is dropped
    // in the procedures view.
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
        // The NUL keeps the parts apart; without it "AB" to "C" and "A" to "BC" would give the
        // same key.
        key += '\0';
        key += edge.target;
        key += '\0';
        key += analysis::program_flow::edge_type_value(edge.edge_type);
        if (drawn.insert(key).second) out.push_back(&edge);
    }
    return out;
}

std::string_view _procedure_role(const FlowNode& node, const TextSet& unreachable_set) {
    // The order of the tests decides: an entry point that is also listed as unreachable is drawn
    // as "entry".
    if (node.is_entry_point) return "entry";
    if (node.is_exit_point) return "exit";
    if (unreachable_set.contains(node.name)) return "unreachable";
    return "default";
}

void walk_flowchart(const ProgramFlowReport& report, const FlowchartOptions& options, FlowchartEmitter& emitter) {
    const TextSet unreachable_set(report.unreachable_nodes.begin(), report.unreachable_nodes.end());
    const auto hidden = [&](const std::string& name) {
        return !options.show_unreachable && unreachable_set.contains(name);
    };

    for (const auto& node_ptr : report.nodes) {
        const FlowNode& node = *node_ptr;
        if (!hidden(node.name)) emitter.procedure(node, _procedure_role(node, unreachable_set));
    }

    // Hidden procedures are included, so a terminal id does not change with show_unreachable.
    TextSet paragraph_ids;
    paragraph_ids.reserve(report.nodes.size());
    std::string id;
    for (const auto& node_ptr : report.nodes) {
        id.clear();
        emitter.append_id(id, node_ptr->name);
        paragraph_ids.insert(id);
    }
    for (const auto& node_ptr : report.nodes) {
        const FlowNode& node = *node_ptr;
        if (!node.exit_statement_kind || node.exit_statement_kind->empty() || !node.exit_statement_location) continue;
        if (hidden(node.name)) continue;
        id.clear();
        emitter.append_id(id, node.name);
        const std::string exit_id = _unique_exit_id(id, paragraph_ids);
        std::string label = *node.exit_statement_kind;
        label += " @ ";
        detail::append_int(label, node.exit_statement_location->line);
        emitter.terminal(id, exit_id, label);
    }

    if (options.show_external_calls) {
        TextSet seen_ext;
        for (const platform::Json& record : report.external_calls) {
            std::string target = _external_call_target(record);
            if (target.empty() || seen_ext.contains(target)) continue;
            // The emitter gets the name before it is moved into the set, since the move leaves the
            // string unspecified.
            emitter.called_program(target);
            seen_ext.insert(std::move(target));
        }
    }

    // Filled with ids as append_id writes them, not raw arm names, because the edge loop looks up
    // target_id in that same form.
    TextSet skipped_arm_ids;
    if (!options.procedures_view) {
        for (const auto& branch_ptr : report.branch_nodes) {
            const BranchNode& branch = *branch_ptr;
            emitter.decision(branch);
            for (const auto& arm_ptr : branch.arms) {
                const BranchArm& arm = *arm_ptr;
                id.clear();
                emitter.append_id(id, arm.arm_id);
                if (_is_empty_if_arm(branch.branch_type, arm))
                    skipped_arm_ids.insert(id);
                else
                    emitter.arm(arm, id);
            }
        }
    }
    emitter.nodes_done();

    // Built from names as the report spells them, matching the raw source and target of the edges
    // below.
    const RecursionPairs recursion_pairs = _recursion_pairs(report);
    std::string target_id;
    for (const FlowEdge* drawn : _drawn_edges(report, options)) {
        const FlowEdge& edge = *drawn;
        const std::string_view etype = analysis::program_flow::edge_type_value(edge.edge_type);
        // The procedures view overrides show_fall_through, whereas types ending in "_THRU" are
        // left out in both views whatever the options say.
        if (etype == "FALL_THROUGH" && !options.show_fall_through && !options.procedures_view) continue;
        if (etype.ends_with("_THRU")) continue;
        target_id.clear();
        if (etype == "CALL" || etype == "CALL_DYNAMIC") {
            if (!options.show_external_calls) continue;
            // Uses the shared sanitizer rather than append_id, so an emitter's called_program must
            // write its node under this same "EXT_" form for the edge to meet it.
            target_id = "EXT_";
            append_sanitized_id(target_id, edge.target);
        } else {
            if (hidden(edge.target)) continue;
            emitter.append_id(target_id, edge.target);
            if (!skipped_arm_ids.empty() && skipped_arm_ids.contains(target_id)) continue;
        }
        EdgeStyle style = EdgeStyle::plain;
        // Both the type and the pair must match, so a GO TO between two procedures of a recursion
        // keeps the GO TO style.
        if (!recursion_pairs.empty() && PERFORM_EDGE_TYPE_VALUES.contains(etype) &&
            recursion_pairs.contains(NamePairView(edge.source, edge.target)))
            style = EdgeStyle::recursion;
        else if (GOTO_EDGE_TYPE_VALUES.contains(etype))
            style = EdgeStyle::go_to;
        emitter.edge(edge, etype, target_id, style);
    }
}

namespace detail {

void append_int(std::string& out, std::int64_t n) {
    // The longest value, the lowest 64-bit integer, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

}  // namespace detail

}  // namespace trellan::charts
