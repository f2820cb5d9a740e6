#include "charts/flowchart_dot.h"

#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace trellan::charts {

namespace {

bool has_text(const std::optional<std::string>& s) { return s && !s->empty(); }

bool is_condition_labelled(std::string_view etype) {
    return etype == "IF_THEN" || etype == "IF_ELSE" || etype == "EVALUATE_WHEN" || etype == "EVALUATE_WHEN_OTHER";
}

void append_dot_escaped(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' && c != '"') continue;
        out.append(text.data() + start, i - start);
        out += '\\';
        out += c;
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

void append_dot_str(std::string& out, std::string_view text) {
    out += '"';
    append_dot_escaped(out, text);
    out += '"';
}

void append_node_label(std::string& out, const FlowNode& node, const FlowchartOptions& options) {
    out += '"';
    append_dot_escaped(out, node.name);
    if (options.show_statement_counts && node.statement_count > 0) {
        out += "\\n(";
        detail::append_int(out, node.statement_count);
        out += " stmts)";
    }
    out += '"';
}

bool is_dot_keyword(std::string_view id) {
    static constexpr std::string_view keywords[] = {"node", "edge", "graph", "digraph", "subgraph", "strict"};
    for (std::string_view k : keywords) {
        if (id.size() != k.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < k.size() && same; ++i)
            same = platform::ascii_upper(id[i]) == platform::ascii_upper(k[i]);
        if (same) return true;
    }
    return false;
}

void append_dot_node_id(std::string& out, std::string_view name) {
    const std::size_t start = out.size();
    append_sanitized_id(out, name);
    if (is_dot_keyword(std::string_view(out).substr(start))) out.insert(start, "N_");
}

// "    ID [label=LABEL, shape=SHAPE, fillcolor="FILL", fontcolor="FONT"];"
void append_node_tail(std::string& out, std::string_view shape, std::string_view role) {
    out += ", shape=";
    out += shape;
    out += ", fillcolor=\"";
    out += dot_color_of(DOT_COLORS, role);
    out += "\", fontcolor=\"";
    out += dot_color_of(DOT_FONT_COLOR, role);
    out += "\"];";
}

}  // namespace

std::string_view dot_color_of(const std::array<DotRoleColor, 7>& table, std::string_view role) {
    for (const DotRoleColor& c : table)
        if (c.role == role) return c.color;
    return {};
}

void DotAttrs::set(std::string_view name, std::string value) {
    for (auto& item : items_) {
        if (item.first == name) {
            item.second = std::move(value);
            return;
        }
    }
    items_.emplace_back(std::string(name), std::move(value));
}

const std::string* DotAttrs::find(std::string_view name) const {
    for (const auto& item : items_)
        if (item.first == name) return &item.second;
    return nullptr;
}

std::string_view DotFlowchartGenerator::_node_role(const FlowNode& node, const TextSet& unreachable_set) {
    if (node.is_entry_point) return "entry";
    if (node.is_exit_point) return "exit";
    if (unreachable_set.contains(node.name)) return "unreachable";
    return "default";
}

std::string DotFlowchartGenerator::_dot_str(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_dot_str(out, text);
    return out;
}

std::string DotFlowchartGenerator::_node_label_dot(const FlowNode& node, const FlowchartOptions& options) {
    std::string out;
    append_node_label(out, node, options);
    return out;
}

std::string DotFlowchartGenerator::_dot_node_id(std::string_view name) {
    std::string out;
    append_dot_node_id(out, name);
    return out;
}

DotAttrs DotFlowchartGenerator::_edge_attrs(std::string_view etype, const FlowEdge& edge,
                                            const FlowchartOptions& options) {
    DotAttrs attrs;
    if (etype == "FALL_THROUGH")
        attrs.set("style", "dashed");
    else if (etype == "GOTO" || etype == "GOTO_DEPENDING" || etype == "ALTER")
        attrs.set("penwidth", "2");
    if (edge.is_loop) attrs.set("color", "darkorange");

    if (options.show_edge_labels && VERBOSE_EDGE_TYPES.contains(etype)) {
        std::string text = is_condition_labelled(etype) && has_text(edge.condition)
                               ? *edge.condition
                               : std::string(_short_edge_label(etype));
        if (edge.is_loop) text += " (loop)";
        attrs.set("label", std::move(text));
    } else if (options.show_edge_labels && !options.procedures_view && etype == "PERFORM" &&
               has_text(edge.condition)) {
        std::string text(_short_edge_label(etype));
        text += " UNTIL ";
        text += *edge.condition;
        if (edge.is_loop) text += " (loop)";
        attrs.set("label", std::move(text));
    } else if (edge.is_loop) {
        attrs.set("label", "(loop)");
    }

    if (edge.thru_target && !edge.range_members.empty()) {
        const std::string* current = attrs.find("label");
        std::string text = current ? *current : std::string();
        text += " [THRU ";
        detail::append_int(text, static_cast<std::int64_t>(edge.range_members.size()));
        text += ']';
        attrs.set("label", std::string(platform::strip(text)));
    }
    return attrs;
}

std::string DotFlowchartGenerator::generate(const ProgramFlowReport& report) const {
    return generate(report, FlowchartOptions{});
}

std::string DotFlowchartGenerator::generate(const ProgramFlowReport& report, const FlowchartOptions& options) const {
    std::string out;
    out.reserve(512 + report.nodes.size() * 128 + report.edges.size() * 64 + report.branch_nodes.size() * 192);
    const auto end_line = [&out] { out += '\n'; };

    out += "digraph ";
    append_dot_str(out, report.program_name.empty() ? std::string_view("PROGRAM")
                                                    : std::string_view(report.program_name));
    out += " {";
    end_line();
    out += "    rankdir=TB;\n";
    out += "    node [fontname=\"Courier New\", fontsize=10, style=filled];\n";
    out += "    edge [fontname=\"Courier New\", fontsize=9];\n";
    end_line();

    if (report.nodes.empty() && report.external_calls.empty()) {
        out += "    EMPTY [label=\"No procedures found\"];\n}";
        return out;
    }

    TextSet unreachable_set(report.unreachable_nodes.begin(), report.unreachable_nodes.end());
    const auto hidden = [&](const std::string& name) {
        return !options.show_unreachable && unreachable_set.contains(name);
    };

    std::string id;
    for (const auto& node_ptr : report.nodes) {
        const FlowNode& node = *node_ptr;
        if (hidden(node.name)) continue;
        out += "    ";
        append_dot_node_id(out, node.name);
        out += " [label=";
        append_node_label(out, node, options);
        append_node_tail(out, node.procedure_type == "PARAGRAPH" ? "box" : "ellipse", _node_role(node, unreachable_set));
        end_line();
    }

    TextSet paragraph_ids;
    paragraph_ids.reserve(report.nodes.size());
    for (const auto& node_ptr : report.nodes) paragraph_ids.insert(_dot_node_id(node_ptr->name));

    for_each_terminal_exit(report, paragraph_ids, hidden, append_dot_node_id,
                           [&](std::string_view node_id, std::string_view exit_id, std::string_view label) {
                               out += "    ";
                               out += exit_id;
                               out += " [label=";
                               append_dot_str(out, label);
                               out += ", shape=doublecircle, fillcolor=\"#1b1b1b\", fontcolor=\"#c1121f\"];";
                               end_line();
                               out += "    ";
                               out += node_id;
                               out += " -> ";
                               out += exit_id;
                               out += ';';
                               end_line();
                           });

    if (options.show_external_calls) {
        TextSet seen_ext;
        for (const platform::Json& record : report.external_calls) {
            std::string target = _external_call_target(record);
            if (target.empty() || seen_ext.contains(target)) continue;
            out += "    EXT_";
            append_sanitized_id(out, target);
            out += " [label=";
            append_dot_str(out, target);
            append_node_tail(out, "ellipse", "external");
            end_line();
            seen_ext.insert(std::move(target));
        }
    }

    TextSet skipped_arm_ids;
    std::string text;
    for (const auto& branch_ptr : report.branch_nodes) {
        if (options.procedures_view) break;
        const BranchNode& branch = *branch_ptr;
        out += "    ";
        append_dot_node_id(out, branch.node_id);
        text = "[";
        text += branch.branch_type;
        text += "] ";
        text += branch.condition_text;
        out += " [label=";
        append_dot_str(out, text);
        append_node_tail(out, "diamond", "branch");
        end_line();
        for (const auto& arm_ptr : branch.arms) {
            const BranchArm& arm = *arm_ptr;
            id.clear();
            append_dot_node_id(id, arm.arm_id);
            if (_is_empty_if_arm(branch.branch_type, arm)) {
                skipped_arm_ids.insert(id);
                continue;
            }
            text = _arm_summary_label(arm);
            if (has_text(arm.summary) && arm.statement_count > 1) {
                text += " (+";
                detail::append_int(text, arm.statement_count - 1);
                text += " more)";
            }
            out += "    ";
            out += id;
            out += " [label=";
            append_dot_str(out, text);
            append_node_tail(out, "box", "arm");
            end_line();
        }
    }
    end_line();

    const RecursionPairs recursion_pairs = _recursion_pairs(report);
    std::string target_id;
    for (const FlowEdge* drawn : _drawn_edges(report, options)) {
        const FlowEdge& edge = *drawn;
        const std::string_view etype = analysis::program_flow::edge_type_value(edge.edge_type);
        if (etype == "FALL_THROUGH" && !options.show_fall_through && !options.procedures_view) continue;
        if (etype.ends_with("_THRU")) continue;
        target_id.clear();
        if (etype == "CALL" || etype == "CALL_DYNAMIC") {
            if (!options.show_external_calls) continue;
            target_id = "EXT_";
            append_sanitized_id(target_id, edge.target);
        } else {
            if (hidden(edge.target)) continue;
            append_dot_node_id(target_id, edge.target);
            if (!skipped_arm_ids.empty() && skipped_arm_ids.contains(target_id)) continue;
        }
        DotAttrs attrs = _edge_attrs(etype, edge, options);
        if (!recursion_pairs.empty() && PERFORM_EDGE_TYPE_VALUES.contains(etype) &&
            recursion_pairs.contains(NamePairView(edge.source, edge.target))) {
            attrs.set("color", std::string(RECURSION_COLOR));
            attrs.set("style", "dashed");
        } else if (GOTO_EDGE_TYPE_VALUES.contains(etype)) {
            attrs.set("color", std::string(GOTO_COLOR));
            attrs.set("style", "dashed");
        }
        out += "    ";
        append_dot_node_id(out, edge.source);
        out += " -> ";
        out += target_id;
        if (!attrs.empty()) {
            out += " [";
            bool first = true;
            for (const auto& [name, value] : attrs.items()) {
                if (!first) out += ", ";
                first = false;
                out += name;
                out += '=';
                append_dot_str(out, value);
            }
            out += ']';
        }
        out += ';';
        end_line();
    }

    out += '}';
    return out;
}

}  // namespace trellan::charts
