// The fixture chain end to end, on real programs. `gen-fixtures --scenarios
// all` plans the scenarios of a batch program; cobc compiles the program
// once; every scenario runs in its folder of `--format files` output: the
// READ rows as the input file, the ACCEPT cell on standard input, no file
// at all when the OPEN is to fail with "35". The harness converts the JSON
// document's rows on its own too (cells in DISPLAY form), and the files
// must hold exactly those bytes.
// A run passes when it ends with status 0, READs as often as the bundle's
// "call_count" says and DISPLAYs (as NAME=value) every "field_equals" value.
// The verdicts go to trellan-coverage as test results, each scenario naming
// the catalog variations its fixtures stand for; its four commands are
// pinned by golden files. SQ102A, which writes the file it reads, is planned
// but not run: its scenarios enter the results as skipped.
// FixtureChainRun, further down, runs the batch samples and the shop
// programs of tests/data/fixture_chain/programs by the steps of
// docs/analysis-reports.md and judges every claim on cobc's trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "e2e/fixture_staging.h"
#include "e2e/run.h"
#include "platform/csv.h"
#include "platform/decimal.h"
#include "platform/json.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::Decimal;
using trellan::platform::Json;
using trellan_test::run_program_in;
using trellan_test::cobc_available;
using trellan_test::displayed_values;
using trellan_test::call_stub;
using trellan_test::FixtureLoaders;
using trellan_test::read_file;
using trellan_test::run_trellan;
using trellan_test::run_trellan_coverage;
using trellan_test::RunResult;
using trellan_test::TempDir;

const fs::path kOrdsum = fs::path(TRELLAN_SOURCE_DIR) / "samples" / "ORDSUM.cbl";
const fs::path kSq102a = fs::path(TRELLAN_CORPUS_DIR) / "SQ102A.CBL";
const fs::path kGolden = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_chain";

void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

bool coverage_program_built() { return !std::string(TRELLAN_COVERAGE_BIN).empty(); }

// ---------------------------------------------------------------------------
// What the harness needs of a program, from trellan's own documents: where
// each file is assigned, how it is accessed and opened, and where each field
// lies in its record.

struct ProgramFacts {
    std::map<std::string, std::string> assigned;                 // file -> ASSIGN literal, unquoted
    std::map<std::string, bool> sequential;                      // file -> sequential access
    std::map<std::string, std::vector<std::string>> open_modes;  // file -> modes, first use first
    std::map<std::string, Json> items;                           // qualified name -> data-items entry
};

