/*
 * Registers the data-items subcommand and writes its JSON document. The handler parses the source,
 * computes the layout of the whole program, and streams the members through a sink into one
 * string, which is then moved to the output.
 */
#include "cli/cmd_data_items.h"

#include <optional>
#include <string>
#include <utility>

#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "records/byte_layout.h"
#include "platform/json_sink.h"

namespace trellan::cli {

void build_data_items_parser(SubparserGroup& subparsers) {
    build_analyzer_parser(subparsers, "data-items",
                          "Compute byte offset, byte length, REDEFINES chains, and level-88 condition values for "
                          "every data item in the program",
                          cmd_data_items, true);
}

int cmd_data_items(const Args& args) {
    ParseRun run = parse_or_fail(args);
    const models::CobolProgram& program = *run.result.ast;
    const records::ProgramLayout layout = records::compute_program_layout(program);
    const bool compact = args.flag("compact");
    // The document can be large: it is written straight to text.
    std::string text;
    {
        // The sink writes into text, so its scope ends before text is moved to write_document.
        platform::JsonTextSink out(text, compact ? std::nullopt : std::optional<int>(2));
        out.begin_object();
        out.member("source_file", args.text("file").value_or(""));
        out.key("program_id");
        // A program without a name gives null, not an empty string.
        if (program.program_name.empty()) out.null(); else out.string(program.program_name);
        layout.write_members(out);
        if (run.profile) out.member("profiling", run.profile->to_dict());
        out.end_object();
    }
    // program refers to the tree handed over here, so nothing below may use it.
    release_at_exit(std::move(run.result.ast));
    write_document(std::move(text), args.text("output"));
    return 0;
}

}  // namespace trellan::cli
