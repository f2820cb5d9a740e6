/*
 * Turns a parsed COBOL program and the report of its external boundaries into a bundle of mock
 * fixtures and expectations, grouped by scenario. The from-file entry points parse the program,
 * load its callees and build the report, then hand over to the generators, which build one
 * happy-path scenario or one scenario per planned entry. Each scenario walks the report's
 * boundaries in order, and its one-row fixtures then seed a constant fold that adds expected field
 * values, so fixtures must exist before folding. The scenarios of a bundle share its layout table
 * and its list of unresolved texts. Random values depend on the bundle seed, the scenario name and
 * the boundary, not on the order in which boundaries are built.
 */
#include "generators/fixtures.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <span>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <zlib.h>

#include "analysis/constant_folder.h"
#include "analysis/constraints.h"
#include "analysis/program_flow/analyzer.h"
#include "models/division.h"
#include "models/statements/call.h"
#include "models/section.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"
#include "records/errors.h"

namespace trellan::generators {

namespace {

using models::CobolDataItem;

constexpr std::string_view kCallCountNote = "derived from this scenario's own generated sequence length";
constexpr std::string_view kOutputStubNote = "value produced by the program under test";
constexpr std::string_view kBidirectionalStubNote = "bidirectional: OUT aspect not asserted in v1";
constexpr std::string_view kFoldedNote = "constant-folded from this scenario's own mock-supplied inputs";
// The imposed CALL status that makes _build_call_fixture produce an exception fixture. Another
// imposed value leaves the CALL's fixture as it would be without one.
constexpr std::string_view kCallException = "12";

bool is_sql(const BoundaryRef& ref) { return ref.category == "SQL"; }
// _build_fixture compares an imposed status with this one as text, so the spelling matters: "00"
// imposed on an SQL boundary would count as a failure, because success is "0" there.
std::string_view success_status(const BoundaryRef& ref) { return is_sql(ref) ? "0" : "00"; }

// The status a planned scenario imposes on the boundary, if any.
const std::string* imposed_status(const BoundaryRef& ref, const PlannedScenario* override_) {
    // Null means that nothing is imposed. A non-null result points at the plan's own text, so the
    // plan must outlive it.
    return override_ ? override_->status_overrides.find(ref.name()) : nullptr;
}

// Whether the scenario fails the OPEN of the file that the boundary uses:
// an OPEN status outside the successful class "0x".
bool file_open_failed(const BoundaryRef& ref, const PlannedScenario* override_) {
    if (!override_) return false;
    static constexpr std::string_view kFileVerbs[] = {"READ", "WRITE", "REWRITE", "DELETE", "START"};
    bool file_verb = false;
    for (std::string_view v : kFileVerbs) file_verb = file_verb || ref.category == v;
    // Other categories have no OPEN that could fail, so a stray override for one is ignored.
    if (!file_verb) return false;
    // The OPEN has an entry of its own, built from the file key, apart from the status that
    // ref.name() looks up for the verb itself.
    const std::string* open = override_->status_overrides.find("OPEN:" + ref.key);
    // Just the first character decides: "05" leaves the file open, "35" means it failed. The
    // emptiness test has to come before the character is read.
    return open && !open->empty() && (*open)[0] != '0';
}

std::string prefix_of(const BoundaryRef& ref) { return ref.category + " " + ref.key; }

// The value is null because there is nothing to compare; the note carries the reason.
Expectation stub(std::string ref, std::string note) {
    return Expectation{.kind = "stub", .ref = std::move(ref), .value = nullptr, .note = std::move(note)};
}

// Fields under one record, deduplicated by column as they are added.
struct FieldGroup {
    // Null when all names share one group, which holds for everything but a READ, and for the
    // inbound arguments of a CALL.
    const CobolDataItem* record = nullptr;
    // The first name that led to this group; _register_layout uses it as the wanted layout key.
    std::string first_name{};
    std::vector<FieldSpec> fields{};
    std::unordered_map<std::string, std::size_t> columns{};  // column -> position in fields
};

// The first field to claim a column keeps it and later ones are dropped. If A and B both bring
// column NAME, A's field stays at its position and B's is reported as dropped in favour of A's.
void add_field(FieldGroup& group, const FieldSpec& layout_field, const BoundaryRef* ref, std::vector<std::string>* dropped) {
    // The position stored is the one the field is about to get, so it is right only because the
    // push_back follows at once when the column is new.
    auto [it, added] = group.columns.emplace(layout_field.column, group.fields.size());
    if (added) {
        group.fields.push_back(layout_field);
        return;
    }
    // Callers that pass no ref or no list get the same deduplication without a message.
    if (ref && dropped)
        dropped->push_back(prefix_of(*ref) + ": column " + layout_field.column + " of " + layout_field.qualified_name() +
                           " dropped (already taken by " + group.fields[it->second].qualified_name() + ")");
}

// The fields one name stands for and the record that holds them.
std::pair<const CobolDataItem*, std::vector<FieldSpec>> resolve_name(std::string_view name, ProgramLayoutIndex& index,
                                                                     const DataGeneratorOptions& options) {
    // The lookups run from narrow to wide and the first that matches wins: a single field, then a
    // whole record flattened to its fields, then the fields lying under a group name.
    if (const records::ResolvedField* field = index.resolve(name)) return {&field->record(), {field->description()}};
    if (const CobolDataItem* record = index.record_named(name)) return {record, records::flatten_record(*record, &options)};
    std::pair<const CobolDataItem*, std::vector<FieldSpec>> out;
    for (const records::ResolvedField* field : index.fields_under(name)) {
        // The first field found decides the record returned for the whole group name.
        if (!out.first) out.first = &field->record();
        out.second.push_back(field->description());
    }
    // A name that matches nothing yields a null record and an empty list; callers test the list.
    return out;
}

}  // namespace

// Hashes "scenario|category|key" and mixes it into the bundle seed, so a boundary keeps its random
// stream when other boundaries are added, removed or reordered. Changing the separator or the
// order of the parts changes the derived seeds, and with them the values an existing bundle seed
// reproduces.
std::int64_t _sub_seed(std::int64_t bundle_seed, std::string_view scenario, std::string_view category,
                       std::string_view key) {
    std::string text;
    text.reserve(scenario.size() + category.size() + key.size() + 2);
    text.append(scenario).append("|").append(category).append("|").append(key);
    const std::uint64_t crc = crc32_z(0L, reinterpret_cast<const Bytef*>(text.data()), text.size());
    // The CRC has 32 bits, so the XOR alters the low half of the seed and leaves the high half as
    // given. It is done on unsigned values and converted back at the end.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(bundle_seed) ^ crc);
}

Expectation _call_count_expectation(const BoundaryRef& ref, std::int64_t times) {
    return Expectation{.kind = "call_count", .ref = ref.name(), .value = times, .note = std::string(kCallCountNote)};
}

// --- generate ------------------------------------------------------------------------

namespace {

// The report's boundaries counted: unresolved are those the inventory left
// texts on, whatever the builders said of them.
CoverageSummary coverage_of(const BoundaryReport& report) {
    std::int64_t unresolved_count = 0;
    for (const Boundary& boundary : report.boundaries)
        if (!boundary.unresolved.empty()) ++unresolved_count;
    const auto total = static_cast<std::int64_t>(report.boundaries.size());
    // The fields are total, resolved and unresolved: five boundaries of which two carry texts give
    // 5, 3, 2.
    return CoverageSummary{total, total - unresolved_count, unresolved_count};
}

}  // namespace

// Builds one scenario and writes into the shared bundle on the way: layouts are registered in its
// table and unresolved texts are appended to its list. A null override_ means no plan, and a null
// folds means the fold is computed without a cache.
Scenario ProgramFixtureGenerator::build_scenario(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                                 const BoundaryReport& report, FixtureBundle& bundle,
                                                 std::string name, std::string intent,
                                                 const PlannedScenario* override_, FoldCache* folds) const {
    Scenario scenario{.name = std::move(name), .intent = std::move(intent), .entry = _entry_paragraph(ast)};
    // Report order matters beyond the order of the fixtures: it decides which boundary registers a
    // layout name first and which gets a numbered one.
    for (const Boundary& boundary : report.boundaries) {
        BuildResult built = _build_fixture(boundary, index, bundle.seed, bundle.layouts, scenario.name, override_);
        if (built.fixture) scenario.fixtures.push_back(std::move(*built.fixture));
        for (Expectation& e : built.expectations) scenario.expectations.push_back(std::move(e));
        for (std::string& u : built.unresolved) bundle.unresolved.push_back(std::move(u));
    }
    // Folding reads scenario.fixtures, so it has to follow the loop above. Both branches yield a
    // list by value, so moving out of its elements leaves the cached copy intact.
    for (Expectation& e : folds ? folds->expectations(ast, index, scenario) : _tier2_expectations(ast, index, scenario))
        scenario.expectations.push_back(std::move(e));
    return scenario;
}

FixtureBundle ProgramFixtureGenerator::generate(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                                const BoundaryReport& report, std::optional<std::int64_t> seed) const {
    // A given seed is used as it is, 0 included. A fresh one is stored in the bundle, so the run
    // can be repeated from it.
    FixtureBundle bundle{.program_name = ast.program_name, .seed = seed ? *seed : platform::fresh_seed()};
    // This assignment replaces the list, so it must come before build_scenario, which appends to
    // it.
    bundle.unresolved = report.unresolved;
    bundle.scenarios.push_back(build_scenario(ast, index, report, bundle, std::string(kHappyPathScenario),
                                              std::string(kHappyPathIntent), nullptr));
    bundle.coverage = coverage_of(report);
    return bundle;
}

FixtureBundle ProgramFixtureGenerator::generate_with_scenarios(const models::CobolProgram& ast,
                                                               ProgramLayoutIndex& index, const BoundaryReport& report,
                                                               std::string_view mode,
                                                               std::optional<std::int64_t> seed) const {
    if (std::find(kScenarioModes.begin(), kScenarioModes.end(), mode) == kScenarioModes.end())
        throw platform::ValueError("unknown scenario mode: '" + std::string(mode) +
                                   "' (expected one of ('happy', 'branches', 'all'))");
    // The first mode needs neither constraints nor a plan, so its bundle is returned without
    // scenario_coverage being set here.
    if (mode == kScenarioModes[0]) return generate(ast, index, report, seed);

    FixtureBundle bundle{.program_name = ast.program_name, .seed = seed ? *seed : platform::fresh_seed()};
    const analysis::ConstraintReport constraints = analysis::ConstraintExtractor().extract(ast, index, report);
    // The planner reads the decisions' positions, arm kinds and labels and
    // the unreachable procedures, none of them the texts made for a reader.
    const analysis::program_flow::ProgramFlowReport flow =
        analysis::program_flow::ProgramFlowAnalyzer(analysis::program_flow::FlowTexts::kOmitted).analyze(ast);
    const ScenarioPlan plan = ScenarioPlanner().plan(constraints, flow, report, mode);
    bundle.unresolved = report.unresolved;
    bundle.scenarios.reserve(plan.scenarios.size());
    // The cache is keyed by seeds alone, not by program, so it has to stay local to one program
    // and index.
    FoldCache folds;
    for (const PlannedScenario& planned : plan.scenarios)
        bundle.scenarios.push_back(
            build_scenario(ast, index, report, bundle, planned.name, planned.intent, &planned, &folds));
    bundle.coverage = coverage_of(report);
    bundle.scenario_coverage = plan.coverage.to_dict();
    return bundle;
}

// --- the boundary builder --------------------------------------------------------------

BuildResult ProgramFixtureGenerator::_build_fixture(const Boundary& boundary, ProgramLayoutIndex& index,
                                                    std::int64_t bundle_seed, LayoutTable& layouts,
                                                    std::string_view scenario_name,
                                                    const PlannedScenario* override_) const {
    const BoundaryRef& ref = boundary.ref;
    // The generator is created anew for this boundary and scenario, and its stream then runs on
    // through all rows and fields of the fixture.
    platform::MtRng rng(_sub_seed(bundle_seed, scenario_name, ref.category, ref.key));
    ValueFactory factory(rng, options);
    // CALLs are described by arguments instead of record names and have their own rules for
    // failure, so they leave before the record logic.
    if (ref.category == "CALL" || ref.category == "DYNCALL")
        return _build_call_fixture(boundary, index, factory, layouts, override_);

    BuildResult out;
    out.unresolved = boundary.unresolved;
    // When the OPEN failed, the program never reaches this verb, so no count is expected here
    // rather than a count of zero.
    const bool no_call_count = file_open_failed(ref, override_);
    // Such a boundary hands back nothing but a status, so its fixture has no layout and no rows
    // and stands for one invocation.
    if (boundary.direction == analysis::kDirectionStatusOnly) {
        out.fixture = BoundaryFixture{.ref = ref, .direction = boundary.direction};
        out.fixture->status = _status_dict(boundary, index, override_);
        if (!no_call_count) out.expectations.push_back(_call_count_expectation(ref, 1));
        return out;
    }
    // The data flows out of the program, so there is nothing to mock: the result is a stub with
    // neither a fixture nor a call count.
    if (boundary.direction == analysis::kDirectionOut) {
        out.expectations.push_back(stub(ref.name(), std::string(kOutputStubNote)));
        return out;
    }

    // The records the rows are drawn from: one per record that the names
    // lie in for a READ (one record area, one record per row), else one.
    std::vector<FieldGroup> groups;
    // Maps a record to its position in groups. For categories other than READ the key is null for
    // every name, which gathers all fields in one group.
    std::unordered_map<const CobolDataItem*, std::size_t> group_of;
    const bool per_record = ref.category == "READ";
    for (const std::string& name : boundary.record_names) {
        auto [record, fields] = resolve_name(name, index, options);
        if (fields.empty()) continue;
        const CobolDataItem* group_key = per_record ? record : nullptr;
        // As in add_field, the position is stored ahead of the push_back. A READ whose names lie
        // in records A, B and A again gives two groups, with A's later fields joining the first.
        auto [it, added] = group_of.emplace(group_key, groups.size());
        if (added) groups.push_back(FieldGroup{.record = group_key, .first_name = name});
        // Columns are compared within a group, so two records of one READ may both have a column
        // of the same name without either being dropped.
        for (const FieldSpec& layout_field : fields) add_field(groups[it->second], layout_field, &ref, &out.unresolved);
    }
    // Without fields there is no fixture and no call count. The message is added only if the
    // boundary did name records, since otherwise there was nothing to resolve.
    if (groups.empty()) {
        if (!boundary.record_names.empty())
            out.unresolved.push_back(prefix_of(ref) + ": no generatable fields in resolved layout");
        if (boundary.direction == analysis::kDirectionBidirectional)
            out.expectations.push_back(stub(ref.name(), std::string(kBidirectionalStubNote)));
        return out;
    }

    const std::optional<std::string> status_field = _resolve_status_field(boundary, index);
    const std::string* imposed = imposed_status(ref, override_);
    // A status that reports no data: the one invocation that reports it.
    // After a failed OPEN there is no invocation at all, so no end of file.
    const bool failed = status_field && imposed && *imposed != success_status(ref);
    // An end of file follows the rows only if the program handles AT END, and it does not apply
    // when the invocation or the OPEN has already failed.
    const bool has_terminal = !failed && !no_call_count &&
                              std::find(boundary.handlers.begin(), boundary.handlers.end(), "AT_END") !=
                                  boundary.handlers.end();

    BoundaryFixture fixture{.ref = ref, .direction = boundary.direction};
    std::size_t field_count = 0;
    for (const FieldGroup& g : groups) field_count += g.fields.size();
    fixture.layout.reserve(field_count);
    for (FieldGroup& g : groups) {
        // Must run before the next line moves the fields away, because the table stores and
        // compares them.
        fixture.layout_keys.push_back(_register_layout(layouts, boundary, g.fields, g.first_name));
        for (FieldSpec& layout_field : g.fields) fixture.layout.push_back(std::move(layout_field));
        // Marks where each record's fields end in the joined layout: groups of 3 and 2 fields give
        // 3 and 5. With a single group the list stays empty.
        if (groups.size() > 1) fixture.record_ends.push_back(fixture.layout.size());
    }
    const std::int64_t rows =
        failed || no_call_count ? 0 : _sequence_length(boundary, override_, options.rows);
    // A planned length may be 0 or less; unguarded, a negative one would turn into a huge size
    // here.
    if (rows > 0) fixture.sequence.reserve(static_cast<std::size_t>(rows));
    for (std::int64_t r = 0; r < rows; ++r) {
        // Picks the part of the layout that belongs to this row, so layout and record_ends must be
        // complete before the loop starts.
        const std::span<const FieldSpec> fields = fixture.row_fields(static_cast<std::size_t>(r));
        FixtureRow row;
        row.reserve(fields.size());
        // Cells follow the order of the fields, and the row number is passed on so that the
        // factory can vary values by row.
        for (const FieldSpec& layout_field : fields) row.push_back(_value_for(layout_field, factory, r, override_));
        fixture.sequence.push_back(std::move(row));
    }
    // "10" is the COBOL file status for end of file. Without a status field there is no place to
    // report it, though the extra invocation is still counted below.
    if (has_terminal && status_field) fixture.terminal = StatusMap{{*status_field, "10"}};
    fixture.status = _status_dict(boundary, index, override_);
    fixture.unresolved = boundary.unresolved;

    if (!no_call_count) {
        // Three rows with an AT END handler give 4, since the program has to read once more to
        // meet the end. A failed status is reported by a single invocation, and no rows without a
        // terminal give 0.
        const std::int64_t times = failed ? 1 : static_cast<std::int64_t>(fixture.sequence.size()) + (has_terminal ? 1 : 0);
        out.expectations.push_back(_call_count_expectation(ref, times));
    }
    if (boundary.direction == analysis::kDirectionBidirectional)
        out.expectations.push_back(stub(ref.name(), std::string(kBidirectionalStubNote)));
    out.fixture = std::move(fixture);
    return out;
}

// Collects what the callee gives back into one row and describes what the program passes in as
// stubs. A bidirectional argument does both: its fields join the row and it also gets a stub.
BuildResult ProgramFixtureGenerator::_build_call_fixture(const Boundary& boundary, ProgramLayoutIndex& index,
                                                         ValueFactory& factory, LayoutTable& layouts,
                                                         const PlannedScenario* override_) const {
    const BoundaryRef& ref = boundary.ref;
    BuildResult out;
    out.unresolved = boundary.unresolved;
    FieldGroup inbound;
    std::vector<Expectation> stubs;
    for (const analysis::CallArg& arg : boundary.call_args) {
        // The argument is resolved without a ref, so a column repeated inside one argument is
        // dropped silently; clashes between arguments are reported when the fields join inbound.
        std::vector<FieldSpec> arg_fields = _fields_for_names({arg.name}, index);
        // An argument without fields is reported and gets no stub either.
        if (arg_fields.empty()) {
            out.unresolved.push_back(prefix_of(ref) + ": argument " + arg.name + " not resolvable in layout index");
            continue;
        }
        if (arg.direction == analysis::kDirectionIn || arg.direction == analysis::kDirectionBidirectional)
            for (const FieldSpec& layout_field : arg_fields) add_field(inbound, layout_field, &ref, &out.unresolved);
        if (arg.direction == analysis::kDirectionOut)
            stubs.push_back(stub(arg.name, "value supplied by the program under test, not mock-generated (provenance=" +
                                               arg.provenance + ")"));
        else if (arg.direction == analysis::kDirectionBidirectional)
            stubs.push_back(stub(arg.name,
                                 "bidirectional: the OUT aspect (value the caller supplies) is not asserted in v1 "
                                 "(provenance=" + arg.provenance + ")"));
    }
    const std::string* imposed = imposed_status(ref, override_);
    // Tested before the inbound fields, so a CALL that returns nothing still gets its exception
    // fixture, and one that would return data gets no row.
    if (imposed && *imposed == kCallException) {
        // The callee cannot be loaded: ON EXCEPTION runs, nothing comes back.
        out.fixture = BoundaryFixture{.ref = ref, .direction = boundary.direction};
        out.fixture->exception = true;
        out.fixture->unresolved = boundary.unresolved;
        out.expectations.push_back(_call_count_expectation(ref, 1));
    } else if (!inbound.fields.empty()) {
        BoundaryFixture fixture{.ref = ref, .direction = boundary.direction};
        FixtureRow row;
        row.reserve(inbound.fields.size());
        // A CALL has one row, number 0. The row and the layout registration both read
        // inbound.fields, so they come before the move into the fixture.
        for (const FieldSpec& layout_field : inbound.fields) row.push_back(_value_for(layout_field, factory, 0, override_));
        fixture.layout_keys.push_back(_register_layout(layouts, boundary, inbound.fields));
        fixture.layout = std::move(inbound.fields);
        fixture.sequence.push_back(std::move(row));
        fixture.unresolved = boundary.unresolved;
        out.fixture = std::move(fixture);
        out.expectations.push_back(_call_count_expectation(ref, 1));
    }
    // The stubs were held back so that the call count, if there is one, comes first. A CALL with
    // no inbound fields and no exception ends with the stubs alone.
    for (Expectation& e : stubs) out.expectations.push_back(std::move(e));
    return out;
}

// --- fields ------------------------------------------------------------------------------

std::vector<FieldSpec> ProgramFixtureGenerator::_fields_for_names(const std::vector<std::string>& names,
                                                                  ProgramLayoutIndex& index, const BoundaryRef* ref,
                                                                  std::vector<std::string>* dropped) const {
    FieldGroup group;
    for (const std::string& name : names)
        for (const FieldSpec& layout_field : _fields_for_name(name, index)) add_field(group, layout_field, ref, dropped);
    // The list is a member of a local object, which a plain return would copy, hence the explicit
    // move.
    return std::move(group.fields);
}

std::vector<FieldSpec> ProgramFixtureGenerator::_fields_for_name(std::string_view name, ProgramLayoutIndex& index) const {
    return resolve_name(name, index, options).second;
}

std::int64_t ProgramFixtureGenerator::_sequence_length(const Boundary& boundary, const PlannedScenario* override_,
                                                       std::int64_t default_rows) {
    // The first constraint that matches category and key and has a length wins. A length of 0 is a
    // valid answer and yields an empty sequence.
    if (override_)
        for (const analysis::SequenceConstraint& c : override_->sequence_constraints)
            if (c.boundary.category == boundary.ref.category && c.boundary.key == boundary.ref.key && c.length)
                return *c.length;
    return boundary.ref.category == "READ" ? default_rows : 1;
}

std::string ProgramFixtureGenerator::_value_for(const FieldSpec& layout_field, ValueFactory& factory, std::int64_t row,
                                                const PlannedScenario* override_) {
    // A witness is matched by qualified name and repeated in every row, and the factory is not
    // asked for that cell.
    if (override_)
        if (const std::string* witness = override_->witnesses.find(layout_field.qualified_name())) return *witness;
    return factory.value_for(layout_field, row);
}

// Returns the key under which these exact fields are stored, adding them if needed. If CUST is
// taken by other fields, the new ones go under CUST#2; a later request for CUST with the first
// fields gets CUST back. Callers must use the returned key, not the one they asked for.
std::string ProgramFixtureGenerator::_register_layout(LayoutTable& layouts, const Boundary& boundary,
                                                      const std::vector<FieldSpec>& fields, std::string_view key) {
    const std::string base(!key.empty()                    ? key
                           : !boundary.record_names.empty() ? std::string_view(boundary.record_names.front())
                                                            : std::string_view(boundary.ref.key));
    // The search ends because the table is finite: sooner or later a candidate is free or holds
    // equal fields.
    for (std::size_t n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "#" + std::to_string(n);
        const std::vector<FieldSpec>* held = layouts.find(candidate);
        if (!held) {
            layouts.set(candidate, fields);
            return candidate;
        }
        if (*held == fields) return candidate;
    }
}

// --- statuses ----------------------------------------------------------------------------

std::optional<std::string> ProgramFixtureGenerator::_resolve_status_field(const Boundary& boundary,
                                                                          const ProgramLayoutIndex& index) {
    // The order is a preference: SQL reports in SQLCODE whatever the boundary says, then the
    // boundary's own field counts, and last the one declared for the file.
    if (is_sql(boundary.ref)) return "SQLCODE";
    if (boundary.status_field && !boundary.status_field->empty()) return boundary.status_field;
    const records::FileFacts* facts = index.file_facts(boundary.ref.key);
    if (!facts) return std::nullopt;
    return facts->file_status_field;
}

StatusMap ProgramFixtureGenerator::_status_dict(const Boundary& boundary, const ProgramLayoutIndex& index,
                                                const PlannedScenario* override_) {
    const std::optional<std::string> field = _resolve_status_field(boundary, index);
    // Without a field the map is empty, so an imposed status is not recorded anywhere in the
    // fixture.
    if (!field) return {};
    if (const std::string* imposed = imposed_status(boundary.ref, override_)) return {{*field, *imposed}};
    return {{*field, std::string(success_status(boundary.ref))}};
}

// --- folded expectations -------------------------------------------------------------

namespace {

// The fold's seeds: the cells of the scenario's one-row fixtures.
analysis::ConstantFolder::Seeds fold_seeds(const Scenario& scenario) {
    analysis::ConstantFolder::Seeds seeds;
    for (const BoundaryFixture& fixture : scenario.fixtures) {
        // With several rows a field has no single value over the run, and with none it has no
        // value, so neither can seed a constant.
        if (fixture.sequence.size() != 1) continue;
        const FixtureRow& row = fixture.sequence.front();
        const std::span<const FieldSpec> fields = fixture.row_fields(0);
        // A row shorter than its layout seeds the fields it lacks with an empty string.
        for (std::size_t c = 0; c < fields.size(); ++c)
            seeds.emplace_back(fields[c].qualified_name(), c < row.size() ? row[c] : std::string());
    }
    return seeds;
}

std::vector<Expectation> expectations_of(const analysis::ConstantFoldResult& folded) {
    std::vector<Expectation> out;
    out.reserve(folded.known.size());
    for (const auto& [name, value] : folded.known)
        out.push_back(Expectation{.kind = "field_equals", .ref = name, .value = value, .note = std::string(kFoldedNote)});
    return out;
}

}  // namespace

std::vector<Expectation> ProgramFixtureGenerator::_tier2_expectations(const models::CobolProgram& ast,
                                                                      ProgramLayoutIndex& index,
                                                                      const Scenario& scenario) {
    return expectations_of(analysis::ConstantFolder().fold(ast, index, fold_seeds(scenario)));
}

// Folds each distinct set of seeds once and hands out copies. The program and index of the first
// fold are kept in prepared_, so later calls must pass the same ones.
std::vector<Expectation> ProgramFixtureGenerator::FoldCache::expectations(const models::CobolProgram& ast,
                                                                          ProgramLayoutIndex& index,
                                                                          const Scenario& scenario) {
    const analysis::ConstantFolder::Seeds seeds = fold_seeds(scenario);
    std::string key;
    for (const auto& [name, value] : seeds) {
        // The lengths keep different seeds apart: AB with 1 gives "2:AB1:1" and A with B1 gives
        // "1:A2:B1", while plain joining would give "AB1" for both.
        key.append(std::to_string(name.size())).append(":").append(name);
        key.append(std::to_string(value.size())).append(":").append(value);
    }
    // Inserts an empty list when the key is new, which is the sign that the fold still has to run.
    auto [it, added] = folds_.try_emplace(std::move(key));
    if (added) {
        if (!prepared_) prepared_ = std::make_unique<analysis::PreparedFold>(ast, index);
        it->second = expectations_of(prepared_->fold(seeds));
    }
    return it->second;
}

// --- the entry -----------------------------------------------------------------------------

std::optional<std::string> ProgramFixtureGenerator::_entry_paragraph(const models::CobolProgram& ast) {
    const models::CobolDivision* procedure = ast.get_division("PROCEDURE");
    if (!procedure) return std::nullopt;
    // Paragraphs that stand directly in the division take precedence over those in sections. An
    // unnamed first paragraph is reported as the division itself.
    if (!procedure->paragraphs().empty()) {
        const std::string& name = procedure->paragraphs().front()->paragraph_name;
        return name.empty() ? std::string("PROCEDURE DIVISION") : name;
    }
    for (const auto& [key, section] : procedure->section_map()) {
        // Declaratives run in response to errors, not as the start of the program, so their
        // sections are passed over. The metadata is untyped, hence the check for a boolean before
        // it is read as one.
        const platform::Json flag = section->get_metadata("declaratives", false);
        if ((flag.is_boolean() && flag.get<bool>()) || section->paragraphs().empty()) continue;
        const std::string& name = section->paragraphs().front()->paragraph_name;
        return name.empty() ? section->procedure_name() : name;
    }
    return std::nullopt;
}

}  // namespace trellan::generators

