// The `generate` command: the coverage artifact from a test run's results,
// through IOCoverageReporter.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/args/arg_parser.h"
#include "cli/coverage/reporter.h"

namespace trellan::cli::coverage {

// Builds the reporter from the --catalog and --schema values.
using ReporterFactory = std::function<std::unique_ptr<CoverageReporting>(
    const std::optional<std::string>& catalog_path, const std::optional<std::string>& schema_path)>;

std::unique_ptr<CoverageReporting> make_coverage_reporter(const std::optional<std::string>& catalog_path,
                                                          const std::optional<std::string>& schema_path);

void add_generate_options(ArgumentParser& parser);

// Runs `generate` with the reporter `make` builds, appending what it prints
// to `out`: 0 when the artifact was written, 1 after an error line or a
// failed generation. A failure while the reporter is built, or any error of
// generate_report other than a missing file, a JSON syntax error and an
// invalid value, leaves the command.
int generate_to(const Args& args, const ReporterFactory& make, std::string& out);

// Runs `generate` with IOCoverageReporter, printing on standard output.
int cmd_generate(const Args& args);

}  // namespace trellan::cli::coverage
