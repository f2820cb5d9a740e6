/*
 * Registers the options of program-flow and runs it as one pass: parse, analyse, then write one of
 * three forms. A single ProgramFlowReport feeds all of them: the chart generators turn it into a
 * string for text_out, while the JSON branch streams its members through emit_report. An option
 * that does not fit the chosen format brings a warning on standard error and is otherwise ignored,
 * so the exit status stays 0. The tree has to live until the output is done, since the JSON branch
 * still reads the program name from it.
 */
#include "cli/cmd_program_flow.h"

#include <optional>
#include <string>

#include "analysis/program_flow/program_flow.h"
#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "charts/flowchart_dot.h"
#include "charts/flowchart_mermaid.h"

namespace trellan::cli {

void build_program_flow_parser(SubparserGroup& subparsers) {
    ArgumentParser& p =
        subparsers.add_parser("program-flow", "Display program control flow graph (paragraphs, PERFORM, GO TO, CALL)");
    p.add_positional("file").help("Path to the COBOL source file");
    p.add_option({"--format"})
        .choices({"json", "mermaid", "dot"})
        .metavar("FORMAT")
        .default_value(std::string("json"))
        .help("Output format: json (default), mermaid (Mermaid flowchart), or dot (Graphviz DOT)");
    // This option has no default value, unlike --format: the command has to tell an explicit
    // --view from none, or every plain JSON run would print the warning that --view is ignored.
    p.add_option({"--view"})
        .choices({"decisions", "procedures"})
        .metavar("VIEW")
        .help("Chart view for mermaid and dot: decisions (default: every IF and EVALUATE with its arms) or "
              "procedures (one box per procedure with its PERFORM, GO TO, fall-through and exit edges)");
    add_common_args(p);
    add_profiling_args(p);
    p.set_handler(cmd_program_flow);
}

namespace {

// What common Mermaid viewers accept; a larger chart is not drawn.
constexpr std::size_t kMermaidViewerLimit = 50000;

}  // namespace

int cmd_program_flow(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& ast = *run.result.ast;
    // The analysis runs before the format is looked at.
    const analysis::program_flow::ProgramFlowReport report = analysis::program_flow::ProgramFlowAnalyzer().analyze(ast);
    for (const std::string& w : report.warnings) write_stderr_line("warning: " + w);
    const std::string format = args.text("format").value_or("json");
    const std::optional<std::string> output_path = args.text("output");
    if (run.profile && format != "json")
        write_stderr_line("warning: --profile metrics are only included in --format json output; ignoring for --format " +
                          format);
    const std::optional<std::string> view = args.text("view");
    if (view && format == "json")
        write_stderr_line("warning: --view only applies to --format mermaid or dot; ignoring for --format json");
    charts::FlowchartOptions options;
    // An absent view compares unequal to the string, so both no --view and "decisions" leave this
    // false.
    options.procedures_view = view == "procedures";
    if (format == "mermaid") {
        const std::string chart = charts::MermaidFlowchartGenerator().generate(report, options);
        // The limit only triggers a warning: a chart of size 50000 passes silently, one of 50001
        // is reported, and both are written in full below.
        if (chart.size() > kMermaidViewerLimit) {
            std::string line = "warning: the Mermaid chart has " + std::to_string(chart.size()) +
                               " characters, more than the 50,000 common Mermaid viewers accept";
            // The hint is given only for the decisions view; a chart already drawn by procedures
            // has no coarser view to suggest.
            line += options.procedures_view ? std::string(".")
                                            : std::string("; --view procedures draws one box per procedure.");
            write_stderr_line(line);
        }
        text_out(chart, output_path);
    } else if (format == "dot") {
        text_out(charts::DotFlowchartGenerator().generate(report, options), output_path);
    } else {
        const platform::Json profiling = run.profile ? run.profile->to_dict() : platform::Json();
        // Written as it is described: the document of a large program is
        // never held as a value beside its text.
        emit_report([&](platform::JsonSink& out) { report.write_members(out); }, args,
                    run.profile ? &profiling : nullptr, ast.program_name);
    }
    // This move empties the pointer that `ast` was bound through, so it comes last and nothing
    // after it may use `ast`.
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
