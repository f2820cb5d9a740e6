// The records of a fixture bundle: what one program's test harness needs to
// mock its boundaries, scenario by scenario, and what it may then check.
//
//     FixtureBundle bundle = ProgramFixtureGenerator().generate(*ast, index, report, 42);
//     platform::Json doc = bundle.to_dict();
//
// The document is described once, to a platform::JsonSink; every key is
// always present, an absent value null:
//   bundle      {"program_name", "seed", "scenarios", "layouts" (layout key ->
//               list of field descriptions), "coverage", "unresolved",
//               "scenario_coverage"}
//   scenario    {"name", "intent", "entry", "fixtures", "expectations"}
//   fixture     {"ref" {"category", "key", "paragraph", "line"}, "direction",
//               "layouts" (the keys of its rows' layouts), "sequence" (one
//               object per row, column -> cell, in layout order), "terminal",
//               "status", "exception", "unresolved"}
//   expectation {"kind", "ref", "value", "note"}
//   coverage    {"total_boundaries", "resolved_boundaries", "unresolved_boundaries"}
//
// Rows are stored as their cells alone, in the field order of the record
// they were drawn from, so a fixture of many rows holds each column name
// once, in its layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "generators/scenarios.h"
#include "platform/json.h"
#include "platform/json_sink.h"
#include "records/layout.h"

namespace trellan::generators {

// Status field name -> status text, in insertion order (zero or one entry).
using StatusMap = std::vector<std::pair<std::string, std::string>>;
// One generated row: its cells in the field order of its record's layout.
using FixtureRow = std::vector<std::string>;
// Layout key -> its fields, in order of first registration.
using LayoutTable = InsertionMap<std::vector<records::FieldSpec>>;

// The mock of one boundary in one scenario.
struct BoundaryFixture {
    analysis::BoundaryRef ref;
    std::string direction;
    // The fields of every record the rows are drawn from, record after
    // record; `record_ends` marks where each record's fields end (empty: one
    // record, the whole layout).
    std::vector<records::FieldSpec> layout{};
    std::vector<std::size_t> record_ends{};
    // The layout keys of the records, in the same order.
    std::vector<std::string> layout_keys{};
    // Row i is drawn from record i mod (number of records).
    std::vector<FixtureRow> sequence{};
    std::optional<StatusMap> terminal{};  // {status field: "10"} for the end-of-file invocation
    StatusMap status{};
    bool exception = false;  // a CALL whose callee cannot be loaded
    std::vector<std::string> unresolved{};

    std::size_t record_count() const { return record_ends.empty() ? 1 : record_ends.size(); }
    // The fields of record r.
    std::span<const records::FieldSpec> record_fields(std::size_t r) const;
    // The fields the cells of row i belong to.
    std::span<const records::FieldSpec> row_fields(std::size_t i) const { return record_fields(i % record_count()); }

    void describe(platform::JsonSink& sink) const;
    platform::Json to_dict() const;
};

// What a harness checks: "call_count" (value: the count), "stub" (value
// none) or "field_equals" (value: the folded text).
struct Expectation {
    std::string kind;
    std::string ref;
    platform::Json value = nullptr;
    std::string note;

    bool operator==(const Expectation&) const = default;
    void describe(platform::JsonSink& sink) const;
    platform::Json to_dict() const;
};

struct Scenario {
    std::string name;
    std::string intent;
    std::optional<std::string> entry;
    std::vector<BoundaryFixture> fixtures{};
    std::vector<Expectation> expectations{};

    void describe(platform::JsonSink& sink) const;
    platform::Json to_dict() const;
};

struct CoverageSummary {
    std::int64_t total_boundaries = 0;
    std::int64_t resolved_boundaries = 0;
    std::int64_t unresolved_boundaries = 0;

    bool operator==(const CoverageSummary&) const = default;
    void describe(platform::JsonSink& sink) const;
    platform::Json to_dict() const;
};

struct FixtureBundle {
    std::string program_name;
    std::int64_t seed = 0;
    std::vector<Scenario> scenarios{};
    LayoutTable layouts{};
    CoverageSummary coverage{};
    std::vector<std::string> unresolved{};
    std::optional<platform::Json> scenario_coverage{};  // scenario-driven generation only

    // Writes the whole bundle object.
    void describe(platform::JsonSink& sink) const;
    // Writes the bundle's members into an object the caller has opened.
    void describe_members(platform::JsonSink& sink) const;
    platform::Json to_dict() const;

    // Writes one CSV file per fixture layout into `directory` (created with
    // its parents when missing), scenario after scenario, fixture after
    // fixture: "NN_SCENARIO_CATEGORY_KEY.csv", NN the scenario's position
    // from 1 in at least two digits, with "_LAYOUT" before ".csv" for each
    // record of a fixture of several; each part has every character outside
    // [A-Za-z0-9._-] made "_" and is cut to 64 characters, and a name used
    // before in the run gets "-2", "-3", ... before ".csv". The header is the
    // layout's columns, then one line per row of that layout (RFC 4180, CR
    // LF). A file of the same name is replaced; a symbolic link under that
    // name is never followed. Throws platform::IOError naming the path when
    // the directory cannot be made or a file cannot be written.
    void write_csv_dir(const std::string& directory) const;
};

}  // namespace trellan::generators
