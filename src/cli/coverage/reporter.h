// IOCoverageReporter: the coverage artifact built from the results of a test
// run and the variation catalog, checked against the artifact's schema.
//
// The test results file is a JSON object with "tests", an array of objects,
// each with "name" (a text), "status" ("passed", "failed" or "skipped") and
// "variations" (an array of variation ids). A variation's status is, by the
// first rule that applies: "unsupported" when the catalog says so;
// "covered" when a passed test names it; "partial" when only failed or
// skipped tests name it; "gap" otherwise. Its "tests" are the names of the
// tests that name it, in file order.
//
// The artifact: "schema_version" 1, "catalog" (the path, or "built-in"),
// "test_results" (the path), "summary" (total_variations,
// covered_variations, partial_variations, gap_variations,
// unsupported_variations, coverage_percent) and "variations" in catalog
// order; indented by 2, ASCII only, and without a timestamp, so that the
// same input always gives the same file.
#pragma once

#include <optional>
#include <string>

#include "platform/json.h"

namespace trellan::cli::coverage {

// What `generate` asks of a reporter (tests hand the command a double).
class CoverageReporting {
public:
    virtual ~CoverageReporting() = default;
    virtual platform::Json generate_report(const std::string& results_path, const std::string& output_path) = 0;
};

class IOCoverageReporter : public CoverageReporting {
public:
    // No catalog path: the built-in catalog; no schema path: the built-in
    // schema. Nothing is read before generate_report.
    IOCoverageReporter(std::optional<std::string> catalog_path, std::optional<std::string> schema_path);

    // Builds the artifact and, when it is sound, writes it to `output_path`.
    // Returns {"success": true, "coverage_percent", "covered_variations",
    // "total_variations", "gap_variations"}, or {"success": false,
    // "validation_errors": [...]} when a test names an unknown variation,
    // two tests share a name or the artifact breaks the schema (then nothing
    // is written). Throws platform::FileNotFoundError for a missing file,
    // platform::JsonParseError for results that are not JSON, and
    // platform::ValueError for results of the wrong shape, a bad catalog or
    // a bad schema.
    platform::Json generate_report(const std::string& results_path, const std::string& output_path) override;

    // The artifact itself (no file written), and the problems that keep it
    // from being written, in that order of finding.
    struct Built {
        platform::Json artifact;
        std::vector<std::string> problems;
    };
    Built build(const std::string& results_path) const;

private:
    std::optional<std::string> catalog_path_;
    std::optional<std::string> schema_path_;
};

}  // namespace trellan::cli::coverage