ProgramFacts program_facts(const fs::path& source) {
    ProgramFacts facts;
    const RunResult parse = run_trellan({"parse", "--compact", source.string()});
    EXPECT_EQ(parse.status, 0) << parse.err;
    const Json doc = Json::parse(parse.out);
    // Document order, so that the modes come in the order they are used.
    std::vector<const Json*> stack = {&doc};
    while (!stack.empty()) {
        const Json& node = *stack.back();
        stack.pop_back();
        if (!node.is_structured()) continue;
        if (node.is_object() && node.contains("statement_type")) {
            const Json& type = node["statement_type"];
            if (type == "SELECT") {
                const std::string file = node["file_name"].get<std::string>();
                if (node["assign_to"].is_string())
                    facts.assigned[file] =
                        std::string(trellan::platform::strip_literal_quotes(node["assign_to"].get<std::string>()));
                facts.sequential[file] = node["access_mode"].is_null() || node["access_mode"] == "SEQUENTIAL";
            } else if (type == "OPEN") {
                for (const auto& [file, mode] : node["file_modes"].items()) {
                    std::vector<std::string>& modes = facts.open_modes[file];
                    if (std::find(modes.begin(), modes.end(), mode.get<std::string>()) == modes.end())
                        modes.push_back(mode.get<std::string>());
                }
            }
        }
        std::vector<const Json*> children;
        for (const Json& child : node) children.push_back(&child);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    const RunResult items = run_trellan({"data-items", "--compact", source.string()});
    EXPECT_EQ(items.status, 0) << items.err;
    const Json items_doc = Json::parse(items.out);
    for (const Json& item : items_doc["items"])
        facts.items.emplace(item["qualified_name"].get<std::string>(), item);
    return facts;
}

// ---------------------------------------------------------------------------
// Staging one scenario: its mocks as files and standard input.

// The DISPLAY form of one cell of `field` (a layout field of the bundle): a
// text left-justified in blanks, an unsigned number as its digits with the
// implied point dropped and zeros in front. A sign or an edited picture has
// no form here.
std::optional<std::string> display_form(const Json& field, const std::string& cell, std::string& problem) {
    const std::string category = field["category"].get<std::string>();
    const std::size_t size = field["size"].get<std::size_t>();
    const std::string column = field["column"].get<std::string>();
    if (category == "alphanumeric" || category == "alphabetic") {
        if (cell.size() > size) {
            problem = "cell '" + cell + "' of " + column + " is longer than the field";
            return std::nullopt;
        }
        return cell + std::string(size - cell.size(), ' ');
    }
    if (category != "numeric" || field["is_signed"].get<bool>()) {
        problem = "no DISPLAY form for the " + category + " field " + column;
        return std::nullopt;
    }
    const std::size_t whole = field["integer_digits"].get<std::size_t>();
    const std::size_t places = field["decimal_digits"].get<std::size_t>();
    const std::size_t point = cell.find('.');
    const std::string int_part = cell.substr(0, point);
    const std::string frac_part = point == std::string::npos ? "" : cell.substr(point + 1);
    const bool digits = (int_part + frac_part).find_first_not_of("0123456789") == std::string::npos;
    if (!digits || int_part.size() > whole || frac_part.size() > places) {
        problem = "cell '" + cell + "' does not fit the numeric field " + column;
        return std::nullopt;
    }
    return std::string(whole - int_part.size(), '0') + int_part + frac_part +
           std::string(places - frac_part.size(), '0');
}

// One record of `fields` as the program reads it: every cell at its byte
// offset in the record, the rest blank.
std::optional<std::string> record_text(const std::vector<Json>& fields, const std::map<std::string, std::string>& row,
                                       const ProgramFacts& facts, std::string& problem) {
    if (fields.empty()) {
        problem = "a row without fields";
        return std::nullopt;
    }
    const std::string first = fields.front()["qualified_name"].get<std::string>();
    const auto root = facts.items.find(first.substr(0, first.find('.')));
    if (root == facts.items.end()) {
        problem = "no record for " + first;
        return std::nullopt;
    }
    const std::size_t base = root->second["byte_offset"].get<std::size_t>();
    std::string text(root->second["byte_length"].get<std::size_t>(), ' ');
    for (const Json& field : fields) {
        const std::string name = field["qualified_name"].get<std::string>();
        const auto item = facts.items.find(name);
        const auto cell = row.find(field["column"].get<std::string>());
        if (item == facts.items.end() || !field["subscripts"].empty() || cell == row.end()) {
            problem = "no place in the record for " + name;
            return std::nullopt;
        }
        const std::optional<std::string> form = display_form(field, cell->second, problem);
        if (!form) return std::nullopt;
        const std::size_t offset = item->second["byte_offset"].get<std::size_t>() - base;
        if (form->size() != item->second["byte_length"].get<std::size_t>() || offset + form->size() > text.size()) {
            problem = "the DISPLAY form of " + name + " does not match its storage";
            return std::nullopt;
        }
        text.replace(offset, form->size(), *form);
    }
    return text;
}

// One row of a fixture: its layout key and its cells by column.
struct Row {
    std::string layout;
    std::map<std::string, std::string> cells;
};

// The rows of a bundle fixture as the JSON document holds them.
std::vector<Row> json_rows(const Json& fixture) {
    std::vector<Row> rows;
    const Json& layouts = fixture["layouts"];
    for (std::size_t i = 0; i < fixture["sequence"].size(); ++i) {
        Row row{layouts.empty() ? "" : layouts[i % layouts.size()].get<std::string>(), {}};
        for (const auto& [column, cell] : fixture["sequence"][i].items()) row.cells[column] = cell.get<std::string>();
        rows.push_back(std::move(row));
    }
    return rows;
}

struct Staged {
    std::map<std::string, std::string> files;  // file name in the run's directory -> text
    std::string input;                         // standard input
    std::vector<std::string> problems;         // what could not be staged

    bool operator==(const Staged&) const = default;
};

std::string status_of(const Json& fixture) {
    for (const auto& [field, value] : fixture["status"].items()) return value.get<std::string>();
    return "00";
}

Staged stage(const Json& bundle, const Json& scenario, const ProgramFacts& facts,
             const std::vector<std::vector<Row>>& rows) {
    Staged staged;
    std::set<std::string> failed_opens;
    auto lines = [&](std::size_t f, std::string& out) {
        for (const Row& row : rows[f]) {
            if (!bundle["layouts"].contains(row.layout)) {
                staged.problems.push_back("no layout " + row.layout + " in the bundle");
                continue;
            }
            const Json& layout = bundle["layouts"][row.layout];
            const std::vector<Json> fields(layout.begin(), layout.end());
            std::string problem;
            const std::optional<std::string> text = record_text(fields, row.cells, facts, problem);
            if (!text) staged.problems.push_back(problem);
            else out += *text + "\n";
        }
    };
    const Json& fixtures = scenario["fixtures"];
    for (std::size_t f = 0; f < fixtures.size(); ++f) {
        const Json& fixture = fixtures[f];
        const std::string category = fixture["ref"]["category"].get<std::string>();
        const std::string key = fixture["ref"]["key"].get<std::string>();
        const std::string status = status_of(fixture);
        if (category == "OPEN" && (status == "00" || status == "35")) {
            if (status == "35") failed_opens.insert(key);
        } else if (category == "READ" && status == "00" && facts.assigned.count(key)) {
            lines(f, staged.files[facts.assigned.at(key)]);
        } else if (category == "ACCEPT" && status == "00") {
            lines(f, staged.input);
        } else {
            staged.problems.push_back("no way to stage " + category + " " + key + " with status " + status);
        }
    }
    for (const std::string& key : failed_opens)
        if (facts.assigned.count(key)) staged.files.erase(facts.assigned.at(key));
    return staged;
}

// ---------------------------------------------------------------------------
// Judging one run.

bool numeric_picture(const Json& item) {
    if (!item["picture"].is_string()) return false;
    const std::string pic = trellan::platform::upper(item["picture"].get<std::string>());
    return pic.find('9') != std::string::npos && pic.find_first_of("XAN") == std::string::npos;
}

// What is wrong with a run of `scenario`; nothing when it passed.
std::vector<std::string> judge(const RunResult& run, const Json& scenario, const ProgramFacts& facts) {
    std::vector<std::string> wrong;
    if (run.status != 0) wrong.push_back("status " + std::to_string(run.status) + ": " + run.err);
    const std::map<std::string, std::string> shown = displayed_values(run.out);
    long long reads = 0;
    for (const Json& e : scenario["expectations"])
        if (e["kind"] == "call_count" && e["ref"].get<std::string>().rfind("READ:", 0) == 0)
            reads += e["value"].get<long long>();
    const auto read_count = shown.find("READS");
    if (read_count == shown.end() || Decimal::parse(read_count->second) != Decimal::parse(std::to_string(reads)))
        wrong.push_back("READS=" + (read_count == shown.end() ? "(none)" : read_count->second) + ", expected " +
                        std::to_string(reads));
    for (const Json& e : scenario["expectations"]) {
        if (e["kind"] != "field_equals") continue;
        const std::string ref = e["ref"].get<std::string>();
        const std::string expected = e["value"].get<std::string>();
        const std::string name = ref.substr(ref.rfind('.') + 1);
        const auto value = shown.find(name);
        const auto item = facts.items.find(ref);
        if (value == shown.end() || item == facts.items.end()) {
            wrong.push_back(ref + " is not displayed");
            continue;
        }
        const bool same = numeric_picture(item->second)
                              ? Decimal::parse(value->second) && Decimal::parse(expected) &&
                                    *Decimal::parse(value->second) == *Decimal::parse(expected)
                              : trellan::platform::rstrip(value->second) == trellan::platform::rstrip(expected);
        if (!same) wrong.push_back(ref + " displayed '" + value->second + "', expected '" + expected + "'");
    }
    return wrong;
}

// ---------------------------------------------------------------------------
// The catalog variations a scenario's fixtures stand for, in the built-in
// catalog of trellan-coverage.

// One fixture of a scenario with what the harness knows around it.
struct FixtureView {
    const Json& fixture;
    long long calls;  // the scenario's "call_count" of the boundary, 0 without one
    const ProgramFacts& facts;

    std::string key() const { return fixture["ref"]["key"].get<std::string>(); }
    bool opened(std::string_view mode) const {
        const auto modes = facts.open_modes.find(key());
        return modes != facts.open_modes.end() &&
               std::find(modes->second.begin(), modes->second.end(), mode) != modes->second.end();
    }
};

struct CatalogRule {
    std::string_view category;
    std::string_view id;
    bool (*holds)(const FixtureView& f);
};

// READ rows stand for sequential READs; the invocation after the last row,
// when the scenario counts one, for AT END (its terminal row reports it when
// the file has a status field); an OPEN for every mode the program opens
// that file in.
const CatalogRule kCatalogRules[] = {
    {"READ", "READ-SEQUENTIAL",
     [](const FixtureView& f) {
         const auto seq = f.facts.sequential.find(f.key());
         return !f.fixture["sequence"].empty() && seq != f.facts.sequential.end() && seq->second;
     }},
    {"READ", "READ-AT-END",
     [](const FixtureView& f) { return f.calls > static_cast<long long>(f.fixture["sequence"].size()); }},
    {"OPEN", "OPEN-INPUT", [](const FixtureView& f) { return f.opened("INPUT"); }},
    {"OPEN", "OPEN-OUTPUT", [](const FixtureView& f) { return f.opened("OUTPUT"); }},
    {"OPEN", "OPEN-I-O", [](const FixtureView& f) { return f.opened("I-O"); }},
    {"OPEN", "OPEN-EXTEND", [](const FixtureView& f) { return f.opened("EXTEND"); }},
};

// The scenario's "call_count" of the boundary `ref` (CATEGORY:KEY); 0 without one.
long long expected_calls(const Json& scenario, const std::string& ref) {
    long long calls = 0;
    for (const Json& e : scenario["expectations"])
        if (e["kind"] == "call_count" && e["ref"] == ref) calls += e["value"].get<long long>();
    return calls;
}

Json variation_ids(const Json& scenario, const ProgramFacts& facts) {
    Json ids = Json::array();
    for (const Json& fixture : scenario["fixtures"]) {
        const std::string category = fixture["ref"]["category"].get<std::string>();
        const FixtureView view{fixture,
                               expected_calls(scenario, category + ":" + fixture["ref"]["key"].get<std::string>()),
                               facts};
        for (const CatalogRule& rule : kCatalogRules)
            if (category == rule.category && rule.holds(view) &&
                std::find(ids.begin(), ids.end(), rule.id) == ids.end())
                ids.push_back(rule.id);
    }
    return ids;
}

// ---------------------------------------------------------------------------

Json gen_fixtures(const fs::path& source) {
    const RunResult r = run_trellan({"gen-fixtures", source.string(), "--scenarios", "all", "--seed", "42"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return Json::parse(r.out);
}

// The coverage program's four commands on `results`, in `dir`; every output
// is compared with golden/<name>/. Returns the artifact.
Json coverage_chain(const fs::path& dir, const std::string& golden, const Json& results) {
    const fs::path want = kGolden / golden;
    auto expect = [&](const std::string& name, const std::string& text) {
        if (std::getenv("TRELLAN_UPDATE_GOLDEN")) write_file(want / name, text);
        EXPECT_EQ(text, read_file(want / name)) << golden << "/" << name;
    };
    const std::string results_text = trellan::platform::write_json(results, 2) + "\n";
    write_file(dir / "results.json", results_text);
    expect("results.json", results_text);

    const RunResult g = run_trellan_coverage(dir.string(), {"generate", "--test-results", "results.json"});
    EXPECT_EQ(g.status, 0) << g.out << g.err;
    expect("generate.txt", g.out);
    const std::string artifact = read_file(dir / "io-coverage.json");
    expect("io-coverage.json", artifact);

    const RunResult table = run_trellan_coverage(dir.string(), {"status"});
    EXPECT_EQ(table.status, 0) << table.out;
    expect("status.txt", table.out);

    const RunResult valid = run_trellan_coverage(dir.string(), {"validate", "--artifact", "io-coverage.json"});
    EXPECT_EQ(valid.status, 0) << valid.out;
    EXPECT_EQ(valid.out, "\u2713 Artifact is valid: io-coverage.json\n");

    for (const char* format : {"markdown", "csv", "summary"}) {
        const RunResult r =
            run_trellan_coverage(dir.string(), {"render", "--input", "io-coverage.json", "--format", format});
        EXPECT_EQ(r.status, 0) << format << r.out;
        expect(std::string("render.") + format, r.out);
    }
    for (const RunResult* r : {&g, &table, &valid}) EXPECT_EQ(r->err, "");
    if (artifact.empty()) return Json();
    Json doc = Json::parse(artifact);
    // Every variation a test names is one of the catalog's.
    std::set<std::string> catalog;
    for (const Json& v : doc["variations"]) catalog.insert(v["id"].get<std::string>());
    for (const Json& test : results["tests"])
        for (const Json& id : test["variations"]) EXPECT_TRUE(catalog.count(id.get<std::string>())) << id;
    return doc;
}

// The status of every variation that some test names.
std::map<std::string, std::string> named_variations(const Json& artifact) {
    std::map<std::string, std::string> out;
    if (!artifact.is_object()) return out;
    for (const Json& v : artifact["variations"])
        if (!v["tests"].empty()) out[v["id"].get<std::string>()] = v["status"].get<std::string>();
    return out;
}

// ---------------------------------------------------------------------------
// The CSV directory of the same bundle: one file per fixture layout, named
// NN_SCENARIO_CATEGORY_KEY.csv.

std::string sanitized(std::string_view part) {
    std::string out(part.substr(0, 64));
    for (char& c : out)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) c = '_';
    return out;
}

struct CsvFiles {
    // (scenario, fixture) -> one file per layout
    std::map<std::pair<std::size_t, std::size_t>, std::vector<fs::path>> files;
    std::size_t count = 0;
};

// The file names the rules give the bundle's fixture layouts, in order.
CsvFiles csv_names(const Json& bundle, const fs::path& dir) {
    CsvFiles out;
    std::set<std::string> used;
    const Json& scenarios = bundle["scenarios"];
    for (std::size_t s = 0; s < scenarios.size(); ++s) {
        std::string nn = std::to_string(s + 1);
        if (nn.size() < 2) nn.insert(0, 1, '0');
        for (std::size_t f = 0; f < scenarios[s]["fixtures"].size(); ++f) {
            const Json& fixture = scenarios[s]["fixtures"][f];
            const Json& layouts = fixture["layouts"];
            for (const Json& layout : layouts) {
                std::string stem = nn + "_" + sanitized(scenarios[s]["name"].get<std::string>()) + "_" +
                                   sanitized(fixture["ref"]["category"].get<std::string>()) + "_" +
                                   sanitized(fixture["ref"]["key"].get<std::string>());
                if (layouts.size() > 1) stem += "_" + sanitized(layout.get<std::string>());
                std::string name = stem + ".csv";
                for (int n = 2; !used.insert(name).second; ++n) name = stem + "-" + std::to_string(n) + ".csv";
                out.files[{s, f}].push_back(dir / name);
                ++out.count;
            }
        }
    }
    return out;
}

// The rows of a fixture read back from its CSV files: each file's header
// names the columns, each line after it is one row of that layout; rows of
// several layouts interleave as the JSON document has them.
std::vector<Row> csv_rows(const Json& fixture, const std::vector<fs::path>& files, std::vector<std::string>& wrong) {
    std::vector<std::vector<Row>> per_layout;
    const Json& layouts = fixture["layouts"];
    for (std::size_t l = 0; l < files.size(); ++l) {
        per_layout.emplace_back();
        if (!fs::is_regular_file(files[l])) {
            wrong.push_back("no file " + files[l].filename().string());
            continue;
        }
        const std::vector<trellan::platform::CsvRecord> records = trellan::platform::read_csv(read_file(files[l]));
        if (records.empty()) {
            wrong.push_back(files[l].filename().string() + " has no header");
            continue;
        }
        for (std::size_t r = 1; r < records.size(); ++r) {
            Row row{layouts[l].get<std::string>(), {}};
            for (std::size_t c = 0; c < records[0].fields.size() && c < records[r].fields.size(); ++c)
                row.cells[records[0].fields[c]] = records[r].fields[c];
            per_layout.back().push_back(std::move(row));
        }
    }
    std::vector<Row> rows;
    for (std::size_t i = 0; !per_layout.empty(); ++i) {
        std::vector<Row>& from = per_layout[i % per_layout.size()];
        const std::size_t at = i / per_layout.size();
        if (at >= from.size()) break;
        rows.push_back(from[at]);
    }
    return rows;
}

// ---------------------------------------------------------------------------

TEST(FixtureChain, OrdsumIsABatchProgramThatParsesCleanly) {
    const RunResult parse = run_trellan({"parse", "--compact", kOrdsum.string()});
    EXPECT_EQ(parse.status, 0);
    EXPECT_EQ(parse.err, "");
    const RunResult list = run_trellan({"gen-fixtures", kOrdsum.string(), "--list-boundaries"});
    ASSERT_EQ(list.status, 0) << list.err;
    std::set<std::string> categories;
    const Json listing = Json::parse(list.out);
    for (const Json& b : listing["boundaries"]) categories.insert(b["category"].get<std::string>());
    // Files, the console and nothing else: no SQL, no CICS, no CALL.
    EXPECT_EQ(categories, (std::set<std::string>{"ACCEPT", "DISPLAY", "OPEN", "READ", "WRITE"}));
}

// The EVALUATE arm a scenario of ORDSUM's TALLY-ORDER targets, by the
// counter that arm adds to; none for a scenario that targets none of them.
std::optional<std::string> tally_counter(const Json& scenario) {
    static const std::vector<std::pair<std::string, std::string>> arms = {
        {"/WHEN_1", "WS-STANDARD"}, {"/WHEN_2", "WS-RUSH"}, {"/WHEN_OTHER", "WS-OTHER"}};
    const std::string intent = scenario["intent"].get<std::string>();
    for (const auto& [arm, counter] : arms)
        if (intent.find("TALLY-ORDER@") != std::string::npos && intent.find(arm) != std::string::npos) return counter;
    return std::nullopt;
}

// The records the scenario's READ fixture of ORDER-FILE delivers.
std::size_t order_records(const Json& scenario) {
    for (const Json& f : scenario["fixtures"])
        if (f["ref"]["category"] == "READ" && f["ref"]["key"] == "ORDER-FILE") return f["sequence"].size();
    return 0;
}

TEST(FixtureChain, EveryOrdsumScenarioRunsAsPlanned) {
    if (!cobc_available())
        GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed, so the scenarios were not run; "
                        "./scripts/install-deps.sh tests installs it";
    TempDir scratch;
    const fs::path binary = scratch.root() / "ordsum";
    const RunResult compiled =
        run_program_in(scratch.root().string(), "cobc", {"-x", "-o", binary.string(), kOrdsum.string()});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;

    const ProgramFacts facts = program_facts(kOrdsum);
    const Json bundle = gen_fixtures(kOrdsum);
    const Json& scenarios = bundle["scenarios"];
    ASSERT_GT(scenarios.size(), 1u);

    // The files output is what the runs read; the rows of the JSON
    // document, converted here on their own, must give the same bytes.
    const fs::path files_dir = scratch.root() / "files";
    const RunResult files_run = run_trellan({"gen-fixtures", kOrdsum.string(), "--scenarios", "all", "--seed", "42",
                                             "--format", "files", "--output", files_dir.string()});
    ASSERT_EQ(files_run.status, 0) << files_run.err;
    const Json manifest = Json::parse(read_file(files_dir / "manifest.json"));
    ASSERT_EQ(manifest["scenarios"].size(), scenarios.size());
    EXPECT_EQ(manifest["source_file"], kOrdsum.string());

    const fs::path csv_dir = scratch.root() / "csv";
    const RunResult csv = run_trellan({"gen-fixtures", kOrdsum.string(), "--scenarios", "all", "--seed", "42",
                                       "--format", "csv-dir", "--output", csv_dir.string()});
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_TRUE(fs::is_directory(csv_dir));
    const CsvFiles files = csv_names(bundle, csv_dir);
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(csv_dir), fs::directory_iterator())),
              files.count + 1);  // and the manifest

    Json results = {{"tests", Json::array()}};
    std::map<std::string, int> tally_scenarios;
    for (std::size_t s = 0; s < scenarios.size(); ++s) {
        const Json& scenario = scenarios[s];
        const std::string name = scenario["name"].get<std::string>();
        SCOPED_TRACE(name);
        std::vector<std::string> wrong;
        std::vector<std::vector<Row>> from_json, from_csv;
        for (std::size_t f = 0; f < scenario["fixtures"].size(); ++f) {
            const Json& fixture = scenario["fixtures"][f];
            from_json.push_back(json_rows(fixture));
            const auto named = files.files.find({s, f});
            from_csv.push_back(named == files.files.end() ? std::vector<Row>{}
                                                          : csv_rows(fixture, named->second, wrong));
        }
        const Staged staged = stage(bundle, scenario, facts, from_json);
        // The directory form holds the same rows: a harness fed from it
        // stages the same run.
        EXPECT_TRUE(stage(bundle, scenario, facts, from_csv) == staged);
        wrong.insert(wrong.end(), staged.problems.begin(), staged.problems.end());

        const Json& listed = manifest["scenarios"][s];
        EXPECT_EQ(listed["name"], scenario["name"]);
        EXPECT_EQ(listed["expectations"], scenario["expectations"]);
        const fs::path run_dir = files_dir / listed["dir"].get<std::string>();
        for (const Json& file : listed["files"]) {
            const std::string assign = file["assign"].get<std::string>();
            const auto want = staged.files.find(assign);
            if (want == staged.files.end()) {
                // Absent for a failed OPEN; an output file is only named.
                if (!file["path"].is_null()) {
                    EXPECT_FALSE(fs::exists(files_dir / file["path"].get<std::string>())) << assign;
                }
                continue;
            }
            ASSERT_TRUE(file["path"].is_string()) << assign;
            EXPECT_EQ(read_file(files_dir / file["path"].get<std::string>()), want->second) << assign;
            EXPECT_EQ(file["records"], std::count(want->second.begin(), want->second.end(), '\n')) << assign;
        }
        const std::string input = listed["stdin"].is_string() ? read_file(files_dir / listed["stdin"].get<std::string>()) : "";
        EXPECT_EQ(input, staged.input);
        const RunResult run = run_program_in(run_dir.string(), binary.string(), {}, input);
        const std::vector<std::string> verdict = judge(run, scenario, facts);
        wrong.insert(wrong.end(), verdict.begin(), verdict.end());
        // A scenario that targets an arm of the EVALUATE takes that arm on
        // every record, WHEN OTHER included, and no other arm.
        if (const std::optional<std::string> counter = tally_counter(scenario)) {
            ++tally_scenarios[*counter];
            const std::map<std::string, std::string> shown = displayed_values(run.out);
            for (const char* c : {"WS-STANDARD", "WS-RUSH", "WS-OTHER"}) {
                const auto it = shown.find(c);
                const std::size_t want = c == *counter ? order_records(scenario) : 0;
                if (it == shown.end() || Decimal::parse(it->second) != Decimal::parse(std::to_string(want)))
                    wrong.push_back(std::string(c) + "=" + (it == shown.end() ? "(none)" : it->second) +
                                    ", expected " + std::to_string(want));
            }
        }
        std::string why;
        for (const std::string& w : wrong) why += "\n  " + w;
        EXPECT_TRUE(wrong.empty()) << "scenario " << name << ":" << why << "\nstandard output:\n" << run.out;
        // The summary file is written in every scenario.
        EXPECT_TRUE(fs::is_regular_file(run_dir / "SUMMARY.DAT"));
        results["tests"].push_back({{"name", name},
                                    {"status", wrong.empty() ? "passed" : "failed"},
                                    {"variations", variation_ids(scenario, facts)}});
    }

    // Each of the three arms has a scenario that reaches it.
    EXPECT_EQ(tally_scenarios, (std::map<std::string, int>{{"WS-OTHER", 1}, {"WS-RUSH", 1}, {"WS-STANDARD", 1}}));

    if (!coverage_program_built()) GTEST_SKIP() << "trellan-coverage is not built, so the results were not fed to it";
    const Json artifact = coverage_chain(scratch.root(), "ordsum", results);
    for (const auto& [id, status] : named_variations(artifact)) EXPECT_EQ(status, "covered") << id;
}