namespace trellan::generators {

// --- loading -------------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// A CALL target that may be joined onto a directory: not empty, not
// absolute, without a path separator, "..", or NUL.
bool plain_file_name(std::string_view name) {
    // The explicit length of 3 keeps the NUL in the set; without it the literal would end there.
    // The test for ".." covers the whole name, so "A..B" is refused as well.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Whether `path` is `dir` or lies below it; both canonical.
bool lies_inside(const fs::path& path, const fs::path& dir) {
    // The paths are compared element by element, because a comparison of text would take
    // /lib/calls2 to lie inside /lib/calls.
    auto p = path.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
        if (d->empty()) continue;  // the empty last element of a path ending in "/"
        if (p == path.end() || *p != *d) return false;
    }
    return true;
}

// The target a static CALL names, upper-cased, its quotes stripped: the key
// the boundary inventory looks callees up by.
std::string call_target_name(const std::string& called_program) {
    return platform::upper(platform::strip_literal_quotes(called_program));
}

}  // namespace

// The pointers are lent, not owned: they hold as long as this object lives and its entries are not
// replaced.
analysis::BoundaryInventoryAnalyzer::CalleeIndexes CalleePrograms::index_pointers() const {
    analysis::BoundaryInventoryAnalyzer::CalleeIndexes out;
    for (const auto& [name, index] : indexes) out.emplace(name, index.get());
    return out;
}

