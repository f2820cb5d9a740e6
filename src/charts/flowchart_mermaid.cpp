#include "charts/flowchart_mermaid.h"

#include <cstdint>
#include <optional>

namespace trellan::charts {

namespace {

void append_escaped_label(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '<' && c != '>') continue;
        out.append(text.data() + start, i - start);
        out += c == '"' ? "'" : c == '<' ? "#lt;" : "#gt;";
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

bool is_condition_labelled(FlowEdgeType type) {
    return type == FlowEdgeType::IF_THEN || type == FlowEdgeType::IF_ELSE || type == FlowEdgeType::EVALUATE_WHEN ||
           type == FlowEdgeType::EVALUATE_WHEN_OTHER;
}

bool has_text(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string_view arrow_of(std::string_view etype) {
    if (etype == "FALL_THROUGH") return "-.->";
    if (GOTO_EDGE_TYPE_VALUES.contains(etype)) return "==>";
    return "-->";
}

// The label parts of an edge, into `parts` (cleared first; its capacity is
// reused from edge to edge).
void edge_label_parts(std::vector<std::string>& parts, std::string_view etype, const FlowEdge& edge,
                      const FlowchartOptions& options) {
    parts.clear();
    if (options.show_edge_labels && VERBOSE_EDGE_TYPES.contains(etype)) {
        const std::optional<FlowEdgeType> type = analysis::program_flow::edge_type_from_value(etype);
        if (is_condition_labelled(*type) && has_text(edge.condition))
            parts.emplace_back(*edge.condition);
        else
            parts.emplace_back(_short_edge_label(etype));
    } else if (options.show_edge_labels && !options.procedures_view && etype == "PERFORM" &&
               has_text(edge.condition)) {
        std::string part(_short_edge_label(etype));
        part += " UNTIL ";
        part += *edge.condition;
        parts.push_back(std::move(part));
    }
    if (edge.is_loop) parts.emplace_back("(loop)");
    if (edge.thru_target && !edge.range_members.empty()) {
        std::string part = "[THRU ";
        detail::append_int(part, static_cast<std::int64_t>(edge.range_members.size()));
        part += ']';
        parts.push_back(std::move(part));
    }
}

void append_node_label(std::string& out, const FlowNode& node, const FlowchartOptions& options) {
    out += '"';
    append_escaped_label(out, node.name);
    if (options.show_statement_counts && node.statement_count > 0) {
        out += "\\n(";
        detail::append_int(out, node.statement_count);
        out += " stmts)";
    }
    out += '"';
}

bool ends_in_thru(std::string_view etype) { return etype.ends_with("_THRU"); }

}  // namespace

std::string _escape_mermaid_label(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped_label(out, text);
    return out;
}

std::string MermaidFlowchartGenerator::_node_label(const FlowNode& node, const FlowchartOptions& options) {
    std::string out;
    append_node_label(out, node, options);
    return out;
}

std::pair<std::string_view, std::vector<std::string>> MermaidFlowchartGenerator::_edge_style(
    std::string_view etype, const FlowEdge& edge, const FlowchartOptions& options) {
    std::vector<std::string> parts;
    edge_label_parts(parts, etype, edge, options);
    return {arrow_of(etype), std::move(parts)};
}

std::string MermaidFlowchartGenerator::generate(const ProgramFlowReport& report) const {
    return generate(report, FlowchartOptions{});
}

std::string MermaidFlowchartGenerator::generate(const ProgramFlowReport& report,
                                                const FlowchartOptions& options) const {
    std::string out;
    out.reserve(512 + report.nodes.size() * 96 + report.edges.size() * 64 + report.branch_nodes.size() * 160);
    // Each line is written with its line end; the last one goes at the end.
    const auto end_line = [&out] { out += '\n'; };

    out += "%% Program: ";
    out += report.program_name.empty() ? std::string_view("PROGRAM") : std::string_view(report.program_name);
    end_line();
    out += "flowchart TD";
    end_line();
    for (std::string_view def : MERMAID_CLASS_DEFS) {
        out += def;
        end_line();
    }

    if (report.nodes.empty() && report.external_calls.empty()) {
        out += "    EMPTY[No procedures found]";
        return out;
    }

    TextSet unreachable_set(report.unreachable_nodes.begin(), report.unreachable_nodes.end());
    const auto hidden = [&](const std::string& name) {
        return !options.show_unreachable && unreachable_set.contains(name);
    };

    // Procedure nodes, each with its class line when it has a role.
    std::string id;
    for (const auto& node_ptr : report.nodes) {
        const FlowNode& node = *node_ptr;
        if (hidden(node.name)) continue;
        id.clear();
        append_sanitized_id(id, node.name);
        const bool section = node.procedure_type == "SECTION";
        out += "    ";
        out += id;
        out += section ? '(' : '[';
        append_node_label(out, node, options);
        out += section ? ')' : ']';
        end_line();
        std::string_view role;
        if (node.is_entry_point)
            role = " entry";
        else if (node.is_exit_point)
            role = " exit";
        else if (unreachable_set.contains(node.name))
            role = " unreachable";
        if (!role.empty()) {
            out += "    class ";
            out += id;
            out += role;
            end_line();
        }
    }

    TextSet paragraph_ids;
    paragraph_ids.reserve(report.nodes.size());
    for (const auto& node_ptr : report.nodes) paragraph_ids.insert(_sanitize_id(node_ptr->name));

    // Terminal exit nodes: each one's link comes before every edge line, so
    // the edges' link numbers start after them.
    std::int64_t terminal_link_count = 0;
    for_each_terminal_exit(report, paragraph_ids, hidden, append_sanitized_id,
                           [&](std::string_view node_id, std::string_view exit_id, std::string_view label) {
                               out += "    ";
                               out += exit_id;
                               out += "(((\"";
                               append_escaped_label(out, label);
                               out += "\")))";
                               end_line();
                               out += "    ";
                               out += node_id;
                               out += " --> ";
                               out += exit_id;
                               end_line();
                               out += "    class ";
                               out += exit_id;
                               out += " terminal";
                               end_line();
                               ++terminal_link_count;
                           });

    if (options.show_external_calls) {
        TextSet seen_ext;
        for (const platform::Json& record : report.external_calls) {
            std::string target = _external_call_target(record);
            if (target.empty() || seen_ext.contains(target)) continue;
            id = "EXT_";
            append_sanitized_id(id, target);
            out += "    ";
            out += id;
            out += "([\"";
            append_escaped_label(out, target);
            out += "\"])";
            end_line();
            out += "    class ";
            out += id;
            out += " external";
            end_line();
            seen_ext.insert(std::move(target));
        }
    }

    // Decisions, each followed by its arms; empty IF arms are left out.
    TextSet skipped_arm_ids;
    for (const auto& branch_ptr : report.branch_nodes) {
        if (options.procedures_view) break;
        const BranchNode& branch = *branch_ptr;
        id.clear();
        append_sanitized_id(id, branch.node_id);
        out += "    ";
        out += id;
        out += "{\"[";
        append_escaped_label(out, branch.branch_type);
        out += "] ";
        append_escaped_label(out, branch.condition_text);
        out += "\"}";
        end_line();
        out += "    class ";
        out += id;
        out += " branch";
        end_line();
        for (const auto& arm_ptr : branch.arms) {
            const BranchArm& arm = *arm_ptr;
            id.clear();
            append_sanitized_id(id, arm.arm_id);
            if (_is_empty_if_arm(branch.branch_type, arm)) {
                skipped_arm_ids.insert(id);
                continue;
            }
            out += "    ";
            out += id;
            out += "[\"";
            append_escaped_label(out, _arm_summary_label(arm));
            if (has_text(arm.summary) && arm.statement_count > 1) {
                out += "\\n+";
                detail::append_int(out, arm.statement_count - 1);
                out += " more";
            }
            out += "\"]";
            end_line();
            out += "    class ";
            out += id;
            out += " arm";
            end_line();
        }
    }

    // Edges. Skipped edges take no link number.
    const RecursionPairs recursion_pairs = _recursion_pairs(report);
    std::vector<std::pair<std::int64_t, std::string_view>> link_styles;
    std::int64_t link_index = terminal_link_count;
    std::vector<std::string> parts;
    std::string label;
    std::string target_id;
    for (const FlowEdge* drawn : _drawn_edges(report, options)) {
        const FlowEdge& edge = *drawn;
        const std::string_view etype = analysis::program_flow::edge_type_value(edge.edge_type);
        if (etype == "FALL_THROUGH" && !options.show_fall_through && !options.procedures_view) continue;
        if (ends_in_thru(etype)) continue;
        target_id.clear();
        if (etype == "CALL" || etype == "CALL_DYNAMIC") {
            if (!options.show_external_calls) continue;
            target_id = "EXT_";
            append_sanitized_id(target_id, edge.target);
        } else {
            if (hidden(edge.target)) continue;
            append_sanitized_id(target_id, edge.target);
            if (!skipped_arm_ids.empty() && skipped_arm_ids.contains(target_id)) continue;
        }
        const std::string_view arrow = arrow_of(etype);
        edge_label_parts(parts, etype, edge, options);
        out += "    ";
        append_sanitized_id(out, edge.source);
        out += ' ';
        out += arrow;
        if (!parts.empty()) {
            label.clear();
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (i > 0) label += ' ';
                label += parts[i];
            }
            out += "|\"";
            append_escaped_label(out, label);
            out += "\"| ";
        } else {
            out += ' ';
        }
        out += target_id;
        end_line();
        if (!recursion_pairs.empty() && PERFORM_EDGE_TYPE_VALUES.contains(etype) &&
            recursion_pairs.contains(NamePairView(edge.source, edge.target)))
            link_styles.emplace_back(link_index, RECURSION_LINK_STYLE);
        else if (GOTO_EDGE_TYPE_VALUES.contains(etype))
            link_styles.emplace_back(link_index, GOTO_LINK_STYLE);
        ++link_index;
    }
    if (options.procedures_view) {
        // One line per style, naming all its links: the view is meant to
        // stay small.
        for (const std::string_view style : {RECURSION_LINK_STYLE, GOTO_LINK_STYLE}) {
            bool first = true;
            for (const auto& [index, link_style] : link_styles) {
                if (link_style != style) continue;
                out += first ? "    linkStyle " : ",";
                first = false;
                detail::append_int(out, index);
            }
            if (first) continue;
            out += ' ';
            out += style;
            end_line();
        }
    } else {
        for (const auto& [index, style] : link_styles) {
            out += "    linkStyle ";
            detail::append_int(out, index);
            out += ' ';
            out += style;
            end_line();
        }
    }

    out.pop_back();  // no line end after the last line
    return out;
}

}  // namespace trellan::charts
