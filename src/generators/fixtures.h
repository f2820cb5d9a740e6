// The program fixture generator: from a program's tree, its layout index
// and its boundary inventory, a bundle of layout-valid mocked values for
// every boundary, with call counts, stubs and constant-folded field values.
//
//     ProgramFixtureGenerator gen;
//     FixtureBundle bundle = gen.generate(*ast, index, report, 42);
//
// Each boundary of each scenario draws from a generator of its own, seeded
// from the bundle seed, the scenario's name and the boundary's category and
// key (_sub_seed), so adding or removing a boundary never changes another's
// values. Problems are collected as texts, never thrown.
//
// Statuses that report no data: a scenario status other than the success
// status ("0" for SQL, "00" otherwise) on a boundary that reports statuses
// gives that boundary no rows and a call count of 1; a failed OPEN of a file
// leaves that file's READ, WRITE, REWRITE, DELETE and START boundaries
// without rows and call counts; "12" on a CALL is its exception condition
// (the callee cannot be loaded): no row, "exception" true, count 1.
//
// A READ of several records draws each row from one record, row i from
// record i mod n: one record area, one record per row. A layout key already
// holding another field list is registered as "KEY#2", "KEY#3", ...
//
// The work of a scenario is linear in boundaries x rows x fields.
//
// From a file:
//
//     ProgramAnalysis loaded = gen.analyze_from_file("PROG.cbl", {"copy"}, {"callees"});
//     FixtureBundle bundle = gen.generate_with_scenarios(loaded.program(), loaded.index, loaded.report, "all", 42);
//
// (which is what generate_with_scenarios_from_file does). The callees of a
// program are its contained programs, then the files found in the callee
// directories for its static CALL targets. A target is looked up only when
// it is a plain name: never one that is absolute or holds a path separator,
// "..", or NUL; and a file found is used only when its real path lies inside
// the real path of the directory it was found in (a symbolic link leading
// out of the directory is ignored). A callee file that yields no program,
// or one whose records cannot be laid out, is left out without a word.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "analysis/constant_folder.h"
#include "generators/bundle.h"
#include "generators/scenarios.h"
#include "models/program.h"
#include "records/layout.h"
#include "records/layout_index.h"
#include "records/options.h"
#include "records/values.h"

namespace trellan::generators {

using analysis::Boundary;
using analysis::BoundaryRef;
using analysis::BoundaryReport;
using records::DataGeneratorOptions;
using records::FieldSpec;
using records::ProgramLayoutIndex;
using records::ValueFactory;

inline constexpr std::string_view kHappyPathScenario = "happy path";
inline constexpr std::string_view kHappyPathIntent = "layout-valid values for every boundary, no branch targeting";
inline constexpr std::array<std::string_view, 3> kScenarioModes = {"happy", "branches", "all"};
inline constexpr std::array<std::string_view, 5> kCalleeExtensions = {"", ".cbl", ".CBL", ".cob", ".COB"};

// The CRC-32 (zlib's) of "scenario|category|key" as UTF-8, exclusive-or'ed
// with all 64 bits of the bundle seed.
std::int64_t _sub_seed(std::int64_t bundle_seed, std::string_view scenario, std::string_view category,
                       std::string_view key);

// {"call_count", "CATEGORY:KEY", times, "derived from this scenario's own generated sequence length"}
Expectation _call_count_expectation(const BoundaryRef& ref, std::int64_t times);

// The three artifacts of one loaded program. The index owns the program
// tree; a program that parsed with errors has them in index.parse_errors,
// and the report then ends with one unresolved text that says so.
struct ProgramAnalysis {
    ProgramLayoutIndex index;
    BoundaryReport report;

    const models::CobolProgram& program() const { return *index.ast(); }
};

// The programs a program may call, keyed by upper-cased program name: the
// same keys in both maps, and each index built from the tree under its key.
// Contained programs' trees belong to the caller's program; a callee file's
// tree belongs to its index.
struct CalleePrograms {
    std::map<std::string, std::unique_ptr<ProgramLayoutIndex>> indexes;
    analysis::BoundaryInventoryAnalyzer::CalleeAsts asts;

    // The indexes as the boundary inventory takes them.
    analysis::BoundaryInventoryAnalyzer::CalleeIndexes index_pointers() const;
};

// What a builder returns for one boundary.
struct BuildResult {
    std::optional<BoundaryFixture> fixture;
    std::vector<Expectation> expectations;
    std::vector<std::string> unresolved;
};

class ProgramFixtureGenerator {
public:
    // No options: every option at its default.
    explicit ProgramFixtureGenerator(std::optional<DataGeneratorOptions> options = std::nullopt)
        : options(options ? std::move(*options) : DataGeneratorOptions()) {}

    const DataGeneratorOptions options;

    // The happy-path bundle. No seed: one drawn below 2^31 (the only draw made here).
    FixtureBundle generate(const models::CobolProgram& ast, ProgramLayoutIndex& index, const BoundaryReport& report,
                           std::optional<std::int64_t> seed = std::nullopt) const;

    // One scenario per scenario the planner makes of the program for `mode`
    // ("branches" or "all"), each covering every boundary; "happy" is
    // generate's bundle. Any other mode (the comparison is exact) throws
    // platform::ValueError before anything else is done. No seed: one drawn
    // below 2^31.
    FixtureBundle generate_with_scenarios(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                          const BoundaryReport& report, std::string_view mode = "happy",
                                          std::optional<std::int64_t> seed = std::nullopt) const;