ProgramAnalysis ProgramFixtureGenerator::analyze_from_file(const std::string& path,
                                                           const std::vector<std::string>& copybook_paths,
                                                           const std::vector<std::string>& callee_paths) const {
    ProgramAnalysis out{.index = ProgramLayoutIndex::from_file(path, records::FromFileOptions{.copybook_paths = copybook_paths,
                                                                                         .strict_copybooks = true}),
                        .report = {}};
    // The next line dereferences the program, so an index without one has to stop here.
    if (!out.index.ast()) throw std::logic_error(path + ": the layout index holds no program");
    const models::CobolProgram& program = *out.index.ast();
    // The result owns the indexes that index_pointers lends out, so it is kept in a variable until
    // the analysis is done.
    const CalleePrograms callees = _resolve_callees(program, callee_paths);
    out.report = analysis::BoundaryInventoryAnalyzer().analyze(program, out.index, callees.index_pointers(), callees.asts);
    // Parse errors do not stop the run. They go into the report's unresolved texts, which the
    // generators copy into the bundle.
    if (!out.index.parse_errors.empty())
        out.report.unresolved.push_back("PROGRAM " + program.program_name + ": parsed with " +
                                        std::to_string(out.index.parse_errors.size()) +
                                        " error(s); boundaries may be missing");
    return out;
}

