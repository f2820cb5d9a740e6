/*
 * Turns the parsed options into one call of a reporter, and the JSON it returns into printed lines
 * and an exit status. cmd_generate hands the real factory to generate_to, which appends its text
 * to a string and leaves the printing to its caller, so the same path runs with another reporter.
 * The input paths are noted first, because the output path is checked against them before a
 * reporter is built. The file work is the reporter's; from here on its result is read by key
 * alone.
 */
#include "cli/coverage/generate.h"

#include "cli/coverage/paths.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

namespace {

using platform::Json;

// A value of the reporter's result as the command prints it: a text as it
// is, a number in decimal (a float as its shortest text, "100.0" for a whole
// one).
std::string plain(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_float()) return platform::float_repr(v.get<double>());
    return platform::write_json(v);
}

// A number is true unless it is zero, and a text, array or object unless it is empty; null falls
// to the default and is false. The text "false" therefore counts as true.
bool truthy(const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean: return v.get<bool>();
        case Json::value_t::number_integer: return v.get<std::int64_t>() != 0;
        case Json::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
        case Json::value_t::number_float: return v.get<double>() != 0.0;
        case Json::value_t::string:
        case Json::value_t::array:
        case Json::value_t::object: return !v.empty();
        default: return false;
    }
}

}  // namespace

std::unique_ptr<CoverageReporting> make_coverage_reporter(const std::optional<std::string>& catalog_path,
                                                          const std::optional<std::string>& schema_path) {
    return std::make_unique<IOCoverageReporter>(catalog_path, schema_path);
}

void add_generate_options(ArgumentParser& parser) {
    parser.add_option({"--test-results"}).dest("test_results").required().help("Path to test results JSON file");
    parser.add_option({"--output"}).dest("output").default_value(std::string(kDefaultArtifactPath))
        .help("Path for output artifact (default: io-coverage.json)");
    parser.add_option({"--catalog"}).dest("catalog").help("Path to IO variation catalog CSV");
    parser.add_option({"--schema"}).dest("schema").help("Path to coverage schema JSON");
}

int generate_to(const Args& args, const ReporterFactory& make, std::string& out) {
    const std::string results = args.text("test_results").value_or("");
    const std::string output = args.text("output").value_or(std::string(kDefaultArtifactPath));
    // Noted ahead of the output check below, which compares against these paths; an option that
    // was not given has no text and is passed over.
    for (const char* input : {"test_results", "catalog", "schema"})
        if (const std::optional<std::string> path = args.text(input)) platform::note_input_file(*path);
    if (platform::is_input_file(output)) {
        out += "Error: --output is the input file " + output + "\n";
        // The status of a usage error. No reporter has been built yet, so neither the inputs nor
        // the output have been touched by one.
        return 2;
    }
    // Built outside the error handling: a failure here is not the command's.
    const std::unique_ptr<CoverageReporting> reporter = make(args.text("catalog"), args.text("schema"));
    Json result;
    try {
        result = reporter->generate_report(results, output);
    } catch (const platform::FileNotFoundError& e) {
        out += std::string("Error: ") + e.what() + "\n";
        return 1;
    } catch (const platform::JsonParseError& e) {
        // The parser's message can carry bytes of the malformed input, so it is made valid UTF-8
        // before it is printed.
        out += "Error: " + results + " is not valid JSON: " + platform::sanitize_utf8(e.what()) + "\n";
        return 1;
    } catch (const platform::ValueError& e) {
        out += std::string("Error: ") + e.what() + "\n";
        return 1;
    }
    if (result.is_object() && result.contains("success") && truthy(result["success"])) {
        // A missing key here is not handled: Json::at throws.
        std::string lines = "Coverage artifact generated: " + output + "\n";
        lines += "Coverage: " + plain(result.at("coverage_percent")) + "%\n";
        lines += "  Covered: " + plain(result.at("covered_variations")) + "/" + plain(result.at("total_variations")) + "\n";
        lines += "  Gaps: " + plain(result.at("gap_variations")) + "\n";
        // Appended in one piece: a key missing above throws before `out` has received part of the
        // report.
        out += lines;
        return 0;
    }
    // Also reached by a result that is no object or has no "success"; without "validation_errors"
    // the heading stands alone.
    out += "Error generating coverage artifact:\n";
    if (result.is_object() && result.contains("validation_errors"))
        for (const Json& e : result["validation_errors"]) out += "  - " + plain(e) + "\n";
    return 1;
}

int cmd_generate(const Args& args) {
    std::string out;
    const int status = generate_to(args, make_coverage_reporter, out);
    platform::write_result(status, out);
    return status;
}

}  // namespace trellan::cli::coverage
