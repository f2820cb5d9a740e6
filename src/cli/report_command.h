// The body that the analysis subcommands share.
#pragma once

#include <optional>
#include <utility>

#include "cli/args/arg_parser.h"
#include "cli/cmd_parse.h"
#include "cli/output.h"
#include "models/program.h"
#include "platform/json.h"

namespace trellan::cli {

// Takes the tree from parse_or_fail (which writes the warning line of a
// parse with errors, or ends the command), writes the document that
// `analyze(program)` returns through emit_report with the program's name and,
// when the parse was profiled, the profile; then releases the tree at exit
// and returns status 0.
template <class Analyze>
int run_report_command(const Args& args, const Analyze& analyze) {
    ParseRun run = parse_or_fail(args);
    models::CobolProgram& program = *run.result.ast;
    const platform::Json document = analyze(program);
    std::optional<platform::Json> profile;
    if (run.profile) profile = run.profile->to_dict();
    emit_report(document, args, profile ? &*profile : nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
