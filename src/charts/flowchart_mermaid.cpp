/*
 * Turns a program-flow report into Mermaid flowchart text, appended to one string. generate()
 * writes the heading and class definitions, then passes a MermaidEmitter to walk_flowchart, whose
 * calls append the nodes, class lines and links. Mermaid styles links by their position in the
 * text, so the emitter counts each link it writes and remembers the numbers of those that need a
 * style. Once the walk is over, generate() reads that list and adds the linkStyle lines at the
 * end.
 */
#include "charts/flowchart_mermaid.h"

#include <cstdint>
#include <optional>

namespace trellan::charts {

namespace {

// Copies whole runs between special characters, with start at the first byte not yet copied. A <
// "B" becomes A #lt; 'B'. Since no double quote survives, the text cannot close the quoted label
// around it.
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

// Dotted for a fall-through, thick for the GO TO types, solid for the rest. Each arrow is one
// link, whatever its form, and so takes one link number.
std::string_view arrow_of(std::string_view etype) {
    if (etype == "FALL_THROUGH") return "-.->";
    if (GOTO_EDGE_TYPE_VALUES.contains(etype)) return "==>";
    return "-->";
}

// The label parts of an edge, into `parts` (cleared first; its capacity is
// reused from edge to edge).
void edge_label_parts(std::vector<std::string>& parts, std::string_view etype, const FlowEdge& edge,
                      const FlowchartOptions& options) {
    // The parts come in a fixed order: type or condition text, then "(loop)", then the THRU count.
    // The last two do not depend on show_edge_labels, so an edge can have a label even with labels
    // switched off. The parts are left unescaped; the emitter escapes them once, after joining.
    parts.clear();
    if (options.show_edge_labels && VERBOSE_EDGE_TYPES.contains(etype)) {
        const std::optional<FlowEdgeType> type = analysis::program_flow::edge_type_from_value(etype);
        if (is_condition_labelled(*type) && has_text(edge.condition))
            parts.emplace_back(*edge.condition);
        else
            parts.emplace_back(_short_edge_label(etype));
    } else if (options.show_edge_labels && !options.procedures_view && etype == "PERFORM" &&
               has_text(edge.condition)) {
        // Skipped when procedures_view is set, so there a PERFORM shows no UNTIL condition, only
        // its loop and THRU marks.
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
        // Appended outside the escaping as a backslash and an n, which stand for a line break
        // within the label, not as a real line end that would split the statement.
        out += "\\n(";
        detail::append_int(out, node.statement_count);
        out += " stmts)";
    }
    out += '"';
}

// Each statement on a line of its own, indented by four. Every link takes
// the next link number, which the link styles name.
class MermaidEmitter final : public FlowchartEmitter {
public:
    MermaidEmitter(std::string& out, const FlowchartOptions& options) : out_(out), options_(options) {}

    // Writes to the string passed in, not to out_. It uses the same sanitizing as procedure(),
    // decision() and edge(), so that links name the nodes already written.
    void append_id(std::string& out, std::string_view name) const override { append_sanitized_id(out, name); }

    void procedure(const FlowNode& node, std::string_view role) override {
        id_.clear();
        append_sanitized_id(id_, node.name);
        // Only SECTION gets round brackets; every other procedure type is drawn as a square box.
        const bool section = node.procedure_type == "SECTION";
        out_ += "    ";
        out_ += id_;
        out_ += section ? '(' : '[';
        append_node_label(out_, node, options_);
        out_ += section ? ')' : ']';
        out_ += '\n';
        // MERMAID_CLASS_DEFS has no "default" class, so a node in that role gets no class line and
        // keeps Mermaid's own look.
        if (role != "default") class_line(id_, role);
    }

    void terminal(std::string_view node_id, std::string_view exit_id, std::string_view label) override {
        out_ += "    ";
        out_ += exit_id;
        out_ += "(((\"";
        append_escaped_label(out_, label);
        out_ += "\")))\n    ";
        out_ += node_id;
        out_ += " --> ";
        out_ += exit_id;
        out_ += '\n';
        class_line(exit_id, "terminal");
        // The arrow to the exit node is a link too. With two terminals written first, they take
        // numbers 0 and 1 and the first edge gets 2; without this count, every later linkStyle
        // would hit the wrong arrow.
        ++link_index_;
    }

    void called_program(std::string_view target) override {
        // The prefix keeps a called program apart from a procedure of the same name, so a link to
        // the program has to carry it as well.
        id_ = "EXT_";
        append_sanitized_id(id_, target);
        out_ += "    ";
        out_ += id_;
        out_ += "([\"";
        append_escaped_label(out_, target);
        out_ += "\"])\n";
        class_line(id_, "external");
    }

