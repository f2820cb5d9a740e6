/*
 * Joins test results with a variation catalog to give each variation a status, and writes the
 * artifact if no problem was found. build loads both inputs, tallies the runs by catalog position,
 * turns each tally into a status and checks the finished document against the schema;
 * generate_report then returns the problems or writes the file. Input of the wrong shape throws at
 * once, while contradictions between well-formed inputs are collected and reported together. Views
 * and pointers into the catalog and the runs link the steps, so both must stay unchanged until the
 * artifact is built.
 */
#include "cli/coverage/reporter.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/coverage/catalog.h"
#include "cli/coverage/percent.h"
#include "cli/coverage/schema.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

namespace {

using platform::Json;

struct TestRun {
    std::string name;
    bool passed;
    std::vector<std::string> variations;
};

// The tests of the results file; any other shape is an invalid value that
// names the path and the member.
std::vector<TestRun> read_results(const std::string& path) {
    // Not const, because names and variation ids are moved out of it below.
    Json doc = platform::read_json(platform::read_input_file(path));
    auto bad = [&](const std::string& what) { return platform::ValueError(path + ": " + what); };
    if (!doc.is_object() || !doc.contains("tests"))
        throw bad("the results must be an object with \"tests\"");
    Json& tests = doc["tests"];
    if (!tests.is_array()) throw bad("\"tests\" must be an array");
    std::vector<TestRun> runs;
    runs.reserve(tests.size());
    for (std::size_t i = 0; i < tests.size(); ++i) {
        Json& t = tests[i];
        // Counted from 0, so the first test is tests[0] in the messages.
        const std::string at = "tests[" + std::to_string(i) + "]";
        if (!t.is_object()) throw bad(at + " must be an object");
        auto name = t.find("name");
        if (name == t.end() || !name->is_string()) throw bad(at + ": \"name\" must be a text");
        auto status = t.find("status");
        // Stays null for a missing status and for one that is not a text, so both end in the same
        // error as an unknown word.
        const std::string* s = status != t.end() && status->is_string() ? &status->get_ref<const std::string&>() : nullptr;
        if (!s || (*s != "passed" && *s != "failed" && *s != "skipped"))
            throw bad(at + ": \"status\" must be passed, failed or skipped");
        auto vars = t.find("variations");
        if (vars == t.end() || !vars->is_array()) throw bad(at + ": \"variations\" must be an array of variation ids");
        // The texts are moved out of the document, which is dropped after.
        TestRun run{std::move(name->get_ref<std::string&>()), *s == "passed", {}};
        run.variations.reserve(vars->size());
        for (Json& v : *vars) {
            if (!v.is_string()) throw bad(at + ": \"variations\" must be an array of variation ids");
            run.variations.push_back(std::move(v.get_ref<std::string&>()));
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace

IOCoverageReporter::IOCoverageReporter(std::optional<std::string> catalog_path, std::optional<std::string> schema_path)
    : catalog_path_(std::move(catalog_path)), schema_path_(std::move(schema_path)) {}

IOCoverageReporter::Built IOCoverageReporter::build(const std::string& results_path) const {
    // Owns a catalog read from a file until build returns; the reference below and the keys of the
    // index refer to its entries.
    std::vector<CatalogEntry> own_catalog;
    // Read before the results, so when both files are bad the catalog's error is the one thrown.
    if (catalog_path_) own_catalog = read_catalog(*catalog_path_);
    const std::vector<CatalogEntry>& catalog = catalog_path_ ? own_catalog : built_in_catalog();
    const std::vector<TestRun> runs = read_results(results_path);

    Built built;
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(catalog.size());
    // Maps an id to its position in the catalog, which is also its position in `tally`.
    for (std::size_t i = 0; i < catalog.size(); ++i) index.emplace(catalog[i].id, i);

    // What the runs say about one variation. The names are addresses into `runs`, which is const
    // and lives longer than the tallies.
    struct Tally {
        std::vector<const std::string*> tests;
        bool passed = false;
    };
    std::vector<Tally> tally(catalog.size());
    std::unordered_set<std::string_view> names;
    names.reserve(runs.size());
    for (const TestRun& run : runs) {
        // Reported once per repetition, so three tests of one name give two problems. The run is
        // still tallied, and later problems are found in the same pass.
        if (!names.insert(run.name).second) built.problems.push_back("two tests are named " + platform::repr(run.name));
        for (const std::string& v : run.variations) {
            auto it = index.find(v);
            if (it == index.end()) {
                built.problems.push_back("test " + run.name + " names unknown variation " + v);
                continue;
            }
            Tally& t = tally[it->second];
            // A run's ids are handled in a row, so if its name is already listed it is the last
            // one; a test naming a variation twice appears once. Addresses are compared, which
            // keeps two runs with equal names apart.
            if (t.tests.empty() || t.tests.back() != &run.name) t.tests.push_back(&run.name);
            // One passed run is enough: failed, passed, failed still gives "covered".
            t.passed = t.passed || run.passed;
        }
    }

    std::size_t covered = 0, partial = 0, gap = 0, unsupported = 0;
    Json variations = Json::array();
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const CatalogEntry& e = catalog[i];
        const Tally& t = tally[i];
        // The order of the tests is the rule: an unsupported variation stays so even when a passed
        // test names it, though that test is still listed.
        const char* status = !e.supported       ? "unsupported"
                             : t.passed         ? "covered"
                             : !t.tests.empty() ? "partial"
                                                : "gap";
        // The four words differ in their first letter, so that letter picks the counter. A new
        // status sharing one, or without its own case, would be miscounted.
        switch (status[0]) {
            case 'u': ++unsupported; break;
            case 'c': ++covered; break;
            case 'p': ++partial; break;
            default: ++gap; break;
        }
        Json tests = Json::array();
        for (const std::string* name : t.tests) tests.push_back(*name);
        Json v = Json::object();
        v["id"] = e.id;
        v["verb"] = e.verb;
        v["qualifiers"] = e.qualifiers;
        v["status"] = status;
        v["tests"] = std::move(tests);
        v["notes"] = e.notes ? Json(*e.notes) : Json(nullptr);
        variations.push_back(std::move(v));
    }

    Json& a = built.artifact = Json::object();
    a["schema_version"] = 1;
    a["catalog"] = catalog_path_ ? *catalog_path_ : std::string("built-in");
    a["test_results"] = results_path;
    Json summary = Json::object();
    summary["total_variations"] = catalog.size();
    summary["covered_variations"] = covered;
    summary["partial_variations"] = partial;
    summary["gap_variations"] = gap;
    summary["unsupported_variations"] = unsupported;
    // With 10 variations, 2 of them unsupported and 4 covered, this is 4 of 8, so 50.0.
    summary["coverage_percent"] = coverage_percent(covered, catalog.size(), unsupported);
    a["summary"] = std::move(summary);
    a["variations"] = std::move(variations);

    // Keeps a schema read from a file alive for the check below. It is loaded after the other
    // inputs, so their errors come first.
    std::unique_ptr<CoverageSchema> own_schema;
    if (schema_path_) own_schema = CoverageSchema::from_file(*schema_path_);
    const CoverageSchema& schema = schema_path_ ? *own_schema : CoverageSchema::built_in();
    // Runs even when names or ids were already at fault; the schema's problems follow those in the
    // list.
    for (const SchemaProblem& p : schema.check(built.artifact)) built.problems.push_back(p.text());
    return built;
}

Json IOCoverageReporter::generate_report(const std::string& results_path, const std::string& output_path) {
    const Built built = build(results_path);
    Json result = Json::object();
    // Returning ahead of the write leaves an earlier file at the output path as it was.
    if (!built.problems.empty()) {
        result["success"] = false;
        result["validation_errors"] = built.problems;
        return result;
    }
    // An exception from the write leaves the method before success is set.
    platform::write_file(output_path, platform::write_json(built.artifact, 2) + "\n");
    // Reading a const JSON object by [] needs the key to exist; build sets each key used here.
    const Json& summary = built.artifact["summary"];
    result["success"] = true;
    result["coverage_percent"] = summary["coverage_percent"];
    result["covered_variations"] = summary["covered_variations"];
    result["total_variations"] = summary["total_variations"];
    result["gap_variations"] = summary["gap_variations"];
    return result;
}

}  // namespace trellan::cli::coverage
