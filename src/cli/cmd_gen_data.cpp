#include "cli/cmd_gen_data.h"

#include <optional>
#include <string>
#include <utility>

#include "cli/options.h"
#include "cli/output.h"
#include "cli/source_reader.h"
#include "records/copybook_data.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::cli {

namespace gd = records;

void build_gen_data_parser(SubparserGroup& subparsers) {
    ArgumentParser& p =
        subparsers.add_parser("gen-data", "Generate synthetic CSV test data from a copybook record layout");
    p.add_positional("file").help("Path to the copybook (or COBOL source) file");
    p.add_option({"--rows", "-n"})
        .type(ArgType::Int)
        .default_value(std::int64_t{10})
        .metavar("N")
        .help("Number of records to generate (default: 10)");
    p.add_option({"--seed"})
        .type(ArgType::Int)
        .metavar("N")
        .help("RNG seed for reproducible output (default: random, reported in --describe)");
    p.add_option({"--record"})
        .metavar("NAME")
        .help("Level-01 record to generate from (default: the first in the copybook)");
    p.add_flag({"--list-records"}).help("List the level-01 records in the copybook and exit");
    p.add_flag({"--describe"}).help("Emit the resolved layout and rows as JSON instead of CSV");
    p.add_option({"--header-style"})
        .choices({"short", "path"})
        .default_value(std::string("short"))
        .help("CSV header naming: short field name (default) or dotted record path");
    p.add_flag({"--include-filler"}).help("Include FILLER items as columns (skipped by default)");
    p.add_flag({"--include-redefines"}).help("Include REDEFINES fields, which alias bytes another column covers");
    p.add_flag({"--no-expand-occurs"}).help("Emit only the first occurrence of each OCCURS table");
    p.add_option({"--max-occurs"})
        .type(ArgType::Int)
        .metavar("N")
        .help("Cap the occurrences expanded per OCCURS table");
    p.add_flag({"--no-semantic"}).help("Disable field-name value heuristics (NAME, CITY, DATE, ...)");
    p.add_flag({"--ignore-values"}).help("Ignore VALUE clauses and level-88 values when generating");
    p.add_repeatable({"--unique"})
        .metavar("FIELD")
        .help("Field whose column must hold distinct values (repeatable)");
    p.add_option({"--blank-rate"})
        .type(ArgType::Float)
        .default_value(0.0)
        .metavar("RATE")
        .help("Fraction of cells (0.0-1.0) to leave blank (default: 0.0)");
    add_compact_arg(p);
    add_output_arg(p);
    p.set_handler(cmd_gen_data);
}

namespace {

int list_records(const Args& args, const std::string& file, const std::string& source) {
    gd::CopybookRecords parsed;
    try {
        parsed = gd::parse_copybook_records(source, file);
    } catch (const gd::CopybookLayoutError& e) {
        fail(e.what());
    }
    platform::Json records = platform::Json::array();
    for (const auto* record : parsed.records) {
        platform::Json entry = platform::Json::object();
        entry["name"] = record->name;
        entry["level"] = record->level;
        entry["size"] = record->calculate_size();
        records.push_back(std::move(entry));
    }
    platform::Json doc = platform::Json::object();
    doc["source_file"] = file;
    doc["records"] = std::move(records);
    json_out(doc, args.flag("compact"), args.text("output"));
    release_at_exit(std::move(parsed));
    return 0;
}

}  // namespace

int cmd_gen_data(const Args& args) {
    const std::string file = args.text("file").value_or("");
    const std::string source = read_source(file);
    if (args.flag("list_records")) return list_records(args, file, source);

    std::optional<gd::DataGeneratorOptions> options;
    try {
        options.emplace(gd::DataGeneratorOptionValues{
            .rows = args.integer("rows").value_or(10),
            .seed = args.integer("seed"),
            .include_filler = args.flag("include_filler"),
            .include_redefines = args.flag("include_redefines"),
            .expand_occurs = !args.flag("no_expand_occurs"),
            .max_occurs = args.integer("max_occurs"),
            .header_style = args.text("header_style").value_or("short"),
            .unique_fields = args.list("unique"),
            .blank_rate = args.real("blank_rate").value_or(0.0),
            .respect_values = !args.flag("ignore_values"),
            .use_condition_values = !args.flag("ignore_values"),
            .semantic_hints = !args.flag("no_semantic"),
        });
    } catch (const platform::ValueError& e) {
        fail(e.what());
    }

    std::optional<gd::GeneratedDataset> dataset;
    try {
        const gd::CopybookDataGenerator generator(std::move(*options));
        dataset.emplace(generator.generate_from_source(source, {.filename = file, .record = args.text("record")}));
    } catch (const gd::LayoutError& e) {
        // A copybook's own errors and the record layout's cap alike.
        fail(e.what());
    }

    const std::optional<std::string> output = args.text("output");
    if (args.flag("describe")) {
        std::string text;
        {
            platform::JsonTextSink sink(text, args.flag("compact") ? std::nullopt : std::optional<int>(2));
            sink.begin_object();
            sink.member("source_file", file);
            dataset->describe(sink);
            sink.end_object();
        }
        write_document(std::move(text), output);
        return 0;
    }
    if (output && !output->empty()) {
        try {
            dataset->write_csv(*output);
        } catch (const platform::IOError& e) {
            fail(std::string("Cannot write output file: ") + e.what());
        }
        return 0;
    }
    write_stdout(dataset->to_csv());
    return 0;
}

}  // namespace trellan::cli