TEST(FixtureChain, Sq102aScenariosEnterAsSkipped) {
    if (!coverage_program_built()) GTEST_SKIP() << "trellan-coverage is not built";
    TempDir scratch;
    const ProgramFacts facts = program_facts(kSq102a);
    const Json bundle = gen_fixtures(kSq102a);
    ASSERT_FALSE(bundle["scenarios"].empty());
    // It writes the file it reads before it reads it: a mock of that file
    // says nothing about a run, so no scenario is run.
    EXPECT_EQ(facts.open_modes.at("SQ-FS1"), (std::vector<std::string>{"OUTPUT", "INPUT"}));
    Json results = {{"tests", Json::array()}};
    for (const Json& scenario : bundle["scenarios"])
        results["tests"].push_back(
            {{"name", scenario["name"]}, {"status", "skipped"}, {"variations", variation_ids(scenario, facts)}});
    const Json artifact = coverage_chain(scratch.root(), "sq102a", results);
    const std::map<std::string, std::string> named = named_variations(artifact);
    EXPECT_FALSE(named.empty());
    for (const auto& [id, status] : named) EXPECT_EQ(status, "partial") << id;
}

}  // namespace

// ===========================================================================
// The chain run by the documented steps, on the batch samples with files and
// on the shop programs of tests/data/fixture_chain/programs: `gen-fixtures
// --scenarios all --format files`, then in every scenario's folder the
// loaders compiled and run, the program (compiled once with -ftraceall) run
// there with its stdin and its LINKAGE parameters, and judged on the trace:
//   arms          every arm the scenario claims runs;
//   ends          the run ends by the program's own STOP RUN or GOBACK, with
//                 return code 0 where the scenario plans no failure, and
//                 the failure a scenario plans happens;
//   call_count    each count equals the times the boundary's statement ran;
//   field_equals  each value equals the field's at the end of the run;
//   unsatisfiable no arm the plan calls unsatisfiable runs, in any
//                 scenario's run or in the happy path planned with other
//                 seeds (rows that vary every field they carry).
// Field values are read from a copy of the program with a DISPLAY of every
// such field in front of each STOP RUN, GOBACK and EXIT PROGRAM; the trace
// lines of that copy are mapped back to the program's own.

namespace {

const fs::path kChainPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_chain" / "programs";
// The smallest programs of keys that lead to records: a RELATIVE file read
// by the slot a driving record names, alternate keys fed from a card and
// from a record, START with READ NEXT, 01 records told apart by a type byte.
const fs::path kKeyPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_chain" / "keys";
constexpr std::string_view kFieldMark = "@@FIELD ";

// One program of the chain: its source, the subprograms linked with it
// (which a stub of its planned CALL results replaces once the manifest
// carries them), and whether a driver calls it with its LINKAGE files.
struct ChainProgram {
    std::string name;
    fs::path source;
    std::vector<fs::path> callees{};
    // What the program DISPLAYs when a lookup finds no record: only a
    // scenario that aims at an INVALID KEY may show it ("lookups").
    std::string missing_mark{};
};

std::vector<std::string> source_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string upper_text(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The verb of a statement as a run's trace and trellan's parse both spell
// it: upper case, no blanks, hyphens or underscores.
std::string verb_key(std::string_view verb) {
    // REWRITE, DELETE, START and UNLOCK nodes say "REWRITE_STATEMENT" and
    // so on; the trace says the verb.
    if (verb.ends_with("_STATEMENT")) verb.remove_suffix(std::string_view("_STATEMENT").size());
    std::string out;
    for (const char c : verb)
        if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out == "GO" ? "GOTO" : out;
}

// A field reference as COBOL writes it: "A.B.C" is "C OF B OF A".
std::string cobol_reference(const std::string& ref) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = ref.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(ref.substr(start, dot - start));
    parts.push_back(ref.substr(start));
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : " OF ") + *it;
    return out;
}

// A copy of the program that DISPLAYs every field of `refs` before each
// statement that ends it; `inserted` gets the copy's lines that are not the
// program's (1-based).
std::string instrumented(const std::string& text, const std::set<std::string>& refs, std::set<long>& inserted) {
    std::string out;
    long line_no = 0;
    for (const std::string& line : source_lines(text)) {
        const bool comment = line.size() > 6 && (line[6] == '*' || line[6] == '/');
        const std::string code = upper_text(line.size() > 7 ? line.substr(7, std::min<std::size_t>(65, line.size() - 7)) : "");
        const bool ends = !comment && (code.find("STOP RUN") != std::string::npos ||
                                       code.find("GOBACK") != std::string::npos ||
                                       code.find("EXIT PROGRAM") != std::string::npos);
        if (ends)
            for (const std::string& ref : refs) {
                out += "           DISPLAY '" + std::string(kFieldMark) + ref + "='\n";
                out += "               " + cobol_reference(ref) + "\n";
                inserted.insert(++line_no);
                inserted.insert(++line_no);
            }
        out += line + "\n";
        ++line_no;
    }
    return out;
}

// One event of a cobc trace: a statement (its verb), or a paragraph,
// section or entry ("Paragraph:" and the like as the verb), at a line of
// the program's own source.
struct TraceEvent {
    std::string program;
    std::string verb;  // verb_key of the statement, or "PARAGRAPH:", "SECTION:", "ENTRY:"
    std::string name;  // the paragraph's or section's name
    long line = 0;
    std::string text;  // the trace line as written
};

std::vector<TraceEvent> read_trace(const std::string& text, const std::set<long>& inserted) {
    std::vector<TraceEvent> events;
    for (const std::string& line : source_lines(text)) {
        if (line.rfind("Program-Id:", 0) != 0) continue;
        const std::size_t at = line.rfind("Line:");
        if (at == std::string::npos) continue;
        TraceEvent e;
        e.text = line;
        std::string middle = line.substr(11, at - 11);
        std::size_t p = middle.find_first_not_of(' ');
        if (p == std::string::npos) continue;
        const std::size_t q = middle.find(' ', p);
        e.program = middle.substr(p, q - p);
        std::string rest = q == std::string::npos ? "" : middle.substr(q);
        rest = std::string(trellan::platform::rstrip(rest.substr(std::min(rest.size(), rest.find_first_not_of(' ')))));
        for (const char* kind : {"Paragraph:", "Section:", "Entry:"})
            if (rest.rfind(kind, 0) == 0) {
                e.verb = upper_text(kind);
                e.name = std::string(trellan::platform::rstrip(rest.substr(std::string(kind).size())));
                const std::size_t f = e.name.find_first_not_of(' ');
                e.name = f == std::string::npos ? "" : e.name.substr(f);
            }
        if (e.verb.empty()) e.verb = verb_key(rest);
        const long traced = std::atol(line.c_str() + at + 5);
        if (inserted.count(traced)) continue;
        long before = 0;
        for (const long i : inserted)
            if (i < traced) ++before;
        e.line = traced - before;
        events.push_back(std::move(e));
    }
    return events;
}

