/*
 * Generates test records from a copybook and writes them as CSV or as a JSON description, or lists
 * the records found. The handler checks the option values, parses the copybook, makes a plan for
 * one record, and lets the generator call back with the cells of each row. Both output forms
 * append to the buffer of one RowWriter, which passes full chunks on to the file or standard
 * output. The writer's finish must come last, since it sends the remainder and commits the file.
 */
#include "cli/cmd_gen_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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
    add_tab_width_arg(p);
    add_compact_arg(p);
    add_encoding_arg(p);
    add_output_arg(p);
    p.set_handler(cmd_gen_data);
}

namespace {

// Buffered output to standard output or to a file, written a chunk at a
// time; a failure to write a file ends the command.
class RowWriter {
public:
    // An empty path selects standard output and leaves file_ null. Otherwise the file is opened
    // here, so a path that cannot be opened ends the command before a row is generated.
    explicit RowWriter(std::string path) : path_(std::move(path)) {
        if (!path_.empty()) {
            file_ = std::make_unique<platform::AtomicFile>(path_);
            if (int err = file_->open()) failed(err);
        }
    }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Callers append to this string directly. A flush clears it but does not replace it, so a
    // reference taken once stays valid for the writer's whole life.
    std::string& buffer() { return buffer_; }
    // Called between rows, so a chunk ends on a row boundary and may exceed kChunk by part of a
    // row: with 1,048,500 bytes held, a row of 100 more brings 1,048,600 and triggers the flush.
    void flush_when_full() {
        if (buffer_.size() >= kChunk) flush();
    }
    // Must be called once after the last append: without it, up to a chunk of output stays in the
    // buffer and the file is never committed.
    void finish() {
        flush();
        if (file_) {
            // Moving the file out leaves file_ null, so the commit cannot run twice, and the
            // object is destroyed at the end of this block.
            const std::unique_ptr<platform::AtomicFile> file = std::move(file_);
            if (int err = file->commit()) failed(err);
        }
    }

private:
    // 1 << 20 is 1,048,576 bytes, the size at which the buffer is passed on.
    static constexpr std::size_t kChunk = 1 << 20;

    void flush() {
        // With nothing buffered there is no write at all, as when finish follows directly on a
        // flush.
        if (buffer_.empty()) return;
        if (!file_) {
            write_stdout(buffer_);
        } else if (int err = file_->write(buffer_)) {
            failed(err);
        }
        buffer_.clear();
    }
    [[noreturn]] void failed(int err) {
        // A failure recorded for the file's folder is reported in place of the text for err.
        if (file_ && !file_->folder_failure().empty()) fail("Cannot write output file: " + file_->folder_failure());
        fail("Cannot write output file: " + os_error_text("write", err, path_));
    }

    std::string path_;
    std::unique_ptr<platform::AtomicFile> file_;
    std::string buffer_;
};

// Handles --list-records: parses the copybook and writes one entry per level-01 record, without
// making a plan or any rows. The document goes through json_out, not through RowWriter.
int list_records(const Args& args, const std::string& file, const std::string& source) {
    gd::CopybookRecords parsed;
    try {
        parsed = gd::parse_copybook_records(source, file, source_reading(args).tab_width);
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
    // The entries were copied into doc and written above, so the parsed records are no longer
    // needed here.
    release_at_exit(std::move(parsed));
    return 0;
}

}  // namespace

int cmd_gen_data(const Args& args) {
    const std::string file = args.text("file").value_or("");
    const std::string source = read_source(args);

    // Checked first, so that a value out of range is refused with
    // --list-records too.
    std::optional<gd::DataGeneratorOptions> options;
    try {
        // The --no- flags are inverted: --no-expand-occurs makes expand_occurs false.
        // --ignore-values turns off two settings, the VALUE clauses and the level-88 values. seed
        // and max_occurs are passed as optionals, so an option left out differs from a given 0.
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
        // The code below dereferences options, which is empty after a throw, so it relies on
        // fail_usage ending the command.
        fail_usage(e.what());
    }
    if (args.flag("list_records")) return list_records(args, file, source);

    const gd::CopybookDataGenerator generator(std::move(*options));
    // Both are declared outside the try block because the warnings and the row output below still
    // use them.
    gd::CopybookRecords parsed;
    gd::DatasetPlan plan;
    try {
        parsed = gd::parse_copybook_records(source, file, source_reading(args).tab_width);
        // Record selection and planning stay inside the try block, so their layout errors end the
        // command with the same kind of message as a parse error. The decimal point setting of the
        // copybook has to be passed along with the chosen record.
        plan = generator.plan(gd::CopybookDataGenerator::_select_record(parsed.records, args.text("record"), file),
                              parsed.decimal_point_comma);
    } catch (const gd::LayoutError& e) {
        // A copybook's own errors and the record layout's cap alike.
        fail(e.what());
    }
    for (const std::string& w : parsed.warnings) write_stderr_line("warning: " + file + ": " + w);
    release_at_exit(std::move(parsed));

    // Rows are written as they are drawn, so memory holds one row at a time.
    const std::optional<std::string> output = args.text("output");
    // A missing --output and an empty one both become the empty path, which means standard output.
    RowWriter out(output && !output->empty() ? *output : std::string());
    std::size_t row_count = 0;
    if (args.flag("describe")) {
        const bool compact = args.flag("compact");
        // The sink and the flushes share this one string: the sink appends JSON to it, and the
        // writer empties it between rows while the document is still open.
        std::string& text = out.buffer();
        platform::JsonTextSink sink(text, compact ? std::nullopt : std::optional<int>(2));
        sink.begin_object();
        sink.member("source_file", file);
        gd::describe_head(sink, plan.record_name, plan.fields);
        sink.key("rows");
        sink.begin_array();
        generator.generate_rows(plan, [&](const std::vector<std::string>& cells) {
            sink.begin_array();
            for (const std::string& cell : cells) sink.string(cell);
            sink.end_array();
            // Counted here because the tail of the document reports the number of rows, which is
            // written only after the last one.
            ++row_count;
            out.flush_when_full();
        });
        sink.end_array();
        gd::describe_tail(sink, plan.seed, plan.fields.size(), row_count);
        sink.end_object();
        // The sink's document ends without this line end, so it is added by hand before finish
        // sends the rest.
        text.push_back('\n');
    } else {
        std::string& text = out.buffer();
        gd::append_csv_header(text, plan.fields);
        generator.generate_rows(plan, [&](const std::vector<std::string>& cells) {
            // The column index goes along with the cell. Two cells give calls with c = 0 and c =
            // 1, then one CRLF that closes the row.
            for (std::size_t c = 0; c < cells.size(); ++c) gd::append_csv_cell(text, c, cells[c]);
            text += "\r\n";
            out.flush_when_full();
        });
    }
    out.finish();
    return 0;
}

}  // namespace trellan::cli