    void decision(const BranchNode& branch) override {
        id_.clear();
        append_sanitized_id(id_, branch.node_id);
        out_ += "    ";
        out_ += id_;
        // The square brackets sit inside the quotes, so Mermaid reads them as text and not as a
        // node shape. An IF on A > B gives {"[IF] A #gt; B"}.
        out_ += "{\"[";
        append_escaped_label(out_, branch.branch_type);
        out_ += "] ";
        append_escaped_label(out_, branch.condition_text);
        out_ += "\"}\n";
        class_line(id_, "branch");
    }

    void arm(const BranchArm& arm, std::string_view id) override {
        out_ += "    ";
        out_ += id;
        out_ += "[\"";
        append_escaped_label(out_, _arm_summary_label(arm));
        // The summary counts as one statement: an arm of 4 adds "+3 more" on a second line, while
        // an arm of 1 adds nothing.
        if (has_text(arm.summary) && arm.statement_count > 1) {
            out_ += "\\n+";
            detail::append_int(out_, arm.statement_count - 1);
            out_ += " more";
        }
        out_ += "\"]\n";
        class_line(id, "arm");
    }

    void edge(const FlowEdge& edge, std::string_view etype, std::string_view target_id, EdgeStyle style) override {
        edge_label_parts(parts_, etype, edge, options_);
        out_ += "    ";
        append_sanitized_id(out_, edge.source);
        out_ += ' ';
        out_ += arrow_of(etype);
        if (!parts_.empty()) {
            // Joined with single spaces, then escaped as a whole. The parts "A > B" and "(loop)"
            // give |"A #gt; B (loop)"| after the arrow.
            label_.clear();
            for (std::size_t i = 0; i < parts_.size(); ++i) {
                if (i > 0) label_ += ' ';
                label_ += parts_[i];
            }
            out_ += "|\"";
            append_escaped_label(out_, label_);
            out_ += "\"| ";
        } else {
            out_ += ' ';
        }
        out_ += target_id;
        out_ += '\n';
        if (style == EdgeStyle::recursion)
            link_styles_.emplace_back(link_index_, RECURSION_LINK_STYLE);
        else if (style == EdgeStyle::go_to)
            link_styles_.emplace_back(link_index_, GOTO_LINK_STYLE);
        // Raised only after the style is recorded, so the number stored is this link's own. It
        // must go up for unstyled edges too, since Mermaid counts them all.
        ++link_index_;
    }

    // The styled links by link number, in link order.
    const std::vector<std::pair<std::int64_t, std::string_view>>& link_styles() const { return link_styles_; }

private:
    // A class line is not a link and leaves link_index_ alone. The role must be one of the names
    // in MERMAID_CLASS_DEFS for the colours to apply.
    void class_line(std::string_view id, std::string_view role) {
        out_ += "    class ";
        out_ += id;
        out_ += ' ';
        out_ += role;
        out_ += '\n';
    }

    std::string& out_;
    const FlowchartOptions& options_;
    std::string id_;
    std::string label_;
    std::vector<std::string> parts_;
    std::int64_t link_index_ = 0;
    std::vector<std::pair<std::int64_t, std::string_view>> link_styles_;
};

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

    // The class definitions are already out by now, so even an empty diagram carries them. This
    // return writes no final line end and needs no trimming.
    if (report.nodes.empty() && report.external_calls.empty()) {
        out += "    EMPTY[No procedures found]";
        return out;
    }

    MermaidEmitter emitter(out, options);
    walk_flowchart(report, options, emitter);
    // Complete only after the walk, and a reference into the emitter, which must therefore stay
    // alive through the loops below.
    const std::vector<std::pair<std::int64_t, std::string_view>>& link_styles = emitter.link_styles();
    if (options.procedures_view) {
        // One line per style, naming all its links: the view is meant to
        // stay small.
        for (const std::string_view style : {RECURSION_LINK_STYLE, GOTO_LINK_STYLE}) {
            // True until a link of this style turns up, so it chooses between opening the line and
            // adding a comma. With recursion links 2 and 5 and GO TO link 4, the result is one
            // line for "2,5" and one for "4".
            bool first = true;
            for (const auto& [index, link_style] : link_styles) {
                if (link_style != style) continue;
                out += first ? "    linkStyle " : ",";
                first = false;
                detail::append_int(out, index);
            }
            // No link has this style, so no line was opened and there is nothing to finish.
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

    // There is a line end to remove even if the walk wrote nothing, because the class definition
    // lines each end with one.
    out.pop_back();  // no line end after the last line
    return out;
}

}  // namespace trellan::charts