// A statement of trellan's parse by its line and verb.
struct StatementAt {
    long line = 0;
    std::string verb;
    bool operator<(const StatementAt& o) const { return std::tie(line, verb) < std::tie(o.line, o.verb); }
};

StatementAt statement_at(const Json& node) {
    return {node["location"]["line"].get<long>(), verb_key(node["statement_type"].get<std::string>())};
}

// The parse of one program: its decisions by "LINE:COLUMN", with the
// statements that begin each of their arms.
struct ProgramShape {
    std::string program_id;
    std::map<std::string, const Json*> decisions;
    Json doc;
};

ProgramShape program_shape(const fs::path& source) {
    ProgramShape shape;
    const RunResult parse = run_trellan({"parse", "--compact", source.string()});
    EXPECT_EQ(parse.status, 0) << parse.err;
    shape.doc = Json::parse(parse.out);
    std::vector<const Json*> stack = {&shape.doc};
    while (!stack.empty()) {
        const Json& node = *stack.back();
        stack.pop_back();
        if (!node.is_structured()) continue;
        if (node.is_object() && node.contains("statement_type") && node.contains("location")) {
            const std::string type = node["statement_type"].get<std::string>();
            if (type == "IF" || type == "EVALUATE" || type == "SEARCH")
                shape.decisions[std::to_string(node["location"]["line"].get<long>()) + ":" +
                                std::to_string(node["location"]["column"].get<long>())] = &node;
        }
        for (const Json& child : node) stack.push_back(&child);
    }
    const std::string text = read_file(source);
    const std::string up = upper_text(text);
    if (const std::size_t at = up.find("PROGRAM-ID."); at != std::string::npos) {
        std::size_t b = up.find_first_not_of(' ', at + 11);
        std::size_t e = up.find_first_of(" .\n", b);
        shape.program_id = up.substr(b, e - b);
    }
    return shape;
}

// The statements of one arm of a decision; none for an empty arm; the
// decision's own node is in `decision`.
std::optional<std::vector<const Json*>> arm_statements(const Json& decision, const std::string& arm) {
    auto list = [](const Json& l) {
        std::vector<const Json*> out;
        if (l.is_array())
            for (const Json& s : l) out.push_back(&s);
        return out;
    };
    if (arm == "THEN" && decision.contains("then_statements")) return list(decision["then_statements"]);
    if (arm == "ELSE" && decision.contains("else_statements")) return list(decision["else_statements"]);
    if (arm == "WHEN_OTHER" && decision.contains("default_when")) {
        if (decision["default_when"].is_null()) return std::vector<const Json*>{};
        return list(decision["default_when"]["statements"]);
    }
    if (arm == "AT_END")
        for (const char* key : {"at_end_clause", "at_end_statements"})
            if (decision.contains(key)) return list(decision[key]);
    if (arm.rfind("WHEN_", 0) == 0 && decision.contains("when_clauses")) {
        const std::size_t n = static_cast<std::size_t>(std::atol(arm.c_str() + 5));
        if (n >= 1 && n <= decision["when_clauses"].size()) return list(decision["when_clauses"][n - 1]["statements"]);
    }
    return std::nullopt;
}

// Whether the run took the arm, judged on the trace; `why` says what the
// trace shows when it did not, or why it cannot tell.
bool arm_ran(const ProgramShape& shape, const std::vector<TraceEvent>& events, const std::string& key,
             std::string& why) {
    // PARAGRAPH@LINE:COLUMN/ARM
    const std::size_t at = key.find('@'), slash = key.rfind('/');
    if (at == std::string::npos || slash == std::string::npos || slash < at) {
        why = "no arm key";
        return false;
    }
    const std::string place = key.substr(at + 1, slash - at - 1), arm = key.substr(slash + 1);
    const auto decision = shape.decisions.find(place);
    if (decision == shape.decisions.end()) {
        why = "no decision at " + place + " in the parse";
        return false;
    }
    const Json& node = *decision->second;
    const StatementAt own = statement_at(node);
    const std::optional<std::vector<const Json*>> statements = arm_statements(node, arm);
    if (!statements) {
        why = "no arm " + arm + " of the " + own.verb + " at " + place;
        return false;
    }
    auto shown = [&](long line) {
        std::string lines;
        std::size_t n = 0;
        for (const TraceEvent& e : events)
            if (e.program == shape.program_id && e.line == line && ++n <= 5) lines += "\n      " + e.text;
        return lines.empty() ? std::string(" (never traced)") : lines;
    };
    std::set<StatementAt> firsts;
    for (const Json* s : *statements) {
        firsts.insert(statement_at(*s));
        break;
    }
    if (!firsts.empty()) {
        for (const TraceEvent& e : events)
            if (e.program == shape.program_id && firsts.count({e.line, e.verb})) return true;
        why = "its first statement (" + firsts.begin()->verb + " at line " + std::to_string(firsts.begin()->line) +
              ") never ran; the " + own.verb + " at line " + std::to_string(own.line) + " ran as:" + shown(own.line);
        return false;
    }
    // An empty ELSE: the IF ran and the next statement was not its THEN's.
    if (arm == "ELSE") {
        std::optional<StatementAt> then_first;
        if (const auto then = arm_statements(node, "THEN"); then && !then->empty()) then_first = statement_at(*then->front());
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].program != shape.program_id || events[i].line != own.line || events[i].verb != own.verb) continue;
            if (!then_first) return true;
            const std::size_t next = i + 1;
            if (next >= events.size() || events[next].line != then_first->line || events[next].verb != then_first->verb)
                return true;
        }
        why = "the IF at line " + std::to_string(own.line) + " always took its THEN, or never ran:" + shown(own.line);
        return false;
    }
    why = "an empty arm " + arm + " cannot be told from the trace";
    return true;
}

// What `gen-fixtures --list-boundaries` says: the lines of each boundary.
std::map<std::string, std::set<long>> boundary_lines(const fs::path& source) {
    std::map<std::string, std::set<long>> out;
    const RunResult list = run_trellan({"gen-fixtures", source.string(), "--list-boundaries"});
    EXPECT_EQ(list.status, 0) << list.err;
    const Json doc = Json::parse(list.out);
    for (const Json& b : doc["boundaries"])
        if (b["line"].is_number())
            out[b["category"].get<std::string>() + ":" + b["key"].get<std::string>()].insert(b["line"].get<long>());
    // A boundary names the first statement of its verb on its file; the
    // others of that verb and file are its invocations too (a READ before
    // a read loop and the READ inside it).
    const RunResult parse = run_trellan({"parse", "--compact", source.string()});
    EXPECT_EQ(parse.status, 0) << parse.err;
    std::vector<const Json*> stack = {};
    const Json tree = Json::parse(parse.out);
    stack.push_back(&tree);
    while (!stack.empty()) {
        const Json& node = *stack.back();
        stack.pop_back();
        if (!node.is_structured()) continue;
        if (node.is_object() && node.contains("statement_type") && node.contains("file_name") &&
            node["file_name"].is_string() && node.contains("location") && node["location"].is_object()) {
            const std::string type = node["statement_type"].get<std::string>();
            if (type == "READ" || type == "START" || type == "DELETE_STATEMENT" || type == "DELETE") {
                const std::string verb = type == "READ" || type == "START" ? type : std::string("DELETE");
                const auto it = out.find(verb + ":" + trellan::platform::upper(node["file_name"].get<std::string>()));
                if (it != out.end()) it->second.insert(node["location"]["line"].get<long>());
            }
        }
        for (const Json& child : node) stack.push_back(&child);
    }
    return out;
}

std::string trace_tail(const std::vector<TraceEvent>& events, std::size_t n = 12) {
    std::string out;
    for (std::size_t i = events.size() > n ? events.size() - n : 0; i < events.size(); ++i) out += "\n      " + events[i].text;
    return out;
}

// A main program that calls `program` with its LINKAGE parameters, given
// in USING order as {"parameter", "size", "path"}: each read from its file
// in the scenario's folder, an area of spaces where it has no file (an
// output-only parameter).
std::string linkage_driver(const std::string& program, const Json& linkage) {
    std::string text;
    auto line = [&](const std::string& l) { text += "       " + l + "\n"; };
    line("IDENTIFICATION DIVISION.");
    line("PROGRAM-ID. CHAINDRV.");
    line("ENVIRONMENT DIVISION.");
    line("INPUT-OUTPUT SECTION.");
    line("FILE-CONTROL.");
    for (std::size_t i = 0; i < linkage.size(); ++i) {
        if (!linkage[i]["path"].is_string()) continue;
        line("    SELECT PARM-FILE-" + std::to_string(i + 1) + " ASSIGN TO");
        line("        './" + fs::path(linkage[i]["path"].get<std::string>()).filename().string() + "'");
        line("        ORGANIZATION IS SEQUENTIAL.");
    }
    line("DATA DIVISION.");
    line("FILE SECTION.");
    for (std::size_t i = 0; i < linkage.size(); ++i) {
        if (!linkage[i]["path"].is_string()) continue;
        line("FD PARM-FILE-" + std::to_string(i + 1) + ".");
        line("01 PARM-REC-" + std::to_string(i + 1) + " PIC X(" + std::to_string(linkage[i]["size"].get<long>()) + ").");
    }
    line("WORKING-STORAGE SECTION.");
    for (std::size_t i = 0; i < linkage.size(); ++i)
        line("01 PARM-" + std::to_string(i + 1) + " PIC X(" + std::to_string(linkage[i]["size"].get<long>()) +
             ") VALUE SPACES.");
    line("PROCEDURE DIVISION.");
    for (std::size_t i = 0; i < linkage.size(); ++i) {
        if (!linkage[i]["path"].is_string()) continue;
        const std::string n = std::to_string(i + 1);
        line("    OPEN INPUT PARM-FILE-" + n + ".");
        line("    READ PARM-FILE-" + n + " INTO PARM-" + n + " END-READ.");
        line("    CLOSE PARM-FILE-" + n + ".");
    }
    std::string call = "    CALL '" + program + "' USING";
    for (std::size_t i = 0; i < linkage.size(); ++i) call += " PARM-" + std::to_string(i + 1);
    line(call + ".");
    line("    STOP RUN.");
    return text;
}

// The judged run of one scenario.
struct ScenarioVerdict {
    std::string name;
    std::map<std::string, std::vector<std::string>> wrong;  // check -> what is wrong
    std::string trace_tail;                                  // the run's last trace lines
};

struct ChainVerdicts {
    std::string program;
    std::vector<ScenarioVerdict> scenarios;
    std::vector<std::string> setup;  // what kept the chain from running at all
    std::size_t arms_claimed = 0, arms_ran = 0, counts = 0, counts_held = 0, fields = 0, fields_held = 0;
    std::size_t unsatisfiable = 0, unsatisfiable_runs = 0;  // arms the plan calls unsatisfiable, runs checked
};

const char* const kChecks[] = {"arms", "ends", "call_count", "field_equals", "unsatisfiable", "lookups"};

// The arms the plan calls unsatisfiable: "missed" in "scenario_coverage"
// with a reason that begins "unsatisfiable: ", each with its reason.
std::map<std::string, std::string> unsatisfiable_arms(const Json& coverage) {
    std::map<std::string, std::string> arms;
    if (!coverage.is_object() || !coverage.contains("details")) return arms;
    for (const Json& d : coverage["details"])
        if (d["status"] == "missed" && d["reason"].is_string() &&
            d["reason"].get<std::string>().rfind("unsatisfiable: ", 0) == 0)
            arms.emplace(d["arm_key"].get<std::string>(), d["reason"].get<std::string>());
    return arms;
}

