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
    add_common_args(p);
    add_profiling_args(p);
    p.set_handler(cmd_program_flow);
}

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
    if (format == "mermaid") {
        text_out(charts::MermaidFlowchartGenerator().generate(report, charts::FlowchartOptions{}), output_path);
    } else if (format == "dot") {
        text_out(charts::DotFlowchartGenerator().generate(report, charts::FlowchartOptions{}), output_path);
    } else {
        const platform::Json profiling = run.profile ? run.profile->to_dict() : platform::Json();
        emit_report(report.to_dict(), args, run.profile ? &profiling : nullptr, ast.program_name);
    }
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
