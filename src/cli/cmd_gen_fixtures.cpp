/*
 * Generates test fixtures for the boundaries of a COBOL program, or lists those boundaries.
 * Control runs from checking the options through load_program, which parses and inventories the
 * source, to the generator, which turns that analysis into a bundle of scenarios. The bundle is
 * then written as one JSON document or as files in a directory. Listing shares load_program but
 * stops before generation, and strict mode stops after generation but before output.
 */
#include "cli/cmd_gen_fixtures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cmd_parse.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"
#include "fixtures/bundle.h"
#include "fixtures/fixtures.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/json_sink.h"
#include "records/errors.h"
#include "records/options.h"
#include "records/record_bytes.h"

namespace trellan::cli {

void build_gen_fixtures_parser(SubparserGroup& subparsers) {
    ArgumentParser& p = subparsers.add_parser(
        "gen-fixtures", "Generate program-scoped test fixtures (boundary mocks/asserts) for a COBOL program");
    p.add_positional("file").help("Path to the COBOL source file");
    add_copybook_args(p);
    add_tab_width_arg(p);
    p.add_repeatable({"--callee-path"})
        .metavar("DIR")
        .help("Directory to search for a CALLed program's source, to resolve CALL argument direction (repeatable)");
    p.add_option({"--rows", "-n"})
        .type(ArgType::Int)
        .default_value(std::int64_t{10})
        .metavar("N")
        .help("Rows to generate per IN file/SQL boundary (default: 10)");
    p.add_option({"--seed"})
        .type(ArgType::Int)
        .metavar("N")
        .help("RNG seed for reproducible output (default: random, reported in the bundle)");
    p.add_option({"--max-occurs"})
        .type(ArgType::Int)
        .metavar("N")
        .help("Cap the occurrences expanded per OCCURS table");
    p.add_option({"--scenarios"})
        .choices({"happy", "branches", "all"})
        .default_value(std::string("happy"))
        .help("Scenario strategy: happy (one unconstrained scenario, default), branches (one scenario per "
              "reachable/satisfiable branch arm, merged where possible), all (branches + fixed "
              "empty-input/error-status/boundary-values families)");
    p.add_option({"--format"})
        .choices({"json", "csv-dir", "files"})
        .default_value(std::string("json"))
        .help("Output format: one JSON bundle, one CSV per file boundary under --output DIR, or the files a run "
              "reads (input files, loaders, stdin.txt, manifest.json) under --output DIR (default: json)");
    p.add_option({"--code-page"})
        .metavar("NAME")
        .default_value(std::string("ascii"))
        .help("Code page of the bytes --format files writes: ascii (as cobc reads them, default) or cp037 "
              "(EBCDIC, for the mainframe)");
    p.add_flag({"--list-boundaries"})
        .help("List every boundary (category/key/paragraph/line/direction) and exit");
    p.add_flag({"--strict"}).help("Exit 2 if the bundle has any unresolved boundary/argument");
    add_compact_arg(p);
    add_encoding_arg(p);
    add_output_arg(p);
    p.set_handler(cmd_gen_fixtures);
}

namespace {

using fixtures::FixtureBundle;
using fixtures::ProgramAnalysis;
using fixtures::ProgramFixtureGenerator;

// Loads, indexes and inventories the program; a layout fault (a missing
// file or copybook, a parse without a program, a record past the layout's
// cap) ends the command. A program that parsed with errors is analysed as
// parsed, after one warning line.
ProgramAnalysis load_program(const ProgramFixtureGenerator& generator, const Args& args, const std::string& file,
                             const std::vector<std::string>& copybook_paths,
                             const std::vector<std::string>& callee_paths,
                             const preprocess::SourceReading& reading) {
    // A path that not_a_file objects to is told apart from a path that does not exist, so both get
    // their own message before the read is tried.
    if (const std::optional<std::string> what = not_a_file(file)) fail(file + ": " + *what);
    // The source is read as every subcommand reads it: a file that is not
    // text of its encoding (UTF-8 unless named, in any case) ends the
    // command with the byte and line that show it.
    if (!platform::path_exists(file)) fail(file + ": no such file");
    // The text is read here and moved into the analysis below, so text must not be used after that
    // call.
    std::optional<std::string> text = read_source(args);
    // Optional because the value is first made inside the try block but is needed after it.
    std::optional<ProgramAnalysis> loaded;
    try {
        loaded.emplace(generator.analyze_from_file(file, copybook_paths, callee_paths, reading, std::move(text)));
    } catch (const records::LayoutError& e) {
        fail(e.what());
    }
    if (!loaded->index.parse_errors.empty()) warn_parsed_with_errors(file, loaded->index.parse_errors);
    // Returning *loaded alone would copy the whole analysis, since it is not a plain local
    // variable; the explicit move avoids that.
    return std::move(*loaded);
}

// Handles --list-boundaries: writes the category, key, paragraph, line and direction of each
// boundary in the order of the report, and generates no data.
int list_boundaries(const Args& args, const std::string& file, const std::vector<std::string>& copybook_paths,
                    const std::vector<std::string>& callee_paths) {
    // A generator with default options is enough here, because --rows and --max-occurs shape
    // generated data and this path makes none.
    const ProgramFixtureGenerator generator;
    ProgramAnalysis loaded = load_program(generator, args, file, copybook_paths, callee_paths, source_reading(args));
    platform::Json boundaries = platform::Json::array();
    for (const auto& boundary : loaded.report.boundaries) {
        platform::Json entry = platform::Json::object();
        entry["category"] = boundary.ref.category;
        entry["key"] = boundary.ref.key;
        entry["paragraph"] = boundary.ref.paragraph;
        entry["line"] = boundary.ref.line;
        entry["direction"] = boundary.direction;
        boundaries.push_back(std::move(entry));
    }
    platform::Json doc = platform::Json::object();
    doc["source_file"] = file;
    doc["boundaries"] = std::move(boundaries);
    json_out(doc, args.flag("compact"), args.text("output"));
    // loaded is handed over only after the document is written, as the loop above reads its
    // report.
    release_at_exit(std::move(loaded));
    return 0;
}

}  // namespace

int cmd_gen_fixtures(const Args& args) {
    const std::string file = args.text("file").value_or("");
    const std::string format = args.text("format").value_or("json");
    const std::string code_page_name = args.text("code_page").value_or("ascii");
    // The name is looked up for every format, so an unknown code page ends the command even when
    // the output is JSON, which does not use it.
    const std::optional<records::CodePage> code_page = records::code_page_named(code_page_name);
    if (!code_page) {
        std::string known;
        // Joins the names with a separator before each one but the first: names "a" and "b" give
        // "a, b".
        for (std::string_view name : records::kCodePageNames) known += (known.empty() ? "" : ", ") + std::string(name);
        fail("unknown code page '" + code_page_name + "' (known: " + known + ")");
    }
    const std::optional<std::string> output = args.text("output");
    const std::vector<std::string> copybook_paths = args.list("copybook_path");
    const std::vector<std::string> callee_paths = args.list("callee_path");
    std::optional<records::DataGeneratorOptions> options;
    try {
        // Only these two options are set, and the other members keep their defaults. The seed is
        // not among them; it is passed to the generation call below.
        options.emplace(records::DataGeneratorOptionValues{
            .rows = args.integer("rows").value_or(10),
            .max_occurs = args.integer("max_occurs"),
        });
    } catch (const platform::ValueError& e) {
        // options is empty after a throw and is dereferenced below, so fail_usage has to end the
        // command here.
        fail_usage(e.what());
    }
    // Placed after the option checks, so a bad --rows value or code page is refused when listing
    // too.
    if (args.flag("list_boundaries")) return list_boundaries(args, file, copybook_paths, callee_paths);
    const ProgramFixtureGenerator generator(std::move(*options));

    // What generate_with_scenarios_from_file does, in two steps so that the
    // parse's errors can be told.
    ProgramAnalysis loaded = load_program(generator, args, file, copybook_paths, callee_paths, source_reading(args));
    std::optional<FixtureBundle> generated;
    try {
        // The program, its index and its report all come from the one loaded analysis and have to
        // be passed together. Without --seed an empty optional goes in, so a given seed of 0 still
        // counts as a seed.
        generated.emplace(generator.generate_with_scenarios(loaded.program(), loaded.index, loaded.report,
                                                            args.text("scenarios").value_or("happy"),
                                                            args.integer("seed")));
    } catch (const records::LayoutError& e) {
        fail(e.what());
    }
    release_at_exit(std::move(loaded));
    // A reference into generated, which therefore has to stay in place until the output is
    // written.
    const FixtureBundle& bundle = *generated;

    // Strict mode returns before any part of the bundle is written. With three unresolved items,
    // standard error gets a line that counts 3 and then three indented lines, and the status is 2.
    // Without --strict the same bundle is written and the status is 0.
    if (args.flag("strict") && !bundle.unresolved.empty()) {
        write_stderr_line("error: " + std::to_string(bundle.unresolved.size()) +
                          " unresolved item(s) in strict mode:");
        for (const std::string& item : bundle.unresolved) write_stderr_line("  " + item);
        return 2;
    }

    if (format == "csv-dir" || format == "files") {
        // These formats write several files, so --output names a directory here and has no
        // fallback to standard output. An empty value is refused like a missing one.
        if (!output || output->empty()) fail("--format " + format + " requires --output DIR");
        try {
            // Only this format takes the code page; write_csv_dir is not given one.
            if (format == "files") bundle.write_files(*output, file, *code_page);
            else bundle.write_csv_dir(*output, file);
        } catch (const platform::IOError& e) {
            fail(std::string("Cannot write output directory: ") + e.what());
        }
        return 0;
    }

    const bool compact = args.flag("compact");
    std::string text;
    {
        // No indent is passed for --compact and an indent of 2 otherwise. The inner scope ends the
        // sink before text is moved away.
        platform::JsonTextSink sink(text, compact ? std::nullopt : std::optional<int>(2));
        sink.begin_object();
        sink.member("source_file", file);
        bundle.describe_members(sink);
        sink.end_object();
    }
    // For JSON, output names a single file, and it is passed on as given, even when it is unset.
    write_document(std::move(text), output);
    return 0;
}

}  // namespace trellan::cli