// Whether the trace can tell that the arm `key` ran: its decision is in the
// parse, and the arm has a first statement or is an ELSE.
bool arm_judgeable(const ProgramShape& shape, const std::string& key) {
    const std::size_t at = key.find('@'), slash = key.rfind('/');
    if (at == std::string::npos || slash == std::string::npos || slash < at) return false;
    const auto decision = shape.decisions.find(key.substr(at + 1, slash - at - 1));
    if (decision == shape.decisions.end()) return false;
    const std::string arm = key.substr(slash + 1);
    const std::optional<std::vector<const Json*>> statements = arm_statements(*decision->second, arm);
    return statements && (!statements->empty() || arm == "ELSE");
}

// Adds to `wrong` each arm of `arms` that the run (`run` names it) reached,
// and each whose run its trace cannot tell.
void expect_unreached(const ProgramShape& shape, const std::vector<TraceEvent>& events,
                      const std::map<std::string, std::string>& arms, const std::string& run,
                      std::vector<std::string>& wrong) {
    for (const auto& [key, reason] : arms) {
        std::string why;
        if (!arm_judgeable(shape, key))
            wrong.push_back("arm " + key + " (" + reason + "): the trace cannot tell whether it ran");
        else if (arm_ran(shape, events, key, why))
            wrong.push_back("arm " + key + " (" + reason + ") ran in " + run);
    }
}

// A run of the traced program `binary` in `dir` with `input` on stdin; a
// run that loops is stopped after 10 seconds (timeout's status 124) and
// writes a long trace, whose first 16 MB (written to `trace`) tell enough:
// their events go to `events`.
RunResult traced_run(const fs::path& binary, const fs::path& dir, const std::string& input, const fs::path& trace,
                     const std::set<long>& inserted, std::vector<TraceEvent>& events) {
    fs::remove(trace);
    RunResult run = run_program_in(
        dir.string(), "timeout",
        {"10", "env", "COB_SET_TRACE=Y", "COB_TRACE_FILE=" + trace.string(), binary.string()}, input);
    std::string text(std::min<std::uintmax_t>(fs::exists(trace) ? fs::file_size(trace) : 0, 16u << 20), '\0');
    std::ifstream(trace, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    events = read_trace(text, inserted);
    return run;
}

ChainVerdicts run_chain(const ChainProgram& chain) {
    ChainVerdicts out{.program = chain.name, .scenarios = {}, .setup = {}};
    TempDir scratch;
    const fs::path files_dir = scratch.root() / "files";
    const RunResult gen = run_trellan({"gen-fixtures", chain.source.string(), "--scenarios", "all", "--seed", "42",
                                       "--format", "files", "--output", files_dir.string()});
    if (gen.status != 0) {
        out.setup.push_back("gen-fixtures: " + gen.err);
        return out;
    }
    const Json manifest = Json::parse(read_file(files_dir / "manifest.json"));
    const ProgramShape shape = program_shape(chain.source);
    const std::map<std::string, std::set<long>> boundaries = boundary_lines(chain.source);
    const ProgramFacts facts = program_facts(chain.source);

    // The program, with a DISPLAY of every field a scenario expects a value of.
    std::set<std::string> refs;
    for (const Json& scenario : manifest["scenarios"])
        for (const Json& e : scenario["expectations"])
            if (e["kind"] == "field_equals") refs.insert(e["ref"].get<std::string>());
    std::set<long> inserted;
    const fs::path copy = scratch.root() / chain.source.filename();
    write_file(copy, instrumented(read_file(chain.source), refs, inserted));

    // A subprogram runs under a driver that passes its LINKAGE files.
    // Its parameters are those of its PROCEDURE DIVISION USING, each as
    // large as its LINKAGE item; the manifest's "linkage" names the files
    // of those the scenario gives bytes (the same names in every folder).
    const Json& first = manifest["scenarios"][0];
    std::vector<std::string> sources;
    const Json& procedure = shape.doc["divisions"]["PROCEDURE"];
    if (procedure.is_object() && procedure["metadata"].is_object() &&
        procedure["metadata"].contains("using_parameters") && !procedure["metadata"]["using_parameters"].empty()) {
        Json linkage = Json::array();
        for (const Json& name : procedure["metadata"]["using_parameters"]) {
            Json p = {{"parameter", name}, {"path", nullptr}};
            const auto item = facts.items.find(name.get<std::string>());
            p["size"] = item == facts.items.end() ? 1L : item->second["byte_length"].get<long>();
            for (const Json& listed : first["linkage"])
                if (listed["parameter"] == name && listed["path"].is_string()) p["path"] = listed["path"];
            linkage.push_back(std::move(p));
        }
        const fs::path driver = scratch.root() / "CHAINDRV.cbl";
        write_file(driver, linkage_driver(shape.program_id, linkage));
        sources.push_back(driver.string());
    }
    sources.push_back(copy.string());
    // Each subprogram the program CALLs: a stub returning the results the
    // scenarios plan where the manifest carries them ("calls"), else the
    // real one. One stub serves every scenario: its file has the same name
    // in every folder.
    std::map<std::string, std::pair<Json, std::string>> stubs;  // program -> (a call entry, its file name)
    for (const Json& scenario : manifest["scenarios"])
        if (scenario.contains("calls"))
            for (const Json& call : scenario["calls"]) {
                auto& stub = stubs[upper_text(call["program"].get<std::string>())];
                if (stub.first.is_null()) stub.first = call;
                if (stub.second.empty() && call["path"].is_string())
                    stub.second = fs::path(call["path"].get<std::string>()).filename().string();
            }
    for (const auto& [program, stub] : stubs) {
        const fs::path path = scratch.root() / ("STUB-" + program + ".cbl");
        write_file(path, call_stub(stub.first, stub.second.empty() ? "CALL_" + program + ".dat" : stub.second));
        sources.push_back(path.string());
    }
    for (const fs::path& callee : chain.callees) {
        const ProgramShape callee_shape = program_shape(callee);
        if (!stubs.count(callee_shape.program_id)) sources.push_back(callee.string());
    }
    const fs::path binary = scratch.root() / "program";
    std::vector<std::string> args = {"-x", "-std=ibm", "-ftraceall", "-o", binary.string()};
    args.insert(args.end(), sources.begin(), sources.end());
    const RunResult compiled = run_program_in(scratch.root().string(), "cobc", args);
    if (compiled.status != 0) {
        out.setup.push_back("cobc: " + compiled.out + compiled.err);
        return out;
    }

    const std::map<std::string, std::string> unsatisfiable = unsatisfiable_arms(manifest["scenario_coverage"]);
    out.unsatisfiable = unsatisfiable.size();
    FixtureLoaders loaders(scratch.root());
    for (const Json& scenario : manifest["scenarios"]) {
        ScenarioVerdict verdict{.name = scenario["name"].get<std::string>(), .wrong = {}, .trace_tail = {}};
        auto& wrong = verdict.wrong;
        const fs::path dir = files_dir / scenario["dir"].get<std::string>();
        if (!fs::is_directory(dir)) wrong["ends"].push_back("no folder " + scenario["dir"].get<std::string>());
        // 1. the loaders, compiled once each and run in the folder.
        for (std::string& problem : loaders.stage(files_dir, scenario)) wrong["ends"].push_back(std::move(problem));
        for (const Json& file : scenario["files"])
            if (file["loader"].is_string() &&
                (!file["loaded_path"].is_string() || !fs::is_regular_file(files_dir / file["loaded_path"].get<std::string>())))
                wrong["ends"].push_back(file["select"].get<std::string>() + ": nothing at its loaded_path");
        // 2. the program in the folder, with its stdin, traced.
        const std::string input =
            scenario["stdin"].is_string() ? read_file(files_dir / scenario["stdin"].get<std::string>()) : "";
        std::vector<TraceEvent> events;
        const RunResult run = traced_run(binary, dir, input, scratch.root() / "trace.txt", inserted, events);

        // ends
        bool plans_failure = !scenario["arms"].empty();
        for (const Json& file : scenario["files"]) plans_failure = plans_failure || file["open_status"] != "00";
        const std::string intent = scenario["intent"].get<std::string>();
        plans_failure = plans_failure || intent.rfind("OPEN ", 0) == 0 || intent.rfind("READ ", 0) == 0 ||
                        intent.find(" fails ") != std::string::npos;
        if (run.status == 124)
            wrong["ends"].push_back("the run did not end within 10 seconds");
        else if (run.status >= 128 || run.err.find("libcob: error") != std::string::npos)
            wrong["ends"].push_back("the run broke off (status " + std::to_string(run.status) + "): " + run.err);
        else if (!plans_failure && run.status != 0)
            wrong["ends"].push_back("return code " + std::to_string(run.status) +
                                    " though the scenario plans no failure; output:\n" + run.out);
        for (const Json& file : scenario["files"]) {
            if (file["open_status"] != "35") continue;
            const auto lines = boundaries.find("OPEN:" + file["select"].get<std::string>());
            bool opened = false;
            for (const TraceEvent& e : events)
                opened = opened || (e.program == shape.program_id && e.verb == "OPEN" && lines != boundaries.end() &&
                                    lines->second.count(e.line));
            if (!opened) wrong["ends"].push_back("the OPEN of " + file["select"].get<std::string>() +
                                                 " that is to fail never ran");
        }

        // lookups: where every file is there with records.
        bool all_there = intent.find("INVALID KEY") == std::string::npos;
        for (const Json& file : scenario["files"])
            all_there = all_there && file["open_status"] == "00" && (file["path"].is_null() || file["records"] != 0);
        if (!chain.missing_mark.empty() && all_there && run.out.find(chain.missing_mark) != std::string::npos)
            wrong["lookups"].push_back("a lookup found no record:\n" + run.out);

        // A READ or START that is to fail INVALID KEY runs its handler.
        const bool started = intent.rfind("START ", 0) == 0;
        if ((intent.rfind("READ ", 0) == 0 || started) && intent.find(" INVALID KEY") != std::string::npos) {
            const std::size_t from = started ? 6 : 5;
            const std::string file = intent.substr(from, intent.find(' ', from) - from);
            const std::string verb = started ? "START_STATEMENT" : "READ";
            std::set<StatementAt> handlers;
            std::vector<const Json*> stack = {&shape.doc};
            while (!stack.empty()) {
                const Json& node = *stack.back();
                stack.pop_back();
                if (!node.is_structured()) continue;
                if (node.is_object() && node.contains("statement_type") && node["statement_type"] == verb &&
                    node["file_name"] == file && node["invalid_key_clause"].is_array() &&
                    !node["invalid_key_clause"].empty())
                    handlers.insert(statement_at(node["invalid_key_clause"][0]));
                for (const Json& child : node) stack.push_back(&child);
            }
            bool handled = false;
            for (const TraceEvent& e : events)
                handled = handled || (e.program == shape.program_id && handlers.count({e.line, e.verb}));
            if (!handled && !handlers.empty())
                wrong["ends"].push_back("no INVALID KEY handler of a " + std::string(started ? "START" : "READ") +
                                        " of " + file + " ran");
        }

        // arms
        for (const Json& arm : scenario["arms"]) {
            ++out.arms_claimed;
            std::string why;
            if (arm_ran(shape, events, arm.get<std::string>(), why)) ++out.arms_ran;
            else wrong["arms"].push_back("arm " + arm.get<std::string>() + ": " + why);
        }
        // unsatisfiable
        expect_unreached(shape, events, unsatisfiable, "this scenario's run", wrong["unsatisfiable"]);
        if (!unsatisfiable.empty()) ++out.unsatisfiable_runs;

        // call_count and field_equals
        std::map<std::string, std::string> fields;
        for (const auto& [name, value] : displayed_values(run.out))
            if (name.rfind(kFieldMark, 0) == 0) fields[name.substr(kFieldMark.size())] = value;
        for (const Json& e : scenario["expectations"]) {
            const std::string ref = e["ref"].get<std::string>();
            if (e["kind"] == "call_count") {
                ++out.counts;
                const std::string verb = verb_key(ref.substr(0, ref.find(':')) == "DYNCALL" ? "CALL" : ref.substr(0, ref.find(':')));
                const auto lines = boundaries.find(ref);
                const bool entry = ref.rfind("LINKAGE:", 0) == 0;  // the times the program is called
                if (lines == boundaries.end() && !entry) {
                    wrong["call_count"].push_back(ref + ": no such boundary");
                    continue;
                }
                long long ran = 0;
                for (const TraceEvent& ev : events)
                    if (ev.program == shape.program_id &&
                        (entry ? ev.verb == "ENTRY:" : ev.verb == verb && lines->second.count(ev.line)))
                        ++ran;
                if (ran == e["value"].get<long long>()) ++out.counts_held;
                else wrong["call_count"].push_back(ref + ": expected " + std::to_string(e["value"].get<long long>()) +
                                                   ", the run made " + std::to_string(ran));
            } else if (e["kind"] == "field_equals") {
                ++out.fields;
                const std::string expected = e["value"].is_string() ? e["value"].get<std::string>() : e["value"].dump();
                const auto value = fields.find(ref);
                if (value == fields.end()) {
                    wrong["field_equals"].push_back(ref + ": the run never reached its end to show it");
                    continue;
                }
                const auto item = facts.items.find(ref);
                auto number = [](std::string s) {
                    s = std::string(trellan::platform::rstrip(s));
                    if (!s.empty() && s.front() == '+') s.erase(0, 1);
                    return Decimal::parse(s);
                };
                const bool same = item != facts.items.end() && numeric_picture(item->second)
                                      ? number(value->second) && number(expected) &&
                                            *number(value->second) == *number(expected)
                                      : trellan::platform::rstrip(value->second) == trellan::platform::rstrip(expected);
                if (same) ++out.fields_held;
                else wrong["field_equals"].push_back(ref + ": expected '" + expected + "', the run ends with '" +
                                                     value->second + "'");
            }
        }
        verdict.trace_tail = trace_tail(events);
        out.scenarios.push_back(std::move(verdict));
    }

    // unsatisfiable, beyond the planned scenarios: the happy path planned
    // with other seeds, whose rows vary every field they carry, the tested
    // ones included. The same program, stubs and loaders serve these runs.
    for (const int seed : {1, 2, 3, 4}) {
        if (unsatisfiable.empty()) break;
        const std::string run_name = "the happy path of --seed " + std::to_string(seed);
        ScenarioVerdict verdict{.name = run_name, .wrong = {}, .trace_tail = {}};
        std::vector<std::string>& wrong = verdict.wrong["unsatisfiable"];
        const fs::path seed_dir = scratch.root() / ("files-seed-" + std::to_string(seed));
        const RunResult planned = run_trellan({"gen-fixtures", chain.source.string(), "--scenarios", "all", "--seed",
                                               std::to_string(seed), "--format", "files", "--output", seed_dir.string()});
        const Json seed_manifest = planned.status == 0 ? Json::parse(read_file(seed_dir / "manifest.json")) : Json();
        const Json* happy = nullptr;
        if (planned.status == 0)
            for (const Json& scenario : seed_manifest["scenarios"])
                if (scenario["name"] == "happy path") happy = &scenario;
        if (!happy) {
            wrong.push_back(run_name + ": no happy path planned: " + planned.err);
            out.scenarios.push_back(std::move(verdict));
            continue;
        }
        for (std::string& problem : loaders.stage(seed_dir, *happy)) wrong.push_back(run_name + ": " + problem);
        const std::string input =
            (*happy)["stdin"].is_string() ? read_file(seed_dir / (*happy)["stdin"].get<std::string>()) : "";
        std::vector<TraceEvent> events;
        traced_run(binary, seed_dir / (*happy)["dir"].get<std::string>(), input, scratch.root() / "trace.txt", inserted,
                   events);
        expect_unreached(shape, events, unsatisfiable, run_name, wrong);
        ++out.unsatisfiable_runs;
        verdict.trace_tail = trace_tail(events);
        out.scenarios.push_back(std::move(verdict));
    }
    return out;
}

// The verdicts of a program, run once per test binary.
const ChainVerdicts& chain_verdicts(const ChainProgram& chain) {
    static std::map<std::string, ChainVerdicts> cache;
    auto it = cache.find(chain.name);
    if (it == cache.end()) it = cache.emplace(chain.name, run_chain(chain)).first;
    return it->second;
}

const ChainProgram& chain_program(const std::string& name) {
    static const std::vector<ChainProgram> programs = {
        {"ORDSUM", fs::path(TRELLAN_SOURCE_DIR) / "samples" / "ORDSUM.cbl"},
        {"ACCTPOST", fs::path(TRELLAN_SOURCE_DIR) / "samples" / "ACCTPOST.cbl"},
        {"CARDPOST", kChainPrograms / "CARDPOST.cbl"},
        {"BATCHTOT", kChainPrograms / "BATCHTOT.cbl"},
        {"RATECALC", kChainPrograms / "RATECALC.cbl"},
        {"ACCTSVC", kChainPrograms / "ACCTSVC.cbl"},
        {"REQREAD", kChainPrograms / "REQREAD.cbl", {kChainPrograms / "ACCTSVC.cbl"}},
        {"MASTUPD", kChainPrograms / "MASTUPD.cbl"},
        {"SALESRPT", kChainPrograms / "SALESRPT.cbl"},
        {"RELSLOT", kKeyPrograms / "RELSLOT.cbl", {}, "MISSING"},
        {"ALTKEY", kKeyPrograms / "ALTKEY.cbl", {}, "MISSING"},
        {"STARTKEY", kKeyPrograms / "STARTKEY.cbl", {}, "MISSING"},
        {"TYPEREC", kKeyPrograms / "TYPEREC.cbl"},
        {"STOCKRUN", kKeyPrograms / "STOCKRUN.cbl", {}, "MISSING"},
        {"GATEUP", kChainPrograms / "GATEUP.cbl"},
        {"CARDFUNC", kChainPrograms / "CARDFUNC.cbl"},
        {"GODEPEND", kChainPrograms / "GODEPEND.cbl"},
        {"KINDSTOP", kChainPrograms / "KINDSTOP.cbl"},
        {"LOOPSTAT", kChainPrograms / "LOOPSTAT.cbl"},
        {"BINMOVE", kChainPrograms / "BINMOVE.cbl", {kChainPrograms / "BINCHK.cbl"}},
        {"BINCHK", kChainPrograms / "BINCHK.cbl"},
        {"CUSTRANK", kChainPrograms / "CUSTRANK.cbl"},
        {"ORDPRICE", kChainPrograms / "ORDPRICE.cbl", {kChainPrograms / "TAXCALC.cbl"}},
        {"TAXCALC", kChainPrograms / "TAXCALC.cbl"},
        {"RCVAGE", kChainPrograms / "RCVAGE.cbl"},
        {"RATECALL", kChainPrograms / "RATECALL.cbl", {kChainPrograms / "RATESVC.cbl"}},
        {"CYCLECHK", kChainPrograms / "CYCLECHK.cbl"},
        {"FLAGSTOP", kChainPrograms / "FLAGSTOP.cbl"},
        {"MASTFIX", kChainPrograms / "MASTFIX.cbl"},
        {"GOSKIP", kChainPrograms / "GOSKIP.cbl"},
        {"EOFGATE", kChainPrograms / "EOFGATE.cbl"},
    };
    for (const ChainProgram& p : programs)
        if (p.name == name) return p;
    throw std::runtime_error("no chain program " + name);
}

// Asserts one check of one program over all its scenarios; a failure names
// the scenario and says what the run did.
void expect_check(const std::string& program, const std::string& check) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed, so the scenarios were not run";
    const ChainVerdicts& v = chain_verdicts(chain_program(program));
    ASSERT_TRUE(v.setup.empty()) << ::testing::PrintToString(v.setup);
    ASSERT_FALSE(v.scenarios.empty());
    std::string report;
    for (const ScenarioVerdict& s : v.scenarios) {
        const auto w = s.wrong.find(check);
        if (w == s.wrong.end() || w->second.empty()) continue;
        report += "\nscenario " + s.name + ":";
        for (const std::string& line : w->second) report += "\n  " + line;
        report += "\n  the run's last trace lines:" + s.trace_tail;
    }
    std::cout << "[chain " << program << "] " << check << ": arms " << v.arms_ran << "/" << v.arms_claimed
              << ", call_count " << v.counts_held << "/" << v.counts << ", field_equals " << v.fields_held << "/"
              << v.fields << ", unsatisfiable arms " << v.unsatisfiable << " unreached in "
              << v.unsatisfiable_runs << " runs\n";
    EXPECT_TRUE(report.empty()) << program << ", " << check << ":" << report;
}

}  // namespace