    // Loads, indexes and inventories the program of the file at `path`,
    // expanding its COPY statements through `copybook_paths` (none: no
    // expansion; a missing or circular copybook is an error) and looking
    // for its static callees in `callee_paths` (none: contained programs
    // only). Throws ProgramLayoutError for a file that is missing or yields
    // no program, before any callee is looked at.
    ProgramAnalysis analyze_from_file(const std::string& path, const std::vector<std::string>& copybook_paths = {},
                                      const std::vector<std::string>& callee_paths = {}) const;
    // generate on what analyze_from_file loads.
    FixtureBundle generate_from_file(const std::string& path, const std::vector<std::string>& copybook_paths = {},
                                     const std::vector<std::string>& callee_paths = {},
                                     std::optional<std::int64_t> seed = std::nullopt) const;
    // generate_with_scenarios on what analyze_from_file loads: the mode is
    // checked only once the file is loaded.
    FixtureBundle generate_with_scenarios_from_file(const std::string& path,
                                                    const std::vector<std::string>& copybook_paths = {},
                                                    const std::vector<std::string>& callee_paths = {},
                                                    std::string_view mode = "happy",
                                                    std::optional<std::int64_t> seed = std::nullopt) const;

    // --- the steps, open for tests ---

    // The contained programs of `ast` (each indexed on its own tree), then,
    // with callee directories, the loadable files of its static CALL
    // targets, each target searched once and a contained program preferred.
    CalleePrograms _resolve_callees(const models::CobolProgram& ast,
                                    const std::vector<std::string>& callee_paths) const;
    // The first regular file, directory by directory, among NAME, NAME.cbl,
    // NAME.CBL, NAME.cob, NAME.COB and the same with the name in lower case;
    // none for a name that is not a plain file name, and for a file whose
    // real path is not inside its directory's.
    static std::optional<std::string> _find_callee_file(std::string_view name,
                                                        const std::vector<std::string>& callee_paths);


    BuildResult _build_fixture(const Boundary& boundary, ProgramLayoutIndex& index, std::int64_t bundle_seed,
                               LayoutTable& layouts, std::string_view scenario_name,
                               const PlannedScenario* override_ = nullptr) const;
    BuildResult _build_call_fixture(const Boundary& boundary, ProgramLayoutIndex& index, ValueFactory& factory,
                                    LayoutTable& layouts, const PlannedScenario* override_ = nullptr) const;

    // The fields of the names in order, each column once. With `dropped`,
    // one "CATEGORY KEY: column C of Q dropped (already taken by P)" per
    // field left out for its column.
    std::vector<FieldSpec> _fields_for_names(const std::vector<std::string>& names, ProgramLayoutIndex& index,
                                             const BoundaryRef* ref = nullptr,
                                             std::vector<std::string>* dropped = nullptr) const;
    // An elementary field; else a top-level record, flattened with the
    // generator's options; else the fields under a group; else nothing.
    std::vector<FieldSpec> _fields_for_name(std::string_view name, ProgramLayoutIndex& index) const;

    static std::int64_t _sequence_length(const Boundary& boundary, const PlannedScenario* override_,
                                         std::int64_t default_rows);
    // The witness of the field's qualified name, else one value of the factory.
    static std::string _value_for(const FieldSpec& layout_field, ValueFactory& factory, std::int64_t row,
                                  const PlannedScenario* override_);
    // Registers `fields` under `key` (the boundary's first record name, else
    // its key, when empty), or under "KEY#2", "KEY#3", ... when the key holds
    // another field list; the first registration of a key wins. Returns the
    // key the fields are found under.
    static std::string _register_layout(LayoutTable& layouts, const Boundary& boundary,
                                        const std::vector<FieldSpec>& fields, std::string_view key = {});

    static std::optional<std::string> _resolve_status_field(const Boundary& boundary, const ProgramLayoutIndex& index);
    static StatusMap _status_dict(const Boundary& boundary, const ProgramLayoutIndex& index,
                                  const PlannedScenario* override_ = nullptr);

    // The "field_equals" expectations of a scenario: the fold of the program
    // seeded with the cells of its one-row fixtures, in the folder's order.
    static std::vector<Expectation> _tier2_expectations(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                                        const Scenario& scenario);

    // The paragraph where the program starts, outside the declaratives; an
    // unnamed one is "PROCEDURE DIVISION" or its section's name.
    static std::optional<std::string> _entry_paragraph(const models::CobolProgram& ast);

private:
    // The folded expectations of the scenarios of one run. The fold
    // depends on the program and a scenario's seeds alone: scenarios whose
    // one-row fixtures agree (most do when files have many rows) share one
    // fold, and the others share what the fold works out from the program.
    class FoldCache {
    public:
        std::vector<Expectation> expectations(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                              const Scenario& scenario);

    private:
        std::unique_ptr<analysis::PreparedFold> prepared_;
        std::unordered_map<std::string, std::vector<Expectation>> folds_;
    };

    // One scenario over every boundary of the report, its builders' texts
    // appended to the bundle's unresolved list and its layouts registered
    // in the bundle's table, all drawn from the bundle's seed; folded
    // through `folds` when given.
    Scenario build_scenario(const models::CobolProgram& ast, ProgramLayoutIndex& index, const BoundaryReport& report,
                            FixtureBundle& bundle, std::string name, std::string intent,
                            const PlannedScenario* override_, FoldCache* folds = nullptr) const;
};

}  // namespace trellan::generators