FixtureBundle ProgramFixtureGenerator::generate_from_file(const std::string& path,
                                                          const std::vector<std::string>& copybook_paths,
                                                          const std::vector<std::string>& callee_paths,
                                                          std::optional<std::int64_t> seed) const {
    // The program and the index passed on both belong to loaded, so it must live until the bundle
    // is finished.
    ProgramAnalysis loaded = analyze_from_file(path, copybook_paths, callee_paths);
    return generate(loaded.program(), loaded.index, loaded.report, seed);
}

FixtureBundle ProgramFixtureGenerator::generate_with_scenarios_from_file(const std::string& path,
                                                                         const std::vector<std::string>& copybook_paths,
                                                                         const std::vector<std::string>& callee_paths,
                                                                         std::string_view mode,
                                                                         std::optional<std::int64_t> seed) const {
    ProgramAnalysis loaded = analyze_from_file(path, copybook_paths, callee_paths);
    return generate_with_scenarios(loaded.program(), loaded.index, loaded.report, mode, seed);
}

// Gathers the programs this one may call by name: first those contained in it, then those found as
// files. For a contained program the asts entry points into ast, for a file it points into the
// index stored beside it, so both owners must outlive its use.
CalleePrograms ProgramFixtureGenerator::_resolve_callees(const models::CobolProgram& ast,
                                                         const std::vector<std::string>& callee_paths) const {
    CalleePrograms out;
    for (const models::CobolProgram* contained : ast.contained_programs()) {
        // Upper-cased to match call_target_name, since both kinds of callee are looked up by the
        // same keys.
        std::string name = platform::upper(contained->program_name);
        if (name.empty()) continue;
        out.indexes[name] = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*contained));
        out.asts[name] = contained;
    }
    if (callee_paths.empty()) return out;

    // A set, so a program called from many places is searched for and parsed once.
    std::set<std::string> targets;
    for (const models::statements::CobolStatement* statement : *ast.get_all_statements()) {
        const auto* call = dynamic_cast<const models::statements::CallStatement*>(statement);
        // A dynamic CALL takes its target from a data item at run time, so its text names no
        // program to look for.
        if (!call || call->is_dynamic || !call->called_program || call->called_program->empty()) continue;
        targets.insert(call_target_name(*call->called_program));
    }
    for (const std::string& name : targets) {
        // A contained program takes precedence over a file of the same name.
        if (name.empty() || out.asts.contains(name)) continue;
        const std::optional<std::string> file = _find_callee_file(name, callee_paths);
        if (!file) continue;
        try {
            auto index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::from_file(*file));
            // The program pointer is read before the index is moved from. It stays valid
            // afterwards, because the move hands over the pointer and leaves the index object
            // where it is.
            out.asts[name] = index->ast();
            out.indexes[name] = std::move(index);
        } catch (const records::LayoutError&) {
            // Not a program, or one whose records cannot be laid out (past
            // the field cap): the inventory sees an unknown callee.
        }
    }
    return out;
}

