// The "parse" subcommand and the parse road that every subcommand needing a
// program tree takes: source file, conditional compilation (with --define),
// copybook expansion (with --copybook-path), the parser facade.
#pragma once

#include <optional>
#include <cstddef>
#include <string>

#include "cli/args/arg_parser.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/json_sink.h"
#include "profiling/profiler.h"

namespace trellan::cli {

// One run of the parse road: the facade's result and, when the parse was
// profiled, the profile.
struct ParseRun {
    parsers::ParseResult result;
    std::optional<profiling::ProfilingResult> profile;
    // Bytes of the source text as read.
    std::size_t source_size = 0;
    // What a run without a tree says beside its errors: the source holds
    // nothing but white space; the format detector took the source for free
    // format while it was read with the fixed-column rules, and the text
    // has a program's header words; the text has none of them (plain text,
    // JCL, a bare copybook).
    bool source_blank = false;
    bool looks_free_form = false;
    bool not_a_program = false;
};

// The parser settings of the command line: --dialect, --error-recovery and
// --free-form.
parsers::ParserOptions parse_settings(const Args& args);

// Reads the `file` argument (a read failure ends the command), applies
// conditional compilation when --define symbols are given (its warnings go
// to standard error as "warning: " lines) and parses, through copybook
// expansion when copybook directories are given. Errors of conditional
// compilation, of the expansion and of the facade propagate.
ParseRun do_parse(const Args& args);

// do_parse for the subcommands that analyse the tree: no tree ends the
// command with "Parse failed for <file>" and the error texts; parse errors
// give one warning line. The returned result always holds a tree.
ParseRun parse_or_fail(const Args& args);

// The warning line of a parse that kept a tree but had errors.
void warn_parsed_with_errors(const std::string& file, const std::vector<models::ParseError>& errors);

// A second parse of the `file` argument that never expands COPY statements
// (each is blanked, as without --copybook-path, whatever directories are
// given) and is never profiled: the file is read again, the --define
// symbols are applied with conditional compilation (whose warnings are
// dropped: the first parse has written them) and the parser facade runs
// with the same settings. A result without a tree is returned as it is.
parsers::ParseResult parse_without_copybook_expansion(const Args& args);

// {"lines_processed", "tokens_processed", "parse_time_seconds",
//  "memory_peak_mb"}, values copied unchanged.
platform::Json stats_dict(const parsers::ParseStatistics& stats);

// The text form of one error record of a parse result.
std::string parse_error_text(const parsers::ParseResult& result, std::size_t index);

// The document of the parse subcommand for a run that produced a tree:
// --find-type matches, the path query result, the tree with --errors and
// --stats, or the program document led by "source_file"; then "profiling"
// when a profile was taken. Ends the command when the path does not resolve.
platform::Json parse_document(const Args& args, const ParseRun& run);
// The same document described to a sink (written straight to text by the
// subcommand, with no value of the tree built).
void write_parse_document(platform::JsonSink& out, const Args& args, const ParseRun& run);

void build_parse_parser(SubparserGroup& subparsers);
// Writes the document; 2 when the parse reported errors (after a warning
// line), except for --find-type, which always ends with 0.
int cmd_parse(const Args& args);

}  // namespace trellan::cli
