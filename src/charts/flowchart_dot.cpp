/*
 * Turns a program-flow report into Graphviz DOT text, all appended to one string. generate()
 * writes the header, passes a DotEmitter to walk_flowchart, whose calls append the nodes and
 * edges, and then closes the brace. The emitter and the generator's static methods share the same
 * append helpers, so quoting, labels and ids agree between them. Edge attributes are gathered in a
 * DotAttrs first, so that the recursion and GO TO styles can still replace a value before anything
 * is written.
 */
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

// Copies whole runs between special characters: start marks the first byte not yet copied. For
// a"b\c the runs are a, b and c, giving a\"b\\c; the final append writes the last run, or the
// whole text when nothing needed escaping.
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
        // Added after the escaping on purpose: append_dot_escaped would double this backslash, and
        // the label would show a literal \n instead of a line break.
        out += "\\n(";
        detail::append_int(out, node.statement_count);
        out += " stmts)";
    }
    out += '"';
}

// DOT keywords are case-independent, so both sides are upper-cased. The length test keeps the
// index inside both texts and stops "nodes" from matching "node".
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

// out may already hold the diagram so far, so only the part from start on is compared and
// prefixed. An id Graph becomes N_Graph.
void append_dot_node_id(std::string& out, std::string_view name) {
    const std::size_t start = out.size();
    append_sanitized_id(out, name);
    if (is_dot_keyword(std::string_view(out).substr(start))) out.insert(start, "N_");
}

// "    ID [label=LABEL, shape=SHAPE, fillcolor="FILL", fontcolor="FONT"];"
void append_node_tail(std::string& out, std::string_view shape, std::string_view role) {
    // Continues the attribute list the caller opened with the label, hence the leading comma, and
    // closes it. The shape goes out unquoted, so it must be a plain word.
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
            // Keeps the attribute's position: a PERFORM edge that is a loop and closes a recursion
            // has color set twice, yet it is still written first.
            item.second = std::move(value);
            return;
        }
    }
    items_.emplace_back(std::string(name), std::move(value));
}

// The pointer reaches into items_, so a later set() can invalidate it; copy the value first, as
// _edge_attrs does.
const std::string* DotAttrs::find(std::string_view name) const {
    for (const auto& item : items_)
        if (item.first == name) return &item.second;
    return nullptr;
}

