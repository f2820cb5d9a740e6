// The "program-flow" subcommand: the control-flow graph of one program as
// the JSON report, a Mermaid flowchart or a Graphviz DOT digraph.
#pragma once

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void build_program_flow_parser(SubparserGroup& subparsers);
// Parses, analyses the flow (for every format) and writes the chosen form;
// 0 whenever a tree was parsed.
int cmd_program_flow(const Args& args);

}  // namespace trellan::cli
