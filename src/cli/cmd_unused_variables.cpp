/*
 * Finds unused data items and, when copybook directories are given, works out which names came
 * from copybooks. It does so by parsing the source a second time without expansion and subtracting
 * the names declared there from those of the full parse. The resulting set travels to the analyzer
 * in its options, next to the flag that says whether such items stay in the list. If the second
 * parse yields no tree, the command goes on without the set.
 */
#include "cli/cmd_unused_variables.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/unused_variables.h"
#include "cli/cmd_parse.h"
#include "cli/copybook_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/text.h"

namespace trellan::cli {

namespace {

// The upper-cased names of the program's declared items.
analysis::NameSet declared_names(const models::CobolProgram& program) {
    // Upper-casing makes the comparison ignore case, and the set folds items that share a name
    // into one entry.
    analysis::NameSet names;
    for (const models::CobolDataItem* item : analysis::collect_declared_items(program))
        names.insert(platform::upper(item->name));
    return names;
}

}  // namespace

void build_unused_variables_parser(SubparserGroup& subparsers) {
    ArgumentParser& p =
        subparsers.add_parser("unused-variables", "Detect DATA DIVISION items never referenced in PROCEDURE DIVISION");
    p.add_positional("file").help("Path to the COBOL source file");
    add_common_args(p);
    add_profiling_args(p);
    p.add_flag({"--exclude-copybook-variables"})
        .help("Exclude unused items that originated from an expanded COPY statement. Only takes effect together "
              "with --copybook-path (copybook origin is determined by diffing declared items against an "
              "unexpanded parse of the same source); a no-op otherwise, with a warning on stderr.");
    p.set_handler(cmd_unused_variables);
}

int cmd_unused_variables(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const std::vector<std::string> directories = copybook_directories(args);
    const bool exclude = args.flag("exclude_copybook_variables");

    // Unset means that no comparison took place; an empty set means it did and found no name from
    // a copybook.
    std::optional<analysis::NameSet> copybook_names;
    if (!directories.empty()) {
        parsers::ParseResult unexpanded = parse_without_copybook_expansion(args);
        if (!unexpanded.ast) {
            write_stderr_line("warning: " + args.text("file").value_or("") +
                              " could not be parsed without copybook expansion; copybook-origin detection disabled");
        } else {
            const analysis::NameSet local = declared_names(*unexpanded.ast);
            analysis::NameSet names;
            for (const models::CobolDataItem* item : analysis::collect_declared_items(program)) {
                std::string name = platform::upper(item->name);
                // With WS-A in the program text and WS-A and CUST-ID after expansion, only CUST-ID
                // is kept. A name declared in both places therefore counts as the program's own.
                if (!local.contains(name)) names.insert(std::move(name));
            }
            copybook_names = std::move(names);
            // The sets hold their own strings, so the second tree can be given up before the
            // analysis starts.
            release_at_exit(std::move(unexpanded.ast));
        }
    } else if (exclude) {
        write_stderr_line("warning: --exclude-copybook-variables has no effect without --copybook-path");
    }

    analysis::UnusedVariableOptions options;
    options.include_copybook_variables = !exclude;
    options.copybook_item_names = std::move(copybook_names);
    const analysis::UnusedVariableReport report = analysis::UnusedVariableAnalyzer().analyze(program, options);

    // The optional keeps the value alive through emit_report, which gets a pointer to it, or null
    // when no profile was taken.
    std::optional<platform::Json> profiling;
    if (run.profile) profiling = run.profile->to_dict();
    emit_report(report.to_dict(), args, profiling ? &*profiling : nullptr, program.program_name);
    release_at_exit(std::move(run.result.ast));
    return 0;
}

}  // namespace trellan::cli