std::string_view DotFlowchartGenerator::_node_role(const FlowNode& node, const TextSet& unreachable_set) {
    return _procedure_role(node, unreachable_set);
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

    // Picks at most one base label. With show_edge_labels off, a loop is still marked "(loop)" and
    // a THRU range still gets its count.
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

    // The suffix begins with a space to part it from an existing label, and strip removes that
    // space when there was none. Three range members give "[THRU 3]" alone, or "(loop) [THRU 3]"
    // after a bare loop label.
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

namespace {

// Each node and edge statement on a line of its own, indented by four.
class DotEmitter final : public FlowchartEmitter {
public:
    // Both references must outlive the emitter. out is the string generate() has already begun and
    // goes on appending to after the walk.
    DotEmitter(std::string& out, const FlowchartOptions& options) : out_(out), options_(options) {}

    // Writes to the string passed in, not to out_. It applies the same keyword check as the node
    // statements; an id that differed would make Graphviz create a second node.
    void append_id(std::string& out, std::string_view name) const override { append_dot_node_id(out, name); }

    void procedure(const FlowNode& node, std::string_view role) override {
        out_ += "    ";
        append_dot_node_id(out_, node.name);
        out_ += " [label=";
        append_node_label(out_, node, options_);
        // Only PARAGRAPH gets the box; every other procedure type falls to the ellipse.
        append_node_tail(out_, node.procedure_type == "PARAGRAPH" ? "box" : "ellipse", role);
        out_ += '\n';
    }

    // Writes the exit node and the arrow leading to it. Both ids go out as given, so they must
    // already be valid DOT ids. The colours are literals because the role tables have no terminal
    // entry.
    void terminal(std::string_view node_id, std::string_view exit_id, std::string_view label) override {
        out_ += "    ";
        out_ += exit_id;
        out_ += " [label=";
        append_dot_str(out_, label);
        out_ += ", shape=doublecircle, fillcolor=\"#1b1b1b\", fontcolor=\"#c1121f\"];\n    ";
        out_ += node_id;
        out_ += " -> ";
        out_ += exit_id;
        out_ += ";\n";
    }

    void called_program(std::string_view target) override {
        // The prefix keeps a called program apart from a procedure of the same name, and no
        // keyword starts with it, so the keyword check is not needed.
        out_ += "    EXT_";
        append_sanitized_id(out_, target);
        out_ += " [label=";
        append_dot_str(out_, target);
        append_node_tail(out_, "ellipse", "external");
        out_ += '\n';
    }

    void decision(const BranchNode& branch) override {
        out_ += "    ";
        append_dot_node_id(out_, branch.node_id);
        text_ = "[";
        text_ += branch.branch_type;
        text_ += "] ";
        text_ += branch.condition_text;
        out_ += " [label=";
        append_dot_str(out_, text_);
        append_node_tail(out_, "diamond", "branch");
        out_ += '\n';
    }

    void arm(const BranchArm& arm, std::string_view id) override {
        text_ = _arm_summary_label(arm);
        // The summary counts as one statement, so an arm of 4 reads "(+3 more)". One statement, or
        // no summary text, gives no suffix.
        if (has_text(arm.summary) && arm.statement_count > 1) {
            text_ += " (+";
            detail::append_int(text_, arm.statement_count - 1);
            text_ += " more)";
        }
        out_ += "    ";
        out_ += id;
        out_ += " [label=";
        append_dot_str(out_, text_);
        append_node_tail(out_, "box", "arm");
        out_ += '\n';
    }

    void nodes_done() override { out_ += '\n'; }

    void edge(const FlowEdge& edge, std::string_view etype, std::string_view target_id, EdgeStyle style) override {
        DotAttrs attrs = DotFlowchartGenerator::_edge_attrs(etype, edge, options_);
        // Must follow _edge_attrs so that these colours win over a loop's darkorange. The label
        // and any penwidth set there stay.
        if (style == EdgeStyle::recursion) {
            attrs.set("color", std::string(RECURSION_COLOR));
            attrs.set("style", "dashed");
        } else if (style == EdgeStyle::go_to) {
            attrs.set("color", std::string(GOTO_COLOR));
            attrs.set("style", "dashed");
        }
        out_ += "    ";
        append_dot_node_id(out_, edge.source);
        out_ += " -> ";
        out_ += target_id;
        if (!attrs.empty()) {
            out_ += " [";
            bool first = true;
            for (const auto& [name, value] : attrs.items()) {
                if (!first) out_ += ", ";
                first = false;
                out_ += name;
                out_ += '=';
                append_dot_str(out_, value);
            }
            out_ += ']';
        }
        out_ += ";\n";
    }

private:
    std::string& out_;
    const FlowchartOptions& options_;
    std::string text_;
};

}  // namespace

std::string DotFlowchartGenerator::generate(const ProgramFlowReport& report) const {
    return generate(report, FlowchartOptions{});
}

std::string DotFlowchartGenerator::generate(const ProgramFlowReport& report, const FlowchartOptions& options) const {
    std::string out;
    // A starting capacity, not a limit: 10 nodes, 20 edges and 2 branches reserve 512 + 1280 +
    // 1280 + 384 = 3456 bytes.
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

    // Both lists must be empty: a report with external calls but no procedures still goes through
    // the walk. This path writes its own closing brace.
    if (report.nodes.empty() && report.external_calls.empty()) {
        out += "    EMPTY [label=\"No procedures found\"];\n}";
        return out;
    }

    DotEmitter emitter(out, options);
    walk_flowchart(report, options, emitter);
    out += '}';
    return out;
}

}  // namespace trellan::charts