std::optional<std::string> ProgramFixtureGenerator::_find_callee_file(std::string_view name,
                                                                      const std::vector<std::string>& callee_paths) {
    // The name comes from the program's text and is joined onto a directory below, so anything but
    // a plain file name ends the search.
    if (!plain_file_name(name)) return std::nullopt;
    const std::string as_passed(name);
    const std::string lower = platform::lower(name);
    // The name is tried as passed and in lower case. For CUSTUPD that means CUSTUPD and custupd; a
    // file named CustUpd is found only where the file system ignores case.
    const std::string_view candidates[] = {as_passed, lower};
    // The order sets the priority: an earlier directory beats a later one, then the name as passed
    // beats lower case, then the extensions count in their listed order.
    for (const std::string& directory : callee_paths) {
        std::error_code ec;
        const fs::path real_directory = fs::canonical(directory, ec);
        if (ec) continue;  // a directory that does not exist holds nothing
        for (std::string_view candidate : candidates) {
            for (std::string_view ending : kCalleeExtensions) {
                std::string path = (fs::path(directory) / (std::string(candidate) + std::string(ending))).string();
                if (!platform::is_regular_file(path)) continue;
                // Resolving the path follows symbolic links, so a link in the directory that leads
                // elsewhere is skipped and the search goes on.
                const fs::path real_path = fs::canonical(path, ec);
                if (ec || !lies_inside(real_path, real_directory)) continue;
                // Returns the path as built from the caller's directory; the resolved form served
                // only for the check.
                return path;
            }
        }
    }
    return std::nullopt;
}

}  // namespace trellan::generators
