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
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
using trellan_test::run_trellan;
using trellan_test::run_trellan_coverage;
using trellan_test::RunResult;
using trellan_test::TempDir;

const fs::path kOrdsum = fs::path(TRELLAN_SOURCE_DIR) / "samples" / "ORDSUM.cbl";
const fs::path kSq102a = fs::path(TRELLAN_CORPUS_DIR) / "SQ102A.CBL";
const fs::path kGolden = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_chain";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