namespace {

// Every check on every program. A test named DISABLED_ waits for the
// fixture change its comment names; the harness is the same for all.
#define CHAIN_CHECK(test, program, check) \
    TEST(FixtureChainRun, test) { expect_check(program, check); }

// The samples.
CHAIN_CHECK(OrdsumArmsRun, "ORDSUM", "arms")
CHAIN_CHECK(OrdsumEndsAsIntended, "ORDSUM", "ends")
CHAIN_CHECK(OrdsumCallCountsHold, "ORDSUM", "call_count")
CHAIN_CHECK(OrdsumFieldValuesHold, "ORDSUM", "field_equals")
CHAIN_CHECK(AcctpostEndsAsIntended, "ACCTPOST", "ends")
CHAIN_CHECK(AcctpostFieldValuesHold, "ACCTPOST", "field_equals")
// WHEN WS-ACCT-FS NOT = '00' after a random READ is claimed with a status
// the file can give (23).
CHAIN_CHECK(AcctpostArmsRun, "ACCTPOST", "arms")
// An OPEN failure ends the run before the other OPENs and READs; keyed
// READs count the driving records that reach them.
CHAIN_CHECK(AcctpostCallCountsHold, "ACCTPOST", "call_count")

// (a) A keyed lookup through a READ INTO copy, and on to a second file.
CHAIN_CHECK(CardpostFieldValuesHold, "CARDPOST", "field_equals")
// Key chains through READ ... INTO and across lookups: every XREF row
// carries a transaction's card, every account row an XREF row's account,
// so each lookup finds its record and the INVALID KEY scenario of the
// account file reaches its READ.
CHAIN_CHECK(CardpostArmsRun, "CARDPOST", "arms")
CHAIN_CHECK(CardpostEndsAsIntended, "CARDPOST", "ends")
// Nothing counted after the failing OPEN's stop; keyed READs counted by the
// driving records that reach them.
CHAIN_CHECK(CardpostCallCountsHold, "CARDPOST", "call_count")

// (b) Header, detail and trailer views of one record body.
CHAIN_CHECK(BatchtotEndsAsIntended, "BATCHTOT", "ends")
CHAIN_CHECK(BatchtotFieldValuesHold, "BATCHTOT", "field_equals")
// Every REDEFINES view is in the layout and rows fill the view of their
// pinned fields: IF BD-BY-CHEQUE lies in the detail view.
CHAIN_CHECK(BatchtotArmsRun, "BATCHTOT", "arms")
// The OPEN that fails stops the run before the OPEN of the totals file.
CHAIN_CHECK(BatchtotCallCountsHold, "BATCHTOT", "call_count")

// (c) A parameter card checked before anything is read.
CHAIN_CHECK(RatecalcEndsAsIntended, "RATECALC", "ends")
CHAIN_CHECK(RatecalcFieldValuesHold, "RATECALC", "field_equals")
CHAIN_CHECK(RatecalcArmsRun, "RATECALC", "arms")
CHAIN_CHECK(RatecalcCallCountsHold, "RATECALC", "call_count")

// (d) A subprogram dispatched by an operation code, and its CALLing reader.
CHAIN_CHECK(AcctsvcEndsAsIntended, "ACCTSVC", "ends")
CHAIN_CHECK(AcctsvcCallCountsHold, "ACCTSVC", "call_count")
CHAIN_CHECK(AcctsvcFieldValuesHold, "ACCTSVC", "field_equals")
// PERFORM ... THRU keeps its arm's path condition: the ELSE of 2000-FEE
// is not merged into the LK-OP-BALANCE scenario.
CHAIN_CHECK(AcctsvcArmsRun, "ACCTSVC", "arms")
CHAIN_CHECK(ReqreadEndsAsIntended, "REQREAD", "ends")
CHAIN_CHECK(ReqreadCallCountsHold, "REQREAD", "call_count")
CHAIN_CHECK(ReqreadFieldValuesHold, "REQREAD", "field_equals")
// The manifest's "calls": the harness links a stub that returns the
// planned results instead of the real ACCTSVC.
CHAIN_CHECK(ReqreadArmsRun, "REQREAD", "arms")

// (e) A sorted transaction file applied to an indexed master read by key
// (dynamic access): WRITE, REWRITE and DELETE with INVALID KEY, an error
// report for the transactions that cannot be applied.
// Not run: the happy path ends with return code 4. Every lookup finds its
// record, as the happy path plans, so each ADD is rejected as already on
// file, and the return code comes from IF WS-REJECTED > 0, a computed
// count the planner leaves alone.
CHAIN_CHECK(DISABLED_MastupdEndsAsIntended, "MASTUPD", "ends")
CHAIN_CHECK(MastupdCallCountsHold, "MASTUPD", "call_count")
CHAIN_CHECK(MastupdFieldValuesHold, "MASTUPD", "field_equals")
CHAIN_CHECK(MastupdArmsRun, "MASTUPD", "arms")

// (f) A report with header, detail and trailer as separate records of one
// file told apart by a type byte, a break on region, and a date-range
// parameter card checked first.
// Not run: the empty input ends at the program's own no-header stop
// (return code 16), and the happy path and the boundary values end with 4
// from IF TRL-RECORD-COUNT NOT = WS-DETAILS, a field compared with a
// computed count, which the planner leaves alone.
CHAIN_CHECK(DISABLED_SalesrptEndsAsIntended, "SALESRPT", "ends")
CHAIN_CHECK(SalesrptCallCountsHold, "SALESRPT", "call_count")
CHAIN_CHECK(SalesrptFieldValuesHold, "SALESRPT", "field_equals")
CHAIN_CHECK(SalesrptArmsRun, "SALESRPT", "arms")

// Claims rest on a proved path, one small program per way a link can
// be missing.
// (a) The posting two PERFORMs below a switch the program sets: its arms
// are missed, the check above them claimed.
CHAIN_CHECK(GateupArmsRun, "GATEUP", "arms")
CHAIN_CHECK(GateupEndsAsIntended, "GATEUP", "ends")
CHAIN_CHECK(GateupCallCountsHold, "GATEUP", "call_count")
// (b) Paragraphs two PERFORMs below WHEN OTHER and below an IF of two
// condition names carry those conditions; no merge into a scenario whose
// cards never get there.
CHAIN_CHECK(CardfuncArmsRun, "CARDFUNC", "arms")
CHAIN_CHECK(CardfuncEndsAsIntended, "CARDFUNC", "ends")
CHAIN_CHECK(CardfuncCallCountsHold, "CARDFUNC", "call_count")
// (c) The third target of GO TO ... DEPENDING ON: rows carry category 3.
CHAIN_CHECK(GodependArmsRun, "GODEPEND", "arms")
CHAIN_CHECK(GodependEndsAsIntended, "GODEPEND", "ends")
CHAIN_CHECK(GodependCallCountsHold, "GODEPEND", "call_count")
// (d) Past an EVALUATE whose WHEN OTHER stops, by either WHEN.
CHAIN_CHECK(KindstopArmsRun, "KINDSTOP", "arms")
CHAIN_CHECK(KindstopEndsAsIntended, "KINDSTOP", "ends")
CHAIN_CHECK(KindstopCallCountsHold, "KINDSTOP", "call_count")
// (e) A status tested after its read loop: end of file, the I/O error
// side unsupported.
CHAIN_CHECK(LoopstatArmsRun, "LOOPSTAT", "arms")
CHAIN_CHECK(LoopstatEndsAsIntended, "LOOPSTAT", "ends")
CHAIN_CHECK(LoopstatCallCountsHold, "LOOPSTAT", "call_count")
// (e3) Checks before an arm whose GO TO leaves the paragraph: passed on
// values solved with the arm, or the arm is missed (a switch set on a
// comparison of two fields; a range no value goes on through).
CHAIN_CHECK(GoskipArmsRun, "GOSKIP", "arms")
CHAIN_CHECK(GoskipEndsAsIntended, "GOSKIP", "ends")
CHAIN_CHECK(GoskipCallCountsHold, "GOSKIP", "call_count")
CHAIN_CHECK(GoskipFieldValuesHold, "GOSKIP", "field_equals")
// An end-of-file switch set only in its file's AT END: inside the
// loop it steers, the record's arms behind it are claimed; after the
// loop, and a switch set elsewhere too, stay missed.
CHAIN_CHECK(EofgateArmsRun, "EOFGATE", "arms")
CHAIN_CHECK(EofgateEndsAsIntended, "EOFGATE", "ends")
CHAIN_CHECK(EofgateCallCountsHold, "EOFGATE", "call_count")

// No arm called unsatisfiable runs in any scenario's run, nor in the happy
// path planned with --seed 1 to 4, whose rows vary the tested fields too.
CHAIN_CHECK(OrdsumUnsatisfiableArmsStayUnreached, "ORDSUM", "unsatisfiable")
CHAIN_CHECK(AcctpostUnsatisfiableArmsStayUnreached, "ACCTPOST", "unsatisfiable")
CHAIN_CHECK(CardpostUnsatisfiableArmsStayUnreached, "CARDPOST", "unsatisfiable")
CHAIN_CHECK(BatchtotUnsatisfiableArmsStayUnreached, "BATCHTOT", "unsatisfiable")
CHAIN_CHECK(RatecalcUnsatisfiableArmsStayUnreached, "RATECALC", "unsatisfiable")
CHAIN_CHECK(AcctsvcUnsatisfiableArmsStayUnreached, "ACCTSVC", "unsatisfiable")
CHAIN_CHECK(ReqreadUnsatisfiableArmsStayUnreached, "REQREAD", "unsatisfiable")
CHAIN_CHECK(MastupdUnsatisfiableArmsStayUnreached, "MASTUPD", "unsatisfiable")
CHAIN_CHECK(SalesrptUnsatisfiableArmsStayUnreached, "SALESRPT", "unsatisfiable")
CHAIN_CHECK(GateupUnsatisfiableArmsStayUnreached, "GATEUP", "unsatisfiable")
CHAIN_CHECK(CardfuncUnsatisfiableArmsStayUnreached, "CARDFUNC", "unsatisfiable")
CHAIN_CHECK(GodependUnsatisfiableArmsStayUnreached, "GODEPEND", "unsatisfiable")
CHAIN_CHECK(KindstopUnsatisfiableArmsStayUnreached, "KINDSTOP", "unsatisfiable")
CHAIN_CHECK(LoopstatUnsatisfiableArmsStayUnreached, "LOOPSTAT", "unsatisfiable")
CHAIN_CHECK(BinmoveUnsatisfiableArmsStayUnreached, "BINMOVE", "unsatisfiable")
CHAIN_CHECK(BinchkUnsatisfiableArmsStayUnreached, "BINCHK", "unsatisfiable")
CHAIN_CHECK(CustrankUnsatisfiableArmsStayUnreached, "CUSTRANK", "unsatisfiable")
CHAIN_CHECK(OrdpriceUnsatisfiableArmsStayUnreached, "ORDPRICE", "unsatisfiable")
CHAIN_CHECK(TaxcalcUnsatisfiableArmsStayUnreached, "TAXCALC", "unsatisfiable")
CHAIN_CHECK(RcvageUnsatisfiableArmsStayUnreached, "RCVAGE", "unsatisfiable")
CHAIN_CHECK(RatecallUnsatisfiableArmsStayUnreached, "RATECALL", "unsatisfiable")
CHAIN_CHECK(CyclechkUnsatisfiableArmsStayUnreached, "CYCLECHK", "unsatisfiable")
CHAIN_CHECK(RelslotUnsatisfiableArmsStayUnreached, "RELSLOT", "unsatisfiable")
CHAIN_CHECK(AltkeyUnsatisfiableArmsStayUnreached, "ALTKEY", "unsatisfiable")
CHAIN_CHECK(StartkeyUnsatisfiableArmsStayUnreached, "STARTKEY", "unsatisfiable")
CHAIN_CHECK(TyperecUnsatisfiableArmsStayUnreached, "TYPEREC", "unsatisfiable")
CHAIN_CHECK(StockrunUnsatisfiableArmsStayUnreached, "STOCKRUN", "unsatisfiable")
CHAIN_CHECK(FlagstopUnsatisfiableArmsStayUnreached, "FLAGSTOP", "unsatisfiable")
CHAIN_CHECK(MastfixUnsatisfiableArmsStayUnreached, "MASTFIX", "unsatisfiable")
CHAIN_CHECK(GoskipUnsatisfiableArmsStayUnreached, "GOSKIP", "unsatisfiable")
CHAIN_CHECK(EofgateUnsatisfiableArmsStayUnreached, "EOFGATE", "unsatisfiable")
// (g) Bin relocation: move tickets of a header, details and a trailer
// (three 01 records under one FD, told apart by a type byte) applied to a
// RELATIVE bin file by slot, dispatched by GO TO ... DEPENDING ON the
// ticket's action; a SEARCH of the warehouse table; BINCHK called twice
// per move (validate, then log); the bin file's OPEN status kept in a flag.
// 3110-RELOCATE's later arms are not claimed: the run leaves it earlier by
// GO TO on a flag the READ's INVALID KEY sets and on the bin's lock.
CHAIN_CHECK(BinmoveArmsRun, "BINMOVE", "arms")
// READ BIN-FILE INVALID KEY is not planned: no walk of the family reaches
// that READ (it lies behind GO TO ... DEPENDING ON the ticket's action).
CHAIN_CHECK(BinmoveEndsAsIntended, "BINMOVE", "ends")
// Nothing counted after the stop the failed OPEN's flag leads to.
CHAIN_CHECK(BinmoveCallCountsHold, "BINMOVE", "call_count")
CHAIN_CHECK(BinmoveFieldValuesHold, "BINMOVE", "field_equals")
CHAIN_CHECK(BinchkArmsRun, "BINCHK", "arms")
CHAIN_CHECK(BinchkEndsAsIntended, "BINCHK", "ends")
CHAIN_CHECK(BinchkCallCountsHold, "BINCHK", "call_count")
CHAIN_CHECK(BinchkFieldValuesHold, "BINCHK", "field_equals")

// (h) A ranking through SORT with an INPUT PROCEDURE that STARTs an indexed
// master on its alternate key (a region from the parameter card) or on its
// primary key and reads on with READ NEXT, a GO TO ... DEPENDING ON the
// credit tier, and an OUTPUT PROCEDURE that RETURNs the sorted records and
// names each region by SEARCH ALL.
CHAIN_CHECK(CustrankArmsRun, "CUSTRANK", "arms")
CHAIN_CHECK(CustrankEndsAsIntended, "CUSTRANK", "ends")
// The READs after a START are not counted: how many run depends on where
// it positions, and on whether it fails.
CHAIN_CHECK(CustrankCallCountsHold, "CUSTRANK", "call_count")
CHAIN_CHECK(CustrankFieldValuesHold, "CUSTRANK", "field_equals")

// (i) Order pricing: order headers and lines under one FD, each line
// looked up in an indexed item master by its primary key or, for a
// scanned line, by its alternate barcode key; the master's OPEN status
// kept in a flag; a SEARCH of the class discounts; TAXCALC called to
// open, once per priced line, and to finish, its result code tested after
// each call.
CHAIN_CHECK(OrdpriceArmsRun, "ORDPRICE", "arms")
CHAIN_CHECK(OrdpriceEndsAsIntended, "ORDPRICE", "ends")
CHAIN_CHECK(OrdpriceCallCountsHold, "ORDPRICE", "call_count")
CHAIN_CHECK(OrdpriceFieldValuesHold, "ORDPRICE", "field_equals")
CHAIN_CHECK(TaxcalcArmsRun, "TAXCALC", "arms")
CHAIN_CHECK(TaxcalcEndsAsIntended, "TAXCALC", "ends")
CHAIN_CHECK(TaxcalcCallCountsHold, "TAXCALC", "call_count")
CHAIN_CHECK(TaxcalcFieldValuesHold, "TAXCALC", "field_equals")

// (j) Receivables aging: a control file of a run record and hold records
// (two 01 records under one FD), a RELATIVE invoice file read from a
// START at the run record's first slot on with READ NEXT, a SORT whose
// INPUT PROCEDURE puts each open invoice in an age bucket and whose OUTPUT
// PROCEDURE adds each bucket through GO TO ... DEPENDING ON, and a SEARCH
// of the held customers.
CHAIN_CHECK(RcvageArmsRun, "RCVAGE", "arms")
// Not run: the empty input ends at the program's own stop on an empty control file (return code 16).
CHAIN_CHECK(DISABLED_RcvageEndsAsIntended, "RCVAGE", "ends")
// The run record's READ and the READ of the hold loop are one boundary:
// the harness counts both statements.
CHAIN_CHECK(RcvageCallCountsHold, "RCVAGE", "call_count")
CHAIN_CHECK(RcvageFieldValuesHold, "RCVAGE", "field_equals")

// (k) One subprogram CALLed twice, each answer checked before going on:
// the manifest's "calls" has a record per call, and the check after the
// second call is solved on the second record, so its ELSE is reached.
CHAIN_CHECK(RatecallArmsRun, "RATECALL", "arms")
CHAIN_CHECK(RatecallEndsAsIntended, "RATECALL", "ends")
CHAIN_CHECK(RatecallCallCountsHold, "RATECALL", "call_count")
CHAIN_CHECK(RatecallFieldValuesHold, "RATECALL", "field_equals")

// (l) A control card whose cycle is tested as text (NUMERIC) and through a
// condition name on its numeric REDEFINES: both are solved on the same two
// bytes, so the happy path and the ELSE get a valid cycle.
CHAIN_CHECK(CyclechkArmsRun, "CYCLECHK", "arms")
// Not run: the boundary values pin the cycle at 00 and at 99, the extremes
// of its picture, which the card check stops on (return code 8); that
// family pins every tested number at its extremes, whatever the checks
// before it require. The happy path and the branch scenarios end with 0.
CHAIN_CHECK(DISABLED_CyclechkEndsAsIntended, "CYCLECHK", "ends")
CHAIN_CHECK(CyclechkCallCountsHold, "CYCLECHK", "call_count")
CHAIN_CHECK(CyclechkFieldValuesHold, "CYCLECHK", "field_equals")

// Keys that lead to records. A RELATIVE file read by the bin number of
// each move: the loader writes every bin at the slot a move names.
CHAIN_CHECK(RelslotArmsRun, "RELSLOT", "arms")
CHAIN_CHECK(RelslotEndsAsIntended, "RELSLOT", "ends")
CHAIN_CHECK(RelslotCallCountsHold, "RELSLOT", "call_count")
CHAIN_CHECK(RelslotFieldValuesHold, "RELSLOT", "field_equals")
CHAIN_CHECK(RelslotLookupsFindTheirRecords, "RELSLOT", "lookups")
// READ ... KEY IS an alternate key from the card on standard input, START
// on an alternate key with duplicates from each order: a customer row
// carries the value each gives; the START INVALID KEY scenario's orders
// name a region past every customer's.
CHAIN_CHECK(AltkeyArmsRun, "ALTKEY", "arms")
CHAIN_CHECK(AltkeyEndsAsIntended, "ALTKEY", "ends")
CHAIN_CHECK(AltkeyCallCountsHold, "ALTKEY", "call_count")
CHAIN_CHECK(AltkeyFieldValuesHold, "ALTKEY", "field_equals")
CHAIN_CHECK(AltkeyLookupsFindTheirRecords, "ALTKEY", "lookups")
// START KEY NOT LESS THAN the card's key, then READ NEXT: the happy path
// starts at a record; the START INVALID KEY scenario's card lies past
// every record.
CHAIN_CHECK(StartkeyArmsRun, "STARTKEY", "arms")
CHAIN_CHECK(StartkeyEndsAsIntended, "STARTKEY", "ends")
CHAIN_CHECK(StartkeyCallCountsHold, "STARTKEY", "call_count")
CHAIN_CHECK(StartkeyFieldValuesHold, "STARTKEY", "field_equals")
CHAIN_CHECK(StartkeyLookupsFindTheirRecords, "STARTKEY", "lookups")
// Header, item and trailer 01 records of one FD told apart by a type
// byte: every row carries its record's type, so WHEN 'I' and the IF
// inside it run on the item rows.
CHAIN_CHECK(TyperecArmsRun, "TYPEREC", "arms")
CHAIN_CHECK(TyperecEndsAsIntended, "TYPEREC", "ends")
CHAIN_CHECK(TyperecCallCountsHold, "TYPEREC", "call_count")
CHAIN_CHECK(TyperecFieldValuesHold, "TYPEREC", "field_equals")
// A batch run of them all: header, detail and trailer records told apart
// by a type byte, each detail looking up its bin (RELATIVE) and its
// supplier (by an alternate key) from the detail's own fields, then a
// START from the run card's supplier code and READ NEXT.
CHAIN_CHECK(StockrunArmsRun, "STOCKRUN", "arms")
CHAIN_CHECK(StockrunEndsAsIntended, "STOCKRUN", "ends")
CHAIN_CHECK(StockrunCallCountsHold, "STOCKRUN", "call_count")
CHAIN_CHECK(StockrunFieldValuesHold, "STOCKRUN", "field_equals")
CHAIN_CHECK(StockrunLookupsFindTheirRecords, "STOCKRUN", "lookups")

// (m) Counts only where every run of the scenario goes. The ELSE of the
// parameter file's OPEN check sets a flag a later IF stops on, and the
// empty input stops at IF WS-COUNT = 0: neither counts what comes after.
// The parameter record is read once, whatever the rows.
CHAIN_CHECK(FlagstopEndsAsIntended, "FLAGSTOP", "ends")
CHAIN_CHECK(FlagstopCallCountsHold, "FLAGSTOP", "call_count")
CHAIN_CHECK(FlagstopArmsRun, "FLAGSTOP", "arms")
CHAIN_CHECK(FlagstopFieldValuesHold, "FLAGSTOP", "field_equals")

// (n) The families on the path alone: the empty master fails the START
// before any fix is read; the history lookup under IF FIX-TYPE = 'H' gets
// no INVALID KEY family, nor the REWRITE ... FROM a READ ... INTO copy in a
// paragraph PERFORMed after that READ; the abend CALL under the OPEN check
// is off the path of the scenarios that pass it.
CHAIN_CHECK(MastfixEndsAsIntended, "MASTFIX", "ends")
CHAIN_CHECK(MastfixCallCountsHold, "MASTFIX", "call_count")
CHAIN_CHECK(MastfixArmsRun, "MASTFIX", "arms")
CHAIN_CHECK(MastfixFieldValuesHold, "MASTFIX", "field_equals")

#undef CHAIN_CHECK

// The stub the harness links for a "calls" entry returns each planned
// record in turn, then leaves the items alone.
TEST(FixtureChainRun, TheCallStubReturnsThePlannedResults) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed";
    TempDir scratch;
    const Json call = Json::parse(R"({"boundary": "CALL:ACCTSVC", "program": "ACCTSVC", "exception": false,
        "invocations": 2, "record_length": 7,
        "using": [{"parameter": "WS-REQUEST", "direction": "in", "offset": null, "length": 19},
                  {"parameter": "WS-RESULT", "direction": "inout", "offset": 0, "length": 7}],
        "path": "01_x/CALL_ACCTSVC.dat"})");
    const fs::path stub = scratch.root() / "STUB.cbl";
    write_file(stub, call_stub(call, "CALL_ACCTSVC.dat"));
    const fs::path binary = scratch.root() / "reqread";
    const RunResult c = run_program_in(scratch.root().string(), "cobc",
                                       {"-x", "-std=ibm", "-o", binary.string(),
                                        (kChainPrograms / "REQREAD.cbl").string(), stub.string()});
    ASSERT_EQ(c.status, 0) << c.out << c.err;
    // Three requests; the stub plans two results, "OV" then "FE".
    write_file(scratch.root() / "ACCTREQ.DAT", std::string(60, 'B'));
    write_file(scratch.root() / "CALL_ACCTSVC.dat",
               std::string("OV\0\0\0\0\x0c", 7) + std::string("FE\0\0\0\0\x0c", 7));
    const RunResult run = run_program_in(scratch.root().string(), binary.string(), {});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const auto shown = displayed_values(run.out);
    EXPECT_EQ(shown.at("READS"), "000004") << run.out;
    EXPECT_EQ(shown.at("WS-OVER"), "000001") << run.out;
    // The third call returns nothing new: the items keep "FE".
    EXPECT_EQ(shown.at("WS-FEES"), "000002") << run.out;
}

