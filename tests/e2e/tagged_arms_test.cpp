// Claimed arms run. Every arm of the programs in tests/data/tagged_arms
// DISPLAYs a tag "@LINE/ARM" (the line of its IF or EVALUATE and the arm
// id); `gen-fixtures --scenarios all` plans them; cobc compiles each
// program; every scenario runs on the input its bundle describes, and every
// arm the scenario claims (targeted or merged) must have printed its tag.
//
// The input is staged from the JSON bundle by stage_input below: one LINE
// SEQUENTIAL file of the READ fixture's rows (cells in DISPLAY form at their
// offsets, a REDEFINES view over its base), no file at all when the OPEN is
// to fail with 35. Only this function knows the bundle's form, so a
// harness reading `--format files` output replaces it alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e/fixture_staging.h"
#include "e2e/run.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::Json;
using trellan_test::read_file;
using trellan_test::tag_of;
using trellan_test::run_program_in;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using trellan_test::TempDir;

const fs::path kPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "tagged_arms";

// The input file's text for one scenario, or none when the file must be
// absent (its OPEN fails with 35).
std::optional<std::string> stage_input(const Json& bundle, const Json& scenario) {
    std::string text;
    for (const Json& f : scenario["fixtures"]) {
        if (f["ref"]["category"] == "OPEN") {
            for (const auto& [field, status] : f["status"].items())
                if (status == "35") return std::nullopt;
        }
        if (f["ref"]["category"] != "READ") continue;
        const Json& layout = bundle["layouts"][f["layouts"][0].get<std::string>()];
        const Json& rows = f["sequence"];
        for (const Json& row : rows) {
            std::string record;
            std::map<std::string, std::size_t> offsets;
            std::size_t end = 0;
            // A row fills one view of the bytes a REDEFINES shares: the
            // cells of the others are null.
            for (const Json& field : layout) {
                const std::string name = field["name"].get<std::string>();
                const std::size_t size = field["size"].get<std::size_t>();
                std::size_t at = end;
                const bool view = field["redefines"].is_string();
                if (view) at = offsets[field["redefines"].get<std::string>()];
                offsets[name] = at;
                const std::string column = field["column"].get<std::string>();
                const bool unfilled = !row.contains(column) || row[column].is_null();
                std::string cell = unfilled ? std::string() : row[column].get<std::string>();
                if (field["category"] == "numeric") {
                    cell.erase(std::remove(cell.begin(), cell.end(), '.'), cell.end());
                    if (cell.size() < size) cell.insert(0, size - cell.size(), '0');
                } else {
                    cell.resize(size, ' ');
                }
                cell.resize(size, ' ');
                if (record.size() < at + size) record.resize(at + size, ' ');
                if (!unfilled) record.replace(at, size, cell);
                if (!view) end = at + size;
            }
            text += record + "\n";
        }
    }
    return text;
}

// The arm keys a scenario claims, from its intent.
std::vector<std::string> claimed_arms(const Json& scenario) {
    std::string intent = scenario["intent"].get<std::string>();
    std::vector<std::string> out;
    const std::string one = "targets branch arm ";
    if (intent.rfind(one, 0) == 0) {
        out.push_back(intent.substr(one.size()));
        return out;
    }
    const std::size_t colon = intent.find(": ");
    if (intent.rfind("targets ", 0) != 0 || colon == std::string::npos) return out;
    std::string rest = intent.substr(colon + 2);
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t comma = rest.find(", ", at);
        out.push_back(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    return out;
}

TEST(TaggedArms, EveryClaimedArmRunsUnderCobc) {
    const bool cobc = run_program_in(".", "cobc", {"--version"}).status == 0;
    ASSERT_TRUE(cobc) << "cobc (GnuCOBOL 3) is needed to run the tagged programs; "
                         "./scripts/install-deps.sh tests installs it";
    TempDir scratch;
    std::size_t claimed = 0, tagged = 0, ran = 0;
    std::vector<fs::path> programs;
    for (const auto& e : fs::directory_iterator(kPrograms))
        if (e.path().extension() == ".cbl") programs.push_back(e.path());
    std::sort(programs.begin(), programs.end());
    ASSERT_FALSE(programs.empty());
    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.filename().string());
        const std::string source = read_file(program);
        const fs::path binary = scratch.root() / program.stem();
        const RunResult compiled =
            run_program_in(scratch.root().string(), "cobc", {"-x", "-std=ibm", "-o", binary.string(), program.string()});
        ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
        const RunResult gen = run_trellan({"gen-fixtures", program.string(), "--scenarios", "all", "--seed", "7"});
        ASSERT_EQ(gen.status, 0) << gen.err;
        const Json bundle = Json::parse(gen.out);
        std::size_t program_claims = 0;
        for (std::size_t s = 0; s < bundle["scenarios"].size(); ++s) {
            const Json& scenario = bundle["scenarios"][s];
            SCOPED_TRACE(scenario["name"].get<std::string>());
            const fs::path dir = scratch.root() / (program.stem().string() + "-" + std::to_string(s + 1));
            fs::create_directory(dir);
            if (const std::optional<std::string> input = stage_input(bundle, scenario))
                std::ofstream(dir / "IN.DAT", std::ios::binary) << *input;
            const RunResult run = run_program_in(dir.string(), binary.string(), {});
            for (const std::string& arm : claimed_arms(scenario)) {
                ++claimed;
                ++program_claims;
                const std::string tag = tag_of(arm);
                if (source.find("'" + tag + "'") == std::string::npos) continue;  // an arm without statements
                ++tagged;
                if (run.out.find(tag + "\n") != std::string::npos) ++ran;
                else ADD_FAILURE() << arm << " is claimed but " << tag << " was not printed:\n" << run.out;
            }
        }
        EXPECT_GT(program_claims, 0u);
    }
    EXPECT_EQ(ran, tagged);
    std::cout << "[tagged arms] claimed " << claimed << ", with a tag " << tagged << ", ran " << ran << "\n";
}

}  // namespace