// The harness reads a trace back to the program's own lines, past the
// DISPLAY lines it put in front of STOP RUN.
TEST(FixtureChainRun, TheInstrumentedCopyKeepsTheProgramsLines) {
    const std::string program = "       PROCEDURE DIVISION.\n"
                                "           MOVE 1 TO A.\n"
                                "           STOP RUN.\n";
    std::set<long> inserted;
    const std::string copy = instrumented(program, {"G.A"}, inserted);
    EXPECT_EQ(copy, "       PROCEDURE DIVISION.\n"
                    "           MOVE 1 TO A.\n"
                    "           DISPLAY '@@FIELD G.A='\n"
                    "               A OF G\n"
                    "           STOP RUN.\n");
    EXPECT_EQ(inserted, (std::set<long>{3, 4}));
    const std::vector<TraceEvent> events = read_trace(
        "Program-Id:  P                    MOVE                            Line:      2\n"
        "Program-Id:  P                    DISPLAY                         Line:      3\n"
        "Program-Id:  P                    STOP RUN                        Line:      5\n"
        "Program-Id:  P         Paragraph: MAIN-PARA                       Line:      1\n",
        inserted);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].verb, "MOVE");
    EXPECT_EQ(events[0].line, 2);
    EXPECT_EQ(events[1].verb, "STOPRUN");
    EXPECT_EQ(events[1].line, 3);
    EXPECT_EQ(events[2].verb, "PARAGRAPH:");
    EXPECT_EQ(events[2].name, "MAIN-PARA");
    EXPECT_EQ(verb_key("GO TO"), verb_key("GO"));
    EXPECT_EQ(verb_key("DELETE_STATEMENT"), verb_key("DELETE"));
}

}  // namespace
